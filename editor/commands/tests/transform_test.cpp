// Move, rotate, reflect and mirror of the selection, and centring the design.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "primitives/group.h"
#include "primitives/run_object.h"

using namespace modeltest;

namespace {

using Bytes = std::vector<BYTE>;

// Lets a test decide whether Ctrl counts as held, without a keyboard; the other callbacks stay
// those of the base class.
struct CtrlSink : CNrvStyleSink {
    int ctrl = 0;
    int IsControlKeyDown() override { return ctrl; }
};

// A two-node run chained at the end of the design, unselected.
CNrvPRun* AddRun(CNrvStyle& s, CTPoint a, CTPoint b)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(a);
    pts.AddTail(b);
    auto* r = new CNrvPRun(&s, pts, RUN_KIND_RUN, 0);
    // Moves the cursor behind the last chained object, so that runs are stitched, and numbered
    // from 1, in the order they are added.
    if (CNrvPrimitive* head = s.GetChainHead()) CursorOnLink(s, CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
    RECT rc;
    s.InsertObject(&rc, r, 0);
    r->SetSelected(0);
    return r;
}

// The object's serialized form. Comparing two of these covers every value the object saves, where
// comparing stitches would miss the rest.
Bytes Archived(CNrvPrimitive* o)
{
    CMemFile f;
    {
        // The inner block ends the archive before the file is read: buffered bytes reach the file
        // on Close.
        CArchive ar(&f, CArchive::store);
        o->Serialize(ar);
        ar.Close();
    }
    return f.Data();
}

CRect Bounds(CNrvPrimitive* o)
{
    CRect r;
    o->GetBounds(r);
    return r;
}

// Where stitching of the object begins. Together with LastStitch it shows the direction too, which
// the bounds cannot. The object must have stitches.
CPoint FirstStitch(CNrvPrimitive* o)
{
    const CStitchPos& st = o->GetStitch()->m_listStitch.GetHead();
    return CPoint(st.x, st.y);
}

CPoint LastStitch(CNrvPrimitive* o)
{
    const CStitchPos& st = o->GetStitch()->m_listStitch.GetTail();
    return CPoint(st.x, st.y);
}

// Replaces the selection by the given objects. The flags alone are not enough: the transforms work
// from the selection rectangle and rotate centre held by the style, so these are brought up to
// date last.
void Select(CNrvStyle& s, std::vector<CNrvPrimitive*> objs)
{
    s.DeselectAll();
    for (CNrvPrimitive* o : objs) o->SetSelected(1);
    s.UpdateSelectionRect();
}

}  // namespace

TEST(Transform, MoveRecordsOneStepEvenWithNothingSelectedAndGroupsFollowTheirMembers)
{
    CNrvStyle s;
    auto* a = AddRun(s, CTPoint(O, O), CTPoint(O + 1000, O));
    auto* b = AddRun(s, CTPoint(O, O + 500), CTPoint(O + 1000, O + 500));
    auto* locked = AddRun(s, CTPoint(O, O + 900), CTPoint(O + 1000, O + 900));
    RECT rc;

    // With nothing selected the move still records a step, whose atom lists no objects.
    s.MoveSelection(10, 20);
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 5);
    EXPECT_TRUE(s.m_listUndo.GetTail()->listAtom.GetHead()->listObject.IsEmpty());

    CObList members;
    members.AddTail(a);
    members.AddTail(b);
    auto* g = new CNrvPGroup(&s, members);
    // From here on the members belong to the group and no longer count as top-level objects, so
    // the group stands for them in the selection.
    g->SetMembersTopLevel(0);
    s.AddObject(g);
    g->RecalcBounds();
    const CRect before = Bounds(g);
    const Bytes aBefore = Archived(a);
    Select(s, {g, locked});
    // Locked after being selected, so its flag stays set and the move itself has to pass it over.
    locked->SetLocked(1);

    s.MoveSelection(300, -40);
    EXPECT_EQ(FirstStitch(a), CPoint(O + 300, O - 40));
    // The run b began at y 500, and 500 - 40 is 460.
    EXPECT_EQ(FirstStitch(b), CPoint(O + 300, O + 460));
    EXPECT_EQ(FirstStitch(locked), CPoint(O, O + 900));
    CRect moved(before);
    moved.OffsetRect(300, -40);
    EXPECT_EQ(Bounds(g), moved);
    // One atom holds the move and the ID of each moved member, none of the group or the locked
    // run, and no copies.
    const UNREDO_ATOM* atom = s.m_listUndo.GetTail()->listAtom.GetHead();
    EXPECT_TRUE(atom->listObject.IsEmpty());
    EXPECT_EQ(atom->vecMovedIds, (std::vector<int>{a->GetNumber(), b->GetNumber()}));
    EXPECT_EQ(atom->nDx, 300);
    EXPECT_EQ(atom->nDy, -40);

    s.Undo(rc);
    // Equal bytes show that the way back is exact for everything the run saves, not just for its
    // stitches.
    EXPECT_EQ(Archived(a), aBefore);
    EXPECT_EQ(Bounds(g), before);
    // Redo moves them again, and its undo back.
    s.Redo(rc);
    EXPECT_EQ(FirstStitch(a), CPoint(O + 300, O - 40));
    EXPECT_EQ(Bounds(g), moved);
    s.Undo(rc);
    EXPECT_EQ(Archived(a), aBefore);
}

