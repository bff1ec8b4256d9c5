#include "primitives/close_curve.h"

#include "afxgdi.h"
#include "app/settings.h"
#include "model/nrvstyle.h"
#include "primitives/outline_ops.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/node_editing.h"
#include "records/path_measure.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "view/draw_para.h"
#include "zizodiviva/booleans.h"

IMPLEMENT_SERIAL(CNrvPCloseCurve, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

namespace {
constexpr int kClosed = 1;
}

CNrvPCloseCurve::CNrvPCloseCurve(CNrvStyle* owner, const CList<CTPoint, CTPoint>& pts, int shapeCode)
    : CNrvPrimitive(owner, TYPE_CODE, PRIM_KIND_VECTOR)
{
    SetVectorPara(owner ? owner->m_vpCurrent : CVectorPara());
    m_nShapeCode = shapeCode;
    for (POSITION p = pts.GetHeadPosition(); p;) m_listPoint.AddTail(pts.GetNext(p));
}

CNrvPCloseCurve::CNrvPCloseCurve() = default;

CNrvPCloseCurve::~CNrvPCloseCurve() { m_listPoint.RemoveAll(); }

void CNrvPCloseCurve::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    g_SerializeCurveRecord(ar, m_nShapeCode, m_listPoint, m_VectorPara);
}

CNrvPCloseCurve* CNrvPCloseCurve::CopyFrom(CNrvPrimitive* src)
{
    CopyAttributes(src);
    src->GetVectorPara(m_VectorPara);
    m_listPoint.RemoveAll();
    CList<CTPoint, CTPoint> pts;
    int closed = 0;
    src->GetControlPoints(pts, closed);
    m_listPoint.AddTail(&pts);
    return this;
}

CNrvPrimitive* CNrvPCloseCurve::Clone(CNrvPrimitive** ppTarget)
{
    if (!ppTarget) return nullptr;
    if (!*ppTarget) *ppTarget = new CNrvPCloseCurve;
    if (CNrvPCloseCurve* target = DYNAMIC_DOWNCAST(CNrvPCloseCurve, *ppTarget)) target->CopyFrom(this);
    return *ppTarget;
}

CNrvPrimitive* CNrvPCloseCurve::CloneWithStitches(CNrvPrimitive** ppTarget) { return Clone(ppTarget); }

// ---- Outline and bounds ---------------------------------------------------------------------------

void CNrvPCloseCurve::AppendOutlineRecord(CObList& out)
{
    CDefinedSplit* split = new CDefinedSplit;
    split->m_listPoint.AddTail(&m_listPoint);
    split->m_bClosed = kClosed;
    out.AddTail(split);
}

void CNrvPCloseCurve::GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed)
{
    out.RemoveAll();
    out.AddTail(&m_listPoint);
    closed = kClosed;
}

void CNrvPCloseCurve::Reverse() { g_InvertedOrderPolyline(m_listPoint); }

void CNrvPCloseCurve::RecalcBounds() { m_rcBound = g_OutlineBounds(m_listPoint, kClosed); }

RECT& CNrvPCloseCurve::GetFullBounds(RECT& rc)
{
    CRect u;
    if (!m_listPoint.IsEmpty()) {
        const CRect raw = g_GetListBoundRect(m_listPoint);
        u.UnionRect(&u, &raw);
    }
    CRect full;
    full.UnionRect(&u, &m_rcBound);
    rc = full;
    return rc;
}

void CNrvPCloseCurve::RebuildCurveControls() { MakeArcControlPoints(m_listPoint, kClosed); }

// ---- Hit tests ----------------------------------------------------------------------------------

int CNrvPCloseCurve::PointInShape(int x, int y) { return g_OutlineContains(m_listPoint, CTPoint(x, y)); }

int CNrvPCloseCurve::HitTestPoint(DRAW_PARA* dp)
{
    if (!g_OutlinePreTest(dp, m_rcBound)) return 0;
    if (g_OutlineNear(m_listPoint, kClosed, dp->pt, g_CaptureTolerance(dp))) return 1;
    return g_OutlineContains(m_listPoint, dp->pt);
}

