/*
 * Checks queries on cubic Bezier curves: value extremes, bounding boxes, hit tests, splitting at a
 * parameter or at a hit, and adding a point to a three-point arc. Expected values are worked out
 * by hand or come from Bez, a separate evaluation that split results are compared with. Integer
 * results are mainly compared exactly, which pins down truncation and rounding, while the double
 * forms get a small tolerance.
 */
#include "quorith/bezierquery.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

dPOINT Bez(const dPOINT* c, double t) {
    double u = 1 - t;
    double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return dPOINT(b0 * c[0].x + b1 * c[1].x + b2 * c[2].x + b3 * c[3].x,
                  b0 * c[0].y + b1 * c[1].y + b2 * c[2].y + b3 * c[3].y);
}

void ExpectD(const dPOINT& p, double x, double y, int kind = 0, int sel = 0) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_EQ(p.nType, kind);
    EXPECT_EQ(p.bSelect, sel);
}

}  // namespace

TEST(BezierQuery, ExtremesAreTruncated) {
    LONG mn = 99, mx = 99;
    // The third number acts as the factor of t and the fourth as the constant, so this is -7t. At
    // t = 1 it would be -7; the lowest sample gives -6.68, which is cut toward zero to -6.
    g_GetTBezierExtermum(0, 0, -7, 0, &mn, &mx);  // min near t = 0.955: -6.68
    EXPECT_EQ(mn, -6);
    EXPECT_EQ(mx, 0);
    g_GetTBezierExtermum(0, 0, 0, 5, &mn, &mx);
    EXPECT_EQ(mn, 5);
    EXPECT_EQ(mx, 5);
}

TEST(BezierQuery, BoundRect) {
    CRect r;
    g_GetTBezierBoundRect(tagPOINT{0, 0}, tagPOINT{300, 0}, tagPOINT{600, 0}, tagPOINT{900, 0}, r);
    EXPECT_EQ(r, CRect(0, 0, 900, 0));
    tagPOINT back[4] = {{900, 50}, {600, 50}, {300, 50}, {0, 50}};
    // r still has top 0 from the first call; the expected 50 shows that it is replaced, not
    // enlarged.
    g_GetTBezierBoundRect(back, r);
    EXPECT_EQ(r, CRect(0, 50, 900, 50));

    tagPOINT arch[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};  // peak 750 at t = 0.5
    g_GetTBezierBoundRect(arch, r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 1000);
    EXPECT_EQ(r.top, 0);
    // Sampling may step over the peak but cannot exceed it, hence a range and not an exact 750.
    EXPECT_GE(r.bottom, 700);
    EXPECT_LE(r.bottom, 750);
}

TEST(BezierQuery, HitTest) {
    tagPOINT c[4] = {{0, 0}, {300, 0}, {600, 0}, {900, 0}};
    tagPOINT hit{-1, -1};
    double t = -1;
    EXPECT_EQ(g_TBezierHitTest(c, tagPOINT{900, 0}, &hit, &t, 5), 1);
    EXPECT_DOUBLE_EQ(t, 1.0);
    EXPECT_EQ(CPoint(hit), CPoint(900, 0));

    EXPECT_EQ(g_TBezierHitTest(c, tagPOINT{450, 3}, &hit, &t, 5), 1);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_EQ(CPoint(hit), CPoint(450, 0));

    EXPECT_EQ(g_TBezierHitTest(c, tagPOINT{0, 0}, &hit, &t, 5), 1);  // t = 0 is never sampled
    // At this first sample x is 900 * 0.001 = 0.9, reported as 1.
    EXPECT_DOUBLE_EQ(t, 0.001);
    EXPECT_EQ(CPoint(hit), CPoint(1, 0));

    hit = {-1, -1};
    EXPECT_EQ(g_TBezierHitTest(c, tagPOINT{450, 7}, &hit, &t, 5), 0);
    EXPECT_EQ(g_TBezierHitTest(c, tagPOINT{2000, 0}, &hit, &t, 5), 0);
    EXPECT_EQ(CPoint(hit), CPoint(-1, -1));
    EXPECT_EQ(g_IsOnTBezier(c, tagPOINT{300, -4}, 5), 1);
    EXPECT_EQ(g_IsOnTBezier(c, tagPOINT{300, -5}, 5), 0);  // strictly within tol
}

