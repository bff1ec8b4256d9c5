/*
 * Checks the bytes CArchive writes and reads for values, strings, counts, lists and tagged
 * objects, then the exceptions for damaged input and wrong mode. Store runs a lambda on a storing
 * archive over a memory file and returns the bytes; Load runs one on a loading archive over given
 * bytes. Format tests compare against hand-built bytes instead of a plain round trip, so a mistake
 * made alike in writing and reading still shows.
 */
#include <gtest/gtest.h>

#include "afx.h"
#include "afx_throws.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Builders for expected byte strings, written from the format's rules.
void PutW(Bytes& b, WORD v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
void PutD(Bytes& b, DWORD v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i))); }
void PutS(Bytes& b, const char* s) { while (*s) b.push_back((BYTE)*s++); }

Bytes Store(const std::function<void(CArchive&)>& fn) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        fn(ar);
        // The archive is closed and destroyed before f.Data() is read, so nothing it may still
        // hold back is missed.
        ar.Close();
    }
    return f.Data();
}

// Exceptions from fn pass through to the caller, which the damaged-input tests rely on to inspect
// the cause.
void Load(const Bytes& bytes, const std::function<void(CArchive&)>& fn) {
    CMemFile f(bytes.data(), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    fn(ar);
}

}  // namespace

// Two small serializable classes for the object format.
class CAlpha : public CObject {
    DECLARE_SERIAL(CAlpha)
public:
    int m_n = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << m_n; else ar >> m_n;
    }
};
IMPLEMENT_SERIAL(CAlpha, CObject, VERSIONABLE_SCHEMA | 0)

class CBeta : public CObject {
    DECLARE_SERIAL(CBeta)
public:
    BYTE m_b = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << m_b; else ar >> m_b;
    }
};
// This schema, 3, is the second word of the CBeta record in the object test; the refusal test
// offers 2 in its place.
IMPLEMENT_SERIAL(CBeta, CObject, 3)

TEST(Archive, ValuesAreLittleEndian) {
    Bytes got = Store([](CArchive& ar) {
        ar << (BYTE)0x12 << (WORD)0x3456 << (int)-2 << (DWORD)0x89ABCDEF << 1.5f << 2.0;
    });
    // -2 is FE FF FF FF in two's complement; 1.5f is 0x3FC00000 and 2.0 is 0x4000000000000000 in
    // IEEE form, both stored low byte first.
    Bytes want = {0x12, 0x56, 0x34, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89,
                  0x00, 0x00, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40};
    EXPECT_EQ(got, want);
    Load(want, [](CArchive& ar) {
        BYTE b; WORD w; int i; DWORD d; float f; double x;
        ar >> b >> w >> i >> d >> f >> x;
        EXPECT_EQ(b, 0x12); EXPECT_EQ(w, 0x3456); EXPECT_EQ(i, -2);
        EXPECT_EQ(d, 0x89ABCDEFu); EXPECT_EQ(f, 1.5f); EXPECT_EQ(x, 2.0);
    });
}

// After the marker FF FE FF, the length takes one byte up to 254, FF and a word up to 0xFFFD, and
// FF, FFFF and a dword from 0xFFFE. The cases sit on both sides of each switch.
TEST(Archive, StringLengthBranches) {
    struct Case { size_t len; Bytes prefix; };
    std::vector<Case> cases;
    cases.push_back({0, {0xFF, 0xFE, 0xFF, 0x00}});
    cases.push_back({254, {0xFF, 0xFE, 0xFF, 0xFE}});
    cases.push_back({255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}});
    cases.push_back({0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}});
    cases.push_back({0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        std::u16string text(c.len, u'\x4E2D');  // a character with both bytes set
        CString s{std::u16string(text)};
        Bytes want = c.prefix;
        for (size_t i = 0; i < c.len; ++i) { want.push_back(0x2D); want.push_back(0x4E); }
        Bytes got = Store([&](CArchive& ar) { ar << s; });
        EXPECT_EQ(got, want);
        Load(want, [&](CArchive& ar) {
            CString r;
            ar >> r;
            EXPECT_EQ(r.GetLength(), (int)c.len);
            EXPECT_TRUE(r == s);
        });
    }
}

