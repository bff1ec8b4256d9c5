// The selection tool: activation, picking by click and frame, handles, guide lines and keys.
// The drags themselves are in tool_select_drag.cpp.
#include "tools/tool_select.h"

#include <QApplication>

#include "afxkeystate.h"
#include "afxvkeys.h"
#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/guide_line.h"
#include "primitives/nrvprimitive.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

// Shows the wait cursor for the lifetime of a scope. Qt keeps override cursors on a stack, so each
// set needs one restore, and the destructor gives it on every return path.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A selection of a line has no extent across it but still has handles along it.
bool HasHandles(const RECT& rc) { return rc.right > rc.left || rc.bottom > rc.top; }

// PtInRect excludes the right and bottom edges, so a rectangle without width or height contains no
// point. The selection of a straight line can therefore have handles and still never count as
// clicked inside.
bool Inside(const RECT& rc, CTPoint p) { return CRect(rc).PtInRect(POINT{p.x, p.y}); }

}  // namespace

CNrvTSelRect::CNrvTSelRect(CNrvEmbView* view) : CNrvTool(view) {}

// Forgets the gesture in progress and returns to the scaling handles. It draws nothing, so
// feedback still on screen must be erased first, as the Escape key does, or be covered by a
// repaint.
void CNrvTSelRect::ResetState()
{
    m_nDragMode = DRAG_NONE;
    m_nHandleSet = HANDLES_SCALE;
    m_bClickedOnSelection = 0;
    m_nHandle = 0;
    m_nSkewEdge = 0;
    m_bRightDrag = 0;
    m_rcFrame.SetRectEmpty();
    m_ptFrameFirst = m_ptFrameMoving = CPoint(0, 0);
    m_bFrameActive = 0;
    m_nNudge = 0;
    m_nNudgeKey = 0;
    m_bDrawn = 0;
    m_pGuideLine = nullptr;
    m_nGuideX = m_nGuideY = 0;
    m_bShift = 0;
    m_bCtrl = 0;
}

RECT CNrvTSelRect::SelectionRect()
{
    CNrvStyle* style = GetActiveStyle();
    return style ? RECT(style->m_rcSelect) : RECT{0, 0, 0, 0};
}

RECT CNrvTSelRect::Extent()
{
    RECT rc{0, 0, 0, 0};
    if (CNrvStyle* style = GetActiveStyle()) style->GetSelectionExtent(rc);
    return rc;
}

// Not a plain getter: it drops a running drag and recomputes the selection rectangle before it
// returns the extent.
RECT CNrvTSelRect::GetSelectRect()
{
    ResetState();
    CNrvStyle* style = GetActiveStyle();
    if (!style) return RECT{0, 0, 0, 0};
    style->UpdateSelectionRect();
    return Extent();
}

// Also serves as a full reset after a guide line drag, the guide line menu and a nudge, so a
// change here affects those paths too.
void CNrvTSelRect::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    // Set after the base class call, so that whatever the base does on activation cannot override
    // it.
    m_bSnap = 0;
    ResetState();
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    style->UpdateSelectionRect();
    InvalidateDesignRect(dp, Extent());
}

void CNrvTSelRect::Deactivate(DRAW_PARA* dp)
{
    m_bShift = m_bCtrl = 0;
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    InvalidateDesignRect(dp, Extent());
    // Only the rectangle is emptied; the objects keep their selected flags, and Activate computes
    // the rectangle again from the style.
    style->m_rcSelect.SetRectEmpty();
    InvalidateCentreMark(dp, style->m_ptRotateCentre);
}

int CNrvTSelRect::IsInputBusy()
{
    // A frame counts as input only once it has been pulled open; a mere press on empty space does
    // not.
    if (m_nDragMode == DRAG_NONE) return m_bFrameActive && m_ptFrameMoving != m_ptFrameFirst ? 1 : 0;
    // The test relies on the order of the drag constants: any constant placed between DRAG_SCALE
    // and DRAG_CENTRE is treated as a pointer drag measured from m_ptStart.
    if (m_nDragMode >= DRAG_SCALE && m_nDragMode <= DRAG_CENTRE) return m_ptCurrent != m_ptStart ? 1 : 0;
    return 0;
}

