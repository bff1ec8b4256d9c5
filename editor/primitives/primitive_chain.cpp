// The stitch-order chain and the embedding of chains in a host's stitches: markers, resume
// stitches, the sequin device around them and the links that must follow every stitch change.
#include <algorithm>
#include <climits>

#include "model/nrvstyle.h"
#include "model/primitive_info.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"

namespace {

// Objects are compared by address. Each chain walk keeps its own list of the objects it has met,
// so this search is what stops a walk on a ring.
bool Seen(const std::vector<const CNrvPrimitive*>& seen, const CNrvPrimitive* o)
{
    return std::find(seen.begin(), seen.end(), o) != seen.end();
}

}  // namespace

// Follows the out-links and returns the last object reached, or null for a null argument. On a
// ring of three objects, a walk from the first one stops at the third, because its next object has
// already been met.
CNrvPrimitive* CNrvPrimitive::GetLastOfChain(CNrvPrimitive* first)
{
    std::vector<const CNrvPrimitive*> seen;
    CNrvPrimitive* cur = first;
    while (cur) {
        seen.push_back(cur);
        CNrvLink* out = cur->GetOutLink();
        CNrvPrimitive* next = out ? out->GetNextObject() : nullptr;
        if (!next || Seen(seen, next)) break;
        cur = next;
    }
    return cur;
}

namespace {

// Resets only the embedded object's side of the tie. The markers in the host's stitches and the
// host's m_bHasEmbedded are left to the caller.
void ClearHostFields(CNrvPrimitive* o)
{
    o->SetEmbedded(0);
    o->SetHostNumber(0);
    o->SetHostStitchIndex(0);
    o->SetEmbedAnchor(CTPoint());
}

}  // namespace

// The same walk as GetLastOfChain, along the in-links. On a ring of several objects the answer
// depends on the start: it is the object that follows obj in stitch order.
CNrvPrimitive* CNrvPrimitive::GetFirstOfChain(CNrvPrimitive* obj)
{
    std::vector<const CNrvPrimitive*> seen;
    CNrvPrimitive* cur = obj;
    while (cur) {
        seen.push_back(cur);
        CNrvLink* in = cur->GetInLink();
        CNrvPrimitive* prev = in ? in->GetPrevObject() : nullptr;
        // A chain leading back to an object already met is not followed again.
        if (!prev || Seen(seen, prev)) break;
        cur = prev;
    }
    return cur;
}

CNrvPrimitive* CNrvPrimitive::GetHost() const
{
    if (!m_pStyle || m_nHostNumber <= 0) return nullptr;
    return m_pStyle->FindObject(m_nHostNumber);
}

// Any object of an embedded chain may ask, since the host number and stitch index are read from
// the chain's first object. The stored index counts from 1, so stitch 5 is looked up as index 4.
// On a false answer host may still be set, so callers must test the result.
bool CNrvPrimitive::GetChainMarker(CNrvPrimitive*& host, POSITION& marker) const
{
    const CNrvPrimitive* first = GetFirstOfChain(const_cast<CNrvPrimitive*>(this));
    host = first->GetHost();
    if (!host) return false;
    marker = host->FindStitchIndex(first->GetHostStitchIndex() - 1);
    return marker != nullptr;
}

// Regenerates this object's own links first. Then, for each chain embedded here, it does the
// in-link of the first object and the out-link of the last, the two ends that face this host.
// Without generated stitches nothing is done.
void CNrvPrimitive::UpdateLinks()
{
    if (m_nKind != PRIM_KIND_EMBROIDERY || !m_bGenerated) return;
    if (m_pInLink) m_pInLink->Regenerate();
    if (m_pOutLink) m_pOutLink->Regenerate();
    if (!m_bHasEmbedded || !m_pStyle) return;
    // Regeneration may insert sequin stitches into this list: take the numbers first.
    std::vector<int> numbers;
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        if (s.nEmbedObject) numbers.push_back(s.nEmbedObject);
    }
    for (int n : numbers) {
        CNrvPrimitive* first = m_pStyle->FindObject(n);
        if (!first || first == this) continue;
        if (first->m_pInLink) first->m_pInLink->Regenerate();
        CNrvPrimitive* last = GetLastOfChain(first);
        if (last->m_pOutLink) last->m_pOutLink->Regenerate();
    }
}

