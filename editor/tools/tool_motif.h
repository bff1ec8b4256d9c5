// The motif tool: the current motif of the motif library follows the pointer as an XOR stitch
// preview; a first click fixes its anchor and the pointer turns it, a second click (or Enter,
// Space, the middle button) places it as a manual stitch object, one insert step each time.
#pragma once

#include <vector>

#include "afxcoll.h"
#include "common/stitchpos.h"
#include "tools/nrvtool.h"

class CNrvTUseMotif : public CNrvTool {
public:
    explicit CNrvTUseMotif(CNrvEmbView* view) : CNrvTool(view) {}

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override { return 0; }
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override { OnLButtonDown(dp); }
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The motif choice changed: the preview goes and the chosen motif is read.
    void ReloadMotif(DRAW_PARA* dp);

    int GetState() const { return m_nState; }
    const CList<CStitchPos, CStitchPos>& GetMotif() const { return m_listMotif; }
    RECT GetMotifRect() const { return m_rcMotif; }

private:
    void Clear();
    void LoadMotif();
    // The motif moved so that its left-middle point is at the anchor, turned toward the
    // direction point when turn is set.
    void BuildPlaced(int turn, CList<CStitchPos, CStitchPos>& out) const;
    double TurnAngle() const;
    void DrawPreview(DRAW_PARA* dp);
    // Places the built list and shows the preview again at p; the rectangle to repaint.
    void Place(DRAW_PARA* dp, int turn);

    CTPoint m_ptStart;
    CTPoint m_ptEnd;
    std::vector<POINT> m_pDevPoints;
    int m_nCount = 0;
    int m_nState = 0;
    CList<CStitchPos, CStitchPos> m_listMotif{10};
    RECT m_rcMotif{0, 0, 0, 0};
    int m_bPreviewDrawn = 0;
};
