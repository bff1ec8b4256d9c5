/*
 * Saves and restores the settings of the outline stitches, each as a version number followed by
 * fields in a fixed order. CStitchOutlineType writes the selected type and then the blocks of all
 * seven run types, so settings of unselected types survive a save. Loading follows the same
 * sequence and adapts to older versions. Two run types once held device tables, which are read
 * only to move past them.
 */
#include "common/params/outline_params.h"

#include "common/params/sequin_bead_info.h"
#include "param_archive.h"

using namespace nrv_params;

bool CStitchRun::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nStitchLength << m_bVariableLength << m_nMinLength << m_nChordHeight << m_nRepeatCount
           << m_nRotateDistance << m_nOffsetRatio << m_bOffset << m_nOffsetType << m_nOffsetDistance << m_bKeepVertex
           << m_bRandom << m_bSwing << m_nMaxRatio << m_nMinRatio << m_nRandomFactor;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nStitchLength >> m_bVariableLength >> m_nMinLength >> m_nChordHeight;
    // The versions build on one another here: each adds its group at the end, so the tests form a
    // ladder. A version 2 block passes the first two tests and stops before m_bKeepVertex. Fields
    // beyond that point keep the values the object already had.
    if (version >= 1) ar >> m_nRepeatCount >> m_nRotateDistance >> m_nOffsetRatio;
    if (version >= 2) ar >> m_bOffset >> m_nOffsetType >> m_nOffsetDistance;
    if (version >= 3) ar >> m_bKeepVertex;
    if (version >= 4) ar >> m_bRandom >> m_bSwing >> m_nMaxRatio >> m_nMinRatio >> m_nRandomFactor;
    return true;
}

bool CStitchThreeRun::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bVariableLength << m_nRepeatCount << m_nStitchLength << m_nMinLength << m_nChordHeight
           << m_nIntervalRepeat << m_nSwingSpacing << m_nSwingOffset << m_nRepeatType;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bVariableLength >> m_nRepeatCount >> m_nStitchLength >> m_nMinLength >> m_nChordHeight;
    // This return must come before the next read, since a version 0 block ends at the chord
    // height. The interval repeat and repeat type are not set here and stay as they were.
    if (version == 0) {
        // Older than the swing: it starts from the factory swing values.
        m_nSwingSpacing = 200;
        m_nSwingOffset = 10;
        return true;
    }
    ar >> m_nIntervalRepeat >> m_nSwingSpacing >> m_nSwingOffset;
    // Version 1 has the swing fields but no repeat type.
    if (version >= 2) ar >> m_nRepeatType;
    return true;
}

bool CStitchMotifRun::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bKeepFirst << m_bKeepLast << m_bFireworks << m_nHArrange << m_nVArrange
           << m_nDensityType << m_nDensityLevel << m_nWidth << m_nHeight << m_nSpacing << m_strGroup << m_strMotif;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bKeepFirst >> m_bKeepLast >> m_bFireworks >> m_nHArrange >> m_nVArrange >> m_nDensityType
       >> m_nDensityLevel >> m_nWidth >> m_nHeight >> m_nSpacing >> m_strGroup >> m_strMotif;
    return true;
}

bool CStitchRepeatRun::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nStitchLength << m_nMinLength << m_nChordHeight << m_nRoundTrips << m_nThickness
           << m_nOverlap;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nStitchLength >> m_nMinLength >> m_nChordHeight >> m_nRoundTrips >> m_nThickness >> m_nOverlap;
    return true;
}

bool CStitchRopeRun::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nRopeType << m_nSpacing << m_nAngle << m_nStitchThickness << m_nThickness;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nRopeType >> m_nSpacing >> m_nAngle >> m_nStitchThickness >> m_nThickness;
    return true;
}

bool CStitchSequinRun::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nSequinStyle << m_nSequinType << m_nSequinSpacing << m_nOuterDistance << m_nSplitMode
           << m_bKeepVertex << m_nSpare7 << m_nLinkLength << m_nSpare9;
        for (int i = 0; i < SEQUIN_CUSTOM_STEPS; ++i) ar << m_nCustomType[i] << m_nCustomCount[i];
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nSequinStyle >> m_nSequinType >> m_nSequinSpacing >> m_nOuterDistance >> m_nSplitMode >> m_bKeepVertex
       >> m_nSpare7 >> m_nLinkLength >> m_nSpare9;
    // Type and count are stored as alternating pairs, so they cannot be read as two separate
    // arrays.
    for (int i = 0; i < SEQUIN_CUSTOM_STEPS; ++i) ar >> m_nCustomType[i] >> m_nCustomCount[i];
    if (version == 1) {
        // This version carried a sequin table of its own, which the object's table replaced.
        CSequinInfo dropped[SEQUIN_DEVICE_COUNT];
        // The table is read into a local array and discarded, but the read itself is needed: the
        // bead run block follows in the same archive and would otherwise start inside the table.
        // The result is passed on, so a table that fails to load makes this block fail too.
        // Versions 0 and 2 onward have no table.
        return SerializeSequinTable(ar, dropped);
    }
    return true;
}

bool CStitchBeadRun::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nBeadType << m_nSpare2 << m_nEdgeDistance << m_nSplitMode << m_bKeepVertex
           << m_nSpacing << m_bCentreNeedle << m_bOffset;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nBeadType >> m_nSpare2 >> m_nEdgeDistance >> m_nSplitMode;
    // The test is for version 1 exactly, because the table occurs in that layout alone. It follows
    // the split mode directly and ends the block, so the later fields are not looked for. Versions
    // 0 and 2 hold just the four fields above.
    if (version == 1) {
        // This version carried a bead table of its own, which the object's table replaced.
        CBeadInfo dropped[SEQUIN_DEVICE_COUNT];
        return SerializeBeadTable(ar, dropped);
    }
    if (version >= 3) ar >> m_bKeepVertex;
    // The last three fields need version 4; a version 3 block ends with m_bKeepVertex.
    if (version >= 4) ar >> m_nSpacing >> m_bCentreNeedle >> m_bOffset;
    return true;
}

bool CStitchOutlineType::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nStitchType;
        m_Run.Serialize(ar);
        m_ThreeRun.Serialize(ar);
        m_MotifRun.Serialize(ar);
        m_RepeatRun.Serialize(ar);
        m_RopeRun.Serialize(ar);
        m_SequinRun.Serialize(ar);
        m_BeadRun.Serialize(ar);
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nStitchType;
    bool known = m_Run.Serialize(ar);
    known = m_ThreeRun.Serialize(ar) && known;
    known = m_MotifRun.Serialize(ar) && known;
    known = m_RepeatRun.Serialize(ar) && known;
    known = m_RopeRun.Serialize(ar) && known;
    known = m_SequinRun.Serialize(ar) && known;
    // A version 0 block ends after the sequin run. Calling Serialize regardless would take the
    // data that follows the outline settings for a bead block, so the member gets its defaults
    // instead and known is left unchanged.
    if (version >= 1)
        known = m_BeadRun.Serialize(ar) && known;
    else
        m_BeadRun.SetDefault();  // older than the bead run
    return known;
}
