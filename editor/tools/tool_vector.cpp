/*
 * Holds the tools that work on vector curves: picking and converting them, making an object from a
 * clicked curve, and splitting curves with a drawn knife line. The edit tool remembers its picks
 * as object numbers and looks them up again before each use; its commands fetch the curves, let
 * the style or a new primitive do the work, and end in Refresh, which clears the picks. The magic
 * tool and the knife leave the actual operation to an exchangeable CMagicOps object and handle
 * only input and XOR feedback themselves.
 */
#include "tools/tool_vector.h"

#include <algorithm>

#include "afxgdi.h"
#include "afxvkeys.h"
#include "common/records.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "model/vector_curve_find.h"
#include "primitives/close_curve.h"
#include "primitives/complex.h"
#include "primitives/group_curve.h"
#include "primitives/nrvprimitive.h"
#include "primitives/open_curve.h"
#include "primitives/twain.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "tools/magic_ops.h"
#include "view/nrvembview.h"

// ---- the magic operations -----------------------------------------------------------------------

CNrvPrimitive* CMagicOps::FindCurve(int, CNrvStyle*, DRAW_PARA*) { return nullptr; }
// The defaults change nothing and return an empty rectangle, which the tools take as nothing to
// repaint.
RECT CMagicOps::MakeObject(int, CNrvStyle*, CNrvPrimitive*) { return RECT{0, 0, 0, 0}; }
RECT CMagicOps::SplitCurvesByKnife(CNrvStyle*, CList<CTPoint, CTPoint>&) { return RECT{0, 0, 0, 0}; }

namespace {

CMagicOps* g_pMagicOps = nullptr;

bool IsStepBack(UINT c) { return c == VK_BACK || c == VK_DELETE; }
bool IsFinish(UINT c) { return c == VK_RETURN || c == VK_SPACE; }

}  // namespace

// Only the pointer is kept, so the object must live as long as it is installed. Null brings back
// the defaults that do nothing.
void g_SetMagicOps(CMagicOps* ops) { g_pMagicOps = ops; }

CMagicOps& g_MagicOps()
{
    static CMagicOps none;
    return g_pMagicOps ? *g_pMagicOps : none;
}

// ---- vector edit ----------------------------------------------------------------------------------

CNrvTGraphEdit::CNrvTGraphEdit(CNrvEmbView* view) : CNrvTool(view) {}

// Resolves the stored numbers and drops those no longer found, so picks survive the deletion of an
// object. With 4, 7 and 9 stored and 7 gone, it returns two curves and keeps 4 and 9. Without an
// active style the list ends up empty.
std::vector<CNrvPrimitive*> CNrvTGraphEdit::PickedCurves()
{
    std::vector<CNrvPrimitive*> out;
    CNrvStyle* style = GetActiveStyle();
    std::vector<int> kept;
    for (int id : m_picked) {
        CNrvPrimitive* o = style ? style->FindObject(id) : nullptr;
        if (!o) continue;
        kept.push_back(id);
        out.push_back(o);
    }
    m_picked.swap(kept);
    return out;
}

// The list only refers to the curves; they still belong to the design.
void CNrvTGraphEdit::PickedList(CObList& out)
{
    for (CNrvPrimitive* o : PickedCurves()) out.AddTail(o);
}

void CNrvTGraphEdit::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    if (CNrvStyle* style = GetActiveStyle()) style->DeselectAll();
    m_picked.clear();
}

// The extent has to be read before DeselectAll, or there would be no selection left to measure for
// the repaint.
void CNrvTGraphEdit::Deactivate(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    RECT extent;
    style->GetSelectionExtent(extent);
    style->DeselectAll();
    m_picked.clear();
    if (dp) InvalidateDesignRect(dp, extent);
}

void CNrvTGraphEdit::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    CNrvPrimitive* curve = g_FindVectorCurveAtPoint(*style, dp);
    if (!curve) return;
    const int id = curve->GetNumber();
    // Called only to prune the list. It must come before std::find, since it swaps the vector and
    // would invalidate the iterator.
    PickedCurves();
    auto at = std::find(m_picked.begin(), m_picked.end(), id);
    // A click toggles the curve. The selection flag decides, and the list is checked separately,
    // so a number is neither added twice nor erased when absent.
    if (curve->IsSelected()) {
        curve->SetSelected(0);
        if (at != m_picked.end()) m_picked.erase(at);
    } else {
        curve->SetSelected(1);
        if (at == m_picked.end()) m_picked.push_back(id);
    }
    RECT rc;
    curve->GetBounds(rc);
    InvalidateDesignRect(dp, rc);
}

