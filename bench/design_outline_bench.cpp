// The design outline (rectangle and applique frame) around a design of 1,000 objects of 1,000
// stitches each, beside collecting the same stitches alone: the collection is the part every
// outline type shares.
#include <benchmark/benchmark.h>

#include <cmath>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

constexpr int O = DESIGN_ORIGIN;
constexpr int kObjects = 1000;
constexpr int kStitches = 1000;

// Keeps the stitches it was built with: a zigzag row inside a disc, so the frame has a real shape.
class Block : public CNrvPrimitive {
public:
    Block(CNrvStyle* s, int row) : CNrvPrimitive(s, 15, PRIM_KIND_EMBROIDERY)
    {
        const double y = -1.0 + 2.0 * (row + 0.5) / kObjects;
        const double half = std::sqrt(1.0 - y * y);
        for (int i = 0; i < kStitches; ++i) {
            const double x = -half + 2.0 * half * i / (kStitches - 1);
            CStitchPos st(O + (int)(x * 50000), O + (int)(y * 50000) + (i % 2) * 40);
            st.bFirst = i == 0;
            st.bLast = i + 1 == kStitches;
            m_Stitch.m_listStitch.AddTail(st);
        }
        RecalcBounds();
    }
};

CNrvStyle& Design()
{
    static CNrvStyle* style = [] {
        auto* s = new CNrvStyle;
        RECT rc;
        for (int i = 0; i < kObjects; ++i) {
            if (CNrvPrimitive* head = s->GetChainHead()) {
                CNrvStyle::ResetCursorRecord(s->m_StitchCursor);
                s->m_StitchCursor.pOwner = CNrvPrimitive::GetLastOfChain(head)->GetOutLink();
                s->m_StitchCursor.bOwnerIsLink = 1;
            }
            s->InsertObject(&rc, new Block(s, i), 0);
        }
        s->DeselectAll();
        s->CountAllStitches();
        return s;
    }();
    return *style;
}

void BM_GetAllStitches(benchmark::State& state)
{
    CNrvStyle& s = Design();
    for (auto _ : state) {
        CList<CStitchPos, CStitchPos> all;
        s.GetAllStitches(all);
        benchmark::DoNotOptimize(all.GetCount());
    }
}
BENCHMARK(BM_GetAllStitches)->Unit(benchmark::kMillisecond);

// The outline is made as a closed curve, which stays out of the chain, and is taken out again
// outside the timing so that every round sees the same design.
void BM_MakeDesignOutline(benchmark::State& state)
{
    CNrvStyle& s = Design();
    g_DesignOutlinePara = DESIGN_OUTLINE_PARA();
    g_DesignOutlinePara.nOutlineType = (int)state.range(0);
    g_DesignOutlinePara.nObjectKind = 2;
    const INT_PTR before = s.m_listObject.GetCount();
    for (auto _ : state) {
        RECT out;
        s.MakeDesignOutline(out);
        state.PauseTiming();
        if (s.m_listObject.GetCount() > before) delete static_cast<CNrvPrimitive*>(s.m_listObject.RemoveTail());
        while (!s.m_listUndo.IsEmpty()) {
            UNREDO_ITEM* item = s.m_listUndo.RemoveTail();
            for (POSITION p = item->listAtom.GetHeadPosition(); p;) item->listAtom.GetNext(p)->listObject.RemoveAll();
            delete item;
        }
        state.ResumeTiming();
    }
    g_DesignOutlinePara = DESIGN_OUTLINE_PARA();
}
BENCHMARK(BM_MakeDesignOutline)->Arg(0)->Unit(benchmark::kMillisecond);
// The frame's hull is far slower than the rectangle: one round is enough to see it.
BENCHMARK(BM_MakeDesignOutline)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
