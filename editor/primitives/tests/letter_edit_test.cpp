// Editing a text object: its baseline nodes, whole-object transforms and character drags.
#include <gtest/gtest.h>

#include <cmath>

#include "afxkeystate.h"
#include "primitives/tests/letter_test_support.h"
#include "../../records/tests/painter_test_support.h"

using namespace lettertest;

namespace {

// Text objects placed in a design, as node editing wants them.
class LetterEdit : public ::testing::Test {
protected:
    CNrvStyle style;

    CNrvPLetter* Add(std::unique_ptr<CNrvPLetter> letter)
    {
        CNrvPLetter* l = letter.release();
        l->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(l);
        return l;
    }
};

}  // namespace

TEST_F(LetterEdit, DeletingTheOnlyOtherNodeIsAskedAboutThenDone)
{
    CNrvPLetter* l = Add(Make(&style, Points({CTPoint(0, 0), CTPoint(10000, 0, 0, 1)}),
                              Para(LETTER_BASELINE_SHAPE), {Blank()}));
    EXPECT_EQ(l->DeleteLeavesTooFewNodes(), 1);
    EXPECT_EQ(l->GetBaseline().GetCount(), 2);  // asking changes nothing
    EXPECT_EQ(l->DeleteSelectedNodes(nullptr, 1), 1);
    EXPECT_EQ(Xy(l->GetBaseline()), (std::vector<std::pair<int, int>>{{0, 0}}));

    // Other baseline types have no node editing.
    CNrvPLetter* fixed = Add(Make(&style, Points({CTPoint(0, 0), CTPoint(10000, 0, 0, 1)}),
                                  Para(LETTER_BASELINE_FIXED), {Blank()}));
    EXPECT_EQ(fixed->DeleteLeavesTooFewNodes(), 0);
    EXPECT_EQ(fixed->DeleteSelectedNodes(nullptr, 1), 0);
    EXPECT_EQ(fixed->GetBaseline().GetCount(), 2);

    // An object outside the design (an undo copy) is left alone.
    auto loose = Make(&style, Points({CTPoint(0, 0), CTPoint(10000, 0, 0, 1), CTPoint(20000, 0)}),
                      Para(LETTER_BASELINE_SHAPE), {Blank()});
    EXPECT_EQ(loose->DeleteSelectedNodes(nullptr, 1), 0);
    EXPECT_EQ(loose->GetBaseline().GetCount(), 3);
}

TEST_F(LetterEdit, ATopEdgeSkewMovesTopNodesOnly)
{
    CNrvPLetter* l = Add(Make(&style, Points({CTPoint(0, 0), CTPoint(4000, 500), CTPoint(10000, 1000)}),
                              Para(LETTER_BASELINE_SHAPE), {Blank()}));
    l->SkewByHandle(CRect(0, 0, 10000, 1000), 1, CTPoint(5000, 0), CTPoint(5500, 0), 1);
    EXPECT_EQ(Xy(l->GetBaseline()), (std::vector<std::pair<int, int>>{{500, 0}, {4250, 500}, {10000, 1000}}));

    // The left edge moved down: points lift by their distance from the right edge.
    l->SkewByHandle(CRect(0, 0, 10000, 1000), 4, CTPoint(0, 0), CTPoint(0, 1000), 1);
    EXPECT_EQ(Xy(l->GetBaseline()), (std::vector<std::pair<int, int>>{{500, 950}, {4250, 1075}, {10000, 1000}}));
}

TEST_F(LetterEdit, InsertingANodeRebuildsTheControlPoints)
{
    auto pts = Points({CTPoint(0, 0), CTPoint(3000, 0, 3), CTPoint(7000, 0, 3), CTPoint(10000, 0)});
    EXPECT_EQ(CNrvPLetter::InsertBaselineNode(pts, CTPoint(5000, 40), 100, 0), 1);
    CList<CTPoint, CTPoint> anchors;
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& n = pts.GetNext(p);
        if (n.nType != TPOINT_CONTROL) anchors.AddTail(n);
    }
    EXPECT_EQ(Xy(anchors), (std::vector<std::pair<int, int>>{{0, 0}, {5000, 0}, {10000, 0}}));

    // A miss inserts nothing, but the hand-set control points are replaced all the same.
    auto bent = Points({CTPoint(0, 0), CTPoint(0, 5000, 3), CTPoint(10000, 5000, 3), CTPoint(10000, 0)});
    const auto before = Xy(bent);
    EXPECT_EQ(CNrvPLetter::InsertBaselineNode(bent, CTPoint(5000, -20000), 100, 0), 0);
    EXPECT_NE(Xy(bent), before);
    EXPECT_EQ(bent.GetHead().x, 0);
    EXPECT_EQ(bent.GetTail().x, 10000);
}

