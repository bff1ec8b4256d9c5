// Editing, transforms, drawing and hit tests of the ellipse objects.
#include <cmath>
#include <vector>

#include "afxgdi.h"
#include "globals/settings.h"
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
#include "records/draw_para.h"

namespace {

// asin(1) is a quarter turn in radians, so twice that is pi.
const double kPi = 2.0 * std::asin(1.0);

// The second axis end a quarter turn from the first axis at distance r2 from the centre.
CTPoint QuarterTurn(CTPoint c, CTPoint a1, double r2, BYTE select)
{
    CTPoint out = c;
    // Takes the direction from the first axis and the length from r2: with c (0,0), a1 (10,0) and
    // r2 = 4 the point is (4,0), and the quarter turn puts it on the y axis at distance 4. c and
    // a1 must differ, or there is no direction to follow.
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
    // With an XOR pen, drawing the square again in its old state erases it and drawing it in the
    // new state shows it. This holds as long as the screen really shows the state given in from.
    sel.Rop(R2_XORPEN);
    g_DrawCtrlNodeSquare(dp, q, from);
    g_DrawCtrlNodeSquare(dp, q, to);
}

}  // namespace

// ---- Node geometry ----------------------------------------------------------------------------

void CNrvEllipseBase::ApplyNodeDrag(CTPoint& c, CTPoint& a1, CTPoint& a2, int dx, int dy)
{
    // A marked centre carries the whole ellipse along. Returning here keeps an axis end that is
    // marked too from moving twice.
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
        // What survives of the drag is the new distance from the centre; the direction is forced
        // back to a right angle. With c (0,0), a1 (10,0) and a2 (0,5) dragged by (3,-1), a2 lands
        // on (3,4), whose distance is 5, so it returns to the y axis at radius 5.
        if (axis) a2 = QuarterTurn(c, a1, g_DistOfTwoPoint(a2, c), 1);
    }
    // Turning the first axis takes the second with it: a2 keeps its own radius, is set square to
    // the new direction and comes back unmarked.
    if (a1.bSelect == 1 && axis) a2 = QuarterTurn(c, a1, g_DistOfTwoPoint(a2, c), 0);
}

void CNrvEllipseBase::MoveStartEndWithNodes(int, int)
{
    if (m_bStartFixed) return;
    // The offsets are not needed because the start copies the second axis end, which must already
    // have been moved. Callers therefore apply the node drag first. A start point the user has
    // fixed stays where it is.
    if (m_ptCenter.bSelect == 1 || m_ptAxis1.bSelect == 1 || m_ptAxis2.bSelect == 1) m_ptStart = m_ptAxis2;
}

void CNrvEllipseBase::CommitNodeEdit(DRAW_PARA*, CTPoint from, CTPoint to, int mode)
{
    if (!IsHeld()) return;
    const int dx = to.x - from.x, dy = to.y - from.y;
    // The modes match the kinds HitTestNodes reports: 1 for a node, 4 for the start point.
    if (mode == 1) {
        for (int k = 0; k < EllipseCount(); ++k)
            ApplyNodeDrag(NodeAt(3 * k), NodeAt(3 * k + 1), NodeAt(3 * k + 2), dx, dy);
        MoveStartEndWithNodes(dx, dy);
    } else if (mode == 4) {
        if (!g_bShapeShowEEixt) return;
        if (m_ptStart.bSelect == 1) {
            m_ptStart.x += dx;
            m_ptStart.y += dy;
            // From now on MoveStartEndWithNodes leaves the start alone, so a later node drag does
            // not pull it back to the axis end.
            m_bStartFixed = 1;
        }
    }
    Regenerate();
}

