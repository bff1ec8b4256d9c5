// A 4000 x 3000 picture drawn into a 1600 x 1200 view at zoom 0.25, 1 and 4 (device pixels per
// 100 design units), and its display picture rendered again after a turn; beside them a bare
// QPainter::drawImage of the same picture onto the same device rectangle, and of the same
// turn: the object's own cost (background composition, mapping) reads against the drawing alone.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <memory>

#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "primitives/image.h"
#include "records/draw_para.h"

namespace {

constexpr int kW = 4000, kH = 3000;
constexpr int kViewW = 1600, kViewH = 1200;

QImage Picture()
{
    QImage img(kW, kH, QImage::Format_ARGB32);
    for (int y = 0; y < kH; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kW; ++x) line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    return img;
}

struct Placed {
    CNrvStyle style;
    CBitmap bitmap;
    std::unique_ptr<CNrvPImage> obj;
    Placed()
    {
        bitmap.CreateFromImage(Picture());
        obj = std::make_unique<CNrvPImage>(&style, (HBITMAP)bitmap);
        // Pictures are shown, as adding one to a design switches them on.
        style.m_bShowPicture = 1;
    }
};

// The picture's device rectangle at the zoom, with the view centred on the picture's centre.
QRect DeviceRect(CNrvPImage& obj, double zoom, QPoint& origin)
{
    RECT rc;
    obj.GetBounds(rc);
    const QRect r(QPoint((int)std::lround(rc.left / 100.0 * zoom), (int)std::lround(rc.top / 100.0 * zoom)),
                  QPoint((int)std::lround(rc.right / 100.0 * zoom) - 1, (int)std::lround(rc.bottom / 100.0 * zoom) - 1));
    origin = r.center() - QPoint(kViewW / 2, kViewH / 2);
    return r;
}

void BM_PictureDraw(benchmark::State& state)
{
    const double zoom = state.range(0) / 100.0;
    Placed p;
    QPoint origin;
    DeviceRect(*p.obj, zoom, origin);
    QImage view(kViewW, kViewH, QImage::Format_RGB32);
    view.fill(Qt::black);
    for (auto _ : state) {
        CDC dc;
        dc.AttachImage(&view);
        dc.SetWindowOrg(origin.x(), origin.y());
        DRAW_PARA dp;
        dp.pDC = &dc;
        dp.dScale = zoom;
        dp.bNoScroll = 1;
        // Wider than the stretch limit (zoom 4) only the visible part is drawn: the view's box in
        // the target's logical pixels.
        dp.rcClip = CRect(origin.x(), origin.y(), origin.x() + kViewW, origin.y() + kViewH);
        dp.rcClient = dp.rcClip;
        p.obj->Draw(&dp);
        benchmark::DoNotOptimize(view.constBits());
    }
    // 1 when the picture reached the view's centre: the figure is of a real drawing.
    state.counters["drawn"] = view.pixel(kViewW / 2, kViewH / 2) != qRgb(0, 0, 0);
}
BENCHMARK(BM_PictureDraw)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_BareDrawImage(benchmark::State& state)
{
    const double zoom = state.range(0) / 100.0;
    Placed p;
    QPoint origin;
    const QRect target = DeviceRect(*p.obj, zoom, origin);
    const QImage picture = Picture();
    QImage view(kViewW, kViewH, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&view);
        painter.translate(-origin);
        painter.drawImage(target, picture);
        painter.end();
        benchmark::DoNotOptimize(view.constBits());
    }
}
BENCHMARK(BM_BareDrawImage)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_PictureRenderAfterTurn(benchmark::State& state)
{
    Placed p;
    p.obj->RotateAboutPoint(CTPoint(6000000, 6000000), std::acos(-1.0) / 6);
    for (auto _ : state) {
        p.obj->RenderDisplayPicture();
        benchmark::DoNotOptimize(p.obj->GetDisplayPicture());
    }
}
BENCHMARK(BM_PictureRenderAfterTurn)->Unit(benchmark::kMillisecond);

void BM_BareTurnedDrawImage(benchmark::State& state)
{
    Placed p;
    p.obj->RotateAboutPoint(CTPoint(6000000, 6000000), std::acos(-1.0) / 6);
    const QSize size = p.obj->GetDisplayPicture()->size();
    const QImage picture = Picture();
    for (auto _ : state) {
        QImage out(size, QImage::Format_ARGB32);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.translate(size.width() / 2.0, size.height() / 2.0);
        painter.rotate(30);
        painter.drawImage(QPointF(-kW / 2.0, -kH / 2.0), picture);
        painter.end();
        benchmark::DoNotOptimize(out.constBits());
    }
}
BENCHMARK(BM_BareTurnedDrawImage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
