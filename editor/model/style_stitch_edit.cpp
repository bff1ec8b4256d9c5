// The stitch tool's side of the design: picking the cursor stitch, moving, inserting and deleting
// single stitches, turning jumps on and off, and the edits of a rubber-band stitch selection.
#include <algorithm>
#include <memory>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/chain_walk.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "quorith/lines.h"
#include "records/draw_para.h"

namespace {

// The undo code shared by the edits in this file, whether of the cursor stitch or of a stitch
// selection.
constexpr int OP_STITCH_EDIT = 73;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

bool StitchedEmbroidery(const CNrvPrimitive* o)
{
    return o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated() && o->GetStitchCount() > 0;
}

// UnionRect ignores an empty operand, so a rectangle that starts as all zeros does not pull the
// result towards the origin.
void Unite(RECT& rc, const RECT& r)
{
    CRect u(rc);
    u.UnionRect(u, CRect(r));
    rc = u;
}

void UniteFullBounds(RECT& rc, CNrvPrimitive* o)
{
    CRect r;
    o->GetFullBounds(r);
    Unite(rc, r);
}

// Turns the capture sensitivity into design units, so the reach shrinks as the scale grows: a
// sensitivity of 5 gives 5 at scale 100 and 2.5 at scale 200. A scale of zero or less gives 0
// instead of a division by zero.
double PickDistance(const DRAW_PARA& dp)
{
    return dp.dScale > 0.0 ? g_nCaptureSensitivity * 100.0 / dp.dScale : 0.0;
}

// The first stitch of the design in stitch order within pick of pt: its record and number.
int FindNearStitch(const CNrvStyle& style, CTPoint pt, double pick, STITCH_CURSOR& found, int& number)
{
    CNrvStyle::ResetCursorRecord(found);
    number = 0;
    CNrvPrimitive* head = style.GetChainHead();
    // prev and number are handed to every link and object on the walk, so the previous point and
    // the stitch count carry over from one to the next. The walk begins with the first stitch
    // point of the chain.
    CTPoint prev = chainwalk::FirstStitchPoint(head);
    return chainwalk::WalkChain(
        head, [&](CNrvLink& l) { return l.HitTestStitch(pt, pick, found, prev, number); },
        [&](CNrvPrimitive& o) { return o.HitTestStitch(pt, pick, found, prev, number); });
}

}  // namespace

// Returns 1 when a stitch lies under the point, moving the cursor to it if needed. repaint is
// written only when the cursor moves.
int CNrvStyle::HitTestStitchAtPoint(DRAW_PARA& dp, RECT& repaint)
{
    if (!HasStitches()) return 0;
    const double pick = PickDistance(dp);
    const STITCH_CURSOR& c = m_StitchCursor;
    // The current cursor stitch is tried first, so where stitches lie close together the cursor
    // stays put instead of jumping to an earlier one within reach.
    if (c.bValid && g_DistOfTwoPoint(dp.pt.x, dp.pt.y, c.stitch.x, c.stitch.y) < pick) return 1;
    STITCH_CURSOR found;
    int number = 0;
    if (!FindNearStitch(*this, CTPoint(dp.pt.x, dp.pt.y), pick, found, number)) return 0;
    repaint = SetStitchCursor(number);
    dp.posCursor = m_StitchCursor.pos;
    dp.bCursorPassed = 0;
    return 1;
}

// The same search as HitTestStitchAtPoint, but it only reports the stitch and leaves the cursor
// alone.
int CNrvStyle::FindStitchAtPoint(DRAW_PARA& dp, CStitchPos& out)
{
    if (!HasStitches()) return 0;
    STITCH_CURSOR found;
    int number = 0;
    if (!FindNearStitch(*this, CTPoint(dp.pt.x, dp.pt.y), PickDistance(dp), found, number)) return 0;
    out = found.stitch;
    return 1;
}

