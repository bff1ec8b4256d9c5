// The cut commands: pictures cropped to a rectangle, and the running-stitch objects of the main
// chain cut along the cutting line. One undo step each.
#include <unordered_set>
#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/image.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/run_object.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

constexpr int OP_CUT_IMAGES = 35;
constexpr int OP_CUT_RUNS = 201;

// UnionRect leaves an empty rectangle out of the union, so growing can start from zeros: {0,0,0,0}
// with {10,20,30,40} gives {10,20,30,40}, not {0,0,30,40}.
void Unite(RECT& rc, const RECT& r)
{
    CRect u(rc);
    u.UnionRect(u, CRect(r));
    rc = u;
}

}  // namespace

void CNrvStyle::CutSelectedImages(DRAW_PARA* dp, const RECT& rc)
{
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CRect cut(rc);
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!o || o->GetKind() != PRIM_KIND_IMAGE || !o->IsSelected() || !o->IsVisible() || o->IsLocked()) continue;
        auto* image = dynamic_cast<CNrvPImage*>(o);
        if (!image) continue;
        CRect bounds;
        o->GetBounds(bounds);
        if (!g_IsRectIntersect(&bounds, &cut, 0)) continue;
        // The copy must be taken before CropToRect changes the picture, since it is what the undo
        // atom keeps of the uncropped state.
        CNrvPrimitive* copy = nullptr;
        o->Clone(&copy);
        if (copy) atom->listObject.AddTail(copy);
        image->CropToRect(dp, rc);
    }
    atom->nKind = UNDO_ATOM_CHANGED;
    item->listAtom.AddHead(atom);
    PushUndo(OP_CUT_IMAGES, item);
    UpdateSelectionRect();
}

// Returns 0 when there is no cutting line or no run crosses it, before any undo record is made or
// the chain is touched, and 1 after a cut.
int CNrvStyle::CutRunsBySplitLine(RECT* out)
{
    if (m_listSplitPoint.IsEmpty()) return 0;
    CList<CTPoint, CTPoint> line;
    g_TBCurveToLine(m_listSplitPoint, line, 1);
    if (line.IsEmpty()) return 0;
    // Repeating the first point closes the polyline, so A, B, C becomes A, B, C, A and the side
    // from C back to A can cross runs too.
    line.AddTail(line.GetHead());

    // Only the main chain: runs embedded in a host are never cut.
    std::vector<CNrvPRun*> crossed;
    // Insertion fails for an object already visited, which ends the walk if the chain leads back
    // into itself.
    std::unordered_set<CNrvPrimitive*> seen;
    for (CNrvPrimitive* o = GetChainHead(); o && seen.insert(o).second;) {
        if (auto* run = dynamic_cast<CNrvPRun*>(o)) {
            CList<CTPoint, CTPoint> ctrl, flat;
            int closed = 0;
            run->GetControlPoints(ctrl, closed);
            if (!ctrl.IsEmpty()) {
                g_TBCurveToLine(ctrl, flat, closed);
                if (g_IntOfTwoPolyline(line, flat) > 0) crossed.push_back(run);
            }
        }
        CNrvLink* next = o->GetOutLink();
        o = next ? next->GetNextObject() : nullptr;
    }
    if (crossed.empty()) return 0;

    // A stitch position belongs to one object's list, so it is kept only when the cursor's object
    // is not among the runs about to leave the design.
    POSITION restore = nullptr;
    if (CNrvPrimitive* at = GetCursorObject()) {
        bool cut = false;
        for (CNrvPRun* r : crossed) cut = cut || r == at;
        if (!cut) restore = m_StitchCursor.pos;
    }
    CNrvPrimitive* before = crossed.front()->GetInLink() ? crossed.front()->GetInLink()->GetPrevObject() : nullptr;

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* added = new UNREDO_ATOM;
    CObList pieces;
    RECT scratch{0, 0, 0, 0};
    // A caller's rectangle is grown by the bounds of each cut run, not reset, so it must hold a
    // valid rectangle on entry.
    RECT& rc = out ? *out : scratch;
    for (CNrvPRun* r : crossed) {
        CRect b;
        r->GetBounds(b);
        Unite(rc, b);
        SplitRunByLine(r, line, pieces);
    }
    // Cutting the chain head: its pieces take the head's place, wherever the cursor stands.
    if (!before) {
        if (CNrvLink* in = crossed.front()->GetInLink()) {
            ResetCursorRecord(m_StitchCursor);
            m_StitchCursor.pOwner = in;
            m_StitchCursor.bOwnerIsLink = 1;
            m_StitchCursor.pos = in->GetStitch()->m_listStitch.GetHeadPosition();
        }
    }
    while (!pieces.IsEmpty()) {
        CNrvPrimitive* piece = Prim(pieces.RemoveHead());
        InsertObjectAfter(before, piece);
        added->listObject.AddTail(piece);
        // Each piece becomes the anchor for the next one, which keeps the order in which
        // SplitRunByLine listed them.
        before = piece;
    }
    added->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(added);

    auto* removed = new UNREDO_ATOM;
    // Collected while the cut runs are still in the chain; the loop below takes them out.
    CollectStitchedObjectInfo(removed->listInfo);
    for (CNrvPRun* r : crossed) {
        // The run is not deleted: the atom's list keeps the pointer after the design's list has
        // dropped it.
        removed->listObject.AddTail(r);
        if (r->IsGenerated()) UnlinkObjectForRemoval(r);
        RemoveObjectFromList(r);
    }
    removed->nKind = UNDO_ATOM_REMOVED;
    item->listAtom.AddHead(removed);

    PushUndo(OP_CUT_RUNS, item);
    CountAllStitches();
    // The saved position is used if the cursor's object survived; otherwise the cursor is located
    // by the stitch total, which is why the count comes first.
    if (restore) SetStitchCursorToPos(restore);
    else LocateCursorStitch(m_nStitchTotal);
    return 1;
}
