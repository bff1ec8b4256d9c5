// Elliptic fills from a centre and two perpendicular semi-axes: the star (id 16), one ellipse
// entered as the circle fill's is, and the ring (id 39), an outer and an inner ellipse about one
// centre.
#pragma once

#include "tools/outline_input_tools.h"

class CNrvTStar : public CNrvTCircle {
public:
    explicit CNrvTStar(CNrvEmbView* view);

    void OnKeyDown(DRAW_PARA* dp) override;

protected:
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;
};

class CNrvTRing : public CNrvTPointInput {
public:
    explicit CNrvTRing(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    int m_bStarted = 0;
    int m_bOuterAxis1 = 0;
    int m_bInnerAxis1 = 0;
    int m_bOuterAxis2 = 0;
    int m_bInnerAxis2 = 0;
    CTPoint m_ptCentre;
    CTPoint m_ptOuter1[2];
    CTPoint m_ptOuter2[2];
    CTPoint m_ptInner1[2];
    CTPoint m_ptInner2[2];

protected:
    void ResetInput(int freeOwned) override;
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;

private:
    // A click, or Enter standing for one (unsnapped).
    void TakePoint(DRAW_PARA* dp, CTPoint pt, int snap);
    // The ellipse whose axis the next point sets (outer until it is complete), and which one.
    bool CurrentEllipse(CTPoint*& axis1, CTPoint*& axis2, int*& flag1, int*& flag2);
    void DrawFeedback(DRAW_PARA* dp);
    void Commit(DRAW_PARA* dp);
};
