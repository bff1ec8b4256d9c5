// Node editing of the columns in the reshape tool: rail nodes and their control points (kinds 1
// and 2) work as on a curve outline, direction-line ends (kind 3) stay across both rails, and the
// start and end points (kind 4) are placed by hand.
#include <cmath>

#include "afxgdi.h"
#include "globals/settings.h"
#include "primitives/oppoiste.h"
#include "primitives/outline_ops.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "records/draw_helpers.h"
#include "records/node_editing.h"
#include "records/path_geometry.h"
#include "records/path_measure.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

// asin(1) is pi / 2, so doubling it gives pi. CountRoundable needs it to turn an angle in radians
// into degrees.
const double kPi = 2.0 * std::asin(1.0);

// The hit test and the commit both ask this, so a control point that is hidden, or sits on a rail
// in automatic-curve mode, is neither picked as kind 2 nor moved.
bool ControlsEditable() { return g_bShapeShowCtrlPoint && !g_bShapeOperateMode; }

// In a copy of the direction lines: the first pair with a selected end, that end moved. false
// when no end is selected.
bool MoveFirstPickedLine(CList<CTPoint, CTPoint>& lines, int dx, int dy, CTPoint& a, CTPoint& b)
{
    for (POSITION p = lines.GetHeadPosition(); p;) {
        a = lines.GetNext(p);
        // Ends are stored two by two. A last point without a partner is no line, and GetNext must
        // not be called on a null position, so the walk stops here.
        if (!p) return false;
        b = lines.GetNext(p);
        if (a.bSelect == 1) {
            a.x += dx;
            a.y += dy;
            return true;
        }
        if (b.bSelect == 1) {
            b.x += dx;
            b.y += dy;
            return true;
        }
    }
    return false;
}

// Fraction of the polyline's length at which the infinite line a-b crosses it; -1 for none.
double CrossingFraction(CTPoint a, CTPoint b, CList<CTPoint, CTPoint>& flat, double total)
{
    CTPoint x;
    // Real fractions run from 0 to 1, so -1 is below all of them. InsertNode looks for the first
    // line with a larger fraction than the new one and therefore passes over a line that misses
    // the rail.
    if (!g_IntLineOfPolyline2(a, b, flat, x)) return -1.0;
    double f = 0.0;
    g_GetPointFractionOnPolyline(flat, total, x, &f);
    return f;
}

// Counts the selected corner nodes that can be rounded. The node needs a corner node directly
// before and after it in the list, so the first and last points don't count, nor does a node with
// a control point or a smooth node beside it.
int CountRoundable(CList<CTPoint, CTPoint>& rail)
{
    int n = 0;
    for (POSITION pos = rail.GetHeadPosition(); pos; rail.GetNext(pos)) {
        const CTPoint& q = rail.GetAt(pos);
        if (q.bSelect != 1 || q.nType != TPOINT_CORNER) continue;
        POSITION prev = pos, next = pos;
        rail.GetPrev(prev);
        rail.GetNext(next);
        if (!prev || !next) continue;
        const CTPoint& a = rail.GetAt(prev);
        const CTPoint& b = rail.GetAt(next);
        if (a.nType != TPOINT_CORNER || b.nType != TPOINT_CORNER) continue;
        // The angle is the one at q between its neighbours. A right angle of 90 degrees counts,
        // while a nearly straight 170 doesn't, as there is hardly a corner to round.
        if (g_Get3PointAngle(q, a, b) * 180.0 / kPi < 150.0) ++n;
    }
    return n;
}

}  // namespace

void CNrvColumnBase::DrawDirectionLine(DRAW_PARA* dp, CTPoint a, CTPoint b, int selA, int selB)
{
    g_DrawNodeSquare(dp, a, 0.0, selA);
    g_DrawNodeSquare(dp, b, 0.0, selB);
    g_DrawOutlineLine(dp, a, b, 0);
}

// ---- Drawing the handles ----------------------------------------------------------------------

int CNrvColumnBase::DrawNodes(DRAW_PARA* dp)
{
    if (!IsHeld()) return 0;
    return DrawRailNodes(dp, false);
}

