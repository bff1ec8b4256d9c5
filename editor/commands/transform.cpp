// Moving, rotating, reflecting and slanting the selection, centring the design on the origin, and
// the object stepping of the reshape tool.
#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/nrvprimitive.h"
#include "quorith/angles.h"
#include "quorith/numbers.h"

namespace {

// The cast is unchecked, so whatever is passed in must be a CNrvPrimitive, as the entries of
// m_listObject are taken to be.
CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// What the transforms act on: groups never, their selected members instead.
bool Transformable(const CNrvPrimitive* o)
{
    return o->IsSelected() && o->GetKind() != PRIM_KIND_GROUP && o->IsVisible() && !o->IsLocked();
}

// Unlike Transformable, this lets groups through, so a selected group is cloned as well as its
// selected members.
bool CopyTaken(const CNrvPrimitive* o) { return o->IsSelected() && o->IsVisible() && !o->IsLocked(); }

void Unite(RECT& acc, const RECT& r)
{
    // For example, (0,0,10,10) united with (20,5,30,15) gives (0,0,30,15). The work is done on a
    // local copy and written back to acc at the end.
    CRect u(acc);
    u.UnionRect(u, CRect(r));
    acc = u;
}

// An attribute copy, or a full one with stitches, into the atom.
void KeepCopy(UNREDO_ATOM* atom, CNrvPrimitive* o, bool withStitches)
{
    // The pointer starts null so that the clone call makes a new object; given an existing object,
    // as ApplyChangedAtom does on undo, the same call writes into that one. From AddTail on the
    // atom owns the copy, and ReleaseAtomContents deletes it.
    CNrvPrimitive* copy = nullptr;
    if (withStitches) o->CloneWithStitches(&copy);
    else o->Clone(&copy);
    if (copy) atom->listObject.AddTail(copy);
}

// The two ends of reflect line 1-6 of rc; false for any other number.
bool ReflectLine(const RECT& rc, int line, CPoint& a, CPoint& b)
{
    const int cx = (rc.left + rc.right) / 2;
    const int cy = (rc.top + rc.bottom) / 2;
    switch (line) {
    case 1: a = CPoint(rc.right, rc.top), b = CPoint(rc.right, rc.bottom); return true;
    case 2: a = CPoint(cx, rc.top), b = CPoint(cx, rc.bottom); return true;
    case 3: a = CPoint(rc.left, rc.top), b = CPoint(rc.left, rc.bottom); return true;
    case 4: a = CPoint(rc.left, rc.top), b = CPoint(rc.right, rc.top); return true;
    case 5: a = CPoint(rc.left, cy), b = CPoint(rc.right, cy); return true;
    case 6: a = CPoint(rc.left, rc.bottom), b = CPoint(rc.right, rc.bottom); return true;
    default: return false;
    }
}

// Full copies of the selected, visible, unlocked objects, in list order.
void CloneForCopies(const CObList& objects, CObList& out)
{
    for (POSITION p = objects.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(objects.GetNext(p));
        if (!CopyTaken(o)) continue;
        CNrvPrimitive* c = nullptr;
        o->CloneWithStitches(&c);
        // A clone that yields nothing is left out, so the result can be shorter than the
        // selection. The caller passes the list on to InsertCopyBatch, which brings the copies
        // into the design.
        if (c) out.AddTail(c);
    }
}

}  // namespace

// ---- Move and rotate ----------------------------------------------------------------------------

void CNrvStyle::MoveSelection(int dx, int dy)
{
    // The item takes the cursor and the stitch total as they stand before the edit; ApplyStep puts
    // the cursor back from these two numbers.
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CObList embroidery;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Transformable(o)) continue;
        if (o->GetKind() == PRIM_KIND_EMBROIDERY) embroidery.AddTail(o);
        // Only the number is kept, not a copy of the object: undo looks the object up by it and
        // moves it by the opposite offset.
        atom->vecMovedIds.push_back(o->GetNumber());
        o->Move(dx, dy);
    }
    // The loop passed over the groups themselves, so their bounds must be brought up to date with
    // the moved members.
    RecalcGroupBounds();
    atom->nKind = UNDO_ATOM_MOVED;
    atom->nDx = dx;
    atom->nDy = dy;
    item->listAtom.AddHead(atom);
    // Code 5 is more than a label: on undo, ApplyMovedAtom asks MovesUnderOp about it and then
    // moves the objects by -dx and -dy. Under a code that neither of its tests knows, the objects
    // would stay where they are.
    PushUndo(5, item);
    UpdateSelectionRect();
    CountAllStitches();
    RestoreCursorAfterEdit(embroidery);
}

