/*
 * Collects clicks into two kinds of input: needle points that become one manual run object, and
 * node curves that hang on one another as branches. Mouse and key handlers change the phase and
 * the lists, while DrawOverlay paints the pending input by exclusive-or. Drawing the same state
 * twice removes it, so a handler calls DrawOverlay before it changes the state and again after.
 * Phase 0 is idle, phase 1 means that input is running. Needle points are held by value, finished
 * branches as heap records owned here.
 */
#include "tools/manual_branch_tools.h"

#include "afxvkeys.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "records/node_editing.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

bool IsStepBack(UINT c) { return c == VK_BACK || c == VK_DELETE; }
bool IsFinish(UINT c) { return c == VK_RETURN || c == VK_SPACE; }

int RunKindOfTool(int toolId)
{
    if (toolId == 14) return 50;
    if (toolId == 15) return 51;
    return 0;
}

}  // namespace

// ---- manual stitches ----------------------------------------------------------------------------

CNrvTManual::CNrvTManual(CNrvEmbView* view) : CNrvTPointInput(view) {}

void CNrvTManual::ResetInput(int)
{
    // The argument is ignored because the points are held by value. m_ptCur and m_nRunKind keep
    // old values, which the next click and the finishing key overwrite before they are used.
    m_nPhase = 0;
    m_listPoints.RemoveAll();
}

void CNrvTManual::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
}

void CNrvTManual::Deactivate(DRAW_PARA* dp)
{
    if (m_nPhase) DrawOverlay(dp);
    ResetInput(1);
}

int CNrvTManual::IsInputBusy() { return m_nPhase != 0; }

void CNrvTManual::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 0); }
void CNrvTManual::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 1); }
void CNrvTManual::OnLButtonUp(DRAW_PARA* dp) { SnapEvent(dp); }
void CNrvTManual::OnRButtonUp(DRAW_PARA* dp) { SnapEvent(dp); }

void CNrvTManual::Constrain(CTPoint& pt)
{
    if (m_listPoints.IsEmpty()) return;
    CTPoint last = m_listPoints.GetTail();
    // The angle is snapped before the length is cut, since shortening along the line keeps its
    // direction. With last at (0, 0), pt at (300, 400) and a limit of 100, the distance 500 is too
    // long and pt becomes (60, 80).
    SnapAbout15(last, pt);
    if (m_pView && m_pView->m_bManualStitchLimit && g_DistOfTwoPoint(last, pt) > m_pView->m_dMaxStitchLength) {
        CTPoint limited;
        CTPoint far = pt;
        g_GetLineInnerPoint(last, far, limited, m_pView->m_dMaxStitchLength);
        pt.x = limited.x;
        pt.y = limited.y;
    }
}

void CNrvTManual::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    // Read before the phase is set to 1: the first click of an input is neither constrained nor
    // marked as a right click.
    const int wasInput = m_nPhase == 1;
    if (wasInput) Constrain(pt);
    DrawOverlay(dp);
    m_nPhase = 1;
    m_ptCur = pt;
    BYTE kind = 0;
    if (right && wasInput) {
        kind = KIND_RIGHT;
    } else if (!m_listPoints.IsEmpty()) {
        const CTPoint last = m_listPoints.GetTail();
        const CNrvStyle* style = GetActiveStyle();
        // The limit is in hundredths of the length unit, so the fallback 1210 stands for a length
        // of 12.1, converted to design coordinates below.
        const int maxStitch = style ? style->m_nMachMaxStitch : 1210;
        const int m = g_FloatToInt(g_LengthToCoord(maxStitch / 100.0));
        // Ten coordinate units of slack are allowed: with m at 1000 a stitch of 1010 stays
        // unmarked and 1011 is marked. A stitch that leaves a right-clicked point is not marked,
        // however long it is.
        if (g_FloatToInt(g_DistOfTwoPoint(last, pt)) > m + 10 && last.nType != KIND_RIGHT) kind = KIND_LONG;
    }
    m_listPoints.AddTail(CTPoint(pt.x, pt.y, kind, 0));
    DrawOverlay(dp);
}

CNrvPrimitive* CNrvTManual::BuildObject(CNrvStyle* style)
{
    return new CNrvPManualRun(style, m_listPoints, m_nRunKind);
}

void CNrvTManual::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsStepBack(c)) {
        if (m_nPhase != 1) return;
        DrawOverlay(dp);
        if (!m_listPoints.IsEmpty()) m_listPoints.RemoveTail();
        if (m_listPoints.IsEmpty()) ResetInput(0);
        DrawOverlay(dp);
    } else if (IsFinish(c)) {
        if (m_nPhase == 0) {
            if (c == VK_RETURN && m_pView) m_pView->SelectDefaultTool();
            return;
        }
        if (m_listPoints.GetCount() < 2) return;
        DrawOverlay(dp);
        // BuildObject reads this field, so it must be set before the object is created.
        m_nRunKind = RunKindOfTool(dp->nToolId);
        CreateObject(dp, 0);
    } else if (c == VK_ESCAPE) {
        if (m_nPhase == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        ResetInput(0);
        DrawOverlay(dp);
    }
}

void CNrvTManual::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nPhase != 1 || m_listPoints.IsEmpty()) return;
    const CTPoint last = m_listPoints.GetTail();
    DrawRubberLine(dp, last, m_ptCur);
    CTPoint pt = dp->pt;
    Constrain(pt);
    ShowMeasure(last, pt);
    m_ptCur = pt;
    DrawRubberLine(dp, last, m_ptCur);
}

