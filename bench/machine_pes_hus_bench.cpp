// PES and HUS files of 250,000 to 1,000,000 stitches read (file and codec), each beside a plain
// fread of the same bytes in the same run. Goal: linear in the stitches.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "afx.h"
#include "formats/hus_vip.h"
#include "formats/pes_pec.h"
#include "formats/tests/lzh_test_encoder.h"

namespace {

// Builds synthetic PES and HUS files in memory, writes them to the temporary directory and times
// the readers on them against a bare fread. FileOf ties this together: the first request for a
// kind and size generates and writes the file, and later requests get the stored path. Benchmarks
// ask for the path before their timed loop, so generation is not measured. The stitch count is
// passed on as N for the linear fit.
std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("nrv_bench_" + name)).string();
}

void WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Shared by both generators and not reset between files, so the moves in a file depend on which
// files were built before it in the run.
unsigned g_seed = 12345;
int Next(int range)
{
    g_seed = g_seed * 1103515245u + 12345u;
    return (int)((g_seed >> 8) % (unsigned)(2 * range + 1)) - range;
}

// Zigzags of up to 6 mm in 7-bit moves, a 12-bit jump every 500 stitches, a colour change every
// 50,000.
std::vector<BYTE> PesBytes(int stitches)
{
    std::vector<BYTE> f = {'#', 'P', 'E', 'S', '0', '0', '0', '1', 16, 0, 0, 0, 0, 0, 0, 0};
    std::vector<BYTE> section(532, ' ');
    // One for each colour change written below: 250,000 stitches give 5. The stitch data starts
    // after this section, at byte 16 + 532 = 548.
    section[48] = (BYTE)(stitches / 50000);
    f.insert(f.end(), section.begin(), section.end());
    for (int i = 0; i < stitches; ++i) {
        if (i % 50000 == 49999) f.insert(f.end(), {0xFE, 0xB0, 0x00});
        if (i % 500 == 499) {
            // Masking keeps the low 12 bits in two's complement: -2 becomes 0xFFE, written for x
            // as 0x9F 0xFE. The set top bit marks the two-byte form.
            const int dx = Next(2000) & 0xFFF, dy = Next(2000) & 0xFFF;
            f.insert(f.end(), {(BYTE)(0x90 | (dx >> 8)), (BYTE)dx, (BYTE)(0x80 | (dy >> 8)), (BYTE)dy});
        } else {
            // A move within 60 either way fits 7 signed bits, and the mask clears the top bit so
            // that it reads as a one-byte move: -3 becomes 0x7D.
            f.push_back((BYTE)(Next(60) & 0x7F));
            f.push_back((BYTE)(Next(60) & 0x7F));
        }
    }
    f.insert(f.end(), {0xFF, 0x00});
    return f;
}

std::vector<BYTE> HusBytes(int stitches)
{
    std::vector<BYTE> a(stitches, 0x80), x(stitches), y(stitches);
    for (int i = 0; i < stitches; ++i) {
        if (i % 500 == 499) a[i] = 0x81;
        // Must follow the jump test: stitch 49,999 meets both conditions and the colour change has
        // to win.
        if (i % 50000 == 49999) a[i] = 0x84;
        // Satin-like: the same widths come back, so the sections have matches to find.
        x[i] = (BYTE)((i & 1) ? 40 : -38);
        y[i] = (BYTE)(Next(2) + 1);
    }
    // The end code goes on the last stitch, replacing the colour change that falls there when the
    // count is a multiple of 50,000.
    a[stitches - 1] = 0x90;
    const std::vector<BYTE> pa = lzhtest::EncodeSymbols(lzhtest::Parse(a, 4));
    const std::vector<BYTE> px = lzhtest::EncodeSymbols(lzhtest::Parse(x, 4));
    const std::vector<BYTE> py = lzhtest::EncodeSymbols(lzhtest::Parse(y, 4));
    std::vector<BYTE> f(42, 0);
    auto put = [&f](size_t at, long long v) {
        // Four bytes, lowest first: 250,000 is stored as 90 D0 03 00 in hex.
        for (int i = 0; i < 4; ++i) f[at + i] = (BYTE)((unsigned long long)v >> (8 * i));
    };
    put(4, stitches);
    put(8, 1);
    f.insert(f.end(), {3, 0});
    // Taken after the two colour bytes are added, so the first section starts at 42 + 2 = 44. The
    // next two offsets add the packed sizes in the order the sections are appended.
    put(20, (long long)f.size());
    put(24, (long long)(f.size() + pa.size()));
    put(28, (long long)(f.size() + pa.size() + px.size()));
    for (const auto* s : {&pa, &px, &py}) f.insert(f.end(), s->begin(), s->end());
    return f;
}

// The files written, removed when the run ends.
struct Files {
    std::map<std::string, std::string> paths;
    ~Files()
    {
        for (const auto& p : paths) std::filesystem::remove(p.second);
    }
};

// The file of a kind and size, written once.
const std::string& FileOf(const char* kind, int stitches)
{
    // As a function static it is destroyed at normal program exit, which is when the files are
    // deleted.
    static Files written;
    std::map<std::string, std::string>& files = written.paths;
    const std::string key = std::string(kind) + std::to_string(stitches);
    auto it = files.find(key);
    if (it != files.end()) return it->second;
    const std::string path = TempPath(key + "." + kind);
    WriteFile(path, std::string(kind) == "pes" ? PesBytes(stitches) : HusBytes(stitches));
    // The returned reference stays good while other files are added, because std::map does not
    // move its elements.
    return files[key] = path;
}

void BM_PesRead(benchmark::State& state)
{
    const std::string& path = FileOf("pes", (int)state.range(0));
    for (auto _ : state) {
        CPesBlockList blocks;
        if (!g_ReadPesFile(path.c_str(), blocks)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(blocks.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PesRead)->Arg(250000)->Arg(500000)->Arg(1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_HusRead(benchmark::State& state)
{
    const std::string& path = FileOf("hus", (int)state.range(0));
    for (auto _ : state) {
        CMdPointList points;
        CMdColorList colours;
        if (!g_ReadHusFile(path.c_str(), points, colours)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(points.GetCount());
        state.PauseTiming();
        // Frees the points off the clock; the colour list is still freed on it.
        points.RemoveAll();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HusRead)->Arg(250000)->Arg(500000)->Arg(1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void PlainRead(benchmark::State& state, const char* kind)
{
    const std::string& path = FileOf(kind, (int)state.range(0));
    // The file must exist before its size is asked for, which FileOf has seen to.
    std::vector<BYTE> bytes(std::filesystem::file_size(path));
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    state.SetComplexityN(state.range(0));
}

void BM_PlainFreadPes(benchmark::State& state) { PlainRead(state, "pes"); }
BENCHMARK(BM_PlainFreadPes)->Arg(250000)->Arg(500000)->Arg(1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
void BM_PlainFreadHus(benchmark::State& state) { PlainRead(state, "hus"); }
BENCHMARK(BM_PlainFreadHus)->Arg(250000)->Arg(500000)->Arg(1000000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
