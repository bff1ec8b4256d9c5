// The two parameter records of one stitch call, FILL_PARAM and STITCH_PARAM, with the tatami
// pattern and sequin setting inside STITCH_PARAM. The fields keep the order in which the defaults
// are listed; nothing depends on their byte offsets, as the records are never stored.
// Units: doubles millimetres unless said otherwise, BYTE lengths tenths of a millimetre.
#pragma once

#include "afx.h"
#include "common/stitchrec.h"

// ---- tatami pattern ---------------------------------------------------------------------------

struct TATAMI_PATTERN {
    static constexpr int kMaxColumns = 24;

    BYTE bSpare{};
    double dTatamiSpacing{};      // row spacing
    BYTE bTatamiStitchLen10{};    // stitch length
    double dTatamiMinStitch{};    // shortest stitch
    double dTatamiRandom{};       // parameter of return style 2, sub-style 3
    BYTE bTatamiReturnMode{};     // return style 0, 1 or 2
    double dTatamiTurnInset{};
    double dTatamiSpare{};
    BYTE bTatamiOffsetMode{};     // sub-style of return style 2
    double dTatamiOffsetA{};
    double dTatamiOffsetB{};
    BYTE bTatamiPatternRows{};    // pattern columns; readers use at most kMaxColumns
    double dTatamiPattern[kMaxColumns]{};  // column offsets, fractions of the stitch length
    double dTatamiSplitAngle{};   // radians
    BYTE bTatamiRowOrder[8]{};    // parameters of return style 1

    // The factory values, then the column table of "default.ptn" in the program folder's
    // TatamiPattern folder (read again on every call).
    void SetDefaults();
    // The column count that readers may use: bTatamiPatternRows, at most kMaxColumns.
    int ColumnCount() const { return bTatamiPatternRows < kMaxColumns ? bTatamiPatternRows : kMaxColumns; }
};

// Loads a pattern table file into the record's columns; false when it cannot be read (the record
// is then left as it was). Files shorter than six bytes count as missing.
bool g_LoadTatamiPatternFile(const CString& path, TATAMI_PATTERN& pattern);

// ---- sequin setting ---------------------------------------------------------------------------

struct SEQUIN_ENTRY {
    double dOuter = 0.0;  // outer diameter, mm
    double dInner = 0.0;  // hole diameter, mm
    int nFaceColor = 0;
    BYTE bShape = 0;
};

struct SEQUIN_STEP {
    BYTE bCode = 0;  // 0: the step is skipped
    int nCount = 0;
};

struct SEQUIN_PARAM {
    BYTE bStyle = 0;             // tack style 0-29
    double dAngle = 1.5707963267948966;               // spoke and bar angle, radians
    double dStyle29LenA = 4.0;   // mm
    double dStyle29LenB = 0.5;   // mm
    BYTE bCode = 0;              // sequin code 30-55, 56 a custom sequence
    double dSpacing = 0.0;       // between sequin centres, mm
    double dTackDistance = 0.0;  // tack points outside the sequin's edge, mm
    BYTE bDistribution = 0;      // 0-3
    BYTE bSplitCorners = 0;
    BYTE bField7 = 0;
    double dRunLength = 0.0;     // mm
    BYTE bField9 = 0;
    SEQUIN_ENTRY aSequins[15];
    SEQUIN_STEP aCustom[20];

};

// ---- FILL_PARAM -------------------------------------------------------------------------------

// A line record slot of the texture block.
struct LINE_SLOT {
    BYTE bOn = 0;
    BYTE aBytes[3] = {0, 0, 0};
    BYTE bKind = 0;
    double dWidth = 0.0;
    COLORREF clrLine = 0;
    CString strName;
};

// One underlay layer of the fill stitch library.
struct UNDERLAY_LAYER {
    BYTE bOn = 0;
    int nType = 0;
    double dEdgeDist1 = 0.0;
    double dEdgeDist2 = 0.0;
    double dEdgeDist3 = 0.0;
    double dRunStitchLen = 0.0;
    double dRunMinStitch = 0.0;
    double dRunStartOffset = 0.0;
    double dRunEndOffset = 0.0;
    double dZigzagSpacing = 0.0;
    double dZigzagStitchLen = 0.0;
    double dLayerAngle = 0.0;
    double dDblZigzagSpacing = 0.0;
    double dDblZigzagStitchLen = 0.0;
    double dLayerSpare = 0.0;
    double dCentreRunStitchLen = 0.0;
    int nEdgeSelect = 0;
    double dLayerTurnInset = 0.0;
    double dTatamiStitchLen = 0.0;
    double dTatamiSpacing = 0.0;
    double dTatamiAngle = 0.0;
    int nContourCount = 0;
    double dContourStitchLen = 0.0;
};

