/*
 * Checks that the tape options dialog carries its three values from members to controls and back.
 * The first test calls OnInitDialog and accept directly; the second runs the dialog modally, with
 * a zero timer doing the user's typing and clicking. Controls are found by object name, which is
 * the control id written as text. Both tests need EnsureApp first, as widgets cannot exist without
 * an application.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "controls/general_edit.h"
#include "dialogs/identify_tape_dlg.h"
#include "afxmsgbox.h"
#include "globals/dialog_seam.h"

namespace {

void EnsureApp()
{
    // QApplication keeps references to argc and argv, so they must last as long as it does.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// The result is null unless a child has both this name and type T.
template <class T>
T* Control(QDialog& dlg, const char* id)
{
    return dlg.findChild<T*>(QString::fromLatin1(id));
}

}  // namespace

TEST(IdentifyTapeDlg, ShowsTheValuesAndReadsThemBackOnOk)
{
    EnsureApp();
    CIdentifyTapeDlg dlg;
    EXPECT_EQ(dlg.m_bObjectOutline, 0);
    EXPECT_EQ(dlg.m_nJumpTrimCount, 3);
    EXPECT_EQ(dlg.m_nStopCode, 0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("识别选项"));
    dlg.m_bObjectOutline = 1;
    dlg.m_nJumpTrimCount = 7;
    dlg.m_nStopCode = 1;
    // The members must be set before this call, which fills the controls from them.
    dlg.OnInitDialog();
    EXPECT_TRUE(Control<QCheckBox>(dlg, "4016")->isChecked());
    EXPECT_EQ(Control<CGeneralEdit>(dlg, "4017")->text(), QStringLiteral("7"));
    EXPECT_TRUE(Control<QRadioButton>(dlg, "4014")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(dlg, "4013")->isChecked());
    EXPECT_FALSE(Control<QPushButton>(dlg, "4015")->isEnabled());
    EXPECT_EQ(Control<QPushButton>(dlg, "4015")->text(), QStringLiteral("选项"));

    // The check box flips the mode.
    Control<QCheckBox>(dlg, "4016")->click();
    // The box was checked, so the click clears it, and the member follows before accept.
    EXPECT_EQ(dlg.m_bObjectOutline, 0);
    Control<QRadioButton>(dlg, "4013")->click();
    Control<CGeneralEdit>(dlg, "4017")->setText(QStringLiteral("5"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.m_bObjectOutline, 0);
    EXPECT_EQ(dlg.m_nJumpTrimCount, 5);
    EXPECT_EQ(dlg.m_nStopCode, 0);
}

TEST(IdentifyTapeDlg, TypedCountsAreHeldToTheLimitsThroughTheModalRoute)
{
    EnsureApp();
    struct Case {
        const char* typed;
        // 15 comes down to 10, 1 goes up to 3, and 8 stays.
        int kept;
    } cases[] = {{"15", 10}, {"1", 3}, {"8", 8}};
    for (const Case& c : cases) {
        CIdentifyTapeDlg dlg;
        // A user types the count into the field and presses OK while the dialog runs.
        QTimer::singleShot(0, &dlg, [&]() {
            CGeneralEdit* edit = Control<CGeneralEdit>(dlg, "4017");
            edit->setFocus();
            // Selecting everything makes the typed digits replace the 3 already there instead of
            // joining it.
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            Control<QCheckBox>(dlg, "4016")->click();
            QTest::mouseClick(Control<QPushButton>(dlg, "1"), Qt::LeftButton);
        });
        // The timer set above fires only once this call runs the event loop, and its click on OK
        // ends the call.
        ASSERT_EQ(g_DialogSeam().DoModal(&dlg), IDOK) << c.typed;
        EXPECT_EQ(dlg.m_nJumpTrimCount, c.kept) << c.typed;
        EXPECT_EQ(dlg.m_bObjectOutline, 1);
        EXPECT_EQ(dlg.m_nStopCode, 0);
    }
    // Cancel takes nothing from the fields.
    CIdentifyTapeDlg dlg;
    QTimer::singleShot(0, &dlg, [&]() {
        Control<QCheckBox>(dlg, "4016")->click();
        QTest::mouseClick(Control<QPushButton>(dlg, "2"), Qt::LeftButton);
    });
    EXPECT_EQ(g_DialogSeam().DoModal(&dlg), IDCANCEL);
    // Only the count is checked, since the box changes its member on the click itself, before any
    // button is pressed.
    EXPECT_EQ(dlg.m_nJumpTrimCount, 3);
}
