// Undo and redo of recorded steps. Before an atom is applied its inverse is built from the design as
// it is, so the step that lands on the other list is the exact opposite of what was applied.
#include <unordered_set>
#include <vector>

#include "commands/command_helpers.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/primitive_info.h"
#include "model/style_sink.h"
#include "primitives/group.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

using cmdhelp::UniteFullBounds;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// Objects above this number are not taken as the head of a file's chain.
constexpr int HEAD_ID_LIMIT = 10000000;

}  // namespace

// ---- Chain rebuild ----------------------------------------------------------------------------

RECT& CNrvStyle::RebuildChainFromRecords(RECT& out, const CObList& records, CObList* objects,
                                         CList<int, int>* vectorIds, int fromFile)
{
    out = RECT{0, 0, 0, 0};

    // The old links: every link any listed object holds, each freed once. Objects coming back may
    // still point at links freed when they left, so their pointers are cleared, never followed.
    std::unordered_set<CNrvLink*> old;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        // Neighbours in the chain share a link, the out link of one being the in link of the next.
        // The set holds it once, so it is not freed twice.
        if (o->GetInLink()) old.insert(o->GetInLink());
        if (o->GetOutLink()) old.insert(o->GetOutLink());
    }
    for (CNrvLink* l : old) FreeLink(l);
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        o->SetInLink(nullptr);
        o->SetOutLink(nullptr);
        if (o->HasEmbeddedObjects()) {
            // The markers come back with the side chains below.
            o->RemoveEmbedMarkers();
            // The flag is set again because the walk below tests it to decide whether to call
            // ReembedWalk for this object.
            o->SetHasEmbeddedObjects(1);
        }
    }

    IdMap ids = BuildIdMap();
    if (objects) {
        for (POSITION p = objects->GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(objects->GetNext(p));
            o->SetInLink(nullptr);
            o->SetOutLink(nullptr);
            // A number that is already taken makes emplace fail, and the object is then not
            // listed, so no two objects in the design end up with the same number.
            if (ids.emplace(o->GetNumber(), o).second) m_listObject.AddTail(o);
        }
    }

    // The records go onto the objects before the head is looked up and the next numbers are
    // followed. A record whose object is not in the design is skipped.
    for (POSITION p = records.GetHeadPosition(); p;) {
        const auto* info = static_cast<const CPrimitiveInfo*>(records.GetNext(p));
        auto it = ids.find(info->m_nObjectId);
        if (it != ids.end()) it->second->SetEmbedInfo(*info);
    }

    CNrvPrimitive* head = GetChainHead();
    // Only a design read from a file gets a substitute head: the generated embroidery object with
    // the lowest number under the limit. Of 12, 7 and 10000003 it is 7, which is then marked as
    // first in order.
    if (!head && fromFile) {
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (o->GetKind() != PRIM_KIND_EMBROIDERY || !o->IsGenerated() || o->GetNumber() >= HEAD_ID_LIMIT) continue;
            if (!head || o->GetNumber() < head->GetNumber()) head = o;
        }
        if (head) head->SetFirstInOrder(1);
    }

    // Remembers every object the walk has reached, so that next numbers forming a circle end the
    // chain instead of looping forever.
    std::unordered_set<const CNrvPrimitive*> linked;
    if (head) {
        // The link in front of the head has no previous object. After that, the out link of each
        // object becomes the in link of the next, so a link is created when its first end is known
        // and regenerated once its second end is set.
        CNrvLink* in = NewLink(nullptr, nullptr);
        CNrvPrimitive* cur = head;
        for (;;) {
            linked.insert(cur);
            in->SetNextObject(cur);
            cur->SetInLink(in);
            in->Regenerate();
            // The walk over embedded objects works on the same ids and linked sets, so an object
            // it records in linked cannot be taken again by the main chain.
            if (cur->HasEmbeddedObjects()) ReembedWalk(cur, ids, linked);
            CNrvLink* outLink = NewLink(cur, nullptr);

            // The next object: missing numbers and objects already linked end the chain here.
            CNrvPrimitive* next = nullptr;
            int n = cur->GetNextNumber();
            std::unordered_set<int> dropped;
            while (n > 0 && !dropped.count(n)) {
                auto it = ids.find(n);
                if (it == ids.end() || linked.count(it->second)) break;
                CNrvPrimitive* cand = it->second;
                // Outside file loading an object without stitches stays in the chain. In a file
                // with 4, 5 and 6 in order, where 5 has no stitches, 5 is deleted and 4 is linked
                // to 6.
                if (!fromFile || !cand->GetStitch()->m_listStitch.IsEmpty()) {
                    next = cand;
                    break;
                }
                // A chained object without stitches in a file: it goes, its successor takes its place.
                dropped.insert(n);
                // The successor's number is read and the map entry erased before the deletion, as
                // afterwards cand points at a freed object.
                n = cand->GetNextNumber();
                ids.erase(it);
                DeleteObject(cand);
            }
            if (!next) {
                // The last link keeps a null next object and still has to be regenerated, since no
                // further round of the loop will do it.
                outLink->Regenerate();
                break;
            }
            in = outLink;
            cur = next;
        }
    }

    if (objects) {
        for (POSITION p = objects->GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(objects->GetNext(p));
            // The selected state is applied once more now that the object is listed again.
            if (o->IsSelected()) o->SetSelected(1);
            if (o->GetKind() == PRIM_KIND_GROUP) static_cast<CNrvPGroup*>(o)->SetMembersTopLevel(0);
            UniteFullBounds(out, o);
        }
    }
    // This comes last, when the returned objects are in the list and can be put in order by their
    // numbers.
    if (vectorIds && !vectorIds->IsEmpty()) RestoreVectorOrder(*vectorIds);
    return out;
}