void CNrvEllipseBase::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (!IsHeld() || !dp || !dp->pDC) return;
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (mode == 1) {
        for (int k = 0; k < EllipseCount(); ++k) {
            // Works on copies, so the object stays unchanged while the mouse moves. CommitNodeEdit
            // later applies the same rule to the real nodes with the whole distance from start to
            // end of the drag.
            CTPoint c = NodeAt(3 * k), a1 = NodeAt(3 * k + 1), a2 = NodeAt(3 * k + 2);
            ApplyNodeDrag(c, a1, a2, dx, dy);
            for (const CTPoint& q : {c, a1, a2}) g_DrawCtrlNodeSquare(dp, q, q.bSelect == 1);
            CList<CTPoint, CTPoint> outline;
            OutlineOf(c, a1, a2, outline);
            g_DrawOutlinePath(dp, &outline, 1);
        }
    } else if (mode == 4 && g_bShapeShowEEixt && m_ptStart.bSelect == 1) {
        g_DrawStartPointMark(dp, CTPoint(m_ptStart.x + dx, m_ptStart.y + dy));
    }
}

int CNrvEllipseBase::DrawNodes(DRAW_PARA* dp)
{
    if (!IsHeld()) return 0;
    // Without a device context nothing is drawn, yet the result is 1, because 0 is kept for an
    // object the design does not hold.
    if (!dp || !dp->pDC) return 1;
    for (int k = 0; k < EllipseCount(); ++k) {
        CList<CTPoint, CTPoint> outline;
        GetEllipseOutline(k, outline);
        g_DrawOutlinePath(dp, &outline, 1);
        for (int i = 3 * k; i < 3 * k + 3; ++i) g_DrawCtrlNodeSquare(dp, NodeAt(i), NodeAt(i).bSelect == 1);
    }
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
            // The square was drawn as marked, so it is erased in that state and redrawn as
            // unmarked.
            RedrawSquare(dp, q, 1, 0);
        });
    };
    switch (mode) {
    case 1: {
        // With add set, existing marks are not cleared up front, which lets a further node join
        // the selection.
        if (!add) deselectAll();
        // Nodes tested before the hit lose their marks, those after it keep them.
        for (int i = 0, n = NodeCount(); i < n; ++i) {
            CTPoint& q = NodeAt(i);
            // Nodes are tried in member order and the first hit ends the search, so where nodes
            // coincide the centre wins over the axis ends.
            if (!runbody::InPickSquare(dp, q, pt, g_nPickupShapePoint)) {
                q.bSelect = 0;
                continue;
            }
            q.bSelect = 1;
            RedrawSquare(dp, q, 0, 1);
            return 1;
        }
        return 0;
    }
    case 2:
    case 3: return 0;
    case 4:
        if (!g_bShapeShowEEixt) return 0;
        // Cleared before the test, so a click that misses leaves the start point unmarked.
        ClearStartEndMarks();
        if (!runbody::InPickSquare(dp, m_ptStart, pt, g_nPickupShapeExit)) return 0;
        m_ptStart.bSelect = 1;
        return 1;
    default:
        // Any other mode acts as a full deselect of the start, end and nodes, and reports no hit.
        ClearStartEndMarks();
        deselectAll();
        return 0;
    }
}

int CNrvEllipseBase::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    if (!dp || !IsHeld()) return 0;
    for (int i = 0, n = NodeCount(); i < n; ++i) {
        // Nodes are tested before the start point. The start usually lies on the second axis end,
        // and a click there reports kind 1; kind 4 comes up once the two are apart. On a miss kind
        // is left as it was.
        if (runbody::InPickSquare(dp, NodeAt(i), pt, g_nPickupShapePoint)) {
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
    // Replaces the former selection, as nodes outside the rectangle are unmarked. PtInRect leaves
    // out the right and bottom edges and needs a normalized rectangle: for (0,0,10,10) a node at
    // (10,5) is outside.
    ForEachNode([&](CTPoint& q) { q.bSelect = r.PtInRect(CPoint(q.x, q.y)) ? 1 : 0; });
}

int CNrvEllipseBase::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!IsHeld()) return 0;
    const CRect r(rc);
    for (int i = 0, n = NodeCount(); i < n; ++i) {
        if (r.PtInRect(CPoint(NodeAt(i).x, NodeAt(i).y))) {
            // Written on a hit alone, so the caller has to set its own starting value.
            out = 1;
            return 1;
        }
    }
    return 0;
}

int CNrvEllipseBase::HasSelectedNode()
{
    for (int i = 0, n = NodeCount(); i < n; ++i)
        if (NodeAt(i).bSelect == 1) return 1;
    return 0;
}

