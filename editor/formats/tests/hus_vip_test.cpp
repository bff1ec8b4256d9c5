#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "formats/hus_vip.h"
#include "formats/lzh_expand.h"
#include "formats/tests/lzh_test_encoder.h"
#include "formats/tests/machine_test_support.h"

using namespace machinetest;
using namespace lzhtest;

namespace {

// The expansion into a buffer of outSize bytes; the result and the bytes.
int Expand(const std::vector<BYTE>& in, size_t outSize, std::vector<BYTE>* out = nullptr, int window = 10)
{
    std::vector<BYTE> buffer(outSize + 1, 0xEE);
    const int r = g_ExpandHusData(in.data(), buffer.data(), in.size(), outSize, window);
    EXPECT_EQ(buffer[outSize], 0xEE) << "written past the output";
    buffer.resize(outSize);
    if (out) *out = buffer;
    return r;
}

// A block head whose character codes take the count-0 form with code c (no bits per symbol);
// a block size of 0 never runs out.
std::vector<BYTE> OneCodeBlock(unsigned c)
{
    BitWriter w;
    w.Put(16, 0);
    w.Put(5, 0);
    w.Put(5, 0);
    w.Put(9, 0);
    w.Put(9, c);
    w.Put(5, 0);
    w.Put(5, 0);
    return w.Done();
}

void PutInt(std::vector<BYTE>& b, size_t at, long long v, int n)
{
    if (b.size() < at + n) b.resize(at + n, 0);
    for (int i = 0; i < n; ++i) b[at + i] = (BYTE)((unsigned long long)v >> (8 * i));
}

struct Pt {
    double x, y;
    int flag;
    bool operator==(const Pt& o) const { return x == o.x && y == o.y && flag == o.flag; }
};
std::ostream& operator<<(std::ostream& os, const Pt& p) { return os << "(" << p.x << "," << p.y << "," << p.flag << ")"; }

std::vector<Pt> Points(const CMdPointList& l)
{
    std::vector<Pt> v;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const CMdPoint& m = l.GetNext(p);
        v.push_back({m.x, m.y, m.flag});
    }
    return v;
}

// Four stitches: a plain stitch, a jump, a colour change and the end record.
const std::vector<BYTE> kAttributes = {0x80, 0x81, 0x84, 0x90};
const std::vector<BYTE> kX = {10, 0xFB, 0, 0x7F};
const std::vector<BYTE> kY = {5, 0, 0x80, 0};

// The three sections of a file, one byte per stitch each.
struct Sections {
    std::vector<BYTE> a = kAttributes, x = kX, y = kY;
};

// A HUS file: colour indices after the head, the three sections one after the other.
std::vector<BYTE> Hus(std::initializer_list<int> indices, long long stitches = 4, const Sections& s = {})
{
    const std::vector<BYTE> a = Encode(s.a), x = Encode(s.x), y = Encode(s.y);
    std::vector<BYTE> f(42, 0);
    PutInt(f, 4, stitches, 4);
    PutInt(f, 8, (long long)indices.size(), 4);
    for (int i : indices) {
        const size_t at = f.size();
        PutInt(f, at, i, 2);
    }
    PutInt(f, 20, (long long)f.size(), 4);
    PutInt(f, 24, (long long)(f.size() + a.size()), 4);
    PutInt(f, 28, (long long)(f.size() + a.size() + x.size()), 4);
    for (const auto* s : {&a, &x, &y}) f.insert(f.end(), s->begin(), s->end());
    return f;
}

// A VIP file: the colour block after the head, the sections at their offsets.
std::vector<BYTE> Vip(int colours, const std::vector<BYTE>& block = {}, const Sections& s = {})
{
    const std::vector<BYTE> a = Encode(s.a), x = Encode(s.x), y = Encode(s.y);
    std::vector<BYTE> f(46 + 4 * colours + 2, 0x55);
    std::copy(block.begin(), block.end(), f.begin() + 46);
    PutInt(f, 0, 0, 4);
    PutInt(f, 4, (long long)s.a.size(), 4);
    PutInt(f, 8, colours, 4);
    PutInt(f, 42, 4 * colours, 4);
    PutInt(f, 20, (long long)f.size(), 4);
    PutInt(f, 24, (long long)(f.size() + a.size()), 4);
    PutInt(f, 28, (long long)(f.size() + a.size() + x.size()), 4);
    for (const auto* s : {&a, &x, &y}) f.insert(f.end(), s->begin(), s->end());
    return f;
}

}  // namespace

