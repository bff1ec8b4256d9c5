/*
 * Provides the plane geometry for stitch paths: distances, directions, segment crossings, circles
 * through three points, arcs as cubic Beziers, and curves flattened to points. Angles are in
 * radians, and degenerate input is answered with a fixed value or a status rather than a division
 * by zero. The arc functions find a circle, choose the direction that visits the points in order,
 * and derive controls from the sweep. The flattening functions share one fixed-step cubic routine
 * that puts the start at the head of its list, so callers run it on an empty list and join the
 * pieces themselves. No state is kept between calls.
 */
#include "common/stitchgeom.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kEps = 1e-6;
constexpr double kPi = 3.14159265358979323846;
constexpr double k2Pi = 2.0 * kPi;

double Len(const dPOINT& a, const dPOINT& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Near(const dPOINT& a, const dPOINT& b) { return std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps; }

double Normalise(double t) {
    // Brings an angle into the range from 0 up to but not including 2 pi; an infinite or undefined
    // one becomes 0.
    if (!std::isfinite(t)) return 0.0;
    t = std::fmod(t, k2Pi);
    if (t < 0) t += k2Pi;
    // Adding 2 pi to a tiny negative remainder can round to exactly 2 pi, which must become 0.
    if (t >= k2Pi) t -= k2Pi;
    return t;
}

// X on the segment p0p1: at an end within 1e-6, or on its line strictly between the ends.
bool OnSegment(double x, double y, double x0, double y0, double x1, double y1) {
    if ((std::fabs(x - x0) < kEps && std::fabs(y - y0) < kEps) || (std::fabs(x - x1) < kEps && std::fabs(y - y1) < kEps))
        return true;
    // The cross product is the distance from the line times the length of the segment, so the
    // distance allowed shrinks as the segment grows.
    if (std::fabs((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) > kEps) return false;
    return (x - x1) * (x - x0) < 0 || (y - y1) * (y - y0) < 0;
}

}  // namespace

// ---- distances and points ---------------------------------------------------------------------

double g_DistOfTwoPtFill(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double g_DistOfXYXY(double x1, double y1, double x2, double y2) { return g_DistOfTwoPtFill(x1, y1, x2, y2); }

double g_DistOfTwoPtCplx(double x1, double y1, double x2, double y2) { return g_DistOfTwoPtFill(x1, y1, x2, y2); }

double g_DistOfTwoPtRef(const dPOINT& a, const dPOINT& b, double& out) {
    out = g_DistOfTwoPtFill(a.x, a.y, b.x, b.y);
    return out;
}

double g_PointLineDistance(double x, double y, double a, double b, double c) {
    double n = std::sqrt(a * a + b * b);
    if (n == 0.0) return 0.0;  // no line
    return std::fabs(a * x + b * y + c) / n;
}

void g_GetMidPointD(const dPOINT& a, const dPOINT& b, dPOINT& out) {
    double x = (a.x + b.x) / 2.0, y = (a.y + b.y) / 2.0;
    out.x = x;
    out.y = y;
}

bool g_GetPointToward(const dPOINT& a, const dPOINT& b, double d, dPOINT& out) {
    // Moves d units from a towards b: from (0, 0) towards (6, 8) with d = 5 gives (3, 4). A
    // negative d goes the other way and a d above the length passes b. Ends that coincide give no
    // direction, so out becomes a and the result is false.
    double len = Len(a, b);
    if (!(len >= kEps)) {
        out = a;
        return false;
    }
    // Starting from out keeps its members other than x and y.
    dPOINT r = out;
    r.x = a.x + (b.x - a.x) * d / len;
    r.y = a.y + (b.y - a.y) * d / len;
    out = r;
    return true;
}

void g_GetPointTowardRef(const dPOINT& a, const dPOINT& b, double& d, dPOINT& out) {
    dPOINT ca = a, cb = b;
    g_GetPointToward(ca, cb, d, out);
}

bool g_ExtendSegmentEnd(const dPOINT& a, const dPOINT& b, double d, dPOINT& out) {
    double len = Len(a, b);
    if (!(len >= kEps)) {
        out = b;
        return false;
    }
    dPOINT ca = a, cb = b;
    // Measuring from a by len + d puts the point d beyond b: (0, 0), (3, 4) and d = 5 give (6, 8).
    // A negative d shortens the segment.
    return g_GetPointToward(ca, cb, len + d, out);
}

void g_RotateDPointAbout(const dPOINT& c, dPOINT& p, double t) {
    // Both offsets are taken before p changes, since each new coordinate needs both old ones. A
    // positive t turns towards smaller angles with y upwards: (1, 0) about the origin by pi/2
    // becomes (0, -1).
    double dx = p.x - c.x, dy = p.y - c.y;
    double cs = std::cos(t), sn = std::sin(t);
    p.x = c.x + dx * cs + dy * sn;
    p.y = c.y - dx * sn + dy * cs;
}

// ---- segments ---------------------------------------------------------------------------------

bool g_SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    // The quick range test on an axis is skipped when the second segment has no extent there; the
    // checks at the end then decide.
    if (x3 != x4) {
        double lo = std::fmin(x3, x4), hi = std::fmax(x3, x4);
        if ((x1 < lo && x2 < lo) || (x1 > hi && x2 > hi)) return false;
    }
    if (y3 != y4) {
        double lo = std::fmin(y3, y4), hi = std::fmax(y3, y4);
        if ((y1 < lo && y2 < lo) || (y1 > hi && y2 > hi)) return false;
    }
    double ax = x2 - x1, ay = y2 - y1, bx = x4 - x3, by = y4 - y3;
    double den = ax * by - ay * bx;
    if (den == 0.0) return false;  // parallel, collinear ones included
    // Position of the crossing along the first segment's line. It may fall outside 0 to 1, which
    // the two point tests reject.
    double t = ((x3 - x1) * by - (y3 - y1) * bx) / den;
    double x = x1 + t * ax, y = y1 + t * ay;
    return OnSegment(x, y, x1, y1, x2, y2) && OnSegment(x, y, x3, y3, x4, y4);
}

int g_GetCrossPtOfTwoSegD(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          double& x, double& y) {
    // Box test against the range of segment A.
    double loX = x1, hiX = x2;
    if (x2 - x1 < kEps) std::swap(loX, hiX);
    if (x3 - x4 > kEps) {
        if (x4 > hiX || x3 < loX) return 0;
    } else if (x3 > hiX || x4 < loX) {
        return 0;
    }
    double loY = y1, hiY = y2;
    if (y2 - y1 < kEps) std::swap(loY, hiY);
    if (y3 - y4 > kEps) {
        if (y4 > hiY || y3 < loY) return 0;
    } else if (y3 > hiY || y4 < loY) {
        return 0;
    }
    // The second direction is taken backwards, from its end to its start. With that, f / d is the
    // position along the first segment and e / d along the second.
    double ax = x2 - x1, ay = y2 - y1, bx = x3 - x4, by = y3 - y4, cx = x1 - x3, cy = y1 - y3;
    double d = ay * bx - ax * by;
    double f = cx * by - cy * bx;
    double e = cy * ax - cx * ay;
    // The positions are compared in undivided form, so d needs no check against zero yet. For (0,
    // 0)-(10, 0) and (5, -5)-(5, 5), d is 100 and f and e are 50, which puts the crossing at (5,
    // 0).
    if (d > kEps) {
        if (f < kEps || f > d || e < kEps || e > d) return 0;
    } else {
        if (f < d || f > kEps || e < d || e > kEps) return 0;
    }
    if (std::fabs(d) > kEps) {
        x = x1 + f / d * ax;
        // With d near zero no division is possible, so an end of the second segment stands for the
        // crossing: its start if that lies on the first one's line, otherwise its end.
        y = y1 + f / d * ay;
    } else if (std::fabs(cx * ay - cy * ax) < kEps) {
        x = x3;
        y = y3;
    } else {
        x = x4;
        y = y4;
    }
    return 1;
}

// ---- angles -----------------------------------------------------------------------------------

double g_GetDirectionAngle(const dPOINT& a, const dPOINT& b) {
    // Coinciding points give -1, which cannot be mistaken for a direction, as those start at 0.
    if (Near(a, b)) return -1.0;
    double dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0.0) return dy > 0 ? kPi / 2 : 3 * kPi / 2;
    double t = std::atan(dy / dx);
    // The arctangent covers only the right half plane, so a direction down to the right needs 2 pi
    // added and one to the left needs pi.
    if (dx > 0) return dy < 0 ? t + k2Pi : t;
    return t + kPi;
}

