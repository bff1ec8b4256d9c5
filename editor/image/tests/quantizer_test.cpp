#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/picture_file.h"
#include "image/quantizer.h"

namespace {

RGBQUAD Q(BYTE r, BYTE g, BYTE b)
{
    RGBQUAD q{};
    q.rgbRed = r;
    q.rgbGreen = g;
    q.rgbBlue = b;
    return q;
}

COLOR_COUNT E(BYTE r, BYTE g, BYTE b, int count) { return COLOR_COUNT{Q(r, g, b), count}; }

fipWinImage Picture(const QImage& img)
{
    fipWinImage f;
    EXPECT_TRUE(f.CopyFromImage(img));
    return f;
}

QRgb At(const fipWinImage& f, int x, int yFromTop)
{
    RGBQUAD c{};
    const_cast<fipWinImage&>(f).getPixelColor((unsigned)x, f.getHeight() - 1 - (unsigned)yFromTop, &c);
    return qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// A packed bitmap written out by the format's rules: header, colour table, rows bottom-up
// padded to four bytes. index(x, y) picks the table entry (or, at 24 bits, the colour).
std::vector<BYTE> HandDib(int bits, int w, int h, const std::vector<RGBQUAD>& table, int (*index)(int, int))
{
    const int stride = (bits * w + 31) / 32 * 4;
    const int colours = bits <= 8 ? (int)table.size() : 0;
    std::vector<BYTE> d(40 + 4 * colours + stride * h, 0);
    auto put32 = [&](int at, uint32_t v) { memcpy(&d[at], &v, 4); };
    put32(0, 40);
    put32(4, (uint32_t)w);
    put32(8, (uint32_t)h);
    d[12] = 1;
    d[14] = (BYTE)bits;
    put32(32, (uint32_t)colours);
    for (int i = 0; i < colours; ++i) memcpy(&d[40 + 4 * i], &table[i], 4);
    BYTE* px = &d[40 + 4 * colours];
    for (int y = 0; y < h; ++y) {
        BYTE* row = px + y * stride;
        for (int x = 0; x < w; ++x) {
            const int i = index(x, y);
            switch (bits) {
            case 24:
                row[3 * x] = table[i].rgbBlue, row[3 * x + 1] = table[i].rgbGreen, row[3 * x + 2] = table[i].rgbRed;
                break;
            case 8: row[x] = (BYTE)i; break;
            case 4: row[x / 2] |= (BYTE)(x % 2 ? i : i << 4); break;
            case 1: row[x / 8] |= (BYTE)(i << (7 - x % 8)); break;
            }
        }
    }
    return d;
}

std::vector<COLOR_COUNT> Scan(const std::vector<BYTE>& dib)
{
    CQuantizer q(256, 8);
    std::vector<COLOR_COUNT> t;
    q.ScanDib(dib.data(), dib.size());
    q.FillPalette(t);
    return t;
}

}  // namespace

TEST(Quantizer, FourFlatColoursAndScatteredNoiseGiveFourPaletteColoursAndTheNoiseIsFiltered)
{
    const QRgb A = qRgb(255, 255, 255), B = qRgb(255, 0, 0), C = qRgb(0, 0, 255), D = qRgb(0, 128, 0);
    const QRgb noise = qRgb(250, 20, 10);  // nearest palette colour: B, so only the filter restores A
    QImage img(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) img.setPixel(x, y, x < 32 ? A : x < 48 ? B : x < 58 ? C : D);
    std::vector<QPoint> dots;
    for (int x : {3, 8, 13, 18, 23})
        for (int y : {3, 8, 13, 18, 23, 28, 33, 38}) dots.emplace_back(x, y);
    ASSERT_EQ(dots.size(), 40u);
    for (const QPoint& p : dots) img.setPixel(p, noise);

    fipWinImage picture = Picture(img);
    std::vector<COLOR_COUNT> table, palette;
    g_BuildColorTable(picture, table);
    ASSERT_EQ(table.size(), 5u);
    const int counts[] = {1536 - 40, 768, 480, 288, 40};
    const QRgb colours[] = {A, B, C, D, noise};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(table[i].count, counts[i]) << i;
        EXPECT_EQ(qRgb(table[i].color.rgbRed, table[i].color.rgbGreen, table[i].color.rgbBlue), colours[i]) << i;
    }
    g_FirstPalette(table, 0.02, palette);
    ASSERT_EQ(palette.size(), 4u);

    g_RemapToPalette(picture, palette, 4);
    for (const QPoint& p : dots) EXPECT_EQ(At(picture, p.x(), p.y()), B);
    g_MajorityFilter(picture, 3);
    for (const QPoint& p : dots) EXPECT_EQ(At(picture, p.x(), p.y()), A) << p.x() << "," << p.y();
    EXPECT_EQ(At(picture, 40, 20), B);
    EXPECT_EQ(At(picture, 60, 20), D);
}

