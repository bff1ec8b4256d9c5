#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "stipple.h"

using namespace plorwin::stipple;

namespace {
STIPPLE_POLYGON Rect(double x0, double y0, double x1, double y1, bool hole = false) {
    STIPPLE_POLYGON p;
    p.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    p.hole = hole ? 1 : 0;
    return p;
}

STIPPLE_REGION Region(std::initializer_list<STIPPLE_POLYGON> polygons) {
    STIPPLE_REGION r;
    r.polygons = polygons;
    return r;
}

// Each test starts from fresh settings and leaves none behind.
class Stipple : public ::testing::Test {
protected:
    void SetUp() override { g_ReleaseStippleSettings(); }
    void TearDown() override { g_ReleaseStippleSettings(); }
};

std::vector<double> Sorted(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end(), [](double a, double b) { return std::fabs(a - b) < 1e-9; }), v.end());
    return v;
}
}  // namespace

TEST_F(Stipple, SettingsStartFromTheDefaultsAfterRelease) {
    STIPPLE_SETTINGS& s = g_GetStippleSettings();
    EXPECT_EQ(s.spacing, 3.0);
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.seed, 1);
    EXPECT_EQ(s.lineExtent, 50000);
    EXPECT_EQ(s.clipScale, 100.0);
    s.seed = 9;
    s.mode = 3;
    s.smoothPoints.push_back({1, 2});
    s.squares.push_back(g_MakeStippleSquare(0, 0, 1, 0, 1, 1));
    {
        STIPPLE_SETTINGS_SCOPE scope;
        try {
            throw std::runtime_error("leaving by an exception");
        } catch (...) {
        }
    }
    {
        STIPPLE_SETTINGS_SCOPE scope;
        EXPECT_EQ(g_GetStippleSettings().seed, 1);
        EXPECT_EQ(g_GetStippleSettings().mode, 0);
        EXPECT_TRUE(g_GetStippleSettings().smoothPoints.empty());
        EXPECT_TRUE(g_GetStippleSettings().squares.empty());
        g_GetStippleSettings().seed = 4;
    }
    EXPECT_EQ(g_GetStippleSettings().seed, 1);
}

TEST_F(Stipple, PointGeometry) {
    STIPPLE_POINT invalid{1, 1, 0, 0};
    EXPECT_EQ(g_StippleDistance({0, 0}, invalid), 1e10);
    EXPECT_DOUBLE_EQ(g_StippleDistance({0, 0}, {3, 4}), 5.0);
    EXPECT_NEAR(g_StippleVertexAngle({0, 0}, {1, 0}, {0, 1}), M_PI / 2, 1e-12);
    // y points down: a turn from east to north is 90 degrees
    EXPECT_NEAR(g_SegmentTurnDegrees(g_MakeStippleSegment(0, 0, 1, 0), g_MakeStippleSegment(0, 0, 0, -1)), 90, 1e-4);
    EXPECT_EQ(g_SegmentTurnDegrees(g_MakeStippleSegment(0, 0, 1e-6, 0), g_MakeStippleSegment(0, 0, 0, -1)), 0);

    STIPPLE_POINT at;
    EXPECT_EQ(g_CrossStippleSegments(g_MakeStippleSegment(0, 0, 2, 0), g_MakeStippleSegment(1, -1, 1, 1), &at), 1);
    EXPECT_DOUBLE_EQ(at.x, 1.0);
    EXPECT_EQ(g_CrossStippleSegments(g_MakeStippleSegment(0, 0, 2, 0), g_MakeStippleSegment(3, -1, 3, 1), &at), 2);
    EXPECT_DOUBLE_EQ(at.x, 3.0);
    EXPECT_EQ(g_CrossStippleSegments(g_MakeStippleSegment(0, 0, 2, 0), g_MakeStippleSegment(0, 1, 2, 1), &at), 0);
    EXPECT_EQ(g_CrossStippleSegments(g_MakeStippleSegment(0, 0, 2, 0), g_MakeStippleSegment(2, 0, 2, 1), nullptr), 1);

    // An open outline is closed by the test itself; even-odd inside.
    STIPPLE_POLYGON open;
    open.points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_TRUE(g_StipplePointInPolygon(open, {5, 5}));
    EXPECT_FALSE(g_StipplePointInPolygon(open, {11, 5}));
    EXPECT_FALSE(g_StipplePointInPolygon(STIPPLE_POLYGON{}, {0, 0}));
}

