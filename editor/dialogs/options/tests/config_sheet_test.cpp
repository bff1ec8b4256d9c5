// The options sheet offscreen, its opener played by the test: values handed in and read back as
// properties, the grid default written on Save, the simulation parameters written at once.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "dialogs/options/config_sheet.h"
#include "dialogs/options/shortcut_page.h"
#include "dialogs/values/tests/value_dialog_test_support.h"
#include "globals/dialog_seam.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "params/param_archives.h"
#include "tools/tests/tool_test_support.h"

using namespace valuetest;

namespace {

// Runs each test on a sheet of its own, with the program folder, the message boxes and the
// remembered page under the test's control. The globals the sheet reads are noted when the fixture
// is built and put back in TearDown.
class ConfigSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        tooltest::EnsureApp();
        ASSERT_TRUE(dir.isValid());
        // Parameter files go below a temporary folder, so a test that saves the grid default
        // cannot touch the real settings.
        AfxSetProgramFolderOverride(CString::FromUtf8((dir.path() + QStringLiteral("/program/")).toStdString()));
        QDir().mkpath(dir.path() + QStringLiteral("/program/cfgpara"));
        // While scripted, a message box takes its answer from m_answers and leaves its text in
        // m_shownTexts, so no box waits for a user.
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_shownTexts.clear();
        // The sheet opens on the page chosen last, which a test before this one may have left.
        CNrvConfigSheet::s_nLastPage = 0;
    }
    void TearDown() override
    {
        // The sheet goes first, while the folder and the globals it was opened with are still in
        // place.
        sheet.reset();
        g_DialogSeam().m_answers.clear();
        g_DialogSeam().SetScripted(false);
        AfxSetProgramFolderOverride(CString());
        g_nLanguange = language;
        g_SelectStringTable(NRV_LANG_BUILTIN);
        g_bUseInchSize = inch;
        g_bLayoutRTL = rtl;
        g_nThreadWidth = threadWidth;
        g_nShapeRoundCorner = corner;
        CNrvConfigSheet::s_nLastPage = 0;
    }
    // A sheet over the values as its opener hands them in, shown.
    CNrvConfigSheet* Open(const QVariantMap& values)
    {
        // A second call replaces the sheet of the first, so pointers to the earlier sheet or its
        // controls are no longer valid. What has to last from one sheet to the next must lie
        // outside it, such as s_nLastPage.
        sheet = std::make_unique<CNrvConfigSheet>();
        // A name the sheet does not declare becomes a dynamic property in Qt, and one that was not
        // set at all reads back as an invalid QVariant.
        for (auto it = values.cbegin(); it != values.cend(); ++it) sheet->setProperty(it.key().toUtf8().constData(), it.value());
        sheet->show();
        // The checks on isVisible and the mouse clicks need a window that is really up, even
        // offscreen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet.get();
    }
    void Page(int index)
    {
        sheet->Tabs()->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }
    template <class T = QWidget>
    T* W(int id) { return sheet->findChild<T*>(QString::number(id)); }
    QVariant Back(const char* name) { return sheet->property(name); }

    QTemporaryDir dir;
    std::unique_ptr<CNrvConfigSheet> sheet;
    // These are set when the fixture object is built, before SetUp and the test body can change
    // the globals.
    const int language = g_nLanguange;
    const int inch = g_bUseInchSize;
    const int rtl = g_bLayoutRTL;
    const int threadWidth = g_nThreadWidth;
    const int corner = g_nShapeRoundCorner;
};

}  // namespace

TEST_F(ConfigSheet, ShortcutPageInEveryLanguageAndTheLastPageRemembered)
{
    // English, the default interface, offers the shortcut page with its own texts.
    g_nLanguange = 2;
    ASSERT_TRUE(g_SelectStringTable(NRV_LANG_ENGLISH));
    // There are six pages, so a remembered index of 7 is out of range and the sheet has to open on
    // page 0.
    CNrvConfigSheet::s_nLastPage = 7;
    Open({});
    // The texts were taken while the sheet was built, so the table can be switched back before
    // they are checked.
    g_SelectStringTable(NRV_LANG_BUILTIN);
    EXPECT_EQ(sheet->Tabs()->count(), 6);
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 0);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(sheet->Tabs()->tabText(5), QStringLiteral("Shortcut Keys"));
    EXPECT_EQ(sheet->Tabs()->widget(5)->findChild<QPushButton*>(QStringLiteral("4663"))->text(), QStringLiteral("Assign"));
    EXPECT_FALSE(W(0x3021)->isVisible());
    Page(3);
    // OK stores page 3, which the next sheet then opens on.
    sheet->accept();

    g_nLanguange = 0;
    Open({});
    EXPECT_EQ(sheet->Tabs()->count(), 6);
    EXPECT_EQ(sheet->Tabs()->tabText(5), QStringLiteral("快捷键"));
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 3);
    // Cancel keeps the page remembered; a page index handed in wins.
    Page(1);
    sheet->reject();
    Open({{QStringLiteral("m_nPage"), 4}});
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 4);
    sheet->reject();
    Open({});
    // Page 4 was handed in and then cancelled, so the page remembered is still the 3 of the last
    // OK.
    EXPECT_EQ(sheet->Tabs()->currentIndex(), 3);
}

