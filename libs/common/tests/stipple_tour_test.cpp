#include <gtest/gtest.h>

#include <random>
#include <set>

#include "common/stipple_tour.h"
#include "../src/tour/tour_fine.h"
#include "../src/tour/tour_near.h"

using namespace tour;

namespace {
TOUR_SOLVER MakeSolver(int columns = 20, int rows = 20, TOUR_PARAMS params = {}) {
    return TOUR_SOLVER(params, columns, rows, [] { return 0; });
}

std::vector<int> Neighbourhood(const TOUR_SOLVER& s, int x, int y, int r) {
    std::vector<int> out;
    for (auto it = g_BeginGridNeighbourhood(s, x, y, r); !it.done; g_NextGridNeighbour(it)) out.push_back(it.index);
    return out;
}

std::vector<int> Chain(const TOUR_SOLVER& s) {
    std::vector<int> out;
    for (int i = s.startIndex; i >= 0 && out.size() <= s.points.size(); i = s.points[i].next) out.push_back(i);
    return out;
}

void Link(TOUR_SOLVER& s, const std::vector<int>& chain) {
    for (std::size_t k = 0; k < chain.size(); ++k) {
        s.points[chain[k]].inTour = 1;
        s.points[chain[k]].next = k + 1 < chain.size() ? chain[k + 1] : -1;
        if (k + 1 < chain.size()) g_AddTourEdge(s, chain[k], chain[k + 1], 0);
    }
    s.startIndex = chain.front();
    s.endIndex = chain.back();
}
}  // namespace

TEST(StippleTourGrid, SegmentCrossingCases) {
    struct Case {
        TOUR_XY p, q, r, s;
        bool cross;
    } cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},             // proper crossing
        {{0, 0}, {10, 0}, {10, 0}, {20, 5}, false},             // shared end
        {{0, 0}, {10, 0}, {0, 0}, {10, 0}, false},              // same segment: shared ends
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, true},               // collinear overlap
        {{0, 0}, {10, 0}, {11, 0}, {15, 0}, false},             // collinear, apart
        {{0, 0}, {10, 0}, {5, 0}, {5, 7}, true},                // touching inside
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false},              // parallel
        // differences of 65536 and more: 32-bit products would wrap
        {{0, 0}, {200000, 200000}, {0, 200000}, {200000, 0}, true},
        {{-70000, 0}, {70000, 1}, {0, 40000}, {1, 70000}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g_SegmentsCross(c.p, c.q, c.r, c.s), c.cross) << c.r.x << "," << c.r.y;
        EXPECT_EQ(g_SegmentsCross(c.r, c.s, c.p, c.q), c.cross);
    }
}

TEST(StippleTourGrid, NeighbourhoodSkipsRemovedAndBoundaryAndWalksOverflowPerOutsideCell) {
    TOUR_SOLVER s = MakeSolver(4, 4);
    const int a = g_AddTourPoint(s, 10, 10);
    const int onRadius = g_AddTourPoint(s, 10, 30);  // d^2 = r^2
    const int removed = g_AddTourPoint(s, 12, 12);
    const int near = g_AddTourPoint(s, 30, 10);
    s.points[removed].removed = 1;
    EXPECT_EQ(Neighbourhood(s, 10, 10, 20), (std::vector<int>{a}));
    EXPECT_EQ(Neighbourhood(s, 10, 10, 21), (std::vector<int>{a, near, onRadius}));

    const int outside = g_AddTourPoint(s, -26, 10);  // cell -1: overflow
    EXPECT_EQ(s.overflow, std::vector<int>{outside});
    // Overflow first, then once more for each of the five block cells left of or above the grid.
    EXPECT_EQ(Neighbourhood(s, -5, 10, 22),
              (std::vector<int>{outside, outside, outside, outside, outside, a, outside}));
}

