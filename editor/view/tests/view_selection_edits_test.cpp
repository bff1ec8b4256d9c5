// Commands that change the selected objects, reached as the user reaches them: the menu commands,
// the keys of the window, the position and size bar and the reshape tool's node commands.
#include <QTest>

#include <cmath>
#include <vector>

#include "model/tests/style_test_support.h"
#include "primitives/run_object.h"
#include "tools/tests/tool_test_support.h"

using namespace tooltest;

namespace {

// Each case builds a few runs or curves, selects some of them, fires a command, key or bar
// message, and compares the objects, the stitch order or the defaults with what was read
// beforehand. The fixture starts every case in the same work mode with the selection tool active,
// and its helpers set up the selection and measure positions in design units, a thousandth of a
// millimetre each.
class SelectionEdits : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        g_nWorkMode = 100;
        view->SelectSelectionTool();
    }
    CNrvPRun* Run2(int x, int y, int dx = 4000, int dy = 0)
    {
        return AddRun(Points({CTPoint(x, y), CTPoint(x + dx, y + dy)}));
    }
    void SelectOnly(std::initializer_list<CNrvPrimitive*> objects)
    {
        // Earlier selections are dropped first, so exactly the listed objects remain. The flags
        // are set object by object, and the selection rectangle is then brought up to date for the
        // code that reads it.
        S().DeselectAll();
        for (CNrvPrimitive* o : objects) o->SetSelected(1);
        S().UpdateSelectionRect();
    }
    static CPoint Centre(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // The window shows the middle of the object.
    bool Shown(CNrvPrimitive* o)
    {
        const CRect b = Bounds(o);
        // Only the centre has to be inside the viewport; an object whose ends stick out still
        // counts as shown.
        return view->viewport()->rect().contains(Px(Centre(b).x, Centre(b).y));
    }
};

// ---- generate stitches ----------------------------------------------------------------------------

TEST_F(SelectionEdits, ObjectSwitchedOnAloneReturnsAfterTheNearestEarlierObjectStillSewn)
{
    std::vector<CNrvPRun*> o;
    for (int i = 0; i < 4; ++i) o.push_back(Run2(O, O + 1000 * i));
    // The order is recorded while all four objects are sewn, so the later expectations are picks
    // from this list and need no knowledge of the values in it.
    const std::vector<int> all = modeltest::StitchOrder(S());
    ASSERT_EQ(all.size(), 4u);

    // The second and third switched off together, then only the third switched on again.
    SelectOnly({o[1], o[2]});
    ASSERT_TRUE(Run(32911));
    ASSERT_FALSE(o[2]->IsGenerated());
    EXPECT_EQ(modeltest::StitchOrder(S()), (std::vector<int>{all[0], all[3]}));
    SelectOnly({o[2]});
    // The same command that switched the pair off now switches one back on. Its direct predecessor
    // o[1] is still off, so the place to return to is after o[0] and before o[3], not at the end.
    ASSERT_TRUE(Run(32911));
    EXPECT_TRUE(o[2]->IsGenerated());
    EXPECT_EQ(modeltest::StitchOrder(S()), (std::vector<int>{all[0], all[2], all[3]}));
    EXPECT_TRUE(modeltest::LinksConsistent(S()));
}

// ---- position and size bar ------------------------------------------------------------------------

TEST_F(SelectionEdits, SizeTypedIntoTheBarGrowsTheSelectionAboutItsCentre)
{
    CNrvPRun* run = Run2(O, O, 4000, 2000);
    CNrvPCloseCurve* box = AddCurve(Box(O + 1000, O + 3000, 2000, 1000));
    SelectOnly({run, box});
    SELECTION_SIZE_INFO info;
    S().GetSelectionSizeInfo(info);
    const CPoint centre = Centre(CRect(S().m_rcSelect));

    // Enter in the bar with a width and a height half as large again (hundredths of a millimetre).
    frame.bar.nWidth = info.nWidth * 3 / 2;
    frame.bar.nHeight = info.nHeight * 3 / 2;
    frame.bar.nCentreX = info.nCentreX;
    frame.bar.nCentreY = info.nCentreY;
    view->OnViewMessage(WM_SIZEBAR_APPLY, 0, 0);
    EXPECT_EQ(LastOp(), 32);
    const CRect after(S().m_rcSelect);
    // The bar counts hundredths of a millimetre and the rectangle thousandths, so the factor is
    // 1.5 times 10. A width of 400 in the bar becomes 600, which is 6000 design units, or 400 *
    // 15. The tolerance leaves room for rounding.
    EXPECT_NEAR(after.Width(), info.nWidth * 15, 20);
    EXPECT_NEAR(after.Height(), info.nHeight * 15, 20);
    EXPECT_NEAR(Centre(after).x, centre.x, 10);
    EXPECT_NEAR(Centre(after).y, centre.y, 10);
}

