#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/stitchparam.h"
#include "common/stitchrec.h"
#include "motif_fill.h"
#include "motif_lines.h"
#include "region_fixture.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::PointList;

namespace {

struct Lines : LINKLIST {
    ~Lines() { RemoveAllLines(); }
};
struct Segs : LINKLIST {
    ~Segs() { RemoveAllSegments(); }
};

TEST(MotifFill, ScaleStretchesOrCentres) {
    CList<STITCH_PT> m;
    m.AddTail(STITCH_PT(5, 0));
    m.AddTail(STITCH_PT(5, 10));
    g_ScaleMotif(m, 40, 20);  // no width: moved by half the width, height stretched
    EXPECT_DOUBLE_EQ(m.GetHead().x, 25);
    EXPECT_DOUBLE_EQ(m.GetTail().x, 25);
    EXPECT_DOUBLE_EQ(m.GetTail().y, 20);
}

TEST(MotifFill, CleanKeepsPlainStitchesAndDropsRepeatedSpecialOnes) {
    CList<STITCH_PT> m;
    STITCH_PT a(0, 0);
    a.nFuncCode = 9;
    a.nMark = 2;
    m.AddTail(a);
    m.AddTail(STITCH_PT(1, 0));  // plain: unchanged
    STITCH_PT c(1, 0);
    c.nFuncCode = 4;  // special, on the previous stitch: removed
    m.AddTail(c);
    STITCH_PT d(3, 0);
    d.nFuncCode = 7;  // special elsewhere: cleared
    d.nCount = 9;
    m.AddTail(d);
    g_CleanMotifStitches(m);
    ASSERT_EQ(m.GetCount(), 3);
    EXPECT_EQ(m.GetHead().nFuncCode, 0);
    EXPECT_EQ(m.GetHead().nMark, 1);
    EXPECT_EQ(m.GetTail().nFuncCode, 0);
    EXPECT_EQ(m.GetTail().nCount, 1);
}

TEST(MotifFill, StepZeroGivesOneAnchorPerLine) {
    PointList pts{{0, 0}, {100, 0}, {0, 10}, {100, 10}};
    Segs segs;
    for (int r = 0; r < 2; ++r) {
        auto* s = new FILL_SEGMENT;
        s->First = pts.Node(2 * r);
        s->Last = pts.Node(2 * r + 1);
        segs.AddTail(s);
    }
    g_LayMotifAnchors(0, pts, segs);
    int anchors = 0;
    for (LINKNODE* n = pts.Head; n; n = n->Next) anchors += PointOf(n)->StitchType == 10;
    EXPECT_EQ(anchors, 2);
    EXPECT_EQ(PointOf(DataOf<FILL_SEGMENT>(segs.Head)->First)->Kind, 254);
    EXPECT_EQ(PointOf(DataOf<FILL_SEGMENT>(segs.Tail)->First)->Kind, 1);
}

// One uncut line with four anchors; the template an L whose mirror shows.
struct Placement {
    PointList outer{{-100, -100}, {200, -100}, {200, 100}, {-100, 100}, {-100, -100}};
    PointList templ{{0, 0}, {2, 0}, {2, 4}};
    PointList uncut{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}};
    Segs segs;
    PointList orderPts{{0, 0}, {50, 0}};
    Lines order;
    Placement() {
        PointOf(uncut.Head)->Type = 11;
        PointOf(uncut.Tail)->Type = 11;
        for (int i = 1; i <= 4; ++i) PointOf(uncut.Node(i))->StitchType = 10;
        auto* s = new FILL_SEGMENT;
        s->First = uncut.Head;
        s->Last = uncut.Tail;
        s->CutLine = 3;
        segs.AddTail(s);
        PointOf(orderPts.Head)->CutLine = 3;
        auto* l = new FILL_LINE;
        l->First = orderPts.Head;
        l->Last = orderPts.Tail;
        order.AddTail(l);
    }
    // the y of the second point of each copy: 0 plain, 4 mirrored about the centre line
    std::vector<double> Run(BYTE flipRows) {
        MOTIF_PLACEMENT pl;
        pl.Template = &templ;
        pl.Outer = &outer;
        pl.FlipRows = flipRows;
        PointList pts;
        Lines lines;
        g_PlaceMotifsOnOrderLines(pl, uncut, segs, order, pts, lines);
        std::vector<double> v;
        for (LINKNODE* n = pts.Head; n; n = n->Next) v.push_back(PointOf(n)->y);
        std::vector<double> second;
        for (size_t i = 1; i < v.size(); i += 3) second.push_back(v[i]);
        return second;
    }
};

