/*
 * Rebuilds the stitches that join two neighbouring objects and lets the stitch cursor walk over
 * them. Regenerate has UpdateEnds take both ends from the neighbours, settles the colours, lets
 * the builders append in sewing order and finishes with the sequin codes. Where a neighbour is
 * null, the open end comes from the design's start or end point, from the host of an embedded
 * chain, or from the other end. The cursor walks leave the stitches unchanged but carry a counter
 * and sequin state on, so they must be called in stitch order.
 */
#include "primitives/nrv_link.h"

#include <cmath>

#include "model/nrvstyle.h"
#include "model/stitch_cursor.h"
#include "primitives/nrvprimitive.h"
#include "primitives/stitch_walk.h"
#include "quorith/angles.h"
#include "quorith/lines.h"
#include "quorith/polylines.h"
#include "records/stitch_list_helpers.h"
#include "records/stitch_texts.h"
#include "records/unit_conversions.h"

using stitchwalk::TrackSequin;

CNrvLink::CNrvLink(CNrvStyle* style) : m_pStyle(style)
{
    m_Stitch.SetDocument(style);
    m_Stitch.SetSelected(0);
}

CNrvLink::~CNrvLink() = default;

void CNrvLink::SetDocument(CNrvStyle* style)
{
    // The stitch holder keeps its own reference to the design, so both must be changed together.
    m_pStyle = style;
    m_Stitch.SetDocument(style);
}

void CNrvLink::SetSelected(int b)
{
    m_bSelected = b;
    m_Stitch.SetSelected(b);
}

int CNrvLink::IsShown() const
{
    if (!m_bVisible) return 0;
    if (m_pPrev && !m_pPrev->IsVisible()) return 0;
    if (m_pNext && !m_pNext->IsVisible()) return 0;
    return 1;
}

// ---- Regeneration -----------------------------------------------------------------------------

int CNrvLink::UpdateEnds()
{
    CNrvPrimitive* prev = m_pPrev;
    CNrvPrimitive* next = m_pNext;
    if (prev && next) {
        // A return here leaves ends and flags at their former values, so the caller must not use
        // them after a 0.
        if (!prev->GetStitchCount() || !next->GetStitchCount()) return 0;
        prev->GetLastStitch(m_Start);
        next->GetFirstStitch(m_End);
        m_bLeading = m_bTrailing = 0;
        return 1;
    }
    if (prev) {
        if (!prev->GetStitchCount()) return 0;
        prev->GetLastStitch(m_Start);
        if (prev->IsEmbedded()) {
            // Back to the host: its run resumes at the stitch after the chain's marker.
            CNrvPrimitive* host = nullptr;
            POSITION marker = nullptr;
            if (!prev->GetChainMarker(host, marker)) return 0;
            // GetNext moves resume on to the stitch after the marker; the marker itself must stay
            // as it is. If the marker is the host's last stitch there is nothing to return to, and
            // the result is 0.
            POSITION resume = marker;
            host->GetStitch()->m_listStitch.GetNext(resume);
            if (!resume) return 0;
            host->GetStitchAt(m_End, resume);
            m_bLeading = m_bTrailing = 0;
            return 1;
        }
        if (m_pStyle && m_pStyle->m_bStartEndActive) {
            // Just the coordinates are taken over; the other fields of m_End stay as they were.
            m_End.x = m_pStyle->m_ptEnd.x;
            m_End.y = m_pStyle->m_ptEnd.y;
        } else {
            // Without a fixed design end the link has no length: it ends where prev stopped.
            m_End = m_Start;
        }
        m_bLeading = 0;
        m_bTrailing = 1;
        return 1;
    }
    if (next) {
        if (!next->GetStitchCount()) return 0;
        next->GetFirstStitch(m_End);
        if (next->IsEmbedded()) {
            CNrvPrimitive* host = nullptr;
            POSITION marker = nullptr;
            if (!next->GetChainMarker(host, marker)) return 0;
            // On the way into a chain the link starts at the marker itself, while on the way back
            // it ends at the stitch after it.
            host->GetStitchAt(m_Start, marker);
            m_bLeading = m_bTrailing = 0;
            return 1;
        }
        if (m_pStyle && m_pStyle->m_bStartEndActive) {
            m_Start.x = m_pStyle->m_ptStart.x;
            m_Start.y = m_pStyle->m_ptStart.y;
        } else {
            m_Start = m_End;
        }
        m_bLeading = 1;
        m_bTrailing = 0;
        return 1;
    }
    return 1;
}

