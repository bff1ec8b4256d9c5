// The picture editor driven as its host dialog drives it: load, tools by mouse, snapshots undone
// by the host's Revoke, crops, fills, zoom and scroll.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "globals/settings.h"
#include "records/draw_para.h"
#include "records/draw_pens.h"
#include "view/free_image_view.h"

namespace {

// Tests the picture editor on images whose every pixel and stated resolution are known, because
// the helpers assemble the PNG bytes themselves. A test writes such a file into a temporary
// directory, loads it through the view and maps picture pixels or design units to client points
// for the mouse handler. It then inspects the view's public bitmap, outline, bounds and snapshot
// lists. The mapping reads the view's present bounds, resolution, zoom and scroll, so points must
// be computed after any change to these. Undo is played by the fixture, which moves a snapshot
// back into the view as the host would.
void EnsureApp()
{
    // QApplication keeps using argc and argv after this call returns, so they must not live on the
    // stack.
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// CRC-32 as PNG wants it: bits taken lowest first, the register starting at all ones and inverted
// at the end.
uint32_t Crc(const std::string& bytes)
{
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        // 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its integers with the high byte first, whatever the machine's own order.
std::string Be32(uint32_t v)
{
    return std::string{(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

std::string Chunk(const char* type, const std::string& data)
{
    // The CRC covers the type and the data but not the length, and the length counts the data
    // alone. An empty chunk such as IEND therefore has length 0 and still a CRC over its four
    // letters.
    const std::string body = std::string(type, 4) + data;
    return Be32((uint32_t)data.size()) + body + Be32(Crc(body));
}

// A PNG written out by the format's rules: 8-bit RGBA, no filter; a pHYs chunk in pixels per
// metre only when ppm is not 0. The rows are stored blocks of a zlib stream.
QByteArray Png(int w, int h, const std::vector<QRgb>& pixels, uint32_t ppm)
{
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with its filter byte; 0 means the samples follow unchanged.
        raw += '\0';
        for (int x = 0; x < w; ++x) {
            const QRgb c = pixels[(size_t)y * w + x];
            raw += {(char)qRed(c), (char)qGreen(c), (char)qBlue(c), (char)qAlpha(c)};
        }
    }
    std::string z = "\x78\x01";
    // A stored block gives its length in 16 bits, so it holds at most 65,535 bytes. The 300 by 150
    // picture has 150 rows of 1,201 bytes, 180,150 in all, and takes three blocks of 65,535,
    // 65,535 and 49,080.
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z += at + n == raw.size() ? '\x01' : '\x00';  // stored block, the last one marked
        // The length goes low byte first, unlike PNG's own integers, followed by its complement,
        // which a decoder checks.
        z += {(char)(n & 0xFF), (char)(n >> 8), (char)(~n & 0xFF), (char)((~n >> 8) & 0xFF)};
        z += raw.substr(at, n);
    }
    uint32_t a = 1, b = 0;
    // The Adler-32 sum that closes a zlib stream. It runs over the raw rows, not over the block
    // headers in z.
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    z += Be32((b << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    // After the size come depth 8, colour type 6 for RGBA, and zeros for compression, filter and
    // interlace. The explicit length 5 is needed because a string built from the bare literal
    // would stop at the first zero byte.
    png += Chunk("IHDR", Be32((uint32_t)w) + Be32((uint32_t)h) + std::string("\x08\x06\x00\x00\x00", 5));
    // The last byte, 1, says the unit is the metre. The chunk has to stand before IDAT.
    if (ppm) png += Chunk("pHYs", Be32(ppm) + Be32(ppm) + std::string("\x01", 1));
    png += Chunk("IDAT", z);
    png += Chunk("IEND", "");
    return QByteArray(png.data(), (qsizetype)png.size());
}

class FreeImageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        g_clrWorkViewBkColor = 0x808080;
        g_RebuildColorPens();
        host = new QDialog;
        host->resize(400, 300);
        view = new CFreeImageView(host);
        view->setGeometry(host->rect());
        host->show();
        view->OnInitialUpdate();
    }
    void TearDown() override { delete host; }

    CString Write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closed before the path is handed on, so the loader finds all the bytes on disk.
        f.close();
        return CString::FromUtf8(path.toStdString());
    }
    // A w x h picture of one colour at a resolution.
    void LoadPlain(int w, int h, QRgb c, uint32_t ppm)
    {
        view->LoadPicture(Write("plain.png", Png(w, h, std::vector<QRgb>((size_t)w * h, c), ppm)));
    }
    // The client pixel over the middle of a picture pixel.
    CPoint ClientOfPixel(int col, int row)
    {
        const CRect& b = view->m_rcBound;
        // An inch is 25,400 units, so at 254 dpi a pixel is 100 units and column 5 has its middle
        // 550 units right of the left bound. Aiming at the middle keeps rounding from slipping
        // into a neighbouring pixel when pixels are drawn large.
        const double ux = b.left + (col + 0.5) * 25400.0 / view->m_fDpiX;
        const double uy = b.top + (row + 0.5) * 25400.0 / view->m_fDpiY;
        return ClientOfUnits(ux, uy);
    }
    CPoint ClientOfUnits(double ux, double uy)
    {
        // Units become content pixels at zoom / 100, then the scroll is taken off. At zoom 1 with
        // scroll 49,850, unit 4,995,000 is content pixel 49,950 and client pixel 100.
        return CPoint((int)std::lround(ux / 100.0 * view->GetZoom()) - view->GetScrollX(),
                      (int)std::lround(uy / 100.0 * view->GetZoom()) - view->GetScrollY());
    }
    // The host's Revoke.
    void Revoke()
    {
        // A failed ASSERT leaves only this helper; the calling test carries on with the view
        // unchanged.
        ASSERT_FALSE(view->m_UndoList.IsEmpty());
        UNREDO_Image* s = view->m_UndoList.GetTail();
        // The present picture must go to the redo list before it is replaced below.
        view->PushRedo();
        delete view->m_pBitmap;
        view->m_pBitmap = new QImage(s->pBitmap->convertToFormat(QImage::Format_ARGB32));
        view->m_fDpiX = s->fDpiX;
        view->m_fDpiY = s->fDpiY;
        view->m_Outline.RemoveAll();
        for (POSITION p = s->Outline.GetHeadPosition(); p;) view->m_Outline.AddTail(s->Outline.GetNext(p));
        // The snapshot leaves the list and is deleted only after its picture, resolution and
        // outline have been copied out.
        view->m_UndoList.RemoveTail();
        delete s;
        // Comes after the outline is restored, so that the bounds match the picture again.
        view->UpdateBoundRect();
        view->InvalidateAll();
    }

    QTemporaryDir dir;
    QDialog* host = nullptr;
    CFreeImageView* view = nullptr;
};

TEST_F(FreeImageViewTest, ThePictureTakesTheResolutionItsFileStatesCentredOnTheMiddle)
{
    struct Case {
        int w, h;
        uint32_t ppm;
        float dpi;
        CRect outline;
    };
    // The outline is the picture's size in units, centred on 5,000,000. Ten pixels at 72 dpi are
    // 3,527.8 units, half of that is 1,763.9, and the edges round to 4,998,236 and 5,001,764.
    const Case cases[] = {
        // No resolution stated: 72 dpi, whatever the screen says.
        {10, 20, 0, 72.0f, CRect(4998236, 4996472, 5001764, 5003528)},
        // 11811 pixels per metre: 300 dpi, 300 pixels an inch wide.
        {300, 150, 11811, 300.0f, CRect(4987300, 4993650, 5012700, 5006350)},
        // 100 pixels at 254 dpi are 10,000 units.
        {100, 50, 10000, 254.0f, CRect(4995000, 4997500, 5005000, 5002500)},
        // One dot per inch or less counts as none.
        {36, 36, 39, 72.0f, CRect(4993650, 4993650, 5006350, 5006350)},
    };
    for (const Case& c : cases) {
        LoadPlain(c.w, c.h, qRgb(10, 20, 30), c.ppm);
        ASSERT_NE(view->m_pBitmap, nullptr) << c.ppm;
        EXPECT_EQ(view->m_pBitmap->size(), QSize(c.w, c.h));
        EXPECT_EQ(view->m_pBitmap->format(), QImage::Format_ARGB32);
        // PNG holds whole pixels per metre, so 11,811 comes back as 299.9994 dpi and needs the
        // tolerance.
        EXPECT_NEAR(view->m_fDpiX, c.dpi, 0.001) << c.ppm;
        EXPECT_NEAR(view->m_fDpiY, c.dpi, 0.001) << c.ppm;
        ASSERT_EQ(view->m_Outline.GetCount(), 4);
        EXPECT_EQ(view->m_Outline.GetHead().x, c.outline.left) << c.ppm;
        EXPECT_EQ(view->m_Outline.GetHead().y, c.outline.top) << c.ppm;
        // The outline runs round the rectangle, so point 2 is the corner opposite the first.
        EXPECT_EQ(view->m_Outline.GetAt(view->m_Outline.FindIndex(2)).x, c.outline.right) << c.ppm;
        EXPECT_EQ(view->m_Outline.GetAt(view->m_Outline.FindIndex(2)).y, c.outline.bottom) << c.ppm;
        // Fitted, and zooming out stops at a quarter of the fit.
        EXPECT_DOUBLE_EQ(view->GetMinZoom() * 4.0, view->GetZoom());
    }
    // The signature is right but no valid chunk follows. A failed load must also drop the picture
    // of the last case, not keep showing it.
    view->LoadPicture(Write("broken.png", QByteArray("\x89PNG\r\n\x1a\nnot a picture")));
    EXPECT_EQ(view->m_pBitmap, nullptr);
    EXPECT_TRUE(view->m_Outline.IsEmpty());
}

TEST_F(FreeImageViewTest, PencilPaintsOnePixelAndTheHostsRevokeRestoresIt)
{
    std::vector<QRgb> px(16 * 8, qRgba(200, 30, 30, 255));
    px[3] = qRgba(0, 0, 0, 0);  // one transparent pixel
    view->LoadPicture(Write("pen.png", Png(16, 8, px, 0)));
    ASSERT_NE(view->m_pBitmap, nullptr);
    view->SetToolMode(CFreeImageView::TOOL_PEN);
    view->OnLButtonDown(0, ClientOfPixel(5, 4));
    // No colour was set, so the pencil paints its initial opaque black.
    EXPECT_EQ(view->m_pBitmap->pixel(5, 4), 0xFF000000u);
    EXPECT_EQ(view->m_pBitmap->pixel(6, 4), qRgba(200, 30, 30, 255));
    EXPECT_EQ(view->m_UndoList.GetCount(), 1);
    Revoke();
    EXPECT_EQ(view->m_pBitmap->pixel(5, 4), qRgba(200, 30, 30, 255));
    EXPECT_EQ(view->m_RedoList.GetCount(), 1);
    EXPECT_EQ(view->m_RedoList.GetTail()->pBitmap->pixel(5, 4), 0xFF000000u);

    // The host's result: the picture over white, without alpha.
    const QImage result = view->GetHBitmap();
    EXPECT_EQ(result.format(), QImage::Format_RGB32);
    // Pixel (3, 0) was fully transparent and comes out white; its opaque neighbour keeps its
    // colour.
    EXPECT_EQ(result.pixel(3, 0), qRgb(255, 255, 255));
    EXPECT_EQ(result.pixel(4, 0), qRgb(200, 30, 30));
}

TEST_F(FreeImageViewTest, SnapshotsStopAtFortyAndClicksOutsideTheNoneAtAll)
{
    LoadPlain(16, 8, qRgb(1, 2, 3), 0);
    for (int tool : {(int)CFreeImageView::TOOL_PEN, (int)CFreeImageView::TOOL_FILL}) {
        view->SetToolMode(tool);
        // Both clicks land in opposite corners of the view, off the picture. A tool that changes
        // nothing must not leave a snapshot either.
        view->OnLButtonDown(0, CPoint(1, 1));
        view->OnLButtonDown(0, CPoint(399, 299));
        EXPECT_EQ(view->m_UndoList.GetCount(), 0) << tool;
    }
    view->SetToolMode(CFreeImageView::TOOL_PEN);
    // Walks the pixels in reading order, 16 to a row, so 45 clicks paint 45 different pixels and
    // the snapshots can be told apart. Click 44 falls on (12, 2).
    for (int i = 0; i < 45; ++i) view->OnLButtonDown(0, ClientOfPixel(i % 16, i / 16));
    EXPECT_EQ(view->m_UndoList.GetCount(), CFreeImageView::kMaxSnapshots);
    // The oldest five went: the first kept holds the five pixels painted before it.
    EXPECT_EQ(view->m_UndoList.GetHead()->pBitmap->pixel(4, 0), 0xFF000000u);
    EXPECT_EQ(view->m_UndoList.GetHead()->pBitmap->pixel(5, 0), qRgb(1, 2, 3));
    // The newest holds the picture before the last click.
    EXPECT_EQ(view->m_UndoList.GetTail()->pBitmap->pixel(44 % 16, 44 / 16), qRgb(1, 2, 3));
    EXPECT_EQ(view->m_UndoList.GetTail()->pBitmap->pixel(43 % 16, 43 / 16), 0xFF000000u);
}

TEST_F(FreeImageViewTest, CropKeepsTheOverlapOrNothingAtAll)
{
    struct Case {
        const char* name;
        CRect drag;
        int snapshots;
        QSize size;
        CRect bound;
    };
    // The picture spans (4995000, 4997500)-(5005000, 5002500), 100 by 50 pixels.
    const CRect whole(4995000, 4997500, 5005000, 5002500);
    // A crop that only shares the edge 5,005,000 has no width and counts as a miss. One larger
    // than the picture is cut back to it but still takes a snapshot. The last case is dragged from
    // bottom right to top left, so the corners must be sorted; its overlap of 5,000 units is 50
    // pixels.
    const Case cases[] = {
        {"miss", CRect(5006000, 4990000, 5007000, 5010000), 0, QSize(100, 50), whole},
        {"edge touch", CRect(5005000, 4990000, 5006000, 5010000), 0, QSize(100, 50), whole},
        {"whole", CRect(4990000, 4990000, 5010000, 5010000), 1, QSize(100, 50), whole},
        {"half", CRect(5000000, 5010000, 4990000, 4990000), 1, QSize(50, 50), CRect(4995000, 4997500, 5000000, 5002500)},
    };
    for (const Case& c : cases) {
        std::vector<QRgb> px(100 * 50);
        // Each pixel carries its own column and row, so a crop that starts at the wrong place
        // shows up in the colours.
        for (int i = 0; i < 100 * 50; ++i) px[i] = qRgb(i % 100, i / 100, 7);
        view->LoadPicture(Write("crop.png", Png(100, 50, px, 10000)));
        // At zoom 1 a client pixel is exactly 100 units.
        view->SetZoom(1.0, 0);
        view->horizontalScrollBar()->setValue(49850);
        view->verticalScrollBar()->setValue(49850);
        // Had the bar clamped the value, the drag points could lie outside the window.
        ASSERT_EQ(view->GetScrollX(), 49850);
        view->SetToolMode(CFreeImageView::TOOL_CROP);
        // The same view serves all the cases, so only the increase is compared.
        const int before = view->m_UndoList.GetCount();
        // The crop takes two clicks, one for each corner; the second carries it out.
        view->OnLButtonDown(0, ClientOfUnits(c.drag.left, c.drag.top));
        view->OnLButtonDown(0, ClientOfUnits(c.drag.right, c.drag.bottom));
        EXPECT_EQ(view->m_UndoList.GetCount() - before, c.snapshots) << c.name;
        ASSERT_NE(view->m_pBitmap, nullptr);
        EXPECT_EQ(view->m_pBitmap->size(), c.size) << c.name;
        EXPECT_EQ(view->m_rcBound, c.bound) << c.name;
        EXPECT_EQ(view->m_pBitmap->pixel(0, 0), qRgb(0, 0, 7)) << c.name;
        EXPECT_EQ(view->m_pBitmap->pixel(c.size.width() - 1, 49), qRgb(c.size.width() - 1, 49, 7)) << c.name;
    }
}

TEST_F(FreeImageViewTest, PickThenFillReachesOnlyFourConnectedNeighbours)
{
    // A checkerboard with one red pixel to pick from.
    std::vector<QRgb> px(8 * 8);
    // Even sums of x and y are white. Pixel (2, 2) thus has black on its four sides and white at
    // its diagonals, so an eight-way fill would spread where a four-way one stops at once.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) px[y * 8 + x] = (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    px[7 * 8 + 7] = qRgb(255, 0, 0);
    view->LoadPicture(Write("checker.png", Png(8, 8, px, 0)));
    QSignalSpy spy(view, &CFreeImageView::toolChanged);
    view->SetToolMode(CFreeImageView::TOOL_FILL);
    view->SetToolMode(CFreeImageView::TOOL_PICK);
    view->OnLButtonDown(0, ClientOfPixel(7, 7));
    EXPECT_EQ(view->GetPaintColor(), RGB(255, 0, 0));
    EXPECT_EQ(view->GetToolMode(), (int)CFreeImageView::TOOL_FILL);
    // The signal has already come without the event loop running, and the two SetToolMode calls
    // sent none.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), (int)CFreeImageView::TOOL_FILL);

    view->OnLButtonDown(0, ClientOfPixel(2, 2));
    // Only the fill took a snapshot; picking does not change the picture.
    EXPECT_EQ(view->m_UndoList.GetCount(), 1);
    EXPECT_EQ(view->m_pBitmap->pixel(2, 2), qRgb(255, 0, 0));
    for (QPoint d : {QPoint(1, 1), QPoint(3, 3), QPoint(1, 3), QPoint(3, 1)})
        EXPECT_EQ(view->m_pBitmap->pixel(d), qRgb(255, 255, 255)) << d.x() << "," << d.y();
    EXPECT_EQ(view->m_pBitmap->pixel(2, 1), qRgb(0, 0, 0));

    // Picking after crop goes to the pencil.
    view->SetToolMode(CFreeImageView::TOOL_CROP);
    view->SetToolMode(CFreeImageView::TOOL_PICK);
    view->OnLButtonDown(0, ClientOfPixel(0, 0));
    EXPECT_EQ(view->GetToolMode(), (int)CFreeImageView::TOOL_PEN);
    EXPECT_EQ(view->GetPaintColor(), RGB(255, 255, 255));
}

TEST_F(FreeImageViewTest, WheelAtMaximumZoomLeavesZoomAndScroll)
{
    LoadPlain(100, 50, qRgb(9, 9, 9), 10000);
    view->SetZoom(100.0, 0);
    // The request for 100 is cut to the maximum of 15.
    EXPECT_DOUBLE_EQ(view->GetZoom(), 15.0);
    const int x = view->GetScrollX(), y = view->GetScrollY();
    const QPointF at(200, 150);
    QWheelEvent in(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    // At the limit the wheel must not move the scroll either, as it could if the view were
    // re-centred on the cursor for a zoom that never happened.
    QApplication::sendEvent(view->viewport(), &in);
    EXPECT_DOUBLE_EQ(view->GetZoom(), 15.0);
    EXPECT_EQ(view->GetScrollX(), x);
    EXPECT_EQ(view->GetScrollY(), y);
    QWheelEvent out(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &out);
    // One notch back halves the zoom.
    EXPECT_DOUBLE_EQ(view->GetZoom(), 7.5);
}

TEST_F(FreeImageViewTest, ThumbBeyond65535PixelsScrollsExactly)
{
    // Zoom 1: the scroll area is 100,000 pixels each way.
    QScrollBar* bar = view->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 70001);
    // Imitates a thumb drag. Cut to 16 bits, 70,001 would arrive as 4,465.
    bar->setSliderDown(true);
    bar->setSliderPosition(70001);
    bar->setSliderDown(false);
    EXPECT_EQ(view->GetScrollX(), 70001);
    // Without tracking the thumb moves while the bar's value stays, so the scroll must not have
    // followed yet.
    view->verticalScrollBar()->setTracking(false);
    view->verticalScrollBar()->setSliderPosition(66000);
    EXPECT_NE(view->GetScrollY(), 66000);
    // The message carries only the low 16 bits, 464 here. Reaching 66,000 means the view took the
    // full position from the bar itself.
    EXPECT_TRUE(view->OnScroll(5 << 8 | 8, 66000 & 0xFFFF));
    EXPECT_EQ(view->GetScrollY(), 66000);
    DRAW_PARA dp;
    // The full positions must also reach the drawing parameters, or painting would disagree with
    // the scroll.
    view->PrepareDrawPara(&dp, nullptr, 1, 0);
    EXPECT_EQ(dp.nScrollX, 70001);
    EXPECT_EQ(dp.nScrollY, 66000);
}

}  // namespace
