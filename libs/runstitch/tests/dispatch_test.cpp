// The export and the dispatch: types, boundary conversions, the run block and the motif.
#include "test_support.h"

#include <filesystem>
#include <memory>
#include <string>

#include "afxpath.h"
#include "dravik/runstitch.h"
#include "fendral/libraryfiles.h"

std::shared_ptr<CStitchEffect> MakeTestEffect(bool changed);

namespace {

using namespace dravik;

// The program folder of these tests: a fresh temporary folder (motif files and default.ptn).
class DravikDispatch : public ::testing::Test {
protected:
    // Each test has a folder named after itself, so tests do not see each other's motif files.
    // Removing it first clears what an interrupted earlier run may have left.
    void SetUp() override {
        const char* base = std::getenv("NRV_TEST_OUTPUT");
        folder = std::filesystem::path(base ? base : "/tmp") /
                 ("dravik_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        AfxSetProgramFolderOverride(CString(folder.string().c_str()));
    }
    // Runs even when an ASSERT has ended the test body early. The override is replaced before the
    // folder is deleted, so it does not go on naming a folder that is gone.
    void TearDown() override {
        AfxSetProgramFolderOverride(CString());
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

CList<CTPoint, CTPoint> Line(int x0, int y0, int x1, int y1) {
    CList<CTPoint, CTPoint> path;
    path.AddTail(CTPoint(x0, y0));
    path.AddTail(CTPoint(x1, y1));
    return path;
}

// Types 19 and 25 lie just outside the accepted range of 20 to 24 and return 0. An accepted type
// with an empty path returns 1. Both empty the output, which is why a stitch is put back in before
// each call.
TEST_F(DravikDispatch, TypesAndEmptyPaths) {
    CStitchOutlineType outline;
    auto effectRecord = MakeTestEffect(false);
    // Only a reference into the record, so effectRecord has to stay in scope as long as effect is
    // used.
    CStitchEffect& effect = *effectRecord;
    CList<CStitchPos, CStitchPos> out;
    out.AddTail(CStitchPos(1, 1));
    CList<CTPoint, CTPoint> path = Line(0, 0, 10000, 0);

    outline.m_nStitchType = 19;
    EXPECT_EQ(g_CreateRunStitch(path, 1210, CTPoint(0, 0), CTPoint(10000, 0), outline, effect, out, 0), 0);
    EXPECT_TRUE(out.IsEmpty());
    outline.m_nStitchType = 25;
    out.AddTail(CStitchPos(1, 1));
    EXPECT_EQ(g_CreateRunStitch(path, 1210, CTPoint(0, 0), CTPoint(10000, 0), outline, effect, out, 0), 0);
    EXPECT_TRUE(out.IsEmpty());

    CList<CTPoint, CTPoint> empty;
    for (int type : {20, 21, 22, 23, 24}) {
        outline.m_nStitchType = type;
        out.AddTail(CStitchPos(1, 1));
        EXPECT_EQ(g_CreateRunStitch(empty, 1210, CTPoint(0, 0), CTPoint(10000, 0), outline, effect, out, 0), 1);
        EXPECT_TRUE(out.IsEmpty());
    }
}

TEST_F(DravikDispatch, RunStitchesAsEditorRecords) {
    CStitchOutlineType outline;  // factory run: 3 mm stitches
    auto effectRecord = MakeTestEffect(false);
    CStitchEffect& effect = *effectRecord;
    CList<CStitchPos, CStitchPos> out;
    CList<CTPoint, CTPoint> path = Line(0, 0, 10000, 0);
    ASSERT_EQ(g_CreateRunStitch(path, 1210, CTPoint(0, 0), CTPoint(10000, 0), outline, effect, out, 0), 1);
    // 100.0 / 30.0 is 3.33, rounded up to 4 so that no stitch exceeds the set length, and 4
    // stitches have 5 points. The test stops here on another count, since the index lookup further
    // down needs a third stitch.
    ASSERT_EQ(out.GetCount(), 5);  // 100.0 at 30.0: 4 stitches of 25.0
    std::vector<int> xs;
    for (POSITION p = out.GetHeadPosition(); p;) xs.push_back(out.GetNext(p).x);
    EXPECT_EQ(xs, (std::vector<int>{0, 2500, 5000, 7500, 10000}));
    EXPECT_EQ(out.GetHead().bFirst, 1);
    EXPECT_EQ(out.GetHead().bLast, 0);
    EXPECT_EQ(out.GetTail().bLast, 1);
    EXPECT_EQ(out.GetTail().bFirst, 0);
    EXPECT_EQ(out.GetAt(out.FindIndex(2)).bLast, 0);
    EXPECT_EQ(out.GetHead().nStitchKind, 1);

    // Closed 1 and 5 are the same; effect values change nothing.
    CList<CStitchPos, CStitchPos> a, b;
    // Four corners without a repeated first one. The closed argument supplies the last side.
    CList<CTPoint, CTPoint> ring;
    for (auto [x, y] : {std::pair{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}) ring.AddTail(CTPoint(x, y));
    auto otherRecord = MakeTestEffect(true);
    CStitchEffect& other = *otherRecord;
    // The start point lies 500 outside the ring, and the run begins at the nearest point on it,
    // (5000, 0). That is where the 5000 expected for the head comes from.
    g_CreateRunStitch(ring, 1210, CTPoint(5000, -500), CTPoint(5000, -500), outline, effect, a, 1);
    g_CreateRunStitch(ring, 1210, CTPoint(5000, -500), CTPoint(5000, -500), outline, other, b, 5);
    EXPECT_EQ(a.GetCount(), b.GetCount());
    // Keeps two empty results from passing as equal. 40 mm of outline at 3 mm needs at least 14
    // stitches, so more than 10 is a loose lower bound.
    EXPECT_GT(a.GetCount(), 10);
    EXPECT_EQ(a.GetHead().x, 5000);
}

TEST_F(DravikDispatch, OneStitchAndHalfUnitsRoundToEven) {
    CStitchOutlineType outline;
    auto effectRecord = MakeTestEffect(false);
    CStitchEffect& effect = *effectRecord;
    CList<CStitchPos, CStitchPos> out;
    CList<CTPoint, CTPoint> one;  // a path of no length: one stitch
    one.AddTail(CTPoint(12, 37));
    one.AddTail(CTPoint(12, 37));
    // The only stitch is both first and last, but it gets the first mark alone.
    ASSERT_EQ(g_CreateRunStitch(one, 1210, CTPoint(0, 0), CTPoint(0, 0), outline, effect, out, 0), 1);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead().bFirst, 1);
    EXPECT_EQ(out.GetHead().bLast, 0);

    // 0.125 becomes 12 (12.5 to the even neighbour), 0.375 becomes 38.
    STITCH_PT s(0.125, 0.375, 0, 1);
    CStitchPos pos;
    g_StitchToStitchPos(s, pos);
    EXPECT_EQ(pos.x, 12);
    EXPECT_EQ(pos.y, 38);
}

// Record lengths are hundredths of a millimetre and the block holds tenths, so a stored 300
// arrives as 30.0. Types 20, 21 and 22 give run kinds 0, 1 and 2, the last one checked in the
// motif test.
TEST_F(DravikDispatch, RunBlockFromTheRecords) {
    CStitchOutlineType outline;
    STITCH_PARAM sp;
    sp.SetDefaults();
    outline.m_nStitchType = 20;
    g_FillRunBlock(outline, 1210, sp);
    EXPECT_EQ(sp.bKind, 1);
    EXPECT_EQ(sp.bRunKind, 0);
    EXPECT_DOUBLE_EQ(sp.dRunLen, 30.0);
    EXPECT_DOUBLE_EQ(sp.dRunMinLen, 6.0);
    EXPECT_DOUBLE_EQ(sp.dRunChord, 0.07);
    EXPECT_DOUBLE_EQ(sp.dRunOffsetDist, 5.0);
    EXPECT_DOUBLE_EQ(sp.dRunMaxRatio, 0.33);
    EXPECT_EQ(sp.nRunOffsetType, 1);

    // Triple length: the smaller of its own length and the machine maximum (0 or less: none).
    struct Case {
        // In the first case 1500 is cut to the maximum of 1210, which is 121.0. In the third, 200
        // is below 250 and stays 20.0, though the plain run length is 300. A maximum of 0 or -5
        // must not enter the comparison, or it would win as the smaller number.
        int runLen, tripleLen, maxStitch;
        double want;
    } cases[] = {
        {300, 1500, 1210, 121.0}, {300, 300, 1210, 30.0}, {300, 200, 250, 20.0}, {300, 200, 0, 20.0},
        {300, 200, -5, 20.0},
    };
    for (const Case& c : cases) {
        outline.m_nStitchType = 21;
        outline.m_Run.m_nStitchLength = c.runLen;
        outline.m_ThreeRun.m_nStitchLength = c.tripleLen;
        // A new block for each case, so a length from the case before cannot satisfy the check.
        STITCH_PARAM t;
        t.SetDefaults();
        g_FillRunBlock(outline, c.maxStitch, t);
        EXPECT_DOUBLE_EQ(t.dTripleLen, c.want) << c.tripleLen << " " << c.maxStitch;
        EXPECT_EQ(t.bRunKind, 1);
    }

    // Rope kind: the record's 0 single and 1 triple reach the engine as 1 and 2.
    for (auto [stored, want] : {std::pair{0, 1}, {1, 2}, {2, 2}}) {
        // The third pair shows that the mapping is not a plain plus one: a stored 2 stays 2 and
        // does not become 3.
        outline.m_nStitchType = 24;
        outline.m_RopeRun.m_nRopeType = (BYTE)stored;
        STITCH_PARAM r;
        r.SetDefaults();
        g_FillRunBlock(outline, 1210, r);
        EXPECT_EQ(r.bRopeKind, want);
        EXPECT_DOUBLE_EQ(r.dRopeAngle, 50.0);
    }
}

TEST_F(DravikDispatch, MotifStitchesEnterTheRunBlock) {
    CList<CStitchPos, CStitchPos> motif;
    // The last three arguments are stitch kind, function code and attribute code, in that order.
    // The stitches below vary them to show what survives the way through the file.
    auto add = [&](int x, int y, BYTE kind, BYTE func, BYTE attr) {
        CStitchPos s(x, y);
        s.nStitchKind = kind;
        s.nFuncCode = func;
        s.nAttrCode = attr;
        motif.AddTail(s);
    };
    add(100, 200, 4, 0, 56);
    add(300, 400, 5, 0, 34);
    add(500, 600, 3, 0, 44);
    add(700, 800, 2, 9, 30);  // sequin on: dropped
    add(900, 1000, 1, 12, 0);  // sequin off: dropped
    add(1100, 1200, 2, 8, 31);
    std::filesystem::create_directories(folder / "theme");
    ASSERT_EQ(g_CreateMotifFolder(CString("default")), 1);
    // Writes theme/default/motif001.mif below the test's program folder, the same file that is cut
    // short further down.
    ASSERT_EQ(g_CreateMotifFile(motif, CString("default"), CString("motif001")), 1);

    CStitchOutlineType outline;
    // No motif name is set here, so this part relies on the outline's factory values naming the
    // file just written.
    outline.m_nStitchType = 22;
    STITCH_PARAM sp;
    sp.SetDefaults();
    g_FillRunBlock(outline, 1210, sp);
    EXPECT_EQ(sp.bRunKind, 2);
    const CList<STITCH_PT>& got = sp.lstMotifRunStitches;
    // Six stitches go in and four come out, with coordinates divided by 100, so (1100, 1200)
    // becomes (11, 12). Function codes 9 and 12 remove a stitch. Code 8 does not, but it is read
    // back as 0 like the others.
    EXPECT_EQ(Xys(got), (XyList{{1, 2}, {3, 4}, {5, 6}, {11, 12}}));
    std::vector<int> marks, codes;
    for (POSITION p = got.GetHeadPosition(); p;) {
        const STITCH_PT& s = got.GetNext(p);
        marks.push_back(s.nMark);
        codes.push_back(s.nAttrCode);
        EXPECT_EQ(s.nFuncCode, 0);
    }
    // Kinds 4, 5, 3 and 2 become marks 20, 16, 1 and 2.
    EXPECT_EQ(marks, (std::vector<int>{20, 16, 1, 2}));
    // The attribute code survives for kinds 4 and 2 (56 and 31). For kinds 5 and 3 the stored 34
    // and 44 come back as 0.
    EXPECT_EQ(codes, (std::vector<int>{56, 0, 0, 31}));
    EXPECT_DOUBLE_EQ(sp.dMotifRunSpacing, 102.4);
    EXPECT_DOUBLE_EQ(sp.dMotifRunWidth, 10.24);

    // A missing and a damaged motif file leave the motif empty.
    outline.m_MotifRun.m_strMotif = CString("nothere");
    STITCH_PARAM none;
    g_FillRunBlock(outline, 1210, none);
    EXPECT_TRUE(none.lstMotifRunStitches.IsEmpty());
    const auto file = folder / "theme" / "default" / "motif001.mif";
    // Checked first because resize_file throws when the file does not exist.
    ASSERT_TRUE(std::filesystem::exists(file));
    // Leaves only the first 10 bytes, so the file can still be found and opened but ends long
    // before its stitches are complete.
    std::filesystem::resize_file(file, 10);
    outline.m_MotifRun.m_strMotif = CString("motif001");
    // A new block, so the four stitches read from the intact file cannot show up in this check.
    STITCH_PARAM damaged;
    g_FillRunBlock(outline, 1210, damaged);
    EXPECT_TRUE(damaged.lstMotifRunStitches.IsEmpty());
}

}  // namespace
