// The run and triple run generators with their path preparation, offset and repeat passes.
#include "test_support.h"

#include <memory>

namespace {

using namespace dravik;

STITCH_PARAM RunParams(double len) {
    STITCH_PARAM sp;
    sp.dRunLen = len;
    sp.dRunMinLen = 6;
    sp.dRunChord = 0.07;
    sp.nRunRepeat = 1;
    sp.nRunOffsetRatio = 50;
    sp.nRunOffsetType = 1;
    sp.dRunOffsetDist = 5;
    sp.dRunMaxRatio = 0.33;
    sp.dRunMinRatio = 0.10;
    sp.dRunRandomFactor = 0.25;
    sp.dTripleLen = len;
    sp.dTripleMinLen = 6;
    sp.dTripleChord = 0.07;
    sp.bTripleRepeat = 3;
    return sp;
}

FILL_REGION Region(dPOINT start, dPOINT end, BYTE closed = 0) {
    FILL_REGION r;
    r.bRegionType = 1;
    r.ptStart = start;
    r.ptEnd = end;
    r.bClosed = closed;
    return r;
}

XyList RunOf(const CList<dPOINT>& path, const STITCH_PARAM& params, FILL_REGION region) {
    FILL_PARAM fp;
    fp.SetDefaults();
    STITCH_PARAM sp = params;
    CList<STITCH_PT> out;
    g_MakeRunStitches(path, region, fp, sp, out);
    return Xys(out);
}

TEST(DravikRun, EqualStitchesAlongTheSegments) {
    CList<dPOINT> line;
    AddPoints(line, {{0, 0}, {100, 0}});
    EXPECT_EQ(RunOf(line, RunParams(30), Region({0, 0}, {100, 0})), (XyList{{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}));
    // A corner stays a stitch point even when the stitch is longer than both legs.
    CList<dPOINT> corner;
    AddPoints(corner, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(RunOf(corner, RunParams(30), Region({0, 0}, {10, 10})), (XyList{{0, 0}, {10, 0}, {10, 10}}));
    // Nearer the last point: the path is sewn from its end.
    EXPECT_EQ(RunOf(corner, RunParams(30), Region({10, 11}, {0, 0})), (XyList{{10, 10}, {10, 0}, {0, 0}}));
    // An empty path lays nothing.
    CList<dPOINT> empty;
    EXPECT_TRUE(RunOf(empty, RunParams(30), Region({0, 0}, {1, 1})).empty());
    // Variable length on a tight arc shorter than one stitch: halved while it strays from its
    // chord, not sewn as one chord.
    CList<dPOINT> arc;
    AddPoints(arc, {{0, 0, 1}, {0, 10, 3}, {15, 10, 3}, {15, 0, 0}});
    STITCH_PARAM variable = RunParams(30);
    variable.bRunVariable = 1;
    EXPECT_EQ(RunOf(arc, variable, Region({0, 0}, {15, 0})), (XyList{{0, 0}, {7.5, 7.5}, {15, 0}}));
}

TEST(DravikRun, StartAndEndExtensions) {
    CList<dPOINT> line;
    AddPoints(line, {{0, 0}, {100, 0}});
    // Start near 50 and end near 25: back to the start, over the path, back to the end node.
    EXPECT_EQ(RunOf(line, RunParams(25), Region({50, 20}, {24, 20})),
              (XyList{{50, 0}, {50, 0}, {25, 0}, {0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}, {75, 0}, {50, 0},
                      {25, 0}, {25, 0}}));
    // A start point within 10.0 of the first point makes no start extension.
    EXPECT_EQ(RunOf(line, RunParams(25), Region({9, 0}, {100, 0})).front(), XyPair(0, 0));
    // Truncated distances 4.9 and 4.2 both count as 4: the earlier node wins. No extension
    // either way, as the first point lies within 10.0.
    STITCH_PARAM rep = RunParams(25);
    rep.nRunRepeat = 2;  // repeats: no extensions at all
    EXPECT_EQ(RunOf(line, rep, Region({50, 20}, {24, 20})).front(), XyPair(0, 0));
}

TEST(DravikRun, OverlongStitchesAreSplit) {
    struct Case {
        double bx, by;
        BYTE measure;
        size_t count;  // stitches after the split
    } cases[] = {
        {200, 0, 0, 4},    // l = 1.958: 3 parts of 66.67
        {130, 0, 0, 3},    // l = 1.375: 2 parts of 65
        {100, 100, 1, 2},  // measure 100 by the larger difference: kept
        {130, 10, 1, 3},   // measure 130, split on its length 130.38
    };
    for (const Case& c : cases) {
        CList<STITCH_PT> st;
        st.AddTail(STITCH_PT(0, 0, 0, 1));
        st.AddTail(STITCH_PT(c.bx, c.by, 0, 1));
        g_SplitOverlongStitches(st, 120.0, 70.0, c.measure);
        EXPECT_EQ((size_t)st.GetCount(), c.count) << c.bx;
    }
    CList<STITCH_PT> st;
    st.AddTail(STITCH_PT(0, 0, 0, 1));
    st.AddTail(STITCH_PT(200, 0, 0, 1));
    g_SplitOverlongStitches(st, 120.0, 70.0, 0);
    EXPECT_NEAR(st.GetAt(st.FindIndex(1)).x, 200.0 / 3, 1e-9);
    EXPECT_EQ(st.GetAt(st.FindIndex(1)).nMark, 1);
    // A stitch after one of type 1 is left alone.
    CList<STITCH_PT> typed;
    typed.AddTail(STITCH_PT(0, 0, 1, 1));
    typed.AddTail(STITCH_PT(200, 0, 0, 1));
    g_SplitOverlongStitches(typed, 120.0, 70.0, 0);
    EXPECT_EQ(typed.GetCount(), 2);

    // The run splits only while its own stitch length is at most 120.0.
    CList<dPOINT> line;
    AddPoints(line, {{0, 0}, {250, 0}});
    EXPECT_EQ(RunOf(line, RunParams(130), Region({0, 0}, {250, 0})).size(), 3u);  // 2 of 125, not split
}

TEST(DravikRun, TripleRepeatsEachSegment) {
    struct Case {
        BYTE repeat, interval;
        int points;
        XyList want;
    } cases[] = {
        {3, 0, 3, {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}}},
        {3, 1, 4, {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, {3, 0}}},
        {1, 0, 3, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        CList<dPOINT> list;
        for (int i = 0; i < c.points; ++i) list.AddTail(dPOINT(i, 0));
        g_RepeatRunSegments(list, c.interval, c.repeat);
        EXPECT_EQ(Xys(list), c.want) << (int)c.repeat << "/" << (int)c.interval;
    }
    // 4 behaves as 5.
    CList<dPOINT> four;
    AddPoints(four, {{0, 0}, {1, 0}});
    g_RepeatRunSegments(four, 0, 4);
    EXPECT_EQ(four.GetCount(), 6);

    // Through the generator: each 50.0 stitch sewn three times.
    CList<dPOINT> line;
    AddPoints(line, {{0, 0}, {100, 0}});
    STITCH_PARAM sp = RunParams(50);
    CList<STITCH_PT> out;
    g_MakeTripleRunStitches(dPOINT(0, 0.8), dPOINT(100, 0), 0, sp, out, line);
    EXPECT_EQ(Xys(out), (XyList{{0, 0}, {50, 0}, {0, 0}, {50, 0}, {100, 0}, {50, 0}, {100, 0}}));
    sp.bTripleRepeat = 0;  // as 1
    CList<STITCH_PT> once;
    g_MakeTripleRunStitches(dPOINT(0, 0), dPOINT(100, 0), 0, sp, once, line);
    EXPECT_EQ(once.GetCount(), 3);
}

TEST(DravikRunPath, OpenPathsAndRotation) {
    // Reversing one cubic keeps it starting at a node.
    CList<dPOINT> cubic, prepared;
    AddPoints(cubic, {{0, 0, 0}, {0, 10, 3}, {10, 10, 3}, {10, 0, 0}});
    int rotated = 7;
    double seg = 0;
    g_PrepareRunPath(cubic, 0, dPOINT(11, 0), dPOINT(0, 0), rotated, seg, prepared);
    std::vector<int> kinds;
    for (POSITION p = prepared.GetHeadPosition(); p;) kinds.push_back(prepared.GetNext(p).nType);
    EXPECT_EQ(kinds, (std::vector<int>{1, 3, 3, 0}));
    EXPECT_EQ(rotated, 0);
    EXPECT_EQ(seg, 121.0);

    // At equal distances the order is kept.
    CList<dPOINT> kept;
    g_PrepareRunPath(cubic, 0, dPOINT(5, -3), dPOINT(0, 0), rotated, seg, kept);
    EXPECT_EQ(Xy(kept.GetHead()), Xy(dPOINT(0, 0)));

    dPOINT p(1, 0);
    g_RotatePointByMinusAngle(dPOINT(0, 0), p, kPi / 2);
    EXPECT_EQ(Xy(p), Xy(dPOINT(0, -1)));
    p = dPOINT(1, 0);
    g_RotatePointByMinusAngle(dPOINT(0, 0), p, -kPi / 2);
    EXPECT_EQ(Xy(p), Xy(dPOINT(0, 1)));
}

CList<dPOINT>* Square(double side) {
    auto* sq = new CList<dPOINT>;
    AddPoints(*sq, {{0, 0}, {side, 0}, {side, side}, {0, side}});
    return sq;
}

TEST(DravikRunPath, ClosedPathsBeginNearTheStart) {
    std::unique_ptr<CList<dPOINT>> big(Square(100)), small(Square(10));
    CList<dPOINT> prepared;
    int rotated = 0;
    double seg = 0;
    g_PrepareRunPath(*big, 1, dPOINT(50, -5), dPOINT(50, -5), rotated, seg, prepared);
    EXPECT_EQ(rotated, 1);
    EXPECT_EQ(seg, 100.0);
    EXPECT_EQ(Xys(prepared), (XyList{{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {50, 0}}));

    CList<dPOINT> notRotated;
    g_PrepareRunPath(*small, 1, dPOINT(5, -5), dPOINT(5, -5), rotated, seg, notRotated);
    EXPECT_EQ(rotated, 0);
    EXPECT_EQ(seg, 10.0);
    EXPECT_EQ(Xys(notRotated), (XyList{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));

    // Start on a vertex that is not the first: not rotated.
    CList<dPOINT> onVertex;
    g_PrepareRunPath(*big, 1, dPOINT(100, 100), dPOINT(100, 100), rotated, seg, onVertex);
    EXPECT_EQ(rotated, 0);
    EXPECT_EQ(Xy(onVertex.GetHead()), Xy(dPOINT(0, 0)));

    // An end point on the second half of the ring: the ring is reversed.
    CList<dPOINT> reversed;
    g_PrepareRunPath(*big, 1, dPOINT(50, -5), dPOINT(-5, 40), rotated, seg, reversed);
    EXPECT_EQ(Xys(reversed), (XyList{{50, 0}, {0, 0}, {0, 100}, {100, 100}, {100, 0}, {50, 0}}));
}

TEST(DravikRunPath, InsertIntoACurvePath) {
    CList<dPOINT> list;
    AddPoints(list, {{0, 0, 1}, {0, 30, 3}, {30, 30, 3}, {30, 0, 0}, {60, 0, 0}});
    POSITION pos = nullptr;
    ASSERT_EQ(g_InsertPointIntoCurvePath(dPOINT(15, 22.5), list, 0, pos), 1);
    std::vector<int> kinds;
    for (POSITION p = list.GetHeadPosition(); p;) kinds.push_back(list.GetNext(p).nType);
    EXPECT_EQ(kinds, (std::vector<int>{1, 3, 3, 2, 3, 3, 0, 0}));
    EXPECT_EQ(Xy(list.GetAt(pos)), Xy(dPOINT(15, 22.5)));
    // On a straight segment; on a node it is found without inserting.
    ASSERT_EQ(g_InsertPointIntoCurvePath(dPOINT(45, 0), list, 0, pos), 1);
    EXPECT_EQ(list.GetCount(), 9);
    ASSERT_EQ(g_InsertPointIntoCurvePath(dPOINT(30, 0), list, 0, pos), 1);
    EXPECT_EQ(list.GetCount(), 9);
    EXPECT_EQ(list.GetAt(pos).nType, 0);
    EXPECT_EQ(g_InsertPointIntoCurvePath(dPOINT(45, 3), list, 0, pos), 0);
}

STITCH_PARAM OffsetParams(int type, bool keep) {
    STITCH_PARAM sp = RunParams(30);
    sp.bRunOffsetOn = 1;
    sp.nRunOffsetType = type;
    sp.bRunKeepVertices = keep;
    return sp;
}

TEST(DravikRunOffset, Sides) {
    CList<dPOINT> line, out;
    for (int i = 0; i < 5; ++i) line.AddTail(dPOINT(i * 10, 0));
    g_OffsetRunPoints(line, OffsetParams(0, false), out);
    EXPECT_EQ(Xys(out), (XyList{{0, 0}, {10, -5}, {20, 5}, {30, -5}, {40, 0}}));
    CList<dPOINT> up;
    g_OffsetRunPoints(line, OffsetParams(1, false), up);
    EXPECT_EQ(Xys(up), (XyList{{0, 0}, {10, 5}, {20, 0}, {30, 5}, {40, 0}}));
    CList<dPOINT> down;
    g_OffsetRunPoints(line, OffsetParams(2, false), down);
    EXPECT_EQ(Xys(down), (XyList{{0, 0}, {10, -5}, {20, 0}, {30, -5}, {40, 0}}));
    // An unknown kind leaves the path as it is.
    CList<dPOINT> same;
    g_OffsetRunPoints(line, OffsetParams(7, false), same);
    EXPECT_EQ(Xys(same), Xys(line));
}

TEST(DravikRunOffset, KeepVerticesAndRandom) {
    // Two legs of 90.0 resampled at 30.0: 0 and 90 are vertices.
    CList<dPOINT> path, resampled;
    AddPoints(path, {{0, 0}, {90, 0}, {90, 90}});
    g_ResamplePathBySegments(resampled, 30, path);
    ASSERT_EQ(resampled.GetCount(), 7);
    auto moved = [&](bool keep) {
        CList<dPOINT> out;
        g_OffsetRunPoints(resampled, OffsetParams(1, keep), out);
        std::vector<int> idx;
        int i = 0;
        for (POSITION a = resampled.GetHeadPosition(), b = out.GetHeadPosition(); a; ++i)
            if (Xy(resampled.GetNext(a)) != Xy(out.GetNext(b))) idx.push_back(i);
        return idx;
    };
    EXPECT_EQ(moved(true), (std::vector<int>{1, 4}));   // 30 and 120 along the path
    EXPECT_EQ(moved(false), (std::vector<int>{1, 3, 5}));  // 30, 90 and 150

    // Random: each moved point lands 1.2 to 1.66 offsets from the path, beyond c1.
    STITCH_PARAM sp = OffsetParams(1, false);
    sp.nRunRandom = 1;
    CList<dPOINT> line, out, again;
    for (int i = 0; i < 9; ++i) line.AddTail(dPOINT(i * 10, 0));
    g_OffsetRunPoints(line, sp, out);
    g_OffsetRunPoints(line, sp, again);
    EXPECT_EQ(Xys(out), Xys(again));  // no state between calls
    int i = 0;
    for (POSITION p = out.GetHeadPosition(); p; ++i) {
        const dPOINT q = out.GetNext(p);
        if (i % 2 == 1 && i < 8) {
            EXPECT_GE(q.y, 5 * 1.2 - 1e-9);
            EXPECT_LE(q.y, 5 * 1.66 + 1e-9);
        }
    }
    // A positive range redraws until the value moves by at least the threshold.
    double v = -0.2;
    const double x = g_NextRandomInRange(v, 0.843, -0.33, -0.10, 0.25);
    EXPECT_GE(std::fabs(v + 0.2), 0.23 * 0.25);
    EXPECT_NE(x, 0.843);
}

TEST(DravikRunRepeat, ReturnThroughTheMidpoints) {
    CList<dPOINT> line;
    AddPoints(line, {{0, 0}, {30, 0}});
    STITCH_PARAM sp = RunParams(10);
    sp.nRunRepeat = 2;
    EXPECT_EQ(RunOf(line, sp, Region({0, 0}, {30, 0})),
              (XyList{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {25, 0}, {15, 0}, {5, 0}, {0, 0}}));
    sp.nRunRepeat = 3;
    EXPECT_EQ(RunOf(line, sp, Region({0, 0}, {30, 0})).size(), 11u);

    // Vertices on the way back are sewn again.
    CList<dPOINT> poly;
    AddPoints(poly, {{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    sp = RunParams(30);
    sp.nRunRepeat = 2;
    EXPECT_EQ(RunOf(poly, sp, Region({0, 0}, {20, 10})),
              (XyList{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {15, 10}, {10, 10}, {10, 5}, {10, 0}, {5, 0}, {0, 0}}));

    // A rotation distance lays the return points to alternating sides; 150 percent is 100.
    CList<dPOINT> passes;
    sp.dRunRotateDist = 0.4;  // h = 2
    sp.nRunOffsetRatio = 150;
    g_RepeatRunPasses(line, sp, passes);
    EXPECT_EQ(Xys(passes), (XyList{{0, -2}, {0, 0}}));
}

}  // namespace
