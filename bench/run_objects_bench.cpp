// Building a manual stitch object from an imported colour block and moving it walk the stitches
// once or twice; a plain copy of the same list is the yardstick.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/nrvstyle.h"
#include "primitives/manual_run.h"

namespace {

// Three benchmarks read one shared list of a million stitches, built on first use. The copy and
// construction rounds also pay for freeing their result, as it goes out of scope inside the loop,
// while the move reuses one object built beforehand.
constexpr int O = 6000000;
constexpr int kStitches = 1000000;

const CList<CStitchPos, CStitchPos>& Block()
{
    // Built once and kept until the process ends; altering it would change the input of later
    // benchmarks.
    static const auto* list = [] {
        auto* l = new CList<CStitchPos, CStitchPos>;
        int x = O, y = O;
        for (int i = 0; i < kStitches; ++i) {
            // Row 0 lies at O + 4000 and climbs to x = O + 300000; row 1, at O + 8000, steps back
            // to O.
            if (i % 1000 == 0) y += 4000;
            x += (i / 1000) % 2 ? -300 : 300;
            CStitchPos s(x, y);
            if (i % 1000 == 0) s.nFuncCode = 8;
            l->AddTail(s);
        }
        return l;
    }();
    return *list;
}

void BM_PlainListCopy(benchmark::State& state)
{
    const auto& src = Block();
    for (auto _ : state) {
        CList<CStitchPos, CStitchPos> copy;
        for (POSITION p = src.GetHeadPosition(); p;) copy.AddTail(src.GetNext(p));
        benchmark::DoNotOptimize(copy.GetCount());
    }
}

void BM_ConstructFromStitches(benchmark::State& state)
{
    CNrvStyle style;
    auto& src = const_cast<CList<CStitchPos, CStitchPos>&>(Block());
    for (auto _ : state) {
        std::unique_ptr<CNrvPManualRun> m(CNrvPManualRun::ConstructFromStitches(&style, src, 1));
        benchmark::DoNotOptimize(m->GetStitchCount());
    }
}

void BM_Move(benchmark::State& state)
{
    CNrvStyle style;
    auto& src = const_cast<CList<CStitchPos, CStitchPos>&>(Block());
    // Declared after style, so the object is destroyed before it.
    std::unique_ptr<CNrvPManualRun> m(CNrvPManualRun::ConstructFromStitches(&style, src, 1));
    // Nothing moves it back: after 100 rounds it lies (1000, -1000) away.
    for (auto _ : state) m->Move(10, -10);
}

}  // namespace

BENCHMARK(BM_PlainListCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstructFromStitches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Move)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
