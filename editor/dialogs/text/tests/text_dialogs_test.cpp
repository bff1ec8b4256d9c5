// The text input and insert-character dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "dialogs/text/input_font_dialog.h"
#include "dialogs/text/insert_character_dialog.h"
#include "panes/thumbnail_views.h"

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

}  // namespace

TEST(InputFontDlg, OpensWithItsTextSelectedAndReturnsTheTyped)
{
    EnsureApp();
    CInputFontDlg dialog;
    dialog.m_strText = L"ABC";
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog.m_editText->text(), QStringLiteral("ABC"));
        EXPECT_EQ(dialog.m_editText->selectedText(), QStringLiteral("ABC"));
        dialog.m_editText->insert(QStringLiteral("xy"));  // typing replaces the selection
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strText, CString(L"xy"));
}

TEST(InsertCharacterDlg, EveryClickAppendsAndDeleteClearsAll)
{
    EnsureApp();
    CInsertCharacterDlg dialog;
    dialog.m_arrFontNames.Add(CString(L"zeta"));
    dialog.m_arrFontNames.Add(CString(L"Alpha"));
    dialog.m_nFontIndex = 1;
    QTimer::singleShot(0, [&] {
        // Sorted, the preset index chosen; fonts that are not there chart nothing.
        EXPECT_EQ(dialog.FontCombo()->count(), 2);
        EXPECT_EQ(dialog.FontCombo()->currentText(), QStringLiteral("zeta"));
        EXPECT_TRUE(dialog.Chart()->m_listCodes.IsEmpty());
        emit dialog.Chart()->CharClicked(QStringLiteral("A"));
        emit dialog.Chart()->CharClicked(QStringLiteral("A"));
        EXPECT_EQ(dialog.PickedEdit()->text(), QStringLiteral("AA"));
        dialog.findChild<QPushButton*>(QStringLiteral("4872"))->click();
        EXPECT_TRUE(dialog.PickedEdit()->text().isEmpty());
        emit dialog.Chart()->CharClicked(QStringLiteral("d"));
        dialog.FontCombo()->setCurrentIndex(0);
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strPicked, CString(L"d"));
    EXPECT_EQ(dialog.m_nFontIndex, 0);
    EXPECT_EQ(dialog.FontName(0), CString(L"Alpha"));
}
