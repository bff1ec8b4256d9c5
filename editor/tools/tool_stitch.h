// The stitch edit tool: picks the stitch cursor with a click, drags single stitches, inserts and
// deletes them, turns a stitch into a jump and back, and frames a group of stitches to move or
// delete together. Every edit is one undo step of the design; the tool draws only XOR feedback.
#pragma once

#include "afx.h"
#include "common/stitchpos.h"
#include "tools/nrvtool.h"

class CNrvTStitch : public CNrvTool {
public:
    enum EditMode { IDLE = 0, DRAGGING = 1, SELECTED = 2, MOVING = 3 };

    explicit CNrvTStitch(CNrvEmbView* view) : CNrvTool(view) {}

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override { return 0; }
    void GetCursorKind(DRAW_PARA* dp, int* kind) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA* dp) override;
    void OnLButtonDblClk(DRAW_PARA*) override {}
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA*) override {}
    void OnMButtonDown(DRAW_PARA*) override {}
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    void OnKeyUp(DRAW_PARA*) override {}
    int DrawOverlay(DRAW_PARA* dp) override;

    // A sequin kind chosen in the toolbar: the framed sequin stitches take it (one step); the
    // rectangle to repaint, empty without a stitch selection.
    RECT ApplySequinKind(int kind);

    int GetEditMode() const { return m_nEditMode; }
    RECT GetSelection() const { return m_rcSelection; }
    int IsHoverShown() const { return m_bHover; }

private:
    CNrvStyle* Style() const;
    bool HasSelection() const;
    bool InSelection(const CTPoint& p) const;
    void DropSelection(DRAW_PARA* dp);
    void StartFrame(const CTPoint& p);
    void DrawHover(DRAW_PARA* dp);
    void DrawFrame(DRAW_PARA* dp);
    void DrawMove(DRAW_PARA* dp);
    void DrawDrag(DRAW_PARA* dp);
    // The rectangle united with the bounds of the cursor's owner, repainted.
    void InvalidateWithOwner(DRAW_PARA* dp, RECT rc);

    CPoint m_ptFrameStart;
    CPoint m_ptFrameEnd;
    int m_bFraming = 0;
    CTPoint m_ptPress;
    CTPoint m_ptDrag;
    int m_nEditMode = IDLE;
    RECT m_rcSelection{0, 0, 0, 0};
    int m_bMoveDrawn = 0;
    CStitchPos m_stHover;
    int m_bHover = 0;
    // The dragged stitch is on screen: its first draw has nothing to erase.
    int m_bDragDrawn = 0;
};
