// Undo and redo of recorded steps. Before an atom is applied its inverse is built from the design as
// it is, so the step that lands on the other list is the exact opposite of what was applied.
#include <unordered_set>

#include "commands/undo_records.h"
#include "model/nrvstyle.h"
#include "model/primitive_info.h"
#include "primitives/group.h"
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
            o->SetHasEmbeddedObjects(1);
        }
    }

    if (objects) {
        for (POSITION p = objects->GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(objects->GetNext(p));
            o->SetInLink(nullptr);
            o->SetOutLink(nullptr);
            if (!FindObject(o->GetNumber())) m_listObject.AddTail(o);
        }
    }

    IdMap ids = BuildIdMap();
    for (POSITION p = records.GetHeadPosition(); p;) {
        const auto* info = static_cast<const CPrimitiveInfo*>(records.GetNext(p));
        auto it = ids.find(info->m_nObjectId);
        if (it != ids.end()) it->second->SetEmbedInfo(*info);
    }

    CNrvPrimitive* head = GetChainHead();
    if (!head && fromFile) {
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (o->GetKind() != PRIM_KIND_EMBROIDERY || !o->IsGenerated() || o->GetNumber() >= HEAD_ID_LIMIT) continue;
            if (!head || o->GetNumber() < head->GetNumber()) head = o;
        }
        if (head) head->SetFirstInOrder(1);
    }

    std::unordered_set<const CNrvPrimitive*> linked;
    if (head) {
        CNrvLink* in = NewLink(nullptr, nullptr);
        CNrvPrimitive* cur = head;
        for (;;) {
            linked.insert(cur);
            in->SetNextObject(cur);
            cur->SetInLink(in);
            in->Regenerate();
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
                if (!fromFile || !cand->GetStitch()->m_listStitch.IsEmpty()) {
                    next = cand;
                    break;
                }
                // A chained object without stitches in a file: it goes, its successor takes its place.
                dropped.insert(n);
                n = cand->GetNextNumber();
                ids.erase(it);
                DeleteObject(cand);
            }
            if (!next) {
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
            if (o->IsSelected()) o->SetSelected(1);
            if (o->GetKind() == PRIM_KIND_GROUP) static_cast<CNrvPGroup*>(o)->SetMembersTopLevel(0);
            UniteFullBounds(out, o);
        }
    }
    if (vectorIds && !vectorIds->IsEmpty()) RestoreVectorOrder(*vectorIds);
    return out;
}
