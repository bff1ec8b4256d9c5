/*
 * Runs the library's skeleton and path-sorting functions on simple outlines far from the origin
 * and checks the lines they append to the caller's list. The list owners free both the inputs and
 * the results, so a line added to either needs no further clean-up. Besides the geometry, the
 * tests pin the contract with the caller: 1 for work done, 0 for refused input, existing output
 * lines kept in front, and inputs left as they were.
 */
#include "ostrel/skeleton_lines.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace test_shapes;

namespace {

using PlainList = ListOwner<CList<CComplexline*, CComplexline*>>;

// Two separate bars of 40000 by 4000 that overlap in the middle, at kOrigin + 20000 both ways. The
// lines are new objects and belong to the list from here on.
void AddPlus(CTypedPtrList<CObList, CComplexline*>& list) {
    list.AddTail(NewRect(kOrigin, kOrigin + 18000, kOrigin + 40000, kOrigin + 22000));
    list.AddTail(NewRect(kOrigin + 18000, kOrigin, kOrigin + 22000, kOrigin + 40000));
}

// Every fitted point of every line, in design units.
std::vector<CTPoint> AllPoints(Lines& out) {
    // Bezier control points are included, so a caller that measures distances has to skip them by
    // type.
    std::vector<CTPoint> all;
    for (CComplexline* l : out.Lines())
        for (const CTPoint& p : Points(l->m_listPoint)) all.push_back(p);
    return all;
}

}  // namespace

TEST(SkeletonLine, BarGivesItsCentreLineAtInputPlace) {
    Lines in, out;
    in.list.AddTail(NewRect(kOrigin, kOrigin, kOrigin + 40000, kOrigin + 4000));
    // Copied before the call; reading the list again afterwards would compare it with itself.
    const auto before = Points(in.list.GetHead()->m_listPoint);
    // A line already in the output shows that results are added behind it. The list owns it once
    // it is added.
    CComplexline* earlier = NewRect(0, 0, 1, 1);
    out.list.AddTail(earlier);
    EXPECT_EQ(g_GetSkeletonLine(in.list, 1, 1, 0, out.list), 1);
    ASSERT_EQ(out.list.GetCount(), 2);
    EXPECT_EQ(out.list.GetHead(), earlier);
    CComplexline& line = *out.list.GetTail();
    EXPECT_EQ(line.m_bClosed, 0);
    EXPECT_EQ(line.m_bHole, 0);
    // The bar is 4000 high, so its centre line is at 2000, and every point has to be within 50
    // units of it.
    for (const CTPoint& p : Points(line.m_listPoint)) EXPECT_NEAR(p.y, kOrigin + 2000, 50);
    const CRect b = FlatBounds(line);
    // The line may stop short of each end by less than the bar's own width. The bounds are taken
    // from the flattened curve, so control points cannot make the line look longer.
    EXPECT_LT(b.left, kOrigin + 4000);
    EXPECT_GT(b.right, kOrigin + 36000);
    // The caller's line is left as it was.
    const auto after = Points(in.list.GetHead()->m_listPoint);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i] == before[i]);
}

TEST(SkeletonLine, LengthFilter) {
    struct Case {
        int filter, minLength;
        bool any;
    };
    // Between 1 mm and 10 * minLength only lines whose two end nodes are marked 2 or more stay;
    // skeleton ends are never marked, so a large minLength leaves nothing.
    const Case cases[] = {{0, 0, true}, {1, 0, true}, {0, 100000, true}, {1, 100000, false}};
    // Filled by the first case, which runs without filter and limit; the later cases are measured
    // against it, so that case has to stay first.
    size_t unfiltered = 0;
    for (const Case& c : cases) {
        Lines in, out;
        AddPlus(in.list);
        EXPECT_EQ(g_GetSkeletonLine(in.list, 1, c.filter, c.minLength, out.list), 1);
        if (c.filter == 0 && c.minLength == 0) unfiltered = out.list.GetCount();
        if (c.any) {
            EXPECT_EQ((size_t)out.list.GetCount(), unfiltered) << c.filter << " " << c.minLength;
        } else {
            EXPECT_TRUE(out.list.IsEmpty());
        }
    }
    // Four arms and the lines round the crossing.
    EXPECT_GE(unfiltered, 4u);
}

TEST(SkeletonLine, LengthFilterDropsShortLinesBetweenJunctionsToo) {
    // An "H": the short bar between the two junctions has unmarked end nodes like the half bars
    // with a free end, and goes with them.
    Lines in, out;
    in.list.AddTail(NewRect(kOrigin, kOrigin, kOrigin + 4000, kOrigin + 40000));
    in.list.AddTail(NewRect(kOrigin + 36000, kOrigin, kOrigin + 40000, kOrigin + 40000));
    in.list.AddTail(NewRect(kOrigin, kOrigin + 18000, kOrigin + 40000, kOrigin + 22000));
    EXPECT_EQ(g_GetSkeletonLine(in.list, 1, 1, 100000, out.list), 1);
    EXPECT_TRUE(out.list.IsEmpty());
    // Without the filter the bar is there.
    EXPECT_EQ(g_GetSkeletonLine(in.list, 1, 0, 100000, out.list), 1);
    // The output was empty after the filtered call, so every line looked at here comes from the
    // second one.
    bool bar = false;
    for (CComplexline* l : out.Lines()) {
        const CRect b = FlatBounds(*l);
        // The uprights are centred near x = 2000 and 38000 and the bar at y = 20000. Only a line
        // that spans 8000 to 32000 near that height counts, which neither upright can do with its
        // width of 4000.
        bar = bar || (b.left < kOrigin + 8000 && b.right > kOrigin + 32000 && std::abs(b.CenterPoint().y - (kOrigin + 20000)) < 3000);
    }
    EXPECT_TRUE(bar);
}

