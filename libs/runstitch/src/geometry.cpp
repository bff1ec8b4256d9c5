// Small geometry of the run library: direction and turn angles, mirrored points, shifted lines,
// lengths along point lists and the search of a Bezier parameter near a point.
#include "runstitch_internal.h"

#include <cmath>

namespace dravik {

// Direction from p to q in radians, from 0 up to 2 pi, measured from the positive x axis. Points
// closer than 1e-6 in both x and y give -1, which callers must test before using the value as an
// angle. For p (0,0) and q (1,-1) the result is 7 pi / 4.
double g_GetDirAngle(double px, double py, double qx, double qy) {
    const double dx = qx - px, dy = qy - py;
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6) return -1.0;
    if (dx == 0.0) return dy > 0 ? kPi / 2 : 3 * kPi / 2;
    if (dx > 0) {
        double a = std::atan(dy / dx);
        return dy < 0 ? a + 2 * kPi : a;
    }
    // atan covers just the right half plane, so pi is added for directions pointing left: (-1,0)
    // gives pi.
    return std::atan(dy / dx) + kPi;
}

// Direction of a vector with the 1e-6 tolerance of the turn angle: a vector with (almost) no x
// component counts as vertical, a zero vector as pointing down.
static double DirectionByQuadrant(double dx, double dy) {
    if (std::fabs(dx) <= 1e-6) return dy > 1e-6 ? kPi / 2 : 3 * kPi / 2;
    double a = std::atan(dy / dx);
    if (dx < 0) return a + kPi;
    return dy < 0 ? a + 2 * kPi : a;
}

// Signed angle at V from the ray to B round to the ray to A, brought into the range above -pi up
// to pi. With V (0,0), A (0,1) and B (1,0) it is pi / 2; swapping A and B gives -pi / 2.
double g_GetTurnAngle(const dPOINT& V, const dPOINT& A, const dPOINT& B) {
    double t = DirectionByQuadrant(A.x - V.x, A.y - V.y) - DirectionByQuadrant(B.x - V.x, B.y - V.y);
    while (t > kPi) t -= 2 * kPi;
    while (t <= -kPi) t += 2 * kPi;
    return t;
}

void g_MirrorPtAboutLine(const dPOINT& L1, const dPOINT& L2, const dPOINT& X, dPOINT& out) {
    // This branch also takes two coinciding points, which then act as a vertical line, and it
    // keeps the division for k below away from zero.
    if (std::fabs(L1.x - L2.x) < 1e-6) {
        out.x = 2 * L1.x - X.x;
        out.y = X.y;
        return;
    }
    const double d = std::hypot(L2.x - L1.x, L2.y - L1.y);
    double w = 0.0;
    if (d >= 1e-6) {
        // Rounding can push the quotient just past 1, where acos would return NaN.
        double c = std::clamp((L2.x - L1.x) / d, -1.0, 1.0);
        w = L2.y - L1.y >= 0 ? std::acos(c) : 2 * kPi - std::acos(c);
    }
    // k is the line's y at x = 0. For the line y = 1, k is 1 and w is 0, so X (3,0) becomes (3,2).
    const double k = (L2.x * L1.y - L2.y * L1.x) / (L2.x - L1.x);
    const double s2 = std::sin(2 * w), c2 = std::cos(2 * w);
    const double x = X.y * s2 + X.x * c2 - k * s2;
    const double y = X.x * s2 - X.y * c2 + k * c2 + k;
    // Both coordinates are computed before either is stored, so out may be the same point as X.
    out.x = x;
    out.y = y;
}

LINE_EQ& g_OffsetLineEquation(LINE_EQ& out, double a, double b, double c, double x, double y, BYTE flag, double d) {
    const double n = std::sqrt(a * a + b * b);
    // Multiplying by the normal's length n makes d a true distance: for 3x + 4y + 0 with d = 2, n
    // is 5 and C is -10.
    double A = a, B = b, C = c - d * n;
    if (b < 0) {
        A = -a;
        B = -b;
        C = -C;
    }
    const double s = A * x + B * y + C;
    if ((s > 0) != (flag != 0)) {
        // C restarts from the c passed in, so the sign change for a negative b has to be applied
        // again.
        C = c + std::sqrt(d * d * n * n);
        if (b < 0) C = -C;
    }
    out.a = A;
    out.b = B;
    out.c = C;
    return out;
}

