// How an object joins its neighbours: connecting stitches, trimming, and the lock stitches before
// the object (tie-in) and after it (tie-off). Lengths here are doubles in millimetres, except the
// tie-in and tie-off stitch lengths, ints in 0.01 mm.
//
// Serialize answers whether every version it met was known; an unknown version reads nothing more.
#pragma once

#include "afx.h"
#include "common/params/flag_twin.h"

class CStitchLink {
public:
    BYTE m_nLinkType = 0;            // 0 jump stitches, 1 run stitches
    double m_dRunLength = 3.0;       // run stitch length of a run connection
    double m_dJumpLength = 7.0;      // longest jump of a jump connection
    BYTE m_nTrimMode = 1;            // 0 never, 1 always, 2 when longer than the trim length
    double m_dTrimLength = 2.0;
    BYTE m_nLockMode = 0;            // tie-in: 0 never, 1 always, 2 by the two switches below
    int m_bLockAfterTrim = 1;        // after a trim or a colour change
    int m_bLockIfPrevLonger = 0;     // when the connection before is longer than the next value
    double m_dLockPrevLength = 2.0;
    int m_nLockCount = 2;
    int m_nLockLength = 100;         // 0.01 mm
    BYTE m_nLockSpare = 1;           // stored, read by nothing
    BYTE m_nStopMode = 0;            // tie-off: 0 never, 1 always, 2 by the three switches below
    BYTE m_nStopMethod = 0;          // stored, read by nothing
    int m_bStopBeforeTrim = 1;       // before a trim or a colour change
    int m_bStopLastObject = 0;       // after the design's last object
    int m_bStopIfNextLonger = 0;     // when the connection after is longer than the next value
    double m_dStopNextLength = 2.0;
    int m_nStopCount = 2;
    int m_nStopLength = 100;         // 0.01 mm
    BYTE m_nStopSpare = 3;           // stored, read by nothing

    virtual ~CStitchLink() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchLink(); }
    static constexpr int VERSION = 1;
};

class CStitchConnectType {
public:
    CStitchLink m_LinkInside;  // between the parts of the object
    CStitchLink m_LinkAfter;   // from the object to the next

    virtual ~CStitchConnectType() = default;
    bool Serialize(CArchive& ar);
    void SetDefault() { *this = CStitchConnectType(); }
    static constexpr int VERSION = 0;
};

#define NRV_LINK_FLAGS(FLAG, FLAGS, TWIN, TWINS)                                                     \
    FLAG(m_bLinkType) FLAG(m_bRunLength) FLAG(m_bJumpLength) FLAG(m_bTrimMode) FLAG(m_bTrimLength)  \
    FLAG(m_bLockMode) FLAG(m_bLockAfterTrim) FLAG(m_bLockIfPrevLonger) FLAG(m_bLockPrevLength)       \
    FLAG(m_bLockCount) FLAG(m_bLockLength) FLAG(m_bLockSpare) FLAG(m_bStopMode) FLAG(m_bStopMethod)  \
    FLAG(m_bStopBeforeTrim) FLAG(m_bStopLastObject) FLAG(m_bStopIfNextLonger)                        \
    FLAG(m_bStopNextLength) FLAG(m_bStopCount) FLAG(m_bStopLength) FLAG(m_bStopSpare)
NRV_FLAG_TWIN(CStitchLinkData, NRV_LINK_FLAGS)

#define NRV_CONNECT_FLAGS(FLAG, FLAGS, TWIN, TWINS) \
    TWIN(CStitchLinkData, m_LinkInside) TWIN(CStitchLinkData, m_LinkAfter)
NRV_FLAG_TWIN(CStitchConnectData, NRV_CONNECT_FLAGS)
