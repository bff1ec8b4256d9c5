// The selection tool's drags: following the pointer with an XOR preview and its read-outs, and
// handing the finished move, scale, rotate, skew or copy to the design as one undo step.
#include <cmath>

#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/guide_line.h"
#include "quorith/angles.h"
#include "quorith/arrows.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/path_geometry.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "tools/tool_select.h"
#include "view/nrvembview.h"

namespace {

// Handles are numbered clockwise from 1 at left-top to 8 at left, so the middle handles 2 and 6
// leave the width alone, as 4 and 8 leave the height. A number outside 1 to 8 answers true in both
// tests.
bool ChangesWidth(int handle) { return handle != 2 && handle != 6; }
bool ChangesHeight(int handle) { return handle != 4 && handle != 8; }

// Fills the list clockwise from left-top. It is emptied first, so a list that already holds
// corners can be passed again.
void Corners(const RECT& rc, CList<CTPoint, CTPoint>& out)
{
    out.RemoveAll();
    out.AddTail(CTPoint(rc.left, rc.top));
    out.AddTail(CTPoint(rc.right, rc.top));
    out.AddTail(CTPoint(rc.right, rc.bottom));
    out.AddTail(CTPoint(rc.left, rc.bottom));
}

// A factor of 1.5 reads " 150.00%"; the leading space parts it from the length it is appended to.
// A mirrored side has a negative factor and shows a minus sign.
CString Percent(double factor)
{
    CString s;
    s.Format(L"%s%.2f", L" ", factor * 100.0);
    return s + L"%";
}

}  // namespace

// The converted length is in millimetres, hence the division by 25.4 when inches are shown.
CString CNrvTSelRect::Length(int size) const
{
    double v = g_CoordToLength(size);
    if (g_bUseInchSize) v /= 25.4;
    CString s;
    s.Format(L"%.2f", v);
    return s + (g_bUseInchSize ? L"inch" : L"mm");
}

// Scales about the side or corner opposite the handle. With x from 0 to 100, handle 4 and dx 20,
// the new width is 120, sx is 1.2 and the right side lands on 120. Centred, the width grows twice
// as much: 140 and sx 1.4 put the sides at 0 and 140, and the shift by dx then gives -20 and 120,
// still about 50.
void CNrvTSelRect::ScaleCorners(const RECT& rc, int handle, int dx, int dy, int centred,
                                CList<CTPoint, CTPoint>& corners, double& sx, double& sy)
{
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const int k = centred ? 2 : 1;
    int nw = w, nh = h, fx = rc.left, fy = rc.top;
    switch (handle) {
    // Left and top handles subtract the drag, because pulling them outwards gives a negative
    // delta. Dragging past the fixed side makes the new size and the factor negative, which
    // mirrors the corners.
    case 1: nw = w - k * dx, nh = h - k * dy, fx = rc.right, fy = rc.bottom; break;
    case 2: nh = h - k * dy, fy = rc.bottom; break;
    case 3: nw = w + k * dx, nh = h - k * dy, fx = rc.left, fy = rc.bottom; break;
    case 4: nw = w + k * dx, fx = rc.left; break;
    case 5: nw = w + k * dx, nh = h + k * dy, fx = rc.left, fy = rc.top; break;
    case 6: nh = h + k * dy, fy = rc.top; break;
    case 7: nw = w - k * dx, nh = h + k * dy, fx = rc.right, fy = rc.top; break;
    case 8: nw = w - k * dx, fx = rc.right; break;
    default: break;
    }
    // A side without extent cannot be scaled: its factor stays 1.
    sx = w != 0 ? (double)nw / w : 1.0;
    sy = h != 0 ? (double)nh / h : 1.0;
    Corners(rc, corners);
    for (POSITION p = corners.GetHeadPosition(); p;) {
        CTPoint& c = corners.GetNext(p);
        c.x = (int)g_FloatToInt(fx + (c.x - fx) * sx);
        c.y = (int)g_FloatToInt(fy + (c.y - fy) * sy);
        // The growth has so far fallen wholly on the dragged side; moving the corners back by the
        // drag spreads it over both. An axis the handle does not change must not be shifted.
        if (centred) {
            if (ChangesWidth(handle)) c.x -= dx;
            if (ChangesHeight(handle)) c.y -= dy;
        }
    }
}

