// Offsets: the exports on small outlines worked out by hand, the engine's pieces that the exports
// do not show on their own, and hostile input that must end quietly.
//
// The engine is hidden inside the library; its sources are compiled in here (the geometry helpers
// come in through booleans_test.cpp).
#include "../src/offset_engine.cpp"
#include "../src/offset_cleanup.cpp"
#include "../src/offset_open.cpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "zizodiviva/offset.h"
#include "offset_fuzz_inputs.h"

namespace {

typedef std::vector<std::pair<int, int>> Pts;
typedef CTypedPtrList<CObList, CComplexline*> OutList;

struct Ring {
    int closed;
    Pts pts;
};

CList<CTPoint, CTPoint> MakeList(const Pts& p, BYTE select = 0) {
    CList<CTPoint, CTPoint> l;
    for (auto [x, y] : p) l.AddTail(CTPoint(x, y, 0, select));
    return l;
}

Pts Scaled(Pts p, int f = 100) {
    for (auto& q : p) q = {q.first * f, q.second * f};
    return p;
}

Pts Reversed(Pts p) {
    std::reverse(p.begin(), p.end());
    return p;
}

// Corners of an axis-parallel square counter-clockwise (y up).
Pts Square(int x0, int y0, int size) { return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}}; }

COffsetPara Para(int size, int rings = 1) {
    COffsetPara p;
    p.m_nSum = rings;
    p.m_nSize = size;
    p.m_nOffsetType = 0;
    p.m_nOpenTailType = 1;
    return p;
}

std::vector<Ring> Primitive(const Pts& path, int closed, const COffsetPara& para, BYTE select = 0) {
    CList<CTPoint, CTPoint> l = MakeList(path, select);
    OutList out;
    g_OffsetPrimitive(l, closed, para, out);
    std::vector<Ring> r;
    for (POSITION pos = out.GetHeadPosition(); pos;) {
        CComplexline* c = out.GetNext(pos);
        Ring e{c->m_bClosed, {}};
        EXPECT_EQ(c->m_bHole, 0);
        for (POSITION p = c->m_listPoint.GetHeadPosition(); p;) {
            const CTPoint& t = c->m_listPoint.GetNext(p);
            EXPECT_EQ(t.nType, 0);
            EXPECT_EQ(t.bSelect, select);
            e.pts.push_back({t.x, t.y});
        }
        r.push_back(e);
        delete c;
    }
    return r;
}

std::set<std::pair<int, int>> AsSet(const Pts& p) { return {p.begin(), p.end()}; }

// Box of a ring: {min x, min y, max x, max y}.
std::array<int, 4> Box(const Pts& p) {
    std::array<int, 4> b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (auto [x, y] : p) b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    return b;
}

const Pts kHourglass = Scaled({{0, 0}, {100, 0}, {55, 45}, {100, 90}, {0, 90}, {45, 45}});

std::vector<dPOINT> DRing(std::initializer_list<std::pair<double, double>> p) {
    std::vector<dPOINT> v;
    for (auto [x, y] : p) v.emplace_back(x, y);
    v.push_back(v.front());
    return v;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

}  // namespace

// ---- closed rings through g_OffsetPrimitive ---------------------------------------------------

TEST(OffsetRings, SquareOutwardAndInwardInEitherDirection) {
    const Pts sq = Square(0, 0, 4000);  // 4 mm
    for (const Pts& in : {sq, Reversed(sq)}) {
        auto out = Primitive(in, 1, Para(100), 1);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].closed, 1);
        ASSERT_EQ(out[0].pts.size(), 5u);
        EXPECT_EQ(out[0].pts.front(), out[0].pts.back());
        EXPECT_EQ(AsSet(out[0].pts), AsSet(Square(-1000, -1000, 6000)));

        out = Primitive(in, 1, Para(-100));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(AsSet(out[0].pts), AsSet(Square(1000, 1000, 2000)));
    }
}

TEST(OffsetRings, InwardRingsStopWhereTheyVanish) {
    // A 2 mm square moved in by 1 mm collapses onto its centre: no ring.
    EXPECT_TRUE(Primitive(Square(0, 0, 2000), 1, Para(-100)).empty());
    // Three steps asked for: the second would collapse, so one ring comes out.
    auto out = Primitive(Square(0, 0, 4000), 1, Para(-100, 3));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(AsSet(out[0].pts), AsSet(Square(1000, 1000, 2000)));
}

