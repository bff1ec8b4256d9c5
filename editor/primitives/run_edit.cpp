// Outline queries, hit tests, node editing and transforms of the running-stitch line.
#include <algorithm>
#include <cmath>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/outline_ops.h"
#include "primitives/run_object.h"
#include "quorith/angles.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/bezierquery.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/clipper_outlines.h"
#include "records/draw_helpers.h"
#include "records/node_editing.h"
#include "records/path_measure.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"
#include "zizodiviva/offset.h"

// ---- Outline queries --------------------------------------------------------------------------

void CNrvPRun::AppendOutlineRecord(CObList& out)
{
    // The new record is handed to `out` as a bare pointer. A CObList does not delete its objects,
    // so whoever empties the list has to free it.
    auto* split = new CDefinedSplit;
    split->m_bClosed = m_bClosed;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) split->m_listPoint.AddTail(m_listPoints.GetNext(p));
    out.AddTail(split);
}

void CNrvPRun::GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed)
{
    // The caller's list is replaced, not extended. Nodes and control points both go out in path
    // order, so the types in the points are needed to tell them apart.
    out.RemoveAll();
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) out.AddTail(m_listPoints.GetNext(p));
    closed = m_bClosed;
}

void runbody::AppendOffsetOutline(CObList& out, CList<CTPoint, CTPoint>& path, double distance, int roundJoins)
{
    // An empty path, or an offset that leaves nothing, adds no record, so callers can't count on
    // `out` growing.
    if (path.IsEmpty()) return;
    CList<CTPoint, CTPoint> result;
    g_OffsetPathClipper(path, distance, result, roundJoins);
    if (result.IsEmpty()) return;
    // The whole result goes into one line marked closed, whatever the source line was, with its
    // bounds taken from the offset points and not from the source path. The list again holds a
    // bare pointer.
    auto* line = new CComplexline;
    line->m_bClosed = 1;
    for (POSITION p = result.GetHeadPosition(); p;) line->m_listPoint.AddTail(result.GetNext(p));
    line->m_rcBound = g_GetListBoundRect(result);
    out.AddTail(line);
}

void CNrvPRun::GetOutlinePolylines(CObList& out, int distance, int roundJoins)
{
    CList<CTPoint, CTPoint> flat, side1, side2;
    // The curve is flattened first, and then two copies are made one unit to either side of it.
    // These thin side lines, not the curve itself, are what gets offset by `distance`.
    g_TBCurveToLine(m_listPoints, flat, m_bClosed);
    if (flat.IsEmpty()) return;
    const int unit = (int)g_FloatToInt(100.0 / 100.0);
    g_Offsetlist(flat, m_bClosed, -unit, side1);
    g_Offsetlist(flat, m_bClosed, unit, side2);
    if (m_bClosed) {
        // A closed line gives two separate rings. The first point is repeated at the tail so that
        // the last segment is present in the list.
        if (!side1.IsEmpty()) side1.AddTail(CTPoint(side1.GetHead()));
        if (!side2.IsEmpty()) side2.AddTail(CTPoint(side2.GetHead()));
        // The signs match the sides: the copy made with -unit goes on by -distance and the one
        // made with +unit by +distance, so the two outlines move apart on either side of the line.
        runbody::AppendOffsetOutline(out, side1, -distance, roundJoins);
        runbody::AppendOffsetOutline(out, side2, distance, roundJoins);
        return;
    }
    // An open line becomes one loop. With sides a1 a2 a3 and b1 b2 b3, reversing the second gives
    // a1 a2 a3 b3 b2 b1, which runs out along one side and back along the other. Without the
    // reversal the loop would cross itself.
    g_InvertedOrderPolyline(side2);
    for (POSITION p = side2.GetHeadPosition(); p;) side1.AddTail(side2.GetNext(p));
    runbody::AppendOffsetOutline(out, side1, distance, roundJoins);
}

// ---- Hit tests --------------------------------------------------------------------------------

bool runbody::InPickSquare(const DRAW_PARA* dp, const CTPoint& centre, const CTPoint& click, int s)
{
    // Both points are converted to device coordinates before they are compared, so `s` is a size
    // on screen and the pick area does not shrink or grow with the zoom. PtInRect counts the left
    // and top edges as inside but not the right and bottom ones.
    POINT c, k;
    g_DesignToDevice(*dp, POINT{centre.x, centre.y}, c);
    g_DesignToDevice(*dp, POINT{click.x, click.y}, k);
    return g_RectOfPoint(CPoint(c), s).PtInRect(CPoint(k)) != 0;
}

using runbody::InPickSquare;

