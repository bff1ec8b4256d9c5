// The replace sets, the custom sequence and the code pickers, opened through the dialog seam by
// class name as the view's commands and the sequin-run panel open them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>

#include <algorithm>

#include "dialogs/sequins/custom_sequin_dialog.h"
#include "dialogs/sequins/sequin_codes.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "globals/settings.h"

namespace {

// Gives the list type that the dialog properties use, so that codes can be passed in and compared
// whole.
QVariantList Ints(std::initializer_list<int> v)
{
    QVariantList out;
    for (int i : v) out << i;
    return out;
}

// The global tables as they were before the case.
struct KeepReplaceTables {
    // Eleven codes each, but with different starts: sequin entry 0 is E, so entry 2 is G, while
    // bead entry 0 is A, so entry 10 is K.
    int sequin[11], bead[11];
    KeepReplaceTables()
    {
        std::copy(g_nSequinReplaceCode, g_nSequinReplaceCode + 11, sequin);
        std::copy(g_nBeadReplaceCode, g_nBeadReplaceCode + 11, bead);
    }
    // Restoring in the destructor also covers an assertion that leaves the case early; otherwise
    // the changed globals would reach later cases.
    ~KeepReplaceTables()
    {
        std::copy(sequin, sequin + 11, g_nSequinReplaceCode);
        std::copy(bead, bead + 11, g_nBeadReplaceCode);
    }
};

}  // namespace

// Checks the tables without a dialog, at the ends of the ranges and on texts and codes that have
// no counterpart.
TEST(SequinCodeDialogs, CodeTables)
{
    EXPECT_EQ(g_FeederTexts().join(QLatin1Char(',')),
              QStringLiteral("A,B,AB,C,AC,BC,ABC,D,AD,BD,ABD,CD,ACD,BCD,ABCD"));
    // "E" is a valid sequin text but no feeder combination, so the feeder lookup has to refuse it.
    const std::pair<const char*, int> cases[] = {{"A", 30}, {"B", 31}, {"AB", 45}, {"C", 32}, {"AC", 46},
                                                 {"D", 33}, {"BC", 47}, {"ABCD", 55}, {"E", -1}, {" ", -1}};
    for (auto [text, code] : cases) EXPECT_EQ(g_FeederCodeOfText(QString::fromLatin1(text)), code) << text;
    EXPECT_EQ(g_SequinCodeText(44), QStringLiteral("O"));
    EXPECT_EQ(g_SequinCodeText(48), QStringLiteral("ABC"));
    // 56 is a code in use, yet it has no text here; the selection dialog supplies its own.
    EXPECT_EQ(g_SequinCodeText(56), QString());
    EXPECT_EQ(g_BeadCodeText(83), QStringLiteral("N"));
    EXPECT_EQ(g_FeederIndexOfCode(99), -1);
}

