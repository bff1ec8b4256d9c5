// Two tools that act on a picture or on imported stitches: the rectangle that crops the selected
// pictures, and the frame that carries a held stitch set until a click drops it into the design.
#pragma once

#include "afxcoll.h"
#include "common/stitchpos.h"
#include "tools/nrvtool.h"

class CNrvTCutImage : public CNrvTool {
public:
    explicit CNrvTCutImage(CNrvEmbView* view) : CNrvTool(view) {}

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override { return m_nState > 0; }
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA* dp) override { OnLButtonUp(dp); }
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    int GetState() const { return m_nState; }
    CTPoint GetFirstCorner() const { return m_pt1; }
    CTPoint GetSecondCorner() const { return m_pt2; }

private:
    void Begin(DRAW_PARA* dp);
    // withRect: Enter and Space repaint the rectangle together with the selection.
    void Finish(DRAW_PARA* dp, int withRect);
    void DrawRect(DRAW_PARA* dp);

    int m_nState = 0;  // 0 idle, 1 dragging
    CTPoint m_pt1;
    CTPoint m_pt2;
};

class CNrvTMegerOpen : public CNrvTool {
public:
    explicit CNrvTMegerOpen(CNrvEmbView* view) : CNrvTool(view) {}

    void Activate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override { OnLButtonDown(dp); }
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    void HoldStitches(const CList<CStitchPos, CStitchPos>& stitches);
    void HoldColours(const CList<unsigned long, unsigned long>& colours);

    int IsHolding() const { return m_bHolding; }
    const CList<CStitchPos, CStitchPos>& GetHeldStitches() const { return m_listStitch; }
    const CList<unsigned long, unsigned long>& GetHeldColours() const { return m_listColour; }
    RECT GetBounds() const { return m_rcBounds; }
    CTPoint GetLastCentre() const { return m_ptCentre; }
    const CList<CTPoint, CTPoint>& GetFrame() const { return m_listFrame; }

private:
    void DrawFrame(DRAW_PARA* dp);

    int m_bHolding = 0;
    CList<CTPoint, CTPoint> m_listFrame;
    CList<CStitchPos, CStitchPos> m_listStitch{10};
    CList<unsigned long, unsigned long> m_listColour;
    RECT m_rcBounds{0, 0, 0, 0};
    CTPoint m_ptCentre;
};
