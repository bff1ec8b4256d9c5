/*
 * Checks the corner points of single arrowheads and of double-headed arrow glyphs, the bounding
 * rectangle of a point list, and that drawing marks the expected pixels. A glyph is a band with an
 * arrowhead at each end; kinds 2, 5 and 7 are straight, and 1, 3, 6 and 8 are curved around a
 * corner. Coordinates follow the screen, with y growing downwards, so a smaller y is higher up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "quorith/arrows.h"

static bool Eq(const tagPOINT& p, int x, int y) { return p.x == x && p.y == y; }

TEST(QuorithArrows, ArrowheadCorners) {
    // Types 1 to 4 point left, right, up and down. With length 10 and width 4 the tip lies 10
    // ahead of the centre, the wings 10 behind and 4 to each side, and the notch 5 behind. The tip
    // is corner 1 for the horizontal types but corner 0 for the vertical ones. Type 0 takes its
    // direction from the angle and equals type 2 at angle zero.
    struct {
        int type;
        tagPOINT want[4];
    } c[] = {
        {1, {{10, -4}, {-10, 0}, {10, 4}, {5, 0}}},
        {2, {{-10, -4}, {10, 0}, {-10, 4}, {-5, 0}}},
        {3, {{0, -10}, {4, 10}, {0, 5}, {-4, 10}}},
        {4, {{0, 10}, {4, -10}, {0, -5}, {-4, -10}}},
        {0, {{-10, -4}, {10, 0}, {-10, 4}, {-5, 0}}},
    };
    for (auto& k : c) {
        tagPOINT out[4];
        g_GetArrowPolyLine(tagPOINT{0, 0}, 10, 4, k.type, 0.0, out);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(Eq(out[i], k.want[i].x, k.want[i].y)) << k.type << " " << i;
    }
    // Type 0 turns counter-clockwise on the screen: the tip goes up.
    tagPOINT out[4];
    // A quarter turn takes an offset (x, y) to (y, -x): the tip (10, 0) becomes (0, -10), and the
    // wing (-10, -4) becomes (-4, 10), which lands on (96, 60).
    g_GetArrowPolyLine(tagPOINT{100, 50}, 10, 4, 0, QUORITH_PI / 2, out);
    EXPECT_TRUE(Eq(out[1], 100, 40));
    EXPECT_TRUE(Eq(out[0], 96, 60));
    dPOINT d[4];
    g_GetArrowPolyLine(dPOINT(0, 0), 3.0, 1.0, 1, 0.0, d);
    // The double form keeps the notch at 3 / 2 without rounding.
    EXPECT_DOUBLE_EQ(d[3].x, 1.5);
    // Odd half length: the notch rounds by the library rule.
    g_GetArrowPolyLine(tagPOINT{0, 0}, 5, 2, 2, 0.0, out);
    // The notch at -2.5 goes to -3, away from zero.
    EXPECT_TRUE(Eq(out[3], -3, 0));

    // Types outside 0 to 4 must leave the output array alone, so it is filled beforehand with
    // values that would show a write.
    tagPOINT keep[4] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    g_GetArrowPolyLine(tagPOINT{0, 0}, 10, 4, 5, 0.0, keep);
    EXPECT_TRUE(Eq(keep[0], 1, 1) && Eq(keep[3], 4, 4));
    dPOINT dk[4];
    dk[0] = dPOINT(7, 7);
    g_GetArrowPolyLine(dPOINT(0, 0), 10, 4, -1, 0.0, dk);
    EXPECT_EQ(dk[0].x, 7);
}

TEST(QuorithArrows, StraightGlyphs) {
    QuorithArrowGlyph g;
    ASSERT_EQ(QuorithGetArrowLineGlyph(tagPOINT{0, 0}, 12, 2, g), 1);
    EXPECT_EQ(g.nBand, 4);
    // Each head is centred on a band end, here (-9, 0), with length and width 8: the wing is at -9
    // + 8 = -1, the tip at -9 - 8 = -17 and the notch at -9 + 4 = -5.
    EXPECT_TRUE(Eq(g.head1[0], -1, -8) && Eq(g.head1[1], -17, 0) && Eq(g.head1[3], -5, 0));
    EXPECT_TRUE(Eq(g.head2[1], 17, 0));
    EXPECT_TRUE(Eq(g.band[0], -9, -2) && Eq(g.band[1], 9, -2) && Eq(g.band[2], 9, 2) && Eq(g.band[3], -9, 2));
    QuorithArrowGlyph v;
    ASSERT_EQ(QuorithGetArrowLineGlyph(tagPOINT{0, 0}, 12, 5, v), 1);
    // The vertical heads have their tip at index 0, so these are the outermost points, 9 + 8 = 17
    // from the centre.
    EXPECT_TRUE(Eq(v.head1[0], 0, -17) && Eq(v.head2[0], 0, 17));
    EXPECT_TRUE(Eq(v.band[0], -2, -9) && Eq(v.band[2], 2, 9));
    // 7 draws the glyph of 2, and a small size draws the glyph of size 6.
    QuorithArrowGlyph g7, small, six;
    QuorithGetArrowLineGlyph(tagPOINT{0, 0}, 12, 7, g7);
    EXPECT_TRUE(Eq(g7.band[2], 9, 2));
    QuorithGetArrowLineGlyph(tagPOINT{5, 5}, 3, 1, small);
    QuorithGetArrowLineGlyph(tagPOINT{5, 5}, 6, 1, six);
    for (int i = 0; i < six.nBand; ++i) EXPECT_TRUE(Eq(small.band[i], six.band[i].x, six.band[i].y));
    // Kinds outside 1 to 8 are reported by the return value 0.
    EXPECT_EQ(QuorithGetArrowLineGlyph(tagPOINT{0, 0}, 12, 9, g), 0);
    EXPECT_EQ(QuorithGetArrowLineGlyph(tagPOINT{0, 0}, 12, 0, g), 0);
}

TEST(QuorithArrows, CurvedGlyph) {
    QuorithArrowGlyph g;
    ASSERT_EQ(QuorithGetArrowLineGlyph(tagPOINT{100, 100}, 10, 1, g), 1);
    // The band is a closed outline: three stations along one side, then the same three backwards
    // along the other. Station i is therefore paired with point 5 - i, as 1 with 4 below.
    ASSERT_EQ(g.nBand, 6);
    // The middle station is B = (96, 96), shifted by -/+ sqrt(2).
    EXPECT_TRUE(Eq(g.band[1], 95, 95));
    EXPECT_TRUE(Eq(g.band[4], 97, 97));
    // The arc runs on the circle through (90, 110), (96, 96), (110, 90): centre (110.5, 110.5).
    const double r = std::hypot(14.5, 14.5);
    // Adding sqrt(2) to both coordinates undoes the shift, so that the station itself is measured
    // against the circle.
    double cs = std::hypot(g.band[0].x + std::sqrt(2.0) - 110.5, g.band[0].y + std::sqrt(2.0) - 110.5);
    EXPECT_NEAR(cs, r, 1.0);
    // Arrowheads with L = W = 6: the tip lies 9 from the notch, both ends pointing away from B.
    for (const tagPOINT* h : {g.head1, g.head2}) {
        // Tip and notch lie on opposite sides of the head's centre, 6 + 6 / 2 = 9 apart; the
        // tolerance covers the rounding of both points.
        EXPECT_NEAR(std::hypot(h[1].x - h[3].x, h[1].y - h[3].y), 9, 1.5);
        EXPECT_GT(std::hypot(h[1].x - 96, h[1].y - 96), std::hypot(h[3].x - 96, h[3].y - 96));
    }
    QuorithArrowGlyph big;
    ASSERT_EQ(QuorithGetArrowLineGlyph(tagPOINT{100, 100}, 20, 1, big), 1);
    // A larger glyph gets more stations for a smoother arc, here five on each side.
    EXPECT_EQ(big.nBand, 10);

    // The other corners are the same glyph turned about p.
    QuorithArrowGlyph g3, g6, g8;
    QuorithGetArrowLineGlyph(tagPOINT{100, 100}, 10, 3, g3);
    QuorithGetArrowLineGlyph(tagPOINT{100, 100}, 10, 6, g6);
    QuorithGetArrowLineGlyph(tagPOINT{100, 100}, 10, 8, g8);
    for (int i = 0; i < 6; ++i) {
        int dx = g.band[i].x - 100, dy = g.band[i].y - 100;
        // Kind 3 takes an offset (dx, dy) to (-dy, dx): (-5, -5) at the middle becomes (5, -5).
        // Each glyph rounds its own points, so the two coordinates may differ by 2 in total.
        EXPECT_LE(std::abs(g3.band[i].x - (100 - dy)) + std::abs(g3.band[i].y - (100 + dx)), 2) << i;
        EXPECT_LE(std::abs(g6.band[i].x - (100 + dy)) + std::abs(g6.band[i].y - (100 - dx)), 2) << i;
        EXPECT_LE(std::abs(g8.band[i].x - (100 - dx)) + std::abs(g8.band[i].y - (100 - dy)), 2) << i;
    }
    EXPECT_LT(g3.band[1].y, 100);  // top-right bulges up and right
    EXPECT_GT(g3.band[1].x, 100);
}

TEST(QuorithArrows, ListBoundRect) {
    CList<CTPoint, CTPoint> l;
    EXPECT_EQ(g_GetListBoundRect(l), CRect(0, 0, 0, 0));
    l.AddTail(CTPoint(5, 7));
    // A rectangle without width or height is widened by one so that it is not empty. Otherwise
    // right and bottom are the largest coordinates themselves, as the width of 10 below shows.
    EXPECT_EQ(g_GetListBoundRect(l), CRect(5, 7, 6, 8));
    CList<CPoint, CPoint> c;
    c.AddTail(CPoint(0, 0));
    c.AddTail(CPoint(10, 0));
    EXPECT_EQ(g_GetListBoundRect(c), CRect(0, 0, 10, 1));
    c.AddTail(CPoint(-3, -9));
    c.AddTail(CPoint(4, 12));
    EXPECT_EQ(g_GetListBoundRect(c), CRect(-3, -9, 10, 12));
}

// Only that the drawing reaches the context where the glyph lies; exact pixels belong to the
// drawing layer.
TEST(QuorithArrows, DrawsIntoContext) {
    for (int filled : {0, 1}) {
        CDC dc;
        CBitmap bmp;
        dc.CreateCompatibleDC(nullptr);
        bmp.CreateCompatibleBitmap(&dc, 64, 64);
        CBitmap* old = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, 64, 64, RGB(255, 255, 255));
        CBrush brush;
        brush.CreateSolidBrush(RGB(0, 0, 0));
        CBrush* oldBrush = dc.SelectObject(&brush);
        g_DrawArrowLine(&dc, tagPOINT{32, 32}, 12, 2, filled);
        g_DrawArrowhead(&dc, tagPOINT{32, 10}, 4, 4, 3, 0.0, filled);
        // The band spans x 23 to 41 and y 30 to 34. The arrowhead has its tip at y 6 and its notch
        // at y 12, so (32, 8) is inside it, while (32, 50) is clear of both shapes.
        EXPECT_NE(dc.GetPixel(32, 32), RGB(255, 255, 255)) << filled;   // the band
        EXPECT_NE(dc.GetPixel(32, 8), RGB(255, 255, 255)) << filled;    // the arrowhead
        EXPECT_EQ(dc.GetPixel(32, 50), RGB(255, 255, 255)) << filled;
        g_DrawArrowLine(&dc, tagPOINT{32, 32}, 12, 9, filled);  // draws nothing, must not fail
        // The brush and bitmap are destroyed before the context at the end of the loop body, so
        // they must be selected out of it first.
        dc.SelectObject(oldBrush);
        dc.SelectObject(old);
    }
}