void CNrvStyle::MoveSelectionAndDeselect(int dx, int dy)
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Transformable(o)) continue;
        o->Move(dx, dy);
        // Deselecting has to come after the test and the move, since Transformable lets only
        // selected objects through.
        o->SetSelected(0);
    }
    UpdateSelectionRect();
}

void CNrvStyle::CentreDesignAtOrigin()
{
    CRect bounds;
    GetDesignBounds(bounds);
    const int cx = (bounds.left + bounds.right) / 2;
    const int cy = (bounds.top + bounds.bottom) / 2;
    // The target is 6,000,000 on both axes. A design spanning 5,999,000 to 6,000,500 in x has its
    // centre at 5,999,750, so dx is 250. An odd sum loses its half unit, so a design half a unit
    // off still counts as centred and is left alone.
    const int origin = (int)g_FloatToInt(60000 * 100.0);
    if (cx == origin && cy == origin) return;
    const int dx = origin - cx;
    const int dy = origin - cy;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        // Selection, locks and visibility are ignored here: the whole design shifts by one offset,
        // which keeps its parts in place relative to each other.
        o->Move(dx, dy);
        o->RecalcBounds();
    }
    // A group listed before its members took their old bounds.
    RecalcGroupBounds();
}

void CNrvStyle::RotateSelection(int type, double angle)
{
    // Taken once before the loop, so that all objects turn about the same point and the atom
    // records that very point for undo.
    CTPoint centre(m_ptRotateCentre.x, m_ptRotateCentre.y);
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CObList embroidery;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Transformable(o)) continue;
        if (o->GetKind() == PRIM_KIND_EMBROIDERY) embroidery.AddTail(o);
        atom->vecMovedIds.push_back(o->GetNumber());
        o->RotateAboutPoint(centre, angle);
    }
    RecalcGroupBounds();
    atom->ptCentre = centre;
    // The angle is stored as applied. Undo turns by its negative about ptCentre, provided the op
    // code is one RotatesUnderOp accepts, and the three codes chosen below all are.
    atom->dAngle = angle;
    atom->nKind = UNDO_ATOM_MOVED;
    item->listAtom.AddHead(atom);
    // The two quarter-turn halves record the op codes whose undo texts name them.
    PushUndo(type == 2 ? 11 : type == 3 ? 12 : 4, item);
    UpdateSelectionRect();
    CountAllStitches();
    RestoreCursorAfterEdit(embroidery);
}

void CNrvStyle::RotateSelectionByPoints(CTPoint from, CTPoint to)
{
    const CTPoint centre(m_ptRotateCentre.x, m_ptRotateCentre.y);
    // Type 1 is neither 2 nor 3, so the step is recorded under op code 4. The angle is the one at
    // the centre between the two points.
    RotateSelection(1, g_Get3PointAngle(centre, from, to));
}

// ---- Reflect and mirror -------------------------------------------------------------------------

