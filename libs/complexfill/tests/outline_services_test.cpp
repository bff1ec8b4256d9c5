#include <gtest/gtest.h>

#include <algorithm>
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
