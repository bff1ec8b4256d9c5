// Region preparation, the shared path helpers and the passes over an engine's stitch list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "complex_post.h"
#include "complex_region.h"

using namespace plorwin;

namespace {

using Pts = CList<CTPoint, CTPoint>;

Pts Path(std::initializer_list<CTPoint> pts) {
    Pts out;
    for (const CTPoint& p : pts) out.AddTail(p);
    return out;
}

std::vector<std::pair<int, int>> Xy(const Pts& pts) {
    std::vector<std::pair<int, int>> v;
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& t = pts.GetNext(p);
        v.emplace_back(t.x, t.y);
    }
    return v;
}

bool Has(const Pts& pts, int x, int y) {
    for (const auto& p : Xy(pts))
        if (p.first == x && p.second == y) return true;
    return false;
}

CList<STITCH_PT> Stitches(std::initializer_list<STITCH_PT> pts) {
    CList<STITCH_PT> out;
    for (const STITCH_PT& s : pts) out.AddTail(s);
    return out;
}

using StitchVec = std::vector<STITCH_PT>;

}  // namespace

TEST(ComplexRegion, PreparesContoursBoxAndDirection) {
    CTypedPtrList<CObList, CComplexline*> lines;
    CComplexline outer, hole, empty;
    for (CTPoint p : {CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 501), CTPoint(0, 501)}) outer.m_listPoint.AddTail(p);
    outer.RecalcBoundRect();
    for (CTPoint p : {CTPoint(100, 100), CTPoint(200, 100), CTPoint(200, 200)}) hole.m_listPoint.AddTail(p);
    hole.m_bHole = 1;
    hole.RecalcBoundRect();
    lines.AddTail(&outer);
    lines.AddTail(&empty);
    lines.AddTail(&hole);
    CList<dPOINT> points;
    FILL_REGION region;
    g_PrepareComplexRegion(lines, points, CTPoint(0, 0, 0, 1), CTPoint(500, 0), CTPoint(250, 350, 0, 3),
                           CTPoint(900, 100), region);
    ASSERT_EQ(points.GetCount(), 4 + 3 + 2);
    ASSERT_EQ(region.lstContours.GetCount(), 3);  // the empty line has no contour
    const GROUP_INFO& dir = region.lstContours.GetTail();
    EXPECT_EQ(dir.bGroupKind, 2);
    EXPECT_EQ(dir.bGroupFlag, 0);
    EXPECT_EQ(points.GetAt(dir.First).bSelect, 1);
    EXPECT_EQ(region.lstContours.GetHead().bGroupFlag, 1);
    EXPECT_EQ(region.lstContours.GetAt(region.lstContours.FindIndex(1)).bGroupKind, 1);
    EXPECT_DOUBLE_EQ(region.ptCentre.x, 5.0);
    EXPECT_DOUBLE_EQ(region.ptCentre.y, 2.5);  // (0 + 501) / 2 truncated
    EXPECT_DOUBLE_EQ(region.ptMax.y, 5.01);
    EXPECT_DOUBLE_EQ(region.ptStart.x, 2.5);
    EXPECT_EQ(region.ptStart.bSelect, 3);
    EXPECT_EQ(region.bRegionType, 6);
    EXPECT_EQ(region.bClosed, 1);
    lines.RemoveAll();
}

