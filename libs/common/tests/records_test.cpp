/*
 * Checks the byte layout and the in-memory rules of the design records from common/records.h. The
 * Put helpers spell out an expected archive little-endian, byte by byte; Store runs a callback on
 * a storing archive and returns the bytes, and Load runs one on a loading archive over given
 * bytes. Several tests compare Store's output with the handmade stream and then load it back, so a
 * matching mistake in writing and reading can't cancel out. The rest cover equality, other version
 * numbers, truncated input and bounding rectangles.
 */
#include <gtest/gtest.h>

#include "common/records.h"

#include <climits>
#include <functional>
#include <vector>

namespace {
using Bytes = std::vector<BYTE>;
void PutW(Bytes& b, WORD v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
void PutD(Bytes& b, DWORD v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i))); }
// Writes no terminator or length; callers put the length in front as a WORD.
void PutS(Bytes& b, const char* s) { while (*s) b.push_back((BYTE)*s++); }
// One point takes 12 bytes: two ints, the selection, the type and two zero padding bytes. The
// selection comes before the type here, while the CTPoint constructor takes the type first, so
// CTPoint(10, 20, 0, 1) is matched by PutPt(b, 10, 20, 1, 0).
void PutPt(Bytes& b, int x, int y, BYTE sel, BYTE kind) {
    PutD(b, (DWORD)x); PutD(b, (DWORD)y); b.push_back(sel); b.push_back(kind); b.push_back(0); b.push_back(0);
}

Bytes Store(const std::function<void(CArchive&)>& fn) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        fn(ar);
        // The archive buffers its output, so it must be closed before the file's bytes are read.
        ar.Close();
    }
    return f.Data();
}
void Load(const Bytes& bytes, const std::function<void(CArchive&)>& fn) {
    CMemFile f(bytes.data(), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    fn(ar);
}
}  // namespace

TEST(TPoint, EqualityIgnoresSelection) {
    CTPoint a(1, 2, 3, 1), b(1, 2, 3, 0), c(1, 2, 0, 1);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == c);
    CList<CTPoint, CTPoint> l;
    l.AddTail(c);
    l.AddTail(b);
    // c stands first and differs from a in type, so Find must pass it and stop at b, which differs
    // only in selection.
    EXPECT_EQ(l.Find(a), l.GetTailPosition());
    CTPoint d;
    EXPECT_EQ(d.x, 0); EXPECT_EQ(d.nType, 0); EXPECT_EQ(d.bSelect, 0);
}

TEST(StitchPos, DefaultAndRawArchive) {
    CStitchPos s;
    EXPECT_EQ(s.nStitchKind, 1);
    s.x = 6000001; s.y = -2; s.nEmbedObject = 0x0102; s.nStitchType = 3; s.bSelected = 1;
    s.nFuncCode = 8; s.nAttrCode = 70; s.nStitchKind = 2; s.nNeedle = 5; s.bFirst = 1; s.bLast = 0;
    CList<CStitchPos, CStitchPos> list;
    list.AddTail(s);
    Bytes want;
    PutW(want, 1);
    PutD(want, 6000001); PutD(want, (DWORD)-2); PutW(want, 0x0102);
    // Eight one-byte fields, then two zero padding bytes that round the record up from 18 to 20
    // bytes.
    for (BYTE b : {3, 1, 8, 70, 2, 5, 1, 0, 0, 0}) want.push_back(b);
    EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), want);
    CList<CStitchPos, CStitchPos> back;
    Load(want, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_TRUE(back.GetHead() == s);
}