int CNrvEllipseBase::ClearNodeMarks(int)
{
    if (!IsHeld()) return 0;
    ForEachNode([](CTPoint& q) {
        // Changes the marks without redrawing any squares, unlike the deselection in
        // HitTestHandles.
        if (q.bSelect == 1) q.bSelect = 0;
    });
    if (m_ptStart.bSelect == 1) m_ptStart.bSelect = 0;
    return 1;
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
    // The stitches must turn about the same centre by the same angle as the nodes did, or they
    // would part from the outline.
    runbody::Rotate(*this, none, centre, angle);
}

namespace {

// The nodes as a list for the outline transforms, and back.
struct Nodes {
    // Holds values copied from the points, in the same order as pts. A transform works on the
    // list, and nothing reaches the points until Store is called.
    CList<CTPoint, CTPoint> list;
    std::vector<CTPoint*> pts;
    explicit Nodes(std::vector<CTPoint*> p) : pts(std::move(p))
    {
        for (CTPoint* q : pts) list.AddTail(*q);
    }
    void Store()
    {
        // Values are matched to points by position, so a transform that changed the number of
        // points is dropped and the points keep their old values.
        if (list.GetCount() != (INT_PTR)pts.size()) return;
        POSITION p = list.GetHeadPosition();
        for (CTPoint* q : pts) *q = list.GetNext(p);
    }
};

// Pointers to the object's own nodes, or to the copies given.
std::vector<CTPoint*> Pointers(std::vector<CTPoint>& copies)
{
    std::vector<CTPoint*> out;
    // The pointers lead into the vector's own storage, so the vector must outlive them and must
    // not be resized while they are in use.
    for (CTPoint& q : copies) out.push_back(&q);
    return out;
}

}  // namespace

std::vector<CTPoint*> CNrvEllipseBase::Own()
{
    std::vector<CTPoint*> out;
    // These pointers lead to the object's members, so Store on a Nodes built from them edits the
    // object itself; the previews build theirs from Copies() instead.
    ForEachNode([&](CTPoint& q) { out.push_back(&q); });
    return out;
}

std::vector<CTPoint> CNrvEllipseBase::Copies() const
{
    std::vector<CTPoint> out;
    for (int i = 0, n = NodeCount(); i < n; ++i) out.push_back(NodeAt(i));
    return out;
}

void CNrvEllipseBase::DrawCopies(DRAW_PARA* dp, const std::vector<CTPoint>& q)
{
    // Takes three nodes at a time: six nodes give k = 0 and k = 3, and an incomplete group at the
    // end is skipped.
    for (size_t k = 0; k + 2 < q.size(); k += 3) {
        CList<CTPoint, CTPoint> outline;
        OutlineOf(q[k], q[k + 1], q[k + 2], outline);
        g_DrawInputCurve(dp, &outline, 1);
    }
}

void CNrvEllipseBase::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate)
{
    Nodes n(Own());
    CList<CTPoint, CTPoint> scaled;
    ScalePointsByHandle(n.list, scaled, handle, rcOld, dx, dy, centred);
    // When the scale returns a different number of points the nodes stay as they were; the start
    // and end points are scaled below in either case.
    if (scaled.GetCount() == n.list.GetCount()) {
        n.list.RemoveAll();
        n.list.AddTail(&scaled);
        n.Store();
    }
    ScaleStartEndByHandle(handle, rcOld, dx, dy, centred);
    // With regenerate 0 the stitches, links and bounds still belong to the old shape, so the
    // caller has to bring them up to date.
    if (regenerate) Regenerate();
}

void CNrvEllipseBase::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate)
{
    Nodes n(Own());
    // A skew can leave the two axes no longer at a right angle; the next drag of an axis end
    // squares them again in ApplyNodeDrag.
    g_SkewOutline(n.list, rc, side, from, to);
    n.Store();
    if (regenerate) Regenerate();
}