TEST(LzhExpand, EndCodesAndRuns)
{
    // The count-0 form with the end code ends the section at once.
    EXPECT_EQ(Expand(OneCodeBlock(510), 0), 1);
    EXPECT_EQ(Expand(OneCodeBlock(510), 1), 0);
    // With a byte code it never takes a bit: it stops when the output is full.
    std::vector<BYTE> out;
    ASSERT_EQ(Expand(OneCodeBlock('A'), 100000, &out), 1);
    EXPECT_EQ(out, std::vector<BYTE>(100000, 'A'));

    // Distance code 0 repeats the byte before.
    const std::vector<BYTE> run = EncodeSymbols({{'x', 0}, {'A', 0}, {5 + 253, 1}, {'B', 0}, {3 + 253, 2}});
    ASSERT_EQ(Expand(run, 11, &out), 1);
    EXPECT_EQ(std::string(out.begin(), out.end()), "xAAAAAABABA");
    // Asked for more than the section holds: refused.
    EXPECT_EQ(Expand(run, 12), 0);
    // Asked for less: the rest is dropped.
    ASSERT_EQ(Expand(run, 4, &out), 1);
    EXPECT_EQ(std::string(out.begin(), out.end()), "xAAA");
    // Only the window parameter 10.
    EXPECT_EQ(Expand(run, 10, nullptr, 12), 0);
}

TEST(LzhExpand, RoundTripAcrossWindowWraps)
{
    // Bytes of a small alphabet, so that there are many matches, over five windows and blocks
    // of a thousand codes.
    std::mt19937 rng(7);
    std::vector<BYTE> data(5200);
    for (BYTE& b : data) b = (BYTE)("abcd"[rng() % 4]);
    for (size_t i = 2000; i < 2300; ++i) data[i] = (BYTE)(rng() & 0xFF);
    std::copy(data.begin() + 2000, data.begin() + 2300, data.begin() + 2900);  // 900 bytes back
    const std::vector<Symbol> symbols = Parse(data);
    ASSERT_GT(std::count_if(symbols.begin(), symbols.end(), [](const Symbol& s) { return s.c > 255; }), 500);
    ASSERT_TRUE(std::any_of(symbols.begin(), symbols.end(), [](const Symbol& s) { return s.dist > 512; }));
    const std::vector<BYTE> packed = EncodeSymbols(symbols, 1000);
    std::vector<BYTE> out;
    ASSERT_EQ(Expand(packed, data.size(), &out), 1);
    EXPECT_EQ(out, data);
    EXPECT_EQ(g_ExpandHusDataAlloc(packed.data(), packed.size(), data.size()).get() != nullptr, true);

    // Every prefix of the stream: refused or expanded, never past the buffers.
    for (size_t n = 0; n < packed.size(); n += 7) {
        const std::vector<BYTE> cut(packed.begin(), packed.begin() + (long)n);
        const int r = Expand(cut, data.size());
        EXPECT_TRUE(r == 0 || r == 1);
    }
    EXPECT_EQ(g_ExpandHusDataAlloc(packed.data(), packed.size() / 2, data.size()), nullptr);
}

TEST(LzhExpand, BrokenTablesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<BYTE> bits;
    };
    auto head = [](auto body) {
        BitWriter w;
        w.Put(16, 5);
        body(w);
        for (int i = 0; i < 16; ++i) w.Put(8, 0xA5);
        return w.Done();
    };
    const Case cases[] = {
        // Temporary code lengths 1 and 2: not a whole code.
        {"incomplete", head([](BitWriter& w) { PutLengths(w, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}, 5, 3); })},
        // Three codes of length 1: more than a code.
        {"oversubscribed", head([](BitWriter& w) { PutLengths(w, {0, 0, 0, 1, 1, 1}, 5, 3); })},
        // 20 temporary lengths for an array of 19.
        {"count past the array", head([](BitWriter& w) { w.Put(5, 20); })},
        // A length of 20 bits (7 followed by thirteen ones).
        {"length over 16", head([](BitWriter& w) {
             w.Put(5, 1);
             w.Put(16, 0xFFFF);
         })},
        // A one-code form naming a code outside the table.
        {"one code outside", head([](BitWriter& w) {
             w.Put(5, 0);
             w.Put(5, 25);
         })},
        // Character code lengths: a zero run of 20 + 500 from the first entry.
        {"zero run past the array", head([](BitWriter& w) {
             PutLengths(w, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}, 5, 3);
             w.Put(9, 511);
             w.Put(1, 0);  // temporary code 2
             w.Put(9, 500);
         })},
        // Character codes all of length 1: not a code.
        {"character lengths", head([](BitWriter& w) {
             PutLengths(w, {0, 0, 0, 1, 1}, 5, 3);
             w.Put(9, 300);
             for (int i = 0; i < 300; ++i) w.Put(1, 0);
         })},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.bits, 16), 0) << c.what;
    // Nothing at all: the zero bits past the end make one block of byte 0, and the end hits
    // stop it after its first code.
    EXPECT_EQ(Expand({}, 0), 1);
    EXPECT_EQ(Expand({}, 2), 0);
}

