// The stitch list pane over a design of a million stitches: SetView to the grid's first paint
// (goal under 1 s), a far SetCurrentStitch with the repaint (goal under 20 ms), the rows made
// again after a filter change, and the memory the rows take (counter "bytes_per_row").
#include <benchmark/benchmark.h>

#include <QApplication>

#include <vector>

#include "app/nrvembdoc.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "panes/stitchlist_bar.h"
#include "panes/stitchlist_grid.h"

namespace {

constexpr int kStitches = 1000000;

std::vector<CPoint> MakePoints()
{
    std::vector<CPoint> pts;
    pts.reserve(kStitches);
    for (int i = 0; i < kStitches; ++i)
        pts.emplace_back(modeltest::O + 3000 * (i % 200), modeltest::O + 3000 * ((i / 200) % 100));
    return pts;
}

struct List {
    CNrvEmbDoc doc;
    CStitchlistBar bar{QStringLiteral("list")};
    List()
    {
        CNrvStyle& s = *doc.GetStyle();
        modeltest::Append(s, MakePoints());
        s.CountAllStitches();
        s.SetStitchCursor(1);
        bar.resize(300, 800);
        bar.show();
        QCoreApplication::processEvents();
    }
    CNrvStyle* Style() { return doc.GetStyle(); }
};

// Made once after the application and gone before it.
List* g_pList = nullptr;

List& Shared() { return *g_pList; }

void BM_SetViewToFirstPaint(benchmark::State& state)
{
    List& l = Shared();
    for (auto _ : state) {
        l.bar.SetView(nullptr);
        l.bar.SetView(l.Style());
        l.bar.GetGrid()->viewport()->repaint();
    }
}
BENCHMARK(BM_SetViewToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_FarCurrentStitchWithRepaint(benchmark::State& state)
{
    List& l = Shared();
    l.bar.SetView(l.Style());
    int n = 0;
    for (auto _ : state) {
        const int stitch = (n++ % 2) ? 10 : kStitches - 10;
        l.bar.SetCurrentStitch(stitch);
        l.bar.GetGrid()->viewport()->repaint();
    }
}
BENCHMARK(BM_FarCurrentStitchWithRepaint)->Unit(benchmark::kMillisecond);

void BM_RebuildAfterFilterChange(benchmark::State& state)
{
    List& l = Shared();
    l.bar.SetView(l.Style());
    CVirtualGridCtrl* g = l.bar.GetGrid();
    int n = 0;
    for (auto _ : state) {
        g->m_bGeometryFilter = n++ % 2;
        g->Rebuild();
    }
    g->m_bGeometryFilter = 0;
    state.counters["bytes_per_row"] = (double)g->GetRowBytes();
}
BENCHMARK(BM_RebuildAfterFilterChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_pList = new List;
    benchmark::RunSpecifiedBenchmarks();
    delete g_pList;
    benchmark::Shutdown();
    return 0;
}
