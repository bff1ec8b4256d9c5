/*
 * Puts stitch settings into a known starting state: each SetDefaults assigns plain values field by
 * field, so a used structure can be reset as well as a new one filled. Small arrays go through
 * Fill and FillAll, underlay layers through SetLayer and sequin sizes through SetSequinSize. The
 * tatami settings also depend on the disk, because TATAMI_PATTERN::SetDefaults writes built-in
 * values first and then lets g_LoadTatamiPatternFile replace the pattern.
 * STITCH_PARAM::SetDefaults resets its own tatami pattern that way but does not call
 * FILL_PARAM::SetDefaults, which is a separate step.
 */
#include "common/stitchparam.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <sys/stat.h>

#include "afxpath.h"

namespace {

// V is deduced from the list and each value is cast to the element type, so plain int literals can
// fill BYTE arrays without narrowing errors. All values in one list must share a type: mixing 1
// and 0.5 does not compile.
template <class T, size_t N, class V>
void Fill(T (&dst)[N], std::initializer_list<V> values) {
    size_t i = 0;
    for (V v : values) {
        // Values beyond the array's end are dropped, and a list shorter than the array leaves the
        // remaining elements as they were.
        if (i < N) dst[i++] = (T)v;
    }
}

// T is deduced from the array and from the value alike, so the value must already have the element
// type; that is why a BYTE array needs a cast literal.
template <class T, size_t N>
void FillAll(T (&dst)[N], T v) {
    std::fill(dst, dst + N, v);
}

void SetSequinSize(SEQUIN_SIZE& s, double size, double factor, COLORREF colour) {
    s.dSize = size;
    s.dFactor = factor;
    s.clrColor = colour;
    s.bShape = 0;
}

// Both lists are matched to fields purely by position, through the pointer tables below. They may
// hold at most 14 and 4 values, as the loops index the tables without a bound. A shorter list
// leaves its last fields untouched.
void SetLayer(UNDERLAY_LAYER& l, std::initializer_list<double> first14, std::initializer_list<double> next4) {
    l.bOn = 0;
    l.nType = 0;
    // The order of this table is the meaning of the first list: its 8th value lands in
    // dZigzagSpacing and its 12th in dDblZigzagStitchLen. Reordering it silently changes both
    // default layers.
    double* a[14] = {&l.dEdgeDist1,       &l.dEdgeDist2,         &l.dEdgeDist3,      &l.dRunStitchLen,
                     &l.dRunMinStitch,    &l.dRunStartOffset,    &l.dRunEndOffset,   &l.dZigzagSpacing,
                     &l.dZigzagStitchLen, &l.dLayerAngle,        &l.dDblZigzagSpacing, &l.dDblZigzagStitchLen,
                     &l.dLayerSpare,      &l.dCentreRunStitchLen};
    size_t i = 0;
    for (double v : first14) *a[i++] = v;
    l.nEdgeSelect = 0;
    double* b[4] = {&l.dLayerTurnInset, &l.dTatamiStitchLen, &l.dTatamiSpacing, &l.dTatamiAngle};
    i = 0;
    for (double v : next4) *b[i++] = v;
    l.nContourCount = 4;
    l.dContourStitchLen = 2.2;
}

}  // namespace

// ---- TATAMI_PATTERN ---------------------------------------------------------------------------

bool g_LoadTatamiPatternFile(const CString& path, TATAMI_PATTERN& pattern) {
    std::string file = path.ToUtf8();
    struct stat st;
    // Only a regular file passes: fopen can succeed on a directory under Linux, and st_size is a
    // usable byte count only for regular files.
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    unsigned long long length = (unsigned long long)st.st_size;
    if (length < 6) {
        std::fclose(f);
        return false;
    }
    // Only the first 24 value pairs are used; the rest of the file is not read.
    unsigned char buf[2 * TATAMI_PATTERN::kMaxColumns] = {};
    size_t want = (size_t)std::min<unsigned long long>(length, sizeof buf);
    size_t got = std::fread(buf, 1, want, f);
    std::fclose(f);
    // A short read, for example when the file shrinks after stat, is refused before any field has
    // changed.
    if (got != want) return false;

    unsigned long long pairs = (length - 6) / 2;
    // A 9-byte file has 3 bytes before its trailer, giving pairs = 1 but values = 2: the second
    // value joins byte 2 with byte 3, the first of the trailer.
    unsigned long long values = (length - 6 + 1) / 2;  // an odd tail borrows a trailing byte
    pattern.bTatamiPatternRows = (BYTE)(pairs & 0xFF);
    for (unsigned long long i = 0; i < values && i < (unsigned long long)TATAMI_PATTERN::kMaxColumns; ++i) {
        // The first byte counts whole units and the second hundredths: bytes 0 and 25 give 0.25. A
        // result above 1 is scaled down again, so bytes 25 and 0 give 25.0 and then 0.25 too,
        // while exactly 1.0 stays.
        double v = (buf[2 * i] * 100 + buf[2 * i + 1]) / 100.0;
        if (v > 1.0) v /= 100.0;
        pattern.dTatamiPattern[i] = v;
    }
    return true;
}