void CNrvEllipseBase::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    if (kind != 1 && kind != 2) return;
    Nodes n(Own());
    g_MirrorOutlineAboutCentre(n.list, rc, kind);
    n.Store();
    // The nodes have already been mirrored through n, so the shared body gets an empty list and
    // does not mirror them a second time.
    CList<CTPoint, CTPoint> none;
    runbody::MirrorAboutCentre(*this, none, rc, kind, regenerate);
}

void CNrvEllipseBase::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    Nodes n(Own());
    g_MirrorOutlineAboutLine(n.list, a, b);
    n.Store();
    CList<CTPoint, CTPoint> none;
    runbody::MirrorAboutLine(*this, none, a, b, regenerate);
}

void CNrvEllipseBase::ReverseDirection()
{
    CTPoint s = m_ptStart, out = m_ptStart;
    // Goes from the start through the centre and on by the same distance: a start at (10,0) with
    // the centre at (0,0) ends at (-10,0).
    g_GetLineExtendPoint(s, m_ptCenter, out, g_DistOfTwoPoint(s, m_ptCenter));
    // Copying the coordinates alone keeps the start point's selection mark.
    m_ptStart.x = out.x;
    m_ptStart.y = out.y;
    // The existing stitches are turned round in place; nothing is generated anew.
    m_Stitch.Reverse();
}

// ---- Previews ---------------------------------------------------------------------------------

void CNrvEllipseBase::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc,
                                           CTPoint p1, CTPoint p2)
{
    if (!dp || !dp->pDC) return;
    std::vector<CTPoint> q = Copies();
    // n points into q, so Store changes the copies and the object keeps its nodes. q must not grow
    // before DrawCopies has used it. The other previews that work on node copies follow the same
    // pattern.
    Nodes n(Pointers(q));
    g_TransformPreviewOutline(n.list, mode, side, centre, rc, p1, p2);
    n.Store();
    DrawCopies(dp, q);
}

void CNrvEllipseBase::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy,
                                             int centred)
{
    if (!dp || !dp->pDC) return;
    CList<CTPoint, CTPoint> outline, scaled;
    GetOutline(outline);
    // Scales the outline points of the first ellipse, handles included, where DrawNodeScalePreview
    // scales the nodes and builds the outline from them. If scaling yields nothing, the unscaled
    // outline is drawn.
    ScalePointsByHandle(outline, scaled, handle, rcOld, dx, dy, centred);
    g_DrawInputCurve(dp, scaled.IsEmpty() ? &outline : &scaled, 1);
}

void CNrvEllipseBase::DrawNodeScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy,
                                           int centred)
{
    if (!dp || !dp->pDC) return;
    std::vector<CTPoint> q = Copies();
    Nodes n(Pointers(q));
    CList<CTPoint, CTPoint> scaled;
    ScalePointsByHandle(n.list, scaled, handle, rcOld, dx, dy, centred);
    // On a different count the copies keep the original positions, so the preview shows the
    // ellipses unscaled.
    if (scaled.GetCount() == n.list.GetCount()) {
        n.list.RemoveAll();
        n.list.AddTail(&scaled);
        n.Store();
    }
    DrawCopies(dp, q);
}

void CNrvEllipseBase::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint pa,
                                           CPoint pb, const RECT& rc)
{
    if (!dp || !dp->pDC) return;
    std::vector<CTPoint> q = Copies();
    Nodes n(Pointers(q));
    g_PlacementOutline(n.list, dx, dy, mirror, angle, pa, pb, rc);
    n.Store();
    DrawCopies(dp, q);
}

void CNrvEllipseBase::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    if (!dp || !dp->pDC) return;
    std::vector<CTPoint> q = Copies();
    Nodes n(Pointers(q));
    // Uses the same function as MirrorAboutLine, so the preview shows the nodes where the finished
    // mirror will put them.
    g_MirrorOutlineAboutLine(n.list, CPoint(p1.x, p1.y), CPoint(p2.x, p2.y));
    n.Store();
    DrawCopies(dp, q);
}

// ---- Drawing ----------------------------------------------------------------------------------