int CNrvPCloseCurve::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    CList<CTPoint, CTPoint> flat;
    g_FlattenOutline(m_listPoint, flat, kClosed);
    return g_IsTwoPolylineOfInt(lasso, flat) ? 1 : 0;
}

int CNrvPCloseCurve::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    if (!drawgeom::IsRectIntersect(m_rcBound, rcLasso, 1)) return 0;
    return g_OutlineInLasso(m_listPoint, kClosed, n, xs, ys);
}

int CNrvPCloseCurve::ContainsPoint(DRAW_PARA* dp)
{
    if (!g_OutlinePreTest(dp, m_rcBound)) return 0;
    return g_OutlineContains(m_listPoint, dp->pt);
}

int CNrvPCloseCurve::ContainsPointForMagic(DRAW_PARA* dp) { return ContainsPoint(dp); }

int CNrvPCloseCurve::HitTestCurve(DRAW_PARA* dp) { return ContainsPointForMagic(dp); }

int CNrvPCloseCurve::HitTestOutlineAt(DRAW_PARA* dp, CTPoint& out)
{
    if (!g_OutlinePreTest(dp, m_rcBound)) return 0;
    return g_SnapToOutline(dp, m_listPoint, kClosed, out);
}

int CNrvPCloseCurve::DivideShape(CList<CTPoint, CTPoint>& knife, CObList& out)
{
    if (m_listPoint.IsEmpty()) return 0;
    CList<CTPoint, CTPoint> flat;
    g_FlattenOutline(m_listPoint, flat, kClosed);
    if (g_IntOfTwoPolyline(flat, knife) < 2) return 0;
    CTypedPtrList<CObList, CComplexline*> pieces;
    g_ShapeDivide(flat, 1, knife, 0, pieces);
    // The pieces belong to the divide: read, then deleted.
    while (!pieces.IsEmpty()) {
        CComplexline* piece = pieces.RemoveHead();
        CList<CTPoint, CTPoint> fitted;
        if (piece->m_bClosed != 0 && g_FitClosedPiece(piece->m_listPoint, fitted)) {
            CNrvPCloseCurve* curve = new CNrvPCloseCurve(m_pStyle, fitted, SHAPE_POLYGON);
            curve->SetVectorPara(m_VectorPara);
            out.AddTail(curve);
        }
        delete piece;
    }
    return 1;
}

// ---- Transforms ---------------------------------------------------------------------------------

void CNrvPCloseCurve::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc,
                                           CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(&m_listPoint);
    if (g_TransformPreviewOutline(pts, mode, side, centre, rc, p1, p2)) g_DrawInputCurve(dp, &pts, kClosed);
}

void CNrvPCloseCurve::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy,
                                             int centred)
{
    CList<CTPoint, CTPoint> pts;
    ScalePointsByHandle(m_listPoint, pts, handle, rcOld, dx, dy, centred);
    g_DrawInputCurve(dp, &pts, kClosed);
}

void CNrvPCloseCurve::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                           const RECT& rc)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(&m_listPoint);
    g_PlacementOutline(pts, dx, dy, mirror, angle, a, b, rc);
    g_DrawInputCurve(dp, &pts, kClosed);
}

void CNrvPCloseCurve::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(&m_listPoint);
    g_MirrorOutlineAboutLine(pts, CPoint(p1.x, p1.y), CPoint(p2.x, p2.y));
    g_DrawInputCurve(dp, &pts, kClosed);
}

void CNrvPCloseCurve::Move(int dx, int dy)
{
    g_MoveOutline(m_listPoint, dx, dy);
    RecalcBounds();
}

void CNrvPCloseCurve::RotateAboutPoint(CTPoint centre, double angle)
{
    g_RotateOutline(m_listPoint, centre, angle);
    RecalcBounds();
}

void CNrvPCloseCurve::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int)
{
    CList<CTPoint, CTPoint> pts;
    ScalePointsByHandle(m_listPoint, pts, handle, rcOld, dx, dy, centred);
    m_listPoint.RemoveAll();
    m_listPoint.AddTail(&pts);
    RecalcBounds();
}

