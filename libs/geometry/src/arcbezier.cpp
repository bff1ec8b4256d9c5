// Circular arcs as cubic Bezier segments.
#include "quorith/arcbezier.h"
#include "geometry_internal.h"
#include "quorith/angles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

using quorith_internal::Rnd;

struct Pt {
    double x, y;
};

// Collinear (or coincident) points have no arc; the callers take their straight case.
bool IsStraight(int x0, int y0, int x1, int y1, int x2, int y2) {
    // The cross product of two edges. For int points it is a whole number while the products are
    // exact in double, so the small bound amounts to a test for zero. The casts keep the
    // differences from overflowing int.
    double D = ((double)x1 - x0) * ((double)y2 - y0) - ((double)x2 - x0) * ((double)y1 - y0);
    return std::fabs(D) < 1e-15;
}

// Circle through three points, solved directly; centre and radius stay 0 without one.
void Circle(int x0, int y0, int x1, int y1, int x2, int y2, double& cx, double& cy, double& r) {
    cx = cy = r = 0;
    double E = 2.0 * (((double)y2 - y1) * ((double)x1 - x0) - ((double)x2 - x1) * ((double)y1 - y0));
    if (std::fabs(E) < 1e-15) return;
    // Setting the squared distances from the centre to p0 and p1 equal, and likewise for p0 and
    // p2, leaves two linear equations; F and G are their right-hand sides.
    double F = ((double)x1 * x1 - (double)x0 * x0) + ((double)y1 * y1 - (double)y0 * y0);
    double G = ((double)x2 * x2 - (double)x0 * x0) + ((double)y2 * y2 - (double)y0 * y0);
    cx = (F * ((double)y2 - y0) - G * ((double)y1 - y0)) / E;
    cy = (G * ((double)x1 - x0) - F * ((double)x2 - x0)) / E;
    r = std::hypot(x0 - cx, y0 - cy);
}

// Signed sweep from angle a to angle b in the direction dir (1 increasing, 0 decreasing).
double Sweep(double a, double b, int dir) {
    g_NormalizeAngle(a);
    g_NormalizeAngle(b);
    // Unlike g_GetCrossAngle, the result carries a sign. From 350 to 10 degrees it is 20 for dir 1
    // and -340 for dir 0.
    if (dir == 1) return a > b ? b - a + QUORITH_2PI : b - a;
    if (dir == 0) return a < b ? b - a - QUORITH_2PI : b - a;
    // A direction of -1 gives no sweep, which g_ArcToTBezier answers with a point cubic.
    return 0.0;
}

// The two rounded inner points of the cubic for the arc of radius r from start over sweep.
void InnerPoints(double cx, double cy, double r, double start, double sweep, CTPoint& c1, CTPoint& c2) {
    double q[8];
    // Only the inner points, q[2] to q[5], are used; the callers keep their own exact int end
    // points. The kind of c1 and c2 is not set here.
    g_ArcToTBezier(cx, cy, r, r, start, sweep, q);
    c1.x = Rnd(q[2]);
    c1.y = Rnd(q[3]);
    c2.x = Rnd(q[4]);
    c2.y = Rnd(q[5]);
}

// Moves control c along the line from its end point e to the distance H from e.
void SetArm(CTPoint& c, int ex, int ey, double H) {
    double dx = (double)c.x - ex, dy = (double)c.y - ey;
    double len = std::hypot(dx, dy);
    // A control lying on its end point has no direction to keep, so it stays there.
    if (len == 0) return;
    c.x = Rnd(ex + dx * H / len);
    c.y = Rnd(ey + dy * H / len);
}

// Arms of one cubic beyond a half circle are shortened so the curve does not bulge.
void LimitArms(double r, double sweep, const CTPoint& s, const CTPoint& e, CTPoint& c1, CTPoint& c2) {
    double a = std::fabs(sweep);
    if (a <= QUORITH_PI) return;
    // H is the new arm length. At 240 degrees it is r cos 30, about 0.866 r; beyond that the
    // factor 0.8 applies as well, so 270 degrees gives about 0.566 r.
    double H = std::fabs(r * std::cos((a - QUORITH_PI) / 2.0));
    if (a > QUORITH_PI * 240.0 / 180.0) H *= 0.8;
    SetArm(c1, s.x, s.y, H);
    SetArm(c2, e.x, e.y, H);
}

void SetXYKind(CTPoint& p, int x, int y, BYTE kind) {
    p.x = x;
    p.y = y;
    p.nType = kind;
}

}  // namespace

