// The generate-stitches toggle: switches the stitches of the selected embroidery objects off, or
// on again at the place they had in the stitch chain.
#include <unordered_set>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

void UniteFullBounds(RECT& rc, CNrvPrimitive* o)
{
    CRect r;
    o->GetFullBounds(r);
    CRect u(rc);
    u.UnionRect(u, r);
    rc = u;
}

// Both directions of the toggle use this test, so a hidden or locked object keeps its stitches and
// its place even while it is selected.
bool Toggles(const CNrvPrimitive* o)
{
    return o->IsSelected() && o->IsVisible() && !o->IsLocked() && o->GetKind() == PRIM_KIND_EMBROIDERY;
}

// Link l runs from a to b.
void Connect(CNrvLink* l, CNrvPrimitive* a, CNrvPrimitive* b)
{
    // A null end is stored in the link, but no object is updated for it.
    l->SetPrevObject(a);
    l->SetNextObject(b);
    if (a) a->SetOutLink(l);
    if (b) b->SetInLink(l);
}

constexpr int OP_GENERATE = 20;
constexpr int OP_REMOVE = 21;

}  // namespace

RECT* CNrvStyle::GenerateStitchesForSelection(RECT* rc)
{
    RECT scratch;
    RECT& r = rc ? *rc : scratch;
    // The rectangle starts empty and grows by the bounds of each toggled object; a caller passing
    // null gets null back.
    r = RECT{0, 0, 0, 0};
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;

    const int mode = GetGenerateState();
    m_pSink->BeginWaitCursor();
    // These lists are taken before any object changes, so the undo atom describes the state before
    // the toggle.
    CollectStitchedObjectInfo(atom->listInfo);
    GetVectorObjectIds(atom->listVectorIds);
    atom->nSubMode = mode;

    POSITION restore = nullptr;
    if (mode == 1) {
        FindCursorRestorePos(restore);
        // The order is read once, before the first object is unlinked, so all objects switched off
        // together store the same full order, each other's numbers included. RelinkGeneratedObject
        // relies on this to find their places again.
        CList<int, int> order;
        GetIdsInStitchOrder(order);
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (!Toggles(o)) continue;
            UniteFullBounds(r, o);
            CNrvPrimitive* copy = nullptr;
            o->CloneWithStitches(&copy);
            if (copy) atom->listObject.AddTail(copy);
            o->SetGenerated(0);
            o->SetStitchOrderList(order);
            UnlinkObjectStitches(o);
            if (o->HasEmbeddedObjects()) o->RemoveEmbedMarkers();
        }
    } else if (mode == 2) {
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            // An object that is already generated is skipped, so it is not linked into the chain a
            // second time.
            if (!Toggles(o) || o->IsGenerated()) continue;
            CNrvPrimitive* copy = nullptr;
            o->CloneWithStitches(&copy);
            if (copy) atom->listObject.AddTail(copy);
            o->SetGenerated(1);
            o->GenerateStitchesForCommand();
            RelinkGeneratedObject(o);
            UniteFullBounds(r, o);
        }
    }

    atom->nKind = UNDO_ATOM_STITCH_STATE;
    item->listAtom.AddHead(atom);
    PushUndo(mode == 2 ? OP_GENERATE : OP_REMOVE, item);
    CountAllStitches();
    // Without a restore position, as when switching on, the cursor goes to the last stitch, using
    // the total just recounted.
    if (restore) SetStitchCursorToPos(restore);
    else LocateCursorStitch(m_nStitchTotal);
    m_pSink->EndWaitCursor();
    return rc;
}

void CNrvStyle::RelinkGeneratedObject(CNrvPrimitive* O)
{
    if (!O) return;
    CList<int, int> chainIds, stored;
    GetIdsInStitchOrder(chainIds);
    O->GetStitchOrderList(stored);
    std::unordered_set<int> chained;
    for (POSITION p = chainIds.GetHeadPosition(); p;) chained.insert(chainIds.GetNext(p));
    // O is taken out so that it cannot be found as its own predecessor, and so that an empty set
    // means no other object is chained.
    chained.erase(O->GetNumber());

    if (O->IsEmbedded()) {
        O->SetEmbedded(0);
        O->SetHostNumber(0);
    }
    // A head flag left from before the switch-off must not make O its own head.
    O->SetFirstInOrder(0);
    CNrvPrimitive* head = chained.empty() ? nullptr : GetChainHead();
    if (!head) {
        O->SetFirstInOrder(1);
        CNrvLink* in = NewLink(nullptr, O);
        CNrvLink* out = NewLink(O, nullptr);
        in->Regenerate();
        out->Regenerate();
        return;
    }

    // The nearest entry before O's own in the order kept at switch-off that is still chained.
    CNrvPrimitive* P = nullptr;
    // With a stored order of 4, 7, 9, 12 and O as 12, while 9 is still off, the walk passes 9 and
    // stops at 7. If 9 is switched on later, it also lands behind 7 and so comes before 12 again.
    if (POSITION own = stored.Find(O->GetNumber())) {
        POSITION p = own;
        stored.GetPrev(p);
        while (p && !P) {
            const int id = stored.GetPrev(p);
            if (id > 0 && chained.count(id)) P = FindObject(id);
        }
    }

    // With no earlier neighbour left, or O missing from its stored order, O becomes the head: the
    // old head's incoming link now leads to O, and a new link joins O to the old head.
    if (!P) {
        head->SetFirstInOrder(0);
        O->SetFirstInOrder(1);
        CNrvLink* in = head->GetInLink();
        if (!in) in = NewLink(nullptr, nullptr);
        Connect(in, nullptr, O);
        in->Regenerate();
        NewLink(O, head)->Regenerate();
        return;
    }

    // P's outgoing link is handed to O before the new link from P to O is made; afterwards P would
    // no longer lead to the old successor.
    CNrvLink* moved = P->GetOutLink();
    if (moved) Connect(moved, O, moved->GetNextObject());
    else moved = NewLink(O, nullptr);
    // Behind an embedded object, O joins the same side chain, taking over its host, host stitch
    // and anchor.
    if (P->IsEmbedded()) {
        O->SetEmbedded(1);
        O->SetHostNumber(P->GetHostNumber());
        O->SetHostStitchIndex(P->GetHostStitchIndex());
        O->SetEmbedAnchor(P->GetEmbedAnchor());
        NewLink(P, O)->Regenerate();
        moved->Regenerate();
    } else {
        moved->Regenerate();
        NewLink(P, O)->Regenerate();
    }
}