TEST(StippleTourGrid, NearWalkYieldsTheIteratorsPointsOnceInItsOrder) {
    // Points inside, left of, above and beyond the grid; radii up to far past the grid.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> coord(-300, 800), pick(0, 599);
    TOUR_SOLVER s = MakeSolver(12, 10);
    for (int i = 0; i < 600; ++i) g_AddTourPoint(s, coord(rng), coord(rng));
    for (int i = 0; i < 30; ++i) s.points[(size_t)pick(rng)].removed = 1;
    std::vector<int> scratch;
    // The widest radius walks the occupied outside cells rather than its block.
    for (int radius : {1, 15, 26, 60, 400, 1500})
        for (int k = 0; k < (radius > 1000 ? 2 : radius > 100 ? 15 : 60); ++k) {
            const int x = coord(rng), y = coord(rng);
            std::vector<int> expected;
            for (int i : Neighbourhood(s, x, y, radius))
                if (std::find(expected.begin(), expected.end(), i) == expected.end()) expected.push_back(i);
            std::vector<int> ordered, any;
            g_ForEachNearPoint(s, x, y, radius, true, scratch, [&](int i) { ordered.push_back(i); return false; });
            g_ForEachNearPoint(s, x, y, radius, false, scratch, [&](int i) { any.push_back(i); return false; });
            ASSERT_EQ(ordered, expected) << x << "," << y << " r " << radius;
            std::sort(any.begin(), any.end());
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(any, expected);
        }
}

TEST(StippleTourGrid, LongEdgesFromTheirSquaredLength) {
    TOUR_SOLVER s = MakeSolver();
    for (int i = 0; i < 4; ++i) g_AddTourPoint(s, i, 0);
    g_AddTourEdge(s, 3, 1, 10000);
    g_AddTourEdge(s, 0, 2, 9999);
    EXPECT_EQ(s.longEdges, std::vector<int>{1});
    EXPECT_EQ(s.points[1].neighbours, std::vector<int>{3});
    std::vector<int> list{4, 1, 4, 2};
    g_RemoveNeighbour(list, 4);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
}

TEST(StippleTourGrid, LongCandidateIsCheckedInThreePieces) {
    // A candidate of length 200 is cut at x = 66 and 133; each piece looks 100 around its start.
    TOUR_SOLVER s = MakeSolver(20, 20);
    const int a = g_AddTourPoint(s, 0, 100), b = g_AddTourPoint(s, 200, 100);
    const int c = g_AddTourPoint(s, 190, 50), d = g_AddTourPoint(s, 190, 150);  // 76 from x = 133
    g_AddTourEdge(s, c, d, 0);
    EXPECT_TRUE(g_IsEdgeBlocked(s, a, b));
    TOUR_SOLVER t = MakeSolver(20, 20);
    const int e = g_AddTourPoint(t, 0, 100), f = g_AddTourPoint(t, 200, 100);
    const int g = g_AddTourPoint(t, 199, 20), h = g_AddTourPoint(t, 199, 180);  // 103 from x = 133
    g_AddTourEdge(t, g, h, 0);
    EXPECT_FALSE(g_IsEdgeBlocked(t, e, f));
    // Entered with its length it is a long edge and found wherever it is.
    g_AddTourEdge(t, g, h, 160 * 160);
    EXPECT_TRUE(g_IsEdgeBlocked(t, e, f));
}

TEST(StippleTourGrid, NearEdgeSearchFindsWhatTheWholeNeighbourhoodFinds) {
    // Short edges, a few long ones, removed points and points outside the grid: the near search
    // answers as walking every edge whose smaller end lies within the long-edge length of A.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(-40, 540), len(1, 30);
    TOUR_SOLVER s = MakeSolver(20, 20);
    for (int i = 0; i < 900; ++i) g_AddTourPoint(s, coord(rng), coord(rng));
    std::uniform_int_distribution<int> pick(0, 899);
    auto reference = [&](const TOUR_XY& a, const TOUR_XY& b) {
        const std::int64_t L = s.params.longEdgeLength;
        for (int i = 0; i < (int)s.points.size(); ++i) {
            const TOUR_POINT& p = s.points[(size_t)i];
            if (p.removed || g_TourDistanceSq(a, p) >= L * L) continue;
            for (int t : p.neighbours)
                if (t > i && !s.points[(size_t)t].removed && g_SegmentsCross(a, b, g_TourXY(p), g_TourXY(s.points[(size_t)t])))
                    return true;
        }
        return false;
    };
    auto probe = [&](int rounds) {
        for (int k = 0; k < rounds; ++k) {
            const TOUR_POINT& p = s.points[(size_t)pick(rng)];
            const TOUR_XY a = g_TourXY(p), b{a.x + len(rng) - 15, a.y + len(rng) - 15};
            ASSERT_EQ(g_CrossesNearEdge(s, a, b), reference(a, b)) << a.x << "," << a.y << " " << b.x << "," << b.y;
        }
    };
    for (int i = 0; i < 1500; ++i) {
        const int p = pick(rng), q = pick(rng);
        if (p != q && g_TourDistanceSq(s.points[(size_t)p], s.points[(size_t)q]) < 20 * 20) g_AddTourEdge(s, p, q, 0);
    }
    for (int i = 0; i < 40; ++i) s.points[(size_t)pick(rng)].removed = 1;
    probe(3000);
    // Longer edges widen the search again.
    for (int i = 0; i < 30; ++i) {
        const int p = pick(rng), q = pick(rng);
        if (p != q && g_TourDistanceSq(s.points[(size_t)p], s.points[(size_t)q]) < 90 * 90) g_AddTourEdge(s, p, q, 0);
    }
    probe(3000);
}

