/*
 * Runs region decomposition and sewing order on 1000 generated shapes from one fixed seed. Each
 * pass draws a shape, gives its contours and a direction to the fixture, decomposes the region,
 * and checks the rows against both the drawn polygons and the contours the decomposition returns.
 * The groups then go through ordering and connection building. The helper and the test share one
 * generator, so an added or removed draw changes the shapes after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "region_fixture.h"
#include "scanlines.h"
#include "sewingorder.h"

using namespace plorwin;
using plorwin_test::RegionFixture;

namespace {
constexpr double kPi = 3.14159265358979323846;

using Poly = std::vector<dPOINT>;

Poly Circle(double cx, double cy, double r, int n, bool clockwise) {
    Poly p;
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n * (clockwise ? -1 : 1);
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return p;
}

// Casts a ray towards larger x and flips on each edge crossed, so an odd count means inside.
// Starting j at the last vertex closes a contour stored without a repeated first point.
bool InPolygon(const Poly& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // The first test drops horizontal edges, so the division below never has a zero divisor.
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

// A star or a ring with holes, the contours as drawn.
struct Shape {
    Poly outer;
    std::vector<Poly> holes;
};

Shape RandomShape(std::mt19937& rng, int i) {
    std::uniform_real_distribution<double> u(0, 1);
    Shape s;
    const double cx = u(rng) * 400 - 200, cy = u(rng) * 400 - 200;
    if (i % 2 == 0) {
        const int tips = 4 + (int)(u(rng) * 9);
        const double ro = 80 + u(rng) * 400, ri = ro * (0.3 + 0.5 * u(rng));
        const double turn = u(rng) * 2 * kPi;
        for (int k = 0; k < 2 * tips; ++k) {
            double a = turn + kPi * k / tips;
            double r = (k % 2 ? ri : ro) * (0.9 + 0.2 * u(rng));
            s.outer.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        // The hole radius stays within 0.6 ri while the inner vertices lie at 0.9 ri or more, so
        // the hole cannot reach the star's outline.
        if (u(rng) < 0.5) s.holes.push_back(Circle(cx, cy, ri * (0.2 + 0.4 * u(rng)), 12 + (int)(u(rng) * 20), true));
    } else {
        const double r = 60 + u(rng) * 400;
        s.outer = Circle(cx, cy, r, 16 + (int)(u(rng) * 60), false);
        const int n = 1 + (int)(u(rng) * 3);
        const double turn = u(rng) * 2 * kPi;
        for (int k = 0; k < n; ++k) {
            double a = turn + 2 * kPi * k / n;
            double hr = r * (0.05 + 0.15 * u(rng));
            // Centres sit at r / 2 and hr is at most 0.2 r, so a hole stays between 0.3 r and 0.7
            // r. Three holes have centres about 0.87 r apart, more than two radii, so they cannot
            // overlap.
            s.holes.push_back(Circle(cx + r / 2 * std::cos(a), cy + r / 2 * std::sin(a), hr, 8 + (int)(u(rng) * 24),
                                     u(rng) < 0.5));
        }
    }
    return s;
}
}  // namespace

// Random stars and rings, random direction and spacing, both ordering types: rows lie inside
// the region and end on its contours, and the order sews every group once.
TEST(DecompositionRandom, RowsInsideEndsOnContours) {
    std::mt19937 rng(3201);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 1000; ++i) {
        Shape shape = RandomShape(rng, i);
        RegionFixture r;
        r.Contour(shape.outer, 0);
        for (const Poly& h : shape.holes) r.Contour(h, 1);
        const double a = u(rng) * 2 * kPi;
        r.Direction(0, 0, 10 * std::cos(a), 10 * std::sin(a));
        DECOMPOSE_INPUT in;
        in.Spacing = 2 + u(rng) * 30;
        FILL_DECOMPOSITION d;
        // i % 3 varies independently of the i % 2 that picks the shape, so both shapes meet both
        // kinds: i = 0 is a satin star, i = 3 a satin ring.
        g_DecomposeRegion(i % 3 ? kDecomposeTatami : kDecomposeSatin, r.region, r.points, in, d);
        SCOPED_TRACE(i);
        ASSERT_GT(d.Groups.Count, 0);
        for (LINKNODE* gn = d.Groups.Head; gn; gn = gn->Next) {
            const FILL_GROUP& g = *DataOf<FILL_GROUP>(gn);
            ASSERT_EQ(g.EdgeB.Count, g.Rows.Count);
            for (LINKNODE* rn = g.Rows.Head; rn; rn = rn->Next) {
                const FILL_SEGMENT& row = *DataOf<FILL_SEGMENT>(rn);
                const tagSunkenPoint& s = *PointOf(row.First);
                const tagSunkenPoint& e = *PointOf(row.Last);
                // The midpoint is tested because the ends lie on a contour, where the parity test
                // can go either way.
                const double mx = (s.x + e.x) / 2, my = (s.y + e.y) / 2;
                bool inside = InPolygon(shape.outer, mx, my);
                for (const Poly& h : shape.holes) inside = inside && !InPolygon(h, mx, my);
                ASSERT_TRUE(inside) << mx << " " << my;
                for (const tagSunkenPoint* p : {&s, &e}) {
                    double dist = plorwin_test::DistanceToContour(*p, d.Outer);
                    for (int h = 0; h < d.HoleCount; ++h)
                        dist = std::fmin(dist, plorwin_test::DistanceToContour(*p, d.Holes[h]));
                    ASSERT_LE(dist, 1e-6);
                }
            }
        }
        SEWING_ORDER so;
        g_OrderGroups(d.Groups, d.NearStart, d.NearEnd, so.Order, so.Root, i % 2 ? 3 : 4);
        g_BuildGroupConnections(so.Root, d.NearStart, so.Connections, d.Groups, so.Order);
        // A multiset keeps repeats, so equal sizes plus a count of one per group rule out skipped
        // and doubled groups.
        std::multiset<const LINKNODE*> sewn;
        for (LINKNODE* n = so.Order.Head; n; n = n->Next) sewn.insert(DataOf<ORDER_STEP>(n)->Group);
        ASSERT_EQ((int)sewn.size(), d.Groups.Count);
        for (LINKNODE* gn = d.Groups.Head; gn; gn = gn->Next) ASSERT_EQ(sewn.count(gn), 1u);
        ASSERT_EQ(so.Connections.Count, d.Groups.Count - 1);
    }
}
