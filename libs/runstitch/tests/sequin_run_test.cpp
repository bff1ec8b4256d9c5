// Sequin runs: the entry's path trimming, the three drivers, positions, point lists, the tack
// figures and the custom sequence.
#include <memory>
#include <sstream>
#include <string>

#include "../src/sequin_run.h"
#include "common/params/outline_params.h"
#include "common/params/sequin_bead_info.h"
#include "dravik/runstitch.h"
#include "test_support.h"

std::shared_ptr<CStitchEffect> MakeTestEffect(bool changed);

using namespace dravik;

namespace {

// Entry 0: 3 mm (size 30 units); entry 1: 5 mm (50 units). Tack distance 0.2 mm (2 units).
SEQUIN_PARAM Setting(BYTE style, BYTE code = 30) {
    SEQUIN_PARAM s;
    s.bStyle = style;
    s.bCode = code;
    s.dSpacing = 5.0;
    s.dTackDistance = 0.2;
    s.bDistribution = 2;
    s.dRunLength = 1.0;
    s.aSequins[0].dOuter = 3.0;
    s.aSequins[1].dOuter = 5.0;
    return s;
}

FILL_REGION Region(bool closed) {
    FILL_REGION r;
    r.bClosed = closed ? 1 : 0;
    return r;
}

SEQUIN_PT Seq(double x, double y, BYTE code = 30, double size = 0) { return MakeSequinPt(dPOINT(x, y), code, size); }
SEQUIN_PT RunPt(double x, double y) { return MakeSequinPt(dPOINT(x, y), 0, 0); }

CSequinPtList Linked(std::initializer_list<SEQUIN_PT> pts, bool closed = false) {
    CSequinPtList list;
    for (const SEQUIN_PT& p : pts) list.AddTail(p);
    g_LinkCustomSequinPointsKind30(closed ? 1 : 0, list);
    return list;
}

std::vector<BYTE> Codes(const CList<STITCH_PT>& out) {
    std::vector<BYTE> v;
    for (POSITION pos = out.GetHeadPosition(); pos;) v.push_back(g_GetStitchCode(out.GetNext(pos)));
    return v;
}

// Centres of the stitches that drop a sequin.
XyList Drops(const CList<STITCH_PT>& out) {
    XyList v;
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        const STITCH_PT& s = out.GetNext(pos);
        if (g_GetStitchCode(s) != 0) v.push_back(Xy(s));
    }
    return v;
}

double Dist(const STITCH_PT& a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

struct EntryRun {
    CList<CStitchPos, CStitchPos> out;
    int result = -1;
};

EntryRun RunEntry(CList<CTPoint, CTPoint>& path, int kind, int closed, BYTE type = 30, CSequinInfo* table = nullptr) {
    static CSequinInfo sequins[15];
    sequins[0].m_nSize = 300;
    CStitchOutlineType outline;
    outline.m_SequinRun.m_nSequinType = type;
    auto effect = MakeTestEffect(false);
    EntryRun r;
    r.out.AddTail(CStitchPos());  // emptied by the entry
    r.result = g_CreateSequinRunStitch(path, CTPoint(0, 0), CTPoint(0, 0), outline, kind, *effect,
                                       table ? table : sequins, r.out, closed);
    return r;
}

std::vector<std::pair<int, int>> PosXy(const CList<CStitchPos, CStitchPos>& out) {
    std::vector<std::pair<int, int>> v;
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        const CStitchPos& s = out.GetNext(pos);
        v.push_back({s.x, s.y});
    }
    return v;
}

}  // namespace

// ---- entry --------------------------------------------------------------------------------------

// Kind 32 lays the trimmed path's own points, so the cuts show directly.
TEST(SequinEntry, OpenPathLosesHalfTheIntervalAtEachEnd) {
    CList<CTPoint, CTPoint> path;
    path.AddTail(CTPoint(0, 0));
    path.AddTail(CTPoint(20000, 0));
    EntryRun r = RunEntry(path, 32, 0);
    EXPECT_EQ(r.result, 0);
    // 1.5 mm off each end; the 17 mm between is split in two (mark 2 in the middle).
    EXPECT_EQ(PosXy(r.out), (std::vector<std::pair<int, int>>{{1500, 0}, {10000, 0}, {18500, 0}}));
    EXPECT_EQ(path.GetCount(), 2);  // the caller's path is not touched
    EXPECT_EQ(r.out.GetHead().bFirst, 1);
    EXPECT_EQ(r.out.GetTail().bLast, 1);

    CList<CTPoint, CTPoint> shorter;  // shorter than the interval: start cut only
    shorter.AddTail(CTPoint(0, 0));
    shorter.AddTail(CTPoint(2000, 0));
    EXPECT_EQ(PosXy(RunEntry(shorter, 32, 0).out), (std::vector<std::pair<int, int>>{{1500, 0}, {2000, 0}}));
}

