// The filled ellipse (a circle has two equal radii), held as its centre and the ends of its two
// semi-axes; its outline, bounds and rails are derived from those three points when needed. It
// is stitched as an opposite-edge column between the two half-ellipses that run from the axis end
// nearest the start point to the opposite one. The three points, the record and the operations
// the star and the ring share sit in CNrvEllipseBase; the ring adds a second ellipse, three more
// nodes, which the shared node, outline, transform and drawing bodies walk as well.
#pragma once

#include <vector>

#include "primitives/nrvprimitive.h"

constexpr int CIRCLE_OBJECT_TYPE = 22;

// What the ellipse, star and ring objects hold and do alike. It has no run-time class of its own:
// each class names CNrvPrimitive as its base there.
class CNrvEllipseBase : public CNrvPrimitive {
public:
    CTPoint GetCenter() const { return m_ptCenter; }
    CTPoint GetAxis1() const { return m_ptAxis1; }
    CTPoint GetAxis2() const { return m_ptAxis2; }
    void SetNodes(CTPoint center, CTPoint axis1, CTPoint axis2);
    // The closed 12-point outline of four cubic quarter arcs (of the first ellipse).
    void GetOutline(CList<CTPoint, CTPoint>& out) const;
    // The outline of ellipse k (0 or, on a ring, 1).
    void GetEllipseOutline(int k, CList<CTPoint, CTPoint>& out) const;
    int EllipseCount() const { return NodeCount() / 3; }

    // Base record, version, the nodes, start, end, links, fill, effect, stitches.
    void Serialize(CArchive& ar) override;
    void AppendOutlineRecord(CObList& out) override;
    void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed) override;
    void GetOutlinePolylines(CObList& out, int distance, int roundJoins) override;
    void RecalcBounds() override;
    RECT& GetFullBounds(RECT& rc) override;
    int HitTestPoint(DRAW_PARA* dp) override;
    int HitTestPolyline(CList<CTPoint, CTPoint>& lasso) override;
    int HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso) override;
    void DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc, CTPoint p1,
                              CTPoint p2) override;
    void DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred) override;
    void DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                              const RECT& rc) override;
    void DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2) override;
    void Move(int dx, int dy) override;
    void RotateAboutPoint(CTPoint centre, double angle) override;
    void ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate) override;
    void SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate) override;
    // kinds 1 and 2; other kinds move nothing.
    void MirrorAboutCentre(const RECT& rc, int kind, int regenerate) override;
    void MirrorAboutLine(CPoint a, CPoint b, int regenerate) override;
    // The start point goes to its reflection through the centre; the stitches are reversed.
    void ReverseDirection() override;

    int DrawNodes(DRAW_PARA* dp) override;
    int HitTestOutline(DRAW_PARA* dp) override;
    void SelectNodesInRect(DRAW_PARA* dp, const RECT& rc) override;
    int HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add) override;
    int HasNodeInRect(DRAW_PARA* dp, const RECT& rc, int& out) override;
    int HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind) override;
    int HasSelectedNode() override;
    // The per-ellipse drag rule on every ellipse, then the start point.
    void DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    void CommitNodeEdit(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    int SwapStartEnd() override;
    int CanSwapStartEnd() override;
    void MoveStartEndWithNodes(int dx, int dy) override;

    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawSelected(DRAW_PARA* dp) override;

    // Unmarks every node and the start point; 0 when the design no longer holds the object. The
    // argument is not used.
    virtual int ClearNodeMarks(int unused = 0);

protected:
    CNrvEllipseBase(CNrvStyle* owner, int typeCode);
    CNrvEllipseBase();

    void CopyEllipse(const CNrvEllipseBase& src);
    int IsHeld() const;
    // GenerateStitches, links, bounds.
    void Regenerate();
    // A node drag by (dx, dy) applied to the three points given.
    static void ApplyNodeDrag(CTPoint& c, CTPoint& a1, CTPoint& a2, int dx, int dy);
    void DrawOutlineWithPen(DRAW_PARA* dp);
    // Copies of the nodes moved by a handle scale of the nodes themselves (not of the outline),
    // each ellipse drawn from them.
    void DrawNodeScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred);

    // The nodes in member order, three per ellipse.
    virtual int NodeCount() const { return 3; }
    virtual CTPoint& NodeAt(int i);
    const CTPoint& NodeAt(int i) const { return const_cast<CNrvEllipseBase*>(this)->NodeAt(i); }
    std::vector<CTPoint*> Own();
    std::vector<CTPoint> Copies() const;
    // The ellipses of node copies, drawn as closed input curves.
    static void DrawCopies(DRAW_PARA* dp, const std::vector<CTPoint>& nodes);
    template <class F>
    void ForEachNode(F f)
    {
        for (int i = 0, n = NodeCount(); i < n; ++i) f(NodeAt(i));
    }

    CTPoint m_ptCenter;
    CTPoint m_ptAxis1;
    CTPoint m_ptAxis2;

    static constexpr int VERSION = 0;
    static constexpr int LINK_VERSION = 0;
};

class CNrvPCircle : public CNrvEllipseBase {
    DECLARE_SERIAL(CNrvPCircle)
public:
    CNrvPCircle(CNrvStyle* style, CTPoint center, CTPoint axis1, CTPoint axis2);
    CNrvPCircle();
    CNrvPCircle& operator=(const CNrvPCircle& other);

    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    void SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask) override;
    void GenerateStitches() override;
    void GenerateStitchesForCommand() override;

protected:
    // flattened: the rails go as polylines, else as their cubic node lists.
    void Generate(int flattened);
};
