// The satin and E-stitch engines' own rules: staggered splitting of long rows, repeat passes,
// the joins that stay inside one group, and the prongs sewn out and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "common/stitchparam.h"
#include "estitch.h"
#include "region_fixture.h"
#include "regions.h"
#include "satin.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "test_points.h"
#include "underlay.h"

using namespace plorwin;

namespace {

struct Lines {
    plorwin_test::PointList points;
    LINKLIST lines;
    ~Lines() { lines.RemoveAllLines(); }

    plorwin::FILL_LINE* Add(std::vector<std::pair<double, double>> pts, BYTE kind = 0, int cutLine = 0,
                            int piece = 0) {
        auto* l = new plorwin::FILL_LINE;
        l->Kind = kind;
        l->CutLine = cutLine;
        l->Piece = piece;
        for (auto [x, y] : pts) {
            LINKNODE* n = points.Add(x, y);
            if (!l->First) l->First = n;
            l->Last = n;
        }
        lines.AddTail(l);
        return l;
    }
    static std::vector<tagSunkenPoint> Of(const plorwin::FILL_LINE* l) {
        std::vector<tagSunkenPoint> v;
        for (LINKNODE* n = l->First; n; n = n->Next) {
            v.push_back(*PointOf(n));
            if (n == l->Last) break;
        }
        return v;
    }
    static std::vector<double> Xs(const plorwin::FILL_LINE* l) {
        std::vector<double> v;
        for (const tagSunkenPoint& p : Of(l)) v.push_back(std::round(p.x * 1000) / 1000);
        return v;
    }
};

}  // namespace

TEST(SatinEngine, LongRowsAreSplitWithStaggeredCuts) {
    const double C = 100;
    struct Case {
        double length, B;
        std::vector<double> cuts;
    } cases[] = {
        {100, 10, {}},                      // exactly C: one piece
        {100.01, 10, {47.50475}},           // two pieces, the cut moved back by d / 40
        {100.01, 49, {50.005}},             // B above v - e: cut at half
        {100.01, 51, {}},                   // a piece would be shorter than B
        {250, 10, {79.167, 162.5}},         // three pieces, e = d / 60
    };
    for (const Case& c : cases) {
        Lines f;
        plorwin::FILL_LINE* l = f.Add({{0, 0}, {c.length, 0}});
        g_SplitLongRows(f.points, f.lines, C, c.B);
        std::vector<double> xs = Lines::Xs(l);
        ASSERT_EQ(xs.size(), c.cuts.size() + 2) << c.length << " " << c.B;
        for (size_t i = 0; i < c.cuts.size(); ++i) EXPECT_NEAR(xs[i + 1], c.cuts[i], 1e-3);
        for (const tagSunkenPoint& p : Lines::Of(l)) EXPECT_EQ(p.StitchMark, p.x == 0 || p.x == c.length ? 1 : 0);
    }
    // Offsets step through f, 3f, 3f, 2f, 5f, 5f along a run of rows; a short row restarts it.
    Lines f;
    std::vector<plorwin::FILL_LINE*> rows;
    for (double len : {200.0, 200.0, 200.0, 200.0, 50.0, 200.0}) rows.push_back(f.Add({{0, 0}, {len, 0}}));
    g_SplitLongRows(f.points, f.lines, C, 10);
    const double expected[] = {95, 85, 85, 90, 0, 95};  // 100 - e, with f = 200 / 40
    for (int i = 0; i < 6; ++i) {
        if (i == 4) {
            EXPECT_EQ(Lines::Xs(rows[i]).size(), 2u);
            continue;
        }
        EXPECT_NEAR(Lines::Xs(rows[i])[1], expected[i], 1e-9) << i;
    }
}

