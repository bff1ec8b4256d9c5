// Line and segment tests, cubics, bounds and the outline probes, on hand-worked cases.
#include <gtest/gtest.h>

#include <cmath>

#include "engine.h"
#include "geometry.h"
#include "test_support.h"

using namespace cambrin;
using cambrin_test::Points;
using cambrin_test::Vec;

TEST(SegmentGeometry, ClosedCurveListFlattensEachCubicOnceAndDropsTheClosingDuplicate) {
    const dPOINT a(0, 0), b(40, 0);
    // Nodes have type 0 and control points type 3. The list holds two cubics, A to B above the
    // axis and B back to A below it, with A repeated at the end to close the outline.
    const DPointList src = Points({a, dPOINT(10, 20, 3), dPOINT(30, 20, 3), b, dPOINT(30, -20, 3),
                                   dPOINT(10, -20, 3), a});
    DPointList out;
    out.AddTail(dPOINT(99, 99));  // emptied first
    g_CurveListToPolyline(out, src, 1);
    const auto v = Vec(out);
    // 22 points A..B, 21 more up to A, and that closing A dropped again: 42.
    ASSERT_EQ(v.size(), 42u);
    EXPECT_TRUE(v[0].x == 0 && v[0].y == 0);
    // A cubic yields 22 points, indices 0 to 21, so the shared node B sits exactly at index 21.
    EXPECT_TRUE(v[21].x == 40 && v[21].y == 0);
    int bs = 0;
    for (const dPOINT& p : v) {
        bs += p.x == 40 && p.y == 0;
        EXPECT_EQ(p.nType, 0);
    }
    // B ends the first cubic and starts the second, yet may appear once only; a repeated point
    // would make a segment of zero length.
    EXPECT_EQ(bs, 1);
    EXPECT_FALSE(v.back().x == 0 && v.back().y == 0);

    // Short lists are copied as they are; open lists keep both ends.
    const DPointList three = Points({a, dPOINT(1, 1, 3), b});
    g_CurveListToPolyline(out, three, 1);
    EXPECT_EQ(out.GetCount(), 3);
    // Four points go in, but the two equal neighbours at (5, 5) collapse into one, which leaves
    // three.
    g_CurveListToPolyline(out, Points({a, dPOINT(5, 5), dPOINT(5, 5), b}), 0);
    EXPECT_EQ(out.GetCount(), 3);
}

TEST(SegmentGeometry, CubicFlatteningEndsExactlyOnItsEndNode) {
    // The end node has a type and a select byte of its own, so the type check below shows that
    // flattened points come out as plain type 0.
    const dPOINT p0(0.1, 0.3), c1(13.7, 91.1, 3), c2(77.3, -45.9, 3), p3(100.7, 33.3, 2, 5);
    DPointList out;
    g_CubicToPolyline(out, p0, c1, c2, p3);
    const auto v = Vec(out);
    ASSERT_EQ(v.size(), 22u);
    // Compared exactly, not within a tolerance: evaluating the polynomial at t = 1 may miss the
    // node by a rounding error, and neighbouring segments need to share the same coordinates.
    EXPECT_EQ(v.back().x, 100.7);
    EXPECT_EQ(v.back().y, 33.3);
    EXPECT_EQ(v.back().nType, 0);
    const dPOINT cubic[4] = {p0, c1, c2, p3};
    // 22 points span 21 equal steps, so point i lies at t = i / 21. The last one was compared
    // exactly above.
    for (int i = 0; i < 21; ++i) {
        const dPOINT q = g_CubicPoint(cubic, i / 21.0);
        EXPECT_NEAR(v[(size_t)i].x, q.x, 1e-9);
        EXPECT_NEAR(v[(size_t)i].y, q.y, 1e-9);
    }
}

TEST(SegmentGeometry, BoundRectRoundsAndIsAtLeastOneWide) {
    // Starts with values that match no expected result, so a field left unwritten would show.
    RECT r{7, 7, 7, 7};
    // A single point has no extent. It rounds to (2, 3), and the right and bottom sides are pushed
    // out by one to 3 and 4.
    g_GetBoundRectOfList(Points({dPOINT(2.4, 2.6)}), r);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
    g_GetBoundRectOfList(DPointList(), r);
    EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);
    // Halves round away from zero on the negative side too: -1.5 gives -2 and -2.5 gives -3, while
    // 3.49 gives 3. Top is the smallest y.
    g_GetBoundRectOfList(Points({dPOINT(-1.5, 10), dPOINT(3.49, -2.5)}), r);
    EXPECT_TRUE(r.left == -2 && r.top == -3 && r.right == 3 && r.bottom == 10);
}

