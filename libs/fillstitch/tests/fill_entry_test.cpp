#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../src/fill_decode.h"
#include "afxpath.h"
#include "fendral/libraryfiles.h"
#include "fill_test_util.h"
#include "tessaro/fillstitch.h"

using namespace tessaro;
namespace fs = std::filesystem;

namespace {

typedef CList<CTPoint, CTPoint> PointList;
typedef CTypedPtrList<CObList, CDefinedSplit*> SplitList;

PointList Line(std::initializer_list<CTPoint> pts) {
    PointList l;
    for (const CTPoint& p : pts) l.AddTail(p);
    return l;
}

// Copies of the records the decoder hands to the dispatch.
struct Decoded {
    // Stays 0 if the probe was never reached, in which case the other members hold only their
    // initial values.
    int calls = 0;
    FILL_PARAM params;
    STITCH_PARAM stitch;
    // Holds just the type, width and contours. The contours' First and Last are positions in the
    // list the probe was given, not in points, so they must not be followed after the call.
    FILL_REGION region;
    std::vector<dPOINT> points;
    // Sampled while the routine runs, because the switch is back at 0 once the creator returns.
    int randomSwitch = 0;
};

// Sends a fixed straight centre line through g_CreateCentricStitch and returns what the probe saw.
// The probe copies the records during the call, since it gets them by reference, and then adds the
// emit stitches to the routine's output. The creator's own output list is dropped.
Decoded Decode(CStitchFillType& fill, CStitchEffect& effect, SplitList* splits = nullptr,
               std::vector<STITCH_PT> emit = {}) {
    Decoded d;
    filltest::RoutineScope routines;
    filltest::InstallProbe(*routines, [&](CList<dPOINT>& pts, FILL_REGION& region, FILL_PARAM& params,
                                          STITCH_PARAM& stitch, CList<STITCH_PT>& out) {
        ++d.calls;
        d.params = params;
        d.stitch = stitch;
        d.region.bRegionType = region.bRegionType;
        d.region.dWidth = region.dWidth;
        for (POSITION p = region.lstContours.GetHeadPosition(); p;) d.region.lstContours.AddTail(region.lstContours.GetNext(p));
        d.points = filltest::Vec(pts);
        d.randomSwitch = g_RandomSwitch;
        for (const STITCH_PT& s : emit) out.AddTail(s);
    });
    SplitList none;
    PointList centre = Line({{0, 0}, {10000, 0}});
    CList<CStitchPos, CStitchPos> out;
    g_CreateCentricStitch(centre, splits ? *splits : none, CTPoint(0, 0), CTPoint(10000, 0), fill, effect, out, 0);
    return d;
}

// A program folder of the test's own, removed afterwards.
class ProgramFolder {
public:
    // The process id in the name keeps test programs running at the same time apart. Both
    // subfolders are made up front because the damaged files are written with std::ofstream, which
    // creates no folders.
    ProgramFolder() {
        m_root = fs::temp_directory_path() / ("tessaro_" + std::to_string(::getpid()));
        fs::create_directories(m_root / "pattern");
        fs::create_directories(m_root / "theme" / "default");
        AfxSetProgramFolderOverride(CString::FromUtf8(m_root.string()));
    }
    // The override is replaced before the tree is deleted, so the program folder does not go on
    // naming a removed path.
    ~ProgramFolder() {
        AfxSetProgramFolderOverride(CString());
        fs::remove_all(m_root);
    }
    fs::path m_root;
};

// The kind goes into m_bClosed, which carries more than open or closed: the tests store 0, 1, 10
// and 0x101 there. The caller owns the returned object.
CDefinedSplit* Split(std::initializer_list<CTPoint> pts, int kind) {
    auto* s = new CDefinedSplit;
    for (const CTPoint& p : pts) s->m_listPoint.AddTail(p);
    s->m_bClosed = kind;
    return s;
}

// Takes over the lines passed in and deletes them once the file is written, as a CObList does not
// delete the objects it points to. It returns void because ASSERT_EQ needs that, and a failed
// assert leaves only this helper, not the calling test.
void WritePattern(const CString& name, std::initializer_list<CDefinedSplit*> lines) {
    SplitList splits;
    for (CDefinedSplit* s : lines) splits.AddTail(s);
    ASSERT_EQ(g_CreatePatternFile(splits, name), 1);
    while (!splits.IsEmpty()) delete splits.RemoveHead();
}

}  // namespace

