// Corner points become outline vertices; split lines join them.
#include <gtest/gtest.h>

#include "engine.h"
#include "test_support.h"

using namespace cambrin;
using cambrin_test::Points;
using cambrin_test::Vec;

namespace {

// The engine is built from none.list, so none has to be declared first: members are constructed in
// the order they stand here.
struct Bench {
    cambrin_test::Region none;
    CComplexToTwain engine{none.list};
    SUNKENLINE* AddOutline(const DPointList& pts) {
        auto* o = new SUNKENLINE;
        o->m_listPoint = pts;
        // The number is taken before the outline is added, so the first outline gets 0, the line
        // that the corners of the insertion tests name.
        o->m_nLine = (int)engine.m_listOutline.GetCount();
        engine.m_listOutline.AddTail(o);
        return o;
    }
    // Corners are copied in the given order. The returned pointer lets a test read them back after
    // InsertCornerVertices has rewritten their indexes.
    SKELETONPOINT* AddJunction(int branches, std::initializer_list<CInterPoint> corners) {
        auto* j = new SKELETONPOINT;
        j->nBranch = branches;
        for (CInterPoint c : corners) j->listInter.AddTail(c);
        engine.m_listJunction.AddTail(j);
        return j;
    }
};

// start and end are the vertex indexes around the piece the corner lies on; across a cubic they
// step over the control points, as in 4 and 7.
CInterPoint Corner(double x, double y, int line, int start, int end, int flag = 0) {
    CInterPoint c;
    c.pt = dPOINT(x, y);
    c.nLine = line;
    c.nStart = start;
    c.nEnd = end;
    c.nFlag = flag;
    return c;
}

}  // namespace

TEST(VertexInsertion, TwoCornersOnOneStraightSegment) {
    Bench b;
    SUNKENLINE* o = b.AddOutline(Points({dPOINT(0, 0), dPOINT(100, 0), dPOINT(100, 100), dPOINT(0, 100)}));
    SKELETONPOINT* j = b.AddJunction(4, {Corner(30, 0, 0, 0, 1), Corner(60, 0, 0, 0, 1)});
    InsertCornerVertices(b.engine);
    const auto v = Vec(o->m_listPoint);
    ASSERT_EQ(v.size(), 6u);
    // Q went in first, then P straight after vertex 0.
    EXPECT_EQ(v[1].x, 30);
    EXPECT_EQ(v[2].x, 60);
    EXPECT_EQ(v[3].x, 100);
    const CInterPoint p = j->listInter.GetHead(), q = j->listInter.GetTail();
    EXPECT_TRUE(p.nStart == 1 && p.nEnd == 1 && p.nFlag == 1);
    EXPECT_TRUE(q.nStart == 2 && q.nEnd == 2 && q.nFlag == 1);
}

TEST(VertexInsertion, CornerOnACubicSplitsIt) {
    Bench b;
    SUNKENLINE* o = b.AddOutline(Points({dPOINT(0, 0), dPOINT(100, 0), dPOINT(100, 50), dPOINT(100, 100), dPOINT(60, 100),
                                         dPOINT(40, 130, 3), dPOINT(20, 130, 3), dPOINT(0, 100)}));
    // At t = 0.5 the curve gives x = (60 + 3*40 + 3*20 + 0) / 8 = 30 and y = (100 + 3*130 + 3*130
    // + 100) / 8 = 122.5, so this corner is its exact middle.
    SKELETONPOINT* j = b.AddJunction(3, {Corner(30, 122.5, 0, 4, 7)});
    InsertCornerVertices(b.engine);
    const auto v = Vec(o->m_listPoint);
    // Eight points grow to eleven: four control points replace the two, and the new vertex stands
    // between the pairs.
    ASSERT_EQ(v.size(), 11u);
    EXPECT_TRUE(v[7].x == 30 && v[7].y == 122.5 && v[7].nType == 0);
    for (int k : {5, 6, 8, 9}) EXPECT_EQ(v[(size_t)k].nType, 3) << k;
    EXPECT_TRUE(v[10].x == 0 && v[10].y == 100);
    // The halves run through the old curve: their middles lie on it.
    const dPOINT first[4] = {v[4], v[5], v[6], v[7]};
    const dPOINT whole[4] = {dPOINT(60, 100), dPOINT(40, 130), dPOINT(20, 130), dPOINT(0, 100)};
    // The middle of the first half lies a quarter of the way along the whole curve, hence 0.5
    // against 0.25.
    EXPECT_NEAR(g_CubicPoint(first, 0.5).y, g_CubicPoint(whole, 0.25).y, 0.5);
    EXPECT_EQ(j->listInter.GetHead().nStart, 7);
}

