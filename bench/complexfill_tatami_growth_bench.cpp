// Tatami through the complex fill's export, sized so the growth of the time can be read against
// the work: a 100 mm wide rectangle at 0.2 mm rows and heights of 60 to 960 mm (rows), an r40
// circle with 360 to 23,040 outline nodes (same stitches), and the r40/r20 ring at the default
// row pitch. Coordinates are 0.001 mm.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "plorwin/complexfill.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

CComplexline* Polygon(const std::vector<CTPoint>& pts, BYTE hole) {
    auto* l = new CComplexline;
    for (const CTPoint& p : pts) l->m_listPoint.AddTail(p);
    l->m_listPoint.AddTail(pts.front());
    l->m_bHole = hole;
    l->RecalcBoundRect();
    return l;
}

CComplexline* Circle(double r, int n, BYTE hole) {
    std::vector<CTPoint> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        pts.emplace_back((int)std::lround(r * std::cos(a)), (int)std::lround(r * std::sin(a)));
    }
    return Polygon(pts, hole);
}

CComplexline* Rectangle(int w, int h) {
    return Polygon({CTPoint(-w / 2, -h / 2), CTPoint(w / 2, -h / 2), CTPoint(w / 2, h / 2), CTPoint(-w / 2, h / 2)},
                   0);
}

void Run(benchmark::State& state, CTypedPtrList<CObList, CComplexline*>& lines, int spacing, double halfWidth,
         int64_t n) {
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType fill;
    fill.m_nStitchType = 3;
    if (spacing > 0) fill.m_Tatami.m_nSpacing = spacing;
    CStitchEffect effect;
    CStitchConnectType connect;
    long long stitches = 0;
    for (auto _ : state) {
        CList<CStitchPos, CStitchPos> out;
        g_CreateComplexStitch(lines, CTPoint(0, 0), CTPoint(10000, 0), splits, CTPoint((int)-halfWidth, 0),
                              CTPoint((int)halfWidth, 0), fill, effect, connect, out);
        stitches += out.GetCount();
        benchmark::DoNotOptimize(out.GetCount());
    }
    while (!lines.IsEmpty()) delete lines.RemoveHead();
    state.counters["stitches/s"] = benchmark::Counter((double)stitches, benchmark::Counter::kIsRate);
    state.counters["stitches"] = benchmark::Counter((double)stitches / (double)state.iterations());
    state.SetComplexityN(n);
}

// Height in mm; the rows grow with it.
void BM_TatamiRectangleRows(benchmark::State& state) {
    CTypedPtrList<CObList, CComplexline*> lines;
    lines.AddTail(Rectangle(100000, (int)state.range(0) * 1000));
    Run(state, lines, 20, 50000, state.range(0));
}

// Outline nodes of an r40 circle; the stitches stay the same.
void BM_TatamiCircleNodes(benchmark::State& state) {
    CTypedPtrList<CObList, CComplexline*> lines;
    lines.AddTail(Circle(40000, (int)state.range(0), 0));
    Run(state, lines, 0, 40000, state.range(0));
}

// The r40/r20 ring at the default row pitch, and at 1, 4 and 16 times its area.
void BM_TatamiRing(benchmark::State& state) {
    const double s = std::sqrt((double)state.range(0));
    CTypedPtrList<CObList, CComplexline*> lines;
    lines.AddTail(Circle(40000 * s, 360, 0));
    lines.AddTail(Circle(20000 * s, 360, 1));
    Run(state, lines, 0, 40000 * s, state.range(0));
}
}  // namespace

BENCHMARK(BM_TatamiRectangleRows)->Arg(60)->Arg(240)->Arg(960)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TatamiCircleNodes)->Arg(360)->Arg(1440)->Arg(5760)->Arg(23040)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_TatamiRing)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
