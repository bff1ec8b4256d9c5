// The column tools through their commands, the mouse and the keys.
#include <QImage>

#include <array>
#include <cmath>
#include <cstdlib>

#include "primitives/oppoiste.h"
#include "primitives/twain.h"
#include "quorith/lines.h"
#include "tools/tests/tool_test_support.h"
#include "tools/tool_columns.h"

namespace {

using namespace tooltest;

// The nodes of a rail without its cubic control points.
std::vector<CTPoint> Nodes(CList<CTPoint, CTPoint>& rail)
{
    // Taking points off the rail yields end nodes and turning points alone, so a side entered with
    // three clicks counts as three however many control points the curve between them needed.
    std::vector<CTPoint> v;
    for (POSITION p = rail.GetHeadPosition(); p;) {
        const CTPoint t = rail.GetNext(p);
        if (t.nType != TPOINT_CONTROL) v.push_back(t);
    }
    return v;
}

// Puts three process-wide input settings at known values before a test and gives the old values
// back afterwards, so that a test which switches the rung limit or the direction lines on does not
// change how later tests in the same program behave.
class ColumnTools : public PointInputRoute {
protected:
    void SetUp() override
    {
        PointInputRoute::SetUp();
        // TearDown reads these back by index: 0 is the limit switch, 1 the limit itself, 2 the
        // direction line switch. A change of order here has to be made there too.
        saved = {g_bLimitInputABC, g_nLimitInputABC, g_bInputBOfDirection};
        g_bLimitInputABC = 0;
        g_nLimitInputABC = 500;
        g_bInputBOfDirection = 0;
    }
    void TearDown() override
    {
        g_bLimitInputABC = saved[0];
        g_nLimitInputABC = saved[1];
        g_bInputBOfDirection = saved[2];
        PointInputRoute::TearDown();
    }
    std::array<int, 3> saved{};
};

TEST_F(ColumnTools, OppositeSidesMakeAColumnFromThreeRungs)
{
    // An open split at O + 2000 from x = O to O + 9000, so it crosses the whole area entered
    // below. It is put into the design before the column exists, and the finished column is
    // expected to hold one defined split.
    auto* split = new CDefinedSplit;
    split->m_listPoint.AddTail(CTPoint(O, O + 2000));
    split->m_listPoint.AddTail(CTPoint(O + 9000, O + 2000));
    split->m_bClosed = 0;
    S().m_listDefinedSplit.AddTail(split);

    ASSERT_TRUE(Run(32860));
    ASSERT_EQ(view->m_nCurToolId, 4);
    auto* t = ToolAs<CNrvTOpposite>();
    RightClick(CTPoint(O, O));  // the first point of a side is a corner from either button
    RightClick(CTPoint(O, O + 3000));
    // Points go to the two sides in turn: the first, third and fifth make rail 1, the second,
    // fourth and sixth rail 2. The right click that follows is the fourth point and so the middle
    // node of rail 2, expected to be smooth where the first points are corners.
    Click(Px(O + 4000, O - 500));
    RightClick(CTPoint(O + 4000, O + 3500));
    Click(Px(O + 8000, O));
    KeyDown(VK_RETURN);  // five points: an unfinished rung
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    EXPECT_EQ(t->m_nCount, 5);
    // The refused Enter kept the five points, so this one click completes the third rung and the
    // next Enter can make the column.
    Click(Px(O + 8000, O + 3000));
    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* col = dynamic_cast<CNrvPOppoiste*>(Last());
    ASSERT_NE(col, nullptr);
    const std::vector<CTPoint> r1 = Nodes(col->GetRail1()), r2 = Nodes(col->GetRail2());
    ASSERT_EQ(r1.size(), 3u);
    ASSERT_EQ(r2.size(), 3u);
    EXPECT_EQ(r1.front().nType, TPOINT_CORNER);
    EXPECT_EQ(r2.front().nType, TPOINT_CORNER);
    EXPECT_EQ(r2[1].nType, TPOINT_SMOOTH);
    EXPECT_EQ(CPoint(r2.back().x, r2.back().y), CPoint(O + 8000, O + 3000));
    EXPECT_EQ(col->GetDefinedSplits().GetCount(), 1);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Selected().size(), 1u);
    EXPECT_FALSE(t->IsInputBusy());
}

