/*
 * Turns a stored fill type and its effect settings into the parameter structs the fill dispatcher
 * takes, then starts the dispatch. Stored values are mostly integers in hundredths, which are
 * scaled to doubles, packed into bytes or copied raw field by field. Plain values are decoded
 * first and files are read afterwards, because the loaders rely on switches and lists that the
 * decoding has set up. Lines read from a pattern file arrive as heap objects, are flattened into a
 * point list plus an index, and are deleted on the way. An unsupported fill type stops the run
 * before a file is opened.
 */
#include "fill_decode.h"

#include <climits>

#include "fendral/libraryfiles.h"
#include "fill_dispatch.h"
#include "fill_state.h"

namespace tessaro {

namespace {

// Pi / 180, for angles that must leave here in radians: 90 becomes about 1.5708.
constexpr double kDegToRad = 0.017453292519943295;

// Stored hundredths to whole units, so 250 gives 2.5. The divisor is a double; an integer 100
// would cut off the fraction.
double Mm(int v) { return v / 100.0; }
double Frac(int v) { return v / 100.0; }
// Same scale as Frac with the sign turned: a stored 40 becomes -0.4 and a stored -40 becomes 0.4.
double Neg(int v) { return -(v / 100.0); }
// Wraps instead of clamping: 256 gives 0 and 300 gives 44. Use g_TenthsByte where a large value
// has to stay large.
BYTE LowByte(int v) { return (BYTE)(v & 0xFF); }

// The two structs name several fields differently, so rely on the assignments here and not on
// matching names. Lengths and spacings are divided by 100, while types, counts and both angles
// pass through unscaled.
void CopyLayer(const CEffectUnderlayLayer& in, UNDERLAY_LAYER& out) {
    out.bOn = g_OnByte(in.m_bUse);
    out.nType = in.m_nType;
    out.dEdgeDist1 = Mm(in.m_nEdgeDist1);
    out.dEdgeDist2 = Mm(in.m_nEdgeDist2);
    out.dEdgeDist3 = Mm(in.m_nEdgeDist3);
    out.dRunStitchLen = Mm(in.m_nRunLength);
    out.dRunMinStitch = Mm(in.m_nRunMinLength);
    out.dRunStartOffset = Mm(in.m_nRunStartOffset);
    out.dRunEndOffset = Mm(in.m_nRunEndOffset);
    out.dZigzagSpacing = Mm(in.m_nZigzagSpacing);
    out.dZigzagStitchLen = Mm(in.m_nZigzagLength);
    // An angle, so it is not run through Mm; the same holds for dTatamiAngle below.
    out.dLayerAngle = in.m_nSpare11;
    out.dDblZigzagSpacing = Mm(in.m_nDZigzagSpacing);
    out.dDblZigzagStitchLen = Mm(in.m_nDZigzagLength);
    out.dCentreRunStitchLen = Mm(in.m_nCenterRunLength);
    out.nEdgeSelect = in.m_nTatamiReturn;
    out.dLayerTurnInset = Mm(in.m_nSpare17);
    out.dTatamiStitchLen = Mm(in.m_nTatamiLength);
    out.dTatamiSpacing = Mm(in.m_nTatamiSpacing);
    out.dTatamiAngle = in.m_nTatamiAngle;
    out.nContourCount = in.m_nReturnCount;
    out.dContourStitchLen = Mm(in.m_nReturnLength);
}

// The list holds bare pointers and does not free what they point to. Taking the head off before
// deleting it means the list does not keep a dangling pointer. An empty list is fine.
void DeleteSplits(CTypedPtrList<CObList, CDefinedSplit*>& splits) {
    while (!splits.IsEmpty()) delete splits.RemoveHead();
}

// Reads a pattern file's lines; an archive or file failure counts as unreadable and leaves nothing.
bool ReadPatternLines(const CString& name, CTypedPtrList<CObList, CDefinedSplit*>& splits) {
    // On true the caller owns the split objects and has to pass them on to FillSplitSet or
    // DeleteSplits.
    try {
        if (!g_GetPatternFile(splits, name)) {
            // A read that reports failure may already have added lines, so they are released here
            // to leave the caller an empty list.
            DeleteSplits(splits);
            return false;
        }
        return true;
    } catch (CException* e) {
        // MFC exceptions caught by pointer have to be released through Delete, or the exception
        // object leaks.
        e->Delete();
        DeleteSplits(splits);
        return false;
    } catch (...) {
        // Other exceptions are not treated as an unreadable file: the lines are freed and the
        // exception goes on to the caller.
        DeleteSplits(splits);
        throw;
    }
}

// Points of all lines one after another, an index entry per line. closeLines repeats a closed
// line's first point at its end.
void FillSplitSet(CTypedPtrList<CObList, CDefinedSplit*>& splits, SPLIT_SET& set, bool closeLines) {
    // Appends to the set without clearing it, so callers empty both lists first. Lines of 3 and 4
    // points give the entries 0 to 2 and 3 to 6. The split list is used up: its objects are
    // deleted at the end.
    for (POSITION p = splits.GetHeadPosition(); p;) {
        const CDefinedSplit* split = splits.GetNext(p);
        if (!split || split->m_listPoint.IsEmpty()) continue;  // an empty line has no first or last point
        // Taken before the points are appended, so it is the zero-based position of this line's
        // first point in the shared list.
        const int first = (int)set.lstPoints.GetCount();
        CList<dPOINT> pts;
        g_CTPointListToDPointList(split->m_listPoint, pts);
        const BYTE kind = LowByte(split->m_bClosed);
        // A closed line of 4 points becomes 5, the last equal to the first. GetHead is valid here
        // because lines without points were skipped above.
        if (closeLines && kind != 0) pts.AddTail(dPOINT(pts.GetHead()));
        // Passing a list pointer appends copies of its elements, so the local pts may go out of
        // scope afterwards.
        set.lstPoints.AddTail(&pts);
        GROUP_INDEX entry;
        entry.First = first;
        // Inclusive index, hence the minus one; it also counts a repeated closing point.
        entry.Last = (int)set.lstPoints.GetCount() - 1;
        // With closeLines the closure is already in the points, so the kind is reset to 0.
        // Otherwise the kind is the only record that the line is closed.
        entry.Kind = closeLines ? 0 : kind;
        set.lstLines.AddTail(entry);
    }
    DeleteSplits(splits);
}

}  // namespace

// Hundredths to tenths, cut off and not rounded, then clamped to a byte: 45 gives 4, 9 and
// negative values give 0, 2549 gives 254, and 2550 or more gives 255.
BYTE g_TenthsByte(int value) {
    const int tenths = value / 10;
    if (tenths <= 0) return 0;
    return tenths >= 255 ? 255 : (BYTE)tenths;
}

// Copies values without touching files. Some fields are written only for kEffectFull, so params
// should hold defaults beforehand; g_DecodeFillParams sees to that.
void g_CopyEffectValues(const CStitchEffect& effect, FILL_PARAM& params, EffectCopy what) {
    const CEffectJump& jump = effect.m_Jump;
    params.bJumpOn = g_OnByte(jump.m_bUse);
    params.bJumpMaxStitch10 = g_TenthsByte(jump.m_nMaxStitch);
    params.bJumpLength10 = g_TenthsByte(jump.m_nJumpLength);
    params.bJumpMeasure = jump.m_nMeasure;

    const CEffectDegrade& grad = effect.m_Degrade;
    params.bGradientOn = g_OnByte(grad.m_bUse);
    params.bGradientStyle = grad.m_nStyle;
    params.dGradientMaxSpacing = Mm(grad.m_nMaxSpacing);
    params.dGradientMinSpacing = Mm(grad.m_nMinSpacing);

    const CEffectSawtooth& saw = effect.m_Sawtooth;
    params.bSawtoothOn = g_OnByte(saw.m_bUse);
    params.bSawtoothSides = saw.m_nEdgeSide;
    params.bSawtoothRange = saw.m_nDegree;
    params.dSawtoothDepth = Mm(saw.m_nRange);
    // For other values of what, the detailed sawtooth fields keep what params already held.
    if (what == kEffectFull) {
        params.nSawtoothTypeA = saw.m_nTypeA;
        params.nSawtoothTypeB = saw.m_nTypeB;
        params.nSawtoothCountA = saw.m_nCountA;
        params.nSawtoothCountB = saw.m_nCountB;
        for (int i = 0; i < 10; ++i) {
            // Ratios and their limits change sign on the way in, whereas the random factors below
            // keep theirs.
            params.dSawtoothRatioA[i] = Neg(saw.m_anRatioA[i]);
            params.dSawtoothRatioB[i] = Neg(saw.m_anRatioB[i]);
        }
        params.dSawtoothMaxA = Neg(saw.m_nMaxRatioA);
        params.dSawtoothMinA = Neg(saw.m_nMinRatioA);
        params.dSawtoothRandomA = Frac(saw.m_nRandomA);
        params.dSawtoothMaxB = Neg(saw.m_nMaxRatioB);
        params.dSawtoothMinB = Neg(saw.m_nMinRatioB);
        params.dSawtoothRandomB = Frac(saw.m_nRandomB);
        params.dSawtoothAmplitude = Mm(saw.m_nFluctuation);
    }

    const CEffectShort& shortSt = effect.m_Short;
    params.bShortOn = g_OnByte(shortSt.m_bUse);
    params.bShortType = LowByte(shortSt.m_nShortType);
    params.dShortSpacingRatio = Frac(shortSt.m_nThreshold);
    params.bShortMaxCount = LowByte(shortSt.m_nMaxCount);
    for (int i = 0; i < 15; ++i) params.dShortPercent[i] = Frac(shortSt.m_anPercent[i]);

    const CEffectCompensate& comp = effect.m_Compensate;
    params.bCompensateOn = g_OnByte(comp.m_bUse);
    params.bCompensateType = comp.m_nSide;
    params.dCompensateValue = Mm(comp.m_nAmount);

    CopyLayer(effect.m_Underlay.m_Layer[0], params.stLayer[0]);
    CopyLayer(effect.m_Underlay.m_Layer[1], params.stLayer[1]);

    const CEffectTexture& tex = effect.m_Texture;
    // Points and index entries are cleared together, since the entries are positions in the point
    // list. Both stay empty until g_LoadFlexSplitLines fills them.
    params.stFlex.lstPoints.RemoveAll();
    params.stFlex.lstLines.RemoveAll();
    params.stFlex.bOn = g_OnByte(tex.m_bUse);
    params.stFlex.bType = LowByte(tex.m_nSplitKind);
    params.dFlexSizeX = Mm(tex.m_nSizeX);
    params.dFlexSizeY = Mm(tex.m_nSizeY);
    params.dFlexRowSpacing = Mm(tex.m_nRowSpacing);
    params.dFlexColSpacing = Mm(tex.m_nColSpacing);
    params.dFlexRowOffset = Mm(tex.m_nRowOffset);
    params.dFlexColOffset = Mm(tex.m_nColOffset);

    const CEffectDefSplit& def = effect.m_DefSplit;
    params.bUserSplitOn = g_OnByte(def.m_bUse);
    params.bUserSplitAlternate = g_OnByte(def.m_bAlternate);

    const CEffectSmartAngle& corner = effect.m_SmartAngle;
    params.bMitreCornerOn = g_OnByte(corner.m_bMitre);
    // The corner angles are copied undivided, unlike the overlap length next to them.
    params.dMitreAngle = corner.m_nMitreAngle;
    params.dMitreOverlap = Mm(corner.m_nMitreOverlap);
    params.bCapCornerOn = g_OnByte(corner.m_bCap);
    params.dCapAngle = corner.m_nCapAngle;
    params.dCapOverlapRows = corner.m_nCapRows;
    params.bCapMaxLen10 = LowByte(corner.m_nCapMaxLength);
    params.bOverlapCornerOn = g_OnByte(corner.m_bOverlap);
    params.dOverlapMaxAngle = corner.m_nMaxAngle;
    params.dOverlapMaxExtension = corner.m_nMaxExtension;

    // No editor value feeds these.
    params.bPassFlag1 = 0;
    params.bPassFlag2 = 0;
    params.aLineSlot[0].bOn = 0;
}

// Picks the parameter group by stitch type and reports whether the type is supported. Except for
// type 1, bKind is the stored type plus one: 3 gives 4 and 12 gives 13. Motif stitches and pattern
// lines are not loaded here; g_LoadFillTypeFiles does that.
bool g_DecodeFillType(const CStitchFillType& fill, STITCH_PARAM& stitch) {
    // Set before the switch, so these three are filled in even when the result is false.
    stitch.nCommon1 = fill.m_nUnderRunLength;
    stitch.nCommon2 = fill.m_nUnderEdgeDist;
    stitch.nCommon3 = fill.m_bUnderAlongEdge;

    switch (fill.m_nStitchType) {
    case 1:
    case 2: {
        // Types 1 and 2 share kind 3, and bKindVariant tells them apart: 0 for type 1, 1 for type
        // 2.
        stitch.bKind = 3;
        if (fill.m_nStitchType == 1) {
            const CStitchSatin& s = fill.m_Satin;
            stitch.bKindVariant = 0;
            stitch.dSatinSpacing = Mm(s.m_nSpacing);
            stitch.bSatinRepeat = s.m_nRepeatCount;
            stitch.bSatinInterval = LowByte(s.m_nInterval);
            stitch.bSatinAutoSplit = g_OnByte(s.m_bAutoSplit);
            stitch.nSatinSplitLen = s.m_nSplitLength;
            stitch.nSatinMinStitch = s.m_nMinStitch;
            stitch.nBacklashOnA = s.m_bCompA;
            stitch.nBacklashPosA = s.m_nCompPosA;
            stitch.nBacklashValueA = s.m_nCompValueA;
            stitch.nBacklashOnB = s.m_bCompB;
            stitch.nBacklashPosB = s.m_nCompPosB;
            stitch.nBacklashValueB = s.m_nCompValueB;
            stitch.nBacklashType = s.m_nCompType;
        } else {
            const CStitchSawtooth& z = fill.m_Sawtooth;
            stitch.bKindVariant = 1;
            stitch.dZigzagSpacing = Mm(z.m_nSpacing);
            stitch.bZigzagRepeat = z.m_nRepeatCount;
            stitch.bZigzagWave = g_OnByte(z.m_bWave);
            stitch.nZigzagWaveCount = z.m_nBackForth;
            stitch.nZigzagInterval = z.m_nIntervalStitches;
        }
        return true;
    }
    case 3: {
        const CStitchTatami& t = fill.m_Tatami;
        TATAMI_PATTERN& tp = stitch.TatamiPattern;
        stitch.bKind = 4;
        tp.dTatamiSpacing = Mm(t.m_nSpacing);
        tp.bTatamiStitchLen10 = g_TenthsByte(t.m_nStitchLength);
        tp.dTatamiMinStitch = Mm(t.m_nMinStitch);
        tp.dTatamiRandom = Frac(t.m_nRandomFactor);
        tp.bTatamiReturnMode = t.m_nReturnKind;
        tp.bTatamiOffsetMode = t.m_nOffsetMode;
        tp.dTatamiOffsetA = Frac(t.m_nOffsetA);
        tp.dTatamiOffsetB = Frac(t.m_nOffsetB);
        tp.bTatamiPatternRows = LowByte(t.m_nPatternPeriod);
        // The whole table is copied, whatever number of rows bTatamiPatternRows gives.
        for (int i = 0; i < 24; ++i) tp.dTatamiPattern[i] = Frac(t.m_nPatternOffsets[i]);
        // Converted to radians, so a stored 45 becomes about 0.785. The grid's second angle and
        // the underlay angles are passed on without this conversion.
        tp.dTatamiSplitAngle = t.m_nAngle * kDegToRad;
        for (int i = 0; i < 8; ++i) tp.bTatamiRowOrder[i] = LowByte(t.m_nOrder[i]);
        return true;
    }
    case 4: {
        const CStitchEChar& e = fill.m_EChar;
        stitch.bKind = 5;
        stitch.dEStitchSpacing = Mm(e.m_nSpacing);
        stitch.bEStitchRuns = e.m_nRunCount;
        return true;
    }
    case 6: {
        const CStitchGrid& g = fill.m_Grid;
        stitch.bKind = 7;
        stitch.dGridSpacing = Mm(g.m_nSpacing);
        stitch.bGridStitchLen10 = g_TenthsByte(g.m_nStitchLength);
        stitch.dGridAngle2 = g.m_nSecondAngle;
        stitch.bGridPointType = g.m_nDropType;
        return true;
    }
    case 9: {
        const CStitchMotif& m = fill.m_Motif;
        stitch.bKind = 10;
        stitch.dMotifWidth = Mm(m.m_nWidth);
        stitch.dMotifHeight = Mm(m.m_nHeight);
        stitch.dMotifSpacingH = Mm(m.m_nHSpacing);
        stitch.dMotifSpacingV = Mm(m.m_nVSpacing);
        stitch.bMotifArrangeH = LowByte(m.m_nHArrange);
        stitch.bMotifArrangeV = LowByte(m.m_nVArrange);
        // This and the next value are fixed, with no field of the stored motif behind them.
        stitch.bMotifMode = 0;
        stitch.bMotifHeader = 25;
        return true;
    }
    case 10: {
        const CStitchTexture& p = fill.m_Texture;
        stitch.bKind = 11;
        stitch.bPatternShape = LowByte(p.m_nPatternMode);
        stitch.dPatternSizeX = Mm(p.m_nSizeX);
        stitch.dPatternSizeY = Mm(p.m_nSizeY);
        stitch.dPatternRowSpacing = Mm(p.m_nRowSpacing);
        stitch.dPatternColSpacing = Mm(p.m_nColSpacing);
        stitch.dPatternRowOffset = Mm(p.m_nRowOffset);
        stitch.dPatternColOffset = Mm(p.m_nColOffset);
        stitch.dPatternSpacing = Mm(p.m_nSpacing);
        stitch.bPatternStitchLen10 = g_TenthsByte(p.m_nStitchLength);
        stitch.bPatternMinStitch10 = g_TenthsByte(p.m_nMinStitch);
        stitch.dPatternOffset = Frac(p.m_nOffset);
        stitch.dPatternRandom = Frac(p.m_nRandomFactor);
        return true;
    }
    case 11: {
        const CStitchLine& l = fill.m_Line;
        stitch.bKind = 12;
        stitch.dLineSpacing = Mm(l.m_nSpacing);
        stitch.bLineStitchLen10 = g_TenthsByte(l.m_nStitchLength);
        return true;
    }
    case 12: {
        const CStitchContour& c = fill.m_Contour;
        stitch.bKind = 13;
        stitch.bContourChordOn = g_OnByte(c.m_bChordSpacing);
        stitch.bContourTipType = c.m_nTipType;
        stitch.bContourStitchLen10 = g_TenthsByte(c.m_nStitchLength);
        stitch.dContourSpacing = Mm(c.m_nSpacing);
        stitch.dContourOffset = Frac(c.m_nOffsetFactor);
        stitch.dContourRandom = Frac(c.m_nRandomFactor);
        stitch.dContourChisel = Mm(c.m_nChisel);
        stitch.bContourMinStitch10 = g_TenthsByte(c.m_nMinStitch);
        stitch.dContourChordSpacing = Mm(c.m_nChordSpacing);
        return true;
    }
    default:
        // Types 5, 7, 8 and others without a case end here, with bKind left as it was.
        return false;
    }
}

// Reads the file behind a motif (type 9) or pattern (type 10) fill and does nothing for other
// types. Motif stitches are appended without clearing, so stitch should be fresh from SetDefaults.
// A file that cannot be read leaves the list or set empty and raises no error to the caller.
void g_LoadFillTypeFiles(const CStitchFillType& fill, STITCH_PARAM& stitch) {
    if (fill.m_nStitchType == 9) {
        CList<CStitchPos, CStitchPos> motif;
        try {
            g_GetMotifFile(motif, fill.m_Motif.m_strGroup, fill.m_Motif.m_strMotif);
        } catch (CException* e) {
            e->Delete();
            motif.RemoveAll();  // a damaged motif is no motif
        }
        for (POSITION p = motif.GetHeadPosition(); p;) {
            const CStitchPos& s = motif.GetNext(p);
            if (s.nFuncCode >= 9 && s.nFuncCode <= 12) continue;  // sequin and device codes
            STITCH_PT pt(s.x / 100.0, s.y / 100.0);
            // Translates the stored stitch kind into the mark used on output points: 2 stays 2, 4
            // becomes 20, 5 becomes 16, and the rest become 1.
            switch (s.nStitchKind) {
            case 2: pt.nMark = 2; break;
            case 4: pt.nMark = 20; break;
            case 5: pt.nMark = 16; break;
            default: pt.nMark = 1; break;
            }
            stitch.lstMotifStitches.AddTail(pt);
        }
    } else if (fill.m_nStitchType == 10) {
        stitch.stPattern.lstPoints.RemoveAll();
        stitch.stPattern.lstLines.RemoveAll();
        CTypedPtrList<CObList, CDefinedSplit*> splits;
        // Passing false keeps the points as stored and leaves closure to the index entry's Kind;
        // the flex lines below take the opposite choice.
        if (ReadPatternLines(fill.m_Texture.m_strPattern, splits)) FillSplitSet(splits, stitch.stPattern, false);
    }
}

// Call after g_CopyEffectValues, which sets the bOn tested here. The lists are emptied first, so a
// switched-off effect or an unreadable file leaves no old lines behind, though bOn itself stays
// set after a failed read.
void g_LoadFlexSplitLines(const CStitchEffect& effect, FILL_PARAM& params) {
    params.stFlex.lstPoints.RemoveAll();
    params.stFlex.lstLines.RemoveAll();
    if (!params.stFlex.bOn) return;
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    if (ReadPatternLines(effect.m_Texture.m_strPattern, splits)) FillSplitSet(splits, params.stFlex, true);
}

// Returns 1 once the region has been dispatched and 0 for an unsupported type, in which case
// nothing is added to out. A 1 does not say that stitches were produced, as no result is taken
// from the dispatch.
int g_DecodeFillParams(CList<dPOINT>& points, FILL_REGION& region, const CStitchFillType& fill,
                       const CStitchEffect& effect, const CTypedPtrList<CObList, CDefinedSplit*>& splits,
                       CList<STITCH_PT>& out) {
    // Both structs start from defaults because the decoders write only the fields that belong to
    // the chosen type.
    FILL_PARAM params;
    params.SetDefaults();
    STITCH_PARAM stitch;
    stitch.SetDefaults();

    if (effect.m_nReseed) {
        // The switch is global, so the new value outlasts this call. A drawn 0 is replaced by 100,
        // which keeps it nonzero after a reseed. This happens before the type check, so an
        // unsupported type also changes it.
        g_RandomSwitch = g_KernelRand();
        if (g_RandomSwitch == 0) g_RandomSwitch = 100;
    }
    g_CopyEffectValues(effect, params, kEffectFull);

    // The caller keeps its split objects; their points are copied into new lines held by params.
    // Null entries are skipped, but a split without points still yields a line, and bUserSplitOn
    // is not consulted.
    for (POSITION p = splits.GetHeadPosition(); p;) {
        const CDefinedSplit* split = splits.GetNext(p);
        if (!split) continue;
        auto* line = new GROUPLINE;
        params.lstUserSplits.AddTail(line);
        g_CTPointListToDPointList(split->m_listPoint, line->lstPoints);
        line->bKind = LowByte(split->m_bClosed);
    }

    // An unsupported type dispatches nothing, so its files are not read either.
    if (!g_DecodeFillType(fill, stitch)) return 0;
    // Both loaders need the decoded values: this one tests stFlex.bOn, and the next adds to the
    // stitch struct prepared above. They must finish before the dispatch, which reads the
    // completed structs.
    g_LoadFlexSplitLines(effect, params);
    g_LoadFillTypeFiles(fill, stitch);
    g_DispatchFillRegion(points, region, params, stitch, out);
    return 1;
}

}  // namespace tessaro