struct FILL_PARAM {
    // leading bytes: engine constants that only the reset sets
    BYTE bJumpStepMode{};
    BYTE bSplitMeasure{};       // not 0: jumps measured by the larger coordinate difference
    BYTE bPresetMax10{};        // longest stitch
    BYTE bPresetMin10{};        // shortest stitch
    BYTE bPresetShortJump10{};  // short jump step
    BYTE bPresetSplitRef10{};   // split reference length
    BYTE aPreset1[14]{};
    BYTE StitchLimit{};
    BYTE aPreset2[10]{};

    // density gradient
    BYTE bGradientOn{};
    BYTE bGradientStyle{};
    double dGradientMaxSpacing{};
    double dGradientMinSpacing{};

    // row-end offsets (sawtooth)
    BYTE bSawtoothOn{};
    BYTE bSawtoothSides{};  // 0 both ends, 1 start only, 2 end only
    BYTE bSawtoothRange{};
    double dSawtoothDepth{};
    int nSawtoothTypeA{};
    int nSawtoothTypeB{};
    int nSawtoothCountA{};
    int nSawtoothCountB{};
    double dSawtoothRatioA[10]{};
    double dSawtoothRatioB[10]{};
    double dSawtoothMaxA{};
    double dSawtoothMinA{};
    double dSawtoothRandomA{};
    double dSawtoothMaxB{};
    double dSawtoothMinB{};
    double dSawtoothRandomB{};
    int nSawtoothSpare{};
    double dSawtoothAmplitude{};

    // corners
    BYTE bMitreCornerOn{};
    double dMitreAngle{};  // degrees
    double dMitreOverlap{};
    BYTE bCapCornerOn{};
    double dCapAngle{};    // degrees
    double dCapOverlapRows{};
    BYTE bCapMaxLen10{};
    BYTE bOverlapCornerOn{};
    double dOverlapMaxAngle{};      // degrees
    double dOverlapMaxExtension{};  // percent

    // short stitches
    BYTE bShortOn{};
    BYTE bShortType{};
    double dShortSpacingRatio{};
    BYTE bShortMaxCount{};
    double dShortPercent[15]{};

    // further effect values
    BYTE bPassFlag1{};
    BYTE bPassFlag2{};
    CList<dPOINT> lstWork;
    BYTE aEffect1[2]{};
    double dEffect2{};
    BYTE aEffect3[4]{};
    BYTE aEffect4[2]{};
    double dEffect5[3]{};
    BYTE aEffect6[3]{};
    double dEffect7[3]{};

    // pull compensation
    BYTE bCompensateOn{};
    BYTE bCompensateType{};  // 0 both ends, 1 first end, 2 last end
    double dCompensateValue{};

    // underlay passes of the complex fill
    BYTE UnderlayOn{};
    double UnderlayInset[2]{};
    BYTE EdgeRun1On{};
    BYTE EdgeRun1Step{};
    double EdgeRun1Distance{};
    BYTE EdgeRun2On{};
    BYTE EdgeRun2Step{};
    double EdgeRun2Distance{};
    BYTE Tatami1On{};
    BYTE Tatami1Return{};
    double Tatami1Inset{};
    BYTE Tatami1StitchLength{};
    double Tatami1Spacing{};
    double Tatami1Angle{};  // degrees
    BYTE Tatami2On{};
    BYTE Tatami2Return{};
    double Tatami2Inset{};
    BYTE Tatami2StitchLength{};
    double Tatami2Spacing{};
    double Tatami2Angle{};
    BYTE Zigzag1On{};
    BYTE Zigzag1Spare{};
    double Zigzag1Spacing{};
    BYTE Zigzag1StitchLength{};
    BYTE Zigzag2On{};
    BYTE Zigzag2Spare{};
    double Zigzag2Spacing{};
    BYTE Zigzag2StitchLength{};
    BYTE UnderlayTail1[2]{};
    double UnderlayTailAngle{};
    double UnderlayTailSpacing{};
    BYTE UnderlayTail2[3]{};

    // underlay layers of the fill stitch library
    UNDERLAY_LAYER stLayer[2];

