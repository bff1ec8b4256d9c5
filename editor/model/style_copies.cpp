// Copies that bring their own stitches: splicing one into the stitch chain, taking a copied host's
// side chains along, and the batch insertion behind paste, duplicate, copy steps and the return
// and repeat stitch copies.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/group.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"

namespace {

// A marker stitch holds an object ID in 16 bits.
constexpr int MAX_MARKER_ID = 0xFFFF;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// Sets both directions of the connection. Either end may be null, for the open links at the start
// and end of a chain. A former neighbour of l keeps its own pointer to l, so the caller has to
// give it a new link.
void Connect(CNrvLink* l, CNrvPrimitive* a, CNrvPrimitive* b)
{
    l->SetPrevObject(a);
    l->SetNextObject(b);
    if (a) a->SetOutLink(l);
    if (b) b->SetInLink(l);
}

bool IsStitched(const CNrvPrimitive* o) { return o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated(); }

}  // namespace

// Lookup state for one InsertCopyBatch run. byId is keyed by the IDs the copies came with and is
// filled before any renumbering, so old references still resolve later. Copies sharing an ID stay
// in list order, and placed keeps one from being handed out twice.
struct CNrvStyle::WaitingCopies {
    std::unordered_map<int, std::vector<CNrvPrimitive*>> byId;
    std::unordered_set<const CNrvPrimitive*> placed;
};

// Finds a copy by its old ID but does not mark it. The caller must follow up with MarkCopyPlaced,
// or the next call returns the same copy. With two copies of ID 7, the second comes out once the
// first is marked.
CNrvPrimitive* CNrvStyle::TakeWaitingCopy(const CObList& copies, int oldId)
{
    if (m_pWaiting) {
        auto it = m_pWaiting->byId.find(oldId);
        if (it == m_pWaiting->byId.end()) return nullptr;
        for (CNrvPrimitive* o : it->second)
            if (!m_pWaiting->placed.count(o)) return o;
        return nullptr;
    }
    // Outside a batch: the first copy with that ID that the design does not hold yet.
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(copies.GetNext(p));
        if (o && o->GetNumber() == oldId && !m_listObject.Find(o)) return o;
    }
    return nullptr;
}

// Does nothing outside a batch, where TakeWaitingCopy tests membership of m_listObject instead.
void CNrvStyle::MarkCopyPlaced(CNrvPrimitive* obj)
{
    if (m_pWaiting) m_pWaiting->placed.insert(obj);
}

// ---- One copy ---------------------------------------------------------------------------------