double g_GetVectorAngleAcos(const dPOINT& a, const dPOINT& b) {
    double len = Len(a, b);
    if (!(len >= kEps)) return 0.0;
    double c = (b.x - a.x) / len;
    // Rounding can carry the ratio slightly past 1, where acos is undefined.
    c = c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
    double t = std::acos(c);
    // acos returns 0 to pi and cannot tell up from down, so the sign of the y difference picks the
    // half.
    return b.y - a.y >= 0 ? t : k2Pi - t;
}

double g_GetDirAngle(const dPOINT& p, const dPOINT& q) { return g_GetVectorAngleAcos(p, q); }

double g_GetVectorAngleAtan(double dx, double dy) {
    int q = 0;
    if (std::fabs(dx) < kEps) {
        if (dy > kEps) q = 2;
        else if (dy < -kEps) q = 4;
    } else if (std::fabs(dy) < kEps) {
        if (dx > kEps) q = 1;
        else if (dx < -kEps) q = 3;
    } else if (dx > kEps) {
        q = dy > kEps ? 1 : (dy < -kEps ? 4 : 0);
    } else if (dx < -kEps) {
        q = dy > kEps ? 2 : (dy < -kEps ? 3 : 0);
    }
    // Without a quadrant, as for a vector within the tolerance on both axes, the result is -2 pi,
    // which lies outside the normal range.
    if (q == 0) return -k2Pi;
    if (dx == 0.0) return dy > 0 ? kPi / 2 : 3 * kPi / 2;
    double u = std::atan(dy / dx);
    switch (q) {
    case 1: return u;
    // In the second quadrant the arctangent is negative: (-1, 1) gives -pi/4, and pi less its size
    // is 3pi/4.
    case 2: return kPi - std::fabs(u);
    case 3: return kPi + std::fabs(u);
    default: return k2Pi - std::fabs(u);
    }
}

