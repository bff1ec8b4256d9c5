/*
 * Turns clicks, pointer moves and keys into column objects built from two sides. One tool fills
 * both sides alternately, a rung at a time; the other takes a whole side, then the other side,
 * then optional direction lines. In both, a click and a move run the point through the same
 * Prepare, so the preview shows where a click would land. Previews are drawn in XOR: the same
 * drawing call shows and erases, so the state it reads may change only between an erasing call and
 * the next drawing call. Enter or Space checks that there are enough nodes and hands over to
 * CreateObject, for which BuildObject turns the nodes into control lists.
 */
#include "tools/tool_columns.h"

#include "afxvkeys.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/oppoiste.h"
#include "primitives/twain.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/polylines.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

bool IsStepBack(UINT c) { return c == VK_BACK || c == VK_DELETE; }
bool IsFinish(UINT c) { return c == VK_RETURN || c == VK_SPACE; }

// With the width limit on, pt stays within the limit of the anchor, on the line towards it. A
// limit of 0 would pull every point onto its anchor: only a positive limit applies.
void LimitWidth(CTPoint anchor, CTPoint& pt)
{
    // The setting counts hundredths of a length unit: 700 means 7.00 before it is converted to
    // design coordinates.
    if (!g_bLimitInputABC) return;
    const double limit = g_LengthToCoord(g_nLimitInputABC / 100.0);
    if (!(limit > 0) || g_DistOfTwoPoint(anchor, pt) <= limit) return;
    CTPoint far = pt, inner;
    g_GetLineInnerPoint(anchor, far, inner, limit);
    // Only the coordinates are taken over, so pt keeps its node type.
    pt.x = inner.x;
    pt.y = inner.y;
}

// The first node of a side is a corner whichever button placed it.
CTPoint SideNode(CTPoint pt, int right, const CList<CTPoint, CTPoint>& side)
{
    // Looks at the side before the new node is in it, so it has to be evaluated ahead of the
    // AddTail that stores its result.
    return side.IsEmpty() ? pt : CNrvTPointInput::ClickedNode(pt, right);
}

// A side as the object takes it: its cubic control list, ending on a corner.
void SideControls(CList<CTPoint, CTPoint>& nodes, CList<CTPoint, CTPoint>& control)
{
    g_GetTBCtrlPointList(nodes, control, 0);
    // A side may end on a node placed with the right button; its last control point is made a
    // corner all the same. An empty list has no tail to change.
    if (!control.IsEmpty()) control.GetTail().nType = TPOINT_CORNER;
}

// Idle Enter goes on with manual stitches, idle Space with a run; either comes back here.
void LeaveIdle(CNrvEmbView* view, UINT c, int selfId)
{
    if (!view) return;
    if (c == VK_RETURN) view->SelectManualRunTool();
    else view->SelectRunTool();
    view->SetDefaultToolId(selfId);
}

// Sets no drawing mode itself: the callers hold a CXorDrawing around it, so that a second call
// erases the line and its end marks.
void DrawMarkedLine(DRAW_PARA* dp, CTPoint a, CTPoint b)
{
    g_DrawInputLine(dp, a, b);
    g_DrawInputPointSquare(dp, a);
    g_DrawInputPointSquare(dp, b);
}

}  // namespace

// ---- opposite sides -----------------------------------------------------------------------------

CNrvTOpposite::CNrvTOpposite(CNrvEmbView* view) : CNrvTPointInput(view) {}

// The argument makes no difference here, as the lists hold points by value and there is nothing
// else to free.
void CNrvTOpposite::ResetInput(int)
{
    m_nCount = 0;
    m_listRail1.RemoveAll();
    m_listRail2.RemoveAll();
}

// Also serves as the reset after Escape or after the last node is taken back. It erases no
// preview, so callers do that first, while the nodes are still there.
void CNrvTOpposite::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
}

void CNrvTOpposite::Deactivate(DRAW_PARA* dp)
{
    // Erases the preview while the count and the sides still describe it; after ResetInput it
    // could no longer be redrawn.
    if (m_nCount) DrawOverlay(dp);
    m_bOverlayShown = 0;
    ResetInput(1);
}

int CNrvTOpposite::IsInputBusy() { return m_nCount > 0; }

void CNrvTOpposite::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 0); }
void CNrvTOpposite::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 1); }

// Parity gives the side: points 1, 3, 5 go to the first and 2, 4, 6 to the second. Point 2 has no
// predecessor on its own side, so it snaps about the first side's node; from point 4 on, the
// second side's last node is the anchor.
void CNrvTOpposite::Prepare(CTPoint& pt) const
{
    if (m_nCount == 0) return;
    // The next point goes to the second side when the count is odd.
    const bool toSecond = m_nCount % 2 == 1;
    const CTPoint anchor = toSecond && m_nCount >= 3 ? m_listRail2.GetTail() : m_listRail1.GetTail();
    SnapAbout15(anchor, pt);
    // Runs after the snapping and measures across the rung, so where the two disagree the width
    // limit wins over the 15 degree angle.
    if (toSecond) LimitWidth(m_listRail1.GetTail(), pt);
}

