// The manual stitch and branch input tools through their commands, the mouse and the keys.
#include "primitives/manual_run.h"
#include "tools/manual_branch_tools.h"
#include "tools/tests/tool_test_support.h"

namespace {

using namespace tooltest;

class ManualTools : public PointInputRoute {};

TEST_F(ManualTools, ManualStitchKindsFollowTheMachineLongestStitch)
{
    S().m_nMachMaxStitch = 1210;
    ASSERT_TRUE(Run(32880));
    ASSERT_EQ(view->m_nCurToolId, 14);
    view->SetManualStitchLimit(0);
    auto* t = ToolAs<CNrvTManual>();
    struct Case {
        int dx;
        int right;
        int kind;
    } cases[] = {
        {12110, 0, 0},  // m + 10 keeps kind 0
        {12111, 0, 8},  // one more is a long stitch
        {500, 1, 9},    // a right click
        {12111, 0, 0},  // after a right click it is not marked
        {12111, 0, 8},
    };
    ToolClick(CTPoint(O - 30000, O));
    EXPECT_EQ(t->m_listPoints.GetTail().nType, 0);
    int x = O - 30000;
    for (const Case& c : cases) {
        x += c.dx;
        ToolClick(CTPoint(x, O), c.right);
        EXPECT_EQ(t->m_listPoints.GetTail().nType, c.kind) << c.dx;
    }
    KeyDown(VK_RETURN);
    auto* run = dynamic_cast<CNrvPManualRun*>(Last());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetRunKind(), 50);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(ManualTools, ManualLimitPlacesAFarClickAtTheLimitAndTripleMakesKind51)
{
    ASSERT_TRUE(Run(32882));
    ASSERT_EQ(view->m_nCurToolId, 15);
    view->SetManualStitchLimit(1);
    view->SetMaxStitchLength(12100);
    auto* t = ToolAs<CNrvTManual>();
    ToolClick(CTPoint(O, O));
    ToolClick(CTPoint(O + 30000, O));
    EXPECT_EQ(t->m_listPoints.GetTail(), CTPoint(O + 12100, O));
    // One point and Enter: nothing; two: a manual triple stitch.
    KeyDown(VK_BACK);
    KeyDown(VK_RETURN);
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    Click(Px(O + 2000, O));
    KeyDown(VK_RETURN);
    auto* run = dynamic_cast<CNrvPManualRun*>(Last());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetRunKind(), 51);
}

TEST_F(ManualTools, ASecondBranchStartsOnTheFirstAndFinishingAddsNothing)
{
    // No command selects the branch tool: the view's instance is made current directly.
    view->SetCurrentAndPreviousToolId(55);
    view->m_pCurTool = view->m_pTools[55];
    {
        Context c(view);
        Tool()->Activate(&c.dp);
    }
    auto* t = ToolAs<CNrvTBranch>();
    ASSERT_NE(t, nullptr);
    Clicks({CTPoint(O, O), CTPoint(O + 4000, O)});
    KeyDown(VK_RETURN);
    ASSERT_EQ(t->m_listBranches.GetCount(), 1);
    Clicks({CTPoint(O + 2000, O + 500), CTPoint(O + 2000, O + 3000)});
    EXPECT_EQ(t->m_listNodes.GetHead(), CTPoint(O + 2000, O));
    const CList<CTPoint, CTPoint>& first = t->m_listBranches.GetHead()->m_listPoint;
    bool gained = false;
    for (POSITION p = first.GetHeadPosition(); p;) gained |= first.GetNext(p) == CTPoint(O + 2000, O);
    EXPECT_TRUE(gained);
    KeyDown(VK_RETURN);
    KeyDown(VK_RETURN);
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(t->IsInputBusy(), 0);
    EXPECT_TRUE(t->m_listBranches.IsEmpty());
}

}  // namespace
