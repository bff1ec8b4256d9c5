// Delete every object of a design of 1,000 or 10,000 chained objects of 100 stitches each, undo
// it and redo it; copying the same stitch lists once is the yardstick. Each should grow linearly
// with the number of objects.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

constexpr int O = DESIGN_ORIGIN;
constexpr int kStitches = 100;

// Keeps the stitches it was built with.
class Block : public CNrvPrimitive {
public:
    // Lays the stitches in a straight row, 30 units apart, and marks the first and last. Rows are
    // 50 units apart and start over after 1000, so in the larger design object 1000 lies exactly
    // on object 0; the extent stays the same while the count grows.
    Block(CNrvStyle* s, int row) : CNrvPrimitive(s, 15, PRIM_KIND_EMBROIDERY)
    {
        for (int i = 0; i < kStitches; ++i) {
            CStitchPos st(O + 30 * i, O + 50 * (row % 1000));
            st.bFirst = i == 0;
            st.bLast = i + 1 == kStitches;
            m_Stitch.m_listStitch.AddTail(st);
        }
    }
};

// Builds the design on first use and keeps it for the whole process, as building is far from the
// work being measured. All benchmarks with the same object count share it, so each must leave the
// objects in place when it ends.
CNrvStyle& Design(int objects)
{
    static std::map<int, std::unique_ptr<CNrvStyle>> designs;
    auto& slot = designs[objects];
    if (!slot) {
        slot = std::make_unique<CNrvStyle>();
        CNrvStyle* s = slot.get();
        RECT rc;
        for (int i = 0; i < objects; ++i) {
            // Chains the new object to the end: the cursor is reset, then pointed at the out link
            // of the last object before the insert. The first object finds no chain head and goes
            // in with the cursor as it was.
            if (CNrvPrimitive* head = s->GetChainHead()) {
                CNrvStyle::ResetCursorRecord(s->m_StitchCursor);
                s->m_StitchCursor.pOwner = CNrvPrimitive::GetLastOfChain(head)->GetOutLink();
                s->m_StitchCursor.bOwnerIsLink = 1;
            }
            s->InsertObject(&rc, new Block(s, i), 0);
        }
        s->CountAllStitches();
    }
    return *slot;
}

// DeleteSelected works from the selection, so this must run before every delete.
void SelectAll(CNrvStyle& s)
{
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;)
        static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p))->SetSelected(1);
}

void BM_CopyStitchListsOnce(benchmark::State& state)
{
    CNrvStyle& s = Design((int)state.range(0));
    for (auto _ : state) {
        long n = 0;
        for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
            // One list is copied and freed per object, so 1,000 objects mean 100,000 stitches
            // copied in each iteration.
            CStitchPosList copy(static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p))->GetStitch()->m_listStitch);
            n += copy.GetCount();
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CopyStitchListsOnce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DeleteAll(benchmark::State& state)
{
    CNrvStyle& s = Design((int)state.range(0));
    RECT rc;
    for (auto _ : state) {
        state.PauseTiming();
        SelectAll(s);
        state.ResumeTiming();
        s.DeleteSelected();
        // The undo puts the objects back for the next iteration and is kept off the clock. Timing
        // is resumed last, so the loop goes round with the clock running.
        state.PauseTiming();
        s.Undo(rc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_UndoDeleteAll(benchmark::State& state)
{
    CNrvStyle& s = Design((int)state.range(0));
    RECT rc;
    for (auto _ : state) {
        state.PauseTiming();
        SelectAll(s);
        // Deleting is only the setup here; the timed undo also restores the shared design.
        s.DeleteSelected();
        state.ResumeTiming();
        s.Undo(rc);
    }
}
BENCHMARK(BM_UndoDeleteAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RedoDeleteAll(benchmark::State& state)
{
    CNrvStyle& s = Design((int)state.range(0));
    RECT rc;
    for (auto _ : state) {
        state.PauseTiming();
        SelectAll(s);
        s.DeleteSelected();
        // A redo needs something undone, so the delete is made and taken back first. After the
        // timed redo a second undo brings the objects back.
        s.Undo(rc);
        state.ResumeTiming();
        s.Redo(rc);
        state.PauseTiming();
        s.Undo(rc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RedoDeleteAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
