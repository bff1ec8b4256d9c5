// The reshape tool through its command, the mouse and the keys; its node commands as the menu's
// handlers call them.
#include "primitives/letter.h"
#include "tools/tests/tool_test_support.h"
#include "tools/tool_shape.h"

namespace {

using namespace tooltest;

// Puts one object under the reshape tool, works on its nodes with the mouse, the keys or direct
// calls, and then checks the nodes, the undo steps and the object the tool holds. The fixture's
// Edit selects the object and starts the tool, and its image helpers compare what partial painting
// left on the window with a full repaint. Node lists are read through GetControlPoints into
// vectors, so a list taken before a change can be compared with one taken after it.
std::vector<CTPoint> Nodes(CNrvPrimitive* o)
{
    CList<CTPoint, CTPoint> pts;
    int closed = 0;
    o->GetControlPoints(pts, closed);
    std::vector<CTPoint> v;
    for (POSITION p = pts.GetHeadPosition(); p;) v.push_back(pts.GetNext(p));
    return v;
}

// Selection flags count as well as the points, so a caller that cares only about the shape has to
// clear bSelect in both lists first.
bool SameNodes(const std::vector<CTPoint>& a, const std::vector<CTPoint>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] || a[i].bSelect != b[i].bSelect) return false;
    return true;
}

int SelectedNodes(CNrvPrimitive* o)
{
    int n = 0;
    for (const CTPoint& p : Nodes(o)) n += p.bSelect == 1;
    return n;
}

class ShapeTool : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        view->SetZoom(4, 0);
    }
    // Gives null if slot 2 holds some other kind of tool.
    CNrvTShape* Shape() { return dynamic_cast<CNrvTShape*>(view->m_pTools[2]); }
    // Makes obj the only selected object and edits it.
    void Edit(CNrvPrimitive* obj)
    {
        Run(32850);
        // The selection is cut down to obj before the command runs, because the tool takes up the
        // selected object. A failed ASSERT in here leaves only this helper, and the calling test
        // carries on.
        S().DeselectAll();
        obj->SetSelected(1);
        ASSERT_TRUE(Run(32854));
        ASSERT_EQ(view->m_nCurToolId, 2);
        ASSERT_EQ(Shape()->m_pObject, obj);
    }
    // The window as painted, and as a full repaint would paint it.
    QImage Shown()
    {
        view->UpdateWindow();
        return *view->GetSurfaceImage();
    }
    QImage Repainted()
    {
        // Marking the whole window dirty repaints it from nothing, so a difference from an earlier
        // Shown() is a trace that partial painting left behind.
        view->InvalidateAll();
        return Shown();
    }
    // The tool's overlay drawn twice over the window leaves it as it was.
    void ExpectOverlayUndoesItself()
    {
        const QImage before = Shown();
        {
            Context c(view);
            Shape()->DrawOverlay(&c.dp);
            Shape()->DrawOverlay(&c.dp);
        }
        EXPECT_TRUE(*view->GetSurfaceImage() == before);
    }
};

TEST_F(ShapeTool, NodeDragIsOneStepWhoseUndoRestoresTheNodes)
{
    CNrvPrimitive* curve = AddCurve(Box(O, O, 2000, 1000));
    Edit(curve);
    const std::vector<CTPoint> before = Nodes(curve);
    // The top right corner of the box.
    const QPoint node = Px(O + 2000, O);

    // Released where it was pressed: no step.
    Move(node, Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::SizeAllCursor);
    Press(node);
    Release(node);
    EXPECT_EQ(Steps(), 0);

    Press(node);
    Move(Px(O + 2200, O - 100));
    Move(Px(O + 2400, O - 200));
    // Checked in the middle of the drag, while the button is still down and the node is away from
    // its old place.
    ExpectOverlayUndoesItself();
    Release(Px(O + 2400, O - 200));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 30);
    EXPECT_FALSE(SameNodes(Nodes(curve), before));
    // The corner moved 400 to the right, from O + 2000 to O + 2400, and the bounds must follow it.
    EXPECT_EQ(Bounds(curve).right, O + 2400);
    // Nothing of the drag stays on the window.
    const QImage after = Shown();
    EXPECT_TRUE(Repainted() == after);
    ExpectOverlayUndoesItself();

    Run(32850);
    RECT rc;
    S().Undo(rc);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    // Taken from the list again, so that the check does not rest on the old pointer still being
    // the object in the design.
    CNrvPrimitive* restored = static_cast<CNrvPrimitive*>(S().m_listObject.GetHead());
    std::vector<CTPoint> undone = Nodes(restored);
    // Pressing the node selected it, so the flags are cleared on both sides and only the shape is
    // compared.
    for (CTPoint& p : undone) p.bSelect = 0;
    std::vector<CTPoint> original = before;
    for (CTPoint& p : original) p.bSelect = 0;
    EXPECT_TRUE(SameNodes(undone, original));
}

