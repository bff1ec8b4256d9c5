/*
 * Collects corners by left clicks and cuts the selected images by the rectangle that bounds them.
 * The points, m_ptLast and the started flag are shared by all the handlers. DrawOutline XORs the
 * whole outline, so each change of the points or the pointer needs one call before it to erase and
 * one after it to draw. Enter or Space runs the cut and returns to the previous tool.
 */
#include "tools/tool_cut_polygon.h"

#include <functional>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/arrows.h"
#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "view/nrvembview.h"

namespace {

// The dotted 4-pixel pen of the outline, in the colour that XOR turns into the frame colour.
void WithOutlinePen(DRAW_PARA* dp, const std::function<void()>& draw)
{
    // The pen is declared before the selection object and so is destroyed after it, which keeps it
    // alive while it may still be selected.
    const LOGBRUSH lb{BS_SOLID, (COLORREF)(g_clrSelectRect ^ g_clrWorkViewBkColor), 0};
    CPen pen(PS_GEOMETRIC | PS_DOT, 4, &lb);
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    sel.Pen(&pen);
    const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
    draw();
    dp->pDC->SetBkMode(oldBk);
}

}  // namespace

void CNrvTRCutImage::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_listPoints.RemoveAll();
    m_bStarted = 0;
}

void CNrvTRCutImage::Deactivate(DRAW_PARA* dp)
{
    // The outline is erased while its points are still in the list; an empty list would draw
    // nothing and leave the old outline on screen.
    if (!m_bStarted) return;
    DrawOutline(dp);
    m_listPoints.RemoveAll();
    m_bStarted = 0;
}

void CNrvTRCutImage::OnLButtonDown(DRAW_PARA* dp)
{
    // The outline is drawn again whole, so the last leg ends at the clicked point.
    if (m_bStarted) DrawOutline(dp);
    m_ptLast = CPoint(dp->pt.x, dp->pt.y);
    m_listPoints.AddTail(m_ptLast);
    m_bStarted = 1;
    DrawOutline(dp);
}

void CNrvTRCutImage::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (!m_bStarted) return;
    // Whole, so the dots of the rubber line keep their phase along the outline.
    DrawOutline(dp);
    m_ptLast = CPoint(dp->pt.x, dp->pt.y);
    DrawOutline(dp);
}

void CNrvTRCutImage::Cut(DRAW_PARA* dp)
{
    DrawOutline(dp);
    m_bStarted = 0;
    // The pointer's position counts as the last corner without a click. The bounds are taken
    // before Activate, which empties the list.
    m_listPoints.AddTail(m_ptLast);
    CRect r = g_GetListBoundRect(m_listPoints);
    r.NormalizeRect();
    Activate(dp);
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    CRect repaint = r;
    // One click without a move, or points all in one row or column, give an empty rectangle:
    // nothing is cut, but the tool still switches back.
    if (style && !r.IsRectEmpty()) {
        RECT extent{0, 0, 0, 0};
        // Read before the cut, so the repaint also covers the area the selection took up
        // beforehand.
        style->GetSelectionExtent(extent);
        repaint.UnionRect(r, CRect(extent));
        style->CutSelectedImages(dp, r);
    }
    InvalidateDesignRect(dp, repaint);
    if (m_pView) m_pView->SwapWithPreviousTool();
}

void CNrvTRCutImage::OnKeyDown(DRAW_PARA* dp)
{
    switch (dp->nChar) {
    case 13:
    case 32:
        if (m_bStarted) Cut(dp);
        break;
    // Escape drops the outline but does not switch tools.
    case 27: Deactivate(dp); break;
    default: break;
    }
}

int CNrvTRCutImage::DrawOverlay(DRAW_PARA* dp)
{
    if (m_bStarted) DrawOutline(dp);
    return 0;
}

void CNrvTRCutImage::DrawOutline(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || m_listPoints.IsEmpty()) return;
    {
        CDcSelection sel(dp->pDC);
        sel.Rop(R2_XORPEN);
        const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
        for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
            const CPoint& c = m_listPoints.GetNext(p);
            g_DrawInputPointSquare(dp, CTPoint(c.x, c.y));
        }
        dp->pDC->SetBkMode(oldBk);
    }
    WithOutlinePen(dp, [&] {
        POSITION p = m_listPoints.GetHeadPosition();
        const CPoint& first = m_listPoints.GetNext(p);
        dp->pDC->MoveTo(g_DesignToDrawPoint(dp, first.x, first.y));
        while (p) {
            const CPoint& c = m_listPoints.GetNext(p);
            dp->pDC->LineTo(g_DesignToDrawPoint(dp, c.x, c.y));
        }
        // The outline stays open: its last leg ends at the pointer and does not return to the
        // first point.
        dp->pDC->LineTo(g_DesignToDrawPoint(dp, m_ptLast.x, m_ptLast.y));
    });
}
