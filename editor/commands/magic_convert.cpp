// Stitch objects from a vector curve the user clicks with the magic tool (columns, complex fill
// with or without holes, centre input, run) and the knife that cuts curves along a drawn line.
// Every conversion builds its objects first, so that a curve that gives nothing leaves the design
// as it was; then it records one step: the curve taken out (unless Ctrl is held), the new objects
// added.
#include <stdexcept>
#include <vector>

#include "commands/command_helpers.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "model/undo_records.h"
#include "ostrel/column_split.h"
#include "primitives/centric.h"
#include "primitives/close_curve.h"
#include "primitives/complex.h"
#include "primitives/contour_lines.h"
#include "primitives/group_curve.h"
#include "primitives/nrvprimitive.h"
#include "primitives/open_curve.h"
#include "primitives/run_object.h"
#include "primitives/twain.h"
#include "quorith/arrows.h"
#include "records/draw_para.h"

namespace {

using cmdhelp::Guarded;
using cmdhelp::SetTatami;
using cmdhelp::UniteFullBounds;

constexpr int OP_MAGIC_COLUMNS = 132;  // also centre input
constexpr int OP_MAGIC_COMPLEX = 133;
constexpr int OP_MAGIC_RUN = 134;
constexpr int OP_KNIFE = 135;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

bool IsClosedType(int type) { return type == CNrvPCloseCurve::TYPE_CODE || type == CNrvPGroupCurve::TYPE_CODE; }
bool IsCurveType(int type) { return type == CNrvPOpenCurve::TYPE_CODE || IsClosedType(type); }

bool IsFree(const CNrvPrimitive* o) { return o && o->IsVisible() && !o->IsLocked() && o->IsTopLevel(); }

struct OwnedObjects {
    std::vector<CNrvPrimitive*> list;
    ~OwnedObjects()
    {
        for (CNrvPrimitive* o : list) delete o;
    }
    // Hands the objects over; the caller now owns them.
    std::vector<CNrvPrimitive*> Release()
    {
        std::vector<CNrvPrimitive*> out;
        out.swap(list);
        return out;
    }
};

// The curve's outlines as new records: a closed curve gives one of the given kind, a group curve
// copies of all its outlines (holes only when asked for).
void CurveOutlines(CNrvPrimitive* curve, int closedKind, bool holes, CObList& out)
{
    if (curve->GetObjectType() == CNrvPGroupCurve::TYPE_CODE) {
        CComplexlineList& lines = static_cast<CNrvPGroupCurve*>(curve)->GetLines();
        for (POSITION p = lines.GetHeadPosition(); p;) {
            const CComplexline* line = lines.GetNext(p);
            if (!holes && line->m_bHole == 1) continue;
            out.AddTail(g_CopyLine(*line));
        }
        return;
    }
    CList<CTPoint, CTPoint> pts;
    int closed = 0;
    curve->GetControlPoints(pts, closed);
    if (pts.IsEmpty()) return;
    auto* line = new CComplexline;
    line->m_bClosed = closedKind < 0 ? closed : closedKind;
    line->m_bHole = 0;
    line->m_listPoint.AddTail(&pts);
    out.AddTail(line);
}

void FreeLines(CObList& lines)
{
    while (!lines.IsEmpty()) delete static_cast<CComplexline*>(lines.RemoveHead());
}

// The palette index of the curve's fill colour where it is filled, else the current colour.
int CurveColourIndex(CNrvStyle& s, CNrvPrimitive* curve)
{
    CVectorPara vp;
    curve->GetVectorPara(vp);
    return vp.m_nFillType == 1 ? s.FindOrAddThreadColor(vp.m_clrFill) : s.m_nCurColorIndex;
}

void SetSatin(CStitchFillType& fill, CStitchEffect& effect)
{
    fill.m_nStitchType = FILL_SATIN;
    fill.m_Satin.m_nSpacing = 45;
    effect.m_Jump.m_bUse = 1;
    effect.m_Compensate.m_bUse = 0;
    effect.m_Compensate.m_nSide = 0;
    effect.m_Compensate.m_nAmount = 20;
    effect.m_Underlay.m_Layer[0].m_bUse = 1;
    effect.m_Underlay.m_Layer[0].m_nType = 0;
    effect.m_Underlay.m_Layer[0].m_nEdgeDist1 = 40;
}

// The step shared by every conversion: the cursor noted and the selection cleared before the
// objects go in, the curve taken out unless Ctrl is held, the step pushed and the cursor put back.
class MagicStep {
public:
    explicit MagicStep(CNrvStyle& s) : m_s(s)
    {
        m_nEditState = s.GetCursorEditState(m_cursorPos);
        s.DeselectAll();
        m_pItem = new UNREDO_ITEM(s.GetCursorStitchNumber(), s.GetStitchCount());
        m_pAdded = new UNREDO_ATOM;
    }
    MagicStep(const MagicStep&) = delete;
    MagicStep& operator=(const MagicStep&) = delete;

