/*
 * Turns mouse and key input into edits of the active style's stitches and keeps XOR feedback on
 * screen in between. A left press either catches a stitch (DRAGGING), grabs the framed group
 * (MOVING) or starts a frame; the matching release carries out the edit or turns the frame into a
 * selection (SELECTED). The style does the editing and returns the rectangle to repaint. Drag,
 * move and hover marks carry a drawn flag, because drawing them a second time at the same place
 * erases them, so the old position must be redrawn before the point it depends on changes.
 */
#include "tools/tool_stitch.h"

#include "afxtypes.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "view/nrvembview.h"

namespace {

// Also means "no selection" in m_rcSelection, since HasSelection tests only for an empty
// rectangle.
constexpr RECT kEmpty{0, 0, 0, 0};

// Compares the flags as well as the position, so two points at the same coordinates still differ
// if bSelect or nType does.
bool SamePoint(const CTPoint& a, const CTPoint& b)
{
    return a.x == b.x && a.y == b.y && a.bSelect == b.bSelect && a.nType == b.nType;
}

// UnionRect ignores an empty operand, so kEmpty can be passed in without dragging the result to
// the origin.
RECT Unite(const RECT& a, const RECT& b)
{
    CRect u(a);
    u.UnionRect(u, CRect(b));
    return u;
}

}  // namespace

CNrvStyle* CNrvTStitch::Style() const { return m_pView ? m_pView->GetStyle() : nullptr; }

bool CNrvTStitch::HasSelection() const { return !CRect(m_rcSelection).IsRectEmpty(); }

// PtInRect leaves out the right and bottom edges: with a selection of 0, 0, 50, 40 the point (49,
// 39) is inside and (50, 40) is not.
bool CNrvTStitch::InSelection(const CTPoint& p) const
{
    return HasSelection() && CRect(m_rcSelection).PtInRect(POINT{p.x, p.y});
}

// Drops the frame, the selection and the drawn flags without erasing anything. Escape calls it
// too, so feedback that is still visible has to be erased before the call.
void CNrvTStitch::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_bFraming = 0;
    m_nEditMode = IDLE;
    m_rcSelection = kEmpty;
    m_bMoveDrawn = 0;
    m_bDragDrawn = 0;
}

void CNrvTStitch::Deactivate(DRAW_PARA* dp)
{
    // The hover dot would stay on the window until a repaint.
    if (m_bHover) DrawHover(dp);
    m_bHover = 0;
    m_bMoveDrawn = 0;
    m_bDragDrawn = 0;
    m_bFraming = 0;
    m_nEditMode = IDLE;
    m_rcSelection = kEmpty;
    if (CNrvStyle* style = Style()) InvalidateDesignRect(dp, style->GetStitchesBounds());
}

// With a selection and the pointer outside it, *kind is left as the caller set it; the other
// states write a value.
void CNrvTStitch::GetCursorKind(DRAW_PARA* dp, int* kind)
{
    if (!kind) return;
    switch (m_nEditMode) {
    case MOVING: *kind = 11; break;
    case SELECTED:
        if (dp && InSelection(dp->pt)) *kind = 11;
        break;
    default: *kind = 0; break;
    }
}

// Takes in the cursor owner's present bounds, so call it after the edit, when the cursor may
// belong to another object.
void CNrvTStitch::InvalidateWithOwner(DRAW_PARA* dp, RECT rc)
{
    CNrvStyle* style = Style();
    if (!style) return;
    RECT owner = kEmpty;
    style->GetCursorOwnerBounds(owner);
    InvalidateDesignRect(dp, Unite(rc, owner));
}

// Repaints the bounds of all stitches, not just the old rectangle.
void CNrvTStitch::DropSelection(DRAW_PARA* dp)
{
    m_nEditMode = IDLE;
    m_rcSelection = kEmpty;
    if (CNrvStyle* style = Style()) InvalidateDesignRect(dp, style->GetStitchesBounds());
}

