// Run and triple run through g_CreateRunStitch on straight paths of 1k, 10k and 100k points;
// each should grow linearly with the stitches it produces. The baseline divides the same path
// into the same stitches in a plain loop over a std::vector, in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dravik/runstitch.h"

// Built in a file of its own (the export never reads it).
std::shared_ptr<CStitchEffect> MakeBenchEffect();

namespace {

// Points 10 mm apart along x (design units); a 3 mm stitch puts 4 stitches on each segment.
constexpr int kSpacing = 10000;

void StraightPath(CList<CTPoint, CTPoint>& path, int n) {
    path.RemoveAll();
    for (int i = 0; i < n; ++i) path.AddTail(CTPoint(i * kSpacing, (i % 2) * 10));
}

void RunThroughExport(benchmark::State& state, int type) {
    CList<CTPoint, CTPoint> path;
    StraightPath(path, (int)state.range(0));
    CStitchOutlineType outline;
    outline.m_nStitchType = type;
    outline.m_ThreeRun.m_nRepeatCount = 3;
    auto effectRecord = MakeBenchEffect();
    CStitchEffect& effect = *effectRecord;
    const CTPoint start = path.GetHead(), end = path.GetTail();
    INT_PTR produced = 0;
    for (auto _ : state) {
        CList<CStitchPos, CStitchPos> out;
        benchmark::DoNotOptimize(g_CreateRunStitch(path, 1210, start, end, outline, effect, out, 0));
        produced = out.GetCount();
    }
    state.counters["stitches"] = (double)produced;
    state.SetComplexityN(produced);
}

void BM_Run(benchmark::State& state) { RunThroughExport(state, 20); }
BENCHMARK(BM_Run)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_TripleRun(benchmark::State& state) { RunThroughExport(state, 21); }
BENCHMARK(BM_TripleRun)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

// Each segment cut into ceil(length / step) equal stitches, joints once.
void BM_PlainDivision(benchmark::State& state) {
    const int n = (int)state.range(0);
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) pts.push_back({i * kSpacing / 100.0, (i % 2) * 0.1});
    const double step = 30.0;
    size_t produced = 0;
    for (auto _ : state) {
        std::vector<std::pair<double, double>> out;
        out.push_back(pts.front());
        for (size_t i = 1; i < pts.size(); ++i) {
            const double dx = pts[i].first - pts[i - 1].first, dy = pts[i].second - pts[i - 1].second;
            const int k = std::max(1, (int)std::ceil(std::hypot(dx, dy) / step - 1e-6));
            for (int j = 1; j <= k; ++j)
                out.push_back({pts[i - 1].first + dx * j / k, pts[i - 1].second + dy * j / k});
        }
        benchmark::DoNotOptimize(out.data());
        produced = out.size();
    }
    state.counters["stitches"] = (double)produced;
    state.SetComplexityN((int64_t)produced);
}
BENCHMARK(BM_PlainDivision)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
