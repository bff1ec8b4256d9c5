/*
 * Checks brightness and contrast, bitmap locking, ink conversion and image saving against fixed
 * pixel and byte values. The brightness test builds a one-row image, locks it, adjusts the locked
 * bits and unlocks it before reading pixels back, because edits go through the lock's own buffer
 * description. The saving tests write real files and then reload them with Qt, so a wrong row
 * order or swapped channels shows up in an independent reader.
 */
#include "records/bitmap_helpers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// The variable may be unset, and a std::string must not be built from a null pointer, so the
// result of getenv is tested first.
std::string OutputPath(const char* name) {
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}
CString W(const std::string& s) { return CString::FromUtf8(s); }

// One row of ARGB32 pixels whose blue, green and red all carry the value v, alpha 77.
QImage Ramp(const std::vector<int>& values) {
    QImage img((int)values.size(), 1, QImage::Format_ARGB32);
    for (size_t i = 0; i < values.size(); ++i) img.setPixel((int)i, 0, qRgba(values[i], values[i], values[i], 77));
    return img;
}

// Grey input makes one number per pixel enough: red must equal blue afterwards, and the alpha of
// 77 must survive the adjustment.
std::vector<int> Adjusted(const std::vector<int>& values, int b, int c, int level) {
    QImage img = Ramp(values);
    BITMAP_BITS bits;
    g_LockBitmapBits(&img, &bits);
    g_AdjustBrightnessContrast(&bits, b, c, (BYTE)level);
    EXPECT_EQ(g_UnlockBitmapBits(&img, &bits), NrvImageOk);
    std::vector<int> out;
    for (int i = 0; i < img.width(); ++i) {
        QRgb p = img.pixel(i, 0);
        EXPECT_EQ(qAlpha(p), 77);
        EXPECT_EQ(qRed(p), qBlue(p));
        out.push_back(qRed(p));
    }
    return out;
}
}  // namespace

TEST(BitmapHelpers, BrightnessAndContrastTable) {
    const std::vector<int> v = {0, 99, 100, 101, 127, 128, 200, 240, 255};
    struct Case { int b, c, level; std::vector<int> expected; };
    // Results clamp to 0..255: 240 + 20 gives 255. Contrast 255 becomes a threshold at the level,
    // so 127 goes to 0 and 128 to 255. Contrast 128 roughly doubles the distance from the level:
    // 99 lies 29 below 128 and lands 57 below it, at 71. In the last row contrast acts before
    // brightness: 255 is halved to 128, then 10 is taken off, giving 118.
    const Case cases[] = {
        {0, 0, 128, v},
        {20, 0, 128, {20, 119, 120, 121, 147, 148, 220, 255, 255}},
        {0, 255, 128, {0, 0, 0, 0, 0, 255, 255, 255, 255}},
        // A flat level; values above it stay one higher, as the truncation toward zero gives.
        {0, -255, 100, {100, 100, 100, 101, 101, 101, 101, 101, 101}},
        {0, 128, 128, {0, 71, 73, 75, 127, 128, 255, 255, 255}},
        {-10, -128, 0, {0, 40, 41, 41, 54, 55, 91, 111, 118}},
    };
    for (const Case& c : cases) EXPECT_EQ(Adjusted(v, c.b, c.c, c.level), c.expected) << c.b << " " << c.c;
}

TEST(BitmapHelpers, LockMarksAlphaAndWritesBackOtherFormats) {
    QImage rgb(2, 2, QImage::Format_RGB32);
    rgb.fill(qRgb(10, 20, 30));
    BITMAP_BITS bits;
    // The lock must clear bit 0x10000 for a format without alpha and leave 0x200 set; the unlock
    // then clears 0x200. The low bits, here 5, pass through both calls.
    bits.Reserved = 0x10000 | 0x200 | 0x5;
    g_LockBitmapBits(&rgb, &bits);
    EXPECT_EQ(bits.Reserved, 0x205u);
    EXPECT_EQ(bits.PixelFormat, NRV_PIXELFORMAT_32BPP_ARGB);
    EXPECT_EQ(bits.Width, 2u);
    BYTE* p = static_cast<BYTE*>(bits.Scan0);
    EXPECT_EQ(p[0], 30);  // blue first
    EXPECT_EQ(p[2], 10);
    // This edit goes to the locked bits, and the image must show it after the unlock while keeping
    // its own RGB32 format.
    p[2] = 99;
    EXPECT_EQ(g_UnlockBitmapBits(&rgb, &bits), NrvImageOk);
    EXPECT_EQ(bits.Reserved, 0x05u);
    EXPECT_EQ(rgb.format(), QImage::Format_RGB32);
    EXPECT_EQ(qRed(rgb.pixel(0, 0)), 99);

    QImage argb(1, 1, QImage::Format_ARGB32);
    g_LockBitmapBits(&argb, &bits);
    EXPECT_EQ(bits.Reserved & 0x10000, 0x10000u);
    g_UnlockBitmapBits(&argb, &bits);
}