TEST(SkeletonLine, RefusedInputsReturnAtOnce) {
    Lines empty, out;
    // One line is in the output from the start; the count of 1 at the end shows that none of the
    // refused calls added or removed anything.
    out.list.AddTail(NewRect(0, 0, 1, 1));
    EXPECT_EQ(g_GetSkeletonLine(empty.list, 1, 0, 0, out.list), 0);
    Lines bar;
    bar.list.AddTail(NewRect(kOrigin, kOrigin, kOrigin + 40000, kOrigin + 4000));
    EXPECT_EQ(g_GetSkeletonLine(bar.list, 0, 0, 0, out.list), 0);
    EXPECT_EQ(g_GetSkeletonLine(bar.list, -3, 0, 0, out.list), 0);
    // n this large would bring a 200 mm bar to a raster of kilometres.
    Lines longBar;
    longBar.list.AddTail(NewRect(kOrigin, kOrigin, kOrigin + 200000, kOrigin + 4000));
    EXPECT_EQ(g_GetSkeletonLine(longBar.list, 100000, 0, 0, out.list), 0);
    // Changes the bar for good, stretching it to a width of almost 2 * 10^9 units, so calls that
    // need the plain bar have to come before this one.
    bar.list.GetHead()->m_listPoint.AddTail(CTPoint(2000000000, kOrigin));
    EXPECT_EQ(g_GetSkeletonLine(bar.list, 1, 0, 0, out.list), 0);
    EXPECT_EQ(out.list.GetCount(), 1);
}

TEST(RegionSkeleton, GuideCutsTheRegionWhenItHasAPen) {
    struct Case {
        int penFactor;
        bool cut;
    };
    // Only the positive factor cuts; 0 and a negative one both leave the region whole, with the
    // guide still in the list.
    for (const Case c : {Case{400, true}, Case{0, false}, Case{-5, false}}) {
        PlainList outer, holes;
        Lines guides, out;
        outer.list.AddTail(NewRect(kOrigin, kOrigin, kOrigin + 40000, kOrigin + 4000));
        // The guide crosses the bar at half its length and sticks out by 1000 units above and
        // below, so it divides the full height.
        guides.list.AddTail(NewLine({{kOrigin + 20000, kOrigin - 1000}, {kOrigin + 20000, kOrigin + 5000}}));
        EXPECT_EQ(g_GetComplexLineSkeletonLine(outer.list, holes.list, guides.list, c.penFactor, 0, out.list), 1);
        ASSERT_EQ(out.list.GetCount(), c.cut ? 2 : 1) << c.penFactor;
        for (CComplexline* l : out.Lines()) {
            const CRect b = FlatBounds(*l);
            if (c.cut) {
                // With a cut, each of the two lines has to lie wholly on one side of the guide;
                // touching it from both sides fails.
                EXPECT_TRUE(b.right < kOrigin + 20000 || b.left > kOrigin + 20000);
            } else {
                EXPECT_TRUE(b.left < kOrigin + 20000 && b.right > kOrigin + 20000);
            }
        }
        // The region's line and the guide belong to the caller, so their hole flags and the
        // guide's position must come back unchanged.
        EXPECT_EQ(outer.list.GetHead()->m_bHole, 0);
        EXPECT_EQ(guides.list.GetHead()->m_bHole, 0);
        EXPECT_EQ(guides.list.GetHead()->m_listPoint.GetHead().x, kOrigin + 20000);
    }
}

TEST(RegionSkeleton, RunsRoundItsHoles) {
    PlainList outer, holes;
    Lines guides, out;
    outer.list.AddTail(NewCircle(kOrigin, kOrigin, 10000));
    holes.list.AddTail(NewCircle(kOrigin, kOrigin, 5000, 1));
    EXPECT_EQ(g_GetComplexLineSkeletonLine(outer.list, holes.list, guides.list, 0, 0, out.list), 1);
    const auto pts = AllPoints(out);
    ASSERT_FALSE(pts.empty());
    for (const CTPoint& p : pts) {
        // Control points can lie off the curve. Points on it should run near the middle of the
        // ring, at radius (5000 + 10000) / 2 = 7500, and are accepted from 6000 to 9000.
        if (p.nType == TPOINT_CONTROL) continue;
        const double r = std::hypot(p.x - kOrigin, p.y - kOrigin);
        EXPECT_GT(r, 6000);
        EXPECT_LT(r, 9000);
    }

    // Holes alone are not enough: without an outer line the call returns 0.
    PlainList none;
    EXPECT_EQ(g_GetComplexLineSkeletonLine(none.list, holes.list, guides.list, 0, 0, out.list), 0);
}

TEST(SortPrimitivePath, ChangesNothing) {
    CList<CSortPrimitivePath*, CSortPrimitivePath*> paths;
    // Both are locals and the list only points to them, which is why it is a plain CList here and
    // not one of the owners that delete their elements.
    CSortPrimitivePath a, b;
    a.m_nValue1 = 4;
    a.m_listPoint.AddTail(CTPoint(1, 2));
    // b has value 0 and no points, a has value 4 and one point, so the entries differ and any
    // exchange or edit would be seen.
    paths.AddTail(&b);
    paths.AddTail(&a);
    EXPECT_EQ(g_SortlistOfPrimitivePath(paths), 1);
    EXPECT_EQ(paths.GetHead(), &b);
    EXPECT_EQ(paths.GetTail(), &a);
    EXPECT_EQ(a.m_nValue1, 4);
    EXPECT_EQ(a.m_listPoint.GetCount(), 1);
}