TEST(BezierQuery, HalvingInIntegers) {
    // Each midpoint is halved as an integer toward zero before the next level uses it. In the last
    // case (0 - 3) / 2 gives -1, then (-1 - 3) / 2 gives -2; rounding down would give -2 at the
    // first step already.
    struct Case {
        int in[4][2];
        int out[7][2];
    } cases[] = {
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}}},
        {{{0, 0}, {0, 100}, {100, 100}, {100, 0}},
         {{0, 0}, {0, 50}, {25, 75}, {50, 75}, {75, 75}, {100, 50}, {100, 0}}},
        {{{0, 0}, {-3, 0}, {-3, 0}, {0, 0}}, {{0, 0}, {-1, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {-1, 0}, {0, 0}}},
    };
    // The ends keep their kinds, the new joint gets 2 and the four controls get 3. All inputs are
    // selected, yet just the two ends stay so.
    const int kinds[7] = {1, 3, 3, 2, 3, 3, 0};
    for (const Case& k : cases) {
        CTPoint in[4], out[7];
        for (int i = 0; i < 4; ++i) in[i] = CTPoint(k.in[i][0], k.in[i][1], 0, 1);
        in[0].nType = 1;
        g_SegBezierTo2Bezier(in, out);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(out[i].x, k.out[i][0]) << i;
            EXPECT_EQ(out[i].y, k.out[i][1]) << i;
            EXPECT_EQ(out[i].nType, kinds[i]) << i;
            EXPECT_EQ(out[i].bSelect, (i == 0 || i == 6) ? 1 : 0) << i;
        }
    }
}

TEST(BezierQuery, SplitAtParameters) {
    dPOINT c[4] = {dPOINT(0, 0, 1, 1), dPOINT(0, 100), dPOINT(100, 100), dPOINT(100, 0, 2, 1)};
    dPOINT out[12];
    const dPOINT on(-1, -1, 2, 1);
    // One cut gives two full cubics of four points, so the joint is stored twice, at 3 and 4. Its
    // position comes from the curve; on supplies kind and selection, and its (-1, -1) is ignored.
    ASSERT_EQ(g_AddPtOnTBezier(c, 0.5, on, out), 1);
    ExpectD(out[0], 0, 0, 1, 1);
    ExpectD(out[1], 0, 50);
    ExpectD(out[2], 25, 75);
    ExpectD(out[3], 50, 75, 2, 1);
    ExpectD(out[4], 50, 75, 2, 1);
    ExpectD(out[5], 75, 75);
    ExpectD(out[6], 100, 50);
    ExpectD(out[7], 100, 0, 2, 1);
    for (double t : {0.0, 1.0, -0.5, 1.5}) EXPECT_EQ(g_AddPtOnTBezier(c, t, on, out), 0) << t;

    dPOINT q[3] = {dPOINT(0, 0), dPOINT(50, 100), dPOINT(100, 0, 2, 0)};
    ASSERT_EQ(g_AddPtOnQBezier(q, 0.25, on, out), 1);
    ExpectD(out[1], 12.5, 25);
    ExpectD(out[2], 25, 37.5, 2, 1);
    ExpectD(out[3], 25, 37.5, 2, 1);
    ExpectD(out[4], 62.5, 75);
    ExpectD(out[5], 100, 0, 2, 0);
    EXPECT_EQ(g_AddPtOnQBezier(q, 1.0, on, out), 0);

    // Two parameters in either order: three cubics meeting at the points of t1 and t2.
    dPOINT a[12], b[12];
    const dPOINT onA(0, 0, 2, 0), onB(1, 1, 1, 1);
    // A point stays paired with its own parameter when the order is swapped, so the cut at 0.25
    // carries onB's kind in both results.
    ASSERT_EQ(g_AddPtOnTBezier(c, 0.75, onA, 0.25, onB, a), 1);
    ASSERT_EQ(g_AddPtOnTBezier(c, 0.25, onB, 0.75, onA, b), 1);
    for (int i = 0; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(a[i].x, b[i].x);
        EXPECT_DOUBLE_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].nType, b[i].nType);
    }
    const dPOINT at25 = Bez(c, 0.25), at75 = Bez(c, 0.75);
    ExpectD(a[3], at25.x, at25.y, 1, 1);
    ExpectD(a[4], at25.x, at25.y, 1, 1);
    ExpectD(a[7], at75.x, at75.y, 2, 0);
    ExpectD(a[8], at75.x, at75.y, 2, 0);
    // The middle piece is the original curve between t1 and t2.
    const dPOINT mid = Bez(a + 4, 0.5), want = Bez(c, 0.5);
    // Halfway through the middle piece is 0.25 + 0.5 * (0.75 - 0.25) = 0.5 on the whole curve.
    EXPECT_NEAR(mid.x, want.x, 1e-9);
    EXPECT_NEAR(mid.y, want.y, 1e-9);
    // Both cuts need differing points as well as differing parameters; sharing either one is
    // refused.
    EXPECT_EQ(g_AddPtOnTBezier(c, 0.25, onA, 0.75, onA, a), 0);
    EXPECT_EQ(g_AddPtOnTBezier(c, 0.5, onA, 0.5, onB, a), 0);
}

