// Row regions of the zigzag front ends: building, paths by start corner, ordering, reversal.
#include <gtest/gtest.h>

#include <vector>

#include "region_info.h"
#include "scanlines.h"

using namespace plorwin;

namespace {

using Xy = std::vector<std::pair<int, int>>;

// The region and its rows are heap objects; the caller has to hand the region to a Regions list,
// which deletes it.
CRegionInfoData* Region(std::initializer_list<std::pair<CTPoint, CTPoint>> rows) {
    auto* r = new CRegionInfoData;
    for (const auto& row : rows) r->Rows.AddTail(new CDirectLineData{row.first, row.second});
    return r;
}

Xy PathOf(const CRegionInfoData* r) {
    Xy v;
    for (POSITION p = r->Path.GetHeadPosition(); p;) {
        const CTPoint& t = r->Path.GetNext(p);
        v.emplace_back(t.x, t.y);
    }
    return v;
}

// Owns the regions it holds and deletes them at scope end, so they are also freed when an ASSERT
// leaves the test early. A region on the stack must not be added.
struct Regions : CList<CRegionInfoData*> {
    ~Regions() {
        while (!IsEmpty()) delete RemoveHead();
    }
};

}  // namespace

TEST(RegionInfo, ZigzagByStartCorner) {
    Regions list;
    CRegionInfoData* r = Region({{CTPoint(0, 0), CTPoint(10, 0)}, {CTPoint(0, 1), CTPoint(10, 1)},
                                 {CTPoint(0, 2), CTPoint(10, 2)}});
    list.AddTail(r);
    r->Mode = 0;
    const CTPoint end = g_BuildRegionZigzag(r);
    EXPECT_EQ(PathOf(r), (Xy{{0, 0}, {10, 0}, {10, 1}, {0, 1}, {0, 2}, {10, 2}}));
    EXPECT_EQ(end.x, 10);
    // Mode 3 starts at the second point of the last row and works back to the first row. Exactly
    // six points are expected, so the mode 0 path must be replaced, not extended.
    r->Mode = 3;
    g_BuildRegionZigzag(r);
    EXPECT_EQ(PathOf(r), (Xy{{10, 2}, {0, 2}, {0, 1}, {10, 1}, {10, 0}, {0, 0}}));
    // Mode 4 gives no path, and the one left by mode 3 must be cleared too.
    r->Mode = 4;
    g_BuildRegionZigzag(r);
    EXPECT_TRUE(r->Path.IsEmpty());

    CRegionInfoData empty;
    const CTPoint none = g_BuildRegionZigzag(&empty);
    EXPECT_EQ(none.x, 0);
    EXPECT_TRUE(empty.Path.IsEmpty());
    EXPECT_EQ(g_DistanceToRegionStart(0, &empty, CTPoint(0, 0)), 999999999999999.9);
}

TEST(RegionInfo, StartCornerTiesKeepTheFirst) {
    Regions list;
    CRegionInfoData* r = Region({{CTPoint(0, 0), CTPoint(10, 0)}, {CTPoint(0, 5), CTPoint(10, 5)}});
    list.AddTail(r);
    // (5, 0) lies 5 from both ends of the first row; the tie stays with mode 0.
    EXPECT_DOUBLE_EQ(g_DistanceToRegionStart(0, r, CTPoint(5, 0)), 5.0);
    EXPECT_EQ(r->Mode, 0);
    // The nearest corner is (10, 5), the second point of the last row, hence mode 3.
    g_DistanceToRegionStart(0, r, CTPoint(11, 6));
    EXPECT_EQ(r->Mode, 3);
    g_DistanceToRegionStart(2, r, CTPoint(11, 6));  // kind 2 looks at the first row only
    EXPECT_EQ(r->Mode, 1);
}

TEST(RegionInfo, OrderModes) {
    auto make = [](Regions& l) {
        l.AddTail(Region({{CTPoint(0, -50), CTPoint(10, -50)}}));
        l.AddTail(Region({{CTPoint(0, 100), CTPoint(10, 100)}}));
        l.AddTail(Region({{CTPoint(-5, -50), CTPoint(10, -50)}}));
    };
    auto firstXs = [](const Regions& l) {
        Xy v;
        for (POSITION p = l.GetHeadPosition(); p;) {
            const CTPoint& t = l.GetNext(p)->Rows.GetHead()->First;
            v.emplace_back(t.x, t.y);
        }
        return v;
    };
    Regions up, down, chain;
    make(up);
    make(down);
    make(chain);
    // Rows at y -50 come before y 100, and the two at -50 are ordered by x; mode 2 gives the exact
    // reverse.
    g_OrderRegionInfoList(1, up, CTPoint());
    EXPECT_EQ(firstXs(up), (Xy{{-5, -50}, {0, -50}, {0, 100}}));
    g_OrderRegionInfoList(2, down, CTPoint());
    EXPECT_EQ(firstXs(down), (Xy{{0, 100}, {0, -50}, {-5, -50}}));
    // Chaining from (0, -50) takes the region starting there, whose path ends at (10, -50). The
    // region from -5 to 10 has a corner on that point, so it comes next.
    g_OrderRegionInfoList(0, chain, CTPoint(0, -50));
    EXPECT_EQ(firstXs(chain), (Xy{{0, -50}, {-5, -50}, {0, 100}}));
    EXPECT_FALSE(chain.GetTail()->Path.IsEmpty());
}

TEST(RegionInfo, BuildSkipsGroupsWithoutRowsAndReverses) {
    LINKLIST groups;
    auto* empty = new FILL_GROUP;
    groups.AddTail(empty);
    auto* g = new FILL_GROUP;
    groups.AddTail(g);
    for (int i = 0; i < 2; ++i) {
        auto* seg = new FILL_SEGMENT;
        seg->First = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(0, i)));
        seg->Last = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(1.005, i)));
        g->Rows.AddTail(seg);
    }
    Regions regions;
    g_BuildRegionInfoList(groups, regions);
    // The groups go before the checks, so the regions must not depend on the groups' points.
    g_FreeFillGroups(groups);
    ASSERT_EQ(regions.GetCount(), 1);
    CRegionInfoData* r = regions.GetHead();
    ASSERT_EQ(r->Rows.GetCount(), 2);
    EXPECT_EQ(r->Rows.GetHead()->Second.x, 101);  // 100.5 rounded by the library rule
    EXPECT_EQ(r->Outline.GetCount(), 4);
    // Coordinates are scaled by 100, so the row at y 1 now leads with y 100.
    g_ReverseRegionLines(regions);
    EXPECT_EQ(r->Rows.GetHead()->First.y, 100);
}