    // texture (flexible split)
    SPLIT_SET stFlex;
    double dFlexSizeX{};
    double dFlexSizeY{};
    double dFlexSpare[2]{};
    double dFlexRowSpacing{};
    double dFlexColSpacing{};
    double dFlexRowOffset{};
    double dFlexColOffset{};
    BYTE aFlexBytes[4]{};

    // line record slots; aLineSlot[0].bOn is the line-slot switch
    LINE_SLOT aLineSlot[20];

    // long stitches
    BYTE bJumpOn{};
    BYTE bJumpMaxStitch10{};
    BYTE bJumpLength10{};
    BYTE bJumpMeasure{};

    // user split lines, owned by the record
    BYTE bUserSplitOn{};
    BYTE bUserSplitAlternate{};
    CGroupLineList lstUserSplits;

    // Lists empty and every number 0; SetDefaults gives the working values.
    FILL_PARAM() = default;

    // The factory values; the user split lines are destroyed. The work and split-set lists are
    // left as they are.
    void SetDefaults();
};

// ---- STITCH_PARAM -----------------------------------------------------------------------------

struct SEQUIN_SIZE {
    double dSize = 0.0;
    double dFactor = 0.0;
    COLORREF clrColor = 0;
    BYTE bShape = 0;
};

struct SEQUIN_KIND {
    BYTE bCode = 0;
    int nCount = 0;
};

struct SEQUIN_THREAD {
    CString strName;
    CString strCode;
    CList<STITCH_PT> lstStitches;
};

struct STITCH_PARAM {
    // common
    BYTE bKind{};    // internal kind
    int nCommon1{};  // run length, hundredths of a millimetre
    int nCommon2{};  // mid-path distance
    int nCommon3{};  // mid-path random

    // run block
    BYTE bRunKind{};
    double dRunLen{};
    BYTE bRunVariable{};
    double dRunMinLen{};
    double dRunChord{};
    int nRunRepeat{};
    double dRunRotateDist{};
    int nRunOffsetRatio{};
    BYTE bRunOffsetOn{};
    int nRunOffsetType{};
    double dRunOffsetDist{};
    BYTE bRunKeepVertices{};
    int nRunRandom{};
    int nRunSwing{};
    double dRunMaxRatio{};
    double dRunMinRatio{};
    double dRunRandomFactor{};
    double dTripleLen{};
    BYTE bTripleVariable{};
    double dTripleMinLen{};
    double dTripleChord{};
    BYTE bTripleRepeat{};
    double dTripleSwingSpacing{};
    double dTripleSwingOffset{};
    BYTE bTripleInterval{};
    double dReturnLen{};
    double dReturnMinLen{};
    double dReturnChord{};
    BYTE bTripleRepeatType{};
    BYTE bReturnCount{};
    double dReturnThickness{};
    double dReturnOverlap{};
    double dRopeSpacing{};
    double dRopeAngle{};
    double dRopeThickness{};
    double dRopeGroupThickness{};
    BYTE bRopeKind{};
    BYTE bMotifRunMode{};
    CList<STITCH_PT> lstMotifRunStitches;
    double dMotifRunWidth{};
    double dMotifRunHeight{};
    double dMotifRunSpacing{};
    BYTE bMotifRunKeepFirst{};
    BYTE bMotifRunKeepLast{};
    BYTE bMotifRunArrangeH{};
    BYTE bMotifRunArrangeV{};
    BYTE bMotifRunFirework{};
    BYTE bMotifRunDensityType{};
    BYTE bMotifRunSpare{};
    double dMotifRunDensity{};

    // satin and zigzag
    BYTE bSatinSpare{};
    BYTE ZigzagStitchLength{};
    BYTE bVariantGap10{};    // close-stitch distance
    BYTE bKindVariant{};     // 0 satin, 1 zigzag
    double dSatinSpacing{};
    double dZigzagSpacing{};
    BYTE bSatinInterval{};
    BYTE bSatinRepeat{};
    BYTE bZigzagRepeat{};
    BYTE aSatinBytes[3]{};
    BYTE bSatinAutoSplit{};
    int nSatinSplitLen{};
    int nSatinMinStitch{};
    BYTE aZigzagBytes1[2]{};
    double dZigzagValues[2]{};
    BYTE aZigzagBytes2[6]{};
    BYTE bZigzagWave{};
    int nZigzagWaveCount{};  // W of the wave passes
    int nZigzagInterval{};   // I of the wave passes
    int nBacklashType{};
    int nBacklashOnA{};
    int nBacklashPosA{};
    int nBacklashValueA{};
    int nBacklashOnB{};
    int nBacklashPosB{};
    int nBacklashValueB{};