TEST(Quantizer, PalettedBitmapsGiveTheColoursAndCountsOfTheTrueColourOne)
{
    const std::vector<RGBQUAD> table = {Q(10, 200, 30), Q(240, 100, 0)};
    // 13 wide: rows need padding, the last nibble and bit sit mid-byte.
    auto pattern = [](int x, int y) { return (x * 3 + y) % 5 == 0 ? 1 : 0; };
    const std::vector<COLOR_COUNT> reference = Scan(HandDib(24, 13, 3, table, pattern));
    ASSERT_EQ(reference.size(), 2u);
    EXPECT_EQ(reference[0].count + reference[1].count, 39);
    for (int bits : {1, 4, 8}) {
        const std::vector<COLOR_COUNT> got = Scan(HandDib(bits, 13, 3, table, pattern));
        ASSERT_EQ(got.size(), reference.size()) << bits;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].count, reference[i].count) << bits;
            EXPECT_TRUE(g_SameColor(got[i].color, reference[i].color)) << bits;
        }
    }
    // Other depths are refused and leave the table empty; so does a block shorter than it says.
    std::vector<BYTE> sixteen = HandDib(24, 13, 3, table, pattern);
    sixteen[14] = 16;
    CQuantizer q(256, 8);
    EXPECT_EQ(q.ScanDib(sixteen.data(), sixteen.size()), 0);
    std::vector<COLOR_COUNT> none;
    q.FillPalette(none);
    EXPECT_TRUE(none.empty());
    std::vector<BYTE> cut = HandDib(8, 13, 3, table, pattern);
    EXPECT_EQ(q.ScanDib(cut.data(), cut.size() - 1), 0);
}

TEST(Quantizer, FourBitPixelsTakeTheHighNibbleFirst)
{
    // Each byte's two nibbles differ, and the fifth pixel's neighbour nibble is padding: read
    // the wrong way round, colours 0 and 2 would trade counts. Six rows, as smaller leaves stay out.
    const std::vector<RGBQUAD> table = {Q(10, 200, 30), Q(240, 100, 0), Q(0, 0, 250)};
    auto pattern = [](int x, int) {
        static const int row[] = {1, 0, 2, 1, 2};
        return row[x];
    };
    const std::vector<BYTE> dib = HandDib(4, 5, 6, table, pattern);
    ASSERT_EQ(dib[40 + 12], 0x10);
    ASSERT_EQ(dib[40 + 12 + 1], 0x21);
    ASSERT_EQ(dib[40 + 12 + 2], 0x20);
    std::vector<COLOR_COUNT> got = Scan(dib);
    std::sort(got.begin(), got.end(),
              [](const COLOR_COUNT& a, const COLOR_COUNT& b) { return a.color.rgbBlue < b.color.rgbBlue; });
    const std::vector<COLOR_COUNT> expected = {E(240, 100, 0, 12), E(10, 200, 30, 6), E(0, 0, 250, 12)};
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].count, expected[i].count) << i;
        EXPECT_TRUE(g_SameColor(got[i].color, expected[i].color)) << i;
    }
}

TEST(Quantizer, SmallLeavesStayOutAndTheTreeStaysWithinItsLimit)
{
    // Five pixels of one colour are too few; six are enough.
    auto five = [](int x, int) { return x < 5 ? 0 : 1; };
    const std::vector<COLOR_COUNT> t = Scan(HandDib(24, 11, 1, {Q(1, 2, 3), Q(200, 0, 0)}, five));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].count, 6);

    // Every colour of a 64 x 64 gradient: the tree is merged down to at most 256 leaves.
    QImage img(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) img.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
    const std::vector<BYTE> dib = g_PackedDibFromImage(img);
    CQuantizer q(256, 8);
    ASSERT_EQ(q.ScanDib(dib.data(), dib.size()), 1);
    EXPECT_LE(q.GetLeafCount(), 257u);
    std::vector<COLOR_COUNT> all;
    q.FillPalette(all);
    int total = 0;
    for (const COLOR_COUNT& e : all) total += e.count;
    EXPECT_LE(total, 64 * 64);
    EXPECT_GT(total, 64 * 64 / 2);
}