TEST(SegmentGeometry, LinesAndSegments) {
    // x and y start at 7 so that the parallel case can show they are left alone.
    double a1, b1, c1, a2, b2, c2, x = 7, y = 7;
    g_GetLineCoefOf2Points(0, 0, 1, 0, a1, b1, c1);
    g_GetLineCoefOf2Points(0, 1, 1, 1, a2, b2, c2);
    // The result separates three cases: 0 for parallel lines, -1 for the same line, as in the next
    // check, and 1 for a single crossing, the one case here where x and y are read back as a
    // point.
    EXPECT_EQ(g_GetCrossOfTwoLineCoef(a1, b1, c1, a2, b2, c2, x, y), 0);
    EXPECT_TRUE(x == 7 && y == 7);
    // Different points on the x axis describe the same line as the first pair, so the coefficients
    // need not be equal for the lines to coincide.
    g_GetLineCoefOf2Points(5, 0, 9, 0, a2, b2, c2);
    EXPECT_EQ(g_GetCrossOfTwoLineCoef(a1, b1, c1, a2, b2, c2, x, y), -1);
    g_GetLineCoefOf2Points(3, -1, 3, 5, a2, b2, c2);
    EXPECT_EQ(g_GetCrossOfTwoLineCoef(a1, b1, c1, a2, b2, c2, x, y), 1);
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_DOUBLE_EQ(y, 0);

    struct Case {
        dPOINT p1, p2, p3, p4;
        int cross;
    } cases[] = {
        {{0, 0}, {1, 0}, {1, 0}, {2, 1}, 1},    // touching at an end
        {{0, 0}, {2, 0}, {1, 0}, {1, 1}, 1},    // T touch
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1},    // proper crossing
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}, 0},    // collinear apart
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, 0},    // parallel
        {{0, 0}, {2, 0}, {1, 1}, {3, 5}, 0},    // boxes meet, lines do not
    };
    for (const Case& c : cases) EXPECT_EQ(g_IsTwoSegmentCross(c.p1, c.p2, c.p3, c.p4), c.cross);
}

TEST(SegmentGeometry, QuadrantsAndAngles) {
    // The zero vector is where the two functions differ: the first puts it in quadrant 1, the
    // exact one answers -1.
    EXPECT_EQ(g_GetQuadrant(0, 0), 1);
    EXPECT_EQ(g_GetQuadrantExact(0, 0), -1);
    struct Case {
        double x, y;
        int q;
    } cases[] = {{1, 1, 1}, {-1, 1, 2}, {-1, -1, 3}, {1, -1, 4}, {1, 0, 1}, {0, 1, 2}, {-1, 0, 3}, {0, -1, 4}};
    // A direction on an axis belongs to the quadrant that begins there counterclockwise: +x to 1,
    // +y to 2, -x to 3 and -y to 4.
    for (const Case& c : cases) {
        EXPECT_EQ(g_GetQuadrant(c.x, c.y), c.q);
        EXPECT_EQ(g_GetQuadrantExact(c.x, c.y), c.q);
    }
    EXPECT_EQ(g_GetQuadrant(1e-16, -3), 4);
    // Angles run upward from 0 through the full turn, so straight down is 3 pi / 2 and not the -pi
    // / 2 that atan2 would return.
    EXPECT_DOUBLE_EQ(g_GetVectorAngle(0, -1), 3 * M_PI / 2);
    EXPECT_DOUBLE_EQ(g_GetVectorAngle(-1, 0), M_PI);
    EXPECT_DOUBLE_EQ(g_GetVectorAngle(-1, -1), 5 * M_PI / 4);
    EXPECT_EQ(g_GetVectorAngle(0, 0), 0.0);
}

TEST(SegmentGeometry, ClosePointsCountOnceFromTheFirst) {
    auto row = [](double third) {
        InterList l;
        // The middle point is 0.0005 from the first, so it is dropped in both runs; only the third
        // point varies.
        for (double x : {0.0, 0.0005, third}) {
            CInterPoint c;
            c.pt = dPOINT(x, 0);
            l.AddTail(c);
        }
        g_RemoveCloseInterPoints(l);
        std::vector<double> xs;
        for (POSITION p = l.GetHeadPosition(); p;) xs.push_back(l.GetNext(p).pt.x);
        return xs;
    };
    EXPECT_EQ(row(0.0009), std::vector<double>({0.0}));
    // 0.0011 is just 0.0006 from the dropped middle point but more than 0.001 from the kept first
    // one. It survives because distance is measured from the point that was kept, not along the
    // chain.
    EXPECT_EQ(row(0.0011), std::vector<double>({0.0, 0.0011}));
}

