// Changing the stitch order: the selection moved before or after a target, all stitched objects
// sorted by colour, and the selection chained in the order it was selected. Each takes the
// objects out and puts full copies back in the new order, so that one undo step restores the old.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/group.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

constexpr int REORDER_OP = 22;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

bool IsStitched(const CNrvPrimitive* o) { return o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated(); }

bool Editable(const CNrvPrimitive* o) { return o->IsSelected() && o->IsVisible() && !o->IsLocked(); }

class WaitCursor {
public:
    explicit WaitCursor(CNrvStyleSink* sink) : m_sink(sink) { m_sink->BeginWaitCursor(); }
    ~WaitCursor() { m_sink->EndWaitCursor(); }

private:
    CNrvStyleSink* m_sink;
};

// The kind-1 atom of a reorder, with the chain as it was.
UNREDO_ATOM* NewRemovedAtom(CNrvStyle& s)
{
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_REMOVED;
    s.CollectStitchedObjectInfo(atom->listInfo);
    s.GetVectorObjectIds(atom->listVectorIds);
    return atom;
}

// Takes one top-level object out of the design into the atom; the objects are not destroyed.
void TakeOut(CNrvStyle& s, CNrvPrimitive* o, UNREDO_ATOM* atom)
{
    switch (o->GetKind()) {
    case PRIM_KIND_GROUP:
        atom->bGroup = 1;
        atom->listObject.AddTail(o);
        s.DeleteObjectRecursive(static_cast<CNrvPGroup*>(o), atom);
        break;
    case PRIM_KIND_EMBROIDERY:
        atom->listObject.AddTail(o);
        if (o->IsGenerated()) s.UnlinkObjectForRemoval(o);
        s.RemoveObjectFromList(o);
        break;
    case PRIM_KIND_VECTOR:
        atom->bVectorRemoved = 1;
        [[fallthrough]];
    default:
        atom->listObject.AddTail(o);
        s.RemoveObjectFromList(o);
        break;
    }
}

// The objects of the copies by their (old) IDs, and which of them were put in.
struct CopySet {
    std::unordered_map<int, std::vector<CNrvPrimitive*>> byId;
    std::unordered_set<CNrvPrimitive*> placed;

    CNrvPrimitive* Unplaced(int id)
    {
        auto it = byId.find(id);
        if (it == byId.end()) return nullptr;
        for (CNrvPrimitive* c : it->second)
            if (!placed.count(c)) return c;
        return nullptr;
    }
    CNrvPrimitive* First(int id)
    {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : it->second.front();
    }
};

// Owner, head flag and the added atom for every copy; group copies take their members from the
// copies, matched by their member ID lists.
void PrepareCopies(CNrvStyle& s, CObList& copies, UNREDO_ATOM* added, CopySet& set)
{
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        c->SetOwner(&s);
        c->SetFirstInOrder(0);
        added->listObject.AddTail(c);
        set.byId[c->GetNumber()].push_back(c);
    }
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (c->GetKind() != PRIM_KIND_GROUP) continue;
        auto* g = static_cast<CNrvPGroup*>(c);
        g->RemoveAllMembers();
        for (POSITION q = g->GetMemberNumbers().GetHeadPosition(); q;)
            if (CNrvPrimitive* m = set.First(g->GetMemberNumbers().GetNext(q)); m && m != g) g->AddMember(m);
    }
    added->nKind = UNDO_ATOM_ADDED;
}

// Chains the stitched copies named by order one after the other behind anchor (the chain head
// without one), then any stitched copy the order missed, in copy order. A copy chained at the top
// level keeps no marker of a side chain: the objects they named are chained on their own.
void ChainInOrder(CNrvStyle& s, const std::vector<int>& order, CObList& copies, CNrvPrimitive* anchor, CopySet& set,
                  CList<CPoint, CPoint>& numberMap)
{
    CNrvPrimitive* prev = anchor;
    auto chain = [&](CNrvPrimitive* c, int oldId) {
        c->SetEmbedded(0);
        c->SetHostNumber(-1);
        if (c->HasEmbeddedObjects()) c->RemoveEmbedMarkers();
        c->SetHasEmbeddedObjects(0);
        s.AppendChainedObject(prev, c);
        set.placed.insert(c);
        numberMap.AddTail(CPoint(oldId, c->GetNumber()));
        prev = c;
    };
    for (int id : order) {
        CNrvPrimitive* c = set.Unplaced(id);
        if (c && IsStitched(c)) chain(c, id);
    }
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (IsStitched(c) && !set.placed.count(c)) chain(c, c->GetNumber());
    }
}

