// The complex fill kernel's own records: the working point, the pointer list that holds it, and
// the segment, line and group records built on those lists. Everything lives for one fill call.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "afx.h"
#include "common/stitchrec.h"
#include "common/tpoint.h"

namespace plorwin {

struct LINKNODE;

// ---- record pools ------------------------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kRecordsPooled = false;  // the address checker sees each record on its own
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kRecordsPooled = false;
#else
inline constexpr bool kRecordsPooled = true;
#endif
#else
inline constexpr bool kRecordsPooled = true;
#endif

// Fixed-size blocks for one record type on one thread. Records are freed on the thread that
// made them (each lives within one fill call); when none is left the pool gives back all but
// its first chunk, so a large fill does not keep its memory. The head of a pool is plain thread
// storage and taking and giving are inline: the kernel makes and frees its points and nodes by
// the ten thousand. The chunks are kept by the library, which also grows and drains the pool.
struct POOL_HEAD {
    void* Free = nullptr;  // freed blocks, each holding the next in its first word
    char* Next = nullptr;  // the untouched rest of the newest chunk
    char* End = nullptr;
    long long Live = 0;
};
inline constexpr std::size_t kPointBlock = 88;  // sizeof(tagSunkenPoint), checked below
inline constexpr std::size_t kNodeBlock = 32;   // sizeof(LINKNODE)
extern constinit thread_local POOL_HEAD g_PointPool [[gnu::tls_model("initial-exec")]];
extern constinit thread_local POOL_HEAD g_NodePool [[gnu::tls_model("initial-exec")]];
extern constinit thread_local POOL_HEAD g_SegmentPool [[gnu::tls_model("initial-exec")]];
extern constinit thread_local POOL_HEAD g_LinePool [[gnu::tls_model("initial-exec")]];
extern constinit thread_local POOL_HEAD g_CellPool [[gnu::tls_model("initial-exec")]];
// A new chunk for the pool; may throw, with nothing counted.
void g_GrowPool(POOL_HEAD& pool, std::size_t block);
// The pool's last record went: all chunks but the first go back.
void g_DrainPool(POOL_HEAD& pool, std::size_t block);

inline void* g_TakeBlock(POOL_HEAD& pool, std::size_t block) {
    if (void* b = pool.Free) {
        pool.Free = *static_cast<void**>(b);
        ++pool.Live;
        return b;
    }
    if (pool.Next == pool.End) [[unlikely]] g_GrowPool(pool, block);
    void* p = pool.Next;
    pool.Next += block;
    ++pool.Live;
    return p;
}
inline void g_GiveBlock(POOL_HEAD& pool, void* p, std::size_t block) {
    *static_cast<void**>(p) = pool.Free;
    pool.Free = p;
    if (--pool.Live == 0) [[unlikely]] g_DrainPool(pool, block);
}
// A class's own new and delete through a pool of blocks of its size.
template <class T>
inline constexpr std::size_t kBlockOf = (sizeof(T) + 7) / 8 * 8;
template <class T>
inline void* g_PoolNew(POOL_HEAD& pool, std::size_t size) {
    if (!kRecordsPooled || size != sizeof(T)) return ::operator new(size);
    return g_TakeBlock(pool, kBlockOf<T>);
}
template <class T>
inline void g_PoolDelete(POOL_HEAD& pool, void* p, std::size_t size) {
    if (!p) return;
    if (!kRecordsPooled || size != sizeof(T)) return ::operator delete(p);
    g_GiveBlock(pool, p, kBlockOf<T>);
}

// The kernel's working point. Three states: constructed (every field zero), reset (the indices
// -1, Side 255, StitchMark 1) and assigned (a full copy).
struct tagSunkenPoint {
    double x = 0.0;
    double y = 0.0;
    BYTE Type = 0;        // attribute taken from a dPOINT's first byte; 7 a doubled cut crossing
    BYTE Kind = 0;        // 0 vertex, 1/2 curve start, 4 kept by short-stitch removal, 6 on a contour
    int Tag = 0;
    int Contour = 0;      // contour of a crossing: 0 outer, n the n-th hole
    int Edge = 0;         // edge of the other polyline that made this crossing
    int Row = 0;
    int CutLine = 0;      // cut line that made the point
    int Segment = 0;      // segment of the point's own polyline that holds the crossing
    LINKNODE* Link = nullptr;  // node of this point's twin in another list
    BYTE Mark = 0;
    BYTE Mark2 = 0;
    int Copy = 0;         // repeat of a run that the point belongs to
    BYTE Side = 0;
    int Number = 0;       // special-vertex number
    BYTE StitchType = 0;  // stitch type; inside the kernel 6 a cut crossing, 10 a row anchor
    BYTE StitchAttr = 0;  // the stitch's function byte (nFuncCode)
    BYTE Function = 0;    // the stitch's attribute code byte (nAttrCode)
    BYTE StitchMark = 0;
    BYTE Level = 0;       // the stitch's level minus one
    BYTE Extra = 0;
    int Deleted = 0;      // 1: every output walk skips the point