TEST(MotifFill, FlipEveryCopyOrEverySecond) {
    struct Case {
        BYTE flip;
        std::vector<double> ys;
    } cases[] = {{0, {0, 0, 0, 0}}, {1, {4, 4, 4, 4}}, {2, {0, 4, 0, 4}}};
    for (const Case& c : cases) {
        Placement p;
        EXPECT_EQ(p.Run(c.flip), c.ys) << int(c.flip);
    }
}

TEST(MotifFill, CopiesFurtherThan35ApartJoinedAlongTheContour) {
    // Each copy of the hook leaves through the top edge, so one copy ends and the next begins on
    // the outline; the collinear corner at x = 20 shows whether the run along it was put in.
    for (auto [gap, joined] : std::vector<std::pair<double, bool>>{{35, false}, {36, true}}) {
        PointList outer{{-100, -100}, {200, -100}, {200, 100}, {20, 100}, {-100, 100}, {-100, -100}};
        PointList templ{{0, 200}, {0, 0}, {0, 200}};
        PointList uncut{{-50, 0}, {0, 0}, {gap, 0}, {150, 0}};
        PointOf(uncut.Head)->Type = 11;
        PointOf(uncut.Tail)->Type = 11;
        PointOf(uncut.Node(1))->StitchType = 10;
        PointOf(uncut.Node(2))->StitchType = 10;
        Segs segs;
        auto* s = new FILL_SEGMENT;
        s->First = uncut.Head;
        s->Last = uncut.Tail;
        s->CutLine = 3;
        segs.AddTail(s);
        PointList orderPts{{-50, 0}, {150, 0}};
        PointOf(orderPts.Head)->CutLine = 3;
        Lines order;
        auto* l = new FILL_LINE;
        l->First = orderPts.Head;
        l->Last = orderPts.Tail;
        order.AddTail(l);
        MOTIF_PLACEMENT pl;
        pl.Template = &templ;
        pl.Outer = &outer;
        PointList pts;
        Lines lines;
        g_PlaceMotifsOnOrderLines(pl, uncut, segs, order, pts, lines);
        int copies = 0;
        bool corner = false;
        for (LINKNODE* n = pts.Head; n; n = n->Next) {
            copies += PointOf(n)->y == 0;
            corner = corner || (PointOf(n)->x == 20 && PointOf(n)->y == 100);
        }
        EXPECT_EQ(copies, 2) << gap;
        EXPECT_EQ(corner, joined) << gap;
    }
}

// Three rows; the middle one has no anchor, so no copy falls on it.
struct ThreeRows {
    PointList outer{{-100, -100}, {200, -100}, {200, 100}, {-100, 100}, {-100, -100}};
    PointList templ{{0, 0}, {10, 0}};
    PointList uncut;
    Segs segs;
    PointList orderPts;
    Lines order;
    ThreeRows() {
        for (int r = 0; r < 3; ++r) {
            const double y = 40.0 * r;
            LINKNODE* a = uncut.Add(-50, y);
            PointOf(a)->Type = 11;
            if (r != 1) PointOf(uncut.Add(0, y))->StitchType = 10;
            LINKNODE* z = uncut.Add(150, y);
            PointOf(z)->Type = 11;
            auto* s = new FILL_SEGMENT;
            s->First = a;
            s->Last = z;
            s->CutLine = r;
            segs.AddTail(s);
            auto* l = new FILL_LINE;
            l->First = orderPts.Add(-50, y);
            l->Last = orderPts.Add(150, y);
            PointOf(l->First)->CutLine = r;
            order.AddTail(l);
        }
    }
};

