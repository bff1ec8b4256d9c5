/*
 * Checks the helpers that rebuild point lists in place or derive new ones: dropping short
 * segments, simplifying polygons, removing duplicates, rotating, bounding and outlining rings.
 * Lists are built with Path, changed by one call and compared through ExpectPath, which looks at
 * position and kind but not at bSelect; the tests read that flag separately where it matters. The
 * ring test builds its expected vertex count with the same ellipse and flattening helpers.
 */
#include "records/point_list_builders.h"

#include "quorith/bezier.h"
#include "records/path_geometry.h"
#include "records/tests/path_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

TEST(PointListBuilders, DropShortCornerSegments) {
    // The two 30-long segments go and the 440-long one stays, so the path now starts at (60, 0)
    // rather than at its old first point.
    CList<CTPoint, CTPoint> l = Path({CTPoint(0, 0), CTPoint(30, 0), CTPoint(60, 0), CTPoint(500, 0)});
    g_DropShortCornerSegments(l, 0);
    ExpectPath(l, {{60, 0, 0}, {500, 0, 0}});

    // The same coordinates with one point of kind 2 are left alone: the list is not reduced once
    // it holds more than plain corners.
    l = Path({CTPoint(0, 0), CTPoint(30, 0, 2), CTPoint(60, 0), CTPoint(500, 0)});
    g_DropShortCornerSegments(l, 0);
    EXPECT_EQ(l.GetCount(), 4);

    // With the closing argument set, the first point is appended again, giving five points for
    // four corners.
    l = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(0, 1000)});
    g_DropShortCornerSegments(l, 1);
    ExpectPath(l, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}, {0, 0, 0}});

    // When every segment is short the list ends up empty, not with a single point left.
    l = Path({CTPoint(0, 0), CTPoint(20, 0), CTPoint(40, 0)});
    g_DropShortCornerSegments(l, 1);
    EXPECT_TRUE(l.IsEmpty());

    CList<CTPoint, CTPoint> empty;
    g_DropShortCornerSegments(empty, 1);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(PointListBuilders, SimplifyPolygon) {
    // Everything is cleaned away: the input stays.
    CList<CTPoint, CTPoint> tiny = Path({CTPoint(0, 0), CTPoint(20, 0), CTPoint(40, 0)});
    g_SimplifyPolygon(tiny, 1);
    ExpectPath(tiny, {{0, 0, 0}, {20, 0, 0}, {40, 0, 0}});

    // A square with points along its sides becomes its corners, closed by the first.
    CList<CTPoint, CTPoint> sq = Path({CTPoint(1000, 1000), CTPoint(2000, 1000), CTPoint(3000, 1000), CTPoint(3000, 2000),
                                       CTPoint(3000, 3000), CTPoint(2000, 3000), CTPoint(1000, 3000), CTPoint(1000, 2000)});
    g_SimplifyPolygon(sq, 1);
    ExpectPath(sq, {{1000, 1000, 0}, {3000, 1000, 0}, {3000, 3000, 0}, {1000, 3000, 0}, {1000, 1000, 0}});
}

TEST(PointListBuilders, DuplicatesRotationAndBounds) {
    // Position and kind decide what a duplicate is, bSelect does not. The first two points merge
    // although their flags differ, while the third stays because its kind is 2.
    CList<CTPoint, CTPoint> l = Path({CTPoint(0, 0, 0), CTPoint(0, 0, 0, 1), CTPoint(0, 0, 2), CTPoint(5, 5, 0)});
    g_RemoveDuplicatePoints(l);
    ExpectPath(l, {{0, 0, 0}, {0, 0, 2}, {5, 5, 0}});
    EXPECT_EQ(l.GetHead().bSelect, 1);  // the last of the run stays

    CList<CTPoint, CTPoint> r = Path({CTPoint(1000, 0, 2, 1)});
    // The angle is pi / 2. A positive angle takes (1000, 0) to negative y, which is upwards where
    // y grows downwards; kind and bSelect survive the turn.
    g_RotatePointList(CTPoint(0, 0), r, 2.0 * std::asin(1.0) / 2);
    ExpectPath(r, {{0, -1000, 2}});
    EXPECT_EQ(r.GetHead().bSelect, 1);

    CTypedPtrList<CObList, CDefinedSplit*> splits;
    EXPECT_EQ(g_GetSplitListBoundRect(splits), CRect(0, 0, 0, 0));
    CDefinedSplit s1, s2;
    s1.m_listPoint.AddTail(CTPoint(0, 0));
    s2.m_listPoint.AddTail(CTPoint(100, 50));
    // The list holds bare pointers and does not delete them, so it may point at objects on the
    // stack.
    splits.AddTail(&s1);
    splits.AddTail(&s2);
    // Right and bottom are one past the largest coordinates, 100 + 1 and 50 + 1, so the outermost
    // point lies inside the rectangle.
    EXPECT_EQ(g_GetSplitListBoundRect(splits), CRect(0, 0, 101, 51));
}

TEST(PointListBuilders, RingOutlines) {
    // a and d are the centres; b, c and e, f are axis ends. c' is c mirrored through a, (0, 1000),
    // about 100 from the picked point (10, 900). Both outlines start at the matching axis end, the
    // inner one at (0, 500).
    const CTPoint a(0, 0), b(1000, 0), c(0, -1000), d(0, 0), e(500, 0), f(0, -500);
    CList<CTPoint, CTPoint> outer, inner;
    g_MakeRingOutlines(a, b, c, d, e, f, CTPoint(10, 900), &outer, &inner);  // nearest c'
    ASSERT_FALSE(outer.IsEmpty());
    EXPECT_EQ(outer.GetHead().x, 0);
    EXPECT_EQ(outer.GetHead().y, 1000);
    EXPECT_EQ(outer.GetHead().nType, 0);

    CList<CTPoint, CTPoint> innerCtrl, innerFlat;
    g_MakeEllipsePath(d, e, f, innerCtrl);
    g_TBCurveToLine(innerCtrl, innerFlat, 1);
    ASSERT_EQ(inner.GetCount(), innerFlat.GetCount());  // every vertex once
    EXPECT_EQ(inner.GetHead().x, 0);
    EXPECT_EQ(inner.GetHead().y, 500);

    // Equally near b and c: b is compared first.
    CList<CTPoint, CTPoint> outer2, inner2;
    g_MakeRingOutlines(a, b, c, d, e, f, CTPoint(500, -500), &outer2, &inner2);
    EXPECT_EQ(outer2.GetHead().x, 1000);
    EXPECT_EQ(outer2.GetHead().y, 0);
}
