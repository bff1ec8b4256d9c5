// Drawing, previews, transforms of the rails and hit tests of the columns.
#include "afxgdi.h"
#include "globals/settings.h"
#include "primitives/embroidery_shared.h"
#include "primitives/oppoiste.h"
#include "primitives/outline_ops.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

// Splits a rail by kind into list positions, not copies, so that later steps can mark the rail's
// own points. A rail of node, control, control, node adds two entries to each list. Positions stay
// valid as long as their points are not removed.
void Positions(CList<CTPoint, CTPoint>& rail, CList<POSITION, POSITION>& controls, CList<POSITION, POSITION>& anchors)
{
    for (POSITION pos = rail.GetHeadPosition(); pos; rail.GetNext(pos))
        (rail.GetAt(pos).nType == TPOINT_CONTROL ? controls : anchors).AddTail(pos);
}

}  // namespace

// ---- Drawing ----------------------------------------------------------------------------------

void CNrvColumnBase::Draw(DRAW_PARA* dp)
{
    // Draws the outline alone, no stitches. The rails are checked here because a column without
    // both has no band to show.
    if (!dp || !dp->pDC || !m_bVisible || m_listRail1.IsEmpty() || m_listRail2.IsEmpty()) return;
    RECT r;
    CRect device;
    // The visibility test works on the device rectangle, so the design bounds are converted first.
    g_DesignToDeviceRect(*dp, GetBounds(r), device);
    if (!g_IsRectVisible(dp, &device) || !dp->bShowOutline) return;
    DrawRailsWithPen(dp);
}

// Common last step of the previews. It does its own checks for a missing context and empty rails,
// so the previews can transform their copies without testing anything.
void CNrvColumnBase::DrawRailsPreview(DRAW_PARA* dp, CList<CTPoint, CTPoint>& rail1, CList<CTPoint, CTPoint>& rail2)
{
    if (!dp || !dp->pDC || rail1.IsEmpty() || rail2.IsEmpty()) return;
    g_DrawInputCurve(dp, &rail1, 0);
    g_DrawInputCurve(dp, &rail2, 0);
    g_DrawInputLine(dp, rail1.GetHead(), rail2.GetHead());
    g_DrawInputLine(dp, rail1.GetTail(), rail2.GetTail());
}

// ---- Previews of the selection tools ----------------------------------------------------------

void CNrvColumnBase::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc,
                                          CTPoint p1, CTPoint p2)
{
    // Works on copies, as the other previews do, so a drag that is given up leaves the object as
    // it was. Both rails get identical arguments, which keeps the end lines joined to them.
    // Direction lines and start and end points are not previewed.
    CList<CTPoint, CTPoint> a, b;
    a.AddTail(&m_listRail1);
    b.AddTail(&m_listRail2);
    g_TransformPreviewOutline(a, mode, side, centre, rc, p1, p2);
    g_TransformPreviewOutline(b, mode, side, centre, rc, p1, p2);
    DrawRailsPreview(dp, a, b);
}

void CNrvColumnBase::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy,
                                            int centred)
{
    // No copies are needed first: ScalePointsByHandle reads the rail and fills a separate output
    // list.
    CList<CTPoint, CTPoint> a, b;
    ScalePointsByHandle(m_listRail1, a, handle, rcOld, dx, dy, centred);
    ScalePointsByHandle(m_listRail2, b, handle, rcOld, dx, dy, centred);
    DrawRailsPreview(dp, a, b);
}

void CNrvColumnBase::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint pa, CPoint pb,
                                          const RECT& rc)
{
    CList<CTPoint, CTPoint> a, b;
    a.AddTail(&m_listRail1);
    b.AddTail(&m_listRail2);
    g_PlacementOutline(a, dx, dy, mirror, angle, pa, pb, rc);
    g_PlacementOutline(b, dx, dy, mirror, angle, pa, pb, rc);
    DrawRailsPreview(dp, a, b);
}

void CNrvColumnBase::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> a, b;
    a.AddTail(&m_listRail1);
    b.AddTail(&m_listRail2);
    g_MirrorOutlineAboutLine(a, CPoint(p1.x, p1.y), CPoint(p2.x, p2.y));
    g_MirrorOutlineAboutLine(b, CPoint(p1.x, p1.y), CPoint(p2.x, p2.y));
    DrawRailsPreview(dp, a, b);
}

