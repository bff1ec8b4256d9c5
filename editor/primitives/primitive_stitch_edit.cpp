// Editing single stitches of a finished object: the sewing stays sound (long gaps get jumps, the
// run keeps its first and last flags, markers keep their place) and the links follow.
#include <algorithm>

#include "afxgdi.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/draw_helpers.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

namespace {

CTPoint Pt(const CStitchPos& s) { return CTPoint(s.x, s.y); }

// The walks below keep the objects they have entered in a plain vector, so a chain that leads back
// to one of them ends there instead of looping.
bool Seen(const std::vector<const CNrvPrimitive*>& seen, const CNrvPrimitive* o)
{
    return std::find(seen.begin(), seen.end(), o) != seen.end();
}

// Deletes a link and every object pointer to it.
void DropLink(CNrvLink* link)
{
    if (!link) return;
    // An object's pointer is cleared only while it still names this link, so an object already
    // joined to another link keeps that one.
    if (CNrvPrimitive* p = link->GetPrevObject(); p && p->GetOutLink() == link) p->SetOutLink(nullptr);
    if (CNrvPrimitive* n = link->GetNextObject(); n && n->GetInLink() == link) n->SetInLink(nullptr);
    delete link;
}

// The first or last stitch of an object that must have stitches.
CStitchPos FirstOf(const CNrvPrimitive* o)
{
    if (!o->GetStitchCount()) AfxThrowInvalidArgException();
    CStitchPos s;
    o->GetFirstStitch(s);
    return s;
}

CStitchPos LastOf(const CNrvPrimitive* o)
{
    if (!o->GetStitchCount()) AfxThrowInvalidArgException();
    CStitchPos s;
    o->GetLastStitch(s);
    return s;
}

}  // namespace

// Cuts the gap from a to b into c equal parts and inserts the c - 1 inner points after pos; a and
// b themselves are not added. pos ends on the last point inserted, so a caller can go on from
// there. With maximum stitch and jump both 100, a gap of 400 gives c = 400 / 150 + 1 = 3, so two
// jumps about 133 apart.
int CNrvPrimitive::RefillAfter(POSITION& pos, CTPoint a, CTPoint b)
{
    const int maxStitch = m_Stitch.GetMaxStitchCoord();
    const int maxJump = m_Stitch.GetMaxJumpCoord();
    const int d = (int)g_FloatToInt(g_DistOfTwoPoint(a.x, a.y, b.x, b.y));
    // A gap up to 10 over the maximum stitch stays one stitch. A longer one that is still below
    // maxJump + 50 gives c = 1 and also gets no jump.
    if (d <= maxStitch + 10) return 0;
    // A damaged maximum jump must not divide by zero or less.
    const int c = d / std::max(maxJump + 50, 50) + 1;
    // Kept as a double and measured from a each time, so rounding does not add up along the line.
    const double step = (double)d / c;
    for (int i = 1; i < c; ++i) {
        CTPoint p = a;
        g_GetLineInnerPoint(a, b, p, i * step);
        CStitchPos j(p.x, p.y);
        j.nStitchKind = 2;
        pos = m_Stitch.m_listStitch.InsertAfter(pos, j);
    }
    return c - 1;
}

// Closes the single-stitch edits. It runs after the list has its final stitches, because marker
// indices and links are worked out from them; rc then receives the object's full bounds.
void CNrvPrimitive::FinishEdit(RECT& rc)
{
    if (m_bHasEmbedded) UpdateEmbedIndices();
    UpdateLinks();
    GetFullBounds(rc);
}

