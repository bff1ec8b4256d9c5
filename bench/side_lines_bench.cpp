// The centre-input display export on a serpentine centre line: rows 3 mm apart joined by U-turns,
// covering 100 x 60 mm and two and four times that area, corner rounding on.
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/params/fill_params.h"
#include "tessaro/fillstitch.h"

namespace {

CList<CTPoint, CTPoint> Serpentine(double width, double height, double pitch) {
    CList<CTPoint, CTPoint> out;
    const int rows = (int)(height / pitch) + 1;
    for (int r = 0; r < rows; ++r) {
        const int y = (int)std::lround(r * pitch);
        const int x0 = r % 2 ? (int)width : 0, x1 = r % 2 ? 0 : (int)width;
        out.AddTail(CTPoint(x0, y));
        out.AddTail(CTPoint(x1, y));
    }
    return out;
}

// Arg: area factor (1, 2, 4).
void BM_SerpentineSides(benchmark::State& state) {
    const double scale = std::sqrt((double)state.range(0));
    CList<CTPoint, CTPoint> centre = Serpentine(100000 * scale, 60000 * scale, 3000);
    CStitchFillType fill;
    fill.m_nStitchType = 1;
    fill.m_Satin.m_nSpacing = 40;
    fill.m_InputCenterC.m_nWidth = 300;
    fill.m_InputCenterC.m_bCornerRound = 1;
    int64_t points = 0;
    for (auto _ : state) {
        CList<CTPoint, CTPoint> side1, side2, rungs;
        g_GetCentricTwoSidePoint(centre, fill, 0, side1, side2, rungs);
        points += side1.GetCount() + side2.GetCount();
        benchmark::DoNotOptimize(rungs.GetCount());
    }
    state.counters["side points/s"] = benchmark::Counter((double)points, benchmark::Counter::kIsRate);
    state.counters["side points"] = (double)points / (double)state.iterations();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SerpentineSides)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
