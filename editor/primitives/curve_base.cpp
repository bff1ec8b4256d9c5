/*
 * Carries out the node editing, hit tests, drawing and DXF output of a single-outline curve by
 * passing its node list and fixed closed flag to the outline helpers. Many of the node operations
 * first ask IsHeld and do nothing once the design has let go of the curve. Inserting, deleting,
 * smoothing, making symmetric and rounding call RecalcBounds after a successful change, because
 * drawing and the outline hit test work from the stored rectangle.
 */
#include "primitives/curve_base.h"

#include "afxgdi.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/outline_ops.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/node_editing.h"
#include "records/path_measure.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

IMPLEMENT_DYNAMIC(CNrvPCurve, CNrvPrimitive)

CNrvPCurve::CNrvPCurve(int closed) : m_bClosedOutline(closed) {}

CNrvPCurve::CNrvPCurve(int closed, CNrvStyle* owner, int type, int kind)
    : CNrvPrimitive(owner, type, kind), m_bClosedOutline(closed)
{
}

CNrvPCurve::~CNrvPCurve() { m_listPoint.RemoveAll(); }

// ---- Node editing -------------------------------------------------------------------------------

int CNrvPCurve::IsHeld() const { return g_IsObjectHeld(*this); }

void CNrvPCurve::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (IsHeld()) g_DrawOutlineDrag(dp, m_listPoint, from, to, mode, m_bClosedOutline);
}

int CNrvPCurve::DrawNodes(DRAW_PARA* dp)
{
    if (!IsHeld()) return 0;
    g_DrawOutlineNodes(dp, m_listPoint, m_bClosedOutline);
    return 1;
}

int CNrvPCurve::BreakApart(DRAW_PARA*, int mode)
{
    // Modes other than 1 and 2 are refused. For those two nothing is split here: the selection is
    // cleared on anchors and controls alike and the nodes stay where they are.
    if (!IsHeld() || (mode != 1 && mode != 2)) return 0;
    for (POSITION p = m_listPoint.GetHeadPosition(); p;) m_listPoint.GetNext(p).bSelect = 0;
    return 1;
}

void CNrvPCurve::CommitNodeEdit(DRAW_PARA*, CTPoint from, CTPoint to, int mode)
{
    // Changes the node list only; the stored rectangle is not recomputed in this method.
    if (IsHeld()) g_CommitOutlineDrag(m_listPoint, from, to, mode, m_bClosedOutline);
}

