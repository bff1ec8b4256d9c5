// Weld of two overlapping 10,000-node closed curves: the whole command (refit, new curve, undo
// step) beside the bare library weld on the same flattened outlines.
#include <benchmark/benchmark.h>

#include <cmath>

#include "model/nrvstyle.h"
#include "quorith/bezier.h"
#include "zizodiviva/booleans.h"

namespace {

constexpr int kNodes = 10000;

// The loop stops one step short of the full turn, so the first node is not repeated. At radius
// 20000 neighbours lie about 12.6 units apart, so rounding to whole units keeps them distinct.
CList<CTPoint, CTPoint> Circle(int cx, int cy, int r)
{
    CList<CTPoint, CTPoint> l;
    for (int i = 0; i < kNodes; ++i) {
        const double a = 2.0 * M_PI * i / kNodes;
        l.AddTail(CTPoint(cx + (int)std::lround(r * std::cos(a)), cy + (int)std::lround(r * std::sin(a))));
    }
    return l;
}

void BM_ShapeWeldCommand(benchmark::State& state)
{
    for (auto _ : state) {
        // Each pass welds in a new document, because the command adds to the one it runs on.
        // Building and deleting it stay outside the timing.
        state.PauseTiming();
        auto* s = new CNrvStyle;
        // With radius 20000 the circles span -20000 to 20000 and 10000 to 50000 about the origin,
        // an overlap 10000 wide.
        for (int dx : {0, 30000}) {
            CList<CTPoint, CTPoint> c = Circle(DESIGN_ORIGIN + dx, DESIGN_ORIGIN, 20000);
            s->AddCurveFromPoints(c, 1);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(s->ShapeWeldCommand());
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShapeWeldCommand)->Unit(benchmark::kMillisecond);

void BM_BareShapeWeld(benchmark::State& state)
{
    CList<CTPoint, CTPoint> a = Circle(DESIGN_ORIGIN, DESIGN_ORIGIN, 20000);
    CList<CTPoint, CTPoint> b = Circle(DESIGN_ORIGIN + 30000, DESIGN_ORIGIN, 20000);
    CList<CTPoint, CTPoint> fa, fb;
    // Flattening happens once before the loop, so only the weld and the freeing of its curves are
    // timed.
    g_TBCurveToLine(a, fa, 1);
    g_TBCurveToLine(b, fb, 1);
    for (auto _ : state) {
        CTypedPtrList<CObList, CComplexline*> out;
        g_ShapeWeld(fa, 1, fb, 1, out);
        benchmark::DoNotOptimize(out.GetCount());
        while (!out.IsEmpty()) delete out.RemoveHead();
    }
}
BENCHMARK(BM_BareShapeWeld)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