TEST_F(ColumnTools, WidthLimitEndsARungAtTheLimitAfterTheCtrlSnap)
{
    // The fixture left the limit at 500, and the rungs below come out 5000 design units long: one
    // unit of the setting stands for ten design units.
    g_bLimitInputABC = 1;
    ASSERT_TRUE(Run(32860));
    auto* t = ToolAs<CNrvTOpposite>();
    ToolClick(CTPoint(O, O));
    // 8 mm, 10 degrees off the axis: Ctrl turns it onto 15 degrees, the limit shortens it.
    const CTPoint far(O + (int)std::lround(8000 * std::cos(M_PI / 18)), O - (int)std::lround(8000 * std::sin(M_PI / 18)));
    {
        // Ctrl reads as held just while this object lives. The block ends before the next rungs,
        // which would otherwise be turned as well.
        CKeyStateOverride ctrl({VK_CONTROL});
        ToolClick(far);
    }
    const CTPoint end = t->m_listRail2.GetTail();
    EXPECT_NEAR(g_DistOfTwoPoint(CTPoint(O, O), end), 5000, 1.0);
    // Design y grows downward, so it is negated to get the usual counter-clockwise angle. The
    // click was at 10 degrees and the rung must lie at M_PI / 12, which is 15 degrees.
    EXPECT_NEAR(std::atan2(-(double)(end.y - O), end.x - O), M_PI / 12, 0.001);
    // Within the limit nothing changes; the limit measures every rung from the first side.
    ToolClick(CTPoint(O + 3000, O + 4000));
    // This rung is 8000 long, from O + 4000 to O + 12000, and must be cut to 5000. The length is
    // taken from the rung's own first point, not from the end of the rung before.
    ToolClick(CTPoint(O + 3000, O + 12000));
    EXPECT_NEAR(g_DistOfTwoPoint(CTPoint(O + 3000, O + 4000), t->m_listRail2.GetTail()), 5000, 1.0);
    // A limit of 0 limits nothing.
    g_nLimitInputABC = 0;
    // The limit switch is still on here, so it is the zero value alone that lets the 9000 long
    // rung through uncut.
    ToolClick(CTPoint(O + 6000, O));
    ToolClick(CTPoint(O + 6000, O + 9000));
    EXPECT_EQ(CPoint(t->m_listRail2.GetTail().x, t->m_listRail2.GetTail().y), CPoint(O + 6000, O + 9000));
}

TEST_F(ColumnTools, OppositeStepsBackAndIdleKeysHandOverToTheRunTools)
{
    ASSERT_TRUE(Run(32860));
    auto* t = ToolAs<CNrvTOpposite>();
    Clicks({CTPoint(O, O), CTPoint(O, O + 3000), CTPoint(O + 4000, O)});
    // Of three points, two are on rail 1 and one on rail 2. Stepping back takes the newest, so one
    // is left on each side.
    KeyDown(VK_BACK);
    EXPECT_EQ(t->m_listRail1.GetCount(), 1);
    EXPECT_EQ(t->m_listRail2.GetCount(), 1);
    // Delete steps back just as Backspace does: the two presses take one each of the two points
    // left, after which the tool is idle.
    KeyDown(VK_DELETE);
    KeyDown(VK_BACK);
    EXPECT_FALSE(t->IsInputBusy());
    KeyDown(VK_BACK);  // nothing entered: nothing happens
    Clicks({CTPoint(O, O), CTPoint(O, O + 3000)});
    KeyDown(VK_ESCAPE);  // during input the points go and the tool stays
    EXPECT_FALSE(t->IsInputBusy());
    EXPECT_EQ(view->m_nCurToolId, 4);

    // With nothing entered, Space moves on to run tool 9 and records the column tool as the
    // default tool. That record is what the next Space goes back to.
    KeyDown(VK_SPACE);
    EXPECT_EQ(view->m_nCurToolId, 9);
    EXPECT_EQ(view->m_nDefaultToolId, 4);
    KeyDown(VK_SPACE);  // the idle run tool returns
    EXPECT_EQ(view->m_nCurToolId, 4);
    KeyDown(VK_RETURN);
    EXPECT_EQ(view->m_nCurToolId, 14);

    ASSERT_TRUE(Run(32862));
    ASSERT_EQ(view->m_nCurToolId, 5);
    KeyDown(VK_SPACE);
    EXPECT_EQ(view->m_nCurToolId, 9);
    EXPECT_EQ(view->m_nDefaultToolId, 5);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, 52);
}

