// Shape booleans of two selected vector objects, with their undo steps.
#include <gtest/gtest.h>

#include <vector>

#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/close_curve.h"
#include "primitives/curve_base.h"
#include "primitives/open_curve.h"

namespace {

constexpr int O = DESIGN_ORIGIN;

// Adds a curve through the points and selects it, since the booleans take their operands from the
// selection. AddCurveFromPoints returns a list position, which is why the object is fetched
// through GetAt.
CNrvPrimitive* Add(CNrvStyle& s, std::vector<CTPoint> v, int closed)
{
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : v) l.AddTail(p);
    auto* c = static_cast<CNrvPrimitive*>(s.m_listObject.GetAt(s.AddCurveFromPoints(l, closed)));
    c->SetSelected(1);
    return c;
}

// Four corners, without repeating the first one: the closed flag supplies the last side.
CNrvPrimitive* Square(CNrvStyle& s, int x, int y, int side = 1000)
{
    return Add(s, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, 1);
}

// IDs in list order, so a comparison checks the place of each object as well as its presence.
std::vector<int> Ids(const CNrvStyle& s)
{
    std::vector<int> v;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;)
        v.push_back(static_cast<CNrvPrimitive*>(s.m_listObject.GetNext(p))->GetNumber());
    return v;
}

// Newest object of the list, where the tests look for a result. The list must not be empty.
CNrvPrimitive* Last(CNrvStyle& s) { return static_cast<CNrvPrimitive*>(s.m_listObject.GetTail()); }

CRect Bounds(CNrvPrimitive* o)
{
    CRect r;
    o->GetBounds(r);
    return r;
}

// Puts the global keep-sources setting back when a test ends, also when a failed ASSERT returns
// early. It saves the value on construction, so it has to be declared before the test writes the
// setting.
struct KeepSourcesGuard {
    int saved = g_bShapeSaveOrg;
    ~KeepSourcesGuard() { g_bShapeSaveOrg = saved; }
};

TEST(ShapeBooleans, WeldOfOverlappingSquaresUndoesAndRedoes)
{
    KeepSourcesGuard guard;
    g_bShapeSaveOrg = 0;
    CNrvStyle s;
    const int a = Square(s, O, O)->GetNumber();
    // Shifted by half a side, so the two squares share an area of 500 x 500.
    const int b = Square(s, O + 500, O + 500)->GetNumber();
    const CRect rc = s.ShapeWeldCommand();
    // With the sources not kept, two squares go and one weld comes.
    ASSERT_EQ(s.m_listObject.GetCount(), 1);
    auto* weld = dynamic_cast<CNrvPCloseCurve*>(Last(s));
    ASSERT_NE(weld, nullptr);
    EXPECT_EQ(weld->GetShapeCode(), 60);
    EXPECT_TRUE(weld->IsSelected());
    const CRect wb = Bounds(weld);
    // The first point lies in the first square alone and the second in the other alone, so bounds
    // that hold both show that the weld spans the two.
    EXPECT_TRUE(wb.PtInRect(CPoint(O + 100, O + 100)) && wb.PtInRect(CPoint(O + 1400, O + 1400)));
    EXPECT_TRUE(rc.PtInRect(CPoint(O + 1200, O + 1200)));
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 90);
    // Read while the weld is still in the list; after undo and redo the ID is what identifies it.
    const int weldId = weld->GetNumber();

    RECT r;
    s.Undo(r);
    EXPECT_EQ(Ids(s), (std::vector<int>{a, b}));
    s.Redo(r);
    EXPECT_EQ(Ids(s), std::vector<int>{weldId});
}

TEST(ShapeBooleans, DisjointIntersectionChangesNothing)
{
    CNrvStyle s;
    Square(s, O, O);
    // The first square ends at 1000 and this one begins at 5000, so there is no common area. The
    // command then returns a null rectangle and leaves objects and undo list alone.
    Square(s, O + 5000, O);
    const CRect rc = s.ShapeIntersectCommand();
    EXPECT_TRUE(rc.IsRectNull());
    EXPECT_EQ(s.m_listObject.GetCount(), 2);
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
}