// Call only while the cursor's owner is a link, since the owner is cast without a check. The
// returned bounds cover the link and the objects it joins.
RECT CNrvStyle::RefuseOnLink()
{
    RECT rc{0, 0, 0, 0};
    // Fetched before SkipCursorPastLink moves the cursor on.
    auto* link = static_cast<CNrvLink*>(m_StitchCursor.pOwner);
    m_pSink->MessageBox(IDS_INVALID_OPERATION);
    link->GetBoundsWithObjects(rc);
    SkipCursorPastLink();
    return rc;
}

// The common end of the single-stitch edits: it pushes the undo step, recounts and places the
// cursor by number. The edit may have replaced the list node the cursor stood on, so the old
// position is not reused.
void CNrvStyle::FinishCursorEdit(UNREDO_ITEM* item, int advance)
{
    const int number = m_nCursorStitch;
    PushUndo(OP_STITCH_EDIT, item);
    CountAllStitches();
    // Clamped to the new total. From 12 with an advance of 1 the cursor goes to 13; from 40 with
    // an advance of 0, when 39 stitches remain, it goes to 39.
    LocateCursorStitch(std::max(0, std::min(number + advance, m_nStitchTotal)));
    if (m_StitchCursor.bOwnerIsLink) SkipCursorPastLink();
}

RECT CNrvStyle::InsertStitchAtCursor(int x, int y, UINT flags) { return EditStitchPoint(x, y, flags, 0); }

// Unlike inserting, moving needs a valid cursor stitch.
RECT CNrvStyle::EditStitchAtCursor(int x, int y, UINT flags)
{
    if (!m_StitchCursor.bValid) return RECT{0, 0, 0, 0};
    return EditStitchPoint(x, y, flags, 1);
}

// Moves the cursor stitch or inserts one at the point. The clone and the old bounds are taken
// before the owner changes, and the returned rectangle covers the owner both before and after.
RECT CNrvStyle::EditStitchPoint(int x, int y, UINT flags, int move)
{
    RECT rc{0, 0, 0, 0};
    const STITCH_CURSOR& c = m_StitchCursor;
    if (!HasStitches() || !c.pOwner || !c.pos) return rc;
    if (c.bOwnerIsLink) return RefuseOnLink();
    CNrvPrimitive* owner = Prim(c.pOwner);
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_CHANGED;
    CNrvPrimitive* clone = nullptr;
    owner->CloneWithStitches(&clone);
    if (clone) atom->listObject.AddTail(clone);
    item->listAtom.AddHead(atom);
    RECT before{0, 0, 0, 0};
    UniteFullBounds(before, owner);
    // Filled in by the owner's edit and passed on as the number of stitches the cursor advances.
    int count = 0;
    if (move) owner->MoveStitchToPoint(rc, x, y, flags, c.pos, count);
    else owner->InsertStitchAtPoint(rc, x, y, flags, c.pos, count);
    owner->RecalcBounds();
    Unite(rc, before);
    FinishCursorEdit(item, count);
    return rc;
}

RECT CNrvStyle::ToggleJumpAtCursor()
{
    RECT rc{0, 0, 0, 0};
    const STITCH_CURSOR& c = m_StitchCursor;
    if (!HasStitches() || !c.pOwner || !c.pos) return rc;
    if (c.bOwnerIsLink) return RefuseOnLink();
    CNrvPrimitive* owner = Prim(c.pOwner);
    CStitchPos s;
    owner->GetStitchAt(s, c.pos);
    // Only kinds 1 and 2 swap. Any other kind returns here, before an undo step has been
    // allocated.
    if (s.nStitchKind == 2) s.nStitchKind = 1;
    else if (s.nStitchKind == 1) s.nStitchKind = 2;
    else return rc;
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_CHANGED;
    CNrvPrimitive* clone = nullptr;
    owner->CloneWithStitches(&clone);
    if (clone) atom->listObject.AddTail(clone);
    item->listAtom.AddHead(atom);
    // s is a local record, so the new kind takes effect only when it is written back.
    owner->SetStitchAt(c.pos, s);
    owner->UpdateLinks();
    UniteFullBounds(rc, owner);
    FinishCursorEdit(item, 0);
    return rc;
}

