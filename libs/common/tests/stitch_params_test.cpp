/*
 * Checks the default values that SetDefaults writes into the fill and stitch parameter records. A
 * record is flattened in a fixed field order to a list of doubles and compared, position by
 * position, with a list written out by hand, so the Flatten and Expected functions must change
 * together. Part of the defaults comes from a pattern table on disk, and the StitchParams fixture
 * therefore gives its tests a program folder of their own. Global new and delete are replaced for
 * the whole test program so that one test can see which pointers a reset frees.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "afxpath.h"
#include "common/stitchparam.h"

// Records the pointers freed while tracking is on, to see that the user split lines are freed.
namespace {
bool g_track = false;
// Points to a set owned by the running test. Being null from the start, it keeps deletes outside
// that test from being recorded.
std::set<void*>* g_freed = nullptr;
}  // namespace

// Tracking is off during the insert because a delete made by the set itself would come back here.
// The pointer is noted before the memory is released.
void operator delete(void* p) noexcept {
    if (g_track && g_freed) {
        g_track = false;
        g_freed->insert(p);
        g_track = true;
    }
    std::free(p);
}
// Compilers may pick the sized form for an ordinary delete expression, so it has to pass through
// the recording form as well.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
// Memory must come from malloc because the delete above hands it to free. A request for 0 bytes
// asks for 1, since malloc(0) may return null and would look like a failed allocation.
void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

namespace {

// Half of pi, not two pi.
const double kPi2 = 1.5707963267948966;

// Every value of the records in field order, numbers as doubles.
struct Flat {
    std::vector<double> v;
    template <class T>
    void operator()(const T& x) { v.push_back((double)x); }
    // For an array argument this overload is the more specialised one and wins, so an array field
    // adds one value per element. Expected lists must therefore spell out all elements.
    template <class T, size_t N>
    void operator()(const T (&a)[N]) {
        for (const T& x : a) v.push_back((double)x);
    }
};

// Shared by the stitch record and the tests that look at a TATAMI_PATTERN alone. The array
// dTatamiPattern comes after twelve single values, the last of which is the column count.
void FlattenTatami(Flat& f, const TATAMI_PATTERN& t) {
    f(t.bSpare); f(t.dTatamiSpacing); f(t.bTatamiStitchLen10); f(t.dTatamiMinStitch); f(t.dTatamiRandom);
    f(t.bTatamiReturnMode); f(t.dTatamiTurnInset); f(t.dTatamiSpare); f(t.bTatamiOffsetMode);
    f(t.dTatamiOffsetA); f(t.dTatamiOffsetB); f(t.bTatamiPatternRows); f(t.dTatamiPattern);
    f(t.dTatamiSplitAngle); f(t.bTatamiRowOrder);
}

// Gives 23 values per layer, and FlattenFill calls it once for each of the two layers.
void FlattenLayer(Flat& f, const UNDERLAY_LAYER& l) {
    f(l.bOn); f(l.nType); f(l.dEdgeDist1); f(l.dEdgeDist2); f(l.dEdgeDist3); f(l.dRunStitchLen);
    f(l.dRunMinStitch); f(l.dRunStartOffset); f(l.dRunEndOffset); f(l.dZigzagSpacing); f(l.dZigzagStitchLen);
    f(l.dLayerAngle); f(l.dDblZigzagSpacing); f(l.dDblZigzagStitchLen); f(l.dLayerSpare);
    f(l.dCentreRunStitchLen); f(l.nEdgeSelect); f(l.dLayerTurnInset); f(l.dTatamiStitchLen);
    f(l.dTatamiSpacing); f(l.dTatamiAngle); f(l.nContourCount); f(l.dContourStitchLen);
}

// The order of these calls gives the numbers in ExpectedFill their meaning. A field added here
// needs its value at the same position there, and a field left out of both goes unchecked. Names
// and the list of user split lines are no numbers and are checked in the tests themselves.
std::vector<double> FlattenFill(const FILL_PARAM& p) {
    Flat f;
    f(p.bJumpStepMode); f(p.bSplitMeasure); f(p.bPresetMax10); f(p.bPresetMin10); f(p.bPresetShortJump10);
    f(p.bPresetSplitRef10); f(p.aPreset1); f(p.StitchLimit); f(p.aPreset2);
    f(p.bGradientOn); f(p.bGradientStyle); f(p.dGradientMaxSpacing); f(p.dGradientMinSpacing);
    f(p.bSawtoothOn); f(p.bSawtoothSides); f(p.bSawtoothRange); f(p.dSawtoothDepth); f(p.nSawtoothTypeA);
    f(p.nSawtoothTypeB); f(p.nSawtoothCountA); f(p.nSawtoothCountB); f(p.dSawtoothRatioA);
    f(p.dSawtoothRatioB); f(p.dSawtoothMaxA); f(p.dSawtoothMinA); f(p.dSawtoothRandomA); f(p.dSawtoothMaxB);
    f(p.dSawtoothMinB); f(p.dSawtoothRandomB); f(p.nSawtoothSpare); f(p.dSawtoothAmplitude);
    f(p.bMitreCornerOn); f(p.dMitreAngle); f(p.dMitreOverlap); f(p.bCapCornerOn); f(p.dCapAngle);
    f(p.dCapOverlapRows); f(p.bCapMaxLen10); f(p.bOverlapCornerOn); f(p.dOverlapMaxAngle);
    f(p.dOverlapMaxExtension);
    f(p.bShortOn); f(p.bShortType); f(p.dShortSpacingRatio); f(p.bShortMaxCount); f(p.dShortPercent);
    f(p.bPassFlag1); f(p.bPassFlag2); f(p.aEffect1); f(p.dEffect2); f(p.aEffect3); f(p.aEffect4);
    f(p.dEffect5); f(p.aEffect6); f(p.dEffect7);
    f(p.bCompensateOn); f(p.bCompensateType); f(p.dCompensateValue);
    f(p.UnderlayOn); f(p.UnderlayInset); f(p.EdgeRun1On); f(p.EdgeRun1Step); f(p.EdgeRun1Distance);
    f(p.EdgeRun2On); f(p.EdgeRun2Step); f(p.EdgeRun2Distance); f(p.Tatami1On); f(p.Tatami1Return);
    f(p.Tatami1Inset); f(p.Tatami1StitchLength); f(p.Tatami1Spacing); f(p.Tatami1Angle); f(p.Tatami2On);
    f(p.Tatami2Return); f(p.Tatami2Inset); f(p.Tatami2StitchLength); f(p.Tatami2Spacing); f(p.Tatami2Angle);
    f(p.Zigzag1On); f(p.Zigzag1Spare); f(p.Zigzag1Spacing); f(p.Zigzag1StitchLength); f(p.Zigzag2On);
    f(p.Zigzag2Spare); f(p.Zigzag2Spacing); f(p.Zigzag2StitchLength); f(p.UnderlayTail1);
    f(p.UnderlayTailAngle); f(p.UnderlayTailSpacing); f(p.UnderlayTail2);
    FlattenLayer(f, p.stLayer[0]);
    FlattenLayer(f, p.stLayer[1]);
    f(p.stFlex.bOn); f(p.stFlex.bType); f(p.dFlexSizeX); f(p.dFlexSizeY); f(p.dFlexSpare);
    f(p.dFlexRowSpacing); f(p.dFlexColSpacing); f(p.dFlexRowOffset); f(p.dFlexColOffset); f(p.aFlexBytes);
    // A slot gives seven values, as aBytes holds three. Its strName is left out because it cannot
    // be cast to double.
    for (const LINE_SLOT& s : p.aLineSlot) {
        f(s.bOn); f(s.aBytes); f(s.bKind); f(s.dWidth); f(s.clrLine);
    }
    f(p.bJumpOn); f(p.bJumpMaxStitch10); f(p.bJumpLength10); f(p.bJumpMeasure);
    f(p.bUserSplitOn); f(p.bUserSplitAlternate);
    return f.v;
}

// The round brackets matter: Rep(10, 0.22) is ten values of 0.22, while braces would make a list
// of the two numbers.
std::vector<double> Rep(int n, double v) { return std::vector<double>(n, v); }

// Joins the parts in the order given, so the groups of an expected list can be kept apart by
// topic.
std::vector<double> Cat(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> r;
    for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

// Counterpart of FlattenFill, group by group. For example, the gradient row {0, 0, 2.0, 0.4} reads
// as off, style 0, a maximum spacing of 2.0 and a minimum of 0.4.
std::vector<double> ExpectedFill() {
    std::vector<double> slots = {0, 0, 0, 0, 0, 0.0, 0};  // slot 0: constructed
    // Slots 1 to 19 all get the same values, while slot 0 keeps what its constructor set. In a
    // slot, 255 is bOn, then come three bytes, the kind 2, the width 3.0 and the colour.
    for (int i = 1; i < 20; ++i) slots.insert(slots.end(), {255, 0, 0, 1, 2, 3.0, (double)0x00FFFF00});
    // The two layer rows are not copies: dDblZigzagStitchLen is 12.1 in the first and 5.0 in the
    // second, and dLayerSpare is 90.0 and then 12.1. Merging them into one shared row would break
    // the comparison.
    return Cat({
        // leading bytes
        {0, 0, 121, 3, 30, 70, 1, 1, 120, 0, 1, 1, 60, 0, 0, 1, 0, 20, 0, 0, 121, 3, 30, 70, 0, 0, 60, 0, 1, 0, 20},
        // gradient
        {0, 0, 2.0, 0.4},
        // row-end offsets
        {0, 0, 2, 3.0, 0, 0, 2, 2}, Rep(10, 0.22), Rep(10, 0.22), {-0.11, -0.33, 0.25, -0.11, -0.33, 0.25, 0, 0.0},
        // corners
        {1, 75.0, 0.5, 0, 45.0, 1.0, 80, 0, 95.0, 200.0},
        // short stitches
        {1, 1, 0.5, 5, 0.8, 0.85, 0.72, 0.7, 0.9, 0.7, 0.7, 0.9, 0.8, 0.7, 0.7, 0.87, 0.65, 0.83, 0.7},
        // further effect values
        {0, 0, 0, 2, 2.8, 0, 20, 30, 1, 2, 1, 0.0, 3.6, 1.8, 0, 0, 0, 0.0, 0.0, 0.0},
        // extension
        {0, 0, 0.18},
        // underlay
        {0, 0.8, 0.8, 0, 40, 0.6, 0, 40, 0.6, 0, 0, 0.8, 40, 3.0, 90.0, 0, 0, 0.8, 40, 3.0, 90.0,
         0, 0, 3.0, 40, 0, 0, 3.0, 40, 0, 2, 90.0, 3.0, 0, 40, 1},
        // layers
        {0, 0, 0.2, 0.2, 0.2, 2.2, 0.8, 0.0, 0.0, 3.0, 5.0, 90.0, 3.0, 12.1, 90.0, 2.2, 0, 0.8, 4.0, 3.0, 90.0, 4, 2.2},
        {0, 0, 0.2, 0.2, 0.2, 2.2, 0.8, 0.0, 0.0, 3.0, 5.0, 90.0, 3.0, 5.0, 12.1, 2.2, 0, 0.8, 4.0, 3.0, 90.0, 4, 2.2},
        // texture
        {0, 0, 6.0, 6.0, 0.0, 0.0, 6.0, 6.0, 0.0, 0.0, 0, 1, 1, 2},
        slots,
        // long stitches, user split
        {1, 121, 70, 1, 0, 0},
    });
}

// Follows the same rule as FlattenFill, with ExpectedStitch as its counterpart. The names, the
// thread codes and stSequin are not included, so StitchDefaultsInOrder checks them one by one.
std::vector<double> FlattenStitch(const STITCH_PARAM& p) {
    Flat f;
    f(p.bKind); f(p.nCommon1); f(p.nCommon2); f(p.nCommon3);
    f(p.bRunKind); f(p.dRunLen); f(p.bRunVariable); f(p.dRunMinLen); f(p.dRunChord); f(p.nRunRepeat);
    f(p.dRunRotateDist); f(p.nRunOffsetRatio); f(p.bRunOffsetOn); f(p.nRunOffsetType); f(p.dRunOffsetDist);
    f(p.bRunKeepVertices); f(p.nRunRandom); f(p.nRunSwing); f(p.dRunMaxRatio); f(p.dRunMinRatio);
    f(p.dRunRandomFactor); f(p.dTripleLen); f(p.bTripleVariable); f(p.dTripleMinLen); f(p.dTripleChord);
    f(p.bTripleRepeat); f(p.dTripleSwingSpacing); f(p.dTripleSwingOffset); f(p.bTripleInterval);
    f(p.dReturnLen); f(p.dReturnMinLen); f(p.dReturnChord); f(p.bTripleRepeatType); f(p.bReturnCount);
    f(p.dReturnThickness); f(p.dReturnOverlap); f(p.dRopeSpacing); f(p.dRopeAngle); f(p.dRopeThickness);
    f(p.dRopeGroupThickness); f(p.bRopeKind); f(p.bMotifRunMode); f(p.dMotifRunWidth); f(p.dMotifRunHeight);
    f(p.dMotifRunSpacing); f(p.bMotifRunKeepFirst); f(p.bMotifRunKeepLast); f(p.bMotifRunArrangeH);
    f(p.bMotifRunArrangeV); f(p.bMotifRunFirework); f(p.bMotifRunDensityType); f(p.bMotifRunSpare);
    f(p.dMotifRunDensity);
    f(p.bSatinSpare); f(p.ZigzagStitchLength); f(p.bVariantGap10); f(p.bKindVariant); f(p.dSatinSpacing);
    f(p.dZigzagSpacing); f(p.bSatinInterval); f(p.bSatinRepeat); f(p.bZigzagRepeat); f(p.aSatinBytes);
    f(p.bSatinAutoSplit); f(p.nSatinSplitLen); f(p.nSatinMinStitch); f(p.aZigzagBytes1); f(p.dZigzagValues);
    f(p.aZigzagBytes2); f(p.bZigzagWave); f(p.nZigzagWaveCount); f(p.nZigzagInterval); f(p.nBacklashType);
    f(p.nBacklashOnA); f(p.nBacklashPosA); f(p.nBacklashValueA); f(p.nBacklashOnB); f(p.nBacklashPosB);
    f(p.nBacklashValueB);
    // The tatami block sits between the satin and E-stitch values, and ExpectedStitch inserts
    // ExpectedTatami at the same place.
    FlattenTatami(f, p.TatamiPattern);
    f(p.bEStitchSpare); f(p.bEStitchRuns); f(p.dEStitchSpacing); f(p.aEStitchBytes1); f(p.bEStitchFlag);
    f(p.aEStitchBytes2); f(p.dEStitchValues);
    f(p.bGridPointType); f(p.dGridSpacing); f(p.bGridStitchLen10); f(p.GridTwoPasses); f(p.dGridAngle2);
    f(p.bMisc1); f(p.dMisc2); f(p.aMisc3); f(p.dMisc4); f(p.aMisc5); f(p.dMisc6); f(p.aMisc7); f(p.dMisc8);
    f(p.nMisc9); f(p.aMisc10);
    f(p.bMotifMode); f(p.bMotifHeader); f(p.dMotifWidth); f(p.dMotifHeight); f(p.dMotifSpare);
    f(p.dMotifSpacingH); f(p.dMotifSpacingV); f(p.bMotifSpare); f(p.bMotifArrangeH); f(p.bMotifArrangeV);
    f(p.bPatternShape); f(p.dPatternSizeX); f(p.dPatternSizeY); f(p.dPatternRowSpacing);
    f(p.dPatternColSpacing); f(p.dPatternRowOffset); f(p.dPatternColOffset); f(p.dPatternSpacing);
    f(p.bPatternStitchLen10); f(p.bPatternMinStitch10); f(p.dPatternOffset); f(p.dPatternRandom);
    f(p.bPatternSpare);
    f(p.dLineSpacing); f(p.bLineStitchLen10);
    f(p.bContourStitchLen10); f(p.dContourSpacing); f(p.bContourSpare); f(p.bContourShortest10);
    f(p.dContourOffset); f(p.dContourRandom); f(p.bContourTipType); f(p.dContourChisel);
    f(p.bContourChordOn); f(p.bContourMinStitch10); f(p.dContourChordSpacing);
    f(p.aMore1); f(p.dMore2); f(p.aMore3); f(p.aMore4); f(p.dMore5); f(p.aMore6); f(p.dMore7); f(p.bMore8);
    f(p.dMore9);
    f(p.dKind15Spacing); f(p.aKind15Bytes1); f(p.dKind15Spacing2); f(p.aKind15Bytes2); f(p.dKind15Angle);
    f(p.dKind15Values1); f(p.bKind15Byte); f(p.dKind15Values2);
    f(p.aSequinSizeBytes1); f(p.dSequinSize); f(p.aSequinSizeBytes2);
    // Four values per size, with the colour as a plain number. The custom sizes below use the same
    // layout, so their expected rows can be read the same way.
    for (const SEQUIN_SIZE& s : p.aSequinSizes) { f(s.dSize); f(s.dFactor); f(s.clrColor); f(s.bShape); }
    for (const SEQUIN_KIND& k : p.aSequinKinds) { f(k.bCode); f(k.nCount); }
    f(p.aCustomBytes1);
    for (const SEQUIN_SIZE& s : p.aCustomSizes) { f(s.dSize); f(s.dFactor); f(s.clrColor); f(s.bShape); }
    f(p.bCustomByte); f(p.nCustomValue); f(p.aCustomBytes2);
    f(p.aThread1Bytes1); f(p.aThread1Values1); f(p.aThread1Values2); f(p.aThread1Bytes2);
    f(p.nThread1Value3); f(p.aThread1Bytes3); f(p.bThread1Flag); f(p.aThread1Bytes4);
    f(p.aThread2Values); f(p.aThread2Bytes); f(p.aThread3Values);
    return f.v;
}

// Describes the result without a pattern file: a column count of 1 and 24 offsets of 0. The tests
// that use it must not write default.ptn first.
std::vector<double> ExpectedTatami() {
    return Cat({{0, 0.4, 40, 0.4, 0.0, 1, 0.8, 0.5, 0, 0.25, 0.25, 1}, Rep(24, 0.0), {kPi2, 0, 1, 8, 8, 8, 8, 8, 8}});
}

std::vector<double> ExpectedStitch() {
    // Twenty pairs of code and count: (30, 1), (31, 1) and then eighteen times (0, 0).
    std::vector<double> kinds = {30, 1, 31, 1};
    for (int i = 2; i < 20; ++i) kinds.insert(kinds.end(), {0, 0});
    // To find a field, count along FlattenStitch. The first row is bKind 3 followed by the three
    // common values 250, 60 and 0, and the run block then starts with kind 0 and length 25.0.
    return Cat({
        {3, 250, 60, 0},
        // run block (the keep-vertices byte has no listed value: 0)
        {0, 25.0, 0, 8.0, 0.07, 1, 10.0, 50, 0, 0, 10.0, 0, 0, 0, -0.2, -0.33, 0.25, 25.0, 0, 8.0, 0.07, 3, 2.0,
         0.5, 0, 25.0, 8.0, 0.07, 0, 1, 2.0, 0.5, 25.0, 50.0, 20.0, 2.0, 1, 0, 4.0, 4.0, 40.0, 1, 1, 1, 0, 0, 0, 0,
         0.3},
        // satin and zigzag
        {0, 121, 3, 0, 0.4, 2.0, 0, 1, 1, 1, 0, 70, 0, 700, 40, 0, 2, 3.0, 3.0, 1, 1, 1, 1, 1, 1, 1, 0, 3,
         0, 1, 2, 5, 0, 2, 5},
        ExpectedTatami(),
        // E-stitch
        {0, 1, 0.5, 70, 1, 121, 1, 1, 0, 20, 4.0, 6.0, 2.0, 1.0},
        // grid
        {2, 1.8, 20, 1, 90.0},
        // further values
        {0, 0.4, 25, 5, 1.0, 0, 8, 0.05, 0, 30, 10.0, 10, 5, 121},
        // motif
        {0, 20, 4.0, 4.0, 0.3, 4.0, 4.0, 1, 0, 0},
        // pattern
        {0, 6.0, 6.0, 6.0, 6.0, 0.0, 0.0, 0.4, 40, 4, 0.25, 0.0, 0},
        // straight line
        {1.6, 20},
        // contour
        {40, 0.4, 121, 3, 0.25, 0.5, 0, 0.8, 1, 5, 0.05},
        // further values
        {1, 25, 0.0, 1, 1, 1, 1, 0, 100, 0.0, 15, 121, 3, 10, 2.0, 3.0, 0.7, 40, 0.4, 4.0, 0.7, 0.4, 4.0, 0.7},
        // kind 15
        {1.6, 40, 4, 1.6, 1, 0, kPi2, 4.0, 0.5, 30, 4.0, 0.2},
        // sequin sizes
        {0, 1, 2, 3.0, 1, 0, 3.0, 1.22, (double)0x00FF0000, 0, 5.0, 1.65, (double)0x000000FF, 0, 7.0, 1.65,
         (double)0x0000FF00, 0, 9.0, 2.0, (double)0x00FF00FF, 0},
        kinds,
        // custom pattern
        {0, 0, 3.0, 1.22, (double)0x00FF6633, 0, 5.0, 1.65, (double)0x000066FF, 0, 7.0, 1.65, (double)0x0000FFFF, 0,
         9.0, 2.0, (double)0x00FF00FF, 0, 2, 75, 0, 0},
        // sequin threads
        {0, 0, 0, 1, 250, 500, 50, 40, 400, 1210, 90, 300, 0, 0, 0, 0, 250, 0, 0, 1, 0, 0},
        {400, 500, 50, 0, 0, 0},
        {400, 500, 50, 40, 400, 1210},
    });
}

void ExpectSame(const std::vector<double>& got, const std::vector<double>& want) {
    // Lists of different length are not compared further, as the loop would index past the shorter
    // one and shifted values would say nothing. The fatal check leaves just this helper, and the
    // calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    // The comparison is exact, which works for defaults assigned from the same literals. A default
    // reached by arithmetic could miss by its last bit. The printed index is the position in the
    // flatten order.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "value " << i;
}

// A program folder of the test's own, with or without a pattern table file.
class StitchParams : public ::testing::Test {
protected:
    // The folder carries the name of the running test, so tests of this fixture do not see each
    // other's pattern file. Remains of an aborted run are removed first, because a leftover
    // default.ptn would change the defaults. The TatamiPattern subfolder must exist before
    // WritePattern can create a file in it.
    void SetUp() override {
        const char* out = std::getenv("NRV_TEST_OUTPUT");
        dir_ = std::filesystem::path(out ? out : "/tmp") /
               ("stitch_params_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "TatamiPattern");
        AfxSetProgramFolderOverride(CString::FromUtf8(dir_.string()));
    }
    // Runs after a failed assertion too. The override is replaced before the folder is deleted, so
    // it does not name a folder that is gone.
    void TearDown() override {
        AfxSetProgramFolderOverride(CString());
        std::filesystem::remove_all(dir_);
    }
    // Mode "wb" cuts an existing file to nothing, so a second call replaces the table completely.
    // An empty vector leaves a file of zero length, which is a different case from a missing file.
    void WritePattern(const std::vector<unsigned char>& bytes) {
        FILE* f = std::fopen((dir_ / "TatamiPattern" / "default.ptn").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Set in SetUp, and used by WritePattern and TearDown.
    std::filesystem::path dir_;
};

TEST_F(StitchParams, FillDefaultsInOrder) {
    FILL_PARAM p;
    p.SetDefaults();
    // The first slot's name is expected to stay empty, in line with its zero values, while the
    // other nineteen share one name.
    ExpectSame(FlattenFill(p), ExpectedFill());
    EXPECT_EQ(p.aLineSlot[0].strName, CString());
    for (int i = 1; i < 20; ++i) EXPECT_EQ(p.aLineSlot[i].strName, CString(L"3mm"));
}

TEST_F(StitchParams, StitchDefaultsInOrder) {
    STITCH_PARAM p;
    p.SetDefaults();
    // No pattern file has been written at this point, so the tatami part must match the values for
    // a missing table.
    ExpectSame(FlattenStitch(p), ExpectedStitch());
    EXPECT_EQ(p.strCustomName, CString(L"Custom pattern"));
    EXPECT_EQ(p.stThread1.strName, CString(L"SequinThread"));
    EXPECT_EQ(p.stThread1.strCode, CString(L"B12-3"));
    EXPECT_EQ(p.stThread2.strCode, CString(L"C01-1"));
    EXPECT_EQ(p.stThread3.strCode, CString(L"C01-1"));
    // The sequin setting keeps its constructor values.
    EXPECT_EQ(p.stSequin.dAngle, kPi2);
    EXPECT_EQ(p.stSequin.dStyle29LenA, 4.0);
    EXPECT_EQ(p.stSequin.dStyle29LenB, 0.5);
    EXPECT_EQ(p.stSequin.bCode, 0);
    EXPECT_EQ(p.stSequin.aSequins[14].dOuter, 0.0);
    EXPECT_EQ(p.stSequin.aCustom[19].nCount, 0);
}

// Gives the tests of defaults their meaning: as the flattened fields start at 0, a non-zero value
// found there later was written by SetDefaults. stSequin is outside the flattened list and does
// start with non-zero values.
TEST_F(StitchParams, ConstructedRecordsAreZero) {
    FILL_PARAM f;
    for (double v : FlattenFill(f)) EXPECT_EQ(v, 0.0);
    STITCH_PARAM s;
    for (double v : FlattenStitch(s)) EXPECT_EQ(v, 0.0);
}

TEST_F(StitchParams, ResetFreesUserSplitLines) {
    FILL_PARAM p;
    p.bUserSplitOn = 1;
    std::set<void*> lines;
    for (int i = 0; i < 3; ++i) {
        GROUPLINE* g = new GROUPLINE;
        g->lstPoints.AddTail(dPOINT(i, i));
        // The list holds raw pointers and the record takes over the lines: nothing in this test
        // deletes them, the reset has to.
        p.lstUserSplits.AddTail(g);
        lines.insert(g);
    }
    // Made before the reset on purpose. If the copy shared its lines with p, the checks at the end
    // would read memory that is already freed.
    FILL_PARAM copy = p;  // a deep copy: its lines are its own
    std::set<void*> freed;
    g_freed = &freed;
    // The set is attached before tracking starts, and tracking stops before the set is detached.
    // Keeping the tracked stretch down to SetDefaults leaves out deletes made by the checks that
    // follow.
    g_track = true;
    p.SetDefaults();
    g_track = false;
    g_freed = nullptr;
    EXPECT_TRUE(p.lstUserSplits.IsEmpty());
    EXPECT_EQ(p.bUserSplitOn, 0);
    // The freed lines are looked up by address and never dereferenced. Other deletes made during
    // the reset may be in the set too, so the test asks whether it contains these three, not
    // whether it is equal.
    for (void* g : lines) EXPECT_TRUE(freed.count(g)) << "line not freed";
    ASSERT_EQ(copy.lstUserSplits.GetCount(), 3);
    // The third line was built from (2, 2), so the copy still holds its own data in the original
    // order.
    EXPECT_EQ(copy.lstUserSplits.GetTail()->lstPoints.GetHead().x, 2.0);
}

TEST_F(StitchParams, MissingPatternFileKeepsOneZeroColumn) {
    TATAMI_PATTERN t;
    // SetUp created the subfolder but no file in it, so the load finds nothing.
    t.SetDefaults();
    Flat f;
    FlattenTatami(f, t);
    ExpectSame(f.v, ExpectedTatami());
}

TEST_F(StitchParams, PatternFileCases) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        // For files of at least six bytes this is (size - 6) / 2 rounded down: 14 bytes give 4, 9
        // give 1 and 6 give 0. Shorter files give 1, the same as a missing file.
        int columns;
        std::vector<double> values;  // the first offsets; the rest stay 0
    };
    std::vector<unsigned char> big(60);
    // Even positions hold i / 2 + 1 and odd ones 0, so the bytes run 1, 0, 2, 0, 3, 0 and so on,
    // 30 pairs in all.
    for (int i = 0; i < 60; ++i) big[i] = (unsigned char)(i % 2 ? 0 : i / 2 + 1);  // pair i = (i + 1, 0)
    std::vector<double> bigValues;
    // Pair 0 is (1, 0) and stays 1.0, while pair 1 is (2, 0) and becomes 0.02, up to 0.24 for pair
    // 23. The list stops at 24 offsets although the file yields a column count of 27.
    for (int i = 0; i < 24; ++i) bigValues.push_back(i == 0 ? 1.0 : (i + 1) / 100.0);
    // The expected offsets agree with first byte + second byte / 100, divided by 100 once more
    // when the sum is above 1: (0, 50) gives 0.5, (1, 0) gives 1.0, (50, 0) gives 0.5 and (12, 50)
    // gives 12.5 / 100 = 0.125.
    Case cases[] = {
        // four pairs, then six bytes that are no values
        {"14 bytes", {50, 0, 0, 50, 1, 0, 12, 50, 9, 9, 9, 9, 9, 9}, 4, {0.5, 0.5, 1.0, 0.125, 0, 0}},
        // an odd count borrows its last byte from the trailing six
        {"9 bytes", {0, 25, 0, 75, 9, 9, 9, 9, 9}, 1, {0.25, 0.75, 0}},
        {"6 bytes", {1, 2, 3, 4, 5, 6}, 0, {0}},
        {"60 bytes", big, 27, bigValues},
        // shorter than six bytes: as if missing
        {"5 bytes", {50, 0, 50, 0, 9}, 1, {0, 0}},
        {"empty", {}, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePattern(c.bytes);
        // A new record for each case, so offsets that must be 0 cannot be left over from the case
        // before.
        TATAMI_PATTERN t;
        t.SetDefaults();
        EXPECT_EQ(t.bTatamiPatternRows, c.columns);
        for (size_t i = 0; i < c.values.size(); ++i) EXPECT_NEAR(t.dTatamiPattern[i], c.values[i], 1e-12) << i;
        // bTatamiPatternRows can hold more than the table has room for, 27 in the case of 60
        // bytes. ColumnCount stays within kMaxColumns, so it is the one to use as a loop limit
        // over the offsets.
        EXPECT_LE(t.ColumnCount(), TATAMI_PATTERN::kMaxColumns);
    }
}

TEST_F(StitchParams, PatternFileIsReadOnEveryReset) {
    STITCH_PARAM p;
    WritePattern({50, 0, 9, 9, 9, 9, 9, 9});
    p.SetDefaults();
    EXPECT_EQ(p.TatamiPattern.dTatamiPattern[0], 0.5);
    // A marker beyond the columns of both files. It must be 0 after the next reset, which shows
    // that the whole table is cleared and not just the loaded entries.
    p.TatamiPattern.dTatamiPattern[3] = 7.0;
    // Ten bytes give two columns, 0.2 and 0.4. The first file gave one column, so a table kept
    // from the first load would fail the checks below.
    WritePattern({0, 20, 0, 40, 9, 9, 9, 9, 9, 9});
    p.SetDefaults();
    EXPECT_EQ(p.TatamiPattern.bTatamiPatternRows, 2);
    EXPECT_DOUBLE_EQ(p.TatamiPattern.dTatamiPattern[0], 0.2);
    EXPECT_DOUBLE_EQ(p.TatamiPattern.dTatamiPattern[1], 0.4);
    EXPECT_EQ(p.TatamiPattern.dTatamiPattern[3], 0.0);
}

}  // namespace