TEST(OffsetRings, RepeatedOutwardRingsAndTheirOrder) {
    COffsetPara p = Para(100, 3);
    auto out = Primitive(Square(0, 0, 4000), 1, p);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Box(out[0].pts), (std::array<int, 4>{-3000, -3000, 7000, 7000}));  // outermost first
    EXPECT_EQ(Box(out[2].pts), (std::array<int, 4>{-1000, -1000, 5000, 5000}));
    for (const Ring& r : out) EXPECT_EQ(r.pts.size(), 5u);  // square corners, no caps

    p.m_nStitchDir = 1;
    out = Primitive(Square(0, 0, 4000), 1, p);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Box(out[0].pts), (std::array<int, 4>{-1000, -1000, 5000, 5000}));

    // Inward rings come out from the outside in as well.
    p = Para(-100, 3);
    out = Primitive(Square(0, 0, 10000), 1, p);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(Box(out[0].pts), (std::array<int, 4>{1000, 1000, 9000, 9000}));
    EXPECT_EQ(Box(out[2].pts), (std::array<int, 4>{3000, 3000, 7000, 7000}));
}

TEST(OffsetRings, SteppedDistancesAndOtherModes) {
    COffsetPara p = Para(0);
    p.m_nOffsetType = 1;
    p.m_bOffet[0] = 1;
    p.m_nOffet[0] = 100;
    p.m_bOffet[2] = 1;
    p.m_nOffet[2] = 200;  // cumulative: 1 mm, then 3 mm
    auto out = Primitive(Square(0, 0, 4000), 1, p);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(Box(out[0].pts), (std::array<int, 4>{-3000, -3000, 7000, 7000}));
    EXPECT_EQ(Box(out[1].pts), (std::array<int, 4>{-1000, -1000, 5000, 5000}));

    p.m_nOffsetType = 2;
    EXPECT_TRUE(Primitive(Square(0, 0, 4000), 1, p).empty());

    // Distance 0: copies of the ring, its straight and repeated points gone.
    const Pts busy = {{0, 0}, {2000, 0}, {4000, 0}, {4000, 0}, {4000, 4000}, {0, 4000}};
    out = Primitive(busy, 1, Para(0, 2));
    ASSERT_EQ(out.size(), 2u);
    for (const Ring& r : out) EXPECT_EQ(AsSet(r.pts), AsSet(Square(0, 0, 4000)));
}

TEST(OffsetRings, RingWithAHoleKeepsClearOfBoth) {
    // A 10 mm frame with a 2 mm hole, joined by a slit along y = 50: one outline.
    const Pts frame = Scaled({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}, {40, 50}, {40, 60},
                              {60, 60}, {60, 40}, {40, 40}, {40, 50}, {0, 50}});
    auto out = Primitive(frame, 1, Para(-50));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].pts.size(), 13u);
    EXPECT_EQ(AsSet(out[0].pts), AsSet(Scaled({{5, 5}, {95, 5}, {95, 95}, {5, 95}, {5, 55}, {35, 55}, {35, 65},
                                              {65, 65}, {65, 35}, {35, 35}, {35, 45}, {5, 45}})));
}

TEST(OffsetRings, NarrowWaistSplitsIntoTwoRings) {
    // An hourglass with a 1 mm waist; 0.8 mm inward the two sides pass each other there and the
    // ring falls apart into the two triangles (0,0)-(100,0)-(50,50) and (0,90)-(100,90)-(50,40),
    // each moved in by 8: their bottom and top edges at 8 and 82, their tips at 38.69 and 51.31.
    auto out = Primitive(kHourglass, 1, Para(-80));
    ASSERT_EQ(out.size(), 2u);
    std::set<std::array<int, 4>> boxes = {Box(out[0].pts), Box(out[1].pts)};
    EXPECT_EQ(boxes, (std::set<std::array<int, 4>>{{1931, 800, 8069, 3869}, {1931, 5131, 8069, 8200}}));
    for (const Ring& r : out) {
        EXPECT_EQ(r.closed, 1);
        EXPECT_EQ(r.pts.size(), 4u);
    }
}

TEST(OffsetRings, OutwardRingClosesANarrowNotch) {
    // A 10 mm square with a 2 mm wide, 6 mm deep notch from the top; 1.5 mm outward the notch
    // sides pass each other and only the outer square is left.
    const Pts notched = Scaled({{0, 0}, {100, 0}, {100, 100}, {60, 100}, {60, 40}, {40, 40}, {40, 100}, {0, 100}});
    auto out = Primitive(notched, 1, Para(150));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(AsSet(out[0].pts), AsSet(Scaled({{-15, -15}, {115, -15}, {115, 115}, {-15, 115}})));
}