TEST(VertexInsertion, ClosingSegmentCornersAndVertexCorners) {
    Bench b;
    SUNKENLINE* o = b.AddOutline(Points({dPOINT(0, 0), dPOINT(100, 0), dPOINT(100, 100), dPOINT(0, 100)}));
    // The first corner lies on the side from vertex 3 back to 0, so its vertex goes to the end of
    // the list and no earlier index moves.
    SKELETONPOINT* j = b.AddJunction(3, {Corner(0, 40, 0, 3, 0), Corner(100, 100, 0, 1, 2, 1)});
    InsertCornerVertices(b.engine);
    const auto v = Vec(o->m_listPoint);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_TRUE(v[4].x == 0 && v[4].y == 40);
    EXPECT_EQ(j->listInter.GetHead().nStart, 4);
    // Already a vertex: not inserted again, found at 2.
    EXPECT_EQ(j->listInter.GetTail().nStart, 2);
    EXPECT_EQ(j->listInter.GetTail().nEnd, 2);
}

TEST(SplitLines, LinesPerJunctionKindAndOrderedEnds) {
    // Three branches give one line, four give one per pair with an odd corner left out, five give
    // a closed ring and two give none. A lone corner serves as both ends.
    struct Case {
        int branches;
        std::vector<CInterPoint> corners;
        // The lower end comes first whatever the order of the corners: 12 and 5 give {5, 12}, and
        // the ring closes with {1, 5}.
        std::vector<std::pair<int, int>> lines;  // nStart of the two ends
    } cases[] = {
        {3, {Corner(0, 0, 1, 9, 9), Corner(1, 1, 0, 3, 3)}, {{3, 9}}},
        {3, {Corner(0, 0, 0, 4, 4)}, {{4, 4}}},
        {4, {Corner(0, 0, 0, 1, 1), Corner(0, 0, 0, 2, 2), Corner(0, 0, 0, 3, 3), Corner(0, 0, 0, 4, 4)}, {{1, 2}, {3, 4}}},
        {4, {Corner(0, 0, 0, 1, 1), Corner(0, 0, 0, 2, 2), Corner(0, 0, 0, 3, 3)}, {{1, 2}}},
        {5,
         {Corner(0, 0, 0, 1, 1), Corner(0, 0, 0, 2, 2), Corner(0, 0, 0, 3, 3), Corner(0, 0, 0, 4, 4), Corner(0, 0, 0, 5, 5)},
         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 5}}},
        {3, {Corner(0, 0, 0, 12, 12), Corner(0, 0, 0, 5, 5)}, {{5, 12}}},
        {2, {Corner(0, 0, 0, 1, 1), Corner(0, 0, 0, 2, 2)}, {}},
    };
    for (const Case& c : cases) {
        Bench b;
        auto* j = new SKELETONPOINT;
        j->nBranch = c.branches;
        for (CInterPoint p : c.corners) j->listInter.AddTail(p);
        b.engine.m_listJunction.AddTail(j);
        CSplitLine stale;  // the list is rebuilt from nothing
        // No case has 99 branches, so a leftover entry would also fail the kind check.
        stale.nJunctionKind = 99;
        b.engine.m_listSplit.AddTail(stale);
        BuildSplitLines(b.engine);
        // This has to be fatal: the loop below indexes c.lines by k and would run past its end if
        // extra lines came back.
        ASSERT_EQ(b.engine.m_listSplit.GetCount(), (INT_PTR)c.lines.size()) << c.branches;
        size_t k = 0;
        for (POSITION p = b.engine.m_listSplit.GetHeadPosition(); p; ++k) {
            const CSplitLine& s = b.engine.m_listSplit.GetNext(p);
            EXPECT_EQ(s.nJunctionKind, c.branches);
            EXPECT_EQ(s.interA.nStart, c.lines[k].first);
            EXPECT_EQ(s.interB.nStart, c.lines[k].second);
        }
    }
}
