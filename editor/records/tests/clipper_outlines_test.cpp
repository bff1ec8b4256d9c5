/*
 * Runs the polygon offsetting, uniting and open-path joining helpers on small integer shapes whose
 * results can be worked out by hand. Inputs are built as point lists, passed through one helper,
 * and judged by corner set, bounds, point count or winding direction. Offset amounts are in tenths
 * of the path's effect: an amount of 100 moves an outline by 1000 units. Lines that arrive in an
 * output list belong to the caller, so the tests release them with Free before the list is used
 * again.
 */
#include "records/clipper_outlines.h"
#include "records/tests/path_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

namespace {
// The corners run clockwise on the y-down screen, so Area2 of this input is positive, the opposite
// of what the helpers return.
CList<CTPoint, CTPoint> Square(int x0, int y0, int side) {
    return Path({CTPoint(x0, y0), CTPoint(x0 + side, y0), CTPoint(x0 + side, y0 + side), CTPoint(x0, y0 + side)});
}
// A set ignores order and repeats, so a comparison does not depend on where the contour starts or
// which way it runs.
std::set<std::pair<int, int>> XYSet(const CList<CTPoint, CTPoint>& list) {
    std::set<std::pair<int, int>> s;
    for (const CTPoint& p : Points(list)) s.insert({p.x, p.y});
    return s;
}
// Twice the signed area with y up; negative is counter-clockwise on the (y-down) screen.
long long Area2(const CList<CTPoint, CTPoint>& list) {
    std::vector<CTPoint> v = Points(list);
    long long a = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const CTPoint& p = v[i];
        // The modulo joins the last point back to the first, so the ring needs no repeated end
        // point.
        const CTPoint& q = v[(i + 1) % v.size()];
        // Products of two int coordinates can exceed 32 bits, so each is widened before it is
        // multiplied.
        a += (long long)p.x * q.y - (long long)q.x * p.y;
    }
    return a;
}
// GetNext moves pos on before the line is deleted. RemoveAll then drops the pointers, which would
// otherwise dangle in a list that the next call fills.
void Free(CComplexlineList& l) {
    for (POSITION pos = l.GetHeadPosition(); pos;) delete l.GetNext(pos);
    l.RemoveAll();
}
// MFC exceptions are thrown as pointers and released with Delete. An exception of another type is
// not caught here and fails the test.
template <class F>
bool RaisesInvalidArg(F f) {
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}
}  // namespace

TEST(ClipperOutlines, PathConversions) {
    CList<CTPoint, CTPoint> l = Path({CTPoint(-5, 7, 2, 1), CTPoint(2000000000, -3)});
    // The two conversions treat their target differently: this one appends, so the point already
    // present stays at index 0 and three remain, while g_ClipperPathToList replaces the earlier
    // contents.
    ClipperLib::Path path = {{1, 1}};
    g_ListToClipperPath(l, path);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[1].X, -5);
    EXPECT_EQ(path[2].X, 2000000000LL);

    ClipperLib::Path wide = {{0x100000005LL, -1}};  // the low 32 bits come back
    CList<CTPoint, CTPoint> back = Path({CTPoint(9, 9)});
    g_ClipperPathToList(wide, back);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetHead().x, 5);
    EXPECT_EQ(back.GetHead().y, -1);
    EXPECT_EQ(back.GetHead().nType, 0);
}

TEST(ClipperOutlines, OffsetPathMiterAndRound) {
    CList<CTPoint, CTPoint> sq = Square(0, 0, 4000);
    // Only the last input point carries the type and the selection mark, yet every output point
    // must have them, whichever corner it came from.
    sq.GetTail().nType = 2;
    sq.GetTail().bSelect = 1;
    CList<CTPoint, CTPoint> out = Path({CTPoint(1, 1)});
    g_OffsetPathClipper(sq, 100, out, 0);
    EXPECT_EQ(XYSet(out), (std::set<std::pair<int, int>>{{-1000, -1000}, {5000, -1000}, {5000, 5000}, {-1000, 5000}}));
    for (const CTPoint& p : Points(out)) {
        EXPECT_EQ(p.nType, 2);
        EXPECT_EQ(p.bSelect, 1);
    }

    g_OffsetPathClipper(sq, 100, out, 1);
    // Mitred corners would give 4 points and cut corners 8, so more than 8 means that the corners
    // are really rounded.
    EXPECT_GT(out.GetCount(), 8);  // arcs at the corners
    for (const CTPoint& p : Points(out)) {
        // Each point lies on a side or on an arc of radius 1000 about a corner.
        const int cx = std::clamp(p.x, 0, 4000), cy = std::clamp(p.y, 0, 4000);
        // The clamped point is the nearest point of the original square, so the distance to it is
        // the offset at sides and corners alike. The tolerance covers integer coordinates and arcs
        // made of short chords.
        EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), 1000.0, 2.0) << p.x << "," << p.y;
    }

    // The sides move 3000 inward, but the centre is only 2000 away from each, so nothing is left.
    g_OffsetPathClipper(sq, -300, out, 0);  // shrinks away entirely
    EXPECT_TRUE(out.IsEmpty());

    CList<CTPoint, CTPoint> empty;
    EXPECT_TRUE(RaisesInvalidArg([&] { g_OffsetPathClipper(empty, 1, out, 0); }));
}

