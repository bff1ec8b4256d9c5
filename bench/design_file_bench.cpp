// Saving and loading designs of 250, 500 and 1,000 objects of 1,000 stitches each (up to a
// million stitches). The yardstick is a plain write and read of the same bytes in the same run;
// both should grow linearly with the design.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

// Times the design writer and loader against plain copies of the same bytes, all through memory
// files, so that no disk speed enters the figures. BuildDesign makes a chain of manual runs, one
// row of stitches each. The save benchmark writes such a design afresh every round; the other
// three take their bytes from Saved, which writes each size once and keeps it. Comparing a row
// with its plain partner shows the cost of the format itself.
constexpr int O = DESIGN_ORIGIN;
constexpr int kStitches = 1000;

std::unique_ptr<CNrvStyle> BuildDesign(int objects)
{
    auto s = std::make_unique<CNrvStyle>();
    RECT rc;
    for (int i = 0; i < objects; ++i) {
        CList<CStitchPos, CStitchPos> stitches;
        for (int k = 0; k < kStitches; ++k) stitches.AddTail(CStitchPos(O + 30 * k, O + 50 * i));
        CNrvPrimitive* o = CNrvPManualRun::ConstructFromStitches(s.get(), stitches, i % 8);
        // Puts the cursor on the out link of the chain's last object, so that InsertObject adds
        // the next run at the end. The first run finds no head and goes in with the cursor as the
        // new design left it.
        if (CNrvPrimitive* head = s->GetChainHead()) {
            CNrvStyle::ResetCursorRecord(s->m_StitchCursor);
            s->m_StitchCursor.pOwner = CNrvPrimitive::GetLastOfChain(head)->GetOutLink();
            s->m_StitchCursor.bOwnerIsLink = 1;
        }
        s->InsertObject(&rc, o, 0);
    }
    s->DeselectAll();
    s->CountAllStitches();
    return s;
}

// The saved bytes of each size, built once.
const std::vector<BYTE>& Saved(int objects)
{
    static std::map<int, std::vector<BYTE>> files;
    auto it = files.find(objects);
    if (it != files.end()) return it->second;
    auto s = BuildDesign(objects);
    CMemFile f;
    g_WriteDesignTo(s.get(), f);
    // The assignment yields the map's own element, so the returned reference stays valid: a
    // std::map does not move its entries when other sizes are added later.
    return files[objects] = f.Data();
}

void BM_SaveDesign(benchmark::State& state)
{
    auto s = BuildDesign((int)state.range(0));
    for (auto _ : state) {
        CMemFile f;
        g_WriteDesignTo(s.get(), f);
        benchmark::DoNotOptimize(f.GetLength());
    }
    state.counters["stitches"] = s->GetStitchCount();
}
BENCHMARK(BM_SaveDesign)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PlainWrite(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = Saved((int)state.range(0));
    for (auto _ : state) {
        // A new file every round, so the yardstick also pays for growing the buffer from nothing,
        // as the save does.
        CMemFile f;
        f.Write(bytes.data(), (UINT)bytes.size());
        benchmark::DoNotOptimize(f.GetLength());
    }
    state.counters["bytes"] = (double)bytes.size();
}
BENCHMARK(BM_PlainWrite)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LoadDesign(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = Saved((int)state.range(0));
    for (auto _ : state) {
        CMemFile f(bytes.data(), (UINT)bytes.size());
        CNrvStyle s;
        // A refused load would end early and look fast, so it is reported as an error instead of a
        // time.
        if (g_LoadDesignFrom(&s, f) != DesignFileLoad::Read) state.SkipWithError("the design did not load");
        benchmark::DoNotOptimize(s.GetStitchCount());
    }
}
BENCHMARK(BM_LoadDesign)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state)
{
    const std::vector<BYTE>& bytes = Saved((int)state.range(0));
    // Allocated once outside the loop, so that the read alone is compared and not the making of
    // its buffer.
    std::vector<BYTE> into(bytes.size());
    for (auto _ : state) {
        CMemFile f(bytes.data(), (UINT)bytes.size());
        benchmark::DoNotOptimize(f.Read(into.data(), (UINT)into.size()));
    }
}
BENCHMARK(BM_PlainRead)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
