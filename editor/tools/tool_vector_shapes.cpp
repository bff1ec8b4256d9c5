/*
 * Turns clicks into vector curves in two ways. The node tools collect clicked points, track the
 * pointer with a rubber line, and on Enter or Space convert the nodes to control points for a new
 * open or closed curve. The two-corner tools supply just the outline between m_pt1 and m_pt2 and
 * leave the clicking to their base class. The node preview is drawn in XOR, so nodes and m_ptLast
 * may change only after a draw has erased the old picture.
 */
#include "tools/tool_vector_shapes.h"

#include <algorithm>

#include "afxvkeys.h"
#include "model/nrvstyle.h"
#include "primitives/close_curve.h"
#include "primitives/open_curve.h"
#include "quorith/bezier.h"
#include "quorith/flatten.h"
#include "quorith/lines.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"

// ---- point lists --------------------------------------------------------------------------------

CNrvTPointList::CNrvTPointList(CNrvEmbView* view, int shapeCode, int closed)
    : CNrvTPointInput(view), m_nShapeCode(shapeCode), m_bClosed(closed)
{
}

// The nodes are stored by value, so the argument makes no difference here. m_ptLast may stay
// stale, since it is used only while m_bStarted is set.
void CNrvTPointList::ResetInput(int)
{
    m_bStarted = 0;
    m_listNodes.RemoveAll();
}

void CNrvTPointList::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
}

void CNrvTPointList::Deactivate(DRAW_PARA* dp)
{
    // Erasing has to come before the reset: once m_bStarted is 0, DrawOverlay skips the nodes.
    if (m_bStarted) DrawOverlay(dp);
    ResetInput(1);
}

int CNrvTPointList::IsInputBusy() { return m_bStarted != 0; }

void CNrvTPointList::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 0); }
void CNrvTPointList::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 1); }

void CNrvTPointList::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    if (m_bStarted && !m_listNodes.IsEmpty()) SnapAbout15(m_listNodes.GetTail(), pt);
    DrawOverlay(dp);
    m_bStarted = 1;
    m_listNodes.AddTail(ClickedNode(pt, right));
    // The rubber line restarts with zero length at the new node.
    m_ptLast = pt;
    DrawOverlay(dp);
}

void CNrvTPointList::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (!m_bStarted || m_listNodes.IsEmpty()) return;
    const CTPoint last = m_listNodes.GetTail();
    // Repeats the line with its old end to remove it, so m_ptLast may change only after this call.
    DrawRubberLine(dp, last, m_ptLast);
    m_ptLast = dp->pt;
    SnapAbout15(last, m_ptLast);
    ShowMeasure(last, m_ptLast);
    DrawRubberLine(dp, last, m_ptLast);
}

void CNrvTPointList::Finish(DRAW_PARA* dp)
{
    DrawOverlay(dp);
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    style->DeselectAll();
    CList<CTPoint, CTPoint> control;
    g_GetTBCtrlPointList(m_listNodes, control, m_bClosed);
    CNrvPrimitive* obj = nullptr;
    if (m_bClosed) obj = new CNrvPCloseCurve(style, control, m_nShapeCode);
    else obj = new CNrvPOpenCurve(style, control, m_nShapeCode);
    CommitShape(dp, obj);
    ShowCursorOverlay(dp);
}

void CNrvTPointList::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (c == VK_BACK || c == VK_DELETE) {
        if (!m_bStarted) return;
        // Erases with the full list. After the removal the rubber line runs from the previous node
        // to the unmoved m_ptLast; taking away the only node restarts the tool.
        DrawOverlay(dp);
        if (!m_listNodes.IsEmpty()) m_listNodes.RemoveTail();
        DrawOverlay(dp);
        if (m_listNodes.IsEmpty()) Activate(dp);
    } else if (c == VK_RETURN || c == VK_SPACE) {
        // A polygon needs three nodes to enclose anything, a polyline two.
        if (!m_bStarted || m_listNodes.GetCount() < (m_bClosed ? 3 : 2)) return;
        Finish(dp);
    } else if (c == VK_ESCAPE) {
        if (!m_bStarted) return IdleEscape(dp);
        DrawOverlay(dp);
        Activate(dp);
        ShowCursorOverlay(dp);
    }
}

