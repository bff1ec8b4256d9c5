// The eight shape booleans of two selected vector objects. The outlines that come back become new
// selected curves at the end of the object list; the sources leave the design unless the keep-
// source option is on. One undo step per command that has a result.
#include <new>
#include <stdexcept>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/close_curve.h"
#include "primitives/nrvprimitive.h"
#include "primitives/open_curve.h"
#include "quorith/arcfit.h"
#include "quorith/bezier.h"
#include "records/clipper_outlines.h"
#include "zizodiviva/booleans.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// UnionRect passes over an empty rectangle, so a result that starts at 0,0,0,0 takes on the first
// real bounds without stretching to the origin.
void Unite(RECT& rc, const RECT& r)
{
    CRect u(rc);
    u.UnionRect(u, CRect(r));
    rc = u;
}

// The list owns the outlines it points to. Both error paths call this, and the emptied list then
// makes the command return before it touches the design.
void FreeResults(CComplexlineList& out)
{
    while (!out.IsEmpty()) delete out.RemoveHead();
}

}  // namespace

// Picks the operands, gets the outlines from fn or from the open-path join, and only then changes
// the list and builds the undo step. The returned rectangle covers the removed sources and the new
// curves; it stays empty when nothing was done.
RECT CNrvStyle::RunShapeBoolean(ShapeBooleanFn fn, int opCode, bool weld)
{
    RECT rc{0, 0, 0, 0};
    // The two operands: the first two qualifying objects of the list, the earlier one first.
    CNrvPrimitive* ops[2] = {nullptr, nullptr};
    int found = 0;
    // The search stops at two and the kind is tested afterwards. With an embroidery object and two
    // vector objects selected, in that list order, the command therefore does nothing.
    for (POSITION p = m_listObject.GetHeadPosition(); p && found < 2;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o && o->IsSelected() && o->IsTopLevel() && o->IsVisible() && !o->IsLocked()) ops[found++] = o;
    }
    if (found < 2 || ops[0]->GetKind() != PRIM_KIND_VECTOR || ops[1]->GetKind() != PRIM_KIND_VECTOR) return rc;

    CList<CTPoint, CTPoint> pts[2];
    int closed[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        ops[i]->GetControlPoints(pts[i], closed[i]);
        if (pts[i].IsEmpty()) return rc;  // an operand without an outline gives no result
    }

    CComplexlineList results;
    // Only a weld of two open paths is a join. If either path is closed, the weld goes through fn
    // like the other operations.
    const bool openWeld = weld && !closed[0] && !closed[1];
    m_pSink->BeginWaitCursor();
    try {
        if (openWeld) {
            g_JoinOpenPaths(pts[0], closed[0], pts[1], closed[1], results);
        } else {
            // fn works on straight segments, so the Bezier control points are flattened first. The
            // join above takes the control points as they are.
            CList<CTPoint, CTPoint> flat[2];
            for (int i = 0; i < 2; ++i) g_TBCurveToLine(pts[i], flat[i], closed[i]);
            fn(flat[0], closed[0], flat[1], closed[1], results);
        }
    } catch (CException* e) {
        // An MFC exception is caught by pointer and has to be released with Delete. Outlines
        // produced before the failure are dropped too, and control still reaches EndWaitCursor.
        e->Delete();
        FreeResults(results);
    } catch (const std::exception&) {
        FreeResults(results);
    }
    m_pSink->EndWaitCursor();
    // Leaving here, before an undo item exists, keeps the sources and the history as they were.
    if (results.IsEmpty()) return rc;

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    if (!g_bShapeSaveOrg) {
        auto* removed = new UNREDO_ATOM;
        removed->nKind = UNDO_ATOM_REMOVED;
        for (CNrvPrimitive* o : ops) {
            CRect r;
            // The bounds are read while the source is still in the design. The source is not
            // deleted: the atom keeps the pointer so that undo can bring it back.
            o->GetBounds(r);
            Unite(rc, r);
            RemoveObjectFromList(o);
            removed->listObject.AddTail(o);
        }
        removed->bVectorRemoved = 1;
        item->listAtom.AddHead(removed);
    }
    auto* added = new UNREDO_ATOM;
    added->nKind = UNDO_ATOM_ADDED;
    while (!results.IsEmpty()) {
        CComplexline* line = results.RemoveHead();
        CList<CTPoint, CTPoint> nodes;
        // Joined paths already hold control points and are copied. Flattened results are
        // polylines, so curve nodes are fitted to them first.
        if (openWeld) nodes.AddTail(&line->m_listPoint);
        else g_IdCurveCtrlPoint(line->m_listPoint, nodes, g_bShapeOperateMode, line->m_bClosed ? 1 : 0);
        // An outline left with fewer than two nodes makes no curve, but its line is still deleted
        // below.
        if (nodes.GetCount() >= 2) {
            CNrvPrimitive* c = line->m_bClosed ? static_cast<CNrvPrimitive*>(new CNrvPCloseCurve(this, nodes, 60))
                                               : static_cast<CNrvPrimitive*>(new CNrvPOpenCurve(this, nodes, 55));
            c->SetNumber(NextObjectId());
            c->SetSelected(1);
            c->RecalcBounds();
            m_listObject.AddTail(c);
            CRect r;
            c->GetFullBounds(r);
            Unite(rc, r);
            added->listObject.AddTail(c);
        }
        delete line;
    }
    item->listAtom.AddHead(added);
    PushUndo(opCode, item);
    return rc;
}

// Only the weld sets the last argument, which allows the open-path join.
RECT CNrvStyle::ShapeWeldCommand() { return RunShapeBoolean(g_ShapeWeld, 90, true); }
RECT CNrvStyle::ShapeIntersectCommand() { return RunShapeBoolean(g_ShapeIntersect, 91); }
RECT CNrvStyle::ShapeExcludeCommand() { return RunShapeBoolean(g_ShapeExclude, 92); }
RECT CNrvStyle::ShapeFrontBackCommand() { return RunShapeBoolean(g_ShapeFrontBack, 93); }
RECT CNrvStyle::ShapeBackFrontCommand()
{
    void (*fn)(CList<CTPoint, CTPoint>&, int, CList<CTPoint, CTPoint>&, int, CComplexlineList&) = g_ShapeBackFront;
    return RunShapeBoolean(fn, 94);
}
RECT CNrvStyle::ShapeFlattenCommand() { return RunShapeBoolean(g_ShapeFlatten, 95); }
RECT CNrvStyle::ShapeDivideCommand() { return RunShapeBoolean(g_ShapeDivide, 96); }
RECT CNrvStyle::ShapeCombineCommand() { return RunShapeBoolean(g_ShapeCombine, 97); }
