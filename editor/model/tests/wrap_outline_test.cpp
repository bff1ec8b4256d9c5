// Wrapping, knock-down fills and the design outline.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "primitives/centric.h"
#include "primitives/close_curve.h"
#include "primitives/complex.h"
#include "primitives/run_object.h"

using namespace modeltest;

namespace {

// Checks the wrap, knock-down and design outline commands, whose results depend on global settings
// as well as on arguments. SettingsGuard copies those globals when it is built and puts them back
// when the scope ends, also when an ASSERT returns early, so a test can change them without
// affecting the next one. Most tests chain fills or runs, call one command, and read the stitch
// order, the object list and the undo list. To find what a command made, Objects is taken just
// before it and the new objects are told apart by address.
struct SettingsGuard {
    int wrapType = g_nWrapStitchType, wrapOffset = g_nWrapOffset, keep = g_bKnockDownKeepHole;
    int kdOffset = g_nKnockDownOffset;
    DESIGN_OUTLINE_PARA outline = g_DesignOutlinePara;
    ~SettingsGuard()
    {
        g_nWrapStitchType = wrapType;
        g_nWrapOffset = wrapOffset;
        g_bKnockDownKeepHole = keep;
        g_nKnockDownOffset = kdOffset;
        g_DesignOutlinePara = outline;
    }
};

CComplexline* Line(std::vector<CPoint> pts, int hole = 0)
{
    auto* c = new CComplexline;
    c->m_bClosed = 1;
    c->m_bHole = (BYTE)hole;
    for (const CPoint& p : pts) c->m_listPoint.AddTail(CTPoint(p.x, p.y));
    c->RecalcBoundRect();
    return c;
}

std::vector<CPoint> Sq(int x, int y, int size) { return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}; }

// A chained, selected complex fill of the given lines.
CNrvPComplex* AddFill(CNrvStyle& s, std::vector<CComplexline*> lines)
{
    CObList l;
    for (CComplexline* c : lines) l.AddTail(c);
    auto* fill = new CNrvPComplex(&s, l, 1);
    // InsertObject puts the object where the stitch cursor is, so the cursor is moved to the last
    // object's out link first; an empty chain has no link to move to.
    if (CNrvPrimitive* head = s.GetChainHead()) CursorOnLink(s, CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
    RECT rc;
    s.InsertObject(&rc, fill, 0);
    fill->SetSelected(1);
    return fill;
}

// Walking the stitch order gives the new objects in sewing order and leaves out unchained ones. A
// new object of another class stays in as null, so it still counts in the size.
std::vector<CNrvPComplex*> NewFills(CNrvStyle& s, std::set<CObject*> old)
{
    std::vector<CNrvPComplex*> v;
    for (int id : StitchOrder(s)) {
        CNrvPrimitive* o = s.FindObject(id);
        if (!old.count(o)) v.push_back(dynamic_cast<CNrvPComplex*>(o));
    }
    return v;
}

std::set<CObject*> Objects(CNrvStyle& s)
{
    std::set<CObject*> v;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) v.insert(s.m_listObject.GetNext(p));
    return v;
}

std::vector<CTPoint> Nodes(CNrvPrimitive* o)
{
    CList<CTPoint, CTPoint> l;
    int closed = 0;
    o->GetControlPoints(l, closed);
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

}  // namespace

TEST(AutoWrap, RunsAndVectorsGiveNoOutlineAndNoStep)
{
    SettingsGuard g;
    CNrvStyle s;
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(O, O));
    pts.AddTail(CTPoint(O + 3000, O));
    pts.AddTail(CTPoint(O + 3000, O + 3000));
    auto* run = new CNrvPRun(&s, pts, RUN_KIND_RUN, 1);
    RECT rc;
    s.InsertObject(&rc, run, 0);
    auto* curve = new CNrvPCloseCurve(&s, pts, 60);
    s.AddObject(curve);
    curve->SetSelected(1);
    RECT out;
    s.AutoWrapSelection(out);
    EXPECT_EQ(s.m_listObject.GetCount(), 2);
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
    EXPECT_LE(out.left, O);
}

