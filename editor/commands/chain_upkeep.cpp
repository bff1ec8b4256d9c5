// Upkeep of the stitch-order lists, side chains and vector order when objects come back into a
// design. Nothing here records an undo step.
#include <unordered_set>

#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// The new ID an old one maps to; found is false when the map has no pair for it.
int MappedId(const CList<CPoint, CPoint>& map, int old, bool& found)
{
    for (POSITION p = map.GetHeadPosition(); p;) {
        const CPoint& pair = map.GetNext(p);
        if (pair.x == old) {
            found = true;
            return pair.y;
        }
    }
    found = false;
    return 0;
}

}  // namespace

void CNrvStyle::InsertStitchOrderEntry(CNrvPrimitive* copy, int newId, const CList<CPoint, CPoint>& map)
{
    if (!copy) return;
    CList<int, int> order;
    copy->GetStitchOrderList(order);
    POSITION own = order.Find(copy->GetNumber());

    // The nearest earlier entry that the renumbering gave a new ID.
    int anchor = 0;
    if (own && !map.IsEmpty()) {
        POSITION p = own;
        order.GetPrev(p);
        while (p) {
            bool found = false;
            const int mapped = MappedId(map, order.GetPrev(p), found);
            if (!found || mapped == -1) continue;
            if (mapped > 0) anchor = mapped;
            break;
        }
    }
    if (anchor <= 0) {
        order.AddTail(newId);
    } else {
        for (POSITION p = map.GetHeadPosition(); p;) order.AddTail(map.GetNext(p).y);
        POSITION at = nullptr;
        for (POSITION p = order.GetTailPosition(); p;) {
            POSITION here = p;
            if (order.GetPrev(p) == anchor) {
                at = here;
                break;
            }
        }
        if (at) order.InsertAfter(at, newId);
        else order.AddTail(newId);
    }
    copy->SetStitchOrderList(order);
}

void CNrvStyle::ReembedObjects(CNrvPrimitive* host)
{
    if (!host) return;
    const IdMap ids = BuildIdMap();
    std::unordered_set<const CNrvPrimitive*> linked;
    ReembedWalk(host, ids, linked);
}

void CNrvStyle::ReembedWalk(CNrvPrimitive* host, const IdMap& ids, std::unordered_set<const CNrvPrimitive*>& linked)
{
    linked.insert(host);
    CList<int, int> numbers;
    host->GetEmbeddedNumbers(numbers);
    CStitchPosList& stitches = host->GetStitch()->m_listStitch;
    for (POSITION np = numbers.GetHeadPosition(); np;) {
        const int n = numbers.GetNext(np);
        auto found = ids.find(n);
        // A marker naming no object would be stored and misread later: none is written.
        if (found == ids.end()) continue;
        CNrvPrimitive* q = found->second;

        const int i = q->GetHostStitchIndex();
        POSITION sp = i >= 1 ? stitches.FindIndex(i - 1) : nullptr;
        if (sp) {
            CStitchPos s = stitches.GetAt(sp);
            if (s.nEmbedObject == 0) {
                // The copy resumes the host's stitches: it starts a section and ends none, even
                // when the stitch kept the end flag of an earlier marker.
                CStitchPos resume = s;
                resume.nEmbedObject = 0;
                resume.bFirst = 1;
                resume.bLast = 0;
                s.nEmbedObject = (WORD)n;
                s.bLast = 1;
                stitches.SetAt(sp, s);
                stitches.InsertAfter(sp, resume);
                host->UpdateEmbedIndices();
            } else {
                s.nEmbedObject = (WORD)n;
                stitches.SetAt(sp, s);
            }
        }

        CNrvLink* in = NewLink(nullptr, nullptr);
        CNrvPrimitive* obj = q;
        while (obj) {
            if (linked.count(obj)) {
                // The next numbers lead back to an object already linked: the run ends here.
                in->Regenerate();
                break;
            }
            linked.insert(obj);
            obj->SetEmbedded(1);
            obj->SetHostNumber(host->GetNumber());
            in->SetNextObject(obj);
            obj->SetInLink(in);
            in->Regenerate();
            if (obj->HasEmbeddedObjects()) ReembedWalk(obj, ids, linked);
            CNrvLink* out = NewLink(obj, nullptr);
            const int next = obj->GetNextNumber();
            if (next <= 0) {
                out->Regenerate();
                break;
            }
            auto nf = ids.find(next);
            if (nf == ids.end()) break;
            in = out;
            obj = nf->second;
        }
    }
}

void CNrvStyle::RestoreVectorOrder(CList<int, int>& ids)
{
    if (ids.IsEmpty()) return;
    CObList aside;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        POSITION here = p;
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_VECTOR) {
            aside.AddTail(o);
            m_listObject.RemoveAt(here);
        }
    }
    CObList ordered;
    for (POSITION p = ids.GetHeadPosition(); p;) {
        const int id = ids.GetNext(p);
        for (POSITION a = aside.GetHeadPosition(); a;) {
            POSITION here = a;
            if (Prim(aside.GetNext(a))->GetNumber() == id) {
                ordered.AddTail(aside.GetAt(here));
                aside.RemoveAt(here);
                break;
            }
        }
    }
    ids.RemoveAll();
    // Vector objects the list does not name stay, after the listed ones in their old order.
    ordered.AddTail(&aside);
    m_listObject.AddHead(&ordered);
}