TEST(BezierQuery, SplitWherePointHits) {
    tagPOINT c[4] = {{0, 0}, {300, 0}, {600, 0}, {900, 0}}, out[7];
    ASSERT_EQ(g_AddPtOnTBezier(c, tagPOINT{450, 3}, out, 5), 1);
    // The integer form stores the joint once, at index 3, so the two cubics share it.
    const int xs[7] = {0, 150, 300, 450, 600, 750, 900};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(CPoint(out[i]), CPoint(xs[i], 0)) << i;
    EXPECT_EQ(g_AddPtOnTBezier(c, tagPOINT{900, 0}, out, 5), 0);  // hits the end point
    EXPECT_EQ(g_AddPtOnTBezier(c, tagPOINT{450, 30}, out, 5), 0);
}

TEST(BezierQuery, InsertIntoThreePointArc) {
    // Upper half circle on the screen about (0, 0), radius 1000.
    const tagPOINT p0{1000, 0}, p1{0, -1000}, p2{-1000, 0};
    CPoint m1, m2;
    int part = 9;
    // The two new points go between p0 and p1 for part 0 and between p1 and p2 for part 1. Here
    // that gives the arcs p0, m1, m2 and m2, p1, p2, with m1 at 22.5 degrees: 1000 * cos = 924.
    EXPECT_EQ(g_AddPtOnArc(p0, p1, p2, tagPOINT{707, -707}, m1, m2, part), 1);
    EXPECT_EQ(part, 0);
    EXPECT_EQ(m1, CPoint(924, -383));
    EXPECT_EQ(m2, CPoint(707, -707));

    EXPECT_EQ(g_AddPtOnArc(p0, p1, p2, tagPOINT{-700, -700}, m1, m2, part), 1);
    EXPECT_EQ(part, 1);
    EXPECT_EQ(m1, CPoint(-707, -707));  // moved onto the circle
    EXPECT_EQ(m2, CPoint(-924, -383));

    EXPECT_EQ(g_AddPtOnArc(p0, p1, p2, tagPOINT{0, 1000}, m1, m2, part), 0);
    EXPECT_EQ(part, -1);

    EXPECT_EQ(g_AddPtOnArc(p0, p1, p2, m1, m2), 1);
    EXPECT_EQ(m1, CPoint(707, -707));
    EXPECT_EQ(m2, CPoint(-707, -707));

    // Collinear points: thirds of the nearer segment; plain midpoints without q.
    const tagPOINT a{0, 0}, b{30, 0}, e{90, 0};
    // The point at x = 60 is nearer to b-e, which is cut at 30 + 20 and 30 + 40.
    EXPECT_EQ(g_AddPtOnArc(a, b, e, tagPOINT{60, 5}, m1, m2, part), 1);
    EXPECT_EQ(part, 1);
    EXPECT_EQ(m1, CPoint(50, 0));
    EXPECT_EQ(m2, CPoint(70, 0));
    EXPECT_EQ(g_AddPtOnArc(a, b, e, tagPOINT{10, 5}, m1, m2, part), 1);
    EXPECT_EQ(part, 0);
    EXPECT_EQ(m1, CPoint(10, 0));
    EXPECT_EQ(m2, CPoint(20, 0));
    EXPECT_EQ(g_AddPtOnArc(a, b, e, m1, m2), 1);
    EXPECT_EQ(m1, CPoint(15, 0));
    EXPECT_EQ(m2, CPoint(60, 0));
}
