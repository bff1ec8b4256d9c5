#include "primitives/open_curve.h"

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

IMPLEMENT_SERIAL(CNrvPOpenCurve, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

namespace {
constexpr int kClosed = 0;
}

CNrvPOpenCurve::CNrvPOpenCurve(CNrvStyle* owner, const CList<CTPoint, CTPoint>& pts, int shapeCode)
    : CNrvPrimitive(owner, TYPE_CODE, PRIM_KIND_VECTOR)
{
    SetVectorPara(owner ? owner->m_vpCurrent : CVectorPara());
    m_nShapeCode = shapeCode;
    for (POSITION p = pts.GetHeadPosition(); p;) m_listPoint.AddTail(pts.GetNext(p));
}

CNrvPOpenCurve::CNrvPOpenCurve() = default;

CNrvPOpenCurve::~CNrvPOpenCurve() { m_listPoint.RemoveAll(); }

void CNrvPOpenCurve::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    g_SerializeCurveRecord(ar, m_nShapeCode, m_listPoint, m_VectorPara);
}

CNrvPOpenCurve* CNrvPOpenCurve::CopyFrom(CNrvPrimitive* src)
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

CNrvPrimitive* CNrvPOpenCurve::Clone(CNrvPrimitive** ppTarget)
{
    if (!ppTarget) return nullptr;
    if (!*ppTarget) *ppTarget = new CNrvPOpenCurve;
    if (CNrvPOpenCurve* target = DYNAMIC_DOWNCAST(CNrvPOpenCurve, *ppTarget)) target->CopyFrom(this);
    return *ppTarget;
}

CNrvPrimitive* CNrvPOpenCurve::CloneWithStitches(CNrvPrimitive** ppTarget) { return Clone(ppTarget); }

// ---- Outline and bounds ---------------------------------------------------------------------------

void CNrvPOpenCurve::AppendOutlineRecord(CObList& out)
{
    CDefinedSplit* split = new CDefinedSplit;
    split->m_listPoint.AddTail(&m_listPoint);
    split->m_bClosed = kClosed;
    out.AddTail(split);
}

void CNrvPOpenCurve::GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed)
{
    out.RemoveAll();
    out.AddTail(&m_listPoint);
    closed = kClosed;
}

void CNrvPOpenCurve::Reverse() { g_InvertedOrderPolyline(m_listPoint); }

void CNrvPOpenCurve::RecalcBounds() { m_rcBound = g_OutlineBounds(m_listPoint, kClosed); }

RECT& CNrvPOpenCurve::GetFullBounds(RECT& rc)
{
    RecalcBounds();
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

void CNrvPOpenCurve::RebuildCurveControls() { MakeArcControlPoints(m_listPoint, kClosed); }

// ---- Hit tests ----------------------------------------------------------------------------------

int CNrvPOpenCurve::PointInShape(int x, int y) { return g_OutlineNear(m_listPoint, kClosed, CTPoint(x, y), 10.0); }

int CNrvPOpenCurve::HitTestPoint(DRAW_PARA* dp)
{
    if (!g_OutlinePreTest(dp, m_rcBound)) return 0;
    return g_OutlineNear(m_listPoint, kClosed, dp->pt, g_CaptureTolerance(dp));
}

int CNrvPOpenCurve::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    CList<CTPoint, CTPoint> flat;
    g_FlattenOutline(m_listPoint, flat, kClosed);
    return g_IsTwoPolylineOfInt(lasso, flat) ? 1 : 0;
}

int CNrvPOpenCurve::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    if (!drawgeom::IsRectIntersect(m_rcBound, rcLasso, 1)) return 0;
    return g_OutlineInLasso(m_listPoint, kClosed, n, xs, ys);
}


int CNrvPOpenCurve::HitTestCurve(DRAW_PARA* dp) { return HitTestPoint(dp); }



// ---- Transforms ---------------------------------------------------------------------------------

void CNrvPOpenCurve::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc,
                                           CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(&m_listPoint);
    if (g_TransformPreviewOutline(pts, mode, side, centre, rc, p1, p2)) g_DrawInputCurve(dp, &pts, kClosed);
}

