/*
 * Checks the serialized form of three record types byte by byte. The Put helpers and Head build
 * the expected image by hand, independently of the archive code, and Store and Load run a callback
 * on a storing or a loading archive over a memory file. Store returns the bytes written and Load
 * the number of bytes consumed, so a test can pin both the content and where reading stops. Tests
 * that load compare the fields afterwards as well, to show what a load overwrites and what it
 * leaves alone.
 */
#include "ostrel/outlines.h"
#include "ostrel/sort_primitive_path.h"
#include "test_shapes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace test_shapes;

namespace {
using Bytes = std::vector<BYTE>;
// Low byte first: a count of 2 becomes 02 00.
void PutW(Bytes& b, WORD v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
// The cast to DWORD makes shifting a negative value a plain bit shift, so -22 is stored as EA FF
// FF FF.
void PutD(Bytes& b, int v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)((DWORD)v >> (8 * i))); }
// Twelve bytes a point. The select byte comes before the kind byte, the reverse of the CTPoint
// constructor's arguments, and the last two bytes must be zero for the store comparison to hold.
void PutPt(Bytes& b, int x, int y, BYTE sel, BYTE kind) {
    PutD(b, x); PutD(b, y); b.push_back(sel); b.push_back(kind); b.push_back(0); b.push_back(0);
}

Bytes Store(const std::function<void(CArchive&)>& fn) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        fn(ar);
        // Closing flushes what the archive still buffers; the file's bytes are complete only after
        // this.
        ar.Close();
    }
    return f.Data();
}
// Loads and reports how many bytes were read.
size_t Load(const Bytes& bytes, const std::function<void(CArchive&)>& fn) {
    CMemFile f(bytes.data(), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    fn(ar);
    // One byte more than the input, so the buffer is never empty and the read can take the whole
    // remainder. Read returns what it actually got: with 4 bytes given and none consumed, left is
    // 4 and the result 0.
    std::vector<BYTE> rest(bytes.size() + 1);
    const UINT left = ar.Read(rest.data(), (UINT)rest.size());
    return bytes.size() - left;
}

// Head of a record: version, kind, hole byte, rectangle.
Bytes Head(int version, int kind, BYTE hole, int l, int t, int r, int b) {
    Bytes bytes;
    PutD(bytes, version); PutD(bytes, kind); bytes.push_back(hole);
    PutD(bytes, l); PutD(bytes, t); PutD(bytes, r); PutD(bytes, b);
    return bytes;
}
}  // namespace

// The library's own line (made by an export, so its build's Serialize runs) stores version 2.
TEST(Records, LibraryLineStoresVersionTwoWithItsFourExtras) {
    Lines in, out;
    in.list.AddTail(NewRect(0, 0, 10000, 10000));
    g_GetOutlineOflistPoint(in.list, out.list, 0);
    ASSERT_FALSE(out.list.IsEmpty());
    CComplexline& line = *out.list.GetHead();
    line.m_bClosed = 1;
    line.m_bHole = 1;
    line.m_rcBound.SetRect(-5, 6, 70, 80);
    const int extras[4] = {11, -22, 0x01020304, 44};
    for (int i = 0; i < 4; ++i) line.m_nExtra[i] = extras[i];
    // The traced points give way to two known ones. 6000000 does not fit in 16 bits, so it also
    // shows that coordinates keep their full width.
    line.m_listPoint.RemoveAll();
    line.m_listPoint.AddTail(CTPoint(100, -200, 3, 1));
    line.m_listPoint.AddTail(CTPoint(6000000, 7, 0, 0));

    Bytes want = Head(2, 1, 1, -5, 6, 70, 80);
    for (int v : extras) PutD(want, v);
    // The point count is a 16-bit word between the extras and the points.
    PutW(want, 2);
    PutPt(want, 100, -200, 1, 3);
    PutPt(want, 6000000, 7, 0, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { line.Serialize(ar); }), want);

    CComplexline back;
    EXPECT_EQ(Load(want, [&](CArchive& ar) { back.Serialize(ar); }), want.size());
    EXPECT_EQ(back.m_bClosed, 1);
    EXPECT_EQ(back.m_bHole, 1);
    EXPECT_EQ(back.m_rcBound, CRect(-5, 6, 70, 80));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.m_nExtra[i], extras[i]) << i;
    ASSERT_EQ(back.m_listPoint.GetCount(), 2);
    EXPECT_EQ(back.m_listPoint.GetHead().nType, 3);
    EXPECT_EQ(back.m_listPoint.GetHead().bSelect, 1);
    EXPECT_EQ(back.m_listPoint.GetTail().x, 6000000);
}

