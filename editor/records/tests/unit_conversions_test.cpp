/*
 * Checks the conversions between design units, device pixels and client pixels, where client means
 * device less the scroll offset. At zoom 1 a pixel is 100 design units. The tests fix how halves
 * round, that rounding comes before scrolling, which point fields are kept, and that a round trip
 * stays within tolerance.
 */
#include <gtest/gtest.h>

#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

// Sets just the zoom and scroll, the fields the tested conversions read.
DRAW_PARA Para(double zoom, int sx = 0, int sy = 0)
{
    DRAW_PARA dp;
    dp.dScale = zoom;
    dp.nScrollX = sx;
    dp.nScrollY = sy;
    return dp;
}

}  // namespace

TEST(UnitConversions, RoundHalfEvenIsNotTheLibraryRounding)
{
    // Halves go to the even neighbour on both sides of zero, so 2.5 gives 2 and 3.5 gives 4, where
    // std::round would give 3 and 4.
    struct { double v; int want; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.6, -1}, {1e6 + 0.5, 1000000},
    };
    for (auto& c : cases) EXPECT_EQ(g_RoundHalfEven(c.v), c.want) << c.v;
}

TEST(UnitConversions, DesignToDeviceAndClientRoundBeforeScrolling)
{
    DRAW_PARA dp = Para(1.0);
    POINT out;
    g_DesignToDevice(dp, POINT{250, 350}, out);
    EXPECT_EQ(out.x, 2);
    EXPECT_EQ(out.y, 4);
    g_DesignToDevice(dp, POINT{-250, -350}, out);
    EXPECT_EQ(out.x, -2);
    EXPECT_EQ(out.y, -4);

    // 1000 / 100 * 0.5 is 5 pixels; the negative vertical scroll then adds 3 instead of taking it
    // away.
    dp = Para(0.5, 7, -3);
    g_DesignToClient(dp, POINT{1000, 1000}, out);
    EXPECT_EQ(out.x, -2);  // 5 - 7
    EXPECT_EQ(out.y, 8);   // 5 + 3

    // The client form moves bottom from 20 to 23, while the device form below leaves it at 20.
    RECT r;
    g_DesignToClientRect(dp, RECT{1000, 2000, 3000, 4000}, r);
    EXPECT_EQ(r.left, -2);
    EXPECT_EQ(r.top, 13);
    EXPECT_EQ(r.right, 8);
    EXPECT_EQ(r.bottom, 23);
    g_DesignToDeviceRect(dp, RECT{1000, 2000, 3000, 4000}, r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 20);
}

// At zoom 2 the point becomes (20, 40) on the device and (10, 20) in the client. The flag of the
// output differs from that of the input, so copying it would show up.
TEST(UnitConversions, CTPointFormsKeepOrResetTheKind)
{
    DRAW_PARA dp = Para(2.0, 10, 20);
    CTPoint in(1000, 2000, 3, 0);
    CTPoint out(0, 0, 0, 1);
    g_DesignToDeviceCTPoint(dp, in, out);
    EXPECT_EQ(out.x, 20);
    EXPECT_EQ(out.y, 40);
    EXPECT_EQ(out.nType, 3);
    EXPECT_EQ(out.bSelect, 1);  // left as it was

    out = CTPoint(0, 0, 0, 1);
    g_DesignToClientCTPoint(dp, in, out);
    EXPECT_EQ(out.x, 10);
    EXPECT_EQ(out.y, 20);
    EXPECT_EQ(out.nType, 3);
    EXPECT_EQ(out.bSelect, 1);

    // Starts with kind 2 to prove that the way back resets it to 0, unlike the forward calls.
    CTPoint back(0, 0, 2, 1);
    g_ClientToDesign(dp, POINT{out.x, out.y}, back);
    EXPECT_EQ(back.x, 1000);
    EXPECT_EQ(back.y, 2000);
    EXPECT_EQ(back.nType, 0);
    EXPECT_EQ(back.bSelect, 1);

    // In and out may be one object.
    CTPoint same(1000, 2000, 2);
    g_DesignToClientCTPoint(dp, same, same);
    EXPECT_EQ(same.x, 10);
    EXPECT_EQ(same.nType, 2);
}

TEST(UnitConversions, ClientRoundTripIsWithinOnePixel)
{
    for (double zoom : {0.07, 0.33, 1.0, 2.5, 13.0}) {
        DRAW_PARA dp = Para(zoom, 123, -45);
        for (int x : {-98765, -1, 0, 49, 250, 6000000}) {
            POINT c;
            g_DesignToClient(dp, POINT{x, -x}, c);
            CTPoint d;
            g_ClientToDesign(dp, c, d);
            const double pixel = 100.0 / zoom;
            EXPECT_LE(std::abs(d.x - x), pixel / 2 + 1) << zoom << " " << x;
            EXPECT_LE(std::abs(d.y + x), pixel / 2 + 1) << zoom << " " << x;
            // A client point survives design and back exactly.
            POINT again;
            // This holds because design rounding is off by at most half a unit, and even at zoom
            // 13 a pixel is about 7.7 units.
            g_DesignToClient(dp, POINT{d.x, d.y}, again);
            EXPECT_EQ(again.x, c.x);
            EXPECT_EQ(again.y, c.y);
        }
    }
}

TEST(UnitConversions, RectScrollsAndDeviceToDesign)
{
    DRAW_PARA dp = Para(0.5, 7, 9);
    RECT r;
    // Scroll is added before scaling: left is -7 + 7 = 0, and right is (3 + 7) / 0.5 * 100 = 2000.
    g_ClientToDesignRect(dp, RECT{-7, -9, 3, 1}, r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 2000);
    EXPECT_EQ(r.bottom, 2000);
    // No scroll takes part here, so 1 / 0.5 * 100 gives 200.
    g_DeviceToDesignRect(dp, RECT{1, 2, 3, 4}, r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.bottom, 800);
    g_OffsetRectByScroll(dp, RECT{10, 10, 20, 20}, r);
    EXPECT_EQ(r.left, 3);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.right, 13);
    EXPECT_EQ(r.bottom, 11);
    // Passes one rectangle as input and output, and must undo the offset made just before.
    g_AddScrollToRect(dp, r, r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 20);
    POINT p;
    g_OffsetPointByScroll(dp, POINT{0, 0}, p);
    EXPECT_EQ(p.x, -7);
    EXPECT_EQ(p.y, -9);
}

// One millimetre is 1000 units. The tiny values would turn into 0 if either direction went through
// an integer.
TEST(UnitConversions, LengthsDoNotRound)
{
    EXPECT_DOUBLE_EQ(g_LengthToCoord(2.5), 2500.0);
    EXPECT_DOUBLE_EQ(g_CoordToLength(2500.0), 2.5);
    EXPECT_DOUBLE_EQ(g_LengthToCoord(0.0001), 0.1);
    EXPECT_DOUBLE_EQ(g_CoordToLength(1.0), 0.001);
}