double g_AddTwoPi(double t) { return t + k2Pi; }

double g_GetSweepAngle(int direction, double t1, double t2) {
    t1 = Normalise(t1);
    t2 = Normalise(t2);
    // Direction 0 turns from t1 to t2 through falling angles and 1 through rising ones; the result
    // is not negative in either case. From 3pi/2 to 0 it is 3pi/2 for direction 0 and pi/2 for
    // direction 1.
    if (direction == 0) return t2 > t1 ? t1 + k2Pi - t2 : t1 - t2;
    if (direction == 1) return t1 > t2 ? t2 + k2Pi - t1 : t2 - t1;
    return 0.0;
}

double g_GetAngleAtVertex(const dPOINT& a, const dPOINT& v, const dPOINT& b) {
    double la = Len(a, v), lb = Len(b, v);
    if (la == 0.0 || lb == 0.0) return 0.0;  // no direction at all
    double c = ((a.x - v.x) * (b.x - v.x) + (a.y - v.y) * (b.y - v.y)) / (la * lb);
    // Both ends are handled before acos, since rounding can push the cosine just outside its
    // range.
    if (c <= -1.0) return kPi;
    if (c >= 1.0) return 0.0;
    return std::acos(c);
}

double g_GetTurnAngle(const dPOINT& p, const dPOINT& v, const dPOINT& q) {
    double d = std::fabs(g_GetDirAngle(v, q) - g_GetDirAngle(v, p));
    // Folds the difference of the two directions to the smaller angle: directions 0.1 and 6.2
    // differ by 6.1, which becomes about 0.18.
    return d <= kPi ? d : k2Pi - d;
}

double g_GetSegmentAngle(double x1, double y1, double x2, double y2) {
    // Coinciding points give 0 here, not -1, so the caller cannot tell them from a direction along
    // the positive x axis.
    if (std::fabs(x2 - x1) < kEps && std::fabs(y2 - y1) < kEps) return 0.0;
    double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0.0) return dy > 0 ? kPi / 2 : 3 * kPi / 2;
    double t = std::atan(dy / dx);
    if (dx > 0) return dy < 0 ? t + k2Pi : t;
    return t + kPi;
}

// ---- circles and arcs -------------------------------------------------------------------------

int g_GetCircleBy3Points(double x1, double x2, double x3, double y1, double y2, double y3, double& cx, double& cy,
                         double& r) {
    // Collinear triples have no circle, wherever the middle point lies.
    double cross = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
    double d13 = g_DistOfTwoPtFill(x1, y1, x3, y3);
    double d12 = g_DistOfTwoPtFill(x1, y1, x2, y2), d23 = g_DistOfTwoPtFill(x2, y2, x3, y3);
    // Success is 0 and failure -1, unlike g_GetCircleCentre3, where success is 1. The outputs are
    // untouched on failure.
    if (d13 == d12 + d23 || cross == 0.0) return -1;
    double a = 2.0 * cross;
    double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
    double ox = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / a;
    double oy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / a;
    // Nearly collinear points can put the centre out of range even when the cross product is not
    // exactly zero.
    if (!std::isfinite(ox) || !std::isfinite(oy)) return -1;
    cx = ox;
    cy = oy;
    r = g_DistOfTwoPtFill(ox, oy, x1, y1);
    return 0;
}