TEST(OffsetRings, SelfCrossingInputIsOffsetPieceByPiece) {
    // A bow tie crossing itself at (10, 10): each lobe becomes its own ring.
    const Pts tie = Scaled({{0, 0}, {20, 20}, {20, 0}, {0, 20}});
    auto out = Primitive(tie, 1, Para(-10));
    ASSERT_EQ(out.size(), 2u);
    const auto b0 = Box(out[0].pts), b1 = Box(out[1].pts);
    EXPECT_TRUE((b0[2] < 1000 && b1[0] > 1000) || (b1[2] < 1000 && b0[0] > 1000));
}

TEST(OffsetRings, SharpCornerGetsRoundCapOutwardOnly) {
    // A 10-degree spike pointing right, up, left and down: the outward ring rounds it off (43 arc
    // points) close to the tip instead of a miter reaching about 11 distances out.
    const double half = 5.0 * M_PI / 180.0, len = 10000.0;
    for (double dir : {0.0, 90.0, 180.0, 270.0}) {
        const double a = dir * M_PI / 180.0;
        const Pts spike = {{0, 0},
                           {(int)std::lround(-len * std::cos(a - half)), (int)std::lround(-len * std::sin(a - half))},
                           {(int)std::lround(-len * std::cos(a + half)), (int)std::lround(-len * std::sin(a + half))}};
        auto out = Primitive(spike, 1, Para(10));  // 100 design units out
        ASSERT_EQ(out.size(), 1u) << dir;
        EXPECT_GT(out[0].pts.size(), 43u) << dir;
        double reach = -1e9;  // beyond the tip, along the spike
        for (auto [x, y] : out[0].pts) reach = std::max(reach, x * std::cos(a) + y * std::sin(a));
        EXPECT_LT(reach, 300.0) << dir;
        EXPECT_GT(reach, 100.0) << dir;

        out = Primitive(spike, 1, Para(-10));
        ASSERT_EQ(out.size(), 1u) << dir;
        EXPECT_EQ(out[0].pts.size(), 4u) << dir;  // the miter stays inward
    }
}

TEST(OffsetRings, ZeroDistanceHandsBackTheLoadedRingWithItsNodeKinds) {
    // A 10-degree spike: no step moves a vertex, so no corner is capped and every copy is the ring
    // as loaded, its straight-line tip and its smooth node included.
    const double half = 5.0 * M_PI / 180.0;
    const std::vector<dPOINT> in = {{0, 0, TPOINT_CORNER},
                                    {-1000 * std::cos(half), -1000 * std::sin(half), TPOINT_SMOOTH},
                                    {-1200, 0, TPOINT_CORNER},
                                    {-1000 * std::cos(half), 1000 * std::sin(half), TPOINT_CORNER},
                                    {0, 0, TPOINT_CORNER}};
    for (const bool reversed : {false, true}) {
        std::vector<dPOINT> ring = in;
        if (reversed) std::reverse(ring.begin(), ring.end());
        OffsetEngine e;
        OffsetSettings settings;
        settings.nRings = 2;
        settings.dDistance = 0.0;
        OffsetOutlines out;
        e.Offset(ring, out, settings, true);
        ASSERT_EQ(out.size(), 2u) << reversed;
        for (const OffsetOutline& o : out) {
            ASSERT_EQ(o.pts.size(), in.size()) << reversed;
            int smooth = 0;
            for (const dPOINT& p : o.pts) {
                const auto source = std::find_if(in.begin(), in.end(), [&](const dPOINT& q) {
                    return std::fabs(q.x - p.x) < 1e-9 && std::fabs(q.y - p.y) < 1e-9;
                });
                ASSERT_NE(source, in.end()) << p.x << "," << p.y;
                EXPECT_EQ(p.nType, source->nType) << p.x << "," << p.y << " " << reversed;
                smooth += p.nType == TPOINT_SMOOTH;
            }
            EXPECT_EQ(smooth, 1) << reversed;
        }
    }
}

