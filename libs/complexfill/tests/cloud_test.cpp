// The cloud fill's front end and the fill-path previews: what reaches the generators, how their
// path is stitched, edge runs and the joining move, and the lines the previews hand out.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <random>
#include <vector>

#include "cloud.h"
#include "complex_region.h"
#include "quorith/bezier.h"
#include "quorith/polylines.h"
#include "region_info.h"
#include "star_shapes.h"
#include "stipple.h"
#include "toothbrush.h"

using plorwin_test::Outlines;
using plorwin_test::Polygon;

namespace {

std::vector<CTPoint> Points(const CList<CTPoint, CTPoint>& l) {
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

std::vector<CStitchPos> Stitches(const CList<CStitchPos, CStitchPos>& l) {
    std::vector<CStitchPos> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

struct Lines : Outlines {
    Lines(const Polygon& outer) { AddTail(plorwin_test::Outline(outer, 0)); }
    Lines(const Polygon& outer, const Polygon& hole) : Lines(outer) { AddTail(plorwin_test::Outline(hole, 1)); }
};

struct OutLines : CTypedPtrList<CObList, CComplexline*> {
    ~OutLines() {
        while (!IsEmpty()) delete RemoveHead();
    }
    CComplexline* At(int i) { return GetAt(FindIndex(i)); }
};

const Polygon kOuter = plorwin_test::Rectangle(0, 0, 60000, 40000);
const Polygon kHole = plorwin_test::Rectangle(25000, 15000, 35000, 25000);

CStitchFillType Cloud(int style, int edgeRun) {
    CStitchFillType fill;
    fill.m_nStitchType = 8;
    fill.m_Stippling.m_nCurveType = style;
    fill.m_Stippling.m_bFillOutline = edgeRun;
    return fill;
}

std::vector<CTPoint> StipplePath(Outlines& lines, int style, int inset = 300, int spacing = 300) {
    plorwin::OWNED_COMPLEX_LINES insetLines;
    plorwin::g_BuildStippleInsetLines(lines, inset, insetLines);
    CList<CTPoint, CTPoint> path;
    g_KernelSrand(1);  // the tour draws from the kernel generator, as every export starts it
    plorwin::g_BuildStipplePath(insetLines, style, spacing, CTPoint(0, 0), CTPoint(0, 0), path);
    return Points(path);
}

std::vector<CStitchPos> FrontEnd(Outlines& lines, CStitchFillType fill, int jumpLength = 700) {
    CStitchEffect effect;
    effect.m_Jump.m_nJumpLength = jumpLength;
    CList<CStitchPos, CStitchPos> out;
    g_KernelSrand(1);
    plorwin::g_CreateStippleStitch(lines, fill, CTPoint(0, 0), CTPoint(0, 0), effect, out);
    return Stitches(out);
}

// The stipple region the front end should build from the inset lines, in stipple units.
plorwin::stipple::STIPPLE_REGION RegionOf(const std::vector<Polygon>& polygons, const std::vector<int>& holes) {
    plorwin::stipple::STIPPLE_REGION region;
    for (size_t i = 0; i < polygons.size(); ++i) {
        plorwin::stipple::STIPPLE_POLYGON p;
        for (const CTPoint& t : polygons[i].pts) p.points.push_back({t.x / 1000.0, t.y / 1000.0, 1, 0});
        p.points.push_back(p.points.front());
        p.hole = (BYTE)holes[i];
        region.polygons.push_back(p);
    }
    return region;
}

}  // namespace

// With no inset the generators see the outlines themselves, in millimetres, at twice the ring
// spacing; styles 0 and 1 walk the lattice (1 smoothed), 2 grows the tree over the tiling.
TEST(CloudPath, StylesHandTheGeneratorsTheirPointsInStippleUnits) {
    using namespace plorwin::stipple;
    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        Lines lines(kOuter, kHole);
        const std::vector<CTPoint> got = StipplePath(lines, style, 0, 250);

        g_ReleaseStippleSettings();
        STIPPLE_SETTINGS& s = g_GetStippleSettings();
        s.mode = style;
        s.spacing = 5.0;
        s.region = RegionOf({kOuter, kHole}, {0, 1});
        const STIPPLE_POINT start{0, 0, 1, 0};
        std::vector<STIPPLE_POINT> want =
            style == 2 ? g_MakeStipplePathByTree(g_MakeSquareTilingPoints(s.region, 5.0), start, 5.0)
                       : g_MakeStipplePathByWalk(g_MakeLatticePoints(s.region, 5.0), start, 5.0);
        g_ReleaseStippleSettings();

        ASSERT_GT(want.size(), 10u);
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].x, (int)(1000.0 * want[i].x)) << i;
            EXPECT_EQ(got[i].y, (int)(1000.0 * want[i].y)) << i;
        }
    }
}

