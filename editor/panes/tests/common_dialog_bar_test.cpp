/*
 * Types into the size bar's fields as a user would and checks how sizes and scales follow each
 * other, in millimetres and inches. Each test hands the bar a selection, types, then reads the
 * neighbouring fields or the geometry the bar gives back. The spy view records the message that
 * Enter sends.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "controls/general_edit.h"
#include "globals/settings.h"
#include "panes/common_dialog_bar.h"
#include "panes/tests/pane_test_support.h"

namespace {

using namespace panetest;
using B = CCommonDialogBar;

// Unit choice is a global, so it is saved here and put back on destruction, even when an ASSERT
// leaves the test early.
struct SizeBar {
    SpyView spy{0x46B};
    CCommonDialogBar bar{QStringLiteral("size")};
    int savedInch = g_bUseInchSize;
    SizeBar() { bar.show(); }
    ~SizeBar() { g_bUseInchSize = savedInch; }
    // The selection as the design view hands it over: hundredths of a millimetre, full scales.
    void Select(int height, int width)
    {
        SIZE_BAR_VALUES v;
        v.nHeight = height;
        v.nWidth = width;
        v.nCentreX = 150;
        v.nCentreY = -250;
        bar.SetValues(v);
    }
    QString Text(int id) const { return bar.GetField(id)->text(); }
    void Type(int id, const QString& text)
    {
        // Selecting all first makes the typed text replace the old number instead of joining it.
        CGeneralEdit* e = bar.GetField(id);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST(SizeBar, TypedSizesFollowTheKeepRatioBox)
{
    SizeBar s;
    EXPECT_FALSE(s.bar.GetField(B::IDC_WIDTH)->isEnabled());
    s.Type(B::IDC_WIDTH, QStringLiteral("5"));  // disabled: nothing typed, nothing computed
    s.Select(2000, 3000);
    EXPECT_TRUE(s.bar.GetField(B::IDC_WIDTH)->isEnabled());
    EXPECT_EQ(s.Text(B::IDC_WIDTH), QStringLiteral("30.00"));
    EXPECT_EQ(s.Text(B::IDC_CENTRE_Y), QStringLiteral("-2.50"));

    // 90.00 over the selected 30.00 is 300 percent, and the kept ratio takes the height from 20.00
    // to 60.00.
    s.Type(B::IDC_WIDTH, QStringLiteral("90"));
    EXPECT_EQ(s.Text(B::IDC_SCALE_W), QStringLiteral("300.00"));
    EXPECT_EQ(s.Text(B::IDC_SCALE_H), QStringLiteral("300.00"));
    EXPECT_EQ(s.Text(B::IDC_HEIGHT), QStringLiteral("60.00"));
    SIZE_BAR_VALUES v;
    s.bar.GetSelectionGeometry(v);
    // Read back in hundredths of a millimetre: 90.00 gives 9000.
    EXPECT_EQ(v.nWidth, 9000);
    EXPECT_EQ(v.nHeight, 6000);
    EXPECT_EQ(v.nCentreX, 150);

    // Ratio off: a scale changes its own size only.
    s.Select(2000, 3000);
    // The box starts checked, so one click turns the ratio off.
    s.bar.GetKeepRatioBox()->click();
    EXPECT_EQ(s.bar.IsKeepRatio(), 0);
    s.Type(B::IDC_SCALE_W, QStringLiteral("200"));
    EXPECT_EQ(s.Text(B::IDC_WIDTH), QStringLiteral("60.00"));
    EXPECT_EQ(s.Text(B::IDC_HEIGHT), QStringLiteral("20.00"));
    EXPECT_EQ(s.Text(B::IDC_SCALE_H), QStringLiteral("100.00"));

    // Live values during a change show only what differs; the base stays.
    s.bar.SetValues(2000, 6000, 10000, 20000, 150, -250);
    // Half of the 20.00 base height is 10.00.
    s.Type(B::IDC_SCALE_H, QStringLiteral("50"));
    EXPECT_EQ(s.Text(B::IDC_HEIGHT), QStringLiteral("10.00"));
}

TEST(SizeBar, InchesAFlatSelectionAndEnter)
{
    SizeBar s;
    g_bUseInchSize = 1;
    // 5080 and 2540 are 50.8 mm and 25.4 mm, that is 2.00 and 1.00 inch.
    s.Select(5080, 2540);
    EXPECT_EQ(s.Text(B::IDC_WIDTH), QStringLiteral("1.00"));
    EXPECT_EQ(s.Text(B::IDC_HEIGHT), QStringLiteral("2.00"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.bar.GetUnitLabel(i)->text(), QStringLiteral("inch"));
    // Back to millimetres before the next selection, whose width of 3000 must read 30.00.
    g_bUseInchSize = 0;

    // A flat selection: typing its height computes nothing, never "inf".
    s.Select(0, 3000);
    // With a base height of 0 there is no ratio to form, so the scale and the width keep their
    // values.
    s.Type(B::IDC_HEIGHT, QStringLiteral("5"));
    EXPECT_EQ(s.Text(B::IDC_SCALE_H), QStringLiteral("100.00"));
    EXPECT_EQ(s.Text(B::IDC_WIDTH), QStringLiteral("30.00"));
    for (int id : {B::IDC_SCALE_H, B::IDC_SCALE_W, B::IDC_WIDTH}) EXPECT_FALSE(s.Text(id).contains(QStringLiteral("inf")));

    QTest::keyClick(s.bar.GetField(B::IDC_HEIGHT), Qt::Key_Return);
    ASSERT_EQ(s.spy.got.size(), 1u);
    // Enter sends one message with both parameters 0; the sizes are fetched separately through
    // GetSelectionGeometry, where the typed 5 arrives as 500 although no scale was computed from
    // it.
    EXPECT_EQ(s.spy.got[0], Message(0x46B, 0, 0));
    SIZE_BAR_VALUES v;
    s.bar.GetSelectionGeometry(v);
    EXPECT_EQ(v.nHeight, 500);

    // Tab selects the next field's text.
    QTest::keyClick(s.bar.GetField(B::IDC_WIDTH), Qt::Key_Tab);
    EXPECT_EQ(s.bar.GetField(B::IDC_SCALE_W)->selectedText(), s.Text(B::IDC_SCALE_W));

    // Reset leaves sizes at 0 and scales at 100, the neutral factor.
    s.bar.ResetFields();
    s.bar.EnableFields(FALSE);
    EXPECT_EQ(s.bar.GetField(B::IDC_WIDTH)->GetValue(), 0.0);
    EXPECT_EQ(s.bar.GetField(B::IDC_SCALE_H)->GetValue(), 100.0);
    EXPECT_FALSE(s.bar.GetKeepRatioBox()->isEnabled());
}

}  // namespace
