// Curve flattening and curve constructions.
#include "quorith/flatten.h"
#include "geometry_internal.h"
#include "quorith/numbers.h"
#include "quorith/angles.h"
#include "quorith/lines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

namespace {

using quorith_internal::Rnd;
using quorith_internal::PtList;

// The library's rounding rule, written out in place for the inner loops.

inline bool SameXY(const CTPoint& a, const CTPoint& b) { return a.x == b.x && a.y == b.y; }

// The on-curve point implied between two quadratic controls, truncated toward zero; summed in 64
// bits, as two coordinates far out overflow an int.
inline CTPoint Midpoint(const CTPoint& a, const CTPoint& b) {
    // Integer division drops the fraction toward zero, so -3 and -4 give -3, where a shift would
    // give -4.
    return CTPoint((int)(((int64_t)a.x + b.x) / 2), (int)(((int64_t)a.y + b.y) / 2));
}

// The copy allows indexed look-ahead and does not change when the caller later writes to a list.
std::vector<CTPoint> ToVector(const PtList& l) {
    std::vector<CTPoint> v;
    v.reserve((size_t)l.GetCount());
    for (POSITION pos = l.GetHeadPosition(); pos;) v.push_back(l.GetNext(pos));
    return v;
}

// Distance of p from the line through a and e (a != e).
inline double DistToLine(const CTPoint& p, const CTPoint& a, const CTPoint& e) {
    double dx = (double)e.x - a.x, dy = (double)e.y - a.y;
    double len = std::sqrt(dx * dx + dy * dy);
    // The cross product divided by the base length: for a = (0,0), e = (10,0) and p = (5,3) it is
    // 30 / 10 = 3.
    return std::fabs(((double)p.y - a.y) * dx - ((double)p.x - a.x) * dy) / len;
}

// One thinning pass over the pending samples between the anchor O[s - 1] and the newest point.
void Thin(std::vector<CTPoint>& O, size_t& s, double tol) {
    if (O.size() < s + 2) return;  // nothing pending between anchor and newest point
    // Both are copies, because the erase below moves the elements of O.
    const CTPoint A = O[s - 1];
    const CTPoint E = O.back();
    // Two equal points define no line, so the samples stay pending until a later end point gives
    // one.
    if (SameXY(A, E)) return;
    size_t slot = s;
    while (slot + 1 < O.size()) {
        if (DistToLine(O[slot], A, E) >= tol) {
            // Drops the pending samples before this one, so that it lands at index s and the
            // increment settles it. Samples closer than tol stay pending, to be measured against
            // later end points.
            if (slot > s) O.erase(O.begin() + (std::ptrdiff_t)s, O.begin() + (std::ptrdiff_t)slot);
            ++s;
        }
        ++slot;
    }
}

// Node derivatives of one coordinate; false when the solver meets a negligible pivot.
bool SolveDerivatives(const std::vector<double>& v, const std::vector<double>& h, bool closed,
                      std::vector<double>& D) {
    const int m = (int)v.size();
    D.assign((size_t)m, 0.0);
    // The open chain has one equation per node. They make the second derivative continuous at
    // inner nodes and zero at both ends. At least two points and nonzero chord lengths are
    // required.
    if (!closed) {
        std::vector<double> band;
        // The three diagonals are stored row by row. The first and last rows have two entries
        // each, which makes 2 + 3 * (m - 2) + 2 = 3m - 2.
        band.reserve((size_t)(3 * m - 2));
        std::vector<double> rhs((size_t)m);
        band.push_back(2.0);
        band.push_back(1.0);
        rhs[0] = 3.0 * (v[1] - v[0]) / h[0];
        for (int i = 1; i <= m - 2; ++i) {
            double lam = h[i] / (h[i - 1] + h[i]), mu = 1.0 - lam;
            band.push_back(lam);
            band.push_back(2.0);
            band.push_back(mu);
            // For values 0, 10, 20 with chords of 10 each right side is 3, and all derivatives
            // come out as 1, the slope of the straight line.
            rhs[i] = 3.0 * (lam * (v[i] - v[i - 1]) / h[i - 1] + mu * (v[i + 1] - v[i]) / h[i]);
        }
        band.push_back(1.0);
        band.push_back(2.0);
        rhs[m - 1] = 3.0 * (v[m - 1] - v[m - 2]) / h[m - 2];
        if (!g_Cetrd1(band.data(), m, rhs.data())) return false;
        // The solver has replaced the right side by the solution.
        D = rhs;
        return true;
    }
    // Cyclic system over D_0 .. D_(m-2); D_(m-1) stands for D_0.
    const int N = m - 1;
    std::vector<double> lam((size_t)N), mu((size_t)N), rhs((size_t)N);
    // Row 0 joins the last chord to the first, so the caller must have repeated the first point at
    // the end of v.
    lam[0] = h[0] / (h[m - 2] + h[0]);
    mu[0] = 1.0 - lam[0];
    rhs[0] = 3.0 * (lam[0] * (v[0] - v[m - 2]) / h[m - 2] + mu[0] * (v[1] - v[0]) / h[0]);
    for (int i = 1; i <= m - 2; ++i) {
        lam[i] = h[i] / (h[i - 1] + h[i]);
        mu[i] = 1.0 - lam[i];
        rhs[i] = 3.0 * (lam[i] * (v[i] - v[i - 1]) / h[i - 1] + mu[i] * (v[i + 1] - v[i]) / h[i]);
    }
    // Each step j stores the diagonal, the entry above it, one corner slot and the entry below.
    // The corner slot holds a value only for the first and the last j and is zero in between; for
    // N = 4 that is element 6 of 13.
    std::vector<double> band((size_t)(4 * N - 3), 0.0);
    for (int j = 0; j <= N - 2; ++j) {
        band[4 * j] = 2.0;
        band[4 * j + 1] = mu[j];
        if (j == N - 2) band[4 * j + 2] = mu[N - 1];  // corner a(N-1, 0)
        else if (j == 0) band[4 * j + 2] = lam[0];    // corner a(0, N-1)
        band[4 * j + 3] = lam[j + 1];
    }
    band[4 * N - 4] = 2.0;
    if (!g_Cetrd2(band.data(), N, rhs.data())) return false;
    for (int i = 0; i < N; ++i) D[i] = rhs[i];
    // Equal derivatives on both sides of the seam make the curve pass smoothly through its start.
    D[m - 1] = D[0];
    return true;
}

void AppendAll(PtList& out, const std::vector<CTPoint>& v) {
    for (const CTPoint& p : v) out.AddTail(p);
}

}  // namespace