TEST(BitmapHelpers, ColorToCmyk8) {
    struct Case { COLORREF color; int c, m, y, k; };
    // A COLORREF holds red in its low byte, so 0x0000FF is red and needs full magenta and yellow.
    // Inks run from 0 to 8 and the shared grey part moves to black: 0x808080 leaves 127 of 255,
    // and 127 * 8 / 255 = 3.98 is cut to 3.
    const Case cases[] = {
        {0x0000FF, 0, 8, 8, 0}, {0x000000, 0, 0, 0, 8}, {0x808080, 0, 0, 0, 3},
        {0xFFFFFF, 0, 0, 0, 0}, {0xFF0000, 8, 8, 0, 0}, {0x00FF00, 8, 0, 8, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1, outside the ink range, shows that each output is really written, even
        // when the expected value is 0.
        int cy = -1, ma = -1, ye = -1, bk = -1;
        g_ColorToCmyk8(c.color, &cy, &ma, &ye, &bk);
        EXPECT_EQ(cy, c.c) << std::hex << c.color;
        EXPECT_EQ(ma, c.m) << std::hex << c.color;
        EXPECT_EQ(ye, c.y) << std::hex << c.color;
        EXPECT_EQ(bk, c.k) << std::hex << c.color;
    }
}

TEST(BitmapHelpers, SavesA24BitBmp) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(2, 0, qRgb(0, 0, 255));
    img.setPixel(0, 1, qRgb(1, 2, 3));
    img.setPixel(1, 1, qRgb(4, 5, 6));
    img.setPixel(2, 1, qRgb(7, 8, 9));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(img));
    const std::string path = OutputPath("helpers_3x2.bmp");
    ASSERT_EQ(g_SaveBitmapToBmpFile((HBITMAP)bitmap, W(path)), 1);

    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Three pixels take 9 bytes, padded to 12 because BMP rows end on a 4-byte boundary. Two rows
    // and the 54 header bytes give 78.
    const unsigned char expected[78] = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // information header
        3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0,                          // bottom row first, BGR
        0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
    };
    ASSERT_EQ(bytes.size(), 78);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()),
              std::vector<unsigned char>(expected, expected + 78));

    QImage back(QString::fromStdString(path));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(back.pixel(0, 1), qRgb(1, 2, 3));

    EXPECT_EQ(g_SaveBitmapToBmpFile((HBITMAP)bitmap, L"/nonexistent-folder/x.bmp"), 0);
}

TEST(BitmapHelpers, SavesAStretchedJpeg) {
    ENCODER_ID id;
    ASSERT_TRUE(g_GetEncoderClsid(L"image/jpeg", &id));
    EXPECT_STREQ(id.szFormat, "jpeg");
    EXPECT_FALSE(g_GetEncoderClsid(L"IMAGE/JPEG", &id));
    EXPECT_FALSE(g_GetEncoderClsid(L"image/none", &id));

    QImage src(4, 2, QImage::Format_RGB32);
    src.fill(qRgb(200, 40, 40));
    const std::string srcPath = OutputPath("helpers_src.png");
    ASSERT_TRUE(src.save(QString::fromStdString(srcPath)));
    const std::string dst = OutputPath("helpers_out.jpg");
    // A file left from an earlier run would let the checks below pass even if nothing were saved.
    QFile::remove(QString::fromStdString(dst));
    // The height comes before the width in this call: 12, 16 yields an image 16 wide and 12 high.
    ASSERT_TRUE(g_SaveImageAsJpeg(W(srcPath), W(dst), 12, 16));
    QImage back(QString::fromStdString(dst));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.width(), 16);
    EXPECT_EQ(back.height(), 12);
    const QRgb p = back.pixel(8, 6);
    // JPEG is lossy, so the flat colour is compared with a tolerance.
    EXPECT_NEAR(qRed(p), 200, 8);
    EXPECT_NEAR(qGreen(p), 40, 8);
    EXPECT_NEAR(qBlue(p), 40, 8);

    EXPECT_FALSE(g_SaveImageAsJpeg(L"/nonexistent/none.png", W(dst), 12, 16));
    EXPECT_FALSE(g_SaveImageAsJpeg(W(srcPath), W(dst), 0, 16));
}