TEST_F(ColumnTools, TwoSidesWithDirectionLines)
{
    // Adds a third stage to the input. m_nStep is 1 while the first side is entered, 2 for the
    // second side, 3 for direction lines, and 0 again once the column is made.
    g_bInputBOfDirection = 1;
    ASSERT_TRUE(Run(32862));
    auto* t = ToolAs<CNrvTTwain>();
    Clicks({CTPoint(O, O), CTPoint(O + 4000, O - 1000), CTPoint(O + 8000, O)});
    KeyDown(VK_RETURN);
    EXPECT_EQ(t->m_nStep, 2);
    // Backspace with the second side still empty goes back and takes the first side's last node.
    KeyDown(VK_BACK);
    EXPECT_EQ(t->m_nStep, 1);
    EXPECT_EQ(t->m_listRail1.GetCount(), 2);
    // Puts back the node that Backspace took, so the first side has three nodes again for the
    // count at the end. Space then closes the side as Enter did before.
    ToolClick(CTPoint(O + 8000, O));
    KeyDown(VK_SPACE);
    RightClick(CTPoint(O, O + 3000));
    RightClick(CTPoint(O + 4000, O + 4000));
    Click(Px(O + 8000, O + 3000));
    EXPECT_EQ(t->m_listRail2.GetHead().nType, TPOINT_CORNER);
    KeyDown(VK_RETURN);
    ASSERT_EQ(t->m_nStep, 3);
    // One line across both sides is kept, one reaching only the first side is dropped.
    ToolClick(CTPoint(O + 2000, O - 1500));
    ToolClick(CTPoint(O + 2500, O + 5000));
    ToolClick(CTPoint(O + 6000, O - 1500));
    ToolClick(CTPoint(O + 6000, O + 1000));
    // The list holds points, two to a line, so 2 means one line. The line at x = O + 6000 stopped
    // at O + 1000, short of the second side near O + 3000, and left neither of its points behind.
    EXPECT_EQ(t->m_listDirLines.GetCount(), 2);
    // With Ctrl the second end turns onto a 15-degree ray from the first.
    {
        CKeyStateOverride ctrl({VK_CONTROL});
        ToolClick(CTPoint(O + 5000, O - 1500));
        ToolClick(CTPoint(O + 6200, O + 5000));
    }
    ASSERT_EQ(t->m_listDirLines.GetCount(), 4);
    // Index 2 counts from zero and is the start of the second line, after the two points of the
    // first.
    const CTPoint a = t->m_listDirLines.GetAt(t->m_listDirLines.FindIndex(2));
    const CTPoint b = t->m_listDirLines.GetTail();
    EXPECT_EQ(CPoint(a.x, a.y), CPoint(O + 5000, O - 1500));
    // The unturned end would lie at about -79.5 degrees, 4.5 away from the nearest multiple of 15,
    // and would fail the check. On a ray such as -75 the remainder is 0.
    const double deg = std::atan2(-(double)(b.y - a.y), b.x - a.x) * 180 / M_PI;
    EXPECT_NEAR(deg - 15 * std::round(deg / 15), 0, 0.5);

    view->UpdateWindow();
    // Keeps a picture of the input stage for a person to look at. An unset or empty variable falls
    // back to /tmp, and the test does not depend on whether saving worked.
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    view->GetSurfaceImage()->save(QString(dir && *dir ? dir : "/tmp") + "/two_side_column_input.png");

    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* col = dynamic_cast<CNrvPTwain*>(Last());
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(Nodes(col->GetRail1()).size(), 3u);
    EXPECT_EQ(Nodes(col->GetRail2()).size(), 3u);
    EXPECT_GE(col->GetDirLines().GetCount(), 2);
    EXPECT_TRUE(col->IsSelected());
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(t->m_nStep, 0);
}

