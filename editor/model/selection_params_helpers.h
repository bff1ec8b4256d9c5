// Small shared tests of the parameter gathers and edit commands.
#pragma once

#include <vector>

#include "afx.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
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

// A fill type changed by an edit that gives the object no stitches of its own would show one type
// while the object sews another: the object goes back to the type it sews. Taken before the edit.
class SewnFillType {
public:
    explicit SewnFillType(CNrvPrimitive* o) : m_obj(o)
    {
        // A letter's stitches need not follow its fill type, and it keeps none it failed to make.
        if (!IsFillType(o->GetObjectType()) || o->GetObjectType() == 24) return;
        CStitchFillType fill;
        o->GetFillType(fill);
        m_type = fill.m_nStitchType;
        const CStitchPosList& l = o->GetStitch()->m_listStitch;
        for (POSITION p = l.GetHeadPosition(); p;) m_sewn.push_back(l.GetNext(p));
        // An object that sews nothing shows no type it does not sew.
        m_fill = !m_sewn.empty();
    }
    // After the edit's regeneration: answers true when the object had to go back.
    bool KeepAfterRegenerate(bool recalc)
    {
        if (!m_fill) return false;
        CStitchFillType fill;
        m_obj->GetFillType(fill);
        if (fill.m_nStitchType == m_type || !SameStitches()) return false;
        fill.m_nStitchType = m_type;
        m_obj->SetFillType(fill);
        Regenerate(m_obj, recalc);
        return true;
    }

private:
    bool SameStitches() const
    {
        const CStitchPosList& l = m_obj->GetStitch()->m_listStitch;
        if ((size_t)l.GetCount() != m_sewn.size()) return false;
        size_t i = 0;
        for (POSITION p = l.GetHeadPosition(); p; ++i)
            if (!(l.GetNext(p) == m_sewn[i])) return false;
        return true;
    }
    CNrvPrimitive* m_obj;
    bool m_fill = false;
    int m_type = 0;
    std::vector<CStitchPos> m_sewn;
};

// The word of an edit that had to leave objects at the type they sew.
constexpr UINT TEXT_FILL_TYPE_KEPT = 52040;
inline void TellFillTypeKept(CNrvStyle& s, int kept)
{
    if (kept && s.GetSink()) s.GetSink()->MessageBox(TEXT_FILL_TYPE_KEPT);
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