// ---- Undo and redo ----------------------------------------------------------------------------

namespace {

void Unite(RECT& rc, const RECT& r)
{
    // UnionRect ignores an empty rectangle, so the zero rectangles that the builders and appliers
    // start from add nothing to the result of ApplyStep.
    CRect u(rc);
    u.UnionRect(u, CRect(r));
    rc = u;
}

UNREDO_ATOM* NewInverse(UNREDO_ITEM* inverse, int kind)
{
    auto* a = new UNREDO_ATOM;
    a->nKind = kind;
    // Atoms are taken from the head of a step and their inverses put in at the head, so the order
    // turns round: A then B gives B' then A'. Some builders also rely on finding the atom just
    // made with GetHead.
    inverse->listAtom.AddHead(a);
    return a;
}

// The design object a stored object stands for, or null when the design no longer has it.
CNrvPrimitive* DesignObject(const std::unordered_map<int, CNrvPrimitive*>& ids, CObject* stored)
{
    // Objects are matched by number, not by pointer, since the stored object may be a copy of the
    // one in the design.
    auto it = ids.find(Prim(stored)->GetNumber());
    return it == ids.end() ? nullptr : it->second;
}

// fn(stored, design) for every stored object whose design object is still there.
template <class Fn>
void ForEachDesignObject(UNREDO_ATOM* atom, const std::unordered_map<int, CNrvPrimitive*>& ids, Fn fn)
{
    for (POSITION p = atom->listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* stored = Prim(atom->listObject.GetNext(p));
        if (CNrvPrimitive* d = DesignObject(ids, stored)) fn(stored, d);
    }
}

// These are the op codes RotateSelection records. For an atom that holds a transform, the op code
// of the step alone decides between turning and moving.
bool RotatesUnderOp(int op) { return op == 4 || op == 11 || op == 12; }
bool MovesUnderOp(int op) { return op == 5 || (op >= 50 && op <= 56) || op == 63 || op == 64; }

// After a change of geometry or stitches: the links follow, then the bounds.
void RefreshObject(RECT& rc, CNrvPrimitive* d)
{
    if (d->GetKind() == PRIM_KIND_EMBROIDERY) d->UpdateLinks();
    d->RecalcBounds();
    UniteFullBounds(rc, d);
}

}  // namespace

