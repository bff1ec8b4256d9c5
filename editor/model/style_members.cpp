/*
 * Builds the default thread colours and manages what a design owns: its palette, hoop rectangle,
 * undo and redo lists, and objects. The palette setters snapshot the old state first and hand it
 * to PushUndo, which takes ownership, discards the redo list and reports the design as modified
 * through the sink. Destruction frees both histories before the objects. Neighbouring objects can
 * point to the same link, so the deletion code keeps a set of freed links and deletes none of them
 * twice.
 */
#include "model/nrvstyle.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include <unordered_set>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/style_sink.h"
#include "params/param_archives.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "records/palette_settings.h"
#include "records/settings_access.h"
#include "records/unit_conversions.h"

namespace {

// The first thirty and the last eight colours are the program's own; the others only have to be
// distinct thread colours, taken from an even grid of the colour cube.
std::array<COLORREF, PALETTE_SIZE> BuildThreadColors()
{
    // A COLORREF keeps red in its lowest byte, so 0xff0000 here is pure blue and 0x0000ff pure
    // red.
    static const COLORREF kFirst[30] = {
        0x009900, 0xff0000, 0x0000ff, 0x00ffff, 0xffff00, 0xff00ff, 0x00ff00, 0x990000, 0x000099, 0x3399ff,
        0xcc0099, 0x336699, 0xffffff, 0x000000, 0xcc7eff, 0x7eccff, 0xccff66, 0x666666, 0x669999, 0xff7e7e,
        0x00009f, 0x009fdf, 0x9fcd00, 0xdf009f, 0x9fc691, 0xd80601, 0x454d40, 0x0000ca, 0x00b300, 0x4a5fbd};
    static const COLORREF kLast[8] = {0x808080, 0x008000, 0x00df00, 0x008080, 0x000080, 0x800080, 0x800000, 0xdfdf00};
    std::array<COLORREF, PALETTE_SIZE> t{};
    for (int i = 0; i < 30; ++i) t[(size_t)i] = kFirst[i];
    for (int i = 0; i < 8; ++i) t[(size_t)(PALETTE_SIZE - 8 + i)] = kLast[i];
    // The seven grid levels differ, so the grid cannot repeat itself and a candidate is checked
    // against the two fixed lists alone. RGB(0x80, 0x80, 0x80), for example, is already in kLast
    // and would be passed over.
    auto used = [&](COLORREF c) {
        for (int i = 0; i < 30; ++i) if (kFirst[i] == c) return true;
        for (int i = 0; i < 8; ++i) if (kLast[i] == c) return true;
        return false;
    };
    static const BYTE kLevels[7] = {0x20, 0x50, 0x80, 0xB0, 0xE0, 0x38, 0xC8};
    int next = 30;
    for (int a = 0; a < 7 && next < PALETTE_SIZE - 8; ++a)
        for (int b = 0; b < 7 && next < PALETTE_SIZE - 8; ++b)
            for (int c = 0; c < 7 && next < PALETTE_SIZE - 8; ++c) {
                // Red changes fastest: slot 30 gets 0x202020 and slot 31 gets 0x202050.
                const COLORREF clr = RGB(kLevels[c], kLevels[b], kLevels[a]);
                if (!used(clr)) t[(size_t)next++] = clr;
            }
    return t;
}

}  // namespace


namespace {

// Stands in when no sink is set, so the methods here can call m_pSink without a null check.
CNrvStyleSink g_silentSink;

}  // namespace

// The table is built once, on the first call. An index outside the palette gives 0, which is black
// and cannot be told from the real black at index 13.
COLORREF g_GetDefaultThreadColor(int n)
{
    static const std::array<COLORREF, PALETTE_SIZE> kColors = BuildThreadColors();
    if (n < 0 || n >= PALETTE_SIZE) return 0;
    return kColors[(size_t)n];
}

void g_FillDefaultPaletteEntry(COLORWAY_PARA& e, int n)
{
    std::memset(&e, 0, sizeof e);
    // Number counts from 0 but Code from 1, so entry 0 carries the code "1".
    e.Number = n;
    std::snprintf(e.Code, sizeof e.Code, "%d", n + 1);
    std::snprintf(e.Brand, sizeof e.Brand, "%s", "Velmora");
    e.Color = g_GetDefaultThreadColor(n);
    e.SpaceType = 0;
}