TEST(StippleTourGrid, FineCellsAnswerAsEveryEdge) {
    // Dense whole-number points (many on cell borders, collinear runs, coincident points) and a
    // sparse spread, with short and long edges: the filed edges answer every segment as a walk
    // over all of them, and the candidates come as all gathered and sorted.
    std::mt19937 rng(23);
    for (int round = 0; round < 40; ++round) {
        const int span = round % 2 ? 12 : 400;
        std::uniform_int_distribution<int> coord(-span / 3, span), pick(0, 299);
        std::vector<TOUR_POINT> points(300);
        for (TOUR_POINT& p : points) p.x = coord(rng), p.y = round % 4 == 1 ? 7 : coord(rng);
        for (int k = 0; k < 10; ++k) points[(size_t)pick(rng)].removed = 1;
        TOUR_FINE_CELLS cells;
        ASSERT_TRUE(cells.Build(points));
        std::vector<std::pair<int, int>> edges;
        for (int k = 0; k < 200; ++k) {
            const int u = pick(rng), w = pick(rng);
            if (u == w || g_TourDistanceSq(points[(size_t)u], points[(size_t)w]) > std::int64_t(span) * span / (k % 5 ? 16 : 1))
                continue;
            edges.emplace_back(u, w);
            cells.AddEdge(points, u, w);
            points[(size_t)u].neighbours.push_back(w);
            points[(size_t)w].neighbours.push_back(u);
        }
        for (int k = 0; k < 400; ++k) {
            const TOUR_XY a = g_TourXY(points[(size_t)pick(rng)]), b = g_TourXY(points[(size_t)pick(rng)]);
            bool expected = false;
            for (const auto& [u, w] : edges)
                expected = expected || g_SegmentsCross(a, b, g_TourXY(points[(size_t)u]), g_TourXY(points[(size_t)w]));
            ASSERT_EQ(cells.Crosses(points, a, b), expected) << round << ": " << a.x << "," << a.y << " " << b.x << "," << b.y;
        }
        TOUR_CANDIDATES candidates(cells, points);
        for (int p = 0; p < 300; p += 7) {
            const TOUR_POINT& P = points[(size_t)p];
            const std::int64_t radius = p % 3 ? span / 8 + p % 5 : span;
            std::vector<std::pair<std::int64_t, int>> expected, got;
            for (int q = 0; q < 300; ++q) {
                const TOUR_POINT& Q = points[(size_t)q];
                const std::int64_t d2 = g_TourDistanceSq(P, Q);
                if (!Q.removed && d2 > 0 && d2 < radius * radius &&
                    std::find(P.neighbours.begin(), P.neighbours.end(), q) == P.neighbours.end())
                    expected.emplace_back(d2, q);
            }
            std::sort(expected.begin(), expected.end());
            candidates.Begin(p, radius);
            std::int64_t d2 = 0;
            int q = -1;
            while (candidates.Next(d2, q)) got.emplace_back(d2, q);
            ASSERT_EQ(got, expected) << round << " " << p;
        }
    }
}