int g_GetCircleCentre3(const dPOINT& p1, const dPOINT& p2, const dPOINT& p3, dPOINT& centre) {
    // Bisector i: a x + b y = c with (a, b) the chord direction through the chord's midpoint.
    double a1 = p2.x - p1.x, b1 = p2.y - p1.y;
    double c1 = (p2.x * p2.x - p1.x * p1.x + p2.y * p2.y - p1.y * p1.y) / 2.0;
    double a2 = p3.x - p1.x, b2 = p3.y - p1.y;
    double c2 = (p3.x * p3.x - p1.x * p1.x + p3.y * p3.y - p1.y * p1.y) / 2.0;
    // For (0, 0), (2, 0) and (0, 2) the bisectors are 2x = 2 and 2y = 2, so det is 4 and the
    // centre (1, 1).
    double det = a1 * b2 - a2 * b1;
    if (det == 0.0) {
        // Parallel bisectors: the same line when the equations are multiples of each other.
        bool same = std::fabs(a1 * c2 - a2 * c1) < 1e-12 && std::fabs(b1 * c2 - b2 * c1) < 1e-12;
        return same ? -1 : 0;
    }
    centre.x = (c1 * b2 - c2 * b1) / det;
    centre.y = (a1 * c2 - a2 * c1) / det;
    return 1;
}

void g_ArcToCubicControls(double ry, double s, double w, dPOINT out[4], double cx, double cy, double rx) {
    // Works on an arc lying symmetrically about the x axis with half angle h, then turns it by the
    // middle angle r. A negative w runs the arc backwards.
    double h = w / 2.0, r = s + h;
    double C = std::cos(h), S = std::sin(h);
    // This k puts the middle of the cubic exactly on the arc, and g puts the controls on the end
    // tangents. A quarter of the unit circle from angle 0 gets the controls (1, 0.5523) and
    // (0.5523, 1).
    double k = 4.0 / 3.0 * (1.0 - C);
    double g = S == 0.0 ? 0.0 : S - k * C / S;
    double cr = std::cos(r), sr = std::sin(r);
    out[0] = dPOINT(cx + rx * (cr * C + sr * S), cy + ry * (sr * C - cr * S));
    out[1] = dPOINT(cx + rx * ((k + C) * cr + g * sr), cy + ry * ((k + C) * sr - g * cr));
    out[2] = dPOINT(cx + rx * ((k + C) * cr - g * sr), cy + ry * ((k + C) * sr + g * cr));
    out[3] = dPOINT(cx + rx * (cr * C - sr * S), cy + ry * (sr * C + cr * S));
}

namespace {

dPOINT Third(const dPOINT& a, const dPOINT& b) { return dPOINT((2 * a.x + b.x) / 3.0, (2 * a.y + b.y) / 3.0); }

void Thirds(dPOINT out[4], const dPOINT& p, const dPOINT& m, const dPOINT& q) {
    // Controls at the thirds make both pieces straight. They run from q through m to p, the same
    // order as the curved case uses.
    out[0] = Third(q, m);
    out[1] = Third(m, q);
    out[2] = Third(m, p);
    out[3] = Third(p, m);
}

// On the positive turn from a to b (inclusive).
bool OnPositiveTurn(double a, double b, double x) {
    if (a < b) return a <= x && x <= b;
    // A turn whose start is not below its end passes through zero: from 5 to 1, the angle 6 is on
    // it and 3 is not.
    return x > a || x < b;
}

// Shortens an over-long control leg of a sweep above pi.
void LimitControl(const dPOINT& end, dPOINT& ctrl, double r, double sweep) {
    double aw = std::fabs(sweep);
    if (aw <= kPi) return;
    // Sets the leg to half the chord of the arc. For a sweep of 3.5 the factor is cos(0.18), about
    // 0.98 of the radius.
    double k = std::fabs(r * std::cos((aw - kPi) / 2.0));
    if (aw > 4.1887902047863905) k *= 0.8;
    dPOINT moved;
    if (g_GetPointToward(end, ctrl, k, moved)) ctrl = dPOINT(moved.x, moved.y);
}

}  // namespace