TEST(OffsetRings, InwardOffsetOfRandomConvexRingsStaysInside) {
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * M_PI), radius(15000.0, 25000.0);
    for (int trial = 0; trial < 60; ++trial) {
        // Random points on an ellipse-like curve, sorted by angle: a convex polygon.
        std::vector<double> as(5 + trial % 20);
        for (double& a : as) a = angle(rng);
        std::sort(as.begin(), as.end());
        const double rx = radius(rng), ry = radius(rng);
        Pts ring;
        for (double a : as) ring.push_back({(int)(rx * std::cos(a)), (int)(ry * std::sin(a))});
        ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
        const int dist = 10 + trial * 5;  // 0.1 to 3 mm
        auto out = Primitive(ring, 1, Para(-dist, 2));
        for (const Ring& r : out) {
            for (auto [x, y] : r.pts) {
                for (size_t k = 0; k < ring.size(); ++k) {
                    const auto& a = ring[k];
                    const auto& b = ring[(k + 1) % ring.size()];
                    // Inside: on the left of every counter-clockwise edge, at least the distance away.
                    const double cross = (double)(b.first - a.first) * (y - a.second) -
                                         (double)(b.second - a.second) * (x - a.first);
                    EXPECT_GT(cross, 0.0) << "trial " << trial;
                    EXPECT_GT(SegmentDistance(x, y, a.first, a.second, b.first, b.second), dist * 10.0 - 2.0)
                        << "trial " << trial;
                }
            }
        }
    }
}

TEST(OffsetRings, SpiralLinksTheRingsIntoOneOpenLine) {
    COffsetPara p = Para(100, 3);
    p.m_bSprial = 1;
    auto out = Primitive(Square(0, 0, 4000), 1, p);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].closed, 0);
    // From the outermost ring inward, ending 1 mm short on the innermost.
    const auto [fx, fy] = out[0].pts.front();
    EXPECT_TRUE(fx == -3000 || fx == 7000 || fy == -3000 || fy == 7000);
    const auto [lx, ly] = out[0].pts.back();
    EXPECT_TRUE(lx == -1000 || lx == 5000 || ly == -1000 || ly == 5000);
    EXPECT_NE(out[0].pts.front(), out[0].pts.back());

    p = Para(-100, 3);
    p.m_bSprial = 1;
    out = Primitive(Square(0, 0, 10000), 1, p);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].closed, 0);
    const auto [gx, gy] = out[0].pts.front();
    EXPECT_TRUE(gx == 1000 || gx == 9000 || gy == 1000 || gy == 9000);
    const auto [hx, hy] = out[0].pts.back();
    EXPECT_TRUE(hx == 3000 || hx == 7000 || hy == 3000 || hy == 7000);
}

// ---- open lines ---------------------------------------------------------------------------------

TEST(OffsetLines, LShapeOnEachSide) {
    // The line is read the way that turns right at its top point, (10,10) -> (10,0) -> (0,0); a
    // positive distance moves it to the right of that direction, into the corner.
    const Pts L = Scaled({{0, 0}, {10, 0}, {10, 10}});
    for (auto [dist, expect] : {std::pair{10, Scaled({{9, 10}, {9, 1}, {0, 1}})},
                                std::pair{-10, Scaled({{11, 10}, {11, -1}, {0, -1}})}}) {
        CList<CTPoint, CTPoint> path = MakeList(L), out;
        out.AddTail(CTPoint(1, 1));
        g_Offsetlist(path, 0, dist, out);
        Pts got;
        for (POSITION p = out.GetHeadPosition(); p;) {
            const CTPoint& t = out.GetNext(p);
            got.push_back({t.x, t.y});
        }
        EXPECT_EQ(got, expect) << dist;
    }
}

TEST(OffsetLines, TwoPointLineSideDoesNotDependOnDirection) {
    for (const Pts& line : {Pts{{0, 0}, {1000, 0}}, Pts{{1000, 0}, {0, 0}}}) {
        auto out = Primitive(line, 0, Para(-10));  // engine distance +1
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].closed, 0);
        EXPECT_EQ(AsSet(out[0].pts), AsSet(Pts{{0, 100}, {1000, 100}}));
    }
}

TEST(OffsetLines, ChordTrimPutsTheEndsOnTheChord) {
    const Pts U = Scaled({{0, 0}, {0, -10}, {20, -10}, {20, 0}});
    // Read as (20,0) -> (20,-10) -> (0,-10) -> (0,0): a positive distance goes to its right, inside.
    COffsetPara p = Para(20);
    p.m_nOpenTailType = 0;
    auto out = Primitive(U, 0, p);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(AsSet(out[0].pts), AsSet(Scaled({{2, 0}, {2, -8}, {18, -8}, {18, 0}})));
    p.m_nSize = -20;
    out = Primitive(U, 0, p);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(AsSet(out[0].pts), AsSet(Scaled({{-2, 0}, {-2, -12}, {22, -12}, {22, 0}})));

    // Two rings: nested U shapes, both ending on the chord.
    p.m_nSize = 20;
    p.m_nSum = 2;
    out = Primitive(U, 0, p);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(AsSet(out[1].pts), AsSet(Scaled({{4, 0}, {4, -6}, {16, -6}, {16, 0}})));
    p.m_nSum = 1;

    // An arch whose outward offset never comes back to its chord within 2 distances: nothing.
    p.m_nSize = -20;
    EXPECT_TRUE(Primitive(Scaled({{0, 0}, {10, 1}, {20, 0}}), 0, p).empty());
    // A two-point line has its own rule, without the trim.
    EXPECT_EQ(Primitive(Scaled({{0, 0}, {10, 0}}), 0, p).size(), 1u);
}

