/*
 * Checks the outline walked around a set of points, first on plain points and then on stitches,
 * together with the small geometric steps it relies on. Points are sorted and freed of duplicates,
 * and the outline closes by repeating its first point when there are more than three distinct
 * ones. For stitches, midpoints are first put into long gaps so that the outline has points to
 * follow there. The larger tests accept any outline that encloses its input, since the exact route
 * is not fixed by hand.
 */
#include "records/concave_hull.h"
#include "records/tests/path_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Even-odd test on a closed-by-repetition ring.
bool Inside(const std::vector<CTPoint>& ring, double x, double y) {
    // The bound i + 1 < size also handles an empty ring, which contains nothing.
    bool in = false;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const CTPoint& a = ring[i];
        const CTPoint& b = ring[i + 1];
        // Comparing both ends with the same strict test counts a shared corner once and skips
        // level edges, so the division by b.y - a.y never meets zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / double(b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// This matches corners of the ring only; a point in the middle of an edge is not found.
bool OnBoundary(const std::vector<CTPoint>& ring, const CTPoint& p) {
    for (const CTPoint& r : ring)
        if (r.x == p.x && r.y == p.y) return true;
    return false;
}
}  // namespace

TEST(ConcaveHull, SquareIsClosedByItsFirstPoint) {
    CList<CTPoint, CTPoint> pts, out;
    for (auto [x, y] : {std::pair{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}) pts.AddTail(CTPoint(x, y, 2, 1));
    out.AddTail(CTPoint(1, 1));
    // The result is appended to the output list, and each hull point keeps the type and selection
    // mark of its input point.
    g_GetPathPointsHull(pts, out);
    std::vector<CTPoint> v = Points(out);
    ASSERT_EQ(v.size(), 6u);  // the earlier point stays
    // Lowest point with the greatest x first, then counter-clockwise (y up).
    const int expected[][2] = {{1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(v[i + 1].x, expected[i][0]) << i;
        EXPECT_EQ(v[i + 1].y, expected[i][1]) << i;
        EXPECT_EQ(v[i + 1].nType, 2);
        EXPECT_EQ(v[i + 1].bSelect, 1);
    }
}

TEST(ConcaveHull, FewPointsAndDuplicates) {
    CList<CTPoint, CTPoint> pts, out;
    pts.AddTail(CTPoint(0, 0));
    pts.AddTail(CTPoint(500, 0));
    pts.AddTail(CTPoint(0, 0));
    // The repeated (0, 0) is dropped before counting, and fewer than three distinct points produce
    // no output.
    g_GetPathPointsHull(pts, out);
    EXPECT_TRUE(out.IsEmpty());  // two distinct points

    pts.AddTail(CTPoint(0, 700));
    g_GetPathPointsHull(pts, out);
    EXPECT_EQ(out.GetCount(), 3);  // three points, no repetition

    CList<CTPoint, CTPoint> empty;
    // An empty input adds nothing, so the three points from the previous call remain.
    g_GetPathPointsHull(empty, out);
    EXPECT_EQ(out.GetCount(), 3);
}

TEST(ConcaveHull, FollowsTheNotchOfAUShape) {
    // A U of grid points 100 units apart, open at the top between x = 200 and 400.
    CList<CTPoint, CTPoint> pts, out;
    // The full grid has 49 points; leaving out three columns of five from y = 200 upward leaves
    // 34.
    for (int x = 0; x <= 600; x += 100)
        for (int y = 0; y <= 600; y += 100)
            if (!(x >= 200 && x <= 400 && y >= 200)) pts.AddTail(CTPoint(x, y));
    g_GetPathPointsHull(pts, out);
    std::vector<CTPoint> ring = Points(out);
    ASSERT_GE(ring.size(), 4u);
    EXPECT_EQ(ring.front().x, ring.back().x);
    EXPECT_EQ(ring.front().y, ring.back().y);
    EXPECT_FALSE(Inside(ring, 300, 450));  // a convex hull would contain the notch
    // Even-odd counting is unreliable for a point exactly on an edge, so points that are not
    // corners are tried half a unit to either side along the diagonal.
    for (const CTPoint& p : Points(pts))
        EXPECT_TRUE(OnBoundary(ring, p) || Inside(ring, p.x + 0.5, p.y + 0.5) || Inside(ring, p.x - 0.5, p.y - 0.5))
            << p.x << "," << p.y;
}

TEST(ConcaveHull, StitchHullAddsMidpointsAndNeedsAList) {
    bool raised = false;
    try {
        CList<CTPoint, CTPoint> out;
        g_GetStitchOutlineHull(nullptr, out);
    } catch (CInvalidArgException* e) {
        e->Delete();
        raised = true;
    }
    EXPECT_TRUE(raised);

    CList<CStitchPos, CStitchPos> st;
    // The first gap of 10000 is long enough for a midpoint, the second of 500 is not. The midpoint
    // lies on a straight side and is still kept as an outline point.
    st.AddTail(CStitchPos(0, 0));
    st.AddTail(CStitchPos(10000, 0));
    st.AddTail(CStitchPos(10000, 500));
    CList<CTPoint, CTPoint> out;
    g_GetStitchOutlineHull(&st, out);
    // The midpoint (5000, 0) joins the three stitches: four hull points and the repeat.
    std::vector<CTPoint> v = Points(out);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_TRUE(OnBoundary(v, CTPoint(5000, 0)));
    EXPECT_EQ(st.GetCount(), 3);  // the caller's list is not changed
}

TEST(ConcaveHull, MidpointsOnlyInLongGaps) {
    CList<CStitchPos, CStitchPos> st;
    CStitchPos a(0, 0), b(2011, 0), c(4021, 0), d(14021, 0);
    a.nFuncCode = 8;
    for (const CStitchPos& s : {a, b, c, d}) st.AddTail(s);
    // For the argument 200 the limit is 2010 units, and a gap must exceed it. One pass adds at
    // most one midpoint per gap: the halves of the 10000 gap are still longer than the limit but
    // are not split again.
    g_AddStitchMidpoints(st, 200);
    std::vector<CStitchPos> v;
    for (POSITION pos = st.GetHeadPosition(); pos;) v.push_back(st.GetNext(pos));
    ASSERT_EQ(v.size(), 6u);  // 2011 > 2010 gets one, 2010 none, 10000 only one
    EXPECT_EQ(v[1].x, 1005);
    EXPECT_EQ(v[1].nStitchKind, 2);
    // The new stitch does not inherit the function code 8 of the stitch before it.
    EXPECT_EQ(v[1].nFuncCode, 0);
    EXPECT_EQ(v[3].x, 4021);
    EXPECT_EQ(v[4].x, 9021);

    CList<CStitchPos, CStitchPos> neg;
    neg.AddTail(CStitchPos(-3, 0));
    neg.AddTail(CStitchPos(-3000, 0));
    g_AddStitchMidpoints(neg, 200);
    ASSERT_EQ(neg.GetCount(), 3);
    EXPECT_EQ(neg.GetAt(neg.FindIndex(1)).x, -1501);  // truncated toward zero
}

TEST(ConcaveHull, SegmentCrossing) {
    auto P = [](double x, double y) { return HULL_POINT{x, y, 0}; };
    struct Case { HULL_POINT a, b, c, d; bool cross; };
    // Touching at an end point counts as crossing, but overlapping on the same line does not. In
    // the last case the extended lines would meet at (1.5, 1.5), beyond the end of both segments.
    const Case cases[] = {
        {P(0, 0), P(2, 2), P(0, 2), P(2, 0), true},
        {P(0, 0), P(2, 0), P(2, 0), P(3, 5), true},   // shared end point
        {P(0, 0), P(2, 0), P(0, 1), P(2, 1), false},  // parallel
        {P(0, 0), P(2, 0), P(1, 0), P(3, 0), false},  // collinear
        {P(0, 0), P(1, 1), P(3, 0), P(2, 1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(g_SegmentsCross(c.a, c.b, c.c, c.d), c.cross);
}

TEST(ConcaveHull, SortUniqueAndRemoveHullPoints) {
    HullPointVector v = {{2, 1, 0}, {1, 5, 0}, {1, 2, 0}, {2, 1, 0}};
    // Points are ordered by x and then by y, which also brings equal points together so that one
    // of them can be dropped.
    g_SortUniquePoints(v);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].y, 2);
    EXPECT_EQ(v[1].y, 5);
    EXPECT_EQ(v[2].x, 2);
    // Ids are given after sorting, so each equals the point's index in the sorted vector.
    for (size_t i = 0; i < v.size(); ++i) v[i].id = i;
    HullPointVector hull = {v[2], v[0]};
    // Like std::remove, the helper returns the new end and leaves the size alone; the caller has
    // to erase the rest.
    v.erase(g_RemoveHullPoints(v, hull), v.end());
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].id, 1u);
    EXPECT_TRUE(g_AnyPointOutside(v, hull));  // fewer than 3 hull points
}

TEST(ConcaveHull, ZigzagRowsAndDenseFillsGiveAnOutlineAroundEveryStitch) {
    // Zigzag rows 10 mm apart, which the walk closes only once k reaches across a gap, a single
    // zigzag row, and a dense block of rows.
    struct Case {
        int rows, perRow, step, rowGap, zig;
    };
    const Case cases[] = {{4, 250, 40, 1000, 40}, {1, 400, 25, 0, 40}, {300, 300, 10, 10, 4}};
    for (const Case& c : cases) {
        CList<CStitchPos, CStitchPos> st;
        for (int r = 0; r < c.rows; ++r)
            for (int i = 0; i < c.perRow; ++i) st.AddTail(CStitchPos(i * c.step, r * c.rowGap + (i % 2) * c.zig));
        CList<CTPoint, CTPoint> out;
        g_GetStitchOutlineHull(&st, out);
        std::vector<CTPoint> ring = Points(out);
        ASSERT_GE(ring.size(), 4u) << c.rows;
        EXPECT_EQ(ring.front().x, ring.back().x);
        EXPECT_EQ(ring.front().y, ring.back().y);
        // The dense block has 90000 stitches but only about 1200 along its border, so the bound
        // catches an outline that wanders through the inside.
        EXPECT_LT(ring.size(), 2000u) << c.rows;
        // Inside, or on the outline.
        auto near = [&](double x, double y) {
            for (size_t i = 0; i + 1 < ring.size(); ++i) {
                const double ax = ring[i].x, ay = ring[i].y, dx = ring[i + 1].x - ax, dy = ring[i + 1].y - ay;
                const double len2 = dx * dx + dy * dy;
                // t is the nearest position along the edge, held between its ends. An edge of zero
                // length takes its start point, which avoids dividing by zero.
                const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
                if (std::hypot(ax + t * dx - x, ay + t * dy - y) <= 0.5) return true;
            }
            return false;
        };
        for (POSITION p = st.GetHeadPosition(); p;) {
            const CStitchPos& s = st.GetNext(p);
            ASSERT_TRUE(Inside(ring, s.x, s.y) || near(s.x, s.y)) << c.rows << ": " << s.x << "," << s.y;
        }
    }
}

TEST(ConcaveHull, PointsOnTheOutlineAreNotOutside) {
    // The square (0, 0) - (2, 2), closed by its first point, counter-clockwise as the walk makes it.
    const HullPointVector square = {{2, 0, 0}, {2, 2, 1}, {0, 2, 2}, {0, 0, 3}, {2, 0, 0}};
    struct Case { double x, y; bool outside; };
    const Case cases[] = {
        {2, 1, false},  {0, 1, false},   {1, 0, false}, {1, 2, false},  // on each side
        {1, 1, false},  {2.01, 1, true}, {-0.01, 1, true}, {1, 2.01, true}, {1, -0.01, true},
    };
    // The limit is sharp: x = 2 lies on the side and counts as inside, while x = 2.01 is outside.
    for (const Case& c : cases) {
        const HullPointVector one = {{c.x, c.y, 9}};
        EXPECT_EQ(g_AnyPointOutside(one, square), c.outside) << c.x << "," << c.y;
    }
}
