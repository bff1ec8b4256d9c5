/*
 * Runs the input of three fills: a centre line with an optional width, a complex fill of several
 * outlines with an optional direction, and an ellipse given by its centre and two axes. Clicks and
 * moves fill the pending points, the finishing key moves a tool to its next step or creates the
 * object, and the step-back keys undo one step. BuildObject reads the tool's fields, so those must
 * be complete before CreateObject is called. The pending input is drawn by exclusive-or and has to
 * be erased before the state it was drawn from changes.
 */
#include "tools/outline_input_tools.h"

#include <cmath>

#include "afxvkeys.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "primitives/circle.h"
#include "primitives/complex.h"
#include "quorith/angles.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/path_geometry.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace {

bool IsStepBack(UINT c) { return c == VK_BACK || c == VK_DELETE; }
bool IsFinish(UINT c) { return c == VK_RETURN || c == VK_SPACE; }

}  // namespace

// ---- centre line --------------------------------------------------------------------------------

CNrvTCentric::CNrvTCentric(CNrvEmbView* view) : CNrvTPointInput(view) {}

void CNrvTCentric::ResetInput(int)
{
    // The argument has no meaning here, as the nodes are held by value. The width points stay as
    // they are, since m_nWidthClicks tells whether they count.
    m_nPhase = 0;
    m_nWidthClicks = 0;
    m_listNodes.RemoveAll();
}

void CNrvTCentric::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
}

void CNrvTCentric::Deactivate(DRAW_PARA* dp)
{
    if (m_nPhase) DrawOverlay(dp);
    ResetInput(1);
}

int CNrvTCentric::IsInputBusy() { return m_nPhase > 0; }

void CNrvTCentric::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 0); }
void CNrvTCentric::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 1); }

void CNrvTCentric::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    if (m_nPhase == 1 && !m_listNodes.IsEmpty()) SnapAbout15(m_listNodes.GetTail(), pt);
    else if (m_nPhase == 2 && m_nWidthClicks == 1) SnapAbout15(m_ptWidthStart, pt);
    if (m_nPhase == 2 && m_nWidthClicks == 1) {
        // A second width click on the first one is ignored, so the tool keeps waiting instead of
        // setting a width of zero.
        if (pt == m_ptWidthStart) return;
        DrawOverlay(dp);
        m_ptWidthEnd = pt;
        Finish(dp, 1);
        return;
    }
    DrawOverlay(dp);
    if (m_nPhase == 0) {
        m_nPhase = 1;
        m_listNodes.AddTail(pt);
    } else if (m_nPhase == 1) {
        m_listNodes.AddTail(ClickedNode(pt, right));
    } else {
        // Both ends start at the click, so the width line has no length until the pointer moves.
        m_ptWidthStart = m_ptWidthEnd = pt;
        m_nWidthClicks = 1;
    }
    m_ptCur = pt;
    DrawOverlay(dp);
}

void CNrvTCentric::Finish(DRAW_PARA* dp, int withWidth)
{
    CNrvStyle* style = GetActiveStyle();
    RECT grow{0, 0, 0, 0};
    if (withWidth && style) {
        const double d = g_DistOfTwoPoint(m_ptWidthStart, m_ptWidthEnd);
        // Stored in hundredths: a line of length 2.5 gives 250. It goes into the style's default
        // fill before CreateObject runs, as the object is built from that style.
        style->m_DefFillType.m_InputCenterC.m_nWidth = g_FloatToInt(g_CoordToLength(d) * 100.0);
        // The + 1 keeps the rectangle from being empty when the width line is level or upright.
        grow = RECT{std::min(m_ptWidthStart.x, m_ptWidthEnd.x), std::min(m_ptWidthStart.y, m_ptWidthEnd.y),
                    std::max(m_ptWidthStart.x, m_ptWidthEnd.x) + 1, std::max(m_ptWidthStart.y, m_ptWidthEnd.y) + 1};
    }
    CreateObject(dp, 1, withWidth ? &grow : nullptr);
}

CNrvPrimitive* CNrvTCentric::BuildObject(CNrvStyle* style)
{
    CList<CTPoint, CTPoint> control;
    g_GetTBCtrlPointList(m_listNodes, control, 0);
    // Works on the control points, not on the clicked nodes, and its result tells the new object
    // whether the line is closed.
    const int closed = g_ApplyClosingRule(control);
    return new CNrvPCentric(style, control, closed);
}

