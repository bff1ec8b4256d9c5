/*
 * Checks the linked list, the records it carries and the conversions between points and stitches.
 * List tests insert or remove at the head, middle and tail and follow Count, the neighbour links
 * and IndexValid, which a change clears until BuildIndex runs again. Group tests show the release
 * order, since groups refer to nodes of the list that holds them. The point tests fix the default
 * values, what assignment copies and how stitch bytes are mapped each way.
 */
#include <gtest/gtest.h>

#include "common/stitchrec.h"
#include "kernel_records.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::PointList;

TEST(LinkList, InsertionsKeepLinksAndInvalidateTheIndex) {
    PointList l{{1, 0}, {3, 0}};
    l.BuildIndex();
    ASSERT_EQ(l.IndexValid, 1);
    // An insertion shifts later positions, so the index built above no longer matches and its flag
    // is cleared. The new node is returned.
    LINKNODE* mid = l.InsertAfter(l.Head, new tagSunkenPoint(tagSunkenPoint::At(2, 0)));
    EXPECT_EQ(l.IndexValid, 0);
    // Inserting before the head or after the tail must also move Head or Tail and leave a null
    // outer link.
    LINKNODE* first = l.InsertBefore(l.Head, new tagSunkenPoint(tagSunkenPoint::At(0, 0)));
    LINKNODE* last = l.InsertAfter(l.Tail, new tagSunkenPoint(tagSunkenPoint::At(4, 0)));
    EXPECT_EQ(l.Head, first);
    EXPECT_EQ(l.Tail, last);
    EXPECT_EQ(l.Count, 5);
    EXPECT_EQ(first->Prev, nullptr);
    EXPECT_EQ(last->Next, nullptr);
    EXPECT_EQ(mid->Prev->Next, mid);
    EXPECT_EQ((l.XY()), (std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    // Walking backwards meets the same nodes.
    int back = 0;
    for (LINKNODE* n = l.Tail; n; n = n->Prev) ++back;
    EXPECT_EQ(back, 5);

    l.BuildIndex();
    for (int i = 0; i < l.Count; ++i) {
        EXPECT_EQ(l.Index[(size_t)i], l.Node(i));
        EXPECT_EQ(l.Node(i)->Pos, i);
    }
    LINKNODE* pos = l.Head;
    // GetNext returns the data at the position and then advances it, so pos ends on the second
    // node. A null position gives null.
    EXPECT_EQ(l.GetNext(pos), l.Head->Data);
    EXPECT_EQ(pos, l.Head->Next);
    LINKNODE* none = nullptr;
    EXPECT_EQ(l.GetNext(none), nullptr);
}

TEST(LinkList, NullPositionsAndMissingPointsOnlyInvalidate) {
    PointList l{{1, 1}};
    auto* p = new tagSunkenPoint;
    for (int op = 0; op < 3; ++op) {
        // The index is rebuilt in each round so that every operation is seen to clear the flag by
        // itself.
        l.BuildIndex();
        if (op == 0) {
            EXPECT_EQ(l.InsertAfter(nullptr, p), nullptr);
        } else if (op == 1) {
            EXPECT_EQ(l.InsertBefore(nullptr, p), nullptr);
        } else {
            // The point is not in the list, so nothing is unlinked and the point is not freed; the
            // test still owns it and deletes it below.
            l.RemovePoint(p);
        }
        EXPECT_EQ(l.IndexValid, 0);
        EXPECT_EQ(l.Count, 1);
        EXPECT_EQ(l.Head, l.Tail);
    }
    delete p;

    LINKLIST empty;
    // An empty list gets an index with no entries that still counts as valid, so the size of Index
    // does not tell whether it is current.
    empty.BuildIndex();
    EXPECT_TRUE(empty.Index.empty());
    EXPECT_EQ(empty.IndexValid, 1);
}

TEST(LinkList, RemovalsUnlinkAndKeepTheIndexBlock) {
    PointList l{{0, 0}, {1, 0}, {2, 0}};
    // The node is found through its point. The middle goes first, then the head twice, which
    // covers the last removal, where Head and Tail both become null.
    l.RemovePoint(PointOf(l.Node(1)));
    EXPECT_EQ((l.XY()), (std::vector<std::pair<double, double>>{{0, 0}, {2, 0}}));
    l.RemovePoint(PointOf(l.Head));
    l.RemovePoint(PointOf(l.Head));
    EXPECT_EQ(l.Head, nullptr);
    EXPECT_EQ(l.Tail, nullptr);
    EXPECT_EQ(l.Count, 0);

    PointList m{{0, 0}, {1, 0}};
    m.BuildIndex();
    m.RemoveAllPoints();
    EXPECT_EQ(m.Count, 0);
    EXPECT_EQ(m.IndexValid, 0);
    // The stale entries remain after the points are gone, so IndexValid has to be checked before
    // Index is used.
    EXPECT_EQ(m.Index.size(), 2u);  // kept until the list goes
}

TEST(LinkList, GroupsFreeTheirRecordsThenThemselves) {
    LINKLIST groups;
    auto* g = new FILL_GROUP;
    auto* h = new FILL_GROUP;
    LINKNODE* gn = groups.AddTail(g);
    groups.AddTail(h);
    LINKNODE* a = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(0, 0)));
    LINKNODE* b = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(5, 0)));
    auto* row = new FILL_SEGMENT;
    row->First = a;
    // The row borrows two nodes of the group's own Points list.
    row->Last = b;
    g->Rows.AddTail(row);
    // A LINK_CELL refers to a node of the outer groups list, here that of g, without owning the
    // group.
    h->Prev.AddTail(new LINK_CELL{gn});
    auto* path = new HOLE_PATH;
    path->Hole = 1;
    path->Groups.AddTail(new LINK_CELL{gn});
    h->HolePaths.AddTail(path);
    EXPECT_EQ(row->Valid, 1);
    EXPECT_EQ(g->Visited, 0);
    EXPECT_EQ(g->Corners[0].Contour, 0);  // constructed, not reset
    // The records inside the groups are released first, while the groups and the nodes they refer
    // to still exist. RemoveAllGroups then frees the groups themselves.
    for (LINKNODE* n = groups.Head; n; n = n->Next) g_FreeGroupRecords(*DataOf<FILL_GROUP>(n));
    groups.RemoveAllGroups();
    EXPECT_EQ(groups.Count, 0);

    LINKLIST* holes = new LINKLIST[2];
    // A node may carry null data, and deleting the array has to cope with it.
    holes[1].AddTail(nullptr);
    // The pointer is passed by reference and set to null, so the caller keeps no dangling address.
    g_DeleteHoleListArray(holes);
    EXPECT_EQ(holes, nullptr);
}

