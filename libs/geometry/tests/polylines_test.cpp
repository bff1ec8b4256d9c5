/*
 * Covers measuring, locating, snapping, crossing and containment on polylines, along with a few
 * rectangle helpers. Fill clears a list before loading it, so one list serves several cases, but
 * POSITION values taken from it hold only until the next Fill. Many functions report through
 * several outputs at once, and the tests check which of them are written when nothing is found.
 * Boundary cases dominate: exact tolerances, shared vertices, touching edges, and lists with one
 * point or none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "quorith/polylines.h"

typedef CList<CTPoint, CTPoint> TPList;

static void Fill(TPList& l, std::initializer_list<CTPoint> pts) {
    l.RemoveAll();
    for (const CTPoint& p : pts) l.AddTail(p);
}

// Compares coordinates alone; type and selection are checked separately where they matter.
static bool Same(const CTPoint& p, int x, int y) { return p.x == x && p.y == y; }

TEST(QuorithPolylines, LengthAreaOrientation) {
    TPList l;
    // The sum starts at 1e-15, so even an empty list has a nonzero length.
    EXPECT_EQ(g_GetPolylineLength(l), 1e-15);
    Fill(l, {CTPoint(0, 0), CTPoint(3, 4)});
    // The tiny start value survives at this size: doubles near 5 are about 8.9e-16 apart, so the
    // sum is one step above 5 and an exact comparison can see it.
    EXPECT_EQ(g_GetPolylineLength(l), 5 + 1e-15);
    double len;
    Fill(l, {CTPoint(0, 0), CTPoint(3, 4), CTPoint(3, 10)});
    g_GetPolylineLength(l, len);
    EXPECT_DOUBLE_EQ(len, 11);

    TPList sq, rev;
    Fill(sq, {CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(0, 1000)});
    Fill(rev, {CTPoint(0, 1000), CTPoint(1000, 1000), CTPoint(1000, 0), CTPoint(0, 0)});
    // Areas are scaled down by 1,000,000: 1000 * 1000 gives 1.0, and the triangle's 6,000,000
    // gives 6.0. The direction of travel does not change the sign.
    EXPECT_DOUBLE_EQ(g_GetAreaOfPolygon(sq), 1.0);
    EXPECT_DOUBLE_EQ(g_GetAreaOfPolygon(rev), 1.0);
    Fill(l, {CTPoint(0, 0), CTPoint(3000, 0), CTPoint(0, 4000)});
    EXPECT_DOUBLE_EQ(g_GetAreaOfPolygon(l), 6.0);
    Fill(l, {CTPoint(0, 0), CTPoint(1, 1)});
    EXPECT_EQ(g_GetAreaOfPolygon(l), 0);

    // The first outline runs in the order that g_GetDirectionOfPolygon reports as 0, but here it
    // gives 1, so the two codes are opposite. Two-point lists enclose no area and still depend on
    // their direction. In the last case a single product reaches 4e18, far beyond 32 bits.
    struct {
        std::initializer_list<CTPoint> pts;
        int want;
    } green[] = {
        {{CTPoint(0, 0), CTPoint(10, 0), CTPoint(10, 10), CTPoint(0, 10), CTPoint(0, 0)}, 1},
        {{CTPoint(0, 0), CTPoint(0, 10), CTPoint(10, 10), CTPoint(10, 0), CTPoint(0, 0)}, 0},
        {{CTPoint(0, 0), CTPoint(10, 0)}, 0},
        {{CTPoint(10, 0), CTPoint(0, 0)}, 1},
        {{CTPoint(5, 5)}, 1},
        {{CTPoint(0, 10), CTPoint(0, 0)}, 1},
        {{CTPoint(0, 0), CTPoint(0, 10)}, 0},
        // Large coordinates: the integer sums must not wrap.
        {{CTPoint(0, 2000000000), CTPoint(2000000000, 2000000000), CTPoint(2000000000, 0)}, 0},
    };
    for (auto& g : green) {
        Fill(l, g.pts);
        EXPECT_EQ(g_GreenOfPolyline(l), g.want) << l.GetCount() << " " << l.GetHead().x;
    }
}

TEST(QuorithPolylines, Reverse) {
    TPList l;
    Fill(l, {CTPoint(1, 1, 1, 1), CTPoint(2, 2, 2, 0), CTPoint(3, 3, 3, 1)});
    // Type and selection must travel with their points.
    g_InvertedOrderPolyline(l);
    ASSERT_EQ(l.GetCount(), 3);
    EXPECT_TRUE(Same(l.GetHead(), 3, 3) && l.GetHead().nType == 3 && l.GetHead().bSelect == 1);
    EXPECT_TRUE(Same(l.GetTail(), 1, 1) && l.GetTail().bSelect == 1);
}

TEST(QuorithPolylines, PointAtArcLength) {
    TPList l;
    Fill(l, {CTPoint(0, 0), CTPoint(10, 0), CTPoint(10, 10, 2, 1)});
    POSITION second = l.FindIndex(1), third = l.FindIndex(2);
    CTPoint out;
    POSITION seg = nullptr;
    // The length 15 covers the first segment and 5 of the second. The returned position is the end
    // of the segment reached, not its start, and an interpolated point has type 0.
    EXPECT_EQ(g_GetPointOfPolyline(l, 15, out, seg), 1);
    EXPECT_TRUE(Same(out, 10, 5) && out.nType == 0);
    EXPECT_EQ(seg, third);
    EXPECT_EQ(g_GetPointOfPolyline(l, 0, out, seg), 1);
    EXPECT_TRUE(Same(out, 0, 0));
    EXPECT_EQ(seg, second);
    // Beyond the total of 20 the call still succeeds: it gives the last point with its attributes
    // and a null position.
    EXPECT_EQ(g_GetPointOfPolyline(l, 25, out, seg), 1);
    EXPECT_TRUE(Same(out, 10, 10) && out.nType == 2 && out.bSelect == 1);
    EXPECT_EQ(seg, nullptr);
    seg = second;
    out = CTPoint(-1, -1);
    // Doubles near 20 are about 3.6e-15 apart, so the added 1e-15 is lost and this asks for
    // exactly the full length. That returns 0 and leaves out unchanged, unlike 25 above.
    EXPECT_EQ(g_GetPointOfPolyline(l, 20 + 1e-15, out, seg), 0);
    EXPECT_TRUE(Same(out, -1, -1));
    TPList empty;
    EXPECT_EQ(g_GetPointOfPolyline(empty, 5, out, seg), 0);

    TPList m;
    Fill(m, {CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000)});
    CTPoint p(1000, 500);
    // The result is a length along the polyline, not a distance from it: 1000 for the first
    // segment plus 500.
    EXPECT_DOUBLE_EQ(g_GetDisOfPointToPolyline(m, p), 1500);
    p = CTPoint(5000, 50);  // the first segment's extension passes within 100
    // The result is the length up to the segment's end minus the distance from that end to p.
    // Nothing clamps it, so here it is about -3000.
    EXPECT_DOUBLE_EQ(g_GetDisOfPointToPolyline(m, p), 1000 - std::hypot(4000.0, 50.0));
    // The point is 500 from both lines, too far for either, and the result is 0.
    p = CTPoint(500, 500);
    EXPECT_EQ(g_GetDisOfPointToPolyline(m, p), 0);
}

TEST(QuorithPolylines, SnapToPolyline) {
    TPList l;
    Fill(l, {CTPoint(0, 0), CTPoint(10, 0, 1, 1), CTPoint(10, 10)});
    POSITION first = l.FindIndex(0), second = l.FindIndex(1), third = l.FindIndex(2);
    CTPoint out(0, 0, 6, 1);
    double d = -1;
    // p2 starts non-null to show that the call clears it. A hit inside a segment gives its start
    // in p1, null in p2 and its end in p3, and out keeps its own type and selection.
    POSITION p1 = nullptr, p2 = first, p3 = nullptr;
    EXPECT_EQ(g_FixPointAtPolyline(l, 5.0, CTPoint(5, 3), out, d, p1, p2, p3), 1);
    EXPECT_TRUE(Same(out, 5, 0) && out.nType == 6 && out.bSelect == 1);
    EXPECT_DOUBLE_EQ(d, 3);
    EXPECT_EQ(p1, first);
    EXPECT_EQ(p2, nullptr);
    EXPECT_EQ(p3, second);
    // The distance is exactly 3 and the comparison is strict, so this misses.
    EXPECT_EQ(g_FixPointAtPolyline(l, 3.0, CTPoint(5, 3), out), 0);

    // The first segment within tol wins, not the nearest.
    EXPECT_EQ(g_FixPointAtPolyline(l, 5.0, CTPoint(9, 1), out, d, p1, p2, p3), 1);
    EXPECT_DOUBLE_EQ(d, 1);
    EXPECT_EQ(p1, first);

    // p equal to the second point (x, y and kind).
    EXPECT_EQ(g_FixPointAtPolyline(l, 5.0, CTPoint(10, 0, 1), out, d, p1, p2, p3), 1);
    EXPECT_EQ(d, 0);
    EXPECT_TRUE(p1 == first && p2 == second && p3 == third);
    EXPECT_EQ(out.nType, 1);
    g_FixPointAtPolyline(l, CTPoint(10, 0, 1), out, d, p1, p2, p3);
    // The form without a tolerance reports 1e-15 for an exact match, where the form with one
    // reports 0.
    EXPECT_EQ(d, 1e-15);
    EXPECT_TRUE(p1 == first && p2 == second && p3 == third);
    // p equal to the last point: pos3 is the last point itself.
    g_FixPointAtPolyline(l, CTPoint(10, 10), out, d, p1, p2, p3);
    EXPECT_TRUE(p1 == second && p2 == third && p3 == third);
    // p equal to the first point.
    g_FixPointAtPolyline(l, CTPoint(0, 0), out, d, p1, p2, p3);
    // The first point has no predecessor, so p1 repeats it, just as p3 repeats the last point
    // above.
    EXPECT_TRUE(p1 == first && p2 == first && p3 == second);

    // Nearest form: the nearest segment, wherever it is.
    g_FixPointAtPolyline(l, CTPoint(12, 8), out, d, p1, p2, p3);
    EXPECT_TRUE(Same(out, 10, 8));
    EXPECT_DOUBLE_EQ(d, 2);
    EXPECT_TRUE(p1 == second && p2 == nullptr && p3 == third);
    EXPECT_DOUBLE_EQ(g_GetPointToPolylineOfDis(l, CTPoint(4, -3), out), 3);

    TPList one;
    Fill(one, {CTPoint(3, 4, 2, 1)});
    // The single point is 5 away, and the strict comparison rejects a tolerance of 5.0. With 5.01
    // the point is returned along with its type, and p1 and p3 both refer to it.
    EXPECT_EQ(g_FixPointAtPolyline(one, 5.0, CTPoint(0, 0), out), 0);
    EXPECT_EQ(g_FixPointAtPolyline(one, 5.01, CTPoint(0, 0), out, d, p1, p2, p3), 1);
    EXPECT_TRUE(out.nType == 2 && d == 5 && p1 == one.GetHeadPosition() && p3 == p1);
    TPList empty;
    // An empty list leaves out as it was, so a caller must set it beforehand or check for
    // emptiness.
    out = CTPoint(7, 7);
    g_FixPointAtPolyline(empty, CTPoint(0, 0), out);
    EXPECT_TRUE(Same(out, 7, 7));
    EXPECT_EQ(g_FixPointAtPolyline(empty, 5.0, CTPoint(0, 0), out), 0);
}

TEST(QuorithPolylines, DistanceBetweenPolylines) {
    TPList a, b;
    Fill(a, {CTPoint(0, 0), CTPoint(10, 0), CTPoint(20, 0)});
    Fill(b, {CTPoint(30, 10), CTPoint(15, 4), CTPoint(15, 40)});
    CTPoint pa(-1, -1), pb(-1, -1);
    // The closest pair is the inner vertex (15, 4) of b and a point inside a's second segment, so
    // comparing vertices alone would miss it.
    EXPECT_DOUBLE_EQ(g_GetTwoPolylineOfMinDis(a, b, pa, pb), 4);
    EXPECT_TRUE(Same(pa, 15, 0) && Same(pb, 15, 4));
    TPList one;
    Fill(one, {CTPoint(1, 1)});
    pa = CTPoint(-1, -1);
    // A list with one point has no segments to compare. The large start value comes back and pa is
    // not written, even though the point is just 1 away from a.
    EXPECT_EQ(g_GetTwoPolylineOfMinDis(a, one, pa, pb), 999999999999999.9);
    EXPECT_TRUE(Same(pa, -1, -1));
}

TEST(QuorithPolylines, Crossings) {
    TPList a, b, out;
    Fill(a, {CTPoint(0, 0, 1, 1), CTPoint(10, 10)});
    Fill(b, {CTPoint(0, 10), CTPoint(10, 0)});
    // The stray point shows that g_IntOfTwoPolyline clears its output list first. The crossing is
    // a new point and does not inherit type 1 or the selection from a.
    out.AddTail(CTPoint(99, 99));
    EXPECT_EQ(g_IntOfTwoPolyline(a, b, out), 1);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_TRUE(Same(out.GetHead(), 5, 5) && out.GetHead().nType == 0 && out.GetHead().bSelect == 0);

    // A zigzag crossing a horizontal line three times.
    TPList zig, line;
    Fill(zig, {CTPoint(0, -5), CTPoint(10, 5), CTPoint(20, -5), CTPoint(30, 5)});
    Fill(line, {CTPoint(-10, 1), CTPoint(40, 1)});
    // The zigzag meets y = 1 at x = 6, 14 and 26, once in each of its segments.
    EXPECT_EQ(g_IntOfTwoPolyline(zig, line, out), 3);
    EXPECT_EQ(g_IntOfTwoPolyline(zig, line), 3);
    EXPECT_EQ(g_IntOfTwoPolyline(line, zig), 1);  // segments of a that cross, not crossings
    EXPECT_EQ(g_IsTwoPolylineOfInt(zig, line), 1);
    TPList far;
    Fill(far, {CTPoint(-10, 100), CTPoint(40, 100)});
    EXPECT_EQ(g_IsTwoPolylineOfInt(zig, far), 0);
    EXPECT_EQ(g_IntOfTwoPolyline(zig, far), 0);

    TPList one, empty;
    Fill(one, {CTPoint(4, 4, 3, 1)});
    // A one-point second list is returned as it is, without testing whether it lies on the zigzag:
    // at x = 4 the zigzag is at y = -1. g_IsTwoPolylineOfInt gives 0 for the same pair.
    EXPECT_EQ(g_IntOfTwoPolyline(zig, one, out), 1);
    EXPECT_TRUE(Same(out.GetHead(), 4, 4) && out.GetHead().nType == 3);
    // The output is cleared even when the second list is empty.
    EXPECT_EQ(g_IntOfTwoPolyline(zig, empty, out), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(g_IntOfTwoPolyline(zig, one), 1);
    EXPECT_EQ(g_IntOfTwoPolyline(zig, empty), 0);
    EXPECT_EQ(g_IsTwoPolylineOfInt(zig, one), 0);
}

TEST(QuorithPolylines, LineAgainstPolyline) {
    TPList poly, out;
    Fill(poly, {CTPoint(0, 0), CTPoint(5, 0), CTPoint(10, 0)});
    CTPoint first(-1, -1, 3, 1);
    EXPECT_EQ(g_IntLineOfPolyline(CTPoint(5, -5), CTPoint(5, 5), poly, first), 1);
    EXPECT_TRUE(Same(first, 5, 0) && first.nType == 0 && first.bSelect == 0);
    out.AddTail(CTPoint(1, 1));
    // The line passes through the shared vertex (5, 0), and both segments report it, giving 2.
    // This function appends, so the list ends with 1 + 2 = 3 points.
    EXPECT_EQ(g_IntLineOfPolyline(CTPoint(5, -5), CTPoint(5, 5), poly, out), 2);
    EXPECT_EQ(out.GetCount(), 3);

    TPList zig;
    Fill(zig, {CTPoint(0, -5), CTPoint(10, 5), CTPoint(20, -5), CTPoint(30, 5)});
    // The return value counts the three crossings at x = 5, 15 and 25, while the single output
    // point holds the first.
    EXPECT_EQ(g_IntLineOfPolyline(CTPoint(-10, 0), CTPoint(40, 0), zig, first), 3);
    EXPECT_TRUE(Same(first, 5, 0));

    TPList cross;
    Fill(cross, {CTPoint(5, 5), CTPoint(5, -5)});
    CTPoint o(-1, -1, 2, 2);
    // The two points define an endless line: (0, 0) to (1, 0) reaches the segment at x = 5.
    EXPECT_EQ(g_IntLineOfPolyline2(CTPoint(0, 0), CTPoint(1, 0), cross, o), 1);
    EXPECT_TRUE(Same(o, 5, 0) && o.nType == 0);
    TPList par;
    Fill(par, {CTPoint(0, 3), CTPoint(10, 3)});
    EXPECT_EQ(g_IntLineOfPolyline2(CTPoint(0, 0), CTPoint(1, 0), par, o), 0);
    TPList col;
    Fill(col, {CTPoint(0, 0), CTPoint(10, 0)});
    // A segment lying on the line counts as a hit, whereas the parallel one above does not.
    EXPECT_EQ(g_IntLineOfPolyline2(CTPoint(0, 0), CTPoint(1, 0), col, o), 1);
    EXPECT_TRUE(Same(o, 0, 0));
    TPList miss;
    Fill(miss, {CTPoint(5, 5), CTPoint(5, 1)});  // the lines cross below the segment
    EXPECT_EQ(g_IntLineOfPolyline2(CTPoint(0, 0), CTPoint(1, 0), miss, o), 0);
}

TEST(QuorithPolylines, PointInPolygon) {
    TPList sq;
    Fill(sq, {CTPoint(0, 0), CTPoint(10, 0), CTPoint(10, 10), CTPoint(0, 10)});
    CList<CPoint, CPoint> csq;
    for (POSITION p = sq.GetHeadPosition(); p;) csq.AddTail(sq.GetNext(p).ToCPoint());
    float xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 10};
    // The edges at x = 0 and y = 0 count as inside, those at x = 10 and y = 10 as outside, so
    // squares placed side by side do not both claim a shared edge. The three overloads must agree
    // on this.
    struct { int x, y, want; } c[] = {{5, 5, 1}, {15, 5, 0}, {0, 5, 1}, {10, 5, 0}, {5, 0, 1}, {5, 10, 0}, {-1, 5, 0}};
    for (auto& k : c) {
        EXPECT_EQ(g_IsPointInPolygon(sq, CPoint(k.x, k.y)), k.want) << k.x << "," << k.y;
        EXPECT_EQ(g_IsPointInPolygon(csq, CPoint(k.x, k.y)), k.want);
        EXPECT_EQ(g_IsPointInPolygon(4, xs, ys, CPoint(k.x, k.y)), k.want);
    }
    TPList empty;
    EXPECT_EQ(g_IsPointInPolygon(empty, CPoint(0, 0)), 0);
    // Even-odd: the hole of a self-overlapping outline is outside.
    TPList ring;
    Fill(ring, {CTPoint(0, 0), CTPoint(30, 0), CTPoint(30, 30), CTPoint(0, 30), CTPoint(0, 0), CTPoint(10, 10),
                CTPoint(10, 20), CTPoint(20, 20), CTPoint(20, 10), CTPoint(10, 10)});
    // Going right from (15, 15) crosses x = 20 and x = 30, an even count, so it is outside. From
    // (5, 15) the crossings are at 10, 20 and 30, an odd count.
    EXPECT_EQ(g_IsPointInPolygon(ring, CPoint(15, 15)), 0);
    EXPECT_EQ(g_IsPointInPolygon(ring, CPoint(5, 15)), 1);
}

TEST(QuorithPolylines, PolygonInPolygon) {
    TPList outer, inner, crossing, outside;
    Fill(outer, {CTPoint(0, 0), CTPoint(100, 0), CTPoint(100, 100), CTPoint(0, 100), CTPoint(0, 0)});
    Fill(inner, {CTPoint(10, 10), CTPoint(90, 10), CTPoint(50, 90)});
    EXPECT_EQ(g_IsPolylineInPolyline(inner, outer, 1), 1);
    EXPECT_EQ(g_IsPolylineInPolyline(outer, inner, 1), 0);
    Fill(outside, {CTPoint(10, 10), CTPoint(200, 10)});
    EXPECT_EQ(g_IsPolylineInPolyline(outside, outer, 0), 0);
    // All vertices inside a concave outline, but an edge leaves it.
    TPList u;
    Fill(u, {CTPoint(0, 0), CTPoint(100, 0), CTPoint(100, 100), CTPoint(60, 100), CTPoint(60, 20), CTPoint(40, 20),
             CTPoint(40, 100), CTPoint(0, 100)});
    // Both ends lie in the arms of the U, and the edge between them crosses the notch from x = 40
    // to x = 60. Testing vertices alone would accept it.
    Fill(crossing, {CTPoint(20, 50), CTPoint(80, 50)});
    EXPECT_EQ(g_IsPolylineInPolyline(crossing, u, 0), 0);
    TPList empty;
    EXPECT_EQ(g_IsPolylineInPolyline(empty, outer, 0), 0);
}

TEST(QuorithPolylines, Rectangles) {
    CRect a(0, 0, 10, 10), b(10, 10, 20, 20), c(11, 0, 20, 10), e(5, 5, 5, 5), flat(0, 5, 10, 5);
    // Sharing just the corner (10, 10) counts as an intersection. The last argument is the value
    // to return when either rectangle has neither width nor height.
    EXPECT_EQ(g_IsRectIntersect(&a, &b, 7), 1);
    EXPECT_EQ(g_IsRectIntersect(&a, &c, 7), 0);
    EXPECT_EQ(g_IsRectIntersect(&e, &a, 7), 7);
    EXPECT_EQ(g_IsRectIntersect(&a, &e, 7), 7);
    EXPECT_EQ(g_IsRectIntersect(&flat, &a, 7), 1);  // zero height alone is not empty
    // The point is widened by 2 each way: 12 gives 10 to 14, which touches the edge at 10, while
    // 13 gives 11 to 15 and misses.
    EXPECT_EQ(g_IsRectIntersect(&a, CPoint(12, 5), 2, 7), 1);
    EXPECT_EQ(g_IsRectIntersect(&a, CPoint(13, 5), 2, 7), 0);
    EXPECT_EQ(g_IsRectIntersect(&e, CPoint(5, 5), 2, 7), 7);

    CRect in(1, 1, 9, 9);
    // Containment is strict, so a rectangle is not inside itself.
    EXPECT_EQ(g_IsRectInRect(&a, &a), 0);
    EXPECT_EQ(g_IsRectInRect(&in, &a), 1);

    CRect z(0, 0, 0, 0), r(1, 2, 3, 4);
    // The result goes into the first rectangle. One that is all zeros counts as empty and is
    // replaced, not merged, which would have pulled the result to (0, 0). A flat rectangle still
    // takes part in the union.
    g_UnionTwoRect(&z, &r);
    EXPECT_EQ(z, CRect(1, 2, 3, 4));
    CRect line(0, 0, 10, 0), big(5, 5, 20, 20);
    g_UnionTwoRect(&line, &big);
    EXPECT_EQ(line, CRect(0, 0, 20, 20));
    CRect keep(1, 1, 2, 2), zero(0, 0, 0, 0);
    // An all-zero second rectangle must likewise leave the first unchanged.
    g_UnionTwoRect(&keep, &zero);
    EXPECT_EQ(keep, CRect(1, 1, 2, 2));

    CRect g(0, 0, 10, 10);
    // The rectangle grows just where the point lies outside: left to -5 and bottom to 20.
    g_RectPtBound(g, tagPOINT{-5, 20});
    EXPECT_EQ(g, CRect(-5, 0, 10, 20));
    EXPECT_EQ(g_RectOfPoint(CPoint(5, 5), 3), CRect(2, 2, 8, 8));
}