TEST_F(ShapeTool, AnObjectUndoneUnderTheToolIsNoLongerEdited)
{
    auto* open = new CNrvPOpenCurve(&S(), Points({CTPoint(O, O), CTPoint(O + 2000, O), CTPoint(O + 2000, O + 1000)}),
                                    55);
    S().AddObject(open);
    open->RecalcBounds();
    Edit(open);
    {
        Context c(view);
        Shape()->AutoClose(&c.dp);
    }
    // The tool now holds the closed curve that took the open one's place. The undo below takes
    // that curve out of the design while the tool is still editing it.
    ASSERT_NE(Shape()->m_pObject, open);
    RECT rc;
    S().Undo(rc);  // as the toolbar's undo list does, with the tool still current
    view->InvalidateAll();
    Shown();
    // A click well away from the curve; after it the tool must have let go of the object that was
    // undone.
    Click(Px(O - 2000, O - 2000));
    EXPECT_EQ(Shape()->m_pObject, nullptr);
    EXPECT_EQ(Shape()->CanAutoClose(), 0);
}

TEST_F(ShapeTool, ArrowHoldMovesTheSelectedNodesOnceOnKeyUp)
{
    CNrvPrimitive* curve = AddCurve(Box(O, O, 2000, 1000));
    Edit(curve);
    Click(Px(O + 2000, O));
    ASSERT_EQ(SelectedNodes(curve), 1);
    const CRect before = Bounds(curve);
    // Three key presses stand for one held key. The step is recorded when the key comes up, so the
    // whole hold is undone at once.
    for (int i = 0; i < 3; ++i) KeyDown(VK_RIGHT);
    EXPECT_EQ(Steps(), 0);
    ExpectOverlayUndoesItself();
    KeyUp(VK_RIGHT);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 30);
    // Three presses of 150 units each make 450.
    EXPECT_EQ(Bounds(curve).right, before.right + 450);
    const QImage after = Shown();
    EXPECT_TRUE(Repainted() == after);
}

TEST_F(ShapeTool, DeletingAllButTwoNodesRemovesTheCurve)
{
    CNrvPrimitive* curve = AddCurve(Box(O, O, 2000, 1000));
    Edit(curve);
    // A frame over the two top corners.
    Drag(Px(O - 200, O - 200), Px(O + 2200, O + 200));
    ASSERT_EQ(SelectedNodes(curve), 2);
    // Deleting two of the four corners would leave two, too few for a closed curve, so the object
    // itself goes.
    KeyDown(VK_DELETE);
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 1);
    EXPECT_EQ(Shape()->m_pObject, nullptr);
}

TEST_F(ShapeTool, ClickOnTheOutlineInsertsANodeAndSpaceHandsBack)
{
    CNrvPrimitive* curve = AddCurve(Box(O, O, 2000, 1000));
    Edit(curve);
    const size_t before = Nodes(curve).size();
    // Halfway between the corners at O and O + 2000, so the click meets the outline and not a
    // node.
    Click(Px(O + 1000, O));
    // The count has to grow, but the test does not fix by how many.
    EXPECT_GT(Nodes(curve).size(), before);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 30);

    KeyDown(VK_SPACE);
    EXPECT_EQ(view->m_nCurToolId, 0);
    EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{curve});
    EXPECT_EQ(Shape()->m_pObject, nullptr);
}