namespace {

const double kPi = 2.0 * std::asin(1.0);

void CopyList(const CList<CTPoint, CTPoint>& src, CList<CTPoint, CTPoint>& dst)
{
    // The target is emptied before the source is read, so the two must be different lists; passing
    // the same list twice would lose the points.
    dst.RemoveAll();
    for (POSITION p = src.GetHeadPosition(); p;) dst.AddTail(src.GetNext(p));
}

void Translate(CList<CTPoint, CTPoint>& pts, int dx, int dy)
{
    // GetNext on a non-const list returns a reference, so the points change in place and keep
    // their type and selection mark.
    for (POSITION p = pts.GetHeadPosition(); p;) {
        CTPoint& q = pts.GetNext(p);
        q.x += dx;
        q.y += dy;
    }
}

void Rotate(CList<CTPoint, CTPoint>& pts, const CTPoint& centre, double angle)
{
    // The angle is in radians; DrawPlacementPreview converts its whole degrees before it calls
    // this.
    for (POSITION p = pts.GetHeadPosition(); p;) g_RotationPoint(centre, pts.GetNext(p), angle);
}

void Skew(CList<CTPoint, CTPoint>& pts, const RECT& rc, int side, CTPoint f, CTPoint t)
{
    for (POSITION p = pts.GetHeadPosition(); p;) runbody::SkewPoint(pts.GetNext(p), rc, side, f, t);
}

bool IsAnchor(const CTPoint& p) { return p.nType == TPOINT_CORNER || p.nType == TPOINT_SMOOTH; }

}  // namespace

int CNrvPRun::StartEndShown() const
{
    // For these two kinds the start and end points are neither drawn nor picked nor dragged. Each
    // mode 4 path below asks this first, so a new kind without the marks needs to be added only
    // here.
    return m_nRunKind != RUN_KIND_AUTO_SEQUIN && m_nRunKind != RUN_KIND_SEQUIN_ALONG;
}

int CNrvPRun::HitTestPolyline(CList<CTPoint, CTPoint>& lasso)
{
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(m_listPoints, flat, m_bClosed);
    return g_IsTwoPolylineOfInt(lasso, flat) ? 1 : 0;
}

int CNrvPRun::HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso)
{
    CRect bounds(m_rcBound), lasso(rcLasso);
    // The bounds are compared first because flattening the curve and testing each point costs far
    // more.
    if (!g_IsRectIntersect(&bounds, &lasso, 1)) return 0;
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(m_listPoints, flat, m_bClosed);
    // The line counts only if it lies wholly inside: one flattened point outside the polygon is
    // enough to refuse it.
    for (POSITION p = flat.GetHeadPosition(); p;)
        if (!g_IsPointInPolygon(n, xs, ys, flat.GetNext(p).ToCPoint())) return 0;
    // Stitches can lie off the outline, so they have to be inside as well, but only once they have
    // been generated.
    if (m_bGenerated && !m_Stitch.IsInPolygon(n, xs, ys)) return 0;
    return 1;
}

int CNrvPRun::HitTestOutline(DRAW_PARA* dp)
{
    // Written as a negated comparison so that a NaN tolerance is refused along with zero and
    // negative ones.
    const double t = runbody::PickTolerance(dp);
    if (!(t > 0.0)) return 0;
    CRect bounds(m_rcBound), visible(dp->rcVisibleDesign);
    if (!g_IsRectIntersect(&bounds, &visible, 1)) return 0;
    const int grow = (int)g_FloatToInt(t);
    const CTPoint& pt = dp->pt;
    // The bounds are widened by the tolerance, so a click just outside them can still hit. With
    // left at 100 and a tolerance of 5, x = 96 goes on to the exact test and x = 94 is refused.
    if (pt.x < bounds.left - grow || pt.x > bounds.right + grow || pt.y < bounds.top - grow ||
        pt.y > bounds.bottom + grow)
        return 0;
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(m_listPoints, flat, m_bClosed);
    if (flat.IsEmpty()) return 0;
    // Repeating the first point adds the closing segment to the polyline; otherwise a click on it
    // would miss.
    if (m_bClosed) flat.AddTail(CTPoint(flat.GetHead()));
    CTPoint foot;
    return g_FixPointAtPolyline(flat, t, pt, foot) ? 1 : 0;
}

void CNrvPRun::SelectNodesInRect(DRAW_PARA*, const RECT& rc)
{
    if (!runbody::IsInDesign(*this)) return;
    const CRect r(rc);
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        CTPoint& n = m_listPoints.GetNext(p);
        // The mark is written for each point, not just set on hits, so a new rectangle replaces
        // the old selection. Control points are cleared even when they lie inside.
        n.bSelect = (n.nType != TPOINT_CONTROL && r.PtInRect(n.ToCPoint())) ? 1 : 0;
    }
}

int CNrvPRun::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!runbody::IsInDesign(*this)) return 0;
    const CRect r(rc);
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        const CTPoint& n = m_listPoints.GetNext(p);
        // `out` is written only on a hit. On a miss the caller's value stays, so it has to be
        // initialised beforehand or the return value used.
        if (n.nType != TPOINT_CONTROL && r.PtInRect(n.ToCPoint())) {
            out = 1;
            return 1;
        }
    }
    return 0;
}

