// The selection, line-selection and polygon-selection tools, reached as the user reaches them:
// by their commands, the mouse through the window and the keys through the view.
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "primitives/guide_line.h"
#include "tools/tests/tool_test_support.h"
#include "tools/tool_select.h"

namespace {

using namespace tooltest;

// Fixture for the selection tool, which is slot 0 of the view. Tests press, move and release at
// pixels computed from design points, then compare the selection, the bounds, and the number and
// kind of undo steps. As the handle set isn't read directly, CursorAt hovers over a handle and
// uses the cursor shape as evidence. FreshCurve resets the design and its undo list, which lets
// one test run several independent drags.
class SelectTool : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        ASSERT_TRUE(Run(32850));
        ASSERT_EQ(view->m_nCurToolId, 0);
        view->SetZoom(4, 0);
    }
    // Reads the slot, not the current tool, so it works whichever tool is active; the result is
    // null if slot 0 holds another type.
    CNrvTSelRect* Sel() { return dynamic_cast<CNrvTSelRect*>(view->m_pTools[0]); }
    Qt::CursorShape CursorAt(QPoint p)
    {
        // No button is down, so this is a hover and can't start a drag.
        Move(p, Qt::NoModifier, Qt::NoButton);
        return view->viewport()->cursor().shape();
    }
    // A fresh design of one 2000 x 1000 curve at the origin, selected by a click.
    CNrvPrimitive* FreshCurve()
    {
        Run(32849);
        S().DeleteAllObjects();
        // Emptied so that Steps() counts only what the caller does next; otherwise the cases of a
        // loop would add up.
        S().FreeUndoList();
        CNrvPrimitive* c = AddCurve(Box(O, O, 2000, 1000));
        Run(32850);
        // This first click selects the curve and shows the size handles; one more click on it
        // brings up the rotate handles.
        Click(Px(O + 1000, O + 500));
        return c;
    }
};

TEST_F(SelectTool, ClicksPickFramesSelectAndNothingIsRecorded)
{
    CNrvPrimitive* a = AddCurve(Box(O, O, 2000, 1000));
    CNrvPrimitive* b = AddCurve(Box(O + 1000, O + 400, 2000, 1000));
    AddRun(Points({CTPoint(O, O + 3000), CTPoint(O + 3000, O + 3000)}));
    // The curves overlap from (1000, 400) to (2000, 1000), and this is the middle of that area.
    // The second curve was added later and so lies on top.
    const QPoint inBoth = Px(O + 1500, O + 700);

    // The pick takes the object on top; with '2' held the next one down.
    Click(inBoth);
    EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{b});
    {
        // The key counts as held only until the end of the block, so the clicks after it are plain
        // again.
        CKeyStateOverride two({'2'});
        Click(inBoth);
    }
    EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{a});

    // Each click without movement on the selected object swaps the handle sets.
    const QPoint corner = Px(O, O);
    EXPECT_EQ(CursorAt(corner), Qt::SizeFDiagCursor);  // kind 3
    // This point lies in the first curve but outside the second, so no other object can be picked.
    Click(Px(O + 300, O + 200));
    EXPECT_EQ(CursorAt(corner), Qt::SizeBDiagCursor);  // kind 4
    // Alt-click with the rotate handles shown moves the centre, not the selection.
    {
        CKeyStateOverride alt({VK_MENU});
        Click(Px(O + 500, O + 300));
    }
    EXPECT_EQ(S().m_ptRotateCentre, CPoint(O + 500, O + 300));
    EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{a});
    // One plain click brings the size handles back, which also proves that the Alt-click before it
    // didn't swap the sets.
    Click(Px(O + 300, O + 200));
    EXPECT_EQ(CursorAt(corner), Qt::SizeFDiagCursor);

    // A frame takes only what lies wholly inside it.
    Drag(Px(O - 500, O - 500), Px(O + 2100, O + 1100));
    EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{a});
    // Ctrl on empty space changes nothing.
    Click(Px(O - 800, O + 2000), Qt::ControlModifier);
    EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{a});
    // Selecting, swapping handles and moving the rotation centre all leave the undo list alone.
    EXPECT_EQ(Steps(), 0);
}

