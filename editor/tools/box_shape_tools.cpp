/*
 * Runs the two-corner input shared by the box shapes and builds their outlines. The first press
 * sets m_pt1 and m_nState, mouse moves update m_pt2, and a second press or Enter ends the input in
 * Commit. Each shape supplies BuildOutline, which serves both the preview and the finished curve;
 * only the line's preview is drawn directly. Previews are XOR drawings, so DrawShape must run
 * again with unchanged corners to erase one before m_pt2 or m_nState changes.
 */
#include "tools/box_shape_tools.h"

#include <algorithm>

#include "afxvkeys.h"
#include "model/nrvstyle.h"
#include "primitives/close_curve.h"
#include "primitives/open_curve.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"

constexpr int SHAPE_LINE = 56;

CNrvTBoxShape::CNrvTBoxShape(CNrvEmbView* view, int shapeCode) : CNrvTPointInput(view), m_nShapeCode(shapeCode) {}

// Also serves as the reset after a cancelled or empty input. It erases nothing itself, so callers
// take the preview away first.
void CNrvTBoxShape::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_nState = 0;
}

void CNrvTBoxShape::Deactivate(DRAW_PARA* dp) { DrawOverlay(dp); }

int CNrvTBoxShape::IsInputBusy() { return m_nState == 1; }

void CNrvTBoxShape::SnapCorner(CTPoint& pt) const
{
    if (!g_IsCtrlHeld()) return;
    if (IsLine()) g_ResetCurPointTo15(m_pt1, pt);
    else g_ResetCurPointTo45(m_pt1, pt);
}

void CNrvTBoxShape::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp); }
void CNrvTBoxShape::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp); }

void CNrvTBoxShape::ButtonDown(DRAW_PARA* dp)
{
    SnapEvent(dp);
    if (m_nState == 0) {
        DrawOverlay(dp);
        m_nState = 1;
        // Both corners start equal, so BuildOutline is run on a box of zero size as soon as the
        // first corner is down.
        m_pt2 = dp->pt;
        m_pt1 = dp->pt;
        DrawOverlay(dp);
        return;
    }
    // The corner snaps as the preview did, so the shape made is the one shown.
    CTPoint pt = dp->pt;
    SnapClick(pt);
    // Erase while m_pt2 still holds the previewed corner and m_nState is 1; at state 0 DrawOverlay
    // would leave the shape out and the old preview would stay.
    DrawOverlay(dp);
    m_nState = 0;
    m_pt2 = pt;
    Commit(dp);
}

void CNrvTBoxShape::DrawShape(DRAW_PARA* dp)
{
    if (!dp->pDC) return;
    CXorDrawing xor_(dp);
    if (IsLine()) {
        g_DrawInputLine(dp, m_pt1, m_pt2);
        return;
    }
    CList<CTPoint, CTPoint> outline;
    BuildOutline(outline);
    g_DrawInputCurve(dp, &outline, IsOpenShape() ? 0 : 1);
}

void CNrvTBoxShape::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nState != 1) return;
    // The first call erases the shape at the old m_pt2, the one at the end draws it at the new
    // corner.
    DrawShape(dp);
    CTPoint pt = dp->pt;
    SnapCorner(pt);
    ShowMeasure(m_pt1, pt);
    m_pt2 = pt;
    DrawShape(dp);
}

void CNrvTBoxShape::Commit(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    CList<CTPoint, CTPoint> outline;
    // The outline is built before DeselectAll, so an input that makes nothing leaves the selection
    // as it was.
    BuildOutline(outline);
    // A shape with no points (too few sides or turns) makes nothing; the input still ends.
    if (outline.IsEmpty()) {
        Activate(dp);
        return;
    }
    style->DeselectAll();
    CNrvPrimitive* obj = nullptr;
    if (IsOpenShape()) obj = new CNrvPOpenCurve(style, outline, m_nShapeCode);
    else obj = new CNrvPCloseCurve(style, outline, m_nShapeCode);
    CommitShape(dp, obj);
}

void CNrvTBoxShape::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    const bool back = c == VK_BACK || c == VK_DELETE;
    if (c == VK_ESCAPE && m_nState == 0) return IdleEscape(dp);
    if (back || c == VK_ESCAPE) {
        // An idle Escape has already returned above, so this stops only Backspace and Delete for a
        // line not yet started.
        if (IsLine() && m_nState != 1) return;
        DrawOverlay(dp);
        Activate(dp);
        ShowCursorOverlay(dp);
    } else if ((c == VK_RETURN || c == VK_SPACE) && m_nState == 1) {
        DrawOverlay(dp);
        // The state ends here and not in Commit, which returns early without a style. m_pt2 is
        // still the last previewed corner, so Enter makes the shape shown.
        m_nState = 0;
        Commit(dp);
        ShowCursorOverlay(dp);
    }
}

int CNrvTBoxShape::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (m_nState != 1 || !dp->pDC) return r;
    DrawShape(dp);
    if (IsLine()) {
        CXorDrawing xor_(dp);
        g_DrawInputPointSquare(dp, m_pt1);
    }
    return r;
}

