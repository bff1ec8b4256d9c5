// Weld and intersection of two jagged outlines of 1k and 10k vertices each: our boolean exports
// beside polyclipping's Clipper on the same input in the same run, then the ratio of the two.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "zizodiviva/booleans.h"

namespace {

typedef CTypedPtrList<CObList, CComplexline*> OutList;

// A star-shaped ring of n vertices in design units: radii jitter so the two rings cross often.
std::vector<CTPoint> Ring(int n, int cx, int cy, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> rad(40000.0, 50000.0), jit(0.0, 0.4);
    std::vector<CTPoint> p;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * M_PI * (k + jit(rng)) / n, r = rad(rng);
        p.push_back(CTPoint(cx + (int)std::lround(r * std::cos(t)), cy + (int)std::lround(r * std::sin(t))));
    }
    return p;
}

struct Input {
    CList<CTPoint, CTPoint> a, b;
    ClipperLib::Path ca, cb;
};

const Input& GetInput(int n) {
    static std::map<int, Input> cache;
    auto it = cache.find(n);
    if (it != cache.end()) return it->second;
    Input& in = cache[n];
    for (const CTPoint& p : Ring(n, 0, 0, 1)) {
        in.a.AddTail(p);
        in.ca.push_back(ClipperLib::IntPoint(p.x, p.y));
    }
    for (const CTPoint& p : Ring(n, 30000, 10000, 2)) {
        in.b.AddTail(p);
        in.cb.push_back(ClipperLib::IntPoint(p.x, p.y));
    }
    return in;
}

typedef void (*Export)(CList<CTPoint, CTPoint>&, int, CList<CTPoint, CTPoint>&, int, OutList&);

void RunOurs(benchmark::State& state, Export fn) {
    Input& in = const_cast<Input&>(GetInput((int)state.range(0)));
    for (auto _ : state) {
        OutList out;
        fn(in.a, 1, in.b, 1, out);
        state.counters["outlines"] = (double)out.GetCount();
        while (!out.IsEmpty()) delete out.RemoveHead();
    }
}

void RunClipper(benchmark::State& state, ClipperLib::ClipType op) {
    const Input& in = GetInput((int)state.range(0));
    for (auto _ : state) {
        ClipperLib::Clipper c;
        c.AddPath(in.ca, ClipperLib::ptSubject, true);
        c.AddPath(in.cb, ClipperLib::ptClip, true);
        ClipperLib::Paths sol;
        c.Execute(op, sol, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        state.counters["outlines"] = (double)sol.size();
        benchmark::DoNotOptimize(sol.data());
    }
}

void BM_Weld_Ours(benchmark::State& s) { RunOurs(s, g_ShapeWeld); }
void BM_Weld_Clipper(benchmark::State& s) { RunClipper(s, ClipperLib::ctUnion); }
void BM_Intersect_Ours(benchmark::State& s) { RunOurs(s, g_ShapeIntersect); }
void BM_Intersect_Clipper(benchmark::State& s) { RunClipper(s, ClipperLib::ctIntersection); }

BENCHMARK(BM_Weld_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Weld_Clipper)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Intersect_Ours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Intersect_Clipper)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps every run's time, for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (const char* op : {"Weld", "Intersect"}) {
        for (int n : {1000, 10000}) {
            const std::string tail = "/" + std::to_string(n);
            const auto ours = rep.times.find(std::string("BM_") + op + "_Ours" + tail);
            const auto clip = rep.times.find(std::string("BM_") + op + "_Clipper" + tail);
            if (ours == rep.times.end() || clip == rep.times.end() || clip->second <= 0) continue;
            std::printf("%s, %d vertices: ours / Clipper = %.2f\n", op, n, ours->second / clip->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
