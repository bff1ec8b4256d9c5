// A device-independent bitmap held as one packed block (info header, colour table, pixels),
// written and read as a .BMP file. Blocks come from a small allocator of their own; their
// handles are shared between CDib holders through a reference count.
#pragma once

#include "afx.h"
#include "afxcoll.h"

typedef void* HGLOBAL;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPFILEHEADER) == 14 && sizeof(BITMAPINFOHEADER) == 40);

// Zero-filled block of size bytes; null when it cannot be had.
HGLOBAL g_DibAlloc(size_t size);
// The block's bytes; null for a handle that is not a live block.
void* g_DibLock(HGLOBAL h);
void g_DibUnlock(HGLOBAL h);
size_t g_DibSize(HGLOBAL h);
void g_DibFree(HGLOBAL h);

// Number of CDib holders (and transfer loops) per block handle.
extern CMap<void*, void*, int, int> g_mapDibHandleRefs;
// Lets one reference go; the last frees the block. A handle not counted is left alone.
void g_ReleaseDibHandle(HGLOBAL h);

class CDib {
public:
    explicit CDib(HGLOBAL h = nullptr);
    virtual ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Holds h (letting the current block go); 1 when a bitmap is now held.
    int TakeHandle(HGLOBAL h);
    // The .BMP file form. Bad files raise archive exceptions: endOfFile, badIndex, or
    // genericException with a message for a header other than the 40-byte one.
    void Serialize(CArchive& ar);
    // 1 when written; 0 on an archive error.
    int WriteToFile(CFile& file);
    // Writes through a temporary, so a failed save keeps any old file; 1 when written.
    int SaveToPath(const CString& path);

    HGLOBAL GetHandle() const { return m_hDib; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBitCount() const { return m_nBitCount; }
    const BITMAPINFOHEADER* GetHeader() const { return m_pHeader; }
    const BYTE* GetBits() const { return m_pBits; }

    // Entries of the colour table: biClrUsed, else 2, 16 or 256 for 1, 4 and 8 bits, else none.
    static int ColorTableSize(const BITMAPINFOHEADER& bi);

protected:
    HGLOBAL m_hDib = nullptr;
    BITMAPINFOHEADER* m_pHeader = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitCount = 0;
    BYTE* m_pBits = nullptr;
};
