// Needle points of the tatami rows by return mode and offset style, and the row lines of the
// group that holds the end point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "kernel_lists.h"
#include "library_frame.h"
#include "plorwin/complexfill.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "tatami_fill.h"
#include "tatami_oneway.h"
#include "test_points.h"

using namespace plorwin;

namespace {

struct Lines {
    OWNED_POINTS points;
    LINKLIST lines;
    ~Lines() { lines.RemoveAllLines(); }

    plorwin::FILL_LINE* Add(double x0, double y0, double x1, double y1, int row, BYTE kind = 0, BYTE forward = 1) {
        auto* l = new plorwin::FILL_LINE;
        l->Kind = kind;
        l->Forward = forward;
        l->Piece = row;
        auto add = [&](double x, double y) {
            tagSunkenPoint* p = new tagSunkenPoint;
            p->Reset();
            p->x = x;
            p->y = y;
            return points.AddTail(p);
        };
        l->First = add(x0, y0);
        l->Last = add(x1, y1);
        lines.AddTail(l);
        return l;
    }
    // x of the points of a line, in list order, deleted points left out.
    std::vector<double> Xs(const plorwin::FILL_LINE* l) const {
        std::vector<double> xs;
        for (LINKNODE* n = l->First; n; n = n->Next) {
            if (!PointOf(n)->Deleted) xs.push_back(std::round(PointOf(n)->x * 10) / 10);
            if (n == l->Last) break;
        }
        return xs;
    }
};

TATAMI_PATTERN Tatami(BYTE returnMode, BYTE style) {
    TATAMI_PATTERN t;
    t.dTatamiSpacing = 0.4;
    t.bTatamiStitchLen10 = 30;
    t.dTatamiMinStitch = 0.1;  // 1.0: removal leaves these rows alone
    t.bTatamiReturnMode = returnMode;
    t.bTatamiOffsetMode = style;
    t.dTatamiOffsetA = 0.33;
    t.dTatamiOffsetB = 0.33;
    t.bTatamiPatternRows = 4;
    for (int i = 0; i < 8; ++i) t.dTatamiPattern[i] = 0.5;
    t.dTatamiSplitAngle = 1.5707963267948966;
    const BYTE order[8] = {0, 1, 8, 8, 8, 8, 8, 8};
    std::copy(order, order + 8, t.bTatamiRowOrder);
    return t;
}

// The frame's origin is the box's (right, top): (0, 0) here.
POINT_TRIPLE Box() {
    POINT_TRIPLE b;
    g_InitPointTriple(b);
    return b;
}

// Three rows 0..100 at y = 0, 2, 4 (row indices 0, 1, 2), placed by t.
std::vector<std::vector<double>> Place(TATAMI_PATTERN t, BYTE endMark = 0) {
    Lines f;
    plorwin::FILL_LINE* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = f.Add(0, 2 * i, 100, 2 * i, i);
    LINKLIST dir, outer;
    g_PlaceRowStitches(dir, outer, t, Box(), endMark, f.points, f.lines);
    return {f.Xs(rows[0]), f.Xs(rows[1]), f.Xs(rows[2])};
}

using Rows = std::vector<std::vector<double>>;

}  // namespace

TEST(TatamiPlacement, OffsetStyleShiftsRowsByTheCoefficients) {
    // Row 1 is offset by 20.1, row 2 by 40.2 reduced to 10.2.
    EXPECT_EQ(Place(Tatami(0, 0)), (Rows{{0, 30, 60, 90, 100}, {0, 9.9, 39.9, 69.9, 100}, {0, 19.8, 49.8, 79.8, 100}}));
}

TEST(TatamiPlacement, RandomStyleWithoutRandomIsTheOffsetStyle) {
    EXPECT_EQ(Place(Tatami(0, 3)), Place(Tatami(0, 0)));
}

namespace {
unsigned int s_countedSeed = 0;
unsigned int CountingSeed() { return ++s_countedSeed; }
std::time_t s_fixedSeed = 0;
unsigned int FixedSeed() { return (unsigned int)s_fixedSeed; }
}  // namespace

