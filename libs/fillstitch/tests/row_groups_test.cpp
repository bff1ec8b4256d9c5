#include "../src/row_groups.h"

#include <gtest/gtest.h>

#include "fill_test_util.h"

using namespace tessaro;
using filltest::Pt;

namespace {

GROUPLINE* Line(const std::vector<Pt>& pts, BYTE kind) {
    auto* line = new GROUPLINE;
    for (const Pt& p : pts) line->lstPoints.AddTail(dPOINT(p.x, p.y));
    line->bKind = kind;
    return line;
}

GROUP_INFO Group(CList<STITCH_PT>& list, int first, int last, BYTE kind = 0) {
    GROUP_INFO g;
    g.First = list.FindIndex(first);
    g.Last = list.FindIndex(last);
    g.bGroupKind = kind;
    return g;
}

std::vector<double> Xs(const CList<STITCH_PT>& list) {
    std::vector<double> xs;
    for (const Pt& p : filltest::Points(list)) xs.push_back(p.x);
    return xs;
}

// A vertical split line at x = 5 through every row of the fixtures below.
void SplitAtFive(FILL_PARAM& params, bool alternate) {
    params.bUserSplitOn = 1;
    params.bUserSplitAlternate = alternate ? 1 : 0;
    params.lstUserSplits.AddTail(Line({{5, -100}, {5, 100}}, 0));
}

}  // namespace

TEST(RowGroups, PlainGroupsPairTypeZeroNeighboursWithAlternatingParity) {
    CList<STITCH_PT> list = filltest::Stitches({{0, 0}, {10, 0}, {10, 1}, {0, 1, 3}, {0, 2}, {10, 2}});
    CList<GROUP_INFO> groups;
    g_AddPlainRowGroups(list, groups, 0);
    // Pairs (0,1), (1,2), (4,5); the travel stitch at 3 breaks (2,3) and (3,4).
    ASSERT_EQ(groups.GetCount(), 3);
    const int firsts[] = {0, 1, 4}, parities[] = {0, 1, 0};
    int i = 0;
    for (POSITION p = groups.GetHeadPosition(); p; ++i) {
        const GROUP_INFO& g = groups.GetNext(p);
        EXPECT_EQ(g.First, list.FindIndex(firsts[i]));
        EXPECT_EQ(g.Last, list.FindIndex(firsts[i] + 1));
        EXPECT_EQ(g.bGroupKind, parities[i]);
        EXPECT_EQ(g.bGroupFlag, 0);
    }

    // The second part starts after the last stitch of the first part's last group: (5, 6) is
    // no row of either part.
    list.AddTail(STITCH_PT(0, 3, 0, 1));
    list.AddTail(STITCH_PT(10, 3, 0, 1));
    g_AddPlainRowGroups(list, groups, 1);
    ASSERT_EQ(groups.GetCount(), 4);
    EXPECT_EQ(groups.GetTail().First, list.FindIndex(6));
    EXPECT_EQ(groups.GetTail().bGroupFlag, 1);
    EXPECT_EQ(groups.GetTail().bGroupKind, 0);
}

TEST(RowGroups, ClosedLineCrossedTwiceGivesBothCrossingsNearerFirst) {
    CGroupLineList lines;
    // A square given by its corners only: the closing side is part of a closed line.
    lines.AddTail(Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1));
    CList<STITCH_PT> cuts;
    g_GetStitchLineCrossings(15, 5, -5, 5, g_FlattenSplitLines(lines), cuts);
    ASSERT_EQ(cuts.GetCount(), 2);
    EXPECT_DOUBLE_EQ(cuts.GetHead().x, 10);
    EXPECT_DOUBLE_EQ(cuts.GetTail().x, 0);
    EXPECT_EQ(cuts.GetHead().nStitchType, 0);
    EXPECT_EQ(cuts.GetHead().nMark, 1);

    // The same corners as an open line have no closing side.
    CGroupLineList open;
    open.AddTail(Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0));
    cuts.RemoveAll();
    g_GetStitchLineCrossings(15, 5, -5, 5, g_FlattenSplitLines(open), cuts);
    EXPECT_EQ(cuts.GetCount(), 1);
}