TEST_F(Stipple, LatticeOfASquare) {
    const STIPPLE_REGION square = Region({Rect(0, 0, 10, 10)});
    const std::vector<STIPPLE_POINT> points = g_MakeLatticePoints(square, 3.0);
    ASSERT_EQ(points.size(), 16u);
    std::vector<double> xs, ys;
    for (const STIPPLE_POINT& p : points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
        EXPECT_EQ(p.valid, 1);
        EXPECT_EQ(p.tag, 0);
    }
    const std::vector<double> lines{10.0 / 48, 10.0 / 3, 20.0 / 3, 10 - 10.0 / 48};
    for (std::vector<double> v : {Sorted(xs), Sorted(ys)}) {
        ASSERT_EQ(v.size(), 4u);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[k], lines[k], 1e-9);
    }
    // A hole splits the rows through it into two spans.
    const STIPPLE_REGION holed = Region({Rect(0, 0, 10, 10), Rect(4, 4, 6, 6, true)});
    EXPECT_EQ(g_RowSpans(holed, 5).size(), 2u);
    EXPECT_EQ(g_RowSpans(holed, 2).size(), 1u);
    EXPECT_EQ(g_ColumnSpans(holed, 5).size(), 2u);
    // Less than half a spacing high gives nothing.
    EXPECT_TRUE(g_MakeLatticePoints(Region({Rect(0, 0, 10, 1.4)}), 3.0).empty());
}

TEST_F(Stipple, StepsThatCannotDivideMakeNoPoints) {
    const STIPPLE_REGION square = Region({Rect(0, 0, 10, 10)});
    for (double spacing : {0.0, -1.0, 1e-7, std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_TRUE(g_MakeLatticePoints(square, spacing).empty()) << spacing;
        EXPECT_TRUE(g_MakeSquareTilingPoints(square, spacing).empty()) << spacing;
        EXPECT_TRUE(g_MakeOffsetRingPoints(square, spacing).empty()) << spacing;
    }
    // A resampled piece counts as 0: only its first point is given.
    const std::vector<STIPPLE_POINT> line{{0, 0}, {5, 0}, {10, 0}};
    EXPECT_EQ(g_ResamplePolyline(line, 160, 0.0).size(), 1u);
    // Smoothing with a tolerance that cannot be met does not subdivide.
    g_GetStippleSettings().spacing = 0;
    g_FlattenStippleBeziers(g_MakeStippleBezierControls(line));
    EXPECT_EQ(g_GetStippleSettings().smoothPoints.size(), 3u);
    // Empty input gives empty output.
    const STIPPLE_REGION empty;
    EXPECT_TRUE(g_MakeLatticePoints(empty, 3).empty());
    EXPECT_TRUE(g_MakeSquareTilingPoints(empty, 3).empty());
    EXPECT_TRUE(g_MakeOffsetRingPoints(empty, 3).empty());
    EXPECT_TRUE(g_ResamplePolyline({}, 160, 3).empty());
    EXPECT_TRUE(g_ThinPoints({}, 1).empty());
}

TEST_F(Stipple, OffsetRingsOfASquare) {
    const std::vector<STIPPLE_POINT> ring = g_MakeOffsetRingPoints(Region({Rect(0, 0, 10, 10)}), 3.0);
    ASSERT_FALSE(ring.empty());
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const STIPPLE_POINT& p : ring) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        // every point on the square from 3 to 7
        const bool onEdge = std::fabs(p.x - 3) < 1e-6 || std::fabs(p.x - 7) < 1e-6 || std::fabs(p.y - 3) < 1e-6 ||
                            std::fabs(p.y - 7) < 1e-6;
        EXPECT_TRUE(onEdge) << p.x << "," << p.y;
    }
    EXPECT_NEAR(x0, 3, 1e-9);
    EXPECT_NEAR(x1, 7, 1e-9);
    EXPECT_NEAR(y0, 3, 1e-9);
    EXPECT_NEAR(y1, 7, 1e-9);
    // The corners split the ring into four sides of 4; at step 3 each gives two points, the
    // last one its corner. No second ring.
    EXPECT_EQ(ring.size(), 8u);
    // A hole, drawn in either sense: the outline shrinks and the hole grows until they meet,
    // so rings lie at 2 from the outline (2..18) or 2 from the hole (6..14).
    STIPPLE_POLYGON reversed = Rect(7, 7, 13, 13, true);
    std::reverse(reversed.points.begin(), reversed.points.end());
    for (const STIPPLE_POLYGON& hole : {Rect(7, 7, 13, 13, true), reversed}) {
        const std::vector<STIPPLE_POINT> holed = g_MakeOffsetRingPoints(Region({Rect(0, 0, 20, 20), hole}), 2.0);
        ASSERT_FALSE(holed.empty());
        for (const STIPPLE_POINT& p : holed) {
            const double d = std::max(std::fabs(p.x - 10), std::fabs(p.y - 10));
            EXPECT_TRUE(std::fabs(d - 8) < 1e-6 || std::fabs(d - 5) < 1e-6) << p.x << "," << p.y;
        }
    }
}

