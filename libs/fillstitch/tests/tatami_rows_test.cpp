// The tatami generator row by row: where the row ends stop the rhythm, the polyline walk's own
// offset, and the parity each row group carries.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "section_test_util.h"

using namespace tessaro;
using namespace sectiontest;

namespace {

// Stitch length 30, minimum 10.
TATAMI_PATTERN Tatami(BYTE returnMode, double a, double b) {
    TATAMI_PATTERN t;
    t.dTatamiSpacing = 0.4;
    t.bTatamiStitchLen10 = 30;
    t.dTatamiMinStitch = 1.0;
    t.bTatamiReturnMode = returnMode;
    t.bTatamiOffsetMode = 0;
    t.dTatamiOffsetA = a;
    t.dTatamiOffsetB = b;
    return t;
}

// Distances from the segment's start of the stitches that lie strictly inside it, in list order.
std::vector<double> Inside(const std::vector<STITCH_PT>& s, const STITCH_PT& from, const STITCH_PT& to) {
    std::vector<double> along;
    const double d = Dist(from, to);
    for (const STITCH_PT& p : s) {
        const double a = Dist(from, p), b = Dist(p, to);
        if (std::fabs(a + b - d) < 1e-9 && a > 1e-9 && b > 1e-9) along.push_back(a);
    }
    return along;
}

void ExpectAlong(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "stitch " << i;
}

}  // namespace

// A penetration that would fall closer than the minimum to a row end is pulled back to the minimum
// from that end, at the row's start as at its finish.
TEST(TatamiRows, PenetrationsKeepTheMinimumFromBothRowEnds) {
    struct Case {
        const char* name;
        int rows;
        double length;
        std::vector<std::vector<double>> along;  // per row, from the row's own start
    } cases[] = {
        {"last stitch 5 short of the end", 1, 95, {{30, 60, 85}}},
        {"last stitch exactly the minimum away", 1, 100, {{30, 60, 90}}},
        {"one stitch, pulled back", 1, 35, {{25}}},
        {"no stitch on a row shorter than one step", 1, 15, {{}}},
        // The second row's rhythm would start 5 in; it starts at the minimum.
        {"return row starting 5 in", 2, 95, {{30, 60, 85}, {10, 35, 65}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CList<STITCH_PT> rows = Serpentine(c.rows, c.length, 4), none, out;
        CList<GROUP_INFO> groups;
        g_CreateTatamiStitches(rows, none, none, Tatami(0, 0.33, 0.0), out, groups);
        const std::vector<STITCH_PT> ends = SVec(rows), s = SVec(out);
        for (int r = 0; r < c.rows; ++r) {
            SCOPED_TRACE(r);
            ExpectAlong(Inside(s, ends[2 * r], ends[2 * r + 1]), c.along[r]);
        }
    }
}

// The polyline walk shifts every segment by coefficient A alone, alternately back and forward;
// coefficient B plays no part.
TEST(TatamiRows, PolylineModeShiftsEverySegmentByCoefficientA) {
    CList<STITCH_PT> line = Rows({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), none;
    for (double b : {0.2, 0.5, 0.9}) {
        SCOPED_TRACE(b);
        CList<STITCH_PT> out;
        CList<GROUP_INFO> groups;
        g_CreateTatamiStitches(line, none, none, Tatami(2, 0.2, b), out, groups);
        const std::vector<STITCH_PT> pts = SVec(line), s = SVec(out);
        // Carry -20 after the first segment: -20 + 6 -> 16; then -6 - 6 -> 18.
        ExpectAlong(Inside(s, pts[0], pts[1]), {30, 60, 90});
        ExpectAlong(Inside(s, pts[1], pts[2]), {16, 46, 76});
        ExpectAlong(Inside(s, pts[2], pts[3]), {18, 48, 78});
    }
}

// Row groups are numbered by the rows the generator stitches: kind 0 for the 1st, 3rd ... row and
// 1 for the 2nd, 4th ..., counting on through the second row list.
TEST(TatamiRows, RowGroupsCarryTheRowParity) {
    struct Case {
        const char* name;
        BYTE mode;
        CList<STITCH_PT> first, second;
        std::vector<int> kinds;
    } cases[] = {
        {"rows with both ends", 0, Serpentine(4, 300, 4), {}, {0, 1, 0, 1}},
        {"ends on every other row", 1, Serpentine(4, 300, 4), {}, {0, 1, 0, 1}},
        {"polyline", 2, Rows({{0, 0}, {300, 0}, {300, 300}, {0, 300}}), {}, {0, 1, 0}},
        {"into the second list", 0, Serpentine(3, 300, 4), Serpentine(2, 300, 4), {0, 1, 0, 1, 0}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CList<STITCH_PT> none, out;
        CList<GROUP_INFO> groups;
        g_CreateTatamiStitches(c.first, none, c.second, Tatami(c.mode, 0.33, 0.33), out, groups);
        std::vector<int> kinds;
        for (POSITION p = groups.GetHeadPosition(); p;) kinds.push_back(groups.GetNext(p).bGroupKind);
        EXPECT_EQ(kinds, c.kinds);
    }
}