TEST(RowGroups, SplitRowGroupsCutsEveryRowOrOnlyOddParityWithAlternate) {
    for (bool alternate : {false, true}) {
        CList<STITCH_PT> list = filltest::Stitches({{0, 0}, {10, 0}, {10, 1}, {0, 1}});
        CList<GROUP_INFO> groups;
        groups.AddTail(Group(list, 0, 1, 0));
        groups.AddTail(Group(list, 2, 3, 1));
        FILL_PARAM params;
        SplitAtFive(params, alternate);
        g_SplitRowGroupsAtLines(params, list, groups);
        const std::vector<double> want =
            alternate ? std::vector<double>{0, 10, 10, 5, 0} : std::vector<double>{0, 5, 10, 10, 5, 0};
        EXPECT_EQ(Xs(list), want) << "alternate " << alternate;
    }

    // Switched off, or on without lines: nothing changes.
    CList<STITCH_PT> list = filltest::Stitches({{0, 0}, {10, 0}});
    CList<GROUP_INFO> groups;
    groups.AddTail(Group(list, 0, 1));
    FILL_PARAM params;
    params.bUserSplitOn = 1;
    g_SplitRowGroupsAtLines(params, list, groups);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(RowGroups, SplitStitchesWithAlternateCutsSecondThirdAndFourthFifth) {
    struct Case {
        bool alternate;
        std::vector<double> want;
    } cases[] = {
        {false, {0, 5, 10, 5, 0, 5, 10, 5, 0}},
        {true, {0, 10, 5, 0, 10, 5, 0}},
    };
    for (const Case& c : cases) {
        CList<STITCH_PT> list = filltest::Stitches({{0, 0}, {10, 1}, {0, 2}, {10, 3}, {0, 4}});
        FILL_PARAM params;
        SplitAtFive(params, c.alternate);
        g_SplitStitchesAtLines(params, list);
        EXPECT_EQ(Xs(list), c.want) << "alternate " << c.alternate;
    }
}

TEST(RowGroups, DropShortKeepsGroupEnds) {
    // Row 0..10 with crowded stitches at both ends, and a second group sharing the stitch at 10.
    CList<STITCH_PT> list = filltest::Stitches({{0, 0}, {0.5, 0}, {1, 0}, {5, 0}, {9.5, 0}, {10, 0}, {10.2, 0}});
    CList<GROUP_INFO> groups;
    groups.AddTail(Group(list, 0, 5));
    groups.AddTail(Group(list, 5, 6));
    g_DropShortGroupStitches(list, groups, 1.0);
    // 0.5 and 1 lie within 1 of the kept 0; 9.5 lies within 1 of the end; 10.2 is a group end.
    EXPECT_EQ(Xs(list), (std::vector<double>{0, 5, 10, 10.2}));

    // An inner stitch that is another group's end stays, however close.
    CList<STITCH_PT> shared = filltest::Stitches({{0, 0}, {0.5, 0}, {5, 0}});
    CList<GROUP_INFO> g2;
    g2.AddTail(Group(shared, 0, 2));
    g2.AddTail(Group(shared, 1, 2));
    g_DropShortGroupStitches(shared, g2, 1.0);
    EXPECT_EQ(shared.GetCount(), 3);
}

TEST(RowGroups, MergeClosePrefersTypeFourAndMergesSameTypes) {
    struct Case {
        const char* name;
        std::vector<Pt> row;
        BYTE kind;
        std::vector<Pt> want;
    } cases[] = {
        // An ordinary stitch just before a corner stitch goes; the corner stitch stays put.
        {"type 4 kept", {{0, 0}, {4, 0}, {4.5, 0, 4}, {10, 0}}, 0, {{0, 0}, {4.5, 0, 4}, {10, 0}}},
        // Two ordinary stitches merge into their midpoint.
        {"merge", {{0, 0}, {4, 0}, {4.5, 0}, {10, 0}}, 0, {{0, 0}, {4.25, 0}, {10, 0}}},
        // Close to the far end: the far end moves to the midpoint and the inner stitch goes.
        {"far end", {{0, 0}, {5, 0}, {9.5, 0}, {10, 0}}, 0, {{0, 0}, {5, 0}, {9.75, 0}}},
        // Parity 1 walks from the last stitch back.
        {"backwards", {{0, 0}, {0.5, 0}, {6, 0}, {6.5, 0}, {10, 0}}, 1, {{0.25, 0}, {6.25, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        CList<STITCH_PT> list = filltest::Stitches(c.row);
        CList<GROUP_INFO> groups;
        groups.AddTail(Group(list, 0, (int)c.row.size() - 1, c.kind));
        g_MergeCloseGroupStitches(list, groups, 1.0);
        const std::vector<Pt> got = filltest::Points(list);
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_DOUBLE_EQ(got[i].x, c.want[i].x) << c.name << " " << i;
            EXPECT_EQ(got[i].type, c.want[i].type) << c.name << " " << i;
        }
        // The group's positions still name stitches of the list.
        EXPECT_TRUE(list.Find(list.GetAt(groups.GetHead().First)) != nullptr);
    }
}
