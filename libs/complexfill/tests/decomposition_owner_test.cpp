// The decomposition's work lists belong to one owner, and every fill engine holds each record
// until a list owns it: an allocation failure anywhere still frees them all. Allocations are
// counted (and made to fail on request) by replacing the global operator new of this test program.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "common/kernelguard.h"
#include "common/stitchparam.h"
#include "common/stitchpoly.h"
#include "complex_entry.h"
#include "complex_region.h"
#include "fendral/libraryfiles.h"
#include "fixed_tatami_seed.h"
#include "library_frame.h"
#include "plorwin/complexfill.h"
#include "region_fixture.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "star_shapes.h"
#include "underlay.h"

namespace {
std::atomic<long> g_live{0};
std::atomic<long> g_failIn{0};  // 0: never; n: the n-th allocation from now fails
std::atomic<bool> g_failChunks{true};  // false: the over-aligned forms never fail on request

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
// The polygon clipping library catches every exception inside its own work and answers with
// no paths, at times leaking its records: a failure injected there is swallowed, which no fill of
// ours can see or mend. Such runs are told apart by where the failing allocation was asked for.
std::atomic<bool> g_failedInClipper{false};
bool CalledFromClipper() {
    void* frames[64];
    const int n = backtrace(frames, 64);
    for (int i = 0; i < n; ++i) {
        Dl_info info;
        if (dladdr(frames[i], &info) && info.dli_fname && std::strstr(info.dli_fname, "polyclipping")) return true;
    }
    return false;
}
void* Allocate(std::size_t n, std::size_t align = 0) {
    const bool mayFail = align == 0 || g_failChunks.load();
    if (mayFail && g_failIn.load() > 0 && g_failIn.fetch_sub(1) == 1) {
        g_failedInClipper = CalledFromClipper();
        throw std::bad_alloc();
    }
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
    in.Spacing = 1;  // rows enough for a few hundred allocations besides the pools' records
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
    ASSERT_GT(count, 150);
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
    // The record pools' chunks don't fail and a first run lets each pool take the one it keeps, so
    // every run asks for the same allocations and a lost record shows as a chunk still taken.
    struct ChunksNeverFail {
        ChunksNeverFail() { g_failChunks = false; }
        ~ChunksNeverFail() { g_failChunks = true; }
    } chunks;
    ASSERT_GT(run(), 20);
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
        g_failedInClipper = false;
        bool thrown = false;
        try {
            run();
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        g_failIn = 0;
        if (g_failedInClipper) continue;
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
            g_failedInClipper = false;
            const int result = run(out);
            const bool failed = g_failIn.load() == 0;
            g_failIn = 0;
            if (g_failedInClipper) continue;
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

namespace {

// A program folder with the pattern and motif files the fills read, for the length of a test.
class LibraryFolder {
public:
    LibraryFolder() {
        m_root = std::filesystem::temp_directory_path() / ("plorwin_owner_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "pattern");
        std::filesystem::create_directories(m_root / "theme" / "default");
        AfxSetProgramFolderOverride(CString::FromUtf8(m_root.string()));
        CTypedPtrList<CObList, CDefinedSplit*> pattern;
        auto* diamond = new CDefinedSplit;
        for (CTPoint p : {CTPoint(0, 500), CTPoint(500, 0), CTPoint(1000, 500), CTPoint(500, 1000)})
            diamond->m_listPoint.AddTail(p);
        diamond->m_bClosed = 1;
        pattern.AddTail(diamond);
        g_CreatePatternFile(pattern, L"Arrow");
        while (!pattern.IsEmpty()) delete pattern.RemoveHead();
        CList<CStitchPos, CStitchPos> motif;
        for (CTPoint p : {CTPoint(0, 0), CTPoint(300, 500), CTPoint(600, 0), CTPoint(900, 400), CTPoint(1000, 0)})
            motif.AddTail(CStitchPos(p.x, p.y));
        g_CreateMotifFile(motif, L"default", L"motif001");
    }
    ~LibraryFolder() {
        AfxSetProgramFolderOverride(CString());
        std::filesystem::remove_all(m_root);
    }

private:
    std::filesystem::path m_root;
};

struct FillCase {
    const char* name;
    int type;
    int variant;   // the fill's own choice: tatami offset style, grid drop type or pattern mode
    int underlay;  // underlay layer type, -1 none
    bool extras;   // user split line, ragged row ends and pull compensation
};

// One fill engine's call with its work records made as the export makes them, the underlay's
// inset region included, so that only the engine runs under the failure.
struct EngineCall {
    plorwin_test::Outlines lines, inset;
    CList<dPOINT> outline, outline2;
    FILL_REGION region, region2;
    FILL_PARAM param;
    STITCH_PARAM stitch;
    FILL_ENGINE engine = nullptr;

    explicit EngineCall(const FillCase& c) {
        lines.AddTail(plorwin_test::Outline(plorwin_test::Rectangle(0, 0, 12000, 8000), 0));
        lines.AddTail(plorwin_test::Outline(plorwin_test::Rectangle(4000, 3000, 7000, 5000), 1));
        const CTPoint dirStart(0, 0), dirEnd(10000, 3000), start(0, 0), end(12000, 8000);
        plorwin::g_PrepareComplexRegion(lines, outline, dirStart, dirEnd, start, end, region);
        CStitchFillType fill;
        fill.m_nStitchType = c.type;
        fill.m_Satin.m_nRepeatCount = 3;
        fill.m_Satin.m_bAutoSplit = 1;
        fill.m_Satin.m_nSplitLength = 300;
        fill.m_Tatami.m_nReturnKind = 2;
        fill.m_Tatami.m_nOffsetMode = (BYTE)c.variant;
        fill.m_Tatami.m_nRandomFactor = c.variant == 3 ? 30 : 0;
        fill.m_Grid.m_nDropType = (BYTE)c.variant;
        fill.m_Texture.m_nPatternMode = c.variant;
        fill.m_Motif.m_nWidth = fill.m_Motif.m_nHSpacing = 300;
        fill.m_Motif.m_nHeight = fill.m_Motif.m_nVSpacing = 200;
        fill.m_Motif.m_nHArrange = 2;
        CStitchEffect effect;
        if (c.underlay >= 0) {
            CEffectUnderlayLayer& layer = effect.m_Underlay.m_Layer[0];
            layer.m_bUse = 1;
            layer.m_nType = c.underlay;
            plorwin::g_OffsetComplexLines(lines, inset, layer.m_nEdgeDist1 * 10.0);
            plorwin::g_PrepareComplexRegion(inset, outline2, dirStart, dirEnd, start, end, region2);
        }
        if (c.extras) {
            effect.m_DefSplit.m_bUse = 1;
            effect.m_Sawtooth.m_bUse = 1;
            effect.m_Compensate.m_bUse = 1;
        }
        param.SetDefaults();
        stitch.SetDefaults();
        plorwin::g_CopyEffectToFillParam(effect, param);
        if (c.extras) {
            CList<CTPoint, CTPoint> split;
            for (CTPoint p : {CTPoint(-1000, 1000), CTPoint(6000, 6000), CTPoint(13000, 2000)}) split.AddTail(p);
            auto* line = new GROUPLINE;
            param.lstUserSplits.AddTail(line);
            g_CTPointListToDPointList(split, line->lstPoints);
        }
        if (!plorwin::g_CopyFillToStitchParam(fill, stitch)) return;
        if (c.type == 9) plorwin::g_LoadMotifStitches(fill.m_Motif, stitch);
        if (c.type == 10) plorwin::g_LoadSplitSet(fill.m_Texture.m_strPattern, stitch.stPattern, false);
        if (c.type == 11) stitch.GridTwoPasses = 0;  // the single pass of the straight line
        engine = plorwin::g_FindFillEngine(stitch.bKind);
    }
    long Run() {
        g_KernelSrand(1);  // the random fills draw the same numbers every run
        CList<STITCH_PT> stitches;
        engine(outline, region, outline2, region2, param, stitch, stitches);
        return (long)stitches.GetCount();
    }
};

}  // namespace

// Every fill engine that lays its rows over the kernel's records, with the passes that add
// points to finished rows: an allocation failure anywhere loses nothing, not even a record made
// and not yet linked.
TEST(DecompositionOwner, FailedFillsLoseNothing) {
    const FillCase cases[] = {
        {"satin", 1, 0, -1, true},
        {"zigzag over a zigzag underlay", 2, 0, 1, false},
        {"tatami one way", 3, 0, -1, true},
        {"tatami on needle lines", 3, 1, 4, false},
        {"tatami on pattern lines", 3, 2, -1, false},
        {"tatami at random", 3, 3, 5, false},
        {"E-stitch", 4, 0, 3, true},
        {"grid at the stitch length", 6, 0, -1, false},
        {"grid at the crossings", 6, 1, -1, false},
        {"grid between the crossings", 6, 2, 2, false},
        {"motif", 9, 0, -1, false},
        {"pattern split", 10, 1, -1, true},
        {"straight line", 11, 0, -1, false},
        {"simple towel", 14, 0, -1, false},
    };
    LibraryFolder folder;
    const plorwin_test::FixedTatamiSeed seed;  // every run of a fill draws the same lengths
    // Only the records fail, not the chunks the record pools take (over-aligned): a pool gives
    // its chunks back once no record is left, so a point or node lost in a failed run shows as
    // the pool's chunks still taken. The sanitizer build has no pools and counts every record.
    struct ChunksNeverFail {
        ChunksNeverFail() { g_failChunks = false; }
        ~ChunksNeverFail() { g_failChunks = true; }
    } chunks;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineCall call(c);
        ASSERT_TRUE(call.engine);
        // A first run lets the record pools take the chunk each keeps for its thread.
        const long stitches = call.Run();
        ASSERT_GT(stitches, 50);
        long count = 0;
        {
            const long before = g_live.load();
            g_failIn = 1L << 40;
            ASSERT_EQ(call.Run(), stitches);
            count = (1L << 40) - g_failIn.load();
            g_failIn = 0;
            ASSERT_EQ(g_live.load(), before);
        }
        for (long k = 1; k < count; k += count / 34 + 1) {
            const long base = g_live.load();
            g_failIn = k;
            g_failedInClipper = false;
            try {
                call.Run();
            } catch (const std::bad_alloc&) {
            }
            g_failIn = 0;
            if (g_failedInClipper) continue;
            EXPECT_EQ(g_live.load(), base) << k << " of " << count;
        }
    }
}
