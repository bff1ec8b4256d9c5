// The run tool through its commands, the mouse and the keys.
#include <array>

#include "tools/tests/tool_test_support.h"
#include "tools/tool_run.h"

namespace {

using namespace tooltest;

// Fixes the zoom and three process-wide run settings for a test and puts the settings back
// afterwards. Tests that need the start and end picks, the length limit or visible control points
// switch them on themselves.
class RunTool : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        view->SetZoom(4, 0);
        // The indexes in TearDown follow this order.
        saved = {g_bInputEnExit, g_bLimitInputRun, g_bRunShowCtrlPoint};
        g_bInputEnExit = 0;
        g_bLimitInputRun = 0;
        g_bRunShowCtrlPoint = 0;
    }
    void TearDown() override
    {
        g_bInputEnExit = saved[0];
        g_bLimitInputRun = saved[1];
        g_bRunShowCtrlPoint = saved[2];
        ToolRoute::TearDown();
    }
    CNrvPRun* Last()
    {
        // Null both for an empty design and when the newest object is not a run, so callers check
        // it before use.
        return S().m_listObject.IsEmpty() ? nullptr : dynamic_cast<CNrvPRun*>(S().m_listObject.GetTail());
    }
    // A button press as the view hands it over, at an exact design point.
    void ToolClick(CTPoint p, int right = 0)
    {
        // Skips the mapping from window pixels, which could shift a point by rounding, and calls
        // the tool's own handler. Tests that compare exact coordinates depend on this.
        Context c(view);
        c.dp.pt = p;
        if (right) Tool()->OnRButtonDown(&c.dp);
        else Tool()->OnLButtonDown(&c.dp);
    }
    void ToolClicks(std::initializer_list<CTPoint> pts)
    {
        for (const CTPoint& p : pts) ToolClick(p);
    }
    std::array<int, 3> saved{};
};

TEST_F(RunTool, EachRunCommandMakesItsKindInOneStep)
{
    const struct {
        UINT cmd;
        int id, kind;
    } cases[] = {{32870, 9, 40}, {32872, 10, 41}, {32874, 11, 42}, {32876, 12, 43}, {32878, 13, 44}};
    // Counts finished runs. Each pass adds one object and one step, so the same number is checked
    // against both.
    int steps = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(c.cmd));
        ASSERT_EQ(view->m_nCurToolId, c.id);
        ASSERT_NE(ToolAs<CNrvTRun>(), nullptr);
        Click(Px(O, O));
        KeyDown(VK_RETURN);  // one node: nothing yet
        EXPECT_EQ(S().m_listObject.GetCount(), steps);
        // The refused Enter kept the first node, so two more clicks make the three nodes expected
        // below.
        Click(Px(O + 5000, O));
        Click(Px(O + 5000, O + 4000));
        KeyDown(VK_RETURN);
        ++steps;
        CNrvPRun* run = Last();
        ASSERT_NE(run, nullptr) << c.id;
        EXPECT_EQ(run->GetRunKind(), c.kind);
        EXPECT_FALSE(run->IsClosed());
        EXPECT_EQ(run->GetPoints().GetCount(), 3);
        EXPECT_EQ(Steps(), steps);
        // Earlier runs are still in the design, but just the new one stays selected.
        EXPECT_EQ(Selected().size(), 1u);
        EXPECT_FALSE(Tool()->IsInputBusy());
    }
}

TEST_F(RunTool, EnterAndExitPassesThePickedStartAndEnd)
{
    g_bInputEnExit = 1;
    ASSERT_TRUE(Run(32870));
    auto* t = ToolAs<CNrvTRun>();
    ToolClicks({CTPoint(O, O), CTPoint(O + 6000, O), CTPoint(O + 6000, O + 6000)});
    // With the start and end picks switched on, Enter closes the path without making an object.
    // State 2 waits for the start and state 3 for the end.
    KeyDown(VK_RETURN);
    EXPECT_EQ(t->m_nState, 2);
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    ToolClick(CTPoint(O + 3000, O));
    EXPECT_EQ(t->m_nState, 3);
    // Backspace walks back to the start pick, then the start pick is made again.
    KeyDown(VK_BACK);
    EXPECT_EQ(t->m_nState, 2);
    EXPECT_EQ(t->m_bStartPicked, 0);
    ToolClick(CTPoint(O + 3000, O));
    // The end pick finishes the run without another Enter. Both picks lie on the path, the start
    // halfway along its first stretch and the end a third of the way down its second.
    ToolClick(CTPoint(O + 6000, O + 2000));
    CNrvPRun* run = Last();
    ASSERT_NE(run, nullptr);
    CTPoint s, e;
    run->GetStartPoint(s);
    run->GetEndPoint(e);
    EXPECT_EQ(CPoint(s.x, s.y), CPoint(O + 3000, O));
    EXPECT_EQ(CPoint(e.x, e.y), CPoint(O + 6000, O + 2000));
    EXPECT_EQ(Steps(), 1);

    // Two presses of Enter keep the path's own ends.
    ToolClicks({CTPoint(O, O + 9000), CTPoint(O + 6000, O + 9000)});
    // The first Enter ends the path, the second accepts its own start and the third its own end.
    // The count is still 1 after the second, which comes from the run made above.
    KeyDown(VK_RETURN);
    KeyDown(VK_RETURN);
    EXPECT_EQ(Steps(), 1);
    KeyDown(VK_RETURN);
    run = Last();
    ASSERT_NE(run, nullptr);
    run->GetStartPoint(s);
    run->GetEndPoint(e);
    EXPECT_EQ(CPoint(s.x, s.y), CPoint(O, O + 9000));
    EXPECT_EQ(CPoint(e.x, e.y), CPoint(O + 6000, O + 9000));
    EXPECT_EQ(Steps(), 2);
}

