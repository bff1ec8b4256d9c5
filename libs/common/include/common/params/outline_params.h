// Run stitch settings of an object: the outline stitch type number and one record per run kind.
// Only the member of the current type is stitched; the others keep their values.
//
// Lengths are ints in 0.01 mm. Serialize answers whether every version it met, members
// included, was known; an unknown version reads nothing more.
#pragma once

#include "afx.h"
#include "common/params/flag_twin.h"

// Outline stitch type numbers. 27 to 29 (manual stitch, manual triple, manual sequin) have no
// member record of their own.
enum {
    OUTLINE_RUN = 20,
    OUTLINE_THREE_RUN = 21,
    OUTLINE_MOTIF_RUN = 22,
    OUTLINE_REPEAT_RUN = 23,
    OUTLINE_ROPE_RUN = 24,
    OUTLINE_SEQUIN_RUN = 25,
    OUTLINE_BEAD_RUN = 26,
};

// Type 20.
class CStitchRun {
public:
    int m_bVariableLength = 0;  // minimum length and chord height apply when on
    int m_nStitchLength = 300;
    int m_nMinLength = 60;
    int m_nChordHeight = 7;
    int m_nRepeatCount = 1;
    int m_nRotateDistance = 0;
    int m_nOffsetRatio = 50;    // percent
    int m_bOffset = 0;
    int m_nOffsetType = 1;      // 0 up and down, 1 upwards, 2 downwards
    int m_nOffsetDistance = 50;
    int m_bKeepVertex = 0;
    int m_bRandom = 0;
    int m_bSwing = 0;
    int m_nMaxRatio = 33;       // hundredths
    int m_nMinRatio = 10;
    int m_nRandomFactor = 25;

    virtual ~CStitchRun() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchRun(); }
    static constexpr int VERSION = 4;
};

// Type 21, triple run.
class CStitchThreeRun {
public:
    int m_bVariableLength = 0;
    BYTE m_nRepeatCount = 3;     // 3, 5, ..., 15
    int m_nRepeatType = 0;       // 0 repeat, 1 swing
    int m_nStitchLength = 300;
    int m_nMinLength = 60;
    int m_nChordHeight = 7;
    BYTE m_nIntervalRepeat = 0;
    int m_nSwingSpacing = 200;
    int m_nSwingOffset = 10;     // percent

    virtual ~CStitchThreeRun() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchThreeRun(); }
    static constexpr int VERSION = 2;
};

// Type 22, motif run.
class CStitchMotifRun {
public:
    int m_bKeepFirst = 1;
    int m_bKeepLast = 1;
    int m_bFireworks = 0;
    int m_nHArrange = 0;      // 0 none, 1 flip, 2 stagger
    int m_nVArrange = 0;
    int m_nDensityType = 0;   // 0 none, 1 concave, 2 convex, 3 rising, 4 falling
    int m_nDensityLevel = 30; // percent
    int m_nWidth = 1024;
    int m_nHeight = 896;
    int m_nSpacing = 1024;
    CString m_strGroup = L"default";   // motif set folder
    CString m_strMotif = L"motif001";  // motif in that set

    virtual ~CStitchMotifRun() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchMotifRun(); }
    static constexpr int VERSION = 0;
};

// Type 23, return stitch.
class CStitchRepeatRun {
public:
    BYTE m_nRoundTrips = 3;
    int m_nStitchLength = 300;
    int m_nMinLength = 60;
    int m_nChordHeight = 7;
    int m_nThickness = 20;
    int m_nOverlap = 50;  // percent

    virtual ~CStitchRepeatRun() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchRepeatRun(); }
    static constexpr int VERSION = 0;
};

// Type 24, rope.
class CStitchRopeRun {
public:
    BYTE m_nRopeType = 1;
    int m_nSpacing = 300;
    int m_nAngle = 50;  // degrees
    int m_nStitchThickness = 200;
    int m_nThickness = 40;

    virtual ~CStitchRopeRun() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchRopeRun(); }
    static constexpr int VERSION = 0;
};

constexpr int SEQUIN_CUSTOM_STEPS = 20;

// Type 25, sequin run.
class CStitchSequinRun {
public:
    BYTE m_nSequinStyle = 0;   // tack style 0 to 29
    BYTE m_nSequinType = 30;   // 30-44 devices A-O, 45-55 combined devices, 56 custom sequence
    int m_nSequinSpacing = 300;
    int m_nOuterDistance = 20; // tack points outside the sequin edge
    BYTE m_nSplitMode = 3;     // 0 large equal parts, 1 small, 2 equal distance, 3 equal distance extended
    int m_bKeepVertex = 0;
    BYTE m_nSpare7 = 2;        // handed to the generator as it is
    int m_nLinkLength = 350;
    BYTE m_nSpare9 = 1;        // handed to the generator as it is
    int m_nCustomType[SEQUIN_CUSTOM_STEPS] = {30, 31};  // sequin code of each step, 0 unused
    int m_nCustomCount[SEQUIN_CUSTOM_STEPS] = {1, 1};   // sequins of that code in a row

    virtual ~CStitchSequinRun() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchSequinRun(); }
    static constexpr int VERSION = 2;
};