// Lays an interpolating cubic spline through the points and samples it. Returns 0 with an empty
// out for no points or a failed solve. As out is cleared first, it must not be the same list as
// in.
int g_SplineToLine(PtList& in, int closed, double tol, PtList& out) {
    out.RemoveAll();
    std::vector<CTPoint> P;
    P.reserve((size_t)in.GetCount());
    for (POSITION pos = in.GetHeadPosition(); pos;) {
        const CTPoint& q = in.GetNext(pos);
        // Repeated neighbours would give a chord of length 0, by which the spline equations
        // divide. Only the position is taken over from the input.
        if (P.empty() || !SameXY(P.back(), q)) P.push_back(CTPoint(q.x, q.y));
    }
    const int m = (int)P.size();
    if (m == 0) return 0;
    if (m == 1) {
        out.AddTail(P[0]);
        return 1;
    }
    // The cyclic system needs three rows; fewer distinct points are interpolated as an open chain.
    bool isClosed = closed != 0 && m >= 4;

    std::vector<double> h((size_t)(m - 1)), xs((size_t)m), ys((size_t)m);
    for (int i = 0; i < m; ++i) {
        xs[i] = P[i].x;
        ys[i] = P[i].y;
    }
    for (int i = 0; i + 1 < m; ++i) {
        // The chord length serves as the parameter range of each span, so long spans are not run
        // through at the same rate as short ones.
        double d = std::hypot(xs[i + 1] - xs[i], ys[i + 1] - ys[i]);
        h[i] = (d + 1.0 == 1.0) ? 0.0 : d;
    }
    std::vector<double> Dx, Dy;
    if (!SolveDerivatives(xs, h, isClosed, Dx) || !SolveDerivatives(ys, h, isClosed, Dy)) return 0;

    std::vector<CTPoint> O;
    O.reserve((size_t)m * 4);
    O.push_back(P[0]);
    size_t s = 1;
    for (int i = 0; i + 1 < m; ++i) {
        const double hi = h[i];
        // The span is x + D * t + c2 * t^2 + c3 * t^3 for t from 0 to hi. These coefficients make
        // it meet both nodes with the solved derivatives.
        const double c2x = 3.0 * (xs[i + 1] - xs[i]) / (hi * hi) - (2.0 * Dx[i] + Dx[i + 1]) / hi;
        const double c3x = 2.0 * (xs[i] - xs[i + 1]) / (hi * hi * hi) + (Dx[i] + Dx[i + 1]) / (hi * hi);
        const double c2y = 3.0 * (ys[i + 1] - ys[i]) / (hi * hi) - (2.0 * Dy[i] + Dy[i + 1]) / hi;
        const double c3y = 2.0 * (ys[i] - ys[i + 1]) / (hi * hi * hi) + (Dy[i] + Dy[i + 1]) / (hi * hi);
        // Only the 19 inner samples are computed; the node itself is added from P, so it carries
        // no rounding from the polynomial.
        for (int k = 1; k <= 19; ++k) {
            double t = k * hi / 20.0;
            double x = xs[i] + Dx[i] * t + c2x * t * t + c3x * t * t * t;
            double y = ys[i] + Dy[i] * t + c2y * t * t + c3y * t * t * t;
            O.push_back(CTPoint(Rnd(x), Rnd(y)));
            Thin(O, s, tol);
        }
        O.push_back(P[i + 1]);
        Thin(O, s, tol);
        // Cuts off everything still pending, the node included, then puts the node back as a
        // settled point. It becomes the anchor for the next span, so no node is thinned away.
        O.resize(s);
        O.push_back(P[i + 1]);
        ++s;
    }
    AppendAll(out, O);
    return 1;
}

