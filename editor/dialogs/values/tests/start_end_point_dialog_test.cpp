// The start and end point dialog, opened by class name through the dialog seam with the record
// the view fills from the design and writes back on OK (this test plays the view).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>

#include <functional>

#include "controls/control_bitmaps.h"
#include "dialogs/sequins/tests/dialog_driver.h"
#include "dialogs/values/start_end_point_dialog.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"

namespace {

// Plays the part of the view for the start and end point dialog: FromStyle turns a design style
// into the record, the dialog runs through the seam, and ToStyle puts the answer into a style
// again. Lengths are hundredths in the style and fractional in the record, so 650 travels as 6.5.
// The application and the dialog's registration must come before a run. The tests check that
// records survive the round trip, that one place serves as both start and end, and that the anchor
// pictures match the mode.
QVariantMap FromStyle(const CNrvStyle& s)
{
    return {{"m_nPosMode", s.m_bStartEndDiffer},         {"m_nStartType", s.m_nStartMode},
            {"m_nEndType", s.m_nEndMode},                {"m_nStartOffsetX", (int)s.m_ptStartOffset.x},
            {"m_nStartOffsetY", (int)s.m_ptStartOffset.y}, {"m_nEndOffsetX", (int)s.m_ptEndOffset.x},
            {"m_nEndOffsetY", (int)s.m_ptEndOffset.y},   {"m_nLinkType", s.m_nStartLinkType},
            {"m_dJumpLength", s.m_nStartJumpLength / 100.0}, {"m_dRunLength", s.m_nStartRunLength / 100.0}};
}

// Undoes FromStyle, scaling the lengths by 100 on the way back. A key absent from the map would
// read as 0, so the record has to be complete.
void ToStyle(const QVariantMap& v, CNrvStyle& s)
{
    s.m_bStartEndDiffer = v.value("m_nPosMode").toInt();
    s.m_nStartMode = v.value("m_nStartType").toInt();
    s.m_nEndMode = v.value("m_nEndType").toInt();
    s.m_ptStartOffset = CPoint(v.value("m_nStartOffsetX").toInt(), v.value("m_nStartOffsetY").toInt());
    s.m_ptEndOffset = CPoint(v.value("m_nEndOffsetX").toInt(), v.value("m_nEndOffsetY").toInt());
    s.m_nStartLinkType = v.value("m_nLinkType").toInt();
    s.m_nStartJumpLength = g_FloatToInt(v.value("m_dJumpLength").toDouble() * 100);
    s.m_nStartRunLength = g_FloatToInt(v.value("m_dRunLength").toDouble() * 100);
}

// Child's result is used without a null check, so the id must name an existing radio button.
bool Checked(QWidget* d, int id) { return Child<QRadioButton>(d, id)->isChecked(); }
bool Enabled(QWidget* d, int id) { return Child<QWidget>(d, id)->isEnabled(); }

}  // namespace

