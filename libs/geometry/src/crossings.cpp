// Line sides and crossings of segments and infinite lines.
#include "quorith/crossings.h"

#include <algorithm>
#include <cmath>

#include "quorith/angles.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"

// Tells on which side of a line, or beyond which end of a segment, a point lies, and finds
// crossings and closest points of two lines. The crossing functions work with slopes, so vertical
// lines are split off first and parallel ones are told apart by a small slope difference. One
// family accepts a crossing only inside both segments, while the other treats the lines as
// infinite and reports how they lie when they do not cross. The nearest-point search tries the
// segment crossing first and falls back to the four end points.
int g_OnSideOfLine(tagPOINT p, tagPOINT a, tagPOINT b, double angTol, double distTol) {
    if ((p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y)) return 0;
    if (a.x == b.x && a.y == b.y) return 1;
    double l = g_GetCrossAngle(p, a, b);
    g_NormalizeAngle(l);
    // m is the distance of the angle from a half turn, so l or m near 0 means that p is almost in
    // line with a and b.
    double m = std::fabs(l - QUORITH_PI);
    // An exact 0 or half turn is on the line. Otherwise p counts as on it only if l or m is under
    // angTol and the distance is under distTol as well.
    if (l != 0 && m != 0 && ((l >= angTol && m >= angTol) || g_DistOfPointToLine(p, a, b) >= distTol))
        return l < QUORITH_PI ? 1 : 2;
    return 0;
}

// Returns 0 between the ends or on them, 1 beyond a and 2 beyond b: for a = 0 and b = 10, -1 gives
// 1 and 12 gives 2.
int g_InSideOfLine(double v, double a, double b) {
    if (a == b) return v == a ? 0 : 1;
    if (std::min(a, b) <= v && v <= std::max(a, b)) return 0;
    return std::fabs(v - b) > std::fabs(v - a) ? 1 : 2;
}

int g_InSideOfLine(tagPOINT p, tagPOINT a, tagPOINT b) {
    if (a.x == b.x) return g_InSideOfLine((double)p.y, (double)a.y, (double)b.y);
    if (a.y == b.y) return g_InSideOfLine((double)p.x, (double)a.x, (double)b.x);
    double t = g_GetAngle(b.x - a.x, b.y - a.y);
    double c = std::cos(t), s = std::sin(t);
    // Projects all three points onto the direction of the line, so the distance of p from the line
    // does not matter. The axis-parallel cases above avoid the rounding of sine and cosine.
    return g_InSideOfLine(p.x * c + p.y * s, a.x * c + a.y * s, b.x * c + b.y * s);
}

namespace {
// The caller must have ruled out a vertical line, as equal x values would divide by zero.
double Slope(const tagPOINT& p1, const tagPOINT& p2) { return ((double)p2.y - p1.y) / ((double)p2.x - p1.x); }

bool InBox(double x, double y, const tagPOINT& p1, const tagPOINT& p2) {
    // The slack keeps a crossing that lies exactly on an end or on a level segment from being lost
    // to rounding.
    const double e = 1e-7;
    return std::min(p1.x, p2.x) - e <= x && x <= std::max(p1.x, p2.x) + e && std::min(p1.y, p2.y) - e <= y &&
           y <= std::max(p1.y, p2.y) + e;
}

// Collinear segments: 1 apart, 2 overlapping.
int Overlap(const tagPOINT& a1, const tagPOINT& a2, const tagPOINT& b1, const tagPOINT& b2) {
    // Both directions are needed when one segment contains the other: with a at 0..10 and b at
    // 3..5, neither end of a is in b, but both ends of b are in a.
    bool any = g_InSideOfLine(a1, b1, b2) == 0 || g_InSideOfLine(a2, b1, b2) == 0 ||
               g_InSideOfLine(b1, a1, a2) == 0 || g_InSideOfLine(b2, a1, a2) == 0;
    return any ? 2 : 1;
}
}  // namespace

