// An open vector line: one path of straight and cubic segments from its first point to its last,
// drawn with a pen and never filled. It has no stitches and no inside.
#pragma once

#include "primitives/curve_base.h"

// Shape codes: the drawing command that made an open curve.
enum {
    SHAPE_POLYLINE = 55,
    SHAPE_LINE_SEGMENT = 56,
    SHAPE_ARC3 = 57,
    SHAPE_SPIRAL = 58,
};

class CNrvPOpenCurve : public CNrvPCurve {
    DECLARE_SERIAL(CNrvPOpenCurve)
public:
    static constexpr int TYPE_CODE = 25;

    // Takes the design's current vector values and a copy of every given point.
    CNrvPOpenCurve(CNrvStyle* owner, const CList<CTPoint, CTPoint>& pts, int shapeCode);
    CNrvPOpenCurve();

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    // Attributes, vector values and outline of src; the shape code stays.
    CNrvPOpenCurve* CopyFrom(CNrvPrimitive* src);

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
    int HitTestCurve(DRAW_PARA* dp) override;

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

    int IsOutlineOpen() override { return 1; }

    void DrawHatched(DRAW_PARA* dp) override;

protected:
    static constexpr int VERSION = 0;
};