void g_GetCurveControlsThrough3(dPOINT out[4], const dPOINT& p, const dPOINT& m, const dPOINT& q) {
    // Points in a line have no usable circle, so straight pieces are returned. The later fallbacks
    // do the same for a missing centre and for two points at the same angle.
    if (std::fabs((m.x - q.x) * (p.y - q.y) - (p.x - q.x) * (m.y - q.y)) < kEps) {
        Thirds(out, p, m, q);
        return;
    }
    dPOINT o;
    if (g_GetCircleCentre3(q, m, p, o) != 1) {
        Thirds(out, p, m, q);
        return;
    }
    double r = Len(o, q);
    double aQ = g_GetVectorAngleAtan(q.x - o.x, q.y - o.y);
    double aM = g_GetVectorAngleAtan(m.x - o.x, m.y - o.y);
    double aP = g_GetVectorAngleAtan(p.x - o.x, p.y - o.y);
    if (aQ == aM) {
        Thirds(out, p, m, q);
        return;
    }
    dPOINT arc[4];
    // The arc from q to m must not pass p, so if p lies on the rising turn the falling one is
    // taken, with a negative sweep. With q at 0, p at pi/4 and m at pi/2 the sweep is -3pi/2.
    double w = OnPositiveTurn(aQ, aM, aP) ? -g_GetSweepAngle(0, aQ, aM) : g_GetSweepAngle(1, aQ, aM);
    g_ArcToCubicControls(r, aQ, w, arc, o.x, o.y, r);
    out[0] = arc[1];
    out[1] = arc[2];
    LimitControl(q, out[0], r, w);
    LimitControl(m, out[1], r, w);
    if (aM == aP) {
        // Replaces the first two controls as well, so the result is either curved or straight as a
        // whole.
        Thirds(out, p, m, q);
        return;
    }
    w = OnPositiveTurn(aM, aP, aQ) ? -g_GetSweepAngle(0, aM, aP) : g_GetSweepAngle(1, aM, aP);
    g_ArcToCubicControls(r, aM, w, arc, o.x, o.y, r);
    out[2] = arc[1];
    out[3] = arc[2];
    LimitControl(m, out[2], r, w);
    LimitControl(p, out[3], r, w);
}

namespace {

// Crossing of the lines through a with direction da and through b with direction db.
bool CrossLines(const dPOINT& a, double dax, double day, const dPOINT& b, double dbx, double dby, dPOINT& x) {
    double den = dax * dby - day * dbx;
    if (std::fabs(den) < 1e-12) return false;
    double t = ((b.x - a.x) * dby - (b.y - a.y) * dbx) / den;
    x = dPOINT(a.x + t * dax, a.y + t * day);
    return true;
}

}  // namespace

bool g_ArcThrough3To2Cubics(const dPOINT& p0, dPOINT& p1, const dPOINT& p2, dPOINT out[7]) {
    // The seven points are two cubics sharing out[3]; out[1], out[2], out[4] and out[5] are their
    // controls.
    out[0] = p0;
    out[3] = p1;
    out[6] = p2;
    dPOINT m01, m12;
    g_GetMidPointD(p0, p1, m01);
    g_GetMidPointD(p1, p2, m12);
    auto midControls = [&]() {
        out[1] = out[2] = dPOINT(m01.x, m01.y);
        out[4] = out[5] = dPOINT(m12.x, m12.y);
    };
    if (Len(p0, p1) < kEps || Len(p1, p2) < kEps || Len(p0, p2) < kEps) {
        midControls();
        return false;
    }
    // A detour of at most 0.1 through the middle point counts as straight. Over (0, 0), (50, 1)
    // and (100, 0) the two legs total 100.02 against 100, so both pieces become lines.
    if (Len(p0, p2) + 0.1 >= Len(p0, p1) + Len(p1, p2)) {
        midControls();
        return true;
    }
    double ox, oy, R;
    if (g_GetCircleBy3Points(p0.x, p1.x, p2.x, p0.y, p1.y, p2.y, ox, oy, R) != 0) {
        // Collinear with the middle point outside the other two: no circle.
        midControls();
        return false;
    }
    dPOINT o(ox, oy);
    double a0 = k2Pi - g_GetVectorAngleAcos(o, p0);
    double a1 = k2Pi - g_GetVectorAngleAcos(o, p1);
    double a2 = k2Pi - g_GetVectorAngleAcos(o, p2);
    int sense = 0;
    // The sense is 1 when growing angles meet p0, p1 and p2 in that order, and -1 when falling
    // ones do. Angles 0.5, 2 and 4 give 1; 0.5, 2 and 1 give -1.
    if (a0 > a1) sense = (a1 <= a2 && a2 <= a0) ? 1 : -1;
    else if (a0 < a1) sense = (a2 > a1 || a2 < a0) ? 1 : -1;
    double s1 = 0.0, s2 = 0.0;
    if (sense > 0) {
        s1 = (a0 > a1 ? a1 + k2Pi : a1) - a0;
        s2 = (a1 > a2 ? a2 + k2Pi : a2) - a1;
    } else if (sense < 0) {
        s1 = (a0 < a1 ? a0 + k2Pi : a0) - a1;
        s2 = (a1 < a2 ? a1 + k2Pi : a1) - a2;
    }
    // A piece longer than half a circle is too much for one cubic, so the middle point moves to
    // the centre of the whole arc. This changes the caller's p1 too. With a0 = 0.5 and sweeps of
    // 3.5 and 1, the new angle is 0.5 + 2.25 = 2.75.
    if (s1 > kPi || s2 > kPi) {
        double a = 0.0;
        if (sense > 0) a = a0 + ((a0 > a2 ? a2 + k2Pi : a2) - a0) / 2.0;
        else if (sense < 0) a = a2 + ((a0 < a2 ? a0 + k2Pi : a0) - a2) / 2.0;
        if (a >= k2Pi) a -= k2Pi;
        p1.x = ox + R * std::cos(a);
        p1.y = oy - R * std::sin(a);
        out[3] = p1;
        a1 = a;
    }
    // The angles run the other way round from the y axis: a point at angle a is (cos a, -sin a).
    auto at = [&](double a) { return dPOINT(ox + R * std::cos(a), oy - R * std::sin(a)); };
    auto tangent = [&](double a, double& tx, double& ty) {
        tx = std::sin(a);
        ty = std::cos(a);
    };
    const dPOINT ends[3] = {p0, out[3], p2};
    const double angles[3] = {a0, a1, a2};
    for (int piece = 0; piece < 2; ++piece) {
        double sa = angles[piece], ea = angles[piece + 1];
        double ma = sense > 0 ? sa + ((sa > ea ? ea + k2Pi : ea) - sa) / 2.0
                              : (sense < 0 ? ea + ((sa < ea ? sa + k2Pi : sa) - ea) / 2.0 : 0.0);
        if (ma >= k2Pi) ma -= k2Pi;
        dPOINT mid = at(ma);
        double tsx, tsy, tmx, tmy, tex, tey;
        tangent(sa, tsx, tsy);
        tangent(ma, tmx, tmy);
        tangent(ea, tex, tey);
        dPOINT x1, x2;
        // The tangents at the end and at the middle of the piece meet at x1. Going 4/3 of the way
        // from the end to x1 makes the cubic touch the arc at its middle. If the tangents are
        // parallel, the controls not yet reached stay unwritten.
        if (!CrossLines(ends[piece], tsx, tsy, mid, tmx, tmy, x1)) return false;
        out[piece * 3 + 1] = dPOINT(ends[piece].x + 4.0 / 3.0 * (x1.x - ends[piece].x),
                                    ends[piece].y + 4.0 / 3.0 * (x1.y - ends[piece].y));
        if (!CrossLines(ends[piece + 1], tex, tey, mid, tmx, tmy, x2)) return false;
        out[piece * 3 + 2] = dPOINT(ends[piece + 1].x + 4.0 / 3.0 * (x2.x - ends[piece + 1].x),
                                    ends[piece + 1].y + 4.0 / 3.0 * (x2.y - ends[piece + 1].y));
    }
    return true;
}