// Slides the chosen edge along itself with the pointer while the opposite edge stays. With a
// height of 50 and edge 1 dragged 10 to the right, k is -0.2: the top corners move by 10, and the
// bottom corners, at distance 0 from the fixed edge, do not move.
void CNrvTSelRect::SkewCorners(const RECT& rc, int edge, CTPoint from, CTPoint to, CList<CTPoint, CTPoint>& corners)
{
    const int h = rc.bottom - rc.top, w = rc.right - rc.left;
    double k = 0;
    switch (edge) {
    case 1: k = h ? (double)(from.x - to.x) / h : 0.0; break;
    case 2: k = w ? (double)(to.y - from.y) / w : 0.0; break;
    case 3: k = h ? (double)(to.x - from.x) / h : 0.0; break;
    case 4: k = w ? (double)(from.y - to.y) / w : 0.0; break;
    default: break;
    }
    Corners(rc, corners);
    for (POSITION p = corners.GetHeadPosition(); p;) {
        CTPoint& c = corners.GetNext(p);
        switch (edge) {
        case 1: c.x = (int)g_FloatToInt(c.x - (rc.bottom - c.y) * k); break;
        case 2: c.y = (int)g_FloatToInt(c.y - (rc.left - c.x) * k); break;
        case 3: c.x = (int)g_FloatToInt(c.x - (rc.top - c.y) * k); break;
        case 4: c.y = (int)g_FloatToInt(c.y - (rc.right - c.x) * k); break;
        default: break;
        }
    }
}

// Takes the preview off by drawing it again, so it has to run before the mode, the points, the
// handle or the modifier flags change; otherwise the second drawing would differ from the first
// and leave traces. A guide line draws itself and does not go through DrawXor.
void CNrvTSelRect::EraseFeedbackIfDrawn(DRAW_PARA* dp)
{
    if (!m_bDrawn) return;
    if (m_nDragMode == DRAG_GUIDE) {
        if (m_pGuideLine) static_cast<CNrvPGuideLine*>(m_pGuideLine)->DrawLine(dp);
    } else {
        DrawXor(dp, &CNrvTSelRect::DrawFeedback);
    }
    m_bDrawn = 0;
}

void CNrvTSelRect::DrawFrame(DRAW_PARA* dp)
{
    if (m_bFrameActive && m_ptFrameFirst != m_ptFrameMoving) g_DrawSelectRect(dp, m_ptFrameFirst, m_ptFrameMoving);
}