// Both directions share one routine with the lists exchanged: the step is taken from the tail of
// one list and its inverse goes to the tail of the other, so a redo is the undo of an undo.
RECT CNrvStyle::Undo(RECT& out) { return ApplyStep(out, m_listUndo, m_listRedo); }
RECT CNrvStyle::Redo(RECT& out) { return ApplyStep(out, m_listRedo, m_listUndo); }

RECT CNrvStyle::ApplyStep(RECT& out, CList<UNREDO_ITEM*, UNREDO_ITEM*>& from, CList<UNREDO_ITEM*, UNREDO_ITEM*>& to)
{
    out = RECT{0, 0, 0, 0};
    if (from.IsEmpty()) return out;
    // The area of the cursor's owner is taken here and again after the cursor has been placed, so
    // the result covers both the old and the new position.
    GetCursorOwnerRect(out);

    UNREDO_ITEM* step = from.GetTail();
    // The inverse records the cursor and the total before anything is applied, so going back the
    // other way restores them.
    auto* inverse = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    inverse->nOpCode = step->nOpCode;
    while (!step->listAtom.IsEmpty()) {
        UNREDO_ATOM* atom = step->listAtom.RemoveHead();
        RECT built{0, 0, 0, 0}, applied{0, 0, 0, 0};
        switch (atom->nKind) {
        // The kind names what the command did, so applying it does the reverse: a removed atom
        // puts its objects back and an added atom takes them out. In each case the inverse must be
        // built first, because it reads the state the applier is about to change.
        case UNDO_ATOM_REMOVED:
            MakeInverseRemovedAtom(built, atom, inverse);
            ApplyRemovedAtom(applied, atom);
            break;
        case UNDO_ATOM_ADDED:
            MakeInverseAddedAtom(built, atom, inverse);
            ApplyAddedAtom(applied, atom);
            break;
        case UNDO_ATOM_CHANGED:
            MakeInverseChangedAtom(built, atom, inverse);
            ApplyChangedAtom(applied, atom);
            break;
        case UNDO_ATOM_MOVED:
            MakeInverseMovedAtom(built, atom, inverse);
            ApplyMovedAtom(applied, atom, step->nOpCode);
            break;
        case UNDO_ATOM_ATTRIBUTES:
            MakeInverseAttributeAtom(built, atom, inverse);
            ApplyAttributeAtom(applied, atom);
            break;
        case UNDO_ATOM_STITCH_STATE:
            MakeInverseStitchStateAtom(built, atom, inverse);
            ApplyStitchStateAtom(applied, atom);
            break;
        case UNDO_ATOM_PALETTE:
            MakeInversePaletteAtom(built, atom, inverse);
            ApplyPaletteAtom(applied, atom);
            break;
        // An atom of another kind changes nothing and gets no inverse, but its contents are still
        // released below.
        default:
            break;
        }
        Unite(out, built);
        Unite(out, applied);
        ReleaseAtomContents(atom);
        delete atom;
    }

    // The total has to be counted afresh before the comparison below, which needs the design as it
    // is after the step.
    CountAllStitches();
    // With the cursor recorded at 500 of 500 and 480 stitches now, it goes to 480; recorded at 200
    // of 500, it goes to 200.
    int cursor = step->nCursorStitch;
    // The cursor stood on the last stitch: it stays on the last one.
    if (step->nCursorStitch == step->nStitchTotal && m_nStitchTotal != step->nStitchTotal) cursor = m_nStitchTotal;
    m_nCursorStitch = cursor;
    LocateCursorStitch(cursor);
    RECT owner;
    Unite(out, GetCursorOwnerRect(owner));

    // The step leaves its list only after all its atoms have been applied and freed; the inverse
    // then takes its place on the other list.
    from.RemoveTail();
    delete step;
    to.AddTail(inverse);
    UpdateSelectionRect();
    m_pSink->SetModified(1);
    return out;
}