TEST(HusReader, ColoursFlagsAndEndRecord)
{
    BIN_FILE* f = nullptr;
    const std::vector<BYTE> hus = Hus({3, -1, 30});
    f = g_BinOpenBytes(hus.data(), hus.size());
    CMdPointList points;
    CMdColorList colours;
    ASSERT_EQ(g_ReadHusStream(f, points, colours), 1);
    g_BinClose(f);
    // x as signed bytes, y negated; 0x81 a jump with flag 1; the end record the last point.
    EXPECT_EQ(Points(points), (std::vector<Pt>{{10, -5, 0}, {5, -5, 1}, {5, 123, 4}, {132, 123, 16}}));
    std::vector<COLORREF> c;
    for (POSITION p = colours.GetHeadPosition(); p;) c.push_back(colours.GetNext(p));
    // Indices outside 0-28 wrap into the table.
    EXPECT_EQ(c, (std::vector<COLORREF>{RGB(0xFF, 0, 0), RGB(0xAF, 0x5A, 0x0A), RGB(0, 0, 0xFF)}));
}

// 0x88 cuts the thread: it moves by its bytes and sews nothing, in both formats. Real files
// write it right after a part's last stitch, where it does not move at all.
TEST(HusVipReaders, TrimSewsNothing)
{
    Sections s;
    s.a = {0x80, 0x80, 0x88, 0x81, 0x80, 0x88, 0x80, 0x90};
    s.x = {10, 10, 0, 30, 10, 5, 10, 0};
    s.y = {0, 0, 0, 0, 0, 0xFB, 0, 0};
    for (const bool vip : {false, true}) {
        const std::vector<BYTE> file = vip ? Vip(0, {}, s) : Hus({1}, 8, s);
        BIN_FILE* f = g_BinOpenBytes(file.data(), file.size());
        CMdPointList points;
        CMdColorList colours;
        ASSERT_EQ((vip ? g_ReadVipStream : g_ReadHusStream)(f, points, colours), 1) << vip;
        g_BinClose(f);
        const int jump = vip ? MD_JUMP_TRIM : MD_JUMP;
        EXPECT_EQ(Points(points), (std::vector<Pt>{{10, 0, 0},
                                                   {20, 0, 0},
                                                   {20, 0, MD_TRIM},
                                                   {50, 0, jump},
                                                   {60, 0, 0},
                                                   {65, 5, MD_TRIM},
                                                   {75, 5, 0},
                                                   {75, 5, MD_END}}))
            << vip;
    }
}

// The star's two threads, E3311F and F7F3F7, scrambled by hand with the format's key: raw[i] =
// out[i] ^ key[i] ^ raw[i - 1], so E3 ^ 2E = CD, 31 ^ 82 ^ CD = 7E, 1F ^ E4 ^ 7E = 85, ...
static const std::vector<BYTE> kStarColourBlock = {0xCD, 0x7E, 0x85, 0xEA, 0x25, 0x7F, 0x54, 0x92};

TEST(VipReader, FlagsAndColoursUnscrambledWithTheKey)
{
    const std::vector<BYTE> vip = Vip(2, kStarColourBlock);
    BIN_FILE* f = g_BinOpenBytes(vip.data(), vip.size());
    CMdPointList points;
    CMdColorList colours;
    ASSERT_EQ(g_ReadVipStream(f, points, colours), 1);
    g_BinClose(f);
    EXPECT_EQ(Points(points), (std::vector<Pt>{{10, -5, 0}, {5, -5, 2}, {5, 123, 4}, {132, 123, 16}}));
    std::vector<COLORREF> c;
    for (POSITION p = colours.GetHeadPosition(); p;) c.push_back(colours.GetNext(p));
    EXPECT_EQ(c, (std::vector<COLORREF>{RGB(0xE3, 0x31, 0x1F), RGB(0xF7, 0xF3, 0xF7)}));
}