TEST(Records, OlderVersionsLoadWithTheMissingExtrasZero) {
    struct Case {
        int version;
        std::vector<int> extras;  // as stored
        int want[4];
    };
    const Case cases[] = {{0, {}, {0, 0, 0, 0}}, {1, {5, 6}, {5, 6, 0, 0}}};
    for (const Case& c : cases) {
        Bytes bytes = Head(c.version, 0, 0, 1, 2, 3, 4);
        for (int v : c.extras) PutD(bytes, v);
        PutW(bytes, 1);
        PutPt(bytes, 9, 8, 0, 2);
        CComplexline line;
        // 77 is in neither the input nor the expected values, so an extra that the load fails to
        // reset shows up: version 0 has to clear all four, version 1 the last two.
        for (int& v : line.m_nExtra) v = 77;
        EXPECT_EQ(Load(bytes, [&](CArchive& ar) { line.Serialize(ar); }), bytes.size()) << c.version;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(line.m_nExtra[i], c.want[i]) << c.version << " " << i;
        EXPECT_EQ(line.m_rcBound, CRect(1, 2, 3, 4));
        ASSERT_EQ(line.m_listPoint.GetCount(), 1);
        EXPECT_EQ(line.m_listPoint.GetHead().nType, 2);
    }
}

TEST(Records, UnknownVersionReadsOnlyItsNumber) {
    // The rest of a full head follows the version number, so a load that went on would consume
    // more than 4 bytes and change the fields set below.
    Bytes bytes = Head(3, 1, 1, 1, 2, 3, 4);
    CComplexline line;
    line.m_bClosed = 5;
    line.m_nExtra[2] = 9;
    EXPECT_EQ(Load(bytes, [&](CArchive& ar) { line.Serialize(ar); }), 4u);
    EXPECT_EQ(line.m_bClosed, 5);
    EXPECT_EQ(line.m_nExtra[2], 9);
    EXPECT_TRUE(line.m_rcBound.IsRectEmpty());
}

TEST(Records, ColumnAndSortRecordsMoveNoBytes) {
    CSortPrimitivePath path;
    EXPECT_EQ(path.m_nValue1, 0);
    EXPECT_EQ(path.m_nValue2, 0);
    path.m_nValue1 = 3;
    path.m_listPoint.AddTail(CTPoint(1, 2));
    CTwainline column;
    column.m_listRail1.AddTail(CTPoint(1, 2));
    EXPECT_TRUE(Store([&](CArchive& ar) { path.Serialize(ar); column.Serialize(ar); }).empty());

    const Bytes some = {1, 2, 3, 4};
    // Four bytes are there to be read, so 0 means that neither record took any.
    EXPECT_EQ(Load(some, [&](CArchive& ar) { path.Serialize(ar); column.Serialize(ar); }), 0u);
    EXPECT_EQ(path.m_nValue1, 3);
    EXPECT_EQ(path.m_listPoint.GetCount(), 1);

    const CRuntimeClass* rc = RUNTIME_CLASS(CSortPrimitivePath);
    EXPECT_STREQ(rc->m_lpszClassName, "CSortPrimitivePath");
    EXPECT_EQ(rc->m_wSchema, VERSIONABLE_SCHEMA | 0);
    // CreateObject hands over a new object, which the unique_ptr frees; the check below tests the
    // pointer before using it.
    std::unique_ptr<CObject> made(rc->CreateObject());
    EXPECT_TRUE(made && made->IsKindOf(rc));
}
