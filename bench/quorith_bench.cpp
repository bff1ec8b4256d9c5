// Hot paths of the geometry library at 1k, 10k and 100k points, so that the growth with the
// size of the input shows (each should stay linear).
#include <benchmark/benchmark.h>

#include <cmath>

#include "quorith/quorith.h"

namespace {
typedef CList<CTPoint, CTPoint> TPList;

// A wavy closed outline of n points around (0, 0), radius about 1e6 design units.
void Outline(TPList& l, int n) {
    l.RemoveAll();
    for (int i = 0; i < n; ++i) {
        double t = 2 * QUORITH_PI * i / n;
        double r = 1000000 + 50000 * std::sin(37 * t);
        l.AddTail(CTPoint((int)(r * std::cos(t)), (int)(r * std::sin(t))));
    }
}

void BM_PolylineLength(benchmark::State& state) {
    TPList l;
    Outline(l, (int)state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(g_GetPolylineLength(l));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PolylineLength)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

void BM_PointInPolygon(benchmark::State& state) {
    TPList l;
    Outline(l, (int)state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(g_IsPointInPolygon(l, CPoint(1234, -5678)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PointInPolygon)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

// A straight cut across the whole outline.
void BM_SegmentPolylineCrossings(benchmark::State& state) {
    TPList l;
    Outline(l, (int)state.range(0));
    for (auto _ : state) {
        TPList out;
        benchmark::DoNotOptimize(g_IntLineOfPolyline(CTPoint(-2000000, 10), CTPoint(2000000, 20), l, out));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SegmentPolylineCrossings)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

// Every segment against a fixed 16-segment zigzag: the cost grows with the first list only.
void BM_TwoPolylineCrossings(benchmark::State& state) {
    TPList a, b;
    Outline(a, (int)state.range(0));
    for (int i = 0; i <= 16; ++i) b.AddTail(CTPoint(-2000000 + i * 250000, (i % 2) ? 300000 : -300000));
    for (auto _ : state) {
        TPList out;
        benchmark::DoNotOptimize(g_IntOfTwoPolyline(a, b, out));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TwoPolylineCrossings)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

// A cubic control list of about n points: node, two controls, node, ...
void BM_TBCurveToLine(benchmark::State& state) {
    TPList ctrl;
    const int n = (int)state.range(0);
    for (int i = 0; i < n; ++i) {
        double t = 2 * QUORITH_PI * i / n;
        CTPoint p((int)(1000000 * std::cos(t)), (int)(1000000 * std::sin(t)), i % 3 == 0 ? TPOINT_CURVE : TPOINT_CONTROL);
        ctrl.AddTail(p);
    }
    for (auto _ : state) {
        TPList out;
        g_TBCurveToLine(ctrl, out, 0);
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.SetComplexityN(n);
}
// A warm-up first: the first call at a size pays for the heap growing (page faults), not for the curves.
BENCHMARK(BM_TBCurveToLine)->RangeMultiplier(10)->Range(1000, 100000)->MinWarmUpTime(0.2)->Complexity();
}  // namespace

BENCHMARK_MAIN();
