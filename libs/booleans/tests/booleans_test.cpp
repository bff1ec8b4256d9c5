// Shape booleans: the geometry helpers, the engine's building blocks and every export on small
// outlines worked out by hand.
//
// The helpers and the engine are hidden inside the library, so their sources are compiled into
// this test program once, here; other test files of this program only include their headers.
#include "../src/shape_helpers.cpp"
#include "../src/bool_engine.cpp"
#include "../src/bool_passes.cpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "zizodiviva/booleans.h"

namespace {

typedef std::vector<std::pair<int, int>> Pts;
typedef CTypedPtrList<CObList, CComplexline*> OutList;
typedef void (*Export)(CList<CTPoint, CTPoint>&, int, CList<CTPoint, CTPoint>&, int, OutList&);

CList<CTPoint, CTPoint> MakeList(const Pts& p) {
    CList<CTPoint, CTPoint> l;
    for (auto [x, y] : p) l.AddTail(CTPoint(x, y));
    return l;
}

// Engine-unit square corners counter-clockwise from the lower left, in design units.
Pts Square(int x0, int y0, int x1, int y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }
// Takes its argument by value, so the caller's outline is unchanged. One engine unit is 100 design
// units: (10, 5) becomes (1000, 500).
Pts Scale(Pts p, int f = 100) {
    for (auto& q : p) { q.first *= f; q.second *= f; }
    return p;
}

struct Result {
    int closed;
    Pts pts;
};

// Runs one export and turns its objects into plain values, so the tests can compare text and have
// nothing to free. The hole flag and the bounding rectangle are checked here for each outline of
// each call.
std::vector<Result> RunOp(Export fn, const Pts& a, int closedA, const Pts& b, int closedB) {
    CList<CTPoint, CTPoint> la = MakeList(a), lb = MakeList(b);
    OutList out;
    fn(la, closedA, lb, closedB, out);
    std::vector<Result> r;
    POSITION pos = out.GetHeadPosition();
    while (pos) {
        // GetNext moves pos on before c is deleted below. The list keeps bare pointers and does
        // not delete the objects when it goes out of scope, so this loop has to.
        CComplexline* c = out.GetNext(pos);
        Result e{c->m_bClosed, {}};
        EXPECT_EQ(c->m_bHole, 0);
        EXPECT_TRUE(c->m_rcBound.IsRectEmpty());
        POSITION p2 = c->m_listPoint.GetHeadPosition();
        while (p2) {
            const CTPoint& t = c->m_listPoint.GetNext(p2);
            e.pts.push_back({t.x, t.y});
        }
        r.push_back(e);
        delete c;
    }
    return r;
}

// One line per outline, coordinates in engine units with one decimal.
std::string Str(const std::vector<Result>& r) {
    std::string s;
    char buf[64];
    for (const Result& e : r) {
        s += e.closed ? "C:" : "O:";
        for (auto [x, y] : e.pts) {
            std::snprintf(buf, sizeof buf, "(%.1f,%.1f)", x / 100.0, y / 100.0);
            s += buf;
        }
        s += "\n";
    }
    return s;
}

// Expected outlines in engine units (tenths of a millimetre).
std::vector<Result> Expect(std::initializer_list<std::pair<int, Pts>> e) {
    std::vector<Result> r;
    for (const auto& [closed, pts] : e) r.push_back({closed, Scale(pts)});
    return r;
}

const Export kAllExports[] = {g_ShapeWeld,      g_ShapeFlatten,   g_ShapeIntersect, g_ShapeExclude,
                               g_ShapeFrontBack, g_ShapeBackFront, g_ShapeDivide,    g_ShapeCombine};

// Closed results repeat their first point at the end, and so must the expected ones. The outline
// must not be empty, because front() needs an element.
Pts Closed(Pts p) {
    p.push_back(p.front());
    return p;
}

}  // namespace

// ---- helpers --------------------------------------------------------------------------------

