// The three-point arc and ellipse tools through their commands, the mouse and the keys.
#include "primitives/close_curve.h"
#include "primitives/open_curve.h"
#include "tools/arc_ellipse_tools.h"
#include "tools/tests/tool_test_support.h"

namespace {

using namespace tooltest;

// Gives -1 for a null object too, since both casts then yield null.
int CodeOf(CNrvPrimitive* o)
{
    if (auto* c = dynamic_cast<CNrvPCloseCurve*>(o)) return c->GetShapeCode();
    if (auto* c = dynamic_cast<CNrvPOpenCurve*>(o)) return c->GetShapeCode();
    return -1;
}

class ArcEllipseTools : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        // At zoom 4 a pixel covers 25 design units, which is why the bounds below are compared
        // with a tolerance of 30.
        view->SetZoom(4, 0);
    }
    CNrvPrimitive* Last()
    {
        return S().m_listObject.IsEmpty() ? nullptr : static_cast<CNrvPrimitive*>(S().m_listObject.GetTail());
    }
    QImage Shown()
    {
        // Pending repaints are carried out first, so that the copied image shows the current
        // state.
        view->UpdateWindow();
        return *view->GetSurfaceImage();
    }
};

TEST_F(ArcEllipseTools, ArcNeedsThreePointsAndTheEllipseAnEnter)
{
    ASSERT_TRUE(Run(33114));
    ASSERT_EQ(view->m_nCurToolId, 22);
    auto* arc = ToolAs<CNrvT3PArc>();
    // Only the start point: Enter does nothing.
    Click(Px(O, O));
    KeyDown(VK_RETURN);
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    // Backspace drops the middle point; a new one and the end make the arc.
    Click(Px(O + 2000, O - 2000));
    KeyDown(VK_BACK);
    EXPECT_EQ(arc->m_nState, 1);
    Click(Px(O + 2000, O - 2000));
    Click(Px(O + 4000, O));
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    EXPECT_EQ(CodeOf(Last()), 57);
    EXPECT_TRUE(dynamic_cast<CNrvPOpenCurve*>(Last()) != nullptr);
    // Two points and Enter: the arc ends at the cursor.
    Click(Px(O, O + 3000));
    Click(Px(O + 2000, O + 1000));
    Move(Px(O + 4000, O + 3000), Qt::NoModifier, Qt::NoButton);
    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 2);
    RECT arcBounds;
    Last()->GetBounds(arcBounds);
    // The three points lie on a circle of radius 2000 around (O + 2000, O + 3000), so an arc
    // ending at the cursor reaches O + 4000.
    EXPECT_NEAR(arcBounds.right, O + 4000, 30);

    ASSERT_TRUE(Run(33110));
    ASSERT_EQ(view->m_nCurToolId, 20);
    // The clicks set the centre, the end of one half axis (3000) and the extent of the other
    // (1000), hence bounds of 6000 by 2000. The third click alone adds no object.
    Click(Px(O, O));
    Click(Px(O + 3000, O));
    Click(Px(O, O + 1000));
    EXPECT_EQ(S().m_listObject.GetCount(), 2);
    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 3);
    EXPECT_EQ(CodeOf(Last()), 61);
    RECT rc;
    Last()->GetBounds(rc);
    EXPECT_NEAR(rc.right - rc.left, 6000, 30);
    EXPECT_NEAR(rc.bottom - rc.top, 2000, 30);
    EXPECT_EQ(Steps(), 3);
}

// Two points are placed and the cursor moved, so a preview is already on screen. The first extra
// drawing must change the picture and the second must restore it exactly, as XOR drawing does.
TEST_F(ArcEllipseTools, PreviewsDrawnTwiceLeaveTheWindowAsItWas)
{
    for (UINT command : {33114u, 33110u}) {
        ASSERT_TRUE(Run(command));
        Click(Px(O, O));
        Click(Px(O + 2000, O + 1000));
        Move(Px(O + 500, O + 3000), Qt::NoModifier, Qt::NoButton);
        const QImage before = Shown();
        {
            Context c(view);
            Tool()->DrawOverlay(&c.dp);
            EXPECT_FALSE(*view->GetSurfaceImage() == before) << command;
            Tool()->DrawOverlay(&c.dp);
        }
        EXPECT_TRUE(*view->GetSurfaceImage() == before) << command;
        // Drops the unfinished shape so that the next command starts afresh.
        KeyDown(VK_ESCAPE);
    }
}

}  // namespace
