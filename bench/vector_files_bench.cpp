// DXF and plotter files of 25,000 to 100,000 segments (polylines of 100 segments) opened as a
// user opens them, each beside a plain read of the same file in the same run. The import must
// grow linearly with the segments.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "afx.h"
#include "app/nrvembdoc.h"
#include "model/nrvstyle.h"

namespace {

// Creates the application once per process; later calls return early. QApplication keeps
// references to argc and argv, so these are static and outlive the call. The platform must be set
// before the constructor, which is where Qt picks it.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "vector_files_bench";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("nrv_bench_" + name)).string();
}

// A zigzag walk, 100 segments per polyline.
std::string DxfText(int segments)
{
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    int x = 0, y = 0;
    // Works in whole polylines, so a count that is not a multiple of 100 is rounded up: 250 would
    // write 300 segments. Group 90 announces 101 vertices, one more than the segments, and must
    // agree with the inner loop; group 70 with 0 leaves the polyline open.
    for (int done = 0; done < segments; done += 100) {
        s += "0\nLWPOLYLINE\n90\n101\n70\n0\n";
        for (int k = 0; k <= 100; ++k) {
            // x is never reset, so each polyline carries on to the right of the last, one unit
            // higher. The first vertices are (0.25, 0), (0.75, 5) and (1.5, 0).
            x += 1 + k % 3;
            y = (k % 2) ? 5 : 0;
            s += "10\n" + std::to_string(x * 0.25) + "\n20\n" + std::to_string(y + done / 100) + "\n";
        }
    }
    return s + "0\nENDSEC\n0\nEOF\n";
}

std::string PltText(int segments)
{
    std::string s = "IN;SP1;";
    int x = 0;
    for (int done = 0; done < segments; done += 100) {
        // The pen goes up to the start, then a single PD takes all 100 points, parted by commas
        // and closed by a semicolon. The first one starts at 0,0 and draws to 9,40 and 19,0.
        s += "PU" + std::to_string(x) + "," + std::to_string(done) + ";PD";
        for (int k = 1; k <= 100; ++k) {
            x += 8 + k % 5;
            s += std::to_string(x) + "," + std::to_string(done + (k % 2) * 40) + (k < 100 ? "," : ";");
        }
    }
    return s + "PU;";
}

// Writes each file on first request and hands back the same path afterwards, so the import and the
// plain read see identical bytes. The slot is segments / 25000 - 1: 25000 gives 0 and 100000 gives
// 3. Only multiples of 25000 up to 100000 fit the table.
const std::string& File(bool dxf, int segments)
{
    static std::string paths[2][4];
    std::string& path = paths[dxf ? 1 : 0][segments / 25000 - 1];
    if (path.empty()) {
        path = TempPath(std::to_string(segments) + (dxf ? ".dxf" : ".plt"));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anyone opens it.
        std::ofstream(path, std::ios::binary) << (dxf ? DxfText(segments) : PltText(segments));
    }
    return path;
}

void Import(benchmark::State& state, bool dxf)
{
    EnsureApp();
    const int segments = (int)state.range(0);
    // Fetching the path here keeps the writing of the file out of the timed loop.
    const CString path = CString::FromUtf8(File(dxf, segments));
    for (auto _ : state) {
        // A fresh document each time, so imports do not pile up; making and destroying it is part
        // of the figure.
        CNrvEmbDoc doc;
        const int ok = dxf ? doc.ImportDxf(path) : doc.ImportPlt(path);
        if (!ok) state.SkipWithError("import refused");
        benchmark::DoNotOptimize(doc.GetStyle()->m_listObject.GetCount());
    }
    state.SetComplexityN(segments);
}

void PlainRead(benchmark::State& state, bool dxf)
{
    const std::string& path = File(dxf, (int)state.range(0));
    // Reads in blocks of 65536 bytes and only adds up their sizes, which gives the cost of file
    // access without any parsing.
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        size_t total = 0, n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) total += n;
        std::fclose(f);
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

void BM_DxfImport(benchmark::State& s) { Import(s, true); }
void BM_DxfPlainRead(benchmark::State& s) { PlainRead(s, true); }
void BM_PltImport(benchmark::State& s) { Import(s, false); }
void BM_PltPlainRead(benchmark::State& s) { PlainRead(s, false); }

}  // namespace

BENCHMARK(BM_DxfImport)->Arg(25000)->Arg(50000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfPlainRead)->Arg(25000)->Arg(50000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PltImport)->Arg(25000)->Arg(50000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PltPlainRead)->Arg(25000)->Arg(50000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
