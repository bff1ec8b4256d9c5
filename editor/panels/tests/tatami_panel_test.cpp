// The tatami panel on a temporary tatami library: choosing and making standard patterns, the
// offset modes, and what a damaged pattern file leaves alone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "controls/general_edit.h"
#include "dialogs/library/pattern_dialog.h"
#include "dialogs/library/tests/library_fixture.h"
#include "panels/tatami_panel.h"

using namespace libtest;

namespace {

// Opens the tatami panel on pattern files written into a temporary library, then checks its list,
// preview, record and change flags. Each test creates the Library before the Rig, and Open hands
// over the record and runs the panel's initialisation. PatternRecord supplies a record whose
// offsets differ from those in the files, which shows whether a value came from the record or from
// disk. The pattern dialog is answered through the dialog seam's queued answers, and the host
// counts the notices the panel sends.
class CountingHost : public QWidget, public CParaHost {
public:
    int changed = 0;
    int applied = 0;
    void OnParaChanged() override { ++changed; }
    void OnParaApply() override { ++applied; }
};

// Members are initialised in declaration order, so host must stay above panel, whose initialiser
// takes its address.
struct Rig {
    CountingHost host;
    CStitchTatamiDlg* panel = new CStitchTatamiDlg(&host);
    void Open(const CStitchTatami& para, const CStitchTatamiData& flags = CStitchTatamiData())
    {
        // The record goes in before OnInitDialog so that the first fill of the controls already
        // has it to work from.
        panel->SetPara(para, flags);
        panel->OnInitDialog();
    }
};

// Builds a record in standard-pattern mode with period 3 and offsets 0, 30 and 60; the other 21
// slots are 0. The index is up to the caller and may point past the files in the library.
CStitchTatami PatternRecord(int index)
{
    CStitchTatami t;
    t.m_nOffsetMode = 2;
    t.m_nPatternIndex = index;
    t.m_nPatternPeriod = 3;
    for (int i = 0; i < 24; ++i) t.m_nPatternOffsets[i] = i < 3 ? 30 * i : 0;
    return t;
}

QStringList Items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

}  // namespace

// The files are written as b, a, zz but listed as a, b, zz, so list positions follow the sorted
// names. The new p04 therefore lands at index 2, between b and zz.
TEST(TatamiPanel, NewPatternAnsweredOkChoosesTheSavedFile)
{
    Library lib;
    lib.Write("Tatami/b.ttm", TatamiBytes(2, {10, 20}));
    lib.Write("Tatami/a.ttm", TatamiBytes(2, {10, 20}));
    lib.Write("Tatami/zz.ttm", TatamiBytes(2, {10, 20}));
    Rig rig;
    rig.Open(PatternRecord(0));
    EXPECT_EQ(Items(rig.panel->m_comboPattern), (QStringList{"a", "b", "zz"}));
    ASSERT_TRUE(rig.panel->m_btnNewPattern->isEnabled());

    // The dialog saves p04 (the proposed name) and the panel reads it back.
    lib.Write("Tatami/p04.ttm", TatamiBytes(5, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 77}));
    // The queued OK stands in for the dialog and writes no file, which is why p04.ttm is put on
    // disk before the click.
    g_DialogSeam().m_answers = {IDOK};
    g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strName"), QStringLiteral("p04")}}};
    rig.panel->m_btnNewPattern->click();
    // An ASSERT, because the next line indexes the first request and must not run on an empty
    // list.
    ASSERT_EQ(g_DialogSeam().m_dialogRequests.size(), 1u);
    const auto& asked = g_DialogSeam().m_dialogRequests[0];
    EXPECT_EQ(asked.className, "CPatterndlg");
    EXPECT_EQ(asked.values.value("m_strName").toString(), QStringLiteral("p04"));
    // The dialog starts from the record held by the panel, 3 offsets with 60 as the last, and not
    // from a.ttm at index 0, which has 2.
    EXPECT_EQ(asked.values.value("m_nCount").toInt(), 3);
    EXPECT_EQ(asked.values.value("m_nValues").toList().value(2).toInt(), 60);

    EXPECT_EQ(Items(rig.panel->m_comboPattern), (QStringList{"a", "b", "p04", "zz"}));
    EXPECT_EQ(rig.panel->m_comboPattern->currentIndex(), 2);
    CStitchTatami got;
    CStitchTatamiData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nPatternIndex, 2);
    EXPECT_EQ(got.m_nPatternPeriod, 5);
    EXPECT_EQ(got.m_nPatternOffsets[4], 5);
    // The last slot lies far beyond the period of 5, so this shows that all 24 offsets are taken
    // from the file.
    EXPECT_EQ(got.m_nPatternOffsets[23], 77);
    EXPECT_EQ(got.m_nOffsetMode, 2);
    EXPECT_TRUE(changes.m_bPattern && changes.m_bOffsetMode);
    EXPECT_FALSE(changes.m_bSpacing || changes.m_bReturnKind);
    // Refilling the list, selecting p04 and loading it together count as a single change.
    EXPECT_EQ(rig.host.changed, 1);
    EXPECT_EQ(rig.panel->m_pPreview->m_nPeriod, 5);
    EXPECT_TRUE(rig.panel->m_pPreview->isVisibleTo(rig.panel));

    // Cancel changes nothing.
    g_DialogSeam().m_answers = {IDCANCEL};
    rig.panel->m_btnNewPattern->click();
    EXPECT_EQ(rig.host.changed, 1);
    EXPECT_EQ(rig.panel->m_comboPattern->currentIndex(), 2);
}

