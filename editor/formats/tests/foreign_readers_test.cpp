#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "formats/foreign_readers.h"
#include "formats/tests/machine_test_support.h"

using namespace machinetest;

namespace {

struct Pt {
    double x, y;
    int flag;
    bool operator==(const Pt& o) const { return x == o.x && y == o.y && flag == o.flag; }
};
std::ostream& operator<<(std::ostream& os, const Pt& p) { return os << "(" << p.x << "," << p.y << "," << p.flag << ")"; }

typedef int (*StreamReader)(BIN_FILE*, CMdPointList&);
typedef int (*ColourStreamReader)(BIN_FILE*, CMdPointList&, CMdColorList&);

std::vector<Pt> Points(const CMdPointList& l)
{
    std::vector<Pt> v;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const CMdPoint& m = l.GetNext(p);
        v.push_back({m.x, m.y, m.flag});
    }
    return v;
}

std::vector<Pt> Read(StreamReader read, const std::vector<BYTE>& bytes, int expect = 1)
{
    BIN_FILE* f = g_BinOpenBytes(bytes.data(), bytes.size());
    CMdPointList l;
    EXPECT_EQ(read(f, l), expect);
    g_BinClose(f);
    return Points(l);
}

std::vector<Pt> ReadColours(ColourStreamReader read, const std::vector<BYTE>& bytes, std::vector<COLORREF>* colours,
                            int expect = 1)
{
    BIN_FILE* f = g_BinOpenBytes(bytes.data(), bytes.size());
    CMdPointList l;
    CMdColorList c;
    EXPECT_EQ(read(f, l, c), expect);
    g_BinClose(f);
    if (expect == 0) EXPECT_TRUE(l.IsEmpty() && c.IsEmpty());
    if (colours) {
        for (POSITION p = c.GetHeadPosition(); p;) colours->push_back(c.GetNext(p));
    }
    return Points(l);
}

void PutInt(std::vector<BYTE>& b, size_t at, long long v, int n)
{
    if (b.size() < at + n) b.resize(at + n, 0);
    for (int i = 0; i < n; ++i) b[at + i] = (BYTE)((unsigned long long)v >> (8 * i));
}

std::vector<BYTE> Jef(int offset, int count, std::initializer_list<int> indices, std::initializer_list<int> records)
{
    std::vector<BYTE> b(116, 0);
    PutInt(b, 0, offset, 4);
    PutInt(b, 24, count, 4);
    for (int i : indices) Append(b, {i & 0xFF, (i >> 8) & 0xFF, (i >> 16) & 0xFF, (i >> 24) & 0xFF});
    Append(b, records);
    return b;
}

std::vector<BYTE> Sew(std::initializer_list<int> indices, std::initializer_list<int> records)
{
    std::vector<BYTE> b(0x1D78, 0);
    PutInt(b, 0, (int)indices.size(), 2);
    size_t at = 2;
    for (int i : indices) {
        PutInt(b, at, i, 2);
        at += 2;
    }
    Append(b, records);
    return b;
}

std::vector<BYTE> Xxx(int count, long long end, std::initializer_list<int> records, std::initializer_list<int> colours)
{
    std::vector<BYTE> b(256, 0);
    PutInt(b, 39, count, 2);
    PutInt(b, 252, end, 4);
    Append(b, records);
    b.resize(std::max<size_t>(b.size(), (size_t)std::max<long long>(end, 0) + 6), 0);
    Append(b, colours);
    return b;
}

}  // namespace