// These dialogs read and write the global tables directly, which is why the value map stays empty
// and the tables are saved first.
TEST(SequinCodeDialogs, ReplaceSetsWriteTheirTableOnOkOnly)
{
    EnsureApp();
    g_RegisterSequinDialogs();
    KeepReplaceTables keep;
    g_nSequinReplaceCode[2] = 47;  // 金片G: "BC"
    g_nSequinReplaceCode[5] = 99;  // none of the fifteen
    QVariantMap none;
    // "ABCD" for 金片G, then Cancel: nothing written.
    int r = RunThroughSeam("CSequinReplaceSetDlg", none, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("金片信号保存设置"));
        EXPECT_EQ(Child<QComboBox>(d, 5403)->currentText(), QStringLiteral("BC"));
        // The combo boxes are numbered from 5401, so 5406 is entry 5. Its code 99 matches no item,
        // and the box falls back to the first, "A".
        EXPECT_EQ(Child<QComboBox>(d, 5406)->currentText(), QStringLiteral("A"));
        EXPECT_EQ(Child<QComboBox>(d, 5411)->count(), 15);
        // Item 14 is the last feeder combination, "ABCD", code 55.
        ChooseItem(d, 5403, 14);
        Click(d, 2);
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(g_nSequinReplaceCode[2], 47);
    // The same choice with OK: written, the untouched entry kept.
    r = RunThroughSeam("CSequinReplaceSetDlg", none, [](QDialog* d) {
        ChooseItem(d, 5403, 14);
        SavePicture(d, QStringLiteral("sequin_replace_set"));
        Click(d, 1);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(g_nSequinReplaceCode[2], 55);
    // The box showed "A", but OK did not turn 99 into 30: an entry whose box was not touched keeps
    // its code.
    EXPECT_EQ(g_nSequinReplaceCode[5], 99);

    r = RunThroughSeam("CBeadReplaceSetDlg", none, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("珠子信号保存设置"));
        ChooseItem(d, 5441, 4);  // 珠子K: "AC"
        SavePicture(d, QStringLiteral("bead_replace_set"));
        Click(d, 1);
    });
    EXPECT_EQ(r, IDOK);
    // Item 4 of the feeder order is "AC", code 46.
    EXPECT_EQ(g_nBeadReplaceCode[10], 46);
    // The bead dialog leaves the sequin table from the previous run alone.
    EXPECT_EQ(g_nSequinReplaceCode[2], 55);
}

// Checks how the forty values map to the grid and back, including a code that the grid cannot
// show.
TEST(SequinCodeDialogs, CustomSequenceShowsAndReturnsItsCodes)
{
    EnsureApp();
    g_RegisterSequinDialogs();
    QVariantList table;
    // The first twenty values are the codes of column 0: 31 in row 1, 34 in row 3, 46 in row 5 and
    // 0 elsewhere. The next twenty fill column 1, here with the row number.
    for (int i = 0; i < 20; ++i) table << (i == 5 ? 46 : i == 3 ? 34 : i == 1 ? 31 : 0);
    for (int i = 0; i < 20; ++i) table << i;
    QVariantMap values{{QStringLiteral("m_nCustomTable"), table}};
    const int r = RunThroughSeam("CCoustomSequinDlg", values, [](QDialog* d) {
        auto* grid = Child<QTableWidget>(d, 4231);
        EXPECT_EQ(grid->item(5, 0)->text(), QStringLiteral("AC"));
        // Code 0 is shown as a single blank, not as an empty text, which tells it apart from a
        // code without a text.
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral(" "));
        EXPECT_EQ(grid->item(3, 0)->text(), QString());  // 34 has no text: the grid's own stays
        EXPECT_EQ(grid->item(7, 1)->data(Qt::DisplayRole).toInt(), 7);
        grid->item(1, 0)->setText(QStringLiteral("ABCD"));
        // Column 1 holds numbers, so it is set and read through the display role and not as text.
        grid->item(1, 1)->setData(Qt::DisplayRole, 9);
        SavePicture(d, QStringLiteral("custom_sequin"));
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    const QVariantList back = values.value(QStringLiteral("m_nCustomTable")).toList();
    ASSERT_EQ(back.size(), 40);
    EXPECT_EQ(back[5].toInt(), 46);
    // 34 survives although its cell is empty: a cell without a known text must not overwrite the
    // code.
    EXPECT_EQ(back[3].toInt(), 34);
    EXPECT_EQ(back[0].toInt(), 0);
    EXPECT_EQ(back[1].toInt(), 55);
    // Index 21 is 20 + 1, the edited number of row 1; index 27 is row 7, left as it was.
    EXPECT_EQ(back[21].toInt(), 9);
    EXPECT_EQ(back[27].toInt(), 7);

    // Cancel hands nothing back.
    QVariantMap kept{{QStringLiteral("m_nCustomTable"), table}};
    EXPECT_EQ(RunThroughSeam("CCoustomSequinDlg", kept, [](QDialog* d) { Click(d, 2); }), IDCANCEL);
    EXPECT_EQ(kept.value(QStringLiteral("m_nCustomTable")).toList(), table);
}

// Checks that codes come back and not row numbers, and that they replace the selection passed in.
TEST(SequinCodeDialogs, SelectBySignalReturnsThePickedCodes)
{
    EnsureApp();
    g_RegisterSequinDialogs();
    // Ctrl adds the row to the selection; a plain click would drop the rows picked before.
    auto ctrlClick = [](QListWidget* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(row)).center());
    };
    QVariantMap beads{{QStringLiteral("m_nMode"), 1},
                      {QStringLiteral("m_listCodes"), Ints({70, 72, 83})},
                      {QStringLiteral("m_listSelected"), QVariantList()}};
    int r = RunThroughSeam("CSelectBySequinDlg", beads, [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("按照珠子选择"));
        EXPECT_EQ(Child<QLabel>(d, 5563)->text(), QStringLiteral("珠子信号"));
        auto* list = Child<QListWidget>(d, 5564);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text() + list->item(1)->text() + list->item(2)->text(), QStringLiteral("ACN"));
        // Row 2 is clicked before row 1, but the result below is 72, 83: the codes follow the list
        // and not the order of the clicks.
        ctrlClick(list, 2);
        ctrlClick(list, 1);
        SavePicture(d, QStringLiteral("select_by_bead"));
        Click(d, 1);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(beads.value(QStringLiteral("m_listSelected")).toList(), Ints({72, 83}));

    // Without m_nMode the dialog keeps its default 0, sequins. Code 56 gets a text of its own, and
    // 60, which has none, still takes a row so that rows and codes stay in step.
    QVariantMap sequins{{QStringLiteral("m_listCodes"), Ints({30, 45, 56, 60})},
                        {QStringLiteral("m_listSelected"), Ints({1})}};
    r = RunThroughSeam("CSelectBySequinDlg", sequins, [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("按金片信号"));
        auto* list = Child<QListWidget>(d, 5564);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("AB"));
        EXPECT_EQ(list->item(2)->text(), QStringLiteral("自定义"));
        EXPECT_EQ(list->item(3)->text(), QString());
        Click(d, 1);  // nothing picked
    });
    EXPECT_EQ(r, IDOK);
    // The list passed in held a 1; OK with nothing picked has to return an empty list, not the old
    // one.
    EXPECT_TRUE(sequins.value(QStringLiteral("m_listSelected")).toList().isEmpty());
}

