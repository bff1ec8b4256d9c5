#include <gtest/gtest.h>

#include "globals/settings.h"
#include "painter_test_support.h"
#include "records/draw_pens.h"
#include "records/stitch_painters.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

class StitchPainters : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nColorSolution = 1;
        g_SetColorSolutionDefaults(1);
        g_RebuildColorPens();
    }
};

CSequinInfo Sequin(BYTE shape, int size, int hole, COLORREF colour, int transparency = 0)
{
    CSequinInfo s;
    s.m_nShape = shape;
    s.m_nSize = size;
    s.m_nHoleSize = hole;
    s.m_clrColor = colour;
    s.m_clrColor2 = 0x00FFFF;
    s.m_nTransparency = transparency;
    return s;
}

CBeadInfo Bead(int length, int width, COLORREF colour, int transparency = 0)
{
    CBeadInfo b;
    b.m_nLength = length;
    b.m_nWidth = width;
    b.m_clrColor = colour;
    b.m_nTransparency = transparency;
    return b;
}

bool Untouched(const PainterCanvas& c, COLORREF bk)
{
    for (int y = 0; y < c.image.height(); ++y)
        for (int x = 0; x < c.image.width(); ++x)
            if (c.At(x, y) != bk) return false;
    return true;
}

}  // namespace

TEST_F(StitchPainters, StitchPointSquareAndCross)
{
    PainterCanvas c(40, 40, 0x000000);
    c.dp.nNodeSize = 2;
    CStitchPos s(1000, 1000);
    g_DrawStitchPoint(&c.dp, &s);  // fills (9, 9) to (12, 12)
    EXPECT_EQ(c.At(9, 9), 0xFFFFFFu);
    EXPECT_EQ(c.At(11, 11), 0xFFFFFFu);
    EXPECT_EQ(c.At(12, 11), 0x000000u);
    EXPECT_EQ(c.At(8, 10), 0x000000u);

    CStitchPos sel(3000, 1000);
    sel.bSelected = 1;
    c.dp.bScaledNodes = 1;
    c.dp.nNodeSize = 3;
    g_DrawStitchPoint(&c.dp, &sel);  // cross from 27 to 33 inclusive
    EXPECT_EQ(c.At(27, 10), 0xFFFF00u);
    EXPECT_EQ(c.At(33, 10), 0xFFFF00u);
    EXPECT_EQ(c.At(30, 13), 0xFFFF00u);
    EXPECT_EQ(c.At(31, 11), 0x000000u);
    c.Save("stitch_points");
}

TEST_F(StitchPainters, StitchPointClipping)
{
    PainterCanvas c(40, 40, 0x000000);
    c.dp.nNodeSize = 2;
    c.dp.bPartial = 1;
    c.dp.rcClip = CRect(0, 0, 20, 20);
    CStitchPos far(3000, 3000);
    g_DrawStitchPoint(&c.dp, &far);
    EXPECT_TRUE(Untouched(c, 0x000000));
    CStitchPos edge(2200, 1000);  // its square reaches x = 20
    g_DrawStitchPoint(&c.dp, &edge);
    EXPECT_EQ(c.At(21, 10), 0xFFFFFFu);

    // Scroll is subtracted after the test against the canvas rectangles.
    PainterCanvas s(40, 40, 0x000000);
    s.dp.nNodeSize = 2;
    s.dp.bNoScroll = 0;
    s.dp.nScrollX = 100;
    s.dp.rcVisible = CRect(100, 0, 140, 40);
    CStitchPos scrolled(11000, 1000);
    g_DrawStitchPoint(&s.dp, &scrolled);
    EXPECT_EQ(s.At(10, 10), 0xFFFFFFu);
    CStitchPos hidden(1000, 1000);
    g_DrawStitchPoint(&s.dp, &hidden);
    EXPECT_EQ(s.At(0, 10), 0x000000u);
}

