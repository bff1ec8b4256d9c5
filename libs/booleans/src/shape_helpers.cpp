// Plane-geometry helpers of the shape engines.
#include "shape_helpers.h"

#include <climits>
#include <cmath>

namespace {

constexpr double kEps = 1e-6;  // the engines' tolerance
constexpr double kTwoPi = 2.0 * M_PI;

inline double Wrap(double a) {
    // fmod keeps the sign of a, so a negative angle is lifted by one turn. A tiny negative such as
    // -1e-20 then rounds to exactly 2pi, which the last check turns into 0 to keep the range half
    // open.
    a = std::fmod(a, kTwoPi);
    if (a < 0.0) a += kTwoPi;
    if (a >= kTwoPi) a -= kTwoPi;
    return a;
}

// Crossing of the tangents of a circle (centre cx, cy) at X and at Q, or false when the two
// tangents are parallel.
bool TangentCross(double cx, double cy, const double X[2], const double Q[2], double T[2]) {
    const double rx1 = X[0] - cx, ry1 = X[1] - cy;
    const double rx2 = Q[0] - cx, ry2 = Q[1] - cy;
    // The tangent at a point is perpendicular to its radius; axis-parallel radii give axis-parallel
    // tangents, and two of the same kind never meet.
    const bool h1 = std::fabs(rx1) < kEps, h2 = std::fabs(rx2) < kEps;
    const bool v1 = !h1 && std::fabs(ry1) < kEps, v2 = !h2 && std::fabs(ry2) < kEps;
    if ((h1 && h2) || (v1 && v2)) return false;
    // rx * x + ry * y = rx * Xx + ry * Xy for each tangent.
    const double c1 = rx1 * X[0] + ry1 * X[1];
    const double c2 = rx2 * Q[0] + ry2 * Q[1];
    // Cramer's rule on the two tangent equations. With centre (0, 0), X = (10, 0) and Q = (7.07,
    // 7.07), c1 and c2 are 100 and det is 70.7, so T is about (10, 4.14).
    const double det = rx1 * ry2 - rx2 * ry1;
    // The axis tests above miss slanted radii that are equal or opposite. Those give a det of 0,
    // and the division would yield infinity or NaN.
    if (det == 0.0 || !std::isfinite(det)) return false;
    T[0] = (c1 * ry2 - c2 * ry1) / det;
    T[1] = (rx1 * c2 - rx2 * c1) / det;
    return std::isfinite(T[0]) && std::isfinite(T[1]);
}

}  // namespace

double g_DistOfXYXY(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double g_GetAngleOfPointD(double cx, double cy, double px, double py) {
    const double L = g_DistOfXYXY(cx, cy, px, py);
    if (L < kEps) return 0.0;
    double c = (px - cx) / L;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    const double a = std::acos(c);
    if (py - cy >= 0.0) return a;
    // acos covers the upper half turn alone, so points below the centre are mirrored: (0, -1)
    // gives 2pi - pi/2 = 1.5pi. For (10, -1e-9) the cosine rounds to 1, a is 0 and the result
    // would be 2pi itself, hence the step back to 0.
    const double r = kTwoPi - a;
    return r >= kTwoPi ? 0.0 : r;
}

int g_GetCircleOf3PtD(const double xs[3], const double ys[3], double& cx, double& cy, double& r) {
    const double d01 = g_DistOfXYXY(xs[0], ys[0], xs[1], ys[1]);
    const double d12 = g_DistOfXYXY(xs[1], ys[1], xs[2], ys[2]);
    const double d02 = g_DistOfXYXY(xs[0], ys[0], xs[2], ys[2]);
    if (d02 == d01 + d12) return -1;
    // Crossing of the perpendicular bisectors.
    const double ax = xs[0], ay = ys[0], bx = xs[1], by = ys[1], qx = xs[2], qy = ys[2];
    // Four times the signed area of the triangle, so 0 means collinear. For (10, 0), (0, 10),
    // (-10, 0) it is 2 * (100 + 0 + 100) = 400.
    const double d = 2.0 * (ax * (by - qy) + bx * (qy - ay) + qx * (ay - by));
    // Other collinear triples have no finite centre: refuse them too instead of dividing by 0.
    if (d == 0.0) return -1;
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, q2 = qx * qx + qy * qy;
    const double ux = (a2 * (by - qy) + b2 * (qy - ay) + q2 * (ay - by)) / d;
    const double uy = (a2 * (qx - bx) + b2 * (ax - qx) + q2 * (bx - ax)) / d;
    if (!std::isfinite(ux) || !std::isfinite(uy)) return -1;
    cx = ux;
    cy = uy;
    r = g_DistOfXYXY(ux, uy, ax, ay);
    return 0;
}

int g_GetCrossPtOfLineEquations(double a1, double b1, double c1, double a2, double b2, double c2,
                                double out[2]) {
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < kEps) {
        // The constants are compared by cross products, which needs no division by a coefficient
        // that may be 0. x - y = 0 and 2x - 2y = 0 agree in both products; x - y + 1 = 0 differs
        // and is merely parallel.
        if (c2 * a1 == c1 * a2 && c2 * b1 == c1 * b2) return -1;
        return 0;
    }
    out[0] = (c2 * b1 - c1 * b2) / det;
    out[1] = (c1 * a2 - c2 * a1) / det;
    return 1;
}

