// The object list and the stitch chain: object IDs, insertion at the stitch cursor, unlinking with
// side chains, removal and deletion, stitch-order walks and look-ups.
#include <optional>
#include <unordered_set>
#include <vector>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/primitive_info.h"
#include "model/style_sink.h"
#include "primitives/close_curve.h"
#include "primitives/group.h"
#include "primitives/guide_line.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/open_curve.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"

namespace {

// An object of this type is never split by an insertion: with the cursor inside one, the new
// object goes behind it in the chain. Nearest-point joining skips it too.
constexpr int TEXT_OBJECT_TYPE = 24;
// A marker stitch holds an object ID in 16 bits.
constexpr int MAX_MARKER_ID = 0xFFFF;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// Link l runs from a to b.
void Connect(CNrvLink* l, CNrvPrimitive* a, CNrvPrimitive* b)
{
    // Only the ends given here are written. An object that l used to touch still points at l until
    // the caller gives it another link, so splices follow Connect with a NewLink that covers the
    // object left over. A null a or b marks the open start or end of a chain.
    l->SetPrevObject(a);
    l->SetNextObject(b);
    if (a) a->SetOutLink(l);
    if (b) b->SetInLink(l);
}

// Marks obj as part of the side chain sewn into host. The stitch index and the anchor are not set
// here; callers set them where obj becomes first of that side chain.
void Join(CNrvPrimitive* obj, const CNrvPrimitive* host)
{
    obj->SetEmbedded(1);
    obj->SetHostNumber(host->GetNumber());
}

void ClearHost(CNrvPrimitive* obj)
{
    obj->SetEmbedded(0);
    obj->SetHostNumber(0);
    obj->SetHostStitchIndex(0);
}

// UnionRect ignores an empty rectangle, so a caller may start from {0,0,0,0} without pulling the
// result to the origin: that united with (10,10,30,20) gives (10,10,30,20).
void UniteFullBounds(RECT& rc, CNrvPrimitive* o)
{
    CRect r;
    o->GetFullBounds(r);
    CRect u(rc);
    u.UnionRect(u, r);
    rc = u;
}

}  // namespace

// One pass over the list, for callers that look up several IDs. The map holds plain pointers and
// is a snapshot, so it must not outlive a change to the list. With a repeated ID it answers as
// FindObject does: the object nearer the head wins.
CNrvStyle::IdMap CNrvStyle::BuildIdMap() const
{
    IdMap ids;
    ids.reserve((size_t)m_listObject.GetCount());
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o) ids.emplace(o->GetNumber(), o);  // the first one keeps an ID
    }
    return ids;
}

// The new link replaces whatever out link prev had and whatever in link next had, without freeing
// them. The caller must still hold the old link if it is to be reused or freed.
CNrvLink* CNrvStyle::NewLink(CNrvPrimitive* prev, CNrvPrimitive* next)
{
    auto* l = new CNrvLink(this);
    Connect(l, prev, next);
    return l;
}

// ---- Look-ups ---------------------------------------------------------------------------------

CNrvPrimitive* CNrvStyle::FindObject(int number) const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o && o->GetNumber() == number) return o;
    }
    return nullptr;
}

POSITION CNrvStyle::FindObjectPos(int number) const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        // GetNext moves p on to the following entry, so the position of the entry being tested has
        // to be kept first.
        const POSITION here = p;
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o && o->GetNumber() == number) return here;
    }
    return nullptr;
}

CNrvPrimitive* CNrvStyle::FindObjectInList(const CObList& list, int number)
{
    for (POSITION p = list.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(list.GetNext(p));
        if (o && o->GetNumber() == number) return o;
    }
    return nullptr;
}

// The chain start is found by its flag, not by list order: new objects go to the tail of the list
// wherever they are sewn. Null means that no embroidery object carries the flag, which insertion
// takes as an empty chain.
CNrvPrimitive* CNrvStyle::GetChainHead() const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o && o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsFirstInOrder()) return o;
    }
    return nullptr;
}

// Climbs from obj to the group that holds it, then to the group that holds that one, until a
// top-level group or an object no group holds. An object outside any group is returned itself.
// Each level scans the whole list, and membership is matched by ID.
CNrvPrimitive* CNrvStyle::GetTopGroupOf(CNrvPrimitive* obj) const
{
    if (!obj) return nullptr;
    CNrvPrimitive* cur = obj;
    std::unordered_set<const CNrvPrimitive*> seen{cur};
    for (;;) {
        CNrvPrimitive* holder = nullptr;
        for (POSITION p = m_listObject.GetHeadPosition(); p && !holder;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (!o || o->GetKind() != PRIM_KIND_GROUP) continue;
            CObList members;
            static_cast<CNrvPGroup*>(o)->GetMembers(members);
            if (FindObjectInList(members, cur->GetNumber())) holder = o;
        }
        if (!holder) return cur;
        // Groups nested in a circle, as a damaged file may give, end the climb.
        if (holder->IsTopLevel() || !seen.insert(holder).second) return holder;
        cur = holder;
    }
}

void CNrvStyle::GetVectorObjectIds(CList<int, int>& out) const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o && o->GetKind() == PRIM_KIND_VECTOR) out.AddTail(o->GetNumber());
    }
}

// ---- Stitch order -----------------------------------------------------------------------------

