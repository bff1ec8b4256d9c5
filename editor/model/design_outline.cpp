// A new object around the whole design at the outline settings' distance: around the stitches'
// rectangle, around the merged outlines of the embroidery objects, or hugging the stitches as an
// applique frame. One undo step.
#include <stdexcept>
#include <vector>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/centric.h"
#include "primitives/close_curve.h"
#include "primitives/nrvprimitive.h"
#include "primitives/run_object.h"
#include "quorith/arcfit.h"
#include "quorith/polylines.h"
#include "records/clipper_outlines.h"
#include "records/concave_hull.h"
#include "records/path_geometry.h"
#include "records/stitch_list_helpers.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

constexpr int OP_DESIGN_OUTLINE = 66;
constexpr int RUN_KIND_PLAIN = 40;

// UnionRect passes over an empty rectangle, so a zeroed rc simply becomes the object's bounds at
// the first call.
void UniteFull(RECT& rc, CNrvPrimitive* o)
{
    CRect r;
    o->GetFullBounds(r);
    CRect u(rc);
    u.UnionRect(u, r);
    rc = u;
}

// The hulls close their ring by repeating the first point; the polygon wants it once.
void DropRepeatedFirst(CList<CTPoint, CTPoint>& ring)
{
    // A ring of one point stays, since head and tail are then the same node.
    if (ring.GetCount() < 2) return;
    const CTPoint a = ring.GetHead(), b = ring.GetTail();
    if (a.x == b.x && a.y == b.y) ring.RemoveTail();
}

// Offsets the ring, then fits curve nodes to the result. When the offset leaves fewer than two
// points, out stays empty, and MakeDesignOutline then makes no object.
void OffsetAndFit(CList<CTPoint, CTPoint>& points, int distance, CList<CTPoint, CTPoint>& out)
{
    CList<CTPoint, CTPoint> offset;
    g_OffsetPathClipper(points, (double)distance, offset, 0);
    if (offset.GetCount() < 2) return;
    g_IdCurveCtrlPoint(offset, out, g_bShapeOperateMode, 1);
}

}  // namespace

