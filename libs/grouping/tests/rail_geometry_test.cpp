// Orientation, end directions, end segments and direction pairs of the column builders.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry.h"
#include "test_support.h"

using namespace cambrin;
using cambrin_test::Points;
using cambrin_test::Vec;

TEST(RailGeometry, OrientationOfFewPointsAndOfSquares) {
    DPointList none;
    g_NormalizeOrientation(none);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(g_HasNegativeArea(none), 1);

    DPointList two = Points({dPOINT(0, 0), dPOINT(5, 1)});
    g_NormalizeOrientation(two);  // area 0: reversed
    EXPECT_EQ(two.GetHead().x, 5);

    DPointList square = Points({dPOINT(0, 0), dPOINT(10, 0), dPOINT(10, 10), dPOINT(0, 10)});
    EXPECT_EQ(g_HasNegativeArea(square), 0);
    g_NormalizeOrientation(square);
    EXPECT_EQ(g_HasNegativeArea(square), 1);
    EXPECT_TRUE(square.GetHead().x == 0 && square.GetHead().y == 10);
    const DPointList before = square;
    g_NormalizeOrientation(square);
    EXPECT_EQ(Vec(square).size(), Vec(before).size());
    EXPECT_TRUE(square.GetHead().x == 0 && square.GetHead().y == 10);

    // Reversed, a list would start on a control point: its last point moves to the front.
    DPointList curved = Points({dPOINT(0, 0), dPOINT(10, 0), dPOINT(10, 10, 3), dPOINT(0, 10, 3)});
    g_NormalizeOrientation(curved);
    const auto v = Vec(curved);
    EXPECT_TRUE(v[0].x == 0 && v[0].y == 0 && v[0].nType == 0);
    EXPECT_EQ(v[1].nType, 3);
}

TEST(RailGeometry, DirectionPairsOnlyAcrossSegmentsLongerThan20) {
    const DPointList rail1 = Points({dPOINT(-50, -10), dPOINT(50, -10)});
    const DPointList rail2 = Points({dPOINT(-50, 10), dPOINT(50, 10)});
    DPointList pairs;
    g_BuildDirectionPairsFromPath(Points({dPOINT(0, 0), dPOINT(20, 0)}), rail1, rail2, pairs);
    EXPECT_TRUE(pairs.IsEmpty());
    g_BuildDirectionPairsFromPath(Points({dPOINT(0, 0), dPOINT(20.5, 0)}), rail1, rail2, pairs);
    // Middle (10.25, 0): rail points (10.25, -10) and (10.25, 10), pushed 5 apart and rounded.
    const auto v = Vec(pairs);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(v[0].x == 10 && v[0].y == -15);
    EXPECT_TRUE(v[1].x == 10 && v[1].y == 15);
}

TEST(RailGeometry, HeadCornerBelow165DegreesDropsTheFirstPoint) {
    // The first point lies 0.17 inside the outline's edge x = 5; the corner at (10, 0).
    const DPointList outline = Points({dPOINT(5, -50), dPOINT(100, -50), dPOINT(100, 50), dPOINT(5, 50), dPOINT(5, -50)});
    for (const double deg : {165.0, 164.0}) {
        SCOPED_TRACE(deg);
        const double a = deg * M_PI / 180;
        const dPOINT first(10 + 5 * std::cos(a), 5 * std::sin(a));
        ASSERT_LT(std::fabs(first.x - 5), 0.8);
        DPointList path = Points({first, dPOINT(10, 0), dPOINT(20, 0), dPOINT(30, 0)});
        dPOINT p1, p2;
        g_GetHeadEndDirection(path, outline, p1, p2);
        if (deg == 165.0) {
            EXPECT_EQ(path.GetCount(), 4);
            EXPECT_TRUE(p2.x == first.x && p2.y == first.y);
            EXPECT_TRUE(p1.x == 10 && p1.y == 0);
        } else {
            EXPECT_EQ(path.GetCount(), 3);
            EXPECT_TRUE(p2.x == 10 && p2.y == 0);
            EXPECT_TRUE(p1.x == 20 && p1.y == 0);
        }
    }
    // An end beyond the outline is pulled back to 0.2 from the point before it.
    DPointList poking = Points({dPOINT(0, 0), dPOINT(5.5, 0)});
    dPOINT p1, p2;
    g_GetTailEndDirection(poking, outline, p1, p2);
    EXPECT_TRUE(p1.x == 0 && p1.y == 0);
    EXPECT_DOUBLE_EQ(p2.x, 0.2);
}

