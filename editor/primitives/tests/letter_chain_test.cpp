// Joins between characters, the chain of links through all strokes, stitch generation and the
// setters that pass on to the strokes.
#include <gtest/gtest.h>

#include <set>

#include "primitives/nrv_link.h"
#include "primitives/tests/letter_test_support.h"

using namespace lettertest;

namespace {

// Copies the list front to back into a vector, so that a test can index the stitches and keep them
// for comparison after the letter changes.
std::vector<CStitchPos> List(const CStitchPosList& l)
{
    std::vector<CStitchPos> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// Compares positions alone; stitch kinds and codes may differ and the lists still count as the
// same. The size check comes first because the loop indexes both vectors by the length of a.
bool SameXy(const std::vector<CStitchPos>& a, const std::vector<CStitchPos>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    return true;
}

class LetterChain : public ::testing::Test {
protected:
    // Letters are built with a pointer to this style. As a fixture member it outlives the letters
    // held in the test bodies.
    CNrvStyle style;

    // Two characters, three strokes far enough apart to need connecting stitches.
    std::unique_ptr<CNrvPLetter> ThreeStrokes(int joinMode = 1)
    {
        CLetterPara lp = Para(LETTER_BASELINE_SHAPE);
        lp.m_nJoinType = (BYTE)joinMode;
        // The blank sits between the two characters with strokes, so the head holds two strokes
        // and the tail one, and joins have to reach across a character that has none.
        return Make(&style, Points({CTPoint(0, 0), CTPoint(60000, 0)}), lp,
                    {Strokes(&style, {{CTPoint(0, 0), CTPoint(5000, 0)}, {CTPoint(0, 8000), CTPoint(5000, 8000)}}),
                     Blank(),
                     Strokes(&style, {{CTPoint(30000, 0), CTPoint(35000, 4000)}})});
    }
};

}  // namespace

// Follows the chain from the first stroke's in-link by alternating out-link and next object,
// gathering stitches in sewing order to compare with the letter's own list.
TEST_F(LetterChain, NPartsGiveNPlusOneLinksAndTheConcatenatedStitches)
{
    auto letter = ThreeStrokes();
    letter->GenerateStitches();
    EXPECT_EQ(letter->ArePartsLinked(), 1);

    std::vector<CStitchPos> expected;
    std::set<CNrvLink*> links;
    CNrvPrimitive* first = letter->GetCharacters().GetHead()->GetParts().GetHead();
    CNrvLink* head = first->GetInLink();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetPrevObject(), nullptr);
    EXPECT_FALSE(head->HasStitches());
    int parts = 0;
    CNrvLink* link = head;
    // The walk ends at the link that has no next object. That last link's stitches are not
    // gathered here, which is why it is checked to be empty after the loop.
    for (CNrvPrimitive* p = first; p; p = link->GetNextObject()) {
        EXPECT_EQ(p->GetInLink(), link);
        links.insert(link);
        for (const CStitchPos& s : List(link->GetStitch()->m_listStitch)) expected.push_back(s);
        for (const CStitchPos& s : List(p->GetStitch()->m_listStitch)) expected.push_back(s);
        EXPECT_GT(p->GetStitchCount(), 0);
        link = p->GetOutLink();
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetPrevObject(), p);
        ++parts;
    }
    links.insert(link);
    EXPECT_FALSE(link->HasStitches());
    EXPECT_EQ(parts, 3);
    // A set counts distinct links, so three strokes give four only if no link is shared between
    // two places in the chain.
    EXPECT_EQ(links.size(), 4u);
    for (CNrvLink* l : links) EXPECT_EQ(l->GetKind(), LETTER_LINK_KIND);
    // The inner links connect the strokes.
    EXPECT_TRUE(letter->GetCharacters().GetHead()->GetParts().GetHead()->GetOutLink()->HasStitches());
    EXPECT_TRUE(SameXy(List(letter->GetStitch()->m_listStitch), expected));

    // Unlinking leaves no stroke pointing at a deleted link.
    letter->UnlinkParts();
    // From here on the pointers gathered in the set must not be followed, since unlinking deletes
    // the links.
    EXPECT_EQ(letter->ArePartsLinked(), 0);
    for (CNrvPWord* c : {letter->GetCharacters().GetHead(), letter->GetCharacters().GetTail()})
        for (POSITION p = c->GetParts().GetHeadPosition(); p;) {
            CNrvPrimitive* part = c->GetParts().GetNext(p);
            EXPECT_EQ(part->GetInLink(), nullptr);
            EXPECT_EQ(part->GetOutLink(), nullptr);
        }
}

