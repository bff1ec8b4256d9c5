// Points on segments and distances between points, lines and segments.
#include "quorith/lines.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "quorith/angles.h"
#include "quorith/numbers.h"

// Finds points on, beside and beyond segments, measures distances to them, and snaps a moving
// point to fixed directions. Intermediate values are held in double and g_FloatToInt brings them
// back to integer coordinates, while the midpoint and the cross product of g_IsPtOnLineEx use
// 64-bit integers. g_GetMinMaxDistPointOnLine does the search bounded by the segment's ends;
// g_FixPointAtline, g_IsPtOnLine and g_IsPtOnLine2 reach it through Nearest. By contrast
// g_DistOfPointToLine, g_GetVerticalPoint and g_IsPtOnLineEx treat a and b as two points of an
// infinite line.
static double Dist(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

// The sum is taken in 64 bits because two int coordinates can exceed 32. Division truncates
// towards zero, so -3 and 0 give -1, not -2.
void g_GetMiddlePoint(const CTPoint& a, const CTPoint& b, CTPoint& m) {
    m.x = (int)(((int64_t)a.x + b.x) / 2);
    m.y = (int)(((int64_t)a.y + b.y) / 2);
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range land on the line beyond
// the ends. Widening b.x first keeps the difference from overflowing.
CPoint g_GetPointAt(tagPOINT a, tagPOINT b, double t) {
    return CPoint(g_FloatToInt(a.x + t * ((double)b.x - a.x)), g_FloatToInt(a.y + t * ((double)b.y - a.y)));
}

CTPoint g_GetPointAt(int x1, int y1, int x2, int y2, double t) {
    return CTPoint(g_FloatToInt(x1 + t * ((double)x2 - x1)), g_FloatToInt(y1 + t * ((double)y2 - y1)));
}

// Point at distance d from a towards b; callers handle a == b.
static void PointAtDist(double ax, double ay, double bx, double by, double d, LONG& x, LONG& y) {
    // With a = (0,0), b = (30,40) and d = 25, t is 0.5 and the point is (15,20). A negative d
    // lands behind a, and one above the length lands past b.
    double t = d / Dist(ax, ay, bx, by);
    x = g_FloatToInt(ax + (bx - ax) * t);
    y = g_FloatToInt(ay + (by - ay) * t);
}

CPoint g_GetPointAt2(tagPOINT a, tagPOINT b, double d) {
    // Coincident ends give no direction and would make PointAtDist divide by zero.
    if (a.x == b.x && a.y == b.y) return CPoint(a.x, a.y);
    CPoint r;
    PointAtDist(a.x, a.y, b.x, b.y, d, r.x, r.y);
    return r;
}

CTPoint g_GetPointAt2(CTPoint& a, const CTPoint& b, double d) {
    if (a.x == b.x && a.y == b.y) return a;
    LONG x, y;
    PointAtDist(a.x, a.y, b.x, b.y, d, x, y);
    return CTPoint(x, y);
}

// Moves a outwards by da and b outwards by db; negative amounts pull the ends inwards. Coincident
// ends stay as they are. Axis-parallel segments are handled apart, so their shared coordinate is
// never touched by rounding.
template <class P>
static void Extend(P& a, P& b, double da, double db) {
    if (a.x == b.x && a.y == b.y) return;
    if (a.x == b.x) {
        if (a.y < b.y) {
            a.y = g_FloatToInt(a.y - da);
            b.y = g_FloatToInt(b.y + db);
        } else {
            a.y = g_FloatToInt(a.y + da);
            b.y = g_FloatToInt(b.y - db);
        }
        return;
    }
    if (a.y == b.y) {
        if (a.x < b.x) {
            a.x = g_FloatToInt(a.x - da);
            b.x = g_FloatToInt(b.x + db);
        } else {
            a.x = g_FloatToInt(a.x + da);
            b.x = g_FloatToInt(b.x - db);
        }
        return;
    }
    // Both ends are copied first, because a is overwritten before the new b is worked out from it.
    double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    double L = Dist(ax, ay, bx, by);
    LONG x, y;
    // Each end is measured from the opposite one. For (0,0)-(30,40) with da = 10 and db = 5, L is
    // 50: going 60 from b gives a = (-6,-8), and going 55 from the old a gives b = (33,44).
    PointAtDist(bx, by, ax, ay, L + da, x, y);
    a.x = x;
    a.y = y;
    PointAtDist(ax, ay, bx, by, L + db, x, y);
    b.x = x;
    b.y = y;
}

void g_ExtrendLine(tagPOINT& a, tagPOINT& b, double da, double db) { Extend(a, b, da, db); }
void g_ExtrendLine(CPoint& a, CPoint& b, double da, double db) { Extend(a, b, da, db); }
void g_ExtrendLine(CTPoint& a, CTPoint& b, double da, double db) { Extend(a, b, da, db); }

// Places out on the ray from a through b, d past b when extend is set and d from a otherwise.
template <class P>
static void PointOnRay(const P& a, const P& b, P& out, double d, bool extend) {
    double c = Dist(a.x, a.y, b.x, b.y);
    double s = extend ? c + d : d;
    // Without a direction, out is set to a only if the requested distance is below 1e-15;
    // otherwise it keeps the caller's value, so callers should initialise it.
    if (c < 1e-15) {
        if (s < 1e-15) {
            out.x = a.x;
            out.y = a.y;
        }
        return;
    }
    out.x = g_FloatToInt(a.x + ((double)b.x - a.x) * s / c);
    out.y = g_FloatToInt(a.y + ((double)b.y - a.y) * s / c);
}

void g_GetLineExtendPoint(CTPoint& a, CTPoint& b, CTPoint& out, double d) { PointOnRay(a, b, out, d, true); }
void g_GetLineExtendPoint(CPoint& a, CPoint& b, CPoint& out, double d) { PointOnRay(a, b, out, d, true); }
void g_GetLineInnerPoint(CTPoint& a, CTPoint& b, CTPoint& out, double d) { PointOnRay(a, b, out, d, false); }
void g_GetLineInnerPoint(CPoint& a, CPoint& b, CPoint& out, double d) { PointOnRay(a, b, out, d, false); }

// Fills quad with the corners of the segment grown by w on both sides and past both ends; a single
// point becomes a square of side 2w. On sloped segments a and b themselves are moved outwards, so
// a caller that still needs the old ends must copy them.
void g_WidenLine(CPoint& a, CPoint& b, int w, tagPOINT quad[4]) {
    if (a.x == b.x && a.y == b.y) {
        quad[0] = {a.x - w, a.y - w};
        quad[1] = {a.x + w, a.y - w};
        quad[2] = {a.x + w, a.y + w};
        quad[3] = {a.x - w, a.y + w};
    } else if (a.x == b.x) {
        // The sign makes each end grow away from the other, whichever way the segment runs.
        int s = b.y < a.y ? -w : w;
        quad[0] = {a.x - w, a.y - s};
        quad[1] = {a.x + w, a.y - s};
        quad[2] = {a.x + w, b.y + s};
        quad[3] = {a.x - w, b.y + s};
    } else if (a.y == b.y) {
        int s = b.x < a.x ? -w : w;
        quad[0] = {a.x - s, a.y - w};
        quad[1] = {b.x + s, a.y - w};
        quad[2] = {b.x + s, a.y + w};
        quad[3] = {a.x - s, a.y + w};
    } else {
        CPoint a0 = a;
        g_ExtrendLine(a, b, w, w);
        // The shift of a during the extension is a vector of length about w along the line, and
        // turning it a quarter gives the side offset. For (0,0)-(30,40) and w = 10, a moves to
        // (-6,-8), so ex = 6, ey = 8 and the offset is (8,-6); quad[0] becomes (2,-14).
        int ex = std::abs(a.x - a0.x), ey = std::abs(a.y - a0.y);
        int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
        int nx = sy * ey, ny = -sx * ex;
        quad[0] = {a.x + nx, a.y + ny};
        quad[1] = {b.x + nx, b.y + ny};
        quad[2] = {b.x - nx, b.y - ny};
        quad[3] = {a.x - nx, a.y - ny};
    }
}

double g_DistOfTwoPoint(int x1, int y1, int x2, int y2) { return Dist(x1, y1, x2, y2); }
double g_DistOfTwoPoint(tagPOINT p1, tagPOINT p2) { return Dist(p1.x, p1.y, p2.x, p2.y); }
double g_DistOfTwoPoint(CTPoint p1, CTPoint p2) { return Dist(p1.x, p1.y, p2.x, p2.y); }
void g_DistOfTwoPoint(int x1, int y1, int x2, int y2, double& d) { d = Dist(x1, y1, x2, y2); }
void g_DistOfTwoPoint(double x1, double y1, double x2, double y2, double& d) { d = Dist(x1, y1, x2, y2); }
double g_DistOfTwoPoint(double x1, double y1, double x2, double y2) { return Dist(x1, y1, x2, y2); }

// Divides the cross product by the length, which gives the distance to the infinite line and not
// to the segment. For p = (0,5), a = (0,0), b = (3,4) that is 15 / 5 = 3.
double g_DistOfPointToLine(int px, int py, int ax, int ay, int bx, int by) {
    double dx = (double)bx - ax, dy = (double)by - ay;
    double L2 = dx * dx + dy * dy;
    // With integer ends a squared length below 1 means a equals b, so the distance to that point
    // is used.
    if (L2 < 1) return Dist(px, py, bx, by);
    return std::fabs(((double)py - ay) * dx - ((double)px - ax) * dy) / std::sqrt(L2);
}

double g_DistOfPointToLine(tagPOINT p, tagPOINT a, tagPOINT b) {
    return g_DistOfPointToLine(p.x, p.y, a.x, a.y, b.x, b.y);
}

double g_DistOfPointToLine(const CTPoint& p, const CTPoint& a, const CTPoint& b) {
    return g_DistOfPointToLine(p.x, p.y, a.x, a.y, b.x, b.y);
}

tagPOINT g_GetVerticalPoint(int px, int py, int ax, int ay, int bx, int by) {
    if (ay == by) return {px, ay};
    if (ax == bx) return {ax, py};
    // Horizontal and vertical lines have returned by now, so k is finite and not zero and both px
    // / k and 1 / k are defined.
    double k = ((double)by - ay) / ((double)bx - ax);
    double c = ay - k * ax;
    // Intersects y = kx + c with the perpendicular through p. For p = (0,10) and the line
    // (0,0)-(10,10), x is 10 / 2 = 5 and y follows as 5.
    LONG x = g_FloatToInt((py + px / k - c) / (k + 1 / k));
    // y is derived from the already rounded x, whereas g_GetMinMaxDistPointOnLine rounds both
    // coordinates from the unrounded foot.
    LONG y = g_FloatToInt(x * k + c);
    return {x, y};
}

tagPOINT g_GetVerticalPoint(tagPOINT p, tagPOINT a, tagPOINT b) {
    return g_GetVerticalPoint(p.x, p.y, a.x, a.y, b.x, b.y);
}

void g_GetMinMaxDistPointOnLine(int px, int py, int ax, int ay, int bx, int by, double& dMin, double& dMax,
                                CPoint& nearest, CPoint& farthest) {
    double da = Dist(px, py, ax, ay), db = Dist(px, py, bx, by);
    // Distance along a segment peaks at an end, so comparing the two ends is enough; a tie goes to
    // a.
    if (da >= db) {
        farthest = CPoint(ax, ay);
        dMax = da;
    } else {
        farthest = CPoint(bx, by);
        dMax = db;
    }
    if (ay != by && ax != bx) {
        double k = ((double)by - ay) / ((double)bx - ax);
        double t = (py + px / k - (ay - ax * k)) / (k + 1 / k);
        // On a sloped line x alone tells whether the foot lies between the ends. If it does not,
        // control falls through to the nearer end.
        if (std::min(ax, bx) <= t && t <= std::max(ax, bx)) {
            double fy = t * k + ay - ax * k;
            nearest = CPoint(g_FloatToInt(t), g_FloatToInt(fy));
            // Measured to the rounded foot, so dMin always matches the point handed back.
            dMin = Dist(px, py, nearest.x, nearest.y);
            return;
        }
    } else if (ay != by) {
        if (std::min(ay, by) <= py && py <= std::max(ay, by)) {
            dMin = std::fabs((double)px - ax);
            nearest = CPoint(ax, py);
            return;
        }
    } else {
        // Coincident ends also arrive here; the range is then a single x, and when px differs the
        // end comparison below picks a.
        if (std::min(ax, bx) <= px && px <= std::max(ax, bx)) {
            dMin = std::fabs((double)py - ay);
            nearest = CPoint(px, ay);
            return;
        }
    }
    if (da <= db) {
        nearest = CPoint(ax, ay);
        dMin = da;
    } else {
        nearest = CPoint(bx, by);
        dMin = db;
    }
}

void g_GetMinMaxDistFromPointToLine(int px, int py, int ax, int ay, int bx, int by, double& dMin, double& dMax) {
    CPoint n, f;
    g_GetMinMaxDistPointOnLine(px, py, ax, ay, bx, by, dMin, dMax, n, f);
}

double g_GetMinDistPointOnLine(int px, int py, int ax, int ay, int bx, int by, int& nx, int& ny) {
    double dMin, dMax;
    CPoint n, f;
    g_GetMinMaxDistPointOnLine(px, py, ax, ay, bx, by, dMin, dMax, n, f);
    nx = n.x;
    ny = n.y;
    return dMin;
}

static double Nearest(int px, int py, int ax, int ay, int bx, int by, CPoint& n) {
    double dMin, dMax;
    CPoint f;
    g_GetMinMaxDistPointOnLine(px, py, ax, ay, bx, by, dMin, dMax, n, f);
    return dMin;
}

int g_FixPointAtline(CTPoint p, CTPoint a, CTPoint b, CTPoint& out, double tol) {
    CPoint n;
    // The comparison is strict, so a tol of 0 accepts nothing, and the negated form also rejects
    // NaN. On 0, out is left unchanged.
    if (!(Nearest(p.x, p.y, a.x, a.y, b.x, b.y, n) < tol)) return 0;
    out.x = n.x;
    out.y = n.y;
    return 1;
}

int g_FixPointAtline(CPoint p, CPoint a, CPoint b, CPoint& out, double tol) {
    CPoint n;
    if (!(Nearest(p.x, p.y, a.x, a.y, b.x, b.y, n) < tol)) return 0;
    out = n;
    return 1;
}

// Without a tolerance this always moves out to the nearest point of the segment and returns 1.
int g_FixPointAtline(CTPoint p, CTPoint a, CTPoint b, CTPoint& out) {
    CPoint n;
    Nearest(p.x, p.y, a.x, a.y, b.x, b.y, n);
    out.x = n.x;
    out.y = n.y;
    return 1;
}

// Succeeds when the rounded nearest point is p itself. On (0,0)-(3,2) the foot of (1,1) is about
// (1.15,0.77), which rounds to (1,1), so the point counts as on the line.
int g_IsPtOnLine(int px, int py, int ax, int ay, int bx, int by) {
    CPoint n;
    return Nearest(px, py, ax, ay, bx, by, n) < 1e-15 ? 1 : 0;
}

int g_IsPtOnLine2(int px, int py, int ax, int ay, int bx, int by, double tol) {
    CPoint n;
    return Nearest(px, py, ax, ay, bx, by, n) < tol ? 1 : 0;
}

int g_IsPtOnLineEx(CPoint p, CPoint a, CPoint b, double tol) {
    // Taken in 64 bits: 32-bit products overflow for points far apart.
    int64_t c = ((int64_t)a.y - b.y) * ((int64_t)b.x - p.x) - ((int64_t)b.y - p.y) * ((int64_t)a.x - b.x);
    // c is the distance from the line times the length of ab, so tol is an area: a point 1 off a
    // segment 100 long gives 100. The ends do not bound the test.
    return std::fabs((double)c) < tol ? 1 : 0;
}

static double SnapDegrees(const CTPoint& anchor, const CTPoint& cur) {
    return g_GetAngleToX(anchor.x, anchor.y, cur.x, cur.y) * 180.0 / QUORITH_PI;
}

// Drops the smaller offset and leaves the other coordinate alone, so unlike the 45 and 15 degree
// versions it does not keep the distance to the anchor.
void g_ResetCurPointTo90(CTPoint anchor, CTPoint& cur) {
    double t = SnapDegrees(anchor, cur);
    if ((t >= 45 && t < 135) || (t >= 225 && t < 315))
        cur.x = anchor.x;
    else
        cur.y = anchor.y;
}

static void PlaceAt(const CTPoint& anchor, CTPoint& cur, double ux, double uy) {
    // The distance must be read before cur is overwritten; the offset is rounded by itself and
    // then added to the anchor.
    double d = Dist(anchor.x, anchor.y, cur.x, cur.y);
    cur.x = anchor.x + g_FloatToInt(d * ux);
    cur.y = anchor.y + g_FloatToInt(d * uy);
}

void g_ResetCurPointTo45(CTPoint anchor, CTPoint& cur) {
    static const double u[4][2] = {
        {0.70710678, 0.70710678}, {-0.70710678, 0.70710678}, {-0.70710678, -0.70710678}, {0.70710678, -0.70710678}};
    double t = SnapDegrees(anchor, cur);
    // Each quadrant has just its diagonal as target, never an axis: 100 degrees picks k = 1, and
    // at distance 10 the offset is (-7,7).
    int k = t < 90 ? 0 : t < 180 ? 1 : t < 270 ? 2 : 3;
    PlaceAt(anchor, cur, u[k][0], u[k][1]);
}

void g_ResetCurPointTo15(CTPoint anchor, CTPoint& cur) {
    // cos and sin of 15k degrees, to the precision the snapping has always used.
    static const double u[24][2] = {
        {1, 0}, {0.9659258, 0.258819}, {0.866025, 0.5}, {0.70710678, 0.70710678}, {0.5, 0.866025},
        {0.258819, 0.9659258}, {0, 1}, {-0.258819, 0.9659258}, {-0.5, 0.866025}, {-0.70710678, 0.70710678},
        {-0.866025, 0.5}, {-0.9659258, 0.258819}, {-1, 0}, {-0.9659258, -0.258819}, {-0.866025, -0.5},
        {-0.70710678, -0.70710678}, {-0.5, -0.866025}, {-0.258819, -0.9659258}, {0, -1},
        {0.258819, -0.9659258}, {0.5, -0.866025}, {0.70710678, -0.70710678}, {0.866025, -0.5},
        {0.9659258, -0.258819}};
    double t = SnapDegrees(anchor, cur);
    int k = 0;
    // Sector k runs from 15k - 7 up to but not including 15k + 8 degrees, so 22 gives 1 and 23
    // gives 2. Angles below 8 or from 353 on wrap to sector 0.
    if (t >= 8 && t < 353) k = std::clamp((int)std::floor((t + 7) / 15), 1, 23);
    PlaceAt(anchor, cur, u[k][0], u[k][1]);
}
