// The pattern dialog as the tatami panel's new-pattern button shows it: typed name, period and
// values, dragging rows in the preview, and saving the tatami file.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "controls/general_edit.h"
#include "dialogs/library/pattern_dialog.h"
#include "dialogs/library/tests/library_fixture.h"

using namespace libtest;

namespace {

// Reads the dialog's list back as plain values. Column 0 must number the rows from 1, and column 1
// holds the value. Text that is no number reads as 0, so a blank cell can't be told from a zero
// here.
std::vector<int> ListValues(const CPatterndlg& dlg)
{
    std::vector<int> out;
    for (int i = 0; i < dlg.m_list->rowCount(); ++i) {
        EXPECT_EQ(dlg.m_list->item(i, 0)->text().toInt(), i + 1);
        out.push_back(dlg.m_list->item(i, 1)->text().toInt());
    }
    return out;
}

// Selecting the old text first makes the first key replace it. The text then arrives key by key,
// so "30" passes through "3" on its way. No Enter follows: the tests expect the dialog to have
// taken the value already.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The save button is found by its object name 5001. A click made this way runs the connected
// handlers before it returns, so callers can check the outcome on the next line.
void ClickSave(CPatterndlg& dlg) { dlg.findChild<QPushButton*>(QStringLiteral("5001"))->click(); }

}  // namespace

TEST(PatternDialog, SavesTheTypedPatternAsATatamiFile)
{
    Library lib;
    CPatterndlg dlg;
    // The count has to be set before OnInitDialog, which fills the controls from the members.
    dlg.m_nCount = 4;
    dlg.OnInitDialog();
    Type(dlg.m_editName, QStringLiteral("t6"));
    Type(dlg.m_editCount, QStringLiteral("6"));
    // Stops the test unless the list has grown from 4 rows to 6, as the loop below picks rows 0 to
    // 5.
    ASSERT_EQ(dlg.m_list->rowCount(), 6);
    const int values[6] = {0, 20, 40, 60, 80, 10};
    for (int i = 0; i < 6; ++i) {
        // Picks the row that the value edit writes to. Without it the typed number would not
        // belong to row i.
        dlg.OnClickRow(i);
        Type(dlg.m_editValue, QString::number(values[i]));
    }
    EXPECT_EQ(ListValues(dlg), std::vector<int>(values, values + 6));

    // -1 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so it stands for a dialog
    // that has not closed yet.
    int finished = -1;
    QObject::connect(&dlg, &QDialog::finished, [&finished](int r) { finished = r; });
    ClickSave(dlg);
    EXPECT_EQ(finished, QDialog::Accepted);
    EXPECT_EQ(Texts(), std::vector<std::string>{"创建成功!"});
    EXPECT_EQ(lib.Read("Tatami/t6.ttm"), TatamiBytes(6, {0, 20, 40, 60, 80, 10}));
    EXPECT_EQ(dlg.m_strName, L"t6");
}

TEST(PatternDialog, ExistingNameAnsweredCancelKeepsTheOldFileAndTheDialog)
{
    Library lib;
    const Bytes old = TatamiBytes(2, {5, 7});
    lib.Write("Tatami/p.ttm", old);
    CPatterndlg dlg;
    dlg.m_strName = L"p";
    dlg.m_nCount = 3;
    // Only the second value is set. The other two show as 0 in the list below.
    dlg.m_nValues[1] = 25;
    dlg.OnInitDialog();
    EXPECT_EQ(ListValues(dlg), (std::vector<int>{0, 25, 0}));
    int finished = -1;
    QObject::connect(&dlg, &QDialog::finished, [&finished](int r) { finished = r; });

    // The scripted answer to the question about the existing file. It must be in place before the
    // click that brings the question up.
    g_DialogSeam().m_answers = {IDCANCEL};
    ClickSave(dlg);
    // Cancel refuses only the overwriting: the dialog has not finished and can be saved again
    // below.
    EXPECT_EQ(finished, -1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"有同名文件存在，确认修改文件!"});
    EXPECT_EQ(lib.Read("Tatami/p.ttm"), old);

    // OK replaces it.
    g_DialogSeam().m_answers = {IDOK};
    ClickSave(dlg);
    EXPECT_EQ(finished, QDialog::Accepted);
    EXPECT_EQ(lib.Read("Tatami/p.ttm"), TatamiBytes(3, {0, 25, 0}));
}

