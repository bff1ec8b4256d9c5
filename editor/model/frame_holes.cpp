// New fills from outlines: a frame from the frame library stretched around the design, and one
// complex fill for each hole of the selected complex fill. One undo step each.
#include <algorithm>
#include <stdexcept>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "primitives/complex.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/numbers.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

constexpr int OP_USE_FRAME = 160;
constexpr int OP_FILL_HOLES = 18;

}  // namespace

// Measures the first frame on its flattened curve, moves and stretches its original nodes, and
// chains the result at the stitch cursor. The flattened points serve only for measuring; the
// object is built from the curve nodes, so it stays a curve.
void CNrvStyle::UseFrame(CDefinedSplitList& frames)
{
    if (frames.IsEmpty()) return;
    CDefinedSplit* frame = frames.GetHead();
    if (!frame || frame->m_listPoint.IsEmpty()) return;
    const int closed = frame->m_bClosed;

    CRect design;
    GetDesignBounds(design);
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(frame->m_listPoint, flat, closed);
    if (flat.IsEmpty()) return;
    const CRect f = g_GetListBoundRect(flat);
    // At least 1, because the stretch factors below divide by both sizes.
    const int W = std::max<int>(1, f.right - f.left);
    const int H = std::max<int>(1, f.bottom - f.top);

    CList<CTPoint, CTPoint> pts;
    // With no design to surround, the frame keeps its own size and is centred on the design
    // origin.
    if (design.Width() <= 0 || design.Height() <= 0) {
        const int dx = DESIGN_ORIGIN - (f.left + f.right) / 2;
        const int dy = DESIGN_ORIGIN - (f.top + f.bottom) / 2;
        for (POSITION p = frame->m_listPoint.GetHeadPosition(); p;) {
            CTPoint q = frame->m_listPoint.GetNext(p);
            q.x += dx;
            q.y += dy;
            pts.AddTail(q);
        }
    } else {
        const int dx = (design.left + design.right) / 2 - (f.left + f.right) / 2;
        const int dy = (design.top + design.bottom) / 2 - (f.top + f.bottom) / 2;
        const int fl = f.left + dx, fr = f.right + dx, ft = f.top + dy, fb = f.bottom + dy;
        const int w = design.right - design.left, h = design.bottom - design.top;
        // Example across: a design from 0 to 1000 gives R = 1000 + 1500 / 2 = 1750. A frame 400
        // wide, centred, runs from 300 to 700, so gx is 1050 and sx is 2500 / 400 = 6.25. Its left
        // edge lands on 300 - 1050 = -750 and its right on 300 + 2500 - 1050 = 1750. A frame wider
        // than this target gets a negative gx and shrinks by the same formula.
        const int R = design.right + (w + w / 2) / 2;
        const int B = design.bottom + (h + h / 2) / 2;
        const int gx = R - fr, gy = B - fb;
        const double sx = (2.0 * gx + W) / W, sy = (2.0 * gy + H) / H;
        // Stretched about the moved frame's top-left corner, then moved back by the growth, so
        // the frame reaches half again the design's size beyond each edge.
        for (POSITION p = frame->m_listPoint.GetHeadPosition(); p;) {
            CTPoint q = frame->m_listPoint.GetNext(p);
            const double x = q.x + dx, y = q.y + dy;
            q.x = g_FloatToInt(fl - (fl - x) * sx) - gx;
            q.y = g_FloatToInt(ft - (ft - y) * sy) - gy;
            pts.AddTail(q);
        }
    }

    // Built before any record or list is touched, so a failing constructor can return with the
    // design unchanged.
    CNrvPrimitive* obj = nullptr;
    try {
        obj = new CNrvPCentric(this, pts, closed);
    } catch (CException* e) {
        e->Delete();
        return;
    } catch (const std::exception&) {
        return;
    }
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    POSITION cursorPos = nullptr;
    // Read before InsertObject changes the chain that the position belongs to.
    const int editState = GetCursorEditState(cursorPos);
    RECT rc;
    InsertObject(&rc, obj, 0);
    // The frame is selected before the cursor is placed, so in state 2 the last selected object
    // can be the frame itself.
    obj->SetSelected(1);
    atom->listObject.AddTail(obj);
    atom->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(atom);
    PushUndo(OP_USE_FRAME, item);

    CountAllStitches();
    if (editState == 1) {
        SetStitchCursorToPos(cursorPos);
    } else if (CNrvPrimitive* last = editState == 2 ? GetLastSelectedInStitchOrder() : nullptr) {
        SetStitchCursorToObjectEnd(last);
    } else {
        LocateCursorStitch(m_nStitchTotal);
    }
}

