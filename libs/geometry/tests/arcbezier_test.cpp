/*
 * Checks how arcs become cubic Bezier curves: an ellipse arc given by angles, and circular arcs
 * given by three points, with results in plain numbers, arrays or lists. Most expected values
 * follow from the arm length 4/3 tan(sweep / 4) r on circles of radius 1000 about the origin, so
 * they can be recomputed by hand. The list forms also rewrite the kinds in the caller's own three
 * points, except when these are collinear, and the tests hold both behaviours in place.
 */
#include "quorith/arcbezier.h"
#include "point_list_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Rounding to whole units moves a point up to about 0.7 off the true circle, which is why the
// distance checks below allow 2 units.
CTPoint OnCircle(double deg, double r = 1000) {
    double a = deg * M_PI / 180.0;
    return CTPoint((int)std::lround(r * std::cos(a)), (int)std::lround(r * std::sin(a)));
}

double Dist(const CTPoint& a, const CTPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

TEST(ArcBezier, CubicOfAnEllipseArc) {
    double q[8];
    g_ArcToTBezier(0, 0, 1000, 1000, 0, M_PI / 2, q);
    // For a quarter arc the arm is 4/3 tan(22.5 deg) = 0.5522847 of the radius, here times 1000.
    const double k = 552.2847;
    const double want[8] = {1000, 0, 1000, k, k, 1000, 0, 1000};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(q[i], want[i], 1e-3) << i;

    // The radii scale the unit arc along the axes; the start angle turns it.
    g_ArcToTBezier(10, 20, 2000, 1000, M_PI / 2, M_PI / 2, q);
    // The unit quarter arc from 90 degrees runs (0, 1), (-0.552, 1), (-1, 0.552), (-1, 0).
    // Multiplying x by 2000 and y by 1000, then adding (10, 20), gives these values.
    const double want2[8] = {10, 1020, 10 - 2 * k, 1020, 10 - 2000, 20 + k, 10 - 2000, 20};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(q[i], want2[i], 2e-3) << i;

    // A zero sweep must not divide by zero or leave the output unset: all four points fall on the
    // start point, (5 + 100, 6).
    g_ArcToTBezier(5, 6, 100, 100, 0, 0, q);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(q[2 * i], 105);
        EXPECT_DOUBLE_EQ(q[2 * i + 1], 6);
    }
}

TEST(ArcBezier, CollinearPointsTakeTheStraightCase) {
    int c1x, c1y, c2x, c2y;
    // With no circle through the points, the controls divide the first segment in thirds: 3 to 6
    // gives 4 and 5. The array form below does the same for 6 to 9, giving 7 and 8.
    g_GetTBezierCtrlPoint(3, 0, 6, 0, 9, 0, c1x, c1y, c2x, c2y);
    EXPECT_EQ(CPoint(c1x, c1y), CPoint(4, 0));
    EXPECT_EQ(CPoint(c2x, c2y), CPoint(5, 0));

    CTPoint in[3] = {CTPoint(3, 0, 2, 1), CTPoint(6, 0, 2, 1), CTPoint(9, 0, 1, 1)}, out[4];
    // The mark 9 shows that the array form sets position and kind but leaves bSelect as the caller
    // had it. Point equality does not look at bSelect, so it is checked on its own.
    for (CTPoint& p : out) p.bSelect = 9;
    g_ArcToTBeziers(in, out);
    const int xs[4] = {4, 5, 7, 8};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(out[i] == CTPoint(xs[i], 0, 3)) << i;
        EXPECT_EQ(out[i].bSelect, 9);
    }

    PtList l;
    g_ArcToTBezier(in, l);
    std::vector<CTPoint> v = Vec(l);
    ASSERT_EQ(v.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(v[i] == in[i]);
        EXPECT_EQ(v[i].bSelect, 1);
    }
    EXPECT_EQ(in[0].nType, 2);  // the straight case changes nothing
}

TEST(ArcBezier, HalfCircleIsOneCubic) {
    CTPoint pts[3] = {CTPoint(1000, 0, 2, 1), CTPoint(0, 1000), CTPoint(-1000, 0, 1, 1)};
    PtList out;
    g_ArcToTBezier(pts, out);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_TRUE(v[0] == CTPoint(1000, 0, 0));
    EXPECT_EQ(v[0].bSelect, 1);
    // A sweep of 180 degrees has the arm 4/3 tan(45 deg) r = 1333, straight up from both ends.
    EXPECT_TRUE(v[1] == CTPoint(1000, 1333, 3));
    EXPECT_TRUE(v[2] == CTPoint(-1000, 1333, 3));
    EXPECT_TRUE(v[3] == CTPoint(-1000, 0, 1));
    // The start point came in as kind 2 and is turned into a corner in the caller's array as well.
    EXPECT_EQ(pts[0].nType, 0);
}

