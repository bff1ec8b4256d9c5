#include "kernel_records.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>

#include "common/stitchrec.h"

namespace plorwin {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the address checker sees each record on its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// Fixed-size blocks for one record type on one thread. Records are freed on the thread that
// made them (each lives within one fill call); when none is left the pool gives back all but
// its first chunk, so a large fill does not keep its memory.
template <std::size_t Size>
class BLOCK_POOL {
public:
    ~BLOCK_POOL() {
        if (m_live == 0) Release(0);
    }
    void* Take() {
        if (m_free) {
            FREE_BLOCK* b = m_free;
            m_free = b->Next;
            ++m_live;
            return b;
        }
        if (m_next == m_end) [[unlikely]] Grow();  // may throw: nothing is counted yet
        void* p = m_next;
        m_next += kBlock;
        ++m_live;
        return p;
    }
    void Give(void* p) {
        auto* b = static_cast<FREE_BLOCK*>(p);
        b->Next = m_free;
        m_free = b;
        if (--m_live == 0) [[unlikely]] Drain();
    }

private:
    struct FREE_BLOCK {
        FREE_BLOCK* Next;
    };
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kBlock = (std::max(Size, sizeof(FREE_BLOCK)) + 7) / 8 * 8;
    static constexpr std::size_t kFirst = 256;
    static constexpr std::size_t kLargest = 16384;

    // The rare ways, kept out of Take and Give so that theirs stay short.
    [[gnu::noinline]] void Drain() {
        Release(1);
        m_free = nullptr;
        m_next = m_chunks.empty() ? nullptr : m_chunks.front();
        m_end = m_chunks.empty() ? nullptr : m_chunks.front() + kFirst * kBlock;
    }
    [[gnu::noinline]] void Grow() {
        const std::size_t blocks = m_chunks.empty() ? kFirst : std::min(kLargest, m_lastBlocks * 2);
        m_chunks.reserve(m_chunks.size() + 1);
        auto* chunk = static_cast<char*>(::operator new(blocks * kBlock, std::align_val_t(kAlign)));
        m_chunks.push_back(chunk);
        m_lastBlocks = blocks;
        m_next = chunk;
        m_end = chunk + blocks * kBlock;
    }
    void Release(std::size_t keep) {
        while (m_chunks.size() > keep) {
            ::operator delete(m_chunks.back(), std::align_val_t(kAlign));
            m_chunks.pop_back();
        }
        m_lastBlocks = m_chunks.empty() ? 0 : kFirst;
    }

    std::vector<char*> m_chunks;
    FREE_BLOCK* m_free = nullptr;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_lastBlocks = 0;
    long long m_live = 0;
};

template <class T>
BLOCK_POOL<sizeof(T)>& PoolOf() {
    // The library is loaded with the program, never opened later: its few bytes of thread
    // storage can be reached directly.
    [[gnu::tls_model("initial-exec")]] thread_local BLOCK_POOL<sizeof(T)> pool;
    return pool;
}

template <class T>
void* TakeBlock(std::size_t size) {
    if (!kPooled || size != sizeof(T)) return ::operator new(size);
    return PoolOf<T>().Take();
}

template <class T>
void GiveBlock(void* p, std::size_t size) {
    if (!p) return;
    if (!kPooled || size != sizeof(T)) return ::operator delete(p);
    PoolOf<T>().Give(p);
}

}  // namespace

void* tagSunkenPoint::operator new(std::size_t size) { return TakeBlock<tagSunkenPoint>(size); }
void tagSunkenPoint::operator delete(void* p, std::size_t size) { GiveBlock<tagSunkenPoint>(p, size); }
void* LINKNODE::operator new(std::size_t size) { return TakeBlock<LINKNODE>(size); }
void LINKNODE::operator delete(void* p, std::size_t size) { GiveBlock<LINKNODE>(p, size); }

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
    p.Level = (BYTE)(s.nLevel - 1);
    p.Extra = s.nCopy;
    return p;
}

// ---- LINKLIST ----------------------------------------------------------------------------

LINKLIST::~LINKLIST() { Free(); }

LINKNODE* LINKLIST::NewNode(void* data) {
    // One allocation per element: the cutting walks keep node pointers across insertions.
    LINKNODE* n = new LINKNODE{};
    n->Data = data;
    return n;
}

LINKNODE* LINKLIST::AddTail(void* data) {
    IndexValid = 0;
    LINKNODE* n = NewNode(data);
    n->Prev = Tail;
    if (Tail) Tail->Next = n; else Head = n;
    Tail = n;
    ++Count;
    return n;
}

LINKNODE* LINKLIST::AddHead(void* data) {
    IndexValid = 0;
    LINKNODE* n = NewNode(data);
    n->Next = Head;
    if (Head) Head->Prev = n; else Tail = n;
    Head = n;
    ++Count;
    return n;
}

LINKNODE* LINKLIST::InsertAfter(LINKNODE* node, void* data) {
    IndexValid = 0;
    if (!node) return nullptr;
    LINKNODE* n = NewNode(data);
    n->Prev = node;
    n->Next = node->Next;
    if (node->Next) node->Next->Prev = n; else Tail = n;
    node->Next = n;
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
            return;
        }
    }
}

template <class T>
void LINKLIST::RemoveAllAndDelete() {
    if constexpr (kPooled && std::is_same_v<T, tagSunkenPoint>) {
        // Long point lists: both pools looked up once.
        auto& points = PoolOf<tagSunkenPoint>();
        auto& nodes = PoolOf<LINKNODE>();
        for (LINKNODE* n = Head; n;) {
            LINKNODE* next = n->Next;
            if (n->Data) points.Give(n->Data);
            nodes.Give(n);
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
    g.EdgeA.RemoveAll();
    g.EdgeB.RemoveAll();
    for (tagSunkenPoint& c : g.Corners) c = tagSunkenPoint();
}

FILL_GROUP::FILL_GROUP() { g_InitGroupEdges(*this); }

// The member lists free their nodes in reverse order of declaration: HolePaths, Links, Next,
// Prev, EdgeB, EdgeA, Rows, Points.
FILL_GROUP::~FILL_GROUP() = default;

void g_FreeGroupRecords(FILL_GROUP& g) {
    g.Points.RemoveAllPoints();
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
    delete[] holes;
    holes = nullptr;
}

}  // namespace plorwin
