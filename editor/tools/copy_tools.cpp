/*
 * Previews and places copies of the selection in a grid or along a line. m_ptP1 is the selection's
 * centre and m_ptP2 the cursor; BuildPlacements turns the two into a list of offsets and mirror
 * codes, used by both the preview and the click. The preview is in XOR and m_bShown tells a mouse
 * move whether there is one to erase. A click builds its list, resets the tool through Activate,
 * places the copies and goes back to the selection tool.
 */
#include "tools/copy_tools.h"

#include <algorithm>

#include "afxkeystate.h"
#include "afxvkeys.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/lines.h"
#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

// The point type counts too, so two points at the same place can still differ.
bool SamePoint(const CTPoint& a, const CTPoint& b) { return a.x == b.x && a.y == b.y && a.nType == b.nType; }

bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

// The spacing of linear copies in design units.
double LinearSpacing() { return g_LengthToCoord(g_nLinearSpace / 10.0); }

POINT ToScreen(DRAW_PARA* dp, int x, int y)
{
    POINT p;
    // bNoScroll decides between device and client pixels.
    if (dp->bNoScroll) g_DesignToDevice(*dp, POINT{x, y}, p);
    else g_DesignToClient(*dp, POINT{x, y}, p);
    return p;
}

void Line(DRAW_PARA* dp, int x1, int y1, int x2, int y2)
{
    const POINT a = ToScreen(dp, x1, y1), b = ToScreen(dp, x2, y2);
    dp->pDC->MoveTo(a.x, a.y);
    dp->pDC->LineTo(b.x, b.y);
}

}  // namespace

int CNrvTCopy::OpCode() const
{
    switch (m_nKind) {
    case ARRAY: return 85;
    case ARRAY_REFLECT: return 86;
    case LINEAR: return 83;
    default: return 84;
    }
}

void CNrvTCopy::CentreOnSelection()
{
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    // With no style the bounds stay zero and the anchor falls on (0,0). Setting both points equal
    // makes DrawPreview draw nothing until the mouse moves.
    RECT b{0, 0, 0, 0};
    if (style) style->GetSelectionBounds(b);
    m_ptP1 = CTPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    m_ptP2 = m_ptP1;
}

void CNrvTCopy::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    // No cursor cross while a copy tool is current.
    m_bTrack = 0;
    m_bShown = 0;
    CentreOnSelection();
    DrawOverlay(dp);
}

void CNrvTCopy::Deactivate(DRAW_PARA* dp)
{
    // Must come before the points are reset, as the erase needs the old ones.
    DrawOverlay(dp);
    if (IsLinear()) {
        m_bShown = 0;
        CentreOnSelection();
    }
}

void CNrvTCopy::BuildPlacements(CTPoint p1, CTPoint p2, CList<CWreath, CWreath>& out) const
{
    if (!IsLinear()) {
        const int nx = g_nArrayRowSum, ny = g_nArrayColSum;
        const int dx = p2.x - p1.x, dy = p2.y - p1.y;
        // Row by row, serpentine, so consecutive copies are neighbours in the stitch order.
        for (int i = 0; i < ny; ++i) {
            for (int n = 0; n < nx; ++n) {
                // Odd rows run backwards. With 3 columns, 2 rows, dx 30 and dy 20 the offsets are
                // (60,0), (120,0), then (120,40), (60,40), (0,40).
                const int j = i % 2 == 0 ? n : nx - 1 - n;
                // This cell is the selection itself.
                if (i == 0 && j == 0) continue;
                CWreath w;
                // Doubled because the cursor marks the edge between two cells, half way from one
                // centre to the next.
                w.dx = 2 * j * dx;
                w.dy = 2 * i * dy;
                // Bit 0 is set in odd columns and bit 1 in odd rows, so the cell at column 1, row
                // 1 gets 3.
                if (m_nKind == ARRAY_REFLECT) w.mirror = (i % 2) * 2 + (j % 2);
                out.AddTail(w);
            }
        }
        return;
    }
    const double s = LinearSpacing();
    // A spacing of 0 or below makes no copies (the box accepts it).
    if (s <= 0) return;
    const double length = g_DistOfTwoPoint(p1, p2);
    // The end itself is left out: length 100 and spacing 25 give copies at 25, 50 and 75. Each
    // distance is taken from p1 anew, so rounding does not add up along the row.
    for (int k = 1; k * s < length; ++k) {
        CTPoint q;
        g_GetLineInnerPoint(p1, p2, q, k * s);
        CWreath w;
        w.dx = q.x - p1.x;
        w.dy = q.y - p1.y;
        if (m_nKind == LINEAR_REFLECT) w.mirror = k % 2;
        out.AddTail(w);
    }
}

void CNrvTCopy::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    // Erases with the old m_ptP2, so it has to precede the assignment.
    if (m_bShown) DrawPreview(dp);
    m_ptP2 = dp->pt;
    if (CtrlDown()) g_ResetCurPointTo15(m_ptP1, m_ptP2);
    DrawPreview(dp);
    m_bShown = 1;
}

