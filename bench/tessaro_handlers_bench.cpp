// Every fill type through the two-edge entry point on a straight column of 50 x 30, 100 x 60 and
// 200 x 120 mm at the factory density: stitches per second and growth with area.
#include <benchmark/benchmark.h>

#include "fill_records.h"
#include "tessaro/fillstitch.h"

namespace {

// Arg 0: the fill type; arg 1: size step 1, 2, 4 -> 50 x 30 mm times the step on each side.
void BM_TwoEdgeColumn(benchmark::State& state) {
    const int type = (int)state.range(0);
    const int step = (int)state.range(1);
    const int length = 50000 * step, width = 30000 * step;  // design units
    CList<CTPoint, CTPoint> e1, e2, pairs;
    e1.AddTail(CTPoint(0, 0));
    e1.AddTail(CTPoint(length, 0));
    e2.AddTail(CTPoint(0, width));
    e2.AddTail(CTPoint(length, width));
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType fill;
    fill.m_nStitchType = type;
    CStitchEffect effect;
    int64_t stitches = 0;
    for (auto _ : state) {
        CList<CStitchPos, CStitchPos> out;
        g_CreateTwainStitch(e1, e2, pairs, splits, CTPoint(0, 0), CTPoint(length, width), fill, effect, out);
        stitches += out.GetCount();
    }
    state.counters["stitches/s"] = benchmark::Counter((double)stitches, benchmark::Counter::kIsRate);
    state.counters["stitches"] = benchmark::Counter((double)stitches / (double)state.iterations());
    state.SetComplexityN((int64_t)step * step);
}

// Satin, zigzag, tatami, E-stitch, grid, motif, pattern repeat, straight line, contour.
void Kinds(benchmark::internal::Benchmark* b) {
    for (int type : {1, 2, 3, 4, 6, 9, 10, 11, 12})
        for (int step : {1, 2, 4}) b->Args({type, step});
}

}  // namespace

BENCHMARK(BM_TwoEdgeColumn)->Apply(Kinds)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
