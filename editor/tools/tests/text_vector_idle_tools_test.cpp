// The text, vector curve, idle and start point tools through their commands, the mouse and keys.
#include <QDir>

#include <cstdlib>

#include "afxmsgbox.h"
#include "primitives/complex.h"
#include "primitives/group_curve.h"
#include "primitives/guide_line.h"
#include "primitives/letter.h"
#include "primitives/oppoiste.h"
#include "primitives/twain.h"
#include "quorith/polylines.h"
#include "tools/magic_ops.h"
#include "tools/tests/tool_test_support.h"
#include "tools/tool_idle.h"
#include "tools/tool_text.h"
#include "tools/tool_vector.h"

namespace {

using namespace tooltest;

CString C(const char* s) { return CString::FromUtf8(s); }

class TextTools : public PointInputRoute {
protected:
    void SetUp() override
    {
        PointInputRoute::SetUp();
        // The seam is global, so answers left by an earlier test would otherwise be given to this
        // one's dialogs.
        Seam().m_answers.clear();
        Seam().m_valueAnswers.clear();
        Seam().m_dialogRequests.clear();
    }
    static CDialogSeam& Seam() { return g_DialogSeam(); }
    // Queues one OK together with the dialog's values, keyed by field name. Assigning replaces
    // whatever was queued, so call it once before each dialog.
    void AnswerText(const char* text, double size = 20.0, double spacing = 0.0)
    {
        Seam().m_answers = {IDOK};
        Seam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_strText"), QString::fromUtf8(text)},
                                             {QStringLiteral("m_dSize"), size},
                                             {QStringLiteral("m_dSpacing"), spacing},
                                             {QStringLiteral("m_strFontName"), QStringLiteral("DejaVu Sans")}}};
    }
    std::vector<CNrvPrimitive*> Objects()
    {
        std::vector<CNrvPrimitive*> v;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;)
            v.push_back(static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p)));
        return v;
    }
};

TEST_F(TextTools, LetterBaselineEndingOnACurveNodeIsStoredWithACornerInOneStep)
{
    ASSERT_TRUE(Run(32866));
    ASSERT_EQ(view->m_nCurToolId, 7);
    // Cancel drops the baseline and adds nothing.
    Clicks({CTPoint(O, O)});
    // The right button places a curve node, type 2, which the second round below depends on.
    RightClick(CTPoint(O + 8000, O));
    Seam().m_answers = {IDCANCEL};
    // Enter opens the dialog, and the queued cancel must bring the tool back to phase 0 with its
    // baseline gone.
    KeyDown(VK_RETURN);
    EXPECT_EQ(S().m_listObject.GetCount(), 0);
    EXPECT_EQ(ToolAs<CNrvTLetter>()->m_nPhase, 0);

    Clicks({CTPoint(O, O)});
    RightClick(CTPoint(O + 8000, O));
    ASSERT_EQ(ToolAs<CNrvTLetter>()->m_listNodes.GetTail().nType, 2);
    AnswerText("AB");
    KeyDown(VK_RETURN);
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    auto* letter = dynamic_cast<CNrvPLetter*>(Last());
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->GetText(), C("AB"));
    // The tool held this end node as type 2, but the stored baseline must end in a corner, type 0.
    EXPECT_EQ(letter->GetBaseline().GetTail().nType, 0);
    // The cancelled round left no step behind, so the count is one and not two.
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(ToolAs<CNrvTLetter>()->m_nPhase, 0);
    // Escape while idle does nothing here: the tool stays.
    KeyDown(VK_ESCAPE);
    EXPECT_EQ(view->m_nCurToolId, 7);
}

