// Arrange commands: grouping and ungrouping, hiding and showing, locking, the aligns and equal
// spacing. Visibility and locks are not part of the undo history; the others record one step.
#include <algorithm>
#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/group.h"
#include "primitives/nrvprimitive.h"

namespace {

// Arranges the selected objects of a design by walking m_listObject. The aligns and equal spacing
// move objects through MoveWithAtom, gather the atoms in one undo item and push it, then refresh
// the selection rectangle and the stitch cursor. Groups are not moved themselves: their members
// are, and the group's bounds are recalculated afterwards. Hiding and showing set flags directly,
// mostly on the outermost group, and hand back the united bounds of what they touched.
constexpr int GROUP_OBJECT_TYPE = 28;

// The cast is unchecked, so it suits only lists that hold nothing but primitives.
CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// UnionRect ignores an empty rectangle, so an accumulator can start as 0,0,0,0 without drawing the
// origin in: united with 10,10,50,40 it becomes exactly that.
void Unite(RECT& acc, const RECT& r)
{
    CRect u(acc);
    u.UnionRect(u, CRect(r));
    acc = u;
}

RECT FullBounds(CNrvPrimitive* o)
{
    RECT r;
    o->GetFullBounds(r);
    return r;
}

// The object itself when top-level, else its outermost group.
CNrvPrimitive* Outermost(const CNrvStyle& s, CNrvPrimitive* o) { return o->IsTopLevel() ? o : s.GetTopGroupOf(o); }

// One moved atom at the front of the step: an attribute copy before the move, then the move.
void MoveWithAtom(UNREDO_ITEM* item, CNrvPrimitive* o, int dx, int dy)
{
    auto* atom = new UNREDO_ATOM;
    CNrvPrimitive* copy = nullptr;
    // The copy has to be taken before Move, or it would hold the new position. Without a copy the
    // atom still carries the offset.
    o->Clone(&copy);
    if (copy) atom->listObject.AddTail(copy);
    o->Move(dx, dy);
    atom->nKind = UNDO_ATOM_MOVED;
    atom->nDx = dx;
    atom->nDy = dy;
    // Added at the head, so the atoms stand in the reverse order of the moves.
    item->listAtom.AddHead(atom);
}

// The members of a group that are no groups themselves, nested groups descended.
void LeafMembers(CNrvPrimitive* o, std::vector<CNrvPrimitive*>& out, int depth = 0)
{
    if (o->GetKind() != PRIM_KIND_GROUP) {
        out.push_back(o);
        return;
    }
    // Bounds the recursion should groups contain one another; a group reached at depth 65 is not
    // opened.
    if (depth > 64) return;
    CObList members;
    static_cast<CNrvPGroup*>(o)->GetMembers(members);
    for (POSITION p = members.GetHeadPosition(); p;) LeafMembers(Prim(members.GetNext(p)), out, depth + 1);
}

// Whole-number division: 10 and 15 give 12.
int CentreOf(int a, int b) { return (a + b) / 2; }

enum AlignKind { ALIGN_LEFT, ALIGN_RIGHT, ALIGN_TOP, ALIGN_BOTTOM, ALIGN_HCENTRE, ALIGN_VCENTRE, ALIGN_CENTRE };

// The move that brings x to the reference. Aligning left with ref.left = 100 and x.left = 130
// gives -30 across and 0 down.
CPoint AlignOffset(int kind, const RECT& ref, const RECT& x)
{
    switch (kind) {
    case ALIGN_LEFT: return CPoint(ref.left - x.left, 0);
    case ALIGN_RIGHT: return CPoint(ref.right - x.right, 0);
    case ALIGN_TOP: return CPoint(0, ref.top - x.top);
    case ALIGN_BOTTOM: return CPoint(0, ref.bottom - x.bottom);
    // The horizontal centre line is met by moving vertically: a reference from 0 to 100 and an
    // object from 20 to 40 give 50 - 30 = 20 downwards. ALIGN_VCENTRE is the same across.
    case ALIGN_HCENTRE: return CPoint(0, CentreOf(ref.top, ref.bottom) - CentreOf(x.top, x.bottom));
    case ALIGN_VCENTRE: return CPoint(CentreOf(ref.left, ref.right) - CentreOf(x.left, x.right), 0);
    default:
        return CPoint(CentreOf(ref.left, ref.right) - CentreOf(x.left, x.right),
                      CentreOf(ref.top, ref.bottom) - CentreOf(x.top, x.bottom));
    }
}

RECT Align(CNrvStyle& s, RECT& out, int kind, int opCode)
{
    out = RECT{0, 0, 0, 0};
    CRect ref;
    s.GetAlignReferenceBounds(ref);
    // Without a reference nothing moves, no step is recorded and out stays empty.
    if (ref.IsRectEmpty()) return out;

    auto* item = new UNREDO_ITEM(s.m_nCursorStitch, s.m_nStitchTotal);
    // Taken before the moves and united with the extent after them, so out covers the old and the
    // new places.
    s.GetSelectionExtent(out);
    CObList embroidery;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(s.m_listObject.GetNext(p));
        // Groups are passed over because their selected members are moved one by one.
        if (!o->IsSelected() || o->GetKind() == PRIM_KIND_GROUP || o->IsLocked() || !o->IsVisible()) continue;
        if (o->GetKind() == PRIM_KIND_EMBROIDERY) embroidery.AddTail(o);
        RECT x;
        // Members are measured by their outermost group, so they all get the same offset and keep
        // their arrangement. With the group's left at 130 and the reference at 100, a member at
        // 150 goes to 120. This needs the group's bounds to stay as they are until
        // RecalcGroupBounds after the loop.
        Outermost(s, o)->GetBounds(x);
        const CPoint d = AlignOffset(kind, ref, x);
        MoveWithAtom(item, o, d.x, d.y);
    }
    s.RecalcGroupBounds();
    s.PushUndo(opCode, item);
    s.UpdateSelectionRect();
    RECT after;
    Unite(out, s.GetSelectionExtent(after));
    s.RestoreCursorAfterEdit(embroidery);
    return out;
}

