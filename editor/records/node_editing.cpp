/*
 * Edits the nodes of a path stored as a flat list of CTPoint. Between two anchors (corner or
 * smooth) lie either no points, for a straight segment, or two controls, for a cubic Bezier; a
 * closed path keeps the controls of its closing segment at the tail, after the last anchor. While
 * g_bShapeOperateMode is set, inserting, toggling and deleting change the anchors alone and have
 * all controls regenerated from them; otherwise the controls are edited in place. In-place
 * toggling and deleting work on an EditPath copy, which reaches the list only through WriteBack.
 * The nodes to act on are those whose bSelect is 1, and the closed argument must match the way the
 * list was built.
 */
#include "records/node_editing.h"

#include "globals/settings.h"
#include "quorith/arcbezier.h"
#include "quorith/bezier.h"
#include "quorith/bezierquery.h"
#include "quorith/flatten.h"
#include "quorith/lines.h"
#include "quorith/polylines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool IsAnchor(const CTPoint& p) { return p.nType == TPOINT_CORNER || p.nType == TPOINT_SMOOTH; }
bool IsControl(const CTPoint& p) { return p.nType == TPOINT_CONTROL; }

CTPoint Control(const CTPoint& p) { return CTPoint(p.x, p.y, TPOINT_CONTROL, 0); }

double Dist(const CTPoint& a, const CTPoint& b) { return g_DistOfTwoPoint(a, b); }

// The point beyond b on the line a -> b at distance d from b.
CTPoint Extend(CTPoint a, CTPoint b, double d) {
    CTPoint out;
    g_GetLineExtendPoint(a, b, out, d);
    return out;
}

// The point at distance d from a toward b.
CTPoint Inner(CTPoint a, CTPoint b, double d) {
    CTPoint out;
    g_GetLineInnerPoint(a, b, out, d);
    return out;
}

// c[0] near pa, c[1] before a, c[2] after a, c[3] near na; all control points.
void ArcControls(const CTPoint& pa, const CTPoint& a, const CTPoint& na, CTPoint c[4]) {
    // The three anchors span two curve segments, and each gets two controls, which makes the four
    // results.
    CTPoint in[3] = {pa, a, na};
    CTPoint out[4];
    g_ArcToTBeziers(in, out);
    for (int i = 0; i < 4; ++i) c[i] = Control(out[i]);
}

// A path being edited: the points with an identity that survives insertions and removals.
struct Node {
    CTPoint pt;
    int id;
};

// Indices shift with each Insert or Erase, so a caller keeps the id of a point and asks IndexOf
// for its present place. Ids come from a counter and are not reused.
class EditPath {
public:
    EditPath(CList<CTPoint, CTPoint>& list, int closed) : m_closed(closed != 0) {
        for (POSITION pos = list.GetHeadPosition(); pos;) m_v.push_back({list.GetNext(pos), m_nextId++});
    }
    void WriteBack(CList<CTPoint, CTPoint>& list) const {
        list.RemoveAll();
        for (const Node& n : m_v) list.AddTail(n.pt);
    }

    int Size() const { return (int)m_v.size(); }
    CTPoint& At(int i) { return m_v[(size_t)i].pt; }
    int Id(int i) const { return m_v[(size_t)i].id; }
    int IndexOf(int id) const {
        for (int i = 0; i < Size(); ++i)
            if (m_v[(size_t)i].id == id) return i;
        return -1;
    }

