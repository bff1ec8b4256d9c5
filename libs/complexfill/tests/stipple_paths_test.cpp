#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "stipple.h"

using namespace plorwin::stipple;

namespace {
class StipplePaths : public ::testing::Test {
protected:
    void SetUp() override { g_ReleaseStippleSettings(); }
    void TearDown() override { g_ReleaseStippleSettings(); }
};

STIPPLE_POINT P(double x, double y) {
    STIPPLE_POINT p;
    p.x = x;
    p.y = y;
    return p;
}

STIPPLE_REGION Box(double x0, double y0, double x1, double y1) {
    STIPPLE_POLYGON p;
    p.points = {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1), P(x0, y0)};
    STIPPLE_REGION r;
    r.polygons.push_back(p);
    return r;
}

void ExpectPath(const std::vector<STIPPLE_POINT>& got, const std::vector<STIPPLE_POINT>& want, double tol = 1e-9) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << i;
    }
}
}  // namespace

TEST_F(StipplePaths, CornerOutlineOfOneEdgeHasACapAtTheTipOnly) {
    auto& s = g_GetStippleSettings();
    s.spacing = 1.0;
    s.region = Box(-5, -5, 5, 5);
    s.treeWalk = {P(0, 0), P(1, 0), P(1, 0), P(0, 0)};
    g_TraceCornerOutline();
    ExpectPath(s.outlinePoints, {P(0, 0.25), P(1.25, 0.25), P(1.25, -0.25), P(0, -0.25)});
    // A single node reads as a step towards -x: both points below it.
    s.treeWalk = {P(2, 2), P(2, 2)};
    g_TraceCornerOutline();
    ExpectPath(s.outlinePoints, {P(2, 1.75), P(2, 1.75)});
}

TEST_F(StipplePaths, CornersOutsideTheRegionArePulledOntoItsBoundary) {
    auto& s = g_GetStippleSettings();
    s.spacing = 1.0;
    // An L-shaped tour a(0,0) -> b(1,0) -> c(1,1) and back; the outside mitre at b, (1.25, -0.25),
    // lies beyond the slanted edge x - y = 1.4.
    STIPPLE_POLYGON cut;
    cut.points = {P(-1, -1), P(0.4, -1), P(3, 1.6), P(3, 3), P(-1, 3), P(-1, -1)};
    s.region.polygons = {cut};
    s.treeWalk = {P(0, 0), P(1, 0), P(1, 1), P(1, 1), P(1, 0), P(0, 0)};
    g_TraceCornerOutline();
    // The mitre is replaced by one boundary point on each offset line.
    const auto& out = s.outlinePoints;
    ExpectPath(out, {P(0, 0.25), P(0.75, 0.25), P(0.75, 1.25), P(1.25, 1.25), P(1.25, -0.15), P(1.15, -0.25),
                     P(0, -0.25)});
}

TEST_F(StipplePaths, ChildrenAreOrderedByTurnFromTheParent) {
    STIPPLE_WALK_NODE parent, node, left, up, right;
    parent.point = P(0, -1);
    node.point = P(0, 0);
    left.point = P(-1, 0);
    up.point = P(0, 1);
    right.point = P(1, 0);
    g_OrderWalkChildren({&right, &up, &left}, &parent, &node);
    EXPECT_EQ(node.child[0], &left);
    EXPECT_EQ(node.child[1], &up);
    EXPECT_EQ(node.child[2], &right);
    EXPECT_EQ(node.child[3], nullptr);
    EXPECT_NEAR(g_TurnAngle(P(0, -1), P(0, 0), P(-1, 0)), 90.0, 1e-4);
}

TEST_F(StipplePaths, WalkGeneratorTracesEveryArmOfAPlus) {
    auto& s = g_GetStippleSettings();
    s.spacing = 1.0;
    s.region = Box(-5, -5, 5, 5);
    const std::vector<STIPPLE_POINT> plus{P(0, 0), P(1, 0), P(-1, 0), P(0, 1), P(0, -1)};
    const auto path = g_MakeStipplePathByWalk(plus, P(0, 0), 1.0);
    // The centre is the root with four children: it is listed five times, each tip twice.
    EXPECT_EQ(s.treeWalk.size(), 5u + 4u * 2u);
    for (const auto& arm : plus) {
        int seen = 0;
        for (const auto& p : s.treeWalk)
            seen += g_IsSamePosition(p, arm);
        EXPECT_EQ(seen, g_IsSamePosition(arm, P(0, 0)) ? 5 : 2);
    }
    EXPECT_EQ(path.size(), s.outlinePoints.size());
    for (const auto& p : path)
        EXPECT_TRUE(g_IsInsideStippleRegion(s.region, p));
}

