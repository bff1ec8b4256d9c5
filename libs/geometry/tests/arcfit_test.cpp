#include "quorith/arcfit.h"
#include "quorith/bezier.h"
#include "quorith/bezierfit.h"
#include "point_list_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

PtList Arc(double cx, double cy, double r, double fromDeg, double toDeg, double stepDeg, int sel = 0) {
    PtList l;
    for (double a = fromDeg; a <= toDeg + 1e-9; a += stepDeg) {
        double t = a * M_PI / 180.0;
        l.AddTail(CTPoint((int)std::lround(cx + r * std::cos(t)), (int)std::lround(cy + r * std::sin(t)), 0,
                          (BYTE)sel));
    }
    return l;
}

}  // namespace

TEST(ArcFit, ScaleFollowsTheDiagonal) {
    // Two-point lists keep both points, in multiples of the scale.
    struct Case {
        CTPoint a, b;
        CTPoint wantA, wantB;
    } cases[] = {
        {CTPoint(7, 7), CTPoint(15007, 20007), CTPoint(10, 10), CTPoint(15010, 20010)},             // 25000: 10
        {CTPoint(57, 57), CTPoint(15057, 20058), CTPoint(100, 100), CTPoint(15100, 20100)},         // above: 100
        {CTPoint(500, 500), CTPoint(1350500, 1800500), CTPoint(900, 900), CTPoint(1350900, 1800900)},  // 900
        {CTPoint(500, 500), CTPoint(1350500, 1800501), CTPoint(1000, 1000), CTPoint(1351000, 1801000)},
    };
    for (const Case& c : cases) {
        PtList in, out;
        in.AddTail(c.a);
        in.AddTail(c.b);
        g_IdCurveCtrlPointOfArc(in, out, 0);
        std::vector<CTPoint> v = Vec(out);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_TRUE(v[0] == c.wantA) << v[0].x << "," << v[0].y;
        EXPECT_TRUE(v[1] == c.wantB) << v[1].x << "," << v[1].y;
    }
}

TEST(ArcFit, CollinearPointsGiveOneLine) {
    PtList in, out;
    for (int i = 1; i <= 100; ++i) in.AddTail(CTPoint(i * 100, 2000, 0, 1));
    g_IdCurveCtrlPointOfArc(in, out, 0);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(v[0] == CTPoint(100, 2000));
    EXPECT_TRUE(v[1] == CTPoint(10000, 2000));
    EXPECT_EQ(v[0].bSelect, 1);

    // A record at the origin is not emitted.
    PtList fromOrigin, out2;
    for (int i = 0; i < 100; ++i) fromOrigin.AddTail(CTPoint(i * 100, 0));
    g_IdCurveCtrlPointOfArc(fromOrigin, out2, 0);
    v = Vec(out2);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0] == CTPoint(9900, 0));
}

TEST(ArcFit, CircleSamplesGiveArcs) {
    // Radius 300 in scaled units (scale 10).
    PtList in = Arc(10000, 10000, 3000, 0, 270, 2, 1), out, flat;
    g_IdCurveCtrlPointOfArc(in, out, 0);
    std::vector<CTPoint> v = Vec(out);
    int middles = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].nType != 2) continue;
        // point, control, control, middle, control, control, point
        if (i >= 3 && i + 3 < v.size() && v[i - 1].nType == 3 && v[i - 2].nType == 3 && v[i + 1].nType == 3 &&
            v[i + 2].nType == 3 && v[i - 3].nType != 3 && v[i + 3].nType != 3)
            ++middles;
    }
    EXPECT_GE(middles, 1);
    EXPECT_LT(v.size(), 40u);
    EXPECT_TRUE(v.front() == CTPoint(13000, 10000));
    g_TBCurveToLine(out, flat, 0);
    for (const CTPoint& p : Vec(flat)) EXPECT_NEAR(std::hypot(p.x - 10000, p.y - 10000), 3000, 60);
}

