// The frame around the design and the fills for the holes of a complex fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "model/tests/style_test_support.h"
#include "primitives/centric.h"
#include "primitives/complex.h"

using namespace modeltest;

namespace {

// The corners go straight into the point list, so the bounding rectangle has to be recalculated
// afterwards.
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

// An outer square of 12000 with two holes of 4000.
CNrvPComplex* NewHoledFill(CNrvStyle& s)
{
    // The holes span O + 1000 to O + 5000 and O + 6000 to O + 10000 on both axes; the expected
    // fill ranges below are worked out from these.
    CObList lines;
    lines.AddTail(Square(O, O, 12000, 0));
    lines.AddTail(Square(O + 1000, O + 1000, 4000, 1));
    lines.AddTail(Square(O + 6000, O + 6000, 4000, 1));
    return new CNrvPComplex(&s, lines, 1);
}

// Takes the range from the control points instead of the object's bounds, so the expected values
// are exact point coordinates. Without points, lo stays INT_MAX and hi INT_MIN.
void XRange(CNrvPrimitive* o, int& lo, int& hi)
{
    CList<CTPoint, CTPoint> pts;
    int closed = 0;
    o->GetControlPoints(pts, closed);
    lo = INT_MAX, hi = INT_MIN;
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& q = pts.GetNext(p);
        lo = std::min(lo, q.x), hi = std::max(hi, q.x);
    }
}

// Owns the one closed record in the list, since the list holds pointers, and deletes it on
// destruction. Built from no points, it still contains a record, just an empty one.
struct FrameList {
    CDefinedSplitList list;
    explicit FrameList(std::vector<CTPoint> pts)
    {
        auto* d = new CDefinedSplit;
        d->m_bClosed = 1;
        for (const CTPoint& p : pts) d->m_listPoint.AddTail(p);
        list.AddTail(d);
    }
    ~FrameList()
    {
        while (!list.IsEmpty()) delete list.RemoveHead();
    }
};

}  // namespace

TEST(UseFrame, EmptyDesignCentresTheUnscaledFrameOnTheOrigin)
{
    CNrvStyle s;
    FrameList f({{1000, 1000}, {1100, 1000}, {1100, 1200}, {1000, 1200}});
    s.UseFrame(f.list);
    ASSERT_EQ(s.m_listObject.GetCount(), 1);
    CNrvPrimitive* frame = Obj(s.m_listObject.GetHead());
    ASSERT_NE(dynamic_cast<CNrvPCentric*>(frame), nullptr);
    int lo, hi;
    XRange(frame, lo, hi);
    // The frame is 100 wide with its centre at x = 1050. It is moved, not scaled, so it reaches 50
    // to either side of the origin.
    EXPECT_EQ(lo, O - 50);
    EXPECT_EQ(hi, O + 50);
    EXPECT_TRUE(frame->IsSelected());
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 160);

    // A frame without points is ignored.
    FrameList none({});
    s.UseFrame(none.list);
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);
}

