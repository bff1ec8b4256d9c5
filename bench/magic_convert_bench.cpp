// Satin columns made by the magic tool from large letter-shaped group curves 120 mm high: an "E"
// of straight strokes and a "P" whose bowl and counter are curves of many nodes. The stitch points made, the columns and the
// peak resident memory are reported beside the time.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>

#include "model/nrvstyle.h"
#include "primitives/group_curve.h"
#include "primitives/nrvprimitive.h"

namespace {

constexpr int O = DESIGN_ORIGIN;

void PeakMemory(benchmark::State& state)
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_MB"] = u.ru_maxrss / 1024.0;
}

// Stem from (x0, y0) up to the bowl's top, the bowl a half ellipse of n nodes on its right.
CComplexline* Letter(int x0, int y0, int stem, int height, int bowlTop, int bowlWidth, int n)
{
    auto* line = new CComplexline;
    line->m_bClosed = 1;
    CList<CTPoint, CTPoint>& l = line->m_listPoint;
    l.AddTail(CTPoint(x0, y0));
    l.AddTail(CTPoint(x0 + stem, y0));
    l.AddTail(CTPoint(x0 + stem, y0 + bowlTop));
    const int cy = y0 + (bowlTop + height) / 2, ry = (height - bowlTop) / 2;
    for (int i = 0; i <= n; ++i) {
        const double a = -M_PI / 2 + M_PI * i / n;
        l.AddTail(CTPoint(x0 + stem + (int)std::lround(bowlWidth * std::cos(a)), cy + (int)std::lround(ry * std::sin(a))));
    }
    l.AddTail(CTPoint(x0, y0 + height));
    return line;
}

CComplexline* Counter(int x0, int y0, int w, int h, int n)
{
    auto* line = new CComplexline;
    line->m_bClosed = 1;
    const int cx = x0, cy = y0 + h / 2;
    for (int i = 0; i <= n; ++i) {
        const double a = M_PI / 2 - M_PI * i / n;
        line->m_listPoint.AddTail(CTPoint(cx + (int)std::lround(w * std::cos(a)), cy + (int)std::lround(h / 2 * std::sin(a))));
    }
    return line;
}

// An "E" of straight strokes, 120 mm high.
CComplexline* LetterE()
{
    auto* line = new CComplexline;
    line->m_bClosed = 1;
    const int xy[][2] = {{0, 0},       {70000, 0},       {70000, 18000}, {20000, 18000}, {20000, 51000},
                         {60000, 51000}, {60000, 69000}, {20000, 69000}, {20000, 102000}, {70000, 102000},
                         {70000, 120000}, {0, 120000}};
    for (const auto& p : xy) line->m_listPoint.AddTail(CTPoint(O + p[0], O + p[1]));
    return line;
}

// nodes 0: the "E"; else the "P" with that many nodes on each curve.
CNrvPrimitive* LetterCurve(CNrvStyle& style, int nodes)
{
    CObList lines;
    if (nodes == 0) {
        lines.AddTail(LetterE());
    } else {
        lines.AddTail(Letter(O, O, 20000, 120000, 50000, 45000, nodes));
        lines.AddTail(Counter(O + 20000, O + 62000, 25000, 46000, nodes));
    }
    CNrvPrimitive* curve = CNrvPGroupCurve::CNrvPGroupCurveFromList(&style, lines, 0);
    style.AddObject(curve);
    curve->RecalcBounds();
    return curve;
}

void BM_MagicColumns(benchmark::State& state)
{
    CNrvStyle style;
    style.m_bShowVector = 1;
    int points = 0, columns = 0;
    for (auto _ : state) {
        state.PauseTiming();
        style.FreeUndoList();
        style.FreeRedoList();
        style.DeleteAllObjects();
        style.CountAllStitches();
        style.LocateCursorStitch(0);
        CNrvPrimitive* curve = LetterCurve(style, (int)state.range(0));
        state.ResumeTiming();
        RECT rc;
        style.MagicMakeColumns(rc, curve);
        benchmark::DoNotOptimize(rc);
        state.PauseTiming();
        style.CountAllStitches();
        points = style.GetStitchCount();
        columns = (int)style.m_listObject.GetCount();
        state.ResumeTiming();
    }
    state.counters["points"] = points;
    state.counters["columns"] = columns;
    PeakMemory(state);
}
BENCHMARK(BM_MagicColumns)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
