/*
 * Saves and restores the settings of the fill stitches. Each stitch type writes a version and its
 * fields in a fixed order, and its load branches on the version to accept older, shorter layouts.
 * CStitchFillType is the container: it stores the selected type and shared values, then the blocks
 * of all stitch types, not just the selected one. Its own version decides which blocks are
 * present, while each block's version decides what that block holds. Fields absent from an old
 * layout keep their values in memory unless the code sets them.
 */
#include "common/params/fill_params.h"

#include "param_archive.h"

using namespace nrv_params;

bool CStitchSatin::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Both sides is no longer stored.
        ar << (int)VERSION << m_nRepeatCount << m_nSpacing << m_bAutoSplit << m_nSplitLength << m_nMinStitch
           << m_nInterval << m_bCompA << m_nCompPosA << m_nCompValueA << m_bCompB << m_nCompPosB << m_nCompValueB
           << m_nCompType;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nRepeatCount >> m_nSpacing >> m_bAutoSplit >> m_nSplitLength >> m_nMinStitch;
    // The first five fields are common to all versions; the rest differ in order as well as in
    // number, hence a case for each. Case 3 mirrors the order written above. A new version needs
    // its own case, or it would be read as version 0.
    switch (version) {
    case 3:
        ar >> m_nInterval >> m_bCompA >> m_nCompPosA >> m_nCompValueA >> m_bCompB >> m_nCompPosB >> m_nCompValueB
           >> m_nCompType;
        return true;
    case 2:
        // Here m_nCompType comes before the position and value, whereas version 3 puts it last.
        // This layout has one compensation only, so side B is switched off and given fixed
        // starting values.
        ar >> m_nInterval >> m_bCompA >> m_nCompType >> m_nCompPosA >> m_nCompValueA;
        m_bCompB = 0;
        m_nCompPosB = 2;
        m_nCompValueB = 5;
        return true;
    case 1:
        ar >> m_nInterval;
        break;
    default:  // 0 stored both sides where later versions store the interval
        // The slot is the same but the meaning is not, so the value must not go into m_nInterval,
        // which a version 0 load leaves unchanged.
        ar >> m_bBothSides;
        break;
    }
    // Reached by versions 0 and 1, which hold no compensation at all. Both sides are set to off,
    // with position 2 and value 5, so that nothing remains from an earlier use of the object.
    m_bCompA = 0;
    m_nCompPosA = 2;
    m_nCompValueA = 5;
    m_bCompB = 0;
    m_nCompPosB = 2;
    m_nCompValueB = 5;
    m_nCompType = 0;
    return true;
}

bool CStitchSawtooth::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nSpacing << m_nRepeatCount << m_bWave << m_nBackForth << m_nIntervalStitches;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nSpacing >> m_nRepeatCount;
    // A version 0 block holds just the spacing and repeat count; the wave fields then keep their
    // current values.
    if (version >= 1) ar >> m_bWave >> m_nBackForth >> m_nIntervalStitches;
    return true;
}

bool CStitchTatami::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nSpacing << m_nStitchLength << m_nMinStitch << m_nRandomFactor << m_nReturnKind
           << m_nOffsetMode << m_nOffsetA << m_nOffsetB << m_nAngle;
        StoreInts(ar, m_nOrder, TATAMI_ORDER_COUNT);
        ar << m_nPatternIndex << m_nPatternPeriod;
        StoreInts(ar, m_nPatternOffsets, TATAMI_PATTERN_COUNT);
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nSpacing >> m_nStitchLength >> m_nMinStitch >> m_nRandomFactor >> m_nReturnKind >> m_nOffsetMode
       >> m_nOffsetA >> m_nOffsetB >> m_nAngle;
    LoadInts(ar, m_nOrder, TATAMI_ORDER_COUNT);
    if (version >= 1) {
        ar >> m_nPatternIndex >> m_nPatternPeriod;
        // The offset table has two stored lengths, and the count must fit the version or the next
        // block would be read from the wrong place. For version 1 the entries from
        // TATAMI_OLD_PATTERN_COUNT upward are not loaded and keep what they held.
        LoadInts(ar, m_nPatternOffsets, version >= 2 ? TATAMI_PATTERN_COUNT : TATAMI_OLD_PATTERN_COUNT);
    }
    return true;
}

bool CStitchEChar::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nRunCount << m_nSpacing;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nRunCount >> m_nSpacing;
    return true;
}

bool CStitchContour::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nStitchLength << m_nSpacing << m_nOffsetFactor << m_nRandomFactor << m_nTipType
           << m_nChisel << m_bChordSpacing << m_nMinStitch << m_nChordSpacing;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nStitchLength >> m_nSpacing >> m_nOffsetFactor >> m_nRandomFactor >> m_nTipType >> m_nChisel
       >> m_bChordSpacing >> m_nMinStitch >> m_nChordSpacing;
    return true;
}

bool CStitchLine::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nSpacing << m_nStitchLength;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nSpacing >> m_nStitchLength;
    return true;
}

bool CStitchGrid::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nDropType << m_nSpacing << m_nStitchLength << m_nSecondAngle;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nDropType >> m_nSpacing >> m_nStitchLength >> m_nSecondAngle;
    return true;
}

bool CStitchMotif::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nHArrange << m_nVArrange << m_strGroup << m_strMotif << m_nWidth << m_nHeight
           << m_nHSpacing << m_nVSpacing;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nHArrange >> m_nVArrange >> m_strGroup >> m_strMotif >> m_nWidth >> m_nHeight >> m_nHSpacing
       >> m_nVSpacing;
    return true;
}