// Records come from a pool that reuses freed blocks and gives chunks back once none is left:
// every record keeps its own storage through those turns.
TEST(LinkList, RecordsStayDistinctAcrossPoolTurns) {
    for (int round = 0; round < 3; ++round) {
        LINKLIST l;
        const int n = 40000 + round * 1000;
        for (int i = 0; i < n; ++i) l.AddTail(new tagSunkenPoint(tagSunkenPoint::At(i, -i)));
        // Free every other one and refill the gaps from the freed blocks.
        for (LINKNODE* node = l.Head; node && node->Next; node = node->Next) {
            LINKNODE* gone = node->Next;
            // The coordinate is saved before the removal frees the point, because the replacement
            // needs it.
            const double x = PointOf(gone)->x;
            l.RemoveNodeAndPoint(gone);
            // The loop continues from the replacement, so the nodes at odd positions are renewed:
            // 1 is replaced after 0, then 3 after 2.
            node = l.InsertAfter(node, new tagSunkenPoint(tagSunkenPoint::At(x, -x)));
        }
        ASSERT_EQ(l.Count, n);
        int i = 0;
        for (LINKNODE* node = l.Head; node; node = node->Next, ++i) {
            // If two records shared a block, the later write would change the earlier coordinates,
            // and x would no longer equal the position.
            ASSERT_EQ(PointOf(node)->x, i);
            ASSERT_EQ(PointOf(node)->y, -i);
            // At sets Side to 255, so this also shows that a reused block is initialised again.
            ASSERT_EQ(PointOf(node)->Side, 255);
        }
        EXPECT_EQ(i, n);
        l.RemoveAllPoints();
    }
}

