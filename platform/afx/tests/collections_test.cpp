/*
 * Exercises the list, array, map and typed pointer list templates, and pins the random generator's
 * first values. The list tests hold POSITION values across insertions and removals and expect them
 * to keep naming the same elements. Bad positions, indexes and empty lists are expected to raise
 * CInvalidArgException, which AfxThrows catches and frees.
 */
#include <gtest/gtest.h>

#include "afx.h"
#include "afx_throws.h"

#include <vector>

namespace {
std::vector<int> Items(const CList<int, int>& l) {
    std::vector<int> v;
    // GetNext returns the item at p and moves p on; p turns null after the last item.
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}
}  // namespace

TEST(List, PositionsStayValidAcrossOtherEdits) {
    CList<int, int> l;
    POSITION p2 = l.AddTail(2);
    l.AddHead(1);
    POSITION p4 = l.AddTail(4);
    l.InsertAfter(p2, 3);
    l.InsertBefore(l.GetHeadPosition(), 0);
    EXPECT_EQ(Items(l), (std::vector<int>{0, 1, 2, 3, 4}));
    l.RemoveHead();
    l.RemoveAt(l.Find(3));
    EXPECT_EQ(l.GetAt(p2), 2);
    EXPECT_EQ(l.GetAt(p4), 4);
    POSITION p = p4;
    // GetPrev returns the item at p before stepping back. With 3 removed, p then stands on 2.
    EXPECT_EQ(l.GetPrev(p), 4);
    EXPECT_EQ(l.GetAt(p), 2);
    l.SetAt(p, 20);
    EXPECT_EQ(Items(l), (std::vector<int>{1, 20, 4}));
    EXPECT_EQ(l.FindIndex(2), p4);
    EXPECT_EQ(l.FindIndex(3), nullptr);
    EXPECT_EQ(l.GetCount(), 3);
}

TEST(List, EmptyListAndForeignPositionsRaise) {
    CList<int, int> l, other;
    EXPECT_TRUE(AfxThrows<CInvalidArgException>([&] { l.GetHead(); }));
    EXPECT_TRUE(AfxThrows<CInvalidArgException>([&] { l.GetTail(); }));
    EXPECT_TRUE(AfxThrows<CInvalidArgException>([&] { l.RemoveHead(); }));
    EXPECT_TRUE(AfxThrows<CInvalidArgException>([&] { l.RemoveTail(); }));
    // The position is valid in other, so l must notice that the element is not its own.
    POSITION foreign = other.AddTail(1);
    EXPECT_TRUE(AfxThrows<CInvalidArgException>([&] { l.GetAt(foreign); }));
    EXPECT_TRUE(AfxThrows<CInvalidArgException>([&] { l.RemoveAt(nullptr); }));
}

TEST(List, AddListKeepsOrder) {
    CList<int, int> a, b;
    a.AddTail(3); a.AddTail(4);
    b.AddTail(1); b.AddTail(2);
    a.AddHead(&b);
    a.AddTail(&b);
    EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4, 1, 2}));
    // Appending a list to itself must copy the six items it had at the start, not chase the ones
    // being added.
    a.AddTail(&a);
    EXPECT_EQ(a.GetCount(), 12);
    CList<int, int> c(a);
    EXPECT_EQ(Items(c), Items(a));
}

TEST(TypedPtrList, NeverDeletesElements) {
    struct Probe : CObject {
        int* alive;
        explicit Probe(int* a) : alive(a) { ++*alive; }
        ~Probe() override { --*alive; }
    };
    int alive = 0;
    // The probes live on the stack, so a list that deleted its elements would lower alive and free
    // memory that was not allocated with new.
    Probe p1(&alive), p2(&alive);
    {
        CTypedPtrList<CObList, Probe*> l;
        l.AddTail(&p1);
        l.AddTail(&p2);
        EXPECT_EQ(l.GetHead(), &p1);
        EXPECT_EQ(l.RemoveTail(), &p2);
    }
    EXPECT_EQ(alive, 2);
}

