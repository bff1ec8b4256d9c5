// The segmentation engine's three stages on a letter mask of 2000, 4000 and 10000 pixels a side, at
// 1 and 4 threads, beside OpenCV's distance transform alone on the same mask. Each reports the
// time of its stage per call and the peak resident memory while it ran (the earlier stages a
// stage needs run untimed, but count towards the peak).
#include <benchmark/benchmark.h>

#include "parallel.h"
#include "segment_bitmap.h"

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

namespace {

// A white letter on black, as the engine takes it; built once per size.
const cv::Mat& LetterMask(int side) {
    static std::map<int, cv::Mat> masks;
    cv::Mat& m = masks[side];
    if (m.empty()) {
        m = cv::Mat::zeros(side, side, CV_8UC1);
        const double f = side / 2000.0;
        cv::putText(m, "R", cv::Point((int)(240 * f), (int)(1760 * f)), cv::FONT_HERSHEY_SIMPLEX, 64.0 * f,
                    cv::Scalar::all(255), (int)(280 * f), cv::LINE_8);
    }
    return m;
}

void ResetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakResidentMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

enum Stage { kSkeleton, kSplit, kColumns };

void BM_Stage(benchmark::State& state, Stage stage) {
    const int side = (int)state.range(0);
    const cv::Mat& mask = LetterMask(side);
    ostrel::SetWorkerThreads((int)state.range(1));
    ResetPeakResident();
    double seconds = 0.0;
    size_t columns = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        ostrel::CSegmentBitmap engine;
        auto t0 = Clock::now();
        engine.BuildSkeleton(mask, 0);
        if (stage == kSkeleton) seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (stage >= kSplit) {
            t0 = Clock::now();
            engine.SplitRegions();
            if (stage == kSplit) seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        if (stage == kColumns) {
            t0 = Clock::now();
            engine.BuildColumns();
            seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        }
        columns = engine.m_Columns.size() + engine.m_Pieces.size();
    }
    ostrel::SetWorkerThreads(0);
    state.counters["ms_per_call"] = seconds * 1000.0 / (double)state.iterations();
    state.counters["peak_rss_MB"] = PeakResidentMB();
    state.counters["pieces"] = (double)columns;
}

void BM_BuildSkeleton(benchmark::State& state) { BM_Stage(state, kSkeleton); }
void BM_SplitRegions(benchmark::State& state) { BM_Stage(state, kSplit); }
void BM_BuildColumns(benchmark::State& state) { BM_Stage(state, kColumns); }

void BM_DistanceTransform(benchmark::State& state) {
    const cv::Mat& mask = LetterMask((int)state.range(0));
    ResetPeakResident();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        cv::Mat distance;
        cv::distanceTransform(mask, distance, cv::DIST_L2, 3, CV_32F);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms_per_call"] = seconds * 1000.0 / (double)state.iterations();
    state.counters["peak_rss_MB"] = PeakResidentMB();
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int threads : {1, 4}) b->Args({2000, threads});
    for (int threads : {1, 4}) b->Args({4000, threads});
    for (int threads : {1, 4}) b->Args({10000, threads})->Iterations(1);
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_DistanceTransform)->Arg(2000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSkeleton)->Apply(Sizes);
BENCHMARK(BM_SplitRegions)->Apply(Sizes);
BENCHMARK(BM_BuildColumns)->Apply(Sizes);

BENCHMARK_MAIN();
