/*
 * Checks how g_DispatchFillRegion turns a region type and a stitch kind into one call through the
 * routine table. Each test gets the table from a RoutineScope and fills it with marker handlers, a
 * probe or empty slots before it dispatches a region. The stitch left in the output, or the width
 * the probe saw, then tells which routine ran and what it was given.
 */
#include "../src/fill_dispatch.h"

#include <gtest/gtest.h>

#include "fill_test_util.h"

using namespace tessaro;

namespace {

// Each test handler leaves one stitch whose x names its row and slot.
template <int Row, int Slot>
void Mark(CList<dPOINT>&, FILL_REGION&, FILL_PARAM&, STITCH_PARAM&, CList<STITCH_PT>& out) {
    out.AddTail(STITCH_PT(Row * 100 + Slot, 0));
}

// The folds instantiate one handler per slot number, so centric slot 2 writes x = 102 and twain
// slot 2 writes x = 202.
template <int... Slots>
void InstallMarks(FillRoutines& r, std::integer_sequence<int, Slots...>) {
    ((r.centric[Slots] = Mark<1, Slots>), ...);
    ((r.twain[Slots] = Mark<2, Slots>), ...);
}

}  // namespace

// Region type 3 goes to the centric row, 4 and 5 to the twain row. Kinds 3, 7 and 10 share the
// default slot, and variant 1 moves kind 3 to zigzag. Unknown types or kinds still return 0 but
// leave no stitch.
TEST(FillDispatch, RegionTypeAndKindPickTheSlot) {
    filltest::RoutineScope routines;
    InstallMarks(*routines, std::make_integer_sequence<int, kFillSlotCount>());
    struct Case {
        int regionType, kind, variant;
        double want;  // -1: nothing
    } cases[] = {
        {3, 3, 0, 100 + kFillDefault}, {3, 3, 1, 100 + kFillZigzag}, {3, 7, 0, 100 + kFillDefault},
        {3, 10, 0, 100 + kFillDefault}, {3, 4, 0, 100 + kFillTatami}, {3, 5, 0, 100 + kFillEStitch},
        {3, 11, 0, 100 + kFillPattern}, {3, 12, 0, 100 + kFillLine},  {3, 13, 0, 100 + kFillContour},
        {4, 3, 1, 200 + kFillZigzag},   {5, 3, 0, 200 + kFillDefault}, {5, 13, 0, 200 + kFillContour},
        {5, 4, 0, 200 + kFillTatami},   {3, 6, 0, -1}, {3, 16, 0, -1}, {5, 9, 0, -1},
        {0, 3, 0, -1}, {1, 3, 0, -1},   {6, 3, 0, -1},
    };
    for (const Case& c : cases) {
        FILL_REGION region;
        region.bRegionType = (BYTE)c.regionType;
        region.dWidth = 2.0;
        FILL_PARAM params;
        STITCH_PARAM stitch;
        stitch.bKind = (BYTE)c.kind;
        stitch.bKindVariant = (BYTE)c.variant;
        CList<dPOINT> points;
        CList<STITCH_PT> out;
        EXPECT_EQ(g_DispatchFillRegion(points, region, params, stitch, out), 0);
        if (c.want < 0) {
            EXPECT_TRUE(out.IsEmpty()) << c.regionType << "/" << c.kind;
        } else {
            // The count has to hold before GetHead, which needs a non-empty list.
            ASSERT_EQ(out.GetCount(), 1) << c.regionType << "/" << c.kind;
            EXPECT_EQ(out.GetHead().x, c.want) << c.regionType << "/" << c.kind;
        }
    }
}

TEST(FillDispatch, CentreInputWidthZeroIsFilledAsThreeMillimetres) {
    filltest::RoutineScope routines;
    double seen = -1;
    filltest::InstallProbe(*routines, [&](CList<dPOINT>&, FILL_REGION& region, FILL_PARAM&, STITCH_PARAM&,
                                          CList<STITCH_PT>&) { seen = region.dWidth; });
    // 1e-7 lies under the 1e-6 limit and counts as zero, while 0.5 must arrive unchanged.
    for (double width : {0.0, 1e-7, 0.5}) {
        FILL_REGION region;
        region.bRegionType = 3;
        region.dWidth = width;
        FILL_PARAM params;
        STITCH_PARAM stitch;
        stitch.bKind = 3;
        CList<dPOINT> points;
        CList<STITCH_PT> out;
        g_DispatchFillRegion(points, region, params, stitch, out);
        EXPECT_EQ(seen, width < 1e-6 ? 3.0 : width);
    }
}

TEST(FillDispatch, EmptySlotsDoNothing) {
    filltest::RoutineScope routines;
    *routines = FillRoutines();
    // Type 5 with kind 4 normally reaches the twain tatami slot, so the dispatch has to cope with
    // an empty entry there.
    FILL_REGION region;
    region.bRegionType = 5;
    FILL_PARAM params;
    STITCH_PARAM stitch;
    stitch.bKind = 4;
    CList<dPOINT> points;
    CList<STITCH_PT> out;
    g_DispatchFillRegion(points, region, params, stitch, out);
    EXPECT_TRUE(out.IsEmpty());
}