// The copies not chained: new IDs, unstitched embroidery copies keep their stitch-order lists;
// then the group copies take their members' new IDs.
void AppendOthers(CNrvStyle& s, CObList& copies, CopySet& set, const CList<CPoint, CPoint>& numberMap)
{
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (set.placed.count(c)) continue;
        const int newId = s.m_nLastObjectId + 1;
        if (c->GetKind() == PRIM_KIND_EMBROIDERY && !c->IsGenerated()) s.InsertStitchOrderEntry(c, newId, numberMap);
        c->SetNumber(++s.m_nLastObjectId);
        s.m_listObject.AddTail(c);
        set.placed.insert(c);
    }
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (c->GetKind() != PRIM_KIND_GROUP) continue;
        auto* g = static_cast<CNrvPGroup*>(c);
        CObList members;
        g->GetMembers(members);
        g->GetMemberNumbers().RemoveAll();
        for (POSITION q = members.GetHeadPosition(); q;) g->GetMemberNumbers().AddTail(Prim(members.GetNext(q))->GetNumber());
    }
}

void LeafMemberIds(CNrvPrimitive* o, std::vector<int>& out, int depth = 0)
{
    if (o->GetKind() != PRIM_KIND_GROUP) {
        out.push_back(o->GetNumber());
        return;
    }
    if (depth > 64) return;
    CObList members;
    static_cast<CNrvPGroup*>(o)->GetMembers(members);
    for (POSITION p = members.GetHeadPosition(); p;) LeafMemberIds(Prim(members.GetNext(p)), out, depth + 1);
}

}  // namespace

void CNrvStyle::MoveSelectionInStitchOrder(int after, int targetId)
{
    CNrvPrimitive* target = FindObject(targetId);
    if (!target || target->IsSelected() || !HasEditableStitchedSelection() || !IsStitched(target)) return;
    const CStitchPosList& stitches = target->GetStitch()->m_listStitch;
    if (stitches.IsEmpty()) return;

    STITCH_CURSOR insertion = m_StitchCursor;
    insertion.pos = after ? stitches.GetTailPosition() : stitches.GetHeadPosition();
    insertion.stitch = stitches.GetAt(insertion.pos);
    insertion.pOwner = target;
    insertion.bOwnerIsLink = 0;
    insertion.bValid = 1;

    POSITION restore = nullptr;
    FindCursorRestorePos(restore);
    const int cursorBefore = m_nCursorStitch;
    const int totalBefore = m_nStitchTotal;

    CObList copies;
    CloneSelectedObjects(copies);
    CList<int, int> ids;
    GetSelectedIdsInStitchOrder(ids);
    std::unordered_set<int> copied;
    for (POSITION p = copies.GetHeadPosition(); p;) copied.insert(Prim(copies.GetNext(p))->GetNumber());

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    UNREDO_ATOM* removed = NewRemovedAtom(*this);
    // Only what was copied leaves the design: hidden or locked selected objects stay.
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!o->IsSelected() || !o->IsTopLevel() || !Editable(o) || !copied.count(o->GetNumber())) continue;
        const bool group = o->GetKind() == PRIM_KIND_GROUP;
        TakeOut(*this, o, removed);
        if (group) p = m_listObject.GetHeadPosition();
    }

    auto* added = new UNREDO_ATOM;
    CList<CPoint, CPoint> numberMap;
    CObList placed;
    placed.AddTail(&copies);
    InsertCopyBatch(copies, ids, numberMap, nullptr, added, &insertion);
    item->listAtom.AddHead(removed);
    item->listAtom.AddHead(added);
    PushUndo(REORDER_OP, item);
    UpdateSelectionRect();
    CountAllStitches();
    if (cursorBefore == totalBefore) LocateCursorStitch(m_nStitchTotal);
    else if (restore) SetStitchCursorToPos(restore);
    else SetStitchCursorAfterEdit(placed);
}