// Works purely from the tool's fields and the design's selection, so two calls with the same state
// draw the same thing. The read-outs are rewritten on the erasing call too; the drawing call that
// follows leaves the current values in them.
void CNrvTSelRect::DrawFeedback(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style || !dp) return;
    if (m_nDragMode == DRAG_NONE) DrawFrame(dp);
    dp->strReadout1.Empty();
    dp->strReadout2.Empty();
    // A drag that has not left its start shows nothing. The erasing call stops here as well, so
    // the pair still matches.
    if (m_nDragMode >= DRAG_SCALE && m_nDragMode <= DRAG_CENTRE && m_ptCurrent == m_ptStart) return;

    const CRect rc(style->m_rcSelect);
    const CTPoint centre(style->m_ptRotateCentre.x, style->m_ptRotateCentre.y);
    CList<CTPoint, CTPoint> corners;
    const int mode = m_nDragMode;
    // A nudge is turned into a move from the rotation centre by the summed step, so that it can
    // share the move case below. Codes 37 to 40 are the left, up, right and down arrows; a step of
    // 30 with key 38 gives an offset of (0, -30).
    if (mode == DRAG_NUDGE) {
        m_ptStart = centre;
        m_ptCurrent = m_ptStart;
        switch (m_nNudgeKey) {
        case 37: m_ptCurrent.x -= m_nNudge; break;
        case 38: m_ptCurrent.y -= m_nNudge; break;
        case 39: m_ptCurrent.x += m_nNudge; break;
        case 40: m_ptCurrent.y += m_nNudge; break;
        default: break;
        }
    }
    switch (mode) {
    case DRAG_SCALE: {
        int dx = m_ptCurrent.x - m_ptStart.x, dy = m_ptCurrent.y - m_ptStart.y;
        // Unless Ctrl is held the deltas are constrained first, so the corners, lengths and
        // percentages below all come from the same pair.
        if (!m_bCtrl) g_ConstrainHandleDelta(m_nHandle, rc, m_ptStart, m_ptCurrent, dx, dy);
        double sx = 1, sy = 1;
        ScaleCorners(rc, m_nHandle, dx, dy, m_bShift, corners, sx, sy);
        const int k = m_bShift ? 2 : 1;
        // ScaleCorners returns just the factors, so the new sizes are worked out again with the
        // same signs. A width of 100 with handle 4, dx 20 and Shift gives 140, next to 140.00%.
        int nw = rc.Width(), nh = rc.Height();
        if (ChangesWidth(m_nHandle)) nw = m_nHandle == 1 || m_nHandle == 7 || m_nHandle == 8 ? nw - k * dx : nw + k * dx;
        if (ChangesHeight(m_nHandle)) nh = m_nHandle == 1 || m_nHandle == 2 || m_nHandle == 3 ? nh - k * dy : nh + k * dy;
        dp->strReadout1 = g_LoadResString(50920) + Length(nw);
        dp->strReadout2 = g_LoadResString(50921) + Length(nh);
        if (ChangesWidth(m_nHandle)) dp->strReadout1 += Percent(sx);
        if (ChangesHeight(m_nHandle)) dp->strReadout2 += Percent(sy);
        // The design gets the unadjusted points and both flags, the same arguments FinishTransform
        // passes on release.
        style->ScaleSelectionByHandle(dp, m_nHandle, m_ptStart, m_ptCurrent, m_bShift, m_bCtrl);
        g_DrawTransformFrame(dp, &corners);
        break;
    }
    case DRAG_ROTATE: {
        const double angle = g_Get3PointAngle(centre, m_ptStart, m_ptCurrent);
        Corners(rc, corners);
        // GetNext yields a reference, so the corners are turned inside the list that is drawn
        // next.
        for (POSITION p = corners.GetHeadPosition(); p;) g_RotationPoint(centre, corners.GetNext(p), angle);
        g_DrawTransformFrame(dp, &corners);
        style->RotateSelectionAboutCentre(dp, DRAG_ROTATE, 0, m_ptStart, m_ptCurrent);
        CString a;
        // 2 * asin(1) is pi: the angle is in radians and is shown in degrees.
        a.Format(L"%.2f", angle * 180.0 / (2 * std::asin(1.0)));
        dp->strReadout1 = g_LoadResString(50922) + a + L" °";
        break;
    }
    case DRAG_MOVE:
    case DRAG_NUDGE: {
        Corners(rc, corners);
        for (POSITION p = corners.GetHeadPosition(); p;) {
            CTPoint& c = corners.GetNext(p);
            c.x += m_ptCurrent.x - m_ptStart.x;
            c.y += m_ptCurrent.y - m_ptStart.y;
        }
        g_DrawTransformFrame(dp, &corners);
        // A nudge is passed on as DRAG_MOVE too, so the design sees one kind of shift for both.
        style->RotateSelectionAboutCentre(dp, DRAG_MOVE, 0, m_ptStart, m_ptCurrent);
        break;
    }
    case DRAG_SKEW:
        SkewCorners(rc, m_nSkewEdge, m_ptStart, m_ptCurrent, corners);
        style->RotateSelectionAboutCentre(dp, DRAG_SKEW, m_nSkewEdge, m_ptStart, m_ptCurrent);
        g_DrawTransformFrame(dp, &corners);
        break;
    // Only the rotation centre moves here. The corner list stays empty, which also keeps the size
    // bar below from being changed.
    case DRAG_CENTRE: {
        const CPoint c = g_DesignToDrawPoint(dp, centre.x + m_ptCurrent.x - m_ptStart.x,
                                             centre.y + m_ptCurrent.y - m_ptStart.y);
        g_DrawHotPoint(dp, c.x, c.y);
        break;
    }
    default: break;
    }
    // The size bar gets the upright bounds of the transformed corners, so a square of 100 turned
    // by 45 degrees shows about 141 on each side.
    if (m_nDragMode != DRAG_NONE && m_ptCurrent != m_ptStart && !corners.IsEmpty() && m_pView)
        m_pView->ShowRectInSizeBar(g_GetListBoundRect(corners));
}

// Each drag follows the same order: erase with the old points, store the new ones, draw, and set
// m_bDrawn so that the next event knows there is something to erase.
void CNrvTSelRect::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    const CTPoint P = dp->pt;
    switch (m_nDragMode) {
    case DRAG_NONE:
        if (!m_bFrameActive) return;
        EraseFeedbackIfDrawn(dp);
        m_ptFrameMoving = CPoint(P.x, P.y);
        DrawXor(dp, &CNrvTSelRect::DrawFeedback);
        m_bDrawn = 1;
        break;
    case DRAG_SCALE:
    case DRAG_ROTATE:
    case DRAG_SKEW:
    case DRAG_CENTRE:
    case DRAG_MOVE:
        EraseFeedbackIfDrawn(dp);
        m_ptCurrent = P;
        // m_ptCurrent has just been set to the raw pointer, so the constraint does not build up
        // over moves, and pressing or releasing Ctrl takes effect at the next one.
        if (m_nDragMode == DRAG_MOVE && (dp->nFlags & MK_CONTROL)) g_ResetCurPointTo90(m_ptStart, m_ptCurrent);
        DrawXor(dp, &CNrvTSelRect::DrawFeedback);
        m_bDrawn = 1;
        break;
    case DRAG_GUIDE: {
        auto* guide = static_cast<CNrvPGuideLine*>(m_pGuideLine);
        // A locked guide keeps its position and nothing is redrawn.
        if (!guide || guide->IsLocked()) break;
        EraseFeedbackIfDrawn(dp);
        guide->SetPosition(P.x, P.y);
        guide->DrawLine(dp);
        m_bDrawn = 1;
        break;
    }
    default: break;
    }
    // With this setting a right drag copies on release without showing the menu, so the cursor
    // changes as soon as the pointer has left the start.
    if (m_bRightDrag && m_ptCurrent != m_ptStart && g_bSelRuttonType && m_pView) m_pView->SetToolCursor(1001);
}

