// The five row-region fills at their defaults through the complex fill's export on a 100 x 60 mm
// five-pointed star with a round hole, at 1/4, 1/2 and the full area (range 1, 2 and 4 quarters).
// Reports stitches per second and the growth of the time with the area.
#include <benchmark/benchmark.h>

#include <cmath>

#include "plorwin/complexfill.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

CComplexline* Star(double rx, double ry, double inner, int points, BYTE hole) {
    auto* l = new CComplexline;
    const int n = 2 * points;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * kPi * (i % n) / n - kPi / 2;
        const double f = i % 2 ? inner : 1.0;
        l->m_listPoint.AddTail(CTPoint((int)std::lround(rx * f * std::cos(a)), (int)std::lround(ry * f * std::sin(a))));
    }
    l->m_bHole = hole;
    l->m_bClosed = 1;
    l->RecalcBoundRect();
    return l;
}

CComplexline* Circle(double r) {
    auto* l = new CComplexline;
    for (int i = 0; i <= 90; ++i) {
        const double a = 2 * kPi * (i % 90) / 90;
        l->m_listPoint.AddTail(CTPoint((int)std::lround(r * std::cos(a)), (int)std::lround(r * std::sin(a))));
    }
    l->m_bHole = 1;
    l->m_bClosed = 1;
    l->RecalcBoundRect();
    return l;
}

// range(0): fill type (3 stands for tatami in return mode 2); range(1): area in quarters.
void BM_RowFill(benchmark::State& state) {
    const double factor = state.range(1) / 4.0;
    const double s = std::sqrt(factor);
    CTypedPtrList<CObList, CComplexline*> lines;
    lines.AddTail(Star(50000 * s, 30000 * s, 0.5, 5, 0));
    lines.AddTail(Circle(6000 * s));
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType fill;
    fill.m_nStitchType = (int)state.range(0);
    fill.m_Tatami.m_nReturnKind = 2;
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
    state.SetComplexityN(state.range(1));
}
}  // namespace

BENCHMARK(BM_RowFill)
    ->ArgsProduct({{5, 10, 13, 14, 3}, {1, 2, 4}})
    ->ArgNames({"type", "quarters"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
