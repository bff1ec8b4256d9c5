// Settings that are not stitch settings: those of a text object, the drawing attributes of a
// vector object and the display adjustments of an image object.
//
// Serialize answers whether the version it met was known; an unknown version reads nothing more.
#pragma once

#include "afx.h"
#include "common/params/flag_twin.h"

class CLetterPara {
public:
    BYTE m_nFontType = 0;      // 0 the program's letter fonts, 1 a system font
    BYTE m_nAlign = 1;         // 0 left, 1 centred, 2 right, 3 justified
    BYTE m_nJoinType = 0;      // 0 nearest point, 1 in digitizing order, 2 along the bottom
    BYTE m_nPosition = 1;      // on the baseline: 0 bottom, 1 middle, 2 top
    BYTE m_nFillType = 2;      // letter construction: 0 run, 1 centre input, 2 two-side input
    int m_nBaseline = 4;
    int m_nHeight = 1200;      // 0.01 mm
    int m_nWidth = 100;        // percent
    int m_nCharSpacing = 100;  // 0.01 mm
    int m_nSlant = 0;          // degrees
    int m_bReverse = 0;
    CString m_strFont = L"Block2";
    CString m_strText;

    virtual ~CLetterPara() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CLetterPara(); }
    static constexpr int VERSION = 2;
};

class CVectorPara {
public:
    int m_nLineStyle = 0;
    int m_nLineWidth = 1;       // 0.1 mm
    int m_nFillType = 0;        // 0 none, 1 colour
    COLORREF m_clrLine = 255;   // red
    COLORREF m_clrFill = 0;

    virtual ~CVectorPara() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CVectorPara(); }
    static constexpr int VERSION = 0;
};

class CImagePara {
public:
    int m_nBrightness = 0;
    int m_nContrast = 0;
    int m_nSpare3 = 121;  // stored, edited by no page

    virtual ~CImagePara() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CImagePara(); }
    static constexpr int VERSION = 0;
};

#define NRV_LETTER_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                   \
    FLAG(m_bFontType) FLAG(m_bAlign) FLAG(m_bJoinType) FLAG(m_bPosition) FLAG(m_bFillType)          \
    FLAG(m_bBaseline) FLAG(m_bHeight) FLAG(m_bWidth) FLAG(m_bCharSpacing) FLAG(m_bSlant)             \
    FLAG(m_bReverse) FLAG(m_bFont) FLAG(m_bText)
NRV_FLAG_TWIN(CLetterParaData, NRV_LETTER_FLAGS)

#define NRV_VECTOR_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    FLAG(m_bLineStyle) FLAG(m_bLineWidth) FLAG(m_bFillType) FLAG(m_bLine) FLAG(m_bFill)
NRV_FLAG_TWIN(CVectorParaData, NRV_VECTOR_FLAGS)

#define NRV_IMAGE_FLAGS(FLAG, FLAGS, TWIN, TWINS) FLAG(m_bBrightness) FLAG(m_bContrast) FLAG(m_bSpare3)
NRV_FLAG_TWIN(CImageParaData, NRV_IMAGE_FLAGS)