TEST(TatamiPanel, IndexBeyondTheListStillPreviewsTheRecord)
{
    Library lib;
    lib.Write("Tatami/only.ttm", TatamiBytes(2, {10, 20}));
    Rig rig;
    rig.Open(PatternRecord(4));
    // Index 4 has no entry in a list of one, so nothing is selected, while the mode radio and the
    // preview still follow the record.
    EXPECT_EQ(rig.panel->m_comboPattern->currentIndex(), -1);
    EXPECT_TRUE(rig.panel->m_radioPattern->isChecked());
    CPatternWnd* wnd = rig.panel->m_pPreview;
    EXPECT_TRUE(wnd->isVisibleTo(rig.panel));
    EXPECT_EQ(wnd->m_nPeriod, 3);
    const int f = wnd->GetTravel(0);
    EXPECT_EQ(wnd->m_nOffsets[1], (int)(f * 0.30));
    // The preview turns hundredths into a share of the travel and repeats them by period: slot 5
    // takes offset 5 % 3 = 2, which is 60, although the record's own slot 5 holds 0.
    EXPECT_EQ(wnd->m_nOffsets[5], (int)(f * 0.60));

    // The standard-pattern radio with no item chosen reads nothing and keeps the held pattern.
    rig.panel->UpdatePara(PatternRecord(9), CStitchTatamiData());
    // The radio is already checked, but Qt emits clicked all the same, so this counts as one
    // change even though index 9 and period 3 stay.
    rig.panel->m_radioPattern->click();
    CStitchTatami got;
    CStitchTatamiData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nPatternIndex, 9);
    EXPECT_EQ(got.m_nPatternPeriod, 3);
    EXPECT_EQ(rig.host.changed, 1);
}

