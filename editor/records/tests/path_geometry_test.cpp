/*
 * Checks the functions that build, split, restart, measure and hit test paths, with coordinates
 * simple enough to work out by hand. Results come back through output lists and references. Some
 * functions append to an output list and others empty it first, so several tests put a stray point
 * in the list before the call to tell which. Pieces and outlines in a CObList are heap objects
 * that the list does not own, and the tests delete those left in it.
 */
#include "records/path_geometry.h"
#include "records/tests/path_test_support.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {
void ExpectXY(const CTPoint& p, int x, int y, const char* what) {
    EXPECT_EQ(p.x, x) << what;
    EXPECT_EQ(p.y, y) << what;
}
}  // namespace

TEST(PathGeometry, EllipsePathAnchorsFollowTheAxes) {
    CList<CTPoint, CTPoint> out;
    // The arguments are the centre, b and c. Four quarter curves share 4 anchors and have 2
    // controls each, so the ring has 12 points with an anchor at every third index and no repeated
    // first point.
    g_MakeEllipsePath(CTPoint(1000, 1000), CTPoint(2000, 1000), CTPoint(1000, 500), out);
    std::vector<CTPoint> v = Points(out);
    ASSERT_EQ(v.size(), 12u);
    ExpectXY(v[0], 1000, 500, "toward c");
    ExpectXY(v[3], 2000, 1000, "toward b");
    ExpectXY(v[6], 1000, 1500, "mirror of c");
    ExpectXY(v[9], 0, 1000, "mirror of b");
    EXPECT_EQ(v[0].nType, TPOINT_SMOOTH);
    EXPECT_EQ(v[1].nType, TPOINT_CONTROL);

    // b above the centre on the screen: the ellipse is turned so anchor 3 still lies at b.
    out.RemoveAll();
    g_MakeEllipsePath(CTPoint(0, 0), CTPoint(0, -1000), CTPoint(500, 0), out);
    v = Points(out);
    ASSERT_EQ(v.size(), 12u);
    ExpectXY(v[3], 0, -1000, "turned toward b");
    ExpectXY(v[9], 0, 1000, "turned mirror of b");
}

TEST(PathGeometry, SplitEllipseStartsAtTheNearestAxisEnd) {
    CList<CTPoint, CTPoint> h1, h2, axis;
    h1.AddTail(CTPoint(9, 9));
    axis.AddTail(CTPoint(7, 7));
    // g as far from b as from c: b wins.
    g_SplitEllipseAtNearestAxis(CTPoint(0, 0), CTPoint(1000, 0), CTPoint(0, -1000), CPoint(500, -500), h1, h2, axis);
    std::vector<CTPoint> a = Points(h1), b = Points(h2), ax = Points(axis);
    // Each half has two quarter curves: 3 anchors and 4 controls make 7 points. That 7 also shows
    // the stray point in h1 was removed. Both halves run from b to b', on opposite sides.
    ASSERT_EQ(a.size(), 7u);
    ASSERT_EQ(b.size(), 7u);
    ExpectXY(a[0], 1000, 0, "start at b");
    ExpectXY(a[3], 0, 1000, "half 1 runs through anchor 6");
    ExpectXY(a[6], -1000, 0, "ends at b'");
    ExpectXY(b[3], 0, -1000, "half 2 runs through anchor 0");
    ExpectXY(b[6], -1000, 0, "ends at b'");
    // The cut turns the ends of the halves into corners, while the anchor in the middle of a half
    // stays smooth.
    EXPECT_EQ(a[0].nType, TPOINT_CORNER);
    EXPECT_EQ(a[6].nType, TPOINT_CORNER);
    EXPECT_EQ(b[6].nType, TPOINT_CORNER);
    EXPECT_EQ(a[3].nType, TPOINT_SMOOTH);
    ASSERT_EQ(ax.size(), 3u);  // appended to, not emptied
    ExpectXY(ax[1], 0, -1000, "c");
    ExpectXY(ax[2], 0, 1000, "c'");

    // Nearest to c': half 1 starts at anchor 6.
    g_SplitEllipseAtNearestAxis(CTPoint(0, 0), CTPoint(1000, 0), CTPoint(0, -1000), CPoint(10, 900), h1, h2, axis);
    // c' at (0, 1000) is only about 100 away from (10, 900). Starting there makes b and b' the
    // ends of the other axis, and b' is appended last.
    ExpectXY(h1.GetHead(), 0, 1000, "start at c'");
    ExpectXY(axis.GetTail(), -1000, 0, "b'");
}

