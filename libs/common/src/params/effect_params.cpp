/*
 * Saves and restores the effect settings through one CArchive. Each effect writes its current
 * version and then its fields, and on loading picks the layout that the version calls for.
 * CStitchEffect ties them together: it stores the sequin flag and then nine effect blocks in a
 * fixed order, and loads them in the same order. Nothing in the stream names a block or gives its
 * length, so the order of the calls is the format. Copying and resetting treat the reseed counter
 * apart from the stored settings.
 */
#include "common/params/effect_params.h"

#include "param_archive.h"

using namespace nrv_params;

bool CEffectJump::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bUse << m_nMaxStitch << m_nJumpLength << m_nMeasure;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bUse >> m_nMaxStitch >> m_nJumpLength >> m_nMeasure;
    return true;
}

bool CEffectSawtooth::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bUse << m_nEdgeSide << m_nDegree << m_nRange << m_nSpare5 << m_nTypeA << m_nTypeB
           << m_nCountA << m_nCountB;
        for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) ar << m_anRatioA[i] << m_anRatioB[i];
        ar << m_nSpare12 << m_nMaxRatioA << m_nMinRatioA << m_nRandomA << m_nMaxRatioB << m_nMinRatioB << m_nRandomB
           << m_nFluctuation;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bUse >> m_nEdgeSide >> m_nDegree >> m_nRange;
    // A version 0 block ends after the range. The other members are not reset here, so they keep
    // what the object held before the load.
    if (version == 0) return true;
    ar >> m_nSpare5 >> m_nTypeA >> m_nTypeB >> m_nCountA >> m_nCountB;
    for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) ar >> m_anRatioA[i] >> m_anRatioB[i];
    ar >> m_nSpare12 >> m_nMaxRatioA >> m_nMinRatioA >> m_nRandomA >> m_nMaxRatioB >> m_nMinRatioB >> m_nRandomB;
    // The fluctuation is the last field, so a version 1 block simply stops one value earlier.
    if (version >= 2) ar >> m_nFluctuation;
    return true;
}

bool CEffectShort::Serialize(CArchive& ar)
{
    // The switch is not part of the stored form.
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nShortType << m_nThreshold << m_nMaxCount;
        StoreInts(ar, m_anPercent, SHORT_PERCENT_COUNT);
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    // Since the block carries no switch, a load leaves the switch as it was in memory.
    ar >> m_nShortType >> m_nThreshold >> m_nMaxCount;
    LoadInts(ar, m_anPercent, SHORT_PERCENT_COUNT);
    return true;
}

bool CEffectCompensate::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bUse << m_nSide << m_nAmount;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bUse >> m_nSide >> m_nAmount;
    return true;
}

bool CEffectDegrade::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bUse << m_nStyle << m_nMaxSpacing << m_nMinSpacing;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bUse >> m_nStyle >> m_nMaxSpacing >> m_nMinSpacing;
    return true;
}

namespace {

// One pointer list serves both directions, so writing and reading cannot drift apart. The order of
// the list is the stored order: 25 ints, or 100 bytes a layer. The layer has no version of its
// own, so adding, removing or moving an entry needs a new CEffectUnderlay version.
void SerializeLayer(CArchive& ar, CEffectUnderlayLayer& l)
{
    int* values[] = {&l.m_bUse, &l.m_nType, &l.m_nEdgeDist1, &l.m_nEdgeDist2, &l.m_nEdgeDist3,
                     &l.m_nRunLength, &l.m_nRunStartOffset, &l.m_nRunEndOffset, &l.m_nZigzagSpacing,
                     &l.m_nZigzagLength, &l.m_nSpare11, &l.m_nDZigzagSpacing, &l.m_nDZigzagLength,
                     &l.m_nRunMinLength, &l.m_nCenterRunLength, &l.m_nTatamiReturn, &l.m_nSpare17,
                     &l.m_nTatamiLength, &l.m_nTatamiSpacing, &l.m_nTatamiAngle, &l.m_nReturnCount,
                     &l.m_nReturnLength, &l.m_nSpare23, &l.m_nSpare24, &l.m_nSpare25};
    for (int* v : values) {
        if (ar.IsStoring())
            ar << *v;
        else
            ar >> *v;
    }
}

}  // namespace

