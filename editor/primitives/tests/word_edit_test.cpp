#include <gtest/gtest.h>

#include <cmath>

#include "quorith/angles.h"

#include "afxkeystate.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/oppoiste.h"
#include "primitives/word.h"
#include "records/draw_para.h"
#include "../../records/tests/painter_test_support.h"
#include "word_test_support.h"

using wordtest::Column;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A character of one 2000 x 4000 column on a 120-pixel canvas (100 design units a pixel): the
// rectangle (2000, 2000, 4000, 6000) with its handles on it.
struct Editable {
    CNrvStyle style;
    CNrvPWord w{&style, 65, 2};
    CNrvPOppoiste* column = Column(&style, 2000, 2000, 2000, 4000);
    Editable()
    {
        w.m_listParts.AddTail(column);
        w.RecalcRect();
        w.m_ptCentreHandle = CTPoint(3000, 4000);
        w.m_ptTopRightHandle = CTPoint(4000, 2000);
        w.m_ptBottomRightHandle = CTPoint(4000, 6000);
        w.m_ptTopLeftHandle = CTPoint(2000, 2000);
        w.m_ptMetricStart = CTPoint(2000, 6000);
        w.m_ptMetricEnd = CTPoint(4000, 6000);
    }
};

}  // namespace

TEST(WordEdit, PickingTheCentreTwiceDrawsTheHandlesOnceAndReleaseErasesThem)
{
    Editable e;
    PainterCanvas canvas;
    const QImage blank = canvas.image.copy();
    // The view shows the unpicked centre diamond before any pick.
    e.w.DrawNodes(&canvas.dp, 0);
    const QImage shown = canvas.image.copy();
    EXPECT_NE(shown, blank);
    ASSERT_EQ(e.w.PickHandle(&canvas.dp, CTPoint(3000, 4000), WORD_HANDLE_CENTRE, 0), 1);
    const QImage picked = canvas.image.copy();
    EXPECT_NE(picked, shown);
    EXPECT_EQ(e.w.PickHandle(&canvas.dp, CTPoint(3050, 4000), WORD_HANDLE_CENTRE, 0), 1);
    EXPECT_EQ(canvas.image, picked);
    EXPECT_EQ(e.w.IsCentreHandleHit(&canvas.dp, CTPoint(3000, 4000)), 1);

    // Off the centre the release unpicks it and erases the box handles.
    e.w.ReleaseCentreHandle(&canvas.dp, CTPoint(9000, 9000), WORD_HANDLE_CENTRE, 0);
    EXPECT_EQ(e.w.m_ptCentreHandle.bSelect, 0);
    int type = 0;
    EXPECT_EQ(e.w.HitTestHandles(&canvas.dp, CTPoint(4000, 2000), type, 0), 0);
    // Back to the unpicked diamond alone: drawing it once more erases it.
    EXPECT_EQ(canvas.image, shown);
    e.w.DrawNodes(&canvas.dp, 0);
    EXPECT_EQ(canvas.image, blank);

    // Not on the centre: nothing is picked.
    EXPECT_EQ(e.w.PickHandle(&canvas.dp, CTPoint(5000, 5000), WORD_HANDLE_CENTRE, 0), 0);
}

TEST(WordEdit, BoxHandlesAnswerOnlyWhileTheCentreIsPicked)
{
    Editable e;
    DRAW_PARA dp;
    dp.dScale = 1.0;
    dp.bNoScroll = 1;
    int type = 0;
    EXPECT_EQ(e.w.HitTestHandles(&dp, CTPoint(4000, 2000), type, 0), 0);
    e.w.m_ptCentreHandle.bSelect = 1;
    ASSERT_EQ(e.w.HitTestHandles(&dp, CTPoint(4000, 2000), type, 0), 1);
    EXPECT_EQ(type, WORD_HANDLE_BOX);
    // A non-zero flag leaves the box handles out.
    EXPECT_EQ(e.w.HitTestHandles(&dp, CTPoint(4000, 2000), type, 1), 0);
    ASSERT_EQ(e.w.HitTestHandles(&dp, CTPoint(3000, 4000), type, 1), 1);
    EXPECT_EQ(type, WORD_HANDLE_CENTRE);

    // Type 8 on the top-right handle unpicks the bottom-right one and picks it.
    e.w.m_ptBottomRightHandle.bSelect = 1;
    ASSERT_EQ(e.w.PickHandle(&dp, CTPoint(4000, 2000), WORD_HANDLE_BOX, 0), 1);
    EXPECT_EQ(e.w.m_ptBottomRightHandle.bSelect, 0);
    EXPECT_EQ(e.w.m_ptTopRightHandle.bSelect, 1);
    EXPECT_EQ(e.w.m_ptTopLeftHandle.bSelect, 0);

    EXPECT_EQ(e.w.MarkCentreHandleInRect(RECT{0, 0, 1000, 1000}), 0);
    e.w.m_ptCentreHandle.bSelect = 0;
    EXPECT_EQ(e.w.MarkCentreHandleInRect(RECT{2500, 3500, 3500, 4500}), 1);
    EXPECT_EQ(e.w.m_ptCentreHandle.bSelect, 1);
}