// Both corners start at the press point. Equal corners mean a click without a drag, which
// OnLButtonUp relies on.
void CNrvTStitch::StartFrame(const CTPoint& p)
{
    m_bFraming = 1;
    m_ptFrameStart = m_ptFrameEnd = CPoint(p.x, p.y);
}

// Without a selection, a press on a stitch starts a drag and a press elsewhere starts a frame.
// With one, a press inside starts a move, and a press outside drops it and starts a new frame at
// once.
void CNrvTStitch::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvStyle* style = Style();
    if (!style || !style->HasStitches()) return;
    const CTPoint p = dp->pt;
    RECT before = kEmpty;
    // Read before the hit test, which can move the cursor to another owner; the former owner's
    // area is then repainted along with the new one.
    style->GetCursorOwnerBounds(before);
    if (!HasSelection()) {
        RECT repaint = kEmpty;
        if (style->HitTestStitchAtPoint(*dp, repaint)) {
            m_nEditMode = DRAGGING;
            m_ptPress = m_ptDrag = p;
            m_bDragDrawn = 0;
            m_pView->UpdateCursorStatus();
            InvalidateDesignRect(dp, Unite(repaint, before));
        } else {
            StartFrame(p);
        }
        return;
    }
    if (InSelection(p)) {
        m_nEditMode = MOVING;
        m_ptPress = m_ptDrag = p;
        m_bMoveDrawn = 0;
        return;
    }
    DropSelection(dp);
    StartFrame(p);
}

// Each kind of feedback is erased at its old position, then the point is updated, then it is drawn
// again. Swapping those steps would leave the old mark behind and spoil the new one.
void CNrvTStitch::OnMouseMove(DRAW_PARA* dp)
{
    CNrvStyle* style = Style();
    if (!style || !style->HasStitches()) return;
    const CTPoint p = dp->pt;
    if (m_nEditMode == DRAGGING) {
        if (m_bDragDrawn) DrawDrag(dp);
        m_ptDrag = p;
        DrawDrag(dp);
        m_bDragDrawn = 1;
    } else if (m_nEditMode == MOVING && HasSelection()) {
        if (m_bMoveDrawn) DrawMove(dp);
        m_ptDrag = p;
        DrawMove(dp);
        m_bMoveDrawn = 1;
    } else if ((m_nEditMode == IDLE && !m_bFraming) || (m_nEditMode == SELECTED && !InSelection(p))) {
        CStitchPos found;
        if (style->FindStitchAtPoint(*dp, found)) {
            if (m_bHover) DrawHover(dp);
            m_stHover = found;
            DrawHover(dp);
            m_bHover = 1;
        } else {
            if (m_bHover) DrawHover(dp);
            m_bHover = 0;
        }
    }
    // No drawn flag is needed here: DrawFrame does nothing while the corners are equal, so the
    // first erase has no effect.
    if (m_bFraming) {
        DrawFrame(dp);
        m_ptFrameEnd = CPoint(p.x, p.y);
        DrawFrame(dp);
    }
}