// The first and last objects along the axis stay put, and those between them are moved until the
// gaps are equal.
RECT SpaceEqually(CNrvStyle& s, RECT& out, bool horizontal)
{
    CObList top;
    s.GetSelectedTopObjects(top);
    std::vector<CNrvPrimitive*> v;
    for (POSITION p = top.GetHeadPosition(); p;) v.push_back(Prim(top.GetNext(p)));
    auto lo = [&](CNrvPrimitive* o) {
        RECT r;
        o->GetBounds(r);
        return horizontal ? r.left : r.top;
    };
    auto hi = [&](CNrvPrimitive* o) {
        RECT r;
        o->GetBounds(r);
        return horizontal ? r.right : r.bottom;
    };
    // Sorted by the left or top edge; objects with equal edges keep the order they came in.
    std::stable_sort(v.begin(), v.end(), [&](CNrvPrimitive* a, CNrvPrimitive* b) { return lo(a) < lo(b); });

    s.GetSelectionExtent(out);
    auto* item = new UNREDO_ITEM(s.m_nCursorStitch, s.m_nStitchTotal);
    CObList embroidery;
    // With fewer than three objects nothing lies between the outer two: the step has no atoms.
    if (v.size() >= 3) {
        const size_t n = v.size();
        long long sum = 0;
        for (size_t i = 1; i + 1 < n; ++i) sum += hi(v[i]) - lo(v[i]);
        // The free space between the outer two, less the inner widths, shared among n - 1 gaps.
        // Objects at 0-10, 30-50 and 100-120 give (100 - 10 - 20) / 2 = 35. The gap is negative
        // when the objects need more room than there is, hence the signed cast of the divisor: an
        // unsigned one would turn such a sum into a huge number.
        const int gap = (int)(((long long)lo(v[n - 1]) - hi(v[0]) - sum) / (long long)(n - 1));
        int edge = hi(v[0]);
        for (size_t i = 1; i + 1 < n; ++i) {
            CNrvPrimitive* o = v[i];
            const int width = hi(o) - lo(o);
            // In the same example the middle object moves by 10 + 35 - 30 = 15, to 45-65, which
            // leaves 35 before the last one.
            const int d = edge + gap - lo(o);
            // The width was read before the move, so edge is already this object's new far side,
            // from which the next one is placed.
            edge = edge + gap + width;
            const int dx = horizontal ? d : 0;
            const int dy = horizontal ? 0 : d;
            // A group's own move does nothing: its members move by its offset and it follows.
            std::vector<CNrvPrimitive*> moved;
            LeafMembers(o, moved);
            for (CNrvPrimitive* m : moved) {
                if (m->GetKind() == PRIM_KIND_EMBROIDERY) embroidery.AddTail(m);
                MoveWithAtom(item, m, dx, dy);
            }
            // The group must follow its members before its bounds go into out.
            if (o->GetKind() == PRIM_KIND_GROUP) s.RecalcGroupBounds();
            Unite(out, FullBounds(o));
        }
    }
    s.PushUndo(horizontal ? 63 : 64, item);
    s.UpdateSelectionRect();
    s.CountAllStitches();
    s.RestoreCursorAfterEdit(embroidery);
    return out;
}

}  // namespace

