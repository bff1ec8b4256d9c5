// Laying characters out along the baseline and reshaping the baseline by its type.
#include <gtest/gtest.h>

#include "primitives/tests/letter_test_support.h"
#include "quorith/arrows.h"

using namespace lettertest;

namespace {

using Spans = std::vector<std::pair<int, int>>;

// Three spaces on a straight baseline from (0, 0) to (length, 0).
std::unique_ptr<CNrvPLetter> Spaces(int type, int align, int length, int count = 3)
{
    // Make gets an empty character list here, so the blanks appended below never go through its
    // SetLetterPara call. They hold the record they were constructed with until the letter passes
    // one on.
    auto letter = Make(nullptr, Points({CTPoint(0, 0), CTPoint(length, 0)}), Para(type, align), {});
    for (int i = 0; i < count; ++i) letter->GetCharacters().AddTail(Blank());
    return letter;
}

}  // namespace

TEST(LetterLayout, BlankAdvanceAndGapFollowHeightWidthAndSpacing)
{
    // The advance is height x 5 x width / 100, so 1000 at width 50 gives 2500. The gap is 10 x
    // spacing whatever the height: 300 gives 3000, also in the row with the smaller height.
    struct Case { int height, width, spacing, advance, gap; } cases[] = {
        {1200, 100, 100, 6000, 1000},  // the defaults
        {1000, 50, 300, 2500, 3000},
        {600, 200, 50, 6000, 500},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.height);
        // The widest case needs 2 x 6000 + 1000 = 13000, so 100000 leaves ample room. With
        // alignment 0 the first blank starts at 0, and the placements show the advance and gap
        // directly.
        auto letter = Spaces(LETTER_BASELINE_FIXED, 0, 100000, 2);
        CLetterPara lp;
        // The record is read, changed in three fields and written back, which keeps the baseline
        // type and alignment that Spaces chose.
        letter->GetLetterPara(lp);
        lp.m_nHeight = k.height;
        lp.m_nWidth = k.width;
        lp.m_nCharSpacing = k.spacing;
        letter->SetLetterPara(lp);
        letter->LayoutCharacters();
        EXPECT_EQ(Placements(*letter), (Spans{{0, k.advance}, {k.advance + k.gap, 2 * k.advance + k.gap}}));
    }
}

TEST(LetterLayout, AShortFreeBaselineGrowsAndAFixedOneStays)
{
    // Three spaces need 20000; the baseline has 10000.
    auto free = Spaces(LETTER_BASELINE_FREE, 1, 10000);
    free->LayoutCharacters();
    // Three advances of 6000 and two gaps of 1000 make 20000, and the free baseline grows to
    // 23000, not just to the needed length. The end node moves along the line's own direction, so
    // y stays 0.
    EXPECT_EQ(Xy(free->GetBaseline()), (std::vector<std::pair<int, int>>{{0, 0}, {23000, 0}}));
    // 3000 left over on the longer line, centred.
    EXPECT_EQ(Placements(*free), (Spans{{1500, 7500}, {8500, 14500}, {15500, 21500}}));

    auto fixed = Spaces(LETTER_BASELINE_FIXED, 1, 10000);
    fixed->LayoutCharacters();
    EXPECT_EQ(Xy(fixed->GetBaseline()), (std::vector<std::pair<int, int>>{{0, 0}, {10000, 0}}));
    // The characters run on past the end along the last segment; alignment does not apply.
    EXPECT_EQ(Placements(*fixed), (Spans{{0, 6000}, {7000, 13000}, {14000, 20000}}));
}

