// Conversions of the selection into other object types, each with its undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "primitives/close_curve.h"
#include "primitives/complex.h"
#include "primitives/contour_lines.h"
#include "primitives/group_curve.h"
#include "primitives/manual_run.h"
#include "primitives/nrv_link.h"
#include "primitives/open_curve.h"
#include "primitives/oppoiste.h"
#include "primitives/run_object.h"
#include "tessaro/fillstitch.h"

namespace {

constexpr int O = DESIGN_ORIGIN;

// The cast is unchecked, so pass only objects known to be primitives, such as entries of a style's
// object list.
CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

CList<CTPoint, CTPoint> Pts(std::vector<CTPoint> v)
{
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : v) l.AddTail(p);
    return l;
}

// An embroidery object put at the end of the stitch chain, deselected.
template <class T>
T* Chain(CNrvStyle& s, T* o)
{
    // The insert goes by the stitch cursor, so the cursor is first moved behind the last chained
    // object. Objects then join the chain in the order a test creates them. With an empty chain
    // there is no object to move behind.
    if (CNrvPrimitive* head = s.GetChainHead()) s.SetStitchCursorToObjectEnd(CNrvPrimitive::GetLastOfChain(head));
    RECT rc;
    s.InsertObject(&rc, o, 0);
    // The commands work on the selection, so each test starts with nothing selected here and picks
    // its own sources.
    o->SetSelected(0);
    s.CountAllStitches();
    return o;
}

// Three points: 2000 across, then 1000 down. Callers step y by 2000, which keeps the runs apart.
// Kind 40 is also what RunCommand produces, so a default run is no source for that command, but it
// is one for the triple run.
CNrvPRun* AddRun(CNrvStyle& s, int y, int kind = 40)
{
    CList<CTPoint, CTPoint> l = Pts({{O, y}, {O + 2000, y}, {O + 2000, y + 1000}});
    return Chain(s, new CNrvPRun(&s, l, kind, 0));
}

// AddCurveFromPoints returns a position in the object list, through which the new curve is
// fetched. The curve gets no place in the stitch chain.
CNrvPrimitive* Curve(CNrvStyle& s, std::vector<CTPoint> v, int closed)
{
    CList<CTPoint, CTPoint> l = Pts(std::move(v));
    return Prim(s.m_listObject.GetAt(s.AddCurveFromPoints(l, closed)));
}

// A closed outline record along the points.
CComplexline* Ring(std::vector<CTPoint> v)
{
    auto* l = new CComplexline;
    l->m_bClosed = 1;
    for (const CTPoint& p : v) l->m_listPoint.AddTail(p);
    l->RecalcBoundRect();
    return l;
}

// The four corners are given once; the closed flag, not a repeated first point, makes the last
// side.
CNrvPrimitive* Square(CNrvStyle& s, int x, int y, int side = 1000)
{
    return Curve(s, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, 1);
}

// Lists chained objects only. Vector curves are in the object list but do not appear here, so a
// test that cares about them must check with HasObject as well.
std::vector<int> Order(const CNrvStyle& s)
{
    CList<int, int> ids;
    s.GetIdsInStitchOrder(ids);
    std::vector<int> v;
    for (POSITION p = ids.GetHeadPosition(); p;) v.push_back(ids.GetNext(p));
    return v;
}

// Counts afresh before reading, so that a total stored before the latest edit is not returned.
int Total(CNrvStyle& s)
{
    s.CountAllStitches();
    return s.GetStitchCount();
}

// The stitch order and total after undo and after redo match those before and after the step.
void ExpectUndoRedo(CNrvStyle& s, const std::vector<int>& before, int totalBefore)
{
    // The state after the step is read here, so the caller must have taken before and totalBefore
    // ahead of the command, and the command must be the latest undo step. The design is left in
    // the redone state; a caller that wants the sources back has to undo once more.
    const std::vector<int> after = Order(s);
    const int totalAfter = Total(s);
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(Order(s), before);
    EXPECT_EQ(Total(s), totalBefore);
    s.Redo(rc);
    EXPECT_EQ(Order(s), after);
    EXPECT_EQ(Total(s), totalAfter);
}

