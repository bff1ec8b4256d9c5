/*
 * Checks how copied objects enter a design: spliced one by one at the stitch cursor, pasted as a
 * batch, or inserted as repeated or shifted copies. Most tests start from a Chain of runs 1, 2 and
 * 3, place the cursor, insert, and then compare the stitch order, the links and the host markers.
 * Batch tests list the copies' old numbers in ids and call RaiseLastObjectId before PasteObjects,
 * so that new numbers start above the old ones. References between copies are set up with old
 * numbers and must come out translated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "primitives/group.h"

using namespace modeltest;

namespace {

// A kept run that moves with its stitches, as the real objects do.
class MovableRun : public KeptRun {
public:
    using KeptRun::KeptRun;
    void Move(int dx, int dy) override
    {
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
            CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
            s.x += dx, s.y += dy;
        }
        // The bounds are derived from the stitches, so they have to be refreshed after the shift.
        RecalcBounds();
    }
    // The clone keeps the source's number, host number and embedded state, so it still refers to
    // objects by their old IDs until an insertion renumbers it. Links are not copied. The new
    // object is returned and, if target is not null, stored there too.
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        auto* c = new MovableRun(GetOwner(), {}, GetObjectType(), GetKind());
        c->CopyStitches(this);
        c->SetNumber(GetNumber());
        c->SetColorIndex(GetColorIndex());
        c->SetSelected(IsSelected());
        c->SetEmbedded(IsEmbedded());
        c->SetHostNumber(GetHostNumber());
        c->SetHasEmbeddedObjects(HasEmbeddedObjects());
        // The clone was constructed without stitches, so its bounds must be worked out again from
        // the copied ones.
        c->RecalcBounds();
        if (target) *target = c;
        return c;
    }
};

// A copy as the clipboard brings it: old ID, its own stitches.
MovableRun* Copy(int id, std::vector<CPoint> pts)
{
    // The owner stays null. Tests that call InsertCopiedObject directly set it first, while those
    // that go through PasteObjects leave it null.
    auto* c = new MovableRun(nullptr, std::move(pts));
    c->SetNumber(id);
    return c;
}

// Three top-level runs of four stitches each, numbered 1, 2 and 3 in the order they are appended;
// the next free number is therefore 4.
struct Chain {
    CNrvStyle s;
    KeptRun* a;
    KeptRun* b;
    KeptRun* c;
    // Keeps the link of the "link with no ends" case alive during the insertion, because the
    // callback that creates it has returned by then.
    std::unique_ptr<CNrvLink> loose;
    Chain()
    {
        a = Append(s, Row(4, O));
        b = Append(s, Row(4, O + 1000));
        c = Append(s, Row(4, O + 2000));
    }
};

std::vector<int> Ids(const CList<int, int>& l)
{
    std::vector<int> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

}  // namespace

TEST(StyleCopies, CopySplicesAtTheCursorKeepingItsStitches)
{
    struct Case {
        std::string name;
        std::function<void(Chain&)> place;
        std::vector<int> order;
        int bStitches;  // the middle object's stitches afterwards
    };
    // The copy becomes number 4. On a link it goes between the two ends; on the head's first
    // stitch it goes in front, and on a last stitch it goes behind. Inside b it is embedded, which
    // splits b and raises its stitches from 4 to 5. A cursor that names no usable place puts the
    // copy at the end of the chain.
    const Case cases[] = {
        {"middle link", [](Chain& d) { CursorOnLink(d.s, d.a->GetOutLink()); }, {1, 4, 2, 3}, 4},
        {"A3 first stitch of the head", [](Chain& d) { CursorOnStitch(d.s, d.a, 0); }, {4, 1, 2, 3}, 4},
        {"B3 last stitch", [](Chain& d) { CursorOnStitch(d.s, d.b, 3); }, {1, 2, 4, 3}, 4},
        {"C inside the stitches", [](Chain& d) { CursorOnStitch(d.s, d.b, 1); }, {1, 2, 4, 3}, 5},
        {"no owner", [](Chain& d) { CNrvStyle::ResetCursorRecord(d.s.m_StitchCursor); }, {1, 2, 3, 4}, 4},
        {"link with no ends",
         [](Chain& d) {
             d.loose = std::make_unique<CNrvLink>(&d.s);
             CursorOnLink(d.s, d.loose.get());
         },
         {1, 2, 3, 4}, 4},
    };
    for (const Case& k : cases) {
        Chain d;
        k.place(d);
        CObList copies;
        CList<CPoint, CPoint> map;
        auto* n = Copy(40, Row(2, O + 9000));
        n->SetOwner(&d.s);
        copies.AddTail(n);
        d.s.InsertCopiedObject(copies, n, map, nullptr);
        EXPECT_EQ(n->GetNumber(), 4) << k.name;
        ASSERT_EQ(map.GetCount(), 1) << k.name;
        // Each entry pairs the old number with the new one, here 40 with 4.
        EXPECT_EQ(map.GetHead(), CPoint(40, 4)) << k.name;
        EXPECT_EQ(StitchOrder(d.s), k.order) << k.name;
        EXPECT_EQ(n->GetStitchCount(), 2) << k.name;  // not regenerated
        EXPECT_EQ(d.b->GetStitchCount(), k.bStitches) << k.name;
        EXPECT_TRUE(LinksConsistent(d.s)) << k.name;
        EXPECT_TRUE(n->IsSelected()) << k.name;
    }
}

// The split at stitch 2 doubles that stitch. Index 2 becomes the marker, which names the copy and
// closes the first part of the host with bLast. Index 3 lies at the same position, names nothing
// and opens the rest with bFirst.
TEST(StyleCopies, CaseCMakesAMarkerAndOneHostStitch)
{
    Chain d;
    CursorOnStitch(d.s, d.b, 2);
    CObList copies;
    CList<CPoint, CPoint> map;
    auto* n = Copy(40, Row(2, O + 9000));
    n->SetOwner(&d.s);
    copies.AddTail(n);
    d.s.InsertCopiedObject(copies, n, map, nullptr);
    const auto st = Stitches(d.b);
    ASSERT_EQ(st.size(), 5u);
    EXPECT_EQ(st[2].nEmbedObject, 4);
    EXPECT_TRUE(st[2].bLast);
    EXPECT_FALSE(st[2].bFirst);
    EXPECT_EQ(st[3].nEmbedObject, 0);
    EXPECT_TRUE(st[3].bFirst);
    EXPECT_EQ(st[3].x, st[2].x);
    EXPECT_TRUE(d.b->HasEmbeddedObjects());
    EXPECT_TRUE(n->IsEmbedded());
    EXPECT_EQ(n->GetHostNumber(), 2);
    // One past the marker at index 2, so this is where the host resumes.
    EXPECT_EQ(n->GetHostStitchIndex(), 3);
    // The copy is alone in its side chain, so both of its links are open at the far end; the way
    // back to b is the host number.
    EXPECT_FALSE(n->GetInLink()->GetPrevObject());
    EXPECT_FALSE(n->GetOutLink()->GetNextObject());
}

// b hosts 4 at its stitch 1; the cursor cases around that side chain.
TEST(StyleCopies, CursorCasesAroundASideChain)
{
    struct Case {
        std::string name;
        std::function<void(Chain&, CNrvPrimitive* e)> place;
        std::vector<int> order;
        int marker;  // the marker word on b afterwards
    };
    // The marker names the first object of the side chain. A copy placed before 4 therefore
    // changes the marker to 5, while one placed after 4 leaves it alone. Stitches 1 and 2 of b are
    // the marker and its resume stitch, so the cursor on either one picks a side of the chain
    // instead of splitting b again.
    const Case cases[] = {
        {"A1 after the marker", [](Chain& d, CNrvPrimitive*) { CursorOnStitch(d.s, d.b, 2); }, {1, 2, 4, 5, 3}, 4},
        {"A2 first stitch of the side chain", [](Chain& d, CNrvPrimitive* e) { CursorOnStitch(d.s, e, 0); },
         {1, 2, 5, 4, 3}, 5},
        {"B1 on the marker", [](Chain& d, CNrvPrimitive*) { CursorOnStitch(d.s, d.b, 1); }, {1, 2, 5, 4, 3}, 5},
        {"B2 last stitch of the side chain", [](Chain& d, CNrvPrimitive* e) { CursorOnStitch(d.s, e, 2); },
         {1, 2, 4, 5, 3}, 4},
        {"link before the side chain", [](Chain& d, CNrvPrimitive* e) { CursorOnLink(d.s, e->GetInLink()); }, {1, 2, 5, 4, 3}, 5},
    };
    for (const Case& k : cases) {
        Chain d;
        CursorOnStitch(d.s, d.b, 1);
        auto* e = new KeptRun(&d.s, Row(3, O + 7000));
        RECT rc;
        // This insertion already splits b at stitch 1, taking it from 4 to 5 stitches, so the
        // later count of 5 shows that the copy added none.
        d.s.InsertObject(&rc, e, 0);
        ASSERT_EQ(e->GetNumber(), 4);
        k.place(d, e);
        CObList copies;
        CList<CPoint, CPoint> map;
        auto* n = Copy(40, Row(2, O + 9000));
        n->SetOwner(&d.s);
        copies.AddTail(n);
        d.s.InsertCopiedObject(copies, n, map, nullptr);
        EXPECT_EQ(StitchOrder(d.s), k.order) << k.name;
        EXPECT_TRUE(n->IsEmbedded()) << k.name;
        EXPECT_EQ(n->GetHostNumber(), 2) << k.name;
        EXPECT_EQ(Stitches(d.b)[1].nEmbedObject, k.marker) << k.name;
        EXPECT_EQ(d.b->GetStitchCount(), 5) << k.name;
        EXPECT_TRUE(LinksConsistent(d.s)) << k.name;
    }
}

TEST(StyleCopies, FirstCopyOfAnEmptyDesignBecomesTheHead)
{
    CNrvStyle s;
    CObList objs;
    CList<int, int> ids;
    objs.AddTail(Copy(7, Row(2)));
    objs.AddTail(Copy(9, Row(2, O + 500)));
    ids.AddTail(7);
    ids.AddTail(9);
    // The highest old ID is 9, which raises the last ID to 10, so the copies become 11 and 12.
    // This has to come before the paste, or new numbers could collide with old ones that the
    // copies still carry.
    s.RaiseLastObjectId(ids);
    s.PasteObjects(objs, ids);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{11, 12}));
    EXPECT_EQ(s.GetChainHead()->GetNumber(), 11);
    EXPECT_FALSE(s.GetChainHead()->GetInLink()->GetPrevObject());
    // The paste moves the copies into the design and leaves the list empty, so a caller can fill
    // it again.
    EXPECT_TRUE(objs.IsEmpty());
}

// A copied host with a marker naming copy 7, which is followed in its side chain by copy 8.
TEST(StyleCopies, HostTakesItsEmbeddedCopiesAlongOrDropsMissingOnes)
{
    // Builds the pair of stitches that embedding leaves in a host: index 1 is the marker naming 7,
    // and index 2 is a duplicate at the same position that resumes the run. The four stitches
    // become five.
    auto hostCopy = [] {
        auto* h = Copy(5, Row(4, O + 3000));
        CStitchPosList& l = h->GetStitch()->m_listStitch;
        POSITION p = h->FindStitchIndex(1);
        CStitchPos m = l.GetAt(p);
        m.nEmbedObject = 7;
        m.bLast = 1;
        l.SetAt(p, m);
        CStitchPos resume = l.GetAt(p);
        resume.nEmbedObject = 0;
        resume.bLast = 0;
        resume.bFirst = 1;
        l.InsertAfter(p, resume);
        h->SetHasEmbeddedObjects(1);
        return h;
    };
    for (bool withEmbedded : {true, false}) {
        Chain d;
        // The link after the last run, so pasted objects follow 3.
        CursorOnLink(d.s, d.c->GetOutLink());
        CObList objs;
        CList<int, int> ids;
        auto* h = hostCopy();
        objs.AddTail(h);
        ids.AddTail(5);
        MovableRun* e7 = nullptr;
        MovableRun* e8 = nullptr;
        if (withEmbedded) {
            e7 = Copy(7, Row(2, O + 8000));
            e8 = Copy(8, Row(2, O + 8500));
            for (auto* e : {e7, e8}) {
                e->SetEmbedded(1);
                // The host is given by its old number 5 and has to be translated to 10.
                e->SetHostNumber(5);
                objs.AddTail(e);
                ids.AddTail(e->GetNumber());
            }
            // The order within the side chain travels as a number too: 7 names 8 as its successor,
            // and the paste turns that into a real link from e7 to e8.
            e7->SetNextNumber(8);
        }
        d.s.RaiseLastObjectId(ids);  // last ID 9
        d.s.PasteObjects(objs, ids);
        if (withEmbedded) {
            EXPECT_EQ(h->GetNumber(), 10);
            EXPECT_EQ(e7->GetNumber(), 11);
            EXPECT_EQ(e8->GetNumber(), 12);
            EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 3, 10, 11, 12}));
            // The marker named 7 before the paste and now has that copy's new number.
            EXPECT_EQ(Stitches(h)[1].nEmbedObject, 11);
            EXPECT_EQ(h->GetStitchCount(), 5);
            EXPECT_EQ(e8->GetHostNumber(), 10);
            EXPECT_EQ(e7->GetInLink()->GetPrevObject(), nullptr);
            EXPECT_EQ(e7->GetOutLink()->GetNextObject(), e8);
        } else {
            EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 3, h->GetNumber()}));
            EXPECT_EQ(h->GetStitchCount(), 4);  // the marker cleared, the stitch after it gone
            EXPECT_EQ(Stitches(h)[1].nEmbedObject, 0);
            EXPECT_FALSE(h->HasEmbeddedObjects());
        }
        EXPECT_TRUE(LinksConsistent(d.s));
    }
}

TEST(StyleCopies, EmbeddedCopyWithoutItsHostBecomesTopLevel)
{
    Chain d;
    CursorOnLink(d.s, d.c->GetOutLink());
    CObList objs;
    CList<int, int> ids;
    auto* e = Copy(7, Row(2, O + 8000));
    e->SetEmbedded(1);
    // No copied object has the number 77 and neither has any run in the chain, so the host cannot
    // be found.
    e->SetHostNumber(77);
    objs.AddTail(e);
    ids.AddTail(7);
    d.s.RaiseLastObjectId(ids);
    d.s.PasteObjects(objs, ids);
    EXPECT_FALSE(e->IsEmbedded());
    EXPECT_EQ(e->GetHostNumber(), -1);
    EXPECT_EQ(StitchOrder(d.s).back(), e->GetNumber());
}

TEST(StyleCopies, PastePlacements)
{
    struct Case {
        int type;
        bool onlyVector;
        CPoint move;
    };
    // The copy spans (O+5000..O+5200, O+300); the cursor stands on a's stitch 1 at (O+100, O).
    const Case cases[] = {
        {0, false, {0, 0}},
        {1, false, {2000, 2000}},
        {2, false, {100 - 5100, -300}},
        {3, false, {100 - 5000, -300}},
        {9, false, {0, 0}},
        {3, true, {100 - 5000, -301}},  // left-bottom corner; bottom is exclusive
    };
    // The placement is a global setting shared with other tests, so it is put back at the end.
    const int saved = g_nPastePlaceType;
    for (const Case& k : cases) {
        g_nPastePlaceType = k.type;
        Chain d;
        CursorOnStitch(d.s, d.a, 1);
        CObList objs;
        CList<int, int> ids;
        auto* c = new MovableRun(nullptr, Row(3, O + 5000, O + 300), 15,
                                 k.onlyVector ? PRIM_KIND_VECTOR : PRIM_KIND_EMBROIDERY);
        c->SetNumber(100);
        objs.AddTail(c);
        ids.AddTail(100);
        d.s.RaiseLastObjectId(ids);
        d.s.PasteObjects(objs, ids);
        CStitchPos first;
        c->GetFirstStitch(first);
        EXPECT_EQ(CPoint(first.x, first.y), CPoint(O + 5000 + k.move.x, O + 300 + k.move.y)) << k.type;
    }
    g_nPastePlaceType = saved;
}

TEST(StyleCopies, PasteColourMergeAndUndo)
{
    Chain d;
    d.a->SetColorIndex(0);
    d.b->SetColorIndex(1);
    d.c->SetColorIndex(2);
    const COLORREF known = 0x123456;
    d.s.m_Palette[3].Color = known;
    // The same colour sits at 3 and 10, so the result shows which of the two matches wins.
    d.s.m_Palette[10].Color = known;
    d.s.m_nUsedColorCount = 2;  // index 2 is beyond the count but used
    CursorOnLink(d.s, d.c->GetOutLink());

    // A known colour takes its highest index and adds no palette step.
    CObList objs;
    CList<int, int> ids;
    auto* k = Copy(100, Row(2, O + 5000));
    k->SetColor(known);
    objs.AddTail(k);
    ids.AddTail(100);
    d.s.RaiseLastObjectId(ids);
    d.s.PasteObjects(objs, ids);
    EXPECT_EQ(k->GetColorIndex(), 10);
    // The single atom is the added object; a palette change would have been a second one.
    ASSERT_EQ(d.s.m_listUndo.GetTail()->listAtom.GetCount(), 1);

    // A new colour goes to the lowest index no object uses, past the used count.
    const COLORWAY_PARA before = d.s.m_Palette[3];
    auto* n1 = Copy(200, Row(2, O + 6000));
    auto* n2 = Copy(201, Row(2, O + 6500));
    n1->SetColor(0xABCDEF);
    n2->SetColor(0xABCDEF);
    objs.AddTail(n1);
    objs.AddTail(n2);
    // The paste empties objs, but the old ID 100 is removed from ids by hand before the next
    // batch.
    ids.RemoveAll();
    ids.AddTail(200);
    ids.AddTail(201);
    d.s.RaiseLastObjectId(ids);
    const int total = (int)d.s.m_listObject.GetCount();
    d.s.PasteObjects(objs, ids);
    // The chain uses 0, 1 and 2 and k uses 10, so 3 is the lowest free index even though its entry
    // already holds a colour. Both copies have the same new colour and share the one entry.
    EXPECT_EQ(n1->GetColorIndex(), 3);
    EXPECT_EQ(n2->GetColorIndex(), 3);
    EXPECT_EQ(k->GetColorIndex(), 10);
    EXPECT_EQ(d.s.m_Palette[3].Color, 0xABCDEFu);
    // Only the colour of the entry is replaced; its code stays as it was.
    EXPECT_EQ(std::string(d.s.m_Palette[3].Code), std::string(before.Code));
    const auto& atoms = d.s.m_listUndo.GetTail()->listAtom;
    // Objects and palette change together in one step, with the added objects first, so a single
    // Undo takes back both.
    ASSERT_EQ(atoms.GetCount(), 2);
    EXPECT_EQ(atoms.GetHead()->nKind, UNDO_ATOM_ADDED);
    // Taken before the undo, so that the checks after Redo need no pointers to the pasted objects.
    const std::vector<int> pastedIds{n1->GetNumber(), n2->GetNumber()};

    RECT rc;
    d.s.Undo(rc);
    EXPECT_EQ((int)d.s.m_listObject.GetCount(), total);
    EXPECT_EQ(d.s.m_Palette[3].Color, before.Color);
    EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 3, k->GetNumber()}));
    d.s.Redo(rc);
    EXPECT_EQ(d.s.m_Palette[3].Color, 0xABCDEFu);
    auto order = StitchOrder(d.s);
    EXPECT_EQ(std::vector<int>(order.end() - 2, order.end()), pastedIds);
}

// The return run stitches the copies from c back to a, the repeat run from a onwards again.
// Numbers are given while splicing, so the order reads 1 to 6 both ways. Only the position of copy
// 4 tells them apart: its first x is O+2000, from c, for the return and O, from a, for the repeat.
TEST(StyleCopies, ReturnAndRepeatStitchOrder)
{
    for (bool ret : {true, false}) {
        Chain d;
        CObList copies;
        CList<int, int> ids;
        for (KeptRun* o : {d.a, d.b, d.c}) {
            CNrvPrimitive* c = nullptr;
            o->CloneWithStitches(&c);
            copies.AddTail(c);
            ids.AddTail(o->GetNumber());
        }
        if (ret) d.s.InsertReturnStitchCopies(d.c, copies, ids);
        else d.s.InsertRepeatStitchCopies(d.c, copies, ids);
        // The copies are numbered in insertion order: 4 for the first one spliced.
        EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        CNrvPrimitive* first = d.s.FindObject(4);
        EXPECT_EQ(first->GetStitch()->m_listStitch.GetHead().x, (ret ? d.c : d.a)->GetStitch()->m_listStitch.GetHead().x);
        EXPECT_EQ(d.s.m_listUndo.GetTail()->nOpCode, ret ? 16 : 17);
        EXPECT_TRUE(copies.IsEmpty());
        EXPECT_TRUE(LinksConsistent(d.s));
    }
}

TEST(StyleCopies, CopyStepAndDuplicateMoveSelectedCopies)
{
    CNrvStyle s;
    // A MovableRun is needed because the checks read stitch coordinates after the copies have been
    // moved.
    auto* a = new MovableRun(&s, Row(2));
    RECT rc;
    s.InsertObject(&rc, a, 0);
    auto* b = new MovableRun(&s, Row(2, O + 500));
    s.InsertObject(&rc, b, 0);
    a->SetSelected(1);
    b->SetSelected(1);
    // Step direction 3 shifts the copies by 1000 in y and leaves x unchanged.
    s.CopyStep(3);
    CNrvPrimitive* ca = s.FindObject(3);
    CNrvPrimitive* cb = s.FindObject(4);
    ASSERT_TRUE(ca && cb);
    EXPECT_EQ(ca->GetStitch()->m_listStitch.GetHead().y, O + 1000);
    EXPECT_EQ(ca->GetStitch()->m_listStitch.GetHead().x, O);
    EXPECT_TRUE(ca->IsSelected() && cb->IsSelected());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 14);

    // The selection has passed to the copies, so the duplicates are made from them: 5 starts at O
    // - 50 because 3 starts at O.
    s.DuplicateSelection(-50, 0);
    CNrvPrimitive* dup = s.FindObject(5);
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->GetStitch()->m_listStitch.GetHead().x, O - 50);
    s.Undo(rc);
    EXPECT_FALSE(s.FindObject(5));
    EXPECT_TRUE(LinksConsistent(s));
}

TEST(StyleCopies, GroupCopyGetsItsMembersBack)
{
    CNrvStyle s;
    CObList objs;
    CList<int, int> ids;
    auto* m1 = Copy(7, Row(2));
    auto* m2 = Copy(8, Row(2, O + 500));
    CObList none;
    // The group starts with no member objects and knows them only by their old numbers, as listed
    // below.
    auto* g = new CNrvPGroup(nullptr, none);
    g->SetNumber(9);
    g->GetMemberNumbers().AddTail(7);
    g->GetMemberNumbers().AddTail(8);
    g->GetMemberNumbers().AddTail(55);  // not copied
    objs.AddTail(m1);
    objs.AddTail(m2);
    objs.AddTail(g);
    ids.AddTail(7);
    ids.AddTail(8);
    ids.AddTail(9);
    s.RaiseLastObjectId(ids);
    s.PasteObjects(objs, ids);
    // Old IDs up to 9 raise the last ID to 10, so the members become 11 and 12 and the group 13.
    // The number 55 matches no copy and is dropped from the list.
    EXPECT_EQ(g->GetMemberCount(), 2);
    EXPECT_EQ(Ids(g->GetMemberNumbers()), (std::vector<int>{m1->GetNumber(), m2->GetNumber()}));
    EXPECT_EQ(g->GetNumber(), 13);
}
