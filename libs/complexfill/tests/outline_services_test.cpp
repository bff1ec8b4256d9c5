#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "outline_services.h"

using namespace plorwin;

namespace {
using TPList = CList<CTPoint, CTPoint>;

TPList Outline(std::initializer_list<CTPoint> pts) {
    TPList l;
    for (const CTPoint& p : pts) l.AddTail(p);
    return l;
}
std::vector<std::pair<int, int>> XY(const TPList& l) {
    std::vector<std::pair<int, int>> v;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const CTPoint& t = l.GetNext(p);
        v.emplace_back(t.x, t.y);
    }
    return v;
}
}  // namespace

TEST(OutlineServices, OffsetGrowsAndShrinks) {
    TPList square = Outline({CTPoint(0, 0), CTPoint(10000, 0), CTPoint(10000, 10000), CTPoint(0, 10000, 2, 1)});
    TPList out = Outline({CTPoint(1, 1)});  // emptied first
    g_OffsetOutline(square, out, 500);
    auto v = XY(out);
    std::sort(v.begin(), v.end());
    EXPECT_EQ(v, (std::vector<std::pair<int, int>>{{-500, -500}, {-500, 10500}, {10500, -500}, {10500, 10500}}));
    EXPECT_EQ(out.GetHead().nType, 2);  // the last input point's bytes
    EXPECT_EQ(out.GetHead().bSelect, 1);

    // Two squares joined by a thin bridge fall apart when shrunk: the first piece is kept.
    TPList dumbbell = Outline({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 450), CTPoint(2000, 450),
                               CTPoint(2000, 0), CTPoint(3000, 0), CTPoint(3000, 1000), CTPoint(2000, 1000),
                               CTPoint(2000, 550), CTPoint(1000, 550), CTPoint(1000, 1000), CTPoint(0, 1000)});
    g_OffsetOutline(dumbbell, out, -100);
    ASSERT_EQ(out.GetCount(), 4);
    v = XY(out);
    const bool left = v[0].first < 1500;
    for (auto [x, y] : v) EXPECT_EQ(x < 1500, left);

    g_OffsetOutline(square, out, -6000);
    EXPECT_TRUE(out.IsEmpty());

    CList<dPOINT> d, dout;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {100, 0}, {100, 100}, {0, 100}})
        d.AddTail(dPOINT(x, y));
    g_OffsetDPointOutline(d, dout, 500);  // design units: 5 kernel units
    ASSERT_EQ(dout.GetCount(), 4);
    for (POSITION p = dout.GetHeadPosition(); p;) {
        const dPOINT& q = dout.GetNext(p);
        EXPECT_TRUE(q.x == -5 || q.x == 105);
        EXPECT_TRUE(q.y == -5 || q.y == 105);
    }
}