// Works in three stages: build polygon by the outline type, construct the object from it, then
// list it and record the step. Until the object exists nothing in the design has changed, so each
// early return only has to end the wait cursor. Out starts empty and ends covering at least the
// new object.
RECT CNrvStyle::MakeDesignOutline(RECT& out)
{
    out = RECT{0, 0, 0, 0};
    const DESIGN_OUTLINE_PARA para = g_DesignOutlinePara;
    m_pSink->BeginWaitCursor();
    CList<CStitchPos, CStitchPos> stitches;
    GetAllStitches(stitches);

    CList<CTPoint, CTPoint> polygon;
    try {
        if (para.nOutlineType == 1) {
            CObList gathered;
            for (POSITION p = m_listObject.GetHeadPosition(); p;) {
                CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
                if (!o) continue;
                // Only embroidery objects give outlines, but every object widens out, so in this
                // mode the answer covers the design's objects even when no outline results.
                if (o->GetKind() == PRIM_KIND_EMBROIDERY) o->GetOutlinePolylines(gathered, 0, 0);
                UniteFull(out, o);
            }
            CComplexlineList separate, merged;
            while (!gathered.IsEmpty()) separate.AddTail(static_cast<CComplexline*>(gathered.RemoveHead()));
            // The lines in both lists belong to this function: what remains in separate is deleted
            // right after the merge, and merged only once ring has copied the points it needs.
            g_UniteOverlappingLines(separate, merged);
            while (!separate.IsEmpty()) delete separate.RemoveHead();
            std::vector<CComplexline*> all, outers;
            for (POSITION p = merged.GetHeadPosition(); p;) {
                CComplexline* a = merged.GetNext(p);
                // The bounds must be filled in and normalized for all lines before the nesting
                // test below compares them.
                if (a->m_rcBound.IsRectEmpty()) a->RecalcBoundRect();
                a->m_rcBound.NormalizeRect();
                all.push_back(a);
            }
            for (CComplexline* a : all) {
                bool hole = false;
                // Nesting is judged by bounding rectangles alone, not by the shapes, and a line
                // found inside another's rectangle adds nothing to the ring.
                for (CComplexline* b : all)
                    if (b != a && g_IsRectInRect(&a->m_rcBound, &b->m_rcBound)) hole = true;
                if (!hole) outers.push_back(a);
            }
            CList<CTPoint, CTPoint> ring;
            // A single outer line keeps its own shape. Several are replaced by one hull around all
            // their points, because the new object takes one outline.
            if (outers.size() == 1) {
                ring.AddTail(&outers.front()->m_listPoint);
            } else if (outers.size() > 1) {
                CList<CTPoint, CTPoint> points;
                for (CComplexline* a : outers) points.AddTail(&a->m_listPoint);
                g_GetPathPointsHull(points, ring);
                DropRepeatedFirst(ring);
            }
            while (!merged.IsEmpty()) delete merged.RemoveHead();
            if (!ring.IsEmpty()) OffsetAndFit(ring, para.nOffset, polygon);
        } else if (!stitches.IsEmpty()) {
            if (para.nOutlineType == 2) {
                CList<CTPoint, CTPoint> around, ring;
                g_GetStitchOutlineHull(&stitches, around);
                g_GetPointsChainHull(around, ring);
                DropRepeatedFirst(ring);
                if (!ring.IsEmpty()) OffsetAndFit(ring, para.nOffset, polygon);
            } else {
                // The four corners are listed once, without repeating the first, and the offset
                // goes straight into polygon without the curve fitting used by the other two
                // types.
                const CRect r = g_GetPointListRect(stitches);
                CList<CTPoint, CTPoint> corners;
                corners.AddTail(CTPoint(r.left, r.top));
                corners.AddTail(CTPoint(r.right, r.top));
                corners.AddTail(CTPoint(r.right, r.bottom));
                corners.AddTail(CTPoint(r.left, r.bottom));
                g_OffsetPathClipper(corners, (double)para.nOffset, polygon, 0);
            }
        }
    } catch (CException* e) {
        e->Delete();
        // Clearing a partly built polygon sends the failure through the count test below, the same
        // exit as having no outline.
        polygon.RemoveAll();
    } catch (const std::exception&) {
        polygon.RemoveAll();
    }
    // Without an outline, or without a stitch to start from, nothing is made.
    if (polygon.GetCount() < 2 || stitches.IsEmpty()) {
        m_pSink->EndWaitCursor();
        return out;
    }
    const CStitchPos& first = stitches.GetHead();
    const CTPoint start(first.x, first.y);

    CNrvPrimitive* obj = nullptr;
    try {
        switch (para.nObjectKind) {
        case 1:
            obj = new CNrvPCentric(this, polygon, 1);
            break;
        case 2:
            obj = new CNrvPCloseCurve(this, polygon, SHAPE_POLYGON);
            break;
        default:
            obj = new CNrvPRun(this, polygon, RUN_KIND_PLAIN, 1);
            break;
        }
    } catch (CException* e) {
        e->Delete();
    } catch (const std::exception&) {
    }
    if (!obj) {
        m_pSink->EndWaitCursor();
        return out;
    }

    // Created before the insertion, while the cursor stitch and total still describe the design
    // that undo has to return to.
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    POSITION cursorPos = nullptr;
    // The cursor's place has to be read now, because inserting the object changes the chain it
    // refers to.
    const int editState = GetCursorEditState(cursorPos);
    // A vector object has no place in the stitch chain, so it is only numbered and appended.
    // Anything else goes through InsertObject with the design's first stitch as its start point;
    // the 0 keeps that call from recording a step besides the one built here.
    if (obj->GetKind() == PRIM_KIND_VECTOR) {
        obj->SetNumber(NextObjectId());
        obj->SetSelected(1);
        obj->RecalcBounds();
        m_listObject.AddTail(obj);
    } else {
        obj->SetStartPoint(start);
        RECT rc;
        InsertObject(&rc, obj, 0);
    }
    // Deselected before the cursor is put back, so that the search for the last selected object
    // below passes over it.
    obj->SetSelected(0);
    UniteFull(out, obj);
    atom->listObject.AddTail(obj);
    atom->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(atom);
    PushUndo(OP_DESIGN_OUTLINE, item);

    // The total must include the new stitches before the cursor is placed. State 1 returns to the
    // saved stitch, state 2 goes to the end of the last selected object, and otherwise the cursor
    // goes to the design's last stitch.
    CountAllStitches();
    if (editState == 1) {
        SetStitchCursorToPos(cursorPos);
    } else if (CNrvPrimitive* last = editState == 2 ? GetLastSelectedInStitchOrder() : nullptr) {
        SetStitchCursorToObjectEnd(last);
    } else {
        LocateCursorStitch(m_nStitchTotal);
    }
    m_pSink->EndWaitCursor();
    return out;
}
