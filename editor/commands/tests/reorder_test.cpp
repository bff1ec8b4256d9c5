// Stitch order changes by moving the selection, by colours and by selection order; and the split
// of a text into characters.
#include <gtest/gtest.h>

#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "primitives/run_object.h"
#include "primitives/tests/letter_test_support.h"

using namespace modeltest;

namespace {

// A run of the given colour chained at the end of the design, unselected; it starts at (x, y).
CNrvPRun* AddRun(CNrvStyle& s, int x, int y, int colour = 1)
{
    // Two nodes, 1000 apart in x and 300 in y. The first one lies exactly at (x, y), which lets
    // Starts tell the runs apart later.
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(x, y));
    pts.AddTail(CTPoint(x + 1000, y + 300));
    auto* r = new CNrvPRun(&s, pts, RUN_KIND_RUN, 0);
    r->SetColorIndex(colour);
    // Insertion follows the cursor, so the cursor first goes to the out link of the last chained
    // object. An empty design has no chain head and so no link to stand on; there the run becomes
    // the first of the chain.
    if (CNrvPrimitive* head = s.GetChainHead()) CursorOnLink(s, CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
    RECT rc;
    s.InsertObject(&rc, r, 0);
    // Each test sets up its own selection, so nothing may stay selected from the insertion.
    r->SetSelected(0);
    return r;
}

// The x of each chained object's first stitch, in stitch order: which object went where.
std::vector<int> Starts(const CNrvStyle& s)
{
    CObList order;
    s.GetObjectsInStitchOrder(order);
    std::vector<int> v;
    // Subtracting O gives the offset the run was added with: a run added at O + 3000 reads as
    // 3000. A reordered copy has a new ID but the same coordinates, so this value still identifies
    // it. Each chained object must have at least one stitch, as the head of its list is read
    // unchecked.
    for (POSITION p = order.GetHeadPosition(); p;) v.push_back(Obj(order.GetNext(p))->GetStitch()->m_listStitch.GetHead().x - O);
    return v;
}

// Colour index of each chained object in stitch order. Equal neighbours stay as separate entries,
// so the result shows grouping as well as order.
std::vector<int> Colours(const CNrvStyle& s)
{
    CObList order;
    s.GetObjectsInStitchOrder(order);
    std::vector<int> v;
    for (POSITION p = order.GetHeadPosition(); p;) v.push_back(Obj(order.GetNext(p))->GetColorIndex());
    return v;
}

}  // namespace

TEST(Reorder, SelectionMovedAfterATargetKeepsItsOrderUnderNewIdsAndUndoBringsTheOldBack)
{
    CNrvStyle s;
    // The IDs follow the order of these calls: a becomes 2, b 3, t 4 and hidden 6. The ID lists
    // expected below depend on it.
    AddRun(s, O, O);
    auto* a = AddRun(s, O + 1000, O);
    auto* b = AddRun(s, O + 2000, O);
    auto* t = AddRun(s, O + 3000, O);
    AddRun(s, O + 4000, O);
    auto* hidden = AddRun(s, O + 5000, O);
    a->SetSelected(1);
    b->SetSelected(1);
    hidden->SetSelected(1);
    hidden->SetVisible(0);

    // A selected target changes nothing.
    s.MoveSelectionInStitchOrder(1, a->GetNumber());
    EXPECT_TRUE(s.m_listUndo.IsEmpty());

    // A first argument of 1 places the selection after the target, 0 before it.
    s.MoveSelectionInStitchOrder(1, t->GetNumber());
    EXPECT_EQ(Starts(s), (std::vector<int>{0, 3000, 1000, 2000, 4000, 5000}));
    // The originals 2 and 3 are gone from the chain; their copies 7 and 8 stand behind target 4 in
    // the order the originals had.
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 4, 7, 8, 5, 6}));
    EXPECT_TRUE(s.HasObject(hidden));  // not copied, so not taken out
    EXPECT_TRUE(LinksConsistent(s));
    // A count of one also shows that the refused call above left no step behind.
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 22);

    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // These compare pointers: undo puts the original objects back, not further copies that carry
    // the old IDs.
    EXPECT_TRUE(s.HasObject(a) && s.HasObject(b));

    // Before the target.
    s.DeselectAll();
    b->SetSelected(1);
    // Target 1 is the chain head, so b at 2000 has to become the new head while the others keep
    // their order.
    s.MoveSelectionInStitchOrder(0, 1);
    EXPECT_EQ(Starts(s), (std::vector<int>{2000, 0, 1000, 3000, 4000, 5000}));
}

TEST(Reorder, SelectionOrderChainsAfterTheFirstUnselectedObjectBeforeIt)
{
    CNrvStyle s;
    AddRun(s, O, O);  // P
    auto* a = AddRun(s, O + 1000, O);
    auto* b = AddRun(s, O + 2000, O);
    auto* c = AddRun(s, O + 3000, O);
    AddRun(s, O + 4000, O);

    // One entry: nothing.
    a->SetSelected(1);
    // The selection order is a list of its own beside the selected flags, so the test fills both.
    s.m_listSelectOrder.AddTail(a);
    s.ReorderBySelection();
    EXPECT_TRUE(s.m_listUndo.IsEmpty());

    // The run a is still selected from the first part and needs no second call; the order list is
    // rebuilt from nothing because a already stands in it.
    for (CNrvPrimitive* o : {c, b}) o->SetSelected(1);
    s.m_listSelectOrder.RemoveAll();
    for (CNrvPrimitive* o : {c, a, b}) s.m_listSelectOrder.AddTail(o);
    s.ReorderBySelection();
    // The run P at 0 is the nearest unselected object ahead of the three, so c, a, b (3000, 1000,
    // 2000) are chained behind it. The unselected last run stays at the end.
    EXPECT_EQ(Starts(s), (std::vector<int>{0, 3000, 1000, 2000, 4000}));
    EXPECT_EQ(s.m_listObject.GetCount(), 5);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 22);
    EXPECT_TRUE(LinksConsistent(s));
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(Starts(s), (std::vector<int>{0, 1000, 2000, 3000, 4000}));
}

