/*
 * Keeps packed bitmaps in heap blocks that are found by handle, and moves them between memory and
 * .BMP streams. Two tables govern a block: one lists the live blocks, the other counts their
 * holders, and a block leaves both when its last holder lets go. CDib::TakeHandle does the
 * counting, locking and caching of header fields for the constructor, the destructor and loading.
 * Saving runs from SaveToPath through WriteToFile to Serialize, whose archive exceptions become a
 * return value of 0 on the way back.
 */
#include "image/dib.h"

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#include "afxfile.h"
#include "afxmsgbox.h"

// A block fresh from g_DibAlloc has no entry here; the first TakeHandle creates one with count 1.
// Until then g_ReleaseDibHandle ignores it and g_DibFree must be used.
CMap<void*, void*, int, int> g_mapDibHandleRefs;

namespace {

struct DibBlock {
    // Not resized after g_DibAlloc, so a pointer from g_DibLock stays valid until the block is
    // freed.
    std::vector<BYTE> bytes;
    // g_DibFree deletes the block whatever this count says, so pointers into it must be dropped
    // first.
    int locks = 0;
};

// Live blocks by handle: a handle that is not here is refused, never dereferenced.
std::unordered_map<void*, DibBlock*>& Blocks()
{
    static std::unordered_map<void*, DibBlock*> blocks;
    return blocks;
}

DibBlock* Find(HGLOBAL h)
{
    auto it = Blocks().find(h);
    return it == Blocks().end() ? nullptr : it->second;
}

}  // namespace