void CNrvTOpposite::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    Prepare(pt);
    DrawOverlay(dp);
    // The side is picked before the count goes up, because the increment flips the parity.
    CList<CTPoint, CTPoint>& side = m_nCount % 2 == 0 ? m_listRail1 : m_listRail2;
    ++m_nCount;
    side.AddTail(SideNode(pt, right, side));
    // DrawRubber reads this point, so it has to match the new node before the overlay is drawn
    // again.
    m_ptLast = pt;
    DrawOverlay(dp);
}

CNrvPrimitive* CNrvTOpposite::BuildObject(CNrvStyle* style)
{
    CList<CTPoint, CTPoint> c1, c2;
    SideControls(m_listRail1, c1);
    SideControls(m_listRail2, c2);
    return new CNrvPOppoiste(style, c1, c2, 1);
}

void CNrvTOpposite::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsStepBack(c)) {
        if (m_nCount < 1) return;
        DrawOverlay(dp);
        // The parity test is the reverse of the one in ButtonDown, since the count already
        // includes the node to remove: at 3 the last node is on the first side.
        CList<CTPoint, CTPoint>& side = m_nCount % 2 == 1 ? m_listRail1 : m_listRail2;
        if (!side.IsEmpty()) side.RemoveTail();
        --m_nCount;
        DrawOverlay(dp);
        if (m_nCount == 0) {
            // At a count of 0 the DrawOverlay call above drew only the base class part. This call
            // pairs with it before the tool starts over.
            CNrvTool::DrawOverlay(dp);
            Activate(dp);
        }
    } else if (IsFinish(c)) {
        if (m_nCount == 0) return LeaveIdle(m_pView, c, 4);
        // Only whole rungs make a column, and at least two of them: 4 points will do, while 2, 3
        // or 5 leave the input waiting.
        if (m_nCount % 2 != 0 || m_listRail2.GetCount() < 2) return;
        DrawOverlay(dp);
        CreateObject(dp, 1);
    } else if (c == VK_ESCAPE) {
        if (m_nCount == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        Activate(dp);
        ShowCursorOverlay(dp);
    }
}

void CNrvTOpposite::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nCount <= 0) return;
    // The placed nodes do not change on a move, so only the rubber lines are replaced. They must
    // be erased before m_ptLast changes.
    DrawRubber(dp);
    m_ptLast = dp->pt;
    Prepare(m_ptLast);
    const bool toSecond = m_nCount % 2 == 1;
    if (toSecond) {
        // The rung's width beside the pointer.
        double width = g_CoordToLength(g_DistOfTwoPoint(m_listRail1.GetTail(), m_ptLast));
        // The length is in millimetres here: 50.8 reads as 2.00 when inches are in use.
        if (g_bUseInchSize) width /= 25.4;
        dp->strReadout1.Format(L"%.2f", width);
        dp->strReadout2.Empty();
    }
    // The same choice of anchor as in Prepare, so the measure refers to the node the snapping
    // turned about.
    const CTPoint anchor = toSecond && m_nCount >= 3 ? m_listRail2.GetTail() : m_listRail1.GetTail();
    ShowMeasure(anchor, m_ptLast);
    DrawRubber(dp);
}

void CNrvTOpposite::DrawRubber(DRAW_PARA* dp)
{
    if (!dp->pDC || m_nCount <= 0 || m_listRail1.IsEmpty()) return;
    CXorDrawing xor_(dp);
    g_DrawInputLine(dp, m_listRail1.GetTail(), m_ptLast);
    // With an odd count of 3 or more the pointer is tied to both sides: across the open rung and
    // along the second side. The count also guarantees that the second side has a tail.
    if (m_nCount % 2 == 1 && m_nCount >= 3) g_DrawInputLine(dp, m_listRail2.GetTail(), m_ptLast);
}

int CNrvTOpposite::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || m_nCount <= 0) return r;
    {
        CXorDrawing xor_(dp);
        DrawNodeCurve(dp, m_listRail1, 0);
        DrawNodeCurve(dp, m_listRail2, 0);
        // Both sides are walked in step and the walk stops at the shorter one, so with 3 points
        // only the first rung is drawn and the open one is left to DrawRubber.
        POSITION p1 = m_listRail1.GetHeadPosition(), p2 = m_listRail2.GetHeadPosition();
        while (p1 && p2) g_DrawInputLine(dp, m_listRail1.GetNext(p1), m_listRail2.GetNext(p2));
    }
    DrawRubber(dp);
    return r;
}

