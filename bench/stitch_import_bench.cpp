// Turning 1,000,000 machine stitches into objects (1,000 colour blocks, each a satin zigzag and a
// run), a 100,000-stitch block in which nothing is recognised, and stepping to the next colour
// over the imported design beside a plain copy of its stitch list. All should stay linear.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "model/nrvstyle.h"

namespace {

constexpr int O = DESIGN_ORIGIN;

// Each of the 1,000 blocks has 500 zigzag and 499 run stitches, and 999 colour changes lie between
// them, 999,999 entries in all. The list is built once and shared.
CStitchPosList& MillionStitches()
{
    static CStitchPosList* list = [] {
        auto* l = new CStitchPosList;
        for (int b = 0; b < 1000; ++b) {
            // Blocks stand in columns of 100. Block 250 starts 40000 across and 150000 along from
            // the origin.
            const int y = O + 3000 * (b % 100);
            const int x0 = O + 20000 * (b / 100);
            // The change goes ahead of a block, so the first has none.
            if (b) {
                CStitchPos change(x0, y);
                change.nFuncCode = 8;
                l->AddTail(change);
            }
            // The zigzag ends at x0 + 9980 on the y + 1000 side, and the run goes on from x0 +
            // 10000 at that same height.
            for (int i = 0; i < 500; ++i) l->AddTail(CStitchPos(x0 + 20 * i, y + (i % 2) * 1000));
            for (int i = 0; i < 499; ++i) l->AddTail(CStitchPos(x0 + 10000 + 30 * i, y + 1000));
        }
        return l;
    }();
    return *list;
}

// Points that turn every which way: no column, no tatami row.
CStitchPosList& Scattered()
{
    static CStitchPosList* list = [] {
        auto* l = new CStitchPosList;
        // A fixed start value and unsigned arithmetic that wraps make the same points on every
        // run. Shifting by 8 drops the weak low bits and keeps the value non-negative as an int,
        // so the remainders are 0 to 1999.
        uint32_t r = 12345;
        for (int i = 0; i < 100000; ++i) {
            r = r * 1664525u + 1013904223u;
            const int dx = (int)(r >> 8) % 2000;
            r = r * 1664525u + 1013904223u;
            const int dy = (int)(r >> 8) % 2000;
            l->AddTail(CStitchPos(O + dx, O + dy));
        }
        return l;
    }();
    return *list;
}

// Every pass imports into an empty document. Its construction and destruction and the reading of
// the counters are part of the time.
void BM_ImportPlain(benchmark::State& state)
{
    for (auto _ : state) {
        CNrvStyle s;
        s.AddImportedStitchesBySection(MillionStitches(), 0);
        state.counters["objects"] = (double)s.m_listObject.GetCount();
        state.counters["stitches"] = s.GetStitchCount();
    }
}
BENCHMARK(BM_ImportPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// Takes the same list as BM_ImportPlain through the other import call, so the two times and object
// counts can be set side by side.
void BM_ImportRecognising(benchmark::State& state)
{
    for (auto _ : state) {
        CNrvStyle s;
        s.AddImportedStitchesByColour(MillionStitches(), 0);
        state.counters["objects"] = (double)s.m_listObject.GetCount();
        state.counters["stitches"] = s.GetStitchCount();
    }
}
BENCHMARK(BM_ImportRecognising)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportNothingRecognised(benchmark::State& state)
{
    for (auto _ : state) {
        CNrvStyle s;
        s.AddImportedStitchesByColour(Scattered(), 0);
        state.counters["objects"] = (double)s.m_listObject.GetCount();
    }
}
BENCHMARK(BM_ImportNothingRecognised)->Unit(benchmark::kMillisecond)->Iterations(1);

// Stepping and copying share this one import. Both fetch it before their timed loops, so the
// import itself is not measured.
CNrvStyle& Imported()
{
    static CNrvStyle* s = [] {
        auto* style = new CNrvStyle;
        style->AddImportedStitchesBySection(MillionStitches(), 0);
        return style;
    }();
    return *s;
}

void BM_StepToNextColour(benchmark::State& state)
{
    CNrvStyle& s = Imported();
    for (auto _ : state) {
        // Puts the cursor back first, so that each pass steps from the same stitch and not from
        // where the last one stopped.
        s.LocateCursorStitch(1);
        benchmark::DoNotOptimize(s.StepToNextColour());
    }
    state.counters["stitches"] = s.GetStitchCount();
}
BENCHMARK(BM_StepToNextColour)->Unit(benchmark::kMillisecond);

// The yardstick for the step: a new list is filled and freed in each pass.
void BM_CopyStitchList(benchmark::State& state)
{
    CNrvStyle& s = Imported();
    for (auto _ : state) {
        CStitchPosList copy;
        s.GetAllStitches(copy);
        benchmark::DoNotOptimize(copy.GetCount());
    }
}
BENCHMARK(BM_CopyStitchList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The input lists are built before any timing starts.
    MillionStitches();
    // BM_ImportPlain asks for its list inside its timed loop and runs once, so a list first built
    // there would count towards the import.
    Scattered();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