TEST(PathGeometry, RoundRect) {
    CTPoint c[4] = {CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 600), CTPoint(0, 600)};
    CList<CTPoint, CTPoint> out;
    out.AddTail(CTPoint(5, 5));
    g_MakeRoundRectPath(c, 0, out);
    EXPECT_EQ(out.GetCount(), 6);  // five corners after the earlier point

    // Unlike the call with radius 0, this one does not keep the points already in the list.
    g_MakeRoundRectPath(c, 5000, out);  // the radius is limited to half the shorter side
    std::vector<CTPoint> v = Points(out);
    // Each corner has 22 points, and the first point is repeated at the end. The limited radius is
    // 600 / 2 = 300, so the first corner runs from (0, 300) at index 0 to (300, 0) at index 21.
    ASSERT_EQ(v.size(), 4u * 22 + 1);
    ExpectXY(v[0], 0, 300, "first corner starts toward c3");
    ExpectXY(v[21], 300, 0, "and ends toward c1");
    ExpectXY(v[22], 700, 0, "second corner");
    ExpectXY(v.back(), 0, 300, "closed by the first point");
}

TEST(PathGeometry, SplitPathAtCorners) {
    CList<CTPoint, CTPoint> square = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(0, 1000)});
    CObList out;
    EXPECT_EQ(g_SplitPathAtCorners(square, 0, out), 1);
    // The open square has three segments, and its two inner right angles both split it, so each
    // piece is one segment.
    ASSERT_EQ(out.GetCount(), 3);
    const int ends[3][2][2] = {{{0, 0}, {1000, 0}}, {{1000, 0}, {1000, 1000}}, {{1000, 1000}, {0, 1000}}};
    int i = 0;
    for (POSITION pos = out.GetHeadPosition(); pos; ++i) {
        auto* line = static_cast<CComplexline*>(out.GetNext(pos));
        EXPECT_EQ(line->m_bClosed, 0);
        ExpectXY(line->m_listPoint.GetHead(), ends[i][0][0], ends[i][0][1], "piece start");
        ExpectXY(line->m_listPoint.GetTail(), ends[i][1][0], ends[i][1][1], "piece end");
        // GetNext has already moved pos on, so the piece can be deleted here. RemoveAll afterwards
        // drops only the pointers.
        delete line;
    }
    out.RemoveAll();

    EXPECT_EQ(g_SplitPathAtCorners(square, 1, out), 1);
    EXPECT_EQ(square.GetCount(), 5);  // the caller's path is closed by its first point
    EXPECT_EQ(out.GetCount(), 4);
    for (POSITION pos = out.GetHeadPosition(); pos;) delete out.GetNext(pos);
    out.RemoveAll();

    for (int y : {176, -176}) {  // 10 and 170 degree corners
        // The sign of y only selects the case. atan(176 / 1000) is about 10 degrees, so going back
        // to (0, 176) makes a 10 degree corner and going on to (2000, 176) one of 170.
        CList<CTPoint, CTPoint> sharp = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(y > 0 ? 0 : 2000, y > 0 ? y : 176)});
        EXPECT_EQ(g_SplitPathAtCorners(sharp, 0, out), 0) << y;
        // Neither corner splits the path and the result is 0, yet the whole path is still handed
        // over as one piece that has to be deleted.
        ASSERT_EQ(out.GetCount(), 1);
        delete out.GetHead();
        out.RemoveAll();
    }
}