TEST(ConvertSelection, RunToTripleRunKeepsEndsAndChainPlace)
{
    CNrvStyle s;
    CNrvPRun* a = AddRun(s, O);
    CNrvPRun* b = AddRun(s, O + 2000);
    CNrvPRun* c = AddRun(s, O + 4000);
    // The start is the second corner of b, not its first point, and the end is its last point. A
    // conversion that took the ends from the outline alone would give a start 2000 too far left.
    const CTPoint start(O + 2000, O + 2000), end(O + 2000, O + 3000);
    b->SetStartEndPoints(start, end);
    b->SetColorIndex(9);
    // The ends and colour were changed after the insert, so stitches and links are renewed before
    // the order and total are recorded for the undo comparison.
    b->GenerateStitches();
    b->UpdateLinks();
    b->SetSelected(1);
    const std::vector<int> before = Order(s);
    const int total = Total(s);
    RECT rc;
    ASSERT_EQ(s.TripleRunCommand(nullptr, rc), 1);
    // The run is replaced, not changed in place, so the result is looked up by its position
    // between a and c.
    EXPECT_FALSE(s.HasObject(b));
    const std::vector<int> order = Order(s);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], a->GetNumber());
    EXPECT_EQ(order[2], c->GetNumber());
    auto* n = dynamic_cast<CNrvPRun*>(s.FindObject(order[1]));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetRunKind(), 41);
    EXPECT_TRUE(n->IsSelected());
    EXPECT_EQ(n->GetColorIndex(), 9);
    CTPoint ns, ne;
    n->GetStartEndPoints(ns, ne);
    EXPECT_EQ(CPoint(ns.x, ns.y), CPoint(start.x, start.y));
    EXPECT_EQ(CPoint(ne.x, ne.y), CPoint(end.x, end.y));
    // The whole conversion must be a single undo step.
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 42);
    EXPECT_FALSE(CRect(rc).IsRectEmpty());
    ExpectUndoRedo(s, before, total);
}

// A run of kind 40 given to RunCommand, and a centric object given to CentreInputCommand, already
// have the target form. Both commands must return 0, add no undo step and leave the order alone;
// the first is also checked to hand back an empty rectangle.
TEST(ConvertSelection, SameKindConvertsNothing)
{
    CNrvStyle s;
    CNrvPRun* run = AddRun(s, O);
    CList<CTPoint, CTPoint> centre = Pts({{O, O + 3000}, {O + 2000, O + 3000}});
    CNrvPCentric* ci = Chain(s, new CNrvPCentric(&s, centre, 0));
    const std::vector<int> before = Order(s);
    RECT rc;
    run->SetSelected(1);
    EXPECT_EQ(s.RunCommand(nullptr, rc), 0);
    EXPECT_TRUE(CRect(rc).IsRectEmpty());
    // Deselected so that the second command sees the centric object as its only source.
    run->SetSelected(0);
    ci->SetSelected(1);
    EXPECT_EQ(s.CentreInputCommand(nullptr, rc), 0);
    EXPECT_EQ(s.m_listUndo.GetCount(), 0);
    EXPECT_EQ(Order(s), before);
    EXPECT_EQ(s.m_listObject.GetCount(), 2);
}

// The fill library's stipple path gives three lines; the fill itself two stitches.
struct StippleLibrary {
    // The initialiser copies the whole library table before the constructor body replaces two of
    // its entries. The destructor puts the copy back, also when a failed assertion leaves the test
    // early.
    COMPLEX_STITCH_LIBRARY saved = g_ComplexStitchLibrary;
    StippleLibrary()
    {
        g_ComplexStitchLibrary.CreateComplexStitch = [](CComplexlineList&, CTPoint, CTPoint, CDefinedSplitList&,
                                                        CTPoint, CTPoint, CStitchFillType&, CStitchEffect&,
                                                        CStitchConnectType&, CList<CStitchPos, CStitchPos>& out) {
            out.AddTail(CStitchPos(O, O + 6000));
            out.AddTail(CStitchPos(O + 500, O + 6000));
            return 1;
        };
        // Line i runs from O + 1000 * i to O + 1000 * i + 800, so the three open paths start at O,
        // O + 1000 and O + 2000 and can be told apart by their first x.
        g_ComplexStitchLibrary.GetPathOfStipple = [](CComplexlineList&, CTPoint, CTPoint, CTPoint, CTPoint,
                                                     CStitchFillType&, CStitchEffect&, CComplexlineList& out) {
            for (int i = 0; i < 3; ++i) {
                auto* l = new CComplexline;
                l->m_bClosed = 0;
                l->m_listPoint.AddTail(CTPoint(O + 1000 * i, O + 6000));
                l->m_listPoint.AddTail(CTPoint(O + 1000 * i + 800, O + 6500));
                out.AddTail(l);
            }
            return 1;
        };
    }
    ~StippleLibrary() { g_ComplexStitchLibrary = saved; }
};