bool g_ArcThrough3To2CubicsAlt(const dPOINT pts[3], dPOINT out[4]) {
    if (Len(pts[0], pts[1]) < kEps || Len(pts[1], pts[2]) < kEps || Len(pts[0], pts[2]) < kEps) {
        dPOINT m01, m12;
        g_GetMidPointD(pts[0], pts[1], m01);
        g_GetMidPointD(pts[1], pts[2], m12);
        // With two points coinciding there is no arc; both controls of a piece go to its midpoint
        // and the result is false.
        out[0] = out[1] = dPOINT(m01.x, m01.y);
        out[2] = out[3] = dPOINT(m12.x, m12.y);
        return false;
    }
    // The points go in reversed because the helper writes its controls from its last point back to
    // its first; out then runs from pts[0] to pts[2]. The middle point is not moved.
    g_GetCurveControlsThrough3(out, pts[2], pts[1], pts[0]);
    for (int i = 0; i < 4; ++i) out[i] = dPOINT(out[i].x, out[i].y);
    return true;
}

// ---- cubic Bezier -----------------------------------------------------------------------------

bool g_SplitCubicAt(const double* p0, const double* c1, const double* c2, const double* p3, double t, double* out) {
    // Splits by repeated interpolation. out takes 14 doubles, seven x, y pairs, of which the
    // fourth is shared by both halves. The ends of the range for t are excluded, and on failure
    // out is untouched.
    if (!p0 || !c1 || !c2 || !p3 || !out || !(t > 0.0 && t < 1.0)) return false;
    for (int k = 0; k < 2; ++k) {
        double a = p0[k], b = c1[k], c = c2[k], d = p3[k];
        // For values 0, 0, 8, 8 and t = 0.5 the seven results are 0, 0, 2, 4, 6, 8, 8.
        double l1 = a + (b - a) * t, m = b + (c - b) * t, r2 = c + (d - c) * t;
        double l2 = l1 + (m - l1) * t, r1 = m + (r2 - m) * t;
        double mid = l2 + (r1 - l2) * t;
        out[0 + k] = a;
        out[2 + k] = l1;
        out[4 + k] = l2;
        out[6 + k] = mid;
        out[8 + k] = r1;
        out[10 + k] = r2;
        out[12 + k] = d;
    }
    return true;
}

