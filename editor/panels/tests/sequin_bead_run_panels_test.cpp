// The sequin-run and bead-run panels under a host, as the outline page drives them: records in
// and out, the type and style rules, the custom sequence dialog opened from the type list.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>

#include "controls/general_edit.h"
#include "dialogs/sequins/sequin_codes.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "panels/run_panels.h"

namespace {

// Puts records into the sequin-run and bead-run panels, works their controls as a user would, and
// compares the record and change flags that GetPara hands back. Host is both the widget the panels
// sit on and the listener that counts their change notices. Rig brings up the application,
// registers the sequin dialogs, then fills and shows the panel before a test touches it. Tests
// find controls by numeric id, and a test that opens a modal dialog must queue its handler before
// the choice that opens it.
class Host : public QWidget, public CParaHost {
public:
    int changed = 0;
    void OnParaChanged() override { ++changed; }
    void OnParaApply() override {}
};

// The application comes first: the host is a widget.
struct AppFirst {
    AppFirst() { EnsureApp(); }
};

// AppFirst is a base rather than a member because bases are constructed before members, so
// EnsureApp has run by the time host, a QWidget, is built.
template <class Dlg>
struct Rig : AppFirst {
    Host host;
    Dlg* panel;
    // Record and flag types are deduced from the arguments, which lets one Rig serve both the
    // sequin and the bead panel.
    template <class Rec, class Flags>
    Rig(const Rec& rec, const Flags& flags)
    {
        g_RegisterSequinDialogs();
        panel = new Dlg(&host);
        panel->SetPara(rec, flags);
        host.resize(320, 480);
        host.show();
        panel->show();
        panel->resize(320, 480);
    }
};

// Selecting everything first makes the typed keys replace the old text instead of adding to it.
// The keys arrive as real key events, so the edit reacts as it does to a user.
void TypeInto(CGeneralEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

TEST(SequinRunPanel, RecordRoundTripAndTypeFloor)
{
    CStitchSequinRun rec;
    rec.m_nSequinStyle = 3;
    rec.m_nSequinType = 12;  // below the codes: shown and written as 30
    rec.m_nSequinSpacing = 455;
    rec.m_nOuterDistance = 15;
    rec.m_nSplitMode = 2;
    rec.m_bKeepVertex = 1;
    rec.m_nSpare7 = 9;
    rec.m_nLinkLength = 120;
    rec.m_nSpare9 = 8;
    rec.m_nCustomType[4] = 48;
    rec.m_nCustomCount[4] = 6;
    Rig<CStitchSequinRunDlg> rig(rec, CStitchSequinRunData());
    EXPECT_EQ(Child<QComboBox>(rig.panel, 3472)->currentText(), QStringLiteral("A"));
    // The stored style is a zero-based index while the names count from one, so 3 reads as style
    // 4.
    EXPECT_EQ(Child<QComboBox>(rig.panel, 3471)->currentText(), QStringLiteral("Sequin Style4"));
    EXPECT_EQ(Child<QComboBox>(rig.panel, 3471)->count(), 30);
    EXPECT_EQ(Child<QComboBox>(rig.panel, 3473)->currentText(), QStringLiteral("等距分"));
    EXPECT_TRUE(Child<QCheckBox>(rig.panel, 3477)->isChecked());
    // Spacing is stored in hundredths of the displayed unit: 455 shows as 4.55.
    EXPECT_EQ(Child<CGeneralEdit>(rig.panel, 3474)->text(), QStringLiteral("4.55"));

    CStitchSequinRun out;
    // These differ from the 9 and 8 in rec, so a panel that copied its own record over the spare
    // fields would be caught.
    out.m_nSpare7 = 77;
    out.m_nSpare9 = 66;
    CStitchSequinRunData changes;
    rig.panel->GetPara(out, changes);
    EXPECT_EQ(out.m_nSequinType, 30);
    EXPECT_EQ(out.m_nSequinStyle, 3);
    EXPECT_EQ(out.m_nSequinSpacing, 455);
    EXPECT_EQ(out.m_nOuterDistance, 15);
    EXPECT_EQ(out.m_nSplitMode, 2);
    EXPECT_EQ(out.m_bKeepVertex, 1);
    EXPECT_EQ(out.m_nLinkLength, 120);
    EXPECT_EQ(out.m_nCustomType[4], 48);
    EXPECT_EQ(out.m_nCustomCount[4], 6);
    EXPECT_EQ(out.m_nSpare7, 77);  // not the panel's
    EXPECT_EQ(out.m_nSpare9, 66);
    // Showing type 12 as 30 is a correction and not an edit, so it sets no flag and sends no
    // notice.
    EXPECT_FALSE(changes.IsAnySet());
    EXPECT_EQ(rig.host.changed, 0);

    // Every flag 0: blanks and no selections.
    CStitchSequinRunData none;
    // The flag struct works in two directions: going in, 0 means there is no common value to show;
    // coming out of GetPara, a set flag means the user changed that field.
    none.SetAll(0);
    rig.panel->UpdatePara(rec, none);
    EXPECT_EQ(Child<QComboBox>(rig.panel, 3472)->currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>(rig.panel, 3471)->currentIndex(), -1);
    EXPECT_TRUE(Child<CGeneralEdit>(rig.panel, 3476)->text().isEmpty());
    EXPECT_FALSE(Child<QCheckBox>(rig.panel, 3477)->isChecked());
    SavePicture(rig.panel, QStringLiteral("sequin_run_mixed"));
}

TEST(SequinRunPanel, StylesWithoutSpacingWriteZero)
{
    Rig<CStitchSequinRunDlg> rig{CStitchSequinRun(), CStitchSequinRunData()};
    ChooseItem(rig.panel, 3471, 15);
    TypeInto(Child<CGeneralEdit>(rig.panel, 3474), QStringLiteral("5"));
    CStitchSequinRun out;
    CStitchSequinRunData changes;
    rig.panel->GetPara(out, changes);
    EXPECT_EQ(out.m_nSequinStyle, 15);
    // The 5 typed into the spacing edit does not reach the record, because style 15 has no
    // spacing.
    EXPECT_EQ(out.m_nSequinSpacing, 0);
    EXPECT_EQ(changes.m_bSequinStyle, 1);
    // Only a lower bound, since the style choice and the typing may each send a notice.
    EXPECT_GE(rig.host.changed, 1);

    // Stored with such a style, the edit shows its minimum and the record still gets 0.
    CStitchSequinRun styled;
    styled.m_nSequinStyle = 19;
    styled.m_nSequinSpacing = 500;
    rig.panel->UpdatePara(styled, CStitchSequinRunData());
    EXPECT_EQ(Child<CGeneralEdit>(rig.panel, 3474)->text(), QStringLiteral("1.00"));
    rig.panel->GetPara(out, changes);
    EXPECT_EQ(out.m_nSequinSpacing, 0);
}

// The custom type is the list's item 26, and codes start at 30, so it is written as 30 + 26 = 56.
// The sequence itself lives in the paired arrays m_nCustomType and m_nCustomCount, one entry per
// grid row.
TEST(SequinRunPanel, CustomTypeOpensTheCustomSequence)
{
    CStitchSequinRun rec;
    rec.m_nCustomType[0] = 30;
    rec.m_nCustomType[1] = 46;
    rec.m_nCustomCount[1] = 4;
    Rig<CStitchSequinRunDlg> rig(rec, CStitchSequinRunData());
    // With scripted answers off the real dialog opens, which the handlers below need in order to
    // reach its grid.
    g_DialogSeam().SetScripted(false);

    // Cancel: both tables stay, the type is 56 and marked.
    OnNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("自定义金片"));
        // Gives Cancel something to throw away: if this edit leaked through, entry 1 would no
        // longer be 46 afterwards.
        Child<QTableWidget>(w, 4231)->item(1, 0)->setText(QStringLiteral("D"));
        Click(w, 2);
    });
    // The handler has to be queued by now, because the choice opens a modal dialog and control
    // comes back only once that is closed.
    ChooseItem(rig.panel, 3472, 26);
    CStitchSequinRun out;
    CStitchSequinRunData changes;
    rig.panel->GetPara(out, changes);
    EXPECT_EQ(out.m_nSequinType, 56);
    EXPECT_EQ(changes.m_bSequinType, 1);
    EXPECT_EQ(out.m_nCustomType[1], 46);
    EXPECT_EQ(out.m_nCustomCount[1], 4);

    // OK: the grid comes back; the "AC" row returns 46.
    rig.panel->UpdatePara(rec, CStitchSequinRunData());
    OnNextModal([](QWidget* w) {
        auto* grid = Child<QTableWidget>(w, 4231);
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("AC"));
        grid->item(2, 0)->setText(QStringLiteral("BCD"));
        // Column 1 holds the count, set here as a number beside the letters in column 0. Together
        // the row must come back as type 54 with count 3.
        grid->item(2, 1)->setData(Qt::DisplayRole, 3);
        Click(w, 1);
    });
    ChooseItem(rig.panel, 3472, 26);
    rig.panel->GetPara(out, changes);
    EXPECT_EQ(out.m_nCustomType[1], 46);
    EXPECT_EQ(out.m_nCustomType[2], 54);
    EXPECT_EQ(out.m_nCustomCount[2], 3);
    SavePicture(rig.panel, QStringLiteral("sequin_run"));
}