// ---- the shapes ---------------------------------------------------------------------------------

namespace {

struct Box {
    int l, t, r, b;
};

// Sorts the corners so a shape comes out the same whichever way it was dragged: (30,5) and (10,25)
// give l 10, t 5, r 30, b 25.
Box Normalised(CTPoint p1, CTPoint p2)
{
    return Box{std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y)};
}

}  // namespace

CNrvTLine::CNrvTLine(CNrvEmbView* view) : CNrvTBoxShape(view, SHAPE_LINE) {}

void CNrvTLine::BuildOutline(CList<CTPoint, CTPoint>& out)
{
    out.AddTail(m_pt1);
    out.AddTail(m_pt2);
}

CNrvTArcRect::CNrvTArcRect(CNrvEmbView* view) : CNrvTBoxShape(view, SHAPE_ROUND_RECT) {}

// The corners are passed on in the order they were clicked, not sorted, so the helper sees the
// direction of the drag.
void CNrvTArcRect::BuildOutline(CList<CTPoint, CTPoint>& out) { BuildRoundRect(m_pt1, m_pt2, out); }

CNrvTETriangle::CNrvTETriangle(CNrvEmbView* view) : CNrvTBoxShape(view, SHAPE_ISOSCELES_TRIANGLE) {}

void CNrvTETriangle::BuildOutline(CList<CTPoint, CTPoint>& out)
{
    const Box b = Normalised(m_pt1, m_pt2);
    // The apex is on the side with the smaller y for every drag direction; corners (30,5) and
    // (10,25) put it at (20,5) above a base from (10,25) to (30,25).
    out.AddTail(CTPoint((b.l + b.r) / 2, b.t));
    out.AddTail(CTPoint(b.l, b.b));
    out.AddTail(CTPoint(b.r, b.b));
}

CNrvTDiamond::CNrvTDiamond(CNrvEmbView* view) : CNrvTBoxShape(view, SHAPE_RHOMBUS) {}

void CNrvTDiamond::BuildOutline(CList<CTPoint, CTPoint>& out)
{
    const Box b = Normalised(m_pt1, m_pt2);
    // Integer halves: a box from (0,0) to (5,8) gives mx 2 and my 4. The first point is not
    // repeated at the end of the outline.
    const int mx = (b.l + b.r) / 2, my = (b.t + b.b) / 2;
    out.AddTail(CTPoint(mx, b.t));
    out.AddTail(CTPoint(b.l, my));
    out.AddTail(CTPoint(mx, b.b));
    out.AddTail(CTPoint(b.r, my));
}

CNrvTFourStar::CNrvTFourStar(CNrvEmbView* view) : CNrvTBoxShape(view, SHAPE_STAR4) {}

void CNrvTFourStar::BuildOutline(CList<CTPoint, CTPoint>& out) { BuildFourStar(m_pt1, m_pt2, out); }

CNrvTFiveStar::CNrvTFiveStar(CNrvEmbView* view) : CNrvTBoxShape(view, SHAPE_STAR5) {}

void CNrvTFiveStar::BuildOutline(CList<CTPoint, CTPoint>& out) { BuildFiveStar(m_pt1, m_pt2, out); }

CNrvTArrows::CNrvTArrows(CNrvEmbView* view) : CNrvTBoxShape(view, SHAPE_ARROW) {}

void CNrvTArrows::BuildOutline(CList<CTPoint, CTPoint>& out) { BuildArrow(m_pt1, m_pt2, out); }

CNrvTHeart::CNrvTHeart(CNrvEmbView* view) : CNrvTBoxShape(view, SHAPE_HEART)
{
    // The template is built once and only read afterwards; BuildOutline scales copies of its
    // points.
    BuildHeartTemplate(m_listTemplate, m_rcTemplate);
}

void CNrvTHeart::BuildOutline(CList<CTPoint, CTPoint>& out)
{
    const double w = m_rcTemplate.right - m_rcTemplate.left, h = m_rcTemplate.bottom - m_rcTemplate.top;
    // An empty template would divide by zero below. Returning with no points makes Commit drop the
    // input.
    if (!(w > 0) || !(h > 0)) return;
    const double dx = m_pt2.x - (double)m_pt1.x, dy = m_pt2.y - (double)m_pt1.y;
    for (POSITION p = m_listTemplate.GetHeadPosition(); p;) {
        CTPoint t = m_listTemplate.GetNext(p);
        // dx and dy keep their sign, so dragging left or up mirrors the heart. With m_pt1.x 200,
        // dx -50 and a template from 0 to 100, a point at 20 lands at 190.
        t.x = g_FloatToInt(m_pt1.x + (t.x - m_rcTemplate.left) * dx / w);
        t.y = g_FloatToInt(m_pt1.y + (t.y - m_rcTemplate.top) * dy / h);
        out.AddTail(t);
    }
}
