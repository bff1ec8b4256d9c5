/*
 * Drives the two colour-reduction dialogs through their own widgets on a small striped picture
 * whose palette is known beforehand. Each test writes its picture into a temporary folder, opens a
 * dialog on that path, then compares the colour list and the reduced image with the expected
 * bands. EnsureApp comes first in each test, because Qt widgets cannot be built without an
 * application object.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "globals/resources.h"
#include "controls/general_edit.h"
#include "dialogs/reduce_color_dlg.h"
#include "globals/settings.h"
#include "tools/tests/tool_test_support.h"
#include "view/free_image_view.h"

namespace {

// Ordered from the widest band to the narrowest, so an index here is also the row the colour takes
// in the dialog's list.
const QRgb kFour[4] = {qRgb(250, 250, 250), qRgb(200, 20, 20), qRgb(20, 150, 20), qRgb(20, 20, 200)};

// Four bands of 40 %, 30 %, 20 % and 10 % of a 100 x 50 picture stored at 300 dpi.
QString FourBands(const QTemporaryDir& dir)
{
    QImage img(100, 50, QImage::Format_RGB32);
    // The bands hold 2000, 1500, 1000 and 500 pixels; x = 69 is still in the second band and x =
    // 70 begins the third.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x) img.setPixel(x, y, kFour[x < 40 ? 0 : x < 70 ? 1 : x < 90 ? 2 : 3]);
    // Qt stores the resolution in dots per metre: 300 / 0.0254 rounds to 11811.
    img.setDotsPerMeterX(11811);
    img.setDotsPerMeterY(11811);
    const QString path = dir.filePath(QStringLiteral("bands.png"));
    // PNG is lossless, so the tests can compare colours exactly after loading.
    EXPECT_TRUE(img.save(path));
    return path;
}

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// Copies the list into a vector, which can be compared as a whole, order included. GetNext returns
// the current entry and moves p on, to null after the last.
std::vector<COLORREF> Colours(const CReduceColorBase& d)
{
    CList<COLORREF, COLORREF> list;
    d.GetColors(list);
    std::vector<COLORREF> v;
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

// QRgb keeps red in the higher byte and COLORREF in the lowest, so the channels are repacked and
// alpha is dropped. (200, 20, 20) becomes 0x001414C8.
COLORREF Ref(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

void Select(QListWidget* list, std::initializer_list<int> rows)
{
    // Clearing first makes the selection exactly the given rows, whatever an earlier step left
    // selected.
    list->clearSelection();
    for (int r : rows) list->item(r)->setSelected(true);
}

}  // namespace

TEST(ReduceColorDlg, MergeJoinsColoursUntilProcessRebuildsThePalette)
{
    tooltest::EnsureApp();
    QTemporaryDir dir;
    CReduceColorDlg dlg(C(FourBands(dir)));
    dlg.show();
    ASSERT_EQ(dlg.m_bReady, 1);
    EXPECT_EQ(dlg.m_editColors->text(), QStringLiteral("4"));
    ASSERT_EQ(dlg.m_listColors->count(), 4);
    EXPECT_EQ(dlg.m_listColors->item(1)->toolTip(), QStringLiteral("R:200,G:20,B:20"));
    EXPECT_EQ(Colours(dlg), (std::vector<COLORREF>{Ref(kFour[0]), Ref(kFour[1]), Ref(kFour[2]), Ref(kFour[3])}));

    Select(dlg.m_listColors, {1});
    // A single row has nothing to be joined with.
    EXPECT_FALSE(dlg.m_btnMerge->isEnabled());
    Select(dlg.m_listColors, {1, 3});
    ASSERT_TRUE(dlg.m_btnMerge->isEnabled());
    dlg.m_btnMerge->click();
    EXPECT_EQ(Colours(dlg), (std::vector<COLORREF>{Ref(kFour[0]), Ref(kFour[1]), Ref(kFour[2])}));
    EXPECT_EQ(dlg.m_editColors->text(), QStringLiteral("3"));
    RGBQUAD c{};
    // x = 95 lies in the fourth band, which now shows the second colour. The bands run the full
    // height, so it does not matter that rows count from the bottom.
    dlg.m_imgReduced.getPixelColor(95, 25, &c);
    EXPECT_EQ(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue), Ref(kFour[1]));

    // A typed count beyond the table is held to it; processing brings the merged colour back.
    dlg.m_editColors->setText(QStringLiteral("9"));
    ASSERT_TRUE(dlg.m_btnProcess->isEnabled());
    dlg.m_btnProcess->click();
    EXPECT_EQ(Colours(dlg).size(), 4u);
    dlg.m_editColors->setText(QStringLiteral("0"));
    // Called directly, so the check does not depend on the button being enabled. A count of 0
    // still yields one colour, that of the widest band.
    dlg.OnProcessImage();
    EXPECT_EQ(Colours(dlg), std::vector<COLORREF>{Ref(kFour[0])});
}

TEST(ReduceColorDlg, AnUnreadablePictureLeavesTheDialogEmpty)
{
    tooltest::EnsureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.png"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The PNG signature is valid but no proper chunk follows, so the file is recognised as PNG and
    // then fails to decode.
    f.write("\x89PNG\r\n\x1a\n broken");
    // Closing flushes the bytes to disk before the dialog reads the path.
    f.close();
    for (const QString& p : {path, dir.filePath(QStringLiteral("missing.bmp"))}) {
        CReduceColorDlg dlg(C(p));
        dlg.show();
        EXPECT_EQ(dlg.m_bReady, 0);
        dlg.OnProcessImage();
        EXPECT_TRUE(Colours(dlg).empty());
        EXPECT_EQ(dlg.m_listColors->count(), 0);
    }
}

TEST(ReduceColor2Dlg, DeletedColoursLeaveTheListButNotThePicture)
{
    tooltest::EnsureApp();
    QTemporaryDir dir;
    // The string table is global state; it is put back after the loop so that later tests see the
    // language they started with.
    const int table = g_GetStringTableLanguage();
    for (int lang : {NRV_LANG_BUILTIN, NRV_LANG_ENGLISH}) {
        g_SelectStringTable(lang);
        CReduceColor2Dlg dlg(C(FourBands(dir)));
        const bool english = lang == NRV_LANG_ENGLISH;
        EXPECT_EQ(dlg.m_btnTools[0]->toolTip(), english ? QStringLiteral("Straw") : QStringLiteral("吸管"));
        EXPECT_EQ(dlg.m_btnTools[4]->toolTip(), english ? QStringLiteral("Revoke") : QStringLiteral("撤销"));
    }
    g_SelectStringTable(table);

    CReduceColor2Dlg dlg(C(FourBands(dir)));
    // The tools show pictures, not the first letters of their names.
    for (QToolButton* b : dlg.m_btnTools) {
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
        EXPECT_TRUE(b->text().isEmpty()) << b->objectName().toStdString();
    }
    dlg.show();
    ASSERT_EQ(dlg.m_bReady, 1);
    // 8.5 mm at 300 dpi, held to the field's least value of 10 mm.
    EXPECT_EQ(dlg.m_dPrintWidth, 10.0);
    ASSERT_NE(dlg.m_pView->m_pBitmap, nullptr);
    Select(dlg.m_listColors, {2});
    ASSERT_TRUE(dlg.m_btnDelete->isEnabled());
    dlg.m_btnDelete->click();
    EXPECT_EQ(Colours(dlg), (std::vector<COLORREF>{Ref(kFour[0]), Ref(kFour[1]), Ref(kFour[3])}));

    // The tools are exclusive, and the editor's own switch is mirrored.
    dlg.m_btnTools[2]->click();
    EXPECT_TRUE(dlg.m_btnTools[2]->isChecked());
    // Modes count from 1 and buttons from 0: button 2 is mode 3, and mode 4 below checks button 3.
    EXPECT_EQ(dlg.m_pView->GetToolMode(), 3);
    dlg.m_btnTools[1]->click();
    EXPECT_FALSE(dlg.m_btnTools[2]->isChecked());
    dlg.SetToolButtons(4);
    EXPECT_TRUE(dlg.m_btnTools[3]->isChecked());
    EXPECT_FALSE(dlg.m_btnTools[1]->isChecked());

    // OK: the picture still holds the deleted colour, at whole dots per centimetre.
    dlg.accept();
    RGBQUAD c{};
    // x = 80 is inside the third band, the one whose colour was deleted from the list.
    dlg.m_imgReduced.getPixelColor(80, 25, &c);
    EXPECT_EQ(RGB(c.rgbRed, c.rgbGreen, c.rgbBlue), Ref(kFour[2]));
    // 11811 dots per metre are 118.11 per centimetre, which is held to 118.
    EXPECT_EQ(dlg.m_imgReduced.getHorizontalResolution(), 118.0);
    EXPECT_EQ(Colours(dlg).size(), 3u);
    // Processing again builds the palette anew, so the deleted colour returns to the list.
    dlg.OnProcessImage();
    EXPECT_EQ(Colours(dlg).size(), 4u);
}