TEST_F(StipplePaths, ModeOneIsTheSmoothedModeZeroOutline) {
    std::vector<STIPPLE_POINT> grid;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            grid.push_back(P(x, y));
    auto& s = g_GetStippleSettings();
    s.spacing = 1.0;
    s.region = Box(-1, -1, 5, 4);
    const auto outline = g_MakeStipplePathByWalk(grid, P(0, 0), 1.0);
    s.mode = 1;
    const auto smooth = g_MakeStipplePathByWalk(grid, P(0, 0), 1.0);
    s.smoothPoints.clear();
    g_FlattenStippleBeziers(g_MakeStippleBezierControls(outline));
    ExpectPath(smooth, s.smoothPoints);
    EXPECT_GT(smooth.size(), outline.size());
}

TEST_F(StipplePaths, TreeWalkOffsetWidensTheSecondCopyOfALeaf) {
    STIPPLE_POINT leaf = P(1, 0);
    leaf.tag = 2;
    ExpectPath(g_OffsetTreeWalk({P(0, 0), P(1, 0), leaf, P(0, 0)}, 0.25),
               {P(0, 0.25), P(1, 0.25), P(1, -0.325), P(0, -0.25)}, 1e-6);
    EXPECT_TRUE(g_OffsetTreeWalk({P(0, 0)}, 0.25).empty());
    EXPECT_FALSE(g_LineCrossing(P(0, 0), P(1, 0), P(0, 1), P(1, 1)).valid);
}

TEST_F(StipplePaths, TreeGeneratorMarksLeavesOnTheWayBack) {
    auto& s = g_GetStippleSettings();
    s.spacing = 1.0;
    const auto path = g_MakeStipplePathByTree({P(0, 0), P(1, 0)}, P(0, 0), 1.0);
    ASSERT_EQ(s.treeWalk.size(), 4u);
    EXPECT_EQ(s.treeWalk[1].tag & 2, 0);
    EXPECT_EQ(s.treeWalk[2].tag & 2, 2);
    EXPECT_FALSE(path.empty());
    // Same input, same path.
    const auto again = g_MakeStipplePathByTree({P(0, 0), P(1, 0)}, P(0, 0), 1.0);
    ExpectPath(again, path, 0);
}

TEST_F(StipplePaths, FourSlotTourVisitsEveryChildOfTheRoot) {
    const std::vector<STIPPLE_POINT> plus{P(0, 0), P(1, 0), P(-1, 0), P(0, 1), P(0, -1)};
    auto& s = g_GetStippleSettings();
    s.spacing = 1.0;
    const auto path = g_MakeStipplePathByTree(plus, P(0, 0), 1.0);
    EXPECT_EQ(s.treeWalk.size(), 13u);
    for (const auto& p : path) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_LT(std::fabs(p.x) + std::fabs(p.y), 3.0);
    }
}

// Points more than a step apart from the rest (a second island, the leg of a letter) are walked
// after the part that holds the start, each part from its point nearest where the path stands.
TEST_F(StipplePaths, TreeGeneratorWalksEveryPart) {
    auto& s = g_GetStippleSettings();
    s.spacing = 1.0;
    const std::vector<STIPPLE_POINT> islands{P(0, 0), P(1, 0), P(0, 1), P(10, 0), P(11, 0), P(20, 5)};
    std::vector<size_t> parts;
    const auto path = g_MakeStipplePathByTree(islands, P(0, 0), 1.0, &parts);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_LT(parts[0], parts[1]);
    EXPECT_LT(parts[1], path.size());
    for (const auto& island : islands) {
        double nearest = 1e300;
        for (const auto& p : path) nearest = std::min(nearest, std::hypot(p.x - island.x, p.y - island.y));
        EXPECT_LT(nearest, 1.0) << island.x << "," << island.y;
    }
    // The first part is the one that holds the start, the next the one nearest to where it ended.
    EXPECT_LT(path[parts[0] - 1].x, 5.0);
    EXPECT_GT(path[parts[0]].x, 5.0);
    EXPECT_LT(path[parts[0]].x, 15.0);
    EXPECT_GT(path[parts[1]].x, 15.0);
}
