/*
 * Takes the input for a bead run along a curve, for a sequin fill and for a run of hand-placed
 * points, some carrying a sequin kind. The bead and manual tools gather clicks in a list, preview
 * it in exclusive-or and, on Enter or Space, erase the preview and call CreateObject, which reads
 * the list back through BuildObject. The fill leaves its input to CNrvTComplex and changes only
 * the finishing keys and the prompt. In the manual tool a point's nType carries its sequin kind
 * from the click to the finished object.
 */
#include "tools/sequin_bead_tools.h"

#include "afxvkeys.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"
#include "primitives/run_object.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

bool IsStepBack(UINT c) { return c == VK_BACK || c == VK_DELETE; }
bool IsFinish(UINT c) { return c == VK_RETURN || c == VK_SPACE; }

constexpr int RUN_KIND_MANUAL_SEQUIN = 52;
// Point types from 30 up are drawn as sequin symbols, lower ones as squares.
constexpr BYTE FIRST_SEQUIN_KIND = 30;

}  // namespace

// ---- beads --------------------------------------------------------------------------------------

CNrvTBead::CNrvTBead(CNrvEmbView* view) : CNrvTNodeInput(view) {}

// Repaints the client area around the flattened path, widened by 200 on each side: a span of 300
// to 500 becomes 100 to 700. An empty list has no bounds, so nothing is invalidated.
void CNrvTBead::InvalidatePath(DRAW_PARA* dp)
{
    if (!m_pView || m_listNodes.IsEmpty()) return;
    CList<CTPoint, CTPoint> control, flat;
    g_GetTBCtrlPointList(m_listNodes, control, 0);
    g_TBCurveToLine(control, flat, 0);
    RECT px;
    g_DesignToClientRect(*dp, g_GetListBoundRect(flat), px);
    CRect r(px);
    r.InflateRect(200, 200);
    m_pView->InvalidateRect(&r, FALSE);
}

void CNrvTBead::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    if (m_nPhase == 1 && !m_listNodes.IsEmpty()) SnapAbout15(m_listNodes.GetTail(), pt);
    DrawOverlay(dp);
    m_nPhase = 1;
    m_listNodes.AddTail(ClickedNode(pt, right));
    m_ptCur = pt;
    DrawOverlay(dp);
    // Runs after the node is added, so the area takes in the new stretch of curve.
    InvalidatePath(dp);
}

// A forced close computes the curve as a ring and keeps every node. Otherwise it is computed open
// and the closing rule decides: ends 300 apart lose the last point and close, ends 800 apart stay
// open.
CNrvPrimitive* CNrvTBead::BuildObject(CNrvStyle* style)
{
    CList<CTPoint, CTPoint> control;
    int closed = 1;
    if (m_bForceClosed) {
        g_GetTBCtrlPointList(m_listNodes, control, 1);
    } else {
        g_GetTBCtrlPointList(m_listNodes, control, 0);
        closed = g_ApplyClosingRule(control);
    }
    return new CNrvPRun(style, control, RUN_KIND_AUTO_BEAD, closed);
}

void CNrvTBead::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsStepBack(c)) {
        if (m_nPhase != 1) return;
        // Must come before the node is removed, so that the area still covers the stretch about to
        // vanish.
        InvalidatePath(dp);
        DrawOverlay(dp);
        if (!m_listNodes.IsEmpty()) m_listNodes.RemoveTail();
        if (m_listNodes.IsEmpty()) ResetInput(0);
        DrawOverlay(dp);
    } else if (IsFinish(c)) {
        if (m_nPhase != 1 || m_listNodes.GetCount() < 2) return;
        DrawOverlay(dp);
        // Space always closes the path; Enter closes it when its ends nearly meet.
        m_bForceClosed = c == VK_SPACE;
        // BuildObject receives only the style, so the choice of closing reaches it through
        // m_bForceClosed, which stays set just for this call.
        CreateObject(dp, 0);
        m_bForceClosed = 0;
    } else if (c == VK_ESCAPE) {
        if (m_nPhase == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        ResetInput(0);
        DrawOverlay(dp);
    }
}

// ---- sequin fill --------------------------------------------------------------------------------

CNrvTFillSequin::CNrvTFillSequin(CNrvEmbView* view) : CNrvTComplex(view) {}

void CNrvTFillSequin::OnKeyDown(DRAW_PARA* dp)
{
    // No direction line: closing the last outline makes the fill; idle, the run tools come back here.
    if (IsFinish(dp->nChar)) FinishKey(dp, 0, 49);
    else CNrvTComplex::OnKeyDown(dp);
}

// Depends on the base's number for the outline step: if 52501 changes there, it must change here
// too, or each step would show 52596.
int CNrvTFillSequin::StepPromptId() const
{
    // The sequin fill's own name, and Enter after the outlines makes it.
    return CNrvTComplex::StepPromptId() == 52501 ? 52597 : 52596;
}

// ---- manual sequins -----------------------------------------------------------------------------

CNrvTMSequin::CNrvTMSequin(CNrvEmbView* view) : CNrvTPointInput(view) {}

// Maps a sequin kind to its index in the style's m_DefSequinInfo: 47 gives 2 and 52 gives 3. Kinds
// such as 40 or 56 give -1, for which DrawSymbol draws nothing.
int CNrvTMSequin::SequinEntryOfKind(int kind)
{
    if (kind == 30) return 0;
    if (kind == 31 || kind == 45) return 1;
    if (kind == 32 || (kind >= 46 && kind <= 48)) return 2;
    if (kind == 33 || (kind >= 49 && kind <= 55)) return 3;
    return -1;
}