// Touches the disk on each call, so the resulting pattern depends on the program folder's contents
// as well as on the constants.
void TATAMI_PATTERN::SetDefaults() {
    bSpare = 0;
    dTatamiSpacing = 0.4;
    bTatamiStitchLen10 = 40;
    dTatamiMinStitch = 0.4;
    dTatamiRandom = 0.0;
    bTatamiReturnMode = 1;
    dTatamiTurnInset = 0.8;
    dTatamiSpare = 0.5;
    bTatamiOffsetMode = 0;
    dTatamiOffsetA = 0.25;
    dTatamiOffsetB = 0.25;
    bTatamiPatternRows = 1;
    // Clearing comes before the load because a file with few pairs overwrites only the first
    // entries; the rest must not keep values from an earlier use.
    FillAll(dTatamiPattern, 0.0);
    // This is pi/2, a right angle in radians, whereas fields such as Tatami1Angle get 90.0. Angles
    // cannot be copied between such fields without converting them.
    dTatamiSplitAngle = 1.5707963267948966;
    Fill(bTatamiRowOrder, {0, 1, 8, 8, 8, 8, 8, 8});
    // This has to stay last, since the assignments above would otherwise overwrite what was
    // loaded. The result is ignored on purpose of fallback: without a readable file, one row and
    // an all-zero pattern remain.
    g_LoadTatamiPatternFile(AfxGetProgramFolder() + L"TatamiPattern/default.ptn", *this);
}

// ---- FILL_PARAM -------------------------------------------------------------------------------

