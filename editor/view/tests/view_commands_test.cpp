// The view's commands as a user reaches them: through the command route (TriggerCommand), the
// panes' messages, the popup menus through the dialog seam, and the keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <map>
#include <vector>

#include "afxvkeys.h"
#include "app/nrvembdoc.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "primitives/guide_line.h"
#include "records/draw_para.h"
#include "records/property_page_state.h"
#include "tools/nrvtool.h"
#include "view/nrvembview.h"

namespace {

using namespace modeltest;

// Makes the application once and leaves it for the later tests of the process. The statics are
// needed because QApplication keeps referring to argc and argv.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// A frame that records what the view shows in it.
class RecordingFrame : public CFrameServices {
public:
    CCommandRegistry reg;
    // Keyed by the pane numbers used in the setters below: 0, 2, 4 and 6.
    std::map<int, CString> status;
    std::vector<std::pair<int, int>> pages;
    SIZE_BAR_VALUES bar;  // what the bar holds
    int barShown = 0;
    int selectedColour = -1;
    CCommandRegistry* GetCommands() override { return &reg; }
    CNrvStyle* GetDocumentStyle(CNrvEmbDoc* doc) override { return doc ? doc->GetStyle() : nullptr; }
    void SetStatusStitchNumber(const CString& t) override { status[0] = t; }
    void SetStatusSize(const CString& t) override { status[2] = t; }
    void SetStatusStitchType(const CString& t) override { status[4] = t; }
    void SetStatusStitchInfo(const CString& t) override { status[6] = t; }
    void SelectPropertyPage(int page, int extra) override { pages.emplace_back(page, extra); }
    void SetSizeBarValues(const SIZE_BAR_VALUES& v) override
    {
        // GetSizeBarValues hands back this same record, so a test can write to it to play the user
        // typing in the bar and then read what the view put there.
        bar = v;
        ++barShown;
    }
    void GetSizeBarValues(SIZE_BAR_VALUES& v) override { v = bar; }
    void SelectPaletteColor(int index) override { selectedColour = index; }
};

// Records the keys and activations that reach it.
class Probe : public CNrvTool {
public:
    using CNrvTool::CNrvTool;
    std::vector<UINT> keys;
    int activations = 0;
    // Does not call the base class, so a recorded key has no further effect on the design.
    void OnKeyDown(DRAW_PARA* dp) override { keys.push_back(dp->nChar); }
    void Activate(DRAW_PARA* dp) override
    {
        ++activations;
        CNrvTool::Activate(dp);
    }
};

// An embroidery object of a given type code that keeps its stitches.
KeptRun* Add(CNrvStyle& s, int type, int y, int n = 3, int selected = 1)
{
    // The y argument is a row number: each row lies 1000 units below the last. Objects come
    // selected unless the caller passes 0, so adding one can change what a command acts on.
    KeptRun* o = Append(s, Row(n, O, O + 1000 * y), type);
    o->SetSelected(selected);
    return o;
}

// Puts a shown view over a fresh document into a recording frame, with the global settings pinned
// to known values. Tests drive it through Run and read the outcome from the document, the view's
// fields and the frame's records.
class ViewCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        previous = &g_FrameServices();
        // Comes before the view is made, so that whatever the view asks of its frame from
        // construction on reaches the recorder.
        g_SetFrameServices(&frame);
        g_nScreenAdjustWidth = 4000;
        g_dTrueScale = 0.5;
        g_bSndDispBuff = 0;
        g_bShowCenterGuideLine = 0;
        g_bScrollScreenMode = 0;
        g_bUseInchSize = 0;
        g_nWorkMode = 100;
        view = new CNrvEmbView(&doc);
        view->show();
        // The difference is what the scroll bars and frame take up; adding it back gives a
        // viewport of exactly 640 by 480 pixels.
        const QSize extra = view->size() - view->viewport()->size();
        view->resize(640 + extra.width(), 480 + extra.height());
        QCoreApplication::processEvents();
        view->OnInitialUpdate();
        // From here on dialogs and menus are answered from the seam's queues instead of waiting
        // for a user.
        g_DialogSeam().SetScripted(true);
    }
    void TearDown() override
    {
        g_DialogSeam().SetScripted(false);
        // The view goes while the recording frame is still installed and the document it shows
        // still exists; both are members and outlive this call.
        delete view;
        g_SetFrameServices(previous);
        g_nScreenAdjustWidth = saved.adjust;
        g_dTrueScale = saved.scale;
        g_bSndDispBuff = saved.buff;
        g_bShowCenterGuideLine = saved.guides;
        g_bScrollScreenMode = saved.scroll;
        g_bUseInchSize = saved.inch;
        g_nWorkMode = saved.mode;
        g_nLanguange = saved.language;
    }
    CNrvStyle& S() { return *doc.GetStyle(); }
    BOOL Run(UINT id) { return frame.reg.TriggerCommand(id); }
    // The check mark and enabled state of a command as its menu item shows them.
    std::pair<bool, bool> State(UINT id)
    {
        // AddCommand supplies the action and UpdateCommand lets the command's handler set it, so
        // both steps must come before the state is read. The pair is check mark first, enabled
        // second.
        QAction* a = frame.reg.AddCommand(id, CString(L"x"));
        frame.reg.UpdateCommand(id);
        return {a->isChecked(), a->isEnabled()};
    }
    Probe* ProbeAt(int id)
    {
        auto* probe = new Probe(view);
        // The current-tool pointer has to move to the probe before the old tool is deleted, or it
        // would be left pointing at freed memory.
        if (view->m_pCurTool == view->m_pTools[id]) view->m_pCurTool = probe;
        delete view->m_pTools[id];
        view->m_pTools[id] = probe;
        return probe;
    }

    // The initialisers run when the fixture is constructed, before SetUp changes the globals, so
    // they hold the values TearDown must put back.
    struct Saved {
        int adjust = g_nScreenAdjustWidth, buff = g_bSndDispBuff, guides = g_bShowCenterGuideLine;
        int scroll = g_bScrollScreenMode, inch = g_bUseInchSize, mode = g_nWorkMode, language = g_nLanguange;
        double scale = g_dTrueScale;
    } saved;
    CFrameServices* previous = nullptr;
    RecordingFrame frame;
    CNrvEmbDoc doc;
    CNrvEmbView* view = nullptr;
};

