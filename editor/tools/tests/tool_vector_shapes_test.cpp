// The vector shape tools through their commands, the mouse and the keys.
#include <cstdlib>
#include <vector>

#include "primitives/close_curve.h"
#include "primitives/curve_base.h"
#include "primitives/open_curve.h"
#include "tools/tests/tool_test_support.h"
#include "tools/tool_vector_shapes.h"

namespace {

using namespace tooltest;

// Copies the list head to tail. GetNext returns the element and moves p on, and p turns null after
// the tail, so an empty list gives an empty vector.
std::vector<CTPoint> Vec(CList<CTPoint, CTPoint>& l)
{
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// Reads the shape's control points through GetControlPoints. The closed flag it also fills in is
// dropped, so a test of openness has to look elsewhere.
std::vector<CTPoint> ControlsOf(CNrvPrimitive* o)
{
    CList<CTPoint, CTPoint> pts;
    int closed = 0;
    o->GetControlPoints(pts, closed);
    return Vec(pts);
}

// Drops the node types and keeps the coordinates, so shapes can be compared with plain CPoint
// lists whichever button placed their nodes.
std::vector<CPoint> Xy(const std::vector<CTPoint>& v)
{
    std::vector<CPoint> out;
    for (const CTPoint& p : v) out.emplace_back(p.x, p.y);
    return out;
}

class VectorShapes : public PointInputRoute {};

TEST_F(VectorShapes, EachToolMakesItsShapeInTheCurrentColourInOneStep)
{
    S().m_nCurColorIndex = 3;
    // This count is why the 33122 row below expects 6 control points.
    S().m_nPolygonSides = 6;
    S().m_nSpiralTurns = 3;
    const struct {
        UINT cmd;
        int id, code, type;
        bool twoCorners;
        size_t points;
    } cases[] = {
        {33106, 18, 55, 25, false, 3}, {33108, 19, 60, 26, false, 3}, {33112, 21, 62, 26, true, 4},
        {33116, 23, 58, 25, true, 37}, {33120, 26, 65, 26, true, 3},  {33122, 28, 67, 26, true, 6},
    };
    // Nothing is cleared between the cases, so after the n-th tool the document holds n objects
    // and n undo steps.
    int steps = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(c.cmd));
        ASSERT_EQ(view->m_nCurToolId, c.id);
        Click(Px(O, O));
        Click(Px(O + 6000, O + 4000));
        // The two point-list tools need a third node and Return. Their three left-click corners
        // stay three control points, while the box tools have already finished on the second
        // click.
        if (!c.twoCorners) {
            Click(Px(O + 1000, O + 5000));
            KeyDown(VK_RETURN);
        }
        ++steps;
        ASSERT_EQ(S().m_listObject.GetCount(), steps) << c.id;
        auto* curve = dynamic_cast<CNrvPCurve*>(Last());
        ASSERT_NE(curve, nullptr);
        EXPECT_EQ(curve->GetShapeCode(), c.code);
        EXPECT_EQ(curve->GetObjectType(), c.type);
        EXPECT_EQ(curve->GetColorIndex(), 3);
        EXPECT_EQ(ControlsOf(curve).size(), c.points) << c.id;
        EXPECT_EQ(Steps(), steps);
        // The earlier shapes are still in the document, so a count of one shows that a new shape
        // replaces the selection instead of joining it.
        EXPECT_EQ(Selected().size(), 1u);
        EXPECT_FALSE(Tool()->IsInputBusy());
    }
}

