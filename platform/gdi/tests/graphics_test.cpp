/*
 * Tests the drawing layer by painting on small in-memory images and reading single pixels back. A
 * CGraphicsAA is reached either through a CDC attached to the image, whose origin and clip it must
 * follow, or straight from the image. The last test leaves drawing aside and checks the encoder
 * lookup and a save to a file that is then read back.
 */
#include "afxgdiplus.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

TEST(GdiGraphics, SmoothDrawingBlendsAlphaAndEdges) {
    // Format_RGB32 has no alpha of its own, so its pixels read back with 0xFF in the top byte, as
    // the expected values spell out.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    CDC dc;
    ASSERT_TRUE(dc.AttachImage(&img));
    CGraphicsAA g(&dc);
    ASSERT_TRUE(g.IsValid());
    // Without smoothing a one-pixel line on whole coordinates covers exactly its row.
    ASSERT_TRUE(g.DrawLine(MakeARGB(255, 0, 0, 0), 1, 0, 3, 39, 3));
    EXPECT_EQ(img.pixel(10, 3), 0xFF000000u);
    EXPECT_EQ(img.pixel(10, 2), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(10, 4), 0xFFFFFFFFu);
    // Half-transparent red over white.
    ASSERT_TRUE(g.FillRectangle(MakeARGB(128, 255, 0, 0), 0, 8, 10, 4));
    // Red is 255 in both colours and stays so; green falls from 255 to 255 * (255 - 128) / 255 =
    // 127.
    QRgb blend = img.pixel(5, 9);
    EXPECT_EQ(qRed(blend), 255);
    EXPECT_NEAR(qGreen(blend), 127, 2);
    // Smoothing gives the slanted edge of a polygon intermediate shades.
    g.SetSmoothing(TRUE);
    POINT tri[] = {{20, 19}, {39, 8}, {39, 19}};
    ASSERT_TRUE(g.FillPolygon(MakeARGB(255, 0, 0, 255), tri, 3));
    bool partial = false;
    for (int x = 20; x < 40; ++x)
        for (int y = 8; y < 20; ++y) {
            // Blue over white keeps the blue channel at 255 while red drops from 255 to 0 as
            // coverage grows, so a middling red marks a partly covered pixel.
            QRgb c = img.pixel(x, y);
            partial |= qBlue(c) == 255 && qRed(c) > 20 && qRed(c) < 235;
        }
    EXPECT_TRUE(partial);
}

TEST(GdiGraphics, FollowsTheDCOriginAndClip) {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&img);
    dc.SetViewportOrg(5, 5);
    dc.IntersectClipRect(0, 0, 5, 5); // device 5..9
    CGraphicsAA g(&dc);
    // With the origin at 5 this spans device -5 to 34, more than the whole image, so a pixel that
    // stays white was held back by the clip.
    g.FillRectangle(MakeARGB(255, 0, 0, 0), -10, -10, 40, 40);
    EXPECT_EQ(img.pixel(5, 5), 0xFF000000u);
    EXPECT_EQ(img.pixel(9, 9), 0xFF000000u);
    EXPECT_EQ(img.pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(4, 4), 0xFFFFFFFFu);
}

TEST(GdiGraphics, ImageDrawnOntoAParallelogram) {
    QImage src(2, 2, QImage::Format_ARGB32);
    src.setPixel(0, 0, 0xFFFF0000u);
    src.setPixel(1, 0, 0xFF00FF00u);
    src.setPixel(0, 1, 0xFF0000FFu);
    src.setPixel(1, 1, 0xFF000000u);
    QImage dst = AfxCreateArgbBitmap(8, 8);
    ASSERT_FALSE(dst.isNull());
    EXPECT_EQ(dst.pixel(0, 0), 0u); // transparent to start with
    CGraphicsAA g(&dst);
    // Turned a quarter: the top edge runs down the right side.
    POINT corners[] = {{8, 0}, {8, 8}, {0, 0}};
    // The three corners receive the source's top-left, top-right and bottom-left. Source x
    // therefore runs down and source y runs left, and each source pixel fills a 4 by 4 block: red,
    // at (0, 0), lands in the top right.
    ASSERT_TRUE(g.DrawImage(src, corners));
    EXPECT_EQ(dst.pixel(6, 1), 0xFFFF0000u);
    EXPECT_EQ(dst.pixel(6, 6), 0xFF00FF00u);
    EXPECT_EQ(dst.pixel(1, 1), 0xFF0000FFu);
    EXPECT_TRUE(AfxCreateArgbBitmap(0, 5).isNull());
}

TEST(GdiGraphics, EncodersFoundByExactMimeType) {
    CString format;
    EXPECT_TRUE(AfxFindImageEncoder(L"image/png", &format));
    EXPECT_EQ(format, CString(L"png"));
    EXPECT_TRUE(AfxFindImageEncoder(L"image/jpeg", &format));
    EXPECT_FALSE(AfxFindImageEncoder(L"image/PNG", &format));
    EXPECT_FALSE(AfxFindImageEncoder(L"image/none", &format));
    EXPECT_FALSE(AfxFindImageEncoder(nullptr, &format));

    QTemporaryDir dir;
    QImage img = AfxCreateArgbBitmap(4, 3);
    // Four different byte values, so swapped channels would show after the round trip.
    img.fill(0xFF336699u);
    CString path = CString::FromUtf8(dir.filePath("out.png").toStdString());
    ASSERT_TRUE(AfxSaveImage(img, path, L"image/png"));
    QImageReader reader(dir.filePath("out.png"));
    EXPECT_EQ(reader.format(), QByteArray("png"));
    EXPECT_EQ(reader.read().pixel(2, 2), 0xFF336699u);
    // The same image and path were just saved, so only the MIME type can make this fail.
    EXPECT_FALSE(AfxSaveImage(img, path, L"image/none"));
}
