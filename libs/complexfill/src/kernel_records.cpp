/*
 * Backs the kernel's records with per-thread block pools and implements the pointer lists built on
 * them. When a pool head runs out it gets a further chunk here, and when its last block is given
 * back the pool shrinks to its first chunk. List edits keep links, ends and count in step and mark
 * the number index stale, so the next lookup by number rebuilds it. Freeing nodes and freeing the
 * records they point to are separate matters: the caller must pick the removal that matches the
 * stored type.
 */
#include "kernel_records.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>

#include "common/stitchrec.h"

namespace plorwin {

namespace {

// The chunks of one pool on one thread. They go at the thread's end when no record is left.
struct POOL_CHUNKS {
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kFirst = 256;
    static constexpr std::size_t kLargest = 16384;

    POOL_HEAD& Head;
    std::vector<char*> Chunks;
    std::size_t LastBlocks = 0;

    explicit POOL_CHUNKS(POOL_HEAD& head) : Head(head) {}
    // With records still live the chunks are left allocated, since freeing them would leave those
    // records dangling.
    ~POOL_CHUNKS() {
        if (Head.Live == 0) {
            Release(0);
            Head = POOL_HEAD();
        }
    }
    POOL_CHUNKS(const POOL_CHUNKS&) = delete;
    POOL_CHUNKS& operator=(const POOL_CHUNKS&) = delete;

