#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/dsb_dsz_tbf.h"
#include "formats/dst_file.h"
#include "formats/machine_stitches.h"
#include "formats/sequin_signals.h"
#include "formats/tajima_header.h"
#include "formats/tests/machine_test_support.h"
#include "formats/preview/design_head.h"
#include "model/nrvstyle.h"

using namespace machinetest;

namespace {

constexpr int O = DESIGN_ORIGIN;
constexpr int kSequin[11] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
constexpr int kBead[11] = {30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51};

// Stitches, a 15 mm jump, a colour change, a stop, and a sequin section with a feeder
// combination (B C) and a sequin code that the table replaces (34: A B).
CStitchPosList Fixture()
{
    return List({
        S(O, O), S(O + 1000, O), S(O + 1000, O - 500), S(O + 16000, O - 500, 0, 0, 2),
        S(O + 16300, O - 500, 8, 0, 1, 1), S(O + 16300, O + 1000, 15), S(O + 17300, O + 1000),
        S(O + 17300, O + 1200, 9), S(O + 17500, O + 1200, 0, 47), S(O + 17700, O + 1200, 0, 34),
        S(O + 17900, O + 1200, 10), S(O + 18900, O + 1200),
    });
}

TAJIMA_HEADER FixtureHeader()
{
    TAJIMA_HEADER h;
    h.m_strName = CString(L"FIXTURE");
    h.m_nStitches = 12;
    h.m_nColorChanges = 1;
    h.m_nRight = 189;
    h.m_nTop = 5;
    h.m_nBottom = 12;
    h.m_nEndX = 189;
    h.m_nEndY = -12;
    return h;
}

std::vector<BYTE> FixtureHeaderBytes()
{
    std::string t = "LA:FIXTURE         \rST:     12\rCO:  1\r+X:  189\r-X:    0\r+Y:    5\r-Y:   12\r"
                    "AX:+  189\rAY:-   12\rMX:+    0\rMY:+    0\rPD:******\r\x1A";
    EXPECT_EQ(t.size(), 125u);
    t.resize(512, ' ');
    return std::vector<BYTE>(t.begin(), t.end());
}

// What the document does before a writer: sequin feeds made runs of drops, then long stitches
// and moves split by the design model.
template <class Writer>
std::vector<BYTE> Write(Writer write, CStitchPosList list, const TAJIMA_HEADER& h = TAJIMA_HEADER())
{
    CNrvStyle style;
    g_PrepareSequinSignals(list, kSequin, kBead);
    style.SplitLongStitchesForExport(list, write == g_WriteDstData ? DST_MAX_MOVE_NO81 : 0);
    std::vector<BYTE> out;
    write(list, h, kSequin, kBead, out);
    return out;
}

}  // namespace

TEST(TajimaWriters, DstFixtureIsTheTableBytes)
{
    std::vector<BYTE> want = FixtureHeaderBytes();
    Append(want, {0x00, 0x00, 0x03, 0x05, 0x00, 0x03, 0x60, 0x40, 0x03});
    // the 15 mm jump in the fewest records of at most 12.1 mm: two of 7.5 mm
    Append(want, {0x08, 0x01, 0x87, 0x08, 0x01, 0x87});
    Append(want, {0x00, 0x01, 0xC3});  // colour change with its 0.3 mm
    Append(want, {0x25, 0x90, 0xC3});  // the stop's record: both moves, a colour change
    Append(want, {0x80, 0x40, 0x43});  // sequin on
    Append(want, {0x02, 0x01, 0x83});  // B C: a drop and five more
    Repeat(want, 5, {0x00, 0x00, 0x83});
    Append(want, {0x02, 0x01, 0x83});  // code 34 as A B
    Repeat(want, 2, {0x00, 0x00, 0x83});
    Append(want, {0x02, 0x01, 0x43, 0x05, 0x00, 0x03});
    Append(want, {0x00, 0x00, 0xF3, 0x1A});
    const std::vector<BYTE> got = Write(g_WriteDstData, Fixture(), FixtureHeader());
    EXPECT_EQ(std::vector<BYTE>(got.begin(), got.begin() + 512), FixtureHeaderBytes());
    EXPECT_EQ(Hex(got, 512), Hex(want, 512));
}