int CNrvTManual::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || m_nPhase != 1 || m_listPoints.IsEmpty()) return r;
    // Folding the background into the pen makes exclusive-or show the outline colour on an empty
    // view: a background of FFFFFF and an outline of 0000FF give a pen of FFFF00, and FFFFFF xor
    // FFFF00 is 0000FF again.
    CPen dotted(PS_DOT, 1, (COLORREF)(g_clrInputOutline ^ g_clrWorkViewBkColor));
    {
        CXorDrawing xor_(dp);
        POSITION p = m_listPoints.GetHeadPosition();
        CTPoint prev = m_listPoints.GetNext(p);
        while (p) {
            const CTPoint q = m_listPoints.GetNext(p);
            // Segments to and from the marked points are dotted; a long stitch's next one is not.
            bool dot = q.nType == KIND_LONG || q.nType == KIND_RIGHT || prev.nType == KIND_RIGHT;
            if (prev.nType == KIND_LONG && q.nType == 0) dot = false;
            CDcSelection sel(dp->pDC);
            sel.Pen(dot ? &dotted : &g_penInputOutline);
            g_DrawLine(dp, prev, q);
            prev = q;
        }
        g_DrawInputLine(dp, m_listPoints.GetTail(), m_ptCur);
    }
    return r;
}

// ---- branches -----------------------------------------------------------------------------------

CNrvTBranch::CNrvTBranch(CNrvEmbView* view) : CNrvTNodeInput(view) {}

CNrvTBranch::~CNrvTBranch() { g_FreeOutlines(m_listBranches); }

void CNrvTBranch::ResetInput(int freeOwned)
{
    // Freed whatever the argument says, because no created object takes these records over.
    g_FreeOutlines(m_listBranches);
    CNrvTNodeInput::ResetInput(freeOwned);
}

void CNrvTBranch::AttachStart(CTPoint& start)
{
    // The distance to beat at first; a branch this far away or farther is not chosen, and with no
    // winner the start stays where it was clicked.
    double best = 6000000;
    CComplexline* winner = nullptr;
    CTPoint onBest;
    for (POSITION p = m_listBranches.GetHeadPosition(); p;) {
        CComplexline* branch = m_listBranches.GetNext(p);
        CList<CTPoint, CTPoint> control, line;
        g_GetTBCtrlPointList(branch->m_listPoint, control, 0);
        g_TBCurveToLine(control, line, 0);
        CTPoint nearest;
        g_FixPointAtPolyline(line, start, nearest);
        const double d = g_DistOfTwoPoint(nearest, start);
        if (d < best) {
            best = d;
            winner = branch;
            onBest = nearest;
        }
    }
    if (!winner) return;
    // Just the position is moved; the node type from the click stays. The same point then becomes
    // a node of the branch, so both lines share it exactly.
    start.x = onBest.x;
    start.y = onBest.y;
    g_InsertNodeOnPath(winner->m_listPoint, start, 1.0, 0);
}

void CNrvTBranch::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    if (m_nPhase == 1 && !m_listNodes.IsEmpty()) SnapAbout15(m_listNodes.GetTail(), pt);
    // Must come before AttachStart, which adds a node to a branch that is part of the drawing to
    // be erased.
    DrawOverlay(dp);
    CTPoint node = ClickedNode(pt, right);
    // Phase 1 without nodes is the state a finished branch leaves behind; the very first branch
    // finds no earlier one and starts freely.
    if (m_nPhase == 1 && m_listNodes.IsEmpty() && !m_listBranches.IsEmpty()) AttachStart(node);
    m_nPhase = 1;
    m_listNodes.AddTail(node);
    // The cursor end keeps the clicked place while the node may have moved onto a branch, so the
    // rubber line joins the two.
    m_ptCur = pt;
    DrawOverlay(dp);
}

void CNrvTBranch::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsStepBack(c)) {
        if (m_nPhase != 1) return;
        DrawOverlay(dp);
        if (!m_listNodes.IsEmpty()) {
            m_listNodes.RemoveTail();
        } else if (!m_listBranches.IsEmpty()) {
            CComplexline* branch = m_listBranches.RemoveTail();
            // A finished branch is opened again: its points are copied back before the record is
            // deleted, and its last node becomes the cursor end. A branch A, B, C returns as nodes
            // A, B with a rubber line to C.
            m_listNodes.AddTail(&branch->m_listPoint);
            delete branch;
            if (!m_listNodes.IsEmpty()) {
                m_ptCur = m_listNodes.GetTail();
                m_listNodes.RemoveTail();
            }
        } else {
            m_nPhase = 0;
        }
        DrawOverlay(dp);
    } else if (IsFinish(c)) {
        if (m_nPhase != 1) return;
        DrawOverlay(dp);
        const INT_PTR n = m_listNodes.GetCount();
        if (n >= 2) {
            m_listBranches.AddTail(g_MakeInputOutline(m_listNodes, 0));
            m_listNodes.RemoveAll();
        } else if (n == 1) {
            m_listNodes.RemoveAll();
            m_nPhase = 0;
        } else {
            // No design object takes branch lines: the input ends without adding anything.
            if (CNrvStyle* style = GetActiveStyle()) style->DeselectAll();
            ResetInput(1);
        }
        DrawOverlay(dp);
    } else if (c == VK_ESCAPE) {
        if (m_nPhase == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        ResetInput(1);
        DrawOverlay(dp);
    }
}

int CNrvTBranch::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC) return r;
    CXorDrawing xor_(dp);
    for (POSITION p = m_listBranches.GetHeadPosition(); p;) DrawNodeCurve(dp, m_listBranches.GetNext(p)->m_listPoint, 0);
    if (m_nPhase == 1 && !m_listNodes.IsEmpty()) {
        DrawNodeCurve(dp, m_listNodes, 0);
        g_DrawInputLine(dp, m_listNodes.GetTail(), m_ptCur);
    }
    return r;
}
