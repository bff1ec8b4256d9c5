/*
 * Compares CPointGrid::Nearest with a plain walk over all points, which sets the right index, ties
 * included. A few hand-made queries come first, then 60 seeded random sets with 80 queries each.
 */
#include "point_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace ostrel;

namespace {

// The walk the grid stands for.
int WalkNearest(const std::vector<cv::Point>& points, const cv::Point& p) {
    int best = -1;
    // -1 means that no point has been seen yet, so an empty set returns -1.
    long long bestD = -1;
    for (int k = 0; k < (int)points.size(); ++k) {
        const long long dx = points[(size_t)k].x - p.x, dy = points[(size_t)k].y - p.y, d = dx * dx + dy * dy;
        // With <= a later point at the same distance wins, while the break below keeps the first
        // of repeated exact hits.
        if (bestD < 0 || d <= bestD) {
            best = k;
            bestD = d;
            if (d == 0) break;
        }
    }
    return best;
}

}  // namespace

TEST(PointGrid, AnswersAsTheWalkWithItsTies) {
    EXPECT_EQ(CPointGrid(std::vector<cv::Point>{}).Nearest({3, 4}), -1);
    // Hand-made ties: two points equally near (the later wins), repeated exact hits (the first).
    const std::vector<cv::Point> tie{{0, 0}, {10, 0}, {5, 5}, {10, 0}, {0, 0}};
    // All five points are at squared distance 25 from (5, 0), so the last one, index 4, wins.
    EXPECT_EQ(CPointGrid(tie).Nearest({5, 0}), 4);
    EXPECT_EQ(CPointGrid(tie).Nearest({10, 0}), 1);
    EXPECT_EQ(CPointGrid(tie).Nearest({5, 5}), 2);

    std::mt19937 rng(5);
    for (int set = 0; set < 60; ++set) {
        // Sparse and dense sets, a thin line, repeats, negative coordinates.
        const int n = 1 + (int)(rng() % 400), span = 1 + (int)(rng() % (set % 3 == 0 ? 20 : 3000));
        std::vector<cv::Point> points;
        for (int i = 0; i < n; ++i) {
            // About one point in five repeats an earlier one, to force ties.
            if (!points.empty() && rng() % 5 == 0) {
                points.push_back(points[rng() % points.size()]);
                continue;
            }
            const int x = (int)(rng() % (unsigned)span) - span / 3;
            points.push_back({x, set % 4 == 1 ? 7 : (int)(rng() % (unsigned)span) - span / 2});
        }
        const CPointGrid grid(points);
        for (int q = 0; q < 80; ++q) {
            // Every fourth query is a point of the set. The others run from -span to 2 * span - 1,
            // so many fall outside the points.
            const cv::Point p = q % 4 == 0 ? points[rng() % points.size()]
                                           : cv::Point((int)(rng() % (unsigned)(3 * span)) - span, (int)(rng() % (unsigned)(3 * span)) - span);
            ASSERT_EQ(grid.Nearest(p), WalkNearest(points, p)) << "set " << set << " query " << p;
        }
    }
}
