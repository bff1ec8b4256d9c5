/*
 * Acts on the guide lines, the start and end points and the scroll position, each through its own
 * small tool. For a guide line, the press stores the line's number and place, moves shift the
 * design's own line while drawing it in exclusive-or, and the release decides whether it stays, is
 * copied, is deleted or was never moved. The start point tool writes one or two clicks into the
 * design and then swaps back to the previous tool. The scrolling tool turns pointer movement in
 * client pixels into a new scroll origin.
 */
#include "tools/tool_idle.h"

#include "afxgdi.h"
#include "afxvkeys.h"
#include "model/nrvstyle.h"
#include "primitives/guide_line.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

constexpr int MODE_GUIDE_HELD = 7;

// Exclusive-or drawing on a transparent background while it lives.
class CGuideDrawing {
public:
    explicit CGuideDrawing(DRAW_PARA* dp) : m_dc(dp->pDC)
    {
        // With no device context nothing is changed here, and the destructor makes the same test
        // before restoring.
        if (!m_dc) return;
        m_rop = m_dc->SetROP2(R2_XORPEN);
        m_bk = m_dc->SetBkMode(TRANSPARENT);
    }
    ~CGuideDrawing()
    {
        if (!m_dc) return;
        m_dc->SetBkMode(m_bk);
        m_dc->SetROP2(m_rop);
    }
    CGuideDrawing(const CGuideDrawing&) = delete;
    CGuideDrawing& operator=(const CGuideDrawing&) = delete;

private:
    CDC* m_dc;
    int m_rop = 0;
    int m_bk = 0;
};

// Under exclusive-or, a second draw at the same place restores the pixels, so a line must be
// erased before SetPosition moves it.
void DrawGuide(DRAW_PARA* dp, CNrvPGuideLine* line)
{
    if (dp->pDC && line) line->DrawLine(dp);
}

}  // namespace

// ---- idle -----------------------------------------------------------------------------------------

CNrvTNone::CNrvTNone(CNrvEmbView* view) : CNrvTool(view) {}

void CNrvTNone::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_bDragged = 0;
    m_nHeld = 0;
    m_nMode = 0;
}

// Looks the line up by number on every call, so a line that has left the design gives null instead
// of a stale pointer. Number 0 means nothing is held.
CNrvPGuideLine* CNrvTNone::Held()
{
    CNrvStyle* style = GetActiveStyle();
    if (!style || !m_nHeld) return nullptr;
    return dynamic_cast<CNrvPGuideLine*>(style->FindObject(m_nHeld));
}

void CNrvTNone::GetCursorKind(DRAW_PARA* dp, int* kind)
{
    CNrvStyle* style = GetActiveStyle();
    *kind = style && style->IsGuideLineAt(dp, dp->pt.x, dp->pt.y) ? 6 : 0;
}

// The caller must have checked that a design is active. The mode is set even when no line is
// found; OnLButtonUp then sees a null Held() and resets the tool.
void CNrvTNone::Hold(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    m_nMode = MODE_GUIDE_HELD;
    auto* line = dynamic_cast<CNrvPGuideLine*>(style->HitGuideLine(dp, dp->pt.x, dp->pt.y));
    m_nHeld = line ? line->GetNumber() : 0;
    if (line) {
        m_nSavedX = line->GetX();
        m_nSavedY = line->GetY();
    }
}

void CNrvTNone::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (style && style->IsGuideLineAt(dp, dp->pt.x, dp->pt.y)) {
        Hold(dp);
        return;
    }
    if (m_pView) m_pView->SelectSelectionToolWithClick(dp);
}

void CNrvTNone::OnMouseMove(DRAW_PARA* dp)
{
    CNrvPGuideLine* line = Held();
    if (m_nMode != MODE_GUIDE_HELD || !line || line->IsLocked()) return;
    CGuideDrawing xor_(dp);
    // The first move has no preview to erase. The line's image at its old place stays until the
    // drop removes it.
    if (m_bDragged) DrawGuide(dp, line);
    line->SetPosition(dp->pt.x, dp->pt.y);
    DrawGuide(dp, line);
    m_bDragged = 1;
}

void CNrvTNone::OnLButtonUp(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    CNrvPGuideLine* line = Held();
    // Covers a release with no guide line behind it, including one whose line vanished during the
    // drag; the held mode must then be cleared before leaving.
    if (m_nMode != MODE_GUIDE_HELD || !style || !line) {
        if (m_nMode == MODE_GUIDE_HELD) Activate(dp);
        if (m_pView) m_pView->SelectSelectionTool();
        return;
    }
    if (line->IsLocked()) {
        style->DeselectGuideLines();
        Activate(dp);
        if (m_pView) m_pView->SelectSelectionTool();
        return;
    }
    // A press and release without movement changes nothing and, unlike a real drop, stays in this
    // tool.
    if (line->GetX() == m_nSavedX && line->GetY() == m_nSavedY) {
        m_nHeld = 0;
        style->DeselectGuideLines();
        Activate(dp);
        return;
    }
    CGuideDrawing xor_(dp);
    const int newX = line->GetX(), newY = line->GetY();
    // Whatever the drop does, the line is no longer shown at the place it was picked from.
    line->SetPosition(m_nSavedX, m_nSavedY);
    DrawGuide(dp, line);
    line->SetPosition(newX, newY);
    POINT px;
    g_DesignToClient(*dp, POINT{dp->pt.x, dp->pt.y}, px);
    const CRect client = m_pView ? m_pView->GetClientRect() : CRect();
    if (!client.PtInRect(CPoint(px.x, px.y))) {
        // Released outside the window, the line is deleted. Its preview is erased first, while the
        // line still exists to be drawn.
        DrawGuide(dp, line);
        style->DeleteObject(line);
        Activate(dp);
        style->DeselectGuideLines();
        return;
    }
    // With Ctrl down at the release, a new line takes the drop position and the held one goes
    // back. A line dragged from x 100 to x 300 ends as two lines, at 100 and at 300.
    if (dp->nFlags & MK_CONTROL) {
        style->AddObject(new CNrvPGuideLine(style, line->GetOrientation(), newX, newY));
        line->SetPosition(m_nSavedX, m_nSavedY);
        DrawGuide(dp, line);
    }
    style->DeselectGuideLines();
    Activate(dp);
    if (m_pView) {
        m_pView->InvalidateAll();
        m_pView->SelectSelectionTool();
    }
}