int CNrvPRun::HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int)
{
    if (!dp || !runbody::IsInDesign(*this)) return 0;
    // The path is split into positions of nodes and of control points, so that each mode can test
    // one group and draw the other. Positions are kept instead of copies because the helpers work
    // on m_listPoints itself.
    CList<POSITION, POSITION> nodes, controls;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        const POSITION at = p;
        (m_listPoints.GetNext(p).nType == TPOINT_CONTROL ? controls : nodes).AddTail(at);
    }
    switch (mode) {
    case 1:
        DrawNodeTangents(dp, controls, m_listPoints, m_bClosed);
        ClearStartEndMarks();
        return HitTestNodeHandles(dp, pt, nodes, m_listPoints);
    case 2:
        // Control points can be picked only while they are shown and the operate mode is off.
        // DragResult follows the same limits: in that mode it works out the control points again
        // from the nodes.
        if (!g_bShapeShowCtrlPoint || g_bShapeOperateMode) return 0;
        DrawNodeMarks(dp, nodes, m_listPoints);
        ClearStartEndMarks();
        return HitTestControlPoints(dp, pt, controls, m_listPoints, m_bClosed);
    case 3:
        DrawNodeMarks(dp, nodes, m_listPoints);
        DrawNodeTangents(dp, controls, m_listPoints, m_bClosed);
        ClearStartEndMarks();
        return 0;
    case 4:
        // The start and end can be picked only when the display setting and the run kind both
        // allow it. Neither group of path points is under test here, so both are drawn.
        if (!g_bShapeShowEEixt || !StartEndShown()) return 0;
        DrawNodeMarks(dp, nodes, m_listPoints);
        DrawNodeTangents(dp, controls, m_listPoints, m_bClosed);
        ClearStartEndMarks();
        return HitTestStartEnd(dp, pt);
    default:
        return 0;
    }
}

int CNrvPRun::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    if (!dp || !runbody::IsInDesign(*this)) return 0;
    // The points are tried in list order, so of two nodes within reach of the click the earlier
    // one decides. The kinds 1, 2 and 4 are the mode numbers HitTestHandles and the drag methods
    // take. `kind` is not written when the result is 0.
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        const CTPoint& n = m_listPoints.GetNext(p);
        if (!InPickSquare(dp, n, pt, g_nPickupShapePoint)) continue;
        if (n.nType != TPOINT_CONTROL) {
            kind = 1;
            return 1;
        }
        if (g_bShapeShowCtrlPoint && !g_bShapeOperateMode) {
            kind = 2;
            return 1;
        }
        break;
    }
    // The start and end come after the path points, so where the start lies on the first node the
    // click picks the node.
    if (g_bShapeShowEEixt && StartEndShown()) {
        if (InPickSquare(dp, m_ptStart, pt, g_nPickupShapeExit) || InPickSquare(dp, m_ptEnd, pt, g_nPickupShapeExit)) {
            kind = 4;
            return 1;
        }
    }
    return 0;
}

int CNrvPRun::HitTestPath(DRAW_PARA* dp, CTPoint pt)
{
    return g_HitTestPath(m_listPoints, pt, runbody::PickTolerance(dp), m_bClosed);
}

// ---- Node editing -----------------------------------------------------------------------------

int CNrvPRun::BreakApart(DRAW_PARA*, int mode)
{
    if (!runbody::IsInDesign(*this)) return 0;
    // Only selection marks are dropped here: those of the path points in modes 1 and 2, those of
    // the start and end in mode 4. No point moves, no stitches are regenerated, and the result is
    // 0 in each case.
    if (mode == 1 || mode == 2) {
        for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
            CTPoint& n = m_listPoints.GetNext(p);
            if (n.bSelect == 1) n.bSelect = 0;
        }
    } else if (mode == 4 && StartEndShown()) {
        m_ptStart.bSelect = 0;
        m_ptEnd.bSelect = 0;
    }
    return 0;
}

int CNrvPRun::InsertNode(DRAW_PARA* dp, int smooth)
{
    if (!dp) return 0;
    // The clicked point is copied, so giving it the smooth type does not alter the one in `dp`.
    // Without `smooth` it keeps the type it arrived with.
    CTPoint at = dp->pt;
    if (smooth) at.nType = TPOINT_SMOOTH;
    if (!g_InsertNodeOnPath(m_listPoints, at, runbody::PickTolerance(dp), m_bClosed)) return 0;
    runbody::Regenerate(*this);
    return 1;
}

int CNrvPRun::DeleteLeavesTooFewNodes() { return g_DeleteLeavesTooFewAnchors(m_listPoints, m_bClosed); }

int CNrvPRun::DeleteSelectedNodes(DRAW_PARA*, int)
{
    if (!runbody::IsInDesign(*this)) return 0;
    // The helper edits m_listPoints in place and reports whether it changed anything. The stitches
    // are regenerated only then, so a command that does nothing leaves them alone. The smoothing
    // and symmetry commands below work the same way.
    const int changed = g_DeleteSelectedNodes(m_listPoints, m_bClosed);
    if (changed) runbody::Regenerate(*this);
    return changed;
}

int CNrvPRun::ChangeNodeSmoothness(DRAW_PARA*, int mode)
{
    if (mode != 1) return 0;
    const int changed = g_SmoothSelectedNodes(m_listPoints, m_bClosed);
    if (changed) runbody::Regenerate(*this);
    return changed;
}

int CNrvPRun::HasSelectedNode() { return runbody::HasSelectedNode(m_listPoints); }

int CNrvPRun::MakeNodesSymmetric()
{
    const int changed = g_MakeSelectedNodesSymmetric(m_listPoints, m_bClosed);
    if (changed) runbody::Regenerate(*this);
    return changed;
}

