// Break apart at the selected node, with its undo step.
#include <gtest/gtest.h>

#include <vector>

#include "model/tests/style_test_support.h"
#include "primitives/close_curve.h"
#include "primitives/open_curve.h"
#include "primitives/run_object.h"

using namespace modeltest;

namespace {

// Builds a control point; a nonzero selected marks it as the node to break at.
CTPoint Node(int x, int y, int selected = 0)
{
    CTPoint p(x, y);
    p.bSelect = (BYTE)selected;
    return p;
}

CList<CTPoint, CTPoint> Pts(std::vector<CTPoint> v)
{
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : v) l.AddTail(p);
    return l;
}

// Reduces the control points to plain coordinates, so comparisons ignore flags such as the node
// selection.
std::vector<CPoint> Xy(CNrvPrimitive* o)
{
    CList<CTPoint, CTPoint> l;
    int closed = 0;
    o->GetControlPoints(l, closed);
    std::vector<CPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const CTPoint t = l.GetNext(p);
        v.emplace_back(t.x, t.y);
    }
    return v;
}

// A three-node open run at height y, its middle node selected when asked.
CNrvPRun* NewRun(CNrvStyle& s, int y, int selectMiddle = 0)
{
    CList<CTPoint, CTPoint> l = Pts({Node(O, y), Node(O + 2000, y, selectMiddle), Node(O + 4000, y)});
    return new CNrvPRun(&s, l, 40, 0);
}

// Appends a run to the stitch order by first moving the cursor to the end of the last object in
// the chain. The first run of a design has no chain to follow and goes in directly. It is
// deselected afterwards, so that runs added later do not build up a selection.
CNrvPRun* ChainRun(CNrvStyle& s, int y, int selectMiddle = 0)
{
    if (CNrvPrimitive* head = s.GetChainHead()) s.SetStitchCursorToObjectEnd(CNrvPrimitive::GetLastOfChain(head));
    CNrvPRun* r = NewRun(s, y, selectMiddle);
    RECT rc;
    s.InsertObject(&rc, r, 0);
    r->SetSelected(0);
    return r;
}

// Recounts first, so the total does not depend on the operation under test having done so.
int Total(CNrvStyle& s)
{
    s.CountAllStitches();
    return s.GetStitchCount();
}

// The new path starts at the selected node and goes once round. The four nodes become five points,
// because the cut node appears at both ends.
TEST(BreakApart, ClosedCurveOpensIntoPolylineAtTheNode)
{
    CNrvStyle s;
    CList<CTPoint, CTPoint> l =
        Pts({Node(O, O), Node(O + 1000, O), Node(O + 1000, O + 1000, 1), Node(O, O + 1000)});
    auto* c = static_cast<CNrvPrimitive*>(s.m_listObject.GetAt(s.AddCurveFromPoints(l, 1)));
    c->SetSelected(0);
    RECT rc;
    s.BreakApartAtNode(rc, c);
    EXPECT_FALSE(CRect(rc).IsRectEmpty());
    EXPECT_FALSE(s.HasObject(c));
    ASSERT_EQ(s.m_listObject.GetCount(), 1);
    auto* n = dynamic_cast<CNrvPOpenCurve*>(Obj(s.m_listObject.GetHead()));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetShapeCode(), 55);
    EXPECT_TRUE(n->IsSelected());
    const std::vector<CPoint> want{{O + 1000, O + 1000}, {O, O + 1000}, {O, O}, {O + 1000, O}, {O + 1000, O + 1000}};
    EXPECT_EQ(Xy(n), want);
    // Adding the curve leaves no undo step, so the single one here belongs to the break.
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 30);
    s.Undo(rc);
    EXPECT_TRUE(s.HasObject(c));
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
}