void CNrvStyle::WalkStitchOrder(const IdMap&, CObList* objects, CList<int, int>* numbers, int selectedOnly) const
{
    // The set ends the walk if the out links lead back to an object already visited, which would
    // otherwise loop for ever.
    std::unordered_set<const CNrvPrimitive*> seen;
    for (CNrvPrimitive* o = GetChainHead(); o && seen.insert(o).second;) {
        if (!selectedOnly || (o->IsSelected() && o->IsVisible() && !o->IsLocked())) {
            if (objects) objects->AddTail(o);
            if (numbers) numbers->AddTail(o->GetNumber());
        }
        // This stands outside the selection test because an object in a side chain can be selected
        // while its host is not. Embedded objects are listed directly after their host, although
        // they are sewn part way through it.
        if (o->HasEmbeddedObjects()) {
            if (objects) o->AppendEmbeddedObjects(*objects);
            if (numbers) {
                if (selectedOnly) o->AppendSelectedEmbeddedNumbers(*numbers);
                else o->AppendEmbeddedNumbers(*numbers);
            }
        }
        CNrvLink* out = o->GetOutLink();
        o = out ? out->GetNextObject() : nullptr;
    }
}

void CNrvStyle::GetObjectsInStitchOrder(CObList& out) const
{
    out.RemoveAll();
    WalkStitchOrder(IdMap(), &out, nullptr, 0);
}

void CNrvStyle::GetIdsInStitchOrder(CList<int, int>& out) const
{
    out.RemoveAll();
    WalkStitchOrder(IdMap(), nullptr, &out, 0);
}

void CNrvStyle::GetSelectedIdsInStitchOrder(CList<int, int>& out) const
{
    out.RemoveAll();
    WalkStitchOrder(IdMap(), nullptr, &out, 1);
}

// Scans the stitch order from its end for a selected, visible, unlocked object, then climbs from a
// side chain to its host as long as the host passes the same test. With no such object the climb
// starts from the first object in stitch order, selected or not. Null is returned only for an
// empty chain.
CNrvPrimitive* CNrvStyle::GetLastSelectedInStitchOrder() const
{
    CObList order;
    GetObjectsInStitchOrder(order);
    if (order.IsEmpty()) return nullptr;
    auto editable = [](const CNrvPrimitive* o) {
        return o->IsSelected() && o->GetKind() != PRIM_KIND_GROUP && o->IsVisible() && !o->IsLocked();
    };
    CNrvPrimitive* taken = Prim(order.GetHead());
    for (POSITION p = order.GetTailPosition(); p;) {
        CNrvPrimitive* o = Prim(order.GetPrev(p));
        if (editable(o)) {
            taken = o;
            break;
        }
    }
    std::unordered_set<const CNrvPrimitive*> seen{taken};
    while (taken->IsEmbedded()) {
        CNrvPrimitive* host = nullptr;
        for (POSITION p = m_listObject.GetHeadPosition(); p && !host;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (o && editable(o) && o->GetNumber() == taken->GetHostNumber()) host = o;
        }
        // A host that is not editable ends the climb, so the embedded object itself is the answer.
        // The set stops hosts that name each other in a circle.
        if (!host || !seen.insert(host).second) break;
        taken = host;
    }
    return taken;
}

// ---- Insertion --------------------------------------------------------------------------------

void CNrvStyle::InsertAfterInChain(CNrvPrimitive* prev, CNrvPrimitive* obj, CList<CNrvLink*, CNrvLink*>& links)
{
    // An object placed behind a member of a side chain belongs to the same host. The host stitch
    // index is left to the caller.
    if (prev->IsEmbedded()) {
        obj->SetEmbedded(1);
        obj->SetHostNumber(prev->GetHostNumber());
    }
    // The old out link must be read before NewLink replaces it on prev. It is then moved to run
    // from obj to the old successor: with A to B through link 1, inserting X gives A to X through
    // a new link and X to B through link 1.
    CNrvLink* out = prev->GetOutLink();
    links.AddTail(NewLink(prev, obj));
    if (out) {
        Connect(out, obj, out->GetNextObject());
    } else {
        out = NewLink(obj, nullptr);
    }
    links.AddTail(out);
}

// Adds obj to the list and, if it is generated embroidery, splices it into the chain at the stitch
// cursor. On return rc covers the areas that need repainting, and it may be null. It stays empty
// when obj is null or not generated.
RECT* CNrvStyle::InsertObject(RECT* rc, CNrvPrimitive* obj, int recordUndo)
{
    RECT scratch;
    RECT& r = rc ? *rc : scratch;
    r = RECT{0, 0, 0, 0};
    if (!obj) return rc;
    UNREDO_ITEM* item = nullptr;
    UNREDO_ATOM* atom = nullptr;
    // The undo item is built before anything changes, so it receives the cursor stitch and stitch
    // total from before the insertion.
    if (recordUndo) {
        item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
        atom = new UNREDO_ATOM;
    }
    obj->SetOwner(this);
    obj->SetNumber(NextObjectId());
    m_listObject.AddTail(obj);
    // An object not yet generated joins the list only. It gets no links, selection or undo record,
    // so the records made above are freed here.
    if (!obj->IsGenerated()) {
        delete item;
        delete atom;
        return rc;
    }
    UNREDO_ATOM* changed = nullptr;
    // Only embroidery is sewn: removal unlinks nothing else, so links given to a vector or a group
    // would never be freed.
    const bool sewn = obj->GetKind() == PRIM_KIND_EMBROIDERY;
    if (sewn) {
        CList<CNrvLink*, CNrvLink*> links;
        int generated = 0;
        SpliceAtCursor(obj, r, links, changed, recordUndo, generated);
        if (generated) {
            // links holds the links the splice made or re-attached. They are regenerated after the
            // object, whose start point may have been moved by NearestPointAdjust, and the bounds
            // are taken last.
            obj->GenerateStitches();
            for (POSITION p = links.GetHeadPosition(); p;) links.GetNext(p)->Regenerate();
            obj->RecalcBounds();
        }
    }
    obj->SetSelected(1);
    if (recordUndo) {
        CountAllStitches();
        // Both atoms go in at the head, so the added atom ends up in front of the changed one.
        if (changed) item->listAtom.AddHead(changed);
        if (sewn) SetStitchCursorToObjectEnd(obj);
        atom->nKind = UNDO_ATOM_ADDED;
        atom->listObject.AddTail(obj);
        item->listAtom.AddHead(atom);
        PushUndo(0, item);
    }
    UniteFullBounds(r, obj);
    return rc;
}

