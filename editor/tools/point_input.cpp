/*
 * Collects clicked nodes, previews them in exclusive-or and turns finished input into design
 * objects. Clicks pass through ButtonDown into m_listNodes, and DrawOverlay draws the list with a
 * rubber line to m_ptCur. Drawing the same thing twice in this mode removes it, so a change to the
 * list or to m_ptCur comes after a draw that erases the old state and before one that shows the
 * new. Finished input goes to CreateObject, which asks the derived tool's BuildObject for the
 * object, while CommitShape takes a shape already made. Both end in Activate, which empties the
 * input.
 */
#include "tools/point_input.h"

#include <QApplication>

#include "afxkeystate.h"
#include "model/nrvstyle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/nrvprimitive.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/draw_para.h"
#include "records/shape_painters.h"
#include "view/nrvembview.h"

int g_IsCtrlHeld() { return GetKeyState(VK_CONTROL) < 0 ? 1 : 0; }

// Ends 300 units apart close the path: A, b, c, D becomes A, b, c with A a corner that keeps its
// selection flag. Ends 500 or more apart, or fewer than two points, leave the list untouched and
// answer 0.
int g_ApplyClosingRule(CList<CTPoint, CTPoint>& control)
{
    if (control.GetCount() < 2) return 0;
    const CTPoint first = control.GetHead(), last = control.GetTail();
    if (g_FloatToInt(g_DistOfTwoPoint(first, last)) >= 500) return 0;
    control.RemoveTail();
    control.RemoveHead();
    control.AddHead(CTPoint(first.x, first.y, TPOINT_CORNER, first.bSelect));
    return 1;
}

CComplexline* g_MakeInputOutline(CList<CTPoint, CTPoint>& nodes, int closed)
{
    // The caller owns the record. It stores the nodes as entered; the control and flattened lists
    // only serve to measure the bounds, since a curve can bulge past its nodes.
    auto* line = new CComplexline;
    line->m_listPoint.AddTail(&nodes);
    line->m_bClosed = closed;
    line->m_bHole = 0;
    CList<CTPoint, CTPoint> control, flat;
    g_GetTBCtrlPointList(nodes, control, closed);
    g_TBCurveToLine(control, flat, closed);
    line->m_rcBound = g_GetListBoundRect(flat);
    return line;
}

void g_FreeOutlines(CTypedPtrList<CObList, CComplexline*>& lines)
{
    while (!lines.IsEmpty()) delete lines.RemoveHead();
}

// With a null record or no device context the constructor and destructor both do nothing.
// Otherwise the former mode comes back at the end of the scope, so these objects can nest.
CXorDrawing::CXorDrawing(DRAW_PARA* dp) : m_dc(dp ? dp->pDC : nullptr)
{
    if (m_dc) m_old = m_dc->SetROP2(R2_XORPEN);
}

CXorDrawing::~CXorDrawing()
{
    if (m_dc) m_dc->SetROP2(m_old);
}

// Qt keeps override cursors on a stack, so each set needs its restore; the destructor gives it on
// early returns and exceptions too.
CToolWaitCursor::CToolWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
CToolWaitCursor::~CToolWaitCursor() { QApplication::restoreOverrideCursor(); }

CTPoint CNrvTPointInput::ClickedNode(CTPoint pt, int right)
{
    if (right) pt.nType = TPOINT_SMOOTH;
    return pt;
}

void CNrvTPointInput::SnapAbout15(CTPoint anchor, CTPoint& pt)
{
    if (g_IsCtrlHeld()) g_ResetCurPointTo15(anchor, pt);
}

void CNrvTPointInput::DrawNodeMarks(DRAW_PARA* dp, CList<CTPoint, CTPoint>& nodes)
{
    for (POSITION p = nodes.GetHeadPosition(); p;) {
        const CTPoint n = nodes.GetNext(p);
        if (n.nType == TPOINT_SMOOTH) g_DrawInputPointCircle(dp, n);
        else g_DrawInputPointSquare(dp, n);
    }
}

// Draws in whatever mode the device context has. A caller that wants a removable preview must hold
// a CXorDrawing around the call, unlike with DrawRubberLine, which sets the mode itself.
void CNrvTPointInput::DrawNodeCurve(DRAW_PARA* dp, CList<CTPoint, CTPoint>& nodes, int closed)
{
    if (!dp->pDC || nodes.IsEmpty()) return;
    CList<CTPoint, CTPoint> control;
    g_GetTBCtrlPointList(nodes, control, closed);
    g_DrawInputCurve(dp, &control, closed);
    DrawNodeMarks(dp, nodes);
}

void CNrvTPointInput::DrawRubberLine(DRAW_PARA* dp, CTPoint a, CTPoint b)
{
    if (!dp->pDC) return;
    CXorDrawing xor_(dp);
    g_DrawInputLine(dp, a, b);
}

void CNrvTPointInput::ResetInput(int) {}

CNrvPrimitive* CNrvTPointInput::BuildObject(CNrvStyle*) { return nullptr; }

void CNrvTPointInput::ShowCursorOverlay(DRAW_PARA* dp)
{
    m_bOverlayShown = 1;
    if (!m_bMarksOnImage) ToggleMarks(dp);
    if (m_bSnapMarkShown && m_pView) m_pView->DrawSnapMark(dp, m_ptSnap);
}

