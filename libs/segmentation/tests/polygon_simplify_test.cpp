/*
 * Feeds short point lists to g_OpencvapproxPolyDPlistPoint and checks both outcomes: a simplified
 * polygon on the 0.1 mm grid, or the input's own points when too few would remain.
 */
#include "ostrel/polygon_simplify.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<CTPoint> Points(CList<CTPoint, CTPoint>& list) {
    std::vector<CTPoint> v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}
}  // namespace

TEST(PolygonSimplify, SquareWithSidePointsGivesItsCornersOnTheGrid) {
    CList<CTPoint, CTPoint> in, out;
    // A 2 x 2 mm square a little off the 0.1 mm grid, with extra points along each side.
    const int pts[][2] = {{1003, 998},  {2000, 1002}, {3004, 1000}, {2999, 2000},
                          {3001, 3002}, {2000, 2998}, {1001, 3000}, {998, 2003}};
    for (auto& p : pts) in.AddTail(CTPoint(p[0], p[1], 0, 0));
    // Only the last input point carries these values, yet all four corners must have them.
    in.GetTail().nType = 2;
    in.GetTail().bSelect = 1;
    // This point must be gone afterwards: the four corners replace what the list held.
    out.AddTail(CTPoint(7, 7));

    EXPECT_EQ(g_OpencvapproxPolyDPlistPoint(in, out, 1), 1);
    std::vector<CTPoint> v = Points(out);
    ASSERT_EQ(v.size(), 4u);
    // The grid step is 100 units, so (1003, 998) becomes (1000, 1000) and (3004, 1000) becomes
    // (3000, 1000).
    const int corners[][2] = {{1000, 1000}, {3000, 1000}, {3000, 3000}, {1000, 3000}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, corners[i][0]) << i;
        EXPECT_EQ(v[i].y, corners[i][1]) << i;
        EXPECT_EQ(v[i].nType, 2);
        EXPECT_EQ(v[i].bSelect, 1);
    }
    EXPECT_EQ(in.GetCount(), 8);
}

TEST(PolygonSimplify, TooFewPointsLeftAppendsTheInput) {
    CList<CTPoint, CTPoint> in, out;
    // Three nearly collinear points: the approximation keeps two.
    in.AddTail(CTPoint(0, 0, 0));
    in.AddTail(CTPoint(1000, 5, 2));
    in.AddTail(CTPoint(2000, 0, 0));
    // Here the old point stays in front, unlike in the square test: 1 + 3 = 4 points.
    out.AddTail(CTPoint(7, 7));
    EXPECT_EQ(g_OpencvapproxPolyDPlistPoint(in, out, 0), 1);
    std::vector<CTPoint> v = Points(out);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].x, 7);
    EXPECT_EQ(v[2].x, 1000);
    // Still 5, not rounded to 0: the point comes back as it was given.
    EXPECT_EQ(v[2].y, 5);
    EXPECT_EQ(v[2].nType, 2);

    CList<CTPoint, CTPoint> one, out1;
    one.AddTail(CTPoint(5, 6));
    g_OpencvapproxPolyDPlistPoint(one, out1, 1);
    ASSERT_EQ(out1.GetCount(), 1);
    EXPECT_EQ(out1.GetHead().x, 5);

    // Empty input still returns 1.
    CList<CTPoint, CTPoint> none, out0;
    EXPECT_EQ(g_OpencvapproxPolyDPlistPoint(none, out0, 1), 1);
    EXPECT_TRUE(out0.IsEmpty());
}
