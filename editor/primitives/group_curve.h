// A vector shape with holes: one outer closed contour and any number of hole contours, each a
// closed node list of anchors and cubic controls, filled by the even-odd rule. Vector text,
// traced images, imported drawings and the pieces of a knife cut become one. It has no stitches.
#pragma once

#include "primitives/contour_lines.h"
#include "primitives/nrvprimitive.h"

class CNrvPGroupCurve : public CNrvPrimitive {
    DECLARE_SERIAL(CNrvPGroupCurve)
public:
    static constexpr int TYPE_CODE = 30;

    // Takes the lines over (the caller's list only lends the pointers): the line with the largest
    // stored rectangle becomes the outer contour; a line without a rectangle counts as area 0.
    CNrvPGroupCurve(CNrvStyle* owner, CComplexlineList& lines);
    CNrvPGroupCurve();
    ~CNrvPGroupCurve() override;
    // A deep copy of src's lines; the attributes as CopyAttributes gives them.
    CNrvPGroupCurve& operator=(const CNrvPGroupCurve& src);

    // As the constructor, but a line without a stored rectangle first gets the bounds of its
    // flattened contour, so that it competes with its real size. refit is not used.
    static CNrvPGroupCurve* CNrvPGroupCurveFromList(CNrvStyle* owner, CObList& lines, int refit = 0);

    CComplexlineList& GetLines() { return m_listLine; }

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;

    void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed) override;
    void RecalcBounds() override;
    RECT& GetFullBounds(RECT& rc) override;
    void RebuildCurveControls() override;

    int PointInShape(int x, int y) override;
    int HitTestPoint(DRAW_PARA* dp) override;
    int HitTestPolyline(CList<CTPoint, CTPoint>& lasso) override;
    // Only the outer contour must lie inside the lasso.
    int HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso) override;
    int ContainsPoint(DRAW_PARA* dp) override;
    int ContainsPointForMagic(DRAW_PARA* dp) override;
    int HitTestCurve(DRAW_PARA* dp) override;
    int HitTestOutlineAt(DRAW_PARA* dp, CTPoint& out) override;
    // Appends one grouped curve per piece of the cut (a cut that misses gives the whole shape
    // back); 0 when the cut gives no piece. This curve stays as it is.
    int DivideShape(CList<CTPoint, CTPoint>& knife, CObList& out) override;
    int HitTestOutline(DRAW_PARA* dp) override;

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
    void MirrorAboutCentre(const RECT& rc, int kind, int regenerate) override;
    void MirrorAboutLine(CPoint a, CPoint b, int regenerate) override;

    void DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    int DrawNodes(DRAW_PARA* dp) override;
    int BreakApart(DRAW_PARA* dp, int mode) override;
    void CommitNodeEdit(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    int InsertNode(DRAW_PARA* dp, int smooth) override;
    int DeleteLeavesTooFewNodes() override;
    // A contour left with fewer than 3 anchors goes; the largest remaining one becomes the outer.
    int DeleteSelectedNodes(DRAW_PARA* dp, int mode) override;
    int ChangeNodeSmoothness(DRAW_PARA* dp, int mode) override;
    void SelectNodesInRect(DRAW_PARA* dp, const RECT& rc) override;
    int HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add) override;
    int HasNodeInRect(DRAW_PARA* dp, const RECT& rc, int& out) override;
    int HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind) override;
    int HitTestPath(DRAW_PARA* dp, CTPoint pt) override;
    int HasSelectedNode() override;
    // Only the first contour that changes is made symmetric.
    int MakeNodesSymmetric() override;
    int HasSelectedSmoothNode() override;
    int HasSelectedCornerNode() override;
    int HasSelectedAsymmetricNode() override;

    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget) override;
    void DrawHatched(DRAW_PARA* dp) override;
    void DrawSelected(DRAW_PARA* dp) override;
    void WriteDxf(DL_Dxf* dxf, DL_WriterA* writer) override;

protected:
    // Takes the lines over and flags the outer contour.
    void AdoptLines(CComplexlineList& lines);
    // Inside the outer contour and inside no hole.
    int InsideShape(CTPoint pt);
    int IsHeld() const;
    // All contours, fitted from rcFrom into a box of the given size at the DC's origin.
    void DrawFitted(CDC* dc, const RECT& rcFrom, int boxWidth, int boxHeight);

    CComplexlineList m_listLine;  // owned

    static constexpr int VERSION = 1;
};