void CNrvTSelRect::GetCursorKind(DRAW_PARA* dp, int* kind)
{
    if (!kind) return;
    // A right drag bypasses the hit test, so the cursor does not change as the pointer passes over
    // handles.
    if (m_bRightDrag) {
        *kind = m_ptCurrent != m_ptStart && g_bSelRuttonType ? 7 : 0;
        return;
    }
    *kind = HitTestCursor(dp);
}

// ---- handles ----------------------------------------------------------------------------------------

void CNrvTSelRect::HandlePoints(DRAW_PARA* dp, POINT (&pts)[8])
{
    RECT px;
    g_DesignToDeviceRect(*dp, SelectionRect(), px);
    // Points run clockwise from the left-top corner, so even indices are corners and odd ones are
    // middles. The hit tests and DrawHandles depend on this order.
    const int mx = (px.left + px.right) / 2, my = (px.top + px.bottom) / 2;
    pts[0] = POINT{px.left, px.top};
    pts[1] = POINT{mx, px.top};
    pts[2] = POINT{px.right, px.top};
    pts[3] = POINT{px.right, my};
    pts[4] = POINT{px.right, px.bottom};
    pts[5] = POINT{mx, px.bottom};
    pts[6] = POINT{px.left, px.bottom};
    pts[7] = POINT{px.left, my};
}

POINT CNrvTSelRect::CentreDevice(DRAW_PARA* dp)
{
    POINT c{0, 0};
    if (CNrvStyle* style = GetActiveStyle()) g_DesignToDevice(*dp, style->m_ptRotateCentre, c);
    return c;
}

int CNrvTSelRect::IsNearPoint(POINT handle, POINT p)
{
    // The box reaches 4 pixels to the left and above but 3 to the right and below, because
    // PtInRect leaves out the far edges: a handle at 100 accepts 96 to 103.
    return CRect(handle.x - 4, handle.y - 4, handle.x + 4, handle.y + 4).PtInRect(p) ? 1 : 0;
}

int CNrvTSelRect::HitTestCursor(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style || !dp) return 0;
    // Guide lines come before handles here, as they do in ButtonDown, so the cursor announces what
    // a press would take.
    if (style->IsGuideLineAt(dp, dp->pt.x, dp->pt.y)) return 6;
    const RECT rc = SelectionRect();
    if (!HasHandles(rc)) return 0;
    POINT h[8];
    HandlePoints(dp, h);
    POINT p;
    g_DesignToDevice(*dp, POINT{dp->pt.x, dp->pt.y}, p);
    // Corners before middles: left-top, right-top, right-bottom, left-bottom, then the middles.
    static const int kScale[8] = {3, 1, 4, 2, 3, 1, 4, 2};
    // Opposite handles share a kind, so entries i and i + 4 are equal. Against kScale, 1 is
    // exchanged with 2 and 3 with 4: the top middle shows kind 2 here, which the scaling set shows
    // at the left and right middles.
    static const int kRotate[8] = {4, 2, 3, 1, 4, 2, 3, 1};
    const int* kinds = m_nHandleSet == HANDLES_SCALE ? kScale : kRotate;
    for (int i : {0, 2, 4, 6, 1, 3, 5, 7})
        if (IsNearPoint(h[i], p)) return kinds[i];
    if (m_nHandleSet == HANDLES_ROTATE && IsNearPoint(CentreDevice(dp), p)) return 6;
    RECT px;
    g_DesignToDeviceRect(*dp, rc, px);
    if (CRect(px).PtInRect(p)) return 6;
    return 0;
}

