/*
 * Measures between points and picks colours from the window. The ruler reads from a fixed origin
 * until the first click; after that, moves stretch an exclusive-or line from the last click and
 * refresh the read-outs, and each further click moves the start. The colour pick reads the pixel
 * under the pointer, then either writes it to the current palette entry and steps on, or switches
 * to the selection tool and passes the colour to the pending sequin or bead entry.
 */
#include "tools/tool_measure.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <cmath>

#include "afxkeystate.h"
#include "afxvkeys.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"
#include "view/view_pick_services.h"

// ---- ruler -----------------------------------------------------------------------------------------

namespace {

// Where measurements start before the first click: the design origin.
constexpr int kOrigin = 6000000;
// The last palette entry: a pick there keeps it current.
constexpr int kLastPaletteEntry = 255;

// The key's down state is the high bit of the result, which makes the value negative.
bool CtrlDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

// The length arrives in millimetres, so 25.4 reads as 25.40, or as 1.00 when inches are set.
CString CNrvTRuler::FormatDistance(CTPoint r, CTPoint p)
{
    double d = g_CoordToLength(g_DistOfTwoPoint(r, p));
    if (g_bUseInchSize) d /= 25.4;
    CString s;
    s.Format(L"%.2f", d);
    return s;
}

// The angle is taken with p first and then turned by half a circle to reverse it, staying within
// plus or minus 180 degrees: 30 becomes -150, -30 becomes 150 and 0 becomes 180.
CString CNrvTRuler::FormatAngle(CTPoint r, CTPoint p)
{
    double g = g_CalcuAngle(p.x, p.y, r.x, r.y) * 180.0 / M_PI;
    g = g > 0 ? g - 180.0 : g + 180.0;
    CString s;
    s.Format(L"%.2f", g);
    return s;
}

void CNrvTRuler::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_bMeasuring = 0;
    m_ptOrigin = CTPoint(kOrigin, kOrigin);
}

void CNrvTRuler::Deactivate(DRAW_PARA* dp)
{
    DrawOverlay(dp);
    // Erased: a later repaint must not draw it again.
    m_bOverlayShown = 0;
    m_bSnapMarkShown = 0;
    m_bMeasuring = 0;
}

// Draws the segment without the start circle. Moves use it alone because the start, and so the
// circle, stays put.
void CNrvTRuler::DrawLine(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
    g_DrawInputLine(dp, m_ptStart, m_ptEnd);
    dp->pDC->SetBkMode(oldBk);
}

int CNrvTRuler::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!m_bMeasuring || !dp || !dp->pDC) return r;
    DrawLine(dp);
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    const int oldBk = dp->pDC->SetBkMode(TRANSPARENT);
    g_DrawInputPointCircle(dp, m_ptStart);
    dp->pDC->SetBkMode(oldBk);
    return r;
}

// The first click sets the start and still reports the distance from the origin. Later clicks
// erase the old overlay before the start changes, and the new leg's distance begins at 0.00.
void CNrvTRuler::Measure(DRAW_PARA* dp, CTPoint p)
{
    if (!m_bMeasuring) {
        DrawOverlay(dp);
        m_ptStart = m_ptEnd = p;
        m_bMeasuring = 1;
        DrawOverlay(dp);
        dp->strReadout1 = FormatDistance(m_ptOrigin, p);
        dp->strReadout2 = FormatAngle(m_ptOrigin, p);
        return;
    }
    DrawOverlay(dp);
    if (CtrlDown()) g_ResetCurPointTo15(m_ptStart, p);
    // Every click starts a new leg where it was made.
    m_ptStart = p;
    DrawOverlay(dp);
    dp->strReadout1 = FormatDistance(m_ptStart, p);
    dp->strReadout2 = FormatAngle(m_ptStart, p);
}

void CNrvTRuler::OnLButtonDown(DRAW_PARA* dp) { Measure(dp, dp->pt); }

void CNrvTRuler::OnRButtonDown(DRAW_PARA* dp)
{
    CTPoint p = dp->pt;
    if (m_pView) m_pView->SnapToGrid(&p);
    Measure(dp, p);
}

void CNrvTRuler::OnMouseMove(DRAW_PARA* dp)
{
    CTPoint p = dp->pt;
    if (!m_bMeasuring) {
        dp->strReadout1 = FormatDistance(m_ptOrigin, p);
        dp->strReadout2 = FormatAngle(m_ptOrigin, p);
        ShowMeasure(m_ptOrigin, p);
        return;
    }
    // Must run while m_ptEnd still holds the old end, since this call erases that line.
    DrawLine(dp);
    if (CtrlDown()) g_ResetCurPointTo15(m_ptStart, p);
    m_ptEnd = p;
    DrawLine(dp);
    dp->strReadout1 = FormatDistance(m_ptStart, p);
    dp->strReadout2 = FormatAngle(m_ptStart, p);
    ShowMeasure(m_ptStart, p);
}

void CNrvTRuler::OnKeyDown(DRAW_PARA* dp)
{
    if (dp->nChar != 27) return;
    // Esc during a measurement only resets the ruler, erasing the overlay before Activate clears
    // the flag it depends on. A second Esc clears the selection and leaves.
    if (m_bMeasuring) {
        DrawOverlay(dp);
        Activate(dp);
        return;
    }
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (!style) return;
    style->DeselectAll();
    style->UpdateSelectionRect();
    m_pView->SelectIdleTool();
}

// ---- colour pick -----------------------------------------------------------------------------------

void CNrvTStraw::Activate(DRAW_PARA* dp) { CNrvTool::Activate(dp); }

void CNrvTStraw::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvStyle* style = m_pView ? m_pView->GetStyle() : nullptr;
    if (!style) return;
    // The pixel is read before any tool switch or repaint can change what the window shows.
    const COLORREF c = m_pView->GetPixelAtEventPoint(dp);
    const int i = style->m_nCurColorIndex;
    CNrvEmbView* view = m_pView;
    switch (m_nMode) {
    case 1:
        view->SelectSelectionTool();
        PickSequinColorA(*view, c);
        return;
    case 2:
        view->SelectSelectionTool();
        PickSequinColorB(*view, c);
        return;
    case 3:
        view->SelectSelectionTool();
        PickBeadColor(*view, c);
        return;
    default: break;
    }
    // An override cursor needs a GUI application object; without one, both the set and the restore
    // are skipped so that they stay paired.
    const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    style->SetPaletteColor(i, c);
    // Successive clicks fill successive entries, stopping at the last: 254 steps to 255, and 255
    // stays.
    view->SetCurrentColor(std::min(i + 1, kLastPaletteEntry));
    view->UpdateDesignStatus();
    view->InvalidateAll();
    if (gui) QApplication::restoreOverrideCursor();
}

void CNrvTStraw::OnMouseMove(DRAW_PARA* dp) { m_ptLast = dp->pt; }

// Esc ends the pick without storing a colour.
void CNrvTStraw::OnKeyDown(DRAW_PARA* dp)
{
    if (dp->nChar != 27) return;
    Deactivate(dp);
    if (m_pView) m_pView->SelectSelectionTool();
}