// Type 26, bead run.
class CStitchBeadRun {
public:
    int m_nBeadType = 70;  // 70 + entry of the bead table
    int m_nSpare2 = 0;
    int m_nEdgeDistance = 30;
    int m_nSplitMode = 0;  // 0 large equal parts, 1 small equal parts
    int m_nSpacing = 400;
    int m_bKeepVertex = 0;
    int m_bCentreNeedle = 0;
    int m_bOffset = 0;

    virtual ~CStitchBeadRun() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchBeadRun(); }
    static constexpr int VERSION = 4;
};

class CStitchOutlineType {
public:
    int m_nStitchType = OUTLINE_RUN;
    CStitchRun m_Run;
    CStitchThreeRun m_ThreeRun;
    CStitchMotifRun m_MotifRun;
    CStitchRepeatRun m_RepeatRun;
    CStitchRopeRun m_RopeRun;
    CStitchSequinRun m_SequinRun;
    CStitchBeadRun m_BeadRun;

    virtual ~CStitchOutlineType() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchOutlineType(); }
    static constexpr int VERSION = 1;
};

#define NRV_RUN_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                      \
    FLAG(m_bVariableLength) FLAG(m_bStitchLength) FLAG(m_bMinLength) FLAG(m_bChordHeight)           \
    FLAG(m_bRepeatCount) FLAG(m_bRotateDistance) FLAG(m_bOffsetRatio) FLAG(m_bOffset)                \
    FLAG(m_bOffsetType) FLAG(m_bOffsetDistance) FLAG(m_bKeepVertex) FLAG(m_bRandom) FLAG(m_bSwing)   \
    FLAG(m_bMaxRatio) FLAG(m_bMinRatio) FLAG(m_bRandomFactor)
NRV_FLAG_TWIN(CStitchRunData, NRV_RUN_FLAGS)

// Repeat type and interval repeat come after the chord height.
#define NRV_THREE_RUN_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                \
    FLAG(m_bVariableLength) FLAG(m_bRepeatCount) FLAG(m_bStitchLength) FLAG(m_bMinLength)           \
    FLAG(m_bChordHeight) FLAG(m_bRepeatType) FLAG(m_bIntervalRepeat) FLAG(m_bSwingSpacing)           \
    FLAG(m_bSwingOffset)
NRV_FLAG_TWIN(CStitchThreeRunData, NRV_THREE_RUN_FLAGS)

#define NRV_MOTIF_RUN_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                \
    FLAG(m_bKeepFirst) FLAG(m_bKeepLast) FLAG(m_bFireworks) FLAG(m_bHArrange) FLAG(m_bVArrange)      \
    FLAG(m_bDensityType) FLAG(m_bDensityLevel) FLAG(m_bWidth) FLAG(m_bHeight) FLAG(m_bSpacing)       \
    FLAG(m_bGroup) FLAG(m_bMotif)
NRV_FLAG_TWIN(CStitchMotifRunData, NRV_MOTIF_RUN_FLAGS)

#define NRV_REPEAT_RUN_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                               \
    FLAG(m_bRoundTrips) FLAG(m_bStitchLength) FLAG(m_bMinLength) FLAG(m_bChordHeight)               \
    FLAG(m_bThickness) FLAG(m_bOverlap)
NRV_FLAG_TWIN(CStitchRepeatRunData, NRV_REPEAT_RUN_FLAGS)

#define NRV_ROPE_RUN_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    FLAG(m_bRopeType) FLAG(m_bSpacing) FLAG(m_bAngle) FLAG(m_bStitchThickness) FLAG(m_bThickness)
NRV_FLAG_TWIN(CStitchRopeRunData, NRV_ROPE_RUN_FLAGS)

// The two spare bytes and the custom sequence have no flag: the sequence travels with the whole
// record.
#define NRV_SEQUIN_RUN_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                               \
    FLAG(m_bSequinStyle) FLAG(m_bSequinType) FLAG(m_bSequinSpacing) FLAG(m_bOuterDistance)          \
    FLAG(m_bSplitMode) FLAG(m_bKeepVertex) FLAG(m_bLinkLength)
NRV_FLAG_TWIN(CStitchSequinRunData, NRV_SEQUIN_RUN_FLAGS)

// Keep vertex comes before the spacing.
#define NRV_BEAD_RUN_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                 \
    FLAG(m_bBeadType) FLAG(m_bSpare2) FLAG(m_bEdgeDistance) FLAG(m_bSplitMode) FLAG(m_bKeepVertex)  \
    FLAG(m_bSpacing) FLAG(m_bCentreNeedle) FLAG(m_bOffset)
NRV_FLAG_TWIN(CStitchBeadRunData, NRV_BEAD_RUN_FLAGS)

// A set type flag means the type changed: the object then takes the whole member of that type.
#define NRV_OUTLINE_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                  \
    FLAG(m_bStitchType) TWIN(CStitchRunData, m_Run) TWIN(CStitchThreeRunData, m_ThreeRun)            \
    TWIN(CStitchMotifRunData, m_MotifRun) TWIN(CStitchRepeatRunData, m_RepeatRun)                    \
    TWIN(CStitchRopeRunData, m_RopeRun) TWIN(CStitchSequinRunData, m_SequinRun)                      \
    TWIN(CStitchBeadRunData, m_BeadRun)
NRV_FLAG_TWIN(CStitchOutlineData, NRV_OUTLINE_FLAGS)
