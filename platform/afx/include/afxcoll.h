// The framework's collections with the POSITION interface. CList is a real node list: a
// POSITION stays valid until its own node is removed. The head or tail of an empty list, and a
// position that does not belong to the list, raise the invalid-argument exception.
#pragma once

#include "afxtypes.h"
#include "afxexcept.h"
#include "afxstr.h"
#include "afxobj.h"
#include "afxarchive.h"
#include <cstring>
#include <new>
#include <algorithm>
#include <type_traits>
#include <unordered_map>
#include <functional>
#include <utility>
#include <vector>

// ---- element helpers --------------------------------------------------------------------

// Value elements archive as their raw bytes, as the framework does for plain records.
template <class T>
inline void SerializeElements(CArchive& ar, T* elements, INT_PTR count) {
    // The raw branch stores sizeof(T) bytes per element, padding included, in the machine's own
    // byte order. Changing the fields or alignment of an archived record therefore changes its
    // file format.
    if constexpr (std::is_trivially_copyable_v<T>) {
        if (count <= 0) return;
        if (ar.IsStoring())
            ar.Write(elements, (UINT)(sizeof(T) * (size_t)count));
        else
            ar.ReadExact(elements, (UINT)(sizeof(T) * (size_t)count));
    } else {
        // Records that are not plain bytes archive through their own code.
        (void)ar; (void)elements; (void)count;
        // A type without its own specialisation compiles and works in a collection; it fails only
        // when an element is archived.
        AfxThrowNotSupportedException();
    }
}

// This specialisation has to be declared before any collection of CString uses the template, so it
// stays above the classes.
template <>
inline void SerializeElements<CString>(CArchive& ar, CString* elements, INT_PTR count) {
    for (INT_PTR i = 0; i < count; ++i) {
        if (ar.IsStoring()) ar << elements[i];
        else ar >> elements[i];
    }
}

// How many bytes one stored element needs at least: used to refuse counts that the rest of the
// file cannot hold before anything is allocated.
template <class T> constexpr size_t AfxMinStoredSize() {
    // For elements that are not plain bytes one byte is the lower bound: even an empty string
    // stores its length.
    if constexpr (std::is_trivially_copyable_v<T>) return sizeof(T); else return 1;
}