CNrvPComplex* StippleFill(CNrvStyle& s)
{
    CObList lines;
    lines.AddTail(Ring({{O, O + 6000}, {O + 3000, O + 6000}, {O + 3000, O + 7000}, {O, O + 7000}}));
    auto* c = new CNrvPComplex(&s, lines, 1);
    // A copy of the style's default fill gets type 8, so the default itself stays as it was for
    // other objects. The type is set before the object is chained, since the insert is followed by
    // a stitch count.
    CStitchFillType fill = s.m_DefFillType;
    fill.m_nStitchType = 8;
    c->SetFillType(fill);
    return Chain(s, c);
}

TEST(ConvertSelection, StippleFillGivesOneRunPerPathAtItsPlace)
{
    // Declared before the style, so the replaced library functions are still in place while the
    // style is destroyed.
    StippleLibrary lib;
    CNrvStyle s;
    CNrvPRun* a = AddRun(s, O);
    CNrvPComplex* f = StippleFill(s);
    CNrvPRun* c = AddRun(s, O + 4000);
    f->SetSelected(1);
    const std::vector<int> before = Order(s);
    const int total = Total(s);
    RECT rc;
    ASSERT_EQ(s.RunCommand(nullptr, rc), 1);
    const std::vector<int> order = Order(s);
    // Three runs take the place of the one fill: a, three paths, c.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.front(), a->GetNumber());
    EXPECT_EQ(order.back(), c->GetNumber());
    for (int i = 1; i <= 3; ++i) {
        CNrvPrimitive* r = s.FindObject(order[i]);
        ASSERT_NE(dynamic_cast<CNrvPRun*>(r), nullptr);
        EXPECT_TRUE(r->IsSelected());
        CList<CTPoint, CTPoint> pts;
        // Starts at 1, so the 0 expected below can only come from GetControlPoints.
        int closed = 1;
        r->GetControlPoints(pts, closed);
        EXPECT_EQ(closed, 0);
        // Path order is kept: at order[2], the second path, the first point is at O + 1000.
        EXPECT_EQ(pts.GetHead().x, O + 1000 * (i - 1));
    }
    ExpectUndoRedo(s, before, total);
}

TEST(ConvertSelection, UnchainedSourceGoesAfterTheCursor)
{
    CNrvStyle s;
    CNrvPRun* a = AddRun(s, O);
    CNrvPRun* b = AddRun(s, O + 2000);
    CNrvPrimitive* curve = Curve(s, {{O, O + 5000}, {O + 3000, O + 5000}}, 0);
    curve->SetSelected(1);
    // The curve has no place in the chain to hand on, so the cursor decides. It stands at the end
    // of a, and the new object must therefore land between a and b.
    s.SetStitchCursorToObjectEnd(a);
    const std::vector<int> before = Order(s);
    const int total = Total(s);
    RECT rc;
    ASSERT_EQ(s.CentreInputCommand(nullptr, rc), 1);
    EXPECT_FALSE(s.HasObject(curve));
    const std::vector<int> order = Order(s);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], a->GetNumber());
    EXPECT_EQ(order[2], b->GetNumber());
    CNrvPrimitive* n = s.FindObject(order[1]);
    ASSERT_NE(dynamic_cast<CNrvPCentric*>(n), nullptr);
    CStitchFillType fill;
    n->GetFillType(fill);
    EXPECT_EQ(fill.m_nStitchType, 1);
    EXPECT_EQ(n->GetColorIndex(), s.m_nCurColorIndex);
    ExpectUndoRedo(s, before, total);
    // ExpectUndoRedo ends with the step redone, so the curve is back only after another undo. The
    // check uses the old pointer: undo must restore that same object, not an equal copy.
    s.Undo(rc);
    EXPECT_TRUE(s.HasObject(curve));
}

