/*
 * Tests sewing edits that work on the selected objects of a design: return and repeat stitching,
 * nearest-point linking and inserting functions between stitches. Each test builds a Three, a
 * style with three short runs in a row, selects some of them, runs one edit and checks stitches,
 * order or end points. It then calls Undo and expects the earlier state back from that single
 * step. ShapedRun supplies the reversing, outline and cloning that these edits and their undo
 * need.
 */
#include <gtest/gtest.h>

#include "model/tests/style_test_support.h"

using namespace modeltest;

namespace {

// A kept run that reverses its stitches and gives them as its outline.
class ShapedRun : public KeptRun {
public:
    using KeptRun::KeptRun;
    void ReverseDirection() override
    {
        CStitchPosList reversed;
        // Walking forward while adding at the head turns the order round: 1, 2, 3 becomes 3, 2, 1.
        // GetNext moves p on before the stitch is added.
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) reversed.AddHead(m_Stitch.m_listStitch.GetNext(p));
        m_Stitch.m_listStitch.RemoveAll();
        m_Stitch.m_listStitch.AddTail(&reversed);
    }
    void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed) override
    {
        out.RemoveAll();
        closed = 0;
        for (POSITION p = m_Stitch.m_listStitch.GetHeadPosition(); p;) {
            const CStitchPos& s = m_Stitch.m_listStitch.GetNext(p);
            CTPoint t;
            t.x = s.x, t.y = s.y, t.nType = 0;
            out.AddTail(t);
        }
    }
    // Undo restores into the design's own object, as the real objects allow.
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        // With an object already in *target the state is written into it, so pointers to it stay
        // valid; it must be a ShapedRun, as the cast isn't checked. Otherwise a new run is made
        // and handed back through target if one was given.
        auto* c = target && *target ? static_cast<ShapedRun*>(*target)
                                    : new ShapedRun(GetOwner(), {}, GetObjectType(), GetKind());
        c->CopyStitches(this);
        c->SetNumber(GetNumber());
        c->SetSelected(IsSelected());
        CTPoint a, b;
        GetStartEndPoints(a, b);
        c->SetStartEndPoints(a, b);
        if (target) *target = c;
        return c;
    }
};

struct Three {
    CNrvStyle s;
    ShapedRun* o[3];
    explicit Three(int middleType = 15)
    {
        RECT rc;
        for (int i = 0; i < 3; ++i) {
            o[i] = new ShapedRun(&s, Row(3, O + 1000 * i, O + 50 * i), i == 1 ? middleType : 15);
            // An insert can go by the stitch cursor, so the record is cleared each time to chain
            // the new run after the previous one.
            CNrvStyle::ResetCursorRecord(s.m_StitchCursor);
            s.InsertObject(&rc, o[i], 0);
            o[i]->SetSelected(0);
        }
    }
};

}  // namespace

TEST(StyleSewing, ReturnAndRepeatStitchChainCopiesAfterTheSelection)
{
    for (int reversed : {1, 0}) {
        Three d;
        auto* tail = Append(d.s, Row(2, O + 9000));  // unselected, stays after the copies
        tail->SetSelected(0);
        for (auto* o : d.o) o->SetSelected(1);
        if (reversed) d.s.MakeReturnStitch();
        else d.s.MakeRepeatStitch();
        // The tail was inserted fourth and keeps number 4, so the copies are numbered 5 to 7
        // although they are sewn before it.
        const std::vector<int> order = StitchOrder(d.s);
        ASSERT_EQ(order, (std::vector<int>{1, 2, 3, 5, 6, 7, 4}));
        for (int i = 0; i < 3; ++i) {
            // Copy i is sewn in place 3 + i; it copies the object at the mirrored place when reversed.
            CNrvPrimitive* copy = d.s.FindObject(5 + i);
            // Reversed, copy 5 comes from the third run and starts at that run's last stitch, x =
            // O + 2200. Repeated, it comes from the first run and starts at O.
            ShapedRun* src = d.o[reversed ? 2 - i : i];
            const auto cs = Stitches(copy), ss = Stitches(src);
            EXPECT_EQ(cs.front().x, reversed ? ss.back().x : ss.front().x);
            EXPECT_TRUE(copy->IsSelected());
            EXPECT_FALSE(src->IsSelected());
        }
        EXPECT_EQ(d.s.m_listUndo.GetTail()->nOpCode, reversed ? 16 : 17);
        EXPECT_TRUE(LinksConsistent(d.s));
        RECT rc;
        d.s.Undo(rc);
        EXPECT_EQ(StitchOrder(d.s), (std::vector<int>{1, 2, 3, 4}));
    }
}

TEST(StyleSewing, NearestPointLinkSkipsTextPairsAndUndoesWhole)
{
    for (int type : {15, 24}) {
        Three d(type);
        for (auto* o : d.o) {
            // These points lie away from the stitches, so a start or end that the link moved can
            // be told from one it left alone.
            o->SetStartEndPoints(CTPoint(1, 1), CTPoint(2, 2));
            o->SetSelected(1);
        }
        RECT out;
        d.s.LinkNearestPoints(out);
        CTPoint a, b;
        d.o[0]->GetEndPoint(a);
        d.o[1]->GetStartPoint(b);
        if (type == 24) {
            EXPECT_EQ(a.x, 2) << "text pair skipped";
            EXPECT_EQ(b.x, 1);
        } else {
            // a's last stitch and b's first are the nearest points of the two rows.
            EXPECT_EQ(CPoint(a.x, a.y), CPoint(O + 200, O));
            EXPECT_EQ(CPoint(b.x, b.y), CPoint(O + 1000, O + 50));
        }
        // All three selected objects are recorded in one undo atom, even when the pairs were
        // skipped.
        EXPECT_EQ(d.s.m_listUndo.GetTail()->listAtom.GetHead()->listObject.GetCount(), 3);
        d.s.Undo(out);
        CNrvPrimitive* back = d.s.FindObject(1);
        back->GetEndPoint(a);
        EXPECT_EQ(a.x, 2);
    }
}

TEST(StyleSewing, FunctionsBetweenStitchesAddOneStitchPerSegment)
{
    Three d;
    d.o[1]->SetSelected(1);
    RECT out;
    d.s.InsertFunctionsInSelection(out, 8, 4);
    // Three stitches have two segments between them, so 3 + 2 = 5. The first added stitch is at
    // index 1 and carries code 8.
    EXPECT_EQ(d.o[1]->GetStitchCount(), 5);
    EXPECT_EQ(d.o[0]->GetStitchCount(), 3);
    EXPECT_EQ(Stitches(d.o[1])[1].nFuncCode, 8);
    EXPECT_FALSE(CRect(out).IsRectEmpty());
    d.s.Undo(out);
    EXPECT_EQ(d.s.FindObject(2)->GetStitchCount(), 3);
}
