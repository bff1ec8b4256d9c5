/*
 * Crops pictures with a dragged rectangle and drops held stitches into the design. The crop runs
 * from Begin through moves to Finish, which normalizes the corners, asks the design to cut and
 * returns to the previous tool. For stitches, the caller fills the lists after Activate, moves
 * shift only a four-corner frame, and the click shifts the stitches themselves and merges them.
 * Both draw in exclusive-or, so a shape is erased by drawing it again before its points or state
 * change.
 */
#include "tools/tool_image.h"

#include "afxtypes.h"
#include "model/nrvstyle.h"
#include "quorith/lines.h"
#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "view/nrvembview.h"

// ---- the image cut rectangle ---------------------------------------------------------------------

void CNrvTCutImage::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    // The cut rectangle is the only mark of this tool: no cross follows the pointer.
    m_bTrack = 0;
    m_nState = 0;
}

// The overlay must be drawn before the state is cleared, because the rectangle is erased only
// while the state is 1.
void CNrvTCutImage::Deactivate(DRAW_PARA* dp)
{
    DrawOverlay(dp);
    m_nState = 0;
}

// The first overlay call removes what the base tool shows, and the second brings it back together
// with the new rectangle. A press during a drag is ignored.
void CNrvTCutImage::Begin(DRAW_PARA* dp)
{
    if (m_nState != 0) return;
    DrawOverlay(dp);
    m_nState = 1;
    m_pt1 = dp->pt;
    m_pt2 = dp->pt;
    DrawOverlay(dp);
}

void CNrvTCutImage::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvTool::OnLButtonDown(dp);
    Begin(dp);
}

void CNrvTCutImage::OnRButtonDown(DRAW_PARA* dp)
{
    CNrvTool::OnRButtonDown(dp);
    Begin(dp);
}

void CNrvTCutImage::OnLButtonUp(DRAW_PARA* dp)
{
    if (m_nState == 1) Finish(dp, 0);
}

void CNrvTCutImage::OnMouseMove(DRAW_PARA* dp)
{
    if (m_nState != 1) {
        CNrvTool::OnMouseMove(dp);
        return;
    }
    DrawRect(dp);
    CTPoint p = dp->pt;
    if (dp->nFlags & MK_CONTROL) g_ResetCurPointTo45(m_pt1, p);
    m_pt2 = p;
    DrawRect(dp);
}

void CNrvTCutImage::Finish(DRAW_PARA* dp, int withRect)
{
    m_pt2 = dp->pt;
    DrawOverlay(dp);
    CRect rc(m_pt1.x, m_pt1.y, m_pt2.x, m_pt2.y);
    // A drag may run in any direction: from (50,80) to (20,30) becomes left 20, top 30, right 50,
    // bottom 80. A rectangle without width or height cuts nothing, yet the tool still ends.
    rc.NormalizeRect();
    m_nState = 0;
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (style && !rc.IsRectEmpty()) {
        // Taken before the cut, since the cropped-away parts must be repainted too and the
        // selection is smaller afterwards.
        RECT extent;
        style->GetSelectionExtent(extent);
        style->CutSelectedImages(dp, rc);
        CRect area(extent);
        if (withRect) area.UnionRect(area, rc);
        InvalidateDesignRect(dp, area);
    }
    if (m_pView) m_pView->SwapWithPreviousTool();
}

void CNrvTCutImage::OnKeyDown(DRAW_PARA* dp)
{
    switch (dp->nChar) {
    case 13:
    case 32:
        if (m_nState == 1) Finish(dp, 1);
        break;
    case 27:
        // The first Esc only drops the rectangle; Esc with no drag running clears the selection
        // and leaves the tool.
        if (m_nState == 1) {
            DrawOverlay(dp);
            m_nState = 0;
        } else if (CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr) {
            style->DeselectAll();
            style->UpdateSelectionRect();
            m_pView->SelectSelectionTool();
        }
        break;
    default: break;
    }
}

int CNrvTCutImage::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (m_nState == 1) DrawRect(dp);
    return r;
}

void CNrvTCutImage::DrawRect(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    g_DrawSelectRect(dp, POINT{m_pt1.x, m_pt1.y}, POINT{m_pt2.x, m_pt2.y});
}

// ---- the held stitch set -------------------------------------------------------------------------

