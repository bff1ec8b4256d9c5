// The stitch cursor: numbering the design's stitches in stitch order, locating, walking and
// putting the cursor back after edits.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/stitch_walk.h"
#include "model/chain_walk.h"

using chainwalk::FirstStitchPoint;
using chainwalk::WalkChain;

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

}  // namespace

// Clears the record but not m_nCursorStitch, which the callers set themselves. bValid = 0 is what
// tells readers that there is no stitch to use.
void CNrvStyle::ResetCursorRecord(STITCH_CURSOR& c)
{
    c.stitch = CStitchPos();
    c.stitch.nStitchKind = 1;
    c.pos = nullptr;
    c.pOwner = nullptr;
    c.bOwnerIsLink = 0;
    c.nColorIndex = 0;
    c.bSequinOn = 0;
    c.nDx = c.nDy = c.nLength = c.nAngle = 0;
    c.bValid = 0;
}

// One counter runs by reference through links and objects in turn, so numbers continue across
// them. The callbacks return 0 to keep the walk going to the end.
void CNrvStyle::CountAllStitches()
{
    int counter = 0;
    WalkChain(
        GetChainHead(), [&](CNrvLink& l) { l.CountStitches(counter); return 0; },
        [&](CNrvPrimitive& o) { o.CountStitches(counter); return 0; });
    m_nStitchTotal = counter;
}

// Stitch numbers start at 1, and anything lower clears the cursor. The callbacks share counter and
// prev, so a link or object picks up where the one before it stopped.
void CNrvStyle::LocateCursorStitch(int n)
{
    m_nCursorStitch = n;
    if (n < 1) {
        ResetCursorRecord(m_StitchCursor);
        return;
    }
    CNrvPrimitive* head = GetChainHead();
    if (!head) return;
    STITCH_CURSOR& c = m_StitchCursor;
    ResetCursorRecord(c);
    int counter = 0;
    CTPoint prev = FirstStitchPoint(head);
    WalkChain(
        head, [&](CNrvLink& l) { return l.GetStitchByNumber(c, prev, n, counter); },
        [&](CNrvPrimitive& o) { return o.GetStitchByNumber(c, prev, n, counter); });
    // Colour is looked up for stitches owned by an object. For a link the index stays at the 0 set
    // by the reset.
    if (c.bValid && c.pOwner && !c.bOwnerIsLink) c.nColorIndex = Prim(c.pOwner)->GetColorIndexAtStitch(c.pos);
}

// Finds the stitch again by its list position and takes its number from the walk, which is how the
// cursor gets a correct number after stitches were added or removed ahead of it. A null position
// changes nothing.
void CNrvStyle::SetStitchCursorToPos(POSITION pos)
{
    if (!pos) return;
    STITCH_CURSOR& c = m_StitchCursor;
    ResetCursorRecord(c);
    CNrvPrimitive* head = GetChainHead();
    if (!head) return;
    int counter = 0;
    CTPoint prev = FirstStitchPoint(head);
    if (WalkChain(
            head, [&](CNrvLink& l) { return l.GetStitchAtPosition(c, prev, pos, counter); },
            [&](CNrvPrimitive& o) { return o.GetStitchAtPosition(c, prev, pos, counter); })) {
        m_nCursorStitch = counter;
        if (c.pOwner && !c.bOwnerIsLink) c.nColorIndex = Prim(c.pOwner)->GetColorIndexAtStitch(c.pos);
    }
    // The position was not found in the chain, so the cursor goes to the last stitch. The total is
    // recounted first because an edit may have left it out of date.
    if (!c.pos || !c.pOwner) {
        CountAllStitches();
        LocateCursorStitch(m_nStitchTotal);
    }
}

// The end of an object includes the link after it: a link with stitches puts the cursor on its
// last one. Otherwise the object's own last stitch is used, and an object without stitches sends
// the cursor to the end of the design.
void CNrvStyle::SetStitchCursorToObjectEnd(CNrvPrimitive* obj)
{
    if (!obj) return;
    CNrvLink* out = obj->GetOutLink();
    if (out && out->HasStitches()) SetStitchCursorToPos(out->GetStitch()->m_listStitch.GetTailPosition());
    else if (obj->GetStitchCount() > 0) SetStitchCursorToPos(obj->GetLastStitchPosition());
    else LocateCursorStitch(m_nStitchTotal);
}

