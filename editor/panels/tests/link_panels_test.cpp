// The in-link and out-link panels: one design with two id tables, driven as the link page drives
// them, with the lock value dialog opened from their "值..." buttons through the dialog seam.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>

#include <cstring>
#include <memory>

#include "controls/general_edit.h"
#include "dialogs/machine/function_dialogs.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "panels/link_panels.h"

namespace {

// Drives the in-link and out-link panels through their common base class, so each test body runs
// once for either of them. The fixture prepares the application and the dialogs, makes the host
// and then the panel, and keeps the panel's id table, through which the tests reach the controls.
// A test opens the panel with a record and load flags, clicks, types or refreshes through
// UpdatePara, then reads record and change flags back with GetPara. The host counts the change
// notices, which tells edits on the panel from refreshes and from values set in a dialog.
class Host : public QWidget, public CParaHost {
public:
    int changed = 0;
    void OnParaChanged() override { ++changed; }
    void OnParaApply() override {}
};

// Both panels, as the same cases run on each.
std::unique_ptr<CStitchLinkPanel> MakePanel(bool out, QWidget* host)
{
    // True gives the out-link panel and false the in-link one; the suite's parameter and its test
    // names follow the same rule.
    if (out) return std::unique_ptr<CStitchLinkPanel>(new CStitchOutLinkDlg(host));
    return std::unique_ptr<CStitchLinkPanel>(new CStitchInLinkDlg(host));
}

// isEnabled also takes the parents into account, so a control inside a disabled parent reads as
// off even if it was not disabled itself.
bool On(const CStitchLinkPanel* p, int id) { return Child<QWidget>(p, id)->isEnabled(); }
// QAbstractButton covers both radio buttons and check boxes, so one helper serves both.
bool Checked(const CStitchLinkPanel* p, int id) { return Child<QAbstractButton>(p, id)->isChecked(); }

// Fills a record whose fields mostly change with the seed, so a value left over from the previous
// refresh is noticed. Seed 3, for example, gives link type 1, run length 4.0, trim mode 0, trim
// length 4.25, lock mode 1 and lock length 125.
CStitchLink Record(int seed)
{
    CStitchLink r;
    r.m_nLinkType = (BYTE)(seed % 2);
    r.m_dRunLength = 2.5 + seed * 0.5;
    r.m_dJumpLength = 3.0 + seed * 0.5;
    r.m_nTrimMode = (BYTE)(seed % 3);
    r.m_dTrimLength = 1.25 + seed;
    r.m_nLockMode = (BYTE)((seed + 1) % 3);
    r.m_bLockAfterTrim = seed % 2;
    r.m_bLockIfPrevLonger = (seed + 1) % 2;
    r.m_dLockPrevLength = 0.5 * (seed + 1);
    r.m_nLockCount = 1 + seed;
    r.m_nLockLength = 50 + 25 * seed;
    // The spares get 200 and up here and 100 and up below, which for the seeds used never equal
    // the marks 0x5A (90) and 0xA5 (165) that the round-trip test looks for.
    r.m_nLockSpare = (BYTE)(200 + seed);
    r.m_nStopMode = (BYTE)((seed + 2) % 3);
    r.m_nStopMethod = (BYTE)seed;
    r.m_bStopBeforeTrim = (seed + 1) % 2;
    r.m_bStopLastObject = seed % 2;
    r.m_bStopIfNextLonger = 1;
    r.m_dStopNextLength = 4.75;
    r.m_nStopCount = 2 + seed;
    r.m_nStopLength = 120 + seed;
    r.m_nStopSpare = (BYTE)(100 + seed);
    return r;
}

// Leaves out the two spare fields on purpose: GetPara does not copy them from the loaded record,
// so they may differ.
void ExpectSame(const CStitchLink& a, const CStitchLink& b)
{
// The macro carries its own semicolon, which lets the uses follow each other without one, and
// prints the field name on a mismatch.
#define SAME(f) EXPECT_EQ(a.f, b.f) << #f;
    SAME(m_nLinkType) SAME(m_dRunLength) SAME(m_dJumpLength) SAME(m_nTrimMode) SAME(m_dTrimLength)
    SAME(m_nLockMode) SAME(m_bLockAfterTrim) SAME(m_bLockIfPrevLonger) SAME(m_dLockPrevLength) SAME(m_nLockCount)
    SAME(m_nLockLength) SAME(m_nStopMode) SAME(m_nStopMethod) SAME(m_bStopBeforeTrim) SAME(m_bStopLastObject)
    SAME(m_bStopIfNextLonger) SAME(m_dStopNextLength) SAME(m_nStopCount) SAME(m_nStopLength)
#undef SAME
}

// One fixture for both panels: parameter false is the in-link panel, true the out-link panel.
class LinkPanels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // The application comes first because Qt cannot construct a widget without one, and Host
        // is a widget.
        EnsureApp();
        g_RegisterMachineDialogs();
        host = std::make_unique<Host>();
        host->resize(340, 820);
        panel = MakePanel(GetParam(), host.get());
        ids = &panel->Ids();
    }
    // The record goes in before anything is shown. Tests that need other stitch limits set them
    // before calling this, so that the first load already sees them.
    void Open(const CStitchLink& rec, const CStitchLinkData& flags = CStitchLinkData())
    {
        panel->SetPara(rec, flags);
        host->show();
        panel->show();
        panel->resize(340, 820);
    }
    // Members are destroyed in reverse order, so the panel goes before the host it was given. A Qt
    // parent deletes the children it still has, which would otherwise clash with the panel's own
    // pointer.
    std::unique_ptr<Host> host;
    std::unique_ptr<CStitchLinkPanel> panel;
    // Borrowed from the panel, so it is not deleted here and is to be used only while the panel
    // lives.
    const LINK_PANEL_IDS* ids = nullptr;
};

}  // namespace