TEST(Archive, StringCountsUtf16Units) {
    // A character outside the basic plane takes two units.
    CString s(L"a\U0001F600");
    EXPECT_EQ(s.GetLength(), 3);
    Bytes got = Store([&](CArchive& ar) { ar << s; });
    // The count byte is 3: one unit for the letter, then the pair D83D DE00, each low byte first.
    Bytes want = {0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(got, want);
}

TEST(Archive, ReadsSingleByteStrings) {
    // The older single-byte form: a length byte and the text, no marker.
    Bytes in = {0x03, 'a', 'b', 'c'};
    Load(in, [](CArchive& ar) {
        CString r;
        ar >> r;
        EXPECT_TRUE(r == L"abc");
    });
}

TEST(Archive, CountBranches) {
    for (DWORD n : {0u, 1u, 0xFFFEu, 0xFFFFu, 0x12345u}) {
        SCOPED_TRACE(n);
        Bytes want;
        // The word 0xFFFF is the escape to the long form, so a count of exactly 0xFFFF must be
        // written as the escape plus a dword.
        if (n < 0xFFFF) PutW(want, (WORD)n); else { PutW(want, 0xFFFF); PutD(want, n); }
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(n); }), want);
        Load(want, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), n); });
    }
}

TEST(Archive, ValueListsOfEscapedCounts) {
    // One count on each side of the escape. The items run from 0 to n - 1 and so still fit in a
    // WORD.
    for (int n : {0xFFFE, 0xFFFF}) {
        SCOPED_TRACE(n);
        CList<WORD, WORD> list;
        for (int i = 0; i < n; ++i) list.AddTail((WORD)i);
        Bytes got = Store([&](CArchive& ar) { list.Serialize(ar); });
        Bytes want;
        if (n < 0xFFFF) PutW(want, (WORD)n); else { PutW(want, 0xFFFF); PutD(want, (DWORD)n); }
        for (int i = 0; i < n; ++i) PutW(want, (WORD)i);
        ASSERT_EQ(got, want);
        CList<WORD, WORD> back;
        Load(want, [&](CArchive& ar) { back.Serialize(ar); });
        ASSERT_EQ(back.GetCount(), n);
        EXPECT_EQ(back.GetTail(), (WORD)(n - 1));
    }
}

// Classes and objects share one numbering that starts at 1. A new class is written as 0xFFFF,
// schema, name length and name; a known class is 0x8000 plus its index, a known object is its bare
// index, and null is 0.
TEST(Archive, ObjectTagsForTwoClassesInterleaved) {
    CAlpha a1, a2;
    a1.m_n = 7; a2.m_n = 8;
    CBeta b1;
    b1.m_b = 9;
    Bytes got = Store([&](CArchive& ar) {
        ar.WriteObject(&a1);   // class 1, object 2
        ar.WriteObject(&b1);   // class 3, object 4
        ar.WriteObject(&a2);   // class 1 again, object 5
        ar.WriteObject(&a1);   // already written: its index
        ar.WriteObject(nullptr);
    });
    Bytes want;
    PutW(want, 0xFFFF); PutW(want, 0); PutW(want, 6); PutS(want, "CAlpha"); PutD(want, 7);
    PutW(want, 0xFFFF); PutW(want, 3); PutW(want, 5); PutS(want, "CBeta"); want.push_back(9);
    // a2 reuses class 1, so its tag is 0x8001 and the name is not repeated.
    PutW(want, 0x8001); PutD(want, 8);
    PutW(want, 0x0002);
    PutW(want, 0x0000);
    EXPECT_EQ(got, want);

    Load(want, [](CArchive& ar) {
        CObject* o1 = ar.ReadObject(nullptr);
        CObject* o2 = ar.ReadObject(nullptr);
        CObject* o3 = ar.ReadObject(RUNTIME_CLASS(CAlpha));
        CObject* o4 = ar.ReadObject(nullptr);
        CObject* o5 = ar.ReadObject(nullptr);
        ASSERT_TRUE(o1 && o1->IsKindOf(RUNTIME_CLASS(CAlpha)));
        ASSERT_TRUE(o2 && o2->IsKindOf(RUNTIME_CLASS(CBeta)));
        EXPECT_EQ(static_cast<CAlpha*>(o1)->m_n, 7);
        EXPECT_EQ(static_cast<CBeta*>(o2)->m_b, 9);
        EXPECT_EQ(static_cast<CAlpha*>(o3)->m_n, 8);
        // The stored index must give back the same pointer, not a second copy.
        EXPECT_EQ(o4, o1);
        EXPECT_EQ(o5, nullptr);
        // o4 is the same object as o1, so deleting it as well would free it twice.
        delete o1; delete o2; delete o3;
    });
}