TEST_F(StitchPainters, ColourChangeMark)
{
    PainterCanvas c(40, 40, kWhite);
    g_DrawStitchFunctionMark(&c.dp, CTPoint(1000, 1000));  // b = 1, origin (-2, -1)
    EXPECT_EQ(c.At(10, 9), 0xFF00FFu);   // (12, 10) + origin
    EXPECT_EQ(c.At(10, 10), 0xFF00FFu);
    EXPECT_EQ(c.At(10, 11), 0xFF00FFu);  // (12, 12) is also a vertex of the third polyline
    EXPECT_EQ(c.At(8, 4), 0xFF00FFu);    // first vertex (10, 5)
    c.Save("colour_change_mark");

    // Y-up mapping mirrors v to 22 - v.
    PainterCanvas y(40, 40, kWhite);
    y.dp.bPrinting = 1;
    y.dp.dScale = 100.0;
    y.dp.nScrollY = 2000;
    g_DrawStitchFunctionMark(&y.dp, CTPoint(1000, 1000));  // point (10, 10), b = 1
    EXPECT_EQ(y.At(8, 16), 0xFF00FFu);   // (10, 22 - 5)
    EXPECT_EQ(y.At(8, 4), kWhite);
}

TEST_F(StitchPainters, StackedSequinOrder)
{
    struct { int code; std::vector<int> entries; } cases[] = {
        {45, {1, 0}}, {48, {2, 1, 0}}, {53, {3, 2, 0}}, {55, {3, 2, 1, 0}}, {44, {}}, {56, {}},
    };
    for (auto& c : cases) {
        int e[4];
        const int n = g_GetStackedSequinEntries(c.code, e);
        EXPECT_EQ(std::vector<int>(e, e + n), c.entries) << c.code;
    }
}

TEST_F(StitchPainters, StackedSequinsLeaveEntryZeroOnTop)
{
    PainterCanvas c(100, 100, kWhite);
    CSequinInfo table[SEQUIN_DEVICE_COUNT];
    table[0] = Sequin(3, 100, 0, 0x0000FF);  // 1 mm: a 10 px square, red
    table[2] = Sequin(3, 200, 0, 0x00FF00);  // 20 px, green
    table[3] = Sequin(3, 300, 0, 0xFF0000);  // 30 px, blue
    table[1] = Sequin(3, 400, 0, 0x00FFFF);  // not in code 53
    CStitchPos s(5000, 5000);
    s.nAttrCode = 53;
    c.dp.bSequinOn = 1;
    g_DrawStitchSequins(&c.dp, &s, table, 1);
    EXPECT_EQ(c.At(50, 50), 0x0000FFu);
    EXPECT_EQ(c.At(50, 42), 0x00FF00u);
    EXPECT_EQ(c.At(50, 37), 0xFF0000u);
    EXPECT_EQ(c.At(50, 31), kWhite);  // entry 1 is not dropped
    c.Save("stacked_sequins");
}

TEST_F(StitchPainters, SequinShapesAndNothingForUnknownShape)
{
    PainterCanvas c(160, 60, kWhite);
    c.dp.bSequinOn = 1;
    for (BYTE shape = 0; shape < 4; ++shape) {
        CSequinInfo s = Sequin(shape, 400, 100, 0x0000FF);  // radius 20 px, hole 5 px
        g_DrawSequin(&c.dp, &s, 2000 + shape * 4000, 3000, 0, 1);
        const int x = 20 + shape * 40;
        EXPECT_EQ(c.At(x, 30), kWhite) << (int)shape;        // the hole stays open
        EXPECT_EQ(c.At(x + 10, 30), 0x0000FFu) << (int)shape;
    }
    EXPECT_EQ(c.At(139, 11), 0x0000FFu);  // square corner
    EXPECT_EQ(c.At(85, 14), kWhite);      // outside the diamond, inside its box
    c.Save("sequin_shapes");

    PainterCanvas none(60, 60, kWhite);
    CSequinInfo bad = Sequin(4, 400, 100, 0x0000FF);
    g_DrawSequin(&none.dp, &bad, 3000, 3000, 0, 1);
    none.dp.dScale = 0.09;
    CSequinInfo round = Sequin(0, 4000, 100, 0x0000FF);
    g_DrawSequin(&none.dp, &round, 3000, 3000, 0, 1);  // below the smallest zoom
    EXPECT_TRUE(Untouched(none, kWhite));
}