// The bytes left are divided instead of multiplying the count, which could overflow. With 100
// bytes left and 8-byte elements the limit is 100 / 8 = 12, so a count of 13 raises the
// end-of-file exception.
template <class T> inline void AfxCheckCount(CArchive& ar, ULONGLONG count) {
    if (count > 0 && count > ar.BytesLeft() / AfxMinStoredSize<T>())
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

// CList::Find compares through this function, so a specialisation changes what counts as a match
// there.
template <class T, class A>
inline bool CompareElements(const T* a, const A* b) { return *a == *b; }

// ---- CList ------------------------------------------------------------------------------

// Full-size node blocks of long lists come from a cache that keeps freed blocks in the process:
// handing them back to the system and faulting fresh pages in on the next long list costs far
// more than the list itself.
constexpr size_t AFX_LIST_BLOCK_BYTES = 32 * 1024;
AFX_API void* AfxAllocListBlock();
// Takes only blocks that came from AfxAllocListBlock; CBlock::bPooled records which ones did.
AFX_API void AfxFreeListBlock(void* block);

// A POSITION is the address of a node, and Node() checks its owner before use. That check needs
// the node's block to be alive, so no position may be used after RemoveAll or after the list is
// destroyed.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    // Nodes live in blocks that the list allocates as it grows (like the framework's block size),
    // so long lists cost few allocations. A node's value is built in place while the node is in use;
    // a free node keeps owner null, so a stale position is still refused.
    struct CNode : __POSITION {
        // In a linked node this is the next element; in a free node it is the next link of the
        // free chain.
        CNode* pNext;
        CNode* pPrev;
        const CList* owner;
        // Raw bytes keep a free node without a live value, so TYPE needs no default constructor
        // just to be stored.
        alignas(TYPE) unsigned char storage[sizeof(TYPE)];
        // Valid only while the node is linked. The launder is needed because the value was created
        // by placement new inside a byte array.
        TYPE& Data() { return *std::launder(reinterpret_cast<TYPE*>(storage)); }
    };
    // The alignment makes sizeof(CBlock) a multiple of the node alignment, so the node array can
    // start directly behind the header.
    struct alignas(alignof(CNode)) CBlock {
        CBlock* pNext;
        bool bPooled;
    };
    // With a 16-byte header and 40-byte nodes, for example, this gives (32768 - 16) / 40 = 818. A
    // node too big for a full-size block still gets a count of 1, and kPoolable then keeps its
    // blocks out of the cache.
    static constexpr INT_PTR kMaxNodes =
        std::max<INT_PTR>(1, (INT_PTR)((AFX_LIST_BLOCK_BYTES - sizeof(CBlock)) / sizeof(CNode)));
    static constexpr bool kPoolable = sizeof(CBlock) + sizeof(CNode) <= AFX_LIST_BLOCK_BYTES;

public:
    explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    // The const_cast is needed because AddTail takes a non-const list; it only reads from it.
    CList(const CList& o) : CObject(), m_nBlockSize(o.m_nBlockSize) { AddTail(const_cast<CList*>(&o)); }
    CList& operator=(const CList& o) {
        // Without the self check, RemoveAll would empty the source before it is copied.
        if (this != &o) { RemoveAll(); AddTail(const_cast<CList*>(&o)); }
        return *this;
    }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pHead)->Data(); }
    const TYPE& GetHead() const { return NonEmpty(m_pHead)->Data(); }
    TYPE& GetTail() { return NonEmpty(m_pTail)->Data(); }
    const TYPE& GetTail() const { return NonEmpty(m_pTail)->Data(); }

    TYPE RemoveHead() {
        CNode* n = NonEmpty(m_pHead);
        // The value is moved out first, because FreeNode destroys what is left in the node.
        TYPE v = std::move(n->Data());
        FreeNode(n);
        return v;
    }
    TYPE RemoveTail() {
        CNode* n = NonEmpty(m_pTail);
        TYPE v = std::move(n->Data());
        FreeNode(n);
        return v;
    }

    POSITION AddHead(ARG_TYPE v) { return InsertNode(nullptr, m_pHead, v); }
    POSITION AddTail(ARG_TYPE v) { return InsertNode(m_pTail, nullptr, v); }
    void AddHead(CList* other) {
        if (!other) AfxThrowInvalidArgException();
        // Walk backwards so the other list's order is kept in front of ours.
        std::vector<TYPE> copy;
        // The values are copied before the first insertion, so a list can be put in front of
        // itself: 1, 2 becomes 1, 2, 1, 2.
        copy.reserve((size_t)other->m_nCount);
        for (CNode* n = other->m_pHead; n; n = n->pNext) copy.push_back(n->Data());
        for (auto it = copy.rbegin(); it != copy.rend(); ++it) AddHead(*it);
    }
    void AddTail(CList* other) {
        if (!other) AfxThrowInvalidArgException();
        INT_PTR n = other->m_nCount;  // adding a list to itself doubles it once
        CNode* p = other->m_pHead;
        for (INT_PTR i = 0; i < n && p; ++i, p = p->pNext) AddTail(p->Data());
    }

    void RemoveAll() {
        // Values live inside the blocks, so their destructors run before the blocks go. Only
        // linked nodes hold a value, hence the walk from the head and not over whole blocks.
        if constexpr (!std::is_trivially_destructible_v<TYPE>) {
            for (CNode* n = m_pHead; n; n = n->pNext) n->Data().~TYPE();
        }
        while (m_pBlocks) {
            // The link is read first because the header goes away together with its block.
            CBlock* next = m_pBlocks->pNext;
            if (m_pBlocks->bPooled)
                AfxFreeListBlock(m_pBlocks);
            else
                ::operator delete(static_cast<void*>(m_pBlocks));
            m_pBlocks = next;
        }
        // The free chain must be cleared too: its nodes lay in the blocks just released.
        m_pHead = m_pTail = m_pFree = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    // The position moves on before the element is returned and becomes null after the last one. A
    // caller that kept the old position can remove that node and continue the loop.
    TYPE& GetNext(POSITION& pos) { CNode* n = Node(pos); pos = n->pNext; return n->Data(); }
    const TYPE& GetNext(POSITION& pos) const { CNode* n = Node(pos); pos = n->pNext; return n->Data(); }
    TYPE& GetPrev(POSITION& pos) { CNode* n = Node(pos); pos = n->pPrev; return n->Data(); }
    const TYPE& GetPrev(POSITION& pos) const { CNode* n = Node(pos); pos = n->pPrev; return n->Data(); }
    TYPE& GetAt(POSITION pos) { return Node(pos)->Data(); }
    const TYPE& GetAt(POSITION pos) const { return Node(pos)->Data(); }
    void SetAt(POSITION pos, ARG_TYPE v) { Node(pos)->Data() = v; }
    void RemoveAt(POSITION pos) { FreeNode(Node(pos)); }
    // A null position means the head here and the tail in InsertAfter; neither raises an exception
    // for it.
    POSITION InsertBefore(POSITION pos, ARG_TYPE v) {
        if (!pos) return AddHead(v);
        CNode* n = Node(pos);
        return InsertNode(n->pPrev, n, v);
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE v) {
        if (!pos) return AddTail(v);
        CNode* n = Node(pos);
        return InsertNode(n, n->pNext, v);
    }
    // The search starts behind the given position, so passing the last hit finds the next match.
    // It walks node by node and returns null when nothing matches.
    POSITION Find(ARG_TYPE v, POSITION after = nullptr) const {
        CNode* n = after ? Node(after)->pNext : m_pHead;
        for (; n; n = n->pNext)
            if (CompareElements<TYPE, TYPE>(&n->Data(), &v)) return n;
        return nullptr;
    }
    // The index counts from 0. One out of range gives null, not an exception, and the walk takes
    // index steps from the head.
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0 || index >= m_nCount) return nullptr;
        CNode* n = m_pHead;
        while (index--) n = n->pNext;
        return n;
    }

    // Loading appends to what the list already holds, whereas CArray replaces its contents. Nodes
    // are not contiguous, so elements are archived one at a time.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount((ULONGLONG)m_nCount);
            for (CNode* n = m_pHead; n; n = n->pNext) SerializeElements<TYPE>(ar, &n->Data(), 1);
        } else {
            ULONGLONG count = ar.ReadCount();
            // The count comes from the file, so it is checked against the bytes left before the
            // loop starts to allocate nodes.
            AfxCheckCount<TYPE>(ar, count);
            for (ULONGLONG i = 0; i < count; ++i) {
                TYPE v{};
                SerializeElements<TYPE>(ar, &v, 1);
                AddTail(v);
            }
        }
    }