CNrvStyle::CNrvStyle() : m_pSink(&g_silentSink)
{
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        // The defaults must come before the stored settings are read, because filling an entry
        // zeroes it and would wipe what was read.
        g_FillDefaultPaletteEntry(m_Palette[i], i);
        g_ReadPaletteEntry(g_GetSettingsAccess(), &m_Palette[i], i);
    }
    m_nUsedColorCount = 64;
    m_nCurColorIndex = 0;
    ResetCursorRecord(m_StitchCursor);
    // The design's own table, unlike an object's, draws its sequins partly transparent.
    SetDefaultSequinTable(m_DefSequinInfo);
    for (CSequinInfo& sequin : m_DefSequinInfo) sequin.m_nTransparency = 30;
    SetDefaultBeadTable(m_DefBeadInfo);
    g_SetFactoryFillType(m_DefFillType);
    if (g_bUseInchSize) m_nGridSpaceX = m_nGridSpaceY = 50;
    m_rcSelect.SetRectEmpty();
    UpdateHoopRect();
}

CNrvStyle::~CNrvStyle()
{
    FreeUndoList();
    FreeRedoList();
    DeleteAllObjects();
    while (!m_listDefinedSplit.IsEmpty()) delete m_listDefinedSplit.RemoveHead();
}

// Passing null goes back to the silent sink. The style does not delete its sink, so the caller
// must keep it alive until another one is set.
void CNrvStyle::SetSink(CNrvStyleSink* sink)
{
    m_pSink = sink ? sink : &g_silentSink;
}

COLORREF CNrvStyle::GetPaletteColor(int n) const
{
    // An index outside the palette takes the nearest end entry.
    return m_Palette[std::clamp(n, 0, PALETTE_SIZE - 1)].Color;
}

namespace {

// Copies the whole palette with its used count and current index, so it has to be taken before the
// change it is meant to undo.
UNREDO_ATOM* NewPaletteAtom(const CNrvStyle& s)
{
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_PALETTE;
    std::memcpy(atom->Palette, s.m_Palette, sizeof atom->Palette);
    atom->nUsedColorCount = s.m_nUsedColorCount;
    atom->nCurColorIndex = s.m_nCurColorIndex;
    return atom;
}

}  // namespace

void CNrvStyle::SetPaletteColor(int index, COLORREF colour)
{
    // A bad index leaves before anything is allocated, so it records no undo step.
    if (index < 0 || index >= PALETTE_SIZE) return;
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    item->listAtom.AddHead(NewPaletteAtom(*this));
    m_Palette[index].Color = colour;
    m_pSink->SetColorTable(m_Palette, m_nUsedColorCount);
    PushUndo(121, item);
}

void CNrvStyle::SetPalette(const COLORWAY_PARA* palette)
{
    if (!palette) return;
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    item->listAtom.AddHead(NewPaletteAtom(*this));
    // The caller must supply a full table of PALETTE_SIZE entries. memmove also copes with a
    // pointer into m_Palette itself.
    std::memmove(m_Palette, palette, sizeof m_Palette);
    PushUndo(121, item);
}

void CNrvStyle::UpdateHoopRect()
{
    const int w = (int)g_LengthToCoord(m_nHoopWidth);
    const int h = (int)g_LengthToCoord(m_nHoopHeight);
    // The far sides are the near sides plus the full size, which keeps odd sizes exact: a width of
    // 101 runs from origin - 50 to origin + 51, whereas adding w / 2 on both sides would lose one
    // unit.
    m_rcHoop.SetRect(DESIGN_ORIGIN - w / 2, DESIGN_ORIGIN - h / 2, DESIGN_ORIGIN - w / 2 + w, DESIGN_ORIGIN - h / 2 + h);
    m_rcHoop.NormalizeRect();
}

// ---- Undo recording ---------------------------------------------------------------------------

void CNrvStyle::PushUndo(int opCode, UNREDO_ITEM* item)
{
    // Takes ownership of item. The oldest steps are dropped from the head before the new one is
    // added, so the list stays within UNDO_STEP_LIMIT.
    if (!item) return;
    item->nOpCode = opCode;
    while (m_listUndo.GetCount() >= UNDO_STEP_LIMIT) delete m_listUndo.RemoveHead();
    m_listUndo.AddTail(item);
    // The undone steps belong to a state that this new edit has replaced.
    FreeRedoList();
    m_pSink->SetModified(1);
}

