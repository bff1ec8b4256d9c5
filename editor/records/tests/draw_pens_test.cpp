/*
 * Checks the colour tables of each scheme and the pens and brushes built from them. A scheme takes
 * effect in three steps: its number is stored, the defaults fill the global colours, and the pens
 * are rebuilt from those colours. Many pens hold their colour XORed with a background, so the
 * tests compare the combined value and not the table entry.
 */
#include <gtest/gtest.h>

#include "globals/settings.h"
#include "records/draw_pens.h"

namespace {

void UseScheme(int scheme)
{
    // The order matters: the defaults read the scheme number, and the pens read the colours that
    // the defaults have set.
    g_nColorSolution = scheme;
    g_SetColorSolutionDefaults(1);
    g_RebuildColorPens();
}

// The pens are process-wide: every test here puts the scheme it found back, so later tests in the
// same process draw with the pens they expect.
class DrawPens : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Choosing a scheme leaves this colour alone, so it has to be restored separately.
        g_clrStitchlistBk = m_savedBackground;
        UseScheme(m_savedScheme);
    }

private:
    // The fixture is constructed anew for each test, so these initialisers run before the test
    // body changes anything.
    int m_savedBackground = g_clrStitchlistBk;
    int m_savedScheme = g_nColorSolution;
};

}  // namespace

TEST_F(DrawPens, GreySchemeCombinesWithTheBackground)
{
    UseScheme(1);
    // XORing the stored value with 0xC0C0C0 again gives back 0xE9E960, the wanted colour. The snap
    // pen below is combined with the grid colour 0x808080 instead.
    EXPECT_EQ(g_brushShapeFill.m_color, 0x2929A0u);  // 0xE9E960 ^ 0xC0C0C0
    EXPECT_EQ(g_penShapeRect.m_color, 0xC0C0C0u);
    EXPECT_EQ(g_brushCtrlNode.m_color, 0xC0C0C0u ^ 0x3FDCDCu);
    EXPECT_EQ(g_penCrossCursor.m_color, 0xC0C0C0u ^ 0x3F3F3Fu);
    EXPECT_EQ(g_penSnapToGrid.m_color, 0x808080u ^ 0x0000E1u);
    EXPECT_EQ(g_penPreview.m_color, 0x009900u);
    EXPECT_EQ(g_penStitchPt.m_color, 0xFFFFFFu);  // not combined
    EXPECT_EQ(g_penSelectRect.m_nStyle & PS_TYPE_MASK, PS_GEOMETRIC);
    EXPECT_EQ(g_penSelectRect.m_nStyle & PS_STYLE_MASK, PS_DOT);
    EXPECT_EQ(g_penSelectRect.m_nWidth, 4);
    EXPECT_EQ(g_penWidePath.m_nWidth, 3);
    EXPECT_NE(g_penWidePath.GetSafeHandle(), nullptr);
}