private:
    CNode* NonEmpty(CNode* n) const {
        if (!n) AfxThrowInvalidArgException();
        return n;
    }
    CNode* Node(POSITION pos) const {
        CNode* n = static_cast<CNode*>(pos);
        // Free nodes have a null owner and nodes of another list a different one, so both are
        // refused along with a null position.
        if (!n || n->owner != this) AfxThrowInvalidArgException();
        return n;
    }
    // Takes a node off the free chain, adding a block when the chain is empty. The node still has
    // no owner and no value; InsertNode supplies both.
    CNode* AllocNode() {
        // With the default block size, a list that only grows gets blocks of 10, 10, 20, 40 nodes
        // and so on, doubling its capacity until a block reaches kMaxNodes.
        if (!m_pFree) {
            // Blocks grow with the list up to one full-size block.
            const size_t k = (size_t)std::clamp<INT_PTR>(m_nCount, std::min(m_nBlockSize, kMaxNodes), kMaxNodes);
            // Cached blocks all have one size, so only a block with the full node count may come
            // from the cache; smaller ones use the ordinary heap.
            const bool pooled = kPoolable && (INT_PTR)k == kMaxNodes;
            void* mem = pooled ? AfxAllocListBlock() : ::operator new(sizeof(CBlock) + k * sizeof(CNode));
            CBlock* b = new (mem) CBlock{m_pBlocks, pooled};
            m_pBlocks = b;
            CNode* nodes = reinterpret_cast<CNode*>(b + 1);
            // Counting down puts the lowest address on top of the free chain, so a new block is
            // handed out in address order and a growing list lies in sequence in memory.
            for (size_t i = k; i-- > 0;) {
                CNode* n = new (&nodes[i]) CNode;
                n->owner = nullptr;
                n->pPrev = nullptr;
                n->pNext = m_pFree;
                m_pFree = n;
            }
        }
        CNode* n = m_pFree;
        m_pFree = n->pNext;
        return n;
    }
    // The node goes on top of the free chain and is the first to be reused, so a position must be
    // dropped once its element is removed.
    void ReleaseNode(CNode* n) {
        n->owner = nullptr;
        n->pPrev = nullptr;
        n->pNext = m_pFree;
        m_pFree = n;
    }
    // Links a new value between two neighbours, where null stands for the end of the list on that
    // side.
    POSITION InsertNode(CNode* prev, CNode* next, ARG_TYPE v) {
        CNode* n = AllocNode();
        try {
            // The value is built before any link changes. If its constructor throws, the node
            // returns to the free chain and the list is as it was.
            new (n->storage) TYPE(v);
        } catch (...) {
            ReleaseNode(n);
            throw;
        }
        n->pNext = next;
        n->pPrev = prev;
        n->owner = this;
        if (prev) prev->pNext = n; else m_pHead = n;
        if (next) next->pPrev = n; else m_pTail = n;
        ++m_nCount;
        return n;
    }
    // The neighbours are joined while the node's links are still intact; ReleaseNode overwrites
    // them and so has to come after.
    void FreeNode(CNode* n) {
        if (n->pPrev) n->pPrev->pNext = n->pNext; else m_pHead = n->pNext;
        if (n->pNext) n->pNext->pPrev = n->pPrev; else m_pTail = n->pPrev;
        n->Data().~TYPE();
        ReleaseNode(n);
        --m_nCount;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
    INT_PTR m_nBlockSize = 10;
    // Chains the unused nodes of all blocks. Blocks are given back only by RemoveAll, so a list
    // that shrinks by single removals keeps its memory for reuse.
    CNode* m_pFree = nullptr;
    CBlock* m_pBlocks = nullptr;
};

