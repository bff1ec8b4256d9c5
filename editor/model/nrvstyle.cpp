/*
 * Sets up a new design and answers basic lookups on it. The built-in thread colours are computed
 * once and shared; the constructor copies them into the design's own palette and lets stored
 * entries overlay them. The object lookups walk the object list from its head, so the first match
 * wins.
 */
#include "model/nrvstyle.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "app/nrvembapp.h"
#include "app/settings.h"
#include "primitives/nrvprimitive.h"
#include "records/palette_settings.h"

namespace {

// The first thirty and the last eight colours are the program's own; the others only have to be
// distinct thread colours, taken from an even grid of the colour cube.
std::array<COLORREF, PALETTE_SIZE> BuildThreadColors()
{
    static const COLORREF kFirst[30] = {
        0x009900, 0xff0000, 0x0000ff, 0x00ffff, 0xffff00, 0xff00ff, 0x00ff00, 0x990000, 0x000099, 0x3399ff,
        0xcc0099, 0x336699, 0xffffff, 0x000000, 0xcc7eff, 0x7eccff, 0xccff66, 0x666666, 0x669999, 0xff7e7e,
        0x00009f, 0x009fdf, 0x9fcd00, 0xdf009f, 0x9fc691, 0xd80601, 0x454d40, 0x0000ca, 0x00b300, 0x4a5fbd};
    static const COLORREF kLast[8] = {0x808080, 0x008000, 0x00df00, 0x008080, 0x000080, 0x800080, 0x800000, 0xdfdf00};
    std::array<COLORREF, PALETTE_SIZE> t{};
    for (int i = 0; i < 30; ++i) t[(size_t)i] = kFirst[i];
    for (int i = 0; i < 8; ++i) t[(size_t)(PALETTE_SIZE - 8 + i)] = kLast[i];
    // Keeps the grid below from repeating one of the fixed colours at either end of the table.
    auto used = [&](COLORREF c) {
        for (int i = 0; i < 30; ++i) if (kFirst[i] == c) return true;
        for (int i = 0; i < 8; ++i) if (kLast[i] == c) return true;
        return false;
    };
    static const BYTE kLevels[7] = {0x20, 0x50, 0x80, 0xB0, 0xE0, 0x38, 0xC8};
    // Entries 30 to 247 are filled here, 218 of them. The grid offers 7 x 7 x 7 = 343 different
    // colours and at most 38 are already used, so at least 305 remain and no entry is left at 0.
    // Changing the levels or their order changes the default palette.
    int next = 30;
    for (int a = 0; a < 7 && next < PALETTE_SIZE - 8; ++a)
        for (int b = 0; b < 7 && next < PALETTE_SIZE - 8; ++b)
            for (int c = 0; c < 7 && next < PALETTE_SIZE - 8; ++c) {
                const COLORREF clr = RGB(kLevels[c], kLevels[b], kLevels[a]);
                if (!used(clr)) t[(size_t)next++] = clr;
            }
    return t;
}

}  // namespace

COLORREF g_GetDefaultThreadColor(int n)
{
    static const std::array<COLORREF, PALETTE_SIZE> kColors = BuildThreadColors();
    // An index outside the table gives 0 (black) and is not wrapped, unlike in GetPaletteColor.
    if (n < 0 || n >= PALETTE_SIZE) return 0;
    return kColors[(size_t)n];
}

CNrvStyle::CNrvStyle()
{
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        COLORWAY_PARA& e = m_Palette[i];
        // Cleared first, so every field not set below starts as zero.
        std::memset(&e, 0, sizeof e);
        e.Number = i;
        // The code text counts from 1 while Number counts from 0: entry 0 carries the code 1,
        // entry 255 the code 256.
        std::snprintf(e.Code, sizeof e.Code, "%d", i + 1);
        std::snprintf(e.Brand, sizeof e.Brand, "%s", "Velmora");
        e.Color = g_GetDefaultThreadColor(i);
        e.SpaceType = 0;
        // Comes last, so that the defaults are already in place for whatever the stored settings
        // do not replace.
        g_ReadPaletteEntry(&theApp, &e, i);
    }
    m_nUsedColorCount = 64;
    m_nCurColorIndex = 0;
    SetDefaultSequinTable(m_DefSequinInfo);
    SetDefaultBeadTable(m_DefBeadInfo);
    if (g_bUseInchSize) m_nGridSpaceX = m_nGridSpaceY = 50;
}

// The objects' ownership arrives with the design object base; until then the list holds none.
CNrvStyle::~CNrvStyle()
{
    while (!m_listObject.IsEmpty()) delete m_listObject.RemoveHead();
}

// The added PALETTE_SIZE and second modulo are for negative indexes, whose remainder is negative
// in C++: 260 gives 4, and -1 gives -1 + 256 = 255.
COLORREF CNrvStyle::GetPaletteColor(int n) const
{
    // Repeat copies add a colour offset to indexes and needle bytes: wrap them into the palette.
    return m_Palette[((n % PALETTE_SIZE) + PALETTE_SIZE) % PALETTE_SIZE].Color;
}

// Scans the list at every call; code that looks up many numbers should build the map of BuildIdMap
// once instead.
CNrvPrimitive* CNrvStyle::FindObject(int number) const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        auto* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o && o->GetNumber() == number) return o;
    }
    return nullptr;
}

// Relies on the order flag, not on list position, since the list is in draw order. Null means no
// embroidery object carries the flag, as in an empty design, so callers must test for it.
CNrvPrimitive* CNrvStyle::GetChainHead() const
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        auto* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o && o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsFirstInOrder()) return o;
    }
    return nullptr;
}