void CNrvTCopy::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvTool::OnLButtonDown(dp);
    CTPoint p2 = dp->pt;
    if (m_bShown && CtrlDown()) g_ResetCurPointTo15(m_ptP1, p2);
    // A cursor on the anchor gives no pitch or length, so the click is ignored and the tool stays
    // current.
    if (SamePoint(p2, m_ptP1)) return;
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (!style) return;
    m_ptP2 = p2;
    RECT b;
    style->GetSelectionBounds(b);
    CList<CWreath, CWreath> placements;
    BuildPlacements(m_ptP1, m_ptP2, placements);
    // The repaint covers the preview's line too, which may reach past the copies.
    CRect repaint(std::min(m_ptP1.x, m_ptP2.x), std::min(m_ptP1.y, m_ptP2.y), std::max(m_ptP1.x, m_ptP2.x) + 1,
                  std::max(m_ptP1.y, m_ptP2.y) + 1);
    // Activate moves both points back to the selection's centre, so the placements and the repaint
    // box are worked out before it.
    Activate(dp);
    // Nothing to place records no step.
    if (!placements.IsEmpty()) {
        RECT out{0, 0, 0, 0};
        style->PlaceCopies(out, placements, OpCode(), b);
        m_pView->UpdateDesignStatus();
        repaint.UnionRect(repaint, CRect(out));
    }
    InvalidateDesignRect(dp, repaint);
    if (IsLinear()) m_bShown = 0;
    m_pView->SelectSelectionTool();
}

void CNrvTCopy::OnKeyDown(DRAW_PARA* dp)
{
    switch (dp->nChar) {
    case 13:
    case 32:
        dp->bKeyTaken = 1;
        // The copies follow the point carried by the key event, not the m_ptP2 of the last
        // preview.
        OnLButtonDown(dp);
        break;
    case 27:
        dp->bKeyTaken = 1;
        // Erase first, since Activate overwrites the points the preview was drawn with.
        DrawOverlay(dp);
        Activate(dp);
        if (m_pView) m_pView->SelectSelectionTool();
        break;
    default: break;
    }
}

int CNrvTCopy::DrawOverlay(DRAW_PARA* dp)
{
    DrawPreview(dp);
    return 0;
}

// Drawing twice erases only if the points, the selection and the row, column and spacing settings
// are the same both times.
void CNrvTCopy::DrawPreview(DRAW_PARA* dp)
{
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (!style || !dp || !dp->pDC || SamePoint(m_ptP1, m_ptP2)) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    sel.Pen(&g_penInputRect);
    RECT b;
    style->GetSelectionBounds(b);
    CList<CWreath, CWreath> placements;
    BuildPlacements(m_ptP1, m_ptP2, placements);
    for (POSITION p = placements.GetHeadPosition(); p;) {
        const CWreath& w = placements.GetNext(p);
        style->TransformSelection(dp, w.dx, w.dy, w.mirror, 0, CPoint(0, 0), CPoint(0, 0));
    }
    if (IsLinear()) {
        Line(dp, m_ptP1.x, m_ptP1.y, m_ptP2.x, m_ptP2.y);
        return;
    }
    // The cell boundaries: the cursor marks the edge between the selection and its neighbour.
    const int nx = g_nArrayRowSum, ny = g_nArrayColSum;
    if (nx <= 0 || ny <= 0) return;
    const int dx = m_ptP2.x - m_ptP1.x, dy = m_ptP2.y - m_ptP1.y;
    const CPoint c((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    const int w = b.right - b.left, h = b.bottom - b.top;
    if (ny > 1) {
        // The lines start at the selection's outer edge, on the side away from the drag. With
        // centre (100,100), size 40 by 20, dx 30, dy 20, 3 columns and 2 rows, x1 is 80, x2 is 240
        // and the one line lies at y 120.
        const int x1 = dx >= 1 ? c.x - w / 2 : c.x + w / 2;
        const int x2 = nx == 1 ? x1 : c.x + (2 * nx - 2) * dx + (dx >= 1 ? w / 2 : -w / 2);
        for (int m = 1; m <= ny - 1; ++m) {
            const int y = c.y + dy + 2 * dy * (m - 1);
            Line(dp, x1, y, x2, y);
        }
    }
    if (nx > 1) {
        const int y1 = dy > 0 ? c.y - h / 2 : c.y + h / 2;
        int y2 = dy > 0 ? c.y + h / 2 : c.y - h / 2;
        // Extends the lines to the far edge of the last row. In the same example they run from y
        // 90 to 150, at x 130 and 190.
        if (ny > 1) y2 += (2 * ny - 2) * dy;
        for (int m = 1; m <= nx - 1; ++m) {
            const int x = c.x + dx + 2 * dx * (m - 1);
            Line(dp, x, y1, x, y2);
        }
    }
}
