/*
 * Checks how PlaceCopies clones the selected object, transforms the clones, and places them in the
 * stitch order as one undo step. NotingRun logs the transform calls instead of moving anything, so
 * the logs show the call order and the arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/placed_copies.h"
#include "model/tests/style_test_support.h"

using namespace modeltest;

namespace {

// A kept run that notes the transforms it receives.
class NotingRun : public KeptRun {
public:
    using KeptRun::KeptRun;
    // Entries are M for a move, R for a rotation with its centre relative to O and its angle in
    // thousandths of a radian, and X for a mirror axis with the rectangle's left edge.
    std::string log;
    void Move(int dx, int dy) override { log += "M" + std::to_string(dx) + "," + std::to_string(dy) + ";"; }
    void RotateAboutPoint(CTPoint c, double a) override
    {
        log += "R" + std::to_string(c.x - O) + "," + std::to_string(c.y - O) + "," +
               std::to_string((int)std::lround(a * 1000)) + ";";
    }
    void MirrorAboutCentre(const RECT& r, int axis, int) override
    {
        log += "X" + std::to_string(axis) + "@" + std::to_string(r.left - O) + ";";
    }
    // The clone must be a NotingRun too, or the casts in the test would be invalid. It starts with
    // an empty log, so it shows just its own transforms.
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        auto* c = new NotingRun(GetOwner(), {}, GetObjectType(), GetKind());
        c->CopyStitches(this);
        c->SetNumber(GetNumber());
        c->SetSelected(IsSelected());
        if (target) *target = c;
        return c;
    }
};

}  // namespace

TEST(PlacedCopies, PlacementsChainAfterTheSelectionInOrderAsOneStep)
{
    CNrvStyle s;
    RECT rc;
    auto* a = new NotingRun(&s, Row(2));
    s.InsertObject(&rc, a, 0);
    auto* tail = new NotingRun(&s, Row(2, O + 5000));
    s.InsertObject(&rc, tail, 0);
    tail->SetSelected(0);
    a->SetSelected(1);

    CList<CWreath, CWreath> places;
    CWreath one;
    one.dx = 100;
    one.angle = 90;
    one.mirror = 3;
    CWreath two;
    two.dy = -40;
    places.AddTail(one);
    places.AddTail(two);
    const RECT sel{O, O, O + 200, O + 100};
    s.PlaceCopies(rc, places, 85, sel);

    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 3, 4, 2}));
    auto* c1 = static_cast<NotingRun*>(s.FindObject(3));
    auto* c2 = static_cast<NotingRun*>(s.FindObject(4));
    // About the selection rectangle at the copy's offset; mirror 3 is axis 1, then axis 2.
    EXPECT_EQ(c1->log, "M100,0;R200,50,1571;X1@100;X2@100;");
    EXPECT_EQ(c2->log, "M0,-40;R100,10,0;");
    EXPECT_TRUE(a->IsSelected() && c1->IsSelected() && c2->IsSelected());
    EXPECT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(s.m_listUndo.GetTail()->nOpCode, 85);
    s.Undo(rc);
    EXPECT_EQ(StitchOrder(s), (std::vector<int>{1, 2}));

    // No placements: an empty step, nothing added.
    places.RemoveAll();
    s.PlaceCopies(rc, places, 83, sel);
    EXPECT_TRUE(CRect(rc).IsRectEmpty());
    EXPECT_EQ(s.m_listObject.GetCount(), 2);
}
