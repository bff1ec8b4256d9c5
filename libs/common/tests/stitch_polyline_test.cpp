/*
 * Checks the geometry that turns polylines and cubic chains into evenly spaced points and
 * stitches: resampling by step or count, flattening, index ranges, list conversion, zigzag passes
 * and curve fitting. Tests build a CList with the helpers, run one g_ function into an output
 * list, then copy that list into a vector to index it. A point of kind 3 is a cubic control, so a
 * cubic piece is a node, two controls and a node. Some functions append and others replace the
 * output, so tests that reuse a list call RemoveAll first, and a few put a stray point in it
 * beforehand to show that it gets cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/stitchgeom.h"
#include "common/stitchpoly.h"

namespace {

// Ordered comparisons with NaN are false, so a guard such as step <= 0 lets it through. It
// therefore gets its own case beside zero and negative values.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// GetNext returns the current element and moves p on; p turns null after the tail, which ends the
// loop. An empty list gives an empty vector.
std::vector<dPOINT> Points(const CList<dPOINT>& l) {
    std::vector<dPOINT> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

std::vector<STITCH_PT> Stitches(const CList<STITCH_PT>& l) {
    std::vector<STITCH_PT> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// Returned by value, and later assigned over an existing list, so CList has to support both here.
CList<dPOINT> List(std::initializer_list<dPOINT> pts) {
    CList<dPOINT> l;
    for (const dPOINT& p : pts) l.AddTail(p);
    return l;
}

// A quarter circle of radius 100 as one cubic piece.
CList<dPOINT> QuarterCircle() {
    // Control distance at which a cubic follows a quarter circle closely: about 55.23 for radius
    // 100. The curve strays from the true arc by less than 0.03, which is why the radius checks
    // allow 0.1.
    const double k = 0.5522847498 * 100;
    return List({dPOINT(100, 0, 1), dPOINT(100, k, 3), dPOINT(k, 100, 3), dPOINT(0, 100)});
}

// The ASSERT leaves only this helper when sizes differ; the calling test carries on. It protects
// the indexing in the loop below, not any indexing the caller does afterwards.
void ExpectXs(const std::vector<dPOINT>& p, const std::vector<double>& xs) {
    ASSERT_EQ(p.size(), xs.size());
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(p[i].x, xs[i], 1e-9) << i;
}

TEST(StitchResample, PolylineByStep) {
    CList<dPOINT> out;
    // The step is an upper limit: 10 / 3 is 3.33, rounded up to 4 pieces of 2.5. The input's kinds
    // and marks are not carried over; the first output point gets kind 100 instead.
    g_ResamplePolylineByStep(List({dPOINT(0, 0, 2, 1), dPOINT(10, 0, 1, 5)}), out, 3);
    std::vector<dPOINT> p = Points(out);
    ExpectXs(p, {0, 2.5, 5, 7.5, 10});
    EXPECT_EQ(p[0].nType, 100);
    EXPECT_EQ(p[0].bSelect, 0);
    EXPECT_EQ(p[4].nType, 0);  // the walk reached the end: no extra end point

    out.RemoveAll();
    // 9 / 3 is exact, so rounding up must not add a fourth piece.
    g_ResamplePolylineByStep(List({dPOINT(0, 0), dPOINT(9, 0)}), out, 3);
    ExpectXs(Points(out), {0, 3, 6, 9});

    // Along a bent line, across the corner.
    out.RemoveAll();
    // The path is 8 long, giving 4 pieces of 2. Distance is counted along the path, so point 2
    // lands on the corner (4, 0) and point 4 on the end.
    g_ResamplePolylineByStep(List({dPOINT(0, 0), dPOINT(4, 0), dPOINT(4, 4)}), out, 2);
    p = Points(out);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_NEAR(p[2].x, 4, 1e-9);
    EXPECT_NEAR(p[4].y, 4, 1e-9);
}

TEST(StitchResample, BadStepsGiveEndPointsOnly) {
    const dPOINT a(0, 0), b(10, 0);
    // 1e-7 is positive but would ask for a hundred million pieces over 10 units, so it has to be
    // treated like the invalid steps.
    for (double step : {0.0, -1.0, kNaN, 1e-7}) {
        SCOPED_TRACE(step);
        CList<dPOINT> out;
        // The inner point (5, 0) is dropped too: the fallback is the two end points, not a copy of
        // the input.
        g_ResamplePolylineByStep(List({a, dPOINT(5, 0), b}), out, step);
        EXPECT_EQ(out.GetCount(), 2);
        out.RemoveAll();
        g_ResampleCurvePolyline(List({a, b}), out, step, 10, 0.1);
        EXPECT_EQ(out.GetCount(), 2);
        out.RemoveAll();
        g_ResampleCubicByStep(QuarterCircle(), out, step, 10, 0.1);
        EXPECT_EQ(out.GetCount(), 2);
        out.RemoveAll();
        g_DivideSegmentEvenly(a, b, step, out);
        EXPECT_EQ(out.GetCount(), 2);
        CList<STITCH_PT> st;
        g_AppendRunBetween(STITCH_PT(0, 0), STITCH_PT(10, 0), step, st, 0);
        EXPECT_EQ(st.GetCount(), 2);
        st.RemoveAll();
        g_PointsAlongSegment(step, st, 0, STITCH_PT(0, 0), STITCH_PT(10, 0));
        EXPECT_EQ(st.GetCount(), 2);
    }
    // A tolerance that never flattens stops halving at depth 16.
    for (double tol : {0.0, -1.0, kNaN}) {
        CList<dPOINT> out;
        g_FlattenCubicChainByTolerance(QuarterCircle(), out, tol);
        // Sixteen halvings make 2^16 = 65536 pieces, and the shared joints leave 65536 + 1 points.
        EXPECT_EQ(out.GetCount(), 65537);
    }
}

TEST(StitchResample, CubicsStayOnTheCurveAtTheStep) {
    CList<dPOINT> out;
    g_ResampleCubicByStep(QuarterCircle(), out, 10, 10, 0.5);
    std::vector<dPOINT> p = Points(out);
    // 157 / 10 rounds up to 16 pieces, hence 17 points.
    ASSERT_GE(p.size(), 17u);  // the arc is 157 units long
    EXPECT_EQ(p.front().x, 100);
    EXPECT_EQ(p.back().y, 100);
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(std::hypot(p[i].x, p[i].y), 100, 0.1) << i;
        if (i) {
            // A chord is never longer than the arc it spans, so spacing along the curve also
            // bounds the straight distance.
            EXPECT_LE(std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y), 10.0 + 1e-9);
        }
    }

    // A corner piece, then the cubic: the joint appears once.
    CList<dPOINT> path = List({dPOINT(100, -20)});
    CList<dPOINT> arc = QuarterCircle();
    path.AddTail(&arc);
    out.RemoveAll();
    g_ResampleCurvePolyline(path, out, 10, 10, 0.5);
    p = Points(out);
    EXPECT_EQ(p[0].nType, 100);
    // The straight part runs from y = -20 to 0 in two steps of 10, so p[2] is the joint. A
    // repeated joint would make p[3] coincide with it, which the distance check after this rules
    // out.
    EXPECT_NEAR(p[2].y, 0, 1e-9);
    EXPECT_GT(std::hypot(p[3].x - p[2].x, p[3].y - p[2].y), 1.0);
    EXPECT_EQ(p.back().y, 100);
}

TEST(StitchResample, DivideSegment) {
    CList<dPOINT> out;
    // 10 / 4 is 2.5, so three pieces of 10 / 3. The end points keep their kind and mark, while the
    // inner point checked has mark 0.
    g_DivideSegmentEvenly(dPOINT(0, 0, 1, 4), dPOINT(10, 0, 2, 6), 4, out);
    std::vector<dPOINT> p = Points(out);
    ExpectXs(p, {0, 10.0 / 3, 20.0 / 3, 10});
    EXPECT_EQ(p[0].bSelect, 4);
    EXPECT_EQ(p[1].bSelect, 0);
    EXPECT_EQ(p[3].nType, 2);
    out.RemoveAll();
    g_DivideSegmentEvenly(dPOINT(0, 0), dPOINT(10, 0), 5, out);
    ExpectXs(Points(out), {0, 5, 10});

    out.RemoveAll();
    // The argument here counts points, not pieces. One point goes to the middle, three give both
    // ends and the middle, and zero gives nothing.
    g_DivideSegmentIntoCount(dPOINT(0, 0), dPOINT(10, 0), 1, out);
    ExpectXs(Points(out), {5});
    out.RemoveAll();
    g_DivideSegmentIntoCount(dPOINT(0, 0), dPOINT(10, 0), 3, out);
    ExpectXs(Points(out), {0, 5, 10});
    out.RemoveAll();
    g_DivideSegmentIntoCount(dPOINT(0, 0), dPOINT(10, 0), 0, out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(StitchResample, DividePolylineIntoExactCount) {
    CList<dPOINT> line = List({dPOINT(0, 0), dPOINT(5, 0, 0), dPOINT(6, 0, 3), dPOINT(7, 0, 3), dPOINT(10, 0)});
    for (int count = 2; count <= 9; ++count) {
        // The start offset may be zero, inside the path, or 20 on a path only 10 long; the number
        // of points must stay the requested count in each case.
        for (double first : {0.0, 1.5, 20.0}) {
            CList<dPOINT> out;
            g_DividePolylineIntoCount(line, count, out, first);
            EXPECT_EQ(out.GetCount(), count) << count << " " << first;
        }
    }
    CList<dPOINT> out;
    g_DividePolylineIntoCount(line, 3, out, 0);
    std::vector<dPOINT> p = Points(out);
    ExpectXs(p, {0, 5, 10});
    EXPECT_EQ(p[0].bSelect, 0);
    EXPECT_EQ(p[1].bSelect, 1);
    out.RemoveAll();
    // Unlike g_DivideSegmentIntoCount, a count of 1 gives the end of the path and not its middle.
    g_DividePolylineIntoCount(line, 1, out, 0);
    ExpectXs(Points(out), {10});
}

TEST(StitchResample, Lengths) {
    CList<dPOINT> line = List({dPOINT(0, 0), dPOINT(0, 3, 3), dPOINT(4, 3, 3), dPOINT(4, 0)});
    double len = -1;
    // The chord joins first and last point, (0, 0) to (4, 0), and comes back both as the result
    // and through len. Starting len at -1 shows that it is really written.
    EXPECT_EQ(g_GetChordLength(line, len), 4.0);
    EXPECT_EQ(len, 4.0);
    // With FALSE the controls count as plain vertices: 3 + 4 + 3 = 10.
    EXPECT_EQ(g_GetCurvePolylineLength(line, FALSE), 10.0);
    // Kind 1 on the head makes the four points a cubic piece. Its length must lie strictly between
    // the chord, 4, and the control polygon, 10.
    line.GetHead().nType = 1;
    double curve = g_GetCurvePolylineLength(line, TRUE);
    EXPECT_GT(curve, 4.0);
    EXPECT_LT(curve, 10.0);
    EXPECT_EQ(g_GetChordLength(List({dPOINT(1, 1)}), len), 0.0);
}

TEST(StitchCubicPieces, Flatten20AndSplitToList) {
    CList<dPOINT> list;
    // With controls at the thirds of a straight line, x is 21t. The 20 inner points at t = i / 21
    // therefore fall on whole numbers, and x equals the index. Point 10 carries mark 4; the marks
    // and kinds of the input ends are dropped.
    g_FlattenCubic20(dPOINT(0, 0, 1, 9), dPOINT(7, 0), dPOINT(14, 0), dPOINT(21, 0, 2, 9), list);
    std::vector<dPOINT> p = Points(list);
    ASSERT_EQ(p.size(), 22u);
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(p[i].x, (double)i, 1e-9);
        EXPECT_EQ(p[i].bSelect, i == 10 ? 4 : 0) << i;
        EXPECT_EQ(p[i].nType, 0);
    }

    CList<dPOINT> chain = QuarterCircle();
    std::vector<dPOINT> c = Points(chain);
    CList<dPOINT> host = List({c[0], c[3]});
    // The host starts with just the two end nodes, and five nodes are inserted after the given
    // position. The result is two cubics that share a node of kind 2 in the middle.
    g_FlattenCubicToList(c.data(), host, host.GetHeadPosition());
    p = Points(host);
    ASSERT_EQ(p.size(), 7u);
    const BYTE kinds[7] = {1, 3, 3, 2, 3, 3, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(p[i].nType, kinds[i]) << i;
    // The middle node is the first flattened point farthest from the chord (t = 10/21): on the
    // arc just before 45 degrees.
    EXPECT_NEAR(std::atan2(p[3].y, p[3].x), 10.0 / 21.0 * 1.5707963267948966, 0.01);
    EXPECT_NEAR(std::hypot(p[3].x, p[3].y), 100, 0.1);

    // A straight piece has no farthest point: it is split in the middle.
    CList<dPOINT> flatHost = List({dPOINT(0, 0, 1), dPOINT(21, 0)});
    dPOINT line[4] = {dPOINT(0, 0, 1), dPOINT(7, 0, 3), dPOINT(14, 0, 3), dPOINT(21, 0)};
    g_FlattenCubicToList(line, flatHost, flatHost.GetHeadPosition());
    // Distinguishes the true middle, t = 1/2 at x = 10.5, from flattened point 10, which would be
    // at x = 10.
    EXPECT_NEAR(Points(flatHost)[3].x, 10.5, 1e-9);
}

TEST(StitchCubicPieces, FlattenByTolerance) {
    dPOINT h[7];
    // The outer points keep their own marks and the five new ones get mark 3. The middle is (P0 +
    // 3P1 + 3P2 + P3) / 8: x = (24 + 8) / 8 = 4 and y = (24 + 24) / 8 = 6.
    g_SplitCubicHalf(dPOINT(0, 0, 1, 9), dPOINT(0, 8), dPOINT(8, 8), dPOINT(8, 0, 0, 7), h);
    EXPECT_EQ(h[0].bSelect, 9);
    for (int i = 1; i < 6; ++i) EXPECT_EQ(h[i].bSelect, 3);
    EXPECT_EQ(h[3], dPOINT(4, 6, 0, 3));
    EXPECT_EQ(h[6].bSelect, 7);
    // These points are collinear, yet 2.9 fails and 3 passes. The test thus limits the length of a
    // piece, not just its bend, and a value equal to the tolerance counts as flat.
    EXPECT_TRUE(g_IsCubicFlat(dPOINT(0, 0), dPOINT(1, 0), dPOINT(2, 0), dPOINT(3, 0), 3));
    EXPECT_FALSE(g_IsCubicFlat(dPOINT(0, 0), dPOINT(1, 0), dPOINT(2, 0), dPOINT(3, 0), 2.9));

    CList<dPOINT> out;
    // Halving gives powers of two: 32 pieces would be about 4.9 long, over the tolerance of 4, so
    // it goes on to 64 pieces and 65 points.
    g_FlattenCubicChainByTolerance(QuarterCircle(), out, 4.0);
    std::vector<dPOINT> p = Points(out);
    EXPECT_EQ(p.size(), 65u);  // 64 flat pieces of about 2.5 units
    for (const dPOINT& q : p) EXPECT_NEAR(std::hypot(q.x, q.y), 100, 0.1);

    // Corners copied; a cubic after a corner keeps its start node.
    CList<dPOINT> path = List({dPOINT(120, 0)});
    CList<dPOINT> arc = QuarterCircle();
    path.AddTail(&arc);
    path.AddTail(dPOINT(0, 120));
    out.RemoveAll();
    g_FlattenCurvesByTolerance(path, out);
    p = Points(out);
    ASSERT_EQ(p.size(), 1u + 65u + 1u);
    EXPECT_EQ(p[1].x, 100);
    EXPECT_EQ(p[65].y, 100);
    EXPECT_EQ(p[66].y, 120);
}

TEST(StitchRanges, CollectIndexRanges) {
    CList<dPOINT> pts;
    // x holds the index and the kind its parity, so each output point shows where it came from.
    // Mark 9 must be replaced by the function's own marks.
    for (int i = 0; i < 6; ++i) pts.AddTail(dPOINT(i, 0, (BYTE)(i % 2), 9));
    auto entry = [](int first, int last, BYTE kind) {
        GROUP_INDEX g;
        g.First = first;
        g.Last = last;
        g.Kind = kind;
        return g;
    };
    // Last is inclusive. Kind 1 closes the range by repeating its first point, and 255 marks the
    // final point written, the repeated one if there is one. An invalid range is skipped whole: 4
    // to 6 yields nothing, although points 4 and 5 exist.
    struct Case {
        GROUP_INDEX e;
        std::vector<double> xs;
        std::vector<BYTE> marks;
    } cases[] = {
        {entry(0, 3, 0), {0, 1, 2, 3}, {0, 0, 0, 255}},
        {entry(0, 3, 1), {0, 1, 2, 3, 0}, {0, 0, 0, 0, 255}},
        {entry(4, 6, 0), {}, {}},   // past the end
        {entry(3, 1, 0), {}, {}},   // backwards
        {entry(-1, 2, 0), {}, {}},
        {entry(5, 5, 0), {5}, {255}},
    };
    for (const Case& c : cases) {
        CList<GROUP_INDEX> entries;
        entries.AddTail(c.e);
        // The stray point (7, 7) must be gone afterwards, even when the entry yields nothing.
        CList<dPOINT> out = List({dPOINT(7, 7)});
        g_CollectIndexRanges(entries, pts, out);
        std::vector<dPOINT> p = Points(out);
        ExpectXs(p, c.xs);
        for (size_t i = 0; i < p.size() && i < c.marks.size(); ++i) {
            EXPECT_EQ(p[i].bSelect, c.marks[i]);
            EXPECT_EQ(p[i].nType, (BYTE)((int)p[i].x % 2));
        }
    }
}

TEST(StitchRanges, CopyContoursAndCrossings) {
    CList<dPOINT> pts;
    std::vector<POSITION> at;
    for (int i = 0; i < 6; ++i) at.push_back(pts.AddTail(dPOINT(i, i, 1, 2)));
    CList<GROUP_INFO> contours;
    GROUP_INFO g;
    g.First = at[1];
    g.Last = at[3];
    g.bGroupKind = 1;
    g.nSpare[2] = 5;
    contours.AddTail(g);
    g.First = at[4];
    g.Last = at[2];  // never reached: points copied, no entry
    contours.AddTail(g);
    CList<dPOINT> outPts;
    CList<GROUP_INFO> outContours;
    g_CopyContours(contours, pts, outPts, outContours);
    // Three points come from 1 to 3. The second contour walks forward from 4, never meets 2 and
    // stops at the end of the list after two more.
    EXPECT_EQ(outPts.GetCount(), 5);
    ASSERT_EQ(outContours.GetCount(), 1);
    const GROUP_INFO& c = outContours.GetHead();
    // The new entry has to hold positions in outPts, not in the source list; its kind and spare
    // fields are reset.
    EXPECT_EQ(outPts.GetAt(c.First).x, 1);
    EXPECT_EQ(outPts.GetAt(c.Last).x, 3);
    EXPECT_EQ(c.bGroupKind, 0);
    EXPECT_EQ(c.nSpare[2], 0);

    dPOINT x(0, 0, 3, 4);
    // Only the coordinates of x are written; the kind it had beforehand survives.
    EXPECT_TRUE(g_GetSegmentCrossing(dPOINT(0, 0), dPOINT(10, 10), dPOINT(0, 10), dPOINT(10, 0), x));
    EXPECT_NEAR(x.x, 5, 1e-12);
    EXPECT_EQ(x.nType, 3);
    // The lines would meet at (5, 5), but the first segment stops at (1, 1), so there is no
    // crossing.
    EXPECT_FALSE(g_GetSegmentCrossing(dPOINT(0, 0), dPOINT(1, 1), dPOINT(0, 10), dPOINT(10, 0), x));
    double xx, yy;
    EXPECT_TRUE(g_IntersectSegmentsXY(0, 0, 10, 10, 0, 10, 10, 0, xx, yy));
    EXPECT_NEAR(yy, 5, 1e-12);
}

TEST(StitchLists, AppendAndConvert) {
    CList<dPOINT> src = List({dPOINT(1, 0, 1, 4), dPOINT(2, 0, 2, 5), dPOINT(3, 0)});
    CList<dPOINT> dst = List({dPOINT(0, 0)});
    // A last argument of 0 appends the source back to front, leaving the source itself intact. 1
    // keeps the order, as in the first stitch conversion below.
    g_AppendDPointList(src, dst, 0);
    ExpectXs(Points(dst), {0, 3, 2, 1});
    EXPECT_EQ(Points(dst)[3].bSelect, 4);
    EXPECT_EQ(src.GetCount(), 3);

    CList<STITCH_PT> st;
    g_DPointListToStitches(src, 7, st, 1);
    g_DPointListToStitches(src, 1, st, 0);
    std::vector<STITCH_PT> s = Stitches(st);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].nStitchType, 0);  // type 7 is no type
    EXPECT_EQ(s[0].nAttrCode, 5);    // corner point
    EXPECT_EQ(s[1].nAttrCode, 0);    // marker 5 is no corner
    EXPECT_EQ(s[0].nMark, 1);
    EXPECT_EQ(s[3].x, 3);
    EXPECT_EQ(s[3].nStitchType, 1);

    CList<STITCH_PT> typed;
    STITCH_PT in(4, 4, 2, 2);
    in.nAttrCode = 33;
    in.nFuncCode = 4;
    in.nCount = 3;
    CList<STITCH_PT> one;
    one.AddTail(in);
    // Type and mark are set anew while the other codes and the count are carried over. Type 9,
    // like 7 above, falls back to 0. Both calls append to the same list.
    g_RetypeStitchList(one, 3, typed);
    g_RetypeStitchList(one, 9, typed);
    s = Stitches(typed);
    EXPECT_EQ(s[0].nStitchType, 3);
    EXPECT_EQ(s[0].nMark, 1);
    EXPECT_EQ(s[0].nAttrCode, 33);
    EXPECT_EQ(s[0].nFuncCode, 4);
    EXPECT_EQ(s[0].nCount, 3);
    EXPECT_EQ(s[1].nStitchType, 0);

    g_AppendStitchList(one, typed);
    EXPECT_EQ(typed.GetTail(), in);
    EXPECT_EQ(typed.GetCount(), 3);
}

TEST(StitchLists, RunBetween) {
    STITCH_PT a(0, 0, 3, 1), b(0, 0, 4, 2);
    a.nCount = 7;
    struct Case {
        double len, offset;
        std::vector<double> inner;
    } cases[] = {
        {10, 0, {4}},          // 2.5: the half does not round up
        {10.5, 0, {4, 8}},
        {6, 0, {}},            // 1.5 steps
        {0, 0, {}},            // A equal to B: A twice
        {10.5, 1, {3, 7}},     // the offset moves every inner point back
    };
    for (const Case& c : cases) {
        b.x = c.len;
        CList<STITCH_PT> out;
        // The number of steps is length / 4 rounded to nearest, with a half going down. Inner
        // points stand at multiples of 4 from A, so the remainder falls in the last gap: 10.5
        // gives 3 steps, points at 4 and 8, then a gap of 2.5. Offset 1 turns these into 3 and 7,
        // while the ends stay put.
        g_AppendRunBetween(a, b, 4, out, c.offset);
        std::vector<STITCH_PT> s = Stitches(out);
        ASSERT_EQ(s.size(), c.inner.size() + 2) << c.len;
        EXPECT_EQ(s.front(), a);
        EXPECT_EQ(s.back(), b);
        for (size_t i = 0; i < c.inner.size(); ++i) {
            EXPECT_NEAR(s[i + 1].x, c.inner[i], 1e-12);
            EXPECT_EQ(s[i + 1], STITCH_PT(s[i + 1].x, 0));  // every byte 0
        }
    }
}

TEST(StitchWave, Passes) {
    CList<dPOINT> A, B;
    for (int i = 0; i < 10; ++i) {
        A.AddTail(dPOINT(i, 0));
        B.AddTail(dPOINT(i, 1));
    }
    // Encodes a stitch as +index for side A, -(index + 1) for side B.
    auto run = [&](int W, int I, const CList<dPOINT>& a, const CList<dPOINT>& b) {
        STITCH_PARAM p;
        p.nZigzagWaveCount = W;
        p.nZigzagInterval = I;
        CList<STITCH_PT> out;
        out.AddTail(STITCH_PT(99, 99));
        g_BuildZigzagWavePasses(a, b, p, out);
        std::vector<int> v;
        for (const STITCH_PT& s : Stitches(out)) {
            EXPECT_EQ(s.nMark, 1);
            EXPECT_EQ(s.nStitchType, 0);
            v.push_back(s.y == 0 ? (int)s.x : -(int)s.x - 1);
        }
        return v;
    };
    // W = 1, I = 3: d = 4, h = 2. Pass 0: A0 B2 A4 B6 A8; pass 1, backwards: A1 B3 A5 B7 A9;
    // pass 2: A2 B4 A6 B8. A3, A7 and B0, B1 are in no pass.
    std::vector<int> got = run(1, 3, A, B);
    std::vector<int> want = {0, -3, 4, -7, 8, 9, -8, 5, -4, 1, 2, -5, 6, -9};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(run(1, 0, A, B).empty());
    EXPECT_EQ(run(0, 1, A, B), (std::vector<int>{0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5, -6, 6, -7, 7, -8, 8, -9, 9, -10}));
    EXPECT_EQ(run(-5, 1, A, B), run(0, 1, A, B));  // a negative W counts as 0
    // Fewer picks on side A: the rest of B follows.
    CList<dPOINT> shortA;
    shortA.AddTail(dPOINT(0, 0));
    EXPECT_EQ(run(0, 1, shortA, B), (std::vector<int>{0, -1, -2, -3, -4, -5, -6, -7, -8, -9, -10}));
    // A huge interval makes no more passes than there are points.
    EXPECT_EQ(run(0, 2000000000, shortA, shortA), (std::vector<int>{0}));
}

TEST(StitchCurveFit, NearNodesAndKinds) {
    CList<dPOINT> l = List({dPOINT(0, 0, 0, 6), dPOINT(0.4, 0, 2), dPOINT(0.8, 0, 1)});
    // Both near points merge into the head, which keeps mark 6 but ends with kind 1.
    g_RemoveNearNodes(l);
    ASSERT_EQ(l.GetCount(), 1);
    EXPECT_EQ(l.GetHead().nType, 1);
    EXPECT_EQ(l.GetHead().bSelect, 6);
    // The head is a control here. On absorbing the near node it is expected to become kind 1 with
    // mark 0.
    l = List({dPOINT(0, 0, 3, 6), dPOINT(0.5, 0, 0), dPOINT(5, 0)});
    g_RemoveNearNodes(l);
    EXPECT_EQ(l.GetCount(), 2);
    EXPECT_EQ(l.GetHead(), dPOINT(0, 0, 1, 0));

    // corner before a control -> 1; curve node before a corner -> 0; node between controls on
    // their line -> 2; the last node keeps its kind.
    l = List({dPOINT(0, 0, 0), dPOINT(1, 1, 3), dPOINT(2, 1, 3), dPOINT(3, 0, 0), dPOINT(4, -1, 3),
              dPOINT(5, -1, 3), dPOINT(6, 0, 1), dPOINT(7, 0, 1)});
    // Node 3 lies between controls (2, 1) and (4, -1). All three are on x + y = 3, so the joint is
    // smooth and gets kind 2.
    g_NormalizeNodeKinds(l, l.GetHeadPosition(), l.GetTailPosition());
    std::vector<dPOINT> p = Points(l);
    const BYTE want[8] = {1, 3, 3, 2, 3, 3, 0, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i].nType, want[i]) << i;

    // A digitised quarter circle becomes a curve between the same end points.
    CList<dPOINT> in, out;
    for (int i = 0; i <= 30; ++i) {
        double t = i / 30.0 * 1.5707963267948966;
        in.AddTail(dPOINT(100 * std::cos(t), 100 * std::sin(t)));
    }
    g_FitCurveToPolyline(in, out);
    p = Points(out);
    ASSERT_GE(p.size(), 2u);
    EXPECT_NEAR(p.front().x, 100, 0.01);
    EXPECT_NEAR(p.back().y, 100, 0.01);
    for (size_t i = 1; i < p.size(); ++i)
        if (p[i].nType != 3 && p[i - 1].nType != 3) {
            EXPECT_GE(std::hypot(p[i].x - p[i - 1].x, p[i].y - p[i - 1].y), 1.0);
        }
}

TEST(StitchConvert, CTPointListToDPointList) {
    CList<CTPoint, CTPoint> in;
    in.AddTail(CTPoint(100, 250, 0, 1));  // followed by a control point -> 1
    in.AddTail(CTPoint(200, 0, 3));
    in.AddTail(CTPoint(300, 0, 3));
    in.AddTail(CTPoint(400, 0, 2));       // followed by a corner -> 0
    in.AddTail(CTPoint(500, 0, 0));
    in.AddTail(CTPoint(600, 0, 2));       // the last point keeps its kind
    CList<dPOINT> out = List({dPOINT(9, 9)});
    // Coordinates are divided by 100, so (100, 250) becomes (1, 2.5), and the mark is copied.
    // Kinds are corrected from the following point, and the old content of out is dropped.
    g_CTPointListToDPointList(in, out);
    std::vector<dPOINT> p = Points(out);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0], dPOINT(1, 2.5, 1, 1));
    const BYTE kinds[6] = {1, 3, 3, 0, 0, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p[i].nType, kinds[i]) << i;
}

}  // namespace
