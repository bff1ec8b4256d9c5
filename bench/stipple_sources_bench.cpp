// The stipple point sources and the offset-ring mode (rings, thinning, grid tour) on a
// 100 x 60 shape with two holes at spacing 6.0, and on the same shape at 2 and 4 times the size.
// Points per second are reported; the time should grow with the area.
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/kernelguard.h"
#include "stipple.h"

namespace {
using namespace plorwin::stipple;

// Steps of pi/32 make 64 corners, and the first is then repeated to close the ring, 65 points in
// all. Corner 16 is at (cx, cy + ry).
STIPPLE_POLYGON Ellipse(double cx, double cy, double rx, double ry, bool hole) {
    STIPPLE_POLYGON p;
    p.hole = hole;
    for (int k = 0; k < 64; ++k)
        p.points.push_back({cx + rx * std::cos(M_PI * k / 32), cy + ry * std::sin(M_PI * k / 32)});
    p.points.push_back(p.points.front());
    return p;
}

// At scale 1 the holes span x 13 to 37 and 55 to 85, clear of each other and of the 100 x 60
// border. Both axes are scaled, so scale 2 has four times the area.
STIPPLE_REGION Shape(double scale) {
    STIPPLE_REGION r;
    STIPPLE_POLYGON outer;
    outer.points = {{0, 0}, {100 * scale, 0}, {100 * scale, 60 * scale}, {0, 60 * scale}, {0, 0}};
    r.polygons = {outer, Ellipse(25 * scale, 30 * scale, 12 * scale, 15 * scale, true),
                  Ellipse(70 * scale, 30 * scale, 15 * scale, 12 * scale, true)};
    return r;
}

// The source takes the region and returns its point count. The settings are released before each
// pass and once at the end, so no pass starts from what another left; the spacing is therefore set
// after the release.
template <class F>
void Run(benchmark::State& state, F&& source) {
    const double scale = double(state.range(0));
    const STIPPLE_REGION region = Shape(scale);
    std::size_t points = 0;
    for (auto _ : state) {
        g_ReleaseStippleSettings();
        g_GetStippleSettings().spacing = 6.0;
        points = source(region);
    }
    g_ReleaseStippleSettings();
    state.counters["points"] = double(points);
    // The count is that of a single pass, so this flag multiplies it by the iterations before
    // dividing by the time.
    state.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsIterationInvariantRate);
    // The size for the fit is the outline's area, 6000, 24000 and 96000 for the three scales, so a
    // linear fit means time growing with area, not with side length.
    state.SetComplexityN(static_cast<benchmark::IterationCount>(scale * scale * 6000));
}

void BM_Lattice(benchmark::State& state) {
    Run(state, [](const STIPPLE_REGION& r) { return g_MakeLatticePoints(r, 6.0).size(); });
}
void BM_SquareTiling(benchmark::State& state) {
    Run(state, [](const STIPPLE_REGION& r) { return g_MakeSquareTilingPoints(r, 6.0).size(); });
}
void BM_OffsetRings(benchmark::State& state) {
    Run(state, [](const STIPPLE_REGION& r) { return g_MakeOffsetRingPoints(r, 6.0).size(); });
}
// The ring points are thinned and then ordered into a tour inside the guarded call, which fills
// out by reference. The count is therefore that of the tour, not of the rings.
void BM_Mode3(benchmark::State& state) {
    Run(state, [](const STIPPLE_REGION& r) {
        std::vector<STIPPLE_POINT> out;
        g_KernelCallVoid([&] { g_BuildGridTour(g_ThinPoints(g_MakeOffsetRingPoints(r, 6.0), 3.0), out); });
        return out.size();
    });
}
BENCHMARK(BM_Lattice)->Arg(1)->Arg(2)->Arg(4)->Complexity(benchmark::oN);
BENCHMARK(BM_SquareTiling)->Arg(1)->Arg(2)->Arg(4)->Complexity(benchmark::oN);
BENCHMARK(BM_OffsetRings)->Arg(1)->Arg(2)->Arg(4)->Complexity(benchmark::oN);
BENCHMARK(BM_Mode3)->Arg(1)->Arg(2)->Arg(4)->Complexity(benchmark::oN);
}  // namespace
BENCHMARK_MAIN();
