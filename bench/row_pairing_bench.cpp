// Pairing and rows of a two-edge band, 100 x 60 mm at default densities, then at twice and four
// times the area: satin rows with their centre paths, the E-stitch and the straight-line fill.
#include <benchmark/benchmark.h>

#include <cmath>

#include "row_pairing.h"

namespace {

using namespace tessaro;

// Two gently waving edges, length x width in internal units, a point every 10 mm.
void Band(double length, double width, CList<dPOINT>& e1, CList<dPOINT>& e2) {
    const int n = (int)(length / 100.0);
    for (int i = 0; i <= n; ++i) {
        const double x = length * i / n;
        e1.AddTail(dPOINT(x, 20.0 * std::sin(x / 150.0)));
        e2.AddTail(dPOINT(x, width + 20.0 * std::cos(x / 170.0)));
    }
}

// Arg: area factor (1, 2, 4); the band keeps its proportions.
void BM_PairAndRowBand(benchmark::State& state) {
    const double scale = std::sqrt((double)state.range(0));
    CList<dPOINT> e1, e2;
    Band(1000.0 * scale, 600.0 * scale, e1, e2);
    STITCH_PARAM satin;
    satin.bKind = 3;
    int64_t stitches = 0;
    for (auto _ : state) {
        CList<STITCH_PT> out;
        {  // satin at 0.4 mm
            CList<dPOINT> a, b;
            CList<STITCH_PT> p1, p2, r1, r2;
            int idx[4] = {-1, -1, -1, -1};
            g_PairSideSections(e1, e2, a, b, 4.0);
            g_BuildSectionCentrePath(a, b, 0, 0, 0, 0, p1, p2, idx, e1.GetHead(), e2.GetTail(), 12.0, 0.0);
            g_EmitSectionRows(a, b, satin, idx, r1, r2);
            out.AddTail(&p1);
            out.AddTail(&r1);
            out.AddTail(&p2);
            out.AddTail(&r2);
        }
        {  // E-stitch at 0.5 mm
            CList<dPOINT> a, b;
            g_PairSideSections(e1, e2, a, b, 5.0);
            g_CreateEStitchRows(a, b, 1, out);
        }
        {  // straight line, 0.4 mm apart, stitches up to 1.8 mm
            CList<dPOINT> a, b;
            CList<STITCH_PT> p1, p2, l1, l2;
            FILL_REGION region;
            region.ptStart = e1.GetHead();
            region.ptEnd = e2.GetTail();
            int idx[4] = {-1, -1, -1, -1};
            g_PairSideSections(e1, e2, a, b, 4.0);
            g_BuildStraightCentrePath(a, b, region, p1, p2, idx, 12.0);
            g_CreateStraightLineStitch(idx, l1, l2, 18.0, a, b);
            out.AddTail(&p1);
            out.AddTail(&l1);
            out.AddTail(&p2);
            out.AddTail(&l2);
        }
        stitches += out.GetCount();
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.counters["stitches/s"] = benchmark::Counter((double)stitches, benchmark::Counter::kIsRate);
    state.counters["stitches"] = (double)stitches / (double)state.iterations();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PairAndRowBand)->Arg(1)->Arg(2)->Arg(4)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
