// The junction stage on hand-built engines: merging, circle probes, the three-branch reduction,
// joining, corner points and their order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine.h"
#include "test_support.h"

using namespace cambrin;
using cambrin_test::Points;

namespace {

// An engine without input, given outlines and junctions by hand.
struct Bench {
    // The region must stay declared before the engine: members are built in this order, and the
    // engine's constructor takes its list.
    cambrin_test::Region none;
    CComplexToTwain engine{none.list};

    SUNKENLINE* AddOutline(const DPointList& pts) {
        auto* o = new SUNKENLINE;
        o->m_listPoint = pts;
        // The count is taken before the outline is added, so the number equals its place in the
        // list: 0 for the first, 1 for the second. The line argument of Corner refers to these
        // numbers.
        o->m_nLine = (int)engine.m_listOutline.GetCount();
        DPointList flat;
        // The bounds come from the flattened outline, because control points can lie outside the
        // curve they shape.
        g_CurveListToPolyline(flat, pts, 1);
        g_GetBoundRectOfList(flat, o->m_rcBound);
        engine.m_listOutline.AddTail(o);
        return o;
    }
    SKELETONPOINT* AddJunction(double x, double y, int branches) {
        auto* j = new SKELETONPOINT;
        j->ptJunction = dPOINT(x, y);
        j->nBranch = branches;
        engine.m_listJunction.AddTail(j);
        return j;
    }
};

// Start and end are the indices of the two outline vertices whose segment carries the point.
CInterPoint Corner(double x, double y, int line, int start, int end, int flag) {
    CInterPoint c;
    c.pt = dPOINT(x, y);
    c.nLine = line;
    c.nStart = start;
    c.nEnd = end;
    c.nFlag = flag;
    return c;
}

std::vector<CInterPoint> List(const SKELETONPOINT* j) {
    std::vector<CInterPoint> v;
    for (POSITION p = j->listInter.GetHeadPosition(); p;) v.push_back(j->listInter.GetNext(p));
    return v;
}

}  // namespace

// Nearest-vertex distances 2.0 and 3.0: neighbours closer than 1.1 * 3.0.
TEST(Junctions, CloseJunctionsWithEqualCountsMerge) {
    struct Case {
        double apart;
        DPointList outline;
        bool merged;
    } cases[] = {
        {1.0, Points({dPOINT(-2, 0), dPOINT(-2, -50), dPOINT(50, -50), dPOINT(50, 50)}), true},
        // 1.1 * 3.0 is a shade above 3.3 in doubles: a hair past it keeps them apart.
        {3.3 + 1e-9, Points({dPOINT(-2, 0), dPOINT(3.3 + 1e-9, 3), dPOINT(60, 60), dPOINT(60, -60)}), false},
    };
    // In the first case the neighbour at (1, 0) is 3 from the vertex (-2, 0), so the limit is 3.3
    // and a gap of 1 merges. In the second the vertex right above the neighbour gives the same 3,
    // and the gap is just over the limit.
    for (const Case& c : cases) {
        Bench b;
        b.AddOutline(c.outline);
        SKELETONPOINT* j = b.AddJunction(0, 0, 3);
        b.AddJunction(c.apart, 0, 3);
        b.AddJunction(0.5, 0, 5);  // another count: never a neighbour
        EXPECT_DOUBLE_EQ(g_GetNearestVertexDist(b.engine, j->ptJunction), 2.0);
        EXPECT_EQ(MergeCloseJunctions(b.engine, j), c.merged ? 1 : 0);
        if (c.merged) {
            EXPECT_EQ(b.engine.m_listJunction.GetCount(), 2);
            // Two junctions of 3 branches become one of 4, placed midway between x = 0 and x = 1.
            // The one with 5 branches is nearer but stays, which leaves two in the list.
            EXPECT_EQ(j->nBranch, 4);
            EXPECT_DOUBLE_EQ(j->ptJunction.x, 0.5);
        } else {
            EXPECT_EQ(b.engine.m_listJunction.GetCount(), 3);
            EXPECT_EQ(j->nBranch, 3);
        }
    }
}

