// Weld and intersection of two outlines crossing each other 1k, 10k and 100k times: our boolean
// exports beside polyclipping's Clipper on the same input in the same run, then the ratio of the
// two. A saw-toothed strip meets a rectangle whose one long edge all the teeth cross.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "zizodiviva/booleans.h"

namespace {

typedef CTypedPtrList<CObList, CComplexline*> OutList;

// The strip: n / 2 teeth from y = -1000 to 1000 on a base at y = -50000. The rectangle's lower
// edge lies on y = 0, so every tooth crosses it twice.
std::vector<CTPoint> Saw(int crossings) {
    std::vector<CTPoint> p;
    const int teeth = crossings / 2;
    for (int t = 0; t < teeth; ++t) {
        p.push_back(CTPoint(t * 400, -1000));
        p.push_back(CTPoint(t * 400 + 200, 1000));
    }
    p.push_back(CTPoint(teeth * 400, -1000));
    p.push_back(CTPoint(teeth * 400, -50000));
    p.push_back(CTPoint(0, -50000));
    return p;
}

std::vector<CTPoint> Band(int crossings) {
    const int w = (crossings / 2) * 400;
    return {CTPoint(-500, 0), CTPoint(w + 500, 0), CTPoint(w + 500, 50000), CTPoint(-500, 50000)};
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
    for (const CTPoint& p : Saw(n)) {
        in.a.AddTail(p);
        in.ca.push_back(ClipperLib::IntPoint(p.x, p.y));
    }
    for (const CTPoint& p : Band(n)) {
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

// Crossings.
BENCHMARK(BM_Weld_Ours)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Weld_Clipper)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Intersect_Ours)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Intersect_Clipper)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
        for (int n : {1000, 10000, 100000}) {
            const std::string tail = "/" + std::to_string(n);
            const auto ours = rep.times.find(std::string("BM_") + op + "_Ours" + tail);
            const auto clip = rep.times.find(std::string("BM_") + op + "_Clipper" + tail);
            if (ours == rep.times.end() || clip == rep.times.end() || clip->second <= 0) continue;
            std::printf("%s, %d crossings: ours / Clipper = %.2f\n", op, n, ours->second / clip->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
