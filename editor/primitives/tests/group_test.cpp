/*
 * Checks a group of primitives through its public calls: how its bounds are widened, which setters
 * reach the members, what a clone shares and what its record holds. The members are stack objects
 * handed over by address in a CObList, so these tests rely on a group leaving its members
 * undeleted. Groups are nested to tell setters that go all the way down from those that stop at
 * the direct members. The record test cuts off the base record to compare the group's own bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/nrvstyle.h"
#include "primitives/tests/record_test_support.h"
#include "primitives/group.h"

namespace {

using Bytes = std::vector<BYTE>;

// A member with bounds of its own choosing that tells when it is destroyed.
class Leaf : public CNrvPrimitive {
public:
    Leaf(CNrvStyle* style, int number, CRect rc, int kind = PRIM_KIND_VECTOR, bool* gone = nullptr)
        : CNrvPrimitive(style, 26, kind), m_gone(gone)
    {
        m_nNumber = number;
        m_rcBound = rc;
    }
    ~Leaf() override
    {
        // The flag is written during destruction, so it has to be declared before the leaf that
        // points to it.
        if (m_gone) *m_gone = true;
    }
    RECT& GetFullBounds(RECT& rc) override
    {
        rc = m_rcBound;
        return rc;
    }

private:
    bool* m_gone;
};

CObList ListOf(std::initializer_list<CNrvPrimitive*> objs)
{
    CObList l;
    for (CNrvPrimitive* o : objs) l.AddTail(o);
    return l;
}

using record_test::LoadCause;
using record_test::Store;

}  // namespace

TEST(NrvPGroup, BoundsGrowOnlyBelowFiveMillimetres)
{
    // A side shorter than 500 units gains 250 at each end, each axis on its own: a height of 0 to
    // 100 becomes -250 to 350, while the 1000 wide side stays.
    struct Case {
        CRect member;
        CRect bounds;
    } cases[] = {
        {CRect(1000, 0, 1300, 1000), CRect(750, 0, 1550, 1000)},    // 300 wide: 500 more
        {CRect(0, 0, 500, 1000), CRect(0, 0, 500, 1000)},           // exactly 500 stays
        {CRect(0, 0, 1000, 100), CRect(0, -250, 1000, 350)},        // flat: taller only
    };
    CNrvStyle style;
    for (const Case& c : cases) {
        Leaf leaf(&style, 1, c.member);
        CObList l = ListOf({&leaf});
        CNrvPGroup g(&style, l);
        g.RecalcBounds();
        RECT rc;
        EXPECT_EQ(CRect(g.GetBounds(rc)), c.bounds);
        EXPECT_EQ(CRect(g.GetFullBounds(rc)), c.member);  // never widened
    }
}

TEST(NrvPGroup, SettersReachNestedMembersAndTheGroupKeepsItsColourValue)
{
    CNrvStyle style;
    style.m_nCurColorIndex = 4;
    // The embroidery leaf b sits one level down in inner2, so finding it from outer needs a search
    // through nested groups.
    Leaf a(&style, 1, CRect(0, 0, 100, 100)), b(&style, 2, CRect(0, 0, 100, 100), PRIM_KIND_EMBROIDERY);
    Leaf c(&style, 3, CRect(0, 0, 100, 100));
    CObList l1 = ListOf({&a}), l2 = ListOf({&b});
    CNrvPGroup inner1(&style, l1), inner2(&style, l2);
    CObList l3 = ListOf({&inner1, &inner2, &c});
    CNrvPGroup outer(&style, l3);
    EXPECT_EQ(outer.GetColorIndex(), 4);
    EXPECT_EQ(a.IsSelected(), 1);  // the constructor selects the members

    const COLORREF before = outer.GetColor();
    outer.SetColorIndex(7);
    for (CNrvPrimitive* o : {(CNrvPrimitive*)&a, (CNrvPrimitive*)&b, (CNrvPrimitive*)&c, (CNrvPrimitive*)&inner1}) {
        EXPECT_EQ(o->GetColorIndex(), 7);
    }
    EXPECT_EQ(a.GetColor(), style.GetPaletteColor(7));
    EXPECT_EQ(outer.GetColorIndex(), 7);
    // The index of the group has changed to 7, but its colour value has not followed, unlike that
    // of leaf a.
    EXPECT_EQ(outer.GetColor(), before);

    outer.SetLocked(1);
    outer.SetVisible(0);
    EXPECT_EQ(b.IsLocked(), 1);
    EXPECT_EQ(b.IsVisible(), 0);
    outer.SetTopLevel(0);  // not forwarded
    EXPECT_EQ(inner1.IsTopLevel(), 1);
    outer.SetMembersTopLevel(0);
    EXPECT_EQ(inner1.IsTopLevel(), 0);
    EXPECT_EQ(a.IsTopLevel(), 1);  // a nested group's members keep theirs

    EXPECT_EQ(outer.HasEmbroideryMember(), 1);
    EXPECT_EQ(inner1.HasEmbroideryMember(), 0);
    EXPECT_EQ(outer.GetLastLeafMember(), &c);
    // The last member is now a group, so the search for the last leaf has to descend into inner1
    // and end at a.
    CObList l4 = ListOf({&c, &inner1});
    CNrvPGroup tail(&style, l4);
    EXPECT_EQ(tail.GetLastLeafMember(), &a);
    CObList none;
    CNrvPGroup empty(&style, none);
    EXPECT_EQ(empty.GetLastLeafMember(), nullptr);
}

TEST(NrvPGroup, CloneSharesMembersAndDeletesNone)
{
    CNrvStyle style;
    bool goneA = false, goneB = false;
    Leaf a(&style, 5, CRect(0, 0, 100, 100), PRIM_KIND_VECTOR, &goneA);
    Leaf b(&style, 9, CRect(0, 0, 100, 100), PRIM_KIND_VECTOR, &goneB);
    CObList l = ListOf({&a, &b});
    CNrvPGroup g(&style, l);
    CNrvPrimitive* clone = nullptr;
    g.Clone(&clone);
    ASSERT_NE(clone, nullptr);
    CObList members;
    static_cast<CNrvPGroup*>(clone)->GetMembers(members);
    ASSERT_EQ(members.GetCount(), 2);
    EXPECT_EQ(members.GetHead(), &a);
    EXPECT_EQ(members.GetTail(), &b);
    // The flags are read after this delete and while a and b are still in scope, so a set flag
    // could come only from the clone or the calls before it.
    delete clone;
    EXPECT_FALSE(goneA);
    EXPECT_FALSE(goneB);
}

TEST(NrvPGroup, RecordStoresTheMemberNumbersAndRefusesAnotherVersion)
{
    CNrvStyle style;
    Leaf a(&style, 5, CRect(0, 0, 100, 100)), b(&style, 9, CRect(0, 0, 100, 100));
    CObList l = ListOf({&a, &b});
    CNrvPGroup g(&style, l);
    const Bytes all = Store(g), base = Store(g, true);
    ASSERT_GT(all.size(), base.size());
    // The base record is a prefix of the full one, so skipping its length leaves the group's own
    // part.
    const Bytes classPart(all.begin() + (long)base.size(), all.end());
    const Bytes expected = {0, 0, 0, 0, 2, 0, 5, 0, 0, 0, 9, 0, 0, 0};  // version, count, numbers
    EXPECT_EQ(classPart, expected);

    CNrvPGroup back;
    EXPECT_EQ(LoadCause(all, back), -1);
    EXPECT_EQ(back.GetObjectType(), 28);
    const CList<int, int>& numbers = back.GetMemberNumbers();
    ASSERT_EQ(numbers.GetCount(), 2);
    EXPECT_EQ(numbers.GetHead(), 5);
    EXPECT_EQ(numbers.GetTail(), 9);
    EXPECT_EQ(back.GetMemberCount(), 0);  // the design rebuilds the members

    Bytes v1 = all;
    // This is the low byte of the version, the first field after the base record.
    v1[base.size()] = 1;
    CNrvPGroup refused;
    EXPECT_EQ(LoadCause(v1, refused), CArchiveException::badSchema);
}
