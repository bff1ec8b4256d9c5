// Clicked vector curves into stitch objects, the split knife and the automatic overlap, through
// the view's commands, the mouse on the window and the design model's conversions behind them.
#include <cmath>
#include <random>

#include "afxkeystate.h"
#include "afxmsgbox.h"
#include "primitives/centric.h"
#include "primitives/complex.h"
#include "primitives/group_curve.h"
#include "primitives/oppoiste.h"
#include "primitives/overlap_para.h"
#include "primitives/twain.h"
#include "tools/magic_ops.h"
#include "tools/tests/tool_test_support.h"
#include "tools/tool_vector.h"
#include "view/view_magic_cmds.h"

namespace {

using namespace tooltest;

using Bytes = std::vector<unsigned char>;

// Gives an object's serialised bytes, so a test can compare its entire stored state before a
// command and after undo. The archive is closed before the bytes are read, because until then part
// of them may still sit in its buffer.
Bytes Archived(CNrvPrimitive* o)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        o->Serialize(ar);
        ar.Close();
    }
    return f.Data();
}

// Makes a closed outline on the heap for a list that is passed on to a curve or fill. The cast is
// there because the list's AddTail takes a non-const list, though it only copies the points out of
// it.
CComplexline* Outline(const CList<CTPoint, CTPoint>& pts)
{
    auto* line = new CComplexline;
    line->m_bClosed = 1;
    line->m_listPoint.AddTail(const_cast<CList<CTPoint, CTPoint>*>(&pts));
    return line;
}

// A regular polygon of corner nodes.
CList<CTPoint, CTPoint> Circle(int cx, int cy, int r, int n = 24)
{
    CList<CTPoint, CTPoint> l;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        l.AddTail(CTPoint(cx + (int)std::lround(r * std::cos(a)), cy + (int)std::lround(r * std::sin(a))));
    }
    return l;
}

// Fixture for the curve commands. It installs the design model's conversions behind them and
// removes them again before the base class tears down, so tests click on real curves and read the
// results from the design.
class MagicCommands : public PointInputRoute {
protected:
    void SetUp() override
    {
        PointInputRoute::SetUp();
        g_InstallDesignMagicOps();
    }
    void TearDown() override
    {
        g_SetMagicOps(nullptr);
        PointInputRoute::TearDown();
    }
    // A group curve of the outer box and the hole boxes, in the design and on the screen.
    CNrvPGroupCurve* AddGroup(std::initializer_list<CList<CTPoint, CTPoint>> outlines)
    {
        CObList lines;
        for (const auto& pts : outlines) lines.AddTail(Outline(pts));
        CNrvPGroupCurve* g = CNrvPGroupCurve::CNrvPGroupCurveFromList(&S(), lines, 0);
        S().AddObject(g);
        // The bounds have to be up to date before Show, which zooms to them.
        g->RecalcBounds();
        Show(g);
        return g;
    }
    // Zooms so that the object has a margin around it, and clicks beside it still land in the
    // window. A 20000 by 10000 object gets 6000 units on the left and right and 3500 above and
    // below.
    void Show(CNrvPrimitive* o)
    {
        CRect r = Bounds(o);
        r.InflateRect(r.Width() / 4 + 1000, r.Height() / 4 + 1000);
        view->ZoomToRect(r.left, r.top, r.right, r.bottom);
    }
    // Collects the objects of one class in the order of the design's list; objects of other
    // classes are passed over.
    template <class T> std::vector<T*> All()
    {
        std::vector<T*> v;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;)
            if (auto* o = dynamic_cast<T*>(static_cast<CObject*>(S().m_listObject.GetNext(p)))) v.push_back(o);
        return v;
    }
    // An empty design without steps, the cursor on nothing.
    void Reset()
    {
        S().FreeUndoList();
        S().FreeRedoList();
        S().DeleteAllObjects();
        S().CountAllStitches();
        S().LocateCursorStitch(0);
    }
    bool Has(CNrvPrimitive* o) { return S().HasObject(o) != 0; }
    int Count() { return (int)S().m_listObject.GetCount(); }
    // Runs the command's state query and reads the check mark from its action. An action that
    // isn't registered yet is added first, since there would be nowhere to put the mark.
    bool Checked(UINT id)
    {
        QAction* a = frame.reg.GetAction(id);
        if (!a) a = frame.reg.AddCommand(id, L"x");
        frame.reg.UpdateCommand(id);
        return a->isChecked();
    }
    // Gives 0 when the current tool isn't the magic tool, a value none of the tests expects as a
    // kind.
    int MagicKind()
    {
        auto* t = ToolAs<CNrvTMagicTool>();
        return t ? t->m_nMagicKind : 0;
    }
};

