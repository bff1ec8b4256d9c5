/*
 * Takes the manual run object from its points or stitches through generation to its saved record.
 * The fixture supplies a design and a fake library whose preset answer replaces the real sequin
 * run, so a test fills that answer before it generates. Results are read back from the object's
 * stitch list. The record is compared byte by byte with a sequence built by hand and then loaded
 * into a second object, which has to store the same bytes again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <tuple>

#include "model/nrvstyle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/manual_run.h"
#include "record_test_support.h"
#include "run_test_support.h"

using namespace runtest;

namespace {

// Moves the shapes well away from zero. Penetrations takes it off again, so expected coordinates
// stay small.
constexpr int O = 6000000;

class ManualRun : public ::testing::Test {
protected:
    CNrvStyle style;
    FakeLibrary lib;
    // Declared after lib because members are destroyed in reverse order: the scope ends while the
    // library it was given still exists.
    FakeLibraryScope scope{lib};
};

struct Pt { int x, y; BYTE kind; };

// Reduces the stitch list to positions relative to O and the stitch kind, 1 for a sewn stitch and
// 2 for a jump. Codes and end flags are dropped, so tests check those separately.
std::vector<Pt> Penetrations(CNrvPrimitive& p)
{
    std::vector<Pt> v;
    for (const CStitchPos& s : Stitches(p)) v.push_back({s.x - O, s.y - O, s.nStitchKind});
    return v;
}

bool operator==(const Pt& a, const Pt& b) { return a.x == b.x && a.y == b.y && a.kind == b.kind; }
// The cast makes the kind print as a number; a BYTE would appear as a raw character in failure
// messages.
std::ostream& operator<<(std::ostream& os, const Pt& p) { return os << "(" << p.x << "," << p.y << " k" << (int)p.kind << ")"; }

}  // namespace

// ---- Generation -------------------------------------------------------------------------------

TEST_F(ManualRun, LongSegmentsAreSplitByJumpsAtTheDefaultLimits)
{
    // 12110 is the longest segment here sewn in one stitch. One unit more puts a jump at the
    // middle, 12111 / 2 = 6055.5 taken as 6056, and 15000 is cut into three parts of 5000.
    struct Case { int length; std::vector<Pt> stitches; } cases[] = {
        {12110, {{0, 0, 1}, {12110, 0, 1}}},
        {12111, {{0, 0, 1}, {6056, 0, 2}, {12111, 0, 1}}},
        {15000, {{0, 0, 1}, {5000, 0, 2}, {10000, 0, 2}, {15000, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        auto pts = Points({CTPoint(O, O), CTPoint(O + c.length, O)});
        CNrvPManualRun m(&style, pts, 50);
        m.GenerateStitches();
        EXPECT_EQ(Penetrations(m), c.stitches);
        EXPECT_EQ(Stitches(m).front().bFirst, 1);
        EXPECT_EQ(Stitches(m).back().bLast, 1);
    }
    // Node kind 9 turns the middle point into a jump although both segments are only 100 long.
    auto pts = Points({CTPoint(O, O), CTPoint(O + 100, O, 9), CTPoint(O + 200, O)});
    CNrvPManualRun jump(&style, pts, 50);
    jump.GenerateStitches();
    EXPECT_EQ(Penetrations(jump), (std::vector<Pt>{{0, 0, 1}, {100, 0, 2}, {200, 0, 1}}));
}

TEST_F(ManualRun, TripleSewsEverySegmentThreeTimes)
{
    auto pts = Points({CTPoint(O, O), CTPoint(O + 100, O), CTPoint(O + 100, O + 100)});
    CNrvPManualRun m(&style, pts, 51);
    m.SetColorIndex(9);
    m.GenerateStitchesForCommand();
    // Each segment runs forward, back and forward, and the shared point B is not doubled between
    // segments: 2 segments x 3 passes + 1 start = 7 stitches.
    const Pt A{0, 0, 1}, B{100, 0, 1}, C{100, 100, 1};
    EXPECT_EQ(Penetrations(m), (std::vector<Pt>{A, B, A, B, C, B, C}));
    EXPECT_EQ(m.GetStitch()->m_nColorIndex, 9);
}

TEST_F(ManualRun, SequinKindCallsTheSequinRunAndGetsAPlainLeadingStitch)
{
    auto pts = Points({CTPoint(O, O), CTPoint(O + 1000, O)});
    CNrvPManualRun m(&style, pts, 52);
    CStitchEffect e;
    m.GetEffect(e);
    EXPECT_EQ(e.m_bHasSequins, 1);
    // This St takes the attribute code third and the function code fourth.
    lib.answer = {St(O, O, 31), St(O + 500, O, 31)};
    m.GenerateStitches();
    EXPECT_EQ(lib.call, "sequin");
    EXPECT_EQ(lib.kind, 32);
    EXPECT_EQ(lib.closed, 0);
    // Two answered stitches become three: a stitch with code 0 is put in front, at the position of
    // the first sequin.
    auto s = Stitches(m);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].nAttrCode, 0);
    EXPECT_EQ(s[1].nAttrCode, 31);
    EXPECT_EQ(s[0].x, s[1].x);

    // With code 23 on the first answered stitch no leading stitch is added, so the count stays at
    // two.
    lib.answer = {St(O, O, 23), St(O + 500, O, 31)};
    m.GenerateStitches();
    EXPECT_EQ(Stitches(m).size(), 2u);
}

TEST_F(ManualRun, AGenerationThatMakesNothingLeavesAnEmptyListAndNoError)
{
    auto pts = Points({CTPoint(O, O), CTPoint(O + 1000, O)});
    CNrvPManualRun other(&style, pts, 53);
    // The stitch placed here beforehand shows that generation empties the list even for a kind
    // that produces nothing.
    other.GetStitch()->m_listStitch.AddTail(St(1, 1));
    EXPECT_NO_THROW(other.GenerateStitches());
    EXPECT_EQ(other.GetStitchCount(), 0);

    CNrvPManualRun sequin(&style, pts, 52);
    lib.answer = {};
    EXPECT_NO_THROW(sequin.GenerateStitchesForCommand());
    EXPECT_EQ(sequin.GetStitchCount(), 0);
    CList<CTPoint, CTPoint> none;
    EXPECT_TRUE(record_test::Throws<CInvalidArgException>([&] {
        CNrvPManualRun(&style, none, 50);
    }));
}

// ---- Built from stitches ----------------------------------------------------------------------

TEST_F(ManualRun, BuiltFromOneStitchHoldsItWithBothFlagsAndMinimumBounds)
{
    CList<CStitchPos, CStitchPos> one;
    one.AddTail(St(O + 7, O + 9, 0, 8));
    CNrvPManualRun m(&style, one, 12);
    EXPECT_EQ(m.GetRunKind(), 50);
    EXPECT_EQ(m.GetColorIndex(), 12);
    EXPECT_EQ(m.GetStitch()->m_nColorIndex, 12);
    ASSERT_EQ(m.GetPoints().GetCount(), 1);
    EXPECT_EQ(m.GetPoints().GetHead().x, O + 7);
    auto s = Stitches(m);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].bFirst, 1);
    EXPECT_EQ(s[0].bLast, 1);
    EXPECT_EQ(s[0].nFuncCode, 8);
    m.RecalcBounds();
    RECT r;
    m.GetBounds(r);
    // A single point has no extent, so the bounds reach 250 to the left and top and 251 to the
    // right and bottom, 501 across.
    EXPECT_EQ(r.left, O + 7 - 250);
    EXPECT_EQ(r.top, O + 9 - 250);
    EXPECT_EQ(r.right, O + 7 + 251);
    EXPECT_EQ(r.bottom, O + 9 + 251);
}

TEST_F(ManualRun, CodesOfImportedStitchesSurviveStoreAndLoad)
{
    CList<CStitchPos, CStitchPos> block;
    CStitchPos jump = St(O + 100, O, 0, 0);
    jump.nStitchKind = 2;
    CStitchPos change = St(O + 200, O, 0, 8);
    change.nNeedle = 4;
    block.AddTail(St(O, O, 33));
    block.AddTail(jump);
    block.AddTail(change);
    // The caller owns the returned object, hence the unique_ptr.
    std::unique_ptr<CNrvPManualRun> m(CNrvPManualRun::ConstructFromStitches(&style, block, 2));
    const Bytes bytes = Stored([&](CArchive& ar) { m->Serialize(ar); });
    CNrvPManualRun back;
    Loaded(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(Stitches(back), Stitches(*m));
    EXPECT_EQ(Stitches(back)[0].nAttrCode, 33);
    EXPECT_EQ(Stitches(back)[2].nNeedle, 4);
    EXPECT_EQ(back.GetRunKind(), 50);
    EXPECT_EQ(g_GetRunKind(&back), 50);
}

// ---- Record -----------------------------------------------------------------------------------

TEST_F(ManualRun, RecordOfATwoPointTripleIsTheBaseRecordThenItsOwnFields)
{
    auto pts = Points({CTPoint(O, O, 9, 1), CTPoint(O + 100, O + 50)});
    CNrvPManualRun m(&style, pts, 51);
    m.SetStartEndPoints(CTPoint(O, O, 0, 1), CTPoint(O + 100, O + 50, 2));
    m.SetColorIndex(6);
    m.GenerateStitches();
    CStitchConnectType links;
    m.GetConnectType(links);
    CStitchOutlineType outline;
    m.GetOutlineType(outline);
    CStitchEffect effect;
    m.GetEffect(effect);

    // The qualified call bypasses the virtual override and writes just the base part, which the
    // run's own fields follow.
    Bytes expected = Stored([&](CArchive& ar) { m.CNrvPrimitive::Serialize(ar); });
    PutD(expected, 0);   // version
    PutD(expected, 51);  // run kind
    PutW(expected, 2);
    // The record stores the selection byte before the node kind, the reverse of CTPoint's
    // constructor arguments. Two zero bytes then bring each listed point to 12 bytes.
    for (auto [x, y, sel, kind] : {std::tuple{O, O, 1, 9}, std::tuple{O + 100, O + 50, 0, 0}}) {
        PutD(expected, x); PutD(expected, y); PutB(expected, sel); PutB(expected, kind); PutB(expected, 0); PutB(expected, 0);
    }
    // The start and end points go without the two extra zero bytes and take 10 bytes each.
    PutD(expected, O); PutD(expected, O); PutB(expected, 1); PutB(expected, 0);
    PutD(expected, O + 100); PutD(expected, O + 50); PutB(expected, 0); PutB(expected, 2);
    PutD(expected, 0);  // link block
    PutBytes(expected, Stored([&](CArchive& ar) {
        links.m_LinkInside.Serialize(ar);
        links.m_LinkAfter.Serialize(ar);
        outline.Serialize(ar);
        effect.Serialize(ar);
    }));
    PutD(expected, 0);  // stitch list version
    PutD(expected, 6);  // colour index
    // A jump at the first point (node kind 9), then A, B, A, B sewn forward, back and forward;
    // the copies keep every byte of the run they come from, its end flags included.
    struct S { int x, y; BYTE kind, first, last; } st[] = {
        {O, O, 2, 1, 0}, {O + 100, O + 50, 1, 0, 1}, {O, O, 2, 1, 0}, {O + 100, O + 50, 1, 0, 1}};
    PutW(expected, 4);
    // A stitch takes 20 bytes: two coordinates, one word and ten single bytes.
    for (const S& s : st) {
        PutD(expected, s.x); PutD(expected, s.y); PutW(expected, 0);
        for (BYTE v : {(BYTE)0, (BYTE)0, (BYTE)0, (BYTE)0, s.kind, (BYTE)0, s.first, s.last, (BYTE)0, (BYTE)0})
            PutB(expected, v);
    }
    const Bytes all = Stored([&](CArchive& ar) { m.Serialize(ar); });
    EXPECT_EQ(all, expected) << "first difference at byte " << FirstDifference(all, expected) << " of "
                             << all.size() << " and " << expected.size();

    CNrvPManualRun back;
    Loaded(all, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(Stored([&](CArchive& ar) { back.Serialize(ar); }), all);

    // Version 1 is refused, a non-zero link block marker skips the two links only.
    Bytes v1 = all;
    // The base record's length is the offset of the run's version field; values are stored low
    // byte first, so changing one byte makes it version 1.
    const size_t at = Stored([&](CArchive& ar) { m.CNrvPrimitive::Serialize(ar); }).size();
    v1[at] = 1;
    CNrvPManualRun refused;
    EXPECT_TRUE(record_test::Throws<CArchiveException>([&] {
        Loaded(v1, [&](CArchive& ar) { refused.Serialize(ar); });
    }));
}

TEST_F(ManualRun, FullBoundsOfAManualSequinReachTenThousandBeyondItsStitches)
{
    auto pts = Points({CTPoint(O, O), CTPoint(O + 1000, O + 1000)});
    for (int kind : {50, 52}) {
        SCOPED_TRACE(kind);
        CNrvPManualRun m(&style, pts, kind);
        lib.answer = {St(O, O), St(O + 1000, O + 1000)};
        m.GenerateStitches();
        m.RecalcBounds();
        RECT r;
        m.GetFullBounds(r);
        // Kind 52 reaches from O - 10000 to O + 11000, while kind 50 keeps the extent of its
        // stitches.
        const int grow = kind == 52 ? 10000 : 0;
        EXPECT_EQ(r.left, O - grow);
        EXPECT_EQ(r.right, O + 1000 + grow);
    }
}