TEST_F(SelectTool, EachDragIsOneStepOfItsOperation)
{
    enum Keys { NONE, SHIFT, CTRL };
    struct Case {
        const char* name;
        // Nonzero asks for one more click before the drag, which swaps the size handles for the
        // rotate handles.
        int rotateSet;
        // Sent as key events around the whole drag, unlike moveMods, which travel only with the
        // mouse move.
        Keys held;
        CTPoint from, to;
        Qt::KeyboardModifiers moveMods;
        // The operation kind expected in the undo step: 3 for sizing, 4 for rotating, 5 for moving
        // and 6 for skewing.
        int op;
        CRect after;
        const char* tip1;  // UTF-8
        const char* tip2;
    };
    // Each row starts from a 2000 x 1000 curve. Pulling the right side by 200 gives 2200, or 110%;
    // with Shift the left side moves out as well, giving 2400, or 120%. The corner with Ctrl
    // scales each direction on its own, 110% and 130%. The rotate drag makes a quarter turn about
    // (1000, 500), so the box becomes 1000 x 2000. Moving by (600, 100) with Ctrl keeps only the
    // larger part, 600 along x.
    const Case cases[] = {
        {"right handle", 0, NONE, {O + 2000, O + 500}, {O + 2200, O + 500}, Qt::NoModifier, 3,
         CRect(O, O, O + 2200, O + 1000), "宽度 2.20mm 110.00%", "高度 1.00mm"},
        {"right handle, Shift", 0, SHIFT, {O + 2000, O + 500}, {O + 2200, O + 500}, Qt::NoModifier, 3,
         CRect(O - 200, O, O + 2200, O + 1000), "宽度 2.40mm 120.00%", "高度 1.00mm"},
        {"corner 5, Ctrl", 0, CTRL, {O + 2000, O + 1000}, {O + 2200, O + 1300}, Qt::NoModifier, 3,
         CRect(O, O, O + 2200, O + 1300), "宽度 2.20mm 110.00%", "高度 1.30mm 130.00%"},
        {"rotate", 1, NONE, {O, O}, {O + 1500, O - 500}, Qt::NoModifier, 4, CRect(O + 500, O - 500, O + 1500, O + 1500),
         "角度 -90.00 °", ""},
        {"skew top", 1, NONE, {O + 1000, O}, {O + 1200, O}, Qt::NoModifier, 6, CRect(O, O, O + 2200, O + 1000), "",
         ""},
        {"move, Ctrl", 0, NONE, {O + 1000, O + 500}, {O + 1600, O + 600}, Qt::ControlModifier, 5,
         CRect(O + 600, O, O + 2600, O + 1000), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNrvPrimitive* curve = FreshCurve();
        ASSERT_EQ(Bounds(curve), CRect(O, O, O + 2000, O + 1000));
        if (c.rotateSet) Click(Px(O + 1000, O + 500));
        // Without a held key this is 0, and neither the press nor the release of a key is sent.
        const UINT key = c.held == SHIFT ? VK_SHIFT : c.held == CTRL ? VK_CONTROL : 0;
        if (key) KeyDown(key);
        // The pointer hovers over the handle before the button goes down, as a real mouse would,
        // so the tool has seen it there.
        Move(Px(c.from), Qt::NoModifier, Qt::NoButton);
        Press(Px(c.from));
        Move(Px(c.to), c.moveMods);
        if (c.op == 4) {
            // The rotate handles with the rotation preview, for the eye.
            view->UpdateWindow();
            // An unset or empty variable falls back to /tmp. The result of the save isn't checked,
            // so a folder that can't be written doesn't fail the test.
            const char* dir = std::getenv("NRV_TEST_OUTPUT");
            view->GetSurfaceImage()->save(QString(dir && *dir ? dir : "/tmp") + "/select_rotate_preview.png");
        }
        if (*c.tip1) {
            EXPECT_EQ(view->m_tip.m_strText1.toStdString(), c.tip1);
            EXPECT_EQ(view->m_tip.m_strText2.toStdString(), c.tip2);
        } else {
            EXPECT_TRUE(view->m_tip.isHidden());
        }
        // The button goes up before the key, so the modifier still holds when the drag is
        // completed.
        Release(Px(c.to));
        if (key) KeyUp(key);
        EXPECT_EQ(Steps(), 1);
        EXPECT_EQ(LastOp(), c.op);
        const CRect got = Bounds(curve);
        // Two units leave room for rounding yet are far less than the 25 units of a pixel, so a
        // drag that is one pixel off still fails.
        EXPECT_NEAR(got.left, c.after.left, 2);
        EXPECT_NEAR(got.top, c.after.top, 2);
        EXPECT_NEAR(got.right, c.after.right, 2);
        EXPECT_NEAR(got.bottom, c.after.bottom, 2);
    }
}

TEST_F(SelectTool, ReleaseWhereItStartedAndEscapeChangeNothing)
{
    CNrvPrimitive* curve = FreshCurve();
    const CRect before = Bounds(curve);
    const QPoint handle = Px(O + 2000, O + 500);
    Move(handle, Qt::NoModifier, Qt::NoButton);
    Press(handle);
    // Press and release on the same pixel make no change, and so no empty undo step.
    Release(handle);
    EXPECT_EQ(Steps(), 0);

    Press(handle);
    Move(Px(O + 2600, O + 500));
    // Escape comes while the button is still down. The release after it must not complete the
    // sizing that was under way.
    KeyDown(VK_ESCAPE);
    Release(Px(O + 2600, O + 500));
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Bounds(curve), before);
    // Escape left the idle tool current; the release it then gets hands back to selection.
    EXPECT_EQ(view->m_nCurToolId, 0);
}

