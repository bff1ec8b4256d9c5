// Editing, transforms, drawing and hit tests of the ellipse objects.
#include <cmath>

#include "afxgdi.h"
#include "app/settings.h"
#include "model/nrvstyle.h"
#include "primitives/circle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/outline_ops.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/path_geometry.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "view/draw_para.h"

namespace {

const double kPi = 2.0 * std::asin(1.0);

// The second axis end a quarter turn from the first axis at distance r2 from the centre.
CTPoint QuarterTurn(CTPoint c, CTPoint a1, double r2, BYTE select)
{
    CTPoint out = c;
    g_GetLineInnerPoint(c, a1, out, r2);
    g_RotationPoint(c, out, kPi / 2);
    return CTPoint(out.x, out.y, 0, select);
}

// The outline of three points.
void OutlineOf(CTPoint c, CTPoint a1, CTPoint a2, CList<CTPoint, CTPoint>& out)
{
    out.RemoveAll();
    g_MakeEllipsePath(c, a1, a2, out);
}

void RedrawSquare(DRAW_PARA* dp, const CTPoint& q, int from, int to)
{
    if (!dp->pDC) return;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    g_DrawCtrlNodeSquare(dp, q, from);
    g_DrawCtrlNodeSquare(dp, q, to);
}

}  // namespace

// ---- Node geometry ----------------------------------------------------------------------------

void CNrvEllipseBase::ApplyNodeDrag(CTPoint& c, CTPoint& a1, CTPoint& a2, int dx, int dy)
{
    if (c.bSelect == 1) {
        for (CTPoint* p : {&c, &a1, &a2}) {
            p->x += dx;
            p->y += dy;
        }
        return;
    }
    if (a1.bSelect == 1) {
        a1.x += dx;
        a1.y += dy;
    }
    // A first axis dragged onto the centre has no direction: the second axis stays.
    const bool axis = a1.x != c.x || a1.y != c.y;
    if (a2.bSelect == 1) {
        a2.x += dx;
        a2.y += dy;
        if (axis) a2 = QuarterTurn(c, a1, g_DistOfTwoPoint(a2, c), 1);
    }
    if (a1.bSelect == 1 && axis) a2 = QuarterTurn(c, a1, g_DistOfTwoPoint(a2, c), 0);
}

void CNrvEllipseBase::MoveStartEndWithNodes(int, int)
{
    if (m_bStartFixed) return;
    if (m_ptCenter.bSelect == 1 || m_ptAxis1.bSelect == 1 || m_ptAxis2.bSelect == 1) m_ptStart = m_ptAxis2;
}

void CNrvPCircle::CommitNodeEdit(DRAW_PARA*, CTPoint from, CTPoint to, int mode)
{
    if (!IsHeld()) return;
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (mode == 1) {
        ApplyNodeDrag(m_ptCenter, m_ptAxis1, m_ptAxis2, dx, dy);
        MoveStartEndWithNodes(dx, dy);
    } else if (mode == 4) {
        if (!g_bShapeShowEEixt) return;
        if (m_ptStart.bSelect == 1) {
            m_ptStart.x += dx;
            m_ptStart.y += dy;
            m_bStartFixed = 1;
        }
    }
    Regenerate();
}

void CNrvPCircle::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (!IsHeld() || !dp || !dp->pDC) return;
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (mode == 1) {
        CTPoint c = m_ptCenter, a1 = m_ptAxis1, a2 = m_ptAxis2;
        ApplyNodeDrag(c, a1, a2, dx, dy);
        for (const CTPoint& q : {c, a1, a2}) g_DrawCtrlNodeSquare(dp, q, q.bSelect == 1);
        CList<CTPoint, CTPoint> outline;
        OutlineOf(c, a1, a2, outline);
        g_DrawOutlinePath(dp, &outline, 1);
    } else if (mode == 4 && g_bShapeShowEEixt && m_ptStart.bSelect == 1) {
        g_DrawStartPointMark(dp, CTPoint(m_ptStart.x + dx, m_ptStart.y + dy));
    }
}