void CNrvStyle::InsertCopiedObject(CObList& copies, CNrvPrimitive* obj, CList<CPoint, CPoint>& numberMap,
                                   CNrvPrimitive* predecessor, const STITCH_CURSOR* cursor)
{
    if (!obj) return;
    // Asked before obj joins m_listObject, so the answer describes the design without the copy.
    const bool hasHead = predecessor || GetChainHead() != nullptr;
    // SetNumber overwrites the old ID, so it is kept for the map, whose points hold the old ID in
    // x and the new one in y.
    const int oldId = obj->GetNumber();
    obj->SetNumber(NextObjectId());
    numberMap.AddTail(CPoint(oldId, obj->GetNumber()));
    m_listObject.AddTail(obj);
    MarkCopyPlaced(obj);

    // With a predecessor the cursor plays no part: the copy goes directly behind that object.
    if (predecessor) {
        // A copy placed behind a side chain object joins the same side chain, so it takes over
        // that object's host.
        if (predecessor->IsEmbedded()) {
            obj->SetEmbedded(1);
            obj->SetHostNumber(predecessor->GetHostNumber());
        }
        // The existing out link is reused for the stretch after the copy: A -T-> B becomes A -L->
        // obj -T-> B. If the predecessor had no out link, a new one with an open end closes the
        // chain.
        CNrvLink* T = predecessor->GetOutLink();
        CNrvLink* L = NewLink(predecessor, obj);
        if (T) Connect(T, obj, T->GetNextObject());
        else T = NewLink(obj, nullptr);
        // Both links are regenerated after their ends are final.
        L->Regenerate();
        T->Regenerate();
        // Side chains are adopted after obj has its new number, because AdoptEmbeddedCopies writes
        // that number into them as their host number.
        if (obj->HasEmbeddedObjects()) AdoptEmbeddedCopies(copies, obj);
        obj->SetSelected(1);
        return;
    }

    CList<CNrvLink*, CNrvLink*> links;
    // The first object of an empty chain gets two open links, one leading in and one leading out.
    if (!hasHead) {
        obj->SetFirstInOrder(1);
        links.AddTail(NewLink(nullptr, obj));
        links.AddTail(NewLink(obj, nullptr));
    } else {
        STITCH_CURSOR saved;
        // The caller's cursor stands in for the design's own during the splice, and the saved
        // record is put back straight after it.
        if (cursor) {
            saved = m_StitchCursor;
            m_StitchCursor = *cursor;
        }
        RECT rc{0, 0, 0, 0};
        UNREDO_ATOM* changed = nullptr;
        int spliced = 1;
        SpliceAtCursor(obj, rc, links, changed, 0, spliced);
        if (cursor) m_StitchCursor = saved;
        if (!spliced && !obj->GetInLink() && !obj->GetOutLink()) {
            // A cursor link that leads nowhere: the copy goes after the chain's last object.
            if (CNrvPrimitive* head = GetChainHead()) InsertAfterInChain(CNrvPrimitive::GetLastOfChain(head), obj, links);
        }
    }
    for (POSITION p = links.GetHeadPosition(); p;) links.GetNext(p)->Regenerate();
    obj->RecalcBounds();
    obj->SetSelected(1);
    if (obj->HasEmbeddedObjects()) AdoptEmbeddedCopies(copies, obj);
}

// Turns the old IDs in the host's marker stitches into the new numbers of the adopted copies, and
// builds each side chain's links on the way. It calls itself for hosts nested inside a side chain,
// so the host must already carry its final number.
void CNrvStyle::AdoptEmbeddedCopies(CObList& copies, CNrvPrimitive* host)
{
    if (!host) return;
    CStitchPosList& list = host->GetStitch()->m_listStitch;
    bool tookOver = false;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const POSITION here = p;
        // s is a copy of the stitch, so changes take effect through SetAt at here. After GetNext,
        // p already stands on the stitch following the marker, which is the one removed when the
        // side chain is dropped.
        CStitchPos s = list.GetNext(p);
        if (!s.nEmbedObject) continue;
        CNrvPrimitive* X = TakeWaitingCopy(copies, s.nEmbedObject);
        // A side chain whose copy is missing, or whose new ID no marker can hold, is dropped from
        // the host: the marker and the stitch resuming after it go.
        if (!X || X == host || m_nLastObjectId + 1 > MAX_MARKER_ID) {
            s.nEmbedObject = 0;
            list.SetAt(here, s);
            if (p) {
                const POSITION resume = p;
                // p moves on before the removal, so the loop does not continue from a deleted
                // position.
                list.GetNext(p);
                list.RemoveAt(resume);
            }
            continue;
        }
        tookOver = true;
        X->SetNumber(NextObjectId());
        // The check above keeps the number within 16 bits. 65536 would be cut to 0 here, and 0
        // reads as a stitch without a side chain.
        s.nEmbedObject = (WORD)X->GetNumber();
        list.SetAt(here, s);
        m_listObject.AddTail(X);
        MarkCopyPlaced(X);
        CNrvLink* I = new CNrvLink(this);
        I->SetPrevObject(nullptr);
        for (;;) {
            X->SetEmbedded(1);
            X->SetHostNumber(host->GetNumber());
            Connect(I, I->GetPrevObject(), X);
            I->Regenerate();
            // A nested host takes its own side chains before this chain goes on, and the copies it
            // takes are marked as placed.
            if (X->HasEmbeddedObjects()) AdoptEmbeddedCopies(copies, X);
            CNrvLink* N = new CNrvLink(this);
            N->SetNextObject(nullptr);
            Connect(N, X, nullptr);
            X->SetSelected(1);
            // The follower is named by the ID it came with, so it is looked up among the copies
            // still waiting. Zero or an ID with no waiting copy ends the side chain.
            CNrvPrimitive* next = X->GetNextNumber() ? TakeWaitingCopy(copies, X->GetNextNumber()) : nullptr;
            if (next && next != host) {
                next->SetNumber(NextObjectId());
                m_listObject.AddTail(next);
                MarkCopyPlaced(next);
                // N becomes the link into the next object and is regenerated there, once its far
                // end is known. The last N is regenerated after the loop instead.
                I = N;
                X = next;
                continue;
            }
            N->Regenerate();
            N->SetSelected(1);
            break;
        }
    }
    // The indices are updated once, after the markers are rewritten and dropped stitches are gone.
    // A host that took over no side chain loses its flag.
    if (tookOver) host->UpdateEmbedIndices();
    else host->SetHasEmbeddedObjects(0);
    if (list.IsEmpty()) host->SetHasEmbeddedObjects(0);
}

