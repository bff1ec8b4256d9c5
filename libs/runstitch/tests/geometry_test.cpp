// The run library's geometry, list transforms, resamplers and adaptive flattening, on small
// paths worked out by hand.
#include "test_support.h"

namespace {

using namespace dravik;

TEST(DravikGeometry, DirectionAngles) {
    struct Case {
        double qx, qy, want;
    } cases[] = {
        {-1, -1, 5 * kPi / 4}, {0, -1, 3 * kPi / 2}, {1e-7, 1e-7, -1.0}, {1, 0, 0.0}, {0, 1, kPi / 2}, {-1, 0, kPi},
    };
    for (const Case& c : cases) EXPECT_NEAR(dravik::g_GetDirAngle(0, 0, c.qx, c.qy), c.want, 1e-12) << c.qx << "," << c.qy;
}

TEST(DravikGeometry, OwnAndKernelDirectionRulesLiveSideBySide) {
    // The library's rule says -1 for a zero vector, the kernel's 0; both are in this program.
    EXPECT_EQ(dravik::g_GetDirAngle(3, 4, 3, 4), -1.0);
    EXPECT_EQ(::g_GetDirAngle(dPOINT(3, 4), dPOINT(3, 4)), 0.0);
}

TEST(DravikGeometry, TurnAngles) {
    const dPOINT V(0, 0);
    EXPECT_NEAR(dravik::g_GetTurnAngle(V, dPOINT(0, 1), dPOINT(1, 0)), kPi / 2, 1e-12);
    EXPECT_NEAR(dravik::g_GetTurnAngle(V, dPOINT(1, 0), dPOINT(0, 1)), -kPi / 2, 1e-12);
    EXPECT_NEAR(dravik::g_GetTurnAngle(V, dPOINT(1, 0), dPOINT(-1, 0)), kPi, 1e-12);
    EXPECT_NEAR(dravik::g_GetTurnAngle(V, dPOINT(-1, 0), dPOINT(1, 0)), kPi, 1e-12);
}

TEST(DravikGeometry, MirrorAndShiftedLine) {
    dPOINT m;
    g_MirrorPtAboutLine(dPOINT(0, 0), dPOINT(1, 1), dPOINT(2, 0), m);  // about y = x
    EXPECT_NEAR(m.x, 0, 1e-9);
    EXPECT_NEAR(m.y, 2, 1e-9);
    g_MirrorPtAboutLine(dPOINT(5, 0), dPOINT(5, 9), dPOINT(2, 3), m);  // vertical line
    EXPECT_NEAR(m.x, 8, 1e-12);
    EXPECT_NEAR(m.y, 3, 1e-12);
    g_MirrorPtAboutLine(dPOINT(0, 2), dPOINT(4, 2), dPOINT(1, 5), m);  // horizontal line y = 2
    EXPECT_NEAR(m.x, 1, 1e-9);
    EXPECT_NEAR(m.y, -1, 1e-9);

    // y = 0 shifted by 2: away from the reference point (0, 5) without the flag, towards it with.
    LINE_EQ l;
    g_OffsetLineEquation(l, 0, 1, 0, 0, 5, 0, 2);
    EXPECT_DOUBLE_EQ(l.c, 2);  // y = -2
    g_OffsetLineEquation(l, 0, 1, 0, 0, 5, 1, 2);
    EXPECT_DOUBLE_EQ(l.c, -2);  // y = 2
    g_OffsetLineEquation(l, 0, -1, 0, 0, 5, 0, 2);
    EXPECT_GE(l.b, 0);
}

TEST(DravikGeometry, LengthsAndPointsAlongPolylines) {
    double d;
    const dPOINT X(0, 3), A(0, 0), B(0.5, 0);
    g_DistPtToLine(&X, &A, &B, d);  // A and B closer than 1: measured to B
    EXPECT_NEAR(d, std::hypot(0.5, 3), 1e-12);

    CList<dPOINT> cubic;
    AddPoints(cubic, {{0, 0, 1}, {0, 10, 3}, {10, 10, 3}, {10, 0, 0}});
    g_GetCurvePathLength(cubic, d);
    EXPECT_NEAR(d, std::sqrt(200.0) + 10, 1e-12);
    EXPECT_NEAR(g_GetDPointListLength(cubic), 30, 1e-12);

    CList<dPOINT> line;
    AddPoints(line, {{0, 0}, {3, 4}, {3, 10}});
    dPOINT p(-1, -1, 7, 9);
    ASSERT_TRUE(g_GetPtAtLengthOnPolyline(line, 5, p));  // exactly the first segment: its end
    EXPECT_EQ(Xy(p), Xy(dPOINT(3, 4)));
    EXPECT_EQ(p.nType, 7);  // the bytes stay
    EXPECT_FALSE(g_GetPtAtLengthOnPolyline(line, 11.5, p));
    EXPECT_EQ(Xy(p), Xy(dPOINT(3, 4)));
}

TEST(DravikGeometry, BezierParameterNearAPoint) {
    const dPOINT c[4] = {dPOINT(0, 0), dPOINT(10, 0), dPOINT(20, 0), dPOINT(30, 0)};
    double t = -1;
    ASSERT_TRUE(g_FindBezierParamNearPt(c, dPOINT(15, 0.5), 0.6, &t));
    EXPECT_NEAR(t, 0.5, 0.02);
    EXPECT_FALSE(g_FindBezierParamNearPt(c, dPOINT(15, 5), 1.0, nullptr));
    EXPECT_FALSE(g_FindBezierParamNearPt(c, dPOINT(0, 0), 1e-9, &t));  // t = 0 is never tried
}

TEST(DravikLists, RunStitchesAndPlacements) {
    CList<dPOINT> pts;
    AddPoints(pts, {{1, 2, 0, 4}, {3, 4, 0, 5}});
    CList<STITCH_PT> st;
    g_DPointListToRunStitches(pts, st);
    ASSERT_EQ(st.GetCount(), 2);
    EXPECT_EQ(st.GetHead().nAttrCode, 5);
    EXPECT_EQ(st.GetHead().nMark, 1);
    EXPECT_EQ(st.GetTail().nAttrCode, 0);

    // A and B in one place: only moved by P.
    CList<STITCH_PT> placed;
    g_PlaceStitchListOnSegment(dPOINT(1, 1), dPOINT(1, 1), dPOINT(10, 20), st, placed);
    EXPECT_EQ(Xys(placed), (XyList{{11, 22}, {13, 24}}));
    // Turned a quarter: (x, y) becomes (-y, x), then moved.
    CList<dPOINT> turned;
    g_PlaceDPointListOnSegment(dPOINT(0, 0), dPOINT(0, 5), dPOINT(1, 0), pts, turned);
    EXPECT_EQ(Xys(turned), (XyList{{-1, 1}, {-3, 3}}));
    EXPECT_EQ(turned.GetHead().bSelect, 4);
}

TEST(DravikLists, MirrorKeepsOrReversesTheOrder) {
    CList<STITCH_PT> st;
    st.AddTail(STITCH_PT(1, 0, 0, 1));
    st.AddTail(STITCH_PT(2, 1, 0, 1));
    g_MirrorStitchList(st, 0, dPOINT(0, 0), dPOINT(0, 1));
    EXPECT_EQ(Xys(st), (XyList{{-1, 0}, {-2, 1}}));
    g_MirrorStitchList(st, 1, dPOINT(0, 0), dPOINT(0, 1));
    EXPECT_EQ(Xys(st), (XyList{{2, 1}, {1, 0}}));
}

TEST(DravikLists, FitIntoABox) {
    CList<STITCH_PT> st, fitted;
    st.AddTail(STITCH_PT(10, 5, 3, 2));
    st.AddTail(STITCH_PT(14, 7, 0, 1));
    g_FitStitchListToBox(st, fitted, 8, 8);
    EXPECT_EQ(Xys(fitted), (XyList{{0, -4}, {8, 4}}));
    EXPECT_EQ(fitted.GetHead().nStitchType, 3);

    CList<STITCH_PT> flat, out;  // one y: height factor 1, half height 0
    flat.AddTail(STITCH_PT(1, 9, 0, 1));
    flat.AddTail(STITCH_PT(3, 9, 0, 1));
    g_FitStitchListToBox(flat, out, 4, 4);
    EXPECT_EQ(Xys(out), (XyList{{0, 0}, {4, 0}}));

    CList<STITCH_PT> none;
    g_FitStitchListToBox(none, out, 4, 4);
    EXPECT_EQ(out.GetCount(), 2);
}

TEST(DravikResample, BySegmentsKeepsTheJoints) {
    CList<dPOINT> path, out;
    AddPoints(path, {{0, 0}, {10, 0}, {15, 0}});
    g_ResamplePathBySegments(out, 4, path);
    const std::vector<double> want = {0, 10.0 / 3, 20.0 / 3, 10, 12.5, 15};
    ASSERT_EQ(out.GetCount(), (INT_PTR)want.size());
    int i = 0;
    for (POSITION p = out.GetHeadPosition(); p; ++i) EXPECT_NEAR(out.GetNext(p).x, want[i], 1e-9);
    // Every piece starts with the vertex mark; the joint appears once.
    EXPECT_EQ(out.GetHead().nType, kVertexMark);
    EXPECT_EQ(out.GetAt(out.FindIndex(3)).nType, kVertexMark);
}

TEST(DravikResample, SmoothChainIsOnePiece) {
    // Two cubics joined at a smooth node: one flattened piece, divided evenly over its length.
    CList<dPOINT> path, out;
    AddPoints(path, {{0, 0, 1}, {0, 10, 3}, {10, 10, 3}, {10, 0, 2}, {10, -10, 3}, {20, -10, 3}, {20, 0, 0}});
    g_ResamplePathBySegments(out, 5, path);
    ASSERT_GT(out.GetCount(), 6);
    EXPECT_EQ(Xy(out.GetTail()), Xy(dPOINT(20, 0)));
    // Only the chain's first point carries the vertex mark.
    int marks = 0;
    for (POSITION p = out.GetHeadPosition(); p;) marks += out.GetNext(p).nType == kVertexMark;
    EXPECT_EQ(marks, 1);
}

TEST(DravikResample, CornerCurveNodeEndsTheChain) {
    // Two cubics of different lengths joined at a node that starts the second (a corner): each is
    // divided on its own and the node stays a needle point.
    CList<dPOINT> path, out;
    AddPoints(path, {{0, 0, 1}, {0, 10, 3}, {10, 10, 3}, {10, 0, 1}, {10, -20, 3}, {30, -20, 3}, {30, 0, 0}});
    g_ResamplePathBySegments(out, 4, path);
    int node = 0, marks = 0;
    for (POSITION p = out.GetHeadPosition(); p;) {
        const dPOINT& q = out.GetNext(p);
        node += Xy(q) == Xy(dPOINT(10, 0));
        marks += q.nType == kVertexMark;
    }
    EXPECT_EQ(node, 1);
    EXPECT_EQ(marks, 2);
    EXPECT_EQ(Xy(out.GetTail()), Xy(dPOINT(30, 0)));
}

// Graded modes 1 and 2 on a straight path of 30: the first run up to half the path plus half of the
// end step, the second on to the end, the steps changing evenly.
TEST(DravikResample, GradedFromBothEnds) {
    struct Case {
        BYTE mode;
        double a, b, length;
        std::vector<double> want;
    } cases[] = {
        {1, 4, 2, 30, {0, 2.0463, 4.4074, 7.0833, 10.0741, 13.3796, 17, 19.9259, 22.9167, 25.5926, 27.9537, 30}},
        {1, 5, 1, 20, {0, 1.5625, 4.1667, 7.8125, 12.5, 15.8333, 18.4375, 20}},
        {2, 1, 3, 30,
         {0, 1.1602, 2.5781, 4.2539, 6.1875, 8.3789, 10.8281, 13.5352, 16.5, 19.1719, 21.6211, 23.8125, 25.7461,
          27.4219, 28.8398, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " a " << c.a << " b " << c.b);
        CList<dPOINT> path, out;
        AddPoints(path, {{0, 0}, {c.length, 0}});
        g_ResamplePathGraded(path, c.a, c.b, c.mode, out);
        const std::vector<dPOINT> v = ToVector(out);
        ASSERT_EQ(v.size(), c.want.size());
        for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i].x, c.want[i], 1e-4) << i;
    }
}

