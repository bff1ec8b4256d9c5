// The side-line builder: the prepared centre line walked point by point, joints cleaned, closed
// lines closed, shared midpoints marked, and the result handed out with its corner marks.
#include <algorithm>
#include <cmath>
#include <vector>

#include "fill_dispatch.h"
#include "side_lines.h"

namespace tessaro {

namespace {

constexpr double kQuarter = 3.14159265358979323846 / 2.0;

bool Agree(const dPOINT& p, const dPOINT& q) { return std::fabs(p.x - q.x) <= 1e-6 && std::fabs(p.y - q.y) <= 1e-6; }

double Dist(const dPOINT& p, const dPOINT& q) { return std::hypot(q.x - p.x, q.y - p.y); }

// Closes a work list of a closed line: the joint at the start goes to the end, and the line ends
// where it starts.
void CloseWorkList(CList<dPOINT>& s) {
    if (s.IsEmpty()) return;
    if (s.GetCount() > 1 && Agree(s.GetTail(), s.GetHead())) s.RemoveTail();
    // At most one turn: a list without a key point is left in its order.
    for (INT_PTR n = s.GetCount(); n > 0; --n) {
        const dPOINT p = s.RemoveHead();
        s.AddTail(p);
        if (p.bSelect == 0) break;
    }
    if (!Agree(s.GetTail(), s.GetHead())) s.AddTail(s.GetHead());
}

// Trims one closed side where its start and end overlap.
void CloseLoop(CList<dPOINT>& list) {
    std::vector<dPOINT> S;
    for (POSITION p = list.GetHeadPosition(); p;) S.push_back(list.GetNext(p));
    const size_t n = S.size();
    const size_t half = n / 2;
    for (size_t i = 0; i < half && i + 1 < n; ++i) {
        const dPOINT &s0 = S[i], &s1 = S[i + 1];
        size_t j = (i == 0 && Agree(S[n - 1], S[0])) ? 1 : 0;
        for (; j < half && j + 2 <= n; ++j) {
            const dPOINT &e0 = S[n - 1 - j], &e1 = S[n - 2 - j];
            if (Agree(s0, e0) || Agree(s0, e1) || Agree(s1, e0) || Agree(s1, e1)) return;
            dPOINT x;
            if (!g_GetSegmentCrossing(s0, s1, e0, e1, x)) continue;
            // The overlap of the start and end is the short part: a crossing that would keep less
            // of the side than it cuts lies elsewhere (a loop of the side's own) and is not the one.
            double cut = Dist(S[i], x) + Dist(e0, x), left = Dist(x, S[i + 1]) + Dist(x, e1);
            for (size_t k = 0; k < i; ++k) cut += Dist(S[k], S[k + 1]);
            for (size_t k = n - 1 - j; k + 1 < n; ++k) cut += Dist(S[k], S[k + 1]);
            for (size_t k = i + 1; k + 1 <= n - 1 - j - 1; ++k) left += Dist(S[k], S[k + 1]);
            if (cut > left) continue;
            std::vector<dPOINT> kept;
            const dPOINT X(x.x, x.y);
            kept.push_back(X);
            if (n >= (i + 1) + (j + 1)) kept.insert(kept.end(), S.begin() + (long)(i + 1), S.end() - (long)(j + 1));
            kept.push_back(X);
            CList<dPOINT> fresh;
            for (const dPOINT& p : kept) fresh.AddTail(p);
            list.RemoveAll();
            list.AddTail(&fresh);
            return;
        }
    }
}

// One run of a side from the cursor to the next key point: its midpoint and the length after it.
struct Run {
    POSITION mid = nullptr;
    double after = 0.0;
    POSITION end = nullptr;  // the key point that ends it; null when the side ran out
};

Run WalkRun(CList<dPOINT>& s, POSITION cursor) {
    Run r;
    POSITION p = cursor;
    while (p) {
        POSITION next = p;
        const dPOINT& P = s.GetNext(next);
        if (!next) return r;
        const dPOINT& N = s.GetAt(next);
        if (r.mid) r.after += Dist(P, N);
        if (N.bSelect == 0) {
            r.end = next;
            return r;
        }
        if (!r.mid && N.bSelect == 1) r.mid = next;
        p = next;
    }
    return r;
}

// Where the band would reach across itself: a stem or loop narrower than the band, or the wedge
// between two curves that meet in a notch. Each side then reaches no farther from the centre line
// than the largest circle touching the line at that point and lying clear of the line's other
// parts, so that the two halves meet in the middle instead of crossing over. The parts near a
// point (turned less than kFarTurn on the way) and a joint's own legs are left to the joints and
// their clean-up, as a single corner always was. Only a closed line (a loop, the outline of a
// letter) is narrowed: an open band keeps the sides its corner options (mitre, cap and overlap
// cuts) are made for.
class Room {
public:
    Room(const std::vector<dPOINT>& P, bool closed) : P(P), closed(closed), n(P.size()) {
        segs = closed ? n : (n > 0 ? n - 1 : 0);
        // turnAt[v]: the turn at vertex v from segment v-1 to segment v; prefix sums over them.
        std::vector<double> turnAt(n, 0.0);
        for (size_t v = 0; v < n; ++v) {
            if (!closed && (v == 0 || v + 1 >= n)) continue;
            const dPOINT& a = P[(v + n - 1) % n];
            const dPOINT& b = P[v];
            const dPOINT& c = P[(v + 1) % n];
            double t = std::atan2(c.y - b.y, c.x - b.x) - std::atan2(b.y - a.y, b.x - a.x);
            while (t > kPi) t -= 2 * kPi;
            while (t <= -kPi) t += 2 * kPi;
            turnAt[v] = t;
        }
        prefix.assign(n + 1, 0.0);
        keys.assign(n + 1, 0);
        for (size_t v = 0; v < n; ++v) {
            prefix[v + 1] = prefix[v] + turnAt[v];
            keys[v + 1] = keys[v] + (P[v].bSelect == 0 ? 1 : 0);
        }
    }

