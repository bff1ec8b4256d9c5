// Stitch list edits that walk the whole list, each beside a plain copy of the same list, so that
// the per-stitch cost can be read against the cost of touching every stitch once.
#include <benchmark/benchmark.h>

#include "primitives/nrvstitch.h"

namespace {

constexpr int O = 6000000;

// Rows of a thousand stitches sewn back and forth: every fifth stitch follows its predecessor
// within 5 units (a short stitch), the others lie 3 mm apart; five in every hundred are selected
// in a row (deleting them leaves an 18 mm gap to refill).
void MakeList(CNrvStitch& st, int n)
{
    int x = O, y = O;
    for (int i = 0; i < n; ++i) {
        const int dir = (i / 1000) % 2 ? -1 : 1;
        if (i % 1000 == 0) y += 4000;
        else x += dir * ((i % 5 == 4) ? 5 : 3000);
        CStitchPos s(x, y);
        if (i % 100 >= 50 && i % 100 < 55) s.bSelected = 1;
        if (i % 1000 == 0) s.nFuncCode = 8;
        st.m_listStitch.AddTail(s);
    }
}

// Each round copies the list afresh and runs the edit on the copy. One copy is made and dropped
// first, so that the rounds reuse the list blocks it leaves in the cache instead of paying for
// fresh pages.
template <class Edit>
void EditCopies(benchmark::State& state, const CNrvStitch& src, Edit edit)
{
    {
        CNrvStitch warm;
        warm.CopyFrom(src);
    }
    for (auto _ : state) {
        CNrvStitch st;
        st.CopyFrom(src);
        benchmark::DoNotOptimize(edit(st));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainCopy(benchmark::State& state)
{
    CNrvStitch src;
    MakeList(src, (int)state.range(0));
    EditCopies(state, src, [](CNrvStitch& st) { return st.m_listStitch.GetCount(); });
}

void BM_RemoveShortStitches(benchmark::State& state)
{
    CNrvStitch src;
    MakeList(src, (int)state.range(0));
    EditCopies(state, src, [](CNrvStitch& st) { return st.RemoveShortStitches(10); });
}

void BM_DeleteSelectedWithRefill(benchmark::State& state)
{
    CNrvStitch src;
    MakeList(src, (int)state.range(0));
    EditCopies(state, src, [](CNrvStitch& st) {
        RECT rc{};
        return st.DeleteSelected(rc);
    });
}

// The old list of the same object, against a new list seven tenths as long.
void BM_TransferFunctionCodes(benchmark::State& state)
{
    CNrvStitch old, src;
    MakeList(old, (int)state.range(0));
    MakeList(src, (int)state.range(0) * 7 / 10);
    EditCopies(state, src, [&old](CNrvStitch& st) { return st.TransferFunctionCodes(old); });
}

}  // namespace

#define NRV_STITCH_SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_PlainCopy) NRV_STITCH_SIZES;
BENCHMARK(BM_RemoveShortStitches) NRV_STITCH_SIZES;
BENCHMARK(BM_DeleteSelectedWithRefill) NRV_STITCH_SIZES;
BENCHMARK(BM_TransferFunctionCodes) NRV_STITCH_SIZES;

BENCHMARK_MAIN();
