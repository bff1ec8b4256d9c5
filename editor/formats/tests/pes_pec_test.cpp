#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "formats/pes_pec.h"
#include "formats/tests/machine_test_support.h"
#include "model/nrvstyle.h"

using namespace machinetest;

namespace {

constexpr int O = DESIGN_ORIGIN;

struct Pt {
    double x, y;
    int flag;
    bool operator==(const Pt& o) const { return x == o.x && y == o.y && flag == o.flag; }
};
std::ostream& operator<<(std::ostream& os, const Pt& p) { return os << "(" << p.x << "," << p.y << "," << p.flag << ")"; }

// The move to the first stitch that most writers put first: 12-bit, both with the jump bit.
const std::vector<int> kStartMove = {0x90, 0x00, 0x90, 0x00};

// The stitch section: the colour count less one at 48, the thread indices from 49, the stitch
// block's 16-byte head at 512 (00 00, its 3-byte length, 31 FF F0, width, height, E0 01, B0 01),
// then the records from 528: a start move and the stitches.
std::vector<BYTE> Section(std::initializer_list<int> indices, const std::vector<int>& stitches,
                          const std::vector<int>& start = kStartMove)
{
    std::vector<BYTE> s(512, 0x20);
    s[48] = (BYTE)(indices.size() - 1);
    size_t at = 49;
    for (int i : indices) s[at++] = (BYTE)i;
    const size_t length = 16 + start.size() + stitches.size();
    Append(s, {0x00, 0x00, (int)(length & 0xFF), (int)(length >> 8), 0x00, 0x31, 0xFF, 0xF0, 0xF4, 0x01, 0xEE, 0x01,
               0xE0, 0x01, 0xB0, 0x01});
    for (const std::vector<int>* part : {&start, &stitches})
        for (int b : *part) s.push_back((BYTE)b);
    return s;
}

std::vector<BYTE> Pec(std::initializer_list<int> indices, const std::vector<int>& stitches,
                      const std::vector<int>& start = kStartMove)
{
    std::vector<BYTE> f = {'#', 'P', 'E', 'C', '0', '0', '0', '1'};
    const std::vector<BYTE> s = Section(indices, stitches, start);
    f.insert(f.end(), s.begin(), s.end());
    return f;
}

// A PES file with its section at offset 20.
std::vector<BYTE> Pes(std::initializer_list<int> indices, const std::vector<int>& stitches,
                      const std::vector<int>& start = kStartMove)
{
    std::vector<BYTE> f = {'#', 'P', 'E', 'S', '0', '0', '0', '1', 20, 0, 0, 0};
    f.resize(20, 0);
    const std::vector<BYTE> s = Section(indices, stitches, start);
    f.insert(f.end(), s.begin(), s.end());
    return f;
}

std::vector<Pt> ReadPec(const std::vector<BYTE>& bytes, std::vector<COLORREF>* colours = nullptr, int expect = 1)
{
    BIN_FILE* f = g_BinOpenBytes(bytes.data(), bytes.size());
    CMdPointList l;
    CMdColorList c;
    EXPECT_EQ(g_ReadPecStream(f, l, c), expect);
    g_BinClose(f);
    if (expect == 0) EXPECT_TRUE(l.IsEmpty() && c.IsEmpty());
    if (colours)
        for (POSITION p = c.GetHeadPosition(); p;) colours->push_back(c.GetNext(p));
    std::vector<Pt> v;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const CMdPoint& m = l.GetNext(p);
        v.push_back({m.x, m.y, m.flag});
    }
    return v;
}

int ReadPes(const std::vector<BYTE>& bytes, CPesBlockList& blocks)
{
    BIN_FILE* f = g_BinOpenBytes(bytes.data(), bytes.size());
    const int r = g_ReadPesStream(f, blocks);
    g_BinClose(f);
    return r;
}

// Every stitch of the blocks, the block number as the flag's place.
std::vector<Pt> Flat(const CPesBlockList& blocks)
{
    std::vector<Pt> v;
    for (const PES_BLOCK& b : blocks)
        for (const PES_STITCH& s : b.m_listStitch) v.push_back({s.x, s.y, s.m_byFlag});
    return v;
}