// Turns the cursor into a place in the chain. On a link, N goes between the link's two objects. On
// a stitch of W, N goes before W, after W, into an existing side chain, or into a new side chain
// that splits W. links collects what the caller must regenerate; generated becomes 0 only when the
// cursor's link has no object at either end.
void CNrvStyle::SpliceAtCursor(CNrvPrimitive* N, RECT& rc, CList<CNrvLink*, CNrvLink*>& links,
                               UNREDO_ATOM*& changed, int recordUndo, int& generated)
{
    generated = 1;
    // An empty chain needs no cursor: N becomes the first object, with an open link on each side.
    CNrvPrimitive* head = GetChainHead();
    if (!head) {
        N->SetFirstInOrder(1);
        links.AddTail(NewLink(nullptr, N));
        links.AddTail(NewLink(N, nullptr));
        return;
    }
    // Storing a larger ID in the marker's WORD would lose its upper bits: 65536 would become 0,
    // which reads as no marker, and 65537 would name object 1. Such an N is sewn after the host
    // instead of inside it.
    const bool highId = N->GetNumber() > MAX_MARKER_ID;
    // The host's chain takes an object whose ID no marker can hold.
    auto afterHost = [&](CNrvPrimitive* host) { InsertAfterInChain(host, N, links); };
    // N takes the place of F as first of F's side chain.
    auto takePlace = [&](CNrvPrimitive* F) {
        N->SetEmbedded(1);
        N->SetHostNumber(F->GetHostNumber());
        N->SetHostStitchIndex(F->GetHostStitchIndex());
        N->SetEmbedAnchor(F->GetEmbedAnchor());
        if (CNrvPrimitive* host = FindObject(F->GetHostNumber())) {
            // The host stitch index is one past the marker's place in the list, hence the minus 1.
            // Rewriting the marker is what moves the side chain's entry point from F to N.
            if (POSITION m = host->FindStitchIndex(F->GetHostStitchIndex() - 1)) {
                CStitchPos s;
                host->GetStitchAt(s, m);
                s.nEmbedObject = (WORD)N->GetNumber();
                host->SetStitchAt(m, s);
            }
        }
    };

    const STITCH_CURSOR& c = m_StitchCursor;
    CNrvLink* L = nullptr;
    CNrvPrimitive* W = nullptr;
    if (c.pOwner && c.bOwnerIsLink > 0) L = static_cast<CNrvLink*>(c.pOwner);
    else if (c.pOwner && c.pos) W = static_cast<CNrvPrimitive*>(c.pOwner);
    else L = CNrvPrimitive::GetLastOfChain(head)->GetOutLink();  // no owner: after the chain's end
    // The chain's last object may lack an out link. N is then put behind it, and
    // InsertAfterInChain makes the closing link.
    if (!L && !W) {
        afterHost(CNrvPrimitive::GetLastOfChain(head));
        return;
    }

    if (L) {
        CNrvPrimitive* P = L->GetPrevObject();
        CNrvPrimitive* Q = L->GetNextObject();
        if (!P && !Q) {
            generated = 0;
            return;
        }
        // A link with no previous object and an embedded next one leads into a side chain. N must
        // therefore become what the host's marker names, and not the first object of the whole
        // design.
        if (!P && Q->IsEmbedded()) {
            CNrvPrimitive* host = FindObject(Q->GetHostNumber());
            if (highId && host) return afterHost(host);
            takePlace(Q);
            if (host) Join(N, host);
            // L is reused as the way in to N. Q still points at L until the NewLink below replaces
            // it.
            Connect(L, nullptr, N);
            links.AddTail(L);
            links.AddTail(NewLink(N, Q));
            return;
        }
        if (!P) {
            // The flag moves together with the place. GetChainHead relies on it, so Q must lose it
            // when N gains it.
            N->SetFirstInOrder(1);
            Q->SetFirstInOrder(0);
            Connect(L, nullptr, N);
            links.AddTail(L);
            links.AddTail(NewLink(N, Q));
            return;
        }
        // L is the open end of a chain. It is kept as the open end behind N, and a new link joins
        // P to N.
        if (!Q) {
            if (P->IsEmbedded()) N->SetEmbedded(1), N->SetHostNumber(P->GetHostNumber());
            Connect(L, N, nullptr);
            links.AddTail(L);
            links.AddTail(NewLink(P, N));
            return;
        }
        if (P->IsEmbedded() && Q->IsEmbedded()) N->SetEmbedded(1), N->SetHostNumber(P->GetHostNumber());
        Connect(L, P, N);
        links.AddTail(L);
        links.AddTail(NewLink(N, Q));
        return;
    }

    CStitchPosList& list = W->GetStitch()->m_listStitch;
    // S is a copy of the stitch, so changes to it take effect only through SetAt.
    CStitchPos S = list.GetAt(c.pos);
    if (W->GetObjectType() == TEXT_OBJECT_TYPE) {
        InsertAfterInChain(W, N, links);
        UniteFullBounds(rc, W);
        return;
    }
    // The object a marker stitch names, when it is a side chain of W.
    auto markerObject = [&](const CStitchPos& s) -> CNrvPrimitive* {
        // The conditions let callers use the result's in link without a null check, and keep a
        // marker that names W itself from sending N into W's own links.
        if (!s.nEmbedObject || !W->HasEmbeddedObjects()) return nullptr;
        CNrvPrimitive* e = FindObject(s.nEmbedObject);
        return e && e != W && e->GetInLink() ? e : nullptr;
    };
    // The cursor is at the start of a run. If the stitch before it is a marker, the side chain
    // named there has just been sewn, so N goes to the end of that side chain. Otherwise N goes
    // before W.
    if (S.bFirst) {
        CNrvPrimitive* E = nullptr;
        POSITION before = c.pos;
        list.GetPrev(before);
        if (before) E = markerObject(list.GetAt(before));
        if (E) {
            CNrvPrimitive* T = CNrvPrimitive::GetLastOfChain(E);
            Join(N, W);
            CNrvLink* out = T->GetOutLink();
            links.AddTail(NewLink(T, N));
            if (out) Connect(out, N, out->GetNextObject());
            else out = NewLink(N, nullptr);
            links.AddTail(out);
            return;
        }
        CNrvLink* in = W->GetInLink();
        if (W->IsEmbedded()) {
            // W is first of its side chain when its in link has no previous object. Only then does
            // the host's marker name W and need to be changed to N.
            if (in && !in->GetPrevObject()) {
                CNrvPrimitive* host = FindObject(W->GetHostNumber());
                if (highId && host) return afterHost(host);
                takePlace(W);
            } else {
                N->SetEmbedded(1);
                N->SetHostNumber(W->GetHostNumber());
            }
        } else if (W->IsFirstInOrder()) {
            W->SetFirstInOrder(0);
            N->SetFirstInOrder(1);
        }
        // The in link is kept and now ends at N, so the object before W, if there is one, needs no
        // change to its out link.
        if (in) {
            in->SetNextObject(N);
            N->SetInLink(in);
        } else {
            in = NewLink(nullptr, N);
        }
        links.AddTail(in);
        links.AddTail(NewLink(N, W));
        return;
    }
    if (S.bLast) {
        // At the last stitch before a side chain, N is sewn before E. N takes over E's index and
        // anchor, and the marker is renamed from E to N.
        if (CNrvPrimitive* E = markerObject(S)) {
            if (highId) return afterHost(W);
            Join(N, W);
            N->SetHostStitchIndex(E->GetHostStitchIndex());
            N->SetEmbedAnchor(E->GetEmbedAnchor());
            S.nEmbedObject = (WORD)N->GetNumber();
            list.SetAt(c.pos, S);
            CNrvLink* in = E->GetInLink();
            in->SetNextObject(N);
            N->SetInLink(in);
            links.AddTail(in);
            links.AddTail(NewLink(N, E));
            return;
        }
        if (W->IsEmbedded()) {
            InsertAfterInChain(W, N, links);
            N->SetHostStitchIndex(W->GetHostStitchIndex());
            N->SetEmbedAnchor(W->GetEmbedAnchor());
            return;
        }
        InsertAfterInChain(W, N, links);
        // The adjustment changes W, which has to be recorded for undo, so it is made only when
        // undo is being recorded.
        if (recordUndo) NearestPointAdjust(W, N, rc, changed);
        return;
    }
    if (highId) return afterHost(W);
    // A new side chain at S: S becomes the marker, a copy of it resumes W's stitches.
    CStitchPos resume = S;
    // With the cursor on B, the stitches A B C become A B B' C. B closes the first run and names
    // N, and B' starts the run that follows the side chain at the same point.
    resume.bFirst = 1;
    S.nEmbedObject = (WORD)N->GetNumber();
    S.bLast = 1;
    list.SetAt(c.pos, S);
    list.InsertAfter(c.pos, resume);
    W->SetHasEmbeddedObjects(1);
    Join(N, W);
    // Counts from 1 up to and including the marker. A marker that is third in the list gives 3,
    // and look-ups subtract 1 again to reach it.
    int index = 0;
    for (POSITION p = list.GetHeadPosition(); p;) {
        ++index;
        if (p == c.pos) break;
        list.GetNext(p);
    }
    N->SetEmbedAnchor(CTPoint(S.x, S.y));
    // The copy shifts every later marker of W by one.
    W->UpdateEmbedIndices();
    N->SetHostStitchIndex(index);
    links.AddTail(NewLink(nullptr, N));
    links.AddTail(NewLink(N, nullptr));
}