TEST(TajimaWriters, DsbFixtureIsTheTableBytes)
{
    std::vector<BYTE> want = FixtureHeaderBytes();
    Append(want, {0x80, 0x00, 0x00, 0x80, 0x00, 0x0A, 0x80, 0x05, 0x00});
    Append(want, {0x81, 0x00, 0x4B, 0x81, 0x00, 0x4B});
    Append(want, {0x81, 0x00, 0x03, 0xE8, 0x00, 0x00});  // the colour change's move goes first
    Append(want, {0xC8, 0x0F, 0x0A});                    // after the stop: marked 0x08
    Append(want, {0xC1, 0x02, 0x00, 0x43, 0x00, 0x00});  // sequin on, its move first
    Append(want, {0x81, 0x00, 0x02});
    Repeat(want, 5, {0xE1, 0x00, 0x00});
    Append(want, {0x81, 0x00, 0x02});
    Repeat(want, 2, {0xE1, 0x00, 0x00});
    Append(want, {0x43, 0x00, 0x00, 0x81, 0x00, 0x02});  // sequin off, its move after it
    Append(want, {0x80, 0x00, 0x0A, 0xF8, 0x00, 0x00, 0x1A});  // the DSB end code
    const std::vector<BYTE> got = Write(g_WriteDsbData, Fixture(), FixtureHeader());
    EXPECT_EQ(std::vector<BYTE>(got.begin(), got.begin() + 512), FixtureHeaderBytes());
    EXPECT_EQ(Hex(got, 512), Hex(want, 512));
}

TEST(TajimaWriters, DszFixtureIsTheTableBytes)
{
    std::vector<BYTE> want = FixtureHeaderBytes();
    Append(want, {0x00, 0x00, 0x80, 0x00, 0x0A, 0x80, 0x05, 0x00, 0x80});
    Append(want, {0x00, 0x4B, 0x81, 0x00, 0x4B, 0x81});
    Append(want, {0x00, 0x03, 0x81, 0x00, 0x00, 0x85});  // first colour change: 0x85
    Append(want, {0x0F, 0x00, 0xA1, 0x00, 0x00, 0x82});  // the stop, its move first
    Append(want, {0x00, 0x0A, 0x80});
    Append(want, {0x02, 0x00, 0xA1, 0x00, 0x00, 0x94});  // sequin on: the drops after it read back as drops
    Append(want, {0x00, 0x02, 0x81});
    Repeat(want, 5, {0x00, 0x00, 0x81});
    Append(want, {0x00, 0x02, 0x81});
    Repeat(want, 2, {0x00, 0x00, 0x81});
    Append(want, {0x00, 0x00, 0x9E, 0x00, 0x02, 0x81});
    Append(want, {0x00, 0x0A, 0x80, 0x00, 0x00, 0xF3, 0x1A});
    const std::vector<BYTE> got = Write(g_WriteDszData, Fixture(), FixtureHeader());
    EXPECT_EQ(std::vector<BYTE>(got.begin(), got.begin() + 512), FixtureHeaderBytes());
    EXPECT_EQ(Hex(got, 512), Hex(want, 512));
}

TEST(TajimaWriters, EmptyDesignIsHeaderAndEnd)
{
    std::string t = "LA:                \rST:      0\rCO:  0\r+X:    0\r-X:    0\r+Y:    0\r-Y:    0\r"
                    "AX:+    0\rAY:+    0\rMX:+    0\rMY:+    0\rPD:******\r\x1A";
    t.resize(512, ' ');
    std::vector<BYTE> want(t.begin(), t.end());
    std::vector<BYTE> dsb = want;
    Append(want, {0x00, 0x00, 0xF3, 0x1A});
    Append(dsb, {0xF8, 0x00, 0x00, 0x1A});
    EXPECT_EQ(Write(g_WriteDstData, CStitchPosList()), want);
    EXPECT_EQ(Write(g_WriteDsbData, CStitchPosList()), dsb);
    EXPECT_EQ(Write(g_WriteDszData, CStitchPosList()), want);
}

