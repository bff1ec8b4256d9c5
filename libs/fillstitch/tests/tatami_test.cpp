// The tatami generator: rhythm, offset modes, return modes, random shortening, second-part order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "section_test_util.h"

using namespace tessaro;
using namespace sectiontest;

namespace {

// Baseline pattern that each test copies and then bends to its case. The stitch length of 30 is in
// the same units as the row coordinates, while the minimum of 1.0 amounts to 10 of them, so on a
// row of 300 the clamped penetrations sit at x = 10 and x = 290.
TATAMI_PATTERN Tatami() {
    TATAMI_PATTERN t;
    t.dTatamiSpacing = 0.4;
    t.bTatamiStitchLen10 = 30;
    t.dTatamiMinStitch = 1.0;
    t.bTatamiReturnMode = 0;
    t.bTatamiOffsetMode = 0;
    t.dTatamiOffsetA = t.dTatamiOffsetB = 0.33;
    t.bTatamiPatternRows = 4;
    for (double& v : t.dTatamiPattern) v = 0.5;
    t.dTatamiSplitAngle = M_PI / 2.0;
    const BYTE order[8] = {0, 1, 8, 8, 8, 8, 8, 8};
    std::copy(order, order + 8, t.bTatamiRowOrder);
    return t;
}

// Remainder in the range 0 up to but not including v, also for negative x, where fmod alone would
// return a negative result: Mod(-9.9, 30) gives 20.1. A remainder within 1e-6 below v becomes 0,
// since rounding can turn a stitch at 60 into 29.9999999, which would compare as almost 30 away
// from an expected 0.
double Mod(double x, double v) {
    double r = std::fmod(x, v);
    if (r < 0) r += v;
    if (v - r < 1e-6) r = 0.0;
    return r;
}

}  // namespace

