// The machine-function and stitch dialogs, opened through the dialog seam by class name as the
// view's commands, the stitch list and the link panels open them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "controls/general_edit.h"
#include "dialogs/machine/function_dialogs.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "globals/settings.h"

namespace {

// Mouse events go to the viewport, and visualItemRect is given in its coordinates. The row must be
// scrolled into view for the click to hit it.
void ClickRow(QListWidget* list, int row, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(list->item(row)).center());
}

// The old text is deleted by a key of its own, so that an empty text leaves the edit blank. Typing
// an empty string over a selection would send no key at all.
void Retype(CGeneralEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Puts the global language back when the scope ends, also when a failed ASSERT returns early.
// Later tests would otherwise run in the wrong language.
struct KeepLanguage {
    int saved = g_nLanguange;
    ~KeepLanguage() { g_nLanguange = saved; }
};

}  // namespace

TEST(FunctionDialogs, InsertFunctionSetsCodeAndPositions)
{
    EnsureApp();
    g_RegisterMachineDialogs();
    // The map carries the properties both ways: the dialog starts from these values, and after OK
    // the map holds the new ones.
    QVariantMap v{{QStringLiteral("m_nFunction"), 0},
                  {QStringLiteral("m_nInsertPos"), 0},
                  {QStringLiteral("m_bShowPosition"), 1}};
    int r = RunThroughSeam("CInsertFunDlg", v, [](QDialog* d) {
        auto* list = Child<QListWidget>(d, 3754);
        // An ASSERT in here leaves only the lambda. The test body still goes on to check the
        // result.
        ASSERT_EQ(list->count(), 9);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("剪线"));
        EXPECT_EQ(list->item(8)->text(), QStringLiteral("送金片"));
        // No choice yet: OK waits.
        EXPECT_FALSE(Child<QPushButton>(d, 1)->isEnabled());
        EXPECT_FALSE(Child<QRadioButton>(d, 3757)->isEnabled());
        ClickRow(list, 1);  // 剪线
        // Row 1 offers only the current stitch (mask 2) and presets position 1, so 3758 is enabled
        // and checked at once, with code 25.
        EXPECT_FALSE(Child<QRadioButton>(d, 3757)->isEnabled());
        EXPECT_TRUE(Child<QRadioButton>(d, 3758)->isEnabled());
        EXPECT_TRUE(Child<QRadioButton>(d, 3758)->isChecked());
        EXPECT_EQ(d->property("m_nFunction").toInt(), 25);
        ClickRow(list, 4);  // 空针
        // Row 4 is the opposite case: mask 1 and preset 0 move the choice back to the new
        // position.
        EXPECT_TRUE(Child<QRadioButton>(d, 3757)->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(d, 3758)->isEnabled());
        ClickRow(list, 0);  // 换色: both offered, position kept
        EXPECT_TRUE(Child<QRadioButton>(d, 3758)->isEnabled());
        // Row 0 has no preset, so the position is still 0 from row 4. This click makes it 1, the
        // value expected after OK.
        Click(d, 3758);
        SavePicture(d, QStringLiteral("insert_function"));
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_nFunction")).toInt(), 8);
    EXPECT_EQ(v.value(QStringLiteral("m_nInsertPos")).toInt(), 1);

    // Between stitches: no positions; a double-click on 停止 confirms.
    v[QStringLiteral("m_bShowPosition")] = 0;
    // The map still holds code 8 from the first run, so the 15 expected at the end can only come
    // from row 3.
    r = RunThroughSeam("CInsertFunDlg", v, [](QDialog* d) {
        EXPECT_FALSE(Child<QRadioButton>(d, 3757)->isVisible());
        auto* list = Child<QListWidget>(d, 3754);
        const QPoint at = list->visualItemRect(list->item(3)).center();
        // The single click selects the row; the double-click then finds a selection and accepts.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_nFunction")).toInt(), 15);
}

// Each function offers only the insert positions it allows: trim and jump go at the current stitch,
// the empty stitch and empty jump make a new stitch position, the rest may go either way and keep the
// position chosen before.
TEST(FunctionDialogs, InsertFunctionOffersTheAllowedPositions)
{
    EnsureApp();
    g_RegisterMachineDialogs();
    // One line per list row: the code, the two positions offered, and the button that must be
    // checked after the starting click and the row's own click.
    struct Case {
        int row, code;
        bool newPosition, atStitch;
        int checked;  // 3757 or 3758
    } cases[] = {
        {0, 8, true, true, 3758},   {1, 25, false, true, 3758}, {2, 2, false, true, 3758},
        {3, 15, true, true, 3758},  {4, 4, true, false, 3757},  {5, 5, true, false, 3757},
        {6, 9, true, true, 3758},   {7, 10, true, true, 3758},  {8, 30, true, true, 3758},
    };
    QVariantMap v{{QStringLiteral("m_nFunction"), 0},
                  {QStringLiteral("m_nInsertPos"), 0},
                  {QStringLiteral("m_bShowPosition"), 1}};
    RunThroughSeam("CInsertFunDlg", v, [&cases](QDialog* d) {
        auto* list = Child<QListWidget>(d, 3754);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            // From trim (at the current stitch), or from the empty stitch for those that preset it.
            ClickRow(list, c.row == 1 || c.row == 2 ? 4 : 1);
            // Rows 1 and 2 start from position 0 and must move to 1 by their preset. Rows 4 and 5
            // start from 1 and must move to 0. The rows without a preset start from 1 and keep it,
            // hence 3758 for each of them.
            ClickRow(list, c.row);
            EXPECT_EQ(d->property("m_nFunction").toInt(), c.code);
            EXPECT_EQ(Child<QRadioButton>(d, 3757)->isEnabled(), c.newPosition);
            EXPECT_EQ(Child<QRadioButton>(d, 3758)->isEnabled(), c.atStitch);
            EXPECT_TRUE(Child<QRadioButton>(d, c.checked)->isChecked());
        }
        // Cancel is enough, as everything has been checked while the dialog was open.
        Click(d, 2);
    });
}

TEST(FunctionDialogs, ModifyShowsListsAndChangesNothing)
{
    EnsureApp();
    g_RegisterMachineDialogs();
    QVariantMap v{{QStringLiteral("m_nInsertPos"), 0}};
    const int r = RunThroughSeam("CModifyFunDlg", v, [](QDialog* d) {
        // Only the first list is filled, with the nine function names. The other two open empty.
        EXPECT_EQ(Child<QListWidget>(d, 3784)->count(), 9);
        EXPECT_EQ(Child<QListWidget>(d, 3785)->count(), 0);
        EXPECT_EQ(Child<QListWidget>(d, 3786)->count(), 0);
        ClickRow(Child<QListWidget>(d, 3784), 2);
        Click(d, 3781);
        EXPECT_EQ(Child<QListWidget>(d, 3785)->count(), 0);
        // 3788 has the id 1 in its button group, which is the position expected back after OK.
        Click(d, 3788);
        SavePicture(d, QStringLiteral("modify_function"));
        Click(d, 1);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_nInsertPos")).toInt(), 1);
}

TEST(FunctionDialogs, ViewFunctionsSelectAllThenDeselect)
{
    EnsureApp();
    g_RegisterMachineDialogs();
    // An empty list leaves the dialog's flags at their default of 0, so the ones found at the end
    // come from the select-all button.
    QVariantMap v{{QStringLiteral("m_abShow"), QVariantList()}};
    const int r = RunThroughSeam("CShowFunDlg", v, [](QDialog* d) {
        Click(d, 3771);
        auto* list = Child<QListWidget>(d, 3772);
        EXPECT_EQ(list->selectedItems().size(), 9);
        // The list allows several selected rows, so this click switches row 2 off and leaves the
        // other eight on.
        ClickRow(list, 2);  // 跳针 off
        SavePicture(d, QStringLiteral("view_functions"));
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    const QVariantList shown = v.value(QStringLiteral("m_abShow")).toList();
    // The size is asserted first because the loop reads nine entries.
    ASSERT_EQ(shown.size(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(shown[i].toInt(), i == 2 ? 0 : 1) << i;
}

TEST(FunctionDialogs, ShowStitchesGroupsAndRefusedBlank)
{
    EnsureApp();
    g_RegisterMachineDialogs();
    QVariantMap v{{QStringLiteral("m_bLonger"), 1},          {QStringLiteral("m_bShorter"), 1},
                  {QStringLiteral("m_nLongerMode"), 0},      {QStringLiteral("m_nShorterMode"), 1},
                  {QStringLiteral("m_dLongerAxial"), 0.5},   {QStringLiteral("m_dLongerRadial"), 0.3},
                  {QStringLiteral("m_dShorterAxial"), 12.1}, {QStringLiteral("m_dShorterRadial"), 20.0}};
    const int r = RunThroughSeam("CShowStitchDlg", v, [](QDialog* d) {
        // The 20.0 handed in is above the limit of 12.1, so the edit already shows the clamped
        // value when the dialog opens.
        EXPECT_EQ(Child<CGeneralEdit>(d, 3770)->text(), QStringLiteral("12.1"));
        // The shorter group starts in mode 1, so its radial edit is enabled and its axial one is
        // not.
        EXPECT_FALSE(Child<QWidget>(d, 3769)->isEnabled());
        EXPECT_TRUE(Child<QWidget>(d, 3770)->isEnabled());
        Click(d, 3762);  // 短于 off: the whole group off
        for (int id : {3765, 3766, 3769, 3770}) EXPECT_FALSE(Child<QWidget>(d, id)->isEnabled()) << id;
        Click(d, 3762);
        // 3769 is left out on purpose: switching the group on again brings back only the edit of
        // the current mode.
        for (int id : {3765, 3766, 3770}) EXPECT_TRUE(Child<QWidget>(d, id)->isEnabled()) << id;
        // Selects mode 1 of the longer group, which disables 3767 and lets 3768 take the 2.5
        // below.
        Click(d, 3764);  // longer: radial
        EXPECT_FALSE(Child<QWidget>(d, 3767)->isEnabled());
        Retype(Child<CGeneralEdit>(d, 3768), QStringLiteral("2.5"));
        Retype(Child<CGeneralEdit>(d, 3770), QString());
        // A blank is no number: Enter (the default button) brings the message, and the dialog stays.
        g_DialogSeam().SetScripted(true);
        // accept reads 3767 to 3770 in turn, so the first three are read before the blank one is
        // refused. No member has changed at that point.
        QTest::keyClick(Child<CGeneralEdit>(d, 3770), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        // Exactly one message. The size is asserted because the next line reads the first entry.
        ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
        EXPECT_EQ(QString::fromStdString(g_DialogSeam().m_shownTexts[0].ToUtf8()), QStringLiteral("请输入一个数字。"));
        // Ends the scripted mode before the dialog is used again and accepted.
        g_DialogSeam().SetScripted(false);
        Retype(Child<CGeneralEdit>(d, 3770), QStringLiteral("4"));
        SavePicture(d, QStringLiteral("show_stitches"));
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_nLongerMode")).toInt(), 1);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dLongerRadial")).toDouble(), 2.5);
    // The axial edit was disabled the whole time, yet accept reads it too and returns its value
    // unchanged.
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dShorterAxial")).toDouble(), 12.1);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dShorterRadial")).toDouble(), 4.0);
    // Two clicks on 3762 flipped the flag to 0 and back to 1.
    EXPECT_EQ(v.value(QStringLiteral("m_bShorter")).toInt(), 1);
}

TEST(FunctionDialogs, MoveStitchCaptionAndValues)
{
    EnsureApp();
    g_RegisterMachineDialogs();
    QVariantMap v{{QStringLiteral("m_dX"), 1.25}, {QStringLiteral("m_dY"), -3.5}, {QStringLiteral("m_nStitchNo"), 17}};
    const int r = RunThroughSeam("CMoveSitichDlg", v, [](QDialog* d) {
        // Two spaces stand before the number: one ends the resource text, the other is added by
        // InitDialog.
        EXPECT_EQ(Child<QGroupBox>(d, 3742)->title(), QStringLiteral("针迹号  17"));
        // The edit shows two decimals, so -3.5 appears as -3.50.
        EXPECT_EQ(Child<CGeneralEdit>(d, 3741)->text(), QStringLiteral("-3.50"));
        Retype(Child<CGeneralEdit>(d, 3740), QStringLiteral("2.75"));
        SavePicture(d, QStringLiteral("move_stitch"));
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dX")).toDouble(), 2.75);
    // Y was not touched. It went through the edit's text and comes back as the same number.
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dY")).toDouble(), -3.5);
}

TEST(FunctionDialogs, ChooseSequinByLanguage)
{
    EnsureApp();
    g_RegisterMachineDialogs();
    KeepLanguage keep;
    struct Case {
        int language, index, code;
    };
    // Index 3 appears under two languages with different codes: 32 from the feeder table for
    // language 0, and 30 + 3 = 33 from the letters for language 2.
    for (const Case c : {Case{0, 2, 45}, Case{0, 14, 55}, Case{0, 3, 32}, Case{0, 0, 30}, Case{2, 3, 33}}) {
        SCOPED_TRACE(c.index);
        // The language must be set before the dialog opens: it decides which items fill the combo,
        // and it is read again when an item is chosen.
        g_nLanguange = c.language;
        QVariantMap v{{QStringLiteral("m_nSequinCode"), 0}};
        const int r = RunThroughSeam("CSelectSequinDlg", v, [&](QDialog* d) {
            auto* combo = Child<QComboBox>(d, 3810);
            // Fifteen feeder texts for language 0, four letters otherwise. Either way the first
            // item is current.
            EXPECT_EQ(combo->count(), c.language == 0 ? 15 : 4);
            EXPECT_EQ(combo->currentIndex(), 0);
            ChooseItem(combo, c.index);
            if (c.index == 14) SavePicture(d, QStringLiteral("choose_sequin"));
            Click(d, 1);
        });
        ASSERT_EQ(r, IDOK);
        // The map handed in 0. For index 0 the expected 30 is the code that InitDialog sets
        // itself.
        EXPECT_EQ(v.value(QStringLiteral("m_nSequinCode")).toInt(), c.code);
    }
}

TEST(FunctionDialogs, LockValueClampsToItsLimits)
{
    EnsureApp();
    g_RegisterMachineDialogs();
    // Both values lie outside the limits: 12 is above the 8 stitches allowed, 0.05 below the 0.1
    // mm.
    QVariantMap v{{QStringLiteral("m_nStitchCount"), 12}, {QStringLiteral("m_dStitchLength"), 0.05}};
    int r = RunThroughSeam("CLockValueDlg", v, [](QDialog* d) {
        // The limits take effect when the edits are filled, so the dialog opens with 8 and 0.10,
        // and a plain OK returns them.
        EXPECT_EQ(Child<CGeneralEdit>(d, 4583)->text(), QStringLiteral("8"));
        EXPECT_EQ(Child<CGeneralEdit>(d, 4582)->text(), QStringLiteral("0.10"));
        SavePicture(d, QStringLiteral("lock_value"));
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_nStitchCount")).toInt(), 8);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dStitchLength")).toDouble(), 0.10);

    // The map now holds 8 and 0.10. The 3 typed here stays in the edit, because only accept copies
    // the edits to the members.
    r = RunThroughSeam("CLockValueDlg", v, [](QDialog* d) {
        Retype(Child<CGeneralEdit>(d, 4583), QStringLiteral("3"));
        Click(d, 2);
    });
    // After Cancel the map keeps the values from the first run.
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(v.value(QStringLiteral("m_nStitchCount")).toInt(), 8);
}