TEST(StippleTourGraph, NeighbourGraphTakesNearestUncrossedUpToTheDegree) {
    // A dense cloud around the grid's corner (most points outside it), with coincident points.
    // Reference: each point in turn joins its candidates by (distance, index), skipping any that
    // cross an edge already made, until it has the most neighbours allowed.
    TOUR_PARAMS params;
    params.longEdgeLength = 100000;  // every edge is looked for
    TOUR_SOLVER s = MakeSolver(2, 2, params);
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> coord(-40, 30);
    for (int i = 0; i < 700; ++i) g_AddTourPoint(s, coord(rng), coord(rng));
    g_BuildNeighbourGraph(s);

    std::vector<std::vector<int>> ref(s.points.size());
    auto crosses = [&](const TOUR_POINT& a, const TOUR_POINT& b) {
        for (std::size_t i = 0; i < ref.size(); ++i)
            for (int t : ref[i])
                if ((std::size_t)t > i && g_SegmentsCross(g_TourXY(a), g_TourXY(b), g_TourXY(s.points[i]), g_TourXY(s.points[(size_t)t])))
                    return true;
        return false;
    };
    const std::int64_t r2 = std::int64_t(params.neighbourRadius) * params.neighbourRadius;
    for (std::size_t p = 0; p < ref.size(); ++p) {
        std::vector<std::pair<std::int64_t, int>> found;
        for (std::size_t q = 0; q < ref.size(); ++q) {
            const std::int64_t d2 = g_TourDistanceSq(s.points[p], s.points[q]);
            if (d2 > 0 && d2 < r2) found.emplace_back(d2, (int)q);
        }
        std::sort(found.begin(), found.end());
        for (const auto& [d2, q] : found) {
            if (ref[p].size() >= (std::size_t)params.maxDegree) break;
            if (std::find(ref[p].begin(), ref[p].end(), q) != ref[p].end()) continue;
            if (crosses(s.points[p], s.points[(size_t)q])) continue;
            ref[p].push_back(q);
            ref[(size_t)q].push_back((int)p);
        }
    }
    std::size_t edges = 0;
    for (std::size_t p = 0; p < ref.size(); ++p) {
        ASSERT_EQ(s.points[p].neighbours, ref[p]) << p;
        edges += ref[p].size();
    }
    EXPECT_GT(edges, 2 * ref.size());
}

TEST(StippleTourGraph, NarrowAnglesKeepTheShorterEdge) {
    TOUR_SOLVER s = MakeSolver();
    const int p = g_AddTourPoint(s, 50, 50);
    const int far = g_AddTourPoint(s, 70, 50), close = g_AddTourPoint(s, 60, 50), side = g_AddTourPoint(s, 50, 60);
    g_AddTourEdge(s, p, far, 0);
    g_AddTourEdge(s, p, close, 0);
    g_AddTourEdge(s, p, side, 0);
    g_PruneNarrowAngles(s);
    EXPECT_EQ(s.points[p].neighbours, (std::vector<int>{close, side}));
    EXPECT_TRUE(s.points[far].neighbours.empty());

    // Equal lengths at one angle: the entry that sorts first (smaller index) goes.
    TOUR_SOLVER t = MakeSolver();
    const int o = g_AddTourPoint(t, 50, 50), u = g_AddTourPoint(t, 60, 50), v = g_AddTourPoint(t, 60, 50);
    g_AddTourEdge(t, o, v, 0);
    g_AddTourEdge(t, o, u, 0);
    g_PruneNarrowAngles(t);
    EXPECT_EQ(t.points[o].neighbours, std::vector<int>{v});
}

TEST(StippleTourGraph, SpursUpToThreePointsAreCut) {
    // Chains of 3 and 4 points hang off a junction, and a 2-point chain ends at the start point.
    TOUR_SOLVER s = MakeSolver();
    auto chainFrom = [&](int from, int count, int dx, int dy) {
        std::vector<int> out;
        int prev = from;
        for (int k = 1; k <= count; ++k) {
            const int i = g_AddTourPoint(s, 200 + dx * k, 200 + dy * k);
            g_AddTourEdge(s, prev, i, 0);
            out.push_back(i);
            prev = i;
        }
        return out;
    };
    const int hub = g_AddTourPoint(s, 200, 200);
    const auto three = chainFrom(hub, 3, 10, 0);
    const auto four = chainFrom(hub, 4, -10, 0);
    const auto toStart = chainFrom(hub, 2, 0, 10);
    s.startIndex = toStart.back();
    g_RemoveSpurs(s, 3);
    for (int i : three) EXPECT_TRUE(s.points[i].neighbours.empty());
    EXPECT_EQ(s.points[hub].neighbours, (std::vector<int>{four[0], toStart[0]}));
    EXPECT_EQ(s.points[four.back()].neighbours, std::vector<int>{four[2]});
    EXPECT_EQ(s.points[toStart.back()].neighbours, std::vector<int>{toStart[0]});
}