void CNrvStyle::ReleaseAtomContents(UNREDO_ATOM* atom)
{
    // Removed and added atoms list the real objects, which now belong to the design or to the
    // inverse, so only the list is emptied. The other kinds hold copies of their own, which are
    // deleted. The info records belong to the atom whatever its kind.
    if (atom->nKind != UNDO_ATOM_REMOVED && atom->nKind != UNDO_ATOM_ADDED)
        for (POSITION p = atom->listObject.GetHeadPosition(); p;) delete Prim(atom->listObject.GetNext(p));
    atom->listObject.RemoveAll();
    while (!atom->listInfo.IsEmpty()) delete static_cast<CPrimitiveInfo*>(atom->listInfo.RemoveHead());
}

// ---- Inverse builders -------------------------------------------------------------------------

RECT CNrvStyle::MakeInverseRemovedAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse)
{
    rc = RECT{0, 0, 0, 0};
    UNREDO_ATOM* a = NewInverse(inverse, UNDO_ATOM_ADDED);
    const IdMap ids = BuildIdMap();
    // Only what goes back into the design: a stored object whose ID is taken stays out.
    for (POSITION p = atom->listObject.GetHeadPosition(); p;) {
        CObject* o = atom->listObject.GetNext(p);
        // ApplyRemovedAtom runs next and deletes a stored object whose number belongs to a
        // different object in the design. Listing it here would leave the inverse with a dangling
        // pointer.
        if (!ids.count(Prim(o)->GetNumber())) a->listObject.AddTail(o);
    }
    return rc;
}

RECT CNrvStyle::MakeInverseAddedAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse)
{
    rc = RECT{0, 0, 0, 0};
    UNREDO_ATOM* a = NewInverse(inverse, UNDO_ATOM_REMOVED);
    // The chain must be recorded while the objects are still part of it: putting them back later
    // rebuilds the chain from these records.
    CollectStitchedObjectInfo(a->listInfo);
    GetVectorObjectIds(a->listVectorIds);
    const IdMap ids = BuildIdMap();
    // Only what leaves the design: guide lines stay, and the design keeps owning them.
    for (POSITION p = atom->listObject.GetHeadPosition(); p;) {
        CObject* o = atom->listObject.GetNext(p);
        CNrvPrimitive* d = DesignObject(ids, o);
        // The pointer comparison requires the very object that was stored. Another object that
        // merely has the same number stays in the design and is not listed. ApplyAddedAtom makes
        // the same choice, and the two have to agree.
        if (d == o && d->GetKind() != PRIM_KIND_GUIDELINE) a->listObject.AddTail(o);
    }
    return rc;
}

RECT CNrvStyle::MakeInverseChangedAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse)
{
    rc = RECT{0, 0, 0, 0};
    UNREDO_ATOM* a = NewInverse(inverse, atom->nKind);
    // Stitches are copied only for the kinds whose appliers put stitches back. An attribute or
    // moved atom gets the lighter copy.
    const bool withStitches = atom->nKind == UNDO_ATOM_CHANGED || atom->nKind == UNDO_ATOM_STITCH_STATE;
    ForEachDesignObject(atom, BuildIdMap(), [&](CNrvPrimitive*, CNrvPrimitive* d) {
        // The bounds are taken before the change, so the area the object is about to leave is part
        // of the result. The copy is made from the design's object and not from the stored one.
        UniteFullBounds(rc, d);
        CNrvPrimitive* copy = nullptr;
        if (withStitches) d->CloneWithStitches(&copy);
        else d->Clone(&copy);
        if (copy) a->listObject.AddTail(copy);
    });
    return rc;
}