// The menu opens only if at least one pick still exists in the design.
void CNrvTGraphEdit::OnRButtonDown(DRAW_PARA*)
{
    if (!PickedCurves().empty() && m_pView) m_pView->ShowVectorEditPopupMenu();
}

// Escape clears the picks by way of Deactivate but does not switch to another tool.
void CNrvTGraphEdit::OnKeyDown(DRAW_PARA* dp)
{
    if (dp->nChar == VK_ESCAPE) Deactivate(dp);
}

int CNrvTGraphEdit::DrawOverlay(DRAW_PARA* dp)
{
    const std::vector<CNrvPrimitive*> curves = PickedCurves();
    if (!dp->pDC || curves.empty()) return 0;
    CPen pen;
    g_CreateStylePen(pen, 0, 4, g_clrSelected);
    CPen* old = dp->pDC->SelectObject(&pen);
    for (CNrvPrimitive* o : curves) {
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        o->GetControlPoints(pts, closed);
        g_DrawPath(dp, &pts, closed);
    }
    // The old pen goes back before the local pen is destroyed, since a pen must not be deleted
    // while it is selected.
    dp->pDC->SelectObject(old);
    return 0;
}

int CNrvTGraphEdit::HasPickedCurves() { return PickedCurves().empty() ? 0 : 1; }
int CNrvTGraphEdit::HasTwoPickedCurves() { return PickedCurves().size() == 2 ? 1 : 0; }

// Needs two or more picks and refuses as soon as one is a closed curve, which has no free ends to
// join.
int CNrvTGraphEdit::CanJoinCurves()
{
    const std::vector<CNrvPrimitive*> c = PickedCurves();
    if (c.size() < 2) return 0;
    for (CNrvPrimitive* o : c)
        if (o->GetObjectType() == CNrvPCloseCurve::TYPE_CODE) return 0;
    return 1;
}

// One pick is enough, but a single open curve among them rules the fill out.
int CNrvTGraphEdit::CanMakeComplexFill()
{
    const std::vector<CNrvPrimitive*> c = PickedCurves();
    if (c.empty()) return 0;
    for (CNrvPrimitive* o : c)
        if (o->GetObjectType() == CNrvPOpenCurve::TYPE_CODE) return 0;
    return 1;
}

// Common end of the edit commands. The commands receive no DRAW_PARA, so one is prepared here from
// the view's client area. Activate then deselects everything, and the changed rectangle is
// invalidated last. A nonzero objectList refreshes the object list instead of the status alone.
void CNrvTGraphEdit::Refresh(const RECT& rc, int objectList)
{
    if (m_pView) {
        if (objectList) m_pView->SetObjectListDesign();
        else m_pView->UpdateDesignStatus();
    }
    m_picked.clear();
    CClientDC dc(m_pView);
    DRAW_PARA dp;
    if (m_pView) m_pView->PrepareDrawPara(&dp, &dc, 1, 0);
    Activate(&dp);
    if (m_pView) InvalidateDesignRect(&dp, rc);
}

// Turns each picked curve into an outline record and builds one fill from them all. Each outline
// is made as closed, whatever GetControlPoints reported.
void CNrvTGraphEdit::MakeComplexFill()
{
    CNrvStyle* style = GetActiveStyle();
    const std::vector<CNrvPrimitive*> curves = PickedCurves();
    if (!style || curves.empty()) return;
    CObList lines;
    for (CNrvPrimitive* o : curves) {
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        o->GetControlPoints(pts, closed);
        lines.AddTail(g_MakeInputOutline(pts, 1));
    }
    CNrvPrimitive* fill = nullptr;
    try {
        fill = new CNrvPComplex(style, lines, 1);
    } catch (CException* e) {
        e->Delete();
        // After a failed construction the outline records are still owned here. GetNext moves p on
        // before the record is deleted, so the loop never reads a freed one.
        for (POSITION p = lines.GetHeadPosition(); p;) delete lines.GetNext(p);
        return;
    }
    RECT rc{0, 0, 0, 0};
    style->InsertObject(&rc, fill, 1);
    Refresh(rc, 0);
}

void CNrvTGraphEdit::BreakCorners()
{
    CNrvStyle* style = GetActiveStyle();
    CObList picked;
    PickedList(picked);
    if (!style || picked.IsEmpty()) return;
    RECT rc;
    // The style gets the whole pick list at once and fills in the rectangle that Refresh repaints.
    style->BreakCurvesAtCorners(rc, picked);
    Refresh(rc, 1);
}