TEST(TatamiPanel, NewPatternButtonFollowsTheModeOnlyThroughTheRefresh)
{
    Library lib;
    Rig rig;
    rig.Open(PatternRecord(0));
    EXPECT_TRUE(rig.panel->m_btnNewPattern->isEnabled());
    rig.panel->m_radioFactors->click();
    EXPECT_TRUE(rig.panel->m_radioFactors->isChecked());
    EXPECT_FALSE(rig.panel->m_radioPattern->isChecked());
    EXPECT_FALSE(rig.panel->m_comboPattern->isEnabled());
    EXPECT_FALSE(rig.panel->m_pPreview->isVisibleTo(rig.panel));
    // Clicking the factors radio disables the list and hides the preview but leaves this button as
    // it was; it goes off only when UpdatePara brings in a record with mode 0.
    EXPECT_TRUE(rig.panel->m_btnNewPattern->isEnabled());

    CStitchTatami factors = PatternRecord(0);
    factors.m_nOffsetMode = 0;
    rig.panel->UpdatePara(factors, CStitchTatamiData());
    EXPECT_FALSE(rig.panel->m_btnNewPattern->isEnabled());

    // A selection that differs in the mode shows no mode.
    CStitchTatamiData mixed;
    // The record still says mode 2, so the cleared flag has to win over the value. Both radios end
    // up unchecked, a state the user cannot reach by clicking.
    mixed.m_bOffsetMode = 0;
    rig.panel->UpdatePara(PatternRecord(0), mixed);
    EXPECT_FALSE(rig.panel->m_radioFactors->isChecked() || rig.panel->m_radioPattern->isChecked());
}

TEST(TatamiPanel, EditsReturnKindAndFlags)
{
    Library lib;
    Rig rig;
    CStitchTatami t;
    t.m_nOffsetA = 45;
    t.m_nRandomFactor = 12;
    rig.Open(t);
    EXPECT_TRUE(rig.panel->findChild<QToolButton*>(QStringLiteral("3265"))->isChecked());
    rig.panel->findChild<QToolButton*>(QStringLiteral("3266"))->click();
    auto* a = rig.panel->findChild<CGeneralEdit*>(QStringLiteral("3244"));
    a->selectAll();
    QTest::keyClicks(a, "0.7");
    CStitchTatami got;
    CStitchTatamiData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nReturnKind, 2);
    // Offsets are kept in hundredths, so the typed 0.7 is stored as 70.
    EXPECT_EQ(got.m_nOffsetA, 70);
    EXPECT_EQ(got.m_nRandomFactor, 12);
    EXPECT_EQ(got.m_nAngle, 90);  // not the panel's
    // The offset mode is marked as changed too, although no mode radio was clicked.
    EXPECT_TRUE(changes.m_bReturnKind && changes.m_bOffsetA && changes.m_bOffsetMode);
    EXPECT_FALSE(changes.m_bOffsetB || changes.m_bPattern);
    EXPECT_EQ(rig.panel->findChild<QToolButton*>(QStringLiteral("3264"))->toolTip(), QStringLiteral("标准返回针迹"));
    rig.panel->ClearChangeFlags();
    rig.panel->GetStoredPara(got, changes);
    EXPECT_FALSE(changes.IsAnySet());
}

// The file is built whole and then cut to 30 bytes. It still appears in the list, so the damage is
// met only when the pattern is read. Its offsets are all 9, unlike the record's 0 and 30, so even
// a partial load would show.
TEST(TatamiPanel, DamagedPatternFileChangesNothing)
{
    Library lib;
    Bytes cut = TatamiBytes(6, {9, 9, 9, 9, 9, 9});
    cut.resize(30);
    lib.Write("Tatami/cut.ttm", cut);
    Rig rig;
    rig.Open(PatternRecord(0));
    ASSERT_EQ(rig.panel->m_comboPattern->count(), 1);
    rig.panel->m_comboPattern->setCurrentIndex(0);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand to make the panel read the file.
    emit rig.panel->m_comboPattern->activated(0);
    CStitchTatami got;
    CStitchTatamiData changes;
    rig.panel->GetPara(got, changes);
    EXPECT_EQ(got.m_nPatternPeriod, 3);
    EXPECT_EQ(got.m_nPatternOffsets[0], 0);
    EXPECT_EQ(got.m_nPatternOffsets[1], 30);
    EXPECT_FALSE(changes.IsAnySet());
    EXPECT_EQ(rig.host.changed, 0);

    const QString dir = Library::PictureFolder();
    // The picture is optional: without an output folder the test ends here with its checks done.
    if (dir.isEmpty()) return;
    rig.host.resize(280, 520);
    rig.host.show();
    // Lets the pending show and layout events run before the panel is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.panel->grab().save(dir + QStringLiteral("/tatami.png")));
}
