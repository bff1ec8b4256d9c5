// Fill stitch settings of an area or column object: the fill stitch type number, the underlay
// values shared by every fill type, the concentric fill's centre-input values and one record per
// fill type. Only the member of the current type is stitched; the others keep their values, so
// switching the type back brings the earlier settings back.
//
// Lengths are ints in 0.01 mm unless a comment says otherwise. Serialize answers whether every
// version it met, members included, was known; an unknown version reads nothing more.
#pragma once

#include "afx.h"
#include "common/params/flag_twin.h"

// Fill stitch type numbers (there is no 7).
enum {
    FILL_SATIN = 1,
    FILL_SAWTOOTH = 2,
    FILL_TATAMI = 3,
    FILL_ECHAR = 4,
    FILL_TOOTHBRUSH = 5,
    FILL_GRID = 6,
    FILL_STIPPLING = 8,
    FILL_MOTIF = 9,
    FILL_TEXTURE = 10,
    FILL_LINE = 11,
    FILL_CONTOUR = 12,
    FILL_TOWEL = 13,
    FILL_TOWEL2 = 14,
    FILL_SEQUIN = 15,
};

// Centre-input values of the concentric fill. No archive form of its own: the fill aggregate
// stores the twelve values.
class CInputCenterC {
public:
    int m_nOffsetRatio = 50;         // percent
    int m_nWidth = 300;
    int m_bCornerRound = 0;
    int m_bCornerRound2 = 0;         // no page edits it; kept and stored
    int m_nCornerAngle = 90;         // degrees
    int m_nCornerAngle2 = 90;        // no page edits it; kept and stored
    int m_nFirstSideLength = 100;
    int m_nSecondSideLength = 100;
    int m_bHeadRound = 0;
    int m_nHeadRoundLength = 100;
    int m_bTailRound = 0;
    int m_nTailRoundLength = 100;

    virtual ~CInputCenterC() = default;
    void SetDefault() { *this = CInputCenterC(); }
};

// Type 1.
class CStitchSatin {
public:
    BYTE m_nRepeatCount = 1;   // 1, 3, 5, ..., 15, 20, 30, 40 or 50
    int m_nSpacing = 40;
    int m_bAutoSplit = 0;
    int m_nSplitLength = 700;
    int m_nMinStitch = 40;
    int m_bBothSides = 0;      // only version 0 stored it
    int m_nInterval = 0;
    int m_bCompA = 0;          // machine backlash compensation, side A
    int m_nCompPosA = 2;       // 0 all stitches, 1 odd, 2 even
    int m_nCompValueA = 5;
    int m_bCompB = 0;
    int m_nCompPosB = 2;
    int m_nCompValueB = 5;
    int m_nCompType = 0;       // 0 both sides, 1 side A, 2 side B

    virtual ~CStitchSatin() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchSatin(); }
    static constexpr int VERSION = 3;
};

// Type 2.
class CStitchSawtooth {
public:
    int m_nSpacing = 100;
    BYTE m_nRepeatCount = 1;
    int m_bWave = 0;
    int m_nBackForth = 1;         // back-and-forth count of a wave
    int m_nIntervalStitches = 3;  // stitches between waves

    virtual ~CStitchSawtooth() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchSawtooth(); }
    static constexpr int VERSION = 1;
};

constexpr int TATAMI_ORDER_COUNT = 8;
constexpr int TATAMI_PATTERN_COUNT = 24;
constexpr int TATAMI_OLD_PATTERN_COUNT = 16;  // tables of older tatami library files

// Type 3.
class CStitchTatami {
public:
    BYTE m_nReturnKind = 1;   // 0 standard, 1 along the border, 2 diagonal
    BYTE m_nOffsetMode = 0;   // 0 offset coefficients, 1 split lines, 2 standard pattern
    int m_nSpacing = 40;
    int m_nStitchLength = 300;
    int m_nMinStitch = 100;
    int m_nRandomFactor = 0;  // percent
    int m_nOffsetA = 33;      // hundredths
    int m_nOffsetB = 33;
    int m_nAngle = 90;        // split line angle, degrees
    int m_nOrder[TATAMI_ORDER_COUNT] = {0, 1, 8, 8, 8, 8, 8, 8};  // split line order block
    int m_nPatternIndex = 0;  // chosen tatami library file
    int m_nPatternPeriod = 4;
    int m_nPatternOffsets[TATAMI_PATTERN_COUNT] = {50, 50, 50, 50, 50, 50, 50, 50};  // rest 0

