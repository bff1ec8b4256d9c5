/*
 * Checks the hole-order fill from small parts to whole regions. The first tests densify, copy and
 * walk bare contours; the next ones build groups by hand and check hole paths, group order and the
 * reversed copy of an order. The last test runs the chain on rectangles with holes: decompose,
 * merge, build hole paths, find the line ends nearest start and end, order, finish, then turn the
 * steps into row lines. Groups are referred to by their list nodes, so the group list has to
 * outlive the orders built from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "contour_walks.h"
#include "crossing_order.h"
#include "grid_fill.h"
#include "hole_order.h"
#include "region_fixture.h"
#include "scanlines.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::PointList;

namespace {

// ---- contour walks ---------------------------------------------------------------------------

TEST(ContourWalks, DensifySplitsLongEdgesEvenly) {
    // The expected step is length / (length / limit + 1): here 10 / (10 / 4 + 1) = 10 / 3.5, about
    // 2.86. Three such steps reach 8.57, and the remaining 1.43 is the last, shorter piece.
    PointList l{{0, 0}, {10, 0}};
    g_DensifyPointList(l, 4);
    ASSERT_EQ(l.Count, 5);
    const double xs[] = {0, 10 / 3.5, 20 / 3.5, 30 / 3.5, 10};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(l.XY()[i].first, xs[i], 1e-9) << i;
    EXPECT_EQ(PointOf(l.Node(1))->StitchMark, 1);  // a reset point

    // Zero, a tiny positive and a negative limit must leave the edge whole.
    for (double tiny : {0.0, 1e-7, -3.0}) {
        PointList k{{0, 0}, {10, 0}};
        g_DensifyPointList(k, tiny);
        EXPECT_EQ(k.Count, 2) << tiny;
    }
}

// The two numbers passed to the shorter-way walk are the x and y of the target vertex. The same
// output list serves all three walks, so each result must replace the one before it.
TEST(ContourWalks, ShorterWayAndTies) {
    // A square without its closing copy: A B C D.
    PointList sq{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    PointList copy;
    // The copy starts at the given node and repeats it at the end, so four vertices become five
    // points.
    g_CopyContourFromNode(sq, sq.Head, copy);
    EXPECT_EQ(copy.XY(), (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));

    PointList out;
    // Forward to (10, 0) is 10 against 30 backward, so the walk follows the list. For (0, 10) the
    // lengths are swapped and it goes through the closing edge instead.
    g_WalkContourShorterWay(out, 10, 0, sq, sq.Head);
    EXPECT_EQ(out.XY(), (std::vector<std::pair<double, double>>{{0, 0}, {10, 0}}));
    g_WalkContourShorterWay(out, 0, 10, sq, sq.Head);
    EXPECT_EQ(out.XY(), (std::vector<std::pair<double, double>>{{0, 0}, {0, 10}}));
    // 20 both ways: the backward walk
    g_WalkContourShorterWay(out, 10, 10, sq, sq.Head);
    EXPECT_EQ(out.XY(), (std::vector<std::pair<double, double>>{{0, 0}, {0, 10}, {10, 10}}));

    // Between points: nearest vertices, the hole chosen by number; a bad number does nothing.
    PointList hole{{40, 40}, {60, 40}, {60, 60}, {40, 60}};
    LINKLIST holes[1];
    holes[0].AddTail(new tagSunkenPoint(tagSunkenPoint::At(40, 40)));
    holes[0].AddTail(new tagSunkenPoint(tagSunkenPoint::At(60, 40)));
    holes[0].AddTail(new tagSunkenPoint(tagSunkenPoint::At(60, 60)));
    holes[0].AddTail(new tagSunkenPoint(tagSunkenPoint::At(40, 60)));
    PointList walk;
    // Hole numbers start at 1, so 1 picks holes[0]. The free points (39, 39) and (61, 41) snap to
    // (40, 40) and (60, 40), which are 20 apart forward and 60 backward.
    g_WalkContourBetweenPoints(sq, holes, 1, 1, tagSunkenPoint::At(39, 39), tagSunkenPoint::At(61, 41), walk);
    EXPECT_EQ(walk.XY(), (std::vector<std::pair<double, double>>{{40, 40}, {60, 40}}));
    PointList none;
    // With one hole, 2 lies past the end and -1 below the range; both must leave the output empty.
    g_WalkContourBetweenPoints(sq, holes, 1, 2, tagSunkenPoint::At(0, 0), tagSunkenPoint::At(1, 1), none);
    g_WalkContourBetweenPoints(sq, holes, 1, -1, tagSunkenPoint::At(0, 0), tagSunkenPoint::At(1, 1), none);
    EXPECT_EQ(none.Count, 0);
    holes[0].RemoveAllPoints();
}

// Points of Kind 6 have to go before the edges are divided. The outer edge is then 20 long and
// splits at 20 / (20 / 10 + 1) = 20/3; with the point at 5 kept, the edges would be 5 and 15 and
// the cuts would fall elsewhere. The hole edge of 2 is below the limit of 10 and keeps just its
// two ends.
TEST(ContourWalks, PrepareDropsCutPointsAndDensifies) {
    PointList outer{{0, 0}, {5, 0}, {20, 0}};
    PointOf(outer.Node(1))->Kind = 6;
    LINKLIST holes[1];
    holes[0].AddTail(new tagSunkenPoint(tagSunkenPoint::At(0, 0)));
    tagSunkenPoint cut = tagSunkenPoint::At(1, 0);
    cut.Kind = 6;
    holes[0].AddTail(new tagSunkenPoint(cut));
    holes[0].AddTail(new tagSunkenPoint(tagSunkenPoint::At(2, 0)));
    g_PrepareContours(outer, holes, 10, 1);
    EXPECT_EQ(outer.XY(), (std::vector<std::pair<double, double>>{{0, 0}, {20 / 3.0, 0}, {40 / 3.0, 0}, {20, 0}}));
    EXPECT_EQ(holes[0].Count, 2);
    holes[0].RemoveAllPoints();
}

// ---- hole paths and order on hand-made groups ------------------------------------------------

struct End {
    double x, y;
    // contour is 0 for the outer contour and otherwise the number of the hole the end lies on;
    // number is the place of the end among the cut points of that contour.
    int contour, number;
};
// Owns hand-made groups and frees them when the test leaves, also when a failed ASSERT returns
// early.
struct Groups {
    LINKLIST list;
    ~Groups() { g_FreeFillGroups(list); }
    // A group of n rows whose first row runs from a to b.
    LINKNODE* Add(int number, End a, End b, int rows = 1) {
        auto* g = new FILL_GROUP;
        g->Number = number;
        for (int r = 0; r < rows; ++r) {
            // Further rows are shifted by 1 in y but carry the same contour and number as the
            // first.
            tagSunkenPoint p = tagSunkenPoint::At(a.x, a.y + r), q = tagSunkenPoint::At(b.x, b.y + r);
            p.Contour = a.contour;
            p.Number = a.number;
            q.Contour = b.contour;
            q.Number = b.number;
            auto* s = new FILL_SEGMENT;
            // The segment only refers to nodes in the group's Points list, so the points must be
            // added there and stay there while the segment is used.
            s->First = g->Points.AddTail(new tagSunkenPoint(p));
            s->Last = g->Points.AddTail(new tagSunkenPoint(q));
            g->Rows.AddTail(s);
        }
        // The list node is returned, not the group, because order steps and line ends refer to
        // groups by node.
        return list.AddTail(g);
    }
};

std::vector<int> Numbers(const LINKLIST& order) {
    std::vector<int> v;
    for (LINKNODE* n = order.Head; n; n = n->Next) v.push_back(DataOf<ORDER_STEP>(n)->Number);
    return v;
}

// Tests declare this after the groups, so the steps are destroyed before the groups they refer to.
struct Steps : LINKLIST {
    ~Steps() { g_FreeContourRecords(*this); }
};

TEST(HoleOrder, WithoutHolesFollowsTheCutPointsAndEndsAtTheEndGroup) {
    Groups g;
    g.Add(1, {0, 0, 0, 7}, {10, 0, 0, 8});
    LINKNODE* two = g.Add(2, {0, 20, 0, 3}, {10, 20, 0, 4});
    g.Add(3, {0, 40, 0, 5}, {10, 40, 0, 6});
    g.Add(4, {0, 60, 0, 1}, {10, 60, 0, 2});
    g_BuildHolePaths(g.list);
    for (LINKNODE* n = g.list.Head; n; n = n->Next) EXPECT_EQ(DataOf<FILL_GROUP>(n)->TouchesHole, 0);
    Steps order;
    LINE_END none;
    g_OrderGroupsAroundHoles(g.list, none, order);
    // The first cut points are 1 for group 4, 3 for group 2, 5 for group 3 and 7 for group 1,
    // which gives 4, 2, 3, 1 whatever the list order.
    EXPECT_EQ(Numbers(order), (std::vector<int>{4, 2, 3, 1}));
    LINE_END end;
    end.Group = two;
    g_OrderGroupsAroundHoles(g.list, end, order);
    // Naming group 2 as the end rotates the same cycle to start just after it: 3, 1, 4, 2. The
    // order list is reused, so the old steps must be replaced.
    EXPECT_EQ(Numbers(order), (std::vector<int>{3, 1, 4, 2}));
}

TEST(HoleOrder, HolePathRecordsAndSharing) {
    Groups g;
    LINKNODE* a = g.Add(1, {40, 0, 1, 1}, {60, 0, 1, 2});  // both ends on hole 1
    LINKNODE* b = g.Add(2, {0, 10, 0, 1}, {40, 10, 1, 3});
    LINKNODE* c = g.Add(3, {0, 20, 0, 2}, {40, 20, 0, 3});
    g_BuildHolePaths(g.list);
    const FILL_GROUP& A = *DataOf<FILL_GROUP>(a);
    // Group 1 gets one path for each end, though both ends lie on hole 1. Each path lists group 2,
    // the other group on that hole, and not group 1 itself.
    ASSERT_EQ(A.HolePaths.Count, 2);
    for (LINKNODE* n = A.HolePaths.Head; n; n = n->Next) {
        EXPECT_EQ(DataOf<HOLE_PATH>(n)->Hole, 1);
        ASSERT_EQ(DataOf<HOLE_PATH>(n)->Groups.Count, 1);
        EXPECT_EQ(DataOf<LINK_CELL>(DataOf<HOLE_PATH>(n)->Groups.Head)->Group, b);
    }
    EXPECT_TRUE(g_HasOnlySharedHoles(g.list, a, g.list));
    EXPECT_EQ(g_GetExitHole(1, a, g.list), 1);
    // Both ends are on hole 1, so there is no different hole to report and the answer is 0.
    EXPECT_EQ(g_GetOtherHole(1, a), 0);
    const FILL_GROUP& B = *DataOf<FILL_GROUP>(b);
    EXPECT_EQ(B.TouchesHole, 1);
    ASSERT_EQ(B.HolePaths.Count, 1);
    // One end of group 2 is on the outer contour, so its holes alone do not describe it.
    EXPECT_FALSE(g_HasOnlySharedHoles(g.list, b, g.list));
    EXPECT_EQ(DataOf<FILL_GROUP>(c)->TouchesHole, 0);
    EXPECT_EQ(DataOf<FILL_GROUP>(c)->HolePaths.Count, 0);
}

TEST(HoleOrder, CopyReversedSwapsHolesAndSides) {
    Groups g;
    LINKNODE* a = g.Add(1, {0, 0, 0, 1}, {1, 0, 0, 2});
    Steps src, out;
    auto* s = new ORDER_STEP;
    s->Group = a;
    s->Number = 1;
    s->InHole = 1;
    s->OutHole = 2;
    s->StartAtRowStart = 1;
    s->Travel.AddTail(new tagSunkenPoint(tagSunkenPoint::At(3, 4)));
    src.AddTail(s);
    auto* t = new ORDER_STEP;
    t->Number = 2;
    src.AddTail(t);
    // Reversing an order also reverses each step: the hole entered becomes the hole left, and a
    // start at the row start becomes a start at the row end.
    g_CopyGroupOrderList(out, src, 0);
    ASSERT_EQ(Numbers(out), (std::vector<int>{2, 1}));
    const ORDER_STEP& c = *DataOf<ORDER_STEP>(out.Tail);
    EXPECT_EQ(c.InHole, 2);
    EXPECT_EQ(c.OutHole, 1);
    EXPECT_EQ(c.StartAtRowStart, 0);
    ASSERT_EQ(c.Travel.Count, 1);
    // The copy needs its own travel points, so that freeing or changing one list leaves the other
    // intact.
    EXPECT_NE(PointOf(c.Travel.Head), PointOf(s->Travel.Head));
}

// ---- whole regions -------------------------------------------------------------------------

using RowKey = std::tuple<long, long, long, long>;
// Rounds to thousandths so that coordinates can serve as a map key. The order of the ends counts:
// a row with First and Last exchanged has a different key.
RowKey KeyOf(const tagSunkenPoint& a, const tagSunkenPoint& b) {
    return {std::lround(a.x * 1000), std::lround(a.y * 1000), std::lround(b.x * 1000), std::lround(b.y * 1000)};
}

struct OrderCase {
    const char* name;
    std::vector<std::vector<dPOINT>> holes;
    dPOINT start, end;
};

// Every group row becomes exactly one row line; no two consecutive steps share a group; the
// last step turns against the one before it.
TEST(HoleOrder, EveryRowIsSewnOnce) {
    const OrderCase cases[] = {
        {"ring", {{dPOINT(30, 30), dPOINT(70, 30), dPOINT(70, 70), dPOINT(30, 70)}}, dPOINT(0, 0), dPOINT(100, 100)},
        {"two holes, end between them",
         {{dPOINT(30, 30), dPOINT(70, 30), dPOINT(70, 70), dPOINT(30, 70)},
          {dPOINT(130, 30), dPOINT(170, 30), dPOINT(170, 70), dPOINT(130, 70)}},
         dPOINT(0, 0),
         dPOINT(100, 50)},
    };
    for (const OrderCase& oc : cases) {
        plorwin_test::RegionFixture f;
        // The second hole reaches x = 170, so that case needs the wider rectangle.
        const double w = oc.holes.size() > 1 ? 200 : 100;
        f.Rect(0, 0, w, 100, 0);
        for (auto& h : oc.holes) f.Contour(h, 1);
        f.Direction(0, 0, 10, 0);
        f.region.bRegionType = 6;
        f.region.ptStart = oc.start;
        f.region.ptEnd = oc.end;

        DECOMPOSE_INPUT in;
        in.Spacing = 7;
        in.Start = tagSunkenPoint::FromDPoint(oc.start);
        in.End = tagSunkenPoint::FromDPoint(oc.end);
        FILL_DECOMPOSITION d;
        g_DecomposeRegion(kDecomposeGrid, f.region, f.points, in, d);
        // Merging changes the set of groups, so hole paths and nearest line ends, which refer to
        // groups, are worked out after it.
        g_MergeSingleLinkedGroups(d.Groups);
        g_BuildHolePaths(d.Groups);
        g_FindNearestLineEnds(in.Start, in.End, d.Groups, d.NearStart, d.NearEnd);
        ASSERT_GT(d.Groups.Count, 2) << oc.name;
        Steps order;
        g_OrderGroupsAroundHoles(d.Groups, d.NearEnd, order);
        g_FinishHoleOrder(d.Outer, d.Holes, d.HoleCount, d.NearStart, d.NearEnd, d.Groups, order);
        // The turn check below reads the step before the last, so at least two are needed.
        ASSERT_GE(order.Count, 2) << oc.name;
        for (LINKNODE* n = order.Head; n->Next; n = n->Next)
            EXPECT_NE(DataOf<ORDER_STEP>(n)->Group, DataOf<ORDER_STEP>(n->Next)->Group) << oc.name;
        EXPECT_NE(DataOf<ORDER_STEP>(order.Tail)->Forward, DataOf<ORDER_STEP>(order.Tail->Prev)->Forward) << oc.name;
        // the lead-in runs along the outer contour from the start point
        const LINKLIST& lead = DataOf<ORDER_STEP>(order.Head)->Travel;
        ASSERT_GT(lead.Count, 0) << oc.name;
        EXPECT_NEAR(PointOf(lead.Head)->x, oc.start.x, 1e-9) << oc.name;

        std::map<RowKey, int> expected;
        // Each row starts at a count of 0, so a row that is never sewn shows up as well as one
        // sewn twice.
        for (LINKNODE* gn = d.Groups.Head; gn; gn = gn->Next)
            for (LINKNODE* r = DataOf<FILL_GROUP>(gn)->Rows.Head; r; r = r->Next)
                expected[KeyOf(*PointOf(DataOf<FILL_SEGMENT>(r)->First), *PointOf(DataOf<FILL_SEGMENT>(r)->Last))] = 0;
        PointList points;
        // Declared after points, so the lines are destroyed before the nodes they refer to.
        struct Lines : LINKLIST {
            ~Lines() { RemoveAllLines(); }
        } lines;
        g_OrderStepsToRowLines(order, points, lines);
        for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
            const FILL_LINE& l = *DataOf<FILL_LINE>(ln);
            // Lines of another Kind are travel or contour runs and match no group row.
            if (l.Kind != 0) continue;
            auto it = expected.find(KeyOf(*PointOf(l.First), *PointOf(l.Last)));
            // A row line that was cut, moved or had its ends exchanged finds no key and fails
            // here.
            ASSERT_NE(it, expected.end()) << oc.name;
            ++it->second;
        }
        // A group may be visited in several steps, but its rows are shared out between the visits,
        // so the count stays 1.
        for (auto& [k, count] : expected) EXPECT_EQ(count, 1) << oc.name;
    }
}

}  // namespace