TEST(TatamiPlacement, RandomStyleDrawsNewLengthsFromTheClock) {
    for (BYTE mode : {0, 1, 2}) {  // 2: the one-way rows
        TATAMI_PATTERN t = Tatami(mode, 3);
        t.dTatamiRandom = 0.5;  // steps of 15 to 30

        // Each generation draws from a seed of its own, so the lengths change.
        g_SetTatamiSeedSource(CountingSeed);
        const Rows first = Place(t);
        EXPECT_NE(first, Place(t)) << (int)mode;
        EXPECT_GT(first[0].size(), 4u) << (int)mode;
        // A fixed seed repeats them.
        s_fixedSeed = 12345;
        g_SetTatamiSeedSource(FixedSeed);
        EXPECT_EQ(Place(t), Place(t)) << (int)mode;

        // Left alone, the seed is the time of the generation (retried when a second turns over).
        g_SetTatamiSeedSource(nullptr);
        bool compared = false;
        for (int tries = 0; tries < 5 && !compared; ++tries) {
            const std::time_t before = std::time(nullptr);
            const unsigned int seed = g_TatamiSeed();
            const Rows byClock = Place(t);
            if (std::time(nullptr) != before) continue;
            EXPECT_EQ(seed, (unsigned int)before);
            s_fixedSeed = before;
            g_SetTatamiSeedSource(FixedSeed);
            EXPECT_EQ(byClock, Place(t)) << (int)mode;
            g_SetTatamiSeedSource(nullptr);
            compared = true;
        }
        EXPECT_TRUE(compared);
    }
    g_SetTatamiSeedSource(nullptr);
}

TEST(TatamiPlacement, AngleStyleRowTable) {
    TATAMI_PATTERN t = Tatami(0, 1);
    // Table 0, 1: two rows in the cycle, the second shifted by half a stitch.
    EXPECT_EQ(Place(t), (Rows{{0, 30, 60, 90, 100}, {0, 15, 45, 75, 100}, {0, 30, 60, 90, 100}}));
    // A table that starts with 8 gives no shift at all.
    t.bTatamiRowOrder[0] = 8;
    EXPECT_EQ(Place(t), (Rows{{0, 30, 60, 90, 100}, {0, 30, 60, 90, 100}, {0, 30, 60, 90, 100}}));
    // The underlay's call places nothing.
    EXPECT_EQ(Place(Tatami(0, 1), 1), (Rows{{0, 100}, {0, 100}, {0, 100}}));
}

TEST(TatamiPlacement, PatternStyleAndItsEmptyTable) {
    EXPECT_EQ(Place(Tatami(0, 2)), (Rows{{0, 15, 45, 75, 100}, {0, 15, 45, 75, 100}, {0, 15, 45, 75, 100}}));
    TATAMI_PATTERN t = Tatami(0, 2);
    t.bTatamiPatternRows = 0;
    EXPECT_EQ(Place(t), (Rows{{0, 100}, {0, 100}, {0, 100}}));
}

TEST(TatamiPlacement, ReturnModeOneDropsTheEndsOfOddRowsBeforeARow) {
    Lines f;
    plorwin::FILL_LINE* a = f.Add(0, 0, 100, 0, 0);
    plorwin::FILL_LINE* b = f.Add(0, 2, 100, 2, 1);
    plorwin::FILL_LINE* c = f.Add(0, 4, 100, 4, 2);
    plorwin::FILL_LINE* d = f.Add(0, 6, 100, 6, 3);  // last line: its neighbour is the row before it
    plorwin::FILL_LINE* travel = f.Add(100, 6, 200, 6, 0, 2);
    LINKLIST dir, outer;
    TATAMI_PATTERN t = Tatami(1, 0);
    g_PlaceRowStitches(dir, outer, t, Box(), 0, f.points, f.lines);
    EXPECT_EQ(f.Xs(a).front(), 0);
    EXPECT_EQ(f.Xs(b).front(), 9.9);
    EXPECT_EQ(f.Xs(b).back(), 69.9);  // 99.9 lay too close to the (unsewn) end
    EXPECT_EQ(f.Xs(c).back(), 100);
    EXPECT_EQ(f.Xs(d).front(), 100 - 100);  // followed by a travel run: keeps its ends
    EXPECT_EQ(PointOf(travel->First)->StitchType, 16);
    EXPECT_EQ(PointOf(travel->Last)->StitchType, 16);
}