// ---- two sides ----------------------------------------------------------------------------------

CNrvTTwain::CNrvTTwain(CNrvEmbView* view) : CNrvTPointInput(view) {}

void CNrvTTwain::ResetInput(int)
{
    m_nStep = 0;
    m_nDirEnd = 0;
    m_listRail1.RemoveAll();
    m_listRail2.RemoveAll();
    m_listDirLines.RemoveAll();
}

void CNrvTTwain::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
}

void CNrvTTwain::Deactivate(DRAW_PARA* dp)
{
    if (m_nStep) DrawOverlay(dp);
    ResetInput(1);
}

int CNrvTTwain::IsInputBusy() { return m_nStep > 0; }

void CNrvTTwain::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 0); }
void CNrvTTwain::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 1); }

void CNrvTTwain::Prepare(CTPoint& pt) const
{
    switch (m_nStep) {
    case 1:
        SnapAbout15(m_listRail1.GetTail(), pt);
        break;
    case 2:
        // Until it has a node of its own, the second side hangs on the head of the first, not on
        // its tail: the two sides are matched from their starts.
        if (m_listRail2.IsEmpty()) {
            SnapAbout15(m_listRail1.GetHead(), pt);
            // The second side starts within the width limit of the first side's start.
            LimitWidth(m_listRail1.GetHead(), pt);
        } else {
            SnapAbout15(m_listRail2.GetTail(), pt);
        }
        break;
    case 3:
        // A direction line turns about its own first end.
        if (m_nDirEnd == 1) SnapAbout15(m_ptDirStart, pt);
        break;
    default:
        break;
    }
}

void CNrvTTwain::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    Prepare(pt);
    switch (m_nStep) {
    // The first click runs the same code as later ones. In step 0 the erasing call has no side to
    // draw, and the step becomes 1 before the drawing call.
    case 0:
    case 1:
        DrawOverlay(dp);
        m_listRail1.AddTail(SideNode(pt, right, m_listRail1));
        m_ptLast = pt;
        m_nStep = 1;
        DrawOverlay(dp);
        break;
    case 2:
        DrawOverlay(dp);
        m_listRail2.AddTail(SideNode(pt, right, m_listRail2));
        m_ptLast = pt;
        DrawOverlay(dp);
        break;
    default:
        // Left before anything is drawn, so the erasing and drawing calls stay paired.
        if (right) return;
        DrawOverlay(dp);
        if (m_nDirEnd == 0) {
            // Both ends start at the click, so DrawRubber has a defined line before the pointer
            // moves.
            m_ptDirStart = m_ptDirEnd = pt;
            m_nDirEnd = 1;
        } else {
            m_ptDirEnd = pt;
            CList<CTPoint, CTPoint> line;
            line.AddTail(m_ptDirStart);
            line.AddTail(m_ptDirEnd);
            // A line that misses a side cannot direct the stitches: it is dropped.
            if (g_IsTwoPolylineOfInt(line, m_listRail1) && g_IsTwoPolylineOfInt(line, m_listRail2)) {
                // Lines are kept as a flat list of start and end in turn. Both points are added or
                // neither, and DrawOverlay reads them back in pairs.
                m_listDirLines.AddTail(m_ptDirStart);
                m_listDirLines.AddTail(m_ptDirEnd);
            }
            // Whether the line was kept or dropped, the next click starts a new one.
            m_nDirEnd = 0;
        }
        m_ptLast = pt;
        DrawOverlay(dp);
        break;
    }
}

CNrvPrimitive* CNrvTTwain::BuildObject(CNrvStyle* style)
{
    CList<CTPoint, CTPoint> c1, c2;
    SideControls(m_listRail1, c1);
    SideControls(m_listRail2, c2);
    auto* twain = new CNrvPTwain(style, c1, c2);
    // In the direction-line step the list is handed over even if no line was placed; a column
    // finished straight from step 2 gets no call.
    if (m_bWithDirLines) twain->SetDirectionLines(m_listDirLines);
    return twain;
}

// Callers erase the overlay first. The flag tells BuildObject, which receives only the style,
// whether the direction step was reached, and it is cleared so that it does not carry over to the
// next column.
void CNrvTTwain::Finish(DRAW_PARA* dp)
{
    m_bWithDirLines = m_nStep == 3;
    CreateObject(dp, 1);
    m_bWithDirLines = 0;
}