// Positions are written as v / 100 rounded half to even; a stitch of 12.1 mm goes in one record,
// one of 12.2 mm in a jump and a stitch. One 12.1 mm across and 0.4 mm along fits one record of
// each format.
TEST(TajimaWriters, RoundingAndSplitLimit)
{
    const std::vector<BYTE> half = Write(g_WriteDsbData, List({S(0, 0), S(150, 0), S(250, -50), S(-50, 0)}));
    EXPECT_EQ(Hex(half, 512), Hex(Bytes({0x80, 0x00, 0x00, 0x80, 0x00, 0x02, 0x80, 0x00, 0x00, 0xA0, 0x00, 0x02,
                                         0xF8, 0x00, 0x00, 0x1A})));
    EXPECT_EQ(Write(g_WriteDsbData, List({S(0, 0), S(12090, 0)})).size(), 512u + 6 + 4);
    EXPECT_EQ(Write(g_WriteDsbData, List({S(0, 0), S(12100, 0)})).size(), 512u + 6 + 4);
    EXPECT_EQ(Write(g_WriteDsbData, List({S(0, 0), S(12200, 0)})).size(), 512u + 9 + 4);
    EXPECT_EQ(Write(g_WriteDstData, List({S(0, 0), S(12100, 400)})).size(), 512u + 6 + 4);
    EXPECT_EQ(Write(g_WriteDsbData, List({S(0, 0), S(-12100, 400)})).size(), 512u + 6 + 4);
    EXPECT_EQ(Write(g_WriteDszData, List({S(0, 0), S(400, -12100)})).size(), 512u + 6 + 4);
}

// Twelve colour changes cycle through 0x85..0x8F and start again.
TEST(TajimaWriters, DszColourChangeCodesCycle)
{
    CStitchPosList l;
    for (int i = 0; i < 12; ++i) l.AddTail(S(0, 0, 8));
    const std::vector<BYTE> out = Write(g_WriteDszData, l);
    std::vector<int> codes;
    for (size_t i = 512 + 2; i + 4 < out.size(); i += 3) codes.push_back(out[i]);
    EXPECT_EQ(codes, (std::vector<int>{0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x85}));
}

// Moves a record cannot carry go into jumps, never wrapped or clipped.
TEST(TajimaWriters, UncarriedMovesBecomeJumps)
{
    // A colour change 9 mm away: the ±81 digit cannot ride on 0xC3.
    EXPECT_EQ(Hex(Write(g_WriteDstData, List({S(0, 0), S(9000, 0, 8)})), 512),
              Hex(Bytes({0x00, 0x00, 0x03, 0x04, 0x00, 0x87, 0x00, 0x00, 0xC3, 0x00, 0x00, 0xF3, 0x1A})));
    // A dropped stop carries two 12 mm moves: 24 mm in two jumps, then the colour change.
    EXPECT_EQ(Hex(Write(g_WriteDstData, List({S(0, 0), S(12000, 0, 15), S(24000, 0)})), 512),
              Hex(Bytes({0x00, 0x00, 0x03, 0x04, 0x05, 0x87, 0x04, 0x05, 0x87, 0x00, 0x00, 0xC3, 0x00, 0x00,
                         0xF3, 0x1A})));
    // DSB: 24 mm after a stop still fits the marked stitch's byte; 36 mm after two stops does
    // not: two jumps, then the marked stitch.
    EXPECT_EQ(Hex(Write(g_WriteDsbData, List({S(0, 0), S(12000, 0, 15), S(24000, 0)})), 512),
              Hex(Bytes({0x80, 0x00, 0x00, 0x88, 0x00, 0xF0, 0xF8, 0x00, 0x00, 0x1A})));
    EXPECT_EQ(Hex(Write(g_WriteDsbData, List({S(0, 0), S(12000, 0, 15), S(24000, 0, 15), S(36000, 0)})), 512),
              Hex(Bytes({0x80, 0x00, 0x00, 0x81, 0x00, 0xB4, 0x81, 0x00, 0xB4, 0x88, 0x00, 0x00, 0xF8, 0x00,
                         0x00, 0x1A})));
    // A stop before a sequin signal keeps the signal: the stop's colour change comes first.
    EXPECT_EQ(Hex(Write(g_WriteDstData, List({S(0, 0), S(100, 0, 15), S(200, 0, 9)})), 512),
              Hex(Bytes({0x00, 0x00, 0x03, 0x02, 0x01, 0xC3, 0x00, 0x00, 0x43, 0x00, 0x00, 0xF3, 0x1A})));
}