void CNrvTMegerOpen::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_bHolding = 0;
    m_listStitch.RemoveAll();
    m_listFrame.RemoveAll();
    m_rcBounds = RECT{0, 0, 0, 0};
}

// Call this after Activate, which would empty the lists again. It copies the stitches and builds
// the frame from their bounds, corner after corner round the rectangle. Colours are not touched
// here; HoldColours replaces them separately.
void CNrvTMegerOpen::HoldStitches(const CList<CStitchPos, CStitchPos>& stitches)
{
    m_listStitch.RemoveAll();
    for (POSITION p = stitches.GetHeadPosition(); p;) m_listStitch.AddTail(stitches.GetNext(p));
    m_rcBounds = g_GetPointListRect(m_listStitch);
    m_bHolding = 1;
    m_ptCentre = CTPoint((m_rcBounds.left + m_rcBounds.right) / 2, (m_rcBounds.top + m_rcBounds.bottom) / 2);
    m_listFrame.RemoveAll();
    m_listFrame.AddTail(CTPoint(m_rcBounds.left, m_rcBounds.top, 0));
    m_listFrame.AddTail(CTPoint(m_rcBounds.right, m_rcBounds.top, 0));
    m_listFrame.AddTail(CTPoint(m_rcBounds.right, m_rcBounds.bottom, 0));
    m_listFrame.AddTail(CTPoint(m_rcBounds.left, m_rcBounds.bottom, 0));
}

void CNrvTMegerOpen::HoldColours(const CList<unsigned long, unsigned long>& colours)
{
    m_listColour.RemoveAll();
    for (POSITION p = colours.GetHeadPosition(); p;) m_listColour.AddTail(colours.GetNext(p));
}

// Moves the frame by the pointer's distance from its last centre, so the first move centres it on
// the pointer. From centre (50,50) to pointer (80,40) every corner shifts by (30,-10). The
// stitches and m_rcBounds stay as they were held.
void CNrvTMegerOpen::OnMouseMove(DRAW_PARA* dp)
{
    if (!m_bHolding) return;
    DrawFrame(dp);
    const int dx = dp->pt.x - m_ptCentre.x, dy = dp->pt.y - m_ptCentre.y;
    for (POSITION p = m_listFrame.GetHeadPosition(); p;) {
        CTPoint& c = m_listFrame.GetNext(p);
        c.x += dx;
        c.y += dy;
    }
    DrawFrame(dp);
    m_ptCentre = dp->pt;
}

void CNrvTMegerOpen::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (!m_bHolding || !style) return;
    // Measured from the original bounds, not from m_ptCentre, because the stitches have not moved
    // yet. With bounds from 0 to 100 and a click at x 250, dx is 200.
    const int dx = dp->pt.x - (m_rcBounds.left + m_rcBounds.right) / 2;
    const int dy = dp->pt.y - (m_rcBounds.top + m_rcBounds.bottom) / 2;
    for (POSITION p = m_listStitch.GetHeadPosition(); p;) {
        CStitchPos& s = m_listStitch.GetNext(p);
        s.x += dx;
        s.y += dy;
    }
    style->MergeStitches(m_listStitch, (int)m_listColour.GetCount());
    m_pView->InvalidateAll();
    // The colours are appended after the stitches made their objects.
    CList<int, int> colours;
    for (POSITION p = m_listColour.GetHeadPosition(); p;) colours.AddTail((int)m_listColour.GetNext(p));
    // Empties the held stitches, so it has to follow the merge. The steps after the tool switch
    // use only locals.
    Activate(dp);
    CNrvEmbView* view = m_pView;
    view->SelectSelectionTool();
    view->UpdateDesignStatus();
    style->AddPaletteEntries(colours);
}

void CNrvTMegerOpen::OnKeyDown(DRAW_PARA* dp)
{
    if (dp->nChar != 27) return;
    // Erase first: once Activate clears the holding flag, DrawFrame does nothing.
    DrawFrame(dp);
    Activate(dp);
    if (m_pView) m_pView->SelectSelectionTool();
}

int CNrvTMegerOpen::DrawOverlay(DRAW_PARA* dp)
{
    DrawFrame(dp);
    return 0;
}

void CNrvTMegerOpen::DrawFrame(DRAW_PARA* dp)
{
    if (!m_bHolding || !dp || !dp->pDC || m_listFrame.IsEmpty()) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    g_DrawTransformFrame(dp, &m_listFrame);
}