// Both records keep their constructed values and only the stitch type changes from row to row.
// Types 1 and 2 both decode to kind 3 and differ in the variant, 0 for satin and 1 for zigzag. The
// other kinds checked here are the type plus one, such as type 9 giving kind 10.
TEST(FillDecode, FactoryRecordsGiveTheDecoderDefaults) {
    CStitchFillType fill;
    CStitchEffect effect;
    struct Case {
        int type;
        std::function<void(const Decoded&)> check;
    } cases[] = {
        {1, [](const Decoded& d) {
             // The values in FILL_PARAM are checked in this row alone; the later rows look at the
             // stitch record.
             const FILL_PARAM& p = d.params;
             EXPECT_EQ(p.bJumpOn, 1);
             EXPECT_EQ(p.bJumpMaxStitch10, 121);
             EXPECT_EQ(p.bJumpLength10, 70);
             EXPECT_EQ(p.bSawtoothSides, 1);
             EXPECT_DOUBLE_EQ(p.dSawtoothDepth, 3.0);
             const double ratios[10] = {0.20, 0.33, 0.28, 0.24, 0.20, 0.23, 0.27, 0.33, 0.29, 0.25};
             for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(p.dSawtoothRatioA[i], ratios[i]) << i;
             EXPECT_DOUBLE_EQ(p.dSawtoothMinB, 0.33);
             EXPECT_DOUBLE_EQ(p.dSawtoothRandomB, 0.25);
             EXPECT_DOUBLE_EQ(p.dSawtoothAmplitude, 0.15);
             EXPECT_EQ(p.bShortOn, 1);
             EXPECT_DOUBLE_EQ(p.dShortPercent[14], 0.70);
             EXPECT_DOUBLE_EQ(p.dCompensateValue, 0.13);
             EXPECT_DOUBLE_EQ(p.stLayer[0].dRunMinStitch, 0.8);
             EXPECT_DOUBLE_EQ(p.stLayer[0].dDblZigzagStitchLen, 12.1);
             EXPECT_DOUBLE_EQ(p.stLayer[0].dLayerTurnInset, 0.8);
             EXPECT_DOUBLE_EQ(p.stLayer[0].dTatamiAngle, 90);
             EXPECT_DOUBLE_EQ(p.stLayer[1].dTatamiAngle, 135);
             EXPECT_DOUBLE_EQ(p.dFlexSizeX, 6.0);
             EXPECT_DOUBLE_EQ(p.dMitreAngle, 75);
             EXPECT_EQ(p.bCapMaxLen10, 80);
             EXPECT_DOUBLE_EQ(p.dOverlapMaxExtension, 200);
             EXPECT_EQ(d.stitch.bKind, 3);
             EXPECT_EQ(d.stitch.bKindVariant, 0);
             EXPECT_DOUBLE_EQ(d.stitch.dSatinSpacing, 0.4);
             EXPECT_EQ(d.stitch.nSatinSplitLen, 700);
             EXPECT_EQ(d.stitch.nBacklashPosA, 2);
             EXPECT_EQ(d.stitch.nCommon1, 120);
         }},
        {2, [](const Decoded& d) {
             EXPECT_EQ(d.stitch.bKind, 3);
             EXPECT_EQ(d.stitch.bKindVariant, 1);
             EXPECT_DOUBLE_EQ(d.stitch.dZigzagSpacing, 1.0);
             EXPECT_EQ(d.stitch.nZigzagInterval, 3);
         }},
        {3, [](const Decoded& d) {
             const TATAMI_PATTERN& t = d.stitch.TatamiPattern;
             EXPECT_EQ(d.stitch.bKind, 4);
             EXPECT_EQ(t.bTatamiStitchLen10, 30);
             // This angle is handed on in radians, 90 degrees being about 1.5708, whereas
             // dTatamiAngle in stLayer above keeps the plain numbers 90 and 135.
             EXPECT_DOUBLE_EQ(t.dTatamiSplitAngle, 90 * 0.017453292519943295);
             EXPECT_DOUBLE_EQ(t.dTatamiOffsetA, 0.33);
             EXPECT_DOUBLE_EQ(t.dTatamiPattern[0], 0.5);
             EXPECT_EQ(t.bTatamiRowOrder[2], 8);
         }},
        {6, [](const Decoded& d) {
             EXPECT_EQ(d.stitch.bKind, 7);
             EXPECT_EQ(d.stitch.bGridStitchLen10, 20);
         }},
        {9, [](const Decoded& d) {
             EXPECT_EQ(d.stitch.bKind, 10);
             EXPECT_DOUBLE_EQ(d.stitch.dMotifHeight, 8.96);
             EXPECT_EQ(d.stitch.bMotifHeader, 25);
         }},
        {10, [](const Decoded& d) {
             EXPECT_EQ(d.stitch.bKind, 11);
             EXPECT_EQ(d.stitch.bPatternStitchLen10, 40);
             EXPECT_EQ(d.stitch.bPatternMinStitch10, 4);
         }},
        {11, [](const Decoded& d) { EXPECT_EQ(d.stitch.bLineStitchLen10, 18); }},
        {12, [](const Decoded& d) {
             EXPECT_EQ(d.stitch.bKind, 13);
             EXPECT_EQ(d.stitch.bContourStitchLen10, 40);
             EXPECT_DOUBLE_EQ(d.stitch.dContourChisel, 0.8);
             EXPECT_EQ(d.stitch.bContourMinStitch10, 5);
             EXPECT_DOUBLE_EQ(d.stitch.dContourChordSpacing, 0.05);
             EXPECT_DOUBLE_EQ(d.stitch.dContourRandom, 0.5);
         }},
    };
    for (const Case& c : cases) {
        fill.m_nStitchType = c.type;
        Decoded d = Decode(fill, effect);
        // Stops here when the probe did not run exactly once, since the checks would otherwise
        // compare untouched initial values.
        ASSERT_EQ(d.calls, 1) << c.type;
        EXPECT_EQ(d.region.dWidth, 3.0) << c.type;
        c.check(d);
    }
}

