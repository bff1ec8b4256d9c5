// The vector edit mode's break, reverse and join commands and node insertion into a path.
#include <gtest/gtest.h>

#include <vector>

#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/close_curve.h"
#include "primitives/open_curve.h"

namespace {

// Checks the path edits of CNrvStyle: breaking, reversing and joining picked curves, and the
// static node insertion that works on a bare point list. The command tests add curves to a style,
// pass a picked list and a rectangle to fill in, then compare the object list, the undo list and
// the control points. After an Undo the curves are fetched from m_listObject again, not through
// pointers held before.
constexpr int O = DESIGN_ORIGIN;

CList<CTPoint, CTPoint> Pts(std::vector<CTPoint> v)
{
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : v) l.AddTail(p);
    return l;
}

std::vector<CTPoint> Vec(const CList<CTPoint, CTPoint>& l)
{
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// The closed flag is fetched but dropped, so callers compare points alone, and a closing side
// shows up only where the curve repeats its first point.
std::vector<CTPoint> ControlPoints(CNrvPrimitive* c)
{
    CList<CTPoint, CTPoint> l;
    int closed = 0;
    c->GetControlPoints(l, closed);
    return Vec(l);
}

// AddCurveFromPoints yields a list position, which is turned back into the object. No undo step is
// recorded, so the tests can expect a count of exactly 1 after one command.
CNrvPrimitive* AddCurve(CNrvStyle& s, std::vector<CTPoint> pts, int closed)
{
    CList<CTPoint, CTPoint> l = Pts(std::move(pts));
    return static_cast<CNrvPrimitive*>(s.m_listObject.GetAt(s.AddCurveFromPoints(l, closed)));
}

std::vector<int> Ids(const CNrvStyle& s)
{
    std::vector<int> v;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;)
        v.push_back(static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p))->GetNumber());
    return v;
}

bool Same(const std::vector<CTPoint>& a, const std::vector<CTPoint>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

TEST(VectorEdit, EditableVectorNeedsShownUnlockedTopLevelVector)
{
    // The first row meets all three conditions and each later row breaks just one, so a failing
    // row tells which condition is being ignored.
    struct Case {
        int show, locked, top, expected;
    } cases[] = {{1, 0, 1, 1}, {0, 0, 1, 0}, {1, 1, 1, 0}, {1, 0, 0, 0}};
    for (const Case& c : cases) {
        CNrvStyle s;
        EXPECT_EQ(s.HasEditableVectorObject(), 0);
        CNrvPrimitive* v = AddCurve(s, {{O, O}, {O + 100, O}}, 0);
        s.m_bShowVector = c.show;
        v->SetLocked(c.locked);
        v->SetTopLevel(c.top);
        EXPECT_EQ(s.HasEditableVectorObject(), c.expected) << c.show << c.locked << c.top;
    }
}

TEST(VectorEdit, BreakSquareGivesOneCurvePerSideAndUndoes)
{
    CNrvStyle s;
    CNrvPrimitive* sq = AddCurve(s, {{O, O}, {O + 1000, O}, {O + 1000, O + 1000}, {O, O + 1000}}, 1);
    const int id = sq->GetNumber();
    const std::vector<CTPoint> before = ControlPoints(sq);
    CObList picked;
    picked.AddTail(sq);
    RECT rc;
    s.BreakCurvesAtCorners(rc, picked);
    EXPECT_FALSE(CRect(rc).IsRectEmpty());
    ASSERT_EQ(s.m_listObject.GetCount(), 4);
    // The first corner is repeated at the end so that piece i runs from corners[i] to corners[i +
    // 1]; piece 3 is the closing side, (0, 1000) back to (0, 0).
    const CTPoint corners[5] = {{O, O}, {O + 1000, O}, {O + 1000, O + 1000}, {O, O + 1000}, {O, O}};
    int i = 0;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p; ++i) {
        auto* c = static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p));
        EXPECT_NE(dynamic_cast<CNrvPOpenCurve*>(c), nullptr);
        EXPECT_FALSE(c->IsSelected());
        const std::vector<CTPoint> pts = ControlPoints(c);
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_EQ(CPoint(pts[0]), CPoint(corners[i]));
        EXPECT_EQ(CPoint(pts[1]), CPoint(corners[i + 1]));
    }
    // Four new curves and the loss of the square make a single step, so one Undo takes back the
    // whole break.
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 107);

    s.Undo(rc);
    // The square returns under its old number, not merely with its old shape.
    ASSERT_EQ(Ids(s), std::vector<int>{id});
    EXPECT_TRUE(Same(ControlPoints(static_cast<CNrvPrimitive*>(s.m_listObject.GetHead())), before));
    s.Redo(rc);
    EXPECT_EQ(s.m_listObject.GetCount(), 4);
}

