// Straight line, grid (needle points at the crossings) and motif fill of a 100 x 60 mm ellipse
// with two elliptic holes at the default settings, at 1, 2 and 4 times the size. Reports
// stitches per second and the growth of the time with the area.
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/stitchparam.h"
#include "common/stitchrec.h"
#include "grid_fill.h"
#include "motif_fill.h"

using namespace plorwin;

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Shape {
    CList<dPOINT> points;
    FILL_REGION region;

    void Contour(double cx, double rx, double ry, int n, bool clockwise, BYTE kind) {
        POSITION first = nullptr, last = nullptr;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kPi * i / n * (clockwise ? -1 : 1);
            last = points.AddTail(dPOINT(cx + rx * std::cos(a), ry * std::sin(a)));
            if (!first) first = last;
        }
        GROUP_INFO g;
        g.First = first;
        g.Last = last;
        g.bGroupKind = kind;
        g.bGroupFlag = kind == 2 ? 0 : 1;
        region.lstContours.AddTail(g);
    }
    // Size factor k scales both axes; kernel units are 0.1 mm.
    explicit Shape(double k) {
        Contour(0, 500 * k, 300 * k, 256, false, 0);
        Contour(-220 * k, 100 * k, 80 * k, 96, true, 1);
        Contour(220 * k, 100 * k, 80 * k, 96, true, 1);
        POSITION a = points.AddTail(dPOINT(0, 0));
        POSITION b = points.AddTail(dPOINT(10, 3));
        GROUP_INFO d;
        d.First = a;
        d.Last = b;
        d.bGroupKind = 2;
        region.lstContours.AddTail(d);
        region.bRegionType = 6;
        region.ptStart = dPOINT(-500 * k, 0);
        region.ptEnd = dPOINT(500 * k, 0);
    }
};

enum Fill { kStraight, kGrid, kMotif };

void BM_Fill(benchmark::State& state, Fill fill) {
    const double k = (double)state.range(0);
    Shape s(k);
    FILL_PARAM fp{};
    fp.bJumpMaxStitch10 = 121;
    fp.bJumpLength10 = 70;
    STITCH_PARAM sp{};
    sp.nCommon2 = 60;
    sp.GridTwoPasses = fill == kGrid ? 1 : 0;
    sp.bGridPointType = fill == kGrid ? 1 : 0;
    sp.dGridSpacing = fill == kGrid ? 1.8 : 1.6;
    sp.bGridStitchLen10 = 20;
    sp.dGridAngle2 = 90.0;
    // a small zigzag motif, 5 x 3 mm, laid edge to edge
    for (int i = 0; i <= 4; ++i) sp.lstMotifStitches.AddTail(STITCH_PT(i * 10, (i % 2) * 10));
    sp.dMotifWidth = 5;
    sp.dMotifHeight = 3;
    sp.dMotifSpacingH = 5;
    sp.dMotifSpacingV = 3;
    int64_t stitches = 0;
    for (auto _ : state) {
        CList<STITCH_PT> out;
        if (fill == kMotif)
            g_CreateMotifStitch(s.points, s.region, fp, sp, out);
        else
            g_CreateGridLineFill(s.points, s.region, fp, sp, out);
        stitches += out.GetCount();
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.counters["stitches/s"] = benchmark::Counter((double)stitches, benchmark::Counter::kIsRate);
    state.SetComplexityN((int64_t)(k * k));
}
}  // namespace

BENCHMARK_CAPTURE(BM_Fill, straight_line, kStraight)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_Fill, grid_crossings, kGrid)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_CAPTURE(BM_Fill, motif, kMotif)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