void CNrvLink::Regenerate()
{
    CNrvPrimitive* prev = m_pPrev;
    CNrvPrimitive* next = m_pNext;
    // A link inside an object makes sense between two parts alone, so with one missing it is
    // emptied and the neighbours' numbers are not touched.
    if (m_nKind == LINK_KIND_INSIDE && (!prev || !next)) {
        m_Stitch.Reset();
        return;
    }
    // The numbers are set before the early returns below, so the neighbours know each other even
    // if no stitches can be made; 0 means no neighbour.
    if (prev) prev->SetNextNumber(next ? next->GetNumber() : 0);
    if (next) next->SetPrevNumber(prev ? prev->GetNumber() : 0);
    // Cleared before the ends are checked, so a failed rebuild leaves an empty link, not stitches
    // leading to old places.
    m_Stitch.m_listStitch.RemoveAll();
    if (!prev && !next) return;
    // An end without stitches (or a marker naming nothing) leaves nothing to connect.
    if (!UpdateEnds()) return;

    // Colours.
    if (prev && next) {
        // What counts is the colour at prev's last stitch, not prev's own index, because that is
        // the colour in use when the link begins.
        m_nFromColor = prev->GetColorIndexAtStitch(prev->GetLastStitchPosition());
        m_nToColor = next->GetColorIndex();
    } else if (prev) {
        if (prev->IsEmbedded()) {
            CNrvPrimitive* host = nullptr;
            POSITION marker = nullptr;
            // The result needs no check: UpdateEnds made the same call and would have returned 0
            // had it failed.
            prev->GetChainMarker(host, marker);
            m_nFromColor = prev->GetColorIndexAtStitch(prev->GetLastStitchPosition());
            m_nToColor = host->GetColorIndexAtStitch(marker);
        } else {
            m_nFromColor = m_nToColor = prev->GetColorIndex();
        }
    } else {
        if (next->IsEmbedded()) {
            CNrvPrimitive* host = nullptr;
            POSITION marker = nullptr;
            next->GetChainMarker(host, marker);
            m_nFromColor = host->GetColorIndexAtStitch(marker);
        } else {
            m_nFromColor = next->GetColorIndex();
        }
        m_nToColor = next->GetColorIndex();
    }
    m_nColorIndex = m_nToColor;
    m_Stitch.SetColorIndex(m_nColorIndex);

    // The order of the builders is the sewing order: the tie-off comes before the colour change,
    // in the old colour, and the connection and tie-in follow in the new one.
    BuildTieOff();
    if (m_nToColor != m_nFromColor) {
        // The change is placed at the start of the link, before the way to the next object. Going
        // from colour 2 to 5 adds one code 8 stitch with needle 5; equal colours add none.
        CStitchPos c(m_Start.x, m_Start.y);
        c.nFuncCode = 8;
        c.nNeedle = (BYTE)m_nToColor;
        m_Stitch.m_listStitch.AddTail(c);
    }
    BuildConnection();
    BuildTieIn();

    // The sequin device goes off where the sequins stop.
    int off = 0;
    // Must follow the builders, because HasJump looks at the stitches they made. If prev is null,
    // next is not, since a link without both has returned above.
    if (prev) off = prev->SequinsEndHere();
    else if (next->IsEmbedded()) off = next->HostHasSequins(HasJump());
    if (off) {
        CStitchPos s(m_Start.x, m_Start.y);
        s.nFuncCode = 12;
        // Added last but put at the head, so that the device is off before the tie-off is sewn.
        m_Stitch.m_listStitch.AddHead(s);
    }
    // And on again where they start.
    if (next) {
        // Removal comes first, so repeated rebuilds do not pile up codes, and one that is no
        // longer wanted disappears.
        next->RemoveStartSequinOn();
        if (next->SequinsStartHere()) next->InsertStartSequinOn();
    } else if (prev->IsEmbedded()) {
        prev->RemoveResumeSequinOn();
        if (prev->ChainHostHasSequins(HasJump())) prev->InsertResumeSequinOn();
    }
}

// ---- Bounds and counts ------------------------------------------------------------------------

RECT& CNrvLink::GetStitchBounds(RECT& rc) const
{
    CStitchPosList all;
    // With both ends added the list is never empty, so a link without stitches still has bounds,
    // spanning its two ends.
    all.AddTail(m_Start);
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) all.AddTail(m_Stitch.m_listStitch.GetNext(p));
    all.AddTail(m_End);
    rc = g_GetPointListRect(all);
    return rc;
}

RECT& CNrvLink::GetBoundsWithObjects(RECT& rc) const
{
    CRect u;
    GetStitchBounds(u);
    for (CNrvPrimitive* o : {m_pPrev, m_pNext}) {
        if (!o) continue;
        CRect b;
        o->GetBounds(b);
        CRect n;
        n.UnionRect(&u, &b);
        u = n;
    }
    rc = u;
    return rc;
}

void CNrvLink::AppendStitches(CList<CStitchPos, CStitchPos>& out) const
{
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) out.AddTail(m_Stitch.m_listStitch.GetNext(p));
}