TEST(Transform, QuarterTurnsAreTwoStepsWithTheirOwnCodesAndUndoRestoresTheBytes)
{
    CNrvStyle s;
    // Lengths whose half-diagonals round back to themselves.
    auto* a = AddRun(s, CTPoint(O - 99, O), CTPoint(O + 99, O));
    auto* b = AddRun(s, CTPoint(O, O - 99), CTPoint(O, O + 99));
    Select(s, {a, b});
    // With the centre at O, an end at 99 turns by 45 degrees to 99 / sqrt(2) = 70.004 on each axis
    // and is rounded to 70. Turning back gives 70 * sqrt(2) = 98.995, which rounds to 99 again.
    // Other lengths could come back one unit off.
    const Bytes aBefore = Archived(a), bBefore = Archived(b);
    // Taken before the first turn, as the second one must still go about this same point.
    const CPoint centre = s.m_ptRotateCentre;

    s.RotateSelection(2, M_PI / 4);
    EXPECT_NE(Archived(a), aBefore);
    s.RotateSelection(3, -M_PI / 4);
    ASSERT_EQ(s.m_listUndo.GetCount(), 2);
    // New steps go to the tail, so the head is the first turn, made with 2, and the tail the
    // second, made with 3.
    EXPECT_EQ(s.m_listUndo.GetHead()->nOpCode, 11);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 12);
    const UNREDO_ATOM* atom = s.m_listUndo.GetTail()->listAtom.GetHead();
    // The atom describes the turn itself by its centre and signed angle.
    EXPECT_EQ(atom->nKind, UNDO_ATOM_MOVED);
    EXPECT_EQ(CPoint(atom->ptCentre.x, atom->ptCentre.y), centre);
    EXPECT_DOUBLE_EQ(atom->dAngle, -M_PI / 4);

    RECT rc;
    s.Undo(rc);
    s.Undo(rc);
    EXPECT_EQ(Archived(a), aBefore);
    EXPECT_EQ(Archived(b), bBefore);

    // The rotate handle: a quarter turn taken from the drag about the selection centre.
    Select(s, {a});
    const CPoint c = s.m_ptRotateCentre;
    // The drag goes from (500, 0) to (0, 500) as seen from the centre, which is a turn of 90
    // degrees.
    s.RotateSelectionByPoints(CTPoint(c.x + 500, c.y), CTPoint(c.x, c.y + 500));
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 4);
    const CPoint f = FirstStitch(a), l = LastStitch(a);
    // The run was 198 long and horizontal. Upright, its ends share one x and lie 198 apart in y,
    // each give or take one unit of rounding.
    EXPECT_LE(std::abs(f.x - l.x), 1);
    EXPECT_GE(std::abs(f.y - l.y), 197);
}

