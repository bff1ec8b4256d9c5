// Angles, directions and circles.
#include "quorith/angles.h"

#include <climits>
#include <cmath>

#include "quorith/numbers.h"

// Brings a into the range from 0 up to period by removing whole periods in one step, without a
// loop. With period 360, -450 gives trunc(-1.25) = -1, so a becomes -90 and the last addition
// makes it 270.
static void Normalize(double& a, double period) {
    if (a < 0) {
        a -= std::trunc(a / period) * period;
        if (a < 0) a += period;
    } else if (a >= period) {
        a -= std::trunc(a / period) * period;
        // Rounding in the subtraction can leave a at a full period, so one more is taken off.
        if (a >= period) a -= period;
    }
}

void g_NormalizeAngle(double& a) { Normalize(a, QUORITH_2PI); }
void g_NormalizeAngle2(double& a) { Normalize(a, 360.0); }

// Direction by quadrant from t = atan(|dy/dx|), y taken as given.
static double Direction(double dx, double dy) {
    // A vertical vector is settled here because the quotient below would divide by zero. The zero
    // vector gives -2 pi, a value no real direction has; g_NormalizeAngle turns it into 0.
    if (dx == 0) {
        if (dy > 0) return QUORITH_PI / 2;
        if (dy < 0) return 3 * QUORITH_PI / 2;
        return -QUORITH_2PI;
    }
    double t = std::atan(std::fabs(dy / dx));
    // The arctangent of the absolute slope covers only the first quadrant, and the signs unfold
    // it. For (-1, 1), t is pi/4 and the result 3 pi/4.
    if (dx > 0) return dy >= 0 ? t : QUORITH_2PI - t;
    return dy > 0 ? QUORITH_PI - t : QUORITH_PI + t;
}

double g_GetAngle(int dx, int dy) { return Direction(dx, dy); }
// Mode 3 uses y as stored; other modes negate it, so angles grow counter-clockwise on a y-down
// screen. The cast comes before the minus so that the smallest int can be negated.
double g_GetAngle(CPoint v, int mode) { return mode == 3 ? Direction(v.x, v.y) : Direction(v.x, -(double)v.y); }
double g_GetAngle2(double dx, double dy) { return Direction(dx, dy); }
double g_GetAngle2(double dx, double dy, int mode) { return Direction(dx, mode == 3 ? dy : -dy); }

double g_GetLineAngle(tagPOINT p1, tagPOINT p2) {
    // The y difference is taken backwards on purpose: it flips the y-down screen, so a line
    // running upwards has an angle between 0 and pi.
    return Direction((double)p2.x - p1.x, (double)p1.y - p2.y);
}

// Signed direction from point 1 to point 2 in (-pi, pi], with y flipped for the screen. Coincident
// points give 0 here, whereas Direction gives -2 pi. From (0, 0) to (-1, 1), t is pi/4 and the
// result -3 pi/4.
static double CalcuAngle(double x1, double y1, double x2, double y2) {
    if (x1 - x2 == 0) {
        if (y1 == y2) return 0;
        return y2 < y1 ? QUORITH_PI / 2 : -QUORITH_PI / 2;
    }
    double t = std::atan(std::fabs((y1 - y2) / (x1 - x2)));
    if (x2 < x1) return y1 >= y2 ? QUORITH_PI - t : t - QUORITH_PI;
    return y1 >= y2 ? t : -t;
}

double g_CalcuAngle(int x1, int y1, int x2, int y2) { return CalcuAngle(x1, y1, x2, y2); }
double g_CalcuAngle(double x1, double y1, double x2, double y2) { return CalcuAngle(x1, y1, x2, y2); }

// Direction from point 1 to point 2 in [0, 2 pi), y as stored, found by arccosine. Despite their
// names, s holds the cosine and c the sine. Points closer than 1e-15 give 0, which also avoids the
// division.
double g_GetAngleToX(double x1, double y1, double x2, double y2) {
    double d = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    if (d < 1e-15) return 0;
    double c = (y2 - y1) / d;
    double s = (x2 - x1) / d;
    // Rounding can leave the cosine a hair outside [-1, 1].
    if (s > 1) s = 1;
    if (s < -1) s = -1;
    // The arccosine covers only 0 to pi, so a negative sine selects the other half turn. A sine
    // within 1e-15 of zero counts as zero; otherwise a direction a hair below the x axis would
    // come out near 2 pi instead of 0.
    if (c > 0 || std::fabs(c) < 1e-15) return std::acos(s);
    return QUORITH_2PI - std::acos(s);
}