    // Nearest anchor before / after a; a closed path wraps round. -1 when none (or only a).
    int PrevAnchor(int a) const {
        for (int j = a - 1; j >= 0; --j)
            if (IsAnchor(m_v[(size_t)j].pt)) return j;
        // In a closed path of anchor, two controls, anchor, two controls, the anchor before index
        // 0 is found at index 3.
        if (m_closed)
            for (int j = Size() - 1; j > a; --j)
                if (IsAnchor(m_v[(size_t)j].pt)) return j;
        return -1;
    }
    // For a == 0 there is no wrap, so a closed path with a single anchor has no next one. Index 0
    // is returned without a look at its type, so a closed path must begin with an anchor.
    int NextAnchor(int a) const {
        for (int j = a + 1; j < Size(); ++j)
            if (IsAnchor(m_v[(size_t)j].pt)) return j;
        // The last anchor of a closed path runs back to the first point.
        if (m_closed && a != 0 && Size() > 0) return 0;
        return -1;
    }
    // Neighbours of any type, unlike PrevAnchor and NextAnchor; -1 at the ends of an open path or
    // when the point is alone.
    int Prev(int a) const { return a > 0 ? a - 1 : (m_closed && Size() > 1 ? Size() - 1 : -1); }
    int Next(int a) const { return a + 1 < Size() ? a + 1 : (m_closed && Size() > 1 ? 0 : -1); }
    // Accepts the -1 of Prev and Next, so their results can be passed in untested.
    bool IsCtrl(int i) const { return i >= 0 && IsControl(m_v[(size_t)i].pt); }

    // The new points get fresh ids; at may equal Size() to append.
    void Insert(int at, std::initializer_list<CTPoint> pts) {
        std::vector<Node> nodes;
        for (const CTPoint& p : pts) nodes.push_back({p, m_nextId++});
        m_v.insert(m_v.begin() + at, nodes.begin(), nodes.end());
    }
    // Removes the points in [from, to).
    void Erase(int from, int to) {
        if (from < to) m_v.erase(m_v.begin() + from, m_v.begin() + to);
    }
    // Goes by id because the points need not be adjacent and each removal would shift the indices
    // of the rest.
    void EraseIds(const std::vector<int>& ids) {
        m_v.erase(std::remove_if(m_v.begin(), m_v.end(),
                                 [&](const Node& n) { return std::find(ids.begin(), ids.end(), n.id) != ids.end(); }),
                  m_v.end());
    }

private:
    std::vector<Node> m_v;
    bool m_closed;
    int m_nextId = 0;
};

void RegenerateFromAnchors(CList<CTPoint, CTPoint>& path, int closed) {
    CList<CTPoint, CTPoint> anchors;
    // The anchors are copied out before the path is emptied, as they are all that the new curves
    // are computed from; controls set by hand are lost.
    g_CopyAnchorPoints(path, anchors);
    path.RemoveAll();
    g_ReGetTBCtrlPointList(anchors, path, closed);
}

// The segment walk of the insert functions. Returns true on a hit, with the path edited.
int InsertOnPath(CList<CTPoint, CTPoint>& path, CTPoint point, double tol, int closed, bool automatic) {
    // The walk uses this copy, and only finish rewrites the list, so a miss leaves the path as it
    // was.
    std::vector<CTPoint> v;
    for (POSITION pos = path.GetHeadPosition(); pos;) v.push_back(path.GetNext(pos));
    if (v.empty()) return 0;

    // Inserts pts after index s (and, for a curve hit, in place of the two controls).
    auto finish = [&](size_t at, size_t eraseCount, const std::vector<CTPoint>& pts) {
        // eraseCount is 2 when a curve is split, as its old controls give way to new ones, and 0
        // otherwise.
        v.erase(v.begin() + (long)at, v.begin() + (long)(at + eraseCount));
        v.insert(v.begin() + (long)at, pts.begin(), pts.end());
        path.RemoveAll();
        for (const CTPoint& p : v) path.AddTail(p);
        return 1;
    };
    auto lineHit = [&](size_t s, const CTPoint& S, const CTPoint& N) -> int {
        CTPoint q;
        if (!g_FixPointAtline(point, S, N, q, tol)) return 0;
        // The bare anchor is enough here, since the caller regenerates the controls afterwards.
        if (automatic) return finish(s + 1, 0, {CTPoint(q.x, q.y, point.nType, 0)});
        // A smooth node turns the straight segment into two curves: two controls, the anchor, two
        // controls.
        if (point.nType == TPOINT_SMOOTH) {
            CTPoint anchor(q.x, q.y, TPOINT_SMOOTH, 0);
            CTPoint c[4];
            ArcControls(S, anchor, N, c);
            return finish(s + 1, 0, {c[0], c[1], anchor, c[2], c[3]});
        }
        return finish(s + 1, 0, {CTPoint(q.x, q.y, TPOINT_CORNER, 0)});
    };

    // s stands on the start of a segment, and n looks at the point after it to tell a curve from a
    // line.
    size_t s = 0;
    while (true) {
        const size_t n = s + 1;
        // Past the last point only the straight closing segment of a closed path is left to test.
        if (n >= v.size()) return closed ? lineHit(s, v[s], v[0]) : 0;
        const CTPoint S = v[s], N = v[n];
        if (IsControl(N)) {
            if (n + 1 >= v.size()) return 0;
            const CTPoint N2 = v[n + 1];
            // Tail controls belong to the closing curve, which ends at the first point. With six
            // points and the last anchor at s = 3, n is 4 and n + 2 is 6, so E is v[0].
            const bool endIsFirst = n + 2 >= v.size();
            if (endIsFirst && !closed) return 0;
            const CTPoint E = endIsFirst ? v[0] : v[n + 2];
            if (automatic) {
                CList<CTPoint, CTPoint> flat;
                g_TBezierToLine(flat, S.x, S.y, N.x, N.y, N2.x, N2.y, E.x, E.y);
                CTPoint q;
                // The anchor goes in before the two old controls, which is enough: only the order
                // of the anchors counts, and the regeneration drops those controls.
                if (g_FixPointAtPolyline(flat, tol, point, q)) return finish(n, 0, {CTPoint(q.x, q.y, point.nType, 0)});
            } else {
                CTPoint r[7];
                // r[0] and r[6] are the segment's ends, already in the path, so just the five
                // points between them replace the two old controls.
                if (g_SplitBezierAtPoint(S, N, N2, E, point, r, tol)) return finish(n, 2, {r[1], r[2], r[3], r[4], r[5]});
            }
            // The closing curve was the last segment; going on would put s past the end.
            if (endIsFirst) return 0;
            s = n + 2;
        } else if (IsAnchor(N)) {
            if (lineHit(s, S, N)) return 1;
            s = n;
        } else {
            if (n + 1 >= v.size()) return 0;
            s = n + 1;
        }
    }
}

