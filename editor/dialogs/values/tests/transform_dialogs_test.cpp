// The transform value dialogs as the view's commands open them: the seam shows the real dialog
// and the test clicks and types in it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <functional>

#include "afxmsgbox.h"
#include "dialogs/values/tests/value_dialog_test_support.h"
#include "dialogs/values/transform_dialogs.h"
#include "tools/tests/tool_test_support.h"

using namespace tooltest;
using namespace valuetest;

namespace {

// Each test starts from one selected box and the real dialogs. A test either runs a view command
// through RunWith, which shows the whole effect on the design, or calls DoModal itself with a map
// of properties, which shows what the dialog hands back.
class TransformDialogs : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        g_RegisterValueDialogs();
        // With scripting off the seam opens a real modal window, which ActOnModal needs to find.
        g_DialogSeam().SetScripted(false);
        g_nWorkMode = 100;
        // A 20 by 10 mm box, selected.
        obj = AddCurve(Box(O, O, 20000, 10000));
        // The box alone must be selected, and the rectangle refreshed afterwards, because Bounds()
        // reads m_rcSelect.
        S().DeselectAll();
        obj->SetSelected(1);
        S().UpdateSelectionRect();
    }
    void TearDown() override
    {
        // The distances are globals that a confirmed move overwrites, so they go back to 1000,
        // shown as 10.0 mm, for the next test.
        g_nMoveDistX = g_nMoveDistY = 1000;
        ToolRoute::TearDown();
    }
    // Runs a command whose dialog the act drives.
    BOOL RunWith(UINT id, std::function<void(QDialog*)> act)
    {
        bool reached = false;
        // The act is armed before Run, because Run does not return until the dialog has closed;
        // the timer fires inside the dialog's own event loop. The flag tells a command that opened
        // no dialog from one that did.
        ActOnModal([&](QDialog* d) {
            reached = d != nullptr;
            act(d);
        });
        const BOOL r = Run(id);
        EXPECT_TRUE(reached) << id;
        return r;
    }
    // Returns a copy, so a rectangle taken before a command keeps its old values.
    CRect Bounds() { return CRect(S().m_rcSelect); }

    CNrvPrimitive* obj = nullptr;
};

}  // namespace

TEST_F(TransformDialogs, MoveRemembersTheConfirmedDistancesAndClampsOnLeaving)
{
    const CRect before = Bounds();
    ASSERT_TRUE(RunWith(33076, [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("移动"));
        EXPECT_EQ(Text(d, 4121), QStringLiteral("10.0"));
        EXPECT_TRUE(Child<QLineEdit>(d, 4121)->hasFocus());
        Type(d, 4121, "12.5");
        Type(d, 4122, "-3");
        ClickId(d, IDOK);
    }));
    // The globals hold hundredths of a millimetre: 12.5 becomes 1250 and -3 becomes -300.
    EXPECT_EQ(g_nMoveDistX, 1250);
    EXPECT_EQ(g_nMoveDistY, -300);
    EXPECT_EQ(Bounds().left - before.left, (int)g_LengthToCoord(12.5));
    EXPECT_EQ(Steps(), 1);

    // The next dialog shows the last distances; a distance past the limit is put back on
    // leaving the field, and Cancel keeps what was remembered.
    RunWith(33076, [](QDialog* d) {
        EXPECT_EQ(Text(d, 4121), QStringLiteral("12.5"));
        EXPECT_EQ(Text(d, 4122), QStringLiteral("-3.0"));
        Type(d, 4121, "2000");
        Child<QLineEdit>(d, 4122)->setFocus();
        // The clamp belongs to leaving the field, so the focus change has to be processed before
        // the text is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(d, 4121), QStringLiteral("1900.0"));
        ClickId(d, IDCANCEL);
    });
    EXPECT_EQ(g_nMoveDistX, 1250);
    // Still the one step of the first, confirmed move.
    EXPECT_EQ(Steps(), 1);
}