void CNrvTMSequin::ResetInput(int)
{
    m_nPhase = 0;
    // Says that no cursor symbol is on screen, so callers erase the preview first; a symbol still
    // drawn would no longer be removed by the next mouse move.
    m_bSymbolShown = 0;
    m_listPoints.RemoveAll();
}

void CNrvTMSequin::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
}

void CNrvTMSequin::Deactivate(DRAW_PARA* dp)
{
    // Not tied to the phase, because the symbol follows the cursor even before the first point.
    DrawOverlay(dp);
    ResetInput(1);
}

int CNrvTMSequin::IsInputBusy() { return m_nPhase != 0; }

void CNrvTMSequin::OnLButtonDown(DRAW_PARA* dp) { AddPoint(dp, 0); }
void CNrvTMSequin::OnRButtonDown(DRAW_PARA* dp) { AddPoint(dp, 1); }

// A left click stores the point with the event's type; a right click after the first point stores
// the style's current sequin kind in nType. m_ptCur is not moved here, so the symbol stays where
// the last mouse move drew it.
void CNrvTMSequin::AddPoint(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    if (m_nPhase == 1 && !m_listPoints.IsEmpty()) SnapAbout15(m_listPoints.GetTail(), pt);
    CNrvStyle* style = GetActiveStyle();
    DrawOverlay(dp);
    // The first point is a needle point whichever button placed it.
    if (right && m_nPhase == 1 && style) pt.nType = style->m_DefOutlineType.m_SequinRun.m_nSequinType;
    m_nPhase = 1;
    m_listPoints.AddTail(pt);
    DrawOverlay(dp);
}

CNrvPrimitive* CNrvTMSequin::BuildObject(CNrvStyle* style)
{
    // The points go in as entered, with no curve computed, and their types tell the run where
    // sequins sit.
    return new CNrvPManualRun(style, m_listPoints, RUN_KIND_MANUAL_SEQUIN);
}

void CNrvTMSequin::DrawSymbol(DRAW_PARA* dp, int kind, CTPoint at)
{
    const int entry = SequinEntryOfKind(kind);
    CNrvStyle* style = GetActiveStyle();
    if (entry < 0 || !style) return;
    const CSequinInfo& info = style->m_DefSequinInfo[entry];
    // The colour is combined with the background beforehand so that exclusive-or drawing shows the
    // true one: 0x0000FF on white 0xFFFFFF is drawn as 0xFFFF00, which over white gives 0x0000FF.
    // Drawing it again restores the background.
    DrawSequinMarker(dp, info, info.m_clrColor ^ (COLORREF)g_clrWorkViewBkColor, at.x, at.y, R2_XORPEN);
}

void CNrvTMSequin::DrawCursorPart(DRAW_PARA* dp)
{
    if (!dp->pDC) return;
    if (m_nPhase == 1 && !m_listPoints.IsEmpty()) DrawRubberLine(dp, m_listPoints.GetTail(), m_ptCur);
    CNrvStyle* style = GetActiveStyle();
    if (style) DrawSymbol(dp, style->m_DefOutlineType.m_SequinRun.m_nSequinType, m_ptCur);
}

void CNrvTMSequin::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    // Before the first move there is no symbol to erase, and drawing one here would leave a stray
    // mark.
    if (m_bSymbolShown) DrawCursorPart(dp);
    CTPoint pt = dp->pt;
    if (m_nPhase == 1 && !m_listPoints.IsEmpty()) {
        SnapAbout15(m_listPoints.GetTail(), pt);
        ShowMeasure(m_listPoints.GetTail(), pt);
    }
    m_ptCur = pt;
    m_bSymbolShown = 1;
    DrawCursorPart(dp);
}

int CNrvTMSequin::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC) return r;
    if (m_bSymbolShown) DrawCursorPart(dp);
    if (m_nPhase != 1 || m_listPoints.IsEmpty()) return r;
    // The polyline gets a copy with sequin kinds set to 0, so it sees plain points there; the real
    // list keeps the kinds for the symbols below.
    CList<CTPoint, CTPoint> plain;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        CTPoint t = m_listPoints.GetNext(p);
        if (t.nType >= FIRST_SEQUIN_KIND) t.nType = 0;
        plain.AddTail(t);
    }
    CXorDrawing xor_(dp);
    g_DrawInputPolyline(dp, &plain);
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        const CTPoint t = m_listPoints.GetNext(p);
        if (t.nType >= FIRST_SEQUIN_KIND) DrawSymbol(dp, t.nType, t);
        else g_DrawInputPointSquare(dp, t);
    }
    return r;
}

void CNrvTMSequin::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsStepBack(c)) {
        if (m_nPhase != 1) return;
        DrawOverlay(dp);
        if (!m_listPoints.IsEmpty()) m_listPoints.RemoveTail();
        if (m_listPoints.IsEmpty()) ResetInput(0);
        DrawOverlay(dp);
    } else if (IsFinish(c)) {
        // One point is enough to try, unlike the bead path, which needs two; if the constructor
        // throws an MFC exception, CreateObject drops the input.
        if (m_nPhase != 1) return;
        DrawOverlay(dp);
        CreateObject(dp, 0);
    } else if (c == VK_ESCAPE) {
        if (m_nPhase == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        // Clears the symbol flag as well, so the cursor symbol returns only with the next mouse
        // move.
        ResetInput(0);
        DrawOverlay(dp);
    }
}