// ---- arrow keys -----------------------------------------------------------------------------------

TEST_F(SelectionEdits, EachArrowKeyMovesTheSelectionItsWay)
{
    CNrvPCloseCurve* box = AddCurve(Box(O, O, 2000, 1000));
    SelectOnly({box});
    struct Case {
        Qt::Key key;
        int dx, dy;  // sign of the move in design units, y downwards
    };
    for (const Case c : {Case{Qt::Key_Left, -1, 0}, Case{Qt::Key_Up, 0, -1}, Case{Qt::Key_Right, 1, 0},
                         Case{Qt::Key_Down, 0, 1}}) {
        SCOPED_TRACE(c.key);
        // The box is not put back between keys, so each move is measured from where the previous
        // key left it.
        const CRect before = Bounds(box);
        const int steps = Steps();
        QTest::keyClick(view, c.key);
        EXPECT_EQ(Steps(), steps + 1);
        const CRect after = Bounds(box);
        EXPECT_EQ(after.Size(), before.Size());
        const int mx = after.left - before.left, my = after.top - before.top;
        // This reduces the distance to its sign, so -40 gives -1 and 0 stays 0. The axis that
        // should not move is checked too, while the length of a step is left open.
        EXPECT_EQ((mx > 0) - (mx < 0), c.dx) << mx;
        EXPECT_EQ((my > 0) - (my < 0), c.dy) << my;
    }
}

// ---- Tab stepping ---------------------------------------------------------------------------------

TEST_F(SelectionEdits, TabAndShiftTabBringTheNewSelectionIntoTheWindow)
{
    view->SetZoom(4, 0);
    CNrvPRun* a = Run2(O, O);
    CNrvPRun* b = Run2(O + 200000, O + 150000);  // 20 cm away: off the window while a is shown
    SelectOnly({a});
    // Selecting through the helper does not scroll, so the window is placed on a here. Unless b
    // starts outside it, finding b shown after Tab would prove nothing.
    view->ScrollToSelection();
    ASSERT_TRUE(Shown(a));
    ASSERT_FALSE(Shown(b));
    ASSERT_TRUE(Run(33387));  // Tab
    ASSERT_TRUE(b->IsSelected());
    EXPECT_TRUE(Shown(b));
    ASSERT_TRUE(Run(33385));  // Shift+Tab
    ASSERT_TRUE(a->IsSelected());
    EXPECT_TRUE(Shown(a));
}

// ---- attributes and head and tail -----------------------------------------------------------------

TEST_F(SelectionEdits, MakeAttributesCurrentTakesTheObjectsConnections)
{
    CNrvPRun* run = Run2(O, O);
    CStitchConnectType connect;
    // The current settings are read first and only four fields changed, so the rest go back as
    // they were.
    run->GetConnectType(connect);
    connect.m_LinkInside.m_nLinkType = 1;
    connect.m_LinkInside.m_dRunLength = 2.5;
    connect.m_LinkAfter.m_nTrimMode = 2;
    connect.m_LinkAfter.m_dTrimLength = 4.5;
    run->SetConnectType(connect);
    // The default must differ beforehand, or the trim mode check below would pass even if the
    // command copied nothing.
    ASSERT_NE(S().m_DefConnectType.m_LinkAfter.m_nTrimMode, 2);
    SelectOnly({run});
    ASSERT_TRUE(Run(33200));
    EXPECT_EQ(S().m_DefConnectType.m_LinkInside.m_nLinkType, 1);
    EXPECT_DOUBLE_EQ(S().m_DefConnectType.m_LinkInside.m_dRunLength, 2.5);
    EXPECT_EQ(S().m_DefConnectType.m_LinkAfter.m_nTrimMode, 2);
    EXPECT_DOUBLE_EQ(S().m_DefConnectType.m_LinkAfter.m_dTrimLength, 4.5);
}

