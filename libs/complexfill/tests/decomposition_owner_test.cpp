// The decomposition's work lists belong to one owner: an allocation failure anywhere in the
// decomposition still frees them. Allocations are counted (and made to fail on request) by
// replacing the global operator new of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "common/stitchparam.h"
#include "library_frame.h"
#include "plorwin/complexfill.h"
#include "region_fixture.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "underlay.h"

namespace {
std::atomic<long> g_live{0};
std::atomic<long> g_failIn{0};  // 0: never; n: the n-th allocation from now fails

// Every form of the global new and delete is replaced, so that whatever the library or the
// standard library allocates is counted and goes back to the allocator it came from.
void* Take(std::size_t n, std::size_t align) {
    void* p = nullptr;
    if (align <= alignof(std::max_align_t)) {
        p = std::malloc(n ? n : 1);
    } else {
        n = n ? (n + align - 1) / align * align : align;
        p = std::aligned_alloc(align, n);
    }
    if (p) ++g_live;
    return p;
}
void* Allocate(std::size_t n, std::size_t align = 0) {
    if (g_failIn.load() > 0 && g_failIn.fetch_sub(1) == 1) throw std::bad_alloc();
    void* p = Take(n, align);
    if (!p) throw std::bad_alloc();
    return p;
}
// The non-throwing forms count but never fail on request: their callers (the standard library's
// sort buffers) take a null result as "do without", which no failure test here is about.
void* AllocateNoThrow(std::size_t n, std::size_t align = 0) noexcept { return Take(n, align); }
void Release(void* p) noexcept {
    if (!p) return;
    --g_live;
    std::free(p);
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateNoThrow(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocateNoThrow(n); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, std::size_t(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(n, std::size_t(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateNoThrow(n, std::size_t(a));
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { Release(p); }

using namespace plorwin;

TEST(DecompositionOwner, AllocationFailureFreesTheWorkLists) {
    plorwin_test::RegionFixture r;
    r.Rect(0, 0, 400, 300, 0);
    r.Rect(100, 100, 200, 200, 1);
    r.Rect(250, 50, 350, 250, 1);
    r.Direction(0, 0, 10, 3);
    DECOMPOSE_INPUT in;
    in.Spacing = 4;
    in.Start = tagSunkenPoint::At(0, 0);
    in.End = tagSunkenPoint::At(400, 300);
    auto run = [&] {
        FILL_DECOMPOSITION d;
        g_DecomposeRegion(kDecomposeTatami, r.region, r.points, in, d);
        SEWING_ORDER so;
        g_OrderGroups(d.Groups, d.NearStart, d.NearEnd, so.Order, so.Root, 4);
        g_BuildGroupConnections(so.Root, d.NearStart, so.Connections, d.Groups, so.Order);
        return d.Groups.Count;
    };

    // A first run lets the point and node pools take the one chunk each keeps for its thread.
    run();
    const long before = g_live.load();
    ASSERT_GT(run(), 1);
    ASSERT_EQ(g_live.load(), before);

    // Count the allocations of one run, then fail each of a spread of them.
    long count = 0;
    {
        g_failIn = 1L << 40;
        run();
        count = (1L << 40) - g_failIn.load();
        g_failIn = 0;
    }
    ASSERT_GT(count, 1000);
    for (long k = 1; k < count; k += count / 97 + 1) {
        bool thrown = false;
        const long base = g_live.load();
        g_failIn = k;
        try {
            run();
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        g_failIn = 0;
        EXPECT_TRUE(thrown) << k;
        // Nothing is lost, not even the record being linked in when the failure came.
        EXPECT_EQ(g_live.load(), base) << k;
    }
}

// A tatami underlay pass that fails part way hands back the random switch, the region's Start
// and End and its direction line as they were.
TEST(DecompositionOwner, FailedUnderlayPassRestoresTheRegion) {
    plorwin_test::RegionFixture r;
    r.Rect(0, 0, 200, 100, 0);
    r.Rect(50, 30, 90, 70, 1);
    r.Direction(0, 0, 10, 0);
    r.region.ptMax = dPOINT(200, 100);
    r.region.ptStart = dPOINT(0, 0);
    r.region.ptEnd = dPOINT(200, 100);
    FILL_PARAM fill;
    fill.SetDefaults();
    fill.UnderlayOn = 1;
    fill.Tatami1On = 1;
    fill.Tatami1Spacing = 3.0;
    fill.Tatami1StitchLength = 40;
    fill.Tatami1Angle = 30;
    STITCH_PARAM stitch;
    stitch.SetDefaults();
    auto snapshot = [&] {
        std::vector<double> v;
        for (POSITION p = r.points.GetHeadPosition(); p;) {
            const dPOINT& d = r.points.GetNext(p);
            v.push_back(d.x);
            v.push_back(d.y);
        }
        return v;
    };
    const std::vector<double> before = snapshot();
    auto run = [&] {
        CList<STITCH_PT> out;
        out.AddTail(STITCH_PT(5, 5));
        g_CreateUnderlayOfRegion(r.points, r.region, fill, stitch, out);
        return out.GetCount();
    };
    g_RandomSwitch = 77;
    long count = 0;
    {
        g_failIn = 1L << 40;
        ASSERT_GT(run(), 20);
        count = (1L << 40) - g_failIn.load();
        g_failIn = 0;
    }
    for (long k = 1; k < count; k += count / 53 + 1) {
        const long base = g_live.load();
        g_failIn = k;
        bool thrown = false;
        try {
            run();
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        g_failIn = 0;
        EXPECT_TRUE(thrown) << k;
        EXPECT_EQ(g_live.load(), base) << k;
        EXPECT_EQ(g_RandomSwitch, 77) << k;
        EXPECT_EQ(r.region.ptStart, dPOINT(0, 0)) << k;
        EXPECT_EQ(r.region.ptEnd, dPOINT(200, 100)) << k;
        EXPECT_EQ(snapshot(), before) << k;
    }
    g_RandomSwitch = 0;
}

// A fill that fails part way returns 0 and leaves the caller's list as it was: an empty one is
// built in place and emptied again, one that holds stitches is appended to only at the end.
TEST(DecompositionOwner, FailedFillLeavesTheOutputAsItWas) {
    CTypedPtrList<CObList, CComplexline*> lines;
    auto* l = new CComplexline;
    for (const CTPoint& p : {CTPoint(0, 0), CTPoint(20000, 0), CTPoint(20000, 10000), CTPoint(0, 10000), CTPoint(0, 0)})
        l->m_listPoint.AddTail(p);
    l->m_bClosed = 1;
    l->RecalcBoundRect();
    lines.AddTail(l);
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType fill;
    fill.m_nStitchType = 3;
    CStitchEffect effect;
    CStitchConnectType connect;
    auto run = [&](CList<CStitchPos, CStitchPos>& out) {
        return g_CreateComplexStitch(lines, CTPoint(0, 0), CTPoint(10000, 0), splits, CTPoint(0, 0),
                                     CTPoint(20000, 10000), fill, effect, connect, out);
    };
    CList<CStitchPos, CStitchPos> whole;
    ASSERT_EQ(run(whole), 1);  // the pools take their chunks
    ASSERT_GT(whole.GetCount(), 100);
    long count = 0;
    {
        CList<CStitchPos, CStitchPos> out;
        g_failIn = 1L << 40;
        ASSERT_EQ(run(out), 1);
        count = (1L << 40) - g_failIn.load();
        g_failIn = 0;
    }
    ASSERT_GT(count, 100);
    int failures = 0;
    // A spread over the whole call, and every one of the last allocations (the output's).
    std::vector<long> ks;
    for (long k = 1; k < count; k += count / 41 + 1) ks.push_back(k);
    for (long k = std::max(1L, count - 40); k <= count; ++k) ks.push_back(k);
    for (const long k : ks) {
        for (const bool held : {false, true}) {
            CList<CStitchPos, CStitchPos> out;
            if (held) out.AddTail(CStitchPos(5, 5));
            g_failIn = k;
            const int result = run(out);
            const bool failed = g_failIn.load() == 0;
            g_failIn = 0;
            if (!failed) {  // this run needed fewer allocations
                EXPECT_EQ(result, 1) << k;
                continue;
            }
            ++failures;
            EXPECT_EQ(result, 0) << k;
            ASSERT_EQ(out.GetCount(), held ? 1 : 0) << k;
            if (held) {
                EXPECT_TRUE(out.GetHead() == CStitchPos(5, 5)) << k;
            }
        }
    }
    EXPECT_GT(failures, 60);
    delete lines.RemoveHead();
}
