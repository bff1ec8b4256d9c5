#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/fillgeom.h"
#include "common/stitchrec.h"
#include "test_points.h"

using plorwin_test::DList;

namespace {
constexpr double kPi = 3.14159265358979323846;

std::vector<dPOINT> Closed(std::initializer_list<dPOINT> pts) {
    std::vector<dPOINT> v(pts);
    v.push_back(v.front());
    return v;
}
}  // namespace

TEST(FillGeometry, SegmentCrossingTouchesAndOverlaps) {
    struct Case {
        double b[4];
        int want;
        double x, y;
    };
    // A = (0,0)-(10,0) against each B.
    const Case cases[] = {
        {{0, -5, 0, 5}, 0, 0, 0},    // touch at P1, d > 0: not counted
        {{0, 5, 0, -5}, 1, 0, 0},    // touch at P1, d < 0: counted
        {{10, -5, 10, 5}, 1, 10, 0}, // touch at P2: both orientations
        {{10, 5, 10, -5}, 1, 10, 0},
        {{5, 0, 5, 5}, 0, 0, 0},     // touch at P3 (e = 0), d > 0
        {{5, 0, 5, -5}, 1, 5, 0},    // touch at P3, d < 0
        {{5, 5, 5, 0}, 1, 5, 0},     // touch at P4
        {{5, -5, 5, 0}, 1, 5, 0},
        {{3, -1, 7, 1}, 1, 5, 0},    // a plain crossing
        {{5, 0, 15, 0}, 1, 5, 0},    // collinear overlap: P3
        {{0, 1, 10, 1}, 0, 0, 0},    // parallel apart
        {{11, -1, 11, 1}, 0, 0, 0},  // beyond the box
    };
    for (const Case& c : cases) {
        double x = -99, y = -99;
        int got = g_GetCrossPtOfTwoSegD(0, 0, 10, 0, c.b[0], c.b[1], c.b[2], c.b[3], x, y);
        EXPECT_EQ(got, c.want) << c.b[0] << "," << c.b[1] << " " << c.b[2] << "," << c.b[3];
        if (got) {
            EXPECT_NEAR(x, c.x, 1e-9);
            EXPECT_NEAR(y, c.y, 1e-9);
        }
    }
    // The collinear overlap is no single-point meeting for the line test.
    EXPECT_EQ(g_DoSegmentsCross(0, 0, 10, 0, 5, 0, 15, 0), 0);
    EXPECT_EQ(g_DoSegmentsCross(0, 0, 10, 0, 3, -1, 7, 1), 1);
    EXPECT_EQ(g_DoSegmentsCross(0, 0, 10, 0, 0, -5, 0, 5), 1);  // touching boxes pass
    // A zero-length A on B's line inside B's box meets B at P3.
    double x, y;
    EXPECT_EQ(g_GetCrossPtOfTwoSegD(4, 0, 4, 0, 0, 0, 10, 0, x, y), 1);
    EXPECT_EQ(x, 0);

    dPOINT out;
    EXPECT_EQ(g_GetCrossPtOfTwoSegByLines(dPOINT(0, 0), dPOINT(10, 10), dPOINT(0, 10), dPOINT(10, 0), out), 1);
    EXPECT_NEAR(out.x, 5, 1e-12);
    EXPECT_NEAR(out.y, 5, 1e-12);
    EXPECT_EQ(g_SolveLinePair(1, 0, -1, 2, 0, -2, out), -1);
    EXPECT_EQ(g_SolveLinePair(1, 0, -1, 1, 0, -2, out), 0);
}

TEST(FillGeometry, PointInPolygonBoundaryAndInside) {
    std::vector<dPOINT> sq = Closed({dPOINT(0, 0), dPOINT(10, 0), dPOINT(10, 10), dPOINT(0, 10)});
    struct Case {
        double x, y;
        int evenOdd, threeWay;
    };
    const Case cases[] = {
        {5, 5, 1, 1}, {5, 0, 1, 0}, {10, 10, 1, 0}, {0, 5, 1, 0}, {11, 5, 0, -1}, {5, -1e-3, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g_IsPointInPolygonD(c.x, c.y, 4, sq.data()), c.evenOdd) << c.x << "," << c.y;
        EXPECT_EQ(g_GetPointPolygonPosition(c.x, c.y, 4, sq.data()), c.threeWay) << c.x << "," << c.y;
    }
    EXPECT_EQ(g_IsPointInPolygonD(0, 0, 0, sq.data()), 0);
    // A concave outline: the notch is outside.
    std::vector<dPOINT> u = Closed({dPOINT(0, 0), dPOINT(30, 0), dPOINT(30, 30), dPOINT(20, 30), dPOINT(20, 10),
                                    dPOINT(10, 10), dPOINT(10, 30), dPOINT(0, 30)});
    EXPECT_EQ(g_IsPointInPolygonD(15, 20, 8, u.data()), 0);
    EXPECT_EQ(g_IsPointInPolygonD(5, 20, 8, u.data()), 1);
}

