/*
 * Renders the colour lists and the line type, bitmap and font combos into images, then checks
 * sizes, stored widths and single pixels against the expected layout. The lists are shown and
 * grabbed through their viewports, while the combos draw items straight into a QImage through
 * DrawItem. DarkPixels and FirstDarkColumn turn drawn text and lines into numbers that can be
 * compared without a reference picture. SaveOutput can keep the images for a look by eye, and its
 * outcome does not affect a test.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include "controls/bitmap_picker.h"
#include "controls/color_list.h"
#include "controls/font_preview_combo.h"
#include "controls/line_type_combo.h"

namespace {

void EnsureApp()
{
    // These stay alive for the whole process because the QApplication refers to them after this
    // function returns.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

void SaveOutput(const QImage& img, const char* name)
{
    // Images are written only when the variable names a directory. The result of save is ignored,
    // so an unwritable directory does not fail a test.
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    if (!out.isEmpty()) img.save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QLatin1String(name));
}

// Count of pixels darker than mid grey in a rectangle.
int DarkPixels(const QImage& img, const QRect& r)
{
    // QRect's right and bottom are the last pixels inside, hence the <= in the loops: a height of
    // 24 from 0 covers rows 0 to 23. The rectangle must lie within the image. Pure red has a grey
    // value of 87 and so counts as dark.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
}

int FirstDarkColumn(const QImage& img, const QRect& r)
{
    // Columns form the outer loop, so the result is the leftmost dark x over all rows of the
    // rectangle, or -1 when nothing is dark.
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 128) return x;
    return -1;
}

TEST(ColorListBox, ItemsShowPositionSwatchAndNameOnTheirBackground)
{
    EnsureApp();
    CColorListBox box;
    box.resize(200, 80);
    // The table is indexed by colour number, and the list below gives the number for each row: row
    // 0 shows entry 3 and row 1 entry 7.
    COLORREF table[256] = {};
    table[3] = RGB(250, 20, 20);
    table[7] = RGB(20, 20, 250);
    box.SetColorTable(table);
    CList<int, int> numbers;
    numbers.AddTail(3);
    numbers.AddTail(7);
    box.SetColorNumbers(numbers);
    // The items carry no text; they only supply the rows to draw.
    box.addItem(QString());
    box.addItem(QString());
    box.show();
    box.setCurrentRow(1);
    // Grabbing the viewport rather than the whole box makes pixel positions agree with
    // visualItemRect, which is in viewport coordinates.
    const QImage img = box.viewport()->grab().toImage();
    SaveOutput(img, "color_list_box.png");
    const QRect r0 = box.visualItemRect(box.item(0)), r1 = box.visualItemRect(box.item(1));
    EXPECT_EQ(r0.height(), CColorListBox::kItemHeight);
    const int mid0 = r0.center().y(), mid1 = r1.center().y();
    // The probes cross the item at mid height: x 19 is just outside the swatch, 20 on its frame,
    // 29 inside and 45 beyond it. The selected row 1 has a blue background and a white frame, but
    // its swatch keeps the table colour.
    EXPECT_EQ(QColor(img.pixel(r0.left() + 19, mid0)), QColor(199, 237, 204));  // left of the swatch
    EXPECT_EQ(QColor(img.pixel(r0.left() + 45, mid0)), QColor(199, 237, 204));  // right of it
    EXPECT_EQ(QColor(img.pixel(r0.left() + 29, mid0)), QColor(250, 20, 20));
    EXPECT_EQ(QColor(img.pixel(r0.left() + 20, mid0)), QColor(Qt::black));      // its frame
    EXPECT_EQ(QColor(img.pixel(r1.left() + 45, mid1)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(img.pixel(r1.left() + 29, mid1)), QColor(20, 20, 250));
    EXPECT_EQ(QColor(img.pixel(r1.left() + 20, mid1)), QColor(Qt::white));
}

TEST(ColorListCtrl, FirstColumnIsASwatchAndLongTextsEndInDots)
{
    EnsureApp();
    CColorListCtrl list;
    list.setColumnCount(3);
    list.setHeaderLabels({QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Code")});
    // Alignment is set on the header alone, and the cells of that column are expected to follow
    // it.
    list.headerItem()->setTextAlignment(2, Qt::AlignHCenter);
    // A stretched last section would grow past its 90 pixels to fill the 300-pixel list, and the
    // cell widths used below would no longer hold.
    list.header()->setStretchLastSection(false);
    list.setColumnWidth(0, 120);
    list.setColumnWidth(1, 60);
    list.setColumnWidth(2, 90);
    const QString longText = QStringLiteral("a thread code far too long for the column");
    new QTreeWidgetItem(&list, {QStringLiteral("RGB(10,200,30)"), QStringLiteral("A"), longText});
    new QTreeWidgetItem(&list, {QStringLiteral("RGB()"), QStringLiteral("B"), QStringLiteral("x")});
    list.resize(300, 150);
    list.show();
    const QImage img = list.viewport()->grab().toImage();
    SaveOutput(img, "color_list_ctrl.png");

    const QRect c0 = list.visualRect(list.model()->index(0, 0));
    EXPECT_EQ(c0.height(), CColorListCtrl::kRowHeight);
    // The swatch colour is read from the cell's own text; "RGB()" holds no numbers and comes out
    // black.
    EXPECT_EQ(QColor(img.pixel(c0.left() + 80, c0.center().y())), QColor(10, 200, 30));
    const QRect c1 = list.visualRect(list.model()->index(1, 0));
    EXPECT_EQ(QColor(img.pixel(c1.left() + 80, c1.center().y())), QColor(Qt::black));

    bool shortened = false;
    // Of the 90 pixels 12 are kept as margin, so the shortened text with its dots may take 78.
    const QString shown = CColorListCtrl::FitText(list.fontMetrics(), longText, 90, &shortened);
    EXPECT_TRUE(shortened);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("...")));
    EXPECT_LE(list.fontMetrics().horizontalAdvance(shown), 90 - 12);
    // The cut text starts at the left even in the centred column; a short one is centred.
    const QRect cut = list.visualRect(list.model()->index(0, 2));
    const QRect fits = list.visualRect(list.model()->index(1, 2));
    // A cut text starts within 8 pixels of the cell's left edge, while the centred "x" starts
    // beyond 30 of the 90. Two rows are trimmed at top and bottom to keep the cell's edges out of
    // the scan.
    EXPECT_LE(FirstDarkColumn(img, cut.adjusted(0, 2, 0, -2)), cut.left() + 8);
    EXPECT_GT(FirstDarkColumn(img, fits.adjusted(0, 2, 0, -2)), fits.left() + 30);
}

TEST(LineTypeCombo, PenWidthIsLimitedByTheItemHeightAndStored)
{
    EnsureApp();
    CLineTypeCombo combo;
    for (int i = 0; i < 6; ++i) combo.addItem(QString());
    combo.SetItemHeight(24);
    combo.m_nPenWidth = 25;
    QImage img(80, 24 * 6, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // Each style is drawn in its own 24-pixel band, so item i fills rows 24 * i to 24 * i + 23.
    // The first call already cuts the width from 25 to 24 - 8 = 16.
    for (int i = 0; i < 6; ++i) combo.DrawItem(&p, QRect(0, 24 * i, 80, 24), i, false, false);
    p.end();
    SaveOutput(img, "line_type_combo.png");
    EXPECT_EQ(combo.m_nPenWidth, 16);
    int red = 0;
    // Counts the red rows in the middle column of the solid line, which gives its drawn thickness.
    // The default colour 255 is pure red, since a COLORREF holds red in its low byte.
    for (int y = 0; y < 24; ++y) red += QColor(img.pixel(40, y)) == QColor(255, 0, 0);
    EXPECT_EQ(red, 16);
    // The null pen draws nothing.
    EXPECT_EQ(DarkPixels(img, QRect(0, 24 * 5, 80, 24)), 0);
    EXPECT_GT(DarkPixels(img, QRect(0, 24 * 1, 80, 24)), 0);
}

TEST(BitmapPickerCombo, ItemsWithoutBitmapAreBoldAndPicturesSetTheSize)
{
    EnsureApp();
    QWidget host;
    auto* placeholder = new QLabel(&host);
    // LoadBitmaps finds the label by its object name, the number 1000 as text, then hides it and
    // takes over its place, parent and name.
    placeholder->setObjectName(QStringLiteral("1000"));
    placeholder->setGeometry(10, 10, 20, 30);
    // Declared after the host, so it is destroyed first and leaves the host's child list;
    // otherwise the host would delete an object on the stack.
    CBitmapKeyed keyed;
    keyed.m_strToolTip = QStringLiteral("rows");
    keyed.LoadBitmaps(&host, 1000, 292, 292);
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_EQ(keyed.parentWidget(), &host);
    EXPECT_EQ(keyed.objectName(), QStringLiteral("1000"));
    EXPECT_EQ(keyed.geometry(), QRect(10, 10, 30, 30));  // at least as wide as high
    EXPECT_EQ(keyed.toolTip(), QStringLiteral("rows"));

    CBitmapPickerCombo combo;
    EXPECT_EQ(combo.AddBitmap(&keyed), 0);
    EXPECT_EQ(combo.AddBitmap(nullptr, QStringLiteral("WWWW")), 1);
    // The picture sets the item size to 16 x 16, and the entry without one leaves it alone.
    EXPECT_EQ(combo.m_nItemWidth, 16);
    EXPECT_EQ(combo.m_nItemHeight, 16);
    QImage img(80, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    combo.DrawItem(&p, QRect(0, 0, 80, 20), 0, false, false);
    combo.DrawItem(&p, QRect(0, 20, 80, 20), 1, false, false);
    p.end();
    SaveOutput(img, "bitmap_picker_combo.png");
    // The picture centred in the first item: its green squares around the middle.
    EXPECT_EQ(QColor(img.pixel(40, 5)).green(), 128);

    // The same text in the combo's normal font serves as the yardstick: bold strokes must cover
    // more dark pixels.
    QImage plain(80, 20, QImage::Format_RGB32);
    plain.fill(Qt::white);
    QPainter q(&plain);
    q.setFont(combo.font());
    q.setPen(Qt::black);
    q.drawText(QRect(4, 0, 76, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("WWWW"));
    q.end();
    EXPECT_GT(DarkPixels(img, QRect(0, 20, 80, 20)), DarkPixels(plain, plain.rect()));
}

TEST(FontPreviewCombo, DropDownWidthFollowsTheStyleAndHeightRefills)
{
    EnsureApp();
    CFontPreviewCombo combo;
    combo.m_nStyle = CFontPreviewCombo::SAMPLE_THEN_NAME;
    combo.Init();
    // Without fonts there are no items to measure or draw, so the rest of the test is skipped.
    if (combo.count() == 0) GTEST_SKIP() << "needs an installed scalable font";
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_GT(combo.m_nMaxNameWidth, 0);
    EXPECT_GT(combo.m_nMaxSampleWidth, 0);
    EXPECT_LE(combo.m_nMaxSampleWidth, 380);
    const int sb = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    // With a scroll bar of 16, names of 100 and samples of 200, this gives 16 + 15 + 100 + 200 +
    // 20 - 60 = 291; SAMPLE_ONLY drops the name and the 20 and gives 171.
    EXPECT_EQ(combo.GetDroppedWidth(), sb + 15 + combo.m_nMaxNameWidth + combo.m_nMaxSampleWidth + 20 - 60);
    // Changing the style is enough: the width is worked out from the stored maxima at each call,
    // without another Init.
    combo.m_nStyle = CFontPreviewCombo::SAMPLE_ONLY;
    EXPECT_EQ(combo.GetDroppedWidth(), sb + 15 + combo.m_nMaxSampleWidth - 60);
    combo.m_nStyle = CFontPreviewCombo::SAMPLE_THEN_NAME;

    QImage img(300, 30 * 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    combo.DrawItem(&p, QRect(0, 0, 300, 30), 0, false, false);
    combo.DrawItem(&p, QRect(0, 30, 300, 30), 0, true, false);
    p.end();
    SaveOutput(img, "font_preview_combo.png");
    EXPECT_GT(DarkPixels(img, QRect(0, 0, 300, 30)), 0);

    combo.m_nStyle = CFontPreviewCombo::NAME_ONLY;
    combo.SetFontHeight(30, true);
    EXPECT_EQ(combo.GetPreviewHeight(), 30);
    EXPECT_EQ(combo.m_nMaxNameWidth, 0);  // reset for the styles without a sample
    const int items = combo.count();
    combo.SetFontHeight(30, true);  // the same height: nothing refilled
    EXPECT_EQ(combo.count(), items);
}

}  // namespace