TEST(StippleTourGraph, DrawRejectsTheBiasedTop) {
    std::vector<int> draws{32767, 32766, 5, 32767, 7};
    std::size_t next = 0;
    TOUR_SOLVER s(TOUR_PARAMS{}, 1, 1, [&] { return draws[next++]; });
    EXPECT_EQ(g_DrawBelow(s, 2), 2);  // 32767 and 32766 are not below 32766; 5 mod 3
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(g_DrawBelow(s, 1), 1);  // m = 2 rejects nothing: 32767 mod 2
    EXPECT_EQ(g_DrawBelow(s, 0), 0);
    EXPECT_EQ(next, 4u);
}

TEST(StippleTourGraph, MinimalEdgesMergeIslandChains) {
    // Island 2 joins island 1 and the largest island 5 joins island 2: all end as 1.
    TOUR_SOLVER s = MakeSolver();
    const int i1 = g_AddTourPoint(s, 0, 0), i2 = g_AddTourPoint(s, 50, 0);
    for (int k = 0; k < 3; ++k) g_AddTourPoint(s, 100 + 10 * k, 0);
    s.points[i1].island = 1;
    s.points[i2].island = 2;
    for (int k = 2; k < 5; ++k) s.points[k].island = 5;
    ISLAND_SIZES sizes{{1, 1}, {2, 1}, {5, 3}};
    EXPECT_EQ(g_AddMinimalEdges(s, sizes, 200), 2);
    EXPECT_EQ(sizes, (ISLAND_SIZES{{1, 5}}));
    for (const TOUR_POINT& p : s.points) EXPECT_EQ(p.island, 1);
    EXPECT_EQ(s.points[i2].neighbours, (std::vector<int>{i1, 2}));
}

namespace {
// The eating pass as a scan over every pair, to hold the cell search to.
void EatByScan(TOUR_SOLVER& s, ISLAND_SIZES& sizes, int minSize) {
    auto isFree = [&](int i) { return !s.points[i].inTour && !s.points[i].removed; };
    std::map<int, MINIMAL_EDGE> best;
    std::map<int, std::vector<int>> members;
    const int n = static_cast<int>(s.points.size());
    for (int o = 0; o < n; ++o) {
        if (!isFree(o) || sizes[s.points[o].island] > minSize) continue;
        const int isl = s.points[o].island;
        members[isl].push_back(o);
        for (int c = 0; c < n; ++c) {
            if (c == o || !isFree(c) || s.points[c].island == isl) continue;
            const auto d2 = g_TourDistanceSq(s.points[o], s.points[c]);
            auto b = best.find(isl);
            if ((b == best.end() || d2 < b->second.lengthSq) && !g_IsEdgeBlocked(s, o, c))
                best[isl] = MINIMAL_EDGE{isl, d2, o, c};
        }
    }
    std::vector<MINIMAL_EDGE> edges;
    for (auto& e : best) edges.push_back(e.second);
    std::stable_sort(edges.begin(), edges.end(), [](auto& a, auto& b) { return a.lengthSq < b.lengthSq; });
    for (auto& e : edges) {
        const int w = s.points[e.from].island, t = s.points[e.to].island;
        if (w == t || !members.count(w) || g_IsEdgeBlocked(s, e.from, e.to)) continue;
        g_AddTourEdge(s, e.from, e.to, e.lengthSq);
        auto eaten = members[w];
        members.erase(w);
        for (int m : eaten) {
            s.points[m].island = t;
            if (members.count(t)) members[t].push_back(m);
        }
        sizes[t] += static_cast<int>(eaten.size());
        sizes.erase(w);
    }
}
}  // namespace

TEST(StippleTourGraph, CellSearchEatsLikeTheFullScan) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        TOUR_SOLVER a = MakeSolver(12, 12);
        std::uniform_int_distribution<int> coord(-40, 320), count(20, 120);
        const int n = count(rng);
        for (int i = 0; i < n; ++i) g_AddTourPoint(a, coord(rng), coord(rng));
        a.startIndex = 0;
        a.endIndex = n - 1;
        g_MakeTourGraph(a);
        TOUR_SOLVER b = a;
        ISLAND_SIZES sa, sb;
        std::vector<int> work;
        g_LabelIslands(a, work, &sa);
        g_LabelIslands(b, work, &sb);
        g_EatSmallIslands(a, sa, 8);
        EatByScan(b, sb, 8);
        ASSERT_EQ(sa, sb) << round;
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(a.points[i].island, b.points[i].island) << round;
            ASSERT_EQ(a.points[i].neighbours, b.points[i].neighbours) << round;
        }
    }
}

