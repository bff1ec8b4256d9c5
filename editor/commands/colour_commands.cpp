// The palette colour of the selection, showing objects by colour, imported thread colours and the
// colour the palette bar marks.
#include <algorithm>

#include "commands/command_helpers.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/nrvprimitive.h"

namespace {

using cmdhelp::UniteFullBounds;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

}  // namespace

void CNrvStyle::SetSelectedColor(int index)
{
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    const POSITION kept = m_StitchCursor.pos;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        const int kind = o->GetKind();
        if (kind != PRIM_KIND_EMBROIDERY && kind != PRIM_KIND_VECTOR) continue;
        if (!o->IsSelected() || !o->IsVisible() || o->IsLocked()) continue;
        CNrvPrimitive* copy = nullptr;
        o->Clone(&copy);
        if (copy) atom->listObject.AddTail(copy);
        if (kind == PRIM_KIND_EMBROIDERY) {
            o->SetColorIndex(index);
            o->UpdateLinks();
        } else {
            // A vector object keeps its index; only its drawn colours change.
            CVectorPara vp;
            o->GetVectorPara(vp);
            vp.m_clrLine = vp.m_clrFill = GetPaletteColor(index);
            o->SetVectorPara(vp);
        }
    }
    atom->nKind = UNDO_ATOM_ATTRIBUTES;
    item->listAtom.AddHead(atom);
    PushUndo(31, item);
    CountAllStitches();
    SetStitchCursorToPos(kept);
}

RECT* CNrvStyle::ShowObjectsByColor(RECT& out, CList<int, int>& indices)
{
    out = RECT{0, 0, 0, 0};
    auto chosen = [&](const CNrvPrimitive* o) { return indices.Find(o->GetColorIndex()) != nullptr; };
    // Showing first, hiding after: a group hidden for one member stays hidden with all of its
    // members, wherever the chosen ones stand in the list.
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_EMBROIDERY || !chosen(o)) continue;
        // A group hidden by an earlier choice comes back with its chosen member.
        for (CNrvPrimitive* shown : {o, GetTopGroupOf(o)}) {
            if (shown->IsVisible()) continue;
            shown->SetVisible(1);
            UniteFullBounds(out, shown);
        }
    }
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_EMBROIDERY || chosen(o)) continue;
        CNrvPrimitive* top = GetTopGroupOf(o);
        top->SetVisible(0);
        UniteFullBounds(out, top);
    }
    return &out;
}

void CNrvStyle::AddPaletteEntries(CList<int, int>& colours)
{
    const int k = std::min((int)colours.GetCount(), PALETTE_SIZE);
    int n = std::clamp(m_nUsedColorCount, 0, PALETTE_SIZE);
    if (n + k >= PALETTE_SIZE) n = PALETTE_SIZE - k;
    int taken = 0;
    for (POSITION p = colours.GetHeadPosition(); p && taken < k; ++taken) m_Palette[n++].Color = (COLORREF)colours.GetNext(p);
    m_nUsedColorCount = n;
    m_pSink->SetColorTable(m_Palette, m_nUsedColorCount);
    m_pSink->SetColorCount(m_nUsedColorCount);
}

int CNrvStyle::GetFirstSelectedColorIndex() const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = static_cast<const CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsSelected()) return o->GetColorIndex();
    }
    return 0;
}

void CNrvStyle::SyncColorToStitchCursor()
{
    if (m_StitchCursor.bValid) m_nCurColorIndex = m_StitchCursor.nColorIndex;
}