TEST(Archive, BadObjectStreamsAreRefused) {
    struct Case { const char* what; Bytes bytes; int cause; };
    Bytes unknown, badIndex, wrongSchema, wrongClass;
    PutW(unknown, 0xFFFF); PutW(unknown, 0); PutW(unknown, 4); PutS(unknown, "CNop");
    // Nothing has been loaded at this point, so object index 5 here and class index 9 in 0x8009
    // below refer to nothing.
    PutW(badIndex, 0x0005);
    PutW(wrongSchema, 0xFFFF); PutW(wrongSchema, 2); PutW(wrongSchema, 5); PutS(wrongSchema, "CBeta"); wrongSchema.push_back(1);
    PutW(wrongClass, 0x8009);
    std::vector<Case> cases = {
        {"unknown class", unknown, CArchiveException::badClass},
        {"object index never loaded", badIndex, CArchiveException::badIndex},
        {"schema of a fixed class", wrongSchema, CArchiveException::badSchema},
        {"class index never loaded", wrongClass, CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays at -1 when Load throws nothing.
        int cause = -1;
        try {
            Load(c.bytes, [](CArchive& ar) { delete ar.ReadObject(nullptr); });
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, c.cause);
    }
}

TEST(Archive, EveryTruncationRaisesEndOfFile) {
    CAlpha a;
    a.m_n = 0x01020304;
    CList<WORD, WORD> list;
    list.AddTail(1); list.AddTail(2);
    Bytes full = Store([&](CArchive& ar) {
        ar << CString(L"name") << (int)5 << 3.25;
        ar.WriteObject(&a);
        list.Serialize(ar);
        // 300 units need the FF and word form of the length, so some cuts fall inside that longer
        // prefix.
        ar << CString(std::u16string(300, u'x'));
    });
    // The cuts run from an empty stream to one byte short of the whole.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        Bytes part(full.begin(), full.begin() + (ptrdiff_t)cut);
        bool eof = false;
        try {
            Load(part, [](CArchive& ar) {
                CString s; int n; double d;
                ar >> s >> n >> d;
                // The object is deleted at once, so it does not leak when a later read throws.
                delete ar.ReadObject(nullptr);
                CList<WORD, WORD> l;
                l.Serialize(ar);
                ar >> s;
            });
        } catch (CArchiveException* e) {
            eof = e->m_cause == CArchiveException::endOfFile;
            e->Delete();
        }
        EXPECT_TRUE(eof);
    }
}

TEST(Archive, HugeCountsAreRefusedBeforeAllocating) {
    Bytes in;
    // The count claims 0xFFFFFFF0 elements, but only one word of data follows.
    PutW(in, 0xFFFF); PutD(in, 0xFFFFFFF0u); PutW(in, 1);
    CArray<int, int> arr;
    EXPECT_TRUE(AfxThrows<CArchiveException>([&] {
        Load(in, [&](CArchive& ar) { arr.Serialize(ar); });
    }));
    // The dword length is 0x7FFFFFFF units with no text behind it, so the load must end as
    // endOfFile, not as a failed allocation.
    Bytes str = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    try {
        Load(str, [](CArchive& ar) { CString s; ar >> s; });
        FAIL() << "no exception";
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
        e->Delete();
    }
}

TEST(Archive, WrongModeRaises) {
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    int n;
    // Loading from a storing archive must raise, and so must storing to a loading one below.
    EXPECT_TRUE(AfxThrows<CArchiveException>([&] { ar >> n; }));
    CMemFile g;
    CArchive lr(&g, CArchive::load);
    EXPECT_TRUE(AfxThrows<CArchiveException>([&] { lr << 1; }));
}