TEST_F(SelectTool, TheReadOutTipFollowsTheDragBesideThePointerAndGoesAfterIt)
{
    FreshCurve();
    // The target is also 200 units lower, but the right handle changes the width alone, so the
    // text still reads 110%.
    const QPoint handle = Px(O + 2000, O + 500), to = Px(O + 2200, O + 700);
    Move(handle, Qt::NoModifier, Qt::NoButton);
    EXPECT_TRUE(view->m_tip.isHidden());
    Press(handle);
    Move(to);
    // A child of the design window, one pixel right and down of (x + 5, y + 10), two lines high.
    ASSERT_FALSE(view->m_tip.isHidden());
    EXPECT_EQ(view->m_tip.parentWidget(), view->viewport());
    EXPECT_EQ(view->m_tip.geometry().topLeft(), to + QPoint(6, 11));
    const QFontMetrics fm(view->m_tip.m_font);
    // The height holds two text lines plus 2 pixels; the width below follows the longer of the two
    // texts plus 7.
    EXPECT_EQ(view->m_tip.height(), 2 * fm.height() + 2);
    EXPECT_EQ(view->m_tip.width(), std::max(fm.horizontalAdvance(view->m_tip.m_strText1),
                                            fm.horizontalAdvance(view->m_tip.m_strText2)) + 7);
    EXPECT_EQ(view->m_tip.m_strText1.toStdString(), "宽度 2.20mm 110.00%");
    // The tip takes no clicks: the window under it gets them.
    EXPECT_EQ(view->viewport()->childAt(view->m_tip.geometry().center()), nullptr);
    Release(to);
    // A hover after the release makes sure that the tip doesn't return once the drag is over.
    Move(to + QPoint(40, 0), Qt::NoModifier, Qt::NoButton);
    EXPECT_TRUE(view->m_tip.isHidden());
}

TEST_F(SelectTool, SelectionWithoutHeightPreviewsAFiniteFrame)
{
    FreshCurve();
    // A selection of a horizontal line: its handles lie on one row.
    S().m_rcSelect = CRect(O, O, O + 2000, O);
    Move(Px(O + 2000, O), Qt::NoModifier, Qt::NoButton);
    // With no height the corner handles fall on the same spot as the side handle. The text below
    // shows that a top corner is taken: moving it down by 300 makes the height -0.30 mm.
    Press(Px(O + 2000, O));
    Move(Px(O + 2200, O + 300));
    EXPECT_EQ(view->m_tip.m_strText1.toStdString(), "宽度 2.20mm 110.00%");
    // A height of 0 gives no ratio to scale by, so the percentage stays at 100 instead of dividing
    // by zero.
    EXPECT_EQ(view->m_tip.m_strText2.toStdString(), "高度 -0.30mm 100.00%");
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(Steps(), 0);
}

// Holding an arrow key repeats the key-down. The steps are summed, three of 150 units making 450,
// and the move is carried out and recorded once when the key goes up.
TEST_F(SelectTool, ArrowKeysMoveOnceOnKeyUpBySummedSteps)
{
    CNrvPrimitive* curve = FreshCurve();
    const CRect before = Bounds(curve);
    for (int i = 0; i < 3; ++i) KeyDown(VK_RIGHT);
    EXPECT_EQ(Steps(), 0);
    KeyUp(VK_RIGHT);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 5);
    EXPECT_EQ(Bounds(curve), CRect(before.left + 450, before.top, before.right + 450, before.bottom));
}

TEST_F(SelectTool, DoubleClickAsksForPropertiesAndDeleteRemoves)
{
    FreshCurve();
    int properties = 0;
    // A counter takes the place of the command's handler, so the test sees the request without
    // opening a dialog.
    frame.reg.SetHandler(CCommandRegistry::View, 32978, [&] { ++properties; });
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, Px(O + 1000, O + 500));
    EXPECT_EQ(properties, 1);
    KeyDown(VK_DELETE);
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 1);
    // The selection frame is emptied with the object, so no handles remain around something that
    // is gone.
    EXPECT_TRUE(CRect(S().m_rcSelect).IsRectEmpty());
}