TEST(ConvertSelection, SourcesWithoutPointsStayAndTheNextOneConverts)
{
    CNrvStyle s;
    // A group curve without outlines gives no points; so does a manual stitch from a vector.
    CComplexlineList none;
    auto* empty = new CNrvPGroupCurve(&s, none);
    s.AddObject(empty);
    empty->SetSelected(1);
    CNrvPrimitive* curve = Curve(s, {{O, O}, {O + 3000, O}}, 0);
    curve->SetSelected(1);
    RECT rc;
    // The command returns 1 because one of the two sources converts. The group curve comes first
    // in the object list, so this also shows that a source without points does not end the loop.
    ASSERT_EQ(s.RunCommand(nullptr, rc), 1);
    EXPECT_TRUE(s.HasObject(empty));
    EXPECT_FALSE(s.HasObject(curve));
    EXPECT_EQ(Order(s).size(), 1u);

    // A fresh style leaves the open curve as the only source. Nothing can be converted, so no undo
    // step may appear.
    CNrvStyle v;
    Curve(v, {{O, O}, {O + 3000, O}}, 0)->SetSelected(1);
    EXPECT_EQ(v.ManualStitchCommand(nullptr, rc), 0);
    EXPECT_EQ(v.m_listUndo.GetCount(), 0);
}

TEST(ConvertSelection, OppositeEdgeKeepsFillEffectColourAndLengthensDirectionLines)
{
    CNrvStyle s;
    CList<CTPoint, CTPoint> centre = Pts({{O, O}, {O + 3000, O}, {O + 3000, O + 3000}});
    auto* ci = new CNrvPCentric(&s, centre, 0);
    CStitchFillType fill;
    ci->GetFillType(fill);
    // The amounts 137 and 29 and the colour 12 are set on the source and looked for unchanged in
    // the converted object.
    fill.m_nUnderRunLength = 137;
    ci->SetFillType(fill);
    CStitchEffect effect;
    ci->GetEffect(effect);
    effect.m_Compensate.m_nAmount = 29;
    ci->SetEffect(effect);
    ci->SetColorIndex(12);
    Chain(s, ci)->SetSelected(1);
    // Read again from the chained object, so the expected direction lines are worked out from the
    // settings it really holds.
    ci->GetFillType(fill);
    CList<CTPoint, CTPoint> side1, side2, dirs;
    // Builds the reference lines from the same centre line and fill, before the command runs. The
    // result must be these lines made longer, not lines of another number or order.
    g_GetCentricTwoSidePoint(centre, fill, 0, side1, side2, dirs);
    ASSERT_FALSE(dirs.IsEmpty());
    const std::vector<int> before = Order(s);
    const int total = Total(s);

    RECT rc;
    ASSERT_EQ(s.OppositeEdgeInputCommand(nullptr, rc), 1);
    auto* col = dynamic_cast<CNrvPOppoiste*>(s.FindObject(Order(s).at(0)));
    ASSERT_NE(col, nullptr);
    CStitchFillType gotFill;
    col->GetFillType(gotFill);
    EXPECT_EQ(gotFill.m_nUnderRunLength, 137);
    CStitchEffect gotEffect;
    col->GetEffect(gotEffect);
    EXPECT_EQ(gotEffect.m_Compensate.m_nAmount, 29);
    EXPECT_EQ(col->GetColorIndex(), 12);
    CList<CTPoint, CTPoint>& got = col->GetDirLines();
    ASSERT_EQ(got.GetCount(), dirs.GetCount());
    auto len = [](CTPoint a, CTPoint b) { return std::hypot(double(b.x - a.x), double(b.y - a.y)); };
    // Direction lines are stored as consecutive pairs of points, so each pass takes two points
    // from both lists. The counts were checked first; otherwise the lists could drift apart or one
    // could run out.
    for (POSITION p = dirs.GetHeadPosition(), q = got.GetHeadPosition(); p && q;) {
        const CTPoint a = dirs.GetNext(p), b = dirs.GetNext(p);
        const CTPoint c = got.GetNext(q), d = got.GetNext(q);
        // Each line must be 400 longer than its source, with 2 allowed for rounding to whole
        // coordinates: a line of 1000 may come out between 1398 and 1402.
        EXPECT_NEAR(len(c, d), len(a, b) + 400, 2);
    }
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 39);
    ExpectUndoRedo(s, before, total);
}