TEST(ShapeBooleans, ExcludePassesEarlierObjectFirst)
{
    KeepSourcesGuard guard;
    g_bShapeSaveOrg = 0;
    CNrvStyle s;
    // The later square goes into the selection order first: the list order still decides.
    CNrvPrimitive* back = Square(s, O, O);
    CNrvPrimitive* front = Square(s, O + 500, O + 500);
    s.m_listSelectOrder.AddTail(front);
    s.m_listSelectOrder.AddTail(back);
    s.ShapeExcludeCommand();
    // The part of the earlier square outside the later one comes back first, then the other way.
    ASSERT_EQ(s.m_listObject.GetCount(), 2);
    // (Bounds of refitted curves swell a little past the corners.)
    EXPECT_TRUE(Bounds(static_cast<CNrvPrimitive*>(s.m_listObject.GetHead())).PtInRect(CPoint(O + 100, O + 100)));
    // Both pieces are L-shaped, so their bounds tell them apart. Those of the second run from
    // about 500 to 1500: 100 is outside them, even with the swelling, and 1400 inside.
    EXPECT_FALSE(Bounds(Last(s)).PtInRect(CPoint(O + 100, O + 100)));
    EXPECT_TRUE(Bounds(Last(s)).PtInRect(CPoint(O + 1400, O + 1400)));
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 92);
}

TEST(ShapeBooleans, KeepSourcesRecordsOnlyTheAddedAtom)
{
    KeepSourcesGuard guard;
    g_bShapeSaveOrg = 1;
    CNrvStyle s;
    const int a = Square(s, O, O)->GetNumber();
    const int b = Square(s, O + 500, O + 500)->GetNumber();
    s.ShapeWeldCommand();
    EXPECT_EQ(s.m_listObject.GetCount(), 3);
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    UNREDO_ITEM* step = s.m_listUndo.GetTail();
    // The sources stay, so the step has nothing to bring back: its one atom names the weld, and
    // undo merely takes that out.
    ASSERT_EQ(step->listAtom.GetCount(), 1);
    EXPECT_EQ(step->listAtom.GetHead()->nKind, UNDO_ATOM_ADDED);
    RECT r;
    s.Undo(r);
    EXPECT_EQ(Ids(s), (std::vector<int>{a, b}));
}

TEST(ShapeBooleans, OpenCurvesWeldOnlyWhenEndsAreClose)
{
    KeepSourcesGuard guard;
    g_bShapeSaveOrg = 0;
    // The gap is the distance from the end of the first curve, at 3000, to the start of the
    // second. At 500 the two join into one open curve; at 2000 both stay as they are.
    struct Case {
        int gap;
        int objectsAfter;
    } cases[] = {{500, 1}, {2000, 2}};
    for (const Case& c : cases) {
        CNrvStyle s;
        Add(s, {{O, O}, {O + 3000, O}}, 0);
        Add(s, {{O + 3000 + c.gap, O}, {O + 6000, O + 2000}}, 0);
        s.ShapeWeldCommand();
        EXPECT_EQ(s.m_listObject.GetCount(), c.objectsAfter) << c.gap;
        // A refused weld must not leave an empty undo step.
        EXPECT_EQ(s.m_listUndo.GetCount(), c.objectsAfter == 1 ? 1 : 0) << c.gap;
        if (c.objectsAfter == 1) {
            EXPECT_NE(dynamic_cast<CNrvPOpenCurve*>(Last(s)), nullptr);
        }
    }
}

TEST(ShapeBooleans, NeedTwoQualifyingVectors)
{
    CNrvStyle s;
    Square(s, O, O);
    CNrvPrimitive* b = Square(s, O + 500, O);
    // The squares do overlap, so the lock alone is what stops the weld: it leaves one qualifying
    // object where two are needed.
    b->SetLocked(1);
    EXPECT_TRUE(CRect(s.ShapeWeldCommand()).IsRectNull());
    EXPECT_EQ(s.m_listObject.GetCount(), 2);
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
}

}  // namespace
