// Cross stitch of a 2000 x 2000 picture of six colours at 300 x 300 mm with 2 mm crosses: the
// cell grid from the traced picture, and the path engine over its cells. Peak resident memory is
// reported beside the time.
#include <benchmark/benchmark.h>

#include <QImage>

#include <sys/resource.h>

#include "commands/cross_stitch.h"
#include "image/picture_file.h"
#include "model/nrvstyle.h"
#include "flat_colour_picture.h"

namespace {

// Times the two halves of cross stitching apart: turning a picture into a list of cells, and
// turning the cells into objects of a design. Both use the one picture drawn from kColours and the
// same six colours as COLORREF values. The first builds and frees the cells within its loop; the
// second builds them once beforehand, so its time leaves them out.
const QRgb kColours[6] = {qRgb(250, 250, 250), qRgb(200, 30, 30), qRgb(30, 160, 40),
                          qRgb(30, 40, 200),   qRgb(230, 200, 20), qRgb(40, 40, 40)};

const fipWinImage& Picture()
{
    static fipWinImage picture = [] {
        const QImage img = g_FlatColourPicture(kColours, 6, true, 14);
        fipWinImage f;
        f.CopyFromImage(img);
        return f;
    }();
    return picture;
}

void Colours(CList<COLORREF, COLORREF>& out)
{
    // The two types order their bytes differently, so each colour is taken apart and repacked:
    // 200, 30, 30 is 0xFFC81E1E as a QRgb but 0x001E1EC8 as a COLORREF.
    for (QRgb c : kColours) out.AddTail(RGB(qRed(c), qGreen(c), qBlue(c)));
}

void PeakMemory(benchmark::State& state)
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // This is the highest the process has reached, so it never falls: a later benchmark also shows
    // the peak of earlier ones. Linux gives it in kilobytes, hence the division.
    state.counters["peak_rss_MB"] = u.ru_maxrss / 1024.0;
}

void BM_CrossCellsFromPicture(benchmark::State& state)
{
    CList<COLORREF, COLORREF> colours;
    Colours(colours);
    for (auto _ : state) {
        CNrvStyle style;
        CrossCellList cells;
        style.BuildCrossCellsFromImage(Picture(), colours, 300000, 300000, 2000, cells);
        state.counters["cells"] = (double)cells.GetCount();
        g_FreeCrossCells(cells);
    }
    PeakMemory(state);
}

void BM_CrossStitchEngine(benchmark::State& state)
{
    CList<COLORREF, COLORREF> colours;
    Colours(colours);
    CrossCellList cells;
    {
        // The style ends with this block; the cells outlive it and are freed after the loop.
        CNrvStyle style;
        style.BuildCrossCellsFromImage(Picture(), colours, 300000, 300000, 2000, cells);
    }
    for (auto _ : state) {
        CNrvStyle style;
        RECT rc;
        style.CreateCrossStitch(&rc, cells, colours, 0);
        state.counters["objects"] = (double)style.m_listObject.GetCount();
    }
    g_FreeCrossCells(cells);
    PeakMemory(state);
}

}  // namespace

BENCHMARK(BM_CrossCellsFromPicture)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CrossStitchEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