    // The reach on side A (right) and side B (left) of segment s at the point p of it (the vertex
    // P[at] where it is one).
    void Narrow(size_t s, const dPOINT& p, double& a, double& b, long at = -1) const {
        if (!closed || s >= segs) return;
        const dPOINT& q = P[(s + 1) % n];
        const double dx = q.x - P[s].x, dy = q.y - P[s].y, len = std::hypot(dx, dy);
        if (!(len > 1e-9)) return;
        const double tx = dx / len, ty = dy / len;
        // The halves stop a little short of each other, so that the two sides never lie on one line.
        b = std::min(b, std::max(0.0, Reach(s, p, -ty, tx, at, b + kGap) - kGap));
        a = std::min(a, std::max(0.0, Reach(s, p, ty, -tx, at, a + kGap) - kGap));
    }

    // How far the tip of a joint at P[i] may reach along the unit direction u.
    double TipReach(size_t i, double ux, double uy) const {
        if (!closed) return HUGE_VAL;
        double r = HUGE_VAL;
        if (i < segs) r = std::min(r, Reach(i, P[i], ux, uy, (long)i));
        if (closed || i > 0) r = std::min(r, Reach((i + n - 1) % n, P[i], ux, uy, (long)i));
        return std::max(0.0, r - kGap);
    }

private:
    static constexpr double kPi = 3.14159265358979323846;
    static constexpr double kFarTurn = 100.0 * kPi / 180.0;
    static constexpr double kGap = 1.0;

    // Key points among the vertices lo..hi, walking on (round the end of a closed line).
    int KeysIn(size_t lo, size_t hi, long at) const {
        int k = lo <= hi ? keys[hi + 1] - keys[lo] : (keys[n] - keys[lo]) + keys[hi + 1];
        // The point's own joint does not count.
        if (at >= 0 && P[(size_t)at].bSelect == 0) {
            const size_t v = (size_t)at;
            if (lo <= hi ? (v >= lo && v <= hi) : (v >= lo || v <= hi)) --k;
        }
        return k;
    }

