// Penetrations along pattern rows and tatami underlay rows, with their row groups.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "section_test_util.h"

using namespace tessaro;
using namespace sectiontest;

namespace {

STITCH_PARAM Pattern() {
    STITCH_PARAM p;
    p.bPatternShape = 1;
    p.bPatternStitchLen10 = 40;
    p.bPatternMinStitch10 = 4;
    p.dPatternOffset = 0.25;
    p.dPatternRandom = 0.0;
    return p;
}

}  // namespace

TEST(PatternRows, LongFirstRowIsStitchedFromHalfAStitchInAtEqualSteps) {
    CList<STITCH_PT> row = Rows({{0, 0}, {400, 0}}), none, out;
    row.GetHead().nAttrCode = 6;
    CList<GROUP_INFO> groups;
    g_PlacePatternRowPenetrations(row, none, none, Pattern(), out, groups);
    std::vector<STITCH_PT> s = SVec(out);
    ASSERT_EQ(s.size(), 12u);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_DOUBLE_EQ(s[i].x, 20.0 + 40.0 * (i - 1));
        EXPECT_EQ(s[i].nAttrCode, 6);
    }
    ASSERT_EQ(groups.GetCount(), 1);
    EXPECT_EQ(groups.GetHead().First, out.GetHeadPosition());
    EXPECT_EQ(groups.GetHead().Last, out.GetTailPosition());
}

TEST(PatternRows, RandomStepsStayBetweenTheShortenedAndFullLength) {
    g_KernelSrand(3);
    STITCH_PARAM p = Pattern();
    p.dPatternRandom = 0.3;  // s = 12: steps 28 .. 40
    CList<STITCH_PT> row = Rows({{0, 0}, {4000, 0}}), none, out;
    CList<GROUP_INFO> groups;
    g_PlacePatternRowPenetrations(row, none, none, p, out, groups);
    std::vector<STITCH_PT> s = SVec(out);
    ASSERT_GT(s.size(), 100u);
    for (size_t i = 2; i + 2 < s.size(); ++i) {
        EXPECT_GE(s[i].x - s[i - 1].x, 28.0 - 1e-9);
        EXPECT_LE(s[i].x - s[i - 1].x, 40.0 + 1e-9);
    }
}

// Part order: rows of the first list, its odd record, the travel list, then the second list in
// its own order, so that it starts where the travel ends; one group per row, parity running on
// across both parts, the second list's groups walked from its tail.
TEST(PatternRows, ListsAreWalkedInPartOrderWithGroupsPerRow) {
    for (BYTE shape : {0, 1}) {
        SCOPED_TRACE((int)shape);
        STITCH_PARAM p = Pattern();
        p.bPatternShape = shape;
        CList<STITCH_PT> a = Rows({{0, 0}, {2, 0}, {2, 10}, {0, 10}, {7, 7}});
        CList<STITCH_PT> t = Rows({{50, 50}});
        CList<STITCH_PT> b = Rows({{0, 20}, {3, 20}, {3, 30}, {0, 30}, {9, 9}});
        CList<STITCH_PT> out;
        CList<GROUP_INFO> groups;
        g_PlacePatternRowPenetrations(a, t, b, p, out, groups);
        // Rows shorter than the least distance from the ends keep only their ends.
        const double xs[] = {0, 2, 2, 0, 7, 50, 0, 3, 3, 0, 9};
        const double ys[] = {0, 0, 10, 10, 7, 50, 20, 20, 30, 30, 9};
        std::vector<STITCH_PT> s = SVec(out);
        ASSERT_EQ(s.size(), 11u);
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_EQ(s[i].x, xs[i]) << i;
            EXPECT_EQ(s[i].y, ys[i]) << i;
        }
        ASSERT_EQ(groups.GetCount(), 4);
        const BYTE flags[] = {0, 0, 1, 1}, kinds[] = {0, 1, 0, 1};
        int i = 0;
        for (POSITION pos = groups.GetHeadPosition(); pos; ++i) {
            const GROUP_INFO& g = groups.GetNext(pos);
            EXPECT_EQ(g.bGroupFlag, flags[i]);
            EXPECT_EQ(g.bGroupKind, kinds[i]);
        }
        // Each group names its first stitch in the list first.
        EXPECT_EQ(groups.GetTail().First, out.FindIndex(6));
        EXPECT_EQ(groups.GetTail().Last, out.FindIndex(7));
        EXPECT_EQ(groups.GetAt(groups.FindIndex(2)).First, out.FindIndex(8));
    }
}

TEST(PatternRows, OneRecordIsNoRow) {
    CList<STITCH_PT> one = Rows({{5, 5}}), none, out;
    CList<GROUP_INFO> groups;
    g_PlacePatternRowPenetrations(one, none, none, Pattern(), out, groups);
    EXPECT_EQ(out.GetCount(), 1);
    EXPECT_TRUE(groups.IsEmpty());
}

// The tatami underlay's turn byte: 0 rows from the carry, 1 rows measured from the projection of
// the previous row's end, 2 one polyline (the joining segment is a row too), others nothing.
TEST(TatamiUnderlayRows, TurnByteSelectsHowTheListReads) {
    TATAMI_PATTERN t;
    t.bTatamiStitchLen10 = 40;
    t.dTatamiMinStitch = 0.8;
    t.dTatamiOffsetA = t.dTatamiOffsetB = 0.5;
    const CList<STITCH_PT> rows = Rows({{0, 0}, {100, 0}, {130, 50}, {-30, 50}}), none;
    struct Case {
        BYTE turn;
        std::vector<double> secondRow;  // x of the penetrations at y = 50
        int joining;                    // penetrations strictly between the rows
    } cases[] = {
        {0, {100, 60, 20, -20}, 0},
        {1, {110, 70, 30, -10}, 0},
        {2, {121.7, 81.7, 41.7, 1.7}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.turn);
        t.bTatamiReturnMode = c.turn;
        CList<STITCH_PT> out;
        g_PlaceRowPenetrations(rows, none, none, t, out);
        std::vector<double> second;
        int joining = 0, first = 0;
        for (const STITCH_PT& s : SVec(out)) {
            if (s.y == 0 && s.x > 0 && s.x < 100) ++first;
            if (s.y == 50 && s.x < 130 && s.x > -30) second.push_back(s.x);
            if (s.y > 0 && s.y < 50) ++joining;
        }
        EXPECT_EQ(first, 3);
        EXPECT_EQ(joining, c.joining);
        ASSERT_EQ(second.size(), c.secondRow.size());
        for (size_t i = 0; i < second.size(); ++i) EXPECT_NEAR(second[i], c.secondRow[i], 0.05);
        EXPECT_EQ(out.GetTail().x, -30.0);
    }
    t.bTatamiReturnMode = 3;
    CList<STITCH_PT> out;
    g_PlaceRowPenetrations(rows, none, none, t, out);
    EXPECT_TRUE(out.IsEmpty());
}