// Values at their limits, the 12-bit flags, FF 01 as a move, a colour change and the end mark
// (bytes after it are not read).
const std::initializer_list<int> kStitches = {
    0x3F, 0x40,              // 63, -64
    0x7F, 0x00,              // -1, 0
    0x87, 0xFF, 0x00,        // 12-bit 2047, 0
    0x88, 0x00, 0x01,        // 12-bit -2048, 1
    0xFF, 0x01, 0x00,        // 12-bit -255 with the jump bit, 0
    0x90, 0x05, 0xA0, 0x03,  // jump bit in dx, trim bit in dy: the dy byte decides
    0x90, 0x05, 0x80, 0x03,  // jump bit in dx, none in dy: stays a jump
    0xFE, 0xB0, 0x00,        // colour change
    0x01, 0x7E,              // 1, -2
    0xFF, 0x00,              // end
    0x01, 0x01,
};

}  // namespace

TEST(PecThreads, TableAndIndices)
{
    EXPECT_STREQ(g_PecThreadTable[0].m_pszName, "Unknown");
    EXPECT_STREQ(g_PecThreadTable[5].m_pszName, "Red");
    EXPECT_STREQ(g_PecThreadTable[57].m_pszName, "Flesh Pink");
    EXPECT_STREQ(g_PecThreadTable[64].m_pszName, "Applique");
    EXPECT_STREQ(g_PecThreadTable[64].m_pszCode, "");
    EXPECT_EQ(g_PecThreadTable[1].m_clrThread, RGB(14, 31, 124));
    // Indices modulo 65, taken as unsigned bytes.
    EXPECT_EQ(g_PecThreadColor(0), RGB(0, 0, 0));
    EXPECT_EQ(g_PecThreadColor(65), g_PecThreadColor(0));
    EXPECT_EQ(g_PecThreadColor(200), RGB(237, 23, 31));
    EXPECT_EQ(g_PecThreadColor(130), RGB(0, 0, 0));
    EXPECT_EQ(g_PecThreadColor(255), g_PecThreadTable[255 % 65].m_clrThread);
}

TEST(PecReader, MovesFlagsAndColourChanges)
{
    std::vector<COLORREF> colours;
    const std::vector<Pt> pts = ReadPec(Pec({1, 200, 130}, kStitches), &colours);
    EXPECT_EQ(colours, (std::vector<COLORREF>{RGB(14, 31, 124), RGB(237, 23, 31), RGB(0, 0, 0)}));
    const std::vector<Pt> want = {
        {63, -64, 0}, {62, -64, 0}, {2109, -64, 0}, {61, -63, 0}, {-194, -63, 1},
        {-189, -60, MD_TRIM}, {-184, -57, 1}, {-184, -57, 4}, {-183, -59, 0},
    };
    EXPECT_EQ(pts, want);

    // A colour change before any point adds none.
    EXPECT_EQ(ReadPec(Pec({0}, {0xFE, 0xB0, 0x00, 0x02, 0x03, 0xFF, 0x00})), (std::vector<Pt>{{2, 3, 0}}));
}

TEST(PesReader, BlocksAndThreads)
{
    CPesBlockList blocks;
    ASSERT_EQ(ReadPes(Pes({1, 200}, kStitches), blocks), 1);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].m_nThread, 1);
    EXPECT_EQ(blocks[0].m_clrThread, RGB(14, 31, 124));
    EXPECT_EQ(blocks[0].m_nStitches, 7);
    EXPECT_EQ(blocks[1].m_nThread, 200);
    EXPECT_EQ(blocks[1].m_clrThread, RGB(237, 23, 31));
    EXPECT_EQ(blocks[1].m_nStitches, 1);
    // Flag 4 where either value took the 12-bit form.
    EXPECT_EQ(Flat(blocks), (std::vector<Pt>{{63, -64, 0}, {62, -64, 0}, {2109, -64, 4}, {61, -63, 4}, {-194, -63, 4},
                                             {-189, -60, 4}, {-184, -57, 4}, {-183, -59, 0}}));

    // A colour change first gives an empty first block; blocks past the index list are
    // "Unknown"; the end of the file without an end mark closes the open block.
    blocks.clear();
    ASSERT_EQ(ReadPes(Pes({7}, {0xFE, 0xB0, 0x00, 0x01, 0x01, 0xFE, 0xB0, 0x00, 0x02, 0x02}), blocks), 1);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].m_nStitches, 0);
    EXPECT_EQ(blocks[0].m_nThread, 7);
    EXPECT_EQ(blocks[1].m_nThread, 0);
    EXPECT_EQ(blocks[2].m_nThread, 0);
    EXPECT_EQ(blocks[2].m_clrThread, RGB(0, 0, 0));
    EXPECT_EQ(Flat(blocks), (std::vector<Pt>{{1, 1, 0}, {3, 3, 0}}));
}

