// The design outline (rectangle and applique frame) around designs of 100k, 300k and 1M stitches
// (as many zigzag rows as stitches a row), beside collecting the same stitches alone (the part
// every outline type shares) and the concave hull of the collected stitches alone. The hull's
// time should grow no faster than n log n: compare the 100k, 300k and 1M rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "records/concave_hull.h"

namespace {

constexpr int O = DESIGN_ORIGIN;

// Keeps the stitches it was built with: a zigzag row inside a disc, so the frame has a real shape.
class Block : public CNrvPrimitive {
public:
    Block(CNrvStyle* s, int row, int rows, int perRow) : CNrvPrimitive(s, 15, PRIM_KIND_EMBROIDERY)
    {
        const double y = -1.0 + 2.0 * (row + 0.5) / rows;
        const double half = std::sqrt(1.0 - y * y);
        for (int i = 0; i < perRow; ++i) {
            const double x = -half + 2.0 * half * i / (perRow - 1);
            CStitchPos st(O + (int)(x * 50000), O + (int)(y * 50000) + (i % 2) * 40);
            st.bFirst = i == 0;
            st.bLast = i + 1 == perRow;
            m_Stitch.m_listStitch.AddTail(st);
        }
        RecalcBounds();
    }
};

// Designs are kept for the whole run: tearing down a million stitches is not what is measured.
CNrvStyle& Design(int stitches)
{
    static std::map<int, CNrvStyle*> made;
    CNrvStyle*& style = made[stitches];
    if (!style) {
        const int kObjects = (int)std::lround(std::sqrt((double)stitches)), kStitches = stitches / kObjects;
        auto* s = new CNrvStyle;
        RECT rc;
        for (int i = 0; i < kObjects; ++i) {
            if (CNrvPrimitive* head = s->GetChainHead()) {
                CNrvStyle::ResetCursorRecord(s->m_StitchCursor);
                s->m_StitchCursor.pOwner = CNrvPrimitive::GetLastOfChain(head)->GetOutLink();
                s->m_StitchCursor.bOwnerIsLink = 1;
            }
            s->InsertObject(&rc, new Block(s, i, kObjects, kStitches), 0);
        }
        s->DeselectAll();
        s->CountAllStitches();
        style = s;
    }
    return *style;
}

void BM_GetAllStitches(benchmark::State& state)
{
    CNrvStyle& s = Design((int)state.range(0));
    for (auto _ : state) {
        CList<CStitchPos, CStitchPos> all;
        s.GetAllStitches(all);
        benchmark::DoNotOptimize(all.GetCount());
    }
}
BENCHMARK(BM_GetAllStitches)->Arg(100000)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_StitchOutlineHull(benchmark::State& state)
{
    CList<CStitchPos, CStitchPos> all;
    Design((int)state.range(0)).GetAllStitches(all);
    for (auto _ : state) {
        CList<CTPoint, CTPoint> hull;
        g_GetStitchOutlineHull(&all, hull);
        if (hull.IsEmpty()) state.SkipWithError("no outline");
        benchmark::DoNotOptimize(hull.GetCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StitchOutlineHull)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// The outline is made as a closed curve, which stays out of the chain, and is taken out again
// outside the timing so that every round sees the same design.
void BM_MakeDesignOutline(benchmark::State& state)
{
    CNrvStyle& s = Design((int)state.range(1));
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
// Outline type (0 rectangle, 2 frame), stitches.
BENCHMARK(BM_MakeDesignOutline)->ArgsProduct({{0, 2}, {100000, 300000, 1000000}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