// Three runs become four objects: the neighbours keep their places at both ends and the two pieces
// stand between them. The cut node at O + 2000 is the last point of the first piece and the first
// point of the second.
TEST(BreakApart, RunCutAtMiddleNodeBecomesTwoLinkedRunsInItsPlace)
{
    CNrvStyle s;
    CNrvPRun* a = ChainRun(s, O);
    CNrvPRun* r = ChainRun(s, O + 2000, 1);
    CNrvPRun* c = ChainRun(s, O + 4000);
    const std::vector<int> before = StitchOrder(s);
    const int total = Total(s);
    RECT rc;
    s.BreakApartAtNode(rc, r);
    const std::vector<int> order = StitchOrder(s);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], a->GetNumber());
    EXPECT_EQ(order[3], c->GetNumber());
    CNrvPrimitive* n1 = s.FindObject(order[1]);
    CNrvPrimitive* n2 = s.FindObject(order[2]);
    ASSERT_NE(dynamic_cast<CNrvPRun*>(n1), nullptr);
    ASSERT_NE(dynamic_cast<CNrvPRun*>(n2), nullptr);
    EXPECT_EQ(Xy(n1), (std::vector<CPoint>{{O, O + 2000}, {O + 2000, O + 2000}}));
    EXPECT_EQ(Xy(n2), (std::vector<CPoint>{{O + 2000, O + 2000}, {O + 4000, O + 2000}}));
    // One link object joins the pieces, leaving the first and entering the second.
    EXPECT_EQ(n1->GetOutLink(), n2->GetInLink());
    EXPECT_GT(n1->GetStitchCount(), 0);
    EXPECT_TRUE(LinksConsistent(s));
    EXPECT_TRUE(a->IsFirstInOrder());

    const std::vector<int> after = order;
    const int totalAfter = Total(s);
    // Undo must bring back the old ids and stitch total. Redo must then give the same ids as the
    // first run of the command, not freshly numbered pieces.
    s.Undo(rc);
    EXPECT_EQ(StitchOrder(s), before);
    EXPECT_EQ(Total(s), total);
    s.Redo(rc);
    EXPECT_EQ(StitchOrder(s), after);
    EXPECT_EQ(Total(s), totalAfter);
}

// With no object before the broken one, the mark for first in order has to pass to the first piece
// and must not land on the successor.
TEST(BreakApart, ChainHeadKeepsFirstPieceAsHead)
{
    CNrvStyle s;
    CNrvPRun* r = ChainRun(s, O, 1);
    CNrvPRun* c = ChainRun(s, O + 4000);
    RECT rc;
    s.BreakApartAtNode(rc, r);
    const std::vector<int> order = StitchOrder(s);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_TRUE(s.FindObject(order[0])->IsFirstInOrder());
    EXPECT_FALSE(c->IsFirstInOrder());
    EXPECT_EQ(order[2], c->GetNumber());
    EXPECT_TRUE(LinksConsistent(s));
}

// A host run with one embedded run (and a successor in its side chain when asked).
struct EmbeddedDesign {
    CNrvStyle s;
    CNrvPRun* host;
    CNrvPRun* first;
    CNrvPRun* next = nullptr;
    // The cursor decides where an insert goes. In the middle of the host it embeds the first run
    // there; on the last stitch of that run it chains the next one behind it. The first run has
    // its middle node selected, ready to be broken.
    explicit EmbeddedDesign(bool successor)
    {
        host = ChainRun(s, O);
        CursorOnStitch(s, host, host->GetStitchCount() / 2);
        first = NewRun(s, O + 3000, 1);
        RECT rc;
        s.InsertObject(&rc, first, 0);
        if (successor) {
            CursorOnStitch(s, first, first->GetStitchCount() - 1);
            next = NewRun(s, O + 6000);
            s.InsertObject(&rc, next, 0);
        }
    }
};