TEST(Reorder, TwoSelectedInTheirSelectionOrderAreReordered)
{
    CNrvStyle s;
    AddRun(s, O, O);
    auto* a = AddRun(s, O + 1000, O);
    auto* b = AddRun(s, O + 2000, O);
    // Two entries are the fewest that reorder anything. The later run b is picked first, so 2000
    // has to come before 1000.
    for (CNrvPrimitive* o : {b, a}) {
        o->SetSelected(1);
        s.m_listSelectOrder.AddTail(o);
    }
    s.ReorderBySelection();
    EXPECT_EQ(Starts(s), (std::vector<int>{0, 2000, 1000}));
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 22);
    EXPECT_TRUE(LinksConsistent(s));
}

TEST(Reorder, ColoursSewInTheListedOrderAndUnlistedColoursFollow)
{
    CNrvStyle s;
    AddRun(s, O, O, 1);
    AddRun(s, O + 1000, O, 3);
    AddRun(s, O + 2000, O, 2);
    AddRun(s, O + 3000, O, 3);
    AddRun(s, O + 4000, O, 1);
    CList<int, int> colours;
    colours.AddTail(3);
    colours.AddTail(1);
    s.ReorderByColors(colours);
    // Colour 3 is listed first, then 1; colour 2 is not listed and goes last. Within one colour
    // the former stitch order holds: 1000 before 3000, and 0 before 4000.
    EXPECT_EQ(Colours(s), (std::vector<int>{3, 3, 1, 1, 2}));
    EXPECT_EQ(Starts(s), (std::vector<int>{1000, 3000, 0, 4000, 2000}));
    EXPECT_EQ(s.m_listObject.GetCount(), 5);
    EXPECT_TRUE(LinksConsistent(s));
    // The cursor ends up behind the last stitch of the design.
    EXPECT_EQ(s.GetCursorStitchNumber(), s.GetStitchCount());
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(Colours(s), (std::vector<int>{1, 3, 2, 3, 1}));
}

TEST(SplitText, EachCharacterBecomesASelectedTextOfItsOwnInTheTextsPlace)
{
    using namespace lettertest;
    // The reversed text is also the chain head: its first part takes that place.
    for (int reversed : {0, 1}) {
        CNrvStyle s;
        // In the forward case the text has a run before and after it, so its parts must be linked
        // in between two neighbours.
        if (!reversed) AddRun(s, O - 5000, O);
        CList<CTPoint, CTPoint> base = Points({CTPoint(O, O), CTPoint(O + 5000, O)});
        CLetterPara lp = Para(LETTER_BASELINE_FREE);
        lp.m_strText = CString(u"ABCDE");
        lp.m_bReverse = reversed;
        auto* text = new CNrvPLetter(&s, CString(u"ABCDE"), base, nullptr);
        text->SetLetterPara(lp);
        // Codes in the order the glyphs are stored, from left to right. The reversed text stores E
        // first although its string still reads ABCDE, so part i has to match codes[i] and not
        // letter i of the string.
        const char* codes = reversed ? "EDCBA" : "ABCDE";
        for (int i = 0; i < 5; ++i) {
            const int x = O + 1000 * i;
            text->GetCharacters().AddTail(Strokes(&s, {{CTPoint(x, O), CTPoint(x + 500, O + 800)}}, codes[i]));
        }
        text->SetColorIndex(7);
        text->RecalcBounds();
        RECT rc;
        s.InsertObject(&rc, text, 0);
        AddRun(s, O + 9000, O);
        text->SetSelected(1);
        s.CountAllStitches();
        // The cursor stands on a stitch of the very object that the split takes out of the design.
        if (reversed) CursorOnStitch(s, text, 1);
        const std::vector<int> before = StitchOrder(s);

        s.SplitTextObject(nullptr, rc);
        EXPECT_FALSE(s.HasObject(text));
        CObList order;
        s.GetObjectsInStitchOrder(order);
        // Five parts and the run behind them make 6; the forward case adds the run in front.
        ASSERT_EQ(order.GetCount(), reversed ? 6 : 7);
        POSITION p = order.GetHeadPosition();
        // Steps over the leading run, so that p stands on the first part in both cases.
        if (!reversed) order.GetNext(p);
        for (int i = 0; i < 5; ++i) {
            auto* part = dynamic_cast<CNrvPLetter*>(Obj(order.GetNext(p)));
            ASSERT_NE(part, nullptr);
            const CString own(std::u16string(1, (char16_t)codes[i]));
            CLetterPara para;
            part->GetLetterPara(para);
            // Each part's own glyph, also for the record a rebuild reads.
            EXPECT_EQ(part->GetText(), own);
            EXPECT_EQ(para.m_strText, own);
            EXPECT_EQ(part->GetColorIndex(), 7);
            EXPECT_TRUE(part->IsSelected());
            if (reversed && i == 0) EXPECT_EQ(s.GetChainHead(), part);
        }
        EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 65);
        s.Undo(rc);
        EXPECT_TRUE(s.HasObject(text));
        // Undo gives back the same IDs in the same order, with the text whole again.
        EXPECT_EQ(StitchOrder(s), before);
    }
}