// The 20 x 10 mm shape with a 4 x 4 mm hole; the click lands in the shape beside the hole.
const CTPoint kInShape(O + 3000, O + 5000);
const CTPoint kInHole(O + 10000, O + 5000);
CList<CTPoint, CTPoint> OuterBox() { return Box(O, O, 20000, 10000); }
CList<CTPoint, CTPoint> HoleBox() { return Box(O + 8000, O + 3000, 4000, 4000); }

TEST_F(MagicCommands, ComplexFillKeepsOrDropsTheHolesAndUndoPutsTheCurveBack)
{
    struct Case {
        UINT command;
        int kind;
        int outlines;
    };
    // The four commands form two pairs. Kind 2 keeps the hole, so the fill has two outlines; kind
    // 5 drops it and leaves one.
    for (const Case c : {Case{33602, 2, 2}, Case{33613, 2, 2}, Case{33603, 5, 1}, Case{33614, 5, 1}}) {
        SCOPED_TRACE(c.command);
        Reset();
        CNrvPGroupCurve* group = AddGroup({OuterBox(), HoleBox()});
        // The group is selected beforehand to show that starting the tool clears the selection.
        group->SetSelected(1);
        ASSERT_TRUE(Run(c.command));
        ASSERT_EQ(view->m_nCurToolId, 61);
        EXPECT_EQ(MagicKind(), c.kind);
        EXPECT_FALSE(group->IsSelected());
        // Both commands of the kind show checked.
        for (UINT twin : {33602u, 33613u, 33603u, 33614u})
            EXPECT_EQ(Checked(twin), (twin == 33602 || twin == 33613) == (c.kind == 2)) << twin;

        // The hole doesn't count as part of the shape, so a click in its middle converts nothing
        // and records no step.
        Click(Px(kInHole));
        EXPECT_EQ(Steps(), 0);
        Click(Px(kInShape));
        ASSERT_EQ(Steps(), 1);
        EXPECT_EQ(LastOp(), 133);
        EXPECT_FALSE(Has(group));
        const auto fills = All<CNrvPComplex>();
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0]->GetLines().GetCount(), c.outlines);
        CStitchFillType fill;
        fills[0]->GetFillType(fill);
        EXPECT_EQ(fill.m_nStitchType, FILL_TATAMI);
        // These values come from the command and not from the test: a minimum stitch of 100 and a
        // first underlay edge distance of 50.
        EXPECT_EQ(fill.m_Tatami.m_nMinStitch, 100);
        CStitchEffect effect;
        fills[0]->GetEffect(effect);
        EXPECT_EQ(effect.m_Underlay.m_Layer[0].m_nEdgeDist1, 50);
        EXPECT_GT(fills[0]->GetStitchCount(), 0);

        ASSERT_TRUE(Run(57643));
        EXPECT_EQ(Count(), 1);
        // The check is on the pointer: undo puts the same object back, not a copy of it.
        EXPECT_TRUE(Has(group));
    }
}

TEST_F(MagicCommands, CtrlKeepsTheCurveAndUndoTakesOnlyTheFill)
{
    CNrvPGroupCurve* group = AddGroup({OuterBox(), HoleBox()});
    ASSERT_TRUE(Run(33602));
    {
        // Control is given twice, as the event's modifier and as the key state, so it is seen
        // whichever way the tool asks. The override lasts only for this block.
        CKeyStateOverride ctrl({VK_CONTROL});
        Click(Px(kInShape), Qt::ControlModifier);
    }
    ASSERT_EQ(Steps(), 1);
    EXPECT_TRUE(Has(group));
    EXPECT_EQ(All<CNrvPComplex>().size(), 1u);
    // As the curve never left the design, undo has just the fill to remove.
    ASSERT_TRUE(Run(57643));
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Has(group));
    EXPECT_TRUE(All<CNrvPComplex>().empty());
}

