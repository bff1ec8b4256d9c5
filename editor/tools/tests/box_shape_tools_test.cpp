// The box shape tools through their commands, the mouse and the keys.
#include <cmath>
#include <cstdlib>

#include "primitives/close_curve.h"
#include "primitives/open_curve.h"
#include "tools/box_shape_tools.h"
#include "tools/tests/tool_test_support.h"

namespace {

using namespace tooltest;

// Copies the list in order, so that whole outlines can be compared with one equality test.
std::vector<CTPoint> Vec(CList<CTPoint, CTPoint>& l)
{
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

std::vector<CTPoint> ControlsOf(CNrvPrimitive* o)
{
    // The closed flag is needed only to make the call; these tests look at the points alone.
    CList<CTPoint, CTPoint> pts;
    int closed = 0;
    o->GetControlPoints(pts, closed);
    return Vec(pts);
}

class BoxTools : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        // Zoom 4 makes a pixel 25 design units, and the offsets used in these tests are multiples
        // of that, so clicks can hit them without rounding.
        view->SetZoom(4, 0);
    }
    CNrvPrimitive* Last()
    {
        return S().m_listObject.IsEmpty() ? nullptr : static_cast<CNrvPrimitive*>(S().m_listObject.GetTail());
    }
    QImage Shown()
    {
        view->UpdateWindow();
        return *view->GetSurfaceImage();
    }
};

// One expected result: the command to run, the tool id it must select, the shape code of the new
// object and 1 if that object must be an open curve.
struct ShapeRow {
    UINT command;
    int tool;
    int code;
    int open;
};

const ShapeRow kShapes[] = {
    {33104, 17, 56, 1}, {33118, 24, 63, 0}, {33119, 25, 64, 0}, {33121, 27, 66, 0},
    {33123, 29, 68, 0}, {33124, 30, 69, 0}, {33125, 31, 70, 0}, {33126, 32, 71, 0},
};

int CodeOf(CNrvPrimitive* o)
{
    if (auto* c = dynamic_cast<CNrvPCloseCurve*>(o)) return c->GetShapeCode();
    if (auto* c = dynamic_cast<CNrvPOpenCurve*>(o)) return c->GetShapeCode();
    return -1;
}

// Every row goes through the same course: the tool becomes current, the first click makes it busy,
// the second adds one object, selects it alone, adds one step and leaves the tool idle.
TEST_F(BoxTools, TwoClicksMakeOneSelectedShapeInOneStep)
{
    int n = 0;
    for (const ShapeRow& row : kShapes) {
        ASSERT_TRUE(Run(row.command)) << row.command;
        ASSERT_EQ(view->m_nCurToolId, row.tool);
        EXPECT_EQ(g_nWorkMode, 103);
        const int lists = frame.objectListDesigns;
        // Four shapes to a row, 1500 apart, so boxes of 1200 by 900 do not overlap. The sixth
        // shape (n = 5) starts at O + 1500 in both directions.
        const int x = O + (n % 4) * 1500, y = O + (n / 4) * 1500;
        Click(Px(x, y));
        EXPECT_EQ(Tool()->IsInputBusy(), 1);
        Move(Px(x + 1200, y + 900), Qt::NoModifier, Qt::NoButton);
        Click(Px(x + 1200, y + 900));
        ++n;
        ASSERT_EQ(S().m_listObject.GetCount(), n);
        CNrvPrimitive* o = Last();
        EXPECT_EQ(CodeOf(o), row.code) << row.command;
        EXPECT_EQ(dynamic_cast<CNrvPOpenCurve*>(o) != nullptr, row.open == 1);
        EXPECT_EQ(Selected(), std::vector<CNrvPrimitive*>{o});
        EXPECT_EQ(Steps(), n);
        EXPECT_GT(frame.objectListDesigns, lists);
        EXPECT_EQ(Tool()->IsInputBusy(), 0);
        RECT rc;
        o->GetBounds(rc);
        // Only an upper limit is checked, because a shape such as the star need not reach both
        // sides of its box; 2 units allow for rounding.
        EXPECT_LE(rc.right - rc.left, 1200 + 2);
    }
    const QImage shown = Shown();
    // Nothing of the previews stays behind: a full repaint gives the same picture.
    view->InvalidateAll();
    EXPECT_TRUE(Shown() == shown);
    // The picture is saved for viewing only, and a failed save does not fail the test.
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    shown.save(QString(dir && *dir ? dir : "/tmp") + "/box_shape_tools.png");
}