TEST(PatternDialog, EmptyOrRefusedNamesSaveNothing)
{
    Library lib;
    CPatterndlg dlg;
    dlg.OnInitDialog();
    int finished = -1;
    QObject::connect(&dlg, &QDialog::finished, [&finished](int r) { finished = r; });
    // An empty name is turned down without any message, unlike the refused name below.
    ClickSave(dlg);
    EXPECT_TRUE(Texts().empty());
    // Seen from the Tatami folder, this name would land one level up at x.ttm in the library root.
    // That is why both the root and the Tatami folder are checked afterwards.
    Type(dlg.m_editName, QStringLiteral("../x"));
    ClickSave(dlg);
    EXPECT_EQ(Texts(), std::vector<std::string>{"创建失败!"});
    EXPECT_EQ(finished, -1);
    EXPECT_FALSE(fs::exists(lib.root / "x.ttm"));
    EXPECT_TRUE(fs::is_empty(lib.root / "Tatami"));

    // Enter in the name moves to the list and never closes the dialog.
    dlg.show();
    dlg.m_editName->setFocus();
    // Return in a QDialog normally presses the default button, so this key could save or close if
    // the name edit did not handle it.
    QTest::keyClick(dlg.m_editName, Qt::Key_Return);
    EXPECT_EQ(finished, -1);
    EXPECT_TRUE(dlg.isVisible());
}

TEST(PatternDialog, CountEditGrowsShrinksAndRefusesZero)
{
    Library lib;
    CPatterndlg dlg;
    dlg.m_nCount = 6;
    const int values[6] = {0, 20, 40, 60, 80, 10};
    // The six values go straight into the member array, so they too must be there before
    // OnInitDialog.
    std::copy(values, values + 6, dlg.m_nValues);
    dlg.OnInitDialog();
    EXPECT_EQ(ListValues(dlg), std::vector<int>(values, values + 6));
    EXPECT_EQ(dlg.m_pPreview->m_nPeriod, 6);

    // Growing from 6 to 8 keeps the values and adds zeros at the end. List, member and preview
    // must agree on the new count.
    Type(dlg.m_editCount, QStringLiteral("8"));
    EXPECT_EQ(ListValues(dlg), (std::vector<int>{0, 20, 40, 60, 80, 10, 0, 0}));
    EXPECT_EQ(dlg.m_nCount, 8);
    EXPECT_EQ(dlg.m_pPreview->m_nPeriod, 8);

    // The count stops at 24, and the edit's text is set back to the count really in use.
    Type(dlg.m_editCount, QStringLiteral("30"));
    EXPECT_EQ(dlg.m_nCount, 24);
    EXPECT_EQ(dlg.m_list->rowCount(), 24);
    EXPECT_EQ(dlg.m_editCount->text(), QStringLiteral("24"));

    // Zero is refused rather than raised to 1: the count stays 24 and the edit shows 24 again.
    Type(dlg.m_editCount, QStringLiteral("0"));
    EXPECT_EQ(dlg.m_nCount, 24);
    EXPECT_EQ(dlg.m_editCount->text(), QStringLiteral("24"));
    EXPECT_EQ(dlg.m_list->rowCount(), 24);
}

// A typed value goes to the row last clicked; a click below the last row leaves none to change.
TEST(PatternDialog, AClickBelowTheRowsLeavesNoRowForTypedValues)
{
    Library lib;
    CPatterndlg dlg;
    dlg.m_nCount = 3;
    dlg.show();
    // The clicks below are aimed at row rectangles, so the window has to be laid out and on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QWidget* rows = dlg.m_list->viewport();
    QTest::mouseClick(rows, Qt::LeftButton, {}, dlg.m_list->visualItemRect(dlg.m_list->item(1, 1)).center());
    Type(dlg.m_editValue, QStringLiteral("40"));
    EXPECT_EQ(ListValues(dlg), (std::vector<int>{0, 40, 0}));

    const QRect last = dlg.m_list->visualItemRect(dlg.m_list->item(2, 1));
    // Twelve pixels under the last row. The check that follows makes sure the point still lies
    // inside the viewport, where the list can receive the click.
    const QPoint below(last.center().x(), last.bottom() + 12);
    ASSERT_LT(below.y(), rows->height());
    QTest::mouseClick(rows, Qt::LeftButton, {}, below);
    // -1 means no current row, so the 70 typed next has nowhere to go and the list stays as it
    // was.
    EXPECT_EQ(dlg.m_nCurRow, -1);
    Type(dlg.m_editValue, QStringLiteral("70"));
    EXPECT_EQ(ListValues(dlg), (std::vector<int>{0, 40, 0}));
    EXPECT_GT(dlg.m_pPreview->m_nOffsets[1], 0);
    EXPECT_EQ(dlg.m_pPreview->m_nOffsets[0], 0);
    EXPECT_EQ(dlg.m_pPreview->m_nOffsets[2], 0);
}

