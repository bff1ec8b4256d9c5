/*
 * Draws each shape onto a small in-memory canvas and compares single pixels with expected colours.
 * The fixture sets up the grey colour scheme before every test, and the canvas ground is the same
 * grey, since the scheme's pens and brushes are combined with the background colour and show their
 * named colour only when drawn in exclusive-or over it. With the canvas defaults, 100 design units
 * make one pixel. Besides colours and edges, the tests pin down which painters restore the drawing
 * mode, pen and brush, and which ones leave them changed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "globals/settings.h"
#include "painter_test_support.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"

namespace {

constexpr COLORREF kGrey = 0xC0C0C0;

// Grey scheme with its view colours; drawing in exclusive-or over the grey background shows the
// named colours.
class ShapePainters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the defaults are loaded for the scheme chosen here, and the pens are
        // built from the colours loaded. Running it before every test also undoes a scheme switch
        // made by an earlier one.
        g_nColorSolution = 1;
        g_SetColorSolutionDefaults(1);
        g_RebuildColorPens();
    }
};

CList<CTPoint, CTPoint> Nodes(std::initializer_list<CTPoint> pts)
{
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : pts) l.AddTail(p);
    return l;
}

}  // namespace

TEST_F(ShapePainters, NodeSquareCoordinatesAndColours)
{
    PainterCanvas c(40, 40, kGrey);
    c.dc.SetROP2(R2_XORPEN);
    // Half size 4 about pixel (10, 10). Rectangle leaves out its right and bottom edges, so the
    // last column drawn is 13.
    g_DrawNodeSquare(&c.dp, CTPoint(1000, 1000), 0.0, 0);  // Rectangle(6, 6, 14, 14)
    EXPECT_EQ(c.At(6, 10), 0x000000u);    // pen: g_clrShapeRect
    EXPECT_EQ(c.At(13, 10), 0x000000u);
    EXPECT_EQ(c.At(14, 10), kGrey);       // right edge left out
    EXPECT_EQ(c.At(10, 10), 0x0098F3u);   // node brush
    EXPECT_EQ(c.At(5, 10), kGrey);

    // A selected node is one pixel larger on each side: 30 - 5 = 25 and 30 + 5 = 35.
    g_DrawNodeSquare(&c.dp, CTPoint(3000, 3000), 0.0, 1);  // Rectangle(25, 25, 35, 35)
    EXPECT_EQ(c.At(25, 30), 0x000000u);
    EXPECT_EQ(c.At(34, 30), 0x000000u);
    EXPECT_EQ(c.At(35, 30), kGrey);
    EXPECT_EQ(c.At(30, 30), 0xE960E9u);   // selected fill
    c.Save("node_squares");
}

TEST_F(ShapePainters, NodeCircleAndHotPoint)
{
    PainterCanvas c(60, 40, kGrey);
    c.dc.SetROP2(R2_XORPEN);
    g_DrawNodeCircle(&c.dp, CTPoint(1000, 1000), 0);
    EXPECT_EQ(c.At(10, 10), 0xE9E960u);   // shape fill
    EXPECT_EQ(c.At(10, 17), kGrey);
    // The position is given in pixels here, not in design units. 0x3F3F3F is the grey ground with
    // every bit flipped.
    g_DrawHotPoint(&c.dp, 40, 20);        // hollow ring, filled centre square
    EXPECT_EQ(c.At(40, 20), 0x3F3F3Fu);
    EXPECT_EQ(c.At(45, 20), kGrey);
    EXPECT_EQ(c.At(32, 20), 0x3F3F3Fu);
    c.Save("node_circle_hot_point");
}

TEST_F(ShapePainters, SchemeSwitchChangesThePens)
{
    PainterCanvas grey(20, 20, 0xFFFFFF);
    // The pen holds the wanted colour xor the background, so over white in copy mode a black
    // outline comes out as 0 xor 0xC0C0C0.
    g_DrawInputPointSquare(&grey.dp, CTPoint(1000, 1000));  // copy mode: the combined colour itself
    EXPECT_EQ(grey.At(7, 10), 0x000000u ^ kGrey);

    // Setting the scheme number alone would not change existing pens; they follow only after the
    // colours are reloaded and the pens rebuilt. With a black background the xor changes nothing,
    // so the pen is plain magenta.
    g_nColorSolution = 0;
    g_SetColorSolutionDefaults(1);
    g_RebuildColorPens();
    PainterCanvas black(20, 20, 0xFFFFFF);
    g_DrawInputPointSquare(&black.dp, CTPoint(1000, 1000));
    EXPECT_EQ(black.At(7, 10), 0xFF00FFu);  // magenta over a black background
}

TEST_F(ShapePainters, StartMarkDiamondAndCornerSquares)
{
    PainterCanvas c(120, 120, kGrey);
    CPen callers;
    callers.CreatePen(PS_SOLID, 1, 0x0000FF);
    CPen* before = c.dc.SelectObject(&callers);
    const int rop = c.dc.GetROP2();
    // The global sets the diamond's half size: its top is at (60, 60 - 21) = (60, 39) and its
    // right corner at (81, 60). Ten pixels right of the top, the side has come down ten, to (70,
    // 49).
    g_nPickupShapeExit = 21;
    g_DrawStartPointMark(&c.dp, CTPoint(6000, 6000));
    // The pixels below show exclusive-or results, yet the caller's mode and pen are back: the
    // painter switches them by itself and undoes it.
    EXPECT_EQ(c.dc.GetROP2(), rop);
    EXPECT_EQ(c.dc.GetCurrentPen(), &callers);
    EXPECT_EQ(c.At(70, 49), kGrey ^ 0xA029A0u);  // on the diamond's upper right side
    EXPECT_EQ(c.At(57, 36), kGrey ^ 0xC0C0C0u);  // inside the square about (60, 39)
    EXPECT_EQ(c.At(56, 36), kGrey ^ 0x0000FFu);  // its edge, in the caller's pen
    EXPECT_EQ(c.At(55, 36), kGrey);              // half size 21 / 5 = 4
    EXPECT_EQ(c.At(60, 60), kGrey);
    c.Save("start_mark");
    // The local pen is destroyed before the canvas, so it must be out of the device context by
    // then.
    c.dc.SelectObject(before);
}

TEST_F(ShapePainters, HandleArrowOfUnknownTypeDrawsNothingAndRestores)
{
    PainterCanvas c(30, 30, kGrey);
    CPen* pen = c.dc.GetCurrentPen();
    CBrush* brush = c.dc.GetCurrentBrush();
    // Valid types run from 1 to 8; these are the values just outside that range.
    for (unsigned type : {0u, 9u}) {
        g_DrawHandleArrow(&c.dp, 15, 15, type);
        EXPECT_EQ(c.dc.GetCurrentPen(), pen);
        EXPECT_EQ(c.dc.GetCurrentBrush(), brush);
    }
    // The whole canvas is scanned, so a stray mark away from the requested position would be found
    // too.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(c.At(x, y), kGrey);
}

TEST_F(ShapePainters, DirectionArrowAndHandleArrows)
{
    PainterCanvas c(60, 40, kGrey);
    c.dc.SetROP2(R2_XORPEN);
    g_DrawDirectionArrow(&c.dp, CTPoint(2000, 2000), 0.0, 0);  // tip (24, 20), notch (18, 20)
    EXPECT_EQ(c.At(21, 20), 0x3F3F3Fu);
    EXPECT_EQ(c.At(17, 20), kGrey);
    const double pi = 2.0 * std::asin(1.0);
    // The quarter turn moves the tip from (24, 20) relative to (20, 20) up to (40, 16), and the
    // notch to (40, 22), so (40, 17) is filled and (40, 23) is not.
    g_DrawDirectionArrow(&c.dp, CTPoint(4000, 2000), pi / 2, 1);  // turned to point up the screen
    EXPECT_EQ(c.At(40, 17), 0xFFFFFFu);  // selected arrow fill
    EXPECT_EQ(c.At(40, 23), kGrey);      // in the notch
    c.Save("direction_arrows");

    PainterCanvas h(200, 30, kGrey);
    h.dc.SetROP2(R2_XORPEN);
    // Centres are 20 pixels apart and each is searched 10 to either side. The count only proves
    // that every type draws something; the exact shape is checked for type 2 alone.
    for (unsigned type = 1; type <= 8; ++type) {
        const int x = 20 * (int)type;
        g_DrawHandleArrow(&h.dp, x, 15, type);
        int marked = 0;
        for (int y = 5; y < 26; ++y)
            for (int dx = -10; dx <= 10; ++dx) marked += h.At(x + dx, y) != kGrey;
        EXPECT_GT(marked, 10) << type;
    }
    EXPECT_EQ(h.At(40, 15), 0x3F3F3Fu);  // the band of the horizontal double arrow
    h.Save("handle_arrows");
}

TEST_F(ShapePainters, LetterHandlesLeaveXorAndUndoThemselves)
{
    PainterCanvas c(40, 40, kGrey);
    g_DrawFilledDiamond(&c.dp, CTPoint(1000, 1000), 0);
    // The painter does not put the earlier mode back, so whatever the caller draws next is in
    // exclusive-or unless it sets the mode itself.
    EXPECT_EQ(c.dc.GetROP2(), R2_XORPEN);
    EXPECT_EQ(c.At(10, 10), 0x3FDCDCu);  // control node brush shows its colour
    g_DrawXorSquare(&c.dp, CTPoint(3000, 3000));
    EXPECT_NE(c.At(30, 30), kGrey);
    // Drawing the same square twice in exclusive-or restores every pixel, because x ^ p ^ p = x.
    // This works only if both calls cover identical pixels with identical colours.
    g_DrawXorSquare(&c.dp, CTPoint(3000, 3000));
    for (int y = 24; y < 37; ++y)
        for (int x = 24; x < 37; ++x) ASSERT_EQ(c.At(x, y), kGrey) << x << "," << y;
}

TEST_F(ShapePainters, InputPolylineOfOnePointIsADot)
{
    PainterCanvas c(10, 10, kGrey);
    c.dc.SetROP2(R2_XORPEN);
    CList<CTPoint, CTPoint> one = Nodes({CTPoint(250, 350)});
    // Halves round to the even neighbour, so 2.5 goes down and 3.5 goes up.
    g_DrawInputPolyline(&c.dp, &one);  // 2.5 -> 2, 3.5 -> 4
    EXPECT_EQ(c.At(2, 4), 0x3F3F3Fu);
    EXPECT_EQ(c.At(2, 5), kGrey);
    EXPECT_EQ(c.At(3, 4), kGrey);
    CList<CTPoint, CTPoint> none;
    // An empty list has to be accepted without a failure; no pixel is checked afterwards.
    g_DrawInputPolyline(&c.dp, &none);
}

TEST_F(ShapePainters, InputCurveClosesOnlyWhenAsked)
{
    CList<CTPoint, CTPoint> corners = Nodes({CTPoint(1000, 1000), CTPoint(5000, 1000), CTPoint(5000, 5000)});
    PainterCanvas open(60, 60, kGrey);
    open.dc.SetROP2(R2_XORPEN);
    // (30, 30) lies on the diagonal from (50, 50) back to (10, 10), so it stays grey as long as
    // the path is open.
    g_DrawInputCurve(&open.dp, &corners, 0);
    EXPECT_EQ(open.At(30, 10), 0x3F3F3Fu);
    EXPECT_EQ(open.At(50, 30), 0x3F3F3Fu);
    EXPECT_EQ(open.At(30, 30), kGrey);

    // A fresh canvas is needed: in exclusive-or a second drawing over the first could cancel it.
    PainterCanvas closed(60, 60, kGrey);
    closed.dc.SetROP2(R2_XORPEN);
    g_DrawWidePath(&closed.dp, &corners, 1);  // 3 px wide pen
    EXPECT_NE(closed.At(30, 30), kGrey);
    EXPECT_NE(closed.At(30, 11), kGrey);
    closed.Save("wide_path_closed");
}

TEST_F(ShapePainters, ClientFormSubtractsTheScroll)
{
    PainterCanvas c(40, 40, kGrey);
    c.dc.SetROP2(R2_XORPEN);
    // With scrolling on, a pixel is coordinate * scale / 100 - scroll: 6000 * 2 / 100 - 100 = 20
    // and 3000 * 2 / 100 - 50 = 10.
    c.dp.bNoScroll = 0;
    c.dp.dScale = 2.0;
    c.dp.nScrollX = 100;
    c.dp.nScrollY = 50;
    g_DrawInputLine(&c.dp, CTPoint(6000, 3000), CTPoint(6000, 4000));  // (20, 10) to (20, 30)
    EXPECT_EQ(c.At(20, 10), 0x3F3F3Fu);
    EXPECT_EQ(c.At(20, 29), 0x3F3F3Fu);
    // The line leaves out its end pixel, although the current position moves there.
    EXPECT_EQ(c.At(20, 30), kGrey);
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(20, 30));
}

TEST_F(ShapePainters, YUpMappingForLinesAndPaths)
{
    PainterCanvas c(40, 40, kGrey);
    c.dc.SetROP2(R2_XORPEN);
    CPen red;
    red.CreatePen(PS_SOLID, 1, 0x0000FF);
    CPen* old = c.dc.SelectObject(&red);
    // This flag selects the y-up mapping for the two painters that follow, and dScale then divides
    // instead of multiplying.
    c.dp.bPrinting = 1;
    c.dp.dScale = 10.0;  // design units per pixel
    c.dp.nScrollX = 0;
    c.dp.nScrollY = 300;
    g_DrawLine(&c.dp, CTPoint(100, 200), CTPoint(300, 200));  // y' = -(200 - 300) / 10 = 10
    EXPECT_EQ(c.At(10, 10), kGrey ^ 0x0000FFu);
    EXPECT_EQ(c.At(29, 10), kGrey ^ 0x0000FFu);
    // Row 20 is where the line would be without the flip: 200 / 10.
    EXPECT_EQ(c.At(10, 20), kGrey);
    CList<CTPoint, CTPoint> seg = Nodes({CTPoint(100, 100), CTPoint(100, 0)});
    g_DrawSegmentPath(&c.dp, &seg);  // (10, 20) to (10, 30)
    EXPECT_EQ(c.At(10, 25), kGrey ^ 0x0000FFu);
    // Not y-up aware: the outline line keeps the normal mapping, zoom taken as pixels per 100.
    g_DrawOutlineLine(&c.dp, CTPoint(100, 250), CTPoint(200, 250), 0);  // (10, 25) to (20, 25)
    // 250 * 10 / 100 = 25, with the scroll of 300 not applied. The colour is the painter's own,
    // not the caller's red, and x = 15 avoids the vertical line already drawn at x = 10.
    EXPECT_EQ(c.At(15, 25), 0x3F3F3Fu);
    c.dc.SelectObject(old);
}

TEST_F(ShapePainters, PathWalkCubicsAndBreaks)
{
    // Three nodes whose last two are controls: one cubic back to the first node, no closing line.
    PainterCanvas c(130, 130, 0xFFFFFF);
    CList<CTPoint, CTPoint> cubic = Nodes({CTPoint(10, 10, 0), CTPoint(110, 10, 3), CTPoint(110, 110, 3)});
    g_DrawDevicePath(&c.dc, &cubic, 1);
    // Accepts a black pixel anywhere in the 3 by 3 block, since a flattened and rounded curve may
    // miss the computed point by a pixel.
    auto near = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (c.At(x + dx, y + dy) == 0) return true;
        return false;
    };
    EXPECT_TRUE(near(85, 47));    // t = 0.5: (10 + 75, 10 + 37.5)
    EXPECT_FALSE(near(60, 60));   // no straight segment back
    EXPECT_FALSE(near(60, 10));   // nor along the control polygon
    c.Save("path_cubic");

    // A node of kind 1 breaks the path on both sides.
    PainterCanvas o(130, 130, 0xFFFFFF);
    CList<CTPoint, CTPoint> open =
        Nodes({CTPoint(10, 10, 0), CTPoint(60, 10, 1), CTPoint(110, 10, 0), CTPoint(110, 60, 0)});
    g_DrawDevicePath(&o.dc, &open, 0);
    // Both segments touching (60, 10) are missing, while the one between two ordinary nodes is
    // drawn. g_HitTestPath treats kind 1 the same way, so what is not drawn cannot be hit.
    EXPECT_EQ(o.At(35, 10), 0xFFFFFFu);
    EXPECT_EQ(o.At(85, 10), 0xFFFFFFu);
    EXPECT_EQ(o.At(110, 35), 0x000000u);

    // Kinds 8 and 9 are straight only for the design-list forms.
    PainterCanvas k(130, 130, 0xFFFFFF);
    CList<CTPoint, CTPoint> kinds = Nodes({CTPoint(1000, 1000, 0), CTPoint(5000, 1000, 8)});
    g_DrawPath(&k.dp, &kinds, 0);
    EXPECT_EQ(k.At(30, 10), 0x000000u);
    CList<CTPoint, CTPoint> device = Nodes({CTPoint(10, 50, 0), CTPoint(50, 50, 8)});
    g_DrawDevicePath(&k.dc, &device, 0);
    EXPECT_EQ(k.At(30, 50), 0xFFFFFFu);
}

TEST_F(ShapePainters, StyledDevicePathRestoresModeAndPen)
{
    PainterCanvas c(60, 20, 0xFFFFFF);
    CPen* pen = c.dc.GetCurrentPen();
    CList<CTPoint, CTPoint> line = Nodes({CTPoint(5, 10), CTPoint(55, 10)});
    g_DrawDevicePathStyled(&c.dc, &line, 0, 2, 0x0000FF, R2_NOTXORPEN, 0);
    EXPECT_EQ(c.dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(c.dc.GetCurrentPen(), pen);
    EXPECT_EQ(c.At(20, 10), 0x0000FFu);  // not-xor of red over white is red
    // The empty list is passed with a different mode, which would show up in the next check if it
    // were left behind.
    CList<CTPoint, CTPoint> empty;
    g_DrawDevicePathStyled(&c.dc, &empty, 0, 2, 0x00FF00, R2_XORPEN, 0);
    EXPECT_EQ(c.dc.GetROP2(), R2_COPYPEN);
}

TEST_F(ShapePainters, FramesAndShortTransformList)
{
    PainterCanvas c(60, 60, kGrey);
    c.dc.SetROP2(R2_XORPEN);
    // The corners are in design units, giving a frame from (10, 10) to (50, 40). Only its presence
    // is checked, not its colour.
    g_DrawSelectRect(&c.dp, POINT{1000, 1000}, POINT{5000, 4000});
    EXPECT_NE(c.At(10, 25), kGrey);   // left side of the frame
    EXPECT_EQ(c.At(30, 25), kGrey);   // inside stays as it was
    PainterCanvas t(60, 60, kGrey);
    CList<CTPoint, CTPoint> three = Nodes({CTPoint(1000, 1000), CTPoint(5000, 1000), CTPoint(5000, 5000)});
    g_DrawTransformFrame(&t.dp, &three);  // refused, not read past the end
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(t.At(x, y), kGrey);
}