TEST(FillGeometry, SegmentAgainstPolygon) {
    std::vector<dPOINT> sq(5);
    sq[0] = dPOINT(0, 0); sq[1] = dPOINT(10, 0); sq[2] = dPOINT(10, 10); sq[3] = dPOINT(0, 10);
    sq[4] = dPOINT(-7, -7);  // overwritten with the closing point
    dPOINT cross[4];
    int edges[4];
    int count = 1;  // counting on from the caller's value
    EXPECT_EQ(g_GetSegPolygonCrossings(4, sq.data(), cross, edges, count, dPOINT(-5, 5), dPOINT(15, 5)), 1);
    EXPECT_EQ(sq[4].x, 0);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(edges[1], 1);
    EXPECT_NEAR(cross[1].x, 10, 1e-12);
    EXPECT_EQ(edges[2], 3);
    EXPECT_NEAR(cross[2].x, 0, 1e-12);
    count = 0;
    EXPECT_EQ(g_GetSegPolygonCrossingsOrInside(4, sq.data(), nullptr, nullptr, count, dPOINT(-5, 5), dPOINT(15, 5)), -1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(g_GetSegPolygonCrossingsOrInside(4, sq.data(), cross, edges, count, dPOINT(2, 5), dPOINT(8, 5)), 1);
    EXPECT_EQ(g_GetSegPolygonCrossingsOrInside(4, sq.data(), cross, edges, count, dPOINT(12, 5), dPOINT(18, 5)), 0);
}

TEST(FillGeometry, Angles) {
    struct Case {
        double x, y, want;
    };
    const Case cases[] = {{1, 0, 0},       {0, 1, kPi / 2}, {-1, 0, kPi},          {0, -1, 3 * kPi / 2},
                          {1, -1, 7 * kPi / 4}, {-1, -1, 5 * kPi / 4}, {1e-7, 1e-7, 0}};
    for (const Case& c : cases) EXPECT_NEAR(g_GetSegmentAngle(0, 0, c.x, c.y), c.want, 1e-12) << c.x << "," << c.y;
    // A right angle opening upwards at V: g = pi/2 (up), h = 0 (right).
    EXPECT_NEAR(g_GetHalfTurnAngle(dPOINT(0, 1), dPOINT(0, 0), dPOINT(1, 0)), kPi / 4, 1e-12);
    // h above the mean: the other branch.
    EXPECT_NEAR(g_GetHalfTurnAngle(dPOINT(1, 0), dPOINT(0, 0), dPOINT(0, 1)), kPi - kPi / 2 + kPi / 4, 1e-12);
}

TEST(FillGeometry, ChordLengthSkipsControlPoints) {
    // A square whose second side is a cubic through its control points (nType 3 marks the first).
    CList<dPOINT> in = DList({dPOINT(0, 0), dPOINT(10, 0), dPOINT(10, 3, 3), dPOINT(10, 7), dPOINT(10, 10),
                              dPOINT(0, 10)});
    double len = 0;
    EXPECT_EQ(g_GetPathChordLength(in, len), 0);
    // (0,0)-(10,0) 10, (10,0)-(10,7) skipping the control point 7, (10,7)-(10,10) 3, then 10.
    EXPECT_NEAR(len, 30, 1e-12);
    // A control point at the end: the chord closes to the head.
    CList<dPOINT> open = DList({dPOINT(0, 0), dPOINT(10, 0), dPOINT(5, 5, 3)});
    EXPECT_EQ(g_GetPathChordLength(open, len), 0);
    EXPECT_NEAR(len, 20, 1e-12);
    CList<dPOINT> shortList = DList({dPOINT(1, 1)});
    EXPECT_EQ(g_GetPathChordLength(shortList, len), 0);
    EXPECT_EQ(len, 0);
}

TEST(FillGeometry, ControlPointPath) {
    // A square whose second side is a cubic through its control points (nType 3 marks the first).
    CList<dPOINT> in = DList({dPOINT(0, 0), dPOINT(10, 0), dPOINT(10, 3, 3), dPOINT(10, 7), dPOINT(10, 10),
                              dPOINT(0, 10)});
    CList<dPOINT> out = DList({dPOINT(-1, -1, 5, 5)});  // the caller's point stays
    g_FlattenControlPointPath(in, out);
    std::vector<dPOINT> v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    // The caller's point, (0,0), the curve's two flattened halves (22 + 21 points), (0,10), the closing (0,0).
    ASSERT_EQ(v.size(), 1u + 1u + 43u + 2u);
    EXPECT_EQ(v[0].nType, 5);
    EXPECT_EQ(v[1].x, 0);
    EXPECT_EQ(v[2].x, 10);
    EXPECT_EQ(v[2].nType, 0);
    EXPECT_EQ(v[3].nType, 4);
    EXPECT_EQ(v[23].nType, 2);  // the curve's midpoint ends the first half
    EXPECT_NEAR(v[23].y, 5, 1e-9);
    EXPECT_EQ(v[44].y, 10);
    EXPECT_EQ(v[44].nType, 0);
    EXPECT_EQ(v[45].x, 0);
    EXPECT_EQ(v[45].y, 10);
    EXPECT_EQ(v[46].x, 0);
    EXPECT_EQ(v[46].y, 0);
    for (size_t i = 1; i < v.size(); ++i) EXPECT_EQ(v[i].bSelect, 0) << i;
}

TEST(FillGeometry, ResamplePath) {
    CList<dPOINT> line = DList({dPOINT(0, 0), dPOINT(100, 0)});
    struct Case {
        double spacing, offset;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {25, 0, {0, 25, 50, 75, 100}},
        {40, 0, {0, 50, 100}},  // 100 / 40 = 2.5: a fraction of exactly 0.5 goes down
        {0, 0, {0, 100}},     // no spacing: the ends only
        {-3, 0, {0, 100}},
        {NAN, 0, {0, 100}},
        {30, 10, {10, 43.333333333333336, 76.666666666666671, 100}},
    };
    for (const Case& c : cases) {
        CList<dPOINT> out;
        g_ResampleDPointPath(line, c.spacing, c.offset, out);
        std::vector<double> xs;
        std::vector<int> flags;
        for (POSITION p = out.GetHeadPosition(); p;) {
            const dPOINT& d = out.GetNext(p);
            xs.push_back(d.x);
            flags.push_back(d.bSelect);
        }
        const std::vector<double>& want = c.xs;
        ASSERT_EQ(xs.size(), want.size()) << c.spacing;
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], want[i], 1e-9) << c.spacing;
        EXPECT_EQ(flags.front(), 0);
        EXPECT_EQ(flags.back(), 0);
        if (flags.size() > 2) {
            EXPECT_EQ(flags[1], 1);
        }
    }
}

