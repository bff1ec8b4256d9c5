// Newly made objects entering the design outside the drawing tools: plain appends, pictures,
// curves from text outlines, text objects at the stitch cursor, and one more palette entry.
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "model/undo_records.h"
#include "common/records.h"
#include "model/nrvstyle.h"
#include "primitives/close_curve.h"
#include "primitives/group_curve.h"
#include "primitives/image.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"

namespace {

constexpr int OUTLINE_SHAPE_CODE = 72;

// UnionRect ignores an empty rectangle, which is why callers can start from 0, 0, 0, 0: uniting
// that with 10, 10, 50, 40 gives 10, 10, 50, 40 and does not stretch to the origin.
void UniteRect(RECT& rc, const RECT& r)
{
    CRect u(rc);
    u.UnionRect(u, CRect(r));
    rc = u;
}

void UniteFullBounds(RECT& rc, CNrvPrimitive* o)
{
    RECT r;
    o->GetFullBounds(r);
    UniteRect(rc, r);
}

}  // namespace

// Numbers the object and appends it, nothing more: selection, bounds, links and undo are left to
// the caller.
void CNrvStyle::AddObject(CNrvPrimitive* obj)
{
    if (!obj) return;
    obj->SetNumber(NextObjectId());
    m_listObject.AddTail(obj);
}

void CNrvStyle::AddImportedObject(CNrvPrimitive* obj)
{
    if (!obj) return;
    AddObject(obj);
    obj->SetSelected(1);
    obj->RecalcBounds();
}

// Leaves the picture as the only selected object and answers its full bounds in out, or an empty
// rectangle for a null image.
RECT& CNrvStyle::AddImageObject(RECT& out, CNrvPrimitive* image)
{
    out = RECT{0, 0, 0, 0};
    if (!image) return out;
    DeselectAll();
    // Made before the picture is added, so that the step carries the cursor and stitch total from
    // before the change.
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    AddImportedObject(image);
    m_bShowPicture = 1;
    UniteFullBounds(out, image);
    atom->nKind = UNDO_ATOM_ADDED;
    atom->listObject.AddTail(image);
    item->listAtom.AddHead(atom);
    PushUndo(0, item);
    return out;
}

RECT& CNrvStyle::InsertImageFile(RECT& out, const CString& path)
{
    out = RECT{0, 0, 0, 0};
    DeselectAll();
    // A null image from the constructor is caught by AddImageObject; the selection is already
    // cleared by then.
    return AddImageObject(out, CNrvPImage::ConstructFromFile(this, path));
}

// Uses up the records: each is deleted once its curve has been made, so the caller must not touch
// them afterwards. All curves share one undo step, and out becomes the union of their bounds.
RECT& CNrvStyle::AddOutlineCurves(RECT& out, CObList& records)
{
    out = RECT{0, 0, 0, 0};
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    for (POSITION p = records.GetHeadPosition(); p;) {
        auto* rec = static_cast<CComplexline*>(records.GetNext(p));
        auto* curve = new CNrvPCloseCurve(this, rec->m_listPoint, OUTLINE_SHAPE_CODE);
        AddObject(curve);
        curve->SetSelected(0);
        curve->RecalcBounds();
        RECT r;
        curve->GetBounds(r);
        UniteRect(out, r);
        m_bShowVector = 1;
        atom->listObject.AddTail(curve);
        delete rec;
    }
    records.RemoveAll();  // the records are gone; no stale pointers stay behind
    atom->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(atom);
    PushUndo(0, item);
    return out;
}