TEST(OffsetLines, HairpinGetsRoundCapOnItsOuterSide) {
    // 10-degree hairpins pointing left (neighbours at 355 and 5 degrees from the tip) and right.
    for (const Pts& pin : {Pts{{10000, -875}, {0, 0}, {10000, 875}}, Pts{{0, -875}, {10000, 0}, {0, 875}}}) {
        std::vector<size_t> sizes;
        for (int dist : {10, -10}) {
            CList<CTPoint, CTPoint> path = MakeList(pin), out;
            g_Offsetlist(path, 0, dist, out);
            sizes.push_back((size_t)out.GetCount());
            const int tipX = pin[1].first, dir = tipX == 0 ? -1 : 1;
            for (POSITION p = out.GetHeadPosition(); p;) {
                const CTPoint& t = out.GetNext(p);
                EXPECT_LT((t.x - tipX) * dir, 300);  // no miter point 11 distances out
            }
        }
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(sizes, (std::vector<size_t>{3, 45}));  // 43 arc points between the two ends
    }
}

TEST(OffsetLines, SteppedDistancesInSlotOrder) {
    COffsetPara p = Para(0);
    p.m_nOffsetType = 1;
    p.m_bOffet[0] = p.m_bOffet[1] = 1;
    p.m_nOffet[0] = 100;
    p.m_nOffet[1] = 200;
    auto out = Primitive({{0, 0}, {10000, 0}}, 0, p);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].pts.front().second, -1000);
    EXPECT_EQ(out[1].pts.front().second, -3000);
}

// ---- g_Offsetlist --------------------------------------------------------------------------------

TEST(OffsetList, PurgesTheCallersCrowdedPointsAfterReadingThem) {
    CList<CTPoint, CTPoint> path = MakeList({{0, 0}, {4000, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}), out;
    g_Offsetlist(path, 1, 100, out);
    EXPECT_EQ(path.GetCount(), 4);
    Pts got;
    for (POSITION p = out.GetHeadPosition(); p;) {
        const CTPoint& t = out.GetNext(p);
        got.push_back({t.x, t.y});
    }
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(AsSet(got), AsSet(Square(-1000, -1000, 6000)));
}

TEST(OffsetList, SplitResultIsOneListWithEachRingClosed) {
    CList<CTPoint, CTPoint> path = MakeList(kHourglass), out;
    g_Offsetlist(path, 1, -80, out);
    std::vector<CTPoint> got;
    for (POSITION p = out.GetHeadPosition(); p;) got.push_back(out.GetNext(p));
    // Ring one (4 points, closed on itself), ring two (4 points), then the very first point again.
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[3], got[0]);
    EXPECT_EQ(got[7], got[4]);
    EXPECT_EQ(got[8], got[0]);
}

TEST(OffsetList, DoublePointsAndDegenerateLists) {
    CList<dPOINT, dPOINT> path, out;
    out.AddTail(dPOINT(7, 7));
    path.AddTail(dPOINT(0, 0));
    path.AddTail(dPOINT(0.5, 0));
    g_Offsetlist(path, 0, 10, out);  // too short after the purge: out untouched
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead().x, 7);

    path.RemoveAll();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 40.0}, {0.0, 40.0}}) path.AddTail(dPOINT(x, y, 2, 1));
    g_Offsetlist(path, 1, -100, out);
    ASSERT_EQ(out.GetCount(), 5);
    std::set<std::pair<long, long>> got;
    for (POSITION p = out.GetHeadPosition(); p;) {
        const dPOINT& q = out.GetNext(p);
        EXPECT_EQ(q.nType, 2);  // offset points carry the node kind of their corner
        got.insert({std::lround(q.x * 1e6), std::lround(q.y * 1e6)});
    }
    EXPECT_EQ(got, (std::set<std::pair<long, long>>{{10000000, 10000000}, {30000000, 10000000},
                                                    {30000000, 30000000}, {10000000, 30000000}}));

    // A closed list of two points is no ring.
    CList<CTPoint, CTPoint> two = MakeList({{0, 0}, {1000, 0}}), res;
    res.AddTail(CTPoint(1, 1));
    g_Offsetlist(two, 1, 100, res);
    EXPECT_TRUE(res.IsEmpty());
}

