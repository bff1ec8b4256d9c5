// Overlap widths handed to every selected column and complex fill at once, as one undo step.
#include "commands/command_helpers.h"
#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "primitives/complex.h"
#include "primitives/nrvprimitive.h"
#include "primitives/oppoiste.h"
#include "primitives/overlap_para.h"
#include "primitives/twain.h"

namespace {

using cmdhelp::UniteFullBounds;

// Rebuilds the selected columns and complex fills with new overlap widths. Concerned decides which
// objects qualify, both for the query and for the change, so a query result of 1 means the change
// will find work. The old objects are copied into a single undo atom as each is rebuilt.
constexpr int OP_AUTO_OVERLAP = 140;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// Only top-level objects count, so members of a group are left out.
bool Concerned(const CNrvPrimitive* o)
{
    if (!o || !o->IsSelected() || !o->IsTopLevel() || !o->IsVisible() || o->IsLocked()) return false;
    const int type = o->GetObjectType();
    return type == OPPOISTE_OBJECT_TYPE || type == TWAIN_OBJECT_TYPE || type == COMPLEX_OBJECT_TYPE;
}

}  // namespace

int CNrvStyle::HasSelectedColumnOrComplex() const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;)
        if (Concerned(Prim(m_listObject.GetNext(p)))) return 1;
    return 0;
}

RECT CNrvStyle::ApplyAutoOverlap(RECT& out, const OVERLAP_PARA& overlap)
{
    out = RECT{0, 0, 0, 0};
    CObList changed;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (Concerned(o)) changed.AddTail(o);
    }
    // Collecting first means that no undo step is made when nothing qualifies.
    if (changed.IsEmpty()) return out;

    auto* item = new UNREDO_ITEM(GetCursorStitchNumber(), GetStitchCount());
    auto* atom = new UNREDO_ATOM;
    for (POSITION p = changed.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(changed.GetNext(p));
        UniteFullBounds(out, o);
        CNrvPrimitive* copy = nullptr;
        // Copied with its stitches before RebuildStructure replaces them.
        o->CloneWithStitches(&copy);
        if (copy) atom->listObject.AddTail(copy);
        o->RebuildStructure(overlap);
        // United a second time, since the rebuilt object may reach further than the old one.
        UniteFullBounds(out, o);
    }
    RecalcGroupBounds();
    atom->nKind = UNDO_ATOM_CHANGED;
    item->listAtom.AddHead(atom);
    PushUndo(OP_AUTO_OVERLAP, item);
    CountAllStitches();
    RestoreCursorAfterEdit(changed);
    return out;
}
