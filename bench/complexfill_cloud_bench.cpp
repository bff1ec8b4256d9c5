// The cloud fill through the complex fill's export on a 100 x 60 mm five-pointed star with a
// round hole, every path style: at the default ring spacing over 1/4, 1/2 and the full area
// (range 1, 2 and 4 quarters), over the full area at ring spacings 300 down to 40 (more
// points), at a fixed ring spacing over 1, 4 and 16 times the full area with and without edge
// runs, and with edge runs round a hole of 90 to 5,760 nodes. Reports stitches per second and
// the growth of the time with area and point count.
#include <benchmark/benchmark.h>

#include <cmath>

#include "plorwin/complexfill.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

CComplexline* Star(double rx, double ry, double inner, int points) {
    auto* l = new CComplexline;
    const int n = 2 * points;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * kPi * (i % n) / n - kPi / 2;
        const double f = i % 2 ? inner : 1.0;
        l->m_listPoint.AddTail(CTPoint((int)std::lround(rx * f * std::cos(a)), (int)std::lround(ry * f * std::sin(a))));
    }
    l->m_bHole = 0;
    l->m_bClosed = 1;
    l->RecalcBoundRect();
    return l;
}

CComplexline* Circle(double r, int nodes) {
    auto* l = new CComplexline;
    for (int i = 0; i <= nodes; ++i) {
        const double a = 2 * kPi * (i % nodes) / nodes;
        l->m_listPoint.AddTail(CTPoint((int)std::lround(r * std::cos(a)), (int)std::lround(r * std::sin(a))));
    }
    l->m_bHole = 1;
    l->m_bClosed = 1;
    l->RecalcBoundRect();
    return l;
}

void Run(benchmark::State& state, int style, double quarters, int ringSpacing, int edgeRuns = 0, int holeNodes = 90) {
    const double s = std::sqrt(quarters / 4.0);
    CTypedPtrList<CObList, CComplexline*> lines;
    lines.AddTail(Star(50000 * s, 30000 * s, 0.5, 5));
    lines.AddTail(Circle(6000 * s, holeNodes));
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType fill;
    fill.m_nStitchType = 8;
    fill.m_Stippling.m_nCurveType = style;
    fill.m_Stippling.m_nRingSpacing = ringSpacing;
    fill.m_Stippling.m_bFillOutline = edgeRuns;
    CStitchEffect effect;
    CStitchConnectType connect;
    long long stitches = 0;
    for (auto _ : state) {
        CList<CStitchPos, CStitchPos> out;
        g_CreateComplexStitch(lines, CTPoint(0, 0), CTPoint(10000, 0), splits, CTPoint((int)(-50000 * s), 0),
                              CTPoint((int)(50000 * s), 0), fill, effect, connect, out);
        stitches += out.GetCount();
        benchmark::DoNotOptimize(out.GetCount());
    }
    while (!lines.IsEmpty()) delete lines.RemoveHead();
    state.counters["stitches/s"] = benchmark::Counter((double)stitches, benchmark::Counter::kIsRate);
    state.counters["stitches"] = benchmark::Counter((double)stitches / (double)state.iterations());
}

// range(0): path style; range(1): area in quarters.
void BM_CloudArea(benchmark::State& state) {
    Run(state, (int)state.range(0), (double)state.range(1), 300);
    state.SetComplexityN(state.range(1));
}

// range(0): path style; range(1): ring spacing in 0.01 mm (points grow with its inverse square).
void BM_CloudSpacing(benchmark::State& state) {
    Run(state, (int)state.range(0), 4.0, (int)state.range(1));
}

// range(0): path style; range(1): ring spacing; range(2): area in full stars; range(3): edge
// runs. At a fixed spacing the points and the stitches both grow with the area.
void BM_CloudAreaAtSpacing(benchmark::State& state) {
    Run(state, (int)state.range(0), 4.0 * (double)state.range(2), (int)state.range(1), (int)state.range(3));
}

// range(0): path style; range(1): nodes of the hole, whose edge run hangs on the stitch nearest
// to it.
void BM_CloudHoleNodes(benchmark::State& state) {
    Run(state, (int)state.range(0), 4.0, 75, 1, (int)state.range(1));
}
}  // namespace

BENCHMARK(BM_CloudArea)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 2, 4}})
    ->ArgNames({"style", "quarters"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloudSpacing)
    ->ArgsProduct({{0, 1, 2, 3}, {300, 150, 75, 40}})
    ->ArgNames({"style", "spacing"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CloudAreaAtSpacing)
    ->ArgsProduct({{0, 1, 2}, {75}, {1, 4, 16}, {0, 1}})
    ->ArgsProduct({{3}, {150}, {1, 4, 16}, {0}})
    ->ArgNames({"style", "spacing", "area", "edge"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CloudHoleNodes)
    ->ArgsProduct({{1}, {90, 1440, 5760}})
    ->ArgNames({"style", "nodes"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