TEST(ConvertSelection, SeveralCurvesEachBecomeAnObjectAfterTheChain)
{
    CNrvStyle s;
    CNrvPRun* a = AddRun(s, O);
    // The run is selected along with the curves but must stay: only the two curves are turned into
    // objects of kind 42.
    a->SetSelected(1);
    CNrvPrimitive* c1 = Curve(s, {{O, O + 5000}, {O + 3000, O + 5000}}, 0);
    CNrvPrimitive* c2 = Square(s, O, O + 7000);
    c1->SetSelected(1);
    c2->SetSelected(1);
    const std::vector<int> before = Order(s);
    const int total = Total(s);
    RECT rc;
    ASSERT_EQ(s.MotifRunCommand(nullptr, rc), 1);
    EXPECT_TRUE(s.HasObject(a));
    const std::vector<int> order = Order(s);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], a->GetNumber());
    for (int i = 1; i < 3; ++i) {
        auto* r = dynamic_cast<CNrvPRun*>(s.FindObject(order[i]));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetRunKind(), 42);
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        r->GetControlPoints(pts, closed);
        // The first new run comes from the open line and the second from the square, so the closed
        // state must follow each source, and the runs must be in the order the curves were made.
        EXPECT_EQ(closed, i == 2 ? 1 : 0);
    }
    ExpectUndoRedo(s, before, total);
}

TEST(ConvertSelection, ComplexFillLeavesGroupCurveAndUndoRemovesOnlyFills)
{
    CNrvStyle s;
    CNrvPrimitive* sq = Square(s, O, O, 3000);
    CComplexlineList lines;
    lines.AddTail(Ring({{O, O + 5000}, {O + 3000, O + 5000}, {O + 3000, O + 8000}, {O, O + 8000}}));
    auto* group = new CNrvPGroupCurve(&s, lines);
    s.AddObject(group);
    // The bounds are renewed by hand because the group was added with AddObject, without the
    // insert that Chain uses.
    group->RecalcBounds();
    group->SetSelected(1);
    sq->SetSelected(1);
    RECT rc;
    // Both sources give a fill, but they are treated differently: the square is replaced, while
    // the group curve stays beside its new fill.
    ASSERT_EQ(s.ComplexFillCommand(nullptr, rc), 1);
    EXPECT_FALSE(s.HasObject(sq));
    EXPECT_TRUE(s.HasObject(group));
    const std::vector<int> order = Order(s);
    ASSERT_EQ(order.size(), 2u);
    for (int id : order) {
        CNrvPrimitive* f = s.FindObject(id);
        ASSERT_EQ(f->GetObjectType(), COMPLEX_OBJECT_TYPE);
        EXPECT_EQ(f->GetStitchTypeIndex(), 3);
    }
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 46);
    s.Undo(rc);
    EXPECT_TRUE(Order(s).empty());
    EXPECT_TRUE(s.HasObject(sq));
    EXPECT_TRUE(s.HasObject(group));
    // Two objects means the square and the group. A fill left behind by undo, even one outside the
    // chain, would make the count higher.
    EXPECT_EQ(s.m_listObject.GetCount(), 2);
}

TEST(ConvertSelection, CombineVectorsTakesOnlyClosedCurves)
{
    CNrvStyle s;
    CNrvPrimitive* outer = Square(s, O, O, 3000);
    // Spans 1000 to 1500 in both directions, so it lies wholly inside the outer square.
    CNrvPrimitive* inner = Square(s, O + 1000, O + 1000, 500);
    CNrvPrimitive* open = Curve(s, {{O, O + 5000}, {O + 3000, O + 5000}}, 0);
    for (CNrvPrimitive* o : {outer, inner, open}) o->SetSelected(1);
    RECT rc;
    ASSERT_EQ(s.CombineVectorsCommand(nullptr, rc), 1);
    EXPECT_TRUE(s.HasObject(open));
    EXPECT_FALSE(s.HasObject(outer));
    EXPECT_FALSE(s.HasObject(inner));
    // The combined curve is expected at the tail of the object list, behind the open curve that
    // was left out.
    auto* g = dynamic_cast<CNrvPGroupCurve*>(Prim(s.m_listObject.GetTail()));
    ASSERT_NE(g, nullptr);
    // Both outlines are kept as separate lines of one object, the inner one included.
    EXPECT_EQ(g->GetLines().GetCount(), 2);
    EXPECT_TRUE(g->IsSelected());
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 128);
    s.Undo(rc);
    EXPECT_EQ(s.m_listObject.GetCount(), 3);

    // An open curve alone leaves nothing to combine, so the command returns 0 and records no step.
    CNrvStyle t;
    Curve(t, {{O, O}, {O + 3000, O}}, 0)->SetSelected(1);
    EXPECT_EQ(t.CombineVectorsCommand(nullptr, rc), 0);
    EXPECT_EQ(t.m_listUndo.GetCount(), 0);
}