TEST(MotifFill, RowWithoutCopiesKeepsItsLineSoRowsAreJoinedAlongTheContour) {
    ThreeRows f;
    MOTIF_PLACEMENT pl;
    pl.Template = &f.templ;
    pl.Outer = &f.outer;
    PointList pts;
    Lines lines;
    g_PlaceMotifsOnOrderLines(pl, f.uncut, f.segs, f.order, pts, lines);
    // the lines pair with the order's lines one by one, the empty row included
    ASSERT_EQ(lines.Count, f.order.Count);
    const FILL_LINE& first = *DataOf<FILL_LINE>(lines.Head);
    EXPECT_EQ(DataOf<FILL_LINE>(lines.Head->Next)->First, nullptr);
    ASSERT_NE(DataOf<FILL_LINE>(lines.Tail)->First, nullptr);
    ASSERT_EQ(PointOf(first.Last)->x, 10);
    // so the run along the contour from the first row to the third is put in
    g_AddContourRunsBetweenLines(f.outer, nullptr, 0, f.order, pts, lines);
    EXPECT_NE(PointOf(first.Last)->x, 10);
}

TEST(MotifFill, LeadInGoesToTheFirstRowSewn) {
    PointList outer{{-100, -100}, {200, -100}, {200, 100}, {-100, 100}, {-100, -100}};
    PointList pts{{-100, 100}, {200, 100}};
    Lines lines;
    lines.AddTail(new FILL_LINE);  // a row that got no stitch
    auto* row = new FILL_LINE;
    row->First = pts.Head;
    row->Last = pts.Tail;
    lines.AddTail(row);
    LINE_END start, end;
    start.Point = tagSunkenPoint::At(-100, -100);
    end.Point = tagSunkenPoint::At(200, -100);
    g_AddOuterLeadInOut(outer, nullptr, 0, start, end, pts, lines);
    const FILL_LINE& in = *DataOf<FILL_LINE>(lines.Head);
    ASSERT_EQ(in.Kind, 2);
    ASSERT_TRUE(in.First && in.Last);
    // From the start point itself; the row starts at the far end of the outline's side from it,
    // so the lead-in passes no corner and goes straight on to the row.
    EXPECT_EQ(PointOf(in.First)->x, -100);
    EXPECT_EQ(PointOf(in.First)->y, -100);
    EXPECT_EQ(in.First, in.Last);
    const FILL_LINE& out = *DataOf<FILL_LINE>(lines.Tail);
    ASSERT_EQ(out.Kind, 2);
    EXPECT_EQ(PointOf(out.Last)->x, 200);
    EXPECT_EQ(PointOf(out.Last)->y, -100);
}

TEST(MotifFill, PitchZeroLaysRowsFiveApart) {
    plorwin_test::RegionFixture f;
    f.Rect(0, 0, 600, 400, 0);
    f.Direction(0, 0, 10, 0);
    f.region.bRegionType = 6;
    f.region.ptStart = dPOINT(0, 0);
    f.region.ptEnd = dPOINT(600, 400);
    FILL_PARAM fp{};
    fp.bJumpMaxStitch10 = 121;
    fp.bJumpLength10 = 70;
    for (auto [pitch, rows] : std::vector<std::pair<double, double>>{{2.0, 20}, {0.0, 5}, {-1.0, 5}}) {
        STITCH_PARAM sp{};
        sp.lstMotifStitches.AddTail(STITCH_PT(0, 0));  // flat: every copy lies on its row
        sp.lstMotifStitches.AddTail(STITCH_PT(20, 0));
        sp.dMotifWidth = 4;
        sp.dMotifSpacingH = 4;
        sp.dMotifSpacingV = pitch;
        CList<STITCH_PT> out;
        g_CreateMotifStitch(f.points, f.region, fp, sp, out);
        std::vector<double> ys;  // the rows, away from the outline's runs
        for (POSITION p = out.GetHeadPosition(); p;) {
            const STITCH_PT s = out.GetNext(p);
            if (s.x > 1 && s.x < 599 && s.y > 1 && s.y < 399) ys.push_back(s.y);
        }
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end(), [](double a, double b) { return std::fabs(a - b) < 1e-6; }),
                 ys.end());
        ASSERT_GT(ys.size(), 10u) << pitch;
        for (size_t i = 1; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], rows, 1e-6) << pitch << " at " << ys[i];
    }
}

