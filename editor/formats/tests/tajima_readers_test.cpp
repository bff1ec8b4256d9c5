#include <gtest/gtest.h>

#include <vector>

#include "formats/dsb_dsz_tbf.h"
#include "formats/dst_file.h"
#include "formats/machine_stitches.h"
#include "formats/sequin_signals.h"
#include "formats/tests/machine_test_support.h"
#include "model/nrvstyle.h"

using namespace machinetest;

namespace {

constexpr int O = DESIGN_ORIGIN;
constexpr int kSequin[11] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
constexpr int kBead[11] = {30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51};

typedef int (*Reader)(const BYTE*, size_t, CStitchPosList&);
typedef void (*Writer)(CStitchPosList&, const TAJIMA_HEADER&, const int*, const int*, std::vector<BYTE>&);

std::vector<CStitchPos> Read(Reader read, const std::vector<BYTE>& file, int expect = 1)
{
    CStitchPosList out;
    EXPECT_EQ(read(file.data(), file.size(), out), expect);
    return Vec(out);
}

// The record after a start stitch at 0, read alone: its codes, and its move in 0.1 mm.
struct Got {
    int func, attr, kind, needle, dx, dy;
};
Got One(Reader read, std::initializer_list<int> record, size_t header = 512)
{
    std::vector<BYTE> file(header, ' ');
    // A first record of zero movement that is a plain stitch in every format of the family.
    if (read == g_ReadDsbData) Append(file, {0xE0, 0x00, 0x00});
    else if (read == g_ReadDszData) Append(file, {0x00, 0x00, 0x80});
    else Append(file, {0x00, 0x00, 0x03});
    Append(file, record);
    Append(file, {0x00, 0x00, 0x00});  // padding past the minimum size; an end in DST
    const std::vector<CStitchPos> v = Read(read, file);
    if (v.size() < 2) return {-1, -1, -1, -1, 0, 0};
    return {v[1].nFuncCode, v[1].nAttrCode, v[1].nStitchKind, v[1].nNeedle, (v[1].x - v[0].x) / 100,
            -(v[1].y - v[0].y) / 100};
}

void ExpectGot(const Got& g, int func, int attr, int kind, int dx = 0, int dy = 0)
{
    EXPECT_EQ(g.func, func);
    EXPECT_EQ(g.attr, attr);
    EXPECT_EQ(g.kind, kind);
    EXPECT_EQ(g.dx, dx);
    EXPECT_EQ(g.dy, dy);
}

size_t Count(Reader read, std::initializer_list<int> records)
{
    CStitchPosList out;
    std::vector<BYTE> file = File(records);
    Append(file, {0x1A});
    read(file.data(), file.size(), out);
    return (size_t)out.GetCount();
}

// Writes through the document's steps and reads back.
CNrvStyle& Style()
{
    static CNrvStyle* style = new CNrvStyle();
    return *style;
}

std::vector<CStitchPos> RoundTrip(Writer write, Reader read, CStitchPosList list)
{
    g_PrepareSequinSignals(list, kSequin, kBead);
    Style().SplitLongStitchesForExport(list, write == g_WriteDstData ? DST_MAX_MOVE_NO81 : 0);
    std::vector<BYTE> bytes;
    write(list, TAJIMA_HEADER(), kSequin, kBead, bytes);
    return Read(read, bytes);
}

// Read positions relative to the first, in 0.1 mm with y downwards.
std::vector<CPoint> Steps(const std::vector<CStitchPos>& v)
{
    std::vector<CPoint> p;
    for (const CStitchPos& s : v) p.emplace_back((s.x - v[0].x) / 100, (s.y - v[0].y) / 100);
    return p;
}

}  // namespace