void g_SplitCubicAtHalf(dPOINT& p0, const dPOINT& p1, const dPOINT& p2, dPOINT& p3, CList<dPOINT>& out) {
    auto mid = [](const dPOINT& a, const dPOINT& b) { return dPOINT((a.x + b.x) / 2.0, (a.y + b.y) / 2.0); };
    dPOINT ab = mid(p0, p1), bc = mid(p1, p2), cd = mid(p2, p3);
    dPOINT abc = mid(ab, bc), bcd = mid(bc, cd);
    dPOINT m = mid(abc, bcd);
    // The selection marks the split point among the seven appended; the caller's two end points
    // are deselected below.
    m.bSelect = 1;
    out.AddTail(dPOINT(p0.x, p0.y, p0.nType, 0));
    out.AddTail(ab);
    out.AddTail(abc);
    out.AddTail(m);
    out.AddTail(bcd);
    out.AddTail(cd);
    out.AddTail(dPOINT(p3.x, p3.y, p3.nType, 0));
    p0.bSelect = 0;
    p3.bSelect = 0;
}

void g_FlattenCubicBezier(const dPOINT& p0, const dPOINT& p1, const dPOINT& p2, const dPOINT& p3,
                          CList<dPOINT>& out) {
    // Evaluates the cubic in 21 equal steps by forward differences, so that each point costs only
    // additions. 441 and 9261 are the square and the cube of 21.
    double bx = p0.x - 2 * p1.x + p2.x, by = p0.y - 2 * p1.y + p2.y;
    double dx = 3 * (p1.x - p2.x) - p0.x + p3.x, dy = 3 * (p1.y - p2.y) - p0.y + p3.y;
    double d1x = (p1.x - p0.x) / 7.0 + bx * (3.0 / 441.0) + dx / 9261.0;
    double d1y = (p1.y - p0.y) / 7.0 + by * (3.0 / 441.0) + dy / 9261.0;
    double d2x = bx * (6.0 / 441.0) + dx * (6.0 / 9261.0), d2y = by * (6.0 / 441.0) + dy * (6.0 / 9261.0);
    double d3x = dx * (6.0 / 9261.0), d3y = dy * (6.0 / 9261.0);
    // The inner points go after whatever out holds; P0 goes to the head.
    double x = p0.x, y = p0.y;
    for (int i = 0; i < 20; ++i) {
        // The point advances before the first difference, and that before the second; another
        // order would use differences of the wrong step.
        x += d1x;
        y += d1y;
        out.AddTail(dPOINT(x, y, 0, 1));
        d1x += d2x;
        d1y += d2y;
        d2x += d3x;
        d2y += d3y;
    }
    // The end is added from p3 itself, free of the rounding collected over the steps.
    out.AddTail(dPOINT(p3.x, p3.y));
    out.AddHead(dPOINT(p0.x, p0.y));
}

namespace {

// One cubic flattened into its 22 points, in order.
void FlattenPiece(const dPOINT& p0, const dPOINT& p1, const dPOINT& p2, const dPOINT& p3, CList<dPOINT>& out) {
    // A separate list is needed because the start goes to the head. The last point already in out
    // is then dropped, as the piece begins with it; two joined pieces give 22 + 21 = 43 points.
    CList<dPOINT> work;
    g_FlattenCubicBezier(p0, p1, p2, p3, work);
    if (!out.IsEmpty()) out.RemoveTail();
    out.AddTail(&work);
}

}  // namespace

void g_FlattenBezierChain(const CList<dPOINT>& chain, CList<dPOINT>& out) {
    POSITION pos = chain.GetHeadPosition();
    if (!pos) return;
    dPOINT p0 = chain.GetNext(pos);
    while (pos) {
        dPOINT p1 = chain.GetNext(pos);
        // Each cubic takes three more points and starts at the previous end. One or two left over
        // are ignored, so 9 points give two cubics, just as 7 do.
        if (!pos) break;
        dPOINT p2 = chain.GetNext(pos);
        if (!pos) break;
        dPOINT p3 = chain.GetNext(pos);
        FlattenPiece(p0, p1, p2, p3, out);
        p0 = p3;
    }
}