    virtual ~CStitchTatami() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchTatami(); }
    static constexpr int VERSION = 2;
};

// Type 4.
class CStitchEChar {
public:
    BYTE m_nRunCount = 1;
    int m_nSpacing = 50;

    virtual ~CStitchEChar() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchEChar(); }
    static constexpr int VERSION = 0;
};

// Type 12.
class CStitchContour {
public:
    int m_bChordSpacing = 1;     // chord spacing on
    BYTE m_nTipType = 0;
    int m_nStitchLength = 400;
    int m_nSpacing = 40;
    int m_nOffsetFactor = 25;    // hundredths
    int m_nRandomFactor = 50;    // percent
    int m_nChisel = 80;
    int m_nMinStitch = 50;
    int m_nChordSpacing = 5;

    virtual ~CStitchContour() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchContour(); }
    static constexpr int VERSION = 0;
};

// Type 11.
class CStitchLine {
public:
    int m_nSpacing = 40;
    int m_nStitchLength = 180;

    virtual ~CStitchLine() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchLine(); }
    static constexpr int VERSION = 0;
};

// Type 6.
class CStitchGrid {
public:
    BYTE m_nDropType = 0;  // 0 no rule, 1 on the crossings, 2 halfway between them
    int m_nSpacing = 180;
    int m_nStitchLength = 200;
    int m_nSecondAngle = 90;

    virtual ~CStitchGrid() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchGrid(); }
    static constexpr int VERSION = 0;
};

// Type 9.
class CStitchMotif {
public:
    int m_nHArrange = 0;  // 0 none, 1 flip, 2 stagger
    int m_nVArrange = 0;
    int m_nWidth = 1024;
    int m_nHeight = 896;
    int m_nHSpacing = 1024;
    int m_nVSpacing = 896;
    CString m_strGroup = L"default";   // motif set folder
    CString m_strMotif = L"motif001";  // motif in that set

    virtual ~CStitchMotif() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchMotif(); }
    static constexpr int VERSION = 0;
};

// Type 10, pattern repeat split.
class CStitchTexture {
public:
    int m_nPatternMode = 0;
    int m_nSizeX = 600;
    int m_nSizeY = 600;
    int m_nRowSpacing = 600;
    int m_nColSpacing = 600;
    int m_nRowOffset = 0;
    int m_nColOffset = 0;
    int m_nSpacing = 40;
    int m_nStitchLength = 400;
    int m_nMinStitch = 40;
    int m_nOffset = 25;
    int m_nRandomFactor = 0;  // percent
    CString m_strPattern = L"Arrow";

    virtual ~CStitchTexture() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchTexture(); }
    static constexpr int VERSION = 0;
};

// Type 8, cloud.
class CStitchStippling {
public:
    int m_nRingSpacing = 300;
    int m_nCurveType = 0;  // "Type 1" to "Type 4"
    int m_nRingToOutline = 300;
    int m_bFillOutline = 0;
    int m_nStitchLength = 150;
    int m_nMinLength = 80;
    int m_nChordHeight = 5;

    virtual ~CStitchStippling() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchStippling(); }
    static constexpr int VERSION = 0;
};

// Type 5, toothbrush. Only the fill libraries read the values after the spacing.
class CStitchZigzag {
public:
    int m_nSpacing = 50;
    int m_nValue[9] = {70, 0, 0, 50, 0, 1, 50, 0, 0};

    virtual ~CStitchZigzag() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchZigzag(); }
    static constexpr int VERSION = 0;
};

// Type 13, towel. Only the fill libraries read the values.
class CStitchTowel {
public:
    int m_nValue[5] = {0, 200, 200, 10, 50};

    virtual ~CStitchTowel() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchTowel(); }
    static constexpr int VERSION = 0;
};

// Type 14, simple towel.
class CStitchTowel2 {
public:
    int m_nSpacing = 160;
    int m_nStitchLength = 40;
    int m_nUnderlayLength = 400;
    int m_nEdgeSpacing = 160;

    virtual ~CStitchTowel2() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchTowel2(); }
    static constexpr int VERSION = 1;
};

