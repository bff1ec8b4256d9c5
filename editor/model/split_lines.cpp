// The design's split lines: the default split lines from the selected outlines and the cutting
// line from a selected closed curve; the cut of one running-stitch object along a line; and the
// offset of one hole outline of a complex fill.
#include <stdexcept>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/embroidery_shared.h"
#include "primitives/nrvprimitive.h"
#include "primitives/run_object.h"
#include "quorith/arcfit.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"
#include "records/clipper_outlines.h"
#include "records/utilities.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

enum {
    TYPE_MANUAL_RUN = 15,
    TYPE_TEXT = 24,
    TYPE_CLOSE_CURVE = 26,
    TYPE_IMAGE = 27,
    TYPE_GROUP = 28,
    TYPE_GUIDE = 29,
};

// Accepts a null pointer and answers false for it. Guide lines are refused along with groups, as
// neither can supply a split line.
bool Usable(const CNrvPrimitive* o)
{
    return o && o->IsSelected() && o->GetKind() != PRIM_KIND_GROUP && o->GetKind() != PRIM_KIND_GUIDELINE &&
           o->IsVisible() && !o->IsLocked();
}

// A piece needs two distinct positions to be a line.
bool IsLine(const CList<CTPoint, CTPoint>& piece)
{
    // Comparing each node with the first is enough: A, A, B is a line, while A, A, A is not,
    // however many nodes it has.
    if (piece.GetCount() < 2) return false;
    const CTPoint first = piece.GetHead();
    for (POSITION p = piece.GetHeadPosition(); p;) {
        const CTPoint& q = piece.GetNext(p);
        if (q.x != first.x || q.y != first.y) return true;
    }
    return false;
}

}  // namespace

// Rebuilds the list from scratch, so a call without a usable selection leaves no split lines.
void CNrvStyle::MakeCustomSplit()
{
    g_DeleteObListObjects(m_listDefinedSplit);
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Usable(o)) continue;
        switch (o->GetObjectType()) {
        case TYPE_TEXT:
        case TYPE_MANUAL_RUN:
        case TYPE_IMAGE:
        case TYPE_GROUP:
        case TYPE_GUIDE:
            // Inside the switch this continues the object loop, skipping types that give no
            // outline record.
            continue;
        default:
            o->AppendOutlineRecord(m_listDefinedSplit);
        }
    }
}

// The first usable closed curve in list order wins and the rest are ignored. The point list is
// emptied first, so it stays empty when no such curve is selected.
void CNrvStyle::MakeTextureSplitLine()
{
    m_listSplitPoint.RemoveAll();
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Usable(o) || o->GetObjectType() != TYPE_CLOSE_CURVE) continue;
        int closed = 0;
        o->GetControlPoints(m_listSplitPoint, closed);
        return;
    }
}

// Cuts by marking: each crossing goes into the control path as a node with bSelect 1, and the walk
// at the end breaks the path at marked nodes. The new runs are handed over in out; this method
// does not add them to the design or take the old run away.
void CNrvStyle::SplitRunByLine(CNrvPRun* run, CList<CTPoint, CTPoint>& line, CObList& out)
{
    if (!run) return;
    CList<CTPoint, CTPoint> path, flat;
    int closed = 0;
    run->GetControlPoints(path, closed);
    if (path.IsEmpty()) return;
    // The flat copy serves only to find the crossings; the cut itself is made in the curved path,
    // so the pieces keep their control points.
    g_TBCurveToLine(path, flat, closed);

    const int runKind = g_GetRunKind(run);
    CStitchOutlineType outline;
    run->GetOutlineType(outline);
    CSequinInfo sequins[SEQUIN_DEVICE_COUNT];
    CBeadInfo beads[SEQUIN_DEVICE_COUNT];
    run->GetSequinTable(sequins);
    run->GetBeadTable(beads);

    CList<CTPoint, CTPoint> crossings;
    g_IntOfTwoPolyline(flat, line, crossings);

    if (closed) {
        const CTPoint first = path.GetHead(), last = path.GetTail();
        // Repeating the first node gives the last segment, back to the start, a place in the list.
        // A closed path A B C D cut at X after A and Y after C becomes A X B C Y D A and yields
        // three pieces: A X, X B C Y and Y D A.
        if (first.x != last.x || first.y != last.y) path.AddTail(first);
    }
    for (POSITION p = crossings.GetHeadPosition(); p;) {
        CTPoint x = crossings.GetNext(p);
        x.bSelect = 1;
        InsertPathNodeAt(path, x, 10.0, 0);
    }

    auto emit = [&](CList<CTPoint, CTPoint>& piece) {
        // A crossing on the first node, or two crossings on one node, leave a piece with no
        // length: it makes no run.
        if (!IsLine(piece)) return;
        auto* r = new CNrvPRun(this, piece, runKind, 0);
        r->SetOutlineType(outline);
        r->SetSequinTable(sequins);
        r->SetBeadTable(beads);
        out.AddTail(r);
    };
    CList<CTPoint, CTPoint> piece;
    for (POSITION p = path.GetHeadPosition(); p;) {
        CTPoint node = path.GetNext(p);
        if (node.bSelect != 1) {
            piece.AddTail(node);
            continue;
        }
        piece.AddTail(node);
        emit(piece);
        piece.RemoveAll();
        // The cut node ends one piece and starts the next, so neighbouring runs meet without a
        // gap.
        piece.AddTail(node);
    }
    // The rest after the last cut. Without crossings this is the whole path, so out gets a single
    // run.
    if (!piece.IsEmpty()) emit(piece);
}

// Answers 1 when the outline was replaced and 0 when it was left alone. All work is done on
// copies, and the outline's points are touched only after the last check has passed.
int CNrvStyle::OffsetHoleOutline(CComplexline* outline, int distance)
{
    if (!outline || outline->m_listPoint.IsEmpty()) return 0;
    CList<CTPoint, CTPoint> path, flat, offset, fitted;
    path.AddTail(&outline->m_listPoint);
    try {
        g_TBCurveToLine(path, flat, 1);
        g_OffsetPathClipper(flat, (double)distance, offset, 0);
        // An inward offset can swallow the outline.
        if (offset.GetCount() < 3) return 0;
        g_IdCurveCtrlPoint(offset, fitted, g_bShapeOperateMode, 1);
    } catch (CException* e) {
        // MFC exceptions are thrown as pointers, and the handler has to release them with Delete.
        e->Delete();
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
    // Fitting may reduce the number of points, so the minimum of three is tested again.
    if (fitted.GetCount() < 3) return 0;
    outline->m_listPoint.RemoveAll();
    outline->m_listPoint.AddTail(&fitted);
    return 1;
}