void CNrvStyle::SetStitchCursorAfterEdit(CObList& objects)
{
    CList<int, int> ids;
    GetSelectedIdsInStitchOrder(ids);
    // Going backwards finds the last selected object that is also in the list. With 4, 7, 9
    // selected and 4 and 7 in the list, object 7 is used.
    for (POSITION p = ids.GetTailPosition(); p;) {
        CNrvPrimitive* o = FindObjectInList(objects, ids.GetPrev(p));
        if (!o) continue;
        // A side chain object gives way to its host if that is listed too, so the cursor lands
        // after the host's stitches.
        if (o->IsEmbedded())
            if (CNrvPrimitive* host = FindObjectInList(objects, o->GetHostNumber())) o = host;
        SetStitchCursorToObjectEnd(o);
        return;
    }
    // No listed object is selected: the cursor stays.
}

// Picks the position the cursor should return to around an edit of the selection. It stays null if
// the design has no generated embroidery, or if the search below finds nothing.
void CNrvStyle::FindCursorRestorePos(POSITION& out)
{
    out = nullptr;
    bool stitched = false;
    for (POSITION p = m_listObject.GetHeadPosition(); p && !stitched;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        stitched = o && o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated();
    }
    if (!stitched) return;
    const STITCH_CURSOR& c = m_StitchCursor;
    auto editable = [](const CNrvPrimitive* o) { return o && o->IsSelected() && o->IsVisible() && !o->IsLocked(); };
    // Says whether the edit touches the cursor's owner. A link counts when a neighbour on either
    // side is selected, visible and unlocked, an object as soon as it is selected.
    bool affected = false;
    if (c.pOwner && c.bOwnerIsLink) {
        auto* l = static_cast<CNrvLink*>(c.pOwner);
        affected = editable(l->GetPrevObject()) || editable(l->GetNextObject());
    } else if (c.pOwner) {
        affected = Prim(c.pOwner)->IsSelected() != 0;
    }
    // The marker stitch just before pos in list, when it names a side chain the test accepts.
    auto markerBefore = [&](const CStitchPosList& list, POSITION pos, auto&& accept) -> POSITION {
        if (!pos) return nullptr;
        POSITION before = pos;
        list.GetPrev(before);
        if (!before) return nullptr;
        const CStitchPos& s = list.GetAt(before);
        if (!s.nEmbedObject) return nullptr;
        CNrvPrimitive* e = FindObject(s.nEmbedObject);
        return e && accept(e) ? before : nullptr;
    };
    if (!affected) {
        // The owner is left alone, so the cursor's own position serves. The exception is a stitch
        // right after a marker whose whole side chain is selected: then the marker's position is
        // returned.
        out = c.pos;
        if (c.pOwner && !c.bOwnerIsLink) {
            const CStitchPosList& list = Prim(c.pOwner)->GetStitch()->m_listStitch;
            POSITION m = markerBefore(list, c.pos, [](CNrvPrimitive* e) {
                std::unordered_set<const CNrvPrimitive*> seen;
                for (CNrvPrimitive* o = e; o && seen.insert(o).second;) {
                    // One unselected object in the side chain is enough to reject the marker.
                    if (!o->IsSelected()) return false;
                    CNrvLink* l = o->GetOutLink();
                    o = l ? l->GetNextObject() : nullptr;
                }
                return true;
            });
            if (m) out = m;
        }
        return;
    }
    int counter = 0;
    POSITION found = nullptr;
    CNrvPrimitive* walked = nullptr;
    WalkChain(
        GetChainHead(), [&](CNrvLink& l) { return l.FindSectionStitch(counter); },
        [&](CNrvPrimitive& o) {
            // Remembers the object the walk stopped in, since the search reports just a position.
            walked = &o;
            return o.FindSectionStitch(found, m_nCursorStitch, counter);
        });
    if (!found) return;
    out = found;
    if (walked && walked->IsVisible() && !walked->IsLocked()) {
        const CStitchPosList& list = walked->GetStitch()->m_listStitch;
        // Only a stitch of the walked object's own list has its neighbour at hand.
        bool own = false;
        for (POSITION p = list.GetHeadPosition(); p && !own;) {
            own = p == found;
            list.GetNext(p);
        }
        if (own)
            if (POSITION m = markerBefore(list, found, [](CNrvPrimitive* e) { return e->IsSelected() != 0; })) out = m;
    }
}

// Reads the owner stored in the cursor, so that object or link must still exist when this is
// called. An owner found in objects by number sends the cursor to that object's end, and a
// selected link sends it to the end of the last selected object.
void CNrvStyle::RestoreCursorAfterEdit(CObList& objects)
{
    bool stitched = false;
    for (POSITION p = objects.GetHeadPosition(); p && !stitched;) {
        CNrvPrimitive* o = Prim(objects.GetNext(p));
        stitched = o && o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated();
    }
    if (!stitched) return;
    const STITCH_CURSOR& c = m_StitchCursor;
    if (c.pOwner && !c.bOwnerIsLink) {
        if (CNrvPrimitive* o = FindObjectInList(objects, Prim(c.pOwner)->GetNumber())) {
            SetStitchCursorToObjectEnd(o);
            return;
        }
    } else if (c.pOwner && static_cast<CNrvLink*>(c.pOwner)->IsSelected()) {
        SetStitchCursorToObjectEnd(GetLastSelectedInStitchOrder());
        return;
    }
    // The position is passed by value, so resetting the cursor record inside the call does not
    // lose it.
    SetStitchCursorToPos(c.pos);
}

