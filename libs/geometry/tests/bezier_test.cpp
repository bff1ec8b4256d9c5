#include "quorith/bezier.h"
#include "point_list_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

std::vector<int> Kinds(const PtList& l) {
    std::vector<int> k;
    for (const CTPoint& p : Vec(l)) k.push_back(p.nType);
    return k;
}

void ExpectSame(const PtList& a, const PtList& b, int tol = 0) {
    std::vector<CTPoint> u = Vec(a), v = Vec(b);
    ASSERT_EQ(u.size(), v.size());
    for (size_t i = 0; i < u.size(); ++i) {
        EXPECT_NEAR(u[i].x, v[i].x, tol) << i;
        EXPECT_NEAR(u[i].y, v[i].y, tol) << i;
        EXPECT_EQ(u[i].nType, v[i].nType) << i;
        EXPECT_EQ(u[i].bSelect, v[i].bSelect) << i;
    }
}

double Dist(const CTPoint& a, const CTPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Cross product of b - a and c - a: zero when the three are collinear.
double Cross(const CTPoint& a, const CTPoint& b, const CTPoint& c) {
    return (double)(b.x - a.x) * (c.y - a.y) - (double)(b.y - a.y) * (c.x - a.x);
}

}  // namespace

TEST(BezierLists, ShortInputsAreCopied) {
    for (int n = 0; n <= 2; ++n) {
        PtList in;
        for (int i = 0; i < n; ++i) in.AddTail(CTPoint(i * 10, 5, 2, 1));
        PtList a = Make({{9, 9, 0}}), b = a, c = a;
        g_GetTBezierList(in, a);
        g_GetTBCtrlPointList(in, b, 1);
        g_ReGetTBCtrlPointList(in, c, 1);
        ExpectSame(a, in);
        ExpectSame(b, in);
        ExpectSame(c, in);
    }
}

TEST(BezierLists, ChainThroughPoints) {
    PtList three = Make({{0, 0, 0, 1}, {1000, 1000, 2, 1}, {2000, 0, 1, 1}}), out;
    g_GetTBezierList(three, out);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(Kinds(out), (std::vector<int>{0, 3, 3, 2, 3, 3, 1}));
    for (int i : {0, 3, 6}) EXPECT_EQ(v[i].bSelect, 1);
    for (int i : {1, 2, 4, 5}) EXPECT_EQ(v[i].bSelect, 0);
    // The circle through the three points is the one centred at (1000, 0): the middle tangent is level.
    EXPECT_EQ(v[2].y, 1000);
    EXPECT_EQ(v[4].y, 1000);
    EXPECT_EQ(v[2].x + v[4].x, 2000);

    // Inner segments get equal arms at both ends.
    PtList four = Make({{0, 0, 0}, {1000, 1000, 2}, {2000, 0, 2}, {3500, 500, 0}});
    g_GetTBezierList(four, out);
    v = Vec(out);
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(Kinds(out), (std::vector<int>{0, 3, 3, 2, 3, 3, 2, 3, 3, 0}));
    EXPECT_NEAR(Dist(v[4], v[3]), Dist(v[5], v[6]), 1.0);
    // Smooth at the inner nodes: both controls lie on one line through the node.
    EXPECT_NEAR(Cross(v[3], v[2], v[4]) / Dist(v[2], v[4]), 0, 1.5);
    EXPECT_NEAR(Cross(v[6], v[5], v[7]) / Dist(v[5], v[7]), 0, 1.5);
}