TEST(ClipperOutlines, OffsetToComplexLines) {
    // Clockwise on the screen; the copy comes back counter-clockwise from the first point.
    CList<CTPoint, CTPoint> sq = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(0, 1000)});
    CComplexlineList out;
    // An amount this small bypasses the offsetter and copies the outline, reversed where needed to
    // the common direction but still starting at its first point. Twice the amount, below, no
    // longer takes that path.
    g_OffsetToComplexLines(sq, 0.00005, out, 0);
    ASSERT_EQ(out.GetCount(), 1);
    CComplexline* copy = out.GetHead();
    EXPECT_EQ(copy->m_bClosed, 1);
    EXPECT_LT(Area2(copy->m_listPoint), 0);
    EXPECT_EQ(copy->m_listPoint.GetHead().x, 0);
    EXPECT_EQ(copy->m_listPoint.GetHead().y, 0);
    EXPECT_TRUE(copy->m_rcBound == CRect(0, 0, 1000, 1000));
    Free(out);

    g_OffsetToComplexLines(sq, 0.0001, out, 0);  // the offsetter runs: 0.001 units leave the square
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_TRUE(out.GetHead()->m_rcBound == CRect(0, 0, 1000, 1000));
    Free(out);

    // An hourglass shrunk inward falls apart into two contours.
    CList<CTPoint, CTPoint> glass =
        Path({CTPoint(0, 0), CTPoint(2000, 0), CTPoint(2000, 800), CTPoint(3000, 800), CTPoint(3000, 0), CTPoint(5000, 0),
              CTPoint(5000, 2000), CTPoint(3000, 2000), CTPoint(3000, 1200), CTPoint(2000, 1200), CTPoint(2000, 2000),
              CTPoint(0, 2000)});
    CList<CTPoint, CTPoint> first;
    // The bridge between the lobes is 400 high and loses 300 from each side, so it vanishes. The
    // lobes are 2000 wide and survive as two squares of 1400.
    g_OffsetPathClipper(glass, -30, first, 0);
    g_OffsetToComplexLines(glass, -30, out, 0);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(first.GetCount(), 4);  // only the first contour
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        CComplexline* line = out.GetNext(pos);
        EXPECT_EQ(line->m_bClosed, 1);
        EXPECT_LT(Area2(line->m_listPoint), 0);
    }
    Free(out);
}