void CNrvStyle::SkipCursorPastLink()
{
    const STITCH_CURSOR& c = m_StitchCursor;
    if (!c.pOwner || !c.bOwnerIsLink || !c.pos) return;
    const CStitchPosList& list = static_cast<CNrvLink*>(c.pOwner)->GetStitch()->m_listStitch;
    int n = 0;
    // Counts the link's stitches from the cursor to its end, the current one included. If the link
    // holds stitches 10 to 12 and the cursor is on 11, n is 2 and the cursor moves to 13. The
    // minimum keeps it on the last stitch when nothing follows the link.
    for (POSITION p = c.pos; p; list.GetNext(p)) ++n;
    LocateCursorStitch(std::min(m_nCursorStitch + n, m_nStitchTotal));
}

void CNrvStyle::SetStitchCursorToJoinPoint(CNrvPrimitive* target, CNrvPrimitive* obj)
{
    CNrvPrimitive* head = GetChainHead();
    // Without a target the join is at the start of a chain: stitch 1 for the main chain, or the
    // host's marker stitch for a side chain.
    if (!target) {
        if (!obj) return;
        if (!obj->IsEmbedded()) {
            LocateCursorStitch(1);
            return;
        }
        CNrvPrimitive* host = FindObject(obj->GetHostNumber());
        // The marker sits one before the stored host stitch index, so an index of 6 looks up
        // stitch 5.
        POSITION marker = host ? host->FindStitchIndex(obj->GetHostStitchIndex() - 1) : nullptr;
        STITCH_CURSOR& c = m_StitchCursor;
        ResetCursorRecord(c);
        m_nCursorStitch = 0;
        if (!marker || !head) return;
        CTPoint anchor = obj->GetEmbedAnchor();
        anchor.nType = 0;
        int counter = 0;
        if (WalkChain(
                head, [&](CNrvLink& l) { return l.LocateStitch(c, marker, anchor, counter); },
                [&](CNrvPrimitive& o) { return o.LocateStitch(c, marker, anchor, counter); })) {
            m_nCursorStitch = counter;
            if (c.pOwner && !c.bOwnerIsLink) c.nColorIndex = Prim(c.pOwner)->GetColorIndexAtStitch(c.pos);
        }
        return;
    }
    int counter = 0;
    WalkChain(
        head, [&](CNrvLink& l) { l.CountStitches(counter); return 0; },
        [&](CNrvPrimitive& o) {
            o.CountStitches(counter);
            // The target's stitches are counted before this test, so counter stands at its end
            // when the numbers match. Returning 1 then stops the walk.
            if (o.GetNumber() != target->GetNumber()) return 0;
            LocateCursorStitch(counter);
            return 1;
        });
}

void CNrvStyle::GetStitchMarkerRect(RECT& rc, CTPoint pt)
{
    rc = RECT{pt.x - 30, pt.y - 30, pt.x + 30, pt.y + 30};
}

// Moves the cursor and returns a rectangle covering both its old and new place. The old number and
// point are taken first because LocateCursorStitch overwrites them.
RECT CNrvStyle::SetStitchCursor(int n)
{
    const int oldNumber = m_nCursorStitch;
    const CTPoint oldPt = m_StitchCursor.bValid ? CTPoint(m_StitchCursor.stitch.x, m_StitchCursor.stitch.y) : CTPoint();
    LocateCursorStitch(n);
    const CTPoint newPt = m_StitchCursor.bValid ? CTPoint(m_StitchCursor.stitch.x, m_StitchCursor.stitch.y) : CTPoint();
    RECT rc{0, 0, 0, 0};
    // A move from 10 to 12 or further returns the bounds of the stitches in between. A move from
    // 10 to 11 needs just the two marker squares. The limit matches the early return in
    // GetStitchNumberRangeBounds, so rc is filled whenever that is called from here.
    if (std::abs(m_nCursorStitch - oldNumber) > 1) {
        GetStitchNumberRangeBounds(std::min(oldNumber, m_nCursorStitch), std::max(oldNumber, m_nCursorStitch), rc);
        return rc;
    }
    RECT a, b;
    GetStitchMarkerRect(a, oldPt);
    GetStitchMarkerRect(b, newPt);
    rc = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
    return rc;
}