TEST_F(TextTools, VectorTextCapitalHasTheSizeAndCharactersKeepTheGapWithEitherButton)
{
    ASSERT_TRUE(Run(33566));
    ASSERT_EQ(view->m_nCurToolId, 59);
    AnswerText("H");
    ToolClick(CTPoint(O, O));
    ASSERT_EQ(S().m_listObject.GetCount(), 1);
    EXPECT_EQ(Steps(), 1);
    const CRect h = Bounds(Last());
    // The default size of 20.0 gives a capital 20000 design units high, with one percent allowed
    // either way.
    EXPECT_NEAR(h.Height(), 20000, 200);
    auto* font = ToolAs<CNrvTGraphFont>();
    EXPECT_EQ(font->m_strFontName, C("DejaVu Sans"));
    EXPECT_EQ(font->m_nWidthPercent, 100);

    // "II" with the right button: one closed curve per stroke, the second 500 units after the
    // first one's width.
    AnswerText("II");
    ToolClick(CTPoint(O, O + 40000), 1);
    std::vector<CNrvPrimitive*> objs = Objects();
    // The H from before and two strokes. Both strokes belong to one step, so the step count rises
    // by one only.
    ASSERT_EQ(objs.size(), 3u);
    EXPECT_EQ(Steps(), 2);
    const CRect a = Bounds(objs[1]), b = Bounds(objs[2]);
    // The second stroke starts one stroke width and the 500 gap after the first.
    EXPECT_NEAR(b.left - a.left, a.Width() + 500, 2);

    // The left button groups the same row: the row spans both strokes and one gap.
    AnswerText("II");
    ToolClick(CTPoint(O, O + 80000));
    objs = Objects();
    // How many objects the left button adds is left open, so the row's box is built up from
    // everything after the first three.
    ASSERT_GT(objs.size(), 3u);
    EXPECT_EQ(Steps(), 3);
    CRect row = Bounds(objs[3]);
    for (size_t i = 4; i < objs.size(); ++i) row.UnionRect(row, Bounds(objs[i]));
    // Two strokes and the one gap between them, with the stroke width taken from the right
    // button's row.
    EXPECT_NEAR(row.Width(), 2 * a.Width() + 500, 4);

    // Cancel places nothing.
    const int count = (int)S().m_listObject.GetCount();
    Seam().m_answers = {IDCANCEL};
    ToolClick(CTPoint(O, O + 120000));
    EXPECT_EQ(S().m_listObject.GetCount(), count);

    view->OnZoomAllObjects();
    view->InvalidateAll();
    view->UpdateWindow();
    // The picture is saved only when the variable names a folder; nothing is checked against it.
    if (const char* dir = std::getenv("NRV_TEST_OUTPUT")) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        view->GetSurfaceImage()->save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("vector_text.png")));
    }
}

// ---- vector curves ----------------------------------------------------------------------------

class FakeMagic : public CMagicOps {
public:
    // Set by the test and not owned here. While it is null, FindCurve finds nothing.
    CNrvPrimitive* curve = nullptr;
    int made = 0, splits = 0;
    CNrvPrimitive* FindCurve(int, CNrvStyle*, DRAW_PARA* dp) override
    {
        if (!curve) return nullptr;
        RECT rc;
        curve->GetBounds(rc);
        // A hit is judged by the bounding box and not by the outline, which is the same thing for
        // the square used here. PtInRect leaves out the right and bottom edges.
        return CRect(rc).PtInRect(CPoint(dp->pt.x, dp->pt.y)) ? curve : nullptr;
    }
    RECT MakeObject(int, CNrvStyle*, CNrvPrimitive* c) override
    {
        // Counts the call and gives back the curve's bounds, adding nothing to the design.
        ++made;
        RECT rc;
        return c->GetBounds(rc);
    }
    RECT SplitCurvesByKnife(CNrvStyle*, CList<CTPoint, CTPoint>&) override
    {
        ++splits;
        // An empty rectangle, with the design untouched; the knife test relies on this when it
        // expects no new step.
        return RECT{0, 0, 0, 0};
    }
};