TEST_F(MagicCommands, WithoutHolesOnAPlainClosedCurveMakesWhatTheFillWithHolesMakes)
{
    std::vector<Bytes> lines;
    // The curve has no hole to keep or drop, so both commands should produce the same outline,
    // compared here byte by byte in its serialised form.
    for (UINT command : {33602u, 33603u}) {
        Reset();
        CNrvPCloseCurve* c = AddCurve(OuterBox());
        Show(c);
        ASSERT_TRUE(Run(command));
        Click(Px(kInShape));
        const auto fills = All<CNrvPComplex>();
        ASSERT_EQ(fills.size(), 1u);
        ASSERT_EQ(fills[0]->GetLines().GetCount(), 1);
        CMemFile f;
        {
            CArchive ar(&f, CArchive::store);
            fills[0]->GetLines().GetHead()->Serialize(ar);
            ar.Close();
        }
        lines.push_back(f.Data());
    }
    EXPECT_EQ(lines[0], lines[1]);
}

TEST_F(MagicCommands, RunsOfAGroupFollowTheCursorObjectInOutlineOrderWithTheOldOutlineRecord)
{
    CNrvPRun* before = AddRun(Points({CTPoint(O - 5000, O), CTPoint(O - 1000, O)}));
    // The stitch cursor decides where new runs go in the stitching order, so it is put at the end
    // of this run first.
    S().SetStitchCursorToObjectEnd(before);
    ASSERT_EQ(S().GetCursorObject(), before);
    // The default is set to a type other than the plain run, with an unusual length. The command
    // puts the default type back to OUTLINE_RUN, yet the new runs must carry the record as it
    // stood before.
    S().m_DefOutlineType.m_nStitchType = OUTLINE_RUN + 1;
    S().m_DefOutlineType.m_Run.m_nStitchLength = 275;
    CNrvPGroupCurve* group = AddGroup({OuterBox(), HoleBox()});
    group->SetColorIndex(7);
    // This refers to the outlines inside the group itself, and they are still read after the
    // conversion, so the group has to stay alive in the undo step.
    CComplexlineList& lines = group->GetLines();

    ASSERT_TRUE(Run(33611));
    EXPECT_EQ(MagicKind(), 4);
    Click(Px(kInShape));
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 134);
    EXPECT_EQ(S().m_DefOutlineType.m_nStitchType, OUTLINE_RUN);

    CObList order;
    S().GetObjectsInStitchOrder(order);
    // The earlier run and one run for each of the two outlines.
    ASSERT_EQ(order.GetCount(), 3);
    POSITION p = order.GetHeadPosition();
    EXPECT_EQ(order.GetNext(p), before);
    POSITION line = lines.GetHeadPosition();
    // Walks the runs and the group's outlines side by side, so a swapped order would show in the
    // point count or the first point.
    while (p) {
        auto* run = dynamic_cast<CNrvPRun*>(order.GetNext(p));
        ASSERT_NE(run, nullptr);
        const CComplexline* outline = lines.GetNext(line);
        EXPECT_EQ(run->GetPoints().GetCount(), outline->m_listPoint.GetCount());
        EXPECT_EQ(run->GetPoints().GetHead().x, outline->m_listPoint.GetHead().x);
        EXPECT_EQ(run->GetColorIndex(), 7);
        CStitchOutlineType o;
        run->GetOutlineType(o);
        EXPECT_EQ(o.m_nStitchType, OUTLINE_RUN + 1);
        EXPECT_EQ(o.m_Run.m_nStitchLength, 275);
    }
}