// Rows 40 apart, the top one at y = 280; the outline prepared in pieces of at most 40 has the
// nodes (0, 253.75) and (0, 290) on the left side. The lead-in starts at the row end nearest the
// start point, (0, 280), itself: not at the top side's node nearest the start point, (218.2, 290).
TEST(MotifFill, LeadInStartsBesideTheNearestRowEnd) {
    plorwin_test::RegionFixture f;
    f.Rect(0, 0, 400, 290, 0);
    f.Direction(0, 0, 10, 0);
    f.region.bRegionType = 6;
    f.region.ptStart = dPOINT(200, 330);
    f.region.ptEnd = dPOINT(400, 290);
    FILL_PARAM fp{};
    fp.bJumpMaxStitch10 = 121;
    fp.bJumpLength10 = 70;
    STITCH_PARAM sp{};
    sp.lstMotifStitches.AddTail(STITCH_PT(0, 0));
    sp.lstMotifStitches.AddTail(STITCH_PT(20, 0));
    sp.dMotifWidth = 4;
    sp.dMotifSpacingH = 4;
    sp.dMotifSpacingV = 4;
    CList<STITCH_PT> out;
    g_CreateMotifStitch(f.points, f.region, fp, sp, out);
    ASSERT_GT(out.GetCount(), 2);
    EXPECT_NEAR(out.GetHead().x, 0, 1e-9);
    EXPECT_NEAR(out.GetHead().y, 280, 1e-9);
    bool rowAt280 = false;
    for (POSITION p = out.GetHeadPosition(); p;) {
        const STITCH_PT s = out.GetNext(p);
        rowAt280 |= s.x > 1 && s.x < 399 && std::fabs(s.y - 280) < 1e-6;
    }
    EXPECT_TRUE(rowAt280);
}

TEST(MotifFill, CopiesClippedAndJoinedAlongTheHole) {
    // A hole cuts every copy (a bar 0..30 wide) in the middle; the pieces of one copy meet the
    // hole on both sides and are joined round it, never across it.
    PointList outer{{-100, -100}, {200, -100}, {200, 100}, {-100, 100}, {-100, -100}};
    LINKLIST holes[1];
    for (auto [x, y] : std::vector<std::pair<double, double>>{{10, -5}, {20, -5}, {20, 50}, {10, 50}, {10, -5}})
        holes[0].AddTail(new tagSunkenPoint(tagSunkenPoint::At(x, y)));
    PointList copy{{0, 0}, {30, 0}};
    PointList out;
    g_ClipMotifCopy(copy, outer, holes, 1, out);
    for (LINKNODE* n = out.Head; n; n = n->Next) {
        const tagSunkenPoint& p = *PointOf(n);
        EXPECT_FALSE(p.x > 10 + 1e-9 && p.x < 20 - 1e-9 && p.y > -5 + 1e-9) << p.x << "," << p.y;
    }
    // the walk went round the short side of the hole: through (10,-5) and (20,-5)
    bool a = false, b = false;
    for (LINKNODE* n = out.Head; n; n = n->Next) {
        a = a || (PointOf(n)->x == 10 && PointOf(n)->y == -5);
        b = b || (PointOf(n)->x == 20 && PointOf(n)->y == -5);
    }
    EXPECT_TRUE(a && b);
    holes[0].RemoveAllPoints();
}

TEST(MotifFill, RowsJoinedAlongTheCompanionsHole) {
    PointList outer{{-100, -100}, {200, -100}, {200, 100}, {-100, 100}, {-100, -100}};
    LINKLIST holes[2];
    for (auto [x, y] : std::vector<std::pair<double, double>>{{-50, -50}, {-40, -50}, {-40, -40}, {-50, -50}})
        holes[0].AddTail(new tagSunkenPoint(tagSunkenPoint::At(x, y)));
    for (auto [x, y] : std::vector<std::pair<double, double>>{{40, 0}, {60, 0}, {60, 20}, {50, 30}, {40, 20}, {40, 0}})
        holes[1].AddTail(new tagSunkenPoint(tagSunkenPoint::At(x, y)));
    // row 1 ends at (40,0) on hole 2, row 2 starts at (40,20) on it
    PointList pts{{0, 0}, {40, 0}, {40, 20}, {0, 20}};
    Lines lines, companions;
    for (int r = 0; r < 2; ++r) {
        auto* l = new FILL_LINE;
        l->First = pts.Node(2 * r);
        l->Last = pts.Node(2 * r + 1);
        lines.AddTail(l);
        auto* c = new FILL_LINE;
        c->ExitHole = 2;
        companions.AddTail(c);
    }
    g_AddContourRunsBetweenLines(outer, holes, 2, companions, pts, lines);
    const FILL_LINE& first = *DataOf<FILL_LINE>(lines.Head);
    std::vector<std::pair<double, double>> run;
    for (LINKNODE* n = first.First; n; n = n->Next) {
        run.emplace_back(PointOf(n)->x, PointOf(n)->y);
        if (n == first.Last) break;
    }
    // along the hole's short side, not across it: the two row ends are the side's ends, so no
    // corner lies between them (the closed contour's repeated first point sews nothing again)
    EXPECT_EQ(run, (std::vector<std::pair<double, double>>{{0, 0}, {40, 0}}));
    holes[0].RemoveAllPoints();
    holes[1].RemoveAllPoints();
}

