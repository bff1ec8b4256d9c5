// Seeded random regions through the export: every line runs from its start to its end, and the
// same input gives the same line again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "basolin/underlay_line.h"
#include "common/records.h"

namespace {

// A star-shaped ring around (cx, cy); reversed when asked, as callers give either direction.
std::vector<CTPoint> Star(std::mt19937& rng, double cx, double cy, double rMin, double rMax, bool reverse) {
    std::uniform_int_distribution<int> count(3, 24);
    // The jitter stays below 0.6 of an angular step, so neighbouring vertices are more than 0.4 of
    // a step apart and the angles keep rising through the ring.
    std::uniform_real_distribution<double> jit(0.0, 0.6), rad(rMin, rMax);
    const int n = count(rng);
    std::vector<CTPoint> p;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * M_PI * (k + jit(rng)) / n, r = rad(rng);
        p.emplace_back((int)std::lround(cx + r * std::cos(t)), (int)std::lround(cy + r * std::sin(t)));
    }
    if (reverse) std::reverse(p.begin(), p.end());
    return p;
}

}  // namespace

TEST(UnderlayRandom, LinesRunFromStartToEndAndRepeat) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int followed = 0;
    for (int round = 0; round < 2000; ++round) {
        // The exponent is drawn evenly, so each decade of size gets about a fifth of the rounds.
        const double size = std::pow(10.0, 3.0 + 5.0 * unit(rng));  // 1e3 .. 1e8
        // The centre keeps the region within 1e8 of zero on both axes, below the 2^30 limit past
        // which MakeLine gives only the straight line.
        const double cx = (unit(rng) * 2 - 1) * (1e8 - size), cy = (unit(rng) * 2 - 1) * (1e8 - size);
        // The region list holds bare pointers, so this vector owns the outlines and must outlive
        // both calls.
        std::vector<std::unique_ptr<CComplexline>> owned;
        CTypedPtrList<CObList, CComplexline*> region;
        auto add = [&](std::vector<CTPoint> pts) {
            owned.push_back(std::make_unique<CComplexline>());
            for (const CTPoint& p : pts) owned.back()->m_listPoint.AddTail(p);
            region.AddTail(owned.back().get());
        };
        // The outer ring goes in first because MakeLine drops the first path before growing the
        // rest as holes.
        add(Star(rng, cx, cy, size * 0.6, size, unit(rng) < 0.5));
        const int holes = (int)(unit(rng) * 4);
        // A hole reaches at most 0.3 + 0.2 = 0.5 of size from the centre, while ring vertices
        // start at 0.6.
        for (int h = 0; h < holes; ++h) {
            const double a = 2 * M_PI * unit(rng), r = size * 0.3 * unit(rng);
            add(Star(rng, cx + r * std::cos(a), cy + r * std::sin(a), size * 0.05, size * 0.2, unit(rng) < 0.5));
        }
        auto randomPoint = [&] {
            return CTPoint((int)std::lround(cx + (unit(rng) * 2 - 1) * size),
                           (int)std::lround(cy + (unit(rng) * 2 - 1) * size));
        };
        const CTPoint start = randomPoint(), end = randomPoint();
        const double distance = unit(rng) * 5000.0;

        CList<CTPoint, CTPoint> first, second;
        CreateBasolin(region, start, end, distance, first);
        CreateBasolin(region, start, end, distance, second);
        // CreateBasolin returns 0 even after an exception, so a failure shows here as an empty
        // list.
        ASSERT_GE(first.GetCount(), 2) << round;
        EXPECT_EQ(first.GetHead().x, start.x) << round;
        EXPECT_EQ(first.GetHead().y, start.y) << round;
        EXPECT_EQ(first.GetTail().x, end.x) << round;
        EXPECT_EQ(first.GetTail().y, end.y) << round;
        // The loop below tests only p, so the lists must be equally long before they are walked
        // together.
        ASSERT_EQ(first.GetCount(), second.GetCount()) << round;
        if (first.GetCount() > 2) ++followed;
        for (POSITION p = first.GetHeadPosition(), q = second.GetHeadPosition(); p;) {
            const CTPoint &a = first.GetNext(p), &b = second.GetNext(q);
            ASSERT_TRUE(a.x == b.x && a.y == b.y && a.bSelect == 0 && a.nType == 0 && b.nType == 0) << round;
        }
    }
    // Most random ends lie on opposite sides of some outline.
    EXPECT_GT(followed, 500);
}
