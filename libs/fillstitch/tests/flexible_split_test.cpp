#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "../src/flexible_split.h"
#include "../src/row_groups.h"

using namespace tessaro;

namespace {

void AddLine(FILL_PARAM& p, const std::vector<dPOINT>& pts) {
    GROUP_INDEX g;
    g.First = (int)p.stFlex.lstPoints.GetCount();
    for (const dPOINT& q : pts) p.stFlex.lstPoints.AddTail(q);
    g.Last = (int)p.stFlex.lstPoints.GetCount() - 1;
    p.stFlex.lstLines.AddTail(g);
}

// Tile w x h mm, column spacing and row spacing in mm, offsets 0.
FILL_PARAM Flex(int type, double w, double h, double colSp, double rowSp = 10) {
    FILL_PARAM p;
    p.stFlex.bOn = 1;
    p.stFlex.bType = (BYTE)type;
    p.dFlexSizeX = w;
    p.dFlexSizeY = h;
    p.dFlexColSpacing = colSp;
    p.dFlexRowSpacing = rowSp;
    return p;
}

// Vertical straightened rows at the given x, from y0 to y1, each its own entry.
struct Straight {
    CList<dPOINT> S;
    CList<GROUP_INFO> G;
    Straight(const std::vector<double>& xs, double y0, double y1) {
        for (double x : xs) Add(x, y0, y1);
    }
    void Add(double x, double y0, double y1) {
        GROUP_INFO g;
        g.First = S.AddTail(dPOINT(x, y0));
        g.Last = S.AddTail(dPOINT(x, y1));
        G.AddTail(g);
    }
    // The marks of the row through x, in list order.
    std::vector<double> MarksAt(double x) const {
        std::vector<double> ys;
        for (POSITION p = S.GetHeadPosition(); p;) {
            const dPOINT& q = S.GetNext(p);
            if (q.bSelect == 10 && std::fabs(q.x - x) < 1e-9) ys.push_back(q.y);
        }
        return ys;
    }
    std::set<double> MarkedRows() const {
        std::set<double> xs;
        for (POSITION p = S.GetHeadPosition(); p;) {
            const dPOINT& q = S.GetNext(p);
            if (q.bSelect == 10) xs.insert(std::round(q.x * 1e6) / 1e6);
        }
        return xs;
    }
};

std::vector<double> Range(double from, double to, double step) {
    std::vector<double> v;
    for (double x = from; x <= to + 1e-9; x += step) v.push_back(x);
    return v;
}

}  // namespace

TEST(FlexTiling, BandTilesStartAtTheLeftEdgeEveryColumnSpacing) {
    // Rows every 5 over 0..100; a 2 mm wide horizontal line, a tile every 6 mm: tiles at 0 and 60.
    Straight s(Range(0, 100, 5), -20, 20);
    FILL_PARAM p = Flex(0, 2, 2, 6);
    AddLine(p, {dPOINT(0, 0), dPOINT(10, 0)});
    g_LayFlexPattern(s.S, s.G, p);
    EXPECT_EQ(s.MarkedRows(), (std::set<double>{0, 5, 10, 15, 20, 60, 65, 70, 75, 80}));
    EXPECT_EQ(s.MarksAt(10), std::vector<double>{0});
}

TEST(FlexTiling, TileTouchingTheAreaAlongAnEdgeIsUnused) {
    // Two lines at the top and bottom of a 2 x 2 mm tile. The column offset drops the second tile
    // (at x 60) by 3 mm so that its top edge lies on the area's bottom edge y = -20: unused, though
    // its top line runs through the rows' ends. At 2.9 mm it overlaps and marks them.
    for (double offset : {3.0, 2.9}) {
        Straight s(Range(0, 100, 5), -20, 20);
        FILL_PARAM p = Flex(0, 2, 2, 6);
        p.dFlexColOffset = offset;
        AddLine(p, {dPOINT(0, 0), dPOINT(10, 0)});
        AddLine(p, {dPOINT(0, 10), dPOINT(10, 10)});
        g_LayFlexPattern(s.S, s.G, p);
        EXPECT_EQ(s.MarksAt(0), (std::vector<double>{-10, 10}));
        EXPECT_EQ(s.MarksAt(70).size(), offset == 3.0 ? 0u : 1u) << offset;
    }
}

