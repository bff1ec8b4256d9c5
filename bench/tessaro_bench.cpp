// The star fill through its entry point, and the user-split pass over a long stitch list.
#include <benchmark/benchmark.h>

#include <cmath>

#include "fill_records.h"
#include "row_groups.h"
#include "tessaro/fillstitch.h"

namespace {

// Outline of four cubic pieces, one per quarter of the ellipse. k is 4/3 * (sqrt(2) - 1), the
// usual control distance that makes a cubic follow a quarter circle closely. Every third point is
// a node (kind 2) and the two after it are its controls (kind 3), so the order of the table
// matters. The last two controls lead back to the first node, which is not repeated at the end.
CList<CTPoint, CTPoint> Ellipse(double rx, double ry) {
    const double k = 0.5522847498307936;
    const double local[12][2] = {{1, 0},  {1, k},  {k, 1},  {0, 1},  {-k, 1}, {-1, k},
                                 {-1, 0}, {-1, -k}, {-k, -1}, {0, -1}, {k, -1}, {1, -k}};
    CList<CTPoint, CTPoint> out;
    for (int i = 0; i < 12; ++i)
        out.AddTail(CTPoint((int)std::lround(local[i][0] * rx), (int)std::lround(local[i][1] * ry), i % 3 == 0 ? 2 : 3));
    return out;
}

// Args: spacing in hundredths of a millimetre, area factor (1, 4, 16).
void BM_StarEllipse(benchmark::State& state) {
    // Both radii are multiplied, so the root of the area factor is used: factor 4 gives scale 2
    // and radii of 100000 x 60000, four times the area.
    const double scale = std::sqrt((double)state.range(1));
    CList<CTPoint, CTPoint> outline = Ellipse(50000 * scale, 30000 * scale);
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType fill;
    fill.m_Sawtooth.m_nSpacing = (int)state.range(0);
    CStitchEffect effect;
    int64_t stitches = 0;
    for (auto _ : state) {
        CList<CStitchPos, CStitchPos> out;
        g_CreateStarStitch(outline, splits, CTPoint(0, 0), CTPoint(0, 0), fill, effect, out);
        stitches += out.GetCount();
        benchmark::DoNotOptimize(out.GetCount());
    }
    // The count runs over all iterations, because kIsRate divides the sum by the whole measured
    // time.
    state.counters["stitches/s"] = benchmark::Counter((double)stitches, benchmark::Counter::kIsRate);
    state.SetComplexityN(state.range(1));
}
BENCHMARK(BM_StarEllipse)
    ->ArgsProduct({{100, 40}, {1, 4, 16}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// 10k stitches, rows 60 mm long, cut by 1, 10 or 100 crossing lines.
void BM_SplitStitchesAtLines(benchmark::State& state) {
    FILL_PARAM params;
    params.bUserSplitOn = 1;
    const int lines = (int)state.range(0);
    for (int i = 0; i < lines; ++i) {
        auto* line = new GROUPLINE;
        // Lines are spread over the row width and lean by 5: with 10 of them x starts at 10, 68
        // and so on up to 532. Running from y = -10 to 4010, each one passes all the rows, which
        // lie between 0 and 3999.6.
        const double x = 10 + 580.0 * i / lines;
        line->lstPoints.AddTail(dPOINT(x, -10));
        line->lstPoints.AddTail(dPOINT(x + 5, 4010));
        params.lstUserSplits.AddTail(line);
    }
    for (auto _ : state) {
        // The split works on the list in place, so each iteration needs an uncut one, built while
        // the clock is stopped.
        state.PauseTiming();
        CList<STITCH_PT> stitches;
        for (int i = 0; i < 10000; ++i) stitches.AddTail(STITCH_PT(i % 2 ? 600 : 0, i * 0.4, 0, 1));
        state.ResumeTiming();
        tessaro::g_SplitStitchesAtLines(params, stitches);
        benchmark::DoNotOptimize(stitches.GetCount());
    }
    // Counts the stitches going in, not the points added, so the rates for 1, 10 and 100 lines
    // compare directly.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SplitStitchesAtLines)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
