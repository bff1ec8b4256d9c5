/*
 * Copies chosen parameter values from one set into another, so that a change to a few values
 * leaves the rest of the target alone. Most of the functions take a flag record beside the source,
 * with flags that say which values to copy. g_CopyEffectItem works without the caller's flags: it
 * takes one numbered effect and copies it only where source and target disagree on its switch. The
 * sequin and bead setters update the object's own tables by flag and then pass the whole table on
 * to its stitch data. RefusesFillKind stands apart and only answers which fill kinds an object
 * type rejects.
 */
#include "primitives/primitive_setters.h"

#include "primitives/nrvprimitive.h"

// Works on the local names dst, src and flags, so each function using it must have all three. The
// first argument names a member of the flag record and the second the value it governs; the
// prefixes often differ, as in m_bRunLength and m_dRunLength. The expansion brings its own
// semicolon, which is why the uses have none.
#define COPY_IF(flag, field) \
    if (flags.flag) dst.field = src.field;

// A value whose flag is clear keeps what dst had. Where both arguments have the same name, as with
// m_bLockAfterTrim, the flag says whether to copy and the source holds the setting itself.
void g_CopyLinkSelected(CStitchLink& dst, const CStitchLink& src, const CStitchLinkData& flags)
{
    COPY_IF(m_bLinkType, m_nLinkType)
    COPY_IF(m_bRunLength, m_dRunLength)
    COPY_IF(m_bJumpLength, m_dJumpLength)
    COPY_IF(m_bTrimMode, m_nTrimMode)
    COPY_IF(m_bTrimLength, m_dTrimLength)
    COPY_IF(m_bLockMode, m_nLockMode)
    COPY_IF(m_bLockAfterTrim, m_bLockAfterTrim)
    COPY_IF(m_bLockIfPrevLonger, m_bLockIfPrevLonger)
    COPY_IF(m_bLockPrevLength, m_dLockPrevLength)
    COPY_IF(m_bLockCount, m_nLockCount)
    COPY_IF(m_bLockLength, m_nLockLength)
    COPY_IF(m_bLockSpare, m_nLockSpare)
    COPY_IF(m_bStopMode, m_nStopMode)
    COPY_IF(m_bStopMethod, m_nStopMethod)
    COPY_IF(m_bStopBeforeTrim, m_bStopBeforeTrim)
    COPY_IF(m_bStopLastObject, m_bStopLastObject)
    COPY_IF(m_bStopIfNextLonger, m_bStopIfNextLonger)
    COPY_IF(m_bStopNextLength, m_dStopNextLength)
    COPY_IF(m_bStopCount, m_nStopCount)
    COPY_IF(m_bStopLength, m_nStopLength)
    COPY_IF(m_bStopSpare, m_nStopSpare)
}