class VectorTools : public PointInputRoute {
protected:
    void SetUp() override
    {
        PointInputRoute::SetUp();
        // The global now points at a member of this fixture.
        g_SetMagicOps(&magic);
    }
    void TearDown() override
    {
        // Must be cleared before the fixture is destroyed, or the global would be left pointing at
        // a dead object.
        g_SetMagicOps(nullptr);
        PointInputRoute::TearDown();
    }
    // What the magic and knife commands do: the tool made current and activated.
    void SwitchTo(int id)
    {
        Context c(view);
        // The old id has to be saved before the next line overwrites it. The id and the tool
        // pointer are then changed together, so that both name the same tool when it is activated.
        view->m_nPrevToolId = view->m_nCurToolId;
        view->m_nCurToolId = id;
        view->m_pCurTool = view->m_pTools[id];
        view->m_pCurTool->Activate(&c.dp);
    }
    CNrvPCloseCurve* AddCurveWithStep(CList<CTPoint, CTPoint> pts)
    {
        auto* c = new CNrvPCloseCurve(&S(), pts, SHAPE_POLYGON);
        c->RecalcBounds();
        RECT rc;
        // Inserted with an undo step, which gives a test something to undo that takes this very
        // curve away.
        S().InsertObject(&rc, c, 1);
        // Starts unselected, so that the first pick is what turns the selection on.
        c->SetSelected(0);
        return c;
    }
    FakeMagic magic;
};

TEST_F(VectorTools, PickingTogglesAndAPickedCurveUndoneLeavesTheList)
{
    CNrvPCloseCurve* a = AddCurveWithStep(Box(O, O, 4000, 4000));
    // Added after a but without a step of its own, so the undo below reaches a and leaves this
    // curve in place.
    AddCurve(Box(O + 6000, O, 4000, 4000));
    ASSERT_TRUE(Run(33565));
    ASSERT_EQ(view->m_nCurToolId, 58);
    auto* edit = ToolAs<CNrvTGraphEdit>();
    const CTPoint inA(O + 2000, O + 2000), inB(O + 8000, O + 2000);
    ToolClick(inA);
    EXPECT_TRUE(a->IsSelected());
    ASSERT_EQ(edit->m_picked.size(), 1u);
    ToolClick(inA);
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(edit->m_picked.empty());
    ToolClick(inA);
    ToolClick(inB);
    EXPECT_EQ(edit->m_picked.size(), 2u);

    // The undo takes curve a out of the design: the tool forgets it without touching it.
    ASSERT_EQ(edit->m_picked.front(), a->GetNumber());
    const int before = Steps();
    ASSERT_TRUE(Run(57643));
    ASSERT_EQ(Steps(), before - 1);
    {
        Context c(view);
        edit->DrawOverlay(&c.dp);
    }
    // Only the second curve is left after the overlay is drawn, so the two-curve commands are no
    // longer open to the tool.
    EXPECT_EQ(edit->m_picked.size(), 1u);
    EXPECT_EQ(edit->HasTwoPickedCurves(), 0);
}

TEST_F(VectorTools, TwoSideInputFromOppositeClosedCurvesReversesTheSecondRail)
{
    AddCurve(Box(O, O, 4000, 4000));
    // The corners run down the left side, along the bottom and up the right side, to turn the
    // other way from the square above.
    CList<CTPoint, CTPoint> ccw = Points({CTPoint(O, O + 6000), CTPoint(O, O + 10000), CTPoint(O + 4000, O + 10000),
                                         CTPoint(O + 4000, O + 6000)});
    AddCurve(ccw);
    ASSERT_TRUE(Run(33565));
    ToolClick(CTPoint(O + 2000, O + 2000));
    ToolClick(CTPoint(O + 2000, O + 8000));
    ASSERT_TRUE(Run(33567));
    // The two picked curves stay in the design, and the new object is the third.
    ASSERT_EQ(S().m_listObject.GetCount(), 3);
    auto* twain = dynamic_cast<CNrvPTwain*>(Last());
    ASSERT_NE(twain, nullptr);
    EXPECT_EQ(Steps(), 1);
    CList<CTPoint, CTPoint>& r1 = twain->GetRail1();
    CList<CTPoint, CTPoint>& r2 = twain->GetRail2();
    // Both rails have to come back to their first point, although the curves were given as four
    // corners without a repeated one.
    EXPECT_EQ(r1.GetHead().x, r1.GetTail().x);
    EXPECT_EQ(r1.GetHead().y, r1.GetTail().y);
    EXPECT_EQ(r2.GetHead().x, r2.GetTail().x);
    EXPECT_EQ(r2.GetHead().y, r2.GetTail().y);
    // The squares are equally large, so the two values can match, and they do once both rails turn
    // the same way.
    EXPECT_EQ(g_GreenOfPolyline(r1), g_GreenOfPolyline(r2));
    // The command resets the tool.
    EXPECT_TRUE(ToolAs<CNrvTGraphEdit>()->m_picked.empty());
}

