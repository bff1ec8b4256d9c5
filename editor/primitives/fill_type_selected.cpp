/*
 * Copies chosen fill settings from one fill type to another, steered by a mask of flags. The
 * values outside the type blocks go over first, by their own flags. If the mask flags the stitch
 * type, the target takes the new type and the whole block belonging to it; if not, it keeps its
 * type and receives just the flagged values of that type's block. The second entry point follows
 * the same path but touches a block only for one given type.
 */
#include "primitives/fill_type_selected.h"

namespace {

// Needs to, from and mask in scope under exactly these names. It expands to a bare if, so an else
// written after it would attach to that if.
#define COPY_IF(block, field, flag) if (mask.block.flag) to.block.field = from.block.field

// The flagged values of the block of a fill type; false for a type without a block here.
// column: the column form, whose contour values 8 and 9 come only with a chord switch turned on.
bool CopyFlaggedBlock(CStitchFillType& to, const CStitchFillType& from, const CStitchFillData& mask, int type,
                      bool column)
{
    // type picks the block in both objects. The callers pass the target's type, so from's block of
    // that type is read even when from itself is set to another.
    switch (type) {
    case FILL_SATIN:
        COPY_IF(m_Satin, m_nRepeatCount, m_bRepeatCount);
        COPY_IF(m_Satin, m_nSpacing, m_bSpacing);
        COPY_IF(m_Satin, m_bAutoSplit, m_bAutoSplit);
        COPY_IF(m_Satin, m_nSplitLength, m_bSplitLength);
        COPY_IF(m_Satin, m_nMinStitch, m_bMinStitch);
        COPY_IF(m_Satin, m_bBothSides, m_bBothSides);
        COPY_IF(m_Satin, m_nInterval, m_bInterval);
        COPY_IF(m_Satin, m_bCompA, m_bCompA);
        COPY_IF(m_Satin, m_nCompPosA, m_bCompPosA);
        COPY_IF(m_Satin, m_nCompValueA, m_bCompValueA);
        COPY_IF(m_Satin, m_bCompB, m_bCompB);
        COPY_IF(m_Satin, m_nCompPosB, m_bCompPosB);
        COPY_IF(m_Satin, m_nCompValueB, m_bCompValueB);
        COPY_IF(m_Satin, m_nCompType, m_bCompType);
        return true;
    case FILL_SAWTOOTH:
        COPY_IF(m_Sawtooth, m_nSpacing, m_bSpacing);
        COPY_IF(m_Sawtooth, m_nRepeatCount, m_bRepeatCount);
        COPY_IF(m_Sawtooth, m_bWave, m_bWave);
        COPY_IF(m_Sawtooth, m_nBackForth, m_bBackForth);
        COPY_IF(m_Sawtooth, m_nIntervalStitches, m_bIntervalStitches);
        return true;
    case FILL_TATAMI:
        COPY_IF(m_Tatami, m_nReturnKind, m_bReturnKind);
        COPY_IF(m_Tatami, m_nSpacing, m_bSpacing);
        COPY_IF(m_Tatami, m_nStitchLength, m_bStitchLength);
        COPY_IF(m_Tatami, m_nMinStitch, m_bMinStitch);
        COPY_IF(m_Tatami, m_nRandomFactor, m_bRandomFactor);
        // The values of a sub-mode come only with the sub-mode itself, and only the new one's.
        if (mask.m_Tatami.m_bOffsetMode) {
            to.m_Tatami.m_nOffsetMode = from.m_Tatami.m_nOffsetMode;
            // With from in mode 0, a flagged angle is not copied, since it belongs to mode 1.
            // Without the mode flag none of the offsets, angle, order or pattern values move, even
            // if flagged themselves.
            switch (from.m_Tatami.m_nOffsetMode) {
            case 0:
                COPY_IF(m_Tatami, m_nOffsetA, m_bOffsetA);
                COPY_IF(m_Tatami, m_nOffsetB, m_bOffsetB);
                break;
            case 1:
                COPY_IF(m_Tatami, m_nAngle, m_bAngle);
                if (mask.m_Tatami.m_bOrder)
                    for (int i = 0; i < TATAMI_ORDER_COUNT; ++i) to.m_Tatami.m_nOrder[i] = from.m_Tatami.m_nOrder[i];
                break;
            case 2:
                // One flag covers index, period and offsets, so a pattern is never put together
                // from two sources.
                if (mask.m_Tatami.m_bPattern) {
                    to.m_Tatami.m_nPatternIndex = from.m_Tatami.m_nPatternIndex;
                    to.m_Tatami.m_nPatternPeriod = from.m_Tatami.m_nPatternPeriod;
                    for (int i = 0; i < TATAMI_PATTERN_COUNT; ++i)
                        to.m_Tatami.m_nPatternOffsets[i] = from.m_Tatami.m_nPatternOffsets[i];
                }
                break;
            default: break;
            }
        }
        return true;
    case FILL_ECHAR:
        COPY_IF(m_EChar, m_nRunCount, m_bRunCount);
        COPY_IF(m_EChar, m_nSpacing, m_bSpacing);
        return true;
    case FILL_TEXTURE:
        COPY_IF(m_Texture, m_nPatternMode, m_bPatternMode);
        COPY_IF(m_Texture, m_nSizeX, m_bSizeX);
        COPY_IF(m_Texture, m_nSizeY, m_bSizeY);
        COPY_IF(m_Texture, m_nRowSpacing, m_bRowSpacing);
        COPY_IF(m_Texture, m_nColSpacing, m_bColSpacing);
        COPY_IF(m_Texture, m_nRowOffset, m_bRowOffset);
        COPY_IF(m_Texture, m_nColOffset, m_bColOffset);
        COPY_IF(m_Texture, m_nSpacing, m_bSpacing);
        COPY_IF(m_Texture, m_nStitchLength, m_bStitchLength);
        COPY_IF(m_Texture, m_nMinStitch, m_bMinStitch);
        COPY_IF(m_Texture, m_nOffset, m_bOffset);
        COPY_IF(m_Texture, m_nRandomFactor, m_bRandomFactor);
        COPY_IF(m_Texture, m_strPattern, m_bPattern);
        return true;
    case FILL_LINE:
        COPY_IF(m_Line, m_nSpacing, m_bSpacing);
        COPY_IF(m_Line, m_nStitchLength, m_bStitchLength);
        return true;
    case FILL_CONTOUR:
        // Mind the names: in the values m_bChordSpacing is the switch, but in the mask
        // m_bChordSpacing flags the number m_nChordSpacing, and m_bChordSpacingOn flags the
        // switch.
        COPY_IF(m_Contour, m_bChordSpacing, m_bChordSpacingOn);
        COPY_IF(m_Contour, m_nTipType, m_bTipType);
        COPY_IF(m_Contour, m_nStitchLength, m_bStitchLength);
        COPY_IF(m_Contour, m_nSpacing, m_bSpacing);
        COPY_IF(m_Contour, m_nOffsetFactor, m_bOffsetFactor);
        COPY_IF(m_Contour, m_nRandomFactor, m_bRandomFactor);
        COPY_IF(m_Contour, m_nChisel, m_bChisel);
        if (!column) {
            COPY_IF(m_Contour, m_nMinStitch, m_bMinStitch);
            COPY_IF(m_Contour, m_nChordSpacing, m_bChordSpacing);
        } else if (mask.m_Contour.m_bChordSpacingOn && from.m_Contour.m_bChordSpacing) {
            to.m_Contour.m_nMinStitch = from.m_Contour.m_nMinStitch;
            to.m_Contour.m_nChordSpacing = from.m_Contour.m_nChordSpacing;
        }
        return true;
    default:
        return false;
    }
}

// The whole block of a fill type with one.
void CopyBlock(CStitchFillType& to, const CStitchFillType& from, int type)
{
    // A type without a case leaves the blocks untouched, so only the type number changes in the
    // caller.
    switch (type) {
    case FILL_SATIN: to.m_Satin = from.m_Satin; break;
    case FILL_SAWTOOTH: to.m_Sawtooth = from.m_Sawtooth; break;
    case FILL_TATAMI: to.m_Tatami = from.m_Tatami; break;
    case FILL_ECHAR: to.m_EChar = from.m_EChar; break;
    case FILL_TEXTURE: to.m_Texture = from.m_Texture; break;
    case FILL_LINE: to.m_Line = from.m_Line; break;
    case FILL_CONTOUR: to.m_Contour = from.m_Contour; break;
    default: break;
    }
}

}  // namespace