// ---- hostile input --------------------------------------------------------------------------------

TEST(OffsetHostile, DegenerateInputEndsQuietly) {
    const int big = INT_MAX / 2;
    const std::vector<Pts> paths = {
        {},
        {{5, 5}},
        {{0, 0}, {1000, 0}},
        {{7, 7}, {7, 7}, {7, 7}, {7, 7}},
        {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}},                 // zero area
        {{0, 0}, {2000, 2000}, {2000, 0}, {0, 2000}, {1000, -500}},  // crosses itself twice
        {{-big, -big}, {big, -big}, {big, big}, {-big, big}},       // huge coordinates
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}},                           // tiny
    };
    const int sizes[] = {0, 1, -1, 100, -100, 100000, -100000, INT_MAX, INT_MIN + 1};
    for (const Pts& path : paths) {
        for (int closed : {0, 1}) {
            for (int size : sizes) {
                COffsetPara p = Para(size, 3);
                for (int spiral : {0, 1}) {
                    p.m_bSprial = spiral;
                    p.m_nOpenTailType = spiral;  // trims open lines half the time
                    for (const Ring& r : Primitive(path, closed, p)) {
                        if (r.closed) {
                            EXPECT_GE(r.pts.size(), 4u);
                        }
                    }
                }
            }
        }
    }
}

TEST(OffsetHostile, RandomPolygonsWithManyRingsTerminate) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(-20000, 20000), count(3, 60);
    for (int trial = 0; trial < 40; ++trial) {
        Pts ring(count(rng));
        for (auto& q : ring) q = {coord(rng), coord(rng)};
        for (int size : {-150, 150}) {
            COffsetPara p = Para(size, 20);
            p.m_bSprial = trial % 2;
            auto out = Primitive(ring, trial % 3 != 0, p);
            for (const Ring& r : out) EXPECT_FALSE(r.pts.empty());
        }
    }
    // Coordinates that double arithmetic cannot step by 1e-6 any more.
    CList<dPOINT, dPOINT> path, out;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1e300, 0.0}, {1e300, 1e300}, {5.0, 1e300}, {0.0, 3.0}})
        path.AddTail(dPOINT(x, y));
    g_Offsetlist(path, 1, -100, out);
    CList<dPOINT, dPOINT> nan;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {NAN, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) nan.AddTail(dPOINT(x, y));
    out.RemoveAll();
    out.AddTail(dPOINT(1, 1));
    g_Offsetlist(nan, 1, -10, out);
    EXPECT_EQ(out.GetCount(), 1);
}

// ---- engine pieces -------------------------------------------------------------------------------

TEST(OffsetEngineParts, RoundsHalvesToEven) {
    EXPECT_EQ(OffsetRoundToInt(0.125 * 100.0), 12);
    EXPECT_EQ(OffsetRoundToInt(0.375 * 100.0), 38);
    EXPECT_EQ(OffsetRoundToInt(-12.5), -12);
    EXPECT_EQ(OffsetRoundToInt(-13.5), -14);
    EXPECT_EQ(OffsetRoundToInt(12.4999), 12);
    EXPECT_EQ(OffsetRoundToInt(1e12), INT_MAX);
    EXPECT_EQ(OffsetRoundToInt(-1e12), INT_MIN);
    EXPECT_EQ(OffsetRoundToInt(NAN), 0);
}

TEST(OffsetEngineParts, RotateToHullEdgeStartsAfterTheLongestSide) {
    std::vector<dPOINT> r = DRing({{0, 0}, {30, 0}, {30, 10}, {0, 10}});
    RotateToHullEdge(r);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0].x, 30);
    EXPECT_EQ(r[0].y, 0);
    EXPECT_EQ(r[4].x, 30);
    // A notch edge is longer than the hull edges but has points on both sides.
    r = DRing({{0, 0}, {10, 0}, {10, 10}, {5, -30}, {0, 10}});
    RotateToHullEdge(r);
    EXPECT_EQ(r[0].x, 10);  // after (10,0)-(10,10), the first hull side in list order
    EXPECT_EQ(r[0].y, 10);
}