TEST(TatamiPlacement, TinyOrZeroLengthPlacesNothing) {
    TATAMI_PATTERN t = Tatami(0, 0);
    t.bTatamiStitchLen10 = 0;
    t.dTatamiMinStitch = 0;
    EXPECT_EQ(Place(t), (Rows{{0, 100}, {0, 100}, {0, 100}}));
}

namespace {

// One group of rows 0..100 at y = 0, 2, 4, ... with the end point on row endRow.
struct EndGroup {
    LINKLIST groups;
    LINKNODE* node = nullptr;
    std::vector<LINKNODE*> rows;
    LINKLIST steps;

    explicit EndGroup(int count) {
        auto* g = new FILL_GROUP;
        node = groups.AddTail(g);
        for (int i = 0; i < count; ++i) {
            auto* a = new tagSunkenPoint(tagSunkenPoint::At(0, 2 * i));
            auto* b = new tagSunkenPoint(tagSunkenPoint::At(100, 2 * i));
            auto* seg = new FILL_SEGMENT;
            seg->First = g->Points.AddTail(a);
            seg->Last = g->Points.AddTail(b);
            seg->CutLine = i;
            rows.push_back(g->Rows.AddTail(seg));
        }
        auto* step = new ORDER_STEP;
        step->Group = node;
        step->Number = 7;
        step->StartAtRowStart = 1;
        step->Forward = 1;
        steps.AddTail(step);
    }
    ~EndGroup() {
        g_FreeContourRecords(steps);
        g_FreeFillGroups(groups);
    }
};

}  // namespace

TEST(TatamiRowLines, EndRowIsSewnLast) {
    EndGroup eg(4);
    LINE_END end;
    end.Group = eg.node;
    end.Row = eg.rows[1];
    end.AtFirst = 0;
    g_RandomSwitch = 0;
    OWNED_POINTS points;
    LINKLIST lines;
    g_BuildRowLines(eg.groups, 6.0, end, 1, eg.steps, points, lines);
    std::vector<std::pair<int, int>> kindRow;
    for (LINKNODE* n = lines.Head; n; n = n->Next)
        kindRow.emplace_back(DataOf<plorwin::FILL_LINE>(n)->Kind, DataOf<plorwin::FILL_LINE>(n)->Kind == 2 ? -1 : DataOf<plorwin::FILL_LINE>(n)->Piece);
    EXPECT_EQ(kindRow, (std::vector<std::pair<int, int>>{{0, 0}, {2, -1}, {0, 3}, {0, 2}, {0, 1}}));
    const plorwin::FILL_LINE& travel = *DataOf<plorwin::FILL_LINE>(lines.Head->Next);
    // From the turn row's end over the midpoints of rows 1 and 2 (seed 0) to an end of the final row.
    std::vector<std::pair<double, double>> pts;
    for (LINKNODE* n = travel.First; n; n = n->Next) {
        pts.emplace_back(PointOf(n)->x, PointOf(n)->y);
        if (n == travel.Last) break;
    }
    ASSERT_GE(pts.size(), 4u);
    EXPECT_EQ(pts[0], (std::pair<double, double>{100, 0}));
    EXPECT_EQ(pts[1], (std::pair<double, double>{50, 2}));
    EXPECT_EQ(pts[2], (std::pair<double, double>{50, 4}));
    EXPECT_EQ(pts[3].second, 6);
    EXPECT_EQ(DataOf<plorwin::FILL_LINE>(lines.Tail)->Forward, 1);  // ends at its last point, nearest the end
    for (LINKNODE* n = lines.Head; n; n = n->Next) {
        if (DataOf<plorwin::FILL_LINE>(n)->Kind == 0) {
            EXPECT_EQ(DataOf<plorwin::FILL_LINE>(n)->LeadIn, 1);  // one group
        }
    }
    lines.RemoveAllLines();
}