TEST(DravikResample, GradedSteps) {
    CList<dPOINT> path;
    AddPoints(path, {{0, 0}, {30, 0}});
    CList<dPOINT> out;
    g_ResamplePathGraded(path, 2, 4, 3, out);
    ASSERT_EQ(out.GetCount(), 11);
    double prev = 0, step = 2.1;
    POSITION p = out.GetHeadPosition();
    EXPECT_NEAR(out.GetNext(p).x, 0, 1e-9);
    while (p) {
        const double x = out.GetNext(p).x;
        EXPECT_NEAR(x - prev, step, 1e-9);
        prev = x;
        step += 0.2;
    }
    EXPECT_NEAR(prev, 30, 1e-9);

    CList<dPOINT> shortPath, two, none;
    AddPoints(shortPath, {{0, 0}, {1, 0}});
    g_ResamplePathGraded(shortPath, 2, 4, 3, two);  // n = 0: first and last only
    EXPECT_EQ(Xys(two), (XyList{{0, 0}, {1, 0}}));
    g_ResamplePathGraded(path, 2, 4, 5, none);
    EXPECT_TRUE(none.IsEmpty());

    // Mode 1: short steps at both ends, long in the middle, ending on the last point.
    CList<dPOINT> sunken;
    g_ResamplePathGraded(path, 4, 2, 1, sunken);
    ASSERT_GT(sunken.GetCount(), 3);
    EXPECT_EQ(Xy(sunken.GetTail()), Xy(dPOINT(30, 0)));
}