// Moves W's end point and N's start point to where their outlines come closest, to shorten the
// join. W is regenerated here; N gets only its new start point, since InsertObject generates it
// after the splice.
void CNrvStyle::NearestPointAdjust(CNrvPrimitive* W, CNrvPrimitive* N, RECT& rc, UNREDO_ATOM*& changed)
{
    if (!g_bClosestJoin || W->GetObjectType() == TEXT_OBJECT_TYPE || N->GetObjectType() == TEXT_OBJECT_TYPE) return;
    auto flatten = [](CNrvPrimitive* o, CList<CTPoint, CTPoint>& line) {
        CList<CTPoint, CTPoint> ctrl;
        int closed = 0;
        o->GetControlPoints(ctrl, closed);
        if (ctrl.IsEmpty()) return;
        g_TBCurveToLine(ctrl, line, closed);
        // A closed outline repeats its first point at the end, so that the closing edge also
        // counts in the distance search.
        if (closed && !line.IsEmpty()) line.AddTail(line.GetHead());
    };
    CList<CTPoint, CTPoint> a, b;
    flatten(W, a);
    flatten(N, b);
    if (a.IsEmpty() || b.IsEmpty()) return;
    CTPoint pa, pb;
    g_GetTwoPolylineOfMinDis(a, b, pa, pb);
    CTPoint end;
    W->GetEndPoint(end);
    // W is copied with its stitches before its end point moves, so undo can bring back the old
    // state. If the end already lies on the nearest point, W is left alone and no changed atom is
    // made.
    if (end.x != pa.x || end.y != pa.y) {
        changed = new UNREDO_ATOM;
        changed->nKind = UNDO_ATOM_CHANGED;
        CNrvPrimitive* copy = nullptr;
        W->CloneWithStitches(&copy);
        if (copy) changed->listObject.AddTail(copy);
        W->SetEndPoint(pa);
        W->GenerateStitches();
        UniteFullBounds(rc, W);
    }
    N->SetStartPoint(pb);
}

