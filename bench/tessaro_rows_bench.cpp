// Tatami, contour and a two-layer underlay over rectangular sections of 50 x 30, 100 x 60 and
// 200 x 120 mm at 0.4 mm rows and 3 mm stitches: stitches per second and growth with area.
#include <benchmark/benchmark.h>

#include "section_stitches.h"

using namespace tessaro;

namespace {

// Coordinates here are in tenths of a millimetre, while fields such as dTatamiSpacing and
// dContourSpacing are given in millimetres (0.4). Fields ending in 10 hold tenths again: 30 is a 3
// mm stitch. Keep the two scales apart when changing a figure.
constexpr double kRowSpacing = 4.0;  // 0.4 mm

// Arg: size step 1, 2, 4 -> 50 x 30 mm times the step on each side (area 1, 4, 16).
struct Rect {
    double length, width;
    explicit Rect(int64_t step) : length(500.0 * step), width(300.0 * step) {}
    // Sides along the length, paired at the row spacing.
    void Sides(CList<dPOINT>& a, CList<dPOINT>& b) const {
        // Both sides get a point at the same x on each turn, so they have equal counts and match
        // index by index. For step 1 x runs from 0 to 500, which makes 126 pairs.
        for (double x = 0; x <= length + 1e-9; x += kRowSpacing) {
            a.AddTail(dPOINT(x, 0));
            b.AddTail(dPOINT(x, width));
        }
    }
};

// Both sides of the rectangle grow with the step, so the work is set against its square: steps 1,
// 2 and 4 count as 1, 4 and 16. The stitches passed in must be the sum over all iterations, since
// the rate divides by the total time.
void Report(benchmark::State& state, int64_t stitches) {
    state.counters["stitches/s"] = benchmark::Counter((double)stitches, benchmark::Counter::kIsRate);
    state.SetComplexityN(state.range(0) * state.range(0));
}

void BM_Tatami(benchmark::State& state) {
    const Rect r(state.range(0));
    CList<STITCH_PT> rows, none;
    int i = 0;
    // Rows alternate in direction so that each starts on the side where the last one ended: row 0
    // goes from (0, 0) to (0, 300), row 1 from (4, 300) to (4, 0).
    for (double x = 0; x <= r.length + 1e-9; x += kRowSpacing, ++i) {
        rows.AddTail(STITCH_PT(x, i % 2 ? r.width : 0, 0, 1));
        rows.AddTail(STITCH_PT(x, i % 2 ? 0 : r.width, 0, 1));
    }
    TATAMI_PATTERN t;
    t.dTatamiSpacing = 0.4;
    t.bTatamiStitchLen10 = 30;
    t.dTatamiMinStitch = 1.0;
    t.bTatamiReturnMode = 1;
    t.dTatamiOffsetA = t.dTatamiOffsetB = 0.33;
    int64_t stitches = 0;
    for (auto _ : state) {
        // Seeded inside the loop, so that every iteration starts from the same random state and
        // does comparable work.
        g_KernelSrand(1);
        CList<STITCH_PT> out;
        CList<GROUP_INFO> groups;
        g_CreateTatamiStitches(rows, none, none, t, out, groups);
        stitches += out.GetCount();
    }
    Report(state, stitches);
}

void BM_Contour(benchmark::State& state) {
    const Rect r(state.range(0));
    CList<dPOINT> a, b;
    // The two sides are made once, outside the timed loop; only the contour itself is measured.
    r.Sides(a, b);
    STITCH_PARAM p;
    p.bContourStitchLen10 = 30;
    p.dContourSpacing = 0.4;
    p.bContourShortest10 = 3;
    p.dContourOffset = 0.25;
    p.dContourRandom = 0.5;
    p.dContourChisel = 0.8;
    FILL_PARAM fp;
    int64_t stitches = 0;
    for (auto _ : state) {
        g_KernelSrand(1);
        CList<STITCH_PT> out;
        g_CreateContourStitch(a, b, fp, p, out);
        stitches += out.GetCount();
    }
    Report(state, stitches);
}

// Edge run, then zigzag, with the travel runs between them.
void BM_TwoLayerUnderlay(benchmark::State& state) {
    const Rect r(state.range(0));
    CList<dPOINT> a, b;
    r.Sides(a, b);
    // Only the first two layers are switched on here; anything else in the parameters keeps its
    // constructed value.
    FILL_PARAM fp;
    UNDERLAY_LAYER& edge = fp.stLayer[0];
    edge.bOn = 1;
    edge.nType = 0;
    edge.dEdgeDist1 = 0.4;
    edge.dRunStitchLen = 3.0;
    edge.dRunMinStitch = 0.5;
    UNDERLAY_LAYER& zigzag = fp.stLayer[1];
    zigzag.bOn = 1;
    zigzag.nType = 1;
    zigzag.dEdgeDist1 = 0.4;
    zigzag.dZigzagSpacing = 2.0;
    zigzag.dZigzagStitchLen = 3.0;
    FILL_REGION region;
    // Start and end are opposite corners, (0, 0) and (length, width), so the stitching has to get
    // across the whole section.
    region.ptStart = a.GetHead();
    region.ptEnd = b.GetTail();
    int64_t stitches = 0;
    for (auto _ : state) {
        CList<STITCH_PT> out;
        g_CreateSectionStitches(a, b, fp, region, out, kRowSpacing, 0.0, 30.0);
        stitches += out.GetCount();
    }
    Report(state, stitches);
}

}  // namespace

BENCHMARK(BM_Tatami)->Arg(1)->Arg(2)->Arg(4)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Contour)->Arg(1)->Arg(2)->Arg(4)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoLayerUnderlay)->Arg(1)->Arg(2)->Arg(4)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