namespace {

// The neighbours of the node at pos, wrapping round a closed line; null at the ends of an open one.
void Neighbours(CList<CTPoint, CTPoint>& pts, POSITION pos, int closed, POSITION& prev, POSITION& next)
{
    // GetPrev and GetNext step the variable they are given and return the element, which is
    // ignored here; what counts is where prev and next end up.
    prev = next = pos;
    pts.GetPrev(prev);
    pts.GetNext(next);
    if (closed) {
        if (!prev) prev = pts.GetTailPosition();
        if (!next) next = pts.GetHeadPosition();
    }
    // In a closed list of one node the wrap comes back to the node itself. It is reported as null
    // so that no caller treats a node as its own neighbour. With two nodes, prev and next are the
    // same node.
    if (prev == pos) prev = nullptr;
    if (next == pos) next = nullptr;
}

// A selected corner between two corners, the kind the corner commands work on.
bool IsRoundableCorner(CList<CTPoint, CTPoint>& pts, POSITION pos, int closed, POSITION& prev, POSITION& next)
{
    const CTPoint& n = pts.GetAt(pos);
    // prev and next are set only when the node passes this test, so callers may read them only
    // after a true result, when both are non-null. Requiring corners on both sides means there is
    // no control point next to the node, so both segments are straight.
    if (n.bSelect != 1 || n.nType != TPOINT_CORNER) return false;
    Neighbours(pts, pos, closed, prev, next);
    return prev && next && pts.GetAt(prev).nType == TPOINT_CORNER && pts.GetAt(next).nType == TPOINT_CORNER;
}

}  // namespace

int CNrvPRun::RoundCorners()
{
    const double r = g_LengthToCoord(g_nShapeRoundCorner / 100.0);
    for (POSITION pos = m_listPoints.GetHeadPosition(); pos; m_listPoints.GetNext(pos)) {
        POSITION prev, next;
        if (!IsRoundableCorner(m_listPoints, pos, m_bClosed, prev, next)) continue;
        CTPoint N = m_listPoints.GetAt(pos), P = m_listPoints.GetAt(prev), Q = m_listPoints.GetAt(next);
        // Each arm is cut back by `r`, but never by more than its own length. With r = 50 and
        // neighbours 30 and 200 away, the cuts are 30 and 50.
        const double d1 = std::min(r, g_DistOfTwoPoint(N, P));
        const double d2 = std::min(r, g_DistOfTwoPoint(N, Q));
        // The four points form one Bezier that replaces the corner: it starts d1 along the arm to
        // P and ends d2 along the arm to Q, with its control points nearer the corner on the same
        // two arms. For d1 = 100 the first control point lies 35.8 from the corner. Since each
        // control point is on its arm, the curve leaves the straight segments without a kink.
        CTPoint in[4];
        g_GetLineInnerPoint(N, P, in[0], d1);
        g_GetLineInnerPoint(N, P, in[1], 0.358 * d1);
        g_GetLineInnerPoint(N, Q, in[2], 0.358 * d2);
        g_GetLineInnerPoint(N, Q, in[3], d2);
        CTPoint out[7];
        // The curve is split in two so that it gets a node in its middle. The seven points are
        // end, two controls, middle, two controls, end, and `kinds` follows that order: the middle
        // is smooth and the ends, which meet straight segments, are corners.
        g_SegBezierTo2Bezier(in, out);
        static const BYTE kinds[7] = {TPOINT_CORNER, TPOINT_CONTROL, TPOINT_CONTROL, TPOINT_SMOOTH,
                                      TPOINT_CONTROL, TPOINT_CONTROL, TPOINT_CORNER};
        // Each point goes in after the one before it, starting from the old corner, which keeps
        // them in path order. The corner can be removed only after that, because the first
        // insertion is anchored on it.
        POSITION at = pos;
        for (int i = 0; i < 7; ++i) {
            out[i].nType = kinds[i];
            out[i].bSelect = 0;
            at = m_listPoints.InsertAfter(at, out[i]);
        }
        m_listPoints.RemoveAt(pos);
        runbody::Regenerate(*this);
        // One corner is rounded per call. The loop could not go on anyway, as `pos` now refers to
        // a removed element.
        return 1;
    }
    return 0;
}

int CNrvPRun::CanRoundCorners()
{
    int count = 0;
    for (POSITION pos = m_listPoints.GetHeadPosition(); pos; m_listPoints.GetNext(pos)) {
        POSITION prev, next;
        if (!IsRoundableCorner(m_listPoints, pos, m_bClosed, prev, next)) continue;
        // The helper's angle is in radians and is compared in degrees. A right angle counts; one
        // of 170 degrees is too flat and does not.
        const double degrees = g_Get3PointAngle(m_listPoints.GetAt(pos), m_listPoints.GetAt(prev),
                                                m_listPoints.GetAt(next)) * 180.0 / kPi;
        if (degrees < 150) ++count;
    }
    // Exactly one corner has to qualify, which matches RoundCorners changing a single corner per
    // call.
    return count == 1 ? 1 : 0;
}

int CNrvPRun::CloseOutline()
{
    const int changed = g_RebuildPathCurves(m_listPoints);
    m_bClosed = 1;
    if (changed) runbody::Regenerate(*this);
    return changed;
}

int CNrvPRun::IsOutlineOpen() { return m_bClosed ? 0 : 1; }
int CNrvPRun::HasSelectedSmoothNode() { return g_HasSelectedSmoothNode(m_listPoints, m_bClosed); }
int CNrvPRun::HasSelectedCornerNode() { return g_HasSelectedCornerNode(m_listPoints, m_bClosed); }
int CNrvPRun::HasSelectedAsymmetricNode() { return g_HasSelectedAsymmetricNode(m_listPoints, m_bClosed); }

