// Counting, locating and listing over a design of 1,000 objects of 1,000 stitches each, ten of
// them sewn as side chains inside one host; a plain loop over the same stitch lists is the
// yardstick. Every walk should stay a small multiple of the loop.
#include <benchmark/benchmark.h>

#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

// Times three walks over one large design against a bare loop over its stitch lists. Design builds
// the model on the first call and hands the same one to every benchmark: a main chain of Blocks,
// then further Blocks inserted with the cursor on one host object. Counting goes through the whole
// design, locating looks for the stitch halfway through the count, and listing collects the
// objects in sewing order. Building stays outside the timed loops, since each benchmark asks for
// the design before its loop starts.
constexpr int O = DESIGN_ORIGIN;
constexpr int kObjects = 1000;
constexpr int kStitches = 1000;
constexpr int kSideChains = 10;

// Keeps the stitches it was built with.
class Block : public CNrvPrimitive {
public:
    Block(CNrvStyle* s, int row) : CNrvPrimitive(s, 15, PRIM_KIND_EMBROIDERY)
    {
        for (int i = 0; i < kStitches; ++i) {
            CStitchPos st(O + 30 * i, O + 50 * row);
            st.bFirst = i == 0;
            st.bLast = i + 1 == kStitches;
            m_Stitch.m_listStitch.AddTail(st);
        }
    }
};

CNrvStyle& Design()
{
    // Held by a static pointer and never deleted, so a million stitches are built once and their
    // teardown is not run at exit.
    static CNrvStyle* style = [] {
        auto* s = new CNrvStyle;
        RECT rc;
        CNrvPrimitive* host = nullptr;
        for (int i = 0; i < kObjects - kSideChains; ++i) {
            auto* o = new Block(s, i);
            // Moves the cursor to the out link behind the last object, so the chain grows at its
            // end in row order. The first Block has no head to follow and skips this.
            if (CNrvPrimitive* head = s->GetChainHead()) {
                CNrvStyle::ResetCursorRecord(s->m_StitchCursor);
                s->m_StitchCursor.pOwner = CNrvPrimitive::GetLastOfChain(head)->GetOutLink();
                s->m_StitchCursor.bOwnerIsLink = 1;
            }
            s->InsertObject(&rc, o, 0);
            // The main chain has 1000 - 10 = 990 objects, so the host is number 495, in its
            // middle.
            if (i == (kObjects - kSideChains) / 2) host = o;
        }
        for (int k = 0; k < kSideChains; ++k) {
            CNrvStyle::ResetCursorRecord(s->m_StitchCursor);
            s->m_StitchCursor.pOwner = host;
            s->m_StitchCursor.pos = host->FindStitchIndex(10 + 50 * k * 3);
            s->InsertObject(&rc, new Block(s, kObjects + k), 0);
        }
        s->DeselectAll();
        // Needed before the design is handed out: the locating benchmark takes its middle from
        // GetStitchCount.
        s->CountAllStitches();
        return s;
    }();
    return *style;
}

void BM_PlainLoopOverTheLists(benchmark::State& state)
{
    CNrvStyle& s = Design();
    for (auto _ : state) {
        long n = 0;
        for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
            auto* o = static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p));
            const CStitchPosList& l = o->GetStitch()->m_listStitch;
            // The sum has no meaning; using x makes the loop read every stitch rather than only
            // step over the nodes.
            for (POSITION q = l.GetHeadPosition(); q;) n += l.GetNext(q).x & 1;
            if (o->GetInLink()) n += o->GetInLink()->GetStitch()->m_listStitch.GetCount();
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_PlainLoopOverTheLists)->Unit(benchmark::kMillisecond);

void BM_CountAllStitches(benchmark::State& state)
{
    CNrvStyle& s = Design();
    for (auto _ : state) {
        s.CountAllStitches();
        benchmark::DoNotOptimize(s.GetStitchCount());
    }
}
BENCHMARK(BM_CountAllStitches)->Unit(benchmark::kMillisecond);

void BM_LocateCursorAtTheMiddle(benchmark::State& state)
{
    CNrvStyle& s = Design();
    // Worked out before the loop, so that only the search for the stitch is timed.
    const int middle = s.GetStitchCount() / 2;
    for (auto _ : state) {
        s.LocateCursorStitch(middle);
        benchmark::DoNotOptimize(s.m_StitchCursor.pos);
    }
}
BENCHMARK(BM_LocateCursorAtTheMiddle)->Unit(benchmark::kMillisecond);

void BM_ObjectsInStitchOrder(benchmark::State& state)
{
    CNrvStyle& s = Design();
    for (auto _ : state) {
        // A new list every round, so the order does not pile up from one round to the next.
        CObList order;
        s.GetObjectsInStitchOrder(order);
        benchmark::DoNotOptimize(order.GetCount());
    }
}
BENCHMARK(BM_ObjectsInStitchOrder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
