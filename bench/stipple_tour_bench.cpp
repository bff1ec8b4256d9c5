// The grid tour on jittered pitch-10 lattices of 1k, 10k and 100k points: the graph and tour
// of the shared solver, and the whole driver with the missed-point insertion, beside a sort of
// the same points. Growth should stay within n log n. Then the driver on whole-number points
// ever denser in one 60 x 60 box (as the cloud fill hands them over): the neighbour radius
// stays 15, so each point has more points within it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "common/kernelguard.h"
#include "common/stipple_tour.h"
#include "stipple.h"

namespace {
using plorwin::stipple::STIPPLE_POINT;

std::vector<STIPPLE_POINT> Lattice(int n) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> jitter(-2.5, 2.5);
    const int side = static_cast<int>(std::ceil(std::sqrt(double(n))));
    std::vector<STIPPLE_POINT> out;
    for (int k = 0; k < n; ++k) out.push_back({10.0 * (k % side) + 5 + jitter(rng), 10.0 * (k / side) + 5 + jitter(rng)});
    return out;
}

void BM_SortBaseline(benchmark::State& state) {
    const std::vector<STIPPLE_POINT> points = Lattice(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<STIPPLE_POINT> copy = points;
        std::sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SortBaseline)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN);

void BM_TourGraphAndTour(benchmark::State& state) {
    const std::vector<STIPPLE_POINT> points = Lattice(static_cast<int>(state.range(0)));
    int maxX = 0, maxY = 0;
    for (const auto& p : points) maxX = std::max(maxX, int(p.x)), maxY = std::max(maxY, int(p.y));
    for (auto _ : state) {
        g_KernelSrand(1);
        tour::TOUR_SOLVER solver(tour::TOUR_PARAMS{}, (maxX + 25) / 25, (maxY + 25) / 25, [] { return g_KernelRand(); });
        for (const auto& p : points) tour::g_AddTourPoint(solver, int(p.x), int(p.y));
        solver.startIndex = 0;
        solver.endIndex = static_cast<int>(points.size()) - 1;
        tour::g_MakeTourGraph(solver);
        tour::TOUR_STACK stack;
        tour::g_BuildTour(solver, stack);
        benchmark::DoNotOptimize(solver.points.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TourGraphAndTour)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BuildGridTour(benchmark::State& state) {
    const std::vector<STIPPLE_POINT> points = Lattice(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<STIPPLE_POINT> out;
        g_KernelCallVoid([&] { plorwin::stipple::g_BuildGridTour(points, out); });
        benchmark::DoNotOptimize(out.data());
        state.counters["left out"] = double(points.size() - out.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildGridTour)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// range(0): points per 100 square units of the box.
void BM_BuildGridTourDense(benchmark::State& state) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> coord(0, 60);
    std::vector<STIPPLE_POINT> points;
    for (int k = 0; k < 36 * state.range(0); ++k) points.push_back({std::floor(coord(rng)), std::floor(coord(rng))});
    for (auto _ : state) {
        std::vector<STIPPLE_POINT> out;
        g_KernelCallVoid([&] { plorwin::stipple::g_BuildGridTour(points, out); });
        benchmark::DoNotOptimize(out.data());
    }
    state.SetComplexityN(static_cast<std::int64_t>(points.size()));
}
BENCHMARK(BM_BuildGridTourDense)->Arg(10)->Arg(30)->Arg(90)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}  // namespace
BENCHMARK_MAIN();