// Places obj directly behind prev and ignores the stitch cursor, without an undo record. Only with
// a null prev does the cursor decide, through InsertObject.
void CNrvStyle::InsertObjectAfter(CNrvPrimitive* prev, CNrvPrimitive* obj)
{
    if (!obj) return;
    if (!prev) {
        RECT scratch;
        InsertObject(&scratch, obj, 0);
        return;
    }
    obj->SetOwner(this);
    obj->SetNumber(NextObjectId());
    m_listObject.AddTail(obj);
    CList<CNrvLink*, CNrvLink*> links;
    InsertAfterInChain(prev, obj, links);
    obj->GenerateStitches();
    for (POSITION p = links.GetHeadPosition(); p;) links.GetNext(p)->Regenerate();
    obj->RecalcBounds();
}

// Unlike InsertObjectAfter, this does not generate obj's stitches, only those of the links around
// it. A null prev puts obj at the front of the whole chain.
void CNrvStyle::AppendChainedObject(CNrvPrimitive* prev, CNrvPrimitive* obj)
{
    if (!obj) return;
    obj->SetOwner(this);
    obj->SetNumber(NextObjectId());
    m_listObject.AddTail(obj);
    CList<CNrvLink*, CNrvLink*> links;
    if (prev) {
        // The object is already in the list, so GetChainHead may return obj itself if its first
        // flag was set beforehand. The comparison keeps it from being linked to itself.
        InsertAfterInChain(prev, obj, links);
    } else if (CNrvPrimitive* head = GetChainHead(); head && head != obj) {
        head->SetFirstInOrder(0);
        obj->SetFirstInOrder(1);
        CNrvLink* in = head->GetInLink();
        if (in) Connect(in, nullptr, obj);
        else in = NewLink(nullptr, obj);
        links.AddTail(in);
        links.AddTail(NewLink(obj, head));
    } else {
        obj->SetFirstInOrder(1);
        links.AddTail(NewLink(nullptr, obj));
        links.AddTail(NewLink(obj, nullptr));
    }
    for (POSITION p = links.GetHeadPosition(); p;) links.GetNext(p)->Regenerate();
    obj->RecalcBounds();
}

// Adds a selected curve to the list only: it gets no links and no undo record. The returned
// position lets the caller reach the new object, as AddCurveWithVectorPara does.
POSITION CNrvStyle::AddCurveFromPoints(CList<CTPoint, CTPoint>& points, int closed)
{
    CNrvPrimitive* c = closed ? static_cast<CNrvPrimitive*>(new CNrvPCloseCurve(this, points, 60))
                              : static_cast<CNrvPrimitive*>(new CNrvPOpenCurve(this, points, 55));
    c->SetNumber(NextObjectId());
    c->SetSelected(1);
    c->RecalcBounds();
    return m_listObject.AddTail(c);
}

POSITION CNrvStyle::AddCurveWithVectorPara(CList<CTPoint, CTPoint>& points, int closed, CVectorPara para)
{
    const POSITION pos = AddCurveFromPoints(points, closed);
    Prim(m_listObject.GetAt(pos))->SetVectorPara(para);
    return pos;
}

void CNrvStyle::AddShapeObject(CNrvPrimitive* obj, int recordUndo)
{
    if (!obj) return;
    // Created before the selection and the list change, so that it takes the earlier cursor stitch
    // and total.
    UNREDO_ITEM* item = recordUndo ? new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal) : nullptr;
    DeselectAll();
    obj->SetOwner(this);
    m_listObject.AddTail(obj);
    obj->SetNumber(NextObjectId());
    obj->SetSelected(1);
    obj->RecalcBounds();
    m_bShowVector = 1;
    if (item) {
        auto* atom = new UNREDO_ATOM;
        atom->nKind = UNDO_ATOM_ADDED;
        atom->listObject.AddTail(obj);
        item->listAtom.AddHead(atom);
        PushUndo(0, item);
    }
}

// ---- Leaving the list -------------------------------------------------------------------------

void CNrvStyle::RemoveObjectFromList(CNrvPrimitive* obj)
{
    if (!obj) return;
    // The entry of this very object: a damaged file may give two objects one ID.
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const POSITION here = p;
        if (m_listObject.GetNext(p) == obj) {
            m_listObject.RemoveAt(here);
            break;
        }
    }
    // There is no break here, so repeated entries for obj in the selection order go as well. A
    // pointer left behind would dangle once the object is deleted.
    for (POSITION p = m_listSelectOrder.GetHeadPosition(); p;) {
        const POSITION here = p;
        if (m_listSelectOrder.GetNext(p) == obj) m_listSelectOrder.RemoveAt(here);
    }
}