bool CEffectUnderlay::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION;
        for (CEffectUnderlayLayer& layer : m_Layer) SerializeLayer(ar, layer);
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    if (version >= 1) {
        // The number of layers is not stored. It comes from the size of m_Layer, so resizing that
        // array changes the layout too.
        for (CEffectUnderlayLayer& layer : m_Layer) SerializeLayer(ar, layer);
        return true;
    }
    // The first layout: three switches and two values carry over into the first layer, the rest
    // is read and dropped.
    int a = 0, b = 0, c = 0, d = 0, e = 0, skipInt = 0;
    BYTE skipByte = 0;
    // The order of ints and bytes must match the old layout exactly: 14 ints and 8 bytes, 64 bytes
    // in all. The dropped values still have to be read, or the next effect block would start in
    // the middle of this one.
    ar >> a >> b >> c >> skipByte >> skipInt >> d >> skipByte >> skipInt >> skipByte >> skipInt >> skipInt >> e
       >> skipByte >> skipInt >> skipByte >> skipInt >> skipByte >> skipInt >> skipInt >> skipInt >> skipByte
       >> skipByte;
    CEffectUnderlayLayer& first = m_Layer[0];
    first.m_bUse = a;
    first.m_nEdgeDist1 = b;
    // The three tests run in order and the last one set wins: with c and d both non-zero and e
    // zero the type ends as 4, and a non-zero e always gives 1. With none set the type stays as it
    // was, as do the layers after the first.
    if (c) first.m_nType = 0;
    if (d) first.m_nType = 4;
    if (e) first.m_nType = 1;
    return true;
}

bool CEffectDefSplit::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bUse << m_bAlternate;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bUse >> m_bAlternate;
    return true;
}

bool CEffectTexture::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bUse << m_nSplitKind << m_nSizeX << m_nSizeY << m_nRowSpacing << m_nColSpacing
           << m_nRowOffset << m_nColOffset << m_nRotation << m_strPattern;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bUse >> m_nSplitKind >> m_nSizeX >> m_nSizeY >> m_nRowSpacing >> m_nColSpacing >> m_nRowOffset
       >> m_nColOffset >> m_nRotation >> m_strPattern;
    return true;
}

bool CEffectSmartAngle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bMitre << m_nMitreAngle << m_nMitreOverlap << m_bCap << m_nCapAngle << m_nCapRows
           << m_nCapMaxLength << m_bOverlap << m_nMaxAngle << m_nMaxExtension;
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bMitre >> m_nMitreAngle >> m_nMitreOverlap >> m_bCap >> m_nCapAngle >> m_nCapRows >> m_nCapMaxLength
       >> m_bOverlap >> m_nMaxAngle >> m_nMaxExtension;
    return true;
}

// Every setting is copied, but the copy starts with its own reseed counter at 0 whatever the
// source holds.
CStitchEffect::CStitchEffect(const CStitchEffect& other)
    : m_bHasSequins(other.m_bHasSequins),
      m_Jump(other.m_Jump),
      m_Sawtooth(other.m_Sawtooth),
      m_Short(other.m_Short),
      m_Compensate(other.m_Compensate),
      m_Degrade(other.m_Degrade),
      m_Underlay(other.m_Underlay),
      m_DefSplit(other.m_DefSplit),
      m_Texture(other.m_Texture),
      m_SmartAngle(other.m_SmartAngle),
      m_nReseed(0)
{
}

// The target's m_nReseed is deliberately left alone, so assigning new settings does not disturb
// it. A new setting must be added both here and in the copy constructor.
CStitchEffect& CStitchEffect::operator=(const CStitchEffect& other)
{
    m_bHasSequins = other.m_bHasSequins;
    m_Jump = other.m_Jump;
    m_Sawtooth = other.m_Sawtooth;
    m_Short = other.m_Short;
    m_Compensate = other.m_Compensate;
    m_Degrade = other.m_Degrade;
    m_Underlay = other.m_Underlay;
    m_DefSplit = other.m_DefSplit;
    m_Texture = other.m_Texture;
    m_SmartAngle = other.m_SmartAngle;
    return *this;
}

void CStitchEffect::SetDefault()
{
    *this = CStitchEffect();
    // The assignment above skips this counter, so a full reset has to clear it separately.
    m_nReseed = 0;
}

bool CStitchEffect::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_bHasSequins;
        m_Jump.Serialize(ar);
        m_Sawtooth.Serialize(ar);
        m_Short.Serialize(ar);
        m_Compensate.Serialize(ar);
        m_Degrade.Serialize(ar);
        m_Underlay.Serialize(ar);
        m_DefSplit.Serialize(ar);
        m_Texture.Serialize(ar);
        m_SmartAngle.Serialize(ar);
        return true;
    }
    int version = 0;
    ar >> version;
    if (!IsKnownVersion(version, VERSION)) return false;
    ar >> m_bHasSequins;
    bool known = m_Jump.Serialize(ar);
    // The call stands to the left of && so that it runs even when known is already false. Written
    // the other way round, one refused block would stop all later ones from being called.
    known = m_Sawtooth.Serialize(ar) && known;
    known = m_Short.Serialize(ar) && known;
    known = m_Compensate.Serialize(ar) && known;
    known = m_Degrade.Serialize(ar) && known;
    known = m_Underlay.Serialize(ar) && known;
    known = m_DefSplit.Serialize(ar) && known;
    known = m_Texture.Serialize(ar) && known;
    known = m_SmartAngle.Serialize(ar) && known;
    return known;
}
