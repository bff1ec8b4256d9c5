// Satin, zigzag and E-stitch at their defaults through the complex fill's export on a
// 100 x 60 mm ellipse with an elliptic hole, at 1, 2, 4 and 8 times the area, each also with an
// edge-run and a tatami underlay. Reports stitches per second and the growth of the time with
// the area.
#include <benchmark/benchmark.h>

#include <cmath>

#include "plorwin/complexfill.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

CComplexline* Ellipse(double rx, double ry, int n, BYTE hole) {
    auto* l = new CComplexline;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * kPi * (i % n) / n;
        l->m_listPoint.AddTail(CTPoint((int)std::lround(rx * std::cos(a)), (int)std::lround(ry * std::sin(a))));
    }
    l->m_bHole = hole;
    l->RecalcBoundRect();
    return l;
}

// range(0): the area factor; range(1): the fill type; range(2): 1 with the underlay.
void BM_RowFillExport(benchmark::State& state) {
    const double factor = (double)state.range(0);
    const double s = std::sqrt(factor);
    CTypedPtrList<CObList, CComplexline*> lines;
    lines.AddTail(Ellipse(50000 * s, 30000 * s, 360, 0));
    lines.AddTail(Ellipse(15000 * s, 9000 * s, 180, 1));
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType fill;
    fill.m_nStitchType = (int)state.range(1);
    CStitchEffect effect;
    if (state.range(2)) {
        effect.m_Underlay.m_Layer[0].m_bUse = 1;
        effect.m_Underlay.m_Layer[0].m_nType = 0;
        effect.m_Underlay.m_Layer[1].m_bUse = 1;
        effect.m_Underlay.m_Layer[1].m_nType = 4;
    }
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
    state.SetComplexityN((int64_t)factor);
}

void Areas(benchmark::internal::Benchmark* b, int type, int underlay) {
    for (int f : {1, 2, 4, 8}) b->Args({f, type, underlay});
    b->Unit(benchmark::kMillisecond)->Complexity();
}
}  // namespace

BENCHMARK(BM_RowFillExport)->Name("Satin")->Apply([](auto* b) { Areas(b, 1, 0); });
BENCHMARK(BM_RowFillExport)->Name("SatinUnderlay")->Apply([](auto* b) { Areas(b, 1, 1); });
BENCHMARK(BM_RowFillExport)->Name("Zigzag")->Apply([](auto* b) { Areas(b, 2, 0); });
BENCHMARK(BM_RowFillExport)->Name("ZigzagUnderlay")->Apply([](auto* b) { Areas(b, 2, 1); });
BENCHMARK(BM_RowFillExport)->Name("EStitch")->Apply([](auto* b) { Areas(b, 4, 0); });
BENCHMARK(BM_RowFillExport)->Name("EStitchUnderlay")->Apply([](auto* b) { Areas(b, 4, 1); });

BENCHMARK_MAIN();