RECT CNrvStyle::MakeInverseMovedAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse)
{
    if (atom->listObject.IsEmpty()) {
        // A step kept as its transform: the inverse is the opposite transform of the same objects.
        rc = RECT{0, 0, 0, 0};
        UNREDO_ATOM* a = NewInverse(inverse, UNDO_ATOM_MOVED);
        const IdMap ids = BuildIdMap();
        a->vecMovedIds.reserve(atom->vecMovedIds.size());
        for (int id : atom->vecMovedIds) {
            auto it = ids.find(id);
            // An object that has left the design is dropped from the inverse as well, so redo
            // touches the same objects as undo did.
            if (it == ids.end()) continue;
            UniteFullBounds(rc, it->second);
            a->vecMovedIds.push_back(id);
        }
        // Appliers negate what they read. After a move by 30, undo applies -30 and the inverse
        // holds -30, so redo applies 30 again. For a rotation the centre stays and only the angle
        // changes sign.
        a->nDx = -atom->nDx;
        a->nDy = -atom->nDy;
        a->ptCentre = atom->ptCentre;
        a->dAngle = -atom->dAngle;
        return rc;
    }
    MakeInverseChangedAtom(rc, atom, inverse);
    // MakeInverseChangedAtom put its atom at the head with the kind of the one passed in, so this
    // is the moved atom that still needs its transform.
    UNREDO_ATOM* a = inverse->listAtom.GetHead();
    a->nDx = -atom->nDx;
    a->nDy = -atom->nDy;
    a->ptCentre = atom->ptCentre;
    a->dAngle = -atom->dAngle;
    return rc;
}

RECT CNrvStyle::MakeInverseAttributeAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse)
{
    return MakeInverseChangedAtom(rc, atom, inverse);
}

RECT CNrvStyle::MakeInverseStitchStateAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse)
{
    // The chain as it is now goes into the inverse before any copy is made.
    auto* records = new CObList;
    CollectStitchedObjectInfo(*records);
    MakeInverseChangedAtom(rc, atom, inverse);
    UNREDO_ATOM* a = inverse->listAtom.GetHead();
    while (!records->IsEmpty()) a->listInfo.AddTail(records->RemoveHead());
    delete records;
    GetVectorObjectIds(a->listVectorIds);
    // Mode 1 sets the objects generated and mode 2 clears that, so the inverse swaps the two;
    // other values become 0.
    a->nSubMode = atom->nSubMode == 1 ? 2 : atom->nSubMode == 2 ? 1 : 0;
    return rc;
}

RECT CNrvStyle::MakeInversePaletteAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse)
{
    (void)atom;
    rc = RECT{0, 0, 0, 0};
    UNREDO_ATOM* a = NewInverse(inverse, UNDO_ATOM_PALETTE);
    // The whole palette is copied from the design as it is now, together with the used count and
    // the current index, so nothing from the incoming atom is needed.
    for (int i = 0; i < PALETTE_SIZE; ++i) a->Palette[i] = m_Palette[i];
    a->nUsedColorCount = m_nUsedColorCount;
    a->nCurColorIndex = m_nCurColorIndex;
    return rc;
}

// ---- Appliers ---------------------------------------------------------------------------------