TEST(TatamiRowLines, EndRowFirstStartsTheTravelAtItsEnd) {
    EndGroup eg(3);
    LINE_END end;
    end.Group = eg.node;
    end.Row = eg.rows[0];
    end.AtFirst = 1;
    OWNED_POINTS points;
    LINKLIST lines;
    g_BuildRowLines(eg.groups, 6.0, end, 0, eg.steps, points, lines);
    ASSERT_EQ(lines.Count, 4);
    const plorwin::FILL_LINE& first = *DataOf<plorwin::FILL_LINE>(lines.Head);
    EXPECT_EQ(first.Piece, 0);
    EXPECT_EQ(first.Forward, 0);  // finishes at its first point
    const plorwin::FILL_LINE& travel = *DataOf<plorwin::FILL_LINE>(lines.Head->Next);
    EXPECT_EQ(travel.Kind, 2);
    EXPECT_EQ(PointOf(travel.First)->x, 0);
    EXPECT_EQ(PointOf(travel.First)->y, 0);
    lines.RemoveAllLines();
}

// The tatami's own build: the end row finishes at its end nearest the end point whatever the
// row count, the travel landing where the final row's sewing starts; an end row taken first is
// not sewn first but last, after all the others.
TEST(TatamiRowLines, NearEndFinishesAtTheEndPointsSide) {
    struct Case {
        int rows, endRow;
        BYTE atFirst;
        std::vector<int> order;  // pieces of the lines, -1 a travel
    };
    for (const Case& c : {Case{4, 1, 0, {0, -1, 3, 2, 1}}, Case{4, 1, 1, {0, -1, 3, 2, 1}},
                          Case{3, 0, 1, {-1, 2, 1, 0}}, Case{3, 0, 0, {-1, 2, 1, 0}}, Case{1, 0, 1, {0}}}) {
        EndGroup eg(c.rows);
        LINE_END end;
        end.Group = eg.node;
        end.Row = eg.rows[(size_t)c.endRow];
        end.AtFirst = c.atFirst;
        g_RandomSwitch = 0;
        OWNED_POINTS points;
        LINKLIST lines;
        g_BuildRowLines(eg.groups, 6.0, end, 0, eg.steps, points, lines, true);
        std::vector<int> order;
        const plorwin::FILL_LINE* travel = nullptr;
        for (LINKNODE* n = lines.Head; n; n = n->Next) {
            const plorwin::FILL_LINE& l = *DataOf<plorwin::FILL_LINE>(n);
            order.push_back(l.Kind == 2 ? -1 : l.Piece);
            if (l.Kind == 2) travel = &l;
        }
        EXPECT_EQ(order, c.order) << c.rows << " rows, end row " << c.endRow;
        const plorwin::FILL_LINE& last = *DataOf<plorwin::FILL_LINE>(lines.Tail);
        EXPECT_EQ(last.Forward, c.atFirst ? 0 : 1) << c.rows << " rows, end row " << c.endRow;
        if (travel) {
            // The travel ends at the side where the line after it starts, on it or on the row
            // passed last.
            LINKNODE* after = nullptr;
            for (LINKNODE* n = lines.Head; n; n = n->Next)
                if (DataOf<plorwin::FILL_LINE>(n) == travel) after = n->Next;
            ASSERT_NE(after, nullptr);
            const plorwin::FILL_LINE& row = *DataOf<plorwin::FILL_LINE>(after);
            const tagSunkenPoint& landing = *PointOf(travel->Last);
            const tagSunkenPoint& entry = *PointOf(row.Forward ? row.First : row.Last);
            EXPECT_EQ(landing.x, entry.x) << c.rows << " rows, end row " << c.endRow << ", end at first "
                                          << (int)c.atFirst;
            EXPECT_LE(std::fabs(landing.y - entry.y), 2.0);
        }
        lines.RemoveAllLines();
    }
}

// ---- one-way rows (return mode 2) --------------------------------------------------------------

