// The complex fill's entry point and dispatcher: fill types, the record copies, motif and
// pattern files, the conversion into needle points and the random-variation switch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "complex_entry.h"
#include "complex_region.h"
#include "fendral/libraryfiles.h"
#include "library_frame.h"
#include "plorwin/complexfill.h"

namespace fs = std::filesystem;
using namespace plorwin;

namespace {

using LineList = CTypedPtrList<CObList, CComplexline*>;
using SplitList = CTypedPtrList<CObList, CDefinedSplit*>;
using PosList = CList<CStitchPos, CStitchPos>;

struct Lines : LineList {
    ~Lines() {
        while (!IsEmpty()) delete RemoveHead();
    }
    // A closed polygon of corner nodes, design units.
    void Add(std::initializer_list<CTPoint> pts, BYTE hole) {
        auto* l = new CComplexline;
        for (const CTPoint& p : pts) l->m_listPoint.AddTail(p);
        l->m_listPoint.AddTail(l->m_listPoint.GetHead());
        l->m_bClosed = 1;
        l->m_bHole = hole;
        l->RecalcBoundRect();
        AddTail(l);
    }
    void Rect(int x0, int y0, int x1, int y1, BYTE hole) {
        Add({CTPoint(x0, y0), CTPoint(x1, y0), CTPoint(x1, y1), CTPoint(x0, y1)}, hole);
    }
};

struct Call {
    Lines lines;
    SplitList splits;
    CStitchFillType fill;
    CStitchEffect effect;
    CStitchConnectType connect;
    PosList out;

    Call() { lines.Rect(0, 0, 20000, 10000, 0); }
    int Run() {
        return g_CreateComplexStitch(lines, CTPoint(0, 0), CTPoint(10000, 0), splits, CTPoint(0, 0),
                                     CTPoint(20000, 10000), fill, effect, connect, out);
    }
};

class ProgramFolder {
public:
    ProgramFolder() {
        m_root = fs::temp_directory_path() / ("plorwin_entry_" + std::to_string(::getpid()));
        fs::create_directories(m_root / "pattern");
        fs::create_directories(m_root / "theme" / "default");
        AfxSetProgramFolderOverride(CString::FromUtf8(m_root.string()));
    }
    ~ProgramFolder() {
        AfxSetProgramFolderOverride(CString());
        fs::remove_all(m_root);
    }
    fs::path m_root;
};

}  // namespace

TEST(ComplexEntry, FillTypesWithoutEngineOrKind) {
    struct Case {
        int type;
        int result;
    } cases[] = {{12, 1}, {15, 0}, {7, 0}, {99, 0}, {0, 0}};
    for (const Case& c : cases) {
        Call call;
        call.fill.m_nStitchType = c.type;
        call.out.AddTail(CStitchPos(7, 7));
        EXPECT_EQ(call.Run(), c.result) << c.type;
        EXPECT_EQ(call.out.GetCount(), 1) << c.type;  // nothing appended, nothing lost
    }
}

TEST(ComplexEntry, FrontEndTypesReportSuccess) {
    for (int type : {5, 8, 13}) {
        Call call;
        call.fill.m_nStitchType = type;
        EXPECT_EQ(call.Run(), 1) << type;
    }
}

TEST(ComplexEntry, ConversionRoundsAndFlagsEnds) {
    const std::vector<STITCH_PT> one{STITCH_PT(0.0199, -0.0199, 3, 5)};
    PosList out;
    g_AppendStitchPositions(one, out);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead().x, 2);
    EXPECT_EQ(out.GetHead().y, -2);
    EXPECT_EQ(out.GetHead().nStitchType, 3);
    EXPECT_EQ(out.GetHead().nStitchKind, 1);
    EXPECT_EQ(out.GetHead().bFirst, 1);
    EXPECT_EQ(out.GetHead().bLast, 0);

    const std::vector<STITCH_PT> three{STITCH_PT(0.125, 0, 7, 2),  // half to even: 12
                                       STITCH_PT(1, 1), STITCH_PT(2, 2, 6, 0)};
    out.RemoveAll();
    g_AppendStitchPositions(three, out);
    ASSERT_EQ(out.GetCount(), 3);
    EXPECT_EQ(out.GetHead().x, 12);
    EXPECT_EQ(out.GetHead().nStitchType, 0);
    EXPECT_EQ(out.GetHead().nStitchKind, 2);
    EXPECT_EQ(out.GetHead().bFirst, 1);
    EXPECT_EQ(out.GetTail().bLast, 1);
    EXPECT_EQ(out.GetTail().bFirst, 0);
    EXPECT_EQ(out.GetTail().nStitchKind, 0);
}