TEST(AutoWrap, ComplexFillWithTwoHolesGivesThreeBandsAfterTheCursor)
{
    SettingsGuard g;
    g_nWrapStitchType = 0;
    g_nWrapOffset = 50;
    CNrvStyle s;
    KeptRun* first = Append(s, Row(3, O, O - 3000));
    // An outer square of 12000 with two separate holes, 1000 to 5000 and 6000 to 10000 on both
    // axes: three outlines, hence three bands.
    CNrvPComplex* fill =
        AddFill(s, {Line(Sq(O, O, 12000)), Line(Sq(O + 1000, O + 1000, 4000), 1), Line(Sq(O + 6000, O + 6000, 4000), 1)});
    // The stitches are counted first because the total is the number of the stitch to go to. With
    // the cursor on the last stitch, the bands follow the fill in the chain.
    s.CountAllStitches();
    s.LocateCursorStitch(s.GetStitchCount());
    const std::set<CObject*> old = Objects(s);
    RECT out;
    s.AutoWrapSelection(out);
    const std::vector<int> order = StitchOrder(s);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], first->GetNumber());
    EXPECT_EQ(order[1], fill->GetNumber());
    for (int i = 2; i < 5; ++i) {
        auto* band = dynamic_cast<CNrvPCentric*>(s.FindObject(order[i]));
        ASSERT_NE(band, nullptr) << i;
        EXPECT_FALSE(old.count(band));
        // The first band, inserted at the stitch cursor, is the selection afterwards.
        EXPECT_EQ(band->IsSelected(), i == 2) << i;
        EXPECT_TRUE(band->IsClosed());
        CStitchFillType f;
        band->GetFillType(f);
        EXPECT_EQ(f.m_nStitchType, FILL_SATIN);
        EXPECT_EQ(f.m_InputCenterC.m_nWidth, 80);
    }
    EXPECT_FALSE(fill->IsSelected());
    EXPECT_EQ(s.GetCursorStitchNumber(), s.GetStitchCount());
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    // All three bands share one step, so a single Undo leaves just the run and the fill.
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 212);
    EXPECT_TRUE(LinksConsistent(s));
    s.Undo(out);
    EXPECT_EQ(s.m_listObject.GetCount(), 2);
}

TEST(KnockDown, OverlappingOutlinesMergeSeparateOnesLeadTheChain)
{
    SettingsGuard g;
    {
        CNrvStyle s;
        AddFill(s, {Line(Sq(O, O, 4000))});
        // The squares overlap from 3000 to 4000 in x and 1000 to 4000 in y, so their outlines
        // merge into one line of one fill.
        AddFill(s, {Line(Sq(O + 3000, O + 1000, 4000))});
        const std::set<CObject*> old = Objects(s);
        RECT out;
        s.AddKnockDownStitches(out, 100, 400, 0);
        std::vector<CNrvPComplex*> made = NewFills(s, old);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(s.GetChainHead(), made[0]);
        EXPECT_EQ(made[0]->GetLines().GetCount(), 1);
    }
    CNrvStyle s;
    CNrvPComplex* a = AddFill(s, {Line(Sq(O, O, 4000))});
    // The squares are 16000 apart, more than a growth of 1000 on each side can bridge, so each
    // gets its own fill.
    AddFill(s, {Line(Sq(O + 20000, O, 4000))});
    const std::set<CObject*> old = Objects(s);
    RECT out;
    s.AddKnockDownStitches(out, 120, 350, 1);
    const std::vector<int> order = StitchOrder(s);
    ASSERT_EQ(order.size(), 4u);
    auto* k1 = dynamic_cast<CNrvPComplex*>(s.FindObject(order[0]));
    auto* k2 = dynamic_cast<CNrvPComplex*>(s.FindObject(order[1]));
    ASSERT_TRUE(k1 && k2);
    EXPECT_FALSE(old.count(k1));
    EXPECT_FALSE(old.count(k2));
    EXPECT_EQ(s.GetChainHead(), k1);
    EXPECT_EQ(order[2], a->GetNumber());
    CStitchFillType f;
    k1->GetFillType(f);
    EXPECT_EQ(f.m_nStitchType, FILL_GRID);
    EXPECT_EQ(f.m_Grid.m_nSpacing, 120);
    EXPECT_EQ(f.m_Grid.m_nStitchLength, 350);
    // Start at the grown outline's bottom-left corner, end on the 45-degree diagonal from it.
    CTPoint st, en;
    k1->GetStartEndPoints(st, en);
    // The square's left edge 0 and bottom edge 4000 each move out by 1000, giving -1000 and 5000;
    // y grows downwards.
    EXPECT_EQ(st.x, O - 1000);
    EXPECT_EQ(st.y, O + 5000);
    EXPECT_NEAR(en.x - st.x, st.y - en.y, 2);
    EXPECT_GT(k1->GetStitchCount(), 0);
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 211);
    EXPECT_EQ(s.GetCursorStitchNumber(), s.GetStitchCount());
    EXPECT_TRUE(LinksConsistent(s));
}