void CNrvTPointInput::IdleEscape(DRAW_PARA*)
{
    if (CNrvStyle* style = GetActiveStyle()) {
        style->DeselectAll();
        style->UpdateSelectionRect();
    }
    if (m_pView) m_pView->SelectIdleTool();
}

// The node list must stay intact until BuildObject has read it, so Activate, which clears the
// input, runs only after the object is in the design.
int CNrvTPointInput::CreateObject(DRAW_PARA* dp, int copySplits, const RECT* grow)
{
    CNrvStyle* style = GetActiveStyle();
    CToolWaitCursor wait;
    CNrvPrimitive* obj = nullptr;
    if (style) {
        // A constructor refuses degenerate input by throwing: the input is dropped, nothing added.
        try {
            obj = BuildObject(style);
        } catch (CException* e) {
            // MFC exceptions caught by pointer must be released with Delete.
            e->Delete();
            obj = nullptr;
        }
    }
    // Also reached with no active style. The selection is changed only below this point, so
    // refused input leaves it as it was.
    if (!obj) {
        ResetInput(1);
        ShowCursorOverlay(dp);
        return 0;
    }
    style->DeselectAll();
    if (copySplits) {
        style->CopyDefinedSplits(m_listSplits);
        obj->SetDefinedSplits(m_listSplits);
        ClearSplits();
    }
    obj->SetSelected(1);
    RECT rc{0, 0, 0, 0};
    style->InsertObject(&rc, obj, 1);
    if (m_pView) m_pView->UpdateDesignStatus();
    Activate(dp);
    CRect area(rc);
    // The joining stitches to the object before are new on screen too.
    g_UniteLinkAndEmbedBounds(obj, area);
    if (grow) {
        // UnionRect needs ordered sides: a rectangle dragged from x 100 to x 40 is first turned
        // into 40 to 100.
        CRect g(*grow);
        g.NormalizeRect();
        area.UnionRect(area, g);
    }
    InvalidateDesignRect(dp, area);
    ShowCursorOverlay(dp);
    return 1;
}

// Takes over obj: with no active style it is deleted here, so the caller must not use it
// afterwards.
void CNrvTPointInput::CommitShape(DRAW_PARA* dp, CNrvPrimitive* obj)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style || !obj) {
        delete obj;
        return;
    }
    style->DeselectAll();
    obj->SetColorIndex(style->m_nCurColorIndex);
    style->AddShapeObject(obj, 1);
    if (m_pView) m_pView->SetObjectListDesign();
    Activate(dp);
    RECT rc{0, 0, 0, 0};
    obj->GetFullBounds(rc);
    InvalidateDesignRect(dp, rc);
}

void CNrvTNodeInput::ResetInput(int)
{
    m_nPhase = 0;
    m_listNodes.RemoveAll();
}

void CNrvTNodeInput::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    ResetInput(0);
}

void CNrvTNodeInput::Deactivate(DRAW_PARA* dp)
{
    // The preview is erased while the nodes that drew it still exist; after ResetInput there would
    // be nothing left to draw it from.
    if (m_nPhase) DrawOverlay(dp);
    ResetInput(1);
}

int CNrvTNodeInput::IsInputBusy() { return m_nPhase != 0; }

void CNrvTNodeInput::OnLButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 0); }
void CNrvTNodeInput::OnRButtonDown(DRAW_PARA* dp) { ButtonDown(dp, 1); }

void CNrvTNodeInput::ButtonDown(DRAW_PARA* dp, int right)
{
    SnapEvent(dp);
    CTPoint pt = dp->pt;
    if (m_nPhase == 1 && !m_listNodes.IsEmpty()) SnapAbout15(m_listNodes.GetTail(), pt);
    // The snapped point goes back into the event, so later readers of dp->pt see the position that
    // was stored.
    dp->pt = pt;
    DrawOverlay(dp);
    m_nPhase = 1;
    m_listNodes.AddTail(ClickedNode(pt, right));
    // The rubber line now starts and ends at the new node, and grows with the next mouse move.
    m_ptCur = pt;
    DrawOverlay(dp);
}

// Only the rubber line is replaced; the node curve stays on screen. The first draw must use the
// old m_ptCur unchanged, or it would leave the old line and add another.
void CNrvTNodeInput::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    if (m_nPhase != 1 || m_listNodes.IsEmpty()) return;
    const CTPoint last = m_listNodes.GetTail();
    DrawRubberLine(dp, last, m_ptCur);
    CTPoint pt = dp->pt;
    SnapAbout15(last, pt);
    ShowMeasure(last, pt);
    m_ptCur = pt;
    DrawRubberLine(dp, last, m_ptCur);
}

// With A, B, C entered, C goes and the rubber line then runs from B to m_ptCur. Removing the only
// node ends the phase, so no preview is drawn again.
void CNrvTNodeInput::StepBack(DRAW_PARA* dp)
{
    DrawOverlay(dp);
    if (!m_listNodes.IsEmpty()) m_listNodes.RemoveTail();
    if (m_listNodes.IsEmpty()) ResetInput(0);
    else DrawOverlay(dp);
}

int CNrvTNodeInput::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || m_nPhase != 1 || m_listNodes.IsEmpty()) return r;
    // Covers both the curve with its marks and the rubber line, so a second call with unchanged
    // state removes them together.
    CXorDrawing xor_(dp);
    DrawNodeCurve(dp, m_listNodes, 0);
    g_DrawInputLine(dp, m_listNodes.GetTail(), m_ptCur);
    return r;
}