TEST_P(LinkPanels, RecordsPassThroughAndSparesStay)
{
    Open(Record(0));
    for (int seed = 0; seed < 4; ++seed) {
        SCOPED_TRACE(seed);
        const CStitchLink rec = Record(seed);
        panel->UpdatePara(rec, CStitchLinkData());
        CStitchLink out;
        // Marks are put in the output record before the call; finding them again afterwards proves
        // that GetPara left both spares alone.
        out.m_nLockSpare = 0x5A;
        out.m_nStopSpare = 0xA5;
        CStitchLinkData changes;
        panel->GetPara(out, changes);
        ExpectSame(out, rec);
        EXPECT_EQ(out.m_nLockSpare, 0x5A);
        EXPECT_EQ(out.m_nStopSpare, 0xA5);
        EXPECT_FALSE(changes.IsAnySet());
    }
    // Four refreshes with differing records send no notice, since loading values is not an edit.
    EXPECT_EQ(host->changed, 0);
}

TEST_P(LinkPanels, JumpLengthFollowsTheMachineLimit)
{
    // Limits are in hundredths of the record's unit: 1210 holds the run length 13.0 to 12.1, and
    // 700 holds the jump length 8.0 to 7.0.
    panel->SetStitchLimits(1210, 50, 700);
    CStitchLink rec;
    rec.m_dJumpLength = 8.0;
    rec.m_dRunLength = 13.0;
    Open(rec);
    EXPECT_EQ(Child<CGeneralEdit>(panel.get(), ids->jumpEdit)->text(), QStringLiteral("7.0"));
    CStitchLink out;
    CStitchLinkData changes;
    panel->GetPara(out, changes);
    EXPECT_DOUBLE_EQ(out.m_dJumpLength, 7.0);
    EXPECT_DOUBLE_EQ(out.m_dRunLength, 12.1);
}

TEST_P(LinkPanels, RaisedMachineLimitsReachAPanelBuiltBefore)
{
    // Built with a 7.00 mm jump limit; the machine's maximum jump is then raised to 12.10 mm.
    panel->SetStitchLimits(1210, 50, 1210);
    CStitchLink rec;
    // 10.0 lies above a limit of 7.0 and below 12.1, so it passes only if the raised limit is in
    // force.
    rec.m_dJumpLength = 10.0;
    rec.m_dRunLength = 11.0;
    Open(rec);
    EXPECT_EQ(Child<CGeneralEdit>(panel.get(), ids->jumpEdit)->text(), QStringLiteral("10.0"));
    CStitchLink out;
    CStitchLinkData changes;
    panel->GetPara(out, changes);
    EXPECT_DOUBLE_EQ(out.m_dJumpLength, 10.0);
    EXPECT_DOUBLE_EQ(out.m_dRunLength, 11.0);
    // Lowered again, the next refresh holds the value to the new limit.
    panel->SetStitchLimits(1210, 50, 500);
    // The record still says 10.0 and is loaded again; with the jump limit at 500 hundredths it
    // comes back as 5.0.
    panel->UpdatePara(rec, CStitchLinkData());
    panel->GetPara(out, changes);
    EXPECT_DOUBLE_EQ(out.m_dJumpLength, 5.0);
}