TEST(MotifFill, WholeFillStaysInTheRegion) {
    plorwin_test::RegionFixture f;
    f.Rect(0, 0, 600, 400, 0);
    f.Rect(150, 150, 250, 250, 1);
    f.Rect(350, 100, 450, 300, 1);
    f.Direction(0, 0, 10, 0);
    f.region.bRegionType = 6;
    f.region.ptStart = dPOINT(0, 0);
    f.region.ptEnd = dPOINT(600, 400);
    FILL_PARAM fp{};
    fp.bJumpMaxStitch10 = 121;
    fp.bJumpLength10 = 70;
    STITCH_PARAM sp{};
    sp.lstMotifStitches.AddTail(STITCH_PT(0, 0));
    sp.lstMotifStitches.AddTail(STITCH_PT(10, 5));
    sp.lstMotifStitches.AddTail(STITCH_PT(20, 0));
    sp.dMotifWidth = 4;
    sp.dMotifHeight = 2;
    for (double pitch : {2.0, 0.0}) {
        sp.dMotifSpacingH = 4;
        sp.dMotifSpacingV = pitch;
        CList<STITCH_PT> out;
        EXPECT_EQ(g_CreateMotifStitch(f.points, f.region, fp, sp, out), 0);
        ASSERT_GT(out.GetCount(), 50) << pitch;
        for (POSITION p = out.GetHeadPosition(); p;) {
            const STITCH_PT s = out.GetNext(p);
            ASSERT_TRUE(s.x > -5 && s.x < 605 && s.y > -5 && s.y < 405) << s.x << "," << s.y;
            EXPECT_FALSE(s.x > 155 && s.x < 245 && s.y > 155 && s.y < 245) << s.x << "," << s.y;
        }
    }
    sp.bMotifMode = 2;
    CList<STITCH_PT> none;
    g_CreateMotifStitch(f.points, f.region, fp, sp, none);
    EXPECT_EQ(none.GetCount(), 0);
}

// A band 60 x 11 mm of diamonds 10.24 wide laid 10.24 apart, their first point the lower corner:
// the copies reach both ends, clipped there, whichever end the rows start from.
TEST(MotifFill, CopiesReachBothEndsOfTheRows) {
    for (double way : {1.0, -1.0}) {
        plorwin_test::RegionFixture f;
        f.Rect(0, 0, 600, 110, 0);
        f.Direction(300 - 5 * way, 0, 300 + 5 * way, 0);
        f.region.bRegionType = 6;
        f.region.ptStart = dPOINT(0, 0);
        f.region.ptEnd = dPOINT(600, 110);
        FILL_PARAM fp{};
        fp.bJumpMaxStitch10 = 121;
        fp.bJumpLength10 = 70;
        STITCH_PARAM sp{};
        for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 10}, {0, 20}, {-10, 10}, {0, 0}})
            sp.lstMotifStitches.AddTail(STITCH_PT(x, y));
        sp.dMotifWidth = sp.dMotifSpacingH = 10.24;
        sp.dMotifHeight = sp.dMotifSpacingV = 8.96;
        CList<STITCH_PT> out;
        g_CreateMotifStitch(f.points, f.region, fp, sp, out);
        // the copies' stitches: those not along the outline
        double x0 = 1e300, x1 = -1e300;
        STITCH_PT prev;
        bool first = true;
        for (POSITION p = out.GetHeadPosition(); p; first = false) {
            const STITCH_PT s = out.GetNext(p);
            const double mx = (s.x + prev.x) / 2, my = (s.y + prev.y) / 2;
            if (!first && std::min({mx, 600 - mx, my, 110 - my}) > 1) {
                x0 = std::min({x0, s.x, prev.x});
                x1 = std::max({x1, s.x, prev.x});
            }
            prev = s;
        }
        EXPECT_LT(x0, 5) << way;
        EXPECT_GT(x1, 595) << way;
    }
}

}  // namespace
