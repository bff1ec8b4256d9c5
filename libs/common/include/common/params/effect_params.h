// Stitch effects laid over an object's stitch type. Unlike the fill and outline members, every
// effect applies at once; each has its own on switch.
//
// Lengths are ints in 0.01 mm, ratios in hundredths, unless a comment says otherwise. Serialize
// answers whether every version it met, members included, was known; an unknown version reads
// nothing more.
#pragma once

#include "afx.h"
#include "common/params/flag_twin.h"

class CEffectJump {
public:
    int m_bUse = 1;
    BYTE m_nMeasure = 0;  // 0 along the stitch, 1 along the axes
    int m_nMaxStitch = 1210;
    int m_nJumpLength = 700;

    virtual ~CEffectJump() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CEffectJump(); }
    static constexpr int VERSION = 0;
};

constexpr int SAWTOOTH_RATIO_COUNT = 10;

class CEffectSawtooth {
public:
    int m_bUse = 0;
    BYTE m_nEdgeSide = 1;  // 0 both sides, 1 side A, 2 side B
    BYTE m_nDegree = 2;    // unevenness
    int m_nRange = 300;
    int m_nSpare5 = 0;
    BYTE m_nTypeA = 0;     // 0 short stitches, 1 random, 2 fully random
    BYTE m_nTypeB = 0;
    int m_nCountA = 2;
    int m_nCountB = 2;
    int m_anRatioA[SAWTOOTH_RATIO_COUNT] = {-20, -33, -28, -24, -20, -23, -27, -33, -29, -25};
    int m_anRatioB[SAWTOOTH_RATIO_COUNT] = {-20, -33, -28, -24, -20, -23, -27, -33, -29, -25};
    int m_nSpare12 = 0;
    int m_nMaxRatioA = -20;
    int m_nMinRatioA = -33;
    int m_nRandomA = 25;
    int m_nMaxRatioB = -20;
    int m_nMinRatioB = -33;
    int m_nRandomB = 25;
    int m_nFluctuation = 15;  // wave amplitude

    virtual ~CEffectSawtooth() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CEffectSawtooth(); }
    static constexpr int VERSION = 2;
};

constexpr int SHORT_PERCENT_COUNT = 15;

class CEffectShort {
public:
    int m_bUse = 1;         // never stored
    int m_nShortType = 1;   // 0 automatic, 1 random
    int m_nThreshold = 50;  // percent of the spacing
    int m_nMaxCount = 5;    // 1 to 5
    // Five rows, row n holding the lengths of stitch 1 to n of a run of n short stitches, in
    // percent of the full length.
    int m_anPercent[SHORT_PERCENT_COUNT] = {80, 85, 72, 70, 90, 70, 70, 90, 80, 70, 70, 87, 65, 83, 70};

    virtual ~CEffectShort() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CEffectShort(); }
    static constexpr int VERSION = 0;
};

class CEffectCompensate {
public:
    int m_bUse = 0;
    BYTE m_nSide = 0;  // 0 both sides, 1 side A, 2 side B
    int m_nAmount = 13;

    virtual ~CEffectCompensate() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CEffectCompensate(); }
    static constexpr int VERSION = 0;
};

class CEffectDegrade {
public:
    int m_bUse = 0;
    BYTE m_nStyle = 0;  // gradient curve 0 to 7
    int m_nMaxSpacing = 200;
    int m_nMinSpacing = 40;

    virtual ~CEffectDegrade() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CEffectDegrade(); }
    static constexpr int VERSION = 0;
};

// One underlay layer: 25 ints.
class CEffectUnderlayLayer {
public:
    int m_bUse = 0;
    int m_nType = 0;  // 0 edge run, 1 zigzag, 2 double zigzag, 3 centre run, 4 tatami, 5 contour return
    int m_nEdgeDist1 = 40;
    int m_nEdgeDist2 = 40;
    int m_nEdgeDist3 = 40;
    int m_nRunLength = 220;
    int m_nRunStartOffset = 0;
    int m_nRunEndOffset = 0;
    int m_nZigzagSpacing = 300;
    int m_nZigzagLength = 500;
    int m_nSpare11 = 90;
    int m_nDZigzagSpacing = 300;
    int m_nDZigzagLength = 1210;
    int m_nRunMinLength = 80;
    int m_nCenterRunLength = 220;
    int m_nTatamiReturn = 0;  // 0 standard, 1 along the border, 2 diagonal
    int m_nSpare17 = 80;
    int m_nTatamiLength = 400;
    int m_nTatamiSpacing = 300;
    int m_nTatamiAngle = 90;  // degrees
    int m_nReturnCount = 4;
    int m_nReturnLength = 220;
    int m_nSpare23 = 100;
    int m_nSpare24 = 300;
    int m_nSpare25 = 30;
};