TEST(Junctions, TwelveCrossingsMakeAFiveBranchPointSixAtOnce) {
    Bench b;
    DPointList star;  // six arms, inner corners at 10, tips at 50
    // Corners alternate between radius 10 and 50, so a circle of radius 12 cuts each of the 12
    // edges once. That is two crossings per arm, hence 6 branches in place of the 5 set by hand.
    for (int k = 0; k < 12; ++k) {
        const double a = k * M_PI / 6, r = k % 2 ? 50 : 10;
        star.AddTail(dPOINT(r * std::cos(a), r * std::sin(a)));
    }
    b.AddOutline(star);
    SKELETONPOINT* j = b.AddJunction(0, 0, 5);
    EXPECT_EQ(ProbeJunction(b.engine, j, 10.0), 1);
    EXPECT_EQ(j->nBranch, 6);
    ASSERT_EQ(j->listInter.GetCount(), 12);
    EXPECT_NEAR(g_Distance(j->listInter.GetHead().pt, j->ptJunction), 12.0, 0.01);  // first radius r * 1.2
}

// A kind-1 node makes the probe step over two segments, so the counts stay odd: 1 + 4 crossings.
TEST(Junctions, OddCountsRetryWithLargerCirclesAndDropAfterFiveTries) {
    Bench b;
    b.AddOutline(Points({dPOINT(0, -5), dPOINT(100, -5, 1), dPOINT(100, 100), dPOINT(-100, 100), dPOINT(-100, -5)}));
    b.AddOutline(Points({dPOINT(-50, 1), dPOINT(50, 1), dPOINT(50, 2), dPOINT(-50, 2)}));
    SKELETONPOINT* j = b.AddJunction(0, 0, 3);
    // The circle cuts the thin strip four times, at y = 1 and y = 2 on both sides. It also meets
    // the edge y = -5 at x = -0.71 and 0.71, but just one of these is counted, which makes 5.
    EXPECT_EQ(CrossCircleWithOutlines(b.engine, j, 5.05), 5);
    EXPECT_EQ(ProbeJunction(b.engine, j, 5.0), 0);
    EXPECT_EQ(j->listInter.GetCount(), 5);
    // The radius grows by 1.2 per try: 5.05, 6.06, 7.27, 8.73 and 10.47. A failed probe still
    // leaves the crossings of its last circle in the list.
    EXPECT_NEAR(g_Distance(j->listInter.GetHead().pt, j->ptJunction), 5.0 * 1.01 * std::pow(1.2, 4), 0.02);
    // The nearest vertex, (0, -5), is 5 away, the same distance the probe was given above, and the
    // whole stage then removes the junction.
    AnalyseJunctions(b.engine);
    EXPECT_TRUE(b.engine.m_listJunction.IsEmpty());
}