TEST(FillGeometry, SplitLongStitches) {
    CList<STITCH_PT> l;
    l.AddTail(STITCH_PT(0, 0, 5, 2));
    l.AddTail(STITCH_PT(10, 0, 0, 2));  // 10 > 7: floor(10 / 4) = 2 points
    l.AddTail(STITCH_PT(15, 0, 0, 1));  // 5: kept
    l.AddTail(STITCH_PT(15, 8, 0, 1));  // 8: 2 points, mark 1
    l.AddTail(STITCH_PT(15, 8, 0, 1));  // length 0
    g_SplitLongStitches(l, false, 7, 4);
    std::vector<STITCH_PT> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    ASSERT_EQ(v.size(), 9u);
    EXPECT_NEAR(v[1].x, 10.0 / 3, 1e-12);
    EXPECT_NEAR(v[2].x, 20.0 / 3, 1e-12);
    EXPECT_EQ(v[1].nMark, 2);  // between two marks 2
    EXPECT_EQ(v[1].nStitchType, 0);
    EXPECT_EQ(v[1].nFuncCode, 0);
    EXPECT_NEAR(v[5].y, 8.0 / 3, 1e-12);
    EXPECT_EQ(v[5].nMark, 1);

    CList<STITCH_PT> m;
    m.AddTail(STITCH_PT(0, 0, 0, 1));
    m.AddTail(STITCH_PT(210, 0, 0, 1));
    g_SplitLongStitches(m, true, 121, 70);  // an exact multiple still gets one more piece
    EXPECT_EQ(m.GetCount(), 5);
    EXPECT_EQ(m.GetAt(m.FindIndex(1)).nMark, 2);
    for (double bad : {0.0, -1.0, (double)NAN, 1e-7}) {
        g_SplitLongStitches(m, true, 1, bad);
        EXPECT_EQ(m.GetCount(), 5);
    }
    // A tiny piece length over a long stitch stops at one-unit pieces.
    CList<STITCH_PT> n;
    n.AddTail(STITCH_PT(0, 0, 0, 1));
    n.AddTail(STITCH_PT(1e6, 0, 0, 1));
    g_SplitLongStitches(n, false, 1, 1e-3);
    EXPECT_EQ(n.GetCount(), 1000002);
}