// Builds the cubic on the unit circle symmetric about the x axis, turns it to the middle angle,
// then scales it to rx, ry and moves it to the centre. out receives eight doubles, x and y of the
// four points in order.
void g_ArcToTBezier(double cx, double cy, double rx, double ry, double start, double sweep, double* out) {
    const double h = sweep / 2.0;
    const double sh = std::sin(h), ch = std::cos(h);
    // Besides covering an empty sweep, this protects the divisions by sh below.
    if (sh == 0.0) {
        // No arc to approximate: a point cubic at the start angle.
        for (int i = 0; i < 4; ++i) {
            out[2 * i] = cx + rx * std::cos(start);
            out[2 * i + 1] = cy + ry * std::sin(start);
        }
        return;
    }
    const double m = start + h;
    // The factor k puts each inner point on the tangent at its end, at a distance of 4/3
    // tan(sweep/4) radii, and makes the cubic's middle meet the circle. For a quarter circle that
    // is about 0.552.
    const double k = 4.0 * (1.0 - ch) / 3.0;
    const double u[4][2] = {
        {ch, -sh}, {ch + k, -(sh - k * ch / sh)}, {ch + k, sh - k * ch / sh}, {ch, sh}};
    const double cm = std::cos(m), sm = std::sin(m);
    for (int i = 0; i < 4; ++i) {
        // The turn comes before the scaling; the other way round, an ellipse would be tilted
        // instead of keeping its axes parallel to x and y.
        double X = u[i][0] * cm - u[i][1] * sm;
        double Y = u[i][0] * sm + u[i][1] * cm;
        out[2 * i] = cx + rx * X;
        out[2 * i + 1] = cy + ry * Y;
    }
}

// Gives the four inner points of two cubics, p0 to p1 and p1 to p2, so the curve passes through
// all three inputs.
void g_ArcToTBeziers(CTPoint* in, CTPoint* out) {
    const CTPoint p0 = in[0], p1 = in[1], p2 = in[2];
    // The kinds are set first because the curved path below writes only x and y.
    for (int i = 0; i < 4; ++i) out[i].nType = TPOINT_CONTROL;
    if (IsStraight(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y)) {
        // The point one third of the way from a to b: 0 and 9 give 3, and with the arguments
        // exchanged 6.
        auto third = [](int a, int b) { return Rnd((2.0 * a + b) / 3.0); };
        SetXYKind(out[0], third(p0.x, p1.x), third(p0.y, p1.y), TPOINT_CONTROL);
        SetXYKind(out[1], third(p1.x, p0.x), third(p1.y, p0.y), TPOINT_CONTROL);
        SetXYKind(out[2], third(p1.x, p2.x), third(p1.y, p2.y), TPOINT_CONTROL);
        SetXYKind(out[3], third(p2.x, p1.x), third(p2.y, p1.y), TPOINT_CONTROL);
        return;
    }
    double cx, cy, r;
    Circle(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, cx, cy, r);
    const double a0 = g_GetAngle2(p0.x - cx, p0.y - cy);
    const double a1 = g_GetAngle2(p1.x - cx, p1.y - cy);
    const double a2 = g_GetAngle2(p2.x - cx, p2.y - cy);

    // The order of the three angles decides which way round the arc runs. The second half passes
    // them in rotated order, a1, a2, a0, so both halves turn the same way.
    const double sw1 = Sweep(a0, a1, g_GetDirection(a0, a1, a2));
    InnerPoints(cx, cy, r, a0, sw1, out[0], out[1]);
    LimitArms(r, sw1, p0, p1, out[0], out[1]);

    const double sw2 = Sweep(a1, a2, g_GetDirection(a1, a2, a0));
    InnerPoints(cx, cy, r, a1, sw2, out[2], out[3]);
    LimitArms(r, sw2, p1, p2, out[2], out[3]);
}

void g_ArcToTBeziers(CTPoint* in, CList<CTPoint, CTPoint>& out) {
    // The list is emptied before in is read, so in must not point into its nodes.
    out.RemoveAll();
    CTPoint c[4];
    g_ArcToTBeziers(in, c);
    // These kinds are also left in the caller's array; in[2] keeps the kind it came with.
    in[0].nType = TPOINT_CORNER;
    in[1].nType = TPOINT_SMOOTH;
    out.AddTail(in[0]);
    out.AddTail(c[0]);
    out.AddTail(c[1]);
    out.AddTail(in[1]);
    out.AddTail(c[2]);
    out.AddTail(c[3]);
    out.AddTail(in[2]);
}

