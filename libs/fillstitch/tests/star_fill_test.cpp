#include "../src/star_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fill_test_util.h"

using namespace tessaro;

namespace {

CList<dPOINT> Polyline(const std::vector<filltest::Pt>& pts) {
    CList<dPOINT> list;
    for (const auto& p : pts) list.AddTail(dPOINT(p.x, p.y));
    return list;
}

CList<dPOINT> StarOutline() {
    CList<CTPoint, CTPoint> design = filltest::EllipseOutline(0, 0, 30000, 20000, 0.3);
    CList<dPOINT> out;
    for (POSITION p = design.GetHeadPosition(); p;) out.AddTail(dPOINT::FromDesign(design.GetNext(p)));
    return out;
}

}  // namespace

TEST(StarOutline, HalvesStartAtTheNearestOnCurvePointAndShareTheirEnds) {
    // Twelve points; index 4 is a control point right on the reference and must not win.
    CList<dPOINT> outline;
    for (int i = 0; i < 12; ++i) outline.AddTail(dPOINT(i * 10.0, 0, i % 3 == 0 ? 2 : 3));
    CList<dPOINT> h1, h2;
    g_SplitStarOutline(outline, 40, 0, h1, h2);
    std::vector<dPOINT> a = filltest::Vec(h1), b = filltest::Vec(h2);
    ASSERT_EQ(a.size(), 7u);
    ASSERT_EQ(b.size(), 7u);
    // Points 3 and 6 lie equally near; the earlier one starts the first half.
    EXPECT_EQ(a[0].x, 30);
    EXPECT_EQ(a[6].x, 90);
    EXPECT_EQ(b[0].x, 90);
    EXPECT_EQ(b[2].x, 110);
    EXPECT_EQ(b[3].x, 0);  // wraps to the head
    EXPECT_EQ(b[6].x, 30);
    for (const dPOINT* p : {&a.front(), &a.back(), &b.front(), &b.back()}) EXPECT_EQ(p->nType, 2);
    EXPECT_EQ(a[1].nType, 3);
}

TEST(StarOutline, ResampleFillsTheFirstHalfUpToHalfTheSteps) {
    // A closed square path of length 100 round (0,0), (25,0), (25,25), (0,25).
    struct Case {
        const char* name;
        double step;
        size_t first;           // points in the first half
        double frontX;          // x of its first point
        double lastX, lastY;    // its last point
        bool endInSecond;       // the path's end closes the second half
    } cases[] = {
        // n = 25: arc lengths 4 to 52 in the first half, 56 on in the second, then the end point.
        {"odd n", 4.0, 13, 4.0, 23.0, 25.0, true},
        // n = 20 becomes 21 with step 100 / 21.
        {"even n", 5.0, 11, 100.0 / 21, 25 - (11 * 100.0 / 21 - 50), 25.0, true},
        // Shorter than the step: only the end point, in the first half.
        {"n = 0", 150.0, 1, 0.0, 0.0, 0.0, false},
        // A step that is not a length places nothing.
        {"step 0", 0.0, 1, 0.0, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        CList<dPOINT> h1 = Polyline({{0, 0}, {25, 0}, {25, 25}}), h2 = Polyline({{25, 25}, {0, 25}, {0, 0}});
        g_ResampleStarOutline(h1, h2, c.step);
        std::vector<dPOINT> a = filltest::Vec(h1), b = filltest::Vec(h2);
        ASSERT_EQ(a.size(), c.first) << c.name;
        EXPECT_NEAR(a.front().x, c.frontX, 1e-9) << c.name;
        EXPECT_NEAR(a.back().x, c.lastX, 1e-9) << c.name;
        EXPECT_NEAR(a.back().y, c.lastY, 1e-9) << c.name;
        if (c.endInSecond) {
            ASSERT_FALSE(b.empty()) << c.name;
            EXPECT_EQ(b.back().x, 0.0) << c.name;
            EXPECT_EQ(b.back().y, 0.0) << c.name;
        } else {
            EXPECT_TRUE(b.empty()) << c.name;
        }
        for (const dPOINT& p : a) EXPECT_EQ(p.bSelect + p.nType, 0) << c.name;
    }
}

TEST(StarOutline, LongSegmentTakesEveryPointOnIt) {
    // Length 50 at step 10: n = 5, the points at 10 and 20 both on the first segment, in order.
    CList<dPOINT> h1 = Polyline({{0, 0}, {20, 0}, {20, 5}}), h2 = Polyline({{20, 5}, {0, 5}, {0, 0}});
    g_ResampleStarOutline(h1, h2, 10.0);
    std::vector<dPOINT> a = filltest::Vec(h1);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_DOUBLE_EQ(a[0].x, 10);
    EXPECT_DOUBLE_EQ(a[1].x, 20);
    EXPECT_DOUBLE_EQ(a[1].y, 0);
}

TEST(StarFill, StitchesZigzagFromBToTheNextPointOfA) {
    CList<dPOINT> outline = StarOutline();
    FILL_REGION region;
    region.bRegionType = 8;
    region.ptStart = dPOINT(0, 0);
    FILL_PARAM params;
    params.SetDefaults();
    params.bJumpMaxStitch10 = 255;
    STITCH_PARAM stitch;
    stitch.SetDefaults();
    stitch.dZigzagSpacing = 2.0;
    stitch.bZigzagRepeat = 1;

    CList<dPOINT> A, B;
    g_SplitStarOutline(outline, 0, 0, A, B);
    g_ResampleStarOutline(A, B, 20.0);
    std::vector<dPOINT> a = filltest::Vec(A), b = filltest::Vec(B);
    ASSERT_GT(a.size(), 3u);
    // Whether the last step lands exactly on the path's end depends on rounding, so the second
    // half may hold one point fewer.
    ASSERT_TRUE(b.size() == a.size() || b.size() + 1 == a.size());

    filltest::RoutineScope routines;
    routines->splitLongStitches = nullptr;
    CList<STITCH_PT> out;
    out.AddTail(STITCH_PT(-1, -1));
    g_FillStarRegion(outline, region, params, stitch, out);
    std::vector<filltest::Pt> got = filltest::Points(out);
    // Halves of m points each give B0, A1, B1, ..., B(m-2), A(m-1), then A0 and B0: B(m-1) is
    // not emitted.
    std::vector<dPOINT> want;
    for (size_t i = 0; i + 1 < a.size() && i < b.size(); ++i) {
        want.push_back(b[i]);
        want.push_back(a[i + 1]);
    }
    want.push_back(a[0]);
    want.push_back(b[0]);
    ASSERT_EQ(got.size(), want.size() + 1);
    EXPECT_EQ(got[0].x, -1);  // appended after what out held
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(got[i + 1].x, want[i].x) << i;
        EXPECT_DOUBLE_EQ(got[i + 1].y, want[i].y) << i;
    }
    out.RemoveHead();
    for (POSITION p = out.GetHeadPosition(); p;) EXPECT_EQ(out.GetNext(p).nMark, 1);
}