namespace {

void CopyJump(CEffectJump& dst, const CEffectJump& src, const CEffectJumpData& flags)
{
    // The flag m_bUse only allows the copy; the value comes from src. A set flag with a source
    // that is switched off therefore switches the effect off in dst. The other groups treat their
    // switch the same way.
    COPY_IF(m_bUse, m_bUse)
    COPY_IF(m_bMeasure, m_nMeasure)
    COPY_IF(m_bMaxStitch, m_nMaxStitch)
    COPY_IF(m_bJumpLength, m_nJumpLength)
}

void CopySawtooth(CEffectSawtooth& dst, const CEffectSawtooth& src, const CEffectSawtoothData& flags)
{
    COPY_IF(m_bUse, m_bUse)
    COPY_IF(m_bEdgeSide, m_nEdgeSide)
    COPY_IF(m_bDegree, m_nDegree)
    COPY_IF(m_bRange, m_nRange)
    COPY_IF(m_bSpare5, m_nSpare5)
    COPY_IF(m_bTypeA, m_nTypeA)
    COPY_IF(m_bTypeB, m_nTypeB)
    COPY_IF(m_bCountA, m_nCountA)
    COPY_IF(m_bCountB, m_nCountB)
    for (int i = 0; i < SAWTOOTH_RATIO_COUNT; ++i) {
        // The ratios are flagged one by one, so a single entry of either table can change while
        // its neighbours stay.
        if (flags.m_bRatioA[i]) dst.m_anRatioA[i] = src.m_anRatioA[i];
        if (flags.m_bRatioB[i]) dst.m_anRatioB[i] = src.m_anRatioB[i];
    }
    COPY_IF(m_bSpare12, m_nSpare12)
    COPY_IF(m_bMaxRatioA, m_nMaxRatioA)
    COPY_IF(m_bMinRatioA, m_nMinRatioA)
    COPY_IF(m_bRandomA, m_nRandomA)
    COPY_IF(m_bMaxRatioB, m_nMaxRatioB)
    COPY_IF(m_bMinRatioB, m_nMinRatioB)
    COPY_IF(m_bRandomB, m_nRandomB)
    COPY_IF(m_bFluctuation, m_nFluctuation)
}

// Unlike the sawtooth ratios, the percentages share one flag and are copied as a complete table or
// not at all.
void CopyShort(CEffectShort& dst, const CEffectShort& src, const CEffectShortData& flags)
{
    COPY_IF(m_bUse, m_bUse)
    COPY_IF(m_bShortType, m_nShortType)
    COPY_IF(m_bThreshold, m_nThreshold)
    COPY_IF(m_bMaxCount, m_nMaxCount)
    if (flags.m_bPercent)
        for (int i = 0; i < SHORT_PERCENT_COUNT; ++i) dst.m_anPercent[i] = src.m_anPercent[i];
}

void CopyCompensate(CEffectCompensate& dst, const CEffectCompensate& src, const CEffectCompensateData& flags)
{
    COPY_IF(m_bUse, m_bUse)
    COPY_IF(m_bSide, m_nSide)
    COPY_IF(m_bAmount, m_nAmount)
}

void CopyDegrade(CEffectDegrade& dst, const CEffectDegrade& src, const CEffectDegradeData& flags)
{
    COPY_IF(m_bUse, m_bUse)
    COPY_IF(m_bStyle, m_nStyle)
    COPY_IF(m_bMaxSpacing, m_nMaxSpacing)
    COPY_IF(m_bMinSpacing, m_nMinSpacing)
}

void CopyDefSplit(CEffectDefSplit& dst, const CEffectDefSplit& src, const CEffectDefSplitData& flags)
{
    COPY_IF(m_bUse, m_bUse)
    COPY_IF(m_bAlternate, m_bAlternate)
}

// The two offsets (fields 7 and 8) are never copied.
void CopyTexture(CEffectTexture& dst, const CEffectTexture& src, const CEffectTextrueData& flags)
{
    COPY_IF(m_bUse, m_bUse)
    COPY_IF(m_bSplitKind, m_nSplitKind)
    COPY_IF(m_bSizeX, m_nSizeX)
    COPY_IF(m_bSizeY, m_nSizeY)
    COPY_IF(m_bRowSpacing, m_nRowSpacing)
    COPY_IF(m_bColSpacing, m_nColSpacing)
    COPY_IF(m_bRotation, m_nRotation)
    COPY_IF(m_bPattern, m_strPattern)
}

// Fields 11 and 17 and the three trailing values are never copied.
void CopyUnderlayLayer(CEffectUnderlayLayer& dst, const CEffectUnderlayLayer& src, const CUnderlayLayerData& flags)
{
    COPY_IF(m_bUse, m_bUse)
    COPY_IF(m_bType, m_nType)
    COPY_IF(m_bEdgeDist1, m_nEdgeDist1)
    COPY_IF(m_bEdgeDist2, m_nEdgeDist2)
    COPY_IF(m_bEdgeDist3, m_nEdgeDist3)
    COPY_IF(m_bRunLength, m_nRunLength)
    COPY_IF(m_bRunStartOffset, m_nRunStartOffset)
    COPY_IF(m_bRunEndOffset, m_nRunEndOffset)
    COPY_IF(m_bZigzagSpacing, m_nZigzagSpacing)
    COPY_IF(m_bZigzagLength, m_nZigzagLength)
    COPY_IF(m_bDZigzagSpacing, m_nDZigzagSpacing)
    COPY_IF(m_bDZigzagLength, m_nDZigzagLength)
    COPY_IF(m_bRunMinLength, m_nRunMinLength)
    COPY_IF(m_bCenterRunLength, m_nCenterRunLength)
    COPY_IF(m_bTatamiReturn, m_nTatamiReturn)
    COPY_IF(m_bTatamiLength, m_nTatamiLength)
    COPY_IF(m_bTatamiSpacing, m_nTatamiSpacing)
    COPY_IF(m_bTatamiAngle, m_nTatamiAngle)
    COPY_IF(m_bReturnCount, m_nReturnCount)
    COPY_IF(m_bReturnLength, m_nReturnLength)
}

// There is no switch for the group as a whole. Mitre, cap and overlap each have their own, and
// g_CopyEffectItem handles them as three separate items.
void CopySmartAngle(CEffectSmartAngle& dst, const CEffectSmartAngle& src, const CEffectSmartAngleData& flags)
{
    COPY_IF(m_bMitre, m_bMitre)
    COPY_IF(m_bMitreAngle, m_nMitreAngle)
    COPY_IF(m_bMitreOverlap, m_nMitreOverlap)
    COPY_IF(m_bCap, m_bCap)
    COPY_IF(m_bCapAngle, m_nCapAngle)
    COPY_IF(m_bCapRows, m_nCapRows)
    COPY_IF(m_bCapMaxLength, m_nCapMaxLength)
    COPY_IF(m_bOverlap, m_bOverlap)
    COPY_IF(m_bMaxAngle, m_nMaxAngle)
    COPY_IF(m_bMaxExtension, m_nMaxExtension)
}

}  // namespace