int CNrvPRun::CanEditSelectedNode()
{
    // With embedded objects in the line this refuses before the selection is looked at.
    if (m_bHasEmbedded) return 0;
    return g_CanEditSelectedNode(m_listPoints, m_bClosed);
}

void CNrvPRun::RebuildCurveControls()
{
    // The control points are worked out on a copy, which then replaces the list. Stitches and
    // bounds are not updated here, so a caller that needs them current has to do so afterwards.
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    MakeArcControlPoints(copy, m_bClosed);
    CopyList(copy, m_listPoints);
}

void CNrvPRun::MoveStartEndWithNodes(int dx, int dy)
{
    // GetHead and GetTail may not be called on an empty list. On an open line the head carries the
    // start and the tail carries the end, each only if it is selected and the point has not been
    // fixed.
    if (m_listPoints.IsEmpty()) return;
    if (m_listPoints.GetHead().bSelect == 1 && !m_bStartFixed) {
        m_ptStart.x += dx;
        m_ptStart.y += dy;
        if (m_bClosed) m_ptEnd = m_ptStart;
    }
    if (m_listPoints.GetTail().bSelect == 1 && !m_bEndFixed) {
        m_ptEnd.x += dx;
        m_ptEnd.y += dy;
        if (m_bClosed) m_ptStart = m_ptEnd;
    }
}

void CNrvPRun::ReverseDirection()
{
    // Copies are passed, so storing the new start can't overwrite the value that is still to
    // become the new end.
    SetStartEndPoints(CTPoint(m_ptEnd), CTPoint(m_ptStart));
    // Control points are reversed with the nodes and stay between the same two. For a closed A c1
    // c2 B c3 c4 the plain reversal is c4 c3 B c2 c1 A; moving the last point to the front gives A
    // c4 c3 B c2 c1.
    CList<CTPoint, CTPoint> reversed;
    for (POSITION p = m_listPoints.GetTailPosition(); p;) reversed.AddTail(m_listPoints.GetPrev(p));
    // A closed line keeps its first node and runs the other way round.
    if (m_bClosed && !reversed.IsEmpty()) reversed.AddHead(reversed.RemoveTail());
    CopyList(reversed, m_listPoints);
    // The existing stitches are turned round as they stand; nothing is regenerated.
    m_Stitch.Reverse();
}

// ---- Node drags -------------------------------------------------------------------------------

void CNrvPRun::DragResult(CTPoint from, CTPoint to, int mode, CList<CTPoint, CTPoint>& pts, CTPoint& start,
                          CTPoint& end)
{
    // Works out what a drag would give without touching the object. DragNode draws the result and
    // CommitNodeEdit stores it, so the preview and the final shape come from the same calculation.
    // All three outputs start as copies, so an early return means no change.
    const int dx = to.x - from.x, dy = to.y - from.y;
    CopyList(m_listPoints, pts);
    start = m_ptStart;
    end = m_ptEnd;
    if (mode == 4) {
        if (!g_bShapeShowEEixt || !StartEndShown()) return;
        if (start.bSelect == 1) start.x += dx, start.y += dy;
        if (end.bSelect == 1) end.x += dx, end.y += dy;
        return;
    }
    // In this mode only nodes can be dragged. The old control points are dropped and new ones are
    // worked out from the moved nodes, so tangents set by hand do not survive the drag.
    if (g_bShapeOperateMode) {
        if (mode != 1) return;
        CList<CTPoint, CTPoint> anchors;
        for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
            CTPoint n = m_listPoints.GetNext(p);
            if (n.nType == TPOINT_CONTROL) continue;
            if (n.bSelect == 1) n.x += dx, n.y += dy;
            anchors.AddTail(n);
        }
        pts.RemoveAll();
        g_ReGetTBCtrlPointList(anchors, pts, m_bClosed);
        return;
    }
    if (mode == 1) {
        // Each selected node takes its control points along, so its tangents stay as they were.
        std::vector<POSITION> moving;
        // A position is recorded only once. If two selected nodes share one control point between
        // them, both claim it, and without the check it would move by twice the distance.
        auto add = [&](POSITION p) {
            if (p && std::find(moving.begin(), moving.end(), p) == moving.end()) moving.push_back(p);
        };
        for (POSITION p = pts.GetHeadPosition(); p; pts.GetNext(p)) {
            // A selected control point does not move by itself in this mode; it moves only as the
            // neighbour of a selected node.
            if (pts.GetAt(p).bSelect != 1 || !IsAnchor(pts.GetAt(p))) continue;
            add(p);
            POSITION prev = p, next = p;
            pts.GetPrev(prev);
            pts.GetNext(next);
            // In a closed line the control points of the closing segment stand at the tail, so the
            // one before the first node is found there. In an open line the tail is a node, and
            // the type test below leaves it out.
            if (!prev) prev = pts.GetTailPosition();
            if (prev && prev != p && pts.GetAt(prev).nType == TPOINT_CONTROL) add(prev);
            if (next && pts.GetAt(next).nType == TPOINT_CONTROL) add(next);
        }
        // The points are moved only after all of them have been collected, so each gets the offset
        // once.
        for (POSITION p : moving) {
            CTPoint& q = pts.GetAt(p);
            q.x += dx;
            q.y += dy;
        }
        return;
    }
    if (mode == 2 && g_bShapeShowCtrlPoint) {
        for (POSITION p = pts.GetHeadPosition(); p; pts.GetNext(p)) {
            CTPoint& c = pts.GetAt(p);
            if (c.bSelect != 1 || c.nType != TPOINT_CONTROL) continue;
            c.x += dx;
            c.y += dy;
            POSITION prev, next;
            // The wrap is asked for on open lines too. At an end node of an open line it leads to
            // the node at the other end, which the later type test turns down because it is not a
            // control point.
            Neighbours(pts, p, 1, prev, next);
            // Of the two control points in a segment, the first follows its node and the second
            // comes before it. So if the point before is not a node, the one after is tried.
            POSITION node = (prev && IsAnchor(pts.GetAt(prev))) ? prev : next;
            if (!node || pts.GetAt(node).nType != TPOINT_SMOOTH) continue;
            // The other tangent of a smooth node turns with this one and keeps its length.
            POSITION before, after;
            Neighbours(pts, node, 1, before, after);
            // The opposite tangent lies on the far side of the node from the dragged point. If
            // that segment is straight there is no control point there, and nothing is turned.
            POSITION other = node == prev ? before : after;
            if (!other || other == p || pts.GetAt(other).nType != TPOINT_CONTROL) continue;
            CTPoint& o = pts.GetAt(other);
            const CTPoint n = pts.GetAt(node);
            const double len = g_DistOfTwoPoint(n, o);
            const double arm = g_DistOfTwoPoint(c, n);
            // With the dragged point exactly on its node there is no direction to mirror, and the
            // division below would be by zero.
            if (!(arm > 0.0)) continue;
            // The point is placed opposite the dragged one at its old distance. For a node at
            // (100,100), the dragged point at (130,140) and len = 25, arm is 50 and the result is
            // (85,80), again 25 from the node.
            const CTPoint away(g_FloatToInt(n.x + (n.x - c.x) * len / arm), g_FloatToInt(n.y + (n.y - c.y) * len / arm));
            // Only the coordinates are copied, so the point keeps its control type and its
            // selection mark.
            o.x = away.x;
            o.y = away.y;
        }
    }
}

