/*
 * Places copies of the current library motif as manual run objects. Activate loads the stitches
 * and their bounds, and the preview then follows the pointer. A first click fixes the anchor,
 * moves turn the motif about it, and a second click inserts the object; Enter or Space can place
 * it at either stage. BuildPlaced serves both the preview and the final object, so they share one
 * geometry. The preview is exclusive-or and must be erased before the state, points or motif it
 * was drawn from change.
 */
#include "tools/tool_motif.h"

#include "afxkeystate.h"
#include "afxvkeys.h"
#include "fendral/libraryfiles.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "view/nrvembview.h"

// Leaves m_bPreviewDrawn alone, so a shown preview has to be erased before this call discards the
// motif.
void CNrvTUseMotif::Clear()
{
    m_nState = 0;
    m_rcMotif = RECT{0, 0, 0, 0};
    m_listMotif.RemoveAll();
    m_pDevPoints.clear();
    m_nCount = 0;
}

void CNrvTUseMotif::LoadMotif()
{
    try {
        g_GetMotifFile(m_listMotif, g_strCurMotifGroup, g_strCurMotifName);
    } catch (CException* e) {
        // The exception arrives by pointer and has to be released here.
        e->Delete();
        // Part of a damaged file is not the motif.
        m_listMotif.RemoveAll();
    }
    m_nCount = (int)m_listMotif.GetCount();
    if (m_nCount) m_rcMotif = g_GetPointListRect(m_listMotif);
    // One spare element keeps the buffer non-empty even when no motif was loaded.
    m_pDevPoints.assign(m_nCount + 1, POINT{0, 0});
}

void CNrvTUseMotif::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_bPreviewDrawn = 0;
    m_bTrack = 0;
    Clear();
    LoadMotif();
}

void CNrvTUseMotif::Deactivate(DRAW_PARA* dp)
{
    // The preview would stay on the window until a repaint.
    if (m_bPreviewDrawn) DrawPreview(dp);
    m_bPreviewDrawn = 0;
    Clear();
}

void CNrvTUseMotif::ReloadMotif(DRAW_PARA* dp)
{
    // Erases with the old motif; the new one first appears at the next mouse move.
    if (m_bPreviewDrawn) DrawPreview(dp);
    m_bPreviewDrawn = 0;
    Clear();
    LoadMotif();
}

double CNrvTUseMotif::TurnAngle() const { return g_GetAngleToX(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y); }

// Shifts the motif so that the middle of its left edge lands on the anchor, then optionally
// rotates it there. With left 10, top 0, bottom 40 and the anchor at (110,220), the shift is
// (100,200), taking (10,20) to the anchor. Results are appended, so out should start empty.
void CNrvTUseMotif::BuildPlaced(int turn, CList<CStitchPos, CStitchPos>& out) const
{
    const int cy = (m_rcMotif.top + m_rcMotif.bottom) / 2;
    const int dx = m_ptStart.x - m_rcMotif.left, dy = m_ptStart.y - cy;
    const double a = -TurnAngle();
    const int centre[2] = {m_ptStart.x, m_ptStart.y};
    for (POSITION p = m_listMotif.GetHeadPosition(); p;) {
        CStitchPos s = m_listMotif.GetNext(p);
        int pt[2] = {s.x + dx, s.y + dy};
        if (turn) g_RotatePointAbout(centre, pt, &a);
        s.x = pt[0];
        s.y = pt[1];
        out.AddTail(s);
    }
}

void CNrvTUseMotif::DrawPreview(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    sel.Pen(&g_penInputRect);
    const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
    const int cy = (m_rcMotif.top + m_rcMotif.bottom) / 2;
    // The middle of the right edge after the same shift, marked as the second handle; it is
    // rotated like the stitches while turning.
    CTPoint right(m_rcMotif.right + m_ptStart.x - m_rcMotif.left, cy + m_ptStart.y - cy);
    if (m_nState == 1) g_RotationPoint(m_ptStart, right, -TurnAngle());
    g_DrawInputPointSquare(dp, m_ptStart);
    g_DrawInputPointSquare(dp, right);
    CList<CStitchPos, CStitchPos> placed;
    BuildPlaced(m_nState == 1, placed);
    int i = 0;
    for (POSITION p = placed.GetHeadPosition(); p && i < (int)m_pDevPoints.size(); ++i) {
        const CStitchPos& s = placed.GetNext(p);
        const CPoint d = g_DesignToDrawPoint(dp, s.x, s.y);
        m_pDevPoints[i] = POINT{d.x, d.y};
    }
    // A polyline needs at least two points.
    if (i > 1) dp->pDC->Polyline(m_pDevPoints.data(), i);
    dp->pDC->SetBkMode(oldBk);
}