RECT CNrvStyle::ReflectSelection(RECT& out, int line, int makeCopies, int reverseCopies)
{
    GetSelectionExtent(out);
    const RECT result = out;
    CPoint a, b;
    // A line number outside 1 to 6 leaves here, before an undo item exists: the design is
    // untouched and out holds the selection's extent.
    if (!ReflectLine(m_rcSelect, line, a, b)) return out;

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    if (!makeCopies) {
        CObList embroidery;
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (!Transformable(o)) continue;
            if (o->GetKind() == PRIM_KIND_EMBROIDERY) embroidery.AddTail(o);
            // The copy must be made before the mirroring, because undo restores the object from it
            // instead of mirroring it back.
            KeepCopy(atom, o, true);
            o->MirrorAboutLine(a, b, 1);
        }
        RecalcGroupBounds();
        atom->nKind = UNDO_ATOM_CHANGED;
        item->listAtom.AddHead(atom);
        PushUndo(7, item);
        CountAllStitches();
        RestoreCursorAfterEdit(embroidery);
    } else {
        POSITION statePos = nullptr;
        // The cursor state, the anchor object and the ids are read while the originals are still
        // selected; DeselectAll below would leave the last two with nothing to find.
        const int state = GetCursorEditState(statePos);
        CNrvPrimitive* anchor = GetLastSelectedInStitchOrder();
        CObList copies;
        CloneForCopies(m_listObject, copies);
        CList<int, int> ids;
        GetSelectedIdsInStitchOrder(ids);

        if (reverseCopies) {
            // Reversal is all or nothing. One embedded copy, or one embroidery copy that is not
            // generated, keeps every copy in its original order and direction.
            bool reversible = true;
            for (POSITION p = copies.GetHeadPosition(); p && reversible;) {
                const CNrvPrimitive* c = Prim(copies.GetNext(p));
                if (c->IsEmbedded() || (c->GetKind() == PRIM_KIND_EMBROIDERY && !c->IsGenerated())) reversible = false;
            }
            if (reversible) {
                CList<int, int> reversed;
                // Adding at the head turns 3, 7, 9 into 9, 7, 3. To match the reversed order each
                // embroidery copy also swaps its start and end points, and its stitches are
                // generated again from them.
                for (POSITION p = ids.GetHeadPosition(); p;) reversed.AddHead(ids.GetNext(p));
                ids.RemoveAll();
                ids.AddTail(&reversed);
                for (POSITION p = copies.GetHeadPosition(); p;) {
                    CNrvPrimitive* c = Prim(copies.GetNext(p));
                    if (c->GetKind() != PRIM_KIND_EMBROIDERY) continue;
                    CTPoint start, end;
                    c->GetStartEndPoints(start, end);
                    c->SetStartEndPoints(end, start);
                    c->GenerateStitches();
                }
            }
        }

        // The selection now passes from the originals to the copies. The Transformable test in the
        // mirroring loop relies on this to reflect the copies and leave the originals alone.
        DeselectAll();
        CList<CPoint, CPoint> numberMap;
        InsertCopyBatch(copies, ids, numberMap, anchor, atom, nullptr, 1);
        for (POSITION p = copies.GetHeadPosition(); p;) Prim(copies.GetNext(p))->SetSelected(1);
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (Transformable(o)) o->MirrorAboutLine(a, b, 1);
        }
        RecalcGroupBounds();
        // The mirroring needs no atom of its own: undo takes the copies out of the design, and the
        // inverse keeps those same objects, already mirrored, for redo.
        item->listAtom.AddHead(atom);
        PushUndo(7, item);
        CountAllStitches();
        // State 1 goes back to the saved stitch position. State 2 goes to the end of the last
        // selected object, which is now a copy. In other cases the cursor goes to the last stitch
        // of the design.
        if (state == 1 && statePos) SetStitchCursorToPos(statePos);
        else if (state == 2 && GetLastSelectedInStitchOrder()) SetStitchCursorToObjectEnd(GetLastSelectedInStitchOrder());
        else LocateCursorStitch(m_nStitchTotal);
        copies.RemoveAll();
    }
    UpdateSelectionRect();
    out = result;
    return out;
}

