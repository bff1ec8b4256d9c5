/*
 * Checks how splines, quadratic and cubic Beziers, arcs, spirals and ellipses become polylines or
 * cubic control points. Results are compared by count, position and point kind, while
 * DistToPolyline measures how far a thinned result strays from the true curve. In these lists kind
 * 2 marks smooth nodes, 3 cubic controls and 6 quadratic controls, with 0 for corners. Some calls
 * clear their output list and others append to it, so several cases put a stray point in first or
 * call RemoveAll in between.
 */
#include "quorith/flatten.h"
#include "point_list_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Projects the point onto the segment and clamps t to the ends. For (0, 0) to (10, 0) and the
// point (13, 4), t = 1.3 becomes 1 and the distance is that to (10, 0), which is 5. A segment of
// no length takes t = 0, avoiding a division by zero.
double DistToSegment(double px, double py, const CTPoint& a, const CTPoint& b) {
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 == 0 ? 0 : ((px - a.x) * dx + (py - a.y) * dy) / l2;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Fewer than two points leave 1e300, so a check against a tolerance then fails.
double DistToPolyline(double px, double py, const std::vector<CTPoint>& v) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < v.size(); ++i) best = std::min(best, DistToSegment(px, py, v[i], v[i + 1]));
    return best;
}

}  // namespace

TEST(FlattenSpline, DegenerateInputs) {
    PtList out;
    // The repeated neighbour is dropped, and the kinds and selection of the nodes do not reach the
    // output.
    PtList dup = Make({{0, 0, 0, 0}, {0, 0, 1, 1}, {100, 0, 2, 0}});
    EXPECT_EQ(g_SplineToLine(dup, 0, 1.0, out), 1);
    ExpectPoints(out, {{0, 0, 0, 0}, {100, 0, 0, 0}});

    PtList same = Make({{7, 8, 2, 1}, {7, 8, 2, 1}, {7, 8, 0, 0}});
    EXPECT_EQ(g_SplineToLine(same, 1, 1.0, out), 1);
    ExpectPoints(out, {{7, 8, 0, 0}});

    PtList empty;
    // A stray point shows that even the failing call empties its output.
    out.AddTail(CTPoint(1, 1));
    EXPECT_EQ(g_SplineToLine(empty, 0, 1.0, out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(FlattenSpline, ToleranceZeroKeepsEverySampleAndNodes) {
    PtList in = Make({{0, 0, 0, 0}, {1000, 1000, 2, 0}, {2000, 0, 0, 0}}), out;
    ASSERT_EQ(g_SplineToLine(in, 0, 0.0, out), 1);
    std::vector<CTPoint> v = Vec(out);
    // Two spans of 20 steps plus the first point make 41, so the middle node sits at index 20.
    ASSERT_EQ(v.size(), 41u);
    EXPECT_EQ(v[0].x, 0);
    EXPECT_EQ(v[20].x, 1000);
    EXPECT_EQ(v[20].y, 1000);
    EXPECT_EQ(v[40].x, 2000);
    // Symmetric input gives a symmetric curve.
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].x + v[40 - i].x, 2000, 1) << i;
        EXPECT_NEAR(v[i].y, v[40 - i].y, 1) << i;
    }
}

