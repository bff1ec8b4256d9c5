// The star and ring tools through their commands, the mouse and the keys.
#include "primitives/ring.h"
#include "primitives/star.h"
#include "quorith/lines.h"
#include "tools/tests/tool_test_support.h"
#include "tools/tool_star_ring.h"

namespace {

using namespace tooltest;

// Checks the star and ring tools step by step: centre first, then the axis points, then a key that
// finishes the figure. Presses are mostly handed straight to the tool at exact design points, so
// the resulting centres and axes can be compared to the unit. The tools' own flags show which
// steps are taken, and Backspace is expected to undo them from the last to the first. This helper
// reduces a point to x and y, so comparisons ignore whatever else a node carries.
CPoint Xy(CTPoint p) { return CPoint(p.x, p.y); }

class StarRingTools : public PointInputRoute {
protected:
    // Enter with the pointer at a design point, as the view passes it with a key.
    void EnterAt(CTPoint p, UINT key = VK_RETURN)
    {
        // Calls the tool directly rather than through the view, because the test has to choose the
        // pointer position that arrives with the key.
        Context c(view);
        c.dp.pt = p;
        c.dp.nChar = key;
        Tool()->OnKeyDown(&c.dp);
    }
};

TEST_F(StarRingTools, StarEnterMakesACircleOfTheClickedRadiusOnTheAxes)
{
    ASSERT_TRUE(Run(32884));
    ASSERT_EQ(view->m_nCurToolId, 16);
    const CTPoint c(O + 2000, O + 2000);
    ToolClick(c);
    // An offset of (600, 800) gives a radius of 1000. Enter without a second axis keeps only that
    // length: the axes come out at (1000, 0) and (0, -1000) from the centre, not in the clicked
    // direction.
    ToolClick(CTPoint(c.x + 600, c.y + 800));
    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* star = dynamic_cast<CNrvPStar*>(Last());
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(Xy(star->GetCenter()), Xy(c));
    EXPECT_EQ(Xy(star->GetAxis1()), CPoint(c.x + 1000, c.y));
    EXPECT_EQ(Xy(star->GetAxis2()), CPoint(c.x, c.y - 1000));
    EXPECT_EQ(Steps(), 1);

    // A clicked second axis is kept as it was clicked.
    ToolClick(c);
    ToolClick(CTPoint(c.x + 600, c.y + 800));
    // (400, -300) is at right angles to (600, 800), since 600*400 - 800*300 = 0, and is 500 long.
    // With both axes given, the first keeps its clicked direction.
    ToolClick(CTPoint(c.x + 400, c.y - 300));  // half a radius off the first axis
    KeyDown(VK_SPACE);
    ASSERT_EQ(S().m_listObject.GetCount(), 2);
    star = dynamic_cast<CNrvPStar*>(Last());
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(Xy(star->GetAxis1()), CPoint(c.x + 600, c.y + 800));
    EXPECT_NEAR(g_DistOfTwoPoint(star->GetCenter(), star->GetAxis2()), 500, 1.5);
    EXPECT_EQ(Steps(), 2);
}

TEST_F(StarRingTools, StarStepsBackWithBackspaceOnly)
{
    ASSERT_TRUE(Run(32884));
    auto* t = ToolAs<CNrvTStar>();
    ToolClick(CTPoint(O, O));
    ToolClick(CTPoint(O, O));  // on the centre: ignored
    EXPECT_FALSE(t->m_bFirstAxis);
    ToolClick(CTPoint(O + 1000, O));
    // Delete must leave the first axis in place; only the Backspace after it clears the flag. A
    // second Backspace takes back the centre before Escape leaves the tool.
    KeyDown(VK_DELETE);
    EXPECT_TRUE(t->m_bFirstAxis);
    KeyDown(VK_BACK);
    EXPECT_FALSE(t->m_bFirstAxis);
    KeyDown(VK_BACK);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, 52);
}