int CNrvEllipseBase::DrawNodes(DRAW_PARA* dp)
{
    if (!IsHeld()) return 0;
    if (!dp || !dp->pDC) return 1;
    CList<CTPoint, CTPoint> outline;
    GetOutline(outline);
    g_DrawOutlinePath(dp, &outline, 1);
    ForEachNode([&](CTPoint& q) { g_DrawCtrlNodeSquare(dp, q, q.bSelect == 1); });
    if (g_bShapeShowEEixt) g_DrawStartPointMark(dp, m_ptStart);
    return 1;
}

// ---- Picking ----------------------------------------------------------------------------------

int CNrvEllipseBase::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add)
{
    if (!dp || !IsHeld()) return 0;
    auto deselectAll = [&]() {
        ForEachNode([&](CTPoint& q) {
            if (q.bSelect != 1) return;
            q.bSelect = 0;
            RedrawSquare(dp, q, 1, 0);
        });
    };
    switch (mode) {
    case 1: {
        if (!add) deselectAll();
        CTPoint* nodes[3] = {&m_ptCenter, &m_ptAxis1, &m_ptAxis2};
        for (int i = 0; i < 3; ++i) {
            if (!runbody::InPickSquare(dp, *nodes[i], pt, g_nPickupShapePoint)) continue;
            for (int j = 0; j < i; ++j) nodes[j]->bSelect = 0;
            nodes[i]->bSelect = 1;
            RedrawSquare(dp, *nodes[i], 0, 1);
            return 1;
        }
        for (CTPoint* q : nodes) q->bSelect = 0;
        return 0;
    }
    case 2:
    case 3: return 0;
    case 4:
        if (!g_bShapeShowEEixt) return 0;
        ClearStartEndMarks();
        if (!runbody::InPickSquare(dp, m_ptStart, pt, g_nPickupShapeExit)) return 0;
        m_ptStart.bSelect = 1;
        return 1;
    default:
        ClearStartEndMarks();
        deselectAll();
        return 0;
    }
}

int CNrvEllipseBase::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    if (!dp || !IsHeld()) return 0;
    for (const CTPoint* q : {&m_ptCenter, &m_ptAxis1, &m_ptAxis2}) {
        if (runbody::InPickSquare(dp, *q, pt, g_nPickupShapePoint)) {
            kind = 1;
            return 1;
        }
    }
    if (g_bShapeShowEEixt && runbody::InPickSquare(dp, m_ptStart, pt, g_nPickupShapeExit)) {
        kind = 4;
        return 1;
    }
    return 0;
}

void CNrvEllipseBase::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    if (!IsHeld()) return;
    const CRect r(rc);
    ForEachNode([&](CTPoint& q) { q.bSelect = r.PtInRect(CPoint(q.x, q.y)) ? 1 : 0; });
}

int CNrvEllipseBase::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!IsHeld()) return 0;
    const CRect r(rc);
    for (const CTPoint* q : {&m_ptCenter, &m_ptAxis1, &m_ptAxis2}) {
        if (r.PtInRect(CPoint(q->x, q->y))) {
            out = 1;
            return 1;
        }
    }
    return 0;
}

int CNrvEllipseBase::HasSelectedNode()
{
    return m_ptCenter.bSelect == 1 || m_ptAxis1.bSelect == 1 || m_ptAxis2.bSelect == 1 ? 1 : 0;
}

void CNrvEllipseBase::ClearNodeMarks()
{
    if (!IsHeld()) return;
    ForEachNode([](CTPoint& q) { q.bSelect = 0; });
    m_ptStart.bSelect = 0;
}

// ---- Transforms -------------------------------------------------------------------------------

// The three points move here; the stitches, start and end points, links and bounds follow in the
// shared bodies, which are handed no further points.
void CNrvEllipseBase::Move(int dx, int dy)
{
    ForEachNode([&](CTPoint& q) {
        q.x += dx;
        q.y += dy;
    });
    CList<CTPoint, CTPoint> none;
    runbody::Move(*this, none, dx, dy);
}