// Does the drawing for DrawNodes, without the IsHeld test, which stays with the caller. With
// stroke set, the start and end marks are left out, because a stroke of a text character has no
// start and end of its own to edit.
int CNrvColumnBase::DrawRailNodes(DRAW_PARA* dp, bool stroke)
{
    if (!dp || !dp->pDC) return 1;
    g_DrawOutlineNodes(dp, m_listRail1, 0);
    g_DrawOutlineNodes(dp, m_listRail2, 0);
    if (g_bShapeShowDirection) {
        for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
            const CTPoint a = m_listDirLines.GetNext(p);
            if (!p) break;
            const CTPoint b = m_listDirLines.GetNext(p);
            DrawDirectionLine(dp, a, b, a.bSelect == 1, b.bSelect == 1);
        }
    }
    if (g_bShapeShowEEixt && !stroke) {
        g_DrawStartPointMark(dp, m_ptStart);
        g_DrawEndPointMark(dp, m_ptEnd);
    }
    return 1;
}

void CNrvColumnBase::DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (!IsHeld()) return;
    DragRailNode(dp, from, to, mode, false);
}

// Shows what a drag would give and leaves the rails, the direction lines and the start and end
// points as they are. The mode is the kind that HitTestRailNodes reports. Modes 1 and 2 do
// overwrite m_listScaleSegments, which is only a working list that is filled again before each use
// here.
void CNrvColumnBase::DragRailNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode, bool stroke)
{
    if (!dp || !dp->pDC) return;
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (mode == 1 || mode == 2) {
        BuildScaleSegments();
        g_DrawOutlineDrag(dp, m_listRail1, from, to, mode, 0);
        g_DrawOutlineDrag(dp, m_listRail2, from, to, mode, 0);
        // The drag is committed to copies of the rails, and the direction lines are worked out on
        // those. The preview thus takes the same route as CommitRailEdit, and the lines shown are
        // the ones the commit will produce.
        CList<CTPoint, CTPoint> a, b, lines;
        a.AddTail(&m_listRail1);
        b.AddTail(&m_listRail2);
        g_CommitOutlineDrag(a, from, to, mode, 0);
        g_CommitOutlineDrag(b, from, to, mode, 0);
        BuildDirectionLinesFromSegments(lines, a, b);
        for (POSITION p = lines.GetHeadPosition(); p;) {
            const CTPoint e1 = lines.GetNext(p);
            if (!p) break;
            DrawDirectionLine(dp, e1, lines.GetNext(p), 0, 0);
        }
    } else if (mode == 3) {
        if (!g_bShapeShowDirection) return;
        CList<CTPoint, CTPoint> lines;
        lines.AddTail(&m_listDirLines);
        CTPoint a, b;
        if (MoveFirstPickedLine(lines, dx, dy, a, b)) DrawDirectionLine(dp, a, b, a.bSelect == 1, b.bSelect == 1);
    } else if (mode == 4 && g_bShapeShowEEixt && !stroke) {
        if (m_ptStart.bSelect == 1) g_DrawStartPointMark(dp, CTPoint(m_ptStart.x + dx, m_ptStart.y + dy));
        if (m_ptEnd.bSelect == 1) g_DrawEndPointMark(dp, CTPoint(m_ptEnd.x + dx, m_ptEnd.y + dy));
    }
}

// ---- Selection --------------------------------------------------------------------------------

int CNrvColumnBase::BreakApart(DRAW_PARA*, int mode)
{
    // Clears the selection of one kind and changes no geometry. Nodes and control points lie in
    // the same rail lists, so modes 1 and 2 do the same. The result is 1 even when nothing was
    // selected, and 0 only for an unknown mode or a column that isn't held.
    if (!IsHeld()) return 0;
    switch (mode) {
    case 1:
    case 2:
        for (CList<CTPoint, CTPoint>* rail : {&m_listRail1, &m_listRail2})
            for (POSITION p = rail->GetHeadPosition(); p;) rail->GetNext(p).bSelect = 0;
        return 1;
    case 3:
        for (POSITION p = m_listDirLines.GetHeadPosition(); p;) m_listDirLines.GetNext(p).bSelect = 0;
        return 1;
    case 4:
        m_ptStart.bSelect = m_ptEnd.bSelect = 0;
        return 1;
    default: return 0;
    }
}

int CNrvColumnBase::HasNodeInRect(DRAW_PARA*, const RECT& rc, int& out)
{
    if (!IsHeld()) return 0;
    // Only the rails are searched, so the kind reported is always 1, and out keeps its old value
    // when nothing is found.
    if (!g_HasOutlineNodeInRect(m_listRail1, rc) && !g_HasOutlineNodeInRect(m_listRail2, rc)) return 0;
    out = 1;
    return 1;
}

int CNrvColumnBase::HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind)
{
    if (!IsHeld()) return 0;
    return HitTestRailNodes(dp, pt, kind, false);
}