    void Release(std::size_t keep) {
        while (Chunks.size() > keep) {
            ::operator delete(Chunks.back(), std::align_val_t(kAlign));
            Chunks.pop_back();
        }
        // Growth restarts from the first chunk's size: after a drain the next chunk has 512
        // blocks.
        LastBlocks = Chunks.empty() ? 0 : kFirst;
    }
};

POOL_CHUNKS& ChunksOf(POOL_HEAD& pool) {
    // Built on a thread's first call, so each entry binds to that thread's own heads.
    thread_local POOL_CHUNKS points(g_PointPool), nodes(g_NodePool), segments(g_SegmentPool), lines(g_LinePool),
        cells(g_CellPool);
    if (&pool == &g_PointPool) return points;
    if (&pool == &g_NodePool) return nodes;
    if (&pool == &g_SegmentPool) return segments;
    return &pool == &g_LinePool ? lines : cells;
}

}  // namespace

constinit thread_local POOL_HEAD g_PointPool;
constinit thread_local POOL_HEAD g_NodePool;
constinit thread_local POOL_HEAD g_SegmentPool;
constinit thread_local POOL_HEAD g_LinePool;
constinit thread_local POOL_HEAD g_CellPool;

void g_GrowPool(POOL_HEAD& pool, std::size_t block) {
    POOL_CHUNKS& c = ChunksOf(pool);
    // Chunks run 256, 512, 1024 and so on up to 16384 blocks, then stay at that size.
    const std::size_t blocks = c.Chunks.empty() ? POOL_CHUNKS::kFirst : std::min(POOL_CHUNKS::kLargest, c.LastBlocks * 2);
    // Room for the pointer is made first, so push_back cannot throw and lose the new chunk.
    c.Chunks.reserve(c.Chunks.size() + 1);
    auto* chunk = static_cast<char*>(::operator new(blocks * block, std::align_val_t(POOL_CHUNKS::kAlign)));
    c.Chunks.push_back(chunk);
    c.LastBlocks = blocks;
    pool.Next = chunk;
    pool.End = chunk + blocks * block;
}

void g_DrainPool(POOL_HEAD& pool, std::size_t block) {
    POOL_CHUNKS& c = ChunksOf(pool);
    c.Release(1);
    // The free list threads through the chunks just released, so it is dropped and the first chunk
    // is handed out afresh from its start.
    pool.Free = nullptr;
    pool.Next = c.Chunks.empty() ? nullptr : c.Chunks.front();
    pool.End = c.Chunks.empty() ? nullptr : c.Chunks.front() + POOL_CHUNKS::kFirst * block;
}

// ---- tagSunkenPoint ----------------------------------------------------------------------

tagSunkenPoint tagSunkenPoint::FromDPoint(const dPOINT& d) {
    tagSunkenPoint p = At(d.x, d.y);
    p.Type = d.bSelect;
    p.Kind = d.nType;
    return p;
}

tagSunkenPoint tagSunkenPoint::FromStitch(const STITCH_PT& s) {
    tagSunkenPoint p = At(s.x, s.y);
    p.StitchType = s.nStitchType;
    p.StitchAttr = g_PassStitchAttr(s.nFuncCode);
    p.Function = g_PassFunction(s.nAttrCode, true);
    p.StitchMark = g_PassStitchMark(s.nMark);
    // Level 0 wraps to 255, which ToStitch turns back into 0; level 1 is held as 0 and returns as
    // 1.
    p.Level = (BYTE)(s.nLevel - 1);
    p.Extra = s.nCopy;
    return p;
}

// ---- LINKLIST ----------------------------------------------------------------------------

LINKLIST::~LINKLIST() { Free(); }

LINKNODE* LINKLIST::AddHead(void* data) {
    IndexValid = 0;
    LINKNODE* n = NewNode(data);
    n->Next = Head;
    if (Head) Head->Prev = n; else Tail = n;
    Head = n;
    ++Count;
    return n;
}

LINKNODE* LINKLIST::InsertBefore(LINKNODE* node, void* data) {
    IndexValid = 0;
    if (!node) return nullptr;
    LINKNODE* n = NewNode(data);
    n->Next = node;
    n->Prev = node->Prev;
    if (node->Prev) node->Prev->Next = n; else Head = n;
    node->Prev = n;
    ++Count;
    return n;
}

// The position moves on before the caller sees the record, so the node just passed may be removed.
// A node with null data also yields null, so test pos for the end.
void* LINKLIST::GetNext(LINKNODE*& pos) const {
    if (!pos) return nullptr;
    void* d = pos->Data;
    pos = pos->Next;
    return d;
}

void LINKLIST::BuildIndex() {
    Index.assign((size_t)Count, nullptr);
    int i = 0;
    for (LINKNODE* n = Head; n && i < Count; n = n->Next, ++i) {
        // A node without data still uses up a number but leaves its slot null: for data A, null, C
        // the slots are node 0, null, node 2, and NodeAt(1) gives null.
        if (n->Data) {
            Index[(size_t)i] = n;
            n->Pos = i;
        }
    }
    IndexValid = 1;
}

LINKNODE* LINKLIST::NodeAt(int i) {
    if (!IndexValid) BuildIndex();
    if (i < 0 || i >= (int)Index.size()) return nullptr;
    return Index[(size_t)i];
}

// The node must belong to this list, because its neighbours, the list's ends and Count are all
// changed on that assumption.
void LINKLIST::RemoveNode(LINKNODE* node) {
    IndexValid = 0;
    if (!node) return;
    if (node->Prev) node->Prev->Next = node->Next; else Head = node->Next;
    if (node->Next) node->Next->Prev = node->Prev; else Tail = node->Prev;
    delete node;
    --Count;
}

void LINKLIST::RemoveNodeAndPoint(LINKNODE* node) {
    if (node) delete PointOf(node);
    RemoveNode(node);
}

void LINKLIST::RemovePoint(tagSunkenPoint* point) {
    IndexValid = 0;
    for (LINKNODE* n = Head; n; n = n->Next) {
        if (n->Data == point) {
            RemoveNodeAndPoint(n);
            // The walk must stop here, as n has been freed.
            return;
        }
    }
}

template <class T>
void LINKLIST::RemoveAllAndDelete() {
    // Blocks go straight back to the pools without running destructors, which is sound because
    // points and nodes have trivial ones.
    if constexpr (kRecordsPooled && std::is_same_v<T, tagSunkenPoint>) {
        // Long point lists: both pools looked up once.
        POOL_HEAD& points = g_PointPool;
        POOL_HEAD& nodes = g_NodePool;
        for (LINKNODE* n = Head; n;) {
            LINKNODE* next = n->Next;
            // Unlike operator delete, g_GiveBlock does not check for null.
            if (n->Data) g_GiveBlock(points, n->Data, kPointBlock);
            g_GiveBlock(nodes, n, kNodeBlock);
            n = next;
        }
        Head = Tail = nullptr;
        Count = 0;
        IndexValid = 0;
        return;
    }
    for (LINKNODE* n = Head; n;) {
        LINKNODE* next = n->Next;
        delete static_cast<T*>(n->Data);
        delete n;
        n = next;
    }
    Head = Tail = nullptr;
    Count = 0;
    IndexValid = 0;
}

void LINKLIST::RemoveAll() {
    for (LINKNODE* n = Head; n;) {
        LINKNODE* next = n->Next;
        delete n;
        n = next;
    }
    Head = Tail = nullptr;
    Count = 0;
    // The index vector keeps its capacity for reuse; Free gives that up too.
    IndexValid = 0;
}

void LINKLIST::RemoveAllPoints() { RemoveAllAndDelete<tagSunkenPoint>(); }
void LINKLIST::RemoveAllSegments() { RemoveAllAndDelete<FILL_SEGMENT>(); }
void LINKLIST::RemoveAllLines() { RemoveAllAndDelete<FILL_LINE>(); }
void LINKLIST::RemoveAllCells() { RemoveAllAndDelete<LINK_CELL>(); }
// A hole path's own cell list goes with it (its destructor frees the nodes); the cells are
// freed here first.
void LINKLIST::RemoveAllPaths() {
    for (LINKNODE* n = Head; n; n = n->Next) {
        if (auto* p = DataOf<HOLE_PATH>(n)) p->Groups.RemoveAllCells();
    }
    RemoveAllAndDelete<HOLE_PATH>();
}
void LINKLIST::RemoveAllGroups() { RemoveAllAndDelete<FILL_GROUP>(); }

void LINKLIST::Free() {
    RemoveAll();
    Index.clear();
    Index.shrink_to_fit();
}

// ---- groups and the rest -----------------------------------------------------------------

void g_InitGroupEdges(FILL_GROUP& g) {
    // Only the nodes go; points still held by the edges must be freed beforehand or be reachable
    // elsewhere.
    g.EdgeA.RemoveAll();
    g.EdgeB.RemoveAll();
    // Corners return to the constructed state, not the reset one: Contour is 0 rather than -1 and
    // Side 0 rather than 255.
    for (tagSunkenPoint& c : g.Corners) c = tagSunkenPoint();
}

FILL_GROUP::FILL_GROUP() { g_InitGroupEdges(*this); }

// The member lists free their nodes in reverse order of declaration: HolePaths, Links, Next,
// Prev, EdgeB, EdgeA, Rows, Points.
FILL_GROUP::~FILL_GROUP() = default;

void g_FreeGroupRecords(FILL_GROUP& g) {
    g.Points.RemoveAllPoints();
    // The segments now refer to freed Points nodes, but deleting a segment never follows First or
    // Last.
    g.Rows.RemoveAllSegments();
    g.EdgeA.RemoveAllPoints();
    g.EdgeB.RemoveAllPoints();
    g.Prev.RemoveAllCells();
    g.Next.RemoveAllCells();
    g.Links.RemoveAllCells();
    g.HolePaths.RemoveAllPaths();
}

void g_InitPointTriple(POINT_TRIPLE& t) {
    for (tagSunkenPoint& p : t.Point) p = tagSunkenPoint();
}

void g_DeleteHoleListArray(LINKLIST*& holes) {
    // Each list's destructor frees its nodes but not their points, so those must be freed first.
    // Null is accepted, and clearing the caller's pointer makes a repeated call harmless.
    delete[] holes;
    holes = nullptr;
}

}  // namespace plorwin