// The records start right after the stitch block's 16-byte head. A writer's first stitches there
// are kept, a long 12-bit second stitch keeps the reading in step, and a first move with the jump
// or trim bit only takes the needle to the first stitch: it adds no point.
TEST(PesPecReaders, RecordsStartAfterTheBlockHead)
{
    std::vector<int> run = {0x00, 0x00};  // a stitch at the origin, then 39 of 2.5 mm
    for (int i = 0; i < 39; ++i) run.insert(run.end(), {0x19, 0x00});
    run.insert(run.end(), {0xFF, 0x00});
    std::vector<int> longSecond = {0x00, 0x00, 0x80, 0x5A, 0x00};  // 9 mm, x in 12-bit form
    for (int i = 0; i < 5; ++i) longSecond.insert(longSecond.end(), {0x0A, 0x00});
    longSecond.insert(longSecond.end(), {0xFF, 0x00});
    const std::vector<int> short2 = {0x7F, 0x01, 0x17, 0x0E, 0xFF, 0x00};
    struct Case {
        const char* name;
        std::vector<int> start, records;
        std::vector<Pt> head;  // the first points
        size_t count;
    } cases[] = {
        {"stitch at the origin first", {}, run, {{0, 0, 0}, {25, 0, 0}, {50, 0, 0}}, 40},
        {"9 mm second stitch", {}, longSecond, {{0, 0, 0}, {90, 0, 0}, {100, 0, 0}}, 7},
        {"jump to the first stitch", {0x90, 0xB2, 0x91, 0xB1}, short2, {{177, 434, 0}, {200, 448, 0}}, 2},
        {"trim to the first stitch", {0xAC, 0x20, 0xA0, 0xF6}, short2, {{-993, 247, 0}, {-970, 261, 0}}, 2},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> pec = Pec({5}, c.records, c.start), pes = Pes({5}, c.records, c.start);
        EXPECT_TRUE(g_IsWholePecFile(pec)) << c.name;
        EXPECT_TRUE(g_IsWholePesFile(pes)) << c.name;
        const std::vector<Pt> pts = ReadPec(pec);
        ASSERT_EQ(pts.size(), c.count) << c.name;
        EXPECT_TRUE(std::equal(c.head.begin(), c.head.end(), pts.begin())) << c.name << " " << pts[0];
        // Every point a stitch: the start move is none of them.
        for (const Pt& p : pts) EXPECT_EQ(p.flag, 0) << c.name;

        CPesBlockList blocks;
        ASSERT_EQ(ReadPes(pes, blocks), 1) << c.name;
        ASSERT_EQ(blocks.size(), 1u) << c.name;
        ASSERT_EQ(blocks[0].m_listStitch.size(), c.count) << c.name;
        for (size_t i = 0; i < c.count; ++i) {
            const PES_STITCH& st = blocks[0].m_listStitch[i];
            EXPECT_EQ(st.x, pts[i].x) << c.name << " " << i;
            EXPECT_EQ(st.y, pts[i].y) << c.name << " " << i;
            EXPECT_EQ(st.m_byMove, 0) << c.name << " " << i;
        }
    }
}

