// Cubic Bezier fitting: least squares with fixed ends, split at the worst point until every
// point lies within the tolerance.
#include "quorith/bezierfit.h"
#include "geometry_internal.h"
#include "quorith/lines.h"
#include "quorith/pointlists.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using quorith_internal::Rnd;
using quorith_internal::PtList;

// Turns a point list into a chain of cubic Bezier segments. The points are scaled down by s into
// doubles, FitEngine fits one cubic to all of them and keeps cutting the segment with the largest
// error at its worst point, and the result is scaled back, rounded and thinned of needless
// controls and corners. The z coordinate is carried along as 0 and takes no part in the error.
// Besides filling the output list, the fit may insert points into the caller's input list.
struct Pt3 {
    double x, y, z;
};

inline Pt3 operator+(const Pt3& a, const Pt3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Pt3 operator-(const Pt3& a, const Pt3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Pt3 operator*(double k, const Pt3& a) { return {k * a.x, k * a.y, k * a.z}; }

// The error is a squared distance in scaled units. The worst index counts from the start of the
// whole point vector, not of the span, so FitEngine can split at it directly.
struct Segment {
    Pt3 p0, c1, c2, p3;
    double err = 0;  // largest squared error
    int worst = 0;   // global index of the point where it occurs
};

// Fits one cubic to pts[s..e] and measures its largest error.
Segment FitSegment(const std::vector<Pt3>& pts, int s, int e) {
    Segment g;
    const int m = e - s + 1;
    g.p0 = pts[s];
    g.p3 = pts[e];
    std::vector<double> t((size_t)m, 0.0);
    // The parameter follows the point index, not the distance: five points get 0, 0.25, 0.5, 0.75
    // and 1. With one point the loop does not run, so nothing is divided by m - 1 = 0.
    for (int i = 1; i < m; ++i) t[i] = t[i - 1] + 1.0 / (m - 1);  // uniform, accumulated
    if (m == 1) {
        g.c1 = g.c2 = pts[s];
    } else if (m == 2) {
        g.c1 = g.p0;
        g.c2 = g.p3;
    } else if (m == 3) {
        // Both controls sit on the only inner point. At t = 0.5 the curve is at (p0 + 6 * mid +
        // p3) / 8, so an error can remain there and lead to a split.
        g.c1 = g.c2 = pts[s + 1];
    } else {
        double a11 = 0, a12 = 0, a22 = 0;
        Pt3 x1{0, 0, 0}, x2{0, 0, 0};
        for (int i = 1; i <= m - 2; ++i) {
            const double ti = t[i], u = 1.0 - ti;
            const double b0 = u * u * u, b1 = 3 * ti * u * u, b2 = 3 * ti * ti * u, b3 = ti * ti * ti;
            a11 += b1 * b1;
            a12 += b1 * b2;
            a22 += b2 * b2;
            // The part of the point that the fixed ends do not account for; the two controls have
            // to supply it.
            const Pt3 r = pts[s + i] - b0 * g.p0 - b3 * g.p3;
            x1 = x1 + b1 * r;
            x2 = x2 + b2 * r;
        }
        // The 2 x 2 normal equations are solved by Cramer's rule. A zero determinant falls back to
        // controls on the ends, which draws a straight line.
        const double det = a11 * a22 - a12 * a12;
        if (det != 0) {
            g.c1 = (1.0 / det) * (a22 * x1 - a12 * x2);
            g.c2 = (1.0 / det) * (a11 * x2 - a12 * x1);
        } else {
            g.c1 = g.p0;
            g.c2 = g.p3;
        }
    }
    // Errors in x and y against the curve in power form; the first point is the first candidate.
    const Pt3 k1 = 3.0 * (g.c1 - g.p0);
    const Pt3 k2 = 3.0 * (g.p0 - 2.0 * g.c1 + g.c2);
    const Pt3 k3 = (g.p3 - g.p0) + 3.0 * (g.c1 - g.c2);
    g.err = 0;
    g.worst = s;
    for (int i = 1; i < m; ++i) {
        const double ti = t[i];
        const Pt3 b = g.p0 + ti * k1 + (ti * ti) * k2 + (ti * ti * ti) * k3;
        const double dx = b.x - pts[s + i].x, dy = b.y - pts[s + i].y;
        const double e2 = dx * dx + dy * dy;
        if (e2 > g.err) {
            g.err = e2;
            g.worst = s + i;
        }
    }
    return g;
}

// Index of the worst segment; the first one wins a tie.
size_t Worst(const std::vector<Segment>& segs, double& maxErr) {
    maxErr = 0;
    size_t k = 0;
    for (size_t i = 0; i < segs.size(); ++i)
        if (segs[i].err > maxErr) {
            maxErr = segs[i].err;
            k = i;
        }
    return k;
}

// The limit tol applies to the squared error. Segment i spans the points splits[i] to splits[i +
// 1], so both vectors must grow at the same place.
bool FitEngine(const std::vector<Pt3>& pts, double tol, std::vector<Segment>& segs, double& maxErr) {
    segs.clear();
    maxErr = 0;
    if (pts.empty() || tol < 0) return false;
    const int n = (int)pts.size();
    std::vector<int> splits = {0};
    if (n > 1) splits.push_back(n - 1);
    // A single point has error 0, so the loop below is not entered and splits[k + 1], which would
    // not exist, is not read.
    if (n == 1) segs.push_back(FitSegment(pts, 0, 0));
    else segs.push_back(FitSegment(pts, 0, n - 1));
    size_t k = Worst(segs, maxErr);
    while (maxErr > tol) {
        const int w = segs[k].worst;
        const int from = splits[k], to = splits[k + 1];
        if (w <= from || w >= to) break;  // an end point cannot be split at (ends are fitted exactly)
        splits.insert(splits.begin() + (std::ptrdiff_t)k + 1, w);
        // Both halves keep w as a common end, so the chain stays connected: 0..10 with its worst
        // point at 4 becomes 0..4 and 4..10.
        Segment a = FitSegment(pts, from, w), b = FitSegment(pts, w, to);
        segs[k] = a;
        segs.insert(segs.begin() + (std::ptrdiff_t)k + 1, b);
        k = Worst(segs, maxErr);
    }
    return true;
}

inline double Dist(const CTPoint& a, const CTPoint& b) {
    return std::hypot((double)a.x - b.x, (double)a.y - b.y);
}

inline bool Near(const CTPoint& p, const CTPoint& a, const CTPoint& b, double tol) {
    return g_IsPtOnLine2(p.x, p.y, a.x, a.y, b.x, b.y, tol) != 0;
}

}  // namespace

// The output is emptied before pts is read, so the two must be different lists. A scale that is
// not above 0, a NaN included, gives a plain copy.
void g_IdCurveCtrlPointBezierDS(PtList& pts, PtList& out, double s, int closed) {
    out.RemoveAll();
    if (pts.GetCount() <= 1 || !(s > 0)) {
        out.AddTail(&pts);
        return;
    }
    // Long straight stretches get inner points so the fit has something to hold on to.
    for (POSITION pos = pts.GetHeadPosition(); pos;) {
        POSITION aPos = pos;
        CTPoint A = pts.GetNext(pos);
        if (!pos) break;
        CTPoint B = pts.GetAt(pos);
        const double len = Dist(A, B);
        if (len > 2000) {
            PtList div;
            // A stretch of 4400 asks for Rnd(2.2) + 1 = 3 as the division count.
            g_AveDivLine(A, B, Rnd(len / 2000) + 1, div);
            div.RemoveHead();
            div.RemoveTail();
            // Inserting from the tail, each time right after A, leaves the new points in forward
            // order. pos already stands on B, so they are not visited again.
            for (POSITION d = div.GetTailPosition(); d;) pts.InsertAfter(aPos, div.GetPrev(d));
        }
    }

    std::vector<Pt3> ep;
    ep.reserve((size_t)pts.GetCount() + 1);
    for (POSITION pos = pts.GetHeadPosition(); pos;) {
        const CTPoint& p = pts.GetNext(pos);
        ep.push_back({p.x / s, p.y / s, 0.0});
    }
    // Repeating the first point makes the last segment run back to the start.
    if (closed) ep.push_back(ep.front());
    std::vector<Segment> segs;
    double maxErr;
    // A squared error of 1 in scaled units is a distance of s in the caller's units.
    FitEngine(ep, 1.0, segs, maxErr);

    const BYTE sel = pts.GetTail().bSelect;
    auto toPoint = [&](const Pt3& p, BYTE kind) { return CTPoint(Rnd(p.x * s), Rnd(p.y * s), kind, sel); };
    std::vector<CTPoint> v;
    v.reserve(segs.size() * 3 + 1);
    v.push_back(toPoint(segs.front().p0, TPOINT_CORNER));
    for (const Segment& g : segs) {
        CTPoint c1 = toPoint(g.c1, TPOINT_CONTROL), c2 = toPoint(g.c2, TPOINT_CONTROL);
        CTPoint p3 = toPoint(g.p3, TPOINT_CORNER);
        // Nearly straight cubics lose their controls.
        const CTPoint& p0 = v.back();
        // p0 refers to an element of v, so it is used before anything is pushed.
        if (!(Near(c1, p0, p3, s) && Near(c2, p0, p3, s))) {
            v.push_back(c1);
            v.push_back(c2);
        }
        v.push_back(p3);
    }

    // Corners on a straight line between corner neighbours go; the predecessor is tested again.
    size_t i = 1;
    while (i + 1 < v.size()) {
        if (v[i].nType == TPOINT_CORNER && v[i - 1].nType == TPOINT_CORNER && v[i + 1].nType == TPOINT_CORNER &&
            Near(v[i], v[i - 1], v[i + 1], s)) {
            v.erase(v.begin() + (std::ptrdiff_t)i);
            // Removing a corner gives its predecessor a new neighbour, so that one is tested
            // again; index 0 is not a candidate.
            if (i > 1) --i;
            continue;
        }
        ++i;
    }
    if (closed && v.size() > 1 && v.back().nType != TPOINT_CONTROL && v.back().x == v.front().x &&
        v.back().y == v.front().y)
        v.pop_back();
    for (const CTPoint& p : v) out.AddTail(p);
}

// The scale of 100 lets the fitted curve miss a point by up to 100 units before it is split.
void g_IdCurveCtrlPointBezier(PtList& pts, PtList& out, int closed) { g_IdCurveCtrlPointBezierDS(pts, out, 100.0, closed); }
