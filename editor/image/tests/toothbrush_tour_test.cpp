#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "image/toothbrush_tour.h"

namespace {

using Points = std::vector<TourPoint>;

double ClosedLength(const Points& p)
{
    double d = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TourPoint& a = p[i];
        const TourPoint& b = p[(i + 1) % p.size()];
        d += std::hypot((double)a.first - b.first, (double)a.second - b.second);
    }
    return d;
}

Points Walk(const Points& points)
{
    CPointGrid grid;
    EXPECT_EQ(grid.Build(points), (int)points.size());
    Points out;
    g_NearestNeighbourTour(points, grid, out);
    return out;
}

Points TwoOpt(const Points& tour)
{
    Points out;
    g_ImproveTourTwoOpt(tour, out);
    return out;
}

}  // namespace

TEST(PointGrid, QueryKeepsTheRadiusAndGoesCellByCellXFirst)
{
    // Cells: 0 (2,0), 1 and 4 (2,1), 2 (1,0), 3 (2,2). Seen from (5,5): 3 lies 8.49 away, 4
    // exactly 8.
    const Points pts{{12, 3}, {11, 9}, {6, 4}, {11, 11}, {13, 5}};
    CPointGrid grid;
    grid.Build(pts);
    struct Case {
        TourPoint p;
        int a;
        std::vector<int> want;
    };
    for (const Case& c : {Case{{5, 5}, 1, {}}, Case{{5, 5}, 2, {2}}, Case{{5, 5}, 8, {2, 0, 1, 4}},
                          Case{{5, 5}, 9, {2, 0, 1, 4, 3}}, Case{{12, 3}, 0, {0}}}) {
        std::vector<int> out{99};
        grid.Query(c.p, c.a, out);
        EXPECT_EQ(out, c.want) << c.p.first << "," << c.p.second << " a " << c.a;
    }
}

TEST(ToothBrushTour, WalkTakesNeighboursWithinEightElseTheLowestUnvisited)
{
    // Three samples 500 apart: nothing is near, so the walk keeps sampling order.
    EXPECT_EQ(Walk({{0, 0}, {500, 0}, {1000, 0}}), (Points{{0, 0}, {500, 0}, {1000, 0}}));
    // From 0 the nearest is 3 (3 units), then 2 (4 units); 1 lies 8.06 from 2, so the scan takes
    // it as the lowest unvisited, then 4 and 5. 6 and 7 are both 2 from 5: 7's cell comes first
    // in x, so 7 wins the tie.
    const Points pts{{0, 0}, {10, 0}, {3, 4}, {3, 0}, {900, 900}, {50, 50}, {52, 50}, {48, 50}};
    EXPECT_EQ(Walk(pts), (Points{{0, 0}, {3, 0}, {3, 4}, {10, 0}, {900, 900}, {50, 50}, {48, 50}, {52, 50}}));
    EXPECT_TRUE(Walk({}).empty());
}

TEST(ToothBrushTour, TwoOptUncrossesTheSquareAndLeavesShortToursAlone)
{
    const Points square{{0, 0}, {500, 0}, {0, 500}, {500, 500}};
    EXPECT_EQ(TwoOpt(Walk(square)), (Points{{0, 0}, {500, 0}, {500, 500}, {0, 500}}));
    const Points three{{0, 0}, {500, 500}, {500, 0}};
    EXPECT_EQ(TwoOpt(three), three);
}

TEST(ToothBrushTour, RandomSetsGivePermutationsNeverLongerAndTheSameOnAnyThreadCount)
{
    std::mt19937 rng(84);
    std::vector<Points> sets, ordered;
    for (int t = 0; t < 60; ++t) {
        const int n = (int)(rng() % 300);
        const int spread = t % 3 == 0 ? 20 : 5000;  // dense sets use the grid, sparse ones the scan
        Points p;
        for (int i = 0; i < n; ++i) p.emplace_back((int)(rng() % spread), (int)(rng() % spread));
        sets.push_back(p);
        const Points walked = Walk(p);
        const Points improved = TwoOpt(walked);
        Points a = p, b = improved;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        ASSERT_EQ(a, b) << t;
        EXPECT_LE(ClosedLength(improved), ClosedLength(walked) + 1e-6) << t;
        ordered.push_back(improved);
    }
    for (int threads : {1, 4}) {
        std::vector<Points> again = sets;
        g_OrderTourSets(again.data(), (int)again.size(), threads);
        EXPECT_EQ(again, ordered) << threads;
    }
}
