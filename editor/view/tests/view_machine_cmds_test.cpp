// The machine, sequin, hoop, start point and outline-derived commands through the command route,
// their dialogs answered through the dialog seam.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cstring>
#include <memory>

#include "afxmsgbox.h"
#include "dialogs/options/config_color_dlg.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/repeat_display_dlg.h"
#include "dialogs/sequins/sequin_codes.h"
#include "dialogs/slow_show_dlg.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "dialogs/values/offset_outline_dialogs.h"
#include "dialogs/values/select_order_dialogs.h"
#include "dialogs/values/start_end_point_dialog.h"
#include "dialogs/values/tests/value_dialog_test_support.h"
#include "globals/resources.h"
#include "common/records.h"
#include "model/tests/style_test_support.h"
#include "primitives/complex.h"
#include "primitives/letter.h"
#include "primitives/run_object.h"
#include "quorith/quorith.h"
#include "tools/point_input.h"
#include "view/view_sequin_cmds.h"
#include "tools/tests/tool_test_support.h"

using namespace tooltest;

namespace {

QString K(const char* s) { return QString::fromLatin1(s); }

// Fixture for commands that open dialogs. A test queues its replies with Answer, runs the command
// by its id, then reads from the seam which values the dialog was handed. Steps() tells whether
// the command recorded an undo step.
class MachineRoute : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        // The seam is shared by all tests, so replies or requests left by an earlier one would be
        // taken for this one's. The work mode below is a global too and gets a known start value.
        Seam().m_answers.clear();
        Seam().m_valueAnswers.clear();
        Seam().m_dialogRequests.clear();
        g_nWorkMode = 100;
    }
    static CDialogSeam& Seam() { return g_DialogSeam(); }
    // Queues the reply to one coming dialog, in the order the dialogs will open. Values are queued
    // for IDOK alone, so the two lists run at different lengths: an OK followed by a Cancel leaves
    // two answers but one value map.
    void Answer(int answer, QVariantMap values = {})
    {
        Seam().m_answers.push_back(answer);
        if (answer == IDOK) Seam().m_valueAnswers.push_back(values);
    }
    // The index counts the dialogs since SetUp, or since the list was last cleared. The reference
    // points into the request list, so read it before another command adds an entry.
    const QVariantMap& Asked(size_t i) { return Seam().m_dialogRequests.at(i).values; }
    // Puts a straight run into the design, 5000 units (5 mm) long. It comes back unselected, so
    // that a test states its own selection; the tests use the pointer without owning it.
    CNrvPRun* Stitched(int kind = RUN_KIND_RUN)
    {
        CList<CTPoint, CTPoint> pts = Points({CTPoint(O, O), CTPoint(O + 5000, O)});
        auto* r = new CNrvPRun(&S(), pts, kind, 0);
        RECT rc;
        S().InsertObject(&rc, r, 0);
        r->SetSelected(0);
        return r;
    }
    // Copies the design's stitch list into a vector, so that a test can index it and compare sizes
    // before and after a command.
    std::vector<CStitchPos> AllStitches()
    {
        CList<CStitchPos, CStitchPos> l;
        S().GetAllStitches(l);
        std::vector<CStitchPos> v;
        for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
        return v;
    }
};

TEST_F(MachineRoute, ColourChangeAtTheCursorTakesTheChosenEntry)
{
    Stitched();
    // The stitches have to be counted before the cursor can be placed on one by number.
    S().CountAllStitches();
    S().LocateCursorStitch(3);
    const size_t before = AllStitches().size();
    // Cancel comes first, so the stitch count and the step count can be compared with an untouched
    // design.
    Answer(IDCANCEL);
    ASSERT_TRUE(Run(32111));
    EXPECT_EQ(AllStitches().size(), before);
    EXPECT_EQ(Steps(), 0);
    // The dialog is handed the whole palette, 256 entries, and replies with an index into it.
    ASSERT_EQ(Asked(0).value(K("m_ColorTable")).toList().size(), 256);

    Answer(IDOK, {{K("m_nColorIndex"), 2}});
    ASSERT_TRUE(Run(32111));
    EXPECT_EQ(Steps(), 1);
    int changes = 0;
    // In the stitch list the change shows as a stitch with function code 8, whose needle number is
    // the chosen palette index. The count after the loop is needed because the loop alone would
    // also pass with no such stitch at all.
    for (const CStitchPos& s : AllStitches())
        if (s.nFuncCode == 8) {
            ++changes;
            EXPECT_EQ(s.nNeedle, 2);
        }
    EXPECT_GE(changes, 1);
}

