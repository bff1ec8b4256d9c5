// DuplicateSelection over 1,000 and 10,000 selected stitched runs of ten stitches, beside
// CloneSelectedObjects alone on the same design. The duplicate should grow near linearly and stay a
// small multiple of the cloning.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

// Times duplicating a fully selected design against cloning its objects alone. Design chains n Run
// objects in row order and selects each, and both benchmarks start from such a design. The
// duplicate gets a new design every round, built and destroyed with the clock stopped, while the
// cloning keeps one design and collects the copies in a list of its own. Both report n to the
// complexity fit.
constexpr int O = DESIGN_ORIGIN;

class Run : public CNrvPrimitive {
public:
    Run(CNrvStyle* s, int row) : CNrvPrimitive(s, 15, PRIM_KIND_EMBROIDERY)
    {
        for (int i = 0; i < 10; ++i) {
            CStitchPos st(O + 30 * i, O + 50 * row);
            st.bFirst = i == 0;
            st.bLast = i == 9;
            m_Stitch.m_listStitch.AddTail(st);
        }
    }
    // Starts with no stitches, because CloneWithStitches takes them from the source object rather
    // than from a row pattern.
    Run(CNrvStyle* s) : CNrvPrimitive(s, 15, PRIM_KIND_EMBROIDERY) {}
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        auto* c = new Run(GetOwner());
        c->CopyStitches(this);
        c->SetNumber(GetNumber());
        c->SetSelected(IsSelected());
        if (target) *target = c;
        return c;
    }
};

std::unique_ptr<CNrvStyle> Design(int n)
{
    auto s = std::make_unique<CNrvStyle>();
    CNrvPrimitive* prev = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* o = new Run(s.get(), i);
        if (prev) s->AppendChainedObject(prev, o);
        else s->AppendChainedObject(nullptr, o);
        o->SetSelected(1);
        prev = o;
    }
    return s;
}

void BM_DuplicateSelection(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto s = Design((int)state.range(0));
        state.ResumeTiming();
        s->DuplicateSelection(100, 100);
        state.PauseTiming();
        // Freed before the clock restarts; left to the end of the scope, the teardown would be
        // timed.
        s.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void BM_CloneSelectedObjects(benchmark::State& state)
{
    auto s = Design((int)state.range(0));
    for (auto _ : state) {
        CObList copies;
        s->CloneSelectedObjects(copies);
        state.PauseTiming();
        // The list holds bare pointers, so the clones are deleted here one by one, outside the
        // timing.
        for (POSITION p = copies.GetHeadPosition(); p;) delete copies.GetNext(p);
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_DuplicateSelection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CloneSelectedObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
