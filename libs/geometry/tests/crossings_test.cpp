/*
 * Checks how points, segments and lines lie to each other: side and range codes, crossings of
 * segments and of endless lines, and the closest or corresponding points of two segments. Tables
 * run many cases through one loop, and outputs start at (-99, -99) where it matters whether a miss
 * writes them. Coordinates grow downward on the screen, so a negative y is above.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "quorith/crossings.h"

static tagPOINT P(int x, int y) { return tagPOINT{x, y}; }

TEST(QuorithCrossings, SideOfLine) {
    tagPOINT a = P(0, 0), b = P(10, 0);
    EXPECT_EQ(g_OnSideOfLine(a, a, b, 0.01, 1), 0);
    // With a and b equal there is no direction; this point elsewhere gives 1.
    EXPECT_EQ(g_OnSideOfLine(P(3, 3), P(1, 1), P(1, 1), 0.01, 1), 1);
    EXPECT_EQ(g_OnSideOfLine(P(5, -5), a, b, 0.01, 1), 1);  // above on the screen
    EXPECT_EQ(g_OnSideOfLine(P(5, 5), a, b, 0.01, 1), 2);
    EXPECT_EQ(g_OnSideOfLine(P(20, 0), a, b, 0.01, 1), 0);
    EXPECT_EQ(g_OnSideOfLine(P(-20, 0), a, b, 0.01, 1), 0);
    // A tiny angle still counts when the point is far enough from the line.
    EXPECT_EQ(g_OnSideOfLine(P(100000, -2), a, b, 0.01, 1), 1);
    // The angle here is about 2 / 100000, far below 0.01, so the distance of 2 decides: more than
    // the last argument 1, less than 5.
    EXPECT_EQ(g_OnSideOfLine(P(100000, -2), a, b, 0.01, 5), 0);
}

TEST(QuorithCrossings, InsideOfLine) {
    // Codes follow the direction from a to b: 0 within, 1 before a, 2 beyond b. So 11 with a = 10
    // and b = 0 is before a and gives 1. With equal ends, the value 4 beside 3 gives 1 too.
    struct { double v, a, b; int want; } c[] = {{5, 0, 10, 0}, {-1, 0, 10, 1}, {11, 0, 10, 2}, {3, 3, 3, 0},
                                               {4, 3, 3, 1}, {11, 10, 0, 1}};
    for (auto& k : c) EXPECT_EQ(g_InSideOfLine(k.v, k.a, k.b), k.want) << k.v;
    // The point need not lie on the segment; (10, 0) is well off the diagonal and still counts as
    // within.
    EXPECT_EQ(g_InSideOfLine(P(10, 0), P(0, 0), P(10, 10)), 0);
    EXPECT_EQ(g_InSideOfLine(P(20, 20), P(0, 0), P(10, 10)), 2);
    EXPECT_EQ(g_InSideOfLine(P(-5, -1), P(0, 0), P(10, 10)), 1);
    EXPECT_EQ(g_InSideOfLine(P(99, 3), P(2, 3), P(2, 3)), 0);  // a == b: only y is tested
    EXPECT_EQ(g_InSideOfLine(P(7, 15), P(2, 0), P(2, 10)), 2);
}

TEST(QuorithCrossings, SegmentCrossings) {
    // Collinear pairs depend on direction: horizontal ones report a1 when it lies on b, while the
    // oblique pair counts as a miss although both cover (2, 2) to (10, 10).
    struct {
        CPoint a1, a2, b1, b2;
        int want;
        CPoint at;
    } c[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, 1, {5, 5}},
        {{0, 0}, {4, 4}, {0, 10}, {10, 0}, 0, {}},
        {{0, 0}, {10, 0}, {5, 0}, {20, 0}, 0, {}},          // collinear: a1 outside b
        {{6, 0}, {10, 0}, {0, 0}, {20, 0}, 1, {6, 0}},
        {{0, 0}, {10, 10}, {2, 2}, {20, 20}, 0, {}},        // collinear oblique
        {{5, -5}, {5, 5}, {0, 0}, {10, 0}, 1, {5, 0}},      // a vertical
        {{0, 1}, {10, 3}, {4, -10}, {4, 10}, 1, {4, 2}},    // b vertical, 1.8 rounds up
        {{3, 0}, {3, 10}, {3, 4}, {3, 4}, 1, {3, 4}},       // same vertical, b a single point
        {{3, 0}, {3, 10}, {3, 4}, {3, 20}, 0, {}},
        {{3, 0}, {3, 10}, {4, 0}, {4, 10}, 0, {}},
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, 1, {10, 0}},   // touching ends
    };
    // The CPoint form leaves its output alone on a miss; the CTPoint form sets it to (0, 0).
    for (auto& k : c) {
        CPoint out(-99, -99);
        EXPECT_EQ(g_GetCrossPtOfTwoLine(k.a1, k.a2, k.b1, k.b2, out), k.want) << k.a1.x << "," << k.a1.y;
        EXPECT_EQ(out, k.want ? k.at : CPoint(-99, -99)) << k.a1.x << "," << k.a1.y;
        CTPoint t(-99, -99);
        EXPECT_EQ(g_GetCrossPtOfTwoLine(CTPoint(k.a1), CTPoint(k.a2), CTPoint(k.b1), CTPoint(k.b2), t), k.want);
        EXPECT_EQ(CPoint(t.x, t.y), k.want ? k.at : CPoint(0, 0)) << "CTPoint " << k.a1.x << "," << k.a1.y;
    }
    // Either way the CTPoint's two bytes stay the caller's.
    CTPoint o(7, 7, 3, 1);
    EXPECT_EQ(g_GetCrossPtOfTwoLine(CTPoint(0, 0), CTPoint(4, 4), CTPoint(0, 10), CTPoint(10, 0), o), 0);
    EXPECT_TRUE(o.x == 0 && o.y == 0 && o.nType == 3 && o.bSelect == 1);
    EXPECT_EQ(g_GetCrossPtOfTwoLine(CTPoint(0, 0), CTPoint(10, 10), CTPoint(0, 10), CTPoint(10, 0), o), 1);
    EXPECT_TRUE(o.x == 5 && o.y == 5 && o.nType == 3 && o.bSelect == 1);
}

TEST(QuorithCrossings, LineCrossingCodes) {
    // Here the inputs stand for endless lines, so a crossing past a segment's end counts. In the
    // out-of-range row the second line falls by 1 over 2000000000 and reaches y = 0 at x =
    // 4000000000, which an int cannot hold. Horizontal lines that coincide report a crossing,
    // where vertical and oblique ones get the collinear codes.
    struct {
        tagPOINT a1, a2, b1, b2;
        int want;
        tagPOINT at;
    } c[] = {
        {{0, 0}, {0, 10}, {5, 0}, {5, 10}, QUORITH_LINES_PARALLEL, {}},
        {{0, 0}, {0, 10}, {0, 20}, {0, 30}, QUORITH_LINES_COLLINEAR_APART, {}},
        {{0, 0}, {0, 10}, {0, 5}, {0, 30}, QUORITH_LINES_COLLINEAR_OVERLAP, {}},
        {{0, 0}, {10, 0}, {0, 3}, {10, 3}, QUORITH_LINES_PARALLEL, {}},
        {{0, 0}, {10, 0}, {0, 0}, {20, 0}, QUORITH_LINES_CROSS, {0, 0}},
        {{0, 0}, {10, 0}, {0, 2}, {2000000000, 1}, QUORITH_LINES_OUT_OF_RANGE, {}},
        {{0, 0}, {4, 4}, {0, 10}, {10, 0}, QUORITH_LINES_CROSS, {5, 5}},  // beyond the first segment
        {{0, 0}, {10, 10}, {20, 20}, {30, 30}, QUORITH_LINES_COLLINEAR_APART, {}},
        {{0, 0}, {10, 10}, {5, 5}, {30, 30}, QUORITH_LINES_COLLINEAR_OVERLAP, {}},
        {{2, 0}, {2, 0}, {2, 5}, {2, 9}, QUORITH_LINES_CROSS, {2, 0}},
    };
    for (auto& k : c) {
        tagPOINT out{-99, -99};
        int r = g_GetCrossPtOfTwoLine2(k.a1, k.a2, k.b1, k.b2, out);
        EXPECT_EQ(r, k.want) << k.a1.x << "," << k.a1.y << " " << k.b1.x << "," << k.b1.y;
        if (r == QUORITH_LINES_CROSS) EXPECT_TRUE(out.x == k.at.x && out.y == k.at.y);
        else EXPECT_TRUE(out.x == -99 && out.y == -99);
    }
    CTPoint o(7, 7, 3, 1);
    // Same lines as the table's first row, but the CTPoint form sets the position to (0, 0) when
    // there is no crossing.
    EXPECT_EQ(g_GetCrossPtOfTwoLine2(CTPoint(0, 0), CTPoint(0, 10), CTPoint(5, 0), CTPoint(5, 10), o), 3);
    EXPECT_TRUE(o.x == 0 && o.y == 0 && o.nType == 3 && o.bSelect == 1);
}

TEST(QuorithCrossings, NearestPointsOfSegments) {
    CPoint pa, pb;
    // The closest pair is the two ends (10, 0) and (20, 5), so 10 and 5 apart give the root of
    // 125.
    EXPECT_DOUBLE_EQ(g_GetNearestPtOfTwoLine(CPoint(0, 0), CPoint(10, 0), CPoint(20, 5), CPoint(20, 10), pa, pb),
                     std::sqrt(125.0));
    EXPECT_EQ(pa, CPoint(10, 0));
    EXPECT_EQ(pb, CPoint(20, 5));
    EXPECT_EQ(g_GetNearestPtOfTwoLine(CPoint(0, 0), CPoint(10, 10), CPoint(0, 10), CPoint(10, 0), pa, pb), 0);
    EXPECT_EQ(pa, CPoint(5, 5));
    EXPECT_EQ(pb, CPoint(5, 5));
    EXPECT_DOUBLE_EQ(g_GetNearestPtOfTwoLine(CPoint(5, 5), CPoint(5, 5), CPoint(0, 0), CPoint(10, 0), pa, pb), 5);
    EXPECT_EQ(pb, CPoint(5, 0));
    EXPECT_DOUBLE_EQ(g_GetNearestPtOfTwoLine(CPoint(0, 0), CPoint(10, 0), CPoint(3, 4), CPoint(3, 4), pa, pb), 4);
    EXPECT_EQ(pa, CPoint(3, 0));
    EXPECT_DOUBLE_EQ(g_GetNearestPtOfTwoLine(CPoint(1, 1), CPoint(1, 1), CPoint(4, 5), CPoint(4, 5), pa, pb), 5);
    // b's end nearer the inside of a.
    EXPECT_DOUBLE_EQ(g_GetNearestPtOfTwoLine(CPoint(0, 0), CPoint(10, 0), CPoint(4, 2), CPoint(4, 9), pa, pb), 2);
    EXPECT_EQ(pa, CPoint(4, 0));
    EXPECT_EQ(pb, CPoint(4, 2));
}

TEST(QuorithCrossings, CorrespondingPointsOnTwoSegments) {
    CPoint pa, pb;
    // Both points sit at the same fraction c of their segments, so the result need not be the
    // shortest distance. Equal parallel segments give c = 0.
    EXPECT_DOUBLE_EQ(g_GetMinDistVerticalPt(CPoint(0, 0), CPoint(100, 0), CPoint(0, 10), CPoint(100, 10), pa, pb), 10);
    EXPECT_EQ(pa, CPoint(0, 0));
    EXPECT_EQ(pb, CPoint(0, 10));
    // c = 0.5 pairs (50, 0) with b's middle (50, 15); the 15 is larger than the 10 to b's nearer
    // end.
    EXPECT_DOUBLE_EQ(g_GetMinDistVerticalPt(CPoint(0, 0), CPoint(100, 0), CPoint(50, 10), CPoint(50, 20), pa, pb), 15);
    EXPECT_EQ(pa, CPoint(50, 0));
    EXPECT_EQ(pb, CPoint(50, 15));
    // The same pair turned by 90 degrees gives the same answer.
    EXPECT_NEAR(g_GetMinDistVerticalPt(CPoint(0, 0), CPoint(0, 100), CPoint(-10, 50), CPoint(-20, 50), pa, pb), 15,
                1e-12);
    EXPECT_EQ(pa, CPoint(0, 50));
    EXPECT_EQ(pb, CPoint(-15, 50));
    // Degenerate a: c = 0.
    EXPECT_DOUBLE_EQ(g_GetMinDistVerticalPt(CPoint(0, 0), CPoint(0, 0), CPoint(3, 4), CPoint(30, 40), pa, pb), 5);
    // b's line meets a's line inside the overlap.
    g_GetMinDistVerticalPt(CPoint(0, 0), CPoint(100, 0), CPoint(20, 10), CPoint(80, -10), pa, pb);
    // Halfway along b is (50, 0) as well, where the two lines meet.
    EXPECT_EQ(pa, CPoint(50, 0));
    // No overlap of the x ranges: a1 faces b gives c = 0, else c = 1.
    g_GetMinDistVerticalPt(CPoint(0, 0), CPoint(10, 0), CPoint(-30, 5), CPoint(-20, 9), pa, pb);
    EXPECT_EQ(pa, CPoint(0, 0));
    g_GetMinDistVerticalPt(CPoint(0, 0), CPoint(10, 0), CPoint(30, 5), CPoint(20, 9), pa, pb);
    // b runs from 30 back to 20, so its second end and a's second end face each other.
    EXPECT_EQ(pa, CPoint(10, 0));
}
