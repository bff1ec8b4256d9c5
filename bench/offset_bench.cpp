// A 1 mm offset of a closed wavy outline of 1k and 10k vertices: our engine and ClipperOffset on the
// same input, then the ratio of the two, measured in the same run.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "offset_fuzz_inputs.h"
#include "zizodiviva/offset.h"

namespace {

// Seven lobes around a 50 mm circle, in design units (0.001 mm).
std::vector<CTPoint> Flower(int n) {
    std::vector<CTPoint> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        const double r = 50000.0 * (1.0 + 0.15 * std::sin(7.0 * a));
        pts.emplace_back((int)std::lround(6000000 + r * std::cos(a)), (int)std::lround(6000000 + r * std::sin(a)));
    }
    return pts;
}

size_t RunOurs(const std::vector<CTPoint>& pts) {
    CList<CTPoint, CTPoint> path;
    for (const CTPoint& p : pts) path.AddTail(p);
    COffsetPara para;
    para.m_nSum = 1;
    para.m_nSize = 100;  // 1 mm
    para.m_nOpenTailType = 1;
    CTypedPtrList<CObList, CComplexline*> out;
    g_OffsetPrimitive(path, 1, para, out);
    size_t n = 0;
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        CComplexline* c = out.GetNext(pos);
        n += (size_t)c->m_listPoint.GetCount();
        delete c;
    }
    return n;
}

size_t RunClipper(const std::vector<CTPoint>& pts) {
    ClipperLib::Path path;
    path.reserve(pts.size());
    for (const CTPoint& p : pts) path.emplace_back(p.x, p.y);
    ClipperLib::ClipperOffset co(2.0);
    co.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    co.Execute(out, 1000.0);  // 1 mm
    size_t n = 0;
    for (const auto& p : out) n += p.size();
    return n;
}

void BM_OffsetOurs(benchmark::State& state) {
    const auto pts = Flower((int)state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(RunOurs(pts));
}
void BM_OffsetClipper(benchmark::State& state) {
    const auto pts = Flower((int)state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(RunClipper(pts));
}
BENCHMARK(BM_OffsetOurs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The slowest inputs fuzzing found (goal: each within one second): the 195-point line over the
// whole int range and the 1,085-point zigzag, which the work budget ends.
void BM_OffsetFuzzInput(benchmark::State& state) {
    const bool zigzag = state.range(0) == 1;
    const FuzzPoint* pts = zigzag ? kZigzagLine : kLongRunLine;
    const size_t n = zigzag ? std::size(kZigzagLine) : std::size(kLongRunLine);
    const int distance = zigzag ? kZigzagLineDistance : kLongRunLineDistance;
    for (auto _ : state) {
        CList<CTPoint, CTPoint> path, out;
        for (size_t k = 0; k < n; ++k) path.AddTail(CTPoint(pts[k].x, pts[k].y, (BYTE)pts[k].kind));
        g_Offsetlist(path, 0, distance, out);
        benchmark::DoNotOptimize(out.GetCount());
    }
}
BENCHMARK(BM_OffsetFuzzInput)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetClipper)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Median seconds of one call.
template <class F>
double Median(F f, int runs) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(f());
        t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int n : {1000, 10000}) {
        const auto pts = Flower(n);
        const double ours = Median([&] { return RunOurs(pts); }, 21);
        const double clip = Median([&] { return RunClipper(pts); }, 21);
        std::printf("offset 1 mm, %d vertices: ours %.3f ms, Clipper %.3f ms, ratio %.2f\n", n, ours * 1e3,
                    clip * 1e3, ours / clip);
    }
    return 0;
}
