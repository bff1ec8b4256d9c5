// MoveSelection over 1,000, 10,000 and 100,000 selected stitched runs of ten stitches, followed by its undo
// (which finds each object again by its ID), beside moving the same objects directly. Both should
// grow near linearly, the recorded move staying a small multiple of the direct one.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"

namespace {

// Both benchmarks build the same selected design once, outside the timed loop, and then shift it
// by (100, -100) and back in each round. Since every round ends where it began, coordinates do not
// drift with the iteration count. SetComplexityN passes the object count to the growth fit
// requested at registration.
constexpr int O = DESIGN_ORIGIN;

class Run : public CNrvPrimitive {
public:
    Run(CNrvStyle* s, int row) : CNrvPrimitive(s, 15, PRIM_KIND_EMBROIDERY)
    {
        // Row 2, for example, runs from x = O to O + 270 at y = O + 100; its first and last
        // stitches alone carry the end flags.
        for (int i = 0; i < 10; ++i) {
            CStitchPos st(O + 30 * i, O + 50 * row);
            st.bFirst = i == 0;
            st.bLast = i == 9;
            m_Stitch.m_listStitch.AddTail(st);
        }
    }
    // Leaves the stitch list empty, for Clone.
    explicit Run(CNrvStyle* s) : CNrvPrimitive(s, 15, PRIM_KIND_EMBROIDERY) {}
    // Carries over owner and number, but neither stitches nor selection. A non-null target
    // receives the same pointer that is returned, so there is one new object, not two.
    CNrvPrimitive* Clone(CNrvPrimitive** target) override
    {
        auto* c = new Run(GetOwner());
        c->SetNumber(GetNumber());
        if (target) *target = c;
        return c;
    }
    void Move(int dx, int dy) override
    {
        // GetNext advances p and yields a reference, so the shift lands in the list itself.
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
            CStitchPos& st = m_Stitch.m_listStitch.GetNext(p);
            st.x += dx;
            st.y += dy;
        }
    }
};

std::unique_ptr<CNrvStyle> Design(int n)
{
    auto s = std::make_unique<CNrvStyle>();
    CNrvPrimitive* prev = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* o = new Run(s.get(), i);
        // prev is null for the first object only; afterwards each one is chained behind its
        // predecessor.
        s->AppendChainedObject(prev, o);
        o->SetSelected(1);
        prev = o;
    }
    s->CountAllStitches();
    return s;
}

void BM_MoveSelectionAndUndo(benchmark::State& state)
{
    auto s = Design((int)state.range(0));
    RECT rc;
    for (auto _ : state) {
        s->MoveSelection(100, -100);
        s->Undo(rc);
    }
    state.SetComplexityN(state.range(0));
}

void BM_MoveDirectly(benchmark::State& state)
{
    auto s = Design((int)state.range(0));
    for (auto _ : state) {
        for (POSITION p = s->m_listObject.GetHeadPosition(); p;)
            static_cast<CNrvPrimitive*>(s->m_listObject.GetNext(p))->Move(100, -100);
        for (POSITION p = s->m_listObject.GetHeadPosition(); p;)
            static_cast<CNrvPrimitive*>(s->m_listObject.GetNext(p))->Move(-100, 100);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_MoveSelectionAndUndo)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MoveDirectly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
