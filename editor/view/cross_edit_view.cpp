/*
 * Edits and paints a list of coloured cross cells. A click is converted to design units, looked up
 * with CellAt and handled by the current tool, which changes the list or the paint colour; changed
 * cells are invalidated for repainting. OnDraw paints cells and grid into the buffer set up by
 * PrepareDrawPara and copies it out at the end. The list holds pointers: SetCellList and
 * GetCellList pass on the same cells, and erasing deletes the cell itself.
 */
#include "view/cross_edit_view.h"

#include <QMetaObject>

#include <cmath>

#include "globals/settings.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"

namespace {

constexpr int kVirtualSize = 120000;
constexpr long long kOrigin = 6000000;

// The start of the grid interval [origin + k c, origin + (k + 1) c) that holds v.
long long CellStart(long long v, long long c)
{
    long long d = v - kOrigin;
    long long k = d / c;
    // Division truncates towards zero, so left of the origin the index needs one step down. With c
    // = 30 and v one below the origin, k goes from 0 to -1 and the cell starts at origin - 30.
    if (d % c != 0 && d < 0) --k;
    return kOrigin + k * c;
}

}  // namespace

CCrossEditView::CCrossEditView(QWidget* parent) : CSideScrollView(kVirtualSize, 0.05, 10.0, parent) {}

// Each edge is rounded on its own, so neighbouring cells keep a common edge. The result is built
// aside, which lets in and out be the same rectangle.
void CCrossEditView::ScaleDesignRect(double zoom, const RECT& in, RECT& out)
{
    const RECT r{g_RoundHalfEven(in.left / 100.0 * zoom), g_RoundHalfEven(in.top / 100.0 * zoom),
                 g_RoundHalfEven(in.right / 100.0 * zoom), g_RoundHalfEven(in.bottom / 100.0 * zoom)};
    out = r;
}

void CCrossEditView::SetCellList(CellList& cells)
{
    // UnionRect ignores an empty rectangle, so the point (0, 0) does not stretch the bounds. They
    // cover the cells of this call, though the cells are appended to those already held.
    CRect bound;
    bound.SetRectEmpty();
    for (POSITION p = cells.GetHeadPosition(); p;) {
        CCrossCellData* cell = cells.GetNext(p);
        m_CellList.AddTail(cell);
        if (cell) bound.UnionRect(&bound, &cell->m_rcCell);
    }
    m_rcBound = bound;
    // Painting starts with the first cell's colour, or black when there is none.
    m_clrPaint = !m_CellList.IsEmpty() && m_CellList.GetHead() ? (COLORREF)m_CellList.GetHead()->m_clrCell : 0;
    ZoomToRect(m_rcBound.left, m_rcBound.top, m_rcBound.right, m_rcBound.bottom);
}

void CCrossEditView::GetCellList(CellList& cells)
{
    cells.RemoveAll();
    for (POSITION p = m_CellList.GetHeadPosition(); p;) cells.AddTail(m_CellList.GetNext(p));
}

void CCrossEditView::SetToolMode(int mode)
{
    m_nPrevToolMode = m_nToolMode;
    m_nToolMode = mode;
    UpdateCursor();
}

// Right and bottom edges are excluded: between cells 0..30 and 30..60, x = 30 hits the second. If
// cells overlap, the earliest in the list wins.
POSITION CCrossEditView::CellAt(const CTPoint& pt) const
{
    for (POSITION p = m_CellList.GetHeadPosition(); p;) {
        const POSITION at = p;
        const CCrossCellData* cell = m_CellList.GetNext(p);
        if (!cell) continue;
        const CRect& r = cell->m_rcCell;
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom) return at;
    }
    return nullptr;
}

void CCrossEditView::InvalidateCell(const CRect& cell)
{
    RECT r;
    ScaleDesignRect(m_dZoom, cell, r);
    CRect c(r.left - m_nScrollX, r.top - m_nScrollY, r.right - m_nScrollX, r.bottom - m_nScrollY);
    // The margin takes in pen strokes that reach past the cell's edges.
    c.InflateRect(32, 32);
    InvalidateRect(&c, FALSE);
}