TEST_F(TransformDialogs, MoveRefusesAFieldWithoutANumber)
{
    // Going through DoModal with its own map lets the test see that a cancelled dialog leaves
    // m_dMoveX at 4.0.
    QVariantMap v{{QStringLiteral("m_dMoveX"), 4.0}, {QStringLiteral("m_dMoveY"), 5.0}};
    bool stayed = false;
    ActOnModal([&](QDialog* d) {
        Type(d, 4122, "");
        // The refusal's message comes up over the dialog and is answered; the dialog stays.
        bool messaged = false;
        // Armed before OK is clicked, since the message box blocks inside that click. Passing d as
        // the window below makes the search go on until a modal window other than the dialog
        // itself is active.
        ActOnModal([&messaged](QDialog* box) {
            messaged = box != nullptr;
            if (box) box->accept();
        }, d);
        ClickId(d, IDOK);
        EXPECT_TRUE(messaged);
        stayed = d->isVisible();
        ClickId(d, IDCANCEL);
    });
    EXPECT_EQ(g_DialogSeam().DoModal("CMoveDlg", v), IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(v.value(QStringLiteral("m_dMoveX")).toDouble(), 4.0);
}

TEST_F(TransformDialogs, RotateTurnsByTheTypedAngleAndZeroDoesNothing)
{
    // The first run confirms the dialog untouched, with the clockwise button checked, and must add
    // no step.
    RunWith(33074, [](QDialog* d) {
        EXPECT_TRUE(Child<QRadioButton>(d, 4092)->isChecked());
        ClickId(d, IDOK);
    });
    EXPECT_EQ(Steps(), 0);

    const CRect before = Bounds();
    RunWith(33074, [](QDialog* d) {
        Type(d, 4094, "90");
        ClickId(d, 4093);
        ClickId(d, IDOK);
    });
    EXPECT_EQ(Steps(), 1);
    // A quarter turn swaps width and height.
    EXPECT_NEAR(Bounds().Width(), before.Height(), 2);
    EXPECT_NEAR(Bounds().Height(), before.Width(), 2);
}

TEST_F(TransformDialogs, SizeKeepsTheRatioOnlyWhenAsked)
{
    // Both cases start at 100 by 40 and type a width of 50, which is 50 %. With the ratio kept the
    // height follows to 40 * 50 / 100 = 20; without it the height stays at 40 and 100 %.
    struct Case {
        bool keep;
        const char* width;
        const char* widthPercent;
        const char* height;
        const char* heightPercent;
    } cases[] = {{true, "50.00", "50.00", "20.00", "50.00"}, {false, "50.00", "50.00", "40.00", "100.00"}};
    for (const Case& c : cases) {
        QVariantMap v{{QStringLiteral("m_dWidth"), 100.0},      {QStringLiteral("m_dHeight"), 40.0},
                      {QStringLiteral("m_dOrigWidth"), 100.0},  {QStringLiteral("m_dOrigHeight"), 40.0},
                      {QStringLiteral("m_dWidthPercent"), 100.0}, {QStringLiteral("m_dHeightPercent"), 100.0}};
        ActOnModal([&](QDialog* d) {
            EXPECT_EQ(Text(d, 4105), QStringLiteral("100.00"));
            // The map names no m_bKeepRatio, so the dialog's default of 1 shows here and a single
            // click turns it off.
            EXPECT_TRUE(Child<QCheckBox>(d, 4109)->isChecked());
            if (!c.keep) ClickId(d, 4109);
            // Typing passes through an empty text and 5 before 50, and the dialog recomputes for
            // each. The results come from the original sizes, so only the last text counts.
            Type(d, 4105, "50");
            EXPECT_EQ(Text(d, 4106), QString::fromLatin1(c.widthPercent));
            EXPECT_EQ(Text(d, 4107), QString::fromLatin1(c.height));
            EXPECT_EQ(Text(d, 4108), QString::fromLatin1(c.heightPercent));
            ClickId(d, IDOK);
        });
        ASSERT_EQ(g_DialogSeam().DoModal("CSizeDlg", v), IDOK) << c.keep;
        EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dWidth")).toDouble(), 50.0);
        EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dHeight")).toDouble(), c.keep ? 20.0 : 40.0);
    }
}

TEST_F(TransformDialogs, SizeCommandResizesOnlyAfterAChange)
{
    RunWith(33077, [](QDialog* d) {
        EXPECT_EQ(Text(d, 4105), QStringLiteral("20.00"));
        ClickId(d, IDOK);
    });
    // Confirming the unchanged 20.00 must not count as a resize.
    EXPECT_EQ(Steps(), 0);
    const CRect before = Bounds();
    RunWith(33077, [](QDialog* d) {
        ClickId(d, 4109);
        Type(d, 4105, "30");
        ClickId(d, IDOK);
    });
    EXPECT_EQ(Steps(), 1);
    // 30 mm over 20 mm is a factor of 3/2, while the height holds because the ratio was released
    // before typing.
    EXPECT_NEAR(Bounds().Width(), before.Width() * 3 / 2, 2);
    EXPECT_NEAR(Bounds().Height(), before.Height(), 2);
}

TEST_F(TransformDialogs, SizeOfASelectionWithoutWidthKeepsItsPercent)
{
    // With an original width of 0 no percentage can be computed, so the width percent stays at
    // 100. The ratio is kept by default, so the height takes that same 100 % and remains 40.00.
    QVariantMap v{{QStringLiteral("m_dWidth"), 0.0},        {QStringLiteral("m_dHeight"), 40.0},
                  {QStringLiteral("m_dOrigWidth"), 0.0},    {QStringLiteral("m_dOrigHeight"), 40.0},
                  {QStringLiteral("m_dWidthPercent"), 100.0}, {QStringLiteral("m_dHeightPercent"), 100.0}};
    ActOnModal([](QDialog* d) {
        Type(d, 4105, "10");
        EXPECT_EQ(Text(d, 4106), QStringLiteral("100.00"));
        EXPECT_EQ(Text(d, 4107), QStringLiteral("40.00"));
        ClickId(d, IDOK);
    });
    ASSERT_EQ(g_DialogSeam().DoModal("CSizeDlg", v), IDOK);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("m_dWidthPercent")).toDouble(), 100.0);
}