// Copies plain nodes and replaces each run of smooth nodes by a sampled spline. The list is taken
// as open; g_CurveToLineC prepares closed outlines for it.
void g_CurveToLine(PtList& in, PtList& out) {
    out.RemoveAll();
    std::vector<CTPoint> v = ToVector(in);
    const size_t n = v.size();
    if (n == 0) return;
    if (n == 1) {
        out.AddTail(v[0]);
        return;
    }
    // Points already in out by (x, y, kind), so a node search costs no walk over out.
    std::set<std::tuple<int, int, int>> seen;
    // The kind is part of the key, so the same position with another kind counts as a new point.
    auto contains = [&](const CTPoint& p) { return seen.count({p.x, p.y, p.nType}) != 0; };
    auto add = [&](const CTPoint& p) {
        out.AddTail(p);
        seen.insert({p.x, p.y, p.nType});
    };

    size_t i = 0;
    while (i < n) {
        if (i + 1 < n && v[i + 1].nType == TPOINT_SMOOTH) {
            PtList run, spline;
            run.AddTail(v[i]);
            // The run starts at the node before the first smooth one and ends at the first node
            // that is not smooth, so the spline meets its neighbours.
            size_t j = i + 1;
            while (j < n && v[j].nType == TPOINT_SMOOTH) run.AddTail(v[j++]);
            bool endsInside = j >= n;
            // This repeats the last node, which g_SplineToLine drops as a repeated neighbour.
            if (endsInside) run.AddTail(v[n - 1]);
            else run.AddTail(v[j]);
            g_SplineToLine(run, 0, 1.0, spline);
            // Two consecutive runs share a node, which must not appear twice.
            if (!spline.IsEmpty() && !out.IsEmpty() && spline.GetHead() == out.GetTail()) spline.RemoveHead();
            for (POSITION pos = spline.GetHeadPosition(); pos;) add(spline.GetNext(pos));
            if (endsInside) break;  // the run took the last node
            // The node that ended the run is visited again, since it may also begin the next one.
            i = j;
            continue;
        }
        // The search covers everything added so far, not just the last point: the corners A, B, C,
        // A give A, B, C. Spline samples skip this test, so a curve may cross itself.
        if (!contains(v[i])) add(v[i]);
        ++i;
    }
}

