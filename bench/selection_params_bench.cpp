// The parameter gathers over 10,000 selected fill objects of three fill kinds with slightly
// differing values; the yardstick is a walk that only copies each object's records out.
#include <benchmark/benchmark.h>

#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"

namespace {

constexpr int kObjects = 10000;

// The design is built on the first call and kept for the life of the process, so the copy
// benchmark and both gathers walk the same objects.
CNrvStyle& Design()
{
    static CNrvStyle* style = [] {
        auto* s = new CNrvStyle;
        const int kinds[] = {FILL_SATIN, FILL_TATAMI, FILL_TEXTURE};
        const int types[] = {10, 13, 12};
        // The moduli make the values differ from object to object while type and kind stay paired.
        // Object 8 gets type 12 with FILL_TEXTURE, spacing 41, stitch length 303, run length 202
        // and pattern Wave.
        for (int i = 0; i < kObjects; ++i) {
            auto* o = new CNrvPrimitive(s, types[i % 3], PRIM_KIND_EMBROIDERY);
            s->AddObject(o);
            o->SetSelected(1);
            CStitchFillType f;
            f.m_nStitchType = kinds[i % 3];
            f.m_Satin.m_nSpacing = 40 + i % 7;
            f.m_Tatami.m_nStitchLength = 300 + i % 5;
            o->SetFillType(f);
            CStitchEffect e;
            e.m_Underlay.m_Layer[0].m_nRunLength = 200 + i % 3;
            e.m_Texture.m_strPattern = i % 2 ? L"Arrow" : L"Wave";
            o->SetEffect(e);
        }
        return s;
    }();
    return *style;
}

void BM_BareRecordCopy(benchmark::State& state)
{
    CNrvStyle& s = Design();
    CStitchFillType fill;
    CStitchEffect effect;
    for (auto _ : state) {
        for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
            // GetNext returns the object at p and moves p on, to null after the last one, which
            // ends the loop. The cast relies on Design() adding nothing but CNrvPrimitive objects.
            auto* o = static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p));
            o->GetFillType(fill);
            o->GetEffect(effect);
        }
        benchmark::DoNotOptimize(fill);
        benchmark::DoNotOptimize(effect);
    }
}
BENCHMARK(BM_BareRecordCopy)->Unit(benchmark::kMillisecond);

// The gather is a template argument, so one body serves both. Flags and record are made anew in
// each pass, so no result carries over, and their construction is timed.
template <class Flags, class Record, void (CNrvStyle::*Gather)(Flags&, Record&)>
void BM_Gather(benchmark::State& state)
{
    CNrvStyle& s = Design();
    for (auto _ : state) {
        Flags flags;
        Record out;
        (s.*Gather)(flags, out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Gather<CStitchFillData, CStitchFillType, &CNrvStyle::GatherSelectionFillType>)
    ->Name("BM_GatherFillType")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gather<CStitchEffectData, CStitchEffect, &CNrvStyle::GatherSelectionEffect>)
    ->Name("BM_GatherEffect")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