TEST(DravikAdaptiveBezier, LengthsAndDeviation) {
    // A straight cubic longer than Lmax: split at its middle, then both halves fit.
    CList<dPOINT> chain, out;
    AddPoints(chain, {{0, 0, 1}, {10, 0, 3}, {20, 0, 3}, {30, 0, 0}});
    g_BezierToPolylineAdaptive(0.1, chain, out, 20, 5);
    EXPECT_EQ(Xys(out), (XyList{{0, 0}, {15, 0}, {30, 0}}));
    EXPECT_EQ(out.GetAt(out.FindIndex(1)).nType, 2);

    // Shorter than 2 min(Lmax, Lmin): never halved however much it bends.
    CList<dPOINT> bent, ends;
    AddPoints(bent, {{0, 0, 1}, {0, 4, 3}, {4, 4, 3}, {4, 0, 0}});
    g_BezierToPolylineAdaptive(0.01, bent, ends, 50, 5);
    EXPECT_EQ(Xys(ends), (XyList{{0, 0}, {4, 0}}));

    // Long enough and bent: halved until the deviation is within the tolerance.
    CList<dPOINT> arch, pieces;
    AddPoints(arch, {{0, 0, 1}, {0, 40, 3}, {40, 40, 3}, {40, 0, 0}});
    g_BezierToPolylineAdaptive(1.0, arch, pieces, 1000, 2);
    EXPECT_GT(pieces.GetCount(), 4);
    EXPECT_EQ(Xy(pieces.GetTail()), Xy(dPOINT(40, 0)));

    // Unusable lengths split nothing.
    CList<dPOINT> again, kept;
    AddPoints(again, {{0, 0, 1}, {0, 40, 3}, {40, 40, 3}, {40, 0, 0}});
    g_BezierToPolylineAdaptive(1.0, again, kept, std::nan(""), 2);
    EXPECT_EQ(Xys(kept), (XyList{{0, 0}, {40, 0}}));
}

TEST(DravikAdaptiveBezier, SplitsAndDeviation) {
    const dPOINT c[4] = {dPOINT(0, 0), dPOINT(0, 8), dPOINT(8, 8), dPOINT(8, 0)};
    EXPECT_NEAR(g_GetBezierMidDeviation(c), 6, 1e-12);
    dPOINT split[7] = {};
    EXPECT_FALSE(g_SplitBezierRecAtT(c, split, 1.0));
    EXPECT_EQ(split[3].x, 0);  // untouched
    ASSERT_TRUE(g_SplitBezierRecAtT(c, split, 0.5));
    EXPECT_EQ(Xy(split[3]), Xy(dPOINT(4, 6)));
}

}  // namespace