TEST(PesPecReaders, HeadersPointingPastTheEndAndEveryPrefix)
{
    // The PES section offset: negative, or leaving no whole head before the end.
    std::vector<BYTE> pes = Pes({1, 200}, kStitches);
    CPesBlockList blocks;
    for (long long offset : {-1LL, 0x7FFFFFFFLL, (long long)pes.size() - 527, 0x80000000LL}) {
        std::vector<BYTE> bad = pes;
        for (int i = 0; i < 4; ++i) bad[8 + i] = (BYTE)((unsigned long long)offset >> (8 * i));
        EXPECT_EQ(ReadPes(bad, blocks), 0) << offset;
        EXPECT_TRUE(blocks.empty());
    }

    // Every prefix: refused while the head is cut, else read to the last whole item.
    const std::vector<BYTE> pec = Pec({1, 200}, kStitches);
    const std::vector<Pt> whole = ReadPec(pec);
    CPesBlockList all;
    ASSERT_EQ(ReadPes(pes, all), 1);
    const std::vector<Pt> wholePes = Flat(all);
    for (size_t n = 0; n < pec.size(); ++n) {
        std::vector<BYTE> cut(pec.begin(), pec.begin() + (long)n);
        const std::vector<Pt> got = ReadPec(cut, nullptr, n < 8 + 528 ? 0 : 1);
        ASSERT_LE(got.size(), whole.size()) << n;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin())) << n;

        std::vector<BYTE> cutPes(pes.begin(), pes.begin() + (long)std::min(n + 12, pes.size()));
        CPesBlockList b;
        ASSERT_EQ(ReadPes(cutPes, b), cutPes.size() < 20 + 528 ? 0 : 1) << n;
        const std::vector<Pt> flat = Flat(b);
        ASSERT_LE(flat.size(), wholePes.size()) << n;
        EXPECT_TRUE(std::equal(flat.begin(), flat.end(), wholePes.begin())) << n;
    }
}

TEST(PesImport, JumpAndTrimBitsColourChangesAndPalette)
{
    // Three blocks, each 12-bit move with the jump bit: a first move, a move after a colour
    // change; thread indices 1, 130 and 200.
    CPesBlockList blocks;
    ASSERT_EQ(ReadPes(Pes({1, 130, 200}, {0x90, 0x0A, 0x00, 0x0A, 0x00, 0xFE, 0xB0, 0x00, 0x90, 0x64, 0x00, 0x0A,
                                          0x0A, 0xFE, 0xB0, 0x00, 0x05, 0x05, 0xFF, 0x00}),
                      blocks),
              1);
    CStitchPosList out;
    CList<int, int> palette;
    ASSERT_EQ(g_ConvertPesBlocks(blocks, out, palette), 1);
    // x 1000..13500, y 0..1500 centred on the origin, the centre taken down to a whole 0.1 mm
    // step from the first stitch (7250 to 7200, 750 to 700), so every stitch stays on the file's grid.
    const int ox = O - 7200, oy = O - 700;
    // Each change follows its block's last stitch, at its place.
    EXPECT_EQ(Vec(out), (std::vector<CStitchPos>{
                            S(ox + 1000, oy, 0, 0, 2),  // a jump sews nothing
                            S(ox + 2000, oy),
                            S(ox + 2000, oy, 8, 0, 1, 1),
                            S(ox + 12000, oy, 0, 0, 2),  // one jump, as the PEC import makes it
                            S(ox + 13000, oy + 1000),
                            S(ox + 13000, oy + 1000, 8, 0, 1, 2),
                            S(ox + 13500, oy + 1500),
                        }));
    std::vector<int> colours;
    for (POSITION p = palette.GetHeadPosition(); p;) colours.push_back(palette.GetNext(p));
    EXPECT_EQ(colours, (std::vector<int>{(int)RGB(14, 31, 124), (int)RGB(0, 0, 0), (int)RGB(237, 23, 31)}));

    // The trim bit (0x20) ends the part: a jump with the trim code. A 12-bit move without either
    // bit is a long sewn stitch (7 mm, a wide satin column), with no jumps before it; the dy byte
    // decides as in PEC.
    blocks.clear();
    ASSERT_EQ(ReadPes(Pes({1}, {0x0A, 0x00, 0xA0, 0x50, 0x00, 0x0A, 0x00, 0x80, 0x46, 0x00, 0x90, 0x05, 0x80, 0x03,
                                0xFF, 0x00}),
                      blocks),
              1);
    out.RemoveAll();
    palette.RemoveAll();
    ASSERT_EQ(g_ConvertPesBlocks(blocks, out, palette), 1);
    const std::vector<CStitchPos> t = Vec(out);
    ASSERT_EQ(t.size(), 5u);
    const int kinds[5] = {1, 2, 1, 1, 2}, attrs[5] = {0, 25, 0, 0, 0};
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].nStitchKind, kinds[i]) << i;
        EXPECT_EQ(t[i].nAttrCode, attrs[i]) << i;
        EXPECT_EQ(t[i].nFuncCode, 0) << i;
    }
    EXPECT_EQ(t[3].x - t[2].x, 7000);

    // Needles run 1..19, then 0.
    CPesBlockList many(22);
    for (PES_BLOCK& b : many) b.m_listStitch.push_back(PES_STITCH());
    out.RemoveAll();
    palette.RemoveAll();
    ASSERT_EQ(g_ConvertPesBlocks(many, out, palette), 1);
    std::vector<int> needles;
    for (const CStitchPos& s : Vec(out))
        if (s.nFuncCode == 8) needles.push_back(s.nNeedle);
    EXPECT_EQ(needles.size(), 21u);
    EXPECT_EQ(needles[18], 19);
    EXPECT_EQ(needles[19], 0);
    EXPECT_EQ(palette.GetCount(), 22);

    // A colour block without stitches, between two others or last, takes no colour and changes
    // none: one change between the two sewn blocks, none after the last.
    for (size_t at : {1u, 2u}) {
        CPesBlockList gap(3);
        gap[0].m_clrThread = RGB(1, 2, 3);
        gap[0].m_listStitch = {PES_STITCH{0, 0, 0}, PES_STITCH{10, 0, 0}};
        gap[at].m_clrThread = RGB(7, 8, 9);
        gap[3 - at].m_clrThread = RGB(4, 5, 6);
        gap[3 - at].m_listStitch = {PES_STITCH{10, 10, 0}, PES_STITCH{20, 10, 0}};
        out.RemoveAll();
        palette.RemoveAll();
        ASSERT_EQ(g_ConvertPesBlocks(gap, out, palette), 1);
        const std::vector<CStitchPos> v = Vec(out);
        ASSERT_EQ(v.size(), 5u) << at;
        for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].nFuncCode, i == 2 ? 8 : 0) << at << " " << i;
        EXPECT_EQ(v[2].nNeedle, 1);
        std::vector<int> c;
        for (POSITION p = palette.GetHeadPosition(); p;) c.push_back(palette.GetNext(p));
        EXPECT_EQ(c, (std::vector<int>{(int)RGB(1, 2, 3), (int)RGB(4, 5, 6)})) << at;
    }

    // Nothing to import, or a design wider than the span: nothing handed over.
    out.RemoveAll();
    palette.RemoveAll();
    EXPECT_EQ(g_ConvertPesBlocks(CPesBlockList(2), out, palette), 0);
    CPesBlockList wide(1);
    wide[0].m_listStitch = {PES_STITCH{0, 0, 0}, PES_STITCH{10000001, 0, 0}};
    EXPECT_EQ(g_ConvertPesBlocks(wide, out, palette), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(palette.IsEmpty());
}