TEST(FlattenSpline, ThinningKeepsCurveWithinTolerance) {
    PtList in = Make({{0, 0, 0, 0}, {1000, 1000, 2, 0}, {2000, 0, 2, 0}, {3000, 1000, 0, 0}});
    PtList fine, coarse;
    ASSERT_EQ(g_SplineToLine(in, 0, 0.0, fine), 1);
    ASSERT_EQ(g_SplineToLine(in, 0, 2.0, coarse), 1);
    std::vector<CTPoint> f = Vec(fine), c = Vec(coarse);
    EXPECT_LT(c.size(), f.size());
    // Every node stays; every dense sample lies near the thinned polyline.
    for (const CTPoint& node : Vec(in)) EXPECT_NE(coarse.Find(CTPoint(node.x, node.y)), nullptr);
    // Samples are rounded to integers and thinned, so the bound is wider than the tolerance of 2.0
    // that was asked for.
    for (const CTPoint& p : f) EXPECT_LE(DistToPolyline(p.x, p.y, c), 4.0);

    PtList straight = Make({{0, 0, 0, 0}, {100, 0, 2, 0}, {200, 0, 0, 0}}), out;
    g_SplineToLine(straight, 0, 1.0, out);
    // Samples between nodes vanish on a straight line, but the node (100, 0) stays although it
    // adds no shape.
    ExpectPoints(out, {{0, 0, 0, 0}, {100, 0, 0, 0}, {200, 0, 0, 0}});
}

TEST(FlattenSpline, ClosedSplineIsSmoothAcrossTheStart) {
    PtList in = Make({{0, 0, 2, 0}, {1000, 0, 2, 0}, {1000, 1000, 2, 0}, {0, 1000, 2, 0}, {0, 0, 2, 0}});
    PtList out;
    ASSERT_EQ(g_SplineToLine(in, 1, 0.0, out), 1);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_EQ(v.size(), 81u);
    EXPECT_EQ(v.front().x, 0);
    EXPECT_EQ(v.back().x, 0);
    EXPECT_EQ(v.back().y, 0);
    // The closed curve bulges outside the square on every side, also next to the start.
    EXPECT_LT(v[1].y, 0);
    EXPECT_LT(v[79].x, 0);
    // Symmetric about the square's diagonal through the start: (x, y) mirrors to (y, x).
    for (size_t i = 0; i <= 80; ++i) {
        // Walking backwards mirrors the curve. Since i covers all 81 indices, comparing x with y
        // this way also covers y with x.
        EXPECT_NEAR(v[i].x, v[80 - i].y, 1) << i;
    }
}

TEST(FlattenCurveToLine, CornersAndRuns) {
    PtList out;
    PtList corners = Make({{0, 0, 0, 1}, {10, 0, 0, 0}, {10, 10, 0, 0}, {0, 0, 0, 0}});
    g_CurveToLine(corners, out);
    ExpectPoints(out, {{0, 0, 0, 1}, {10, 0, 0, 0}, {10, 10, 0, 0}});

    PtList run = Make({{0, 0, 0, 0}, {1000, 1000, 2, 0}, {2000, 0, 2, 0}, {3000, 1000, 0, 0}});
    PtList spline;
    // The run must match an open spline flattened with a tolerance of 1.0, point for point.
    g_SplineToLine(run, 0, 1.0, spline);
    g_CurveToLine(run, out);
    std::vector<CTPoint> a = Vec(out), b = Vec(spline);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << i;

    // A corner after the run is appended after the spline.
    PtList mixed = Make({{0, 0, 0, 0}, {1000, 1000, 2, 0}, {2000, 0, 0, 0}, {2000, 500, 0, 0}});
    g_CurveToLine(mixed, out);
    std::vector<CTPoint> m = Vec(out);
    ASSERT_GE(m.size(), 4u);
    EXPECT_EQ(m[m.size() - 2].x, 2000);
    EXPECT_EQ(m[m.size() - 2].y, 0);
    EXPECT_EQ(m.back().y, 500);
}

TEST(FlattenCurveToLine, RunReachingTheEndStopsThere) {
    PtList in = Make({{0, 0, 0, 0}, {1000, 1000, 2, 0}, {2000, 0, 2, 0}}), out;
    g_CurveToLine(in, out);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back().x, 2000);
    EXPECT_EQ(v.back().y, 0);
    int ends = 0;
    for (const CTPoint& p : v) ends += (p.x == 2000 && p.y == 0);
    EXPECT_EQ(ends, 1);
}

