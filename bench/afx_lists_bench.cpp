// Node lists as the fill libraries use them (point and stitch lists built, walked, copied and
// emptied from the front) at 1k, 10k, 100k and 1M entries. BM_ListsAlone runs one size;
// BM_ListsInSequence runs every size after the others, large and small alternating, and reports
// each size's time as a counter: run a size alone (--benchmark_filter=BM_ListsAlone/<n>$) and the
// sequence, and the two should agree.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "afx.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"

namespace {

long long Work(int n)
{
    long long sum = 0;
    CList<CTPoint, CTPoint> outline;
    CList<CStitchPos, CStitchPos> stitches;
    for (int i = 0; i < n; ++i) {
        outline.AddTail(CTPoint(i, -i));
        stitches.AddTail(CStitchPos(i, i));
    }
    CList<CTPoint, CTPoint> copy(outline);
    for (POSITION p = stitches.GetHeadPosition(); p;) sum += stitches.GetNext(p).x;
    while (!copy.IsEmpty()) sum += copy.RemoveHead().y;
    return sum;
}

// One round before the timing: the process's first touch of its pages is not the lists' work.
void BM_ListsAlone(benchmark::State& state)
{
    benchmark::DoNotOptimize(Work((int)state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Work((int)state.range(0)));
}
BENCHMARK(BM_ListsAlone)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_ListsInSequence(benchmark::State& state)
{
    const int sizes[] = {1000000, 1000, 100000, 10000, 1000000, 10000, 1000, 100000};
    double spent[4] = {0, 0, 0, 0};
    int runs[4] = {0, 0, 0, 0};
    benchmark::DoNotOptimize(Work(1000000));
    for (auto _ : state) {
        for (int n : sizes) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(Work(n));
            const int k = n == 1000 ? 0 : n == 10000 ? 1 : n == 100000 ? 2 : 3;
            spent[k] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            ++runs[k];
        }
    }
    const char* names[] = {"us_1k", "us_10k", "us_100k", "us_1M"};
    for (int k = 0; k < 4; ++k) state.counters[names[k]] = runs[k] ? spent[k] / runs[k] : 0;
}
BENCHMARK(BM_ListsInSequence)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