// A stitch in the design unit of the one kept before it goes, unless either is a jump or it
// carries a code; the end flags follow what is kept, and what out held before stays.
TEST(ComplexEntry, ConversionDropsRepeatsOnlyWhenAsked) {
    std::vector<STITCH_PT> in;
    in.push_back(STITCH_PT(1, 1, 3, 1));
    in.push_back(STITCH_PT(1.004, 1, 3, 1));  // same unit: dropped
    in.push_back(STITCH_PT(1.001, 0.999, 3, 1));  // same unit as the kept first: dropped
    in.push_back(STITCH_PT(1, 1, 3, 2));  // a jump: kept
    in.push_back(STITCH_PT(1, 1, 3, 1));  // after a jump: kept
    STITCH_PT coded(1, 1, 3, 1);
    coded.nAttrCode = 5;
    in.push_back(coded);  // a code: kept
    STITCH_PT turn(1, 1, 3, 1);
    turn.nFuncCode = 29;  // an engine's own mark, which the machine never gets: dropped
    in.push_back(turn);
    STITCH_PT machine(1, 1, 3, 1);
    machine.nFuncCode = 4;  // reaches the machine as 8: kept
    in.push_back(machine);
    in.push_back(STITCH_PT(2, 2, 3, 1));
    in.push_back(STITCH_PT(2.001, 2, 3, 1));  // the last: dropped, the flag moves back
    PosList out;
    out.AddTail(CStitchPos(7, 7));
    g_AppendStitchPositions(in, out, true);
    ASSERT_EQ(out.GetCount(), 7);
    std::vector<CStitchPos> got;
    for (POSITION p = out.GetHeadPosition(); p;) got.push_back(out.GetNext(p));
    EXPECT_EQ(got[0].x, 7);
    EXPECT_EQ(got[0].bFirst + got[0].bLast, 0);
    EXPECT_EQ(got[1].bFirst, 1);
    EXPECT_EQ(got[2].nStitchKind, 2);
    EXPECT_EQ(got[4].nAttrCode, 5);
    EXPECT_EQ(got[5].nFuncCode, 8);
    EXPECT_EQ(got[6].x, 200);
    EXPECT_EQ(got[6].bLast, 1);
    for (size_t i = 1; i + 1 < got.size(); ++i) EXPECT_EQ(got[i].bLast, 0) << i;

    out.RemoveAll();
    g_AppendStitchPositions(in, out);
    EXPECT_EQ((size_t)out.GetCount(), in.size());
}

// The front ends' stitches: a penetration that repeats the one before goes unless it carries a
// code (the trim on a copy of a row's end before a jump stays); the last flag moves back.
TEST(ComplexEntry, FrontEndRepeatsDropped) {
    PosList st;
    const auto add = [&](int x, BYTE kind, BYTE attr, BYTE last) {
        CStitchPos s(x, 0);
        s.nStitchKind = kind;
        s.nAttrCode = attr;
        s.bLast = last;
        st.AddTail(s);
    };
    add(0, 1, 0, 0);
    add(0, 1, 0, 0);   // dropped
    add(0, 1, 27, 0);  // the trim: kept
    add(0, 2, 0, 0);   // a jump: kept
    add(0, 1, 0, 0);   // lands a jump: kept
    add(5, 1, 0, 0);
    add(5, 1, 0, 1);  // dropped, its flag kept
    g_DropRepeatedPenetrations(st);
    std::vector<std::pair<int, int>> got;  // x, kind * 100 + attr
    for (POSITION p = st.GetHeadPosition(); p;) {
        const CStitchPos& s = st.GetNext(p);
        got.emplace_back(s.x, s.nStitchKind * 100 + s.nAttrCode);
    }
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 100}, {0, 127}, {0, 200}, {0, 100}, {5, 100}}));
    EXPECT_EQ(st.GetTail().bLast, 1);
}

