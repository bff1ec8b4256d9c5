// Corner cuts and the flexible split.
//
// Corner cuts: a zigzag column 6 mm wide whose centre line turns sharply 40 times (legs of 20 mm,
// turns of 120 degrees), side points every 0.4 mm, cut with mitres, caps or overlaps.
//
// Flexible split: a satin column of L x W mm, rows 0.4 mm apart, under a 6 mm tile of a diamond
// and a curve laid in one band (type 0) or a stretched grid (type 3). The argument is the size:
// 1 = 50 x 30, 2 = 100 x 60, 4 = 200 x 120 mm; stitches per second are reported, and the growth
// with the area.
#include <benchmark/benchmark.h>

#include <cmath>

#include "../libs/fillstitch/src/flexible_split.h"
#include "../libs/fillstitch/src/region_piece.h"
#include "../libs/fillstitch/src/row_groups.h"

using namespace tessaro;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Offsets the zigzag by +-half on each side (mitre joints) and puts a point every step along each
// side; the joints are corner marks.
void ZigzagSides(CList<dPOINT>& s1, CList<dPOINT>& s2) {
    const int corners = 40;
    const double leg = 200, half = 30, step = 4, turn = 120 * kPi / 180;
    std::vector<dPOINT> c;
    double heading = 0, x = 0, y = 0;
    c.push_back(dPOINT(x, y));
    for (int i = 0; i <= corners; ++i) {
        x += leg * std::cos(heading);
        y += leg * std::sin(heading);
        c.push_back(dPOINT(x, y));
        heading += (i % 2 ? -turn : turn);
    }
    for (int side = 0; side < 2; ++side) {
        CList<dPOINT>& out = side == 0 ? s1 : s2;
        const double off = side == 0 ? half : -half;
        std::vector<dPOINT> v;
        for (size_t k = 0; k < c.size(); ++k) {
            const dPOINT& a = c[k == 0 ? 0 : k - 1];
            const dPOINT& b = c[k == 0 ? 1 : k];
            const dPOINT& n = c[k + 1 < c.size() ? k + 1 : k];
            auto normal = [](const dPOINT& p, const dPOINT& q) {
                double l = std::hypot(q.x - p.x, q.y - p.y);
                return dPOINT(-(q.y - p.y) / l, (q.x - p.x) / l);
            };
            dPOINT n1 = normal(a, b), n2 = k + 1 < c.size() ? normal(b, n) : n1;
            if (k == 0) n2 = n1;
            dPOINT m(n1.x + n2.x, n1.y + n2.y);
            double dot = m.x * n1.x + m.y * n1.y;
            const dPOINT& at = c[k];
            v.push_back(dPOINT(at.x + m.x * off / dot, at.y + m.y * off / dot));
        }
        for (size_t k = 0; k + 1 < v.size(); ++k) {
            const double len = std::hypot(v[k + 1].x - v[k].x, v[k + 1].y - v[k].y);
            const int n = std::max(1, (int)(len / step));
            for (int i = 0; i < n; ++i)
                out.AddTail(dPOINT(v[k].x + (v[k + 1].x - v[k].x) * i / n, v[k].y + (v[k + 1].y - v[k].y) * i / n, 0,
                                   i == 0 && k > 0 ? 4 : 0));
        }
        out.AddTail(v.back());
    }
}

void BM_CornerCuts(benchmark::State& state) {
    CList<dPOINT> s1, s2;
    ZigzagSides(s1, s2);
    FILL_PARAM p;
    p.SetDefaults();
    p.bMitreCornerOn = state.range(0) == 0;
    p.bCapCornerOn = state.range(0) == 1;
    p.bOverlapCornerOn = state.range(0) == 2;
    p.dCapAngle = 130;
    p.dMitreAngle = 130;
    size_t pieces = 0;
    for (auto _ : state) {
        CList<dPOINT> a(s1), b(s2);
        CRegionList regions;
        g_ApplyCornerCuts(a, b, 0, regions, p);
        pieces = (size_t)regions.GetCount();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = (double)pieces;
    state.counters["side points/s"] = benchmark::Counter((double)(s1.GetCount() + s2.GetCount()),
                                                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CornerCuts)->ArgName("mitre0_cap1_overlap2")->Arg(0)->Arg(1)->Arg(2);

struct Satin {
    CList<dPOINT> side1, side2;
    CList<STITCH_PT> stitches;
    CList<GROUP_INFO> rows;
    explicit Satin(int scale) {
        const double length = 250 * scale, width = 150 * scale, spacing = 4;
        for (int i = 0; i * spacing <= length; ++i) {
            side1.AddTail(dPOINT(i * spacing, 0));
            side2.AddTail(dPOINT(i * spacing, width));
            stitches.AddTail(STITCH_PT(i * spacing, i % 2 ? width : 0, 0, 1));
            stitches.AddTail(STITCH_PT(i * spacing, i % 2 ? 0 : width, 0, 1));
        }
        g_AddPlainRowGroups(stitches, rows, 0);
    }
};

FILL_PARAM Pattern(int type) {
    FILL_PARAM p;
    auto line = [&](std::initializer_list<dPOINT> pts) {
        GROUP_INDEX g;
        g.First = (int)p.stFlex.lstPoints.GetCount();
        for (const dPOINT& q : pts) p.stFlex.lstPoints.AddTail(q);
        g.Last = (int)p.stFlex.lstPoints.GetCount() - 1;
        p.stFlex.lstLines.AddTail(g);
    };
    line({dPOINT(50, 0), dPOINT(100, 50), dPOINT(50, 100), dPOINT(0, 50), dPOINT(50, 0)});
    line({dPOINT(0, 0, 1), dPOINT(30, 100, 3), dPOINT(70, -100, 3), dPOINT(100, 0)});
    p.stFlex.bOn = 1;
    p.stFlex.bType = (BYTE)type;
    p.dFlexSizeX = p.dFlexSizeY = 6;
    p.dFlexColSpacing = p.dFlexRowSpacing = 6;
    p.dFlexColOffset = 1;
    p.dFlexRowOffset = 2;
    return p;
}

void BM_FlexibleSplit(benchmark::State& state) {
    const int type = (int)state.range(0), scale = (int)state.range(1);
    const Satin column(scale);
    const FILL_PARAM p = Pattern(type);
    size_t added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CList<STITCH_PT> stitches(column.stitches);
        // Row entries name the copy's stitches.
        CList<GROUP_INFO> rows;
        g_AddPlainRowGroups(stitches, rows, 0);
        state.ResumeTiming();
        g_ApplyFlexibleSplit(column.side1, column.side2, p, stitches, rows);
        added = (size_t)(stitches.GetCount() - column.stitches.GetCount());
    }
    const double n = (double)column.stitches.GetCount();
    state.SetComplexityN((int64_t)n);
    state.counters["needle points"] = (double)added;
    state.counters["stitches/s"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FlexibleSplit)->ArgNames({"type", "size"})->Args({0, 1})->Args({0, 2})->Args({0, 4})
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FlexibleSplit)->ArgNames({"type", "size"})->Args({3, 1})->Args({3, 2})->Args({3, 4})
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