// Statistics in design units become 0.1 mm, halves away from zero; the name is the file's.
TEST(TajimaWriters, HeaderFromStatistics)
{
    CDesignInfo info;
    info.m_nStitches = 345;
    info.m_nColorChanges = 2;
    info.m_nRight = 1250;
    info.m_nLeft = 1249;
    info.m_nTop = 50;
    info.m_nBottom = 0;
    info.m_nEndX = -1250;
    info.m_nEndY = 149;
    const TAJIMA_HEADER h = g_MakeTajimaHeader(info, CString(L"/designs/Spring rose.dst"));
    EXPECT_EQ(h.m_strName, CString(L"Spring rose"));
    EXPECT_EQ(h.m_nStitches, 345);
    EXPECT_EQ(h.m_nColorChanges, 2);
    EXPECT_EQ(h.m_nRight, 13);
    EXPECT_EQ(h.m_nLeft, 12);
    EXPECT_EQ(h.m_nTop, 1);
    EXPECT_EQ(h.m_nBottom, 0);
    EXPECT_EQ(h.m_nEndX, -13);
    EXPECT_EQ(h.m_nEndY, 1);
}
// A trim followed by a short move, one followed by a long one and one at the design's end, as
// the export writes them: each trim gets three jumps that each move at least a step, out and back
// where the way is too short to share (a jump record that does not move reads as a sequin drop).
TEST(TajimaWriters, EveryTrimJumpMoves)
{
    CStitchPosList l = List({S(O, O), S(O + 1000, O, 0, 25), S(O + 1300, O), S(O + 2300, O), S(O + 11700, O, 0, 25),
                             S(O + 21100, O), S(O + 22100, O, 0, 25)});
    g_AddTrimJumps(l, 3);
    const std::vector<BYTE> out = Write(g_WriteDstData, l);
    EXPECT_EQ(std::vector<BYTE>(out.begin() + 512, out.end()),
              (std::vector<BYTE>{
                  0x00, 0x00, 0x03,                                      // the first stitch
                  0x05, 0x00, 0x03,                                      // the trim: +10 = 9 + 1
                  0x01, 0x00, 0x83, 0x02, 0x00, 0x83, 0x01, 0x00, 0x83,  // +1, -1, +1
                  0x02, 0x01, 0x03,                                      // +2 = 3 - 1
                  0x05, 0x00, 0x03,                                      // +10
                  0x05, 0x01, 0x07,                                      // the trim: +94 = 81 + 9 + 3 + 1
                  0x00, 0x06, 0x83, 0x02, 0x06, 0x83, 0x00, 0x06, 0x83,  // +24, +23 and +24 of 94
                  0x02, 0x06, 0x03,                                      // +23 = 27 - 3 - 1
                  0x05, 0x00, 0x03,                                      // the last trim
                  0x01, 0x00, 0x83, 0x02, 0x00, 0x83, 0x01, 0x00, 0x83,  // +1, -1, +1
                  0x00, 0x00, 0xF3, 0x1A,
              }));
}
