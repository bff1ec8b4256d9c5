// The stitch edit tool as the user drives it: its command, clicks, drags, frames and keys on two
// manual-stitch objects linked in the stitch chain.
#include "afxmsgbox.h"
#include "model/tests/style_test_support.h"
#include "primitives/manual_run.h"
#include "tools/tests/tool_test_support.h"
#include "tools/tool_stitch.h"
#include "view/view_sequin_cmds.h"

#include <QComboBox>

namespace {

using namespace tooltest;

// Drives the stitch edit tool on two rows of six stitches, each row an object in one stitch chain.
// A click sets the document's stitch cursor, and insert, delete, jump toggling and function
// commands act from that cursor, while a dragged frame makes a selection that later drags, deletes
// and commands use instead. Tests read the stitches back from the object list and check that an
// edit costs one undo step. Refused edits are seen as messages in a recording sink and leave the
// undo list alone.
class StitchEditTool : public ToolRoute {
protected:
    void SetUp() override
    {
        ToolRoute::SetUp();
        view->SetZoom(4, 0);
        // Six stitches 500 apart on two rows 2000 apart.
        a = Manual(O, O);
        b = Manual(O, O + 2000);
        sinkBefore = S().GetSink();
        // Swapped in only after both objects are built, so the sink holds messages from the tool's
        // start onward and none from the set-up.
        S().SetSink(&sink);
        ASSERT_TRUE(Run(32856));
        ASSERT_NE(ToolAs<CNrvTStitch>(), nullptr);
    }
    void TearDown() override
    {
        // The sink is a member of this fixture and is destroyed before the document in the base
        // class, so the style must get its old sink back while both still exist.
        S().SetSink(sinkBefore);
        ToolRoute::TearDown();
    }
    CNrvPrimitive* Manual(int x, int y)
    {
        CList<CStitchPos, CStitchPos> stitches;
        for (int i = 0; i < 6; ++i) stitches.AddTail(CStitchPos(x + 500 * i, y));
        // For the second object the cursor goes onto the link that leaves the last object of the
        // chain, so the insertion follows it. The first object finds no chain and skips this.
        if (CNrvPrimitive* head = S().GetChainHead())
            modeltest::CursorOnLink(S(), CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
        CNrvPManualRun* o = CNrvPManualRun::ConstructFromStitches(&S(), stitches, 0);
        RECT rc;
        S().InsertObject(&rc, o, 0);
        o->SetSelected(0);
        return o;
    }
    // The objects as the list holds them now (an undo puts copies in their place).
    CNrvPrimitive* At(int i) { return static_cast<CNrvPrimitive*>(S().m_listObject.GetAt(S().m_listObject.FindIndex(i))); }
    std::vector<CStitchPos> StitchesOf(int i) { return modeltest::Stitches(At(i)); }
    // Design position of a stitch as first laid out, for example object 1, stitch 3 at (O + 1500,
    // O + 2000). It does not follow edits, so after an insert or a move the same index can name
    // another stitch.
    CTPoint StitchAt(int object, int i) { return CTPoint(O + 500 * i, O + 2000 * object); }
    CNrvTStitch* Tool3() { return ToolAs<CNrvTStitch>(); }
    void RightClick(QPoint p)
    {
        Move(p, Qt::NoModifier, Qt::NoButton);
        Press(p, Qt::NoModifier, Qt::RightButton);
        Release(p, Qt::NoModifier, Qt::RightButton);
    }

    // Pointers to the objects as created. They are good for comparisons before an undo; afterwards
    // the list may hold copies, and At must be used.
    CNrvPrimitive* a = nullptr;
    CNrvPrimitive* b = nullptr;
    modeltest::RecordingSink sink;
    CNrvStyleSink* sinkBefore = nullptr;
};

TEST_F(StitchEditTool, AClickPicksTheCursorAndADragIsOneStepThatUndoRestores)
{
    const std::vector<CStitchPos> before = StitchesOf(0);
    Click(Px(StitchAt(0, 2)));
    EXPECT_EQ(S().m_StitchCursor.pOwner, a);
    EXPECT_EQ(S().m_StitchCursor.stitch.x, O + 1000);
    // Picking a stitch changes only the cursor. It must not add an undo step or leave the tool in
    // the middle of an edit.
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Tool3()->GetEditMode(), CNrvTStitch::IDLE);

    // 2 mm down.
    Drag(Px(StitchAt(0, 2)), Px(O + 1000, O - 2000));
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 73);
    EXPECT_EQ(StitchesOf(0)[2].x, O + 1000);
    EXPECT_EQ(StitchesOf(0)[2].y, O - 2000);
    EXPECT_EQ(StitchesOf(1), modeltest::Stitches(b));
    // Undo must bring back the whole stitch list, compared with the copy taken before the first
    // click.
    Run(57643);
    EXPECT_EQ(StitchesOf(0), before);
}