TEST(BezierLists, ControlListFromNodes) {
    PtList out;
    PtList smoothMiddle = Make({{0, 0, 0}, {1000, 1000, 2}, {2000, 0, 0}});
    g_GetTBCtrlPointList(smoothMiddle, out, 0);
    EXPECT_EQ(Kinds(out), (std::vector<int>{0, 3, 3, 2, 3, 3, 0}));

    PtList corners = Make({{0, 0, 0, 1}, {10, 0, 0}, {10, 10, 1}, {0, 10, 0}});
    g_GetTBCtrlPointList(corners, out, 1);
    ExpectSame(out, corners);

    // Open ends keep kind 2.
    PtList allSmooth = Make({{0, 0, 2}, {1000, 1000, 2}, {2000, 0, 2}});
    g_GetTBCtrlPointList(allSmooth, out, 0);
    EXPECT_EQ(Kinds(out), (std::vector<int>{2, 3, 3, 2, 3, 3, 2}));

    // Closed: every node smooth, the closing cubic included, and the first node smooth across it.
    g_GetTBCtrlPointList(allSmooth, out, 1);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(Kinds(out), (std::vector<int>{2, 3, 3, 2, 3, 3, 2, 3, 3}));
    EXPECT_NEAR(Cross(v[0], v[8], v[1]) / Dist(v[8], v[1]), 0, 1.5);
    EXPECT_NEAR(Cross(v[6], v[5], v[7]) / Dist(v[5], v[7]), 0, 1.5);

    // Closed, smooth last node after a corner: cubics into and out of it.
    PtList cornerThenSmooth = Make({{0, 0, 0}, {2000, 0, 0}, {1000, 1500, 2}});
    g_GetTBCtrlPointList(cornerThenSmooth, out, 1);
    EXPECT_EQ(Kinds(out), (std::vector<int>{0, 0, 3, 3, 2, 3, 3}));

    // Closed, a smooth first node without controls on both sides becomes a corner.
    PtList smoothFirst = Make({{0, 0, 2}, {1000, 0, 0}, {1000, 1000, 0}});
    g_GetTBCtrlPointList(smoothFirst, out, 1);
    EXPECT_EQ(Kinds(out), (std::vector<int>{0, 0, 0}));
    g_GetTBCtrlPointList(smoothFirst, out, 0);
    EXPECT_EQ(Kinds(out), (std::vector<int>{2, 0, 0}));
}

TEST(BezierLists, RegeneratedControls) {
    PtList out, built;
    PtList nodes = Make({{0, 0, 0}, {1000, 1000, 2}, {2000, 0, 0}});
    g_ReGetTBCtrlPointList(nodes, out, 0);
    g_GetTBCtrlPointList(nodes, built, 0);
    EXPECT_EQ(Kinds(out), (std::vector<int>{0, 3, 3, 2, 3, 3, 0}));
    EXPECT_EQ(Kinds(nodes), (std::vector<int>{1, 2, 0}));  // the corner before the curve is marked
    {
        std::vector<CTPoint> a = Vec(out), b = Vec(built);
        for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].x == b[i].x && a[i].y == b[i].y) << i;
    }

    // Open ends become corners in the caller's list.
    PtList ends = Make({{0, 0, 2}, {1000, 1000, 0}, {2000, 0, 2}});
    g_ReGetTBCtrlPointList(ends, out, 0);
    EXPECT_EQ(Kinds(ends), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(out.GetCount(), 3);

    // A curve node before a corner: the segment follows the circle through the node after it.
    PtList curveToCorner = Make({{0, 0, 0}, {1000, 0, 1}, {2000, 1000, 0}, {1000, 2000, 0}});
    g_ReGetTBCtrlPointList(curveToCorner, out, 0);
    EXPECT_EQ(Kinds(out), (std::vector<int>{0, 0, 3, 3, 0, 0}));

    // The closed smooth triangle gives the same list as the builder.
    PtList ring = Make({{0, 0, 2}, {1000, 1000, 2}, {2000, 0, 2}});
    g_ReGetTBCtrlPointList(ring, out, 1);
    g_GetTBCtrlPointList(ring, built, 1);
    ExpectSame(out, built, 1);
    for (int k : Kinds(out)) EXPECT_NE(k, 1);

    PtList controlsOnly = Make({{0, 0, 3}, {10, 0, 3}, {10, 10, 3}});
    EXPECT_TRUE(ThrowsInvalidArg([&] { g_ReGetTBCtrlPointList(controlsOnly, out, 1); }));
    g_ReGetTBCtrlPointList(controlsOnly, out, 0);  // open: no closing step, no exception
}