TEST_F(BoxTools, CtrlMakesTheBoxSquareAndTheLineStepBy15Degrees)
{
    // Holds Ctrl down until the test ends, in addition to the modifier sent with each mouse event.
    CKeyStateOverride ctrl({VK_CONTROL});
    ASSERT_TRUE(Run(33124));
    auto* star = ToolAs<CNrvTBoxShape>();
    Click(Px(O, O));
    Move(Px(O + 3000, O + 1000), Qt::ControlModifier, Qt::NoButton);
    CList<CTPoint, CTPoint> preview;
    // The outline is taken before the second click, so the comparison below proves that the
    // finished star matches its preview point for point.
    star->BuildOutline(preview);
    EXPECT_EQ(std::abs(star->m_pt2.x - O), std::abs(star->m_pt2.y - O));
    Click(Px(O + 3000, O + 1000), Qt::ControlModifier);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    EXPECT_EQ(ControlsOf(Last()), Vec(preview));

    ASSERT_TRUE(Run(33104));
    Click(Px(O, O));
    Click(Px(O + 4000, O + 1500), Qt::ControlModifier);
    const std::vector<CTPoint> line = ControlsOf(Last());
    ASSERT_EQ(line.size(), 2u);
    // Design y grows downwards, hence the minus sign. The raw angle of 1500 over 4000 is about
    // 20.6 degrees, and the nearest multiple of 15 is 15.
    const double deg = std::atan2(-(double)(line[1].y - line[0].y), line[1].x - line[0].x) * 180 / M_PI;
    EXPECT_NEAR(std::abs(deg), 15.0, 0.6);
}

// Enter uses the cursor as the second corner. It has not moved since the click, so the box has no
// size and each control point falls on (O, O).
TEST_F(BoxTools, EnterAfterOneClickMakesAPointShapeAndEscapeIdleLeaves)
{
    ASSERT_TRUE(Run(33121));
    Click(Px(O, O));
    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    for (const CTPoint& p : ControlsOf(Last())) EXPECT_EQ(p, CTPoint(O, O));
    // Backspace drops a started box; Escape while idle leaves for the idle tool.
    Click(Px(O, O));
    KeyDown(VK_BACK);
    EXPECT_EQ(Tool()->IsInputBusy(), 0);
    // Backspace has already made the tool idle, so this Escape leaves the tool instead of dropping
    // a box. The finished shape stays in the design but is no longer selected.
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, 52);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(S().m_listObject.GetCount(), 1);
}

// Covers one closed shape and the open line. Drawing the overlay once more must alter the picture
// and a further time must bring it back, otherwise cursor moves would leave traces.
TEST_F(BoxTools, APreviewDrawnTwiceLeavesTheWindowAsItWas)
{
    for (UINT command : {33126u, 33104u}) {
        ASSERT_TRUE(Run(command));
        Click(Px(O, O));
        Move(Px(O + 2000, O + 1000), Qt::NoModifier, Qt::NoButton);
        const QImage before = Shown();
        {
            Context c(view);
            Tool()->DrawOverlay(&c.dp);
            EXPECT_FALSE(*view->GetSurfaceImage() == before) << command;
            Tool()->DrawOverlay(&c.dp);
        }
        EXPECT_TRUE(*view->GetSurfaceImage() == before) << command;
        // Ends the started shape, so the next command begins without a first corner.
        KeyDown(VK_ESCAPE);
    }
}

// Both hearts span the same box, the second from the opposite corner. Each of its points must be
// the first heart's point turned half a circle about the box centre: (O + 1000, O + 500) goes to
// (O + 3000, O + 3500). The index stays the same, so the point order may not change with the drag
// direction.
TEST_F(BoxTools, HeartDraggedUpAndLeftIsUpsideDown)
{
    ASSERT_TRUE(Run(33126));
    Click(Px(O, O));
    Click(Px(O + 4000, O + 4000));
    Click(Px(O + 4000, O + 4000));
    Click(Px(O, O));
    ASSERT_EQ(S().m_listObject.GetCount(), 2);
    auto* first = static_cast<CNrvPrimitive*>(S().m_listObject.GetHead());
    const std::vector<CTPoint> a = ControlsOf(first), b = ControlsOf(Last());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(b[i].x, 2 * O + 4000 - a[i].x, 1) << i;
        EXPECT_NEAR(b[i].y, 2 * O + 4000 - a[i].y, 1) << i;
    }
}

}  // namespace