void CNrvTCentric::DrawWidthLine(DRAW_PARA* dp)
{
    CXorDrawing xor_(dp);
    g_DrawInputLine(dp, m_ptWidthStart, m_ptWidthEnd);
    g_DrawInputPointSquare(dp, m_ptWidthStart);
    g_DrawInputPointSquare(dp, m_ptWidthEnd);
}

void CNrvTCentric::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nPhase == 1 && !m_listNodes.IsEmpty()) {
        const CTPoint last = m_listNodes.GetTail();
        DrawRubberLine(dp, last, m_ptCur);
        CTPoint pt = dp->pt;
        SnapAbout15(last, pt);
        ShowMeasure(last, pt);
        m_ptCur = pt;
        DrawRubberLine(dp, last, m_ptCur);
    } else if (m_nPhase == 2 && m_nWidthClicks == 1) {
        // This drawing erases the line at its old end and the one below shows it at the new end,
        // so m_ptWidthEnd must change between the two.
        if (dp->pDC) DrawWidthLine(dp);
        CTPoint pt = dp->pt;
        SnapAbout15(m_ptWidthStart, pt);
        ShowMeasure(m_ptWidthStart, pt);
        m_ptWidthEnd = pt;
        double len = g_CoordToLength(g_DistOfTwoPoint(m_ptWidthStart, m_ptWidthEnd));
        // Lengths are in millimetres here: 25.4 reads 1.00 in inches.
        if (g_bUseInchSize) len /= 25.4;
        dp->strReadout1.Format(L"%.2f", len);
        dp->strReadout2.Empty();
        if (dp->pDC) DrawWidthLine(dp);
    }
}

void CNrvTCentric::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsStepBack(c)) {
        if (m_nPhase == 1) {
            DrawOverlay(dp);
            if (!m_listNodes.IsEmpty()) m_listNodes.RemoveTail();
            if (m_listNodes.IsEmpty()) ResetInput(0);
            DrawOverlay(dp);
        } else if (m_nPhase == 2 && m_nWidthClicks == 1) {
            DrawOverlay(dp);
            // Drops the started width line alone; the centre line's nodes stay, and before the
            // first width click the step-back keys do nothing in this phase.
            m_nWidthClicks = 0;
            DrawOverlay(dp);
        }
    } else if (IsFinish(c)) {
        if (m_nPhase == 0) {
            if (c == VK_RETURN && m_pView) {
                m_pView->SelectManualRunTool();
                m_pView->SetDefaultToolId(8);
            }
            return;
        }
        if (m_listNodes.GetCount() <= 1) return;
        DrawOverlay(dp);
        if (m_nPhase == 1) {
            m_nPhase = 2;
            m_nWidthClicks = 0;
            DrawOverlay(dp);
        } else {
            // Finishing by key leaves the style's default width unchanged, even when a width line
            // has been started.
            Finish(dp, 0);
        }
    } else if (c == VK_ESCAPE) {
        if (m_nPhase == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        ResetInput(0);
        DrawOverlay(dp);
    }
}

int CNrvTCentric::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || m_listNodes.IsEmpty() || (m_nPhase != 1 && m_nPhase != 2)) return r;
    CXorDrawing xor_(dp);
    DrawNodeCurve(dp, m_listNodes, 0);
    if (m_nPhase == 1) g_DrawInputLine(dp, m_listNodes.GetTail(), m_ptCur);
    else if (m_nWidthClicks == 1) {
        g_DrawInputLine(dp, m_ptWidthStart, m_ptWidthEnd);
        g_DrawInputPointSquare(dp, m_ptWidthStart);
        g_DrawInputPointSquare(dp, m_ptWidthEnd);
    }
    return r;
}

// ---- complex fill -------------------------------------------------------------------------------

CNrvTComplex::CNrvTComplex(CNrvEmbView* view) : CNrvTPointInput(view) {}

CNrvTComplex::~CNrvTComplex() { g_FreeOutlines(m_listOutlines); }

void CNrvTComplex::ResetInput(int freeOwned)
{
    // The list holds pointers, and emptying it deletes nothing. With freeOwned 0 the records must
    // already belong to an object, or the list must be empty.
    if (freeOwned) g_FreeOutlines(m_listOutlines);
    // After a creation the records belong to the new object.
    m_listOutlines.RemoveAll();
    m_listNodes.RemoveAll();
    m_nPhase = 0;
    m_nDirClicks = 0;
    m_bExtending = 0;
    m_pTarget = nullptr;
}

void CNrvTComplex::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
    ShowStepPrompt();
}