    tagSunkenPoint() = default;
    tagSunkenPoint(const tagSunkenPoint&) = default;
    // Made and freed by the thousand within one fill call on one thread: taken from that
    // thread's pool, not one heap allocation each.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
    tagSunkenPoint& operator=(const tagSunkenPoint&) = default;

    void Reset();
    // A reset point at the dPOINT's place with its two bytes as Type and Kind.
    static tagSunkenPoint FromDPoint(const dPOINT& p);
    // A reset point with x, y set.
    static tagSunkenPoint At(double x, double y);
    // The stitch's place and bytes, each byte through its pass rule.
    static tagSunkenPoint FromStitch(const STITCH_PT& s);
    // The stitch made of this point; Type is the stitch type when below 7, else 0.
    STITCH_PT ToStitch() const;
};

// Byte rules between the point and the stitch record.
constexpr BYTE g_PassStitchAttr(BYTE v) {
    switch (v) {
    case 0: case 4: case 7: case 8: case 9: case 10: case 11: case 14: case 15:
    case 17: case 18: case 19: case 28: case 29:
        return v;
    default:
        return 0;
    }
}
constexpr BYTE g_PassFunction(BYTE v, bool fromStitch) {
    if (fromStitch && v == 2) return 12;
    if (v == 0 || v == 3 || v == 5 || v == 6 || v == 12 || v == 13 || (v >= 30 && v <= 55) || v == 70 || v == 80)
        return v;
    return 0;
}
constexpr BYTE g_PassStitchMark(BYTE v) { return (v == 1 || v == 2 || v == 16 || v == 20) ? v : 1; }

// The same rules as tables, for the walks that convert every point.
template <class F>
constexpr std::array<BYTE, 256> g_ByteTable(F f) {
    std::array<BYTE, 256> t{};
    for (int v = 0; v < 256; ++v) t[(size_t)v] = f((BYTE)v);
    return t;
}
inline constexpr std::array<BYTE, 256> kPassStitchAttr = g_ByteTable([](BYTE v) { return g_PassStitchAttr(v); });
inline constexpr std::array<BYTE, 256> kPassFunctionOut = g_ByteTable([](BYTE v) { return g_PassFunction(v, false); });
inline constexpr std::array<BYTE, 256> kPassStitchMark = g_ByteTable([](BYTE v) { return g_PassStitchMark(v); });

// Made for every point placed: inline, field by field (a new field must be set here too).
static_assert(sizeof(tagSunkenPoint) == 88, "tagSunkenPoint::Reset sets every field");
inline void tagSunkenPoint::Reset() {
    x = y = 0.0;
    Type = Kind = 0;
    Tag = Row = 0;
    Contour = Edge = CutLine = Segment = Number = -1;
    Link = nullptr;
    Mark = Mark2 = 0;
    Copy = 0;
    Side = 255;
    StitchType = StitchAttr = Function = 0;
    StitchMark = 1;
    Level = Extra = 0;
    Deleted = 0;
}
inline tagSunkenPoint tagSunkenPoint::At(double px, double py) {
    tagSunkenPoint p;
    p.Reset();
    p.x = px;
    p.y = py;
    return p;
}

// Every output walk makes one of these per point: inline.
inline STITCH_PT tagSunkenPoint::ToStitch() const {
    STITCH_PT s;
    s.x = x;
    s.y = y;
    s.nStitchType = StitchType < 7 ? StitchType : 0;
    s.nFuncCode = kPassStitchAttr[StitchAttr];
    s.nAttrCode = kPassFunctionOut[Function];
    s.nMark = kPassStitchMark[StitchMark];
    s.nLevel = Level < 100 ? (BYTE)(Level + 1) : 0;
    s.nCopy = Extra;
    return s;
}

struct LINKNODE {
    LINKNODE* Prev;
    LINKNODE* Next;
    void* Data;
    int Pos;  // place in the list's index, valid while the index is

