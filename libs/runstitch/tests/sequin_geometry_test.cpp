// Point insertion into sequin paths and the geometry of the sequin tack figures.
#include "test_support.h"

namespace {

using namespace dravik;

std::vector<std::pair<int, int>> Nodes(const CList<CTPoint, CTPoint>& path) {
    std::vector<std::pair<int, int>> v;
    for (POSITION p = path.GetHeadPosition(); p;) {
        const CTPoint& t = path.GetNext(p);
        v.push_back({t.x, t.y});
    }
    return v;
}

std::vector<int> Kinds(const CList<CTPoint, CTPoint>& path) {
    std::vector<int> v;
    for (POSITION p = path.GetHeadPosition(); p;) v.push_back(path.GetNext(p).nType);
    return v;
}

TEST(DravikSequinPath, StraightSegments) {
    CList<CTPoint, CTPoint> path;
    path.AddTail(CTPoint(0, 0));
    path.AddTail(CTPoint(1000, 0));
    path.AddTail(CTPoint(1000, 1000));
    // Near both segments: only the first in path order takes it.
    CList<CTPoint, CTPoint> p1(path);
    CTPoint pt(995, 5, 0, 3);
    ASSERT_EQ(g_InsertPointOnPath(p1, 0, 10.0, pt), 1);
    EXPECT_EQ(Nodes(p1), (std::vector<std::pair<int, int>>{{0, 0}, {995, 0}, {1000, 0}, {1000, 1000}}));
    EXPECT_EQ(p1.GetAt(p1.FindIndex(1)).bSelect, 3);

    // Near the closing segment: found on a closed path only, after the last node.
    CList<CTPoint, CTPoint> open(path), closed(path);
    EXPECT_EQ(g_InsertPointOnPath(open, 0, 10.0, CTPoint(500, 503)), 0);
    EXPECT_EQ(open.GetCount(), 3);
    ASSERT_EQ(g_InsertPointOnPath(closed, 1, 10.0, CTPoint(500, 503)), 1);
    EXPECT_EQ(closed.GetCount(), 4);
    EXPECT_EQ(Nodes(closed).back(), (std::pair<int, int>{502, 502}));

    // A smooth point on a straight segment: two controls, the point, two controls.
    CList<CTPoint, CTPoint> smooth(path);
    ASSERT_EQ(g_InsertPointOnPath(smooth, 0, 10.0, CTPoint(600, 2, 2, 3)), 1);
    EXPECT_EQ(smooth.GetCount(), 8);
    EXPECT_EQ(Kinds(smooth), (std::vector<int>{0, 3, 3, 2, 3, 3, 0, 0}));
    EXPECT_EQ(smooth.GetAt(smooth.FindIndex(3)).bSelect, 3);
}

TEST(DravikSequinPath, CubicsAndSkippedSegments) {
    CList<CTPoint, CTPoint> path;
    path.AddTail(CTPoint(0, 0, 0));
    path.AddTail(CTPoint(0, 3000, 3));
    path.AddTail(CTPoint(3000, 3000, 3));
    path.AddTail(CTPoint(3000, 0, 0));
    // On the cubic at t = 0.5 (1500, 2250): the path grows by three nodes.
    ASSERT_EQ(g_InsertPointOnPath(path, 0, 10.0, CTPoint(1500, 2252, 0, 3)), 1);
    EXPECT_EQ(path.GetCount(), 7);
    EXPECT_EQ(Kinds(path), (std::vector<int>{0, 3, 3, 0, 3, 3, 0}));
    EXPECT_EQ(path.GetAt(path.FindIndex(3)).bSelect, 3);

    // A segment that ends in a node of kind 1 or 6 is not examined.
    CList<CTPoint, CTPoint> odd;
    odd.AddTail(CTPoint(0, 0));
    odd.AddTail(CTPoint(1000, 0, 6));
    EXPECT_EQ(g_InsertPointOnPath(odd, 0, 10.0, CTPoint(500, 0)), 0);
    // Controls that run past the end of an open path end the walk.
    CList<CTPoint, CTPoint> cut;
    cut.AddTail(CTPoint(0, 0));
    cut.AddTail(CTPoint(0, 100, 3));
    EXPECT_EQ(g_InsertPointOnPath(cut, 0, 10.0, CTPoint(0, 50)), 0);
}

SEQUIN_PARAM Table() {
    SEQUIN_PARAM p;
    const double d[4][2] = {{30, 25}, {40, 10}, {35, 35}, {50, 50}};
    for (int k = 0; k < 4; ++k) {
        p.aSequins[k].dOuter = d[k][0];
        p.aSequins[k].dInner = d[k][1];
    }
    p.aSequins[7].dInner = 12;
    return p;
}

TEST(DravikSequinFigures, SizeOfACode) {
    SEQUIN_PARAM p = Table();
    EXPECT_EQ(g_GetSequinSizeOfCode(p, 48), 40);  // A, B, C: entry 3 is not in the group
    EXPECT_EQ(g_GetSequinSizeOfCode(p, 55), 50);
    EXPECT_EQ(g_GetSequinSizeOfCode(p, 37), 12);  // the larger diameter counts
    EXPECT_EQ(g_GetSequinSizeOfCode(p, 56), 0);
    p.bCode = 56;
    EXPECT_EQ(g_GetRunSequinSize(p), 30);
    p.bCode = 46;
    EXPECT_EQ(g_GetRunSequinSize(p), 35);
}

TEST(DravikSequinFigures, SegmentSplit) {
    CList<STITCH_PT> list;
    list.AddTail(STITCH_PT(9, 9));
    EXPECT_EQ(g_DivideSegmentToStitches(dPOINT(0, 0), dPOINT(25, 0), list, 10), 1);  // 2.5 rounds down
    EXPECT_EQ(Xys(list), (XyList{{12.5, 0}}));
    EXPECT_EQ(list.GetHead().nMark, 1);
    EXPECT_EQ(g_DivideSegmentToStitches(dPOINT(0, 0), dPOINT(26, 0), list, 10), 2);
    EXPECT_EQ(g_DivideSegmentToStitches(dPOINT(0, 0), dPOINT(12, 0), list, 10), 1);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(g_DivideSegmentToStitches(dPOINT(0, 0), dPOINT(26, 0), list, 0), 0);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(DravikSequinFigures, InAndOutPoints) {
    STITCH_PT pos[4];
    // Neighbours at the centre: horizontal, in on the left. r = 4 / 2 + 1.
    const dPOINT C(10, 10);
    g_GetSpokeTackPositions(C, C, C, 1, pos, 0, 4);
    EXPECT_EQ(Xy(pos[0]), Xy(dPOINT(7, 10)));
    EXPECT_EQ(Xy(pos[3]), Xy(dPOINT(13, 10)));

    // A straight line through the centre: no opposing step.
    g_GetSpokeTackPositions(dPOINT(0, 10), dPOINT(20, 10), C, 1, pos, kPi / 2, 4);
    EXPECT_EQ(Xy(pos[0]), Xy(dPOINT(7, 10)));
    EXPECT_EQ(Xy(pos[3]), Xy(dPOINT(13, 10)));
    EXPECT_EQ(Xy(pos[1]), Xy(dPOINT(10, 7)));  // out turned by -a
    EXPECT_EQ(Xy(pos[2]), Xy(dPOINT(10, 13)));

    // A right-angle corner: in and out opposite across the centre at 45 degrees.
    const double h = 3 / std::sqrt(2.0);
    g_GetSpokeTackPositions(dPOINT(0, 10), dPOINT(10, 20), C, 1, pos, 0, 4);
    EXPECT_EQ(Xy(pos[0]), Xy(dPOINT(10 - h, 10 - h)));
    EXPECT_EQ(Xy(pos[3]), Xy(dPOINT(10 + h, 10 + h)));

    // In-out figure: a following sequin closer than s + 2d keeps the points on the legs.
    SEQUIN_PT pair[2];
    pair[0].ptPrev = dPOINT(0, 10);
    pair[0].ptNext = dPOINT(10, 20);
    pair[0].stitch = STITCH_PT(10, 10);
    pair[1].stitch = STITCH_PT(10, 15);
    STITCH_PT io[2];
    g_GetInOutTackPositions(pair, io, 4, 1);
    EXPECT_EQ(Xy(io[0]), Xy(dPOINT(7, 10)));
    EXPECT_EQ(Xy(io[1]), Xy(dPOINT(10, 13)));
    pair[1].stitch = STITCH_PT(10, 16);
    g_GetInOutTackPositions(pair, io, 4, 1);
    EXPECT_EQ(Xy(io[0]), Xy(dPOINT(10 - h, 10 - h)));
}

TEST(DravikSequinFigures, TriangleCrossAndDiagonal) {
    const dPOINT C(0, 0);
    STITCH_PT pos[4];
    g_GetTriangleTackPositions(C, C, C, 1, 1, pos, 2);  // in (-2, 0), out (2, 0)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::hypot(pos[i].x, pos[i].y), 2, 1e-12);
    EXPECT_NEAR(std::hypot(pos[0].x - pos[1].x, pos[0].y - pos[1].y),
                std::hypot(pos[1].x - pos[2].x, pos[1].y - pos[2].y), 1e-9);  // 120 degrees apart

    SEQUIN_PT sp;
    g_GetCrossTackPositions(kPi / 2, sp, pos, 2, 1);
    EXPECT_EQ(Xy(pos[0]), Xy(dPOINT(0, -2)));
    EXPECT_EQ(Xy(pos[1]), Xy(dPOINT(0, -2)));

    // Diagonal without neighbours: (C.x - s/2 - d, C.y) turned, and its mirror through C.
    STITCH_PT dg[2];
    g_GetDiagonalTackPositions(nullptr, 1, 0, dg, 2, 1, nullptr, &sp);
    EXPECT_NEAR(dg[0].x, -2 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(dg[0].y, 2 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(dg[1].x, -dg[0].x, 1e-9);
    EXPECT_NEAR(dg[1].y, -dg[0].y, 1e-9);
    STITCH_PT untouched[2];
    g_GetDiagonalTackPositions(nullptr, 1, 0, untouched, 2, 1, nullptr, nullptr);
    EXPECT_EQ(untouched[0].x, 0);
}

TEST(DravikSequinFigures, RingStitches) {
    // (2d + s) pi / L = 7.x: k = 7 becomes 6, n = 2, so 6n = 12 stitches.
    STITCH_PT pos[3];
    pos[0].nAttrCode = 33;
    CList<STITCH_PT> list;
    const double s = 4, d = 0.5, L = (2 * d + s) * kPi / 7.2;
    g_BuildRingTackStitches(dPOINT(0, 0), dPOINT(0, 0), dPOINT(0, 0), L, pos, list, s, d, 3);
    ASSERT_EQ(list.GetCount(), 12);
    // T1 itself carries slot 0's bytes, at index 3 (after the opening group of three).
    const STITCH_PT t1 = list.GetAt(list.FindIndex(3));
    EXPECT_EQ(t1.nAttrCode, 33);
    EXPECT_EQ(Xy(t1), Xy(pos[0]));
    EXPECT_EQ(Xy(list.GetTail()), Xy(pos[2]));

    // A chord beyond the ring and a step that divides nothing still give a finite ring.
    CList<STITCH_PT> odd;
    g_BuildRingTackStitches(dPOINT(0, 0), dPOINT(0, 0), dPOINT(0, 0), 0, pos, odd, s, d, 100);
    EXPECT_EQ(odd.GetCount(), 6);
    for (POSITION p = odd.GetHeadPosition(); p;) EXPECT_TRUE(std::isfinite(odd.GetNext(p).x));
}

}  // namespace