TEST(OffsetEngineParts, SplitKeepsLobesByOrientation) {
    const std::vector<dPOINT> eight = DRing({{0, 0}, {20, 20}, {20, 0}, {0, 20}});
    OffsetEngine e;
    std::vector<std::vector<dPOINT>> pieces;
    ASSERT_TRUE(e.SplitInput(eight, pieces));
    ASSERT_EQ(pieces.size(), 2u);
    for (const auto& p : pieces) {
        EXPECT_EQ(p.size(), 4u);  // a triangle closed at the crossing
        EXPECT_EQ(p.front().x, 10);
        EXPECT_EQ(p.front().y, 10);
    }
    // With a negative orientation value the lobe turning the other way goes.
    e.Reset();
    e.LoadRing(eight, true);
    e.m_dOrient = -1.0;
    e.m_dDistance = -1.0;
    pieces.clear();
    ASSERT_TRUE(e.SplitRing(pieces));
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_LE(OffsetTopTurnValue(pieces[0]), 0.0);

    // Two squares touching at one corner do not split.
    e.Reset();
    pieces.clear();
    EXPECT_FALSE(e.SplitInput(DRing({{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}}),
                              pieces));
}

TEST(OffsetEngineParts, OutwardFilterKeepsTheOutermostPiece) {
    OffsetEngine e;
    e.m_dDistance = 1.0;
    std::vector<std::vector<dPOINT>> pieces = {DRing({{4, 4}, {6, 4}, {6, 6}, {4, 6}}),
                                               DRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
                                               DRing({{2, 2}, {8, 2}, {8, 8}, {2, 8}})};
    e.FilterPieces(pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0][1].x, 10);
}

namespace {
std::vector<std::pair<double, double>> XY(const std::vector<dPOINT>& v) {
    std::vector<std::pair<double, double>> r;
    for (const dPOINT& p : v) r.push_back({p.x, p.y});
    return r;
}
}  // namespace

TEST(OffsetEngineParts, SpiralLinksAChainOfRings) {
    const auto outer = DRing({{0, 0}, {0, 20}, {20, 20}, {20, 0}});
    const auto middle = DRing({{2, 2}, {2, 18}, {18, 18}, {18, 2}});
    const auto inner = DRing({{4, 4}, {4, 16}, {16, 16}, {16, 4}});
    typedef std::vector<std::pair<double, double>> V;

    // Inward (outermost first, one id): from the innermost ring, 2 units into it, outward; the
    // outer ring ends 2 units before the point where the line came in.
    OffsetEngine e;
    e.m_dDistance = -2.0;
    OffsetOutlines rings = {{5, outer}, {5, middle}, {5, inner}, {6, outer}};
    e.LinkSpiral(rings);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(XY(rings[0].pts), (V{{4, 6}, {4, 16}, {16, 16}, {16, 4}, {2, 4}, {2, 18}, {18, 18}, {18, 2},
                                   {0, 2}, {0, 20}, {20, 20}, {20, 0}, {0, 0}}));
    EXPECT_EQ(rings[1].pts.size(), 5u);  // a ring of its own keeps its closing point

    // Outward (innermost first): into the outermost ring, ending 2 units short on the innermost.
    e.m_dDistance = 2.0;
    rings = {{0, inner}, {0, middle}, {0, outer}};
    e.LinkSpiral(rings);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(XY(rings[0].pts), (V{{0, 0}, {0, 20}, {20, 20}, {20, 0}, {2, 0}, {2, 2}, {2, 18}, {18, 18},
                                   {18, 2}, {4, 2}, {4, 4}, {4, 16}, {16, 16}, {16, 6}}));
}

// ---- inputs found by fuzzing ------------------------------------------------------------------

TEST(OffsetFuzzFindings, TopTurnOfALineAcrossTheWholeRange) {
    // The differences here take 33 bits and their products more than 64.
    const Pts wide = {{-926392454, -1765277696}, {1594163200, 2056650752}};
    Pts narrow = wide;
    for (auto& q : narrow) q = {q.first / 1000, q.second / 1000};
    // The offset of an open line lies on the same side of it at every scale.
    auto side = [](const Pts& line, int distance) {
        CList<CTPoint, CTPoint> path = MakeList(line), out;
        g_Offsetlist(path, 0, distance, out);
        EXPECT_FALSE(out.IsEmpty());
        const double dx = (double)line[1].first - line[0].first, dy = (double)line[1].second - line[0].second;
        int sign = 0;
        for (POSITION p = out.GetHeadPosition(); p;) {
            const CTPoint& q = out.GetNext(p);
            const double c = dx * ((double)q.y - line[0].second) - dy * ((double)q.x - line[0].first);
            const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
            EXPECT_TRUE(sign == 0 || s == sign);
            if (s) sign = s;
        }
        return sign;
    };
    const int s = side(narrow, 10000);
    EXPECT_NE(s, 0);
    EXPECT_EQ(side(wide, 10000000), s);
}