TEST(ForeignReaders, Exp)
{
    EXPECT_EQ(Read(g_ReadExpStream, Bytes({0x80, 0x01, 0x05, 0xFB})), (std::vector<Pt>{{5, 5, 4}}));
    // The trim: no move, its two bytes skipped; the record after it is read by its own bytes, a
    // stitch like any other.
    EXPECT_EQ(Read(g_ReadExpStream, Bytes({0x80, 0x80, 0x12, 0x34})), (std::vector<Pt>{{0, 0, MD_TRIM}}));
    EXPECT_EQ(Read(g_ReadExpStream, Bytes({0x80, 0x80, 0x12, 0x34, 0x10, 0x80})),
              (std::vector<Pt>{{0, 0, MD_TRIM}, {16, -128, 0}}));
    EXPECT_EQ(Read(g_ReadExpStream, Bytes({0x0A, 0x00, 0x80, 0x80, 0x00, 0x00, 0x3A, 0x00, 0x0A, 0x00})),
              (std::vector<Pt>{{10, 0, 0}, {10, 0, MD_TRIM}, {68, 0, 0}, {78, 0, 0}}));
    EXPECT_EQ(Read(g_ReadExpStream, Bytes({0x10, 0x80})), (std::vector<Pt>{{16, -128, 0}}));
    EXPECT_EQ(Read(g_ReadExpStream, Bytes({0x05, 0x03, 0x80, 0x02, 0xFF, 0x01, 0x80, 0x04, 0x01, 0x00, 0x80, 0x06, 0x00,
                                           0x00, 0x80, 0x08})),
              (std::vector<Pt>{{5, -3, 0}, {4, -4, 0}, {5, -4, 2}, {5, -4, 2}, {-123, -12, 0}}));
    // Cut inside an escape: the points before it.
    EXPECT_EQ(Read(g_ReadExpStream, Bytes({0x05, 0x03, 0x80, 0x01, 0x05})), (std::vector<Pt>{{5, -3, 0}}));
    EXPECT_TRUE(Read(g_ReadExpStream, Bytes({})).empty());
}

TEST(ForeignReaders, Jef)
{
    std::vector<COLORREF> colours;
    // Index 80 is entry 1, 79 entry 0, 2 white; -1 wraps to entry 78.
    const std::vector<Pt> p = ReadColours(
        g_ReadJefStream, Jef(116 + 16, 4, {80, 79, 2, -1}, {0x01, 0x02, 0x80, 0x03, 0x00, 0x00, 0x80, 0x02, 0x05, 0x05,
                                                            0x10, 0x80, 0x80, 0x10, 0x01, 0x01}),
        &colours);
    EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0xE3, 0xAC, 0x81)}));
    EXPECT_EQ(p, (std::vector<Pt>{{1, -2, 0}, {1, -2, 4}, {6, -7, 2}, {22, -135 + 0, 0}}));
    // Refused: a negative count, colours past the end, the stitch offset outside the file, a short header.
    ReadColours(g_ReadJefStream, Jef(116, -1, {}, {}), nullptr, 0);
    ReadColours(g_ReadJefStream, Jef(116, 3, {1, 2}, {}), nullptr, 0);
    ReadColours(g_ReadJefStream, Jef(200, 0, {}, {0, 0}), nullptr, 0);
    ReadColours(g_ReadJefStream, Jef(-4, 0, {}, {0, 0}), nullptr, 0);
    ReadColours(g_ReadJefStream, std::vector<BYTE>(100, 0), nullptr, 0);
}

TEST(ForeignReaders, Sew)
{
    std::vector<COLORREF> colours;
    // The first record places the start; 127 makes a jump of it and of the next record; a first
    // stored jump (the placement record) stays a move.
    const std::vector<Pt> p = ReadColours(
        g_ReadSewStream, Sew({10, -80}, {0x02, 0x00, 0x7F, 0x00, 0x01, 0x00, 0x01, 0x81, 0x80, 0x01, 0x00, 0x00, 0x80,
                                          0x04, 0x01, 0x01, 0x80, 0x10, 0x05, 0x05}),
        &colours);
    EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(0xFF, 0, 0), RGB(0xE3, 0xAC, 0x81)}));
    EXPECT_EQ(p, (std::vector<Pt>{{129, 0, 2}, {130, 0, 2}, {131, 127, 2}, {131, 127, 4}, {132, 126, 2}}));
    // 200 colours.
    std::vector<BYTE> many(0x1D78, 0);
    many[0] = 0xC8;
    colours.clear();
    ReadColours(g_ReadSewStream, many, &colours);
    EXPECT_EQ(colours.size(), 200u);
    // Refused: the colour table reaches past the end.
    std::vector<BYTE> cut = {0xFF, 0xFF, 0x00};
    ReadColours(g_ReadSewStream, cut, nullptr, 0);
}