TEST(KnockDown, KeepHolesDecidesWhetherTheRingsHoleIsCovered)
{
    SettingsGuard g;
    for (int keep : {1, 0}) {
        g_bKnockDownKeepHole = keep;
        CNrvStyle s;
        AddFill(s, {Line(Sq(O, O, 12000)), Line(Sq(O + 4000, O + 4000, 4000), 1)});
        const std::set<CObject*> old = Objects(s);
        RECT out;
        s.AddKnockDownStitches(out, 100, 400, 0);
        std::vector<CNrvPComplex*> made = NewFills(s, old);
        ASSERT_EQ(made.size(), 1u) << keep;
        // Kept, the hole is a second line beside the outer one; otherwise the outer line alone
        // remains and the fill covers the hole.
        EXPECT_EQ(made[0]->GetLines().GetCount(), keep ? 2 : 1);
    }
}

TEST(KnockDown, HoleInsideTwoOuterRectanglesGoesToBothAsCopies)
{
    SettingsGuard g;
    const int u = 1000;
    // Shapes are given in thousands from the origin; L scales and shifts them, which is why Sq is
    // called below without O.
    auto L = [&](std::vector<CPoint> v) {
        for (CPoint& p : v) p = CPoint(O + p.x * u, O + p.y * u);
        return Line(v);
    };
    auto* s = new CNrvStyle;
    // Two L shapes that do not touch, around a separate square at 40 to 60. The square lies within
    // both bounding rectangles, x 0 to 80 and 20 to 100, though inside neither L.
    AddFill(*s, {L({{0, 0}, {10, 0}, {10, 90}, {80, 90}, {80, 100}, {0, 100}})});
    AddFill(*s, {L({{20, 0}, {100, 0}, {100, 100}, {90, 100}, {90, 10}, {20, 10}})});
    AddFill(*s, {L(Sq(40, 40, 20))});
    const std::set<CObject*> old = Objects(*s);
    RECT out;
    s->AddKnockDownStitches(out, 100, 400, 0);
    std::vector<CNrvPComplex*> made = NewFills(*s, old);
    ASSERT_EQ(made.size(), 2u);
    std::set<CComplexline*> lines;
    for (CNrvPComplex* k : made) {
        EXPECT_EQ(k->GetLines().GetCount(), 2);
        for (POSITION p = k->GetLines().GetHeadPosition(); p;) lines.insert(k->GetLines().GetNext(p));
    }
    // Counted by address: two fills with two lines each make 4 only if each has its own copy of
    // the hole; a shared one would give 3.
    EXPECT_EQ(lines.size(), 4u);
    s->Undo(out);
    EXPECT_EQ(s->m_listObject.GetCount(), 3);
    s->Redo(out);
    EXPECT_EQ(s->m_listObject.GetCount(), 5);
    delete s;
}

TEST(KnockDown, RecordsAStepEvenWithoutOutlines)
{
    CNrvStyle s;
    RECT out;
    s.AddKnockDownStitches(out, 100, 400, 0);
    // Unlike wrapping and the design outline, which leave the undo list empty when they make
    // nothing, this command records a step for an empty design.
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_TRUE(s.m_listObject.IsEmpty());
}