TEST(DstReader, ControlBytes)
{
    ExpectGot(One(g_ReadDstData, {0x00, 0x00, 0x83}), 0, 0, 5);
    ExpectGot(One(g_ReadDstData, {0x01, 0x00, 0x83}), 0, 0, 2, 1);
    ExpectGot(One(g_ReadDstData, {0x00, 0x00, 0x87}), 0, 0, 2, 81);   // our own 8.1 mm jumps stay jumps
    ExpectGot(One(g_ReadDstData, {0x00, 0x00, 0xC7}), 8, 0, 1, 81);   // a colour change keeps its ±81
    ExpectGot(One(g_ReadDstData, {0x00, 0x00, 0x04}), 0, 0, 1, 81);
    ExpectGot(One(g_ReadDstData, {0x00, 0x00, 0x03}), 0, 0, 1);
    ExpectGot(One(g_ReadDstData, {0x01, 0x00, 0x80}), 0, 0, 2, 1);    // other 0x80..0xBF: moved is a jump
    ExpectGot(One(g_ReadDstData, {0x00, 0x00, 0x81}), 0, 0, 1);        // not moved, a stitch
    ExpectGot(One(g_ReadDstData, {0x81, 0x00, 0x43}), 9, 0, 1, 1, 1);  // first sequin signal: on
    EXPECT_EQ(Count(g_ReadDstData, {0, 0, 3, 0, 0, 0xF3, 0, 0, 3}), 1u);
    EXPECT_EQ(Count(g_ReadDstData, {0, 0, 3, 0x01, 0x00, 0x00, 0, 0, 3}), 1u);
    // Sequin signals alternate; needles count 1..19, then 0, on every stitch after the change.
    std::vector<BYTE> f = File({0, 0, 3, 0, 0, 0x43, 0, 0, 0x43, 0, 0, 0x43});
    for (int i = 0; i < 21; ++i) Append(f, {0, 0, 0xC3});
    Append(f, {0x01, 0, 0x03});
    const std::vector<CStitchPos> v = Read(g_ReadDstData, f);
    ASSERT_EQ(v.size(), 26u);
    EXPECT_EQ(v[1].nFuncCode, 9);
    EXPECT_EQ(v[2].nFuncCode, 10);
    EXPECT_EQ(v[3].nFuncCode, 9);
    EXPECT_EQ(v[4].nNeedle, 1);
    EXPECT_EQ(v[22].nNeedle, 19);
    EXPECT_EQ(v[23].nNeedle, 0);
    EXPECT_EQ(v[25].nNeedle, 1);
    EXPECT_EQ(v[25].nFuncCode, 0);
}

TEST(DsbReader, ControlBytes)
{
    ExpectGot(One(g_ReadDsbData, {0x80, 0x02, 0x01}), 0, 0, 1, 1, 2);
    // A plain record that does not move is a stitch on the same place, as in DST and DSZ.
    ExpectGot(One(g_ReadDsbData, {0xE0, 0x00, 0x00}), 0, 0, 1);
    ExpectGot(One(g_ReadDsbData, {0x80, 0x00, 0x00}), 0, 0, 1);
    ExpectGot(One(g_ReadDsbData, {0xE0, 0x01, 0x02}), 0, 0, 1, -2, -1);
    ExpectGot(One(g_ReadDsbData, {0x81, 0x00, 0x00}), 0, 0, 5);
    ExpectGot(One(g_ReadDsbData, {0xE1, 0x01, 0x00}), 0, 0, 2, 0, -1);
    ExpectGot(One(g_ReadDsbData, {0xE8, 0x00, 0x00}), 8, 0, 1);
    ExpectGot(One(g_ReadDsbData, {0x88, 0x00, 0x05}), 8, 0, 1, 5);
    ExpectGot(One(g_ReadDsbData, {0x43, 0x00, 0x00}), 9, 0, 1);
    EXPECT_EQ(Count(g_ReadDsbData, {0xE0, 0, 0, 0xF8, 0, 0, 0x80, 0, 1}), 1u);
    EXPECT_EQ(Count(g_ReadDsbData, {0xE0, 0, 0, 0x00, 0, 0, 0x80, 0, 1}), 1u);
    // A jump inside a sequin section is a drop; the drops do not merge.
    const std::vector<CStitchPos> v = Read(g_ReadDsbData, File({0xE0, 0, 0, 0x43, 0, 0, 0x81, 0, 0, 0xE1, 0, 0, 0x43,
                                                                0, 0, 0x81, 0, 0, 0x00, 0, 0}));
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[2].nAttrCode, 30);
    EXPECT_EQ(v[3].nAttrCode, 30);
    EXPECT_EQ(v[3].nStitchKind, 1);
    EXPECT_EQ(v[5].nStitchKind, 5);
    // The trim E7 ends a part: a jump with the trim code; the plain record after it is read by its
    // own bytes, a stitch of 5.8 mm. Inside a sequin section E7 is a drop.
    const std::vector<CStitchPos> t = Read(g_ReadDsbData, File({0xE0, 0, 0, 0xE7, 0, 0, 0x80, 0, 0x3A, 0x80, 0, 0x0A,
                                                                0x43, 0, 0, 0xE7, 0, 0, 0x00, 0, 0}));
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[1].nStitchKind, 2);
    EXPECT_EQ(t[1].nAttrCode, 25);
    EXPECT_EQ(t[2].nStitchKind, 1);
    EXPECT_EQ(t[2].x - t[1].x, 5800);
    EXPECT_EQ(t[3].nStitchKind, 1);
    EXPECT_EQ(t[5].nAttrCode, 30);
    // An invalid record refuses the whole file.
    Read(g_ReadDsbData, File({0xE0, 0, 0, 0x00, 0x90, 0x90, 0xE0, 0, 0}), 0);
}

