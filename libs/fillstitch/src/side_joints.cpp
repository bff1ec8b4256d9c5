// Side offsets and joints, and the clean-up of the joints: loops cut, overlaps with the other side
// and with the neighbouring rows trimmed, wide turns bridged by a half circle.
#include <algorithm>
#include <cmath>
#include <vector>

#include "side_lines.h"

namespace tessaro {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kQuarter = kPi / 2.0;
constexpr double kSharp = kPi / 12.0;  // the angle between the legs below which the tip is a spike

dPOINT Along(const dPOINT& p, double d, double t, BYTE select = 0) {
    return dPOINT(p.x + d * std::cos(t), p.y + d * std::sin(t), 0, select);
}

double Dist(const dPOINT& p, const dPOINT& q) { return std::hypot(q.x - p.x, q.y - p.y); }

bool Agree(const dPOINT& p, const dPOINT& q) { return std::fabs(p.x - q.x) <= 1e-6 && std::fabs(p.y - q.y) <= 1e-6; }

// The rounded spike of a turn back past 165 degrees: an arc from p through r to q, its apex twice.
void AppendSpike(CList<dPOINT>& side, dPOINT p, dPOINT r, dPOINT q) {
    dPOINT arc[7];
    if (g_ArcThrough3To2Cubics(p, r, q, arc)) {
        CList<dPOINT> first, second, flat;
        first.AddTail(dPOINT(arc[0].x, arc[0].y, 0, 3));
        for (int k = 1; k <= 3; ++k) first.AddTail(dPOINT(arc[k].x, arc[k].y));
        g_FlattenCubicChainByTolerance(first, flat, 4.0);
        g_AppendDPointList(flat, side, 1);
        flat.RemoveAll();
        for (int k = 3; k <= 5; ++k) second.AddTail(dPOINT(arc[k].x, arc[k].y));
        second.AddTail(dPOINT(arc[6].x, arc[6].y, 0, 3));
        g_FlattenCubicChainByTolerance(second, flat, 4.0);
        g_AppendDPointList(flat, side, 1);
    } else {
        side.AddTail(dPOINT(p.x, p.y));
        side.AddTail(dPOINT(r.x, r.y));
        side.AddTail(dPOINT(r.x, r.y));
        side.AddTail(dPOINT(q.x, q.y));
    }
}

// The spike's outer ends: the leg from `from` through c lengthened by 1.5 w, then w to the side.
dPOINT SpikeEnd(const dPOINT& from, const dPOINT& c, double w, double sideAngle, double degenerateDx) {
    dPOINT e;
    if (!g_ExtendSegmentEnd(from, c, 1.5 * w, e)) e = dPOINT(c.x + degenerateDx * 1.5 * w, c.y);
    return Along(e, w, sideAngle);
}

}  // namespace

void g_OffsetSidesAtPoint(CList<dPOINT>& sideB, CList<dPOINT>& sideA, dPOINT p, dPOINT q, double a, double b) {
    const double t = g_GetDirAngle(p, q);
    sideB.AddTail(Along(p, b, t + kQuarter, p.bSelect));
    sideA.AddTail(Along(p, a, t - kQuarter, p.bSelect));
}

void g_JoinSidesAtVertex(CList<dPOINT>& sideB, CList<dPOINT>& sideA, dPOINT prev, dPOINT c, dPOINT next, double a,
                         double b) {
    g_JoinSidesAtVertex(sideB, sideA, prev, c, next, a, b, a, b, HUGE_VAL, HUGE_VAL);
}