// Type 15, sequin fill.
class CStitchFillSequin {
public:
    int m_bRandomFill = 1;
    BYTE m_nSequinStyle = 0;
    BYTE m_nSequinType = 30;  // sequin code, as in the sequin run
    int m_nSequinSpacing = 220;
    int m_nOuterDistance = 20;

    virtual ~CStitchFillSequin() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchFillSequin(); }
    static constexpr int VERSION = 0;
};

class CStitchFillType {
public:
    int m_nStitchType = FILL_SATIN;
    int m_nUnderRunLength = 120;
    int m_nUnderEdgeDist = 60;
    int m_bUnderAlongEdge = 0;
    CInputCenterC m_InputCenterC;
    CStitchSatin m_Satin;
    CStitchSawtooth m_Sawtooth;
    CStitchTatami m_Tatami;
    CStitchEChar m_EChar;
    CStitchContour m_Contour;
    CStitchLine m_Line;
    CStitchGrid m_Grid;
    CStitchMotif m_Motif;
    CStitchTexture m_Texture;
    CStitchStippling m_Stippling;
    CStitchZigzag m_Zigzag;
    CStitchTowel m_Towel;
    CStitchTowel2 m_Towel2;
    CStitchFillSequin m_FillSequin;

    virtual ~CStitchFillType() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchFillType(); }
    static constexpr int VERSION = 8;
};

#define NRV_INPUT_CENTER_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                             \
    FLAG(m_bOffsetRatio) FLAG(m_bWidth) FLAG(m_bCornerRound) FLAG(m_bCornerRound2)                  \
    FLAG(m_bCornerAngle) FLAG(m_bCornerAngle2) FLAG(m_bFirstSideLength) FLAG(m_bSecondSideLength)    \
    FLAG(m_bHeadRound) FLAG(m_bHeadRoundLength) FLAG(m_bTailRound) FLAG(m_bTailRoundLength)
NRV_FLAG_TWIN(CInputCenterCData, NRV_INPUT_CENTER_FLAGS)

#define NRV_SATIN_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                    \
    FLAG(m_bRepeatCount) FLAG(m_bSpacing) FLAG(m_bAutoSplit) FLAG(m_bSplitLength) FLAG(m_bMinStitch) \
    FLAG(m_bBothSides) FLAG(m_bInterval) FLAG(m_bCompA) FLAG(m_bCompPosA) FLAG(m_bCompValueA)        \
    FLAG(m_bCompB) FLAG(m_bCompPosB) FLAG(m_bCompValueB) FLAG(m_bCompType)
NRV_FLAG_TWIN(CStitchSatinData, NRV_SATIN_FLAGS)

#define NRV_SAWTOOTH_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    FLAG(m_bSpacing) FLAG(m_bRepeatCount) FLAG(m_bWave) FLAG(m_bBackForth) FLAG(m_bIntervalStitches)
NRV_FLAG_TWIN(CStitchSawtoothData, NRV_SAWTOOTH_FLAGS)

// Flag 10 covers the split line order block, flag 11 the pattern index, period and table.
#define NRV_TATAMI_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                   \
    FLAG(m_bReturnKind) FLAG(m_bOffsetMode) FLAG(m_bSpacing) FLAG(m_bStitchLength) FLAG(m_bMinStitch) \
    FLAG(m_bRandomFactor) FLAG(m_bOffsetA) FLAG(m_bOffsetB) FLAG(m_bAngle) FLAG(m_bOrder)             \
    FLAG(m_bPattern)
NRV_FLAG_TWIN(CStitchTatamiData, NRV_TATAMI_FLAGS)

#define NRV_ECHAR_FLAGS(FLAG, FLAGS, TWIN, TWINS) FLAG(m_bRunCount) FLAG(m_bSpacing)
NRV_FLAG_TWIN(CStitchECharData, NRV_ECHAR_FLAGS)

#define NRV_CONTOUR_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                  \
    FLAG(m_bChordSpacingOn) FLAG(m_bTipType) FLAG(m_bStitchLength) FLAG(m_bSpacing)                 \
    FLAG(m_bOffsetFactor) FLAG(m_bRandomFactor) FLAG(m_bChisel) FLAG(m_bMinStitch)                   \
    FLAG(m_bChordSpacing)
NRV_FLAG_TWIN(CStitchContourData, NRV_CONTOUR_FLAGS)