void CCrossEditView::OnLButtonDown(UINT, CPoint point)
{
    const CTPoint pt = ClientToUnits(point);
    const POSITION at = CellAt(pt);
    CCrossCellData* cell = at ? m_CellList.GetAt(at) : nullptr;
    switch (m_nToolMode) {
    case TOOL_PAINT: {
        if (!cell) {
            // A cell size of nothing has no grid to put a cell on.
            const long long c = (long long)g_nCrossSize * 10;
            if (c <= 0) return;
            // With c = 300, a click at x = 6000450 gives a cell from 6000300 to 6000600.
            const long long x0 = CellStart(pt.x, c), y0 = CellStart(pt.y, c);
            cell = new CCrossCellData;
            cell->m_rcCell = CRect((int)x0, (int)y0, (int)(x0 + c), (int)(y0 + c));
            const CRect& r = cell->m_rcCell;
            // Points 0 and 1 are the ends of one diagonal, 2 and 3 those of the other.
            cell->m_ptCross[0] = CTPoint(r.left, r.top);
            cell->m_ptCross[1] = CTPoint(r.right, r.bottom);
            cell->m_ptCross[2] = CTPoint(r.left, r.bottom);
            cell->m_ptCross[3] = CTPoint(r.right, r.top);
            m_CellList.AddTail(cell);
        }
        cell->m_clrCell = (int)m_clrPaint;
        InvalidateCell(cell->m_rcCell);
        break;
    }
    case TOOL_ERASE:
        if (!cell) return;
        {
            // Copied because the cell is gone by the time its area is invalidated.
            const CRect r = cell->m_rcCell;
            m_CellList.RemoveAt(at);
            delete cell;
            InvalidateCell(r);
        }
        break;
    case TOOL_PICK: {
        // A miss keeps the paint colour, but the previous tool still comes back.
        if (cell) m_clrPaint = (COLORREF)cell->m_clrCell;
        m_nToolMode = m_nPrevToolMode;
        UpdateCursor();
        // Copied for the queued call, as m_nToolMode may have changed by the time it runs.
        const int tool = m_nToolMode;
        // Posted: the host hears of it after this click is done.
        QMetaObject::invokeMethod(this, [this, tool] { emit toolChanged(tool); }, Qt::QueuedConnection);
        break;
    }
    default: break;
    }
}

void CCrossEditView::OnDraw(CDC* dc)
{
    if (!dc) return;
    DRAW_PARA dp;
    PrepareDrawPara(&dp, dc, 0, 1);
    dp.bShowGrid = 1;
    CDC* out = dp.pDC;
    if (!out) return;
    CRect client = GetClientRect();
    out->FillSolidRect(&client, (COLORREF)g_clrWorkViewBkColor & 0xFFFFFF);
    for (POSITION p = m_CellList.GetHeadPosition(); p;) {
        const CCrossCellData* cell = m_CellList.GetNext(p);
        if (!cell) continue;
        RECT r;
        if (dp.bNoScroll)
            g_DesignToDeviceRect(dp, cell->m_rcCell, r);
        else
            g_DesignToClientRect(dp, cell->m_rcCell, r);
        CPen pen(PS_SOLID, 2, (COLORREF)cell->m_clrCell & 0xFFFFFF);
        CPen* old = out->SelectObject(&pen);
        out->MoveTo(r.left, r.top);
        out->LineTo(r.right, r.bottom);
        out->MoveTo(r.left, r.bottom);
        out->LineTo(r.right, r.top);
        // The pen has to leave the context before it is destroyed at the end of this pass.
        out->SelectObject(old);
    }
    // Drawn after the cells, so the grid lies on top; below a zoom of 0.1 it is left out.
    if (m_dZoom >= 0.1) {
        m_grid.SetShowFlag(1);
        m_grid.SetSpacing(g_nCrossSize, g_nCrossSize);
        m_grid.Draw(&dp);
    }
    CopyBackBuffer(dc, dp);
}

int CCrossEditView::ToolCursorId() const
{
    switch (m_nToolMode) {
    case TOOL_PICK: return 1000;
    case TOOL_ERASE: return 1017;
    case TOOL_PAINT: return 1015;
    default: return 0;
    }
}