TEST(DszReader, ControlBytes)
{
    ExpectGot(One(g_ReadDszData, {0x02, 0x01, 0x80}), 0, 0, 1, 1, 2);
    ExpectGot(One(g_ReadDszData, {0x00, 0x01, 0x81}), 0, 24, 2, 1);  // a jump before any mode code
    ExpectGot(One(g_ReadDszData, {0x00, 0x00, 0x82}), 15, 0, 1);
    ExpectGot(One(g_ReadDszData, {0x00, 0x00, 0x85}), 8, 0, 1);      // 0x85..0x8F: colour change
    ExpectGot(One(g_ReadDszData, {0x00, 0x00, 0x92}), 8, 0, 1);
    ExpectGot(One(g_ReadDszData, {0x00, 0x00, 0x96}), 25, 0, 1);
    ExpectGot(One(g_ReadDszData, {0x00, 0x00, 0x9A}), 0, 25, 2);  // the trim sews nothing
    ExpectGot(One(g_ReadDszData, {0x00, 0x00, 0x9C}), 13, 0, 1);
    ExpectGot(One(g_ReadDszData, {0x00, 0x00, 0x94}), 9, 0, 1);
    ExpectGot(One(g_ReadDszData, {0x00, 0x00, 0x9E}), 10, 0, 1);
    EXPECT_EQ(Count(g_ReadDszData, {0, 0, 0x80, 0, 0, 0x90, 0, 1, 0x80}), 1u);
    // Mode codes steer the jumps: after 0x94 a jump is a drop; after 0x9E twice a plain jump.
    const std::vector<CStitchPos> v = Read(
        g_ReadDszData, File({0, 0, 0x80, 0, 0, 0x94, 0, 1, 0x81, 0, 0, 0x9E, 0, 0, 0x9E, 0, 0, 0x9E, 0, 1, 0x81, 0, 0,
                             0x81, 0, 0, 0x90}));
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[2].nAttrCode, 30);
    EXPECT_EQ(v[3].nFuncCode, 10);  // bit 0 was clear: set it
    EXPECT_EQ(v[4].nFuncCode, 10);  // bit 4 was clear: set it
    EXPECT_EQ(v[5].nFuncCode, 0);   // both set: a stitch
    EXPECT_EQ(v[6].nStitchKind, 2);
    EXPECT_EQ(v[7].nStitchKind, 5);
    // 00 00 F3, our writers' end record, ends the design as in DST, whatever follows it.
    EXPECT_EQ(Count(g_ReadDszData, {0, 0, 0x80, 0, 1, 0x80, 0, 0, 0xF3}), 2u);
    EXPECT_EQ(Count(g_ReadDszData, {0, 0, 0x80, 0, 0, 0xF3, 0, 1, 0x80}), 1u);
    // With its sign bits or bit 0 the key 0x92 is still a colour change.
    ExpectGot(One(g_ReadDszData, {0x00, 0x00, 0xF2}), 8, 0, 1);
    Read(g_ReadDszData, File({0, 0, 0x80, 0x90, 0x90, 0x00, 0, 0, 0x80}), 0);
}