// ---- property-page decision ------------------------------------------------------------------------

std::vector<int> Bits(const int* state, int from)
{
    // Turns one block of twelve flags into the positions that are set: 0, 1, 0, 1 followed by
    // zeros gives {1, 3}.
    std::vector<int> v;
    for (int i = 0; i < 12; ++i)
        if (state[from + i]) v.push_back(i);
    return v;
}

// The 48 ints are four blocks of twelve: fill checks from 0, effect checks from 12, fill enables
// from 24 and effect enables from 36. Checks and enables are independent, so a kind can be marked
// while it is disabled.
TEST(PageDecision, ToolAndDefaultKindGiveTheFortyEightInts)
{
    CStitchEffect defaults;
    // The two switches turned on here are the marks at 0 and 3 that each case expects in the
    // effect checks, whatever the tool.
    defaults.m_Jump.m_bUse = 1;
    defaults.m_Underlay.m_Layer[0].m_bUse = 1;
    defaults.m_Short.m_bUse = 0;
    struct Case {
        int tool, kind;
        std::vector<int> fillChecks, fillEnables, effectEnables;
    };
    const std::vector<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    const Case cases[] = {
        // Column input, tatami: seven kinds, tatami checked, every effect but the overlap corner.
        {4, FILL_TATAMI, {1}, {0, 1, 2, 3, 4, 6, 7}, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
        // Star input, satin: zigzag alone; satin keeps its mark though disabled; no effect.
        {16, FILL_SATIN, {0}, {2}, {}},
        {6, FILL_MOTIF, {5}, {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}, {0, 11}},
        {8, FILL_CONTOUR, {6}, {0, 1, 2, 3, 4, 6, 7}, {0, 1, 7, 11}},
        {9, FILL_SEQUIN, {}, all, {0, 11}},
        {21, FILL_SATIN, {0}, all, all},
    };
    for (const Case& c : cases) {
        int state[48] = {};
        CNrvEmbView::DecideToolPages(c.tool, c.kind, defaults, state);
        EXPECT_EQ(Bits(state, 0), c.fillChecks) << c.tool;
        EXPECT_EQ(Bits(state, 24), c.fillEnables) << c.tool;
        EXPECT_EQ(Bits(state, 36), c.effectEnables) << c.tool;
        EXPECT_EQ(Bits(state, 12), (std::vector<int>{0, 3})) << c.tool;  // the default switches
    }
}

TEST_F(ViewCommands, SelectionDecidesFromItsObjectKinds)
{
    Add(S(), 10, 0);
    KeptRun* complexFill = Add(S(), 13, 1);
    view->UpdatePropertyPages();
    // The kinds in a mixed selection add up: the complex fill alone lacks 6 and 7, and the column
    // beside it brings them in.
    EXPECT_EQ(Bits(view->m_pageState, 24).size(), 12u);  // column and complex: all twelve
    // Only the complex fill: all but contour and straight line.
    S().DeselectAll();
    complexFill->SetSelected(1);
    view->UpdatePropertyPages();
    EXPECT_EQ(Bits(view->m_pageState, 24), (std::vector<int>{0, 1, 2, 3, 4, 5, 8, 9, 10, 11}));
    // Runs only: no fill kind.
    S().DeselectAll();
    // The new run comes selected, so after DeselectAll it is the whole selection.
    Add(S(), 15, 2);
    view->UpdatePropertyPages();
    EXPECT_TRUE(Bits(view->m_pageState, 24).empty());
    EXPECT_EQ(State(32918), std::make_pair(false, false));
}

TEST_F(ViewCommands, ApplyWithoutSelectionChangesTheDefaultsOnly)
{
    NRV_PARAMETER_SET set;
    set.fill.m_nStitchType = FILL_GRID;
    set.effect.m_Jump.m_bUse = 0;
    set.outline.m_nStitchType = OUTLINE_ROPE_RUN;
    const int steps = (int)S().m_listUndo.GetCount();
    view->ApplyParameterSet(set);
    EXPECT_EQ(S().m_DefFillType.m_nStitchType, FILL_GRID);
    EXPECT_EQ(S().m_DefOutlineType.m_nStitchType, OUTLINE_ROPE_RUN);
    // The flag is the opposite of the default jump switch, which the set turns off.
    EXPECT_EQ(view->m_bManualStitchLimit, 1);
    // A change of defaults is not an edit of the design and leaves no undo step.
    EXPECT_EQ((int)S().m_listUndo.GetCount(), steps);
}

// ---- stitch-property commands ----------------------------------------------------------------------

TEST_F(ViewCommands, GenerateTogglesTheSelectionAndOnlyInSelectMode)
{
    std::vector<KeptRun*> o;
    for (int i = 0; i < 4; ++i) o.push_back(Add(S(), 15, i));
    RECT rc;
    // The fourth off, then all four selected: only it is generated.
    S().DeselectAll();
    o[3]->SetSelected(1);
    // Objects start out generated, so this call turns the fourth one off and leaves the selection
    // mixed.
    S().GenerateStitchesForSelection(&rc);
    ASSERT_FALSE(o[3]->IsGenerated());
    for (KeptRun* x : o) x->SetSelected(1);
    EXPECT_EQ(State(32911), std::make_pair(false, true));
    // A mixed selection is generated as a whole; only when all of it is generated does the next
    // run turn it off. Flipping each object by itself would leave the fourth unlike the others.
    ASSERT_TRUE(Run(32911));
    for (KeptRun* x : o) EXPECT_TRUE(x->IsGenerated());
    EXPECT_EQ(State(32911), std::make_pair(true, true));
    ASSERT_TRUE(Run(32911));
    for (KeptRun* x : o) EXPECT_FALSE(x->IsGenerated());
    EXPECT_EQ(State(32911).first, false);

    // An input tool current: no step, the redo list stays.
    S().Undo(rc);
    ASSERT_EQ(S().m_listRedo.GetCount(), 1);
    const int steps = (int)S().m_listUndo.GetCount();
    Run(32868);  // centre input: nothing to convert
    ASSERT_EQ(view->m_nCurToolId, 8);
    // Calls the handler itself, so its own test of the current tool is what stops it, not a
    // disabled menu item.
    view->OnGenerateStitches();
    EXPECT_EQ((int)S().m_listUndo.GetCount(), steps);
    EXPECT_EQ(S().m_listRedo.GetCount(), 1);
}

TEST_F(ViewCommands, CornerSwitchesExcludeEachOtherInObjectsAndDefaults)
{
    // Defaults: bevel and cap on, then overlap on turns both off.
    S().m_DefEffect.m_SmartAngle.m_bMitre = 1;
    S().m_DefEffect.m_SmartAngle.m_bCap = 1;
    view->UpdatePropertyPages();
    ASSERT_TRUE(Run(32956));
    EXPECT_EQ(S().m_DefEffect.m_SmartAngle.m_bOverlap, 1);
    EXPECT_EQ(S().m_DefEffect.m_SmartAngle.m_bMitre, 0);
    EXPECT_EQ(S().m_DefEffect.m_SmartAngle.m_bCap, 0);
    // Turning bevel on clears overlap but does not bring back the cap that overlap turned off.
    ASSERT_TRUE(Run(32954));  // bevel on: overlap off, cap as it was
    EXPECT_EQ(S().m_DefEffect.m_SmartAngle.m_bOverlap, 0);
    EXPECT_EQ(S().m_DefEffect.m_SmartAngle.m_bCap, 0);

    // Objects: a centre fill with bevel and cap on.
    KeptRun* o = Add(S(), 12, 0);
    CStitchEffect e;
    o->GetEffect(e);
    e.m_SmartAngle.m_bMitre = e.m_SmartAngle.m_bCap = 1;
    e.m_SmartAngle.m_bOverlap = 0;
    // GetEffect filled a local record, so the changes reach the object only through this call.
    o->SetEffect(e);
    // The enabled state of the effect commands comes from the page state, which has to be worked
    // out again after the selection changes.
    view->UpdatePropertyPages();
    ASSERT_TRUE(State(32956).second);
    const int steps = (int)S().m_listUndo.GetCount();
    ASSERT_TRUE(Run(32956));
    o->GetEffect(e);
    EXPECT_EQ(e.m_SmartAngle.m_bOverlap, 1);
    EXPECT_EQ(e.m_SmartAngle.m_bMitre, 0);
    EXPECT_EQ(e.m_SmartAngle.m_bCap, 0);
    // Three switches change, yet the user takes them back with a single undo.
    EXPECT_EQ((int)S().m_listUndo.GetCount(), steps + 1);
    EXPECT_EQ(S().m_DefEffect.m_SmartAngle.m_bMitre, 1);  // the defaults stay
}

TEST_F(ViewCommands, JumpSwitchLeavesTheLimitFlagAsTheDefaultSays)
{
    // With a stitched selection the objects toggle; the flag still follows the default.
    Add(S(), 15, 0);
    S().m_DefEffect.m_Jump.m_bUse = 1;
    view->UpdatePropertyPages();
    // With a selection the default stays at 1 and the flag is set to its opposite, 0. The second
    // run, with nothing selected, turns the default to 0 and the flag to 1.
    ASSERT_TRUE(Run(32936));
    EXPECT_EQ(S().m_DefEffect.m_Jump.m_bUse, 1);
    EXPECT_EQ(view->m_bManualStitchLimit, 0);
    S().DeselectAll();
    view->UpdatePropertyPages();
    ASSERT_TRUE(Run(32936));
    EXPECT_EQ(S().m_DefEffect.m_Jump.m_bUse, 0);
    EXPECT_EQ(view->m_bManualStitchLimit, 1);
    EXPECT_EQ(frame.pages.back(), std::make_pair(6, 1));
}

TEST_F(ViewCommands, ThreadWeightGoesIntoTheDefaultKindsSpacing)
{
    const int saved120 = g_nLineTypeOf120;
    // A made-up value, so that the 42 found later can only have come from this setting.
    g_nLineTypeOf120 = 42;
    S().m_DefFillType.m_nStitchType = FILL_STIPPLING;
    const CStitchFillType before = S().m_DefFillType;
    frame.pages.clear();
    ASSERT_TRUE(Run(33672));
    // Stippling is the default kind here, so the tatami spacing must stay untouched; it takes the
    // value only once tatami is the default.
    EXPECT_EQ(S().m_DefFillType.m_Tatami.m_nSpacing, before.m_Tatami.m_nSpacing);
    EXPECT_EQ(frame.pages.size(), 1u);  // the panel is still refreshed
    S().m_DefFillType.m_nStitchType = FILL_TATAMI;
    ASSERT_TRUE(Run(33672));
    EXPECT_EQ(S().m_DefFillType.m_Tatami.m_nSpacing, 42);
    EXPECT_TRUE(State(33672).first);
    EXPECT_FALSE(State(33670).first);
    // Put back by hand, since the fixture's saved settings do not include this one.
    g_nLineTypeOf120 = saved120;
}

TEST_F(ViewCommands, FillKindCompanionActsOnlyWhenItsKindIsEnabled)
{
    Add(S(), 21, 0);  // a star: zigzag only
    view->UpdatePropertyPages();
    S().m_DefFillType.m_nStitchType = FILL_SATIN;
    // The page state still describes the selected star, which allows zigzag alone. After
    // DeselectAll and a refresh the same command goes through.
    Run(32921);  // tatami's companion: disabled kind, nothing
    EXPECT_EQ(S().m_DefFillType.m_nStitchType, FILL_SATIN);
    S().DeselectAll();
    view->UpdatePropertyPages();
    Run(32921);
    EXPECT_EQ(S().m_DefFillType.m_nStitchType, FILL_TATAMI);
    EXPECT_TRUE(State(32920).first);
}

// ---- tool commands ---------------------------------------------------------------------------------

TEST_F(ViewCommands, ToolRowsSwitchSetTheModeAndTheirDefaults)
{
    struct Row {
        UINT command;
        int tool, mode;
    };
    for (const Row& r : {Row{32850, 0, 100}, Row{32854, 2, 101}, Row{33112, 21, 103}, Row{32866, 7, 104},
                         Row{32884, 16, 104}, Row{33294, 49, 104}}) {
        ASSERT_TRUE(Run(r.command)) << r.command;
        EXPECT_EQ(view->m_nCurToolId, r.tool) << r.command;
        EXPECT_EQ(g_nWorkMode, r.mode) << r.command;
        EXPECT_TRUE(State(r.command).first) << r.command;
    }
    EXPECT_EQ(S().m_DefFillType.m_nStitchType, FILL_SEQUIN);
    // Idle and colour pick keep the work mode.
    Run(32849);
    EXPECT_EQ(view->m_nCurToolId, 52);
    EXPECT_EQ(g_nWorkMode, 104);

    // Run twice with nothing convertible: tool 9 and outline type 20, then nothing at all.
    S().m_DefOutlineType.m_nStitchType = OUTLINE_ROPE_RUN;
    // The probe must be in its slot before the command runs, or the first activation would go
    // uncounted.
    Probe* run = ProbeAt(9);
    Run(32870);
    EXPECT_EQ(view->m_nCurToolId, 9);
    EXPECT_EQ(S().m_DefOutlineType.m_nStitchType, OUTLINE_RUN);
    // Set back on purpose: if the second run did anything, it would turn this into OUTLINE_RUN
    // again.
    S().m_DefOutlineType.m_nStitchType = OUTLINE_ROPE_RUN;
    Run(32870);
    EXPECT_EQ(run->activations, 1);
    // Still the idle tool. A repeated switch would have recorded 9 as the previous tool.
    EXPECT_EQ(view->m_nPrevToolId, 52);
    EXPECT_EQ(S().m_DefOutlineType.m_nStitchType, OUTLINE_ROPE_RUN);

    // Centre input turns a grid default into satin and keeps tatami.
    S().m_DefFillType.m_nStitchType = FILL_GRID;
    Run(32868);
    EXPECT_EQ(S().m_DefFillType.m_nStitchType, FILL_SATIN);
    // Leaves tool 8 first, so that the next centre input is a real change of tool.
    Run(32850);
    S().m_DefFillType.m_nStitchType = FILL_TATAMI;
    Run(32868);
    EXPECT_EQ(S().m_DefFillType.m_nStitchType, FILL_TATAMI);
}

TEST_F(ViewCommands, MoveWindowAndVectorEditCommands)
{
    Run(33112);
    // Moving the window changes the tool id to 100 but keeps the shape tool as the current object,
    // with the zoom mode on top. The work mode stays at the 103 that the shape tool set.
    CNrvTool* shape = view->m_pCurTool;
    EXPECT_FALSE(State(33436).first);
    ASSERT_TRUE(Run(33436));
    EXPECT_EQ(view->m_nCurToolId, 100);
    EXPECT_EQ(view->m_nPrevToolId, 21);
    EXPECT_EQ(view->m_pCurTool, shape);
    EXPECT_EQ(view->m_bZoomMode, 1);
    EXPECT_EQ(view->m_pZoomTool->m_nMode, 1);
    EXPECT_EQ(g_nWorkMode, 103);

    for (UINT id : {33567u, 33568u, 33569u, 33570u, 33571u, 33572u}) EXPECT_FALSE(State(id).second) << id;
    Run(33565);  // no vector object: disabled
    EXPECT_NE(view->m_nCurToolId, 58);
    // Sets the id directly, because the command for it is disabled while the design has no vector
    // object.
    view->SetCurrentAndPreviousToolId(58);
    // The vector edit tool with no curve picked: its edit commands wait for a pick.
    for (UINT id : {33567u, 33568u, 33569u, 33570u, 33571u, 33572u}) EXPECT_FALSE(State(id).second) << id;
}

TEST_F(ViewCommands, OppositeInputDoesNothingWhileItsToolIsCurrent)
{
    S().m_DefFillType.m_nStitchType = FILL_MOTIF;
    ASSERT_TRUE(Run(32860));
    EXPECT_EQ(view->m_nCurToolId, 4);
    EXPECT_EQ(S().m_DefFillType.m_nStitchType, FILL_SATIN);
    frame.pages.clear();
    // Both input commands share tool 4, so this one finds its tool current. The page list was
    // emptied just before and would show even a mere refresh.
    Run(32861);
    EXPECT_TRUE(frame.pages.empty());
}

// ---- status, messages and menus --------------------------------------------------------------------

TEST(StatusTexts, CursorFirstAndMeasuresInTheLanguagesFormat)
{
    const int language = g_GetStringTableLanguage();
    EXPECT_EQ(g_FormatStitchNumber(100, 12345), CString(L"100/ 12345"));
    g_SelectStringTable(NRV_LANG_ENGLISH);
    // Each measure is given in hundredths: 150 reads 1.50 and 20 reads 0.20.
    EXPECT_EQ(g_FormatStitchMeasures(150, 20, 151, 759), CString(L"W=1.50 H=0.20 L=1.51 A=7.59"));
    g_SelectStringTable(NRV_LANG_BUILTIN);
    EXPECT_EQ(g_FormatStitchMeasures(150, 20, 151, 759), CString(L"宽=1.50 高=0.20 长=1.51 角度=7.59"));
    // A language whose form asks for anything but four numbers gets the English form.
    static const NRV_STRING_ENTRY kBroken[] = {{52003, "W=%s H=%0.2f"}};
    // The form has two fields where four are needed, and its %s would take a number for a pointer,
    // so it must be refused before any formatting.
    g_RegisterStringTable(4242, kBroken, 1);
    g_SelectStringTable(4242);
    EXPECT_EQ(g_FormatStitchMeasures(150, 20, 151, 759), CString(L"W=1.50 H=0.20 L=1.51 A=7.59"));
    g_SelectStringTable(language);
}

TEST_F(ViewCommands, StatusFollowsTheDesignAndTheDefaultStitchType)
{
    Add(S(), 15, 0, 20, 0);
    // The stitches are counted before the cursor is placed, as the status text needs both: cursor
    // 7 of 20.
    S().CountAllStitches();
    S().SetStitchCursor(7);
    view->UpdateDesignStatus();
    EXPECT_EQ(frame.status[0], CString(L"7/ 20"));
    EXPECT_FALSE(frame.status[2].IsEmpty());
    S().m_DefFillType.m_nStitchType = FILL_TATAMI;
    Run(32987);  // circle input
    EXPECT_EQ(frame.status[4], CString(L"他他形米"));
    Run(32880);  // manual stitches
    EXPECT_EQ(frame.status[4], CString(L"手动针"));
    Run(33112);
    view->ShowDefaultStitchType();
    // The shape tool sews nothing, so the pane is cleared instead of keeping the last type.
    EXPECT_TRUE(frame.status[4].IsEmpty());
}

TEST_F(ViewCommands, SlowRedrawRunsToTheLastStitchAndEnds)
{
    Add(S(), 15, 0, 95, 0);
    S().CountAllStitches();
    int ended = 0;
    QObject::connect(view, &CNrvEmbView::slowRedrawEnded, [&ended] { ++ended; });
    view->StartSlowRedraw();
    EXPECT_TRUE(view->IsSlowRedrawRunning());
    EXPECT_EQ(S().GetCursorStitchNumber(), 1);
    // Ticks are called by hand, so the test does not depend on a timer. Each moves the cursor 40
    // stitches: 1, 41, 81, and then 95 because 121 lies past the end.
    view->OnSlowRedrawTick();
    EXPECT_EQ(S().GetCursorStitchNumber(), 41);
    view->OnSlowRedrawTick();
    EXPECT_EQ(S().GetCursorStitchNumber(), 81);
    view->OnSlowRedrawTick();
    EXPECT_EQ(S().GetCursorStitchNumber(), 95);
    EXPECT_EQ(view->m_nSlowShowPos, 1);
    EXPECT_FALSE(view->IsSlowRedrawRunning());
    EXPECT_EQ(ended, 1);
}

TEST_F(ViewCommands, ObjectListLocksTheSelectionOrOneObject)
{
    std::vector<KeptRun*> o;
    // Only the first object is selected; the last is left for the call by number.
    for (int i = 0; i < 7; ++i) o.push_back(Add(S(), 15, i, 3, i == 0));
    // A last argument of 0 means the selection; any other value is the number of the one object to
    // act on.
    view->OnViewMessage(WM_OBJECTLIST_COMMAND, 33155, 0);
    EXPECT_TRUE(o[0]->IsLocked());
    EXPECT_FALSE(o[6]->IsLocked());
    EXPECT_EQ(view->m_nCurToolId, 0);
    view->OnViewMessage(WM_OBJECTLIST_COMMAND, 33155, o[6]->GetNumber());
    EXPECT_TRUE(o[6]->IsLocked());
    EXPECT_FALSE(o[5]->IsLocked());
}

TEST_F(ViewCommands, InchSizeBarValuesAreTakenTruncatedToMetric)
{
    Add(S(), 15, 0);
    g_bUseInchSize = 1;
    // The bar holds hundredths: 100 is 1 inch, or 25.4 mm, which comes back as 2540 hundredths of
    // a millimetre.
    frame.bar.nWidth = 100;  // 1.00 inch
    frame.bar.nHeight = 100;
    view->OnViewMessage(WM_SIZEBAR_APPLY, 0, 0);
    EXPECT_EQ(frame.bar.nWidth, 2540);
    EXPECT_EQ(frame.bar.nHeight, 2540);
    EXPECT_EQ(frame.barShown, 1);
}

TEST_F(ViewCommands, SizeBarShowsAToolFrameAndAnEmptySelectionAsFullScale)
{
    view->ShowRectInSizeBar(RECT{O, O, O + 20000, O + 10000});
    // Ten design units make one bar unit, so 20000 becomes 2000. The centre is measured from the
    // origin with y turned upwards: 5000 units down reads -500. A scale of 10000 stands for 100.00
    // percent.
    EXPECT_EQ(frame.bar.nWidth, 2000);
    EXPECT_EQ(frame.bar.nHeight, 1000);
    EXPECT_EQ(frame.bar.nScaleW, 10000);
    EXPECT_EQ(frame.bar.nCentreX, 1000);
    EXPECT_EQ(frame.bar.nCentreY, -500);
}

TEST_F(ViewCommands, GuideLineMenuRunsTheChosenCommand)
{
    auto* line = new CNrvPGuideLine(&S(), 0, O, O);
    // The test adds the line to the list itself, so it also has to give it the next free object
    // number.
    line->SetNumber(++S().m_nLastObjectId);
    S().m_listObject.AddTail(line);
    line->SetSelected(1);
    // No answer is queued, so the menu closes without a choice; it is still recorded as shown.
    view->ShowGuideLineMenu();  // no choice
    EXPECT_FALSE(line->IsLocked());
    ASSERT_EQ(g_DialogSeam().m_menusShown.size(), 1u);
    // Unlock is offered only for a locked line.
    EXPECT_EQ(g_DialogSeam().m_menusShown[0], (std::vector<UINT>{33401, 33403}));
    g_DialogSeam().m_menuAnswers.push_back(33401);
    view->ShowGuideLineMenu();
    EXPECT_TRUE(line->IsLocked());
}

TEST_F(ViewCommands, F10StartsMotifRunInput)
{
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F10);
    EXPECT_EQ(view->m_nCurToolId, 11);
    EXPECT_EQ(S().m_DefOutlineType.m_nStitchType, OUTLINE_MOTIF_RUN);
    // A lone Alt reaches no tool.
    Probe* probe = ProbeAt(11);
    view->m_pCurTool = probe;
    QTest::keyClick(view, Qt::Key_Alt);
    EXPECT_TRUE(probe->keys.empty());
}