// Finds what lies under pt and gives its kind. The order decides when handles overlap: rails
// first, then direction-line ends, then the start and end points. Handles that aren't shown are
// not picked, and the start and end points have a pick size of their own. On 0, kind is left
// unset.
int CNrvColumnBase::HitTestRailNodes(DRAW_PARA* dp, CTPoint pt, int& kind, bool stroke)
{
    if (!dp) return 0;
    bool railsDone = false;
    for (CList<CTPoint, CTPoint>* rail : {&m_listRail1, &m_listRail2}) {
        for (POSITION p = rail->GetHeadPosition(); p && !railsDone;) {
            const CTPoint& q = rail->GetNext(p);
            if (!runbody::InPickSquare(dp, q, pt, g_nPickupShapePoint)) continue;
            if (q.nType != TPOINT_CONTROL) {
                kind = 1;
                return 1;
            }
            if (ControlsEditable()) {
                kind = 2;
                return 1;
            }
            // A hidden control point ends the search of the rails.
            railsDone = true;
        }
        // This leaves the loop over both rails, so the second rail isn't searched either, but the
        // direction lines and the start and end points below still get their turn.
        if (railsDone) break;
    }
    if (g_bShapeShowDirection) {
        for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
            if (runbody::InPickSquare(dp, m_listDirLines.GetNext(p), pt, g_nPickupShapePoint)) {
                kind = 3;
                return 1;
            }
        }
    }
    if (g_bShapeShowEEixt && !stroke &&
        (runbody::InPickSquare(dp, m_ptStart, pt, g_nPickupShapeExit) || runbody::InPickSquare(dp, m_ptEnd, pt, g_nPickupShapeExit))) {
        kind = 4;
        return 1;
    }
    return 0;
}

int CNrvColumnBase::HitTestPath(DRAW_PARA* dp, CTPoint pt)
{
    const double tol = g_CaptureTolerance(dp);
    return g_HitTestPath(m_listRail1, pt, tol, 0) || g_HitTestPath(m_listRail2, pt, tol, 0) ? 1 : 0;
}

// Looks at the rails alone, where a selected control point counts as well as a node. Selected
// direction-line ends and start or end points don't.
int CNrvColumnBase::HasSelectedNode()
{
    for (CList<CTPoint, CTPoint>* rail : {&m_listRail1, &m_listRail2})
        for (POSITION p = rail->GetHeadPosition(); p;)
            if (rail->GetNext(p).bSelect == 1) return 1;
    return 0;
}

// ---- Committing a drag ------------------------------------------------------------------------

void CNrvColumnBase::CommitNodeEdit(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode)
{
    if (!IsHeld()) return;
    CommitRailEdit(dp, from, to, mode, false);
}

// Applies the drag that DragRailNode previewed. Cases that change something break out of the
// switch to reach Regenerate at the end, while a refused edit returns early and leaves the
// stitches alone.
void CNrvColumnBase::CommitRailEdit(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode, bool stroke)
{
    const int dx = to.x - from.x, dy = to.y - from.y;
    switch (mode) {
    case 1:
        // Must come before the rails move, since it records where each direction line crosses
        // them. A line halfway along the second node segment is kept as fraction 0.5 of segment 2,
        // and the rebuild below puts it halfway along that segment in its new shape.
        BuildScaleSegments();
        g_CommitOutlineDrag(m_listRail1, from, to, 1, 0);
        g_CommitOutlineDrag(m_listRail2, from, to, 1, 0);
        if (g_bShapeOperateMode && dp && dp->pDC) {
            g_DrawOutlinePath(dp, &m_listRail1, 0);
            g_DrawOutlinePath(dp, &m_listRail2, 0);
        }
        RebuildDirectionLinesFromSegments();
        MoveStartEndWithNodes(dx, dy);
        break;
    case 2:
        if (!ControlsEditable()) {
            if (g_bShapeOperateMode && !stroke) Regenerate();
            return;
        }
        BuildScaleSegments();
        g_CommitOutlineDrag(m_listRail1, from, to, 2, 0);
        g_CommitOutlineDrag(m_listRail2, from, to, 2, 0);
        RebuildDirectionLinesFromSegments();
        break;
    case 3: {
        if (!g_bShapeShowDirection) return;
        CList<CTPoint, CTPoint> lines, pa, pb;
        // The move is tried on a copy first. m_listDirLines is touched only after the tests have
        // passed, so a refused drag leaves no trace.
        lines.AddTail(&m_listDirLines);
        CTPoint a, b;
        if (!MoveFirstPickedLine(lines, dx, dy, a, b)) return;
        g_TBCurveToLine(m_listRail1, pa, 0);
        g_TBCurveToLine(m_listRail2, pb, 0);
        CList<CTPoint, CTPoint> seg;
        seg.AddTail(a);
        seg.AddTail(b);
        CTPoint x;
        // The line must cross each rail, and only once.
        if (g_IsTwoPolylineOfInt(seg, pa) <= 0 || g_IsTwoPolylineOfInt(seg, pb) <= 0 ||
            g_IntLineOfPolyline(a, b, pa, x) > 1 || g_IntLineOfPolyline(a, b, pb, x) > 1)
            return;
        for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
            CTPoint& q = m_listDirLines.GetNext(p);
            if (q.bSelect != 1) continue;
            q.x += dx;
            q.y += dy;
        }
        // Cuts the moved line back to its crossings with the rails plus the usual overhang. Only
        // the new place and tilt of the line last; pulling an end straight outwards doesn't make
        // it longer.
        FitDirectionLinesToRails();
        break;
    }
    case 4:
        if (!g_bShapeShowEEixt || stroke) return;
        if (m_ptStart.bSelect == 1) {
            m_ptStart.x += dx;
            m_ptStart.y += dy;
            // Marks the point as placed by hand, so that RebuildStructure no longer moves it along
            // with the end of the rail. The end point has its own flag.
            m_bStartFixed = 1;
        }
        if (m_ptEnd.bSelect == 1) {
            m_ptEnd.x += dx;
            m_ptEnd.y += dy;
            m_bEndFixed = 1;
        }
        break;
    default: break;
    }
    // A stroke of a text character is stitched by its text.
    if (!stroke) Regenerate();
}

