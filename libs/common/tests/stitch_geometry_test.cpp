/*
 * Checks the plane geometry helpers that work on stitch points: angles, points along a segment,
 * crossings, circles through three points, cubic curves and bounding boxes. The tests build their
 * input from literals, call the global functions and compare the results with numbers that can be
 * worked out by hand, so they share no changing state and need no order. Results that arrive in a
 * CList go through Points to become indexable. Control points that a helper returns are evaluated
 * with CubicAt, so a curve is judged by where it runs and not by its exact controls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/stitchgeom.h"

namespace {

const double kPi = 3.14159265358979323846;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// GetNext returns the element at p and moves p on, so the loop ends when p turns null after the
// tail. An empty list starts with null and gives an empty vector.
std::vector<dPOINT> Points(const CList<dPOINT>& l) {
    std::vector<dPOINT> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// Bernstein form of a cubic: the four weights sum to 1, t = 0 gives a and t = 1 gives d. Just x
// and y are blended, so nType and bSelect of the inputs do not reach the result.
dPOINT CubicAt(const dPOINT& a, const dPOINT& b, const dPOINT& c, const dPOINT& d, double t) {
    double u = 1 - t;
    return dPOINT(u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x,
                  u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y);
}

// Angles are expected from 0 up to, but not including, 2 pi, so straight down is 3 pi / 2 and not
// -pi / 2. The functions report a missing direction differently: -1 for points 1e-7 apart, -2 pi
// for a zero vector and 0 for equal points in the acos variant. A caller that swaps one for
// another must change its test too.
TEST(StitchAngles, DirectionAndQuadrantRules) {
    struct Case {
        dPOINT b;
        double want;
    } dir[] = {{{0, 1}, kPi / 2}, {{0, -1}, 3 * kPi / 2}, {{-1, 0}, kPi}, {{1, -1}, 7 * kPi / 4},
               {{1, 1}, kPi / 4}, {{1e-7, 0}, -1.0}};
    for (const Case& c : dir) EXPECT_NEAR(g_GetDirectionAngle(dPOINT(0, 0), c.b), c.want, 1e-12) << c.b.x << "," << c.b.y;

    struct Vec {
        double dx, dy, want;
    } atanCases[] = {{0, 0, -2 * kPi}, {-1, 0, kPi}, {1, 0, 0}, {0, 2, kPi / 2}, {0, -2, 3 * kPi / 2},
                     {1, 1, kPi / 4}, {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4}, {1, -1, 7 * kPi / 4}};
    for (const Vec& v : atanCases) EXPECT_NEAR(g_GetVectorAngleAtan(v.dx, v.dy), v.want, 1e-12) << v.dx << "," << v.dy;

    // 3 pi / 4 and 5 pi / 4 have the same cosine, so a vector in the lower half shows that the
    // sign of y is taken into account.
    EXPECT_NEAR(g_GetVectorAngleAcos(dPOINT(0, 0), dPOINT(-1, -1)), 5 * kPi / 4, 1e-12);
    EXPECT_EQ(g_GetVectorAngleAcos(dPOINT(3, 3), dPOINT(3, 3)), 0.0);
    EXPECT_NEAR(g_GetSegmentAngle(0, 0, 0, -1), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(g_GetSegmentAngle(0, 0, -1, 0), kPi, 1e-12);
}

TEST(StitchAngles, SweepsAndTurns) {
    // The first argument picks the direction. From pi / 2 to 0, flag 0 goes with falling angles
    // and covers pi / 2, while flag 1 goes the long way round with rising angles and covers 3 pi /
    // 2.
    EXPECT_NEAR(g_GetSweepAngle(0, kPi / 2, 0), kPi / 2, 1e-12);
    EXPECT_NEAR(g_GetSweepAngle(1, kPi / 2, 0), 3 * kPi / 2, 1e-12);
    // -pi/2 and 5pi/2 are first brought to 3pi/2 and pi/2.
    EXPECT_NEAR(g_GetSweepAngle(0, -kPi / 2, 5 * kPi / 2), g_GetSweepAngle(0, 3 * kPi / 2, kPi / 2), 1e-12);
    // After normalising, this runs from pi / 2 up to 3 pi / 2, which is a sweep of pi.
    EXPECT_NEAR(g_GetSweepAngle(1, 5 * kPi / 2, -kPi / 2), kPi, 1e-12);
    EXPECT_EQ(g_GetSweepAngle(2, 1.0, 2.0), 0.0);

    dPOINT v(5, 5);
    // The result is the angle between the two arms at v, not the change of heading: going straight
    // on gives pi, and doubling back on the same side gives 0.
    EXPECT_NEAR(g_GetTurnAngle(dPOINT(0, 5), v, dPOINT(9, 5)), kPi, 1e-12);
    EXPECT_NEAR(g_GetTurnAngle(dPOINT(9, 5), v, dPOINT(12, 5)), 0.0, 1e-12);
    EXPECT_NEAR(g_GetTurnAngle(dPOINT(9, 5), v, dPOINT(5, 0)), kPi / 2, 1e-12);
    EXPECT_NEAR(g_GetAngleAtVertex(dPOINT(9, 5), v, dPOINT(5, 9)), kPi / 2, 1e-12);
}

TEST(StitchPoints, TowardExtendRotate) {
    dPOINT a(1, 1, 2, 7), b(4, 5), out(0, 0, 9, 9);
    // From a to b is (3, 4) with length 5, so the unit step is (0.6, 0.8). Distance 10 from a
    // gives (1 + 6, 1 + 8), past b, and -5 goes backwards to (-2, -3).
    EXPECT_TRUE(g_GetPointToward(a, b, 10, out));
    EXPECT_NEAR(out.x, 7, 1e-12);
    EXPECT_NEAR(out.y, 9, 1e-12);
    EXPECT_TRUE(g_GetPointToward(a, b, -5, out));
    EXPECT_NEAR(out.x, -2, 1e-12);
    // Equal points give no direction: the call returns false but still overwrites out with the
    // start point, so out is usable either way.
    EXPECT_FALSE(g_GetPointToward(a, a, 3, out));
    EXPECT_EQ(out, a);

    // The distance counts from b here, not from a: 4 + 0.6 * 5 = 7.
    EXPECT_TRUE(g_ExtendSegmentEnd(a, b, 5, out));
    EXPECT_NEAR(out.x, 7, 1e-12);
    EXPECT_FALSE(g_ExtendSegmentEnd(b, b, 5, out));
    EXPECT_EQ(out, b);

    dPOINT p(1, 0);
    // The point is changed in place. A positive angle takes (1, 0) to (0, -1), which is clockwise
    // when y points up.
    g_RotateDPointAbout(dPOINT(0, 0), p, kPi / 2);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, -1, 1e-12);

    double d = 0;
    EXPECT_EQ(g_DistOfTwoPtRef(a, b, d), 5.0);
    EXPECT_EQ(d, 5.0);
    // The last three arguments fit a line given by coefficients, 0x + 1y + 0 = 0, so the distance
    // from (3, 4) is its y value.
    EXPECT_EQ(g_PointLineDistance(3, 4, 0, 1, 0), 4.0);
}

TEST(StitchSegments, CrossingsAndTouches) {
    double x = 0, y = 0;
    EXPECT_TRUE(g_SegmentsIntersect(0, 0, 10, 10, 0, 10, 10, 0));
    EXPECT_FALSE(g_SegmentsIntersect(0, 0, 10, 0, 0, 1, 10, 1));   // parallel
    EXPECT_FALSE(g_SegmentsIntersect(0, 0, 10, 0, 2, 0, 5, 0));    // collinear
    // The lines through these segments meet at (8, 8), which is beyond the first segment's end at
    // (4, 4), so the limits of the segments must be tested as well.
    EXPECT_FALSE(g_SegmentsIntersect(0, 0, 4, 4, 6, 10, 10, 6));
    // A touch at P3 counts only for one orientation of the crossing.
    EXPECT_EQ(g_GetCrossPtOfTwoSegD(0, 0, 10, 0, 0, -5, 0, 5, x, y), 0);
    // Same two segments, sharing (0, 0), but with the second one running downwards. Swapping its
    // end points changes the answer from 0 to 1, so argument order matters to callers.
    EXPECT_EQ(g_GetCrossPtOfTwoSegD(0, 0, 10, 0, 0, 5, 0, -5, x, y), 1);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    // Collinear overlap answers P3.
    EXPECT_EQ(g_GetCrossPtOfTwoSegD(0, 0, 10, 0, 3, 0, 12, 0, x, y), 1);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(g_GetCrossPtOfTwoSegD(0, 0, 10, 10, 0, 10, 10, 0, x, y), 1);
    EXPECT_NEAR(x, 5, 1e-12);
}

TEST(StitchCircles, ThroughThreePoints) {
    double cx, cy, r;
    // The arguments are three x values followed by three y values, not x, y pairs: this call has
    // the points (0, 0), (1, 0) and (2, 0).
    EXPECT_EQ(g_GetCircleBy3Points(0, 1, 2, 0, 0, 0, cx, cy, r), -1);
    // A collinear middle point outside the other two has no circle either.
    EXPECT_EQ(g_GetCircleBy3Points(0, 2, 1, 0, 0, 0, cx, cy, r), -1);
    // Success is 0 here, for the points (1, 0), (0, 1) and (-1, 0). cx, cy and r start without a
    // value, so a failed call has to end the test before they are read.
    ASSERT_EQ(g_GetCircleBy3Points(1, 0, -1, 0, 1, 0, cx, cy, r), 0);
    EXPECT_NEAR(cx, 0, 1e-12);
    EXPECT_NEAR(cy, 0, 1e-12);
    EXPECT_NEAR(r, 1, 1e-12);

    dPOINT c;
    // This variant has other return codes: 1 for a circle, 0 for three distinct points on a line
    // and -1 when two points are equal.
    EXPECT_EQ(g_GetCircleCentre3(dPOINT(3, 0), dPOINT(0, 3), dPOINT(-3, 0), c), 1);
    EXPECT_NEAR(c.x, 0, 1e-12);
    EXPECT_NEAR(c.y, 0, 1e-12);
    EXPECT_EQ(g_GetCircleCentre3(dPOINT(0, 0), dPOINT(1, 0), dPOINT(2, 0), c), 0);
    EXPECT_EQ(g_GetCircleCentre3(dPOINT(0, 0), dPOINT(1, 0), dPOINT(1, 0), c), -1);
}

TEST(StitchCircles, ArcCubicsFollowTheCircle) {
    // A half circle of radius 10 through three points: both cubics stay on the circle.
    dPOINT p0(10, 0), p1(0, 10), p2(-10, 0), out[7];
    ASSERT_TRUE(g_ArcThrough3To2Cubics(p0, p1, p2, out));
    // The two cubics share out[3]: piece 0 uses out[0] to out[3] and piece 1 uses out[3] to
    // out[6]. A cubic for a quarter circle of radius 10 strays from it by about 0.003, well inside
    // the tolerance of 0.01.
    for (int piece = 0; piece < 2; ++piece) {
        for (double t : {0.25, 0.5, 0.75}) {
            dPOINT q = CubicAt(out[3 * piece], out[3 * piece + 1], out[3 * piece + 2], out[3 * piece + 3], t);
            EXPECT_NEAR(std::hypot(q.x, q.y), 10.0, 0.01) << piece << " " << t;
        }
    }
    dPOINT controls[4];
    // The points go in as p2, p1, p0, yet the controls come out for the way from p0 to p2: the
    // first pair belongs to p0-p1 and the second to p1-p2. The end points are not part of the
    // array.
    g_GetCurveControlsThrough3(controls, p2, p1, p0);
    dPOINT q = CubicAt(p0, controls[0], controls[1], p1, 0.5);
    EXPECT_NEAR(std::hypot(q.x, q.y), 10.0, 0.01);
    q = CubicAt(p1, controls[2], controls[3], p2, 0.5);
    EXPECT_NEAR(std::hypot(q.x, q.y), 10.0, 0.01);

    dPOINT arc[4];
    // Here the four results include the arc's ends, (10, 0) and (0, 10), so arc can be evaluated
    // without adding points.
    g_ArcToCubicControls(10, 0, kPi / 2, arc, 0, 0, 10);
    EXPECT_NEAR(arc[0].x, 10, 1e-12);
    EXPECT_NEAR(arc[3].y, 10, 1e-12);
    q = CubicAt(arc[0], arc[1], arc[2], arc[3], 0.5);
    EXPECT_NEAR(std::hypot(q.x, q.y), 10.0, 0.01);
}

TEST(StitchCircles, DegenerateTriples) {
    struct Case {
        dPOINT a, b, c;
        bool want;
    } cases[] = {
        {{0, 0}, {5, 0}, {10, 0}, true},    // straight: midpoint controls
        {{0, 0}, {0, 0}, {10, 0}, false},   // two equal points
        {{0, 0}, {10, 0}, {5, 0}, false},   // collinear, middle point outside
    };
    // The output is filled even when the call returns false, with both controls of a piece at the
    // midpoint of its ends. For (0, 0), (10, 0), (5, 0) the controls lie at x = 5 and x = 7.5.
    for (const Case& c : cases) {
        dPOINT mid = c.b, out[7];
        EXPECT_EQ(g_ArcThrough3To2Cubics(c.a, mid, c.c, out), c.want);
        EXPECT_EQ(out[0], c.a);
        EXPECT_EQ(out[6], c.c);
        EXPECT_NEAR(out[1].x, (c.a.x + c.b.x) / 2, 1e-12);
        EXPECT_EQ(out[1], out[2]);
        EXPECT_NEAR(out[4].x, (c.b.x + c.c.x) / 2, 1e-12);
        EXPECT_EQ(out[4], out[5]);
    }
    dPOINT three[3] = {dPOINT(0, 0), dPOINT(0, 0), dPOINT(4, 0)}, alt[4];
    EXPECT_FALSE(g_ArcThrough3To2CubicsAlt(three, alt));
    // alt holds four controls without end points, so index 2 is the first control of the second
    // piece: the midpoint of 0 and 4.
    EXPECT_EQ(alt[2].x, 2.0);
}

TEST(StitchCubics, SplitAtAndHalf) {
    double p0[2] = {0, 0}, c1[2] = {0, 8}, c2[2] = {8, 8}, p3[2] = {8, 0}, out[14];
    // The parameter must lie strictly between 0 and 1, as an end value would leave one half
    // without length.
    EXPECT_FALSE(g_SplitCubicAt(p0, c1, c2, p3, 0.0, out));
    EXPECT_FALSE(g_SplitCubicAt(p0, c1, c2, p3, 1.0, out));
    EXPECT_FALSE(g_SplitCubicAt(p0, nullptr, c2, p3, 0.5, out));
    ASSERT_TRUE(g_SplitCubicAt(p0, c1, c2, p3, 0.5, out));
    // Repeated halving: the sides of the control polygon give (0, 4), (4, 8), (8, 4), these give
    // (2, 6), (6, 6), and these the split point (4, 6). The seven points are the two halves with
    // the split point stored once.
    const double want[14] = {0, 0, 0, 4, 2, 6, 4, 6, 6, 6, 8, 4, 8, 0};
    for (int i = 0; i < 14; ++i) EXPECT_DOUBLE_EQ(out[i], want[i]) << i;

    dPOINT a(0, 0, 1, 5), b(0, 8), c(8, 8), d(8, 0, 2, 6);
    CList<dPOINT> half;
    // The end points are modified by the call: bSelect of a and d goes from 5 and 6 to 0, while
    // nType is carried into the list. The split point at index 3 gets bSelect 1.
    g_SplitCubicAtHalf(a, b, c, d, half);
    std::vector<dPOINT> h = Points(half);
    ASSERT_EQ(h.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(h[i].x, want[2 * i]);
        EXPECT_DOUBLE_EQ(h[i].y, want[2 * i + 1]);
    }
    EXPECT_EQ(h[0].nType, 1);
    EXPECT_EQ(h[3].bSelect, 1);
    EXPECT_EQ(h[6].nType, 2);
    EXPECT_EQ(h[6].bSelect, 0);
    EXPECT_EQ(a.bSelect, 0);  // the input end points lose their marker
    EXPECT_EQ(d.bSelect, 0);
}

TEST(StitchCubics, FlattenStraightCubicGivesUnitSteps) {
    CList<dPOINT> out;
    // Evenly spaced controls make x = 21t, so 21 equal steps give x = 0, 1, ... 21. Flattened
    // points lose the nType of the input, and bSelect is 1 on inner points and 0 on the two ends.
    g_FlattenCubicBezier(dPOINT(0, 0, 1, 3), dPOINT(7, 0), dPOINT(14, 0), dPOINT(21, 0, 2, 3), out);
    std::vector<dPOINT> p = Points(out);
    ASSERT_EQ(p.size(), 22u);
    for (int i = 0; i < 22; ++i) {
        EXPECT_NEAR(p[i].x, i, 1e-9);
        EXPECT_EQ(p[i].nType, 0);
        EXPECT_EQ(p[i].bSelect, (i == 0 || i == 21) ? 0 : 1);
    }
}

TEST(StitchCubics, ChainsAndCurvePaths) {
    CList<dPOINT> chain, out;
    // Seven points make two cubics that share the one at x = 21. With 22 points for each and the
    // joint counted once, 43 remain.
    for (int i = 0; i <= 6; ++i) chain.AddTail(dPOINT(7.0 * i, 0));
    chain.AddTail(dPOINT(99, 99));  // an incomplete group ends the chain
    out.AddTail(dPOINT(0, 0));
    g_FlattenBezierChain(chain, out);
    std::vector<dPOINT> p = Points(out);
    ASSERT_EQ(p.size(), 43u);  // the joints once, the old tail replaced
    for (size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i].x, (double)i, 1e-9);

    // corner, cubic (kind 1 + two controls), corner end
    CList<dPOINT> path, flat;
    path.AddTail(dPOINT(-5, 0));
    path.AddTail(dPOINT(0, 0, 1));
    path.AddTail(dPOINT(7, 0, 3));
    path.AddTail(dPOINT(14, 0, 3));
    path.AddTail(dPOINT(21, 0));
    path.AddTail(dPOINT(21, 5));
    // The cubic's end (21, 0) is output as part of the curve and not again as a corner, which
    // leaves index 23 for (21, 5).
    g_FlattenCurveDPointList(path, 0, flat);
    p = Points(flat);
    ASSERT_EQ(p.size(), 1u + 22u + 1u);
    EXPECT_EQ(p[0].x, -5);
    EXPECT_NEAR(p[22].x, 21, 1e-9);
    EXPECT_EQ(p[23].y, 5);
    for (const dPOINT& q : p) EXPECT_EQ(q.nType, 0);

    // Closed: the last cubic takes its end from the head; an open cut-short cubic is dropped.
    CList<dPOINT> ring, closed, open;
    ring.AddTail(dPOINT(0, 0));
    ring.AddTail(dPOINT(10, 0, 1));
    ring.AddTail(dPOINT(10, 10, 3));
    ring.AddTail(dPOINT(0, 10, 3));
    g_FlattenCurveDPointList(ring, 1, closed);
    p = Points(closed);
    ASSERT_EQ(p.size(), 1u + 22u);
    EXPECT_NEAR(p.back().x, 0, 1e-9);
    EXPECT_NEAR(p.back().y, 0, 1e-9);
    // Read as open, the same points give the cubic no end point, so two points come out where the
    // closed reading gave 23.
    g_FlattenCurveDPointList(ring, 0, open);
    EXPECT_EQ(open.GetCount(), 2);
}

TEST(StitchBoxes, PointAndStitchLists) {
    CList<dPOINT> pts;
    dPOINT box[3] = {dPOINT(1, 1), dPOINT(1, 1), dPOINT(1, 1)};
    // The box starts at (1, 1) so that an empty list is seen to reset it and not to leave old
    // values.
    g_GetBoundBoxOfDPointList(pts, box);
    EXPECT_EQ(box[0], dPOINT());
    EXPECT_EQ(box[2], dPOINT());
    pts.AddTail(dPOINT(-2, 3));
    pts.AddTail(dPOINT(4, -1));
    pts.AddTail(dPOINT(0, 7));
    g_GetBoundBoxOfDPointList(pts, box);
    // The box holds the minimum, the maximum and the centre, in this order: (-2 + 4) / 2 = 1 and
    // (-1 + 7) / 2 = 3.
    EXPECT_EQ(box[0], dPOINT(-2, -1));
    EXPECT_EQ(box[1], dPOINT(4, 7));
    EXPECT_EQ(box[2], dPOINT(1, 3));

    CList<STITCH_PT> st;
    st.AddTail(STITCH_PT(5, 5));
    st.AddTail(STITCH_PT(-5, 1));
    g_GetBoundBoxOfDPointList(st, box);
    EXPECT_EQ(box[0], dPOINT(-5, 1));
    EXPECT_EQ(box[2], dPOINT(0, 3));

    // The curve box follows the flattened curve, not its control points.
    CList<dPOINT> curve;
    curve.AddTail(dPOINT(0, 0, 1));
    curve.AddTail(dPOINT(0, 8, 3));
    curve.AddTail(dPOINT(8, 8, 3));
    curve.AddTail(dPOINT(8, 0));
    g_GetBoundBoxOfCurveList(curve, box);
    // The height is 24t(1 - t), which peaks at 6 for t = 0.5 although the controls lie at 8. The
    // tolerance allows for sampled points that miss the peak.
    EXPECT_NEAR(box[1].y, 6.0, 0.05);
}

TEST(StitchSegments, PointsAlongSegment) {
    STITCH_PT a(0, 0, 3, 1), b(10, 0, 4, 2);
    a.nAttrCode = 7;
    struct Case {
        double s, o;
        std::vector<double> inner;
    } cases[] = {
        {3, 0, {3, 6}},      // round(3.33) = 3 pieces
        {3, 1, {2, 5}},
        {4, 0, {4}},         // 2.5: the half rounds down
        {2.5, 0, {2.5, 5, 7.5}},
        {0, 0, {}}, {-1, 0, {}}, {std::numeric_limits<double>::quiet_NaN(), 0, {}},
    };
    // The spacing is not stretched to fit the length of 10: with 3, inner points lie at 3 and 6
    // and the last piece is 4 long. The offset moves them back, so 1 gives 2 and 5. A zero,
    // negative or NaN spacing gives just the two ends.
    for (const Case& c : cases) {
        CList<STITCH_PT> out;
        g_PointsAlongSegment(c.s, out, c.o, a, b);
        ASSERT_EQ((size_t)out.GetCount(), c.inner.size() + 2) << c.s;
        EXPECT_EQ(out.GetHead(), a);
        EXPECT_EQ(out.GetTail(), b);
        POSITION pos = out.GetHeadPosition();
        out.GetNext(pos);
        for (double x : c.inner) {
            const STITCH_PT& p = out.GetNext(pos);
            EXPECT_NEAR(p.x, x, 1e-12);
            EXPECT_EQ(p, STITCH_PT(p.x, p.y));  // all bytes 0
        }
    }
    CList<dPOINT> dout;
    g_PointsAlongSegment(5.0, dout, 0.0, dPOINT(0, 0), dPOINT(0, 20));
    // 20 / 5 = 4 pieces, so three inner points and the two ends.
    EXPECT_EQ(dout.GetCount(), 5);
}

}  // namespace