TEST_F(StitchPainters, SequinOutlineColoursAndHatch)
{
    CSequinInfo s = Sequin(3, 200, 40, 0x0000FF);  // half size 10 px, hole 2 px
    struct {
        int passed, cursor, selected;
        COLORREF want;
    } cases[] = {
        {0, 0, 0, 0x0000FF}, {1, 0, 0, 0x3F3F3F}, {1, 1, 0, 0x0000FF}, {1, 1, 1, 0xFFFFFF},
    };
    for (auto& k : cases) {
        PainterCanvas c(40, 40, 0x808080);
        c.dp.bSequinOn = 1;
        c.dp.bCursorPassed = k.passed;
        c.dp.bCursorStitch = k.cursor;
        g_DrawSequin(&c.dp, &s, 2000, 2000, k.selected, 0);
        EXPECT_EQ(c.At(10, 20), k.want) << k.passed << k.cursor << k.selected;
        EXPECT_EQ(c.At(15, 15), 0x808080u);  // hollow
    }
    // Outside a sequin section the face is hatched in magenta.
    PainterCanvas h(40, 40, 0x808080);
    g_DrawSequin(&h.dp, &s, 2000, 2000, 0, 0);
    int magenta = 0;
    for (int y = 11; y < 29; ++y)
        for (int x = 11; x < 29; ++x) magenta += h.At(x, y) == 0xFF00FF;
    EXPECT_GT(magenta, 20);
    h.Save("sequin_hatched");

    // The alternate colour flag draws the back colour.
    PainterCanvas b(40, 40, 0x808080);
    b.dp.bSequinOn = 1;
    b.dp.bShowSequinBack = 1;
    g_DrawSequin(&b.dp, &s, 2000, 2000, 0, 0);
    EXPECT_EQ(b.At(10, 20), 0x00FFFFu);
}

TEST_F(StitchPainters, TransparentSequinIsBlended)
{
    PainterCanvas c(40, 40, kWhite);
    CSequinInfo s = Sequin(3, 200, 0, 0x000000, 50);
    g_DrawSequin(&c.dp, &s, 2000, 2000, 0, 1);
    const COLORREF mid = c.At(20, 15);
    EXPECT_GT(GetRValue(mid), 100);  // half way between black and white
    EXPECT_LT(GetRValue(mid), 160);
    c.Save("sequin_transparent");
}

TEST_F(StitchPainters, BeadLongerThanItsStitch)
{
    // 5 mm bead on a 2 mm stitch: from the stitch to 3 mm past the next stitch.
    PainterCanvas c(100, 40, kWhite);
    c.dp.dScale = 0.3;  // not detailed: sharp corners; 1 mm = 3 px
    CBeadInfo bead = Bead(500, 400, 0x0000FF);
    g_DrawBead(&c.dp, &bead, CTPoint(10000, 10000), CTPoint(12000, 10000), 0, 1);
    // Device: stitch x 30, bead end 30 + 15 = 45, width 4 mm = 12 px about y 30.
    EXPECT_EQ(c.At(38, 30), 0x0000FFu);
    EXPECT_EQ(c.At(31, 30), 0x0000FFu);
    EXPECT_EQ(c.At(46, 30), kWhite);
    EXPECT_EQ(c.At(28, 30), kWhite);
    EXPECT_EQ(c.At(38, 20), kWhite);
    EXPECT_EQ(c.At(38, 25), 0x0000FFu);
    c.Save("bead_long");

    PainterCanvas same(40, 40, kWhite);
    g_DrawBead(&same.dp, &bead, CTPoint(1000, 1000), CTPoint(1000, 1000), 0, 1);
    EXPECT_TRUE(Untouched(same, kWhite));
}

TEST_F(StitchPainters, BeadCentredOnALongStitchWithRoundCorners)
{
    PainterCanvas c(120, 60, kWhite);
    CBeadInfo bead = Bead(200, 200, 0x00AA00);  // 2 mm by 2 mm, 20 px at zoom 1
    g_DrawBead(&c.dp, &bead, CTPoint(1000, 3000), CTPoint(11000, 3000), 0, 1);
    EXPECT_EQ(c.At(60, 30), 0x00AA00u);   // centre of the stitch
    EXPECT_EQ(c.At(45, 30), kWhite);      // the bead spans 50..70
    EXPECT_EQ(c.At(52, 30), 0x00AA00u);
    EXPECT_EQ(c.At(50, 20), kWhite);      // rounded corner
    c.Save("bead_centred");
}