// Finishes what the press began. The mode goes back to IDLE before each edit, so an early return
// leaves no drag or move pending.
void CNrvTStitch::OnLButtonUp(DRAW_PARA* dp)
{
    CNrvStyle* style = Style();
    if (!style || !style->HasStitches()) return;
    const CTPoint p = dp->pt;
    // The feedback goes where it was drawn, before the stitches change under it.
    if (m_nEditMode == DRAGGING && m_bDragDrawn) DrawDrag(dp);
    if (m_nEditMode == MOVING && m_bMoveDrawn) DrawMove(dp);
    m_bDragDrawn = 0;
    m_bMoveDrawn = 0;
    m_ptDrag = p;
    if (m_nEditMode == DRAGGING) {
        m_nEditMode = IDLE;
        // A release on the very press point was only a pick: the cursor has already moved on the
        // press, and no edit is made.
        if (SamePoint(p, m_ptPress)) return;
        const RECT rc = style->EditStitchAtCursor(p.x, p.y, dp->nFlags);
        m_pView->UpdateDesignStatus();
        InvalidateWithOwner(dp, rc);
        return;
    }
    if (m_nEditMode == MOVING) {
        m_nEditMode = IDLE;
        const RECT old = m_rcSelection;
        // The shift is release minus press: from (100, 100) to (130, 90) gives 30, -10. The
        // selection ends afterwards, even for a shift of 0, 0.
        const RECT rc = style->MoveSelectedStitches(p.x - m_ptPress.x, p.y - m_ptPress.y);
        m_rcSelection = kEmpty;
        m_pView->UpdateDesignStatus();
        InvalidateDesignRect(dp, Unite(Unite(rc, old), style->GetStitchesBounds()));
        return;
    }
    if (m_nEditMode != IDLE || !m_bFraming) return;
    // A frame without extent is a click, so the hit test is tried at the release point instead of
    // selecting.
    if (m_ptFrameEnd == m_ptFrameStart) {
        m_bFraming = 0;
        m_rcSelection = kEmpty;
        RECT repaint = kEmpty;
        if (style->HitTestStitchAtPoint(*dp, repaint)) {
            m_nEditMode = IDLE;
            m_pView->UpdateCursorStatus();
            InvalidateWithOwner(dp, repaint);
        }
        return;
    }
    DrawFrame(dp);
    CRect frame(m_ptFrameStart.x, m_ptFrameStart.y, m_ptFrameEnd.x, m_ptFrameEnd.y);
    // A frame dragged up or left has its corners swapped; the selection test gets it with left <=
    // right and top <= bottom.
    frame.NormalizeRect();
    m_bFraming = 0;
    const RECT caught = style->SelectStitchesInRect(frame);
    // A frame that caught nothing leaves the tool in IDLE with no selection.
    if (CRect(caught).IsRectEmpty()) return;
    m_nEditMode = SELECTED;
    m_rcSelection = caught;
    InvalidateDesignRect(dp, caught);
}

// Inserts a stitch when nothing is selected. With a selection, a click outside only drops it and a
// click inside does nothing.
void CNrvTStitch::OnRButtonDown(DRAW_PARA* dp)
{
    CNrvStyle* style = Style();
    if (!style || !style->HasStitches()) return;
    const CTPoint p = dp->pt;
    if (!HasSelection()) {
        const RECT rc = style->InsertStitchAtCursor(p.x, p.y, dp->nFlags);
        m_pView->UpdateDesignStatus();
        InvalidateWithOwner(dp, rc);
        return;
    }
    if (!InSelection(p)) DropSelection(dp);
}

// Handles Escape (27), Space (32) and Delete (46). Feedback is erased before Escape resets the
// state that says where it was drawn.
void CNrvTStitch::OnKeyDown(DRAW_PARA* dp)
{
    CNrvStyle* style = Style();
    if (!style || !style->HasStitches()) return;
    switch (dp->nChar) {
    case 27: {
        if (m_nEditMode == DRAGGING && m_bDragDrawn) DrawDrag(dp);
        if (m_nEditMode == MOVING && m_bMoveDrawn) DrawMove(dp);
        if (m_nEditMode == SELECTED || m_nEditMode == MOVING) {
            const RECT old = m_rcSelection;
            m_rcSelection = kEmpty;
            m_nEditMode = IDLE;
            InvalidateDesignRect(dp, Unite(old, style->GetStitchesBounds()));
        }
        Activate(dp);
        style->DeselectAll();
        style->UpdateSelectionRect();
        m_pView->SelectIdleTool();
        break;
    }
    case 32: {
        dp->bKeyTaken = 1;
        const RECT rc = style->ToggleJumpAtCursor();
        m_nEditMode = IDLE;
        m_pView->UpdateDesignStatus();
        InvalidateDesignRect(dp, rc);
        break;
    }
    case 46:
        // The key is claimed only in the two modes that delete something; during a drag or move it
        // is passed over.
        dp->bKeyTaken = m_nEditMode == IDLE || m_nEditMode == SELECTED;
        if (m_nEditMode == IDLE) {
            const RECT rc = style->DeleteStitchAtCursor();
            m_pView->UpdateDesignStatus();
            InvalidateDesignRect(dp, rc);
        } else if (m_nEditMode == SELECTED) {
            // The frame corners still describe the selection here, because StartFrame runs only
            // when there is no selection or it has just been dropped.
            CRect frame(m_ptFrameStart.x, m_ptFrameStart.y, m_ptFrameEnd.x, m_ptFrameEnd.y);
            frame.NormalizeRect();
            const int removed = style->DeleteSelectedStitches(frame);
            m_nEditMode = IDLE;
            const RECT old = m_rcSelection;
            m_rcSelection = kEmpty;
            if (removed) m_pView->UpdateDesignStatus();
            InvalidateDesignRect(dp, Unite(old, style->GetStitchesBounds()));
        }
        break;
    default: break;
    }
}

