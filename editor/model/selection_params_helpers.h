// Small shared tests of the parameter gathers and edit commands.
#pragma once

#include "afx.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"
#include "primitives/nrvprimitive.h"
#include "primitives/run_object.h"

namespace selparams {

inline CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// Selected, not a group, visible and not locked.
inline bool IsTaken(const CNrvPrimitive* o)
{
    return o->IsSelected() && o->GetKind() != PRIM_KIND_GROUP && o->IsVisible() && !o->IsLocked();
}

// The same, an embroidery object.
inline bool IsTakenEmbroidery(const CNrvPrimitive* o) { return IsTaken(o) && o->GetKind() == PRIM_KIND_EMBROIDERY; }

// Types that carry a fill record: columns, centre input, complex fill, star, circle, ring, text.
inline bool IsFillType(int t) { return (t >= 10 && t <= 13) || (t >= 21 && t <= 24); }

// The run kind of a run or manual stitch object, 0 for others.
inline int RunKindOf(CNrvPrimitive* o)
{
    if (auto* run = dynamic_cast<CNrvPRun*>(o)) return run->GetRunKind();
    if (auto* manual = dynamic_cast<CNrvPManualRun*>(o)) return manual->GetRunKind();
    return 0;
}

inline void UniteFullBounds(RECT& rc, CNrvPrimitive* o)
{
    CRect r;
    o->GetFullBounds(r);
    CRect u(rc);
    u.UnionRect(u, r);
    rc = u;
}

// Op code of the parameter edits ("object properties").
constexpr int OP_OBJECT_PROPERTIES = 32;

// The regeneration every parameter edit ends with: stitches, links, bounds, selected again.
inline void Regenerate(CNrvPrimitive* o, bool recalc)
{
    o->GenerateStitches();
    o->UpdateLinks();
    if (!recalc) return;
    o->RecalcBounds();
    o->SetSelected(1);
}

// One undo step over the objects take() accepts, in list order: each is copied with its stitches
// into a changed-objects atom before change() edits it; change() answers whether the object goes
// to the cursor restore. Without objects the step is dropped unless recordEmpty. Answers the
// number of objects taken.
template <class Take, class Change>
int RecordObjectEdit(CNrvStyle& s, int opCode, bool recordEmpty, bool updateSelection, Take take, Change change)
{
    auto* item = new UNREDO_ITEM(s.m_nCursorStitch, s.m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_CHANGED;
    CObList changed;
    int taken = 0;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(s.m_listObject.GetNext(p));
        if (!take(o)) continue;
        ++taken;
        CNrvPrimitive* copy = nullptr;
        o->CloneWithStitches(&copy);
        if (copy) atom->listObject.AddTail(copy);
        if (change(o)) changed.AddTail(o);
    }
    if (!taken && !recordEmpty) {
        delete atom;
        delete item;
        return 0;
    }
    if (updateSelection) s.UpdateSelectionRect();
    item->listAtom.AddHead(atom);
    s.PushUndo(opCode, item);
    s.CountAllStitches();
    s.RestoreCursorAfterEdit(changed);
    return taken;
}

}  // namespace selparams