TEST(StartEndPointDialog, RecordsComeBackAsTheyWent)
{
    EnsureApp();
    g_RegisterStartEndPointDialog();
    // One record and the state it should open in: check looks at the form before OK is clicked, so
    // reading and writing the record are tested separately.
    struct Case {
        const char* name;
        int differ, start, end, sx, sy, ex, ey, link;
        std::function<void(QDialog*)> check;
    };
    const Case cases[] = {
        {"one place at the view centre", 0, 16, 16, 0, 0, 0, 0, 14,
         [](QDialog* d) {
             // The view centre has no button among these four, so none is checked. The code must
             // still survive OK, although the form shows no choice for it.
             for (int id : {4902, 4903, 4904, 4905}) EXPECT_FALSE(Checked(d, id)) << id;
             EXPECT_FALSE(Child<QWidget>(d, 4950)->isVisible());
             EXPECT_TRUE(Enabled(d, 4902));
             // With one place in force, the choices for two places are off.
             EXPECT_FALSE(Enabled(d, 4906));
         }},
        {"negative offsets, two places at anchors", 1, 5, 9, -12, 3, 0, -200, 14,
         [](QDialog* d) {
             EXPECT_TRUE(Checked(d, 4908));
             EXPECT_TRUE(Checked(d, 4922));  // start top-left
             // Codes do not step with button numbers: anchor 7 is button 4911 in the one-place
             // box, while 9 is 4917 there, six buttons further on.
             EXPECT_TRUE(Checked(d, 4943));  // end bottom-right
             EXPECT_TRUE(Checked(d, 4931));  // start X minus
             EXPECT_TRUE(Checked(d, 4934));  // start Y plus
             // The form splits an offset into sign and size: -12 shows as the minus button and
             // "12", and must be joined again on OK.
             EXPECT_EQ(Child<QLineEdit>(d, 4972)->text(), QStringLiteral("12"));
             EXPECT_FALSE(Enabled(d, 4909));
         }},
        {"first and last stitch, run link", 1, 2, 3, 0, 0, 0, 0, 15,
         [](QDialog* d) {
             EXPECT_TRUE(Checked(d, 4949));
             EXPECT_FALSE(Checked(d, 4948));
             // The run link turns on its own length field, 4977, and turns off the jump length,
             // 4976.
             EXPECT_TRUE(Enabled(d, 4977));
             EXPECT_FALSE(Enabled(d, 4976));
             // The first and last stitch need no anchor, so the anchors of both places are off.
             for (int id : {4922, 4935}) EXPECT_FALSE(Enabled(d, id));
         }},
        {"one place at an anchor", 0, 7, 7, 4, -5, 4, -5, 3,
         [](QDialog* d) {
             EXPECT_TRUE(Checked(d, 4905));
             EXPECT_TRUE(Checked(d, 4911));
             // The Y offset of -5 checks the minus button of the one-place box.
             EXPECT_TRUE(Checked(d, 4920));
             EXPECT_TRUE(Checked(d, 4948));  // an unknown link opens as a jump
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNrvStyle s;
        s.m_bStartEndDiffer = c.differ, s.m_nStartMode = c.start, s.m_nEndMode = c.end;
        s.m_ptStartOffset = CPoint(c.sx, c.sy), s.m_ptEndOffset = CPoint(c.ex, c.ey);
        // 6.5 and 2.5 differ from the dialog's own defaults of 7.0 and 3.0, so a length that was
        // not taken from the record would be noticed.
        s.m_nStartLinkType = c.link, s.m_nStartJumpLength = 650, s.m_nStartRunLength = 250;
        QVariantMap v = FromStyle(s);
        ASSERT_EQ(RunThroughSeam("CSetEmbStartEndPointDlg", v,
                                 [&](QDialog* d) {
                                     c.check(d);
                                     Click(d, 1);
                                 }),
                  IDOK);
        // Starts from a fresh style, so that nothing from s can make the comparison succeed.
        CNrvStyle back;
        ToStyle(v, back);
        EXPECT_EQ(back.m_bStartEndDiffer, c.differ);
        EXPECT_EQ(back.m_nStartMode, c.start);
        EXPECT_EQ(back.m_nEndMode, c.end);
        EXPECT_EQ(back.m_ptStartOffset, CPoint(c.sx, c.sy));
        EXPECT_EQ(back.m_ptEndOffset, CPoint(c.ex, c.ey));
        // A link other than 15 comes back as 14, so the 3 of the last case does not survive.
        EXPECT_EQ(back.m_nStartLinkType, c.link == 15 ? 15 : 14);
        // Both lengths return whichever link is chosen, including the one whose field was off.
        EXPECT_EQ(back.m_nStartJumpLength, 650);
        EXPECT_EQ(back.m_nStartRunLength, 250);
    }
}

TEST(StartEndPointDialog, OnePlaceCopiesStartToEnd)
{
    EnsureApp();
    g_RegisterStartEndPointDialog();
    // The end differs from the start in type and offsets, so the copying can be seen.
    QVariantMap v{{"m_nPosMode", 0}, {"m_nStartType", 2},    {"m_nEndType", 9},   {"m_nStartOffsetX", 3},
                  {"m_nStartOffsetY", 1}, {"m_nEndOffsetX", 50}, {"m_nEndOffsetY", 60}, {"m_nLinkType", 14}};
    ASSERT_EQ(RunThroughSeam("CSetEmbStartEndPointDlg", v,
                             [](QDialog* d) {
                                 Click(d, 4905);  // a position in the design
                                 // Choosing a position in the design turns on the anchors, which
                                 // the first stitch did not need.
                                 EXPECT_TRUE(Enabled(d, 4913));
                                 Click(d, 4917);  // bottom-right
                                 EXPECT_FALSE(Checked(d, 4913));
                                 // Changes the sign and leaves the size alone: 3 becomes -3.
                                 Click(d, 4918);  // X minus
                                 Click(d, 4949);  // run
                                 EXPECT_TRUE(Enabled(d, 4977));
                                 Click(d, 1);
                             }),
              IDOK);
    EXPECT_EQ(v.value("m_nStartType").toInt(), 9);
    EXPECT_EQ(v.value("m_nEndType").toInt(), 9);
    EXPECT_EQ(v.value("m_nStartOffsetX").toInt(), -3);
    // The start's -3 has replaced the 50 handed in, and the Y below takes the start's 1 in place
    // of 60.
    EXPECT_EQ(v.value("m_nEndOffsetX").toInt(), -3);
    EXPECT_EQ(v.value("m_nEndOffsetY").toInt(), 1);
    EXPECT_EQ(v.value("m_nLinkType").toInt(), 15);
}

// The picture of a box is the active one only while its anchors can be chosen; a row of the
// picture between the anchors, found in the box below its title, shows which one is drawn.
TEST(StartEndPointDialog, AnchorPicturesFollowTheChoice)
{
    EnsureApp();
    g_RegisterStartEndPointDialog();
    const QImage active = g_LoadBitmapResource(645), inactive = g_LoadBitmapResource(646);
    // The comparison reads row 64 and columns 20 to 40, which must lie inside both pictures.
    ASSERT_EQ(active.size(), QSize(94, 90));
    ASSERT_EQ(inactive.size(), QSize(94, 90));
    const auto shown = [](QDialog* d, int box, const QImage& picture) {
        // RGB32 gives the grabbed pixels full alpha, so that they can equal the opaque pixels of
        // the loaded picture.
        const QImage shot = Child<QWidget>(d, box)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Slides the picture down the box one row at a time, since the height of the title is not
        // fixed. Its left edge is taken to be that of the box. A box lower than the picture gives
        // false.
        for (int top = 0; top + picture.height() <= shot.height(); ++top) {
            bool same = true;
            for (int x = 20; x <= 40 && same; ++x) same = shot.pixel(x, top + 64) == picture.pixel(x, 64);
            if (same) return true;
        }
        return false;
    };
    // Two places, both at anchors: the start and end boxes must show the active picture and the
    // one-place box the inactive one.
    QVariantMap v{{"m_nPosMode", 1}, {"m_nStartType", 5}, {"m_nEndType", 9}, {"m_nLinkType", 14}};
    ASSERT_EQ(RunThroughSeam("CSetEmbStartEndPointDlg", v,
                             [&](QDialog* d) {
                                 SavePicture(d, "start_end_point_anchors");
                                 EXPECT_TRUE(shown(d, 4961, active));
                                 EXPECT_TRUE(shown(d, 4962, active));
                                 EXPECT_TRUE(shown(d, 4960, inactive));
                                 // Guards the method itself: if both pictures matched the same
                                 // box, the other checks would prove nothing.
                                 EXPECT_FALSE(shown(d, 4960, active));
                                 Click(d, 4906);  // first and last stitch: no anchors
                                 EXPECT_TRUE(shown(d, 4961, inactive));
                                 EXPECT_TRUE(shown(d, 4962, inactive));
                                 Click(d, 2);
                             }),
              IDCANCEL);
}
