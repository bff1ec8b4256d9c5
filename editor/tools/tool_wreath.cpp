/*
 * Previews and places copies of the selection turned round a pivot. Activate puts centre and pivot
 * on the middle of the selection, mouse moves shift the pivot and redraw the XOR preview, and a
 * click hands the placements to the style and returns to the selection tool. Preview and click
 * share BuildPlacements, so they agree on the positions. Centre equal to pivot means that there is
 * nothing to draw or place.
 */
#include "tools/tool_wreath.h"

#include <algorithm>
#include <cmath>

#include "afxkeystate.h"
#include "afxvkeys.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "view/nrvembview.h"

namespace {

bool SamePoint(const CTPoint& a, const CTPoint& b) { return a.x == b.x && a.y == b.y && a.nType == b.nType; }

bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

void Line(DRAW_PARA* dp, const CTPoint& a, const CTPoint& b)
{
    dp->pDC->MoveTo(g_DesignToDrawPoint(dp, a.x, a.y));
    dp->pDC->LineTo(g_DesignToDrawPoint(dp, b.x, b.y));
}

// Where a wreath round pivot b of a selection centred at a can reach.
CRect Reach(const CTPoint& a, const CTPoint& b, const RECT& bounds)
{
    // Turning keeps a copy's centre at its distance from the pivot, and half the diagonal covers
    // the copy at any angle. With 60 x 80 bounds and a distance of 50, r is 50 + 50 + 1 = 101.
    const double half = 0.5 * std::hypot((double)bounds.right - bounds.left, (double)bounds.bottom - bounds.top);
    const int r = (int)std::ceil(std::hypot((double)a.x - b.x, (double)a.y - b.y) + half) + 1;
    return CRect(b.x - r, b.y - r, b.x + r + 1, b.y + r + 1);
}

}  // namespace

void CNrvTWreath::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_bTrack = 0;
    m_bPreviewDrawn = 0;
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    RECT b{0, 0, 0, 0};
    if (style) style->GetSelectionBounds(b);
    // With the pivot on the centre there is no preview to show yet.
    m_ptCentre = m_ptPivot = CTPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

void CNrvTWreath::Deactivate(DRAW_PARA* dp) { DrawOverlay(dp); }

void CNrvTWreath::BuildPlacements(CTPoint a, CTPoint b, CList<CWreath, CWreath>& out) const
{
    const int n = g_nWreathSum;
    // The original counts as one position: 6 gives five copies, and below 2 there are none.
    if (n < 2 || SamePoint(a, b)) return;
    const double s = -2.0 * M_PI / n;
    for (int v = 1; v < n; ++v) {
        // Each copy starts from the original centre, so rounding does not add up from one to the
        // next.
        CTPoint av = a;
        g_RotationPoint(b, av, v * s);
        CWreath w;
        // The offset moves the selection's centre, and the angle turns the copy in whole degrees.
        // For n = 4 the angles are -90, -180 and -270.
        w.dx = av.x - a.x;
        w.dy = av.y - a.y;
        w.angle = g_FloatToInt(v * 180.0 * s / M_PI);
        // Odd positions are mirrored, 1, 3 and 5 of six, with the line from the pivot through the
        // copy's own centre as axis.
        if (m_bReflect && v % 2 == 1) {
            w.mirror = 4;
            w.x1 = b.x;
            w.y1 = b.y;
            w.x2 = av.x;
            w.y2 = av.y;
        }
        out.AddTail(w);
    }
}

void CNrvTWreath::DrawPreview(DRAW_PARA* dp)
{
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (!style || !dp || !dp->pDC) return;
    // With the pivot on the centre there is nothing to show.
    if (SamePoint(m_ptCentre, m_ptPivot)) return;
    CDcSelection sel(dp->pDC);
    sel.Pen(&g_penInputRect);
    Line(dp, m_ptCentre, m_ptPivot);
    CList<CWreath, CWreath> placements;
    BuildPlacements(m_ptCentre, m_ptPivot, placements);
    for (POSITION p = placements.GetHeadPosition(); p;) {
        const CWreath& w = placements.GetNext(p);
        // Chosen again for each copy, so the spoke does not depend on what TransformSelection left
        // selected.
        sel.Pen(&g_penInputRect);
        Line(dp, CTPoint(m_ptCentre.x + w.dx, m_ptCentre.y + w.dy), m_ptPivot);
        style->TransformSelection(dp, w.dx, w.dy, w.mirror, w.angle, CPoint(w.x1, w.y1), CPoint(w.x2, w.y2));
    }
}

int CNrvTWreath::DrawOverlay(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return 0;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    DrawPreview(dp);
    return 0;
}

void CNrvTWreath::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    // Must run before the pivot moves: XOR removes the old preview only when it is redrawn from
    // the same points.
    if (m_bPreviewDrawn) DrawOverlay(dp);
    m_ptPivot = dp->pt;
    if (CtrlDown()) g_ResetCurPointTo15(m_ptCentre, m_ptPivot);
    DrawOverlay(dp);
    m_bPreviewDrawn = 1;
}

void CNrvTWreath::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvTool::OnLButtonDown(dp);
    CTPoint pivot = dp->pt;
    // A click with no preview before it keeps its raw position, even under Ctrl.
    if (m_bPreviewDrawn && CtrlDown()) g_ResetCurPointTo15(m_ptCentre, pivot);
    if (SamePoint(pivot, m_ptCentre)) return;
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (!style) return;
    RECT bounds{0, 0, 0, 0};
    style->GetSelectionBounds(bounds);
    // The preview goes with the repaint below, which covers every copy round the old and the new
    // pivot (the box commands erase it before they click).
    CRect repaint = Reach(m_ptCentre, pivot, bounds);
    if (m_bPreviewDrawn) repaint.UnionRect(repaint, Reach(m_ptCentre, m_ptPivot, bounds));
    m_ptPivot = pivot;
    CList<CWreath, CWreath> placements;
    BuildPlacements(m_ptCentre, m_ptPivot, placements);
    // Puts the pivot back on the centre, so a later DrawOverlay finds nothing to erase.
    // Placements, bounds and repaint are worked out above because this overwrites both points.
    Activate(dp);
    // Too few positions or nothing selected: nothing to copy, no step.
    if (!placements.IsEmpty() && style->HasEditableSelection()) {
        RECT out{0, 0, 0, 0};
        style->PlaceCopies(out, placements, m_bReflect ? 88 : 87, bounds);
        m_pView->UpdateDesignStatus();
        repaint.UnionRect(repaint, CRect(out));
    }
    InvalidateDesignRect(dp, repaint);
    m_pView->SelectSelectionTool();
}

void CNrvTWreath::OnKeyDown(DRAW_PARA* dp)
{
    switch (dp->nChar) {
    case 13:
    case 32:
        dp->bKeyTaken = 1;
        OnLButtonDown(dp);
        break;
    case 27:
        dp->bKeyTaken = 1;
        // Erases while the pivot is still the drawn one; Activate then resets it.
        DrawOverlay(dp);
        Activate(dp);
        if (m_pView) m_pView->SelectSelectionTool();
        break;
    default: break;
    }
}
