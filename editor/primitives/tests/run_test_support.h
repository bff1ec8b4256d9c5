// A recording stand-in for the run library and small builders shared by the run and manual
// stitch object tests.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "afx.h"
#include "common/params/stitch_params.h"
#include "primitives/run_object.h"

namespace runtest {

using Bytes = std::vector<BYTE>;
inline void PutB(Bytes& b, BYTE v) { b.push_back(v); }
// The low byte goes first, so 0x1234 is stored as 34 12.
inline void PutW(Bytes& b, WORD v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
// Low byte first again. A negative coordinate wraps to its two's complement on conversion to
// DWORD, so -1000 comes out as 18 FC FF FF.
inline void PutD(Bytes& b, DWORD v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i))); }
inline void PutBytes(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// The first offset where two byte strings differ (their common length when one is a prefix).
inline size_t FirstDifference(const Bytes& a, const Bytes& b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

// Runs write against a storing archive and returns the bytes it produced. The inner scope ends the
// archive's life before the file's data is read.
template <class F>
Bytes Stored(F write)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        write(ar);
        // Flushes what the archive still buffers, so that f.Data() sees the whole record.
        ar.Close();
    }
    return f.Data();
}

template <class F>
void Loaded(const Bytes& bytes, F read)
{
    // The cast is there because CMemFile takes a non-const pointer. The archive is opened for
    // loading, so read should only extract. The file works on the caller's bytes, which must live
    // until read returns.
    CMemFile f(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    read(ar);
}

inline CList<CTPoint, CTPoint> Points(std::initializer_list<CTPoint> pts)
{
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& p : pts) l.AddTail(p);
    return l;
}

// The x and y of every point, in order.
inline std::vector<std::pair<int, int>> Xy(const CList<CTPoint, CTPoint>& l)
{
    std::vector<std::pair<int, int>> v;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const CTPoint& q = l.GetNext(p);
        v.push_back({q.x, q.y});
    }
    return v;
}

inline CStitchPos St(int x, int y, BYTE attr = 0, BYTE func = 0)
{
    CStitchPos s(x, y);
    s.nAttrCode = attr;
    s.nFuncCode = func;
    return s;
}

// What one call of the library looked like, and what the stand-in answers with.
struct FakeLibrary {
    std::string call;   // "run", "sequin", "bead"
    int kind = 0;       // sequin kind
    int maxStitch = 0;
    int outlineType = 0;
    // Starts at -1 so that a recorded 0 can be told from no call at all.
    int closed = -1;
    int calls = 0;
    std::vector<CStitchPos> answer{St(0, 0), St(100, 0)};

    static FakeLibrary*& Current() { static FakeLibrary* f = nullptr; return f; }

    // Replaces the contents of out; stitches already in it do not survive the call.
    static void Fill(CList<CStitchPos, CStitchPos>& out)
    {
        out.RemoveAll();
        for (const CStitchPos& s : Current()->answer) out.AddTail(s);
    }
    static int Run(CList<CTPoint, CTPoint>&, int maxStitch, CTPoint, CTPoint, CStitchOutlineType& o, CStitchEffect&,
                   CList<CStitchPos, CStitchPos>& out, int closed)
    {
        FakeLibrary& f = *Current();
        f.call = "run"; f.maxStitch = maxStitch; f.outlineType = o.m_nStitchType; f.closed = closed; ++f.calls;
        Fill(out);
        return 1;
    }
    // Answers 0 while Run and Bead answer 1, although the list is filled all the same. maxStitch
    // keeps whatever an earlier Run left there.
    static int Sequin(CList<CTPoint, CTPoint>&, CTPoint, CTPoint, CStitchOutlineType& o, int kind, CStitchEffect&,
                      CSequinInfo*, CList<CStitchPos, CStitchPos>& out, int closed)
    {
        FakeLibrary& f = *Current();
        f.call = "sequin"; f.kind = kind; f.outlineType = o.m_nStitchType; f.closed = closed; ++f.calls;
        Fill(out);
        return 0;
    }
    static int Bead(CList<CTPoint, CTPoint>&, CTPoint, CTPoint, CStitchOutlineType& o, CStitchEffect&, CBeadInfo*,
                    CList<CStitchPos, CStitchPos>& out, int closed)
    {
        FakeLibrary& f = *Current();
        f.call = "bead"; f.outlineType = o.m_nStitchType; f.closed = closed; ++f.calls;
        Fill(out);
        return 1;
    }
};

// Puts the stand-in in the library's place for the life of the object.
class FakeLibraryScope {
public:
    // m_saved is initialised before the body overwrites the global, so it holds the previous
    // table. Use one scope at a time, because the destructor sets Current() to null and not to an
    // earlier record.
    explicit FakeLibraryScope(FakeLibrary& f) : m_saved(g_RunStitchLibrary)
    {
        FakeLibrary::Current() = &f;
        g_RunStitchLibrary = {FakeLibrary::Run, FakeLibrary::Sequin, FakeLibrary::Bead};
    }
    ~FakeLibraryScope()
    {
        g_RunStitchLibrary = m_saved;
        FakeLibrary::Current() = nullptr;
    }

private:
    RUN_STITCH_LIBRARY m_saved;
};

// Copies the stitches out, so a result taken before a regeneration can be compared with one taken
// after it.
inline std::vector<CStitchPos> Stitches(CNrvPrimitive& p)
{
    std::vector<CStitchPos> v;
    const CStitchPosList& l = p.GetStitch()->m_listStitch;
    for (POSITION pos = l.GetHeadPosition(); pos;) v.push_back(l.GetNext(pos));
    return v;
}

}  // namespace runtest