TEST_F(VectorTools, MagicKindStartsAtTwoAndTheKnifeNeedsALineThatCuts)
{
    CNrvPCloseCurve* curve = AddCurve(Box(O, O, 4000, 4000));
    magic.curve = curve;
    SwitchTo(61);
    auto* tool = ToolAs<CNrvTMagicTool>();
    EXPECT_EQ(tool->m_nMagicKind, 2);
    Move(Px(O + 2000, O + 2000), Qt::NoModifier, Qt::NoButton);
    EXPECT_EQ(tool->m_bOverCurve, 1);
    // Hovering stores the number of the curve under the mouse; 0 stands for none, as the check
    // after the click shows.
    EXPECT_EQ(tool->m_nHighlighted, curve->GetNumber());
    ToolClick(CTPoint(O + 2000, O + 2000));
    EXPECT_EQ(magic.made, 1);
    EXPECT_EQ(tool->m_nHighlighted, 0);
    // Outside the square, which ends at O + 4000, so no curve is found and the count of made
    // objects stays at one.
    ToolClick(CTPoint(O + 9000, O + 9000));
    EXPECT_EQ(magic.made, 1);

    SwitchTo(62);
    const int steps = Steps();
    ToolClick(CTPoint(O - 1000, O + 2000));
    // One point is not yet a line, so Enter must not call the split.
    KeyDown(VK_RETURN);
    EXPECT_EQ(magic.splits, 0);
    // With the first point at O - 1000, the line now crosses the whole square, from left of it to
    // right of it, at half its height.
    ToolClick(CTPoint(O + 6000, O + 2000));
    KeyDown(VK_RETURN);
    EXPECT_EQ(magic.splits, 1);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(ToolAs<CNrvTMagicKnife>()->m_nPhase, 0);
}

// ---- idle and start point ----------------------------------------------------------------------

class IdleTools : public PointInputRoute {
protected:
    // A vertical guide line through the design point under a pixel, so that a drop on that
    // pixel is a drop where it was picked.
    CNrvPGuideLine* AddGuide(QPoint px)
    {
        Context c(view);
        CTPoint pt;
        // The pixel is turned back into design units because Px rounds to whole pixels; a guide
        // placed at O itself could be a little off the point picked.
        g_ClientToDesign(c.dp, CPoint(px.x(), px.y()), pt);
        auto* g = new CNrvPGuideLine(&S(), GUIDE_VERTICAL, pt.x, pt.y);
        S().AddObject(g);
        return g;
    }
    int Guides()
    {
        int n = 0;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;)
            if (dynamic_cast<CNrvPGuideLine*>(S().m_listObject.GetNext(p))) ++n;
        return n;
    }
};

