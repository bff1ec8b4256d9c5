// The fill outline tools through their commands, the mouse and the keys: centre line, complex
// fill and circle fill, the closing rule and the refusal of degenerate input.
#include "primitives/centric.h"
#include "primitives/circle.h"
#include "primitives/complex.h"
#include "tools/outline_input_tools.h"
#include "tools/tests/tool_test_support.h"

namespace {

using namespace tooltest;

// Fixture for the tests that go through the window: Clicks turns design points into pixels and
// sends them one by one, Enter or Space moves the tool from stage to stage, and Objects then shows
// what reached the design. Each test checks the undo steps or the tool's own lists as well, so an
// object that appears without its step, or a tool left half busy, is noticed.
class InputTools : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        view->SetZoom(4, 0);
    }
    // Copies the pointers in list order, so index 0 is the object added first. The vector doesn't
    // follow later changes; call it again after a command that may have replaced an object.
    std::vector<CNrvPrimitive*> Objects()
    {
        std::vector<CNrvPrimitive*> v;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;)
            v.push_back(static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p)));
        return v;
    }
    void Clicks(std::initializer_list<CTPoint> pts)
    {
        for (const CTPoint& p : pts) Click(Px(p));
    }
};

// Calls the rule directly on a list, without view or tool. The limit is strict: a gap of 499
// closes, 500 stays open, and a gap of 0 closes too.
TEST(ClosingRule, EndsNearerThan500UnitsClose)
{
    struct Case {
        int lastX;
        int closed;
    } cases[] = {{499, 1}, {500, 0}, {0, 1}};
    for (const Case& c : cases) {
        CList<CTPoint, CTPoint> control;
        // The start is both smooth and selected, so the checks can tell a changed type from a kept
        // selection flag.
        control.AddTail(CTPoint(0, 0, TPOINT_SMOOTH, 1));
        control.AddTail(CTPoint(300, 800));
        // The last point shares the start's y, which makes lastX the whole distance between the
        // two ends.
        control.AddTail(CTPoint(c.lastX, 0));
        EXPECT_EQ(g_ApplyClosingRule(control), c.closed) << c.lastX;
        // Closing drops the last point, since the start takes its place: three points become two.
        ASSERT_EQ(control.GetCount(), c.closed ? 2 : 3);
        // The first point stays where it was; closed, it becomes a corner and keeps its selection.
        EXPECT_EQ(control.GetHead().x, 0);
        EXPECT_EQ(control.GetHead().nType, c.closed ? TPOINT_CORNER : TPOINT_SMOOTH);
        EXPECT_EQ(control.GetHead().bSelect, 1);
    }
}

// The first Enter ends the line and records nothing; the second skips the width line and builds
// the object with the width already set.
TEST_F(InputTools, CentreLineWithTwoEntersKeepsTheWidth)
{
    // A value set by the test itself, so any overwriting on the way would show in the last width
    // check.
    S().m_DefFillType.m_InputCenterC.m_nWidth = 450;
    ASSERT_TRUE(Run(32868));
    ASSERT_EQ(view->m_nCurToolId, 8);
    Clicks({CTPoint(O, O), CTPoint(O + 3000, O + 500), CTPoint(O + 6000, O)});
    EXPECT_EQ(Tool()->IsInputBusy(), 1);
    KeyDown(VK_RETURN);
    EXPECT_EQ(Steps(), 0);
    KeyDown(VK_RETURN);
    ASSERT_EQ(Objects().size(), 1u);
    auto* c = dynamic_cast<CNrvPCentric*>(Objects()[0]);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsSelected());
    // The ends lie 6000 units apart, far beyond the 500 of the closing rule.
    EXPECT_EQ(c->IsClosed(), 0);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(S().m_DefFillType.m_InputCenterC.m_nWidth, 450);
    EXPECT_EQ(Tool()->IsInputBusy(), 0);
}

TEST_F(InputTools, CentreLineEndingNearItsStartIsClosed)
{
    ASSERT_TRUE(Run(32868));
    // 25 units to the pixel: 475 closes, 500 stays open.
    for (int gap : {475, 500}) {
        // The last click is on the start's row, so the gap is the full distance: 475 is 19 pixels
        // and 500 is 20, the nearest pair on either side of the limit.
        Clicks({CTPoint(O, O), CTPoint(O + 3000, O + 3000), CTPoint(O + 6000, O), CTPoint(O + gap, O)});
        KeyDown(VK_RETURN);
        // Space completes the width stage here just as a second Enter does.
        KeyDown(VK_SPACE);
    }
    ASSERT_EQ(Objects().size(), 2u);
    auto* closed = dynamic_cast<CNrvPCentric*>(Objects()[0]);
    auto* open = dynamic_cast<CNrvPCentric*>(Objects()[1]);
    ASSERT_TRUE(closed && open);
    EXPECT_EQ(closed->IsClosed(), 1);
    // Four clicks leave three points when closed, because the end point is dropped, and four when
    // open.
    EXPECT_EQ(closed->GetCentreLine().GetCount(), 3);
    EXPECT_EQ(open->IsClosed(), 0);
    EXPECT_EQ(open->GetCentreLine().GetCount(), 4);
}