TEST(DesignOutline, RectangleAroundTheStitchesWithCornerPointsOnly)
{
    SettingsGuard g;
    g_DesignOutlinePara = DESIGN_OUTLINE_PARA();
    CNrvStyle s;
    Append(s, {{O + 100, O + 200}, {O + 900, O + 700}});
    s.CountAllStitches();
    s.LocateCursorStitch(1);
    RECT out;
    s.MakeDesignOutline(out);
    ASSERT_EQ(s.m_listObject.GetCount(), 2);
    auto* run = dynamic_cast<CNrvPRun*>(s.m_listObject.GetTail());
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->IsClosed());
    EXPECT_FALSE(run->IsSelected());
    std::vector<CTPoint> n = Nodes(run);
    ASSERT_EQ(n.size(), 4u);
    std::set<std::pair<int, int>> corners;
    for (const CTPoint& p : n) {
        corners.insert({p.x - O, p.y - O});
        EXPECT_EQ(p.nType, 0);
    }
    // The stitches span 100 to 900 and 200 to 700, and 1000 is added all round: 100 - 1000 = -900,
    // 700 + 1000 = 1700. KeptRun's bounds end one past the last stitch and would give 1901.
    const std::set<std::pair<int, int>> want{{-900, -800}, {1900, -800}, {1900, 1700}, {-900, 1700}};
    EXPECT_EQ(corners, want);
    CTPoint st;
    run->GetStartPoint(st);
    // The run starts at the stitch the cursor was on, inside the rectangle, rather than on a
    // corner.
    EXPECT_EQ(st.x, O + 100);
    EXPECT_EQ(st.y, O + 200);
    EXPECT_EQ(StitchOrder(s).size(), 2u);
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 66);
}

TEST(DesignOutline, VectorKindIsAnUnchainedDeselectedClosedCurve)
{
    SettingsGuard g;
    g_DesignOutlinePara = DESIGN_OUTLINE_PARA();
    g_DesignOutlinePara.nObjectKind = 2;
    g_DesignOutlinePara.nOutlineType = 2;
    CNrvStyle s;
    Append(s, {{O, O}, {O + 2000, O}, {O + 2000, O + 1500}, {O + 500, O + 3000}});
    RECT out;
    s.MakeDesignOutline(out);
    ASSERT_EQ(s.m_listObject.GetCount(), 2);
    auto* curve = dynamic_cast<CNrvPCloseCurve*>(s.m_listObject.GetTail());
    ASSERT_NE(curve, nullptr);
    EXPECT_FALSE(curve->IsSelected());
    EXPECT_EQ(curve->GetInLink(), nullptr);
    EXPECT_EQ(curve->GetOutLink(), nullptr);
    // Only the appended run is in the stitch order; the curve is in the object list alone, yet it
    // has a number.
    EXPECT_EQ(StitchOrder(s).size(), 1u);
    EXPECT_GT(curve->GetNumber(), 0);
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);
}

TEST(DesignOutline, OutlineTypeAroundTwoObjectsAndNothingToOutline)
{
    SettingsGuard g;
    g_DesignOutlinePara = DESIGN_OUTLINE_PARA();
    g_DesignOutlinePara.nOutlineType = 1;
    g_DesignOutlinePara.nObjectKind = 2;
    {
        CNrvStyle s;
        AddFill(s, {Line(Sq(O, O, 4000))});
        CNrvPComplex* hidden = AddFill(s, {Line(Sq(O + 10000, O, 4000))});
        hidden->SetVisible(0);
        RECT out;
        s.MakeDesignOutline(out);
        ASSERT_EQ(s.m_listObject.GetCount(), 3);
        CRect r;
        Obj(s.m_listObject.GetTail())->GetBounds(r);
        // One outline around both, hidden or not, 1000 outside.
        EXPECT_LE(r.left, O - 900);
        // The fills span 0 to 14000, so the outline reaches about -1000 and 15000, and the checks
        // allow 100 of slack. Leaving out the hidden fill would end it near 5000.
        EXPECT_GE(r.right, O + 14900);
    }
    // No embroidery object, no outline; no stitches, no object: neither records a step.
    for (int type : {1, 0, 2}) {
        g_DesignOutlinePara.nOutlineType = type;
        CNrvStyle s;
        RECT out;
        s.MakeDesignOutline(out);
        EXPECT_TRUE(s.m_listObject.IsEmpty()) << type;
        EXPECT_TRUE(s.m_listUndo.IsEmpty()) << type;
    }
}