void CNrvPOpenCurve::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy,
                                             int centred)
{
    CList<CTPoint, CTPoint> pts;
    ScalePointsByHandle(m_listPoint, pts, handle, rcOld, dx, dy, centred);
    g_DrawInputCurve(dp, &pts, kClosed);
}

void CNrvPOpenCurve::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                           const RECT& rc)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(&m_listPoint);
    g_PlacementOutline(pts, dx, dy, mirror, angle, a, b, rc);
    g_DrawInputCurve(dp, &pts, kClosed);
}

void CNrvPOpenCurve::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(&m_listPoint);
    g_MirrorOutlineAboutLine(pts, CPoint(p1.x, p1.y), CPoint(p2.x, p2.y));
    g_DrawInputCurve(dp, &pts, kClosed);
}

void CNrvPOpenCurve::Move(int dx, int dy)
{
    g_MoveOutline(m_listPoint, dx, dy);
    RecalcBounds();
}

void CNrvPOpenCurve::RotateAboutPoint(CTPoint centre, double angle)
{
    g_RotateOutline(m_listPoint, centre, angle);
    RecalcBounds();
}

void CNrvPOpenCurve::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int)
{
    CList<CTPoint, CTPoint> pts;
    ScalePointsByHandle(m_listPoint, pts, handle, rcOld, dx, dy, centred);
    m_listPoint.RemoveAll();
    m_listPoint.AddTail(&pts);
    RecalcBounds();
}

void CNrvPOpenCurve::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int)
{
    g_SkewOutline(m_listPoint, rc, side, from, to);
    RecalcBounds();
}

void CNrvPOpenCurve::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    g_MirrorOutlineAboutCentre(m_listPoint, rc, kind);
    (void)regenerate;
    RecalcBounds();
}

void CNrvPOpenCurve::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    g_MirrorOutlineAboutLine(m_listPoint, a, b);
    if (regenerate) RecalcBounds();
}

// ---- Node editing -------------------------------------------------------------------------------

int CNrvPOpenCurve::IsHeld() const { return g_IsObjectHeld(*this); }

void CNrvPOpenCurve::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (IsHeld()) g_DrawOutlineDrag(dp, m_listPoint, from, to, mode, kClosed);
}

int CNrvPOpenCurve::DrawNodes(DRAW_PARA* dp)
{
    if (!IsHeld()) return 0;
    g_DrawOutlineNodes(dp, m_listPoint, kClosed);
    return 1;
}

int CNrvPOpenCurve::BreakApart(DRAW_PARA*, int mode)
{
    if (!IsHeld() || (mode != 1 && mode != 2)) return 0;
    for (POSITION p = m_listPoint.GetHeadPosition(); p;) m_listPoint.GetNext(p).bSelect = 0;
    return 1;
}

void CNrvPOpenCurve::CommitNodeEdit(DRAW_PARA*, CTPoint from, CTPoint to, int mode)
{
    if (IsHeld()) g_CommitOutlineDrag(m_listPoint, from, to, mode, kClosed);
}