// ---- Group and visibility -------------------------------------------------------------------------

void CNrvStyle::GroupSelected()
{
    CObList members;
    // Collected before DeselectAll, which clears the selection this reads.
    GetSelectedTopObjects(members);
    auto* group = new CNrvPGroup(this, members);
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    DeselectAll();
    group->SetTopLevel(1);
    // The members are no longer top-level, so Outermost leads from them to the new group.
    group->SetMembersTopLevel(0);
    m_listObject.AddTail(group);
    group->SetNumber(NextObjectId());
    group->SetSelected(1);
    group->RecalcBounds();
    // The atom holds the group itself, not a copy, since the step is an addition.
    atom->listObject.AddTail(group);
    atom->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(atom);
    PushUndo(33, item);
}

RECT* CNrvStyle::HideSelected(RECT& out)
{
    out = RECT{0, 0, 0, 0};
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!o->IsSelected()) continue;
        // One selected member is enough to hide its whole outermost group.
        CNrvPrimitive* t = Outermost(*this, o);
        t->SetVisible(0);
        Unite(out, FullBounds(t));
    }
    return &out;
}

RECT* CNrvStyle::HideUnselected(RECT& out)
{
    out = RECT{0, 0, 0, 0};
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        // An unselected member hides its outermost group too, so a group is left alone only when
        // it and all its members are selected.
        if (o->IsSelected()) continue;
        CNrvPrimitive* t = Outermost(*this, o);
        t->SetVisible(0);
        Unite(out, FullBounds(t));
    }
    return &out;
}

RECT* CNrvStyle::HideObjectById(RECT& out, int id)
{
    out = RECT{0, 0, 0, 0};
    CNrvPrimitive* o = FindObject(id);
    // An unknown id changes nothing and gives an empty rectangle.
    if (!o) return &out;
    CNrvPrimitive* t = Outermost(*this, o);
    t->SetVisible(0);
    out = FullBounds(t);
    return &out;
}

// Makes every hidden object visible again, not just measures: objects already visible are skipped,
// so the rectangle covers only what was brought back.
RECT CNrvStyle::GetVisibleObjectsRect(RECT& out)
{
    out = RECT{0, 0, 0, 0};
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->IsVisible()) continue;
        CNrvPrimitive* t = Outermost(*this, o);
        t->SetVisible(1);
        Unite(out, FullBounds(t));
    }
    return out;
}

// Does not test for hidden objects first, so the bounds of selected objects that were already
// visible are included.
RECT CNrvStyle::ShowSelected(RECT& out)
{
    out = RECT{0, 0, 0, 0};
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!o->IsSelected()) continue;
        CNrvPrimitive* t = Outermost(*this, o);
        t->SetVisible(1);
        Unite(out, FullBounds(t));
    }
    return out;
}