TEST(BezierFlatten, Polyline) {
    PtList out;
    PtList corners = Make({{0, 0, 0, 1}, {10, 0, 0}, {10, 10, 2}, {0, 10, 0}});
    g_TBCurveToLine(corners, out, 0);
    ExpectSame(out, corners);

    PtList three = Make({{0, 0, 0}, {10, 0, 3}, {20, 0, 3}});
    g_TBCurveToLine(three, out, 0);
    ExpectSame(out, three);

    PtList cubic = Make({{0, 0, 0}, {0, 1000, 3}, {1000, 1000, 3}, {1000, 0, 0}});
    g_TBCurveToLine(cubic, out, 0);
    EXPECT_EQ(out.GetCount(), 22);

    PtList repeats = Make({{0, 0, 0}, {0, 0, 2}, {10, 0, 0}, {20, 0, 0}});
    g_TBCurveToLine(repeats, out, 0);
    ExpectSame(out, Make({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));

    // Corner, then a cubic: the cubic's first point replaces the node it starts at.
    PtList mixed = Make({{-500, 0, 0}, {0, 0, 2, 1}, {0, 1000, 3}, {1000, 1000, 3}, {1000, 0, 0}});
    g_TBCurveToLine(mixed, out, 0);
    std::vector<CTPoint> v = Vec(out);
    ASSERT_EQ(v.size(), 23u);
    EXPECT_TRUE(v[1] == CTPoint(0, 0, 0));
    EXPECT_EQ(v[1].bSelect, 0);

    // Closed with a closing cubic: the repeated first point is dropped.
    PtList ring = Make({{0, 0, 2}, {0, 1000, 3}, {1000, 1000, 3}, {1000, 0, 2}, {1000, -1000, 3}, {0, -1000, 3}});
    g_TBCurveToLine(ring, out, 1);
    v = Vec(out);
    ASSERT_EQ(v.size(), 42u);
    EXPECT_TRUE(v.front().x == 0 && v.front().y == 0);
    EXPECT_FALSE(v.back().x == 0 && v.back().y == 0);
    g_TBCurveToLine(ring, out, 0);  // open: the dangling pair of controls comes out as corners
    v = Vec(out);
    ASSERT_EQ(v.size(), 24u);
    EXPECT_TRUE(v[22] == CTPoint(1000, -1000, 0));
    EXPECT_TRUE(v[23] == CTPoint(0, -1000, 0));
}

TEST(BezierFlatten, SimilarLine) {
    PtList out;
    PtList ctrl = Make({{0, 0, 0}, {1, 1, 3}, {2, 2, 3}, {5, 5, 2, 1}, {6, 6, 1}, {7, 7, 0}});
    g_TBCurveToSimilarLine(ctrl, out, 0);
    ExpectSame(out, Make({{0, 0, 0}, {5, 5, 0, 1}, {7, 7, 0}}));
    g_TBCurveToSimilarLine(ctrl, out, 1);
    ExpectSame(out, Make({{0, 0, 0}, {5, 5, 0, 1}, {7, 7, 0}, {0, 0, 0}}));

    PtList empty;
    g_TBCurveToSimilarLine(empty, out, 1);
    EXPECT_TRUE(out.IsEmpty());
    PtList noNodes = Make({{1, 1, 3}, {2, 2, 1}});
    EXPECT_TRUE(ThrowsInvalidArg([&] { g_TBCurveToSimilarLine(noNodes, out, 1); }));
}

TEST(BezierTidy, TrivialPointsAndClosingRepeat) {
    PtList collinear = Make({{0, 0, 0}, {100, 0, 0}, {200, 5, 0}, {300, 0, 0}, {400, 0, 0}});
    g_RemoveTrivialPoint(collinear, 0);
    ExpectSame(collinear, Make({{0, 0, 0}, {400, 0, 0}}));

    PtList keep = Make({{0, 0, 0}, {100, 10, 0}, {200, 0, 0}, {300, 5, 2}, {400, 0, 0}});
    g_RemoveTrivialPoint(keep, 0);  // exactly 10 off is kept; curve nodes are never removed
    EXPECT_EQ(keep.GetCount(), 5);

    PtList square = Make({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 50, 0}});
    PtList open = square;
    g_RemoveTrivialPoint(open, 0);
    EXPECT_EQ(open.GetCount(), 5);
    g_RemoveTrivialPoint(square, 1);
    ExpectSame(square, Make({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}));

    PtList closedRepeat = Make({{0, 0, 2}, {10, 0, 0}, {0, 0, 2, 1}});
    EXPECT_EQ(g_IsCurvelistClose(closedRepeat), 1);
    EXPECT_EQ(closedRepeat.GetCount(), 2);
    PtList otherKind = Make({{0, 0, 2}, {10, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(g_IsCurvelistClose(otherKind), 0);
    EXPECT_EQ(otherKind.GetCount(), 3);
    PtList two = Make({{0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(g_IsCurvelistClose(two), 0);
}
