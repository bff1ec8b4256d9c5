// Copy (57634) and paste (57637) of a selection of ten runs of 100,000 stitches each through the
// command route and QClipboard, beside the same copy and paste with the archive bytes handed over
// as a plain copy in memory (write, copy the bytes, read, paste). Goal: the commands cost at most
// three times the plain hand-over.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>

#include <vector>

#include "app/nrvembdoc.h"
#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/clipboard_objects.h"
#include "model/nrvstyle.h"
#include "primitives/nrvstitch.h"
#include "primitives/run_object.h"
#include "view/nrvembview.h"

namespace {

// Times one copy and paste of a million selected stitches in two ways: by triggering the two
// commands in a registry, and by calling the model's clone, write, read and paste steps directly.
// Both benchmarks build their own Window, which fills a document, installs its frame services and
// then creates the view, and select the sources once. An iteration ends by taking the paste back
// with the timer paused, so the next one starts from the same ten selected runs.
constexpr int O = DESIGN_ORIGIN;
constexpr int kRuns = 10;
constexpr int kStitchesPerRun = 100000;

class BenchFrame : public CFrameServices {
public:
    CCommandRegistry reg;
    CCommandRegistry* GetCommands() override { return &reg; }
    CNrvStyle* GetDocumentStyle(CNrvEmbDoc* doc) override { return doc ? doc->GetStyle() : nullptr; }
};

// The destructor body deletes the view, while doc and frame are members and go only after it; so
// the view outlives neither its document nor the frame installed for it.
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
        g_nWorkMode = 100;
        g_nPastePlaceType = 0;
        CNrvStyle& s = *doc.GetStyle();
        for (int r = 0; r < kRuns; ++r) {
            CList<CTPoint, CTPoint> pts;
            pts.AddTail(CTPoint(O, O + 1000 * r));
            pts.AddTail(CTPoint(O + 5000, O + 1000 * r));
            auto* run = new CNrvPRun(&s, pts, RUN_KIND_RUN, 0);
            RECT rc;
            s.InsertObject(&rc, run, 0);
            // The stitches are set after the insertion, which may generate its own.
            CStitchPosList& list = run->GetStitch()->m_listStitch;
            list.RemoveAll();
            for (int i = 0; i < kStitchesPerRun; ++i) {
                // Rows of 1000 stitches, 30 units apart both ways: in run 2, stitch 2500 lies at x
                // = O + 15000 and y = O + 2000 + 60.
                CStitchPos st(O + 30 * (i % 1000), O + 1000 * r + 30 * (i / 1000));
                st.bFirst = i == 0;
                st.bLast = i + 1 == kStitchesPerRun;
                list.AddTail(st);
            }
            // The list was replaced by hand, so the bounds are worked out again before the
            // stitches are counted and the view is built.
            run->RecalcBounds();
        }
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
    void SelectSources(int sources)
    {
        CNrvStyle& s = *doc.GetStyle();
        int i = 0;
        // Objects past the first `sources` are deselected, not left as they were.
        for (POSITION p = s.m_listObject.GetHeadPosition(); p; ++i)
            static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p))->SetSelected(i < sources);
        s.UpdateSelectionRect();
    }
    // Takes the pasted copies out again.
    void UndoPaste()
    {
        RECT rc;
        doc.GetStyle()->Undo(rc);
        // Emptied so that what an undo leaves for redoing does not pile up from one iteration to
        // the next.
        doc.GetStyle()->FreeRedoList();
        SelectSources(kRuns);
    }
};

void BM_CopyPasteThroughClipboard(benchmark::State& state)
{
    Window w;
    w.SelectSources(kRuns);
    for (auto _ : state) {
        w.frame.reg.TriggerCommand(57634);
        w.frame.reg.TriggerCommand(57637);
        state.PauseTiming();
        w.UndoPaste();
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRuns * kStitchesPerRun);
}
BENCHMARK(BM_CopyPasteThroughClipboard)->Unit(benchmark::kMillisecond);

void BM_CopyPasteInMemory(benchmark::State& state)
{
    Window w;
    w.SelectSources(kRuns);
    CNrvStyle& s = *w.doc.GetStyle();
    for (auto _ : state) {
        CObList objects;
        CList<int, int> ids;
        s.CloneSelectedObjects(objects);
        s.GetSelectedIdsInStitchOrder(ids);
        const std::vector<BYTE> bytes = WriteClipboardObjects(objects, ids);
        // The clones are deleted as soon as they are written, because the same two lists, emptied
        // below, then take the objects read back.
        for (POSITION p = objects.GetHeadPosition(); p;) delete objects.GetNext(p);
        objects.RemoveAll();
        ids.RemoveAll();
        const std::vector<BYTE> handed(bytes);
        ReadClipboardObjects(handed, &s, objects, ids);
        s.DeselectAll();
        s.RaiseLastObjectId(ids);
        s.PasteObjects(objects, ids);
        state.PauseTiming();
        w.UndoPaste();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRuns * kStitchesPerRun);
}
BENCHMARK(BM_CopyPasteInMemory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, since that is when Qt picks its platform; a value
    // given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
