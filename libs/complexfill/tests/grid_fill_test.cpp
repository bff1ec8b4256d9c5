#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/stitchparam.h"
#include "common/stitchrec.h"
#include "grid_fill.h"
#include "region_fixture.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::PointList;

namespace {

struct Lines : LINKLIST {
    ~Lines() { RemoveAllLines(); }
};
struct Steps : LINKLIST {
    ~Steps() { g_FreeContourRecords(*this); }
};

double Len(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Rectangle 0..w x 0..h with rows along x.
struct Rect {
    plorwin_test::RegionFixture f;
    FILL_PARAM fp{};
    STITCH_PARAM sp{};
    Rect(double w, double h) {
        f.Rect(0, 0, w, h, 0);
        f.Direction(0, 0, 10, 0);
        f.region.bRegionType = 6;
        f.region.ptStart = dPOINT(0, 0);
        f.region.ptEnd = dPOINT(w, h);
        sp.bGridPointType = 0;
        sp.dGridSpacing = 1.0;
        sp.bGridStitchLen10 = 20;
        sp.GridTwoPasses = 0;
        sp.dGridAngle2 = 90.0;
    }
};

std::vector<const FILL_LINE*> RowLines(const LINKLIST& lines) {
    std::vector<const FILL_LINE*> v;
    for (LINKNODE* n = lines.Head; n; n = n->Next)
        if (DataOf<FILL_LINE>(n)->Kind == 0) v.push_back(DataOf<FILL_LINE>(n));
    return v;
}

TEST(GridFill, SplitGivesExactlyKStitchesAtKLengths) {
    struct Case {
        double length;
        int inner;
    } cases[] = {{30, 2}, {30.001, 3}, {5, 0}, {0, 0}};
    for (const Case& c : cases) {
        PointList pts{{0, 0}, {c.length, 0}};
        Lines lines;
        auto* l = new FILL_LINE;
        l->First = pts.Head;
        l->Last = pts.Tail;
        lines.AddTail(l);
        g_SplitRowsAndTurns(10, pts, lines);
        EXPECT_EQ(pts.Count, 2 + c.inner) << c.length;
    }
    // a length not above 1e-6 divides nothing
    PointList pts{{0, 0}, {30, 0}};
    Lines lines;
    auto* l = new FILL_LINE;
    l->First = pts.Head;
    l->Last = pts.Tail;
    lines.AddTail(l);
    g_SplitRowsAndTurns(0, pts, lines);
    EXPECT_EQ(pts.Count, 2);
}

TEST(GridFill, ContourRunKeepsTheHoleCorners) {
    // A run round a hole's corner: from (5,0) on the bottom edge, round the corner (0,0), up the
    // side past two cut points of rows to the corner (0,50), then to (5,50) on the top edge. The
    // corners lie nearer than the stitch length to the ends; cutting them would sew over the hole.
    PointList pts{{5, 0}, {0, 0}, {0, 3}, {0, 6}, {0, 6}, {0, 50}, {5, 50}};
    Lines lines;
    auto* l = new FILL_LINE;
    l->First = pts.Head;
    l->Last = pts.Tail;
    l->Kind = 2;
    lines.AddTail(l);
    LINKNODE* const last = pts.Tail;
    g_SplitRowsAndTurns(20, pts, lines);
    EXPECT_EQ(l->Last, last);
    const std::vector<std::pair<double, double>> want{{5, 0}, {0, 0}, {0, 50.0 / 3}, {0, 100.0 / 3}, {0, 50}, {5, 50}};
    const auto got = pts.XY();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
    }
}

TEST(GridFill, BackwardRowTakesItsTurnBeforeFirst) {
    // Row 0 sewn backwards (40,0)->(0,0), then the turn to row 1's entry (0,25).
    PointList pts{{0, 0}, {40, 0}, {0, 25}, {40, 25}};
    Lines lines;
    auto* a = new FILL_LINE;
    a->First = pts.Node(0);
    a->Last = pts.Node(1);
    a->Forward = 0;
    lines.AddTail(a);
    auto* b = new FILL_LINE;
    b->First = pts.Node(2);
    b->Last = pts.Node(3);
    lines.AddTail(b);
    g_SplitRowsAndTurns(10, pts, lines);
    // walking backwards from Last to First gives the sewing order
    std::vector<tagSunkenPoint> sewn;
    for (LINKNODE* n = a->Last; n; n = n->Prev) {
        sewn.push_back(*PointOf(n));
        if (n == a->First) break;
    }
    ASSERT_EQ(sewn.size(), 5u + 2u);  // 4 row stitches, 3 turn stitches
    for (size_t i = 1; i < sewn.size(); ++i) EXPECT_LE(Len(sewn[i - 1], sewn[i]), 10 + 1e-9) << i;
    EXPECT_NEAR(sewn.back().y, 25.0 * 2 / 3, 1e-9);
}

TEST(GridFill, EvenGroupVisitedTwiceSewsItsLastRowLast) {
    auto* g = new FILL_GROUP;
    g->Number = 5;
    for (int r = 0; r < 4; ++r) {
        auto* s = new FILL_SEGMENT;
        s->First = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(0, r * 10)));
        s->Last = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(50, r * 10)));
        g->Rows.AddTail(s);
    }
    LINKLIST groups;
    LINKNODE* gn = groups.AddTail(g);
    Steps order;
    for (int i = 0; i < 2; ++i) {
        auto* s = new ORDER_STEP;
        s->Group = gn;
        s->Number = 5;
        s->StartAtRowStart = 1;
        if (i == 1) s->Travel.AddTail(new tagSunkenPoint(tagSunkenPoint::At(50, 20)));
        order.AddTail(s);
    }
    PointList pts;
    Lines lines;
    g_OrderStepsToRowLines(order, pts, lines);
    std::vector<double> ys;
    std::vector<int> fwd;
    for (LINKNODE* n = lines.Head; n; n = n->Next) {
        const FILL_LINE& l = *DataOf<FILL_LINE>(n);
        if (l.Kind != 0) continue;
        ys.push_back(PointOf(l.First)->y);
        fwd.push_back(l.Forward);
    }
    EXPECT_EQ(ys, (std::vector<double>{0, 10, 20, 30}));
    EXPECT_EQ(fwd, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(lines.Count, 5);  // with the travel line
    g_FreeFillGroups(groups);
}

