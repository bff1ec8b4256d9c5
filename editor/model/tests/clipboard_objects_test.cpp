/*
 * Builds clipboard archives from embroidery objects and an ID list, reads them back, and checks
 * both the byte layout and the refusal of damaged input. Write turns objects into bytes and
 * deletes them, Read loads bytes into lists the caller supplies, and Free deletes what a
 * successful read left there. The refusal tests reuse one pair of lists over many reads, so a
 * failed read has to leave both lists empty or the next check would see leftovers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/records.h"
#include "model/clipboard_objects.h"
#include "model/nrvstyle.h"
#include "primitives/group.h"
#include "primitives/letter.h"
#include "primitives/run_object.h"

namespace {

using Bytes = std::vector<BYTE>;
constexpr int O = DESIGN_ORIGIN;

// Returns a heap object that the caller must hand on or delete; in these tests Write deletes it.
// The default colour 3 is the value the round trip expects back.
CNrvPRun* MakeRun(CNrvStyle& s, int id, int colour = 3)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(O, O));
    pts.AddTail(CTPoint(O + 500, O + 200));
    auto* r = new CNrvPRun(&s, pts, 40, 0);
    r->SetNumber(id);
    r->SetColorIndex(colour);
    return r;
}

// Takes ownership of the objects: CObList holds bare pointers and frees nothing, so they are
// deleted here once the bytes exist. A caller that needs a value from an object must read it
// before this call.
Bytes Write(std::vector<CObject*> objs, std::vector<int> idList)
{
    CObList objects;
    CList<int, int> ids;
    for (CObject* o : objs) objects.AddTail(o);
    for (int i : idList) ids.AddTail(i);
    Bytes b = WriteClipboardObjects(objects, ids);
    for (CObject* o : objs) delete o;
    return b;
}

bool Read(const Bytes& b, CObList& objects, CList<int, int>& ids)
{
    return ReadClipboardObjects(b, nullptr, objects, ids);
}

void Free(CObList& objects)
{
    // GetNext moves p on before the delete, and the nodes stay in place until RemoveAll, so the
    // walk never touches a freed node.
    for (POSITION p = objects.GetHeadPosition(); p;) delete objects.GetNext(p);
    objects.RemoveAll();
}

}  // namespace

TEST(ClipboardObjects, ListsAreCountedThenTheIdsFollow)
{
    // No objects, IDs 3 and 7: a word count, then a word count and one int per ID, little-endian.
    const Bytes expected{0x00, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00};
    EXPECT_EQ(Write({}, {3, 7}), expected);
    CObList objects;
    CList<int, int> ids;
    ASSERT_TRUE(Read(expected, objects, ids));
    EXPECT_TRUE(objects.IsEmpty());
    EXPECT_EQ(ids.GetCount(), 2);
    EXPECT_EQ(ids.GetTail(), 7);
}

TEST(ClipboardObjects, RunObjectRoundTrip)
{
    CNrvStyle s;
    const Bytes b = Write({MakeRun(s, 5)}, {5});
    // One object, introduced by the new-class tag and its class name.
    ASSERT_GT(b.size(), 16u);
    // Bytes 0 and 1 are the object count 1, bytes 2 and 3 the new-class tag 0xFFFF, bytes 4 and 5
    // the schema. The name length 8 starts at byte 6 and the name fills bytes 8 to 15.
    EXPECT_EQ(b[0], 0x01);
    EXPECT_EQ(b[1], 0x00);
    EXPECT_EQ(b[2], 0xFF);
    EXPECT_EQ(b[3], 0xFF);
    EXPECT_EQ(b[6], 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "CNrvPRun");
    // The ID list closes the archive.
    const Bytes tail{0x01, 0x00, 0x05, 0x00, 0x00, 0x00};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), b.end() - 6));

    CObList objects;
    CList<int, int> ids;
    ASSERT_TRUE(Read(b, objects, ids));
    ASSERT_EQ(objects.GetCount(), 1);
    auto* r = static_cast<CNrvPrimitive*>(objects.GetHead());
    EXPECT_TRUE(r->IsKindOf(RUNTIME_CLASS(CNrvPRun)));
    EXPECT_EQ(r->GetNumber(), 5);
    EXPECT_EQ(r->GetColorIndex(), 3);
    // Writing the loaded object again must give identical bytes, which also covers the fields not
    // checked one by one. Both lists hold the same pointer, and Free deletes it once through the
    // first.
    CObList again;
    again.AddTail(r);
    EXPECT_EQ(WriteClipboardObjects(again, ids), b);
    Free(objects);
}

TEST(ClipboardObjects, DamagedArchivesAreRefusedWhole)
{
    CNrvStyle s;
    const Bytes good = Write({MakeRun(s, 5), MakeRun(s, 6)}, {5, 6});
    CObList objects;
    CList<int, int> ids;
    // Tries every length from 0 to one byte short of the whole archive, so a break inside a count,
    // a class name, an object or the ID list is covered.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        const Bytes b(good.begin(), good.begin() + cut);
        EXPECT_FALSE(Read(b, objects, ids)) << cut;
        EXPECT_TRUE(objects.IsEmpty() && ids.IsEmpty()) << cut;
    }

    // Members are given by number, not by pointer, so a group can name one that is built later.
    // That is what makes the loop 8 to 9 to 8 possible.
    auto group = [&](int id, std::vector<int> members) {
        CObList none;
        auto* g = new CNrvPGroup(&s, none);
        g->SetNumber(id);
        for (int m : members) g->GetMemberNumbers().AddTail(m);
        return g;
    };
    struct Case {
        std::string name;
        std::function<Bytes()> make;
    };
    // The bytes 0xFE, 0x7F read as a count of 32766, far more than the archive can hold. Colour
    // 256 is one past the last palette index, 255.
    const Case cases[] = {
        {"count above the bytes left", [&] { Bytes b = good; b[0] = 0xFE, b[1] = 0x7F; return b; }},
        {"bytes after the ID list", [&] { Bytes b = good; b.push_back(0); return b; }},
        {"a carried record as an object", [&] { return Write({new CDefinedSplit}, {}); }},
        {"copy IDs not distinct", [&] { return Write({MakeRun(s, 5), MakeRun(s, 5)}, {5}); }},
        {"copy ID below 1", [&] { return Write({MakeRun(s, 0)}, {0}); }},
        {"a repeated list ID", [&] { return Write({MakeRun(s, 5)}, {5, 5}); }},
        {"colour index outside the palette", [&] { return Write({MakeRun(s, 5, 256)}, {5}); }},
        {"a group reaching itself", [&] { return Write({group(8, {9}), group(9, {8})}, {}); }},
    };
    for (const Case& k : cases) {
        EXPECT_FALSE(Read(k.make(), objects, ids)) << k.name;
        EXPECT_TRUE(objects.IsEmpty() && ids.IsEmpty()) << k.name;
    }
    // A group over other objects is fine.
    EXPECT_TRUE(Read(Write({MakeRun(s, 5), group(9, {5})}, {5}), objects, ids));
    Free(objects);
}

TEST(ClipboardObjects, AnObjectNamedAgainInsideItselfIsRefused)
{
    // A text object without characters. After its character list (a count of 0 in two bytes) come
    // its build mode, text and two switches, then the ID list. Made to hold one object, a
    // reference to the text object itself (the archive's entry 2, after its class), it must be
    // refused rather than freed twice.
    CNrvStyle s;
    CList<CTPoint, CTPoint> base;
    base.AddTail(CTPoint(O, O));
    base.AddTail(CTPoint(O + 1000, O));
    auto* text = new CNrvPLetter(&s, CString(L""), base, nullptr);
    text->SetNumber(5);
    // Read before Write, which deletes the text object.
    const int mode = text->GetBuildMode(), reset = text->GetResetStartEnd(), linked = text->ArePartsLinked();
    Bytes b = Write({text}, {5});
    Bytes tail;
    {
        // The same closing fields are written to a second archive to learn their exact bytes and
        // length. Close must come before Detach, because it flushes what the archive still
        // buffers.
        CMemFile f;
        CArchive ar(&f, CArchive::store);
        CList<int, int> ids;
        ids.AddTail(5);
        ar << mode << CString() << reset << linked;
        ids.Serialize(ar);
        ar.Close();
        tail = f.Detach();
    }
    ASSERT_GE(b.size(), tail.size() + 2);
    ASSERT_EQ(Bytes(b.end() - (long)tail.size(), b.end()), tail);
    ASSERT_EQ(Bytes(b.end() - (long)tail.size() - 2, b.end() - (long)tail.size()), (Bytes{0, 0}));
    CObList objects;
    CList<int, int> ids;
    ASSERT_TRUE(Read(b, objects, ids));  // as written, it loads
    Free(objects);
    // Drops the count 0 and the tail, adds the words 1 (the count) and 2 (the reference), then
    // puts the tail back unchanged. The result is two bytes longer and differs only in the
    // character list.
    b.resize(b.size() - tail.size() - 2);
    for (BYTE v : {1, 0, 2, 0}) b.push_back(v);
    b.insert(b.end(), tail.begin(), tail.end());
    EXPECT_FALSE(Read(b, objects, ids));
    EXPECT_TRUE(objects.IsEmpty() && ids.IsEmpty());
}
