// The segmentation engine's three stages on a letter mask of 2000, 4000 and 10000 pixels a side, at
// 1 and 4 threads, beside OpenCV's distance transform alone on the same mask. Each reports the
// time of its stage per call, the pages it faulted in and the peak resident memory while it ran
// (the earlier stages a stage needs run untimed, but count towards the peak).
#include <benchmark/benchmark.h>

#include "parallel.h"
#include "segment_bitmap.h"

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

// A white letter "R" with a dot on black, as the engine takes it, built once per size from one
// set of polygons in unit coordinates scaled to the side (eight fraction bits), so every size
// shows the same shape: a stem, a bowl round a hole, a slanted leg and a round dot.
std::vector<std::vector<cv::Point>> LetterPolygons(int side) {
    const double kPi = 3.14159265358979323846;
    auto at = [side](double x, double y) {
        return cv::Point((int)std::lround(x * side * 256.0), (int)std::lround(y * side * 256.0));
    };
    std::vector<std::vector<cv::Point>> polys;
    polys.push_back({at(0.14, 0.10), at(0.32, 0.10), at(0.32, 0.90), at(0.14, 0.90)});  // stem
    // The bowl: a half ring from the stem's top to its middle, its hole a second polygon.
    std::vector<cv::Point> outer{at(0.30, 0.10)}, inner{at(0.30, 0.23)};
    for (int i = 0; i <= 64; ++i) {
        const double a = -kPi / 2 + kPi * i / 64;
        outer.push_back(at(0.46 + 0.26 * std::cos(a), 0.32 + 0.22 * std::sin(a)));
        inner.push_back(at(0.46 + 0.12 * std::cos(a), 0.32 + 0.09 * std::sin(a)));
    }
    outer.push_back(at(0.30, 0.54));
    inner.push_back(at(0.30, 0.41));
    polys.push_back(std::move(outer));
    polys.push_back(std::move(inner));
    polys.push_back({at(0.40, 0.50), at(0.58, 0.50), at(0.90, 0.90), at(0.70, 0.90)});  // leg
    std::vector<cv::Point> dot;
    for (int i = 0; i < 48; ++i) {
        const double a = 2 * kPi * i / 48;
        dot.push_back(at(0.86 + 0.07 * std::cos(a), 0.16 + 0.07 * std::sin(a)));
    }
    polys.push_back(std::move(dot));
    return polys;
}

const cv::Mat& LetterMask(int side) {
    static std::map<int, cv::Mat> masks;
    cv::Mat& m = masks[side];
    if (m.empty()) {
        m = cv::Mat::zeros(side, side, CV_8UC1);
        const auto polys = LetterPolygons(side);
        // Stem, bowl (with its hole), leg and dot each filled on their own, so overlaps join.
        cv::fillPoly(m, std::vector<std::vector<cv::Point>>{polys[0]}, cv::Scalar::all(255), cv::LINE_8, 8);
        cv::fillPoly(m, std::vector<std::vector<cv::Point>>{polys[1], polys[2]}, cv::Scalar::all(255), cv::LINE_8, 8);
        for (size_t i = 3; i < polys.size(); ++i)
            cv::fillPoly(m, std::vector<std::vector<cv::Point>>{polys[i]}, cv::Scalar::all(255), cv::LINE_8, 8);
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

// Pages faulted in by the whole process so far: first touches of freshly mapped memory, which
// on a virtual machine cost tens of microseconds each.
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

enum Stage { kSkeleton, kSplit, kColumns };

void BM_Stage(benchmark::State& state, Stage stage) {
    const int side = (int)state.range(0);
    const cv::Mat& mask = LetterMask(side);
    ostrel::SetWorkerThreads((int)state.range(1));
    ResetPeakResident();
    double seconds = 0.0;
    long faults = 0;
    size_t columns = 0;
    using Clock = std::chrono::steady_clock;
    // Times one step and counts the pages it touched for the first time, where that cost
    // belongs to the stage measured.
    auto run = [&](bool timed, auto&& step) {
        const long f0 = MinorFaults();
        const auto t0 = Clock::now();
        step();
        if (!timed) return;
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        faults += MinorFaults() - f0;
    };
    for (auto _ : state) {
        ostrel::CSegmentBitmap engine;
        run(stage == kSkeleton, [&] { engine.BuildSkeleton(mask, 0); });
        if (stage >= kSplit) run(stage == kSplit, [&] { engine.SplitRegions(); });
        if (stage == kColumns) run(true, [&] { engine.BuildColumns(); });
        columns = engine.m_Columns.size() + engine.m_Pieces.size();
    }
    ostrel::SetWorkerThreads(0);
    state.counters["ms_per_call"] = seconds * 1000.0 / (double)state.iterations();
    state.counters["peak_rss_MB"] = PeakResidentMB();
    state.counters["page_faults"] = (double)faults / (double)state.iterations();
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