TEST(ForeignReaders, Pcs)
{
    std::vector<BYTE> b(70, 0);
    // Version and hoop bytes, two colours (blue, yellow) of the 16 slots, then the count.
    b[0] = 0x32;
    b[1] = 0x03;
    b[2] = 2;
    const BYTE palette[8] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    std::memcpy(&b[4], palette, 8);
    b[12] = 0x12;  // a third slot the count leaves out
    b[68] = 5;
    auto rec = [&](int x, int y, int flag) {
        Append(b, {0, x & 0xFF, (x >> 8) & 0xFF, (x >> 16) & 0xFF, 0, y & 0xFF, (y >> 8) & 0xFF, (y >> 16) & 0xFF, flag});
    };
    rec(60, 60, 0);   // read but not added
    rec(0, 0, 3);     // a colour change before any point: nothing
    rec(-6, 12, 0);   // FF FF FA: -6
    rec(0, 0, 3);     // at the last point
    rec(0x800000, 0, 0);
    rec(1, 1, 0);     // past the count
    std::vector<COLORREF> colours;
    EXPECT_EQ(ReadColours(g_ReadPcsStream, b, &colours),
              (std::vector<Pt>{{-6 / 0.6, -12 / 0.6, 0}, {-6 / 0.6, -12 / 0.6, 4}, {-8388608 / 0.6, 0, 0}}));
    EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(0, 0, 255), RGB(255, 255, 0)}));
    const BYTE minusOne[3] = {0xFF, 0xFF, 0xFF}, most[3] = {0x00, 0x00, 0x80};
    EXPECT_EQ(g_DecodePcsValue(minusOne), -1.0);
    EXPECT_EQ(g_DecodePcsValue(most), -8388608.0);
    // A count past the 16 slots reads the slots only.
    b[2] = 40;
    colours.clear();
    ReadColours(g_ReadPcsStream, b, &colours);
    EXPECT_EQ(colours.size(), 16u);
    b.resize(70 + 9 * 3 + 4);  // cut inside the fourth record
    EXPECT_EQ(ReadColours(g_ReadPcsStream, b, nullptr).size(), 1u);
    ReadColours(g_ReadPcsStream, std::vector<BYTE>(69, 0), nullptr, 0);
}

TEST(ForeignReaders, TenO)
{
    EXPECT_EQ(Read(g_Read10oStream, Bytes({0x00, 0x02, 0x01, 0x05, 0x00, 0x00, 0x01, 0x01, 0x01, 0x61, 0x03, 0x04,
                                           0x87, 0x00, 0x00, 0x00, 0x01, 0x01})),
              (std::vector<Pt>{{1, -2, 0}, {1, -2, 4}, {2, -3, 2}, {-2, 0, 2}}));
    // Moves: 0x10 beside the sign bits lays no thread, as a trim does; 0x8A and 0x82 are no moves.
    EXPECT_EQ(Read(g_Read10oStream, Bytes({0x00, 0x02, 0x01, 0x10, 0x64, 0x00, 0x30, 0x00, 0x64, 0x70, 0x0A, 0x0A,
                                           0x81, 0x00, 0x00, 0x00, 0x00, 0x01, 0x87, 0x00, 0x00})),
              (std::vector<Pt>{{1, -2, 0}, {1, -102, 2}, {-99, -102, 2}, {-109, -92, 2}, {-109, -92, 2},
                               {-108, -92, 0}}));
    // The placement record 0x8A first moves the needle to the start; later it is a stitch.
    EXPECT_EQ(Read(g_Read10oStream, Bytes({0x8A, 0x02, 0x01, 0x8A, 0x00, 0x01, 0x87, 0x00, 0x00})),
              (std::vector<Pt>{{1, -2, 2}, {2, -2, 0}}));
    EXPECT_EQ(Read(g_Read10oStream, Bytes({0x00, 0x02, 0x01, 0xF8, 0, 0})).size(), 1u);
    EXPECT_EQ(Read(g_Read10oStream, Bytes({0x00, 0x02, 0x01, 0x91, 0, 0, 0, 1, 1})).size(), 1u);
}

TEST(ForeignReaders, Tap)
{
    // DST records: a stitch, a jump, a colour change, the end (kept as a point), then nothing.
    EXPECT_EQ(Read(g_ReadTapStream, Bytes({0x81, 0x00, 0x03, 0x01, 0x00, 0x83, 0x00, 0x00, 0xC3, 0x01, 0x00, 0xF3,
                                           0x01, 0x00, 0x03})),
              (std::vector<Pt>{{1, -1, 0}, {2, -1, 2}, {2, -1, 4}, {3, -1, 16}}));
    EXPECT_EQ(Read(g_ReadTapStream, Bytes({0x81, 0x00, 0x03, 0x01})).size(), 1u);
}