TEST_F(MachineRoute, MachineValuesCutTheShortestAndStepOnlyForTrimChanges)
{
    Stitched();
    const int trim = S().m_bMachOutputTrim, jumps = S().m_nMachJumpTrim;
    // The minimum and the jump are both typed larger than the maximum stitch. Millimetres are
    // stored as hundredths, so 8.0, 9.5 and 12.0 would be 800, 950 and 1200; all three end at 800,
    // the smallest value typed.
    Answer(IDOK, {{K("m_dMachMaxStitch"), 8.0}, {K("m_dMachMinStitch"), 9.5}, {K("m_dMachMaxJump"), 12.0}});
    ASSERT_TRUE(Run(33022));
    EXPECT_EQ(Asked(0).value(K("m_dMachMaxStitch")).toDouble(), 12.10);
    EXPECT_EQ(S().m_nMachMaxStitch, 800);
    EXPECT_EQ(S().m_nMachMinStitch, 800);
    EXPECT_EQ(S().m_nMachMaxJump, 800);
    // Changed lengths alone record no undo step; the changed jump trim below does.
    EXPECT_EQ(Steps(), 0);

    Answer(IDOK, {{K("m_nMachJumpTrim"), jumps + 1}});
    ASSERT_TRUE(Run(33022));
    EXPECT_EQ(Steps(), 1);
    // The trim flag is given back with the value it already had, so the step count stays at 1. The
    // reply leaves out the jump trim, which keeps the value set just before, as the last check
    // shows.
    Answer(IDOK, {{K("m_bMachOutputTrim"), trim}});
    ASSERT_TRUE(Run(33022));
    EXPECT_EQ(Steps(), 1);
    Answer(IDCANCEL);
    ASSERT_TRUE(Run(33022));
    EXPECT_EQ(S().m_nMachJumpTrim, jumps + 1);
}

TEST_F(MachineRoute, FeedSequinBetweenStitchesCancelledChangesNothing)
{
    Stitched()->SetSelected(1);
    const std::vector<CStitchPos> before = AllStitches();
    // This command opens two dialogs in a row. The first is accepted with function 30, which leads
    // to the sequin choice; cancelling that second one must drop the whole command, not leave half
    // of it in the design.
    Answer(IDOK, {{K("m_nFunction"), 30}});
    Answer(IDCANCEL);
    ASSERT_TRUE(Run(33445));
    EXPECT_EQ(Seam().m_dialogRequests.back().className, "CSelectSequinDlg");
    EXPECT_EQ(AllStitches().size(), before.size());
    EXPECT_EQ(Steps(), 0);
}

