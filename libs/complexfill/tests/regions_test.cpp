#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "common/stitchrec.h"
#include "kernel_lists.h"
#include "regions.h"
#include "scanlines.h"
#include "region_fixture.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::DList;
using plorwin_test::PointList;
using XY = std::vector<std::pair<double, double>>;

namespace {
using Region = plorwin_test::RegionFixture;

std::vector<BYTE> Types(const CList<STITCH_PT>& l) {
    std::vector<BYTE> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p).nStitchType);
    return v;
}
std::vector<double> Xs(const CList<STITCH_PT>& l) {
    std::vector<double> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p).x);
    return v;
}
}  // namespace

TEST(RegionContours, OuterAndHolesClosedDirectionLineSkipped) {
    Region r;
    r.Contour({dPOINT(0, 0), dPOINT(0, 0), dPOINT(9, 9)}, 0);  // replaced by the next outer contour
    r.Contour({dPOINT(0, 0, 0, 3), dPOINT(100, 0), dPOINT(100, 100), dPOINT(0, 100)}, 0);
    r.Contour({dPOINT(10, 10), dPOINT(20, 10), dPOINT(20, 20)}, 1);
    r.Contour({dPOINT(-5, 50), dPOINT(105, 50)}, 2);
    r.Contour({dPOINT(60, 60), dPOINT(70, 60), dPOINT(70, 70)}, 1);
    PointList outer;
    LINKLIST* holes = new LINKLIST[2];
    g_GetRegionContours(r.region, r.points, outer, holes);
    EXPECT_EQ(outer.XY(), (XY{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    EXPECT_EQ(PointOf(outer.Head)->Type, 0);  // the run conversion keeps only the place
    EXPECT_EQ(PointOf(outer.Head)->Contour, -1);
    PointList h0, h1;
    g_CopyLinkList(holes[0], h0);
    g_CopyLinkList(holes[1], h1);
    EXPECT_EQ(h0.XY(), (XY{{10, 10}, {20, 10}, {20, 20}, {10, 10}}));
    EXPECT_EQ(h1.XY(), (XY{{60, 60}, {70, 60}, {70, 70}, {60, 60}}));
    for (int i = 0; i < 2; ++i) holes[i].RemoveAllPoints();
    g_DeleteHoleListArray(holes);
}

TEST(RegionContours, CurveRuns) {
    // The second point starts a cubic to the fifth; the fifth is then taken as a plain point.
    Region r;
    r.Contour({dPOINT(0, 0), dPOINT(10, 0, 1), dPOINT(20, 5), dPOINT(30, 5), dPOINT(40, 0), dPOINT(40, 10)}, 0);
    PointList outer;
    g_GetRegionContours(r.region, r.points, outer, nullptr);
    XY xy = outer.XY();
    ASSERT_EQ(xy.size(), 1u + 21u + 2u + 1u);
    EXPECT_EQ(xy[1], (std::pair<double, double>{10, 0}));
    EXPECT_GT(xy[2].first, 10);
    EXPECT_LT(xy[21].first, 40);
    EXPECT_EQ(xy[22], (std::pair<double, double>{40, 0}));
    EXPECT_EQ(xy[23], (std::pair<double, double>{40, 10}));
    EXPECT_EQ(PointOf(outer.Node(1))->Kind, 0);

    // A run whose last point is a cubic's second control point closes on its first point,
    // which is not repeated.
    Region c;
    c.Contour({dPOINT(0, 0), dPOINT(10, 0, 2), dPOINT(10, 10), dPOINT(0, 10)}, 0);
    g_GetRegionContours(c.region, c.points, outer, nullptr);
    xy = outer.XY();
    ASSERT_EQ(xy.size(), 1u + 21u + 1u);
    EXPECT_EQ(xy.back(), (std::pair<double, double>{0, 0}));
    EXPECT_NE(xy[xy.size() - 2], (std::pair<double, double>{0, 0}));

    // A list that ends inside a cubic: after P0 only P0, after P1 both, after P2 nothing.
    const size_t want[] = {1, 2, 0};
    for (int size = 1; size <= 3; ++size) {
        CList<dPOINT> pts = DList({dPOINT(0, 0, 1), dPOINT(1, 1), dPOINT(2, 2)});
        while (pts.GetCount() > size) pts.RemoveTail();
        PointList out;
        g_DPointRangeToLinkList(pts, pts.GetHeadPosition(), nullptr, out);
        EXPECT_EQ((size_t)out.Count, want[size - 1]) << size;
    }

    // The LINKLIST form copies plain points whole, with Type and Kind cleared.
    PointList nodes{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {-5, 5}};
    PointOf(nodes.Head)->Number = 4;
    PointOf(nodes.Head)->Type = 3;
    PointOf(nodes.Node(1))->Kind = 1;
    PointList flat;
    g_FlattenCurveNodes(nodes, flat);
    ASSERT_EQ(flat.Count, 1 + 21 + 1);
    EXPECT_EQ(PointOf(flat.Head)->Number, 4);
    EXPECT_EQ(PointOf(flat.Head)->Type, 0);
    EXPECT_EQ(flat.XY()[22], (std::pair<double, double>{-5, 5}));

    CList<dPOINT> copy;
    g_CopyDPointRange(c.points, c.points.FindIndex(1), c.points.FindIndex(2), copy);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetHead().nType, 2);
}

TEST(RegionContours, TurnedFlatBoxIsTheBoxOfTheTurnedFlattenedList) {
    // Bit for bit the box that turning, flattening and boxing the lists gives: plain points, a
    // curve within the contour, one closing on the first point, one too near the end to be
    // a curve, and a curve bulging past its ends.
    struct Case {
        const char* name;
        std::vector<std::tuple<double, double, BYTE>> points;
    };
    const std::vector<Case> cases = {
        {"plain", {{0, 0, 0}, {37, -4, 0}, {41, 29, 0}, {-6, 33, 0}}},
        {"curve inside", {{0, 0, 0}, {10, 0, 1}, {20, 45, 0}, {30, -40, 0}, {40, 0, 0}, {40, 10, 0}}},
        {"curve closing", {{0, 0, 0}, {10, 0, 2}, {25, 30, 0}, {-9, 18, 0}}},
        {"curve start near the end", {{0, 0, 0}, {30, 5, 0}, {20, 25, 1}, {3, 17, 0}}},
    };
    for (const Case& c : cases) {
        for (double angle : {0.0, 0.7, 2.9}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(angle));
            PointList contour;
            for (const auto& [x, y, kind] : c.points) PointOf(contour.Add(x, y))->Kind = kind;
            PointList turned, flat;
            g_RotatePointList(contour, turned, angle);
            g_FlattenCurveNodes(turned, flat);
            tagSunkenPoint ul, lr, centre, ul2, lr2, centre2;
            g_GetBoxOfPointList(flat, ul, lr, centre);
            g_GetTurnedFlatBox(contour, angle, ul2, lr2, centre2);
            for (auto [a, b] : {std::pair{&ul, &ul2}, {&lr, &lr2}, {&centre, &centre2}}) {
                EXPECT_EQ(a->x, b->x);
                EXPECT_EQ(a->y, b->y);
            }
        }
    }
}

TEST(RegionContours, CutLineAgainstAContour) {
    // A U-shaped contour, closed; a cut at y = 20 crosses edges 3, 5 and 7.
    PointList u{{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}, {0, 0}};
    u.BuildIndex();
    PointList cut{{-5, 20}, {25, 20}};
    PointList xs;
    EXPECT_EQ(g_CutContourByLine(u, cut, xs, 4), 1);
    EXPECT_EQ(xs.XY(), (XY{{20, 20}, {10, 20}, {0, 20}}));
    std::vector<int> edges;
    for (LINKNODE* n = xs.Head; n; n = n->Next) {
        edges.push_back(PointOf(n)->Edge);
        EXPECT_EQ(PointOf(n)->Kind, 0);
        EXPECT_EQ(PointOf(n)->Segment, 0);
        EXPECT_EQ(PointOf(n)->CutLine, -1);
    }
    EXPECT_EQ(edges, (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(u.Count, 12);
    EXPECT_EQ(u.IndexValid, 0);
    for (int at : {4, 7, 10}) {
        const tagSunkenPoint& twin = *PointOf(u.Node(at));
        EXPECT_EQ(twin.Kind, 6) << at;
        EXPECT_EQ(twin.CutLine, 4);
        EXPECT_EQ(twin.y, 20);
    }
    EXPECT_EQ(u.XY()[4].first, 20);
    EXPECT_EQ(u.XY()[10].first, 0);

    PointList miss{{50, 50}, {60, 60}};
    EXPECT_EQ(g_CutContourByLine(u, miss, xs, 5), 0);
    EXPECT_EQ(xs.Count, 3);
}

TEST(RegionContours, CutLineWithoutLengthCutsNothing) {
    // A flat contour (a line there and back) and cut "lines" that are only its first point, as a
    // box without width gives them: each finds nothing, and the contour gains no twins, however
    // often it is cut there.
    PointList flat{{-56.33, 327.67}, {327.67, 327.67}, {-56.33, 327.67}};
    flat.BuildIndex();
    PointList xs;
    for (int line = 0; line < 40; ++line) {
        PointList dot{{-56.33, 327.67}, {-56.33, 327.67}};
        EXPECT_EQ(g_CutContourByLine(flat, dot, xs, line), 0);
    }
    EXPECT_EQ(xs.Count, 0);
    EXPECT_EQ(flat.Count, 3);

    // A cut line with a repeated point still cuts with its other pieces, numbered as before.
    PointList u{{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}};
    u.BuildIndex();
    PointList cut{{-5, 20}, {-5, 20}, {35, 20}};
    EXPECT_EQ(g_CutContourByLine(u, cut, xs, 1), 1);
    EXPECT_EQ(xs.XY(), (XY{{30, 20}, {0, 20}}));
    for (LINKNODE* n = xs.Head; n; n = n->Next) EXPECT_EQ(PointOf(n)->Segment, 1);
}

// A second line laid where the first was, off it by a rounding, meets the first one's twins
// in the contour: it crosses there as the first did, whichever way it runs and on whichever side.
TEST(RegionContours, LineOnTheTwinsOfAnEarlierOneCrossesThere) {
    for (double way : {1.0, -1.0})
        for (double off : {-1e-12, 0.0, 1e-12}) {
            PointList square{{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}};
            square.BuildIndex();
            PointList first{{15 - 20 * way, 20}, {15 + 20 * way, 20}}, again{{15 - 20 * way, 20 + off}, {15 + 20 * way, 20 + off}};
            PointList xs, ys;
            EXPECT_EQ(g_CutContourByLine(square, first, xs, 0), 1);
            ASSERT_EQ(xs.Count, 2);
            EXPECT_EQ(g_CutContourByLine(square, again, ys, 1), 1) << way << " " << off;
            std::vector<double> at;
            for (LINKNODE* n = ys.Head; n; n = n->Next) at.push_back(std::round(PointOf(n)->x));
            std::sort(at.begin(), at.end());
            at.erase(std::unique(at.begin(), at.end()), at.end());
            EXPECT_EQ(at, (std::vector<double>{0, 30})) << way << " " << off;
        }
}

TEST(RegionContours, PolylineCrossingsByDistance) {
    PointList poly{{0, 0}, {4, 0}, {4, 10}, {0, 10}};
    PointList line{{-3, 5}, {20, 5}, {20, 30}};
    EXPECT_EQ(g_InsertPolygonCrossings(poly, line, 2), 1);
    EXPECT_EQ(line.XY(), (XY{{-3, 5}, {0, 5}, {4, 5}, {20, 5}, {20, 30}}));
    EXPECT_EQ(PointOf(line.Node(1))->Edge, 3);
    EXPECT_EQ(PointOf(line.Node(2))->Edge, 1);
    EXPECT_EQ(PointOf(line.Node(1))->Contour, 2);
    EXPECT_EQ(PointOf(line.Node(1))->Segment, 0);

    // Through a vertex: two edges give the same point at the same distance, each keeps its edge.
    PointList diag{{-1, -1}, {2, 2}};
    EXPECT_EQ(g_InsertPolygonCrossings(poly, diag, 1), 1);
    ASSERT_EQ(diag.Count, 4);
    EXPECT_EQ(diag.XY()[1], (std::pair<double, double>{0, 0}));
    EXPECT_EQ(diag.XY()[2], (std::pair<double, double>{0, 0}));
    EXPECT_NE(PointOf(diag.Node(1))->Edge, PointOf(diag.Node(2))->Edge);

    PointList seg{{-3, 5}, {20, 5}, {2, 5}};
    PointList found;
    EXPECT_EQ(g_GetPolylineCrossingsOfList(poly, seg, found), 1);
    ASSERT_EQ(found.Count, 3);  // edge order within each segment
    EXPECT_EQ(found.XY()[0].first, 4);
    EXPECT_EQ(PointOf(found.Node(2))->Segment, 1);
    EXPECT_EQ(PointOf(found.Node(2))->Contour, -1);

    double v[] = {3, 1, 2, 1};
    double s[4];
    g_SortDoubles(v, 4, s);
    EXPECT_EQ(std::vector<double>(s, s + 4), (std::vector<double>{1, 1, 2, 3}));

    CList<double> d;
    g_GetDistancesFromFirst(line, d);
    EXPECT_EQ(d.GetCount(), 3);
    EXPECT_EQ(d.GetHead(), 3);
}

TEST(StitchOutput, LineKinds) {
    PointList pts{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {10, 0}, {11, 0}, {20, 0}, {21, 0}, {22, 0}, {30, 0}, {31, 0}};
    PointOf(pts.Node(1))->Deleted = 1;
    PointOf(pts.Node(2))->StitchType = 6;
    PointOf(pts.Node(3))->Deleted = 1;  // last point of the Kind 2 line
    PointOf(pts.Node(8))->StitchType = 16;
    LINKLIST lines;
    auto add = [&](int f, int l, BYTE kind, BYTE fwd) {
        auto* line = new FILL_LINE;
        line->First = pts.Node(f);
        line->Last = pts.Node(l);
        line->Kind = kind;
        line->Forward = fwd;
        lines.AddTail(line);
    };
    add(0, 3, 2, 1);   // 0, [1 deleted], 2 (type 6), 3 deleted but the end
    add(4, 5, 8, 1);   // two points: nothing
    add(6, 8, 7, 0);   // backwards: 22 (16 is no stitch type below 7: 4), 21, 20
    add(9, 10, 0, 1);
    add(9, 10, 3, 1);
    CList<STITCH_PT> out;
    g_LinesToStitchList(lines, out);
    EXPECT_EQ(Xs(out), (std::vector<double>{0, 2, 3, 22, 21, 20, 30, 31, 30, 31}));
    EXPECT_EQ(Types(out), (std::vector<BYTE>{3, 6, 3, 4, 4, 4, 0, 0, 3, 3}));

    PointOf(pts.Node(3))->StitchType = 32;
    LINKLIST one;
    auto* k2 = new FILL_LINE;
    k2->First = pts.Node(2);
    k2->Last = pts.Node(3);
    k2->Kind = 2;
    one.AddTail(k2);
    out.RemoveAll();
    g_LinesToStitchList(one, out);
    EXPECT_EQ(Types(out), (std::vector<BYTE>{6, 32}));

    // Every point, deleted or not, in order; Kind 0 follows Forward, other kinds run First to Last.
    out.RemoveAll();
    g_LinesToStitchListKeep(lines, out);
    EXPECT_EQ(Xs(out), (std::vector<double>{0, 1, 2, 3, 10, 11, 20, 21, 22, 30, 31, 30, 31}));
    EXPECT_EQ(out.GetAt(out.FindIndex(2)).nStitchType, 6);
    one.RemoveAllLines();
    lines.RemoveAllLines();
}

TEST(FlattenTwins, CountsAndPlacement) {
    dPOINT c[4] = {dPOINT(0, 0), dPOINT(7, 0), dPOINT(14, 0), dPOINT(21, 0)};
    for (int count : {4, 7}) {
        CList<dPOINT> out = DList({dPOINT(100, 100, 2, 1)});
        EXPECT_EQ(g_FlattenBezierToDPointList(c, count, out), 1);
        ASSERT_EQ(out.GetCount(), 23);
        EXPECT_EQ(out.GetHead().x, 0);  // P0 before the old head
        EXPECT_EQ(out.GetAt(out.FindIndex(1)).x, 100);
        EXPECT_NEAR(out.GetAt(out.FindIndex(2)).x, 1, 1e-9);
        EXPECT_NEAR(out.GetAt(out.FindIndex(21)).x, 20, 1e-9);
        EXPECT_EQ(out.GetTail().x, 21);
        EXPECT_EQ(out.GetAt(out.FindIndex(2)).nType, 0);
        EXPECT_EQ(out.GetAt(out.FindIndex(2)).bSelect, 0);
    }
    for (int count : {5, 6, 3, 0}) {
        CList<dPOINT> out = DList({dPOINT(100, 100)});
        PointList link;
        EXPECT_EQ(g_FlattenBezierToDPointList(c, count, out), 0);
        EXPECT_EQ(g_FlattenBezierToLinkList(c, count, link), 0);
        EXPECT_EQ(out.GetCount(), 1);
        EXPECT_EQ(link.Count, 0);
    }
    dPOINT same[4] = {dPOINT(3, 4), dPOINT(3, 4), dPOINT(3, 4), dPOINT(3, 4)};
    PointList link;
    EXPECT_EQ(g_FlattenBezierToLinkList(same, 4, link), 1);
    ASSERT_EQ(link.Count, 22);
    for (const auto& p : link.XY()) EXPECT_EQ(p, (std::pair<double, double>{3, 4}));
    EXPECT_EQ(PointOf(link.Node(5))->Side, 255);
    EXPECT_EQ(PointOf(link.Node(5))->Edge, -1);
}
