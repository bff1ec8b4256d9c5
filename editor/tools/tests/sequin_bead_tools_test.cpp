// The bead, sequin fill and manual sequin tools through their commands, the mouse and the keys.
#include "common/params/sequin_bead_info.h"
#include "primitives/complex.h"
#include "primitives/manual_run.h"
#include "tools/sequin_bead_tools.h"
#include "tools/tests/tool_test_support.h"

namespace {

using namespace tooltest;

// Starts a tool with its command number, feeds it clicks and keys, then reads the result from the
// end of the object list or from the tool itself. The document's default sequin kind is written
// before the command runs, because the points and the cursor symbol are checked against it. The
// cursor test works on window images instead of objects, comparing them with one taken before the
// tool was started.
class SequinTools : public PointInputRoute {};

TEST_F(SequinTools, BeadPathClosesWithSpaceAlwaysAndWithEnterWhenItsEndsMeet)
{
    // gap is how far the last point lies from the first along x. Enter leaves a gap of 3000 open
    // and closes one of 475.
    struct Case {
        UINT key;
        int gap;
        int closed;
    } cases[] = {{VK_SPACE, 3000, 1}, {VK_RETURN, 3000, 0}, {VK_RETURN, 475, 1}};
    // Runs from earlier cases stay in the design, so the expected count grows by one per case.
    int n = 0;
    ASSERT_TRUE(Run(33324));
    ASSERT_EQ(view->m_nCurToolId, 63);
    for (const Case& c : cases) {
        Clicks({CTPoint(O, O), CTPoint(O + 4000, O + 4000), CTPoint(O + c.gap, O)});
        KeyDown(c.key);
        ASSERT_EQ(S().m_listObject.GetCount(), ++n);
        auto* run = dynamic_cast<CNrvPRun*>(Last());
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetRunKind(), RUN_KIND_AUTO_BEAD);
        EXPECT_EQ(run->IsClosed(), c.closed) << c.gap;
    }
}

TEST_F(SequinTools, SequinFillFinishesWithoutADirectionLine)
{
    ASSERT_TRUE(Run(33294));
    ASSERT_EQ(view->m_nCurToolId, 49);
    EXPECT_EQ(S().m_DefFillType.m_nStitchType, FILL_SEQUIN);
    Clicks({CTPoint(O, O), CTPoint(O + 4000, O), CTPoint(O + 4000, O + 3000)});
    KeyDown(VK_RETURN);
    // No point is clicked between the two Enters, so the fill is made with no direction line.
    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    EXPECT_NE(dynamic_cast<CNrvPComplex*>(Last()), nullptr);
    EXPECT_EQ(Steps(), 1);
    // Idle, Enter goes to manual stitching, whose Enter comes back here.
    KeyDown(VK_RETURN);
    EXPECT_EQ(view->m_nCurToolId, 14);
    KeyDown(VK_RETURN);
    EXPECT_EQ(view->m_nCurToolId, 49);
}

TEST_F(SequinTools, ManualSequinPointsAndTheirKinds)
{
    // Kinds 44 and 56 stand just outside the mapped 45 and 55, and -1 means the kind has no entry.
    const struct {
        int kind;
        int entry;
    } table[] = {{30, 0}, {31, 1}, {45, 1}, {32, 2}, {48, 2}, {33, 3}, {55, 3}, {34, -1}, {40, -1}, {44, -1}, {56, -1}};
    for (const auto& row : table) EXPECT_EQ(CNrvTMSequin::SequinEntryOfKind(row.kind), row.entry) << row.kind;

    S().m_DefOutlineType.m_SequinRun.m_nSequinType = 40;
    ASSERT_TRUE(Run(33293));
    ASSERT_EQ(view->m_nCurToolId, 35);
    auto* t = ToolAs<CNrvTMSequin>();
    // The first point is plain even from the right button; later right clicks record the kind.
    RightClick(CTPoint(O, O));
    RightClick(CTPoint(O + 1000, O));
    ASSERT_EQ(t->m_listPoints.GetCount(), 2);
    EXPECT_EQ(t->m_listPoints.GetHead().nType, 0);
    EXPECT_EQ(t->m_listPoints.GetTail().nType, 40);
    KeyDown(VK_BACK);
    KeyDown(VK_RETURN);
    auto* run = dynamic_cast<CNrvPManualRun*>(Last());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetRunKind(), 52);
    // Backspace took back the second of the two points before Enter.
    EXPECT_EQ(run->GetPoints().GetCount(), 1);
}

TEST_F(SequinTools, CursorSequinShowsTheEntryOfTheKindAndUndoesItself)
{
    for (int e = 0; e < 4; ++e) {
        S().m_DefSequinInfo[e].m_nShape = 0;
        // The sizes come out as 300, 500, 700 and 900.
        S().m_DefSequinInfo[e].m_nSize = 300 + 200 * e;
        S().m_DefSequinInfo[e].m_nHoleSize = 100;
        S().m_DefSequinInfo[e].m_clrColor = RGB(200, 0, 0);
    }
    view->UpdateWindow();
    const QImage empty = *view->GetSurfaceImage();
    auto shown = [&](int kind) {
        S().m_DefOutlineType.m_SequinRun.m_nSequinType = (BYTE)kind;
        Run(33293);
        // No button is held, so this hovers without placing a point.
        Move(Px(O + 1000, O + 1000), Qt::NoModifier, Qt::NoButton);
        view->UpdateWindow();
        const bool drawn = *view->GetSurfaceImage() != empty;
        // Leaving the tool takes the symbol away again.
        KeyDown(VK_ESCAPE);
        view->UpdateWindow();
        EXPECT_TRUE(*view->GetSurfaceImage() == empty) << kind;
        return drawn;
    };
    EXPECT_TRUE(shown(45));
    // Kind 40 has no entry, so there is no symbol to draw.
    EXPECT_FALSE(shown(40));
}

}  // namespace