TEST_F(LetterEdit, ACentreDragShiftsTurnsOrSlidesByTheKeysHeld)
{
    auto l = Make(&style, Points({CTPoint(0, 0), CTPoint(10000, 0), CTPoint(10000, 10000)}),
                  Para(LETTER_BASELINE_SHAPE), {});
    CNrvPWord* c = Strokes(&style, {{CTPoint(4000, 0), CTPoint(6000, 0)}});
    l->GetCharacters().AddTail(c);
    c->SetPlacementPoints(CTPoint(4000, 0), CTPoint(6000, 0));
    c->m_ptCentreHandle = CTPoint(5000, 1000, 0, 1);
    CTPoint shift, pivot;
    double angle = 1.0;
    {
        CKeyStateOverride keys({VK_CONTROL, VK_SHIFT});
        l->CentreDragMotion(c, CTPoint(0, 0), CTPoint(300, 200), shift, pivot, angle);
        EXPECT_EQ(std::make_pair(shift.x, shift.y), std::make_pair(300, 200));
        EXPECT_EQ(angle, 0.0);
    }
    {
        // Along the baseline's normal at the nearest point.
        CKeyStateOverride keys({VK_SHIFT});
        l->CentreDragMotion(c, CTPoint(0, 0), CTPoint(300, 200), shift, pivot, angle);
        EXPECT_EQ(std::make_pair(shift.x, shift.y), std::make_pair(0, 200));
        EXPECT_EQ(angle, 0.0);
    }
    {
        CKeyStateOverride keys({});
        // Along a straight stretch: a shift without turning.
        c->m_ptCentreHandle = CTPoint(5000, 0, 0, 1);
        l->CentreDragMotion(c, CTPoint(0, 0), CTPoint(300, 0), shift, pivot, angle);
        EXPECT_EQ(std::make_pair(shift.x, shift.y), std::make_pair(300, 0));
        EXPECT_NEAR(std::fmod(angle, 2 * M_PI), 0.0, 1e-9);
        // Round the corner: the chord turns a quarter with the baseline.
        l->CentreDragMotion(c, CTPoint(0, 0), CTPoint(5000, 5000), shift, pivot, angle);
        EXPECT_EQ(std::make_pair(pivot.x, pivot.y), std::make_pair(10000, 4000));
        EXPECT_NEAR(std::min(angle, 2 * M_PI - angle), M_PI / 2, 1e-6);
    }
}

namespace {

// One character of one running stroke from (2000, 4000) to (4000, 4000), handles on its box.
CNrvPWord* Picked(CNrvStyle* style)
{
    CNrvPWord* c = Strokes(style, {{CTPoint(2000, 4000), CTPoint(4000, 4000)}});
    c->m_ptCentreHandle = CTPoint(3000, 4000);
    c->m_ptTopRightHandle = CTPoint(4000, 3000);
    c->m_ptBottomRightHandle = CTPoint(4000, 5000);
    c->m_ptTopLeftHandle = CTPoint(2000, 3000);
    c->SetPlacementPoints(CTPoint(2000, 4000), CTPoint(4000, 4000));
    return c;
}

}  // namespace

TEST_F(LetterEdit, PickingACentreTwiceDrawsItOnce)
{
    CNrvPLetter* l = Add(Make(&style, Points({CTPoint(0, 4000), CTPoint(10000, 4000)}), Para(LETTER_BASELINE_SHAPE),
                              {Picked(&style)}));
    PainterCanvas canvas;
    const QImage before = canvas.image.copy();
    ASSERT_EQ(l->HitTestHandles(&canvas.dp, CTPoint(3000, 4000), 7, 0), 1);
    const QImage once = canvas.image.copy();
    EXPECT_NE(once, before);
    EXPECT_EQ(l->GetCharacters().GetHead()->m_ptCentreHandle.bSelect, 1);
    // Drawn again in XOR the handles would vanish; the second pick draws nothing.
    EXPECT_NE(l->HitTestHandles(&canvas.dp, CTPoint(3000, 4000), 7, 0), 0);
    EXPECT_EQ(canvas.image, once);
    EXPECT_EQ(l->HasSelectedNode(), 1);
}

TEST_F(LetterEdit, ACtrlDragOfACentreMovesTheStrokesByTheDragAlone)
{
    CNrvPLetter* l = Add(Make(&style, Points({CTPoint(0, 4000), CTPoint(10000, 4000)}), Para(LETTER_BASELINE_SHAPE),
                              {Picked(&style)}));
    CNrvPWord* c = l->GetCharacters().GetHead();
    c->m_ptCentreHandle.bSelect = 1;
    CKeyStateOverride keys({VK_CONTROL});
    l->CommitNodeEdit(nullptr, CTPoint(3000, 4000), CTPoint(3300, 4200), 7);
    auto* run = dynamic_cast<CNrvPRun*>(c->GetParts().GetHead());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(Xy(run->GetPoints()), (std::vector<std::pair<int, int>>{{2300, 4200}, {4300, 4200}}));
    EXPECT_EQ(std::make_pair(c->m_ptCentreHandle.x, c->m_ptCentreHandle.y), std::make_pair(3300, 4200));
    // The object's stitches follow the moved stroke.
    EXPECT_GT(l->GetStitchCount(), 0);
}