int CNrvPOpenCurve::InsertNode(DRAW_PARA* dp, int smooth)
{
    if (!dp) return 0;
    CTPoint at = dp->pt;
    if (smooth) at.nType = TPOINT_SMOOTH;
    if (!g_InsertNodeOnPath(m_listPoint, at, g_CaptureTolerance(dp), kClosed)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPOpenCurve::DeleteLeavesTooFewNodes()
{
    CList<CTPoint, CTPoint> copy, anchors;
    copy.AddTail(&m_listPoint);
    g_DeleteSelectedNodes(copy, kClosed);
    g_CopyAnchorPoints(copy, anchors);
    return anchors.GetCount() < 2 ? 1 : 0;
}

int CNrvPOpenCurve::DeleteSelectedNodes(DRAW_PARA*, int)
{
    if (!IsHeld() || !g_DeleteSelectedNodes(m_listPoint, kClosed)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPOpenCurve::ChangeNodeSmoothness(DRAW_PARA*, int mode)
{
    if (mode != 1 || !g_SmoothSelectedNodes(m_listPoint, kClosed)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPOpenCurve::HitTestOutline(DRAW_PARA* dp)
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

void CNrvPOpenCurve::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    if (IsHeld()) g_SelectOutlineNodesInRect(m_listPoint, rc);
}

int CNrvPOpenCurve::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add)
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

int CNrvPOpenCurve::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!IsHeld() || !g_HasOutlineNodeInRect(m_listPoint, rc)) return 0;
    out = 1;
    return 1;
}

int CNrvPOpenCurve::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    return IsHeld() ? g_HitTestOutlineNodes(dp, m_listPoint, pt, kind) : 0;
}

int CNrvPOpenCurve::HitTestPath(DRAW_PARA* dp, CTPoint pt)
{
    return g_HitTestPath(m_listPoint, pt, g_CaptureTolerance(dp), kClosed);
}

int CNrvPOpenCurve::HasSelectedNode()
{
    for (POSITION p = m_listPoint.GetHeadPosition(); p;)
        if (m_listPoint.GetNext(p).bSelect == 1) return 1;
    return 0;
}

int CNrvPOpenCurve::MakeNodesSymmetric()
{
    if (!g_MakeSelectedNodesSymmetric(m_listPoint, kClosed)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPOpenCurve::RoundCorners()
{
    if (!g_RoundOutlineCorner(m_listPoint, kClosed)) return 0;
    RecalcBounds();
    return 1;
}

int CNrvPOpenCurve::CanRoundCorners() { return g_CanRoundOutlineCorner(m_listPoint, kClosed); }
int CNrvPOpenCurve::HasSelectedSmoothNode() { return g_HasSelectedSmoothNode(m_listPoint, kClosed); }
int CNrvPOpenCurve::HasSelectedCornerNode() { return g_HasSelectedCornerNode(m_listPoint, kClosed); }
int CNrvPOpenCurve::HasSelectedAsymmetricNode() { return g_HasSelectedAsymmetricNode(m_listPoint, kClosed); }
int CNrvPOpenCurve::CanEditSelectedNode() { return g_CanEditSelectedNode(m_listPoint, kClosed); }

int CNrvPOpenCurve::NearestOutlinePoint(DRAW_PARA* dp)
{
    return dp ? g_OutlineNear(m_listPoint, kClosed, dp->pt, g_CaptureTolerance(dp)) : 0;
}

// ---- Drawing ------------------------------------------------------------------------------------

void CNrvPOpenCurve::Draw(DRAW_PARA* dp)
{
    if (!dp || !m_bVisible || !m_pStyle || !m_pStyle->m_bShowVector) return;
    RECT dev;
    g_DesignToDeviceRect(*dp, m_rcBound, dev);
    CRect r(dev);
    if (!g_IsRectVisible(dp, &r)) return;
    g_DrawOutlineBody(dp, m_listPoint, kClosed, m_VectorPara, g_CurvePenColour(*this, m_VectorPara));
}

void CNrvPOpenCurve::DrawSelected(DRAW_PARA* dp)
{
    if (!g_OutlinePassVisible(dp, m_rcBound)) return;
    g_DrawOutlineBody(dp, m_listPoint, kClosed, m_VectorPara, g_CurvePenColour(*this, m_VectorPara));
}

void CNrvPOpenCurve::DrawToDC(CDC* dc, const RECT& rcBox)
{
    g_DrawOutlineToDC(dc, m_listPoint, kClosed, m_VectorPara, rcBox, nullptr);
}

void CNrvPOpenCurve::DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget)
{
    g_DrawOutlineToDC(dc, m_listPoint, kClosed, m_VectorPara, rcTarget, &rcDesign);
}

void CNrvPOpenCurve::DrawHatched(DRAW_PARA* dp)
{
    if (dp && dp->pDC && !m_listPoint.IsEmpty()) g_DrawWidePath(dp, &m_listPoint, kClosed);
}

void CNrvPOpenCurve::WriteDxf(DL_Dxf* dxf, DL_WriterA* writer) { g_WriteOutlineDxf(dxf, writer, m_listPoint, kClosed); }