TEST(GridFill, StraightLineAlternatesAndKeepsStitchesShort) {
    Rect r(100, 50);
    PointList pts;
    Lines lines;
    OWNED_POINTS d;
    g_GetKind2Contours(r.f.region, r.f.points, d);
    g_CreateParallelLinePass(r.f.region, r.f.points, r.fp, r.sp, dPOINT(), 0, d, pts, lines);
    auto rows = RowLines(lines);
    ASSERT_GT(rows.size(), 3u);
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_NE(rows[i]->Forward, rows[i - 1]->Forward) << i;

    CList<STITCH_PT> out;
    g_CreateGridLineFill(r.f.points, r.f.region, r.fp, r.sp, out);
    ASSERT_GT(out.GetCount(), 10);
    POSITION p = out.GetHeadPosition();
    STITCH_PT prev = out.GetNext(p);
    // the lead-in may run along the contour; after it every stitch is at most the length
    int longOnes = 0;
    while (p) {
        STITCH_PT s = out.GetNext(p);
        if (std::hypot(s.x - prev.x, s.y - prev.y) > 20 + 1e-6) ++longOnes;
        prev = s;
    }
    EXPECT_EQ(longOnes, 0);

    // a spacing of zero makes no rows at all
    r.sp.dGridSpacing = 0;
    CList<STITCH_PT> none;
    g_CreateGridLineFill(r.f.points, r.f.region, r.fp, r.sp, none);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(GridFill, ExtensionLengthensEachRowOnce) {
    Rect r(100, 50);
    r.sp.GridTwoPasses = 1;
    r.sp.bGridPointType = 1;
    auto rowLengths = [&](BYTE on) {
        r.fp.bCompensateOn = on;
        r.fp.bCompensateType = 0;
        r.fp.dCompensateValue = 0.5;
        PointList pts;
        Lines lines;
        g_CreateGridAtCrossings(r.f.region, r.f.points, r.fp, r.sp, pts, lines);
        std::vector<double> v;
        for (const FILL_LINE* l : RowLines(lines)) v.push_back(Len(*PointOf(l->First), *PointOf(l->Last)));
        return v;
    };
    const auto plain = rowLengths(0), longer = rowLengths(1);
    ASSERT_EQ(plain.size(), longer.size());
    ASSERT_FALSE(plain.empty());
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_NEAR(longer[i] - plain[i], 10.0, 1e-6) << i;
}

// Grid style 1 puts a needle point on every crossing, in order; style 2 none on a crossing.
// The lead-in starts on the outline node nearest the row end nearest the start point. Rows
// from y = 2 to 288; the ends (0, 288) and (400, 288) lie equally near the start point
// (200, 330), and the first found wins. Row ends are nodes of the cut outline, so the lead-in
// starts on that end itself and walks the outline down to the first row sewn.
TEST(GridFill, LeadInStartsAtTheRowEndNearestTheStart) {
    struct Case {
        BYTE twoPasses, style;
    } cases[] = {{0, 0}, {1, 0}, {1, 1}, {1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "passes " << (c.twoPasses + 1) << ", style " << (int)c.style);
        Rect r(400, 290);
        r.f.region.ptStart = dPOINT(200, 330);
        r.sp.GridTwoPasses = c.twoPasses;
        r.sp.bGridPointType = c.style;
        CList<STITCH_PT> out;
        g_CreateGridLineFill(r.f.points, r.f.region, r.fp, r.sp, out);
        ASSERT_GT(out.GetCount(), 2);
        POSITION p = out.GetHeadPosition();
        const STITCH_PT first = out.GetNext(p), second = out.GetAt(p);
        EXPECT_NEAR(first.x, 0, 1e-9);
        EXPECT_NEAR(first.y, 288, 1e-9);
        EXPECT_NEAR(second.x, 0, 1e-9);
        EXPECT_LT(second.y, 288);
    }
}

TEST(GridFill, CrossingStyles) {
    for (BYTE style : {BYTE(1), BYTE(2)}) {
        Rect r(100, 60);
        r.sp.GridTwoPasses = 1;
        r.sp.bGridPointType = style;
        r.sp.dGridSpacing = 1.5;
        PointList pts;
        Lines lines;
        if (style == 1)
            g_CreateGridAtCrossings(r.f.region, r.f.points, r.fp, r.sp, pts, lines);
        else
            g_CreateGridBetweenCrossings(r.f.region, r.f.points, r.fp, r.sp, pts, lines);
        auto rows = RowLines(lines);
        std::vector<const FILL_LINE*> across, down;
        for (const FILL_LINE* l : rows) {
            const tagSunkenPoint &a = *PointOf(l->First), &b = *PointOf(l->Last);
            (std::fabs(a.x - b.x) > std::fabs(a.y - b.y) ? across : down).push_back(l);
        }
        ASSERT_GT(across.size(), 3u);
        ASSERT_GT(down.size(), 3u);
        auto pointsOf = [](const FILL_LINE* l) {
            std::vector<tagSunkenPoint> v;
            for (LINKNODE* n = l->First; n; n = n->Next) {
                v.push_back(*PointOf(n));
                if (n == l->Last) break;
            }
            return v;
        };
        auto hasPointAt = [&](const FILL_LINE* l, double x, double y) {
            for (const tagSunkenPoint& p : pointsOf(l))
                if (std::hypot(p.x - x, p.y - y) < 1e-6) return true;
            return false;
        };
        int crossings = 0;
        for (const FILL_LINE* a : across) {
            const double y = PointOf(a->First)->y;
            for (const FILL_LINE* b : down) {
                const double x = PointOf(b->First)->x;
                const double ax0 = std::fmin(PointOf(a->First)->x, PointOf(a->Last)->x);
                const double ax1 = std::fmax(PointOf(a->First)->x, PointOf(a->Last)->x);
                if (x <= ax0 || x >= ax1) continue;
                ++crossings;
                EXPECT_EQ(hasPointAt(a, x, y), style == 1);
                EXPECT_EQ(hasPointAt(b, x, y), style == 1);
            }
        }
        EXPECT_GT(crossings, 20);
        // points run monotonically along every row
        for (const FILL_LINE* l : rows) {
            auto v = pointsOf(l);
            const bool byX = std::fabs(v.back().x - v.front().x) > std::fabs(v.back().y - v.front().y);
            const double dir = byX ? v.back().x - v.front().x : v.back().y - v.front().y;
            for (size_t i = 1; i < v.size(); ++i) {
                const double step = byX ? v[i].x - v[i - 1].x : v[i].y - v[i - 1].y;
                EXPECT_GE(step * dir, -1e-9);
            }
        }
    }
}

}  // namespace