void g_JoinSidesAtVertex(CList<dPOINT>& sideB, CList<dPOINT>& sideA, dPOINT prev, dPOINT c, dPOINT next, double a,
                         double b, double aOut, double bOut, double reachA, double reachB) {
    const double alpha = g_GetDirAngle(c, prev);
    const double beta = g_GetDirAngle(c, next);
    double D = beta - alpha;
    if (D < 0) D += 2 * kPi;
    const double half = D / 2.0;
    // The point on the outer side of the turn takes the narrower of the two legs' widths.
    double aTip = std::min(a, aOut), bTip = std::min(b, bOut);

    if (D > 3.0 && D < 3.28) {  // nearly straight
        const dPOINT pb = Along(c, bOut, beta + kQuarter), pa = Along(c, aOut, beta - kQuarter);
        sideB.AddTail(pb);
        sideB.AddTail(pb);
        sideA.AddTail(pa);
        sideA.AddTail(pa);
        return;
    }
    if (D < kSharp) {  // turning back towards side A: spike on side B
        bTip = std::min(bTip, reachB / 2.0);
        const dPOINT p1 = SpikeEnd(prev, c, bTip, alpha - kQuarter, 1.0);
        const dPOINT q1 = SpikeEnd(next, c, bTip, beta + kQuarter, -1.0);
        AppendSpike(sideB, p1, Along(c, 2 * bTip, beta - half + kPi), q1);
        sideA.AddTail(Along(c, a, alpha + kQuarter));
        sideA.AddTail(Along(c, aOut, beta - kQuarter));
        return;
    }
    if (D <= 3.0) {  // towards side A: mitre on side B
        const dPOINT m = Along(c, std::min(bTip / std::sin(half), reachB), beta - half + kPi);
        sideB.AddTail(m);
        sideB.AddTail(m);
        sideA.AddTail(Along(c, a, alpha + kQuarter));
        sideA.AddTail(Along(c, aOut, beta - kQuarter));
        return;
    }
    // Towards side B.
    sideB.AddTail(Along(c, b, alpha - kQuarter));
    sideB.AddTail(Along(c, bOut, beta + kQuarter));
    if (D > 2 * kPi - kSharp) {
        aTip = std::min(aTip, reachA / 2.0);
        const dPOINT p2 = SpikeEnd(prev, c, aTip, alpha + kQuarter, 1.0);
        const dPOINT q2 = SpikeEnd(next, c, aTip, beta - kQuarter, -1.0);
        AppendSpike(sideA, p2, Along(c, 2 * aTip, beta - half), q2);
    } else {
        const dPOINT m = Along(c, std::min(aTip / std::sin(half), reachA), beta - half);
        sideA.AddTail(m);
        sideA.AddTail(m);
    }
}

void g_InsertRoundedCorner(CList<dPOINT>& side, POSITION& after, POSITION& before, dPOINT a, dPOINT r, dPOINT b) {
    dPOINT arc[7];
    if (!g_ArcThrough3To2Cubics(a, r, b, arc)) return;
    CList<dPOINT> piece, flat;
    for (int k = 0; k <= 3; ++k) piece.AddTail(arc[k]);
    g_FlattenCubicChainByTolerance(piece, flat, 4.0);
    std::vector<dPOINT> pts;
    for (POSITION p = flat.GetHeadPosition(); p;) pts.push_back(flat.GetNext(p));
    for (size_t k = 1; k + 1 < pts.size(); ++k)
        after = side.InsertAfter(after, dPOINT(pts[k].x, pts[k].y, pts[k].nType, 3));

    piece.RemoveAll();
    flat.RemoveAll();
    for (int k = 3; k <= 6; ++k) piece.AddTail(arc[k]);
    g_FlattenCubicChainByTolerance(piece, flat, 4.0);
    pts.clear();
    for (POSITION p = flat.GetHeadPosition(); p;) pts.push_back(flat.GetNext(p));
    for (size_t k = pts.size() >= 2 ? pts.size() - 2 : 0; k >= 1 && k + 1 < pts.size(); --k)
        before = side.InsertBefore(before, dPOINT(pts[k].x, pts[k].y, pts[k].nType, 3));
}

namespace {

// The four places of one side at the joint being repaired, and its self-crossing.
struct SideJoint {
    CList<dPOINT>* list = nullptr;
    POSITION runStart = nullptr, first = nullptr, second = nullptr, nextFirst = nullptr;
    bool crossed = false;
    dPOINT x;
    POSITION inEnd = nullptr, outEnd = nullptr;  // E_in and E_out