TEST(VectorEdit, BreakWithoutCornerGivesOneClosedOpenCurve)
{
    CNrvStyle s;
    // An oval of two cubics: no corner node, so one piece that closes on its first point.
    CNrvPrimitive* c = AddCurve(s, {{O, O}, {O + 300, O - 300, TPOINT_CONTROL}, {O + 700, O - 300, TPOINT_CONTROL},
                                    {O + 1000, O, TPOINT_SMOOTH}, {O + 700, O + 300, TPOINT_CONTROL},
                                    {O + 300, O + 300, TPOINT_CONTROL}},
                                1);
    CObList picked;
    picked.AddTail(c);
    RECT rc;
    s.BreakCurvesAtCorners(rc, picked);
    ASSERT_EQ(s.m_listObject.GetCount(), 1);
    const std::vector<CTPoint> pts = ControlPoints(static_cast<CNrvPrimitive*>(s.m_listObject.GetHead()));
    // One start node plus three points for each cubic, 1 + 2 * 3 = 7: the six points of the closed
    // path and a copy of the first.
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_EQ(CPoint(pts.back()), CPoint(O, O));
}

TEST(VectorEdit, BreakOfCurvesNoLongerInDesignRecordsNothing)
{
    CNrvStyle s;
    CNrvPrimitive* c = AddCurve(s, {{O, O}, {O + 100, O}}, 0);
    // Taken out of the list but not deleted, so picked still holds a live object. The test owns it
    // from here and deletes it at the end.
    s.RemoveObjectFromList(c);
    CObList picked;
    picked.AddTail(c);
    RECT rc;
    s.BreakCurvesAtCorners(rc, picked);
    EXPECT_FALSE(CRect(rc).IsRectEmpty());  // still repainted
    EXPECT_TRUE(s.m_listObject.IsEmpty());
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
    delete c;
}

TEST(VectorEdit, ReverseUndoRestoresThePath)
{
    CNrvStyle s;
    CNrvPrimitive* c = AddCurve(s, {{O, O}, {O + 100, O}, {O + 100, O + 300}}, 0);
    const std::vector<CTPoint> before = ControlPoints(c);
    CObList picked;
    picked.AddTail(c);
    RECT rc;
    s.ReverseCurves(rc, picked);
    EXPECT_EQ(CPoint(ControlPoints(c).front()), CPoint(O + 100, O + 300));
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 109);
    s.Undo(rc);
    EXPECT_TRUE(Same(ControlPoints(static_cast<CNrvPrimitive*>(s.m_listObject.GetHead())), before));
}

TEST(VectorEdit, JoinReversesSecondWhenItsEndIsNearerAndUndoes)
{
    CNrvStyle s;
    CNrvPrimitive* a = AddCurve(s, {{O, O}, {O + 1000, O}}, 0);
    // From a's end at (1000, 0) it is 4000 to b's start but only 10 to b's end, so b is turned
    // round before it is appended. The two meeting ends stay separate nodes.
    CNrvPrimitive* b = AddCurve(s, {{O + 5000, O}, {O + 1000, O + 10}}, 0);
    const int ia = a->GetNumber(), ib = b->GetNumber();
    CObList picked;
    picked.AddTail(a);
    picked.AddTail(b);
    RECT rc;
    s.JoinCurves(rc, picked);
    ASSERT_EQ(s.m_listObject.GetCount(), 1);
    auto* j = static_cast<CNrvPrimitive*>(s.m_listObject.GetHead());
    EXPECT_NE(dynamic_cast<CNrvPOpenCurve*>(j), nullptr);
    const std::vector<CTPoint> pts = ControlPoints(j);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(CPoint(pts[2]), CPoint(O + 1000, O + 10));
    EXPECT_EQ(CPoint(pts[3]), CPoint(O + 5000, O));
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 108);

    s.Undo(rc);
    EXPECT_EQ(Ids(s), (std::vector<int>{ia, ib}));
    s.Redo(rc);
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
}

