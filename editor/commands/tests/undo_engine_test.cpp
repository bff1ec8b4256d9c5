#include <gtest/gtest.h>

#include <algorithm>

#include "model/primitive_info.h"
#include "model/tests/style_test_support.h"

using namespace modeltest;

namespace {

std::vector<int> ListIds(const CNrvStyle& s)
{
    std::vector<int> v;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) v.push_back(Obj(s.m_listObject.GetNext(p))->GetNumber());
    return v;
}

void FreeRecords(CObList& records)
{
    while (!records.IsEmpty()) delete static_cast<CPrimitiveInfo*>(records.RemoveHead());
}

// The links out of each object in stitch order lead to the next one, and the last leads nowhere.
void ExpectChain(const CNrvStyle& s, const std::vector<int>& order)
{
    EXPECT_EQ(StitchOrder(s), order);
    EXPECT_TRUE(LinksConsistent(s));
    for (size_t i = 0; i < order.size(); ++i) {
        CNrvPrimitive* o = s.FindObject(order[i]);
        ASSERT_NE(o, nullptr);
        ASSERT_NE(o->GetInLink(), nullptr);
        ASSERT_NE(o->GetOutLink(), nullptr);
        CNrvPrimitive* next = i + 1 < order.size() ? s.FindObject(order[i + 1]) : nullptr;
        EXPECT_EQ(o->GetOutLink()->GetNextObject(), next);
        EXPECT_EQ(o->GetNextNumber(), next ? next->GetNumber() : 0);
    }
}

}  // namespace

TEST(ChainRebuild, RecordsPutARemovedObjectBackAtItsChainPlace)
{
    CNrvStyle s;
    KeptRun* a = Append(s, Row(3));
    KeptRun* b = Append(s, Row(3, O, O + 500));
    KeptRun* c = Append(s, Row(3, O, O + 900));
    ExpectChain(s, {a->GetNumber(), b->GetNumber(), c->GetNumber()});

    b->SetSelected(1);
    CObList records;
    s.CollectStitchedObjectInfo(records);
    s.UnlinkObjectForRemoval(b);
    s.RemoveObjectFromList(b);
    ExpectChain(s, {a->GetNumber(), c->GetNumber()});

    CObList back;
    back.AddTail(b);
    RECT rc;
    s.RebuildChainFromRecords(rc, records, &back, nullptr);
    FreeRecords(records);

    EXPECT_EQ(ListIds(s), (std::vector<int>{a->GetNumber(), c->GetNumber(), b->GetNumber()}));
    ExpectChain(s, {a->GetNumber(), b->GetNumber(), c->GetNumber()});
    EXPECT_TRUE(b->IsSelected());
    EXPECT_EQ(CRect(rc), CRect(O, O + 500, O + 201, O + 501));
    EXPECT_EQ(Links(s).size(), 4u);
}

TEST(ChainRebuild, FromFileFindsTheHeadDropsEmptyObjectsAndStopsAtLoops)
{
    CNrvStyle s;
    // As read: next numbers only, no head flag; 20 has no stitches; 40 leads back to 30.
    auto add = [&](int id, int n, int next) {
        auto* o = new KeptRun(&s, Row(n, O, O + id));
        o->SetNumber(id);
        o->SetNextNumber(next);
        s.m_listObject.AddTail(o);
        return o;
    };
    add(30, 2, 40);
    add(10, 2, 20);
    add(20, 0, 30);
    add(40, 2, 30);
    add(10000001, 2, 0);  // a smaller ID would win, but this one is out of range

    CObList none;
    RECT rc;
    s.RebuildChainFromRecords(rc, none, nullptr, nullptr, 1);

    EXPECT_EQ(s.FindObject(20), nullptr);
    EXPECT_TRUE(s.FindObject(10)->IsFirstInOrder());
    ExpectChain(s, {10, 30, 40});
    EXPECT_EQ(s.FindObject(10000001)->GetInLink(), nullptr);

    // Rebuilding again (as an undo would) frees the old links and gives the same chain.
    s.RebuildChainFromRecords(rc, none, nullptr, nullptr);
    ExpectChain(s, {10, 30, 40});
    EXPECT_EQ(Links(s).size(), 4u);
}

TEST(ChainRebuild, RecordsNamingNoObjectAreSkippedAndVectorOrderComesBack)
{
    CNrvStyle s;
    KeptRun* a = Append(s, Row(3));
    auto* v1 = new KeptRun(&s, Row(2), 26, PRIM_KIND_VECTOR);
    auto* v2 = new KeptRun(&s, Row(2), 26, PRIM_KIND_VECTOR);
    v1->SetNumber(50);
    v2->SetNumber(51);
    s.m_listObject.AddTail(v2);
    s.m_listObject.AddTail(v1);

    CObList records;
    s.CollectStitchedObjectInfo(records);
    auto* ghost = new CPrimitiveInfo;
    ghost->m_nObjectId = 999;
    ghost->m_bFirst = 1;
    records.AddHead(ghost);
    CList<int, int> vectors;
    vectors.AddTail(50);
    vectors.AddTail(51);

    RECT rc;
    s.RebuildChainFromRecords(rc, records, nullptr, &vectors);
    FreeRecords(records);
    EXPECT_EQ(ListIds(s), (std::vector<int>{50, 51, a->GetNumber()}));
    ExpectChain(s, {a->GetNumber()});
}