TEST_F(MachineRoute, SlowRedrawDuringADrawingToolLeavesTheSelectionToolWithNothingSelected)
{
    Stitched()->SetSelected(1);
    // This makes tool 7 the current one, so the slow redraw has a drawing tool to leave.
    ASSERT_TRUE(Run(32866));
    ASSERT_EQ(view->m_nCurToolId, 7);
    ASSERT_TRUE(Run(33222));
    EXPECT_EQ(view->m_nCurToolId, 0);
    // The previous tool is reset as well as the current one, so nothing remembers the drawing tool
    // that was left.
    EXPECT_EQ(view->m_nPrevToolId, 0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(g_nWorkMode, 100);
    EXPECT_EQ(view->m_bSlowShow, 1);
    // The same command is a toggle: run a second time it clears the flag.
    ASSERT_TRUE(Run(33222));
    EXPECT_EQ(view->m_bSlowShow, 0);
}

// The slow-show panel is made before the view's first update, as the program does at start-up.
class SlowShowRoute : public MachineRoute {
protected:
    // The panel's class has to be registered before the base SetUp, so that it is known by the
    // time the view looks for its panel.
    void SetUp() override
    {
        g_RegisterSlowShowDialog();
        MachineRoute::SetUp();
    }
    // Gives null when the view has no panel or one of another class, so a test checks it once
    // before using it.
    CSlowShowDlg* Panel() { return qobject_cast<CSlowShowDlg*>(view->m_pSlowShowDlg); }
    // Lets the replay timer run until the view's position leaves `from` (two seconds at most).
    void WaitForTick(int from)
    {
        // The time limit keeps a replay that never ticks from hanging the run; the caller's check
        // of the position then fails instead.
        QElapsedTimer clock;
        clock.start();
        while (view->m_nSlowShowPos == from && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(SlowShowRoute, OnShowsThePanelWhosePlayRunsTheReplayAndOffHidesItAndPutsTheCursorBack)
{
    // Enough stitches are needed for one replay tick of 10 from position 1 to land on 11 before
    // the design ends; the check for more than 12 guards this.
    for (int i = 0; i < 5; ++i) Stitched();
    Stitched()->SetSelected(1);
    S().CountAllStitches();
    const int last = S().GetStitchCount();
    ASSERT_GT(last, 12);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_FALSE(Panel()->isVisible());
    // Switched off here and on again before the panel is shown a second time, so the check box is
    // seen to follow the view both times.
    view->m_bSlowShowFollow = 0;

    ASSERT_TRUE(Run(33222));
    CSlowShowDlg* panel = Panel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->parent(), view);
    EXPECT_EQ(panel->m_nSpeed, 40);
    EXPECT_EQ(panel->m_sliderSpeed->value(), 40);
    EXPECT_FALSE(panel->m_checkAutoScroll->isChecked());
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_TRUE(Selected().empty());

    // The speed slider's handle dragged to its left end sets the step; play starts the timer from
    // the view's position.
    QSlider* slider = panel->m_sliderSpeed;
    const int y = slider->height() / 2;
    // The handle is grabbed near the left end and dragged past the edge to x = -40, so the value
    // stops at the slider's lowest setting, 10, whatever the widget's exact width.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(5, y));
    QTest::mouseMove(slider, QPoint(-40, y));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(-40, y));
    ASSERT_EQ(slider->value(), 10);
    EXPECT_EQ(view->m_nSlowShowStep, 10);
    panel->m_btnPlay->click();
    EXPECT_TRUE(view->IsSlowRedrawRunning());
    EXPECT_EQ(S().GetCursorStitchNumber(), 1);
    // One tick moves the position by the step: from 1 by 10 to 11, with the stitch cursor
    // following it.
    WaitForTick(1);
    EXPECT_EQ(view->m_nSlowShowPos, 11);
    EXPECT_EQ(S().GetCursorStitchNumber(), 11);

    // Switching off while the replay is running must stop the timer as well as hide the panel. The
    // position returns to 1 for the next replay and the cursor to the last stitch, and the buttons
    // go back to their stopped state.
    ASSERT_TRUE(Run(33222));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(view->IsSlowRedrawRunning());
    EXPECT_EQ(view->m_bSlowShow, 0);
    EXPECT_EQ(view->m_nSlowShowPos, 1);
    EXPECT_EQ(S().GetCursorStitchNumber(), last);
    EXPECT_TRUE(panel->m_btnPlay->isEnabled());
    EXPECT_FALSE(panel->m_btnPause->isEnabled());

    // On again: the same panel, handed the view's current values.
    view->m_bSlowShowFollow = 1;
    ASSERT_TRUE(Run(33222));
    // The panel is hidden and reused, not made anew. It shows 10, the speed dragged earlier, and
    // not the 40 it first opened with.
    EXPECT_EQ(Panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->m_sliderSpeed->value(), 10);
    EXPECT_TRUE(panel->m_checkAutoScroll->isChecked());
}

// A click on the speed slider's groove moves the handle by a page and takes at once, in the
// speed text and the replay's step, as a drag does.
TEST_F(SlowShowRoute, AClickOnTheSpeedGrooveTakesTheSpeedAtOnce)
{
    Stitched();
    S().CountAllStitches();
    ASSERT_TRUE(Run(33222));
    QSlider* slider = Panel()->m_sliderSpeed;
    const int before = slider->value();
    for (int click = 1; click <= 2; ++click) {
        // The click lands 3 pixels from the right end, beyond the handle, so each one adds a page
        // step to the value. The second click shows that this also works from a value that was
        // itself set by a click.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
        ASSERT_EQ(slider->value(), before + click * slider->pageStep());
        EXPECT_EQ(view->m_nSlowShowStep, slider->value());
        EXPECT_EQ(Panel()->m_groupSpeed->title(),
                  QString::fromStdString(g_LoadResString(56052).ToUtf8()).arg(slider->value()));
    }
}

TEST_F(SlowShowRoute, ClosingThePanelEndsTheSlowShowAndThePanelGoesWithTheView)
{
    Stitched();
    S().CountAllStitches();
    ASSERT_TRUE(Run(33222));
    Panel()->m_btnPlay->click();
    EXPECT_TRUE(view->IsSlowRedrawRunning());
    // Closing the window has to end the slow show just as the command does: flag cleared, timer
    // stopped, cursor back on the last stitch.
    Panel()->close();
    EXPECT_EQ(view->m_bSlowShow, 0);
    EXPECT_FALSE(view->IsSlowRedrawRunning());
    EXPECT_EQ(S().GetCursorStitchNumber(), S().GetStitchCount());

    // A QPointer turns null when its object is destroyed, which shows that deleting the view takes
    // the panel with it. The fixture's own pointer is then cleared, so it isn't left dangling.
    QPointer<QDialog> panel = view->m_pSlowShowDlg;
    delete view;
    view = nullptr;
    EXPECT_TRUE(panel.isNull());
}

TEST_F(MachineRoute, HoopStaysShownWhenRecolouredAndShowsWhenResized)
{
    // Command 33624 toggles the hoop. Recolouring is tried while the hoop is shown and must not
    // toggle it; resizing is tried while it is hidden and must bring it back.
    ASSERT_TRUE(Run(33624));
    ASSERT_EQ(S().m_bShowHoop, 1);
    Answer(IDOK, {{K("currentColor"), QColor(255, 0, 0)}});
    ASSERT_TRUE(Run(33623));
    EXPECT_EQ(S().m_bShowHoop, 1);
    EXPECT_EQ(S().m_clrHoop, RGB(255, 0, 0));
    ASSERT_TRUE(Run(33624));
    ASSERT_EQ(S().m_bShowHoop, 0);
    Answer(IDOK, {{K("m_nHoopWidth"), 200}, {K("m_nHoopHeight"), 100}});
    ASSERT_TRUE(Run(33622));
    EXPECT_EQ(S().m_bShowHoop, 1);
    EXPECT_EQ(S().m_rcHoop.Width(), g_LengthToCoord(200));
}

TEST_F(MachineRoute, SequinStyleBoxChangesASelectedSequinRunElseOnlyTheDefault)
{
    QComboBox combo;
    for (int i = 0; i < 27; ++i) combo.addItem(QString::number(i));
    // The source hands out a local combo box captured by reference, so it has to be reset at the
    // end of the test, before the box is destroyed.
    g_SetSequinComboSource([&combo] { return &combo; });

    // Nothing suitable selected: the default record alone, and nothing to repaint.
    combo.setCurrentIndex(4);
    // Painting first empties the region waiting for repaint, so an empty region after the command
    // proves that the command itself asked for none.
    view->UpdateWindow();
    ASSERT_TRUE(Run(33295));
    // The sequin type is the entry's index plus 30: entry 4 gives 34 here, and entry 2 gives 32
    // for the run further down.
    EXPECT_EQ(S().m_DefOutlineType.m_SequinRun.m_nSequinType, 34);
    EXPECT_TRUE(view->GetPendingRegion().isEmpty());

    // No entry chosen: nothing.
    combo.setCurrentIndex(-1);
    ASSERT_TRUE(Run(33295));
    EXPECT_EQ(S().m_DefOutlineType.m_SequinRun.m_nSequinType, 34);

    // With a selected run of the sequin kind, the new type goes to that run's own outline record
    // and the default keeps its 34.
    CNrvPRun* run = Stitched(RUN_KIND_AUTO_SEQUIN);
    run->SetSelected(1);
    combo.setCurrentIndex(2);
    ASSERT_TRUE(Run(33295));
    CStitchOutlineType outline;
    run->GetOutlineType(outline);
    EXPECT_EQ(outline.m_SequinRun.m_nSequinType, 32);
    EXPECT_EQ(S().m_DefOutlineType.m_SequinRun.m_nSequinType, 34);
    g_SetSequinComboSource(nullptr);
}

TEST_F(MachineRoute, SequinSettingsPickResultHandsOverToTheColourPick)
{
    Stitched()->SetSelected(1);
    for (int mode : {1, 2}) {
        // The previous round leaves the pick tool active, so each round starts again from the
        // selection tool.
        view->SelectSelectionTool();
        // A result of 1 or 2 asks for a pick: the command records no step yet, but starts tool 57
        // in that mode and notes which bead entry the picked colour is meant for.
        Answer(IDOK, {{K("m_nResult"), mode}, {K("m_nCurrent"), 3}});
        ASSERT_TRUE(Run(33296));
        EXPECT_EQ(Seam().m_dialogRequests.back().className, "CSequinInfoDlg");
        EXPECT_EQ(Steps(), 0);
        EXPECT_EQ(view->m_nCurToolId, 57);
        EXPECT_EQ(view->m_pCurTool->m_nMode, mode);
        EXPECT_EQ(view->m_nSequinBeadIndex, 3);
    }
    // A plain OK applies the table to the selection in one step.
    view->SelectSelectionTool();
    Answer(IDOK, {{K("m_nResult"), 0}});
    ASSERT_TRUE(Run(33296));
    EXPECT_EQ(Steps(), 1);

    // Kept, the pending table presets the dialog as it stands.
    view->m_sequins[0].m_nSize = 777;
    Answer(IDCANCEL);
    view->OnSequinBeadSettings(0, 1);
    // The dialog gets the table as one flat list, in which entry 1 is the size of the first bead.
    // The odd size 777 shows that the view's pending table was passed and not a fresh one, and
    // that Cancel leaves it alone.
    EXPECT_EQ(Seam().m_dialogRequests.back().values.value(K("m_SequinTable")).toList().at(1).toInt(), 777);
    EXPECT_EQ(view->m_sequins[0].m_nSize, 777);
}

// Knock-down under a system-font text: the letters' outlines give the fills.
TEST_F(MachineRoute, KnockDownUnderATextFollowsItsLetters)
{
    // The letter object takes a drawing context, and this small image gives the context something
    // to work on. Nothing is read back from its pixels.
    QImage image(8, 8, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    DRAW_PARA dp;
    dp.pDC = &dc;
    S().m_DefLetterPara.m_nFontType = 1;
    S().m_DefLetterPara.m_strFont = L"DejaVu Sans";
    S().m_DefLetterPara.m_nBaseline = LETTER_BASELINE_FIXED;
    S().m_DefLetterPara.m_nFillType = 2;
    CList<CTPoint, CTPoint> baseline = Points({CTPoint(O, O), CTPoint(O + 60000, O)});
    auto* text = new CNrvPLetter(&dp, &S(), CString(L"LI"), baseline);
    text->GenerateStitchesForCommand();
    RECT rc;
    S().InsertObject(&rc, text, 0);
    text->SetSelected(1);
    RECT box;
    text->GetBounds(box);
    // New objects go to the end of the list, so the count taken now is also the zero-based index
    // of the first fill the command adds.
    const INT_PTR before = S().m_listObject.GetCount();

    Answer(IDOK, {{K("m_dSpace"), 1.0}, {K("m_dLength"), 4.0}, {K("m_dOffset"), 1.0}, {K("m_bGrid"), 0},
                  {K("m_bSmoothCorner"), 0}, {K("m_bKeepHole"), 1}});
    ASSERT_TRUE(Run(33377));
    ASSERT_GT(S().m_listObject.GetCount(), before);
    EXPECT_EQ(Steps(), 1);
    // The fills lie under the letters, each a little larger than its letter.
    RECT all{0, 0, 0, 0};
    for (POSITION p = S().m_listObject.FindIndex(before); p;) {
        auto* fill = dynamic_cast<CNrvPComplex*>(S().m_listObject.GetNext(p));
        ASSERT_NE(fill, nullptr);
        EXPECT_GT(fill->GetStitchCount(), 10);
        RECT r;
        fill->GetBounds(r);
        // The first fill's bounds replace the empty start rectangle; otherwise the union would
        // stretch to the origin and the checks below would mean nothing.
        if (all.right == all.left) all = r;
        all = RECT{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                   std::max(all.bottom, r.bottom)};
    }
    EXPECT_LE(all.left, box.left);
    EXPECT_GE(all.right, box.right);
    EXPECT_LE(all.top, box.top);
    EXPECT_GE(all.bottom, box.bottom);
    // An offset of 1.0 mm adds about 1000 units on each side, 2000 in width; the limit of 4000
    // leaves room for rounding and corners but catches an offset applied at the wrong scale.
    EXPECT_LT(all.right - all.left, box.right - box.left + 4000);
}

TEST_F(MachineRoute, OutlineDialogsStartFromTheirSettingsAndCancelKeepsThem)
{
    Stitched()->SetSelected(1);
    Answer(IDCANCEL);
    ASSERT_TRUE(Run(33377));
    const QVariantMap& knock = Asked(0);
    EXPECT_DOUBLE_EQ(knock.value(K("m_dSpace")).toDouble(), 1.00);
    EXPECT_DOUBLE_EQ(knock.value(K("m_dLength")).toDouble(), 4.00);
    EXPECT_DOUBLE_EQ(knock.value(K("m_dOffset")).toDouble(), 1.00);
    EXPECT_EQ(knock.value(K("m_bKeepHole")).toInt(), 1);
    EXPECT_EQ(Steps(), 0);

    // The fill-holes dialog's field, as it shows on a fresh installation.
    S().DeselectAll();
    CList<CTPoint, CTPoint> outer = Box(O, O + 10000, 8000, 8000), inner = Box(O + 2000, O + 12000, 3000, 3000);
    CObList lines;
    lines.AddTail(g_MakeInputOutline(outer, 1));
    CComplexline* hole = g_MakeInputOutline(inner, 1);
    hole->m_bHole = 1;
    lines.AddTail(hole);
    auto* fill = new CNrvPComplex(&S(), lines, 1);
    RECT rc;
    S().InsertObject(&rc, fill, 0);
    fill->SetSelected(1);
    Answer(IDCANCEL);
    ASSERT_TRUE(Run(33381));
    EXPECT_DOUBLE_EQ(Seam().m_dialogRequests.back().values.value(K("m_dOffset")).toDouble(), -1.00);
    // The dialog shows millimetres while the setting holds hundredths, so -1.00 on screen is -100
    // here. A negative offset makes the new fill smaller than the hole.
    EXPECT_EQ(g_nFillComplexOffset, -100);

    // The state query itself notes the selection's closed flag in the settings; Cancel changes
    // nothing beyond that.
    ASSERT_TRUE(S().CanOffsetSelection());
    const COffsetPara before = g_OffsetPara;
    Answer(IDCANCEL);
    ASSERT_TRUE(Run(33375));
    EXPECT_EQ(Seam().m_dialogRequests.back().className, "COffsetDlg");
    EXPECT_EQ(std::memcmp(&before, &g_OffsetPara, sizeof before), 0);
}

TEST_F(MachineRoute, FillHolesWithAPlainFillAlsoSelectedFillsTheHoledOne)
{
    // Builds an 8 mm square fill with its corner at the given height, with a 3 mm square hole set
    // 2 mm in from that corner if asked for.
    auto addFill = [&](int y, bool holed) {
        CList<CTPoint, CTPoint> outer = Box(O, y, 8000, 8000), inner = Box(O + 2000, y + 2000, 3000, 3000);
        CObList lines;
        lines.AddTail(g_MakeInputOutline(outer, 1));
        if (holed) {
            CComplexline* hole = g_MakeInputOutline(inner, 1);
            hole->m_bHole = 1;
            lines.AddTail(hole);
        }
        auto* fill = new CNrvPComplex(&S(), lines, 1);
        RECT rc;
        S().InsertObject(&rc, fill, 0);
        return fill;
    };
    // The plain fill comes first in the design, so only the holed one may be taken.
    CNrvPComplex* plain = addFill(O, false);
    CNrvPComplex* holed = addFill(O + 10000, true);
    S().DeselectAll();
    plain->SetSelected(1);
    holed->SetSelected(1);
    const int before = S().m_listObject.GetCount();

    Answer(IDOK, {{K("m_dOffset"), -1.00}});
    ASSERT_TRUE(Run(33381));
    ASSERT_EQ(S().m_listObject.GetCount(), before + 1);
    auto* added = dynamic_cast<CNrvPComplex*>(static_cast<CNrvPrimitive*>(S().m_listObject.GetTail()));
    ASSERT_NE(added, nullptr);
    // The new fill is a single outline without a hole of its own. The holed fill starts at O +
    // 10000, so its hole runs from O + 2000 to O + 5000 across and from O + 12000 to O + 15000
    // down.
    ASSERT_EQ(added->GetLines().GetCount(), 1);
    const CRect r = g_GetListBoundRect(added->GetLines().GetHead()->m_listPoint);
    // The hole of the holed fill, shrunk by the offset.
    EXPECT_GE(r.left, O + 2000);
    EXPECT_LE(r.right, O + 5000);
    EXPECT_GE(r.top, O + 12000);
    EXPECT_LE(r.bottom, O + 15000);
    EXPECT_GT(added->GetStitchCount(), 0);
}

// Values go to a dialog as its properties by name: a name the dialog lacks is dropped on the way in
// and comes back empty on OK. Every command's record must use the names of the dialog it opens.
TEST_F(MachineRoute, EveryDialogOpenedByACommandHasThePropertiesItIsHandedIn)
{
    // The dialogs must be registered, since the loop creates each one by its class name to look at
    // its properties.
    g_RegisterOffsetOutlineDialogs();
    g_RegisterOptionDialogs();
    g_RegisterConfigColorDialog();
    g_RegisterRepeatDisplayDialog();
    g_RegisterSelectOrderDialogs();
    g_RegisterStartEndPointDialog();
    g_RegisterSequinDialogs();
    // A selected run and a cursor standing on a stitch give the commands in the table something to
    // work on.
    CNrvPRun* run = Stitched();
    run->SetSelected(1);
    S().CountAllStitches();
    S().LocateCursorStitch(3);
    const struct {
        UINT id;
        const char* dialog;
    } kCommands[] = {
        {33378, "CAutoWrappingStitchDlg"}, {33377, "CKnockDownStitchDlg"}, {33375, "COffsetDlg"},
        {33001, "CProcessEmbDlg"},         {33022, "CMachineParaDlg"},     {33227, "CSmallStitchDlg"},
        {33390, "CDesignOutlineDlg"},      {33219, "CShowStitchRepeatDlg"}, {33622, "CHoopSetDlg"},
        {32114, "CSetEmbStartEndPointDlg"}, {33444, "CScreenAdjustDlg"},  {33225, "CConfigColorDlg"},
        {33215, "CDesignPropertyDlg"},     {33008, "CPrintSetDlg"},        {33082, "CSelectByColorDlg"},
        {33083, "CSelectByStitchTypeDlg"}, {33196, "CSortByColorDlg"}, {33091, "CSelectBySequinDlg"},
    };
    for (const auto& c : kCommands) {
        // Clearing the requests makes the first entry the dialog this command opened, and not one
        // from the round before.
        Seam().m_dialogRequests.clear();
        Answer(IDCANCEL);
        Run(c.id);
        ASSERT_FALSE(Seam().m_dialogRequests.empty()) << c.id;
        const CDialogSeam::DialogRequest& asked = Seam().m_dialogRequests.front();
        ASSERT_EQ(asked.className, c.dialog) << c.id;
        std::unique_ptr<QDialog> dialog(Seam().CreateDialog(c.dialog, nullptr));
        ASSERT_NE(dialog, nullptr) << c.dialog;
        // Qt gives -1 for a property the class doesn't declare, so a misspelt name fails here with
        // the dialog and the name in the message.
        for (auto it = asked.values.cbegin(); it != asked.values.cend(); ++it)
            EXPECT_GE(dialog->metaObject()->indexOfProperty(it.key().toLatin1().constData()), 0)
                << c.dialog << " has no " << it.key().toStdString();
        // A choice comes back only under a name handed in.
        if (dialog->metaObject()->indexOfProperty("m_listSelected") >= 0)
            EXPECT_TRUE(asked.values.contains(QStringLiteral("m_listSelected"))) << c.dialog;
    }
}

// OK without a change gives the settings back as they were, through the real dialogs.
TEST_F(MachineRoute, RealDialogsGiveTheSettingsBackUnchangedOnOk)
{
    g_RegisterOptionDialogs();
    g_RegisterOffsetOutlineDialogs();
    Stitched();
    // The values make a round trip from whole units to decimal text and back, so a conversion that
    // cuts instead of rounding would show up as a value one unit off.
    S().m_nMachMaxStitch = 1210;
    S().m_nMachMinStitch = 30;
    S().m_nMachMaxJump = 700;
    const int outlineOffset = g_DesignOutlinePara.nOffset, smallStitch = g_nSmallStitchLength;
    g_DesignOutlinePara.nOffset = 250;
    g_nSmallStitchLength = 400;
    // With scripting off the real dialogs open modally, and the callback set by OnNextModal
    // answers them from inside Run. Scripting is switched on again before the checks, and the two
    // globals are restored at the end for later tests.
    Seam().SetScripted(false);
    for (UINT id : {33022u, 33390u, 33227u}) {
        bool reached = false;
        OnNextModal([&](QWidget* w) {
            // Stays false when no dialog came up, so a command that does nothing can't pass as one
            // that changed nothing.
            reached = w != nullptr;
            if (auto* d = qobject_cast<QDialog*>(w)) d->accept();
        });
        Run(id);
        EXPECT_TRUE(reached) << id;
    }
    Seam().SetScripted(true);
    EXPECT_EQ(S().m_nMachMaxStitch, 1210);
    EXPECT_EQ(S().m_nMachMinStitch, 30);
    EXPECT_EQ(S().m_nMachMaxJump, 700);
    EXPECT_EQ(g_DesignOutlinePara.nOffset, 250);
    EXPECT_EQ(g_nSmallStitchLength, 400);
    g_DesignOutlinePara.nOffset = outlineOffset;
    g_nSmallStitchLength = smallStitch;
}

// The minimum is shown and typed in millimetres: a fresh program shows 0.50, and 1.0 typed takes
// away the 0.3 and 0.8 mm stitches and keeps the 3 mm ones.
TEST_F(MachineRoute, RemoveShortStitchesTakesTheTypedMillimetres)
{
    g_RegisterOffsetOutlineDialogs();
    const int saved = g_nSmallStitchLength;
    g_nSmallStitchLength = 500;
    // The points give stitches of 3000, 300, 800 and 3000 units.
    auto* run = new modeltest::KeptRun(
        &S(), {CPoint(O, O), CPoint(O + 3000, O), CPoint(O + 3300, O), CPoint(O + 4100, O), CPoint(O + 7100, O)});
    RECT rc;
    S().InsertObject(&rc, run, 0);
    S().CountAllStitches();
    QString shown;
    Seam().SetScripted(false);
    OnNextModal([&](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        ASSERT_NE(d, nullptr);
        shown = valuetest::Text(d, 4211);
        valuetest::Type(d, 4211, "1.0");
        valuetest::ClickId(d, IDOK);
    });
    ASSERT_TRUE(Run(33227));
    Seam().SetScripted(true);
    EXPECT_EQ(shown, QStringLiteral("0.50"));
    // This setting is held in thousandths of a millimetre, so 1.0 becomes 1000, unlike the machine
    // values, where 8.0 becomes 800.
    EXPECT_EQ(g_nSmallStitchLength, 1000);
    std::vector<int> lengths;
    const std::vector<CStitchPos> after = AllStitches();
    for (size_t i = 1; i < after.size(); ++i) lengths.push_back(after[i].x - after[i - 1].x);
    // The points at 3000 and 3300 are gone and the stitch after them spans the gap: 3000 + 300 +
    // 800 = 4100. The total length stays 7100.
    EXPECT_EQ(lengths, (std::vector<int>{4100, 3000}));
    g_nSmallStitchLength = saved;
}

}  // namespace