TEST(CloudPath, OffsetRingStyleIsTheTourOnWholeMillimetres) {
    Lines lines(kOuter, kHole);
    const std::vector<CTPoint> path = StipplePath(lines, 3);
    ASSERT_GT(path.size(), 10u);
    for (const CTPoint& p : path) {
        EXPECT_EQ(p.x % 1000, 0);
        EXPECT_EQ(p.y % 1000, 0);
        EXPECT_TRUE(Polygon::InRegion(p.x, p.y, kOuter, kHole, 100.0)) << p.x << "," << p.y;
    }
}

// Each path starts from the defaults, whatever an earlier path or a stray reader left behind.
TEST(CloudPath, EveryCallStartsFromTheDefaults) {
    Lines lines(kOuter, kHole);
    const std::vector<CTPoint> first = StipplePath(lines, 0);
    StipplePath(lines, 3);
    plorwin::stipple::g_GetStippleSettings().seed = 7;
    plorwin::stipple::g_GetStippleSettings().mode = 2;
    const std::vector<CTPoint> again = StipplePath(lines, 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(again.size(), first.size());
    for (size_t i = 0; i < first.size() && i < again.size(); ++i) EXPECT_TRUE(again[i] == first[i]) << i;
    EXPECT_EQ(plorwin::stipple::g_GetStippleSettings().seed, 1);
    plorwin::stipple::g_ReleaseStippleSettings();
}

TEST(CloudPath, NothingToFillGivesNoPath) {
    Lines small(plorwin_test::Rectangle(0, 0, 4000, 4000));
    EXPECT_TRUE(StipplePath(small, 0, 3000).empty());  // the inset swallows the outline
    Lines lines(kOuter);
    EXPECT_TRUE(StipplePath(lines, 0, 300, 0).empty());  // no spacing
    Outlines holeOnly;
    holeOnly.AddTail(plorwin_test::Outline(kHole, 1));
    EXPECT_TRUE(StipplePath(holeOnly, 2).empty());
}

// Without the edge run the stitches are the path resampled at the stitch length and nothing else,
// without a second penetration where the path comes back to the point it left.
TEST(CloudFill, EdgeRunOffSewsThePathAlone) {
    for (int style : {0, 2, 3}) {
        SCOPED_TRACE(style);
        Lines lines(kOuter, kHole);
        const std::vector<CStitchPos> got = FrontEnd(lines, Cloud(style, 0));
        CList<CTPoint, CTPoint> path, run;
        for (const CTPoint& p : StipplePath(lines, style)) path.AddTail(p);
        if (style == 3)
            run.AddTail(&path);
        else
            plorwin::g_ResamplePathWithCorners(path, 0, 1500.0, run);
        std::vector<CTPoint> want = Points(run);
        want.erase(std::unique(want.begin(), want.end(),
                               [](const CTPoint& a, const CTPoint& b) { return a.x == b.x && a.y == b.y; }),
                   want.end());
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].x, want[i].x) << i;
            EXPECT_EQ(got[i].y, want[i].y) << i;
            EXPECT_EQ(got[i].nStitchKind, 1) << i;
            EXPECT_EQ(got[i].bFirst, i == 0 ? 1 : 0) << i;
        }
    }
}

