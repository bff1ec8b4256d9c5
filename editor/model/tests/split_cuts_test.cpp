// Split lines, the cut of one run along a line, the cut command over the chain, and the offset of
// a hole outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "model/tests/style_test_support.h"
#include "primitives/close_curve.h"
#include "primitives/complex.h"
#include "primitives/run_object.h"

using namespace modeltest;

namespace {

CList<CTPoint, CTPoint> Pts(std::vector<CTPoint> v)
{
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : v) l.AddTail(p);
    return l;
}

// Reads the nodes back in order. The closed flag is dropped here, so a test that cares whether a
// piece is open has to ask IsClosed() itself.
std::vector<CTPoint> Nodes(CNrvPrimitive* o)
{
    CList<CTPoint, CTPoint> l;
    int closed = 0;
    o->GetControlPoints(l, closed);
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// A closed thin rectangle across x = xc from y0 to y1: it crosses a horizontal run twice.
CList<CTPoint, CTPoint> Strip(int xc, int y0, int y1, int half = 100)
{
    // With xc = O + 2000 and the default half of 100 the long sides stand at O + 1900 and O +
    // 2100. Each crosses a horizontal run between y0 and y1 once, so the run falls into three
    // pieces.
    return Pts({{xc - half, y0}, {xc + half, y0}, {xc + half, y1}, {xc - half, y1}});
}

// Appends to the stored split line without clearing it, so points set earlier would stay in front
// of the new ones.
void SetSplit(CNrvStyle& s, CList<CTPoint, CTPoint> line) { s.m_listSplitPoint.AddTail(&line); }

// The run is not put into the design here: the caller must hand it to Chain() or delete it.
CNrvPRun* NewRun(CNrvStyle& s, std::vector<CTPoint> pts, int closed = 0, int kind = RUN_KIND_RUN)
{
    CList<CTPoint, CTPoint> l = Pts(std::move(pts));
    return new CNrvPRun(&s, l, kind, closed);
}

// Chains obj at the end of the design.
template <class T> T* Chain(CNrvStyle& s, T* obj)
{
    // InsertObject places the object at the stitch cursor, so the cursor goes to the last out link
    // first; otherwise the place would depend on where the previous step left it.
    if (CNrvPrimitive* head = s.GetChainHead()) CursorOnLink(s, CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
    RECT rc;
    s.InsertObject(&rc, obj, 0);
    // Insertion selects the object; clearing that lets each test choose its own selection.
    obj->SetSelected(0);
    return obj;
}

CComplexline* Square(int x, int y, int size, int hole)
{
    auto* c = new CComplexline;
    c->m_bClosed = 1;
    c->m_bHole = (BYTE)hole;
    c->m_listPoint.AddTail(CTPoint(x, y));
    c->m_listPoint.AddTail(CTPoint(x + size, y));
    c->m_listPoint.AddTail(CTPoint(x + size, y + size));
    c->m_listPoint.AddTail(CTPoint(x, y + size));
    c->RecalcBoundRect();
    return c;
}

// Owns the pieces that SplitRunByLine puts into the list. The destructor frees them even when an
// ASSERT leaves the test early, and since the set is declared after the style, it runs while the
// style still exists.
struct PieceSet {
    CObList pieces;
    ~PieceSet()
    {
        while (!pieces.IsEmpty()) delete Obj(pieces.RemoveHead());
    }
    CNrvPrimitive* At(int i) { return Obj(pieces.GetAt(pieces.FindIndex(i))); }
};

}  // namespace

// One crossing at (O + 1000, O) turns the span O to O + 4000 into O to O + 1000 and O + 1000 to O
// + 4000. The crossing becomes a node of both pieces, marked by bSelect = 1 in each.
TEST(SplitRunByLine, OpenRunCrossedOnceGivesTwoRunsSharingTheCrossing)
{
    CNrvStyle s;
    CNrvPRun* run = NewRun(s, {{O, O}, {O + 4000, O}});
    CList<CTPoint, CTPoint> line = Pts({{O + 1000, O - 500}, {O + 1000, O + 500}});
    PieceSet ps;
    s.SplitRunByLine(run, line, ps.pieces);
    ASSERT_EQ(ps.pieces.GetCount(), 2);
    std::vector<CTPoint> a = Nodes(ps.At(0)), b = Nodes(ps.At(1));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a[0].x, O);
    EXPECT_EQ(a[1].x, O + 1000);
    EXPECT_EQ(a[1].bSelect, 1);
    EXPECT_EQ(b[0].x, O + 1000);
    EXPECT_EQ(b[0].bSelect, 1);
    EXPECT_EQ(b[1].x, O + 4000);
    // The source is untouched.
    EXPECT_EQ(Nodes(run).size(), 2u);
    delete run;
}