// A segment is straightened only if its other end is a corner as well; beside a smooth anchor the
// curve and its controls stay.
void SmoothToCorner(EditPath& e, int a) {
    const int id = e.Id(a);
    int pa = e.PrevAnchor(a);
    if (pa >= 0 && e.At(pa).nType == TPOINT_CORNER) {
        if (pa < a)
            e.Erase(pa + 1, a);
        else
            e.Erase(pa + 1, e.Size());  // the closing segment's controls of the first anchor
    }
    // Removing controls ahead of the anchor moves it: from corner, control, control, anchor it
    // goes from index 3 to index 1.
    a = e.IndexOf(id);
    const int na = e.NextAnchor(a);
    if (na >= 0 && e.At(na).nType == TPOINT_CORNER) {
        if (na > a)
            e.Erase(a + 1, na);
        else
            e.Erase(a + 1, e.Size());  // the closing segment's controls of the last anchor
    }
    e.At(e.IndexOf(id)).nType = TPOINT_CORNER;
}

void CornerToSmooth(EditPath& e, int a, bool closed) {
    const int id = e.Id(a);
    const int pa = e.PrevAnchor(a);
    const int na = e.NextAnchor(a);
    const int p = e.Prev(a);
    const int n = e.Next(a);
    // A copy, because Insert may reallocate the storage and leave a reference dangling.
    const CTPoint A = e.At(a);
    if (pa >= 0 && na >= 0) {
        CTPoint c[4];
        ArcControls(e.At(pa), A, e.At(na), c);
        const bool pc = e.IsCtrl(p), nc = e.IsCtrl(n);
        const bool firstOfClosed = pa > a;  // the previous anchor lies across the closing segment
        const bool lastOfClosed = na < a;
        // Both sides are curves already, so only the two controls next to the anchor are replaced;
        // the far ones keep their place.
        if (pc && nc) {
            e.At(p) = c[1];
            e.At(n) = c[2];
        } else if (pc) {
            // Only the previous side is curved. Its control stays, and the new one is put on the
            // same line through the anchor, which keeps the tangent continuous: with the control
            // at (0,0), the anchor at (30,0) and a length of 20, it lands at (50,0).
            const CTPoint ext = Control(Extend(e.At(p), A, Dist(c[2], A)));
            e.Insert(lastOfClosed ? a + 1 : na, {ext, c[3]});
        } else if (nc) {
            // The mirror case: the next side keeps its control and the previous side gets the
            // opposite one.
            const CTPoint ext = Control(Extend(e.At(n), A, Dist(c[1], A)));
            e.Insert(firstOfClosed ? e.Size() : pa + 1, {c[0], ext});
        } else if (firstOfClosed) {
            // Appending at the tail first leaves index a, and so the second insertion, unaffected.
            e.Insert(e.Size(), {c[0], c[1]});
            e.Insert(a + 1, {c[2], c[3]});
        } else {
            // The later position is filled first, so pa + 1 still holds for the second call.
            e.Insert(lastOfClosed ? a + 1 : na, {c[2], c[3]});
            e.Insert(pa + 1, {c[0], c[1]});
        }
    } else if (!closed) {
        if (na < 0 && pa >= 0 && !e.IsCtrl(p)) {
            const double d = Dist(A, e.At(pa)) / 3;
            // The end of an open path has one segment, so its controls go on the line at thirds.
            // With the anchor at (90,0) and the previous one at (0,0), d is 30 and they are (30,0)
            // and (60,0), in path order.
            e.Insert(a, {Control(Inner(A, e.At(pa), 2 * d)), Control(Inner(A, e.At(pa), d))});
        } else if (pa < 0 && na >= 0 && !e.IsCtrl(n)) {
            const double d = Dist(A, e.At(na)) / 3;
            e.Insert(a + 1, {Control(Inner(A, e.At(na), d)), Control(Inner(A, e.At(na), 2 * d))});
        }
    }
    // Found again by id, as the insertions above may have moved the anchor.
    e.At(e.IndexOf(id)).nType = TPOINT_SMOOTH;
}

