#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "formats/preview/design_head.h"

namespace {

// The head's bytes written out by hand: little-endian ints and doubles, strings as 0xFF 0xFFFE,
// a length byte and UTF-16 code units.
struct Bytes {
    std::vector<BYTE> b;
    Bytes& Int(int v)
    {
        for (int i = 0; i < 4; ++i) b.push_back((BYTE)((unsigned)v >> (8 * i)));
        return *this;
    }
    Bytes& Double(double v)
    {
        unsigned long long u;
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) b.push_back((BYTE)(u >> (8 * i)));
        return *this;
    }
    Bytes& Str(const char* s)
    {
        b.insert(b.end(), {0xFF, 0xFE, 0xFF, (BYTE)std::strlen(s)});
        for (; *s; ++s) b.insert(b.end(), {(BYTE)*s, 0});
        return *this;
    }
    Bytes& Raw(std::initializer_list<BYTE> v)
    {
        b.insert(b.end(), v);
        return *this;
    }
};

// Names and statistics of one header version: stitches 1234, colour changes 2, colours 3, then
// counting values, thread 12.5 and bobbin 10.25, and a width of 700 last.
Bytes Statistics(Bytes bytes, int version)
{
    bytes.Str("Rose").Str("1.00").Str("Tajima");
    bytes.Int(1234).Int(2).Int(3).Int(4).Int(5).Int(6);
    bytes.Double(12.5).Double(10.25);
    bytes.Int(70).Int(1).Int(7000);
    bytes.Int(11);
    if (version != 0) bytes.Int(12).Int(13).Int(14);
    for (int v = 20; v < 29; ++v) bytes.Int(v);
    bytes.Int(700);
    return bytes;
}

// A 2 x 1 thumbnail: (R 10, G 20, B 30) then (R 200, G 100, B 50).
Bytes Head(int version)
{
    Bytes b;
    b.Int(110).Str("NVD").Int(version);
    b = Statistics(b, version);
    b.Int(8).Int(2).Int(1).Raw({30, 20, 10, 0, 50, 100, 200, 0});
    return b;
}

bool Read(const std::vector<BYTE>& bytes, DESIGN_HEAD& head)
{
    CMemFile file(bytes.data(), (UINT)bytes.size());
    return g_ReadDesignHead(file, head);
}

TEST(DesignHead, ReadsEachKnownVersion)
{
    for (int version : {0, 1, 101}) {
        SCOPED_TRACE(version);
        DESIGN_HEAD head;
        ASSERT_TRUE(Read(Head(version).b, head));
        EXPECT_EQ(head.nFileVersion, 110);
        EXPECT_EQ(head.strTag, CString(L"NVD"));
        EXPECT_EQ(head.nHeadVersion, version);
        EXPECT_EQ(head.info.m_strDesignName, CString(L"Rose"));
        EXPECT_EQ(head.info.m_nStitches, 1234);
        EXPECT_EQ(head.info.m_nColors, 3);
        EXPECT_DOUBLE_EQ(head.info.m_dTotalBobbin, 10.25);
        EXPECT_EQ(head.info.m_nSequinA, 11);
        EXPECT_EQ(head.info.m_nSequinD, version == 0 ? 0 : 14);
        EXPECT_EQ(head.info.m_nLeft, 20);
        EXPECT_EQ(head.info.m_nWidth, 700);
        ASSERT_EQ(head.thumbnail.size(), QSize(2, 1));
        EXPECT_EQ(head.thumbnail.format(), QImage::Format_RGB32);
        EXPECT_EQ(head.thumbnail.pixel(0, 0), qRgb(10, 20, 30));
        EXPECT_EQ(head.thumbnail.pixel(1, 0), qRgb(200, 100, 50));
    }
}