// Each half-axis belongs to exactly one region: positive x to 1, positive y to 2, negative x to 3,
// negative y to 4. The origin fits none and gives -1.
static int Region(double x, double y) {
    if (x > 0 && y >= 0) return 1;
    if (x <= 0 && y > 0) return 2;
    if (x < 0 && y <= 0) return 3;
    if (x >= 0 && y < 0) return 4;
    return -1;
}

int g_GetRegion(int x, int y) { return Region(x, y); }
int g_GetRegion2(double x, double y) { return Region(x, y); }

// Angle at v, counter-clockwise on the y-down screen, from the ray to point 3 round to the ray to
// point 1, in [0, 2 pi). With v at the origin, point 3 at (1, 0) and point 1 at (0, -1) it is
// pi/2; exchanging the two points gives 3 pi/2.
double g_GetCrossAngle(double x1, double y1, double xv, double yv, double x3, double y3) {
    double h = Direction(x3 - xv, yv - y3);
    double l = Direction(x1 - xv, yv - y1);
    g_NormalizeAngle(h);
    g_NormalizeAngle(l);
    double r = l - h;
    if (h > l) r += QUORITH_2PI;
    return r;
}

double g_GetCrossAngle(tagPOINT p1, tagPOINT v, tagPOINT p3) {
    return g_GetCrossAngle((double)p1.x, (double)p1.y, (double)v.x, (double)v.y, (double)p3.x, (double)p3.y);
}

// Size of the turn from a1 to a2, never negative: dir 0 goes by decreasing angles, dir 1 by
// increasing ones. From 10 to 350 degrees that is 20 for dir 0 and 340 for dir 1. Equal angles
// give 0, not a full turn.
double g_GetCrossAngle(double a1, double a2, int dir) {
    g_NormalizeAngle(a1);
    g_NormalizeAngle(a2);
    if (dir == 0) return a1 < a2 ? a1 - a2 + QUORITH_2PI : a1 - a2;
    if (dir == 1) return a2 < a1 ? a2 - a1 + QUORITH_2PI : a2 - a1;
    return 0;
}

double g_GetAngleAt(double a1, double a2, int dir, double t) {
    double sweep = g_GetCrossAngle(a1, a2, dir);
    g_NormalizeAngle(a1);
    g_NormalizeAngle(a2);
    // For dir 0, t runs from a2 at 0 to a1 at 1, the reverse of dir 1. The result is not
    // normalized: a1 = 10 and a2 = 350 degrees with t = 1 give 370.
    if (dir == 0) return a2 + t * sweep;
    if (dir == 1) return a1 + t * sweep;
    return 0;
}

// Tells whether a, b, c follow each other by increasing (1) or decreasing (0) angle round the
// circle; -1 when a equals b. The order is cyclic: 350, 10, 90 degrees has a > b but neither
// exception holds, so it gives 1.
int g_GetDirection(double a, double b, double c) {
    g_NormalizeAngle(a);
    g_NormalizeAngle(b);
    g_NormalizeAngle(c);
    if (a > b) return (b > c || c > a) ? 0 : 1;
    if (a < b) return (c > b || c < a) ? 1 : 0;
    return -1;
}

int g_GetDirection(CPoint p1, CPoint p2, CPoint p3) {
    // g_CalCirPara reads elements 1 to 3 of these arrays; element 0 is only padding.
    int x[4] = {0, p1.x, p2.x, p3.x};
    int y[4] = {0, p1.y, p2.y, p3.y};
    int r = 0, cx = 0, cy = 0;
    double rd = 0, cxd = 0, cyd = 0;
    LONG rl = 0;
    g_CalCirPara(x, y, &r, &cx, &cy, &rd, &cxd, &cyd, &rl);
    return g_GetDirection(Direction(p1.x - cxd, p1.y - cyd), Direction(p2.x - cxd, p2.y - cyd),
                          Direction(p3.x - cxd, p3.y - cyd));
}