// The anchor that owns the point at i: itself for an anchor; for a control the anchor of its
// end of the segment. -1 when there is none.
int OwnerAnchor(EditPath& e, int i, bool closed) {
    const CTPoint& p = e.At(i);
    if (IsAnchor(p)) return i;
    if (!IsControl(p) || i == 0) return -1;
    // A control right after an anchor belongs to it; otherwise it is the second of its pair and
    // belongs to the anchor that follows, which for the tail control of a closed path is the first
    // point.
    if (IsAnchor(e.At(i - 1))) return i - 1;
    if (i + 1 < e.Size()) return IsAnchor(e.At(i + 1)) ? i + 1 : -1;
    return closed && IsAnchor(e.At(0)) ? 0 : -1;
}

}  // namespace

// Drops controls only, so a point of some further type is kept too. Collecting into a vector first
// lets src and dst be the same list.
void g_CopyAnchorPoints(CList<CTPoint, CTPoint>& src, CList<CTPoint, CTPoint>& dst) {
    std::vector<CTPoint> keep;
    for (POSITION pos = src.GetHeadPosition(); pos;) {
        const CTPoint& p = src.GetNext(pos);
        if (p.nType != TPOINT_CONTROL) keep.push_back(p);
    }
    dst.RemoveAll();
    for (const CTPoint& p : keep) dst.AddTail(p);
}

// The search begins after pos and stops at the end of the list; it does not wrap round for closed
// paths.
POSITION g_FindNextAnchor(CList<CTPoint, CTPoint>& path, POSITION pos) {
    if (!pos) return nullptr;
    path.GetNext(pos);
    while (pos) {
        POSITION cur = pos;
        if (IsAnchor(path.GetNext(pos))) return cur;
    }
    return nullptr;
}

// Likewise begins before pos, so the point at pos itself is not examined.
POSITION g_FindPrevAnchor(CList<CTPoint, CTPoint>& path, POSITION pos) {
    if (!pos) return nullptr;
    path.GetPrev(pos);
    while (pos) {
        POSITION cur = pos;
        if (IsAnchor(path.GetPrev(pos))) return cur;
    }
    return nullptr;
}