TEST_F(LetterChain, TextsWithoutStrokesHaveNothingToChainOrGenerate)
{
    auto letter = Make(&style, Points({CTPoint(0, 0), CTPoint(60000, 0)}), Para(LETTER_BASELINE_SHAPE),
                       {Blank(), Blank()});
    // A stitch planted by hand makes the zero count below meaningful: the list has to be emptied,
    // not merely left without additions.
    letter->GetStitch()->m_listStitch.AddTail(CStitchPos(1, 1));
    letter->GenerateStitches();
    letter->GenerateStitchesForCommand();
    letter->PlanCharacterJoins();
    letter->UnlinkParts();
    EXPECT_EQ(letter->GetStitchCount(), 0);
    EXPECT_EQ(letter->ArePartsLinked(), 0);

    // A default-constructed letter has been given neither style nor characters, and generating or
    // collecting must still cope with it.
    CNrvPLetter empty;
    empty.GenerateStitches();
    empty.CollectPartStitches();
    EXPECT_EQ(empty.GetStitchCount(), 0);
}

// On a tie the pair met last replaces the earlier one, so the stroke at y 2000 wins over the one
// at y 0. Only y is checked, because the strokes are parallel and their left and right ends are
// equally close.
TEST_F(LetterChain, EqualDistancesJoinTheLaterPair)
{
    // Both strokes of a are 1000 from b's only stroke.
    std::unique_ptr<CNrvPWord> a(Strokes(&style, {{CTPoint(0, 0), CTPoint(1000, 0)}, {CTPoint(0, 2000), CTPoint(1000, 2000)}}));
    std::unique_ptr<CNrvPWord> b(Strokes(&style, {{CTPoint(0, 1000), CTPoint(1000, 1000)}}));
    CNrvPLetter letter;
    CTPoint p, q;
    letter.FindNearestJoin(a.get(), b.get(), p, q);
    EXPECT_EQ(p.y, 2000);
    EXPECT_EQ(q.y, 1000);
}

// Planning alone sets each character's start and end points, so no stitches are generated here.
TEST_F(LetterChain, JoinModesDecideWhereCharactersAreEnteredAndLeft)
{
    // Nearest point: the first enters at the object's start, the last leaves at its end, and
    // neighbours meet where they come closest.
    auto nearest = ThreeStrokes(0);
    nearest->SetStartEndPoints(CTPoint(-500, -500), CTPoint(40000, 9000));
    nearest->PlanCharacterJoins();
    CNrvPWord* first = nearest->GetCharacters().GetHead();
    CNrvPWord* last = nearest->GetCharacters().GetTail();
    EXPECT_EQ(first->m_ptStitchStart.x, -500);
    EXPECT_EQ(last->m_ptStitchEnd.x, 40000);
    // The closest pair is (5000, 0) and (30000, 0), 25000 apart; from the upper stroke's end at
    // (5000, 8000) it would be about 26200. The blank between them takes no part.
    EXPECT_EQ(first->m_ptStitchEnd.x, 5000);
    EXPECT_EQ(last->m_ptStitchStart.x, 30000);

    // Bottom: the offset points of each character, whatever the object's start and end.
    auto bottom = ThreeStrokes(2);
    for (POSITION p = bottom->GetCharacters().GetHeadPosition(); p;) {
        CNrvPWord* c = bottom->GetCharacters().GetNext(p);
        // The values 11 to 14 occur nowhere else in the geometry, so finding them later shows that
        // the points came from the offsets.
        c->m_ptOffsetStart = CTPoint(11, 12);
        c->m_ptOffsetEnd = CTPoint(13, 14);
    }
    bottom->SetStartEndPoints(CTPoint(-500, -500), CTPoint(40000, 9000));
    bottom->PlanCharacterJoins();
    for (CNrvPWord* c : {bottom->GetCharacters().GetHead(), bottom->GetCharacters().GetTail()}) {
        EXPECT_EQ(c->m_ptStitchStart.x, 11);
        EXPECT_EQ(c->m_ptStitchEnd.x, 13);
    }

    // One character with strokes takes both of the object's points.
    auto one = Make(&style, Points({CTPoint(0, 0), CTPoint(60000, 0)}), Para(LETTER_BASELINE_SHAPE),
                    {Blank(), Strokes(&style, {{CTPoint(0, 0), CTPoint(5000, 0)}})});
    // The character with strokes comes second here, so the object's start point must pass over the
    // leading blank to reach it.
    one->SetStartEndPoints(CTPoint(7, 8), CTPoint(9, 10));
    one->PlanCharacterJoins();
    EXPECT_EQ(one->GetCharacters().GetTail()->m_ptStitchStart.x, 7);
    EXPECT_EQ(one->GetCharacters().GetTail()->m_ptStitchEnd.x, 9);
}