// Outlines at the ends of the int range: the box's centre is still the middle of its sides.
TEST(ComplexRegion, CentreOfABoxAtTheEndsOfTheIntRange) {
    const int lo = -2147472641, hi = 2147472640;
    for (const auto& side : {std::pair<int, int>(lo, lo + 1), std::pair<int, int>(hi - 1, hi)}) {
        CTypedPtrList<CObList, CComplexline*> lines;
        CComplexline outer;
        for (CTPoint p : {CTPoint(side.first, side.first), CTPoint(side.second, side.first),
                          CTPoint(side.second, side.second), CTPoint(side.first, side.second)})
            outer.m_listPoint.AddTail(p);
        outer.RecalcBoundRect();
        lines.AddTail(&outer);
        CList<dPOINT> points;
        FILL_REGION region;
        g_PrepareComplexRegion(lines, points, CTPoint(0, 0), CTPoint(500, 0), CTPoint(0, 0), CTPoint(0, 0), region);
        const double middle = (int)(((long long)side.first + side.second) / 2) / 100.0;
        EXPECT_DOUBLE_EQ(region.ptCentre.x, middle) << side.first;
        EXPECT_DOUBLE_EQ(region.ptCentre.y, middle) << side.first;
        lines.RemoveAll();
    }
}

TEST(ComplexRegion, OffsetsOuterInHolesOutOthersEmpty) {
    CTypedPtrList<CObList, CComplexline*> lines, out;
    CComplexline outer, hole, other;
    for (CTPoint p : {CTPoint(0, 0), CTPoint(10000, 0), CTPoint(10000, 10000), CTPoint(0, 10000), CTPoint(0, 0)}) {
        outer.m_listPoint.AddTail(p);
        other.m_listPoint.AddTail(p);
        hole.m_listPoint.AddTail(CTPoint(p.x / 2 + 2500, p.y / 2 + 2500));
    }
    hole.m_bHole = 1;
    other.m_bHole = 2;
    lines.AddTail(&outer);
    lines.AddTail(&hole);
    lines.AddTail(&other);
    g_OffsetComplexLines(lines, out, 600);
    ASSERT_EQ(out.GetCount(), 3);
    CComplexline* o = out.GetHead();
    EXPECT_EQ(o->m_rcBound.left, 600);
    EXPECT_EQ(o->m_rcBound.right, 9400);
    CComplexline* h = out.GetAt(out.FindIndex(1));
    EXPECT_EQ(h->m_bHole, 1);
    EXPECT_EQ(h->m_rcBound.left, 2500 - 600);
    EXPECT_TRUE(out.GetTail()->m_listPoint.IsEmpty());
    lines.RemoveAll();
    while (!out.IsEmpty()) delete out.RemoveHead();
}

TEST(ComplexRegion, ResamplingKeepsRightAnglesOnly) {
    Pts corner = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000)});
    Pts out;
    g_ResamplePathWithCorners(corner, 0, 300, out);
    EXPECT_TRUE(Has(out, 1000, 0));
    EXPECT_EQ(out.GetHead().x, 0);
    EXPECT_EQ(out.GetTail().y, 1000);
    // A 160 degree bend is smoothed over: the bend point is not kept.
    Pts bend = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1940, 342)});
    out.RemoveAll();
    g_ResamplePathWithCorners(bend, 0, 350, out);
    EXPECT_FALSE(Has(out, 1000, 0));

    // A closed path already ending at its start is not closed twice.
    Pts square = Path({CTPoint(0, 0), CTPoint(100, 0), CTPoint(100, 100), CTPoint(0, 100), CTPoint(0, 0)});
    out.RemoveAll();
    g_ResamplePathWithCorners(square, 1, 1000, out);
    EXPECT_EQ(Xy(out), (std::vector<std::pair<int, int>>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));

    // Shorter than the step: just the two ends when they lie more than half the path's length
    // apart, else the ends and the points at a third and two thirds along.
    struct Short {
        std::vector<CTPoint> path;
        double step;
        std::vector<std::pair<int, int>> want;
    } shorts[] = {
        {{CTPoint(0, 0), CTPoint(50, 0)}, 150, {{0, 0}, {50, 0}}},
        {{CTPoint(0, 0), CTPoint(33, 56), CTPoint(66, 0)}, 150, {{0, 0}, {66, 0}}},  // 130 long, ends 66 apart
        {{CTPoint(0, 0), CTPoint(40, 75), CTPoint(80, 0)}, 200, {{0, 0}, {27, 50}, {53, 50}, {80, 0}}},  // 170, 80
        {{CTPoint(0, 0), CTPoint(50, 0), CTPoint(0, 0)}, 150, {{0, 0}, {33, 0}, {33, 0}, {0, 0}}},      // back again
        // A step of the path's own length is no short path.
        {{CTPoint(0, 0), CTPoint(50, 0)}, 50, {{0, 0}, {25, 0}, {50, 0}}},
    };
    for (const Short& c : shorts) {
        Pts shortPath;
        for (const CTPoint& p : c.path) shortPath.AddTail(p);
        out.RemoveAll();
        g_ResamplePathForward(shortPath, out, c.step);
        EXPECT_EQ(Xy(out), c.want) << c.path.size() << " points ending at " << c.path.back().x << ", step " << c.step;
    }
}