// ---- Inserting --------------------------------------------------------------------------------

int CNrvColumnBase::InsertNode(DRAW_PARA* dp, int smooth)
{
    if (!dp) return 0;
    const double tol = g_CaptureTolerance(dp);
    const CTPoint P = dp->pt;
    // Without Ctrl a click adds a node to whichever rail lies within the tolerance, or to both if
    // both do. With Ctrl it adds a direction line instead.
    if (!(dp->nFlags & MK_CONTROL)) {
        CTPoint at = P;
        if (smooth) at.nType = TPOINT_SMOOTH;
        const int r1 = g_InsertNodeOnPath(m_listRail1, at, tol, 0);
        const int r2 = g_InsertNodeOnPath(m_listRail2, at, tol, 0);
        if (!r1 && !r2) return 0;
        Regenerate();
        return 1;
    }
    int inserted = 0;
    for (int r = 0; r < 2; ++r) {
        CList<CTPoint, CTPoint>& along = r == 0 ? m_listRail1 : m_listRail2;
        CList<CTPoint, CTPoint>& other = r == 0 ? m_listRail2 : m_listRail1;
        double f = 0.0;
        if (!g_GetPointFractionOnPath(along, P, tol, &f)) continue;
        CTPoint q;
        // The far end is taken at the same fraction of the other rail. A click 30% along one rail
        // gives a line to the point 30% along the other. Whichever rail was clicked, e1 lies on
        // rail 1 and e2 on rail 2, the order the other methods rely on.
        g_GetPointAtPathFraction(other, f, q);
        CTPoint e1 = r == 0 ? CTPoint(P.x, P.y) : CTPoint(q.x, q.y);
        CTPoint e2 = r == 0 ? CTPoint(q.x, q.y) : CTPoint(P.x, P.y);
        g_ExtrendLine(e1, e2, 400.0, 400.0);
        for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
            const CTPoint a = m_listDirLines.GetNext(p);
            if (!p) break;
            const CTPoint b = m_listDirLines.GetNext(p);
            CTPoint x;
            // Direction lines may not cross each other. The new line is tested at its extended
            // length, so a crossing just outside the rails also counts.
            if (g_GetCrossPtOfTwoLine(e1, e2, a, b, x)) {
                if (inserted) Regenerate();
                return 0;
            }
        }
        // Kept in the order of the lines' places along the rail; a line at the same place as an
        // existing one goes after it.
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(along, flat, 0);
        const double total = g_GetPolylineLength(flat);
        POSITION before = nullptr;
        for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
            const POSITION at = p;
            const CTPoint a = m_listDirLines.GetNext(p);
            if (!p) break;
            const CTPoint b = m_listDirLines.GetNext(p);
            // With lines at 0.2 and 0.6 and a new one at 0.4, the search stops at the second, and
            // the new pair goes in front of it.
            if (CrossingFraction(a, b, flat, total) > f) {
                before = at;
                break;
            }
        }
        if (before) {
            // Both ends go in before the same position, which leaves e1 directly followed by e2
            // and the pair unbroken.
            m_listDirLines.InsertBefore(before, e1);
            m_listDirLines.InsertBefore(before, e2);
        } else {
            m_listDirLines.AddTail(e1);
            m_listDirLines.AddTail(e2);
        }
        inserted = 1;
    }
    if (inserted) Regenerate();
    return inserted;
}