TEST_F(ColumnTools, TwoSidesNeedTwoNodesOnEachSide)
{
    ASSERT_TRUE(Run(32862));
    auto* t = ToolAs<CNrvTTwain>();
    Click(Px(O, O));
    // One node does not make a side, so Enter leaves the stage as it is and keeps the node. The
    // second side is held to the same rule below, where the stage stays at 2 and no object
    // appears.
    KeyDown(VK_RETURN);
    EXPECT_EQ(t->m_nStep, 1);
    Click(Px(O + 6000, O));
    KeyDown(VK_RETURN);
    Click(Px(O, O + 3000));
    KeyDown(VK_RETURN);
    EXPECT_EQ(t->m_nStep, 2);
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    Click(Px(O + 6000, O + 3000));
    KeyDown(VK_RETURN);  // without direction lines the second Enter finishes
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    EXPECT_EQ(dynamic_cast<CNrvPTwain*>(Last())->GetDirLines().GetCount(), 0);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(ColumnTools, PreviewsDrawnTwiceLeaveTheWindowAsItWas)
{
    g_bInputBOfDirection = 1;
    // Drawing the overlay once must change the window and drawing it again must undo that. The
    // first check matters: an overlay that drew nothing would pass the second one by itself.
    const auto drawnTwice = [&](const char* what) {
        view->UpdateWindow();
        const QImage before = *view->GetSurfaceImage();
        {
            Context c(view);
            Tool()->DrawOverlay(&c.dp);
            EXPECT_FALSE(*view->GetSurfaceImage() == before) << what;
            Tool()->DrawOverlay(&c.dp);
        }
        EXPECT_TRUE(*view->GetSurfaceImage() == before) << what;
    };
    ASSERT_TRUE(Run(32860));
    Clicks({CTPoint(O, O), CTPoint(O, O + 3000), CTPoint(O + 4000, O)});
    RightClick(CTPoint(O + 4000, O + 3000));
    Click(Px(O + 8000, O));
    // A move without a button gives the preview a pointer to reach for. With five points entered,
    // the third rung still lacks its second end, which is the state being drawn.
    Move(Px(O + 8000, O + 2500), Qt::NoModifier, Qt::NoButton);
    drawnTwice("opposite");
    KeyDown(VK_ESCAPE);

    ASSERT_TRUE(Run(32862));
    Clicks({CTPoint(O, O), CTPoint(O + 8000, O)});
    KeyDown(VK_RETURN);
    Move(Px(O + 500, O + 3000), Qt::NoModifier, Qt::NoButton);
    drawnTwice("second side empty");
    Clicks({CTPoint(O, O + 3000), CTPoint(O + 8000, O + 3000)});
    KeyDown(VK_RETURN);
    ToolClick(CTPoint(O + 3000, O - 1000));
    ToolClick(CTPoint(O + 3000, O + 4000));
    // A third click begins a second direction line, so the preview has one finished line and one
    // whose end follows the pointer.
    ToolClick(CTPoint(O + 5000, O - 1000));
    Move(Px(O + 5500, O + 4000), Qt::NoModifier, Qt::NoButton);
    drawnTwice("direction lines");
}

}  // namespace