TEST(ComplexRegion, RowsAndTurns) {
    Pts path = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 300), CTPoint(0, 300)});
    Pts plain, marked;
    g_ResampleRowsAndTurns(path, plain, 250, 100);
    g_ResampleRowsAndMarkedTurns(path, marked, 250, 100);
    ASSERT_EQ(Xy(plain), Xy(marked));
    // Rows of round(1000 / 250) + 1 = 5 pieces, the turn cut into int(300 / 100) + 1 = 4.
    EXPECT_EQ(plain.GetCount(), 6 + 4 + 5);
    int markedCount = 0;
    for (POSITION p = marked.GetHeadPosition(); p;) markedCount += marked.GetNext(p).bSelect == 3;
    EXPECT_EQ(markedCount, 3);
}

TEST(ComplexRegion, SplitMoveIntoStitches) {
    struct Case {
        int length;
        double step, max;
        int count;
        BYTE firstKind;
    } cases[] = {
        {250, 30, 100, 4, 1},   // 2.5 maxima: 4 pieces, the start and three jump points
        {350, 30, 100, 4, 1},   // 3.5 maxima: 3 plus 1
        {90, 30, 100, 3, 1},    // short: int(90 / 30) + 1 = 4 pieces, 3 inner points
    };
    for (const Case& c : cases) {
        CList<CStitchPos, CStitchPos> out;
        out.AddTail(CStitchPos(9, 9));
        g_SplitMoveIntoStitches(CTPoint(0, 0), CTPoint(c.length, 0), out, c.step, c.max);
        ASSERT_EQ(out.GetCount(), c.count) << c.length;
        EXPECT_EQ(out.GetHead().nStitchKind, c.firstKind);
    }
    CList<CStitchPos, CStitchPos> out;
    g_SplitMoveIntoStitches(CTPoint(0, 0), CTPoint(250, 0), out, 30, 100);
    EXPECT_EQ(out.GetHead().x, 0);
    EXPECT_EQ(out.GetHead().nAttrCode, 27);
    EXPECT_EQ(out.GetTail().x, 188);  // 187.5 rounded
    EXPECT_EQ(out.GetTail().nStitchKind, 2);
}