int g_GetCrossPtOfTwoLine(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& out) {
    bool aVert = a1.x == a2.x, bVert = b1.x == b2.x;
    double x, y;
    if (aVert && bVert) {
        if (a1.x != b1.x) return 0;
        // A segment without length offers its own point as the candidate; the box test further
        // down decides whether it lies on the other one.
        if (a1.y == a2.y) {
            x = a1.x, y = a1.y;
        } else if (b1.y != b2.y) {
            return 0;
        } else {
            x = b1.x, y = b1.y;
        }
    } else if (aVert) {
        double kb = Slope(b1, b2);
        x = a1.x;
        y = kb * a1.x + (b1.y - kb * b1.x);
    } else if (bVert) {
        double ka = Slope(a1, a2);
        x = b1.x;
        y = (a1.y - ka * a1.x) + ka * b1.x;
    } else {
        double ka = Slope(a1, a2), kb = Slope(b1, b2);
        double ca = a1.y - ka * a1.x;
        if (std::fabs(ka - kb) < 1e-15) {
            if (g_DistOfPointToLine(a1, b1, b2) >= 1) return 0;
            if (a1.y != a2.y) return 0;
            x = a1.x, y = a1.y;
        } else {
            // Equates the two line equations. For (0,0)-(10,10) and (0,10)-(10,0) the slopes are 1
            // and -1, so x = (10 - 0) / 2 = 5 and y = 5.
            x = (b1.y - kb * b1.x - ca) / (ka - kb);
            y = ka * x + ca;
        }
    }
    // The formulas treat the lines as infinite; here the result is confined to both segments. On a
    // miss out is not written.
    if (!InBox(x, y, a1, a2) || !InBox(x, y, b1, b2)) return 0;
    out = CPoint(g_FloatToInt(x), g_FloatToInt(y));
    return 1;
}

int g_GetCrossPtOfTwoLine(CTPoint a1, CTPoint a2, CTPoint b1, CTPoint b2, CTPoint& out) {
    CPoint t(0, 0);
    const int r = g_GetCrossPtOfTwoLine(a1.ToCPoint(), a2.ToCPoint(), b1.ToCPoint(), b2.ToCPoint(), t);
    // Always written: (0, 0) when the segments miss. The point's two bytes are the caller's.
    out.x = t.x;
    out.y = t.y;
    return r;
}

int g_GetCrossPtOfTwoLine2(tagPOINT a1, tagPOINT a2, tagPOINT b1, tagPOINT b2, tagPOINT& out) {
    bool aVert = a1.x == a2.x, bVert = b1.x == b2.x;
    double x, y;
    if (aVert && bVert) {
        if (a1.x != b1.x) return QUORITH_LINES_PARALLEL;
        if (a1.y == a2.y) {
            out = a1;
            return QUORITH_LINES_CROSS;
        }
        if (b1.y == b2.y) {
            out = b1;
            return QUORITH_LINES_CROSS;
        }
        return Overlap(a1, a2, b1, b2);
    } else if (aVert) {
        double kb = Slope(b1, b2);
        x = a1.x;
        y = kb * a1.x + (b1.y - kb * b1.x);
    } else if (bVert) {
        double ka = Slope(a1, a2);
        x = b1.x;
        y = (a1.y - ka * a1.x) + ka * b1.x;
    } else {
        double ka = Slope(a1, a2), kb = Slope(b1, b2);
        double ca = a1.y - ka * a1.x;
        if (std::fabs(ka - kb) < 1e-15) {
            if (g_DistOfPointToLine(a1, b1, b2) >= 1) return QUORITH_LINES_PARALLEL;
            if (a1.y == a2.y) {
                out = a1;
                return QUORITH_LINES_CROSS;
            }
            return Overlap(a1, a2, b1, b2);
        }
        x = (b1.y - kb * b1.x - ca) / (ka - kb);
        y = ka * x + ca;
    }
    // Nearly parallel lines can meet beyond the int range, so this is checked before the
    // conversion. The negated form also catches a NaN.
    if (!(std::fabs(x) < 2147483647.0 && std::fabs(y) < 2147483647.0)) return QUORITH_LINES_OUT_OF_RANGE;
    out = tagPOINT{g_FloatToInt(x), g_FloatToInt(y)};
    return QUORITH_LINES_CROSS;
}

int g_GetCrossPtOfTwoLine2(CTPoint a1, CTPoint a2, CTPoint b1, CTPoint b2, CTPoint& out) {
    tagPOINT t{0, 0};
    int r = g_GetCrossPtOfTwoLine2(tagPOINT{a1.x, a1.y}, tagPOINT{a2.x, a2.y}, tagPOINT{b1.x, b1.y},
                                   tagPOINT{b2.x, b2.y}, t);
    // Any answer other than a crossing hands (0, 0) to the caller, whose two other bytes stay as
    // they were.
    if (r != QUORITH_LINES_CROSS) t = tagPOINT{0, 0};
    out.x = t.x;
    out.y = t.y;
    return r;
}

