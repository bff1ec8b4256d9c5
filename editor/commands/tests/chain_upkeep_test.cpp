/*
 * Exercises the upkeep of an object chain inside a CNrvStyle: moving listed vectors to the head of
 * the object list, extending the stitch order list of a copied object, and putting embedded
 * objects back into their host's stitches. Add appends objects straight to the object list, so
 * numbers, next numbers and host stitch indices must be set by hand before the call under test.
 * Results are read back as plain vectors or stitches and compared with hand-worked values.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/tests/style_test_support.h"

using namespace modeltest;

namespace {

// An object whose list of embedded numbers the test sets, as a design file would.
struct Host : KeptRun {
    using KeptRun::KeptRun;
    // Replaces the list instead of extending it. The flag goes up with it, even for an empty list.
    void SetEmbeddedList(std::initializer_list<int> numbers)
    {
        m_listEmbedded.RemoveAll();
        for (int n : numbers) m_listEmbedded.AddTail(n);
        SetHasEmbeddedObjects(1);
    }
};

// Raises the last used number only when id is higher, so objects can be added in any number order.
template <class T>
T* Add(CNrvStyle& s, T* o, int id)
{
    o->SetNumber(id);
    s.m_listObject.AddTail(o);
    s.m_nLastObjectId = std::max(s.m_nLastObjectId, id);
    return o;
}

std::vector<int> ListIds(const CNrvStyle& s)
{
    std::vector<int> v;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) v.push_back(Obj(s.m_listObject.GetNext(p))->GetNumber());
    return v;
}

std::vector<int> ToVector(const CList<int, int>& l)
{
    std::vector<int> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

}  // namespace

TEST(ChainUpkeep, RestoreVectorOrderPutsListedVectorsFirstAndKeepsTheRest)
{
    CNrvStyle s;
    Add(s, new KeptRun(&s, Row(2)), 1);
    for (int id : {2, 3, 4}) Add(s, new KeptRun(&s, Row(2), 26, PRIM_KIND_VECTOR), id);
    Add(s, new KeptRun(&s, Row(2)), 5);

    CList<int, int> none;
    s.RestoreVectorOrder(none);
    EXPECT_EQ(ListIds(s), (std::vector<int>{1, 2, 3, 4, 5}));

    CList<int, int> ids;
    for (int id : {4, 99, 2}) ids.AddTail(id);
    // From 1 2 3 4 5, the listed vectors 4 and 2 move to the front in listed order; the plain runs
    // 1 and 5 keep their order behind the vectors.
    s.RestoreVectorOrder(ids);
    EXPECT_TRUE(ids.IsEmpty());
    // 3 is not listed: it stays, after the listed ones; 99 names nothing.
    EXPECT_EQ(ListIds(s), (std::vector<int>{4, 2, 3, 1, 5}));
}

TEST(ChainUpkeep, InsertStitchOrderEntryCases)
{
    struct Case {
        const char* name;
        std::vector<int> order;
        std::vector<CPoint> map;
        std::vector<int> expected;
    };
    // The copy's old ID is 5, its new one 50.
    const std::vector<Case> cases = {
        {"empty map appends", {3, 5}, {}, {3, 5, 50}},
        {"own entry missing appends", {3, 4}, {{3, 30}}, {3, 4, 50}},
        {"earlier entry unmapped or -1 is stepped over", {3, 4, 5}, {{4, -1}, {3, 30}}, {3, 4, 5, -1, 30, 50}},
        {"earlier entry mapped to 0 ends the walk", {3, 4, 5}, {{4, 0}, {3, 30}}, {3, 4, 5, 50}},
        {"nothing earlier", {5, 3}, {{3, 30}}, {5, 3, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNrvStyle s;
        KeptRun* copy = Add(s, new KeptRun(&s, {}), 5);
        CList<int, int> order, got;
        for (int n : c.order) order.AddTail(n);
        copy->SetStitchOrderList(order);
        CList<CPoint, CPoint> map;
        for (const CPoint& p : c.map) map.AddTail(p);
        // Each map point holds an old number in x and its new one in y. With order 3 4 5 and 4
        // mapped to -1, the walk back from 5 passes 4 and finds 30 for 3, so -1, 30, 50 are
        // appended.
        s.InsertStitchOrderEntry(copy, 50, map);
        copy->GetStitchOrderList(got);
        EXPECT_EQ(ToVector(got), c.expected);
    }
}

TEST(ChainUpkeep, ReembedRestoresTheMarkerPairAndLinksTheSideChain)
{
    CNrvStyle s;
    Host* host = Add(s, new Host(&s, Row(4)), 1);
    KeptRun* a = Add(s, new KeptRun(&s, Row(2, O, O + 500)), 2);
    KeptRun* b = Add(s, new KeptRun(&s, Row(2, O, O + 900)), 3);
    // Index 2 puts the marker on the second stitch, st[1] below.
    a->SetHostStitchIndex(2);
    a->SetNextNumber(3);
    b->SetNextNumber(0);
    // Only 2 is listed; 3 must be reached through the next number of a, and 0 ends the side chain.
    host->SetEmbeddedList({2});

    s.ReembedObjects(host);

    std::vector<CStitchPos> st = Stitches(host);
    // Four stitches become five, because the marked stitch is doubled at the same place: one
    // closes the part before the embedded object, the other opens the part after it.
    ASSERT_EQ(st.size(), 5u);
    EXPECT_EQ(st[1].nEmbedObject, 2);
    EXPECT_EQ(st[1].bLast, 1);
    EXPECT_EQ(st[2].nEmbedObject, 0);
    EXPECT_EQ(st[2].bFirst, 1);
    EXPECT_EQ(st[2].x, st[1].x);
    EXPECT_EQ(st[2].y, st[1].y);

    for (KeptRun* o : {a, b}) {
        EXPECT_TRUE(o->IsEmbedded());
        EXPECT_EQ(o->GetHostNumber(), 1);
    }
    ASSERT_NE(a->GetInLink(), nullptr);
    EXPECT_EQ(a->GetInLink()->GetPrevObject(), nullptr);
    ASSERT_NE(a->GetOutLink(), nullptr);
    // Neighbours share one link object, while both ends of the side chain have links with no
    // object on the far side.
    EXPECT_EQ(a->GetOutLink(), b->GetInLink());
    EXPECT_EQ(a->GetOutLink()->GetNextObject(), b);
    ASSERT_NE(b->GetOutLink(), nullptr);
    EXPECT_EQ(b->GetOutLink()->GetNextObject(), nullptr);
    EXPECT_TRUE(LinksConsistent(s));

}

TEST(ChainUpkeep, ReembedSkipsMissingObjectsAndStopsAtLoops)
{
    CNrvStyle s;
    Host* host = Add(s, new Host(&s, Row(4)), 1);
    KeptRun* a = Add(s, new KeptRun(&s, Row(2, O, O + 500)), 2);
    KeptRun* b = Add(s, new KeptRun(&s, Row(2, O, O + 900)), 3);
    a->SetHostStitchIndex(3);
    a->SetNextNumber(3);
    b->SetNextNumber(2);  // leads back to a
    // No object has number 77, so it must be passed over without stopping the work on 2.
    host->SetEmbeddedList({77, 2});

    s.ReembedObjects(host);

    std::vector<CStitchPos> st = Stitches(host);
    ASSERT_EQ(st.size(), 5u);
    // Object 3 is reached through the chain and is not listed, so it gets no marker of its own.
    int markers = 0;
    for (const CStitchPos& p : st) markers += p.nEmbedObject != 0;
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(st[2].nEmbedObject, 2);
    // The loop is cut at b: its outgoing link leads nowhere instead of back to a, whose incoming
    // link still belongs to a.
    ASSERT_NE(b->GetOutLink(), nullptr);
    EXPECT_EQ(b->GetOutLink()->GetNextObject(), nullptr);
    EXPECT_EQ(a->GetInLink()->GetNextObject(), a);
    EXPECT_TRUE(LinksConsistent(s));
}