TEST(StippleTourPath, FirstPathAndDetours) {
    TOUR_SOLVER s = MakeSolver();
    const int p = g_AddTourPoint(s, 10, 10);
    TOUR_STACK stack;
    EXPECT_TRUE(g_FindFreePath(s, stack, p, p));
    EXPECT_TRUE(s.points[p].inTour);
    EXPECT_EQ(s.points[p].next, -1);

    // a - b in the tour, x joined to both: the detour pass runs a -> x -> b.
    TOUR_SOLVER t = MakeSolver();
    const int a = g_AddTourPoint(t, 10, 10), b = g_AddTourPoint(t, 30, 10), x = g_AddTourPoint(t, 20, 20);
    Link(t, {a, b});
    g_AddTourEdge(t, a, x, 0);
    g_AddTourEdge(t, x, b, 0);
    EXPECT_TRUE(g_InsertDetours(t, stack));
    EXPECT_EQ(Chain(t), (std::vector<int>{a, x, b}));
    EXPECT_FALSE(g_InsertDetours(t, stack));

    // a -> c, with i joined to a and c and k joined to a and i. The first walk takes a -> i -> c
    // (k leads nowhere but back into the tour); only a second walk finds a -> k -> i.
    TOUR_SOLVER u = MakeSolver();
    const int ua = g_AddTourPoint(u, 10, 10), uc = g_AddTourPoint(u, 30, 10), ui = g_AddTourPoint(u, 20, 20),
              uk = g_AddTourPoint(u, 15, 25);
    Link(u, {ua, uc});
    g_AddTourEdge(u, ua, ui, 0);
    g_AddTourEdge(u, ui, uc, 0);
    g_AddTourEdge(u, ua, uk, 0);
    g_AddTourEdge(u, uk, ui, 0);
    EXPECT_TRUE(g_InsertDetours(u, stack));
    EXPECT_EQ(Chain(u), (std::vector<int>{ua, uk, ui, uc}));
}

TEST(StippleTourPath, ShortcutOverFourStepsDropsThree) {
    TOUR_SOLVER s = MakeSolver();
    for (int i = 0; i < 6; ++i) g_AddTourPoint(s, 20 + 10 * i, 20);
    const int q = g_AddTourPoint(s, 50, 60);
    Link(s, {0, 1, 2, 3, 4, 5});
    g_AddTourEdge(s, 0, q, 0);
    g_AddTourEdge(s, 4, q, 0);
    TOUR_STACK stack;
    EXPECT_FALSE(g_ShortcutTour(s, stack));  // applied, but no detour could follow
    EXPECT_EQ(Chain(s), (std::vector<int>{0, q, 4, 5}));
    for (int i : {1, 2, 3}) {
        EXPECT_FALSE(s.points[i].inTour);
        EXPECT_EQ(s.points[i].next, -1);
    }
    // The improvement ends with the short-cut passes.
    TOUR_SOLVER v = MakeSolver();
    for (int i = 0; i < 6; ++i) g_AddTourPoint(v, 20 + 10 * i, 20);
    const int vq = g_AddTourPoint(v, 50, 60);
    Link(v, {0, 1, 2, 3, 4, 5});
    g_AddTourEdge(v, 0, vq, 0);
    g_AddTourEdge(v, 4, vq, 0);
    ISLAND_SIZES sizes;
    g_ImproveTour(v, sizes, stack);
    EXPECT_EQ(Chain(v), (std::vector<int>{0, vq, 4, 5}));

    // Five steps apart is too far.
    TOUR_SOLVER t = MakeSolver();
    for (int i = 0; i < 7; ++i) g_AddTourPoint(t, 20 + 10 * i, 20);
    const int r = g_AddTourPoint(t, 50, 60);
    Link(t, {0, 1, 2, 3, 4, 5, 6});
    g_AddTourEdge(t, 0, r, 0);
    g_AddTourEdge(t, 5, r, 0);
    EXPECT_FALSE(g_ShortcutTour(t, stack));
    EXPECT_EQ(Chain(t).size(), 7u);
}

