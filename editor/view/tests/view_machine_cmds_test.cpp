// The machine, sequin, hoop, start point and outline-derived commands through the command route,
// their dialogs answered through the dialog seam.
#include <QComboBox>

#include <cstring>

#include "afxmsgbox.h"
#include "common/records.h"
#include "primitives/complex.h"
#include "primitives/run_object.h"
#include "tools/point_input.h"
#include "view/view_sequin_cmds.h"
#include "tools/tests/tool_test_support.h"

using namespace tooltest;

namespace {

QString K(const char* s) { return QString::fromLatin1(s); }

class MachineRoute : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        Seam().m_answers.clear();
        Seam().m_valueAnswers.clear();
        Seam().m_dialogRequests.clear();
        g_nWorkMode = 100;
    }
    static CDialogSeam& Seam() { return g_DialogSeam(); }
    void Answer(int answer, QVariantMap values = {})
    {
        Seam().m_answers.push_back(answer);
        if (answer == IDOK) Seam().m_valueAnswers.push_back(values);
    }
    const QVariantMap& Asked(size_t i) { return Seam().m_dialogRequests.at(i).values; }
    CNrvPRun* Stitched(int kind = RUN_KIND_RUN)
    {
        CList<CTPoint, CTPoint> pts = Points({CTPoint(O, O), CTPoint(O + 5000, O)});
        auto* r = new CNrvPRun(&S(), pts, kind, 0);
        RECT rc;
        S().InsertObject(&rc, r, 0);
        r->SetSelected(0);
        return r;
    }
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
    S().CountAllStitches();
    S().LocateCursorStitch(3);
    const size_t before = AllStitches().size();
    Answer(IDCANCEL);
    ASSERT_TRUE(Run(32111));
    EXPECT_EQ(AllStitches().size(), before);
    EXPECT_EQ(Steps(), 0);
    ASSERT_EQ(Asked(0).value(K("m_ColorTable")).toList().size(), 256);

    Answer(IDOK, {{K("m_nColorIndex"), 2}});
    ASSERT_TRUE(Run(32111));
    EXPECT_EQ(Steps(), 1);
    int changes = 0;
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
    Answer(IDOK, {{K("m_dMaxStitch"), 8.0}, {K("m_dMinStitch"), 9.5}, {K("m_dMaxJump"), 12.0}});
    ASSERT_TRUE(Run(33022));
    EXPECT_EQ(Asked(0).value(K("m_dMaxStitch")).toDouble(), 12.10);
    EXPECT_EQ(S().m_nMachMaxStitch, 800);
    EXPECT_EQ(S().m_nMachMinStitch, 800);
    EXPECT_EQ(S().m_nMachMaxJump, 800);
    EXPECT_EQ(Steps(), 0);

    Answer(IDOK, {{K("m_nJumpTrim"), jumps + 1}});
    ASSERT_TRUE(Run(33022));
    EXPECT_EQ(Steps(), 1);
    Answer(IDOK, {{K("m_bOutputTrim"), trim}});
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
    ASSERT_TRUE(Run(32866));
    ASSERT_EQ(view->m_nCurToolId, 7);
    ASSERT_TRUE(Run(33222));
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_EQ(view->m_nPrevToolId, 0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(g_nWorkMode, 100);
    EXPECT_EQ(view->m_bSlowShow, 1);
    ASSERT_TRUE(Run(33222));
    EXPECT_EQ(view->m_bSlowShow, 0);
}

TEST_F(MachineRoute, HoopStaysShownWhenRecolouredAndShowsWhenResized)
{
    ASSERT_TRUE(Run(33624));
    ASSERT_EQ(S().m_bShowHoop, 1);
    Answer(IDOK, {{K("currentColor"), QColor(255, 0, 0)}});
    ASSERT_TRUE(Run(33623));
    EXPECT_EQ(S().m_bShowHoop, 1);
    EXPECT_EQ(S().m_clrHoop, RGB(255, 0, 0));
    ASSERT_TRUE(Run(33624));
    ASSERT_EQ(S().m_bShowHoop, 0);
    Answer(IDOK, {{K("m_nWidth"), 200}, {K("m_nHeight"), 100}});
    ASSERT_TRUE(Run(33622));
    EXPECT_EQ(S().m_bShowHoop, 1);
    EXPECT_EQ(S().m_rcHoop.Width(), g_LengthToCoord(200));
}

TEST_F(MachineRoute, SequinStyleBoxChangesASelectedSequinRunElseOnlyTheDefault)
{
    QComboBox combo;
    for (int i = 0; i < 27; ++i) combo.addItem(QString::number(i));
    g_SetSequinComboSource([&combo] { return &combo; });

    // Nothing suitable selected: the default record alone, and nothing to repaint.
    combo.setCurrentIndex(4);
    view->UpdateWindow();
    ASSERT_TRUE(Run(33295));
    EXPECT_EQ(S().m_DefOutlineType.m_SequinRun.m_nSequinType, 34);
    EXPECT_TRUE(view->GetPendingRegion().isEmpty());

    // No entry chosen: nothing.
    combo.setCurrentIndex(-1);
    ASSERT_TRUE(Run(33295));
    EXPECT_EQ(S().m_DefOutlineType.m_SequinRun.m_nSequinType, 34);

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
        view->SelectSelectionTool();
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
    EXPECT_EQ(Seam().m_dialogRequests.back().values.value(K("m_SequinTable")).toList().at(1).toInt(), 777);
    EXPECT_EQ(view->m_sequins[0].m_nSize, 777);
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

}  // namespace
