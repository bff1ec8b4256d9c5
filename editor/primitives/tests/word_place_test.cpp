#include <gtest/gtest.h>

#include <QImage>

#include <cwchar>

#include "afxgdi.h"
#include "model/nrvstyle.h"
#include "primitives/oppoiste.h"
#include "primitives/word.h"
#include "records/draw_para.h"
#include "word_test_support.h"

using wordtest::Column;
using wordtest::FontDC;

namespace {

constexpr int O = 6000000;

// A glyph standing on the design origin's baseline: one column 500 wide and 1000 high, its
// baseline from (O, O) to (O + 1000, O), sized at reference height 10000.
struct Glyph {
    CNrvStyle style;
    CNrvPWord w{&style, 65, 2};
    CNrvPOppoiste* column = Column(&style, O, O - 1000, 500, 1000);
    Glyph()
    {
        w.m_listParts.AddTail(column);
        w.m_ptMetricStart = CTPoint(O, O);
        w.m_ptMetricEnd = CTPoint(O + 1000, O);
        w.RecalcRect();
        w.SetReferenceSize();
    }
    RECT Rect()
    {
        RECT rc;
        return w.GetRect(rc);
    }
};

}  // namespace

TEST(WordPlace, LetterSizeScalesFromTheLeftBottomAndIsRepeatable)
{
    Glyph g;
    // Height 12 mm against the reference 10000: a factor of 1.2 both ways.
    g.w.ApplyLetterSize();
    RECT rc = g.Rect();
    EXPECT_EQ(rc.left, O);
    EXPECT_EQ(rc.bottom, O);
    EXPECT_EQ(rc.right, O + 600);
    EXPECT_EQ(rc.top, O - 1200);
    EXPECT_EQ(g.w.m_ptCentreHandle.x, O + 300);
    EXPECT_EQ(g.w.m_ptCentreHandle.y, O - 600);
    EXPECT_EQ(g.w.m_ptTopRightHandle.x, O + 600);
    EXPECT_EQ(g.w.m_ptBottomRightHandle.y, O);
    EXPECT_EQ(g.w.GetWidth(), 600);
    g.w.ApplyLetterSize();
    rc = g.Rect();
    EXPECT_EQ(rc.right, O + 600);
    EXPECT_EQ(rc.top, O - 1200);
    // Half the width percentage halves only the width.
    g.w.m_letterPara.m_nWidth = 50;
    g.w.ApplyLetterSize();
    EXPECT_EQ(g.column->GetRail1().GetHead().x, O);
    EXPECT_EQ(g.column->GetRail2().GetHead().x, O + 300);
    EXPECT_EQ(g.column->GetRail1().GetHead().y, O - 1200);
}

namespace {

int SizedHeight(DRAW_PARA* dp, int mode, int letterHeight)
{
    CNrvStyle style;
    CNrvPWord w(&style, 'H', mode);
    w.BuildFromTrueTypeGlyph(dp);
    w.RecalcRect();
    w.SetReferenceSize();
    w.m_letterPara.m_nHeight = letterHeight;
    w.ApplyLetterSize();
    RECT rc;
    w.GetRect(rc);
    return rc.bottom - rc.top;
}

}  // namespace

TEST(WordPlace, SystemFontStrokesFollowTheLetterHeightInEveryMode)
{
    FontDC fdc;
    for (int mode : {0, 1, 2}) {
        const int full = SizedHeight(&fdc.dp, mode, 1200);
        const int half = SizedHeight(&fdc.dp, mode, 600);
        EXPECT_GT(full, 1000) << mode;
        EXPECT_NEAR(2 * half, full, 4) << mode;
    }
}