// Takes the marker and resume pairs apart: the marker stays as a stitch with its number cleared,
// and the stitch after it is deleted. The embedded objects' host number and index are not touched.
void CNrvPrimitive::RemoveEmbedMarkers()
{
    CStitchPosList& list = m_Stitch.m_listStitch;
    for (POSITION p = list.GetHeadPosition(); p;) {
        CStitchPos& s = list.GetNext(p);
        if (!s.nEmbedObject) continue;
        s.nEmbedObject = 0;
        // A marker that ends the list has no resume stitch to remove.
        if (p) {
            const POSITION resume = p;
            // Step past the resume stitch before it is deleted, so the loop does not go on from a
            // removed position.
            list.GetNext(p);
            list.RemoveAt(resume);
        }
    }
    m_bHasEmbedded = 0;
}

// With flag 0 only the embedded objects' anchors are refreshed from the markers in old, and no
// stitch changes. Otherwise the markers of old are carried into the current stitch list, and their
// objects get new anchors and host indices.
void CNrvPrimitive::RemapEmbedMarkers(const CList<CStitchPos, CStitchPos>& old, int flag)
{
    if (!m_pStyle) return;
    if (!flag) {
        for (POSITION p = old.GetHeadPosition(); p;) {
            const CStitchPos& s = old.GetNext(p);
            if (!s.nEmbedObject) continue;
            if (CNrvPrimitive* e = m_pStyle->FindObject(s.nEmbedObject)) e->SetEmbedAnchor(CTPoint(s.x, s.y));
        }
        return;
    }
    // Copy first: the old list may be this object's own.
    const CStitchPosList oldCopy = old;
    CStitchPosList& list = m_Stitch.m_listStitch;
    if (list.IsEmpty()) {
        // Nothing to sew the chains into: they are no longer embedded.
        for (POSITION p = oldCopy.GetHeadPosition(); p;) {
            const CStitchPos& s = oldCopy.GetNext(p);
            if (!s.nEmbedObject) continue;
            if (CNrvPrimitive* e = m_pStyle->FindObject(s.nEmbedObject)) ClearHostFields(e);
        }
        m_bHasEmbedded = 0;
        return;
    }
    // One pass before the loop is enough: the stitches inserted later repeat points already in the
    // list, so the bounds do not change.
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const CStitchPos& s = list.GetNext(p);
        l = std::min(l, s.x);
        t = std::min(t, s.y);
        r = std::max(r, s.x);
        b = std::max(b, s.y);
    }
    const int n = (int)oldCopy.GetCount();
    int i = 0;
    for (POSITION p = oldCopy.GetHeadPosition(); p;) {
        const CStitchPos& old_s = oldCopy.GetNext(p);
        ++i;
        if (!old_s.nEmbedObject) continue;
        CNrvPrimitive* e = m_pStyle->FindObject(old_s.nEmbedObject);
        if (!e) continue;  // a marker naming no object is dropped
        // Counted again for each marker, because the pairs inserted before it have lengthened the
        // list.
        const int m = (int)list.GetCount();
        int chosen = 1;
        POSITION chosenPos = list.GetHeadPosition();
        // Inside the bounds, edges included, the nearest stitch is taken, and the earlier one on a
        // tie. The tie rule also picks an existing marker ahead of its resume stitch, which lies
        // at the same point.
        if (old_s.x >= l && old_s.x <= r && old_s.y >= t && old_s.y <= b) {
            double best = 10000000;
            int k = 0;
            for (POSITION q = list.GetHeadPosition(); q;) {
                const POSITION here = q;
                const CStitchPos& s = list.GetNext(q);
                ++k;
                const double d = g_DistOfTwoPoint(s.x, s.y, old_s.x, old_s.y);
                if (d < best) {
                    best = d;
                    chosen = k;
                    chosenPos = here;
                }
            }
        } else {
            // Outside the bounds the marker keeps its relative place in the sewing order: stitch
            // 30 of 120 goes to 80 * 30 / 120 = 20 in a list of 80. The clamp keeps the result a
            // valid index counted from 1.
            chosen = std::clamp((int)g_FloatToInt((double)m * i / n), 1, m);
            chosenPos = list.FindIndex(chosen - 1);
        }
        CStitchPos cs = list.GetAt(chosenPos);
        e->SetEmbedAnchor(CTPoint(cs.x, cs.y));
        CStitchPos marker = cs;
        marker.nEmbedObject = old_s.nEmbedObject;
        marker.bFirst = 0;
        marker.bLast = 1;
        CStitchPos resume = cs;
        resume.nEmbedObject = 0;
        resume.bFirst = 1;
        resume.bLast = 0;
        if (cs.nEmbedObject) {
            // Another chain is sewn here already: this one follows it.
            e->SetHostStitchIndex(chosen + 2);
            // With the earlier marker at 7 and its resume stitch at 8, the new pair goes in at 9
            // and 10. The earlier pair must stay adjacent, since RemoveEmbedMarkers deletes
            // whatever follows a marker.
            POSITION after = chosenPos;
            list.GetNext(after);
            POSITION at = after ? after : chosenPos;
            at = list.InsertAfter(at, marker);
            list.InsertAfter(at, resume);
        } else {
            e->SetHostStitchIndex(chosen);
            list.SetAt(chosenPos, marker);
            list.InsertAfter(chosenPos, resume);
        }
    }
    // Read back from the list, because markers whose object was not found have been dropped and
    // none may be left.
    m_bHasEmbedded = HasMarkerStitches();
}