TEST(LetterLayout, AlignmentPlacesTheSlack)
{
    // Slack is the baseline length minus the text length. Right alignment shifts by all of it,
    // 30000 - 20000 = 10000; centring one blank on 20001 gives 14001 / 2 = 7000. Justify shares
    // 80000 over two gaps, 40000 each, so the second blank starts at 6000 + 40000 = 46000 and the
    // last ends at 98000.
    struct Case { int align, length, count; Spans spans; } cases[] = {
        {0, 30000, 3, {{0, 6000}, {7000, 13000}, {14000, 20000}}},
        {2, 30000, 3, {{10000, 16000}, {17000, 23000}, {24000, 30000}}},
        // Odd slack: half of it, truncated.
        {1, 20001, 1, {{7000, 13000}}},
        // Justify: the slack replaces the gaps, so the text ends (n - 1) x 1000 short of the end.
        {3, 100000, 3, {{0, 6000}, {46000, 52000}, {92000, 98000}}},
        // One character: justify has nothing to spread.
        {3, 100000, 1, {{0, 6000}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.align * 1000 + k.count);
        auto letter = Spaces(LETTER_BASELINE_SHAPE, k.align, k.length, k.count);
        letter->LayoutCharacters();
        EXPECT_EQ(Placements(*letter), k.spans);
    }
}

TEST(LetterLayout, ArcTypesReshapeTheBaselineAndSetThePosition)
{
    // The ends lie 50000 from the middle node in y, which is half the arc's width of 100000. Only
    // the sign of that offset and the resulting position differ between the two directions.
    struct Case { int type, position, dy; } cases[] = {{LETTER_BASELINE_ARC_CW, 0, 50000},
                                                      {LETTER_BASELINE_ARC_CCW, 2, -50000}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        auto letter = Spaces(LETTER_BASELINE_SHAPE, 1, 20000, 1);
        CLetterPara lp;
        CLetterParaData flags;
        // Only the baseline flag is set, so the position of 1 in lp is not asked for. The position
        // read back afterwards therefore comes from the change of type.
        flags.SetAll(0);
        lp.m_nBaseline = k.type;
        lp.m_nPosition = 1;
        flags.m_bBaseline = 1;
        letter->ApplyLetterPara(nullptr, lp, flags);
        // Reading the record back also loads lp with the object's current baseline type, which
        // makes the second ApplyLetterPara below a request for the type it already has.
        letter->GetLetterPara(lp);
        EXPECT_EQ(lp.m_nPosition, k.position);
        // 100000 wide about the old middle, through (10000, 0).
        const CList<CTPoint, CTPoint>& b = letter->GetBaseline();
        // The old line ran from 0 to 20000 with its middle at 10000; half of 100000 to either side
        // gives -40000 and 60000.
        EXPECT_EQ(b.GetHead().x, -40000);
        EXPECT_EQ(b.GetHead().y, k.dy);
        EXPECT_EQ(b.GetTail().x, 60000);
        EXPECT_EQ(b.GetTail().y, k.dy);
        bool middle = false;
        for (POSITION p = b.GetHeadPosition(); p;) {
            const CTPoint& n = b.GetNext(p);
            if (n.x == 10000 && n.y == 0 && n.nType == TPOINT_SMOOTH) middle = true;
        }
        EXPECT_TRUE(middle);

        // The same type again leaves the arc where it is.
        const auto before = Xy(b);
        letter->ApplyLetterPara(nullptr, lp, flags);
        EXPECT_EQ(Xy(letter->GetBaseline()), before);
    }
}

TEST(LetterLayout, LeavingAnArcStraightensAlongTheTopEdgeWhileFreeAndFixedSwapFreely)
{
    auto letter = Spaces(LETTER_BASELINE_SHAPE, 1, 20000, 1);
    CLetterPara lp;
    CLetterParaData flags;
    flags.SetAll(0);
    flags.m_bBaseline = 1;
    lp.m_nBaseline = LETTER_BASELINE_ARC_CW;
    letter->ApplyLetterPara(nullptr, lp, flags);
    // The box has to be taken while the arc is still there, because the next ApplyLetterPara
    // replaces its nodes with the two ends of the box's top edge.
    const CRect box = g_GetListBoundRect(letter->GetBaselineForEdit());
    lp.m_nBaseline = LETTER_BASELINE_FREE;
    letter->ApplyLetterPara(nullptr, lp, flags);
    EXPECT_EQ(Xy(letter->GetBaseline()),
              (std::vector<std::pair<int, int>>{{box.left, box.top}, {box.right, box.top}}));

    // The middle node at y 3000 would be lost if the change of type straightened the line, so
    // comparing the points before and after shows that free to fixed keeps the shape.
    auto bent = Make(nullptr, Points({CTPoint(0, 0), CTPoint(5000, 3000), CTPoint(20000, 0)}),
                     Para(LETTER_BASELINE_FREE), {Blank()});
    const auto before = Xy(bent->GetBaseline());
    lp.m_nBaseline = LETTER_BASELINE_FIXED;
    bent->ApplyLetterPara(nullptr, lp, flags);
    EXPECT_EQ(Xy(bent->GetBaseline()), before);
}

TEST(LetterLayout, ABaselineOfOneNodeIsLeftAlone)
{
    // A free baseline normally grows when its text is too long, but one node gives no segment to
    // grow along. Layout has to leave such a list as it is.
    auto letter = Make(nullptr, Points({CTPoint(5, 5)}), Para(LETTER_BASELINE_FREE), {Blank()});
    letter->LayoutCharacters();
    EXPECT_EQ(Xy(letter->GetBaseline()), (std::vector<std::pair<int, int>>{{5, 5}}));
}