TEST_F(SelectTool, RightDragCopiesOrAsksTheMenu)
{
    // Copying by the setting: the copies become the selection.
    CNrvPrimitive* curve = FreshCurve();
    g_bSelRuttonType = 1;
    // With the setting at 1 the release copies at once, without asking. The drag covers 400 units
    // along x, which is where the copy lands; the original keeps its place.
    Drag(Px(O + 1000, O + 500), Px(O + 1400, O + 500), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 14);
    ASSERT_EQ(S().m_listObject.GetCount(), 2);
    ASSERT_EQ(Selected().size(), 1u);
    EXPECT_NE(Selected().front(), curve);
    EXPECT_EQ(Bounds(Selected().front()), CRect(O + 400, O, O + 2400, O + 1000));
    EXPECT_EQ(Bounds(curve), CRect(O, O, O + 2000, O + 1000));

    // The menu: "move here" runs through the command route as its handler will run it.
    curve = FreshCurve();
    g_bSelRuttonType = 0;
    // The handler opens its own Context, because the move needs a device to draw on and runs from
    // the command, not from the mouse event.
    frame.reg.SetHandler(CCommandRegistry::View, 33421, [this] {
        Context c(view);
        Sel()->MoveDraggedSelection(&c.dp);
    });
    // The answer is queued before the drag, since the menu is asked for while the drag is being
    // handled and would otherwise find no reply.
    g_DialogSeam().m_menuAnswers.push_back(33421);
    Drag(Px(O + 1000, O + 500), Px(O + 1400, O + 500), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 5);
    EXPECT_EQ(Bounds(curve), CRect(O + 400, O, O + 2400, O + 1000));

    // Closed without a choice: the drag ends there, nothing is recorded or drawn after it.
    g_DialogSeam().m_menuAnswers.push_back(0);
    // The curve now spans x from 400 to 2400, so the drag starts at its new middle.
    Drag(Px(O + 1400, O + 500), Px(O + 2000, O + 500), Qt::NoModifier, Qt::RightButton);
    // Still the one step of the move before; the dismissed menu adds none.
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(Sel()->m_nDragMode, 0);
    view->UpdateWindow();
    const QImage before = *view->GetSurfaceImage();
    // A leftover drag would draw its preview on this hover and make the two pictures differ.
    Move(Px(O + 2400, O + 500), Qt::NoModifier, Qt::NoButton);
    view->UpdateWindow();
    EXPECT_TRUE(*view->GetSurfaceImage() == before);
    EXPECT_EQ(Bounds(curve), CRect(O + 400, O, O + 2400, O + 1000));
}

TEST_F(SelectTool, GuideLinesAreCopiedWithCtrlAndDroppedOutsideToGo)
{
    auto* guide = new CNrvPGuideLine(&S(), GUIDE_HORIZONTAL, O, O + 2000);
    S().AddObject(guide);
    // Ctrl leaves the original at 2000 and puts a new line at 3000. The copy is added after it,
    // hence the tail of the list.
    Drag(Px(O + 1000, O + 2000), Px(O + 1000, O + 3000), Qt::ControlModifier);
    ASSERT_EQ(S().m_listObject.GetCount(), 2);
    auto* copy = static_cast<CNrvPGuideLine*>(S().m_listObject.GetTail());
    EXPECT_EQ(guide->GetY(), O + 2000);
    EXPECT_EQ(copy->GetY(), O + 3000);
    EXPECT_EQ(copy->GetOrientation(), GUIDE_HORIZONTAL);

    // The drop point is given in window pixels and doesn't pass through Px. Letting go there
    // removes the copy and leaves the original alone.
    Drag(Px(O + 1000, O + 3000), QPoint(320, 600));
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    EXPECT_EQ(S().m_listObject.GetHead(), guide);
    EXPECT_EQ(guide->IsSelected(), 0);
    // Neither copying nor removing a guide line is recorded for undo.
    EXPECT_EQ(Steps(), 0);
}