// Rows of 300 at spacing 4, alternating: the interior penetrations of row k (away from the clamped
// ends) lie at x = -(sum of the offsets used for rows 1 .. k) modulo the stitch length.
TEST(Tatami, OffsetModesShiftTheRhythmRowByRow) {
    struct Case {
        const char* name;
        BYTE mode;
        // Shift per row in coordinate units, for instance 0.33 * 30 = 9.9. Row k takes entry k %
        // size, so in the split line case row 1 uses the second entry, -15.
        std::vector<double> offsets;
    } cases[] = {
        {"coefficients 0.33", 0, {9.9, 9.9}},
        {"pattern of 0.5 on four rows", 2, {0, 0, 0, 0}},
        {"split line at 90 degrees, order 0 1", 1, {15, -15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TATAMI_PATTERN t = Tatami();
        t.bTatamiOffsetMode = c.mode;
        CList<STITCH_PT> rows = Serpentine(6, 300, 4), none, out;
        CList<GROUP_INFO> groups;
        g_CreateTatamiStitches(rows, none, none, t, out, groups);
        EXPECT_EQ(groups.GetCount(), 6);
        double expected = 0.0;
        for (int k = 0; k < 6; ++k) {
            // Row 0 keeps the plain rhythm. With 9.9 per row the expected remainders run 0, 20.1,
            // 10.2, 0.3; with 15 and -15 they alternate between 0 and 15.
            if (k > 0) expected = Mod(expected - c.offsets[k % c.offsets.size()], 30.0);
            int seen = 0;
            for (const STITCH_PT& s : SVec(out)) {
                // The row is picked by its y. Its ends and any penetration clamped to 10 or 290
                // are left out, because clamping takes them off the rhythm.
                if (std::fabs(s.y - 4.0 * k) > 1e-9 || s.x <= 10.0 + 1e-6 || s.x >= 290.0 - 1e-6) continue;
                EXPECT_NEAR(Mod(s.x, 30.0), expected, 1e-6) << "row " << k << " x " << s.x;
                ++seen;
            }
            // Without a minimum count, a row with no interior stitches would pass unnoticed. At a
            // step of 30, the 280 units between the limits hold at least nine.
            EXPECT_GE(seen, 8) << "row " << k;
        }
    }
}

TEST(Tatami, RandomShorteningKeepsStepsBetweenMinimumAndStitchLength) {
    // A fixed seed keeps the random lengths the same on every run, which the bound on the shortest
    // step below relies on.
    g_KernelSrand(7);
    TATAMI_PATTERN t = Tatami();
    t.dTatamiRandom = 0.1;
    CList<STITCH_PT> row = Rows({{0, 0}, {3000, 0}}), none, out;
    CList<GROUP_INFO> groups;
    g_CreateTatamiStitches(row, none, none, t, out, groups);
    std::vector<STITCH_PT> s = SVec(out);
    // Even unshortened, 100 steps of 30 give 101 points, so a smaller count means the row was not
    // filled.
    ASSERT_GT(s.size(), 100u);
    double shortest = 1e9, longest = 0;
    // The step out of the row's start and the last two steps are skipped: the final penetration
    // may be pulled back from the row end, which alters the step on either side of it.
    for (size_t i = 2; i + 2 < s.size(); ++i) {
        const double step = s[i].x - s[i - 1].x;
        shortest = std::min(shortest, step);
        longest = std::max(longest, step);
    }
    EXPECT_GE(shortest, 20.0 - 1e-9);
    EXPECT_LE(longest, 30.0 + 1e-9);
    EXPECT_LT(shortest, 22.0);  // the variation is really there
}

// The first interior stitch lies one stitch length from the row's start; interior stitches carry
// the bytes of the point that ended the previous row.
TEST(Tatami, FirstRowStartsOneStitchInAndInteriorsCopyTheRowEnd) {
    for (BYTE mode : {0, 1}) {
        SCOPED_TRACE((int)mode);
        TATAMI_PATTERN t = Tatami();
        t.bTatamiReturnMode = mode;
        CList<STITCH_PT> rows = Serpentine(2, 300, 4), none, out;
        // Different codes on the first row's start and end show which point an interior stitch was
        // copied from. The first row has no row before it, so its interiors take the code of its
        // own start, 3.
        rows.GetHead().nAttrCode = 3;
        rows.GetAt(rows.FindIndex(1)).nAttrCode = 7;
        CList<GROUP_INFO> groups;
        g_CreateTatamiStitches(rows, none, none, t, out, groups);
        std::vector<STITCH_PT> s = SVec(out);
        ASSERT_GT(s.size(), 3u);
        EXPECT_DOUBLE_EQ(s[1].x, 30.0);
        EXPECT_EQ(s[1].nAttrCode, 3);
        for (const STITCH_PT& p : s)
            if (p.y == 4.0 && p.x > 0.0 && p.x < 300.0) {
                EXPECT_EQ(p.nAttrCode, 7);
            }
        // Mode 1 leaves the ends off the second row.
        const int ends = (int)std::count_if(s.begin(), s.end(), [](const STITCH_PT& p) {
            return p.y == 4.0 && (p.x == 0.0 || p.x == 300.0);
        });
        EXPECT_EQ(ends, mode == 0 ? 2 : 0);
    }
}

TEST(Tatami, SecondListStandsInItsOwnOrderBehindTheCentreList) {
    TATAMI_PATTERN t = Tatami();
    CList<STITCH_PT> second = Serpentine(2, 300, 4), none, out;
    CList<GROUP_INFO> groups;
    // The second list runs from (0, 0) to (0, 4). With the other two lists empty it comes out
    // reversed, beginning at (0, 4).
    g_CreateTatamiStitches(none, none, second, t, out, groups);
    // No anchor: the stitches stand in the order produced, from the list's last point.
    EXPECT_EQ(out.GetHead().x, 0.0);
    EXPECT_EQ(out.GetHead().y, 4.0);
    EXPECT_EQ(out.GetTail().y, 0.0);

    CList<STITCH_PT> centre = Rows({{500, 500}}), out2;
    CList<GROUP_INFO> groups2;
    g_CreateTatamiStitches(none, centre, second, t, out2, groups2);
    std::vector<STITCH_PT> s = SVec(out2);
    // The centre point adds one entry and turns the order round; the number of stitches from the
    // second list stays the same.
    ASSERT_EQ(s.size(), out.GetCount() + 1u);
    EXPECT_EQ(s[0].x, 500.0);
    EXPECT_TRUE(s[1].x == 0.0 && s[1].y == 0.0);
    EXPECT_TRUE(s.back().x == 0.0 && s.back().y == 4.0);
    ASSERT_EQ(groups2.GetCount(), 2);
    for (POSITION p = groups2.GetHeadPosition(); p;) {
        const GROUP_INFO& g = groups2.GetNext(p);
        EXPECT_EQ(g.bGroupFlag, 1);
        // POSITION values have no order of their own, so each is turned into an index by walking
        // the list. An end that is not in out2 stays at -1 and fails the checks below. Index 0 is
        // the centre point, which belongs to no group.
        int first = -1, last = -1, i = 0;
        for (POSITION q = out2.GetHeadPosition(); q; ++i) {
            if (q == g.First) first = i;
            if (q == g.Last) last = i;
            out2.GetNext(q);
        }
        EXPECT_LT(first, last);
        EXPECT_GE(first, 1);
    }
}

TEST(Tatami, UnknownReturnModeAndZeroLengthWriteSafely) {
    TATAMI_PATTERN t = Tatami();
    CList<STITCH_PT> rows = Serpentine(3, 300, 4), none;
    for (BYTE mode : {3, 200}) {
        t.bTatamiReturnMode = mode;
        CList<STITCH_PT> out;
        CList<GROUP_INFO> groups;
        // All three lists are filled, so the empty result can only come from the return mode.
        g_CreateTatamiStitches(rows, rows, rows, t, out, groups);
        EXPECT_TRUE(out.IsEmpty());
        EXPECT_TRUE(groups.IsEmpty());
    }
    // No stitch length: the rows keep their ends and groups, nothing in between.
    t = Tatami();
    t.bTatamiStitchLen10 = 0;
    t.dTatamiMinStitch = 0.0;
    t.bTatamiOffsetMode = 2;
    // Offset mode 2 reads the row pattern, so this combines an empty pattern with a zero stitch
    // length. Three rows with two ends each must still give six points and three groups.
    t.bTatamiPatternRows = 0;
    CList<STITCH_PT> out;
    CList<GROUP_INFO> groups;
    g_CreateTatamiStitches(rows, none, none, t, out, groups);
    EXPECT_EQ(out.GetCount(), 6);
    EXPECT_EQ(groups.GetCount(), 3);
}

TEST(Tatami, PolylineModeLaysEverySegmentWithPlainInteriors) {
    TATAMI_PATTERN t = Tatami();
    t.bTatamiReturnMode = 2;
    CList<STITCH_PT> line = Rows({{0, 0}, {300, 0}, {300, 0.5}, {300, 100}}), none, out;
    // The mark on the line's start would show up in the first segment if its interiors were copied
    // from that point, as they are in return modes 0 and 1. Here they must keep code 0.
    line.GetHead().nAttrCode = 9;
    CList<GROUP_INFO> groups;
    g_CreateTatamiStitches(line, none, none, t, out, groups);
    // The short segment is passed over: two groups, the second from (300, 0) to (300, 100).
    ASSERT_EQ(groups.GetCount(), 2);
    EXPECT_EQ(out.GetAt(groups.GetTail().First).y, 0.0);
    EXPECT_EQ(out.GetAt(groups.GetTail().Last).y, 100.0);
    for (const STITCH_PT& s : SVec(out))
        if (s.y == 0.0 && s.x > 0 && s.x < 300) {
            EXPECT_TRUE(s.nAttrCode == 0 && s.nMark == 1);
        }
}