TEST(ComplexPost, SplitLongMoves) {
    // A move onto a jump: its pieces are jumps with the bytes of the stitch the move leaves.
    StitchVec list{STITCH_PT(0, 0, 1, 1), STITCH_PT(100, 0, 1, 1), STITCH_PT(206, 0, 3, 2)};
    list[1].nAttrCode = 5;
    g_SplitLongMoves(list, 70.0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_DOUBLE_EQ(list[2].x, 153.0);
    EXPECT_EQ(list[2].nMark, 2);
    EXPECT_EQ(list[2].nStitchType, 1);
    EXPECT_EQ(list[2].nAttrCode, 5);

    // A stitch between two sewn points is left to the sewn pass, which keeps it whole up to the
    // longest stitch a record holds.
    StitchVec sewn{STITCH_PT(0, 0, 1, 1), STITCH_PT(100, 0, 1, 1), STITCH_PT(206, 0, 3, 1), STITCH_PT(206, 121, 3, 1)};
    sewn[1].nAttrCode = 5;
    g_SplitLongMoves(sewn, 70.0);
    EXPECT_EQ(sewn.size(), 4u);
    g_SplitLongSewnStitches(sewn, 121.0);
    EXPECT_EQ(sewn.size(), 4u);

    // Several long moves, the last at the end: every stitch keeps its place in the order, and
    // each pass cuts only its own moves; sewn pieces are plain stitches of the move's own role.
    StitchVec more{STITCH_PT(0, 0, 1, 1), STITCH_PT(0, 300, 2, 2), STITCH_PT(5, 300, 3, 1), STITCH_PT(5, 0, 4, 1)};
    more[2].nAttrCode = 5;
    g_SplitLongMoves(more, 70.0);
    std::vector<std::pair<double, int>> got;
    for (const STITCH_PT& s : more) got.emplace_back(s.y, s.nMark);
    EXPECT_EQ(got, (std::vector<std::pair<double, int>>{{0, 1}, {100, 2}, {200, 2}, {300, 2}, {300, 1}, {0, 1}}));
    g_SplitLongSewnStitches(more, 121.0);
    ASSERT_GT(more.size(), 7u);
    EXPECT_EQ(more[4].y, 300);
    EXPECT_EQ(more.back().y, 0);
    for (size_t i = 5; i + 1 < more.size(); ++i) {
        EXPECT_LT(more[i].y, more[i - 1].y);
        EXPECT_LE(more[i - 1].y - more[i].y, 121.0);
        EXPECT_EQ(more[i].nMark, 1);
        EXPECT_EQ(more[i].nStitchType, 4);
        EXPECT_EQ(more[i].nAttrCode, 0);
    }
}

// Back-and-forth rows, and rows all one way joined by jumps, of 12.2 to 40 mm: no piece over the longest stitch,
// and the cuts of rows up to three apart never at the same place across the rows. Rows of 23.5 mm would fit
// two pieces of 11.75 mm, which leave no room to move the cuts.
TEST(ComplexPost, SewnCutsOfNeighbouringRowsStaggered) {
    for (double len : {122.0, 235.0, 250.0, 400.0})
        for (bool oneWay : {false, true}) {
            StitchVec rows;
            for (int r = 0; r < 12; ++r) {
                const bool back = !oneWay && r % 2;
                // Rows all one way are reached by a jump.
                if (oneWay && r > 0) rows.emplace_back(len / 2, r * 4.0 - 2, 1, 2);
                rows.emplace_back(back ? len : 0, r * 4.0, 1, 1);
                rows.emplace_back(back ? 0 : len, r * 4.0, 1, 1);
            }
            g_SplitLongSewnStitches(rows, 121.0);
            std::vector<std::vector<double>> cuts(12);
            for (size_t i = 0; i < rows.size(); ++i) {
                if (i > 0 && rows[i].y == rows[i - 1].y) {
                    EXPECT_LE(std::fabs(rows[i].x - rows[i - 1].x), 121.0);
                }
                if (rows[i].nMark != 2 && rows[i].x > 1 && rows[i].x < len - 1)
                    cuts[(size_t)(rows[i].y / 4)].push_back(rows[i].x);
            }
            for (size_t r = 0; r < 12; ++r) {
                ASSERT_FALSE(cuts[r].empty()) << len;
                for (size_t q = r + 1; q < std::min<size_t>(12, r + 4); ++q)
                    for (double a : cuts[r])
                        for (double b : cuts[q]) EXPECT_GT(std::fabs(a - b), len / 80) << len << " rows " << r << " " << q;
            }
        }
}

TEST(ComplexPost, RepeatedPoints) {
    auto list = Stitches({STITCH_PT(1, 1, 6, 1), STITCH_PT(1, 1, 0, 1), STITCH_PT(1, 1, 0, 2), STITCH_PT(5, 5)});
    list.GetHead().nSpare = 9;
    StitchVec kept;
    g_TakeUnrepeatedStitches(list, kept);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.front().nStitchType, 0);  // the first of the equal pair went
    EXPECT_EQ(kept[1].nMark, 2);
}

