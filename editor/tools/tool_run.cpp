/*
 * Collects the nodes of a running-stitch path from clicks and keys and turns them into one
 * CNrvPRun. m_nState drives the input: the first press moves it from 0 to 1, Return or Space ends
 * the path, and with g_bInputEnExit set the start and end points are then picked in states 2 and
 * 3. The feedback is XOR drawn, so it has to be drawn again with the old values before the path,
 * the state or m_ptLast changes. Finish stores the run kind and whether ends were picked, and
 * BuildObject reads both.
 */
#include "tools/tool_run.h"

#include "afxvkeys.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/run_object.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "view/nrvembview.h"

CNrvTRun::CNrvTRun(CNrvEmbView* view) : CNrvTPointInput(view) {}

int CNrvTRun::RunKindOfTool(int toolId)
{
    // Five tool ids map in order onto consecutive kinds, so tool 11 gives RUN_KIND_RUN + 2. Any
    // other id falls back to the plain run.
    if (toolId >= 9 && toolId <= 13) return RUN_KIND_RUN + (toolId - 9);
    return RUN_KIND_RUN;
}

void CNrvTRun::ResetInput(int)
{
    m_bStartPicked = 0;
    m_nState = 0;
    m_listPath.RemoveAll();
}

void CNrvTRun::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
}

void CNrvTRun::Deactivate(DRAW_PARA* dp)
{
    // Drawing the XOR overlay a second time removes it. This must come before ResetInput, because
    // DrawOverlay needs the path and a state other than 0.
    if (m_nState) DrawOverlay(dp);
    ResetInput(1);
}

int CNrvTRun::IsInputBusy() { return m_nState > 0; }