void CNrvEllipseBase::RotateAboutPoint(CTPoint centre, double angle)
{
    ForEachNode([&](CTPoint& q) { g_RotationPoint(centre, q, angle); });
    CList<CTPoint, CTPoint> none;
    runbody::Rotate(*this, none, centre, angle);
}

namespace {

// The three points as a list for the outline transforms, and back.
struct Nodes {
    CList<CTPoint, CTPoint> list;
    CTPoint* pts[3];
    Nodes(CTPoint& c, CTPoint& a, CTPoint& b) : pts{&c, &a, &b}
    {
        for (CTPoint* p : pts) list.AddTail(*p);
    }
    void Store()
    {
        if (list.GetCount() != 3) return;
        POSITION p = list.GetHeadPosition();
        for (CTPoint* q : pts) *q = list.GetNext(p);
    }
};

}  // namespace

void CNrvEllipseBase::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate)
{
    Nodes n(m_ptCenter, m_ptAxis1, m_ptAxis2);
    CList<CTPoint, CTPoint> scaled;
    ScalePointsByHandle(n.list, scaled, handle, rcOld, dx, dy, centred);
    if (scaled.GetCount() == 3) {
        n.list.RemoveAll();
        n.list.AddTail(&scaled);
        n.Store();
    }
    ScaleStartEndByHandle(handle, rcOld, dx, dy, centred);
    if (regenerate) Regenerate();
}

void CNrvEllipseBase::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate)
{
    Nodes n(m_ptCenter, m_ptAxis1, m_ptAxis2);
    g_SkewOutline(n.list, rc, side, from, to);
    n.Store();
    if (regenerate) Regenerate();
}

void CNrvEllipseBase::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    if (kind != 1 && kind != 2) return;
    Nodes n(m_ptCenter, m_ptAxis1, m_ptAxis2);
    g_MirrorOutlineAboutCentre(n.list, rc, kind);
    n.Store();
    CList<CTPoint, CTPoint> none;
    runbody::MirrorAboutCentre(*this, none, rc, kind, regenerate);
}

void CNrvEllipseBase::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    Nodes n(m_ptCenter, m_ptAxis1, m_ptAxis2);
    g_MirrorOutlineAboutLine(n.list, a, b);
    n.Store();
    CList<CTPoint, CTPoint> none;
    runbody::MirrorAboutLine(*this, none, a, b, regenerate);
}

void CNrvEllipseBase::ReverseDirection()
{
    CTPoint s = m_ptStart, out = m_ptStart;
    g_GetLineExtendPoint(s, m_ptCenter, out, g_DistOfTwoPoint(s, m_ptCenter));
    m_ptStart.x = out.x;
    m_ptStart.y = out.y;
    m_Stitch.Reverse();
}

// ---- Previews ---------------------------------------------------------------------------------

void CNrvEllipseBase::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc,
                                           CTPoint p1, CTPoint p2)
{
    if (!dp || !dp->pDC) return;
    CTPoint c = m_ptCenter, a = m_ptAxis1, b = m_ptAxis2;
    Nodes n(c, a, b);
    g_TransformPreviewOutline(n.list, mode, side, centre, rc, p1, p2);
    n.Store();
    CList<CTPoint, CTPoint> outline;
    OutlineOf(c, a, b, outline);
    g_DrawInputCurve(dp, &outline, 1);
}

void CNrvEllipseBase::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy,
                                             int centred)
{
    if (!dp || !dp->pDC) return;
    CList<CTPoint, CTPoint> outline, scaled;
    GetOutline(outline);
    ScalePointsByHandle(outline, scaled, handle, rcOld, dx, dy, centred);
    g_DrawInputCurve(dp, scaled.IsEmpty() ? &outline : &scaled, 1);
}