// Turns a press on a handle into a drag mode and returns 1, or returns 0 with the mode unchanged.
// The start point is written in both cases.
int CNrvTSelRect::HitTestHandles(DRAW_PARA* dp)
{
    m_ptStart = m_ptCurrent = dp->pt;
    POINT h[8];
    HandlePoints(dp, h);
    POINT p;
    g_DesignToDevice(*dp, POINT{dp->pt.x, dp->pt.y}, p);
    if (m_nHandleSet == HANDLES_SCALE) {
        for (int i = 0; i < 8; ++i)
            if (IsNearPoint(h[i], p)) {
                m_nDragMode = DRAG_SCALE;
                // Stored from 1, so that 0 can mean no handle: the right middle, h[3], becomes
                // handle 4.
                m_nHandle = i + 1;
                return 1;
            }
        return 0;
    }
    for (int i : {0, 2, 4, 6})
        if (IsNearPoint(h[i], p)) {
            m_nDragMode = DRAG_ROTATE;
            return 1;
        }
    // Top, right, bottom and left middle are the skew edges 1-4.
    for (int e = 0; e < 4; ++e)
        if (IsNearPoint(h[1 + 2 * e], p)) {
            m_nDragMode = DRAG_SKEW;
            // For example e = 1 tests h[3], the right middle, and gives edge 2.
            m_nSkewEdge = e + 1;
            return 1;
        }
    // Tested last, so a rotation centre lying under a handle cannot be dragged; the handle wins.
    if (IsNearPoint(CentreDevice(dp), p)) {
        m_nDragMode = DRAG_CENTRE;
        return 1;
    }
    return 0;
}

void CNrvTSelRect::DrawHandles(DRAW_PARA* dp)
{
    const RECT rc = SelectionRect();
    if (!HasHandles(rc)) return;
    CPoint h[8];
    // Drawing uses draw coordinates while the hit tests use device coordinates. The two sets of
    // eight points are built separately and must keep the same order.
    const CPoint lt = g_DesignToDrawPoint(dp, rc.left, rc.top), rb = g_DesignToDrawPoint(dp, rc.right, rc.bottom);
    const int mx = (lt.x + rb.x) / 2, my = (lt.y + rb.y) / 2;
    h[0] = lt, h[1] = CPoint(mx, lt.y), h[2] = CPoint(rb.x, lt.y), h[3] = CPoint(rb.x, my);
    h[4] = rb, h[5] = CPoint(mx, rb.y), h[6] = CPoint(lt.x, rb.y), h[7] = CPoint(lt.x, my);
    if (m_nHandleSet == HANDLES_SCALE) {
        for (const CPoint& p : h) g_DrawHandleSquare(dp, p.x, p.y);
        return;
    }
    if (CNrvStyle* style = GetActiveStyle()) {
        const CPoint c = g_DesignToDrawPoint(dp, style->m_ptRotateCentre.x, style->m_ptRotateCentre.y);
        g_DrawHotPoint(dp, c.x, c.y);
    }
    // Indexed by handle position, clockwise from left-top, and not by drawing order on the screen.
    static const unsigned kGlyph[8] = {1, 2, 3, 5, 8, 7, 6, 4};
    for (int i = 0; i < 8; ++i) g_DrawHandleArrow(dp, h[i].x, h[i].y, kGlyph[i]);
}

// Runs one drawing method with an XOR pen, so that a second identical call erases the first. The
// old raster operation and background mode are put back because the device context is shared with
// other drawing.
void CNrvTSelRect::DrawXor(DRAW_PARA* dp, void (CNrvTSelRect::*part)(DRAW_PARA*))
{
    if (!dp || !dp->pDC) return;
    CDC* dc = dp->pDC;
    const int oldRop = dc->SetROP2(R2_XORPEN);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    (this->*part)(dp);
    dc->SetBkMode(oldBk);
    dc->SetROP2(oldRop);
}

int CNrvTSelRect::DrawOverlay(DRAW_PARA* dp)
{
    // Handles and the feedback of a drag on screen: the frame is part of the feedback.
    DrawXor(dp, &CNrvTSelRect::DrawHandles);
    // m_bDrawn must match the screen: if it were set with nothing drawn, this call would leave a
    // stray image instead of restoring one.
    if (m_bDrawn) DrawXor(dp, &CNrvTSelRect::DrawFeedback);
    return 0;
}

// Toggles the mark: a second call at the same position removes it, which is how ButtonDown moves
// the centre without a repaint.
void CNrvTSelRect::DrawCentreMark(DRAW_PARA* dp, CPoint at)
{
    if (!dp || !dp->pDC) return;
    const int oldRop = dp->pDC->SetROP2(R2_XORPEN);
    const CPoint c = g_DesignToDrawPoint(dp, at.x, at.y);
    g_DrawHotPoint(dp, c.x, c.y);
    dp->pDC->SetROP2(oldRop);
}