// Takes one of two ways: a chained anchor gets obj directly behind it, any other anchor leaves the
// placing to InsertObjectAfter. It records no undo and does not recount; FillHoles does both once
// for the whole batch.
void CNrvStyle::InsertGeneratedObjectAfter(CNrvPrimitive* anchor, CNrvPrimitive* obj)
{
    if (!obj) return;
    // Only a chained anchor can take the object; otherwise it goes in at the stitch cursor.
    if (!anchor || !anchor->IsGenerated() || (!anchor->GetInLink() && !anchor->GetOutLink())) {
        InsertObjectAfter(nullptr, obj);
        obj->SetSelected(0);
        return;
    }
    obj->SetOwner(this);
    obj->SetNumber(NextObjectId());
    m_listObject.AddTail(obj);
    // The stitches come before the chaining, and the links collected by InsertAfterInChain are
    // regenerated last, when obj has the ends they join.
    obj->GenerateStitches();
    obj->RecalcBounds();
    obj->SetSelected(0);
    CList<CNrvLink*, CNrvLink*> links;
    InsertAfterInChain(anchor, obj, links);
    for (POSITION p = links.GetHeadPosition(); p;) links.GetNext(p)->Regenerate();
}

// Takes the first object in list order that passes every test, copies its outlines and turns each
// hole into a fill with the source's fill type, effect and colour. The source itself stays in the
// design.
int CNrvStyle::FillHoles(int offset, RECT& out)
{
    CNrvPComplex* src = nullptr;
    for (POSITION p = m_listObject.GetHeadPosition(); p && !src;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!o || o->GetKind() != PRIM_KIND_EMBROIDERY || o->GetObjectType() != COMPLEX_OBJECT_TYPE) continue;
        if (!o->IsSelected() || !o->IsTopLevel() || !o->IsVisible() || o->IsLocked()) continue;
        auto* c = dynamic_cast<CNrvPComplex*>(o);
        if (c && c->HasHoles()) src = c;
    }
    if (!src) return 0;
    src->GetFullBounds(out);

    // The search above depends on the selection, so it is cleared only once the source is known.
    DeselectAll();
    CObList lines;
    src->CopyComplexLines(lines);
    CStitchFillType fill;
    CStitchEffect effect;
    src->GetFillType(fill);
    src->GetEffect(effect);

    auto* atom = new UNREDO_ATOM;
    // A source without stitches is not in the chain: the first fill goes in at the cursor.
    CNrvPrimitive* prev = src;
    const bool chained = src->IsGenerated() && (src->GetInLink() || src->GetOutLink());
    CNrvPrimitive* anchor = chained ? src : nullptr;
    // Created before the first insertion, so it holds the old cursor stitch and total.
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    while (!lines.IsEmpty()) {
        auto* line = static_cast<CComplexline*>(lines.RemoveHead());
        // Outer outlines, and holes whose offset leaves no area, are deleted here. A line that
        // passes goes on to the new fill and must not be deleted by this loop.
        if (!line->m_bHole || !OffsetHoleOutline(line, offset)) {
            delete line;
            continue;
        }
        CObList one;
        one.AddTail(line);
        auto* fillObj = new CNrvPComplex(this, one, 1);
        fillObj->SetFillType(fill);
        fillObj->SetEffect(effect);
        fillObj->SetColorIndex(prev->GetColorIndex());
        InsertGeneratedObjectAfter(anchor, fillObj);
        atom->listObject.AddTail(fillObj);
        // Each new fill becomes the anchor of the next, so the fills are sewn in the order of the
        // holes. With holes A and B the chain runs source, A, B; anchoring both to the source
        // would give B before A.
        prev = anchor = fillObj;
    }
    // Nothing was inserted, so the unused records are freed and no empty step reaches the undo
    // list.
    if (atom->listObject.IsEmpty()) {
        delete atom;
        delete item;
        return 0;
    }
    atom->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(atom);
    PushUndo(OP_FILL_HOLES, item);
    CountAllStitches();
    LocateCursorStitch(m_nStitchTotal);
    return 1;
}