TEST(Records, ThreeDefinedSplitsInAList) {
    CTypedPtrList<CObList, CDefinedSplit*> list;
    CDefinedSplit a, b, c;
    a.m_bClosed = 1;
    a.m_listPoint.AddTail(CTPoint(10, 20, 0, 1));
    b.m_listPoint.AddTail(CTPoint(-1, 7, 3));
    b.m_listPoint.AddTail(CTPoint(5, 6, 0));
    list.AddTail(&a); list.AddTail(&b); list.AddTail(&c);
    Bytes want;
    PutW(want, 3);
    // The first object of a class carries the new-class tag 0xFFFF, schema 0 and the counted name.
    // The class then has index 1, so later objects write just 0x8001, the class flag 0x8000 with
    // that index.
    PutW(want, 0xFFFF); PutW(want, 0); PutW(want, 13); PutS(want, "CDefinedSplit");
    PutD(want, 0); PutD(want, 1); PutW(want, 1); PutPt(want, 10, 20, 1, 0);
    PutW(want, 0x8001);
    PutD(want, 0); PutD(want, 0); PutW(want, 2); PutPt(want, -1, 7, 0, 3); PutPt(want, 5, 6, 0, 0);
    PutW(want, 0x8001);
    PutD(want, 0); PutD(want, 0); PutW(want, 0);
    EXPECT_EQ(Store([&](CArchive& ar) { list.Serialize(ar); }), want);

    // Loading creates the splits on the heap and the list doesn't free them, hence the deleting
    // loop at the end; the stored list points at locals.
    CTypedPtrList<CObList, CDefinedSplit*> back;
    Load(want, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetCount(), 3);
    CDefinedSplit* first = back.GetHead();
    EXPECT_EQ(first->m_bClosed, 1);
    EXPECT_EQ(first->m_listPoint.GetHead().bSelect, 1);
    EXPECT_EQ(back.GetAt(back.FindIndex(1))->m_listPoint.GetHead().nType, 3);
    while (!back.IsEmpty()) delete back.RemoveHead();
}

TEST(Records, ComplexlineFormAndLongPointList) {
    CComplexline line;
    line.m_bClosed = 1;
    line.m_bHole = 1;
    // Deliberately doesn't fit the points below: storing and loading must carry the rectangle as
    // it is, without recalculating it.
    line.m_rcBound = CRect(1, 2, 3, 4);
    // 65535 is the smallest count that no longer fits the WORD form: 0xFFFF is written as an
    // escape, followed by the count as a DWORD.
    for (int i = 0; i < 65535; ++i) line.m_listPoint.AddTail(CTPoint(i, -i, (BYTE)(i % 4), (BYTE)(i & 1)));
    Bytes got = Store([&](CArchive& ar) { ar.WriteObject(&line); });
    Bytes head;
    PutW(head, 0xFFFF); PutW(head, 0); PutW(head, 12); PutS(head, "CComplexline");
    PutD(head, 0); PutD(head, 1); head.push_back(1);
    PutD(head, 1); PutD(head, 2); PutD(head, 3); PutD(head, 4);
    PutW(head, 0xFFFF); PutD(head, 65535);
    ASSERT_EQ(got.size(), head.size() + 65535u * 12);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), got.begin()));

    Load(got, [&](CArchive& ar) {
        CComplexline* back = static_cast<CComplexline*>(ar.ReadObject(RUNTIME_CLASS(CComplexline)));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->m_bClosed, 1);
        EXPECT_EQ(back->m_bHole, 1);
        EXPECT_EQ(back->m_rcBound, CRect(1, 2, 3, 4));
        ASSERT_EQ(back->m_listPoint.GetCount(), 65535);
        EXPECT_EQ(back->m_listPoint.GetTail().x, 65534);
        EXPECT_EQ(back->m_listPoint.GetTail().bSelect, 0);
        // The last index is 65534: 65534 % 4 = 2 gives the type, and its low bit 0 the selection.
        EXPECT_EQ(back->m_listPoint.GetTail().nType, 2);
        delete back;
    });
}

