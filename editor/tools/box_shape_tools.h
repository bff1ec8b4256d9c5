// The eight shapes drawn from two corners: a first click fixes one corner, the preview follows
// the mouse, a second click or Enter fixes the other and adds one vector curve. Ctrl makes the
// box square (the line turns in 15-degree steps).
#pragma once

#include "tools/point_input.h"

class CNrvTBoxShape : public CNrvTPointInput {
public:
    CNrvTBoxShape(CNrvEmbView* view, int shapeCode);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The outline of the box from P1 to P2.
    virtual void BuildOutline(CList<CTPoint, CTPoint>& out) = 0;
    int GetShapeCode() const { return m_nShapeCode; }

    CTPoint m_pt1;
    CTPoint m_pt2;
    int m_nState = 0;  // 0 idle, 1 first corner fixed

protected:
    // The line is an open curve of two points.
    virtual int IsLine() const { return 0; }
    // The shape is made and previewed as an open curve.
    virtual int IsOpenShape() const { return IsLine(); }
    void ButtonDown(DRAW_PARA* dp);
    // Ctrl snapping of the previewed corner, and of the clicked one (the same unless a shape
    // places its corner otherwise).
    virtual void SnapCorner(CTPoint& pt) const;
    virtual void SnapClick(CTPoint& pt) const { SnapCorner(pt); }
    void DrawShape(DRAW_PARA* dp);
    void Commit(DRAW_PARA* dp);

private:
    int m_nShapeCode;
};

class CNrvTLine : public CNrvTBoxShape {
public:
    explicit CNrvTLine(CNrvEmbView* view);
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;

protected:
    int IsLine() const override { return 1; }
};

class CNrvTArcRect : public CNrvTBoxShape {
public:
    explicit CNrvTArcRect(CNrvEmbView* view);
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;
};

class CNrvTETriangle : public CNrvTBoxShape {
public:
    explicit CNrvTETriangle(CNrvEmbView* view);
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;
};

class CNrvTDiamond : public CNrvTBoxShape {
public:
    explicit CNrvTDiamond(CNrvEmbView* view);
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;
};

class CNrvTFourStar : public CNrvTBoxShape {
public:
    explicit CNrvTFourStar(CNrvEmbView* view);
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;
};

class CNrvTFiveStar : public CNrvTBoxShape {
public:
    explicit CNrvTFiveStar(CNrvEmbView* view);
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;
};

class CNrvTArrows : public CNrvTBoxShape {
public:
    explicit CNrvTArrows(CNrvEmbView* view);
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;
};

class CNrvTHeart : public CNrvTBoxShape {
public:
    explicit CNrvTHeart(CNrvEmbView* view);
    // The right button does nothing here.
    void OnRButtonDown(DRAW_PARA*) override {}
    void BuildOutline(CList<CTPoint, CTPoint>& out) override;

    CList<CTPoint, CTPoint> m_listTemplate{10};
    RECT m_rcTemplate{0, 0, 0, 0};
};