bool g_IsPtOnSegmentD(double ax, double ay, double bx, double by, double px, double py) {
    if (std::fabs(px - ax) < kEps && std::fabs(py - ay) < kEps) return true;
    if (std::fabs(px - bx) < kEps && std::fabs(py - by) < kEps) return true;
    const double area = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    if (std::fabs(area) > kEps) return false;
    // A product is negative when p is strictly between the ends on that axis. An axis-parallel
    // segment has no extent on one axis, so the other one decides.
    return (px - ax) * (px - bx) < 0.0 || (py - ay) * (py - by) < 0.0;
}

bool g_IsPtInPolygonD(double px, double py, int n, const double pts[][2]) {
    if (n < 2 || !pts) return false;
    // The boundary is settled first, because the crossing count below could go either way for a
    // point on an edge. Stopping at n - 1 edges relies on the closing pair.
    for (int k = n - 1; k >= 1; --k) {
        if (g_IsPtOnSegmentD(pts[k - 1][0], pts[k - 1][1], pts[k][0], pts[k][1], px, py)) return true;
    }
    bool inside = false;
    for (int j = 0, i = n - 1; j < n; i = j++) {
        const double yi = pts[i][1], yj = pts[j][1];
        // Counting one end as above and the other as not above makes a vertex level with py count
        // once where the outline passes through it. It also skips horizontal edges, so yi - yj is
        // not 0 in the division.
        if ((yi > py) != (yj > py)) {
            const double xc = (pts[i][0] - pts[j][0]) * (py - yj) / (yi - yj) + pts[j][0];
            if (xc > px) inside = !inside;
        }
    }
    return inside;
}

bool g_GetPointTowardAtDist(const double p[2], const double t[2], const double& d, double out[2]) {
    const double L = g_DistOfXYXY(p[0], p[1], t[0], t[1]);
    if (std::fabs(L) < kEps) {
        if (d < kEps) {
            out[0] = p[0];
            out[1] = p[1];
        }
        return false;
    }
    // Both coordinates are computed before out is written, so out may be the same array as p or t.
    // A negative d steps away from t.
    const double x = p[0] + (t[0] - p[0]) * d / L;
    const double y = p[1] + (t[1] - p[1]) * d / L;
    out[0] = x;
    out[1] = y;
    return true;
}

