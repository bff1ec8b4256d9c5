// The whole row decomposition of a region (contours, direction line, cut lines, cutting,
// numbering, groups, mid paths, nearest row ends, sewing order and travel) on a 100 x 60 mm
// ellipse with an elliptic hole, rows 0.2 mm apart, at 1, 2, 4 and 8 times the area. Reports
// rows per second and the growth of the time with the area.
#include <benchmark/benchmark.h>

#include <cmath>

#include "common/stitchrec.h"
#include "scanlines.h"
#include "sewingorder.h"

using namespace plorwin;

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Ellipse {
    CList<dPOINT> points;
    FILL_REGION region;

    void Contour(double rx, double ry, int n, bool clockwise, BYTE kind) {
        POSITION first = nullptr, last = nullptr;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kPi * i / n * (clockwise ? -1 : 1);
            last = points.AddTail(dPOINT(rx * std::cos(a), ry * std::sin(a)));
            if (!first) first = last;
        }
        GROUP_INFO g;
        g.First = first;
        g.Last = last;
        g.bGroupKind = kind;
        region.lstContours.AddTail(g);
    }
    // Area factor k scales both axes by sqrt(k); kernel units are 0.1 mm.
    explicit Ellipse(double k) {
        const double s = std::sqrt(k);
        Contour(500 * s, 300 * s, 256, false, 0);
        Contour(150 * s, 90 * s, 128, true, 1);
        POSITION a = points.AddTail(dPOINT(0, 0));
        POSITION b = points.AddTail(dPOINT(10, 3));
        GROUP_INFO d;
        d.First = a;
        d.Last = b;
        d.bGroupKind = 2;
        region.lstContours.AddTail(d);
    }
};

void BM_DecomposeAndOrder(benchmark::State& state) {
    const int factor = (int)state.range(0);
    Ellipse e(factor);
    DECOMPOSE_INPUT in;
    in.Spacing = 2.0;
    in.Start = tagSunkenPoint::At(-600, 0);
    in.End = tagSunkenPoint::At(600, 0);
    int64_t rows = 0;
    for (auto _ : state) {
        FILL_DECOMPOSITION d;
        g_DecomposeRegion(kDecomposeTatami, e.region, e.points, in, d);
        SEWING_ORDER so;
        g_OrderGroups(d.Groups, d.NearStart, d.NearEnd, so.Order, so.Root, 4);
        g_BuildGroupConnections(so.Root, d.NearStart, so.Connections, d.Groups, so.Order);
        for (LINKNODE* g = d.Groups.Head; g; g = g->Next) rows += DataOf<FILL_GROUP>(g)->Rows.Count;
        benchmark::DoNotOptimize(so.Order.Count);
    }
    state.counters["rows/s"] = benchmark::Counter((double)rows, benchmark::Counter::kIsRate);
    state.counters["rows"] = benchmark::Counter((double)rows / (double)state.iterations());
    state.SetComplexityN(factor);
}
BENCHMARK(BM_DecomposeAndOrder)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Complexity();
}  // namespace

BENCHMARK_MAIN();