TEST(ConvertSelection, VectorObjectsFromRunAndGroupCurve)
{
    CNrvStyle s;
    CNrvPRun* run = AddRun(s, O);
    run->SetSelected(1);
    CComplexlineList lines;
    // The rings span 5000 to 8000 and 9000 to 12000 below the origin, so they do not touch.
    for (int y : {O + 5000, O + 9000}) lines.AddTail(Ring({{O, y}, {O + 3000, y}, {O + 3000, y + 3000}, {O, y + 3000}}));
    auto* group = new CNrvPGroupCurve(&s, lines);
    s.AddObject(group);
    group->SetColorIndex(5);
    group->RecalcBounds();
    group->SetSelected(1);
    const std::vector<int> before = Order(s);
    const int total = Total(s);
    RECT rc;
    ASSERT_EQ(s.VectorObjectCommand(nullptr, rc), 1);
    EXPECT_FALSE(s.HasObject(run));
    EXPECT_FALSE(s.HasObject(group));
    EXPECT_TRUE(Order(s).empty());
    // The run gives one open curve and the group one closed curve for each of its two rings, which
    // makes three.
    ASSERT_EQ(s.m_listObject.GetCount(), 3);
    int open = 0, closed = 0;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(s.m_listObject.GetNext(p));
        EXPECT_TRUE(o->IsSelected());
        if (o->GetObjectType() == CNrvPOpenCurve::TYPE_CODE) ++open;
        if (o->GetObjectType() == CNrvPCloseCurve::TYPE_CODE) {
            ++closed;
            // Both curves made from the group must carry the group's colour, set to 5 above.
            EXPECT_EQ(o->GetColorIndex(), 5);
        }
    }
    EXPECT_EQ(open, 1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 48);
    ExpectUndoRedo(s, before, total);
}

TEST(ConvertSelection, ManualStitchRepeatsEveryStitchOfItsSource)
{
    CNrvStyle s;
    CNrvPRun* a = AddRun(s, O);
    CNrvPRun* b = AddRun(s, O + 2000);
    b->SetColorIndex(6);
    b->GenerateStitches();
    b->UpdateLinks();
    b->SetSelected(1);
    // Copied from b before the command, which replaces it. The colour change above was followed by
    // new stitches and links, so these are the final ones.
    std::vector<CPoint> stitches;
    for (POSITION p = b->GetFirstStitchPosition(); p;) {
        CStitchPos st;
        b->GetNextStitch(st, p);
        stitches.emplace_back(st.x, st.y);
    }
    const std::vector<int> before = Order(s);
    const int total = Total(s);
    RECT rc;
    ASSERT_EQ(s.ManualStitchCommand(nullptr, rc), 1);
    const std::vector<int> order = Order(s);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], a->GetNumber());
    auto* m = dynamic_cast<CNrvPManualRun*>(s.FindObject(order[1]));
    ASSERT_NE(m, nullptr);
    // Kind 50 marks the result as a manual run.
    EXPECT_EQ(m->GetRunKind(), 50);
    EXPECT_EQ(m->GetColorIndex(), 6);
    CList<CTPoint, CTPoint> pts;
    int closed = 0;
    m->GetControlPoints(pts, closed);
    std::vector<CPoint> got;
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint t = pts.GetNext(p);
        // Every stitch must come back as a point of type 0.
        EXPECT_EQ(t.nType, 0);
        got.emplace_back(t.x, t.y);
    }
    // Compares count, order and position, so a dropped, merged or moved stitch fails, repeated
    // stitches included.
    EXPECT_EQ(got, stitches);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 41);
    ExpectUndoRedo(s, before, total);
}

}  // namespace