RECT CNrvStyle::ShowObjectById(RECT& out, int id)
{
    out = RECT{0, 0, 0, 0};
    CNrvPrimitive* o = FindObject(id);
    if (!o) return out;
    CNrvPrimitive* t = Outermost(*this, o);
    t->SetVisible(1);
    out = FullBounds(t);
    return out;
}

// ---- Locks ----------------------------------------------------------------------------------------

void CNrvStyle::LockSelection()
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!o->IsSelected()) continue;
        Outermost(*this, o)->SetLocked(1);
        // Locked objects leave the selection; the lock itself goes to the outermost group.
        o->SetSelected(0);
    }
}

void CNrvStyle::LockObject(int id)
{
    CNrvPrimitive* o = FindObject(id);
    if (!o) return;
    Outermost(*this, o)->SetLocked(1);
    o->SetSelected(0);
}

// Takes no account of kind or selection, so locked guide lines are released as well.
void CNrvStyle::UnlockAll()
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->IsLocked()) Outermost(*this, o)->SetLocked(0);
    }
}

void CNrvStyle::UnlockSelection()
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        // Clears the object's own lock, not its outermost group's. Guide lines are left to
        // UnlockSelectedGuideLines.
        if (o->GetKind() != PRIM_KIND_GUIDELINE && o->IsSelected() && o->IsLocked()) o->SetLocked(0);
    }
}

void CNrvStyle::UnlockObject(int id)
{
    if (CNrvPrimitive* o = FindObject(id)) Outermost(*this, o)->SetLocked(0);
}

void CNrvStyle::LockSelectedGuideLines()
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_GUIDELINE && o->IsSelected()) o->SetLocked(1);
    }
    // Only after the loop, which finds the guide lines by their selection.
    DeselectGuideLines();
}

void CNrvStyle::UnlockSelectedGuideLines()
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_GUIDELINE && o->IsSelected()) o->SetLocked(0);
    }
    DeselectGuideLines();
}

// ---- Ungroup, align and spacing -------------------------------------------------------------------

void CNrvStyle::UngroupSelection()
{
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_REMOVED;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        // GetNext has moved p on before the group is taken out of the list below, so the walk is
        // not disturbed by the removal.
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!o->IsSelected() || !o->IsTopLevel() || o->GetObjectType() != GROUP_OBJECT_TYPE || !o->IsVisible() ||
            o->IsLocked())
            continue;
        // The atom keeps the removed group, which undo needs to bring it back, so the group must
        // not be deleted here.
        atom->listObject.AddTail(o);
        o->SetSelected(0);
        // GroupSelected appends a group after its members, so a nested group has normally been
        // passed by the time it becomes top-level, and only the outermost level is opened.
        static_cast<CNrvPGroup*>(o)->SetMembersTopLevel(1);
        RemoveObjectFromList(o);
    }
    item->listAtom.AddHead(atom);
    PushUndo(34, item);
}

// The last number is the code under which the step is pushed, a different one for each align.
RECT CNrvStyle::AlignLeft(RECT& out) { return Align(*this, out, ALIGN_LEFT, 50); }
RECT CNrvStyle::AlignRight(RECT& out) { return Align(*this, out, ALIGN_RIGHT, 51); }
RECT CNrvStyle::AlignTop(RECT& out) { return Align(*this, out, ALIGN_TOP, 52); }
RECT CNrvStyle::AlignBottom(RECT& out) { return Align(*this, out, ALIGN_BOTTOM, 53); }
RECT CNrvStyle::AlignHorizontalCentre(RECT& out) { return Align(*this, out, ALIGN_HCENTRE, 54); }
RECT CNrvStyle::AlignVerticalCentre(RECT& out) { return Align(*this, out, ALIGN_VCENTRE, 55); }
RECT CNrvStyle::AlignCentre(RECT& out) { return Align(*this, out, ALIGN_CENTRE, 56); }
RECT CNrvStyle::SpaceEquallyHorizontal(RECT& out) { return SpaceEqually(*this, out, true); }
RECT CNrvStyle::SpaceEquallyVertical(RECT& out) { return SpaceEqually(*this, out, false); }