namespace {
// Outputs of the bisector method; each flag says whether the value was reached and written.
struct Circle {
    // The flags are set in the order cx, cy, r, so hasR implies the other two.
    bool hasCx = false, hasCy = false, hasR = false;
    double cx = 0, cy = 0, r = 0;
};

// Slope of the perpendicular bisector in stored y-down coordinates. CalcuAngle has y flipped,
// which is why pi/2 minus its angle is used. For (0, 0) and (2, 2) it gives -pi/4, b is 3 pi/4,
// then -pi/4, and the slope -1.
double BisectorSlope(double x1, double y1, double x2, double y2) {
    double b = QUORITH_PI / 2 - CalcuAngle(x1, y1, x2, y2);
    if (b > QUORITH_PI / 2) b -= QUORITH_PI;
    // A horizontal chord has a vertical bisector; a finite slope of size 1e10 keeps the line
    // equations usable.
    if (std::fabs(std::fabs(b) - QUORITH_PI / 2) < 1e-10) return b < 0 ? -1e10 : 1e10;
    return std::tan(b);
}

// Intersects the bisectors of the first two chords, each written as y = k x + c. For (0, 0), (2,
// 2), (4, 0): k1 = -1, c1 = 2, k2 = 1, c2 = -2, so the centre is (2, 0) and the radius 2.
Circle Bisectors(double x1, double y1, double x2, double y2, double x3, double y3) {
    Circle c;
    if ((x1 == x2 && y1 == y2) || (x2 == x3 && y2 == y3) || (x1 == x3 && y1 == y3)) return c;
    double k1 = BisectorSlope(x1, y1, x2, y2);
    double k2 = BisectorSlope(x2, y2, x3, y3);
    // Parallel bisectors mean collinear points; no flag is set and the division below is avoided.
    if (std::fabs(k1 - k2) < 1e-10) return c;
    double c1 = (y1 + y2) / 2 - k1 * (x1 + x2) / 2;
    double c2 = (y2 + y3) / 2 - k2 * (x2 + x3) / 2;
    double cx = (c1 - c2) / (k2 - k1);
    if (std::fabs(cx) > 2e11) return c;
    c.cx = cx;
    c.hasCx = true;
    double cy = k1 * cx + c1;
    if (std::fabs(cy) > 2e11) return c;
    c.cy = cy;
    c.hasCy = true;
    double r = std::sqrt((x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy));
    if (r > 2e11) return c;
    c.r = r;
    c.hasR = true;
    return c;
}

// The limit 2e9 lies under the int maximum of 2147483647, so values that pass can be rounded to
// int.
bool InIntRange(const Circle& c) {
    return c.hasR && std::fabs(c.r) < 2e9 && std::fabs(c.cx) < 2e9 && std::fabs(c.cy) < 2e9;
}
}  // namespace

// A result of 0 does not mean untouched outputs: a circle between 2e9 and 2e11 is still written to
// c and r. Without a radius, r is 0.
int g_CalCirPara(dPOINT pts[3], dPOINT& c, double& r) {
    r = 0;
    Circle k = Bisectors(pts[0].x, pts[0].y, pts[1].x, pts[1].y, pts[2].x, pts[2].y);
    if (k.hasCx) c.x = k.cx;
    if (k.hasCy) c.y = k.cy;
    if (k.hasR) r = k.r;
    return InIntRange(k) ? 1 : 0;
}

void g_CalCirPara(int* x, int* y, int* r, int* cx, int* cy, double* rd, double* cxd, double* cyd, LONG* rl) {
    *r = 0;
    *rd = 0;
    *rl = 0;
    Circle k = Bisectors(x[1], y[1], x[2], y[2], x[3], y[3]);
    if (k.hasCx) *cxd = k.cx;
    if (k.hasCy) *cyd = k.cy;
    if (!k.hasR) return;
    *rd = k.r;
    // Plain half here, not the library bias.
    double h = k.r + 0.5;
    *rl = h >= 2147483647.0 ? INT_MAX : (LONG)h;
    // Out of int range, r stays 0 while the double outputs may be filled. g_FindCenter and
    // g_IsPointAtCircle read that 0 as no usable circle.
    if (InIntRange(k)) {
        *r = g_FloatToInt(k.r);
        *cx = g_FloatToInt(k.cx);
        *cy = g_FloatToInt(k.cy);
    }
}

int g_CalCirPara(double x1, double y1, double x2, double y2, double x3, double y3, double& cx, double& cy,
                 double& r) {
    // g is twice the cross product of the chords, zero for collinear points; the outputs are then
    // left alone. For (0, 0), (2, 2), (4, 0): g = -16, h = 8, m = 16, giving centre (2, 0).
    double g = 2 * ((y3 - y2) * (x2 - x1) - (x3 - x2) * (y2 - y1));
    if (std::fabs(g) < 1e-15) return 0;
    double h = (x1 + x2) * (x2 - x1) + (y1 + y2) * (y2 - y1);
    double m = (x1 + x3) * (x3 - x1) + (y1 + y3) * (y3 - y1);
    cx = (h * (y3 - y1) - m * (y2 - y1)) / g;
    cy = (m * (x2 - x1) - h * (x3 - x1)) / g;
    r = std::sqrt((x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy));
    return 1;
}

