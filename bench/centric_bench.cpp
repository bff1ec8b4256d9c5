// The move preview of a centre-input object on a 1,000-node centre line: the band's side lines
// come from the fill library, so the side-line call alone on the same line is the yardstick.
// Goal: the preview adds under half of that call, and one preview stays under 16 ms.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "records/draw_pens.h"
#include "tessaro/fillstitch.h"
#include "records/draw_para.h"

namespace {

constexpr int kNodes = 1000;
constexpr int kSize = 1000;

// A wave across the picture: 1,000 corner nodes 1 mm apart.
CList<CTPoint, CTPoint> Wave()
{
    CList<CTPoint, CTPoint> line;
    for (int i = 0; i < kNodes; ++i)
        line.AddTail(CTPoint(i * 100, 50000 + (int)std::lround(20000 * std::sin(i * 0.03))));
    return line;
}

void BM_SideLinesAlone(benchmark::State& state)
{
    CList<CTPoint, CTPoint> line = Wave();
    CStitchFillType fill;
    fill.m_nStitchType = FILL_SATIN;
    for (auto _ : state) {
        // The preview moves a copy first; so does the yardstick.
        CList<CTPoint, CTPoint> copy, sideA, sideB, corners;
        for (POSITION p = line.GetHeadPosition(); p;) {
            CTPoint q = line.GetNext(p);
            q.x += 500;
            q.y += 300;
            copy.AddTail(q);
        }
        g_GetCentricTwoSidePoint(copy, fill, 0, sideA, sideB, corners);
        benchmark::DoNotOptimize(sideA.GetCount() + sideB.GetCount());
    }
}
BENCHMARK(BM_SideLinesAlone)->Unit(benchmark::kMillisecond);

void BM_MovePreview(benchmark::State& state)
{
    g_SetColorSolutionDefaults(1);
    g_RebuildColorPens();
    CNrvStyle style;
    style.m_DefFillType.m_nStitchType = FILL_SATIN;
    CList<CTPoint, CTPoint> line = Wave();
    CNrvPCentric centric(&style, line, 0);
    centric.RecalcBounds();
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    DRAW_PARA dp;
    dp.pDC = &dc;
    dp.dScale = 1.0;
    dp.bNoScroll = 1;
    RECT r;
    const RECT bounds = centric.GetBounds(r);
    for (auto _ : state) {
        centric.DrawTransformPreview(&dp, 3, 0, CTPoint(), bounds, CTPoint(0, 0), CTPoint(500, 300));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MovePreview)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