TEST_F(MagicCommands, OnlyOpenCurvesEnableTheCentreCommandAloneWhichConvertsThem)
{
    auto* open = new CNrvPOpenCurve(&S(), Points({CTPoint(O, O), CTPoint(O + 8000, O + 2000)}), SHAPE_POLYLINE);
    S().AddObject(open);
    open->RecalcBounds();
    Show(open);
    EXPECT_TRUE(frame.reg.UpdateCommand(33604));
    // The other nine commands need a closed shape and stay disabled while the design holds just an
    // open curve. Hiding the vector curves disables the centre command too.
    for (UINT id : {33601u, 33602u, 33603u, 33605u, 33606u, 33611u, 33612u, 33613u, 33614u})
        EXPECT_FALSE(frame.reg.UpdateCommand(id)) << id;
    S().m_bShowVector = 0;
    EXPECT_FALSE(frame.reg.UpdateCommand(33604));
    S().m_bShowVector = 1;

    ASSERT_TRUE(Run(33604));
    EXPECT_EQ(MagicKind(), 3);
    EXPECT_TRUE(Checked(33604));
    // The middle of the line from (O, O) to (O + 8000, O + 2000), so the click falls on the curve
    // itself.
    Click(Px(CTPoint(O + 4000, O + 1000)));
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 132);
    const auto made = All<CNrvPCentric>();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetCentreLine().GetCount(), 2);
    EXPECT_FALSE(Has(open));
}

TEST_F(MagicCommands, AClosedBarBecomesSatinColumnsInTheCurvesFillColour)
{
    CNrvPCloseCurve* bar = AddCurve(Box(O, O, 3000, 40000));
    CVectorPara vp;
    vp.m_nFillType = 1;
    // A colour set in the curve's fill is looked up through the palette afterwards, because the
    // columns store a colour index and not the colour.
    vp.m_clrFill = RGB(12, 34, 56);
    bar->SetVectorPara(vp);
    Show(bar);
    ASSERT_TRUE(Run(33612));
    EXPECT_EQ(MagicKind(), 1);
    Click(Px(CTPoint(O + 1500, O + 20000)));
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 132);
    EXPECT_FALSE(Has(bar));
    const auto columns = All<CNrvPTwain>();
    ASSERT_FALSE(columns.empty());
    // A bar may come out as more than one column, so the checks run over each of them, and one
    // undo has to remove them all.
    for (CNrvPTwain* c : columns) {
        CStitchFillType fill;
        c->GetFillType(fill);
        EXPECT_EQ(fill.m_nStitchType, FILL_SATIN);
        EXPECT_EQ(fill.m_Satin.m_nSpacing, 45);
        EXPECT_EQ(S().GetPaletteColor(c->GetColorIndex()), RGB(12, 34, 56));
        EXPECT_GT(c->GetStitchCount(), 0);
    }
    ASSERT_TRUE(Run(57643));
    EXPECT_TRUE(All<CNrvPTwain>().empty());
    EXPECT_TRUE(Has(bar));
}

TEST_F(MagicCommands, KnifeAcrossACircleAppendsTwoSelectedPiecesAndAMissRecordsNothing)
{
    // A second curve well away from the cut shows that the knife leaves other objects, and their
    // place in the list, alone.
    CNrvPCloseCurve* other = AddCurve(Box(O - 20000, O - 20000, 2000, 2000));
    CNrvPCloseCurve* circle = AddCurve(Circle(O, O, 5000));
    Show(circle);
    const int lastId = S().m_nLastObjectId;
    ASSERT_TRUE(Run(33605));
    ASSERT_EQ(view->m_nCurToolId, 62);
    EXPECT_TRUE(Checked(33605));

    // A line beside the circle.
    Click(Px(CTPoint(O - 8000, O + 7000)));
    Click(Px(CTPoint(O + 8000, O + 7000)));
    KeyDown(VK_RETURN);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Count(), 2);

    // At 300 off the centre the line crosses two sides of the polygon between corners, since the
    // nearest corners lie at heights of 0 and about 1294.
    Click(Px(CTPoint(O - 8000, O + 300)));
    Click(Px(CTPoint(O + 8000, O + 300)));
    KeyDown(VK_RETURN);
    ASSERT_EQ(Steps(), 1);
    EXPECT_EQ(LastOp(), 135);
    EXPECT_FALSE(Has(circle));
    ASSERT_EQ(Count(), 3);
    POSITION p = S().m_listObject.GetHeadPosition();
    EXPECT_EQ(S().m_listObject.GetNext(p), other);
    while (p) {
        auto* piece = dynamic_cast<CNrvPCloseCurve*>(S().m_listObject.GetNext(p));
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->IsSelected());
        // The pieces are new objects with numbers of their own, so these must be above the last
        // number given out before the cut.
        EXPECT_GT(piece->GetNumber(), lastId);
    }
    ASSERT_TRUE(Run(57643));
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(Has(circle));
}