RECT CNrvStyle::MirrorSelectionAboutLine(RECT& out, int x1, int y1, int x2, int y2)
{
    GetSelectionExtent(out);
    RECT result = out;
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    CObList copies;
    // The key is read once, so the copying and the cursor placement at the end agree even if it is
    // released meanwhile.
    const bool withCopies = m_pSink->IsControlKeyDown() != 0;
    if (withCopies) {
        UpdateSelectionRect();
        CloneForCopies(m_listObject, copies);
        CList<int, int> ids;
        GetSelectedIdsInStitchOrder(ids);
        DeselectAll();
        auto* added = new UNREDO_ATOM;
        CList<CPoint, CPoint> numberMap;
        InsertCopyBatch(copies, ids, numberMap, nullptr, added);
        for (POSITION p = copies.GetHeadPosition(); p;) Prim(copies.GetNext(p))->SetSelected(1);
        item->listAtom.AddHead(added);
    }
    auto* changed = new UNREDO_ATOM;
    CObList embroidery;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        // When copies were made they are the selection by now, so the originals fail the test and
        // keep their place.
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Transformable(o)) continue;
        if (o->GetKind() == PRIM_KIND_EMBROIDERY) embroidery.AddTail(o);
        KeepCopy(changed, o, true);
        o->MirrorAboutLine(CPoint(x1, y1), CPoint(x2, y2), 1);
    }
    RecalcGroupBounds();
    changed->nKind = UNDO_ATOM_CHANGED;
    // Atoms are applied from the head, so this one goes in front of the added atom: undo first
    // restores the geometry and then takes the copies out. The inverse comes out in the opposite
    // order, so redo puts the copies back before it mirrors them.
    item->listAtom.AddHead(changed);
    PushUndo(10, item);
    UpdateSelectionRect();
    RECT after;
    // The returned rectangle covers the selection both before and after the mirroring, so neither
    // area is left out.
    Unite(result, GetSelectionExtent(after));
    CountAllStitches();
    if (withCopies) SetStitchCursorAfterEdit(copies);
    else RestoreCursorAfterEdit(embroidery);
    copies.RemoveAll();
    out = result;
    return out;
}

// ---- Slant and the reshape tool's stepping ------------------------------------------------------

void CNrvStyle::SlantSelectionByHandle(int handle, CTPoint from, CTPoint to)
{
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    // A copy of the selection rectangle taken before anything changes, so that every object is
    // skewed against the same frame.
    const CRect rc(m_rcSelect);
    CObList embroidery;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Transformable(o)) continue;
        if (o->GetKind() == PRIM_KIND_EMBROIDERY) embroidery.AddTail(o);
        KeepCopy(atom, o, true);
        o->SkewByHandle(rc, handle, from, to, 1);
    }
    RecalcGroupBounds();
    atom->nKind = UNDO_ATOM_CHANGED;
    item->listAtom.AddHead(atom);
    PushUndo(6, item);
    UpdateSelectionRect();
    CountAllStitches();
    RestoreCursorAfterEdit(embroidery);
}

namespace {

// The first visible, unlocked object after the current one in the draw order (before it when
// walking backwards); no wrap-around.
int StepEditable(const CNrvStyle& s, CNrvPrimitive* current, CNrvPrimitive** out, bool forward)
{
    if (!current) return 0;
    CObList order;
    s.GetObjectsInDrawOrder(order);
    // The current object is found by its number. If the draw order does not contain it, the search
    // runs to the end of the list and the result is 0.
    const int id = current->GetNumber();
    POSITION p = forward ? order.GetHeadPosition() : order.GetTailPosition();
    auto step = [&]() { return Prim(forward ? order.GetNext(p) : order.GetPrev(p)); };
    bool found = false;
    while (p && !found) found = step()->GetNumber() == id;
    // The position already stands past the current object, so that object is never returned. It
    // may itself be locked or hidden, as only the candidates are tested.
    while (p) {
        CNrvPrimitive* o = step();
        if (!o->IsLocked() && o->IsVisible()) {
            if (out) *out = o;
            return 1;
        }
    }
    return 0;
}

}  // namespace

int CNrvStyle::GetNextEditableInDrawOrder(CNrvPrimitive* current, CNrvPrimitive** out) const
{
    return StepEditable(*this, current, out, true);
}

int CNrvStyle::GetPrevEditableInDrawOrder(CNrvPrimitive* current, CNrvPrimitive** out) const
{
    return StepEditable(*this, current, out, false);
}