// Needed after stitches are inserted or removed, since GetChainMarker finds a marker by this
// stored index alone. The count starts at 1.
void CNrvPrimitive::UpdateEmbedIndices()
{
    if (!m_pStyle) return;
    int i = 0;
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        ++i;
        if (!s.nEmbedObject) continue;
        if (CNrvPrimitive* e = m_pStyle->FindObject(s.nEmbedObject)) e->SetHostStitchIndex(i);
    }
}

int CNrvPrimitive::HasMarkerStitches() const
{
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;)
        if (m_Stitch.m_listStitch.GetNext(p).nEmbedObject) return 1;
    return 0;
}

// Adds a stitch with function code 11 at the resume point, giving the order marker, resume, code
// 11. Nothing happens when the chain has no marker or the marker ends the host's list.
void CNrvPrimitive::InsertResumeSequinOn()
{
    CNrvPrimitive* host = nullptr;
    POSITION marker = nullptr;
    if (!GetChainMarker(host, marker)) return;
    CStitchPosList& list = host->m_Stitch.m_listStitch;
    POSITION resume = marker;
    list.GetNext(resume);
    if (!resume) return;
    const CStitchPos& r = list.GetAt(resume);
    CStitchPos on(r.x, r.y);
    on.nFuncCode = 11;
    list.InsertAfter(resume, on);
    // Markers further on have moved by one, for example from 12 to 13, and their objects must
    // learn the new index.
    host->UpdateEmbedIndices();
}

// Looks exactly two places after the marker, where InsertResumeSequinOn puts its stitch. A stitch
// there with another function code is kept.
void CNrvPrimitive::RemoveResumeSequinOn()
{
    CNrvPrimitive* host = nullptr;
    POSITION marker = nullptr;
    if (!GetChainMarker(host, marker)) return;
    CStitchPosList& list = host->m_Stitch.m_listStitch;
    POSITION p = marker;
    list.GetNext(p);
    if (!p) return;
    list.GetNext(p);
    if (!p || list.GetAt(p).nFuncCode != 11) return;
    list.RemoveAt(p);
    host->UpdateEmbedIndices();
}

// The new stitch goes in second, so the head of the list stays the same. This object's own markers
// are then recounted.
void CNrvPrimitive::InsertStartSequinOn()
{
    CStitchPosList& list = m_Stitch.m_listStitch;
    if (list.IsEmpty()) return;
    const CStitchPos& f = list.GetHead();
    CStitchPos on(f.x, f.y);
    on.nFuncCode = 11;
    list.InsertAfter(list.GetHeadPosition(), on);
    UpdateEmbedIndices();
}

void CNrvPrimitive::RemoveStartSequinOn()
{
    CStitchPosList& list = m_Stitch.m_listStitch;
    POSITION p = list.GetHeadPosition();
    if (!p) return;
    list.GetNext(p);
    if (!p || list.GetAt(p).nFuncCode != 11) return;
    list.RemoveAt(p);
    UpdateEmbedIndices();
}

int CNrvPrimitive::HostHasSequins(int flag) const
{
    if (!flag) return 0;
    const CNrvPrimitive* host = GetHost();
    return host && host->HasSequins() ? 1 : 0;
}