// ---- automatic overlap ----------------------------------------------------------------------

class AutoOverlap : public MagicCommands {
protected:
    // Scripts one accepted dialog with the given widths. Assigning the lists, rather than adding
    // to them, also drops replies that an earlier command left unused.
    void Answer(std::initializer_list<std::pair<const char*, int>> values)
    {
        QVariantMap v;
        for (const auto& [name, value] : values) v[QLatin1String(name)] = value;
        g_DialogSeam().m_answers = {IDOK};
        g_DialogSeam().m_valueAnswers = {v};
    }
    CNrvPrimitive* AddFill()
    {
        CObList lines;
        lines.AddTail(Outline(Box(O, O, 10000, 6000)));
        auto* fill = new CNrvPComplex(&S(), lines, 1);
        RECT rc;
        S().InsertObject(&rc, fill, 0);
        return fill;
    }
    // A column 8 mm long and 2 mm wide. It starts 4 mm beyond the far edge of the fill, so the two
    // don't touch.
    CNrvPrimitive* AddColumn()
    {
        CList<CTPoint, CTPoint> a = Points({CTPoint(O, O + 10000), CTPoint(O + 8000, O + 10000)});
        CList<CTPoint, CTPoint> b = Points({CTPoint(O, O + 12000), CTPoint(O + 8000, O + 12000)});
        auto* column = new CNrvPOppoiste(&S(), a, b, 1);
        RECT rc;
        S().InsertObject(&rc, column, 0);
        return column;
    }
};

TEST_F(AutoOverlap, OuterWidthGrowsTheFillAndOneUndoBringsBothObjectsBack)
{
    CNrvPrimitive* fill = AddFill();
    CNrvPrimitive* column = AddColumn();
    fill->SetSelected(1);
    column->SetSelected(1);
    const Bytes fillBefore = Archived(fill), columnBefore = Archived(column);
    const CRect before = Bounds(fill);
    // The test compares against this count, so steps recorded while the objects were set up don't
    // matter.
    const int steps = Steps();

    // The width is in hundredths of a millimetre and coordinates in thousandths, so 50 moves each
    // side of the fill outwards by 500, give or take 2 for rounding.
    Answer({{"m_nOuterWidth", 50}});
    ASSERT_TRUE(Run(33621));
    ASSERT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastOp(), 140);
    const CRect after = Bounds(fill);
    EXPECT_NEAR(before.left - after.left, 500, 2);
    EXPECT_NEAR(after.right - before.right, 500, 2);
    EXPECT_NEAR(before.top - after.top, 500, 2);
    EXPECT_NEAR(after.bottom - before.bottom, 500, 2);
    // The column gets the record too (its widths 0) and is kept in the step.
    ASSERT_EQ(S().m_listUndo.GetTail()->listAtom.GetHead()->listObject.GetCount(), 2);
    EXPECT_EQ(Archived(column), columnBefore);

    ASSERT_TRUE(Run(57643));
    EXPECT_EQ(Archived(fill), fillBefore);
    EXPECT_EQ(Archived(column), columnBefore);
}

TEST_F(AutoOverlap, EnabledOnlyForFreeSelectedColumnsAndFillsAndZeroWidthsRecordNothing)
{
    CNrvPRun* run = AddRun(Points({CTPoint(O, O), CTPoint(O + 5000, O)}));
    CNrvPCloseCurve* curve = AddCurve(Box(O, O, 4000, 4000));
    run->SetSelected(1);
    curve->SetSelected(1);
    // Neither a run nor a plain curve has a width to overlap, so selecting both still leaves the
    // command disabled.
    EXPECT_FALSE(frame.reg.UpdateCommand(33621));

    CNrvPrimitive* fill = AddFill();
    S().DeselectAll();
    fill->SetSelected(1);
    EXPECT_TRUE(frame.reg.UpdateCommand(33621));
    // Locking and hiding are tried one at a time, each undone before the next, so either is shown
    // to be enough to disable the command.
    fill->SetLocked(1);
    EXPECT_FALSE(frame.reg.UpdateCommand(33621));
    fill->SetLocked(0);
    fill->SetVisible(0);
    EXPECT_FALSE(frame.reg.UpdateCommand(33621));
    fill->SetVisible(1);

    const int steps = Steps();
    const Bytes before = Archived(fill);
    // OK without a width leaves all of them at zero, and that must record no more than Cancel
    // does.
    Answer({});
    ASSERT_TRUE(Run(33621));
    EXPECT_EQ(Steps(), steps);
    g_DialogSeam().m_answers = {IDCANCEL};
    ASSERT_TRUE(Run(33621));
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Archived(fill), before);
}