void CNrvTSelRect::InvalidateCentreMark(DRAW_PARA* dp, CPoint at)
{
    if (!m_pView || !dp) return;
    POINT c;
    g_DesignToClient(*dp, at, c);
    // A square of 21 pixels around the mark, since the far edges are excluded: a centre at 100
    // repaints 90 to 110.
    CRect r(c.x - 10, c.y - 10, c.x + 11, c.y + 11);
    m_pView->InvalidateRect(&r, FALSE);
}

// ---- picking ------------------------------------------------------------------------------------

void CNrvTSelRect::RefreshSelection(DRAW_PARA* dp, const RECT& before, int rebuildList, int pages)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    style->UpdateSelectionRect();
    if (m_pView) {
        m_pView->SetSizeBarValid(0);
        m_pView->RefreshObjectListBar(rebuildList);
        if (pages) m_pView->UpdatePropertyPages();
        m_pView->UpdatePropertyBar(-1);
    }
    CRect area(before);
    area.UnionRect(area, CRect(Extent()));
    InvalidateDesignRect(dp, area);
}

void CNrvTSelRect::SelectHitAlone(DRAW_PARA* dp, CNrvPrimitive* hit, const RECT& before, int right)
{
    CNrvStyle* style = GetActiveStyle();
    // The flags and m_listSelectOrder are cleared and filled together, so that the order list
    // describes just this selection.
    style->DeselectAll();
    style->m_listSelectOrder.RemoveAll();
    hit->SetSelected(1);
    style->m_listSelectOrder.AddTail(hit);
    m_ptStart = m_ptCurrent = dp->pt;
    m_nDragMode = DRAG_MOVE;
    // The press already starts a move. With this flag at 0, a release without movement leaves the
    // handle set as it is, so the click that selects does not also switch to rotation.
    m_bClickedOnSelection = 0;
    m_bRightDrag = right;
    RefreshSelection(dp, before, 1, !right);
}