TEST_F(TransformDialogs, MirrorCopyGovernsReverseOrderAndKindsExcludeEachOther)
{
    for (int allowed : {1, 0}) {
        QVariantMap v{{QStringLiteral("m_nMirrorKind"), 0},
                      {QStringLiteral("m_bCopyMirror"), 1},
                      {QStringLiteral("m_bReverseOrder"), 0},
                      {QStringLiteral("m_bReverseAllowed"), allowed}};
        ActOnModal([allowed](QDialog* d) {
            auto* reverse = Child<QCheckBox>(d, 4079);
            EXPECT_TRUE(Child<QRadioButton>(d, 4071)->isChecked());
            EXPECT_EQ(reverse->isEnabled(), allowed == 1);
            // Ticked where possible, so that clearing the copy box below has something to undo.
            if (allowed) ClickId(d, 4079);
            ClickId(d, 4078);
            EXPECT_FALSE(reverse->isChecked());
            EXPECT_FALSE(reverse->isEnabled());
            // Copying again brings back the enabled state, if reversing is allowed, but not the
            // tick; hence m_bReverseOrder ends at 0 in both rounds.
            ClickId(d, 4078);
            EXPECT_EQ(reverse->isEnabled(), allowed == 1);
            ClickId(d, 4073);
            ClickId(d, 4074);
            // The second click on the checked button must not uncheck it, although the buttons are
            // not an automatic group.
            ClickId(d, 4074);
            for (int id : CMirrorDlg::s_nKindButtons)
                EXPECT_EQ(Child<QRadioButton>(d, id)->isChecked(), id == 4074) << id;
            ClickId(d, IDOK);
        });
        ASSERT_EQ(g_DialogSeam().DoModal("CMirrorDlg", v), IDOK);
        // Button 4074 stands at index 2 of s_nKindButtons, so the kind is 2 and not its place in
        // the id order.
        EXPECT_EQ(v.value(QStringLiteral("m_nMirrorKind")).toInt(), 2);
        EXPECT_EQ(v.value(QStringLiteral("m_bCopyMirror")).toInt(), 1);
        EXPECT_EQ(v.value(QStringLiteral("m_bReverseOrder")).toInt(), 0);
    }
}

TEST_F(TransformDialogs, MirrorCommandWithTheFreeAxisChangesNothing)
{
    const int count = (int)S().m_listObject.GetCount();
    // The dialog is confirmed with its kind untouched, so neither the step count nor the object
    // count may move.
    RunWith(33060, [](QDialog* d) { ClickId(d, IDOK); });
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ((int)S().m_listObject.GetCount(), count);
    RunWith(33060, [](QDialog* d) {
        ClickId(d, 4075);
        ClickId(d, IDOK);
    });
    EXPECT_EQ(Steps(), 1);
    // One object more shows that the mirrored copy was added and the original kept.
    EXPECT_EQ((int)S().m_listObject.GetCount(), count + 1);
}