void CNrvTComplex::ShowStepPrompt()
{
    // A creation may have handed the view to another tool, whose prompt stays.
    if (!m_pView || m_pView->m_pCurTool != this) return;
    g_FrameServices().SetStatusPrompt(g_LoadResString(StepPromptId()));
}

int CNrvTComplex::StepPromptId() const
{
    if (m_nPhase == 2) return 52502;  // the direction line
    if (m_nPhase == 1 && m_listNodes.IsEmpty() && !m_listOutlines.IsEmpty()) return 52501;  // holes
    return 52500;  // the outline's points
}

void CNrvTComplex::Deactivate(DRAW_PARA* dp)
{
    if (m_nPhase) DrawOverlay(dp);
    ResetInput(1);
}

int CNrvTComplex::IsInputBusy() { return m_nPhase == 1 || m_nPhase == 2; }

void CNrvTComplex::BeginAddHoles(CNrvPrimitive* obj)
{
    auto* complex = dynamic_cast<CNrvPComplex*>(obj);
    if (!complex) return;
    g_FreeOutlines(m_listOutlines);
    m_pTarget = obj;
    m_bExtending = 1;
    CObList copies;
    // The tool edits and owns copies of the object's outlines, so cancelling frees them and leaves
    // the object as it was.
    complex->CopyAnchorLines(copies);
    for (POSITION p = copies.GetHeadPosition(); p;) m_listOutlines.AddTail(static_cast<CComplexline*>(copies.GetNext(p)));
    // Phase 1 without nodes is the state after a closed outline, so the next click begins a
    // further one.
    m_nPhase = 1;
    m_listNodes.RemoveAll();
    // The next paint draws the outlines through the overlay.
    if (m_pView) m_pView->InvalidateAll();
}

void CNrvTComplex::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 0); }
void CNrvTComplex::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 1); }

void CNrvTComplex::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    if (m_nPhase == 1 && !m_listNodes.IsEmpty()) SnapAbout15(m_listNodes.GetTail(), pt);
    else if (m_nPhase == 2 && m_nDirClicks == 1) SnapAbout15(m_ptDirStart, pt);
    DrawOverlay(dp);
    if (m_nPhase == 2) {
        if (m_nDirClicks == 0) {
            m_ptDirStart = m_ptDirEnd = pt;
            m_nDirClicks = 1;
            DrawOverlay(dp);
        } else {
            m_ptDirEnd = pt;
            Create(dp, 1);
            ShowStepPrompt();
        }
        return;
    }
    m_nPhase = 1;
    m_listNodes.AddTail(ClickedNode(pt, right));
    m_ptCur = pt;
    DrawOverlay(dp);
    ShowStepPrompt();
}

CNrvPrimitive* CNrvTComplex::BuildObject(CNrvStyle* style)
{
    for (POSITION p = m_listOutlines.GetHeadPosition(); p;) {
        CComplexline* line = m_listOutlines.GetNext(p);
        CList<CTPoint, CTPoint> control;
        // The nodes in the record are replaced by control points in place, so from here on the
        // record no longer holds what StepBack would reopen.
        g_GetTBCtrlPointList(line->m_listPoint, control, 1);
        line->m_listPoint.RemoveAll();
        line->m_listPoint.AddTail(&control);
    }
    auto* obj = new CNrvPComplex(style, m_listOutlines, 1);
    // The object took the records over.
    m_listOutlines.RemoveAll();
    if (m_bUseDirection) obj->SetStartEndPoints(m_ptDirStart, m_ptDirEnd);
    return obj;
}

void CNrvTComplex::Create(DRAW_PARA* dp, int withDirection)
{
    // Carries the choice to BuildObject, which has no parameter for it; cleared afterwards so that
    // a later creation does not pick up an old direction.
    m_bUseDirection = withDirection;
    CreateObject(dp, 1);
    m_bUseDirection = 0;
}