// Decides what a press grabs, in fixed order: guide line, handle, the inside of the selection,
// then an object or empty space outside it. Most branches only record the drag mode and start
// point, and ButtonUp completes the action.
void CNrvTSelRect::ButtonDown(DRAW_PARA* dp, int right)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    const CTPoint P = dp->pt;
    // Shift extends a range with the left button only; a right press ignores it.
    const int shift = (dp->nFlags & MK_SHIFT) && !right;
    const int ctrl = (dp->nFlags & MK_CONTROL) ? 1 : 0;
    // Taken before any flag changes, as RefreshSelection needs the old area.
    const RECT before = Extent();
    m_bDrawn = 0;
    m_bRightDrag = 0;
    m_bClickedOnSelection = 0;

    if (style->IsGuideLineAt(dp, P.x, P.y)) {
        m_pGuideLine = style->HitGuideLine(dp, P.x, P.y);
        if (!m_pGuideLine) return;
        auto* guide = static_cast<CNrvPGuideLine*>(m_pGuideLine);
        // FinishGuideDrag compares with this position to see whether the line has moved, and
        // returns the original to it after a Ctrl-drag.
        m_nGuideX = guide->GetX();
        m_nGuideY = guide->GetY();
        m_nDragMode = DRAG_GUIDE;
        if (right) {
            if (m_pView) m_pView->ShowGuideLineMenu();
            // Clears the guide drag mode set above, so that no drag is left over once the menu has
            // been shown.
            Activate(dp);
        }
        return;
    }
    const RECT sel = SelectionRect();
    if (HasHandles(sel) && HitTestHandles(dp)) return;

    if (Inside(sel, P)) {
        // No object is picked here: a plain right press acts on the whole selection, while Ctrl
        // with the right button goes on to the toggle below.
        if (right && !ctrl) {
            m_ptStart = m_ptCurrent = P;
            m_nDragMode = DRAG_MOVE;
            m_bClickedOnSelection = 1;
            m_bRightDrag = 1;
            return;
        }
        // GetKeyState is negative while the key is down. Alt with a left press puts the rotation
        // centre at the pointer, with no drag to follow.
        if (!right && GetKeyState(VK_MENU) < 0 && m_nHandleSet == HANDLES_ROTATE) {
            DrawCentreMark(dp, style->m_ptRotateCentre);
            style->m_ptRotateCentre = CPoint(P.x, P.y);
            DrawCentreMark(dp, style->m_ptRotateCentre);
            m_nDragMode = DRAG_NONE;
            return;
        }
        CNrvPrimitive* hit = nullptr;
        style->PickObjectAtPoint(dp, &hit);
        if (ctrl) {
            if (!hit) return;
            const int select = hit->IsSelected() ? 0 : 1;
            hit->SetSelected(select);
            if (select) style->m_listSelectOrder.AddTail(hit);
            RefreshSelection(dp, before, 0, !right);
            return;
        }
        if (!hit) {
            // Empty space within the selection moves it as well. m_bClickedOnSelection stays 0, so
            // a plain click here does not switch the handles.
            m_ptStart = m_ptCurrent = P;
            m_nDragMode = DRAG_MOVE;
            return;
        }
        if (shift) {
            style->SelectRangeTo(hit);
            RefreshSelection(dp, before, 0, 1);
            return;
        }
        if (style->IsInsideSelectionRect(hit)) {
            m_ptStart = m_ptCurrent = P;
            m_nDragMode = DRAG_MOVE;
            // Lets ButtonUp switch between scaling and rotation handles if the pointer has not
            // moved by then.
            m_bClickedOnSelection = 1;
            return;
        }
        // Every right press inside the selection has returned above, so right is 0 here.
        SelectHitAlone(dp, hit, before, right);
        return;
    }

    CNrvPrimitive* hit = nullptr;
    style->PickObjectAtPoint(dp, &hit);
    if (!hit) {
        // Ctrl on empty space keeps the selection, so a missed Ctrl-click while collecting objects
        // costs nothing.
        if (ctrl) return;
        m_ptFrameFirst = m_ptFrameMoving = CPoint(P.x, P.y);
        m_nDragMode = DRAG_NONE;
        m_bFrameActive = 1;
        style->DeselectAll();
        style->m_listSelectOrder.RemoveAll();
        if (m_pView) m_pView->RefreshObjectListBar(0);
        InvalidateDesignRect(dp, before);
        // A centre inside the selection rectangle is covered by the repaint of the old extent; one
        // that was moved outside needs its own.
        if (!Inside(sel, CTPoint(style->m_ptRotateCentre.x, style->m_ptRotateCentre.y)))
            InvalidateCentreMark(dp, style->m_ptRotateCentre);
        // Must be empty while the frame is pulled, because ButtonUp finishes a frame only when the
        // release is outside this rectangle.
        style->m_rcSelect.SetRectEmpty();
        if (m_pView) {
            if (!right) m_pView->UpdatePropertyPages();
            m_pView->UpdatePropertyBar(-1);
        }
        return;
    }
    if (shift) {
        style->SelectRangeTo(hit);
        RefreshSelection(dp, before, 0, 1);
    } else if (ctrl) {
        hit->SetSelected(1);
        style->m_listSelectOrder.AddTail(hit);
        RefreshSelection(dp, before, 0, !right);
    } else {
        SelectHitAlone(dp, hit, before, right);
    }
}

void CNrvTSelRect::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 0); }
void CNrvTSelRect::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 1); }

void CNrvTSelRect::FinishFrame(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    EraseFeedbackIfDrawn(dp);
    m_bFrameActive = 0;
    // A click without a pulled frame ends here; the press has already cleared the selection.
    if (m_ptFrameFirst == m_ptFrameMoving || !style) return;
    m_rcFrame = CRect(m_ptFrameFirst, m_ptFrameMoving);
    // A frame may be pulled in any direction: from (300, 200) to (100, 50) it becomes left 100,
    // top 50, right 300, bottom 200.
    m_rcFrame.NormalizeRect();
    if (!m_rcFrame.IsRectEmpty()) {
        style->SelectInRect(m_rcFrame.left, m_rcFrame.top, m_rcFrame.right, m_rcFrame.bottom);
        // All four sides at zero mean that the frame caught nothing, so the property pages and
        // bars are left alone.
        if (!CRect(style->m_rcSelect).IsRectNull() && m_pView) {
            m_pView->SetSizeBarValid(0);
            m_pView->UpdatePropertyPages();
            m_pView->UpdatePropertyBar(-1);
            InvalidateDesignRect(dp, Extent());
        }
    }
    if (m_pView) m_pView->RefreshObjectListBar(0);
}

