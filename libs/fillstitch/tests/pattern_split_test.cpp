// The pattern repeat split: the lattice of copies, the split points, their order along the rows
// and the emptied elements of mode 1.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../src/fill_kinds.h"
#include "../src/pattern_split.h"

using namespace tessaro;

namespace {

void AddLine(SPLIT_SET& set, const std::vector<dPOINT>& pts, BYTE kind) {
    GROUP_INDEX g;
    g.First = (int)set.lstPoints.GetCount();
    for (const dPOINT& p : pts) set.lstPoints.AddTail(p);
    g.Last = (int)set.lstPoints.GetCount() - 1;
    g.Kind = kind;
    set.lstLines.AddTail(g);
}

STITCH_PARAM PatternParams(double size, double spacing) {
    STITCH_PARAM sp;
    sp.dPatternSizeX = sp.dPatternSizeY = size;
    sp.dPatternRowSpacing = sp.dPatternColSpacing = spacing;
    return sp;
}

// Rows y = 0, 50, 100 from x = 0 to 190 and back, an ordinary stitch every 10; one entry a row.
void ThreeRows(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& rows) {
    for (int r = 0; r < 3; ++r) {
        GROUP_INFO g;
        for (int i = 0; i <= 19; ++i) {
            const double x = r % 2 ? 190 - 10.0 * i : 10.0 * i;
            const POSITION pos = stitches.AddTail(STITCH_PT(x, 50.0 * r, 0, 1));
            if (i == 0) g.First = pos;
            g.Last = pos;
        }
        rows.AddTail(g);
    }
}

std::vector<STITCH_PT> RowOf(const CList<STITCH_PT>& stitches, double y) {
    std::vector<STITCH_PT> v;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const STITCH_PT& s = stitches.GetNext(p);
        if (s.y == y) v.push_back(s);
    }
    return v;
}

}  // namespace

TEST(PatternSplit, CopiesSitWithTheirFirstPointOnTheAnchor) {
    SPLIT_SET set;
    // The first point is the upper right, not the lower left of the line's box.
    AddLine(set, {dPOINT(40, 80), dPOINT(0, 0)}, 0);
    CList<dPOINT> poly;
    g_BuildPatternPolyline(set, poly);
    g_ScalePatternPolyline(poly, 40, 80);
    CList<STITCH_PT> stitches;
    stitches.AddTail(STITCH_PT(0, 0));
    stitches.AddTail(STITCH_PT(190, 100));
    const std::vector<PatternRow> rows = g_LayPatternGrid(poly, stitches, PatternParams(4, 6));
    ASSERT_FALSE(rows.empty());
    const PatternRow& row = rows[0];
    ASSERT_GE(row.points.size(), 3u);
    EXPECT_DOUBLE_EQ(row.points[0].x, -20);  // anchor: half a cell left of the box
    EXPECT_DOUBLE_EQ(row.points[0].y, 0);
    EXPECT_DOUBLE_EQ(row.points[1].x, row.points[0].x);
    EXPECT_DOUBLE_EQ(row.points[1].y, row.points[0].y);
    EXPECT_DOUBLE_EQ(row.points[2].x, row.points[0].x - 40);
    EXPECT_DOUBLE_EQ(row.points[2].y, row.points[0].y - 80);
}

TEST(PatternSplit, CellIsMeasuredAsACurveList) {
    // Two lines: the separator before the second starts a curve through its first three points,
    // (100, 0) (40, 200) (60, 200) (80, 0), which rises only to 600 t (1 - t) = 149.66 at the
    // flattened t = 10 / 21; the box is 100 x 149.66, not 100 x 200.
    SPLIT_SET set;
    AddLine(set, {dPOINT(0, 0), dPOINT(100, 0)}, 0);
    AddLine(set, {dPOINT(40, 200), dPOINT(60, 200), dPOINT(80, 0), dPOINT(90, 50)}, 0);
    CList<dPOINT> poly;
    g_BuildPatternPolyline(set, poly);
    g_ScalePatternPolyline(poly, 60, 60);
    dPOINT curve[3], plain[3];
    g_GetBoundBoxOfCurveList(poly, curve);
    g_GetBoundBoxOfDPointList(poly, plain);
    EXPECT_NEAR(curve[1].x - curve[0].x, 60, 1e-9);
    EXPECT_NEAR(curve[1].y - curve[0].y, 60, 1e-9);
    EXPECT_NEAR(plain[1].y - plain[0].y, 60 * 200 / (600.0 * 10 * 11 / 441), 1e-6);
    EXPECT_NEAR(plain[0].y, 0, 1e-9);
}

TEST(PatternSplit, InstanceNumbersStartAgainAfter254) {
    SPLIT_SET set;
    AddLine(set, {dPOINT(0, 0), dPOINT(10, 10)}, 0);
    CList<dPOINT> poly;
    g_BuildPatternPolyline(set, poly);
    CList<STITCH_PT> stitches;
    stitches.AddTail(STITCH_PT(0, 0));
    stitches.AddTail(STITCH_PT(60 * 300, 1));
    const std::vector<PatternRow> rows = g_LayPatternGrid(poly, stitches, PatternParams(1, 6));
    ASSERT_FALSE(rows.empty());
    // Each anchor is followed by a copy of two points.
    const std::vector<dPOINT>& p = rows[0].points;
    ASSERT_GT(p.size(), 3u * 256);
    EXPECT_EQ(p[3 * 254 + 1].bSelect, 254);
    EXPECT_EQ(p[3 * 255 + 1].bSelect, 0);
    EXPECT_EQ(p[3 * 256 + 1].bSelect, 1);
}