// ---- The batch --------------------------------------------------------------------------------

CNrvPrimitive* CNrvStyle::InsertCopyBatch(CObList& copies, CList<int, int>& ids, CList<CPoint, CPoint>& numberMap,
                                          CNrvPrimitive* firstPredecessor, UNREDO_ATOM* atom,
                                          const STITCH_CURSOR* cursor, int anchoredOnly)
{
    // Lives on the stack, and m_pWaiting points at it during the two splicing passes. An early
    // return between setting and clearing that pointer would leave it dangling.
    WaitingCopies waiting;
    // The whole index must be complete before the first renumbering, since group members, hosts
    // and markers all refer to copies by old IDs.
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        c->SetOwner(this);
        c->SetFirstInOrder(0);
        atom->listObject.AddTail(c);
        waiting.byId[c->GetNumber()].push_back(c);
    }
    // Unlike TakeWaitingCopy, this also returns copies already placed, so a host is found whether
    // or not it has been spliced in yet.
    auto firstWithId = [&](int id) -> CNrvPrimitive* {
        auto it = waiting.byId.find(id);
        return it == waiting.byId.end() ? nullptr : it->second.front();
    };
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (c->GetKind() != PRIM_KIND_GROUP) continue;
        auto* g = static_cast<CNrvPGroup*>(c);
        // Member pointers are rebuilt from the old member numbers, so a copied group refers to
        // objects of this batch. The numbers themselves are rewritten at the end.
        g->RemoveAllMembers();
        for (POSITION q = g->GetMemberNumbers().GetHeadPosition(); q;)
            if (CNrvPrimitive* m = firstWithId(g->GetMemberNumbers().GetNext(q)); m && m != g) g->AddMember(m);
    }

    // The placed copies chain only behind an anchor; without one they are appended unchained.
    const bool splice = !anchoredOnly || (firstPredecessor && !ids.IsEmpty());
    m_pWaiting = &waiting;
    CNrvPrimitive* prev = firstPredecessor;
    CNrvPrimitive* lastSpliced = nullptr;
    bool first = true;
    for (POSITION p = splice ? ids.GetHeadPosition() : nullptr; p;) {
        CNrvPrimitive* c = TakeWaitingCopy(copies, ids.GetNext(p));
        if (!c || !IsStitched(c)) continue;
        // A side chain object whose host is in the batch is left for that host's markers to bring
        // in. Without the host it becomes an ordinary chain object, with -1 as its host number.
        if (c->IsEmbedded()) {
            CNrvPrimitive* host = firstWithId(c->GetHostNumber());
            if (host && host != c) continue;  // comes with its host
            c->SetEmbedded(0);
            c->SetHostNumber(-1);
        }
        // The first copy goes behind the given predecessor, or to the cursor if that is null, and
        // each later one goes behind the copy before it. IDs 5, 8, 9 thus end up as 5, 8, 9 in the
        // chain.
        InsertCopiedObject(copies, c, numberMap, first ? firstPredecessor : prev, cursor);
        first = false;
        prev = lastSpliced = c;
    }
    // Stitched copies that neither the walk nor a host took in (a host copy whose markers miss
    // them, copies missing from the ID list) join the chain at the top level after the last one.
    for (POSITION p = splice ? copies.GetHeadPosition() : nullptr; p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (!IsStitched(c) || waiting.placed.count(c)) continue;
        c->SetEmbedded(0);
        c->SetHostNumber(-1);
        // The last copy may itself be embedded, as happens when the predecessor lies in a side
        // chain. The climb through host numbers finds the top level object to continue behind, and
        // seen stops it if hosts refer to each other in a circle.
        CNrvPrimitive* after = lastSpliced;
        std::unordered_set<const CNrvPrimitive*> seen;
        while (after && after->IsEmbedded() && seen.insert(after).second) {
            CNrvPrimitive* h = FindObject(after->GetHostNumber());
            if (!h) break;
            after = h;
        }
        // The climb ended without reaching the top level, so this object cannot serve as the place
        // to continue from.
        if (after && after->IsEmbedded()) after = nullptr;
        InsertCopiedObject(copies, c, numberMap, after ? after : (first ? firstPredecessor : nullptr), cursor);
        first = false;
        lastSpliced = c;
    }
    // From here on TakeWaitingCopy falls back to searching the list it is given.
    m_pWaiting = nullptr;

    // The rest is appended without links: groups, other kinds of object, embroidery not yet
    // generated, and every copy when splice is false.
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (waiting.placed.count(c)) continue;
        // InsertStitchOrderEntry is called while c still has its old ID, so the coming number is
        // worked out ahead and passed separately.
        const int newId = m_nLastObjectId + 1;
        if (c->GetKind() == PRIM_KIND_EMBROIDERY) InsertStitchOrderEntry(c, newId, numberMap);
        c->SetNumber(NextObjectId());
        m_listObject.AddTail(c);
        waiting.placed.insert(c);
    }
    // Group member numbers can be written now that every copy has its final number.
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (c->GetKind() != PRIM_KIND_GROUP) continue;
        auto* g = static_cast<CNrvPGroup*>(c);
        CObList members;
        g->GetMembers(members);
        g->GetMemberNumbers().RemoveAll();
        for (POSITION q = members.GetHeadPosition(); q;) g->GetMemberNumbers().AddTail(Prim(members.GetNext(q))->GetNumber());
    }
    atom->nKind = UNDO_ATOM_ADDED;
    return lastSpliced;
}