TEST_F(VectorShapes, CornersInAnyOrderGiveTheSameShape)
{
    S().m_nPolygonSides = 6;
    for (UINT cmd : {33112u, 33120u, 33122u}) {
        ASSERT_TRUE(Run(cmd));
        Click(Px(O, O));
        Click(Px(O + 6000, O + 4000));
        const std::vector<CTPoint> forward = ControlsOf(Last());
        // The tool stays current after making a shape, so two more clicks start and finish the
        // next one without running the command again.
        Click(Px(O + 6000, O + 4000));
        Click(Px(O, O));
        EXPECT_EQ(Xy(ControlsOf(Last())), Xy(forward)) << cmd;
    }
    // The rectangle runs from the top left corner: right and down by the left button, down and
    // right by the right button or a key.
    ASSERT_TRUE(Run(33112));
    Click(Px(O + 6000, O + 4000));
    Click(Px(O, O));
    const std::vector<CPoint> left = {{O, O}, {O + 6000, O}, {O + 6000, O + 4000}, {O, O + 4000}};
    EXPECT_EQ(Xy(ControlsOf(Last())), left);
    const std::vector<CPoint> other = {{O, O}, {O, O + 4000}, {O + 6000, O + 4000}, {O + 6000, O}};
    // Same box as above, but the second point is now the bottom left corner instead of the top
    // right one.
    RightClick(CTPoint(O + 6000, O + 4000));
    RightClick(CTPoint(O, O));
    EXPECT_EQ(Xy(ControlsOf(Last())), other);
    // The first corner comes from the left button here and the result is still the down-then-right
    // order: the input that finishes the rectangle decides, not the one that starts it.
    Click(Px(O, O));
    // The key brings no position of its own, so the pointer has to be moved to the second corner
    // first.
    Move(Px(O + 6000, O + 4000), Qt::NoModifier, Qt::NoButton);
    KeyDown(VK_SPACE);
    EXPECT_EQ(Xy(ControlsOf(Last())), other);
    // The right triangle's right angle is at the bottom left.
    ASSERT_TRUE(Run(33120));
    // Dragged from the top right to the bottom left, yet the points still run top left, bottom
    // left, bottom right.
    Click(Px(O + 6000, O));
    Click(Px(O, O + 4000));
    const std::vector<CPoint> tri = {{O, O}, {O, O + 4000}, {O + 6000, O + 4000}};
    EXPECT_EQ(Xy(ControlsOf(Last())), tri);
}

TEST_F(VectorShapes, RegularPolygonStartsAtTheTopAndDegenerateCountsMakeNothing)
{
    S().m_nPolygonSides = 6;
    ASSERT_TRUE(Run(33122));
    Click(Px(O, O));
    Click(Px(O + 6000, O + 4000));
    const std::vector<CTPoint> hex = ControlsOf(Last());
    ASSERT_EQ(hex.size(), 6u);
    // The box is 6000 wide, so its middle is at O + 3000, and the first vertex lies there on the
    // top edge.
    EXPECT_EQ(CPoint(hex[0].x, hex[0].y), CPoint(O + 3000, O));
    // A flat box still makes a shape.
    Click(Px(O, O + 8000));
    Click(Px(O + 6000, O + 8000));
    EXPECT_EQ(S().m_listObject.GetCount(), 2);

    // Each row spoils just the value its own tool reads: 2 sides for the polygon, 0 turns for the
    // spiral.
    const struct {
        UINT cmd;
        int sides, turns;
    } degenerate[] = {{33122, 2, 8}, {33116, 10, 0}};
    for (const auto& d : degenerate) {
        S().m_nPolygonSides = d.sides;
        S().m_nSpiralTurns = d.turns;
        ASSERT_TRUE(Run(d.cmd));
        Click(Px(O, O));
        Click(Px(O + 6000, O + 4000));
        // The count stays at the hexagon and the flat box. The refused input must also leave no
        // undo step and no half-finished state.
        EXPECT_EQ(S().m_listObject.GetCount(), 2) << d.cmd;
        EXPECT_EQ(Steps(), 2);
        EXPECT_FALSE(Tool()->IsInputBusy());
    }
}

TEST_F(VectorShapes, CtrlPreviewsOnTheDiagonalButClicksOn15Degrees)
{
    // Holds Ctrl down for code that asks for the key state, besides the modifier carried by each
    // mouse event.
    CKeyStateOverride ctrl({VK_CONTROL});
    ASSERT_TRUE(Run(33120));
    auto* t = ToolAs<CNrvTBoxShape>();
    Click(Px(O, O), Qt::ControlModifier);
    Move(Px(O + 6000, O + 1000), Qt::ControlModifier, Qt::NoButton);
    // The preview has equal offsets in x and y although the pointer is at 6000 by 1000.
    EXPECT_EQ(std::abs(t->m_pt2.x - O), std::abs(t->m_pt2.y - O));
    // The pointer lies about 9.5 degrees from the first corner. That is past 7.5, so the nearest
    // multiple of 15 is 15 and not 0.
    Click(Px(O + 6000, O + 1000), Qt::ControlModifier);
    const std::vector<CTPoint> tri = ControlsOf(Last());
    ASSERT_EQ(tri.size(), 3u);
    // The corner turned onto 15 degrees from the first: height / width = tan 15.
    const double w = tri[2].x - tri[0].x, h = tri[1].y - tri[0].y;
    EXPECT_NEAR(h / w, std::tan(M_PI / 12), 0.01);
}