TEST(UseFrame, StretchesTheFrameHalfTheDesignBeyondEachEdge)
{
    CNrvStyle s;
    // Bounds (O, O) to (O + 1000, O + 401).
    Append(s, {{O, O}, {O + 999, O + 400}});
    FrameList f({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    s.UseFrame(f.list);
    CNrvPrimitive* frame = Obj(s.m_listObject.GetTail());
    int lo, hi;
    XRange(frame, lo, hi);
    // The bounds are 1000 wide and the frame passes them by 750 on both sides, so its width grows
    // from 100 to 2500.
    EXPECT_EQ(lo, O - 750);
    EXPECT_EQ(hi, O + 1000 + 750);
    EXPECT_EQ(StitchOrder(s).size(), 2u);
}

TEST(FillHoles, OneFillPerHoleRightAfterTheSourceAsOneStep)
{
    CNrvStyle s;
    KeptRun* first = Append(s, Row(3, O, O - 2000));
    CNrvPComplex* src = NewHoledFill(s);
    RECT rc;
    s.InsertObject(&rc, src, 0);
    KeptRun* after = Append(s, Row(3, O, O + 14000));
    // Spacing 55, jump length 654 and colour 7 are markers: finding them in the new fills shows
    // that the source's fill, effect and colour were carried over.
    CStitchFillType fill;
    src->GetFillType(fill);
    fill.m_nStitchType = FILL_TATAMI;
    fill.m_Tatami.m_nSpacing = 55;
    src->SetFillType(fill);
    CStitchEffect effect;
    src->GetEffect(effect);
    effect.m_Jump.m_nJumpLength = 654;
    src->SetEffect(effect);
    src->SetColorIndex(7);
    src->GenerateStitches();
    s.DeselectAll();
    src->SetSelected(1);
    s.CountAllStitches();
    // The cursor is put near the start, inside the first object, so fills that land behind the
    // source were placed by the source and not by the cursor.
    s.LocateCursorStitch(1);
    const std::vector<int> before = StitchOrder(s);

    RECT out{0, 0, 0, 0};
    // The result 1 reports success, not a count, as two fills are added.
    ASSERT_EQ(s.FillHoles(-100, out), 1);
    EXPECT_LE(out.left, O);
    EXPECT_GE(out.right, O + 12000);
    const std::vector<int> order = StitchOrder(s);
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], first->GetNumber());
    EXPECT_EQ(order[1], src->GetNumber());
    EXPECT_EQ(order[4], after->GetNumber());
    for (int i : {2, 3}) {
        auto* h = dynamic_cast<CNrvPComplex*>(s.FindObject(order[i]));
        ASSERT_NE(h, nullptr);
        EXPECT_FALSE(h->IsSelected());
        EXPECT_EQ(h->GetColorIndex(), 7);
        CStitchFillType f;
        CStitchEffect e;
        h->GetFillType(f);
        h->GetEffect(e);
        EXPECT_EQ(f.m_nStitchType, FILL_TATAMI);
        EXPECT_EQ(f.m_Tatami.m_nSpacing, 55);
        EXPECT_EQ(e.m_Jump.m_nJumpLength, 654);
        EXPECT_GT(h->GetStitchCount(), 0);
        int lo, hi;
        XRange(h, lo, hi);
        // Each hole, shrunk by 1000, in the order of the holes.
        EXPECT_EQ(lo, i == 2 ? O + 2000 : O + 7000);
        EXPECT_EQ(hi, i == 2 ? O + 4000 : O + 9000);
    }
    EXPECT_FALSE(src->IsSelected());
    EXPECT_EQ(s.GetCursorStitchNumber(), s.GetStitchCount());
    EXPECT_TRUE(LinksConsistent(s));
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 18);

    // One Undo must remove both fills and bring back the stitch order recorded before the call.
    s.Undo(out);
    EXPECT_EQ(StitchOrder(s), before);
    EXPECT_EQ(s.m_listObject.GetCount(), 3);
}

TEST(FillHoles, HolesTooSmallForTheOffsetAddNothing)
{
    CNrvStyle s;
    CNrvPComplex* src = NewHoledFill(s);
    RECT rc;
    s.InsertObject(&rc, src, 0);
    src->SetSelected(1);
    RECT out{0, 0, 0, 0};
    // At the same scale, -1000 would take 10000 units off every side of a hole that is 4000 wide,
    // so nothing is left to fill. The call returns 0 and records no undo step.
    EXPECT_EQ(s.FillHoles(-1000, out), 0);
    EXPECT_EQ(s.m_listObject.GetCount(), 1);
    EXPECT_TRUE(s.m_listUndo.IsEmpty());
}

TEST(FillHoles, SourceWithoutStitchesPutsTheFillsAtTheCursor)
{
    CNrvStyle s;
    KeptRun* run = Append(s, Row(3));
    CNrvPComplex* src = NewHoledFill(s);
    // Without generated stitches the source has no place in the stitch order, so the fills cannot
    // follow it. They go to the cursor, which is set to the last stitch, behind the run.
    src->SetGenerated(0);
    s.AddObject(src);
    src->SetSelected(1);
    s.CountAllStitches();
    s.LocateCursorStitch(s.GetStitchCount());
    RECT out{0, 0, 0, 0};
    ASSERT_EQ(s.FillHoles(-100, out), 1);
    const std::vector<int> order = StitchOrder(s);
    // The run and the two fills; the source is in the object list but not in this order.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], run->GetNumber());
    EXPECT_NE(order[1], src->GetNumber());
    EXPECT_NE(order[2], src->GetNumber());
    EXPECT_TRUE(LinksConsistent(s));
}