void CNrvTGraphEdit::ReverseCurves()
{
    CNrvStyle* style = GetActiveStyle();
    CObList picked;
    PickedList(picked);
    if (!style || picked.IsEmpty()) return;
    RECT rc;
    style->ReverseCurves(rc, picked);
    Refresh(rc, 1);
}

void CNrvTGraphEdit::JoinCurves()
{
    CNrvStyle* style = GetActiveStyle();
    CObList picked;
    PickedList(picked);
    // Checks the count again, as pruning may have left fewer curves than the user picked.
    if (!style || picked.GetCount() < 2) return;
    RECT rc;
    style->JoinCurves(rc, picked);
    Refresh(rc, 1);
}

// Makes a column from exactly two curves, used as its two sides in the order they were picked.
void CNrvTGraphEdit::MakeTwoSideInput()
{
    CNrvStyle* style = GetActiveStyle();
    const std::vector<CNrvPrimitive*> curves = PickedCurves();
    if (!style || curves.size() != 2) return;
    CList<CTPoint, CTPoint> rails[2];
    for (int i = 0; i < 2; ++i) {
        int closed = 0;
        curves[i]->GetControlPoints(rails[i], closed);
        // Repeats the first point so that the side runs all the way round: a closed A, B, C
        // becomes A, B, C, A.
        if (closed && !rails[i].IsEmpty()) rails[i].AddTail(rails[i].GetHead());
    }
    // If the two sides run in different directions, the second is reversed so that the column's
    // ends are not crossed. The test follows the closing step, so it sees the final points.
    if (g_GreenOfPolyline(rails[1]) != g_GreenOfPolyline(rails[0])) g_InvertedOrderPolyline(rails[1]);
    CNrvPrimitive* column = nullptr;
    try {
        column = new CNrvPTwain(style, rails[0], rails[1]);
    } catch (CException* e) {
        e->Delete();
        return;
    }
    RECT rc{0, 0, 0, 0};
    style->InsertObject(&rc, column, 1);
    Refresh(rc, 0);
}

// ---- magic tool ---------------------------------------------------------------------------------

CNrvTMagicTool::CNrvTMagicTool(CNrvEmbView* view) : CNrvTool(view) {}

void CNrvTMagicTool::Activate(DRAW_PARA* dp)
{
    CNrvTool::Activate(dp);
    m_nMagicKind = 2;
    m_bOverCurve = 0;
    m_nHighlighted = 0;
}

void CNrvTMagicTool::Deactivate(DRAW_PARA*)
{
    m_nMagicKind = 2;
    m_bOverCurve = 0;
    m_nHighlighted = 0;
}

// The cursor depends only on the flag the last mouse move or click left behind.
void CNrvTMagicTool::GetCursorKind(DRAW_PARA*, int* kind) { *kind = m_bOverCurve ? 14 : 13; }

// Draws the highlighted curve in XOR mode, so a second call for the same curve removes the mark.
// Callers must therefore call it before they change m_nHighlighted.
void CNrvTMagicTool::DrawHighlight(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    CNrvPrimitive* o = style && m_nHighlighted ? style->FindObject(m_nHighlighted) : nullptr;
    // A highlighted curve that left the design is forgotten.
    if (!o) m_nHighlighted = 0;
    if (!o || !dp->pDC) return;
    CXorDrawing xor_(dp);
    o->DrawHatched(dp);
}

void CNrvTMagicTool::OnMouseMove(DRAW_PARA* dp)
{
    CNrvTool::OnMouseMove(dp);
    CNrvStyle* style = GetActiveStyle();
    CNrvPrimitive* found = style ? g_MagicOps().FindCurve(m_nMagicKind, style, dp) : nullptr;
    if (found) {
        m_bOverCurve = 1;
        const int id = found->GetNumber();
        // Staying on the same curve must not draw again, as that would erase the highlight.
        if (id == m_nHighlighted) return;
        // The old highlight is removed while its number is still stored; only then does the new
        // one take its place.
        if (m_nHighlighted) DrawHighlight(dp);
        m_nHighlighted = id;
        DrawHighlight(dp);
    } else {
        m_bOverCurve = 0;
        if (m_nHighlighted) DrawHighlight(dp);
        m_nHighlighted = 0;
    }
}