void CNrvPCloseCurve::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int)
{
    g_SkewOutline(m_listPoint, rc, side, from, to);
    RecalcBounds();
}

void CNrvPCloseCurve::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    g_MirrorOutlineAboutCentre(m_listPoint, rc, kind);
    if (regenerate) RecalcBounds();
}

void CNrvPCloseCurve::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    g_MirrorOutlineAboutLine(m_listPoint, a, b);
    if (regenerate) RecalcBounds();
}

// ---- Node editing -------------------------------------------------------------------------------

int CNrvPCloseCurve::IsHeld() const { return g_IsObjectHeld(*this); }

void CNrvPCloseCurve::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (IsHeld()) g_DrawOutlineDrag(dp, m_listPoint, from, to, mode, kClosed);
}

int CNrvPCloseCurve::DrawNodes(DRAW_PARA* dp)
{
    if (!IsHeld()) return 0;
    g_DrawOutlineNodes(dp, m_listPoint, kClosed);
    return 1;
}

int CNrvPCloseCurve::BreakApart(DRAW_PARA*, int mode)
{
    if (!IsHeld() || (mode != 1 && mode != 2)) return 0;
    for (POSITION p = m_listPoint.GetHeadPosition(); p;) m_listPoint.GetNext(p).bSelect = 0;
    return 1;
}

void CNrvPCloseCurve::CommitNodeEdit(DRAW_PARA*, CTPoint from, CTPoint to, int mode)
{
    if (IsHeld()) g_CommitOutlineDrag(m_listPoint, from, to, mode, kClosed);
}