TEST(SatinEngine, RepeatPassesSewEachLineAnOddNumberOfTimes) {
    struct Case {
        int count;
        size_t points;  // of a three-point line
    } cases[] = {{1, 3}, {2, 7}, {3, 7}, {4, 11}, {5, 11}};
    for (const Case& c : cases) {
        Lines f;
        plorwin::FILL_LINE* row = f.Add({{0, 0}, {1, 0}, {2, 0}});
        plorwin::FILL_LINE* join = f.Add({{2, 0}, {0, 1}}, 8);
        plorwin::FILL_LINE* travel = f.Add({{0, 1}, {0, 5}}, 2);
        EXPECT_EQ(g_RepeatSatinLines(f.points, f.lines, 0, c.count), c.count < 2 ? -1 : 0);
        EXPECT_EQ(Lines::Of(row).size(), c.points) << c.count;
        EXPECT_EQ(Lines::Of(join).size(), 2u);  // joins only with an interval of 1
        EXPECT_EQ(Lines::Of(travel).size(), 2u);
    }
    Lines f;
    plorwin::FILL_LINE* row = f.Add({{0, 0}, {1, 0}, {2, 0}});
    plorwin::FILL_LINE* join = f.Add({{2, 0}, {0, 1}}, 8);
    g_RepeatZigzagLines(f.points, f.lines, 3);
    EXPECT_EQ(Lines::Xs(row), (std::vector<double>{0, 1, 2, 1, 0, 1, 2}));  // A B C B A B C
    EXPECT_EQ(Lines::Of(join).size(), 4u);
}

TEST(SatinEngine, JoinsStayInsideAGroupAndTheEndRowComesLast) {
    // A U: two arms above a base, so the rows fall into three groups.
    plorwin_test::RegionFixture r;
    r.Contour({dPOINT(0, 0), dPOINT(300, 0), dPOINT(300, 200), dPOINT(200, 200), dPOINT(200, 100), dPOINT(100, 100),
               dPOINT(100, 200), dPOINT(0, 200)},
              0);
    r.Direction(0, 0, 10, 0);
    for (const tagSunkenPoint& end : {tagSunkenPoint::At(0, 0), tagSunkenPoint::At(250, 200)}) {
        DECOMPOSE_INPUT in;
        in.Spacing = 10;
        in.Start = tagSunkenPoint::At(0, 200);
        in.End = end;
        FILL_DECOMPOSITION dec;
        g_DecomposeRegion(kDecomposeSatin, r.region, r.points, in, dec);
        ASSERT_GE(dec.Groups.Count, 3);
        SEWING_ORDER order;
        g_OrderGroups(dec.Groups, dec.NearStart, dec.NearEnd, order.Order, order.Root, 3);
        g_BuildGroupConnections(order.Root, dec.NearStart, order.Connections, dec.Groups, order.Order);
        Lines f;
        g_GroupOrderToLines(dec.NearEnd, order.Order, f.points, f.lines);
        g_InsertJoinLines(f.points, f.lines);

        int rows = 0;
        std::vector<int> stepsSeen;
        for (LINKNODE* n = f.lines.Head; n; n = n->Next) {
            const plorwin::FILL_LINE& l = *DataOf<plorwin::FILL_LINE>(n);
            if (l.Kind == 0) {
                ++rows;
                // A row of a step not seen before is entered by a run (or starts the fill).
                if (stepsSeen.empty() || stepsSeen.back() != l.CutLine) {
                    if (n->Prev) {
                        EXPECT_EQ(DataOf<plorwin::FILL_LINE>(n->Prev)->Kind, 2);
                    }
                    stepsSeen.push_back(l.CutLine);
                }
            }
            if (l.Kind == 8) {
                const plorwin::FILL_LINE& a = *DataOf<plorwin::FILL_LINE>(n->Prev);
                const plorwin::FILL_LINE& b = *DataOf<plorwin::FILL_LINE>(n->Next);
                EXPECT_EQ(a.Kind, 0);
                EXPECT_EQ(b.Kind, 0);
                EXPECT_EQ(a.CutLine, b.CutLine);  // one sewing step: one group
                EXPECT_EQ(std::abs(a.Piece - b.Piece), 1);
            }
        }
        EXPECT_EQ(rows, (int)[&] {
            int count = 0;
            for (LINKNODE* g = dec.Groups.Head; g; g = g->Next) count += DataOf<FILL_GROUP>(g)->Rows.Count;
            return count;
        }());
        // The fill ends on the row end nearest the end point.
        const plorwin::FILL_LINE& last = *DataOf<plorwin::FILL_LINE>(f.lines.Tail);
        EXPECT_EQ(last.Kind, 0);
        const tagSunkenPoint& e = *PointOf(last.Last);
        EXPECT_NEAR(e.x, dec.NearEnd.Point.x, 1e-9);
        EXPECT_NEAR(e.y, dec.NearEnd.Point.y, 1e-9);
    }
}