int CNrvPrimitive::ChainHostHasSequins(int flag) const
{
    if (!flag) return 0;
    const CNrvPrimitive* host = GetFirstOfChain(const_cast<CNrvPrimitive*>(this))->GetHost();
    return host && host->HasSequins() ? 1 : 0;
}

// The cases are tried in order. A jump in the out-link ends the sequins; next comes the following
// object, and only at the end of a chain the host. A next object or host that cannot be found
// counts as having no sequins, so the answer is 1.
int CNrvPrimitive::SequinsEndHere() const
{
    if (!HasSequins()) return 0;
    if (m_pOutLink && m_pOutLink->HasJump()) return 1;
    if (m_nNextNumber > 0) {
        const CNrvPrimitive* next = m_pStyle ? m_pStyle->FindObject(m_nNextNumber) : nullptr;
        return next && next->HasSequins() ? 0 : 1;
    }
    if (!m_bEmbedded || m_nHostNumber <= 0) return 1;
    const CNrvPrimitive* host = GetHost();
    return host && host->HasSequins() ? 0 : 1;
}

int CNrvPrimitive::SequinsStartHere() const
{
    if (!HasSequins()) return 0;
    if (m_pInLink && m_pInLink->HasJump()) return 1;
    if (m_nPrevNumber > 0) {
        const CNrvPrimitive* prev = m_pStyle ? m_pStyle->FindObject(m_nPrevNumber) : nullptr;
        return prev && prev->HasSequins() ? 0 : 1;
    }
    if (!m_bEmbedded || m_nHostNumber <= 0) return 1;
    const CNrvPrimitive* host = GetHost();
    return host && host->HasSequins() ? 0 : 1;
}

// When there are embedded chains, the member list is rebuilt from the markers first, so this call
// changes the object too. Without a design the rebuilt list is empty.
void CNrvPrimitive::GetEmbedInfo(CPrimitiveInfo& info)
{
    if (m_bHasEmbedded) {
        m_listEmbedded.RemoveAll();
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
            const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
            if (!s.nEmbedObject || !m_pStyle) continue;
            if (CNrvPrimitive* o = m_pStyle->FindObject(s.nEmbedObject)) m_listEmbedded.AddTail(o->GetNumber());
        }
    }
    info.m_bFirst = m_bFirstInOrder;
    info.m_bHasEmbed = m_bHasEmbedded;
    info.m_bSelected = m_bSelected;
    info.m_bEmbedded = m_bEmbedded;
    info.m_nObjectId = m_nNumber;
    info.m_nPrevId = m_nPrevNumber;
    info.m_nNextId = m_nNextNumber;
    info.m_nHostId = m_nHostNumber;
    info.m_nHostStitchIndex = m_nHostStitchIndex;
    info.m_ptAnchor = m_ptAnchor;
    info.m_listEmbedIds.RemoveAll();
    for (POSITION p = m_listEmbedded.GetHeadPosition(); p;) info.m_listEmbedIds.AddTail(m_listEmbedded.GetNext(p));
}

// Restores the fields GetEmbedInfo saved, the object's own number included. The stitches are not
// touched, so their markers have to match the restored state already.
void CNrvPrimitive::SetEmbedInfo(const CPrimitiveInfo& info)
{
    m_bFirstInOrder = info.m_bFirst;
    m_bHasEmbedded = info.m_bHasEmbed;
    m_bSelected = info.m_bSelected;
    m_bEmbedded = info.m_bEmbedded;
    m_nNumber = info.m_nObjectId;
    m_nPrevNumber = info.m_nPrevId;
    m_nNextNumber = info.m_nNextId;
    m_nHostNumber = info.m_nHostId;
    m_nHostStitchIndex = info.m_nHostStitchIndex;
    m_ptAnchor = info.m_ptAnchor;
    m_listEmbedded.RemoveAll();
    for (POSITION p = info.m_listEmbedIds.GetHeadPosition(); p;) m_listEmbedded.AddTail(info.m_listEmbedIds.GetNext(p));
}

// Returns the index counted from 1 when pos holds a stitch at pt and pt has type 0. Otherwise the
// result is the stitch count, which is also the answer for a match on the last stitch; an empty
// list gives 0.
int CNrvPrimitive::FindListEntry(POSITION pos, CTPoint pt) const
{
    int i = 0;
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        ++i;
        if (here == pos && s.x == pt.x && s.y == pt.y && pt.nType == 0) return i;
    }
    return i;
}
