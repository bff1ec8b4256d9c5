/*
 * Checks the fitting of cubic Bezier curves to point lists: straight runs shrink to their ends,
 * three points give a curve or a corner, and a sampled circle stays close to its fitted outline.
 * The fit may insert points into the caller's list, so tests that need the original points again
 * work on a copy. The circle test flattens the result and measures each input point against that
 * polyline.
 */
#include "quorith/bezierfit.h"
#include "quorith/bezier.h"
#include "point_list_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double DistToPolyline(const CTPoint& p, const std::vector<CTPoint>& v, bool closed) {
    double best = 1e300;
    const size_t n = v.size();
    // Adding to i rather than subtracting from n keeps an empty list from wrapping the unsigned
    // count. A closed outline also takes the segment from the last point back to the first.
    for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
        const CTPoint& a = v[i];
        const CTPoint& b = v[(i + 1) % n];
        double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        // A segment of zero length counts as its start point, which avoids a division by zero.
        double t = l2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
        t = std::max(0.0, std::min(1.0, t));
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

PtList Circle(int r, int steps) {
    PtList l;
    // Stops one step short of the full turn, so the first point is not repeated.
    for (int i = 0; i < steps; ++i) {
        double a = 2 * M_PI * i / steps;
        l.AddTail(CTPoint((int)std::lround(r * std::cos(a)), (int)std::lround(r * std::sin(a))));
    }
    return l;
}

int Controls(const PtList& l) {
    int n = 0;
    for (const CTPoint& p : Vec(l)) n += p.nType == 3;
    return n;
}

}  // namespace

TEST(BezierFit, StraightInputs) {
    PtList out;
    PtList one = Make({{5, 5, 2, 1}});
    g_IdCurveCtrlPointBezier(one, out, 0);
    ExpectPoints(out, {{5, 5, 2, 1}});

    PtList two = Make({{0, 0, 2, 0}, {1000, 500, 0, 1}});
    g_IdCurveCtrlPointBezier(two, out, 0);
    ExpectPoints(out, {{0, 0, 0, 1}, {1000, 500, 0, 1}});  // every point takes the last point's selection

    PtList line;
    for (int i = 0; i <= 50; ++i) line.AddTail(CTPoint(i * 100, i * 50));
    g_IdCurveCtrlPointBezier(line, out, 0);
    ExpectPoints(out, {{0, 0}, {5000, 2500}});

    // A long segment is divided in the caller's list first.
    PtList longer = Make({{0, 0}, {10000, 0}});
    g_IdCurveCtrlPointBezier(longer, out, 0);
    // Six pieces of 1666.67 each, with every point rounded on its own. The fit then joins them
    // into one line again.
    ExpectPoints(longer, {{0, 0}, {1667, 0}, {3333, 0}, {5000, 0}, {6667, 0}, {8333, 0}, {10000, 0}});
    ExpectPoints(out, {{0, 0}, {10000, 0}});
}

TEST(BezierFit, ThreePointSegments) {
    PtList out;
    // Middle point 0.75 (scaled) from B(0.5): one cubic with both controls on it.
    PtList gentle = Make({{0, 0}, {1000, 300}, {2000, 0}});
    // With both controls on the middle point, B(0.5) has y = 6 * 300 / 8 = 225, which is 75 units
    // or 0.75 at scale 100.
    g_IdCurveCtrlPointBezier(gentle, out, 0);
    ExpectPoints(out, {{0, 0}, {1000, 300, 3}, {1000, 300, 3}, {2000, 0}});

    // 2 (scaled) away: split at the middle point into two straight segments.
    PtList sharp = Make({{0, 0}, {1000, 800}, {2000, 0}});
    // Here B(0.5) has y = 600, 200 units below the middle point.
    g_IdCurveCtrlPointBezier(sharp, out, 0);
    ExpectPoints(out, {{0, 0}, {1000, 800}, {2000, 0}});
}

TEST(BezierFit, CurveStaysWithinTheScale) {
    for (double s : {100.0, 10.0}) {
        PtList ring = Circle(5000, 90), out, flat;
        g_IdCurveCtrlPointBezierDS(ring, out, s, 1);
        // Without this check a plain polygon through the samples would pass the distance test too.
        ASSERT_GT(Controls(out), 0);
        std::vector<CTPoint> v = Vec(out);
        // The closing segment is implied, so the list must not end on a node that repeats the
        // first.
        EXPECT_FALSE(v.back().nType != 3 && v.back().x == v.front().x && v.back().y == v.front().y);
        g_TBCurveToLine(out, flat, 1);
        std::vector<CTPoint> f = Vec(flat);
        for (const CTPoint& p : Vec(ring)) EXPECT_LE(DistToPolyline(p, f, true), s * 1.2 + 2) << s;
    }
    PtList a = Circle(5000, 90), b = a, outA, outB;
    g_IdCurveCtrlPointBezierDS(a, outA, 100, 1);
    g_IdCurveCtrlPointBezierDS(b, outB, 10, 1);
    EXPECT_GT(outB.GetCount(), outA.GetCount());
}

TEST(BezierFit, BadScaleGivesCopy) {
    PtList in = Make({{0, 0}, {1000, 800}, {2000, 0}}), out;
    // NaN fails every ordered comparison, so a test for s <= 0 alone would let it through.
    for (double s : {0.0, -5.0, std::nan("")}) {
        g_IdCurveCtrlPointBezierDS(in, out, s, 0);
        ExpectPoints(out, {{0, 0}, {1000, 800}, {2000, 0}});
    }
}
