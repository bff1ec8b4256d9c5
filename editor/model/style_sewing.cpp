// Commands that change how the selected objects are sewn without changing their shapes: sewing
// back over them, sewing them twice, the shortest joins between them and a machine function
// between every two stitches.
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/selection_params_helpers.h"
#include "primitives/group.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"

namespace {

using selparams::UniteFullBounds;

// LinkNearestPoints leaves out a pair when either object has this type, so such an object keeps
// its own start and end points.
constexpr int TEXT_OBJECT_TYPE = 24;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// The filter shared by sewing again and function insertion. Vector objects, objects whose stitches
// are switched off, and hidden or locked ones fail it even when they are selected.
bool EditableStitched(const CNrvPrimitive* o)
{
    return o->IsSelected() && o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated() && o->IsVisible() &&
           !o->IsLocked();
}

}  // namespace

void CNrvStyle::MakeReturnStitch() { MakeSewnAgainCopies(1); }
void CNrvStyle::MakeRepeatStitch() { MakeSewnAgainCopies(0); }

// Copies are collected in two passes over the object list and then inserted in one call. Both
// passes test the selection, and take clears it on each source it has copied, so an object taken
// by the first pass is not copied again by the second.
void CNrvStyle::MakeSewnAgainCopies(int reversed)
{
    POSITION statePos = nullptr;
    const int state = GetCursorEditState(statePos);
    // The anchor and the ids must be read here, because take deselects the sources and neither
    // could be found from the selection afterwards.
    CNrvPrimitive* anchor = GetLastSelectedInStitchOrder();
    CList<int, int> ids;
    GetSelectedIdsInStitchOrder(ids);

    CObList copies;
    auto take = [&](CNrvPrimitive* o, int reverse) {
        CNrvPrimitive* c = nullptr;
        o->CloneWithStitches(&c);
        if (!c) return;
        if (reverse) c->ReverseDirection();
        copies.AddTail(c);
        o->SetSelected(0);
        c->SetSelected(0);
    };
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (EditableStitched(o)) take(o, reversed);
    }
    // Return stitch also carries the other selected objects along unreversed; repeat stitch the
    // groups, which take their members back from the copies.
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        const bool group = o->GetKind() == PRIM_KIND_GROUP;
        // With reversed set this takes what the first pass left selected apart from groups, for
        // example a locked or vector object. Without it only groups are taken.
        if (o->IsSelected() && (reversed ? !group : group)) take(o, 0);
    }
    // A second list of the same pointers, so that selecting the copies does not depend on what the
    // insert call leaves in copies.
    CObList inserted;
    inserted.AddTail(&copies);
    if (reversed) InsertReturnStitchCopies(anchor, copies, ids);
    else InsertRepeatStitchCopies(anchor, copies, ids);
    for (POSITION p = inserted.GetHeadPosition(); p;) Prim(inserted.GetNext(p))->SetSelected(1);

    CountAllStitches();
    if (state == 1 && statePos) {
        SetStitchCursorToPos(statePos);
    } else if (state == 2 && GetLastSelectedInStitchOrder()) {
        // The sources were deselected above and the copies selected, so the last selected object
        // is now looked up among the copies.
        SetStitchCursorToObjectEnd(GetLastSelectedInStitchOrder());
    } else {
        LocateCursorStitch(m_nStitchTotal);
    }
}

// Works on neighbours in stitch order. For A, B, C it sets the end of A and the start of B, then
// the end of B and the start of C, and regenerates all three once at the end.
void CNrvStyle::LinkNearestPoints(RECT& out)
{
    out = RECT{0, 0, 0, 0};
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CList<int, int> ids;
    GetSelectedIdsInStitchOrder(ids);
    CObList objects;
    for (POSITION p = ids.GetHeadPosition(); p;) {
        CNrvPrimitive* o = FindObject(ids.GetNext(p));
        if (!o) continue;
        CNrvPrimitive* c = nullptr;
        o->CloneWithStitches(&c);
        if (c) atom->listObject.AddTail(c);
        objects.AddTail(o);
    }
    atom->nKind = UNDO_ATOM_CHANGED;
    item->listAtom.AddHead(atom);
    // The clones were taken before any point is moved, so the undo step holds the old stitches.
    PushUndo(172, item);

    auto flatten = [](CNrvPrimitive* o, CList<CTPoint, CTPoint>& line) {
        CList<CTPoint, CTPoint> ctrl;
        int closed = 0;
        o->GetControlPoints(ctrl, closed);
        if (ctrl.IsEmpty()) return;
        g_TBCurveToLine(ctrl, line, closed);
        // Repeating the first point adds the closing edge, which the distance search would
        // otherwise miss.
        if (closed && !line.IsEmpty()) line.AddTail(line.GetHead());
    };
    CNrvPrimitive* prev = nullptr;
    for (POSITION p = objects.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(objects.GetNext(p));
        CNrvPrimitive* a = prev;
        // Advances even when the pair is skipped. With A, text, B no pair is formed between A and
        // B.
        prev = o;
        if (!a || a->GetObjectType() == TEXT_OBJECT_TYPE || o->GetObjectType() == TEXT_OBJECT_TYPE) continue;
        CList<CTPoint, CTPoint> la, lb;
        flatten(a, la);
        flatten(o, lb);
        if (la.IsEmpty() || lb.IsEmpty()) continue;
        CTPoint pa, pb;
        g_GetTwoPolylineOfMinDis(la, lb, pa, pb);
        a->SetEndPoint(pa);
        o->SetStartPoint(pb);
    }
    // Generation waits until all pairs are done, since a middle object gets its start from one
    // pair and its end from the next.
    for (POSITION p = objects.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(objects.GetNext(p));
        o->GenerateStitches();
        o->UpdateLinks();
        UniteFullBounds(out, o);
    }
    RecalcGroupBounds();
    UpdateSelectionRect();
    CountAllStitches();
    RestoreCursorAfterEdit(objects);
}

void CNrvStyle::InsertFunctionsInSelection(RECT& out, int code, int parameter)
{
    out = RECT{0, 0, 0, 0};
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    CObList objects;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!EditableStitched(o)) continue;
        CNrvPrimitive* c = nullptr;
        // The clone has to come before InsertCodeBetween, which changes the stitches in place.
        o->CloneWithStitches(&c);
        if (c) atom->listObject.AddTail(c);
        UniteFullBounds(out, o);
        o->GetStitch()->InsertCodeBetween(code, parameter);
        objects.AddTail(o);
    }
    RecalcGroupBounds();
    atom->nKind = UNDO_ATOM_CHANGED;
    item->listAtom.AddHead(atom);
    PushUndo(200, item);
    UpdateSelectionRect();
    CountAllStitches();
    RestoreCursorAfterEdit(objects);
}
