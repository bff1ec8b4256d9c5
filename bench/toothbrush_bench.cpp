// Toothbrush stitch of a 2000 x 2000 picture of six colours stored at 300 x 300 mm, sampled every
// 0.5 mm (360,000 samples), with one and with four ordering threads; and the ordering alone of
// the largest colour. Peak resident memory is reported beside the time.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <vector>

#include "commands/toothbrush.h"
#include "image/toothbrush_tour.h"
#include "model/nrvstyle.h"
#include "flat_colour_picture.h"

namespace {

const QRgb kColours[6] = {qRgb(250, 250, 250), qRgb(200, 30, 30), qRgb(30, 160, 40),
                          qRgb(30, 40, 200),   qRgb(230, 200, 20), qRgb(40, 40, 40)};

const QString& PicturePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage img = g_FlatColourPicture(kColours, 6, false, 24);
        // 2000 px over 300 mm.
        img.setDotsPerMeterX(6667);
        img.setDotsPerMeterY(6667);
        const QString file = dir.filePath(QStringLiteral("six.png"));
        img.save(file);
        return file;
    }();
    return path;
}

void PeakMemory(benchmark::State& state)
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = u.ru_maxrss / 1024.0;
}

CList<COLORREF, COLORREF>& Colours()
{
    static CList<COLORREF, COLORREF> list = [] {
        CList<COLORREF, COLORREF> l;
        for (QRgb c : kColours) l.AddTail(RGB(qRed(c), qGreen(c), qBlue(c)));
        return l;
    }();
    return list;
}

void BM_ToothBrush(benchmark::State& state)
{
    g_nToothBrushThreads = (int)state.range(0);
    const CString path = CString::FromUtf8(PicturePath().toStdString());
    for (auto _ : state) {
        CNrvStyle style;
        RECT rc;
        g_ToothBrushStitch(style, path, Colours(), 50, 50, rc);
        benchmark::DoNotOptimize(style.m_nStitchTotal);
    }
    PeakMemory(state);
}

// A full 600 x 600 grid of samples 500 units apart: the walk, then 2-opt.
void BM_OrderGrid(benchmark::State& state)
{
    std::vector<TourPoint> grid;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) grid.emplace_back(x * 500, y * 500);
    for (auto _ : state) {
        std::vector<TourPoint> points = grid;
        g_OrderTourPoints(points);
        benchmark::DoNotOptimize(points.data());
    }
    PeakMemory(state);
}

}  // namespace

BENCHMARK(BM_ToothBrush)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrderGrid)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
