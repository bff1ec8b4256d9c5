/*
 * Checks the undo engine of CNrvStyle on small designs built in memory: rebuilding the stitch
 * chain from records, undo and redo of the atom kinds, step texts, and the toggle that switches
 * stitches on and off. A typical test builds runs, takes a Snapshot, makes a change by command or
 * by hand, then undoes and redoes it and compares snapshots. Steps made by hand hold the old
 * state, so their copies are taken before the change and PushUndo comes after it. The design keeps
 * two orders, the object list and the stitch chain, and the tests check them separately because
 * undo may restore one without the other.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "globals/resources.h"
#include "globals/settings.h"
#include "model/primitive_info.h"
#include "model/tests/style_test_support.h"

using namespace modeltest;

namespace {

// Gives the order of the object list, which may differ from the stitch order that StitchOrder
// gives.
std::vector<int> ListIds(const CNrvStyle& s)
{
    std::vector<int> v;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) v.push_back(Obj(s.m_listObject.GetNext(p))->GetNumber());
    return v;
}

// A kept-stitch object that copies itself into a target and moves, as design objects do.
struct UndoRun : KeptRun {
    using KeptRun::KeptRun;
    // Makes a new object only when the target is null, so callers set their pointer to nullptr
    // first; a target that exists is overwritten in place. The new run starts with no points and
    // gets its attributes from CopyAttributes.
    CNrvPrimitive* Clone(CNrvPrimitive** target) override
    {
        if (!*target) *target = new UndoRun(GetOwner(), {}, GetObjectType(), GetKind());
        (*target)->CopyAttributes(this);
        return *target;
    }
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override { return CloneStitched(target); }
    void Move(int dx, int dy) override
    {
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
            CStitchPos& st = m_Stitch.m_listStitch.GetNext(p);
            st.x += dx;
            st.y += dy;
        }
        // The bounds still describe the old place once the points have moved, so they are worked
        // out again.
        RecalcBounds();
    }
    // Replaces the whole list. Each number names the first object of a side chain: {4} brings in 4
    // and whatever follows it through the next numbers.
    void SetEmbeddedList(std::initializer_list<int> numbers)
    {
        m_listEmbedded.RemoveAll();
        for (int n : numbers) m_listEmbedded.AddTail(n);
        SetHasEmbeddedObjects(1);
    }
};

// Appends a run in one of two ways. An embroidery run goes through InsertObject and joins the
// stitch chain at its end; another kind is only put at the tail of the object list and gets no
// links.
UndoRun* AppendRun(CNrvStyle& s, std::vector<CPoint> pts, int type = 15, int kind = PRIM_KIND_EMBROIDERY)
{
    auto* o = new UndoRun(&s, std::move(pts), type, kind);
    if (kind != PRIM_KIND_EMBROIDERY) {
        // This path skips InsertObject, so the number is drawn from the design's own counter to
        // keep it unique.
        o->SetNumber(++s.m_nLastObjectId);
        o->SetGenerated(0);
        s.m_listObject.AddTail(o);
        return o;
    }
    // InsertObject works at the cursor, so the cursor is first put on the link leaving the last
    // object. In an empty design there is no chain head and the cursor stays where it is.
    if (CNrvPrimitive* head = s.GetChainHead()) CursorOnLink(s, CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
    RECT rc;
    s.InsertObject(&rc, o, 0);
    // The selection is cleared so that a test selects just the objects it means to.
    o->SetSelected(0);
    s.CountAllStitches();
    return o;
}

// Everything undo must bring back, the list order left out: per object in ID order its flags,
// links and stitches; the stitch order; the link stitch counts; the palette.
std::vector<long long> Snapshot(CNrvStyle& s)
{
    std::vector<long long> v;
    std::vector<CNrvPrimitive*> objects;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) objects.push_back(Obj(s.m_listObject.GetNext(p)));
    // Undo may put an object back at another place in the list, so sorting by number keeps that
    // difference out of the comparison.
    std::sort(objects.begin(), objects.end(), [](auto* a, auto* b) { return a->GetNumber() < b->GetNumber(); });
    for (CNrvPrimitive* o : objects) {
        for (long long x : {o->GetNumber(), o->IsSelected(), o->IsGenerated(), o->IsFirstInOrder(), o->IsEmbedded(),
                            o->GetHostNumber(), o->GetHostStitchIndex(), o->HasEmbeddedObjects(), o->GetNextNumber(),
                            o->GetPrevNumber()})
            v.push_back(x);
        // A missing link gives -1, which keeps it apart from a link that holds 0 stitches.
        for (CNrvLink* l : {o->GetInLink(), o->GetOutLink()})
            v.push_back(l ? (long long)l->GetStitch()->m_listStitch.GetCount() : -1);
        for (const CStitchPos& st : Stitches(o)) {
            v.push_back(st.x);
            v.push_back(st.y);
            v.push_back(st.nEmbedObject);
        }
        // Ends the part of one object, whose length depends on its stitch count, so that a stitch
        // lost from one object cannot be hidden by the values of the next.
        v.push_back(-7);
    }
    for (int id : StitchOrder(s)) v.push_back(id);
    for (const COLORWAY_PARA& e : s.m_Palette) v.push_back(e.Color);
    v.push_back(s.m_nUsedColorCount);
    v.push_back(s.m_nCurColorIndex);
    v.push_back(s.GetStitchCount());
    return v;
}

// Where two snapshots part, for the failure message.
std::string FirstDifference(const std::vector<long long>& a, const std::vector<long long>& b)
{
    // Walks to the first index where the two part. {1, 2} against {1, 3} gives "at 1: 2 vs 3"; a
    // snapshot that stops early shows "end" there.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    if (i == a.size() && i == b.size()) return "same";
    return "at " + std::to_string(i) + ": " + (i < a.size() ? std::to_string(a[i]) : "end") + " vs " +
           (i < b.size() ? std::to_string(b[i]) : "end");
}
#define EXPECT_SAME(a, b) EXPECT_EQ(FirstDifference(a, b), "same")

// Stores the cursor and the stitch total as they are now, so a test that checks the cursor must
// call this before the change. PushUndo takes the step over; a step that is not pushed must be
// deleted by the test.
UNREDO_ITEM* Step(CNrvStyle& s) { return new UNREDO_ITEM(s.m_nCursorStitch, s.m_nStitchTotal); }

UNREDO_ATOM* AddAtom(UNREDO_ITEM* item, int kind)
{
    auto* a = new UNREDO_ATOM;
    a->nKind = kind;
    // Newest at the head: Undo works from the head on, so the last change made is the first taken
    // back.
    item->listAtom.AddHead(a);
    return a;
}

std::vector<std::string> Texts(const CStringList& l)
{
    std::vector<std::string> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p).ToUtf8());
    return v;
}

// Keeps what the design last reported. The counts and the index start at -1, so a call that never
// came shows up as a failed comparison.
struct PaletteSink : RecordingSink {
    int tableCount = -1, selected = -1, count = -1;
    COLORREF entry3 = 0;
    void SetColorTable(const COLORWAY_PARA* palette, int n) override
    {
        tableCount = n;
        entry3 = palette[3].Color;
    }
    void SelectColor(int index) override { selected = index; }
    void SetColorCount(int n) override { count = n; }
};

// Taking a pointer out of a CObList does not delete the object, and RebuildChainFromRecords leaves
// the records with the caller.
void FreeRecords(CObList& records)
{
    while (!records.IsEmpty()) delete static_cast<CPrimitiveInfo*>(records.RemoveHead());
}

// The links out of each object in stitch order lead to the next one, and the last leads nowhere.
void ExpectChain(const CNrvStyle& s, const std::vector<int>& order)
{
    EXPECT_EQ(StitchOrder(s), order);
    EXPECT_TRUE(LinksConsistent(s));
    for (size_t i = 0; i < order.size(); ++i) {
        CNrvPrimitive* o = s.FindObject(order[i]);
        // ASSERT_NE returns from this helper only, which protects the lines below from a null
        // pointer; the calling test goes on.
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->GetInLink(), nullptr);
        ASSERT_NE(o->GetOutLink(), nullptr);
        // For the last object next is null, and the number expected below is then 0, the value for
        // no successor.
        CNrvPrimitive* next = i + 1 < order.size() ? s.FindObject(order[i + 1]) : nullptr;
        EXPECT_EQ(o->GetOutLink()->GetNextObject(), next);
        EXPECT_EQ(o->GetNextNumber(), next ? next->GetNumber() : 0);
    }
}

}  // namespace

// Takes the middle of three objects out of the chain and lets the records bring it back between
// its old neighbours.
TEST(ChainRebuild, RecordsPutARemovedObjectBackAtItsChainPlace)
{
    CNrvStyle s;
    KeptRun* a = Append(s, Row(3));
    KeptRun* b = Append(s, Row(3, O, O + 500));
    KeptRun* c = Append(s, Row(3, O, O + 900));
    ExpectChain(s, {a->GetNumber(), b->GetNumber(), c->GetNumber()});

    b->SetSelected(1);
    CObList records;
    // Collected while b is still linked, since the records must hold its place between a and c.
    s.CollectStitchedObjectInfo(records);
    // Unlinking comes first and joins a to c; only then does b leave the object list.
    s.UnlinkObjectForRemoval(b);
    s.RemoveObjectFromList(b);
    ExpectChain(s, {a->GetNumber(), c->GetNumber()});

    CObList back;
    back.AddTail(b);
    RECT rc;
    s.RebuildChainFromRecords(rc, records, &back, nullptr);
    FreeRecords(records);

    // The list gets b at its tail, while the chain below has it in the middle again.
    EXPECT_EQ(ListIds(s), (std::vector<int>{a->GetNumber(), c->GetNumber(), b->GetNumber()}));
    ExpectChain(s, {a->GetNumber(), b->GetNumber(), c->GetNumber()});
    EXPECT_TRUE(b->IsSelected());
    // The rectangle covers the returned object alone: a at O and c at O + 900 lie outside it.
    // Right and bottom are one past the last point.
    EXPECT_EQ(CRect(rc), CRect(O, O + 500, O + 201, O + 501));
    // Neighbours share a link, so three objects have four: one before the first, two between and
    // one after the last.
    EXPECT_EQ(Links(s).size(), 4u);
}

// The next numbers read 10 -> 20 -> 30 -> 40 -> 30. Dropping the empty 20 joins 10 to 30, and the
// step from 40 back to 30 is cut because 30 is already in the chain, which leaves 10, 30, 40.
TEST(ChainRebuild, FromFileFindsTheHeadDropsEmptyObjectsAndStopsAtLoops)
{
    CNrvStyle s;
    // As read: next numbers only, no head flag; 20 has no stitches; 40 leads back to 30.
    auto add = [&](int id, int n, int next) {
        auto* o = new KeptRun(&s, Row(n, O, O + id));
        o->SetNumber(id);
        o->SetNextNumber(next);
        s.m_listObject.AddTail(o);
        return o;
    };
    // 30 stands first in the list, so a head taken from the list order would be wrong.
    add(30, 2, 40);
    add(10, 2, 20);
    add(20, 0, 30);
    add(40, 2, 30);
    add(10000001, 2, 0);  // a smaller ID would win, but this one is out of range

    CObList none;
    RECT rc;
    // The last argument selects the rebuild from next numbers as read from a file; the record list
    // stays empty.
    s.RebuildChainFromRecords(rc, none, nullptr, nullptr, 1);

    EXPECT_EQ(s.FindObject(20), nullptr);
    EXPECT_TRUE(s.FindObject(10)->IsFirstInOrder());
    ExpectChain(s, {10, 30, 40});
    // The object with the number out of range stays in the design but gets no links.
    EXPECT_EQ(s.FindObject(10000001)->GetInLink(), nullptr);

    // Rebuilding again (as an undo would) frees the old links and gives the same chain.
    s.RebuildChainFromRecords(rc, none, nullptr, nullptr);
    ExpectChain(s, {10, 30, 40});
    EXPECT_EQ(Links(s).size(), 4u);
}

// One record names an object that does not exist, and two vector objects stand in the wrong order;
// the rebuild has to cope with both.
TEST(ChainRebuild, RecordsNamingNoObjectAreSkippedAndVectorOrderComesBack)
{
    CNrvStyle s;
    KeptRun* a = Append(s, Row(3));
    auto* v1 = new KeptRun(&s, Row(2), 26, PRIM_KIND_VECTOR);
    auto* v2 = new KeptRun(&s, Row(2), 26, PRIM_KIND_VECTOR);
    v1->SetNumber(50);
    v2->SetNumber(51);
    // Added the wrong way round on purpose: the list reads a, 51, 50 before the rebuild.
    s.m_listObject.AddTail(v2);
    s.m_listObject.AddTail(v1);

    CObList records;
    s.CollectStitchedObjectInfo(records);
    auto* ghost = new CPrimitiveInfo;
    ghost->m_nObjectId = 999;
    // The ghost claims to be the first object and heads the records, yet a must still become the
    // chain head.
    ghost->m_bFirst = 1;
    records.AddHead(ghost);
    CList<int, int> vectors;
    vectors.AddTail(50);
    vectors.AddTail(51);

    RECT rc;
    s.RebuildChainFromRecords(rc, records, nullptr, &vectors);
    FreeRecords(records);
    // The vector objects come first, in the order of the given list, and the stitched object
    // follows them.
    EXPECT_EQ(ListIds(s), (std::vector<int>{50, 51, a->GetNumber()}));
    ExpectChain(s, {a->GetNumber()});
}

// 41 pushes leave 40 steps, so the oldest is dropped. After 40 undos and one redo the lists hold 1
// and 39; a new step then makes 2 and empties the other.
TEST(UndoEngine, FortyStepsAreKeptAndANewStepEmptiesRedo)
{
    CNrvStyle s;
    RECT rc;
    for (int i = 0; i < 41; ++i) s.PushUndo(36, Step(s));
    EXPECT_EQ(s.m_listUndo.GetCount(), 40);
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(s.CanUndo());
        s.Undo(rc);
    }
    EXPECT_FALSE(s.CanUndo());
    EXPECT_EQ(s.m_listRedo.GetCount(), 40);
    // With nothing left to undo the call returns an empty rectangle and adds nothing to the redo
    // list.
    EXPECT_EQ(CRect(s.Undo(rc)), CRect(0, 0, 0, 0));
    EXPECT_EQ(s.m_listRedo.GetCount(), 40);

    s.Redo(rc);
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listRedo.GetCount(), 39);
    s.PushUndo(5, Step(s));
    EXPECT_FALSE(s.CanRedo());
    EXPECT_EQ(s.m_listUndo.GetCount(), 2);
}

// Deleting the host must also deal with the chain embedded in it, and undo must bring back the
// embedding, the links and the stitch order together.
TEST(UndoEngine, DeletingAStitchedHostWithASideChainUndoesAndRedoes)
{
    CNrvStyle s;
    // Chain 1 -> 2 -> 3; 2 hosts the side chain 4 -> 5 at its second stitch.
    auto add = [&](int id, int y, int next) {
        auto* o = new UndoRun(&s, Row(4, O, O + y));
        o->SetNumber(id);
        o->SetNextNumber(next);
        s.m_listObject.AddTail(o);
        // The numbers are set by hand here, so the counter for the last number is raised to match.
        s.m_nLastObjectId = std::max(s.m_nLastObjectId, id);
        return o;
    };
    add(1, 0, 2)->SetFirstInOrder(1);
    UndoRun* host = add(2, 300, 3);
    add(3, 600, 0);
    add(4, 900, 5)->SetHostStitchIndex(2);
    add(5, 1200, 0);
    host->SetEmbeddedList({4});
    CObList none;
    RECT rc;
    s.RebuildChainFromRecords(rc, none, nullptr, nullptr, 1);
    s.CountAllStitches();
    // Puts the cursor on the last stitch, which the check after the undo relies on.
    s.LocateCursorStitch(s.GetStitchCount());
    // The side chain is sewn as part of its host, so 4 and 5 come before 3.
    ASSERT_EQ(StitchOrder(s), (std::vector<int>{1, 2, 4, 5, 3}));
    const std::vector<long long> before = Snapshot(s);
    const int totalBefore = s.GetStitchCount();

    s.DeleteObjectWithUndo(host);
    const std::vector<long long> deleted = Snapshot(s);
    EXPECT_EQ(s.FindObject(2), nullptr);
    EXPECT_LT(s.GetStitchCount(), totalBefore);

    s.Undo(rc);
    // The host returns at the tail of the list, not at its old place; Snapshot compares without
    // the list order for this reason.
    EXPECT_EQ(Obj(s.m_listObject.GetTail())->GetNumber(), 2);
    EXPECT_SAME(Snapshot(s), before);
    EXPECT_TRUE(LinksConsistent(s));
    // The cursor stood on the last stitch: it is on the last one again.
    EXPECT_EQ(s.m_nCursorStitch, totalBefore);

    s.Redo(rc);
    EXPECT_SAME(Snapshot(s), deleted);
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listRedo.GetCount(), 0);
    // This undo uses the step that Redo made, not the one the delete command recorded.
    s.Undo(rc);
    EXPECT_SAME(Snapshot(s), before);
}

// The list starts as a, v1, v2, v3. After the undo v2 is between v1 and v3 again, and the stitched
// run a stands behind the vectors.
TEST(UndoEngine, DeletingAVectorRestoresTheVectorOrder)
{
    CNrvStyle s;
    UndoRun* a = AppendRun(s, Row(3));
    UndoRun* v1 = AppendRun(s, Row(2), 26, PRIM_KIND_VECTOR);
    UndoRun* v2 = AppendRun(s, Row(2), 26, PRIM_KIND_VECTOR);
    UndoRun* v3 = AppendRun(s, Row(2), 26, PRIM_KIND_VECTOR);
    s.DeleteObjectWithUndo(v2);
    RECT rc;
    s.Undo(rc);
    std::vector<int> ids;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) ids.push_back(Obj(s.m_listObject.GetNext(p))->GetNumber());
    EXPECT_EQ(ids, (std::vector<int>{v1->GetNumber(), v2->GetNumber(), v3->GetNumber(), a->GetNumber()}));
}

TEST(UndoEngine, AtomsUndoNewestFirstAndRedoTheOtherWay)
{
    CNrvStyle s;
    UndoRun* a = AppendRun(s, Row(3), 26, PRIM_KIND_VECTOR);
    // A command replaced a by b: the removal recorded first, the addition at the head.
    auto* item = Step(s);
    UNREDO_ATOM* removed = AddAtom(item, UNDO_ATOM_REMOVED);
    removed->listObject.AddTail(a);
    s.RemoveObjectFromList(a);
    UndoRun* b = AppendRun(s, Row(3, O, O + 100), 26, PRIM_KIND_VECTOR);
    AddAtom(item, UNDO_ATOM_ADDED)->listObject.AddTail(b);
    s.PushUndo(48, item);

    RECT rc;
    s.Undo(rc);
    // Compared by pointer: the very object that was taken out comes back, not a copy of it.
    EXPECT_EQ(s.FindObject(a->GetNumber()), a);
    EXPECT_EQ(s.FindObject(b->GetNumber()), nullptr);
    UNREDO_ITEM* inverse = s.m_listRedo.GetTail();
    // The redo step reads the other way: its head takes a out again, then its tail puts b back.
    ASSERT_EQ(inverse->listAtom.GetCount(), 2);
    EXPECT_EQ(inverse->listAtom.GetHead()->nKind, UNDO_ATOM_ADDED);
    EXPECT_EQ(inverse->listAtom.GetTail()->nKind, UNDO_ATOM_REMOVED);

    s.Redo(rc);
    EXPECT_EQ(s.FindObject(a->GetNumber()), nullptr);
    EXPECT_EQ(s.FindObject(b->GetNumber()), b);
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
}

// Undo moves by the negated offset, so (100, -50) shifts the object by (-100, 50), but only for op
// codes 5 and 50 of those tried. Under 36 the object stays where it is.
TEST(UndoEngine, MoveAtomsFollowTheOpCode)
{
    struct Case {
        int op;
        int dx, dy;
    };
    for (const Case& c : {Case{5, -100, 50}, Case{50, -100, 50}, Case{36, 0, 0}}) {
        SCOPED_TRACE(c.op);
        CNrvStyle s;
        UndoRun* a = AppendRun(s, Row(3));
        auto* item = Step(s);
        UNREDO_ATOM* atom = AddAtom(item, UNDO_ATOM_MOVED);
        CNrvPrimitive* copy = nullptr;
        // The atom holds a copy, while the object that moves is the one in the design.
        atom->listObject.AddTail(a->Clone(&copy));
        atom->nDx = 100;
        atom->nDy = -50;
        s.PushUndo(c.op, item);

        RECT rc;
        s.Undo(rc);
        EXPECT_EQ(Stitches(a)[0].x, O + c.dx);
        EXPECT_EQ(Stitches(a)[0].y, O + c.dy);
        // The redo step carries the negated offset in all three cases, also under 36 where nothing
        // moved.
        EXPECT_EQ(s.m_listRedo.GetTail()->listAtom.GetHead()->nDx, -100);
        s.Redo(rc);
        // The object was never moved before the push, so undo goes away from O and redo returns to
        // it.
        EXPECT_EQ(Stitches(a)[0].x, O);
        EXPECT_EQ(Stitches(a)[0].y, O);
    }
}

TEST(UndoEngine, ChangedAndAttributeAtomsSwapWithTheDesign)
{
    CNrvStyle s;
    UndoRun* a = AppendRun(s, Row(3));
    UndoRun* gone = AppendRun(s, Row(3, O, O + 500));
    const std::vector<long long> before = Snapshot(s);
    auto* item = Step(s);
    UNREDO_ATOM* changed = AddAtom(item, UNDO_ATOM_CHANGED);
    CNrvPrimitive* copy = nullptr;
    // Copied with its stitches and before the move, because the move changes the stitches
    // themselves.
    changed->listObject.AddTail(a->CloneWithStitches(&copy));
    // A copy whose object left the design is skipped.
    auto* stray = new UndoRun(&s, Row(1));
    stray->SetNumber(999);
    changed->listObject.AddTail(stray);
    a->Move(0, 40);
    // The links start and end at the object's stitches, so they must follow the move before the
    // second snapshot is taken.
    a->UpdateLinks();
    s.PushUndo(73, item);
    const std::vector<long long> after = Snapshot(s);

    RECT rc;
    s.Undo(rc);
    EXPECT_SAME(Snapshot(s), before);
    s.Redo(rc);
    EXPECT_SAME(Snapshot(s), after);
    (void)gone;

    auto* attr = Step(s);
    copy = nullptr;
    // A colour change leaves the stitches alone, so a plain Clone is enough for an attribute atom.
    AddAtom(attr, UNDO_ATOM_ATTRIBUTES)->listObject.AddTail(a->Clone(&copy));
    a->SetColorIndex(9);
    s.PushUndo(31, attr);
    s.Undo(rc);
    EXPECT_EQ(a->GetColorIndex(), 0);
    s.Redo(rc);
    EXPECT_EQ(a->GetColorIndex(), 9);
}

TEST(UndoEngine, PaletteUndoRestoresEveryEntryAndReachesTheSink)
{
    CNrvStyle s;
    PaletteSink sink;
    s.SetSink(&sink);
    COLORWAY_PARA old[PALETTE_SIZE];
    std::copy(std::begin(s.m_Palette), std::end(s.m_Palette), old);
    auto* item = Step(s);
    UNREDO_ATOM* atom = AddAtom(item, UNDO_ATOM_PALETTE);
    // The atom must hold the palette as it was, so it is filled before the colours change.
    std::copy(std::begin(s.m_Palette), std::end(s.m_Palette), atom->Palette);
    atom->nUsedColorCount = s.m_nUsedColorCount;
    atom->nCurColorIndex = s.m_nCurColorIndex;
    // Flips all bits of the three colour bytes, so no entry keeps its colour: 0x123456 becomes
    // 0xEDCBA9.
    for (COLORWAY_PARA& e : s.m_Palette) e.Color ^= 0x00FFFFFF;
    s.m_nUsedColorCount = 12;
    s.m_nCurColorIndex = 7;
    s.PushUndo(124, item);

    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(0, memcmp(old, s.m_Palette, sizeof(old)));
    EXPECT_EQ(s.m_nUsedColorCount, 64);
    EXPECT_EQ(s.m_nCurColorIndex, 0);
    EXPECT_EQ(sink.tableCount, 64);
    EXPECT_EQ(sink.entry3, old[3].Color);
    EXPECT_EQ(sink.selected, 0);
    EXPECT_EQ(sink.count, 64);

    s.Redo(rc);
    // Entry 200 lies beyond the 64 colours handed to the sink, which shows that the whole palette
    // is swapped.
    EXPECT_EQ(s.m_Palette[200].Color, old[200].Color ^ 0x00FFFFFF);
    EXPECT_EQ(sink.selected, 7);
    EXPECT_EQ(sink.count, 12);
    // The sink is declared after the design and so is destroyed before it; detaching it leaves the
    // design no dangling pointer.
    s.SetSink(nullptr);
}

TEST(UndoEngine, StepTextsNewestFirstAndStepsWithoutTextStillUndo)
{
    CNrvStyle s;
    // Op codes 1 and 300 have no text. They are left out of the texts but stay in the list as
    // steps.
    for (int op : {5, 36, 1, 300, 50}) s.PushUndo(op, Step(s));
    CStringList texts;
    s.GetUndoDescriptions(texts);
    EXPECT_EQ(Texts(texts), (std::vector<std::string>{"\n左对齐", "\n删除", "\n移动"}));

    RECT rc;
    s.Undo(rc);
    // The two undos take back 50 and then 300, so three steps remain and only 50 gives a redo
    // text.
    s.Undo(rc);
    EXPECT_EQ(s.m_listUndo.GetCount(), 3);
    // The list still holds the undo texts from above; the call has to empty it before filling it.
    s.GetRedoDescriptions(texts);
    EXPECT_EQ(Texts(texts), (std::vector<std::string>{"\n左对齐"}));
    s.GetUndoDescriptions(texts);
    EXPECT_EQ(Texts(texts), (std::vector<std::string>{"\n删除", "\n移动"}));

    // A step that created objects is named by its first object's type.
    struct Case {
        int type;
        const char* text;
    };
    for (const Case& c : {Case{21, "\n星形"}, Case{24, "\n文字"}, Case{22, ""}}) {
        auto* item = Step(s);
        auto* o = new UndoRun(&s, Row(1), c.type);
        AddAtom(item, UNDO_ATOM_CHANGED)->listObject.AddTail(o);
        // Op code 0 makes the first object's type decide the text. It is set by hand because this
        // step never goes through PushUndo.
        item->nOpCode = 0;
        // A text ID of 0 means that the step has no text, as for type 22, so no string is loaded
        // then.
        EXPECT_EQ(CNrvStyle::GetStepTextId(*item) ? g_LoadResString(CNrvStyle::GetStepTextId(*item)).ToUtf8()
                                                  : std::string(),
                  c.text);
        delete item;
    }
}

// ---- The generate-stitches toggle ---------------------------------------------------------------

namespace {

struct SelectMode {
    // Initialised before the constructor body runs, so it holds the old mode. The destructor puts
    // it back even when an ASSERT ends the test early, which keeps later tests unaffected.
    int saved = g_nWorkMode;
    explicit SelectMode(int mode = 100) { g_nWorkMode = mode; }
    ~SelectMode() { g_nWorkMode = saved; }
};

}  // namespace

// The toggle has two directions: if some of the selected objects have no stitches, just those get
// them; if all have them, all are switched off. Op code 20 marks switching on and 21 switching
// off.
TEST(GenerateToggle, GeneratesOnlyTheUnstitchedAndRemovesAllOtherwise)
{
    SelectMode mode;
    CNrvStyle s;
    std::vector<UndoRun*> o;
    for (int i = 0; i < 4; ++i) o.push_back(AppendRun(s, Row(3, O, O + 300 * i)));
    const std::vector<int> all = StitchOrder(s);

    // Switch 2 and 4 off, then select everything: only those two come back.
    o[1]->SetSelected(1);
    o[3]->SetSelected(1);
    RECT rc;
    s.GenerateStitchesForSelection(&rc);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 21);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{all[0], all[2]}));
    EXPECT_FALSE(o[1]->IsGenerated());

    for (UndoRun* x : o) x->SetSelected(1);
    // State 2 here stands for a mixed selection: two objects are stitched and two are not.
    EXPECT_EQ(s.GetGenerateState(), 2);
    s.GenerateStitchesForSelection(&rc);
    UNREDO_ITEM* step = s.m_listUndo.GetTail();
    EXPECT_EQ(step->nOpCode, 20);
    // Only the two objects that changed are recorded, so undo leaves the other two stitched.
    EXPECT_EQ(step->listAtom.GetHead()->listObject.GetCount(), 2);
    EXPECT_EQ(step->listAtom.GetHead()->nSubMode, 2);
    // Each is back after its nearest earlier object that stayed stitched.
    EXPECT_EQ(StitchOrder(s), all);
    EXPECT_TRUE(LinksConsistent(s));

    // Undo switches the two off and unlinks them; redo puts the chain back.
    const std::vector<long long> on = Snapshot(s);
    s.Undo(rc);
    EXPECT_FALSE(o[3]->IsGenerated());
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{all[0], all[2]}));
    s.Redo(rc);
    EXPECT_EQ(StitchOrder(s), all);
    EXPECT_SAME(Snapshot(s), on);

    // All on: everything goes, and comes back in its old order.
    s.GenerateStitchesForSelection(&rc);
    EXPECT_TRUE(StitchOrder(s).empty());
    s.GenerateStitchesForSelection(&rc);
    EXPECT_EQ(StitchOrder(s), all);
    // The chain was empty in between, so the head flag has to be set afresh on the first object.
    EXPECT_TRUE(o[0]->IsFirstInOrder());
    EXPECT_EQ(s.m_nCursorStitch, s.GetStitchCount());
}

// In another mode a selected, stitched object is left alone, but a step with op code 21 and an
// atom without objects is still pushed.
TEST(GenerateToggle, OutsideSelectModeRecordsAnEmptyStep)
{
    SelectMode mode(101);
    CNrvStyle s;
    UndoRun* a = AppendRun(s, Row(3));
    a->SetSelected(1);
    const std::vector<long long> before = Snapshot(s);
    RECT rc;
    s.GenerateStitchesForSelection(&rc);
    EXPECT_SAME(Snapshot(s), before);
    UNREDO_ITEM* step = s.m_listUndo.GetTail();
    EXPECT_EQ(step->nOpCode, 21);
    EXPECT_EQ(step->listAtom.GetHead()->nSubMode, 0);
    EXPECT_EQ(step->listAtom.GetHead()->listObject.GetCount(), 0);
}
