// The decomposition's work lists belong to one owner: an allocation failure anywhere in the
// decomposition still frees them. Allocations are counted (and made to fail on request) by
// replacing the global operator new of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "region_fixture.h"
#include "scanlines.h"
#include "sewingorder.h"

namespace {
std::atomic<long> g_live{0};
std::atomic<long> g_failIn{0};  // 0: never; n: the n-th allocation from now fails

void* Allocate(std::size_t n) {
    if (g_failIn.load() > 0 && g_failIn.fetch_sub(1) == 1) throw std::bad_alloc();
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    ++g_live;
    return p;
}
void Release(void* p) {
    if (!p) return;
    --g_live;
    std::free(p);
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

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
        // At most the record being linked in when the failure came is lost, never the lists.
        EXPECT_LE(g_live.load() - base, 8) << k;
    }
}