// Distance to the endless line through A and B, not to the segment: with A (0,0), B (10,0) and X
// (20,3) it is 3. If A and B are less than 1 apart, the distance to B is used instead.
void g_DistPtToLine(const dPOINT* X, const dPOINT* A, const dPOINT* B, double& out) {
    const double ex = B->x - A->x, ey = B->y - A->y;
    const double len2 = ex * ex + ey * ey;
    if (len2 < 1.0) {
        out = std::hypot(X->x - B->x, X->y - B->y);
        return;
    }
    out = std::fabs(ex * (X->y - A->y) - ey * (X->x - A->x)) / std::sqrt(len2);
}

double g_GetDPointListLength(const CList<dPOINT>& list) {
    double sum = 0.0;
    POSITION pos = list.GetHeadPosition();
    if (!pos) return 0.0;
    dPOINT prev = list.GetNext(pos);
    while (pos) {
        const dPOINT& p = list.GetNext(pos);
        sum += std::hypot(p.x - prev.x, p.y - prev.y);
        prev = p;
    }
    return sum;
}

// The return value is 0 in all cases; the length is in out, and is 0 for fewer than two points.
int g_GetCurvePathLength(const CList<dPOINT>& list, double& out) {
    out = 0.0;
    if (list.GetCount() < 2) return 0;
    const dPOINT first = list.GetHead();
    POSITION pos = list.GetHeadPosition();
    dPOINT prev = list.GetNext(pos);
    while (pos) {
        const dPOINT& p = list.GetNext(pos);
        if (p.nType != 3) {
            out += std::hypot(p.x - prev.x, p.y - prev.y);
            prev = p;
            continue;
        }
        // A cubic counts as previous point to second control, then second control to its end.
        if (!pos) {
            // A list that ends on a type 3 node is closed back to its first point.
            out += std::hypot(first.x - prev.x, first.y - prev.y);
            break;
        }
        const dPOINT& c2 = list.GetNext(pos);
        out += std::hypot(c2.x - prev.x, c2.y - prev.y);
        prev = c2;
    }
    return 0;
}

// Walks the segments, taking each length off s until the rest fits: on (0,0), (10,0), (10,5) an s
// of 12 leaves 2 for the second segment. Returns false with pt untouched if s exceeds the total or
// there are fewer than two points.
bool g_GetPtAtLengthOnPolyline(const CList<dPOINT>& list, double s, dPOINT& pt) {
    POSITION pos = list.GetHeadPosition();
    if (!pos) return false;
    dPOINT prev = list.GetNext(pos);
    while (pos) {
        const dPOINT& q = list.GetNext(pos);
        const double d = std::hypot(q.x - prev.x, q.y - prev.y);
        if (s <= d) {
            dPOINT at;
            g_GetPointToward(prev, q, s, at);
            pt.x = at.x;
            pt.y = at.y;
            return true;
        }
        s -= d;
        prev = q;
    }
    return false;
}

dPOINT g_CubicPointAt(const dPOINT* c, double t) {
    auto lerp = [](const dPOINT& a, const dPOINT& b, double u) { return dPOINT(a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u); };
    const dPOINT a = lerp(c[0], c[1], t), b = lerp(c[1], c[2], t), d = lerp(c[2], c[3], t);
    const dPOINT e = lerp(a, b, t), f = lerp(b, d, t);
    return lerp(e, f, t);
}

// Tests parameters 0.001 to 1 in order and takes the first point closer than r, which need not be
// the nearest. Parameter 0 is not tested, t may be null, and it is not written when nothing is
// found.
bool g_FindBezierParamNearPt(const dPOINT* c, const dPOINT& X, double r, double* t) {
    for (int i = 1; i <= 1000; ++i) {
        const double u = i / 1000.0;
        const dPOINT p = g_CubicPointAt(c, u);
        if (std::hypot(X.x - p.x, X.y - p.y) < r) {
            if (t) *t = u;
            return true;
        }
    }
    return false;
}

}  // namespace dravik