TEST_F(SelectionEdits, SwappingHeadAndTailLeavesTheCursorOnTheStitchItWasOn)
{
    CNrvPRun* a = Run2(O, O, 6000);
    CNrvPRun* b = Run2(O, O + 2000, 6000);
    S().CountAllStitches();
    // Stitch 3 belongs to a, which the command leaves alone because only b is selected. Both its
    // position and its number must therefore survive the swap.
    S().LocateCursorStitch(3);
    STITCH_CURSOR before;
    S().GetStitchCursor(before);
    ASSERT_EQ(before.pOwner, a);
    SelectOnly({b});
    CStitchPos first;
    b->GetFirstStitch(first);
    ASSERT_TRUE(Run(33442));
    CStitchPos swapped;
    b->GetFirstStitch(swapped);
    // Without a changed first stitch in b, the cursor checks below would also hold for a command
    // that did nothing.
    ASSERT_NE(CPoint(swapped.x, swapped.y), CPoint(first.x, first.y));
    STITCH_CURSOR after;
    S().GetStitchCursor(after);
    EXPECT_EQ(after.pOwner, a);
    EXPECT_EQ(CPoint(after.stitch.x, after.stitch.y), CPoint(before.stitch.x, before.stitch.y));
    EXPECT_EQ(S().GetCursorStitchNumber(), 3);
}

// ---- round corner ---------------------------------------------------------------------------------

TEST_F(SelectionEdits, RoundCornerIsOfferedByTheSignedAngleAtTheNode)
{
    // This setting is global, so its value is kept and put back at the end for other tests.
    const int radius = g_nShapeRoundCorner;
    g_nShapeRoundCorner = 100;
    // The middle node of an open line from (0, 0) to (5000, 0) and on to (10000, dy): the signed
    // angle there is 135, -135, 170 and -170 degrees.
    struct Case {
        int dy;
        bool offered;
    };
    int y = O;
    // 880 over 5000 is a bend of about 10 degrees, hence 170. The last two cases bend equally far
    // in opposite directions, yet only the positive one is refused, which shows that the sign
    // counts and not just the sharpness.
    for (const Case c : {Case{5000, true}, Case{-5000, true}, Case{880, false}, Case{-880, true}}) {
        SCOPED_TRACE(c.dy);
        // The lines of earlier rounds stay in the design. A spacing of 20000 exceeds the largest
        // dy of 5000, so the click on the node cannot land on one of them.
        y += 20000;
        CNrvPRun* run = AddRun(Points({CTPoint(O, y), CTPoint(O + 5000, y), CTPoint(O + 10000, y + c.dy)}));
        // The previous round ended in the reshape tool, so the selection tool is restored before
        // the new run is selected.
        view->SelectSelectionTool();
        SelectOnly({run});
        ASSERT_TRUE(Run(32854));  // reshape
        view->SetZoom(4, 0);
        view->ScrollToSelection();
        // The pixel is worked out after zooming and scrolling, since both change where the node
        // appears. The click picks the node that the command is judged by.
        Click(Px(O + 5000, y));
        QAction* item = frame.reg.AddCommand(33409, CString(L"x"));
        frame.reg.UpdateCommand(33409);
        EXPECT_EQ(item->isEnabled(), c.offered);
        const int nodes = (int)run->GetPoints().GetCount();
        // The result is not asserted because the command is also tried where it is not offered.
        // The node count decides: it must grow when offered and must not otherwise.
        Run(33409);
        EXPECT_EQ((int)run->GetPoints().GetCount() > nodes, c.offered);
    }
    g_nShapeRoundCorner = radius;
}

}  // namespace