int CNrvTPointList::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || !m_bStarted || m_listNodes.IsEmpty()) return r;
    CXorDrawing xor_(dp);
    // The polygon too shows without its closing edge while it is drawn.
    DrawNodeCurve(dp, m_listNodes, 0);
    // OnMouseMove erases this line, so both must run from the tail to the same m_ptLast.
    g_DrawInputLine(dp, m_listNodes.GetTail(), m_ptLast);
    return r;
}

CNrvTPolyline::CNrvTPolyline(CNrvEmbView* view) : CNrvTPointList(view, SHAPE_POLYLINE, 0) {}

CNrvTPolygon::CNrvTPolygon(CNrvEmbView* view) : CNrvTPointList(view, SHAPE_POLYGON, 1) {}

// ---- two corners --------------------------------------------------------------------------------

namespace {

struct Box {
    int l, t, r, b;
};

// Accepts any two opposite corners: (30, 10) and (10, 40) give l 10, t 10, r 30, b 40.
Box Normalised(CTPoint p1, CTPoint p2)
{
    return Box{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
}

}  // namespace

void CNrvTCornerShape::SnapClick(CTPoint& pt) const
{
    if (g_IsCtrlHeld()) g_ResetCurPointTo15(m_pt1, pt);
}

CNrvTRectangle::CNrvTRectangle(CNrvEmbView* view) : CNrvTCornerShape(view, SHAPE_RECTANGLE) {}

void CNrvTRectangle::SnapCorner(CTPoint& pt) const { SnapClick(pt); }

void CNrvTRectangle::OnLButtonDown(DRAW_PARA* dp)
{
    // Set before ButtonDown, since BuildOutline reads it.
    m_bReverse = 0;
    ButtonDown(dp);
}

void CNrvTRectangle::OnRButtonDown(DRAW_PARA* dp)
{
    m_bReverse = 1;
    ButtonDown(dp);
}

void CNrvTRectangle::OnKeyDown(DRAW_PARA* dp)
{
    // Any key sets this, even one that finishes nothing; the next click sets it afresh.
    m_bReverse = 1;
    CNrvTCornerShape::OnKeyDown(dp);
}

void CNrvTRectangle::BuildOutline(CList<CTPoint, CTPoint>& out)
{
    const Box b = Normalised(m_pt1, m_pt2);
    out.AddTail(CTPoint(b.l, b.t));
    // Four corners without a repeated start. For (0, 0) and (10, 20) the reverse order is (0, 0),
    // (0, 20), (10, 20), (10, 0).
    if (m_bReverse) {
        out.AddTail(CTPoint(b.l, b.b));
        out.AddTail(CTPoint(b.r, b.b));
        out.AddTail(CTPoint(b.r, b.t));
    } else {
        out.AddTail(CTPoint(b.r, b.t));
        out.AddTail(CTPoint(b.r, b.b));
        out.AddTail(CTPoint(b.l, b.b));
    }
}

CNrvTRTriangle::CNrvTRTriangle(CNrvEmbView* view) : CNrvTCornerShape(view, SHAPE_RIGHT_TRIANGLE) {}

void CNrvTRTriangle::BuildOutline(CList<CTPoint, CTPoint>& out)
{
    const Box b = Normalised(m_pt1, m_pt2);
    // The right angle lies at (l, b) whichever corners were clicked.
    out.AddTail(CTPoint(b.l, b.t));
    out.AddTail(CTPoint(b.l, b.b));
    out.AddTail(CTPoint(b.r, b.b));
}

CNrvTRePolygon::CNrvTRePolygon(CNrvEmbView* view) : CNrvTCornerShape(view, SHAPE_REGULAR_POLYGON) {}

void CNrvTRePolygon::BuildOutline(CList<CTPoint, CTPoint>& out)
{
    CNrvStyle* style = GetActiveStyle();
    // The points go in as clicked, not normalised, and without an active style the side count is
    // 0.
    BuildRegularPolygon(m_pt1, m_pt2, out, style ? style->m_nPolygonSides : 0);
}

CNrvTSpiral::CNrvTSpiral(CNrvEmbView* view) : CNrvTCornerShape(view, SHAPE_SPIRAL) {}

void CNrvTSpiral::BuildOutline(CList<CTPoint, CTPoint>& out)
{
    CNrvStyle* style = GetActiveStyle();
    g_SpiralToTBezier(m_pt1, m_pt2, style ? style->m_nSpiralTurns : 0, out);
}
