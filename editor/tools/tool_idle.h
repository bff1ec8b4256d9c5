// Tools that make nothing new: the idle tool (id 52), which drags, copies and deletes guide lines
// and hands any other click to the selection tool; the start point tool (id 37); and dragging
// the view (id 54).
#pragma once

#include "tools/nrvtool.h"

class CNrvPGuideLine;

class CNrvTNone : public CNrvTool {
public:
    explicit CNrvTNone(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void GetCursorKind(DRAW_PARA* dp, int* kind) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA* dp) override;
    void OnLButtonDblClk(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnSpare(DRAW_PARA*) override {}
    void OnRButtonUp(DRAW_PARA*) override {}
    void OnMButtonDown(DRAW_PARA*) override {}
    void OnMouseMove(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA*) override { return 0; }

    int m_bDragged = 0;
    // The held guide line's number; the design owns the line.
    int m_nHeld = 0;
    int m_nSavedX = 0;
    int m_nSavedY = 0;

private:
    CNrvPGuideLine* Held();
    void Hold(DRAW_PARA* dp);
};

class CNrvTEmbStartPoint : public CNrvTool {
public:
    explicit CNrvTEmbStartPoint(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA*) override {}
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA*) override {}
    int DrawOverlay(DRAW_PARA* dp) override;

    CTPoint m_ptPicked;
    int m_nClickState = 0;

private:
    void Pick(DRAW_PARA* dp, int right);
    void Commit(DRAW_PARA* dp);
};

class CNrvTMoveWindow : public CNrvTool {
public:
    explicit CNrvTMoveWindow(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA* dp) override;
    void OnLButtonDblClk(DRAW_PARA*) override {}
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA* dp) override;
    void OnMButtonDown(DRAW_PARA*) override {}
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA*) override { return 0; }

    int m_bDragging = 0;
    CPoint m_ptStart;
    CPoint m_ptCurrent;
};
