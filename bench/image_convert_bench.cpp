// Colour reduction, tracing and image to stitches on a 2000 x 2000 picture of eight colours
// (discs, rings and bars over a background), with one and with four tracing threads. Peak
// resident memory is reported beside the time.
#include <benchmark/benchmark.h>

#include <QImage>

#include <sys/resource.h>

#include <vector>

#include "commands/image_conversions.h"
#include "image/picture_file.h"
#include "image/quantizer.h"
#include "image/trace_regions.h"
#include "model/nrvstyle.h"
#include "flat_colour_picture.h"

namespace {

// Times three stages of the image pipeline on one generated picture: reduction to a palette,
// tracing of given colours, and the full conversion to stitches. The picture is built on first use
// and then shared, so a stage that changes pixels works on its own copy. Tracing and conversion
// take their thread count from the benchmark argument through a global, set before the timed loop.
const QRgb kColours[8] = {qRgb(250, 250, 250), qRgb(200, 30, 30), qRgb(30, 160, 40),  qRgb(30, 40, 200),
                          qRgb(230, 200, 20),  qRgb(120, 20, 140), qRgb(20, 180, 190), qRgb(40, 40, 40)};

const fipWinImage& Picture()
{
    // The function-local static runs the drawing and the conversion from QImage once; later calls
    // return the same object by reference.
    static fipWinImage picture = [] {
        const QImage img = g_FlatColourPicture(kColours, 8, true, 14);
        fipWinImage f;
        f.CopyFromImage(img);
        return f;
    }();
    return picture;
}

void PeakMemory(benchmark::State& state)
{
    rusage u{};
    // ru_maxrss is the high-water mark of the whole process, in kilobytes on Linux. It cannot fall
    // between benchmarks, so a later figure includes the peak of whatever ran before it.
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = u.ru_maxrss / 1024.0;
}

std::vector<COLOR_COUNT> Palette()
{
    std::vector<COLOR_COUNT> table, palette;
    g_BuildColorTable(Picture(), table);
    g_FirstPalette(table, 0.02, palette);
    return palette;
}

void BM_Reduction(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<COLOR_COUNT> palette = Palette();
        // A fresh copy each time, because the remap and the filter write into the image they are
        // given.
        fipWinImage reduced = Picture();
        g_RemapToPalette(reduced, palette, (int)palette.size());
        g_MajorityFilter(reduced, 3);
        benchmark::DoNotOptimize(palette.data());
    }
    PeakMemory(state);
}

void BM_Tracing(benchmark::State& state)
{
    g_nImageTraceThreads = (int)state.range(0);
    std::vector<COLORREF> colours;
    for (QRgb c : kColours) colours.push_back(RGB(qRed(c), qGreen(c), qBlue(c)));
    for (auto _ : state) {
        std::vector<TracedRegionList> out(colours.size());
        g_TraceColors(Picture(), colours.data(), (int)colours.size(), out.data());
        for (TracedRegionList& r : out) g_FreeTracedRegions(r);
    }
    PeakMemory(state);
}

void BM_ImageToStitches(benchmark::State& state)
{
    g_nImageTraceThreads = (int)state.range(0);
    CList<COLORREF, COLORREF> colours;
    // Starts at 1 to leave out the background, kColours[0]; the tracing benchmark passes all eight
    // colours.
    for (int i = 1; i < 8; ++i) colours.AddTail(RGB(qRed(kColours[i]), qGreen(kColours[i]), qBlue(kColours[i])));
    for (auto _ : state) {
        CNrvStyle style;
        ImageToStitches(style, Picture(), colours);
        benchmark::DoNotOptimize(style.m_nStitchTotal);
    }
    PeakMemory(state);
}

}  // namespace

BENCHMARK(BM_Reduction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tracing)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageToStitches)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
