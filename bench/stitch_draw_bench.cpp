// The flat stitch painter over a million stitches into a 2000 x 2000 image, beside a bare
// QPainter drawing the same segments with a 1-pixel pen: the painter's own cost per segment
// (pen, sequin and cursor rules, mapping) reads against the cost of the line drawing alone.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <vector>

#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "primitives/nrvstitch.h"
#include "records/draw_para.h"

namespace {

constexpr int kStitches = 1000000;
constexpr int kSize = 2000;

// Rows of 3 mm stitches sewn back and forth across the image, 3 mm apart, starting over at the
// top once the image is full.
std::vector<QPoint> MakePoints()
{
    std::vector<QPoint> pts;
    pts.reserve(kStitches);
    const int perRow = 60, rows = 60;
    for (int i = 0; i < kStitches; ++i) {
        const int row = (i / perRow) % rows;
        const int col = i % perRow;
        const int x = 3000 + 3000 * (row % 2 ? perRow - 1 - col : col);
        pts.emplace_back(x, 3000 + 3000 * row + (i / (perRow * rows)) % 25 * 100);
    }
    return pts;
}

void BM_StitchDrawFlat(benchmark::State& state)
{
    CNrvStyle style;
    CNrvStitch list;
    list.SetDocument(&style);
    for (const QPoint& p : MakePoints()) list.m_listStitch.AddTail(CStitchPos(p.x(), p.y()));
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        DRAW_PARA dp;
        dp.pDC = &dc;
        dp.dScale = 1.0;
        dp.bNoScroll = 1;
        list.DrawFlat(&dp, 1);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_StitchDrawFlat)->Unit(benchmark::kMillisecond);

void BM_BareQPainterSegments(benchmark::State& state)
{
    std::vector<QPoint> pts = MakePoints();
    for (QPoint& p : pts) p = QPoint(p.x() / 100, p.y() / 100);
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(QColor(0, 153, 0), 1));
        for (size_t i = 1; i < pts.size(); ++i) painter.drawLine(pts[i - 1], pts[i]);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_BareQPainterSegments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