TEST(FlexTiling, ZeroOrTinySizesAndSpacingsMarkNothing) {
    const double cases[][4] = {{0, 2, 6, 10}, {2, 0, 6, 10}, {2, 2, 0, 10}, {2, 2, 6, 0}, {2, 2, 0.05, 10}, {0.09, 2, 6, 10}};
    for (int type = 0; type < 4; ++type)
        for (const auto& c : cases) {
            Straight s(Range(0, 100, 5), -20, 20);
            FILL_PARAM p = Flex(type, c[0], c[1], c[2], c[3]);
            AddLine(p, {dPOINT(0, 0), dPOINT(10, 3)});
            g_LayFlexPattern(s.S, s.G, p);
            EXPECT_TRUE(s.MarkedRows().empty()) << type << " " << c[0] << " " << c[1] << " " << c[2] << " " << c[3];
        }
}

TEST(FlexTiling, GridRowsAreCentredOnTheArea) {
    // A horizontal line (no height: that axis keeps its scale) every 2 mm from the middle out.
    Straight s(Range(0, 30, 10), -50, 50);
    FILL_PARAM p = Flex(2, 4, 2, 4, 2);
    AddLine(p, {dPOINT(0, 7), dPOINT(10, 7)});
    g_LayFlexPattern(s.S, s.G, p);
    EXPECT_EQ(s.MarksAt(10), (std::vector<double>{-40, -20, 0, 20, 40}));
    EXPECT_EQ(s.MarkedRows(), (std::set<double>{0, 10, 20, 30}));
}

TEST(FlexTiling, StretchedTypesGiveShortRowsTheWholeColumn) {
    // Rows at x 10 (full height) and x 20 (half); three lines across a tile as high as the area:
    // the short row gets only the middle one as it stands, all three squeezed when stretched.
    for (int type : {0, 1, 3}) {
        Straight s({}, 0, 0);
        s.Add(10, -20, 20);
        s.Add(20, -10, 10);
        FILL_PARAM p = Flex(type, 4, 4, 10, 10);
        for (double y : {0.0, 15.0, 30.0}) AddLine(p, {dPOINT(0, y), dPOINT(10, y)});
        g_LayFlexPattern(s.S, s.G, p);
        const std::vector<double> full = s.MarksAt(10), half = s.MarksAt(20);
        EXPECT_EQ(full, (std::vector<double>{-20, 0, 20})) << type;
        if (type == 0)
            EXPECT_EQ(half, (std::vector<double>{0}));
        else
            EXPECT_EQ(half, (std::vector<double>{-10, 0, 10})) << type;
    }
}

TEST(FlexTiling, RowEndsAndLinesAlongARow) {
    struct {
        dPOINT t0, t1;
        std::vector<double> marks;
    } cases[] = {
        {dPOINT(5, 20), dPOINT(15, 20), {20}},        // through the row's end
        {dPOINT(10, 5), dPOINT(10, -5), {-5, 5}},     // along the row: both ends, sorted
        {dPOINT(10, 25), dPOINT(10, 30), {}},         // on its line, past its end
        {dPOINT(0, 0), dPOINT(9, 0), {}},             // stops short
        {dPOINT(3, 3), dPOINT(3, 3), {}},             // a point off the row
    };
    for (const auto& c : cases) {
        Straight s({10}, -20, 20);
        CList<dPOINT> tile;
        tile.AddTail(c.t0);
        tile.AddTail(dPOINT(c.t1.x, c.t1.y, 0, 255));
        g_MarkRowCrossings(s.S, tile, s.G.GetHead().First, s.G.GetHead().Last);
        EXPECT_EQ(s.MarksAt(10), c.marks);
        EXPECT_EQ(s.S.GetHead(), dPOINT(10, -20));
        EXPECT_EQ(s.S.GetTail(), dPOINT(10, 20));
    }
}