TEST(OutlineServices, UniteIsClosedOrEmpty) {
    TPList a = Outline({CTPoint(0, 0), CTPoint(100, 0), CTPoint(100, 100), CTPoint(0, 100)});
    TPList b = Outline({CTPoint(50, 50), CTPoint(150, 50), CTPoint(150, 150), CTPoint(50, 150, 0, 7)});
    TPList out;
    g_UniteOutlines(a, b, out);
    ASSERT_EQ(out.GetCount(), 9);  // eight corners, closed
    EXPECT_EQ(XY(out).front(), XY(out).back());
    EXPECT_EQ(out.GetHead().bSelect, 7);
    TPList empty;
    g_UniteOutlines(empty, empty, out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(OutlineServices, PointsAsStitches) {
    TPList pts = Outline({CTPoint(1, 2, 0, 3), CTPoint(3, 4, 2, 1)});
    CList<CStitchPos, CStitchPos> out;
    out.AddTail(CStitchPos(9, 9));
    g_AppendPointsAsStitches(pts, out);
    ASSERT_EQ(out.GetCount(), 3);
    EXPECT_EQ(out.GetAt(out.FindIndex(1)).nStitchKind, 2);
    EXPECT_EQ(out.GetTail().nStitchKind, 1);
    EXPECT_EQ(out.GetTail().x, 3);
    EXPECT_EQ(out.GetTail().nAttrCode, 0);
}

TEST(OutlineServices, RestartAtPoint) {
    using V = std::vector<std::pair<int, int>>;
    TPList square = Outline({CTPoint(0, 0), CTPoint(10, 0), CTPoint(10, 10), CTPoint(0, 10)});
    TPList out;
    // At a middle vertex: begins and ends there, the first point twice where the end is passed.
    g_RestartOutlineAtPoint(CTPoint(10, 10), square, out);
    EXPECT_EQ(XY(out), (V{{10, 10}, {0, 10}, {0, 0}, {0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(square.GetCount(), 5);  // the caller's outline got its first point again

    // Off the vertices: from the nearest point on the segment round to the segment's start.
    TPList sq2 = Outline({CTPoint(0, 0), CTPoint(10, 0), CTPoint(10, 10), CTPoint(0, 10)});
    g_RestartOutlineAtPoint(CTPoint(5, -3), sq2, out);
    EXPECT_EQ(XY(out), (V{{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}}));

    // At the first vertex: the closed outline as it is.
    TPList sq3 = Outline({CTPoint(0, 0), CTPoint(10, 0), CTPoint(10, 10), CTPoint(0, 10)});
    g_RestartOutlineAtPoint(CTPoint(0, 0), sq3, out);
    EXPECT_EQ(XY(out), (V{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));

    TPList none;
    g_RestartOutlineAtPoint(CTPoint(0, 0), none, out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(OutlineServices, ShortestWayInsideGoesRoundHolesAndNotThroughNarrowNecks) {
    // A 40 x 20 mm frame round a 20 x 10 mm hole: from the middle of the left side to the
    // middle of the right side the way passes two corners of the hole, 0.3 mm off them.
    const FLAT_OUTLINES frame{{CTPoint(0, 0), CTPoint(40000, 0), CTPoint(40000, 20000), CTPoint(0, 20000)},
                              {CTPoint(10000, 5000), CTPoint(30000, 5000), CTPoint(30000, 15000), CTPoint(10000, 15000)}};
    const std::vector<CTPoint> way = g_ShortestWayInside(CTPoint(0, 10000), CTPoint(40000, 10000), frame, 300);
    ASSERT_GE(way.size(), 4u);
    EXPECT_EQ(way.front().x, 0);
    EXPECT_EQ(way.back().x, 40000);
    double length = 0;
    for (size_t i = 1; i < way.size(); ++i) {
        length += std::hypot((double)way[i].x - way[i - 1].x, (double)way[i].y - way[i - 1].y);
        EXPECT_TRUE(g_RunStaysInside(way[i - 1], way[i], frame, 301)) << i;
    }
    // Above or below the hole: 2 x hypot(10 mm, 5.3 mm) + 20.6 mm, give or take the miter.
    EXPECT_NEAR(length, 2 * std::hypot(10000.0 - 300, 5300.0) + 20600, 200);
    EXPECT_FALSE(g_RunStaysInside(CTPoint(0, 10000), CTPoint(40000, 10000), frame, 1000));

    // Two squares joined by a neck 0.4 mm wide: no way keeps 0.3 mm inside from one to the other.
    const FLAT_OUTLINES dumbbell{{CTPoint(0, 0), CTPoint(10000, 0), CTPoint(10000, 4800), CTPoint(20000, 4800),
                                  CTPoint(20000, 0), CTPoint(30000, 0), CTPoint(30000, 10000), CTPoint(20000, 10000),
                                  CTPoint(20000, 5200), CTPoint(10000, 5200), CTPoint(10000, 10000), CTPoint(0, 10000)}};
    EXPECT_TRUE(g_ShortestWayInside(CTPoint(5000, 5000), CTPoint(25000, 5000), dumbbell, 300).empty());
    EXPECT_EQ(g_ShortestWayInside(CTPoint(2000, 5000), CTPoint(8000, 5000), dumbbell, 300).size(), 2u);
}