// Bead codes start at 70: item 0 is written as 70, and 80, ten further on, shows as K, the
// eleventh letter.
TEST(BeadRunPanel, TypesChecksAndMixedKeepVertex)
{
    CStitchBeadRun rec;
    rec.m_nBeadType = 80;
    rec.m_nSpare2 = 5;
    rec.m_nSplitMode = 1;
    rec.m_nSpacing = 250;
    rec.m_nEdgeDistance = 40;
    rec.m_bCentreNeedle = 1;
    Rig<CStitchBeadRunDlg> rig(rec, CStitchBeadRunData());
    EXPECT_EQ(Child<QComboBox>(rig.panel, 5290)->currentText(), QStringLiteral("K"));
    // isVisible is false for any widget under a hidden parent, so this check means something only
    // because Rig has shown host and panel.
    EXPECT_FALSE(Child<QCheckBox>(rig.panel, 5300)->isVisible());
    EXPECT_TRUE(Child<QCheckBox>(rig.panel, 5299)->isChecked());
    CStitchBeadRun out;
    out.m_nSpare2 = 9;
    CStitchBeadRunData changes;
    rig.panel->GetPara(out, changes);
    EXPECT_EQ(out.m_nBeadType, 80);
    EXPECT_EQ(out.m_nSpacing, 250);
    EXPECT_EQ(out.m_nEdgeDistance, 40);
    EXPECT_EQ(out.m_nSplitMode, 1);
    EXPECT_EQ(out.m_bCentreNeedle, 1);
    EXPECT_EQ(out.m_nSpare2, 9);
    EXPECT_FALSE(changes.IsAnySet());
    SavePicture(rig.panel, QStringLiteral("bead_run"));

    ChooseItem(rig.panel, 5290, 0);
    rig.panel->GetPara(out, changes);
    EXPECT_EQ(out.m_nBeadType, 70);
    EXPECT_EQ(changes.m_bBeadType, 1);

    // A selection that mixes keep vertex (value 1 from the first object, flag 0).
    CStitchBeadRun mixed = rec;
    mixed.m_bKeepVertex = 1;
    CStitchBeadRunData flags;
    flags.m_bKeepVertex = 0;
    rig.panel->UpdatePara(mixed, flags);
    EXPECT_FALSE(Child<QCheckBox>(rig.panel, 5298)->isChecked());
    // The bead type choice above has already been counted, so the click is measured from here.
    const int before = rig.host.changed;
    Click(rig.panel, 5298);
    rig.panel->GetPara(out, changes);
    EXPECT_EQ(out.m_bKeepVertex, 1);
    CStitchBeadRunData only;
    only.SetAll(0);
    only.m_bKeepVertex = 1;
    // Steps over the first pointer-sized bytes of each object and compares the eight ints behind
    // them, so a stray flag fails with its position. This relies on the flags being consecutive
    // ints there; a change to the struct's layout must be matched here.
    const int* a = reinterpret_cast<const int*>(reinterpret_cast<const char*>(&changes) + sizeof(void*));
    const int* b = reinterpret_cast<const int*>(reinterpret_cast<const char*>(&only) + sizeof(void*));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], b[i]) << i;
    EXPECT_EQ(rig.host.changed, before + 1);
    SavePicture(rig.panel, QStringLiteral("bead_run_mixed"));
}
