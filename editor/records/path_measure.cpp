/*
 * Finds where a point sits on an outline and which point lies a given distance along it. Hit
 * testing walks the nodes and checks straight and cubic segments directly, while the path fraction
 * functions flatten curves with g_TBCurveToLine first and then share one search that adds up
 * segment lengths until a segment passes within tolerance. Lists are copied into vectors so that
 * nodes can be reached by index. No state is kept between calls.
 */
#include "records/path_measure.h"

#include "quorith/bezier.h"
#include "quorith/bezierquery.h"
#include "quorith/lines.h"
#include "quorith/polylines.h"

#include <algorithm>
#include <vector>

namespace {

bool IsAnchor(const CTPoint& p) { return p.nType == TPOINT_CORNER || p.nType == TPOINT_SMOOTH; }

std::vector<CTPoint> ToVector(const CList<CTPoint, CTPoint>& list) {
    std::vector<CTPoint> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}

bool HitsLine(const CTPoint& p, const CTPoint& a, const CTPoint& b, double tol) {
    CTPoint q;
    return g_FixPointAtline(p, a, b, q, tol) != 0;
}

bool HitsCubic(const CTPoint& p, const CTPoint& a, const CTPoint& c1, const CTPoint& c2, const CTPoint& b, double tol) {
    tagPOINT c[4] = {{a.x, a.y}, {c1.x, c1.y}, {c2.x, c2.y}, {b.x, b.y}};
    tagPOINT hit{0, 0};
    double t = 0.0;
    return g_TBezierHitTest(c, tagPOINT{p.x, p.y}, &hit, &t, tol) != 0;
}

// The fraction search shared by the fraction functions: true with *out set on the first segment
// within tol of p.
bool FractionOnPolyline(const std::vector<CTPoint>& v, double total, const CTPoint& p, double tol, double* out) {
    double s = 0.0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        CTPoint hit;
        // The first segment within tolerance wins, even if a later one is nearer. With segments of
        // 30 and 70 and a total of 100, a hit 35 along the second gives (30 + 35) / 100 = 0.65.
        if (g_FixPointAtline(p, v[i], v[i + 1], hit, tol)) {
            *out = (s + g_DistOfTwoPoint(v[i], hit)) / total;
            return true;
        }
        s += g_DistOfTwoPoint(v[i], v[i + 1]);
    }
    return false;
}

}  // namespace

int g_HitTestPath(CList<CTPoint, CTPoint>& path, CTPoint p, double tol, int closed) {
    const std::vector<CTPoint> v = ToVector(path);
    if (v.empty()) return 0;
    // c is the node the next segment starts from. The first node serves as a start whatever its
    // kind.
    size_t c = 0;
    while (true) {
        const size_t n = c + 1;
        // No node follows, so only the straight closing segment back to the first node is left to
        // test.
        if (n >= v.size()) return closed && HitsLine(p, v[c], v[0], tol) ? 1 : 0;
        if (IsAnchor(v[n])) {
            if (HitsLine(p, v[c], v[n], tol)) return 1;
            c = n;
        } else if (v[n].nType == TPOINT_CONTROL) {
            if (n + 1 >= v.size()) return 0;
            const size_t e = n + 2;
            // A curve whose second control is the last node ends at the first node. In a closed
            // list of six nodes with c = 3, the controls are 4 and 5, and e = 6 stands for node 0.
            const bool endIsFirst = e >= v.size();
            if (endIsFirst && !closed) return 0;
            if (HitsCubic(p, v[c], v[n], v[n + 1], endIsFirst ? v[0] : v[e], tol)) return 1;
            if (endIsFirst) return 0;
            c = e;
        } else {
            // Neither an anchor nor a control: skip it and both segments that touch it.
            if (n + 1 >= v.size()) return 0;
            c = n + 1;
        }
    }
}

void g_GetPointAlongPath(CList<CTPoint, CTPoint>& polyline, CTPoint p, CTPoint* out, double length, int bBackwards) {
    if (!out) return;
    std::vector<CTPoint> v = ToVector(polyline);
    if (v.size() < 2) return;
    // Reversing the copy lets the same forward walk measure towards the original start.
    if (bBackwards) std::reverse(v.begin(), v.end());
    bool searching = true;
    double s = 0.0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        CTPoint c = v[i], n = v[i + 1];
        if (searching) {
            // Segments before the one that holds p are skipped, and measuring starts at p itself,
            // not at that segment's start.
            if (!g_IsPtOnLine2(p.x, p.y, c.x, c.y, n.x, n.y, 100.0)) continue;
            const double d = g_DistOfTwoPoint(p, n);
            if (d > length) {
                g_GetLineInnerPoint(p, n, *out, length);
                return;
            }
            s = d;
            searching = false;
        } else {
            const double d = g_DistOfTwoPoint(c, n);
            // s is the distance already covered from p to c. With s = 20, a next segment of 40 and
            // length 50, the result lies 30 into that segment.
            if (s + d > length) {
                g_GetLineInnerPoint(c, n, *out, length - s);
                return;
            }
            s += d;
        }
    }
    // If no segment held p, s is still 0 and the whole length is laid off past the end.
    CTPoint a = v[v.size() - 2], b = v.back();
    g_GetLineExtendPoint(a, b, *out, length - s);
}

void g_GetPointFractionOnPolyline(CList<CTPoint, CTPoint>& polyline, double total, CTPoint p, double* out) {
    if (!out) return;
    if (!FractionOnPolyline(ToVector(polyline), total, p, 10.0, out)) *out = 0.0;
}

int g_GetPointFractionOnPath(CList<CTPoint, CTPoint>& path, CTPoint p, double tol, double* out) {
    if (!out) return 0;
    *out = 0.0;
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(path, flat, 0);
    const double length = g_GetPolylineLength(flat);
    if (FractionOnPolyline(ToVector(flat), length, p, tol, out)) return 1;
    *out = 0.0;
    return 0;
}

void g_LocatePointOnBezierSegments(CList<CTPoint, CTPoint>& path, CTPoint p, SEGMENT_POS* out) {
    if (!out) return;
    CList<CTPoint, CTPoint> work;
    int k = 0;
    for (POSITION pos = path.GetHeadPosition(); pos;) {
        const CTPoint& pt = path.GetNext(pos);
        // work gathers one segment: its starting anchor and the controls up to the next anchor.
        if (!IsAnchor(pt) || work.IsEmpty()) {
            work.AddTail(pt);
            continue;
        }
        work.AddTail(pt);
        ++k;
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(work, flat, 0);
        const double length = g_GetPolylineLength(flat);
        double fraction = 0.0;
        if (FractionOnPolyline(ToVector(flat), length, p, 10.0, &fraction)) {
            out->segment = k;
            out->fraction = fraction;
            return;
        }
        // The anchor that ended this segment also starts the next, so it is put back after
        // clearing.
        work.RemoveAll();
        work.AddTail(pt);
    }
}