void CNrvTSelRect::FinishGuideDrag(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    auto* guide = static_cast<CNrvPGuideLine*>(m_pGuideLine);
    // HasObject comes before the line is used, so a pointer to an object no longer in the style is
    // not followed. A locked line, or one back at its start, skips the changes.
    if (style && guide && style->HasObject(guide) && !guide->IsLocked() &&
        (guide->GetX() != m_nGuideX || guide->GetY() != m_nGuideY)) {
        if (m_bDrawn) guide->DrawLine(dp);
        m_bDrawn = 0;
        POINT c;
        g_DesignToClient(*dp, POINT{dp->pt.x, dp->pt.y}, c);
        const bool inside = m_pView && m_pView->GetClientRect().PtInRect(c);
        if (inside && (dp->nFlags & MK_CONTROL)) {
            // Ctrl-drag leaves the line where it was and puts a copy where it was dropped.
            style->AddObject(new CNrvPGuideLine(style, guide->GetOrientation(), guide->GetX(), guide->GetY()));
            guide->SetPosition(m_nGuideX, m_nGuideY);
        } else if (!inside) {
            // Dropping the line outside the view deletes it, with or without Ctrl, since copying
            // needs a drop inside.
            style->DeleteObject(guide);
        }
        if (m_pView) m_pView->InvalidateAll();
    }
    if (style) style->DeselectGuideLines();
    // The line may just have been deleted, and Activate sets m_pGuideLine back to null.
    Activate(dp);
}

void CNrvTSelRect::ButtonUp(DRAW_PARA* dp, int right)
{
    WaitCursor wait;
    const CTPoint P = dp->pt;
    switch (m_nDragMode) {
    case DRAG_NONE:
        if (right && Inside(SelectionRect(), P)) {
            if (m_pView) m_pView->ShowSelectPopupMenu();
        } else if (m_bFrameActive && !Inside(SelectionRect(), P)) {
            // Reached with either button, because a frame can be started by a right press on empty
            // space too.
            FinishFrame(dp);
        }
        break;
    case DRAG_GUIDE:
        if (!right) FinishGuideDrag(dp);
        break;
    case DRAG_CENTRE:
        if (CNrvStyle* style = GetActiveStyle()) {
            EraseFeedbackIfDrawn(dp);
            const CPoint old = style->m_ptRotateCentre;
            // The centre moves by the length of the drag rather than jumping to the pointer: from
            // (100, 100) to (130, 90) shifts it by (30, -10). Both the old and the new place are
            // then repainted.
            style->m_ptRotateCentre.Offset(m_ptCurrent.x - m_ptStart.x, m_ptCurrent.y - m_ptStart.y);
            InvalidateCentreMark(dp, old);
            InvalidateCentreMark(dp, style->m_ptRotateCentre);
        }
        m_nDragMode = DRAG_NONE;
        break;
    case DRAG_SCALE:
    case DRAG_ROTATE:
    case DRAG_MOVE:
    case DRAG_SKEW:
        if (m_ptCurrent == m_ptStart) {
            // A click without movement.
            EraseFeedbackIfDrawn(dp);
            m_nDragMode = DRAG_NONE;
            m_bRightDrag = 0;
            if (right) {
                if (m_pView) m_pView->ShowSelectPopupMenu();
            } else {
                if (m_bClickedOnSelection) {
                    m_bClickedOnSelection = 0;
                    // A further click on a selected object alternates the two handle sets. The
                    // choice lasts until ResetState returns to scaling.
                    m_nHandleSet = m_nHandleSet == HANDLES_SCALE ? HANDLES_ROTATE : HANDLES_SCALE;
                }
                InvalidateDesignRect(dp, Extent());
                // The rotation centre can lie outside the extent, so its mark is repainted
                // separately.
                if (CNrvStyle* style = GetActiveStyle()) InvalidateCentreMark(dp, style->m_ptRotateCentre);
            }
            break;
        }
        FinishTransform(dp);
        break;
    default: break;
    }
}

void CNrvTSelRect::OnLButtonUp(DRAW_PARA* dp) { ButtonUp(dp, 0); }
void CNrvTSelRect::OnRButtonUp(DRAW_PARA* dp) { ButtonUp(dp, 1); }