// The meaning of the key follows from the state, tested in this order: idle switches tools, the
// direction step creates without a direction, pending nodes are closed or dropped, and with no
// pending nodes the outlines go to the extended object, to the direction step or straight into a
// new object.
void CNrvTComplex::FinishKey(DRAW_PARA* dp, int withDirectionPhase, int defaultToolId)
{
    const UINT c = dp->nChar;
    if (m_nPhase == 0) {
        if (!m_pView) return;
        if (c == VK_RETURN) m_pView->SelectManualRunTool();
        else m_pView->SelectRunTool();
        m_pView->SetDefaultToolId(defaultToolId);
        return;
    }
    if (m_nPhase == 2) {
        DrawOverlay(dp);
        Create(dp, 0);
        ShowStepPrompt();
        return;
    }
    const INT_PTR n = m_listNodes.GetCount();
    // Three nodes are the least that can enclose an area, so 3 make an outline while 1 or 2 are
    // dropped. Outlines closed earlier stay in the list both times.
    if (n >= 3) {
        DrawOverlay(dp);
        m_listOutlines.AddTail(g_MakeInputOutline(m_listNodes, 1));
        m_listNodes.RemoveAll();
        DrawOverlay(dp);
    } else if (n >= 1) {
        DrawOverlay(dp);
        m_listNodes.RemoveAll();
        m_nPhase = 0;
        DrawOverlay(dp);
    } else if (m_bExtending) {
        if (m_listOutlines.IsEmpty()) {
            if (m_pView) m_pView->SelectSelectionTool();
            return;
        }
        CToolWaitCursor wait;
        DrawOverlay(dp);
        CNrvStyle* style = GetActiveStyle();
        RECT rc{0, 0, 0, 0};
        CObList lines;
        for (POSITION p = m_listOutlines.GetHeadPosition(); p;) lines.AddTail(m_listOutlines.GetNext(p));
        // The fill may have left the design (an undo) while its outlines were edited.
        if (style && m_pTarget && style->HasObject(m_pTarget)) style->ReplaceComplexOutlines(rc, m_pTarget, lines);
        // A repaint rectangle with area is the sign that the records were taken over. Then the
        // list is emptied before ResetInput(1), which would otherwise free records now in use; if
        // they were not taken, that call frees them.
        const bool taken = rc.right > rc.left || rc.bottom > rc.top;
        if (taken) m_listOutlines.RemoveAll();
        if (m_pView) m_pView->UpdateDesignStatus();
        ResetInput(1);
        InvalidateDesignRect(dp, rc);
        ShowCursorOverlay(dp);
    } else if (withDirectionPhase) {
        DrawOverlay(dp);
        m_nPhase = 2;
        m_nDirClicks = 0;
        DrawOverlay(dp);
    } else {
        DrawOverlay(dp);
        MakeFromOutlines(dp);
    }
    ShowStepPrompt();
}

void CNrvTComplex::MakeFromOutlines(DRAW_PARA* dp) { Create(dp, 0); }

void CNrvTComplex::StepBack(DRAW_PARA* dp)
{
    if (m_nPhase == 1) {
        DrawOverlay(dp);
        if (!m_listNodes.IsEmpty()) {
            m_listNodes.RemoveTail();
            if (m_listNodes.IsEmpty()) m_nPhase = 0;
        } else if (!m_listOutlines.IsEmpty()) {
            // The last outline is opened again: copied out before its record is deleted, with its
            // last node as the cursor end. Nodes A, B, C, D come back as A, B, C and a rubber line
            // to D.
            CComplexline* line = m_listOutlines.RemoveTail();
            m_listNodes.AddTail(&line->m_listPoint);
            delete line;
            if (!m_listNodes.IsEmpty()) {
                m_ptCur = m_listNodes.GetTail();
                m_listNodes.RemoveTail();
            }
        } else {
            m_nPhase = 0;
        }
        DrawOverlay(dp);
    } else if (m_nPhase == 2 && m_nDirClicks == 1) {
        DrawOverlay(dp);
        m_nDirClicks = 0;
        DrawOverlay(dp);
    }
    ShowStepPrompt();
}

void CNrvTComplex::Cancel(DRAW_PARA* dp)
{
    if (m_nPhase == 0) return IdleEscape(dp);
    DrawOverlay(dp);
    ResetInput(1);
    DrawOverlay(dp);
    ShowStepPrompt();
}

void CNrvTComplex::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsStepBack(c)) StepBack(dp);
    else if (IsFinish(c)) FinishKey(dp, 1, 6);
    else if (c == VK_ESCAPE) Cancel(dp);
}

// Sets no drawing mode itself, so the caller must have a CXorDrawing in force; drawing it again
// with the same ends then erases it.
void CNrvTComplex::DrawDirectionLine(DRAW_PARA* dp)
{
    g_DrawInputLine(dp, m_ptDirStart, m_ptDirEnd);
    g_DrawInputPointSquare(dp, m_ptDirStart);
    g_DrawInputPointSquare(dp, m_ptDirEnd);
}