// Closes the outline first and leaves the flattening to the functions above. Which end is smooth
// decides how. An empty input returns before out is touched.
void g_CurveToLineC(PtList& in, PtList& out) {
    if (in.IsEmpty()) return;
    const CTPoint F = in.GetHead();
    const CTPoint L = in.GetTail();
    if (L.nType == TPOINT_CORNER) {
        g_CurveToLine(in, out);
    } else if (F.nType == TPOINT_CORNER && L.nType == TPOINT_SMOOTH) {
        PtList copy(in);
        CTPoint f = F;
        // Made smooth, the repeated start belongs to the last run, so the spline leads back to it
        // and the walk ends there.
        f.nType = TPOINT_SMOOTH;
        copy.AddTail(f);
        g_CurveToLine(copy, out);
    } else if (F.nType == TPOINT_SMOOTH && L.nType == TPOINT_SMOOTH) {
        std::vector<CTPoint> v = ToVector(in);
        int c = -1;
        // Any corner will do as a seam, because the curve may have a kink there; the search takes
        // the last one.
        for (int k = (int)v.size() - 1; k >= 0; --k)
            if (v[k].nType == TPOINT_CORNER) {
                c = k;
                break;
            }
        PtList copy;
        if (c >= 0) {
            // Rotates the outline so that it starts and ends at the corner: S0, S1, C2, S3 becomes
            // C2, S3, S0, S1, C2.
            for (size_t k = (size_t)c; k < v.size(); ++k) copy.AddTail(v[k]);
            for (int k = 0; k < c; ++k) copy.AddTail(v[k]);
            copy.AddTail(v[c]);
            g_CurveToLine(copy, out);
        } else {
            copy.AddTail(&in);
            CTPoint f = F;
            f.nType = TPOINT_SMOOTH;
            copy.AddTail(f);
            // Without a corner there is no place for a seam, so the closed spline is used, with
            // the first point repeated as it requires.
            g_SplineToLine(copy, 1, 1.0, out);
        }
    }
}

// Appends to out without clearing it. The step follows the curvature, so flat parts get few points
// and sharp bends many.
void g_QBezierToLine(PtList& out, CTPoint p0, CTPoint c, CTPoint p1, double tol) {
    if (!(tol >= 1e-15)) tol = 1e-15;  // also catches a NaN
    const double vx = 2.0 * ((double)c.x - p0.x), ux = (double)p0.x - 2.0 * c.x + p1.x;
    const double vy = 2.0 * ((double)c.y - p0.y), uy = (double)p0.y - 2.0 * c.y + p1.y;
    // The cross product of the first derivative and half the second, which is the same for every
    // t. At 0 the curve lies on a straight line and its two ends are enough.
    const double B = std::fabs(vx * uy - vy * ux);
    if (B == 0) {
        out.AddTail(p0);
        out.AddTail(p1);
        return;
    }
    // The curvature step can become vanishingly small on huge or razor-sharp curves: keep the
    // number of samples bounded.
    const double minStep = 1e-6;
    double t = 0.0;
    // Samples that round to the point before them add nothing but length to the list: a tiny
    // tolerance would otherwise give a million copies of a few hundred points.
    CTPoint last;
    bool any = false;
    for (;;) {
        const CTPoint q(Rnd(p0.x + vx * t + ux * t * t), Rnd(p0.y + vy * t + uy * t * t));
        if (!any || !SameXY(q, last)) out.AddTail(q);
        last = q;
        any = true;
        double sx = vx + 2.0 * ux * t, sy = vy + 2.0 * uy * t;
        double s = std::sqrt(std::max(1e-15, sx * sx + sy * sy));
        // From here a step would reach 1 or more, so the rest of the curve is covered by the end
        // point.
        if (s * tol >= B) break;
        // A chord over this step leaves the curve by roughly tol / 4. For (0,0), (50,100), (100,0)
        // and tol = 1, B is 20000 and the speed at the start 223.6, so the first step is about
        // 0.106.
        double step = std::sqrt(s * tol / B);
        if (!(step >= minStep)) step = minStep;
        t += step;
        if (t >= 1.0) break;
    }
    // The end is added as given, with its own kind, and not taken from the last sample.
    out.AddTail(p1);
}

