// A DXF drawing of one ellipse whose parameters run many turns, opened as a user opens it: the
// reading, the refitting of its points in both curve modes, and the curve object made of them.
// The run is given in whole degrees: 720 (two turns), 5,729 (to 100 radians), a degree short of
// and a degree past the longest run drawn as written (100 turns), a degree short of 10,000 turns
// and a billion degrees; the runs past 100 turns are drawn as the whole ellipse once. Each must
// open within a second or two: the refitting grows faster than the run (in the Bezier mode 0.3 s
// for 100,000 points, 3.7 s for 360,000, 28 s for a million on an 8-core machine under load).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "afx.h"
#include "app/nrvembdoc.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "dxf_ellipse_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

// An ellipse of axes 2 and 1 about the origin from parameter 0 to just past `degrees`.
const std::string& File(long long degrees)
{
    static std::map<long long, std::string> paths;
    std::string& path = paths[degrees];
    if (path.empty()) {
        char end[64];
        std::snprintf(end, sizeof end, "%.17g", (degrees + 0.5) * 3.14159265358979323846 / 180.0);
        path = (std::filesystem::temp_directory_path() / ("nrv_bench_ellipse_" + std::to_string(degrees) + ".dxf"))
                   .string();
        std::ofstream(path, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\nELLIPSE\n10\n0\n20\n0\n11\n2\n21\n0\n"
                                                 "40\n0.5\n41\n0\n42\n"
                                              << end << "\n0\nENDSEC\n0\nEOF\n";
    }
    return path;
}

void Open(benchmark::State& state, int arcs)
{
    EnsureApp();
    g_bShapeOperateMode = arcs;
    const CString path = CString::FromUtf8(File(state.range(0)));
    for (auto _ : state) {
        CNrvEmbDoc doc;
        if (!doc.ImportDxf(path)) state.SkipWithError("import refused");
        benchmark::DoNotOptimize(doc.GetStyle()->m_listObject.GetCount());
    }
    state.counters["degrees"] = (double)state.range(0);
}

void BM_EllipseOpenBezier(benchmark::State& s) { Open(s, 0); }
void BM_EllipseOpenArcs(benchmark::State& s) { Open(s, 1); }

void Runs(benchmark::internal::Benchmark* b)
{
    for (long long d : {720LL, 5729LL, 36000LL - 1, 36000LL + 1, 360LL * 10000 - 1, 1000000000LL})
        b->Arg(d);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_EllipseOpenBezier)->Apply(Runs);
BENCHMARK(BM_EllipseOpenArcs)->Apply(Runs);
BENCHMARK_MAIN();