// Unlinks and delists obj but does not free it, so it stays with the caller. Unlinking comes first
// because it still finds hosts and side chains through the list.
void CNrvStyle::RemoveObject(CNrvPrimitive* obj)
{
    if (!obj) return;
    if (obj->GetKind() == PRIM_KIND_EMBROIDERY && obj->IsGenerated()) UnlinkObjectForRemoval(obj);
    RemoveObjectFromList(obj);
}

// Frees obj without touching the chain. An object that has links must be unlinked first, or its
// neighbours' links would go on pointing at it.
void CNrvStyle::DeleteObject(CNrvPrimitive* obj)
{
    if (!obj) return;
    RemoveObjectFromList(obj);
    delete obj;
}

// Dissolves the group: its members stay in the list and become top level. The group object is not
// freed here.
void CNrvStyle::RemoveGroupObject(CNrvPGroup* group)
{
    if (!group) return;
    group->SetSelected(0);
    group->SetMembersTopLevel(1);
    RemoveObjectFromList(group);
}

void CNrvStyle::DeleteSelectedGuideLines(DRAW_PARA* dp)
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        // p has already moved to the next entry when the current one is deleted, so the removal
        // does not disturb the loop.
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!o || o->GetKind() != PRIM_KIND_GUIDELINE || !o->IsSelected()) continue;
        auto* g = static_cast<CNrvPGuideLine*>(o);
        if (dp) g->DrawLine(dp);
        DeleteObject(g);
    }
}

void CNrvStyle::RemoveCentreGuideLines()
{
    g_bShowCenterGuideLine = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o && o->GetKind() == PRIM_KIND_GUIDELINE && static_cast<CNrvPGuideLine*>(o)->IsCenterLine()) DeleteObject(o);
    }
}

// ---- Unlinking --------------------------------------------------------------------------------

void CNrvStyle::UnlinkObjectForRemoval(CNrvPrimitive* obj) { UnlinkObject(obj, 1); }
void CNrvStyle::UnlinkObjectStitches(CNrvPrimitive* obj) { UnlinkObject(obj, 0); }

// The objects at either end are not told, so callers must replace or clear their in and out links
// themselves.
void CNrvStyle::FreeLink(CNrvLink* link)
{
    if (!link) return;
    // The cursor never keeps pointing into a freed link.
    if (m_StitchCursor.pOwner == link) ResetCursorRecord(m_StitchCursor);
    delete link;
}

