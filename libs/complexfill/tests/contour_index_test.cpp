/*
 * Compares CONTOUR_INDEX with the two plain polygon functions, which serve as the reference, on
 * five shapes. Each shape becomes a closed linked list for the index and a flat array for the
 * reference, both with the same edge numbering. Probe points come first, and the segments are then
 * drawn between those same probes. Seeds are fixed, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "common/fillgeom.h"
#include "contour_index.h"
#include "scanlines.h"

using namespace plorwin;

namespace {

// The closing point is a separate copy of the first record, so a shape of 360 points gives a list
// of 361. An empty shape stays an empty list.
struct Contour : LINKLIST {
    explicit Contour(const std::vector<dPOINT>& pts) {
        for (const dPOINT& p : pts) AddTail(new tagSunkenPoint(tagSunkenPoint::At(p.x, p.y)));
        if (Head) AddTail(new tagSunkenPoint(*PointOf(Head)));
    }
    ~Contour() { RemoveAllPoints(); }
};

// Repeats the first point once more after the list's own closing copy, so edge i runs from v[i] to
// v[i + 1] for every node. A list of 361 nodes gives 362 entries and 361 edges, the last without
// length.
std::vector<dPOINT> Plain(const LINKLIST& l) {
    std::vector<dPOINT> v;
    for (LINKNODE* n = l.Head; n; n = n->Next) v.emplace_back(PointOf(n)->x, PointOf(n)->y);
    v.push_back(v.empty() ? dPOINT() : v.front());
    return v;
}

// Every answer of the index against the walk over all edges: points on vertices, on edges, just
// off them, far away, and segments of every length, from the shape's own points and at random.
void ExpectSameAnswers(const std::vector<dPOINT>& shape, unsigned seed) {
    Contour c(shape);
    const CONTOUR_INDEX index(c);
    std::vector<dPOINT> poly = Plain(c);
    const int n = c.Count;
    ASSERT_EQ(index.Edges(), n);
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    // The shape needs at least one point: otherwise the bounds stay inverted and the distributions
    // below get a minimum above their maximum.
    for (const dPOINT& p : shape) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> ux(x0 - 5, x1 + 5), uy(y0 - 5, y1 + 5), ut(0, 1), tiny(-2e-6, 2e-6);
    std::vector<dPOINT> probes;
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
        const dPOINT& a = poly[i];
        const dPOINT& b = poly[i + 1];
        const double t = ut(rng);
        probes.push_back(a);
        probes.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        probes.emplace_back(a.x + (b.x - a.x) * t + tiny(rng), a.y + (b.y - a.y) * t + tiny(rng));
        probes.emplace_back(a.x, a.y + 1e3);  // far above a vertex: only upright edges reach it
    }
    for (int i = 0; i < 400; ++i) probes.emplace_back(ux(rng), uy(rng));
    probes.emplace_back(x0 - 1e6, y0 - 1e6);
    for (const dPOINT& p : probes)
        ASSERT_EQ(index.Position(p.x, p.y), g_GetPointPolygonPosition(p.x, p.y, n, poly.data()))
            << "at " << p.x << ", " << p.y;

    // One slot per edge, since both functions write into arrays the caller provides.
    std::vector<dPOINT> crossA((size_t)n), crossB((size_t)n);
    std::vector<int> edgeA((size_t)n), edgeB((size_t)n);
    std::uniform_int_distribution<size_t> pick(0, probes.size() - 1);
    for (int i = 0; i < 3000; ++i) {
        const dPOINT p = probes[pick(rng)];
        // Every third segment is short, at most 0.6 along each axis; the others join two probes.
        const dPOINT q = i % 3 == 0 ? dPOINT(p.x + 3 * tiny(rng) * 1e5, p.y + 3 * tiny(rng) * 1e5) : probes[pick(rng)];
        int ca = 0, cb = 0;
        const int fa = index.SegmentCrossings(p, q, crossA.data(), edgeA.data(), ca);
        const int fb = g_GetSegPolygonCrossings(n, poly.data(), crossB.data(), edgeB.data(), cb, p, q);
        ASSERT_EQ(fa, fb);
        // Equal counts must be settled first, as the loop reads both arrays up to ca.
        ASSERT_EQ(ca, cb);
        for (int k = 0; k < ca; ++k) {
            EXPECT_EQ(edgeA[(size_t)k], edgeB[(size_t)k]);
            // Compared without a tolerance: the index has to reach the very same doubles.
            EXPECT_EQ(crossA[(size_t)k].x, crossB[(size_t)k].x);
            EXPECT_EQ(crossA[(size_t)k].y, crossB[(size_t)k].y);
        }
    }
}

TEST(ContourIndex, AnswersAsTheWalkOverEveryEdge) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<dPOINT> circle, star, comb, leaning;
    for (int i = 0; i < 360; ++i) circle.emplace_back(400 * std::cos(2 * kPi * i / 360), 400 * std::sin(2 * kPi * i / 360));
    for (int i = 0; i < 40; ++i) {
        const double r = i % 2 ? 120 : 400;
        star.emplace_back(r * std::cos(2 * kPi * i / 40), r * std::sin(2 * kPi * i / 40));
    }
    // Teeth with upright and flat edges, points repeated, and an edge of nearly no width.
    for (int i = 0; i < 30; ++i) {
        comb.emplace_back(i * 20.0, 0);
        comb.emplace_back(i * 20.0, 200);
        comb.emplace_back(i * 20.0 + 10, 200);
        comb.emplace_back(i * 20.0 + 10, 200);
        // Tooth 7 comes down from x = 150 to 150 + 1e-9, so its side is almost upright but not
        // quite.
        comb.emplace_back(i * 20.0 + 10 + (i == 7 ? 1e-9 : 0), 10);
    }
    comb.emplace_back(600, -50);
    comb.emplace_back(0, -50);
    // Long leaning edges over the whole height, beside short ones.
    leaning = {{0, 0}, {1000, 3000}, {1001, 0}, {1002, 2}, {1003, 0}, {1004, 5}, {1005, 0}, {2000, -3000}};
    ExpectSameAnswers(circle, 1);
    ExpectSameAnswers(star, 2);
    ExpectSameAnswers(comb, 3);
    ExpectSameAnswers(leaning, 4);
    ExpectSameAnswers({{0, 0}, {10, 0}, {10, 0}}, 5);  // flat: no height to file by
}

}  // namespace