// The edge run goes round the outline from the start, the move to the path is cut into jumps
// when it is longer than the jump length, and the hole's run hangs off its nearest stitch.
TEST(CloudFill, EdgeRunsAndTheJoiningMove) {
    Lines lines(kOuter, kHole);
    const std::vector<CStitchPos> got = FrontEnd(lines, Cloud(0, 1), 50);
    const std::vector<CTPoint> path = StipplePath(lines, 0);
    ASSERT_FALSE(path.empty());
    ASSERT_GT(got.size(), 20u);
    EXPECT_EQ(got[0].x, 0);
    EXPECT_EQ(got[0].y, 0);
    EXPECT_EQ(got[0].bFirst, 1);

    size_t i = 0;
    while (i < got.size() && got[i].nAttrCode != 27) ++i;
    ASSERT_LT(i, got.size()) << "no jump move";
    size_t j = i + 1;
    while (j < got.size() && got[j].nStitchKind == 2) ++j;
    EXPECT_GE(j - i - 1, 3u);  // at least four pieces
    ASSERT_LT(j, got.size());
    EXPECT_EQ(got[j].x, path.front().x);
    EXPECT_EQ(got[j].y, path.front().y);
    for (size_t k = 0; k < i; ++k) EXPECT_LT(kOuter.EdgeDistance(got[k].x, got[k].y), 1.0) << k;

    // The hole's run: consecutive stitches on the hole's outline, once round it.
    size_t onHole = 0, first = got.size(), last = 0;
    for (size_t k = j; k < got.size(); ++k)
        if (kHole.EdgeDistance(got[k].x, got[k].y) < 1.0) {
            ++onHole;
            first = std::min(first, k);
            last = k;
        }
    EXPECT_GE(onHole, 26u);  // 40 mm round at 1.5 mm
    EXPECT_EQ(last - first + 1, onHole);

    // A long jump length joins with plain stitches instead.
    const std::vector<CStitchPos> joined = FrontEnd(lines, Cloud(0, 1), 100000);
    for (const CStitchPos& s : joined) {
        EXPECT_EQ(s.nStitchKind, 1);
        EXPECT_NE(s.nAttrCode, 27);
    }
}

// An outline the inset swallows still gets its edge run; a hole with nothing to hang on goes last.
TEST(CloudFill, EdgeRunsWithoutAPath) {
    Lines small(plorwin_test::Rectangle(0, 0, 4000, 4000), plorwin_test::Rectangle(1000, 1000, 3000, 3000));
    CStitchFillType fill = Cloud(0, 1);
    fill.m_Stippling.m_nRingToOutline = 3000;
    const std::vector<CStitchPos> got = FrontEnd(small, fill);
    ASSERT_GT(got.size(), 8u);
    const Polygon outer = plorwin_test::Rectangle(0, 0, 4000, 4000);
    const Polygon hole = plorwin_test::Rectangle(1000, 1000, 3000, 3000);
    size_t onHole = 0;
    for (const CStitchPos& s : got) {
        onHole += hole.EdgeDistance(s.x, s.y) < 1.0;
        EXPECT_TRUE(outer.EdgeDistance(s.x, s.y) < 1.0 || hole.EdgeDistance(s.x, s.y) < 1.0);
    }
    EXPECT_GE(onHole, 4u);

    Outlines holeOnly;
    holeOnly.AddTail(plorwin_test::Outline(kHole, 1));
    const std::vector<CStitchPos> run = FrontEnd(holeOnly, Cloud(1, 1));
    ASSERT_GT(run.size(), 10u);
    EXPECT_EQ(run[0].bFirst, 1);
    for (const CStitchPos& s : run) EXPECT_LT(kHole.EdgeDistance(s.x, s.y), 1.0);
}