    // Whether segment j is near the point on segment s0 (at the vertex at, if any) one way or the
    // other along the line: reached turning less than kFarTurn, or, for a point that is a joint,
    // on the joint's own legs (the joint and its clean-up take care of those).
    bool Near(size_t s0, size_t j, long at) const {
        if (j == s0) return true;
        const int allowed = at >= 0 && P[(size_t)at].bSelect == 0 ? 0 : -1;
        auto near = [&](double turning, size_t lo, size_t hi) {
            return std::fabs(turning) < kFarTurn || KeysIn(lo, hi, at) <= allowed;
        };
        // On: the vertices after s0 up to the start of j; back: those after j up to the start of s0.
        const double on = j > s0 ? prefix[j + 1] - prefix[s0 + 1] : prefix[n] - prefix[s0 + 1] + prefix[j + 1];
        const double back = j < s0 ? prefix[s0 + 1] - prefix[j + 1] : prefix[n] - prefix[j + 1] + prefix[s0 + 1];
        if (j > s0 || closed)
            if (near(on, (s0 + 1) % n, j)) return true;
        if (j < s0 || closed)
            if (near(back, (j + 1) % n, s0)) return true;
        return false;
    }

    // The radius of the largest circle touching the line at p on the side of unit normal u that no
    // far part of the line enters; HUGE_VAL where none is smaller than most.
    double Reach(size_t s0, const dPOINT& p, double ux, double uy, long at, double most = HUGE_VAL) const {
        double best = HUGE_VAL;
        for (size_t j = 0; j < segs; ++j) {
            const dPOINT& q0 = P[j];
            const dPOINT& q1 = P[(j + 1) % n];
            // A circle through a point of the segment is at least half as wide as the point is far.
            if (most < HUGE_VAL && SegmentDistance(p, q0, q1) > 2 * most) continue;
            if (Near(s0, j, at)) continue;
            const double ex0 = q1.x - q0.x, ey0 = q1.y - q0.y, L = std::hypot(ex0, ey0);
            const double wx = q0.x - p.x, wy = q0.y - p.y;
            // r(t) = |w + t e|^2 / (2 (w + t e).u) over the points w + t e of the segment ahead of p.
            auto radius = [&](double t, double ex, double ey) {
                const double rx = wx + t * ex, ry = wy + t * ey;
                const double ahead = rx * ux + ry * uy;
                if (!(ahead > 1e-9)) return HUGE_VAL;
                return (rx * rx + ry * ry) / (2.0 * ahead);
            };
            if (!(L > 1e-9)) {
                best = std::min(best, radius(0.0, 0.0, 0.0));
                continue;
            }
            const double ex = ex0 / L, ey = ey0 / L;
            best = std::min(best, std::min(radius(0.0, ex, ey), radius(L, ex, ey)));
            // Where its derivative vanishes: k t^2 + 2 c t + (2 A c - B k) = 0.
            const double A = wx * ex + wy * ey, B = wx * wx + wy * wy, c = wx * ux + wy * uy, k = ex * ux + ey * uy;
            if (std::fabs(k) < 1e-12) {
                if (std::fabs(c) > 1e-12) {
                    const double t = -(2 * A * c) / (2 * c);
                    if (t > 0 && t < L) best = std::min(best, radius(t, ex, ey));
                }
                continue;
            }
            const double disc = c * c - k * (2 * A * c - B * k);
            if (disc < 0) continue;
            for (double sign : {-1.0, 1.0}) {
                const double t = (-c + sign * std::sqrt(disc)) / k;
                if (t > 0 && t < L) best = std::min(best, radius(t, ex, ey));
            }
        }
        return best;
    }

    static double SegmentDistance(const dPOINT& p, const dPOINT& a, const dPOINT& b) {
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
    }

