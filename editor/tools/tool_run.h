// Running-stitch input (ids 9 to 13, one per run kind): the user clicks an open path, finishes
// it, and with the enter-and-exit setting then picks the stitch start and end points.
#pragma once

#include "tools/point_input.h"

class CNrvTRun : public CNrvTPointInput {
public:
    explicit CNrvTRun(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA* dp) override;
    void OnLButtonDblClk(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA* dp) override;
    void OnMButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The run kind a tool id makes.
    static int RunKindOfTool(int toolId);

    // 0 idle, 1 entering the path, 2 picking the start point, 3 picking the end point.
    int m_nState = 0;
    CTPoint m_ptLast;
    int m_bStartPicked = 0;
    CList<CTPoint, CTPoint> m_listPath{10};
    CTPoint m_ptStart;
    CTPoint m_ptEnd;

protected:
    void ResetInput(int freeOwned) override;
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;

private:
    void ButtonDown(DRAW_PARA* dp, int right);
    // Ctrl snapping about the last node and, when asked, the machine's longest stitch.
    void Constrain(CTPoint& pt, int limit);
    void Finish(DRAW_PARA* dp);
    int m_nRunKind = 40;
    int m_bWithEnds = 0;
};