void CNrvTComplex::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nPhase == 1 && !m_listNodes.IsEmpty()) {
        const CTPoint last = m_listNodes.GetTail();
        DrawRubberLine(dp, last, m_ptCur);
        CTPoint pt = dp->pt;
        SnapAbout15(last, pt);
        ShowMeasure(last, pt);
        m_ptCur = pt;
        DrawRubberLine(dp, last, m_ptCur);
    } else if (m_nPhase == 2 && m_nDirClicks == 1) {
        CTPoint pt = dp->pt;
        SnapAbout15(m_ptDirStart, pt);
        ShowMeasure(m_ptDirStart, pt);
        if (!dp->pDC) {
            // Without a device context nothing can be drawn, but the end still follows the
            // pointer.
            m_ptDirEnd = pt;
            return;
        }
        CXorDrawing xor_(dp);
        DrawDirectionLine(dp);
        m_ptDirEnd = pt;
        DrawDirectionLine(dp);
    }
}

int CNrvTComplex::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC) return r;
    CXorDrawing xor_(dp);
    // Drawn in the direction step too, where the outlines are complete and no nodes are pending.
    for (POSITION p = m_listOutlines.GetHeadPosition(); p;) DrawNodeCurve(dp, m_listOutlines.GetNext(p)->m_listPoint, 1);
    if (m_nPhase == 1 && !m_listNodes.IsEmpty()) {
        DrawNodeCurve(dp, m_listNodes, 0);
        g_DrawInputLine(dp, m_listNodes.GetTail(), m_ptCur);
    } else if (m_nPhase == 2 && m_nDirClicks == 1) {
        DrawDirectionLine(dp);
    }
    return r;
}

// ---- circle fill --------------------------------------------------------------------------------

CNrvTCircle::CNrvTCircle(CNrvEmbView* view) : CNrvTPointInput(view) {}

void CNrvTCircle::ResetInput(int)
{
    m_nPhase = 0;
    m_bFirstAxis = 0;
    m_bSecondAxis = 0;
}

void CNrvTCircle::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
}

void CNrvTCircle::Deactivate(DRAW_PARA* dp)
{
    if (m_nPhase) DrawOverlay(dp);
    ResetInput(1);
}

void CNrvTCircle::OnLButtonDown(DRAW_PARA* dp)
{
    SnapEvent(dp);
    TakePoint(dp, dp->pt);
}

void CNrvTCircle::OnRButtonDown(DRAW_PARA* dp) { OnLButtonDown(dp); }

namespace {

// The point at distance d from c towards a, turned a quarter about c.
CTPoint QuarterTurned(CTPoint c, CTPoint a, double d)
{
    CTPoint out;
    // For c = (0, 0), a = (100, 0) and d = 40 this gives (40, 0), which the turn then carries onto
    // the y axis, 40 from c.
    g_GetLineInnerPoint(c, a, out, d);
    g_RotationPoint(c, out, M_PI / 2);
    return out;
}

}  // namespace

void CNrvTCircle::TakePoint(DRAW_PARA* dp, CTPoint pt, int snap)
{
    if (m_nPhase == 0) {
        DrawOverlay(dp);
        // Starting with all five points at the centre keeps the preview free of points from an
        // earlier shape, which ResetInput leaves in place.
        m_ptC = m_ptA = m_ptB = m_ptD = m_ptE = pt;
        m_nPhase = 1;
        DrawOverlay(dp);
        return;
    }
    if (snap) SnapAbout15(m_ptC, pt);
    if (!m_bFirstAxis) {
        const double r = g_DistOfTwoPoint(pt, m_ptC);
        if (r < 1e-15) return;
        DrawOverlay(dp);
        m_ptA = m_ptB = pt;
        // Puts the other end of the axis opposite the click: with the centre at (100, 100) and A
        // at (150, 100), r is 50 and B becomes (50, 100).
        g_GetLineExtendPoint(m_ptA, m_ptC, m_ptB, r);
        m_bFirstAxis = 1;
        DrawOverlay(dp);
    } else if (!m_bSecondAxis) {
        // The click's distance from the first axis is what counts, not its place along it: with
        // the axis on y = 0, a click at (70, 40) gives a half axis of 40 at right angles through
        // the centre.
        const double d = g_DistOfPointToLine(pt, m_ptA, m_ptB);
        // Written with ! so that a distance that is not a number is refused as well as zero.
        if (!(d > 1e-15)) return;
        DrawOverlay(dp);
        m_ptD = QuarterTurned(m_ptC, m_ptA, d);
        m_ptE = QuarterTurned(m_ptC, m_ptB, d);
        m_bSecondAxis = 1;
        DrawOverlay(dp);
    }
}