TEST(SegmentGeometry, SortsKeepTheOrderOfEqualKeys) {
    CInterPoint items[4];
    const int starts[4] = {3, 1, 3, 0};
    for (int i = 0; i < 4; ++i) {
        items[i].nStart = starts[i];
        // nLine records the original position, which makes the order of equal keys visible after
        // the sort.
        items[i].nLine = i;
    }
    g_SortInterPointsByStart(items, 4);
    // The start values 3, 1, 3, 0 sort to 0, 1, 3, 3. The two items with 3 keep their input order,
    // 0 before 2.
    const int lines[4] = {3, 1, 0, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i].nLine, lines[i]);

    CInterPoint three[3];
    double keys[3] = {2.0, 1.0, 2.0};
    for (int i = 0; i < 3; ++i) three[i].nStart = i;
    // Keys and points must be moved together: the keys 2, 1, 2 become 1, 2, 2 and the points
    // follow as 1, 0, 2.
    g_SortThreeInterPointsByKey(three, keys);
    EXPECT_TRUE(three[0].nStart == 1 && three[1].nStart == 0 && three[2].nStart == 2);
    EXPECT_TRUE(keys[0] == 1.0 && keys[1] == 2.0 && keys[2] == 2.0);

    // By angle around the origin: 10, 100, 190, 280 degrees from any start order.
    CInterPoint around[4];
    const double deg[4] = {190, 10, 280, 100};
    for (int i = 0; i < 4; ++i) around[i].pt = dPOINT(std::cos(deg[i] * M_PI / 180), std::sin(deg[i] * M_PI / 180));
    g_SortInterPointsByAngle(around, 4);
    EXPECT_NEAR(around[0].pt.x, std::cos(10 * M_PI / 180), 1e-12);
    // 280 degrees sorts last, so angles count from 0 up to a full turn; taken as -80 it would come
    // first.
    EXPECT_NEAR(around[3].pt.y, std::sin(280 * M_PI / 180), 1e-12);
}