// ---- stepping --------------------------------------------------------------------------------------

TEST_F(ViewCommands, SteppingStopsAtTheEndsAndLeavesReshaping)
{
    Add(S(), 15, 0, 800, 0);
    S().CountAllStitches();
    S().SetStitchCursor(300);
    ASSERT_TRUE(Run(32896));
    // Stitch numbers start at 1, so a step past the beginning stops there and not at 0.
    EXPECT_EQ(S().GetCursorStitchNumber(), 1);
    S().SetStitchCursor(300);
    ASSERT_TRUE(Run(32897));
    EXPECT_EQ(S().GetCursorStitchNumber(), 800);
    ASSERT_TRUE(Run(32886));
    EXPECT_EQ(S().GetCursorStitchNumber(), 1);

    // Reshaping: a step by 100 goes to the idle tool first, nothing selected.
    view->SetPaletteColorPicked(1);
    static_cast<CNrvPrimitive*>(S().m_listObject.GetHead())->SetSelected(1);
    Run(32854);
    ASSERT_EQ(g_nWorkMode, 101);
    Run(32899);
    EXPECT_EQ(view->m_nCurToolId, 52);
    // The cursor was left at 1, so a step by 100 ends at 101: changing the tool does not use up
    // the command.
    EXPECT_EQ(S().GetCursorStitchNumber(), 101);
    EXPECT_FALSE(static_cast<CNrvPrimitive*>(S().m_listObject.GetHead())->IsSelected());
    EXPECT_EQ(view->m_bPaletteColorPicked, 0);
}

