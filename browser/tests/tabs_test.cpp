/*
 * Checks the tab control that shows a selected design either as its picture or as a list of
 * attributes. The tests write small design files, pass their paths to OnFileSelected or
 * ReadAttributes, and compare the control's members, the texts of its list and pixels grabbed from
 * it. Sizes in a native head are in thousandths of a millimetre, so a stored 6000 reads 6.00 mm.
 * The remaining tests need no file: they check the arithmetic that places the picture and the
 * tabs.
 */
#include <QTableWidget>
#include <QTest>

#include "browser_fixture.h"
#include "xtabctrl.h"

namespace {

using TabsTest = BrowserTest;

// The smaller of the two ratios sets the scale: 440 x 220 allows 2 and 1, so the picture stays 220
// wide with (440 - 220) / 2 = 110 left free on each side. It is enlarged as well as shrunk, and an
// area without width gives an empty rectangle.
TEST(TabPlacement, ThumbnailIsFittedBothWaysAndCentred)
{
    struct Case {
        QRect area;
        QRect drawn;
    } cases[] = {
        {QRect(0, 0, 440, 220), QRect(110, 0, 220, 220)},
        {QRect(0, 0, 440, 440), QRect(0, 0, 440, 440)},
        {QRect(4, 4, 110, 110), QRect(4, 4, 110, 110)},
        {QRect(0, 0, 0, 10), QRect()},
    };
    for (const Case& c : cases) EXPECT_EQ(CXTabCtrl::ImagePlacement(QSize(220, 220), c.area), c.drawn) << c.area.width();
}

// Without any tab chosen the control reports -1 and shows the picture; the list appears only once
// its tab is clicked.
TEST_F(TabsTest, ImagePageShowsTheSelectedDesignUntilAttributeIsClicked)
{
    Write("a.nvd", DesignHead(101, QuadrantThumbnail(), 77, 4, 3000, 6000));
    CXTabCtrl tabs;
    tabs.InsertItem(QStringLiteral("Image"));
    tabs.InsertItem(QStringLiteral("Attribute"));
    // Preview area (4, 4) to 440 x 220.
    tabs.resize(448, 250);
    tabs.show();
    EXPECT_EQ(tabs.PreviewArea(), QRect(4, 4, 440, 220));
    tabs.OnFileSelected(Path("a.nvd"), 0);
    EXPECT_EQ(tabs.m_nStitches, 77);
    EXPECT_EQ(tabs.m_nColors, 4);
    // DesignHead takes the height before the width, so 3000 belongs to the second row.
    EXPECT_EQ(tabs.AttributeList()->item(0, 1)->text(), QStringLiteral("6.00  mm"));
    EXPECT_EQ(tabs.AttributeList()->item(1, 1)->text(), QStringLiteral("3.00  mm"));
    EXPECT_EQ(tabs.GetCurSel(), -1);
    EXPECT_FALSE(tabs.AttributeList()->isVisible());
    const QImage image = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Centred in the area, the picture covers x 114 to 333 and y 4 to 223. These are its first and
    // last pixels, and x 112 falls in the white margin.
    EXPECT_EQ(image.pixel(114, 4), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(333, 223), qRgb(230, 230, 0));
    EXPECT_EQ(image.pixel(112, 100), qRgb(255, 255, 255));

    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.GetItem(1)->GetRect().center());
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_TRUE(tabs.AttributeList()->isVisible());
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.GetItem(0)->GetRect().center());
    EXPECT_FALSE(tabs.AttributeList()->isVisible());
}