// Used when an object would lose its last stitch: the object stays in the design with its stitches
// switched off. The caller must collect the atom's object info and the stitch order beforehand,
// because unlinking changes the chain they describe.
void CNrvStyle::SwitchStitchesOff(CNrvPrimitive* obj, UNREDO_ATOM* atom, const CList<int, int>& order, RECT& rc)
{
    UniteFullBounds(rc, obj);
    CNrvPrimitive* clone = nullptr;
    obj->CloneWithStitches(&clone);
    if (clone) atom->listObject.AddTail(clone);
    obj->SetGenerated(0);
    obj->SetStitchOrderList(order);
    UnlinkObjectStitches(obj);
    if (obj->HasEmbeddedObjects()) obj->RemoveEmbedMarkers();
}

RECT CNrvStyle::DeleteStitchAtCursor()
{
    RECT rc{0, 0, 0, 0};
    const STITCH_CURSOR& c = m_StitchCursor;
    if (!HasStitches() || !c.pOwner || !c.pos) return rc;
    if (c.bOwnerIsLink) return RefuseOnLink();
    CNrvPrimitive* owner = Prim(c.pOwner);
    const CStitchPosList& list = owner->GetStitch()->m_listStitch;
    // The stitch that holds an embedded object stays, and so does the one before it.
    POSITION after = c.pos;
    // Moves after on to the following stitch, or to null when the cursor is on the last one, hence
    // the null test below.
    list.GetNext(after);
    if (list.GetAt(c.pos).nEmbedObject || (after && list.GetAt(after).nEmbedObject)) {
        m_pSink->MessageBox(IDS_INVALID_OPERATION);
        return rc;
    }
    // Held by a unique_ptr because the branch below can still end with nothing changed. Only a
    // completed deletion releases the step to FinishCursorEdit.
    auto item = std::make_unique<UNREDO_ITEM>(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    item->listAtom.AddHead(atom);
    // The only stitch is not deleted from the list. The whole object is switched off, and the undo
    // step records the stitch state of the design, not just a changed object.
    if (list.GetCount() == 1) {
        atom->nKind = UNDO_ATOM_STITCH_STATE;
        atom->nSubMode = 1;
        CollectStitchedObjectInfo(atom->listInfo);
        GetVectorObjectIds(atom->listVectorIds);
        CList<int, int> order;
        GetIdsInStitchOrder(order);
        SwitchStitchesOff(owner, atom, order, rc);
    } else {
        atom->nKind = UNDO_ATOM_CHANGED;
        CNrvPrimitive* clone = nullptr;
        owner->CloneWithStitches(&clone);
        if (clone) atom->listObject.AddTail(clone);
        RECT old{0, 0, 0, 0};
        UniteFullBounds(old, owner);
        owner->DeleteStitchAt(rc, c.pos);
        if (CRect(rc).IsRectEmpty()) {
            // The object keeps that stitch (it opens a section of its own): nothing changed.
            m_pSink->MessageBox(IDS_INVALID_OPERATION);
            return RECT{0, 0, 0, 0};
        }
        owner->RecalcBounds();
        Unite(rc, old);
    }
    // With no advance the cursor keeps its number: after deleting stitch 7 it stands on the new
    // number 7, and after deleting the last one it falls back to the new last.
    FinishCursorEdit(item.release(), 0);
    return rc;
}

// Each object marks its own stitches. The result unites the rectangles they report and stays empty
// when none reports one.
RECT CNrvStyle::SelectStitchesInRect(RECT rc)
{
    RECT out{0, 0, 0, 0};
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!StitchedEmbroidery(o)) continue;
        RECT r;
        o->SelectStitchesInRect(r, rc);
        if (!CRect(r).IsRectEmpty()) Unite(out, r);
    }
    return out;
}