TEST_F(ViewCommands, SmallStepsWithAnEditableSelectionAreArrowKeys)
{
    KeptRun* o = Add(S(), 15, 0, 50);
    S().CountAllStitches();
    S().SetStitchCursor(20);
    Run(32850);
    Probe* select = ProbeAt(0);
    view->m_pCurTool = select;
    ASSERT_TRUE(o->IsSelected());
    // With an editable selection in the select tool the command becomes a key press for that tool,
    // and the cursor stays at 20. Without a selection the same command moves it by 10.
    Run(32901);
    EXPECT_EQ(select->keys, std::vector<UINT>{VK_DOWN});
    EXPECT_EQ(S().GetCursorStitchNumber(), 20);
    // Without a selection it steps; with the scroll option off the window stays.
    S().DeselectAll();
    Run(32901);
    EXPECT_EQ(S().GetCursorStitchNumber(), 30);
    S().SetStitchCursor(1);
    // Shows an area far from the stitches, so that a window which followed the cursor would have
    // to scroll.
    view->ZoomToRect(O + 40000, O + 40000, O + 41000, O + 41000);
    const int zx = view->horizontalScrollBar()->value(), zy = view->verticalScrollBar()->value();
    Run(32897);
    EXPECT_EQ(view->horizontalScrollBar()->value(), zx);
    EXPECT_EQ(view->verticalScrollBar()->value(), zy);
}

}  // namespace
