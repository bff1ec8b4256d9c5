/*
 * Exercises g_BuildGridTour from whole inputs down to the list it inserts into. RunTour collects a
 * path in a fresh vector, and the tests look at its ends, its repeatability and how it treats odd
 * points. The list tests drive TOUR_LIST directly and hold it against slow but plain models: a
 * vector scanned from end to end and a std::list. The last test sends random outlines through the
 * three point sources and some of the ring points on through the tour. Generators have fixed
 * seeds, so the order of the random draws decides which shapes and points are tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <random>
#include <set>

#include "common/kernelguard.h"
#include "stipple.h"
#include "stipple_grid_tour.h"

using namespace plorwin::stipple;
using tour::TOUR_POINT;
using tour::TOUR_XY;

namespace {
std::vector<STIPPLE_POINT> RunTour(const std::vector<STIPPLE_POINT>& in) {
    std::vector<STIPPLE_POINT> out;
    g_KernelCallVoid([&] { g_BuildGridTour(in, out); });
    return out;
}

// No point may occur twice and no two edges may cross. An empty path passes, so callers must check
// for that themselves.
void ExpectSimplePath(const std::vector<STIPPLE_POINT>& path) {
    std::set<std::pair<double, double>> seen;
    for (const STIPPLE_POINT& p : path) ASSERT_TRUE(seen.insert({p.x, p.y}).second) << p.x << "," << p.y;
    auto xy = [&](std::size_t k) { return TOUR_XY{int(path[k].x), int(path[k].y)}; };
    // j starts at i + 2 because neighbouring edges share a point. For 400 points, 399 edges, this
    // makes 79003 pairs.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        for (std::size_t j = i + 2; j + 1 < path.size(); ++j)
            ASSERT_FALSE(tour::g_SegmentsCross(xy(i), xy(i + 1), xy(j), xy(j + 1))) << i << " " << j;
}
}  // namespace

TEST(StippleGridTour, LatticeGivesOneSimplePathFromLeftToRight) {
    std::vector<STIPPLE_POINT> lattice;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) lattice.push_back({10.0 * x + 5, 10.0 * y + 5});
    const std::vector<STIPPLE_POINT> path = RunTour(lattice);
    ExpectSimplePath(path);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front().x, 5);
    EXPECT_EQ(path.front().y, 5);  // first of the leftmost points
    EXPECT_EQ(path.back().x, 195);
    EXPECT_EQ(path.back().y, 5);   // first of the rightmost points
    // The subtraction is unsigned: a path longer than the lattice would wrap to a huge number and
    // still fail.
    EXPECT_EQ(lattice.size() - path.size(), 0u);
    for (const STIPPLE_POINT& p : path) {
        EXPECT_EQ(p.valid, 1);
        EXPECT_EQ(p.tag, 0);
    }
    // The same path again, also after other work has drawn random numbers.
    for (int k = 0; k < 50; ++k) g_KernelRand();
    // A different input in between would bring out state carried from one tour into the next.
    RunTour({{0, 0}, {30, 7}, {12, 40}});
    EXPECT_EQ(RunTour(lattice).size(), path.size());
    const std::vector<STIPPLE_POINT> again = RunTour(lattice);
    for (std::size_t k = 0; k < path.size(); ++k) {
        ASSERT_EQ(again[k].x, path[k].x);
        ASSERT_EQ(again[k].y, path[k].y);
    }
}

TEST(StippleGridTour, SmallInputs) {
    std::vector<STIPPLE_POINT> out{{1, 1}};
    g_BuildGridTour({}, out);
    EXPECT_EQ(out.size(), 1u);  // untouched
    // Coordinates are cut towards zero, not rounded down: -0.5 becomes 0, where floor would give
    // -1.
    const std::vector<STIPPLE_POINT> one = RunTour({{12.9, -0.5}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 12);
    EXPECT_EQ(one[0].y, 0);
    // Equal x: the first is the start.
    const std::vector<STIPPLE_POINT> two = RunTour({{5, 9}, {5, 1}});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].y, 9);
    // Points the integer grid cannot hold are left out; coinciding points appear once.
    const std::vector<STIPPLE_POINT> odd =
        RunTour({{std::nan(""), 0}, {1e12, 0}, {3, 3}, {3.5, 3.2}, {-std::numeric_limits<double>::infinity(), 1}});
    // Only (3, 3) is left: (3.5, 3.2) is cut to the same grid point, and the other three do not
    // fit an integer.
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].x, 3);
}

namespace {
// Insertion of a missed point as a plain scan of the whole list, to hold the indexed one to.
void InsertByScan(std::vector<TOUR_POINT>& list, const TOUR_POINT& m) {
    // A point already on the path is dropped, so the list may stay the same size.
    for (const TOUR_POINT& p : list)
        if (p.x == m.x && p.y == m.y) return;
    const TOUR_XY mx = tour::g_TourXY(m);
    auto at = [&](std::size_t k) { return tour::g_TourXY(list[k]); };
    auto free = [&](TOUR_XY a, TOUR_XY b) { return !tour::g_CrossesPath(a, b, list); };
    // Edge k, k + 1 can take the point only if both edges replacing it are free. k + 1 must be a
    // valid index.
    auto between = [&](std::size_t k) { return free(at(k), mx) && free(mx, at(k + 1)); };
    auto place = [&](std::size_t k) { list.insert(list.begin() + static_cast<std::ptrdiff_t>(k), m); };
    std::size_t i = 0;
    // The limit is a squared distance, so only entries nearer than 100 units count. The strict
    // comparison keeps the first of equally near ones; with none in range i stays 0 and the search
    // starts at the head.
    std::int64_t best = 10000;
    for (std::size_t k = 0; k < list.size(); ++k)
        if (tour::g_TourDistanceSq(list[k], m) < best) best = tour::g_TourDistanceSq(list[k], m), i = k;
    // The list must not be empty, or this wraps around.
    const std::size_t last = list.size() - 1;
    if (i < last) {
        if (between(i)) return place(i + 1);
        if (i > 0) {
            if (between(i - 1)) return place(i);
        } else if (free(mx, at(0))) {
            // Before the head there is only one new edge to test, and likewise after the last
            // entry below.
            return place(0);
        }
    } else if (free(at(last), mx)) {
        return place(last + 1);
    }
    // Up to five edges onwards from i: for i = 7 and last = 20, k runs from 7 to 11.
    for (std::size_t k = i; k < std::min(i + 5, last); ++k)
        if (between(k)) return place(k + 1);
    // Up to five edges backwards: for i = 7, k runs from 7 down to 3. The bound is written with
    // additions because i - 4 would wrap for small i.
    for (std::size_t k = i; k >= 1 && k + 5 >= i + 1 && k >= 1; --k)
        if (between(k - 1)) return place(k);
    // Last resort: the first edge anywhere that takes the point. If there is none, the point is
    // left out.
    for (std::size_t k = 0; k < last; ++k)
        if (between(k)) return place(k + 1);
}
}  // namespace

TEST(StippleGridTour, IndexedInsertionMatchesTheFullScan) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        std::uniform_int_distribution<int> coord(-60, 400), count(2, 40), missed(1, 80);
        tour::TOUR_SOLVER solver(tour::TOUR_PARAMS{}, 17, 17, [] { return 0; });
        std::vector<TOUR_POINT> path;
        std::vector<int> indices;
        const int n = count(rng);
        // a random walk as the path (it may cross itself; insertion only asks about its edges)
        for (int k = 0; k < n; ++k) {
            const int i = tour::g_AddTourPoint(solver, coord(rng), coord(rng));
            path.push_back(solver.points[i]);
            indices.push_back(i);
        }
        TOUR_LIST list(path, indices);
        // Both lists start from the same path and get the same points in the same order, so they
        // may differ only by how a place is found.
        std::vector<TOUR_POINT> scan = path;
        const int extra = missed(rng);
        for (int k = 0; k < extra; ++k) {
            const int i = tour::g_AddTourPoint(solver, coord(rng), coord(rng));
            g_InsertMissedPoint(solver, solver.points[i], list);
            InsertByScan(scan, solver.points[i]);
            ASSERT_EQ(list.Size(), scan.size()) << round << " " << k;
        }
        // Sizes are compared after each insertion, the order once per round.
        const std::vector<TOUR_POINT> entries = list.Entries();
        for (std::size_t k = 0; k < scan.size(); ++k) {
            ASSERT_EQ(entries[k].x, scan[k].x) << round;
            ASSERT_EQ(entries[k].y, scan[k].y) << round;
        }
    }
}

TEST(StippleGridTour, ListKeepsPathOrderThroughCrowdedInsertions) {
    // Thousands of insertions into the same gaps force the order labels to be spread again; the
    // list's order stays that of a plain list, and the nearest of many equally near entries is
    // the first along the path.
    std::mt19937 rng(4);
    // All twelve offsets are exactly 50 from the centre (30² + 40² = 50²), so the distances tie
    // without rounding.
    const TOUR_XY ring[] = {{50, 0}, {-50, 0}, {0, 50}, {0, -50}, {30, 40}, {-30, 40}, {30, -40}, {-30, -40},
                            {40, 30}, {-40, 30}, {40, -30}, {-40, -30}};
    std::vector<TOUR_POINT> start(3);
    // In x alone these are at least 1000 from the centre queried below, so they cannot win against
    // the ring.
    start[0].x = 0, start[1].x = 5000, start[2].x = 9000;
    TOUR_LIST list(start, {0, 1, 2});
    std::list<int> reference{0, 1, 2};
    // where[n] is the place of node n. std::list iterators stay valid through insertions, which a
    // vector's would not.
    std::vector<std::list<int>::iterator> where;
    for (auto it = reference.begin(); it != reference.end(); ++it) where.push_back(it);
    for (int k = 0; k < 6000; ++k) {
        // a third after the head, a third at the front, the rest after any node
        const int mode = k % 3;
        // -1 inserts before the head.
        const int after = mode == 0 ? list.Head() : mode == 1 ? -1 : std::uniform_int_distribution<int>(0, int(where.size()) - 1)(rng);
        TOUR_POINT p;
        p.x = 1000 + ring[k % 12].x;
        p.y = 1000 + ring[k % 12].y;
        const int node = list.InsertAfter(after, p, -1);
        // Nodes are numbered in order of insertion, also when points coincide; where relies on
        // this.
        ASSERT_EQ(node, int(where.size()));
        where.push_back(reference.insert(after < 0 ? reference.begin() : std::next(where[size_t(after)]), node));
    }
    std::vector<int> walked;
    for (int node = list.Head(); node >= 0; node = list.Next(node)) walked.push_back(node);
    ASSERT_EQ(walked, std::vector<int>(reference.begin(), reference.end()));
    // Nodes 0 to 2 are the far starting entries, so the first number from 3 up is the first ring
    // point along the path.
    const int first = *std::find_if(reference.begin(), reference.end(), [](int node) { return node >= 3; });
    EXPECT_EQ(list.Nearest({1000, 1000}), first);
    EXPECT_EQ(list.Size(), reference.size());
}

namespace {
// Random star or ring outlines with up to three holes, closed. Stars have at least six
// points, so the outline keeps 0.22 r from the centre; the holes lie well inside that and
// apart from each other.
STIPPLE_REGION RandomShape(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    STIPPLE_REGION region;
    const double cx = 50 + 100 * u(rng), cy = 50 + 100 * u(rng), r = 10 + 60 * u(rng);
    const bool star = u(rng) < 0.5;
    // Stars get an even count from 6 to 14, so long and short radii still alternate where the
    // outline closes; rings get 3 to 14.
    const int n = star ? 6 + 2 * static_cast<int>(5 * u(rng)) : 3 + static_cast<int>(12 * u(rng));
    const double turn = 2 * M_PI * u(rng);
    STIPPLE_POLYGON outer;
    for (int k = 0; k < n; ++k) {
        const double a = turn + 2 * M_PI * k / n;
        const double rr = star && (k % 2) ? r * (0.3 + 0.4 * u(rng)) : r * (0.8 + 0.2 * u(rng));
        outer.points.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    outer.points.push_back(outer.points.front());
    region.polygons.push_back(outer);
    const int holes = static_cast<int>(4 * u(rng));
    for (int h = 0; h < holes; ++h) {
        STIPPLE_POLYGON hole;
        hole.hole = 1;
        const double hx = cx + 0.1 * r * std::cos(2 * M_PI * h / 3), hy = cy + 0.1 * r * std::sin(2 * M_PI * h / 3);
        // Hole centres lie 0.1 r from the middle and about 0.173 r apart. With radii below 0.025 r
        // a hole reaches at most 0.125 r outwards.
        const double hr = r * (0.01 + 0.015 * u(rng));
        for (int k = 0; k < 6; ++k)
            hole.points.push_back({hx + hr * std::cos(M_PI * k / 3), hy + hr * std::sin(M_PI * k / 3)});
        hole.points.push_back(hole.points.front());
        region.polygons.push_back(hole);
    }
    return region;
}

// Inside the region grown by 0.01: inside it, or within 0.01 of an outline.
bool NearlyInside(const STIPPLE_REGION& region, const STIPPLE_POINT& p) {
    if (g_IsInsideStippleRegion(region, p)) return true;
    for (const STIPPLE_POLYGON& polygon : region.polygons)
        for (std::size_t k = 1; k < polygon.points.size(); ++k) {
            const STIPPLE_POINT& a = polygon.points[k - 1];
            const STIPPLE_POINT& b = polygon.points[k];
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            // The clamp keeps the nearest point on the edge itself; an edge of no length is
            // measured from its single point.
            const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
            if (std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) <= 0.01) return true;
        }
    return false;
}
}  // namespace

TEST(StippleGridTour, RandomShapesThroughEverySource) {
    std::mt19937 rng(2024);
    const double spacings[] = {0, 2, 3, 4.5, 6, 8, 12};
    for (int round = 0; round < 1000; ++round) {
        const STIPPLE_REGION region = RandomShape(rng);
        const double spacing = spacings[round % 7];
        // The settings are shared, so squares recorded for the previous shape must go before the
        // new spacing is set.
        g_ReleaseStippleSettings();
        g_GetStippleSettings().spacing = spacing;
        for (const auto& points :
             {g_MakeLatticePoints(region, spacing), g_MakeSquareTilingPoints(region, spacing)})
            for (const STIPPLE_POINT& p : points) ASSERT_TRUE(NearlyInside(region, p)) << round;
        const std::vector<STIPPLE_POINT> rings = g_MakeOffsetRingPoints(region, spacing);
        for (const STIPPLE_POINT& p : rings) ASSERT_TRUE(NearlyInside(region, p)) << round;
        if (spacing == 0) {
            ASSERT_TRUE(rings.empty());
        }
        // 5 and 7 have no common factor, so the 200 shapes that get a tour still go through all
        // seven spacings.
        if (round % 5 != 0) continue;  // the tour on every fifth shape keeps the run short
        const std::vector<STIPPLE_POINT> thin = g_ThinPoints(rings, spacing / 2);
        const std::vector<STIPPLE_POINT> path = RunTour(thin);
        // Path points must be thinned points with their fractions cut off, each at most once.
        // Points missing from the path are not counted as an error here.
        std::set<std::pair<double, double>> truncated, seen;
        for (const STIPPLE_POINT& p : thin) truncated.insert({std::trunc(p.x), std::trunc(p.y)});
        for (const STIPPLE_POINT& p : path) {
            ASSERT_TRUE(truncated.count({p.x, p.y})) << round;
            ASSERT_TRUE(seen.insert({p.x, p.y}).second) << round;
        }
    }
    g_ReleaseStippleSettings();
}
