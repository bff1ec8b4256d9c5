// A closed vector shape: one outline of straight and cubic segments that closes itself from its
// last point back to its first, drawn with a pen and optionally filled. It has no stitches.
#pragma once

#include "primitives/nrvprimitive.h"

// Shape codes: the drawing command that made a closed curve.
enum {
    SHAPE_POLYGON = 60,
    SHAPE_ELLIPSE = 61,
    SHAPE_RECTANGLE = 62,
    SHAPE_ROUND_RECT = 63,
    SHAPE_ISOSCELES_TRIANGLE = 64,
    SHAPE_RIGHT_TRIANGLE = 65,
    SHAPE_RHOMBUS = 66,
    SHAPE_REGULAR_POLYGON = 67,
    SHAPE_STAR4 = 68,
    SHAPE_STAR5 = 69,
    SHAPE_ARROW = 70,
    SHAPE_HEART = 71,
    SHAPE_VECTOR_TEXT = 72,
};

class CNrvPCloseCurve : public CNrvPrimitive {
    DECLARE_SERIAL(CNrvPCloseCurve)
public:
    static constexpr int TYPE_CODE = 26;

    // Takes the design's current vector values and a copy of every given point.
    CNrvPCloseCurve(CNrvStyle* owner, const CList<CTPoint, CTPoint>& pts, int shapeCode);
    CNrvPCloseCurve();
    ~CNrvPCloseCurve() override;

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    // Attributes, vector values and outline of src; the shape code stays.
    CNrvPCloseCurve* CopyFrom(CNrvPrimitive* src);
    int GetShapeCode() const { return m_nShapeCode; }
    void SetShapeCode(int code) { m_nShapeCode = code; }
    CList<CTPoint, CTPoint>& GetOutline() { return m_listPoint; }

    void AppendOutlineRecord(CObList& out) override;
    void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed) override;
    void Reverse() override;
    void RecalcBounds() override;
    RECT& GetFullBounds(RECT& rc) override;
    void RebuildCurveControls() override;

    int PointInShape(int x, int y) override;
    int HitTestPoint(DRAW_PARA* dp) override;
    int HitTestPolyline(CList<CTPoint, CTPoint>& lasso) override;
    int HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso) override;
    int ContainsPoint(DRAW_PARA* dp) override;
    int ContainsPointForMagic(DRAW_PARA* dp) override;
    int HitTestCurve(DRAW_PARA* dp) override;
    int HitTestOutlineAt(DRAW_PARA* dp, CTPoint& out) override;
    // Appends the pieces a knife line cuts the shape into; this curve stays as it is.
    int DivideShape(CList<CTPoint, CTPoint>& knife, CObList& out) override;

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
    int DeleteSelectedNodes(DRAW_PARA* dp, int mode) override;
    int ChangeNodeSmoothness(DRAW_PARA* dp, int mode) override;
    int HitTestOutline(DRAW_PARA* dp) override;
    void SelectNodesInRect(DRAW_PARA* dp, const RECT& rc) override;
    int HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add) override;
    int HasNodeInRect(DRAW_PARA* dp, const RECT& rc, int& out) override;
    int HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind) override;
    int HitTestPath(DRAW_PARA* dp, CTPoint pt) override;
    int HasSelectedNode() override;
    int MakeNodesSymmetric() override;
    int RoundCorners() override;
    int CanRoundCorners() override;
    int IsOutlineOpen() override { return 0; }
    int HasSelectedSmoothNode() override;
    int HasSelectedCornerNode() override;
    int HasSelectedAsymmetricNode() override;
    int CanEditSelectedNode() override;
    int NearestOutlinePoint(DRAW_PARA* dp) override;

    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget) override;
    void DrawHatched(DRAW_PARA* dp) override;
    void DrawSelected(DRAW_PARA* dp) override;
    void WriteDxf(DL_Dxf* dxf, DL_WriterA* writer) override;

protected:
    // The design model still holds this curve: node operations act only then.
    int IsHeld() const;

    CList<CTPoint, CTPoint> m_listPoint;
    int m_nShapeCode = 0;

    static constexpr int VERSION = 0;
};