// ---- CPtrList, CObList, CTypedPtrList ----------------------------------------------------

// Lists of pointers never delete what they point to.
class CPtrList : public CList<void*, void*> {
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
    // Bare addresses mean nothing in a file, so neither a count nor any element is stored.
    void Serialize(CArchive&) override {}
};

class CObList : public CList<CObject*, CObject*> {
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
    // The count, then each element in the object format.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount((ULONGLONG)GetCount());
            for (POSITION p = GetHeadPosition(); p;) ar.WriteObject(GetNext(p));
        } else {
            ULONGLONG count = ar.ReadCount();
            // An object entry starts with a 16-bit tag and takes at least two bytes: with 10 bytes
            // left, at most 5 objects are accepted.
            AfxCheckCount<char>(ar, count * 2);
            // The loaded objects are appended and belong to the caller, since the list does not
            // delete them.
            for (ULONGLONG i = 0; i < count; ++i) AddTail(ar.ReadObject(nullptr));
        }
    }
};

// A typed face over the base list that adds no data of its own; storage, positions and checks stay
// in BASE_CLASS.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    // The reference lets callers assign to the stored pointer. It reinterprets the base pointer in
    // place without adjusting the address, so over CObList the pointed-to class must have CObject
    // at its start.
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    TYPE& GetNext(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(pos)); }
    TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetNext(pos)); }
    TYPE& GetPrev(POSITION& pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(pos)); }
    TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(pos)); }
    TYPE& GetAt(POSITION pos) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(pos)); }
    TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(BASE_CLASS::GetAt(pos)); }
    void SetAt(POSITION pos, TYPE v) { BASE_CLASS::SetAt(pos, v); }
    POSITION AddHead(TYPE v) { return BASE_CLASS::AddHead(v); }
    POSITION AddTail(TYPE v) { return BASE_CLASS::AddTail(v); }
    void AddHead(CTypedPtrList* other) { BASE_CLASS::AddHead(other); }
    void AddTail(CTypedPtrList* other) { BASE_CLASS::AddTail(other); }
    POSITION InsertBefore(POSITION pos, TYPE v) { return BASE_CLASS::InsertBefore(pos, v); }
    POSITION InsertAfter(POSITION pos, TYPE v) { return BASE_CLASS::InsertAfter(pos, v); }
    // Compares the pointers themselves, not the objects behind them.
    POSITION Find(TYPE v, POSITION after = nullptr) const { return BASE_CLASS::Find(v, after); }
};

