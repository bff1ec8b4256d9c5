// Grouping, hiding and showing, locks, the aligns and equal spacing.
#include <gtest/gtest.h>

#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "primitives/group.h"
#include "primitives/run_object.h"

using namespace modeltest;

namespace {

// A kept run that moves and copies itself; its bounds are exactly the box given.
class Box : public KeptRun {
public:
    using KeptRun::KeptRun;
    // Shifts the stored stitches themselves, then recomputes the bounds, because the tests compare
    // bounds and would otherwise read the old box.
    void Move(int dx, int dy) override
    {
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
            CStitchPos& st = m_Stitch.m_listStitch.GetNext(p);
            st.x += dx;
            st.y += dy;
        }
        RecalcBounds();
    }
    // The copy starts without points, takes over the stitches and keeps the same number. It is not
    // added to the design, and the caller gets it both as the return value and through target when
    // that is given.
    CNrvPrimitive* Clone(CNrvPrimitive** target) override
    {
        auto* c = new Box(GetOwner(), {}, GetObjectType(), GetKind());
        c->CopyStitches(this);
        c->SetNumber(GetNumber());
        if (target) *target = c;
        return c;
    }
};

// Left, top, right and bottom as the bounds give them; unselected, outside the chain.
Box* AddRun(CNrvStyle& s, int l, int t, int r, int b)
{
    // Right and bottom lie one past the last stitch, so a box from 0 to 1000 is made of points at
    // 0 and 999.
    auto* o = new Box(&s, {CPoint(l, t), CPoint(r - 1, b - 1)});
    // Cleared before AddObject so that the run is added as an object without generated stitches
    // and stays out of the chain.
    o->SetGenerated(0);
    s.AddObject(o);
    o->RecalcBounds();
    o->SetSelected(0);
    return o;
}

CRect Bounds(CNrvPrimitive* o)
{
    CRect r;
    o->GetBounds(r);
    return r;
}

// Builds a group directly, without the group command, so no undo step is recorded. The members
// lose their top-level state, which is what sends commands on a member to its group.
CNrvPGroup* MakeGroup(CNrvStyle& s, std::vector<CNrvPrimitive*> members)
{
    CObList list;
    for (CNrvPrimitive* m : members) list.AddTail(m);
    auto* g = new CNrvPGroup(&s, list);
    g->SetMembersTopLevel(0);
    s.AddObject(g);
    g->RecalcBounds();
    g->SetSelected(0);
    return g;
}

// Integer division truncates towards zero: edges of -101 and 0 give -50, not -51. The align test
// relies on this.
int Cx(const CRect& r) { return (r.left + r.right) / 2; }
int Cy(const CRect& r) { return (r.top + r.bottom) / 2; }

}  // namespace

// Runs the seven aligns through one table. Each case checks the aligned axis against the
// reference, the other axis against the old position, then the undo record and the restored
// bounds.
TEST(Arrange, EachAlignMovesTheSelectionToTheNewestLiveReferenceAndUndoPutsItBack)
{
    using AlignFn = RECT (CNrvStyle::*)(RECT&);
    struct Case {
        const char* name;
        AlignFn fn;
        int op;
        // The edges or centres that must meet the reference afterwards; the others stay.
        bool x, y;
        // Null for an axis the command must leave alone; the x and y flags guard the calls.
        int (*ex)(const CRect&);
        int (*ey)(const CRect&);
    };
    auto L = [](const CRect& r) { return (int)r.left; };
    auto R = [](const CRect& r) { return (int)r.right; };
    auto T = [](const CRect& r) { return (int)r.top; };
    auto B = [](const CRect& r) { return (int)r.bottom; };
    const Case cases[] = {
        {"left", &CNrvStyle::AlignLeft, 50, true, false, L, nullptr},
        {"right", &CNrvStyle::AlignRight, 51, true, false, R, nullptr},
        {"top", &CNrvStyle::AlignTop, 52, false, true, nullptr, T},
        {"bottom", &CNrvStyle::AlignBottom, 53, false, true, nullptr, B},
        {"horizontal centre", &CNrvStyle::AlignHorizontalCentre, 54, false, true, nullptr, Cy},
        {"vertical centre", &CNrvStyle::AlignVerticalCentre, 55, true, false, Cx, nullptr},
        {"centre", &CNrvStyle::AlignCentre, 56, true, true, Cx, Cy},
    };
    for (const Case& c : cases) {
        // A new design for each case keeps the expected undo count at one.
        CNrvStyle s;
        auto* a = AddRun(s, 0, 0, 1000, 600);
        auto* b = AddRun(s, 3000, 2000, 3400, 2300);
        // The reference spans x -101 to 0: its centre truncates to -50.
        auto* ref = AddRun(s, -101, 5000, 0, 5500);
        auto* gone = AddRun(s, 9000, 9000, 9500, 9500);
        for (CNrvPrimitive* o : {a, b, ref, gone}) o->SetSelected(1);
        s.m_listSelectOrder.AddTail(a);
        s.m_listSelectOrder.AddTail(ref);
        s.m_listSelectOrder.AddTail(gone);
        // The newest entry has left the design since it was selected.
        s.RemoveObjectFromList(gone);
        // Added again after the removal, so the newest entry is certain to be an object outside
        // the design. The align has to skip it and fall back to ref.
        s.m_listSelectOrder.AddTail(gone);
        const CRect a0 = Bounds(a), b0 = Bounds(b), r0 = Bounds(ref);
        ASSERT_EQ(r0.left, -101);
        ASSERT_EQ(r0.right, 0);

        RECT out;
        (s.*c.fn)(out);
        for (CNrvPrimitive* o : {(CNrvPrimitive*)a, (CNrvPrimitive*)b}) {
            const CRect before = o == a ? a0 : b0;
            const CRect now = Bounds(o);
            if (c.x) {
                EXPECT_EQ(c.ex(now), c.ex(r0)) << c.name;
            } else {
                EXPECT_EQ(now.left, before.left) << c.name;
            }
            if (c.y) {
                EXPECT_EQ(c.ey(now), c.ey(r0)) << c.name;
            } else {
                EXPECT_EQ(now.top, before.top) << c.name;
            }
        }
        // The run is 1000 wide with its centre at 500, so it moves by -550 to span -550 to 450,
        // whose centre is -50.
        if (c.ex == Cx) EXPECT_EQ(Cx(Bounds(a)), -50) << c.name;
        EXPECT_EQ(Bounds(ref), r0) << c.name;
        ASSERT_EQ(s.m_listUndo.GetCount(), 1);
        EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, c.op);
        // One atom per handled object, the reference's included.
        EXPECT_EQ(s.m_listUndo.GetTail()->listAtom.GetCount(), 3) << c.name;
        s.Undo(out);
        EXPECT_EQ(Bounds(a), a0) << c.name;
        EXPECT_EQ(Bounds(b), b0) << c.name;
        // The design no longer holds this object, so the test frees it.
        delete gone;
    }
}