TEST(DesignHead, StatisticsAreStoredInTheWrittenOrder)
{
    CDesignInfo info;
    info.m_strDesignName = L"Rose";
    info.m_nStitches = 1234, info.m_nColorChanges = 2, info.m_nColors = 3, info.m_nStops = 4;
    info.m_nTrims = 5, info.m_nObjects = 6;
    info.m_dTotalThread = 12.5, info.m_dTotalBobbin = 10.25;
    info.m_nMaxStitch = 70, info.m_nMinStitch = 1, info.m_nJumpLength = 7000;
    info.m_nSequinA = 11, info.m_nSequinB = 12, info.m_nSequinC = 13, info.m_nSequinD = 14;
    int* tail[] = {&info.m_nLeft, &info.m_nRight, &info.m_nTop, &info.m_nBottom, &info.m_nStartX,
                   &info.m_nStartY, &info.m_nEndX, &info.m_nEndY, &info.m_nHeight};
    for (int i = 0; i < 9; ++i) *tail[i] = 20 + i;
    info.m_nWidth = 700;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        g_SerializeDesignInfo(ar, info, DESIGN_HEAD_VERSION);
        ar.Close();
    }
    EXPECT_EQ(file.Data(), Statistics(Bytes{}, DESIGN_HEAD_VERSION).b);
}

TEST(DesignHead, RefusesDamagedHeadsAndLeavesTheOldOne)
{
    auto withThumb = [](int n, int w, int h, int pixels) {
        Bytes b;
        b.Int(110).Str("NVD").Int(101);
        b = Statistics(b, 101);
        b.Int(n).Int(w).Int(h);
        for (int i = 0; i < pixels * 4; ++i) b.b.push_back(0x7F);
        return b.b;
    };
    Bytes unknown;
    unknown.Int(110).Str("NVD").Int(7);
    unknown = Statistics(unknown, 101);
    unknown.Int(8).Int(2).Int(1).Raw({1, 2, 3, 0, 4, 5, 6, 0});

    const std::vector<std::vector<BYTE>> damaged = {
        unknown.b,                       // header version 7
        withThumb(8, 0, 2, 2),           // no width
        withThumb(8, 2, -1, 2),          // negative height
        withThumb(4097 * 4, 4097, 1, 4097),  // too wide
        withThumb(12, 2, 1, 3),          // byte count not 4 a pixel
        withThumb(-8, 2, 1, 2),          // negative byte count
        withThumb(16, 2, 2, 3),          // bits cut short
        withThumb(0x7FFFFFFC, 0x4000, 0x2000, 1),  // a huge picture in a small file
        {},
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        DESIGN_HEAD head;
        ASSERT_TRUE(Read(Head(101).b, head));
        EXPECT_FALSE(Read(damaged[i], head));
        EXPECT_EQ(head.info.m_nStitches, 1234);
        EXPECT_EQ(head.thumbnail.size(), QSize(2, 1));
    }
    // The file cut anywhere before its last byte.
    const std::vector<BYTE> good = Head(1).b;
    for (size_t cut = 0; cut < good.size(); ++cut) {
        DESIGN_HEAD head;
        EXPECT_FALSE(Read(std::vector<BYTE>(good.begin(), good.begin() + (long)cut), head)) << cut;
        EXPECT_TRUE(head.thumbnail.isNull());
    }
}