// ---- CArray -----------------------------------------------------------------------------

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray& o) : CObject(), m_data(o.m_data) {}
    CArray& operator=(const CArray& o) { m_data = o.m_data; return *this; }

    INT_PTR GetSize() const { return (INT_PTR)m_data.size(); }
    INT_PTR GetCount() const { return (INT_PTR)m_data.size(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // Gives -1 for an empty array, so a loop up to and including it runs zero times.
    INT_PTR GetUpperBound() const { return (INT_PTR)m_data.size() - 1; }
    // Added elements are value-initialised, which means zero for numbers and pointers. The growth
    // step is accepted but ignored, as the vector manages its own capacity.
    void SetSize(INT_PTR n, INT_PTR growBy = -1) {
        (void)growBy;
        if (n < 0) AfxThrowInvalidArgException();
        m_data.resize((size_t)n);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    // Clearing keeps the capacity for later elements; FreeExtra is the call that asks for it to be
    // given back.
    void RemoveAll() { m_data.clear(); }

    TYPE& GetAt(INT_PTR i) { return m_data[Check(i)]; }
    const TYPE& GetAt(INT_PTR i) const { return m_data[Check(i)]; }
    void SetAt(INT_PTR i, ARG_TYPE v) { m_data[Check(i)] = v; }
    TYPE& ElementAt(INT_PTR i) { return m_data[Check(i)]; }
    TYPE& operator[](INT_PTR i) { return m_data[Check(i)]; }
    const TYPE& operator[](INT_PTR i) const { return m_data[Check(i)]; }
    // The pointer holds only until the array grows or is reassigned, as the elements may then
    // move.
    TYPE* GetData() { return m_data.data(); }
    const TYPE* GetData() const { return m_data.data(); }

    // Writing past the end fills the gap with value-initialised elements: index 5 in an array of 2
    // makes the size 6, with 2 to 4 empty.
    void SetAtGrow(INT_PTR i, ARG_TYPE v) {
        if (i < 0) AfxThrowInvalidArgException();
        if ((size_t)i >= m_data.size()) m_data.resize((size_t)i + 1);
        m_data[(size_t)i] = v;
    }
    INT_PTR Add(ARG_TYPE v) { m_data.push_back(v); return (INT_PTR)m_data.size() - 1; }
    // Returns the index of the first appended element, which is the old size.
    INT_PTR Append(const CArray& o) {
        INT_PTR at = GetSize();
        m_data.insert(m_data.end(), o.m_data.begin(), o.m_data.end());
        return at;
    }
    void Copy(const CArray& o) { m_data = o.m_data; }
    void InsertAt(INT_PTR i, ARG_TYPE v, INT_PTR count = 1) {
        if (i < 0 || count < 0) AfxThrowInvalidArgException();
        // An index past the end first extends the array up to it: inserting one element at 4 into
        // an array of 2 gives size 5.
        if ((size_t)i > m_data.size()) m_data.resize((size_t)i);
        m_data.insert(m_data.begin() + i, (size_t)count, v);
    }
    void RemoveAt(INT_PTR i, INT_PTR count = 1) {
        // The whole range has to exist; it is not cut at the end. A count of 0 is accepted for an
        // index up to the size.
        if (i < 0 || count < 0 || (size_t)(i + count) > m_data.size()) AfxThrowInvalidArgException();
        m_data.erase(m_data.begin() + i, m_data.begin() + i + count);
    }

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount((ULONGLONG)m_data.size());
            // This writes the same form as CList: the count, then the elements one by one.
            for (auto& v : m_data) SerializeElements<TYPE>(ar, &v, 1);
        } else {
            ULONGLONG count = ar.ReadCount();
            AfxCheckCount<TYPE>(ar, count);
            // The old contents are dropped only after the count has passed the check, so a refused
            // count leaves the array unchanged.
            m_data.clear();
            m_data.resize((size_t)count);
            for (auto& v : m_data) SerializeElements<TYPE>(ar, &v, 1);
        }
    }

    // Gives the vector itself, so indexing through it bypasses Check.
    std::vector<TYPE>& Vector() { return m_data; }
    const std::vector<TYPE>& Vector() const { return m_data; }

private:
    size_t Check(INT_PTR i) const {
        // The sign is tested first because a negative index would turn into a huge value in the
        // unsigned comparison.
        if (i < 0 || (size_t)i >= m_data.size()) AfxThrowInvalidArgException();
        return (size_t)i;
    }
    std::vector<TYPE> m_data;
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(INT_PTR i) const { return static_cast<TYPE>(BASE_CLASS::GetAt(i)); }
    // As in CTypedPtrList, the stored pointer is reinterpreted in place so that it can be assigned
    // through the reference.
    TYPE& ElementAt(INT_PTR i) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(i)); }
    void SetAt(INT_PTR i, TYPE v) { BASE_CLASS::SetAt(i, v); }
    void SetAtGrow(INT_PTR i, TYPE v) { BASE_CLASS::SetAtGrow(i, v); }
    INT_PTR Add(TYPE v) { return BASE_CLASS::Add(v); }
    void InsertAt(INT_PTR i, TYPE v, INT_PTR n = 1) { BASE_CLASS::InsertAt(i, v, n); }
    TYPE operator[](INT_PTR i) const { return GetAt(i); }
    TYPE& operator[](INT_PTR i) { return ElementAt(i); }
};