TEST(HusVipReaders, DamagedHeadersAndEveryPrefix)
{
    auto hus = [](const std::vector<BYTE>& b) {
        BIN_FILE* f = g_BinOpenBytes(b.data(), b.size());
        CMdPointList points;
        CMdColorList colours;
        const int r = g_ReadHusStream(f, points, colours);
        g_BinClose(f);
        if (!r) EXPECT_TRUE(points.IsEmpty() && colours.IsEmpty());
        return r;
    };
    auto vip = [](const std::vector<BYTE>& b) {
        BIN_FILE* f = g_BinOpenBytes(b.data(), b.size());
        CMdPointList points;
        CMdColorList colours;
        const int r = g_ReadVipStream(f, points, colours);
        g_BinClose(f);
        if (!r) EXPECT_TRUE(points.IsEmpty() && colours.IsEmpty());
        return r;
    };
    const std::vector<BYTE> good = Hus({1, 2});
    const std::vector<BYTE> goodVip = Vip(2);
    ASSERT_EQ(hus(good), 1);
    ASSERT_EQ(vip(goodVip), 1);
    struct Field {
        const char* what;
        size_t at;
        long long value;
    } fields[] = {
        {"negative stitch count", 4, -1},
        {"stitch count over the bound", 4, HUS_STITCH_MAX + 1},
        {"more stitches than the sections hold", 4, 5},
        {"negative colour count", 8, -2},
        {"colours past the first section", 8, 100},
        {"attribute section after the x section", 20, 0x7FFFFFFF},
        {"x section before the attributes", 24, 10},
        {"y section past the end", 28, 0x7FFFFFFF},
        {"y section before the x section", 28, 0},
    };
    for (const Field& field : fields) {
        std::vector<BYTE> bad = good, badVip = goodVip;
        PutInt(bad, field.at, field.value, 4);
        PutInt(badVip, field.at, field.value, 4);
        EXPECT_EQ(hus(bad), 0) << field.what;
        EXPECT_EQ(vip(badVip), 0) << field.what;
    }
    // Every prefix: refused, or read with its whole stitches.
    for (size_t n = 0; n < good.size(); ++n) hus(std::vector<BYTE>(good.begin(), good.begin() + (long)n));
    for (size_t n = 0; n < goodVip.size(); ++n) vip(std::vector<BYTE>(goodVip.begin(), goodVip.begin() + (long)n));
    // No stitch at all is a file read without points.
    std::vector<BYTE> none = good;
    PutInt(none, 4, 0, 4);
    EXPECT_EQ(hus(none), 1);
}

// The key covers 100 colours: a file announcing more gives those 100, unscrambled with the key,
// and what lies after them in the colour block is never read.
TEST(VipReader, MoreColoursThanTheKeyGiveTheKeysHundred)
{
    auto read = [](const std::vector<BYTE>& bytes, std::vector<COLORREF>& c) {
        BIN_FILE* f = g_BinOpenBytes(bytes.data(), bytes.size());
        CMdPointList points;
        CMdColorList colours;
        const int r = g_ReadVipStream(f, points, colours);
        g_BinClose(f);
        c.clear();
        for (POSITION p = colours.GetHeadPosition(); p;) c.push_back(colours.GetNext(p));
        EXPECT_EQ(points.GetCount(), 4);
        return r;
    };
    for (int announced : {100, 101, 150}) {
        std::vector<BYTE> vip = Vip(announced, kStarColourBlock);
        std::vector<COLORREF> c;
        ASSERT_EQ(read(vip, c), 1) << announced;
        ASSERT_EQ(c.size(), 100u) << announced;
        EXPECT_EQ(c[0], RGB(0xE3, 0x31, 0x1F));
        EXPECT_EQ(c[1], RGB(0xF7, 0xF3, 0xF7));
        // Colour 100 lies between raw bytes 0x55: it is the key's bytes 396-398 as they are.
        EXPECT_EQ(c[99], RGB(0xB5, 0x83, 0x9B)) << announced;
        // Other bytes after the key's colours change nothing.
        for (size_t i = 46 + 400; i < 46 + 4 * (size_t)announced; ++i) vip[i] = (BYTE)i;
        std::vector<COLORREF> again;
        ASSERT_EQ(read(vip, again), 1) << announced;
        EXPECT_EQ(again, c) << announced;
    }
}