TEST(WordEdit, CentreDragsMoveOrTurnByTheModifierKeys)
{
    const double quarter = kPi / 2;
    const CTPoint pivot(3000, 4000);
    struct Case {
        const char* name;
        int key;
        bool strokesTurn, handlesTurn;
    } cases[] = {
        {"plain", 0, true, true},
        {"ctrl", VK_CONTROL, false, false},
        {"shift", VK_SHIFT, true, false},
    };
    for (const Case& c : cases) {
        Editable e;
        e.w.m_ptCentreHandle.bSelect = 1;
        CKeyStateOverride keys{c.key};  // 0 holds no key
        e.w.CommitCentreHandle(nullptr, 100, 0, pivot, quarter, 1);
        // A turned stroke is 4000 wide after the quarter turn.
        RECT rc;
        e.column->RecalcBounds();
        e.column->GetBounds(rc);
        EXPECT_EQ(rc.right - rc.left, c.strokesTurn ? 4000 : 2000) << c.name;
        // The top-right handle, moved by 100 and maybe turned about the pivot.
        CTPoint expect(4100, 2000);
        if (c.handlesTurn) g_RotationPoint(pivot, expect, quarter);
        EXPECT_EQ(e.w.m_ptTopRightHandle.x, expect.x) << c.name;
        EXPECT_EQ(e.w.m_ptTopRightHandle.y, expect.y) << c.name;
    }
    // Without the centre picked nothing moves.
    Editable idle;
    idle.w.CommitCentreHandle(nullptr, 100, 0, pivot, 0.0, 0);
    EXPECT_EQ(idle.w.m_ptCentreHandle.x, 3000);
}

TEST(WordEdit, BoxCommitsStretchSlantAndTurn)
{
    // Stretch by the width: the top-right handle goes to 2r - l and the advance doubles.
    {
        Editable e;
        e.w.m_ptTopRightHandle.bSelect = 1;
        int changed = 0;
        e.w.CommitBoxHandle(nullptr, CTPoint(4000, 2000), CTPoint(6000, 2000), WORD_HANDLE_BOX, changed);
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(e.w.m_ptTopRightHandle.x, 6000);
        EXPECT_EQ(e.w.m_ptTopLeftHandle.x, 2000);
        EXPECT_EQ(e.w.m_nAdvance, 4000);
        RECT rc;
        EXPECT_EQ(e.w.GetRect(rc).right, 6000);
    }
    // Slant by 500 at the top: the slant handle follows, the bottom stays.
    {
        Editable e;
        e.w.m_ptTopLeftHandle.bSelect = 1;
        int changed = 0;
        e.w.CommitBoxHandle(nullptr, CTPoint(2000, 2000), CTPoint(2500, 2000), WORD_HANDLE_BOX, changed);
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(e.w.m_ptTopLeftHandle.x, 2500);
        EXPECT_EQ(e.column->GetRail1().GetHead().x, 2500);
        EXPECT_EQ(e.column->GetRail1().GetTail().x, 2000);
    }
    // Turning about the centre: no change of advance or width is reported.
    {
        Editable e;
        e.w.m_ptBottomRightHandle.bSelect = 1;
        int changed = 1;
        e.w.CommitBoxHandle(nullptr, CTPoint(4000, 4000), CTPoint(3000, 3000), WORD_HANDLE_BOX, changed);
        EXPECT_EQ(changed, 0);
        RECT rc;
        e.w.GetRect(rc);
        EXPECT_EQ(rc.right - rc.left, 4000);
    }
}

TEST(WordEdit, NodeEditingReachesTheStrokesOnlyInNodeEditState)
{
    Editable e;
    e.w.m_listParts.AddTail(Column(&e.style, 6000, 2000, 1000, 1000));
    e.column->GetRail1().GetHead().bSelect = 1;
    EXPECT_EQ(e.w.HasSelectedNode2(), 1);
    DRAW_PARA dp;
    EXPECT_EQ(e.w.DeleteSelectedNodes2(&dp, 10), 0);
    EXPECT_EQ(e.w.GetPartCount(), 2);

    // In node editing, a stroke whose rail would keep one node goes whole...
    e.w.SetNodeEditState(WORD_NODE_EDIT);
    EXPECT_EQ(e.w.DeleteSelectedNodes2(&dp, 10), 1);
    ASSERT_EQ(e.w.GetPartCount(), 1);
    // ... but the last stroke of a character stays.
    auto* last = static_cast<CNrvPOppoiste*>(e.w.m_listParts.GetHead());
    last->GetRail2().GetHead().bSelect = 1;
    EXPECT_EQ(e.w.DeleteSelectedNodes2(&dp, 10), 0);
    EXPECT_EQ(e.w.GetPartCount(), 1);
    EXPECT_EQ(last->GetRail2().GetCount(), 2);
}