TEST(PatternSplit, NoLatticeForTinySpacingsOrFlatStitches) {
    SPLIT_SET set;
    AddLine(set, {dPOINT(0, 0), dPOINT(10, 10)}, 0);
    CList<dPOINT> poly;
    g_BuildPatternPolyline(set, poly);
    CList<STITCH_PT> stitches;
    stitches.AddTail(STITCH_PT(0, 0));
    stitches.AddTail(STITCH_PT(100, 100));
    EXPECT_TRUE(g_LayPatternGrid(poly, stitches, PatternParams(4, 0.05)).empty());
    EXPECT_TRUE(g_LayPatternGrid(poly, stitches, PatternParams(0.0, 6)).empty());
    CList<STITCH_PT> vertical;
    vertical.AddTail(STITCH_PT(5, 0));
    vertical.AddTail(STITCH_PT(5, 100));
    EXPECT_TRUE(g_LayPatternGrid(poly, vertical, PatternParams(4, 6)).empty());
}

TEST(PatternSplit, BadLinesAreSkippedAndShortCurvesCopied) {
    SPLIT_SET set;
    AddLine(set, {dPOINT(0, 0), dPOINT(10, 0)}, 0);
    GROUP_INDEX backwards;
    backwards.First = 1;
    backwards.Last = 0;
    set.lstLines.AddTail(backwards);
    GROUP_INDEX past;
    past.First = 0;
    past.Last = 99;
    set.lstLines.AddTail(past);
    // A curve start with only one point after it.
    AddLine(set, {dPOINT(0, 5, 2), dPOINT(5, 5, 3)}, 0);
    CList<dPOINT> poly;
    g_BuildPatternPolyline(set, poly);
    std::vector<BYTE> kinds;
    for (POSITION p = poly.GetHeadPosition(); p;) kinds.push_back(poly.GetNext(p).nType);
    EXPECT_EQ(kinds, (std::vector<BYTE>{0, 0, 255, 0, 0}));
}

TEST(PatternSplit, ModeOneEmptiesTheElements) {
    // Closed squares 40 x 80 from their lower left corner: the middle row (y = 50) crosses the
    // copies of the first lattice row at x = 20 (copy 0), 40 and 80 (copy 1), 100 and 140 (copy 2),
    // 160 (copy 3).
    SPLIT_SET set;
    AddLine(set, {dPOINT(0, 0), dPOINT(0, 80), dPOINT(40, 80), dPOINT(40, 0)}, 1);
    for (BYTE mode : {0, 1, 2}) {
        STITCH_PARAM sp = PatternParams(4, 6);
        sp.dPatternSizeY = 8;
        sp.bPatternShape = mode;
        sp.stPattern = set;
        CList<STITCH_PT> stitches;
        CList<GROUP_INFO> rows;
        ThreeRows(stitches, rows);
        g_SplitRowsByPattern(stitches, rows, sp);

        const std::vector<STITCH_PT> mid = RowOf(stitches, 50);
        std::vector<double> splitX;
        std::vector<int> copies;
        int inside = 0;
        for (const STITCH_PT& s : mid) {
            if (s.nStitchType == 4) {
                splitX.push_back(std::round(s.x));
                copies.push_back(s.nCopy);
            } else if ((s.x > 40 && s.x < 80) || (s.x > 100 && s.x < 140)) {
                ++inside;
            }
        }
        // Sorted along the row, which runs from x = 190 to 0.
        EXPECT_EQ(splitX, (std::vector<double>{160, 140, 100, 80, 40, 20})) << int(mode);
        EXPECT_EQ(copies, (std::vector<int>{3, 2, 2, 1, 1, 0})) << int(mode);
        EXPECT_EQ(inside, mode == 1 ? 0 : 6) << int(mode);
        // The stitches before x = 20 and between two copies stay in every mode.
        int kept = 0;
        for (const STITCH_PT& s : mid)
            if (s.nStitchType != 4 && (s.x == 10 || s.x == 30)) ++kept;
        EXPECT_EQ(kept, 2) << int(mode);
        EXPECT_EQ(rows.GetAt(rows.FindIndex(1)).Split, 1);
    }
}

TEST(PatternSplit, SortingKeepsTheRowEnds) {
    struct Case {
        std::vector<std::pair<double, double>> in;
        std::vector<double> out;  // the moving coordinate after the sort
    } cases[] = {
        {{{0, 0}, {70, 1}, {30, 2}, {50, 3}, {100, 0}}, {0, 30, 50, 70, 100}},
        {{{100, 0}, {30, 1}, {70, 2}, {50, 3}, {0, 0}}, {100, 70, 50, 30, 0}},
        // Downwards: sorted on y, descending; the last stitch stays although it is out of order.
        {{{0, 50}, {1, 30}, {2, 10}, {3, 20}, {0, 40}}, {50, 30, 20, 10, 40}},
    };
    for (const Case& c : cases) {
        CList<STITCH_PT> stitches;
        GROUP_INFO g;
        for (const auto& p : c.in) {
            const POSITION pos = stitches.AddTail(STITCH_PT(p.first, p.second));
            if (!g.First) g.First = pos;
            g.Last = pos;
        }
        CList<GROUP_INFO> rows;
        rows.AddTail(g);
        g_SortRowStitches(stitches, rows);
        const bool byX = c.out.front() == 0 || c.out.front() == 100;
        std::vector<double> got;
        for (POSITION p = stitches.GetHeadPosition(); p;) {
            const STITCH_PT& s = stitches.GetNext(p);
            got.push_back(byX ? s.x : s.y);
        }
        EXPECT_EQ(got, c.out);
    }
}