// The conversion follows the stitch record's own rule for every byte value, for coordinates
// half way between two design units and for one beyond what an int holds.
TEST(ComplexEntry, ConversionFollowsTheStitchRecordRule) {
    std::vector<STITCH_PT> in;
    for (int v = 0; v < 256; ++v) {
        STITCH_PT s(v * 0.005 - 0.6, -v * 0.125, (BYTE)v, (BYTE)v);
        s.nFuncCode = (BYTE)v;
        s.nAttrCode = (BYTE)(255 - v);
        s.nCount = (BYTE)v;
        s.nLevel = (BYTE)v;
        in.push_back(s);
    }
    in.push_back(STITCH_PT(3e7, -3e7, 1, 1));
    PosList out;
    g_AppendStitchPositions(in, out);
    ASSERT_EQ((size_t)out.GetCount(), in.size());
    size_t i = 0;
    for (POSITION p = out.GetHeadPosition(); p; ++i) {
        CStitchPos got = out.GetNext(p), want;
        g_StitchToStitchPos(in[i], want);
        got.bFirst = got.bLast = 0;
        EXPECT_EQ(got, want) << i;
    }
}

TEST(ComplexEntry, EffectCopyAdjustsUnderlayMargins) {
    CStitchEffect effect;
    effect.m_Compensate.m_bUse = 1;
    effect.m_Compensate.m_nAmount = -20;
    effect.m_Underlay.m_Layer[0].m_bUse = 1;
    effect.m_Underlay.m_Layer[0].m_nEdgeDist1 = 40;
    effect.m_Underlay.m_Layer[1].m_nEdgeDist1 = 60;  // off: not adjusted
    effect.m_Jump.m_nMaxStitch = 2560;               // 25.6 mm saturates
    effect.m_Jump.m_nJumpLength = 5;
    FILL_PARAM param;
    param.SetDefaults();
    g_CopyEffectToFillParam(effect, param);
    EXPECT_DOUBLE_EQ(param.UnderlayInset[0], 0.6);
    EXPECT_DOUBLE_EQ(param.UnderlayInset[1], 0.6);
    EXPECT_EQ(param.UnderlayOn, 1);
    EXPECT_EQ(param.EdgeRun1On, 1);  // kind 0 edge run
    EXPECT_EQ(param.EdgeRun1Step, 22);
    EXPECT_DOUBLE_EQ(param.EdgeRun1Distance, 0.4);  // not adjusted
    EXPECT_EQ(param.bJumpMaxStitch10, 255);
    EXPECT_EQ(param.bJumpLength10, 1);
    EXPECT_DOUBLE_EQ(param.dCompensateValue, -0.2);
    EXPECT_DOUBLE_EQ(param.dSawtoothRatioA[0], 0.2);
}

TEST(ComplexEntry, TatamiRecordCopy) {
    CStitchFillType fill;
    fill.m_nStitchType = 3;
    STITCH_PARAM sp;
    sp.SetDefaults();
    ASSERT_TRUE(g_CopyFillToStitchParam(fill, sp));
    EXPECT_EQ(sp.bKind, 4);
    EXPECT_DOUBLE_EQ(sp.TatamiPattern.dTatamiSpacing, 0.4);
    EXPECT_EQ(sp.TatamiPattern.bTatamiStitchLen10, 30);
    EXPECT_DOUBLE_EQ(sp.TatamiPattern.dTatamiMinStitch, 1.0);
    EXPECT_EQ(sp.TatamiPattern.bTatamiReturnMode, 1);
    EXPECT_EQ(sp.TatamiPattern.bTatamiPatternRows, 4);
    EXPECT_NEAR(sp.TatamiPattern.dTatamiSplitAngle, 1.5707963267948966, 1e-12);
    EXPECT_EQ(sp.nCommon2, 60);
}