// Adds a stitch at (x, y) after pos. count tells how many steps lead from pos to the new stitch:
// one, plus the jumps put in before it. Jumps behind the new stitch are not counted, so two jumps
// before it and one behind give 3.
void CNrvPrimitive::InsertStitchAtPoint(RECT& rc, int x, int y, UINT, POSITION pos, int& count)
{
    CStitchPosList& list = m_Stitch.m_listStitch;
    const CStitchPos d = list.GetAt(pos);
    const CTPoint q(x, y);
    count = 1;
    POSITION at = pos;
    POSITION next = pos;
    list.GetNext(next);
    // A stitch with the last flag ends its run even when the list goes on behind it, so no jumps
    // are laid towards the next stitch.
    if (d.bLast || !next) {
        CStitchPos plain = d;
        CStitchPos added(x, y);
        if (d.bLast && d.nEmbedObject) {
            // The marker moves to the new point; its old place keeps a plain stitch.
            plain.nEmbedObject = 0;
            added = d;
            added.x = x;
            added.y = y;
        } else if (d.bLast) {
            added.bLast = 1;
        }
        plain.bLast = 0;
        list.SetAt(pos, plain);
        // RefillAfter moves at on to the last jump, so the new end stitch lands behind the jumps.
        // pos itself must stay where it is.
        count += RefillAfter(at, Pt(d), q);
        list.InsertAfter(at, added);
    } else {
        count += RefillAfter(at, Pt(d), q);
        at = list.InsertAfter(at, CStitchPos(x, y));
        RefillAfter(at, q, Pt(list.GetAt(next)));
    }
    FinishEdit(rc);
}

// Moves the stitch at pos and fills the gaps that grow too long on either side. count receives
// only the jumps inserted before the stitch, since those shift its number; jumps behind it leave
// the number as it was.
void CNrvPrimitive::MoveStitchToPoint(RECT& rc, int x, int y, UINT, POSITION pos, int& count)
{
    CStitchPosList& list = m_Stitch.m_listStitch;
    const CStitchPos d = list.GetAt(pos);
    const CTPoint q(x, y);
    count = 0;
    POSITION prev = pos;
    list.GetPrev(prev);
    POSITION next = pos;
    list.GetNext(next);
    // Only the coordinates change; flags, marker number and function code stay with the stitch.
    auto moveP = [&]() {
        CStitchPos s = list.GetAt(pos);
        s.x = x;
        s.y = y;
        list.SetAt(pos, s);
    };
    if (d.bFirst) {
        if (prev) {
            // Only a resume stitch moves; another first-flagged stitch stays.
            if (list.GetAt(prev).nEmbedObject) {
                if (next) {
                    POSITION at = pos;
                    RefillAfter(at, q, Pt(list.GetAt(next)));
                }
                moveP();
            }
        } else if (d.nEmbedObject) {
            // Sewing goes from this stitch into the embedded chain and not to the next list entry,
            // so no jumps are laid behind it.
            moveP();
        } else {
            if (next) {
                POSITION at = pos;
                RefillAfter(at, q, Pt(list.GetAt(next)));
            }
            moveP();
        }
    } else if (d.bLast) {
        // Checked before anything is changed, so the exception leaves the list as it was. A marker
        // whose object is not found does not stop the move.
        if (d.nEmbedObject && m_pStyle) {
            const CNrvPrimitive* e = m_pStyle->FindObject(d.nEmbedObject);
            if (e && !e->GetStitchCount()) AfxThrowInvalidArgException();
        }
        if (prev) {
            POSITION at = prev;
            count += RefillAfter(at, Pt(list.GetAt(prev)), q);
        }
        moveP();
    } else {
        if (prev) {
            POSITION at = prev;
            count += RefillAfter(at, Pt(list.GetAt(prev)), q);
        }
        if (next) {
            // A fresh copy of pos is needed, because the first refill left its own position on a
            // jump before the stitch.
            POSITION at = pos;
            RefillAfter(at, q, Pt(list.GetAt(next)));
        }
        moveP();
    }
    FinishEdit(rc);
}