TEST_F(StarRingTools, RingOuterCircleByEnterThenInnerAsGiven)
{
    ASSERT_TRUE(Run(32989));
    ASSERT_EQ(view->m_nCurToolId, 39);
    auto* t = ToolAs<CNrvTRing>();
    const CTPoint c(O + 3000, O + 3000);
    ToolClick(c);
    ToolClick(CTPoint(c.x + 3000, c.y + 4000));
    // The pointer is placed 9000 away on purpose: Enter must ignore it and take the second axis
    // from the first, whose length is 5000 for (3000, 4000).
    EnterAt(CTPoint(c.x + 9000, c.y));  // the second axis: a circle
    EXPECT_TRUE(t->m_bOuterAxis2);
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    ToolClick(CTPoint(c.x + 1200, c.y + 1600));
    // The pointer sits on the centre, which would give an inner axis of no length if it were used.
    // The inner circle instead takes its radius from the click: (1200, 1600) is 2000 long.
    EnterAt(CTPoint(c.x, c.y));
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* ring = dynamic_cast<CNrvPRing*>(Last());
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(Xy(ring->GetCenter()), Xy(c));
    EXPECT_EQ(Xy(ring->GetAxis1()), CPoint(c.x + 3000, c.y + 4000));
    EXPECT_NEAR(g_DistOfTwoPoint(ring->GetCenter(), ring->GetAxis2()), 5000, 1.5);
    // The inner circle keeps its clicked direction.
    EXPECT_EQ(Xy(ring->GetAxisA2()), CPoint(c.x + 1200, c.y + 1600));
    EXPECT_NEAR(g_DistOfTwoPoint(c, ring->GetAxisB2()), 2000, 1.5);
    EXPECT_EQ(Steps(), 1);
    // Finishing the ring also resets the tool, so the next click begins a new figure.
    EXPECT_FALSE(t->m_bStarted);
}

TEST_F(StarRingTools, RingBackspaceClearsOneStepPerPress)
{
    ASSERT_TRUE(Run(32989));
    auto* t = ToolAs<CNrvTRing>();
    const CTPoint c(O, O);
    ToolClick(c);
    ToolClick(CTPoint(O + 4000, O));
    ToolClick(CTPoint(O, O + 2000));
    ToolClick(CTPoint(O + 1000, O));
    // Listed from the last step taken to the first. Each flag must be set just before its
    // Backspace and clear just after, which proves that one press undoes one step and in this
    // order.
    const int* flags[] = {&t->m_bInnerAxis1, &t->m_bOuterAxis2, &t->m_bOuterAxis1, &t->m_bStarted};
    for (const int* f : flags) {
        EXPECT_TRUE(*f);
        KeyDown(VK_BACK);
        EXPECT_FALSE(*f);
    }
    KeyDown(VK_DELETE);  // Delete does nothing here
    EXPECT_EQ(view->m_nCurToolId, 39);
    // An input made of clicks alone waits for a key.
    ToolClick(c);
    ToolClick(CTPoint(O + 4000, O));
    ToolClick(CTPoint(O, O + 2000));
    ToolClick(CTPoint(O + 1000, O));
    ToolClick(CTPoint(O, O + 500));
    // The fifth click supplies the last axis, but no object may exist until a key confirms it.
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    KeyDown(VK_SPACE);
    EXPECT_EQ(S().m_listObject.GetCount(), 1);
}

TEST_F(StarRingTools, PreviewsDrawnTwiceLeaveTheWindowAsItWas)
{
    for (UINT cmd : {32884u, 32989u}) {
        ASSERT_TRUE(Run(cmd));
        for (int step = 0; step < 3; ++step) {
            if (step == 0) {
                // Each step clicks where the pointer was left by the step before and then moves
                // on, so the preview is tested with one, two and three points given.
                ToolClick(CTPoint(O + 3000, O + 3000));
                Move(Px(O + 5000, O + 3500), Qt::NoModifier, Qt::NoButton);
            } else if (step == 1) {
                ToolClick(CTPoint(O + 5000, O + 3500));
                Move(Px(O + 3000, O + 5000), Qt::NoModifier, Qt::NoButton);
            } else {
                ToolClick(CTPoint(O + 3000, O + 5000));
                Move(Px(O + 4000, O + 3000), Qt::NoModifier, Qt::NoButton);
            }
            view->UpdateWindow();
            // Taken after the window has finished painting, with the preview already on it. One
            // more drawing must change this image and a second must restore it, so both tools have
            // to draw reversibly at every step.
            const QImage before = *view->GetSurfaceImage();
            {
                Context c(view);
                Tool()->DrawOverlay(&c.dp);
                EXPECT_FALSE(*view->GetSurfaceImage() == before) << cmd << " " << step;
                Tool()->DrawOverlay(&c.dp);
            }
            EXPECT_TRUE(*view->GetSurfaceImage() == before) << cmd << " " << step;
        }
        KeyDown(VK_ESCAPE);
    }
}

}  // namespace
