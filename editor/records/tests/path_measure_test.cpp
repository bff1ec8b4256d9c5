/*
 * Checks the path measuring helpers against hand-computed results: hit testing, walking a given
 * length along a path, and finding how far along a path a point lies. Each test builds its point
 * lists with Path and passes them straight to the helpers, with coordinates picked so that
 * distances and fractions can be worked out by eye. Misses, exact tolerance limits and empty lists
 * stand beside the ordinary hits.
 */
#include "records/path_measure.h"
#include "records/tests/path_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>

TEST(PathMeasure, HitTestPathSegmentsAndTolerance) {
    CList<CTPoint, CTPoint> line = Path({CTPoint(0, 0, 0), CTPoint(1000, 0, 0)});
    EXPECT_EQ(g_HitTestPath(line, CTPoint(500, 9), 10, 0), 1);
    EXPECT_EQ(g_HitTestPath(line, CTPoint(500, 10), 10, 0), 0);  // strict

    // The last argument closes the path. (-5, 500) is 5 away from the side (0, 1000) to (0, 0),
    // and that side exists only when the argument is 1.
    CList<CTPoint, CTPoint> tri = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(0, 1000)});
    EXPECT_EQ(g_HitTestPath(tri, CTPoint(-5, 500), 10, 1), 1);
    EXPECT_EQ(g_HitTestPath(tri, CTPoint(-5, 500), 10, 0), 0);

    // A point of kind 1 hides both segments that touch it.
    CList<CTPoint, CTPoint> odd = Path({CTPoint(0, 0), CTPoint(500, 0, 1), CTPoint(1000, 0), CTPoint(1000, 1000)});
    EXPECT_EQ(g_HitTestPath(odd, CTPoint(250, 0), 10, 0), 0);
    EXPECT_EQ(g_HitTestPath(odd, CTPoint(750, 0), 10, 0), 0);
    EXPECT_EQ(g_HitTestPath(odd, CTPoint(1000, 500), 10, 0), 1);

    // Two points of kind 3 are the controls of a cubic between the anchors around them. At t = 0.5
    // its y is 0.375 * 1000 + 0.375 * 1000 = 750, so (500, 745) is 5 away.
    CList<CTPoint, CTPoint> curve = Path({CTPoint(0, 0, 0), CTPoint(0, 1000, 3), CTPoint(1000, 1000, 3), CTPoint(1000, 0, 0)});
    EXPECT_EQ(g_HitTestPath(curve, CTPoint(500, 745), 10, 0), 1);
    EXPECT_EQ(g_HitTestPath(curve, CTPoint(500, 500), 10, 0), 0);
    EXPECT_EQ(g_HitTestPath(curve, CTPoint(500, 3), 10, 1), 1);  // the closing line

    // A closing curve whose end anchor is the first point.
    CList<CTPoint, CTPoint> ring = Path({CTPoint(0, 0, 0), CTPoint(1000, 0, 0), CTPoint(1000, 1000, 3), CTPoint(0, 1000, 3)});
    EXPECT_EQ(g_HitTestPath(ring, CTPoint(500, 745), 10, 1), 1);
    // Left open, the two trailing controls have no end anchor, so no curve is tested.
    EXPECT_EQ(g_HitTestPath(ring, CTPoint(500, 745), 10, 0), 0);

    CList<CTPoint, CTPoint> empty;
    EXPECT_EQ(g_HitTestPath(empty, CTPoint(0, 0), 10, 1), 0);
}

TEST(PathMeasure, PointAlongPath) {
    CList<CTPoint, CTPoint> l = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000)});
    struct Case { CTPoint p; double length; int back; int x, y; };
    // From (500, 0), a length of 700 uses 500 up to the corner and 200 after it; 2000 overruns the
    // end by 500 and goes on in the last direction. A point off the path but nearer than 100 is
    // walked from where it stands: (500, 99) heads for (1000, 0) and reaches (794, 41). At exactly
    // 100 no segment matches, and the length is laid off beyond the path's end: 1000 + 300.
    const Case cases[] = {
        {CTPoint(500, 0), 300, 0, 800, 0},      {CTPoint(500, 0), 700, 0, 1000, 200},
        {CTPoint(500, 0), 2000, 0, 1000, 1500}, {CTPoint(1000, 500), 700, 1, 800, 0},
        {CTPoint(500, 99), 300, 0, 794, 41},     {CTPoint(500, 100), 300, 0, 1000, 1300},
    };
    for (const Case& c : cases) {
        CTPoint out(-1, -1);
        g_GetPointAlongPath(l, c.p, &out, c.length, c.back);
        EXPECT_EQ(out.x, c.x) << c.p.x << "," << c.p.y << " " << c.length;
        EXPECT_EQ(out.y, c.y) << c.p.x << "," << c.p.y << " " << c.length;
    }
    CList<CTPoint, CTPoint> empty;
    CTPoint out(7, 7);
    // An empty path leaves the caller's output untouched.
    g_GetPointAlongPath(empty, CTPoint(0, 0), &out, 10, 0);
    EXPECT_EQ(out.x, 7);
}

TEST(PathMeasure, Fractions) {
    CList<CTPoint, CTPoint> l = Path({CTPoint(0, 0), CTPoint(1000, 0)});
    double f = -1;
    g_GetPointFractionOnPolyline(l, 1000, CTPoint(250, 5), &f);
    EXPECT_DOUBLE_EQ(f, 0.25);
    // A distance of exactly 10 is a miss, and it overwrites the earlier 0.25 with 0.
    g_GetPointFractionOnPolyline(l, 1000, CTPoint(250, 10), &f);
    EXPECT_EQ(f, 0.0);

    CList<CTPoint, CTPoint> bend = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000)});
    // (1000 + 500) / 2000 = 0.75. A miss writes 0, which is also the fraction of the path's start,
    // so the return value has to tell them apart.
    EXPECT_EQ(g_GetPointFractionOnPath(bend, CTPoint(1000, 500), 5, &f), 1);
    EXPECT_NEAR(f, 0.75, 1e-12);
    EXPECT_EQ(g_GetPointFractionOnPath(bend, CTPoint(500, 500), 5, &f), 0);
    EXPECT_EQ(f, 0.0);

    CList<CTPoint, CTPoint> three = Path({CTPoint(0, 0), CTPoint(1000, 0, 2), CTPoint(1000, 2000)});
    SEGMENT_POS pos{-1.0, -1};
    // The second segment is reported as 2, with the fraction taken within that segment alone: 1000
    // / 2000.
    g_LocatePointOnBezierSegments(three, CTPoint(1000, 1000), &pos);
    EXPECT_EQ(pos.segment, 2);
    EXPECT_NEAR(pos.fraction, 0.5, 1e-12);
    pos = {-1.0, -1};
    g_LocatePointOnBezierSegments(three, CTPoint(500, 500), &pos);
    EXPECT_EQ(pos.segment, -1);
}