TEST(TatamiOneWay, OddRowJoinsTwoEvenRowsOfOneDirection) {
    for (BYTE thirdForward : {1, 0}) {
        Lines f;
        f.Add(0, 0, 100, 0, 0, 0, 1);
        plorwin::FILL_LINE* mid = f.Add(0, 2, 100, 2, 1, 0, 0);
        f.Add(0, 4, 100, 4, 2, 0, thirdForward);
        g_JoinReturnRows(f.lines);
        const tagSunkenPoint& first = *PointOf(mid->First);
        const tagSunkenPoint& last = *PointOf(mid->Last);
        if (thirdForward) {
            // Sewn backwards: it starts at row 0's end and ends at row 2's start.
            EXPECT_EQ(std::make_pair(last.x, last.y), std::make_pair(100.0, 0.0));
            EXPECT_EQ(std::make_pair(first.x, first.y), std::make_pair(0.0, 4.0));
        } else {
            EXPECT_EQ(std::make_pair(first.x, first.y), std::make_pair(0.0, 2.0));
            EXPECT_EQ(std::make_pair(last.x, last.y), std::make_pair(100.0, 2.0));
        }
    }
}

TEST(TatamiOneWay, EvenRowsOnTheGridOddRowsReturnDiagonally) {
    // Rows from 5 to 105 so that row 2's first needle point is not its first end.
    auto place = [](BYTE endMark) {
        Lines f;
        plorwin::FILL_LINE* rows[3];
        for (int i = 0; i < 3; ++i) rows[i] = f.Add(5, 2 * i, 105, 2 * i, i);
        LINKLIST dir, outer;
        TATAMI_PATTERN t = Tatami(2, 0);
        g_PlaceRowStitches(dir, outer, t, Box(), endMark, f.points, f.lines);
        return Rows{f.Xs(rows[0]), f.Xs(rows[1]), f.Xs(rows[2])};
    };
    // Row 0 half a stitch into the grid, row 2 on it; row 1 runs from (105, 0) back to (5, 4),
    // its points a stitch apart from the foot of K = 9.9 past row 2's first needle point.
    EXPECT_EQ(place(0), (Rows{{5, 15, 45, 75, 105}, {105, 80.1, 50.1, 20.1, 5}, {5, 30, 60, 90, 105}}));
    // With the end-mark flag the return rows get nothing.
    EXPECT_EQ(place(1), (Rows{{5, 15, 45, 75, 105}, {105, 5}, {5, 30, 60, 90, 105}}));
}

TEST(TatamiOneWay, ShallowAngleLaysNeedleLinesAt170Degrees) {
    struct Case {
        double degrees;
        double shift;  // where a needle line that crosses row 0 at c crosses row 1 (20 above)
    } cases[] = {{5, 20 / std::tan(10 * g_Pi / 180)}, {90, 0}};
    for (const Case& k : cases) {
        Lines f;
        plorwin::FILL_LINE* r0 = f.Add(0, 0, 600, 0, 0);
        plorwin::FILL_LINE* r1 = f.Add(0, 20, 600, 20, 1);
        plorwin_test::PointList dir{{0, 0}, {100, 0}};
        plorwin_test::PointList outer{{-10, -10}, {610, -10}, {610, 30}, {-10, 30}, {-10, -10}};
        TATAMI_PLACEMENT pl;
        pl.L = 30;
        pl.angle = k.degrees * g_Pi / 180;
        std::fill(pl.rowTable, pl.rowTable + 8, 8);
        ASSERT_EQ(g_PlaceNeedleLineStitches(pl, dir, outer, f.points, f.lines), 1);
        const std::vector<double> a = f.Xs(r0), b = f.Xs(r1);
        ASSERT_GT(a.size(), 15u) << k.degrees;
        // Along the row the crossings are a stitch apart.
        for (size_t i = 2; i + 1 < a.size(); ++i) EXPECT_NEAR(a[i] - a[i - 1], 30, 1.5) << k.degrees;
        const double c = a[a.size() / 2];
        double best = 1e9;
        for (double x : b) best = std::min(best, std::fabs(x - (c + k.shift)));
        EXPECT_LT(best, 0.6) << k.degrees;
        // The end-mark flag places nothing.
        Lines g;
        plorwin::FILL_LINE* r = g.Add(0, 0, 600, 0, 0);
        pl.endMark = 1;
        g_PlaceNeedleLineStitches(pl, dir, outer, g.points, g.lines);
        EXPECT_EQ(g.Xs(r).size(), 2u);
    }
}