bool CStitchTexture::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nPatternMode << m_nSizeX << m_nSizeY << m_nRowSpacing << m_nColSpacing << m_nRowOffset
           << m_nColOffset << m_nSpacing << m_nStitchLength << m_nMinStitch << m_nOffset << m_nRandomFactor
           << m_strPattern;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nPatternMode >> m_nSizeX >> m_nSizeY >> m_nRowSpacing >> m_nColSpacing >> m_nRowOffset >> m_nColOffset
       >> m_nSpacing >> m_nStitchLength >> m_nMinStitch >> m_nOffset >> m_nRandomFactor >> m_strPattern;
    return true;
}

bool CStitchStippling::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nRingSpacing << m_nCurveType << m_nRingToOutline << m_bFillOutline << m_nStitchLength
           << m_nMinLength << m_nChordHeight;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nRingSpacing >> m_nCurveType >> m_nRingToOutline >> m_bFillOutline >> m_nStitchLength >> m_nMinLength
       >> m_nChordHeight;
    return true;
}

bool CStitchZigzag::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nSpacing;
        StoreInts(ar, m_nValue, 9);
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nSpacing;
    // The count is not in the stream, so it must equal the 9 used when storing.
    LoadInts(ar, m_nValue, 9);
    return true;
}

bool CStitchTowel::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION;
        StoreInts(ar, m_nValue, 5);
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    LoadInts(ar, m_nValue, 5);
    return true;
}

bool CStitchTowel2::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nSpacing << m_nStitchLength << m_nUnderlayLength << m_nEdgeSpacing;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nSpacing >> m_nStitchLength >> m_nUnderlayLength;
    // Version 0 ends after the underlay length, leaving the edge spacing as it was.
    if (version >= 1) ar >> m_nEdgeSpacing;
    return true;
}

bool CStitchFillSequin::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bRandomFill << m_nSequinStyle << m_nSequinType << m_nSequinSpacing << m_nOuterDistance;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bRandomFill >> m_nSequinStyle >> m_nSequinType >> m_nSequinSpacing >> m_nOuterDistance;
    return true;
}

bool CStitchFillType::Serialize(CArchive& ar)
{
    // CInputCenterC has no block or version of its own. Its fields are written inline among those
    // of the fill type, so a change to them needs a new CStitchFillType version.
    CInputCenterC& cc = m_InputCenterC;
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nStitchType << cc.m_nOffsetRatio << cc.m_nWidth << cc.m_bCornerRound
           << cc.m_bCornerRound2 << cc.m_nCornerAngle << cc.m_nCornerAngle2 << cc.m_nFirstSideLength
           << cc.m_nSecondSideLength << cc.m_bHeadRound << cc.m_nHeadRoundLength << cc.m_bTailRound
           << cc.m_nTailRoundLength << m_nUnderRunLength << m_nUnderEdgeDist << m_bUnderAlongEdge;
        m_Satin.Serialize(ar);
        m_Sawtooth.Serialize(ar);
        m_Tatami.Serialize(ar);
        m_EChar.Serialize(ar);
        m_Contour.Serialize(ar);
        m_Line.Serialize(ar);
        m_Grid.Serialize(ar);
        m_Motif.Serialize(ar);
        m_Texture.Serialize(ar);
        m_Stippling.Serialize(ar);
        m_Zigzag.Serialize(ar);
        m_Towel.Serialize(ar);
        m_Towel2.Serialize(ar);
        m_FillSequin.Serialize(ar);
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_nStitchType >> cc.m_nOffsetRatio >> cc.m_nWidth;
    // Fields of later versions sit in the middle of the block, not at its end, so each group is
    // tested at its own place. A version 5 block, for instance, has the corner, head and tail
    // fields and m_nUnderEdgeDist, but neither m_bUnderAlongEdge nor the last two stitch blocks.
    if (version >= 1) {
        ar >> cc.m_bCornerRound >> cc.m_bCornerRound2 >> cc.m_nCornerAngle >> cc.m_nCornerAngle2
           >> cc.m_nFirstSideLength >> cc.m_nSecondSideLength;
    }
    if (version >= 2) ar >> cc.m_bHeadRound >> cc.m_nHeadRoundLength >> cc.m_bTailRound >> cc.m_nTailRoundLength;
    // Present in every version, and placed after the optional corner, head and tail groups. In a
    // version 0 block it directly follows the width.
    ar >> m_nUnderRunLength;
    if (version >= 5) ar >> m_nUnderEdgeDist;
    if (version >= 7) ar >> m_bUnderAlongEdge;

    // These nine blocks are in every version. Each result is joined to known after its call, so
    // the final value is true only if every block that was read accepted its version.
    bool known = m_Satin.Serialize(ar);
    known = m_Sawtooth.Serialize(ar) && known;
    known = m_Tatami.Serialize(ar) && known;
    known = m_EChar.Serialize(ar) && known;
    known = m_Contour.Serialize(ar) && known;
    known = m_Line.Serialize(ar) && known;
    known = m_Grid.Serialize(ar) && known;
    known = m_Motif.Serialize(ar) && known;
    known = m_Texture.Serialize(ar) && known;
    if (version >= 3) {
        known = m_Stippling.Serialize(ar) && known;
        known = m_Zigzag.Serialize(ar) && known;
    } else {
        // Files older than cloud and toothbrush start them from their factory values.
        m_Stippling.SetDefault();
        m_Zigzag.SetDefault();
    }
    // Towel, second towel and sequin fill came with versions 4, 6 and 8. When one is absent its
    // member is not reset, unlike the two above, so a caller that reuses an object keeps the
    // earlier settings there.
    if (version >= 4) known = m_Towel.Serialize(ar) && known;
    if (version >= 6) known = m_Towel2.Serialize(ar) && known;
    if (version >= 8) known = m_FillSequin.Serialize(ar) && known;
    return known;
}