// Not a plain query: it clears the stitch selection of every stitched object and returns the
// united rectangles which those calls report.
RECT CNrvStyle::GetStitchesBounds()
{
    RECT out{0, 0, 0, 0};
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!StitchedEmbroidery(o)) continue;
        RECT r;
        o->ClearStitchSelection(r);
        if (!CRect(r).IsRectEmpty()) Unite(out, r);
    }
    return out;
}

// The arguments describe the cursor before the edit. A cursor stitch that was selected sends the
// cursor to the end of its object, another valid one keeps its list position, and without either
// the cursor goes to the last stitch.
void CNrvStyle::RestoreCursorAfterStitchEdit(int wasValid, int wasSelected, CNrvPrimitive* owner, POSITION pos)
{
    if (wasValid && wasSelected && owner) SetStitchCursorToObjectEnd(owner);
    else if (wasValid && pos) SetStitchCursorToPos(pos);
    else LocateCursorStitch(m_nStitchTotal);
}

// The frame for edits of several objects: it notes the cursor, saves a clone of each target before
// running edit on it, pushes one undo step, recounts and restores the cursor. The rectangle starts
// from the old bounds, and edit adds whatever new area it touches.
RECT CNrvStyle::EditStitchesOf(const std::vector<CNrvPrimitive*>& targets,
                               const std::function<void(CNrvPrimitive*, RECT&)>& edit)
{
    RECT rc{0, 0, 0, 0};
    const STITCH_CURSOR& c = m_StitchCursor;
    // Null when the cursor is on a link, whose stitches are not part of an object's own list.
    CNrvPrimitive* owner = c.pOwner && !c.bOwnerIsLink ? Prim(c.pOwner) : nullptr;
    const int valid = c.bValid && c.pos;
    const int selected = valid && owner && owner->GetStitch()->m_listStitch.GetAt(c.pos).bSelected;
    // A copy, because c refers to the live cursor record, which may change during the recount.
    const POSITION pos = c.pos;
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_CHANGED;
    item->listAtom.AddHead(atom);
    for (CNrvPrimitive* o : targets) {
        UniteFullBounds(rc, o);
        CNrvPrimitive* clone = nullptr;
        o->CloneWithStitches(&clone);
        if (clone) atom->listObject.AddTail(clone);
        edit(o, rc);
    }
    PushUndo(OP_STITCH_EDIT, item);
    CountAllStitches();
    RestoreCursorAfterStitchEdit(valid, selected, owner, pos);
    return rc;
}

RECT CNrvStyle::MoveSelectedStitches(int dx, int dy)
{
    if (!HasStitches()) return RECT{0, 0, 0, 0};
    std::vector<CNrvPrimitive*> targets;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (StitchedEmbroidery(o) && o->HasSelectedStitches()) targets.push_back(o);
    }
    return EditStitchesOf(targets, [&](CNrvPrimitive* o, RECT& rc) {
        RECT r;
        o->MoveSelectedStitches(r, dx, dy);
        Unite(rc, r);
    });
}