int g_SplitBezierAtPoint(CTPoint s, CTPoint c1, CTPoint c2, CTPoint e, CTPoint point, CTPoint result[7], double tol) {
    tagPOINT c[4] = {{s.x, s.y}, {c1.x, c1.y}, {c2.x, c2.y}, {e.x, e.y}};
    tagPOINT out[7] = {};
    if (!g_AddPtOnTBezier(c, tagPOINT{point.x, point.y}, out, tol)) return 0;
    // Both ends are marked as corners whatever s and e were, so a caller should keep its own end
    // points and use only the middle five. On a miss result is left unwritten.
    const BYTE kinds[7] = {TPOINT_CORNER, TPOINT_CONTROL, TPOINT_CONTROL, point.nType,
                           TPOINT_CONTROL, TPOINT_CONTROL, TPOINT_CORNER};
    for (int i = 0; i < 7; ++i) {
        result[i].x = out[i].x;
        result[i].y = out[i].y;
        result[i].nType = kinds[i];
    }
    return 1;
}

int g_InsertNodeOnPath(CList<CTPoint, CTPoint>& path, CTPoint point, double tol, int closed) {
    if (!g_bShapeOperateMode) return InsertOnPath(path, point, tol, closed, false);
    const int hit = InsertOnPath(path, point, tol, closed, true);
    // Runs on a miss as well, so in this mode the controls are recomputed either way.
    RegenerateFromAnchors(path, closed);
    return hit;
}

// Uses a fixed tolerance of 1.0 and edits the controls in place, whatever g_bShapeOperateMode
// says.
int g_InsertPointOnPath(CList<CTPoint, CTPoint>& path, CTPoint point, int closed) {
    return InsertOnPath(path, point, 1.0, closed, false);
}

// Toggles each selected anchor between corner and smooth, so a mixed selection swaps its types.
// Returns 1 if there was one to toggle.
int g_SmoothSelectedNodes(CList<CTPoint, CTPoint>& path, int closed) {
    if (g_bShapeOperateMode) {
        CList<CTPoint, CTPoint> anchors;
        g_CopyAnchorPoints(path, anchors);
        int any = 0;
        for (POSITION pos = anchors.GetHeadPosition(); pos;) {
            // A reference into the list, so the new type is stored there directly.
            CTPoint& p = anchors.GetNext(pos);
            if (p.bSelect != 1) continue;
            any = 1;
            if (p.nType == TPOINT_CORNER)
                p.nType = TPOINT_SMOOTH;
            else if (p.nType == TPOINT_SMOOTH)
                p.nType = TPOINT_CORNER;
        }
        path.RemoveAll();
        g_ReGetTBCtrlPointList(anchors, path, closed);
        return any;
    }

    EditPath e(path, closed);
    int toggled = 0;
    for (int i = 0; i < e.Size(); ++i) {
        const CTPoint p = e.At(i);
        if (p.bSelect != 1 || !IsAnchor(p)) continue;
        const int id = e.Id(i);
        if (p.nType == TPOINT_SMOOTH)
            SmoothToCorner(e, i);
        else
            CornerToSmooth(e, i, closed != 0);
        toggled = 1;
        // Toggling may add or remove points before the anchor. Smoothing the middle one of three
        // corners moves it from index 1 to 3, and the walk must go on from there.
        i = e.IndexOf(id);
    }
    if (toggled) e.WriteBack(path);
    return toggled;
}