    void Added(CNrvPrimitive* o, RECT& out)
    {
        m_pAdded->listObject.AddTail(o);
        UniteFullBounds(out, o);
    }
    void TakeOutCurve(CNrvPrimitive* curve)
    {
        if (m_s.GetSink()->IsControlKeyDown()) return;
        auto* removed = new UNREDO_ATOM;
        m_s.GetVectorObjectIds(removed->listVectorIds);
        removed->listObject.AddTail(curve);
        m_s.RemoveObjectFromList(curve);
        removed->bVectorRemoved = 1;
        removed->nKind = UNDO_ATOM_REMOVED;
        m_pItem->listAtom.AddHead(removed);
    }
    void Push(int opCode)
    {
        m_pAdded->nKind = UNDO_ATOM_ADDED;
        m_pItem->listAtom.AddHead(m_pAdded);
        m_s.PushUndo(opCode, m_pItem);
        m_s.CountAllStitches();
        if (m_nEditState == 1) m_s.SetStitchCursorToPos(m_cursorPos);
        else m_s.LocateCursorStitch(m_s.GetCursorStitchNumber());
    }

private:
    CNrvStyle& m_s;
    int m_nEditState = 0;
    POSITION m_cursorPos = nullptr;
    UNREDO_ITEM* m_pItem = nullptr;
    UNREDO_ATOM* m_pAdded = nullptr;
};

enum class Line { Centric, Run };

// One object per outline of the curve: centre input or run, with the outline and effect records
// of the design as they were before its outline type became run.
RECT MakeAlongOutlines(CNrvStyle& s, RECT& out, CNrvPrimitive* curve, Line kind, int opCode)
{
    out = RECT{0, 0, 0, 0};
    if (!curve || !IsCurveType(curve->GetObjectType())) return out;
    const CStitchOutlineType outline = s.m_DefOutlineType;
    const CStitchEffect effect = s.m_DefEffect;
    auto make = [&](CList<CTPoint, CTPoint>& pts, int closed) -> CNrvPrimitive* {
        return Guarded([&]() -> CNrvPrimitive* {
            if (kind == Line::Centric) return new CNrvPCentric(&s, pts, closed);
            return new CNrvPRun(&s, pts, RUN_KIND_RUN, closed);
        });
    };
    const bool group = curve->GetObjectType() == CNrvPGroupCurve::TYPE_CODE;
    OwnedObjects made;
    CObList lines;
    CurveOutlines(curve, -1, true, lines);
    for (POSITION p = lines.GetHeadPosition(); p;) {
        auto* line = static_cast<CComplexline*>(lines.GetNext(p));
        if (line->m_listPoint.IsEmpty()) continue;
        if (CNrvPrimitive* o = make(line->m_listPoint, line->m_bClosed)) {
            if (group) o->SetColorIndex(curve->GetColorIndex());
            o->SetOutlineType(outline);
            o->SetEffect(effect);
            made.list.push_back(o);
        }
    }
    FreeLines(lines);
    if (made.list.empty()) return out;

    s.m_DefOutlineType.m_nStitchType = OUTLINE_RUN;
    MagicStep step(s);
    std::vector<CNrvPrimitive*> objects = made.Release();
    if (!group) {
        RECT r;
        s.InsertObject(&r, objects.front(), 0);
        step.Added(objects.front(), out);
    } else {
        CNrvPrimitive* prev = s.GetCursorObject();
        for (CNrvPrimitive* o : objects) {
            s.InsertObjectAfter(prev, o);
            o->RecalcBounds();
            step.Added(o, out);
            prev = o;
        }
    }
    step.TakeOutCurve(curve);
    step.Push(opCode);
    return out;
}

RECT MakeComplex(CNrvStyle& s, RECT& out, CNrvPrimitive* curve, bool holes)
{
    out = RECT{0, 0, 0, 0};
    if (!curve || !IsClosedType(curve->GetObjectType())) return out;
    CStitchFillType fill = s.m_DefFillType;
    CStitchEffect effect = s.m_DefEffect;
    SetTatami(fill, effect);
    CObList lines;
    CurveOutlines(curve, -1, holes, lines);
    if (lines.IsEmpty()) return out;
    // The complex fill takes the records over.
    CNrvPrimitive* fillObject = new CNrvPComplex(&s, lines, 1);
    fillObject->SetColorIndex(CurveColourIndex(s, curve));
    MagicStep step(s);
    step.TakeOutCurve(curve);
    fillObject->SetFillType(fill);
    fillObject->SetEffect(effect);
    RECT r;
    s.InsertObject(&r, fillObject, 0);
    step.Added(fillObject, out);
    step.Push(OP_MAGIC_COMPLEX);
    return out;
}

}  // namespace