// Gives 4 points, one cubic, for an arc up to a half circle and 7 points, two cubics, beyond it.
// Straight input comes back as its three points, kinds unchanged. In the curved cases p1 only
// fixes the circle and the direction and is not in the output.
void g_ArcToTBezier(CTPoint* pts, CList<CTPoint, CTPoint>& out) {
    out.RemoveAll();
    const CTPoint p0 = pts[0], p1 = pts[1], p2 = pts[2];
    double cx = 0, cy = 0, r = 0;
    if (IsStraight(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y) ||
        !g_CalCirPara(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, cx, cy, r)) {
        out.AddTail(p0);
        out.AddTail(p1);
        out.AddTail(p2);
        return;
    }
    const double a0 = g_GetAngle2(p0.x - cx, p0.y - cy);
    const double a1 = g_GetAngle2(p1.x - cx, p1.y - cy);
    const double a2 = g_GetAngle2(p2.x - cx, p2.y - cy);
    const double sweep = Sweep(a0, a2, g_GetDirection(a0, a1, a2));
    pts[0].nType = TPOINT_CORNER;
    CTPoint first = p0;
    first.nType = TPOINT_CORNER;
    out.AddTail(first);
    if (std::fabs(sweep) <= QUORITH_PI) {
        CTPoint c1(0, 0, TPOINT_CONTROL), c2(0, 0, TPOINT_CONTROL);
        InnerPoints(cx, cy, r, a0, sweep, c1, c2);
        out.AddTail(c1);
        out.AddTail(c2);
        out.AddTail(p2);
        return;
    }
    // Beyond a half circle: split at the arc's middle, on the far side of the centre from the chord.
    // The centre truncated, and the mirrored middle, kept inside the int range: a nearly straight
    // arc has its centre far outside it.
    auto trunc = [](double v) { return std::isnan(v) ? 0 : (int)std::clamp(v, (double)INT_MIN, (double)INT_MAX); };
    auto mirror = [](int c, int q) { return (int)std::clamp<int64_t>(2 * (int64_t)c - q, INT_MIN, INT_MAX); };
    const int ccx = trunc(cx), ccy = trunc(cy);
    // The sum is formed in long long because two large int coordinates could overflow before the
    // halving.
    const int mx = (int)(((long long)p0.x + p2.x) / 2), my = (int)(((long long)p0.y + p2.y) / 2);
    const double d = std::hypot((double)p0.x - ccx, (double)p0.y - ccy);
    const double len = std::hypot((double)mx - ccx, (double)my - ccy);
    int qx = ccx, qy = ccy;
    if (len != 0) {
        // Pushes the chord's middle out to the circle; mirroring it through the centre then
        // reaches the arc's middle. For p0 = (3, 4), p2 = (3, -4) and centre (0, 0): middle (3,
        // 0), d = 5, q = (5, 0), M = (-5, 0).
        qx = Rnd(ccx + ((double)mx - ccx) * d / len);
        qy = Rnd(ccy + ((double)my - ccy) * d / len);
    }
    CTPoint M(mirror(ccx, qx), mirror(ccy, qy), TPOINT_SMOOTH, 0);
    CTPoint tri[3] = {p0, M, p2}, c[4];
    g_ArcToTBeziers(tri, c);
    out.AddTail(c[0]);
    out.AddTail(c[1]);
    out.AddTail(M);
    out.AddTail(c[2]);
    out.AddTail(c[3]);
    out.AddTail(p2);
}

// Inner points for the part of the arc from p0 to p1 only; p2 helps fix the circle and tells which
// way round to go.
void g_GetTBezierCtrlPoint(int x0, int y0, int x1, int y1, int x2, int y2, int& c1x, int& c1y, int& c2x, int& c2y) {
    auto chordThirds = [&]() {
        c1x = Rnd((2.0 * x0 + x1) / 3.0);
        c1y = Rnd((2.0 * y0 + y1) / 3.0);
        c2x = Rnd((x0 + 2.0 * x1) / 3.0);
        c2y = Rnd((y0 + 2.0 * y1) / 3.0);
    };
    if (IsStraight(x0, y0, x1, y1, x2, y2)) {
        chordThirds();
        return;
    }
    double cx, cy, r;
    Circle(x0, y0, x1, y1, x2, y2, cx, cy, r);
    const double a0 = g_GetAngle2(x0 - cx, y0 - cy);
    const double a1 = g_GetAngle2(x1 - cx, y1 - cy);
    const double a2 = g_GetAngle2(x2 - cx, y2 - cy);
    const int dir = g_GetDirection(a0, a1, a2);
    // The angles of p0 and p1 coincide, so no direction can be told and the chord is divided in
    // thirds, as for straight input.
    if (dir == -1) {
        chordThirds();
        return;
    }
    const double sweep = Sweep(a0, a1, dir);
    CTPoint c1, c2;
    InnerPoints(cx, cy, r, a0, sweep, c1, c2);
    if (std::fabs(sweep) > QUORITH_PI) {
        // K is the rest of the circle, below pi here, so the divisor lies between 1 and 3. The
        // shorter of the two lengths wins: at a sweep of 270 degrees they are about 0.586 r and
        // 0.707 r, so H is 0.586 r.
        const double K = QUORITH_2PI - std::fabs(sweep);
        const double H = std::min(std::hypot((double)x0 - x1, (double)y0 - y1) / (2.0 * std::cos(K / 2.0) + 1.0),
                                  std::fabs(r * std::cos((K - QUORITH_PI) / 2.0)));
        SetArm(c1, x0, y0, H);
        SetArm(c2, x1, y1, H);
    }
    c1x = c1.x;
    c1y = c1.y;
    c2x = c2.x;
    c2y = c2.y;
}
