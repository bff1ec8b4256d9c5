/*
 * Gives the tools their shared behaviour: button points are snapped to the grid, moves carry the
 * cross, the pointer ring and the grid mark along, and segments are measured for the status bar.
 * The marks are painted by exclusive-or, so a second drawing at the same place erases them; the
 * stored cursor and snap points and the shown flags must therefore change together with the
 * drawing. Activate has to run before a tool tracks the pointer or snaps, since both switches
 * start at 0.
 */
#include "tools/nrvtool.h"

#include <cmath>

#include "afxkeystate.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"
#include "view/nrvembview.h"

CNrvTool::CNrvTool(CNrvEmbView* view) : m_pView(view) {}

CNrvTool::~CNrvTool() { ClearSplits(); }

RECT CNrvTool::GetSelectRect() { return RECT{0, 0, 0, 0}; }

void CNrvTool::Activate(DRAW_PARA* dp)
{
    // Marks still showing go now: nothing would erase them later.
    if (m_bMarksOnImage && dp) ToggleMarks(dp);
    m_bOverlayShown = 0;
    m_bTrack = 1;
    m_bSnapMarkShown = 0;
    m_bSnap = 1;
    g_FrameServices().SetStatusPrompt(L" ");
    m_nMode = 0;
}

void CNrvTool::Deactivate(DRAW_PARA*) {}
int CNrvTool::IsInputBusy() { return 0; }
void CNrvTool::GetCursorKind(DRAW_PARA*, int*) {}

void CNrvTool::SnapEvent(DRAW_PARA* dp)
{
    // The snapped position is written back into the event record, so a handler that calls this
    // first reads the snapped point from dp->pt.
    if (m_bSnap && m_pView) m_pView->SnapToGrid(&dp->pt);
}