void CNrvPRun::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (!dp || !dp->pDC || !runbody::IsInDesign(*this)) return;
    CList<CTPoint, CTPoint> pts;
    CTPoint start, end;
    // The drag is worked out into local lists, so the line and its stitches stay unchanged while
    // the mouse moves.
    DragResult(from, to, mode, pts, start, end);
    CDcSelection sel(dp->pDC);
    // Drawing in XOR means that a second call with the same arguments removes the marks and the
    // outline again.
    sel.Rop(R2_XORPEN);
    if (mode == 4) {
        if (!g_bShapeShowEEixt || !StartEndShown()) return;
        if (start.bSelect == 1) g_DrawStartPointMark(dp, start);
        if (end.bSelect == 1) g_DrawEndPointMark(dp, end);
        return;
    }
    if (mode != 1 && mode != 2) return;
    for (POSITION p = pts.GetHeadPosition(); p;) {
        // The position is saved before GetNext moves on, because DrawTangent needs the place of
        // the point in the list and not just its value.
        const POSITION at = p;
        const CTPoint& n = pts.GetNext(p);
        if (n.bSelect != 1) continue;
        if (n.nType == TPOINT_SMOOTH)
            g_DrawNodeCircle(dp, n, 1);
        else if (n.nType != TPOINT_CONTROL)
            g_DrawCtrlNodeSquare(dp, n, 1);
        else if (g_bShapeShowCtrlPoint && !g_bShapeOperateMode)
            DrawTangent(dp, pts, at, m_bClosed, 1);
    }
    g_DrawOutlinePath(dp, &pts, m_bClosed);
}

void CNrvPRun::CommitNodeEdit(DRAW_PARA*, CTPoint from, CTPoint to, int mode)
{
    if (!runbody::IsInDesign(*this)) return;
    // Other modes end here, so they do not cause the stitches to be generated again for nothing.
    if (mode != 1 && mode != 2 && mode != 4) return;
    CList<CTPoint, CTPoint> pts;
    CTPoint start, end;
    DragResult(from, to, mode, pts, start, end);
    if (mode == 4) {
        SetStartEndPoints(start, end);
    } else {
        // Only a node drag takes the start and end along; moving a control point leaves both where
        // they are.
        if (mode == 1) MoveStartEndWithNodes(to.x - from.x, to.y - from.y);
        CopyList(pts, m_listPoints);
    }
    runbody::Regenerate(*this);
}

int CNrvPRun::DrawNodes(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC || !runbody::IsInDesign(*this)) return 0;
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    g_DrawOutlinePath(dp, &m_listPoints, m_bClosed);
    // The same condition decides whether control points can be picked, so a handle that is not
    // drawn can't be grabbed either.
    const bool controls = g_bShapeShowCtrlPoint && !g_bShapeOperateMode;
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) {
        const POSITION at = p;
        const CTPoint& n = m_listPoints.GetNext(p);
        if (n.nType == TPOINT_SMOOTH)
            g_DrawNodeCircle(dp, n, n.bSelect == 1);
        else if (n.nType != TPOINT_CONTROL)
            g_DrawCtrlNodeSquare(dp, n, n.bSelect == 1);
        else if (controls)
            DrawTangent(dp, m_listPoints, at, m_bClosed, n.bSelect == 1);
    }
    if (g_bShapeShowEEixt && StartEndShown()) {
        g_DrawStartPointMark(dp, m_ptStart);
        g_DrawEndPointMark(dp, m_ptEnd);
    }
    return 1;
}