// ---- Finders and enable tests -----------------------------------------------------------------

namespace {

template <class Accept, class Hit>
int FindCurve(const CNrvStyle& s, DRAW_PARA* dp, CNrvPrimitive** out, Accept accept, Hit hit)
{
    if (out) *out = nullptr;
    if (!s.m_bShowVector || !dp) return 0;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(s.m_listObject.GetNext(p));
        if (!IsFree(o) || !accept(o->GetObjectType()) || !hit(o)) continue;
        if (out) *out = o;
        return 1;
    }
    return 0;
}

template <class Accept>
int HasCurve(const CNrvStyle& s, Accept accept)
{
    if (!s.m_bShowVector) return 0;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = Prim(s.m_listObject.GetNext(p));
        if (IsFree(o) && accept(o->GetObjectType())) return 1;
    }
    return 0;
}

}  // namespace

int CNrvStyle::FindCurveAtPoint(DRAW_PARA* dp, CNrvPrimitive** out) const
{
    return FindCurve(*this, dp, out, IsCurveType, [dp](CNrvPrimitive* o) { return o->HitTestCurve(dp) != 0; });
}

int CNrvStyle::FindClosedCurveContaining(DRAW_PARA* dp, CNrvPrimitive** out) const
{
    return FindCurve(*this, dp, out, IsClosedType, [dp](CNrvPrimitive* o) { return o->ContainsPoint(dp) != 0; });
}

int CNrvStyle::FindClosedCurveAtPoint(DRAW_PARA* dp, CNrvPrimitive** out) const
{
    return FindCurve(*this, dp, out, IsClosedType,
                     [dp](CNrvPrimitive* o) { return o->ContainsPointForMagic(dp) != 0; });
}

int CNrvStyle::HasVisibleCurve() const { return HasCurve(*this, IsCurveType); }

int CNrvStyle::HasVisibleClosedCurve() const { return HasCurve(*this, IsClosedType); }

// ---- Conversions ------------------------------------------------------------------------------

RECT CNrvStyle::MagicMakeCentric(RECT& out, CNrvPrimitive* curve)
{
    return MakeAlongOutlines(*this, out, curve, Line::Centric, OP_MAGIC_COLUMNS);
}

RECT CNrvStyle::MagicMakeRun(RECT& out, CNrvPrimitive* curve)
{
    return MakeAlongOutlines(*this, out, curve, Line::Run, OP_MAGIC_RUN);
}

RECT CNrvStyle::MagicMakeComplex(RECT& out, CNrvPrimitive* curve) { return MakeComplex(*this, out, curve, true); }

RECT CNrvStyle::MagicMakeComplexNoHoles(RECT& out, CNrvPrimitive* curve)
{
    return MakeComplex(*this, out, curve, false);
}

