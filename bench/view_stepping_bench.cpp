// 10,000 steps of one stitch (command 32903 through the command route: the step, the repaint of
// the changed area, keeping the cursor in sight, the status texts) on a design of a million
// stitches, beside 10,000 calls of the design model's StepCursorForward alone. Goal: the command
// costs at most twice the bare step.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

#include "app/nrvembdoc.h"
#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "view/nrvembview.h"

namespace {

constexpr int kStitches = 1000000;
constexpr int kSteps = 10000;

// A frame with the command route and a status bar that takes the texts.
class BenchFrame : public CFrameServices {
public:
    CCommandRegistry reg;
    CString status[4];
    CCommandRegistry* GetCommands() override { return &reg; }
    CNrvStyle* GetDocumentStyle(CNrvEmbDoc* doc) override { return doc ? doc->GetStyle() : nullptr; }
    void SetStatusStitchNumber(const CString& t) override { status[0] = t; }
    void SetStatusSize(const CString& t) override { status[1] = t; }
    void SetStatusStitchInfo(const CString& t) override { status[2] = t; }
};

std::vector<CPoint> MakePoints()
{
    std::vector<CPoint> pts;
    pts.reserve(kStitches);
    for (int i = 0; i < kStitches; ++i) pts.emplace_back(5700000 + 300 * (i % 2000), 5850000 + 300 * (i / 2000));
    return pts;
}

struct Window {
    CFrameServices* previous = nullptr;
    BenchFrame frame;
    CNrvEmbDoc doc;
    CNrvEmbView* view = nullptr;
    Window()
    {
        previous = &g_FrameServices();
        g_SetFrameServices(&frame);
        g_nScreenAdjustWidth = 4000;
        g_dTrueScale = 0.5;
        g_nWorkMode = -1;
        CNrvStyle& s = *doc.GetStyle();
        modeltest::Append(s, MakePoints());
        s.CountAllStitches();
        view = new CNrvEmbView(&doc);
        view->resize(1280, 800);
        view->OnInitialUpdate();
    }
    ~Window()
    {
        delete view;
        g_SetFrameServices(previous);
    }
};

void BM_StepCommand(benchmark::State& state)
{
    Window w;
    CNrvStyle& s = *w.doc.GetStyle();
    for (auto _ : state) {
        state.PauseTiming();
        s.SetStitchCursor(1);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) w.frame.reg.TriggerCommand(32903);
        benchmark::DoNotOptimize(s.GetCursorStitchNumber());
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_StepCommand)->Unit(benchmark::kMillisecond);

void BM_StepCursorForwardAlone(benchmark::State& state)
{
    Window w;
    CNrvStyle& s = *w.doc.GetStyle();
    for (auto _ : state) {
        state.PauseTiming();
        s.SetStitchCursor(1);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) benchmark::DoNotOptimize(s.StepCursorForward(1));
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_StepCursorForwardAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