void CNrvStyle::GetStitchNumberRangeBounds(int lo, int hi, RECT& rc)
{
    // Ranges this short leave rc as the caller set it.
    if (hi - lo < 2) return;
    rc = RECT{0, 0, -1, -1};
    int counter = 0;
    WalkChain(
        GetChainHead(), [&](CNrvLink& l) { return l.GetStitchRangeBounds(counter, lo, hi, rc); },
        [&](CNrvPrimitive& o) { return o.GetStitchRangeBounds(counter, lo, hi, rc); });
}

// Returns 0 when the cursor is on the last stitch or has no owner, 2 when the owner is selected,
// visible and unlocked, and 1 otherwise. Case 1 is the one that hands back the cursor position in
// out.
int CNrvStyle::GetCursorEditState(POSITION& out) const
{
    out = nullptr;
    const STITCH_CURSOR& c = m_StitchCursor;
    if (m_nCursorStitch == m_nStitchTotal || !c.pOwner) return 0;
    if (c.bOwnerIsLink) {
        auto* l = static_cast<CNrvLink*>(c.pOwner);
        if (l->IsSelected() && l->IsShown() && !l->IsLocked()) return 2;
    } else {
        // The owner is looked up again by number, so one the design no longer finds counts as case
        // 1.
        const CNrvPrimitive* o = FindObject(Prim(c.pOwner)->GetNumber());
        if (o && o->IsSelected() && o->IsVisible() && !o->IsLocked()) return 2;
    }
    out = c.pos;
    return 1;
}

CNrvPrimitive* CNrvStyle::GetCursorObject() const
{
    const STITCH_CURSOR& c = m_StitchCursor;
    return c.pOwner && !c.bOwnerIsLink ? Prim(c.pOwner) : nullptr;
}

RECT CNrvStyle::GetCursorOwnerRectUnion() const
{
    RECT rc{0, 0, 0, 0};
    const STITCH_CURSOR& c = m_StitchCursor;
    if (!c.pOwner) return rc;
    if (c.bOwnerIsLink) static_cast<CNrvLink*>(c.pOwner)->GetBoundsWithObjects(rc);
    else Prim(c.pOwner)->GetFullBounds(rc);
    return rc;
}

// Also stores the result in m_ptCursor, which is why it is not const. Without a valid cursor the
// design origin is used for both coordinates.
CTPoint CNrvStyle::GetCursorPosition()
{
    if (m_StitchCursor.bValid) {
        m_ptCursor.x = m_StitchCursor.stitch.x;
        m_ptCursor.y = m_StitchCursor.stitch.y;
        m_ptCursor.bSelect = 0;
        m_ptCursor.nType = 0;
    } else {
        m_ptCursor.x = m_ptCursor.y = DESIGN_ORIGIN;
    }
    return m_ptCursor;
}

void CNrvStyle::GetStitchCursor(STITCH_CURSOR& out) const
{
    ResetCursorRecord(out);
    out = m_StitchCursor;
}

// The last object in stitch order may lie in a side chain, so the search climbs from host to host
// to reach the main chain. A missing host or a circle of hosts ends the climb at the object
// reached so far.
CNrvPrimitive* CNrvStyle::GetChainTail() const
{
    CObList order;
    GetObjectsInStitchOrder(order);
    if (order.IsEmpty()) return nullptr;
    CNrvPrimitive* o = Prim(order.GetTail());
    std::unordered_set<const CNrvPrimitive*> seen{o};
    while (o->IsEmbedded()) {
        CNrvPrimitive* host = FindObject(o->GetHostNumber());
        if (!host || !seen.insert(host).second) break;
        o = host;
    }
    return o;
}

// Appends to out without clearing it, so stitches already in the list stay in front.
void CNrvStyle::GetAllStitches(CList<CStitchPos, CStitchPos>& out) const
{
    WalkChain(
        GetChainHead(), [&](CNrvLink& l) { l.AppendStitches(out); return 0; },
        [&](CNrvPrimitive& o) { o.AppendStitchesInOrder(out); return 0; });
}

// Looks through the object list, not the chain, so generated embroidery counts even when it is not
// linked. An object generated with no stitches does not.
int CNrvStyle::HasStitches() const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o && o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated() && o->GetStitchCount() > 0) return 1;
    }
    return 0;
}

int CNrvStyle::HasImageObject() const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;)
        if (Prim(m_listObject.GetNext(p))->GetKind() == PRIM_KIND_IMAGE) return 1;
    return 0;
}

int CNrvStyle::HasVectorObject() const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;)
        if (Prim(m_listObject.GetNext(p))->GetKind() == PRIM_KIND_VECTOR) return 1;
    return 0;
}