TEST(TbfReader, ControlBytes)
{
    struct Case {
        int control, func, attr, kind;
    } cases[] = {{0x40, 15, 0, 1}, {0x50, 15, 0, 1}, {0x4D, 9, 0, 1},  {0x69, 0, 31, 1}, {0x81, 8, 0, 1},
                 {0x86, 0, 25, 2}, {0x87, 0, 25, 2}, {0x88, 10, 0, 1}, {0x89, 0, 30, 1}, {0x8C, 29, 0, 1},
                 {0x8D, 28, 0, 1}, {0x90, 0, 0, 2},  {0x00, 0, 0, 1}};
    for (const Case& c : cases) ExpectGot(One(g_ReadTbfData, {0x01, 0x02, c.control}, 1536), c.func, c.attr, c.kind, 1, 2);
    ExpectGot(One(g_ReadTbfData, {0x80, 0x81, 0x00}, 1536), 0, 0, 1, 128, -127);
    std::vector<BYTE> f = File({0, 0, 0, 1, 0, 0, 0, 0, 0x8F, 1, 0, 0}, 1536);
    EXPECT_EQ(Read(g_ReadTbfData, f).size(), 2u);
    // Records start at 1536; a file of 1539 bytes is too short.
    Read(g_ReadTbfData, File({0, 0, 0}, 1536), 0);
}

TEST(TajimaReaders, CentredAndCut)
{
    // Centred on the design origin, the centre taken down to a whole 0.1 mm step (a design 0.9 mm
    // wide has its middle between two steps); a point-sized design counts as one unit wide.
    std::vector<CStitchPos> v = Read(g_ReadDstData, File({0x01, 0, 0x03, 0x04, 0, 0x03, 0x04, 0x00}));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].x, O - 400);
    EXPECT_EQ(v[1].x, O + 500);
    EXPECT_EQ(v[0].y, O);
    v = Read(g_ReadDsbData, File({0xE0, 0, 0, 0xE0, 0, 0, 0x00}));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].x, O);
    EXPECT_EQ(v[0].y, O);
    // 515 bytes are too short; a record cut short and its tail are left unread.
    Read(g_ReadDstData, File({0x01, 0x00, 0x03}), 0);
    EXPECT_EQ(Read(g_ReadDstData, File({0x01, 0x00, 0x03, 0x01, 0x00})).size(), 1u);
    // No stitch before the end refuses the file.
    Read(g_ReadDstData, File({0x00, 0x00, 0xF3, 0x01, 0x00, 0x03}), 0);
}

// A design wider than 1,000,000,000 units is refused before its positions become ints.
TEST(TajimaReaders, TooWideIsRefused)
{
    // 81,000 DSB records of 255 steps: 2,065,500,000 units.
    std::vector<BYTE> f(512, ' ');
    for (int i = 0; i < 81000; ++i) Append(f, {0x80, 0x00, 0xFF});
    Read(g_ReadDsbData, f, 0);
    f.resize(512 + 3 * 39000);  // 994,500,000 units
    EXPECT_EQ(Read(g_ReadDsbData, f).size(), 39000u);
}

