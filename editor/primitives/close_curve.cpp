/*
 * Keeps one closed outline as a point list with its vector values, and answers copying, bounds,
 * hit testing, knife division, previews and transforms on it. The geometry is left to shared
 * outline helpers; the methods here choose the list, pass the closed flag and keep m_rcBound in
 * step. That rectangle is shared state: several hit tests reject against it before they look at
 * the points, so a change to m_listPoint must be followed by RecalcBounds. Previews work on copied
 * points and leave the shape as it was, while the matching transforms write to m_listPoint.
 */
#include "primitives/close_curve.h"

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
#include "zizodiviva/booleans.h"

// MFC creates the object through the default constructor when it reads an archive and then calls
// Serialize, so that constructor has to stay.
IMPLEMENT_SERIAL(CNrvPCloseCurve, CNrvPCurve, VERSIONABLE_SCHEMA | 0)

namespace {
// Handed to the helpers that take a closed flag, so that they also count the stretch from the last
// point back to the first.
constexpr int kClosed = 1;
}

CNrvPCloseCurve::CNrvPCloseCurve(CNrvStyle* owner, const CList<CTPoint, CTPoint>& pts, int shapeCode)
    : CNrvPCurve(1, owner, TYPE_CODE, PRIM_KIND_VECTOR)
{
    // Without an owner there are no current values to take, so the shape starts with a default
    // CVectorPara.
    SetVectorPara(owner ? owner->m_vpCurrent : CVectorPara());
    m_nShapeCode = shapeCode;
    for (POSITION p = pts.GetHeadPosition(); p;) m_listPoint.AddTail(pts.GetNext(p));
}

CNrvPCloseCurve::CNrvPCloseCurve() : CNrvPCurve(1) {}

void CNrvPCloseCurve::Serialize(CArchive& ar)
{
    CNrvPrimitive::Serialize(ar);
    // One call serves both storing and loading, with no branch here. The primitive part has to
    // come first in both directions.
    g_SerializeCurveRecord(ar, m_nShapeCode, m_listPoint, m_VectorPara);
}

CNrvPCloseCurve* CNrvPCloseCurve::CopyFrom(CNrvPrimitive* src)
{
    CopyAttributes(src);
    src->GetVectorPara(m_VectorPara);
    m_listPoint.RemoveAll();
    CList<CTPoint, CTPoint> pts;
    // Needed only because GetControlPoints asks for it; the answer is dropped, as this type is
    // closed whatever src was.
    int closed = 0;
    src->GetControlPoints(pts, closed);
    m_listPoint.AddTail(&pts);
    return this;
}

// An empty *ppTarget receives a new object, which the caller then owns. An existing target of
// another class fails the cast and comes back unchanged.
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
    // The record holds its own copy of the points. A CObList does not delete its elements, so
    // whoever empties out must delete the record.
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

// Joins the rectangle of the whole point list with m_rcBound, since a cubic control may lie
// outside the curve it shapes. UnionRect ignores an empty rectangle, so with no points the result
// is m_rcBound. For points over (0,0)-(100,80) and a bound of (0,0)-(100,60), rc becomes
// (0,0)-(100,80). The returned reference is rc itself.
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
    // A point just outside the outline but within the capture tolerance still hits; only a point
    // farther from the line depends on the inside test.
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

// HitTestCurve calls this and this calls ContainsPoint, all of them virtual, so a changed
// ContainsPoint changes the three answers together.
int CNrvPCloseCurve::ContainsPointForMagic(DRAW_PARA* dp) { return ContainsPoint(dp); }

int CNrvPCloseCurve::HitTestCurve(DRAW_PARA* dp) { return ContainsPointForMagic(dp); }

int CNrvPCloseCurve::HitTestOutlineAt(DRAW_PARA* dp, CTPoint& out)
{
    // out is left alone when this test rejects the point, so it may be read only after a nonzero
    // result.
    if (!g_OutlinePreTest(dp, m_rcBound)) return 0;
    return g_SnapToOutline(dp, m_listPoint, kClosed, out);
}

int CNrvPCloseCurve::DivideShape(CList<CTPoint, CTPoint>& knife, CObList& out)
{
    if (m_listPoint.IsEmpty()) return 0;
    CList<CTPoint, CTPoint> flat;
    g_FlattenOutline(m_listPoint, flat, kClosed);
    // A knife has to enter and leave a closed outline to part it, so fewer than two crossings end
    // here with nothing added.
    if (g_IntOfTwoPolyline(flat, knife) < 2) return 0;
    CTypedPtrList<CObList, CComplexline*> pieces;
    g_ShapeDivide(flat, 1, knife, 0, pieces);
    // The pieces belong to the divide: read, then deleted.
    while (!pieces.IsEmpty()) {
        CComplexline* piece = pieces.RemoveHead();
        CList<CTPoint, CTPoint> fitted;
        // Open pieces and closed ones that cannot be fitted are dropped, so a result of 1 does not
        // promise that out has grown.
        if (piece->m_bClosed != 0 && g_FitClosedPiece(piece->m_listPoint, fitted)) {
            // A piece of an ellipse, say, is no longer an ellipse, so pieces are coded as polygons
            // whatever m_nShapeCode is here.
            CNrvPCloseCurve* curve = new CNrvPCloseCurve(m_pStyle, fitted, SHAPE_POLYGON);
            // The constructor has just taken the design's current vector values; this puts back
            // those of the shape being cut.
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
    // When the helper answers 0 there is no preview outline, and nothing is drawn.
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
    // ScalePointsByHandle reads one list and fills another, so the result is gathered in pts and
    // then copied back. DrawHandleScalePreview makes the same call, which keeps the preview and
    // the final shape alike.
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
    // With regenerate 0 the points are mirrored but m_rcBound still describes the old place, so
    // the caller has to refresh it before the next hit test.
    if (regenerate) RecalcBounds();
}

void CNrvPCloseCurve::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    g_MirrorOutlineAboutLine(m_listPoint, a, b);
    if (regenerate) RecalcBounds();
}

void CNrvPCloseCurve::DrawHatched(DRAW_PARA* dp) { g_DrawOutlineHatched(dp, m_listPoint, m_VectorPara); }
