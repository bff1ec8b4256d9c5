// The outline builders of the box-drawn shapes, as tables of drags and the nodes they give.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "records/draw_para.h"
#include "tools/nrvtool.h"

namespace {

std::vector<CTPoint> Vec(CList<CTPoint, CTPoint>& l)
{
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

TEST(ShapeBuilders, RoundRectDraggedEitherWayIsOneOutlineInOppositeOrder)
{
    CList<CTPoint, CTPoint> a, b;
    CNrvTool::BuildRoundRect(CTPoint(0, 0), CTPoint(800, 400), a);
    CNrvTool::BuildRoundRect(CTPoint(800, 400), CTPoint(0, 0), b);
    const std::vector<CTPoint> va = Vec(a), vb = Vec(b);
    ASSERT_EQ(va.size(), 16u);
    ASSERT_EQ(vb.size(), 16u);
    EXPECT_EQ(va[0], CTPoint(600, 0));
    EXPECT_EQ(va[1], CTPoint(700, 0, TPOINT_CONTROL));
    // A drag the other way round turns the box half a turn: the same sixteen nodes in the same
    // turning sense, starting from the opposite side.
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(vb[i], va[(i + 8) % 16]) << i;
        EXPECT_EQ(vb[i].nType, va[(i + 8) % 16].nType) << i;
    }
}

TEST(ShapeBuilders, RegularPolygonAndArrow)
{
    CList<CTPoint, CTPoint> l;
    l.AddTail(CTPoint(1, 1));
    CNrvTool::BuildRegularPolygon(CTPoint(-100, -50), CTPoint(100, 50), l, 4);
    const std::vector<CTPoint> want = {CTPoint(0, -50), CTPoint(100, 0), CTPoint(0, 50), CTPoint(-100, 0)};
    EXPECT_EQ(Vec(l), want);
    CNrvTool::BuildRegularPolygon(CTPoint(-100, -50), CTPoint(100, 50), l, 2);
    EXPECT_TRUE(l.IsEmpty());
    // Dragged to the left, the arrow points left.
    CNrvTool::BuildArrow(CTPoint(1000, 0), CTPoint(0, 400), l);
    ASSERT_EQ(l.GetCount(), 7);
    EXPECT_EQ(Vec(l)[3], CTPoint(0, 200));
}

TEST(ShapeBuilders, FlatStarsStayInsideTheirBox)
{
    struct Case {
        CTPoint p1, p2;
    } cases[] = {{CTPoint(1000, 500), CTPoint(1000, 2500)}, {CTPoint(500, 1000), CTPoint(2500, 1000)},
                 {CTPoint(700, 700), CTPoint(700, 700)}};
    for (const Case& c : cases) {
        for (int four = 0; four < 2; ++four) {
            CList<CTPoint, CTPoint> l;
            if (four) CNrvTool::BuildFourStar(c.p1, c.p2, l);
            else CNrvTool::BuildFiveStar(c.p1, c.p2, l);
            EXPECT_EQ(l.GetCount(), four ? 8 : 10);
            for (const CTPoint& p : Vec(l)) {
                EXPECT_GE(p.x, std::min(c.p1.x, c.p2.x)) << four;
                EXPECT_LE(p.x, std::max(c.p1.x, c.p2.x)) << four;
                EXPECT_GE(p.y, std::min(c.p1.y, c.p2.y)) << four;
                EXPECT_LE(p.y, std::max(c.p1.y, c.p2.y)) << four;
            }
        }
    }
    // A true box: the four-point star's tips are the middles of its edges.
    CList<CTPoint, CTPoint> l;
    CNrvTool::BuildFourStar(CTPoint(0, 0), CTPoint(1000, 600), l);
    const std::vector<CTPoint> v = Vec(l);
    EXPECT_EQ(v[2], CTPoint(1000, 300));
    EXPECT_EQ(v[4], CTPoint(500, 600));
    EXPECT_EQ(v[6], CTPoint(0, 300));
    EXPECT_EQ(v[3].y, 600 - v[1].y);
}

TEST(ShapeBuilders, HeartTemplateIsTenMillimetresAtTheOrigin)
{
    CList<CTPoint, CTPoint> l;
    RECT box{};
    CNrvTool::BuildHeartTemplate(l, box);
    const std::vector<CTPoint> v = Vec(l);
    // The nodes on the curve span the 10 mm box exactly; the box given back holds every point,
    // the control points that stand a little outside it too.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const CTPoint& p : v) {
        EXPECT_GE(p.x, box.left);
        EXPECT_LE(p.x, box.right);
        EXPECT_GE(p.y, box.top);
        EXPECT_LE(p.y, box.bottom);
        if (p.nType == TPOINT_CONTROL) continue;
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    EXPECT_EQ(left, 6000000);
    EXPECT_EQ(top, 6000000);
    EXPECT_EQ(right, 6010000);
    EXPECT_EQ(bottom, 6010000);
    // The notch at the top starts and ends the outline; every curve piece is node, control, control.
    EXPECT_EQ(v.front(), CTPoint(6005000, 6001700));
    ASSERT_EQ(v.size() % 3, 0u);
    for (size_t i = 0; i < v.size(); i += 3) {
        EXPECT_NE(v[i].nType, TPOINT_CONTROL) << i;
        EXPECT_EQ(v[i + 1].nType, TPOINT_CONTROL) << i;
        EXPECT_EQ(v[i + 2].nType, TPOINT_CONTROL) << i;
    }
    // Built again, it is the same: it does not depend on any drag.
    CList<CTPoint, CTPoint> again;
    RECT box2{};
    CNrvTool::BuildHeartTemplate(again, box2);
    EXPECT_EQ(Vec(again), v);
    EXPECT_TRUE(CRect(box) == CRect(box2));
}

}  // namespace