TEST_F(InputTools, WidthLineSetsTheWidthAndShowsItsLength)
{
    ASSERT_TRUE(Run(32868));
    Clicks({CTPoint(O, O), CTPoint(O + 5000, O)});
    KeyDown(VK_RETURN);
    Click(Px(O + 1000, O + 1000));
    Move(Px(O + 1000, O + 3500), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(view->m_tip.m_strText1, QStringLiteral("2.50 mm"));
    g_bUseInchSize = 1;
    // The same move is sent again so that the tip is written in the new unit: 2.5 / 25.4 = 0.098,
    // shown as 0.10.
    Move(Px(O + 1000, O + 3500), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(view->m_tip.m_strText1, QStringLiteral("0.10 inch"));
    // The flag is global and has to be put back for whatever runs next; the EXPECT above doesn't
    // stop the test, so this line is reached even when it fails.
    g_bUseInchSize = 0;
    // A second click on the first is ignored.
    Click(Px(O + 1000, O + 1000));
    EXPECT_EQ(Steps(), 0);
    Click(Px(O + 1000, O + 3500));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(S().m_DefFillType.m_InputCenterC.m_nWidth, 250);
}

TEST_F(InputTools, CentreLineRefusalsAddNothingAndLetNoExceptionOut)
{
    ASSERT_TRUE(Run(32868));
    // Two clicks on one point: the object refuses such a line.
    Clicks({CTPoint(O, O), CTPoint(O, O)});
    // Both Enters sit inside the check because the refusal may surface at either stage.
    EXPECT_NO_THROW({
        KeyDown(VK_RETURN);
        KeyDown(VK_RETURN);
    });
    EXPECT_EQ(Objects().size(), 0u);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Tool()->IsInputBusy(), 0);
}

// Fails at the moment the object is built, whatever the input, which lets a test reach that path
// with a perfectly good line. The throw doesn't return, so the override needs no return value.
class RefusingCentric : public CNrvTCentric {
public:
    using CNrvTCentric::CNrvTCentric;

protected:
    CNrvPrimitive* BuildObject(CNrvStyle*) override { AfxThrowInvalidArgException(); }
};

TEST_F(InputTools, AConstructorThatRefusesLeavesDesignAndUndoAsTheyWere)
{
    // An object already in the design shows that the failed build neither removes it nor adds a
    // second one.
    AddCurve(Box(O, O, 1000, 1000));
    // The swap comes before the command selects tool 8, so the view makes the replacement current
    // and not a pointer to the deleted tool.
    delete view->m_pTools[8];
    view->m_pTools[8] = new RefusingCentric(view);
    ASSERT_TRUE(Run(32868));
    Clicks({CTPoint(O, O), CTPoint(O + 4000, O + 2000)});
    EXPECT_NO_THROW({
        KeyDown(VK_RETURN);
        KeyDown(VK_RETURN);
    });
    EXPECT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Tool()->IsInputBusy(), 0);
    // The clicked points must go as well, or the next outline would start with them.
    EXPECT_EQ(static_cast<CNrvTCentric*>(Tool())->m_listNodes.GetCount(), 0);
}

// With no points entered there is nothing to finish, so Enter switches to tool 14 and keeps 8 as
// the default tool, the one to come back to.
TEST_F(InputTools, CentreLineEnterWhileIdleGoesToManualStitchAndBack)
{
    ASSERT_TRUE(Run(32868));
    KeyDown(VK_RETURN);
    EXPECT_EQ(view->m_nCurToolId, 14);
    EXPECT_EQ(view->m_nDefaultToolId, 8);
}

TEST_F(InputTools, ComplexBackspaceAfterEnterReopensTheOutline)
{
    ASSERT_TRUE(Run(32864));
    ASSERT_EQ(view->m_nCurToolId, 6);
    auto* t = ToolAs<CNrvTComplex>();
    Clicks({CTPoint(O, O), CTPoint(O + 4000, O), CTPoint(O + 4000, O + 3000), CTPoint(O, O + 3000)});
    KeyDown(VK_RETURN);
    ASSERT_EQ(t->m_listOutlines.GetCount(), 1);
    EXPECT_EQ(t->m_listNodes.GetCount(), 0);
    KeyDown(VK_BACK);
    EXPECT_EQ(t->m_listOutlines.GetCount(), 0);
    // Backspace does two things at once: it moves the finished outline back to the nodes and drops
    // its last point, so four corners become three.
    ASSERT_EQ(t->m_listNodes.GetCount(), 3);
    EXPECT_EQ(t->m_listNodes.GetTail().y, O + 3000);
    EXPECT_EQ(t->m_listNodes.GetTail().x, O + 4000);
    // Closed again, a hole, then Enter, Enter: one complex fill with two outlines.
    Click(Px(O, O + 3000));
    KeyDown(VK_RETURN);
    Clicks({CTPoint(O + 1000, O + 1000), CTPoint(O + 2000, O + 1000), CTPoint(O + 2000, O + 2000)});
    KeyDown(VK_RETURN);
    KeyDown(VK_RETURN);
    // With no open nodes, Enter ends the outline stage instead of closing another outline; only
    // the Enter after it builds the fill.
    EXPECT_EQ(t->m_nPhase, 2);
    KeyDown(VK_RETURN);
    ASSERT_EQ(Objects().size(), 1u);
    auto* fill = dynamic_cast<CNrvPComplex*>(Objects()[0]);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetLines().GetCount(), 2);
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(t->m_listOutlines.IsEmpty());
}