// Common end of a committed drag. The caller has checked the style and read the extent before the
// edit; joined with the extent after it, both the old and the new place are repainted.
void CNrvTSelRect::AfterTransform(DRAW_PARA* dp, const RECT& before)
{
    CNrvStyle* style = GetActiveStyle();
    // A centre mark outside the selection rectangle may lie beyond the area repainted below, so it
    // is invalidated on its own.
    if (!CRect(style->m_rcSelect).PtInRect(style->m_ptRotateCentre)) InvalidateCentreMark(dp, style->m_ptRotateCentre);
    style->UpdateSelectionRect();
    m_nDragMode = DRAG_NONE;
    m_bRightDrag = 0;
    if (m_pView) {
        m_pView->UpdateDesignStatus();
        m_pView->SetSizeBarValid(0);
        m_pView->RefreshObjectListBar(0);
    }
    CRect area(before);
    area.UnionRect(area, CRect(Extent()));
    InvalidateDesignRect(dp, area);
}

// Commits the drag in a fixed order: the preview is erased while its points still hold, the old
// extent is read, the design changes, and AfterTransform clears the drag and repaints.
void CNrvTSelRect::FinishTransform(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    if (m_nDragMode == DRAG_MOVE) m_nHandleSet = HANDLES_SCALE;
    EraseFeedbackIfDrawn(dp);
    const RECT before = Extent();
    InvalidateDesignRect(dp, before);
    const int dx = m_ptCurrent.x - m_ptStart.x, dy = m_ptCurrent.y - m_ptStart.y;
    switch (m_nDragMode) {
    case DRAG_SCALE: style->ScaleSelectionWithUndo(m_nHandle, m_ptStart, m_ptCurrent, m_bShift, m_bCtrl); break;
    case DRAG_ROTATE: style->RotateSelectionByPoints(m_ptStart, m_ptCurrent); break;
    case DRAG_MOVE:
        if (m_bRightDrag) {
            if (g_bSelRuttonType) {
                style->DuplicateSelection(dx, dy);
                break;
            }
            // The menu's command decides; a menu closed without one cancels the drag.
            if (m_pView) m_pView->ShowDragPopupMenu();
            // Copy and move end in AfterTransform, which clears both fields. If both are still
            // set, no command took the drag. The early return avoids running AfterTransform a
            // second time.
            if (m_nDragMode == DRAG_MOVE && m_bRightDrag) CancelDragMenu(dp);
            return;
        }
        style->MoveSelection(dx, dy);
        break;
    case DRAG_SKEW: style->SlantSelectionByHandle(m_nSkewEdge, m_ptStart, m_ptCurrent); break;
    default: return;
    }
    AfterTransform(dp, before);
}

// Runs while FinishTransform waits for the menu. A refused call, such as one for a drag without
// distance, leaves the mode set, and FinishTransform then cancels.
void CNrvTSelRect::CopyDraggedSelection(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style || m_nDragMode != DRAG_MOVE || m_ptCurrent == m_ptStart) return;
    const RECT before = Extent();
    style->DuplicateSelection(m_ptCurrent.x - m_ptStart.x, m_ptCurrent.y - m_ptStart.y);
    AfterTransform(dp, before);
}

void CNrvTSelRect::MoveDraggedSelection(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style || m_nDragMode != DRAG_MOVE || m_ptCurrent == m_ptStart) return;
    // Has to be read before the move, or the old place would not be repainted.
    const RECT before = Extent();
    style->MoveSelection(m_ptCurrent.x - m_ptStart.x, m_ptCurrent.y - m_ptStart.y);
    AfterTransform(dp, before);
}

// Clearing the state is enough: the preview was erased before the menu opened and the design has
// not been changed.
void CNrvTSelRect::CancelDragMenu(DRAW_PARA*)
{
    m_nDragMode = DRAG_NONE;
    m_bRightDrag = 0;
}