TEST(OffsetFuzzFindings, SelfCrossingRingFarOutEndsWithinTheBudget) {
    // Each step of this ring's outward offset crosses itself more often; the split and its piece
    // filter used to run for minutes outside the work budget. It ends with the failure result,
    // while the same ring ten times smaller is offset as before.
    const Pts ring = {{160008585, 160008585}, {160008585, -177812265}, {83918848, 167772160},
                      {-177838483, 160008585}, {160185532, 159383552}};
    CList<CTPoint, CTPoint> path = MakeList(ring), out;
    out.AddTail(CTPoint(1, 1));
    g_Offsetlist(path, 1, 1718012929, out);
    EXPECT_TRUE(out.IsEmpty());

    Pts small = ring;
    for (auto& q : small) q = {q.first / 10, q.second / 10};
    CList<CTPoint, CTPoint> smallPath = MakeList(small), smallOut;
    g_Offsetlist(smallPath, 1, 1718012929 / 10, smallOut);
    EXPECT_FALSE(smallOut.IsEmpty());

    // The settings' export says it failed, so that its caller can tell the user.
    COffsetPara para = Para(1718012929);
    para.m_bSprial = 1;
    CList<CTPoint, CTPoint> l = MakeList(ring);
    OutList lines;
    EXPECT_FALSE(g_OffsetPrimitive(l, 1, para, lines));
    EXPECT_TRUE(lines.IsEmpty());
    para.m_nSize = 1718012929 / 10;
    CList<CTPoint, CTPoint> ls = MakeList(small);
    EXPECT_TRUE(g_OffsetPrimitive(ls, 1, para, lines));
    EXPECT_FALSE(lines.IsEmpty());
    while (!lines.IsEmpty()) delete lines.RemoveHead();
}

TEST(OffsetFuzzFindings, SplitAndFilterCountAgainstTheBudget) {
    const std::vector<std::vector<dPOINT>> squares = {DRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
                                                      DRing({{2, 2}, {8, 2}, {8, 8}, {2, 8}}),
                                                      DRing({{20, 20}, {30, 20}, {30, 30}, {20, 30}})};
    for (double d : {1.0, -1.0}) {
        OffsetEngine e;
        e.m_dDistance = d;
        std::vector<std::vector<dPOINT>> pieces = squares;
        e.FilterPieces(pieces);
        EXPECT_FALSE(pieces.empty());
        EXPECT_GT(e.m_nWork, 0);  // the points tested are counted

        // With the budget all but spent, the filter stops and gives no pieces.
        OffsetEngine spent;
        spent.m_dDistance = d;
        spent.m_nWork = 10000000 - 5;
        pieces = squares;
        spent.FilterPieces(pieces);
        EXPECT_TRUE(pieces.empty());
    }
    // The split of a figure eight looks at its edge pairs within the budget too.
    OffsetEngine e;
    std::vector<std::vector<dPOINT>> pieces;
    const std::vector<dPOINT> eight = DRing({{0, 0}, {20, 20}, {20, 0}, {0, 20}});
    e.LoadRing(eight, true);
    e.m_nWork = 10000000 + 1;
    EXPECT_TRUE(e.SplitRing(pieces));
    EXPECT_TRUE(pieces.empty());
}

TEST(OffsetFuzzFindings, LongRunningOpenLinesEndWithinTheBudget) {
    // Every pass the lines' steps take counts at what it costs, so a run stops on the budget
    // instead of stepping for seconds, and ends with the failure result.
    auto run = [](const FuzzPoint* pts, size_t n, int distance) {
        CList<CTPoint, CTPoint> path, out;
        for (size_t k = 0; k < n; ++k) path.AddTail(CTPoint(pts[k].x, pts[k].y, (BYTE)pts[k].kind));
        out.AddTail(CTPoint(1, 1));
        g_Offsetlist(path, 0, distance, out);
        return out.GetCount();
    };
    EXPECT_EQ(run(kLongRunLine, std::size(kLongRunLine), kLongRunLineDistance), 0);
    EXPECT_EQ(run(kZigzagLine, std::size(kZigzagLine), kZigzagLineDistance), 0);
}
