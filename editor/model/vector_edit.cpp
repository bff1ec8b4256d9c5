// The vector edit mode's commands on the picked curves: break at corners, reverse and join, each
// one undo step, and node insertion into a control-point path for the custom split.
#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/vector_curve_find.h"
#include "primitives/nrvprimitive.h"
#include "primitives/close_curve.h"
#include "primitives/open_curve.h"
#include "quorith/arcbezier.h"
#include "quorith/lines.h"
#include "quorith/polylines.h"
#include "records/node_editing.h"
#include "records/path_geometry.h"
#include "records/point_list_builders.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// An empty rectangle adds nothing to a union, so a total that starts as {0,0,0,0} isn't stretched
// to the origin: united with {10,10,30,20} it becomes {10,10,30,20}.
void Unite(RECT& rc, const RECT& r)
{
    CRect u(rc);
    u.UnionRect(u, CRect(r));
    rc = u;
}

}  // namespace

// Stops at the first match and returns 1. Unlike the pick below it doesn't test the visibility of
// the single object, so it can return 1 while the pick finds nothing.
int CNrvStyle::HasEditableVectorObject() const
{
    if (!m_bShowVector) return 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o && o->GetKind() == PRIM_KIND_VECTOR && !o->IsLocked() && o->IsTopLevel()) return 1;
    }
    return 0;
}

// Walks from the head of the object list, so where curves overlap under the point, the one nearer
// the head wins. A null dp finds nothing.
CNrvPrimitive* g_FindVectorCurveAtPoint(const CNrvStyle& style, DRAW_PARA* dp)
{
    if (!style.m_bShowVector || !dp) return nullptr;
    for (POSITION p = style.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(style.m_listObject.GetNext(p));
        if (!o || !o->IsTopLevel() || !o->IsVisible() || o->IsLocked()) continue;
        const int type = o->GetObjectType();
        if (type != CNrvPOpenCurve::TYPE_CODE && type != CNrvPCloseCurve::TYPE_CODE) continue;
        if (o->HitTestPoint(dp)) return o;
    }
    return nullptr;
}

// Appends an unselected curve with a fresh ID and current bounds, and records no undo itself: the
// caller must put the returned pointer into an added atom.
CNrvPrimitive* CNrvStyle::AddPlainOpenCurve(const CList<CTPoint, CTPoint>& points)
{
    auto* c = new CNrvPOpenCurve(this, points, SHAPE_POLYLINE);
    c->SetNumber(NextObjectId());
    c->SetSelected(0);
    c->RecalcBounds();
    m_listObject.AddTail(c);
    return c;
}

// Works in two passes: first each picked curve is cut into pieces and taken out of the design,
// then the pieces come in as open curves. The rectangle also grows by picked curves that are no
// longer in the design, because their bounds are read before HasObject, so the pointers in picked
// must still be live.
RECT CNrvStyle::BreakCurvesAtCorners(RECT& out, CObList& picked)
{
    out = RECT{0, 0, 0, 0};
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* removed = new UNREDO_ATOM;
    auto* added = new UNREDO_ATOM;
    // Must come before the first removal, so that the atom holds the IDs as they stood before the
    // step.
    GetVectorObjectIds(removed->listVectorIds);
    CObList pieces;
    for (POSITION p = picked.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(picked.GetNext(p));
        if (!c) continue;
        CRect r;
        c->GetFullBounds(r);
        Unite(out, r);
        if (!HasObject(c)) continue;
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        c->GetControlPoints(pts, closed);
        g_SplitPathAtCorners(pts, closed, pieces);
        // From here the curve belongs to the atom, whose destructor frees it; the design must no
        // longer list it.
        removed->listObject.AddTail(c);
        RemoveObjectFromList(c);
        removed->bVectorRemoved = 1;
    }
    while (!pieces.IsEmpty()) {
        auto* piece = static_cast<CComplexline*>(pieces.RemoveHead());
        // A piece too short for a line would make a curve nobody can see or pick.
        if (piece->m_listPoint.GetCount() >= 2) added->listObject.AddTail(AddPlainOpenCurve(piece->m_listPoint));
        delete piece;
    }
    // The atom is empty only when no picked curve passed HasObject. Then there are no pieces
    // either and the added atom is empty too, so deleting both atoms touches no design object.
    if (removed->listObject.IsEmpty()) {
        // Nothing of the list is still in the design: nothing to record.
        delete removed;
        delete added;
        delete item;
        return out;
    }
    removed->nKind = UNDO_ATOM_REMOVED;
    // The removed atom goes in first and the added one in front of it, so a walk from the head
    // meets the new pieces before the old curves.
    item->listAtom.AddHead(removed);
    added->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(added);
    PushUndo(107, item);
    return out;
}

// The curves stay in the design and are turned in place; the atom owns clones of them as they
// were.
RECT CNrvStyle::ReverseCurves(RECT& out, CObList& picked)
{
    out = RECT{0, 0, 0, 0};
    auto* atom = new UNREDO_ATOM;
    for (POSITION p = picked.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(picked.GetNext(p));
        if (!c || !HasObject(c)) continue;
        CNrvPrimitive* copy = nullptr;
        // The clone has to be taken before Reverse, or the step would record the state after the
        // edit.
        c->Clone(&copy);
        if (copy) atom->listObject.AddTail(copy);
        c->Reverse();
        CRect r;
        c->GetFullBounds(r);
        Unite(out, r);
    }
    // No step is made when there is nothing to record, so the undo list doesn't gain an empty
    // entry.
    if (atom->listObject.IsEmpty()) {
        delete atom;
        return out;
    }
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    atom->nKind = UNDO_ATOM_CHANGED;
    item->listAtom.AddHead(atom);
    PushUndo(109, item);
    return out;
}