// A PES file and its PEC twin (the same stitch section) import to the same stitches: every
// block keeps its last stitch, the colour change following it, as do the trim and the jump that
// start the next blocks.
TEST(PesImport, EveryStitchOfThePecTwin)
{
    const std::vector<int> records = {
        0x0A, 0x00, 0x0A, 0x00, 0x0A, 0x0A,  // three stitches
        0xFE, 0xB0, 0x00,                    // colour change
        0xA0, 0x50, 0xA0, 0x00,              // trim, 8 mm to the right
        0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00,  // a stitch where it lands, two more
        0xFE, 0xB0, 0x00,                    // colour change
        0x90, 0x64, 0x00,                    // jump, 10 mm
        0x0A, 0x00, 0x05, 0x05,              // two stitches
        0xFF, 0x00,
    };
    CPesBlockList blocks;
    ASSERT_EQ(ReadPes(Pes({1, 5, 13}, records), blocks), 1);
    ASSERT_EQ(blocks.size(), 3u);
    CStitchPosList pes, pec;
    CList<int, int> palette;
    ASSERT_EQ(g_ConvertPesBlocks(blocks, pes, palette), 1);

    const std::vector<BYTE> twin = Pec({1, 5, 13}, records);
    BIN_FILE* f = g_BinOpenBytes(twin.data(), twin.size());
    CMdPointList points;
    CMdColorList colours;
    ASSERT_EQ(g_ReadPecStream(f, points, colours), 1);
    g_BinClose(f);
    ASSERT_EQ(g_ConvertForeignPoints(points, pec), 1);

    const std::vector<CStitchPos> v = Vec(pes);
    EXPECT_EQ(v, Vec(pec));
    int sewn = 0, changes = 0, trims = 0;
    for (const CStitchPos& s : v) {
        sewn += s.nStitchKind == 1 && s.nFuncCode == 0;
        changes += s.nFuncCode == 8;
        trims += s.nAttrCode == 25;
    }
    EXPECT_EQ(sewn, 8);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(trims, 1);
    std::vector<int> c;
    for (POSITION p = palette.GetHeadPosition(); p;) c.push_back(palette.GetNext(p));
    EXPECT_EQ(c, (std::vector<int>{(int)RGB(14, 31, 124), (int)RGB(237, 23, 31), (int)RGB(255, 255, 0)}));
}