TEST(FlattenCurveToLineC, EndKindsDecide) {
    PtList out = Make({{5, 5, 0, 0}});
    PtList unhandled = Make({{0, 0, 0, 0}, {100, 0, 2, 0}, {100, 100, 1, 0}});
    // A corner first and kind 1 last is a pair that is not handled: out keeps its old point and is
    // not even cleared.
    g_CurveToLineC(unhandled, out);
    ExpectPoints(out, {{5, 5, 0, 0}});

    // First corner, last smooth: the last run closes onto the first node.
    PtList in = Make({{0, 0, 0, 0}, {1000, 0, 0, 0}, {1000, 1000, 2, 0}}), viaCopy = in, expect;
    // Appending the first node as a smooth point spells out the closing run, so the plain function
    // can supply the expected result.
    viaCopy.AddTail(CTPoint(0, 0, TPOINT_SMOOTH));
    g_CurveToLine(viaCopy, expect);
    g_CurveToLineC(in, out);
    std::vector<CTPoint> a = Vec(out), b = Vec(expect);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]) << i;

    // All smooth: one closed spline through every node.
    PtList ring = Make({{0, 0, 2, 0}, {1000, 0, 2, 0}, {1000, 1000, 2, 0}, {0, 1000, 2, 0}});
    g_CurveToLineC(ring, out);
    std::vector<CTPoint> r = Vec(out);
    ASSERT_GT(r.size(), 4u);
    EXPECT_EQ(r.front().x, 0);
    EXPECT_EQ(r.back().x, 0);
    EXPECT_EQ(r.back().y, 0);
    EXPECT_NE(out.Find(CTPoint(1000, 1000)), nullptr);
}

TEST(FlattenQuadratic, SingleCurve) {
    PtList out;
    g_QBezierToLine(out, CTPoint(0, 0, 1, 1), CTPoint(50, 0), CTPoint(100, 0, 2, 1), 1.0);
    ExpectPoints(out, {{0, 0, 1, 1}, {100, 0, 2, 1}});

    out.RemoveAll();
    g_QBezierToLine(out, CTPoint(0, 0, 1, 1), CTPoint(50, 100), CTPoint(100, 0, 2, 1), 1.0);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_GT(v.size(), 5u);
    // Unlike the straight case above, the start of a curved piece is written as a plain point; the
    // end keeps its kind and selection.
    EXPECT_EQ(v.front().nType, 0);
    EXPECT_EQ(v.front().bSelect, 0);
    EXPECT_EQ(v.back().nType, 2);
    EXPECT_EQ(v.back().bSelect, 1);
    for (int i = 0; i <= 1000; ++i) {
        double t = i / 1000.0;
        EXPECT_LE(DistToPolyline(100 * t, 200 * t * (1 - t), v), 2.0) << t;
    }
    // Steps shrink where the curve bends most (the middle).
    EXPECT_LT(v[v.size() / 2].x - v[v.size() / 2 - 1].x, v[1].x - v[0].x);
}

TEST(FlattenQuadratic, HugeCurveWithTinyToleranceStaysBounded) {
    PtList out;
    // A tolerance of 0 asks for endless refinement; the count must stay bounded and the end point
    // must still be exact.
    g_QBezierToLine(out, CTPoint(-2000000000, 0), CTPoint(0, 2000000000), CTPoint(2000000000, 0), 0.0);
    EXPECT_LE(out.GetCount(), 1000002);
    EXPECT_EQ(out.GetTail().x, 2000000000);
    out.RemoveAll();
    // Comparisons with NaN are false, so a NaN tolerance must not keep the stepping from reaching
    // the end.
    g_QBezierToLine(out, CTPoint(0, 0), CTPoint(50, 100), CTPoint(100, 0), std::nan(""));
    EXPECT_EQ(out.GetTail().x, 100);
}