void CNrvTTwain::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsStepBack(c)) {
        switch (m_nStep) {
        case 1:
            DrawOverlay(dp);
            if (!m_listRail1.IsEmpty()) m_listRail1.RemoveTail();
            // With the last node gone the tool is idle again, so it returns without the second
            // drawing call.
            if (m_listRail1.IsEmpty()) {
                Activate(dp);
                return;
            }
            DrawOverlay(dp);
            break;
        case 2:
            DrawOverlay(dp);
            if (!m_listRail2.IsEmpty()) {
                m_listRail2.RemoveTail();
            } else {
                m_nStep = 1;
                // Stepping back out of an empty second side also takes the first side's last node:
                // 3 nodes become 2. Step 2 needs at least two nodes to begin, so one always
                // remains as the anchor.
                if (m_listRail1.GetCount() > 1) m_listRail1.RemoveTail();
            }
            DrawOverlay(dp);
            break;
        case 3:
            if (!g_bInputBOfDirection) return;
            DrawOverlay(dp);
            m_nStep = 2;
            m_nDirEnd = 0;
            // All the direction lines go at once, a half-placed one included, while the nodes of
            // the second side stay.
            m_listDirLines.RemoveAll();
            DrawOverlay(dp);
            break;
        default:
            break;
        }
    } else if (IsFinish(c)) {
        switch (m_nStep) {
        case 0:
            LeaveIdle(m_pView, c, 5);
            break;
        case 1:
            if (m_listRail1.GetCount() < 2) return;
            // The second side is still empty, so the step changes only the rubber line: it moves
            // from the first side's tail to its head.
            DrawRubber(dp);
            m_nStep = 2;
            DrawRubber(dp);
            break;
        case 2:
            if (m_listRail2.GetCount() < 2) return;
            DrawOverlay(dp);
            if (g_bInputBOfDirection) {
                m_nStep = 3;
                m_nDirEnd = 0;
                DrawOverlay(dp);
            } else {
                Finish(dp);
            }
            break;
        default:
            // In the direction-line step a line with only its first end placed is not in the list
            // yet, so it does not reach the object.
            DrawOverlay(dp);
            Finish(dp);
            break;
        }
    } else if (c == VK_ESCAPE) {
        if (m_nStep == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        Activate(dp);
        ShowCursorOverlay(dp);
    }
}

void CNrvTTwain::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nStep < 1) return;
    DrawRubber(dp);
    m_ptLast = dp->pt;
    Prepare(m_ptLast);
    // Placed between the two DrawRubber calls, because the marked line is drawn from m_ptDirStart
    // to m_ptDirEnd and not to m_ptLast.
    if (m_nStep == 3 && m_nDirEnd == 1) m_ptDirEnd = m_ptLast;
    // With no first end placed in the direction step, the anchor stays the pointer itself and the
    // measured distance is zero.
    CTPoint anchor = m_ptLast;
    if (m_nStep == 1) anchor = m_listRail1.GetTail();
    else if (m_nStep == 2) anchor = m_listRail2.IsEmpty() ? m_listRail1.GetHead() : m_listRail2.GetTail();
    else if (m_nDirEnd == 1) anchor = m_ptDirStart;
    ShowMeasure(anchor, m_ptLast);
    DrawRubber(dp);
}

void CNrvTTwain::DrawRubber(DRAW_PARA* dp)
{
    if (!dp->pDC || m_nStep < 1 || m_listRail1.IsEmpty()) return;
    CXorDrawing xor_(dp);
    if (m_nStep == 1) {
        g_DrawInputLine(dp, m_listRail1.GetTail(), m_ptLast);
    } else if (m_nStep == 2) {
        if (m_listRail2.IsEmpty()) {
            g_DrawInputLine(dp, m_listRail1.GetHead(), m_ptLast);
        } else {
            // Once the second side has a node, the pointer is tied to the ends of both sides,
            // previewing the closing edge as well as the next stretch.
            g_DrawInputLine(dp, m_listRail1.GetTail(), m_ptLast);
            g_DrawInputLine(dp, m_listRail2.GetTail(), m_ptLast);
        }
    } else if (m_nDirEnd == 1) {
        DrawMarkedLine(dp, m_ptDirStart, m_ptDirEnd);
    }
}

int CNrvTTwain::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || m_nStep < 1) return r;
    {
        CXorDrawing xor_(dp);
        DrawNodeCurve(dp, m_listRail1, 0);
        if (m_nStep >= 2) {
            DrawNodeCurve(dp, m_listRail2, 0);
            if (!m_listRail2.IsEmpty()) g_DrawInputLine(dp, m_listRail1.GetHead(), m_listRail2.GetHead());
        }
        if (m_nStep == 3) {
            // The closing edge is fixed from here on and belongs to the overlay; in step 2
            // DrawRubber drew it to the pointer.
            if (!m_listRail2.IsEmpty()) g_DrawInputLine(dp, m_listRail1.GetTail(), m_listRail2.GetTail());
            for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
                const CTPoint a = m_listDirLines.GetNext(p);
                // A start without an end would leave p null, and GetNext must not be called on
                // that.
                if (!p) break;
                DrawMarkedLine(dp, a, m_listDirLines.GetNext(p));
            }
        }
    }
    DrawRubber(dp);
    return r;
}