    dPOINT& At(POSITION p) { return list->GetAt(p); }
    POSITION Next(POSITION p) const {
        list->GetNext(p);
        return p;
    }
    POSITION Prev(POSITION p) const {
        list->GetPrev(p);
        return p;
    }
    // Removes the points from p up to, not including, stop (forwards).
    void RemoveForward(POSITION p, POSITION stop) {
        while (p && p != stop) {
            POSITION n = Next(p);
            list->RemoveAt(p);
            p = n;
        }
    }
    // Removes the points from p back to, not including, stop.
    void RemoveBackward(POSITION p, POSITION stop) {
        while (p && p != stop) {
            POSITION n = Prev(p);
            list->RemoveAt(p);
            p = n;
        }
    }
};

// A segment given by its two ends and the list places they stand at (null for a point not in the
// list, such as a crossing).
struct Seg {
    dPOINT p, q;
    POSITION pp, qp;
};

// Run in: segments from run start to joint first, in order; their q ends lie towards joint first.
std::vector<Seg> RunIn(SideJoint& s) {
    std::vector<Seg> segs;
    for (POSITION p = s.runStart; p && p != s.first;) {
        POSITION n = s.Next(p);
        if (!n) break;
        segs.push_back({s.At(p), s.At(n), p, n});
        p = n;
    }
    return segs;
}

// Run out: segments from next joint first back to joint second; their q ends lie towards joint second.
std::vector<Seg> RunOut(SideJoint& s) {
    std::vector<Seg> segs;
    for (POSITION p = s.nextFirst; p && p != s.second;) {
        POSITION n = s.Prev(p);
        if (!n) break;
        segs.push_back({s.At(p), s.At(n), p, n});
        p = n;
    }
    return segs;
}

void FindSelfCrossing(SideJoint& s) {
    s.crossed = false;
    const std::vector<Seg> in = RunIn(s), out = RunOut(s);
    for (const Seg& i : in)
        for (const Seg& o : out) {
            dPOINT x;
            if (g_GetSegmentCrossing(i.p, i.q, o.p, o.q, x)) {
                s.crossed = true;
                s.x = dPOINT(x.x, x.y);
                s.inEnd = i.qp;
                s.outEnd = o.qp;
                return;
            }
        }
    // A joint whose two points coincide on a straight run: the point itself.
    if (Agree(s.At(s.first), s.At(s.second)) && !in.empty() && !out.empty()) {
        s.crossed = true;
        s.x = dPOINT(s.At(s.first).x, s.At(s.first).y);
        s.inEnd = s.first;
        s.outEnd = s.second;
    }
}

// The other side's cut-away paths: out-path from its crossing back to its joint second, in-path
// forward to its joint first. Points in the list carry their places.
std::vector<Seg> CutPath(SideJoint& o, bool outPath) {
    std::vector<Seg> segs;
    dPOINT prev = o.x;
    POSITION prevPos = nullptr;
    POSITION p = outPath ? o.outEnd : o.inEnd;
    const POSITION stop = outPath ? o.second : o.first;
    while (p) {
        segs.push_back({prev, o.At(p), prevPos, p});
        if (p == stop) break;
        prev = o.At(p);
        prevPos = p;
        p = outPath ? o.Prev(p) : o.Next(p);
    }
    return segs;
}

bool Cross(const dPOINT& a, const dPOINT& b, const dPOINT& c, const dPOINT& d, dPOINT& x) {
    return g_GetSegmentCrossing(a, b, c, d, x);
}

// The repairs of side s at its joint when it has no self-crossing; o is the other side.
void RepairSide(SideJoint& s, SideJoint& o, double apexTurn) {
    bool metIn = false, metOut = false;
    if (o.crossed) {
        // Run in against the other side's out-path.
        const std::vector<Seg> path = CutPath(o, true), in = RunIn(s);
        for (size_t k = 0; k < path.size() && !metIn; ++k)
            for (const Seg& i : in) {
                dPOINT x;
                if (!Cross(path[k].p, path[k].q, i.p, i.q, x)) continue;
                metIn = true;
                s.RemoveForward(i.qp, s.first);
                dPOINT& f = s.At(s.first);
                f.x = x.x;
                f.y = x.y;
                f.bSelect = 3;
                POSITION at = s.first;
                for (POSITION p = path[k].qp; p && p != o.second; p = o.Prev(p)) {
                    const dPOINT& q = o.At(p);
                    at = s.list->InsertAfter(at, dPOINT(q.x, q.y, q.nType, 3));
                }
                break;
            }
        // Run out against the other side's in-path.
        const std::vector<Seg> inPath = CutPath(o, false), out = RunOut(s);
        for (size_t k = 0; k < inPath.size() && !metOut; ++k)
            for (const Seg& r : out) {
                dPOINT x;
                if (!Cross(inPath[k].p, inPath[k].q, r.p, r.q, x)) continue;
                metOut = true;
                s.RemoveBackward(r.qp, s.second);
                dPOINT& sec = s.At(s.second);
                sec.x = x.x;
                sec.y = x.y;
                sec.bSelect = 3;
                POSITION at = s.second;
                for (POSITION p = inPath[k].qp; p; p = o.Next(p)) {
                    const dPOINT& q = o.At(p);
                    at = s.list->InsertBefore(at, dPOINT(q.x, q.y, q.nType, p == o.first ? 0 : 3));
                    if (p == o.first) break;
                }
                break;
            }
        if (metIn && !metOut) {
            s.At(s.second).bSelect = 3;
            s.list->InsertBefore(s.second, o.At(o.second));
        } else if (metOut && !metIn) {
            s.At(s.first).bSelect = 3;
        }
        if (metIn || metOut) return;
    }

    const dPOINT nb = s.At(s.nextFirst), no = o.At(o.nextFirst);
    const dPOINT pb = s.At(s.runStart), po = o.At(o.runStart);
    dPOINT x;
    // (a) The run in reaches the next row.
    for (const Seg& i : RunIn(s)) {
        if (!Cross(i.p, i.q, nb, no, x)) continue;
        s.RemoveForward(i.qp, s.Next(s.first));
        s.At(s.second) = dPOINT(x.x, x.y);
        s.RemoveForward(s.Next(s.second), s.nextFirst);
        return;
    }
    // (b) The run out reaches the previous row.
    for (const Seg& r : RunOut(s)) {
        if (!Cross(r.p, r.q, pb, po, x)) continue;
        s.RemoveBackward(r.qp, s.second);
        s.At(s.second) = dPOINT(x.x, x.y);
        s.RemoveBackward(s.first, s.runStart);
        return;
    }
    // (c) The rows cross each other.
    if (Cross(pb, po, nb, no, x)) {
        s.RemoveBackward(s.first, s.runStart);
        s.At(s.second) = dPOINT(x.x, x.y);
        s.RemoveForward(s.Next(s.second), s.nextFirst);
        return;
    }
    // (d) A half circle over the joint.
    dPOINT& A = s.At(s.first);
    dPOINT& B = s.At(s.second);
    A.bSelect = 3;
    B.bSelect = 3;
    const double r = Dist(A, B) / 2.0;
    const dPOINT M((A.x + B.x) / 2.0, (A.y + B.y) / 2.0);
    const dPOINT R = Along(M, r, g_GetVectorAngleAcos(A, B) + apexTurn);
    POSITION after = s.first, before = s.second;
    g_InsertRoundedCorner(*s.list, after, before, A, R, B);
}

// The self-crossing cut: the loop between E_in and E_out goes, E_out takes the crossing.
void CutSide(SideJoint& s) {
    s.At(s.outEnd) = s.x;
    const POSITION keep = s.outEnd;
    if (s.inEnd != keep) {
        const POSITION stop = s.Prev(s.inEnd);
        s.RemoveBackward(s.first, stop);
    }
    if (s.second != keep) s.RemoveForward(s.second, keep);
    s.first = s.second = keep;
}

// The first point with flag 0 after p, or null.
POSITION NextKey(SideJoint& s, POSITION p) {
    for (p = s.Next(p); p; p = s.Next(p))
        if (s.At(p).bSelect == 0) return p;
    return nullptr;
}

}  // namespace