// ---- The commands -----------------------------------------------------------------------------

void CNrvStyle::PasteObjects(CObList& objects, CList<int, int>& ids)
{
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;

    // The first stitch of the first listed stitched copy, where placement 3 puts the paste.
    bool hasAnchor = false;
    CStitchPos anchor;
    // The anchor is looked up by old ID, so this has to come before InsertCopyBatch renumbers the
    // copies.
    for (POSITION p = ids.GetHeadPosition(); p && !hasAnchor;) {
        CNrvPrimitive* c = FindObjectInList(objects, ids.GetNext(p));
        if (c && IsStitched(c) && c->GetStitchCount() > 0) {
            c->GetFirstStitch(anchor);
            hasAnchor = true;
        }
    }
    CRect pasted;
    pasted.SetRectEmpty();
    for (POSITION p = objects.GetHeadPosition(); p;) {
        RECT r;
        Prim(objects.GetNext(p))->GetBounds(r);
        pasted.UnionRect(pasted, CRect(r));
    }

    CList<CPoint, CPoint> numberMap;
    InsertCopyBatch(objects, ids, numberMap, nullptr, atom);

    int dx = 0, dy = 0;
    const int valid = m_StitchCursor.bValid;
    const CTPoint at = GetCursorPosition();
    switch (g_nPastePlaceType) {
    case 1:
        dx = dy = 2000;
        break;
    case 2:
        // Brings the centre of the paste to the cursor. Edges at 100 and 300 have their centre at
        // 200, so a cursor at 1000 gives dx = 800.
        dx = at.x - (pasted.left + pasted.right) / 2;
        dy = at.y - (pasted.top + pasted.bottom) / 2;
        break;
    case 3:
        if (valid && hasAnchor) {
            dx = at.x - anchor.x;
            dy = at.y - anchor.y;
        } else {
            // Without a valid cursor or an anchor stitch, the left and bottom edges of the paste
            // are brought to the cursor position instead.
            dx = at.x - pasted.left;
            dy = at.y - pasted.bottom;
        }
        break;
    default:
        break;
    }
    if (dx || dy)
        for (POSITION p = objects.GetHeadPosition(); p;) {
            CNrvPrimitive* c = Prim(objects.GetNext(p));
            // Groups are passed over because their members are entries of this list themselves and
            // are moved one by one.
            if (c->GetKind() != PRIM_KIND_GROUP) c->Move(dx, dy);
        }

    // This may add a palette atom to item, so it has to run before PushUndo.
    MergePastedColours(objects, item);
    item->listAtom.AddHead(atom);
    PushUndo(13, item);
    // The cursor step can fall back on m_nStitchTotal, so the total is refreshed first.
    CountAllStitches();
    SetStitchCursorAfterEdit(objects);
    objects.RemoveAll();
}