int g_DeleteSelectedNodes(CList<CTPoint, CTPoint>& path, int closed) {
    if (g_bShapeOperateMode) {
        int removed = 0;
        for (POSITION pos = path.GetHeadPosition(); pos;) {
            // GetNext moves pos on before the removal, so the walk does not depend on the removed
            // element.
            POSITION cur = pos;
            if (path.GetNext(pos).bSelect == 1) {
                path.RemoveAt(cur);
                removed = 1;
            }
        }
        if (removed) RegenerateFromAnchors(path, closed);
        return removed;
    }

    EditPath e(path, closed);
    int deleted = 0;
    for (int i = 0; i < e.Size(); ++i) {
        if (e.At(i).bSelect != 1) continue;
        // Selecting a control deletes the anchor it belongs to.
        const int a = OwnerAnchor(e, i, closed != 0);
        if (a < 0) continue;
        const int p = e.Prev(a), n = e.Next(a);
        const bool firstOpen = !closed && a == 0;
        const bool prevCurved = !firstOpen && e.IsCtrl(p) && p != a;
        const bool nextCurved = e.IsCtrl(n) && n != a;
        std::vector<int> ids;
        if (prevCurved && nextCurved) {
            // The anchor goes with its two nearest controls, and the two outer ones form a single
            // curve between its neighbours: anchor, c1, c2, anchor, c3, c4, anchor becomes anchor,
            // c1, c4, anchor.
            ids = {e.Id(p), e.Id(a), e.Id(n)};
        } else if (prevCurved) {
            const int pp = e.Prev(p);
            // Only one side is curved, so that side loses both controls and the neighbouring
            // anchors are joined by a line.
            ids = {e.Id(p), e.Id(a)};
            if (pp >= 0 && e.IsCtrl(pp)) ids.push_back(e.Id(pp));
        } else if (nextCurved) {
            const int nn = e.Next(n);
            ids = {e.Id(a), e.Id(n)};
            if (nn >= 0 && e.IsCtrl(nn)) ids.push_back(e.Id(nn));
        } else {
            ids = {e.Id(a)};
        }
        // Go on after the last removed point that lies ahead of the walk.
        int resume = i;
        for (int id : ids) {
            const int idx = e.IndexOf(id);
            // The window of four keeps a control removed at the tail, across the closing segment,
            // from moving the walk to the end of the path.
            if (idx >= i && idx <= i + 4) resume = std::max(resume, idx);
        }
        // The id of the first point not yet visited is noted before the removal, since its index
        // will change; -1 means that the walk is done.
        const int resumeId = resume + 1 < e.Size() ? e.Id(resume + 1) : -1;
        e.EraseIds(ids);
        deleted = 1;
        if (resumeId < 0) break;
        int next = e.IndexOf(resumeId);
        if (next < 0) break;
        // One less, as the loop adds one.
        i = next - 1;
    }
    if (!deleted) return 0;
    // Deleting the first anchor between two curves leaves the list starting with a control, which
    // now ends the closing curve and belongs at the tail: c2, A, c4 becomes A, c4, c2.
    if (closed && e.Size() > 0 && IsControl(e.At(0))) {
        const CTPoint front = e.At(0);
        e.Erase(0, 1);
        e.Insert(e.Size(), {front});
    }
    e.WriteBack(path);
    return 1;
}

// Works on the first selected anchor that has a control on both sides and then returns; further
// selected ones are left alone.
int g_MakeSelectedNodesSymmetric(CList<CTPoint, CTPoint>& path, int closed) {
    for (POSITION pos = path.GetHeadPosition(); pos;) {
        POSITION aPos = pos;
        CTPoint& A = path.GetNext(pos);
        if (A.bSelect != 1 || (A.nType != TPOINT_SMOOTH && A.nType != TPOINT_CORNER)) continue;
        POSITION nPos = pos;
        POSITION pPos = aPos;
        path.GetPrev(pPos);
        if (!pPos) {
            if (!closed) continue;
            // The point before the first one of a closed path is the tail.
            pPos = path.GetTailPosition();
            if (pPos == aPos) continue;
        }
        if (!nPos) continue;
        CTPoint& P = path.GetAt(pPos);
        CTPoint& N = path.GetAt(nPos);
        if (!IsControl(P) || !IsControl(N)) continue;

        // The controls of a corner may point in unrelated directions, so they are first set as for
        // a smooth node. The anchor's type stays a corner.
        if (A.nType == TPOINT_CORNER) {
            // The first point of a closed path looks back from the end of the list.
            POSITION paPos = g_FindPrevAnchor(path, aPos == path.GetHeadPosition() ? path.GetTailPosition() : aPos);
            POSITION naPos = g_FindNextAnchor(path, aPos);
            if (!paPos || !naPos) continue;
            CTPoint c[4];
            ArcControls(path.GetAt(paPos), A, path.GetAt(naPos), c);
            P = c[1];
            N = c[2];
        }
        const double d1 = Dist(A, P), d2 = Dist(A, N);
        // The longer handle stays and the other is laid opposite at the same length. With A at
        // (0,0), P at (-30,0) and N at (0,10), N moves to (30,0). At equal lengths P is the one
        // that moves.
        if (d1 > d2) {
            const CTPoint m = Extend(P, A, d1);
            N.x = m.x;
            N.y = m.y;
            N.nType = TPOINT_CONTROL;
        } else {
            const CTPoint m = Extend(N, A, d2);
            P.x = m.x;
            P.y = m.y;
            P.nType = TPOINT_CONTROL;
        }
        return 1;
    }
    return 0;
}