RECT CNrvStyle::MagicMakeColumns(RECT& out, CNrvPrimitive* curve)
{
    out = RECT{0, 0, 0, 0};
    if (!curve || !IsClosedType(curve->GetObjectType())) return out;
    CStitchFillType fill = m_DefFillType;
    CStitchEffect effect = m_DefEffect;
    SetSatin(fill, effect);

    CComplexlineList lines;
    {
        CObList records;
        CurveOutlines(curve, 1, true, records);
        while (!records.IsEmpty()) lines.AddTail(static_cast<CComplexline*>(records.RemoveHead()));
    }
    CTypedPtrList<CObList, CTwainline*> segments;
    if (!lines.IsEmpty()) g_GetSplitOstrelOfImage(lines, 1, segments);
    g_DeleteLines(lines);
    OwnedObjects made;
    while (!segments.IsEmpty()) {
        CTwainline* seg = segments.RemoveHead();
        CNrvPrimitive* column = nullptr;
        if (!seg->m_listRail1.IsEmpty() && !seg->m_listRail2.IsEmpty())
            column = Guarded([&]() -> CNrvPrimitive* { return new CNrvPTwain(this, seg->m_listRail1, seg->m_listRail2); });
        if (auto* twain = dynamic_cast<CNrvPTwain*>(column)) {
            twain->SetDirectionLines(seg->m_listDirection);
            made.list.push_back(twain);
        }
        delete seg;
    }
    if (made.list.empty()) return out;

    const int colour = CurveColourIndex(*this, curve);
    MagicStep step(*this);
    step.TakeOutCurve(curve);
    CNrvPrimitive* prev = GetCursorObject();
    for (CNrvPrimitive* o : made.Release()) {
        o->SetFillType(fill);
        o->SetEffect(effect);
        o->SetColorIndex(colour);
        static_cast<CNrvPTwain*>(o)->ExtendDirectionLines();
        InsertObjectAfter(prev, o);
        o->RecalcBounds();
        step.Added(o, out);
        prev = o;
    }
    step.Push(OP_MAGIC_COLUMNS);
    return out;
}

// ---- Knife ------------------------------------------------------------------------------------

RECT CNrvStyle::SplitCurvesByKnife(RECT& out, CList<CTPoint, CTPoint>& knife)
{
    out = RECT{0, 0, 0, 0};
    if (knife.IsEmpty()) return out;
    out = g_GetListBoundRect(knife);
    if (knife.GetCount() < 2) return out;

    // Only top-level curves: a group holds its members by pointer, and a member taken out of the
    // design would leave the group pointing at an object the undo list owns.
    std::vector<CNrvPrimitive*> cut;
    CObList pieces;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsFree(o) || !IsClosedType(o->GetObjectType())) continue;
        // A line that crosses none of the outlines cuts nothing, whatever the shape gives back.
        if (!o->HitTestPolyline(knife)) continue;
        CObList mine;
        int divided = 0;
        try {
            divided = o->DivideShape(knife, mine);
        } catch (CException* e) {
            e->Delete();
        } catch (const std::exception&) {
        }
        // A curve is only replaced by pieces it gave: one that gives none stays as it is.
        if (!divided || mine.IsEmpty()) {
            while (!mine.IsEmpty()) delete Prim(mine.RemoveHead());
            continue;
        }
        cut.push_back(o);
        pieces.AddTail(&mine);
    }
    if (pieces.IsEmpty()) return out;

    auto* item = new UNREDO_ITEM(GetCursorStitchNumber(), GetStitchCount());
    auto* removed = new UNREDO_ATOM;
    GetVectorObjectIds(removed->listVectorIds);
    for (CNrvPrimitive* o : cut) {
        removed->listObject.AddTail(o);
        RemoveObjectFromList(o);
    }
    removed->bVectorRemoved = 1;
    removed->nKind = UNDO_ATOM_REMOVED;
    auto* added = new UNREDO_ATOM;
    added->nKind = UNDO_ATOM_ADDED;
    while (!pieces.IsEmpty()) {
        CNrvPrimitive* piece = Prim(pieces.RemoveHead());
        piece->SetOwner(this);
        piece->SetNumber(NextObjectId());
        piece->SetSelected(1);
        piece->RecalcBounds();
        m_listObject.AddTail(piece);
        UniteFullBounds(out, piece);
        added->listObject.AddTail(piece);
    }
    item->listAtom.AddHead(removed);
    item->listAtom.AddHead(added);
    PushUndo(OP_KNIFE, item);
    UpdateSelectionRect();
    return out;
}
