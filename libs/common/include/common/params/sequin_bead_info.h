// Settings of one sequin or bead feeding device. Objects and the program keep tables of fifteen,
// entry i belonging to device i.
//
// Serialize, like every parameter record's, answers whether the version it met was known; an
// unknown version reads nothing more and leaves the record as it was.
#pragma once

#include "afx.h"
#include "common/params/flag_twin.h"

constexpr int SEQUIN_DEVICE_COUNT = 15;

class CSequinInfo {
public:
    BYTE m_nShape = 0;          // 0 round, 1 plum blossom, 2 diamond, 3 square
    int m_nSize = 0;            // outer diameter, 0.01 mm
    int m_nHoleSize = 0;        // inner diameter, 0.01 mm
    COLORREF m_clrColor = 0;    // face
    COLORREF m_clrColor2 = 0;   // back
    int m_nTransparency = 100;  // percent, as drawn

    CSequinInfo() = default;
    CSequinInfo(const CSequinInfo&) = default;
    CSequinInfo& operator=(const CSequinInfo&) = default;
    virtual ~CSequinInfo() = default;

    bool Serialize(CArchive& ar);
    void SetDefault();

    static constexpr int VERSION = 1;
};

#define NRV_SEQUIN_INFO_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    FLAG(m_bShape) FLAG(m_bSize) FLAG(m_bHoleSize) FLAG(m_bColor) FLAG(m_bColor2) FLAG(m_bTransparency)
NRV_FLAG_TWIN(CSequinInfoData, NRV_SEQUIN_INFO_FLAGS)

class CBeadInfo {
public:
    int m_nLength = 0;          // bead height, 0.01 mm
    int m_nWidth = 0;           // 0.01 mm
    int m_nShape = 0;           // kept, not drawn
    COLORREF m_clrColor = 0;
    int m_nTransparency = 100;  // percent, as drawn

    CBeadInfo() = default;
    CBeadInfo(const CBeadInfo&) = default;
    CBeadInfo& operator=(const CBeadInfo&) = default;
    virtual ~CBeadInfo() = default;

    bool Serialize(CArchive& ar);
    void SetDefault();

    static constexpr int VERSION = 0;
};

// Flags in the order shape, length, width, colour, transparency.
#define NRV_BEAD_INFO_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    FLAG(m_bShape) FLAG(m_bLength) FLAG(m_bWidth) FLAG(m_bColor) FLAG(m_bTransparency)
NRV_FLAG_TWIN(CBeadInfoData, NRV_BEAD_INFO_FLAGS)

// A table of fifteen is stored as fifteen records, each with its own version, no count. The
// result is false when any entry had an unknown version.
bool SerializeSequinTable(CArchive& ar, CSequinInfo* table);
bool SerializeBeadTable(CArchive& ar, CBeadInfo* table);

// The tables a new design object starts with (transparency 0: drawn opaque).
void SetDefaultSequinTable(CSequinInfo* table);
void SetDefaultBeadTable(CBeadInfo* table);