TEST_F(StitchPainters, CursorStitchKeepsSequinColourButNotBead)
{
    PainterCanvas c(120, 60, 0x808080);
    c.dp.bCursorPassed = 1;
    c.dp.bCursorStitch = 1;
    c.dp.bSequinOn = 1;
    CSequinInfo table[SEQUIN_DEVICE_COUNT];
    table[0] = Sequin(3, 200, 40, 0x0000FF);
    CBeadInfo beads[SEQUIN_DEVICE_COUNT];
    beads[0] = Bead(200, 200, 0x00AA00);

    CStitchPos seq(2000, 3000);
    seq.nAttrCode = 30;
    g_DrawStitchMarks(&c.dp, &seq, nullptr, table, beads, 0, 0);
    EXPECT_EQ(c.At(10, 30), 0x0000FFu);

    CStitchPos bead(5000, 3000);
    bead.nAttrCode = 70;
    const POINT next{11000, 3000};
    g_DrawStitchMarks(&c.dp, &bead, &next, table, beads, 0, 0);
    EXPECT_EQ(c.At(80, 20), 0x3F3F3Fu);  // top side of the hollow bead (70..90 by 20..40)
    EXPECT_EQ(c.At(80, 30), 0x808080u);
    c.Save("cursor_stitch_marks");
}

TEST_F(StitchPainters, MarksOfFunctionCodes)
{
    PainterCanvas c(40, 40, kWhite);
    CStitchPos trim(1000, 1000);
    trim.nAttrCode = 26;
    g_DrawStitchMarks(&c.dp, &trim, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_TRUE(Untouched(c, kWhite));
    g_DrawStitchMarks(&c.dp, &trim, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_EQ(c.At(10, 10), 0xFF00FFu);

    PainterCanvas cc(40, 40, kWhite);
    CStitchPos change(1000, 1000);
    change.nFuncCode = 8;
    g_DrawStitchMarks(&cc.dp, &change, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(cc.At(10, 10), 0xFF00FFu);
}

TEST_F(StitchPainters, SequinMarkIsThreeMillimetres)
{
    PainterCanvas c(60, 60, 0x808080);
    c.dp.bSequinOn = 1;
    const POINT at{3000, 3000};
    g_DrawSequinMark(&c.dp, &at, 0x00FF00, 0);  // radius 15 px, hole 5 px
    EXPECT_EQ(c.At(15, 30), 0x00FF00u);
    EXPECT_EQ(c.At(25, 30), 0x00FF00u);
    EXPECT_EQ(c.At(20, 30), 0x808080u);
}

TEST_F(StitchPainters, SequinAndBeadVisibility)
{
    CSequinInfo s = Sequin(3, 200, 0, 0x0000FF);  // half size 10 px at zoom 1
    CBeadInfo bead = Bead(200, 200, 0x0000FF);

    // Clip box away from the marks: nothing drawn.
    PainterCanvas c(80, 80, kWhite);
    c.dp.bPartial = 1;
    c.dp.rcClip = CRect(60, 60, 80, 80);
    g_DrawSequin(&c.dp, &s, 2000, 2000, 0, 1);
    g_DrawBead(&c.dp, &bead, CTPoint(1000, 2000), CTPoint(3000, 2000), 0, 1);
    EXPECT_TRUE(Untouched(c, kWhite));
    // A square that reaches the clip box is drawn.
    g_DrawSequin(&c.dp, &s, 5000, 5000, 0, 1);
    EXPECT_EQ(c.At(50, 50), 0x0000FFu);

    // Y-up mapping: zoom holds design units per pixel, the scroll the top-left design point.
    PainterCanvas y(80, 80, kWhite);
    y.dp.bPrinting = 1;
    y.dp.dScale = 50.0;
    y.dp.nScrollX = 0;
    y.dp.nScrollY = 4000;
    y.dp.rcVisibleDesign = CRect(0, 0, 4000, 4000);
    g_DrawSequin(&y.dp, &s, 1000, 3000, 0, 1);  // (20, 20), half size 1000 / 50 = 20 px
    EXPECT_EQ(y.At(20, 5), 0x0000FFu);
    EXPECT_EQ(y.At(20, 45), kWhite);
    g_DrawSequin(&y.dp, &s, 6000, 3000, 0, 1);  // wholly right of the visible design rectangle
    for (int x = 41; x < 80; ++x) ASSERT_EQ(y.At(x, 20), kWhite) << x;
    y.Save("sequin_y_up");
}