// Every prefix of a written fixture is refused or read to its last whole record.
TEST(TajimaReaders, EveryPrefix)
{
    CStitchPosList list = List({S(O, O), S(O + 1000, O), S(O + 16000, O, 0, 0, 2), S(O + 16000, O, 8, 0, 1, 1),
                                S(O + 16000, O + 500, 9), S(O + 16200, O + 500, 0, 47), S(O + 16400, O + 500, 10),
                                S(O + 17000, O + 1000)});
    const Writer writers[] = {g_WriteDstData, g_WriteDsbData, g_WriteDszData};
    const Reader readers[] = {g_ReadDstData, g_ReadDsbData, g_ReadDszData};
    for (int k = 0; k < 3; ++k) {
        CStitchPosList copy;
        copy.AddTail(&list);
        Style().SplitLongStitchesForExport(copy);
        std::vector<BYTE> bytes;
        writers[k](copy, TAJIMA_HEADER(), kSequin, kBead, bytes);
        size_t last = 0;
        for (size_t n = 0; n <= bytes.size(); ++n) {
            CStitchPosList out;
            out.AddTail(S(1, 1));  // what the caller had stays
            const int r = readers[k](bytes.data(), n, out);
            ASSERT_EQ(r, n > 515 ? 1 : 0) << k << " " << n;
            const size_t got = (size_t)out.GetCount() - 1;
            EXPECT_EQ(out.GetHead(), S(1, 1));
            ASSERT_GE(got + 1, last) << k << " " << n;  // a merged drop run may shrink by one
            last = got;
        }
    }
}

TEST(TajimaReaders, ReadBackAfterOurWriters)
{
    const CStitchPosList design = List({
        S(O, O), S(O + 1000, O), S(O + 1000, O - 500), S(O + 16000, O - 500, 0, 0, 2),
        S(O + 25000, O - 500, 8, 0, 1, 1),  // a colour change after a 9 mm move
        S(O + 25000, O + 1000), S(O + 37000, O + 1000, 15), S(O + 49000, O + 1000),  // a stop of two 12 mm moves
        S(O + 49000, O + 1200, 9), S(O + 49200, O + 1200, 0, 47), S(O + 49400, O + 1200, 0, 34),
        S(O + 49600, O + 1200, 10), S(O + 50600, O + 1200),
    });
    // DST: positions in place, the stop a colour change, the sequin runs merged to their codes.
    std::vector<CStitchPos> v = RoundTrip(g_WriteDstData, g_ReadDstData, design);
    std::vector<CPoint> p = Steps(v);
    // The 15 mm jump in the fewest records of at most 12.1 mm.
    const std::vector<CPoint> want = {
        {0, 0},     {10, 0},    {10, -5},   {85, -5},   {160, -5},  {250, -5},
        {250, -5},  {250, 10},  {370, 10},  {490, 10},  {490, 10},  {490, 12},  {492, 12},  {494, 12},
        {496, 12},  {506, 12},
    };
    EXPECT_EQ(p, want);
    ASSERT_EQ(v.size(), want.size());
    EXPECT_EQ(v[5].nStitchKind, 2);  // the colour change's move
    EXPECT_EQ(v[6].nFuncCode, 8);
    EXPECT_EQ(v[6].nNeedle, 1);
    EXPECT_EQ(v[8].nStitchKind, 2);
    EXPECT_EQ(v[9].nStitchKind, 2);
    EXPECT_EQ(v[10].nFuncCode, 8);  // the stop
    EXPECT_EQ(v[10].nNeedle, 2);
    EXPECT_EQ(v[11].nFuncCode, 9);
    EXPECT_EQ(v[12].nAttrCode, 47);
    EXPECT_EQ(v[13].nAttrCode, 45);
    EXPECT_EQ(v[14].nFuncCode, 10);
    EXPECT_EQ(v[15].nNeedle, 2);

    // DSB: the same places; drops read one by one, the off signal's move after it.
    v = RoundTrip(g_WriteDsbData, g_ReadDsbData, design);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(Steps(v).back(), CPoint(506, 12));
    EXPECT_EQ(v.back().nNeedle, 2);
    int drops = 0;
    for (const CStitchPos& s : v) drops += s.nAttrCode == 30;
    EXPECT_EQ(drops, 6 + 3);

    // DSZ: the same places; the stop stays a stop, the end is no colour change.
    v = RoundTrip(g_WriteDszData, g_ReadDszData, design);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(Steps(v).back(), CPoint(506, 12));
    int stops = 0, changes = 0;
    for (const CStitchPos& s : v) {
        stops += s.nFuncCode == 15;
        changes += s.nFuncCode == 8;
    }
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(v.back().nFuncCode, 0);
    EXPECT_EQ(v.back().nNeedle, 1);
}