int g_FindCenter(int x1, int y1, int x2, int y2, int x3, int y3, double* cx, double* cy, double* r) {
    int x[4] = {0, x1, x2, x3};
    int y[4] = {0, y1, y2, y3};
    int ir = 0, icx = 0, icy = 0;
    LONG rl = 0;
    g_CalCirPara(x, y, &ir, &icx, &icy, r, cx, cy, &rl);
    return ir != 0 ? 1 : -1;
}

// Returns 0 when p lies within tol of the circle, limits included, 1 when it does not, and 2 when
// the three points give no usable circle.
int g_IsPointAtCircle(CTPoint pts[3], CTPoint p, double tol) {
    int x[4] = {0, pts[0].x, pts[1].x, pts[2].x};
    int y[4] = {0, pts[0].y, pts[1].y, pts[2].y};
    int ir = 0, icx = 0, icy = 0;
    double rd = 0, cxd = 0, cyd = 0;
    LONG rl = 0;
    g_CalCirPara(x, y, &ir, &icx, &icy, &rd, &cxd, &cyd, &rl);
    if (ir == 0) return 2;
    double d = std::sqrt((p.x - cxd) * (p.x - cxd) + (p.y - cyd) * (p.y - cyd));
    return (rd - tol <= d && d <= rd + tol) ? 0 : 1;
}

// Signed difference of the directions to points 2 and 3, brought into (-pi, pi]. Directions 0 and
// 3 pi/2 differ by -3 pi/2, which becomes pi/2. A point coinciding with the vertex gives 1e-15
// rather than an exact 0.
double g_Get3PointAngle(double xv, double yv, double x2, double y2, double x3, double y3) {
    double dx2 = x2 - xv, dy2 = y2 - yv, dx3 = x3 - xv, dy3 = y3 - yv;
    if ((dx2 == 0 && dy2 == 0) || (dx3 == 0 && dy3 == 0)) return 1e-15;
    double d = Direction(dx2, dy2) - Direction(dx3, dy3);
    if (d > QUORITH_PI) d -= QUORITH_2PI;
    else if (d <= -QUORITH_PI) d += QUORITH_2PI;
    return d;
}

double g_Get3PointAngle(const CTPoint& v, const CTPoint& p2, const CTPoint& p3) {
    return g_Get3PointAngle((double)v.x, (double)v.y, (double)p2.x, (double)p2.y, (double)p3.x, (double)p3.y);
}

// Cosine of the angle between segments 0-1 and 2-3, from their dot product. Both segments must
// have a length, since it is divided by the product of the two.
double g_GetCosPoint(CTPoint pts[4]) {
    double dx1 = (double)pts[1].x - pts[0].x, dy1 = (double)pts[1].y - pts[0].y;
    double dx2 = (double)pts[3].x - pts[2].x, dy2 = (double)pts[3].y - pts[2].y;
    return (dx1 * dx2 + dy1 * dy2) / (std::sqrt(dx1 * dx1 + dy1 * dy1) * std::sqrt(dx2 * dx2 + dy2 * dy2));
}

void g_RotationPoint(const CTPoint& c, CTPoint& p, const double& angle) {
    // Turns by the opposite of angle, so a positive angle is counter-clockwise on the y-down
    // screen: pi/2 moves (10, 0) about the origin to (0, -10).
    double t = angle < 0 ? std::fabs(angle) : QUORITH_2PI - angle;
    double dx = (double)p.x - c.x, dy = (double)p.y - c.y;
    double ct = std::cos(t), st = std::sin(t);
    p.x = c.x + g_FloatToInt(dx * ct - dy * st);
    p.y = c.y + g_FloatToInt(dx * st + dy * ct);
}

void g_RotatePoint(double* x, double* y, double angle) {
    double c = std::cos(angle), s = std::sin(angle);
    // Both results are computed before either is stored, because each needs the old x and y. Here
    // pi/2 takes (1, 0) to (0, 1), the opposite sense of g_RotationPoint.
    double nx = *x * c - *y * s;
    double ny = *y * c + *x * s;
    *x = nx;
    *y = ny;
}

void g_RotatePointAt(double* x, double* y, tagPOINT c, double angle) {
    double dx = *x - c.x, dy = *y - c.y;
    g_RotatePoint(&dx, &dy, angle);
    *x = dx + c.x;
    *y = dy + c.y;
}

void g_RotatePointAt(dPOINT& p, dPOINT c, double angle, int mode) {
    // Modes other than 3 flip y before the turn and back afterwards, so pi/2 takes (1, 0) about
    // the origin to (0, -1) instead of (0, 1).
    double sy = mode == 3 ? 1.0 : -1.0;
    double dx = p.x - c.x, dy = sy * p.y - sy * c.y;
    g_RotatePoint(&dx, &dy, angle);
    p.x = dx + c.x;
    p.y = sy * (dy + sy * c.y);
}