void CNrvStyle::FreeUndoList()
{
    while (!m_listUndo.IsEmpty()) delete m_listUndo.RemoveHead();
}

void CNrvStyle::FreeRedoList()
{
    while (!m_listRedo.IsEmpty()) delete m_listRedo.RemoveHead();
}

// ---- Destruction ------------------------------------------------------------------------------

void CNrvStyle::DeleteAllObjects()
{
    // Objects outside the chain go first.
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        // GetNext moves p on, so the node's own position is kept for RemoveAt.
        const POSITION here = p;
        auto* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o && o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated()) continue;
        m_listObject.RemoveAt(here);
        delete o;
    }
    std::unordered_set<CNrvLink*> freedLinks;
    if (CNrvPrimitive* head = GetChainHead()) DeleteChainWalk(head, BuildIdMap(), freedLinks);
    // What a damaged chain left unreached: each link once, then the objects.
    std::unordered_set<CNrvLink*> links;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        auto* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        if (!o) continue;
        if (o->GetInLink()) links.insert(o->GetInLink());
        if (o->GetOutLink()) links.insert(o->GetOutLink());
    }
    // A leftover object may still point to a link the chain walk has freed. Only the pointer value
    // is compared here, so such a link is not touched.
    for (CNrvLink* l : links)
        if (!freedLinks.count(l)) delete l;
    while (!m_listObject.IsEmpty()) delete static_cast<CNrvPrimitive*>(m_listObject.RemoveHead());
}

void CNrvStyle::DeleteObjectChain(CNrvPrimitive* obj)
{
    if (!obj) return;
    std::unordered_set<CNrvLink*> freedLinks;
    DeleteChainWalk(obj, BuildIdMap(), freedLinks);
}

void CNrvStyle::DeleteChainWalk(CNrvPrimitive* first, const IdMap& ids, std::unordered_set<CNrvLink*>& freedLinks)
{
    // Each object leaves the list (found by pointer: two objects may share an ID in a damaged
    // file) before it is freed; a chain leading back to a freed object stops.
    std::unordered_map<CNrvPrimitive*, POSITION> where;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        const POSITION here = p;
        where.emplace(static_cast<CNrvPrimitive*>(m_listObject.GetNext(p)), here);
    }
    std::unordered_set<CNrvPrimitive*> freed;
    // The insert succeeds just the first time a link is seen, which makes repeated calls for one
    // link harmless.
    auto freeLink = [&](CNrvLink* l) {
        if (l && freedLinks.insert(l).second) delete l;
    };
    // Pending chain starts; a side chain is finished before its host's chain goes on, but the
    // order of freeing does not matter once every pointer is taken before its owner goes.
    std::vector<CNrvPrimitive*> starts{first};
    while (!starts.empty()) {
        CNrvPrimitive* cur = starts.back();
        starts.pop_back();
        CNrvLink* lastOut = nullptr;
        // The pointer is looked up before it is dereferenced, so one that has left the list ends
        // the walk.
        while (cur && !freed.count(cur) && where.count(cur)) {
            CNrvLink* in = cur->GetInLink();
            // In an intact chain this is the previous object's out link, which is freed further
            // down once cur is gone. For A-L1-B, L1 is skipped here while B is handled and freed
            // after B is deleted.
            if (in && in != lastOut) freeLink(in);
            if (cur->HasEmbeddedObjects()) {
                const CStitchPosList& list = cur->GetStitch()->m_listStitch;
                for (POSITION p = list.GetHeadPosition(); p;) {
                    const WORD n = list.GetNext(p).nEmbedObject;
                    if (!n) continue;
                    auto it = ids.find(n);
                    // The side chain is merely queued; it is walked after the current chain has
                    // ended. If it has been freed by then, the lookup above drops it.
                    if (it != ids.end() && it->second != cur) starts.push_back(it->second);
                }
            }
            CNrvLink* out = cur->GetOutLink();
            CNrvPrimitive* next = nullptr;
            // The successor must be read now, while its link still exists.
            if (out && !freedLinks.count(out)) next = out->GetNextObject();
            auto w = where.find(cur);
            m_listObject.RemoveAt(w->second);
            where.erase(w);
            freed.insert(cur);
            delete cur;
            if (lastOut) freeLink(lastOut);
            lastOut = out;
            cur = next;
        }
        freeLink(lastOut);
    }
}