// Jumps of every length up to 12.09 mm, along either axis and either way, read back as jumps.
TEST(TajimaReaders, DstJumpsStayJumps)
{
    for (int len = 100; len <= 12100; len += 100) {
        const int d = len == 12100 ? 12090 : len;
        const int dirs[4][2] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}};
        for (const auto& dir : dirs) {
            const std::vector<CStitchPos> v =
                RoundTrip(g_WriteDstData, g_ReadDstData, List({S(O, O), S(O + dir[0], O + dir[1], 0, 0, 2)}));
            ASSERT_EQ(v.size(), 2u) << d;
            EXPECT_EQ(v[1].nStitchKind, 2) << dir[0] << "," << dir[1];
            EXPECT_EQ(v[1].x - v[0].x, (int)g_DesignToStep(dir[0]) * 100);
            EXPECT_EQ(v[1].y - v[0].y, (int)g_DesignToStep(dir[1]) * 100);
        }
    }
}

// One design written out by hand in both formats: stitches either way, a 50 mm move as three
// jump records, a colour change, a jump without movement and the end record. Both files read to
// the same records: a jump record is a jump in either format, whatever mode code came before.
TEST(TajimaReaders, DsbAndDszOfOneDesignReadAlike)
{
    std::vector<BYTE> dsb = File({0x80, 0x00, 0x0A,                                      // stitch 1 mm right
                                  0x80, 0x05, 0x00,                                      // stitch 0.5 mm up
                                  0x81, 0x00, 0xC8, 0x81, 0x00, 0xC8, 0x81, 0x00, 0x64,  // jumps 20, 20, 10 mm
                                  0x80, 0x00, 0x0A,                                      // stitch
                                  0xE8, 0x00, 0x00,                                      // colour change
                                  0xA0, 0x00, 0x0A,                                      // stitch 1 mm left
                                  0xC1, 0x14, 0x00,                                      // jump 2 mm down
                                  0x81, 0x00, 0x00,                                      // jump, no movement
                                  0x80, 0x00, 0x01,                                      // stitch
                                  0x00, 0x00, 0xF3, 0x1A});
    std::vector<BYTE> dsz = File({0x00, 0x0A, 0x80,
                                  0x05, 0x00, 0x80,
                                  0x00, 0xC8, 0x81, 0x00, 0xC8, 0x81, 0x00, 0x64, 0x81,
                                  0x00, 0x0A, 0x80,
                                  0x00, 0x00, 0x85,
                                  0x00, 0x0A, 0xC0,
                                  0x14, 0x00, 0xA1,
                                  0x00, 0x00, 0x81,
                                  0x00, 0x01, 0x80,
                                  0x00, 0x00, 0xF3, 0x1A});
    const std::vector<CStitchPos> b = Read(g_ReadDsbData, dsb), z = Read(g_ReadDszData, dsz);
    const std::vector<CPoint> want = {{0, 0},   {0, -5},  {200, -5}, {400, -5}, {500, -5}, {510, -5},
                                      {510, -5}, {500, -5}, {500, 15}, {500, 15}, {501, 15}};
    const int kinds[] = {1, 1, 2, 2, 2, 1, 1, 1, 2, 5, 1};
    EXPECT_EQ(Steps(b), want);
    EXPECT_EQ(Steps(z), want);
    ASSERT_EQ(b.size(), want.size());
    ASSERT_EQ(z.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(b[i].nStitchKind, kinds[i]) << "dsb " << i;
        EXPECT_EQ(z[i].nStitchKind, kinds[i]) << "dsz " << i;
        EXPECT_EQ(b[i].nFuncCode, i == 6 ? 8 : 0) << "dsb " << i;
        EXPECT_EQ(z[i].nFuncCode, i == 6 ? 8 : 0) << "dsz " << i;
        EXPECT_EQ(b[i].nNeedle, i >= 6 ? 1 : 0) << "dsb " << i;
        EXPECT_EQ(z[i].nNeedle, i >= 6 ? 1 : 0) << "dsz " << i;
    }
}