// Through the export on a 60 x 40 mm rectangle with rows along x: the fill starts at the row end
// nearest the start point and ends without a move back across the rectangle, with either start
// corner and with the direction line reversed, without underlay and over an edge-run, a zigzag
// and a tatami underlay.
TEST(TatamiFill, StartsAtTheNearestRowEndAndNeverMovesBackAcross) {
    struct Case {
        CTPoint start, end, dir;
        int underlay;  // -1 none, else the first underlay's type
    } cases[] = {{CTPoint(0, 0), CTPoint(60000, 40000), CTPoint(10000, 0), -1},
                 {CTPoint(60000, 0), CTPoint(0, 40000), CTPoint(10000, 0), -1},
                 {CTPoint(0, 0), CTPoint(60000, 40000), CTPoint(-10000, 0), -1},
                 {CTPoint(0, 0), CTPoint(60000, 40000), CTPoint(10000, 0), 0},
                 {CTPoint(0, 0), CTPoint(60000, 40000), CTPoint(10000, 0), 4},
                 {CTPoint(0, 0), CTPoint(60000, 40000), CTPoint(10000, 0), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << " dir " << c.dir.x << " underlay " << c.underlay);
        CTypedPtrList<CObList, CComplexline*> lines;
        auto* l = new CComplexline;
        for (CTPoint p : {CTPoint(0, 0), CTPoint(60000, 0), CTPoint(60000, 40000), CTPoint(0, 40000), CTPoint(0, 0)})
            l->m_listPoint.AddTail(p);
        l->RecalcBoundRect();
        lines.AddTail(l);
        CStitchFillType fill;
        fill.m_nStitchType = 3;
        CStitchEffect effect;
        if (c.underlay >= 0) {
            effect.m_Underlay.m_Layer[0].m_bUse = 1;
            effect.m_Underlay.m_Layer[0].m_nType = c.underlay;
        }
        CStitchConnectType connect;
        CTypedPtrList<CObList, CDefinedSplit*> splits;
        CList<CStitchPos, CStitchPos> out;
        ASSERT_EQ(g_CreateComplexStitch(lines, CTPoint(0, 0), c.dir, splits, c.start, c.end, fill, effect, connect, out), 1);
        delete lines.RemoveHead();
        std::vector<CStitchPos> v;
        for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
        ASSERT_GT(v.size(), 1000u);
        if (c.underlay < 0) {
            EXPECT_LT(std::hypot(v[0].x - c.start.x, v[0].y - c.start.y), 1000);
        }
        // Consecutive penetrations, jumps between them taken as one move.
        for (size_t i = 1, from = 0; i < v.size(); ++i) {
            if (v[i].nStitchKind == 2) continue;
            EXPECT_LT(std::hypot(v[i].x - v[from].x, v[i].y - v[from].y), 6000) << "stitch " << i << " from " << v[from].x << "," << v[from].y;
            from = i;
        }
    }
}

TEST(TatamiPlacement, PointsPlacedBehindANodeKeepTheListWhole) {
    // Behind a middle node and behind the tail: the new points in placing order, the links
    // both ways, the count and the tail as the list's own insertions leave them.
    for (int behind : {1, 2}) {
        SCOPED_TRACE(behind);
        plorwin_test::PointList list{{0, 0}, {1, 0}, {2, 0}};
        {
            POINTS_AFTER placed(list, list.Node(behind));
            for (double x : {10.0, 11.0, 12.0})
                placed.Add(std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(x, 1)));
        }
        std::vector<double> want = {0, 1, 2};
        want.insert(want.begin() + behind + 1, {10, 11, 12});
        std::vector<double> forward, backward;
        for (LINKNODE* n = list.Head; n; n = n->Next) forward.push_back(PointOf(n)->x);
        for (LINKNODE* n = list.Tail; n; n = n->Prev) backward.insert(backward.begin(), PointOf(n)->x);
        EXPECT_EQ(forward, want);
        EXPECT_EQ(backward, want);
        EXPECT_EQ(list.Count, 6);
        EXPECT_EQ(PointOf(list.Tail)->x, want.back());
    }
}