// The first and last entries are taken as curve ends and all between as controls, without a look
// at their kinds. Fewer than three points add nothing, and out is not cleared.
void g_QBezierToLine(PtList& in, PtList& out, double tol) {
    std::vector<CTPoint> v = ToVector(in);
    const size_t n = v.size();
    if (n < 3) return;
    CTPoint start = v[0];
    for (size_t k = 1; k + 1 < n; ++k) {
        const CTPoint& C = v[k];
        const CTPoint& N = v[k + 1];
        // Between two controls the curve ends at their midpoint; the last control runs to the
        // final point. P0, C1, C2, P3 thus gives two curves joined halfway from C1 to C2.
        CTPoint end = (k + 1 < n - 1) ? Midpoint(C, N) : N;
        PtList tmp;
        g_QBezierToLine(tmp, start, C, end, tol);
        // The joint was already added as the end of the previous piece. At k = 1 the tail belongs
        // to the caller and is left alone.
        if (k > 1 && !tmp.IsEmpty() && !out.IsEmpty() && tmp.GetHead() == out.GetTail()) tmp.RemoveHead();
        out.AddTail(&tmp);
        start = end;
    }
}

void g_QBezierToTBezier(CTPoint q[3], CTPoint c[4]) {
    // Raises the degree: each inner control lies two thirds of the way from its end to the
    // quadratic control. The two terms are truncated separately, so 10 and 5 give 6 + 1 = 7, and
    // 64 bits keep the doubling from overflowing.
    auto third = [](int64_t a, int64_t b) { return (int)((2 * a) / 3 + b / 3); };
    c[0] = CTPoint(q[0].x, q[0].y);
    c[1] = CTPoint(third(q[1].x, q[0].x), third(q[1].y, q[0].y), TPOINT_CONTROL);
    c[2] = CTPoint(third(q[1].x, q[2].x), third(q[1].y, q[2].y), TPOINT_CONTROL);
    c[3] = CTPoint(q[2].x, q[2].y);
}

void g_QBezierToTBezier(const PtList& in, PtList& out) {
    out.RemoveAll();
    std::vector<CTPoint> v = ToVector(in);
    const size_t n = v.size();
    if (n < 2) return;
    // A count of 3 leaves out the end point because the next piece begins with it; 4 closes the
    // list.
    auto elevate = [&](const CTPoint& a, const CTPoint& b, const CTPoint& e, int count) {
        CTPoint q[3] = {a, b, e}, c[4];
        g_QBezierToTBezier(q, c);
        for (int k = 0; k < count; ++k) out.AddTail(c[k]);
    };
    CTPoint S = v[0];
    size_t i = 0;  // index of the point the walk stands on (S, or the point S was implied before)
    while (i + 1 < n) {
        // Without a control behind it S begins a straight line, and the point after it is added
        // here only if it is the last.
        if (v[i + 1].nType != TPOINT_QCONTROL) {
            out.AddTail(S);
            if (i + 1 == n - 1) out.AddTail(v[i + 1]);
            ++i;
            S = v[i];
            continue;
        }
        CTPoint Q = v[i + 1];
        size_t k = i + 2;
        bool closedByControl = true;
        while (k < n) {
            const CTPoint& N = v[k];
            if (N.nType == TPOINT_QCONTROL) {
                // Two controls in a row imply an on-curve point between them. P0, Q1, Q2, P3 gives
                // 3 + 4 = 7 points.
                CTPoint M = Midpoint(Q, N);
                elevate(S, Q, M, 3);
                S = M;
                Q = N;
                ++k;
            } else {
                if (N.nType == TPOINT_CORNER) elevate(S, Q, N, k == n - 1 ? 4 : 3);
                closedByControl = false;
                break;
            }
        }
        if (closedByControl) {
            // The list ends with a control: one more quadratic closes the outline from the
            // pending on-curve point back to the first point.
            elevate(S, Q, v[0], 3);
            break;
        }
        i = k;
        S = v[i];
        if (i == n - 1) break;  // the last point was appended by the closing quadratic
    }
    // An outline that returns to its start would otherwise hold that point twice.
    if (out.GetCount() >= 2 && out.GetHead() == out.GetTail()) out.RemoveTail();
}

