// The simulation window at 800 x 600 on Xvfb with llvmpipe: SetSegments for a design of 200,000
// and of 1,000,000 stitches in 40 segments, and the frames per second over 200 camera steps, each
// a key press drawn and swapped before the next (goal: 30 frames a second at 200,000 stitches).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <cstdio>

#include "common/records.h"
#include "view/simulation_wnd.h"
#include "view/tests/gl/virtual_display.h"

namespace {

constexpr int kSegments = 40;
constexpr int kSteps = 200;

// Fill rows as a tatami fill sews them: 3 mm stitches back and forth, rows 0.4 mm apart; each
// segment a block of its own colour, the blocks laid out five by eight.
void MakeSegments(CObList& out, int stitches)
{
    const int per = stitches / kSegments;
    const int perRow = 40;
    const int rows = (per + perRow - 1) / perRow;
    for (int s = 0; s < kSegments; ++s) {
        auto* seg = new CSimSegment;
        seg->m_clrThread = (int)RGB(40 + s * 5, 200 - s * 4, (s * 37) % 256);
        const int x0 = (s % 5) * perRow * 3000, y0 = (s / 5) * rows * 400;
        for (int i = 0; i < per; ++i) {
            const int row = i / perRow, col = i % perRow;
            CStitchPos st;
            st.x = x0 + 3000 * (row % 2 ? perRow - 1 - col : col);
            st.y = y0 + row * 400;
            seg->m_listStitch.AddTail(st);
        }
        out.AddTail(seg);
    }
}

struct Host {
    QDialog dialog;
    CSimulationWnd* wnd;
    Host()
    {
        dialog.resize(800, 600);
        wnd = new CSimulationWnd(&dialog);
        wnd->setGeometry(0, 0, 800, 600);
        dialog.show();
        WaitFrame();
    }
    void WaitFrame()
    {
        QEventLoop loop;
        QObject::connect(wnd, &QOpenGLWidget::frameSwapped, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        wnd->update();
        loop.exec();
    }
};

void BM_SimulationSetSegments(benchmark::State& state)
{
    Host host;
    for (auto _ : state) {
        state.PauseTiming();
        CObList segments;
        MakeSegments(segments, (int)state.range(0));
        state.ResumeTiming();
        host.wnd->SetSegments(segments);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SimulationSetSegments)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SimulationCameraSteps(benchmark::State& state)
{
    Host host;
    CObList segments;
    MakeSegments(segments, (int)state.range(0));
    host.wnd->SetSegments(segments);
    host.WaitFrame();
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i) {
            QEventLoop loop;
            QObject::connect(host.wnd, &QOpenGLWidget::frameSwapped, &loop, &QEventLoop::quit);
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            QKeyEvent key(QEvent::KeyPress, i % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            host.wnd->PreTranslateMessage(&key);
            loop.exec();
        }
    }
    state.counters["frames_per_second"] = benchmark::Counter((double)state.iterations() * kSteps, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulationCameraSteps)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    CVirtualDisplay display;
    if (!display.Start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