TEST(ComplexEntry, MotifAndPatternFilesFromTheProgramFolder) {
    ProgramFolder folder;
    PosList motif;
    const BYTE codes[] = {0, 9, 10, 11, 12, 13};
    const BYTE kinds[] = {1, 2, 3, 4, 5, 7};
    for (int i = 0; i < 6; ++i) {
        CStitchPos s(100 * i, 50);
        s.nFuncCode = codes[i];
        s.nStitchKind = kinds[i];
        motif.AddTail(s);
    }
    ASSERT_TRUE(g_CreateMotifFile(motif, L"default", L"motif001"));
    CStitchFillType fill;
    STITCH_PARAM sp;
    g_LoadMotifStitches(fill.m_Motif, sp);
    ASSERT_EQ(sp.lstMotifStitches.GetCount(), 2);  // codes 9-12 dropped
    EXPECT_DOUBLE_EQ(sp.lstMotifStitches.GetHead().x, 0.0);
    EXPECT_EQ(sp.lstMotifStitches.GetHead().nMark, 1);
    EXPECT_DOUBLE_EQ(sp.lstMotifStitches.GetTail().x, 5.0);
    EXPECT_DOUBLE_EQ(sp.lstMotifStitches.GetTail().y, 0.5);
    EXPECT_EQ(sp.lstMotifStitches.GetTail().nMark, 1);

    SplitList lines;
    auto* closed = new CDefinedSplit;
    closed->m_listPoint.AddTail(CTPoint(0, 0));
    closed->m_listPoint.AddTail(CTPoint(1000, 0));
    closed->m_listPoint.AddTail(CTPoint(1000, 1000));
    closed->m_bClosed = 1;
    auto* open = new CDefinedSplit;
    open->m_listPoint.AddTail(CTPoint(0, 2000));
    open->m_listPoint.AddTail(CTPoint(3000, 2000));
    open->m_bClosed = 0;
    lines.AddTail(closed);
    lines.AddTail(open);
    ASSERT_TRUE(g_CreatePatternFile(lines, L"Arrow"));
    while (!lines.IsEmpty()) delete lines.RemoveHead();

    SPLIT_SET texture, pattern;
    g_LoadSplitSet(L"Arrow", texture, true);
    g_LoadSplitSet(L"Arrow", pattern, false);
    ASSERT_EQ(texture.lstLines.GetCount(), 2);
    EXPECT_EQ(texture.lstPoints.GetCount(), 6);  // the closed line ends at its start
    EXPECT_EQ(texture.lstLines.GetHead().Last, 3);
    EXPECT_EQ(texture.lstLines.GetHead().Kind, 0);
    EXPECT_EQ(texture.lstLines.GetTail().First, 4);
    ASSERT_EQ(pattern.lstLines.GetCount(), 2);
    EXPECT_EQ(pattern.lstPoints.GetCount(), 5);
    EXPECT_EQ(pattern.lstLines.GetHead().Kind, 1);
    EXPECT_EQ(pattern.lstLines.GetTail().First, 3);

    SPLIT_SET missing;
    g_LoadSplitSet(L"NoSuchPattern", missing, true);
    EXPECT_TRUE(missing.lstPoints.IsEmpty());
}

TEST(ComplexEntry, TatamiThroughTheExport) {
    Call call;
    call.fill.m_nStitchType = 3;
    ASSERT_EQ(call.Run(), 1);
    ASSERT_GT(call.out.GetCount(), 20);
    EXPECT_EQ(call.out.GetHead().bFirst, 1);
    EXPECT_EQ(call.out.GetTail().bLast, 1);
    for (POSITION p = call.out.GetHeadPosition(); p;) {
        const CStitchPos& s = call.out.GetNext(p);
        EXPECT_GE(s.x, -500);
        EXPECT_LE(s.x, 20500);
        EXPECT_GE(s.y, -500);
        EXPECT_LE(s.y, 10500);
    }
}

TEST(ComplexEntry, RandomVariationDoesNotOutliveItsCall) {
    auto run = [](int reseed) {
        Call call;
        call.fill.m_nStitchType = 3;
        call.fill.m_bUnderAlongEdge = 1;  // travel points follow the random switch
        call.effect.m_nReseed = reseed;
        call.Run();
        std::vector<std::pair<int, int>> pts;
        for (POSITION p = call.out.GetHeadPosition(); p;) {
            const CStitchPos& s = call.out.GetNext(p);
            pts.emplace_back(s.x, s.y);
        }
        return pts;
    };
    const auto fresh = run(0);
    run(1);
    EXPECT_EQ(run(0), fresh);
    EXPECT_EQ(g_RandomSwitch, 0);
}