TEST_F(StitchEditTool, RightClickInsertsAfterTheCursorAndSpaceTogglesTheJump)
{
    Click(Px(StitchAt(0, 2)));
    // The cursor is on stitch 2, so the new stitch becomes index 3 and the old index 3, at O +
    // 1500, moves to index 4.
    RightClick(Px(O + 1250, O + 400));
    std::vector<CStitchPos> s = StitchesOf(0);
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(CPoint(s[3].x, s[3].y), CPoint(O + 1250, O + 400));
    EXPECT_EQ(CPoint(s[4].x, s[4].y), CPoint(O + 1500, O));
    EXPECT_EQ(LastOp(), 73);

    // The stitch that was fourth is fifth now.
    Click(Px(StitchAt(0, 3)));
    ASSERT_EQ(S().m_StitchCursor.stitch.x, O + 1500);
    KeyDown(VK_SPACE);
    EXPECT_EQ(StitchesOf(0)[4].nStitchKind, 2);
    KeyDown(VK_SPACE);
    EXPECT_EQ(StitchesOf(0)[4].nStitchKind, 1);
    // One step for the insert and one for each press of Space: switching a jump back is an edit of
    // its own, not a removal of the step before.
    EXPECT_EQ(Steps(), 3);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(StitchEditTool, EditsOnTheLinkAreRefusedWithoutAStep)
{
    CNrvLink* link = a->GetOutLink();
    ASSERT_NE(link, nullptr);
    // A key of 0 stands for the right-click insert, so the three edits share one loop.
    for (UINT key : {(UINT)VK_SPACE, (UINT)VK_DELETE, 0u}) {
        // Set again in each round so that every edit starts from the link, whatever the one before
        // it did to the cursor.
        modeltest::CursorOnLink(S(), link);
        if (key) KeyDown(key);
        else RightClick(Px(O + 3000, O + 1000));
        ASSERT_EQ(sink.messages.size(), 1u) << key;
        EXPECT_EQ(sink.messages.back(), IDS_INVALID_OPERATION);
        sink.messages.clear();
    }
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(view->m_nCurToolId, 3);
}

// An embedded object hangs on stitch 3 of the first object: Delete refuses that stitch and the
// one before it, and takes the one after it.
TEST_F(StitchEditTool, DeleteNextToAnEmbeddedObjectKeepsItsStitchAndTheOneBefore)
{
    // Marks the stitch directly in the list, past the tool, so the undo list is still empty when
    // the refusals are counted. The number serves only to recognise the stitch later.
    a->GetStitch()->m_listStitch.GetAt(a->GetStitch()->m_listStitch.FindIndex(3)).nEmbedObject = 99;
    for (int i : {2, 3}) {
        Click(Px(StitchAt(0, i)));
        ASSERT_EQ(S().m_StitchCursor.stitch.x, O + 500 * i);
        KeyDown(VK_DELETE);
        ASSERT_EQ(sink.messages.size(), 1u) << i;
        EXPECT_EQ(sink.messages.back(), IDS_INVALID_OPERATION);
        sink.messages.clear();
        EXPECT_EQ(Steps(), 0) << i;
        EXPECT_EQ(StitchesOf(0).size(), 6u) << i;
    }
    Click(Px(StitchAt(0, 4)));
    KeyDown(VK_DELETE);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_EQ(Steps(), 1);
    const std::vector<CStitchPos> left = StitchesOf(0);
    ASSERT_EQ(left.size(), 5u);
    EXPECT_EQ(left[3].nEmbedObject, 99);
    // Stitch 4 is gone and the former stitch 5, at O + 2500, has taken its index, while the marked
    // stitch stays at index 3.
    EXPECT_EQ(left[4].x, O + 2500);
}

TEST_F(StitchEditTool, AFrameOverBothObjectsThenADragInsideMovesThemInOneStep)
{
    // The frame reaches x = O + 1200 and spans both rows, so it catches stitches 0, 1 and 2 of
    // each object.
    Drag(Px(O - 300, O - 300), Px(O + 1200, O + 2300));
    ASSERT_EQ(Tool3()->GetEditMode(), CNrvTStitch::SELECTED);
    // The selection shrinks to the caught stitches: its left edge is the first stitch at O, not
    // the frame's O - 300.
    EXPECT_EQ(CRect(Tool3()->GetSelection()).left, O);
    // Starts between the rows, inside the selection but on no stitch, so it moves the selected
    // stitches by 1000 in x. Stitch 2 goes from O + 1000 to O + 2000 while stitch 3 stays at O +
    // 1500.
    Drag(Px(O + 500, O + 1000), Px(O + 1500, O + 1000));
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 73);
    for (int object : {0, 1}) {
        const std::vector<CStitchPos> s = StitchesOf(object);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(s[i].x, O + 500 * i + (i <= 2 ? 1000 : 0)) << object << " " << i;
    }
    // The selection is gone: Delete now acts on the cursor stitch alone.
    EXPECT_TRUE(CRect(Tool3()->GetSelection()).IsRectEmpty());
    EXPECT_EQ(Tool3()->GetEditMode(), CNrvTStitch::IDLE);
}