TEST(ForeignReaders, Xxx)
{
    std::vector<COLORREF> colours;
    const std::vector<Pt> p = ReadColours(
        g_ReadXxxStream,
        Xxx(2, 256 + 23,
            {0x02, 0x03,                    // stitch
             0x7F, 0x17,                    // skipped
             0x7F, 0x08,                    // colour change
             0x01, 0x01,                    // after it: a jump
             0x7D, 0x10, 0x01, 0x30, 0xFF,  // long jump: dx 0x0110, dy -208
             0x7F, 0x01, 0x05, 0x80,        // jump with the next two bytes
             0x7F, 0x08, 0x7F, 0x00, 0x04, 0x04},
            {0, 1, 2, 3, 0, 4, 5, 6}),
        &colours);
    EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(1, 2, 3), RGB(4, 5, 6)}));
    EXPECT_EQ(p, (std::vector<Pt>{{2, -3, 0}, {2, -3, 4}, {3, -4, 2}, {275, 204, 2}, {280, 332, 2}, {280, 332, 4},
                                  {284, 328, 0}}));
    // Refused: no colour block offset, a negative count, an offset or colours past the end.
    ReadColours(g_ReadXxxStream, Xxx(0, 0, {}, {}), nullptr, 0);
    ReadColours(g_ReadXxxStream, Xxx(-1, 256, {}, {}), nullptr, 0);
    std::vector<BYTE> past = Xxx(0, 256, {}, {});
    PutInt(past, 252, 100000, 4);
    ReadColours(g_ReadXxxStream, past, nullptr, 0);
    ReadColours(g_ReadXxxStream, Xxx(3, 256, {}, {0, 1, 2, 3}), nullptr, 0);
    ReadColours(g_ReadXxxStream, std::vector<BYTE>(255, 0), nullptr, 0);
}

// 7F 03 is a thread cut of four bytes, as real files write it before the move to the next part:
// its two bytes move the needle without sewing, and the record after it is a stitch again.
TEST(ForeignReaders, XxxTrimIsFourBytesAndSewsNothing)
{
    struct Case {
        std::initializer_list<int> records;
        std::vector<Pt> points;
    } cases[] = {
        {{0x02, 0x03, 0x7F, 0x03, 0x00, 0x00, 0x01, 0x01}, {{2, -3, 0}, {2, -3, MD_TRIM}, {3, -4, 0}}},
        {{0x02, 0x03, 0x7F, 0x03, 0x05, 0xFB, 0x01, 0x01}, {{2, -3, 0}, {7, 2, MD_TRIM}, {8, 1, 0}}},
        // Two cuts in a row, then a jump and a colour change, as a real file ends its design.
        {{0x02, 0x03, 0x7F, 0x03, 0x00, 0x00, 0x7F, 0x03, 0x00, 0x00, 0x7F, 0x01, 0x10, 0x00, 0x7F, 0x08, 0x00, 0x00},
         {{2, -3, 0}, {2, -3, MD_TRIM}, {2, -3, MD_TRIM}, {18, -3, MD_JUMP_TRIM}, {18, -3, MD_COLOR_CHANGE},
          {18, -3, MD_JUMP_TRIM}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadColours(g_ReadXxxStream, Xxx(0, 256 + (long long)c.records.size(), c.records, {}), nullptr),
                  c.points);
}

// Every prefix of each hand-written file is read without fault: refused, or read as far as it goes.
TEST(ForeignReaders, EveryPrefix)
{
    const std::vector<BYTE> jef = Jef(116 + 8, 2, {3, 4}, {0x01, 0x02, 0x80, 0x03, 0x00, 0x00, 0x80, 0x02, 0x05, 0x05});
    const std::vector<BYTE> xxx = Xxx(1, 256 + 8, {0x02, 0x03, 0x7F, 0x08, 0x7D, 0x10, 0x01, 0x30}, {0, 1, 2, 3});
    const std::vector<BYTE> sew = Sew({1}, {0x02, 0x00, 0x7F, 0x00, 0x80, 0x01, 0x01, 0x01});
    for (size_t n = 0; n <= jef.size(); ++n) ReadColours(g_ReadJefStream, std::vector<BYTE>(jef.begin(), jef.begin() + n), nullptr, n >= 124 ? 1 : 0);
    for (size_t n = 0; n <= xxx.size(); ++n) ReadColours(g_ReadXxxStream, std::vector<BYTE>(xxx.begin(), xxx.begin() + n), nullptr, n >= 274 ? 1 : 0);
    for (size_t n = 0; n <= sew.size(); ++n) ReadColours(g_ReadSewStream, std::vector<BYTE>(sew.begin(), sew.begin() + n), nullptr, n >= 4 ? 1 : 0);
}
