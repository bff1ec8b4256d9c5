// Shaded thread drawing and the one-pixel line walk it competes with.
#include "loomvue/3dview.h"

#include <benchmark/benchmark.h>

#include <QImage>

// Draws 1,000 short segments per iteration into an off-screen 800 x 600 image, once through the
// shaded view and once through the plain device context. Both scatter their start points with the
// same formula and report segments as items, so the rates compare directly. The shaded argument is
// the thread width in tenths: 25 gives 2.5.
static void BM_ShadedStitches(benchmark::State& state) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    C3DView view;
    view.SetThreadWidthDC(state.range(0) / 10.0);
    view.SetMaxStep(12700);
    view.SetShadeColor(RGB(180, 40, 60));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            CPoint a(10 + (i * 37) % 760, 10 + (i * 53) % 560), b(a.x + 25, a.y + 12 - (i % 25));
            view.LineTo(&dc, a, b);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ShadedStitches)->Arg(2)->Arg(5)->Arg(25);

static void BM_ThinLines(benchmark::State& state) {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    // With R2_XORPEN each pass inverts the same pixels again.
    dc.SetROP2((int)state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            dc.MoveTo(10 + (i * 37) % 760, 10 + (i * 53) % 560);
            dc.LineTo(35 + (i * 37) % 760, 22 + (i * 53) % 560);
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ThinLines)->Arg(R2_COPYPEN)->Arg(R2_XORPEN);

BENCHMARK_MAIN();