// The walk starts at the first node, not at a crossing: (O, O) to (O + 2000, O), then round the
// right side to (O + 2000, O + 4000), then by (O, O + 4000) back to (O, O). Two crossings of a
// ring therefore give three pieces, not two.
TEST(SplitRunByLine, ClosedRunCrossedTwiceGivesThreeOpenRuns)
{
    CNrvStyle s;
    CNrvPRun* run = NewRun(s, {{O, O}, {O + 4000, O}, {O + 4000, O + 4000}, {O, O + 4000}}, 1);
    // A vertical line through x = O + 2000 crosses the bottom and the top edge.
    CList<CTPoint, CTPoint> line = Pts({{O + 2000, O - 500}, {O + 2000, O + 4500}});
    PieceSet ps;
    s.SplitRunByLine(run, line, ps.pieces);
    ASSERT_EQ(ps.pieces.GetCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(static_cast<CNrvPRun*>(ps.At(i))->IsClosed()) << i;
    std::vector<CTPoint> first = Nodes(ps.At(0)), mid = Nodes(ps.At(1)), last = Nodes(ps.At(2));
    EXPECT_EQ(first.front().x, O);
    EXPECT_EQ(first.back().x, O + 2000);
    EXPECT_EQ(first.back().y, O);
    EXPECT_EQ(mid.front().y, O);
    EXPECT_EQ(mid.back().x, O + 2000);
    EXPECT_EQ(mid.back().y, O + 4000);
    // The last piece runs back to the first node: the ring is not joined again.
    EXPECT_EQ(last.front().y, O + 4000);
    EXPECT_EQ(last.back().x, O);
    EXPECT_EQ(last.back().y, O);
    delete run;
}

// The cut has to carry over the kind, the outline settings and both tables. Colour is the
// exception: the source has 9 and the style's current index is 4, so reading 4 shows that the
// piece did not inherit it.
TEST(SplitRunByLine, PiecesKeepRunKindOutlineAndTablesButTakeCurrentColour)
{
    CNrvStyle s;
    CNrvPRun* run = NewRun(s, {{O, O}, {O + 4000, O}}, 0, RUN_KIND_AUTO_SEQUIN);
    CStitchOutlineType outline;
    run->GetOutlineType(outline);
    outline.m_Run.m_nStitchLength = 123;
    run->SetOutlineType(outline);
    CSequinInfo sequins[SEQUIN_DEVICE_COUNT];
    CBeadInfo beads[SEQUIN_DEVICE_COUNT];
    sequins[3].m_nSize = 456;
    beads[7].m_nWidth = 789;
    run->SetSequinTable(sequins);
    run->SetBeadTable(beads);
    run->SetColorIndex(9);
    s.m_nCurColorIndex = 4;

    CList<CTPoint, CTPoint> line = Pts({{O + 1000, O - 500}, {O + 1000, O + 500}});
    PieceSet ps;
    s.SplitRunByLine(run, line, ps.pieces);
    ASSERT_EQ(ps.pieces.GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* piece = static_cast<CNrvPRun*>(ps.At(i));
        EXPECT_EQ(piece->GetRunKind(), RUN_KIND_AUTO_SEQUIN);
        CStitchOutlineType got;
        piece->GetOutlineType(got);
        EXPECT_EQ(got.m_Run.m_nStitchLength, 123);
        CSequinInfo gs[SEQUIN_DEVICE_COUNT];
        CBeadInfo gb[SEQUIN_DEVICE_COUNT];
        piece->GetSequinTable(gs);
        piece->GetBeadTable(gb);
        EXPECT_EQ(gs[3].m_nSize, 456);
        EXPECT_EQ(gb[7].m_nWidth, 789);
        EXPECT_EQ(piece->GetColorIndex(), 4);
    }
    delete run;
}

// The line meets the run at its very start, x = O. Cutting there would give a first piece from (O,
// O) to (O, O), so the split must drop it and return a single run.
TEST(SplitRunByLine, CrossingOnTheFirstNodeMakesNoEmptyPiece)
{
    CNrvStyle s;
    CNrvPRun* run = NewRun(s, {{O, O}, {O + 4000, O}});
    CList<CTPoint, CTPoint> line = Pts({{O, O - 500}, {O, O + 500}});
    PieceSet ps;
    s.SplitRunByLine(run, line, ps.pieces);
    for (POSITION p = ps.pieces.GetHeadPosition(); p;) {
        std::vector<CTPoint> n = Nodes(Obj(ps.pieces.GetNext(p)));
        ASSERT_GE(n.size(), 2u);
        EXPECT_FALSE(n.front().x == n.back().x && n.front().y == n.back().y);
    }
    EXPECT_EQ(ps.pieces.GetCount(), 1);
    delete run;
}

// The result is 0 both without split points and with a strip at y = O + 5000 to O + 6000, which
// the run at y = O does not meet. Neither call may record an undo step.
TEST(CutRunsBySplitLine, EmptyOrMissingLineChangesNothing)
{
    CNrvStyle s;
    Chain(s, NewRun(s, {{O, O}, {O + 4000, O}}));
    RECT rc{0, 0, 0, 0};
    EXPECT_EQ(s.CutRunsBySplitLine(&rc), 0);
    SetSplit(s, Strip(O + 2000, O + 5000, O + 6000));
    EXPECT_EQ(s.CutRunsBySplitLine(&rc), 0);
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
}

// Both main-chain runs are cut, whether selected or not, and all six pieces end up together behind
// the head and its embedded run, r1's before r2's. They stand in front of mid even though r2 stood
// behind it.
TEST(CutRunsBySplitLine, PiecesFollowThePredecessorInRunOrderAndUndoRedoRestore)
{
    CNrvStyle s;
    KeptRun* head = Chain(s, new KeptRun(&s, Row(6, O, O - 3000)));
    CNrvPRun* r1 = Chain(s, NewRun(s, {{O, O}, {O + 4000, O}}));
    KeptRun* mid = Chain(s, new KeptRun(&s, Row(3, O + 6000, O + 5000)));
    CNrvPRun* r2 = Chain(s, NewRun(s, {{O, O + 10000}, {O + 4000, O + 10000}}));
    KeptRun* tail = Chain(s, new KeptRun(&s, Row(3, O + 6000, O + 12000)));
    // A run embedded in the head's stitches, across the line too: never cut.
    CursorOnStitch(s, head, 2);
    CNrvPRun* side = NewRun(s, {{O, O + 500}, {O + 4000, O + 500}});
    RECT rc;
    s.InsertObject(&rc, side, 0);
    // Stitch 2 of six is a middle stitch, so the insertion embeds the run. At y = O + 500 it lies
    // within the strip, so it is being embedded that spares it from the cut.
    ASSERT_TRUE(side->IsEmbedded());
    r1->SetSelected(0);
    r2->SetSelected(1);
    s.CountAllStitches();
    s.LocateCursorStitch(s.GetStitchCount());
    const std::vector<int> before = StitchOrder(s);

    SetSplit(s, Strip(O + 2000, O - 1000, O + 11000));
    RECT out{0, 0, 0, 0};
    ASSERT_EQ(s.CutRunsBySplitLine(&out), 1);
    EXPECT_FALSE(s.HasObject(r1));
    EXPECT_FALSE(s.HasObject(r2));
    EXPECT_TRUE(s.HasObject(side));
    EXPECT_LE(out.left, O);
    EXPECT_GE(out.bottom, O + 10000);

    std::vector<int> after = StitchOrder(s);
    // head, side, three pieces of r1, three of r2, mid, tail.
    ASSERT_EQ(after.size(), 10u);
    EXPECT_EQ(after[0], head->GetNumber());
    EXPECT_EQ(after[1], side->GetNumber());
    EXPECT_EQ(after[8], mid->GetNumber());
    EXPECT_EQ(after[9], tail->GetNumber());
    for (int i = 2; i < 8; ++i) {
        auto* piece = dynamic_cast<CNrvPRun*>(s.FindObject(after[i]));
        ASSERT_NE(piece, nullptr) << i;
        const int y = Nodes(piece).front().y;
        EXPECT_EQ(y, i < 5 ? O : O + 10000) << i;
    }
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    UNREDO_ITEM* step = s.m_listUndo.GetTail();
    EXPECT_EQ(step->nOpCode, 201);
    // The removed runs are undone first, then the pieces are taken out.
    ASSERT_EQ(step->listAtom.GetCount(), 2);
    EXPECT_EQ(step->listAtom.GetHead()->nKind, UNDO_ATOM_REMOVED);
    EXPECT_EQ(step->listAtom.GetTail()->nKind, UNDO_ATOM_ADDED);
    EXPECT_TRUE(LinksConsistent(s));
    EXPECT_EQ(s.GetCursorStitchNumber(), s.GetStitchCount());

    // Undo must bring back r1 itself and not a copy, since HasObject is asked for the old pointer.
    s.Undo(out);
    EXPECT_EQ(StitchOrder(s), before);
    EXPECT_TRUE(s.HasObject(r1));
    EXPECT_TRUE(LinksConsistent(s));
    s.Redo(out);
    EXPECT_EQ(StitchOrder(s), after);
    EXPECT_TRUE(LinksConsistent(s));
}

// With no predecessor to follow, the pieces must take over the head of the chain: three pieces,
// then next. The first begins at O, where the old head began.
TEST(CutRunsBySplitLine, CuttingTheHeadKeepsThePiecesAtTheHead)
{
    CNrvStyle s;
    Chain(s, NewRun(s, {{O, O}, {O + 4000, O}}));
    KeptRun* next = Chain(s, new KeptRun(&s, Row(4, O, O + 3000)));
    s.CountAllStitches();
    s.LocateCursorStitch(s.GetStitchCount());
    SetSplit(s, Strip(O + 2000, O - 1000, O + 1000));
    RECT out{0, 0, 0, 0};
    ASSERT_EQ(s.CutRunsBySplitLine(&out), 1);
    const std::vector<int> order = StitchOrder(s);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(s.GetChainHead()->GetNumber(), order[0]);
    EXPECT_NE(dynamic_cast<CNrvPRun*>(s.FindObject(order[0])), nullptr);
    EXPECT_EQ(order[3], next->GetNumber());
    EXPECT_EQ(Nodes(s.FindObject(order[0])).front().x, O);
}

// The fill holds one outer outline and two holes, and each becomes a closed split line. The entry
// old is replaced, so the count is 3 and not 4; the hidden curve is selected but invisible and
// adds nothing.
TEST(SplitLines, CustomSplitTakesEveryOutlineOfTheSelectionAndRecordsNothing)
{
    CNrvStyle s;
    CObList lines;
    lines.AddTail(Square(O, O, 10000, 0));
    lines.AddTail(Square(O + 1000, O + 1000, 2000, 1));
    lines.AddTail(Square(O + 5000, O + 5000, 2000, 1));
    auto* fill = new CNrvPComplex(&s, lines, 1);
    s.AddObject(fill);
    fill->SetSelected(1);
    CList<CTPoint, CTPoint> sq = Pts({{O, O}, {O + 100, O}, {O + 100, O + 100}});
    auto* hidden = new CNrvPCloseCurve(&s, sq, 60);
    s.AddObject(hidden);
    hidden->SetSelected(1);
    hidden->SetVisible(0);
    auto* old = new CDefinedSplit;
    s.m_listDefinedSplit.AddTail(old);

    s.MakeCustomSplit();
    ASSERT_EQ(s.m_listDefinedSplit.GetCount(), 3);
    for (POSITION p = s.m_listDefinedSplit.GetHeadPosition(); p;) {
        CDefinedSplit* d = s.m_listDefinedSplit.GetNext(p);
        EXPECT_EQ(d->m_bClosed, 1);
        EXPECT_GE(d->m_listPoint.GetCount(), 4);
    }
    EXPECT_TRUE(s.m_listUndo.IsEmpty());

    // Only the invisible curve is still selected now, so the three earlier lines are cleared and
    // nothing takes their place.
    fill->SetSelected(0);
    s.MakeCustomSplit();
    EXPECT_TRUE(s.m_listDefinedSplit.IsEmpty());
}

// Both curves are selected, but the first one wins: it has three nodes, the second four. The stray
// point (1, 1) must be cleared as well, or the count would be 4.
TEST(SplitLines, TextureSplitTakesTheFirstSelectedClosedCurve)
{
    CNrvStyle s;
    CList<CTPoint, CTPoint> a = Pts({{O, O}, {O + 100, O}, {O + 100, O + 100}});
    CList<CTPoint, CTPoint> b = Pts({{O, O}, {O + 900, O}, {O + 900, O + 900}, {O, O + 900}});
    auto* first = new CNrvPCloseCurve(&s, a, 60);
    auto* second = new CNrvPCloseCurve(&s, b, 60);
    s.AddObject(first);
    s.AddObject(second);
    first->SetSelected(1);
    second->SetSelected(1);
    s.m_listSplitPoint.AddTail(CTPoint(1, 1));
    s.MakeTextureSplitLine();
    EXPECT_EQ(s.m_listSplitPoint.GetCount(), 3);
    EXPECT_TRUE(s.m_listUndo.IsEmpty());

    first->SetSelected(0);
    second->SetSelected(0);
    // Without a selected curve the call still clears the old line, and the cut that follows finds
    // nothing to cut along.
    s.MakeTextureSplitLine();
    EXPECT_TRUE(s.m_listSplitPoint.IsEmpty());
    RECT rc{0, 0, 0, 0};
    EXPECT_EQ(s.CutRunsBySplitLine(&rc), 0);
}

// An offset of -100 moves each side inward by 1000 coordinate units, a factor of ten: the square
// from O to O + 4000 shrinks to O + 1000 to O + 3000.
TEST(OffsetHoleOutline, MovesOnlyThePointsAndRefusesWhatVanishes)
{
    CNrvStyle s;
    std::unique_ptr<CComplexline> hole(Square(O, O, 4000, 1));
    const CRect rcBefore = hole->m_rcBound;
    ASSERT_EQ(s.OffsetHoleOutline(hole.get(), -100), 1);
    CList<CTPoint, CTPoint>& pts = hole->m_listPoint;
    int minX = INT_MAX, maxX = INT_MIN;
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& q = pts.GetNext(p);
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
    }
    EXPECT_EQ(minX, O + 1000);
    EXPECT_EQ(maxX, O + 3000);
    EXPECT_EQ(hole->m_bHole, 1);
    // The bound still describes the outline before the offset, so code that needs the new extent
    // has to recalculate it after the call.
    EXPECT_EQ(hole->m_rcBound, rcBefore);

    // An inward offset past the middle leaves nothing: the outline stays as it was.
    std::unique_ptr<CComplexline> small(Square(O, O, 1000, 1));
    // Half the side is 500, less than the 1000 each side would move, so the sides would pass each
    // other. An outline without points is refused with 0 too.
    EXPECT_EQ(s.OffsetHoleOutline(small.get(), -100), 0);
    EXPECT_EQ(small->m_listPoint.GetCount(), 4);
    CComplexline empty;
    EXPECT_EQ(s.OffsetHoleOutline(&empty, -100), 0);
}