TEST(VectorEdit, JoinWithOneCurveLeftInDesignDoesNothing)
{
    CNrvStyle s;
    CNrvPrimitive* a = AddCurve(s, {{O, O}, {O + 1000, O}}, 0);
    CNrvPrimitive* b = AddCurve(s, {{O + 2000, O}, {O + 3000, O}}, 0);
    // With b gone, only one of the two picked curves is left to join, and a stays the very same
    // object rather than being rebuilt.
    s.RemoveObjectFromList(b);
    CObList picked;
    picked.AddTail(a);
    picked.AddTail(b);
    RECT rc;
    s.JoinCurves(rc, picked);
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
    EXPECT_EQ(s.m_listObject.GetHead(), a);
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
    delete b;
}

TEST(InsertPathNode, CubicGetsNodeAndTwoControls)
{
    // A symmetric cubic whose middle is at (O + 500, O + 750).
    CList<CTPoint, CTPoint> path = Pts({{O, O}, {O, O + 1000, TPOINT_CONTROL}, {O + 1000, O + 1000, TPOINT_CONTROL},
                                        {O + 1000, O}});
    // The curve's top is at y = (0 + 3 * 1000 + 3 * 1000 + 0) / 8 = 750, so this point is 11 away,
    // just beyond the reach of 10.
    CTPoint off(O + 500, O + 761, TPOINT_SMOOTH, 1);
    EXPECT_EQ(CNrvStyle::InsertPathNodeAt(path, off, 10.0, 0), 0);
    EXPECT_EQ(path.GetCount(), 4);

    CTPoint on(O + 500, O + 750, TPOINT_SMOOTH, 1);
    ASSERT_EQ(CNrvStyle::InsertPathNodeAt(path, on, 10.0, 0), 1);
    const std::vector<CTPoint> v = Vec(path);
    // The cubic is split in two around the new node: start, two controls, node, two controls, end.
    // That puts the node at index 3.
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[3].bSelect, 1);
    EXPECT_EQ(v[3].nType, TPOINT_SMOOTH);
    EXPECT_NEAR(v[3].x, O + 500, 2);
    EXPECT_NEAR(v[3].y, O + 750, 2);
    for (int k : {1, 2, 4, 5}) EXPECT_EQ(v[k].nType, TPOINT_CONTROL) << k;
    EXPECT_EQ(CPoint(v[6]), CPoint(O + 1000, O));
}

TEST(InsertPathNode, StraightSegments)
{
    // Corner kind: one node on the segment.
    CList<CTPoint, CTPoint> path = Pts({{O, O}, {O + 1000, O}, {O + 1000, O + 1000}});
    // The point is 5 off the side x = 1000, within reach, and the node is placed on the side
    // itself, keeping y = 400.
    ASSERT_EQ(CNrvStyle::InsertPathNodeAt(path, CTPoint(O + 1005, O + 400, TPOINT_CORNER, 1), 10.0, 0), 1);
    std::vector<CTPoint> v = Vec(path);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(CPoint(v[2]), CPoint(O + 1000, O + 400));
    EXPECT_EQ(v[2].bSelect, 1);

    // Smooth kind: the segment becomes two cubics through the new node.
    path = Pts({{O, O}, {O + 1000, O}});
    ASSERT_EQ(CNrvStyle::InsertPathNodeAt(path, CTPoint(O + 500, O, TPOINT_SMOOTH, 1), 10.0, 0), 1);
    v = Vec(path);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[3].nType, TPOINT_SMOOTH);
    EXPECT_EQ(v[3].bSelect, 1);
    EXPECT_EQ(v[1].nType, TPOINT_CONTROL);
    EXPECT_EQ(v[5].nType, TPOINT_CONTROL);

    // The closing segment counts only on a closed path, and its node goes last.
    path = Pts({{O, O}, {O + 1000, O}, {O + 1000, O + 1000}});
    // Midway on the side from (1000, 1000) back to (0, 0) and 500 from both other sides, so only
    // the closing segment can catch it.
    const CTPoint onClosing(O + 500, O + 500, TPOINT_CORNER, 1);
    EXPECT_EQ(CNrvStyle::InsertPathNodeAt(path, onClosing, 10.0, 0), 0);
    ASSERT_EQ(CNrvStyle::InsertPathNodeAt(path, onClosing, 10.0, 1), 1);
    EXPECT_EQ(CPoint(path.GetTail()), CPoint(O + 500, O + 500));
}

}  // namespace