TEST_F(IdleTools, GuideLineDroppedInPlaceCopiedWithCtrlAndDeletedOutside)
{
    view->SelectIdleTool();
    ASSERT_EQ(view->m_nCurToolId, 52);
    const QPoint at = Px(O, O);
    CNrvPGuideLine* g = AddGuide(at);
    const int x = g->GetX();
    Drag(at, at);
    EXPECT_EQ(g->GetX(), x);
    // A drop in place keeps the idle tool, while the real drop further down ends in tool 0.
    EXPECT_EQ(view->m_nCurToolId, 52);
    EXPECT_EQ(Guides(), 1);

    const QPoint to = at + QPoint(40, 0);
    Drag(at, to, Qt::ControlModifier);
    EXPECT_EQ(Guides(), 2);
    // With Ctrl the copy goes to the new place and the picked guide keeps its own.
    EXPECT_EQ(g->GetX(), x);
    EXPECT_EQ(view->m_nCurToolId, 0);

    // The copy left tool 0 current, so the idle tool has to be chosen again before the next drag.
    view->SelectIdleTool();
    // An x of -30 lies left of the window, and dropping a guide there deletes it: two guides
    // become one.
    Drag(at, QPoint(-30, at.y()));
    EXPECT_EQ(Guides(), 1);
    EXPECT_EQ(view->m_nCurToolId, 52);
    // Copying and deleting guides leave no undo steps.
    EXPECT_EQ(Steps(), 0);
}

TEST_F(IdleTools, ClickOnEmptyCanvasReachesTheSelectionToolAsTheSameClick)
{
    CNrvPCloseCurve* c = AddCurve(Box(O + 2000, O + 2000, 3000, 3000));
    view->SelectIdleTool();
    // The press alone switches the tool, and the same press must be passed on, since the release
    // then selects the curve without a second click.
    Press(Px(O + 3500, O + 3500));
    EXPECT_EQ(view->m_nCurToolId, 0);
    Release(Px(O + 3500, O + 3500));
    EXPECT_TRUE(c->IsSelected());
}

TEST_F(IdleTools, StartPointInOneAndTwoPositionModes)
{
    // The points stand while the design has stitches.
    AddRun(Points({CTPoint(O - 5000, O - 5000), CTPoint(O - 1000, O - 5000)}));
    S().m_bStartEndDiffer = 0;
    view->SelectIdleTool();
    // The start point command reaches the tool through its dialog.
    g_DialogSeam().m_answers = {IDOK};
    g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_nStartType"), 4}, {QStringLiteral("m_nEndType"), 4}}};
    ASSERT_TRUE(Run(32114));
    ASSERT_EQ(view->m_nCurToolId, 37);
    ToolClick(CTPoint(O + 1000, O + 2000));
    // With one shared position, a single click sets both points, makes them active and returns to
    // the idle tool.
    EXPECT_EQ(S().m_ptStart, CPoint(O + 1000, O + 2000));
    EXPECT_EQ(S().m_ptEnd, CPoint(O + 1000, O + 2000));
    EXPECT_EQ(S().m_bStartEndActive, 1);
    EXPECT_EQ(view->m_nCurToolId, 52);

    S().m_bStartEndDiffer = 1;
    // Cleared by hand, so that the later check shows the second click turning it on again.
    S().m_bStartEndActive = 0;
    g_DialogSeam().m_answers = {IDOK};
    g_DialogSeam().m_valueAnswers = {QVariantMap{{QStringLiteral("m_nStartType"), 4},
                                                 {QStringLiteral("m_nEndType"), 4},
                                                 {QStringLiteral("m_nPosMode"), 1}}};
    ASSERT_TRUE(Run(32114));
    ASSERT_EQ(view->m_nCurToolId, 37);
    ToolClick(CTPoint(O + 3000, O + 3000));
    EXPECT_EQ(S().m_ptStart, CPoint(O + 3000, O + 3000));
    // The first of the two clicks puts both points in the same place, but they stay inactive and
    // the tool waits for the end point.
    EXPECT_EQ(S().m_ptEnd, CPoint(O + 3000, O + 3000));
    EXPECT_EQ(S().m_bStartEndActive, 0);
    EXPECT_EQ(view->m_nCurToolId, 37);
    ToolClick(CTPoint(O + 5000, O + 6000));
    // The second click moves only the end point; the start keeps its place from the first.
    EXPECT_EQ(S().m_ptStart, CPoint(O + 3000, O + 3000));
    EXPECT_EQ(S().m_ptEnd, CPoint(O + 5000, O + 6000));
    EXPECT_EQ(S().m_bStartEndActive, 1);
    EXPECT_EQ(view->m_nCurToolId, 52);
}

}  // namespace