TEST(ArcFit, ArcsThatRunOnIntoEachOtherJoinSmoothly) {
    // One circle of radius 300 scaled units, sampled every 2 degrees up to 180 and every 8 after:
    // the change of spacing ends the first arc at 180 degrees and the second starts there. Both
    // run the same way at the join, so it is smooth, not a corner.
    PtList in = Arc(10000, 10000, 3000, 0, 180, 2), out;
    for (const CTPoint& p : Vec(Arc(10000, 10000, 3000, 188, 340, 8))) in.AddTail(p);
    g_IdCurveCtrlPointOfArc(in, out, 0);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_EQ(v.size(), 13u);
    EXPECT_EQ(v[6].x, 7000);
    EXPECT_EQ(v[6].y, 10000);
    EXPECT_EQ(v[5].nType, TPOINT_CONTROL);
    EXPECT_EQ(v[7].nType, TPOINT_CONTROL);
    EXPECT_EQ(v[6].nType, TPOINT_SMOOTH);
    EXPECT_EQ(v[0].nType, TPOINT_CORNER);
}

TEST(ArcFit, CornersOnTheLineOfTheirNeighboursAreDropped) {
    // Two lines meeting at a bend 50 units off their ends' chord: too much for one line, so the
    // fit keeps a corner near the bend, which lies within 100 of the chord and goes.
    PtList in, out;
    for (int x = 1000; x <= 11000; x += 100) {
        const int y = 1000 + 50 - std::abs(x - 6000) / 100;
        in.AddTail(CTPoint(x, y));
    }
    g_IdCurveCtrlPointOfArc(in, out, 0);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_TRUE(v[0] == CTPoint(1000, 1000)) << v[0].x << "," << v[0].y;
    EXPECT_TRUE(v[1] == CTPoint(11000, 1000)) << v[1].x << "," << v[1].y;
}

TEST(ArcFit, ShortAndClosedInputs) {
    PtList out;
    PtList three;
    three.AddTail(CTPoint(1000, 1000));
    three.AddTail(CTPoint(2000, 1500));
    three.AddTail(CTPoint(3000, 1000));
    g_IdCurveCtrlPointOfArc(three, out, 0);  // no arc from fewer than four points; not straight either
    EXPECT_EQ(out.GetCount(), 3);

    PtList empty;
    g_IdCurveCtrlPointOfArc(empty, out, 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(ThrowsInvalidArg([&] { g_IdCurveCtrlPointOfArc(empty, out, 1); }));

    // A closed outline repeating its first point loses the repeat.
    PtList ring = Arc(10000, 10000, 3000, 0, 360, 2);
    g_IdCurveCtrlPointOfArc(ring, out, 0);
    EXPECT_TRUE(out.GetHead().x == out.GetTail().x && out.GetHead().y == out.GetTail().y);
    g_IdCurveCtrlPointOfArc(ring, out, 1);
    EXPECT_FALSE(out.GetHead().x == out.GetTail().x && out.GetHead().y == out.GetTail().y);
}

TEST(ArcFit, ChoosesTheFitter) {
    PtList in = Arc(10000, 10000, 3000, 0, 270, 2), a, b, c;
    PtList in2 = in, in3 = in;
    g_IdCurveCtrlPoint(in, a, 1, 0);
    g_IdCurveCtrlPointOfArc(in2, b, 0);
    g_IdCurveCtrlPoint(in3, c, 0, 0);
    std::vector<CTPoint> u = Vec(a), w = Vec(b);
    ASSERT_EQ(u.size(), w.size());
    for (size_t i = 0; i < u.size(); ++i) EXPECT_TRUE(u[i] == w[i]);
    PtList in4 = Arc(10000, 10000, 3000, 0, 270, 2), d;
    g_IdCurveCtrlPointBezier(in4, d, 0);
    EXPECT_EQ(c.GetCount(), d.GetCount());
}