// Breaking an embedded run must leave the host's stitches in place and only redirect the marker.
// The order becomes host, two pieces, successor.
TEST(BreakApart, EmbeddedFirstOfChainWithSuccessorKeepsHostStitches)
{
    EmbeddedDesign d(true);
    CNrvStyle& s = d.s;
    ASSERT_TRUE(d.first->IsEmbedded());
    ASSERT_TRUE(d.host->HasEmbeddedObjects());
    const std::vector<CStitchPos> hostBefore = Stitches(d.host);
    const std::vector<int> before = StitchOrder(s);
    const int total = Total(s);
    RECT rc;
    s.BreakApartAtNode(rc, d.first);
    ASSERT_FALSE(s.HasObject(d.first));
    const std::vector<int> order = StitchOrder(s);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], d.host->GetNumber());
    EXPECT_EQ(order[3], d.next->GetNumber());
    CNrvPrimitive* n1 = s.FindObject(order[1]);
    EXPECT_EQ((int)d.host->GetStitchCount(), (int)hostBefore.size());
    // Exactly one host stitch may carry a marker, and it must name the first piece, since the
    // second is reached through the chain.
    int markers = 0;
    for (const CStitchPos& st : Stitches(d.host))
        if (st.nEmbedObject) {
            ++markers;
            EXPECT_EQ(st.nEmbedObject, n1->GetNumber());
        }
    EXPECT_EQ(markers, 1);
    for (int id : {order[1], order[2]}) {
        EXPECT_TRUE(s.FindObject(id)->IsEmbedded());
        EXPECT_EQ(s.FindObject(id)->GetHostNumber(), d.host->GetNumber());
    }
    // The broken run is out of the design but is still read here, so this relies on the object
    // staying alive after the command.
    EXPECT_EQ(n1->GetHostStitchIndex(), d.first->GetHostStitchIndex());
    EXPECT_TRUE(LinksConsistent(s));

    s.Undo(rc);
    EXPECT_EQ(StitchOrder(s), before);
    EXPECT_EQ(Total(s), total);
    // Compared stitch by stitch, because an equal count would not show a marker or section flag
    // left on the wrong stitch.
    const std::vector<CStitchPos> hostAfter = Stitches(d.host);
    ASSERT_EQ(hostAfter.size(), hostBefore.size());
    for (size_t i = 0; i < hostBefore.size(); ++i) {
        EXPECT_EQ(hostAfter[i].x, hostBefore[i].x) << i;
        EXPECT_EQ(hostAfter[i].y, hostBefore[i].y) << i;
        EXPECT_EQ(hostAfter[i].nEmbedObject, hostBefore[i].nEmbedObject) << i;
        EXPECT_EQ(hostAfter[i].bFirst, hostBefore[i].bFirst) << i;
        EXPECT_EQ(hostAfter[i].bLast, hostBefore[i].bLast) << i;
    }
}

// Without a successor the broken run is the whole side chain, and the marker must still pass to
// the first piece.
TEST(BreakApart, EmbeddedAloneGetsMarkerAndCopyBack)
{
    EmbeddedDesign d(false);
    CNrvStyle& s = d.s;
    const std::vector<CStitchPos> hostBefore = Stitches(d.host);
    RECT rc;
    s.BreakApartAtNode(rc, d.first);
    const std::vector<int> order = StitchOrder(s);
    ASSERT_EQ(order.size(), 3u);
    CNrvPrimitive* n1 = s.FindObject(order[1]);
    const std::vector<CStitchPos> host = Stitches(d.host);
    ASSERT_EQ(host.size(), hostBefore.size());
    EXPECT_TRUE(d.host->HasEmbeddedObjects());
    for (size_t i = 0; i < host.size(); ++i) {
        // A stitch that carried a marker must now name the first piece, and every other stitch
        // must still hold 0. This catches a lost marker as well as an extra one.
        EXPECT_EQ(host[i].nEmbedObject, hostBefore[i].nEmbedObject ? n1->GetNumber() : 0) << i;
        EXPECT_EQ(host[i].bFirst, hostBefore[i].bFirst) << i;
        EXPECT_EQ(host[i].bLast, hostBefore[i].bLast) << i;
    }
    EXPECT_TRUE(LinksConsistent(s));
}

// A refused break gives an empty rectangle, adds no undo step and leaves the object count alone.
// Building the designs adds no undo step either, so a count of 0 is a sound check.
TEST(BreakApart, HostOrUnbreakableObjectChangesNothing)
{
    EmbeddedDesign d(false);
    RECT rc;
    d.s.BreakApartAtNode(rc, d.host);
    EXPECT_TRUE(CRect(rc).IsRectEmpty());
    EXPECT_EQ(d.s.m_listUndo.GetCount(), 0);

    // No selected node, or the end node of an open path.
    CNrvStyle s;
    CNrvPRun* plain = ChainRun(s, O);
    s.BreakApartAtNode(rc, plain);
    // The selected node is the last of an open path, so a cut there would leave a second piece of
    // a single point.
    CList<CTPoint, CTPoint> l = Pts({Node(O, O), Node(O + 1000, O), Node(O + 2000, O, 1)});
    auto* curve = static_cast<CNrvPrimitive*>(s.m_listObject.GetAt(s.AddCurveFromPoints(l, 0)));
    s.BreakApartAtNode(rc, curve);
    EXPECT_TRUE(CRect(rc).IsRectEmpty());
    EXPECT_EQ(s.m_listUndo.GetCount(), 0);
    EXPECT_EQ(s.m_listObject.GetCount(), 2);
}

}  // namespace
