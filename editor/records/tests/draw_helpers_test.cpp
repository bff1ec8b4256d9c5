/*
 * Checks the geometry used while drawing: visibility of rectangles, rotation, hull chains, and
 * lines with mirroring. Expected values are small enough to follow by hand, and they fix
 * conventions that callers depend on, such as inclusive edges, the turning direction and the sign
 * of line coefficients.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "records/draw_helpers.h"
#include "records/draw_para.h"

namespace {

using Pts = std::vector<std::pair<double, double>>;

DRAW_PARA Visible(CRect visible)
{
    DRAW_PARA dp;
    dp.rcVisible = visible;
    return dp;
}

}  // namespace

TEST(DrawHelpers, RectVisibleAgainstCanvasAndClip)
{
    DRAW_PARA dp = Visible(CRect(100, 100, 500, 400));
    CRect outside(600, 100, 700, 200);
    CRect inside(200, 200, 250, 250);
    EXPECT_EQ(g_IsRectVisible(&dp, &outside), 0);
    EXPECT_EQ(g_IsRectVisible(&dp, &inside), 1);
    // Sharing a single corner with the visible area is enough to count as visible.
    CRect touching(500, 400, 520, 420);
    EXPECT_EQ(g_IsRectVisible(&dp, &touching), 1);

    dp.bPartial = 1;
    dp.bBackBuffer = 1;
    // With the back buffer, the rectangle is moved by the scroll position before it meets the
    // client clip: 320..330 becomes 220..230, inside 200..300. The test against the canvas still
    // applies, so the outside rectangle stays hidden.
    dp.nScrollX = 100;
    dp.nScrollY = 100;
    dp.rcClip = CRect(300, 300, 400, 400);
    dp.rcClipClient = CRect(200, 200, 300, 300);
    EXPECT_EQ(g_IsRectVisible(&dp, &inside), 0);  // client (100,100)-(150,150), clip client 200+
    CRect inClip(320, 320, 330, 330);
    EXPECT_EQ(g_IsRectVisible(&dp, &outside), 0);
    EXPECT_EQ(g_IsRectVisible(&dp, &inClip), 1);

    // Not the back buffer: an empty rectangle lying on the clip box counts.
    dp.bBackBuffer = 0;
    CRect emptyOnClip(300, 350, 300, 380);
    EXPECT_EQ(g_IsRectVisible(&dp, &emptyOnClip), 1);
    CRect emptyAway(200, 200, 200, 250);
    EXPECT_EQ(g_IsRectVisible(&dp, &emptyAway), 0);
}

TEST(DrawHelpers, RotatePointAboutTurnsByMinusAngle)
{
    const double pi = 2.0 * std::asin(1.0);
    const int centre[2] = {0, 0};
    int p[2] = {1000, 0};
    double a = pi / 2;
    // The point is changed in place, while the centre stays as it is.
    g_RotatePointAbout(centre, p, &a);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], -1000);
    p[0] = 1000;
    p[1] = 0;
    a = -pi / 2;
    g_RotatePointAbout(centre, p, &a);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 1000);

    const int c2[2] = {100, 100};
    int q[2] = {110, 100};
    a = pi;
    g_RotatePointAbout(c2, q, &a);
    EXPECT_EQ(q[0], 90);
    EXPECT_EQ(q[1], 100);
}

TEST(DrawHelpers, ChainHullKeepsInputOrder)
{
    // Two points have no hull, so the result is empty.
    EXPECT_TRUE(g_ChainHullOfPoints(CChainHull(Pts{{0, 0}, {1, 1}})).empty());
    // In these cases one chain runs from the first input point to the last and the other returns.
    // Both include their ends, so the last input point appears twice and the first closes the
    // ring.
    EXPECT_EQ(g_ChainHullOfPoints(CChainHull(Pts{{0, 0}, {0, 10}, {10, 10}, {10, 0}})),
              (Pts{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, 0}, {0, 0}}));
    EXPECT_EQ(g_ChainHullOfPoints(CChainHull(Pts{{0, 0}, {10, 0}, {10, 10}, {0, 10}})),
              (Pts{{0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}));
    // A dent is dropped from the chain that walks around it.
    Pts hull = g_ChainHullOfPoints(CChainHull(Pts{{0, 0}, {0, 10}, {3, 5}, {10, 10}, {10, 0}}));
    EXPECT_EQ(Pts(hull.begin(), hull.begin() + 4), (Pts{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    // A point on the line of a hull edge is no corner: both chains drop it.
    EXPECT_EQ(g_ChainHullOfPoints(CChainHull(Pts{{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 5}, {10, 0}})),
              (Pts{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, 0}, {0, 0}}));
}

TEST(DrawHelpers, LineAndMirror)
{
    auto l = g_LineThroughPoints(dPOINT(0, 0), dPOINT(10, 10));
    EXPECT_DOUBLE_EQ(l.a, 10);
    EXPECT_DOUBLE_EQ(l.b, -10);
    EXPECT_DOUBLE_EQ(l.c, 0);
    // Swapping the points gives the same coefficients, because a is made positive.
    l = g_LineThroughPoints(dPOINT(10, 10), dPOINT(0, 0));
    EXPECT_DOUBLE_EQ(l.a, 10);
    EXPECT_DOUBLE_EQ(l.b, -10);
    l = g_LineThroughPoints(dPOINT(0, 5), dPOINT(10, 5));  // a = 0 keeps the signs
    EXPECT_DOUBLE_EQ(l.a, 0);
    EXPECT_DOUBLE_EQ(l.b, -10);
    EXPECT_DOUBLE_EQ(l.c, 50);

    // The coefficients need not have unit length: here a * a + b * b is 2, and for the line y = 5
    // below it is 100.
    dPOINT m = g_MirrorPointAboutLine(1, -1, 0, 3, 0);
    EXPECT_NEAR(m.x, 0, 1e-12);
    EXPECT_NEAR(m.y, 3, 1e-12);
    EXPECT_EQ(m.nType, 0);
    m = g_MirrorPointAboutLine(l.a, l.b, l.c, 4, 9);  // the line y = 5
    EXPECT_NEAR(m.x, 4, 1e-12);
    EXPECT_NEAR(m.y, 1, 1e-12);
}