constexpr int UNDERLAY_LAYER_COUNT = 2;

class CEffectUnderlay {
public:
    CEffectUnderlayLayer m_Layer[UNDERLAY_LAYER_COUNT];  // first and second underlay

    CEffectUnderlay() { m_Layer[1].m_nTatamiAngle = 135; }
    CEffectUnderlay(const CEffectUnderlay&) = default;
    CEffectUnderlay& operator=(const CEffectUnderlay&) = default;
    virtual ~CEffectUnderlay() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CEffectUnderlay(); }
    static constexpr int VERSION = 1;
};

class CEffectDefSplit {
public:
    int m_bUse = 0;
    int m_bAlternate = 0;

    virtual ~CEffectDefSplit() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CEffectDefSplit(); }
    static constexpr int VERSION = 0;
};

class CEffectTexture {
public:
    int m_bUse = 0;
    int m_nSplitKind = 0;  // 0 to 3
    int m_nSizeX = 600;
    int m_nSizeY = 600;
    int m_nRowSpacing = 600;
    int m_nColSpacing = 600;
    int m_nRowOffset = 0;
    int m_nColOffset = 0;
    int m_nRotation = 0;   // degrees
    CString m_strPattern = L"Arrow";

    virtual ~CEffectTexture() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CEffectTexture(); }
    static constexpr int VERSION = 0;
};

class CEffectSmartAngle {
public:
    int m_bMitre = 0;
    int m_nMitreAngle = 75;     // degrees
    int m_nMitreOverlap = 50;
    int m_bCap = 0;
    int m_nCapAngle = 45;       // degrees
    int m_nCapRows = 1;
    int m_nCapMaxLength = 80;   // 0.1 mm
    int m_bOverlap = 0;
    int m_nMaxAngle = 95;       // degrees
    int m_nMaxExtension = 200;  // percent

    virtual ~CEffectSmartAngle() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CEffectSmartAngle(); }
    static constexpr int VERSION = 0;
};

class CStitchEffect {
public:
    int m_bHasSequins = 0;  // the object's stitches drop sequins
    CEffectJump m_Jump;
    CEffectSawtooth m_Sawtooth;
    CEffectShort m_Short;
    CEffectCompensate m_Compensate;
    CEffectDegrade m_Degrade;
    CEffectUnderlay m_Underlay;
    CEffectDefSplit m_DefSplit;
    CEffectTexture m_Texture;
    CEffectSmartAngle m_SmartAngle;
    // Nonzero: the fill library reseeds its generator before each generation. Set by no page,
    // never stored; a copy starts at 0 and an assignment keeps the target's.
    int m_nReseed = 0;

    CStitchEffect() = default;
    CStitchEffect(const CStitchEffect& other);
    CStitchEffect& operator=(const CStitchEffect& other);
    virtual ~CStitchEffect() = default;
    bool Serialize(CArchive& ar);
    void SetDefault();
    static constexpr int VERSION = 0;
};

#define NRV_JUMP_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    FLAG(m_bUse) FLAG(m_bMeasure) FLAG(m_bMaxStitch) FLAG(m_bJumpLength)
NRV_FLAG_TWIN(CEffectJumpData, NRV_JUMP_FLAGS)

#define NRV_SAWTOOTH_EFFECT_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                          \
    FLAG(m_bUse) FLAG(m_bEdgeSide) FLAG(m_bDegree) FLAG(m_bRange) FLAG(m_bSpare5) FLAG(m_bTypeA)    \
    FLAG(m_bTypeB) FLAG(m_bCountA) FLAG(m_bCountB) FLAGS(m_bRatioA, SAWTOOTH_RATIO_COUNT)             \
    FLAGS(m_bRatioB, SAWTOOTH_RATIO_COUNT) FLAG(m_bSpare12) FLAG(m_bMaxRatioA) FLAG(m_bMinRatioA)    \
    FLAG(m_bRandomA) FLAG(m_bMaxRatioB) FLAG(m_bMinRatioB) FLAG(m_bRandomB) FLAG(m_bFluctuation)
NRV_FLAG_TWIN(CEffectSawtoothData, NRV_SAWTOOTH_EFFECT_FLAGS)