// ---- Transforms -------------------------------------------------------------------------------

void CNrvPRun::DrawPreview(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, int closed)
{
    if (!dp || !dp->pDC) return;
    // In XOR, so that the tool takes the preview away by drawing it again.
    CDcSelection sel(dp->pDC);
    sel.Rop(R2_XORPEN);
    g_DrawInputCurve(dp, &pts, closed);
}

void CNrvPRun::DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc, CTPoint p1,
                                    CTPoint p2)
{
    // Works on a copy, so the line is unchanged until the transform is applied. Mode 2 turns by
    // the angle from p1 to p2 seen from the centre, mode 3 moves and mode 4 skews; any other mode
    // draws the line as it is.
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    if (mode == 2)
        Rotate(copy, centre, g_Get3PointAngle(centre, p1, p2));
    else if (mode == 3)
        Translate(copy, p2.x - p1.x, p2.y - p1.y);
    else if (mode == 4)
        Skew(copy, rc, side, p1, p2);
    DrawPreview(dp, copy, m_bClosed);
}

void CNrvPRun::DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred)
{
    CList<CTPoint, CTPoint> copy;
    ScalePointsByHandle(m_listPoints, copy, handle, rcOld, dx, dy, centred);
    DrawPreview(dp, copy, m_bClosed);
}

void CNrvPRun::DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                    const RECT& rc)
{
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    Translate(copy, dx, dy);
    // The centre is that of the rectangle after the move, because the points have already been
    // shifted. For a rectangle from (0,0) to (100,40) moved by (10,5) it is (60,25).
    const CTPoint centre(dx + (rc.left + rc.right) / 2, dy + (rc.top + rc.bottom) / 2);
    if (angle != 0) Rotate(copy, centre, angle * kPi / 180.0);
    double mx[3][3], my[3][3];
    g_Set2DMirrorXTM(mx, centre.x);
    g_Set2DMirrorYTM(my, centre.y);
    for (POSITION p = copy.GetHeadPosition(); p;) {
        CTPoint& q = copy.GetNext(p);
        // Mirror 3 applies both mirrorings, one after the other, about the same moved centre.
        // These come after the rotation, and changing that order would give another shape for
        // angles that are not multiples of 90 degrees.
        if (mirror == 1 || mirror == 3) g_TransPOINT(q, mx);
        if (mirror == 2 || mirror == 3) g_TransPOINT(q, my);
    }
    // Mirror 4 uses the line through `a` and `b` as given; the offset is applied to the points but
    // not to that line.
    if (mirror == 4) {
        double m[3][3];
        g_Set2DMirrorTM(m, a, b);
        for (POSITION p = copy.GetHeadPosition(); p;) g_TransPOINT(copy.GetNext(p), m);
    }
    DrawPreview(dp, copy, m_bClosed);
}

void CNrvPRun::DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    double m[3][3];
    g_Set2DMirrorTM(m, p1.ToCPoint(), p2.ToCPoint());
    for (POSITION p = copy.GetHeadPosition(); p;) g_TransPOINT(copy.GetNext(p), m);
    DrawPreview(dp, copy, m_bClosed);
}

void CNrvPRun::Move(int dx, int dy) { runbody::Move(*this, m_listPoints, dx, dy); }

void CNrvPRun::RotateAboutPoint(CTPoint centre, double angle)
{
    // The outline, the existing stitches and the start and end points all turn about the same
    // centre before GenerateStitches runs, so it starts from a line whose parts agree with each
    // other.
    Rotate(m_listPoints, centre, angle);
    const int c[2] = {centre.x, centre.y};
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        // The helper works on a pair of ints, so the coordinates are passed through an array and
        // written back; the other fields of the stitch stay as they are.
        int xy[2] = {s.x, s.y};
        g_RotatePointAbout(c, xy, &angle);
        s.x = xy[0];
        s.y = xy[1];
    }
    g_RotationPoint(centre, m_ptStart, angle);
    g_RotationPoint(centre, m_ptEnd, angle);
    GenerateStitches();
    // The embedded objects' anchors follow their markers.
    RemapEmbedMarkers(m_Stitch.m_listStitch, 0);
    UpdateLinks();
    RecalcBounds();
}

void CNrvPRun::ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate)
{
    CList<CTPoint, CTPoint> scaled;
    ScalePointsByHandle(m_listPoints, scaled, handle, rcOld, dx, dy, centred);
    // An empty result from the scaling does not wipe out a line that has points; the old ones are
    // kept.
    if (!scaled.IsEmpty() || m_listPoints.IsEmpty()) CopyList(scaled, m_listPoints);
    ScaleStartEndByHandle(handle, rcOld, dx, dy, centred);
    // With `regenerate` at 0 the points change but the stitches still belong to the old shape
    // until the caller has them generated.
    if (regenerate) runbody::Regenerate(*this);
}