bool g_Arc3PtToTBeziersD(double in[3][2], double out[7][2]) {
    double P0[2] = {in[0][0], in[0][1]};
    double P1[2] = {in[1][0], in[1][1]};
    double P2[2] = {in[2][0], in[2][1]};
    out[0][0] = P0[0]; out[0][1] = P0[1];
    out[3][0] = P1[0]; out[3][1] = P1[1];
    out[6][0] = P2[0]; out[6][1] = P2[1];

    const double d01 = g_DistOfXYXY(P0[0], P0[1], P1[0], P1[1]);
    const double d12 = g_DistOfXYXY(P1[0], P1[1], P2[0], P2[1]);
    const double d02 = g_DistOfXYXY(P0[0], P0[1], P2[0], P2[1]);
    // Both controls of a segment at the middle of its chord make that cubic a straight piece.
    auto chordControls = [&]() {
        out[1][0] = out[2][0] = (P0[0] + P1[0]) / 2.0;
        out[1][1] = out[2][1] = (P0[1] + P1[1]) / 2.0;
        out[4][0] = out[5][0] = (P1[0] + P2[0]) / 2.0;
        out[4][1] = out[5][1] = (P1[1] + P2[1]) / 2.0;
    };
    if (d01 <= kEps || d12 <= kEps || d02 <= kEps) {
        chordControls();
        return false;
    }
    if (d02 + 0.1 >= d01 + d12) {
        chordControls();
        return true;
    }

    const double xs[3] = {P0[0], P1[0], P2[0]};
    const double ys[3] = {P0[1], P1[1], P2[1]};
    double cx = 0.0, cy = 0.0, r = 0.0;
    if (g_GetCircleOf3PtD(xs, ys, cx, cy, r) != 0) {
        // Collinear with the middle point outside the other two: there is no circle.
        chordControls();
        return false;
    }
    const double a0 = g_GetAngleOfPointD(cx, cy, P0[0], P0[1]);
    double a1 = g_GetAngleOfPointD(cx, cy, P1[0], P1[1]);
    const double a2 = g_GetAngleOfPointD(cx, cy, P2[0], P2[1]);

    // Sense: +1 counter-clockwise when P1 comes before P2 going that way, else -1.
    double dir = 1.0, s1 = 0.0, s2 = 0.0;
    if (a0 != a1) {
        const double ccw01 = Wrap(a1 - a0), ccw02 = Wrap(a2 - a0);
        if (ccw01 < ccw02) {
            dir = 1.0;
            s1 = ccw01;
            s2 = ccw02 - ccw01;
        } else {
            dir = -1.0;
            s1 = Wrap(a0 - a1);
            s2 = Wrap(a1 - a2);
        }
    }
    // The tangent arm is r * tan(s / 4), which grows without bound as a sweep nears 2pi. Splitting
    // the total evenly keeps both halves below pi; in is updated as well, so the caller sees the
    // moved point.
    if (s1 > M_PI || s2 > M_PI) {
        const double total = Wrap(s1 + s2);
        a1 = Wrap(a0 + dir * total / 2.0);
        P1[0] = cx + r * std::cos(a1);
        P1[1] = cy + r * std::sin(a1);
        in[1][0] = P1[0]; in[1][1] = P1[1];
        out[3][0] = P1[0]; out[3][1] = P1[1];
        s1 = s2 = total / 2.0;
    }
    const double q1a = a0 + dir * s1 / 2.0, q2a = a1 + dir * s2 / 2.0;
    const double Q1[2] = {cx + r * std::cos(q1a), cy + r * std::sin(q1a)};
    const double Q2[2] = {cx + r * std::cos(q2a), cy + r * std::sin(q2a)};

    // Control point at 4/3 of the way from X to the tangent crossing; a zero sweep has no arm.
    auto control = [&](const double X[2], const double Q[2], double s, double C[2]) {
        if (s == 0.0) {
            C[0] = X[0];
            C[1] = X[1];
            return true;
        }
        double T[2];
        if (!TangentCross(cx, cy, X, Q, T)) return false;
        // The distance from X to T is r * tan(s / 4), and 4/3 of it is the usual arm of a cubic
        // arc: radius 10 and a quarter turn give 5.523.
        C[0] = X[0] + 4.0 / 3.0 * (T[0] - X[0]);
        C[1] = X[1] + 4.0 / 3.0 * (T[1] - X[1]);
        return true;
    };
    if (!control(P0, Q1, s1, out[1])) return false;
    if (!control(P1, Q1, s1, out[2])) return false;
    if (!control(P1, Q2, s2, out[4])) return false;
    if (!control(P2, Q2, s2, out[5])) return false;
    return true;
}

int g_RoundHalfEven(double v) {
    if (std::isnan(v)) return 0;
    double r = std::floor(v);
    const double diff = v - r;
    // diff is measured from the floor, so negatives need no case of their own: -12.5 has floor
    // -13, which is odd, and goes up to -12, while -13.5 stays at -14.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    // Clamped before the cast, since converting a double outside the int range is undefined.
    if (r >= (double)INT_MAX) return INT_MAX;
    if (r <= (double)INT_MIN) return INT_MIN;
    return (int)r;
}