#define NRV_LINE_FLAGS(FLAG, FLAGS, TWIN, TWINS) FLAG(m_bSpacing) FLAG(m_bStitchLength)
NRV_FLAG_TWIN(CStitchLineData, NRV_LINE_FLAGS)

#define NRV_GRID_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    FLAG(m_bDropType) FLAG(m_bSpacing) FLAG(m_bStitchLength) FLAG(m_bSecondAngle)
NRV_FLAG_TWIN(CStitchGridData, NRV_GRID_FLAGS)

#define NRV_MOTIF_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                    \
    FLAG(m_bHArrange) FLAG(m_bVArrange) FLAG(m_bWidth) FLAG(m_bHeight) FLAG(m_bHSpacing)             \
    FLAG(m_bVSpacing) FLAG(m_bGroup) FLAG(m_bMotif)
NRV_FLAG_TWIN(CStitchMotifData, NRV_MOTIF_FLAGS)

#define NRV_TEXTURE_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                  \
    FLAG(m_bPatternMode) FLAG(m_bSizeX) FLAG(m_bSizeY) FLAG(m_bRowSpacing) FLAG(m_bColSpacing)       \
    FLAG(m_bRowOffset) FLAG(m_bColOffset) FLAG(m_bSpacing) FLAG(m_bStitchLength) FLAG(m_bMinStitch)  \
    FLAG(m_bOffset) FLAG(m_bRandomFactor) FLAG(m_bPattern)
NRV_FLAG_TWIN(CStitchTextureData, NRV_TEXTURE_FLAGS)

#define NRV_STIPPLING_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                \
    FLAG(m_bRingSpacing) FLAG(m_bCurveType) FLAG(m_bRingToOutline) FLAG(m_bFillOutline)              \
    FLAG(m_bStitchLength) FLAG(m_bMinLength) FLAG(m_bChordHeight)
NRV_FLAG_TWIN(CStitchStipplingData, NRV_STIPPLING_FLAGS)

#define NRV_ZIGZAG_FLAGS(FLAG, FLAGS, TWIN, TWINS) FLAG(m_bSpacing) FLAGS(m_bValue, 9)
NRV_FLAG_TWIN(CStitchZigzagData, NRV_ZIGZAG_FLAGS)

#define NRV_TOWEL_FLAGS(FLAG, FLAGS, TWIN, TWINS) FLAGS(m_bValue, 5)
NRV_FLAG_TWIN(CStitchTowelData, NRV_TOWEL_FLAGS)

#define NRV_TOWEL2_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    FLAG(m_bSpacing) FLAG(m_bStitchLength) FLAG(m_bUnderlayLength) FLAG(m_bEdgeSpacing)
NRV_FLAG_TWIN(CStitchTowel2Data, NRV_TOWEL2_FLAGS)

#define NRV_FILL_SEQUIN_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                              \
    FLAG(m_bRandomFill) FLAG(m_bSequinStyle) FLAG(m_bSequinType) FLAG(m_bSequinSpacing)              \
    FLAG(m_bOuterDistance)
NRV_FLAG_TWIN(CStitchFillSequinData, NRV_FILL_SEQUIN_FLAGS)

// A set type flag means the type changed: the object then takes the whole member of that type.
#define NRV_FILL_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                     \
    FLAG(m_bStitchType) FLAG(m_bUnderRunLength) FLAG(m_bUnderEdgeDist) FLAG(m_bUnderAlongEdge)      \
    TWIN(CInputCenterCData, m_InputCenterC) TWIN(CStitchSatinData, m_Satin)                          \
    TWIN(CStitchSawtoothData, m_Sawtooth) TWIN(CStitchTatamiData, m_Tatami)                          \
    TWIN(CStitchECharData, m_EChar) TWIN(CStitchContourData, m_Contour) TWIN(CStitchLineData, m_Line) \
    TWIN(CStitchGridData, m_Grid) TWIN(CStitchMotifData, m_Motif) TWIN(CStitchTextureData, m_Texture) \
    TWIN(CStitchStipplingData, m_Stippling) TWIN(CStitchZigzagData, m_Zigzag)                        \
    TWIN(CStitchTowelData, m_Towel) TWIN(CStitchTowel2Data, m_Towel2)                                \
    TWIN(CStitchFillSequinData, m_FillSequin)
NRV_FLAG_TWIN(CStitchFillData, NRV_FILL_FLAGS)
