// A closed vector shape: one outline of straight and cubic segments that closes itself from its
// last point back to its first, drawn with a pen and optionally filled. It has no stitches.
#pragma once

#include "primitives/curve_base.h"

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

class CNrvPCloseCurve : public CNrvPCurve {
    DECLARE_SERIAL(CNrvPCloseCurve)
public:
    static constexpr int TYPE_CODE = 26;

    // Takes the design's current vector values and a copy of every given point.
    CNrvPCloseCurve(CNrvStyle* owner, const CList<CTPoint, CTPoint>& pts, int shapeCode);
    CNrvPCloseCurve();

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    // Attributes, vector values and outline of src; the shape code stays.
    CNrvPCloseCurve* CopyFrom(CNrvPrimitive* src);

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

    int IsOutlineOpen() override { return 0; }

    void DrawHatched(DRAW_PARA* dp) override;

protected:
    static constexpr int VERSION = 0;
};