    // From the calling thread's pool, as the points.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
};

struct FILL_SEGMENT;
struct FILL_LINE;
struct FILL_GROUP;

// A doubly linked list of records held by pointer. It never owns its records: the removal that
// the caller picks says which record type it frees. Every insertion or removal invalidates the
// index; algorithms that address nodes by number rebuild it first.
struct LINKLIST {
    LINKNODE* Head = nullptr;
    LINKNODE* Tail = nullptr;
    int Count = 0;
    std::vector<LINKNODE*> Index;
    BYTE IndexValid = 0;

    LINKLIST() = default;
    ~LINKLIST();
    LINKLIST(const LINKLIST&) = delete;
    LINKLIST& operator=(const LINKLIST&) = delete;

    LINKNODE* AddTail(void* data);
    LINKNODE* AddHead(void* data);
    // A null node inserts nothing and returns null.
    LINKNODE* InsertAfter(LINKNODE* node, void* data);
    LINKNODE* InsertBefore(LINKNODE* node, void* data);
    // The same for a record the caller owns: the list takes it once its node is made, so a
    // failed allocation (or a null node) frees the record instead of losing it.
    template <class T, class D>
    LINKNODE* AddTail(std::unique_ptr<T, D> data) {
        return Adopt(AddTail(static_cast<void*>(data.get())), data);
    }
    template <class T, class D>
    LINKNODE* AddHead(std::unique_ptr<T, D> data) {
        return Adopt(AddHead(static_cast<void*>(data.get())), data);
    }
    template <class T, class D>
    LINKNODE* InsertAfter(LINKNODE* node, std::unique_ptr<T, D> data) {
        return Adopt(InsertAfter(node, static_cast<void*>(data.get())), data);
    }
    template <class T, class D>
    LINKNODE* InsertBefore(LINKNODE* node, std::unique_ptr<T, D> data) {
        return Adopt(InsertBefore(node, static_cast<void*>(data.get())), data);
    }
    // The data at pos; pos moves on to the next node. Null for a null position.
    void* GetNext(LINKNODE*& pos) const;
    void BuildIndex();
    // Node i through the index, rebuilt first when stale; null when out of range.
    LINKNODE* NodeAt(int i);

    // Unlinks and frees one node, not its data.
    void RemoveNode(LINKNODE* node);
    // Unlinks one node and frees it with its point.
    void RemoveNodeAndPoint(LINKNODE* node);
    // Finds the first node holding the point, frees both.
    void RemovePoint(tagSunkenPoint* point);

    void RemoveAll();
    void RemoveAllPoints();
    void RemoveAllSegments();
    void RemoveAllLines();
    void RemoveAllCells();
    void RemoveAllPaths();
    void RemoveAllGroups();
    void Free();

private:
    LINKNODE* NewNode(void* data);
    template <class T, class D>
    static LINKNODE* Adopt(LINKNODE* n, std::unique_ptr<T, D>& data) {
        if (n) data.release();
        return n;
    }
    template <class T>
    void RemoveAllAndDelete();
};

template <class T>
inline T* DataOf(const LINKNODE* n) {
    return n ? static_cast<T*>(n->Data) : nullptr;
}
inline tagSunkenPoint* PointOf(const LINKNODE* n) { return DataOf<tagSunkenPoint>(n); }

static_assert(sizeof(tagSunkenPoint) == kPointBlock && sizeof(LINKNODE) == kNodeBlock, "pool blocks fit the records");
inline void* tagSunkenPoint::operator new(std::size_t size) {
    if (!kRecordsPooled || size != kPointBlock) return ::operator new(size);
    return g_TakeBlock(g_PointPool, kPointBlock);
}
inline void tagSunkenPoint::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (!kRecordsPooled || size != kPointBlock) return ::operator delete(p);
    g_GiveBlock(g_PointPool, p, kPointBlock);
}
inline void* LINKNODE::operator new(std::size_t size) {
    if (!kRecordsPooled || size != kNodeBlock) return ::operator new(size);
    return g_TakeBlock(g_NodePool, kNodeBlock);
}
inline void LINKNODE::operator delete(void* p, std::size_t size) {
    if (!p) return;
    if (!kRecordsPooled || size != kNodeBlock) return ::operator delete(p);
    g_GiveBlock(g_NodePool, p, kNodeBlock);
}