void CNrvTSelRect::OnLButtonDblClk(DRAW_PARA* dp)
{
    if (!Inside(SelectionRect(), dp->pt)) return;
    if (CCommandRegistry* reg = g_FrameServices().GetCommands()) reg->TriggerCommand(32978);
}

// ---- keys -----------------------------------------------------------------------------------------

void CNrvTSelRect::OnKeyDown(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    switch (dp->nChar) {
    case VK_SHIFT:
    case VK_CONTROL: {
        // A reference lets one branch serve both keys.
        int& flag = dp->nChar == VK_SHIFT ? m_bShift : m_bCtrl;
        // Key repeat sends further key-downs while the key is held; they are ignored so the
        // feedback does not flicker.
        if (flag) break;
        const int drawn = m_bDrawn;
        // XOR feedback must be erased under the old modifier state and drawn again under the new
        // one, or the two images would not cancel.
        EraseFeedbackIfDrawn(dp);
        flag = 1;
        if (drawn) {
            DrawXor(dp, &CNrvTSelRect::DrawFeedback);
            m_bDrawn = 1;
        }
        break;
    }
    case VK_ESCAPE:
        EraseFeedbackIfDrawn(dp);
        // During a drag or a frame, Escape only abandons the gesture and the selection survives;
        // when idle it deselects everything.
        if (m_nDragMode == DRAG_NONE && !m_bFrameActive) style->DeselectAll();
        ResetState();
        style->UpdateSelectionRect();
        InvalidateDesignRect(dp, Extent());
        if (m_pView) m_pView->SelectIdleTool();
        break;
    case VK_SPACE:
        if (m_pView) m_pView->SelectReshapeTool();
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // The comparison is written so that a zero, negative or NaN scale is refused before the
        // division below.
        if (!style->HasEditableSelection() || !(dp->dScale > 0)) break;
        dp->bKeyTaken = 1;
        m_nDragMode = DRAG_NUDGE;
        EraseFeedbackIfDrawn(dp);
        // Each key-down, repeats included, adds one step, and the step shrinks as the scale grows:
        // a sensitivity of 2 at scale 50 adds 4 design units, at scale 200 it adds 1.
        m_nNudge += (int)g_FloatToInt(g_nCaptureSensitivity * 100.0 / dp->dScale);
        m_nNudgeKey = dp->nChar;
        DrawXor(dp, &CNrvTSelRect::DrawFeedback);
        m_bDrawn = 1;
        break;
    case VK_DELETE:
        if (style->HasEditableSelection()) {
            dp->bKeyTaken = 1;
            // Has to be read before the objects go, or the area they covered could not be
            // repainted.
            const RECT before = Extent();
            style->DeleteSelected();
            style->m_rcSelect.SetRectEmpty();
            InvalidateDesignRect(dp, before);
            if (m_pView) m_pView->UpdateDesignStatus();
        }
        break;
    default: break;
    }
}

void CNrvTSelRect::OnKeyUp(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    switch (dp->nChar) {
    case VK_SHIFT:
    case VK_CONTROL: {
        int& flag = dp->nChar == VK_SHIFT ? m_bShift : m_bCtrl;
        if (!flag) break;
        const int drawn = m_bDrawn;
        EraseFeedbackIfDrawn(dp);
        flag = 0;
        if (drawn) {
            DrawXor(dp, &CNrvTSelRect::DrawFeedback);
            m_bDrawn = 1;
        }
        break;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        // Only a nudge that key-downs started moves anything.
        if (!style->HasEditableSelection() || m_nDragMode != DRAG_NUDGE) break;
        EraseFeedbackIfDrawn(dp);
        const RECT before = Extent();
        InvalidateDesignRect(dp, before);
        // The objects move once, on release, however many key-downs built up the distance; until
        // then only the feedback has changed.
        style->MoveSelection(m_ptCurrent.x - m_ptStart.x, m_ptCurrent.y - m_ptStart.y);
        style->UpdateSelectionRect();
        if (m_pView) m_pView->UpdateDesignStatus();
        m_nDragMode = DRAG_NONE;
        InvalidateDesignRect(dp, Extent());
        // Resets m_nNudge with the rest of the state, so the next nudge starts from zero.
        Activate(dp);
        break;
    }
    default: break;
    }
}