TEST(ClipperOutlines, OffsetPrimitiveRingOrder) {
    CList<CTPoint, CTPoint> sq = Square(0, 0, 10000);
    // The leftmost x identifies a ring: an outline starting at x = 0 and moved inward by 200 has
    // its left edge at 200. The rings keep their list order in the result.
    auto bounds = [](CComplexlineList& l) {
        std::vector<int> lefts;
        for (POSITION pos = l.GetHeadPosition(); pos;) {
            CComplexline* line = l.GetNext(pos);
            EXPECT_TRUE(line->m_rcBound.IsRectNull());  // left for consumers to fill
            int left = INT32_MAX;
            for (const CTPoint& p : Points(line->m_listPoint)) left = std::min(left, p.x);
            lefts.push_back(left);
        }
        return lefts;
    };
    COffsetPara para;
    para.m_nOffsetType = 0;
    para.m_nSum = 3;
    // Each ring lies 20 * 10 = 200 units beyond the previous one, inward because the size is
    // negative.
    para.m_nSize = -20;
    para.m_nStitchDir = 0;
    CComplexlineList out;
    g_OffsetPrimitiveClipper(sq, para, out);
    EXPECT_EQ(bounds(out), (std::vector<int>{200, 400, 600}));
    Free(out);
    para.m_nStitchDir = 1;
    g_OffsetPrimitiveClipper(sq, para, out);
    EXPECT_EQ(bounds(out), (std::vector<int>{600, 400, 200}));
    Free(out);
    para.m_nSize = 20;
    // Direction 1 lists the innermost ring first for either sign: 600, 400, 200 when shrinking,
    // and -200, -400, -600 when growing.
    g_OffsetPrimitiveClipper(sq, para, out);
    EXPECT_EQ(bounds(out), (std::vector<int>{-200, -400, -600}));
    Free(out);

    COffsetPara steps;
    steps.m_nOffsetType = 1;
    // Only enabled steps count, and they add up: -10 gives 100, the disabled -99 is skipped, and
    // -30 leads on to 400. For this type direction 1 starts with the first step and direction 0
    // with the last, so shrinking rings come in the opposite order to type 0.
    const int enabled[8] = {1, 0, 1, 0, 0, 0, 0, 0};
    const int sizes[8] = {-10, -99, -30, 5, 5, 5, 5, 5};
    std::copy(enabled, enabled + 8, steps.m_bOffet);
    std::copy(sizes, sizes + 8, steps.m_nOffet);
    steps.m_nStitchDir = 1;
    g_OffsetPrimitiveClipper(sq, steps, out);
    EXPECT_EQ(bounds(out), (std::vector<int>{100, 400}));
    Free(out);
    steps.m_nStitchDir = 0;
    g_OffsetPrimitiveClipper(sq, steps, out);
    EXPECT_EQ(bounds(out), (std::vector<int>{400, 100}));
    Free(out);

    // An unknown direction or an unknown type adds no lines and raises nothing.
    steps.m_nStitchDir = 2;
    g_OffsetPrimitiveClipper(sq, steps, out);
    para.m_nOffsetType = 2;
    g_OffsetPrimitiveClipper(sq, para, out);
    EXPECT_TRUE(out.IsEmpty());

    para.m_nOffsetType = 0;
    para.m_nSize = 0;
    g_OffsetPrimitiveClipper(sq, para, out);
    EXPECT_EQ(bounds(out), (std::vector<int>{0, 0, 0}));  // the polygon's own contour, three times
    Free(out);
}

TEST(ClipperOutlines, UniteOverlappingLines) {
    // The points are taken by value, so each line owns its own copy and can be released with its
    // list.
    auto line = [](CList<CTPoint, CTPoint> pts) {
        auto* l = new CComplexline;
        l->m_bClosed = 1;
        l->m_listPoint.AddTail(&pts);
        return l;
    };
    CComplexlineList in, out;
    in.AddTail(line(Square(0, 0, 1000)));
    in.AddTail(line(Square(500, 500, 1000)));
    g_UniteOverlappingLines(in, out);
    ASSERT_EQ(out.GetCount(), 1);
    // Each square keeps three corners, and the two crossings of their sides add two points.
    EXPECT_EQ(out.GetHead()->m_listPoint.GetCount(), 8);
    EXPECT_LT(Area2(out.GetHead()->m_listPoint), 0);
    EXPECT_TRUE(out.GetHead()->m_rcBound == CRect(0, 0, 1500, 1500));
    EXPECT_EQ(in.GetHead()->m_listPoint.GetCount(), 4);  // the input is untouched
    Free(out);
    Free(in);

    // One inside the other without touching: both come back as copies.
    in.AddTail(line(Square(0, 0, 3000)));
    in.AddTail(line(Square(1000, 1000, 500)));
    g_UniteOverlappingLines(in, out);
    EXPECT_EQ(out.GetCount(), 2);
    // The output must hold new objects even for lines that were not united; sharing them would
    // make the two Free calls delete the same line twice.
    EXPECT_NE(out.GetHead(), in.GetHead());
    Free(out);
    Free(in);

    // Only the first and third cross: the second comes first, the union after it.
    in.AddTail(line(Square(0, 0, 1000)));
    in.AddTail(line(Square(5000, 5000, 100)));
    in.AddTail(line(Square(500, 500, 1000)));
    g_UniteOverlappingLines(in, out);
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_EQ(out.GetHead()->m_listPoint.GetHead().x, 5000);
    EXPECT_EQ(out.GetTail()->m_listPoint.GetCount(), 8);
    Free(out);
    Free(in);

    // Two crossing U shapes enclose a hole: outer and hole come back as two lines.
    in.AddTail(line(Path({CTPoint(0, 0), CTPoint(3000, 0), CTPoint(3000, 1000), CTPoint(1000, 1000), CTPoint(1000, 2000),
                          CTPoint(3000, 2000), CTPoint(3000, 3000), CTPoint(0, 3000)})));
    in.AddTail(line(Path({CTPoint(2000, 0), CTPoint(4000, 0), CTPoint(4000, 3000), CTPoint(2000, 3000), CTPoint(2000, 2500),
                          CTPoint(3500, 2500), CTPoint(3500, 500), CTPoint(2000, 500)})));
    g_UniteOverlappingLines(in, out);
    ASSERT_EQ(out.GetCount(), 2);
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        CComplexline* l = out.GetNext(pos);
        // The hole is not marked and has the same direction as the outer contour, so neither the
        // flag nor the winding tells the two apart.
        EXPECT_EQ(l->m_bHole, 0);
        EXPECT_LT(Area2(l->m_listPoint), 0);
    }
    Free(out);
    Free(in);

    // A bow tie crossing itself: its union comes out as two triangles touching at one point, which
    // must not be united again and again.
    in.AddTail(line(Path({CTPoint(0, 0), CTPoint(2000, 2000), CTPoint(2000, 0), CTPoint(0, 2000)})));
    // The square covers only the corner at (0, 0), so it merges with the left triangle. The right
    // one touches the result at (1000, 1000) and stays separate.
    in.AddTail(line(Square(-500, -500, 700)));
    g_UniteOverlappingLines(in, out);
    EXPECT_EQ(out.GetCount(), 2);
    Free(out);
    Free(in);
}

