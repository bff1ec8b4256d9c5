/*
 * Cuts circles, rings and rectangles with g_ManualSplitGroupVector and checks how many groups come
 * back, which contours they hold and where they lie. The call appends its groups to a list that
 * the caller owns, so each test keeps that list in a Groups object, which frees it, and reads it
 * through All(). Coordinates are in thousandths of a millimetre.
 */
#include "ostrel/manual_split.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

using namespace test_shapes;

namespace {

using Group = CList<CComplexline*, CComplexline*>;

// Owns the groups in the list and the contours in them, since a CList of pointers does not delete
// what they point to. GetNext moves the position on before it returns the element, so deleting
// that element does not disturb the walk. A contour held by two groups would be deleted twice.
struct Groups {
    CList<Group*, Group*> list;
    ~Groups() {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            Group* g = list.GetNext(pos);
            for (POSITION p = g->GetHeadPosition(); p;) delete g->GetNext(p);
            delete g;
        }
    }
    std::vector<Group*> All() {
        std::vector<Group*> v;
        for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
        return v;
    }
};

CList<CTPoint, CTPoint> Cut(std::initializer_list<std::pair<int, int>> pts) {
    CList<CTPoint, CTPoint> cut;
    for (auto [x, y] : pts) cut.AddTail(CTPoint(x, y));
    return cut;
}

// Outer contours first in every group, holes after.
void ExpectOuterFirst(Group& g) {
    // Guards the GetHead calls below. A failed ASSERT leaves only this helper, not the test that
    // called it.
    ASSERT_FALSE(g.IsEmpty());
    EXPECT_EQ(g.GetHead()->m_bHole, 0);
    for (POSITION pos = g.GetHeadPosition(); pos;) {
        CComplexline* l = g.GetNext(pos);
        // With the head an outer contour and all others holes, a group passes only if it has
        // exactly one outer contour.
        if (l != g.GetHead()) {
            EXPECT_EQ(l->m_bHole, 1);
        }
    }
}

}  // namespace

TEST(ManualSplit, DiscCutThroughTheMiddleGivesTwoHalves) {
    Lines in;
    in.list.AddTail(NewCircle(kOrigin, kOrigin, 10000));
    const auto before = Points(in.list.GetHead()->m_listPoint);
    const CRect boundBefore = in.list.GetHead()->m_rcBound;
    // The cut starts and ends 5 mm outside the disc of 10 mm radius, so it crosses it completely.
    CList<CTPoint, CTPoint> cut = Cut({{kOrigin, kOrigin - 15000}, {kOrigin, kOrigin + 15000}});
    Groups groups;
    // A group already in the list must stay first and empty, which makes three groups with the two
    // halves.
    Group* earlier = new Group;
    groups.list.AddTail(earlier);

    g_ManualSplitGroupVector(cut, in.list, groups.list);
    const auto all = groups.All();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], earlier);
    EXPECT_TRUE(earlier->IsEmpty());
    CRect halves[2];
    for (int i = 0; i < 2; ++i) {
        Group& g = *all[i + 1];
        ASSERT_EQ(g.GetCount(), 1);
        ExpectOuterFirst(g);
        EXPECT_EQ(g.GetHead()->m_rcBound, FlatBounds(*g.GetHead()));
        halves[i] = g.GetHead()->m_rcBound;
    }
    // The order of the halves is left open, so they are sorted from left to right before the
    // checks.
    if (halves[0].left > halves[1].left) std::swap(halves[0], halves[1]);
    // Back at input size and place: 10 mm to either side, the gap about a pixel of the
    // 5000-pixel raster over 20 mm (4 units).
    for (const CRect& h : halves) {
        EXPECT_NEAR(h.top, kOrigin - 10000, 30);
        EXPECT_NEAR(h.bottom, kOrigin + 10000, 30);
    }
    EXPECT_NEAR(halves[0].left, kOrigin - 10000, 30);
    EXPECT_NEAR(halves[1].right, kOrigin + 10000, 30);
    EXPECT_NEAR(halves[0].right, kOrigin, 20);
    EXPECT_NEAR(halves[1].left, kOrigin, 20);
    // The halves may touch but must not overlap.
    EXPECT_LE(halves[0].right, halves[1].left);

    // The contour and the cut belong to the caller and must come back unchanged.
    const auto after = Points(in.list.GetHead()->m_listPoint);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i] == before[i]);
    EXPECT_EQ(in.list.GetHead()->m_rcBound, boundBefore);
    EXPECT_EQ(cut.GetCount(), 2);
}

TEST(ManualSplit, RingCutOnceOpensIntoOneShapeAcrossBothSidesIntoTwo) {
    struct Case {
        std::initializer_list<std::pair<int, int>> cut;
        size_t groups;
    };
    // The ring's band lies between radius 5000 and 10000. The first cut runs from 15000 to 2000
    // above the centre, so it crosses the band once and ends inside the hole; the second crosses
    // it twice.
    const Case cases[] = {
        {{{kOrigin, kOrigin - 15000}, {kOrigin, kOrigin - 2000}}, 1},   // one side: a C
        {{{kOrigin, kOrigin - 15000}, {kOrigin, kOrigin + 15000}}, 2},  // both sides
        {{{kOrigin + 30000, kOrigin}, {kOrigin + 40000, kOrigin}}, 1},  // misses: the ring stays whole
    };
    for (const Case& c : cases) {
        Lines in;
        in.list.AddTail(NewCircle(kOrigin, kOrigin, 10000));
        in.list.AddTail(NewCircle(kOrigin, kOrigin, 5000, 1));
        CList<CTPoint, CTPoint> cut = Cut(c.cut);
        Groups groups;
        g_ManualSplitGroupVector(cut, in.list, groups.list);
        const auto all = groups.All();
        ASSERT_EQ(all.size(), c.groups);
        // An uncut ring keeps its outer contour and its hole. A cut through the band joins the
        // hole to the outside, so each piece has one contour.
        const bool misses = &c == &cases[2];
        for (Group* g : all) {
            ExpectOuterFirst(*g);
            EXPECT_EQ(g->GetCount(), misses ? 2 : 1);
        }
    }
}

TEST(ManualSplit, SeparateShapesComeBackAsGroupsAndRefusalsAddNothing) {
    Lines in;
    in.list.AddTail(NewRect(kOrigin, kOrigin, kOrigin + 10000, kOrigin + 10000));
    in.list.AddTail(NewRect(kOrigin + 20000, kOrigin, kOrigin + 30000, kOrigin + 10000));
    // The cut runs 10 mm past the rectangles' edge at kOrigin + 10000 and touches neither; they
    // still come back as two groups.
    CList<CTPoint, CTPoint> cut = Cut({{kOrigin, kOrigin + 20000}, {kOrigin + 30000, kOrigin + 20000}});
    Groups groups;
    g_ManualSplitGroupVector(cut, in.list, groups.list);
    EXPECT_EQ(groups.list.GetCount(), 2);

    // Both refused calls share this list: one without contours, one with a cut point at
    // 2000000000.
    Groups none;
    Lines empty;
    g_ManualSplitGroupVector(cut, empty.list, none.list);
    CList<CTPoint, CTPoint> far = Cut({{0, 0}, {2000000000, 0}});
    g_ManualSplitGroupVector(far, in.list, none.list);
    EXPECT_TRUE(none.list.IsEmpty());
}
