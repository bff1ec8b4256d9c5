// The rounding options of a centre-input band: sharp corners of each side become curves, and the
// head and tail of the band are rounded off.
#include <algorithm>
#include <cmath>
#include <vector>

#include "quorith/lines.h"
#include "side_lines.h"

namespace tessaro {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Dist(const dPOINT& p, const dPOINT& q) { return g_DistOfTwoPoint(p.x, p.y, q.x, q.y); }

dPOINT Toward(const dPOINT& from, const dPOINT& to, double d) {
    dPOINT out;
    g_GetPointToward(from, to, d, out);
    return dPOINT(out.x, out.y);
}

std::vector<dPOINT> ToVector(const CList<dPOINT>& list) {
    std::vector<dPOINT> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

// The corner at p between v and n, or false when it is too open or a leg too short. The curve's
// 22 points go to out.
bool CornerCurve(const dPOINT& v, const dPOINT& p, const dPOINT& n, double L, double angle, CList<dPOINT>& out) {
    const double phi = g_GetAngleAtVertex(v, p, n);
    if (!(angle >= phi * 180.0 / kPi - 0.5)) return false;
    double d1 = Dist(p, v), d2 = Dist(p, n);
    const double half = L / 2.0;
    if (!(d1 > half && d2 > half)) return false;
    if (d1 >= L) d1 = L;
    if (d2 >= L) d2 = L;
    g_FlattenCubic20(Toward(p, v, d1), Toward(p, v, 0.358 * d1), Toward(p, n, 0.358 * d2), Toward(p, n, d2), out);
    return true;
}

// The point at arc length L along pts, and the index of the end point of the segment holding it;
// false when the line is not longer than L.
bool PointAtLength(const std::vector<dPOINT>& pts, double L, dPOINT& t, size_t& endIndex) {
    double s = 0.0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double seg = Dist(pts[i - 1], pts[i]);
        if (s + seg > L) {
            t = Toward(pts[i - 1], pts[i], L - s);
            endIndex = i;
            return true;
        }
        s += seg;
    }
    return false;
}

// Rounds the head of `side` towards `other` (their first points); tail rounding runs it on the
// reversed lines.
std::vector<dPOINT> RoundHead(const std::vector<dPOINT>& side, const dPOINT& h, const dPOINT& other, double w,
                              double L, const dPOINT& t, size_t endIndex) {
    const dPOINT m = Toward(h, other, std::min(w, L));
    CList<dPOINT> curve;
    g_FlattenCubic20(m, Toward(m, h, 0.358 * 0.6 * w), Toward(h, t, 0.358 * L), t, curve);
    std::vector<dPOINT> out = ToVector(curve);
    out.insert(out.end(), side.begin() + (long)endIndex, side.end());
    return out;
}

void Assign(CList<dPOINT>& list, const std::vector<dPOINT>& pts) {
    CList<dPOINT> fresh;
    for (const dPOINT& p : pts) fresh.AddTail(p);
    list.RemoveAll();
    list.AddTail(&fresh);
}

void RoundEnds(CList<dPOINT>& sideA, CList<dPOINT>& sideB, double L, bool tail) {
    std::vector<dPOINT> a = ToVector(sideA), b = ToVector(sideB);
    if (a.size() < 2 || b.size() < 2) return;
    if (tail) {
        std::reverse(a.begin(), a.end());
        std::reverse(b.begin(), b.end());
    }
    const dPOINT h1 = a.front(), h2 = b.front();
    const double w = Dist(h1, h2) * 0.25;
    dPOINT t1, t2;
    size_t e1 = 0, e2 = 0;
    // A side not longer than L has no point to round to: that end stays as it is on both sides.
    if (!PointAtLength(a, L, t1, e1) || !PointAtLength(b, L, t2, e2)) return;
    std::vector<dPOINT> ra = RoundHead(a, h1, h2, w, L, t1, e1), rb = RoundHead(b, h2, h1, w, L, t2, e2);
    if (tail) {
        std::reverse(ra.begin(), ra.end());
        std::reverse(rb.begin(), rb.end());
        // The corner mark of a flattened curve sits at its 10th inner point from the curve's start.
        for (std::vector<dPOINT>* r : {&ra, &rb}) {
            const size_t keep = r->size() - 22;
            for (size_t k = 0; k < 22; ++k) (*r)[keep + k].bSelect = k == 10 ? 4 : 0;
        }
    }
    Assign(sideA, ra);
    Assign(sideB, rb);
}

}  // namespace

void g_RoundSideCorners(CList<dPOINT>& side, bool closed, double L, double angle) {
    if (side.GetCount() < 3) return;
    dPOINT remembered;
    if (closed) remembered = side.RemoveTail();
    POSITION pos = side.GetHeadPosition();
    side.GetNext(pos);  // the first point has no predecessor here
    while (pos) {
        POSITION next = pos;
        const dPOINT P = side.GetNext(next);
        if (!next) break;
        POSITION prev = pos;
        side.GetPrev(prev);
        const dPOINT V = side.GetAt(prev), N = side.GetAt(next);
        CList<dPOINT> curve;
        if (V.nType == 0 && P.nType == 0 && N.nType == 0 && CornerCurve(V, P, N, L, angle, curve)) {
            side.RemoveAt(pos);
            curve.RemoveHead();
            curve.RemoveTail();
            POSITION at = prev;
            for (POSITION c = curve.GetHeadPosition(); c;) at = side.InsertAfter(at, curve.GetNext(c));
        }
        pos = next;
    }
    if (!closed) return;
    // The closing point, between the last and the second point.
    CList<dPOINT> curve;
    if (side.GetCount() >= 2) {
        const dPOINT P = side.GetHead(), V = side.GetTail();
        POSITION second = side.GetHeadPosition();
        side.GetNext(second);
        const dPOINT N = side.GetAt(second);
        if (V.nType == 0 && P.nType == 0 && N.nType == 0 && CornerCurve(V, P, N, L, angle, curve)) {
            side.RemoveHead();
            const dPOINT B = curve.GetTail();
            side.AddTail(&curve);
            side.AddHead(B);
            return;
        }
    }
    side.AddTail(remembered);
}

void g_RoundSidesHead(CList<dPOINT>& sideA, CList<dPOINT>& sideB, double L) { RoundEnds(sideA, sideB, L, false); }

void g_RoundSidesTail(CList<dPOINT>& sideA, CList<dPOINT>& sideB, double L) { RoundEnds(sideA, sideB, L, true); }

void g_RoundCentricSides(CList<dPOINT>& side1, CList<dPOINT>& side2, const FILL_REGION& region) {
    const bool closed = region.bClosed != 0;
    if (region.bCornerRound1) g_RoundSideCorners(side1, closed, region.dFirstSideLen * 10, region.dCornerAngle1);
    if (region.bCornerRound2) g_RoundSideCorners(side2, closed, region.dSecondSideLen * 10, region.dCornerAngle2);
    if (region.bHeadRound) g_RoundSidesHead(side1, side2, region.dHeadRoundLen * 10);
    if (region.bTailRound) g_RoundSidesTail(side1, side2, region.dTailRoundLen * 10);
}

}  // namespace tessaro