TEST(SunkenPoint, ResetCopyAndDPoint) {
    // A default constructed point has zeros here, whereas one made by FromDPoint has -1 in its
    // index fields, 255 in Side and 1 in StitchMark.
    tagSunkenPoint c;
    EXPECT_EQ(c.Contour, 0);
    EXPECT_EQ(c.Side, 0);
    EXPECT_EQ(c.StitchMark, 0);

    tagSunkenPoint p = tagSunkenPoint::FromDPoint(dPOINT(1.5, -2, /*type*/ 2, /*select*/ 5));
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, -2);
    EXPECT_EQ(p.Type, 5);
    EXPECT_EQ(p.Kind, 2);
    for (int v : {p.Contour, p.Edge, p.CutLine, p.Segment, p.Number}) EXPECT_EQ(v, -1);
    EXPECT_EQ(p.Side, 255);
    EXPECT_EQ(p.StitchMark, 1);

    PointList other{{0, 0}};
    p.Deleted = 1;
    p.Link = other.Head;
    p.Number = 7;
    p.StitchType = 16; p.StitchAttr = 8; p.Function = 33; p.StitchMark = 2; p.Level = 3; p.Extra = 9;
    tagSunkenPoint q;
    // Assigning to an existing point tests the assignment operator instead of the copy
    // constructor. Link is copied as a pointer, so both points refer to the same node.
    q = p;
    EXPECT_EQ(q.Deleted, 1);
    EXPECT_EQ(q.Link, other.Head);
    EXPECT_EQ(q.Number, 7);
    EXPECT_EQ(q.StitchType, 16); EXPECT_EQ(q.StitchAttr, 8); EXPECT_EQ(q.Function, 33);
    EXPECT_EQ(q.StitchMark, 2); EXPECT_EQ(q.Level, 3); EXPECT_EQ(q.Extra, 9);
}

// The byte rules between the stitch record and the point, both ways.
TEST(SunkenPoint, StitchByteRules) {
    struct Case {
        BYTE func, attr, mark, level;        // stitch bytes in
        BYTE wantAttr, wantFunc, wantMark, wantLevel;  // point bytes
        BYTE backFunc, backAttr, backLevel;  // stitch bytes out
    };
    // The names cross: nFuncCode becomes StitchAttr, nAttrCode becomes Function, and ToStitch
    // swaps them back. Codes that are not accepted turn into 0, as 5 and 30 do for nFuncCode, and
    // marks 0 and 3 turn into 1. Level is stored one lower, so 100 is held as 99 and returns as
    // 100.
    const Case cases[] = {
        {4, 3, 2, 1, 4, 3, 2, 0, 4, 3, 1},
        {5, 2, 16, 0, 0, 12, 16, 255, 0, 12, 0},   // code 2 becomes 12; level 0 wraps and returns 0
        {29, 55, 20, 100, 29, 55, 20, 99, 29, 55, 100},
        {30, 56, 3, 102, 0, 0, 1, 101, 0, 0, 0},   // level 101 is 100 or more: 0
        {17, 80, 0, 5, 17, 80, 1, 4, 17, 80, 5},
    };
    for (const Case& c : cases) {
        STITCH_PT s(10, 20, 6, c.mark);
        s.nFuncCode = c.func;
        s.nAttrCode = c.attr;
        s.nLevel = c.level;
        s.nCopy = 77;
        tagSunkenPoint p = tagSunkenPoint::FromStitch(s);
        EXPECT_EQ(p.StitchAttr, c.wantAttr) << (int)c.func;
        EXPECT_EQ(p.Function, c.wantFunc) << (int)c.attr;
        EXPECT_EQ(p.StitchMark, c.wantMark) << (int)c.mark;
        EXPECT_EQ(p.Level, c.wantLevel) << (int)c.level;
        EXPECT_EQ(p.Extra, 77);
        EXPECT_EQ(p.StitchType, 6);
        STITCH_PT back = p.ToStitch();
        // The way back is not a full inverse: an nAttrCode of 2 returns as 12, and an nFuncCode of
        // 5 as 0.
        EXPECT_EQ(back.nFuncCode, c.backFunc);
        EXPECT_EQ(back.nAttrCode, c.backAttr);
        EXPECT_EQ(back.nLevel, c.backLevel);
        EXPECT_EQ(back.nCopy, 77);
        EXPECT_EQ(back.x, 10);
    }
    tagSunkenPoint t = tagSunkenPoint::At(0, 0);
    // A StitchType of 16 is not passed on to the stitch, which gets 0.
    t.StitchType = 16;
    EXPECT_EQ(t.ToStitch().nStitchType, 0);
}
