/*
 * Exercises the functions that reorder, subdivide, tidy and trim point lists in place. Lists are
 * written as tables through Make and compared point by point, including type and selection,
 * because these functions differ in whether they keep, copy or reset those attributes. Type 3
 * marks curve control points, which come in pairs between two corners. Where a function fills a
 * second list, that list starts with a stray point to show whether old contents are replaced or
 * kept.
 */
#include "quorith/pointlists.h"
#include "point_list_support.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PointListOrientation, DirectionAndNormalisation) {
    PtList square = Make({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    PtList reversed = Make({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    PtList collinear = Make({{0, 0}, {5, 0}, {10, 0}});
    PtList empty, two = Make({{0, 0}, {5, 5}});
    // Direction 0 is what g_ClockWiseOflist leaves alone and g_CounterClockWiseOflist reverses.
    // Without area the answer depends on the count: two points give 0, an empty list gives 1.
    EXPECT_EQ(g_GetDirectionOfPolygon(square), 0);
    EXPECT_EQ(g_GetDirectionOfPolygon(reversed), 1);
    EXPECT_EQ(g_GetDirectionOfPolygon(collinear), 0);
    EXPECT_EQ(g_GetDirectionOfPolygon(empty), 1);
    EXPECT_EQ(g_GetDirectionOfPolygon(two), 0);

    PtList a = square;
    g_ClockWiseOflist(a);
    ExpectPoints(a, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    g_CounterClockWiseOflist(a);
    ExpectPoints(a, {{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    g_ClockWiseOflist(a);
    ExpectPoints(a, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});

    g_CounterClockWiseOflist(collinear);  // zero area counts as direction 0 and is reversed
    ExpectPoints(collinear, {{10, 0}, {5, 0}, {0, 0}});
}

TEST(PointListOrientation, ReverseKeepsCurveStart) {
    // The list ends in control points, so its last curve runs back to the first point. That point
    // has to stay in front; a plain reversal would start the list with control points.
    PtList closed = Make({{0, 0, 0, 1}, {1, 1, 3}, {2, 2, 3}, {5, 5, 0}, {6, 6, 3}, {7, 7, 3}});
    g_ReverselistPoint(closed);
    ExpectPoints(closed, {{0, 0, 0, 1}, {7, 7, 3}, {6, 6, 3}, {5, 5, 0}, {2, 2, 3}, {1, 1, 3}});
    PtList corners = Make({{1, 0}, {2, 0, 2}, {3, 0}});
    g_ReverselistPoint(corners);
    ExpectPoints(corners, {{3, 0}, {2, 0, 2}, {1, 0}});
    PtList empty;
    g_ReverselistPoint(empty);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(PointListDivide, EqualParts) {
    PtList out = Make({{9, 9}});
    // The interior x values 2.5 and 7.5 round to 3 and 8. Interior points copy type and selection
    // from the start, the last point keeps its own, and the old contents of out are dropped.
    g_AveDivLine(CTPoint(0, 0, 2, 1), CTPoint(10, 0, 1, 0), 4, out);
    ExpectPoints(out, {{0, 0, 2, 1}, {3, 0, 2, 1}, {5, 0, 2, 1}, {8, 0, 2, 1}, {10, 0, 1, 0}});
    // Counts of 1 or less still give both ends.
    for (int n : {1, 0, -3}) {
        g_AveDivLine(CTPoint(0, 0), CTPoint(-10, 7), n, out);
        ExpectPoints(out, {{0, 0}, {-10, 7}});
    }
    // Negative halves round away from zero too: -2.5 becomes -3 and -7.5 becomes -8.
    g_AveDivLine(CTPoint(0, 0), CTPoint(-10, 0), 4, out);
    ExpectPoints(out, {{0, 0}, {-3, 0}, {-5, 0}, {-8, 0}, {-10, 0}});
}

TEST(PointListTidy, ProcessCtrlPoint) {
    // Control points 5 off the chord on either side count as straight and are removed. Below, one
    // of them at 10 is enough to keep the pair.
    PtList straight = Make({{0, 0}, {30, 5, 3}, {60, -5, 3}, {90, 0}, {200, 0}});
    g_ProcessCtrlPoint(straight, 0);
    ExpectPoints(straight, {{0, 0}, {90, 0}, {200, 0}});

    PtList curved = Make({{0, 0}, {30, 10, 3}, {60, -5, 3}, {90, 0}, {200, 0}});
    g_ProcessCtrlPoint(curved, 0);
    EXPECT_EQ(curved.GetCount(), 5);

    // The closing cubic is tested against the first point.
    PtList closing = Make({{0, 0}, {300, 0}, {300, 300}, {200, 195, 3}, {100, 95, 3}});
    g_ProcessCtrlPoint(closing, 1);
    ExpectPoints(closing, {{0, 0}, {300, 0}, {300, 300}});

    // Four points are left alone despite gaps of 40 and 30. With a fifth, the earlier point of
    // each short gap goes, leaving (70, 0) as the new head.
    PtList tooFew = Make({{0, 0}, {40, 0}, {70, 0}, {300, 0}});
    g_ProcessCtrlPoint(tooFew, 0);
    EXPECT_EQ(tooFew.GetCount(), 4);
    PtList merged = Make({{0, 0}, {40, 0}, {70, 0}, {300, 0}, {500, 0}});
    g_ProcessCtrlPoint(merged, 0);
    ExpectPoints(merged, {{70, 0}, {300, 0}, {500, 0}});

    PtList ring = Make({{0, 0}, {300, 0}, {300, 300}, {0, 300}, {10, 10}});
    // With 0 as the second argument the gap of about 14 between the last and first points is
    // ignored.
    g_ProcessCtrlPoint(ring, 0);
    EXPECT_EQ(ring.GetCount(), 5);
    g_ProcessCtrlPoint(ring, 1);  // the last corner lies within 50 of the first
    ExpectPoints(ring, {{0, 0}, {300, 0}, {300, 300}, {0, 300}});
}

TEST(PointListTrim, HeadAndTail) {
    struct Case {
        double d;
        std::vector<CTPoint> rest;
    } head[] = {
        {15, {CTPoint(15, 0), CTPoint(20, 0)}},
        {10, {CTPoint(10, 0), CTPoint(20, 0)}},
        {0, {CTPoint(0, 0), CTPoint(10, 0), CTPoint(20, 0)}},
        {25, {}},
    };
    for (const Case& c : head) {
        // The head is marked selected, yet the expected selection is 0 even for distance 0. A cut
        // exactly on a vertex, at 10, must not duplicate it, and a distance beyond the length of
        // 20 empties the list.
        PtList pts = Make({{0, 0, 2, 1}, {10, 0}, {20, 0}});
        g_SubHeadDisOflistPoint(pts, c.d);
        ASSERT_EQ((size_t)pts.GetCount(), c.rest.size()) << c.d;
        size_t i = 0;
        for (POSITION pos = pts.GetHeadPosition(); pos; ++i) {
            const CTPoint& p = pts.GetNext(pos);
            EXPECT_TRUE(p == c.rest[i]) << c.d << " " << i;
            EXPECT_EQ(p.bSelect, 0);
        }
    }

    PtList pts = Make({{0, 0}, {10, 0}, {20, 0}}), cut = Make({{7, 7}});
    // The cut point (15, 0) ends one list and starts the other, so the pieces still join. The old
    // (7, 7) is replaced here, but kept when the whole list is used up, as in the next case.
    g_SubHeadDisOflistPoint2(pts, 15, cut);
    ExpectPoints(pts, {{15, 0}, {20, 0}});
    ExpectPoints(cut, {{0, 0}, {10, 0}, {15, 0}});

    pts = Make({{0, 0}, {10, 0}, {20, 0}});
    cut = Make({{7, 7}});
    g_SubHeadDisOflistPoint2(pts, 25, cut);  // the whole list goes to cut, after what it held
    EXPECT_TRUE(pts.IsEmpty());
    ExpectPoints(cut, {{7, 7}, {0, 0}, {10, 0}, {20, 0}});

    pts = Make({{0, 0}, {10, 0}, {20, 0, 1, 1}});
    // The new tail is a fresh point and does not take over the type and selection of (20, 0).
    g_SubTailDisOflistPoint(pts, 5);
    ExpectPoints(pts, {{0, 0}, {10, 0}, {15, 0}});

    pts = Make({{0, 0}, {10, 0}, {20, 0}});
    cut = Make({{7, 7}});
    g_SubTailDisOflistPoint2(pts, 5, cut);
    ExpectPoints(pts, {{0, 0}, {10, 0}, {15, 0}});
    ExpectPoints(cut, {{15, 0}, {20, 0}});

    pts = Make({{0, 0}, {10, 0}, {20, 0}});
    // When the tail cut uses up the list, the points arrive in reverse order, tail first, and
    // replace what cut held. The head version keeps both the order and the old contents.
    g_SubTailDisOflistPoint2(pts, 30, cut);
    EXPECT_TRUE(pts.IsEmpty());
    ExpectPoints(cut, {{20, 0}, {10, 0}, {0, 0}});

    PtList empty, emptyCut = Make({{1, 1}});
    // An empty source must leave the cut list untouched.
    g_SubHeadDisOflistPoint2(empty, 5, emptyCut);
    g_SubTailDisOflistPoint2(empty, 5, emptyCut);
    g_SubTailDisOflistPoint(empty, 5);
    EXPECT_EQ(emptyCut.GetCount(), 1);

    // A single point: nothing to walk, it stays.
    PtList one = Make({{3, 4}});
    g_SubHeadDisOflistPoint(one, 0);
    ExpectPoints(one, {{3, 4}});
}
