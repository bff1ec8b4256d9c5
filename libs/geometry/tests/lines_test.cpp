/*
 * Pins the rounding, attribute and degenerate-input rules of the line functions with small integer
 * cases whose answers can be worked by hand. Results often come back through reference arguments,
 * so several cases preload an output with a marker value and check whether the call wrote it.
 * Variables such as out, q, dMin and cur are reused within a test, which makes the order of the
 * calls matter. Oblique cases rest on 3-4-5 triangles, keeping the expected points integral.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "quorith/lines.h"
#include "quorith/numbers.h"

static tagPOINT P(int x, int y) { return tagPOINT{x, y}; }

TEST(QuorithLines, PointsAlongSegment) {
    CTPoint m;
    // The midpoint drops halves toward zero: -3 / 2 gives -1 and 3 / 2 gives 1. g_GetPointAt below
    // rounds 2.5 to 3 instead, so the two are not interchangeable at a fraction of 0.5.
    g_GetMiddlePoint(CTPoint(-3, 0), CTPoint(0, 0), m);
    EXPECT_EQ(m.x, -1);
    g_GetMiddlePoint(CTPoint(3, 0), CTPoint(0, 0), m);
    EXPECT_EQ(m.x, 1);
    g_GetMiddlePoint(CTPoint(2000000000, 0), CTPoint(2000000000, 0), m);  // no overflow in the sum
    EXPECT_EQ(m.x, 2000000000);

    // The last argument is a fraction of the segment: 0.25 * 10 = 2.5, and halves go away from
    // zero, to 3 and -3.
    EXPECT_EQ(g_GetPointAt(P(0, 0), P(10, 0), 0.25), CPoint(3, 0));
    CTPoint t = g_GetPointAt(0, 0, 10, -10, 0.25);
    EXPECT_EQ(t.x, 3);
    EXPECT_EQ(t.y, -3);
    EXPECT_EQ(t.bSelect + t.nType, 0);

    // Here the last argument is a distance from the first point, not a fraction. It is not
    // clamped: 15 runs past the end at 10, and -5 lands behind the start.
    EXPECT_EQ(g_GetPointAt2(P(0, 0), P(10, 0), 15), CPoint(15, 0));
    EXPECT_EQ(g_GetPointAt2(P(0, 0), P(10, 0), -5), CPoint(-5, 0));
    EXPECT_EQ(g_GetPointAt2(P(4, 4), P(4, 4), 7), CPoint(4, 4));
    CTPoint a(4, 4, 2, 1);
    // Coinciding ends give no direction, so the start comes back with its type and selection. Once
    // a direction exists the result is a new point with both attributes 0, as the next call shows.
    CTPoint same = g_GetPointAt2(a, CTPoint(4, 4), 7);
    EXPECT_EQ(same.nType, 2);
    EXPECT_EQ(same.bSelect, 1);
    CTPoint other = g_GetPointAt2(a, CTPoint(4, 14), 5);
    EXPECT_EQ(other.y, 9);
    EXPECT_EQ(other.nType, 0);
    EXPECT_EQ(other.bSelect, 0);
}

TEST(QuorithLines, ExtendAndShorten) {
    CPoint a(0, 0), b(0, 10);
    // The first distance pushes a away from b and the second pushes b away from a, so 0 becomes -5
    // and 10 becomes 13. A negative distance shortens: -2 moves a to 2.
    g_ExtrendLine(a, b, 5, 3);
    EXPECT_EQ(a, CPoint(0, -5));
    EXPECT_EQ(b, CPoint(0, 13));
    a = CPoint(0, 0), b = CPoint(0, 10);
    g_ExtrendLine(a, b, -2, 0);
    EXPECT_EQ(a, CPoint(0, 2));
    tagPOINT c = P(10, 0), d = P(0, 0);
    g_ExtrendLine(c, d, 1, 2);
    EXPECT_EQ(c.x, 11);
    EXPECT_EQ(d.x, -2);
    CTPoint e(0, 0, 1, 1), f(30, 40, 2, 0);
    // The length is 50 and the unit direction (0.6, 0.8), so e moves back by (3, 4) and f forward
    // by (6, 8). Types stay with their points.
    g_ExtrendLine(e, f, 5, 10);  // oblique: both ends from the entry values
    EXPECT_EQ(e.x, -3);
    EXPECT_EQ(e.y, -4);
    EXPECT_EQ(f.x, 36);
    EXPECT_EQ(f.y, 48);
    EXPECT_EQ(e.nType, 1);
    EXPECT_EQ(f.nType, 2);
    CPoint g(5, 5), h(5, 5);
    // Without a direction neither end may move.
    g_ExtrendLine(g, h, 3, 3);
    EXPECT_EQ(g, CPoint(5, 5));

    CTPoint out(77, 77);
    CTPoint s(0, 0), t(10, 0);
    g_GetLineExtendPoint(s, t, out, 5);
    EXPECT_EQ(out.x, 15);
    g_GetLineInnerPoint(s, t, out, 5);
    EXPECT_EQ(out.x, 5);
    // Coinciding points leave the output alone for a nonzero distance, hence the 77 marker.
    // Distance 0 needs no direction and does write the point.
    CPoint z(3, 3), z2(3, 3), co(77, 77);
    g_GetLineInnerPoint(z, z2, co, 5);
    EXPECT_EQ(co, CPoint(77, 77));
    g_GetLineInnerPoint(z, z2, co, 0);
    EXPECT_EQ(co, CPoint(3, 3));
}

TEST(QuorithLines, WidenLine) {
    tagPOINT q[4];
    CPoint a(0, 0), b(0, 10);
    // The ends move out by 2 to y = -2 and 12, and the sides lie 2 either way in x. The caller's b
    // must stay as it was for this axis-parallel line.
    g_WidenLine(a, b, 2, q);
    tagPOINT want[4] = {{-2, -2}, {2, -2}, {2, 12}, {-2, 12}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(q[i].x == want[i].x && q[i].y == want[i].y) << i;
    EXPECT_EQ(b, CPoint(0, 10));
    CPoint c(10, 5), d(0, 5);
    // Corner order depends on the direction of the line. For the vertical line corners 0 and 1
    // share the first end; here they sit at opposite ends, x = 11 and x = -1.
    g_WidenLine(c, d, 1, q);
    EXPECT_EQ(q[0].x, 11);
    EXPECT_EQ(q[1].x, -1);
    CPoint e(7, 7), f(7, 7);
    // A zero-length line becomes a square around the point, 7 - 3 = 4 to 7 + 3 = 10.
    g_WidenLine(e, f, 3, q);
    EXPECT_TRUE(q[0].x == 4 && q[0].y == 4 && q[2].x == 10 && q[2].y == 10);
    // Oblique: the caller's ends move, the quad is the lengthened segment offset both ways.
    CPoint g(0, 0), h(30, 40);
    // The ends are lengthened by 5 to (-3, -4) and (33, 44). The sideways offset is (4, -3), so
    // corner 0 is (1, -7) and corner 3, on the other side of the same end, is (-7, -1).
    g_WidenLine(g, h, 5, q);
    EXPECT_EQ(g, CPoint(-3, -4));
    EXPECT_EQ(h, CPoint(33, 44));
    EXPECT_TRUE(q[0].x == 1 && q[0].y == -7) << q[0].x << "," << q[0].y;
    EXPECT_TRUE(q[3].x == -7 && q[3].y == -1);
}

TEST(QuorithLines, Distances) {
    EXPECT_DOUBLE_EQ(g_DistOfTwoPoint(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(g_DistOfTwoPoint(CTPoint(1, 1), CTPoint(4, 5)), 5);
    double d;
    g_DistOfTwoPoint(0.5, 0.0, 3.5, 4.0, d);
    EXPECT_DOUBLE_EQ(d, 5);
    EXPECT_DOUBLE_EQ(g_DistOfPointToLine(5, 5, 0, 0, 10, 0), 5);
    // With both line points equal the result is the plain distance to that point, sqrt(25 + 25).
    EXPECT_DOUBLE_EQ(g_DistOfPointToLine(P(5, 5), P(0, 0), P(0, 0)), std::sqrt(50.0));
    // Measured to the segment this would be about 40.3, because x = 50 lies far past the end at
    // 10.
    EXPECT_DOUBLE_EQ(g_DistOfPointToLine(CTPoint(50, 5), CTPoint(0, 0), CTPoint(10, 0)), 5);  // infinite line

    tagPOINT v = g_GetVerticalPoint(0, 10, 0, 0, 10, 10);
    EXPECT_TRUE(v.x == 5 && v.y == 5);
    v = g_GetVerticalPoint(P(3, 9), P(0, 2), P(10, 2));
    EXPECT_TRUE(v.x == 3 && v.y == 2);
    // A vertical line has no finite slope, so the foot must take x from the line and y from the
    // point.
    v = g_GetVerticalPoint(P(3, 9), P(1, 2), P(1, 20));
    EXPECT_TRUE(v.x == 1 && v.y == 9);
}

TEST(QuorithLines, NearestAndFarthestOnSegment) {
    double dMin, dMax;
    CPoint n, f;
    // Both ends are sqrt(25 + 9) away, and the tie for the farthest point goes to the first end.
    g_GetMinMaxDistPointOnLine(5, 3, 0, 0, 10, 0, dMin, dMax, n, f);
    EXPECT_EQ(n, CPoint(5, 0));
    EXPECT_DOUBLE_EQ(dMin, 3);
    EXPECT_EQ(f, CPoint(0, 0));
    EXPECT_DOUBLE_EQ(dMax, std::sqrt(34.0));
    // The foot (-4, 0) falls before the segment, so the nearest point is the end (0, 0), at
    // distance 5.
    g_GetMinMaxDistPointOnLine(-4, 3, 0, 0, 10, 0, dMin, dMax, n, f);
    EXPECT_EQ(n, CPoint(0, 0));
    EXPECT_DOUBLE_EQ(dMin, 5);
    EXPECT_EQ(f, CPoint(10, 0));
    // Oblique: foot inside, and beyond the far end.
    g_GetMinMaxDistPointOnLine(0, 10, 0, 0, 10, 10, dMin, dMax, n, f);
    EXPECT_EQ(n, CPoint(5, 5));
    EXPECT_NEAR(dMin, std::sqrt(50.0), 1e-12);
    // The foot would be (20.5, 20.5), past the end, so the result is held at (10, 10).
    g_GetMinMaxDistPointOnLine(20, 21, 0, 0, 10, 10, dMin, dMax, n, f);
    EXPECT_EQ(n, CPoint(10, 10));
    // Vertical segment.
    g_GetMinMaxDistPointOnLine(4, 7, 1, 0, 1, 10, dMin, dMax, n, f);
    EXPECT_EQ(n, CPoint(1, 7));
    EXPECT_DOUBLE_EQ(dMin, 3);

    int nx, ny;
    EXPECT_DOUBLE_EQ(g_GetMinDistPointOnLine(5, 3, 0, 0, 10, 0, nx, ny), 3);
    EXPECT_TRUE(nx == 5 && ny == 0);
    g_GetMinMaxDistFromPointToLine(5, 3, 0, 0, 10, 0, dMin, dMax);
    EXPECT_DOUBLE_EQ(dMin, 3);
}

TEST(QuorithLines, PointOnSegmentTests) {
    CTPoint out(9, 9, 3, 1);
    EXPECT_EQ(g_FixPointAtline(CTPoint(5, 3), CTPoint(0, 0), CTPoint(10, 0), out, 3.0), 0);  // strict
    EXPECT_EQ(out.x, 9);
    // A hit changes x and y of the output and leaves its type and selection.
    EXPECT_EQ(g_FixPointAtline(CTPoint(5, 3), CTPoint(0, 0), CTPoint(10, 0), out, 3.01), 1);
    EXPECT_TRUE(out.x == 5 && out.y == 0 && out.nType == 3 && out.bSelect == 1);
    CPoint cout(0, 0);
    EXPECT_EQ(g_FixPointAtline(CPoint(-1, 1), CPoint(0, 0), CPoint(10, 0), cout, 2.0), 1);
    EXPECT_EQ(cout, CPoint(0, 0));
    // Without a tolerance argument the snap succeeds even from about 40 away, landing on the
    // nearer end.
    EXPECT_EQ(g_FixPointAtline(CTPoint(50, 3), CTPoint(0, 0), CTPoint(10, 0), out), 1);
    EXPECT_EQ(out.x, 10);

    EXPECT_EQ(g_IsPtOnLine(5, 0, 0, 0, 10, 0), 1);
    EXPECT_EQ(g_IsPtOnLine(11, 0, 0, 0, 10, 0), 0);
    // The comparison is strict, so tolerance 0 rejects even a point exactly on the segment.
    EXPECT_EQ(g_IsPtOnLine2(5, 0, 0, 0, 10, 0, 0.0), 0);
    EXPECT_EQ(g_IsPtOnLine2(5, 1, 0, 0, 10, 0, 1.5), 1);
    // This variant accepts points beyond the ends. Its tolerance is not a perpendicular distance:
    // the last case is about 0.71 off the line with tolerance 1.0 and still has to give 0.
    EXPECT_EQ(g_IsPtOnLineEx(CPoint(20, 20), CPoint(0, 0), CPoint(10, 10), 0.5), 1);
    EXPECT_EQ(g_IsPtOnLineEx(CPoint(20, 21), CPoint(0, 0), CPoint(10, 10), 0.5), 0);
    // Far-apart points: the cross product no longer fits 32 bits.
    EXPECT_EQ(g_IsPtOnLineEx(CPoint(200000, 200001), CPoint(0, 0), CPoint(100000, 100000), 1.0), 0);
}

TEST(QuorithLines, AngleSnapping) {
    // The larger offset survives unchanged and the smaller becomes 0. The distance is not kept:
    // (10, 9) gives (10, 0), although it is about 13.5 from the origin.
    struct { int x, y, wx, wy; } to90[] = {{10, 9, 10, 0}, {9, 10, 0, 10}, {-10, 9, -10, 0}, {3, -10, 0, -10}};
    for (auto& c : to90) {
        CTPoint cur(c.x, c.y, 1, 1);
        g_ResetCurPointTo90(CTPoint(0, 0), cur);
        EXPECT_TRUE(cur.x == c.wx && cur.y == c.wy) << c.x << "," << c.y;
        EXPECT_EQ(cur.nType, 1);
    }
    CTPoint cur(100, 10);
    // Snapping goes to the diagonal of the quadrant, not to the nearest multiple of 45 degrees.
    // (100, 10) is under 6 degrees yet becomes (71, 71), from 100.5 * 0.7071.
    g_ResetCurPointTo45(CTPoint(0, 0), cur);
    EXPECT_TRUE(cur.x == 71 && cur.y == 71);
    cur = CTPoint(-90, -70);  // sector 2 about (10, 10): d = 128.06, 90.55 rounds to 91
    g_ResetCurPointTo45(CTPoint(10, 10), cur);
    EXPECT_TRUE(cur.x == 10 - 91 && cur.y == 10 - 91) << cur.x << "," << cur.y;
    cur = CTPoint(-100, -1);
    g_ResetCurPointTo45(CTPoint(0, 0), cur);
    EXPECT_TRUE(cur.x == -71 && cur.y == -71);

    // The distance is kept, 1009.75 rounding to 1010. The angle is about 7.97 degrees and still
    // goes to 0, so the switch to 15 degrees comes at 8 and not at 7.5.
    cur = CTPoint(1000, 140);
    g_ResetCurPointTo15(CTPoint(0, 0), cur);
    EXPECT_TRUE(cur.x == 1010 && cur.y == 0) << cur.x << "," << cur.y;
    cur = CTPoint(1000, 141);  // just past 8 degrees
    g_ResetCurPointTo15(CTPoint(0, 0), cur);
    EXPECT_TRUE(cur.x == g_FloatToInt(std::hypot(1000.0, 141.0) * 0.9659258)) << cur.x;
    // The limits are not symmetric about the x axis: this mirror image of the first case goes to
    // 345 degrees instead of 0.
    cur = CTPoint(1000, -140);  // about 352 degrees
    g_ResetCurPointTo15(CTPoint(0, 0), cur);
    EXPECT_TRUE(cur.x == g_FloatToInt(std::hypot(1000.0, 140.0) * 0.9659258) && cur.y < 0);
    cur = CTPoint(0, 500);
    g_ResetCurPointTo15(CTPoint(0, 0), cur);
    EXPECT_TRUE(cur.x == 0 && cur.y == 500);
}
