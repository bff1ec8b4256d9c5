// Queries and splitting of single Bezier segments and three-point arcs.
#include "quorith/bezierquery.h"
#include "geometry_internal.h"
#include "quorith/angles.h"
#include "quorith/lines.h"

#include <cmath>

namespace {

using quorith_internal::Rnd;

// Answers questions about one cubic segment (its bounds, and whether and where a point hits it)
// and cuts cubics, quadratics and three-point arcs into pieces. The Bezier work rests on
// Casteljau, whose intermediate points are the controls of the two halves; hit testing uses only
// its curve point, and a found parameter can then drive a cut. Arcs go through CircleOf and are
// handled as angles about its centre, with the two straight legs as the fallback when no circle is
// found. The integer functions compute in double and round at the end, apart from the halving,
// which stays in integers.
struct D2 {
    double x, y;
};

inline D2 Lerp(const D2& a, const D2& b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// de Casteljau at t: the intermediate points and the curve point.
struct Split {
    // The first half has the controls p01 and p012, the second p123 and p23, and both meet in m.
    D2 p01, p12, p23, p012, p123, m;
};

Split Casteljau(const D2& c0, const D2& c1, const D2& c2, const D2& c3, double t) {
    Split s;
    s.p01 = Lerp(c0, c1, t);
    s.p12 = Lerp(c1, c2, t);
    s.p23 = Lerp(c2, c3, t);
    s.p012 = Lerp(s.p01, s.p12, t);
    s.p123 = Lerp(s.p12, s.p23, t);
    s.m = Lerp(s.p012, s.p123, t);
    return s;
}

inline D2 ToD2(const tagPOINT& p) { return {(double)p.x, (double)p.y}; }
inline D2 ToD2(const dPOINT& p) { return {p.x, p.y}; }

inline dPOINT NewPoint(const D2& p) { return dPOINT(p.x, p.y); }

// Golden-section search for one extreme of the cubic polynomial on [0, 1].
double Extreme(int a, int b, int c, int d, bool wantMin) {
    auto f = [&](double t) { return ((a * t + b) * t + c) * t + d; };
    double lo = 0.0, hi = 1.0;
    // Each round keeps 0.618 of the bracket, so five rounds bring the width from 1 to about 0.09.
    // The result is the value at the middle of that bracket, not at an exact extreme.
    while (hi - lo > 0.1) {
        const double u = lo + 0.382 * (hi - lo), v = lo + 0.618 * (hi - lo);
        const bool keepUpper = wantMin ? f(v) <= f(u) : f(u) <= f(v);
        if (keepUpper) lo = u;
        else hi = v;
    }
    return f((lo + hi) / 2.0);
}

// Circle of three int points about which the arc functions measure their angles.
struct Circle {
    bool found;
    double cx, cy, r;
};

Circle CircleOf(tagPOINT p0, tagPOINT p1, tagPOINT p2) {
    // The points are passed in elements 1 to 3; element 0 is only filler.
    int x[4] = {0, p0.x, p1.x, p2.x};
    int y[4] = {0, p0.y, p1.y, p2.y};
    int ir = 0, icx = 0, icy = 0;
    double r = 0, cx = 0, cy = 0;
    LONG rl = 0;
    g_CalCirPara(x, y, &ir, &icx, &icy, &r, &cx, &cy, &rl);
    return {ir != 0, cx, cy, r};
}

// Angle with y taken upwards on the screen, and the circle point at such an angle.
inline double ArcAngle(const Circle& c, tagPOINT p) { return g_GetAngle2(p.x - c.cx, p.y - c.cy, 2); }
// The sine is subtracted because y grows downwards: an angle of pi / 2 gives the point r above the
// centre.
inline CPoint ArcPoint(const Circle& c, double w) {
    return CPoint(Rnd(c.cx + c.r * std::cos(w)), Rnd(c.cy - c.r * std::sin(w)));
}

}  // namespace

void g_GetTBezierExtermum(int a, int b, int c, int d, LONG* vMin, LONG* vMax) {
    *vMin = (LONG)Extreme(a, b, c, d, true);
    *vMax = (LONG)Extreme(a, b, c, d, false);
}

void g_GetTBezierBoundRect(tagPOINT* c, CRect& r) {
    auto axis = [](int v0, int v1, int v2, int v3, LONG& lo, LONG& hi) {
        // Power-form coefficients of one coordinate, highest degree first, as Extreme expects
        // them.
        const int a = 3 * (v1 - v2) + v3 - v0, b = 3 * (v0 - 2 * v1 + v2), cc = 3 * (v1 - v0), d = v0;
        LONG mn, mx;
        g_GetTBezierExtermum(a, b, cc, d, &mn, &mx);
        // The search stops short of t = 0 and t = 1, so the ends are compared separately. For 0,
        // 30, 30, 0 it finds a minimum of 3, and only the ends bring it down to 0; the maximum
        // comes out as 22.
        lo = std::min({mn, (LONG)v0, (LONG)v3});
        hi = std::max({mx, (LONG)v0, (LONG)v3});
    };
    LONG l, t, rr, bt;
    axis(c[0].x, c[1].x, c[2].x, c[3].x, l, rr);
    axis(c[0].y, c[1].y, c[2].y, c[3].y, t, bt);
    r.SetRect(std::min(l, rr), std::min(t, bt), std::max(l, rr), std::max(t, bt));
}

void g_GetTBezierBoundRect(tagPOINT c0, tagPOINT c1, tagPOINT c2, tagPOINT c3, CRect& r) {
    tagPOINT c[4] = {c0, c1, c2, c3};
    g_GetTBezierBoundRect(c, r);
}

// Returns 1 with the nearest sample closer than tol. The outputs hit and t may be null and stay
// untouched on a miss.
int g_TBezierHitTest(tagPOINT* c, tagPOINT p, tagPOINT* hit, double* t, double tol) {
    CRect box;
    g_GetTBezierBoundRect(c, box);
    const int grow = Rnd(tol) + 1;
    box.SetRect(box.left - grow, box.top - grow, box.right + grow, box.bottom + grow);
    // The cheap box test spares a distant point up to 1000 curve evaluations.
    if (!box.PtInRect(p)) return 0;
    const D2 c0 = ToD2(c[0]), c1 = ToD2(c[1]), c2 = ToD2(c[2]), c3 = ToD2(c[3]);
    double limit = tol, bestT = 0;
    D2 best{0, 0};
    bool found = false;
    for (int i = 1; i <= 1000; ++i) {
        const double ti = i / 1000.0;
        const D2 b = Casteljau(c0, c1, c2, c3, ti).m;
        const double e = std::hypot(b.x - p.x, b.y - p.y);
        // The limit shrinks to the best distance so far, so a later sample must be strictly closer
        // to replace it. With a tolerance of 0 nothing can hit.
        if (e < limit) {
            found = true;
            bestT = ti;
            best = b;
            limit = e;
        } else if (found && e - limit > 0.1 * tol) {
            break;  // moving away from the nearest sample
        }
    }
    if (!found) return 0;
    if (hit) {
        hit->x = Rnd(best.x);
        hit->y = Rnd(best.y);
    }
    if (t) *t = bestT;
    return 1;
}

int g_IsOnTBezier(tagPOINT* c, tagPOINT p, double tol) {
    tagPOINT hit;
    double t;
    return g_TBezierHitTest(c, p, &hit, &t, tol);
}

void g_SegBezierTo2Bezier(CTPoint* in, CTPoint* out) {
    auto mid = [](const CTPoint& a, const CTPoint& b, BYTE kind) {
        // The sum is formed in 64 bits so that it cannot overflow, and halving truncates toward
        // zero: 3 and 4 give 3, -3 and -4 give -3.
        return CTPoint((int)(((long long)a.x + b.x) / 2), (int)(((long long)a.y + b.y) / 2), kind, 0);
    };
    const CTPoint m01 = mid(in[0], in[1], TPOINT_CONTROL), m12 = mid(in[1], in[2], TPOINT_CONTROL);
    const CTPoint m23 = mid(in[2], in[3], TPOINT_CONTROL);
    const CTPoint m012 = mid(m01, m12, TPOINT_CONTROL), m123 = mid(m12, m23, TPOINT_CONTROL);
    const CTPoint m = mid(m012, m123, TPOINT_SMOOTH);
    // All results and both ends are held in locals before the first write, so out may be the same
    // array as in. It needs room for seven points, with out[3] shared by the halves.
    const CTPoint first = in[0], last = in[3];
    out[0] = first;
    out[1] = m01;
    out[2] = m012;
    out[3] = m;
    out[4] = m123;
    out[5] = m23;
    out[6] = last;
}

int g_AddPtOnQBezier(dPOINT* q, double t, dPOINT on, dPOINT* out) {
    // Written as a negated range so that a NaN is refused as well as 0, 1 and everything outside.
    if (!(t > 0.0 && t < 1.0)) return 0;
    const D2 q0 = ToD2(q[0]), q1 = ToD2(q[1]), q2 = ToD2(q[2]);
    const D2 p01 = Lerp(q0, q1, t), p12 = Lerp(q1, q2, t), m = Lerp(p01, p12, t);
    // Only the kind and selection of on are used; the position comes from the curve.
    dPOINT M(m.x, m.y, on.nType, on.bSelect);
    const dPOINT first = q[0], last = q[2];
    out[0] = first;
    out[1] = NewPoint(p01);
    out[2] = M;
    // The cut point is stored twice, so each half is a complete run of three points.
    out[3] = M;
    out[4] = NewPoint(p12);
    out[5] = last;
    return 1;
}

int g_AddPtOnTBezier(dPOINT* c, double t, dPOINT on, dPOINT* out) {
    if (!(t > 0.0 && t < 1.0)) return 0;
    const Split s = Casteljau(ToD2(c[0]), ToD2(c[1]), ToD2(c[2]), ToD2(c[3]), t);
    dPOINT M(s.m.x, s.m.y, on.nType, on.bSelect);
    const dPOINT first = c[0], last = c[3];
    out[0] = first;
    out[1] = NewPoint(s.p01);
    out[2] = NewPoint(s.p012);
    out[3] = M;
    out[4] = M;
    out[5] = NewPoint(s.p123);
    out[6] = NewPoint(s.p23);
    out[7] = last;
    return 1;
}

int g_AddPtOnTBezier(dPOINT* c, double t1, dPOINT on1, double t2, dPOINT on2, dPOINT* out) {
    if ((on1.x == on2.x && on1.y == on2.y) || t1 == t2) return 0;
    // The points are swapped together with their parameters so that each keeps its own kind and
    // selection.
    if (t1 > t2) {
        std::swap(t1, t2);
        std::swap(on1, on2);
    }
    dPOINT S[8];
    if (!g_AddPtOnTBezier(c, t2, on2, S)) return 0;
    dPOINT first[8];
    // S[0..3] covers only 0..t2 of the curve, so t1 has to be rescaled: cuts at 0.2 and 0.8 make
    // the second one at 0.25. A t1 of 0 or less is refused here.
    if (!g_AddPtOnTBezier(S, t1 / t2, on1, first)) return 0;
    for (int i = 0; i < 8; ++i) out[i] = first[i];
    // The piece behind t2 comes from the first cut, giving three runs of four points in all.
    for (int i = 0; i < 4; ++i) out[8 + i] = S[4 + i];
    return 1;
}

int g_AddPtOnTBezier(tagPOINT* c, tagPOINT p, tagPOINT* out, double tol) {
    tagPOINT hit;
    double t;
    if (!g_TBezierHitTest(c, p, &hit, &t, tol)) return 0;
    // A cut that rounds onto an end would leave a piece without length.
    if ((hit.x == c[0].x && hit.y == c[0].y) || (hit.x == c[3].x && hit.y == c[3].y)) return 0;
    const Split s = Casteljau(ToD2(c[0]), ToD2(c[1]), ToD2(c[2]), ToD2(c[3]), t);
    auto rnd = [](const D2& d) { return tagPOINT{Rnd(d.x), Rnd(d.y)}; };
    const tagPOINT first = c[0], last = c[3];
    out[0] = first;
    out[1] = rnd(s.p01);
    out[2] = rnd(s.p012);
    // The cut is at the rounded curve point, not at p, which may lie up to tol away.
    out[3] = hit;
    out[4] = rnd(s.p123);
    out[5] = rnd(s.p23);
    out[6] = last;
    return 1;
}

// On success with a circle, part 0 gives the arcs p0, m1, m2 and m2, p1, p2, and part 1 gives p0,
// p1, m1 and m1, m2, p2. The old middle point thus stays in use. On failure part is -1 and m1 and
// m2 are not written.
int g_AddPtOnArc(tagPOINT p0, tagPOINT p1, tagPOINT p2, tagPOINT q, CPoint& m1, CPoint& m2, int& part) {
    part = -1;
    const Circle c = CircleOf(p0, p1, p2);
    if (c.found) {
        const double a0 = ArcAngle(c, p0), a1 = ArcAngle(c, p1), a2 = ArcAngle(c, p2), aq = ArcAngle(c, q);
        const int D = g_GetDirection(a0, a1, a2);
        const int D1 = g_GetDirection(a0, aq, a1);
        const int D2v = g_GetDirection(a1, aq, a2);
        if (D1 == D) {
            if (D2v == D || D == -1) return 0;
            part = 0;
            m1 = ArcPoint(c, g_GetAngleAt(a0, aq, D1, 0.5));
            // Only the angle of q counts; the new point is put on the circle at that angle.
            m2 = ArcPoint(c, aq);
        } else {
            if (!(D2v == D && D != -1)) return 0;  // q is off the arc
            part = 1;
            m1 = ArcPoint(c, aq);
            m2 = ArcPoint(c, g_GetAngleAt(aq, a2, D2v, 0.5));
        }
        return 1;
    }
    double d1, d2, dMax;
    CPoint nearest, farthest;
    g_GetMinMaxDistPointOnLine(q.x, q.y, p0.x, p0.y, p1.x, p1.y, d1, dMax, nearest, farthest);
    g_GetMinMaxDistPointOnLine(q.x, q.y, p1.x, p1.y, p2.x, p2.y, d2, dMax, nearest, farthest);
    tagPOINT a = p0, b = p1;
    part = 0;
    // On a tie the first leg is taken. Its points at one third and two thirds are used, so q only
    // selects the leg.
    if (d2 < d1) {
        part = 1;
        a = p1;
        b = p2;
    }
    m1 = g_GetPointAt(a, b, 1.0 / 3.0);
    m2 = g_GetPointAt(a, b, 2.0 / 3.0);
    return 1;
}

int g_AddPtOnArc(tagPOINT p0, tagPOINT p1, tagPOINT p2, CPoint& m1, CPoint& m2) {
    const Circle c = CircleOf(p0, p1, p2);
    if (c.found) {
        const double a0 = ArcAngle(c, p0), a1 = ArcAngle(c, p1), a2 = ArcAngle(c, p2);
        const int D = g_GetDirection(a0, a1, a2);
        // Each new point halves the angle between two neighbours, so p0, m1, p1, m2, p2 all lie on
        // one circle up to rounding.
        m1 = ArcPoint(c, g_GetAngleAt(a0, a1, D, 0.5));
        m2 = ArcPoint(c, g_GetAngleAt(a1, a2, D, 0.5));
    } else {
        m1 = CPoint(Rnd((p0.x + (double)p1.x) / 2.0), Rnd((p0.y + (double)p1.y) / 2.0));
        m2 = CPoint(Rnd((p1.x + (double)p2.x) / 2.0), Rnd((p1.y + (double)p2.y) / 2.0));
    }
    return 1;
}