// Builds one group curve from each outer outline and the outlines inside it. Each round takes the
// largest outline left. With areas 900, 100 inside it, and 400 elsewhere, the first round groups
// 900 with 100 and the second takes 400 alone.
RECT& CNrvStyle::AddGroupCurves(RECT& out, CObList& records)
{
    out = RECT{0, 0, 0, 0};
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    auto area = [](const CComplexline* r) {
        const CRect& b = r->m_rcBound;
        // Widened before multiplying, since 100000 by 100000 units already exceeds 32 bits. The
        // absolute value keeps the area positive when top and bottom run the other way.
        return std::llabs((long long)(b.right - b.left) * (long long)(b.bottom - b.top));
    };
    const INT_PTR n = records.GetCount();
    for (INT_PTR round = 0; round < n && !records.IsEmpty(); ++round) {
        POSITION best = nullptr;
        long long bestArea = 0;
        for (POSITION p = records.GetHeadPosition(); p;) {
            const POSITION here = p;
            const long long a = area(static_cast<CComplexline*>(records.GetNext(p)));
            // Of equal areas the first in the list wins. An outline with zero area is never chosen
            // as the outer one.
            if (a > bestArea) best = here, bestArea = a;
        }
        // Only outlines without area are left, and they stay in records.
        if (!best) break;
        auto* outer = static_cast<CComplexline*>(records.GetAt(best));
        records.RemoveAt(best);
        CList<CTPoint, CTPoint> outerLine;
        g_TBCurveToLine(outer->m_listPoint, outerLine, 1);
        CObList group;
        group.AddTail(outer);
        for (POSITION p = records.GetHeadPosition(); p;) {
            // The position is saved before GetNext moves on, so the node can be removed without
            // disturbing the walk.
            const POSITION here = p;
            auto* inner = static_cast<CComplexline*>(records.GetNext(p));
            // The box test is cheap and spares flattening outlines that cannot lie inside.
            if (!g_IsRectInRect(&inner->m_rcBound, &outer->m_rcBound)) continue;
            CList<CTPoint, CTPoint> innerLine;
            g_TBCurveToLine(inner->m_listPoint, innerLine, 1);
            if (innerLine.IsEmpty() || !g_IsPolylineInPolyline(innerLine, outerLine, 0)) continue;
            // Inner outlines go in front, so the outer one stays last: outer O with a, then b,
            // gives b, a, O. An outline nested in an inner one joins the same group, as the test
            // is against the outer outline alone.
            group.AddHead(inner);
            records.RemoveAt(here);
        }
        CNrvPGroupCurve* curve = CNrvPGroupCurve::CNrvPGroupCurveFromList(this, group, 0);
        curve->SetColorIndex(m_nCurColorIndex);
        AddObject(curve);
        curve->SetSelected(0);
        curve->RecalcBounds();
        RECT r;
        curve->GetBounds(r);
        UniteRect(out, r);
        m_bShowVector = 1;
        atom->listObject.AddTail(curve);
    }
    atom->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(atom);
    PushUndo(0, item);
    return out;
}

// Takes the next unused entry into use and makes it current. With 5 in use, indices 0 to 4, the
// current index becomes 5 and the count 6.
void CNrvStyle::AddPaletteEntry()
{
    // Nothing is left to add once every entry is in use.
    if (m_nUsedColorCount >= PALETTE_SIZE) return;
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_PALETTE;
    // The palette, count and current index must be saved before the lines below change them, or
    // undo would restore the new state.
    std::memcpy(atom->Palette, m_Palette, sizeof(m_Palette));
    atom->nUsedColorCount = m_nUsedColorCount;
    atom->nCurColorIndex = m_nCurColorIndex;
    m_nCurColorIndex = m_nUsedColorCount;
    ++m_nUsedColorCount;
    item->listAtom.AddHead(atom);
    PushUndo(123, item);
}