void CNrvPCircle::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint pa, CPoint pb,
                                       const RECT& rc)
{
    if (!dp || !dp->pDC) return;
    CTPoint c = m_ptCenter, a = m_ptAxis1, b = m_ptAxis2;
    Nodes n(c, a, b);
    g_PlacementOutline(n.list, dx, dy, mirror, angle, pa, pb, rc);
    n.Store();
    CList<CTPoint, CTPoint> outline;
    OutlineOf(c, a, b, outline);
    g_DrawInputCurve(dp, &outline, 1);
}

void CNrvEllipseBase::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    if (!dp || !dp->pDC) return;
    CTPoint c = m_ptCenter, a = m_ptAxis1, b = m_ptAxis2;
    Nodes n(c, a, b);
    g_MirrorOutlineAboutLine(n.list, CPoint(p1.x, p1.y), CPoint(p2.x, p2.y));
    n.Store();
    CList<CTPoint, CTPoint> outline;
    OutlineOf(c, a, b, outline);
    g_DrawInputCurve(dp, &outline, 1);
}

// ---- Drawing ----------------------------------------------------------------------------------

void CNrvEllipseBase::DrawOutlineWithPen(DRAW_PARA* dp)
{
    CPen threadPen;
    CDcSelection sel(dp->pDC);
    g_SelectOutlinePen(sel, threadPen, *this, dp);
    CList<CTPoint, CTPoint> outline;
    GetOutline(outline);
    g_DrawPath(dp, &outline, 1);
}

void CNrvEllipseBase::Draw(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !m_bVisible) return;
    RECT r;
    CRect device;
    g_DesignToDeviceRect(*dp, GetBounds(r), device);
    if (!g_IsRectVisible(dp, &device) || !dp->bShowOutline) return;
    DrawOutlineWithPen(dp);
}

void CNrvEllipseBase::DrawSelected(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    RECT r;
    CRect bounds(GetBounds(r));
    CRect area(dp->rcClip);
    if (!g_IsRectIntersect(&area, &bounds, 1) || !dp->bShowOutline) return;
    DrawOutlineWithPen(dp);
}

void CNrvEllipseBase::DrawToDC(CDC* dc, const RECT& rcBox)
{
    if (!dc) return;
    if (m_bGenerated && !m_Stitch.m_listStitch.IsEmpty()) {
        m_Stitch.DrawInRect(dc, rcBox, m_rcBound);
        return;
    }
    CDcSelection sel(dc);
    sel.Pen(&g_penOutline);
    CList<CTPoint, CTPoint> outline;
    GetOutline(outline);
    g_FitCTPointsToBox(rcBox.right - rcBox.left - 5, rcBox.bottom - rcBox.top - 5, m_rcBound, outline);
    g_DrawDevicePath(dc, &outline, 1);
}

// ---- Hit tests --------------------------------------------------------------------------------

int CNrvEllipseBase::HitTestOutline(DRAW_PARA* dp)
{
    const double tol = g_CaptureTolerance(dp);
    if (!g_PointNearBounds(dp, m_rcBound, tol)) return 0;
    const CTPoint& pt = dp->pt;
    CList<CTPoint, CTPoint> outline, flat;
    GetOutline(outline);
    g_TBCurveToLine(outline, flat, 1);
    CTPoint near;
    return !flat.IsEmpty() && g_FixPointAtPolyline(flat, tol, pt, near) ? 1 : 0;
}

int CNrvEllipseBase::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    CList<CTPoint, CTPoint> outline, flat;
    GetOutline(outline);
    g_TBCurveToLine(outline, flat, 1);
    return g_IsTwoPolylineOfInt(flat, lasso);
}

int CNrvEllipseBase::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    if (!drawgeom::IsRectIntersect(m_rcBound, rcLasso, 1)) return 0;
    CList<CTPoint, CTPoint> outline;
    GetOutline(outline);
    if (!g_OutlineInLasso(outline, 1, n, xs, ys)) return 0;
    if (m_bGenerated && !m_Stitch.m_listStitch.IsEmpty() && !m_Stitch.IsInPolygon(n, xs, ys)) return 0;
    return 1;
}
