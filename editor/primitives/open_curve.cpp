/*
 * Keeps an open path as a list of control points and hands it to the shared outline helpers for
 * bounds, hit tests, drawing and transforms. Transforms change m_listPoint and then refresh
 * m_rcBound, which the point and lasso tests use for a quick rejection, so stale bounds would make
 * them miss the line. The previews apply the change to a local copy and draw that, leaving the
 * object as it was.
 */
#include "primitives/open_curve.h"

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

// Lets MFC create the object by class name when loading, through the constructor without
// arguments. DYNAMIC_DOWNCAST in Clone needs the same class information.
IMPLEMENT_SERIAL(CNrvPOpenCurve, CNrvPCurve, VERSIONABLE_SCHEMA | 0)

namespace {
// The closed argument for the outline helpers; 0 leaves the last point unjoined to the first.
constexpr int kClosed = 0;
}

// Without an owner the vector values are those of a default CVectorPara. Bounds are not computed
// here, so RecalcBounds or GetFullBounds has to run before m_rcBound is relied on.
CNrvPOpenCurve::CNrvPOpenCurve(CNrvStyle* owner, const CList<CTPoint, CTPoint>& pts, int shapeCode)
    : CNrvPCurve(0, owner, TYPE_CODE, PRIM_KIND_VECTOR)
{
    SetVectorPara(owner ? owner->m_vpCurrent : CVectorPara());
    m_nShapeCode = shapeCode;
    for (POSITION p = pts.GetHeadPosition(); p;) m_listPoint.AddTail(pts.GetNext(p));
}

CNrvPOpenCurve::CNrvPOpenCurve() : CNrvPCurve(0) {}

// The base part comes first in storing and loading alike; changing the order would make stored
// curves unreadable.
void CNrvPOpenCurve::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    g_SerializeCurveRecord(ar, m_nShapeCode, m_listPoint, m_VectorPara);
}

// Takes any kind of primitive, since it asks src for its values through the common interface. The
// closed answer is dropped, so a closed source becomes an open line. src must be another object,
// because the points are emptied before it is asked for its own.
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

// Creates the target when *ppTarget is null and otherwise copies into the one given. A target of
// another class is returned unchanged, and a null ppTarget gives null.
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
    // CObList does not delete what it holds, so whoever receives the list has to free this record.
    // Its points are copies.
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

// Control points of a cubic segment can lie off the drawn curve, so their rectangle is joined with
// the outline's bounds. Refreshes m_rcBound on the way and returns rc itself.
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

// The reach comes from dp, unlike the fixed 10 of PointInShape.
int CNrvPOpenCurve::HitTestPoint(DRAW_PARA* dp)
{
    if (!g_OutlinePreTest(dp, m_rcBound)) return 0;
    return g_OutlineNear(m_listPoint, kClosed, dp->pt, g_CaptureTolerance(dp));
}

int CNrvPOpenCurve::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    CList<CTPoint, CTPoint> flat;
    // Cubic segments are flattened first, because the intersection test works on straight pieces.
    g_FlattenOutline(m_listPoint, flat, kClosed);
    return g_IsTwoPolylineOfInt(lasso, flat) ? 1 : 0;
}

// rcLasso must enclose the polygon in xs and ys, or the first test could reject a real hit.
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
    // The same call with the same arguments as in ScaleByHandle, so the preview shows what the
    // scaling will give.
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
    // The helper reads one list and fills another, so the result replaces the points afterwards.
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

// Unlike MirrorAboutCentre, this refreshes the bounds only when regenerate is set. After a call
// with 0, the caller has to see to RecalcBounds before the next hit test.
void CNrvPOpenCurve::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    g_MirrorOutlineAboutLine(m_listPoint, a, b);
    if (regenerate) RecalcBounds();
}

// Draws the path itself as a wide line; a null dp, a missing device context or an empty path draws
// nothing.
void CNrvPOpenCurve::DrawHatched(DRAW_PARA* dp)
{
    if (dp && dp->pDC && !m_listPoint.IsEmpty()) g_DrawWidePath(dp, &m_listPoint, kClosed);
}
