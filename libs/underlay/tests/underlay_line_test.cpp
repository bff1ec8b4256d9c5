// The travel line on hand-worked regions, and its steps on hand-made outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "basolin/underlay_line.h"
#include "common/records.h"
#include "underlay_geometry.h"

using basolin::POLYLINE;

namespace {

struct Region {
    CTypedPtrList<CObList, CComplexline*> list;
    std::vector<std::unique_ptr<CComplexline>> owned;
    void Add(const std::vector<CTPoint>& pts) {
        owned.push_back(std::make_unique<CComplexline>());
        for (const CTPoint& p : pts) owned.back()->m_listPoint.AddTail(p);
        list.AddTail(owned.back().get());
    }
    void AddSquare(int x0, int y0, int x1, int y1) { Add({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
};

std::vector<CTPoint> ToVector(const CList<CTPoint, CTPoint>& list) {
    std::vector<CTPoint> v;
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

void ExpectPoints(const std::vector<CTPoint>& got, const std::vector<CTPoint>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, want[i].x) << "point " << i;
        EXPECT_EQ(got[i].y, want[i].y) << "point " << i;
        EXPECT_EQ(got[i].bSelect, want[i].bSelect) << "point " << i;
        EXPECT_EQ(got[i].nType, want[i].nType) << "point " << i;
    }
}

std::vector<CTPoint> Line(const Region& region, CTPoint start, CTPoint end, double distance) {
    CList<CTPoint, CTPoint> out;
    EXPECT_EQ(CreateBasolin(region.list, start, end, distance, out), 0);
    return ToVector(out);
}

}  // namespace

TEST(UnderlayLine, StraightWayKeepsEarlierContentAndClearsBytes) {
    Region region;
    region.AddSquare(0, 0, 100000, 100000);
    CList<CTPoint, CTPoint> out;
    out.AddTail(CTPoint(7, 8, 3, 1));
    EXPECT_EQ(CreateBasolin(region.list, CTPoint(20000, 20000, 2, 1), CTPoint(80000, 70000, 3, 1), 5000.0, out), 0);
    ExpectPoints(ToVector(out), {CTPoint(7, 8, 3, 1), CTPoint(20000, 20000), CTPoint(80000, 70000)});
}

// The hole 80000..120000 grows to 70000..130000. The way from (90000, 40000) to (60000, 160000)
// meets it at (82500, 70000); the corner (70000, 130000) is its point nearest the end, reached
// the short way over (70000, 70000): 12.5^2 + 60^2 against 47.5^2 + 60^2 + 60^2 scaled.
TEST(UnderlayLine, FollowsGrownHoleTheShorterWay) {
    for (const int shift : {0, 1000000000}) {
        SCOPED_TRACE(shift);
        Region region;
        region.AddSquare(shift, shift, shift + 200000, shift + 200000);
        region.AddSquare(shift + 80000, shift + 80000, shift + 120000, shift + 120000);
        const auto at = [shift](int x, int y) { return CTPoint(x + shift, y + shift); };
        ExpectPoints(Line(region, at(90000, 40000), at(60000, 160000), 10000.0),
                     {at(90000, 40000), at(82500, 70000), at(70000, 70000), at(70000, 130000), at(60000, 160000)});
    }
}

// With distance 0 the outline is the square itself; it is a working outline once, since the
// first path is dropped before the holes are grown.
TEST(UnderlayLine, DistanceZeroStillDropsTheFirstPath) {
    Region region;
    region.AddSquare(0, 0, 100000, 100000);
    ExpectPoints(Line(region, CTPoint(50000, -50000), CTPoint(150000, 150000), 0.0),
                 {CTPoint(50000, -50000), CTPoint(75000, 0), CTPoint(100000, 0), CTPoint(100000, 100000),
                  CTPoint(150000, 150000)});
}

TEST(UnderlayLine, UnusableInputGivesStartAndEnd) {
    struct Case {
        const char* name;
        bool withPoints;
        int coord;
        double distance;
    } cases[] = {
        {"no points", false, 100000, 1000.0},
        {"NaN distance", true, 100000, std::nan("")},
        {"infinite distance", true, 100000, INFINITY},
        {"coordinate past 2^30", true, (1 << 30) + 1, 1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region region;
        region.Add({});
        if (c.withPoints) {
            region.AddSquare(0, 0, c.coord, 100000);
            region.AddSquare(40000, 40000, 60000, 60000);
        }
        ExpectPoints(Line(region, CTPoint(50000, 20000), CTPoint(50000, 80000), c.distance),
                     {CTPoint(50000, 20000), CTPoint(50000, 80000)});
    }
}

TEST(UnderlayLine, RoundGoesAwayFromZero) {
    EXPECT_EQ(basolin::round(2.5), 3.0);
    EXPECT_EQ(basolin::round(-2.5), -3.0);
    EXPECT_EQ(basolin::round(2.4), 2.0);
    EXPECT_EQ(basolin::round(-2.4), -2.0);
    EXPECT_EQ(basolin::round(0.0), 0.0);
}

TEST(UnderlayLine, CrossingOnAVertexIsNotInsertedAgain) {
    const POLYLINE square{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};
    struct Case {
        CTPoint a, b;
        int index;
        size_t size;
    } cases[] = {
        {{-5000, -5000}, {5000, 5000}, 0, 4},       // meets vertex 0 on edge 0
        {{5000, -5000}, {15000, 5000}, 1, 4},       // meets the end vertex of edge 0
        {{5000, -5000}, {5000, 5000}, 1, 5},        // a plain crossing is inserted after its edge
        {{20000, 20000}, {30000, 30000}, 0, 4},     // nothing crossed
    };
    for (const Case& c : cases) {
        POLYLINE p = square;
        EXPECT_EQ(basolin::InsertEntryPoint(p, c.a, c.b), c.index);
        EXPECT_EQ(p.size(), c.size);
    }
    POLYLINE p = square;
    basolin::InsertEntryPoint(p, CTPoint(5000, -5000), CTPoint(5000, 5000));
    EXPECT_EQ(p[1].x, 5000);
    EXPECT_EQ(p[1].y, 0);
}

TEST(UnderlayLine, WalkTakesTheSmallerSquaredSumAndForwardOnTies) {
    const POLYLINE square{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};
    struct Case {
        CTPoint from;
        int to;
        std::vector<int> indices;
    } cases[] = {
        {{0, 0}, 2, {0, 1, 2}},          // 200 both ways: forward
        {{0, 0}, 3, {0, 3}},             // 100 backward against 300
        {{0, 10000}, 1, {3, 0, 1}},      // tie across the wrap: forward
        {{10000, 0}, 0, {1, 0}},
        {{5, 5}, 1, {0, 1}},             // no vertex equal to the entry: start at 0
    };
    for (const Case& c : cases) {
        const auto path = basolin::GetPathBetween(square, c.from, c.to);
        ASSERT_EQ(path.size(), c.indices.size());
        for (size_t i = 0; i < path.size(); ++i) {
            EXPECT_EQ(path[i].x, square[(size_t)c.indices[i]].x);
            EXPECT_EQ(path[i].y, square[(size_t)c.indices[i]].y);
        }
    }
    EXPECT_EQ(basolin::GetForwardLength(square, 0, 0), 0.0);
    EXPECT_EQ(basolin::GetBackwardLength(square, 0, 9), 0.0);
}

// Two diamonds entered at one shared vertex: at a whole squared distance (40^2) the earlier one
// is followed first; at a fractional one (40.5^2) the later one wins, as only its value is cut.
TEST(UnderlayLine, EqualHitsFollowTheOrderOfTheTruncatedComparison) {
    for (const int y : {40000, 40500}) {
        SCOPED_TRACE(y);
        const POLYLINE a{{0, y}, {10000, 50000}, {0, 60000}, {-10000, 50000}};
        const POLYLINE b{{0, y}, {20000, 55000}, {0, 70000}, {-20000, 55000}};
        const auto line = basolin::BuildLine({a, b}, CTPoint(0, 0), CTPoint(0, 100000));
        if (y == 40000)
            ExpectPoints(line, {CTPoint(0, 0), CTPoint(0, y), CTPoint(10000, 50000), CTPoint(0, 60000),
                                CTPoint(0, 70000), CTPoint(0, 100000)});
        else
            ExpectPoints(line, {CTPoint(0, 0), CTPoint(0, y), CTPoint(20000, 55000), CTPoint(0, 70000),
                                CTPoint(0, 100000)});
    }
}

TEST(UnderlayLine, NearestPointPrefersAStrictlyNearerFoot) {
    POLYLINE p{{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}};
    // Nearest vertex (100000, 100000) at 50^2 + 30^2; no foot reaches.
    EXPECT_EQ(basolin::InsertNearestPoint(p, CTPoint(150000, 130000)), 2);
    EXPECT_EQ(p.size(), 4u);
    // The foot on the edge x = 100000 beats both of its vertices and is inserted after edge 1.
    // The probe's quarter turn of 1.5707963 leaves it 40000 * 2.7e-8 scaled units off the
    // perpendicular: the foot lands one unit up.
    EXPECT_EQ(basolin::InsertNearestPoint(p, CTPoint(130000, 40000)), 2);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[2].x, 100000);
    EXPECT_EQ(p[2].y, 40001);
    POLYLINE empty;
    EXPECT_EQ(basolin::InsertNearestPoint(empty, CTPoint(1, 1)), 0);
}

TEST(UnderlayLine, CrossingTestsRunOnTruncatedScaledPoints) {
    using basolin::LPOINT;
    // Shared scaled end: crossing, though the true segments only come near.
    EXPECT_TRUE(basolin::IsSegmentIntersect(LPOINT(0, 0), LPOINT(1999, 999), LPOINT(1500, 900), LPOINT(5000, 0)));
    EXPECT_FALSE(basolin::IsSegmentIntersect(LPOINT(0, 0), LPOINT(10000, 0), LPOINT(0, 5000), LPOINT(10000, 5000)));
    // Far apart in scaled units: the old 32-bit products overflowed here.
    EXPECT_TRUE(basolin::IsSegmentIntersect(LPOINT(-2000000000, -2000000000), LPOINT(2000000000, 2000000000),
                                            LPOINT(-2000000000, 2000000000), LPOINT(2000000000, -2000000000)));
    // Parallel lines give (0, 0).
    const CTPoint none = basolin::GetLineCrossPoint(LPOINT(0, 0), LPOINT(10000, 0), LPOINT(0, 5000),
                                                    LPOINT(10000, 5000));
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    EXPECT_EQ(basolin::GetVectorAngle(0, 0), 0.0);
    EXPECT_NEAR(basolin::GetVectorAngle(0, -1), 6.2831852 - std::acos(0.0), 1e-12);
    EXPECT_EQ(basolin::GetVectorAngle(-1, 0), std::acos(-1.0));
}