    const std::vector<dPOINT>& P;
    const bool closed;
    const size_t n;
    size_t segs = 0;
    std::vector<double> prefix;
    std::vector<int> keys;
};

// Where the band is narrowed, its width changes along a segment: the segment gets ordinary points
// every kNarrowedStep so that the sides follow the narrowing and do not cut across each other.
std::vector<dPOINT> RefineWhereNarrowed(const std::vector<dPOINT>& P, bool closed, double a, double b) {
    constexpr double kNarrowedStep = 5.0;
    const size_t n = P.size();
    if (n < 2) return P;
    const Room room(P, closed);
    const size_t segs = closed ? n : n - 1;
    std::vector<dPOINT> out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(P[i]);
        if (i >= segs) continue;
        const dPOINT& p = P[i];
        const dPOINT& q = P[(i + 1) % n];
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        const int pieces = (int)std::ceil(len / kNarrowedStep);
        if (pieces < 2) continue;
        std::vector<dPOINT> inner;
        bool narrowed = false;
        for (int k = 0; k <= pieces; ++k) {
            const double f = (double)k / pieces;
            const dPOINT at(p.x + f * (q.x - p.x), p.y + f * (q.y - p.y), 0, 3);
            double ra = a, rb = b;
            room.Narrow(i, at, ra, rb, k == 0 ? (long)i : k == pieces ? (long)((i + 1) % n) : -1);
            narrowed = narrowed || ra < a || rb < b;
            if (k > 0 && k < pieces) inner.push_back(at);
        }
        if (narrowed) out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

void Output(const CList<dPOINT>& work, CList<dPOINT>& out) {
    for (POSITION p = work.GetHeadPosition(); p;) {
        const bool firstPoint = p == work.GetHeadPosition();
        const dPOINT& q = work.GetNext(p);
        if (firstPoint)
            out.AddTail(dPOINT(q.x, q.y, q.nType, 0));
        else
            out.AddTail(dPOINT(q.x, q.y, 0, q.bSelect == 0 && p ? 4 : 0));
    }
}

void BuildSides(const CList<dPOINT>& centre, bool closed, CList<dPOINT>& side1, CList<dPOINT>& side2, double a,
                double b, double step, bool& built) {
    built = false;
    CList<dPOINT> L;
    g_PrepareCentreLine(centre, closed, step, L);
    if (L.GetCount() < 2) return;
    std::vector<dPOINT> P;
    for (POSITION p = L.GetHeadPosition(); p;) P.push_back(L.GetNext(p));
    P = RefineWhereNarrowed(P, closed, a, b);
    const size_t n = P.size();

    // Each point's offsets, narrowed where the band would reach across itself; a vertex has those of
    // the leg before it (ra, rb) and of the leg after it (oa, ob).
    std::vector<double> ra(n, a), rb(n, b), oa(n, a), ob(n, b);
    const Room room(P, closed);
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        if (hasNext) room.Narrow(i, P[i], oa[i], ob[i], (long)i);
        if (hasPrev) room.Narrow((i + n - 1) % n, P[i], ra[i], rb[i], (long)i);
        if (!hasPrev) ra[i] = oa[i], rb[i] = ob[i];
        if (!hasNext) oa[i] = ra[i], ob[i] = rb[i];
    }

    // A joint's tip on either side reaches no farther than the room along its bisector.
    auto join = [&](CList<dPOINT>& sb, CList<dPOINT>& sa, const dPOINT& prev, size_t i, const dPOINT& next) {
        const dPOINT& c = P[i];
        const double alpha = g_GetDirAngle(c, prev), beta = g_GetDirAngle(c, next);
        double D = beta - alpha;
        if (D < 0) D += 4 * kQuarter;
        const double toA = beta - D / 2.0, toB = toA + 2 * kQuarter;
        const double reachA = room.TipReach(i, std::cos(toA), std::sin(toA));
        const double reachB = room.TipReach(i, std::cos(toB), std::sin(toB));
        g_JoinSidesAtVertex(sb, sa, prev, c, next, ra[i], rb[i], oa[i], ob[i], reachA, reachB);
    };
    CList<dPOINT> sideB, sideA;
    if (closed)
        join(sideB, sideA, P[n - 1], 0, P[1]);
    else
        g_OffsetSidesAtPoint(sideB, sideA, P[0], P[1], oa[0], ob[0]);
    for (size_t i = 1; i + 1 < n; ++i) {
        if (P[i].bSelect == 0)
            join(sideB, sideA, P[i - 1], i, P[i + 1]);
        else
            g_OffsetSidesAtPoint(sideB, sideA, P[i], P[i + 1], oa[i], ob[i]);
    }
    const dPOINT& V = P[n - 2];
    const dPOINT& C = P[n - 1];
    if (!closed) {
        const double t = g_GetDirAngle(V, C);
        sideB.AddTail(dPOINT(C.x + rb[n - 1] * std::cos(t + kQuarter), C.y + rb[n - 1] * std::sin(t + kQuarter)));
        sideA.AddTail(dPOINT(C.x + ra[n - 1] * std::cos(t - kQuarter), C.y + ra[n - 1] * std::sin(t - kQuarter)));
    } else {
        if (C.bSelect == 0)
            join(sideB, sideA, V, n - 1, P[0]);
        else
            g_OffsetSidesAtPoint(sideB, sideA, C, P[0], oa[n - 1], ob[n - 1]);
        CloseWorkList(sideB);
        CloseWorkList(sideA);
    }
    g_CleanSideJoints(sideB, sideA, closed);
    if (closed) g_CloseSideLoops(sideB, sideA);
    g_MarkPairedMidpoints(sideB, sideA, 0.5);

    CList<dPOINT> out1, out2;
    Output(sideA, out1);
    Output(sideB, out2);
    side1.AddTail(&out1);
    side2.AddTail(&out2);
    built = true;
}

}  // namespace

void g_CloseSideLoops(CList<dPOINT>& sideB, CList<dPOINT>& sideA) {
    CloseLoop(sideB);
    CloseLoop(sideA);
}

void g_MarkPairedMidpoints(CList<dPOINT>& sideB, CList<dPOINT>& sideA, double ratio) {
    if (ratio > 1.0) return;
    POSITION cb = sideB.GetHeadPosition(), ca = sideA.GetHeadPosition();
    while (cb && ca) {
        const Run rb = WalkRun(sideB, cb), ra = WalkRun(sideA, ca);
        if (rb.after > 0 && ra.after > 0 && ratio == 0.5 && rb.end && ra.end) {
            sideB.GetAt(rb.mid).bSelect = 0;
            sideA.GetAt(ra.mid).bSelect = 0;
        }
        cb = rb.end;
        ca = ra.end;
    }
}

void g_GetCentricSideLines(const CList<dPOINT>& centre, bool closed, FILL_REGION& region, CList<dPOINT>& side1,
                           CList<dPOINT>& side2, double a, double b, double step) {
    CList<dPOINT> s1, s2;
    bool built = false;
    BuildSides(centre, closed, s1, s2, a, b, step, built);
    if (!built) return;
    g_RoundCentricSides(s1, s2, region);
    side1.AddTail(&s1);
    side2.AddTail(&s2);
}

void g_GetCentricSideLines2(const CList<dPOINT>& centre, bool closed, CList<dPOINT>& side1, CList<dPOINT>& side2,
                            double a, double b, double step) {
    bool built = false;
    BuildSides(centre, closed, side1, side2, a, b, step, built);
}

namespace {
// The display export and the centre-input handlers reach the builder through the routine table.
[[maybe_unused]] const bool g_SideLinesInstalled = (g_FillRoutines().sideLines = g_GetCentricSideLines, true);
}  // namespace

}  // namespace tessaro