void FILL_PARAM::SetDefaults() {
    bJumpStepMode = 0;
    bSplitMeasure = 0;
    bPresetMax10 = 121;
    bPresetMin10 = 3;
    bPresetShortJump10 = 30;
    bPresetSplitRef10 = 70;
    Fill(aPreset1, {1, 1, 120, 0, 1, 1, 60, 0, 0, 1, 0, 20, 0, 0});
    // Holds the same number as bPresetMax10 but is set on its own; nothing here keeps the two
    // equal when one is changed.
    StitchLimit = 121;
    Fill(aPreset2, {3, 30, 70, 0, 0, 60, 0, 1, 0, 20});

    bGradientOn = 0;
    bGradientStyle = 0;
    dGradientMaxSpacing = 2.0;
    dGradientMinSpacing = 0.4;

    bSawtoothOn = 0;
    bSawtoothSides = 0;
    bSawtoothRange = 2;
    dSawtoothDepth = 3.0;
    nSawtoothTypeA = 0;
    nSawtoothTypeB = 0;
    nSawtoothCountA = 2;
    nSawtoothCountB = 2;
    FillAll(dSawtoothRatioA, 0.22);
    FillAll(dSawtoothRatioB, 0.22);
    // Both limits are negative, so the maximum is the one nearer zero: -0.11 is greater than
    // -0.33. Ordering them by magnitude would swap them.
    dSawtoothMaxA = -0.11;
    dSawtoothMinA = -0.33;
    dSawtoothRandomA = 0.25;
    dSawtoothMaxB = -0.11;
    dSawtoothMinB = -0.33;
    dSawtoothRandomB = 0.25;
    nSawtoothSpare = 0;
    dSawtoothAmplitude = 0.0;

    bMitreCornerOn = 1;
    dMitreAngle = 75.0;
    dMitreOverlap = 0.5;
    bCapCornerOn = 0;
    dCapAngle = 45.0;
    dCapOverlapRows = 1.0;
    bCapMaxLen10 = 80;
    bOverlapCornerOn = 0;
    dOverlapMaxAngle = 95.0;
    dOverlapMaxExtension = 200.0;

    bShortOn = 1;
    bShortType = 1;
    dShortSpacingRatio = 0.5;
    bShortMaxCount = 5;
    // Despite the field's name these are fractions, 0.8 and not 80.
    Fill(dShortPercent, {0.8, 0.85, 0.72, 0.7, 0.9, 0.7, 0.7, 0.9, 0.8, 0.7, 0.7, 0.87, 0.65, 0.83, 0.7});

    bPassFlag1 = 0;
    bPassFlag2 = 0;
    Fill(aEffect1, {0, 2});
    dEffect2 = 2.8;
    Fill(aEffect3, {0, 20, 30, 1});
    Fill(aEffect4, {2, 1});
    Fill(dEffect5, {0.0, 3.6, 1.8});
    Fill(aEffect6, {0, 0, 0});
    Fill(dEffect7, {0.0, 0.0, 0.0});

    bCompensateOn = 0;
    bCompensateType = 0;
    dCompensateValue = 0.18;

    // The underlay passes start switched off, yet their distances, lengths and angles are filled
    // in, so switching one on later does not expose unset values.
    UnderlayOn = 0;
    Fill(UnderlayInset, {0.8, 0.8});
    EdgeRun1On = 0;
    EdgeRun1Step = 40;
    EdgeRun1Distance = 0.6;
    EdgeRun2On = 0;
    EdgeRun2Step = 40;
    EdgeRun2Distance = 0.6;
    Tatami1On = 0;
    Tatami1Return = 0;
    Tatami1Inset = 0.8;
    Tatami1StitchLength = 40;
    Tatami1Spacing = 3.0;
    Tatami1Angle = 90.0;
    Tatami2On = 0;
    Tatami2Return = 0;
    Tatami2Inset = 0.8;
    Tatami2StitchLength = 40;
    Tatami2Spacing = 3.0;
    Tatami2Angle = 90.0;
    Zigzag1On = 0;
    Zigzag1Spare = 0;
    Zigzag1Spacing = 3.0;
    Zigzag1StitchLength = 40;
    Zigzag2On = 0;
    Zigzag2Spare = 0;
    Zigzag2Spacing = 3.0;
    Zigzag2StitchLength = 40;
    Fill(UnderlayTail1, {0, 2});
    UnderlayTailAngle = 90.0;
    UnderlayTailSpacing = 3.0;
    Fill(UnderlayTail2, {0, 40, 1});

    // The two layers differ in their 12th and 13th doubles, as the factory table has them.
    SetLayer(stLayer[0], {0.2, 0.2, 0.2, 2.2, 0.8, 0.0, 0.0, 3.0, 5.0, 90.0, 3.0, 12.1, 90.0, 2.2},
             {0.8, 4.0, 3.0, 90.0});
    // By SetLayer's table, 12.1 goes to dLayerSpare here but to dDblZigzagStitchLen in layer 0,
    // where dLayerSpare gets 90.0.
    SetLayer(stLayer[1], {0.2, 0.2, 0.2, 2.2, 0.8, 0.0, 0.0, 3.0, 5.0, 90.0, 3.0, 5.0, 12.1, 2.2},
             {0.8, 4.0, 3.0, 90.0});

    stFlex.bOn = 0;
    stFlex.bType = 0;
    dFlexSizeX = 6.0;
    dFlexSizeY = 6.0;
    Fill(dFlexSpare, {0.0, 0.0});
    dFlexRowSpacing = 6.0;
    dFlexColSpacing = 6.0;
    dFlexRowOffset = 0.0;
    dFlexColOffset = 0.0;
    Fill(aFlexBytes, {0, 1, 1, 2});

    // Slots 1 to 19 get identical values. Slot 0 is not written, so it keeps whatever it held
    // before the call.
    for (int i = 1; i < 20; ++i) {
        LINE_SLOT& s = aLineSlot[i];
        // On is stored as 255 here, not as 1, so a comparison with 1 would not match these slots.
        s.bOn = 255;
        Fill(s.aBytes, {0, 0, 1});
        s.bKind = 2;
        s.dWidth = 3.0;
        // A COLORREF is laid out as 0x00bbggrr, so this is cyan, not yellow.
        s.clrLine = 0x00FFFF00;
        // The label repeats dWidth as text; nothing ties the two together, so they have to be
        // changed as a pair.
        s.strName = L"3mm";
    }

    bJumpOn = 1;
    bJumpMaxStitch10 = 121;
    bJumpLength10 = 70;
    bJumpMeasure = 1;

    bUserSplitOn = 0;
    bUserSplitAlternate = 0;
    // Assignments reset the plain fields, but splits from an earlier use live in a list that must
    // be emptied separately.
    lstUserSplits.FreeAll();
}

// ---- STITCH_PARAM -----------------------------------------------------------------------------

