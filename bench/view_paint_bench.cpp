// A whole repaint of the design window (1920 x 1080 backing image) showing a design of a million
// 3 mm stitches, beside a bare QPainter drawing the same segments with a 1-pixel pen into an
// image of that size: the window's cost over the line drawing alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <cmath>
#include <vector>

#include "app/nrvembdoc.h"
#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "view/nrvembview.h"

namespace {

constexpr int kStitches = 1000000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Rows of 3 mm stitches sewn back and forth over a 600 x 300 mm field, starting over a little
// lower once the field is full.
std::vector<CPoint> MakePoints()
{
    std::vector<CPoint> pts;
    pts.reserve(kStitches);
    const int perRow = 200, rows = 100;
    for (int i = 0; i < kStitches; ++i) {
        const int row = (i / perRow) % rows;
        const int col = i % perRow;
        const int x = 5700000 + 3000 * (row % 2 ? perRow - 1 - col : col);
        pts.emplace_back(x, 5850000 + 3000 * row + (i / (perRow * rows)) % 25 * 100);
    }
    return pts;
}

struct Window {
    CNrvEmbDoc doc;
    CNrvEmbView* view = nullptr;
    Window()
    {
        g_nScreenAdjustWidth = 4000;
        g_dTrueScale = 0.5;
        g_bSndDispBuff = 0;
        CNrvStyle& s = *doc.GetStyle();
        s.m_bShowGrid = 0;
        s.m_bShowStitchPoint = 0;
        s.m_bShowFunCode = 0;
        modeltest::Append(s, MakePoints());
        s.CountAllStitches();
        view = new CNrvEmbView(&doc);
        view->show();
        const QSize extra = view->size() - view->viewport()->size();
        view->resize(kWidth + extra.width(), kHeight + extra.height());
        QCoreApplication::processEvents();
        view->OnInitialUpdate();
        view->OnZoomAllObjects();
    }
    ~Window() { delete view; }
};

void BM_ViewRepaintWhole(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        w.view->InvalidateAll();
        w.view->UpdateWindow();
        benchmark::DoNotOptimize(w.view->GetSurfaceImage()->constBits());
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_ViewRepaintWhole)->Unit(benchmark::kMillisecond);

void BM_BareQPainterSameSegments(benchmark::State& state)
{
    Window w;
    const double z = w.view->m_dScale;
    const int sx = w.view->horizontalScrollBar()->value(), sy = w.view->verticalScrollBar()->value();
    std::vector<QPoint> px;
    for (const CPoint& p : MakePoints())
        px.emplace_back((int)std::lround(p.x / 100.0 * z) - sx, (int)std::lround(p.y / 100.0 * z) - sy);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        p.drawPolyline(px.data(), (int)px.size());
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_BareQPainterSameSegments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