// The type code t decides which groups are copied at all, and the flags then choose values within
// them. Types 14 and 15 take the jump group only, and codes outside 10 to 15 and 21 to 24 take
// nothing. For example, type 22 gets neither the short group nor the smart angles, type 13 gets
// the short group but no smart angles, and type 24 gets both.
void g_CopyEffectSelected(CStitchEffect& dst, const CStitchEffect& src, const CStitchEffectData& flags, int t)
{
    if (t == 14 || t == 15) {
        CopyJump(dst.m_Jump, src.m_Jump, flags.m_Jump);
        return;
    }
    if (!((t >= 10 && t <= 13) || (t >= 21 && t <= 24))) return;
    CopyJump(dst.m_Jump, src.m_Jump, flags.m_Jump);
    CopySawtooth(dst.m_Sawtooth, src.m_Sawtooth, flags.m_Sawtooth);
    if (t != 21 && t != 22) CopyShort(dst.m_Short, src.m_Short, flags.m_Short);
    CopyCompensate(dst.m_Compensate, src.m_Compensate, flags.m_Compensate);
    CopyDegrade(dst.m_Degrade, src.m_Degrade, flags.m_Degrade);
    CopyDefSplit(dst.m_DefSplit, src.m_DefSplit, flags.m_DefSplit);
    CopyTexture(dst.m_Texture, src.m_Texture, flags.m_Texture);
    // Each underlay layer has its own flag record, so a change to one layer need not touch the
    // others.
    for (int i = 0; i < UNDERLAY_LAYER_COUNT; ++i)
        CopyUnderlayLayer(dst.m_Underlay.m_Layer[i], src.m_Underlay.m_Layer[i], flags.m_Underlay.m_Layer[i]);
    if (t == 10 || t == 11 || t == 12 || t == 24) CopySmartAngle(dst.m_SmartAngle, src.m_SmartAngle, flags.m_SmartAngle);
}

// Compares only the switch of the chosen item. If both sides are on, dst keeps its own values even
// where they differ from src; if the switches differ, the values belonging to the item come along
// with the switch. An index outside 0 to 11 changes nothing.
void g_CopyEffectItem(CStitchEffect& dst, const CStitchEffect& src, int index)
{
    switch (index) {
    case 0:
        // The jump group goes through CopyJump, so the default state of the flag record decides
        // which of its values are copied.
        if (dst.m_Jump.m_bUse != src.m_Jump.m_bUse) CopyJump(dst.m_Jump, src.m_Jump, CEffectJumpData());
        break;
    case 1:
        if (dst.m_Short.m_bUse != src.m_Short.m_bUse) dst.m_Short = src.m_Short;
        break;
    case 2:
        if (dst.m_Compensate.m_bUse != src.m_Compensate.m_bUse) dst.m_Compensate = src.m_Compensate;
        break;
    case 3:
        // Only the switch of the first layer is compared, but the assignment replaces all the
        // layers. A difference in a later layer alone copies nothing.
        if (dst.m_Underlay.m_Layer[0].m_bUse != src.m_Underlay.m_Layer[0].m_bUse) dst.m_Underlay = src.m_Underlay;
        break;
    case 4:
        if (dst.m_Sawtooth.m_bUse != src.m_Sawtooth.m_bUse) dst.m_Sawtooth = src.m_Sawtooth;
        break;
    case 5:
        if (dst.m_Degrade.m_bUse != src.m_Degrade.m_bUse) dst.m_Degrade = src.m_Degrade;
        break;
    case 6:
        if (dst.m_Texture.m_bUse != src.m_Texture.m_bUse) dst.m_Texture = src.m_Texture;
        break;
    case 7:
        if (dst.m_DefSplit.m_bUse != src.m_DefSplit.m_bUse) dst.m_DefSplit = src.m_DefSplit;
        break;
    case 8:
        // Items 8, 9 and 10 share m_SmartAngle, so each copies its own fields by name. Assigning
        // the whole structure here would also overwrite the cap and overlap settings.
        if (dst.m_SmartAngle.m_bMitre != src.m_SmartAngle.m_bMitre) {
            dst.m_SmartAngle.m_bMitre = src.m_SmartAngle.m_bMitre;
            dst.m_SmartAngle.m_nMitreAngle = src.m_SmartAngle.m_nMitreAngle;
            dst.m_SmartAngle.m_nMitreOverlap = src.m_SmartAngle.m_nMitreOverlap;
        }
        break;
    case 9:
        if (dst.m_SmartAngle.m_bCap != src.m_SmartAngle.m_bCap) {
            dst.m_SmartAngle.m_bCap = src.m_SmartAngle.m_bCap;
            dst.m_SmartAngle.m_nCapAngle = src.m_SmartAngle.m_nCapAngle;
            dst.m_SmartAngle.m_nCapRows = src.m_SmartAngle.m_nCapRows;
            dst.m_SmartAngle.m_nCapMaxLength = src.m_SmartAngle.m_nCapMaxLength;
        }
        break;
    case 10:
        if (dst.m_SmartAngle.m_bOverlap != src.m_SmartAngle.m_bOverlap) {
            dst.m_SmartAngle.m_bOverlap = src.m_SmartAngle.m_bOverlap;
            dst.m_SmartAngle.m_nMaxAngle = src.m_SmartAngle.m_nMaxAngle;
            dst.m_SmartAngle.m_nMaxExtension = src.m_SmartAngle.m_nMaxExtension;
        }
        break;
    case 11:
        if (dst.m_bHasSequins != src.m_bHasSequins) dst.m_bHasSequins = src.m_bHasSequins;
        break;
    default:
        break;
    }
}

