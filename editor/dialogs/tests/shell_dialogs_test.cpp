/*
 * Sets the public members of the zoom factor and vector font dialogs, shows them without a modal
 * loop, then compares the widgets with the members. Values travel from member to field on show and
 * back on accept(), so each test fills the members first. The last test drives the numeric edit on
 * its own, without a dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "controls/font_preview_combo.h"
#include "controls/general_edit.h"
#include "dialogs/shell_dialogs.h"

namespace {

void EnsureApp()
{
    // QApplication keeps references to argc and argv for its whole life, so they must be static.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

TEST(ZoomFactorDlg, EachModeClampsItsValueAndShowsItsFields)
{
    EnsureApp();
    struct Case {
        int mode;
        double given;
        QString shown;
        bool unitShown;
    };
    // 60.0 is cut to the zoom maximum 50.00, 0.01 is raised to 0.05, 25 stitches become 10, and a
    // cell size of 0.2 becomes 1.0. The cell mode alone shows the unit and the blur box.
    const Case cases[] = {
        {CZoomFactorDlg::MODE_ZOOM, 60.0, QStringLiteral("50.00"), false},
        {CZoomFactorDlg::MODE_ZOOM, 0.01, QStringLiteral("0.05"), false},
        {CZoomFactorDlg::MODE_STITCH, 25, QStringLiteral("10"), false},
        {CZoomFactorDlg::MODE_CELL, 0.2, QStringLiteral("1.0"), true},
    };
    for (const Case& c : cases) {
        CZoomFactorDlg dlg;
        dlg.m_nMode = c.mode;
        dlg.m_dZoomFactor = c.given;
        // The same number goes into all three members, and the mode decides which one is checked.
        // The cast to int matters only in stitch mode, where 25 stays whole.
        dlg.m_nStitchNo = (int)c.given;
        dlg.m_dCellSize = c.given;
        dlg.show();
        EXPECT_EQ(dlg.m_editValue->text(), c.shown) << c.mode << " " << c.given;
        EXPECT_EQ(dlg.m_unit->isVisible(), c.unitShown) << c.mode;
        EXPECT_EQ(dlg.m_checkBlur->isVisible(), c.unitShown) << c.mode;
        dlg.accept();
        // accept() writes the clamped number back, so the 60.0 that went in comes out as 50.0.
        if (c.mode == CZoomFactorDlg::MODE_ZOOM) EXPECT_DOUBLE_EQ(dlg.m_dZoomFactor, c.shown.toDouble());
        if (c.mode == CZoomFactorDlg::MODE_STITCH) EXPECT_EQ(dlg.m_nStitchNo, 10);
        if (c.mode == CZoomFactorDlg::MODE_CELL) EXPECT_DOUBLE_EQ(dlg.m_dCellSize, 1.0);
    }
}

TEST(ZoomFactorDlg, EdgeBlurBoxTogglesItsMember)
{
    EnsureApp();
    CZoomFactorDlg dlg;
    dlg.m_nMode = CZoomFactorDlg::MODE_CELL;
    dlg.m_bEdgeBlur = 1;
    dlg.show();
    EXPECT_TRUE(dlg.m_checkBlur->isChecked());
    dlg.m_checkBlur->click();
    // The click alone changes the member, since accept() is not called here.
    EXPECT_EQ(dlg.m_bEdgeBlur, 0);
}

TEST(VectorFontDlg, SelectsTheFamilyByExactNameElseTheFirst)
{
    EnsureApp();
    // A second combo supplies family names that are installed on this machine. The test needs two
    // of them, because selecting the first would look the same as the fallback for an unknown
    // name.
    CFontPreviewCombo probe;
    probe.Init();
    if (probe.count() < 2) GTEST_SKIP() << "needs two installed scalable fonts";
    const QString second = probe.itemText(1);

    CVectorFontDlg dlg;
    dlg.m_strFontName = CString::FromUtf8(second.toStdString());
    dlg.m_strText = L"ABC";
    dlg.m_dSize = 200.0;
    dlg.show();
    EXPECT_EQ(dlg.m_wndFontCombo->currentText(), second);
    EXPECT_EQ(dlg.m_wndFontCombo->GetPreviewHeight(), 20);
    EXPECT_EQ(dlg.m_editSize->GetValue(), 100.0);  // clamped when shown
    EXPECT_EQ(dlg.m_editText->textCursor().selectedText(), QStringLiteral("ABC"));
    dlg.m_editText->setPlainText(QStringLiteral("Rose"));
    dlg.accept();
    EXPECT_EQ(dlg.m_strText, CString(L"Rose"));
    EXPECT_EQ(dlg.m_dSize, 100.0);
    EXPECT_EQ(dlg.m_strFontName, CString::FromUtf8(second.toStdString()));

    // Escape in the text closes the dialog as Cancel; other keys edit the text.
    CVectorFontDlg escape;
    escape.m_strText = L"Rose";
    escape.show();
    escape.m_editText->setFocus();
    QTest::keyClick(escape.m_editText, Qt::Key_A);
    EXPECT_TRUE(escape.isVisible());
    QTest::keyClick(escape.m_editText, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(escape.isVisible());
    EXPECT_EQ(escape.result(), QDialog::Rejected);
    // The key typed before Escape changed the edit alone, and Cancel does not copy it into the
    // member.
    EXPECT_EQ(escape.m_strText, CString(L"Rose"));

    CVectorFontDlg missing;
    missing.m_strFontName = L"No Such Font Family 123";
    missing.show();
    EXPECT_EQ(missing.m_wndFontCombo->currentIndex(), 0);
    // The fallback name replaces the unknown one as soon as the dialog is shown, before any
    // accept().
    EXPECT_EQ(missing.m_strFontName, CString::FromUtf8(probe.itemText(0).toStdString()));
}

TEST(GeneralEdit, PrecisionKeepsTheLimitsAndValuesAreClamped)
{
    EnsureApp();
    CGeneralEdit edit;
    edit.SetLimits(0.05, 50.0);
    // Set after the limits on purpose: -3.0 must still come back as 0.05, so the precision change
    // has not dropped or rounded away the lower limit.
    edit.SetPrecision(2);
    edit.SetValue(-3.0);
    EXPECT_DOUBLE_EQ(edit.GetValue(), 0.05);
    edit.SetLimits(1.0, 10.0, true, false);
    edit.SetValue(1e6);
    EXPECT_DOUBLE_EQ(edit.GetValue(), 1e6);  // no upper limit when it is off
}

}  // namespace