void CNrvStyle::MergePastedColours(CObList& copies, UNREDO_ITEM* item)
{
    // Every colour already in the design counts as used, embedded, unstitched and vector objects
    // included, so that a paste never recolours an object that was there.
    bool used[PALETTE_SIZE] = {};
    auto mark = [&](int i) {
        if (i >= 0 && i < PALETTE_SIZE) used[i] = true;
    };
    CList<int, int> chain;
    GetUsedColours(chain);
    for (POSITION p = chain.GetHeadPosition(); p;) mark(chain.GetNext(p));
    std::unordered_set<const CObject*> pasted;
    for (POSITION p = copies.GetHeadPosition(); p;) pasted.insert(copies.GetNext(p));
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (pasted.count(o)) continue;
        if (o->GetKind() != PRIM_KIND_EMBROIDERY && o->GetKind() != PRIM_KIND_VECTOR) continue;
        mark(o->GetColorIndex());
        CList<int, int> changes;
        o->GetColorChangeList(changes);
        for (POSITION q = changes.GetHeadPosition(); q;) mark(changes.GetNext(q));
    }

    auto coloured = [](const CNrvPrimitive* c) {
        return c->GetKind() == PRIM_KIND_EMBROIDERY || c->GetKind() == PRIM_KIND_VECTOR;
    };
    std::vector<COLORREF> colours;
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (!coloured(c)) continue;
        const COLORREF clr = c->GetColor();
        if (std::find(colours.begin(), colours.end(), clr) == colours.end()) colours.push_back(clr);
    }
    std::vector<COLORREF> missing;
    // Slots already holding a pasted colour are reserved in this first pass, before any slot is
    // overwritten. Otherwise a missing colour could take the slot another pasted colour relies on.
    for (COLORREF clr : colours) {
        bool found = false;
        for (int i = 0; i < PALETTE_SIZE; ++i)
            if (m_Palette[i].Color == clr) found = true, used[i] = true;
        if (!found) missing.push_back(clr);
    }
    if (!missing.empty()) {
        auto* atom = new UNREDO_ATOM;
        atom->nKind = UNDO_ATOM_PALETTE;
        std::memcpy(atom->Palette, m_Palette, sizeof(m_Palette));
        atom->nUsedColorCount = m_nUsedColorCount;
        atom->nCurColorIndex = m_nCurColorIndex;
        item->listAtom.AddHead(atom);
        // Missing colours take unused slots from index 0 upwards. When none is left the palette
        // stays as it is, and the copies of that colour keep their index.
        for (COLORREF clr : missing) {
            for (int i = 0; i < PALETTE_SIZE; ++i) {
                if (used[i]) continue;
                m_Palette[i].Color = clr;
                used[i] = true;
                break;
            }
        }
        m_pSink->SetColorTable(m_Palette, m_nUsedColorCount);
    }
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (!coloured(c)) continue;
        // The colour is read once before the index changes. If slots 2 and 7 both hold it, the
        // loop runs on and the copy ends with index 7.
        const COLORREF clr = c->GetColor();
        for (int i = 0; i < PALETTE_SIZE; ++i)
            if (m_Palette[i].Color == clr) c->SetColorIndex(i);
    }
}

