// Resampling and flattening of the stitch kernel at 1k, 10k and 100k points, beside a plain
// baseline (segment lengths summed over a std::vector of the same points): all should grow
// linearly, and the distance to the baseline says what the list work costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "common/stitchkernel.h"

namespace {

// A wavy line of n points, 2 units apart; with curves set, every group of four points from a
// node is a cubic piece (node kind 1, two controls of kind 3).
CList<dPOINT> Path(int n, bool curves) {
    CList<dPOINT> l;
    for (int i = 0; i < n; ++i) {
        BYTE kind = 0;
        if (curves && i + 3 < n) kind = (i % 3 == 0) ? 1 : 3;
        l.AddTail(dPOINT(2.0 * i, 20.0 * std::sin(i * 0.05), kind));
    }
    return l;
}

void BM_Baseline_SegmentLengths(benchmark::State& state) {
    CList<dPOINT> l = Path((int)state.range(0), false);
    std::vector<dPOINT> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    for (auto _ : state) {
        double sum = 0.0;
        for (size_t i = 1; i < v.size(); ++i) sum += std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
        benchmark::DoNotOptimize(sum);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Baseline_SegmentLengths)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_ResamplePolylineByStep(benchmark::State& state) {
    CList<dPOINT> l = Path((int)state.range(0), false);
    {
        CList<dPOINT> warm;  // the first long list faults its pages in: not part of the figure
        g_ResamplePolylineByStep(l, warm, 3.0);
    }
    for (auto _ : state) {
        CList<dPOINT> out;
        g_ResamplePolylineByStep(l, out, 3.0);
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ResamplePolylineByStep)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_ResampleCurvePolyline(benchmark::State& state) {
    CList<dPOINT> l = Path((int)state.range(0), true);
    {
        CList<dPOINT> warm;  // the first long list faults its pages in: not part of the figure
        g_ResampleCurvePolyline(l, warm, 3.0, 3.0, 0.5);
    }
    for (auto _ : state) {
        CList<dPOINT> out;
        g_ResampleCurvePolyline(l, out, 3.0, 3.0, 0.5);
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ResampleCurvePolyline)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_FlattenCurveDPointList(benchmark::State& state) {
    CList<dPOINT> l = Path((int)state.range(0), true);
    {
        CList<dPOINT> warm;  // the first long list faults its pages in: not part of the figure
        g_FlattenCurveDPointList(l, 0, warm);
    }
    for (auto _ : state) {
        CList<dPOINT> out;
        g_FlattenCurveDPointList(l, 0, out);
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FlattenCurveDPointList)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
