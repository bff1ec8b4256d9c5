// The vector shapes drawn without stitches: the polyline and polygon from clicked nodes, and the
// rectangle, right triangle, regular polygon and spiral from two corners.
#pragma once

#include "tools/box_shape_tools.h"

// Clicked nodes (right clicks make curve nodes) finished by Enter, Space or the middle button.
class CNrvTPointList : public CNrvTPointInput {
public:
    CNrvTPointList(CNrvEmbView* view, int shapeCode, int closed);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    int m_bStarted = 0;
    CTPoint m_ptLast;
    CList<CTPoint, CTPoint> m_listNodes{10};

protected:
    void ResetInput(int freeOwned) override;

private:
    void ButtonDown(DRAW_PARA* dp, int right);
    void Finish(DRAW_PARA* dp);
    int m_nShapeCode;
    int m_bClosed;
};

class CNrvTPolyline : public CNrvTPointList {
public:
    explicit CNrvTPolyline(CNrvEmbView* view);
};

class CNrvTPolygon : public CNrvTPointList {
public:
    explicit CNrvTPolygon(CNrvEmbView* view);
};

// The box tools whose second click turns in 15-degree steps under Ctrl while the preview shows
// the square box.
class CNrvTCornerShape : public CNrvTBoxShape {
public:
    using CNrvTBoxShape::CNrvTBoxShape;

protected:
    void SnapClick(CTPoint& pt) const override;
};

class CNrvTRectangle : public CNrvTCornerShape {
public:
    explicit CNrvTRectangle(CNrvEmbView* view);
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;

    // Finished by the right button or a key: the corners run the other way round.
    int m_bReverse = 0;

protected:
    // The rectangle's preview turns in 15-degree steps as its click does.
    void SnapCorner(CTPoint& pt) const override;
};

class CNrvTRTriangle : public CNrvTCornerShape {
public:
    explicit CNrvTRTriangle(CNrvEmbView* view);
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;
};

class CNrvTRePolygon : public CNrvTCornerShape {
public:
    explicit CNrvTRePolygon(CNrvEmbView* view);
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;
};

class CNrvTSpiral : public CNrvTCornerShape {
public:
    explicit CNrvTSpiral(CNrvEmbView* view);
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;

protected:
    int IsOpenShape() const override { return 1; }
};
