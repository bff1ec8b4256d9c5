/*
 * These tests check the toolbar's number box, an edit field with a spin control, by typing into it
 * and stepping it while a probe frame records the commands it sends. The box takes its first text
 * from global settings when it is built, so each test sets those before constructing it. Each edit
 * or step should reach the view handler for command 33526 with the box already focused and its new
 * text in place. A last test covers the number formatting alone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolBar>

#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "panes/toolbar_boxes.h"

namespace {

// Makes one QApplication for the whole process; its arguments are static because Qt keeps
// referring to them.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// A frame whose command route the test listens on.
class ProbeFrame : public CFrameServices {
public:
    CCommandRegistry m_commands;
    CCommandRegistry* GetCommands() override { return &m_commands; }
};

class ToolbarBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        // The global keeps a plain pointer to a fixture member, so TearDown has to reset it before
        // the frame is destroyed.
        g_SetFrameServices(&m_frame);
    }
    void TearDown() override { g_SetFrameServices(nullptr); }
    ProbeFrame m_frame;
};

TEST_F(ToolbarBoxes, TypingFiltersTheNumberAndTellsTheViewWhatItReads)
{
    g_nWreathAngle = 45;
    QToolBar bar;
    auto* box = new CMyToolbarSpinEditBoxButton(33271, 80, &bar);
    bar.addWidget(box);
    bar.show();
    bar.activateWindow();
    // Keyboard focus needs an active window; without it hasFocus() would be false and the handler
    // would record "<not focused>".
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    CNumEdit* edit = box->GetEdit();
    // The object name is the command id as text.
    EXPECT_EQ(edit->objectName(), QStringLiteral("33271"));
    EXPECT_EQ(edit->text(), QStringLiteral("45"));

    // The view's handler reads the focused box each time it is told.
    QStringList read;
    m_frame.m_commands.SetHandler(CCommandRegistry::View, 33526, [&] {
        read << (edit->hasFocus() ? edit->text() : QStringLiteral("<not focused>"));
    });
    struct Case {
        const char* text;
        int caret;
        char ch;
        const char* expect;
        bool notified;
    };
    // Each row gives the start text, the caret, the typed key, the resulting text and whether the
    // view is told. Refusal and notification are separate: a refused '-' or 'x' is still reported,
    // while a refused '.' or a second exponent is not.
    const Case cases[] = {
        {"12", 2, '3', "123", true},
        {"12", 1, '-', "12", true},      // refused mid-number, still told
        {"12", 0, '-', "-12", true},
        {"-12", 0, '-', "-12", true},
        {"1e", 2, '-', "1e-", true},     // after the exponent letter
        {"1.5", 3, '.', "1.5", false},   // a second point: refused, not told
        {"1e5", 3, '.', "1e5", false},
        {"15", 2, 'e', "15e", true},
        {"-1", 1, 'e', "-1", false},
        {"1e5", 3, 'E', "1e5", false},
        {"15", 0, 'e', "15", true},      // at the start: does not pass, still told
        {"15", 2, 'x', "15", true},
    };
    edit->setFocus();
    for (const Case& c : cases) {
        edit->setText(QString::fromLatin1(c.text));
        edit->setCursorPosition(c.caret);
        // Cleared after setText and the caret move, so that only notifications caused by the key
        // are compared.
        read.clear();
        QTest::keyClick(edit, c.ch);
        EXPECT_EQ(edit->text().toStdString(), c.expect) << c.text << " + " << c.ch;
        EXPECT_EQ(read, c.notified ? QStringList{QString::fromLatin1(c.expect)} : QStringList{}) << c.text << " + " << c.ch;
    }
    edit->setText(QStringLiteral("12"));
    read.clear();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(read, QStringList{QStringLiteral("1")});
}

// The angle box runs from -179 to 180, which makes 359 steps and puts 180 at position 359. The
// spacing setting is held in tenths, so 25 shows as 2.5.
TEST_F(ToolbarBoxes, SpinStepsClampOrWrapAndGiveTheBoxTheFocus)
{
    g_nWreathAngle = 180;
    g_nArrayHSpace = 25;
    QToolBar bar;
    auto* angle = new CMyToolbarSpinEditBoxButton(33271, 80, &bar);
    auto* spacing = new CMyToolbarSpinEditBoxButton(33265, 100, &bar);
    auto* other = new CMyToolbarSpinEditBoxButton(40000, 80, &bar);
    bar.addWidget(angle);
    bar.addWidget(spacing);
    bar.addWidget(other);
    bar.show();
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    EXPECT_EQ(spacing->GetEdit()->text(), QStringLiteral("2.5"));
    EXPECT_EQ(angle->GetSpin()->GetRangeSteps(), 359);
    EXPECT_EQ(angle->GetSpin()->GetPos(), 359);
    // An id without a setting behind it starts empty.
    EXPECT_EQ(other->GetEdit()->text(), QString());

    QStringList read;
    m_frame.m_commands.SetHandler(CCommandRegistry::View, 33526, [&] {
        read << (angle->GetEdit()->hasFocus() ? angle->GetEdit()->text() : QStringLiteral("<not focused>"));
    });
    // The focus is put in another box first, so reading "180" and not "<not focused>" proves that
    // the click moved it to the angle box.
    spacing->GetEdit()->setFocus();
    CNumSpinCtrl* spin = angle->GetSpin();
    QTest::mouseClick(spin, Qt::LeftButton, Qt::NoModifier, QPoint(spin->width() / 2, 2));  // up
    EXPECT_EQ(angle->GetEdit()->text(), QStringLiteral("180"));
    EXPECT_EQ(read, QStringList{QStringLiteral("180")});
    // Without wrapping, the click at the top value stayed at 180; with it, one step up lands on
    // -179 and one step down returns.
    spin->m_bWrap = 1;
    spin->OnDeltaPos(1);
    EXPECT_EQ(angle->GetEdit()->text(), QStringLiteral("-179"));
    spin->OnDeltaPos(-1);
    EXPECT_EQ(angle->GetEdit()->text(), QStringLiteral("180"));

    // Trailing zeros stay in the toolbar.
    spacing->GetSpin()->OnDeltaPos(1);
    spacing->GetSpin()->OnDeltaPos(1);
    spacing->GetSpin()->OnDeltaPos(1);
    spacing->GetSpin()->OnDeltaPos(1);
    spacing->GetSpin()->OnDeltaPos(1);
    // Five steps of 0.1 from 2.5 give 3.0.
    EXPECT_EQ(spacing->GetEdit()->text(), QStringLiteral("3.0"));
}

TEST(NumSpinCtrl, FormatValueByDecimalsAndTrimming)
{
    EnsureApp();
    struct Case {
        double value;
        int decimals;
        bool trim;
        const char* expect;
    };
    // Trimming drops zeros after the decimal point, also in front of an exponent (-1.00e+15
    // becomes -1e+15), but leaves the zeros of a whole number such as 100. With -1 decimals the
    // value is written in general form with six significant digits.
    const Case cases[] = {
        {7.5, 1, false, "7.5"},       {3, 1, false, "3.0"},         {-1e15, 2, false, "-1.00e+15"},
        {3, 1, true, "3"},            {-1e15, 2, true, "-1e+15"},   {2.50, 2, true, "2.5"},
        {1e12, 1, false, "1.0e+12"},  {0.1, -1, false, "0.1"},      {1234567, -1, true, "1.23457e+06"},
        {100, 0, true, "100"},
    };
    CNumSpinCtrl spin;
    for (const Case& c : cases) {
        spin.SetDecimalPlaces(c.decimals);
        spin.SetTrimTrailingZeros(c.trim);
        EXPECT_EQ(spin.FormatValue(c.value).toStdString(), c.expect) << c.value << " " << c.decimals;
    }
}

}  // namespace