// Walks the panel through a running stitch, a jump with mixed trim modes, and a row of clicks,
// checking after each which controls are usable.
TEST_P(LinkPanels, EnableTable)
{
    CStitchLink run;
    run.m_nLinkType = 1;
    run.m_nLockMode = 2;
    run.m_bLockIfPrevLonger = 1;
    Open(run);
    // Running stitch: trim and stop off, lock usable (mode 2 with field 7 on: its edit too).
    for (int id : {ids->trimMode[0], ids->trimMode[2], ids->trimEdit, ids->stopMode[1], ids->stopBeforeTrim,
                   ids->stopIfNextLonger, ids->stopNextEdit})
        EXPECT_FALSE(On(panel.get(), id)) << id;
    // The previous-length edit is on here because its check box is set as well; unchecking that
    // box further down turns it off.
    for (int id : {ids->lockMode[0], ids->lockAfterTrim, ids->lockIfPrevLonger, ids->lockPrevEdit, ids->lockValues})
        EXPECT_TRUE(On(panel.get(), id)) << id;

    // A common jump whose trim mode differs: no trim radio, its edit off.
    CStitchLink jump;
    // Trim mode 2 would enable the trim edit, as the click further down shows. The cleared load
    // flag must win over it.
    jump.m_nTrimMode = 2;
    CStitchLinkData mixed;
    mixed.m_bTrimMode = 0;
    panel->UpdatePara(jump, mixed);
    // Unchecked but enabled: the objects disagree, and the user can still pick one mode for all of
    // them.
    for (int id : ids->trimMode) {
        EXPECT_FALSE(Checked(panel.get(), id)) << id;
        EXPECT_TRUE(On(panel.get(), id)) << id;
    }
    EXPECT_FALSE(On(panel.get(), ids->trimEdit));
    SavePicture(panel.get(), GetParam() ? QStringLiteral("out_link_mixed") : QStringLiteral("in_link_mixed"));

    // Clicks: jump radio back on, trim "加入剪线" enables the edit, "若前一连接线长于" toggles its edit.
    panel->UpdatePara(run, CStitchLinkData());
    // The running stitch was loaded again just before, so this click really changes the link type
    // from 1 to 0 and brings the trim controls back.
    Click(panel.get(), ids->linkType[0]);
    EXPECT_TRUE(On(panel.get(), ids->trimMode[1]));
    Click(panel.get(), ids->trimMode[2]);
    EXPECT_TRUE(On(panel.get(), ids->trimEdit));
    Click(panel.get(), ids->lockIfPrevLonger);
    EXPECT_FALSE(On(panel.get(), ids->lockPrevEdit));
    Click(panel.get(), ids->lockMode[1]);
    // The lock check was usable in mode 2 and goes off in mode 1.
    EXPECT_FALSE(On(panel.get(), ids->lockAfterTrim));
    CStitchLink out;
    CStitchLinkData changes;
    panel->GetPara(out, changes);
    EXPECT_EQ(out.m_nLinkType, 0);
    EXPECT_EQ(out.m_nTrimMode, 2);
    EXPECT_EQ(out.m_nLockMode, 1);
    EXPECT_EQ(out.m_bLockIfPrevLonger, 0);
    // The flags are added up so that one check covers four fields: with 0 or 1 in each, the sum is
    // 4 only if every one is set.
    EXPECT_EQ(changes.m_bLinkType + changes.m_bTrimMode + changes.m_bLockMode + changes.m_bLockIfPrevLonger, 4);
    // One notice for each of the four clicks; the refreshes in between add none.
    EXPECT_EQ(host->changed, 4);
}