void CNrvTool::OnLButtonDown(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTool::OnLButtonUp(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTool::OnLButtonDblClk(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTool::OnRButtonDown(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTool::OnSpare(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTool::OnRButtonUp(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTool::OnMButtonDown(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTool::OnKeyDown(DRAW_PARA*) {}
void CNrvTool::OnKeyUp(DRAW_PARA*) {}

void CNrvTool::OnMouseMove(DRAW_PARA* dp)
{
    if (m_bTrack) {
        // Erases at the old m_ptCursor, so it has to precede the assignment below.
        if (m_bMarksOnImage) ToggleMarks(dp);
        m_ptCursor = dp->pt;
        ToggleMarks(dp);
        m_bOverlayShown = 1;
    }
    if (!m_bSnap || !m_pView) return;
    CTPoint p = dp->pt;
    // A held Ctrl key makes the state negative; it suspends grid snapping for the move and takes
    // the mark away.
    if (GetKeyState(VK_CONTROL) < 0) {
        if (m_bSnapMarkShown) {
            m_pView->DrawSnapMark(dp, m_ptSnap);
            m_bSnapMarkShown = 0;
        }
        return;
    }
    if (m_pView->SnapToGridIfNear(&p)) {
        if (m_bSnapMarkShown) m_pView->DrawSnapMark(dp, m_ptSnap);
        m_ptSnap = p;
        m_pView->DrawSnapMark(dp, m_ptSnap);
        m_bSnapMarkShown = 1;
        m_pView->SnapToGrid(&dp->pt);
    } else if (m_bSnapMarkShown) {
        m_pView->DrawSnapMark(dp, m_ptSnap);
        m_bSnapMarkShown = 0;
    }
}

int CNrvTool::DrawOverlay(DRAW_PARA* dp)
{
    // The cross and the pointer ring are the view's to draw again (ToggleMarks); a tool's own
    // erase-and-redraw leaves them where they show.
    if (m_bSnapMarkShown && m_pView) return m_pView->DrawSnapMark(dp, m_ptSnap);
    return 0;
}

void CNrvTool::ToggleMarks(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    DrawCrossCursor(dp);
    DrawCustomCursor(dp);
    if (dp->bClientDC) m_bMarksOnImage = !m_bMarksOnImage;
}

void CNrvTool::HidePointerMarks(DRAW_PARA* dp)
{
    if (m_bMarksOnImage) ToggleMarks(dp);
    m_bOverlayShown = 0;
    if (m_bSnapMarkShown && m_pView) m_pView->DrawSnapMark(dp, m_ptSnap);
    m_bSnapMarkShown = 0;
}

void CNrvTool::ClearSplits()
{
    for (POSITION p = m_listSplits.GetHeadPosition(); p;) delete m_listSplits.GetNext(p);
    m_listSplits.RemoveAll();
}

CNrvStyle* CNrvTool::GetActiveStyle()
{
    if (CNrvStyle* style = g_FrameServices().GetActiveStyle()) return style;
    return m_pView ? m_pView->GetStyle() : nullptr;
}

void CNrvTool::InvalidateDesignRect(DRAW_PARA* dp, RECT rc)
{
    // Checked before the widening, which would turn an empty rectangle into a block 64 pixels
    // wide.
    if (!m_pView || rc.right <= rc.left || rc.bottom <= rc.top) return;
    RECT px;
    g_DesignToClientRect(*dp, rc, px);
    CRect r(px);
    r.InflateRect(32, 32);
    m_pView->InvalidateRect(&r, FALSE);
}

CString CNrvTool::FormatMeasure(CTPoint a, CTPoint b)
{
    const double width = g_CoordToLength(b.x - a.x);
    // Subtracted the other way round from the width: a segment from y = 300 to y = 100 has a
    // positive height.
    const double height = g_CoordToLength(a.y - b.y);
    const double length = g_CoordToLength(g_DistOfTwoPoint(a.x, a.y, b.x, b.y));
    // The direction is taken from b to a and then folded by half a turn: 30 becomes -150 and -150
    // becomes 30.
    double angle = g_CalcuAngle(b.x, b.y, a.x, a.y) * 180.0 / M_PI;
    // A horizontal line reads 0 whichever way it was drawn (180 folds to 0 here): kept so.
    if (angle > 0) angle -= 180.0;
    else if (angle < 0) angle += 180.0;
    CString s;
    const struct {
        int id;
        double v;
    } parts[] = {{50846, width}, {50847, height}, {50848, length}, {50849, angle}};
    for (const auto& part : parts) {
        CString v;
        v.Format(L"%0.2f", part.v);
        s += g_LoadResString(part.id) + v + L"  ";
    }
    return s;
}

void CNrvTool::ShowMeasure(CTPoint a, CTPoint b)
{
    g_FrameServices().SetStatusSize(FormatMeasure(a, b));
}

void CNrvTool::DrawCrossCursor(DRAW_PARA* dp)
{
    if (!g_bShowCrossCursor || !dp->pDC || !m_pView) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    sel.Pen(&g_penCrossCursor);
    // The lines reach past the window whatever the scroll: the design space or the screen.
    const QPoint tl = m_pView->viewport()->mapToGlobal(QPoint(0, 0));
    const CRect client = m_pView->GetClientRect();
    const double s = dp->dScale;
    // Pixels become design units by 100 / scale: 2000 pixels at a scale of 50 are 4000 units, and
    // the floor of 12000000 then sets the line's end.
    const int right = g_RoundHalfEven((client.right + tl.x()) / s * 100.0);
    const int bottom = g_RoundHalfEven((client.bottom + tl.y()) / s * 100.0);
    const int X = std::max(12000000, right + 5), Y = std::max(12000000, bottom + 5);
    const int x = m_ptCursor.x, y = m_ptCursor.y;
    g_DrawLine(dp, CTPoint(0, y), CTPoint(X, y));
    g_DrawLine(dp, CTPoint(x, 0), CTPoint(x, Y));
}

void CNrvTool::DrawCustomCursor(DRAW_PARA* dp)
{
    if (!g_bShowCustomCursor || !dp->pDC) return;
    // The radius setting is in hundredths of the length unit; the scale, a percentage, then turns
    // design units into pixels.
    const int r = g_RoundHalfEven(dp->dScale * g_LengthToCoord(g_nCustomCursorRadius / 100.0) / 100.0);
    const CPoint c = g_DesignToDrawPoint(dp, m_ptCursor.x, m_ptCursor.y);
    // Declared before the selection so that it is destroyed after it; a pen must not go while a
    // device context still uses it.
    CPen pen(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    sel.Pen(&pen);
    sel.Hollow();
    if (g_nCustomCursorType == 1)
        dp->pDC->Rectangle(c.x - r, c.y - r, c.x + r, c.y + r);
    else
        dp->pDC->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
}