TEST(FlattenQuadratic, SplineList) {
    PtList out;
    PtList one = Make({{1, 1, 0, 0}});
    g_QBezierToLine(one, out, 1.0);
    EXPECT_TRUE(out.IsEmpty());

    // Two controls in a row imply a curve point halfway between them, here ((50 + 100) / 2, 100) =
    // (75, 100).
    PtList in = Make({{0, 0, 0, 0}, {50, 100, 6, 0}, {100, 100, 6, 0}, {150, 0, 0, 1}});
    g_QBezierToLine(in, out, 1.0);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_GT(v.size(), 4u);
    EXPECT_EQ(v.front().x, 0);
    EXPECT_EQ(v.back().x, 150);
    EXPECT_EQ(v.back().bSelect, 1);
    int mids = 0;
    for (const CTPoint& p : v) mids += (p.x == 75 && p.y == 100);
    EXPECT_EQ(mids, 1);  // the implied on-curve point joins both segments once
}

TEST(FlattenQuadratic, DegreeElevation) {
    // Each cubic control lies two thirds of the way from an end to the quadratic control: (90 + 2
    // * 30) / 3 = 50. In the second case (1 - 60) / 3 = -19.67 becomes -20, so the result is
    // rounded and not cut off.
    struct Case {
        CTPoint q[3];
        CTPoint c1, c2;
    } cases[] = {
        {{CTPoint(0, 0), CTPoint(30, 60), CTPoint(90, 0)}, CTPoint(20, 40), CTPoint(50, 40)},
        {{CTPoint(0, 0), CTPoint(-30, 3), CTPoint(1, 1)}, CTPoint(-20, 2), CTPoint(-20, 2)},
    };
    for (Case& k : cases) {
        k.q[0].bSelect = 1;
        k.q[0].nType = 2;
        CTPoint c[4];
        g_QBezierToTBezier(k.q, c);
        EXPECT_TRUE(c[0] == CTPoint(k.q[0].x, k.q[0].y, 0));
        EXPECT_EQ(c[0].bSelect, 0);
        EXPECT_TRUE(c[1] == CTPoint(k.c1.x, k.c1.y, 3));
        EXPECT_TRUE(c[2] == CTPoint(k.c2.x, k.c2.y, 3));
        EXPECT_TRUE(c[3] == CTPoint(k.q[2].x, k.q[2].y, 0));
    }
}

TEST(FlattenQuadratic, ListToCubics) {
    PtList out;
    PtList one = Make({{0, 0, 0, 0}, {30, 60, 6, 0}, {90, 0, 0, 1}});
    g_QBezierToTBezier(one, out);
    ExpectPoints(out, {{0, 0, 0, 0}, {20, 40, 3, 0}, {50, 40, 3, 0}, {90, 0, 0, 0}});

    PtList lines = Make({{0, 0, 0, 1}, {10, 0, 0, 0}, {20, 0, 0, 0}});
    g_QBezierToTBezier(lines, out);
    ExpectPoints(out, {{0, 0, 0, 1}, {10, 0, 0, 0}, {20, 0, 0, 0}});

    // A trailing control closes the outline back to the first point.
    PtList closing = Make({{0, 0, 0, 0}, {90, 0, 0, 0}, {90, 90, 6, 0}});
    // The quadratic (90, 0), (90, 90), (0, 0) gives the controls (90, 60) and (60, 60). Its end is
    // the first point, which is not written again.
    g_QBezierToTBezier(closing, out);
    ExpectPoints(out, {{0, 0, 0, 0}, {90, 0, 0, 0}, {90, 60, 3, 0}, {60, 60, 3, 0}});

    // Two trailing controls: the closing quadratic starts at their implied on-curve point.
    PtList two = Make({{0, 0, 0, 0}, {90, 0, 0, 0}, {90, 90, 6, 0}, {0, 90, 6, 0}});
    // The implied point is (45, 90). The first piece ends there with the control x (45 + 180) / 3
    // = 75, and the closing piece starts with 45 / 3 = 15.
    g_QBezierToTBezier(two, out);
    ExpectPoints(out, {{0, 0, 0, 0},
                       {90, 0, 0, 0},
                       {90, 60, 3, 0},
                       {75, 90, 3, 0},
                       {45, 90, 0, 0},
                       {15, 90, 3, 0},
                       {0, 60, 3, 0}});
}