TEST_F(LetterChain, OnlyTheObjectsOwnGenerationCarriesFunctionCodes)
{
    // The loop value both picks the generation call and serves as the expected number of coded
    // stitches: 1 after the object's own generation, 0 after the command's.
    for (int own : {1, 0}) {
        SCOPED_TRACE(own);
        auto letter = ThreeStrokes();
        letter->GenerateStitches();
        const int n = letter->GetStitchCount();
        ASSERT_GT(n, 4);
        CStitchPos s;
        // With more than four stitches, n / 2 is at least 2 and below the last index, so the code
        // is placed on a stitch inside the sequence.
        POSITION pos = letter->FindStitchIndex(n / 2);
        letter->GetStitchAt(s, pos);
        s.nFuncCode = 8;
        letter->SetStitchAt(pos, s);
        if (own)
            letter->GenerateStitches();
        else
            letter->GenerateStitchesForCommand();
        int coded = 0;
        for (const CStitchPos& t : List(letter->GetStitch()->m_listStitch)) coded += t.nFuncCode == 8;
        EXPECT_EQ(coded, own);
    }
}

// Both fields are changed but one is flagged. The object must show both new values, while a stroke
// shows the flagged maximum stitch and keeps its former jump length.
TEST_F(LetterChain, AFlaggedEffectReachesThePartsWhileTheObjectTakesTheWholeRecord)
{
    auto letter = ThreeStrokes();
    CStitchEffect before;
    letter->GetEffect(before);
    CStitchEffect given;
    given.m_Jump.m_nMaxStitch = before.m_Jump.m_nMaxStitch + 30;
    given.m_Jump.m_nJumpLength = before.m_Jump.m_nJumpLength + 7;
    CStitchEffectData flags;
    // Clearing all flags first leaves the maximum stitch as the single field marked for passing
    // on.
    flags.SetAll(0);
    flags.m_Jump.m_bMaxStitch = 1;
    letter->SetEffectSelected(given, flags);

    CStitchEffect own;
    letter->GetEffect(own);
    EXPECT_EQ(own.m_Jump.m_nMaxStitch, given.m_Jump.m_nMaxStitch);
    EXPECT_EQ(own.m_Jump.m_nJumpLength, given.m_Jump.m_nJumpLength);
    CStitchEffect part;
    letter->GetCharacters().GetTail()->GetParts().GetHead()->GetEffect(part);
    EXPECT_EQ(part.m_Jump.m_nMaxStitch, given.m_Jump.m_nMaxStitch);
    // The object's earlier value stands in for the stroke's, which relies on the stroke having
    // started with the same jump length as the object.
    EXPECT_EQ(part.m_Jump.m_nJumpLength, before.m_Jump.m_nJumpLength);
}