TEST_F(Stipple, SquareTiling) {
    const STIPPLE_SQUARE a = g_MakeStippleSquare(0, 0, 1, 7, 1, 2);
    EXPECT_EQ(a.corners[0].tag, 7);
    EXPECT_DOUBLE_EQ(a.corners[2].x, 2);
    EXPECT_DOUBLE_EQ(a.corners[2].y, 2);
    // Each neighbour is of the other kind and has its opposite corner on the touched corner.
    const STIPPLE_SQUARE n[4] = {g_SquareAtCorner0(a), g_SquareAtCorner1(a), g_SquareAtCorner2(a), g_SquareAtCorner3(a)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(n[i].kind, 2);
        EXPECT_NEAR(n[i].corners[(i + 2) % 4].x, a.corners[i].x, 1e-9) << i;
        EXPECT_NEAR(n[i].corners[(i + 2) % 4].y, a.corners[i].y, 1e-9) << i;
        const STIPPLE_SQUARE back[4] = {g_SquareAtCorner0(n[i]), g_SquareAtCorner1(n[i]), g_SquareAtCorner2(n[i]),
                                        g_SquareAtCorner3(n[i])};
        EXPECT_TRUE(g_SameSquareCorners(back[(i + 2) % 4], a)) << i;
    }

    const STIPPLE_REGION square = Region({Rect(0, 0, 20, 20)});
    const std::vector<STIPPLE_POINT> points = g_MakeSquareTilingPoints(square, 2.0);
    ASSERT_GT(points.size(), 50u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_TRUE(g_IsInsideStippleRegion(square, points[i]));
        for (std::size_t j = 0; j < i; ++j)
            ASSERT_FALSE(std::fabs(points[i].x - points[j].x) < 1e-5 && std::fabs(points[i].y - points[j].y) < 1e-5);
    }
    // Shared corners were listed by several squares but come out once.
    std::size_t listed = 0;
    for (const STIPPLE_SQUARE& s : g_GetStippleSettings().squares)
        for (const STIPPLE_POINT& c : s.corners) listed += g_IsInsideStippleRegion(square, c);
    EXPECT_GT(listed, points.size());
    // A recorded square is not new; its corners in another order make a new one.
    const STIPPLE_SQUARE recorded = g_GetStippleSettings().squares[3];
    EXPECT_FALSE(g_IsNewSquare(recorded));
    STIPPLE_SQUARE turned = recorded;
    std::rotate(turned.corners, turned.corners + 1, turned.corners + 4);
    EXPECT_TRUE(g_IsNewSquare(turned));
}