TEST(ComplexPost, ShortStitchesSpareCutEndsAndCodes) {
    // Type 6 pair followed by another type: the second cut end goes.
    StitchVec a{STITCH_PT(0, 0, 6), STITCH_PT(1, 0, 6), STITCH_PT(20, 0, 0)};
    g_RemoveShortStitches(a, 4.0);
    EXPECT_EQ(a.size(), 2u);
    // A plain stitch before a cut end goes instead of the cut end.
    StitchVec b{STITCH_PT(0, 0, 0), STITCH_PT(1, 0, 6), STITCH_PT(20, 0, 0)};
    g_RemoveShortStitches(b, 4.0);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b.front().nStitchType, 6);
    // A stitch with a device code is kept; one with the attribute alone is not.
    StitchVec c{STITCH_PT(0, 0), STITCH_PT(1, 0), STITCH_PT(2, 0), STITCH_PT(20, 0)};
    c[1].nFuncCode = 4;
    c[1].nAttrCode = 30;
    c[2].nFuncCode = 4;
    g_RemoveShortStitches(c, 4.0);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_DOUBLE_EQ(c[1].x, 1.0);
}

TEST(ComplexPost, TravelRunsResampledBetweenPairedMarkers) {
    CTypedPtrList<CObList, CComplexline*> lines;
    CStitchFillType fill;  // step 1.2 mm
    CStitchEffect effect;
    auto list = Stitches({STITCH_PT(0, 0, 0), STITCH_PT(10, 0, 16), STITCH_PT(30, 0, 3), STITCH_PT(55, 0, 3),
                          STITCH_PT(70, 0, 16), STITCH_PT(80, 0, 0)});
    g_OrderComplexStitches(lines, 0, fill, effect, list);
    std::vector<double> xs;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const STITCH_PT& s = list.GetNext(p);
        xs.push_back(s.x);
        EXPECT_NE(s.nStitchType, 16);
    }
    // 60 long at step 12: int(60 / 12) + 1 = 6 pieces of 10.
    EXPECT_EQ(xs, (std::vector<double>{0, 10, 20, 30, 40, 50, 60, 70, 80}));

    // An unpaired marker leaves the rest as it was; a type-32 pair without a tatami underlay is
    // not a run, and does not close the type-16 run that follows.
    auto open = Stitches({STITCH_PT(0, 0, 32), STITCH_PT(5, 0, 16), STITCH_PT(50, 0, 3), STITCH_PT(60, 0, 32),
                          STITCH_PT(70, 0, 0)});
    auto before = open;
    g_OrderComplexStitches(lines, 0, fill, effect, open);
    ASSERT_EQ(open.GetCount(), before.GetCount());
    for (POSITION p = open.GetHeadPosition(), q = before.GetHeadPosition(); p;)
        EXPECT_EQ(open.GetNext(p), before.GetNext(q));

    effect.m_Underlay.m_Layer[1].m_bUse = 1;
    effect.m_Underlay.m_Layer[1].m_nType = 4;
    g_OrderComplexStitches(lines, 0, fill, effect, open);
    EXPECT_EQ(open.GetHead().nStitchType, 1);  // the 32 pair is a run now
    EXPECT_EQ(open.GetAt(open.FindIndex(1)).nStitchType, 1);  // and the 16 was inside it
}

TEST(ComplexPost, CurvePathOfOnePoint) {
    Pts one = Path({CTPoint(5, 5)});
    Pts out;
    EXPECT_EQ(g_ResampleCurvePath(one, 100, out), 1);
    EXPECT_EQ(Xy(out), Xy(one));
}
