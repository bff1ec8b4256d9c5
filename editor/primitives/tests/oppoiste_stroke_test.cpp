#include <gtest/gtest.h>

#include <vector>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/oppoiste.h"
#include "run_test_support.h"
#include "records/draw_para.h"

using namespace runtest;

namespace {

// A stroke 1000 wide between x = 1000 and 2000, 2000 high between y = 1000 and 3000, with one
// direction line across its middle and start and end points placed apart from its nodes.
struct Stroke {
    CNrvStyle style;
    CList<CTPoint, CTPoint> r1 = Points({CTPoint(1000, 1000), CTPoint(1000, 3000)});
    CList<CTPoint, CTPoint> r2 = Points({CTPoint(2000, 1000), CTPoint(2000, 3000)});
    CNrvPOppoiste s{&style, r1, r2, 0};
    Stroke()
    {
        s.GetDirLines().AddTail(CTPoint(900, 2000));
        s.GetDirLines().AddTail(CTPoint(2100, 2000));
        s.SetStartEndPoints(CTPoint(1500, 5000), CTPoint(1500, 6000));
        s.AppendStitches(Points2Stitches());
        s.RecalcBounds();
    }
    static CList<CStitchPos, CStitchPos> Points2Stitches()
    {
        CList<CStitchPos, CStitchPos> l;
        l.AddTail(St(1000, 1000));
        l.AddTail(St(2000, 3000));
        return l;
    }
    RECT Bounds()
    {
        RECT rc;
        return s.GetBounds(rc);
    }
};

DRAW_PARA Context()
{
    DRAW_PARA dp;
    dp.dScale = 1.0;
    dp.bNoScroll = 1;
    return dp;
}

struct Flag {
    int& ref;
    int old;
    Flag(int& r, int v) : ref(r), old(r) { ref = v; }
    ~Flag() { ref = old; }
};

}  // namespace

TEST(OppoisteStroke, TransformsChangeTheGeometryButNeverTheStitches)
{
    {
        Stroke t;
        t.s.MoveOutline(500, -100);
        EXPECT_EQ(Xy(t.s.GetRail1()), (std::vector<std::pair<int, int>>{{1500, 900}, {1500, 2900}}));
        EXPECT_EQ(t.s.GetDirLines().GetHead().x, 1400);
        CTPoint start;
        t.s.GetStartPoint(start);
        EXPECT_EQ(start.x, 2000);
        EXPECT_EQ(t.Bounds().left, 1500);
        EXPECT_EQ(Stitches(t.s).front().x, 1000);
    }
    // Scaled by the width and the height: left and bottom stay, right and top go twice as far.
    {
        Stroke t;
        const RECT rc{1000, 1000, 2000, 3000};
        t.s.ScaleOutlineByHandle(rc, CTPoint(2000, 1000), CTPoint(3000, -1000));
        EXPECT_EQ(Xy(t.s.GetRail2()), (std::vector<std::pair<int, int>>{{3000, -1000}, {3000, 3000}}));
        EXPECT_EQ(Xy(t.s.GetRail1()), (std::vector<std::pair<int, int>>{{1000, -1000}, {1000, 3000}}));
        EXPECT_EQ(t.Bounds().right, 3000);
        EXPECT_EQ(Stitches(t.s).back().x, 2000);
    }
    // Slanted by 100 at the top: the bottom edge stays.
    {
        Stroke t;
        t.s.SlantOutlineByDrag(RECT{1000, 1000, 2000, 3000}, CTPoint(1500, 1000), CTPoint(1600, 1000));
        EXPECT_EQ(Xy(t.s.GetRail1()), (std::vector<std::pair<int, int>>{{1100, 1000}, {1000, 3000}}));
        EXPECT_EQ(t.s.GetDirLines().GetHead().x, 950);
    }
    // A quarter turn about the middle.
    {
        Stroke t;
        t.s.RotateOutline(CTPoint(1500, 2000), 3.14159265358979323846 / 2);
        const RECT rc = t.Bounds();
        EXPECT_EQ(rc.right - rc.left, 2000);
        EXPECT_EQ(rc.bottom - rc.top, 1000);
    }
}

TEST(OppoisteStroke, NodeHitsUseTheStrokeKindsAndNeverTheStartOrEnd)
{
    Flag dirs(g_bShapeShowDirection, 1);
    Flag ends(g_bShapeShowEEixt, 1);
    Stroke t;
    DRAW_PARA dp = Context();
    int kind = 0;
    ASSERT_EQ(t.s.HitTestNodes2(&dp, CTPoint(1000, 1000), kind), 1);
    EXPECT_EQ(kind, 10);
    ASSERT_EQ(t.s.HitTestNodes2(&dp, CTPoint(2100, 2000), kind), 1);
    EXPECT_EQ(kind, 12);
    kind = 0;
    EXPECT_EQ(t.s.HitTestNodes2(&dp, CTPoint(1500, 6000), kind), 0);
    EXPECT_EQ(kind, 0);
    // The object's own test, for an object outside any design, finds nothing at all.
    EXPECT_EQ(t.s.HitTestNodes(&dp, CTPoint(1000, 1000), kind), 0);

    // Picking a node by its stroke kind, then clearing the kind.
    EXPECT_EQ(t.s.HitTestHandles2(&dp, CTPoint(1000, 3000), 10, 0), 1);
    EXPECT_EQ(t.s.HasSelectedNode2(), 1);
    t.s.BreakApart2(&dp, 12);
    EXPECT_EQ(t.s.HasSelectedNode2(), 1);
    t.s.BreakApart2(&dp, 10);
    EXPECT_EQ(t.s.HasSelectedNode2(), 0);
}

TEST(OppoisteStroke, CommittedNodeEditsKeepTheStitches)
{
    Flag dirs(g_bShapeShowDirection, 1);
    Stroke t;
    DRAW_PARA dp = Context();
    t.s.GetRail2().GetTail().bSelect = 1;
    t.s.CommitNodeEdit2(&dp, CTPoint(2000, 3000), CTPoint(2500, 3000), 10);
    EXPECT_EQ(t.s.GetRail2().GetTail().x, 2500);
    EXPECT_EQ(t.s.GetStitchCount(), 2);

    // A direction line dragged off the rails is refused.
    Stroke u;
    u.s.GetDirLines().GetHead().bSelect = 1;
    u.s.CommitNodeEdit2(&dp, CTPoint(900, 2000), CTPoint(900, 9000), 12);
    EXPECT_EQ(u.s.GetDirLines().GetHead().y, 2000);

    // A rail that would keep one node loses nothing; a line end takes its whole line.
    Stroke v;
    v.s.GetRail1().GetHead().bSelect = 1;
    EXPECT_EQ(v.s.DeleteSelectedNodes2(&dp, 10), 0);
    EXPECT_EQ(v.s.GetRail1().GetCount(), 2);
    v.s.GetRail1().GetHead().bSelect = 0;
    v.s.GetDirLines().GetTail().bSelect = 1;
    EXPECT_EQ(v.s.DeleteSelectedNodes2(&dp, 12), 1);
    EXPECT_EQ(v.s.GetDirLines().GetCount(), 0);
    EXPECT_EQ(v.s.GetStitchCount(), 2);

    // Smoothing answers only for the node kind.
    EXPECT_EQ(v.s.ChangeNodeSmoothness2(&dp, 12), 0);
}