TEST(WordPlace, PlacementMovesTheBaselineOntoTheSegmentLoweredByTheOffset)
{
    struct Case {
        int kind, offset;
    } cases[] = {{0, 0}, {1, 6000}, {2, 12000}, {5, 0}};
    for (const Case& c : cases) {
        Glyph g;
        g.w.SetPlacementPoints(CTPoint(100000, 200000), CTPoint(103000, 200000));
        g.w.PlaceOnSegment(c.kind);
        EXPECT_EQ(g.w.m_ptMetricStart.x, 100000) << c.kind;
        EXPECT_EQ(g.w.m_ptMetricStart.y, 200000 + c.offset);
        EXPECT_EQ(g.w.m_ptMetricEnd.x, 103000);
        EXPECT_EQ(g.w.m_ptOffsetEnd.y, 200000 + c.offset);
        // A level segment under a level baseline only moves the strokes.
        RECT rc = g.Rect();
        EXPECT_EQ(rc.left, 100000);
        EXPECT_EQ(rc.bottom, 200000 + c.offset);
        EXPECT_EQ(rc.right - rc.left, 500);
    }
}

TEST(WordPlace, PlacementReplacesTheOldSlantAndFollowsASteepSegment)
{
    Glyph once, twice;
    for (Glyph* g : {&once, &twice}) g->w.m_letterPara.m_nSlant = 15;
    once.w.SetPlacementPoints(CTPoint(O, O), CTPoint(O + 1000, O));
    once.w.PlaceOnSegment(0);
    twice.w.SetPlacementPoints(CTPoint(O, O), CTPoint(O + 1000, O));
    twice.w.PlaceOnSegment(0);
    twice.w.PlaceOnSegment(0);
    EXPECT_EQ(once.w.m_bSlanted, 1);
    EXPECT_EQ(once.w.m_dSlantAngle, 15.0);
    const RECT a = once.Rect(), b = twice.Rect();
    EXPECT_NEAR(a.left, b.left, 1);
    EXPECT_NEAR(a.right, b.right, 1);
    // The top leans right by tan 15 degrees of the height.
    EXPECT_NEAR(once.column->GetRail1().GetHead().x - O, 268, 1);

    // Straight up: the glyph is turned a quarter; its baseline runs along the segment.
    Glyph up;
    up.w.SetPlacementPoints(CTPoint(O, O), CTPoint(O, O - 3000));
    up.w.PlaceOnSegment(0);
    const RECT rc = up.Rect();
    EXPECT_NEAR(rc.bottom, O, 1);
    EXPECT_NEAR(rc.top, O - 500, 1);
    EXPECT_EQ(up.w.m_ptMetricEnd.y, O - 3000);
}

TEST(WordPlace, TransformsMoveStrokesAndReferencePointsAlike)
{
    Glyph g;
    g.w.ApplyLetterSize();  // handles on the rectangle (O, O - 1200, O + 600, O)
    const RECT rc = g.Rect();

    // Handle 5 dragged by the width: the right side moves out, the left stays.
    g.w.ScaleByHandle(rc, 5, 600, 0, 0);
    EXPECT_EQ(g.w.m_ptTopRightHandle.x, O + 1200);
    EXPECT_EQ(g.w.m_ptTopLeftHandle.x, O);
    EXPECT_EQ(g.Rect().right, O + 1200);
    EXPECT_EQ(g.w.m_nAdvance, 2000);

    // Mirrored about x = 50 over (0, 0, 101, 10).
    CNrvPWord m;
    m.m_ptCentreHandle = CTPoint(10, 5);
    m.MirrorAboutCentre(RECT{0, 0, 101, 10}, 1, 0);
    EXPECT_EQ(m.m_ptCentreHandle.x, 90);

    // The top edge slanted 100 to the right: the top handles move, the bottom ones stay.
    Glyph s;
    s.w.ApplyLetterSize();
    const RECT r2 = s.Rect();
    s.w.SkewByHandle(r2, 1, CTPoint(O, O - 1200), CTPoint(O + 100, O - 1200), 1);
    EXPECT_EQ(s.w.m_ptTopLeftHandle.x, O + 100);
    EXPECT_EQ(s.w.m_ptBottomRightHandle.x, O + 600);
    EXPECT_EQ(s.w.m_ptMetricStart.x, O);

    // An empty character stays where it is.
    CNrvPWord blank;
    blank.m_bEmpty = 1;
    blank.Move(10, 10);
    EXPECT_EQ(blank.m_ptCentreHandle.x, 0);
    RECT full;
    EXPECT_EQ(blank.GetFullBounds(full).right, 0);
}
