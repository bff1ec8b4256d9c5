/*
 * Checks how running-stitch lines and manual stitch objects behave when their nodes are edited,
 * when they are mirrored, moved, skewed or rotated, and when they are drawn. A fake stitch library
 * supplies prepared stitches and counts its calls, which shows whether an edit regenerated or
 * worked on the existing stitches. Node editing depends on the object being in the style's list,
 * so those tests create objects through the fixture's Add, while plain transforms use objects on
 * the stack. The drawing tests paint on a small canvas and read single pixels or compare whole
 * images.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <functional>
#include <memory>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"
#include "primitives/run_object.h"
#include "records/draw_pens.h"
#include "run_test_support.h"
#include "records/draw_para.h"
#include "../../records/tests/painter_test_support.h"

using namespace runtest;

namespace {

// Shapes built on O lie far from the origin. The product of two such coordinates, 3.6e13, does not
// fit a 32-bit integer, so geometry on them needs wider arithmetic.
constexpr int O = 6000000;

// Objects placed in a design, as node editing wants them.
class RunEdit : public ::testing::Test {
protected:
    // The declaration order matters: scope is built from lib and is destroyed before it.
    CNrvStyle style;
    FakeLibrary lib;
    FakeLibraryScope scope{lib};

    template <class T, class... A>
    T* Add(A&&... args)
    {
        // The style's list takes the object. Tests hold a plain pointer and must not delete it,
        // and the running id keeps the numbers distinct.
        auto* obj = new T(&style, std::forward<A>(args)...);
        obj->SetNumber(++style.m_nLastObjectId);
        style.m_listObject.AddTail(obj);
        return obj;
    }
};

std::vector<BYTE> Kinds(const CList<CTPoint, CTPoint>& l)
{
    std::vector<BYTE> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p).nType);
    return v;
}

// The object gives out its points as const, so the cast is what lets a test mark nodes directly.
// Marks are added to those already set, and each index must exist in the list.
void Select(const CList<CTPoint, CTPoint>& l, std::initializer_list<int> which)
{
    auto& list = const_cast<CList<CTPoint, CTPoint>&>(l);
    for (int i : which) list.GetAt(list.FindIndex(i)).bSelect = 1;
}

}  // namespace

// ---- Running-stitch line ----------------------------------------------------------------------

TEST_F(RunEdit, ReversingKeepsTheFirstNodeOfAClosedLineAndSwapsStartAndEnd)
{
    const CTPoint A(0, 0), B(100, 0), C(100, 100), D(0, 100);
    for (int closed : {1, 0}) {
        SCOPED_TRACE(closed);
        auto pts = Points({A, B, C, D});
        CNrvPRun run(&style, pts, 40, closed);
        run.SetStartEndPoints(CTPoint(1, 1), CTPoint(2, 2));
        lib.answer = {St(0, 0), St(50, 0), St(100, 0)};
        run.GenerateStitchesForCommand();
        run.ReverseDirection();
        using V = std::vector<std::pair<int, int>>;
        // A closed line keeps A in front and goes round the other way, A D C B. An open line is
        // simply turned end to end, D C B A.
        const V want = closed ? V{{0, 0}, {0, 100}, {100, 100}, {100, 0}} : V{{0, 100}, {100, 100}, {100, 0}, {0, 0}};
        EXPECT_EQ(Xy(run.GetPoints()), want);
        CTPoint s, e;
        run.GetStartEndPoints(s, e);
        EXPECT_EQ(s.x, 2);
        EXPECT_EQ(e.x, 1);
        // The stitches are turned as well: the last one, at x 100, is now in front and carries the
        // first-stitch flag.
        EXPECT_EQ(Stitches(run).front().x, 100);
        EXPECT_EQ(Stitches(run).front().bFirst, 1);
    }
}

TEST_F(RunEdit, RoundingACornerUsesEachLegsOwnLengthWhenShorterThanTheRadius)
{
    g_nShapeRoundCorner = 300;  // 3 mm: 3000 units
    // The corner joins a leg of 5000 units to one of 1000, so the radius of 3000 fits on the first
    // leg but not on the second.
    auto pts = Points({CTPoint(O, O), CTPoint(O + 5000, O), CTPoint(O + 5000, O + 1000)});
    auto* run = Add<CNrvPRun>(pts, 40, 0);
    EXPECT_EQ(run->RoundCorners(), 0);  // nothing selected
    Select(run->GetPoints(), {1});
    EXPECT_EQ(run->CanRoundCorners(), 1);
    EXPECT_EQ(run->RoundCorners(), 1);
    // Three nodes become nine. Between the old end nodes the corner gives way to a cut point on
    // either leg and two curves, each with two points of type 3, that meet at a node of type 2.
    EXPECT_EQ(Kinds(run->GetPoints()), (std::vector<BYTE>{0, 0, 3, 3, 2, 3, 3, 0, 0}));
    const auto xy = Xy(run->GetPoints());
    // 5000 - 3000 leaves the cut at 2000 from the first node.
    EXPECT_EQ(xy[1], std::make_pair(O + 2000, O));      // 3000 along the long leg
    EXPECT_EQ(xy[7], std::make_pair(O + 5000, O + 1000));  // the short leg ends at its own node
    EXPECT_EQ(lib.calls, 1);  // regenerated

    // Two qualifying corners make the command ambiguous.
    auto square = Points({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000), CTPoint(0, 1000)});
    auto* closed = Add<CNrvPRun>(square, 40, 1);
    Select(closed->GetPoints(), {1, 2});
    EXPECT_EQ(closed->CanRoundCorners(), 0);
    // End nodes of an open line never count.
    auto* open = Add<CNrvPRun>(square, 40, 0);
    Select(open->GetPoints(), {0, 3});
    EXPECT_EQ(open->CanRoundCorners(), 0);
}

TEST_F(RunEdit, DeletionGuardCountsAnchorsLeftOnOpenAndClosedLines)
{
    auto pts = Points({CTPoint(0, 0), CTPoint(100, 0), CTPoint(200, 0), CTPoint(300, 0)});
    for (int closed : {0, 1}) {
        // Deleting two of four nodes leaves two, which is enough for an open line but too few for
        // a closed one, so the expected answer equals the closed flag.
        auto* run = Add<CNrvPRun>(pts, 40, closed);
        Select(run->GetPoints(), {1, 2});
        EXPECT_EQ(run->DeleteLeavesTooFewNodes(), closed) << closed;
    }
}

TEST_F(RunEdit, BandOutlineIsOneRecordForAnOpenLineAndTwoForAClosedOne)
{
    auto pts = Points({CTPoint(O, O), CTPoint(O + 5000, O), CTPoint(O + 5000, O + 5000), CTPoint(O, O + 5000)});
    for (int closed : {0, 1}) {
        SCOPED_TRACE(closed);
        CNrvPRun run(&style, pts, 40, closed);
        CObList out;
        run.GetOutlinePolylines(out, 200, 1);
        // The two sides of an open line join into one outline round it. A closed line has an outer
        // and an inner outline.
        ASSERT_EQ(out.GetCount(), closed ? 2 : 1);
        // The union ignores an empty rectangle, so this start value does not pull the left edge to
        // 0 and make the check below pass by itself.
        CRect all(0, 0, 0, 0);
        while (!out.IsEmpty()) {
            auto* line = static_cast<CComplexline*>(out.RemoveHead());
            EXPECT_EQ(line->m_bClosed, 1);
            EXPECT_FALSE(line->m_listPoint.IsEmpty());
            all.UnionRect(all, line->m_rcBound);
            // The records handed over belong to the caller.
            delete line;
        }
        // The band reaches the distance beyond the line on the outside.
        EXPECT_LE(all.left, O - 150);
        EXPECT_GE(all.right, O + 5150);
    }
}

TEST_F(RunEdit, MirrorAboutCentreUsesTheTruncatedHalfAndMoveKeepsTheStitchCodes)
{
    auto pts = Points({CTPoint(0, 0), CTPoint(5, 5)});
    CNrvPRun run(&style, pts, 40, 0);
    run.MirrorAboutCentre(CRect(0, 0, 5, 5), 1, 0);
    // Half of 5 is cut to 2, so x becomes 2 * 2 - x: 0 goes to 4 and 5 goes to -1. An exact centre
    // of 2.5 would have given 5 and 0.
    EXPECT_EQ(Xy(run.GetPoints()), (std::vector<std::pair<int, int>>{{4, 0}, {-1, 5}}));
    CTPoint s, e;
    run.GetStartEndPoints(s, e);
    EXPECT_EQ(s.x, 4);

    run.GetStitch()->m_listStitch.AddTail(St(10, 10, 31, 15));
    // The stitch is shifted in place and keeps both its codes. The start point moves along, from y
    // 0 to 200.
    run.Move(100, 200);
    EXPECT_EQ(lib.calls, 0);
    ASSERT_EQ(Stitches(run).size(), 1u);
    EXPECT_EQ(Stitches(run)[0].x, 110);
    EXPECT_EQ(Stitches(run)[0].nFuncCode, 15);
    EXPECT_EQ(Stitches(run)[0].nAttrCode, 31);
    run.GetStartEndPoints(s, e);
    EXPECT_EQ(s.y, 200);
}

TEST_F(RunEdit, SkewsKeepTheFixedEdgeAndLeaveAnAxisWithoutExtent)
{
    auto pts = Points({CTPoint(0, 0), CTPoint(0, 1000)});
    CNrvPRun run(&style, pts, 40, 0);
    run.SkewByHandle(CRect(0, 0, 500, 1000), 1, CTPoint(0, 0), CTPoint(100, 0), 0);  // top edge +100
    // The shift fades from the dragged top edge to the fixed bottom one: the point at y 0 moves by
    // the full 100, the one at y 1000 not at all.
    EXPECT_EQ(Xy(run.GetPoints()), (std::vector<std::pair<int, int>>{{100, 0}, {0, 1000}}));
    // An empty frame has no extent to spread the skew over, so the points must come through
    // unchanged.
    run.SkewByHandle(CRect(0, 0, 0, 0), 2, CTPoint(0, 0), CTPoint(0, 100), 1);  // no width: y stays
    EXPECT_EQ(Xy(run.GetPoints()), (std::vector<std::pair<int, int>>{{100, 0}, {0, 1000}}));

    run.SlantOutline(0.0, 500.0);
    EXPECT_EQ(Xy(run.GetPoints()), (std::vector<std::pair<int, int>>{{100, 0}, {0, 1000}}));
    run.SlantOutline(0.5, 1000.0);
    // x grows by 0.5 * (y - 1000): at y 0 it goes from 100 to -400, and at the base line y 1000 it
    // stays.
    EXPECT_EQ(Xy(run.GetPoints()), (std::vector<std::pair<int, int>>{{-400, 0}, {0, 1000}}));
}

TEST_F(RunEdit, InsertNodeOnTheLineAnswersOneAndRegenerates)
{
    auto pts = Points({CTPoint(O, O), CTPoint(O + 10000, O)});
    auto* run = Add<CNrvPRun>(pts, 40, 0);
    DRAW_PARA dp;
    dp.dScale = 1.0;
    // The click is 100 units off the line and still counts as on it. The new node is set on the
    // line itself, at y O, and not at the click.
    dp.pt = CTPoint(O + 4000, O + 100, 0);
    EXPECT_EQ(run->InsertNode(&dp, 1), 1);
    int smooth = 0;
    for (POSITION p = run->GetPoints().GetHeadPosition(); p;) {
        const CTPoint& q = run->GetPoints().GetNext(p);
        // Counts nodes of type 2 near the click and allows one unit of rounding in x.
        smooth += q.nType == 2 && std::abs(q.x - (O + 4000)) <= 1 && q.y == O;
    }
    EXPECT_EQ(smooth, 1);
    EXPECT_EQ(lib.calls, 1);
    // 5000 units from the line is out of reach, so the second call inserts nothing.
    dp.pt = CTPoint(O + 4000, O + 5000);
    EXPECT_EQ(run->InsertNode(&dp, 0), 0);
}

TEST_F(RunEdit, NodeEditsOfAnObjectOutsideTheDesignDoNothing)
{
    auto pts = Points({CTPoint(0, 0), CTPoint(100, 0), CTPoint(200, 0)});
    CNrvPRun copy(&style, pts, 40, 0);  // an undo copy: not in the object list
    Select(copy.GetPoints(), {1});
    EXPECT_EQ(copy.DeleteSelectedNodes(nullptr, 0), 0);
    EXPECT_EQ(copy.GetPoints().GetCount(), 3);
    auto* run = Add<CNrvPRun>(pts, 40, 0);
    Select(run->GetPoints(), {1});
    EXPECT_EQ(run->DeleteSelectedNodes(nullptr, 0), 1);
    EXPECT_EQ(run->GetPoints().GetCount(), 2);
}

// ---- Manual stitch object ---------------------------------------------------------------------

TEST_F(RunEdit, ManualDeleteRefusesToLeaveFewerThanTwoPoints)
{
    auto pts = Points({CTPoint(0, 0), CTPoint(100, 0), CTPoint(200, 0)});
    auto* m = Add<CNrvPManualRun>(pts, 50);
    // Deleting both marked points would leave one, so the call is refused as a whole and no point
    // is removed.
    Select(m->GetPoints(), {0, 1});
    EXPECT_EQ(m->DeleteLeavesTooFewNodes(), 1);
    EXPECT_EQ(m->DeleteSelectedNodes(nullptr, 0), 0);
    EXPECT_EQ(m->GetPoints().GetCount(), 3);
    // With the first mark taken off, only the middle point goes, and two remain, which is the
    // least allowed.
    const_cast<CList<CTPoint, CTPoint>&>(m->GetPoints()).GetHead().bSelect = 0;
    EXPECT_EQ(m->DeleteLeavesTooFewNodes(), 0);
    EXPECT_EQ(m->DeleteSelectedNodes(nullptr, 0), 1);
    EXPECT_EQ(Xy(m->GetPoints()), (std::vector<std::pair<int, int>>{{0, 0}, {200, 0}}));
    // The stitches follow the points, one for each of the two that are left.
    EXPECT_EQ(m->GetStitchCount(), 2);
}

TEST_F(RunEdit, ManualRotationTurnsPointsAndStitchesAlikeWithoutRegenerating)
{
    CList<CStitchPos, CStitchPos> block;
    block.AddTail(St(O, O));
    block.AddTail(St(O + 1000, O + 300, 31, 15));
    block.AddTail(St(O + 2000, O, 0, 8));
    // Built from a block of stitches, the object has one point for each stitch in the same order,
    // which the comparison below relies on.
    CNrvPManualRun m(&style, block, 1);
    const double angle = 0.7;
    m.RotateAboutPoint(CTPoint(O, O), angle);
    const auto s = Stitches(m);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].nFuncCode, 15);
    EXPECT_EQ(s[1].nAttrCode, 31);
    EXPECT_EQ(s[2].nFuncCode, 8);
    const auto xy = Xy(m.GetPoints());
    // Points and stitches have to agree to the last unit, so both must be rounded alike after the
    // turn.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(xy[i], std::make_pair(s[i].x, s[i].y)) << i;
    // Guards against a rotation that did nothing, which would pass the comparisons above.
    EXPECT_NE(xy[2], std::make_pair(O + 2000, O));
}

TEST_F(RunEdit, ManualClickSelectionKeepsASelectionUnderThePress)
{
    auto pts = Points({CTPoint(1000, 1000), CTPoint(3000, 1000), CTPoint(5000, 1000)});
    auto* m = Add<CNrvPManualRun>(pts, 50);
    DRAW_PARA dp;
    dp.dScale = 1.0;
    // A press 100 units away still catches the middle node.
    EXPECT_EQ(m->HitTestHandles(&dp, CTPoint(3000, 1100), 1, 0), 1);
    Select(m->GetPoints(), {0});
    EXPECT_EQ(m->HitTestHandles(&dp, CTPoint(3000, 1000), 1, 0), 1);  // already selected: all stay
    EXPECT_EQ(m->GetPoints().GetHead().bSelect, 1);
    EXPECT_EQ(m->HitTestHandles(&dp, CTPoint(4000, 4000), 1, 0), 0);  // beside every node
    // A press that hits nothing clears the marks that the press before it had kept.
    EXPECT_EQ(m->HasSelectedNode(), 0);
    int kind = 0;
    m->SetStartEndPoints(CTPoint(1000, 1000), CTPoint(9000, 9000));
    EXPECT_EQ(m->HitTestNodes(&dp, CTPoint(1000, 1000), kind), 1);
    EXPECT_EQ(kind, 1);  // the node wins over the start point at the same place
    EXPECT_EQ(m->HitTestNodes(&dp, CTPoint(9000, 9000), kind), 1);
    // The end point lies away from the nodes and is reported with its own kind.
    EXPECT_EQ(kind, 4);
}

// ---- Pixels -----------------------------------------------------------------------------------

namespace {

constexpr COLORREF kGrey = 0xC0C0C0;

// A grey canvas of 120 pixels over 12000 design units, 100 units to the pixel. Each instance
// starts blank, so what one case draws cannot show up in the next.
struct DrawSetup {
    PainterCanvas c{120, 120, kGrey};
    DrawSetup()
    {
        g_nColorSolution = 1;
        g_SetColorSolutionDefaults(1);
        g_RebuildColorPens();
        c.dp.rcVisible = CRect(0, 0, 120, 120);
        c.dp.rcClip = CRect(0, 0, 12000, 12000);
        c.dp.rcVisibleDesign = CRect(0, 0, 12000, 12000);
        c.dp.bShowOutline = 1;
    }
};

// A deep copy, so painting on the canvas later cannot alter the reference image.
QImage Copy(const QImage& i) { return i.copy(); }

}  // namespace

TEST_F(RunEdit, RunLinePenFollowsSelectionLockAndTheStitchLinesOption)
{
    g_nWorkMode = 100;
    DrawSetup scheme;  // the colours of the scheme, before the cases read them
    auto pts = Points({CTPoint(1000, 6000), CTPoint(11000, 6000)});
    style.m_Palette[3].Color = 0x00AA00;
    // A selected line takes the selection colour unless it is locked. A locked one takes the
    // outline colour while stitch lines are shown and the thread colour otherwise, like a line
    // that is not selected.
    struct Case { int selected, locked, stitchLines; COLORREF colour; const char* name; } cases[] = {
        {1, 0, 0, (COLORREF)g_clrSelected, "run_selected"},
        {1, 1, 1, (COLORREF)g_clrOutline, "run_locked_stitch_lines"},
        {1, 1, 0, 0x00AA00, "run_locked_thread"},
        {0, 0, 0, 0x00AA00, "run_thread"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DrawSetup d;
        auto* run = Add<CNrvPRun>(pts, 40, 0);
        run->SetColorIndex(3);
        run->SetSelected(k.selected);
        run->SetLocked(k.locked);
        run->RecalcBounds();
        d.c.dp.bShowStitchLines = k.stitchLines;
        run->Draw(&d.c.dp);
        d.c.Save(k.name);
        // The line at y 6000 falls on pixel row 60; row 50 is 1000 units above it and must stay
        // blank.
        EXPECT_EQ(d.c.At(60, 60), k.colour);
        EXPECT_EQ(d.c.At(60, 50), kGrey);

        // With outlines switched off the same object must leave no trace, whatever its selection
        // state.
        DrawSetup off;
        off.c.dp.bShowOutline = 0;
        run->Draw(&off.c.dp);
        EXPECT_EQ(off.c.At(60, 60), kGrey);
    }
}

TEST_F(RunEdit, NodeMarksDragsAndPreviewsDrawnTwiceLeaveTheImageAsItWas)
{
    // The two points of type 3 give the line a curved part, so previews are tried on curves as
    // well as straight legs.
    auto pts = Points({CTPoint(1000, 1000), CTPoint(6000, 1000, 3), CTPoint(9000, 4000, 3), CTPoint(9000, 9000, 2),
                       CTPoint(2000, 9000)});
    auto* run = Add<CNrvPRun>(pts, 40, 0);
    Select(run->GetPoints(), {3});
    run->SetStartEndPoints(CTPoint(1000, 1000, 0, 1), CTPoint(2000, 9000));
    auto mpts = Points({CTPoint(1000, 2000), CTPoint(5000, 6000), CTPoint(10000, 3000)});
    auto* manual = Add<CNrvPManualRun>(mpts, 50);
    Select(manual->GetPoints(), {1});
    run->RecalcBounds();
    manual->RecalcBounds();

    DrawSetup d;
    DRAW_PARA* dp = &d.c.dp;
    const QImage before = Copy(d.c.image);
    const RECT rc = CRect(1000, 1000, 10000, 9000);
    const CTPoint c(5000, 5000), f(9000, 9000), t(9500, 8000);
    // The same lambda runs twice for a step, so both passes draw with identical arguments, which
    // the cancelling below depends on.
    struct Step { const char* name; std::function<void()> draw; } steps[] = {
        {"run_nodes", [&] { run->DrawNodes(dp); }},
        {"run_drag_nodes", [&] { run->DragNode(dp, f, t, 1); }},
        {"run_drag_start", [&] { run->DragNode(dp, f, t, 4); }},
        {"run_rotate_preview", [&] { run->DrawTransformPreview(dp, 2, 0, c, rc, f, t); }},
        {"run_scale_preview", [&] { run->DrawHandleScalePreview(dp, 5, rc, 300, 200, 0); }},
        {"run_placement_preview", [&] { run->DrawPlacementPreview(dp, 100, 100, 3, 30, CPoint(0, 0), CPoint(1, 1), rc); }},
        {"run_part_preview", [&] { run->DrawOffsetRotatePreview(dp, 100, 0, c, 0.3, 1); }},
        {"manual_nodes", [&] { manual->DrawNodes(dp); }},
        {"manual_drag", [&] { manual->DragNode(dp, f, t, 1); }},
        {"manual_mirror_preview", [&] { manual->DrawMirrorPreview(dp, CTPoint(0, 0), CTPoint(10000, 10000)); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.draw();
        EXPECT_NE(d.c.image, before) << "nothing was drawn";
        // Saved between the two passes, while the marks are still visible.
        d.c.Save(s.name);
        // Drawing the same thing again takes it off the image. That is how a preview is removed
        // during a drag, and it also gives the next step a blank canvas.
        s.draw();
        EXPECT_EQ(d.c.image, before);
    }
}

TEST_F(RunEdit, ManualObjectDrawsItsPolylineOnlyWhileItHasNoStitches)
{
    auto pts = Points({CTPoint(1000, 6000), CTPoint(11000, 6000)});
    auto* m = Add<CNrvPManualRun>(pts, 50);
    m->SetSelected(1);
    m->RecalcBounds();
    g_nWorkMode = 100;
    m->SetGenerated(0);
    DrawSetup d;
    m->Draw(&d.c.dp);
    d.c.Save("manual_selected");
    EXPECT_EQ(d.c.At(60, 60), (COLORREF)g_clrSelected);
    DrawSetup g;
    // Apart from the fresh canvas, the generated flag is what differs between the two draws. Once
    // it is set, the polyline gives way and the pixel on it stays grey.
    m->SetGenerated(1);
    m->Draw(&g.c.dp);
    EXPECT_EQ(g.c.At(60, 60), kGrey);
}