TEST_F(ShapeTool, StepsThroughTheObjectsAndBreakApartEndsTheEdit)
{
    CNrvPrimitive* a = AddCurve(Box(O, O, 2000, 1000));
    // Added after a, which makes it the next object in the list.
    CNrvPrimitive* b = AddCurve(Box(O, O + 2000, 2000, 1000));
    Edit(a);
    Context c(view);
    RECT rc;
    EXPECT_EQ(Shape()->EditNextObject(&c.dp, rc), 1);
    EXPECT_EQ(Shape()->m_pObject, b);
    EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{b});
    // The failed step must leave b under edit, since the step back that follows has to arrive at
    // a.
    EXPECT_EQ(Shape()->EditNextObject(&c.dp, rc), 0);  // the last one
    EXPECT_EQ(Shape()->EditPrevObject(&c.dp, rc), 1);
    EXPECT_EQ(Shape()->m_pObject, a);

    // Breaking apart needs a place to break, so a node is selected first.
    Click(Px(O + 2000, O));
    ASSERT_EQ(SelectedNodes(a), 1);
    EXPECT_EQ(Shape()->CanBreakApart(), 1);
    Shape()->BreakApart(&c.dp);
    EXPECT_EQ(Shape()->m_pObject, nullptr);
    EXPECT_EQ(Shape()->m_nState, CNrvTShape::STATE_NONE);
    EXPECT_GE(Steps(), 1);
}

TEST_F(ShapeTool, AutoCloseReplacesAnOpenCurveInOneStep)
{
    auto* open = new CNrvPOpenCurve(&S(), Points({CTPoint(O, O), CTPoint(O + 2000, O), CTPoint(O + 2000, O + 1000)}),
                                    55);
    S().AddObject(open);
    // Set before the edit, to show that the closed curve takes over the colour of the one it
    // replaces.
    open->SetColorIndex(5);
    open->RecalcBounds();
    Edit(open);
    EXPECT_EQ(Shape()->CanAutoClose(), 1);
    {
        Context c(view);
        Shape()->AutoClose(&c.dp);
    }
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* closed = static_cast<CNrvPrimitive*>(S().m_listObject.GetHead());
    EXPECT_EQ(closed->GetObjectType(), CNrvPCloseCurve::TYPE_CODE);
    EXPECT_EQ(closed->GetColorIndex(), 5);
    EXPECT_EQ(Shape()->m_pObject, closed);
    EXPECT_EQ(Shape()->CanAutoClose(), 0);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 30);

    Run(32850);
    RECT rc;
    S().Undo(rc);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    // The undo puts the very same object back, not a copy, so the open curve must stay alive while
    // its step can still be undone.
    EXPECT_EQ(S().m_listObject.GetHead(), open);
    EXPECT_EQ(open->GetColorIndex(), 5);
}

TEST_F(ShapeTool, NodeMenuStatesFollowTheEditedObject)
{
    CNrvPrimitive* curve = AddCurve(Box(O, O, 2000, 1000));
    CNrvPrimitive* run = AddRun(Points({CTPoint(O, O + 3000), CTPoint(O + 3000, O + 3000)}));
    auto base = Points({CTPoint(O, O + 5000), CTPoint(O + 5000, O + 5000)});
    auto* text = new CNrvPLetter(&S(), CString(L"AB"), base, nullptr);
    S().AddObject(text);

    EXPECT_EQ(Shape()->CanAutoClose(), 0);  // no edited object
    // A right click on a node of the closed curve opens the node menu.
    Edit(curve);
    Move(Px(O, O), Qt::NoModifier, Qt::NoButton);
    Press(Px(O, O), Qt::NoModifier, Qt::RightButton);
    Release(Px(O, O), Qt::NoModifier, Qt::RightButton);
    ASSERT_EQ(g_DialogSeam().m_menusShown.size(), 1u);
    // Neither of these two commands may be offered in the menu for this curve.
    for (UINT id : g_DialogSeam().m_menusShown[0]) EXPECT_TRUE(id != 33411 && id != 33412);
    EXPECT_EQ(Steps(), 0);
    ASSERT_EQ(SelectedNodes(curve), 1);

    struct Row {
        CNrvPrimitive* obj;
        int cusp, smooth, close, swap;
    };
    // Only the run, which has two loose ends, can be closed or have its start and end swapped.
    const Row rows[] = {{curve, 0, 1, 0, 0}, {run, 0, 0, 1, 1}, {text, 0, 0, 0, 0}};
    for (const Row& r : rows) {
        // The curve comes first and is not edited anew, so its row is read with the node from the
        // right click still selected. The other two are read straight after Edit, with no node
        // clicked.
        if (r.obj != curve) Edit(r.obj);
        SCOPED_TRACE(r.obj->GetObjectType());
        EXPECT_EQ(Shape()->CanMakeCusp(), r.cusp);
        EXPECT_EQ(Shape()->CanMakeSmooth(), r.smooth);
        EXPECT_EQ(Shape()->CanAutoClose(), r.close);
        EXPECT_EQ(Shape()->CanSwapStartEnd(), r.swap);
    }
}

}  // namespace
