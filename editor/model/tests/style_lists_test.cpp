/*
 * Checks what CNrvStyle gathers from its object list: selected objects, vector IDs, the stitches
 * of a selection and the single selected fill, then the centre guide lines and the rectangle
 * refreshed at the chain ends. Each test appends small runs, sets their flags directly and
 * compares numbers or coordinates. Object list order and stitch order are separate things here,
 * and the tests state which of the two a result follows.
 */
#include <gtest/gtest.h>

#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "primitives/guide_line.h"

using namespace modeltest;

namespace {

std::vector<int> Ids(const CObList& l)
{
    std::vector<int> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(Obj(l.GetNext(p))->GetNumber());
    return v;
}

}  // namespace

TEST(StyleLists, SelectedAndTopObjectsFilterMembersGroupsAndHidden)
{
    CNrvStyle s;
    KeptRun* a = Append(s, Row(2));
    KeptRun* member = Append(s, Row(2, O + 1000));
    KeptRun* hidden = Append(s, Row(2, O + 2000));
    KeptRun* locked = Append(s, Row(2, O + 3000));
    for (KeptRun* o : {a, member, hidden, locked}) o->SetSelected(1);
    member->SetTopLevel(0);
    hidden->SetVisible(0);
    locked->SetLocked(1);

    CObList out;
    // The return value is a flag, not a count: two objects are found and it is 1. The same list is
    // passed to the next call without being emptied, so each call must replace the old contents.
    EXPECT_EQ(s.GetSelectedObjects(out), 1);
    EXPECT_EQ(Ids(out), (std::vector<int>{a->GetNumber(), member->GetNumber()}));
    EXPECT_EQ(s.GetSelectedTopObjects(out), 1);
    EXPECT_EQ(Ids(out), (std::vector<int>{a->GetNumber()}));

    s.DeselectAll();
    EXPECT_EQ(s.GetSelectedObjects(out), 0);
    EXPECT_TRUE(out.IsEmpty());
    // Unlike the selection queries, this one takes the hidden and the locked object too, hence
    // four.
    s.GetAllObjects(out);
    EXPECT_EQ(out.GetCount(), 4);
}

// The vector IDs of every vector object, selected or not, in list order, after what the list held.
TEST(StyleLists, VectorObjectIdsAreAppendedInListOrder)
{
    CNrvStyle s;
    auto vector = [&](int id) {
        auto* v = new KeptRun(&s, {}, 26, PRIM_KIND_VECTOR);
        v->SetNumber(id);
        s.m_listObject.AddTail(v);
        return v;
    };
    vector(7)->SetSelected(1);
    Append(s, Row(2));
    vector(3);

    CList<int, int> out;
    out.AddTail(99);
    // Here the list is added to, so 99 stays in front. ID 7 comes before 3 because list order
    // counts, not the number, and the ordinary run between them is skipped.
    s.GetVectorObjectIds(out);
    std::vector<int> ids;
    for (POSITION p = out.GetHeadPosition(); p;) ids.push_back(out.GetNext(p));
    EXPECT_EQ(ids, (std::vector<int>{99, 7, 3}));
}

TEST(StyleLists, SelectionStitchesFollowStitchOrderAndDropCodes)
{
    CNrvStyle s;
    KeptRun* first = Append(s, Row(2, O));
    KeptRun* second = Append(s, Row(3, O + 5000));
    ClearLinkStitches(s);
    // List order differs from stitch order.
    s.m_listObject.RemoveAll();
    // Only the list is rearranged; the stitch chain still runs from first to second. The offsets
    // expected below, 0 and 100 before 5000, therefore prove that the chain is followed.
    s.m_listObject.AddTail(second);
    s.m_listObject.AddTail(first);
    for (KeptRun* o : {first, second}) {
        o->SetSelected(1);
        o->SetGenerated(1);
        for (POSITION p = o->GetFirstStitchPosition(); p;) {
            // GetNextStitch moves p on, so the position is kept beforehand for writing the changed
            // stitch back to the same place.
            POSITION at = p;
            CStitchPos st;
            o->GetNextStitch(st, p);
            st.nFuncCode = 8;
            st.nAttrCode = 13;
            st.nStitchType = 3;
            o->SetStitchAt(at, st);
        }
    }

    CList<CStitchPos, CStitchPos> kept, cleared;
    s.CollectSelectionStitches(kept, 1);
    s.CollectSelectionStitches(cleared, 0);
    ASSERT_EQ(cleared.GetCount(), 5);
    ASSERT_EQ(kept.GetCount(), 5);
    std::vector<int> xs;
    // The loop tests p alone while q moves in step, so the equal counts asserted above are needed.
    // Clearing removes the function and attribute codes but leaves the stitch type at 3.
    for (POSITION p = cleared.GetHeadPosition(), q = kept.GetHeadPosition(); p;) {
        const CStitchPos& c = cleared.GetNext(p);
        const CStitchPos& k = kept.GetNext(q);
        xs.push_back(c.x - O);
        EXPECT_EQ(c.nFuncCode, 0);
        EXPECT_EQ(c.nAttrCode, 0);
        EXPECT_EQ(c.nStitchType, 3);
        EXPECT_EQ(k.nFuncCode, 8);
        EXPECT_EQ(k.nAttrCode, 13);
    }
    EXPECT_EQ(xs, (std::vector<int>{0, 100, 5000, 5100, 5200}));

    // A host of a side chain gives none.
    first->SetHasEmbeddedObjects(1);
    // Emptied so that the count comes from this call alone: the two stitches of first drop out and
    // the three of second remain.
    cleared.RemoveAll();
    s.CollectSelectionStitches(cleared, 0);
    EXPECT_EQ(cleared.GetCount(), 3);
    first->SetHasEmbeddedObjects(0);
}