// ---- Object members ---------------------------------------------------------------------------

int CNrvPrimitive::RefusesFillKind(int typeCode, int fillKind)
{
    // A nonzero answer means refused. Type 13 rejects line and contour but takes grid and motif,
    // while types such as 10 do the reverse. Type 24 rejects all four, type 21 accepts only kind
    // 2, and an unlisted type refuses nothing.
    switch (typeCode) {
    case 10: case 11: case 12: case 22: case 23:
        return fillKind == FILL_GRID || fillKind == FILL_MOTIF;
    case 13:
        return fillKind == FILL_LINE || fillKind == FILL_CONTOUR;
    case 21:
        return fillKind != 2;
    case 24:
        return fillKind == FILL_GRID || fillKind == FILL_MOTIF || fillKind == FILL_LINE || fillKind == FILL_CONTOUR;
    default:
        return 0;
    }
}

// Both table and flags must hold SEQUIN_DEVICE_COUNT entries, since entry i of each is read for
// device i. Objects of another kind than embroidery are left unchanged.
void CNrvPrimitive::SetSequinTableSelected(const CSequinInfo* table, const CSequinInfoData* flags)
{
    if (m_nKind != PRIM_KIND_EMBROIDERY) return;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        CSequinInfo& dst = m_SequinInfo[i];
        const CSequinInfo& src = table[i];
        const CSequinInfoData& f = flags[i];
        if (f.m_bShape) dst.m_nShape = src.m_nShape;
        if (f.m_bSize) dst.m_nSize = src.m_nSize;
        if (f.m_bHoleSize) dst.m_nHoleSize = src.m_nHoleSize;
        if (f.m_bColor) dst.m_clrColor = src.m_clrColor;
        if (f.m_bColor2) dst.m_clrColor2 = src.m_clrColor2;
        if (f.m_bTransparency) dst.m_nTransparency = src.m_nTransparency;
    }
    // Has to follow the loop, because the stitch data is given the merged table: the new values
    // together with those that were not flagged.
    m_Stitch.SetSequinInfos(m_SequinInfo);
}

// Merges by flag in the same way as the sequin table and needs arrays of the same length, as the
// beads are indexed by the same device count. There is no test of the object's kind here.
void CNrvPrimitive::SetBeadTableSelected(const CBeadInfo* table, const CBeadInfoData* flags)
{
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) {
        CBeadInfo& dst = m_BeadInfo[i];
        const CBeadInfo& src = table[i];
        const CBeadInfoData& f = flags[i];
        if (f.m_bShape) dst.m_nShape = src.m_nShape;
        if (f.m_bLength) dst.m_nLength = src.m_nLength;
        if (f.m_bWidth) dst.m_nWidth = src.m_nWidth;
        if (f.m_bColor) dst.m_clrColor = src.m_clrColor;
        if (f.m_bTransparency) dst.m_nTransparency = src.m_nTransparency;
    }
    m_Stitch.SetBeadInfos(m_BeadInfo);
}