// Removes one stitch, passes its first or last flag to the neighbour and bridges the gap when it
// lay inside the run. A refused deletion returns an empty rc and changes nothing.
void CNrvPrimitive::DeleteStitchAt(RECT& rc, POSITION pos)
{
    CStitchPosList& list = m_Stitch.m_listStitch;
    const CStitchPos d = list.GetAt(pos);
    POSITION prev = pos;
    list.GetPrev(prev);
    POSITION next = pos;
    list.GetNext(next);
    const RECT empty{0, 0, 0, 0};
    // A resume stitch and a marker hold an embedded chain in place.
    if ((d.bFirst && prev) || (!d.bFirst && d.bLast && d.nEmbedObject)) {
        rc = empty;
        return;
    }
    // The only stitch of an object is kept, so this method cannot empty the list; rc still
    // receives the bounds.
    if (list.GetCount() > 1) {
        // A first stitch with a predecessor was refused above, so this one heads the list, and a
        // count above one means that next exists.
        if (d.bFirst) {
            CStitchPos n = list.GetAt(next);
            n.bFirst = 1;
            list.SetAt(next, n);
        } else if (d.bLast) {
            CStitchPos p = list.GetAt(prev);
            p.bLast = 1;
            list.SetAt(prev, p);
        } else if (prev && next) {
            // The jumps go in between prev and pos while pos is still in the list. Removing pos
            // afterwards leaves prev, the jumps and next in sewing order.
            POSITION at = prev;
            RefillAfter(at, Pt(list.GetAt(prev)), Pt(list.GetAt(next)));
        }
        list.RemoveAt(pos);
    }
    FinishEdit(rc);
}

// rc becomes the union of the rectangle reported by the stitch list and the object's new full
// bounds. Markers and links are renewed only when stitches were deleted, the bounds in either
// case.
void CNrvPrimitive::DeleteSelectedStitches(RECT& rc)
{
    CRect r;
    if (m_Stitch.DeleteSelected(r)) {
        if (m_bHasEmbedded) UpdateEmbedIndices();
        UpdateLinks();
    }
    RecalcBounds();
    CRect full;
    GetFullBounds(full);
    CRect u;
    u.UnionRect(&r, &full);
    rc = u;
}

// Ends like DeleteSelectedStitches: markers and links are renewed if something moved, and rc joins
// the reported rectangle with the new full bounds.
void CNrvPrimitive::MoveSelectedStitches(RECT& rc, int dx, int dy)
{
    CRect r;
    if (m_Stitch.MoveSelected(dx, dy, r)) {
        if (m_bHasEmbedded) UpdateEmbedIndices();
        UpdateLinks();
    }
    RecalcBounds();
    CRect full;
    GetFullBounds(full);
    CRect u;
    u.UnionRect(&r, &full);
    rc = u;
}