// The value is divided by 10, cut towards zero and then limited to 0..255, so 305 gives 30 and 9
// gives 0. The limit has to act before the narrowing to BYTE: 2560 / 10 = 256 would become 0, and
// -40 / 10 = -4 would become 252.
TEST(FillDecode, TenthsBytesTruncateAndSaturate) {
    const struct {
        int in;
        BYTE out;
    } cases[] = {{305, 30}, {300, 30}, {2550, 255}, {2560, 255}, {2600, 255}, {9, 0}, {-40, 0}, {INT_MIN, 0}};
    for (const auto& c : cases) EXPECT_EQ(g_TenthsByte(c.in), c.out) << c.in;

    CStitchFillType fill;
    CStitchEffect effect;
    effect.m_Jump.m_nJumpLength = 2560;  // no longer wraps to a split step of 0
    fill.m_nStitchType = 3;
    fill.m_Tatami.m_nStitchLength = 305;
    // Runs the same conversion through the decoder, once for a length from the effect record and
    // once for one from the fill record.
    Decoded d = Decode(fill, effect);
    EXPECT_EQ(d.params.bJumpLength10, 255);
    EXPECT_EQ(d.stitch.TatamiPattern.bTatamiStitchLen10, 30);
}

TEST(FillEntry, UnsupportedTypesLeaveOutAloneAndSupportedOnesAppend) {
    filltest::RoutineScope routines;
    // The stitch is in the routine's units: 1.234 times 100 is 123.4, which comes back as 123.
    filltest::InstallProbe(*routines, [](CList<dPOINT>&, FILL_REGION&, FILL_PARAM&, STITCH_PARAM&,
                                         CList<STITCH_PT>& out) { out.AddTail(STITCH_PT(1.234, 2, 0, 1)); });
    CStitchFillType fill;
    CStitchEffect effect;
    SplitList splits;
    PointList centre = Line({{0, 0}, {10000, 0}}), e1 = Line({{0, 0}, {10000, 0}}), e2 = Line({{0, 500}, {10000, 500}});
    PointList pairs, empty;
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, -1}) {
        fill.m_nStitchType = type;
        // Must agree with the types the creators accept; a newly supported type has to be added
        // here as well.
        const bool supported = type == 1 || type == 2 || type == 3 || type == 4 || type == 6 || (type >= 9 && type <= 12);
        for (int creator = 0; creator < 3; ++creator) {
            CList<CStitchPos, CStitchPos> out;
            // A record already in the list shows that the creators append instead of clearing, and
            // that an unsupported type leaves the list as it was.
            out.AddTail(CStitchPos(7, 7));
            int r = creator == 0   ? g_CreateCentricStitch(centre, splits, {}, {}, fill, effect, out, 0)
                    : creator == 1 ? g_CreateTwainStitch(e1, e2, pairs, splits, {}, {}, fill, effect, out)
                                   : g_CreateOppoisteStitch(e1, e2, pairs, splits, {}, {}, fill, effect, out);
            EXPECT_EQ(r, supported ? 1 : 0) << type << "/" << creator;
            ASSERT_EQ(out.GetCount(), supported ? 2 : 1) << type << "/" << creator;
            EXPECT_EQ(out.GetHead().x, 7);
            // The first-stitch mark belongs to the first record added by the call, not to the head
            // of the list, so the older record keeps 0.
            EXPECT_EQ(out.GetHead().bFirst, 0);
            if (supported) {
                // One record: first 1, last 0; x back in design units, rounded.
                EXPECT_EQ(out.GetTail().x, 123);
                EXPECT_EQ(out.GetTail().bFirst, 1);
                EXPECT_EQ(out.GetTail().bLast, 0);
            }
        }
    }
    // Without both edges there is nothing to fill.
    fill.m_nStitchType = 1;
    // Type 1 is supported, so the 0 returned below comes from the empty edge, tried once on each
    // side.
    CList<CStitchPos, CStitchPos> out;
    EXPECT_EQ(g_CreateTwainStitch(empty, e2, pairs, splits, {}, {}, fill, effect, out), 0);
    EXPECT_EQ(g_CreateOppoisteStitch(e1, empty, pairs, splits, {}, {}, fill, effect, out), 0);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(FillEntry, TwoEdgeRegionHoldsEdgesAndPairLines) {
    filltest::RoutineScope routines;
    std::vector<GROUP_INFO> contours;
    std::vector<dPOINT> points;
    // The handler below captures nothing and reaches the vectors through these statics, which a
    // lambda may use without capture. They outlive the vectors, so they are set again on each run.
    static std::vector<GROUP_INFO>* pc;
    static std::vector<dPOINT>* pp;
    pc = &contours;
    pp = &points;
    routines->twain[kFillDefault] = [](CList<dPOINT>& pts, FILL_REGION& region, FILL_PARAM&, STITCH_PARAM&,
                                       CList<STITCH_PT>&) {
        for (POSITION p = region.lstContours.GetHeadPosition(); p;) pc->push_back(region.lstContours.GetNext(p));
        *pp = filltest::Vec(pts);
        for (const GROUP_INFO& g : *pc) {
            // First and Last are positions in pts and have to be looked up while that list exists,
            // so the end points are added here, behind the nine region points.
            pp->push_back(pts.GetAt(g.First));
            pp->push_back(pts.GetAt(g.Last));
        }
    };
    CStitchFillType fill;
    CStitchEffect effect;
    SplitList splits;
    PointList e1 = Line({{0, 0}, {1000, 0}, {2000, 0}}), e2 = Line({{0, 500}, {2000, 500}});
    // Points are taken two at a time, each two giving one line from edge to edge.
    PointList pairs = Line({{100, 0}, {100, 500}, {900, 0}, {900, 500}, {1500, 0}});
    CList<CStitchPos, CStitchPos> out;
    g_CreateTwainStitch(e1, e2, pairs, splits, {}, {}, fill, effect, out);
    ASSERT_EQ(contours.size(), 4u);  // two edges, two pair lines; the fifth point is ignored
    // An edge has group kind 0 and a pair line kind 2, with the edges ahead of the pair lines.
    const int kinds[] = {0, 0, 2, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(contours[i].bGroupKind, kinds[i]) << i;
    // Nine region points are 3 + 2 from the edges and 4 from the pair lines; four contours with
    // two end points each give the other eight.
    ASSERT_EQ(points.size(), 9u + 8u);
    // First and last of each contour: edge 1, edge 2, then each pair line.
    const double firstLastX[8] = {0, 20, 0, 20, 1, 1, 9, 9};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(points[9 + i].x, firstLastX[i]) << i;
    // Entry 5 is the last point of the third contour, the far end of the first pair line: (100,
    // 500) becomes (1, 5).
    EXPECT_DOUBLE_EQ(points[9 + 5].y, 5);
}

TEST(FillDecode, SplitLinesAndPatternFiles) {
    // Has to exist before the patterns are written, since it redirects the program folder they go
    // to.
    ProgramFolder folder;
    // Flexible split: a closed line of 4 points gains its first point again; an empty line is
    // skipped; an open line keeps its points.
    WritePattern(L"Flex", {Split({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 1), Split({}, 1),
                           Split({{0, 0}, {300, 0}}, 0)});
    // Pattern fill lines keep their kind byte and are not closed again.
    WritePattern(L"Fill", {Split({{0, 0}, {100, 0}, {100, 100}}, 10)});

    CStitchFillType fill;
    CStitchEffect effect;
    effect.m_Texture.m_bUse = 1;
    // The effect's pattern ends up in stFlex and the fill's own pattern in stPattern, so different
    // names show that the two are not mixed up.
    effect.m_Texture.m_strPattern = L"Flex";
    fill.m_nStitchType = 10;
    fill.m_Texture.m_strPattern = L"Fill";
    SplitList user;
    // 0x101 does not fit a byte; the kind expected further down is 1, its low byte.
    user.AddTail(Split({{0, 0}, {1000, 1000}}, 0x101));
    Decoded d = Decode(fill, effect, &user);
    while (!user.IsEmpty()) delete user.RemoveHead();

    const SPLIT_SET& flex = d.params.stFlex;
    // The closed line gives 4 + 1 points and the open one 2, making 7. The empty line adds neither
    // points nor an entry, which leaves two lines.
    ASSERT_EQ(flex.lstPoints.GetCount(), 7);
    ASSERT_EQ(flex.lstLines.GetCount(), 2);
    EXPECT_EQ(flex.lstLines.GetHead().First, 0);
    // First and Last are indexes into the shared point list, both inclusive: 0 to 4 for the closed
    // line, then 5 to 6 for the open one.
    EXPECT_EQ(flex.lstLines.GetHead().Last, 4);
    // The line was written with kind 1, but in the flexible split set its closing shows in the
    // repeated point and Kind is 0.
    EXPECT_EQ(flex.lstLines.GetHead().Kind, 0);
    EXPECT_EQ(flex.lstLines.GetTail().First, 5);
    EXPECT_EQ(flex.lstLines.GetTail().Last, 6);
    EXPECT_DOUBLE_EQ(flex.lstPoints.GetAt(flex.lstPoints.FindIndex(4)).y, 0);

    const SPLIT_SET& pattern = d.stitch.stPattern;
    ASSERT_EQ(pattern.lstPoints.GetCount(), 3);
    // Last is 2 for three points, so no closing point was added, unlike in the flexible split.
    EXPECT_EQ(pattern.lstLines.GetHead().Last, 2);
    EXPECT_EQ(pattern.lstLines.GetHead().Kind, 10);

    ASSERT_EQ(d.params.lstUserSplits.GetCount(), 1);
    // Read after the caller's split objects were deleted, so the decoded entries must not refer
    // back to them.
    EXPECT_EQ(d.params.lstUserSplits.GetHead()->bKind, 1);
    EXPECT_DOUBLE_EQ(d.params.lstUserSplits.GetHead()->lstPoints.GetTail().x, 10);

    // Missing and damaged files leave their sets empty and the fill still runs.
    std::ofstream(folder.m_root / "pattern" / "Bad.pat", std::ios::binary) << std::string("\x01\0\0\0\x05\0", 6);
    // One name has no file and the other a file of six bytes. Each is used for the effect and the
    // fill together, so both loaders meet the failure in the same call.
    for (const wchar_t* name : {L"Missing", L"Bad"}) {
        effect.m_Texture.m_strPattern = name;
        fill.m_Texture.m_strPattern = name;
        Decoded bad = Decode(fill, effect);
        EXPECT_EQ(bad.calls, 1);
        EXPECT_TRUE(bad.params.stFlex.lstPoints.IsEmpty());
        EXPECT_TRUE(bad.params.stFlex.lstLines.IsEmpty());
        EXPECT_TRUE(bad.stitch.stPattern.lstPoints.IsEmpty());
    }
}

TEST(FillDecode, MotifDropsDeviceCodesAndCarriesMarks) {
    ProgramFolder folder;
    CList<CStitchPos, CStitchPos> motif;
    const struct {
        int x;
        BYTE func, kind;
    } rows[] = {{100, 0, 1}, {200, 9, 1}, {300, 12, 1}, {400, 8, 4}, {500, 0, 5}, {600, 0, 2}, {700, 0, 3}};
    // The five rows that survive cover stitch kinds 1 to 5. The two dropped rows have kind 1 and
    // differ from the first in the function code, so that code is what removes them.
    for (const auto& r : rows) {
        CStitchPos s(r.x, 50);
        s.nFuncCode = r.func;
        s.nStitchKind = r.kind;
        motif.AddTail(s);
    }
    // Nothing below names a motif, so the theme and file name here must match those in the default
    // fill record.
    ASSERT_EQ(g_CreateMotifFile(motif, L"default", L"motif001"), 1);
    CStitchFillType fill;
    fill.m_nStitchType = 9;
    CStitchEffect effect;
    Decoded d = Decode(fill, effect);
    std::vector<filltest::Pt> got = filltest::Points(d.stitch.lstMotifStitches);
    // The rows at 200 and 300, with codes 9 and 12, are gone. The row at 400 with code 8 stays,
    // but its code is cleared to 0.
    const double xs[] = {1, 4, 5, 6, 7};
    // Stitch kinds 1, 4, 5, 2 and 3, in file order, give these marks; kinds 1 and 3 share mark 1.
    const BYTE marks[] = {1, 20, 16, 2, 1};
    ASSERT_EQ(got.size(), 5u);
    int i = 0;
    for (POSITION p = d.stitch.lstMotifStitches.GetHeadPosition(); p; ++i) {
        const STITCH_PT& s = d.stitch.lstMotifStitches.GetNext(p);
        EXPECT_DOUBLE_EQ(s.x, xs[i]);
        EXPECT_EQ(s.nMark, marks[i]);
        EXPECT_EQ(s.nFuncCode, 0);
    }
    // A damaged motif file is no motif.
    std::ofstream(folder.m_root / "theme" / "default" / "motif001.mif", std::ios::binary)
        << std::string("\0\0\0\0\x09\0", 6);
    EXPECT_TRUE(Decode(fill, effect).stitch.lstMotifStitches.IsEmpty());
}

TEST(FillEntry, RandomVariationLivesForOneCall) {
    CStitchFillType fill;
    CStitchEffect effect;
    effect.m_nReseed = 1;
    Decoded on = Decode(fill, effect);
    EXPECT_NE(on.randomSwitch, 0);
    // The creator has to reset the switch before it returns, or the variation would leak into the
    // next object.
    EXPECT_EQ(g_RandomSwitch, 0);
    effect.m_nReseed = 0;
    EXPECT_EQ(Decode(fill, effect).randomSwitch, 0);

    // A star made after an object with the switch on equals one made first.
    CStitchEffect star;
    star.m_Compensate.m_bUse = 1;
    PointList outline = filltest::EllipseOutline(0, 0, 50000, 30000, 0.2);
    SplitList splits;
    CList<CStitchPos, CStitchPos> first, second;
    g_CreateStarStitch(outline, splits, CTPoint(0, 0), CTPoint(0, 0), fill, star, first);
    effect.m_nReseed = 1;
    // A run with variation switched on, placed between the two stars, would change the second one
    // if random state survived the call.
    Decode(fill, effect);
    g_CreateStarStitch(outline, splits, CTPoint(0, 0), CTPoint(0, 0), fill, star, second);
    // Two empty lists would compare equal, so the first star must have stitches. The equal counts
    // checked next also matter to the loop, which tests only the first list's position.
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_EQ(first.GetCount(), second.GetCount());
    for (POSITION a = first.GetHeadPosition(), b = second.GetHeadPosition(); a;)
        EXPECT_TRUE(first.GetNext(a) == second.GetNext(b));

    // An empty outline: 1 and nothing.
    PointList empty;
    CList<CStitchPos, CStitchPos> out;
    // An empty outline counts as success here, whereas the two-edge creators return 0 for an empty
    // edge.
    EXPECT_EQ(g_CreateStarStitch(empty, splits, {}, {}, fill, star, out), 1);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(FillEntry, DisplayExportsUseTheInstalledEntries) {
    filltest::RoutineScope routines;
    CStitchFillType fill;
    PointList centre = Line({{0, 0}, {10000, 0}, {10000, 10000}});
    PointList s1, s2, rungs;
    // A leftover point makes it visible that the export clears its output even when no entry is
    // installed.
    s1.AddTail(CTPoint(1, 1));
    // No entry: cleared outputs.
    routines->sideLines = nullptr;
    g_GetCentricTwoSidePoint(centre, fill, 0, s1, s2, rungs);
    EXPECT_TRUE(s1.IsEmpty());

    static double seenStep, seenA, seenB;
    // Receives just the three end-shape fields. Each call overwrites them, so the checks below see
    // the last call, the one for type 2.
    static FILL_REGION seen;
    routines->sideLines = [](const CList<dPOINT>&, bool, FILL_REGION& region, CList<dPOINT>& a, CList<dPOINT>& b,
                             double wa, double wb, double step) {
        seenStep = step;
        seenA = wa;
        seenB = wb;
        seen.bHeadRound = region.bHeadRound;
        seen.dHeadRoundLen = region.dHeadRoundLen;
        seen.bTailRound = region.bTailRound;
        // Three corners; the middle one lies at the same place on both sides.
        a.AddTail(dPOINT(0, 1, 0, 4));
        // A plain point on one side only: it is part of the side line but not a corner, so rungs
        // must pair corners by their order among the corners, not by list index.
        a.AddTail(dPOINT(5, 1, 0, 0));
        a.AddTail(dPOINT(7, 7, 0, 4));
        a.AddTail(dPOINT(9, 1.005, 0, 4));
        b.AddTail(dPOINT(0, -1, 0, 4));
        b.AddTail(dPOINT(7, 7, 0, 4));
        b.AddTail(dPOINT(9, -1, 0, 4));
    };
    fill.m_InputCenterC.m_bHeadRound = 1;
    fill.m_InputCenterC.m_bTailRound = 1;
    fill.m_InputCenterC.m_nOffsetRatio = 25;
    for (int type : {1, 9}) {
        fill.m_nStitchType = type;
        g_GetCentricTwoSidePoint(centre, fill, 0, s1, s2, rungs);
        EXPECT_DOUBLE_EQ(seenStep, type == 1 ? 4.0 : 4.0);
    }
    fill.m_nStitchType = 2;
    g_GetCentricTwoSidePoint(centre, fill, 0, s1, s2, rungs);
    // The step follows the stitch type: types 1 and 9 asked for 4, type 2 asks for 10.
    EXPECT_DOUBLE_EQ(seenStep, 10.0);
    // An offset ratio of 25 splits the full width of 30 into 7.5 on one side and 22.5 on the
    // other.
    EXPECT_DOUBLE_EQ(seenA, 7.5);
    EXPECT_DOUBLE_EQ(seenB, 22.5);
    // Both round flags were set to 1 in the fill record, yet the region handed to the entry has
    // them at 0.
    EXPECT_EQ(seen.bHeadRound, 0);
    EXPECT_EQ(seen.bTailRound, 0);
    EXPECT_DOUBLE_EQ(seen.dHeadRoundLen, 1.0);
    // Three calls have used the same lists by now, so four points mean that each call replaces the
    // earlier result.
    ASSERT_EQ(s1.GetCount(), 4);
    EXPECT_EQ(s1.GetTail().y, 100);  // 100.5 rounds to the even neighbour
    // The first corner came in with flag 4; neither that flag nor a type may reach the displayed
    // point.
    EXPECT_EQ(s1.GetHead().bSelect + s1.GetHead().nType, 0);
    // Rungs for corner pairs 0 and 2 only.
    ASSERT_EQ(rungs.GetCount(), 4);
    // A rung is two successive points, first side then second: (0, 100) and (0, -100), then the
    // corner at x = 900. The middle pair coincides and would give a rung of no length.
    EXPECT_EQ(rungs.GetHead().y, 100);
    EXPECT_EQ(rungs.GetAt(rungs.FindIndex(1)).y, -100);
    EXPECT_EQ(rungs.GetAt(rungs.FindIndex(2)).x, 900);

    routines->pairSection = [](const CList<dPOINT>& e1, const CList<dPOINT>&, CList<dPOINT>& o1, CList<dPOINT>& o2,
                               double step) {
        // Returning the step as y and the first edge's x shows that both arrive as expected: 0.4
        // comes back as 40, and 300 goes in as 3 and comes back as 300.
        o1.AddTail(dPOINT(e1.GetHead().x, step));
        o2.AddTail(dPOINT(1.5, 2.5));
    };
    PointList e1 = Line({{300, 0}}), e2 = Line({{0, 0}}), out1, out2;
    // This old point has to be gone afterwards, leaving the single point the entry adds.
    out2.AddTail(CTPoint(5, 5));
    g_GetTwoEdgePoint(e1, e2, 0.4, out1, out2);
    ASSERT_EQ(out1.GetCount(), 1);
    ASSERT_EQ(out2.GetCount(), 1);
    EXPECT_EQ(out1.GetHead().x, 300);
    EXPECT_EQ(out1.GetHead().y, 40);
    EXPECT_EQ(out2.GetHead().x, 150);
}
