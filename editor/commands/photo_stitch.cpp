// Photo stitch: the first editable picture becomes four manual stitch layers, one per printing ink,
// each in a thread of its own appended to the palette.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/image.h"
#include "primitives/manual_run.h"
#include "primitives/nrvprimitive.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// Yellow, red, cyan, black: the layers' threads in the order the picture gives its layers.
constexpr COLORREF kInkThreads[4] = {0x00FFFF, 0x0000FF, 0xFFFF00, 0x000000};
constexpr int kInks = 4;

}  // namespace

RECT* CNrvStyle::MakePhotoStitch(RECT& out, int spacing)
{
    out = RECT{0, 0, 0, 0};
    if (spacing <= 0) return &out;
    CNrvPImage* picture = nullptr;
    for (POSITION p = m_listObject.GetHeadPosition(); p && !picture;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_IMAGE || !o->IsSelected() || !o->IsVisible() || o->IsLocked()) continue;
        picture = DYNAMIC_DOWNCAST(CNrvPImage, o);
    }
    if (!picture) return &out;
    picture->SetCutOutline(m_listPhotoSplit);
    picture->SetCutEnabled(m_bUsePhotoSplit);
    picture->SetPlainLightBlack(g_nPhotoStitchOption);
    CObList lines;
    picture->MakePhotoStitchLines(spacing, lines);

    // A layer of fewer than two points makes no object but keeps its thread, so every other
    // layer keeps its ink.
    const int n = std::clamp(m_nUsedColorCount, 0, PALETTE_SIZE);
    // The inks go right after the used entries while all four fit (250 in use: 250 to 253), only
    // else at the palette's end.
    const int first = n + kInks < PALETTE_SIZE ? n : PALETTE_SIZE - kInks;
    std::vector<std::unique_ptr<CComplexline>> records;
    while (!lines.IsEmpty()) records.emplace_back(static_cast<CComplexline*>(lines.RemoveHead()));
    if (records.size() > (size_t)kInks) records.resize(kInks);
    bool any = false;
    for (auto& line : records) any = any || line->m_listPoint.GetCount() >= 2;
    if (!any) return &out;

    POSITION kept = nullptr;
    const int editState = GetCursorEditState(kept);
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* added = new UNREDO_ATOM;
    auto* palette = new UNREDO_ATOM;
    std::memcpy(palette->Palette, m_Palette, sizeof(m_Palette));
    palette->nUsedColorCount = m_nUsedColorCount;
    palette->nCurColorIndex = m_nCurColorIndex;
    // The threads go in before the layers are made, so each layer takes its thread's colour.
    for (int i = 0; i < kInks; ++i) m_Palette[first + i].Color = kInkThreads[i];
    m_nUsedColorCount = first + kInks;

    CObList layers;
    int c = first;
    for (auto& line : records) {
        if (line->m_listPoint.GetCount() >= 2) {
            auto* layer = new CNrvPManualRun(this, line->m_listPoint, MANUAL_KIND_RUN);
            layer->SetColorIndex(c);
            layers.AddTail(layer);
        }
        ++c;
    }
    records.clear();

    CNrvPrimitive* prev = GetCursorObject();
    DeselectAll();
    for (POSITION p = layers.GetHeadPosition(); p;) {
        CNrvPrimitive* layer = Prim(layers.GetNext(p));
        InsertObjectAfter(prev, layer);
        layer->SetSelected(1);
        layer->RecalcBounds();
        CRect r;
        layer->GetFullBounds(r);
        CRect u(out);
        u.UnionRect(u, r);
        out = u;
        added->listObject.AddTail(layer);
        prev = layer;
    }
    m_pSink->SetColorTable(m_Palette, m_nUsedColorCount);
    m_pSink->SetColorCount(m_nUsedColorCount);

    // Undo takes the layers out before it puts the palette back.
    palette->nKind = UNDO_ATOM_PALETTE;
    item->listAtom.AddHead(palette);
    added->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(added);
    PushUndo(150, item);

    CountAllStitches();
    if (editState == 1) SetStitchCursorToPos(kept);
    else LocateCursorStitch(m_nStitchTotal);
    UpdateSelectionRect();
    return &out;
}