RECT CNrvStyle::ApplyRemovedAtom(RECT& rc, UNREDO_ATOM* atom)
{
    rc = RECT{0, 0, 0, 0};
    // A stored object whose ID the design already has cannot come back; it is the atom's to free.
    {
        const IdMap ids = BuildIdMap();
        for (POSITION p = atom->listObject.GetHeadPosition(); p;) {
            // GetNext has already moved p on, so the node just read can be removed without losing
            // the place in the list.
            const POSITION here = p;
            CObject* o = atom->listObject.GetNext(p);
            CNrvPrimitive* d = DesignObject(ids, o);
            if (!d) continue;
            atom->listObject.RemoveAt(here);
            // If the design holds this very object, it is only struck from the atom; a different
            // object with the same number is deleted here.
            if (d != o) delete Prim(o);
        }
    }

    // The chain is rebuilt only if generated embroidery comes back, either directly or, with
    // bGroup set, as a member of a group.
    bool rebuild = false;
    for (POSITION p = atom->listObject.GetHeadPosition(); p && !rebuild;) {
        CNrvPrimitive* o = Prim(atom->listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated()) rebuild = true;
        if (o->GetKind() == PRIM_KIND_GROUP && atom->bGroup == 1 &&
            static_cast<CNrvPGroup*>(o)->HasEmbroideryMember())
            rebuild = true;
    }
    CList<int, int>* vectors = atom->bVectorRemoved == 1 ? &atom->listVectorIds : nullptr;
    // RebuildChainFromRecords also adds the objects to the design, so returning here keeps the
    // loop below from listing them a second time.
    if (rebuild) return RebuildChainFromRecords(rc, atom->listInfo, &atom->listObject, vectors);

    for (POSITION p = atom->listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(atom->listObject.GetNext(p));
        m_listObject.AddTail(o);
        if (o->GetKind() == PRIM_KIND_GROUP) static_cast<CNrvPGroup*>(o)->SetMembersTopLevel(0);
        UniteFullBounds(rc, o);
    }
    if (vectors && !vectors->IsEmpty()) RestoreVectorOrder(*vectors);
    return rc;
}

RECT CNrvStyle::ApplyAddedAtom(RECT& rc, UNREDO_ATOM* atom)
{
    rc = RECT{0, 0, 0, 0};
    const IdMap ids = BuildIdMap();
    for (POSITION p = atom->listObject.GetHeadPosition(); p;) {
        CObject* stored = atom->listObject.GetNext(p);
        CNrvPrimitive* d = DesignObject(ids, stored);
        if (d != stored) continue;
        // The bounds are read while the object is still in the design. The removal calls that
        // follow must leave it alive, because the inverse built just before points at it.
        UniteFullBounds(rc, d);
        switch (d->GetKind()) {
        case PRIM_KIND_EMBROIDERY:
            RemoveObject(d);
            break;
        case PRIM_KIND_VECTOR:
        case PRIM_KIND_IMAGE:
            RemoveObjectFromList(d);
            break;
        case PRIM_KIND_GROUP:
            RemoveGroupObject(static_cast<CNrvPGroup*>(d));
            break;
        default:
            break;  // guide lines stay
        }
    }
    return rc;
}

RECT CNrvStyle::ApplyChangedAtom(RECT& rc, UNREDO_ATOM* atom)
{
    rc = RECT{0, 0, 0, 0};
    const IdMap ids = BuildIdMap();
    ForEachDesignObject(atom, ids, [&](CNrvPrimitive* stored, CNrvPrimitive* d) {
        // As d is not null, the stored state is written into the existing object, and pointers to
        // it elsewhere stay valid.
        stored->CloneWithStitches(&d);
        if (d->HasEmbeddedObjects()) {
            // The embedded objects take their marker's place in the restored stitches.
            int index = 0;
            const CStitchPosList& list = d->GetStitch()->m_listStitch;
            for (POSITION s = list.GetHeadPosition(); s;) {
                const CStitchPos& st = list.GetNext(s);
                // Counting starts at 1, so a marker on the third stitch gives its object the host
                // index 3. Ordinary stitches have 0 in nEmbedObject and are only counted.
                ++index;
                if (!st.nEmbedObject) continue;
                auto it = ids.find(st.nEmbedObject);
                if (it == ids.end()) continue;
                it->second->SetHostStitchIndex(index);
                it->second->SetEmbedAnchor(CTPoint(st.x, st.y));
            }
        }
        RefreshObject(rc, d);
    });
    RecalcGroupBounds();
    return rc;
}