HGLOBAL g_DibAlloc(size_t size)
{
    try {
        auto* block = new DibBlock;
        block->bytes.assign(size, 0);
        Blocks().emplace(block, block);
        // The handle is the block's own address, which is also its key in the table.
        return block;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* g_DibLock(HGLOBAL h)
{
    DibBlock* block = Find(h);
    if (!block) return nullptr;
    ++block->locks;
    // An empty block still locks: its address is the block's.
    return block->bytes.empty() ? static_cast<void*>(block) : block->bytes.data();
}

void g_DibUnlock(HGLOBAL h)
{
    if (DibBlock* block = Find(h); block && block->locks > 0) --block->locks;
}

size_t g_DibSize(HGLOBAL h)
{
    DibBlock* block = Find(h);
    return block ? block->bytes.size() : 0;
}

void g_DibFree(HGLOBAL h)
{
    if (DibBlock* block = Find(h)) {
        Blocks().erase(h);
        delete block;
    }
}

void g_ReleaseDibHandle(HGLOBAL h)
{
    int count = 0;
    if (!h || !g_mapDibHandleRefs.Lookup(h, count)) return;
    if (count > 1) {
        g_mapDibHandleRefs[h] = count - 1;
        return;
    }
    // The entry must go with the block: a later block may get the same address and would inherit a
    // stale count.
    g_mapDibHandleRefs.RemoveKey(h);
    g_DibFree(h);
}

// ---- CDib ---------------------------------------------------------------------------------------

CDib::CDib(HGLOBAL h) { TakeHandle(h); }

CDib::~CDib() { TakeHandle(nullptr); }

int CDib::ColorTableSize(const BITMAPINFOHEADER& bi)
{
    if (bi.biClrUsed) return (int)bi.biClrUsed;
    return bi.biBitCount < 12 ? (1 << bi.biBitCount) & 0xFFF : 0;
}

int CDib::TakeHandle(HGLOBAL h)
{
    // A non-null m_pHeader marks that this object holds a lock, so a handle that failed to lock is
    // not unlocked here.
    if (m_pHeader) g_DibUnlock(m_hDib);
    m_pHeader = nullptr;
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nBitCount = 0;
    // Counted before the old one goes, so taking the held handle again keeps it alive.
    if (h) g_mapDibHandleRefs[h] += 1;
    g_ReleaseDibHandle(m_hDib);
    // The handle stays held and counted even when the checks below return 0; the next TakeHandle
    // lets it go.
    m_hDib = h;
    if (!h) return 0;
    void* p = g_DibLock(h);
    if (!p) return 0;
    if (g_DibSize(h) < sizeof(BITMAPINFOHEADER)) {
        g_DibUnlock(h);
        return 0;
    }
    m_pHeader = static_cast<BITMAPINFOHEADER*>(p);
    m_nWidth = m_pHeader->biWidth;
    // A negative biHeight marks rows stored top-down; the cached height drops that sign, which
    // only the header still shows.
    m_nHeight = std::abs(m_pHeader->biHeight);
    m_nBitCount = m_pHeader->biBitCount;
    // With a 40-byte header, 8 bits and biClrUsed 0 the pixels start at 40 + 4 * 256 = 1064; with
    // 24 bits they start at 40.
    m_pBits = static_cast<BYTE*>(p) + m_pHeader->biSize + 4 * ColorTableSize(*m_pHeader);
    return 1;
}

void CDib::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (!m_pHeader) AfxThrowArchiveException(CArchiveException::genericException);
        BITMAPINFOHEADER& bi = *m_pHeader;
        const int c = ColorTableSize(bi);
        // Uncompressed rows are padded to 4 bytes: 5 pixels of 24 bits give (120 + 31) / 32 * 4 =
        // 16 bytes. The result is written into the held header as well.
        if (bi.biCompression == 0)
            bi.biSizeImage = (DWORD)(((long long)bi.biBitCount * m_nWidth + 31) / 32 * 4 * m_nHeight);
        const ULONGLONG body = 40ull + 4ull * c + bi.biSizeImage;
        // A header that claims more than the block holds is not written from beyond it.
        if (body > g_DibSize(m_hDib) || body + 14 > 0xFFFFFFFFull)
            AfxThrowArchiveException(CArchiveException::genericException);
        BITMAPFILEHEADER fh;
        fh.bfType = 0x4D42;
        fh.bfSize = (DWORD)(14 + body);
        fh.bfReserved1 = fh.bfReserved2 = 0;
        fh.bfOffBits = 54 + 4 * (DWORD)c;
        ar << fh.bfType << (UINT)fh.bfSize << fh.bfReserved1 << fh.bfReserved2 << (UINT)fh.bfOffBits;
        ar.Write(m_pHeader, (UINT)body);
        return;
    }

    BYTE raw[14];
    if (ar.Read(raw, 14) < 14) AfxThrowArchiveException(CArchiveException::endOfFile);
    auto word = [&](int at) { return (WORD)(raw[at] | raw[at + 1] << 8); };
    auto dword = [&](int at) { return (DWORD)word(at) | (DWORD)word(at + 2) << 16; };
    const WORD type = word(0), r1 = word(6), r2 = word(8);
    const DWORD size = dword(2), offBits = dword(10);
    if (type != 0x4D42 || r1 != 0 || r2 != 0 || offBits < 54)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // The stored size is trusted for nothing it cannot hold: the header, within the stream.
    if (size < 54 || size - 14 > ar.BytesLeft()) AfxThrowArchiveException(CArchiveException::badIndex);
    // The block holds what follows the 14-byte file header. The check above leaves at least 40
    // bytes, so biSize can be read below.
    const UINT body = size - 14;
    HGLOBAL h = g_DibAlloc(body);
    void* p = h ? g_DibLock(h) : nullptr;
    if (!p) {
        // A null handle may arrive here; g_DibFree finds no block for it and does nothing.
        g_DibFree(h);
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    if (ar.Read(p, body) < body) {
        g_DibUnlock(h);
        g_DibFree(h);
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    DWORD biSize = 0;
    std::memcpy(&biSize, p, 4);
    g_DibUnlock(h);
    if (biSize == 40) {
        // The new block is taken only once it is read and checked, so a failed load leaves the
        // bitmap held before untouched.
        TakeHandle(h);
        return;
    }
    AfxMessageBox(L"Invalid header in .BMP file [biSize incorrect]", MB_ICONEXCLAMATION);
    g_DibFree(h);
    AfxThrowArchiveException(CArchiveException::genericException);
}

int CDib::WriteToFile(CFile& file)
{
    try {
        CArchive ar(&file, CArchive::store, 4096);
        Serialize(ar);
        // Closed inside the try because flushing the buffer can fail too. Exceptions of other
        // types pass on to the caller; SaveToPath catches the wider CException.
        ar.Close();
    } catch (CArchiveException* e) {
        e->Delete();
        return 0;
    }
    return 1;
}

int CDib::SaveToPath(const CString& path)
{
    CAtomicFile file;
    if (!file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return 0;
    try {
        if (!WriteToFile(file)) {
            file.Abort();
            return 0;
        }
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    return 1;
}
