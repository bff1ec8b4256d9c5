/*
 * Checks where the grid draws its lines and where it snaps points. GridCanvas fixes the scale and
 * scroll of a small picture, so single pixels can be compared with the grid colour. InchMode must
 * be made before the CGrid, which takes its unit from the global switch when constructed.
 */
#include <gtest/gtest.h>

#include "globals/settings.h"
#include "records/tests/painter_test_support.h"
#include "view/grid.h"

namespace {

constexpr int O = 6000000;

// 1000 design units to the pixel; the design origin lands at pixel (10, 10).
struct GridCanvas : PainterCanvas {
    GridCanvas() : PainterCanvas(120, 120)
    {
        dp.dScale = 0.1;
        dp.bNoScroll = 0;
        // The origin lies at 6000 pixels; a scroll of 5990 brings it to 10.
        dp.nScrollX = dp.nScrollY = O / 1000 - 10;
        dp.rcVisibleDesign = CRect(O - 10000, O - 10000, O + 110000, O + 110000);
    }
    // Samples at 65, midway between two 10 pixel lines, so a crossing line is not mistaken for
    // this one.
    bool Column(int x) const { return At(x, 65) == (COLORREF)g_clrGridColor; }
    bool Row(int y) const { return At(65, y) == (COLORREF)g_clrGridColor; }
};

struct InchMode {
    InchMode() { g_bUseInchSize = 1; }
    ~InchMode() { g_bUseInchSize = 0; }
};

}  // namespace

TEST(Grid, MillimetreLinesEveryTenMillimetresFromTheOrigin)
{
    GridCanvas c;
    CGrid grid;
    grid.SetSpacing(1000, 1000);
    grid.Draw(&c.dp);
    c.Save("grid_mm");
    for (int x = 0; x < 120; ++x) EXPECT_EQ(c.Column(x), x % 10 == 0) << x;
    for (int y = 0; y < 120; ++y) EXPECT_EQ(c.Row(y), y % 10 == 0) << y;
    EXPECT_EQ(c.dc.GetROP2(), R2_COPYPEN);
}

TEST(Grid, InchLinesEveryInch)
{
    InchMode inch;
    GridCanvas c;
    CGrid grid;
    EXPECT_EQ(grid.m_nUnit, 2);
    grid.SetSpacing(100, 100);
    grid.Draw(&c.dp);
    // 25400 units: pixels 10, 35.4, 60.8, 86.2, 111.6 from the left edge.
    for (int x : {10, 35, 61, 86, 112}) EXPECT_TRUE(c.Column(x)) << x;
    for (int x : {20, 30, 50, 100}) EXPECT_FALSE(c.Column(x)) << x;
}

TEST(Grid, ZeroSpacingDrawsAndSnapsNothing)
{
    GridCanvas c;
    CGrid grid;
    grid.SetSpacing(0, 0);
    grid.Draw(&c.dp);
    for (int x = 0; x < 120; ++x) EXPECT_FALSE(c.Column(x)) << x;
    CTPoint p(O + 1234, O - 77);
    grid.SnapPoint(p);
    EXPECT_EQ(p.x, O + 1234);
    EXPECT_EQ(p.y, O - 77);
}

TEST(Grid, SnapRoundsHalvesAwayFromTheOrigin)
{
    CGrid grid;
    grid.SetSpacing(100, 100);  // 1000 design units
    struct Case { int x, y, wantX, wantY; };
    const Case cases[] = {
        {O + 1499, O - 1499, O + 1000, O - 1000},
        {O + 1500, O, O + 2000, O},
        {O - 1500, O + 2600, O - 2000, O + 3000},
        {O - 400, O + 499, O, O},
    };
    // Measured from O, 1499 goes back to 1000 but 1500 on to 2000; -1500 goes to -2000, where
    // rounding halves upwards would give -1000.
    for (const Case& c : cases) {
        CTPoint p(c.x, c.y);
        grid.SnapPoint(p);
        EXPECT_EQ(p.x, c.wantX);
        EXPECT_EQ(p.y, c.wantY);
    }
}

TEST(Grid, ShowFlagTestsTheLowByte)
{
    CGrid grid;
    EXPECT_EQ(grid.m_bShow, 1);
    // 0x100 is not zero, but its low byte is.
    grid.SetShowFlag(0x100);
    EXPECT_EQ(grid.m_bShow, 0);
    grid.SetShowFlag(2);
    EXPECT_EQ(grid.m_bShow, 1);
}