TEST_F(Stipple, TilingOfTwoOuterContoursStaysInsideThem) {
    const STIPPLE_REGION two = Region({Rect(0, 0, 10, 10), Rect(10.5, 0, 20, 10), Rect(3, 3, 6, 6, true)});
    const std::vector<STIPPLE_POINT> points = g_MakeSquareTilingPoints(two, 1.5);
    ASSERT_FALSE(points.empty());
    bool right = false;
    for (const STIPPLE_POINT& p : points) {
        // (lower and left outline edges count as inside)
        const bool inLeft = p.x >= 0 && p.x < 10 && p.y >= 0 && p.y < 10 && !(p.x >= 3 && p.x < 6 && p.y >= 3 && p.y < 6);
        const bool inRight = p.x >= 10.5 && p.x < 20 && p.y >= 0 && p.y < 10;
        EXPECT_TRUE(inLeft || inRight) << p.x << "," << p.y;
        right = right || inRight;
    }
    EXPECT_TRUE(right);  // the tiling reaches the second contour across the gap
    // A region of holes only holds nothing.
    EXPECT_TRUE(g_MakeSquareTilingPoints(Region({Rect(0, 0, 10, 10, true)}), 2.0).empty());
}

// A U whose legs are narrower than the squares: the growth through squares with a corner inside
// stops before the second leg, and the tiling carried on over the region's box still finds it.
TEST_F(Stipple, TilingReachesALegBeyondANarrowNeck) {
    STIPPLE_POLYGON u;
    u.points = {{0, 0}, {40, 0}, {40, 40}, {36, 40}, {36, 2}, {4, 2}, {4, 40}, {0, 40}, {0, 0}};
    const STIPPLE_REGION region = Region({u});
    const std::vector<STIPPLE_POINT> points = g_MakeSquareTilingPoints(region, 6.0);
    bool left = false, right = false;
    for (const STIPPLE_POINT& p : points) {
        EXPECT_TRUE(g_IsInsideStippleRegion(region, p));
        left = left || (p.x < 4 && p.y > 20);
        right = right || (p.x > 36 && p.y > 20);
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(Stipple, BezierControlsAndFlattening) {
    const std::vector<STIPPLE_POINT> line{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    const std::vector<STIPPLE_POINT> c = g_MakeStippleBezierControls(line);
    const double want[8][2] = {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 0}, {4.0 / 3, 0}, {2, 0}, {3, 0}};
    ASSERT_EQ(c.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(c[k].x, want[k][0]) << k;
        EXPECT_DOUBLE_EQ(c[k].y, want[k][1]) << k;
    }
    g_GetStippleSettings().spacing = 3.0;
    g_FlattenStippleBeziers(c);
    const std::vector<STIPPLE_POINT>& flat = g_GetStippleSettings().smoothPoints;
    EXPECT_DOUBLE_EQ(flat.front().x, 0);
    EXPECT_DOUBLE_EQ(flat.back().x, 3);
    for (const STIPPLE_POINT& p : flat) EXPECT_DOUBLE_EQ(p.y, 0);

    // Two points: one straight group; the first leaf's midpoint is (7 P0 + P1) / 8.
    const std::vector<STIPPLE_POINT> two = g_MakeStippleBezierControls({{0, 0}, {8, 0}});
    ASSERT_EQ(two.size(), 4u);
    g_GetStippleSettings().spacing = 100.0;
    g_FlattenStippleBeziers(two);
    ASSERT_EQ(g_GetStippleSettings().smoothPoints.size(), 3u);
    EXPECT_DOUBLE_EQ(g_GetStippleSettings().smoothPoints[1].x, 1.0);
    EXPECT_DOUBLE_EQ(g_GetStippleSettings().smoothPoints[2].x, 8.0);
    // Coincident points give the point itself as every control.
    for (const STIPPLE_POINT& p : g_MakeStippleBezierControls({{2, 2}, {2, 2}, {2, 2}, {2, 2}})) {
        EXPECT_EQ(p.x, 2);
        EXPECT_EQ(p.y, 2);
    }
}

TEST_F(Stipple, PointListOperations) {
    // 0.4 apart, threshold 0.5: only the first stays; at exactly the threshold a point stays.
    std::vector<STIPPLE_POINT> row;
    for (int k = 0; k < 5; ++k) row.push_back({0.4 * k, 0});
    EXPECT_EQ(g_ThinPoints(row, 0.5).size(), 1u);
    EXPECT_EQ(g_ThinPoints({{0, 0}, {0.5, 0}, {1.0, 0}}, 0.5).size(), 3u);
    EXPECT_EQ(g_MinDistanceToPoints({0, 0}, {}), 1e10);

    const ClipperLib::Path ints = g_ToIntegerPoints({{0.005, -0.005}, {1.234, 2.0}});
    ASSERT_EQ(ints.size(), 2u);
    EXPECT_EQ(ints[0].X, 1);
    EXPECT_EQ(ints[0].Y, -1);
    EXPECT_EQ(ints[1].X, 123);
    EXPECT_EQ(ints[1].Y, 200);
    EXPECT_TRUE(g_ToIntegerPoints({{std::nan(""), 0}, {1e300, 0}}).empty());

    const std::vector<STIPPLE_POINT> unique = g_RemoveDuplicatePoints({{0, 0}, {1, 1}, {0.000005, 0}, {1, 1.00002}});
    ASSERT_EQ(unique.size(), 3u);
    EXPECT_EQ(unique[2].y, 1.00002);

    EXPECT_EQ(g_SegmentLengths({{0, 0}, {3, 4}, {3, 5}}), (std::vector<double>{5, 1}));
    // Distinct neighbours skip points within 0.1.
    const std::vector<STIPPLE_POINT> doubled{{0, 0}, {5, 0}, {5.05, 0}, {5, 5}};
    EXPECT_EQ(g_NextDistinctPoint(1, doubled).y, 5);
    EXPECT_EQ(g_PreviousDistinctPoint(2, doubled).x, 0);
    EXPECT_EQ(g_PreviousDistinctPoint(0, doubled).x, 0);
}

TEST_F(Stipple, CornersSplitTheResampledRing) {
    // A hairpin sharper than the limit splits; a full reversal does not.
    const std::vector<STIPPLE_POINT> hairpin{{0, 0}, {10, 0}, {0, 1}};
    EXPECT_EQ(g_SplitAtCorners(160, hairpin).size(), 2u);
    EXPECT_EQ(g_SplitAtCorners(160, {{0, 0}, {10, 0}, {0, 0}}).size(), 1u);
    EXPECT_EQ(g_SplitAtCorners(160, {{0, 0}, {10, 0}, {20, 0.5}}).size(), 1u);
    // A doubled corner point is measured against its real neighbours.
    EXPECT_EQ(g_SplitAtCorners(160, {{0, 0}, {10, 0}, {10, 0}, {10, 10}}).size(), 2u);

    g_GetStippleSettings().spacing = 1.0;
    const std::vector<STIPPLE_POINT> points = g_ResamplePolyline({{0, 0}, {10, 0}, {10, 10}}, 160, 2.0);
    ASSERT_GE(points.size(), 10u);
    EXPECT_DOUBLE_EQ(points.front().x, 0);
    EXPECT_NEAR(points.back().x, 10, 1e-9);
    EXPECT_NEAR(points.back().y, 10, 1e-9);
    bool corner = false;
    for (const STIPPLE_POINT& p : points) corner = corner || (std::fabs(p.x - 10) < 1e-9 && std::fabs(p.y) < 1e-9);
    EXPECT_TRUE(corner);
    for (std::size_t k = 1; k < points.size(); ++k) EXPECT_LT(g_StippleDistance(points[k - 1], points[k]), 2.5);
}