// Takes O out of its chain and closes the gap. Side chains sewn into O move up into its place. The
// cases are: O with side chains, O first of a side chain, O first of the design, and the rest.
// With removal 0, O is left alone unless it has both links, and its own marker stitches stay.
void CNrvStyle::UnlinkObject(CNrvPrimitive* O, int removal)
{
    if (!O) return;
    CNrvLink* I = O->GetInLink();
    CNrvLink* U = O->GetOutLink();
    if (!removal && (!I || !U)) return;
    // Only side chains need the lookup by ID: a plain object leaves without it, so taking many
    // objects out one by one stays linear.
    std::optional<IdMap> ids;
    auto find = [&](int n) -> CNrvPrimitive* {
        if (!ids) ids = BuildIdMap();
        auto it = ids->find(n);
        return it == ids->end() ? nullptr : it->second;
    };
    // Must be found while the links are intact. When O is embedded but not first, this object
    // supplies the side chain's index and anchor.
    CNrvPrimitive* first = CNrvPrimitive::GetFirstOfChain(O);

    // 1. The side chains sewn into O, in stitch order.
    std::vector<CNrvPrimitive*> R;
    if (O->HasEmbeddedObjects()) {
        // Starting with O in the set stops a damaged side chain that leads back to O from listing
        // O among its own replacements.
        std::unordered_set<const CNrvPrimitive*> seen{O};
        const CStitchPosList& list = O->GetStitch()->m_listStitch;
        for (POSITION p = list.GetHeadPosition(); p;) {
            const WORD n = list.GetNext(p).nEmbedObject;
            if (!n) continue;
            CNrvPrimitive* cur = find(n);
            CNrvPrimitive* last = nullptr;
            while (cur && seen.insert(cur).second) {
                R.push_back(cur);
                // Each object's in link is freed as it is reached, and the predecessor's pointer
                // to that link is cleared first. The out link can therefore still be followed to
                // the next object; only the last one is left over and is freed after the loop.
                CNrvLink* in = cur->GetInLink();
                if (in && in->GetPrevObject() && in->GetPrevObject()->GetOutLink() == in)
                    in->GetPrevObject()->SetOutLink(nullptr);
                FreeLink(in);
                cur->SetInLink(nullptr);
                last = cur;
                CNrvLink* out = cur->GetOutLink();
                cur = out ? out->GetNextObject() : nullptr;
            }
            if (last) {
                CNrvLink* out = last->GetOutLink();
                if (out && out->GetNextObject() && out->GetNextObject()->GetInLink() == out)
                    out->GetNextObject()->SetInLink(nullptr);
                FreeLink(out);
                last->SetOutLink(nullptr);
            }
        }
    }

    if (!R.empty()) {
        // 2. The side chains take O's place in O's chain.
        CNrvPrimitive* prev = nullptr;
        for (size_t k = 0; k < R.size(); ++k) {
            CNrvPrimitive* r = R[k];
            CNrvLink* l = nullptr;
            if (k == 0) {
                l = I ? I : NewLink(nullptr, r);
                Connect(l, l->GetPrevObject(), r);
            } else {
                l = NewLink(prev, r);
            }
            l->SetSelected(0);
            prev = r;
        }
        CNrvLink* tail = U ? U : NewLink(prev, nullptr);
        Connect(tail, prev, tail->GetNextObject());
        tail->SetSelected(0);
        // If O is itself in a side chain, the moved objects join its host. If not, they become
        // plain chain objects, and the first one takes over the flag when O led the design.
        if (O->IsEmbedded()) {
            for (CNrvPrimitive* r : R) {
                r->SetEmbedded(1);
                r->SetHostNumber(O->GetHostNumber());
                r->SetHostStitchIndex(first->GetHostStitchIndex());
                r->SetEmbedAnchor(first->GetEmbedAnchor());
            }
            if (first == O) {
                // The host's marker names O only if O is first of its side chain. It must now name
                // the first of the moved objects, or the side chain could no longer be found.
                if (CNrvPrimitive* host = find(O->GetHostNumber())) {
                    if (POSITION m = host->FindStitchIndex(O->GetHostStitchIndex() - 1)) {
                        CStitchPos s;
                        host->GetStitchAt(s, m);
                        // R.front() was found by a marker word of O, so its ID fits one.
                        s.nEmbedObject = (WORD)R.front()->GetNumber();
                        host->SetStitchAt(m, s);
                    }
                }
            }
        } else {
            for (CNrvPrimitive* r : R) ClearHost(r);
            if (O->IsFirstInOrder()) R.front()->SetFirstInOrder(1);
        }
        for (CNrvPrimitive* r : R) r->UpdateLinks();
        if (removal) {
            CStitchPosList& list = O->GetStitch()->m_listStitch;
            for (POSITION p = list.GetHeadPosition(); p;) {
                const POSITION here = p;
                // A marker is followed by a copy of itself, so removing the marker restores the
                // run: A B B' C becomes A B' C.
                if (list.GetNext(p).nEmbedObject) list.RemoveAt(here);
            }
            O->SetHasEmbeddedObjects(0);
        }
    } else if (O->IsEmbedded() && I && !I->GetPrevObject()) {
        // 3. O is first of its side chain.
        CNrvPrimitive* host = find(O->GetHostNumber());
        POSITION marker = host ? host->FindStitchIndex(O->GetHostStitchIndex() - 1) : nullptr;
        CNrvPrimitive* Y = U ? U->GetNextObject() : nullptr;
        // The successor can be named by the marker, so it inherits O's index and anchor as well as
        // the in link. The host's stitches remain split at the same place.
        if (Y && Y->GetNumber() <= MAX_MARKER_ID) {
            FreeLink(U);
            Y->SetHostStitchIndex(O->GetHostStitchIndex());
            Y->SetEmbedAnchor(O->GetEmbedAnchor());
            if (marker) {
                CStitchPos s;
                host->GetStitchAt(s, marker);
                s.nEmbedObject = (WORD)Y->GetNumber();
                host->SetStitchAt(marker, s);
            }
            Connect(I, nullptr, Y);
            I->SetSelected(0);
            I->Regenerate();
        } else {
            FreeLink(I);
            FreeLink(U);
            if (Y) Y->SetInLink(nullptr);
            if (marker) {
                CStitchPosList& list = host->GetStitch()->m_listStitch;
                CStitchPos s = list.GetAt(marker);
                // With nothing left to name, the marker becomes an ordinary stitch again and the
                // copy behind it is dropped, so A B B' C returns to A B C. The host's embed
                // indices are updated afterwards because the later markers have moved.
                s.nEmbedObject = 0;
                s.bFirst = s.bLast = 0;
                if (removal && (s.nAttrCode == 26 || s.nAttrCode == 27)) s.nAttrCode = 0;
                list.SetAt(marker, s);
                POSITION copy = marker;
                list.GetNext(copy);
                if (copy) {
                    list.RemoveAt(copy);
                    POSITION after = marker;
                    list.GetNext(after);
                    if (removal && after && list.GetAt(after).nFuncCode == 11) list.RemoveAt(after);
                }
                if (!host->HasMarkerStitches()) host->SetHasEmbeddedObjects(0);
                host->UpdateEmbedIndices();
            }
            // A marker word cannot name Y: the rest of the side chain is sewn after the host.
            if (Y && host) MoveChainAfter(Y, host);
        }
    } else if (O->IsFirstInOrder() && !O->IsEmbedded()) {
        // U is kept as the open start of the chain and now leads to Y, which takes the first flag.
        // With no successor the chain is empty and U is freed.
        CNrvPrimitive* Y = U ? U->GetNextObject() : nullptr;
        FreeLink(I);
        if (Y) {
            U->SetSelected(0);
            U->SetPrevObject(nullptr);
            U->Regenerate();
            Y->SetFirstInOrder(1);
        } else {
            FreeLink(U);
        }
        O->SetFirstInOrder(0);
    } else {
        // In the middle of a chain the out link is kept and its start is moved back to X, so Y's
        // in link stays valid. If O had no out link, X becomes the open end.
        CNrvPrimitive* X = I ? I->GetPrevObject() : nullptr;
        FreeLink(I);
        if (U) {
            Connect(U, X, U->GetNextObject());
            U->SetSelected(0);
            U->Regenerate();
        } else if (X) {
            X->SetOutLink(nullptr);
        }
    }
    O->SetInLink(nullptr);
    O->SetOutLink(nullptr);
    if (!removal) O->SetFirstInOrder(0);
}

