// The three-point arc (id 22): start, a point on the arc, end; and the ellipse (id 20): the
// circle fill's centre-and-axes input made into a closed vector curve.
#pragma once

#include "tools/outline_input_tools.h"

class CNrvT3PArc : public CNrvTPointInput {
public:
    explicit CNrvT3PArc(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The arc from P1 through P2 to P3 as a cubic control list.
    void BuildArc(CList<CTPoint, CTPoint>& out);

    int m_nState = 0;  // 0 idle, 1 start fixed, 2 start and middle fixed
    CTPoint m_pt1, m_pt2, m_pt3;

private:
    void DrawRubber(DRAW_PARA* dp);
    void Commit(DRAW_PARA* dp);
};

class CNrvTEllipse : public CNrvTCircle {
public:
    explicit CNrvTEllipse(CNrvEmbView* view);

protected:
    void Commit(DRAW_PARA* dp) override;
};
