// Stores and loads a 1M-element value list through CArchive, beside a plain std::vector +
// fwrite baseline, so the archive's overhead shows in one run.
#include <benchmark/benchmark.h>

#include "afx.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kCount = 1000000;

// Two 4-byte ints and four single bytes make 12 bytes with no compiler padding, so the raw writes
// below carry only named fields.
struct Rec {
    int x, y;
    BYTE a, b, pad[2];
};

// The process id keeps simultaneous runs apart, and each benchmark passes its own suffix and
// unlinks the file when its loop is done.
std::string TempPath(const char* name) {
    return std::string("/tmp/nrv_bench_") + std::to_string(getpid()) + "_" + name;
}

void BM_ArchiveStoreList(benchmark::State& state) {
    CList<Rec, const Rec&> list;
    for (int i = 0; i < kCount; ++i) list.AddTail(Rec{i, -i, 1, 2, {0, 0}});
    std::string p = TempPath("store");
    for (auto _ : state) {
        // Opening the file is timed too, as it is in the fwrite baseline.
        CFile f(CString::FromUtf8(p), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store);
        list.Serialize(ar);
        // Closing here, while f is still open, puts the final flush inside the timed iteration.
        ar.Close();
    }
    // Counts record payload only: 1,000,000 * 12 = 12,000,000 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * (int64_t)kCount * (int64_t)sizeof(Rec));
    unlink(p.c_str());
}
BENCHMARK(BM_ArchiveStoreList)->Unit(benchmark::kMillisecond);

void BM_ArchiveLoadList(benchmark::State& state) {
    std::string p = TempPath("load");
    {
        CList<Rec, const Rec&> list;
        for (int i = 0; i < kCount; ++i) list.AddTail(Rec{i, -i, 1, 2, {0, 0}});
        CFile f(CString::FromUtf8(p), CFile::modeCreate | CFile::modeWrite);
        // Declared after f, so it is destroyed first at the end of the block, and both are gone
        // before the loop opens the path for reading.
        CArchive ar(&f, CArchive::store);
        list.Serialize(ar);
    }
    for (auto _ : state) {
        // A new list per iteration means that building and freeing its million elements is part of
        // the measured time.
        CList<Rec, const Rec&> back;
        CFile f(CString::FromUtf8(p), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        back.Serialize(ar);
        benchmark::DoNotOptimize(back.GetCount());
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)kCount * (int64_t)sizeof(Rec));
    unlink(p.c_str());
}
BENCHMARK(BM_ArchiveLoadList)->Unit(benchmark::kMillisecond);

void BM_BaselineVectorFwrite(benchmark::State& state) {
    std::vector<Rec> v;
    for (int i = 0; i < kCount; ++i) v.push_back(Rec{i, -i, 1, 2, {0, 0}});
    std::string p = TempPath("base");
    for (auto _ : state) {
        FILE* f = std::fopen(p.c_str(), "wb");
        uint32_t n = (uint32_t)v.size();
        // A 4-byte count precedes the records, giving a file of 12,000,004 bytes.
        std::fwrite(&n, 4, 1, f);
        std::fwrite(v.data(), sizeof(Rec), v.size(), f);
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)kCount * (int64_t)sizeof(Rec));
    unlink(p.c_str());
}
BENCHMARK(BM_BaselineVectorFwrite)->Unit(benchmark::kMillisecond);

void BM_BaselineVectorFread(benchmark::State& state) {
    std::string p = TempPath("baseload");
    {
        std::vector<Rec> v(kCount, Rec{1, 2, 3, 4, {0, 0}});
        FILE* f = std::fopen(p.c_str(), "wb");
        // No count is written here; the reader sizes its vector from kCount instead.
        std::fwrite(v.data(), sizeof(Rec), v.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        // Allocating and zeroing the 12 MB is timed along with the read.
        std::vector<Rec> v(kCount);
        FILE* f = std::fopen(p.c_str(), "rb");
        size_t got = std::fread(v.data(), sizeof(Rec), v.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(got);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)kCount * (int64_t)sizeof(Rec));
    unlink(p.c_str());
}
BENCHMARK(BM_BaselineVectorFread)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