void CNrvEllipseBase::DrawOutlineWithPen(DRAW_PARA* dp)
{
    // Declared before sel so that it is destroyed after it: a GDI pen must not be deleted while it
    // is selected into a device context.
    CPen threadPen;
    CDcSelection sel(dp->pDC);
    g_SelectOutlinePen(sel, threadPen, *this, dp);
    for (int k = 0; k < EllipseCount(); ++k) {
        CList<CTPoint, CTPoint> outline;
        GetEllipseOutline(k, outline);
        g_DrawPath(dp, &outline, 1);
    }
}

void CNrvEllipseBase::Draw(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !m_bVisible) return;
    RECT r;
    CRect device;
    // The visibility test works in device coordinates, so the design bounds are converted first.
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
    // The clip rectangle is compared with the bounds as they are, without conversion. Unlike Draw,
    // this path does not look at m_bVisible.
    if (!g_IsRectIntersect(&area, &bounds, 1) || !dp->bShowOutline) return;
    DrawOutlineWithPen(dp);
}

void CNrvEllipseBase::DrawToDC(CDC* dc, const RECT& rcBox)
{
    if (!dc) return;
    // Generated stitches are preferred; the plain outline stands in for an object that has none.
    if (m_bGenerated && !m_Stitch.m_listStitch.IsEmpty()) {
        m_Stitch.DrawInRect(dc, rcBox, m_rcBound);
        return;
    }
    CDcSelection sel(dc);
    sel.Pen(&g_penOutline);
    for (int k = 0; k < EllipseCount(); ++k) {
        CList<CTPoint, CTPoint> outline;
        GetEllipseOutline(k, outline);
        // The box is made 5 units smaller each way, so one 64 wide gives 59. Fitting every ellipse
        // against the common m_rcBound, not its own box, keeps their relative size and position.
        g_FitCTPointsToBox(rcBox.right - rcBox.left - 5, rcBox.bottom - rcBox.top - 5, m_rcBound, outline);
        g_DrawDevicePath(dc, &outline, 1);
    }
}

// ---- Hit tests --------------------------------------------------------------------------------

int CNrvEllipseBase::HitTestOutline(DRAW_PARA* dp)
{
    const double tol = g_CaptureTolerance(dp);
    // A cheap test that spares flattening the curves for distant points. It relies on m_rcBound
    // being current, so a changed shape needs RecalcBounds first.
    if (!g_PointNearBounds(dp, m_rcBound, tol)) return 0;
    const CTPoint& pt = dp->pt;
    for (int k = 0; k < EllipseCount(); ++k) {
        CList<CTPoint, CTPoint> outline, flat;
        GetEllipseOutline(k, outline);
        g_TBCurveToLine(outline, flat, 1);
        CTPoint near;
        // Tests nearness to the line itself, not the area inside it; the first ellipse within
        // tolerance settles the result.
        if (!flat.IsEmpty() && g_FixPointAtPolyline(flat, tol, pt, near)) return 1;
    }
    return 0;
}

int CNrvEllipseBase::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    for (int k = 0; k < EllipseCount(); ++k) {
        CList<CTPoint, CTPoint> outline, flat;
        GetEllipseOutline(k, outline);
        g_TBCurveToLine(outline, flat, 1);
        // One ellipse meeting the lasso line is enough here, whereas HitTestRect requires all of
        // them to pass.
        if (g_IsTwoPolylineOfInt(flat, lasso)) return 1;
    }
    return 0;
}

int CNrvEllipseBase::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    if (!drawgeom::IsRectIntersect(m_rcBound, rcLasso, 1)) return 0;
    for (int k = 0; k < EllipseCount(); ++k) {
        CList<CTPoint, CTPoint> outline;
        GetEllipseOutline(k, outline);
        // A single ellipse that fails the lasso test rejects the object, so a ring is not picked
        // by its inner ellipse alone.
        if (!g_OutlineInLasso(outline, 1, n, xs, ys)) return 0;
    }
    // Stitches can reach beyond the outline, so once they exist they have to pass the polygon test
    // as well. An object without stitches is judged by its outline.
    if (m_bGenerated && !m_Stitch.m_listStitch.IsEmpty() && !m_Stitch.IsInPolygon(n, xs, ys)) return 0;
    return 1;
}