void CNrvStyle::DuplicateAndMove(int dx, int dy, int stepSelect)
{
    CObList copies;
    CList<int, int> ids;
    // Both the clones and the IDs come from the selection, so they are collected before
    // DeselectAll. InsertCopyBatch matches the two by number.
    CloneSelectedObjects(copies);
    GetSelectedIdsInStitchOrder(ids);
    DeselectAll();
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CList<CPoint, CPoint> numberMap;
    InsertCopyBatch(copies, ids, numberMap, nullptr, atom);
    for (POSITION p = copies.GetHeadPosition(); p;) {
        CNrvPrimitive* c = Prim(copies.GetNext(p));
        if (c->GetKind() == PRIM_KIND_GROUP) continue;
        c->Move(dx, dy);
        // Splicing already selects the copies it places. This also selects the ones that were
        // appended without links.
        if (stepSelect) c->SetSelected(1);
    }
    RecalcGroupBounds();
    if (stepSelect) UpdateSelectionRect();
    item->listAtom.AddHead(atom);
    PushUndo(14, item);
    CountAllStitches();
    SetStitchCursorAfterEdit(copies);
    copies.RemoveAll();
}

void CNrvStyle::DuplicateSelection(int dx, int dy) { DuplicateAndMove(dx, dy, 0); }

void CNrvStyle::CopyStep(int direction)
{
    if (direction < 1 || direction > 4) return;
    UpdateSelectionRect();
    const int h = (int)g_FloatToInt(g_LengthToCoord(g_nCopyHoriDistance / 100.0));
    const int v = (int)g_FloatToInt(g_LengthToCoord(g_nCopyVertDistance / 100.0));
    // Directions 1 and 2 step by +h and -h in x, 3 and 4 by +v and -v in y. Direction 4 therefore
    // moves the copies by (0, -v).
    static const int sx[] = {1, -1, 0, 0};
    static const int sy[] = {0, 0, 1, -1};
    DuplicateAndMove(sx[direction - 1] * h, sy[direction - 1] * v, 1);
}

void CNrvStyle::InsertAnchoredCopies(CNrvPrimitive* anchor, CObList& copies, CList<int, int>& ids, int opCode)
{
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CList<CPoint, CPoint> numberMap;
    InsertCopyBatch(copies, ids, numberMap, anchor, atom);
    item->listAtom.AddHead(atom);
    PushUndo(opCode, item);
    copies.RemoveAll();
}

void CNrvStyle::InsertReturnStitchCopies(CNrvPrimitive* anchor, CObList& copies, CList<int, int>& ids)
{
    // Adding at the head turns 3, 5, 9 into 9, 5, 3. Each copy is placed behind the previous one,
    // so the chain runs anchor, 9, 5, 3. The caller's list is left reversed.
    CList<int, int> reversed;
    for (POSITION p = ids.GetHeadPosition(); p;) reversed.AddHead(ids.GetNext(p));
    ids.RemoveAll();
    ids.AddTail(&reversed);
    InsertAnchoredCopies(anchor, copies, ids, 16);
}

void CNrvStyle::InsertRepeatStitchCopies(CNrvPrimitive* anchor, CObList& copies, CList<int, int>& ids)
{
    InsertAnchoredCopies(anchor, copies, ids, 17);
}
