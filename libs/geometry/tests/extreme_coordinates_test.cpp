// Curves whose points lie far out in the int range, as fuzzing found them: sums and mirror images
// of two coordinates leave the int range before they are halved or clamped.
#include "quorith/quorith.h"
#include "point_list_support.h"

#include <climits>

namespace {

constexpr int kFar = 0x4E4E4E4E;  // about 1.3e9: two of them overflow an int

bool Contains(const PtList& l, int x, int y) {
    for (const CTPoint& p : Vec(l))
        if (p.x == x && p.y == y) return true;
    return false;
}

}  // namespace

TEST(ExtremeCoordinates, ImpliedPointBetweenFarQuadraticControls) {
    // The on-curve point between the two controls is (kFar, kFar / 2), halved toward zero.
    PtList in = Make({{0, 0}, {kFar, 0, TPOINT_QCONTROL}, {kFar, kFar, TPOINT_QCONTROL}, {0, kFar}}), out;
    g_QBezierToLine(in, out, 1000.0);
    EXPECT_TRUE(Contains(out, kFar, kFar / 2));
    for (const CTPoint& p : Vec(out)) {
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
    }

    PtList cubic;
    g_QBezierToTBezier(in, cubic);
    EXPECT_TRUE(Contains(cubic, kFar, kFar / 2));
    for (const CTPoint& p : Vec(cubic)) {
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
    }
    // Negative controls halve toward zero as well.
    PtList neg = Make({{0, 0}, {-kFar, 0, TPOINT_QCONTROL}, {-kFar - 1, -kFar, TPOINT_QCONTROL}, {0, 0}});
    cubic.RemoveAll();
    g_QBezierToTBezier(neg, cubic);
    EXPECT_TRUE(Contains(cubic, -kFar, -kFar / 2));
}

TEST(ExtremeCoordinates, ArcMiddleMirroredBeyondTheIntRange) {
    // A quarter arc about a centre at the lowest x: its middle lies just right of the centre, the
    // middle of the arc the other way round is clamped at the end of the range.
    const int cx = INT_MIN, cy = 0;
    CPoint mids[2];
    for (int dir = 0; dir < 2; ++dir) ASSERT_EQ(g_GetArcMidPt(cx + 100, 0, cx, 100, cx, cy, dir, mids[dir]), 1);
    const CPoint& near = mids[0].x > cx ? mids[0] : mids[1];
    const CPoint& far = mids[0].x > cx ? mids[1] : mids[0];
    EXPECT_EQ(near, CPoint(cx + 71, 71));
    EXPECT_EQ(far, CPoint(INT_MIN, -71));
}

TEST(ExtremeCoordinates, LongArcAboutAFarCentre) {
    // Through a point far along the chord's line the arc goes the long way round a centre about
    // 5e9 away, beyond the int range.
    CTPoint pts[3] = {CTPoint(0, 0), CTPoint(100000, 1), CTPoint(10, 0)};
    PtList out;
    g_ArcToTBezier(pts, out);
    const std::vector<CTPoint> v = Vec(out);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v.front(), CTPoint(0, 0));
    EXPECT_EQ(v.back(), CTPoint(10, 0));
}

TEST(ExtremeCoordinates, TinyToleranceGivesNoRepeatedPoints) {
    // A tolerance of almost nothing samples a million times; the rounded samples repeat.
    PtList out;
    g_QBezierToLine(out, CTPoint(0, 0), CTPoint(500, 1000), CTPoint(1000, 0), 1e-300);
    const std::vector<CTPoint> v = Vec(out);
    ASSERT_GE(v.size(), 2u);
    EXPECT_LT(v.size(), 5000u);
    for (size_t i = 1; i + 1 < v.size(); ++i) EXPECT_FALSE(v[i].x == v[i - 1].x && v[i].y == v[i - 1].y) << i;
    EXPECT_EQ(v.back(), CTPoint(1000, 0));
}