int g_RebuildPathCurves(CList<CTPoint, CTPoint>& path) {
    // Treats the path as closed in every case.
    RegenerateFromAnchors(path, 1);
    return 1;
}

int g_SplitPathAtSelectedNode(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& first,
                              CList<CTPoint, CTPoint>& second) {
    bool seen = false;
    for (POSITION pos = path.GetHeadPosition(); pos;) {
        // A copy, so that clearing the selection does not touch the source path.
        CTPoint p = path.GetNext(pos);
        if (p.bSelect == 1) {
            p.bSelect = 0;
            // The selected node ends the first part and begins the second. Both lists are appended
            // to, so pass them empty, and have exactly one node selected; with none, all points go
            // into first.
            first.AddTail(p);
            second.AddTail(p);
            seen = true;
        } else {
            (seen ? second : first).AddTail(p);
        }
    }
    return 1;
}

int g_OpenPathAtSelectedNode(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& result) {
    CList<CTPoint, CTPoint> first, second;
    g_SplitPathAtSelectedNode(path, first, second);
    // Cleared only after the split, so result may be the same list as path.
    result.RemoveAll();
    // The second part comes first, so the path starts and ends at the node: A, B, C, D opened at B
    // gives B, C, D, A, B.
    result.AddTail(&second);
    result.AddTail(&first);
    return 1;
}

// The first selected anchor decides. It has to be an inner one if the path is open, and at least
// three anchors are required; selected controls do not count.
int g_CanEditSelectedNode(CList<CTPoint, CTPoint>& path, int closed) {
    CList<CTPoint, CTPoint> anchors;
    g_CopyAnchorPoints(path, anchors);
    if (anchors.GetCount() < 3) return 0;
    int index = 0;
    for (POSITION pos = anchors.GetHeadPosition(); pos; ++index) {
        if (anchors.GetNext(pos).bSelect != 1) continue;
        if (closed) return 1;
        return (index == 0 || index == anchors.GetCount() - 1) ? 0 : 1;
    }
    return 0;
}

int g_HasSelectedSmoothNode(CList<CTPoint, CTPoint>& path, int /*closed*/) {
    for (POSITION pos = path.GetHeadPosition(); pos;) {
        const CTPoint& p = path.GetNext(pos);
        if (p.bSelect == 1 && p.nType == TPOINT_SMOOTH) return 1;
    }
    return 0;
}

int g_HasSelectedCornerNode(CList<CTPoint, CTPoint>& path, int /*closed*/) {
    for (POSITION pos = path.GetHeadPosition(); pos;) {
        const CTPoint& p = path.GetNext(pos);
        if (p.bSelect == 1 && p.nType == TPOINT_CORNER) return 1;
    }
    return 0;
}

int g_HasSelectedAsymmetricNode(CList<CTPoint, CTPoint>& path, int closed) {
    for (POSITION pos = path.GetHeadPosition(); pos;) {
        POSITION aPos = pos;
        const CTPoint& A = path.GetNext(pos);
        if (A.bSelect != 1) continue;
        POSITION pPos = aPos;
        path.GetPrev(pPos);
        if (!pPos) {
            if (!closed) continue;
            pPos = path.GetTailPosition();
        }
        // Nothing follows the selected point in the list, so there is no pair of handles to
        // compare.
        if (!pos) return 0;
        const CTPoint& P = path.GetAt(pPos);
        const CTPoint& N = path.GetAt(pos);
        // Compares only the lengths of the handles, not their directions; the tiny tolerance makes
        // this practically a test for exact equality.
        if (IsControl(P) && IsControl(N) && std::fabs(Dist(A, P) - Dist(A, N)) > 1e-15) return 1;
    }
    return 0;
}