TEST_F(ConfigSheet, RightToLeftSwapsOkAndCancel)
{
    Open({});
    // Screen coordinates make the two buttons comparable whatever their parents are.
    const bool okLeft = W(IDOK)->mapToGlobal(QPoint()).x() < W(IDCANCEL)->mapToGlobal(QPoint()).x();
    EXPECT_TRUE(okLeft);
    g_bLayoutRTL = 1;
    // The direction is picked up by a new sheet, so the flag is set first and the sheet opened
    // again.
    Open({});
    EXPECT_EQ(sheet->layoutDirection(), Qt::RightToLeft);
    EXPECT_GT(W(IDOK)->mapToGlobal(QPoint()).x(), W(IDCANCEL)->mapToGlobal(QPoint()).x());
}

TEST_F(ConfigSheet, GridSaveWritesTheTypedSpacingOnlyAfterTheConfirmation)
{
    g_bUseInchSize = 1;
    // Spacings are handed in as hundredths: 1000 appears as "10.00" in the box.
    Open({{QStringLiteral("m_nGridSpaceX"), 1000}, {QStringLiteral("m_nGridSpaceY"), 250},
          {QStringLiteral("g_bSnapToGridCoord"), 0}, {QStringLiteral("g_nSnapToGridType"), 1},
          {QStringLiteral("g_bShowCenterGuideLine"), 1}});
    Page(1);
    auto* across = W<QComboBox>(3833);
    EXPECT_EQ(across->currentText(), QStringLiteral("10.00"));
    EXPECT_EQ(across->itemText(2), QStringLiteral("1.5"));
    EXPECT_EQ(W<QLabel>(4005)->text(), QStringLiteral("inch"));
    EXPECT_FALSE(W(3835)->isEnabled());
    EXPECT_FALSE(W(3832)->isVisible());
    // The click goes near the left edge, where the check box has its indicator. The middle of a
    // wide control may lie beyond its text and miss.
    QTest::mouseClick(W(3831), Qt::LeftButton, {}, QPoint(6, W(3831)->height() / 2));
    EXPECT_TRUE(W(3835)->isEnabled());

    // A spacing of no positive number goes back to the field's value on leaving the box.
    across->setFocus();
    across->lineEdit()->selectAll();
    QTest::keyClicks(across->lineEdit(), QStringLiteral("-2"));
    W(3834)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(across->currentText(), QStringLiteral("10.00"));

    across->setFocus();
    across->lineEdit()->selectAll();
    QTest::keyClicks(across->lineEdit(), QStringLiteral("1.5"));
    const QString file = QString::fromStdString(g_GetParamSavePath(L"gridpara.ini").ToUtf8());
    // The first answer is Cancel: the question must appear once and no file may be written.
    g_DialogSeam().m_answers.push_back(IDCANCEL);
    QTest::mouseClick(W(3836), Qt::LeftButton);
    ASSERT_EQ(g_DialogSeam().m_shownTexts.size(), 1u);
    EXPECT_EQ(g_DialogSeam().m_shownTexts[0], g_LoadResString(50821));
    EXPECT_FALSE(QFile::exists(file));

    g_DialogSeam().m_answers.push_back(IDOK);
    QTest::mouseClick(W(3836), Qt::LeftButton);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray::fromHex("00000000" "96000000" "fa000000"));
    CNrvStyle style;
    ASSERT_EQ(style.LoadGridSettings(), ParamFileLoad::Loaded);
    // The typed 1.5 comes back as 150 hundredths, while the untouched spacing keeps the 250 it was
    // handed.
    EXPECT_EQ(style.m_nGridSpaceX, 150);
    EXPECT_EQ(style.m_nGridSpaceY, 250);

    sheet->accept();
    EXPECT_EQ(Back("m_nGridSpaceX").toInt(), 150);
    // It was handed in as 0 and became 1 through the click on the check box above.
    EXPECT_EQ(Back("g_bSnapToGridCoord").toInt(), 1);
    EXPECT_EQ(Back("g_bShowCenterGuideLine").toInt(), 1);
}