int CNrvLink::FindSectionStitch(int& counter) const
{
    // The counter must still move past these stitches, or the numbers of everything after the link
    // would be too low.
    CountStitches(counter);
    return 0;
}

// ---- Stitch cursor ----------------------------------------------------------------------------

int CNrvLink::GetStitchRangeBounds(int& counter, int first, int last, RECT& rc) const
{
    // rc is gathered over several calls: right < left marks it as still empty, so the caller must
    // start with such a rectangle. With counter 10, first 12 and last 13, stitch 11 is skipped, 12
    // and 13 are included, and 14 returns 1 to end the walk.
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        const int n = ++counter;
        if (n > last) return 1;
        if (n < first) continue;
        if (rc.right < rc.left) {
            rc = RECT{s.x, s.y, s.x, s.y};
        } else {
            CRect r(rc);
            g_RectPtBound(r, POINT{s.x, s.y});
            rc = r;
        }
    }
    return 0;
}

void CNrvLink::FillCursor(STITCH_CURSOR& cursor, const CStitchPos& s, POSITION pos, const CTPoint* prev, int withText,
                          int sequinBefore) const
{
    cursor.stitch = s;
    cursor.pos = pos;
    cursor.pOwner = const_cast<CNrvLink*>(this);
    cursor.bOwnerIsLink = 1;
    // Kind 7 is shown in the colour before the change. After Regenerate the other two branches
    // agree, since m_nColorIndex is then m_nToColor.
    if (s.nStitchKind == 7) cursor.nColorIndex = m_nFromColor;
    else if (s.nStitchKind == 6) cursor.nColorIndex = m_nToColor;
    else cursor.nColorIndex = m_nColorIndex;
    cursor.bValid = 1;
    // LocateStitch passes no previous point, so its cursor gets no motion values here.
    if (prev) stitchwalk::FillCursorMotion(cursor, s, *prev);
    if (withText) cursor.strText = g_GetStitchFunctionText(&s, sequinBefore);
}

// Returns the first stitch in order that is nearer than the tolerance, not the nearest one. On a
// hit counter holds its number.
int CNrvLink::HitTestStitch(CTPoint pt, double tolerance, STITCH_CURSOR& cursor, CTPoint& prev, int& counter) const
{
    int hit = 0;
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        ++counter;
        // Kept from before TrackSequin, since the cursor text describes a stitch by the state in
        // which it was reached.
        const int before = cursor.bSequinOn;
        TrackSequin(cursor.bSequinOn, s);
        // An invisible link is still walked, so that the numbers and the sequin state after it hold.
        if (!hit && m_bVisible && g_DistOfTwoPoint(pt.x, pt.y, s.x, s.y) < tolerance) {
            FillCursor(cursor, s, here, &prev, 0, before);
            prev = CTPoint(s.x, s.y);
            return 1;
        }
        prev = CTPoint(s.x, s.y);
    }
    return hit;
}

int CNrvLink::GetStitchByNumber(STITCH_CURSOR& cursor, CTPoint& prev, int wanted, int& counter) const
{
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        const int before = cursor.bSequinOn;
        TrackSequin(cursor.bSequinOn, s);
        // With counter at 20 and wanted 22, the second stitch here matches. On a miss counter has
        // grown by the link's whole count, ready for the next owner.
        if (++counter == wanted) {
            FillCursor(cursor, s, here, &prev, 1, before);
            prev = CTPoint(s.x, s.y);
            return 1;
        }
        prev = CTPoint(s.x, s.y);
    }
    return 0;
}

int CNrvLink::GetStitchAtPosition(STITCH_CURSOR& cursor, CTPoint& prev, POSITION pos, int& counter) const
{
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        ++counter;
        const int before = cursor.bSequinOn;
        TrackSequin(cursor.bSequinOn, s);
        // A position belongs to one list, so one from another object finds nothing here, and the
        // walk just carries the counter, prev and sequin state on.
        if (here == pos) {
            FillCursor(cursor, s, here, &prev, 1, before);
            prev = CTPoint(s.x, s.y);
            return 1;
        }
        prev = CTPoint(s.x, s.y);
    }
    return 0;
}

int CNrvLink::LocateStitch(STITCH_CURSOR& cursor, POSITION pos, CTPoint pt, int& counter) const
{
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        ++counter;
        const int before = cursor.bSequinOn;
        TrackSequin(cursor.bSequinOn, s);
        // The position alone is not trusted: after a rebuild a new node may sit at an old address,
        // so the coordinates must agree too, and pt must be of type 0.
        if (here == pos && s.x == pt.x && s.y == pt.y && pt.nType == 0) {
            FillCursor(cursor, s, here, nullptr, 0, before);
            return 1;
        }
    }
    return 0;
}