TEST(FlattenCubic, TwentyTwoPoints) {
    PtList out;
    out.AddTail(CTPoint(-1, -1));
    g_TBezierToLine(out, 0, 0, 0, 0, 210, 0, 210, 0);
    std::vector<CTPoint> v = Vec(out);
    // The old point stays and 22 points follow, for 21 equal steps of t with both ends.
    ASSERT_EQ(v.size(), 23u);
    for (int k = 0; k <= 21; ++k) {
        double t = k / 21.0;
        double x = 210 * (3 * t * t - 2 * t * t * t);
        // Adding slightly more than 0.5 also rounds up a value that falls just short of a half.
        EXPECT_EQ(v[k + 1].x, (int)(x + 0.500001)) << k;
        EXPECT_EQ(v[k + 1].y, 0);
        EXPECT_EQ(v[k + 1].nType, 0);
    }
    out.RemoveAll();
    g_TBezierToLine(out, 0, 0, 0, 1000, 1000, 1000, 1000, 0);
    v = Vec(out);
    for (int k = 0; k <= 21; ++k) {
        double t = k / 21.0, u = 1 - t;
        double x = 3 * u * t * t * 1000 + t * t * t * 1000, y = 3 * u * u * t * 1000 + 3 * u * t * t * 1000;
        EXPECT_NEAR(v[k].x, x, 0.51) << k;
        EXPECT_NEAR(v[k].y, y, 0.51) << k;
    }
}