TEST(Junctions, ThreeBranchPointKeepsAFlaggedCornerAndTheFirstEnclosingPair) {
    struct Case {
        std::vector<CInterPoint> in;
        std::vector<int> keep;  // indices of `in`, in the kept order; empty: dropped
    } cases[] = {
        {{Corner(10, 5, 1, 4, 5, 0), Corner(0, 10, 0, 2, 3, 2), Corner(-10, -10, 0, 7, 8, 0), Corner(10, -10, 0, 9, 10, 0)},
         {1, 0, 2}},
        // Three corners on neighbouring segments of one outline: no junction.
        {{Corner(0, 10, 0, 1, 2, 0), Corner(10, -5, 0, 2, 3, 0), Corner(-10, -5, 0, 2, 3, 0)}, {}},
        // On different outlines, three stay as they are.
        {{Corner(0, 10, 0, 1, 2, 0), Corner(10, -5, 1, 2, 3, 0), Corner(-10, -5, 0, 2, 3, 0)}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        Bench b;
        b.AddOutline(Points({dPOINT(-100, -100), dPOINT(100, -100), dPOINT(100, 100), dPOINT(-100, 100)}));
        SKELETONPOINT* j = b.AddJunction(0, 0, 3);
        for (CInterPoint p : c.in) j->listInter.AddTail(p);
        // In the first case the corner flagged 2, (0, 10), comes first. Together with (10, 5) and
        // (-10, -10) it encloses the origin, so that pair is taken, although (-10, -10) and (10,
        // -10) would enclose it too.
        ChooseSurroundingTriangle(j, b.engine);
        const auto out = List(j);
        ASSERT_EQ(out.size(), c.keep.size());
        for (size_t k = 0; k < out.size(); ++k) {
            EXPECT_EQ(out[k].pt.x, c.in[(size_t)c.keep[k]].pt.x);
            EXPECT_EQ(out[k].pt.y, c.in[(size_t)c.keep[k]].pt.y);
        }
    }
}

TEST(Junctions, JunctionsSharingTwoCornersJoin) {
    Bench b;
    SKELETONPOINT* j = b.AddJunction(0, 0, 3);
    SKELETONPOINT* k = b.AddJunction(10, 0, 3);
    SKELETONPOINT* l = b.AddJunction(50, 0, 3);
    for (CInterPoint p : {Corner(1, 1, 0, 0, 1, 1), Corner(2, 2, 0, 1, 2, 1), Corner(3, 3, 0, 2, 3, 1)}) j->listInter.AddTail(p);
    for (CInterPoint p : {Corner(2, 2, 0, 1, 2, 1), Corner(3, 3, 0, 2, 3, 1), Corner(4, 4, 0, 3, 4, 1)}) k->listInter.AddTail(p);
    for (CInterPoint p : {Corner(4, 4, 0, 3, 4, 1), Corner(5, 5, 0, 4, 5, 1), Corner(6, 6, 0, 5, 6, 1)}) l->listInter.AddTail(p);
    // The first two junctions share corners 2 and 3 and become one at x = 5, midway between 0 and
    // 10. The third shares just corner 4 and stays.
    JoinSharingJunctions(b.engine);
    ASSERT_EQ(b.engine.m_listJunction.GetCount(), 2);  // l shares one corner only
    EXPECT_EQ(j->nBranch, 4);
    EXPECT_DOUBLE_EQ(j->ptJunction.x, 5);
    const auto out = List(j);
    ASSERT_EQ(out.size(), 4u);
    // The shared corners appear once, and the other junction's remaining corner follows at the
    // end: 1, 2, 3, 4.
    for (size_t n = 0; n < 4; ++n) EXPECT_EQ(out[n].pt.x, (double)n + 1);
}

TEST(Junctions, FourCornersAreOrderedRoundTheJunctionWithTheCloserPairsTogether) {
    SKELETONPOINT j;
    j.ptJunction = dPOINT(100, 100);
    j.nBranch = 4;
    // Angles with y upwards; the 100-degree corner lies farther out.
    for (const auto& [deg, r] : {std::pair{190.0, 10.0}, {10.0, 10.0}, {280.0, 10.0}, {100.0, 30.0}}) {
        const double a = deg * M_PI / 180;
        CInterPoint c;
        // The sine is subtracted because y grows downwards in the coordinates while the angles are
        // counted with y upwards. The start index merely carries the angle, so the order can be
        // read back.
        c.pt = dPOINT(100 + r * std::cos(a), 100 - r * std::sin(a));
        c.nStart = (int)deg;
        j.listInter.AddTail(c);
    }
    OrderCornersAroundJunction(&j);
    const auto out = List(&j);
    ASSERT_EQ(out.size(), 4u);
    // The corners follow the rising angle across 360 degrees: 280, 10, 100, 190. The pairs are
    // thus 280 with 10 and 100 with 190.
    EXPECT_EQ(out[0].nStart, 280);
    EXPECT_EQ(out[1].nStart, 10);
    EXPECT_EQ(out[2].nStart, 100);
    EXPECT_EQ(out[3].nStart, 190);
}

TEST(Junctions, CrossingPairsBecomeCornerPoints) {
    Bench b;
    b.AddOutline(Points({dPOINT(0, 0), dPOINT(100, 0), dPOINT(100, 50), dPOINT(50, 50), dPOINT(50, 100), dPOINT(0, 100)}));
    // Two crossings on one straight segment: the bisector's point on the outline.
    SKELETONPOINT* j = b.AddJunction(30, 10, 3);
    for (CInterPoint p : {Corner(20, 0, 0, 0, 1, 0), Corner(40, 0, 0, 0, 1, 0)}) j->listInter.AddTail(p);
    // The crossings at x = 20 and x = 40 have their bisector at x = 30, which meets the edge at
    // (30, 0). No vertex is involved, so the flag stays 0.
    PairCrossingsToCorners(b.engine, j, 10);
    auto out = List(j);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].pt.x, 30, 1e-12);
    EXPECT_NEAR(out[0].pt.y, 0, 1e-12);
    EXPECT_EQ(out[0].nFlag, 0);

    // Across the concave corner (50, 50): the corner vertex, flagged 2 ...
    SKELETONPOINT* k = b.AddJunction(40, 40, 3);
    for (CInterPoint p : {Corner(70, 50, 0, 2, 3, 0), Corner(50, 70, 0, 3, 4, 0)}) k->listInter.AddTail(p);
    // The corner is 14.14 from the junction, within twice 14.2, so the vertex itself is taken and
    // the start index becomes its own, 3.
    PairCrossingsToCorners(b.engine, k, 14.2);
    out = List(k);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].pt.x == 50 && out[0].pt.y == 50);
    EXPECT_EQ(out[0].nFlag, 2);
    EXPECT_EQ(out[0].nStart, 3);

    // ... unless it lies farther than twice the nearest-vertex distance.
    k->listInter.RemoveAll();
    for (CInterPoint p : {Corner(70, 50, 0, 2, 3, 0), Corner(50, 70, 0, 3, 4, 0)}) k->listInter.AddTail(p);
    // Twice 5 is 10, less than the 14.14 to the corner. The pair still becomes a single point, but
    // not the flagged vertex.
    PairCrossingsToCorners(b.engine, k, 5);
    out = List(k);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].nFlag, 2);
}