TEST(PathGeometry, RestartRingAtPoint) {
    // In these cases the result starts at the vertex nearest to p: (900, 10) leads to (1000, 0),
    // and (-10, 600) to (0, 1000), which is 400 away along y against 600 for (0, 0). The old first
    // point is repeated, so a ring of 4 points grows to 5 or 6.
    struct Case { CTPoint p; std::vector<std::pair<int, int>> expected; };
    const Case cases[] = {
        {CTPoint(1000, 0), {{1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {0, 0}}},
        {CTPoint(900, 10), {{1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {0, 0}}},
        {CTPoint(100, 10), {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}, {0, 0}}},
        {CTPoint(-10, 600), {{0, 1000}, {0, 0}, {0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}},
    };
    for (const Case& c : cases) {
        CList<CTPoint, CTPoint> ring = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(0, 1000)});
        g_RestartRingAtPoint(c.p, ring);
        std::vector<CTPoint> v = Points(ring);
        ASSERT_EQ(v.size(), c.expected.size()) << c.p.x << "," << c.p.y;
        for (size_t i = 0; i < v.size(); ++i) ExpectXY(v[i], c.expected[i].first, c.expected[i].second, "ring");
    }
    CList<CTPoint, CTPoint> empty;
    bool raised = false;
    try {
        g_RestartRingAtPoint(CTPoint(0, 0), empty);
    } catch (CInvalidArgException* e) {
        // The exception arrives as a pointer, so the handler releases it. An empty ring is refused
        // this way and not ignored.
        e->Delete();
        raised = true;
    }
    EXPECT_TRUE(raised);
}

TEST(PathGeometry, PointsAtFractions) {
    CList<CTPoint, CTPoint> path = Path({CTPoint(0, 0), CTPoint(1000, 0, 2), CTPoint(1000, 2000)});
    CTPoint out(-1, -1);
    g_GetPointAtPathFraction(path, 0.0, out);
    ExpectXY(out, 0, 0, "fraction 0");
    // The fraction is of the total length, 1000 + 2000 = 3000. Half of that is 1500, which lies
    // 500 into the second segment.
    g_GetPointAtPathFraction(path, 0.5, out);
    ExpectXY(out, 1000, 500, "half way");
    out = CTPoint(-1, -1);
    g_GetPointAtPathFraction(path, 1.5, out);
    ExpectXY(out, -1, -1, "beyond the end");

    // The fraction comes first, then the segment, counted from 1. Here it applies to that segment
    // alone: half of 2000 gives y = 1000.
    SEGMENT_POS pos{0.5, 2};
    out = CTPoint(-1, -1, 0, 1);
    g_GetPointAtSegmentFraction(path, pos, out);
    ExpectXY(out, 1000, 1000, "middle of segment 2");
    EXPECT_EQ(out.bSelect, 0);
    pos = {1.0, 1};
    g_GetPointAtSegmentFraction(path, pos, out);
    ExpectXY(out, 1000, 0, "end of segment 1");
    // At the very end of a segment the point also takes the kind of the vertex there.
    EXPECT_EQ(out.nType, 2);
    pos = {0.5, 3};
    out = CTPoint(-1, -1, 0, 1);
    g_GetPointAtSegmentFraction(path, pos, out);
    ExpectXY(out, -1, -1, "no such segment");
    // With no such segment the position stays as it was, but the selection is cleared all the
    // same.
    EXPECT_EQ(out.bSelect, 0);
}

TEST(PathGeometry, HitPolylinePoint) {
    CList<CTPoint, CTPoint> l = Path({CTPoint(0, 0, 0), CTPoint(1000, 0, 3, 1), CTPoint(1000, 1000, 2)});
    // The kind and the selection start at 5 to show which calls overwrite them.
    CTPoint out(0, 0, 5, 5);
    double d = -1;
    POSITION s = nullptr, v = nullptr, e = nullptr;
    ASSERT_EQ(g_HitPolylinePointEx(l, 5, CPoint(1000, 0), out, d, s, v, e), 1);
    ExpectXY(out, 1000, 0, "vertex of kind 3");
    // A hit on a vertex resets the kind and the selection and does not copy the 3 and 1 of that
    // vertex.
    EXPECT_EQ(out.nType, 0);
    EXPECT_EQ(out.bSelect, 0);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(v, l.FindIndex(1));
    EXPECT_EQ(s, l.FindIndex(0));
    EXPECT_EQ(e, l.FindIndex(2));

    ASSERT_EQ(g_HitPolylinePointEx(l, 5, CPoint(0, 0), out, d, s, v, e), 1);
    // The first point reports a tiny distance and not the exact 0 that the inner vertex gave.
    EXPECT_EQ(d, 1e-15);
    EXPECT_EQ(s, l.FindIndex(0));  // no point before the first
    EXPECT_EQ(e, l.FindIndex(1));

    out = CTPoint(0, 0, 5, 5);
    ASSERT_EQ(g_HitPolylinePointEx(l, 5, CPoint(1003, 500), out, d, s, v, e), 1);
    ExpectXY(out, 1000, 500, "on the second segment");
    EXPECT_EQ(out.nType, 5);  // bytes untouched
    // A null vertex marks a hit between vertices.
    EXPECT_EQ(v, nullptr);
    EXPECT_DOUBLE_EQ(d, 3.0);
    EXPECT_EQ(g_HitPolylinePoint(l, 3, CPoint(1003, 500), out), 0);  // strict

    CList<CTPoint, CTPoint> one = Path({CTPoint(10, 10, 2, 1)});
    // The distance is sqrt(3 * 3 + 4 * 4) = 5. It has to be less than the reach, so 5 misses and 6
    // hits, even on a path of one point without any segment.
    EXPECT_EQ(g_HitPolylinePoint(one, 5, CPoint(13, 14), out), 0);
    EXPECT_EQ(g_HitPolylinePoint(one, 6, CPoint(13, 14), out), 1);
    EXPECT_EQ(out.nType, 0);
}