TEST(ArcBezier, ArcBeyondHalfCircleSplitsAtItsMiddle) {
    CTPoint pts[3] = {OnCircle(0), OnCircle(150), OnCircle(300)};
    PtList out;
    g_ArcToTBezier(pts, out);
    std::vector<CTPoint> v = Vec(out);
    // Two cubics of four points share the middle node, hence seven. The split lies at 150 degrees,
    // half of the 300 degree sweep.
    ASSERT_EQ(v.size(), 7u);
    EXPECT_TRUE(v[3] == CTPoint(-866, 500, 2));
    EXPECT_EQ(v[3].bSelect, 0);
    // Two cubics of 150 degrees, no arm limit: arm 4/3 tan(37.5 deg) r.
    const double arm = 4.0 / 3.0 * std::tan(37.5 * M_PI / 180.0) * 1000;
    EXPECT_NEAR(Dist(v[1], v[0]), arm, 2);
    EXPECT_NEAR(Dist(v[2], v[3]), arm, 2);
    EXPECT_NEAR(Dist(v[4], v[3]), arm, 2);
    EXPECT_NEAR(Dist(v[5], v[6]), arm, 2);
    EXPECT_NEAR(v[1].x, 1000, 1);  // leaves the start along the tangent
    EXPECT_GT(v[1].y, 0);
    for (int i : {1, 2, 4, 5}) EXPECT_EQ(v[i].nType, 3);
}

TEST(ArcBezier, ControlsOfTwoSubArcs) {
    // Quarter arcs: controls on the tangents at 0.5523 r.
    CTPoint in[3] = {OnCircle(0), OnCircle(90), OnCircle(180)}, out[4];
    g_ArcToTBeziers(in, out);
    EXPECT_TRUE(out[0] == CTPoint(1000, 552, 3));
    EXPECT_TRUE(out[1] == CTPoint(552, 1000, 3));
    EXPECT_TRUE(out[2] == CTPoint(-552, 1000, 3));
    EXPECT_TRUE(out[3] == CTPoint(-1000, 552, 3));

    // A sub-arc beyond 240 degrees gets arms of 0.8 |r cos((sweep - pi) / 2)|.
    CTPoint wide[3] = {OnCircle(0), OnCircle(250), OnCircle(300)};
    g_ArcToTBeziers(wide, out);
    // For 250 degrees this is about 655, where 4/3 tan(62.5 deg) r would be about 2561 and throw
    // the controls far out. The remaining 50 degrees keep the usual arm, about 296.
    const double H = 0.8 * 1000 * std::cos(35 * M_PI / 180.0);
    EXPECT_NEAR(Dist(out[0], wide[0]), H, 2);
    EXPECT_NEAR(Dist(out[1], wide[1]), H, 2);
    EXPECT_NEAR(out[0].x, 1000, 1);
    EXPECT_GT(out[0].y, 0);
    const double arm50 = 4.0 / 3.0 * std::tan(12.5 * M_PI / 180.0) * 1000;
    EXPECT_NEAR(Dist(out[2], wide[1]), arm50, 2);
    EXPECT_NEAR(Dist(out[3], wide[2]), arm50, 2);

    // The list form: kinds 0, 3, 3, 2, 3, 3 and the end point's own bytes; the input is marked.
    CTPoint arc[3] = {CTPoint(1000, 0, 2, 1), CTPoint(0, 1000, 0, 1), CTPoint(-1000, 0, 1, 1)};
    PtList l;
    g_ArcToTBeziers(arc, l);
    std::vector<CTPoint> v = Vec(l);
    ASSERT_EQ(v.size(), 7u);
    const int kinds[7] = {0, 3, 3, 2, 3, 3, 1};
    const int sels[7] = {1, 0, 0, 1, 0, 0, 1};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(v[i].nType, kinds[i]) << i;
        EXPECT_EQ(v[i].bSelect, sels[i]) << i;
    }
    EXPECT_EQ(arc[0].nType, 0);
    EXPECT_EQ(arc[1].nType, 2);
    EXPECT_EQ(arc[2].nType, 1);
}

TEST(ArcBezier, SingleCubicControlsWithArmLimit) {
    int c1x, c1y, c2x, c2y;
    // The cubic runs from the first point to the second; the third only helps to fix the circle
    // and the direction of travel.
    g_GetTBezierCtrlPoint(1000, 0, 0, 1000, -1000, 0, c1x, c1y, c2x, c2y);
    EXPECT_EQ(CPoint(c1x, c1y), CPoint(1000, 552));
    EXPECT_EQ(CPoint(c2x, c2y), CPoint(552, 1000));

    // 270 degrees: arms min(|p0 p1| / (2 cos 45 + 1), r cos 45) = 585.8.
    g_GetTBezierCtrlPoint(1000, 0, 0, -1000, 500, -866, c1x, c1y, c2x, c2y);
    // The chord is 1414.2, so the first bound is 1414.2 / 2.4142 = 585.8. It is below the second,
    // 707.1, and wins.
    EXPECT_EQ(CPoint(c1x, c1y), CPoint(1000, 586));
    EXPECT_NEAR(c2x, -586, 1);
    EXPECT_NEAR(c2y, -1000, 1);
}