// Finds the points sewn just before (a) and just after (b) the dragged stitch, if need be in a
// linked object or an embedded chain, and draws a to pt to b. The list is not changed. The lines
// are XORed, so a second call with the same arguments wipes them out.
void CNrvPrimitive::DrawStitchDragPreview(DRAW_PARA* dp, CTPoint pt, POSITION pos)
{
    const CStitchPosList& list = m_Stitch.m_listStitch;
    const CStitchPos d = list.GetAt(pos);
    POSITION prevPos = pos;
    list.GetPrev(prevPos);
    POSITION nextPos = pos;
    list.GetNext(nextPos);
    CNrvPrimitive* prevObj = m_pInLink ? m_pInLink->GetPrevObject() : nullptr;
    CNrvPrimitive* nextObj = m_pOutLink ? m_pOutLink->GetNextObject() : nullptr;
    auto named = [this](int number) -> CNrvPrimitive* { return m_pStyle ? m_pStyle->FindObject(number) : nullptr; };

    bool hasA = false, hasB = false, draw = true;
    CStitchPos a, b;
    // The successor is the next list entry or, at the end of the list, the first stitch of the
    // object behind the outgoing link.
    auto succOrNext = [&]() {
        if (nextPos) {
            b = list.GetAt(nextPos);
            hasB = true;
        } else if (nextObj) {
            b = FirstOf(nextObj);
            hasB = true;
        }
    };
    // A resume stitch is reached from the end of the embedded chain, so a is the last stitch of
    // the chain's last object. Without a marker before it, or when the marker's object is not
    // found, nothing is drawn.
    if (d.bFirst && prevPos) {
        const CStitchPos before = list.GetAt(prevPos);
        CNrvPrimitive* e = before.nEmbedObject ? named(before.nEmbedObject) : nullptr;
        if (!e) {
            draw = false;
        } else {
            a = LastOf(GetLastOfChain(e));
            hasA = true;
            succOrNext();
        }
    } else if (d.bFirst && d.nEmbedObject) {
        if (CNrvPrimitive* e = named(d.nEmbedObject)) {
            b = FirstOf(e);
            hasB = true;
        }
        if (prevObj) {
            a = LastOf(prevObj);
            hasA = true;
        }
    } else if (d.bFirst) {
        if (prevObj) {
            a = LastOf(prevObj);
            hasA = true;
        }
        succOrNext();
    } else {
        if (prevPos) {
            a = list.GetAt(prevPos);
            hasA = true;
        }
        // At a marker the needle goes on into the embedded object, so b is that object's first
        // stitch and not the next list entry.
        if (d.bLast && d.nEmbedObject) {
            if (CNrvPrimitive* e = named(d.nEmbedObject)) {
                b = FirstOf(e);
                hasB = true;
            }
        } else if (d.bLast) {
            if (nextObj) {
                b = FirstOf(nextObj);
                hasB = true;
            }
        } else if (nextPos) {
            b = list.GetAt(nextPos);
            hasB = true;
        }
    }

    CDC* dc = dp->pDC;
    CPen pen;
    // XOR with the background turns this pen into the run colour: background 0xFFFFFF and run
    // 0x0000FF give a pen of 0xFFFF00, and 0xFFFFFF ^ 0xFFFF00 is 0x0000FF again.
    pen.CreatePen(PS_SOLID, 1, (COLORREF)(g_clrWorkViewBkColor ^ g_clrRunStitch));
    // Declared after pen and so destroyed before it, while the pen's GDI object still exists.
    CDcSelection sel(dc);
    sel.Rop(R2_XORPEN);
    sel.Pen(&pen);
    if (!draw) return;
    auto toPixel = [dp](int x, int y) {
        POINT out;
        if (dp->bNoScroll) g_DesignToDevice(*dp, POINT{x, y}, out);
        else g_DesignToClient(*dp, POINT{x, y}, out);
        return out;
    };
    const POINT q = toPixel(pt.x, pt.y);
    if (hasA) {
        const POINT pa = toPixel(a.x, a.y);
        dc->MoveTo(pa.x, pa.y);
        // LineTo leaves out its end pixel, so q is drawn only by the second line; drawn twice, it
        // would cancel itself.
        dc->LineTo(q.x, q.y);
    }
    if (hasB) {
        const POINT pb = toPixel(b.x, b.y);
        dc->MoveTo(q.x, q.y);
        dc->LineTo(pb.x, pb.y);
    }
}

int CNrvPrimitive::RebuildTrimJumps(CObList& undo)
{
    std::vector<const CNrvPrimitive*> walking;
    return RebuildTrimJumpsWalk(undo, walking);
}

