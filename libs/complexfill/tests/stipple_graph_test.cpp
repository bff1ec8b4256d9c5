#include <gtest/gtest.h>

#include <common/kernelguard.h>

#include <vector>

#include "stipple.h"

using namespace plorwin::stipple;

namespace {
class StippleGraph : public ::testing::Test {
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

STIPPLE_GRAPH Graph(const std::vector<STIPPLE_POINT>& points, double step) {
    STIPPLE_GRAPH g(static_cast<int>(points.size()));
    for (const auto& p : points)
        g.AddNode(p);
    g.Connect(step);
    return g;
}

std::vector<STIPPLE_POINT> Walk(const std::vector<STIPPLE_POINT>& points, double step, STIPPLE_POINT start) {
    g_GetStippleSettings().walkPoints.clear();
    STIPPLE_GRAPH g = Graph(points, step);
    g.WalkFrom(start);
    return g_GetStippleSettings().walkPoints;
}

void ExpectPath(const std::vector<STIPPLE_POINT>& got, const std::vector<STIPPLE_POINT>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(g_IsSamePosition(got[i], want[i])) << i << ": " << got[i].x << "," << got[i].y;
}

// The pick as the walk describes it: reseed, a list of every index, draw positions until one is
// a free neighbour, dropping the others.
struct LiteralGraph {
    std::vector<STIPPLE_POINT> points;
    std::vector<std::vector<int>> adjacency;
    std::vector<unsigned char> visited;

    LiteralGraph(const std::vector<STIPPLE_POINT>& p, double step) : points(p) {
        const size_t n = p.size();
        adjacency.assign(n, std::vector<int>(n, 0));
        visited.assign(n, 0);
        for (size_t i = 0; i + 1 < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (g_PointDistance(p[i], p[j]) < 1.2 * step)
                    adjacency[i][j] = adjacency[j][i] = 1;
    }
    int Pick(int i) {
        g_KernelSrand(1);
        std::vector<int> list;
        for (size_t c = 0; c < points.size(); ++c)
            list.push_back(static_cast<int>(c));
        while (!list.empty()) {
            const size_t k = static_cast<size_t>(g_KernelRand()) % list.size();
            const int c = list[k];
            if (adjacency[i][c] && !visited[c])
                return c;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
        }
        return -1;
    }
    int Nearest(STIPPLE_POINT s) const {
        int best = 0;
        for (size_t i = 0; i < points.size(); ++i)
            if (g_PointDistance(points[i], s) < g_PointDistance(points[best], s))
                best = static_cast<int>(i);
        return best;
    }
    std::vector<STIPPLE_POINT> Walk(STIPPLE_POINT start) {
        std::vector<STIPPLE_POINT> out;
        std::vector<int> stack{Nearest(start)};
        visited[stack[0]] = 1;
        out.push_back(points[stack[0]]);
        bool back = false;
        while (!stack.empty()) {
            const int t = stack.back();
            const int c = Pick(t);
            if (c >= 0) {
                visited[c] = 1;
                stack.push_back(c);
                out.push_back(points[c]);
                back = false;
                continue;
            }
            if (!back) {
                out.push_back(points[t]);
                back = true;
            }
            stack.pop_back();
            if (!stack.empty())
                out.push_back(points[stack.back()]);
        }
        return out;
    }
};

// A jittered grid with gaps, so that picks meet visited and missing neighbours.
std::vector<STIPPLE_POINT> SeededPoints(unsigned seed) {
    g_KernelSrand(seed);
    std::vector<STIPPLE_POINT> points;
    const int w = 3 + g_KernelRand() % 8;
    const int h = 3 + g_KernelRand() % 8;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (g_KernelRand() % 5 != 0)
                points.push_back(P(x + (g_KernelRand() % 100) / 1000.0, y + (g_KernelRand() % 100) / 1000.0));
    if (points.empty())
        points.push_back(P(0, 0));
    return points;
}
}  // namespace

TEST_F(StippleGraph, WalksOfARow) {
    const STIPPLE_POINT a = P(0, 0), b = P(1, 0), c = P(2, 0);
    ExpectPath(Walk({a, b, c}, 1.0, a), {a, b, c, c, b, a});
    // From b the first draw after seed 1 (41 mod 3) names c.
    ExpectPath(Walk({a, b, c}, 1.0, b), {b, c, c, b, a, a, b});
    // A single point, and a start far off taking the nearest, the lower index on a tie.
    ExpectPath(Walk({a}, 1.0, P(50, 50)), {a, a});
    ExpectPath(Walk({P(-1, 0), P(1, 0)}, 1.0, P(0, 5)), {P(-1, 0), P(-1, 0)});
}

TEST_F(StippleGraph, OnlyTheStartsGroupIsWalkedAndVisitedMarksAreCleared) {
    const std::vector<STIPPLE_POINT> points{P(0, 0), P(1, 0), P(5, 0), P(6, 0)};
    STIPPLE_GRAPH g = Graph(points, 1.0);
    EXPECT_FALSE(g.IsNeighbour(1, 2));
    EXPECT_TRUE(g.IsNeighbour(2, 3));
    g.WalkFrom(P(6, 0));
    for (const auto& p : g_GetStippleSettings().walkPoints)
        EXPECT_GE(p.x, 5.0);
    for (int i = 0; i < g.Count(); ++i)
        EXPECT_EQ(g.Node(i).visited, 0);
    // Diagonals of a unit grid are not neighbours.
    STIPPLE_GRAPH square = Graph({P(0, 0), P(1, 1)}, 1.0);
    EXPECT_FALSE(square.IsNeighbour(0, 1));
}

TEST_F(StippleGraph, FastPickMatchesTheLiteralPick) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        const auto points = SeededPoints(seed);
        const STIPPLE_POINT start = points[points.size() / 2];
        LiteralGraph literal(points, 1.0);
        const auto want = literal.Walk(start);
        ExpectPath(Walk(points, 1.0, start), want);
        if (HasFailure())
            FAIL() << "seed " << seed;
        // Every step of the walk is a neighbour or a repeat.
        for (size_t i = 1; i < want.size(); ++i)
            ASSERT_LT(g_PointDistance(want[i - 1], want[i]), 1.2);
    }
}