// Searches again at the click point instead of relying on the highlight, so it works without a
// preceding mouse move.
void CNrvTMagicTool::OnLButtonDown(DRAW_PARA* dp)
{
    CNrvStyle* style = GetActiveStyle();
    if (!style) return;
    CToolWaitCursor wait;
    CNrvPrimitive* curve = g_MagicOps().FindCurve(m_nMagicKind, style, dp);
    if (!curve) return;
    m_bOverCurve = 0;
    // Cleared before the operation, which may change or replace the curve that the number refers
    // to.
    m_nHighlighted = 0;
    const RECT rc = g_MagicOps().MakeObject(m_nMagicKind, style, curve);
    if (CRect(rc).IsRectEmpty()) return;
    if (m_pView) m_pView->UpdateDesignStatus();
    InvalidateDesignRect(dp, rc);
}

void CNrvTMagicTool::OnRButtonDown(DRAW_PARA* dp) { OnLButtonDown(dp); }

void CNrvTMagicTool::OnKeyDown(DRAW_PARA* dp)
{
    if (dp->nChar != VK_ESCAPE) return;
    // Takes the highlight off the screen first; Deactivate merely zeroes its number and draws
    // nothing.
    DrawOverlay(dp);
    if (m_pView) m_pView->SelectIdleTool();
}

int CNrvTMagicTool::DrawOverlay(DRAW_PARA* dp)
{
    if (m_nHighlighted) DrawHighlight(dp);
    return 0;
}

// ---- split knife --------------------------------------------------------------------------------

CNrvTMagicKnife::CNrvTMagicKnife(CNrvEmbView* view) : CNrvTNodeInput(view) {}

// Return or Space cuts with the drawn line if it has at least two nodes, Backspace or Delete takes
// a step back, and Escape drops the line, or goes to IdleEscape when none has been started.
void CNrvTMagicKnife::OnKeyDown(DRAW_PARA* dp)
{
    const UINT c = dp->nChar;
    if (IsFinish(c)) {
        if (m_nPhase != 1 || m_listNodes.GetCount() < 2) return;
        // Erases the line while its nodes still exist; after ResetInput it could no longer be
        // redrawn in the same place.
        DrawOverlay(dp);
        CNrvStyle* style = GetActiveStyle();
        RECT rc{0, 0, 0, 0};
        if (style) {
            CToolWaitCursor wait;
            CList<CTPoint, CTPoint> control, line;
            // The nodes become curve control points and then a plain polyline, the form the knife
            // operation takes. DrawOverlay converts them the same way, so the cut follows the line
            // shown.
            g_GetTBCtrlPointList(m_listNodes, control, 0);
            g_TBCurveToLine(control, line, 0);
            rc = g_MagicOps().SplitCurvesByKnife(style, line);
            if (m_pView) m_pView->SetObjectListDesign();
        }
        ResetInput(0);
        if (!CRect(rc).IsRectEmpty()) InvalidateDesignRect(dp, rc);
        ShowCursorOverlay(dp);
    } else if (IsStepBack(c)) {
        if (m_nPhase != 1) return;
        StepBack(dp);
    } else if (c == VK_ESCAPE) {
        if (m_nPhase == 0) return IdleEscape(dp);
        DrawOverlay(dp);
        ResetInput(0);
    }
}

// Draws the knife line in XOR mode, so calling it again with unchanged nodes and pointer erases
// it. It goes straight to CNrvTool's overlay rather than through CNrvTNodeInput's.
int CNrvTMagicKnife::DrawOverlay(DRAW_PARA* dp)
{
    const int r = CNrvTool::DrawOverlay(dp);
    if (!dp->pDC || m_nPhase != 1 || m_listNodes.IsEmpty()) return r;
    CList<CTPoint, CTPoint> control, line;
    g_GetTBCtrlPointList(m_listNodes, control, 0);
    g_TBCurveToLine(control, line, 0);
    // A single point still shows, as a one-pixel segment.
    if (line.GetCount() == 1) line.AddTail(CTPoint(line.GetHead().x + 1, line.GetHead().y));
    CXorDrawing xor_(dp);
    CPen* old = dp->pDC->SelectObject(&g_penWidePath);
    g_DrawInputPolyline(dp, &line);
    // The rubber segment from the last node to the current pointer position, which is not yet part
    // of the cut.
    g_DrawInputLine(dp, m_listNodes.GetTail(), m_ptCur);
    dp->pDC->SelectObject(old);
    return r;
}