// Rebuilds the kind 3 jumps behind each stitch with nAttrCode 25, here and in objects named by
// markers. Entries are not taken out of walking again, so an object embedded twice is handled
// once. Returns 1 when this object or a nested one was rebuilt.
int CNrvPrimitive::RebuildTrimJumpsWalk(CObList& undo, std::vector<const CNrvPrimitive*>& walking)
{
    walking.push_back(this);
    CStitchPosList& list = m_Stitch.m_listStitch;
    const int outputTrim = m_pStyle ? m_pStyle->m_bMachOutputTrim : 1;
    const int jumps = m_pStyle ? m_pStyle->m_nMachJumpTrim : 3;
    int result = 0;
    bool copied = false;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos s = list.GetAt(here);
        if (s.nEmbedObject && m_pStyle) {
            CNrvPrimitive* e = m_pStyle->FindObject(s.nEmbedObject);
            if (e && !Seen(walking, e)) {
                e->UpdateLinks();
                if (e->RebuildTrimJumpsWalk(undo, walking)) result = 1;
            }
        }
        if (s.nAttrCode != 25) {
            list.GetNext(p);
            continue;
        }
        // The undo copy is taken once, before the first change, so untouched objects add nothing.
        // CObList does not delete its elements; the copies are left to the caller.
        if (!copied) {
            CNrvPrimitive* copy = nullptr;
            copy = CloneWithStitches(&copy);
            if (copy) undo.AddTail(copy);
            copied = true;
            result = 1;
        }
        // The old trim jumps go; when they run to the end, the last one stays as the end point.
        POSITION e = here;
        list.GetNext(e);
        bool atEnd = false;
        while (e && list.GetAt(e).nStitchKind == 3) {
            // The following position is read first, because RemoveAt makes e invalid.
            POSITION after = e;
            list.GetNext(after);
            if (!after) {
                atEnd = true;
                break;
            }
            list.RemoveAt(e);
            e = after;
        }
        // The coded stitch was the last in the list, so there is no point to lead jumps to.
        if (!e) break;
        if (outputTrim) {
            const CStitchPos end = list.GetAt(e);
            // The step is the distance split into one part more than there are jumps: a length of
            // 8 with 3 jumps gives steps of 2.
            const double len = g_CoordToLength(g_DistOfTwoPoint(s.x, s.y, end.x, end.y));
            CStitchPosList inner;
            g_SplitLineToStitches(inner, len / (jumps + 1), Pt(s), Pt(end));
            POSITION at = here;
            for (POSITION i = inner.GetHeadPosition(); i;) at = list.InsertAfter(at, inner.GetNext(i));
        }
        if (atEnd) break;
        // Goes on at the end point itself and not behind it, since that stitch may carry a marker
        // or code 25 of its own.
        p = e;
    }
    if (result && m_bHasEmbedded) UpdateEmbedIndices();
    return result;
}

void CNrvPrimitive::DissolveEmbeddedChains()
{
    std::vector<const CNrvPrimitive*> walking;
    DissolveWalk(walking);
}

// Cuts the links of the chains embedded at this object's markers and turns nested hosts into plain
// objects. This call leaves the markers of its own object alone; for a nested host the calling
// level clears them afterwards.
void CNrvPrimitive::DissolveWalk(std::vector<const CNrvPrimitive*>& walking)
{
    walking.push_back(this);
    if (!m_pStyle) return;
    std::vector<int> numbers;
    for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
        const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
        if (s.nEmbedObject) numbers.push_back(s.nEmbedObject);
    }
    for (int n : numbers) {
        CNrvPrimitive* cur = m_pStyle->FindObject(n);
        while (cur && !Seen(walking, cur)) {
            walking.push_back(cur);
            DropLink(cur->m_pInLink);
            if (cur->m_bHasEmbedded) {
                // Must come before the markers are cleared, since the nested call finds its chains
                // by them.
                cur->DissolveWalk(walking);
                // The nested host keeps its flag: the undo restore puts its markers back.
                CStitchPosList& list = cur->m_Stitch.m_listStitch;
                for (POSITION p = list.GetHeadPosition(); p;) {
                    CStitchPos& s = list.GetNext(p);
                    if (!s.nEmbedObject) continue;
                    s.nEmbedObject = 0;
                    // The stitch behind a marker is its resume stitch and goes with it: A, marker,
                    // resume, B becomes A, plain stitch, B. p is moved on before the removal.
                    if (p) {
                        const POSITION resume = p;
                        list.GetNext(p);
                        list.RemoveAt(resume);
                    }
                }
            }
            CNrvLink* out = cur->m_pOutLink;
            // The link to the next object is left standing here, because the next round drops it
            // as that object's incoming link. Only at the end of the chain must it be dropped at
            // once.
            CNrvPrimitive* next = out ? out->GetNextObject() : nullptr;
            if (!next || Seen(walking, next)) {
                DropLink(out);
                break;
            }
            cur = next;
        }
    }
}