TEST(StyleLists, SingleSelectedComplex)
{
    CNrvStyle s;
    EXPECT_EQ(s.GetSingleSelectedComplex(), nullptr);
    KeptRun* fill = Append(s, Row(2), 13);
    fill->SetSelected(1);
    EXPECT_EQ(s.GetSingleSelectedComplex(), fill);

    KeptRun* second = Append(s, Row(2, O + 1000), 13);
    second->SetSelected(1);
    EXPECT_EQ(s.GetSingleSelectedComplex(), nullptr);
    second->SetSelected(0);

    auto* line = new CNrvPGuideLine(&s, GUIDE_VERTICAL, O, O);
    line->SetSelected(1);
    s.m_listObject.AddTail(line);
    // The fill is still selected, but a second selected object of another kind is enough to give
    // null.
    EXPECT_EQ(s.GetSingleSelectedComplex(), nullptr);
}

TEST(StyleLists, CentreGuideLinesFollowTheSetting)
{
    const int saved = g_bShowCenterGuideLine;
    CNrvStyle s;
    g_bShowCenterGuideLine = 0;
    s.AddCenterGuideLines();
    EXPECT_TRUE(s.m_listObject.IsEmpty());

    g_bShowCenterGuideLine = 1;
    // New lines take the numbers after the last one used, so 8 and 9 follow from 7.
    s.m_nLastObjectId = 7;
    s.AddCenterGuideLines();
    ASSERT_EQ(s.m_listObject.GetCount(), 2);
    int orientation = GUIDE_HORIZONTAL, id = 8;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        auto* l = static_cast<CNrvPGuideLine*>(s.m_listObject.GetNext(p));
        EXPECT_EQ(l->GetOrientation(), orientation++);
        EXPECT_EQ(l->GetNumber(), id++);
        EXPECT_TRUE(l->IsLocked());
        EXPECT_TRUE(l->IsCenterLine());
    }
    g_bShowCenterGuideLine = saved;
}

TEST(StyleLists, ChainEndRefreshOfAnEmptyDesignIsTheStartSquare)
{
    CNrvStyle s;
    s.m_ptStart = CPoint(O + 500, O - 300);
    RECT rc;
    EXPECT_EQ(s.UpdateLinksAtCursor(rc), &rc);
    // The square reaches 20 to each side of the start point: 500 gives 480 to 520, and -300 gives
    // -320 to -280.
    EXPECT_EQ(CRect(rc), CRect(O + 480, O - 320, O + 520, O - 280));
}

TEST(StyleLists, ChainEndRefreshCoversBothEndsAndRecounts)
{
    CNrvStyle s;
    KeptRun* a = Append(s, Row(3));
    KeptRun* b = Append(s, Row(3, O + 4000, O + 2000));
    RECT rc;
    s.UpdateLinksAtCursor(rc);
    CRect ra, rb;
    a->GetFullBounds(ra);
    b->GetFullBounds(rb);
    CRect both = ra | rb;
    // Joining both bounds to rc must leave it unchanged, which is true only if rc already contains
    // them; it may be larger.
    EXPECT_TRUE(CRect(rc) == (CRect(rc) | both));
    EXPECT_GE(s.GetStitchCount(), 6);
}
