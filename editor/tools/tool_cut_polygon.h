// The polygon image cut: the user clicks the corners of an outline round the part of the selected
// pictures to keep and presses Enter; the pictures are cropped to the outline's bounds as one
// undo step and the previous tool returns.
#pragma once

#include "afxcoll.h"
#include "tools/nrvtool.h"

class CNrvTRCutImage : public CNrvTool {
public:
    explicit CNrvTRCutImage(CNrvEmbView* view) : CNrvTool(view) {}

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override { return m_bStarted != 0; }
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA*) override {}
    void OnLButtonDblClk(DRAW_PARA*) override {}
    void OnRButtonDown(DRAW_PARA* dp) override { OnLButtonDown(dp); }
    void OnRButtonUp(DRAW_PARA*) override {}
    void OnMButtonDown(DRAW_PARA*) override {}
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    void OnKeyUp(DRAW_PARA*) override {}
    int DrawOverlay(DRAW_PARA* dp) override;

    const CList<CPoint, CPoint>& GetPoints() const { return m_listPoints; }

private:
    void DrawOutline(DRAW_PARA* dp);
    void Cut(DRAW_PARA* dp);

    CPoint m_ptLast;
    CList<CPoint, CPoint> m_listPoints{10};
    int m_bStarted = 0;
};
