// Compress the palette of a design of 1,000 chained objects of 1,000 stitches, each with colour
// changes; one pass that copies every object with its stitches is the yardstick, since the
// compression keeps such a copy of each for undo.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

constexpr int O = DESIGN_ORIGIN;
constexpr int kObjects = 1000;
constexpr int kStitches = 1000;

// Keeps its stitches; copies itself as design objects do.
class Block : public CNrvPrimitive {
public:
    Block(CNrvStyle* s, int row) : CNrvPrimitive(s, 15, PRIM_KIND_EMBROIDERY)
    {
        if (row < 0) return;
        for (int i = 0; i < kStitches; ++i) {
            CStitchPos st(O + 30 * i, O + 50 * row);
            st.bFirst = i == 0;
            st.bLast = i + 1 == kStitches;
            // Every 250th stitch changes to another thread.
            if (i % 250 == 249) {
                st.nFuncCode = 8;
                st.nNeedle = (BYTE)(10 + (row + i / 250) % 30);
            }
            m_Stitch.m_listStitch.AddTail(st);
        }
    }
    CNrvPrimitive* Clone(CNrvPrimitive** target) override
    {
        if (!*target) *target = new Block(GetOwner(), -1);
        (*target)->CopyAttributes(this);
        return *target;
    }
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override { return CloneStitched(target); }
};

CNrvStyle& Design()
{
    static std::unique_ptr<CNrvStyle> design;
    if (!design) {
        design = std::make_unique<CNrvStyle>();
        CNrvStyle* s = design.get();
        RECT rc;
        for (int i = 0; i < kObjects; ++i) {
            if (CNrvPrimitive* head = s->GetChainHead()) {
                CNrvStyle::ResetCursorRecord(s->m_StitchCursor);
                s->m_StitchCursor.pOwner = CNrvPrimitive::GetLastOfChain(head)->GetOutLink();
                s->m_StitchCursor.bOwnerIsLink = 1;
            }
            auto* b = new Block(s, i);
            b->SetColorIndex(i % 20);
            s->InsertObject(&rc, b, 0);
        }
        s->CountAllStitches();
    }
    return *design;
}

void BM_CloneWithStitchesPass(benchmark::State& state)
{
    CNrvStyle& s = Design();
    for (auto _ : state) {
        long n = 0;
        for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* copy = nullptr;
            static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p))->CloneWithStitches(&copy);
            n += copy->GetStitchCount();
            delete copy;
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_CloneWithStitchesPass)->Unit(benchmark::kMillisecond);

void BM_CompressPalette(benchmark::State& state)
{
    CNrvStyle& s = Design();
    // One run first: the first copies for undo meet fresh memory only once.
    s.m_nUsedColorCount = 64;
    s.CompressPalette();
    s.FreeUndoList();
    for (auto _ : state) {
        state.PauseTiming();
        // The used part is wider than the used colours again; the copies of the last run go.
        s.m_nUsedColorCount = 64;
        s.FreeUndoList();
        state.ResumeTiming();
        s.CompressPalette();
    }
    s.FreeUndoList();
}
BENCHMARK(BM_CompressPalette)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