TEST(PathGeometry, ConstrainHandleDelta) {
    const CRect rc(0, 0, 200, 100);
    struct Case { int handle; CTPoint from, to; int dx, dy; };
    // Handle 6 passes only dy, handle 4 only dx, and 9 both. Handles 5, 7 and 1 keep the 200 by
    // 100 shape by deriving one delta from the other: dx 10 gives dy 10 * 100 / 200 = 5, and dy
    // -40 gives dx -40 * 200 / 100 = -80. On 7 and 1 the derived delta has the opposite sign.
    const Case cases[] = {
        {6, CTPoint(100, 100), CTPoint(130, 140), 0, 40},
        {4, CTPoint(200, 50), CTPoint(230, 90), 30, 0},
        {9, CTPoint(0, 0), CTPoint(30, 40), 30, 40},
        {5, CTPoint(200, 100), CTPoint(210, 140), 10, 5},    // bottom sector: dy from dx
        {5, CTPoint(200, 100), CTPoint(300, 60), -80, -40},  // right sector: dx from dy
        {7, CTPoint(0, 100), CTPoint(-10, 140), -10, 5},     // bottom, negated
        {1, CTPoint(0, 0), CTPoint(-100, 40), 80, 40},       // left sector: dx from dy
    };
    for (const Case& c : cases) {
        int dx = 0, dy = 0;
        g_ConstrainHandleDelta(c.handle, rc, c.from, c.to, dx, dy);
        EXPECT_EQ(dx, c.dx) << c.handle;
        EXPECT_EQ(dy, c.dy) << c.handle;
    }
    int dx = 0, dy = 0;
    // Without a width there is no ratio to keep, so handle 5 passes both deltas on.
    g_ConstrainHandleDelta(5, CRect(0, 0, 0, 100), CTPoint(0, 0), CTPoint(30, 40), dx, dy);
    EXPECT_EQ(dx, 30);  // no width: the raw delta
    EXPECT_EQ(dy, 40);
}

TEST(PathGeometry, RemoveSmallOutlinesAndChainHull) {
    CObList list;
    auto* small = new CComplexline;
    small->m_bClosed = 1;
    for (auto [x, y] : {std::pair{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}) small->m_listPoint.AddTail(CTPoint(x, y));
    auto* big = new CComplexline;
    big->m_bClosed = 1;
    for (auto [x, y] : {std::pair{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}) big->m_listPoint.AddTail(CTPoint(x, y));
    list.AddTail(small);
    list.AddTail(big);
    // The limit of 2 drops the outline with sides of 1000 and keeps the one with sides of 2000,
    // which remains the same object in the list.
    g_RemoveSmallOutlines(list, 2);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHead(), big);
    delete big;

    CList<CTPoint, CTPoint> pts = Path({CTPoint(0, 0), CTPoint(0, 1000), CTPoint(1000, 1000), CTPoint(1000, 0)});
    CList<CTPoint, CTPoint> out;
    g_GetPointsChainHull(pts, out);
    std::vector<CTPoint> v = Points(out);
    // One chain goes from (0, 0) over the two far corners to (1000, 0), the other straight back.
    // Each keeps both of its ends, so the two shared corners appear twice: 4 + 2 = 6 points.
    const int expected[][2] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}, {1000, 0}, {0, 0}};
    ASSERT_EQ(v.size(), 6u);
    for (size_t i = 0; i < 6; ++i) ExpectXY(v[i], expected[i][0], expected[i][1], "chain hull");
}
