// The palette entries a design uses, and the thread table edit of the whole palette.
#include <cstring>
#include <unordered_set>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

namespace {

// A linear search keeps the list free of duplicates, so colours stay in the order they were first
// met.
void AddOnce(CList<int, int>& out, int v)
{
    if (!out.Find(v)) out.AddTail(v);
}

}  // namespace

// Follows out links from the chain head. An object's own colour goes in before those of its change
// list, so out runs in order of first use.
void CNrvStyle::GetUsedColours(CList<int, int>& out) const
{
    out.RemoveAll();
    auto add = [&](CNrvPrimitive* o) {
        AddOnce(out, o->GetColorIndex());
        CList<int, int> changes;
        o->GetColorChangeList(changes);
        for (POSITION p = changes.GetHeadPosition(); p;) AddOnce(out, changes.GetNext(p));
    };
    // Meeting an object twice ends the walk, so links that run in a circle cannot hang it.
    std::unordered_set<const CNrvPrimitive*> seen;
    for (CNrvPrimitive* o = GetChainHead(); o && seen.insert(o).second;) {
        add(o);
        // Side chains are sewn too: palette compression must count their threads.
        CObList embedded;
        o->AppendEmbeddedObjects(embedded);
        for (POSITION p = embedded.GetHeadPosition(); p;) add(static_cast<CNrvPrimitive*>(embedded.GetNext(p)));
        CNrvLink* l = o->GetOutLink();
        o = l ? l->GetNextObject() : nullptr;
    }
}

// Walks m_listObject instead of the links, so embroidery objects outside the chain count too, but
// colour changes inside an object are not collected.
void CNrvStyle::GetUsedColoursInListOrder(CList<int, int>& out) const
{
    out.RemoveAll();
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const CNrvPrimitive* o = static_cast<const CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_EMBROIDERY) AddOnce(out, o->GetColorIndex());
    }
}

void CNrvStyle::EditThreadTable()
{
    CList<int, int> used;
    GetUsedColours(used);
    int marks[PALETTE_SIZE] = {};
    for (POSITION p = used.GetHeadPosition(); p;) {
        const int i = used.GetNext(p);
        // Indices outside the palette are passed over, which keeps the write inside marks.
        if (i >= 0 && i < PALETTE_SIZE) marks[i] = 1;
    }
    // The dialog works on a copy, so a cancelled edit leaves m_Palette and its count untouched.
    COLORWAY_PARA edited[PALETTE_SIZE];
    std::memcpy(edited, m_Palette, sizeof(edited));
    int count = m_nUsedColorCount;
    if (!m_pSink->ShowThreadTableDialog(edited, count, marks)) return;
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_PALETTE;
    // The old palette has to be saved before the edited one is copied over it below.
    std::memcpy(atom->Palette, m_Palette, sizeof(m_Palette));
    atom->nCurColorIndex = m_nCurColorIndex;
    atom->nUsedColorCount = m_nUsedColorCount;
    std::memcpy(m_Palette, edited, sizeof(m_Palette));
    // A count the palette cannot hold would send the palette bar past its table.
    m_nUsedColorCount = count < 1 ? 1 : count > PALETTE_SIZE ? PALETTE_SIZE : count;
    item->listAtom.AddHead(atom);
    PushUndo(121, item);
}