TEST(FlexTiling, SegmentsAndBoxes) {
    dPOINT x;
    EXPECT_EQ(g_IntersectSegments(dPOINT(0, 0), dPOINT(10, 10), dPOINT(0, 10), dPOINT(10, 0), x), 0);
    EXPECT_EQ(x, dPOINT(5, 5));
    EXPECT_EQ(g_IntersectSegments(dPOINT(0, 0), dPOINT(10, 0), dPOINT(5, 0), dPOINT(20, 0), x), -1);
    EXPECT_EQ(g_IntersectSegments(dPOINT(0, 0), dPOINT(10, 0), dPOINT(0, 1), dPOINT(10, 1), x), 1);
    EXPECT_EQ(g_IntersectSegments(dPOINT(0, 0), dPOINT(10, 10), dPOINT(0, 10), dPOINT(4, 6.5), x), 1);
    const dPOINT box[3] = {dPOINT(0, 0), dPOINT(10, 10), dPOINT(5, 5)};
    EXPECT_EQ(g_SegmentMissesBox(box, dPOINT(-5, -1), dPOINT(-1, 20)), 1);
    EXPECT_EQ(g_SegmentMissesBox(box, dPOINT(10, 10), dPOINT(20, 20)), 0);  // on the corner
    EXPECT_EQ(g_SegmentMissesBox(box, dPOINT(-5, 5), dPOINT(15, 5)), 0);    // through
    EXPECT_EQ(g_SegmentMissesBox(box, dPOINT(-5, 12), dPOINT(12, -5)), 0);  // across a corner
    EXPECT_EQ(g_SegmentMissesBox(box, dPOINT(-5, 25.5), dPOINT(25.5, -5)), 1);  // past a corner
}

TEST(FlexTiling, AdaptiveFlatteningKeepsShortPiecesAndBoundsHugeOnes) {
    auto flatten = [](double scale) {
        CList<dPOINT> chain, flat, out;
        chain.AddTail(dPOINT(0, 0));
        chain.AddTail(dPOINT(0, scale));
        chain.AddTail(dPOINT(scale, scale));
        chain.AddTail(dPOINT(scale, 0, 0, 0));
        g_FlattenBezierChain(chain, flat);
        EXPECT_EQ(flat.GetCount(), 22);
        g_FlattenBezierAdaptive(flat, out);
        return out;
    };
    // Every three-step run is at most 60 long: points 0, 3, ..., 21.
    CList<dPOINT> small = flatten(100);
    ASSERT_EQ(small.GetCount(), 8);
    EXPECT_EQ(small.GetHead(), dPOINT(0, 0));
    EXPECT_EQ(small.GetTail(), dPOINT(100, 0));
    // A long piece is halved; the halving midpoints carry node kind 2.
    CList<dPOINT> big = flatten(2000);
    EXPECT_GT(big.GetCount(), 8);
    bool mid = false;
    for (POSITION p = big.GetHeadPosition(); p;) mid |= big.GetNext(p).nType == 2;
    EXPECT_TRUE(mid);
    // Huge coordinates stop at 16 halvings of each of the seven pieces.
    CList<dPOINT> huge = flatten(1e15);
    EXPECT_EQ(huge.GetCount(), 7 * 65536 + 1);
}

TEST(FlexTiling, PatternLinesFlattenWithLineEnds) {
    FILL_PARAM p;
    // A corner line, then a line with one cubic piece, then a cubic start without its points.
    AddLine(p, {dPOINT(0, 0), dPOINT(10, 0)});
    AddLine(p, {dPOINT(0, 10, 1), dPOINT(5, 30, 3), dPOINT(15, 30, 3), dPOINT(20, 10, 0)});
    AddLine(p, {dPOINT(0, 50, 1), dPOINT(5, 60, 3)});
    CList<dPOINT> out;
    g_FlattenPatternLines(p.stFlex, out);
    std::vector<dPOINT> v;
    for (POSITION q = out.GetHeadPosition(); q;) v.push_back(out.GetNext(q));
    ASSERT_GE(v.size(), 2u + 8u + 1u + 1u);
    EXPECT_EQ(v[0], dPOINT(0, 0));
    EXPECT_EQ(v[1], dPOINT(10, 0, 0, 255));
    // The cubic's eight points (start and end flag 0, inner flag 1), then its end once more as
    // the line's end.
    EXPECT_EQ(v[2], dPOINT(0, 10));
    EXPECT_EQ(v[9], dPOINT(20, 10));
    EXPECT_EQ(v[5].bSelect, 1);
    EXPECT_EQ(v[10], dPOINT(20, 10, 0, 255));
    // The broken cubic start is a corner point; its lone control point is skipped.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[11], dPOINT(0, 50));
}

// ---- the whole pass on a straight column ----------------------------------------------------