TEST_F(StitchEditTool, DeleteOverAllOfOneObjectSwitchesItsStitchesOffInOneStep)
{
    // A frame that catches nothing leaves no selection.
    Drag(Px(O - 900, O - 900), Px(O - 400, O - 400));
    EXPECT_EQ(Tool3()->GetEditMode(), CNrvTStitch::IDLE);
    // Covers x up to O + 2800 and only the second row, so all six stitches of that object are
    // selected and none of the first.
    Drag(Px(O - 300, O + 1700), Px(O + 2800, O + 2300));
    ASSERT_EQ(Tool3()->GetEditMode(), CNrvTStitch::SELECTED);
    KeyDown(VK_DELETE);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 73);
    // The object stays in the list, still reachable by index, and is only marked as not generated;
    // undo therefore sees one change to an existing object.
    EXPECT_FALSE(At(1)->IsGenerated());
    EXPECT_TRUE(At(0)->IsGenerated());
    EXPECT_EQ(StitchesOf(0).size(), 6u);
}

TEST_F(StitchEditTool, TheHoverDotDrawnTwiceLeavesTheImageAndEscapeLeavesTheTool)
{
    view->UpdateWindow();
    // A deep copy, so later drawing on the surface cannot alter the reference image.
    const QImage plain = view->GetSurfaceImage()->copy();
    Move(Px(StitchAt(1, 3)), Qt::NoModifier, Qt::NoButton);
    ASSERT_TRUE(Tool3()->IsHoverShown());
    const QImage shown = view->GetSurfaceImage()->copy();
    EXPECT_FALSE(shown == plain);
    {
        Context c(view);
        // The dot is already on screen, so the first extra drawing erases it and gives the plain
        // image; the second puts it back.
        Tool3()->DrawOverlay(&c.dp);
        EXPECT_TRUE(view->GetSurfaceImage()->copy() == plain);
        Tool3()->DrawOverlay(&c.dp);
    }
    EXPECT_TRUE(view->GetSurfaceImage()->copy() == shown);
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, CNrvEmbView::TOOL_IDLE);
    // Leaving the tool must also erase its dot, or a stray mark would remain in the window.
    EXPECT_TRUE(view->GetSurfaceImage()->copy() == plain);
}

TEST_F(StitchEditTool, TheToolbarSequinKindGoesToTheFramedSequinStitchesInOneStep)
{
    QComboBox combo;
    for (int i = 0; i < 27; ++i) combo.addItem(QString::number(i));
    // The source refers to a local combo box, so it is cleared at the end of the test, before the
    // box is destroyed.
    g_SetSequinComboSource([&combo] { return &combo; });
    // Stitches 1 and 2 become sequin stitches by a direct write, which adds no undo step. Stitch 0
    // stays plain to show that the command passes over it.
    for (int i : {1, 2}) At(0)->GetStitch()->m_listStitch.GetAt(At(0)->FindStitchIndex(i)).nAttrCode = 31;
    combo.setCurrentIndex(4);
    // Without a frame nothing takes it.
    ASSERT_TRUE(Run(33295));
    EXPECT_EQ(Steps(), 0);
    Drag(Px(O - 300, O - 300), Px(O + 1200, O + 300));
    ASSERT_EQ(Tool3()->GetEditMode(), CNrvTStitch::SELECTED);
    ASSERT_TRUE(Run(33295));
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 73);
    const std::vector<CStitchPos> s = StitchesOf(0);
    EXPECT_EQ(s[0].nAttrCode, 0);
    // The combo index is added to 30: entry 4 gives code 34 in place of 31. Stitch 0 was inside
    // the frame too but keeps code 0.
    EXPECT_EQ(s[1].nAttrCode, 34);
    EXPECT_EQ(s[2].nAttrCode, 34);
    g_SetSequinComboSource(nullptr);
}

}  // namespace

// Each one-click function insert at the cursor stitch is its own step in the undo list.
TEST_F(StitchEditTool, OneClickFunctionInsertsNameThemselvesInTheUndoList)
{
    // Pairs each command with the operation code its undo record must carry, so the inserts can be
    // told apart in the undo list.
    const struct {
        UINT command;
        int op;
    } rows[] = {{32110, 101}, {33018, 102}, {32112, 103}, {32113, 104}, {32111, 105}};
    int steps = 0;
    for (const auto& row : rows) {
        // Puts the cursor back on the same stitch before each command, since the previous insert
        // may have moved it.
        Click(Px(StitchAt(0, 2)));
        if (row.command == 32111) {
            // This command asks for a value through a dialog. The confirmation and the colour
            // index must be queued before it runs, because the dialog takes its answers from the
            // scripted seam.
            g_DialogSeam().m_answers.push_back(IDOK);
            g_DialogSeam().m_valueAnswers.push_back(QVariantMap{{QStringLiteral("m_nColorIndex"), 5}});
        }
        ASSERT_TRUE(Run(row.command)) << row.command;
        ASSERT_EQ(Steps(), ++steps) << row.command;
        EXPECT_EQ(LastOp(), row.op) << row.command;
    }
}
