// Line and segment tests, cubics, polygon tests and the outline probes that make crossing records.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine.h"
#include "geometry.h"

namespace cambrin {

namespace {

// Used both as a length and as a coordinate difference. Doubles from 8 upwards are spaced wider
// than this, so for such coordinates the tests against it amount to exact equality.
constexpr double kTiny = 1e-15;
constexpr double kPi = 3.14159265358979323846;

double Cross(double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; }

void Snap(CInterPoint& c, const dPOINT& vertex) {
    c.pt = vertex;
    c.nFlag = 1;
}

// Sweeps up and then down until a sweep swaps nothing. The key takes an index, not an item, and is
// asked again after each swap, so it must read the same array that is being sorted. The strict
// comparison leaves equal keys in their old order and also guarantees that the loop ends.
template <class T, class Key>
void ShakerSort(T* items, int n, Key key) {
    if (!items || n < 2) return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < n; ++i) {
            if (key(i + 1) < key(i)) {
                std::swap(items[i], items[i + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
        swapped = false;
        for (int i = n - 2; i >= 0; --i) {
            if (key(i + 1) < key(i)) {
                std::swap(items[i], items[i + 1]);
                swapped = true;
            }
        }
    }
}

}  // namespace

std::vector<dPOINT> g_ToVector(const DPointList& list) {
    std::vector<dPOINT> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

// The old content of the list is dropped first, so an empty vector leaves an empty list.
void g_FromVector(const std::vector<dPOINT>& v, DPointList& list) {
    list.RemoveAll();
    for (const dPOINT& p : v) list.AddTail(p);
}

int g_RoundHalfAway(double x) {
    if (std::isnan(x)) return 0;
    const double r = x >= 0 ? x + 0.500001 : x - 0.500001;
    if (r >= 2147483647.0) return INT_MAX;
    if (r <= -2147483648.0) return INT_MIN;
    return (int)r;
}

// Design points hold hundredths as integers: 1.234 becomes 123. Very large coordinates are held at
// the int limits by the rounding.
CTPoint g_ToDesignPoint(const dPOINT& p) {
    return CTPoint(g_RoundHalfAway(100 * p.x), g_RoundHalfAway(100 * p.y), p.nType, 0);
}

// Cross product of the vectors from point 0 to points 1 and 2, which is twice the signed area of
// the triangle. It is zero when the three lie on one line, and swapping points 1 and 2 flips its
// sign.
double g_CrossOf3Points(double x1, double y1, double x2, double y2, double x0, double y0) {
    return (y2 - y0) * (x1 - x0) - (y1 - y0) * (x2 - x0);
}

// Gives a*x + b*y + c = 0, not normalised, with b never negative. The points (1,0) and (2,2) first
// give 2, -1, -2 and are then flipped to -2, 1, 2. For a vertical line b is 0 and the sign of a
// still depends on the point order; two equal points give all zeros.
void g_GetLineCoefOf2Points(double x1, double y1, double x2, double y2, double& a, double& b, double& c) {
    a = y2 - y1;
    b = x1 - x2;
    c = y1 * (x2 - x1) + x1 * (y1 - y2);
    if (b < 0) {
        a = -a;
        b = -b;
        c = -c;
    }
}

int g_IsTwoSegmentCross(const dPOINT& p1, const dPOINT& p2, const dPOINT& p3, const dPOINT& p4) {
    // Boxes that do not meet are rejected first. This is also what separates segments lying apart
    // on one line, since their cross products below are all zero and would pass as a crossing.
    if (std::max(p1.x, p2.x) < std::min(p3.x, p4.x) || std::max(p3.x, p4.x) < std::min(p1.x, p2.x) ||
        std::max(p1.y, p2.y) < std::min(p3.y, p4.y) || std::max(p3.y, p4.y) < std::min(p1.y, p2.y))
        return 0;
    const double c1 = Cross(p2.x - p1.x, p2.y - p1.y, p4.x - p1.x, p4.y - p1.y) *
                      Cross(p3.x - p1.x, p3.y - p1.y, p2.x - p1.x, p2.y - p1.y);
    const double c2 = Cross(p1.x - p3.x, p1.y - p3.y, p4.x - p3.x, p4.y - p3.y) *
                      Cross(p4.x - p3.x, p4.y - p3.y, p2.x - p3.x, p2.y - p3.y);
    // Each product is negative only when both ends of one segment lie strictly on the same side of
    // the other. Zero is accepted, so segments that merely touch count as crossing.
    return c1 >= 0 && c2 >= 0 ? 1 : 0;
}

// Returns 1 for a single crossing, 0 for parallel lines and -1 for coincident ones. x and y are
// written only for 1, so callers must test for exactly that. The parallel test is exact, so nearly
// parallel lines still yield a point, possibly very far away.
int g_GetCrossOfTwoLineCoef(double a1, double b1, double c1, double a2, double b2, double c2, double& x, double& y) {
    const double d1 = a2 * b1, d2 = b2 * a1;
    if (d1 == d2) return (a2 * c1 == a1 * c2 && b2 * c1 == b1 * c2) ? -1 : 0;
    const double den = a1 * b2 - a2 * b1;
    x = (b1 * c2 - b2 * c1) / den;
    y = (a2 * c1 - a1 * c2) / den;
    return 1;
}

double g_Distance(const dPOINT& a, const dPOINT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool g_SamePoint(const dPOINT& a, const dPOINT& b) {
    return std::fabs(a.x - b.x) < kTiny && std::fabs(a.y - b.y) < kTiny;
}

// Measures d from a towards b; a negative d lands behind a and a d beyond the length lands past b.
// When a and b coincide there is no direction, so it returns 0 and leaves out alone.
int g_GetPointAtDistance(double d, const dPOINT& a, const dPOINT& b, dPOINT& out) {
    const double len = g_Distance(a, b);
    if (len < kTiny) return 0;
    out.x = a.x + (b.x - a.x) * d / len;
    out.y = a.y + (b.y - a.y) * d / len;
    return 1;
}

// Goes d past b on the line from a and rounds to whole coordinates: a = (0,0), b = (3,4) and d = 5
// give (6,8). When a and b coincide, out becomes a only if d adds no length; otherwise it keeps
// the value it came with.
void g_GetExtendedPoint(double d, dPOINT& out, const dPOINT& a, const dPOINT& b) {
    const double len = g_Distance(a, b), c = len + d;
    if (len < kTiny) {
        if (c < kTiny) out = a;
        return;
    }
    out.x = g_RoundHalfAway(a.x + (b.x - a.x) * c / len);
    out.y = g_RoundHalfAway(a.y + (b.y - a.y) * c / len);
}

// An axis belongs to the quadrant that begins there counterclockwise: +x is 1, +y is 2, -x is 3
// and -y is 4. The origin counts as 1 here, while g_GetQuadrantExact answers -1 for it and
// compares with zero exactly.
int g_GetQuadrant(double x, double y) {
    if (std::fabs(x) < kTiny) return y > 0 ? 2 : (y < 0 ? 4 : 1);
    if (std::fabs(y) < kTiny) return x > 0 ? 1 : 3;
    if (x > 0) return y > 0 ? 1 : 4;
    return y > 0 ? 2 : 3;
}

int g_GetQuadrantExact(double x, double y) {
    if (x == 0 && y == 0) return -1;
    if (x == 0) return y > 0 ? 2 : 4;
    if (y == 0) return x > 0 ? 1 : 3;
    if (x > 0) return y > 0 ? 1 : 4;
    return y > 0 ? 2 : 3;
}

// Turns the atan result, which covers only half a turn, into a full-turn angle counterclockwise
// from +x with y pointing up. For (-1,1) atan gives -pi/4 and quadrant 2 makes it 3*pi/4. Vertical
// vectors are answered before the division by x, and the zero vector gives 0.
double g_GetVectorAngle(double x, double y) {
    if (x == 0 && y == 0) return 0.0;
    if (std::fabs(x) < kTiny) return y > 0 ? kPi / 2 : (y < 0 ? 3 * kPi / 2 : 0.0);
    const double a = std::atan(y / x);
    switch (g_GetQuadrant(x, y)) {
        case 1: return a;
        case 2: return kPi - std::fabs(a);
        case 3: return kPi + std::fabs(a);
        default: return 2 * kPi - std::fabs(a);
    }
}

double g_GetTriangleArea(const dPOINT& a, const dPOINT& b, const dPOINT& c) {
    const double la = g_Distance(b, c), lb = g_Distance(a, c), lc = g_Distance(a, b);
    const double s = (la + lb + lc) / 2;
    // For a flat triangle, rounding can push the product just below zero; the clamp keeps sqrt
    // from returning NaN.
    return std::sqrt(std::max(0.0, s * (s - la) * (s - lb) * (s - lc)));
}

// A point inside or on the border splits the triangle into three whose areas add up to the whole;
// outside, the sum is larger. The tolerance is an absolute area, so it does not grow with the
// triangle.
int g_IsPointInTriangle(const dPOINT& p, const dPOINT& t0, const dPOINT& t1, const dPOINT& t2) {
    const double sum = g_GetTriangleArea(t0, t1, p) + g_GetTriangleArea(t1, t2, p) + g_GetTriangleArea(t2, t0, p);
    return std::fabs(sum - g_GetTriangleArea(t0, t1, t2)) < 1e-6 ? 1 : 0;
}

// The point being tested is b, the third argument; p and a are the ends. It is near when the
// detour through b adds less than 1/15 to the direct length. From (0,0) to (10,0), (5,0.1) adds
// about 0.002 and passes, while (5,1) adds about 0.198 and fails. The allowance shrinks towards
// the ends, and b exactly on an end gives 0.
int g_IsPointNearSegment(const dPOINT& p, const dPOINT& a, const dPOINT& b) {
    const double ab = g_Distance(a, b), pb = g_Distance(p, b), pa = g_Distance(p, a);
    return ab + pb < pa + std::min({ab, pb, 1.0 / 15}) ? 1 : 0;
}

void g_GetTriangleAngles(const CInterPoint& t0, const CInterPoint& t1, const CInterPoint& t2, double angles[3],
                         double cosines[3]) {
    const dPOINT* t[3] = {&t0.pt, &t1.pt, &t2.pt};
    for (int k = 0; k < 3; ++k) {
        const dPOINT& v = *t[k];
        const dPOINT& a = *t[(k + 1) % 3];
        const dPOINT& b = *t[(k + 2) % 3];
        double d = std::fabs(g_GetVectorAngle(a.x - v.x, -(a.y - v.y)) - g_GetVectorAngle(b.x - v.x, -(b.y - v.y)));
        // The two directions may lie on either side of the zero angle. 350 and 10 degrees differ
        // by 340, which folds to the real corner of 20.
        if (d > kPi) d = 2 * kPi - d;
        angles[k] = d;
        cosines[k] = std::cos(d);
    }
}

// Sums straight steps between neighbours without looking at nType, so a curve has to be flattened
// first or its control points are measured as corners.
double g_GetPolylineLengthD(const DPointList& list) {
    double sum = 0.0;
    POSITION p = list.GetHeadPosition();
    if (!p) return 0.0;
    dPOINT prev = list.GetNext(p);
    while (p) {
        const dPOINT& cur = list.GetNext(p);
        sum += g_Distance(prev, cur);
        prev = cur;
    }
    return sum;
}

void g_GetBoundRectOfList(const DPointList& list, RECT& rect) {
    rect = RECT{0, 0, 0, 0};
    bool first = true;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const dPOINT& pt = list.GetNext(p);
        const int x = g_RoundHalfAway(pt.x), y = g_RoundHalfAway(pt.y);
        if (first) {
            rect.left = rect.right = x;
            rect.top = rect.bottom = y;
            first = false;
        } else {
            rect.left = std::min<LONG>(rect.left, x);
            rect.right = std::max<LONG>(rect.right, x);
            rect.top = std::min<LONG>(rect.top, y);
            rect.bottom = std::max<LONG>(rect.bottom, y);
        }
    }
    if (first) return;
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
    // A vertical line, a horizontal line or a single point would give a rectangle without area, so
    // each flat side is widened to 1: the point (5,5) gives 5, 5, 6, 6. An empty list has already
    // returned all zeros.
    if (rect.right == rect.left) rect.right = rect.left + 1;
    if (rect.bottom == rect.top) rect.bottom = rect.top + 1;
}

int g_IsPointInPolygonD(const DPointList& polygon, const dPOINT& p) {
    const std::vector<dPOINT> v = g_ToVector(polygon);
    const size_t n = v.size();
    if (n < 3) return 0;
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const dPOINT &pi = v[i], &pj = v[j];
        // Counts the edges crossed by a ray towards +x. Starting j at the last vertex supplies the
        // closing edge. Comparing both ends with the same strict test counts a shared vertex once
        // and skips horizontal edges, which also keeps the division away from zero.
        if ((pi.y > p.y) != (pj.y > p.y) && p.x < (pj.x - pi.x) * (p.y - pi.y) / (pj.y - pi.y) + pi.x) in = !in;
    }
    return in ? 1 : 0;
}

// Appends to out without clearing it, ordered by the segments of a and then by those of b.
// Coincident stretches have no single crossing and add nothing.
void g_CrossTwoPolylines(const DPointList& a, const DPointList& b, DPointList& out) {
    const std::vector<dPOINT> va = g_ToVector(a), vb = g_ToVector(b);
    for (size_t i = 0; i + 1 < va.size(); ++i) {
        for (size_t j = 0; j + 1 < vb.size(); ++j) {
            const dPOINT &p1 = va[i], &p2 = va[i + 1], &p3 = vb[j], &p4 = vb[j + 1];
            if (!g_IsTwoSegmentCross(p1, p2, p3, p4)) continue;
            double a1, b1, c1, a2, b2, c2, x, y;
            g_GetLineCoefOf2Points(p1.x, p1.y, p2.x, p2.y, a1, b1, c1);
            g_GetLineCoefOf2Points(p3.x, p3.y, p4.x, p4.y, a2, b2, c2);
            if (g_GetCrossOfTwoLineCoef(a1, b1, c1, a2, b2, c2, x, y) != 1) continue;
            const dPOINT hit(x, y);
            // A crossing at a joint is found by both segments that meet there. Only the last hit
            // is compared, so an equal point found earlier is still added again.
            if (!out.IsEmpty()) {
                const dPOINT& last = out.GetTail();
                if (std::fabs(last.x - x) <= kTiny && std::fabs(last.y - y) <= kTiny && last.nType == 0) continue;
            }
            out.AddTail(hit);
        }
    }
}

void g_CubicToPolyline(DPointList& out, const dPOINT& p0, const dPOINT& c1, const dPOINT& c2, const dPOINT& p3) {
    // Forward differences with step 1/21.
    const double bx = p0.x - 2 * c1.x + c2.x, by = p0.y - 2 * c1.y + c2.y;
    const double cx = p3.x - p0.x + 3 * (c1.x - c2.x), cy = p3.y - p0.y + 3 * (c1.y - c2.y);
    // The cubic is p0 + 3(c1-p0)t + 3bt² + ct³. With t = 1/21 the factors become 1/7, 1/147 and
    // 1/9261, and the second and third differences take 6/441 = 1/73.5 and 6/9261 = 1/1543.5.
    double d1x = (c1.x - p0.x) / 7 + bx / 147 + cx / 9261, d1y = (c1.y - p0.y) / 7 + by / 147 + cy / 9261;
    double d2x = bx / 73.5 + cx / 1543.5, d2y = by / 73.5 + cy / 1543.5;
    const double d3x = cx / 1543.5, d3y = cy / 1543.5;
    double x = p0.x, y = p0.y;
    out.AddTail(dPOINT(x, y));
    // Each difference is used before it is itself advanced; another order would shift the curve.
    // Start, 20 steps and end make 22 points, appended to whatever out already holds.
    for (int k = 0; k < 20; ++k) {
        x += d1x;
        y += d1y;
        d1x += d2x;
        d1y += d2y;
        d2x += d3x;
        d2y += d3y;
        out.AddTail(dPOINT(x, y));
    }
    // The end is the end node itself, whatever the differences drifted to.
    out.AddTail(dPOINT(p3.x, p3.y));
}

// A node followed by a control point opens a cubic of node, two controls and node; other nodes are
// copied as line corners. out is cleared before src is read, so the two must be different lists.
// Up to three points cannot hold a whole cubic and are copied unchanged, controls included.
void g_CurveListToPolyline(DPointList& out, const DPointList& src, int closed) {
    out.RemoveAll();
    if (src.GetCount() <= 3) {
        for (POSITION p = src.GetHeadPosition(); p;) out.AddTail(src.GetNext(p));
        return;
    }
    const std::vector<dPOINT> v = g_ToVector(src);
    const size_t n = v.size();
    auto sameAsLast = [&out](const dPOINT& p) {
        return !out.IsEmpty() && out.GetTail().x == p.x && out.GetTail().y == p.y;
    };
    auto appendCubic = [&out](const dPOINT& a, const dPOINT& b, const dPOINT& c, const dPOINT& d) {
        DPointList scratch;
        g_CubicToPolyline(scratch, a, b, c, d);
        // The new piece starts with the node that ended the previous one, so the old copy is
        // dropped to avoid a zero-length step.
        if (!out.IsEmpty() && out.GetTail().x == scratch.GetHead().x && out.GetTail().y == scratch.GetHead().y)
            out.RemoveTail();
        out.AddTail(&scratch);
    };
    size_t i = 0;
    while (i < n) {
        const dPOINT& p = v[i];
        if (i == n - 1) {
            if (!sameAsLast(p)) out.AddTail(p);
            break;
        }
        if (v[i + 1].nType != TPOINT_CONTROL) {
            if (!sameAsLast(p)) out.AddTail(p);
            ++i;
            continue;
        }
        if (i + 2 >= n) break;
        if (i + 3 < n) {
            appendCubic(p, v[i + 1], v[i + 2], v[i + 3]);
            // Moves by three, not four, because the end node of this cubic is the start of the
            // next piece.
            i += 3;
            continue;
        }
        // The list ends in two controls, so the last cubic can only finish at the first node,
        // which makes sense for a closed outline alone.
        if (closed) appendCubic(p, v[i + 1], v[i + 2], v[0]);
        break;
    }
    if (closed && out.GetCount() > 1 && out.GetHead().x == out.GetTail().x && out.GetHead().y == out.GetTail().y)
        out.RemoveTail();
}

dPOINT g_CubicPoint(const dPOINT c[4], double t) {
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return dPOINT(w0 * c[0].x + w1 * c[1].x + w2 * c[2].x + w3 * c[3].x,
                  w0 * c[0].y + w1 * c[1].y + w2 * c[2].y + w3 * c[3].y);
}

// Repeated interpolation at t (de Casteljau) gives out[0..3] as the first half and out[3..6] as
// the second. Only x and y are written, so the types in out are left to the caller. out must not
// overlap cubic, because out[3] is written before cubic[3] is read for out[6]. The form of the
// range test also turns away NaN.
int g_SplitCubicAtParam(double t, const dPOINT* cubic, dPOINT* out) {
    if (!cubic || !out || !(t > 0 && t < 1)) return 0;
    auto lerp = [t](const dPOINT& a, const dPOINT& b, dPOINT& r) {
        r.x = (1 - t) * a.x + t * b.x;
        r.y = (1 - t) * a.y + t * b.y;
    };
    dPOINT p01, p12, p23, p012, p123, mid;
    lerp(cubic[0], cubic[1], p01);
    lerp(cubic[1], cubic[2], p12);
    lerp(cubic[2], cubic[3], p23);
    lerp(p01, p12, p012);
    lerp(p12, p23, p123);
    lerp(p012, p123, mid);
    const dPOINT* src[7] = {&cubic[0], &p01, &p012, &mid, &p123, &p23, &cubic[3]};
    for (int k = 0; k < 7; ++k) {
        out[k].x = src[k]->x;
        out[k].y = src[k]->y;
    }
    return 1;
}

// Cuts at the sampled parameter nearest to q, provided that it is closer than 5. The joint becomes
// q itself rather than the curve point, so the halves meet exactly there but may bend slightly off
// the old curve. The end nodes are copied whole.
int g_SplitCubicAtPoint(const dPOINT* cubic, dPOINT* out, const dPOINT& q) {
    if (!cubic || !out) return 0;
    double bestT = -1, best = 5.0;
    for (int i = 1; i <= 1000; ++i) {
        const double t = i / 1000.0;
        const double d = g_Distance(g_CubicPoint(cubic, t), q);
        if (d < best) {
            best = d;
            bestT = t;
        }
    }
    // The samples include t = 1 so that a point nearest the far end is refused here instead of
    // being cut at 0.999. Nothing within reach leaves bestT at -1 and is refused too.
    if (!(bestT > 0 && bestT < 1)) return 0;
    dPOINT split[7];
    g_SplitCubicAtParam(bestT, cubic, split);
    out[0] = cubic[0];
    for (int k : {1, 2, 4, 5}) out[k] = dPOINT(split[k].x, split[k].y);
    out[3] = q;
    out[6] = cubic[3];
    return 1;
}

// Takes the first sample within tolerance, not the nearest, so t can fall a little before the
// closest place. The tolerance is a thousandth of the length but at least tolMin: length 3000 with
// tolMin 1 gives 3. On failure t is untouched.
int g_GetCubicParamOfPoint(const dPOINT& q, const dPOINT cubic[4], double tolMin, double& t) {
    DPointList flat;
    g_CubicToPolyline(flat, cubic[0], cubic[1], cubic[2], cubic[3]);
    const double tol = std::max(g_GetPolylineLengthD(flat) / 1000, tolMin);
    for (int i = 1; i <= 1000; ++i) {
        if (g_Distance(g_CubicPoint(cubic, i / 1000.0), q) < tol) {
            t = i / 1000.0;
            return 1;
        }
    }
    return 0;
}

int g_IsChordMidOutside(const dPOINT& a, const dPOINT& b, const DPointList& outline) {
    const dPOINT mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    DPointList closedOutline;
    // Repeating the first node gives a final pair of controls the end node its cubic needs. The
    // outline must not be empty, since its head is read. The cast is there because AddTail takes a
    // non-const list, though it only reads it.
    closedOutline.AddTail(const_cast<DPointList*>(&outline));
    closedOutline.AddTail(outline.GetHead());
    DPointList flat;
    g_CurveListToPolyline(flat, closedOutline, 1);
    if (flat.GetCount() > 1 && g_SamePoint(flat.GetHead(), flat.GetTail()) &&
        flat.GetHead().nType == flat.GetTail().nType)
        flat.RemoveTail();
    return g_IsPointInPolygonD(flat, mid) ? 0 : 1;
}

// On a tie the earlier record wins. An empty list yields a default record, which the caller cannot
// tell from a hit by any return value.
void g_GetNearestInterPoint(const dPOINT& p, const InterList& list, CInterPoint& out) {
    out = CInterPoint();
    double best = 0;
    bool found = false;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const CInterPoint& c = list.GetNext(pos);
        const double d = g_Distance(c.pt, p);
        if (!found || d < best) {
            best = d;
            out = c;
            found = true;
        }
    }
}

void g_RemoveCloseInterPoints(InterList& list) {
    // The earlier record survives. pos is never removed and q has moved on before RemoveAt, so
    // both positions stay valid. At 0, 0.0008 and 0.0016 the first removes the second, and the
    // third stays because it is compared with the first alone.
    for (POSITION pos = list.GetHeadPosition(); pos; list.GetNext(pos)) {
        const dPOINT keep = list.GetAt(pos).pt;
        for (POSITION q = list.GetHeadPosition(); q;) {
            const POSITION at = q;
            const CInterPoint& other = list.GetNext(q);
            if (at != pos && g_Distance(other.pt, keep) < 0.001) list.RemoveAt(at);
        }
    }
}

// Appends a record for each crossing. Hits closer than 2 to a segment end are moved onto that
// vertex and flagged 1, with the start tested first on short segments. Duplicates are filtered
// only within one segment, so two neighbours can both report their shared vertex.
void g_CrossOutlineRangeWithPolyline(int first, const SUNKENLINE& outline, int last, const DPointList& poly,
                                     InterList& out) {
    const std::vector<dPOINT> pts = g_ToVector(outline.m_listPoint);
    WalkOutline(pts, first, last, [&](const OUTLINE_SEGMENT& seg) {
        DPointList hits;
        g_CrossTwoPolylines(seg.points, poly, hits);
        const dPOINT& s = pts[(size_t)seg.start];
        const dPOINT& e = pts[(size_t)seg.end];
        for (POSITION p = hits.GetHeadPosition(); p;) {
            CInterPoint c;
            c.nLine = outline.m_nLine;
            c.pt = hits.GetNext(p);
            c.nStart = seg.start;
            c.nEnd = seg.end;
            if (g_Distance(c.pt, s) < 2.0) {
                Snap(c, s);
            } else if (g_Distance(c.pt, e) < 2.0) {
                Snap(c, e);
                // A hit snapped to the end of the closing segment is filed under indices 0 and 1
                // instead of the segment's own.
                if (seg.closing) {
                    c.nStart = 0;
                    c.nEnd = 1;
                }
            }
            out.AddTail(c);
        }
    });
}

int g_CrossPolylineWithBisector(dPOINT& out, const DPointList& poly, const dPOINT& a, const dPOINT& b) {
    const dPOINT mid((a.x + b.x) / 2, (a.y + b.y) / 2);
    double la, lb, lc;
    g_GetLineCoefOf2Points(a.x, a.y, b.x, b.y, la, lb, lc);
    // The perpendicular through the midpoint, its second coefficient not negative.
    double ba = -lb, bb = la;
    if (bb < 0) {
        ba = -ba;
        bb = -bb;
    }
    // For a = (0,0) and b = (10,0) the bisector has coefficients -10 and 0, and the midpoint (5,0)
    // makes this term 50, which is the line x = 5. If a equals b, all three are zero, no crossing
    // is accepted and the midpoint is returned with 0.
    const double bc = -(ba * mid.x + bb * mid.y);
    const std::vector<dPOINT> v = g_ToVector(poly);
    bool found = false;
    double best = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        double sa, sb, sc, x, y;
        g_GetLineCoefOf2Points(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y, sa, sb, sc);
        if (g_GetCrossOfTwoLineCoef(ba, bb, bc, sa, sb, sc, x, y) != 1) continue;
        const dPOINT hit(x, y);
        // The crossing was computed for endless lines, so hits away from this segment have to be
        // dropped.
        if (!g_IsPointNearSegment(v[i], v[i + 1], hit)) continue;
        const double d = g_Distance(hit, mid);
        if (!found || d < best) {
            best = d;
            out = hit;
            found = true;
        }
    }
    if (!found) out = mid;
    return found ? 1 : 0;
}

void g_CrossOutlineWithBisector(CInterPoint& out, const SUNKENLINE& outline, const dPOINT& a, const dPOINT& b) {
    const std::vector<dPOINT> pts = g_ToVector(outline.m_listPoint);
    InterList candidates;
    WalkOutline(pts, 0, (int)pts.size() - 1, [&](const OUTLINE_SEGMENT& seg) {
        dPOINT hit;
        // On failure hit holds the midpoint as a fallback, so the result must be checked or that
        // midpoint would win as the nearest candidate.
        if (!g_CrossPolylineWithBisector(hit, seg.points, a, b)) return;
        const dPOINT& s = pts[(size_t)seg.start];
        const dPOINT& e = pts[(size_t)seg.end];
        CInterPoint c;
        c.pt = hit;
        c.nStart = seg.start;
        c.nEnd = seg.end;
        if (g_Distance(hit, s) < 1.0) {
            Snap(c, s);
        } else if (g_Distance(hit, e) < 1.0) {
            Snap(c, e);
            if (seg.closing) {
                c.nStart = 0;
                c.nEnd = 1;
            }
        }
        candidates.AddTail(c);
    });
    // Each segment offers at most one candidate, and the one nearest the midpoint of a and b is
    // kept. With no candidates out becomes a default record. nLine is not filled in here.
    g_GetNearestInterPoint(dPOINT((a.x + b.x) / 2, (a.y + b.y) / 2), candidates, out);
}

int g_GetCornerInterPoints(int first, int last, const SUNKENLINE& outline, InterList& out) {
    if (first > last) return first;
    const std::vector<dPOINT> pts = g_ToVector(outline.m_listPoint);
    const int n = (int)pts.size();
    for (int i = std::max(first, 0); i <= last && i < n; ++i) {
        const dPOINT& v = pts[(size_t)i];
        if (v.nType == TPOINT_CONTROL) continue;
        const dPOINT& prev = pts[(size_t)(i == 0 ? n - 1 : i - 1)];
        const dPOINT& next = pts[(size_t)(i == n - 1 ? 0 : i + 1)];
        // A vertex almost on the line between its neighbours is no corner. This cheap test comes
        // before the chord test, which flattens the whole outline again for each vertex.
        if (g_IsPointNearSegment(prev, next, v)) continue;
        CInterPoint c;
        c.nStart = i;
        c.nEnd = i == n - 1 ? 0 : i + 1;
        c.pt = v;
        // 2 marks a corner that cuts into the shape, 1 one that points outwards. In an L with its
        // inner corner at (5,5) and neighbours (10,5) and (5,10), the chord middle (7.5,7.5) lies
        // outside, giving 2.
        c.nFlag = g_IsChordMidOutside(prev, next, outline.m_listPoint) ? 2 : 1;
        out.AddTail(c);
    }
    return 1;
}

// The angle is that of pt seen from the origin, so the points must already be relative to the
// centre they are to be ordered around.
void g_SortInterPointsByAngle(CInterPoint* items, int n) {
    ShakerSort(items, n, [items](int i) { return g_GetVectorAngle(items[i].pt.x, items[i].pt.y); });
}

void g_SortInterPointsByStart(CInterPoint* items, int n) {
    ShakerSort(items, n, [items](int i) { return items[i].nStart; });
}

void g_SortThreeInterPointsByKey(CInterPoint* items, double* keys) {
    if (!items || !keys) return;
    // The keys travel with their items.
    struct Pair {
        CInterPoint item;
        double key;
    } pairs[3] = {{items[0], keys[0]}, {items[1], keys[1]}, {items[2], keys[2]}};
    // The key reads the pairs being sorted, not the caller's keys, which stay in their old order
    // until the copy back. Both arrays must hold at least three entries.
    ShakerSort(pairs, 3, [&pairs](int i) { return pairs[i].key; });
    for (int k = 0; k < 3; ++k) {
        items[k] = pairs[k].item;
        keys[k] = pairs[k].key;
    }
}

void g_SortThreeInterPointsByLine(CInterPoint* items) {
    ShakerSort(items, 3, [items](int i) { return items[i].nLine; });
}

// Equal flags keep their order, so sorting by line first and then by flag leaves the lines
// ascending within each flag.
void g_SortThreeInterPointsByFlag(CInterPoint* items) {
    ShakerSort(items, 3, [items](int i) { return items[i].nFlag; });
}

}  // namespace cambrin