void g_TBezierToLine(PtList& out, double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                     double y3) {
    // Forward differences: after the setup each sample costs only additions. The 21 equal steps
    // give 20 inner points, and with the two ends 22 are appended.
    const double h = 1.0 / 21.0, h2 = h * h, h3 = h2 * h;
    const double ax = x0 - 2.0 * x1 + x2, ay = y0 - 2.0 * y1 + y2;
    const double bx = x3 - x0 + 3.0 * (x1 - x2), by = y3 - y0 + 3.0 * (y1 - y2);
    double fx = x0, fy = y0;
    double dfx = 3.0 * h * (x1 - x0) + 3.0 * h2 * ax + h3 * bx;
    double dfy = 3.0 * h * (y1 - y0) + 3.0 * h2 * ay + h3 * by;
    double ddfx = 6.0 * h2 * ax + 6.0 * h3 * bx, ddfy = 6.0 * h2 * ay + 6.0 * h3 * by;
    const double dddfx = 6.0 * h3 * bx, dddfy = 6.0 * h3 * by;
    out.AddTail(CTPoint(Rnd(x0), Rnd(y0)));
    for (int k = 0; k < 20; ++k) {
        // The order matters, since each value must be advanced by the difference as it stood
        // before this step.
        fx += dfx;
        fy += dfy;
        dfx += ddfx;
        dfy += ddfy;
        ddfx += dddfx;
        ddfy += dddfy;
        // Only the output is rounded; the running sums stay in double so that the error does not
        // build up.
        out.AddTail(CTPoint(Rnd(fx), Rnd(fy)));
    }
    out.AddTail(CTPoint(Rnd(x3), Rnd(y3)));
}

void g_ArcCurveToTBezier(CTPoint a, CTPoint b, CTPoint out[4]) {
    // The curve leaves a vertically and reaches b horizontally, with each control 5 / 9 of the way
    // to the corner between them. From (0,90) to (90,0) the controls are (0,40) and (40,0). Only
    // position and kind are written.
    auto set = [](CTPoint& p, int x, int y, BYTE kind) {
        p.x = x;
        p.y = y;
        p.nType = kind;
    };
    set(out[0], a.x, a.y, TPOINT_SMOOTH);
    set(out[1], a.x, Rnd(4.0 / 9.0 * a.y + 5.0 / 9.0 * b.y), TPOINT_CONTROL);
    set(out[2], Rnd(4.0 / 9.0 * b.x + 5.0 / 9.0 * a.x), b.y, TPOINT_CONTROL);
    set(out[3], b.x, b.y, TPOINT_SMOOTH);
}