TEST(Array, GrowInsertRemove) {
    CArray<int, int> a;
    a.Add(1);
    // Growing pads the gap with zeros, giving 1, 0, 0, 4; the insertion then puts two 9s at index
    // 1.
    a.SetAtGrow(3, 4);
    a.InsertAt(1, 9, 2);
    EXPECT_EQ(a.Vector(), (std::vector<int>{1, 9, 9, 0, 0, 4}));
    a.RemoveAt(1, 3);
    EXPECT_EQ(a.Vector(), (std::vector<int>{1, 0, 4}));
    EXPECT_TRUE(AfxThrows<CInvalidArgException>([&] { a.GetAt(3); }));
    // Index 2 exists, but two elements from there run past the end of three.
    EXPECT_TRUE(AfxThrows<CInvalidArgException>([&] { a.RemoveAt(2, 2); }));
}

TEST(Map, LookupIterateRemove) {
    CMap<int, int, CString, const CString&> m;
    m[3] = L"three";
    m.SetAt(1, CString(L"one"));
    m.SetAt(3, CString(L"THREE"));
    CString v;
    EXPECT_TRUE(m.Lookup(3, v));
    EXPECT_TRUE(v == L"THREE");
    EXPECT_FALSE(m.Lookup(2, v));
    EXPECT_EQ(m.GetCount(), 2);
    int keys = 0;
    for (POSITION p = m.GetStartPosition(); p;) {
        int k;
        m.GetNextAssoc(p, k, v);
        keys += k;
    }
    // The keys 1 and 3 add up to 4 in whatever order the map visits them.
    EXPECT_EQ(keys, 4);
    EXPECT_TRUE(m.RemoveKey(1));
    EXPECT_FALSE(m.RemoveKey(1));
    EXPECT_EQ(m.GetCount(), 1);

    CMapStringToString s;
    s.SetAt(L"a", L"b");
    CString out;
    EXPECT_TRUE(s.Lookup(L"a", out));
    EXPECT_TRUE(out == L"b");
}

TEST(Rand, ClassicFifteenBitSequence) {
    // From state 1 the first step gives 214013 + 2531011 = 2745024, and shifting that right by 16
    // leaves 41.
    AfxSrand(1);
    // The first values of the classic generator seeded with 1.
    EXPECT_EQ(AfxRand(), 41);
    EXPECT_EQ(AfxRand(), 18467);
    EXPECT_EQ(AfxRand(), 6334);
    AfxSrand(1);
    EXPECT_EQ(AfxRand(), 41);
}

TEST(List, LongListsReuseFreedNodes) {
    // Spans several node blocks; values with their own storage are built and destroyed in place.
    CList<CString, const CString&> l;
    std::vector<POSITION> pos;
    for (int i = 0; i < 5000; ++i) {
        CString s;
        s.Format(L"item %d with a longer text", i);
        pos.push_back(l.AddTail(s));
    }
    for (int i = 0; i < 5000; i += 2) l.RemoveAt(pos[i]);
    EXPECT_EQ(l.GetCount(), 2500);
    // A removed node's position is refused.
    EXPECT_TRUE(AfxThrows<CInvalidArgException>([&] {
        l.GetAt(pos[0]);
    }));
    // As many items are added as were removed, so the freed nodes can all be used again. The odd
    // positions must survive this.
    for (int i = 0; i < 2500; ++i) l.AddHead(CString(L"again"));
    EXPECT_EQ(l.GetCount(), 5000);
    EXPECT_TRUE(l.GetAt(pos[4999]) == L"item 4999 with a longer text");
    CList<CString, const CString&> copy(l);
    // Emptying the source shows that the copy holds its own nodes and strings.
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(copy.GetCount(), 5000);
    EXPECT_TRUE(copy.GetHead() == L"again");
    EXPECT_TRUE(copy.GetTail() == L"item 4999 with a longer text");
}
