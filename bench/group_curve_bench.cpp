// A grouped vector curve of 1,000 contours of 20 cubics each: one large outer ring of holes.
// The hit test and the drawing flatten every contour, so they are read against a plain
// flattening of the same contours.
#include <benchmark/benchmark.h>

#include <QImage>

#include <cmath>

#include "afxgdi.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/group_curve.h"
#include "quorith/quorith.h"
#include "records/draw_para.h"

namespace {

constexpr int kContours = 1000;
constexpr int kCubics = 20;

// A circle of kCubics cubic segments: anchors with two controls between each pair.
CComplexline* Circle(double cx, double cy, double r)
{
    CComplexline* l = new CComplexline;
    const double step = 2.0 * M_PI / kCubics;
    const double k = 4.0 / 3.0 * std::tan(step / 4.0) * r;
    for (int i = 0; i < kCubics; ++i) {
        const double a = i * step, b = a + step;
        auto at = [&](double x, double y, BYTE kind) { l->m_listPoint.AddTail(CTPoint((int)x, (int)y, kind)); };
        at(cx + r * std::cos(a), cy + r * std::sin(a), TPOINT_SMOOTH);
        at(cx + r * std::cos(a) - k * std::sin(a), cy + r * std::sin(a) + k * std::cos(a), TPOINT_CONTROL);
        at(cx + r * std::cos(b) + k * std::sin(b), cy + r * std::sin(b) - k * std::cos(b), TPOINT_CONTROL);
    }
    return l;
}

// The outer circle and 999 holes on a grid inside it; a point between the holes is inside the
// shape and far from every contour, so each test walks them all.
CNrvPGroupCurve* MakeCurve(CNrvStyle* style)
{
    CComplexlineList lines;
    lines.AddTail(Circle(0, 0, 400000));
    for (int i = 0; i < kContours - 1; ++i) {
        const int row = i / 32, col = i % 32;
        lines.AddTail(Circle(-240000 + col * 15000, -240000 + row * 15000, 5000));
    }
    return new CNrvPGroupCurve(style, lines);
}

void BM_FlattenContours(benchmark::State& state)
{
    CNrvStyle style;
    CNrvPGroupCurve* g = MakeCurve(&style);
    for (auto _ : state) {
        INT_PTR n = 0;
        for (POSITION p = g->GetLines().GetHeadPosition(); p;) {
            CList<CTPoint, CTPoint> flat;
            g_TBCurveToLine(g->GetLines().GetNext(p)->m_listPoint, flat, 1);
            n += flat.GetCount();
        }
        benchmark::DoNotOptimize(n);
    }
    delete g;
}
BENCHMARK(BM_FlattenContours)->Unit(benchmark::kMillisecond);

void BM_HitTestPoint(benchmark::State& state)
{
    CNrvStyle style;
    CNrvPGroupCurve* g = MakeCurve(&style);
    g_nCaptureSensitivity = 5;  // 500 units at this zoom: no contour is that close
    DRAW_PARA dp;
    dp.dScale = 1.0;
    dp.rcVisibleDesign = CRect(-500000, -500000, 500000, 500000);
    dp.pt = CTPoint(-240000 + 7500, -240000 + 7500);
    for (auto _ : state) benchmark::DoNotOptimize(g->HitTestPoint(&dp));
    if (g->HitTestPoint(&dp) != 1) state.SkipWithError("the point should be inside");
    delete g;
}
BENCHMARK(BM_HitTestPoint)->Unit(benchmark::kMillisecond);

void BM_Draw(benchmark::State& state)
{
    CNrvStyle style;
    style.m_bShowVector = 1;
    CNrvPGroupCurve* g = MakeCurve(&style);
    CVectorPara vp;
    vp.m_nFillType = 1;
    vp.m_clrFill = RGB(0, 128, 255);
    g->SetVectorPara(vp);
    QImage image(800, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    DRAW_PARA dp;
    dp.pDC = &dc;
    dp.bNoScroll = 1;
    dp.dScale = 0.1;  // 1,000 units a pixel
    dp.nScrollX = -400;
    dp.nScrollY = -400;
    dp.rcClip = CRect(0, 0, 800, 800);
    dp.rcVisible = CRect(0, 0, 800, 800);
    dp.rcClient = CRect(0, 0, 800, 800);
    dp.rcVisibleDesign = CRect(-500000, -500000, 500000, 500000);
    for (auto _ : state) g->Draw(&dp);
    delete g;
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