void CNrvColumnBase::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate)
{
    for (CList<CTPoint, CTPoint>* l : {&m_listRail1, &m_listRail2, &m_listDirLines}) {
        // A handle outside 1 to 8 leaves all three lists unscaled; the loop ends at its first
        // pass.
        if (handle < 1 || handle > 8) break;
        CList<CTPoint, CTPoint> scaled;
        ScalePointsByHandle(*l, scaled, handle, rcOld, dx, dy, centred);
        l->RemoveAll();
        l->AddTail(&scaled);
    }
    // Passed the same handle, rectangle and deltas as the lists, so the ends keep their place
    // relative to the rails. It has to come before Regenerate, which stitches from these points.
    ScaleStartEndByHandle(handle, rcOld, dx, dy, centred);
    if (regenerate) Regenerate();
}

// ---- Stroke transforms of a text character ----------------------------------------------------

void CNrvPOppoiste::DrawMovePreview(DRAW_PARA* dp, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> a, b;
    a.AddTail(&m_listRail1);
    b.AddTail(&m_listRail2);
    g_MoveOutline(a, to.x - from.x, to.y - from.y);
    g_MoveOutline(b, to.x - from.x, to.y - from.y);
    DrawRailsPreview(dp, a, b);
}

void CNrvPOppoiste::DrawRotatePreview(DRAW_PARA* dp, CTPoint centre, CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> a, b;
    a.AddTail(&m_listRail1);
    b.AddTail(&m_listRail2);
    // Worked out once from the centre and the two drag points and used for both rails, so the band
    // turns as one piece.
    const double angle = g_Get3PointAngle(centre, p1, p2);
    g_RotateOutline(a, centre, angle);
    g_RotateOutline(b, centre, angle);
    DrawRailsPreview(dp, a, b);
}

void CNrvPOppoiste::DrawScalePreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> a, b;
    // The handle is fixed at 3 with centring off, and the distance the pointer has travelled
    // serves as the size change. Both rails refer to the same rc, so their spacing scales along
    // with their shape.
    ScalePointsByHandle(m_listRail1, a, 3, rc, to.x - from.x, to.y - from.y, 0);
    ScalePointsByHandle(m_listRail2, b, 3, rc, to.x - from.x, to.y - from.y, 0);
    DrawRailsPreview(dp, a, b);
}

void CNrvPOppoiste::DrawSlantPreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> a, b;
    a.AddTail(&m_listRail1);
    b.AddTail(&m_listRail2);
    g_SkewOutline(a, rc, 1, from, to);
    g_SkewOutline(b, rc, 1, from, to);
    DrawRailsPreview(dp, a, b);
}

namespace {

// Shifts first, then turns, about a centre that is not shifted itself. A point at x = 10 moved by
// 5, with the centre level with it at x = 5, turns on a radius of 10; turned first, it would have
// a radius of 5 and land elsewhere.
void MoveRotatePoint(CTPoint& p, int dx, int dy, CTPoint centre, double angle, int rotate)
{
    p.x += dx;
    p.y += dy;
    if (rotate) g_RotationPoint(centre, p, angle);
}

}  // namespace

// Changes rails, direction lines and both ends in place, but neither stitches nor bounds. The
// pointer returned is to the object's own start point: it lasts as long as the object, and writing
// through it moves the start.
CTPoint* CNrvPOppoiste::OffsetRotateOutline(int dx, int dy, CTPoint centre, double angle, int rotate)
{
    ForEachPoint([&](CTPoint& p) { MoveRotatePoint(p, dx, dy, centre, angle, rotate); });
    MoveRotatePoint(m_ptEnd, dx, dy, centre, angle, rotate);
    MoveRotatePoint(m_ptStart, dx, dy, centre, angle, rotate);
    return &m_ptStart;
}

void CNrvPOppoiste::DrawOffsetRotatePreview(DRAW_PARA* dp, int dx, int dy, CTPoint centre, double angle, int rotate)
{
    CList<CTPoint, CTPoint> a, b;
    a.AddTail(&m_listRail1);
    b.AddTail(&m_listRail2);
    // Uses the same point function as OffsetRotateOutline, so the preview shows where the rails
    // will land.
    for (CList<CTPoint, CTPoint>* l : {&a, &b})
        for (POSITION p = l->GetHeadPosition(); p;) MoveRotatePoint(l->GetNext(p), dx, dy, centre, angle, rotate);
    DrawRailsPreview(dp, a, b);
}

