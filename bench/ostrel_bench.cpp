// Thinning a 2000 x 2000 mask of a thick letter: CThinBitmap::Thin at 1 and 4 threads, and
// OpenCV's contrib thinning (Zhang-Suen) on the same letter. Each reports its time per call and
// the peak resident memory while it ran.
#include <benchmark/benchmark.h>

#include "parallel.h"
#include "thin_bitmap.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>

#include <chrono>
#include <fstream>
#include <string>

namespace {

// Black letter on white, as the thinning takes it.
const cv::Mat& LetterMask() {
    static const cv::Mat mask = [] {
        cv::Mat m(2000, 2000, CV_8UC1, cv::Scalar::all(255));
        cv::putText(m, "R", cv::Point(240, 1760), cv::FONT_HERSHEY_SIMPLEX, 64.0, cv::Scalar::all(0), 280, cv::LINE_8);
        return m;
    }();
    return mask;
}

// The peak is reset before a run, so each benchmark reports its own.
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}
double PeakResidentMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

template <class F>
void Measure(benchmark::State& state, F&& run) {
    ResetPeakResident();
    double seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["ms_per_call"] = seconds * 1000.0 / (double)state.iterations();
    state.counters["peak_rss_MB"] = PeakResidentMB();
}

void BM_ThinBitmap(benchmark::State& state) {
    const cv::Mat& mask = LetterMask();
    ostrel::SetWorkerThreads((int)state.range(0));
    size_t paths = 0;
    int rounds = 0;
    Measure(state, [&] {
        ostrel::CThinBitmap thin;
        thin.Thin(mask, 0);
        paths = thin.m_Paths.size();
        rounds = thin.m_nRounds;
    });
    ostrel::SetWorkerThreads(0);
    state.counters["rounds"] = rounds;
    state.counters["paths"] = (double)paths;
}
BENCHMARK(BM_ThinBitmap)->ArgName("threads")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_XimgprocThinning(benchmark::State& state) {
    cv::Mat shape;
    cv::bitwise_not(LetterMask(), shape);  // foreground 255 for OpenCV
    Measure(state, [&] {
        cv::Mat skeleton;
        cv::ximgproc::thinning(shape, skeleton, cv::ximgproc::THINNING_ZHANGSUEN);
        benchmark::DoNotOptimize(skeleton.data);
    });
}
BENCHMARK(BM_XimgprocThinning)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
