/*
 * Checks the chain that gives the objects of a design their stitch order: insertion, removal, undo
 * and freeing. InsertObject takes the place from the stitch cursor, so a test sets the cursor
 * first and then compares StitchOrder with the expected numbers. A main chain of n objects has n +
 * 1 links, neighbours sharing one. An object put inside a host's stitches opens a side chain with
 * end links of its own, named by a marker stitch in the host. RemoveObject only detaches; the
 * caller then deletes the object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/primitive_info.h"
#include "model/tests/style_test_support.h"
#include "primitives/group.h"
#include "primitives/guide_line.h"

using namespace modeltest;

namespace {

// A chain of three objects 1, 2, 3 of four stitches each.
struct Chain {
    // The style owns the objects once they are appended, so a test that removes one must delete it
    // itself.
    CNrvStyle s;
    KeptRun* a;
    KeptRun* b;
    KeptRun* c;
    Chain()
    {
        a = Append(s, Row(4, O));
        b = Append(s, Row(4, O + 1000));
        c = Append(s, Row(4, O + 2000));
    }
};

}  // namespace

// An object in the main chain adds one link to the four there are, giving 5. In the middle of b's
// stitches it starts a side chain with two links of its own, giving 6. The order {1, 2, 4, 3} also
// results at b's section-last stitch, so only the link count tells these two cases apart.
TEST(StyleChain, InsertCasesAtTheCursor)
{
    struct Case {
        std::string name;
        std::function<void(Chain&)> place;  // puts the cursor, may change the chain
        std::vector<int> order;
        int links;
        int head;
    };
    const Case cases[] = {
        {"head's in link", [](Chain& d) { CursorOnLink(d.s, d.a->GetInLink()); }, {4, 1, 2, 3}, 5, 4},
        {"tail link", [](Chain& d) { CursorOnLink(d.s, d.c->GetOutLink()); }, {1, 2, 3, 4}, 5, 1},
        {"middle link", [](Chain& d) { CursorOnLink(d.s, d.a->GetOutLink()); }, {1, 4, 2, 3}, 5, 1},
        {"section-first stitch", [](Chain& d) { CursorOnStitch(d.s, d.b, 0); }, {1, 4, 2, 3}, 5, 1},
        {"section-first of the head", [](Chain& d) { CursorOnStitch(d.s, d.a, 0); }, {4, 1, 2, 3}, 5, 4},
        {"section-last stitch", [](Chain& d) { CursorOnStitch(d.s, d.b, 3); }, {1, 2, 4, 3}, 5, 1},
        {"no owner", [](Chain& d) { CNrvStyle::ResetCursorRecord(d.s.m_StitchCursor); }, {1, 2, 3, 4}, 5, 1},
        {"middle stitch", [](Chain& d) { CursorOnStitch(d.s, d.b, 1); }, {1, 2, 4, 3}, 6, 1},
    };
    for (const Case& k : cases) {
        Chain d;
        k.place(d);
        auto* n = new KeptRun(&d.s, Row(3, O + 5000));
        RECT rc;
        d.s.InsertObject(&rc, n, 0);
        EXPECT_EQ(n->GetNumber(), 4) << k.name;
        EXPECT_EQ(StitchOrder(d.s), k.order) << k.name;
        EXPECT_EQ((int)Links(d.s).size(), k.links) << k.name;
        EXPECT_EQ(d.s.GetChainHead()->GetNumber(), k.head) << k.name;
        // The flag must sit on exactly one object: an insertion before the head has to clear it on
        // the old head, and an object in a side chain must not carry it.
        int heads = 0;
        for (CNrvPrimitive* o : {(CNrvPrimitive*)d.a, (CNrvPrimitive*)d.b, (CNrvPrimitive*)d.c, (CNrvPrimitive*)n})
            heads += o->IsFirstInOrder();
        EXPECT_EQ(heads, 1) << k.name;
        EXPECT_TRUE(LinksConsistent(d.s)) << k.name;
        EXPECT_TRUE(n->IsSelected()) << k.name;
        EXPECT_FALSE(CRect(rc).IsRectEmpty()) << k.name;
    }
}

// Splitting b at stitch 1 turns that stitch into the marker: it gets the new object's number 4 and
// ends its section. A copy at the same place follows as index 2 and starts the next section, so
// four stitches become five.
TEST(StyleChain, MiddleStitchStartsASideChainAtAMarker)
{
    Chain d;
    CursorOnStitch(d.s, d.b, 1);
    auto* n = new KeptRun(&d.s, Row(3, O + 5000));
    RECT rc;
    d.s.InsertObject(&rc, n, 0);

    const auto st = Stitches(d.b);
    ASSERT_EQ(st.size(), 5u);  // the marker's copy was added
    EXPECT_EQ(st[1].nEmbedObject, 4);
    EXPECT_EQ(st[1].bLast, 1);
    EXPECT_EQ(st[1].bFirst, 0);
    EXPECT_EQ(st[2].nEmbedObject, 0);
    EXPECT_EQ(st[2].bFirst, 1);
    EXPECT_EQ(st[2].x, st[1].x);
    EXPECT_EQ(d.b->HasEmbeddedObjects(), 1);
    EXPECT_EQ(n->IsEmbedded(), 1);
    EXPECT_EQ(n->GetHostNumber(), 2);
    EXPECT_EQ(n->GetHostStitchIndex(), 2);
    EXPECT_EQ(n->GetEmbedAnchor().x, O + 1100);
    EXPECT_EQ(n->GetInLink()->GetPrevObject(), nullptr);
    EXPECT_EQ(n->GetOutLink()->GetNextObject(), nullptr);

    // A second object at the marker's section-last stitch becomes first of that side chain.
    CursorOnStitch(d.s, d.b, 1);
    auto* m = new KeptRun(&d.s, Row(2, O + 6000));
    d.s.InsertObject(&rc, m, 0);
    // The marker names the first object of its side chain, so putting m in front of n changes it
    // from 4 to 5. The third object goes to the far end, which gives 5, 4, 6.
    EXPECT_EQ(Stitches(d.b)[1].nEmbedObject, 5);
    EXPECT_EQ(m->GetHostStitchIndex(), 2);
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 5, 4, 3}));
    // And one at the copy's section-first stitch goes to the end of that side chain.
    CursorOnStitch(d.s, d.b, 2);
    auto* e = new KeptRun(&d.s, Row(2, O + 7000));
    d.s.InsertObject(&rc, e, 0);
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 5, 4, 6, 3}));
    EXPECT_EQ(e->GetHostNumber(), 2);
    EXPECT_TRUE(LinksConsistent(d.s));
}

TEST(StyleChain, FirstObjectTextObjectAndStitchesOff)
{
    CNrvStyle s;
    auto* first = new KeptRun(&s, Row(3));
    RECT rc;
    s.InsertObject(&rc, first, 0);
    EXPECT_EQ(first->GetNumber(), 1);
    EXPECT_EQ(first->IsFirstInOrder(), 1);
    ASSERT_TRUE(first->GetInLink() && first->GetOutLink());
    EXPECT_EQ(first->GetInLink()->GetPrevObject(), nullptr);
    EXPECT_EQ(first->GetOutLink()->GetNextObject(), nullptr);

    // A text object is never split: the new object follows it.
    auto* text = Append(s, Row(4, O + 1000), 24);
    // A plain run would be split at this middle stitch. The type 24 given to Append prevents it:
    // no marker, no copied stitch, and the new object goes behind the text.
    CursorOnStitch(s, text, 1);
    auto* n = new KeptRun(&s, Row(2, O + 3000));
    s.InsertObject(&rc, n, 0);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Stitches(text).size(), 4u);
    EXPECT_EQ(text->HasEmbeddedObjects(), 0);

    // Stitches off: listed only.
    auto* off = new KeptRun(&s, Row(2, O + 4000));
    off->SetGenerated(0);
    // Even with the undo argument set, an object whose stitches are off gets just a number and a
    // place in the list: no links, no selection, no undo step.
    s.InsertObject(&rc, off, 1);
    EXPECT_TRUE(CRect(rc).IsRectNull());
    EXPECT_EQ(off->GetNumber(), 4);
    EXPECT_FALSE(off->IsSelected());
    EXPECT_EQ(off->GetInLink(), nullptr);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
}

TEST(StyleChain, InsertWithUndoRecordsAnAddedStepAndMovesTheCursor)
{
    Chain d;
    ClearLinkStitches(d.s);
    RecordingSink sink;
    d.s.SetSink(&sink);
    CursorOnLink(d.s, d.a->GetOutLink());
    auto* n = new KeptRun(&d.s, Row(3, O + 5000));
    RECT rc;
    d.s.InsertObject(&rc, n, 1);
    ASSERT_EQ(d.s.m_listUndo.GetCount(), 1);
    UNREDO_ITEM* step = d.s.m_listUndo.GetTail();
    EXPECT_EQ(step->nOpCode, 0);
    ASSERT_EQ(step->listAtom.GetCount(), 1);
    EXPECT_EQ(step->listAtom.GetHead()->nKind, UNDO_ATOM_ADDED);
    EXPECT_EQ(step->listAtom.GetHead()->listObject.GetHead(), n);
    EXPECT_EQ(sink.modified, 1);
    // The cursor moves behind the new object: to its out link when that has stitches, otherwise to
    // the object itself.
    EXPECT_EQ(d.s.m_StitchCursor.pOwner, n->GetOutLink()->HasStitches() ? (CObject*)n->GetOutLink() : (CObject*)n);
    EXPECT_GE(d.s.GetStitchCount(), 15);
    // sink is destroyed before d, so the style must let go of it first.
    d.s.SetSink(nullptr);
}

namespace {

// Every link an object holds, in the design or kept by an undo or redo step: links that nothing
// in the design can reach are never freed.
size_t HeldLinks(const CNrvStyle& s)
{
    // Neighbours share a link, so a set is used to count it once.
    std::set<CNrvLink*> held = Links(s);
    for (const auto* steps : {&s.m_listUndo, &s.m_listRedo})
        for (POSITION p = steps->GetHeadPosition(); p;) {
            UNREDO_ITEM* step = steps->GetNext(p);
            for (POSITION a = step->listAtom.GetHeadPosition(); a;) {
                UNREDO_ATOM* atom = step->listAtom.GetNext(a);
                for (POSITION o = atom->listObject.GetHeadPosition(); o;) {
                    auto* obj = static_cast<CNrvPrimitive*>(atom->listObject.GetNext(o));
                    if (obj->GetInLink()) held.insert(obj->GetInLink());
                    if (obj->GetOutLink()) held.insert(obj->GetOutLink());
                }
            }
        }
    return held.size();
}

}  // namespace

// A vector object is listed and selected but gets no links. The number of held links must
// therefore stay the same after the insertion, its undo and its redo: 0 for the emptied design, 4
// for the chain of three.
TEST(StyleChain, AVectorObjectNeverEntersTheChainSoItsUndoLeavesNoLink)
{
    // An empty design, whose first object would take two new links, and a chain of three.
    for (const int chained : {0, 3}) {
        Chain d;
        if (!chained) {
            for (KeptRun* o : {d.a, d.b, d.c}) {
                d.s.RemoveObject(o);
                delete o;
            }
        }
        RecordingSink sink;
        d.s.SetSink(&sink);
        const size_t links = chained ? chained + 1 : 0;
        ASSERT_EQ(HeldLinks(d.s), links);
        const std::vector<int> order = StitchOrder(d.s);

        auto* vec = new KeptRun(&d.s, Row(2, O + 5000), 25, PRIM_KIND_VECTOR);
        RECT rc;
        d.s.InsertObject(&rc, vec, 1);
        ASSERT_EQ(d.s.m_listUndo.GetCount(), 1) << chained;
        EXPECT_TRUE(vec->IsSelected()) << chained;
        EXPECT_EQ(vec->GetInLink(), nullptr) << chained;
        EXPECT_EQ(vec->GetOutLink(), nullptr) << chained;
        EXPECT_EQ(vec->IsFirstInOrder(), 0) << chained;
        EXPECT_EQ(StitchOrder(d.s), order) << chained;
        EXPECT_EQ(HeldLinks(d.s), links) << chained;

        d.s.Undo(rc);
        EXPECT_FALSE(d.s.m_listObject.Find(vec)) << chained;
        EXPECT_EQ(HeldLinks(d.s), links) << chained;
        d.s.Redo(rc);
        EXPECT_TRUE(d.s.m_listObject.Find(vec)) << chained;
        EXPECT_EQ(HeldLinks(d.s), links) << chained;
        EXPECT_EQ(StitchOrder(d.s), order) << chained;
        d.s.SetSink(nullptr);
    }
}

// The insertion changed b by a marker and a copied stitch. Removing the only object of the side
// chain has to take both back, so b's stitches equal the list saved at the start, and the two
// extra links go as well.
TEST(StyleChain, RemovingTheOnlySideChainObjectRestoresTheHost)
{
    Chain d;
    const auto before = Stitches(d.b);
    CursorOnStitch(d.s, d.b, 1);
    auto* n = new KeptRun(&d.s, Row(3, O + 5000));
    RECT rc;
    d.s.InsertObject(&rc, n, 0);
    d.s.RemoveObject(n);
    delete n;
    EXPECT_EQ(Stitches(d.b), before);
    EXPECT_EQ(d.b->HasEmbeddedObjects(), 0);
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Links(d.s).size(), 4u);
    EXPECT_TRUE(LinksConsistent(d.s));
}

// The objects of a side chain outlive their host: 4 and 5 move up into the main chain between 1
// and 3 and lose their host number. Four objects in one chain then need five links.
TEST(StyleChain, RemovingAHostPutsItsSideChainInItsPlace)
{
    Chain d;
    RECT rc;
    CursorOnStitch(d.s, d.b, 1);
    auto* n = new KeptRun(&d.s, Row(3, O + 5000));
    d.s.InsertObject(&rc, n, 0);
    CursorOnStitch(d.s, n, 3 - 1);  // section-last of the side chain's only object
    auto* m = new KeptRun(&d.s, Row(2, O + 6000));
    d.s.InsertObject(&rc, m, 0);
    ASSERT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 4, 5, 3}));

    d.s.RemoveObject(d.b);
    delete d.b;
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 4, 5, 3}));
    for (CNrvPrimitive* o : {(CNrvPrimitive*)n, (CNrvPrimitive*)m}) {
        EXPECT_EQ(o->IsEmbedded(), 0);
        EXPECT_EQ(o->GetHostNumber(), 0);
    }
    EXPECT_EQ(Links(d.s).size(), 5u);
    EXPECT_TRUE(LinksConsistent(d.s));
}

// Once n is gone, the marker in b would name a removed object, so it must be rewritten from 4 to
// 5. Now m is first in the side chain, and its in link has no previous object.
TEST(StyleChain, RemovingFromASideChainHandsTheMarkerOn)
{
    Chain d;
    RECT rc;
    CursorOnStitch(d.s, d.b, 1);
    auto* n = new KeptRun(&d.s, Row(3, O + 5000));
    d.s.InsertObject(&rc, n, 0);
    CursorOnLink(d.s, n->GetOutLink());
    auto* m = new KeptRun(&d.s, Row(2, O + 6000));
    d.s.InsertObject(&rc, m, 0);
    ASSERT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 4, 5, 3}));
    d.s.RemoveObject(n);
    delete n;
    EXPECT_EQ(Stitches(d.b)[1].nEmbedObject, 5);
    EXPECT_EQ(m->GetHostStitchIndex(), 2);
    EXPECT_EQ(m->GetInLink()->GetPrevObject(), nullptr);
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 5, 3}));
}

// Removing the head passes the role to b, whose in link loses its previous object. Removing the
// only object leaves the design without a head, and the object comes back without links or flag.
TEST(StyleChain, RemovingTheHeadAndTheOnlyObject)
{
    Chain d;
    d.s.RemoveObject(d.a);
    delete d.a;
    EXPECT_EQ(d.s.GetChainHead(), d.b);
    EXPECT_EQ(d.b->GetInLink()->GetPrevObject(), nullptr);
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{2, 3}));

    CNrvStyle s;
    auto* only = Append(s, Row(2));
    s.RemoveObject(only);
    EXPECT_EQ(only->IsFirstInOrder(), 0);
    EXPECT_EQ(only->GetInLink(), nullptr);
    EXPECT_EQ(s.GetChainHead(), nullptr);
    delete only;
}

// Unlinking takes the object out of the stitch order but not out of the object list, so it can
// still be found by its number.
TEST(StyleChain, UnlinkingStitchesKeepsTheObjectListed)
{
    Chain d;
    d.s.UnlinkObjectStitches(d.b);
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 3}));
    EXPECT_EQ(d.s.FindObject(2), d.b);
    EXPECT_EQ(d.b->GetInLink(), nullptr);
    EXPECT_TRUE(LinksConsistent(d.s));
    d.b->SetGenerated(0);
}

// A null predecessor means the front of the chain, so b becomes head before a. With c behind b the
// order is 2, 3, 1, while the numbers follow the order of the calls.
TEST(StyleChain, AppendChainedAndInsertAfter)
{
    CNrvStyle s;
    auto* a = new KeptRun(&s, Row(2));
    s.AppendChainedObject(nullptr, a);
    auto* b = new KeptRun(&s, Row(2, O + 500));
    s.AppendChainedObject(nullptr, b);  // a new head
    auto* c = new KeptRun(&s, Row(2, O + 900));
    s.InsertObjectAfter(b, c);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(s.GetChainHead(), b);
    EXPECT_EQ(Links(s).size(), 4u);
    EXPECT_TRUE(LinksConsistent(s));
}

// The removed atom takes b and the vector object, and lists the vector's id separately. The chain
// description must be taken before b leaves: it has three entries, and the first still names 2 as
// the next object.
TEST(StyleChain, DeleteSelectedRecordsOneRemovedStep)
{
    Chain d;
    d.s.m_bShowVector = 1;
    auto* vec = new KeptRun(&d.s, Row(2, O, O + 3000), 25, PRIM_KIND_VECTOR);
    // Put into the list directly, the object bypasses the numbering done by InsertObject, so it
    // takes the next number by hand.
    vec->SetNumber(++d.s.m_nLastObjectId);
    d.s.m_listObject.AddTail(vec);
    auto* guide = new CNrvPGuideLine(&d.s, GUIDE_HORIZONTAL, O, O);
    d.s.m_listObject.AddTail(guide);
    d.b->SetSelected(1);
    vec->SetSelected(1);
    guide->SetSelected(1);
    d.s.CountAllStitches();

    d.s.DeleteSelected();
    ASSERT_EQ(d.s.m_listUndo.GetCount(), 1);
    UNREDO_ITEM* step = d.s.m_listUndo.GetTail();
    EXPECT_EQ(step->nOpCode, 1);
    ASSERT_EQ(step->listAtom.GetCount(), 1);
    UNREDO_ATOM* atom = step->listAtom.GetHead();
    EXPECT_EQ(atom->nKind, UNDO_ATOM_REMOVED);
    EXPECT_EQ(atom->listObject.GetCount(), 2);
    EXPECT_EQ(atom->listInfo.GetCount(), 3);  // the chain as it was
    EXPECT_EQ(atom->listVectorIds.GetCount(), 1);
    EXPECT_EQ(atom->bVectorRemoved, 1);
    EXPECT_EQ(static_cast<CPrimitiveInfo*>(atom->listInfo.GetHead())->m_nNextId, 2);
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 3}));
    EXPECT_EQ(d.s.FindObject(2), nullptr);
    EXPECT_TRUE(d.s.m_listObject.Find(guide));  // guide lines have their own command
    EXPECT_EQ(d.s.GetStitchCount(), 8 + (int)0 + [&] {
        int n = 0;
        for (CNrvLink* l : Links(d.s)) n += (int)l->GetStitch()->m_listStitch.GetCount();
        return n;
    }());
}

// Only the group is selected, yet a and c go with it, so the step holds three objects. Both ends
// of the chain disappear in the deletion, and b has to end up as the head.
TEST(StyleChain, DeletingAGroupTakesItsMembersAndRestartsTheWalk)
{
    Chain d;
    CObList members;
    members.AddTail(d.a);
    members.AddTail(d.c);
    auto* g = new CNrvPGroup(&d.s, members);
    g->SetNumber(++d.s.m_nLastObjectId);
    d.a->SetTopLevel(0);
    d.c->SetTopLevel(0);
    d.s.m_listObject.AddTail(g);
    d.s.DeselectAll();
    g->SetSelected(1);
    d.s.DeleteSelected();
    UNREDO_ATOM* atom = d.s.m_listUndo.GetTail()->listAtom.GetHead();
    EXPECT_EQ(atom->bGroup, 1);
    EXPECT_EQ(atom->listObject.GetCount(), 3);
    EXPECT_EQ(d.s.m_listObject.GetCount(), 1);
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{2}));
    EXPECT_EQ(d.s.GetChainHead(), d.b);
}

TEST(StyleChain, TopGroupAndLastSelectedInStitchOrder)
{
    Chain d;
    RECT rc;
    CursorOnStitch(d.s, d.b, 1);
    auto* n = new KeptRun(&d.s, Row(3, O + 5000));
    d.s.InsertObject(&rc, n, 0);
    d.s.DeselectAll();
    n->SetSelected(1);
    EXPECT_EQ(d.s.GetLastSelectedInStitchOrder(), n);
    d.b->SetSelected(1);
    EXPECT_EQ(d.s.GetLastSelectedInStitchOrder(), d.b);  // the host ends after its side chain

    CObList inner;
    inner.AddTail(d.a);
    auto* g1 = new CNrvPGroup(&d.s, inner);
    g1->SetNumber(++d.s.m_nLastObjectId);
    d.s.m_listObject.AddTail(g1);
    CObList outer;
    outer.AddTail(g1);
    auto* g2 = new CNrvPGroup(&d.s, outer);
    g2->SetNumber(++d.s.m_nLastObjectId);
    d.s.m_listObject.AddTail(g2);
    d.a->SetTopLevel(0);
    g1->SetTopLevel(0);
    // The search climbs through nested groups, from a by g1 to g2, and returns an object that is
    // in no group as it is.
    EXPECT_EQ(d.s.GetTopGroupOf(d.a), g2);
    EXPECT_EQ(d.s.GetTopGroupOf(d.c), d.c);
}

// Objects are reachable in different ways: c from the list and from a group, a just from an undo
// step once deleted. The inner block destroys the style before the counter is read; 0 means that
// none was left over or freed twice.
TEST(StyleModel, DestructionFreesEveryObjectOnce)
{
    KeptRun::s_live = 0;
    {
        Chain d;
        RECT rc;
        CursorOnStitch(d.s, d.b, 1);
        d.s.InsertObject(&rc, new KeptRun(&d.s, Row(3, O + 5000)), 1);
        CursorOnStitch(d.s, d.b, 1);
        d.s.InsertObject(&rc, new KeptRun(&d.s, Row(3, O + 6000)), 1);
        auto* off = new KeptRun(&d.s, Row(2));
        off->SetGenerated(0);
        d.s.InsertObject(&rc, off, 0);
        auto* vec = new KeptRun(&d.s, Row(2), 25, PRIM_KIND_VECTOR);
        d.s.AddShapeObject(vec, 1);
        CObList members;
        members.AddTail(d.c);
        d.s.m_listObject.AddTail(new CNrvPGroup(&d.s, members));
        d.s.m_listObject.AddTail(new CNrvPGuideLine(&d.s, GUIDE_VERTICAL, O, O));
        d.s.DeselectAll();
        d.a->SetSelected(1);
        d.s.DeleteSelected();  // an undo step owning a removed object
        d.s.SetPaletteColor(3, 0x123456);
        // The two insertions with undo, the shape object, the deletion and the colour change
        // record a step each; inserting off with undo 0 does not.
        EXPECT_EQ(d.s.m_listUndo.GetCount(), 5);
    }
    EXPECT_EQ(KeptRun::s_live, 0);
}

TEST(StyleModel, UndoListKeepsFortySteps)
{
    CNrvStyle s;
    for (int i = 0; i < 41; ++i) s.SetPaletteColor(1, (COLORREF)i);
    EXPECT_EQ(s.m_listUndo.GetCount(), UNDO_STEP_LIMIT);
    // After 41 changes the head belongs to i = 1. It holds colour 0, which i = 0 had set: a step
    // keeps the palette from before its change.
    EXPECT_EQ(s.m_listUndo.GetHead()->listAtom.GetHead()->Palette[1].Color, 0u);  // the first step went
    s.m_listRedo.AddTail(new UNREDO_ITEM);
    s.SetPaletteColor(1, 0);
    EXPECT_TRUE(s.m_listRedo.IsEmpty());
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 121);
}

// The result is one more than the larger of the current id and the list's maximum: 12 beats 7 and
// gives 13, then 13 beats -5 and gives 14. Compared unsigned, -5 would be a huge number and win.
TEST(StyleModel, RaiseLastObjectIdComparesSigned)
{
    CNrvStyle s;
    s.m_nLastObjectId = 7;
    CList<int, int> v;
    v.AddTail(5);
    v.AddTail(12);
    v.AddTail(3);
    s.RaiseLastObjectId(v);
    EXPECT_EQ(s.m_nLastObjectId, 13);
    CList<int, int> negative;
    negative.AddTail(-5);
    s.RaiseLastObjectId(negative);
    EXPECT_EQ(s.m_nLastObjectId, 14);
}

// A 16-bit word holds at most 65535, so 70001 would be cut to 4465 and the marker would name the
// wrong object.
TEST(StyleChain, IdsBeyondTheMarkerWordAreNeverWrittenIntoAMarker)
{
    {
        Chain d;
        d.s.m_nLastObjectId = 70000;
        CursorOnStitch(d.s, d.b, 1);
        auto* n = new KeptRun(&d.s, Row(3, O + 5000));
        RECT rc;
        // The cursor asks for a side chain, but the insertion falls back to the main chain right
        // behind b and leaves b's stitches whole.
        d.s.InsertObject(&rc, n, 0);
        EXPECT_EQ(Stitches(d.b).size(), 4u);
        EXPECT_EQ(d.b->HasEmbeddedObjects(), 0);
        EXPECT_EQ(n->IsEmbedded(), 0);
        EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 70001, 3}));
        EXPECT_TRUE(LinksConsistent(d.s));
    }
    {
        Chain d;
        RECT rc;
        CursorOnStitch(d.s, d.b, 1);
        auto* n = new KeptRun(&d.s, Row(3, O + 5000));
        d.s.InsertObject(&rc, n, 0);
        d.s.m_nLastObjectId = 70000;
        CursorOnLink(d.s, n->GetOutLink());
        auto* m = new KeptRun(&d.s, Row(2, O + 6000));
        // Joining the side chain behind n needs no change to the marker, so the large number is
        // accepted here.
        d.s.InsertObject(&rc, m, 0);
        ASSERT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 4, 70001, 3}));
        // The marker would now have to name m, which it cannot. The side chain is dissolved
        // instead: b gets its four stitches back and m moves to the main chain behind it.
        d.s.RemoveObject(n);
        delete n;
        EXPECT_EQ(Stitches(d.b).size(), 4u);
        EXPECT_EQ(d.b->HasEmbeddedObjects(), 0);
        EXPECT_EQ(m->IsEmbedded(), 0);
        EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 70001, 3}));
        EXPECT_EQ(Links(d.s).size(), 5u);
        EXPECT_TRUE(LinksConsistent(d.s));
    }
}