void CNrvPOppoiste::SlantOutline(double factor, double y0)
{
    // Points at height y0 stay put and the others shift in proportion to their distance from it.
    // With y0 = 100 and factor 0.5, a point at (30, 60) moves to 30 - 40 * 0.5 = 10. Since y is
    // not changed, the ends can be slanted after the lists with the same result.
    auto slant = [&](CTPoint& p) { p.x = (int)g_FloatToInt(p.x - (y0 - p.y) * factor); };
    ForEachPoint(slant);
    slant(m_ptStart);
    slant(m_ptEnd);
}

void CNrvPOppoiste::ScaleByDelta(const RECT& rc, int dw, int dh)
{
    // dw and dh are changes in size, not new sizes: a width of 100 with dw = 50 gives a factor of
    // 1.5. Converting to double before subtracting keeps extreme coordinates from overflowing.
    const double w = (double)rc.right - rc.left, h = (double)rc.bottom - rc.top;
    // An axis without extent has no factor: it stays as it is.
    const double fx = w != 0.0 ? (dw + w) / w : 1.0, fy = h != 0.0 ? (dh + h) / h : 1.0;
    ForEachPoint([&](CTPoint& p) {
        // The left and bottom edges stay fixed. With left = 0 and a factor of 1.5, x = 40 becomes
        // 0 - (0 - 40) * 1.5 = 60.
        if (w != 0.0) p.x = (int)g_FloatToInt(rc.left - (rc.left - p.x) * fx);
        if (h != 0.0) p.y = (int)g_FloatToInt(rc.bottom - (rc.bottom - p.y) * fy);
    });
    // Scaling also stretched the part of each line that reaches beyond the rails. Fitting gives it
    // the set overhang again, and needs the rails in their final place.
    FitDirectionLinesToRails();
    // The ends are read from the scaled rails instead of being scaled themselves, so an end placed
    // elsewhere before returns to its corner of the band.
    if (!m_listRail1.IsEmpty() && !m_listRail2.IsEmpty()) SetStartEndPoints(m_listRail1.GetHead(), m_listRail2.GetTail());
    RecalcBounds();
}

// ---- Hit tests --------------------------------------------------------------------------------

int CNrvColumnBase::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    CList<CTPoint, CTPoint> band;
    // The closed form is asked for, so a lasso that crosses just the line between the two rail
    // heads meets a segment there as well.
    GetBandOutline(band, 1);
    return g_IsTwoPolylineOfInt(lasso, band);
}

int CNrvColumnBase::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    // The cheap rectangle test comes first and spares most objects the outline work. After it both
    // rails must pass, so a lasso that catches one rail does not select the column.
    if (!drawgeom::IsRectIntersect(m_rcBound, rcLasso, 1)) return 0;
    if (!g_OutlineInLasso(m_listRail1, 0, n, xs, ys) || !g_OutlineInLasso(m_listRail2, 0, n, xs, ys)) return 0;
    // An unstitched column is judged by its rails alone; once there are stitches, they have the
    // last word.
    if (m_Stitch.m_listStitch.IsEmpty()) return 1;
    return m_Stitch.IsInPolygon(n, xs, ys) ? 1 : 0;
}

int CNrvColumnBase::HitTestOutline(DRAW_PARA* dp)
{
    const double tol = g_CaptureTolerance(dp);
    // Rejects far points before the rails are flattened, which is the costly part. A hit counts on
    // the rails themselves, not on the two end lines or the direction lines.
    if (!g_PointNearBounds(dp, m_rcBound, tol)) return 0;
    const CTPoint& pt = dp->pt;
    for (CList<CTPoint, CTPoint>* rail : {&m_listRail1, &m_listRail2}) {
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(*rail, flat, 0);
        CTPoint near;
        if (!flat.IsEmpty() && g_FixPointAtPolyline(flat, tol, pt, near)) return 1;
    }
    return 0;
}

void CNrvColumnBase::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    // Node selection is refused for an object the design no longer holds. Direction-line ends are
    // not selected by a rectangle.
    if (!IsHeld()) return;
    g_SelectOutlineNodesInRect(m_listRail1, rc);
    g_SelectOutlineNodesInRect(m_listRail2, rc);
}

// ---- Picking a handle -------------------------------------------------------------------------

int CNrvColumnBase::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add)
{
    if (!dp || !IsHeld()) return 0;
    return PickRailHandles(dp, pt, mode, add, false);
}