class CPtrArray : public CArray<void*, void*> {
public:
    void Serialize(CArchive&) override {}
};
class CObArray : public CArray<CObject*, CObject*> {
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteCount((ULONGLONG)GetSize());
            for (INT_PTR i = 0; i < GetSize(); ++i) ar.WriteObject(GetAt(i));
        } else {
            ULONGLONG count = ar.ReadCount();
            AfxCheckCount<char>(ar, count * 2);
            // Only the pointers are dropped here; objects the array referred to before loading are
            // not deleted.
            RemoveAll();
            for (ULONGLONG i = 0; i < count; ++i) Add(ar.ReadObject(nullptr));
        }
    }
};
typedef CArray<BYTE, BYTE> CByteArray;
typedef CArray<WORD, WORD> CWordArray;
typedef CArray<DWORD, DWORD> CDWordArray;
typedef CArray<UINT, UINT> CUIntArray;
typedef CArray<CString, const CString&> CStringArray;
typedef CList<CString, const CString&> CStringList;

// ---- CMap -------------------------------------------------------------------------------

template <class KEY> struct CMapHash {
    // A key type without std::hash needs its own specialisation, and keys that compare equal must
    // hash alike.
    size_t operator()(const KEY& k) const { return std::hash<KEY>()(k); }
};
template <> struct CMapHash<CString> {
    size_t operator()(const CString& k) const { return std::hash<std::u16string>()(k.Utf16()); }
};
template <> struct CMapHash<CPoint> {
    // Packs x into the high and y into the low 32 bits. The casts through uint32_t stop a negative
    // y from spreading its sign over x: y = -1 fills only the low half.
    size_t operator()(const CPoint& k) const { return std::hash<uint64_t>()(((uint64_t)(uint32_t)k.x << 32) | (uint32_t)k.y); }
};

// The entries live in a list and a hash index maps each key to its position there. This relies on
// list positions staying valid while other entries come and go, and it makes iteration follow
// insertion order. Every change has to keep both members in step.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
    struct Entry { KEY key; VALUE value; };
    struct KeyEq {
        bool operator()(const KEY& a, const KEY& b) const { return a == b; }
    };

public:
    CMap() = default;
    ~CMap() override = default;

    INT_PTR GetCount() const { return m_list.GetCount(); }
    INT_PTR GetSize() const { return m_list.GetCount(); }
    BOOL IsEmpty() const { return m_list.IsEmpty(); }

    // On a miss the caller's value is left untouched.
    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        auto it = m_index.find(key);
        if (it == m_index.end()) return FALSE;
        value = m_list.GetAt(it->second).value;
        return TRUE;
    }
    // A missing key is added with a value-initialised value, so even reading through this operator
    // can grow the map; Lookup does not.
    VALUE& operator[](ARG_KEY key) {
        auto it = m_index.find(key);
        if (it != m_index.end()) return m_list.GetAt(it->second).value;
        // The list entry comes first because the index stores its position.
        POSITION p = m_list.AddTail(Entry{KEY(key), VALUE{}});
        m_index.emplace(KEY(key), p);
        return m_list.GetAt(p).value;
    }
    // An existing key keeps its place in the iteration order; only its value changes.
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return FALSE;
        // The position is read from the index entry, so that entry is erased last.
        m_list.RemoveAt(it->second);
        m_index.erase(it);
        return TRUE;
    }
    void RemoveAll() { m_list.RemoveAll(); m_index.clear(); }
    POSITION GetStartPosition() const { return m_list.GetHeadPosition(); }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
        // The position has already moved on when the copies are made, so the caller may remove the
        // returned key and keep iterating.
        const Entry& e = m_list.GetNext(pos);
        key = e.key;
        value = e.value;
    }
    // Only reserves room in the index; existing entries stay.
    void InitHashTable(UINT size, BOOL = TRUE) { m_index.reserve(size); }

private:
    CList<Entry, const Entry&> m_list;
    std::unordered_map<KEY, POSITION, CMapHash<KEY>, KeyEq> m_index;
};

// Keys are passed as character pointers but converted to CString for the search, so the text is
// compared and not the address.
typedef CMap<CString, const wchar_t*, CString, const wchar_t*> CMapStringToString;
typedef CMap<CString, const wchar_t*, void*, void*> CMapStringToPtr;
typedef CMap<void*, void*, void*, void*> CMapPtrToPtr;
typedef CMap<WORD, WORD, void*, void*> CMapWordToPtr;