// Every point placed goes through these: inline.
inline LINKNODE* LINKLIST::NewNode(void* data) {
    // One allocation per element: the cutting walks keep node pointers across insertions.
    LINKNODE* n = new LINKNODE{};
    n->Data = data;
    return n;
}

inline LINKNODE* LINKLIST::AddTail(void* data) {
    IndexValid = 0;
    LINKNODE* n = NewNode(data);
    n->Prev = Tail;
    if (Tail) Tail->Next = n; else Head = n;
    Tail = n;
    ++Count;
    return n;
}

inline LINKNODE* LINKLIST::InsertAfter(LINKNODE* node, void* data) {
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

// A run of a point list from First to Last inclusive; it does not own the points.
struct FILL_SEGMENT {
    LINKNODE* First = nullptr;
    LINKNODE* Last = nullptr;
    BYTE Kind = 0;
    int CutLine = 0;
    int Piece = 0;
    BYTE Valid = 1;
    // Made and freed by the thousand within one fill call, as the points.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
};

// One fill row or travel line over a point list.
struct FILL_LINE {
    LINKNODE* First = nullptr;
    LINKNODE* Last = nullptr;
    BYTE Kind = 0;  // 0 row, 2 ends on its last point even when deleted, 7 stitch type 4, 8 inner points only
    BYTE Forward = 1;
    int CutLine = 0;
    int Piece = 0;
    int RowPiece = 0;
    BYTE LeadIn = 0;
    int EntryHole = 0;
    int ExitHole = 0;
    // Made and freed by the thousand within one fill call, as the points.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
};

// A cell of a group's link lists: the group-list node of another group.
struct LINK_CELL {
    LINKNODE* Group = nullptr;
    // Made and freed by the thousand within one fill call, as the points.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
};

inline void* FILL_SEGMENT::operator new(std::size_t size) { return g_PoolNew<FILL_SEGMENT>(g_SegmentPool, size); }
inline void FILL_SEGMENT::operator delete(void* p, std::size_t size) { g_PoolDelete<FILL_SEGMENT>(g_SegmentPool, p, size); }
inline void* FILL_LINE::operator new(std::size_t size) { return g_PoolNew<FILL_LINE>(g_LinePool, size); }
inline void FILL_LINE::operator delete(void* p, std::size_t size) { g_PoolDelete<FILL_LINE>(g_LinePool, p, size); }
inline void* LINK_CELL::operator new(std::size_t size) { return g_PoolNew<LINK_CELL>(g_CellPool, size); }
inline void LINK_CELL::operator delete(void* p, std::size_t size) { g_PoolDelete<LINK_CELL>(g_CellPool, p, size); }

// The other groups that touch one hole with their first row.
struct HOLE_PATH {
    int Hole = 0;
    LINKLIST Groups;  // of LINK_CELL
};

// A region piece filled row by row without a jump. It owns its lists' nodes; the records in
// them are freed by the caller (g_FreeGroupRecords) before the group is destroyed.
struct FILL_GROUP {
    int Number = 0;
    LINKLIST Points;  // the two ends of every row, in row order
    LINKLIST Rows;    // FILL_SEGMENT over Points
    int Spare = 0;
    LINKLIST EdgeA;   // closed outline of the group
    LINKLIST EdgeB;   // mid path
    tagSunkenPoint Corners[8];
    LINKLIST Prev;    // LINK_CELL of predecessor groups
    LINKLIST Next;    // LINK_CELL of successor groups
    LINKLIST Links;   // LINK_CELL
    LINKLIST HolePaths;  // HOLE_PATH
    BYTE Visited = 0;
    int Stage = 0;
    BYTE TouchesHole = 0;

    FILL_GROUP();
    ~FILL_GROUP();
    FILL_GROUP(const FILL_GROUP&) = delete;
    FILL_GROUP& operator=(const FILL_GROUP&) = delete;
};

void g_InitGroupEdges(FILL_GROUP& g);
// Frees every record the group's lists hold (points, rows, cells, hole paths), not the group.
void g_FreeGroupRecords(FILL_GROUP& g);

// Three points: a line's start, end and a third point, or a box's corners and centre.
struct POINT_TRIPLE {
    tagSunkenPoint Point[3];
};
void g_InitPointTriple(POINT_TRIPLE& t);

// The hole-list array: one point list per hole contour, made with new[] by the engine.
void g_DeleteHoleListArray(LINKLIST*& holes);

}  // namespace plorwin