static double NearestOnSegment(const CPoint& p, const CPoint& s1, const CPoint& s2, CPoint& n) {
    double dMin, dMax;
    CPoint f;
    g_GetMinMaxDistPointOnLine(p.x, p.y, s1.x, s1.y, s2.x, s2.y, dMin, dMax, n, f);
    return dMin;
}

// pa is a point of segment a and pb a point of segment b, whichever of the two supplied the end
// point.
double g_GetNearestPtOfTwoLine(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& pa, CPoint& pb) {
    if (a1 == a2) {
        pa = a1;
        if (b1 == b2) {
            pb = b1;
            return g_DistOfTwoPoint(a1, b1);
        }
        return NearestOnSegment(a1, b1, b2, pb);
    }
    if (b1 == b2) {
        pb = b1;
        return NearestOnSegment(b1, a1, a2, pa);
    }
    CPoint x;
    if (g_GetCrossPtOfTwoLine(a1, a2, b1, b2, x)) {
        pa = pb = x;
        return 0;
    }
    CPoint n;
    // Segments that do not cross are closest at an end of one of them, so four end-to-segment
    // distances are enough. The strict comparison lets the earliest pair win a tie.
    double best = NearestOnSegment(a1, b1, b2, n);
    pa = a1;
    pb = n;
    double d = NearestOnSegment(a2, b1, b2, n);
    if (d < best) best = d, pa = a2, pb = n;
    d = NearestOnSegment(b1, a1, a2, n);
    if (d < best) best = d, pa = n, pb = b1;
    d = NearestOnSegment(b2, a1, a2, n);
    if (d < best) best = d, pa = n, pb = b2;
    return best;
}

double g_GetMinDistVerticalPt(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& pa, CPoint& pb) {
    dPOINT q[4] = {dPOINT(a1.x, a1.y), dPOINT(a2.x, a2.y), dPOINT(b1.x, b1.y), dPOINT(b2.x, b2.y)};
    if (a1.y != a2.y) {
        // Turn everything about a1 so that a runs along the x axis.
        double m[3][3];
        g_Set2DRotateTM(m, -g_GetAngle(a2.x - a1.x, a1.y - a2.y), tagPOINT{a1.x, a1.y});
        // Turning keeps lengths, so a fraction measured along the turned segment also holds for
        // the original one.
        for (auto& p : q) g_TransPOINT(p, m);
    }
    const double u = q[0].x, r = q[1].x, ya = q[1].y;
    const double w = q[2].x, A = q[2].y, h = q[3].x, m = q[3].y;
    const double B = std::fabs(r - u);
    double c = 0;
    // If a has no length, c stays 0 and the pair is a1 and b1.
    if (B >= 1e-15) {
        if (std::fabs(h - w) < 1e-15) {
            double D = (w + h) / 2;
            if (D < std::min(u, r) || D > std::max(u, r)) D = std::fabs(D - r) <= std::fabs(D - u) ? r : u;
            c = std::fabs(D - u) / B;
        } else {
            double lo = std::max(std::min(u, r), std::min(w, h));
            double hi = std::min(std::max(u, r), std::max(w, h));
            if (lo <= hi) {
                double H = (m - A) / (h - w);
                if (std::fabs(H) < 1e-15) {
                    c = std::fabs(lo - u) / B;
                } else {
                    // The x at which the line through b meets the height of a, found from the
                    // slope H of b.
                    double I = (ya - (A - w * H)) / H;
                    if (g_InSideOfLine(I, lo, hi) != 0) I = H >= 0 ? lo : hi;
                    c = std::fabs(I - u) / B;
                }
            } else {
                c = ((u > w && u <= r) || (u <= w && u > r)) ? 0 : 1;
            }
        }
    }
    pa = CPoint(g_FloatToInt(a1.x + c * ((double)a2.x - a1.x)), g_FloatToInt(a1.y + c * ((double)a2.y - a1.y)));
    pb = CPoint(g_FloatToInt(b1.x + c * ((double)b2.x - b1.x)), g_FloatToInt(b1.y + c * ((double)b2.y - b1.y)));
    // Measured between the rounded points, so the result agrees with what pa and pb hold.
    return g_DistOfTwoPoint(pa.x, pa.y, pb.x, pb.y);
}
