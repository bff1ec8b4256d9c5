// Compressing the palette to the colours the stitched design uses, and taking the last colour out
// of the used part. The palette is what the operator threads, so every object and every colour
// change moves with its entry.
#include <algorithm>
#include <cstring>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/nrvprimitive.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

UNREDO_ATOM* NewPaletteAtom(const COLORWAY_PARA* palette, int count, int current)
{
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_PALETTE;
    std::memcpy(atom->Palette, palette, sizeof(atom->Palette));
    atom->nUsedColorCount = count;
    atom->nCurColorIndex = current;
    return atom;
}

}  // namespace

void CNrvStyle::CompressPalette()
{
    CList<int, int> used;
    GetUsedColours(used);
    if ((int)used.GetCount() == m_nUsedColorCount) return;

    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    item->listAtom.AddHead(NewPaletteAtom(m_Palette, m_nUsedColorCount, m_nCurColorIndex));
    m_nCurColorIndex = 0;
    if (used.IsEmpty()) {
        m_nUsedColorCount = 1;
        PushUndo(124, item);
        return;
    }

    // The new order: the used colours, then every other entry in its old order. An index that
    // names no entry is left out and its objects keep it.
    int newIndex[PALETTE_SIZE];
    std::fill(std::begin(newIndex), std::end(newIndex), -1);
    CList<int, int> order;
    for (POSITION p = used.GetHeadPosition(); p;) {
        const int i = used.GetNext(p);
        if (i < 0 || i >= PALETTE_SIZE || newIndex[i] >= 0) continue;
        newIndex[i] = (int)order.GetCount();
        order.AddTail(i);
    }
    const int usedCount = (int)order.GetCount();
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        if (newIndex[i] >= 0) continue;
        newIndex[i] = (int)order.GetCount();
        order.AddTail(i);
    }
    COLORWAY_PARA old[PALETTE_SIZE];
    std::memcpy(old, m_Palette, sizeof(old));
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        m_Palette[newIndex[i]] = old[i];
        m_Palette[newIndex[i]].Number = newIndex[i];
    }
    m_nUsedColorCount = std::max(usedCount, 1);

    auto* changed = new UNREDO_ATOM;
    changed->nKind = UNDO_ATOM_CHANGED;
    CObList renumbered;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_EMBROIDERY) continue;
        CNrvPrimitive* copy = nullptr;
        o->CloneWithStitches(&copy);
        if (copy) changed->listObject.AddTail(copy);
        const int c = o->GetColorIndex();
        if (c >= 0 && c < PALETTE_SIZE) o->SetColorIndex(newIndex[c]);
        // The colour-change flag is only as fresh as the last colour walk over the object.
        o->GetStitch()->RenumberNeedles(order);
        renumbered.AddTail(o);
    }
    // The links go last, when both ends of each already have their new numbers.
    for (POSITION p = renumbered.GetHeadPosition(); p;) Prim(renumbered.GetNext(p))->UpdateLinks();
    item->listAtom.AddTail(changed);
    PushUndo(124, item);
    // Links were made again: the cursor finds its stitch by number.
    CountAllStitches();
    LocateCursorStitch(std::min(m_nCursorStitch, m_nStitchTotal));
}

void CNrvStyle::RemovePaletteEntry()
{
    // The last colour in use cannot go: the current index would name no entry.
    if (m_nUsedColorCount <= 1) {
        m_pSink->MessageBox(IDS_INVALID_OPERATION);
        return;
    }
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    item->listAtom.AddHead(NewPaletteAtom(m_Palette, m_nUsedColorCount, m_nCurColorIndex));
    m_nUsedColorCount = std::min(m_nUsedColorCount, PALETTE_SIZE) - 1;
    m_nCurColorIndex = m_nUsedColorCount - 1;
    PushUndo(122, item);
}