RECT CNrvStyle::ApplyMovedAtom(RECT& rc, UNREDO_ATOM* atom, int opCode)
{
    rc = RECT{0, 0, 0, 0};
    auto apply = [&](CNrvPrimitive* d) {
        // The atom holds the transform as it was applied, so the opposite is applied here: a move
        // with nDx 30 shifts the object by -30.
        if (RotatesUnderOp(opCode)) d->RotateAboutPoint(atom->ptCentre, -atom->dAngle);
        else if (MovesUnderOp(opCode)) d->Move(-atom->nDx, -atom->nDy);
        RefreshObject(rc, d);
    };
    const IdMap ids = BuildIdMap();
    ForEachDesignObject(atom, ids, [&](CNrvPrimitive*, CNrvPrimitive* d) { apply(d); });
    // An atom lists its objects either as copies or by number. One that stood in both lists would
    // be transformed twice.
    for (int id : atom->vecMovedIds) {
        auto it = ids.find(id);
        if (it != ids.end()) apply(it->second);
    }
    RecalcGroupBounds();
    return rc;
}

RECT CNrvStyle::ApplyAttributeAtom(RECT& rc, UNREDO_ATOM* atom)
{
    rc = RECT{0, 0, 0, 0};
    ForEachDesignObject(atom, BuildIdMap(), [&](CNrvPrimitive* stored, CNrvPrimitive* d) {
        // The plain clone writes into the existing object without bringing stitches along; the
        // refresh then updates links and bounds.
        stored->Clone(&d);
        RefreshObject(rc, d);
    });
    return rc;
}

RECT CNrvStyle::ApplyStitchStateAtom(RECT& rc, UNREDO_ATOM* atom)
{
    rc = RECT{0, 0, 0, 0};
    std::vector<CNrvPrimitive*> changed;
    ForEachDesignObject(atom, BuildIdMap(), [&](CNrvPrimitive* stored, CNrvPrimitive* d) {
        // The list is emptied first, so prepending the stored stitches makes them the whole
        // content.
        d->RemoveAllStitches();
        d->PrependStitches(stored->GetStitch()->m_listStitch);
        d->RemoveEmbedMarkers();
        if (atom->nSubMode == 1) {
            d->SetGenerated(1);
        } else if (atom->nSubMode == 2) {
            d->SetGenerated(0);
            UnlinkObjectStitches(d);
        }
        changed.push_back(d);
    });
    // One rebuild serves every object switched back on.
    if (atom->nSubMode == 1) {
        // The objects never left the design, so null is passed for them. The rebuild resets rc to
        // zero, which is why the bounds of the changed objects are added only after it.
        RebuildChainFromRecords(rc, atom->listInfo, nullptr, atom->bVectorRemoved == 1 ? &atom->listVectorIds : nullptr);
        CountAllStitches();
        LocateCursorStitch(m_nStitchTotal);
    }
    for (CNrvPrimitive* d : changed) {
        d->RecalcBounds();
        UniteFullBounds(rc, d);
    }
    return rc;
}

RECT CNrvStyle::ApplyPaletteAtom(RECT& rc, UNREDO_ATOM* atom)
{
    for (int i = 0; i < PALETTE_SIZE; ++i) m_Palette[i] = atom->Palette[i];
    m_nUsedColorCount = atom->nUsedColorCount;
    m_nCurColorIndex = atom->nCurColorIndex;
    // The sink gets the table before the selected index and the colour count, so the colours it
    // shows follow the restored palette.
    m_pSink->SetColorTable(m_Palette, m_nUsedColorCount);
    m_pSink->SelectColor(m_nCurColorIndex);
    m_pSink->SetColorCount(m_nUsedColorCount);
    // A palette change can affect the colour of any object, so the bounds of the whole design are
    // returned.
    GetDesignBounds(rc);
    return rc;
}