// Every run the needle travels leaves from where the line before it ended: a gap there would be
// one long stitch, later cut into jumps floating over the fill. A rectangle whose end lies half way
// up its side (the rows beyond the end row are reached by a run through their middles), and the U.
TEST(SatinEngine, EveryTravelLeavesFromWhereTheNeedleIs) {
    struct Case {
        std::vector<dPOINT> contour;
        tagSunkenPoint end;
    };
    const std::vector<Case> cases = {
        {{dPOINT(0, 0), dPOINT(300, 0), dPOINT(300, 200), dPOINT(0, 200)}, tagSunkenPoint::At(300, 100)},
        {{dPOINT(0, 0), dPOINT(300, 0), dPOINT(300, 200), dPOINT(200, 200), dPOINT(200, 100), dPOINT(100, 100),
          dPOINT(100, 200), dPOINT(0, 200)},
         tagSunkenPoint::At(250, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contour.size());
        plorwin_test::RegionFixture r;
        r.Contour(c.contour, 0);
        r.Direction(0, 0, 10, 0);
        DECOMPOSE_INPUT in;
        in.Spacing = 10;
        in.Start = tagSunkenPoint::At(0, 0);
        in.End = c.end;
        FILL_DECOMPOSITION dec;
        SEWING_ORDER order;
        ASSERT_TRUE(g_DecomposeAndOrder(kDecomposeSatin, r.region, r.points, in, 3, dec, order));
        Lines f;
        g_GroupOrderToLines(dec.NearEnd, order.Order, f.points, f.lines, false, &in.Start);
        int travels = 0;
        for (LINKNODE* n = f.lines.Head; n; n = n->Next) {
            const plorwin::FILL_LINE& l = *DataOf<plorwin::FILL_LINE>(n);
            if (l.Kind != 2 || !n->Prev) continue;
            ++travels;
            const tagSunkenPoint& from = *PointOf(DataOf<plorwin::FILL_LINE>(n->Prev)->Last);
            EXPECT_NEAR(PointOf(l.First)->x, from.x, 1e-9);
            EXPECT_NEAR(PointOf(l.First)->y, from.y, 1e-9);
        }
        EXPECT_GT(travels, 0);
    }
}

// A U whose left arm is one row high and sewn first: that row begins at its end nearest the start
// point, at either end.
TEST(SatinEngine, FirstRowBeginsAtTheEndNearestTheStart) {
    plorwin_test::RegionFixture r;
    r.Contour({dPOINT(0, 0), dPOINT(300, 0), dPOINT(300, 200), dPOINT(200, 200), dPOINT(200, 96), dPOINT(100, 96),
               dPOINT(100, 104), dPOINT(0, 104)},
              0);
    r.Direction(0, 0, 10, 0);
    for (const double startX : {0.0, 100.0}) {
        SCOPED_TRACE(startX);
        DECOMPOSE_INPUT in;
        in.Spacing = 10;
        in.Start = tagSunkenPoint::At(startX, 100);
        in.End = tagSunkenPoint::At(250, 200);
        FILL_DECOMPOSITION dec;
        SEWING_ORDER order;
        ASSERT_TRUE(g_DecomposeAndOrder(kDecomposeSatin, r.region, r.points, in, 3, dec, order));
        Lines f;
        g_GroupOrderToLines(dec.NearEnd, order.Order, f.points, f.lines, false, &in.Start);
        ASSERT_TRUE(f.lines.Head);
        const plorwin::FILL_LINE& first = *DataOf<plorwin::FILL_LINE>(f.lines.Head);
        EXPECT_EQ(first.Kind, 0);
        EXPECT_NEAR(PointOf(first.First)->x, startX, 5.0);
    }
}

TEST(EStitchEngine, ProngsAreSewnOutAndBack) {
    LINE_END end;
    end.AtFirst = 0;
    // Split on, both prongs shorter than the threshold: F, copy of L, copy of F; the last prong
    // ends at its far end.
    {
        Lines f;
        plorwin::FILL_LINE* a = f.Add({{0, 0}, {50, 0}}, 0, 0, 0);
        plorwin::FILL_LINE* b = f.Add({{0, 4}, {50, 4}}, 0, 0, 1);
        g_SplitProngsAtThreshold(f.points, f.lines, 60, 20, 30, false, end);
        const std::vector<tagSunkenPoint> pa = Lines::Of(a);
        ASSERT_EQ(pa.size(), 3u);
        EXPECT_EQ(Lines::Xs(a), (std::vector<double>{0, 50, 0}));
        EXPECT_EQ(pa[0].StitchType, 6);
        EXPECT_EQ(pa[1].StitchType, 0);
        EXPECT_EQ(pa[2].StitchType, 0);
        EXPECT_EQ(Lines::Xs(b), (std::vector<double>{0, 50}));
    }
    // Split on and longer than the threshold: pieces of at most the step, every one a stitch that
    // sews (a jump there would leave the prong bare).
    {
        Lines f;
        plorwin::FILL_LINE* a = f.Add({{0, 0}, {100, 0}});
        end.AtFirst = 1;
        g_SplitProngsAtThreshold(f.points, f.lines, 60, 20, 30, false, end);
        EXPECT_EQ(Lines::Xs(a), (std::vector<double>{0, 25, 50, 75, 100, 75, 50, 25, 0}));
        for (const tagSunkenPoint& p : Lines::Of(a)) EXPECT_EQ(p.StitchMark, 1) << p.x;
        EXPECT_EQ(Lines::Of(a)[1].StitchType, 0);
        EXPECT_EQ(Lines::Of(a)[4].StitchType, 6);
    }
    // A longest stitch below the step takes more pieces: none is longer than it.
    {
        Lines f;
        plorwin::FILL_LINE* a = f.Add({{0, 0}, {100, 0}});
        g_SplitProngsAtThreshold(f.points, f.lines, 20, 20, 30, false, end);
        EXPECT_EQ(Lines::Xs(a), (std::vector<double>{0, 20, 40, 60, 80, 100, 80, 60, 40, 20, 0}));
    }
    // Split off: equal pieces of at most the longest stitch; an exact multiple gets no extra one.
    struct Case {
        double length, max;
        std::vector<double> xs;
    } cases[] = {
        {90, 30, {0, 30, 60, 90, 60, 30, 0}},
        {90.5, 30, {0, 22.625, 45.25, 67.875, 90.5, 67.875, 45.25, 22.625, 0}},
        {90, 0, {0, 90, 0}},  // no length: the prong whole
        {0, 30, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Lines f;
        plorwin::FILL_LINE* a = f.Add({{0, 0}, {c.length, 0}});
        g_SplitProngsEvenly(f.lines, 20, end, f.points, c.max);
        EXPECT_EQ(Lines::Xs(a), c.xs) << c.length << " " << c.max;
    }
}

// Prongs split evenly with their cuts moved from prong to prong (the first prong's are not
// moved): each prong's way back goes through the holes of its own way out, whichever way the
// prongs run.
TEST(EStitchEngine, WayBackOfEveryProngTakesTheHolesOfItsWayOut) {
    LINE_END end;
    end.AtFirst = 1;
    for (bool alternate : {false, true}) {
        Lines f;
        std::vector<plorwin::FILL_LINE*> prongs;
        for (int r = 0; r < 6; ++r) {
            const bool back = alternate && r % 2;
            prongs.push_back(f.Add({{back ? 90.5 : 0, 4.0 * r}, {back ? 0 : 90.5, 4.0 * r}}, 0, 0, r));
        }
        g_SplitProngsEvenly(f.lines, 20, end, f.points, 30);
        std::set<double> firstCuts;
        for (size_t r = 0; r < prongs.size(); ++r) {
            const std::vector<double> xs = Lines::Xs(prongs[r]);
            ASSERT_EQ(xs.size(), 9u) << r;  // out in four pieces, back in four
            std::vector<double> out(xs.begin() + 1, xs.begin() + 4), back(xs.begin() + 5, xs.begin() + 8);
            std::reverse(back.begin(), back.end());
            for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(back[i], out[i], 1e-3) << "prong " << r << " cut " << i;
            if (r == 0) firstCuts.insert(out.begin(), out.end());
            else if (r == 1) EXPECT_FALSE(firstCuts.count(out[0])) << "the cuts of the second prong are moved";
        }
    }
}

TEST(EStitchEngine, FillFollowsTheUnderlayFromItsLastStitch) {
    plorwin_test::RegionFixture r, u;
    for (plorwin_test::RegionFixture* f : {&r, &u}) {
        f->Rect(0, 0, 200, 100, 0);
        f->Direction(0, 0, 10, 0);
        f->region.bRegionType = 6;
        f->region.ptMax = dPOINT(200, 100);
        f->region.ptStart = dPOINT(0, 0);
        f->region.ptEnd = dPOINT(200, 100);
    }
    FILL_PARAM fill;
    fill.SetDefaults();
    STITCH_PARAM stitch;
    stitch.SetDefaults();
    stitch.dEStitchSpacing = 0.8;
    fill.UnderlayOn = 1;
    fill.Zigzag1On = 1;
    fill.Zigzag1Spacing = 3;
    fill.Zigzag1StitchLength = 40;
    CList<STITCH_PT> with;
    g_CreateEStitchFill(r.points, r.region, u.points, u.region, fill, stitch, with);
    CList<STITCH_PT> underlay;
    g_CreateUnderlayOfRegion(u.points, u.region, fill, stitch, underlay);
    ASSERT_GT(underlay.GetCount(), 10);

    // The same fill without underlay, started at the underlay's last stitch.
    fill.UnderlayOn = 0;
    r.region.ptStart = dPOINT(underlay.GetTail().x, underlay.GetTail().y);
    CList<STITCH_PT> without;
    g_CreateEStitchFill(r.points, r.region, u.points, u.region, fill, stitch, without);
    ASSERT_GT(without.GetCount(), 50);
    ASSERT_EQ(with.GetCount(), underlay.GetCount() + without.GetCount());
    POSITION p = with.FindIndex(underlay.GetCount());
    for (POSITION q = without.GetHeadPosition(); q;) EXPECT_EQ(with.GetNext(p), without.GetNext(q));

    // A negative spacing appends nothing, not even the underlay.
    stitch.dEStitchSpacing = -1;
    fill.UnderlayOn = 1;
    CList<STITCH_PT> none;
    g_CreateEStitchFill(r.points, r.region, u.points, u.region, fill, stitch, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(EStitchEngine, StepBetweenProngsGoesRoundAHole) {
    plorwin_test::RegionFixture r;
    r.Rect(0, 0, 100, 100, 0);
    r.Rect(30, 40, 70, 60, 1);
    r.Direction(0, 0, 10, 0);
    DECOMPOSE_INPUT in;
    in.Spacing = 10;
    FILL_DECOMPOSITION dec;
    g_DecomposeRegion(kDecomposeEStitch, r.region, r.points, in, dec);
    LINE_END end;
    PRONG_SPLIT split;
    split.MaxLength = 200;
    for (bool region : {false, true}) {
        // A prong below the hole, then one beside it on the next cut line.
        Lines f;
        f.Add({{0, 35}, {100, 35}}, 0, 0, 0);
        f.Add({{75, 45}, {100, 45}}, 0, 1, 1);
        g_SewProngsOutAndBack(f.points, f.lines, end, 100, split, region ? &dec : nullptr);
        // Without the region the step runs straight from the first prong's start to the next.
        CList<STITCH_PT> out;
        g_LinesToStitchList(f.lines, out);
        std::vector<std::pair<double, double>> xy;
        for (POSITION p = out.GetHeadPosition(); p;) {
            const STITCH_PT& s = out.GetNext(p);
            xy.emplace_back(std::round(s.x * 1000) / 1000, std::round(s.y * 1000) / 1000);
        }
        // Does some stitch pass through the hole? Stitches are sampled every unit.
        bool crosses = false;
        for (size_t k = 1; k < xy.size(); ++k) {
            const auto [x0, y0] = xy[k - 1];
            const auto [x1, y1] = xy[k];
            const int n = (int)std::ceil(std::hypot(x1 - x0, y1 - y0)) + 1;
            for (int t = 0; t <= n; ++t) {
                const double x = x0 + (x1 - x0) * t / n, y = y0 + (y1 - y0) * t / n;
                crosses = crosses || (x > 30 && x < 70 && y > 40 && y < 60);
            }
        }
        EXPECT_EQ(crosses, !region);
        EXPECT_EQ(xy.back(), std::make_pair(100.0, 45.0));
    }
}