// The thumbnail read straight into a size is the whole picture scaled by nearest pixels,
// opaque, shrunk or enlarged, for sizes that do and do not divide the stored ones; an empty size
// gives the numbers without a picture.
TEST(DesignHead, FittedThumbnailEqualsTheScaledWholePicture)
{
    struct Case {
        int w, h;
        std::vector<QSize> sizes;
    } cases[] = {
        {37, 23, {{37, 23}, {17, 10}, {5, 23}, {1, 1}, {80, 50}, {0, 4}, {36, 22}, {74, 46}, {111, 69}}},
        {220, 220, {{104, 104}, {108, 108}, {110, 110}, {97, 103}, {1, 220}, {219, 1}, {440, 440}, {7, 3}}},
    };
    for (const Case& c : cases) {
        Bytes b;
        b.Int(110).Str("NVD").Int(101);
        b = Statistics(b, 101);
        b.Int(c.w * c.h * 4).Int(c.w).Int(c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) b.Raw({(BYTE)(x * 7), (BYTE)(y * 11), (BYTE)(x * y), 0});
        DESIGN_HEAD whole;
        ASSERT_TRUE(Read(b.b, whole));
        for (const QSize size : c.sizes) {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " to " << size.width() << "x" << size.height());
            CMemFile file(b.b.data(), (UINT)b.b.size());
            DESIGN_HEAD head;
            QSize asked;
            ASSERT_TRUE(g_ReadDesignHead(file, head, [&](QSize stored) { return asked = stored, size; }));
            EXPECT_EQ(asked, QSize(c.w, c.h));
            EXPECT_EQ(head.info.m_nStitches, 1234);
            if (size.isEmpty()) {
                EXPECT_TRUE(head.thumbnail.isNull());
                continue;
            }
            const QImage expected = whole.thumbnail.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            ASSERT_EQ(head.thumbnail.size(), size);
            EXPECT_EQ(head.thumbnail.format(), QImage::Format_RGB32);
            EXPECT_EQ(head.thumbnail, expected);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) ASSERT_EQ(qAlpha(head.thumbnail.pixel(x, y)), 255);
        }
    }
}

// Read from a file on disk: the head parsed from the start of the file, the thumbnail from the
// same read or one after it, or the whole head as a stream when a long name pushes it past the
// start. Either way the same head as from memory, and a file cut short anywhere is refused.
TEST(DesignHead, FileOnDiskReadsLikeMemoryWithShortAndLongHeads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto withName = [](int nameLength, int w, int h) {
        Bytes b;
        b.Int(110).Str("NVD").Int(101);
        b.Raw({0xFF, 0xFE, 0xFF, 0xFF, (BYTE)nameLength, (BYTE)(nameLength >> 8)});
        for (int i = 0; i < nameLength; ++i) b.Raw({(BYTE)('a' + i % 26), 0});
        b.Str("1.00").Str("Tajima");
        for (int i = 0; i < 6; ++i) b.Int(i + 1);
        b.Double(1).Double(2);
        for (int i = 0; i < 17; ++i) b.Int(i);  // ... height 15, width 16
        b.Int(w * h * 4).Int(w).Int(h);
        for (int k = 0; k < w * h; ++k) b.Raw({(BYTE)k, (BYTE)(k >> 3), (BYTE)(k >> 6), 0});
        return b.b;
    };
    // Small files come in one read; a thumbnail past a megabyte is read after the head.
    struct Case {
        int nameLength, w, h;
    } cases[] = {{4, 40, 30}, {900, 40, 30}, {3000, 40, 30}, {4, 600, 500}, {3000, 600, 500}};
    for (const Case& c : cases) {
        const int nameLength = c.nameLength;
        SCOPED_TRACE(testing::Message() << nameLength << " " << c.w);
        const std::vector<BYTE> bytes = withName(nameLength, c.w, c.h);
        DESIGN_HEAD fromMemory;
        ASSERT_TRUE(Read(bytes, fromMemory));
        const QString path = dir.filePath(QStringLiteral("h%1.nvd").arg(nameLength));
        for (const size_t cut : {bytes.size(), bytes.size() - 1, bytes.size() / 2, (size_t)40}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(reinterpret_cast<const char*>(bytes.data()), (qint64)cut);
            f.close();
            DESIGN_HEAD head;
            const bool read = g_ReadDesignHead(CString::FromUtf8(path.toStdString()), head,
                                               [](QSize stored) { return stored / 3; });
            ASSERT_EQ(read, cut == bytes.size()) << cut;
            if (!read) continue;
            EXPECT_EQ(head.info.m_strDesignName, fromMemory.info.m_strDesignName);
            EXPECT_EQ(head.info.m_nHeight, 15);
            EXPECT_EQ(head.thumbnail, fromMemory.thumbnail.scaled(QSize(c.w, c.h) / 3, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
    }
}

TEST(DesignHead, MissingFileIsRefused)
{
    DESIGN_HEAD head;
    EXPECT_FALSE(g_ReadDesignHead(CString(L"/nonexistent/folder/x.nvd"), head));
}

}  // namespace