TEST(Transform, ReflectInPlaceAboutEachLineOfTheSelectionRectangle)
{
    struct Case {
        int line;
        CPoint start;  // where the run's first stitch lands
    };
    // The run goes from (0, 0) to (1000, 0) within a selection of 1000 x 400.
    const Case cases[] = {
        {1, CPoint(2000, 0)},
        {2, CPoint(1000, 0)},
        {3, CPoint(0, 0)},
        {4, CPoint(0, 0)},
        {5, CPoint(0, 400)},
        {6, CPoint(0, 800)},
    };
    for (const Case& c : cases) {
        CNrvStyle s;
        auto* a = AddRun(s, CTPoint(O, O), CTPoint(O + 1000, O));
        auto* b = AddRun(s, CTPoint(O, O + 400), CTPoint(O + 1000, O + 400));
        Select(s, {a, b});
        // Set by hand to the node coordinates, so that the lines fall on the round numbers of the
        // table whatever the bounds of the runs add.
        s.m_rcSelect = CRect(O, O, O + 1000, O + 400);
        RECT out;
        // With 0 for the last two arguments the runs themselves are reflected; the next test
        // passes 1 for both and gets copies.
        s.ReflectSelection(out, c.line, 0, 0);
        EXPECT_EQ(FirstStitch(a), CPoint(O + c.start.x, O + c.start.y)) << "line " << c.line;
        EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 7);
        EXPECT_EQ(s.m_listUndo.GetTail()->listAtom.GetHead()->nKind, UNDO_ATOM_CHANGED);
    }
    // Another line number changes nothing and records nothing.
    CNrvStyle s;
    auto* a = AddRun(s, CTPoint(O, O), CTPoint(O + 1000, O));
    Select(s, {a});
    RECT out;
    s.ReflectSelection(out, 7, 0, 0);
    CRect extent;
    s.GetSelectionExtent(extent);
    // The output rectangle is filled in even when nothing happens, here with the extent of the
    // selection.
    EXPECT_EQ(CRect(out), extent);
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
}

TEST(Transform, ReflectedCopiesFollowTheSelectionReversedOnlyWhenAllAreStitched)
{
    CNrvStyle s;
    auto* a = AddRun(s, CTPoint(O, O), CTPoint(O + 1000, O));
    auto* b = AddRun(s, CTPoint(O, O + 500), CTPoint(O + 1000, O + 500));
    auto* tail = AddRun(s, CTPoint(O, O + 2000), CTPoint(O + 1000, O + 2000));
    Select(s, {a, b});
    s.m_rcSelect = CRect(O, O, O + 1000, O + 500);
    RECT out;
    s.ReflectSelection(out, 4, 1, 1);
    // Copies of b then a after b, before the unselected tail.
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2, 4, 5, 3}));
    // The runs a, b and tail hold the IDs 1 to 3, so 4 is the copy made first, that of b, and 5
    // that of a.
    auto* cb = s.FindObject(4);
    auto* ca = s.FindObject(5);
    // Reflected about the top edge, each running from its former end.
    EXPECT_EQ(FirstStitch(cb), CPoint(O + 1000, O - 500));
    // The line is the top edge at y 0, so b at 500 lands at -500. Its copy starts at x 1000 and
    // ends at 0, the reverse of b.
    EXPECT_EQ(LastStitch(cb), CPoint(O, O - 500));
    EXPECT_EQ(FirstStitch(ca), CPoint(O + 1000, O));
    // The selection passes from the originals to their copies.
    EXPECT_TRUE(ca->IsSelected() && cb->IsSelected() && !a->IsSelected() && !tail->IsSelected());
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 7);
    EXPECT_EQ(s.m_listUndo.GetTail()->listAtom.GetHead()->nKind, UNDO_ATOM_ADDED);
    EXPECT_TRUE(LinksConsistent(s));
    s.Undo(out);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.m_listObject.GetCount(), 3);

    // An unstitched object among them: order and direction stay.
    CNrvStyle t;
    auto* p = AddRun(t, CTPoint(O, O), CTPoint(O + 1000, O));
    auto* q = AddRun(t, CTPoint(O, O + 500), CTPoint(O + 1000, O + 500));
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(O, O + 900));
    pts.AddTail(CTPoint(O + 1000, O + 900));
    auto* off = new CNrvPRun(&t, pts, RUN_KIND_RUN, 0);
    // Not stitched: it is in the object list but has no place in the chain.
    off->SetGenerated(0);
    t.AddObject(off);
    Select(t, {p, q, off});
    t.m_rcSelect = CRect(O, O, O + 1000, O + 900);
    t.ReflectSelection(out, 4, 1, 1);
    const std::vector<int> order = StitchOrder(t);
    // The two runs and their two copies. The copy of the unstitched run is not chained either, so
    // it does not appear here.
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 2);
    // Looked up through the chain instead of by a fixed ID, since the unstitched copy takes an ID
    // as well.
    CNrvPrimitive* cp = t.FindObject(order[2]);
    // The copy of a comes first and still starts at x 0, so neither order nor direction was
    // reversed; b follows at -500.
    EXPECT_EQ(FirstStitch(cp), CPoint(O, O));
    EXPECT_EQ(FirstStitch(t.FindObject(order[3])), CPoint(O, O - 500));
}