// Covers three rules: no reference means no change and no undo step, a selected member is measured
// by its group, and a hidden object stays put even when selected.
TEST(Arrange, AlignUsesTheGroupBoundsForAMemberAndDoesNothingWithoutAReference)
{
    CNrvStyle s;
    auto* m1 = AddRun(s, 1000, 0, 1200, 200);
    auto* m2 = AddRun(s, 2000, 0, 2200, 200);
    auto* ref = AddRun(s, 0, 1000, 300, 1300);
    auto* hidden = AddRun(s, 5000, 0, 5200, 200);
    CNrvPGroup* g = MakeGroup(s, {m1, m2});
    const CRect g0 = Bounds(g);

    RECT out;
    // Nothing is selected yet and the selection order is empty.
    s.AlignLeft(out);
    EXPECT_TRUE(CRect(out).IsRectEmpty());
    EXPECT_TRUE(s.m_listUndo.IsEmpty());

    // Only m1 is selected, not the group or m2, so m1 alone should move. With the group's left
    // edge at 1000 and the reference at 0, it lands at 0.
    m1->SetSelected(1);
    ref->SetSelected(1);
    hidden->SetSelected(1);
    hidden->SetVisible(0);
    s.m_listSelectOrder.AddTail(ref);
    s.AlignLeft(out);
    // m1 moves by the offset that puts the group's left edge on the reference's.
    EXPECT_EQ(Bounds(m1).left, 1000 - (g0.left - 0));
    EXPECT_EQ(Bounds(m2).left, 2000);
    EXPECT_EQ(Bounds(hidden).left, 5000);
}

