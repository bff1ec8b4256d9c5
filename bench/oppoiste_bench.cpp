// A two-rail column of 500 node pairs (cubic pieces between them) with 200 direction lines. The
// node drag preview takes the scale segments of every line, moves the rails and rebuilds the
// lines on them on each call; it is read against one flattening of both rails. Goal: a drag
// preview under 16 ms.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>

#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "primitives/oppoiste.h"
#include "quorith/quorith.h"
#include "records/draw_para.h"

namespace {

constexpr int kNodes = 500;
constexpr int kLines = 200;
constexpr int kStep = 2000;

// A wavy rail at height y: kNodes nodes with two controls between each pair.
CList<CTPoint, CTPoint> Rail(int y)
{
    CList<CTPoint, CTPoint> r;
    for (int i = 0; i < kNodes; ++i) {
        const int x = i * kStep, wave = (i % 2) ? 300 : -300;
        if (i > 0) {
            r.AddTail(CTPoint(x - kStep * 2 / 3, y + wave, TPOINT_CONTROL));
            r.AddTail(CTPoint(x - kStep / 3, y + wave, TPOINT_CONTROL));
        }
        r.AddTail(CTPoint(x, y, i == 0 || i == kNodes - 1 ? TPOINT_CORNER : TPOINT_SMOOTH));
    }
    return r;
}

struct Setup {
    CNrvStyle style;
    CNrvPOppoiste* column;
    QImage image{800, 600, QImage::Format_RGB32};
    CDC dc;
    DRAW_PARA dp;

    Setup()
    {
        auto a = Rail(0), b = Rail(5000);
        column = new CNrvPOppoiste(&style, a, b, 0);
        column->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(column);
        CList<CTPoint, CTPoint> lines;
        const int span = (kNodes - 1) * kStep;
        for (int k = 0; k < kLines; ++k) {
            const int x = (int)((k + 0.5) * span / kLines);
            lines.AddTail(CTPoint(x, -1000));
            lines.AddTail(CTPoint(x, 6000));
        }
        column->SetDirectionLines(lines);
        column->FitDirectionLinesToRails();
        column->GetRail1().GetAt(column->GetRail1().FindIndex(3 * 250)).bSelect = 1;
        image.fill(Qt::white);
        dc.AttachImage(&image);
        dc.SetROP2(R2_XORPEN);
        dp.pDC = &dc;
        dp.dScale = 0.01;
        dp.bNoScroll = 1;
    }
};

void BM_ColumnNodeDrag(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        s.column->DragNode(&s.dp, CTPoint(500000, 0), CTPoint(500300, -400), 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ColumnNodeDrag)->Unit(benchmark::kMillisecond);

void BM_FlattenBothRails(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        CList<CTPoint, CTPoint> a, b;
        g_TBCurveToLine(s.column->GetRail1(), a, 0);
        g_TBCurveToLine(s.column->GetRail2(), b, 0);
        benchmark::DoNotOptimize(a.GetCount() + b.GetCount());
    }
}
BENCHMARK(BM_FlattenBothRails)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