void CNrvTNone::OnLButtonDblClk(DRAW_PARA*)
{
    if (m_pView) m_pView->SelectSelectionTool();
}

void CNrvTNone::OnRButtonDown(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (style && style->IsGuideLineAt(dp, dp->pt.x, dp->pt.y)) {
        Hold(dp);
        if (m_pView) m_pView->ShowGuideLineMenu();
        Activate(dp);
    }
    if (m_pView) m_pView->SelectSelectionTool();
}

// ---- start point ----------------------------------------------------------------------------------

CNrvTEmbStartPoint::CNrvTEmbStartPoint(CNrvEmbView* view) : CNrvTool(view) {}

void CNrvTEmbStartPoint::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_nClickState = 0;
}

void CNrvTEmbStartPoint::Deactivate(DRAW_PARA*) { m_nClickState = 0; }

void CNrvTEmbStartPoint::OnLButtonDown(DRAW_PARA* dp) { Pick(dp, 0); }
void CNrvTEmbStartPoint::OnRButtonDown(DRAW_PARA* dp) { Pick(dp, 1); }

// Pick has already checked the design, so it is used here without a test.
void CNrvTEmbStartPoint::Commit(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    RECT rc{0, 0, 0, 0};
    style->UpdateLinksAtCursor(rc);
    if (m_pView) {
        m_pView->SwapWithPreviousTool();
        m_pView->UpdateDesignStatus();
    }
    InvalidateDesignRect(dp, rc);
}

// When start and end may not differ, one click sets both. Otherwise the first click sets both and
// waits, and the second replaces only the end: clicks at (100,200) and (300,400) give exactly
// those as start and end. A right first click also activates the points at once.
void CNrvTEmbStartPoint::Pick(DRAW_PARA* dp, int right)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    m_ptPicked = dp->pt;
    const CPoint p(m_ptPicked.x, m_ptPicked.y);
    if (!style->m_bStartEndDiffer) {
        style->m_ptStart = p;
        style->m_ptEnd = p;
        style->m_bStartEndActive = 1;
        Commit(dp);
    } else if (m_nClickState == 0) {
        style->m_ptStart = p;
        style->m_ptEnd = p;
        if (right) style->m_bStartEndActive = 1;
        m_nClickState = 1;
        // The click state must already be 1, or DrawOverlay draws nothing.
        DrawOverlay(dp);
    } else {
        style->m_bStartEndActive = 1;
        style->m_ptEnd = p;
        m_nClickState = 0;
        Commit(dp);
    }
}

int CNrvTEmbStartPoint::DrawOverlay(DRAW_PARA* dp)
{
    if (m_nClickState != 1 || !dp->pDC) return 0;
    CGuideDrawing xor_(dp);
    g_DrawInputPointSquare(dp, m_ptPicked);
    return 0;
}

// ---- move window ----------------------------------------------------------------------------------

CNrvTMoveWindow::CNrvTMoveWindow(CNrvEmbView* view) : CNrvTool(view) {}

void CNrvTMoveWindow::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_bDragging = 0;
}

void CNrvTMoveWindow::OnLButtonDown(DRAW_PARA* dp)
{
    // A second button pressed during a drag must not move the reference point; releasing either
    // button ends the drag.
    if (m_bDragging) return;
    POINT px;
    g_DesignToClient(*dp, POINT{dp->pt.x, dp->pt.y}, px);
    m_ptStart = m_ptCurrent = CPoint(px.x, px.y);
    m_bDragging = 1;
}

void CNrvTMoveWindow::OnRButtonDown(DRAW_PARA* dp) { OnLButtonDown(dp); }
void CNrvTMoveWindow::OnLButtonUp(DRAW_PARA*) { m_bDragging = 0; }
void CNrvTMoveWindow::OnRButtonUp(DRAW_PARA*) { m_bDragging = 0; }

// Works in client pixels because the design point under the pointer changes as the view scrolls.
// With the reference x at 200, the origin at 50 and the pointer now at 180, the new origin is 200
// + 50 - 180 = 70, so the picture follows the pointer.
void CNrvTMoveWindow::OnMouseMove(DRAW_PARA* dp)
{
    if (!m_bDragging || !m_pView) return;
    POINT px;
    g_DesignToClient(*dp, POINT{dp->pt.x, dp->pt.y}, px);
    m_ptCurrent = CPoint(px.x, px.y);
    int sx = 0, sy = 0;
    m_pView->GetScrollOrigin(sx, sy);
    m_pView->SetScrollOrigin(m_ptStart.x + sx - m_ptCurrent.x, m_ptStart.y + sy - m_ptCurrent.y);
    m_pView->InvalidateAll();
    m_pView->UpdateWindow();
    // The origin already includes this step, so the next move must be measured from here or it
    // would be counted twice.
    m_ptStart = m_ptCurrent;
}

void CNrvTMoveWindow::OnKeyDown(DRAW_PARA* dp)
{
    if (dp->nChar != VK_ESCAPE) return;
    Deactivate(dp);
    if (m_pView) m_pView->SelectSelectionTool();
}