TEST(ShapeHelpers, CrossingOfLineEquations) {
    // The 7s are markers that show later whether a refused crossing wrote to the output.
    double out[2] = {7, 7};
    EXPECT_EQ(g_GetCrossPtOfLineEquations(1, -1, 0, 1, 1, -2, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 1.0);
    out[0] = out[1] = 7;
    EXPECT_EQ(g_GetCrossPtOfLineEquations(1, -1, 0, 2, -2, 0, out), -1);
    EXPECT_EQ(g_GetCrossPtOfLineEquations(1, -1, 0, 1, -1, 1, out), 0);
    EXPECT_EQ(out[0], 7);  // parallel lines leave the output alone
}

TEST(ShapeHelpers, PointOnSegment) {
    // The segment runs from (0, 0) to (bx, 0), so the doubled area is bx * py. For bx = 10 and py
    // = 1e-8 that is 1e-7 and passes; for bx = 1000 and py = 0.000002 it is 0.002 and fails,
    // though the point is closer than most drawings could show.
    struct Case { double bx, px, py; bool on; };
    const Case cases[] = {
        {10, 5, 0, true},          {10, 5, 1e-8, true},  {10, 10.0000005, 0, true},
        {10, 11, 0, false},        {10, 0, 0.0000005, true},
        {1000, 500, 0.000002, false},  // the doubled area, not the distance, is compared
        {10, -0.5, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_IsPtOnSegmentD(0, 0, c.bx, 0, c.px, c.py), c.on) << c.px << "," << c.py;
}

TEST(ShapeHelpers, PointInPolygon) {
    // The ring has four corners and five entries, and n counts the closing one. (1, 0.5) and (1,
    // 1) lie on the boundary and are accepted by the edge check; n = 1 is refused before any edge
    // is read.
    const double sq[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
    EXPECT_TRUE(g_IsPtInPolygonD(0.5, 0.5, 5, sq));
    EXPECT_TRUE(g_IsPtInPolygonD(1, 0.5, 5, sq));
    EXPECT_TRUE(g_IsPtInPolygonD(1, 1, 5, sq));
    EXPECT_FALSE(g_IsPtInPolygonD(1.5, 0.5, 5, sq));
    EXPECT_FALSE(g_IsPtInPolygonD(0.5, 0.5, 1, sq));
}

TEST(ShapeHelpers, PolyIndexAgreesWithThePlainTest) {
    // A jagged ring large enough for the slab index, probed on and around its edges.
    std::vector<double> xy;
    const int n = 400;
    for (int k = 0; k < n; ++k) {
        // The radius jumps between 50 and 68.5 from vertex to vertex, so a horizontal line meets
        // the ring many times. The rounding below puts the coordinates on multiples of 0.25, which
        // doubles hold exactly.
        const double a = 2 * M_PI * k / n, r = 50 + (k % 7) * 3 + (k % 3 == 0 ? 0.5 : 0);
        xy.push_back(std::round(r * std::cos(a) * 4) / 4);
        xy.push_back(std::round(r * std::sin(a) * 4) / 4);
    }
    xy.push_back(xy[0]);
    xy.push_back(xy[1]);
    zbool::PolyIndex idx;
    idx.Build(xy);
    // The vector holds x and y in turn, so it can be read as rows of two, the form the plain test
    // takes. The pointer stays valid because xy no longer grows.
    const double (*pts)[2] = reinterpret_cast<const double (*)[2]>(xy.data());
    // A fixed seed repeats the same probes on each run, so a failure can be reproduced.
    AfxSrand(7);
    for (int k = 0; k < 4000; ++k) {
        double px, py;
        if (k % 2) {
            // Odd rounds probe a grid of step 0.05 from -75 to 74.95, which covers the ring and a
            // margin around it.
            px = (AfxRand() % 3000) / 20.0 - 75;
            py = (AfxRand() % 3000) / 20.0 - 75;
        } else {  // on an edge or a vertex
            const int e = 1 + AfxRand() % n;
            // t is 0, 0.25, 0.5, 0.75 or 1, so the two end values hit a vertex and the others a
            // point along the edge, where both tests have to agree about the boundary.
            const double t = (AfxRand() % 5) / 4.0;
            px = pts[e - 1][0] + t * (pts[e][0] - pts[e - 1][0]);
            py = pts[e - 1][1] + t * (pts[e][1] - pts[e - 1][1]);
        }
        ASSERT_EQ(idx.Inside(px, py), g_IsPtInPolygonD(px, py, n + 1, pts)) << px << "," << py;
    }
}

TEST(ShapeHelpers, PointTowardAtDistance) {
    const double p[2] = {1, 1}, t[2] = {4, 5};
    double out[2] = {0, 0};
    // p and t are 5 apart, so d = -5 goes one full length backwards: (1 - 3, 1 - 4) = (-2, -3).
    EXPECT_TRUE(g_GetPointTowardAtDist(p, t, -5.0, out));
    EXPECT_NEAR(out[0], -2, 1e-12);
    EXPECT_NEAR(out[1], -3, 1e-12);
    // With p equal to t there is no direction. A distance of 0 still copies p into the output,
    // while a distance of 5 leaves the 9 in place.
    double same[2] = {9, 9};
    EXPECT_FALSE(g_GetPointTowardAtDist(p, p, 0.0, same));
    EXPECT_EQ(same[0], 1);
    same[0] = same[1] = 9;
    EXPECT_FALSE(g_GetPointTowardAtDist(p, p, 5.0, same));
    EXPECT_EQ(same[0], 9);
}

TEST(ShapeHelpers, AngleAndCircle) {
    EXPECT_DOUBLE_EQ(g_GetAngleOfPointD(0, 0, 0, -1), 1.5 * M_PI);
    // The points are 1e-7 apart, below the tolerance, so the answer is 0 and not the quarter turn
    // the tiny vector would suggest.
    EXPECT_EQ(g_GetAngleOfPointD(3, 3, 3, 3.0000001), 0.0);
    const double xs[3] = {10, 0, -10}, ys[3] = {0, 10, 0};
    double cx = 5, cy = 5, r = 5;
    EXPECT_EQ(g_GetCircleOf3PtD(xs, ys, cx, cy, r), 0);
    EXPECT_NEAR(cx, 0, 1e-12);
    EXPECT_NEAR(cy, 0, 1e-12);
    EXPECT_NEAR(r, 10, 1e-12);
    // Collinear triples have no circle, whether or not the middle point lies between the others.
    const double lx[3] = {0, 20, 10}, ly[3] = {0, 0, 0}, mx[3] = {0, 5, 10};
    cx = 5;
    // Here the middle point is outside the other two: the distances are 20, 10 and 10, so the sum
    // test lets it through and the zero determinant refuses it. The next triple, 5 + 5 = 10, is
    // caught by the sum test.
    EXPECT_EQ(g_GetCircleOf3PtD(lx, ly, cx, cy, r), -1);
    EXPECT_EQ(g_GetCircleOf3PtD(mx, ly, cx, cy, r), -1);
    // cx was set to 5 before the two refused calls and must still hold it.
    EXPECT_EQ(cx, 5);
}

TEST(ShapeHelpers, ArcAsTwoCubics) {
    double out[7][2];
    {
        double in[3][2] = {{10, 0}, {0, 10}, {-10, 0}};
        EXPECT_TRUE(g_Arc3PtToTBeziersD(in, out));
        // The half circle splits into two quarter turns. The quarter of such a sweep is pi/8,
        // which gives an arm of about 5.523 for radius 10.
        const double arm = 4.0 / 3.0 * 10 * std::tan(M_PI / 8);
        EXPECT_NEAR(g_DistOfXYXY(out[0][0], out[0][1], out[1][0], out[1][1]), arm, 1e-9);
        EXPECT_NEAR(g_DistOfXYXY(out[3][0], out[3][1], out[2][0], out[2][1]), arm, 1e-9);
        EXPECT_NEAR(g_DistOfXYXY(out[3][0], out[3][1], out[4][0], out[4][1]), arm, 1e-9);
        EXPECT_NEAR(g_DistOfXYXY(out[6][0], out[6][1], out[5][0], out[5][1]), arm, 1e-9);
        EXPECT_NEAR(out[1][0], 10, 1e-9);  // tangent at (10, 0) is vertical
        EXPECT_NEAR(out[1][1], arm, 1e-9);
    }
    {
        // The middle point is just 0.01 off the chord. The two short chords together exceed the
        // long one by far less than 0.1, so the arc is treated as straight and its controls sit at
        // the chord middles.
        double in[3][2] = {{0, 0}, {5, 0.01}, {10, 0}};
        EXPECT_TRUE(g_Arc3PtToTBeziersD(in, out));
        EXPECT_DOUBLE_EQ(out[1][0], 2.5);
        EXPECT_DOUBLE_EQ(out[2][1], 0.005);
        EXPECT_DOUBLE_EQ(out[5][0], 7.5);
    }
    {
        // The way through (0, -10) to (6, 8) is clockwise, with sweeps of about 1.571 and 3.785.
        // The second exceeds pi, so the middle point moves to half of 5.356, at about 3.605
        // radians, and both in and out show it.
        double in[3][2] = {{10, 0}, {0, -10}, {6, 8}};
        EXPECT_TRUE(g_Arc3PtToTBeziersD(in, out));
        EXPECT_NEAR(in[1][0], -8.94427191, 1e-6);
        EXPECT_NEAR(in[1][1], -4.47213595, 1e-6);
        EXPECT_EQ(out[3][0], in[1][0]);
    }
    {
        // The sweeps are very uneven, about 0.14 and 3.0, but both are below pi, so the middle
        // point must not move.
        double in[3][2] = {{10, 0}, {9.9, 1.4}, {-10, 0}};
        EXPECT_TRUE(g_Arc3PtToTBeziersD(in, out));
        EXPECT_EQ(in[1][0], 9.9);
        EXPECT_EQ(in[1][1], 1.4);
    }
    {
        // Two equal points are refused by the distance check. In the second triple the points
        // differ but are collinear, so the refusal comes from the circle. Both paths return false
        // with the controls already filled in.
        double in[3][2] = {{0, 0}, {0, 0}, {10, 0}};
        EXPECT_FALSE(g_Arc3PtToTBeziersD(in, out));
        double col[3][2] = {{0, 0}, {20, 0}, {10, 0}};  // no circle: no NaN either
        EXPECT_FALSE(g_Arc3PtToTBeziersD(col, out));
        for (auto& p : out) EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    }
}

TEST(ShapeHelpers, RoundHalfEven) {
    EXPECT_EQ(g_RoundHalfEven(12.345 * 100), 1234);
    EXPECT_EQ(g_RoundHalfEven(12.355 * 100), 1236);
    EXPECT_EQ(g_RoundHalfEven(12.5), 12);
    EXPECT_EQ(g_RoundHalfEven(13.5), 14);
    EXPECT_EQ(g_RoundHalfEven(-12.5), -12);
    EXPECT_EQ(g_RoundHalfEven(-13.5), -14);
    // The floor is -1 and the remainder 0.6, so the value steps up to 0.
    EXPECT_EQ(g_RoundHalfEven(-0.4), 0);
    EXPECT_EQ(g_RoundHalfEven(1e300), INT_MAX);
}

// ---- engine building blocks -----------------------------------------------------------------

namespace {

// With close set the first point is added again at the end, which is how these tests hand closed
// outlines to the engine. It needs at least one point then, as GetHead is called on the list.
DPOINT_LIST DList(std::initializer_list<std::pair<double, double>> p, bool close = false) {
    DPOINT_LIST l;
    for (auto [x, y] : p) l.AddTail(dPOINT(x, y));
    if (close) l.AddTail(l.GetHead());
    return l;
}

}  // namespace

TEST(BoolEngine, TopTurnValue) {
    // The sign carries the direction: the square walked counter-clockwise gives +100, and the same
    // square walked clockwise gives -100.
    EXPECT_EQ(TopTurnValue(DList({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)), 100.0);
    EXPECT_EQ(TopTurnValue(DList({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true)), -100.0);
    EXPECT_EQ(TopTurnValue(DList({})), 0.0);
    // No point away from the top: no turn, and the walk ends.
    EXPECT_EQ(TopTurnValue(DList({{3, 3}, {3, 3.0000001}, {3, 3}})), 0.0);
}

TEST(BoolEngine, ClassifyPair) {
    // The codes follow the corners and not the crossings. Overlapping or touching squares give 0
    // and b inside a gives -1. Squares 1e-9 apart give 1, and so does the plus sign, whose edges
    // cross although no corner lies in the other bar.
    struct Case {
        DPOINT_LIST a, b;
        int rc;
    };
    Case cases[] = {
        {DList({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), DList({{5, 5}, {15, 5}, {15, 15}, {5, 15}}, true), 0},
        {DList({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), DList({{2, 2}, {8, 2}, {8, 8}, {2, 8}}, true), -1},
        {DList({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), DList({{10, 0}, {20, 0}, {20, 10}, {10, 10}}, true), 0},
        {DList({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true),
         DList({{10 + 1e-9, 0}, {20, 0}, {20, 10}, {10 + 1e-9, 10}}, true), 1},
        {DList({{0, 4}, {10, 4}, {10, 6}, {0, 6}}, true), DList({{4, 0}, {6, 0}, {6, 10}, {4, 10}}, true), 1},
    };
    for (Case& c : cases) {
        Rl rl;
        rl.LoadClosedPair(c.a, c.b);
        EXPECT_EQ(rl.ClassifyPair(), c.rc);
    }
    // Two open outlines have no inside to compare, and are reported with a code of their own.
    Rl open;
    DPOINT_LIST a = DList({{0, 0}, {1, 1}}), b = DList({{0, 1}, {1, 0}});
    open.LoadOpenPair(a, b);
    EXPECT_EQ(open.ClassifyPair(), -2);
}

TEST(BoolEngine, CrossingsAreSplicedIntoBothTables) {
    DPOINT_LIST a = DList({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    DPOINT_LIST b = DList({{5, 5}, {15, 5}, {15, 15}, {5, 15}}, true);
    Rl rl;
    rl.LoadClosedPair(a, b);
    rl.FindIntersections();
    EXPECT_EQ(rl.m_bDegenerate, 0);
    // The crossings are listed along A's outline from its first corner: the right side is met at
    // (10, 5) before the top is met at (5, 10).
    ASSERT_EQ(rl.m_listCross.GetCount(), 2);
    EXPECT_EQ(rl.m_listCross.GetHead().x, 10);
    EXPECT_EQ(rl.m_listCross.GetHead().y, 5);
    EXPECT_EQ(rl.m_listCross.GetTail().x, 5);
    EXPECT_EQ(rl.m_listCross.GetTail().y, 10);
    // Four corners and two crossings make six entries, and the table is expected to have twice
    // that, 12. Entries 6 and up are spare, which the check of entry 7 below relies on.
    EXPECT_EQ(rl.m_nLen, 2 * (4 + 2));
    // Along A: (10, 0) -> (10, 5) -> (10, 10), the spliced entry marked.
    const int s = rl.m_pFirstExt[1].next;
    // The loaded corners take entries 0 to 3, so the first crossing lands in entry 4. The order
    // along the outline is kept by next and prev, not by the index: 1 -> 4 -> 2.
    EXPECT_EQ(s, 4);
    EXPECT_EQ(rl.m_pFirstExt[s].y, 5);
    EXPECT_EQ(rl.m_pFirstExt[s].mark, 1);
    EXPECT_EQ(rl.m_pFirstExt[s].next, 2);
    EXPECT_EQ(rl.m_pFirstExt[2].prev, s);
    EXPECT_EQ(rl.m_pFirstExt[7].kind, 0xFF);  // still free
    // Needs the crossings found before it. A link joins the two entries of one crossing, first
    // being an index into the first table and second one into the second table, so both must hold
    // the same point.
    rl.BuildCrossLinks();
    ASSERT_EQ(rl.m_nLinks, 2);
    EXPECT_EQ(rl.m_pLinks[0].first, 4);
    EXPECT_EQ(rl.m_pLinks[0].state, 1);
    EXPECT_EQ(rl.m_pSecondExt[rl.m_pLinks[0].second].x, 10);
}

namespace {

// A strip of n teeth reaching from y = -1 to 1 over a base at y = -5, and a band above y = 0
// whose lower edge every tooth crosses twice, in the engine's units.
void SawAndBand(int teeth, DPOINT_LIST& saw, DPOINT_LIST& band) {
    // Tooth t rises from (4t, -1) to (4t + 2, 1) and falls again, so it crosses y = 0 at x = 4t +
    // 1 and 4t + 3. The band overhangs by 1 on both sides, which keeps its corners away from the
    // crossings.
    for (int t = 0; t < teeth; ++t) {
        saw.AddTail(dPOINT(4.0 * t, -1));
        saw.AddTail(dPOINT(4.0 * t + 2, 1));
    }
    saw.AddTail(dPOINT(4.0 * teeth, -1));
    saw.AddTail(dPOINT(4.0 * teeth, -5));
    saw.AddTail(dPOINT(0, -5));
    saw.AddTail(saw.GetHead());
    band = DList({{-1, 0}, {4.0 * teeth + 1, 0}, {4.0 * teeth + 1, 5}, {-1, 5}}, true);
}

}  // namespace

TEST(BoolEngine, ManyCrossingsOnOneEdgeFollowItInOrder) {
    // The crossings are recorded tooth by tooth, not along the band's edge: each is spliced
    // between its neighbours along the edge all the same.
    DPOINT_LIST saw, band;
    SawAndBand(50, saw, band);
    Rl rl;
    // The band is loaded first so that its edges are in the first table, which the walk below
    // reads. Fifty teeth crossing twice give the 100 entries expected.
    rl.LoadClosedPair(band, saw);
    rl.FindIntersections();
    ASSERT_EQ(rl.m_listCross.GetCount(), 100);
    // The band's lower edge runs along x one way or the other; its crossings follow it.
    const RlVertex* t = rl.m_pFirstExt;
    int lower = -1;
    // Only one of the four loaded corners has both itself and its successor on y = 0. The other
    // corner down there leads up the side of the band, so lower is the start of the bottom edge.
    for (int k = 0; k < 4; ++k)
        if (t[k].y == 0 && t[t[k].next].y == 0) lower = k;
    ASSERT_GE(lower, 0);
    // Spliced entries have an index of 4 or more. Skipping them leads to the next loaded corner,
    // which is where the bottom edge ends.
    const int end = t[lower].next == -1 ? -1 : [&] {
        int v = t[lower].next;
        while (v >= 4) v = t[v].next;
        return v;
    }();
    // Multiplying the steps by this sign lets one comparison serve both directions. Each step must
    // be strictly positive, so a crossing out of order or entered twice fails.
    const double dir = t[end].x > t[lower].x ? 1 : -1;
    int count = 0;
    double last = t[lower].x;
    for (int v = t[lower].next; v != end; v = t[v].next) {
        EXPECT_EQ(t[v].y, 0);
        EXPECT_GT(dir * (t[v].x - last), 0) << count;
        EXPECT_EQ(t[v].mark, 1);
        EXPECT_EQ(t[t[v].next].prev, v);
        last = t[v].x;
        ++count;
    }
    EXPECT_EQ(count, 100);

    // Every tooth's tip is a triangle of the intersection.
    OUTLINE_LIST out;
    Rl both;
    both.LoadClosedPair(band, saw);
    both.IntersectClosed(out);
    // The band starts at y = 0 and the teeth reach y = 1, so the tips do not join above the edge
    // and each gives a separate triangle.
    EXPECT_EQ(out.GetCount(), 50);
    while (!out.IsEmpty()) delete out.RemoveHead();
}

TEST(BoolEngine, WorkBeyondTheBudgetFails) {
    DPOINT_LIST saw, band;
    SawAndBand(50, saw, band);
    Rl full;
    // The budget counts down as the engine works, so the value read here minus the one left after
    // the weld is the work the job needs.
    const int64_t budget = full.m_nWorkBudget;
    full.LoadClosedPair(band, saw);
    OUTLINE_LIST out;
    full.WeldClosed(out);
    EXPECT_FALSE(full.m_bFailed);
    EXPECT_FALSE(out.IsEmpty());
    while (!out.IsEmpty()) delete out.RemoveHead();
    const int64_t used = budget - full.m_nWorkBudget;
    // Keeps the three budgets below apart: used / 2 is then more than 10, and a run with it gets
    // further than the shortest one.
    ASSERT_GT(used, 200);
    // Spent in the crossing search, or part way through the tracing (the exports drop what a
    // failed run emitted).
    for (int64_t b : {int64_t(10), used / 2, used - 1}) {
        // The budget is set before loading, the same point from which used was measured. With used
        // - 1 the run is one unit short and must still be reported as failed.
        Rl rl;
        rl.m_nWorkBudget = b;
        rl.LoadClosedPair(band, saw);
        rl.WeldClosed(out);
        EXPECT_TRUE(rl.m_bFailed) << b;
        // A budget of 10 ends the run before anything is emitted. The larger ones may leave some
        // outlines behind, and the loop below frees those.
        if (b == 10) {
            EXPECT_TRUE(out.IsEmpty());
        }
        while (!out.IsEmpty()) delete out.RemoveHead();
    }
}

TEST(BoolEngine, TouchingAndCollinearOutlinesAreDegenerate) {
    struct Case {
        DPOINT_LIST a, b;
    };
    Case cases[] = {
        {DList({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), DList({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, true)},
        {DList({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true), DList({{10, 2}, {20, 2}, {20, 8}, {10, 8}}, true)},
        // A repeated point is a zero-length edge, collinear with whatever it touches.
        {DList({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true),
         DList({{5, 5}, {10, 5}, {10, 5}, {15, 5}, {15, 15}, {5, 15}}, true)},
    };
    // The first pair shares the corner (10, 10) alone, the second a stretch of the side x = 10.
    // The crossing search has to flag these cases, since no clean change from outside to inside
    // can be read from them.
    for (Case& c : cases) {
        Rl rl;
        rl.LoadClosedPair(c.a, c.b);
        rl.FindIntersections();
        EXPECT_EQ(rl.m_bDegenerate, 1);
    }
}

TEST(BoolEngine, CrossingNearALoadedVertexMarksIt) {
    // B's edge crosses A's bottom edge 1e-7 beside A's vertex (5, 0).
    DPOINT_LIST a = DList({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // The left edge runs at x = 5.0000001, within the 1e-6 tolerance of the vertex (5, 0). That
    // vertex must stand in for the crossing instead of getting a second entry next to it.
    DPOINT_LIST b = DList({{5 + 1e-7, -5}, {5 + 1e-7, 5}, {20, 5}, {20, -5}}, true);
    Rl rl;
    rl.LoadClosedPair(a, b);
    rl.FindIntersections();
    EXPECT_EQ(rl.m_pFirstExt[1].mark, 1);
    // Entries from m_nFirst on are not loaded corners. The other place where the outlines cross is
    // (10, 5), so an entry with y = 0 here could come just from the crossing beside the vertex.
    for (int k = rl.m_nFirst; k < rl.m_nLen; ++k)
        if (rl.m_pFirstExt[k].y == 0) ADD_FAILURE() << "crossing added beside the vertex";
}

TEST(BoolEngine, EmitTraceDropsAnUnfinishedOutline) {
    DPOINT_LIST a = DList({{0, 0}, {1, 0}, {1, 1}}, true), b = DList({{5, 5}, {6, 5}, {6, 6}}, true);
    Rl rl;
    rl.LoadClosedPair(a, b);
    rl.m_pTrace = static_cast<RlTracePoint*>(calloc(8, sizeof(RlTracePoint)));
    // The first three points form an outline, ended by the mark set on index 2. The last two have
    // no end mark after them and must not appear in the output.
    const double p[][2] = {{0, 0}, {1, 0}, {0, 0}, {3, 3}, {4, 4}};
    // The first point has source 2 and the one before the end source 1, so the id check below can
    // tell which of them was used.
    const int src[] = {2, 1, 1, 2, 2};
    for (int k = 0; k < 5; ++k) rl.m_pTrace[k] = RlTracePoint{p[k][0], p[k][1], 0, src[k], 0};
    rl.m_pTrace[2].end = 1;
    OUTLINE_LIST out;
    rl.EmitTrace(5, out);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead()->closed, 1);
    EXPECT_EQ(out.GetHead()->id, 1);  // the source of the point before the end
    EXPECT_EQ(out.GetHead()->points.GetCount(), 3);
    delete out.GetHead();
}

// ---- exports on two closed outlines ---------------------------------------------------------

namespace {

// These four inputs are already in design units. The expected pieces further down stay in engine
// units, because Expect scales them.
const Pts kA = Scale(Square(0, 0, 10, 10));
const Pts kB = Scale(Square(5, 5, 15, 15));
const Pts kInner = Scale(Square(2, 2, 8, 8));
const Pts kFar = Scale(Square(20, 0, 30, 10));

// The starting corner and the direction are part of the expectation, since Str compares the points
// in order. An equal shape listed from another corner would fail.
const Pts kAminusB = Closed({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}});
const Pts kBminusA = Closed({{15, 5}, {15, 15}, {5, 15}, {5, 10}, {10, 10}, {10, 5}});
const Pts kAandB = Closed({{10, 5}, {10, 10}, {5, 10}, {5, 5}});

}  // namespace

TEST(ShapeBooleans, OverlappingSquares) {
    struct Case { const char* name; Export fn; std::vector<Result> want; };
    const Case cases[] = {
        {"weld", g_ShapeWeld,
         Expect({{1, Closed({{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 10}, {0, 10}})}})},
        {"intersect", g_ShapeIntersect, Expect({{1, kAandB}})},
        {"back-front", g_ShapeBackFront, Expect({{1, kAminusB}})},
        {"front-back", g_ShapeFrontBack, Expect({{1, kBminusA}})},
        {"flatten", g_ShapeFlatten, Expect({{1, kAminusB}})},
        {"exclude", g_ShapeExclude, Expect({{1, kAminusB}, {1, kBminusA}})},
        {"combine", g_ShapeCombine, Expect({{1, kAminusB}, {1, kBminusA}})},
        {"divide", g_ShapeDivide, Expect({{1, kAminusB}, {1, kBminusA}, {1, kAandB}})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str(RunOp(c.fn, kA, 1, kB, 1)), Str(c.want)) << c.name;
        // A given clockwise is turned round inside; the results are the same outlines.
        Pts cw = kA;
        // Reversing from the second point on keeps (0, 0) in front: the list becomes (0, 0), (0,
        // 10), (10, 10), (10, 0). The expected text can then stay the same for both directions.
        std::reverse(cw.begin() + 1, cw.end());
        EXPECT_EQ(Str(RunOp(c.fn, cw, 1, kB, 1)), Str(c.want)) << c.name << " (clockwise a)";
    }
}

TEST(ShapeBooleans, SquareInsideSquare) {
    const auto A = Expect({{1, Closed(Square(0, 0, 10, 10))}});
    const auto B = Expect({{1, Closed(Square(2, 2, 8, 8))}});
    const auto AB = Expect({{1, Closed(Square(0, 0, 10, 10))}, {1, Closed(Square(2, 2, 8, 8))}});
    // Back-front keeps what a has outside b, so here it gives the large square and the small one
    // as the edge of the hole. Front-back is the reverse, and nothing of the small square lies
    // outside the large one.
    struct Case { const char* name; Export fn; std::vector<Result> want; };
    const Case cases[] = {
        {"weld", g_ShapeWeld, A},           {"intersect", g_ShapeIntersect, B},
        {"back-front", g_ShapeBackFront, AB}, {"front-back", g_ShapeFrontBack, {}},
        {"exclude", g_ShapeExclude, AB},    {"divide", g_ShapeDivide, AB},
        {"flatten", g_ShapeFlatten, AB},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(RunOp(c.fn, kA, 1, kInner, 1)), Str(c.want)) << c.name;
    // Identical squares touch everywhere: still one within the other.
    EXPECT_EQ(Str(RunOp(g_ShapeWeld, kA, 1, kA, 1)), Str(A));
    // Identical outlines do not count as merely touching: weld and intersect give the square once,
    // whereas neighbours sharing an edge give no result.
    EXPECT_EQ(Str(RunOp(g_ShapeIntersect, kA, 1, kA, 1)), Str(A));
    // The other way round: b holds a.
    EXPECT_EQ(Str(RunOp(g_ShapeWeld, kInner, 1, kA, 1)), Str(Expect({{1, Closed(Square(0, 0, 10, 10))}})));
    // The inner outline a comes out before b, although b is the outer one, so the order follows
    // the arguments and not the nesting.
    EXPECT_EQ(Str(RunOp(g_ShapeFrontBack, kInner, 1, kA, 1)),
              Str(Expect({{1, Closed(Square(2, 2, 8, 8))}, {1, Closed(Square(0, 0, 10, 10))}})));
}

TEST(ShapeBooleans, DisjointSquares) {
    const auto A = Expect({{1, Closed(Square(0, 0, 10, 10))}});
    const auto B = Expect({{1, Closed(Square(20, 0, 30, 10))}});
    const auto AB = Expect({{1, Closed(Square(0, 0, 10, 10))}, {1, Closed(Square(20, 0, 30, 10))}});
    // With nothing shared, back-front returns a and front-back returns b unchanged. Flatten gives
    // no outline at all for such a pair, unlike the subtraction it matches on overlapping squares.
    struct Case { const char* name; Export fn; std::vector<Result> want; };
    const Case cases[] = {
        {"weld", g_ShapeWeld, AB},         {"exclude", g_ShapeExclude, AB}, {"divide", g_ShapeDivide, AB},
        {"intersect", g_ShapeIntersect, {}}, {"flatten", g_ShapeFlatten, {}},
        {"back-front", g_ShapeBackFront, A}, {"front-back", g_ShapeFrontBack, B},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(RunOp(c.fn, kA, 1, kFar, 1)), Str(c.want)) << c.name;
}

TEST(ShapeBooleans, TouchingOutlinesGiveNothing) {
    // One neighbour shares just the corner (10, 10) and the other the stretch from y = 2 to 8 on
    // the side x = 10. Each export answers both with an empty list.
    const Pts corner = Scale(Square(10, 10, 20, 20));
    const Pts sharedEdge = Scale(Square(10, 2, 20, 8));
    for (Export fn : kAllExports) {
        EXPECT_TRUE(RunOp(fn, kA, 1, corner, 1).empty());
        EXPECT_TRUE(RunOp(fn, kA, 1, sharedEdge, 1).empty());
    }
}

TEST(ShapeBooleans, PlusSign) {
    // ClassifyPair gives 1 for this very pair, as no corner lies in the other bar. The result must
    // therefore come from the crossings: eight outer corners and four crossings make the twelve
    // points.
    const Pts h = Scale(Square(0, 4, 10, 6)), v = Scale(Square(4, 0, 6, 10));
    EXPECT_EQ(Str(RunOp(g_ShapeWeld, h, 1, v, 1)),
              Str(Expect({{1, Closed({{0, 4}, {4, 4}, {4, 0}, {6, 0}, {6, 4}, {10, 4}, {10, 6}, {6, 6}, {6, 10},
                                      {4, 10}, {4, 6}, {0, 6}})}})));
    // Subtracting the bar splits the other in two.
    EXPECT_EQ(Str(RunOp(g_ShapeBackFront, h, 1, v, 1)),
              Str(Expect({{1, Closed({{0, 4}, {4, 4}, {4, 6}, {0, 6}})}, {1, Closed({{6, 4}, {10, 4}, {10, 6}, {6, 6}})}})));
}

TEST(ShapeBooleans, BarAcrossASquare) {
    // No corner of either lies in the other, yet the edges cross.
    const Pts bar = Scale(Square(4, -5, 6, 15));
    EXPECT_EQ(Str(RunOp(g_ShapeBackFront, kA, 1, bar, 1)),
              Str(Expect({{1, Closed({{0, 0}, {4, 0}, {4, 10}, {0, 10}})},
                          {1, Closed({{6, 0}, {10, 0}, {10, 10}, {6, 10}})}})));
    // Their intersection is the middle of the square, not nothing.
    EXPECT_EQ(Str(RunOp(g_ShapeIntersect, kA, 1, bar, 1)), Str(Expect({{1, Closed({{4, 0}, {6, 0}, {6, 10}, {4, 10}})}})));
    const Pts h = Scale(Square(0, 4, 10, 6)), v = Scale(Square(4, 0, 6, 10));
    EXPECT_EQ(Str(RunOp(g_ShapeIntersect, h, 1, v, 1)), Str(Expect({{1, Closed({{4, 4}, {6, 4}, {6, 6}, {4, 6}})}})));
}

TEST(ShapeBooleans, EveryCornerInsideTheOther) {
    // All corners of a lie in b, but b's notch cuts across a's top edge: the traces must start at
    // the crossings, not at a corner of a inside b.
    const Pts a = Scale(Square(5, 5, 15, 15));
    // A square of side 20 with a notch from x = 8 to 12 that goes down to y = 8. The top edge of a
    // at y = 15 meets it at (12, 15) and (8, 15); subtracting b leaves the 4 by 7 block inside the
    // notch.
    const Pts b = Scale({{0, 0}, {20, 0}, {20, 20}, {12, 20}, {12, 8}, {8, 8}, {8, 20}, {0, 20}});
    EXPECT_EQ(Str(RunOp(g_ShapeWeld, a, 1, b, 1)),
              Str(Expect({{1, Closed({{12, 15}, {8, 15}, {8, 20}, {0, 20}, {0, 0}, {20, 0}, {20, 20}, {12, 20}})}})));
    EXPECT_EQ(Str(RunOp(g_ShapeIntersect, a, 1, b, 1)),
              Str(Expect({{1, Closed({{8, 15}, {5, 15}, {5, 5}, {15, 5}, {15, 15}, {12, 15}, {12, 8}, {8, 8}})}})));
    EXPECT_EQ(Str(RunOp(g_ShapeBackFront, a, 1, b, 1)),
              Str(Expect({{1, Closed({{12, 15}, {8, 15}, {8, 8}, {12, 8}})}})));
}

TEST(ShapeBooleans, BarAcrossTheGapOfAU) {
    // Every corner of the bar lies in the U's arms, yet the bar bridges the gap between them.
    const Pts u = Scale({{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
    // The gap runs from x = 10 to 20 and the bar from y = 15 to 18. The weld therefore encloses a
    // pocket below the bar, returned as a second outline, and the intersection falls into two
    // pieces of 5 by 3.
    const Pts bar = Scale(Square(5, 15, 25, 18));
    EXPECT_EQ(Str(RunOp(g_ShapeWeld, u, 1, bar, 1)),
              Str(Expect({{1, Closed({{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 18}, {10, 18}, {10, 20}, {0, 20}})},
                          {1, Closed({{20, 15}, {20, 10}, {10, 10}, {10, 15}})}})));
    EXPECT_EQ(Str(RunOp(g_ShapeIntersect, u, 1, bar, 1)),
              Str(Expect({{1, Closed({{20, 18}, {20, 15}, {25, 15}, {25, 18}})},
                          {1, Closed({{10, 15}, {10, 18}, {5, 18}, {5, 15}})}})));
    // A line from arm to arm: only its middle lies outside.
    const Pts line = Scale({{5, 15}, {25, 15}});
    EXPECT_EQ(Str(RunOp(g_ShapeIntersect, u, 1, line, 0)),
              Str(Expect({{0, {{5, 15}, {10, 15}}}, {0, {{20, 15}, {25, 15}}}})));
    EXPECT_EQ(Str(RunOp(g_ShapeFrontBack, u, 1, line, 0)), Str(Expect({{0, {{10, 15}, {20, 15}}}})));
}

// ---- exports on a closed and an open outline ------------------------------------------------

TEST(ShapeBooleans, SquareAndLineAcrossIt) {
    // The line crosses the square at (0, 5) and (10, 5), leaving 5 units outside on either side.
    const Pts line = Scale({{-5, 5}, {15, 5}});
    const auto square = std::pair<int, Pts>{1, Closed(Square(0, 0, 10, 10))};
    const auto left = std::pair<int, Pts>{0, {{-5, 5}, {0, 5}}};
    const auto right = std::pair<int, Pts>{0, {{10, 5}, {15, 5}}};
    // Swapping the arguments swaps front and back: back-front subtracts the second outline from
    // the first, front-back the first from the second. Weld gives the same list either way, with
    // the square first.
    struct Case { const char* name; Export fn; bool lineFirst; std::vector<Result> want; };
    const Case cases[] = {
        {"weld", g_ShapeWeld, false, Expect({square, left, right})},
        {"exclude", g_ShapeExclude, false, Expect({square, left, right})},
        {"weld, line first", g_ShapeWeld, true, Expect({square, left, right})},
        {"intersect", g_ShapeIntersect, false, Expect({{0, {{0, 5}, {10, 5}}}})},
        {"front-back", g_ShapeFrontBack, false, Expect({left, right})},
        {"front-back, line first", g_ShapeFrontBack, true, Expect({square})},
        {"back-front", g_ShapeBackFront, false, Expect({square})},
        {"back-front, line first", g_ShapeBackFront, true, Expect({left, right})},
        {"flatten", g_ShapeFlatten, false, Expect({square})},
        {"flatten, line first", g_ShapeFlatten, true, Expect({left, right})},
        {"divide", g_ShapeDivide, false,
         Expect({left, right, {1, Closed({{0, 5}, {10, 5}, {10, 0}, {0, 0}})},
                 {1, Closed({{10, 10}, {0, 10}, {0, 5}, {10, 5}})}})},
        {"combine", g_ShapeCombine, false, {}},
    };
    for (const Case& c : cases) {
        // The closed flag moves together with its outline: 1 belongs to the square and 0 to the
        // line.
        const auto got = c.lineFirst ? RunOp(c.fn, line, 0, kA, 1) : RunOp(c.fn, kA, 1, line, 0);
        EXPECT_EQ(Str(got), Str(c.want)) << c.name;
    }
}

TEST(ShapeBooleans, DivideByALineCrossingTwice) {
    // The second chord runs the other way round the square: the square falls into three strips.
    const Pts line = Scale({{-5, 3}, {15, 3}, {15, 7}, {-5, 7}});
    // The outside pieces of the line come first, then the regions. The strips below y = 3 and
    // above y = 7 measure 30 each and the middle one 40, which adds up to the 100 of the square.
    EXPECT_EQ(Str(RunOp(g_ShapeDivide, kA, 1, line, 0)),
              Str(Expect({{0, {{-5, 3}, {0, 3}}},
                          {0, {{10, 3}, {15, 3}, {15, 7}, {10, 7}}},
                          {0, {{0, 7}, {-5, 7}}},
                          {1, Closed({{0, 3}, {10, 3}, {10, 0}, {0, 0}})},
                          {1, Closed({{10, 7}, {0, 7}, {0, 10}, {10, 10}})},
                          {1, Closed({{10, 3}, {10, 7}, {0, 7}, {0, 3}})}})));
    // A bent chord keeps its inner vertex in both halves.
    EXPECT_EQ(Str(RunOp(g_ShapeDivide, kA, 1, Scale({{-5, 3}, {5, 5}, {15, 3}}), 0)),
              Str(Expect({{0, {{-5, 3}, {0, 4}}},
                          {0, {{10, 4}, {15, 3}}},
                          {1, Closed({{0, 4}, {5, 5}, {10, 4}, {10, 0}, {0, 0}})},
                          {1, Closed({{5, 5}, {10, 4}, {10, 10}, {0, 10}, {0, 4}})}})));
}

TEST(ShapeBooleans, LineInsideSquare) {
    const Pts line = Scale({{2, 5}, {8, 5}, {8, 7}});
    // A line with no part outside is returned whole by intersect, and adds nothing to the square
    // in a weld.
    EXPECT_EQ(Str(RunOp(g_ShapeIntersect, kA, 1, line, 0)), Str(Expect({{0, {{2, 5}, {8, 5}, {8, 7}}}})));
    EXPECT_EQ(Str(RunOp(g_ShapeWeld, kA, 1, line, 0)), Str(Expect({{1, Closed(Square(0, 0, 10, 10))}})));
    // Combine closes the line into a triangle inside the square.
    EXPECT_EQ(Str(RunOp(g_ShapeCombine, kA, 1, line, 0)),
              Str(Expect({{1, Closed(Square(0, 0, 10, 10))}, {1, Closed({{2, 5}, {8, 5}, {8, 7}})}})));
}

TEST(ShapeBooleans, LineEndingInsideSquare) {
    // One end is inside, so there is a single crossing at (0, 5). Intersect keeps the piece from
    // there to the inner end, and weld keeps the outer piece next to the square.
    const Pts line = Scale({{-5, 5}, {5, 5}});
    EXPECT_EQ(Str(RunOp(g_ShapeIntersect, kA, 1, line, 0)), Str(Expect({{0, {{0, 5}, {5, 5}}}})));
    EXPECT_EQ(Str(RunOp(g_ShapeWeld, kA, 1, line, 0)),
              Str(Expect({{1, Closed(Square(0, 0, 10, 10))}, {0, {{-5, 5}, {0, 5}}}})));
}

// ---- exports on two open outlines -----------------------------------------------------------

TEST(ShapeBooleans, CrossingOpenLines) {
    // The lines cross at (5, 0), in the middle of both. Weld returns them as given, without that
    // point, whereas divide cuts both there into four pieces.
    const Pts a = Scale({{0, 0}, {10, 0}}), b = Scale({{5, 5}, {5, -5}});
    const auto A = std::pair<int, Pts>{0, {{0, 0}, {10, 0}}};
    const auto B = std::pair<int, Pts>{0, {{5, 5}, {5, -5}}};
    EXPECT_EQ(Str(RunOp(g_ShapeWeld, a, 0, b, 0)), Str(Expect({A, B})));
    EXPECT_TRUE(RunOp(g_ShapeIntersect, a, 0, b, 0).empty());
    EXPECT_TRUE(RunOp(g_ShapeCombine, a, 0, b, 0).empty());
    // Without a shared stretch nothing is taken away; the crossing stays in as a vertex.
    EXPECT_EQ(Str(RunOp(g_ShapeBackFront, a, 0, b, 0)), Str(Expect({{0, {{0, 0}, {5, 0}, {10, 0}}}})));
    EXPECT_EQ(Str(RunOp(g_ShapeFrontBack, a, 0, b, 0)), Str(Expect({{0, {{5, 5}, {5, 0}, {5, -5}}}})));
    EXPECT_EQ(Str(RunOp(g_ShapeDivide, a, 0, b, 0)),
              Str(Expect({{0, {{0, 0}, {5, 0}}}, {0, {{5, 0}, {10, 0}}}, {0, {{5, 5}, {5, 0}}}, {0, {{5, 0}, {5, -5}}}})));
}

TEST(ShapeBooleans, OpenLinesRunningAlongEachOther) {
    // b dips onto a between (2, 0) and (8, 0).
    const Pts a = Scale({{0, 0}, {10, 0}}), b = Scale({{2, 5}, {2, 0}, {8, 0}, {8, 5}});
    EXPECT_EQ(Str(RunOp(g_ShapeIntersect, a, 0, b, 0)), Str(Expect({{0, {{2, 0}, {8, 0}}}})));
    EXPECT_EQ(Str(RunOp(g_ShapeFrontBack, a, 0, b, 0)), Str(Expect({{0, {{2, 5}, {2, 0}}}, {0, {{8, 0}, {8, 5}}}})));
    EXPECT_EQ(Str(RunOp(g_ShapeBackFront, a, 0, b, 0)), Str(Expect({{0, {{0, 0}, {2, 0}}}, {0, {{8, 0}, {10, 0}}}})));
    EXPECT_EQ(Str(RunOp(g_ShapeExclude, a, 0, b, 0)),
              Str(Expect({{0, {{0, 0}, {2, 0}}}, {0, {{8, 0}, {10, 0}}}, {0, {{2, 5}, {2, 0}}}, {0, {{8, 0}, {8, 5}}}})));
    // The shared stretch appears once, among the pieces of a, and is not repeated for b.
    EXPECT_EQ(Str(RunOp(g_ShapeDivide, a, 0, b, 0)),
              Str(Expect({{0, {{0, 0}, {2, 0}}}, {0, {{2, 0}, {8, 0}}}, {0, {{8, 0}, {10, 0}}},
                          {0, {{2, 5}, {2, 0}}}, {0, {{8, 0}, {8, 5}}}})));
}

TEST(ShapeBooleans, CollinearOpenLinesStayWhole) {
    // Parallel edges never cross: lines on one straight line have no crossing to work from.
    const Pts a = Scale({{0, 0}, {10, 0}}), b = Scale({{2, 0}, {8, 0}});
    EXPECT_EQ(Str(RunOp(g_ShapeWeld, a, 0, b, 0)), Str(Expect({{0, {{0, 0}, {10, 0}}}, {0, {{2, 0}, {8, 0}}}})));
    EXPECT_TRUE(RunOp(g_ShapeIntersect, a, 0, b, 0).empty());
}

TEST(ShapeBooleans, CombineOfTwoOpenLinesClosesThem) {
    const Pts a = Scale({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), b = Scale({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
    // These are the corners of the two overlapping squares without a closing point. Combine treats
    // the open lists as closed, so the outcome equals that of the squares.
    EXPECT_EQ(Str(RunOp(g_ShapeCombine, a, 0, b, 0)), Str(Expect({{1, kAminusB}, {1, kBminusA}})));
}

// ---- the export frame -----------------------------------------------------------------------

TEST(ShapeBooleans, OutIsEmptiedWithoutDeletingItsObjects) {
    CList<CTPoint, CTPoint> a = MakeList(kA), b = MakeList(kFar);
    OutList out;
    g_ShapeWeld(a, 1, b, 1, out);  // two objects that the caller owns
    ASSERT_EQ(out.GetCount(), 2);
    // The pointers are saved because the next call empties the list without deleting what it held.
    // From then on they are the sole way to reach, and free, these two objects.
    CComplexline* keep1 = out.GetHead();
    CComplexline* keep2 = out.GetTail();
    CList<CTPoint, CTPoint> c = MakeList(kB);
    g_ShapeWeld(a, 1, c, 1, out);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_NE(out.GetHead(), keep1);
    EXPECT_EQ(keep1->m_listPoint.GetCount(), 5);  // still alive
    // The second object is the far square, whose first corner is x = 20 in engine units.
    EXPECT_EQ(keep2->m_listPoint.GetHead().x, 2000);
    delete keep1;
    delete keep2;
    delete out.GetHead();
}

TEST(ShapeBooleans, PointBytesOfTheResult) {
    CList<CTPoint, CTPoint> a, b;
    for (auto [x, y] : kA) a.AddTail(CTPoint(x, y, 2, 1));
    for (auto [x, y] : kB) b.AddTail(CTPoint(x, y, 1, 0));
    // The points of b were made with 0 as their last argument, and just its final one is switched
    // on here. The result has the flag on all points, so it is taken from that one point and not
    // carried over individually.
    b.GetTail().bSelect = 1;
    OutList out;
    g_ShapeWeld(a, 1, b, 1, out);
    ASSERT_EQ(out.GetCount(), 1);
    POSITION pos = out.GetHead()->m_listPoint.GetHeadPosition();
    while (pos) {
        const CTPoint& p = out.GetHead()->m_listPoint.GetNext(pos);
        EXPECT_EQ(p.bSelect, 1);
        EXPECT_EQ(p.nType, 0);
    }
    delete out.GetHead();
    out.RemoveAll();
    // An empty b: the last point of a decides.
    b.RemoveAll();
    a.GetTail().bSelect = 0;
    // b is passed as open, because an empty list marked closed raises an exception.
    g_ShapeWeld(a, 1, b, 0, out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(ShapeBooleans, ClosedEmptyListRaisesAndKeepsOut) {
    CList<CTPoint, CTPoint> a, b = MakeList(kB), c = MakeList(kA);
    OutList out;
    g_ShapeWeld(c, 1, b, 1, out);
    ASSERT_EQ(out.GetCount(), 1);
    // Kept to show that the failing call leaves the list as it was, with the same object and not a
    // copy.
    CComplexline* held = out.GetHead();
    bool raised = false;
    try {
        g_ShapeWeld(a, 1, b, 1, out);
    } catch (CInvalidArgException* e) {
        raised = true;
        // The library throws its exceptions as pointers, so the handler has to release the object
        // through Delete.
        e->Delete();
    }
    EXPECT_TRUE(raised);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead(), held);
    delete held;
}

TEST(ShapeBooleans, PointListBackFront) {
    CList<CTPoint, CTPoint> a = MakeList(kA), b = MakeList(kInner), out;
    // A leftover point that must be gone after the call, since the overload replaces the contents
    // of out.
    out.AddTail(CTPoint(1, 2, 3));
    g_ShapeBackFront(a, 1, b, 1, out);
    Pts got;
    POSITION pos = out.GetHeadPosition();
    while (pos) {
        const CTPoint& p = out.GetNext(pos);
        EXPECT_EQ(p.nType, 0);
        got.push_back({p.x, p.y});
    }
    // The version with outline objects gives two outlines for this pair, the square and the hole.
    // The point list holds the outer one alone, five points with the closing one.
    EXPECT_EQ(got, Scale(Closed(Square(0, 0, 10, 10))));
    // Nothing left of the inner square: out stays empty.
    g_ShapeBackFront(b, 1, a, 1, out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(ShapeBooleans, DegenerateInputNeverBreaks) {
    // The shapes cover no points, one point, one point three times, a line, an outline crossing
    // itself, and spans of 4e9, which are beyond the range of an int difference.
    const Pts empty, one = {{500, 500}}, two = {{0, 0}, {1000, 1000}}, same = {{300, 300}, {300, 300}, {300, 300}},
              flat = {{0, 0}, {500, 0}, {1000, 0}}, bowtie = {{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}},
              huge = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000},
                      {-2000000000, 2000000000}},
              hugeX = {{-2000000000, 0}, {2000000000, 1}, {0, 2000000000}};
    const Pts* shapes[] = {&empty, &one, &two, &same, &flat, &bowtie, &huge, &hugeX, &kA, &kB};
    for (Export fn : kAllExports) {
        for (const Pts* a : shapes) {
            for (const Pts* b : shapes) {
                for (int ca = 0; ca < 2; ++ca) {
                    for (int cb = 0; cb < 2; ++cb) {
                        // Closed empty lists are left out because they raise; empty lists marked
                        // open still go through.
                        if ((ca && a->empty()) || (cb && b->empty())) continue;  // raises by design
                        const auto r = RunOp(fn, *a, ca, *b, cb);
                        // Whatever the input, an export may return no outlines, but not an outline
                        // without points.
                        for (const Result& e : r) EXPECT_FALSE(e.pts.empty());
                        // Refused input: no outline at all.
                        if (a->empty() || b->empty() || (ca && a == &same) || (cb && b == &same) ||
                            (ca && a == &one) || (cb && b == &one)) {
                            EXPECT_TRUE(r.empty());
                        }
                    }
                }
            }
        }
    }
}