TEST_F(ConfigSheet, SimulationParametersAreWrittenAtOnceEvenWhenTheSheetIsCancelled)
{
    // This test works a real modal dialog, so the scripted answers are switched off.
    g_DialogSeam().SetScripted(false);
    g_nThreadWidth = 250;
    Open({});
    bool thick = false;
    // The action is set up before the click, because the click does not return until the modal
    // dialog has closed.
    ActOnModal([&thick](QDialog* d) {
        ASSERT_NE(d, nullptr);
        thick = Child<QRadioButton>(d, 4648)->isChecked();
        EXPECT_FALSE(Child<QWidget>(d, 4651)->isVisible());
        ClickId(d, IDOK);
    }, sheet.get());
    QTest::mouseClick(W(3829), Qt::LeftButton);
    EXPECT_TRUE(thick);
    // 250 was shown as the thick choice, and OK stores that choice's own width of 300 instead of
    // the old number.
    EXPECT_EQ(g_nThreadWidth, 300);

    ActOnModal([](QDialog* d) {
        // This button puts the width choice and the light angle back to fixed values, here the
        // other radio button and 45.
        ClickId(d, 4647);
        EXPECT_TRUE(Child<QRadioButton>(d, 4649)->isChecked());
        EXPECT_EQ(Child<QSlider>(d, 4641)->value(), 45);
        ClickId(d, IDOK);
    }, sheet.get());
    QTest::mouseClick(W(3829), Qt::LeftButton);
    // The sheet is cancelled after the inner dialog's OK, and the values must still stand because
    // that OK wrote them to the globals directly.
    sheet->reject();
    EXPECT_EQ(g_nThreadWidth, 200);
    EXPECT_EQ(g_nLightAngle, 45);
}

TEST_F(ConfigSheet, PagesHandBackTheirFieldsInHundredthsAndPassHiddenOnesThrough)
{
    g_nShapeRoundCorner = 250;
    Open({{QStringLiteral("m_bShowStitchLine"), 1}, {QStringLiteral("m_nStitchPointMark"), 0},
          {QStringLiteral("g_nPickupShapeExit"), 40}, {QStringLiteral("g_nMouseWheelOfCtrlMode"), 2},
          {QStringLiteral("g_bShowCustomCursor"), 0}, {QStringLiteral("g_nCustomCursorRadius"), 300},
          {QStringLiteral("g_nAutoSaveTime"), 1000}, {QStringLiteral("g_nCopyHoriDistance"), 1234},
          {QStringLiteral("g_nLimitInputABC"), 5}, {QStringLiteral("g_bSelRuttonType"), 1},
          {QStringLiteral("g_nPastePlaceType"), 2}, {QStringLiteral("m_nPolygonSides"), 6}});
    // Each click flips a value handed in above: m_bShowStitchLine from 1 to 0 and
    // m_nStitchPointMark from 0 to 1.
    QTest::mouseClick(W(3823), Qt::LeftButton, {}, QPoint(6, W(3823)->height() / 2));
    QTest::mouseClick(W(3821), Qt::LeftButton, {}, QPoint(6, W(3821)->height() / 2));
    Page(2);
    EXPECT_EQ(W<QLineEdit>(3877)->text(), QStringLiteral("2.5"));
    // 40 was handed in and 30 is shown and handed back, so the field limits its value when it is
    // filled, without any typing.
    EXPECT_EQ(W<QLineEdit>(3876)->text(), QStringLiteral("30"));
    Page(3);
    EXPECT_EQ(W<QComboBox>(3885)->currentText(), QStringLiteral("1.25倍缩放"));
    // The radius can be edited only while the custom cursor is switched on, and the value of 300
    // survives either way.
    EXPECT_FALSE(W(3995)->isEnabled());
    QTest::mouseClick(W(3998), Qt::LeftButton, {}, QPoint(6, W(3998)->height() / 2));
    EXPECT_TRUE(W(3995)->isEnabled());
    Page(4);
    EXPECT_FALSE(W(3859)->isVisible());
    EXPECT_TRUE(W<QRadioButton>(3865)->isChecked());
    // 1234 hundredths are shown as 12.34, and reading the text back must give 1234 again without a
    // rounding loss.
    EXPECT_EQ(W<QLineEdit>(3854)->text(), QStringLiteral("12.34"));
    sheet->accept();

    EXPECT_EQ(Back("m_bShowStitchLine").toInt(), 0);
    EXPECT_EQ(Back("m_nStitchPointMark").toInt(), 1);
    EXPECT_EQ(Back("g_nPickupShapeExit").toInt(), 30);
    EXPECT_EQ(g_nShapeRoundCorner, 250);
    EXPECT_EQ(Back("g_bShowCustomCursor").toInt(), 1);
    EXPECT_EQ(Back("g_nCustomCursorRadius").toInt(), 300);
    EXPECT_EQ(Back("g_nMouseWheelOfCtrlMode").toInt(), 2);
    EXPECT_EQ(Back("g_nAutoSaveTime").toInt(), 1000);
    EXPECT_EQ(Back("g_nCopyHoriDistance").toInt(), 1234);
    // 5 lies below the lower limit and comes back as 10.
    EXPECT_EQ(Back("g_nLimitInputABC").toInt(), 10);
    EXPECT_EQ(Back("g_bSelRuttonType").toInt(), 1);
    EXPECT_EQ(Back("g_nPastePlaceType").toInt(), 2);
    // This value was not edited in the test and must return as it was handed in, so that the
    // opener can store everything it reads back.
    EXPECT_EQ(Back("m_nPolygonSides").toInt(), 6);
    // Nothing handed in, nothing handed back.
    EXPECT_FALSE(Back("g_nCustomCursorType").isValid());
}