void g_FlattenCurveDPointList(const CList<dPOINT>& in, BYTE closed, CList<dPOINT>& out) {
    std::vector<dPOINT> pts;
    pts.reserve((size_t)in.GetCount());
    for (POSITION pos = in.GetHeadPosition(); pos;) pts.push_back(in.GetNext(pos));
    const size_t n = pts.size();
    if (n == 0) return;
    CList<dPOINT> result;
    dPOINT first = pts[0];
    first.nType = 0;
    result.AddTail(first);
    size_t i = 0;
    while (i < n) {
        const dPOINT& p = pts[i];
        // The type of the starting point decides: 0 begins a straight line to the next point,
        // another value a cubic.
        if (p.nType == 0) {
            if (i + 1 < n) {
                dPOINT q = pts[i + 1];
                q.nType = 0;
                result.AddTail(q);
            } else if (closed) {
                dPOINT q = pts[0];
                q.nType = 0;
                result.AddTail(q);
            }
            ++i;
            continue;
        }
        // A cubic of p and the next three points; a closed path wraps its last point to the head.
        dPOINT c[4];
        bool complete = true;
        for (int k = 0; k < 4; ++k) {
            size_t j = i + (size_t)k;
            // One step past the end means the head of a closed path. A cubic that needs more than
            // that ends the walk, and the points made so far are kept.
            if (j < n) c[k] = pts[j];
            else if (closed && j == n) c[k] = pts[0];
            else complete = false;
        }
        if (!complete) break;
        CList<dPOINT> piece;
        g_FlattenCubicBezier(c[0], c[1], c[2], c[3], piece);
        result.RemoveTail();  // the piece brings its own start
        result.AddTail(&piece);
        // Moves to the end of the cubic, which also starts the next piece.
        i += 3;
        if (i >= n) break;  // wrapped to the head
    }
    out.AddTail(&result);
}

// ---- boxes and points along a segment ---------------------------------------------------------

namespace {

template <class T>
void BoundBox(const CList<T>& list, dPOINT box[3]) {
    // The box holds the lowest corner, the highest corner and the centre; an empty list leaves
    // three default points.
    box[0] = box[1] = box[2] = dPOINT();
    POSITION pos = list.GetHeadPosition();
    if (!pos) return;
    const T& f = list.GetNext(pos);
    double x0 = f.x, x1 = f.x, y0 = f.y, y1 = f.y;
    while (pos) {
        const T& p = list.GetNext(pos);
        x0 = std::fmin(x0, p.x);
        x1 = std::fmax(x1, p.x);
        y0 = std::fmin(y0, p.y);
        y1 = std::fmax(y1, p.y);
    }
    box[0] = dPOINT(x0, y0);
    box[1] = dPOINT(x1, y1);
    box[2] = dPOINT((x0 + x1) / 2.0, (y0 + y1) / 2.0);
}

// round(len / s) with halves down, as a count that stays in range.
long long RoundCount(double v) {
    double n = std::trunc(v);
    if (v - n > 0.5) n += 1.0;
    // Negative and undefined values count as no pieces. Infinity passes this test and is caught by
    // the limit below, so the conversion stays in range.
    if (!(n >= 0.0)) return 0;
    if (n > 1e8) return -1;  // more points than any list can hold
    return (long long)n;
}

template <class T>
void PointsAlong(double s, CList<T>& out, double o, const T& a, const T& b) {
    out.AddTail(a);
    double len = std::hypot(b.x - a.x, b.y - a.y);
    if (s > 1e-6 && std::isfinite(s)) {
        // The spacing is not stretched to fit, so the last gap takes up the difference: length 10
        // with s = 3 and o = 0 gives points at 0, 3, 6 and 10. With o = 1 the inner ones move back
        // to 2 and 5.
        long long k = RoundCount(len / s);
        if (k < 0) AfxThrowMemoryException();
        for (long long i = 1; i < k; ++i) {
            T p{};
            double d = (double)i * s - o;
            if (len < kEps) {
                p.x = a.x;
                p.y = a.y;
            } else {
                p.x = a.x + (b.x - a.x) * d / len;
                p.y = a.y + (b.y - a.y) * d / len;
            }
            out.AddTail(p);
        }
    }
    out.AddTail(b);
}

}  // namespace

void g_GetBoundBoxOfDPointList(const CList<dPOINT>& list, dPOINT box[3]) { BoundBox(list, box); }
void g_GetBoundBoxOfDPointList(const CList<STITCH_PT>& list, dPOINT box[3]) { BoundBox(list, box); }

void g_GetBoundBoxOfCurveList(const CList<dPOINT>& list, dPOINT box[3]) {
    CList<dPOINT> flat;
    // Control points can lie outside the curve they shape, so the box is taken from the flattened
    // points.
    g_FlattenCurveDPointList(list, 0, flat);
    BoundBox(flat, box);
}

void g_PointsAlongSegment(double s, CList<STITCH_PT>& out, double o, const STITCH_PT& a, const STITCH_PT& b) {
    PointsAlong(s, out, o, a, b);
}

void g_PointsAlongSegment(double s, CList<dPOINT>& out, double o, const dPOINT& a, const dPOINT& b) {
    PointsAlong(s, out, o, a, b);
}