TEST(ClipperOutlines, JoinOpenPaths) {
    CComplexlineList out;
    CList<CTPoint, CTPoint> a = Path({CTPoint(0, 0, 2), CTPoint(5000, 0, 2)});
    CList<CTPoint, CTPoint> b = Path({CTPoint(5500, 0, 2), CTPoint(9000, 0, 2)});
    // The gap of 500 is bridged by keeping the end of the first path and dropping the start of the
    // second, so four points become three. The joint loses its type 2 and becomes 0.
    g_JoinOpenPaths(a, 0, b, 0, out);
    ASSERT_EQ(out.GetCount(), 1);
    std::vector<CTPoint> v = Points(out.GetHead()->m_listPoint);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1].x, 5000);
    EXPECT_EQ(v[1].nType, 0);
    EXPECT_EQ(v[2].x, 9000);
    EXPECT_EQ(out.GetHead()->m_bClosed, 0);
    Free(out);

    // Here the gap is 1000, which is too wide, and the output stays empty instead of receiving the
    // two paths unjoined.
    CList<CTPoint, CTPoint> far = Path({CTPoint(6000, 0), CTPoint(9000, 0)});
    g_JoinOpenPaths(a, 0, far, 0, out);
    EXPECT_TRUE(out.IsEmpty());

    CList<CTPoint, CTPoint> c = Path({CTPoint(0, 0, 2), CTPoint(3000, 0), CTPoint(3000, 3000)});
    CList<CTPoint, CTPoint> d = Path({CTPoint(3000, 3100), CTPoint(0, 3000), CTPoint(0, 100)});
    g_JoinOpenPaths(c, 0, d, 0, out);
    ASSERT_EQ(out.GetCount(), 1);
    v = Points(out.GetHead()->m_listPoint);
    // Both pairs of ends are 100 apart. The first path is reversed to end at (0, 0), the second
    // follows backwards without (0, 100), and its last point (3000, 3100) is dropped as the ring
    // closes on (3000, 3000).
    const int expected[][2] = {{3000, 3000}, {3000, 0}, {0, 0}, {0, 3000}};
    ASSERT_EQ(v.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
    }
    EXPECT_EQ(v[2].nType, 0);
    EXPECT_EQ(out.GetHead()->m_bClosed, 1);
    Free(out);

    CList<CTPoint, CTPoint> empty;
    EXPECT_TRUE(RaisesInvalidArg([&] { g_JoinOpenPaths(a, 0, empty, 0, out); }));
}