TEST_F(InputTools, ComplexCommandFromTheSelectToolExtendsTheSelectedFill)
{
    ASSERT_TRUE(Run(32864));
    Clicks({CTPoint(O, O), CTPoint(O + 4000, O), CTPoint(O + 4000, O + 3000), CTPoint(O, O + 3000)});
    KeyDown(VK_RETURN);
    KeyDown(VK_RETURN);
    KeyDown(VK_RETURN);
    ASSERT_EQ(Objects().size(), 1u);
    auto* fill = dynamic_cast<CNrvPComplex*>(Objects()[0]);
    ASSERT_NE(fill, nullptr);
    // Making the first fill has already recorded a step, so the extension is counted from here.
    const int steps = Steps();

    ASSERT_TRUE(Run(32850));
    fill->SetSelected(1);
    ASSERT_TRUE(Run(32864));
    auto* t = ToolAs<CNrvTComplex>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_bExtending, 1);
    // The fill's existing outline is loaded into the tool, so the next clicks add a hole to it.
    EXPECT_EQ(t->m_listOutlines.GetCount(), 1);
    Clicks({CTPoint(O + 1000, O + 1000), CTPoint(O + 2000, O + 1000), CTPoint(O + 2000, O + 2000)});
    KeyDown(VK_RETURN);
    // The second Enter already finishes here; a new fill needs a third one.
    KeyDown(VK_RETURN);
    EXPECT_EQ(Steps(), steps + 1);
    ASSERT_EQ(Objects().size(), 1u);
    // Fetched anew, since the extended fill may be a different object from the one the old pointer
    // names.
    auto* now = dynamic_cast<CNrvPComplex*>(Objects()[0]);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetLines().GetCount(), 2);
    EXPECT_EQ(t->m_bExtending, 0);

    // The twin command in the same state starts a new outline.
    ASSERT_TRUE(Run(32850));
    now->SetSelected(1);
    ASSERT_TRUE(Run(32865));
    ASSERT_EQ(view->m_nCurToolId, 6);
    EXPECT_EQ(t->m_bExtending, 0);
    EXPECT_TRUE(t->m_listOutlines.IsEmpty());
    EXPECT_EQ(t->m_nPhase, 0);
}

// A second click on the centre would give a radius of 0 and is ignored. The click at (3000, 4000)
// gives a radius of 5000, and Enter without a second axis uses it for both axes.
TEST_F(InputTools, CircleIgnoresACentreClickAndMakesATrueCircleOnEnter)
{
    ASSERT_TRUE(Run(32987));
    ASSERT_EQ(view->m_nCurToolId, 38);
    auto* t = ToolAs<CNrvTCircle>();
    Click(Px(O, O));
    Click(Px(O, O));
    EXPECT_EQ(t->m_bFirstAxis, 0);
    Click(Px(O + 3000, O + 4000));
    EXPECT_EQ(t->m_bFirstAxis, 1);
    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* c = dynamic_cast<CNrvPCircle*>(S().m_listObject.GetHead());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetCenter(), CTPoint(O, O));
    // Only the distance of the click counts: the first axis is laid along x, not towards the
    // clicked point.
    EXPECT_EQ(c->GetAxis1(), CTPoint(O + 5000, O));
    EXPECT_EQ(c->GetAxis2(), CTPoint(O, O - 5000));
    EXPECT_EQ(Steps(), 1);
}

TEST_F(InputTools, PreviewsDrawnTwiceLeaveTheWindowAsItWas)
{
    ASSERT_TRUE(Run(32864));
    Clicks({CTPoint(O, O), CTPoint(O + 4000, O), CTPoint(O + 4000, O + 3000)});
    Move(Px(O + 1000, O + 3000), Qt::NoModifier, Qt::NoButton);
    // Pending painting is carried out first, so that it can't slip in between the two pictures
    // compared.
    view->UpdateWindow();
    const QImage before = *view->GetSurfaceImage();
    {
        Context c(view);
        Tool()->DrawOverlay(&c.dp);
        // Without this check an overlay that draws nothing would pass as well.
        EXPECT_FALSE(*view->GetSurfaceImage() == before);
        Tool()->DrawOverlay(&c.dp);
    }
    EXPECT_TRUE(*view->GetSurfaceImage() == before);
}

}  // namespace