void CNrvTRun::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 0); }
void CNrvTRun::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 1); }
void CNrvTRun::OnLButtonUp(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTRun::OnLButtonDblClk(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTRun::OnRButtonUp(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTRun::OnMButtonDown(DRAW_PARA* dp) { SnapEvent(dp); }

void CNrvTRun::Constrain(CTPoint& pt, int limit)
{
    if (m_listPath.IsEmpty()) return;
    CTPoint anchor = m_listPath.GetTail();
    SnapAbout15(anchor, pt);
    // An unset longest stitch (0) limits nothing.
    const double s = m_pView ? m_pView->m_dMaxStitchLength : 0;
    // The direction is kept and only the length is cut: with s = 100, a point 250 away from the
    // last node is replaced by the one 100 along the same line.
    if (limit && g_bLimitInputRun && s > 0 && g_DistOfTwoPoint(anchor, pt) > s) {
        CTPoint far = pt, inner;
        g_GetLineInnerPoint(anchor, far, inner, s);
        pt.x = inner.x;
        pt.y = inner.y;
    }
}

void CNrvTRun::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    switch (m_nState) {
    case 0:
        DrawOverlay(dp);
        m_nState = 1;
        pt = ClickedNode(pt, right);
        m_listPath.AddTail(pt);
        m_ptLast = pt;
        DrawOverlay(dp);
        break;
    case 1:
        DrawOverlay(dp);
        // A right press passes limit 0, so its node snaps to the angle but may lie further away
        // than the longest stitch.
        Constrain(pt, !right);
        pt = ClickedNode(pt, right);
        m_listPath.AddTail(pt);
        m_ptLast = pt;
        DrawOverlay(dp);
        break;
    case 2:
        DrawOverlay(dp);
        m_ptStart = pt;
        // The flag is set between the two overlay calls, so the second one adds the square of the
        // start point.
        m_bStartPicked = 1;
        DrawOverlay(dp);
        m_nState = 3;
        break;
    default:
        m_ptEnd = pt;
        if (dp->pDC) {
            CXorDrawing xor_(dp);
            g_DrawInputPointSquare(dp, m_ptEnd);
        }
        Finish(dp);
        break;
    }
}

CNrvPrimitive* CNrvTRun::BuildObject(CNrvStyle* style)
{
    CList<CTPoint, CTPoint> control;
    g_GetTBCtrlPointList(m_listPath, control, 0);
    // Two nodes close to each other are a short line, not a loop of one node.
    const int closed = control.GetCount() > 2 ? g_ApplyClosingRule(control) : 0;
    auto* run = new CNrvPRun(style, control, m_nRunKind, closed);
    // Without picked ends the run gets no explicit start and end points.
    if (m_bWithEnds) {
        run->SetStartPoint(m_ptStart);
        run->SetEndPoint(m_ptEnd);
    }
    return run;
}

void CNrvTRun::Finish(DRAW_PARA* dp)
{
    // State 3 is reached only through the end-picking steps, so a path finished straight from
    // state 1 is built without ends.
    m_bWithEnds = m_nState == 3;
    m_nRunKind = RunKindOfTool(dp->nToolId);
    DrawOverlay(dp);
    CreateObject(dp, 0);
}

void CNrvTRun::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (c == VK_BACK || c == VK_DELETE) {
        switch (m_nState) {
        case 1:
            DrawOverlay(dp);
            if (!m_listPath.IsEmpty()) {
                m_listPath.RemoveTail();
                if (!m_listPath.IsEmpty()) {
                    DrawOverlay(dp);
                    return;
                }
            }
            // Removing the only node leaves nothing to extend, so the input returns to idle.
            ResetInput(0);
            break;
        case 2:
            DrawOverlay(dp);
            m_nState = 1;
            m_ptStart = m_listPath.GetHead();
            DrawOverlay(dp);
            break;
        case 3:
            DrawOverlay(dp);
            m_bStartPicked = 0;
            m_nState = 2;
            m_ptEnd = m_listPath.GetTail();
            DrawOverlay(dp);
            break;
        default:
            break;
        }
    } else if (c == VK_RETURN || c == VK_SPACE) {
        switch (m_nState) {
        case 0:
            if (c == VK_SPACE && m_pView) m_pView->SelectDefaultTool();
            break;
        case 1:
            // One node makes no line; the key is ignored and the input goes on.
            if (m_listPath.GetCount() < 2) return;
            if (g_bInputEnExit) {
                // From state 2 on, DrawOverlay no longer draws the rubber line, so it has to be
                // erased here while it is still known.
                DrawRubberLine(dp, m_listPath.GetTail(), m_ptLast);
                m_nState = 2;
                // The path's own ends are the defaults, used when Return or Space is pressed
                // instead of clicking a point.
                m_ptStart = m_listPath.GetHead();
                m_ptEnd = m_listPath.GetTail();
            } else {
                Finish(dp);
            }
            break;
        case 2:
            m_nState = 3;
            break;
        default:
            Finish(dp);
            break;
        }
    } else if (c == VK_ESCAPE) {
        if (m_nState == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        ResetInput(0);
        ShowCursorOverlay(dp);
    }
}

void CNrvTRun::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nState != 1 || m_listPath.IsEmpty()) return;
    const CTPoint last = m_listPath.GetTail();
    // This first call erases the old line, so m_ptLast must still hold the point it was drawn to.
    DrawRubberLine(dp, last, m_ptLast);
    m_ptLast = dp->pt;
    Constrain(m_ptLast, 1);
    ShowMeasure(last, m_ptLast);
    DrawRubberLine(dp, last, m_ptLast);
}

int CNrvTRun::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || m_nState == 0 || m_listPath.IsEmpty()) return r;
    CXorDrawing xor_(dp);
    CList<CTPoint, CTPoint> control;
    g_GetTBCtrlPointList(m_listPath, control, 0);
    g_DrawInputCurve(dp, &control, 0);
    if (m_nState == 1) g_DrawInputLine(dp, m_listPath.GetTail(), m_ptLast);
    if (g_bRunShowCtrlPoint) DrawNodeMarks(dp, m_listPath);
    if (m_nState >= 2 && m_bStartPicked) g_DrawInputPointSquare(dp, m_ptStart);
    return r;
}