// Mode says what may be picked: 1 a rail node, 2 a control point, 3 an end of a direction line, 4
// the start or end point. Selections of the other kinds are dropped first, so that a drag moves
// just what was picked. Returns non-zero on a hit.
int CNrvColumnBase::PickRailHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add, bool stroke)
{
    if (!dp) return 0;
    // A stroke has no start and end handles of its own.
    auto clearStartEnd = [&]() {
        if (!stroke) ClearStartEndMarks();
    };
    CList<POSITION, POSITION> c1, a1, c2, a2;
    Positions(m_listRail1, c1, a1);
    Positions(m_listRail2, c2, a2);
    auto deselectLines = [&]() {
        for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
            CTPoint& q = m_listDirLines.GetNext(p);
            if (q.bSelect != 1) continue;
            q.bSelect = 0;
            // Without a device context the selection still changes; just the redrawing is skipped.
            if (!dp->pDC) continue;
            CDcSelection sel(dp->pDC);
            // In XOR mode, drawing the same square a second time removes it. So the first call
            // takes away the selected square and the second puts up the plain one; the flag and
            // the marks on screen must change together.
            sel.Rop(R2_XORPEN);
            g_DrawNodeSquare(dp, q, 0.0, 1);
            g_DrawNodeSquare(dp, q, 0.0, 0);
        }
    };
    auto clearRails = [&]() {
        DrawNodeMarks(dp, a1, m_listRail1);
        DrawNodeMarks(dp, a2, m_listRail2);
        DrawNodeTangents(dp, c1, m_listRail1, 0);
        DrawNodeTangents(dp, c2, m_listRail2, 0);
    };
    switch (mode) {
    case 1:
        deselectLines();
        clearStartEnd();
        // Nodes already marked are tried before any node marks are cleared. Pressing on one of
        // several selected nodes thus keeps the whole group for the drag.
        if (HitTestMarkedNodes(dp, pt, a1, m_listRail1) || HitTestMarkedNodes(dp, pt, a2, m_listRail2)) return 1;
        DrawNodeTangents(dp, c1, m_listRail1, 0);
        DrawNodeTangents(dp, c2, m_listRail2, 0);
        // With add set, the nodes marked earlier stay marked and the new one joins them.
        if (!add) {
            DrawNodeMarks(dp, a1, m_listRail1);
            DrawNodeMarks(dp, a2, m_listRail2);
        }
        // Rail 1 is asked first and a hit ends the search, so where nodes of both rails coincide,
        // rail 1's is taken.
        return HitTestNodeHandles(dp, pt, a1, m_listRail1) || HitTestNodeHandles(dp, pt, a2, m_listRail2) ? 1 : 0;
    case 2:
        // Leaves before anything is cleared: while control points cannot be picked, the current
        // selection stays. Modes 3 and 4 start with the same kind of check.
        if (!g_bShapeShowCtrlPoint || g_bShapeOperateMode) return 0;
        deselectLines();
        clearStartEnd();
        // Both rails' marks and controls go first: a control left picked on the other rail would
        // move with the drag.
        clearRails();
        return HitTestControlPoints(dp, pt, c1, m_listRail1, 0) || HitTestControlPoints(dp, pt, c2, m_listRail2, 0)
                   ? 1
                   : 0;
    case 3:
        if (!g_bShapeShowDirection) return 0;
        clearRails();
        clearStartEnd();
        // The end already selected is looked for before deselectLines runs. If two ends lie on the
        // same spot and the later one is selected, it stays picked; after a reset the search below
        // would jump to the earlier one.
        for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
            const CTPoint& q = m_listDirLines.GetNext(p);
            if (q.bSelect == 1 && runbody::InPickSquare(dp, q, pt, g_nPickupShapePoint)) return 1;
        }
        deselectLines();
        for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
            CTPoint& q = m_listDirLines.GetNext(p);
            // The first end in list order inside the pick square wins, and its partner on the same
            // line stays unselected, so one end can be dragged alone.
            if (!runbody::InPickSquare(dp, q, pt, g_nPickupShapePoint)) continue;
            q.bSelect = 1;
            if (dp->pDC) {
                CDcSelection sel(dp->pDC);
                // The reverse of the order in deselectLines: the plain square is drawn again to
                // remove it, then the selected one goes up.
                sel.Rop(R2_XORPEN);
                g_DrawNodeSquare(dp, q, 0.0, 0);
                g_DrawNodeSquare(dp, q, 0.0, 1);
            }
            return 1;
        }
        return 0;
    case 4:
        if (!g_bShapeShowEEixt || stroke) return 0;
        clearRails();
        deselectLines();
        clearStartEnd();
        return HitTestStartEnd(dp, pt);
    default:
        // Any other mode picks nothing and drops all selections, which gives callers a way to
        // clear the object.
        clearRails();
        deselectLines();
        clearStartEnd();
        return 0;
    }
}
