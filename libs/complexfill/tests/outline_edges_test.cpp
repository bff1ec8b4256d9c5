#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "outline_services.h"

using namespace plorwin;

namespace {

CComplexline* Ring(const std::vector<CTPoint>& pts, BYTE hole) {
    auto* l = new CComplexline;
    for (const CTPoint& p : pts) l->m_listPoint.AddTail(p);
    l->m_listPoint.AddTail(pts.front());
    l->m_bHole = hole;
    return l;
}

// The outlines as g_FlattenOutlines files them, alone and with clear cells of several sizes,
// answer every run and point test as the same rings walked edge by edge: runs along and across
// edges, through vertices, grazing notches, inside and far outside; one by one and as a path.
TEST(OutlineEdges, FiledEdgesAnswerAsTheWalk) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<CTPoint> outer, hole, comb;
    for (int i = 0; i < 720; ++i) {
        const double a = 2 * kPi * i / 720, r = 40000 * (1 + 0.3 * std::sin(7 * a));
        outer.emplace_back((int)std::lround(r * std::cos(a)), (int)std::lround(r * std::sin(a)));
    }
    for (int i = 0; i < 90; ++i)
        hole.emplace_back((int)std::lround(9000 * std::cos(-2 * kPi * i / 90)), (int)std::lround(9000 * std::sin(-2 * kPi * i / 90)));
    for (int i = 0; i < 12; ++i) {
        comb.emplace_back(60000 + i * 2000, 0);
        comb.emplace_back(60000 + i * 2000, 30000);
        comb.emplace_back(61000 + i * 2000, 30000);
        comb.emplace_back(61000 + i * 2000, 1000);
    }
    comb.emplace_back(84000, 1000);
    comb.emplace_back(84000, -2000);
    comb.emplace_back(60000, -2000);
    CTypedPtrList<CObList, CComplexline*> lines;
    lines.AddTail(Ring(outer, 0));
    lines.AddTail(Ring(hole, 1));
    lines.AddTail(Ring(comb, 0));
    FLAT_OUTLINES filed;
    g_FlattenOutlines(lines, filed);
    while (!lines.IsEmpty()) delete lines.RemoveHead();
    ASSERT_TRUE(filed.Edges);
    FLAT_OUTLINES walked(filed);
    walked.Edges.reset();

    std::vector<CTPoint> probes;
    for (const auto& ring : filed)
        for (const CTPoint& p : ring) {
            probes.push_back(p);
            probes.emplace_back(p.x + 1, p.y);
            probes.emplace_back(p.x, p.y - 37);
        }
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> ux(-60000, 90000), uy(-60000, 60000);
    for (int i = 0; i < 600; ++i) probes.emplace_back(ux(rng), uy(rng));
    std::uniform_int_distribution<size_t> pick(0, probes.size() - 1);
    // Runs to the probes, and short ones from them that often lie wholly inside.
    std::vector<std::pair<CTPoint, CTPoint>> runs;
    for (int i = 0; i < 6000; ++i) {
        const CTPoint a = probes[pick(rng)];
        runs.emplace_back(a, i % 4 == 0   ? CTPoint(a.x + 3000, a.y)
                             : i % 4 == 1 ? CTPoint(a.x, a.y + 2500)
                             : i % 4 == 2 ? CTPoint(a.x - 700, a.y + 400)
                                          : probes[pick(rng)]);
    }
    // The same runs end to end as one path, some far past the filed range, for the batch test.
    std::vector<CTPoint> path;
    for (const auto& [a, b] : runs) {
        path.push_back(a);
        path.push_back(b);
    }
    path.insert(path.begin() + 100, {CTPoint(1 << 26, 0), CTPoint(0, 0), CTPoint(-(1 << 26), 5), CTPoint(-70000, -70000)});
    std::vector<char> test(path.size());
    for (size_t i = 0; i < test.size(); ++i) test[i] = i % 5 != 3;
    for (size_t cells : {0, 16, 900, 60000}) {
        if (cells) {
            g_FileClearCells(filed, cells);
            ASSERT_TRUE(filed.Clear);
        }
        for (double stray : {0.0, 400.0}) {
            std::vector<signed char> inside;
            g_RunsStayInside(path, test, filed, stray, inside);
            ASSERT_EQ(inside.size(), path.size());
            EXPECT_EQ(inside.back(), -1);
            for (size_t i = 0; i + 1 < path.size(); ++i)
                ASSERT_EQ(inside[i], test[i] ? (g_RunStaysInside(path[i], path[i + 1], walked, stray) ? 1 : 0) : -1)
                    << i << " stray " << stray << " cells " << cells;
        }
        for (const auto& [a, b] : runs) {
            for (double stray : {0.0, 50.0, 400.0})
                ASSERT_EQ(g_RunStaysInside(a, b, filed, stray), g_RunStaysInside(a, b, walked, stray))
                    << a.x << "," << a.y << " - " << b.x << "," << b.y << " stray " << stray << " cells " << cells;
            const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
            for (double stray : {-1.0, 0.0, 120.0})
                ASSERT_EQ(g_PointNearOutlines(mx, my, filed, stray), g_PointNearOutlines(mx, my, walked, stray));
        }
    }
}

}  // namespace