TEST_P(LinkPanels, ValueButtonsSetTheirFlagsWithoutNotice)
{
    Open(CStitchLink());
    // Turns off the canned answers so that the button opens a real dialog which the test can type
    // into.
    g_DialogSeam().SetScripted(false);
    // The handler is set before the click, because a modal dialog holds the caller until it
    // closes. It must therefore close the dialog itself, here with button 1, which is OK.
    OnNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("锁针码的值"));
        EXPECT_EQ(Child<CGeneralEdit>(w, 4583)->text(), QStringLiteral("2"));
        auto* count = Child<CGeneralEdit>(w, 4583);
        count->selectAll();
        QTest::keyClicks(count, QStringLiteral("5"));
        auto* length = Child<CGeneralEdit>(w, 4582);
        length->selectAll();
        QTest::keyClicks(length, QStringLiteral("1.5"));
        Click(w, 1);
    });
    Click(panel.get(), ids->lockValues);
    // Cancel on the stop values changes nothing.
    OnNextModal([](QWidget* w) { Click(w, 2); });
    // Button 2 is Cancel, so the stop count and length must stay unflagged.
    Click(panel.get(), ids->stopValues);
    CStitchLink out;
    CStitchLinkData changes;
    panel->GetPara(out, changes);
    EXPECT_EQ(out.m_nLockCount, 5);
    // The typed 1.5 is stored in hundredths as 150.
    EXPECT_EQ(out.m_nLockLength, 150);
    EXPECT_EQ(changes.m_bLockCount, 1);
    EXPECT_EQ(changes.m_bLockLength, 1);
    EXPECT_EQ(changes.m_bStopCount + changes.m_bStopLength, 0);
    // Values accepted in the dialog set their change flags but do not notify the host, unlike
    // clicks on the panel's own controls.
    EXPECT_EQ(host->changed, 0);
}

TEST_P(LinkPanels, RefreshShowsTheNewRecordsRadiosAndChecks)
{
    CStitchLink first;
    first.m_nLinkType = 0;
    first.m_bLockAfterTrim = 1;
    first.m_bLockIfPrevLonger = 1;
    first.m_bStopBeforeTrim = 1;
    first.m_bStopLastObject = 1;
    first.m_bStopIfNextLonger = 1;
    Open(first);
    EXPECT_TRUE(Checked(panel.get(), ids->linkType[0]));
    EXPECT_TRUE(Checked(panel.get(), ids->stopLastObject));
    SavePicture(panel.get(), GetParam() ? QStringLiteral("out_link") : QStringLiteral("in_link"));

    // Starts as a copy of the first record, so only the link type and the five checks differ. Each
    // check goes from on to off, which catches a refresh that sets boxes but does not clear them.
    CStitchLink second = first;
    second.m_nLinkType = 1;
    second.m_bLockAfterTrim = 0;
    second.m_bLockIfPrevLonger = 0;
    second.m_bStopBeforeTrim = 0;
    second.m_bStopLastObject = 0;
    second.m_bStopIfNextLonger = 0;
    panel->UpdatePara(second, CStitchLinkData());
    EXPECT_TRUE(Checked(panel.get(), ids->linkType[1]));
    EXPECT_FALSE(Checked(panel.get(), ids->linkType[0]));
    for (int id : {ids->lockAfterTrim, ids->lockIfPrevLonger, ids->stopBeforeTrim, ids->stopLastObject,
                   ids->stopIfNextLonger})
        EXPECT_FALSE(Checked(panel.get(), id)) << id;
    CStitchLink out;
    CStitchLinkData changes;
    panel->GetPara(out, changes);
    ExpectSame(out, second);

    // Flags 0: the link type radios and the checks are cleared; the values pass through unflagged.
    CStitchLinkData none;
    // Every field now counts as mixed, so the controls go blank even though the record holds real
    // values.
    none.SetAll(0);
    panel->UpdatePara(first, none);
    EXPECT_FALSE(Checked(panel.get(), ids->linkType[0]));
    EXPECT_FALSE(Checked(panel.get(), ids->linkType[1]));
    EXPECT_FALSE(Checked(panel.get(), ids->stopLastObject));
    EXPECT_TRUE(Child<CGeneralEdit>(panel.get(), ids->trimEdit)->text().isEmpty());
    panel->GetPara(out, changes);
    // The output still held the second record's link type 1, so reading the first record's 0
    // proves GetPara wrote it although no radio is checked.
    EXPECT_EQ(out.m_nLinkType, first.m_nLinkType);
    EXPECT_FALSE(changes.IsAnySet());
}

// Bool() yields false and true; the lambda names the two runs In and Out instead of numbering
// them.
INSTANTIATE_TEST_SUITE_P(InAndOut, LinkPanels, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Out" : "In"; });
