// Hot paths of the complex fill kernel on polygons of 1k to 100k vertices, each beside a plain
// even-odd loop over a std::vector of the same points. Every benchmark reports its growth in n.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "common/fillgeom.h"
#include "kernel_lists.h"
#include "regions.h"

using namespace plorwin;

namespace {
constexpr double kPi = 3.14159265358979323846;

// A regular n-gon of radius 10000 around the origin, closed (n + 1 points).
std::vector<dPOINT> Polygon(int n) {
    std::vector<dPOINT> v((size_t)n + 1);
    for (int i = 0; i < n; ++i) v[(size_t)i] = dPOINT(10000 * std::cos(2 * kPi * i / n), 10000 * std::sin(2 * kPi * i / n));
    v[(size_t)n] = v[0];
    return v;
}

bool PlainEvenOdd(double x, double y, const std::vector<dPOINT>& v, int n) {
    bool inside = false;
    for (int j = 0, k = n - 1; j < n; k = j++) {
        if ((y < v[(size_t)j].y) != (y < v[(size_t)k].y) &&
            x < (v[(size_t)k].x - v[(size_t)j].x) * (y - v[(size_t)j].y) / (v[(size_t)k].y - v[(size_t)j].y) + v[(size_t)j].x)
            inside = !inside;
    }
    return inside;
}

void BM_PlainEvenOddBaseline(benchmark::State& state) {
    const int n = (int)state.range(0);
    std::vector<dPOINT> poly = Polygon(n);
    for (auto _ : state) benchmark::DoNotOptimize(PlainEvenOdd(123, 456, poly, n));
    state.SetComplexityN(n);
}

void BM_IsPointInPolygonD(benchmark::State& state) {
    const int n = (int)state.range(0);
    std::vector<dPOINT> poly = Polygon(n);
    for (auto _ : state) benchmark::DoNotOptimize(g_IsPointInPolygonD(123, 456, n, poly.data()));
    state.SetComplexityN(n);
}

void BM_GetSegPolygonCrossings(benchmark::State& state) {
    const int n = (int)state.range(0);
    std::vector<dPOINT> poly = Polygon(n);
    std::vector<dPOINT> cross((size_t)n);
    std::vector<int> edges((size_t)n);
    for (auto _ : state) {
        int count = 0;
        benchmark::DoNotOptimize(g_GetSegPolygonCrossings(n, poly.data(), cross.data(), edges.data(), count,
                                                          dPOINT(-20000, 7), dPOINT(20000, 11)));
    }
    state.SetComplexityN(n);
}

// One cut line across a contour held in a LINKLIST; the two twins it inserts are taken out
// again and the index rebuilt, as the cutting does before its next line.
void BM_CutContourByLine(benchmark::State& state) {
    const int n = (int)state.range(0);
    std::vector<dPOINT> poly = Polygon(n);
    LINKLIST contour;
    for (const dPOINT& p : poly) contour.AddTail(new tagSunkenPoint(tagSunkenPoint::At(p.x, p.y)));
    LINKLIST cut, crossings;
    cut.AddTail(new tagSunkenPoint(tagSunkenPoint::At(-20000, 7)));
    cut.AddTail(new tagSunkenPoint(tagSunkenPoint::At(20000, 11)));
    contour.BuildIndex();
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_CutContourByLine(contour, cut, crossings, 1));
        for (LINKNODE* c = crossings.Head; c; c = c->Next) contour.RemoveNodeAndPoint(contour.Index[(size_t)PointOf(c)->Edge]->Next);
        crossings.RemoveAllPoints();
        contour.BuildIndex();
    }
    contour.RemoveAllPoints();
    cut.RemoveAllPoints();
    state.SetComplexityN(n);
}

void BM_ResamplePointList(benchmark::State& state) {
    const int n = (int)state.range(0);
    CList<tagSunkenPoint> in, out;
    for (int i = 0; i < n; ++i) in.AddTail(tagSunkenPoint::At(i * 3.0, (i % 7) * 1.5));
    for (auto _ : state) {
        out.RemoveAll();
        g_ResamplePointList(in, out, 4.0);
        benchmark::DoNotOptimize(out.GetCount());
    }
    state.SetComplexityN(n);
}

#define NRV_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)
BENCHMARK(BM_PlainEvenOddBaseline) NRV_SIZES;
BENCHMARK(BM_IsPointInPolygonD) NRV_SIZES;
BENCHMARK(BM_GetSegPolygonCrossings) NRV_SIZES;
BENCHMARK(BM_CutContourByLine) NRV_SIZES;
BENCHMARK(BM_ResamplePointList) NRV_SIZES;
}  // namespace

BENCHMARK_MAIN();