// The hole's run hangs on the stitch the plain walk over every stitch picks: the least measured
// distance, the first in list order on a tie. Small grids make ties and stitches on nodes common;
// wide ones make the rounded nearest points matter.
TEST(CloudFill, NearestStitchToALineIsTheWalksAnswer) {
    std::mt19937 rng(7);
    CList<CStitchPos, CStitchPos> none;
    CList<CTPoint, CTPoint> line;
    line.AddTail(CTPoint(0, 0));
    EXPECT_EQ(plorwin::g_NearestStitchToLine(none, line), nullptr);
    none.AddTail(CStitchPos(5, 5));
    CList<CTPoint, CTPoint> empty;
    EXPECT_EQ(plorwin::g_NearestStitchToLine(none, empty), nullptr);

    for (int trial = 0; trial < 400; ++trial) {
        const int range = trial % 3 == 0 ? 40 : trial % 3 == 1 ? 20000 : 2000000;
        std::uniform_int_distribution<int> coord(-range, range);
        const int nodes = std::vector<int>{1, 2, 3, 17, 90, 400}[trial % 6];
        line.RemoveAll();
        for (int i = 0; i < nodes; ++i) line.AddTail(CTPoint(coord(rng) / 2, coord(rng) / 2));
        if (nodes > 2 && trial % 2) line.AddTail(CTPoint(line.GetHead()));
        CList<CStitchPos, CStitchPos> made;
        const int count = 1 + trial % 200;
        for (int i = 0; i < count; ++i) {
            CStitchPos s(coord(rng), coord(rng));
            if (i % 11 == 5) {  // on a node of the line
                const CTPoint& n = line.GetAt(line.FindIndex((int)(rng() % line.GetCount())));
                s = CStitchPos(n.x, n.y);
            } else if (i % 7 == 3 && !made.IsEmpty()) {  // a repeat of an earlier stitch
                s = made.GetAt(made.FindIndex((int)(rng() % made.GetCount())));
            }
            made.AddTail(s);
        }
        POSITION walk = nullptr;
        double best = 999999999999999.9;
        for (POSITION q = made.GetHeadPosition(); q;) {
            const POSITION here = q;
            const CStitchPos& s = made.GetNext(q);
            CTPoint on;
            const double d = g_GetPointToPolylineOfDis(line, CTPoint(s.x, s.y), on);
            if (d < best) {
                best = d;
                walk = here;
            }
        }
        EXPECT_EQ(plorwin::g_NearestStitchToLine(made, line), walk) << "trial " << trial;
    }
}

TEST(CloudFill, ThroughTheEntryPoint) {
    Lines lines(kOuter, kHole);
    CStitchFillType fill = Cloud(2, 1);
    CStitchEffect effect;
    CStitchConnectType connect;
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CList<CStitchPos, CStitchPos> out;
    out.AddTail(CStitchPos(5, 5));
    EXPECT_EQ(g_CreateComplexStitch(lines, CTPoint(0, 0), CTPoint(1000, 0), splits, CTPoint(0, 0), CTPoint(0, 0),
                                    fill, effect, connect, out),
              1);
    const std::vector<CStitchPos> got = Stitches(out);
    ASSERT_GT(got.size(), 50u);
    EXPECT_EQ(got[0].x, 5);
    EXPECT_EQ(got[1].bFirst, 1);

    Outlines none;
    CList<CStitchPos, CStitchPos> untouched;
    untouched.AddTail(CStitchPos(5, 5));
    g_CreateComplexStitch(none, CTPoint(0, 0), CTPoint(1000, 0), splits, CTPoint(0, 0), CTPoint(0, 0), fill, effect,
                          connect, untouched);
    EXPECT_EQ(untouched.GetCount(), 1);
}