TEST(StarFill, EffectPassesRunOnTheShiftedHalvesOnlyWhenSwitchedOn) {
    static int calls;
    static size_t sizeA, sizeB;
    filltest::RoutineScope routines;
    routines->pullCompensation = [](CList<dPOINT>& a, CList<dPOINT>& b, const FILL_PARAM&) {
        ++calls;
        sizeA = (size_t)a.GetCount();
        sizeB = (size_t)b.GetCount();
    };
    routines->repeatEverySegment = [](CList<STITCH_PT>&, int n) { calls += 100 * n; };
    CList<dPOINT> outline = StarOutline();
    FILL_REGION region;
    region.bRegionType = 8;
    FILL_PARAM params;
    params.SetDefaults();
    STITCH_PARAM stitch;
    stitch.SetDefaults();
    stitch.dZigzagSpacing = 2.0;

    for (int on : {0, 1}) {
        calls = 0;
        params.bCompensateOn = (BYTE)on;
        stitch.bZigzagRepeat = on ? 3 : 1;
        CList<STITCH_PT> out;
        g_FillStarRegion(outline, region, params, stitch, out);
        EXPECT_EQ(calls, on ? 301 : 0);
    }
    EXPECT_GE(sizeB, sizeA + 1);  // B took A's first point

    // An empty outline gives nothing at all.
    CList<dPOINT> empty;
    CList<STITCH_PT> out;
    calls = 0;
    g_FillStarRegion(empty, region, params, stitch, out);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(calls, 0);
}

TEST(StarFill, FactoryValuesCutTheLongRowsIntoStitchesNotJumps) {
    // A star 52.9 mm across at the factory spacing (1 mm) and jump values (12.1 mm, 7 mm): every row
    // crosses the whole star and is cut into pieces, and every piece is a stitch.
    CList<CTPoint, CTPoint> design = filltest::EllipseOutline(0, 0, 26450, 26450, 0);
    CList<dPOINT> outline;
    for (POSITION p = design.GetHeadPosition(); p;) outline.AddTail(dPOINT::FromDesign(design.GetNext(p)));
    FILL_REGION region;
    region.bRegionType = 8;
    region.bClosed = 1;
    region.ptStart = dPOINT(0, -264.5);
    FILL_PARAM params;
    params.SetDefaults();
    STITCH_PARAM stitch;
    stitch.SetDefaults();
    stitch.dZigzagSpacing = 1.0;
    stitch.bZigzagRepeat = 1;

    CList<STITCH_PT> out;
    g_FillStarRegion(outline, region, params, stitch, out);
    std::vector<STITCH_PT> v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    ASSERT_GT(v.size(), 1000u);
    int jumps = 0;
    double longest = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        jumps += v[i].nMark != 1;
        if (i) longest = std::max(longest, std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y));
    }
    EXPECT_EQ(jumps, 0);
    EXPECT_LE(longest, params.bJumpMaxStitch10);
}

