/*
 * Collects a figure click by click and turns it into a selection on Enter or Space. Both buttons
 * add points through one shared path, and the figure is kept on screen by XOR, so every change to
 * the points or the pointer is framed by two DrawFigure calls: one with the old state to erase and
 * one with the new. The base class handles input, undoing points and cancelling, while each
 * derived Finish adds the pointer as last point, asks the design to select, clears the list and
 * repaints. A successful selection sends the view a command.
 */
#include "tools/tool_select_figure.h"

#include <vector>

#include "afxvkeys.h"
#include "model/nrvstyle.h"
#include "quorith/arrows.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "view/nrvembview.h"

CNrvTSelFigure::CNrvTSelFigure(CNrvEmbView* view) : CNrvTool(view) {}

// The pointer is counted in because the rubber segment reaches to it. Without clicked points the
// result is an empty rectangle, wherever the pointer is.
RECT CNrvTSelFigure::Bounds()
{
    if (m_listPoints.IsEmpty()) return RECT{0, 0, 0, 0};
    CList<CTPoint, CTPoint> all(m_listPoints);
    all.AddTail(m_ptPointer);
    CRect rc = g_GetListBoundRect(all);
    // A figure along one axis still has an area to repaint.
    rc.InflateRect(1, 1);
    return rc;
}

// Serves as the reset as well: the key handler calls it when the last point is removed and on
// Escape. The extent is read before deselecting, since it describes the selection that is about to
// vanish from the screen.
void CNrvTSelFigure::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_listPoints.RemoveAll();
    m_bInput = 0;
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    RECT former;
    style->GetSelectionExtent(former);
    style->DeselectAll();
    InvalidateDesignRect(dp, former);
}

// The figure has to be drawn off before the list is cleared; afterwards DrawFigure would return
// without erasing.
void CNrvTSelFigure::Deactivate(DRAW_PARA* dp)
{
    if (!m_bInput) return;
    DrawFigure(dp);
    m_listPoints.RemoveAll();
    m_bInput = 0;
}

void CNrvTSelFigure::DrawFigure(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || m_listPoints.IsEmpty()) return;
    CDC* dc = dp->pDC;
    const int oldRop = dc->SetROP2(R2_XORPEN);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) g_DrawInputPointSquare(dp, m_listPoints.GetNext(p));
    CPen* oldPen = dc->SelectObject(&g_penSelectRect);
    POSITION p = m_listPoints.GetHeadPosition();
    dc->MoveTo(g_DesignToDrawPoint(dp, m_listPoints.GetAt(p).x, m_listPoints.GetAt(p).y));
    m_listPoints.GetNext(p);
    while (p) {
        const CTPoint& q = m_listPoints.GetNext(p);
        dc->LineTo(g_DesignToDrawPoint(dp, q.x, q.y));
    }
    dc->LineTo(g_DesignToDrawPoint(dp, m_ptPointer.x, m_ptPointer.y));
    dc->SelectObject(oldPen);
    dc->SetBkMode(oldBk);
    dc->SetROP2(oldRop);
}

// The old figure is erased before the list grows. The pointer is put on the new point, so the
// rubber segment starts with no length until the mouse moves.
void CNrvTSelFigure::AddPoint(DRAW_PARA* dp, int left)
{
    CNrvTool::OnLButtonDown(dp);
    if (m_bInput) DrawFigure(dp);
    m_ptPointer = dp->pt;
    m_listPoints.AddTail(dp->pt);
    const int first = !m_bInput;
    m_bInput = 1;
    DrawFigure(dp);
    if (first && left) OnFirstLeftPoint(dp);
}

void CNrvTSelFigure::OnLButtonDown(DRAW_PARA* dp) { AddPoint(dp, 1); }
void CNrvTSelFigure::OnRButtonDown(DRAW_PARA* dp) { AddPoint(dp, 0); }

void CNrvTSelFigure::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (!m_bInput) return;
    DrawFigure(dp);
    m_ptPointer = dp->pt;
    DrawFigure(dp);
}

int CNrvTSelFigure::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (m_bInput && !m_listPoints.IsEmpty()) DrawFigure(dp);
    return r;
}

void CNrvTSelFigure::OnKeyDown(DRAW_PARA* dp)
{
    switch (dp->nChar) {
    case VK_BACK:
    case VK_DELETE:
        if (!m_bInput) break;
        DrawFigure(dp);
        // The point goes between the erasing and the redrawing call. When it was the last one,
        // Activate starts the tool afresh and nothing is drawn again.
        if (!m_listPoints.IsEmpty()) m_listPoints.RemoveTail();
        if (m_listPoints.IsEmpty()) {
            m_bInput = 0;
            Activate(dp);
        } else {
            DrawFigure(dp);
        }
        break;
    case VK_RETURN:
    case VK_SPACE:
        if (m_bInput) Finish(dp);
        break;
    case VK_ESCAPE:
        if (m_bInput) {
            DrawFigure(dp);
            // The bounds must be taken now, because Activate clears the points they are made from.
            const RECT rc = Bounds();
            m_bInput = 0;
            InvalidateDesignRect(dp, rc);
            Activate(dp);
            // The pointer marks come back at once.
            m_bOverlayShown = 1;
            ToggleMarks(dp);
        } else if (CNrvStyle* style = GetActiveStyle()) {
            style->DeselectAll();
            style->UpdateSelectionRect();
            if (m_pView) m_pView->SelectIdleTool();
        }
        break;
    default: break;
    }
}

void CNrvTSelLine::OnFirstLeftPoint(DRAW_PARA* dp) { InvalidateDesignRect(dp, Bounds()); }

// The figure is erased before the pointer's point is added, as one more point would add a square
// that was never drawn. The touch test uses the clicked points; selecting uses the list with the
// pointer added.
void CNrvTSelLine::Finish(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    DrawFigure(dp);
    m_bInput = 0;
    // A single click is no line: it crosses nothing.
    const bool crossed = style && m_listPoints.GetCount() >= 2 && style->PolylineTouchesObject(m_listPoints);
    m_listPoints.AddTail(m_ptPointer);
    const RECT rc = Bounds();
    if (crossed) {
        style->DeselectAll();
        style->SelectByPolygon(m_listPoints);
    }
    m_listPoints.RemoveAll();
    InvalidateDesignRect(dp, rc);
    if (crossed && m_pView) m_pView->OnToolCommand(32850);
}

void CNrvTSelRgn::Finish(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    DrawFigure(dp);
    m_listPoints.AddTail(m_ptPointer);
    m_bInput = 0;
    const int n = (int)m_listPoints.GetCount();
    // The arrays have one element more than the count passed on; it stays 0.
    std::vector<float> xs((size_t)n + 1), ys((size_t)n + 1);
    int i = 0;
    for (POSITION p = m_listPoints.GetHeadPosition(); p; ++i) {
        const CTPoint& q = m_listPoints.GetNext(p);
        xs[(size_t)i] = (float)q.x;
        ys[(size_t)i] = (float)q.y;
    }
    // The design is given the exact bounds of the polygon, while the repaint uses the slightly
    // larger ones from Bounds. Both are needed before the list is cleared.
    const RECT rc = g_GetListBoundRect(m_listPoints);
    const RECT repaint = Bounds();
    const int selected = style ? style->SelectObjectsInRegion(n, xs.data(), ys.data(), rc) : 0;
    m_listPoints.RemoveAll();
    InvalidateDesignRect(dp, repaint);
    if (selected && m_pView) m_pView->OnToolCommand(32850);
}