TEST(PathExports, EmptyInputChangesNothing) {
    Outlines none;
    CStitchFillType fill = Cloud(0, 1);
    CStitchEffect effect;
    OutLines out;
    out.AddTail(new CComplexline);
    EXPECT_EQ(g_GetPathOfStipple(none, CTPoint(0, 0), CTPoint(1, 0), CTPoint(0, 0), CTPoint(0, 0), fill, effect, out),
              0);
    EXPECT_EQ(g_GetPathOfZigzag(none, CTPoint(0, 0), CTPoint(1, 0), CTPoint(0, 0), CTPoint(0, 0), fill, effect, out),
              0);
    EXPECT_EQ(out.GetCount(), 1);

    CList<CTPoint, CTPoint> polygon, points;
    points.AddTail(CTPoint(1, 2));
    EXPECT_EQ(g_GetPathOfStipple(polygon, CTPoint(2000, 0), CTPoint(0, 0), points), 0);
    for (const CTPoint& t : kOuter.pts) polygon.AddTail(t);
    EXPECT_EQ(g_GetPathOfStipple(polygon, CTPoint(0, 0), CTPoint(0, 0), points), 0);
    EXPECT_EQ(points.GetCount(), 1);
}

TEST(PathExports, StipplePathWithAndWithoutTheInsetOutlines) {
    Lines lines(kOuter, kHole);
    const std::vector<CTPoint> path = StipplePath(lines, 1);
    for (int edgeRun : {0, 1}) {
        SCOPED_TRACE(edgeRun);
        CStitchFillType fill = Cloud(1, edgeRun);
        CStitchEffect effect;
        OutLines out;
        ASSERT_EQ(
            g_GetPathOfStipple(lines, CTPoint(0, 0), CTPoint(1, 0), CTPoint(0, 0), CTPoint(0, 0), fill, effect, out),
            1);
        ASSERT_EQ(out.GetCount(), edgeRun ? 3 : 1);
        if (edgeRun) {
            // The inset outlines: the outer 3 mm in, the hole 3 mm out.
            EXPECT_EQ(out.At(0)->m_bHole, 0);
            EXPECT_EQ(out.At(1)->m_bHole, 1);
            EXPECT_EQ(out.At(0)->m_rcBound, CRect(3000, 3000, 57000, 37000));
            EXPECT_EQ(out.At(1)->m_rcBound, CRect(22000, 12000, 38000, 28000));
        }
        CComplexline* line = out.GetTail();
        EXPECT_EQ(line->m_bHole, 1);
        EXPECT_EQ(line->m_bClosed, 0);
        EXPECT_TRUE(line->m_rcBound.IsRectEmpty());
        const std::vector<CTPoint> got = Points(line->m_listPoint);
        ASSERT_EQ(got.size(), path.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == path[i]) << i;
    }
}

// The polygon's path: the tree over a tiling at density.x / 1000 mm, starting at its first
// point. Its tree joins points up to 24 mm apart and is not clipped, so the smoothed path may
// swing out by about that much.
TEST(PathExports, StipplePathOfAPolygon) {
    CList<CTPoint, CTPoint> polygon, out;
    const Polygon box = plorwin_test::Rectangle(0, 0, 20000, 12000);
    for (const CTPoint& t : box.pts) polygon.AddTail(t);
    out.AddTail(CTPoint(-1, -1));
    ASSERT_EQ(g_GetPathOfStipple(polygon, CTPoint(2000, 0), CTPoint(0, 0), out), 1);
    const std::vector<CTPoint> got = Points(out);
    ASSERT_GT(got.size(), 20u);
    EXPECT_TRUE(got[0] == CTPoint(-1, -1));
    EXPECT_LT(std::hypot(got[1].x, got[1].y), 2000.0);
    for (size_t i = 1; i < got.size(); ++i)
        EXPECT_TRUE(box.Contains(got[i].x, got[i].y) || box.EdgeDistance(got[i].x, got[i].y) < 24000.0) << i;
}