namespace {

// A straight column 0..100 by 0..40 with rungs every 4: satin stitches from rung end to rung end.
struct Column {
    CList<dPOINT> side1, side2;
    CList<STITCH_PT> stitches;
    CList<GROUP_INFO> rows;
    Column() {
        for (int i = 0; i <= 25; ++i) {
            side1.AddTail(dPOINT(4.0 * i, 0));
            side2.AddTail(dPOINT(4.0 * i, 40));
            const bool up = i % 2 == 0;
            stitches.AddTail(STITCH_PT(4.0 * i, up ? 0 : 40, 0, 1));
            stitches.AddTail(STITCH_PT(4.0 * i, up ? 40 : 0, 0, 1));
        }
        g_AddPlainRowGroups(stitches, rows, 0);
    }
};

std::vector<STITCH_PT> Vec(const CList<STITCH_PT>& l) {
    std::vector<STITCH_PT> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

}  // namespace

TEST(FlexibleSplit, RungCopiesLieAtTheirMidLineDistance) {
    Column c;
    CList<dPOINT> mid, S;
    CList<GROUP_INFO> G;
    g_BuildMidLine(c.side1, c.side2, mid);
    ASSERT_EQ(mid.GetCount(), 26);
    g_StraightenRows(c.stitches, c.rows, mid, S, G);
    ASSERT_EQ(G.GetCount(), c.rows.GetCount());
    int main = 0;
    for (POSITION p = G.GetHeadPosition(); p;) {
        const GROUP_INFO& g = G.GetNext(p);
        const dPOINT a = S.GetAt(g.First), b = S.GetAt(g.Last);
        if (g.bGroupKind == 1) continue;
        EXPECT_NEAR(a.x, 4.0 * main, 1e-9);
        EXPECT_NEAR(b.x, 4.0 * main, 1e-9);
        EXPECT_NEAR(std::fabs(a.y - b.y), 40, 1e-9);
        ++main;
    }
    EXPECT_EQ(main, 26);
    // Connecting strokes share both ends with the copies beside them.
    EXPECT_EQ(S.GetCount(), 2 * 26);
}

TEST(FlexibleSplit, NeedlePointsLieOnTheirStitchesInsideTheRegion) {
    struct {
        double h;   // tile height, mm: lines at +-h/2 about the middle of each row
        int count;  // needle points expected
    } cases[] = {
        {2, 2 * 24},  // rows at x 4..96 (x 0 is on the axis, x 100 on the box edge)
        {4, 0},       // the lines run through the rows' ends, on the region box's border
    };
    for (const auto& k : cases) {
        Column c;
        const std::vector<STITCH_PT> before = Vec(c.stitches);
        FILL_PARAM p = Flex(0, 20, k.h, 30);
        AddLine(p, {dPOINT(0, 0), dPOINT(10, 0)});
        AddLine(p, {dPOINT(0, 10), dPOINT(10, 10)});
        g_ApplyFlexibleSplit(c.side1, c.side2, p, c.stitches, c.rows);
        const std::vector<STITCH_PT> after = Vec(c.stitches);
        // The originals stay, in order; every added point is type 5, mark 1, on its row's stitch.
        std::vector<STITCH_PT> kept;
        int added = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i].nStitchType != 5) {
                kept.push_back(after[i]);
                continue;
            }
            ++added;
            EXPECT_EQ(after[i], STITCH_PT(after[i].x, after[i].y, 5, 1));
            EXPECT_TRUE(after[i].y == 10 || after[i].y == 30) << after[i].y;
            EXPECT_GT(after[i].x, 0);
            EXPECT_LT(after[i].x, 100);
            // Between the row's first and last stitch, both of which lie at the same x.
            size_t a = i, b = i;
            while (after[a].nStitchType == 5) --a;
            while (after[b].nStitchType == 5) ++b;
            EXPECT_EQ(after[a].x, after[i].x);
            EXPECT_EQ(after[b].x, after[i].x);
        }
        EXPECT_EQ(kept.size(), before.size());
        EXPECT_TRUE(kept == before);
        EXPECT_EQ(added, k.count) << k.h;
    }
}

TEST(FlexibleSplit, NothingToSplit) {
    Column c;
    const std::vector<STITCH_PT> before = Vec(c.stitches);
    FILL_PARAM p = Flex(3, 2, 2, 3, 3);
    AddLine(p, {dPOINT(0, 0), dPOINT(10, 10)});
    CList<GROUP_INFO> none;
    g_ApplyFlexibleSplit(c.side1, c.side2, p, c.stitches, none);
    CList<dPOINT> one;
    one.AddTail(dPOINT(0, 0));
    g_ApplyFlexibleSplit(one, one, p, c.stitches, c.rows);
    FILL_PARAM empty = Flex(3, 2, 2, 3, 3);
    g_ApplyFlexibleSplit(c.side1, c.side2, empty, c.stitches, c.rows);
    EXPECT_TRUE(Vec(c.stitches) == before);
}
