// The text input and insert-character dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "dialogs/sequins/tests/dialog_driver.h"
#include "dialogs/shell_dialogs.h"
#include "dialogs/text/input_font_dialog.h"
#include "dialogs/text/insert_character_dialog.h"
#include "panes/thumbnail_views.h"


// Queues its checks with a zero timer, which fires only once exec() runs the event loop, so the
// lambda sees the dialog open and filled. The lambda must end by closing the dialog, or exec()
// would not return.
TEST(InputFontDlg, OpensWithItsTextSelectedAndReturnsTheTyped)
{
    EnsureApp();
    CInputFontDlg dialog;
    dialog.m_strText = L"ABC";
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dialog.m_editText->text(), QStringLiteral("ABC"));
        EXPECT_EQ(dialog.m_editText->selectedText(), QStringLiteral("ABC"));
        dialog.m_editText->insert(QStringLiteral("xy"));  // typing replaces the selection
        // The OK button is found by its object name, the command id written as text; clicking it
        // is what ends exec() with Accepted.
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strText, CString(L"xy"));
}

TEST(InsertCharacterDlg, EveryClickAppendsAndDeleteClearsAll)
{
    EnsureApp();
    CInsertCharacterDlg dialog;
    // Added out of order on purpose: sorted, index 0 is "Alpha" and 1 is "zeta", so the preset
    // index 1 gives "zeta" only if it is applied after sorting.
    dialog.m_arrFontNames.Add(CString(L"zeta"));
    dialog.m_arrFontNames.Add(CString(L"Alpha"));
    dialog.m_nFontIndex = 1;
    QTimer::singleShot(0, [&] {
        // Sorted, the preset index chosen; fonts that are not there chart nothing.
        EXPECT_EQ(dialog.FontCombo()->count(), 2);
        EXPECT_EQ(dialog.FontCombo()->currentText(), QStringLiteral("zeta"));
        EXPECT_TRUE(dialog.Chart()->m_listCodes.IsEmpty());
        // The signal is emitted by hand because the chart holds no codes to click. The same
        // character twice gives "AA", so a repeat is appended and not dropped.
        emit dialog.Chart()->CharClicked(QStringLiteral("A"));
        emit dialog.Chart()->CharClicked(QStringLiteral("A"));
        EXPECT_EQ(dialog.PickedEdit()->text(), QStringLiteral("AA"));
        // With "AA" picked, an empty edit after one click shows that the whole text goes, not just
        // its last character.
        dialog.findChild<QPushButton*>(QStringLiteral("4872"))->click();
        EXPECT_TRUE(dialog.PickedEdit()->text().isEmpty());
        emit dialog.Chart()->CharClicked(QStringLiteral("d"));
        // The font changes after "d" was picked, so the checks after exec() show both that the
        // picked text survives the change and that the new index is returned.
        dialog.FontCombo()->setCurrentIndex(0);
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strPicked, CString(L"d"));
    EXPECT_EQ(dialog.m_nFontIndex, 0);
    EXPECT_EQ(dialog.FontName(0), CString(L"Alpha"));
}

// The letter and vector text tools open these dialogs by class name: the values go in and come back
// by the names the tools use.
TEST(TextDialogsThroughTheSeam, ValuesGoInAndComeBackByName)
{
    EnsureApp();
    // Both registrations come before the first RunThroughSeam, since the dialogs are looked up
    // there by class name.
    g_RegisterTextDialogs();
    g_RegisterShellDialogs();
    // The keys are the dialogs' own member names. The same map carries the values in and, after
    // OK, the results out.
    QVariantMap input{{"m_strText", QStringLiteral("ABC")}};
    ASSERT_EQ(RunThroughSeam("CInputFontDlg", input,
                             [](QDialog* d) {
                                 auto* edit = d->findChild<QLineEdit*>();
                                 ASSERT_NE(edit, nullptr);
                                 EXPECT_EQ(edit->text(), QStringLiteral("ABC"));
                                 edit->setText(QStringLiteral("Rose"));
                                 Click(d, 1);
                             }),
              IDOK);
    EXPECT_EQ(input.value("m_strText").toString(), QStringLiteral("Rose"));

    QVariantMap vector{{"m_strText", QStringLiteral("AB")}, {"m_dSize", 30.0}, {"m_dSpacing", 2.0}};
    ASSERT_EQ(RunThroughSeam("CVectorFontDlg", vector,
                             [](QDialog* d) {
                                 // The cast gives access to the dialog's own edit member; it holds
                                 // because the dialog was opened under this class name.
                                 auto* dlg = static_cast<CVectorFontDlg*>(d);
                                 EXPECT_EQ(dlg->m_editText->toPlainText(), QStringLiteral("AB"));
                                 dlg->m_editText->setPlainText(QStringLiteral("Leaf"));
                                 dlg->accept();
                             }),
              IDOK);
    EXPECT_EQ(vector.value("m_strText").toString(), QStringLiteral("Leaf"));
    // The size and spacing were not touched in the dialog, so they have to come back exactly as
    // they went in.
    EXPECT_EQ(vector.value("m_dSize").toDouble(), 30.0);
    EXPECT_EQ(vector.value("m_dSpacing").toDouble(), 2.0);
}