// Strings the curves together in the order picked, not by position. With fewer than two of them
// still in the design, nothing changes and the rectangle stays zero.
RECT CNrvStyle::JoinCurves(RECT& out, CObList& picked)
{
    out = RECT{0, 0, 0, 0};
    std::vector<CNrvPrimitive*> curves;
    for (POSITION p = picked.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(picked.GetNext(p));
        if (c && HasObject(c)) curves.push_back(c);
    }
    if (curves.size() < 2) return out;

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* removed = new UNREDO_ATOM;
    auto* added = new UNREDO_ATOM;
    GetVectorObjectIds(removed->listVectorIds);
    CList<CTPoint, CTPoint> joined;
    for (CNrvPrimitive* c : curves) {
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        c->GetControlPoints(pts, closed);
        if (!joined.IsEmpty() && !pts.IsEmpty()) {
            const CTPoint end = joined.GetTail();
            // Turns the incoming curve when its far end is the nearer one. With the chain ending
            // at (100,0), a curve from (300,0) to (110,0) has distances 200 and 10, so it is
            // inverted and starts at (110,0). A tie keeps its order, and the first curve is never
            // turned.
            if (g_DistOfTwoPoint(end, pts.GetHead()) > g_DistOfTwoPoint(end, pts.GetTail()))
                g_InvertedOrderPolyline(pts);
        }
        joined.AddTail(&pts);
        removed->listObject.AddTail(c);
        RemoveObjectFromList(c);
        removed->bVectorRemoved = 1;
    }
    // Curves that touch leave the same point twice in the list, once as an end and once as a
    // start.
    g_RemoveDuplicatePoints(joined);
    CNrvPrimitive* c = AddPlainOpenCurve(joined);
    CRect r;
    c->GetBounds(r);
    Unite(out, r);
    added->listObject.AddTail(c);
    removed->nKind = UNDO_ATOM_REMOVED;
    item->listAtom.AddHead(removed);
    added->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(added);
    PushUndo(108, item);
    return out;
}

// Looks at the segments in path order and splits the first one that takes the point within
// tolerance. Returns 1 with path rewritten, or 0 with path untouched. A straight segment is two
// neighbouring nodes; a Bézier is a node, two control points and a node.
int CNrvStyle::InsertPathNodeAt(CList<CTPoint, CTPoint>& path, CTPoint point, double tolerance, int closed)
{
    std::vector<CTPoint> v;
    v.reserve((size_t)path.GetCount());
    for (POSITION p = path.GetHeadPosition(); p;) v.push_back(path.GetNext(p));
    const size_t n = v.size();

    // Replaces the drop points that follow v[after] with ins, then copies v back to path.
    // Afterwards n and references into v are stale, so callers must return at once.
    auto commit = [&](size_t after, size_t drop, const std::vector<CTPoint>& ins) {
        v.erase(v.begin() + (long)after + 1, v.begin() + (long)(after + 1 + drop));
        v.insert(v.begin() + (long)after + 1, ins.begin(), ins.end());
        path.RemoveAll();
        for (const CTPoint& q : v) path.AddTail(q);
        return 1;
    };
    // The straight segment from v[a] to b; the new node(s) go right after v[a].
    auto straight = [&](size_t a, const CTPoint& b) {
        CTPoint nearest;
        if (!g_FixPointAtline(point, v[a], b, nearest, tolerance)) return 0;
        // A smooth node needs a curve on both sides, so the straight segment becomes two Béziers:
        // the two points v[a] and b grow to seven, with c[0], c[1] before the node and c[2], c[3]
        // after it.
        if (point.nType == TPOINT_SMOOTH) {
            CTPoint in[3] = {v[a], nearest, b};
            CTPoint c[4];
            g_ArcToTBeziers(in, c);
            CTPoint node(nearest.x, nearest.y, TPOINT_SMOOTH, point.bSelect);
            for (CTPoint& q : c) q.nType = TPOINT_CONTROL;
            return commit(a, 0, {c[0], c[1], node, c[2], c[3]});
        }
        return commit(a, 0, {CTPoint(nearest.x, nearest.y, TPOINT_CORNER, point.bSelect)});
    };

    size_t i = 0;
    while (i < n) {
        // At the last point, only a closed path has one more segment to try.
        if (i + 1 == n) {
            // The closing segment of a closed path, from its last node back to the first.
            if (closed && n >= 2 && v[i].nType != TPOINT_CONTROL) return straight(i, v[0]);
            return 0;
        }
        const CTPoint& next = v[i + 1];
        if (next.nType == TPOINT_CONTROL) {
            if (i + 2 >= n) return 0;  // a control point without its pair
            // The last Bézier of a closed path may end at the first node, which isn't repeated in
            // the list. With six points (node, two controls, node, two controls) and i = 3, i + 3
            // is 6, so the end is v[0].
            const bool wraps = i + 3 >= n;
            if (wraps && !closed) return 0;
            const CTPoint end = wraps ? v[0] : v[i + 3];
            CTPoint r[7];
            if (g_SplitBezierAtPoint(v[i], v[i + 1], v[i + 2], end, point, r, tolerance)) {
                r[3].bSelect = point.bSelect;
                r[3].nType = point.nType;
                // r[0] and r[6] are the ends, which stay where they are. The two old control
                // points give way to five points: two controls, the new node and two controls.
                return commit(i, 2, {r[1], r[2], r[3], r[4], r[5]});
            }
            if (wraps) return 0;
            // Moves on to the end node of this Bézier, which starts the next segment.
            i += 3;
        } else if (next.nType == TPOINT_CORNER || next.nType == TPOINT_SMOOTH) {
            if (straight(i, next)) return 1;
            i += 1;
        } else {
            i += 1;
        }
    }
    return 0;
}