CNrvPrimitive* CNrvTCircle::BuildObject(CNrvStyle* style) { return new CNrvPCircle(style, m_ptC, m_ptA, m_ptD); }

void CNrvTCircle::Commit(DRAW_PARA* dp)
{
    DrawOverlay(dp);
    CreateObject(dp, 1);
}

void CNrvTCircle::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    // Enter and Space always act as the next click or finish; the other keys while input runs.
    if (IsFinish(c) || (m_nPhase == 1 && (IsStepBack(c) || c == VK_ESCAPE))) dp->bKeyTaken = 1;
    // Delete steps back as Backspace does, as in the other input tools.
    if (IsStepBack(c)) {
        if (m_nPhase != 1) return;
        DrawOverlay(dp);
        // Undoes the latest step first: second axis, first axis, then the centre, which ends the
        // input.
        if (m_bSecondAxis) m_bSecondAxis = 0;
        else if (m_bFirstAxis) m_bFirstAxis = 0;
        else m_nPhase = 0;
        DrawOverlay(dp);
    } else if (IsFinish(c)) {
        if (m_nPhase == 0 || !m_bFirstAxis) {
            TakePoint(dp, dp->pt);
        } else if (!m_bSecondAxis) {
            DrawOverlay(dp);
            // With one axis given, the shape becomes a circle with level and upright axes: for a
            // centre at (100, 100) and r = 50, A is (150, 100) and D is (100, 50).
            const double r = g_DistOfTwoPoint(m_ptC, m_ptA);
            m_ptA = CTPoint(g_FloatToInt(m_ptC.x + r), m_ptC.y, m_ptA.nType, m_ptA.bSelect);
            m_ptD = CTPoint(m_ptC.x, g_FloatToInt(m_ptC.y - r), m_ptD.nType, m_ptD.bSelect);
            m_bSecondAxis = 1;
            // Commit erases by drawing once more, so the completed shape has to be on the screen
            // first.
            DrawOverlay(dp);
            Commit(dp);
        } else {
            Commit(dp);
        }
    } else if (c == VK_ESCAPE) {
        if (m_nPhase == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        ResetInput(0);
        DrawOverlay(dp);
    }
}

void CNrvTCircle::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nPhase != 1 || (m_bFirstAxis && m_bSecondAxis)) return;
    CTPoint pt = dp->pt;
    SnapAbout15(m_ptC, pt);
    ShowMeasure(m_ptC, pt);
    CXorDrawing xor_(dp);
    if (dp->pDC) DrawPreview(dp);
    // In the second step D holds the pointer position instead; DrawPreview derives the axis end
    // from it, and TakePoint replaces it by the true end.
    if (!m_bFirstAxis) m_ptA = pt;
    else m_ptD = pt;
    if (dp->pDC) DrawPreview(dp);
}

void CNrvTCircle::DrawPreview(DRAW_PARA* dp)
{
    if (!m_bFirstAxis) {
        g_DrawInputLine(dp, m_ptC, m_ptA);
        const double r = g_DistOfTwoPoint(m_ptC, m_ptA);
        g_DrawInputEllipse(dp, CTPoint(g_FloatToInt(m_ptC.x - r), g_FloatToInt(m_ptC.y - r)),
                           CTPoint(g_FloatToInt(m_ptC.x + r), g_FloatToInt(m_ptC.y + r)));
        return;
    }
    g_DrawInputLine(dp, m_ptA, m_ptB);
    CList<CTPoint, CTPoint> path;
    if (!m_bSecondAxis) {
        const double d = g_DistOfPointToLine(m_ptD, m_ptA, m_ptB);
        // Right after the first axis D is still the centre, which lies on the axis, so just the
        // axis line is drawn until the pointer moves away.
        if (!(d > 1e-15)) return;
        const CTPoint p = QuarterTurned(m_ptC, m_ptA, d), q = QuarterTurned(m_ptC, m_ptB, d);
        g_DrawInputLine(dp, p, q);
        g_MakeEllipsePath(m_ptC, m_ptA, p, path);
    } else {
        g_DrawInputLine(dp, m_ptD, m_ptE);
        g_MakeEllipsePath(m_ptC, m_ptA, m_ptD, path);
    }
    g_DrawInputCurve(dp, &path, 1);
}

int CNrvTCircle::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || m_nPhase != 1) return r;
    CXorDrawing xor_(dp);
    DrawPreview(dp);
    return r;
}
