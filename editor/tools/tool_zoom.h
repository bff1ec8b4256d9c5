// The view's secondary tool: while the view's zoom flag is set it takes the mouse instead of the
// current tool. In box mode a click zooms by one step and a dragged box is fitted into the window;
// in move mode a drag pans the view. A box or a pan ends the zoom mode and the mouse returns to
// the tool that was current before.
#pragma once

#include "afx.h"
#include "tools/nrvtool.h"

class CNrvTZoom : public CNrvTool {
public:
    enum { BOX = 0, MOVE = 1 };
    // One zoom step of a click.
    static constexpr double kStep = 1.75;

    explicit CNrvTZoom(CNrvEmbView* view) : CNrvTool(view) {}

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override { Activate(dp); }
    int IsInputBusy() override { return m_bBoxing; }
    void OnLButtonDown(DRAW_PARA* dp) override { Press(dp); }
    void OnRButtonDown(DRAW_PARA* dp) override { Press(dp); }
    void OnLButtonUp(DRAW_PARA* dp) override { Release(dp, 0); }
    void OnRButtonUp(DRAW_PARA* dp) override { Release(dp, 1); }
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    int IsBoxing() const { return m_bBoxing; }
    int IsPanning() const { return m_bPanning; }

private:
    void Press(DRAW_PARA* dp);
    void Release(DRAW_PARA* dp, int right);
    void DrawBox(DRAW_PARA* dp);
    // The mouse goes back to the tool that was current before the zoom command.
    void EndZoomMode(DRAW_PARA* dp);

    int m_bBoxing = 0;
    int m_rcBox[4] = {0, 0, 0, 0};
    int m_bPanning = 0;
    CPoint m_ptPanLast;
    CPoint m_ptPanCur;
};
