// The automatic sequin and sequin-along-a-run tools through their commands, the mouse and keys.
#include <QColor>
#include <QImage>

#include "common/params/sequin_bead_info.h"
#include "dravik/runstitch.h"
#include "quorith/bezier.h"
#include "tools/tests/tool_test_support.h"
#include "tools/tool_sequin.h"

namespace {

using namespace tooltest;

// Checks what two sequin tools draw and create when driven by a command id, window clicks and
// keys. The fixture gives the default sequins one colour, so a sequin on screen can be found by
// counting pixels of that colour near a design point. Each test starts a tool, clicks nodes and
// then either looks at the preview or ends the input with a key. Finished input is read back from
// the end of the object list and from the number of undo steps.
const QColor kSequin(0, 200, 0);

class SequinRunTools : public PointInputRoute {
protected:
    // The base SetUp must run first because it readies the view and the globals. All four default
    // entries get the same shape, size and colour, so the pixel count does not depend on which
    // entry a tool uses.
    void SetUp() override
    {
        PointInputRoute::SetUp();
        for (int e = 0; e < 4; ++e) {
            S().m_DefSequinInfo[e].m_nShape = 0;
            S().m_DefSequinInfo[e].m_nSize = 300;
            S().m_DefSequinInfo[e].m_nHoleSize = 100;
            S().m_DefSequinInfo[e].m_clrColor = RGB(0, 200, 0);
        }
        S().m_DefOutlineType.m_SequinRun.m_nSequinType = 30;
    }
    // Gives null both for an empty list and for a last object that is not a run, so tests assert
    // on it before reading the kind or the points.
    CNrvPRun* LastRun() { return dynamic_cast<CNrvPRun*>(Last()); }
    // Pixels of the sequin colour within a box of the window around a design point (the box
    // reaches the ring of the sequin's hole).
    int SequinPixels(CTPoint at, int half = 24)
    {
        // Reads the window's own surface, so pending painting must be flushed with UpdateWindow
        // first. With half = 24 the box is 49 by 49 pixels; pixels outside the image are skipped,
        // so a point near the edge simply counts fewer.
        const QImage img = *view->GetSurfaceImage();
        const QPoint c = Px(at);
        int n = 0;
        for (int y = c.y() - half; y <= c.y() + half; ++y)
            for (int x = c.x() - half; x <= c.x() + half; ++x)
                if (img.rect().contains(x, y) && QColor(img.pixel(x, y)) == kSequin) ++n;
        return n;
    }
};

TEST_F(SequinRunTools, AutomaticSequinsShowWhereTheyFallUntilEscape)
{
    ASSERT_TRUE(Run(33291));
    ASSERT_EQ(view->m_nCurToolId, 33);
    const CTPoint nodes[] = {CTPoint(O, O), CTPoint(O + 6000, O), CTPoint(O + 6000, O + 4000)};
    for (const CTPoint& n : nodes) Click(Px(n));
    view->UpdateWindow();

    // Where the stitch library puts its sequins.
    CList<CTPoint, CTPoint> path, control;
    for (const CTPoint& n : nodes) path.AddTail(n);
    // The expected positions are computed from the same three nodes the mouse clicked, turned into
    // control points first because the stitch call takes the control list with its head and tail.
    g_GetTBCtrlPointList(path, control, 0);
    CStitchOutlineType outline = S().m_DefOutlineType;
    outline.m_nStitchType = 25;
    CStitchEffect effect = S().m_DefEffect;
    CList<CStitchPos, CStitchPos> out;
    g_CreateSequinRunStitch(control, control.GetHead(), control.GetTail(), outline, 30, effect, S().m_DefSequinInfo,
                            out, 0);
    // The run's output also holds plain stitches; only those whose attribute code maps to a sequin
    // entry (index 0 or more) mark a place where a sequin must show.
    std::vector<CTPoint> sequins;
    for (POSITION p = out.GetHeadPosition(); p;) {
        const CStitchPos s = out.GetNext(p);
        if (CNrvTMSequin::SequinEntryOfKind(s.nAttrCode) >= 0) sequins.emplace_back(s.x, s.y);
    }
    // Without at least three positions the two loops below could pass having checked next to
    // nothing.
    ASSERT_GE(sequins.size(), 3u);
    for (const CTPoint& s : sequins) EXPECT_GT(SequinPixels(s), 0) << s.x << "," << s.y;

    // Escape drops the clicked nodes and their preview but keeps tool 33 active, and nothing
    // reaches the undo list.
    KeyDown(VK_ESCAPE);
    view->UpdateWindow();
    for (const CTPoint& s : sequins) EXPECT_EQ(SequinPixels(s), 0) << s.x << "," << s.y;
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(view->m_nCurToolId, 33);
}

TEST_F(SequinRunTools, EnterClosesNearlyMeetingEndsAndSpaceClosesAlways)
{
    ASSERT_TRUE(Run(33291));
    const struct {
        UINT key;
        int gap;
        int closed;
        // Expected node count of the finished run. Enter with a gap of 400 closes the run and
        // drops the fourth node, leaving 3; at 3000 it stays open with 4. Space closes and keeps
        // all 4.
        int points;
    } cases[] = {{VK_RETURN, 400, 1, 3}, {VK_RETURN, 3000, 0, 4}, {VK_SPACE, 400, 1, 4}};
    int n = 0;
    for (const auto& c : cases) {
        Clicks({CTPoint(O, O), CTPoint(O + 6000, O), CTPoint(O + 6000, O + 6000), CTPoint(O, O + c.gap)});
        KeyDown(c.key);
        // The tool is started once for all cases, so each key press must add exactly one object
        // and leave the tool ready for the next input.
        ASSERT_EQ(S().m_listObject.GetCount(), ++n);
        CNrvPRun* run = LastRun();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetRunKind(), 45);
        EXPECT_EQ(run->IsClosed(), c.closed) << c.gap;
        EXPECT_EQ(run->GetPoints().GetCount(), c.points) << c.gap;
        EXPECT_EQ(Steps(), n);
    }
    // Two nodes 300 apart stay an open line; one node makes nothing.
    RightClick(CTPoint(O, O + 9000));
    // A right click enters a smooth node. The single node survives the refused Enter: the next
    // click adds only one more, yet the second Enter finds the two nodes it needs.
    EXPECT_EQ(ToolAs<CNrvTSequin>()->m_listNodes.GetHead().nType, TPOINT_SMOOTH);
    KeyDown(VK_RETURN);
    EXPECT_EQ(S().m_listObject.GetCount(), n);
    Click(Px(O + 300, O + 9000));
    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), n + 1);
    EXPECT_FALSE(LastRun()->IsClosed());
}