void CNrvStyle::ReorderByColors(const CList<int, int>& colours, int connection)
{
    WaitCursor wait(m_pSink);
    CObList copies;
    std::vector<CNrvPrimitive*> taken;
    std::unordered_set<CNrvPrimitive*> copiedFrom;
    auto copy = [&](CNrvPrimitive* o, bool remember) {
        if (!copiedFrom.insert(o).second) return;
        CNrvPrimitive* c = nullptr;
        o->CloneWithStitches(&c);
        if (!c) return;
        copies.AddTail(c);
        if (remember) taken.push_back(o);
    };
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (IsStitched(o)) copy(o, true);
    }
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_GROUP) continue;
        copy(o, true);
        CObList members;
        static_cast<CNrvPGroup*>(o)->GetMembers(members);
        for (POSITION q = members.GetHeadPosition(); q;) {
            CNrvPrimitive* m = Prim(members.GetNext(q));
            if (m->GetKind() == PRIM_KIND_EMBROIDERY) {
                if (!m->IsGenerated()) copy(m, false);
            } else {
                copy(m, true);
            }
        }
    }

    CObList order;
    GetObjectsInStitchOrder(order);
    std::vector<int> newOrder;
    for (POSITION c = colours.GetHeadPosition(); c;) {
        CObList same;
        GetObjectsOfColor(colours.GetNext(c), order, same, connection);
        for (POSITION p = same.GetHeadPosition(); p;) newOrder.push_back(Prim(same.GetNext(p))->GetNumber());
    }

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    UNREDO_ATOM* removed = NewRemovedAtom(*this);
    std::unordered_set<CNrvPrimitive*> gone;
    for (CNrvPrimitive* o : taken) {
        if (gone.count(o) || !o->IsTopLevel() || !m_listObject.Find(o)) continue;
        TakeOut(*this, o, removed);
        gone.insert(o);
    }

    auto* added = new UNREDO_ATOM;
    CopySet set;
    PrepareCopies(*this, copies, added, set);
    // Stitched objects of colours left out of the list follow in their former order.
    std::vector<int> former;
    for (POSITION p = order.GetHeadPosition(); p;) former.push_back(Prim(order.GetNext(p))->GetNumber());
    {
        std::unordered_set<int> named(newOrder.begin(), newOrder.end());
        for (int id : former)
            if (named.insert(id).second) newOrder.push_back(id);
    }
    CList<CPoint, CPoint> numberMap;
    ChainInOrder(*this, newOrder, copies, nullptr, set, numberMap);
    AppendOthers(*this, copies, set, numberMap);

    item->listAtom.AddHead(removed);
    item->listAtom.AddHead(added);
    PushUndo(REORDER_OP, item);
    UpdateSelectionRect();
    CountAllStitches();
    LocateCursorStitch(m_nStitchTotal);
}

void CNrvStyle::ReorderBySelection()
{
    WaitCursor wait(m_pSink);
    if (!HasEditableStitchedSelection() || m_listSelectOrder.GetCount() <= 1) return;
    CObList copies;
    CloneSelectedObjects(copies);
    std::unordered_set<int> copied;
    for (POSITION p = copies.GetHeadPosition(); p;) copied.insert(Prim(copies.GetNext(p))->GetNumber());

    // The selection order; a group member stands for all members of its outermost group.
    std::vector<int> newOrder;
    CNrvPrimitive* first = nullptr;
    for (POSITION p = m_listSelectOrder.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listSelectOrder.GetNext(p));
        if (!o || !m_listObject.Find(o)) continue;
        if (!first) first = o;
        if (o->IsTopLevel()) newOrder.push_back(o->GetNumber());
        else LeafMemberIds(GetTopGroupOf(o), newOrder);
    }
    if (!first) {
        for (POSITION p = copies.GetHeadPosition(); p;) delete Prim(copies.GetNext(p));
        return;
    }
    // Selected objects missing from the selection order follow in their stitch order.
    {
        CList<int, int> ids;
        GetSelectedIdsInStitchOrder(ids);
        for (POSITION p = ids.GetHeadPosition(); p;) newOrder.push_back(ids.GetNext(p));
    }

    // The anchor: stepping back through the chain from the first selected, the first object
    // that is not selected.
    CNrvPrimitive* anchor = nullptr;
    {
        std::unordered_set<const CNrvPrimitive*> seen{first};
        CNrvPrimitive* cur = first;
        for (;;) {
            CNrvPrimitive* back = nullptr;
            if (cur->IsEmbedded()) back = FindObject(cur->GetHostNumber());
            else if (cur->GetInLink()) back = cur->GetInLink()->GetPrevObject();
            if (!back || !seen.insert(back).second) break;
            if (!back->IsSelected()) {
                anchor = back;
                break;
            }
            cur = back;
        }
    }

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    UNREDO_ATOM* removed = NewRemovedAtom(*this);
    // Only what was copied leaves the design: hidden or locked selected objects stay.
    auto takes = [&](CNrvPrimitive* o, int kind) {
        return o->IsSelected() && o->IsTopLevel() && Editable(o) && copied.count(o->GetNumber()) &&
               (kind < 0 ? (o->GetKind() == PRIM_KIND_VECTOR || o->GetKind() == PRIM_KIND_IMAGE) : o->GetKind() == kind);
    };
    for (int kind : {(int)PRIM_KIND_GROUP, (int)PRIM_KIND_EMBROIDERY, -1}) {
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (!takes(o, kind)) continue;
            TakeOut(*this, o, removed);
            if (kind == PRIM_KIND_GROUP) p = m_listObject.GetHeadPosition();
        }
    }
    // The anchor itself may have gone with a group.
    if (anchor && !m_listObject.Find(anchor)) anchor = nullptr;

    auto* added = new UNREDO_ATOM;
    CopySet set;
    PrepareCopies(*this, copies, added, set);
    CList<CPoint, CPoint> numberMap;
    ChainInOrder(*this, newOrder, copies, anchor, set, numberMap);
    AppendOthers(*this, copies, set, numberMap);

    item->listAtom.AddHead(removed);
    item->listAtom.AddHead(added);
    PushUndo(REORDER_OP, item);
    UpdateSelectionRect();
    CountAllStitches();
    LocateCursorStitch(m_nStitchTotal);
}