// One flag for the whole table of short lengths.
#define NRV_SHORT_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    FLAG(m_bUse) FLAG(m_bShortType) FLAG(m_bThreshold) FLAG(m_bMaxCount) FLAG(m_bPercent)
NRV_FLAG_TWIN(CEffectShortData, NRV_SHORT_FLAGS)

#define NRV_COMPENSATE_FLAGS(FLAG, FLAGS, TWIN, TWINS) FLAG(m_bUse) FLAG(m_bSide) FLAG(m_bAmount)
NRV_FLAG_TWIN(CEffectCompensateData, NRV_COMPENSATE_FLAGS)

#define NRV_DEGRADE_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    FLAG(m_bUse) FLAG(m_bStyle) FLAG(m_bMaxSpacing) FLAG(m_bMinSpacing)
NRV_FLAG_TWIN(CEffectDegradeData, NRV_DEGRADE_FLAGS)

// Fields 1 to 22 of a layer; the three spare values at its end have no flag.
#define NRV_UNDERLAY_LAYER_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                           \
    FLAG(m_bUse) FLAG(m_bType) FLAG(m_bEdgeDist1) FLAG(m_bEdgeDist2) FLAG(m_bEdgeDist3)             \
    FLAG(m_bRunLength) FLAG(m_bRunStartOffset) FLAG(m_bRunEndOffset) FLAG(m_bZigzagSpacing)          \
    FLAG(m_bZigzagLength) FLAG(m_bSpare11) FLAG(m_bDZigzagSpacing) FLAG(m_bDZigzagLength)           \
    FLAG(m_bRunMinLength) FLAG(m_bCenterRunLength) FLAG(m_bTatamiReturn) FLAG(m_bSpare17)            \
    FLAG(m_bTatamiLength) FLAG(m_bTatamiSpacing) FLAG(m_bTatamiAngle) FLAG(m_bReturnCount)          \
    FLAG(m_bReturnLength)
NRV_FLAG_TWIN(CUnderlayLayerData, NRV_UNDERLAY_LAYER_FLAGS)

#define NRV_UNDERLAY_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    TWINS(CUnderlayLayerData, m_Layer, UNDERLAY_LAYER_COUNT)
NRV_FLAG_TWIN(CEffectUnderlayData, NRV_UNDERLAY_FLAGS)

#define NRV_DEF_SPLIT_FLAGS(FLAG, FLAGS, TWIN, TWINS) FLAG(m_bUse) FLAG(m_bAlternate)
NRV_FLAG_TWIN(CEffectDefSplitData, NRV_DEF_SPLIT_FLAGS)

#define NRV_TEXTURE_EFFECT_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                           \
    FLAG(m_bUse) FLAG(m_bSplitKind) FLAG(m_bSizeX) FLAG(m_bSizeY) FLAG(m_bRowSpacing)               \
    FLAG(m_bColSpacing) FLAG(m_bRowOffset) FLAG(m_bColOffset) FLAG(m_bRotation) FLAG(m_bPattern)
NRV_FLAG_TWIN(CEffectTextrueData, NRV_TEXTURE_EFFECT_FLAGS)

#define NRV_SMART_ANGLE_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                              \
    FLAG(m_bMitre) FLAG(m_bMitreAngle) FLAG(m_bMitreOverlap) FLAG(m_bCap) FLAG(m_bCapAngle)         \
    FLAG(m_bCapRows) FLAG(m_bCapMaxLength) FLAG(m_bOverlap) FLAG(m_bMaxAngle) FLAG(m_bMaxExtension)
NRV_FLAG_TWIN(CEffectSmartAngleData, NRV_SMART_ANGLE_FLAGS)

// The reseed value has no flag.
#define NRV_EFFECT_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                   \
    FLAG(m_bHasSequins) TWIN(CEffectJumpData, m_Jump) TWIN(CEffectSawtoothData, m_Sawtooth)          \
    TWIN(CEffectShortData, m_Short) TWIN(CEffectCompensateData, m_Compensate)                        \
    TWIN(CEffectDegradeData, m_Degrade) TWIN(CEffectUnderlayData, m_Underlay)                        \
    TWIN(CEffectDefSplitData, m_DefSplit) TWIN(CEffectTextrueData, m_Texture)                        \
    TWIN(CEffectSmartAngleData, m_SmartAngle)
NRV_FLAG_TWIN(CStitchEffectData, NRV_EFFECT_FLAGS)
