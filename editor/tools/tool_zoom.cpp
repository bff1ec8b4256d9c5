/*
 * Runs the box and pan gestures of the zoom mode. A press records the start, moves either redraw
 * an XOR box or scroll the view, and the release zooms or stops the pan. Both gestures end through
 * EndZoomMode, while a plain click in box mode leaves the mode on.
 */
#include "tools/tool_zoom.h"

#include <QScrollBar>

#include <algorithm>

#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

// Panning is measured in client coordinates, because the design point under the pointer shifts as
// the view scrolls.
CPoint ClientPoint(DRAW_PARA* dp)
{
    POINT p;
    g_DesignToClient(*dp, POINT{dp->pt.x, dp->pt.y}, p);
    return CPoint(p.x, p.y);
}

}  // namespace

void CNrvTZoom::Activate(DRAW_PARA*)
{
    m_bBoxing = 0;
    m_bPanning = 0;
}

void CNrvTZoom::EndZoomMode(DRAW_PARA* dp)
{
    if (!m_pView) return;
    m_pView->SetZoomToolActive(0);
    m_pView->SetCurrentAndPreviousToolId(dp->nPrevToolId);
}

void CNrvTZoom::Press(DRAW_PARA* dp)
{
    if (m_nMode == BOX) {
        if (m_bBoxing) return;
        m_bBoxing = 1;
        // Both corners start at the press point; Release takes a box that is still like this for a
        // click.
        m_rcBox[0] = m_rcBox[2] = dp->pt.x;
        m_rcBox[1] = m_rcBox[3] = dp->pt.y;
        return;
    }
    if (m_bPanning) return;
    m_ptPanLast = m_ptPanCur = ClientPoint(dp);
    m_bPanning = 1;
}

void CNrvTZoom::OnMouseMove(DRAW_PARA* dp)
{
    if (m_nMode == BOX) {
        if (!m_bBoxing) return;
        DrawBox(dp);
        m_rcBox[2] = dp->pt.x;
        m_rcBox[3] = dp->pt.y;
        DrawBox(dp);
        return;
    }
    if (!m_bPanning || !m_pView) return;
    m_ptPanCur = ClientPoint(dp);
    int sx = 0, sy = 0;
    // With the origin at 100 and the pointer going from 200 to 230, the bar is set to 200 + 100 -
    // 230 = 70, so the design moves 30 along with the pointer.
    m_pView->GetScrollOrigin(sx, sy);
    // The design follows the pointer.
    m_pView->horizontalScrollBar()->setValue(m_ptPanLast.x + sx - m_ptPanCur.x);
    m_pView->verticalScrollBar()->setValue(m_ptPanLast.y + sy - m_ptPanCur.y);
    m_pView->InvalidateAll();
    m_pView->UpdateWindow();
    m_ptPanLast = m_ptPanCur;
}

void CNrvTZoom::Release(DRAW_PARA* dp, int right)
{
    if (!m_pView) return;
    if (m_nMode != BOX) {
        m_bPanning = 0;
        EndZoomMode(dp);
        return;
    }
    // A release without a press of this tool has no box to finish.
    if (!m_bBoxing) return;
    if (m_rcBox[0] == m_rcBox[2] && m_rcBox[1] == m_rcBox[3]) {
        // A click zooms by one step and the zoom mode stays.
        m_bBoxing = 0;
        if (right) m_pView->OnZoomOut();
        else m_pView->OnZoomIn();
        return;
    }
    // Erases the box while its corners are unchanged.
    DrawBox(dp);
    m_bBoxing = 0;
    CRect box(m_rcBox[0], m_rcBox[1], m_rcBox[2], m_rcBox[3]);
    // A drag up or to the left leaves the corners swapped. A box without width or height zooms
    // nothing, yet still ends the mode.
    box.NormalizeRect();
    if (!box.IsRectEmpty()) m_pView->ZoomToRect(box.left, box.top, box.right, box.bottom);
    EndZoomMode(dp);
}

void CNrvTZoom::OnKeyDown(DRAW_PARA* dp)
{
    if (dp->nChar != 27 || m_nMode != BOX) return;
    if (m_bBoxing) DrawBox(dp);
    m_bBoxing = 0;
    EndZoomMode(dp);
}

int CNrvTZoom::DrawOverlay(DRAW_PARA* dp)
{
    if (m_bBoxing) DrawBox(dp);
    return 0;
}

void CNrvTZoom::DrawBox(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
    g_DrawSelectRect(dp, POINT{m_rcBox[0], m_rcBox[1]}, POINT{m_rcBox[2], m_rcBox[3]});
    dp->pDC->SetBkMode(oldBk);
}