void STITCH_PARAM::SetDefaults() {
    bKind = 3;
    nCommon1 = 250;
    nCommon2 = 60;
    nCommon3 = 0;

    bRunKind = 0;
    dRunLen = 25.0;
    bRunVariable = 0;
    dRunMinLen = 8.0;
    dRunChord = 0.07;
    nRunRepeat = 1;
    dRunRotateDist = 10.0;
    nRunOffsetRatio = 50;
    bRunOffsetOn = 0;
    nRunOffsetType = 0;
    dRunOffsetDist = 10.0;
    bRunKeepVertices = 0;
    nRunRandom = 0;
    nRunSwing = 0;
    dRunMaxRatio = -0.2;
    dRunMinRatio = -0.33;
    dRunRandomFactor = 0.25;
    dTripleLen = 25.0;
    bTripleVariable = 0;
    dTripleMinLen = 8.0;
    dTripleChord = 0.07;
    bTripleRepeat = 3;
    dTripleSwingSpacing = 2.0;
    dTripleSwingOffset = 0.5;
    bTripleInterval = 0;
    dReturnLen = 25.0;
    dReturnMinLen = 8.0;
    dReturnChord = 0.07;
    bTripleRepeatType = 0;
    bReturnCount = 1;
    dReturnThickness = 2.0;
    dReturnOverlap = 0.5;
    dRopeSpacing = 25.0;
    dRopeAngle = 50.0;
    dRopeThickness = 20.0;
    dRopeGroupThickness = 2.0;
    bRopeKind = 1;
    bMotifRunMode = 0;
    dMotifRunWidth = 4.0;
    dMotifRunHeight = 4.0;
    dMotifRunSpacing = 40.0;
    bMotifRunKeepFirst = 1;
    bMotifRunKeepLast = 1;
    bMotifRunArrangeH = 1;
    bMotifRunArrangeV = 0;
    bMotifRunFirework = 0;
    bMotifRunDensityType = 0;
    bMotifRunSpare = 0;
    dMotifRunDensity = 0.3;

    bSatinSpare = 0;
    ZigzagStitchLength = 121;
    bVariantGap10 = 3;
    bKindVariant = 0;
    dSatinSpacing = 0.4;
    dZigzagSpacing = 2.0;
    bSatinInterval = 0;
    bSatinRepeat = 1;
    bZigzagRepeat = 1;
    Fill(aSatinBytes, {1, 0, 70});
    bSatinAutoSplit = 0;
    nSatinSplitLen = 700;
    nSatinMinStitch = 40;
    Fill(aZigzagBytes1, {0, 2});
    Fill(dZigzagValues, {3.0, 3.0});
    FillAll(aZigzagBytes2, (BYTE)1);
    bZigzagWave = 1;
    nZigzagWaveCount = 0;
    // With nZigzagWaveCount at 0, this makes g_BuildZigzagWavePasses lay three passes that step
    // three points at a time.
    nZigzagInterval = 3;
    nBacklashType = 0;
    nBacklashOnA = 1;
    nBacklashPosA = 2;
    nBacklashValueA = 5;
    nBacklashOnB = 0;
    nBacklashPosB = 2;
    nBacklashValueB = 5;

    // Includes the attempt to read the default pattern file, so resetting a STITCH_PARAM costs
    // file access.
    TatamiPattern.SetDefaults();

    bEStitchSpare = 0;
    bEStitchRuns = 1;
    dEStitchSpacing = 0.5;
    Fill(aEStitchBytes1, {70, 1, 121, 1});
    bEStitchFlag = 1;
    Fill(aEStitchBytes2, {0, 20});
    Fill(dEStitchValues, {4.0, 6.0, 2.0, 1.0});

    bGridPointType = 2;
    dGridSpacing = 1.8;
    bGridStitchLen10 = 20;
    GridTwoPasses = 1;
    dGridAngle2 = 90.0;

    bMisc1 = 0;
    dMisc2 = 0.4;
    Fill(aMisc3, {25, 5});
    dMisc4 = 1.0;
    Fill(aMisc5, {0, 8});
    dMisc6 = 0.05;
    Fill(aMisc7, {0, 30});
    dMisc8 = 10.0;
    nMisc9 = 10;
    Fill(aMisc10, {5, 121});

    bMotifMode = 0;
    bMotifHeader = 20;
    dMotifWidth = 4.0;
    dMotifHeight = 4.0;
    dMotifSpare = 0.3;
    dMotifSpacingH = 4.0;
    dMotifSpacingV = 4.0;
    bMotifSpare = 1;
    bMotifArrangeH = 0;
    bMotifArrangeV = 0;

    bPatternShape = 0;
    dPatternSizeX = 6.0;
    dPatternSizeY = 6.0;
    dPatternRowSpacing = 6.0;
    dPatternColSpacing = 6.0;
    dPatternRowOffset = 0.0;
    dPatternColOffset = 0.0;
    dPatternSpacing = 0.4;
    bPatternStitchLen10 = 40;
    bPatternMinStitch10 = 4;
    dPatternOffset = 0.25;
    dPatternRandom = 0.0;
    bPatternSpare = 0;

    dLineSpacing = 1.6;
    bLineStitchLen10 = 20;

    bContourStitchLen10 = 40;
    dContourSpacing = 0.4;
    bContourSpare = 121;
    bContourShortest10 = 3;
    dContourOffset = 0.25;
    dContourRandom = 0.5;
    bContourTipType = 0;
    dContourChisel = 0.8;
    bContourChordOn = 1;
    bContourMinStitch10 = 5;
    dContourChordSpacing = 0.05;

    Fill(aMore1, {1, 25});
    dMore2 = 0.0;
    Fill(aMore3, {1, 1, 1, 1});
    Fill(aMore4, {0, 100});
    dMore5 = 0.0;
    Fill(aMore6, {15, 121, 3, 10});
    Fill(dMore7, {2.0, 3.0, 0.7});
    bMore8 = 40;
    Fill(dMore9, {0.4, 4.0, 0.7, 0.4, 4.0, 0.7});

    dKind15Spacing = 1.6;
    Fill(aKind15Bytes1, {40, 4});
    dKind15Spacing2 = 1.6;
    Fill(aKind15Bytes2, {1, 0});
    dKind15Angle = 1.5707963267948966;
    Fill(dKind15Values1, {4.0, 0.5});
    bKind15Byte = 30;
    Fill(dKind15Values2, {4.0, 0.2});

    Fill(aSequinSizeBytes1, {0, 1, 2});
    dSequinSize = 3.0;
    Fill(aSequinSizeBytes2, {1, 0});
    // Read as 0x00bbggrr, the four colours are blue, red, green and magenta.
    SetSequinSize(aSequinSizes[0], 3.0, 1.22, 0x00FF0000);
    SetSequinSize(aSequinSizes[1], 5.0, 1.65, 0x000000FF);
    SetSequinSize(aSequinSizes[2], 7.0, 1.65, 0x0000FF00);
    SetSequinSize(aSequinSizes[3], 9.0, 2.0, 0x00FF00FF);

    // All kinds are reset before the first two are set, otherwise a reused object would keep old
    // entries from the third on.
    for (SEQUIN_KIND& k : aSequinKinds) k = SEQUIN_KIND();
    aSequinKinds[0] = {30, 1};
    aSequinKinds[1] = {31, 1};

    Fill(aCustomBytes1, {0, 0});
    SetSequinSize(aCustomSizes[0], 3.0, 1.22, 0x00FF6633);
    SetSequinSize(aCustomSizes[1], 5.0, 1.65, 0x000066FF);
    SetSequinSize(aCustomSizes[2], 7.0, 1.65, 0x0000FFFF);
    SetSequinSize(aCustomSizes[3], 9.0, 2.0, 0x00FF00FF);
    strCustomName = L"Custom pattern";
    bCustomByte = 2;
    nCustomValue = 75;
    Fill(aCustomBytes2, {0, 0});

    // The three threads share this name, so it cannot serve to tell them apart.
    stThread1.strName = L"SequinThread";
    stThread1.strCode = L"B12-3";
    stThread1.lstStitches.RemoveAll();
    Fill(aThread1Bytes1, {0, 0, 0, 1});
    // Fill casts without a range check, so the element type must hold 1210; a BYTE would turn it
    // into 186.
    Fill(aThread1Values1, {250, 500, 50, 40, 400, 1210});
    Fill(aThread1Values2, {90, 300, 0});
    Fill(aThread1Bytes2, {0, 0, 0});
    nThread1Value3 = 250;
    Fill(aThread1Bytes3, {0, 0});
    bThread1Flag = 1;
    Fill(aThread1Bytes4, {0, 0});

    stThread2.strName = L"SequinThread";
    stThread2.strCode = L"C01-1";
    stThread2.lstStitches.RemoveAll();
    Fill(aThread2Values, {400, 500, 50});
    Fill(aThread2Bytes, {0, 0, 0});

    stThread3.strName = L"SequinThread";
    stThread3.strCode = L"C01-1";
    stThread3.lstStitches.RemoveAll();
    Fill(aThread3Values, {400, 500, 50, 40, 400, 1210});
}