TEST_F(DrawPens, SchemeTables)
{
    struct {
        int scheme;
        int stitchPt, arrowFill, shapeRect, inputOutline, widePath, background, grid, crossCursor;
    } cases[] = {
        {0, 0xFFFFFF, 0xE9E960, 0xFF00FF, 0xFF00FF, 0xE1E1E1, 0x000000, 0x3F3F3F, 0xCACACA},
        {1, 0xFFFFFF, 0x3F3F3F, 0x000000, 0x3F3F3F, 0x3F3F3F, 0xC0C0C0, 0x808080, 0x3F3F3F},
        {2, 0x3F3F3F, 0x3F3F3F, 0x000000, 0xFF00FF, 0xE9E960, 0xFFFFFF, 0xDEDEDE, 0xA8A8A8},
        {7, 0xFFFFFF, 0xE9E960, 0xFF00FF, 0xFF00FF, 0xE1E1E1, 0x000000, 0x3F3F3F, 0xCACACA},  // as 0
    };
    for (auto& c : cases) {
        // This marker value is in none of the tables, so a default that overwrote it would be
        // noticed.
        g_clrStitchlistBk = 0x123456;
        UseScheme(c.scheme);
        EXPECT_EQ(g_clrStitchPt, c.stitchPt) << c.scheme;
        EXPECT_EQ(g_clrShapeArrowFill, c.arrowFill) << c.scheme;
        EXPECT_EQ(g_clrShapeRect, c.shapeRect) << c.scheme;
        EXPECT_EQ(g_clrInputOutline, c.inputOutline) << c.scheme;
        EXPECT_EQ(g_clrWidePath, c.widePath) << c.scheme;
        EXPECT_EQ(g_clrWorkViewBkColor, c.background) << c.scheme;
        EXPECT_EQ(g_clrGridColor, c.grid) << c.scheme;
        EXPECT_EQ(g_clrCrossCursor, c.crossCursor) << c.scheme;
        EXPECT_EQ(g_clrGuideLineColor, 0x0000FF);
        EXPECT_EQ(g_clrSnapToGrid, 0x0000E1);
        EXPECT_EQ(g_clrStitchlistBk, 0x123456);  // never touched by the defaults
    }
    UseScheme(1);
}

TEST_F(DrawPens, WhiteSchemeComplementsAndViewColoursStayWithoutTheFlag)
{
    UseScheme(2);
    // On a white background the XOR is the plain complement: 0x3F3F3F becomes 0xC0C0C0.
    EXPECT_EQ(g_penShapeOutline.m_color, ~0x3F3F3Fu & 0xFFFFFF);
    EXPECT_EQ(g_brushHotPointFill.m_color, ~0x3F3F3Fu & 0xFFFFFF);
    EXPECT_EQ(g_brushLetterHandle.m_color, 0xFFFFFFu);

    g_clrOutline = 0x111111;
    // The number is set directly because UseScheme passes 1. With 0 the outline and the white
    // background keep their values, while the shape rectangle still changes to the colour of
    // scheme 0.
    g_nColorSolution = 0;
    g_SetColorSolutionDefaults(0);
    EXPECT_EQ(g_clrOutline, 0x111111);
    EXPECT_EQ(g_clrWorkViewBkColor, 0xFFFFFF);
    EXPECT_EQ(g_clrShapeRect, 0xFF00FF);
    UseScheme(1);
}

TEST_F(DrawPens, StylePenWidthAndKind)
{
    struct {
        unsigned style;
        int width;
        int wantStyle;
        int wantWidth;
    } cases[] = {
        {0, 3, PS_SOLID, 1},
        {1, 4, PS_GEOMETRIC | PS_DASH, 2},
        {4, 9, PS_GEOMETRIC | PS_DASHDOTDOT, 4},
        {2, 1, PS_DOT, 0},
        {7, 2, PS_NULL, 1},
        {5, 8, PS_GEOMETRIC | PS_NULL, 4},
    };
    // The pen gets half the width, rounded down: 9 gives 4 and 1 gives 0. It becomes geometric
    // only when that half is above 1, so width 4 is geometric and width 2 is not. Styles 5 and 7
    // both give a null pen, which still has a handle.
    for (auto& c : cases) {
        CPen pen;
        g_CreateStylePen(pen, c.style, c.width, 0x123456);
        EXPECT_NE(pen.GetSafeHandle(), nullptr);
        EXPECT_EQ(pen.m_nStyle & (PS_TYPE_MASK | PS_STYLE_MASK), c.wantStyle) << c.style << "/" << c.width;
        EXPECT_EQ(pen.m_nWidth, c.wantWidth) << c.style << "/" << c.width;
        // A null pen draws nothing, so its colour is left unchecked.
        if (c.wantStyle != PS_NULL && c.wantStyle != (PS_GEOMETRIC | PS_NULL)) {
            EXPECT_EQ(pen.m_color, 0x123456u);
        }
    }
}