TEST(PaletteOps, MergeSelectRemapAndFilterFollowTheirRules)
{
    // 14 apart merge into the earlier entry, 15 apart do not; the result is sorted, no zero counts.
    std::vector<COLOR_COUNT> t = {E(100, 0, 0, 10), E(114, 0, 0, 30), E(0, 0, 0, 5), E(0, 15, 0, 50)};
    g_MergeNearColors(t);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].count, 50);
    EXPECT_EQ(t[1].count, 40);
    EXPECT_EQ(t[1].color.rgbRed, 100);
    EXPECT_EQ(t[2].count, 5);

    // Exactly 2 % stays out, more gets in.
    std::vector<COLOR_COUNT> shares = {E(1, 1, 1, 97), E(2, 2, 2, 2), E(3, 3, 3, 1)}, pal;
    g_SelectDominantColors(shares, 0.02, pal);
    ASSERT_EQ(pal.size(), 1u);
    shares[1].count = 3;
    pal.clear();
    g_SelectDominantColors(shares, 0.02, pal);
    EXPECT_EQ(pal.size(), 2u);
    // No dominant colour: the first working palette still has the table's first entry.
    std::vector<COLOR_COUNT> flat(60, E(0, 0, 0, 1)), first;
    for (size_t i = 0; i < flat.size(); ++i) flat[i].color.rgbRed = (BYTE)(i * 4);
    g_FirstPalette(flat, 0.02, first);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].color.rgbRed, 0);

    // A pixel as near to entries 2 and 5 takes 2; n limits the entries tried; an empty palette
    // leaves the picture alone.
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(qRgb(100, 100, 100));
    fipWinImage px = Picture(one);
    std::vector<COLOR_COUNT> p6 = {E(0, 0, 0, 1), E(255, 255, 255, 1), E(110, 100, 100, 1),
                                   E(0, 255, 0, 1),  E(0, 0, 255, 1),     E(90, 100, 100, 1)};
    g_RemapToPalette(px, p6, 6);
    EXPECT_EQ(At(px, 0, 0), qRgb(110, 100, 100));
    px = Picture(one);
    g_RemapToPalette(px, p6, 1);
    EXPECT_EQ(At(px, 0, 0), qRgb(0, 0, 0));
    px = Picture(one);
    g_RemapToPalette(px, {}, 3);
    EXPECT_EQ(At(px, 0, 0), qRgb(100, 100, 100));

    // Window counts 3, 3, 3 met in the order A, B, C (columns left to right, bottom up): A.
    QImage w3(3, 3, QImage::Format_RGB32);
    const QRgb a = qRgb(1, 0, 0), b = qRgb(2, 0, 0), c = qRgb(3, 0, 0);
    for (int y = 0; y < 3; ++y) w3.setPixel(0, y, a), w3.setPixel(1, y, b), w3.setPixel(2, y, c);
    fipWinImage f = Picture(w3);
    g_MajorityFilter(f, 3);
    EXPECT_EQ(At(f, 1, 1), a);
    // Pictures narrower or lower than the window are left alone.
    QImage thin(2, 5, QImage::Format_RGB32);
    thin.fill(a);
    thin.setPixel(1, 2, b);
    fipWinImage g = Picture(thin);
    g_MajorityFilter(g, 3);
    EXPECT_EQ(At(g, 1, 2), b);
}

TEST(PictureFile, OversizedPicturesAreRefusedFromTheirHeaders)
{
    QTemporaryDir dir;
    // A .BMP header that states the size; the pixels need not follow for the refusal.
    auto header = [&](const char* name, int w, int h, int extraBytes) {
        QByteArray b(54 + extraBytes, '\0');
        auto put32 = [&](int at, uint32_t v) { memcpy(b.data() + at, &v, 4); };
        b[0] = 'B', b[1] = 'M';
        put32(2, (uint32_t)b.size());
        put32(10, 54);
        put32(14, 40);
        put32(18, (uint32_t)w);
        put32(22, (uint32_t)h);
        b[26] = 1;
        b[28] = 24;
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return CString::FromUtf8(path.toStdString());
    };
    QImage img;
    EXPECT_FALSE(g_LoadPicturePixels(header("wide.bmp", 40000, 1, 120000), img));
    EXPECT_FALSE(g_LoadPicturePixels(header("huge.bmp", 20000, 20000, 16), img));
    EXPECT_TRUE(img.isNull());
    fipWinImage f;
    EXPECT_FALSE(f.LoadPicture(header("huge2.bmp", 20000, 20000, 16)));
    EXPECT_TRUE(g_LoadPicturePixels(header("fine.bmp", 2, 2, 16), img));
    EXPECT_EQ(img.size(), QSize(2, 2));
    EXPECT_TRUE(g_IsLoadablePictureSize(32767, 8192));
    EXPECT_FALSE(g_IsLoadablePictureSize(32767, 8193));
    EXPECT_FALSE(g_IsLoadablePictureSize(0, 5));
}