// ---- random curve sets --------------------------------------------------------------------------

// Seeded random curves (crossing, degenerate, holes outside their outline) through every
// conversion and the knife, each undone again: nothing may crash or leave the design changed.
TEST_F(MagicCommands, RandomCurveSetsConvertAndUndoCleanly)
{
    // The seed is fixed so that a failing round, named by the trace, can be run again.
    std::mt19937 rng(85);
    // Gives a whole number around zero: a spread of 500 yields -250 to 249.
    auto coord = [&](int spread) { return (int)(rng() % (unsigned)spread) - spread / 2; };
    // The points are scattered round a random centre in no order, so outlines may cross
    // themselves. Called with a single point it gives a degenerate curve, which the conversions
    // have to survive as well.
    auto polygon = [&](int n, int spread) {
        CList<CTPoint, CTPoint> l;
        const int cx = coord(20000), cy = coord(20000);
        for (int i = 0; i < n; ++i) l.AddTail(CTPoint(O + cx + coord(spread), O + cy + coord(spread)));
        return l;
    };
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        Reset();
        const int curves = 1 + (int)(rng() % 3);
        for (int i = 0; i < curves; ++i) {
            const int n = 1 + (int)(rng() % 12);
            const int spread = 500 + (int)(rng() % 5000);
            switch (rng() % 3) {
            case 0: AddCurve(polygon(n, spread)); break;
            case 1: {
                auto* open = new CNrvPOpenCurve(&S(), polygon(n, spread), SHAPE_POLYLINE);
                S().AddObject(open);
                open->RecalcBounds();
                break;
            }
            default: {
                CObList lines;
                const int outlines = 1 + (int)(rng() % 3);
                for (int k = 0; k < outlines; ++k) lines.AddTail(Outline(polygon(3 + (int)(rng() % 8), spread)));
                CNrvPGroupCurve* g = CNrvPGroupCurve::CNrvPGroupCurveFromList(&S(), lines, 0);
                S().AddObject(g);
                g->RecalcBounds();
                break;
            }
            }
        }
        const int count = Count();
        std::vector<CNrvPrimitive*> targets;
        for (POSITION p = S().m_listObject.GetHeadPosition(); p;)
            targets.push_back(static_cast<CNrvPrimitive*>(S().m_listObject.GetNext(p)));
        // Kinds 1 to 5 are those the commands set. Calling the conversion directly skips the
        // tool's checks, so a kind also meets curves that its command would be disabled for.
        const int kind = 1 + (int)(rng() % 5);
        CNrvPrimitive* target = targets[rng() % targets.size()];
        const RECT rc = g_MagicOps().MakeObject(kind, &S(), target);
        // An empty rectangle means the conversion made nothing, so there is nothing to undo; undo
        // is run only after a step was recorded.
        if (!CRect(rc).IsRectEmpty()) {
            EXPECT_EQ(Steps(), 1);
            ASSERT_TRUE(Run(57643));
        }
        EXPECT_EQ(Count(), count);
        EXPECT_TRUE(Has(target));

        // The knife has 2 to 5 points spread over 40000 units, far wider than the curves, so it
        // often crosses several of them and sometimes none.
        CList<CTPoint, CTPoint> knife = polygon(2 + (int)(rng() % 4), 40000);
        const int before = Steps();
        g_MagicOps().SplitCurvesByKnife(&S(), knife);
        if (Steps() != before) {
            ASSERT_TRUE(Run(57643));
        }
        // Whether or not the knife cut anything, the design must hold as many objects as before
        // the round's operations.
        EXPECT_EQ(Count(), count);
    }
}

}  // namespace