int CNrvPCloseCurve::InsertNode(DRAW_PARA* dp, int smooth)
{
    if (!dp) return 0;
    CTPoint at = dp->pt;
    if (smooth) at.nType = TPOINT_SMOOTH;
    if (!g_InsertNodeOnPath(m_listPoint, at, g_CaptureTolerance(dp), kClosed)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPCloseCurve::DeleteLeavesTooFewNodes()
{
    CList<CTPoint, CTPoint> copy, anchors;
    copy.AddTail(&m_listPoint);
    g_DeleteSelectedNodes(copy, kClosed);
    g_CopyAnchorPoints(copy, anchors);
    return anchors.GetCount() < 3 ? 1 : 0;
}

int CNrvPCloseCurve::DeleteSelectedNodes(DRAW_PARA*, int)
{
    if (!IsHeld() || !g_DeleteSelectedNodes(m_listPoint, kClosed)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPCloseCurve::ChangeNodeSmoothness(DRAW_PARA*, int mode)
{
    if (mode != 1 || !g_SmoothSelectedNodes(m_listPoint, kClosed)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPCloseCurve::HitTestOutline(DRAW_PARA* dp)
{
    if (!dp || !drawgeom::IsRectIntersect(m_rcBound, dp->rcVisibleDesign, 1)) return 0;
    const double tol = g_CaptureTolerance(dp);
    const int t = (int)g_FloatToInt(tol);
    CRect wide = m_rcBound;
    wide.InflateRect(t, t);
    const CTPoint& pt = dp->pt;
    if (pt.x < wide.left || pt.x > wide.right || pt.y < wide.top || pt.y > wide.bottom) return 0;
    return g_OutlineNear(m_listPoint, kClosed, pt, tol);
}

void CNrvPCloseCurve::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    if (IsHeld()) g_SelectOutlineNodesInRect(m_listPoint, rc);
}

int CNrvPCloseCurve::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add)
{
    if (!IsHeld() || !dp) return 0;
    CList<POSITION, POSITION> controls, anchors;
    for (POSITION pos = m_listPoint.GetHeadPosition(); pos; m_listPoint.GetNext(pos))
        (m_listPoint.GetAt(pos).nType == TPOINT_CONTROL ? controls : anchors).AddTail(pos);
    if (mode == 1) {
        DrawNodeTangents(dp, controls, m_listPoint, kClosed);
        if (HitTestMarkedNodes(dp, pt, anchors, m_listPoint)) return 1;
        if (!add) DrawNodeMarks(dp, anchors, m_listPoint);
        return HitTestNodeHandles(dp, pt, anchors, m_listPoint);
    }
    if (mode == 2 && g_bShapeShowCtrlPoint && !g_bShapeOperateMode) {
        DrawNodeMarks(dp, anchors, m_listPoint);
        return HitTestControlPoints(dp, pt, controls, m_listPoint, kClosed);
    }
    DrawNodeTangents(dp, controls, m_listPoint, kClosed);
    DrawNodeMarks(dp, anchors, m_listPoint);
    return 0;
}

int CNrvPCloseCurve::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!IsHeld() || !g_HasOutlineNodeInRect(m_listPoint, rc)) return 0;
    out = 1;
    return 1;
}

int CNrvPCloseCurve::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    return IsHeld() ? g_HitTestOutlineNodes(dp, m_listPoint, pt, kind) : 0;
}

int CNrvPCloseCurve::HitTestPath(DRAW_PARA* dp, CTPoint pt)
{
    return g_HitTestPath(m_listPoint, pt, g_CaptureTolerance(dp), kClosed);
}

int CNrvPCloseCurve::HasSelectedNode()
{
    for (POSITION p = m_listPoint.GetHeadPosition(); p;)
        if (m_listPoint.GetNext(p).bSelect == 1) return 1;
    return 0;
}

int CNrvPCloseCurve::MakeNodesSymmetric()
{
    if (!g_MakeSelectedNodesSymmetric(m_listPoint, kClosed)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPCloseCurve::RoundCorners()
{
    if (!g_RoundOutlineCorner(m_listPoint, kClosed)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPCloseCurve::CanRoundCorners() { return g_CanRoundOutlineCorner(m_listPoint, kClosed); }
int CNrvPCloseCurve::HasSelectedSmoothNode() { return g_HasSelectedSmoothNode(m_listPoint, kClosed); }
int CNrvPCloseCurve::HasSelectedCornerNode() { return g_HasSelectedCornerNode(m_listPoint, kClosed); }
int CNrvPCloseCurve::HasSelectedAsymmetricNode() { return g_HasSelectedAsymmetricNode(m_listPoint, kClosed); }
int CNrvPCloseCurve::CanEditSelectedNode() { return g_CanEditSelectedNode(m_listPoint, kClosed); }

int CNrvPCloseCurve::NearestOutlinePoint(DRAW_PARA* dp)
{
    return dp ? g_OutlineNear(m_listPoint, kClosed, dp->pt, g_CaptureTolerance(dp)) : 0;
}

// ---- Drawing ------------------------------------------------------------------------------------

void CNrvPCloseCurve::Draw(DRAW_PARA* dp)
{
    if (!dp || !m_bVisible || !m_pStyle || !m_pStyle->m_bShowVector) return;
    RECT dev;
    g_DesignToDeviceRect(*dp, m_rcBound, dev);
    CRect r(dev);
    if (!g_IsRectVisible(dp, &r)) return;
    g_DrawOutlineBody(dp, m_listPoint, kClosed, m_VectorPara, g_CurvePenColour(*this, m_VectorPara));
}

void CNrvPCloseCurve::DrawSelected(DRAW_PARA* dp)
{
    if (!g_OutlinePassVisible(dp, m_rcBound)) return;
    g_DrawOutlineBody(dp, m_listPoint, kClosed, m_VectorPara, g_CurvePenColour(*this, m_VectorPara));
}

void CNrvPCloseCurve::DrawToDC(CDC* dc, const RECT& rcBox)
{
    g_DrawOutlineToDC(dc, m_listPoint, kClosed, m_VectorPara, rcBox, nullptr);
}

void CNrvPCloseCurve::DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget)
{
    g_DrawOutlineToDC(dc, m_listPoint, kClosed, m_VectorPara, rcTarget, &rcDesign);
}

void CNrvPCloseCurve::DrawHatched(DRAW_PARA* dp) { g_DrawOutlineHatched(dp, m_listPoint, m_VectorPara); }

void CNrvPCloseCurve::WriteDxf(DL_Dxf* dxf, DL_WriterA* writer) { g_WriteOutlineDxf(dxf, writer, m_listPoint, kClosed); }