// Every row of a star crosses its middle, a quarter of a row spacing from it. Cut in an even number
// of equal pieces, the rows put a needle point there again and again (6 within 0.1 mm on the
// 52.9 mm star); no needle point has more than 3 others within 0.1 mm, and none lies in the middle.
TEST(StarFill, RowsCrossingTheMiddlePutNoNeedlePointsThere) {
    for (double radius : {26450.0, 15000.0}) {
        CList<CTPoint, CTPoint> design = filltest::EllipseOutline(0, 0, radius, radius, 0);
        CList<dPOINT> outline;
        for (POSITION p = design.GetHeadPosition(); p;) outline.AddTail(dPOINT::FromDesign(design.GetNext(p)));
        FILL_REGION region;
        region.bRegionType = 8;
        region.bClosed = 1;
        region.ptStart = dPOINT(0, -radius / 100);
        FILL_PARAM params;
        params.SetDefaults();
        STITCH_PARAM stitch;
        stitch.SetDefaults();
        stitch.dZigzagSpacing = 1.0;
        stitch.bZigzagRepeat = 1;
        CList<STITCH_PT> out;
        g_FillStarRegion(outline, region, params, stitch, out);
        std::vector<STITCH_PT> v;
        for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
        ASSERT_GT(v.size(), 400u);
        int most = 0, middle = 0;
        for (const STITCH_PT& a : v) {
            int near = 0;
            for (const STITCH_PT& b : v) near += std::hypot(b.x - a.x, b.y - a.y) <= 1.0 ? 1 : 0;
            most = std::max(most, near - 1);
            middle += std::hypot(a.x, a.y) <= 5.0 ? 1 : 0;
        }
        EXPECT_LE(most, 3) << radius;
        EXPECT_EQ(middle, 0) << radius << ": needle points within 0.5 mm of the middle";
    }
}

// At a fine spacing the rows lie so close where they converge that the cuts nearest the middle of
// neighbouring rows fall on one spot (17 within 0.1 mm at 0.2 mm on a 60 mm star): a cut that
// would land on a needle point already placed is left out or moved along its row, with no stitch
// longer than the longest stitch.
TEST(StarFill, FineSpacingKeepsTheCutsNearTheMiddleApart) {
    CList<CTPoint, CTPoint> design = filltest::EllipseOutline(0, 0, 30000, 30000, 0);
    CList<dPOINT> outline;
    for (POSITION p = design.GetHeadPosition(); p;) outline.AddTail(dPOINT::FromDesign(design.GetNext(p)));
    for (double spacing : {0.75, 0.42, 0.28, 0.2}) {
        FILL_REGION region;
        region.bRegionType = 8;
        region.bClosed = 1;
        region.ptStart = dPOINT(0, -300);
        FILL_PARAM params;
        params.SetDefaults();
        STITCH_PARAM stitch;
        stitch.SetDefaults();
        stitch.dZigzagSpacing = spacing;
        stitch.bZigzagRepeat = 1;
        CList<STITCH_PT> out;
        g_FillStarRegion(outline, region, params, stitch, out);
        std::vector<STITCH_PT> v;
        for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
        ASSERT_GT(v.size(), 1000u);
        double longest = 0;
        for (size_t i = 1; i < v.size(); ++i) longest = std::max(longest, std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y));
        EXPECT_LE(longest, params.bJumpMaxStitch10) << spacing;
        // Only the points near the middle can crowd: the rows are a spacing apart at the edge.
        std::vector<STITCH_PT> inner;
        for (const STITCH_PT& a : v)
            if (std::hypot(a.x, a.y) < 150) inner.push_back(a);
        int most = 0;
        for (const STITCH_PT& a : inner) {
            int near = 0;
            for (const STITCH_PT& b : inner) near += std::hypot(b.x - a.x, b.y - a.y) <= 1.0 ? 1 : 0;
            most = std::max(most, near - 1);
        }
        EXPECT_LE(most, 3) << spacing;
    }
}