TEST_F(SequinRunTools, SequinsAlongARunNeverClose)
{
    ASSERT_TRUE(Run(33292));
    ASSERT_EQ(view->m_nCurToolId, 34);
    for (UINT key : {VK_RETURN, VK_SPACE}) {
        // The ends are only 100 apart, nearer than the 400 at which the other tool closes, yet
        // both keys must leave an open run with all four nodes.
        Clicks({CTPoint(O, O), CTPoint(O + 6000, O), CTPoint(O + 6000, O + 6000), CTPoint(O, O + 100)});
        KeyDown(key);
        CNrvPRun* run = LastRun();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->GetRunKind(), 46);
        EXPECT_FALSE(run->IsClosed());
        EXPECT_EQ(run->GetPoints().GetCount(), 4);
    }
    EXPECT_EQ(Steps(), 2);
    auto* t = ToolAs<CNrvTYSequin>();
    Clicks({CTPoint(O, O), CTPoint(O + 6000, O)});
    // Backspace and Delete each take one node back, so two presses empty an input of two nodes.
    // Escape on the empty input then leaves for tool 52.
    KeyDown(VK_BACK);
    KeyDown(VK_DELETE);
    EXPECT_FALSE(t->IsInputBusy());
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, 52);
}

TEST_F(SequinRunTools, SequinsAlongARunShowAtNodesOnlyForAKnownCode)
{
    for (int code : {30, 60}) {
        S().m_DefOutlineType.m_SequinRun.m_nSequinType = (BYTE)code;
        ASSERT_TRUE(Run(33292));
        Clicks({CTPoint(O, O), CTPoint(O + 6000, O)});
        // The pointer rests on a third point without a click; the preview must treat it as a node
        // too, which is why it is among the points checked below.
        Move(Px(O + 6000, O + 4000), Qt::NoModifier, Qt::NoButton);
        view->UpdateWindow();
        const QImage shown = *view->GetSurfaceImage();
        for (const CTPoint& at : {CTPoint(O, O), CTPoint(O + 6000, O), CTPoint(O + 6000, O + 4000)})
            EXPECT_EQ(SequinPixels(at) > 0, code == 30) << code;
        // Every part of this preview is exclusive-or: drawn twice it is gone.
        {
            // The first extra drawing has to change the image, otherwise an overlay that draws
            // nothing would pass; the second has to bring back the exact pixels.
            Context c(view);
            Tool()->DrawOverlay(&c.dp);
            EXPECT_FALSE(*view->GetSurfaceImage() == shown);
            Tool()->DrawOverlay(&c.dp);
        }
        EXPECT_TRUE(*view->GetSurfaceImage() == shown) << code;
        KeyDown(VK_ESCAPE);
    }
}

}  // namespace
