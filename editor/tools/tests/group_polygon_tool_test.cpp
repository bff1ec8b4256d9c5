// The combined polygon tool through its command, the mouse and the keys.
#include "primitives/group_curve.h"
#include "tools/group_polygon_tool.h"
#include "tools/tests/tool_test_support.h"

namespace {

using namespace tooltest;

class GroupPolygonTool : public PointInputRoute {};

TEST_F(GroupPolygonTool, CombinedPolygonMakesOneGroupWithTheLargerOutlineOuter)
{
    ASSERT_TRUE(Run(33127));
    ASSERT_EQ(view->m_nCurToolId, 64);
    Clicks({CTPoint(O + 1000, O + 1000), CTPoint(O + 2000, O + 1000), CTPoint(O + 2000, O + 2000)});
    KeyDown(VK_RETURN);
    Clicks({CTPoint(O, O), CTPoint(O + 5000, O), CTPoint(O + 5000, O + 4000), CTPoint(O, O + 4000)});
    KeyDown(VK_RETURN);
    const int lists = frame.objectListDesigns;
    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* group = dynamic_cast<CNrvPGroupCurve*>(Last());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetLines().GetCount(), 2);
    CComplexline* small = group->GetLines().GetHead();
    CComplexline* large = group->GetLines().GetTail();
    EXPECT_EQ(small->m_bHole, 1);
    EXPECT_EQ(large->m_bHole, 0);
    EXPECT_TRUE(group->IsSelected());
    EXPECT_EQ(Steps(), 1);
    EXPECT_GT(frame.objectListDesigns, lists);
    EXPECT_EQ(group->GetColorIndex(), S().m_nCurColorIndex);

    // Enter while idle: manual stitching, which comes back to this tool as the vector tool it is
    // (back in the complex fill tool the next outlines would become a fill).
    KeyDown(VK_RETURN);
    EXPECT_EQ(view->m_nCurToolId, 14);
    EXPECT_EQ(view->m_nDefaultToolId, 64);
    KeyDown(VK_RETURN);
    EXPECT_EQ(view->m_nCurToolId, 64);
    EXPECT_EQ(g_nWorkMode, 103);
}

}  // namespace