TEST_F(VectorShapes, PointListsNeedEnoughNodesAndStepBack)
{
    ASSERT_TRUE(Run(33106));
    auto* line = ToolAs<CNrvTPointList>();
    Click(Px(O, O));
    KeyDown(VK_RETURN);  // one node: a polyline waits
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    RightClick(CTPoint(O + 3000, O + 2000));
    Click(Px(O + 6000, O));
    // The left button made the last node a corner and the right button made the middle one smooth.
    EXPECT_EQ(line->m_listNodes.GetTail().nType, TPOINT_CORNER);
    EXPECT_EQ(line->m_listNodes.GetAt(line->m_listNodes.FindIndex(1)).nType, TPOINT_SMOOTH);
    KeyDown(VK_SPACE);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    // The curve node became a smooth chain of cubic segments.
    EXPECT_GT(ControlsOf(Last()).size(), 3u);

    ASSERT_TRUE(Run(33108));
    auto* poly = ToolAs<CNrvTPointList>();
    Clicks({CTPoint(O, O), CTPoint(O + 3000, O)});
    KeyDown(VK_RETURN);  // two nodes enclose nothing
    EXPECT_EQ(S().m_listObject.GetCount(), 1);
    EXPECT_EQ(Steps(), 1);
    // Each of the two keys takes back one node, so together they empty the two-node polygon.
    KeyDown(VK_BACK);
    KeyDown(VK_DELETE);
    EXPECT_FALSE(poly->IsInputBusy());
    KeyDown(VK_BACK);  // nothing left: nothing happens
    EXPECT_EQ(view->m_nCurToolId, 19);
    Clicks({CTPoint(O, O), CTPoint(O + 3000, O)});
    // The first Escape drops the nodes and keeps the tool. Only the second one, with nothing in
    // progress, leaves it.
    KeyDown(VK_ESCAPE);
    EXPECT_FALSE(poly->IsInputBusy());
    EXPECT_EQ(view->m_nCurToolId, 19);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, 52);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(VectorShapes, PreviewsDrawnTwiceLeaveTheWindowAsItWas)
{
    S().m_nPolygonSides = 7;
    S().m_nSpiralTurns = 2;
    for (UINT cmd : {33106u, 33108u, 33112u, 33116u, 33120u, 33122u}) {
        ASSERT_TRUE(Run(cmd));
        Click(Px(O, O));
        // For the box tools this press is the second corner and finishes a shape, so they need the
        // fresh start below to have a preview at all.
        RightClick(CTPoint(O + 3000, O + 3000));
        Move(Px(O + 5000, O + 1000), Qt::NoModifier, Qt::NoButton);
        if (!Tool()->IsInputBusy()) {  // two-corner tools finished on the second press
            Click(Px(O, O));
            Move(Px(O + 5000, O + 3000), Qt::NoModifier, Qt::NoButton);
        }
        // Pending painting is done first, so the image taken next differs from later ones only by
        // the overlay.
        view->UpdateWindow();
        const QImage before = *view->GetSurfaceImage();
        {
            Context c(view);
            // The preview is already on the surface: this first call takes it off and the second
            // puts it back.
            Tool()->DrawOverlay(&c.dp);
            EXPECT_FALSE(*view->GetSurfaceImage() == before) << cmd;
            Tool()->DrawOverlay(&c.dp);
        }
        EXPECT_TRUE(*view->GetSurfaceImage() == before) << cmd;
        KeyDown(VK_ESCAPE);
    }
}

}  // namespace