// Item i of either box stands for code 30 + i, so item 15 comes back as 45 and item 2 as 32.
TEST(SequinCodeDialogs, ObjectToSequinsTakesCodesAndSwap)
{
    EnsureApp();
    g_RegisterSequinDialogs();
    QVariantMap v{{QStringLiteral("m_nCurrentCode"), 30}, {QStringLiteral("m_nTargetCode"), 30},
                  {QStringLiteral("m_bSwap"), 0}};
    const int r = RunThroughSeam("CObjectConverSequin", v, [](QDialog* d) {
        EXPECT_EQ(Child<QComboBox>(d, 5462)->count(), 26);
        EXPECT_EQ(Child<QComboBox>(d, 5462)->itemText(25), QStringLiteral("ABCD"));
        EXPECT_FALSE(Child<QCheckBox>(d, 5464)->isVisible());
        // 5462 is the current code and 5461 the target, the reverse of their numbering.
        ChooseItem(d, 5462, 15);  // "AB"
        ChooseItem(d, 5461, 2);   // "C"
        Click(d, 5463);
        SavePicture(d, QStringLiteral("object_to_sequins"));
        Click(d, 1);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(v.value(QStringLiteral("m_nCurrentCode")).toInt(), 45);
    EXPECT_EQ(v.value(QStringLiteral("m_nTargetCode")).toInt(), 32);
    // The check box comes back as the integer 1, since m_bSwap is an int.
    EXPECT_EQ(v.value(QStringLiteral("m_bSwap")).toInt(), 1);
}

// Runs the table of fifteen rows in both modes, then the exchange and defaults buttons.
TEST(SequinCodeDialogs, BatchConversionModes)
{
    EnsureApp();
    g_RegisterSequinDialogs();
    // The code lists are empty, so the rows come up with the dialog's own defaults for the mode.
    auto values = [](int mode) {
        return QVariantMap{{QStringLiteral("m_nMode"), mode},
                           {QStringLiteral("m_nCurrentCode"), QVariantList()},
                           {QStringLiteral("m_nTargetCode"), QVariantList()},
                           {QStringLiteral("m_bSwap"), 0}};
    };
    // Sequins to beads: "AB" chosen in the first current combo gives 45.
    QVariantMap beads = values(1);
    int r = RunThroughSeam("CObjectMConverSequin", beads, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("金片批量转化珠子..."));
        // The exchange button 5522 and the swap box 5510 are hidden here: beads cannot stand on
        // the sequin side.
        EXPECT_FALSE(Child<QWidget>(d, 5522)->isVisible());
        EXPECT_FALSE(Child<QWidget>(d, 5510)->isVisible());
        EXPECT_EQ(Child<QLabel>(d, 5533)->text(), QStringLiteral("==>"));
        // Box 5470 is the first row's target. It has fifteen items, beads A to O, against 26 for
        // sequins.
        EXPECT_EQ(Child<QComboBox>(d, 5470)->count(), 15);
        ChooseItem(d, 5471, 15);
        SavePicture(d, QStringLiteral("batch_sequins_to_beads"));
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    QVariantList current = beads.value(QStringLiteral("m_nCurrentCode")).toList();
    QVariantList target = beads.value(QStringLiteral("m_nTargetCode")).toList();
    ASSERT_EQ(current.size(), 15);
    EXPECT_EQ(current[0].toInt(), 45);
    // Row 4 has 45 by default, so after the choice in row 0 two rows carry the same current code;
    // the dialog lets that through.
    EXPECT_EQ(current[4].toInt(), 45);
    EXPECT_EQ(target[0].toInt(), 70);
    // Bead targets default to 70 plus the row, so row 14 has 84.
    EXPECT_EQ(target[14].toInt(), 84);

    // Sequins to sequins: the defaults, the exchange, then the defaults again.
    QVariantMap sequins = values(0);
    r = RunThroughSeam("CObjectMConverSequin", sequins, [](QDialog* d) {
        EXPECT_EQ(Child<QComboBox>(d, 5471)->currentText(), QStringLiteral("E"));
        EXPECT_EQ(Child<QComboBox>(d, 5470)->currentText(), QStringLiteral("AB"));
        // Exchanges the current and target codes of all rows at once: row 0 goes from "E" and "AB"
        // to "AB" and "E".
        Click(d, 5522);
        EXPECT_EQ(Child<QComboBox>(d, 5471)->currentText(), QStringLiteral("AB"));
        SavePicture(d, QStringLiteral("batch_sequins"));
        Click(d, 5510);
        Click(d, 1);
    });
    ASSERT_EQ(r, IDOK);
    current = sequins.value(QStringLiteral("m_nCurrentCode")).toList();
    target = sequins.value(QStringLiteral("m_nTargetCode")).toList();
    EXPECT_EQ(current[0].toInt(), 45);
    EXPECT_EQ(target[0].toInt(), 34);
    // Row 14 had 33 as its default target, which shows that the exchange reached the last row too.
    EXPECT_EQ(current[14].toInt(), 33);
    // This comes from the click on 5510; the exchange only moves codes between the boxes.
    EXPECT_EQ(sequins.value(QStringLiteral("m_bSwap")).toInt(), 1);

    QVariantMap again = values(0);
    RunThroughSeam("CObjectMConverSequin", again, [](QDialog* d) {
        Click(d, 5522);
        // 5521 brings back the defaults after an exchange: row 0 is 34 again, and the target of
        // row 10 is 45 + 10 = 55.
        Click(d, 5521);
        Click(d, 1);
    });
    EXPECT_EQ(again.value(QStringLiteral("m_nCurrentCode")).toList()[0].toInt(), 34);
    EXPECT_EQ(again.value(QStringLiteral("m_nTargetCode")).toList()[10].toInt(), 55);
}