TEST(PesPecPreview, OnePenPerBlockFromTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const char* name, const std::vector<BYTE>& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), (qint64)bytes.size());
        return CString::FromUtf8(path.toStdString());
    };
    auto rows = [](const CBitmap& bitmap) {
        const QImage& img = *bitmap.GetImage();
        std::vector<COLORREF> v;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                const COLORREF r = RGB(qRed(c), qGreen(c), qBlue(c));
                if (r != RGB(192, 192, 192)) {
                    v.push_back(r);
                    break;
                }
            }
        return v;
    };
    // Two horizontal lines 40 rows apart, a colour change between them.
    const std::initializer_list<int> lines = {0x00, 0x00, 0x14, 0x00, 0xFE, 0xB0, 0x00, 0x6C, 0x28, 0x14, 0x00, 0xFF, 0x00};
    CDC dc;
    int colours = -1, stitches = -1;
    std::unique_ptr<CBitmap> b(g_GetPesPreviewBitmap(write("a.pes", Pes({5, 13}, lines)), &dc, CRect(0, 0, 40, 50),
                                                     &colours, &stitches));
    ASSERT_TRUE(b);
    EXPECT_EQ(colours, 2);  // its two blocks
    EXPECT_EQ(stitches, 4);
    // No line joins the blocks: only their two rows are drawn.
    EXPECT_EQ(rows(*b), (std::vector<COLORREF>{RGB(237, 23, 31), RGB(255, 255, 0)}));

    // PEC: the colour-list preview, the colour change ending the first block.
    b.reset(g_GetPecPreviewBitmap(write("a.pec", Pec({5, 13}, lines)), &dc, CRect(0, 0, 40, 50), &colours, &stitches));
    ASSERT_TRUE(b);
    EXPECT_EQ(colours, 2);  // its two thread colours
    EXPECT_EQ(stitches, 5);
    EXPECT_EQ(rows(*b), (std::vector<COLORREF>{RGB(237, 23, 31), RGB(255, 255, 0)}));

    // PES counts the blocks that hold a stitch: one thread, and a colour change before the
    // first stitch (an empty first block) adds none.
    for (const auto& [name, bytes] : {std::pair{"one.pes", Pes({5}, {0x00, 0x00, 0x14, 0x00, 0xFF, 0x00})},
                                      {"late.pes", Pes({5, 13}, {0xFE, 0xB0, 0x00, 0x00, 0x00, 0x14, 0x00, 0xFF, 0x00})}}) {
        b.reset(g_GetPesPreviewBitmap(write(name, bytes), &dc, CRect(0, 0, 40, 50), &colours, &stitches));
        ASSERT_TRUE(b) << name;
        EXPECT_EQ(colours, 1) << name;
        EXPECT_EQ(stitches, 2) << name;
    }

    // No stitch: PES gives a grey picture counting no thread, PEC none.
    b.reset(g_GetPesPreviewBitmap(write("empty.pes", Pes({5}, {0xFF, 0x00})), &dc, CRect(0, 0, 40, 50), &colours,
                                  &stitches));
    ASSERT_TRUE(b);
    EXPECT_EQ(colours, 0);
    EXPECT_EQ(stitches, 0);
    EXPECT_TRUE(rows(*b).empty());
    colours = stitches = -1;
    EXPECT_EQ(g_GetPecPreviewBitmap(write("empty.pec", Pec({5}, {0xFF, 0x00})), &dc, CRect(0, 0, 40, 50), &colours,
                                    &stitches),
              nullptr);
    EXPECT_EQ(g_GetPesPreviewBitmap(write("cut.pes", std::vector<BYTE>(100, 0)), &dc, CRect(0, 0, 40, 50), &colours,
                                    &stitches),
              nullptr);
    EXPECT_EQ(colours, -1);
    EXPECT_EQ(stitches, -1);
}