// The attribute page shows the statistics the editor stored, whatever the thumbnail after them;
// a file that ends inside them shows zeros.
TEST_F(TabsTest, AttributesOfADesignAreItsStoredStatisticsWhateverItsThumbnail)
{
    // The thumbnail alone takes 220 * 220 * 4 = 193600 bytes, so cutting the last 1000 leaves the
    // statistics before it untouched.
    const QByteArray whole = DesignHead(101, QuadrantThumbnail(), 77, 4, 3000, 6000);
    const QByteArray noPicture = DesignHead(101, QImage(), 77, 4, 3000, 6000);
    const struct {
        const char* name;
        QByteArray bytes;
        int stitches, colours;
        const char* width;
    } cases[] = {
        {"whole.nvd", whole, 77, 4, "6.00  mm"},
        {"cut.nvd", whole.left(whole.size() - 1000), 77, 4, "6.00  mm"},
        {"nosize.nvd", noPicture, 77, 4, "6.00  mm"},
        {"early.nvd", DesignHead(0, QImage(), 55, 2, 3000, 6000), 55, 2, "6.00  mm"},
        {"head.nvd", whole.left(20), 0, 0, "0.00  mm"},
    };
    // One control reads all the files in turn, so the zeros expected for the last one also show
    // that nothing stays from the file before.
    CXTabCtrl tabs;
    tabs.InsertItem(QStringLiteral("Image"));
    tabs.InsertItem(QStringLiteral("Attribute"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        tabs.OnFileSelected(Path(c.name), 0);
        EXPECT_EQ(tabs.m_nStitches, c.stitches);
        EXPECT_EQ(tabs.m_nColors, c.colours);
        EXPECT_EQ(tabs.AttributeList()->item(0, 1)->text(), QString::fromLatin1(c.width));
        EXPECT_EQ(tabs.AttributeList()->item(2, 1)->text(), QStringLiteral("%1  Stitches").arg(c.stitches));
    }
}

// In header version 1 the grey 192, 192, 192 lets the white page through; in version 101 the same
// grey is drawn as a colour.
TEST_F(TabsTest, EarlyThumbnailsDrawLightGreyTransparent)
{
    QImage grey(220, 220, QImage::Format_RGB32);
    grey.fill(qRgb(192, 192, 192));
    grey.setPixel(0, 0, qRgb(1, 2, 3));
    for (int version : {1, 101}) {
        SCOPED_TRACE(version);
        Write("g.nvd", DesignHead(version, grey, 1, 1, 1, 1));
        CXTabCtrl tabs;
        // Leaves a preview area of 220 x 220, so the thumbnail is drawn unscaled and its colours
        // are not blended.
        tabs.resize(228, 250);
        tabs.OnFileSelected(Path("g.nvd"), 0);
        const QImage image = tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(image.pixel(100, 100), version == 1 ? qRgb(255, 255, 255) : qRgb(192, 192, 192));
    }
}

// Two changes make three colours, and no change makes one. A file without a usable design counts 0
// for both, not one colour.
TEST_F(TabsTest, AttributesOfStitchFilesCountColoursAsChangesPlusOne)
{
    Write("three.dst", ThreeColourDst());
    std::vector<std::array<unsigned char, 3>> one;
    for (int i = 0; i < 4; ++i) one.push_back({0x20, 0x00, 0x03});
    Write("one.DST", DstFile(one));
    // Both records move only to the right, so the design has no height and counts as empty;
    // one.DST, which only climbs, is counted.
    Write("flat.dst", DstFile({{0x04, 0x00, 0x03}, {0x04, 0x00, 0x03}}));
    Write("short.dst", QByteArray(100, 'x'));
    Write("plain", "x");
    CXTabCtrl tabs;
    struct Case {
        const char* name;
        int colours, stitches;
    } cases[] = {{"three.dst", 3, 18}, {"one.DST", 1, 4}, {"flat.dst", 0, 0}, {"short.dst", 0, 0}, {"plain", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tabs.ReadAttributes(Path(QString::fromLatin1(c.name)));
        EXPECT_EQ(tabs.m_nColors, c.colours);
        EXPECT_EQ(tabs.m_nStitches, c.stitches);
        EXPECT_FALSE(tabs.m_strLastAccessDate.isEmpty());
    }
    // The dates of the file read before must be cleared, not kept.
    tabs.ReadAttributes(Path("missing.dst"));
    EXPECT_TRUE(tabs.m_strLastAccessDate.isEmpty());
    EXPECT_TRUE(tabs.m_strCreationDate.isEmpty());
}

// Tabs take their natural width while there is room and equal shares when there is not.
TEST_F(TabsTest, TabsTooWideShareTheWidthAndCutTheirCaptions)
{
    CXTabCtrl tabs;
    tabs.resize(300, 100);
    tabs.show();
    tabs.InsertItem(QStringLiteral("Image"));
    tabs.InsertItem(QStringLiteral("Attribute"));
    const QFontMetrics fm(tabs.TabFont());
    EXPECT_EQ(tabs.GetItem(0)->m_nLeft, 1);
    // The caption plus 6 pixels, but at least 11.
    EXPECT_EQ(tabs.GetItem(0)->m_nWidth, std::max(11, fm.horizontalAdvance(QStringLiteral("Image")) + 6));
    EXPECT_EQ(tabs.GetItem(1)->m_nLeft, 1 + tabs.GetItem(0)->m_nWidth);
    EXPECT_EQ(tabs.GetTabsSize(5).width(), tabs.GetItem(0)->m_nWidth + tabs.GetItem(1)->m_nWidth);

    // One pixel stays free at the left, and the other 40 are split into two tabs of 20.
    tabs.resize(41, 100);
    EXPECT_EQ(tabs.GetItem(0)->m_nLeft, 1);
    EXPECT_EQ(tabs.GetItem(0)->m_nWidth, 20);
    EXPECT_EQ(tabs.GetItem(1)->m_nLeft, 21);
    EXPECT_EQ(tabs.GetItem(1)->m_nWidth, 20);
    const QString cut = CXTabCtrl::CTabItem::FitText(QStringLiteral("Attribute"), fm, 30);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("..."))) << cut.toStdString();
    EXPECT_LE(fm.horizontalAdvance(cut), 30);
    EXPECT_EQ(CXTabCtrl::CTabItem::FitText(QStringLiteral("Image"), fm, 500), QStringLiteral("Image"));
    // With no room at all even the dots are dropped.
    EXPECT_TRUE(CXTabCtrl::CTabItem::FitText(QStringLiteral("Image"), fm, 0).isEmpty());
    // The tabs lie along the lower edge: y 90 hits the second one, which covers x 21 to 40, while
    // y 10 is above the row.
    EXPECT_EQ(tabs.HitTest(QPoint(25, 100 - 10)), 1);
    EXPECT_EQ(tabs.HitTest(QPoint(25, 10)), -1);
}

}  // namespace
