/*
 * Saves, loads and resets sequin and bead records, singly or as tables of SEQUIN_DEVICE_COUNT
 * entries. Each record begins with its version number, which the load checks before it touches a
 * member. The table functions run the records' Serialize in index order, so a stored table is a
 * plain run of records with no count in front. Two constant arrays supply the starting values for
 * each device.
 */
#include "common/params/sequin_bead_info.h"

bool CSequinInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nShape << m_nSize << m_nHoleSize << (int)m_clrColor << (int)m_clrColor2
           << m_nTransparency;
        return true;
    }
    int version = 0;
    ar >> version;
    if (version < 0 || version > VERSION) return false;  // unknown: keep every value, read nothing more
    int color = 0;
    ar >> m_nShape >> m_nSize >> m_nHoleSize >> color;
    m_clrColor = (COLORREF)color;
    // A version 0 record ends after the first colour, so m_clrColor2 and m_nTransparency keep what
    // they held before the load.
    if (version >= 1) {
        int color2 = 0;
        ar >> color2 >> m_nTransparency;
        m_clrColor2 = (COLORREF)color2;
    }
    return true;
}

void CSequinInfo::SetDefault() { *this = CSequinInfo(); }

bool CBeadInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nLength << m_nWidth << m_nShape << (int)m_clrColor << m_nTransparency;
        return true;
    }
    int version = 0;
    ar >> version;
    // Only the current version is accepted here; after another one the members stay as they were
    // and just the version number has been read.
    if (version != VERSION) return false;
    int color = 0;
    ar >> m_nLength >> m_nWidth >> m_nShape >> color >> m_nTransparency;
    m_clrColor = (COLORREF)color;
    return true;
}

void CBeadInfo::SetDefault() { *this = CBeadInfo(); }

bool SerializeSequinTable(CArchive& ar, CSequinInfo* table)
{
    bool known = true;
    // Serialize stands to the left of && so that it runs for each entry even after one has
    // returned false; the other way round, the first failure would skip the rest.
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) known = table[i].Serialize(ar) && known;
    return known;
}

bool SerializeBeadTable(CArchive& ar, CBeadInfo* table)
{
    bool known = true;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) known = table[i].Serialize(ar) && known;
    return known;
}

namespace {

struct SequinDefault {
    int size;
    COLORREF face;
    COLORREF back;
};

// Four sizes in turn, each device with its own pair of colours (0x00BBGGRR).
constexpr SequinDefault kSequinDefaults[SEQUIN_DEVICE_COUNT] = {
    {300, 0x009900, 0xFF0000}, {500, 0x0000FF, 0x00FFFF}, {700, 0xFFFF00, 0xFF00FF},
    {900, 0x00FF00, 0x990000}, {300, 0x000099, 0x3399FF}, {500, 0xCC0099, 0x336699},
    {700, 0xFF00FF, 0x000000}, {900, 0xCC7EFF, 0x7ECCFF}, {900, 0xCCFF66, 0x666666},
    {300, 0x669999, 0xFF7E7E}, {500, 0x00009F, 0x009FDF}, {700, 0x9FCD00, 0xDF009F},
    {900, 0x9FC691, 0xD80601}, {300, 0x454D40, 0x0000CA}, {500, 0x00B300, 0x4A5FBD},
};

struct BeadDefault {
    int length;
    int width;
    COLORREF color;
};

constexpr BeadDefault kBeadDefaults[SEQUIN_DEVICE_COUNT] = {
    {200, 200, 0x4A5FBD}, {300, 200, 0x00B300}, {400, 200, 0x0000CA}, {400, 300, 0x454D40},
    {200, 200, 0xD80601}, {300, 200, 0x9FC691}, {400, 200, 0xDF009F}, {400, 300, 0x9FCD00},
    {200, 200, 0x009FDF}, {300, 200, 0x00009F}, {400, 200, 0xFF7E7E}, {400, 300, 0x669999},
    {200, 200, 0x666666}, {300, 200, 0xCCFF66}, {400, 200, 0x7ECCFF},
};

}  // namespace

void SetDefaultSequinTable(CSequinInfo* table)
{
    // The table must have room for SEQUIN_DEVICE_COUNT entries. Entry 0, for example, gets size
    // 300, hole size 100, a green face (0x009900) and a blue back (0xFF0000).
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        CSequinInfo& s = table[i];
        s.m_nShape = 0;
        s.m_nSize = kSequinDefaults[i].size;
        s.m_nHoleSize = 100;
        s.m_clrColor = kSequinDefaults[i].face;
        s.m_clrColor2 = kSequinDefaults[i].back;
        s.m_nTransparency = 0;
    }
}

void SetDefaultBeadTable(CBeadInfo* table)
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        CBeadInfo& b = table[i];
        b.m_nLength = kBeadDefaults[i].length;
        b.m_nWidth = kBeadDefaults[i].width;
        b.m_nShape = 0;
        b.m_clrColor = kBeadDefaults[i].color;
        b.m_nTransparency = 0;
    }
}
