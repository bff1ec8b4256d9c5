/*
 * Reads HUS and VIP files into absolute foreign points by checking the header, expanding three
 * compressed sections and summing their per-stitch displacements. The stream readers share
 * ReadHeader and ReadSections and differ in colour layout, section starts and the flag given to a
 * jump. ReadHeader must succeed first, since the later steps index the data by its counts and
 * offsets without further checks. Results gather in local lists and reach the caller's only once
 * the whole file has been read.
 */
#include "formats/hus_vip.h"

#include <memory>

#include "formats/lzh_expand.h"

const DWORD HUS_THREAD_TABLE[29] = {
    0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x7F7F7F, 0x339AFF, 0x33CC66, 0xFF7F00,
    0xFFA0B4, 0x994B00, 0xFFFFFF, 0x00007F, 0x007F00, 0x7F0000, 0xFF7F7F, 0x7F007F, 0xFF7FFF, 0xC8C800,
    0xFFFF99, 0x3C3C3C, 0xC0C0C0, 0xE83F00, 0xFFA541, 0xFF667A, 0xFFCCCC, 0x732800, 0xAF5A0A,
};

// C++ % keeps the sign, so 29 is added and the remainder taken again: -1 gives 28, 30 gives 1. The
// RRGGBB entry is repacked because COLORREF keeps red in the low byte.
COLORREF g_HusThreadColor(long long index)
{
    const DWORD rgb = HUS_THREAD_TABLE[((index % 29) + 29) % 29];
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

namespace {

struct HEADER {
    long long stitches = 0;  // S
    long long colours = 0;   // n
    // File offsets of the attribute, x and y sections; the differences between them give the
    // section lengths.
    long long a = 0, x = 0, y = 0;
};

// Low byte first and signed, so FF FF FF FF gives -1, which ReadHeader can refuse. The caller must
// make sure that four bytes exist at the offset.
long long Int32At(const std::vector<BYTE>& d, size_t at)
{
    return (long long)(int)(d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | ((unsigned)d[at + 3] << 24));
}

// The header's counts and offsets; false when they cannot describe a file of this size, with
// the colours (colourSize bytes each) from colourStart and the sections in order after them.
bool ReadHeader(const std::vector<BYTE>& d, long long colourStart, long long colourSize, HEADER& h)
{
    const long long size = (long long)d.size();
    // Both formats pass a colourStart above 32, so this test also covers the header reads up to
    // byte 31.
    if (size < colourStart) return false;
    h.stitches = Int32At(d, 4);
    h.colours = Int32At(d, 8);
    h.a = Int32At(d, 20);
    h.x = Int32At(d, 24);
    h.y = Int32At(d, 28);
    if (h.stitches < 0 || h.stitches > HUS_STITCH_MAX || h.colours < 0) return false;
    // This order keeps the section lengths from going negative or past the end. With three HUS
    // colours, a must be at least 42 + 2 * 3 = 48.
    return colourStart + colourSize * h.colours <= h.a && h.a <= h.x && h.x <= h.y && h.y <= size;
}

// Bytes not listed count as plain stitches and do not refuse the file.
BYTE HusFlag(BYTE b, BYTE jump)
{
    switch (b) {
    case 0x81: return jump;
    case 0x84: return MD_COLOR_CHANGE;
    case 0x90: return MD_END;
    default: return MD_STITCH;
    }
}

// The three sections (each at its start, of its length) expanded into S bytes each, and the
// stitches they make.
bool ReadSections(const std::vector<BYTE>& d, const HEADER& h, const long long start[3], const long long length[3],
                  BYTE jump, CMdPointList& out)
{
    const size_t s = (size_t)h.stitches;
    std::unique_ptr<BYTE[]> sections[3];
    for (int i = 0; i < 3; ++i) {
        sections[i] = g_ExpandHusDataAlloc(d.data() + start[i], (size_t)length[i], s);
        if (!sections[i]) return false;
    }
    long long x = 0, y = 0;
    for (size_t i = 0; i < s; ++i) {
        // Displacements are signed bytes, so 0xFF moves by -1. y is subtracted because points run
        // downwards: bytes 5 and 3 lead from the origin to (5, -3).
        x += (signed char)sections[1][i];
        y -= (signed char)sections[2][i];
        out.AddTail(CMdPoint((double)x, (double)y, HusFlag(sections[0][i], jump)));
    }
    return true;
}

template <class Read>
int WithFile(const char* path, Read read)
{
    BIN_FILE* f = g_BinOpen(path, "rb");
    if (!f) return 0;
    const int r = read(f);
    g_BinClose(f);
    return r;
}

}  // namespace

int g_ReadHusStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours)
{
    const std::vector<BYTE>& d = f->data;
    HEADER h;
    if (!ReadHeader(d, 42, 2, h)) return 0;
    CMdColorList fileColours;
    for (long long i = 0; i < h.colours; ++i) {
        const size_t at = 42 + 2 * (size_t)i;
        // The cast to short makes the index signed: FF FF is -1 and wraps to colour 28.
        fileColours.AddTail(g_HusThreadColor((short)(d[at] | (d[at + 1] << 8))));
    }
    // The sections follow the colours one after the other, their lengths from the offsets.
    const long long first = 42 + 2 * h.colours;
    const long long length[3] = {h.x - h.a, h.y - h.x, (long long)d.size() - h.y};
    // Starts count from the end of the colours, not from h.a. With first 48, offsets 50, 150 and
    // 250 and size 400, the sections start at 48, 148 and 248 and end at 398; as first is at most
    // h.a, they stay inside the data.
    const long long start[3] = {first, first + length[0], first + length[0] + length[1]};
    CMdPointList read;
    if (!ReadSections(d, h, start, length, MD_JUMP, read)) return 0;
    points.AddTail(&read);
    colours.AddTail(&fileColours);
    return 1;
}

int g_ReadVipStream(BIN_FILE* f, CMdPointList& points)
{
    const std::vector<BYTE>& d = f->data;
    HEADER h;
    if (!ReadHeader(d, 46, 4, h)) return 0;
    // Here the header offsets are themselves the section starts.
    const long long start[3] = {h.a, h.x, h.y};
    const long long length[3] = {h.x - h.a, h.y - h.x, (long long)d.size() - h.y};
    CMdPointList read;
    if (!ReadSections(d, h, start, length, MD_JUMP_TRIM, read)) return 0;
    points.AddTail(&read);
    return 1;
}

int g_ReadHusFile(const char* path, CMdPointList& points, CMdColorList& colours)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_ReadHusStream(f, points, colours); });
}

int g_ReadVipFile(const char* path, CMdPointList& points)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_ReadVipStream(f, points); });
}

CBitmap* g_GetHusPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    CMdPointList points;
    CMdColorList colours;
    if (!g_ReadHusFile(path.ToUtf8().c_str(), points, colours)) return nullptr;
    return g_DrawForeignPreview(points, &colours, dc, rect, colourCount, stitchCount);
}

CBitmap* g_GetVipPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    CMdPointList points;
    if (!g_ReadVipFile(path.ToUtf8().c_str(), points)) return nullptr;
    return g_DrawForeignPreview(points, nullptr, dc, rect, colourCount, stitchCount);
}