TEST_F(SelectTool, CtrlClicksJoinTheSelectionOrderThatOrderBySelectionFollows)
{
    // Runs chained from top to bottom (rows 0, 1, 2, 4); row 1 lies within the frame of rows 0
    // and 2, so its Ctrl+click lands inside the selection, the others' outside it.
    for (int row : {0, 1, 2, 4}) {
        // Row 1 runs from 1000 to 2000 and the others from 0 to 3000, so x = 1200 hits every row
        // while row 1 stays well inside the others' frame.
        const int left = row == 1 ? O + 1000 : O;
        AddRun(Points({CTPoint(left, O + 1000 * row), CTPoint(O + 3000 - (left - O), O + 1000 * row)}));
    }
    // Tells the rows apart by the y of each object's first stitch: a run at 2000 units below the
    // origin gives 2. The list holds the design's own objects, so the order can be read without
    // changing it.
    auto rowsInStitchOrder = [this] {
        CObList order;
        S().GetObjectsInStitchOrder(order);
        std::vector<int> rows;
        for (POSITION p = order.GetHeadPosition(); p;)
            rows.push_back((static_cast<CNrvPrimitive*>(order.GetNext(p))->GetStitch()->m_listStitch.GetHead().y - O) / 1000);
        return rows;
    };
    // Rules out that the order was already different before the command ran.
    ASSERT_EQ(rowsInStitchOrder(), (std::vector<int>{0, 1, 2, 4}));

    Click(Px(O + 1200, O + 2000));
    Click(Px(O + 1200, O), Qt::ControlModifier);
    Click(Px(O + 1200, O + 1000), Qt::ControlModifier);
    Click(Px(O + 1200, O + 4000), Qt::ControlModifier);
    // All four must be in, which shows that a Ctrl+click inside the selection frame joins the
    // object under it too.
    ASSERT_EQ(Selected().size(), 4u);
    ASSERT_TRUE(Run(33197));
    // The stitch order now repeats the order of the clicks: 2, 0, 1, 4.
    EXPECT_EQ(rowsInStitchOrder(), (std::vector<int>{2, 0, 1, 4}));
}

// Three squares of 1000 units stand in a row with gaps of 1000, so a line or polygon can take some
// of them and clearly miss the rest.
class FigureTools : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        view->SetZoom(4, 0);
        a = AddCurve(Box(O, O, 1000, 1000));
        b = AddCurve(Box(O + 2000, O, 1000, 1000));
        c = AddCurve(Box(O + 4000, O, 1000, 1000));
    }
    CNrvPrimitive *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(FigureTools, LineSelectsWhatItCrossesAndHandsOverToSelection)
{
    ASSERT_TRUE(Run(32852));
    ASSERT_EQ(view->m_nCurToolId, 47);
    Click(Px(O - 500, O + 500));
    // The line passes through the first two squares and stops 500 units short of the third.
    Click(Px(O + 3500, O + 500));
    KeyDown(VK_RETURN);
    EXPECT_EQ(Selected(), (std::vector<CNrvPrimitive*>{a, b}));
    EXPECT_EQ(view->m_nCurToolId, 0);

    // One click is no line.
    Run(32852);
    // Starting the tool again drops the selection made before.
    EXPECT_TRUE(Selected().empty());
    // The click lies inside the first square, so a tool that picked by a single click would be
    // caught.
    Click(Px(O + 500, O + 500));
    KeyDown(VK_RETURN);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(view->m_nCurToolId, 47);
}

TEST_F(FigureTools, PolygonKeepsEarlierSelectionsAndEscapeEndsInTheIdleTool)
{
    ASSERT_TRUE(Run(32851));
    ASSERT_EQ(view->m_nCurToolId, 1);
    // Set after the command, because entering a figure tool clears the selection.
    c->SetSelected(1);  // as the object list selects
    Click(Px(O - 200, O - 200));
    Click(Px(O + 1200, O - 200));
    Click(Px(O + 1200, O + 1200));
    // The pointer rests on the fourth corner of a square around the first curve. The three clicked
    // corners alone form a triangle that cuts across it.
    Move(Px(O - 200, O + 1200), Qt::NoModifier, Qt::NoButton);
    KeyDown(VK_RETURN);
    // The third curve lies far outside the polygon and is here only because it was selected
    // before; a finished polygon adds to the selection.
    EXPECT_EQ(Selected(), (std::vector<CNrvPrimitive*>{a, c}));
    EXPECT_EQ(view->m_nCurToolId, 0);

    Run(32851);
    b->SetSelected(1);
    KeyDown(VK_ESCAPE);
    EXPECT_TRUE(Selected().empty());
    // Escape ends in tool 52 with nothing selected, whereas Enter hands over to the selection
    // tool, 0.
    EXPECT_EQ(view->m_nCurToolId, 52);
    EXPECT_EQ(Steps(), 0);
}

}  // namespace
