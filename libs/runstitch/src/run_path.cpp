// Fitting a run path to the object's start and end points: an open path begins at its end nearer
// the start point; a closed outline begins at its point nearest the start point and runs the
// shorter way round to the end point. Also the nearest-point searches and the node insertion
// that this needs.
#include "runstitch_internal.h"

#include <cmath>

namespace dravik {

static double Dist(const dPOINT& a, const dPOINT& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Projects P onto the line through A and B; the parameter t tells where the foot falls. For A
// (0,0), B (10,0) and P (4,3), t is 0.4, the foot is (4,0) and the result 3. For P (14,3), t is
// 1.4, so the foot is B and the result 5.
double g_NearestPointOnSegment(const dPOINT& A, const dPOINT& B, const dPOINT& P, dPOINT& foot) {
    const double ex = B.x - A.x, ey = B.y - A.y;
    // Without this exit a segment of no length would divide by zero when t is computed.
    if (std::fabs(ex) < 1e-6 && std::fabs(ey) < 1e-6) {
        foot = A;
        return Dist(P, A);
    }
    const double t = ((P.x - A.x) * ex + (P.y - A.y) * ey) / (ex * ex + ey * ey);
    if (t >= 0 && t <= 1) {
        foot = dPOINT(A.x + t * ex, A.y + t * ey);
        return Dist(P, foot);
    }
    // Outside the segment the nearer end is the foot, A on a tie. The foot is then a copy of that
    // whole node, marker bytes included, not just its coordinates.
    foot = Dist(P, A) <= Dist(P, B) ? A : B;
    return Dist(P, foot);
}

// The one walk behind the three nearest-point searches: the first strictly nearest segment.
static double NearestSegment(const dPOINT& P, const CList<dPOINT>& poly, dPOINT& foot, POSITION* endNode,
                             double* segLen) {
    // Also the search limit: when no segment lies nearer than 200000, or the list has fewer than
    // two nodes, this value is returned with a default foot, a null endNode and segLen left as the
    // caller set it.
    double best = 200000.0;
    foot = dPOINT();
    if (endNode) *endNode = nullptr;
    POSITION pos = poly.GetHeadPosition();
    if (!pos) return best;
    dPOINT a = poly.GetNext(pos);
    while (pos) {
        // Taken before GetNext moves on, so endNode names the node that ends the nearest segment,
        // not the one that begins it.
        POSITION at = pos;
        const dPOINT& b = poly.GetNext(pos);
        dPOINT f;
        const double d = g_NearestPointOnSegment(a, b, P, f);
        if (d < best) {
            best = d;
            foot = f;
            if (endNode) *endNode = at;
            // Control points (type 3) are walked like ordinary vertices here. A piece that touches
            // one has no meaningful straight length, so it reports a fixed 1000.
            if (segLen) *segLen = (a.nType == 3 || b.nType == 3) ? 1000.0 : Dist(a, b);
        }
        a = b;
    }
    return best;
}

double g_NearestPointOnPolyline(const CList<dPOINT>& poly, const dPOINT& P, dPOINT& foot) {
    return NearestSegment(P, poly, foot, nullptr, nullptr);
}

double g_NearestPointOnPolylineAt(const dPOINT& P, const CList<dPOINT>& poly, dPOINT& foot, POSITION& pos) {
    return NearestSegment(P, poly, foot, &pos, nullptr);
}

double g_NearestSegmentOfPolyline(const dPOINT& P, const CList<dPOINT>& poly, dPOINT& foot, POSITION& pos,
                                  double& segLen) {
    return NearestSegment(P, poly, foot, &pos, &segLen);
}

// Nearest of 1000 samples of the cubic (t > 0) to X; its distance.
static double NearestCubicSample(const dPOINT* c, const dPOINT& X, double& t) {
    double best = -1.0;
    t = 0.0;
    for (int i = 1; i <= 1000; ++i) {
        const double u = i / 1000.0;
        const double d = Dist(X, g_CubicPointAt(c, u));
        // The negative start value lets the first sample in whatever its distance. On a tie the
        // smaller t stays.
        if (best < 0 || d < best) {
            best = d;
            t = u;
        }
    }
    return best;
}

// Walks the path piece by piece, with cur on a node and never on a control point, provided the
// list starts with a node. Returns 1 with pos at the node for the point, either one already there
// or a new one; returns 0 with pos unchanged when no piece carries the point.
int g_InsertPointIntoCurvePath(const dPOINT& point, CList<dPOINT>& list, BYTE closed, POSITION& pos) {
    POSITION cur = list.GetHeadPosition();
    while (cur) {
        const dPOINT start = list.GetAt(cur);
        if (Dist(point, start) < 1e-6) {
            pos = cur;
            return 1;
        }
        POSITION next = cur;
        list.GetNext(next);
        // Past the last node a closed list goes on to its head, so the closing side is searched
        // too. A list of one node has no such side.
        const bool closing = next == nullptr;
        if (closing) {
            if (!closed) break;
            next = list.GetHeadPosition();
            if (next == cur) break;
        }
        const dPOINT& nx = list.GetAt(next);
        if (nx.nType == 3) {
            // A cubic: start, two controls, end (the head closes a closed list).
            POSITION c2 = next;
            list.GetNext(c2);
            if (!c2) break;
            POSITION endPos = c2;
            list.GetNext(endPos);
            const bool wraps = endPos == nullptr;
            if (wraps) {
                if (!closed) break;
                endPos = list.GetHeadPosition();
            }
            // The four points are copied before the list is changed, because nx refers to an
            // element that SetAt overwrites below.
            const dPOINT c[4] = {start, nx, list.GetAt(c2), list.GetAt(endPos)};
            double t;
            const double d = NearestCubicSample(c, point, t);
            // The point may lie up to 1 unit off the curve, since it usually comes from a
            // flattened copy. A best sample at t = 1 is the end node and is left to the next round
            // of the loop.
            if (d <= 1.0 && t > 0 && t < 1) {
                dPOINT split[7];
                g_SplitBezierRecAtT(c, split, t);
                // The split gives seven points: start, two controls, the new node, two controls,
                // end. The old controls are overwritten with the first pair, and the node and
                // second pair go in behind them. Start and end stay untouched, so this also works
                // when the end is the head of a closed list.
                list.SetAt(next, dPOINT(split[1].x, split[1].y, 3, 0));
                list.SetAt(c2, dPOINT(split[2].x, split[2].y, 3, 0));
                POSITION at = list.InsertAfter(c2, dPOINT(split[3].x, split[3].y, 2, point.bSelect));
                pos = at;
                at = list.InsertAfter(at, dPOINT(split[4].x, split[4].y, 3, 0));
                list.InsertAfter(at, dPOINT(split[5].x, split[5].y, 3, 0));
                return 1;
            }
            if (wraps) break;
            cur = endPos;
            continue;
        }
        // A straight segment.
        const double ex = nx.x - start.x, ey = nx.y - start.y;
        const double cross = ex * (point.y - start.y) - ey * (point.x - start.x);
        // One axis is enough: on the vertical segment (0,0) to (0,10) the x range is empty, but
        // the point (0,4) passes by y, and its cross product is 0.
        const bool between = (point.x > std::min(start.x, nx.x) && point.x < std::max(start.x, nx.x)) ||
                             (point.y > std::min(start.y, nx.y) && point.y < std::max(start.y, nx.y));
        if (Dist(point, nx) < 1e-6 || (std::fabs(cross) <= 1e-6 && between)) {
            const dPOINT node(point.x, point.y, 0, point.bSelect);
            // On the closing side the new node belongs between tail and head, which is the end of
            // the list.
            pos = closing ? list.AddTail(node) : list.InsertAfter(cur, node);
            return 1;
        }
        if (closing) break;
        cur = next;
    }
    return 0;
}

// Makes each node's type agree with what follows it: a 0 before a control point becomes 1, and a 1
// or 2 without one becomes 0. Control points are not changed. Types 0 0 3 3 1 become 0 1 3 3 0.
void g_FixCurveStartFlags(CList<dPOINT>& list, POSITION first, POSITION last) {
    if (!first || !last) return;
    POSITION cur = first;
    for (;;) {
        POSITION next = cur;
        list.GetNext(next);
        // The last node is followed by the first, so the range is judged as a ring.
        if (cur == last || !next) next = first;
        dPOINT& p = list.GetAt(cur);
        const BYTE succ = list.GetAt(next).nType;
        if (p.nType == 0 && succ == 3) p.nType = 1;
        else if ((p.nType == 1 || p.nType == 2) && succ != 3) p.nType = 0;
        if (cur == last) break;
        list.GetNext(cur);
        if (!cur) break;
    }
}

void g_RotatePointByMinusAngle(const dPOINT& C, dPOINT& P, double angle) {
    // Minus the angle, written as a positive turn: for pi/2 a is 3pi/2, and (1,0) about the origin
    // goes to (0,-1).
    const double a = angle < 0 ? std::fabs(angle) : 2 * kPi - angle;
    // Both differences are needed before P.x is overwritten, as the new y depends on the old x.
    const double dx = P.x - C.x, dy = P.y - C.y;
    P.x = C.x + std::cos(a) * dx - std::sin(a) * dy;
    P.y = C.y + std::sin(a) * dx + std::cos(a) * dy;
}

// Length of a polyline from the node at pos to its end (forward) or to its head (backward).
static double LengthFrom(const CList<dPOINT>& poly, POSITION pos, bool forward) {
    double sum = 0.0;
    if (!pos) return sum;
    dPOINT prev = poly.GetAt(pos);
    forward ? poly.GetNext(pos) : poly.GetPrev(pos);
    while (pos) {
        const dPOINT& p = forward ? poly.GetNext(pos) : poly.GetPrev(pos);
        sum += Dist(prev, p);
        prev = p;
    }
    return sum;
}

static void CloseWithFirst(const CList<dPOINT>& path, CList<dPOINT>& prepared) {
    // A changed copy; the path's own head keeps its type. The closing node starts no cubic, hence
    // type 0.
    dPOINT first = path.GetHead();
    first.nType = 0;
    prepared.AddTail(first);
}

void g_AppendOpenPathFromStart(const CList<dPOINT>& path, const dPOINT& start, CList<dPOINT>& prepared) {
    if (path.IsEmpty()) return;
    const double d1 = Dist(path.GetHead(), start), d2 = Dist(path.GetTail(), start);
    // Equal distances keep the path's order, which also covers a path of a single node.
    if (!(d1 > d2)) {
        g_AppendDPointListAll(path, prepared);
        return;
    }
    // Reversed, with each cubic still beginning at a node.
    POSITION pos = path.GetTailPosition();
    while (pos && pos != path.GetHeadPosition()) {
        dPOINT p = path.GetPrev(pos);
        // GetPrev has already moved pos to the point that comes next in the reversed order. If
        // that is a control point, this node now begins a cubic and needs type 1.
        if (p.nType != 2 && p.nType != 3) p.nType = (pos && path.GetAt(pos).nType == 3) ? 1 : 0;
        prepared.AddTail(p);
    }
    prepared.AddTail(path.GetHead());
}

// For a closed path, prepared has to come in empty: its head is taken as the path's head and it
// may be cleared on the way. An empty path leaves all outputs as they were; an open path ignores
// end and reports the default 121 as startSegLen.
void g_PrepareRunPath(const CList<dPOINT>& path, BYTE closed, const dPOINT& start, const dPOINT& end, int& rotated,
                      double& startSegLen, CList<dPOINT>& prepared) {
    if (path.IsEmpty()) return;
    rotated = 0;
    startSegLen = 121.0;
    if (!closed) {
        g_AppendOpenPathFromStart(path, start, prepared);
        return;
    }

    CList<dPOINT> flat;
    g_FlattenCurveDPointList(path, 1, flat);
    // The flattened ring must close, so that a start point on the closing side is found.
    if (!flat.IsEmpty() && Dist(flat.GetTail(), flat.GetHead()) >= 1e-6) flat.AddTail(flat.GetHead());
    dPOINT Pn;
    g_NearestPointOnPolyline(flat, start, Pn);
    // The foot can be a copy of a vertex with its marker bytes, and the insertion passes bSelect
    // on to the new node.
    Pn.bSelect = 0;
    Pn.nType = 0;

    dPOINT foot;
    POSITION vPos = nullptr;
    double segLen = startSegLen;
    // This search runs on the path itself, control points included, not on the flattened ring. It
    // supplies the node V and the segment length reported to the caller.
    g_NearestSegmentOfPolyline(start, path, foot, vPos, segLen);
    const dPOINT V = vPos ? path.GetAt(vPos) : foot;
    if (vPos) startSegLen = segLen;

    g_AppendDPointListAll(path, prepared);
    if (Dist(path.GetHead(), start) < 1e-6) {
        CloseWithFirst(path, prepared);
    } else {
        POSITION q = nullptr;
        if (!g_InsertPointIntoCurvePath(Pn, prepared, 1, q)) {
            CloseWithFirst(path, prepared);
        } else if (q == prepared.GetHeadPosition() || Dist(Pn, V) <= 10.0) {
            prepared.RemoveAll();
            g_AppendDPointListAll(path, prepared);
            CloseWithFirst(path, prepared);
        } else {
            CList<dPOINT> ring;
            // From q to the tail, then from the head up to q, then q again. With Q put between B
            // and C, the list A B Q C D becomes Q C D A B Q.
            for (POSITION p = q; p;) ring.AddTail(prepared.GetNext(p));
            for (POSITION p = prepared.GetHeadPosition(); p && p != q;) ring.AddTail(prepared.GetNext(p));
            dPOINT closing = prepared.GetAt(q);
            closing.nType = 0;
            ring.AddTail(closing);
            prepared.RemoveAll();
            prepared.AddTail(&ring);
            rotated = 1;
        }
    }

    g_TurnRingTowardEnd(prepared, end);
}

void g_TurnRingTowardEnd(CList<dPOINT>& prepared, const dPOINT& end) {
    // Run the shorter way round to the end point.
    CList<dPOINT> flat2;
    g_FlattenCurveDPointList(prepared, 0, flat2);
    POSITION q2 = nullptr;
    dPOINT foot2;
    g_NearestPointOnPolylineAt(end, flat2, foot2, q2);
    if (!q2) return;
    // Measured from the node that ends the nearest segment, not from the foot itself. With b = 300
    // behind that node and a = 100 ahead, the ring is reversed and the end point is reached after
    // about 100.
    const double a = LengthFrom(flat2, q2, true), b = LengthFrom(flat2, q2, false);
    if (b > a) {
        CList<dPOINT> reversed;
        for (POSITION p = prepared.GetTailPosition(); p;) reversed.AddTail(prepared.GetPrev(p));
        prepared.RemoveAll();
        prepared.AddTail(&reversed);
        // Reversing leaves the curve start marks at the wrong ends of the cubics, so they are set
        // again from the new order.
        g_FixCurveStartFlags(prepared, prepared.GetHeadPosition(), prepared.GetTailPosition());
    }
}

}  // namespace dravik