TEST(FlattenCurves, QuarterArcAndSpiral) {
    CTPoint q[4];
    // Position and kind are set but bSelect is left alone, which the odd 7 reveals.
    for (CTPoint& p : q) p.bSelect = 7;
    g_ArcCurveToTBezier(CTPoint(0, 0), CTPoint(90, 90), q);
    // The arms fit 5/9 of the radius: 90 * 5 / 9 = 50 from the start, and 90 - 50 = 40 near the
    // end.
    const int want[4][3] = {{0, 0, 2}, {0, 50, 3}, {40, 90, 3}, {90, 90, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(q[i].x, want[i][0]);
        EXPECT_EQ(q[i].y, want[i][1]);
        EXPECT_EQ(q[i].nType, want[i][2]);
        EXPECT_EQ(q[i].bSelect, 7);
    }

    PtList out, out2;
    // A turn has four quarter arcs of three new points each plus the start, so n turns give 12n +
    // 1. The radius grows from 100 to 200 at (0, 100), halfway through; the arms again fit 5/9 of
    // it, 56 and 111 when rounded.
    EXPECT_EQ(g_SpiralToTBezier(CTPoint(0, 0), CTPoint(400, 300), 1, out), 13);
    ExpectPoints(out, {{200, 100, 2, 0},
                       {200, 44, 3, 0},
                       {156, 0, 3, 0},
                       {100, 0, 2, 0},
                       {44, 0, 3, 0},
                       {0, 44, 3, 0},
                       {0, 100, 2, 0},
                       {0, 211, 3, 0},
                       {89, 300, 3, 0},
                       {200, 300, 2, 0},
                       {311, 300, 3, 0},
                       {400, 211, 3, 0},
                       {400, 100, 2, 0}});
    EXPECT_EQ(g_SpiralToLine(CTPoint(0, 0), CTPoint(400, 300), 1, out2), 13);
    std::vector<CTPoint> a = Vec(out), b = Vec(out2);
    for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i] == b[i]);
    EXPECT_EQ(g_SpiralToTBezier(CTPoint(0, 0), CTPoint(400, 300), 3, out), 37);
    EXPECT_EQ(out.GetCount(), 37);
    EXPECT_EQ(g_SpiralToTBezier(CTPoint(0, 0), CTPoint(400, 300), 0, out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(FlattenArc3, ChordHalfCircleAndSense) {
    PtList out;
    int n = 0;
    CTPoint line[3] = {CTPoint(0, 0, 1, 1), CTPoint(5, 0), CTPoint(10, 0, 2, 1)};
    g_Arc3ToLine(line, n, 1.0, out);
    EXPECT_EQ(n, 2);
    ExpectPoints(out, {{0, 0, 0, 0}, {10, 0, 0, 0}});

    CTPoint half[3] = {CTPoint(1000, 0), CTPoint(0, -1000), CTPoint(-1000, 0)};
    g_Arc3ToLine(half, n, 1.0, out);
    // With radius 1000 and a gap of 1 between chord and arc, a step spans about 5.1 degrees, so
    // 180 degrees take about 35 steps.
    EXPECT_EQ(n, 36);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_EQ(v.size(), 36u);
    EXPECT_EQ(v.front().x, 1000);
    EXPECT_EQ(v.back().x, -1000);
    for (const CTPoint& p : v) {
        EXPECT_NEAR(std::hypot(p.x, p.y), 1000, 1.0);
        EXPECT_LE(p.y, 0);  // through the middle point, up on the screen
    }
    // The other way round through the lower half.
    g_Arc3ToLine(CTPoint(1000, 0), CTPoint(0, 1000), CTPoint(-1000, 0), 1.0, out);
    v = Vec(out);
    ASSERT_EQ(v.size(), 36u);
    for (const CTPoint& p : v) EXPECT_GE(p.y, 0);

    // Two equal points give no circle: the chord.
    g_Arc3ToLine(CTPoint(0, 0), CTPoint(0, 0), CTPoint(100, 50), 1.0, out);
    ExpectPoints(out, {{0, 0, 0, 0}, {100, 50, 0, 0}});

    // A tolerance beyond the diameter gives the chord ends only.
    g_Arc3ToLine(half, n, 5000.0, out);
    EXPECT_EQ(n, 2);
}

TEST(FlattenArc3, MidPoint) {
    CPoint mid;
    EXPECT_EQ(g_GetArcMidPt(100, 0, 0, -100, 0, 0, 0, mid), 1);
    // 100 * cos(45 degrees) = 70.7 is rounded to 71; the other direction below gives the opposite
    // point of the circle.
    EXPECT_EQ(mid, CPoint(71, -71));
    EXPECT_EQ(g_GetArcMidPt(100, 0, 0, -100, 0, 0, 1, mid), 1);
    EXPECT_EQ(mid, CPoint(-71, 71));
    EXPECT_EQ(g_GetArcMidPt(5, 5, 5, 5, 0, 0, 1, mid), 0);
}

TEST(FlattenEllipse, TwelveControls) {
    // The point already in the list must survive, since the curve is appended. The arms here fit
    // 0.5523 of the half axes: 500 * 0.5523 = 276 and 250 * 0.5523 = 138. Twelve points suffice
    // because the start is not repeated.
    PtList out = Make({{1, 2, 0, 0}});
    g_EllipseToTBezier(0, 0, 1000, 500, out);
    ExpectPoints(out, {{1, 2, 0, 0},
                       {500, 0, 2, 0},
                       {776, 0, 3, 0},
                       {1000, 112, 3, 0},
                       {1000, 250, 2, 0},
                       {1000, 388, 3, 0},
                       {776, 500, 3, 0},
                       {500, 500, 2, 0},
                       {224, 500, 3, 0},
                       {0, 388, 3, 0},
                       {0, 250, 2, 0},
                       {0, 112, 3, 0},
                       {224, 0, 3, 0}});
}