TEST(SequinEntry, ClosedRingOpensOneIntervalAlong) {
    CList<CTPoint, CTPoint> ring;  // 30 mm round
    for (CTPoint p : {CTPoint(0, 0), CTPoint(7500, 0), CTPoint(7500, 7500), CTPoint(0, 7500)}) ring.AddTail(p);
    EXPECT_EQ(PosXy(RunEntry(ring, 32, 1).out),
              (std::vector<std::pair<int, int>>{{3000, 0}, {7500, 0}, {7500, 7500}, {0, 7500}, {0, 0}}));

    CList<CTPoint, CTPoint> small;  // 2.618 mm round: cut at half its length, on the long side
    for (CTPoint p : {CTPoint(0, 0), CTPoint(1000, 0), CTPoint(0, 500)}) small.AddTail(p);
    const auto got = PosXy(RunEntry(small, 32, 1).out);
    ASSERT_EQ(got.size(), 3u);
    const double half = (1000 + std::hypot(1000, 500) + 500) / 2 - 1000;
    EXPECT_NEAR(got[0].first, 1000 - half * 1000 / std::hypot(1000, 500), 1.0);
    EXPECT_NEAR(got[0].second, half * 500 / std::hypot(1000, 500), 1.0);
    EXPECT_EQ(got.back(), std::make_pair(0, 0));
}

TEST(SequinEntry, ManualRunTakesTheRecordsFeeder) {
    CList<CTPoint, CTPoint> path;
    path.AddTail(CTPoint(0, 0, 0));
    path.AddTail(CTPoint(5000, 0, 30));
    path.AddTail(CTPoint(10000, 0, 31));
    path.AddTail(CTPoint(15000, 0, 3));
    path.AddTail(CTPoint(20000, 0, 0));
    EntryRun r = RunEntry(path, 32, 0, 33);
    std::vector<int> codes;
    for (POSITION pos = r.out.GetHeadPosition(); pos;) codes.push_back(r.out.GetNext(pos).nAttrCode);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 33), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 30) + std::count(codes.begin(), codes.end(), 31), 0);
}

TEST(SequinEntry, RefusedCallsLeaveOutEmpty) {
    CList<CTPoint, CTPoint> path, empty;
    path.AddTail(CTPoint(0, 0));
    path.AddTail(CTPoint(20000, 0));
    CSequinInfo* none = nullptr;
    for (int kind : {29, 33}) {
        EntryRun r = RunEntry(path, kind, 0);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.out.IsEmpty()) << kind;
    }
    EXPECT_TRUE(RunEntry(empty, 30, 0).out.IsEmpty());
    // A missing sequin table.
    CStitchOutlineType outline;
    auto effect = MakeTestEffect(false);
    CList<CStitchPos, CStitchPos> out;
    out.AddTail(CStitchPos());
    EXPECT_EQ(g_CreateSequinRunStitch(path, CTPoint(), CTPoint(), outline, 30, *effect, none, out, 0), 0);
    EXPECT_TRUE(out.IsEmpty());
    // The same call gives the same stitches.
    EXPECT_EQ(PosXy(RunEntry(path, 30, 0).out), PosXy(RunEntry(path, 30, 0).out));
    EXPECT_FALSE(RunEntry(path, 30, 0).out.IsEmpty());
}

// ---- drivers ------------------------------------------------------------------------------------