TEST(RailGeometry, FarPointsSitAtRelativePositionOne) {
    const DPointList line = Points({dPOINT(0, 0), dPOINT(100, 0)});
    EXPECT_DOUBLE_EQ(g_GetRelativePosition(line, dPOINT(50, 5)), 1.0);
    EXPECT_DOUBLE_EQ(g_GetRelativePosition(line, dPOINT(25, 0.5)), 0.25);
    dPOINT q;
    EXPECT_EQ(g_GetNearestInWindow(line, dPOINT(50, 5), 1.0, q), 1e9);
    EXPECT_DOUBLE_EQ(g_GetNearestInWindow(line, dPOINT(50, 5), 0.4, q), 5.0);
}

TEST(RailGeometry, EndSegmentsMoveBelowAFifthOfTheSegment) {
    struct Case {
        double width;  // of the bottom edge; the ray meets it at x = 20
        int s, e;
    } cases[] = {{100, 0, 1}, {101, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const DPointList outline =
            Points({dPOINT(0, 0), dPOINT(c.width, 0), dPOINT(c.width, 100), dPOINT(0, 100)});
        int s = -1, e = -1;
        g_FindEndSegment(outline, dPOINT(20, 50), dPOINT(20, 30), s, e);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(e, c.e);
    }
}

TEST(RailGeometry, WithoutARayHitTheEndFallsOnTheNearestSegment) {
    const DPointList outline = Points({dPOINT(0, 0), dPOINT(200, 0), dPOINT(200, 200), dPOINT(0, 200)});
    int s = -1, e = -1;
    // Rays reach x = 95 at most, short of the left edge; the right edge is nearest.
    g_FindEndSegment(outline, dPOINT(150, 100), dPOINT(145, 100), s, e);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 2);
}

TEST(RailGeometry, RailsOfAStraightOutlineAndSkeletonOrder) {
    const DPointList outline = Points({dPOINT(0, 0), dPOINT(100, 0), dPOINT(100, 20), dPOINT(0, 20)});
    DPointList rail1, rail2;
    g_SplitIntoRails(outline, 3, 0, 1, 2, rail1, rail2);
    auto r1 = Vec(rail1), r2 = Vec(rail2);
    ASSERT_EQ(r1.size(), 2u);
    ASSERT_EQ(r2.size(), 2u);
    EXPECT_TRUE(r1[0].x == 0 && r1[0].y == 0 && r1[1].x == 100 && r1[1].y == 0);
    EXPECT_TRUE(r2[0].x == 100 && r2[0].y == 20 && r2[1].x == 0 && r2[1].y == 20);

    // Junction pixels (count 3) go; the path starts at an end pixel.
    DPointList pixels = Points({dPOINT(2, 0, 0, 2), dPOINT(0, 0, 0, 1), dPOINT(1, 0, 0, 2), dPOINT(3, 0, 0, 3),
                                dPOINT(4, 0, 0, 1)});
    g_OrderSkeletonPath(pixels);
    const auto p = Vec(pixels);
    ASSERT_EQ(p.size(), 4u);
    // Three collinear points have area 0, so the path comes back reversed.
    EXPECT_EQ(p[0].x, 4);
    EXPECT_EQ(p[3].x, 0);

    DPointList simple;
    g_SimplifyPath(Points({dPOINT(0, 0), dPOINT(10, 0.1), dPOINT(20, 0), dPOINT(20, 20)}), 0, simple);
    EXPECT_EQ(simple.GetCount(), 3);
    g_SimplifyPath(Points({dPOINT(0, 0), dPOINT(10, 0.1), dPOINT(20, 0), dPOINT(10, 10)}), 1, simple);
    EXPECT_EQ(simple.GetCount(), 4);  // the first point closes it again
}