TEST(Junctions, ThreeBranchCornersKeepTheVertexPair) {
    Bench b;
    b.AddOutline(Points({dPOINT(0, 0), dPOINT(100, 0), dPOINT(100, 100), dPOINT(0, 100)}));
    b.AddOutline(Points({dPOINT(40, 40), dPOINT(60, 40), dPOINT(60, 60), dPOINT(40, 60)}));
    SKELETONPOINT* j = b.AddJunction(50, 20, 3);
    // Flags 0, 1, 2: the vertex on the hole and the concave corner.
    for (CInterPoint p : {Corner(50, 0, 0, 0, 1, 0), Corner(50, 40, 1, 0, 1, 1), Corner(0, 0, 0, 0, 1, 2)})
        j->listInter.AddTail(p);
    // The point with flag 0 goes, and the two with flags 1 and 2 stay in their old order.
    SelectCornersOfThreeBranch(j, b.engine);
    auto out = List(j);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].pt.x == 50 && out[0].pt.y == 40);
    EXPECT_TRUE(out[1].pt.x == 0 && out[1].pt.y == 0);

    // One point: the completion leaves the list alone.
    SKELETONPOINT single;
    CInterPoint one = out[0];
    single.listInter.AddTail(one);
    // This junction is not in the engine's list, so it is passed directly; with one corner there
    // is no pair to complete from.
    CompleteThreeBranch(&single, b.engine);
    EXPECT_EQ(single.listInter.GetCount(), 1);
}