// Returns 1 when at least one object lost stitches. Fully selected objects are switched off and
// the others lose just the selected stitches, so one undo step may need two kinds of atom.
int CNrvStyle::DeleteSelectedStitches(RECT selection)
{
    if (!HasStitches()) return 0;
    // A full pass before anything is touched, so a refusal over one selected marker leaves all
    // objects as they were.
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (StitchedEmbroidery(o) && o->HasEmbeddedObjects() && o->HasSelectedMarker()) {
            m_pSink->MessageBox(IDS_INVALID_OPERATION);
            return 0;
        }
    }
    const STITCH_CURSOR& c = m_StitchCursor;
    CNrvPrimitive* owner = c.pOwner && !c.bOwnerIsLink ? Prim(c.pOwner) : nullptr;
    const POSITION pos = c.pos;
    // Decides whether pos may be reused: a cursor stitch inside the rectangle may be among those
    // deleted. PtInRect leaves out the right and bottom edges.
    const int inside = c.bValid && CRect(selection).PtInRect(POINT{c.stitch.x, c.stitch.y});

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* changed = new UNREDO_ATOM;
    changed->nKind = UNDO_ATOM_CHANGED;
    auto* off = new UNREDO_ATOM;
    off->nKind = UNDO_ATOM_STITCH_STATE;
    off->nSubMode = 1;
    // Collected before the loop, while the chain is still whole, even though the atom is dropped
    // if no object is switched off.
    CollectStitchedObjectInfo(off->listInfo);
    GetVectorObjectIds(off->listVectorIds);
    CList<int, int> order;
    GetIdsInStitchOrder(order);
    RECT rc{0, 0, 0, 0};
    int lost = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!StitchedEmbroidery(o) || !o->HasSelectedStitches()) continue;
        lost = 1;
        if (o->AreAllStitchesSelected()) {
            SwitchStitchesOff(o, off, order, rc);
            continue;
        }
        CNrvPrimitive* clone = nullptr;
        o->CloneWithStitches(&clone);
        if (clone) changed->listObject.AddTail(clone);
        RECT r;
        o->DeleteSelectedStitches(r);
        Unite(rc, r);
    }
    item->listAtom.AddHead(changed);
    // Put at the head, so the stitch state atom stands before the changed objects in the step.
    if (!off->listObject.IsEmpty()) item->listAtom.AddHead(off);
    else delete off;
    PushUndo(OP_STITCH_EDIT, item);
    CountAllStitches();
    if (inside) {
        // The owner may have been switched off above, and then it has no end to put the cursor on.
        if (owner && owner->IsGenerated() && owner->GetStitchCount() > 0) SetStitchCursorToObjectEnd(owner);
        else LocateCursorStitch(m_nStitchTotal);
    } else if (pos) {
        SetStitchCursorToPos(pos);
    } else {
        LocateCursorStitch(m_nStitchTotal);
    }
    return lost;
}

// Replaces the code only on selected stitches whose attribute code is already above 29, so
// ordinary stitches within the selection keep theirs. With no such stitch nothing is pushed for
// undo and the rectangle is empty.
RECT CNrvStyle::SetSelectedStitchesSequinCode(int code)
{
    RECT rc{0, 0, 0, 0};
    auto carries = [](const CNrvPrimitive* o) {
        const CStitchPosList& list = const_cast<CNrvPrimitive*>(o)->GetStitch()->m_listStitch;
        for (POSITION p = list.GetHeadPosition(); p;) {
            const CStitchPos& s = list.GetNext(p);
            if (s.bSelected && s.nAttrCode > 29) return true;
        }
        return false;
    };
    std::vector<CNrvPrimitive*> targets;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (StitchedEmbroidery(o) && carries(o)) targets.push_back(o);
    }
    if (targets.empty()) return rc;
    // The edit's rectangle is unused, because changing a code moves no stitch and the bounds
    // EditStitchesOf has gathered are enough.
    return EditStitchesOf(targets, [&](CNrvPrimitive* o, RECT&) {
        CStitchPosList& list = o->GetStitch()->m_listStitch;
        for (POSITION p = list.GetHeadPosition(); p;) {
            CStitchPos& s = list.GetNext(p);
            if (s.bSelected && s.nAttrCode > 29) s.nAttrCode = (BYTE)code;
        }
    });
}

void CNrvStyle::DrawDraggedStitch(DRAW_PARA& dp, int x, int y, UINT)
{
    const STITCH_CURSOR& c = m_StitchCursor;
    if (!HasStitches() || !c.pOwner || c.bOwnerIsLink || !c.pos) return;
    Prim(c.pOwner)->DrawStitchDragPreview(&dp, CTPoint(x, y), c.pos);
}

void CNrvStyle::DrawSelectedStitchesMoved(DRAW_PARA& dp, int dx, int dy)
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (StitchedEmbroidery(o)) o->DrawSelectedStitchesDragPreview(&dp, dx, dy);
    }
}