int CNrvPCurve::InsertNode(DRAW_PARA* dp, int smooth)
{
    if (!dp) return 0;
    // Works on a copy of the context's point, so the smooth type stays out of dp.
    CTPoint at = dp->pt;
    if (smooth) at.nType = TPOINT_SMOOTH;
    if (!g_InsertNodeOnPath(m_listPoint, at, g_CaptureTolerance(dp), m_bClosedOutline)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPCurve::DeleteLeavesTooFewNodes() { return g_DeleteLeavesTooFewAnchors(m_listPoint, m_bClosedOutline); }

int CNrvPCurve::DeleteSelectedNodes(DRAW_PARA*, int)
{
    // IsHeld comes first, so a curve that is no longer held is refused before any node is removed.
    if (!IsHeld() || !g_DeleteSelectedNodes(m_listPoint, m_bClosedOutline)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPCurve::ChangeNodeSmoothness(DRAW_PARA*, int mode)
{
    // Mode 1 is the one mode handled; others answer 0 and leave the nodes alone.
    if (mode != 1 || !g_SmoothSelectedNodes(m_listPoint, m_bClosedOutline)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPCurve::HitTestOutline(DRAW_PARA* dp) { return g_HitTestOutlineInView(dp, m_listPoint, m_bClosedOutline, m_rcBound); }

void CNrvPCurve::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    if (IsHeld()) g_SelectOutlineNodesInRect(m_listPoint, rc);
}

int CNrvPCurve::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add)
{
    if (!IsHeld() || !dp) return 0;
    CList<POSITION, POSITION> controls, anchors;
    // Sorts positions, not copies, into controls and anchors, so the helpers reach the real nodes.
    // The positions hold only while no node is removed from the list.
    for (POSITION pos = m_listPoint.GetHeadPosition(); pos; m_listPoint.GetNext(pos))
        (m_listPoint.GetAt(pos).nType == TPOINT_CONTROL ? controls : anchors).AddTail(pos);
    if (mode == 1) {
        DrawNodeTangents(dp, controls, m_listPoint, m_bClosedOutline);
        // Marked nodes are tried first, and a hit returns before the anchor marks are drawn. With
        // add set the marks are skipped too, but the handles are still tested.
        if (HitTestMarkedNodes(dp, pt, anchors, m_listPoint)) return 1;
        if (!add) DrawNodeMarks(dp, anchors, m_listPoint);
        return HitTestNodeHandles(dp, pt, anchors, m_listPoint);
    }
    // Control points can be hit only while they are shown and the shape operate mode is off.
    // Otherwise mode 2 falls through to the drawing below and answers 0, like any mode other than
    // 1.
    if (mode == 2 && g_bShapeShowCtrlPoint && !g_bShapeOperateMode) {
        DrawNodeMarks(dp, anchors, m_listPoint);
        return HitTestControlPoints(dp, pt, controls, m_listPoint, m_bClosedOutline);
    }
    DrawNodeTangents(dp, controls, m_listPoint, m_bClosedOutline);
    DrawNodeMarks(dp, anchors, m_listPoint);
    return 0;
}

int CNrvPCurve::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!IsHeld() || !g_HasOutlineNodeInRect(m_listPoint, rc)) return 0;
    // Written on a hit only, so the caller has to set out beforehand.
    out = 1;
    return 1;
}

int CNrvPCurve::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    return IsHeld() ? g_HitTestOutlineNodes(dp, m_listPoint, pt, kind) : 0;
}

int CNrvPCurve::HitTestPath(DRAW_PARA* dp, CTPoint pt)
{
    return g_HitTestPath(m_listPoint, pt, g_CaptureTolerance(dp), m_bClosedOutline);
}

int CNrvPCurve::HasSelectedNode()
{
    for (POSITION p = m_listPoint.GetHeadPosition(); p;)
        if (m_listPoint.GetNext(p).bSelect == 1) return 1;
    return 0;
}

int CNrvPCurve::MakeNodesSymmetric()
{
    if (!g_MakeSelectedNodesSymmetric(m_listPoint, m_bClosedOutline)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPCurve::RoundCorners()
{
    if (!g_RoundOutlineCorner(m_listPoint, m_bClosedOutline)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPCurve::CanRoundCorners() { return g_CanRoundOutlineCorner(m_listPoint, m_bClosedOutline); }
int CNrvPCurve::HasSelectedSmoothNode() { return g_HasSelectedSmoothNode(m_listPoint, m_bClosedOutline); }
int CNrvPCurve::HasSelectedCornerNode() { return g_HasSelectedCornerNode(m_listPoint, m_bClosedOutline); }
int CNrvPCurve::HasSelectedAsymmetricNode() { return g_HasSelectedAsymmetricNode(m_listPoint, m_bClosedOutline); }
int CNrvPCurve::CanEditSelectedNode() { return g_CanEditSelectedNode(m_listPoint, m_bClosedOutline); }

int CNrvPCurve::NearestOutlinePoint(DRAW_PARA* dp)
{
    return dp ? g_OutlineNear(m_listPoint, m_bClosedOutline, dp->pt, g_CaptureTolerance(dp)) : 0;
}

// ---- Drawing ------------------------------------------------------------------------------------

void CNrvPCurve::Draw(DRAW_PARA* dp)
{
    if (!dp || !m_bVisible || !m_pStyle || !m_pStyle->m_bShowVector) return;
    RECT dev;
    g_DesignToDeviceRect(*dp, m_rcBound, dev);
    CRect r(dev);
    // The stored rectangle, turned into device units, decides whether the outline is drawn at all;
    // a stale one could hide a curve that is in view.
    if (!g_IsRectVisible(dp, &r)) return;
    g_DrawOutlineBody(dp, m_listPoint, m_bClosedOutline, m_VectorPara, g_CurvePenColour(*this, m_VectorPara));
}

void CNrvPCurve::DrawSelected(DRAW_PARA* dp)
{
    // Unlike Draw, this pass does not itself look at the visible flag or the style;
    // g_OutlinePassVisible alone decides.
    if (!g_OutlinePassVisible(dp, m_rcBound)) return;
    g_DrawOutlineBody(dp, m_listPoint, m_bClosedOutline, m_VectorPara, g_CurvePenColour(*this, m_VectorPara));
}

void CNrvPCurve::DrawToDC(CDC* dc, const RECT& rcBox)
{
    // The null takes the place of the design rectangle that DrawStitchesToDC passes.
    g_DrawOutlineToDC(dc, m_listPoint, m_bClosedOutline, m_VectorPara, rcBox, nullptr);
}

void CNrvPCurve::DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget)
{
    g_DrawOutlineToDC(dc, m_listPoint, m_bClosedOutline, m_VectorPara, rcTarget, &rcDesign);
}

void CNrvPCurve::WriteDxf(DL_Dxf* dxf, DL_WriterA* writer) { g_WriteOutlineDxf(dxf, writer, m_listPoint, m_bClosedOutline); }