// Checks the horizontal and vertical spacing with their undo codes, then selections too small to
// space.
TEST(Arrange, EqualSpacingSplitsTheRemainderIntoTheLastGapAndMovesGroupsByTheirMembers)
{
    CNrvStyle s;
    auto* first = AddRun(s, 0, 0, 1000, 100);
    auto* last = AddRun(s, 2000, 0, 2500, 100);
    // The middle is 301 wide; listed last, sorted between the two.
    auto* middle = AddRun(s, 1800, 0, 2101, 100);
    for (CNrvPrimitive* o : {first, last, middle}) o->SetSelected(1);
    RECT out;
    s.SpaceEquallyHorizontal(out);
    // The span is 2500 and the widths add up to 1801, which leaves 699 for two gaps. That gives
    // 349 and 350, so the middle runs from 1349 to 1650 and the last run stays at 2000.
    EXPECT_EQ(Bounds(middle).left, 1000 + 349);
    EXPECT_EQ(Bounds(last).left - Bounds(middle).right, 350);
    EXPECT_EQ(Bounds(first).left, 0);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 63);
    s.Undo(out);
    EXPECT_EQ(Bounds(middle).left, 1800);

    // A group in the middle: its members move by its offset, one atom each.
    CNrvStyle t;
    auto* top = AddRun(t, 0, 0, 100, 1000);
    auto* m1 = AddRun(t, 0, 3000, 600, 3600);
    auto* m2 = AddRun(t, 200, 3200, 800, 3800);
    auto* bottom = AddRun(t, 0, 5000, 100, 5500);
    CNrvPGroup* g = MakeGroup(t, {m1, m2});
    for (CNrvPrimitive* o : {(CNrvPrimitive*)top, (CNrvPrimitive*)bottom, (CNrvPrimitive*)g}) o->SetSelected(1);
    const CRect g0 = Bounds(g);
    t.SpaceEquallyVertical(out);
    EXPECT_EQ(t.m_listUndo.GetTail()->nOpCode, 64);
    // Two atoms are the two members; the outer runs don't move and get none.
    EXPECT_EQ(t.m_listUndo.GetTail()->listAtom.GetCount(), 2);
    // top 0-1000, the group in the middle, bottom from 5000.
    const int gap = (5000 - 1000 - g0.Height()) / 2;
    // With a group height of 800, 3200 remains for two gaps of 1600, which puts the group's top at
    // 2600.
    EXPECT_EQ(Bounds(g).top, 1000 + gap);
    // Both members move by the same offset, so the 200 between their tops is kept.
    EXPECT_EQ(Bounds(m2).top - Bounds(m1).top, 200);

    // Fewer than three: a step without atoms and nothing moved.
    for (int n : {0, 1, 2}) {
        CNrvStyle u;
        std::vector<Box*> runs;
        for (int i = 0; i < n; ++i) runs.push_back(AddRun(u, i * 1000, 0, i * 1000 + 100, 100));
        for (Box* r : runs) r->SetSelected(1);
        u.SpaceEquallyHorizontal(out);
        ASSERT_EQ(u.m_listUndo.GetCount(), 1) << n;
        EXPECT_TRUE(u.m_listUndo.GetTail()->listAtom.IsEmpty()) << n;
    }
}

// One design passes through all the steps, so each block depends on the state the previous one
// left, and the order matters.
TEST(Arrange, GroupingHidingShowingAndLocking)
{
    CNrvStyle s;
    auto* a = AddRun(s, 0, 0, 100, 100);
    auto* b = AddRun(s, 200, 0, 300, 100);
    auto* locked = AddRun(s, 400, 0, 500, 100);
    for (CNrvPrimitive* o : {a, b, locked}) o->SetSelected(1);
    // Locked after it was selected, to show that grouping leaves it out and also deselects it.
    locked->SetLocked(1);

    s.GroupSelected();
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 33);
    // The group got the newest number, so it can be found through the last one given out.
    auto* g = static_cast<CNrvPGroup*>(s.FindObject(s.m_nLastObjectId));
    ASSERT_EQ(g->GetKind(), PRIM_KIND_GROUP);
    EXPECT_EQ(g->GetMemberCount(), 2);
    EXPECT_TRUE(g->IsSelected() && a->IsSelected() && !locked->IsSelected());
    EXPECT_FALSE(a->IsTopLevel());

    // Hiding a selected member hides its outermost group; none of this is recorded.
    s.DeselectAll();
    a->SetSelected(1);
    RECT out;
    s.HideSelected(out);
    EXPECT_FALSE(g->IsVisible() || a->IsVisible() || b->IsVisible());
    EXPECT_FALSE(CRect(out).IsRectEmpty());
    // Showing by a member's number brings back the whole group, just as hiding did.
    s.ShowObjectById(out, b->GetNumber());
    EXPECT_TRUE(g->IsVisible() && a->IsVisible() && b->IsVisible());
    // A number that belongs to no object gives an empty rectangle.
    s.HideObjectById(out, 999);
    EXPECT_TRUE(CRect(out).IsRectEmpty());
    // With nothing hidden the rectangle is empty. The second call shows that this function also
    // makes hidden objects visible, even a locked one.
    s.GetVisibleObjectsRect(out);
    EXPECT_TRUE(CRect(out).IsRectEmpty());
    locked->SetVisible(0);
    s.GetVisibleObjectsRect(out);
    EXPECT_TRUE(locked->IsVisible());

    // Locking one member locks the group and deselects.
    s.LockSelection();
    EXPECT_TRUE(g->IsLocked() && b->IsLocked());
    EXPECT_FALSE(a->IsSelected());
    // An unknown number is ignored, while a member's number unlocks the group and its other
    // members.
    s.UnlockObject(999);
    s.UnlockObject(b->GetNumber());
    EXPECT_FALSE(g->IsLocked() || a->IsLocked());
    s.UnlockAll();
    EXPECT_FALSE(locked->IsLocked());
    // Still only the grouping step: hiding, showing, locking and unlocking add nothing to the
    // history.
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);

    // Ungroup takes the group out as one step; undo brings it back.
    g->SetSelected(1);
    s.UngroupSelection();
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 34);
    EXPECT_FALSE(s.HasObject(g));
    // The members become independent again and end up deselected, although the group was selected.
    EXPECT_TRUE(a->IsTopLevel() && !a->IsSelected());
    s.Undo(out);
    EXPECT_TRUE(s.HasObject(g));
    // Undo has to restore the membership too, not just put the group object back in the list.
    EXPECT_FALSE(a->IsTopLevel());
}