// Puts the text into the stitch chain at the cursor, never between embedded objects but behind
// their outermost host. The links list collects the links made or changed, to be regenerated once
// the text has stitches.
RECT& CNrvStyle::InsertTextObject(RECT& out, CNrvPrimitive* text)
{
    out = RECT{0, 0, 0, 0};
    if (!text) return out;
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    // Read before the text joins the object list, so it tells whether a chain existed without it.
    CNrvPrimitive* head = GetChainHead();
    text->SetOwner(this);
    AddObject(text);

    // The outermost host of x, each host met united into out.
    auto outermost = [&](CNrvPrimitive* x) {
        std::unordered_set<const CNrvPrimitive*> seen{x};
        while (x->IsEmbedded()) {
            CNrvPrimitive* h = FindObject(x->GetHostNumber());
            // A missing host, or one met before, ends the climb at the last object reached;
            // without the seen set a circle of hosts would loop forever.
            if (!h || !seen.insert(h).second) break;
            UniteFullBounds(out, h);
            x = h;
        }
        return x;
    };
    CList<CNrvLink*, CNrvLink*> links;
    // Splices the text in behind h. A chain h, T, E becomes h, N, text, T, E. If h had no out
    // link, the text gets a new closing link instead.
    auto after = [&](CNrvPrimitive* h) {
        CNrvLink* T = h->GetOutLink();
        CNrvLink* N = NewLink(h, text);
        if (T) T->SetPrevObject(text), text->SetOutLink(T);
        else T = NewLink(text, nullptr);
        links.AddTail(N);
        links.AddTail(T);
    };
    // An empty chain needs an opening and a closing link, each with a null on its outer side.
    if (!head) {
        text->SetFirstInOrder(1);
        links.AddTail(NewLink(nullptr, text));
        links.AddTail(NewLink(text, nullptr));
    } else {
        const STITCH_CURSOR& c = m_StitchCursor;
        bool placed = false;
        if (c.pOwner && c.bOwnerIsLink > 0) {
            // The cursor keeps its owner as a plain CObject, so bOwnerIsLink must be tested before
            // choosing this cast or the one to a primitive.
            auto* K = static_cast<CNrvLink*>(c.pOwner);
            CNrvPrimitive* F = K->GetPrevObject();
            CNrvPrimitive* E = K->GetNextObject();
            if (F && E && !F->IsEmbedded() && !E->IsEmbedded()) {
                // The existing link now runs from F to the text, and a new one leads on to E.
                K->SetNextObject(text);
                text->SetInLink(K);
                links.AddTail(K);
                links.AddTail(NewLink(text, E));
                placed = true;
            } else if (F && E && F->IsEmbedded() && E->IsEmbedded()) {
                after(outermost(F));
                placed = true;
            } else if (F && !E) {
                if (F->IsEmbedded()) {
                    after(outermost(F));
                } else {
                    // The closing link moves over to the text, which becomes the last object.
                    K->SetPrevObject(text);
                    text->SetOutLink(K);
                    links.AddTail(NewLink(F, text));
                    links.AddTail(K);
                }
                placed = true;
            } else if (!F && E) {
                if (E->IsEmbedded()) {
                    after(outermost(E));
                } else {
                    // The head flag moves from E to the text, so that the chain keeps a single
                    // first object.
                    E->SetFirstInOrder(0);
                    text->SetFirstInOrder(1);
                    K->SetNextObject(text);
                    text->SetInLink(K);
                    links.AddTail(K);
                    links.AddTail(NewLink(text, E));
                }
                placed = true;
            }
        } else if (c.pOwner) {
            auto* owner = static_cast<CNrvPrimitive*>(c.pOwner);
            UniteFullBounds(out, owner);
            after(owner->IsEmbedded() ? outermost(owner) : owner);
            placed = true;
        }
        // No owner, or a link the rules above cannot place the text on: after the chain's end,
        // never left outside the chain.
        if (!placed) after(CNrvPrimitive::GetLastOfChain(head));
    }
    // The text comes before its links, because a link joins the stitches of its two neighbours and
    // needs them in place.
    text->GenerateStitches();
    for (POSITION p = links.GetHeadPosition(); p;) links.GetNext(p)->Regenerate();
    text->RecalcBounds();
    text->SetSelected(1);
    CountAllStitches();
    SetStitchCursorToObjectEnd(text);
    atom->nKind = UNDO_ATOM_ADDED;
    atom->listObject.AddTail(text);
    item->listAtom.AddHead(atom);
    PushUndo(0, item);
    UniteFullBounds(out, text);
    return out;
}