void CNrvTUseMotif::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_bPreviewDrawn) DrawPreview(dp);
    if (m_nState == 0) {
        m_ptStart = dp->pt;
    } else {
        m_ptEnd = dp->pt;
        if (GetKeyState(VK_CONTROL) < 0) g_ResetCurPointTo15(m_ptStart, m_ptEnd);
    }
    DrawPreview(dp);
    m_bPreviewDrawn = 1;
}

// The object is built before the state and anchor are reset, since BuildPlaced reads them.
// Afterwards an unturned preview appears at the pointer, ready for the next copy.
void CNrvTUseMotif::Place(DRAW_PARA* dp, int turn)
{
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (m_bPreviewDrawn) DrawPreview(dp);
    m_bPreviewDrawn = 0;
    RECT rc{0, 0, 0, 0};
    CList<CStitchPos, CStitchPos> placed;
    BuildPlaced(turn, placed);
    // An empty motif makes no object and no step.
    if (style && !placed.IsEmpty()) {
        style->DeselectAll();
        CNrvPManualRun* obj = CNrvPManualRun::ConstructFromStitches(style, placed, style->m_nCurColorIndex);
        obj->SetSelected(1);
        style->InsertObject(&rc, obj, 1);
        m_pView->UpdateDesignStatus();
    }
    m_nState = 0;
    m_ptStart = dp->pt;
    InvalidateDesignRect(dp, rc);
    DrawPreview(dp);
    m_bPreviewDrawn = 1;
}

void CNrvTUseMotif::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvTool::OnLButtonDown(dp);
    if (m_nState == 0) {
        // Erased under state 0 and redrawn under state 1, since both state and points decide the
        // shape.
        if (m_bPreviewDrawn) DrawPreview(dp);
        m_ptStart = dp->pt;
        m_ptEnd = m_ptStart;
        m_nState = 1;
        // The preview now turns about the anchor.
        if (m_bPreviewDrawn) DrawPreview(dp);
        return;
    }
    // The click takes the pointer as it is, without the Ctrl snap of the preview.
    if (m_bPreviewDrawn) DrawPreview(dp);
    m_bPreviewDrawn = 0;
    m_ptEnd = dp->pt;
    Place(dp, 1);
}

void CNrvTUseMotif::OnKeyDown(DRAW_PARA* dp)
{
    switch (dp->nChar) {
    case 13:
    case 32:
        // The key places the motif; it is not also a shortcut.
        dp->bKeyTaken = 1;
        if (m_bPreviewDrawn) DrawPreview(dp);
        m_bPreviewDrawn = 0;
        // With an anchor set, the key acts as the second click. Without one, the motif is placed
        // unturned at the pointer.
        if (m_nState == 1) {
            m_ptEnd = dp->pt;
            Place(dp, 1);
        } else {
            m_ptStart = dp->pt;
            Place(dp, 0);
        }
        break;
    case 27:
        dp->bKeyTaken = 1;
        if (m_bPreviewDrawn) DrawPreview(dp);
        // Cleared so that a later Deactivate does not draw the erased preview again.
        m_bPreviewDrawn = 0;
        m_nState = 0;
        m_rcMotif = RECT{0, 0, 0, 0};
        m_listMotif.RemoveAll();
        if (m_pView) m_pView->SelectSelectionTool();
        break;
    default: break;
    }
}

// Repeating the draw toggles the preview, so it runs only while one is shown.
int CNrvTUseMotif::DrawOverlay(DRAW_PARA* dp)
{
    if (m_bPreviewDrawn) DrawPreview(dp);
    return 0;
}