TEST(Records, UnknownVersionReadsNothingMore) {
    Bytes in;
    PutD(in, 1);          // version 1 of a split: nothing more is read
    PutD(in, 0xABCD);     // the next value
    Load(in, [](CArchive& ar) {
        CDefinedSplit s;
        s.Serialize(ar);
        EXPECT_EQ(s.m_bClosed, 0);
        EXPECT_TRUE(s.m_listPoint.IsEmpty());
        int next;
        ar >> next;
        EXPECT_EQ(next, 0xABCD);
    });
    // A line of any version but 0, the segmentation library's 1 and 2 among them, stays as it was.
    for (int version : {1, 2, 3, -1}) {
        Bytes in2;
        PutD(in2, (DWORD)version);
        // Stands where the closed flag would be, so reading on past the version would consume it.
        PutD(in2, 0x1234);
        PutD(in2, 0x5678);
        Load(in2, [&](CArchive& ar) {
            CComplexline c;
            c.Serialize(ar);
            EXPECT_EQ(c.m_bClosed, 0) << version;
            EXPECT_TRUE(c.m_rcBound.IsRectNull()) << version;
            int next;
            ar >> next;
            EXPECT_EQ(next, 0x1234) << version;
        });
    }
}

TEST(Records, TruncatedComplexlineRaisesEndOfFile) {
    CComplexline line;
    line.m_listPoint.AddTail(CTPoint(1, 1));
    Bytes full = Store([&](CArchive& ar) { line.Serialize(ar); });
    // The full record is 39 bytes, 27 for an empty line plus 12 for the point; each shorter length
    // from 0 to 38 must fail.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        Bytes part(full.begin(), full.begin() + (ptrdiff_t)cut);
        int cause = -1;
        try {
            Load(part, [](CArchive& ar) { CComplexline c; c.Serialize(ar); });
        } catch (CArchiveException* e) {
            // The exception is thrown by pointer, so the cause is copied before Delete frees it. A
            // cause still at -1 means nothing was thrown.
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, CArchiveException::endOfFile) << cut;
    }
}

TEST(Records, FieldlessRecordsStoreOnlyTheClass) {
    CTwainline t;
    // Filled to show that the rail point leaves no trace in the archive.
    t.m_listRail1.AddTail(CTPoint(1, 1));
    Bytes got = Store([&](CArchive& ar) { ar.WriteObject(&t); });
    Bytes want;
    PutW(want, 0xFFFF); PutW(want, 0); PutW(want, 10); PutS(want, "CTwainline");
    EXPECT_EQ(got, want);
}

TEST(Records, BoundRects) {
    CSimSegment seg;
    seg.m_listStitch.AddTail(CStitchPos(5, 7));
    seg.RecalcBoundRect();
    // A single point has no extent, so right and bottom each move out by one.
    EXPECT_EQ(seg.m_rcBound, CRect(5, 7, 6, 8));
    CComplexline c;
    c.m_listPoint.AddTail(CTPoint(0, 0));
    c.m_listPoint.AddTail(CTPoint(10, 0, 3));
    c.RecalcBoundRect();
    // Only the flat axis is widened: the width stays 10, the height goes from 0 to 1.
    EXPECT_EQ(c.m_rcBound, CRect(0, 0, 10, 1));
    // At the end of the int range the unit of width and height is taken on the other side.
    CComplexline edge;
    // Both x are INT_MAX, so right + 1 would overflow and left drops by one instead. The y values
    // already differ and stay, though their difference doesn't fit an int.
    edge.m_listPoint.AddTail(CTPoint(INT_MAX, INT_MIN));
    edge.m_listPoint.AddTail(CTPoint(INT_MAX, INT_MAX));
    edge.RecalcBoundRect();
    EXPECT_EQ(edge.m_rcBound, CRect(INT_MAX - 1, INT_MIN, INT_MAX, INT_MAX));
    PROPERTY_PAGE_FLAGS f;
    f.m_nValue[47] = 3;
    f.Reset();
    EXPECT_EQ(f.m_nValue[47], 0);
}