void g_CleanSideJoints(CList<dPOINT>& sideB, CList<dPOINT>& sideA, bool closed) {
    SideJoint sides[2];
    sides[0].list = &sideB;
    sides[1].list = &sideA;
    for (SideJoint& s : sides) {
        if (s.list->IsEmpty()) return;
        if (closed) {
            s.first = s.list->GetTailPosition();
            s.runStart = s.list->GetHeadPosition();
            for (POSITION p = s.Prev(s.first); p; p = s.Prev(p))
                if (s.At(p).bSelect == 0) {
                    s.runStart = p;
                    break;
                }
            if (s.runStart == s.first) return;
        } else {
            s.runStart = s.list->GetHeadPosition();
            s.first = NextKey(s, s.runStart);
        }
    }
    bool wrap = closed;  // the first joint of a closed line has its second point at the head
    for (;;) {
        for (SideJoint& s : sides) {
            if (!s.first) return;
            s.second = wrap ? s.list->GetHeadPosition() : s.Next(s.first);
        }
        if (!sides[0].second || !sides[1].second) return;
        for (SideJoint& s : sides) {
            s.nextFirst = NextKey(s, s.second);
            if (!s.nextFirst) {
                if (closed) {
                    const dPOINT h = s.list->GetHead();
                    s.nextFirst = s.list->AddTail(dPOINT(h.x, h.y, h.nType, 0));
                } else {
                    s.nextFirst = s.list->GetTailPosition();
                }
            }
        }
        // A closed side with one joint only: its run out would be the whole side, run in included.
        // The overlap at the start is left to the loop closing.
        if (wrap)
            for (SideJoint& s : sides)
                if (s.nextFirst == s.runStart || s.nextFirst == s.first) return;
        wrap = false;
        // A joint with nothing after it (its second point is the line's last): nothing to repair.
        if (sides[0].second == sides[0].nextFirst || sides[1].second == sides[1].nextFirst) {
            for (SideJoint& s : sides) {
                s.runStart = s.second;
                s.first = s.nextFirst == s.second ? nullptr : s.nextFirst;
            }
            continue;
        }
        FindSelfCrossing(sides[0]);
        FindSelfCrossing(sides[1]);
        if (!sides[0].crossed) RepairSide(sides[0], sides[1], kQuarter);
        if (!sides[1].crossed) RepairSide(sides[1], sides[0], -kQuarter);
        for (SideJoint& s : sides)
            if (s.crossed) CutSide(s);
        for (SideJoint& s : sides) {
            s.runStart = s.second;
            s.first = s.nextFirst;
        }
    }
}

}  // namespace tessaro