int g_SpiralToTBezier(CTPoint c1, CTPoint c2, int turns, PtList& out) {
    out.RemoveAll();
    if (turns < 1) return 0;  // no turn to draw, and the step sizes would divide by zero
    const int n = turns;
    const double W = (double)c2.x - c1.x, H = (double)c2.y - c1.y;
    // The width is divided into 4n steps and the height into 4n - 1; each turn grows by two steps
    // on every side.
    const double t = W / (4.0 * n), h = H / (4.0 * n - 1.0);
    const int ym = Rnd(c1.y + (2.0 * n - 1.0) * h);
    const int xt = Rnd(c1.x + (2.0 * n - 1.0) * t);
    std::vector<CTPoint> K((size_t)(4 * n + 1));
    K[0] = CTPoint((int)(((int64_t)c1.x + c2.x) / 2), ym);
    for (int i = 0; i < n; ++i) {
        // Counts down so that the first turn is the innermost and the last one touches the box.
        // For one turn in (0,0)-(400,300) the nodes are (200,100), (100,0), (0,100), (200,300) and
        // (400,100).
        int j = n - 1 - i;
        K[4 * i + 1] = CTPoint(xt, Rnd(c1.y + 2.0 * j * h));
        K[4 * i + 2] = CTPoint(Rnd(c1.x + 2.0 * j * t), ym);
        K[4 * i + 3] = CTPoint(K[0].x, Rnd(c2.y - 2.0 * j * h));
        K[4 * i + 4] = CTPoint(Rnd(c2.x - 2.0 * j * t), ym);
    }
    CTPoint q[4];
    for (int i = 0; i < n; ++i) {
        g_ArcCurveToTBezier(K[4 * i], K[4 * i + 1], q);
        for (int k = 0; k <= 2; ++k) out.AddTail(q[k]);
        // g_ArcCurveToTBezier needs the end with the vertical tangent first, so every second
        // quarter is built backwards and read from 3 down to 1.
        g_ArcCurveToTBezier(K[4 * i + 2], K[4 * i + 1], q);
        for (int k = 3; k >= 1; --k) out.AddTail(q[k]);
        g_ArcCurveToTBezier(K[4 * i + 2], K[4 * i + 3], q);
        for (int k = 0; k <= 2; ++k) out.AddTail(q[k]);
        g_ArcCurveToTBezier(K[4 * i + 4], K[4 * i + 3], q);
        for (int k = 3; k >= 1; --k) out.AddTail(q[k]);
    }
    CTPoint last = K[4 * n];
    last.nType = TPOINT_SMOOTH;
    out.AddTail(last);
    // Four quarters a turn add three points each, as the end of a quarter is the start of the
    // next, and the final node adds one.
    return 12 * n + 1;
}

int g_SpiralToLine(CTPoint c1, CTPoint c2, int turns, PtList& out) { return g_SpiralToTBezier(c1, c2, turns, out); }

void g_Arc3ToLine(CTPoint pts[3], int& n, double tol, PtList& out) {
    out.RemoveAll();
    int x[4] = {0, pts[0].x, pts[1].x, pts[2].x};
    int y[4] = {0, pts[0].y, pts[1].y, pts[2].y};
    int ir = 0, icx = 0, icy = 0;
    double r = 0, cx = 0, cy = 0;
    LONG rl = 0;
    g_CalCirPara(x, y, &ir, &icx, &icy, &r, &cx, &cy, &rl);
    // No circle goes through the points, so the chord from the first to the last one stands in for
    // the arc.
    if (ir == 0) {
        out.AddTail(CTPoint(pts[0].x, pts[0].y));
        out.AddTail(CTPoint(pts[2].x, pts[2].y));
        n = 2;
        return;
    }
    auto screenAngle = [&](const CTPoint& p) { return g_GetAngle2(p.x - cx, cy - p.y); };
    const double a0 = screenAngle(pts[0]), a1 = screenAngle(pts[1]), a2 = screenAngle(pts[2]);
    const int d = g_GetDirection(a0, a1, a2);
    // Without a direction of travel nothing is drawn: out stays empty and n keeps the caller's
    // value.
    if (d == -1) return;
    // Clamp so that a tolerance of the diameter or more (or a NaN) gives a plain chord.
    double c = 1.0 - tol / r;
    if (!(c > -1.0)) c = -1.0;
    if (c > 1.0) c = 1.0;
    // The angle whose chord lies at most tol inside the circle. For r = 100 and tol = 1 it is 2 *
    // acos(0.99), about 0.283.
    const double theta = 2.0 * std::acos(c);
    int count;
    // A vanishing step would make the division below run out of range, so only the two ends are
    // used.
    if (std::fabs(theta) < 1e-5) {
        count = 2;
    } else {
        double sweep = g_GetCrossAngle(a0, a2, d);
        // Counts points, not chords. A half circle with a step of 0.283 gives 11 + 1 = 12, of
        // which ten are inner points, and the last chord covers the rest.
        count = std::max(2, (int)g_FloatToInt(sweep / theta) + 1);
    }
    n = count;
    out.AddTail(CTPoint(pts[0].x, pts[0].y));
    for (int k = 1; k <= count - 2; ++k) {
        double a = d == 1 ? a0 + k * theta : a0 - k * theta;
        out.AddTail(CTPoint(Rnd(cx + r * std::cos(a)), Rnd(cy - r * std::sin(a))));
    }
    out.AddTail(CTPoint(pts[2].x, pts[2].y));
}