// The grid, straight-line and motif engines sit behind their fill types: each lays stitches over
// the whole region, around the hole and not across it.
TEST(ComplexEntry, GridLineAndMotifThroughTheExport) {
    ProgramFolder folder;
    PosList motif;  // a small zigzag
    for (int i = 0; i < 5; ++i) motif.AddTail(CStitchPos(100 * i, (i % 2) * 80));
    ASSERT_TRUE(g_CreateMotifFile(motif, L"default", L"motif001"));

    for (int type : {6, 11, 9}) {
        Call call;
        while (!call.lines.IsEmpty()) delete call.lines.RemoveHead();
        call.lines.Rect(0, 0, 60000, 40000, 0);
        call.lines.Rect(20000, 15000, 30000, 25000, 1);
        call.fill.m_nStitchType = type;
        ASSERT_EQ(call.Run(), 1) << type;
        EXPECT_GT(call.out.GetCount(), 100) << type;
        const int tol = 100;  // a tenth of a millimetre: a run along a contour may round a corner that much
        bool left = false, right = false, below = false, above = false;
        for (POSITION p = call.out.GetHeadPosition(); p;) {
            const CStitchPos& s = call.out.GetNext(p);
            EXPECT_TRUE(s.x >= -tol && s.x <= 60000 + tol && s.y >= -tol && s.y <= 40000 + tol)
                << type << ": " << s.x << "," << s.y;
            EXPECT_FALSE(s.x > 20000 + tol && s.x < 30000 - tol && s.y > 15000 + tol && s.y < 25000 - tol)
                << type << " in the hole: " << s.x << "," << s.y;
            left |= s.x < 5000;
            right |= s.x > 55000;
            below |= s.y < 5000;
            above |= s.y > 35000;
        }
        EXPECT_TRUE(left && right && below && above) << type;
    }
}

// A longest stitch set below the jump length holds for every stitch that sews, whichever engine
// made it and however the shape sends the moves between its rows.
TEST(ComplexEntry, NoSewnStitchLongerThanALongestStitchBelowTheJumpLength) {
    ProgramFolder folder;
    PosList motif;  // a small zigzag
    for (int i = 0; i < 5; ++i) motif.AddTail(CStitchPos(100 * i, (i % 2) * 80));
    ASSERT_TRUE(g_CreateMotifFile(motif, L"default", L"motif001"));
    const auto sewn = [](const CStitchPos& s) { return s.nStitchKind < 2 || s.nStitchKind > 5; };
    const struct {
        const char* name;
        std::vector<CTPoint> outline;
    } shapes[] = {
        {"U", {{0, 0}, {15000, 0}, {15000, 35000}, {35000, 35000}, {35000, 0}, {50000, 0}, {50000, 50000}, {0, 50000}}},
        {"band", {{0, 0}, {100000, 0}, {100000, 2000}, {0, 2000}}},
        {"wide band", {{0, 0}, {60000, 0}, {60000, 11000}, {0, 11000}}},
    };
    const struct {
        int type;
        const char* name;
    } engines[] = {{3, "tatami"}, {4, "e-stitch"}, {10, "pattern split"}, {14, "simple towel"}, {9, "motif"}};
    for (const auto& shape : shapes) {
        for (const auto& engine : engines) {
            Call call;
            while (!call.lines.IsEmpty()) delete call.lines.RemoveHead();
            auto* l = new CComplexline;
            for (const CTPoint& p : shape.outline) l->m_listPoint.AddTail(p);
            l->m_listPoint.AddTail(l->m_listPoint.GetHead());
            l->m_bClosed = 1;
            l->m_bHole = 0;
            l->RecalcBoundRect();
            call.lines.AddTail(l);
            call.fill.m_nStitchType = engine.type;
            call.effect.m_Jump.m_bUse = 1;
            call.effect.m_Jump.m_nMaxStitch = 500;
            call.effect.m_Jump.m_nJumpLength = 700;
            ASSERT_EQ(call.Run(), 1) << shape.name << " " << engine.name;
            EXPECT_GT(call.out.GetCount(), 20) << shape.name << " " << engine.name;
            const CStitchPos* before = nullptr;
            double longest = 0;
            for (POSITION p = call.out.GetHeadPosition(); p;) {
                const CStitchPos& s = call.out.GetNext(p);
                if (before && sewn(*before) && sewn(s))
                    longest = std::max(longest, std::hypot((double)s.x - before->x, (double)s.y - before->y));
                before = &s;
            }
            EXPECT_LE(longest, 5001.0) << shape.name << " " << engine.name;
        }
    }
}