TEST(PatternDialog, DraggingARowMovesItsRepeatsAndShowsPercent)
{
    Library lib;
    CPatterndlg dlg;
    dlg.m_nCount = 3;
    dlg.OnInitDialog();
    dlg.show();
    CPatternWnd* wnd = dlg.m_pPreview;
    // The fixed size keeps the layout from changing the numbers used below. LayoutColumns then
    // recomputes the columns, and row 1 can travel 50 pixels.
    wnd->setFixedSize(250, 106);
    wnd->LayoutColumns();
    ASSERT_EQ(wnd->GetTravel(1), 50);
    const QPoint at = wnd->m_rcColumns[1].center();
    QTest::mousePress(wnd, Qt::LeftButton, {}, at);
    QTest::mouseMove(wnd, at + QPoint(0, 20));
    // Row 4 repeats row 1 at a period of 3 (1 + 3) and must follow during the drag, before the
    // button is released.
    EXPECT_EQ(wnd->m_nDragDeltas[4], 20);
    QTest::mouseRelease(wnd, Qt::LeftButton, {}, at + QPoint(0, 20));
    // After the release the 20 pixels are kept as the offset of rows 1, 4, 7 and so on. The list
    // shows them as percent of the travel: 20 / 50 = 40.
    for (int r = 0; r < CPatternWnd::kRows; ++r) EXPECT_EQ(wnd->m_nOffsets[r], r % 3 == 1 ? 20 : 0) << r;
    EXPECT_EQ(ListValues(dlg), (std::vector<int>{0, 40, 0}));

    // A full travel is the same place as none: the list reads 0.
    QTest::mousePress(wnd, Qt::LeftButton, {}, at);
    // The new drag adds to the kept offset: 20 + 30 = 50, the whole travel.
    QTest::mouseMove(wnd, at + QPoint(0, 30));
    QTest::mouseRelease(wnd, Qt::LeftButton, {}, at + QPoint(0, 30));
    EXPECT_EQ(wnd->m_nOffsets[1], 50);
    EXPECT_EQ(ListValues(dlg), (std::vector<int>{0, 0, 0}));

    // A read-only preview ignores the mouse.
    wnd->m_bEditable = 0;
    QTest::mousePress(wnd, Qt::LeftButton, {}, wnd->m_rcColumns[2].center());
    EXPECT_EQ(wnd->m_bDragging, 0);
}

TEST(PatternDialog, PreviewRules)
{
    // A widget can't be made before the application object exists.
    EnsureApp();
    CPatternWnd wnd;
    wnd.resize(250, 106);
    wnd.LayoutColumns();
    // Rows run the full height; part = width / 25.
    EXPECT_EQ(wnd.m_rcColumns[0], QRect(5, 0, 10, 106));
    // With a part of 10, the last column starts at 5 + 230 = 235.
    EXPECT_EQ(wnd.m_rcColumns[23].left(), 5 + 23 * 10);
    // A period of 30 is not taken over; the preview has 4 afterwards.
    wnd.SetPeriod(30, FALSE);
    EXPECT_EQ(wnd.m_nPeriod, 4);
    // Offsets are given in percent and kept in pixels of the 50 pixel travel: 50 gives 25, 100
    // wraps to 0, and 20 gives 10. Each applies to every fourth row.
    wnd.SetColumnOffset(1, 50, FALSE);
    wnd.SetColumnOffset(2, 100, FALSE);
    wnd.SetColumnOffset(99, 20, FALSE);  // taken as row 0
    for (int r = 0; r < 24; ++r) EXPECT_EQ(wnd.m_nOffsets[r], r % 4 == 1 ? 25 : (r % 4 == 0 ? 10 : 0)) << r;
    // A shorter period spreads the first rows again: row 3 now repeats row 1 (25) and row 2
    // repeats row 0 (10). Both stood at 0 before.
    wnd.SetPeriod(2, FALSE);
    EXPECT_EQ(wnd.m_nOffsets[3], 25);
    EXPECT_EQ(wnd.m_nOffsets[2], 10);
}

TEST(PatternDialog, PropertiesAndPicture)
{
    Library lib;
    CPatterndlg dlg;
    // The record the tatami panel hands over by name.
    dlg.setProperty("m_strName", QStringLiteral("p05"));
    dlg.setProperty("m_nCount", 2);
    // Two values are handed in, yet reading the property gives all 24.
    dlg.setProperty("m_nValues", QVariantList{10, 90});
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.m_editName->text(), QStringLiteral("p05"));
    EXPECT_EQ(ListValues(dlg), (std::vector<int>{10, 90}));
    EXPECT_EQ(dlg.property("m_nValues").toList().size(), 24);

    const QString dir = Library::PictureFolder();
    // The picture is optional: without a folder for it the test ends here, its checks done.
    if (dir.isEmpty()) return;
    dlg.show();
    // Lets the pending show and layout events run before the dialog is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.grab().save(dir + QStringLiteral("/pattern_dialog.png")));
}