// The order drawn by taking the k-th index left from a shrinking list, as the walk has always
// drawn it; sizes past the generator's range are where the tree's search must still agree.
TEST_F(StippleGraph, CandidateRanksAreTheShrinkingListsOrder) {
    for (int n : {0, 1, 2, 3, 17, 1000, 32768, 40001}) {
        g_KernelSrand(static_cast<unsigned>(n) + 7u);
        std::vector<int> list(static_cast<size_t>(n)), want(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            list[static_cast<size_t>(i)] = i;
        for (int position = 0; !list.empty(); ++position) {
            const size_t k = static_cast<size_t>(g_KernelRand()) % list.size();
            want[static_cast<size_t>(list[k])] = position;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
        }
        g_KernelSrand(static_cast<unsigned>(n) + 7u);
        EXPECT_EQ(g_DrawCandidateRanks(n), want) << n;
    }
}

TEST_F(StippleGraph, TreeTakesUpToFourChildrenAndGrowsTheLastFirst) {
    // A plus with a fifth arm point: the root has all four axis neighbours.
    const std::vector<STIPPLE_POINT> plus{P(0, 0), P(1, 0), P(-1, 0), P(0, 1), P(0, -1), P(2, 0)};
    STIPPLE_GRAPH g = Graph(plus, 1.0);
    g.GrowTreeFrom(P(0, 0));
    auto& s = g_GetStippleSettings();
    ASSERT_NE(s.treeRoot, nullptr);
    EXPECT_EQ(s.treeNodes.size(), plus.size());
    int children = 0;
    for (auto* c : s.treeRoot->child)
        if (c) {
            ++children;
            EXPECT_EQ(c->parent, s.treeRoot);
        }
    EXPECT_EQ(children, 4);
    for (const auto& node : s.treeNodes) {
        if (g_IsSamePosition(node->point, P(2, 0))) {
            EXPECT_TRUE(g_IsSamePosition(node->parent->point, P(1, 0)));
        }
    }
    for (int i = 0; i < g.Count(); ++i)
        EXPECT_EQ(g.Node(i).visited, 0);
}

// A 3 x 3 grid started at its centre. With axis neighbours only the ring around the centre joins
// them through the corners, yet the root takes all four at once; with the diagonals too it has
// eight, and the first four nodes made are its children.
TEST_F(StippleGraph, TreeRootTakesFourFreeNeighboursAtItsFirstExpansion) {
    std::vector<STIPPLE_POINT> grid;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            grid.push_back(P(x, y));
    for (int seed : {1, 2, 3, 7, 11}) {
        for (double step : {1.0, 1.25}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
            g_ReleaseStippleSettings();
            auto& s = g_GetStippleSettings();
            s.seed = seed;
            STIPPLE_GRAPH g = Graph(grid, step);
            g.GrowTreeFrom(P(0, 0));
            ASSERT_EQ(s.treeNodes.size(), grid.size());
            for (size_t k = 1; k <= 4; ++k)
                EXPECT_EQ(s.treeNodes[k]->parent, s.treeRoot) << k;
            int children = 0;
            for (auto* c : s.treeRoot->child)
                if (c) {
                    ++children;
                    if (step == 1.0)
                        EXPECT_NEAR(g_PointDistance(c->point, P(0, 0)), 1.0, 1e-9);
                }
            EXPECT_EQ(children, 4);
        }
    }
}

TEST_F(StippleGraph, TreeOfOnePointIsTheRootAlone) {
    STIPPLE_GRAPH g = Graph({P(3, 3)}, 1.0);
    g.GrowTreeFrom(P(0, 0));
    ASSERT_EQ(g_GetStippleSettings().treeNodes.size(), 1u);
    for (auto* c : g_GetStippleSettings().treeRoot->child)
        EXPECT_EQ(c, nullptr);
}
