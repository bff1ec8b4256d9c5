// Column input: the opposite-side tool (id 4) takes the two sides a rung at a time, the two-side
// tool (id 5) takes one whole side, then the other, then optional direction lines.
#pragma once

#include "tools/point_input.h"

class CNrvTOpposite : public CNrvTPointInput {
public:
    explicit CNrvTOpposite(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    int m_nCount = 0;
    CTPoint m_ptLast;
    CList<CTPoint, CTPoint> m_listRail1{10};
    CList<CTPoint, CTPoint> m_listRail2{10};

protected:
    void ResetInput(int freeOwned) override;
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;

private:
    void ButtonDown(DRAW_PARA* dp, int right);
    // Ctrl snapping about the node the next point follows, then the width limit of a rung.
    void Prepare(CTPoint& pt) const;
    void DrawRubber(DRAW_PARA* dp);
};

class CNrvTTwain : public CNrvTPointInput {
public:
    explicit CNrvTTwain(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA*) override {}
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA*) override {}
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // 0 idle, 1 first side, 2 second side, 3 direction lines.
    int m_nStep = 0;
    // In the direction-line step: 1 once a line's first end is placed.
    int m_nDirEnd = 0;
    CTPoint m_ptLast;
    CList<CTPoint, CTPoint> m_listRail1{10};
    CList<CTPoint, CTPoint> m_listRail2{10};
    CList<CTPoint, CTPoint> m_listDirLines{10};
    CTPoint m_ptDirStart;
    CTPoint m_ptDirEnd;

protected:
    void ResetInput(int freeOwned) override;
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;

private:
    void ButtonDown(DRAW_PARA* dp, int right);
    void Prepare(CTPoint& pt) const;
    void DrawRubber(DRAW_PARA* dp);
    void Finish(DRAW_PARA* dp);
    int m_bWithDirLines = 0;
};
