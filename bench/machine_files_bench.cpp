// A DST file of 1,000,000 stitches written (codec and file) and read (file and codec), each beside
// a plain fwrite / fread of the same bytes in the same run. Goal: under 60 ms each way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "afx.h"
#include "formats/bin_reader.h"
#include "formats/dst_file.h"

namespace {

// Times the DST writer and reader on one generated design, with bare file calls on the same
// encoded bytes as the yardstick. The design and its encoded form are each built on first use and
// kept for the whole run, so the four benchmarks share them. Each benchmark works on its own file
// in the temporary directory and removes it after its loop.
constexpr int kSequin[11] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
constexpr int kBead[11] = {30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51};

// Satin-like zigzags of up to 6 mm, a jump every 500 stitches, a colour change every 50,000.
CStitchPosList Design()
{
    CStitchPosList l;
    unsigned seed = 12345;
    // A fixed seed gives the same design on each run. The result lies in -range to range: for 6000
    // the remainder is 0 to 12000, less 6000.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return (int)((seed >> 8) % (unsigned)(2 * range + 1)) - range;
    };
    int x = 6000000, y = 6000000;
    for (int i = 0; i < 1000000; ++i) {
        x += next(6000);
        y += next(6000);
        CStitchPos s(x, y);
        if (i % 500 == 499) s.nStitchKind = 2;
        // 50,000 is a multiple of 500, so a stitch given this code also has kind 2 from the line
        // above: 20 of the 2,000 such stitches.
        if (i % 50000 == 49999) s.nFuncCode = 8;
        l.AddTail(s);
    }
    return l;
}

const CStitchPosList& Stitches()
{
    // Held by pointer and not deleted, so the million nodes are not freed one by one at exit.
    static const CStitchPosList* l = new CStitchPosList(Design());
    return *l;
}

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("nrv_bench_") + name)).string();
}

const std::vector<BYTE>& FileBytes()
{
    static const std::vector<BYTE>* bytes = [] {
        CStitchPosList copy;
        // This AddTail appends the elements of another list and takes a non-const pointer, hence
        // the cast.
        copy.AddTail(const_cast<CStitchPosList*>(&Stitches()));
        auto* out = new std::vector<BYTE>;
        g_WriteDstData(copy, TAJIMA_HEADER(), kSequin, kBead, *out);
        return out;
    }();
    return *bytes;
}

void WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void BM_DstWrite(benchmark::State& state)
{
    const std::string path = TempPath("write.dst");
    for (auto _ : state) {
        state.PauseTiming();
        CStitchPosList copy;
        // The writer gets a fresh copy, made while the clock is stopped, so the shared design
        // stays as it was.
        copy.AddTail(const_cast<CStitchPosList*>(&Stitches()));
        state.ResumeTiming();
        std::vector<BYTE> bytes;
        g_WriteDstData(copy, TAJIMA_HEADER(), kSequin, kBead, bytes);
        WriteFile(path, bytes);
        state.PauseTiming();
        // Emptied while paused; otherwise the destructor would free a million nodes on the clock.
        copy.RemoveAll();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_DstWrite)->Unit(benchmark::kMillisecond);

void BM_PlainFwrite(benchmark::State& state)
{
    const std::string path = TempPath("fwrite.dst");
    // Encoding happens here, before the loop, so only opening, writing and closing are timed.
    const std::vector<BYTE>& bytes = FileBytes();
    for (auto _ : state) WriteFile(path, bytes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainFwrite)->Unit(benchmark::kMillisecond);

void BM_DstRead(benchmark::State& state)
{
    const std::string path = TempPath("read.dst");
    WriteFile(path, FileBytes());
    const CString cpath = CString::FromUtf8(path);
    for (auto _ : state) {
        std::vector<BYTE> bytes;
        CStitchPosList out;
        if (!g_ReadMachineFile(cpath, bytes) || !g_ReadDstData(bytes.data(), bytes.size(), out))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(out.GetCount());
        state.PauseTiming();
        // Frees the decoded stitches off the clock, as the writing benchmark does with its copy.
        out.RemoveAll();
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_DstRead)->Unit(benchmark::kMillisecond);

void BM_PlainFread(benchmark::State& state)
{
    const std::string path = TempPath("fread.dst");
    WriteFile(path, FileBytes());
    // Sized once outside the loop, so the plain read pays for no allocation.
    std::vector<BYTE> bytes(FileBytes().size());
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_PlainFread)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