TEST(StippleTourPath, LinkIslandLinksOrReplaces) {
    // x hangs off b only: it is linked after b with a new edge to n.
    TOUR_SOLVER s = MakeSolver();
    const int d = g_AddTourPoint(s, 10, 10), b = g_AddTourPoint(s, 20, 10), n = g_AddTourPoint(s, 30, 10);
    const int x = g_AddTourPoint(s, 20, 20);
    Link(s, {d, b, n});
    g_AddTourEdge(s, b, x, 0);
    s.points[x].island = 1;
    EXPECT_TRUE(g_LinkIsland(s, ISLAND_SIZES{{1, 8}}));
    EXPECT_EQ(Chain(s), (std::vector<int>{d, b, x, n}));
    EXPECT_EQ(s.points[n].neighbours, (std::vector<int>{b, x}));

    // x is joined to d, b and n: no new edge is needed, so at d it takes b's place.
    TOUR_SOLVER t = MakeSolver();
    for (const TOUR_POINT& p : s.points) g_AddTourPoint(t, p.x, p.y);
    Link(t, {d, b, n});
    for (int i : {d, b, n}) g_AddTourEdge(t, i, x, 0);
    t.points[x].island = 1;
    EXPECT_TRUE(g_LinkIsland(t, ISLAND_SIZES{{1, 8}}));
    EXPECT_EQ(Chain(t), (std::vector<int>{d, x, n}));
    EXPECT_FALSE(t.points[b].inTour);
    EXPECT_EQ(t.points[b].next, -1);

    // x hangs off the last point b; d -> x crosses the edge y1 - y2 but c -> x does not: x takes
    // d's place, and d leaves the tour.
    TOUR_SOLVER w = MakeSolver();
    const int wc = g_AddTourPoint(w, 10, 10), wd = g_AddTourPoint(w, 20, 10), wb = g_AddTourPoint(w, 30, 10);
    const int wx = g_AddTourPoint(w, 30, 20), y1 = g_AddTourPoint(w, 27, 13), y2 = g_AddTourPoint(w, 23, 15);
    Link(w, {wc, wd, wb});
    g_AddTourEdge(w, wb, wx, 0);
    g_AddTourEdge(w, y1, y2, 0);
    w.points[wx].island = 1;
    ASSERT_TRUE(g_IsEdgeBlocked(w, wd, wx));
    ASSERT_FALSE(g_IsEdgeBlocked(w, wc, wx));
    EXPECT_TRUE(g_LinkIsland(w, ISLAND_SIZES{{1, 8}}));
    EXPECT_EQ(Chain(w), (std::vector<int>{wc, wx, wb}));
    EXPECT_FALSE(w.points[wd].inTour);
    EXPECT_EQ(w.points[wd].next, -1);

    // Islands below the size are left alone.
    TOUR_SOLVER u = MakeSolver();
    for (const TOUR_POINT& p : s.points) g_AddTourPoint(u, p.x, p.y);
    Link(u, {d, b, n});
    g_AddTourEdge(u, b, x, 0);
    u.points[x].island = 2;
    EXPECT_FALSE(g_LinkIsland(u, ISLAND_SIZES{{2, 7}}));
}

TEST(StippleTourPath, LatticeTourFollowsGraphEdgesWithoutRepeats) {
    TOUR_SOLVER s(TOUR_PARAMS{}, 9, 9, [] {
        static unsigned state = 1;
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    });
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) g_AddTourPoint(s, 10 * x + (y % 3), 10 * y + (x % 2));
    s.startIndex = 0;
    s.endIndex = 19;
    g_MakeTourGraph(s);
    TOUR_STACK stack;
    g_BuildTour(s, stack);
    const std::vector<int> chain = Chain(s);
    ASSERT_GE(chain.size(), 300u);
    EXPECT_EQ(chain.front(), 0);
    EXPECT_EQ(chain.back(), 19);
    EXPECT_EQ(std::set<int>(chain.begin(), chain.end()).size(), chain.size());
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        const auto& nb = s.points[chain[k]].neighbours;
        EXPECT_NE(std::find(nb.begin(), nb.end(), chain[k + 1]), nb.end());
        for (std::size_t j = k + 2; j + 1 < chain.size(); ++j)
            ASSERT_FALSE(g_SegmentsCross(g_TourXY(s.points[chain[k]]), g_TourXY(s.points[chain[k + 1]]),
                                         g_TourXY(s.points[chain[j]]), g_TourXY(s.points[chain[j + 1]])));
    }
}