// ---- Deleting and node kinds ------------------------------------------------------------------

int CNrvColumnBase::DeleteLeavesTooFewNodes()
{
    // Tries the deletion on a copy of each rail and leaves the real ones alone. A rail needs two
    // anchor points to have any length, so the answer is 1 as soon as either would keep fewer.
    for (CList<CTPoint, CTPoint>* rail : {&m_listRail1, &m_listRail2}) {
        CList<CTPoint, CTPoint> copy, anchors;
        copy.AddTail(rail);
        g_DeleteSelectedNodes(copy, 0);
        g_CopyAnchorPoints(copy, anchors);
        if (anchors.GetCount() < 2) return 1;
    }
    return 0;
}

int CNrvColumnBase::DeleteSelectedNodes(DRAW_PARA*, int)
{
    if (!IsHeld()) return 0;
    const int r1 = g_DeleteSelectedNodes(m_listRail1, 0);
    const int r2 = g_DeleteSelectedNodes(m_listRail2, 0);
    if (r1 || r2) FitDirectionLinesToRails();
    const int lines = DeleteSelectedDirectionLine();
    if (!r1 && !r2 && !lines) return 0;
    Regenerate();
    return 1;
}

int CNrvColumnBase::DeleteSelectedDirectionLine()
{
    int index = 0;
    // Removes at most one line per call. The index tells which end was hit: an even one is the
    // first of its pair, so index 3 has its partner at 2 and index 4 at 5. The loop can't go on
    // after a removal, because p may stand on the partner just removed.
    for (POSITION p = m_listDirLines.GetHeadPosition(); p; ++index) {
        const POSITION at = p;
        if (m_listDirLines.GetNext(p).bSelect != 1) continue;
        // The whole pair goes: the point with its partner.
        POSITION partner = at;
        if (index % 2 == 0)
            m_listDirLines.GetNext(partner);
        else
            m_listDirLines.GetPrev(partner);
        if (partner) m_listDirLines.RemoveAt(partner);
        m_listDirLines.RemoveAt(at);
        return 1;
    }
    return 0;
}

int CNrvColumnBase::ChangeNodeSmoothness(DRAW_PARA*, int mode)
{
    if (mode != 1) return 0;
    // Smoothing bends the curves beside the node, so the places of the direction lines are
    // recorded first and restored on the new shape, as in a drag.
    BuildScaleSegments();
    const int r1 = g_SmoothSelectedNodes(m_listRail1, 0);
    const int r2 = g_SmoothSelectedNodes(m_listRail2, 0);
    if (!r1 && !r2) return 0;
    RebuildDirectionLinesFromSegments();
    Regenerate();
    return 1;
}

int CNrvColumnBase::MakeNodesSymmetric()
{
    const int r1 = g_MakeSelectedNodesSymmetric(m_listRail1, 0);
    const int r2 = g_MakeSelectedNodesSymmetric(m_listRail2, 0);
    if (!r1 && !r2) return 0;
    Regenerate();
    return 1;
}

int CNrvColumnBase::RoundCorners()
{
    const int r1 = g_RoundOutlineCorner(m_listRail1, 0);
    const int r2 = g_RoundOutlineCorner(m_listRail2, 0);
    if (!r1 && !r2) return 0;
    Regenerate();
    return 1;
}

// Exactly one node must qualify over both rails together; with two selected the answer is 0.
int CNrvColumnBase::CanRoundCorners() { return CountRoundable(m_listRail1) + CountRoundable(m_listRail2) == 1 ? 1 : 0; }

int CNrvColumnBase::HasSelectedSmoothNode()
{
    return g_HasSelectedSmoothNode(m_listRail1, 0) || g_HasSelectedSmoothNode(m_listRail2, 0) ? 1 : 0;
}

int CNrvColumnBase::HasSelectedCornerNode()
{
    return g_HasSelectedCornerNode(m_listRail1, 0) || g_HasSelectedCornerNode(m_listRail2, 0) ? 1 : 0;
}

int CNrvColumnBase::HasSelectedAsymmetricNode()
{
    return g_HasSelectedAsymmetricNode(m_listRail1, 0) || g_HasSelectedAsymmetricNode(m_listRail2, 0) ? 1 : 0;
}