RECT CNrvTStitch::ApplySequinKind(int kind)
{
    CNrvStyle* style = Style();
    if (!style || !HasSelection()) return kEmpty;
    return style->SetSelectedStitchesSequinCode(kind);
}

// Puts the hover dot and the selection frame back after a repaint. The frame is shown only in
// SELECTED; while moving, DrawMove draws it shifted.
int CNrvTStitch::DrawOverlay(DRAW_PARA* dp)
{
    if (m_bHover) DrawHover(dp);
    if (m_nEditMode == SELECTED && HasSelection() && dp && dp->pDC) {
        CDcSelection sel(dp->pDC);
        sel.Rop(R2_XORPEN);
        const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
        g_DrawSelectRect(dp, POINT{m_rcSelection.left, m_rcSelection.top},
                         POINT{m_rcSelection.right, m_rcSelection.bottom});
        dp->pDC->SetBkMode(oldBk);
    }
    return 0;
}

void CNrvTStitch::DrawHover(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    // XOR with the background cancels it out and leaves magenta. On white, the pen is RGB(0, 255,
    // 0), and 255, 255, 255 XOR that gives 255, 0, 255.
    const COLORREF colour = (COLORREF)g_clrWorkViewBkColor ^ RGB(255, 0, 255);
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    sel.Pen(&pen);
    sel.Brush(&brush);
    const CPoint c = g_DesignToDrawPoint(dp, m_stHover.x, m_stHover.y);
    dp->pDC->Ellipse(c.x - 6, c.y - 6, c.x + 6, c.y + 6);
}

void CNrvTStitch::DrawFrame(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || m_ptFrameStart == m_ptFrameEnd) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
    g_DrawSelectRect(dp, m_ptFrameStart, m_ptFrameEnd);
    dp->pDC->SetBkMode(oldBk);
}

// Draws the selection frame and its stitches shifted by drag minus press. With a shift of 30, -10
// a selection of 0, 0, 50, 40 is framed from (30, -10) to (80, 30). A second call with the same
// m_ptDrag erases it.
void CNrvTStitch::DrawMove(DRAW_PARA* dp)
{
    CNrvStyle* style = Style();
    if (!style || !dp || !dp->pDC) return;
    const int dx = m_ptDrag.x - m_ptPress.x, dy = m_ptDrag.y - m_ptPress.y;
    const RECT& r = m_rcSelection;
    CList<CTPoint, CTPoint> corners;
    corners.AddTail(CTPoint(r.left + dx, r.top + dy));
    corners.AddTail(CTPoint(r.right + dx, r.top + dy));
    corners.AddTail(CTPoint(r.right + dx, r.bottom + dy));
    corners.AddTail(CTPoint(r.left + dx, r.bottom + dy));
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
    g_DrawTransformFrame(dp, &corners);
    style->DrawSelectedStitchesMoved(*dp, dx, dy);
    dp->pDC->SetBkMode(oldBk);
}

// Draws the dragged stitch at m_ptDrag in XOR mode, so callers must repeat the call before they
// change that point.
void CNrvTStitch::DrawDrag(DRAW_PARA* dp)
{
    CNrvStyle* style = Style();
    if (!style || !dp || !dp->pDC) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
    style->DrawDraggedStitch(*dp, m_ptDrag.x, m_ptDrag.y, 0);
    dp->pDC->SetBkMode(oldBk);
}