TEST(SequinDrivers, WithoutPositionsOneSequinSitsOnTheFirstPoint) {
    CList<dPOINT> path;
    AddPoints(path, {{0, 0}, {100, 0}});
    SEQUIN_PARAM s = Setting(0);
    s.bDistribution = 4;
    CList<STITCH_PT> out;
    out.AddTail(STITCH_PT());
    g_CreateSequinRunKind30(path, Region(false), s, out);
    // Spacing 50 > run 10 + size 30: the sequin, then its exit point 15 + 2 towards the end.
    EXPECT_EQ(Xys(out), (XyList{{0, 0}, {17, 0}}));
    EXPECT_EQ(Codes(out), (std::vector<BYTE>{30, 0}));

    CList<dPOINT> empty;
    g_CreateSequinRunKind30(empty, Region(false), s, out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(SequinDrivers, ManualRunSplitsOnlyLongSegmentsAndAppends) {
    CList<dPOINT> path;
    AddPoints(path, {{0, 0, 30}, {121, 0}, {243, 0}, {543, 0}});
    CList<STITCH_PT> out;
    out.AddTail(STITCH_PT(-5, 0, 0, 1));
    g_CreateSequinRunKind32(path, 121, 70, out);
    EXPECT_EQ(Xys(out), (XyList{{-5, 0}, {0, 0}, {121, 0}, {182, 0}, {243, 0}, {318, 0}, {393, 0}, {468, 0}, {543, 0}}));
    std::vector<int> marks;
    for (POSITION pos = out.GetHeadPosition(); pos;) marks.push_back(out.GetNext(pos).nMark);
    EXPECT_EQ(marks, (std::vector<int>{1, 1, 1, 2, 1, 2, 2, 2, 1}));
    EXPECT_EQ(g_GetStitchCode(out.GetAt(out.FindIndex(1))), 30);
}

TEST(SequinDrivers, StylesAbove29) {
    CList<dPOINT> path;
    AddPoints(path, {{0, 0}, {100, 0}, {200, 0}});
    CList<STITCH_PT> out, style1;
    g_CreateSequinRunKind31(path, Region(false), Setting(30), out);
    EXPECT_TRUE(out.IsEmpty());
    g_CreateSequinRunKind30(path, Region(false), Setting(30), out);
    g_CreateSequinRunKind30(path, Region(false), Setting(1), style1);
    EXPECT_FALSE(out.IsEmpty());
    EXPECT_EQ(Xys(out), Xys(style1));
}

TEST(SequinDrivers, TouchingStylesSpaceAtOneSize) {
    CList<dPOINT> path;
    AddPoints(path, {{0, 0}, {100, 0}});
    for (BYTE style : {15, 16, 19, 20}) {
        SEQUIN_PARAM s = Setting(style);
        s.dSpacing = 10.0;
        CList<STITCH_PT> out;
        g_CreateSequinRunKind30(path, Region(false), s, out);
        EXPECT_EQ(Drops(out), (XyList{{0, 0}, {30, 0}, {60, 0}, {90, 0}})) << int(style);
    }
    SEQUIN_PARAM s = Setting(21);  // the same figure as 19 keeps the spacing
    s.dSpacing = 10.0;
    CList<STITCH_PT> out;
    g_CreateSequinRunKind30(path, Region(false), s, out);
    EXPECT_EQ(Drops(out), (XyList{{0, 0}, {100, 0}}));
}

// ---- positions and lists --------------------------------------------------------------------------

TEST(SequinPositions, EndGapOfThreeOrLessGetsNoPoint) {
    struct Case {
        BYTE mode;
        double length;
        XyList placed;
        size_t count;
    } cases[] = {{2, 62, {{0, 0}, {30, 0}, {60, 0}}, 3},
                 {2, 64, {{0, 0}, {30, 0}, {60, 0}}, 4},
                 // Mode 1 rounds the count up: 3.33 spacings become four of 25.
                 {1, 100, {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}, 5}};
    for (const Case& c : cases) {
        CList<dPOINT> path, positions;
        AddPoints(path, {{0, 0}, {c.length, 0}});
        g_PlaceSequinPositions(c.mode, 0, 30, 30, positions, path, 0);
        XyList placed;
        for (POSITION pos = positions.GetHeadPosition(); pos;) {
            const dPOINT& p = positions.GetNext(pos);
            if (p.bSelect == 1) placed.push_back(Xy(p));
        }
        EXPECT_EQ(placed, c.placed) << c.length;
        EXPECT_EQ((size_t)positions.GetCount(), c.count) << c.length;  // a 4.0 gap: an unplaced end
    }
}

TEST(SequinPositions, ClosedPathCutAtCornersDropsACrowdingLastSequin) {
    CList<dPOINT> path, positions;
    AddPoints(path, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    g_PlaceSequinPositions(0, 1, 30, 30, positions, path, 1);
    ASSERT_GT(positions.GetCount(), 1);
    const dPOINT h = positions.GetHead(), t = positions.GetTail();
    EXPECT_GE(std::hypot(h.x - t.x, h.y - t.y), 30.0);
    EXPECT_EQ(Xy(h), (XyPair{0, 0}));
}

TEST(SequinPositions, TightCurveNeverCrowdsTwoSequins) {
    CList<dPOINT> path, positions;
    AddPoints(path, {{0, 0}, {50, 0}, {50, 4}, {0, 4}, {0, 8}, {50, 8}});
    g_PlaceSequinPositions(2, 0, 10, 12, positions, path, 0);
    std::vector<dPOINT> placed;
    for (POSITION pos = positions.GetHeadPosition(); pos;) {
        const dPOINT& p = positions.GetNext(pos);
        if (p.bSelect == 1) placed.push_back(p);
    }
    ASSERT_GT(placed.size(), 10u);
    for (size_t i = 1; i < placed.size(); ++i)
        EXPECT_GE(std::hypot(placed[i].x - placed[i - 1].x, placed[i].y - placed[i - 1].y), 10.0 - 1e-6) << i;
}

TEST(SequinPointLists, TrimKeepsRoomForTheFigures) {
    struct Case {
        double length;
        int result;
        XyList points;
    } cases[] = {
        {9, 0, {}},
        {10, 1, {{5, 0}}},  // exactly twice the allowance: the middle
        {12, 1, {{5, 0}}},
        {13.5, 2, {{5, 0}, {8.5, 0}}},
    };
    for (const Case& c : cases) {
        CList<dPOINT> section, trimmed;
        AddPoints(section, {{0, 0}, {c.length, 0}});
        EXPECT_EQ(g_TrimSequinSection(section, trimmed, 5), c.result) << c.length;
        EXPECT_EQ(Xys(trimmed), c.points) << c.length;
    }
}

TEST(SequinPointLists, SharedSequinOnceAndUnstoredCodesArePlain) {
    CList<dPOINT> positions;
    AddPoints(positions, {{0, 0, 0, 1}, {40, 0, 0, 1}, {80, 0, 0, 1}});
    CSequinPtList pts;
    g_BuildSequinPointsKind30(30, 10, 5, pts, positions, 0);
    XyList sequins;
    for (POSITION pos = pts.GetHeadPosition(); pos;) {
        const SEQUIN_PT& p = pts.GetNext(pos);
        if (IsSequinPt(p)) sequins.push_back(Xy(p.stitch));
    }
    EXPECT_EQ(sequins, (XyList{{0, 0}, {40, 0}, {80, 0}}));
    EXPECT_EQ(pts.GetCount(), 3 + 2 * 4);  // 30 between the allowances: 3 stitches, 4 points

    for (BYTE code : {56, 1}) {
        CSequinPtList plain;
        g_BuildSequinPointsKind30(code, 10, 5, plain, positions, 0);
        for (POSITION pos = plain.GetHeadPosition(); pos;) EXPECT_FALSE(IsSequinPt(plain.GetNext(pos)));
    }
}

TEST(SequinPointLists, LinkingThinsAndClosesTheRing) {
    CSequinPtList pts;
    for (const SEQUIN_PT& p : {Seq(0, 0), RunPt(4, 0), Seq(8, 0), Seq(20, 0)}) pts.AddTail(p);
    g_LinkSequinPoints(1, pts, 10);
    const std::vector<SEQUIN_PT> v = ToVector(pts);
    ASSERT_EQ(v.size(), 3u);  // the sequin at 8 crowds the one at 0, the run point between stays
    EXPECT_EQ(Xy(v[0].ptPrev), (XyPair{20, 0}));
    EXPECT_EQ(Xy(v[1].ptPrev), (XyPair{0, 0}));
    EXPECT_EQ(Xy(v[1].ptNext), (XyPair{20, 0}));
    EXPECT_EQ(Xy(v[2].ptNext), (XyPair{0, 0}));
}

// ---- figures ------------------------------------------------------------------------------------

TEST(SequinFigures, SpokeVariantsWithoutSpokesWriteDropsAndRunPointsOnly) {
    const CSequinPtList pts = Linked({Seq(0, 0), RunPt(25, 0), Seq(50, 0)});
    CList<STITCH_PT> out;
    g_TackSequinSpokesKind30(pts, 3, 2 * kPi / 3, 30, 2, 0, out);
    EXPECT_EQ(Xys(out), (XyList{{0, 0}, {25, 0}, {50, 0}}));
}

TEST(SequinFigures, AlternatingSpokesCountSequinsOnly) {
    const CSequinPtList pts = Linked({Seq(0, 0), RunPt(25, 0), Seq(50, 0)});
    const std::vector<SEQUIN_PT> v = ToVector(pts);
    CList<STITCH_PT> out;
    g_TackSequinStyle23Or24Kind31(pts, 0, 2, 30, out);
    STITCH_PT a[4], b[4];
    g_GetSpokeTackPositions(v[0].ptPrev, v[0].ptNext, CentreOf(v[0]), 2, a, kPi / 3, 30);
    g_GetSpokeTackPositions(v[2].ptPrev, v[2].ptNext, CentreOf(v[2]), 2, b, 2 * kPi / 3, 30);
    EXPECT_EQ(Xys(out), (XyList{Xy(a[0]), {0, 0}, Xy(a[1]), {0, 0}, Xy(a[2]), {0, 0}, {25, 0}, {50, 0}, Xy(b[1]),
                                {50, 0}, Xy(b[2]), {50, 0}, Xy(b[3])}));
    EXPECT_EQ(Codes(out)[1], 30);
    EXPECT_EQ(Codes(out)[3], 0);  // back to the centre without a drop
}

TEST(SequinFigures, KindThirtyOneDropsRunPointsNearTheLastStitch) {
    const CSequinPtList pts = Linked({Seq(0, 0), RunPt(2, 0), RunPt(10, 0), Seq(50, 0)});
    CList<STITCH_PT> k30, k31;
    g_TackSequinSpokesKind30(pts, 1, kPi / 2, 30, 2, 0, k30);
    g_TackSequinSpokesKind31(pts, 1, kPi / 2, 30, 2, k31);
    EXPECT_EQ(k30.GetCount(), k31.GetCount() + 1);
    for (POSITION pos = k31.GetHeadPosition(); pos;) EXPECT_NE(Xy(k31.GetNext(pos)), (XyPair{2, 0}));
}

TEST(SequinFigures, BarFoldsWideAnglesAndClosedFiguresEndOnTheirFirstStitch) {
    const CSequinPtList pts = Linked({Seq(0, 0), RunPt(25, 0), Seq(50, 0), Seq(100, 0)}, true);
    CList<STITCH_PT> wide, narrow;
    g_TackSequinBarKind30(pts, 0, 2 * kPi / 3, 30, 2, 0, wide);
    g_TackSequinBarKind30(pts, 0, kPi / 3, 30, 2, 0, narrow);
    EXPECT_EQ(Xys(wide), Xys(narrow));

    struct Figure {
        const char* name;
        void (*run)(const CSequinPtList&, CList<STITCH_PT>&);
    } figures[] = {
        {"bar", [](const CSequinPtList& p, CList<STITCH_PT>& o) { g_TackSequinBarKind31(p, 1, kPi / 2, 30, 2, 1, o); }},
        {"cross", [](const CSequinPtList& p, CList<STITCH_PT>& o) { g_TackSequinStyle25Or26(0, 2, o, p, 1, 30); }},
        {"triangle",
         [](const CSequinPtList& p, CList<STITCH_PT>& o) { g_TackSequinStyle19To22Kind30(p, 1, 2, 1, 30, o); }},
    };
    for (const Figure& f : figures) {
        CList<STITCH_PT> out;
        f.run(pts, out);
        ASSERT_GT(out.GetCount(), 2) << f.name;
        EXPECT_EQ(out.GetHead(), out.GetTail()) << f.name;
        EXPECT_NE(out.GetHead(), out.GetAt(out.FindIndex(out.GetCount() - 2))) << f.name;
    }
}

TEST(SequinFigures, ZigzagAlternatesSidesAndSharesApexes) {
    const CSequinPtList pts = Linked({Seq(0, 0), RunPt(20, 0), Seq(40, 0), RunPt(60, 0)});
    CList<STITCH_PT> out;
    g_TackSequinStyle27Or28(pts, 0, 2, 0, 30, out);
    // Slot 0, the point, slot 1 per point; the apex shared with the point before is written once.
    const std::vector<STITCH_PT> v = ToVector(out);
    ASSERT_EQ(v.size(), 9u);
    for (size_t i = 1; i < v.size(); i += 2) EXPECT_NEAR(v[i].y, 0.0, 1e-9) << i;
    for (size_t i = 2; i + 2 < v.size(); i += 2) EXPECT_LT(v[i].y * v[i + 2].y, 0) << i;

}

TEST(SequinFigures, RingChordAndLastRing) {
    for (double size : {30.0, 50.0}) {
        const CSequinPtList pts = Linked({Seq(0, 0), RunPt(40, 0), Seq(80, 0)});
        const std::vector<SEQUIN_PT> v = ToVector(pts);
        CList<STITCH_PT> out, ring;
        g_TackSequinStyle29(pts, 40, 5, size, 2, out);
        STITCH_PT pos[3];
        g_BuildRingTackStitches(v[2].ptPrev, v[2].ptNext, CentreOf(v[2]), 5, pos, ring, size, 2, std::min(size, 40.0));
        EXPECT_EQ(Xys(ring).back(), Xy(out.GetTail())) << size;
        XyList tail = Xys(out);
        tail.erase(tail.begin(), tail.end() - ring.GetCount());
        EXPECT_EQ(tail, Xys(ring)) << size;
    }
}

// Each stitch of a chain figure named after the point it lies on: S2 the drop at point 2, c2 its
// centre without a drop, I2 and O2 its entry and exit points at the size the figure should use.
std::string ChainLabels(const CList<STITCH_PT>& out, const CSequinPtList& pts, double size) {
    const std::vector<SEQUIN_PT> v = ToVector(pts);
    std::string labels;
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        const STITCH_PT& s = out.GetNext(pos);
        std::string name = "?";
        for (size_t i = 0; i < v.size() && name == "?"; ++i) {
            SEQUIN_PT pair[2] = {v[i], i + 1 < v.size() ? v[i + 1] : Seq(1e300, 1e300)};
            STITCH_PT io[2];
            g_GetInOutTackPositions(pair, io, size > 0 ? size : v[i].dSize, 2);
            const std::string at = std::to_string(i);
            if (Dist(s, v[i].stitch.x, v[i].stitch.y) < 1e-6) name = (g_GetStitchCode(s) ? "S" : "c") + at;
            else if (!IsSequinPt(v[i])) continue;
            else if (Dist(s, io[0].x, io[0].y) < 1e-6) name = "I" + at;
            else if (Dist(s, io[1].x, io[1].y) < 1e-6) name = "O" + at;
        }
        labels += (labels.empty() ? "" : " ") + name;
    }
    return labels;
}

// Every chain style through the style choice, on an open list, a list with run points at both ends,
// a lone sequin and a closed ring whose ends meet.
TEST(SequinFigures, ChainFiguresFollowTheirTable) {
    const CSequinPtList open = Linked({Seq(0, 0), RunPt(25, 0), Seq(60, 0), Seq(120, 0)});
    const CSequinPtList runEnds = Linked({RunPt(0, 0), Seq(40, 0), RunPt(80, 0)});
    const CSequinPtList lone = Linked({Seq(0, 0)});
    const CSequinPtList ring = Linked({Seq(0, 0), Seq(60, 0), Seq(60, 60), Seq(0, 20)}, true);
    // Own sizes: the larger sequin in the middle and last.
    const CSequinPtList ownSizes =
        Linked({Seq(0, 0, 30, 30), RunPt(25, 0), Seq(60, 0, 31, 50), Seq(120, 0, 31, 50)});
    struct Case {
        SequinFamily family;
        BYTE style;
        const CSequinPtList* pts;
        bool closed;
        const char* want;
    } cases[] = {
        {SequinFamily::Kind30, 8, &open, false, "I0 S0 c1 S2 S3 O3"},
        {SequinFamily::Kind30, 9, &open, false, "I0 S0 c1 c0 c1 S2 c3 c2 S3 O3 c3 O3"},
        {SequinFamily::Kind30, 10, &open, false, "I0 S0 c1 S2 S3 O3"},
        {SequinFamily::Kind30, 11, &open, false, "I0 S0 c1 c0 I0 c0 c1 S2 c3 c2 c1 c2 S3 O3 c3 c2 c3 O3"},
        {SequinFamily::Kind30, 12, &open, false, "c1 S0 c1 c2 c3 S2 c3 O3 S3 O3"},
        {SequinFamily::Kind31, 8, &open, false, "I0 S0 O0 c1 I2 S2 S3 O3"},
        {SequinFamily::Kind31, 9, &open, false, "I0 S0 O0 c0 c1 S2 c3 c2 S3 O3 c3 O3"},
        {SequinFamily::Kind31, 10, &open, false, "I0 S0 c1 S2 S3 O3"},
        {SequinFamily::Kind31, 11, &open, false, "I0 S0 O0 c0 I0 c0 c1 S2 c3 c2 I2 c2 S3 O3 c3 I3 c3 O3"},
        {SequinFamily::Kind31, 12, &open, false, "O0 S0 c1 c2 c3 S2 c3 O3 S3 O3"},
        // No entry after a run point, no exit before one.
        {SequinFamily::Kind30, 8, &runEnds, false, "c0 S1 c2"},
        {SequinFamily::Kind30, 11, &runEnds, false, "c0 S1 c2 c1 c0 c1 c2"},
        {SequinFamily::Kind30, 12, &runEnds, false, "c0 c1 c2 S1 c2"},
        {SequinFamily::Kind30, 8, &lone, false, "I0 S0 O0"},
        {SequinFamily::Kind30, 9, &lone, false, "I0 S0 O0 c0 O0"},
        {SequinFamily::Kind30, 11, &lone, false, "I0 S0 O0 c0 I0 c0 O0"},
        {SequinFamily::Kind30, 12, &lone, false, "O0 S0 c0"},
        {SequinFamily::Kind31, 8, &lone, false, "I0 S0 O0"},
        // Ends closer than the size: the first sequin is entered from the last, the last left for the first.
        {SequinFamily::Kind30, 9, &ring, true, "c3 S0 c1 c0 S1 c2 c1 S2 c3 c2 S3 c0 c3 c0"},
        {SequinFamily::Kind30, 11, &ring, true, "c3 S0 c1 c0 c3 c0 S1 c2 c1 c0 c1 S2 c3 c2 c1 c2 S3 c0 c3 c2 c3 c0"},
        {SequinFamily::Kind30, 12, &ring, true, "c1 S0 c1 c2 S1 c2 c3 S2 c3 c0 S3 c0"},
        {SequinFamily::Kind31, 9, &ring, true, "I0 S0 c1 c0 S1 c2 c1 S2 c3 c2 S3 O3 c3 O3"},
        {SequinFamily::Custom, 9, &ring, true, "I0 S0 c1 c0 S1 c2 c1 S2 c3 c2 S3 O3 c3 O3"},
        // Custom runs: the kind-30 patterns, each sequin's points at its own size.
        {SequinFamily::Custom, 8, &ownSizes, false, "I0 S0 c1 S2 S3 O3"},
        {SequinFamily::Custom, 9, &ownSizes, false, "I0 S0 c1 c0 c1 S2 c3 c2 S3 O3 c3 O3"},
        {SequinFamily::Custom, 11, &ownSizes, false, "I0 S0 c1 c0 I0 c0 c1 S2 c3 c2 c1 c2 S3 O3 c3 c2 c3 O3"},
        {SequinFamily::Custom, 12, &ownSizes, false, "c1 S0 c1 c2 c3 S2 c3 O3 S3 O3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "family " << int(c.family) << " style " << int(c.style) << " "
                                          << c.want);
        const bool custom = c.family == SequinFamily::Custom;
        CSequinPtList pts;
        for (POSITION pos = c.pts->GetHeadPosition(); pos;) {
            SEQUIN_PT p = c.pts->GetNext(pos);
            if (custom && p.dSize == 0) p.dSize = 30;
            pts.AddTail(p);
        }
        CList<STITCH_PT> out;
        TackByStyle(c.family, pts, Setting(c.style), custom ? 0 : 30, 2, c.closed ? 1 : 0, out);
        EXPECT_EQ(ChainLabels(out, pts, custom ? 0 : 30), c.want);
    }
}

// ---- custom sequence ------------------------------------------------------------------------------

TEST(CustomSequin, CodesFollowTheSequenceInTurn) {
    SEQUIN_PARAM s = Setting(0, 56);
    s.aCustom[0] = {30, 2};
    s.aCustom[1] = {0, 5};   // no code: skipped
    s.aCustom[2] = {31, 1};
    s.aCustom[3] = {32, -1};  // no count
    CList<dPOINT> path;
    for (int i = 0; i < 7; ++i) AddPoints(path, {{i * 100.0, 0}});
    CList<STITCH_PT> out;
    g_CreateSequinRunKind31(path, Region(false), s, out);
    std::vector<BYTE> codes;
    for (BYTE c : Codes(out))
        if (c) codes.push_back(c);
    EXPECT_EQ(codes, (std::vector<BYTE>{30, 30, 31, 30, 30, 31, 30}));
}

TEST(CustomSequin, EmptySequenceOrNoPositionsWriteNothing) {
    CList<dPOINT> path;
    AddPoints(path, {{0, 0}, {100, 0}, {200, 0}});
    SEQUIN_PARAM empty = Setting(1, 56);
    empty.aCustom[0] = {0, 3};
    empty.aCustom[1] = {31, 0};
    CList<STITCH_PT> out;
    g_CreateSequinRunKind30(path, Region(false), empty, out);
    EXPECT_TRUE(out.IsEmpty());
    g_CreateSequinRunKind31(path, Region(false), empty, out);
    EXPECT_TRUE(out.IsEmpty());

    SEQUIN_PARAM noPositions = Setting(1, 56);
    noPositions.aCustom[0] = {30, 1};
    noPositions.bDistribution = 4;
    g_CreateSequinRunKind30(path, Region(false), noPositions, out);
    EXPECT_TRUE(out.IsEmpty());
}

// A custom point list in words: "S31:50" a sequin of code 31 and size 50, "(27,0)-(83,0):50" a
// stretch of run points from its first to its last, all of size 50.
std::vector<std::string> CustomList(const CSequinPtList& pts) {
    std::vector<std::string> v;
    auto num = [](double d) {
        std::ostringstream o;
        o << Round6(d);
        return o.str();
    };
    auto at = [&](const SEQUIN_PT& p) { return "(" + num(p.stitch.x) + "," + num(p.stitch.y) + ")"; };
    const std::vector<SEQUIN_PT> list = ToVector(pts);
    for (size_t i = 0; i < list.size(); ++i) {
        const SEQUIN_PT& p = list[i];
        if (IsSequinPt(p)) {
            v.push_back("S" + std::to_string(g_GetStitchCode(p.stitch)) + ":" + num(p.dSize));
            continue;
        }
        size_t j = i;
        bool same = true;
        while (j + 1 < list.size() && !IsSequinPt(list[j + 1])) same &= list[++j].dSize == p.dSize;
        v.push_back(at(p) + "-" + at(list[j]) + ":" + (same ? num(p.dSize) : "mixed"));
        i = j;
    }
    return v;
}

// Each section keeps the room of the sequin at its start in front and of the sequin at its end
// behind, and every sequin carries its own size: the last of an open run and the first, where a
// closed run's closing section ends, too.
TEST(CustomSequin, RoomAndSizeOfEachSequinAreItsOwn) {
    typedef std::vector<std::string> Words;
    struct Case {
        int kind;
        bool closed;
        std::vector<SEQUIN_STEP> steps;
        Words want;
    } cases[] = {
        // 5 mm, 3 mm, 5 mm: the larger sequin last.
        {30, false, {{31, 1}, {30, 1}}, {"S31:50", "(27,0)-(83,0):50", "S30:30", "(117,0)-(173,0):30", "S31:50"}},
        {31, false, {{31, 1}, {30, 1}}, {"S31:50", "(27,0)-(83,0):50", "S30:30", "(117,0)-(173,0):30", "S31:50"}},
        // 3, 5, 5, 3 mm round a square; the closing section ends on the first, a 3 mm sequin.
        {30, true, {{30, 1}, {31, 2}},
         {"S30:30", "(17,0)-(73,0):30", "S31:50", "(100,27)-(100,73):50", "S31:50", "(73,100)-(17,100):50", "S30:30",
          "(0,83)-(0,17):30"}},
        {31, true, {{30, 1}, {31, 2}},
         {"S30:30", "(17,0)-(73,0):30", "S31:50", "(100,27)-(100,73):50", "S31:50", "(73,100)-(17,100):50", "S30:30",
          "(0,83)-(0,17):30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << (c.closed ? " closed" : " open"));
        SEQUIN_PARAM s = Setting(1, 56);
        for (size_t i = 0; i < c.steps.size(); ++i) s.aCustom[i] = c.steps[i];
        CList<CustomSequin> list;
        CList<double> sizes;
        g_BuildCustomSequinList(s, list);
        g_BuildCustomSequinSizes(s, list, sizes);
        CList<dPOINT> path;
        if (c.closed) AddPoints(path, {{0, 0, 0, 1}, {100, 0, 0, 1}, {100, 100, 0, 1}, {0, 100, 0, 1}});
        else AddPoints(path, {{0, 0, 0, 1}, {100, 0, 0, 1}, {200, 0, 0, 1}});
        CSequinPtList pts;
        if (c.kind == 30) g_BuildCustomSequinPointsKind30(1, 2, sizes, list, pts, path, c.closed, 10);
        else g_BuildCustomSequinPointsKind31(1, 2, sizes, list, pts, path, c.closed, 10);
        EXPECT_EQ(CustomList(pts), c.want);
    }
}

// Each sequin is tacked at its own size: the spokes reach half its size plus the tack distance
// from its centre, and style 0 leaves the last sequin for its exit point at that reach.
TEST(CustomSequin, SpokesFollowEachSequinsOwnSize) {
    struct Case {
        int kind;
        BYTE style;
        double length;  // a straight path from the origin
        std::vector<double> reach;
    } cases[] = {
        {31, 1, 200, {17, 27, 17}},      // 3, 5, 3 mm
        {31, 1, 100, {17, 27}},          // the larger last
        {30, 1, 150, {17, 27, 17, 27}},  // sequins every 5 mm
        {31, 0, 100, {27}},              // the exit point after the last
        {30, 0, 150, {27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " style " << int(c.style) << " " << c.length);
        SEQUIN_PARAM s = Setting(c.style, 56);
        s.aCustom[0] = {30, 1};  // 30 units
        s.aCustom[1] = {31, 1};  // 50 units
        CList<dPOINT> path;
        if (c.kind == 31) {
            for (double x = 0; x <= c.length; x += 100) AddPoints(path, {{x, 0}});
        } else {
            AddPoints(path, {{0, 0}, {c.length, 0}});
        }
        CList<STITCH_PT> out;
        if (c.kind == 31) g_CreateSequinRunKind31(path, Region(false), s, out);
        else g_CreateSequinRunKind30(path, Region(false), s, out);
        const std::vector<STITCH_PT> v = ToVector(out);
        std::vector<double> reach;
        if (c.style == 0) {
            // The last drop, then its exit point.
            ASSERT_GE(v.size(), 2u);
            ASSERT_NE(g_GetStitchCode(v[v.size() - 2]), 0);
            reach.push_back(Round6(Dist(v.back(), v[v.size() - 2].x, v[v.size() - 2].y)));
        }
        // Per sequin: drop, spoke, return, spoke, return.
        for (size_t i = 0; c.style == 1 && i < v.size(); ++i) {
            if (g_GetStitchCode(v[i]) == 0) continue;
            ASSERT_LT(i + 3, v.size());
            EXPECT_NEAR(Dist(v[i + 1], v[i].x, v[i].y), Dist(v[i + 3], v[i].x, v[i].y), 1e-9);
            reach.push_back(Round6(Dist(v[i + 1], v[i].x, v[i].y)));
        }
        EXPECT_EQ(reach, c.reach);
    }
}

// No closing rule: the first sequin of a closed run is entered from its own entry point, outside
// the corner, not from the last point of the run, which ends the ring on the way to it.
// No closing rule: the first sequin of a closed run is entered from its own entry point outside the
// corner, not from the run point that ends the ring.
TEST(CustomSequin, ClosedSpokeRunEntersFromItsOwnEntryPoint) {
    SEQUIN_PARAM s = Setting(1, 56);
    s.aCustom[0] = {30, 1};
    CList<dPOINT> path;
    AddPoints(path, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    CList<STITCH_PT> out;
    g_CreateSequinRunKind31(path, Region(true), s, out);
    ASSERT_GT(out.GetCount(), 2);
    const double h = 17 / std::sqrt(2.0);
    EXPECT_EQ(Xy(out.GetHead()), (XyPair{Round6(-h), Round6(h)}));
    EXPECT_EQ(Xy(out.GetAt(out.FindIndex(1))), (XyPair{0, 0}));
    EXPECT_EQ(Xy(out.GetTail()), (XyPair{0, 17}));
}