    // tatami
    TATAMI_PATTERN TatamiPattern;

    // E-stitch
    BYTE bEStitchSpare{};
    BYTE bEStitchRuns{};
    double dEStitchSpacing{};
    BYTE aEStitchBytes1[4]{};
    BYTE bEStitchFlag{};
    BYTE aEStitchBytes2[2]{};
    double dEStitchValues[4]{};

    // grid
    BYTE bGridPointType{};
    double dGridSpacing{};
    BYTE bGridStitchLen10{};
    BYTE GridTwoPasses{};
    double dGridAngle2{};  // degrees

    // further values
    BYTE bMisc1{};
    double dMisc2{};
    BYTE aMisc3[2]{};
    double dMisc4{};
    BYTE aMisc5[2]{};
    double dMisc6{};
    BYTE aMisc7[2]{};
    double dMisc8{};
    int nMisc9{};
    BYTE aMisc10[2]{};

    // motif fill
    BYTE bMotifMode{};
    BYTE bMotifHeader{};
    CList<STITCH_PT> lstMotifStitches;
    double dMotifWidth{};
    double dMotifHeight{};
    double dMotifSpare{};
    double dMotifSpacingH{};
    double dMotifSpacingV{};
    BYTE bMotifSpare{};
    BYTE bMotifArrangeH{};
    BYTE bMotifArrangeV{};

    // pattern repeat split
    BYTE bPatternShape{};
    SPLIT_SET stPattern;
    double dPatternSizeX{};
    double dPatternSizeY{};
    double dPatternRowSpacing{};
    double dPatternColSpacing{};
    double dPatternRowOffset{};
    double dPatternColOffset{};
    double dPatternSpacing{};
    BYTE bPatternStitchLen10{};
    BYTE bPatternMinStitch10{};
    double dPatternOffset{};
    double dPatternRandom{};
    BYTE bPatternSpare{};

    // straight lines
    double dLineSpacing{};
    BYTE bLineStitchLen10{};

    // contour
    BYTE bContourStitchLen10{};
    double dContourSpacing{};
    BYTE bContourSpare{};
    BYTE bContourShortest10{};
    double dContourOffset{};
    double dContourRandom{};
    BYTE bContourTipType{};
    double dContourChisel{};
    BYTE bContourChordOn{};
    BYTE bContourMinStitch10{};
    double dContourChordSpacing{};

    // further values
    BYTE aMore1[2]{};
    double dMore2{};
    BYTE aMore3[4]{};
    BYTE aMore4[2]{};
    double dMore5{};
    BYTE aMore6[4]{};
    double dMore7[3]{};
    BYTE bMore8{};
    double dMore9[6]{};

    // kind 15
    double dKind15Spacing{};
    BYTE aKind15Bytes1[2]{};
    double dKind15Spacing2{};
    BYTE aKind15Bytes2[2]{};
    double dKind15Angle{};  // radians
    double dKind15Values1[2]{};
    BYTE bKind15Byte{};
    double dKind15Values2[2]{};

    // sequin sizes
    BYTE aSequinSizeBytes1[3]{};
    double dSequinSize{};
    BYTE aSequinSizeBytes2[2]{};
    SEQUIN_SIZE aSequinSizes[4];

    // sequin kinds
    SEQUIN_KIND aSequinKinds[20];

    // custom pattern
    BYTE aCustomBytes1[2]{};
    SEQUIN_SIZE aCustomSizes[4];
    CString strCustomName;
    BYTE bCustomByte{};
    int nCustomValue{};
    BYTE aCustomBytes2[2]{};

    // the three sequin threads
    SEQUIN_THREAD stThread1;
    BYTE aThread1Bytes1[4]{};
    int aThread1Values1[6]{};
    int aThread1Values2[3]{};
    BYTE aThread1Bytes2[3]{};
    int nThread1Value3{};
    BYTE aThread1Bytes3[2]{};
    BYTE bThread1Flag{};
    BYTE aThread1Bytes4[2]{};
    SEQUIN_THREAD stThread2;
    int aThread2Values[3]{};
    BYTE aThread2Bytes[3]{};
    SEQUIN_THREAD stThread3;
    int aThread3Values[6]{};

    // the run library's sequin setting (constructor values only)
    SEQUIN_PARAM stSequin;

    // Lists and strings empty, every number 0 but the sequin setting's own values.
    STITCH_PARAM() = default;

    // The factory values; the tatami pattern re-reads "default.ptn". Lists are left as they are.
    void SetDefaults();
};
