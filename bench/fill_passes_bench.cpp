// The fill effect passes on the sides of a 100 x 60 mm section: 60 mm rows 0.4 mm apart (the
// gradient gets sides one unit apart, as the handlers resample for it). The argument multiplies
// the section's length, so the area grows with it; rows per second are reported per pass.
#include <benchmark/benchmark.h>

#include "../libs/fillstitch/src/fill_passes.h"
#include "../libs/fillstitch/src/fill_state.h"

// The library defines the random-variation value beside its entry points, which this program
// leaves out.
namespace tessaro {
thread_local int g_RandomSwitch = 0;
}  // namespace tessaro

using namespace tessaro;

namespace {

const double kLength = 1000;  // 100 mm
const double kWidth = 600;    // 60 mm
const double kSpacing = 4;    // 0.4 mm

void Sides(double step, int scale, CList<dPOINT>& a, CList<dPOINT>& b) {
    a.RemoveAll();
    b.RemoveAll();
    const int n = (int)(kLength * scale / step) + 1;
    for (int i = 0; i < n; ++i) {
        a.AddTail(dPOINT(i * step, 0));
        b.AddTail(dPOINT(i * step, kWidth));
    }
}

// The rows as a zigzag of stitches with one row entry per row.
void Rows(int scale, CList<STITCH_PT>& stitches, CList<GROUP_INFO>& rows) {
    CList<dPOINT> a, b;
    Sides(kSpacing, scale, a, b);
    POSITION pa = a.GetHeadPosition(), pb = b.GetHeadPosition();
    for (int i = 0; pa && pb; ++i) {
        const dPOINT& p = a.GetNext(pa);
        const dPOINT& q = b.GetNext(pb);
        GROUP_INFO g;
        g.First = stitches.AddTail(STITCH_PT(i % 2 ? q.x : p.x, i % 2 ? q.y : p.y, 0, 1));
        g.Last = stitches.AddTail(STITCH_PT(i % 2 ? p.x : q.x, i % 2 ? p.y : q.y, 0, 1));
        rows.AddTail(g);
    }
}

int RowCount(int scale) { return (int)(kLength * scale / kSpacing) + 1; }

void Report(benchmark::State& state, int scale) {
    state.SetComplexityN(RowCount(scale));
    state.counters["rows/s"] =
        benchmark::Counter((double)RowCount(scale), benchmark::Counter::kIsIterationInvariantRate);
}

FILL_PARAM Params() {
    FILL_PARAM p;
    p.SetDefaults();
    p.nSawtoothTypeA = 1;
    p.nSawtoothTypeB = 0;
    p.dSawtoothAmplitude = 0.15;
    p.bGradientStyle = 2;
    return p;
}

// A side pass on fresh sides every iteration; copying the sides is timed apart and paused.
template <class Pass>
void SidePass(benchmark::State& state, double step, Pass pass) {
    const int scale = (int)state.range(0);
    CList<dPOINT> a0, b0, a, b;
    Sides(step, scale, a0, b0);
    for (auto _ : state) {
        state.PauseTiming();
        a = a0;
        b = b0;
        state.ResumeTiming();
        pass(a, b);
        benchmark::DoNotOptimize(a.GetCount());
    }
    Report(state, scale);
}

template <class Pass>
void ListPass(benchmark::State& state, Pass pass) {
    const int scale = (int)state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        CList<STITCH_PT> stitches;
        CList<GROUP_INFO> rows;
        Rows(scale, stitches, rows);
        state.ResumeTiming();
        pass(stitches, rows);
        benchmark::DoNotOptimize(stitches.GetCount());
        state.PauseTiming();
        stitches.RemoveAll();
        state.ResumeTiming();
    }
    Report(state, scale);
}

const FILL_PARAM kParams = Params();

void BM_PullCompensation(benchmark::State& state) {
    SidePass(state, kSpacing, [](CList<dPOINT>& a, CList<dPOINT>& b) { g_ApplyPullCompensation(a, b, kParams); });
}

void BM_BacklashCompensation(benchmark::State& state) {
    STITCH_PARAM stitch;
    stitch.nBacklashOnA = stitch.nBacklashOnB = 1;
    stitch.nBacklashValueA = stitch.nBacklashValueB = 5;
    SidePass(state, kSpacing, [&](CList<dPOINT>& a, CList<dPOINT>& b) { g_ApplyBacklashCompensation(a, b, stitch); });
}

void BM_SawtoothEdge(benchmark::State& state) {
    g_RandomSwitch = 1;
    SidePass(state, kSpacing, [](CList<dPOINT>& a, CList<dPOINT>& b) { g_ApplySawtoothEdge(a, b, kParams); });
    g_RandomSwitch = 0;
}

// A threshold above the row spacing, so every row joins a run.
void BM_ShortStitches(benchmark::State& state) {
    SidePass(state, kSpacing,
             [](CList<dPOINT>& a, CList<dPOINT>& b) { g_ApplyShortStitches(a, b, 4 * kSpacing, kParams); });
}

void BM_DensityGradient(benchmark::State& state) {
    SidePass(state, 1, [](CList<dPOINT>& a, CList<dPOINT>& b) { g_ApplyDensityGradient(a, b, kParams); });
}

void BM_RepeatStitchGroups(benchmark::State& state) {
    ListPass(state, [](CList<STITCH_PT>& s, CList<GROUP_INFO>& r) { g_RepeatStitchGroups(s, r, 0, 3); });
}

void BM_RepeatEveryStitchSegment(benchmark::State& state) {
    ListPass(state, [](CList<STITCH_PT>& s, CList<GROUP_INFO>&) { g_RepeatEveryStitchSegment(s, 3); });
}

void BM_RepeatAlternateSegments(benchmark::State& state) {
    ListPass(state, [](CList<STITCH_PT>& s, CList<GROUP_INFO>&) { g_RepeatAlternateSegments(s, 0, 3); });
}

void BM_SplitLongRowsStaggered(benchmark::State& state) {
    ListPass(state, [](CList<STITCH_PT>& s, CList<GROUP_INFO>& r) { g_SplitLongRowsStaggered(s, r, 70, 4); });
}

}  // namespace

#define FILL_PASS_BENCH(name) BENCHMARK(name)->Arg(1)->Arg(2)->Arg(4)->Complexity(benchmark::oN)
FILL_PASS_BENCH(BM_PullCompensation);
FILL_PASS_BENCH(BM_BacklashCompensation);
FILL_PASS_BENCH(BM_SawtoothEdge);
FILL_PASS_BENCH(BM_ShortStitches);
FILL_PASS_BENCH(BM_DensityGradient);
FILL_PASS_BENCH(BM_RepeatStitchGroups);
FILL_PASS_BENCH(BM_RepeatEveryStitchSegment);
FILL_PASS_BENCH(BM_RepeatAlternateSegments);
FILL_PASS_BENCH(BM_SplitLongRowsStaggered);

BENCHMARK_MAIN();