void g_Arc3ToLine(CTPoint p0, CTPoint p1, CTPoint p2, double tol, PtList& out) {
    CTPoint pts[3] = {p0, p1, p2};
    int n = 0;
    g_Arc3ToLine(pts, n, tol, out);
}

int g_GetArcMidPt(int x1, int y1, int x2, int y2, int cx, int cy, int dir, CPoint& mid) {
    if (x1 == x2 && y1 == y2) return 0;
    const double r = std::hypot((double)x1 - cx, (double)y1 - cy);
    const int mx = (int)(((int64_t)x1 + x2) / 2), my = (int)(((int64_t)y1 + y2) / 2);
    // The middle of the chord points from the centre toward one of the two arcs between the ends.
    const double phi = g_GetAngle2((double)mx - cx, (double)cy - my);
    mid = CPoint(Rnd(cx + r * std::cos(phi)), Rnd(cy - r * std::sin(phi)));
    int e = g_GetDirection(CPoint(x1, y1), mid, CPoint(x2, y2));
    // By now mid has been written, although the call reports failure.
    if (e < 0) return 0;
    if (e != dir) {
        // The opposite point about the centre; far-out centres leave the int range.
        auto mirror = [](int c, int m) { return (int)std::clamp<int64_t>(2 * (int64_t)c - m, INT_MIN, INT_MAX); };
        // The direction test shows that mid lies on the other arc, so it is reflected through the
        // centre: about (0,0), (7,7) becomes (-7,-7).
        mid = CPoint(mirror(cx, mid.x), mirror(cy, mid.y));
    }
    return 1;
}

void g_EllipseToTBezier(int left, int top, int right, int bottom, PtList& out) {
    // The usual circle constant of about 0.5523, restated as a share of the full width measured
    // inwards from the box edge. It is about 0.2239, so a width of 200 puts the controls 45 from
    // the edge, 55 from the middle.
    const double k = (1.0 - 4.0 / 3.0 * (std::sqrt(2.0) - 1.0)) / 2.0;
    const int cx = (int)(((int64_t)left + right) / 2), cy = (int)(((int64_t)top + bottom) / 2);
    const int ox = Rnd(((double)right - left) * k), oy = Rnd(((double)bottom - top) * k);
    const CTPoint pts[12] = {
        CTPoint(cx, top, TPOINT_SMOOTH),           CTPoint(right - ox, top, TPOINT_CONTROL),
        CTPoint(right, top + oy, TPOINT_CONTROL),  CTPoint(right, cy, TPOINT_SMOOTH),
        CTPoint(right, bottom - oy, TPOINT_CONTROL), CTPoint(right - ox, bottom, TPOINT_CONTROL),
        CTPoint(cx, bottom, TPOINT_SMOOTH),        CTPoint(left + ox, bottom, TPOINT_CONTROL),
        CTPoint(left, bottom - oy, TPOINT_CONTROL), CTPoint(left, cy, TPOINT_SMOOTH),
        CTPoint(left, top + oy, TPOINT_CONTROL),   CTPoint(left + ox, top, TPOINT_CONTROL),
    };
    // Four curves share these twelve points. The first point is not repeated, so the last two
    // controls lead back to it, and out is not cleared.
    for (const CTPoint& p : pts) out.AddTail(p);
}