TEST(Transform, MirrorToolMakesCopiesWhileCtrlIsHeld)
{
    // Declared before the style, so it is destroyed after it and the style never holds a dangling
    // sink, even if an ASSERT ends the test early.
    CtrlSink sink;
    CNrvStyle s;
    s.SetSink(&sink);
    auto* a = AddRun(s, CTPoint(O, O), CTPoint(O + 1000, O));
    Select(s, {a});
    RECT out;
    s.MirrorSelectionAboutLine(out, O - 100, O - 5000, O - 100, O + 5000);
    // About the line x = -100, 0 goes to -200 and 1000 to -1200.
    EXPECT_EQ(FirstStitch(a), CPoint(O - 200, O));
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
    // Before and after.
    EXPECT_LE(out.left, O - 1200);
    EXPECT_GE(out.right, O + 1000);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 10);

    sink.ctrl = 1;
    s.MirrorSelectionAboutLine(out, O - 100, O - 5000, O - 100, O + 5000);
    ASSERT_EQ(s.m_listObject.GetCount(), 2);
    EXPECT_FALSE(a->IsSelected());
    CNrvPrimitive* copy = s.FindObject(2);
    ASSERT_TRUE(copy);
    // The run now starts at -200, which the same line takes back to 0; the original stays where it
    // was.
    EXPECT_EQ(FirstStitch(copy), CPoint(O, O));
    EXPECT_EQ(FirstStitch(a), CPoint(O - 200, O));
    // The step holds two atoms, and a single undo reverts them together.
    EXPECT_EQ(s.m_listUndo.GetTail()->listAtom.GetCount(), 2);
    s.Undo(out);
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
    s.SetSink(nullptr);
}

TEST(Transform, CentringMovesEveryObjectOnceAndLeavesACentredDesign)
{
    CNrvStyle s;
    auto* a = AddRun(s, CTPoint(O + 1000, O + 2000), CTPoint(O + 3000, O + 2000));
    auto* hidden = AddRun(s, CTPoint(O + 1000, O + 4000), CTPoint(O + 3000, O + 4000));
    // Hidden and locked objects are left out by the editing commands, but centring has to take
    // them along or the design would be torn apart.
    hidden->SetVisible(0);
    hidden->SetLocked(1);
    CRect before;
    s.GetDesignBounds(before);

    s.CentreDesignAtOrigin();
    CRect after;
    s.GetDesignBounds(after);
    EXPECT_EQ((after.left + after.right) / 2, O);
    EXPECT_EQ((after.top + after.bottom) / 2, O);
    EXPECT_EQ(after.Width(), before.Width());
    // The two runs were 2000 apart in y and must still be, so each was moved by the same amount
    // and once only.
    EXPECT_EQ(Bounds(hidden).top - Bounds(a).top, 2000);
    // Centring is not an undoable step.
    EXPECT_TRUE(s.m_listUndo.IsEmpty());

    const Bytes centred = Archived(a);
    s.CentreDesignAtOrigin();
    // A second call finds the design centred already and must not shift it by even one unit of
    // rounding.
    EXPECT_EQ(Archived(a), centred);
}

TEST(Transform, SlantShearsOnlyTheEditableSelectionAsOneStep)
{
    CNrvStyle s;
    auto* a = AddRun(s, CTPoint(O, O), CTPoint(O, O + 1000));
    auto* locked = AddRun(s, CTPoint(O + 2000, O), CTPoint(O + 2000, O + 1000));
    auto* hidden = AddRun(s, CTPoint(O + 4000, O), CTPoint(O + 4000, O + 1000));
    Select(s, {a, locked, hidden});
    // As in the move test, lock and visibility change after the selection, so all three runs are
    // still flagged as selected.
    locked->SetLocked(1);
    hidden->SetVisible(0);
    const Bytes lockedBefore = Archived(locked), hiddenBefore = Archived(hidden);
    const CPoint top = FirstStitch(a);

    // The top edge dragged 500 to the right.
    s.SlantSelectionByHandle(1, CTPoint(O, O), CTPoint(O + 500, O));
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 6);
    // One object in the atom: the editable run, without the locked and hidden ones. A move stores
    // bare IDs instead.
    EXPECT_EQ(s.m_listUndo.GetTail()->listAtom.GetHead()->listObject.GetCount(), 1);
    // The check is that the start moved at all, not where it landed.
    EXPECT_NE(FirstStitch(a), top);
    EXPECT_EQ(Archived(locked), lockedBefore);
    EXPECT_EQ(Archived(hidden), hiddenBefore);
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(FirstStitch(a), top);
}
