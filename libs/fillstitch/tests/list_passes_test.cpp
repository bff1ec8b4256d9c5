// The passes over a finished stitch list: repeats and the staggered split of long rows; and the
// kernel's split of long stitches as the fills call it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fill_pass_test_util.h"

#include "common/fillgeom.h"

using namespace tessaro;
using namespace passtest;

namespace {

// Stitches at x = 0, 1, 2, ... whose bytes tell them apart.
CList<STITCH_PT> Numbered(int n) {
    CList<STITCH_PT> l;
    for (int i = 0; i < n; ++i) {
        STITCH_PT s(i, 0, (BYTE)(i % 7), (BYTE)(1 + i % 2));
        s.nAttrCode = (BYTE)(30 + i);
        s.nFuncCode = 4;
        s.nCount = (BYTE)i;
        s.nLevel = 9;
        s.nCopy = 3;
        l.AddTail(s);
    }
    return l;
}

// The x of every stitch: which original each record copies.
std::vector<int> Order(const CList<STITCH_PT>& l) {
    std::vector<int> v;
    for (const STITCH_PT& s : Vec(l)) v.push_back((int)s.x);
    return v;
}

// Every record equals the original it copies, byte for byte.
void ExpectExactCopies(const CList<STITCH_PT>& l, const std::vector<STITCH_PT>& originals) {
    for (const STITCH_PT& s : Vec(l)) EXPECT_EQ(s, originals[(size_t)s.x]);
}

// ---- repeats ----------------------------------------------------------------------------------------

TEST(RepeatPasses, PassCount) {
    struct Case {
        int n;
        std::vector<int> order;
    } cases[] = {
        {0, {0, 1}}, {1, {0, 1}}, {2, {0, 1, 0, 1}}, {3, {0, 1, 0, 1}}, {4, {0, 1, 0, 1, 0, 1}}, {5, {0, 1, 0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        CList<STITCH_PT> every = Numbered(2), alternate = Numbered(2), groups = Numbered(2);
        CList<GROUP_INFO> rows;
        GROUP_INFO g;
        g.First = groups.GetHeadPosition();
        g.Last = groups.GetTailPosition();
        rows.AddTail(g);
        g_RepeatEveryStitchSegment(every, c.n);
        g_RepeatAlternateSegments(alternate, 0, c.n);
        g_RepeatStitchGroups(groups, rows, 0, c.n);
        EXPECT_EQ(Order(every), c.order) << "n " << c.n;
        EXPECT_EQ(Order(alternate), c.order) << "n " << c.n;
        EXPECT_EQ(Order(groups), c.order) << "n " << c.n;
    }
    CList<STITCH_PT> one = Numbered(1);
    g_RepeatEveryStitchSegment(one, 3);
    g_RepeatAlternateSegments(one, 0, 3);
    EXPECT_EQ(one.GetCount(), 1);
}

TEST(RepeatPasses, Segments) {
    const std::vector<STITCH_PT> originals = Vec(Numbered(4));
    CList<STITCH_PT> l = Numbered(4);
    g_RepeatEveryStitchSegment(l, 3);
    EXPECT_EQ(Order(l), (std::vector<int>{0, 1, 0, 1, 2, 1, 2, 3, 2, 3}));
    ExpectExactCopies(l, originals);

    // k = 0: the segment joining two repeated ones is not repeated.
    l = Numbered(4);
    g_RepeatAlternateSegments(l, 0, 3);
    EXPECT_EQ(Order(l), (std::vector<int>{0, 1, 0, 1, 2, 3, 2, 3}));
    ExpectExactCopies(l, originals);
    l = Numbered(5);
    g_RepeatAlternateSegments(l, 0, 2);
    EXPECT_EQ(Order(l), (std::vector<int>{0, 1, 0, 1, 2, 3, 2, 3, 4}));

    // Any other k: every segment.
    l = Numbered(4);
    g_RepeatAlternateSegments(l, 2, 3);
    EXPECT_EQ(Order(l), (std::vector<int>{0, 1, 0, 1, 2, 1, 2, 3, 2, 3}));
}

// Rows of two stitches each: (0, 1), (2, 3), ...
CList<GROUP_INFO> PairRows(CList<STITCH_PT>& l) {
    CList<GROUP_INFO> rows;
    for (POSITION p = l.GetHeadPosition(); p;) {
        GROUP_INFO g;
        g.First = p;
        l.GetNext(p);
        if (!p) break;
        g.Last = p;
        l.GetNext(p);
        rows.AddTail(g);
    }
    return rows;
}

TEST(RepeatPasses, GroupsByInterval) {
    struct Case {
        int k;
        std::vector<int> repeated;  // rows from 0
    } cases[] = {{0, {0, 1, 2, 3, 4, 5, 6}}, {1, {0, 2, 4, 6}}, {2, {0, 3, 6}}};
    const std::vector<STITCH_PT> originals = Vec(Numbered(14));
    for (const Case& c : cases) {
        CList<STITCH_PT> l = Numbered(14);
        CList<GROUP_INFO> rows = PairRows(l);
        g_RepeatStitchGroups(l, rows, c.k, 2);
        std::vector<int> expected;
        for (int r = 0; r < 7; ++r) {
            expected.push_back(2 * r);
            expected.push_back(2 * r + 1);
            if (std::count(c.repeated.begin(), c.repeated.end(), r)) {
                expected.push_back(2 * r);
                expected.push_back(2 * r + 1);
            }
        }
        EXPECT_EQ(Order(l), expected) << "k " << c.k;
        ExpectExactCopies(l, originals);
    }

    // A row of three stitches goes back to its first point and forward again, twice for n = 5.
    CList<STITCH_PT> l = Numbered(4);
    CList<GROUP_INFO> rows;
    GROUP_INFO g;
    g.First = l.GetHeadPosition();
    g.Last = l.FindIndex(2);
    rows.AddTail(g);
    g_RepeatStitchGroups(l, rows, 0, 5);
    EXPECT_EQ(Order(l), (std::vector<int>{0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 3}));
}

// ---- staggered split of long rows ---------------------------------------------------------------

// Rows from (0, y) to (length, y), one after the other, each with its row entry.
struct RowList {
    CList<STITCH_PT> stitches;
    CList<GROUP_INFO> rows;
    explicit RowList(const std::vector<double>& lengths) {
        double y = 0;
        for (double len : lengths) {
            GROUP_INFO g;
            g.First = stitches.AddTail(STITCH_PT(0, y, 0, 1));
            g.Last = stitches.AddTail(STITCH_PT(len, y, 0, 1));
            rows.AddTail(g);
            y += 4;
        }
    }
    // The added points of each row, as distances from its start.
    std::vector<std::vector<double>> Cuts() const {
        std::vector<std::vector<double>> out;
        for (POSITION g = rows.GetHeadPosition(); g;) {
            const GROUP_INFO& row = rows.GetNext(g);
            std::vector<double> cuts;
            POSITION p = row.First;
            stitches.GetNext(p);
            while (p != row.Last) cuts.push_back(stitches.GetNext(p).x);
            out.push_back(cuts);
        }
        return out;
    }
};

void ExpectFirstCuts(const RowList& r, const std::vector<double>& first) {
    std::vector<std::vector<double>> cuts = r.Cuts();
    ASSERT_EQ(cuts.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        if (first[i] < 0) {
            EXPECT_TRUE(cuts[i].empty()) << "row " << i;
            continue;
        }
        ASSERT_FALSE(cuts[i].empty()) << "row " << i;
        EXPECT_NEAR(cuts[i][0], first[i], 0.005) << "row " << i;
    }
}

TEST(StaggeredSplit, SixRowRhythm) {
    RowList r(std::vector<double>(7, 200));
    g_SplitLongRowsStaggered(r.stitches, r.rows, 70, 4);
    ExpectFirstCuts(r, {63.33, 56.67, 56.67, 63.33, 50.0, 50.0, 63.33});
    // Three pieces: the second cut one piece after the first.
    std::vector<std::vector<double>> cuts = r.Cuts();
    ASSERT_EQ(cuts[1].size(), 2u);
    EXPECT_NEAR(cuts[1][1], 400.0 / 3 - 10, 1e-9);
    for (const STITCH_PT& s : Vec(r.stitches)) {
        if (s.x == 0 || s.x == 200) continue;
        STITCH_PT added(s.x, s.y, 0, 1);
        EXPECT_EQ(s, added);  // type 0, mark 1, every other byte 0
    }

    // A short row starts the rhythm again.
    RowList s({200, 200, 50, 200});
    g_SplitLongRowsStaggered(s.stitches, s.rows, 70, 4);
    ExpectFirstCuts(s, {63.33, 56.67, -1, 63.33});
}

TEST(StaggeredSplit, MinimumLength) {
    // Two pieces whose cut would lie within the minimum of an end: no cut.
    RowList r({75, 75});
    g_SplitLongRowsStaggered(r.stitches, r.rows, 70, 40);
    ExpectFirstCuts(r, {-1, -1});

    // A minimum above the maximum: rows longer than the minimum are split with r = L - min / 2
    // (200 - 25 = 175 gives three pieces; L + min / 2 would give four, each cut too close).
    RowList m({200, 40});
    g_SplitLongRowsStaggered(m.stitches, m.rows, 10, 50);
    std::vector<std::vector<double>> cuts = m.Cuts();
    ASSERT_EQ(cuts[0].size(), 2u);
    EXPECT_NEAR(cuts[0][0], 200.0 / 3 - 200.0 / 60, 1e-9);
    EXPECT_TRUE(cuts[1].empty());

    // No length to split at.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double bad[][2] = {{0, 0}, {1e-7, 0}, {-5, -3}, {nan, nan}, {nan, 0}};
    for (const auto& b : bad) {
        RowList z({200, 200});
        g_SplitLongRowsStaggered(z.stitches, z.rows, b[0], b[1]);
        EXPECT_EQ(z.stitches.GetCount(), 4) << b[0] << " " << b[1];
    }
}

// ---- long stitches (the kernel's routine) -------------------------------------------------------

TEST(SplitLongStitches, AsTheFillsCallIt) {
    struct Case {
        double length;
        int markA, markB;
        bool forceJump;
        int pieces;
        int addedMark;
    } cases[] = {
        {121, 1, 1, true, 1, 0},           // exactly the maximum: kept
        {121.000001, 1, 1, true, 2, 2},    // a hair longer: int(121 / 70) + 1 = 2
        {200, 1, 1, true, 3, 2},
        {140, 1, 1, true, 3, 2},           // an exact multiple still gets one more piece
        {210, 1, 1, false, 4, 1},
        {200, 2, 2, false, 3, 2},          // between two jumps: jumps
        {200, 2, 1, false, 3, 1},          // between a jump and a stitch: stitches
        {0, 1, 1, true, 1, 0},             // no length
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length);
        STITCH_PT a(0, 0, 3, (BYTE)c.markA), b(0, c.length, 5, (BYTE)c.markB);
        a.nAttrCode = b.nAttrCode = 31;
        CList<STITCH_PT> l = Stitches({a, b});
        g_SplitLongStitches(l, c.forceJump, 121, 70);
        std::vector<STITCH_PT> v = Vec(l);
        ASSERT_EQ((int)v.size(), c.pieces + 1);
        EXPECT_EQ(v.front(), a);
        EXPECT_EQ(v.back(), b);
        for (int i = 1; i < c.pieces; ++i) {
            EXPECT_NEAR(v[i].y, c.length * i / c.pieces, 1e-9);
            EXPECT_EQ(v[i], STITCH_PT(0, v[i].y, 0, (BYTE)c.addedMark));
        }
    }
}

// Where the piece length is set longer than the longest stitch, the pieces are cut to the longest
// stitch: no piece is ever longer than it.
TEST(SplitLongStitches, NoPieceIsLongerThanTheLongestStitch) {
    struct Case {
        double length, longest, step;
        int pieces;
    } cases[] = {
        {60, 50, 70, 2},     // the step alone keeps it whole
        {101, 50, 70, 3},    // the step alone gives two pieces of 50.5
        {140, 50, 70, 3},    // the step's own count is enough
        {1000, 50, 70, 20},
        {200, 121, 70, 3},   // the step shorter than the longest: as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " longest " << c.longest << " step " << c.step);
        CList<STITCH_PT> l = Stitches({STITCH_PT(0, 0, 0, 1), STITCH_PT(c.length, 0, 0, 1)});
        g_SplitLongStitches(l, false, c.longest, c.step);
        const std::vector<STITCH_PT> v = Vec(l);
        ASSERT_EQ((int)v.size(), c.pieces + 1);
        for (size_t i = 1; i < v.size(); ++i) EXPECT_NEAR(v[i].x - v[i - 1].x, c.length / c.pieces, 1e-9);
    }
}

}  // namespace