TEST(SegmentGeometry, CrossingsSnapToVerticesWithinTwo) {
    SUNKENLINE square;
    // The select bytes 7 and 9 mark the first two vertices, so a snapped hit reveals which vertex
    // it was taken from.
    square.m_listPoint = Points({dPOINT(0, 0, 0, 7), dPOINT(100, 0, 0, 9), dPOINT(100, 100), dPOINT(0, 100)});
    square.m_nLine = 5;
    struct Case {
        // Each probe is a short line that meets the square once. x, y and select describe the
        // reported point, start and end the segment's vertex indices, and flag is 1 for a hit
        // moved onto a vertex. At x = 98.5 the raw hit is 1.5 from (100, 0), so it becomes that
        // vertex and takes its select byte 9.
        DPointList probe;
        double x, y;
        int start, end, flag;
        BYTE select;
    } cases[] = {
        {Points({dPOINT(98.5, -10), dPOINT(98.5, 10)}), 100, 0, 0, 1, 1, 9},   // 1.5 from the end vertex
        {Points({dPOINT(97.5, -10), dPOINT(97.5, 10)}), 97.5, 0, 0, 1, 0, 0},  // 2.5: a plain crossing
        {Points({dPOINT(1.5, -10), dPOINT(1.5, 10)}), 0, 0, 0, 1, 1, 7},       // near the start vertex
        {Points({dPOINT(-10, 1.5), dPOINT(10, 1.5)}), 0, 0, 0, 1, 1, 7},       // closing segment, first vertex
        {Points({dPOINT(-10, 98.5), dPOINT(10, 98.5)}), 0, 100, 3, 0, 1, 0},   // closing segment, last vertex
        {Points({dPOINT(-10, 50), dPOINT(10, 50)}), 0, 50, 3, 0, 0, 0},        // closing segment, plain
    };
    for (const Case& c : cases) {
        InterList out;
        // The range 0 to 3 includes the closing segment from vertex 3 back to vertex 0. A hit
        // there that snaps to the first vertex is reported as segment 0 to 1, while one that snaps
        // to the last stays 3 to 0.
        g_CrossOutlineRangeWithPolyline(0, square, 3, c.probe, out);
        ASSERT_EQ(out.GetCount(), 1);
        const CInterPoint& hit = out.GetHead();
        EXPECT_EQ(hit.nLine, 5);
        EXPECT_NEAR(hit.pt.x, c.x, 1e-12);
        EXPECT_NEAR(hit.pt.y, c.y, 1e-12);
        EXPECT_EQ(hit.nStart, c.start);
        EXPECT_EQ(hit.nEnd, c.end);
        EXPECT_EQ(hit.nFlag, c.flag);
        EXPECT_EQ(hit.pt.bSelect, c.select);
    }
    InterList none;
    // The square has four vertices, so a range starting at index 4 holds no segment and must not
    // read past the list.
    g_CrossOutlineRangeWithPolyline(4, square, 9, cases[0].probe, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(SegmentGeometry, CubicSegmentsOfAnOutlineAreProbedFlattened) {
    SUNKENLINE outline;  // a cubic 0 -> 3, then straight back
    outline.m_listPoint = Points({dPOINT(0, 0), dPOINT(0, 60, 3), dPOINT(100, 60, 3), dPOINT(100, 0)});
    InterList out;
    g_CrossOutlineRangeWithPolyline(0, outline, 3, Points({dPOINT(50, -10), dPOINT(50, 100)}), out);
    ASSERT_EQ(out.GetCount(), 2);
    // The hit names the end nodes of the cubic, 0 and 3, and neither the control points nor an
    // index into the flattened points.
    EXPECT_EQ(out.GetHead().nStart, 0);
    EXPECT_EQ(out.GetHead().nEnd, 3);
    // The curve's height at t = 0.5 is (3 * 60 + 3 * 60) / 8 = 45. The tolerance allows for the
    // chords, which run slightly inside the curve.
    EXPECT_NEAR(out.GetHead().pt.y, 45, 0.5);
    EXPECT_EQ(out.GetTail().nStart, 3);
    EXPECT_EQ(out.GetTail().nEnd, 0);
}

TEST(SegmentGeometry, BisectorCornerAndConcaveCorners) {
    SUNKENLINE square;
    square.m_listPoint = Points({dPOINT(0, 0), dPOINT(100, 0), dPOINT(100, 100), dPOINT(0, 100)});
    CInterPoint corner;
    // The perpendicular through the middle of (20, 0) and (40, 0) is x = 30. It meets the square
    // at the bottom and at the top edge, and the hit on the bottom edge, where the two points lie,
    // is expected.
    g_CrossOutlineWithBisector(corner, square, dPOINT(20, 0), dPOINT(40, 0));
    EXPECT_NEAR(corner.pt.x, 30, 1e-12);
    EXPECT_NEAR(corner.pt.y, 0, 1e-12);
    EXPECT_TRUE(corner.nStart == 0 && corner.nEnd == 1 && corner.nFlag == 0);

    SUNKENLINE ell;  // vertex 3 is the concave corner; vertex 6 lies on a straight run
    ell.m_listPoint = Points({dPOINT(0, 0), dPOINT(100, 0), dPOINT(100, 50), dPOINT(50, 50), dPOINT(50, 100),
                              dPOINT(0, 100), dPOINT(0, 50)});
    InterList corners;
    EXPECT_EQ(g_GetCornerInterPoints(0, 6, ell, corners), 1);
    // Seven vertices give six corners: vertex 6 lies between (0, 100) and (0, 0) on the same
    // vertical, so it does not turn.
    ASSERT_EQ(corners.GetCount(), 6);
    int concave = -1;
    for (POSITION p = corners.GetHeadPosition(); p;) {
        const CInterPoint& c = corners.GetNext(p);
        // nFlag 2 marks the concave corner, and nStart holds its vertex index.
        if (c.nFlag == 2) concave = c.nStart;
        EXPECT_NE(c.nStart, 6);
    }
    EXPECT_EQ(concave, 3);
    // nEnd is the following vertex in the outline, even when that vertex is not a corner itself.
    EXPECT_EQ(corners.GetTail().nEnd, 6);
    InterList none;
    EXPECT_EQ(g_GetCornerInterPoints(4, 2, ell, none), 4);
    EXPECT_TRUE(none.IsEmpty());
    SUNKENLINE empty;
    bool thrown = false;
    try {
        g_IsChordMidOutside(dPOINT(0, 0), dPOINT(1, 1), empty.m_listPoint);
    } catch (CInvalidArgException* e) {
        // MFC exceptions are thrown by pointer, so the handler has to release them with Delete.
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(SegmentGeometry, CubicSplits) {
    const dPOINT cubic[4] = {dPOINT(0, 0, 0, 4), dPOINT(0, 30, 3), dPOINT(30, 30, 3), dPOINT(30, 0, 0, 6)};
    // A split yields two cubics that share the middle node: points 0 to 3 are the first part and 3
    // to 6 the second.
    dPOINT out[7];
    // At t = 0 or t = 1 one part would shrink to a point, so the split is refused, as it is
    // without a source cubic.
    EXPECT_EQ(g_SplitCubicAtParam(0.0, cubic, out), 0);
    EXPECT_EQ(g_SplitCubicAtParam(1.0, cubic, out), 0);
    EXPECT_EQ(g_SplitCubicAtParam(0.5, nullptr, out), 0);
    ASSERT_EQ(g_SplitCubicAtParam(0.5, cubic, out), 1);
    // At t = 0.5 the node is x = (3 * 30 + 30) / 8 = 15 and y = (3 * 30 + 3 * 30) / 8 = 22.5. The
    // new control points next to the ends are plain midpoints, such as (0, 15).
    EXPECT_DOUBLE_EQ(out[3].x, 15);
    EXPECT_DOUBLE_EQ(out[3].y, 22.5);
    EXPECT_DOUBLE_EQ(out[1].y, 15);
    EXPECT_DOUBLE_EQ(out[5].x, 30);

    const dPOINT q(15, 22.5, 0, 100);
    ASSERT_EQ(g_SplitCubicAtPoint(cubic, out, q), 1);
    // The shared node takes the select byte of the given point, while the outer ends keep their
    // own 4 and 6.
    EXPECT_EQ(out[3].bSelect, 100);
    EXPECT_EQ(out[0].bSelect, 4);
    EXPECT_EQ(out[6].bSelect, 6);
    EXPECT_EQ(out[1].nType, 0);
    EXPECT_EQ(g_SplitCubicAtPoint(cubic, out, dPOINT(15, 40)), 0);  // nothing within 5
    // This point is only 2 away, so distance does not rule it out; its nearest place is the end of
    // the curve, where no split is made.
    EXPECT_EQ(g_SplitCubicAtPoint(cubic, out, dPOINT(30, -2)), 0);  // nearest at t = 1

    double t = -1;
    ASSERT_EQ(g_GetCubicParamOfPoint(dPOINT(15, 22.5), cubic, 1.0, t), 1);
    // The point lies at t = 0.5, but a lower value is expected: the curve moves about 45 units per
    // unit of t there, so it comes within the tolerance of 1.0 from about 0.478 on, and the search
    // settles for a value before the exact one.
    EXPECT_GT(t, 0.4);
    EXPECT_LT(t, 0.5);
    EXPECT_EQ(g_GetCubicParamOfPoint(dPOINT(15, 40), cubic, 1.0, t), 0);
}

TEST(SegmentGeometry, TrianglesAndPolygons) {
    const dPOINT a(0, 0), b(10, 0), c(0, 10);
    EXPECT_NEAR(g_GetTriangleArea(a, b, c), 50, 1e-9);
    EXPECT_EQ(g_IsPointInTriangle(dPOINT(2, 2), a, b, c), 1);
    EXPECT_EQ(g_IsPointInTriangle(dPOINT(8, 8), a, b, c), 0);
    EXPECT_EQ(g_IsPointNearSegment(a, b, dPOINT(5, 0.01)), 1);
    EXPECT_EQ(g_IsPointNearSegment(a, b, dPOINT(5, 1)), 0);
    const DPointList square = Points({a, b, dPOINT(10, 10), c});
    EXPECT_EQ(g_IsPointInPolygonD(square, dPOINT(5, 5)), 1);
    EXPECT_EQ(g_IsPointInPolygonD(square, dPOINT(15, 5)), 0);
    // Two points enclose nothing, so the answer is 0 even for a point lying on the segment between
    // them.
    EXPECT_EQ(g_IsPointInPolygonD(Points({a, b}), dPOINT(5, 0)), 0);
    CInterPoint t0, t1, t2;
    t0.pt = a;
    t1.pt = b;
    t2.pt = c;
    double angles[3], cosines[3];
    g_GetTriangleAngles(t0, t1, t2, angles, cosines);
    // Results are indexed by vertex: the right angle sits at t0, where its cosine is 0, and the
    // other two are 45 degrees.
    EXPECT_NEAR(angles[0], M_PI / 2, 1e-12);
    EXPECT_NEAR(angles[1], M_PI / 4, 1e-12);
    EXPECT_NEAR(cosines[0], 0, 1e-12);
}