// Order 0: the outer copy when the edge run is on, then one path per row region, each going
// row, turn, row across the region.
TEST(PathExports, ZigzagOneLinePerRegion) {
    Lines lines(kOuter, kHole);
    for (int edgeRun : {0, 1}) {
        SCOPED_TRACE(edgeRun);
        CStitchFillType fill;
        fill.m_nStitchType = 5;
        fill.m_Zigzag.m_nSpacing = 100;  // 1 mm rows
        fill.m_Zigzag.m_nValue[2] = 0;
        fill.m_Zigzag.m_nValue[3] = 0;
        fill.m_Zigzag.m_nValue[6] = 0;
        fill.m_Zigzag.m_nValue[5] = edgeRun;
        CStitchEffect effect;
        OutLines out;
        ASSERT_EQ(g_GetPathOfZigzag(lines, CTPoint(0, 0), CTPoint(1000, 0), CTPoint(0, 0), CTPoint(0, 0), fill,
                                    effect, out),
                  1);

        plorwin::OWNED_COMPLEX_LINES copies, prepared;
        plorwin::g_CopyComplexLines(lines, copies);
        plorwin::g_PrepareToothbrushOutlines(copies, 0, 0, 0, 0, prepared);
        plorwin::OWNED_REGION_INFOS regions;
        plorwin::g_RegionInfoFromOutlines(CTPoint(0, 0), CTPoint(1000, 0), CTPoint(0, 0), CTPoint(0, 0), 10.0,
                                          prepared, regions);
        ASSERT_GE(regions.GetCount(), 2);
        ASSERT_EQ(out.GetCount(), regions.GetCount() + edgeRun);
        if (edgeRun) {
            EXPECT_EQ(out.At(0)->m_bHole, 0);
            EXPECT_EQ(out.At(0)->m_listPoint.GetCount(), 4);
        }
        for (int r = edgeRun; r < out.GetCount(); ++r) {
            CComplexline* line = out.At(r);
            EXPECT_EQ(line->m_bHole, 1);
            EXPECT_EQ(line->m_bClosed, 0);
            const std::vector<CTPoint> path = Points(line->m_listPoint);
            ASSERT_GE(path.size(), 4u);
            for (size_t k = 0; k + 1 < path.size(); k += 2) {
                EXPECT_NEAR(path[k].y, path[k + 1].y, 2) << k;  // a row along the direction
                if (k + 2 < path.size()) {
                    EXPECT_NEAR(std::abs(path[k + 2].y - path[k + 1].y), 1000, 2) << k;
                }
            }
        }
    }
}

// Order 1 walks each region's rows from the smallest y, order 2 from the largest: the rows are
// turned round for order 2 only.
TEST(PathExports, ZigzagOrderTwoWalksTheRowsFromTheOtherEnd) {
    Lines lines(kOuter);
    for (int order : {1, 2}) {
        SCOPED_TRACE(order);
        CStitchFillType fill;
        fill.m_nStitchType = 5;
        fill.m_Zigzag.m_nSpacing = 100;
        fill.m_Zigzag.m_nValue[2] = order;
        fill.m_Zigzag.m_nValue[3] = 0;
        fill.m_Zigzag.m_nValue[5] = 0;
        fill.m_Zigzag.m_nValue[6] = 0;
        fill.m_Zigzag.m_nValue[8] = 0;
        CStitchEffect effect;
        OutLines out;
        ASSERT_EQ(g_GetPathOfZigzag(lines, CTPoint(0, 0), CTPoint(1000, 0), CTPoint(0, 0), CTPoint(0, 0), fill,
                                    effect, out),
                  1);
        ASSERT_EQ(out.GetCount(), 1);
        const std::vector<CTPoint> path = Points(out.At(0)->m_listPoint);
        ASSERT_GE(path.size(), 4u);
        int lo = path[0].y, hi = path[0].y;
        for (const CTPoint& p : path) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        EXPECT_GT(hi - lo, 30000);
        EXPECT_EQ(path.front().y, order == 1 ? lo : hi);
        EXPECT_EQ(path.back().y, order == 1 ? hi : lo);
    }
}