TEST_F(RunTool, LongestStitchLimitsLeftClicksOnly)
{
    g_bLimitInputRun = 1;
    ASSERT_TRUE(Run(32870));
    auto* t = ToolAs<CNrvTRun>();
    view->SetMaxStitchLength(3000);
    ToolClick(CTPoint(O, O));
    // The click is 9000 from the last node but the limit is 3000, so the node is put at O + 3000,
    // on the line towards the click. The right click below lies 9000 from there and is taken as it
    // is.
    ToolClick(CTPoint(O + 9000, O));
    EXPECT_EQ(CPoint(t->m_listPath.GetTail().x, t->m_listPath.GetTail().y), CPoint(O + 3000, O));
    ToolClick(CTPoint(O + 12000, O), 1);
    EXPECT_EQ(CPoint(t->m_listPath.GetTail().x, t->m_listPath.GetTail().y), CPoint(O + 12000, O));
    EXPECT_EQ(t->m_listPath.GetTail().nType, TPOINT_SMOOTH);
    // An unset longest stitch limits nothing.
    view->SetMaxStitchLength(0);
    ToolClick(CTPoint(O + 20000, O));
    EXPECT_EQ(CPoint(t->m_listPath.GetTail().x, t->m_listPath.GetTail().y), CPoint(O + 20000, O));
}

TEST_F(RunTool, NearlyMeetingEndsCloseALongerPathOnly)
{
    ASSERT_TRUE(Run(32870));
    // The last point is 400 from the first. The path closes and that point is merged into the
    // first, so four clicks leave three nodes and the first keeps its place and its corner.
    ToolClicks({CTPoint(O, O), CTPoint(O + 8000, O), CTPoint(O + 8000, O + 8000), CTPoint(O, O + 400)});
    KeyDown(VK_RETURN);
    CNrvPRun* run = Last();
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->IsClosed());
    ASSERT_EQ(run->GetPoints().GetCount(), 3);
    EXPECT_EQ(run->GetPoints().GetHead().nType, TPOINT_CORNER);
    EXPECT_EQ(CPoint(run->GetPoints().GetHead().x, run->GetPoints().GetHead().y), CPoint(O, O));

    // Two nodes 300 units apart stay a short open line.
    ToolClick(CTPoint(O, O + 20000), 1);
    // Closer together than the 400 that closed the path above, so it is the number of nodes and
    // not the distance that keeps this one open.
    ToolClick(CTPoint(O + 300, O + 20000));
    KeyDown(VK_SPACE);
    run = Last();
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->IsClosed());
    EXPECT_EQ(run->GetPoints().GetCount(), 2);
    EXPECT_EQ(Steps(), 2);
}

TEST_F(RunTool, IdleKeysAndStepBack)
{
    // An id unlike the tool being tested, so the last check can tell that Space really went to the
    // default tool.
    view->SetDefaultToolId(8);
    ASSERT_TRUE(Run(32872));
    KeyDown(VK_RETURN);  // idle Enter does nothing
    EXPECT_EQ(view->m_nCurToolId, 10);
    auto* t = ToolAs<CNrvTRun>();
    ToolClicks({CTPoint(O, O), CTPoint(O + 3000, O)});
    KeyDown(VK_BACK);
    EXPECT_EQ(t->m_listPath.GetCount(), 1);
    KeyDown(VK_DELETE);
    EXPECT_FALSE(t->IsInputBusy());
    ToolClicks({CTPoint(O, O), CTPoint(O + 3000, O)});
    KeyDown(VK_ESCAPE);  // during input: the path goes, the tool stays
    EXPECT_FALSE(t->IsInputBusy());
    EXPECT_EQ(view->m_nCurToolId, 10);
    EXPECT_EQ(Steps(), 0);
    KeyDown(VK_SPACE);  // idle Space returns to the default tool
    EXPECT_EQ(view->m_nCurToolId, 8);
}

TEST_F(RunTool, PreviewsDrawnTwiceLeaveTheWindowAsItWas)
{
    g_bRunShowCtrlPoint = 1;
    g_bInputEnExit = 1;
    ASSERT_TRUE(Run(32870));
    // The second pass builds on the first: it takes the path left there, ends it with Enter and
    // picks a start. The previews checked are thus a path in progress and the wait for the end
    // pick.
    for (int picked = 0; picked < 2; ++picked) {
        if (!picked) {
            Click(Px(O, O));
            Click(Px(O + 4000, O));
            // The right button adds a smooth node, so the path has a curve in it while control
            // points are switched on.
            Press(Px(O + 4000, O + 3000), Qt::NoModifier, Qt::RightButton);
            Release(Px(O + 4000, O + 3000), Qt::NoModifier, Qt::RightButton);
            Move(Px(O + 1000, O + 3000), Qt::NoModifier, Qt::NoButton);
        } else {
            KeyDown(VK_RETURN);
            ToolClick(CTPoint(O + 2000, O));
        }
        view->UpdateWindow();
        const QImage before = *view->GetSurfaceImage();
        {
            Context c(view);
            Tool()->DrawOverlay(&c.dp);
            EXPECT_FALSE(*view->GetSurfaceImage() == before) << picked;
            Tool()->DrawOverlay(&c.dp);
        }
        EXPECT_TRUE(*view->GetSurfaceImage() == before) << picked;
    }
}

}  // namespace