void CNrvPRun::SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate)
{
    // A side outside 1 to 4 leaves the points alone, but the stitches are still regenerated if
    // that was asked for. The start and end take the same skew as the path, so they keep their
    // place on it.
    if (side >= 1 && side <= 4) {
        Skew(m_listPoints, rc, side, from, to);
        runbody::SkewPoint(m_ptStart, rc, side, from, to);
        runbody::SkewPoint(m_ptEnd, rc, side, from, to);
    }
    if (regenerate) runbody::Regenerate(*this);
}

void CNrvPRun::MirrorAboutCentre(const RECT& rc, int kind, int regenerate)
{
    runbody::MirrorAboutCentre(*this, m_listPoints, rc, kind, regenerate);
}

void CNrvPRun::MirrorAboutLine(CPoint a, CPoint b, int regenerate)
{
    runbody::MirrorAboutLine(*this, m_listPoints, a, b, regenerate);
}

// ---- Strokes of a text character: the outline only, no stitches ------------------------------

void CNrvPRun::DrawMovePreview(DRAW_PARA* dp, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    Translate(copy, to.x - from.x, to.y - from.y);
    DrawPreview(dp, copy, m_bClosed);
}

void CNrvPRun::MoveOutline(int dx, int dy)
{
    // Unlike Move, this leaves the stitches alone and updates only the points and the bounds.
    Translate(m_listPoints, dx, dy);
    m_ptStart.x += dx, m_ptStart.y += dy;
    m_ptEnd.x += dx, m_ptEnd.y += dy;
    RecalcBounds();
}

void CNrvPRun::DrawRotatePreview(DRAW_PARA* dp, CTPoint centre, CTPoint p1, CTPoint p2)
{
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    Rotate(copy, centre, g_Get3PointAngle(centre, p1, p2));
    DrawPreview(dp, copy, m_bClosed);
}

void CNrvPRun::RotateOutline(CTPoint centre, double angle)
{
    Rotate(m_listPoints, centre, angle);
    g_RotationPoint(centre, m_ptStart, angle);
    g_RotationPoint(centre, m_ptEnd, angle);
    RecalcBounds();
}

void CNrvPRun::DrawScalePreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> copy;
    // The handle is fixed at 3 and the scaling is not centred. ScaleOutlineByHandle uses the same
    // values, and the two have to stay alike for the preview to match the result.
    ScalePointsByHandle(m_listPoints, copy, 3, rc, to.x - from.x, to.y - from.y, 0);
    DrawPreview(dp, copy, m_bClosed);
}

void CNrvPRun::ScaleOutlineByHandle(const RECT& rc, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> scaled;
    ScalePointsByHandle(m_listPoints, scaled, 3, rc, to.x - from.x, to.y - from.y, 0);
    CopyList(scaled, m_listPoints);
    ScaleStartEndByHandle(3, rc, to.x - from.x, to.y - from.y, 0);
    RecalcBounds();
}

void CNrvPRun::DrawSlantPreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to)
{
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    // The side is fixed at 1, as in SlantOutlineByDrag, so the drag preview and the final slant
    // agree.
    Skew(copy, rc, 1, from, to);
    DrawPreview(dp, copy, m_bClosed);
}

void CNrvPRun::SlantOutlineByDrag(const RECT& rc, CTPoint from, CTPoint to)
{
    Skew(m_listPoints, rc, 1, from, to);
    runbody::SkewPoint(m_ptStart, rc, 1, from, to);
    runbody::SkewPoint(m_ptEnd, rc, 1, from, to);
    RecalcBounds();
}

CTPoint* CNrvPRun::OffsetRotateOutline(int dx, int dy, CTPoint centre, double angle, int)
{
    // The null entry stands for the point list, so the path, the end and the start pass through
    // the same two steps. The move comes first and the centre is not moved with it: for an offset
    // of (10,0) about (0,0), a point at (5,0) is turned at a distance of 15, not 5.
    for (CTPoint* p : {(CTPoint*)nullptr, &m_ptEnd, &m_ptStart}) {
        if (!p) {
            Translate(m_listPoints, dx, dy);
            Rotate(m_listPoints, centre, angle);
            continue;
        }
        p->x += dx;
        p->y += dy;
        g_RotationPoint(centre, *p, angle);
    }
    // The result points into this object, so it is valid only as long as the object lives and
    // shows later changes to the start point.
    return &m_ptStart;
}

void CNrvPRun::DrawOffsetRotatePreview(DRAW_PARA* dp, int dx, int dy, CTPoint centre, double angle, int rotate)
{
    CList<CTPoint, CTPoint> copy;
    CopyList(m_listPoints, copy);
    Translate(copy, dx, dy);
    // With `rotate` at 0 only the offset is shown and the angle is ignored.
    if (rotate) Rotate(copy, centre, angle);
    DrawPreview(dp, copy, 1);
}

void CNrvPRun::SlantOutline(double factor, double y0)
{
    // Shifts x in proportion to the height above or below y0 and leaves y alone, so points at y0
    // stay put. With factor 0.5 and y0 = 100, the point (10,60) goes to x = 10 - 40 * 0.5 = -10.
    auto shear = [&](CTPoint& p) { p.x = (int)g_FloatToInt(p.x - (y0 - p.y) * factor); };
    for (POSITION p = m_listPoints.GetHeadPosition(); p;) shear(m_listPoints.GetNext(p));
    shear(m_ptStart);
    shear(m_ptEnd);
}