void g_SetFillTypeSelected(CStitchFillType& to, const CStitchFillType& from, const CStitchFillData& mask,
                           bool withCloud)
{
    if (mask.m_bUnderRunLength) to.m_nUnderRunLength = from.m_nUnderRunLength;
    if (mask.m_bUnderEdgeDist) to.m_nUnderEdgeDist = from.m_nUnderEdgeDist;
    if (mask.m_bUnderAlongEdge) to.m_bUnderAlongEdge = from.m_bUnderAlongEdge;
    // withCloud does two jobs: it admits the ring value here and selects the column form of the
    // contour block further down.
    if (withCloud) COPY_IF(m_Stippling, m_nRingToOutline, m_bRingToOutline);
    if (mask.m_bStitchType) {
        to.m_nStitchType = from.m_nStitchType;
        // The single flags do not matter here. A whole block is taken so that the new type does
        // not run on whatever the target's block held before.
        CopyBlock(to, from, from.m_nStitchType);
    } else {
        // If the target is satin and from is tatami, with the type unflagged, the flagged satin
        // values come from from's satin block and the target stays satin.
        CopyFlaggedBlock(to, from, mask, to.m_nStitchType, withCloud);
    }
}

void g_SetFillTypeSelectedOfType(CStitchFillType& to, const CStitchFillType& from, const CStitchFillData& mask,
                                 int onlyType)
{
    if (mask.m_bUnderRunLength) to.m_nUnderRunLength = from.m_nUnderRunLength;
    if (mask.m_bUnderEdgeDist) to.m_nUnderEdgeDist = from.m_nUnderEdgeDist;
    if (mask.m_bUnderAlongEdge) to.m_bUnderAlongEdge = from.m_bUnderAlongEdge;
    // Copied on its flag alone; there is no switch for it as in g_SetFillTypeSelected.
    COPY_IF(m_Stippling, m_nRingToOutline, m_bRingToOutline);
    if (mask.m_bStitchType) {
        // The type number is taken over even when it is not onlyType; in that case no block
        // follows it, and the target keeps the block values it had.
        to.m_nStitchType = from.m_nStitchType;
        if (from.m_nStitchType == onlyType) CopyBlock(to, from, onlyType);
    } else if (to.m_nStitchType == onlyType) {
        // Passing false uses the plain contour form, where minimum stitch and chord spacing follow
        // their own flags.
        CopyFlaggedBlock(to, from, mask, onlyType, false);
    }
}

#undef COPY_IF