// Joins the chain that starts at first to the chain of host, directly behind host: H to K with Y,
// Z moved gives H to Y to Z to K. The caller must already have cleared first's in link.
void CNrvStyle::MoveChainAfter(CNrvPrimitive* first, CNrvPrimitive* host)
{
    // The end must be found before the chains are joined. After that, the walk would run on into
    // the objects that used to follow host.
    CNrvPrimitive* last = CNrvPrimitive::GetLastOfChain(first);
    std::unordered_set<const CNrvPrimitive*> seen;
    for (CNrvPrimitive* o = first; o && seen.insert(o).second;) {
        if (host->IsEmbedded()) {
            o->SetEmbedded(1);
            o->SetHostNumber(host->GetHostNumber());
            o->SetHostStitchIndex(0);
        } else {
            ClearHost(o);
        }
        if (o == last) break;
        o = o->GetOutLink() ? o->GetOutLink()->GetNextObject() : nullptr;
    }
    // Both out links are read first because NewLink replaces the host's. The host's old link then
    // carries on from last to the old successor, which leaves last's own link to be freed.
    CNrvLink* hostOut = host->GetOutLink();
    CNrvLink* lastOut = last->GetOutLink();
    CNrvLink* in = NewLink(host, first);
    if (hostOut) {
        Connect(hostOut, last, hostOut->GetNextObject());
        if (lastOut != hostOut) FreeLink(lastOut);
    } else if (!lastOut) {
        NewLink(last, nullptr);
    }
    in->Regenerate();
    if (last->GetOutLink()) last->GetOutLink()->Regenerate();
}

// ---- Deleting the selection -------------------------------------------------------------------

void CNrvStyle::RemoveForDelete(CNrvPrimitive* o, UNREDO_ATOM* atom)
{
    // Recorded before the switch, so a group is already in the atom when its members are taken. A
    // group nested inside itself is then skipped and the recursion ends. The objects are not
    // freed, since the undo record keeps them.
    atom->listObject.AddTail(o);
    switch (o->GetKind()) {
    case PRIM_KIND_EMBROIDERY:
        if (o->IsGenerated()) UnlinkObjectForRemoval(o);
        RemoveObjectFromList(o);
        break;
    case PRIM_KIND_VECTOR:
        RemoveObjectFromList(o);
        atom->bVectorRemoved = 1;
        break;
    case PRIM_KIND_GROUP:
        DeleteObjectRecursive(static_cast<CNrvPGroup*>(o), atom);
        break;
    default:
        RemoveObjectFromList(o);
        break;
    }
}

// Takes the members out first, nested groups included, and the group itself last. The member list
// is a separate copy, so delisting members does not affect the loop.
void CNrvStyle::DeleteObjectRecursive(CNrvPGroup* group, UNREDO_ATOM* atom)
{
    if (!group || !atom) return;
    CObList members;
    group->GetMembers(members);
    for (POSITION p = members.GetHeadPosition(); p;) {
        CNrvPrimitive* m = Prim(members.GetNext(p));
        // A member already gone from the design is not taken twice.
        if (!m || FindObjectInList(atom->listObject, m->GetNumber()) == m) continue;
        RemoveForDelete(m, atom);
    }
    RemoveObjectFromList(group);
}

void CNrvStyle::DeleteSelected()
{
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    // The stitched objects, the vector IDs and the cursor restore position are gathered before the
    // first removal, while the chain and the list are still whole.
    CollectStitchedObjectInfo(atom->listInfo);
    GetVectorObjectIds(atom->listVectorIds);
    POSITION restore = nullptr;
    FindCursorRestorePos(restore);
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        // A group member that is not top level is skipped even when selected. It leaves only
        // together with its group.
        if (!o || !o->IsSelected() || !o->IsTopLevel() || !o->IsVisible() || o->IsLocked()) continue;
        // Guide lines have a delete command of their own.
        if (o->GetKind() == PRIM_KIND_GUIDELINE) continue;
        const int group = o->GetKind() == PRIM_KIND_GROUP;
        if (group) atom->bGroup = 1;
        RemoveForDelete(o, atom);
        // Removing a group also delists its members, and one of them may be the entry p points to.
        // The scan restarts from the head, and it ends because each restart follows the removal of
        // a group.
        if (group) p = m_listObject.GetHeadPosition();
    }
    atom->nKind = UNDO_ATOM_REMOVED;
    item->listAtom.AddHead(atom);
    PushUndo(1, item);
    m_listSelectOrder.RemoveAll();
    // The recount comes before the cursor is placed, because the fallback passes the stitch total.
    CountAllStitches();
    if (restore) SetStitchCursorToPos(restore);
    else LocateCursorStitch(m_nStitchTotal);
}

// Deletes one object whether or not it is selected, with a single undo item. The object passes to
// the undo record and is not freed. A group is not descended into here, unlike in DeleteSelected.
void CNrvStyle::DeleteObjectWithUndo(CNrvPrimitive* obj)
{
    if (!obj) return;
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CollectStitchedObjectInfo(atom->listInfo);
    GetVectorObjectIds(atom->listVectorIds);
    POSITION restore = nullptr;
    FindCursorRestorePos(restore);
    atom->listObject.AddTail(obj);
    if (obj->GetKind() == PRIM_KIND_EMBROIDERY) {
        // Unlinking must come before delisting, because the look-ups by ID for hosts and side
        // chains read the object list.
        if (obj->IsGenerated()) UnlinkObjectForRemoval(obj);
    } else if (obj->GetKind() == PRIM_KIND_VECTOR) {
        atom->bVectorRemoved = 1;
    }
    RemoveObjectFromList(obj);
    atom->nKind = UNDO_ATOM_REMOVED;
    item->listAtom.AddHead(atom);
    PushUndo(1, item);
    CountAllStitches();
    if (restore) SetStitchCursorToPos(restore);
    else LocateCursorStitch(m_nStitchTotal);
}
