#include "glyphor/letters.h"

#include "chartemplate.h"

#include <algorithm>
#include <string>

#include <zlib.h>

namespace {

constexpr size_t kEntrySize = 128;
constexpr size_t kSectorSize = 512;
constexpr int kMaxGlyphSize = 4095;

// The one loaded font of the process.
struct LoadedFont {
    CString name;
    std::vector<BYTE> directory;
    std::vector<BYTE> data;  // the glyph records, in 64-byte units
    int nSectors = 0;        // the directory holds 4 entries per sector

    bool IsLoaded() const { return !directory.empty(); }
    void Drop() {
        directory.clear();
        data.clear();
        nSectors = 0;
    }
    size_t EntryCount() const { return (size_t)nSectors * 4; }
} g_font;

uint32_t U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }

// The entry's name is the character code in hexadecimal, read as the C library's unsigned
// conversion reads it (blanks, a sign, a 0x prefix; a value too large gives the largest).
UINT EntryCode(const BYTE* entry) {
    std::string text;
    for (size_t i = 0; i < 64; i += 2) {
        if (!entry[i]) break;
        text.push_back((char)entry[i]);
    }
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && hex(text[i + 2]) >= 0)
        i += 2;
    uint64_t v = 0;
    for (; i < text.size() && hex(text[i]) >= 0; ++i) {
        v = v * 16 + (uint64_t)hex(text[i]);
        if (v > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    }
    return negative ? (UINT)(0u - (uint32_t)v) : (UINT)v;
}

const BYTE* FindEntry(UINT code) {
    for (size_t i = 0; i < g_font.EntryCount(); ++i) {
        const BYTE* e = g_font.directory.data() + i * kEntrySize;
        if (EntryCode(e) == code) return e;
    }
    return nullptr;
}

// The decoded stream of a glyph record; false when the record is damaged or of a kind that
// cannot be read here.
bool DecodeRecord(const BYTE* rec, size_t size, std::vector<BYTE>& out) {
    if (size < 4) return false;
    switch (rec[3]) {
    case 13:
        out.assign(rec, rec + size);
        return true;
    case 0: {
        uLongf want = U32(rec);
        // deflate expands at most about 1032 times: refuse sizes no record of this length can give
        if (want == 0 || want > (uLongf)(size - 4) * 1032 + 64) return false;
        out.resize(want);
        uLongf got = want;
        if (uncompress(out.data(), &got, rec + 4, (uLong)(size - 4)) != Z_OK || got != want) return false;
        return true;
    }
    default:
        // Enciphered records need key material that this build does not have.
        return false;
    }
}

// A name is used as given, but may not lead out of the "letter" folder.
bool IsPlainName(const CString& name) {
    for (char16_t c : name.Utf16())
        if (c == u'/' || c == 0) return false;
    return true;
}

bool ReadAt(CFile& f, ULONGLONG offset, ULONGLONG fileLength, size_t count, std::vector<BYTE>& out) {
    if (offset > fileLength || count > fileLength - offset) return false;
    size_t at = out.size();
    out.resize(at + count);
    f.Seek((LONGLONG)offset, CFile::begin);
    return f.Read(out.data() + at, (UINT)count) == count;
}

int LoadLet(const CString& path) {
    CFile f;
    if (!f.Open(path, CFile::modeRead)) return 0;
    const ULONGLONG length = f.GetLength();
    std::vector<BYTE> head;
    if (!ReadAt(f, 0, length, 12, head)) return 0;
    const int n = (int)U32(&head[0]), d = (int)U32(&head[4]), s = (int)U32(&head[8]);
    // Sizes past the end of the file, or a directory shorter than its 4 x N entries: damaged.
    if (n < 0 || d < 0 || s < 0 || (ULONGLONG)d < (ULONGLONG)n * kSectorSize) return 0;
    std::vector<BYTE> dir, data;
    if (!ReadAt(f, 12, length, (size_t)d, dir) || !ReadAt(f, 12 + (ULONGLONG)d, length, (size_t)s, data)) return 0;
    g_font.directory.swap(dir);
    g_font.data.swap(data);
    g_font.nSectors = n;
    return 1;
}

// Directory and mini stream of a compound file (512-byte sectors; sector k at (k + 1) x 512).
int LoadCompound(const CString& path) {
    CFile f;
    if (!f.Open(path, CFile::modeRead)) return 0;
    const ULONGLONG length = f.GetLength();
    std::vector<BYTE> header;
    if (!ReadAt(f, 0, length, kSectorSize, header)) return 0;
    // Only the header's own list of allocation-table sectors is followed.
    const uint32_t fatSectors = std::min<uint32_t>(U32(&header[44]), 109);
    std::vector<BYTE> fat;
    for (uint32_t i = 0; i < fatSectors; ++i) {
        uint32_t sec = U32(&header[76 + 4 * i]);
        if (!ReadAt(f, ((ULONGLONG)sec + 1) * kSectorSize, length, kSectorSize, fat)) return 0;
    }
    const size_t entries = fat.size() / 4;
    // Follows a chain; a sector outside the table or the file, or a chain longer than the
    // table (a loop), is a damaged file.
    auto follow = [&](uint32_t sec, std::vector<BYTE>& out, int& count) {
        for (size_t steps = 0;; ++steps) {
            if (sec >= entries || steps >= entries) return false;
            if (!ReadAt(f, ((ULONGLONG)sec + 1) * kSectorSize, length, kSectorSize, out)) return false;
            ++count;
            sec = U32(&fat[(size_t)sec * 4]);
            if (sec >= 0xFFFFFFF0u) return true;
        }
    };
    std::vector<BYTE> dir, data;
    int nDir = 0, nData = 0;
    const uint32_t firstDir = U32(&header[48]);
    if (firstDir >= 0xFFFFFFF0u || !follow(firstDir, dir, nDir)) return 0;
    if (!follow(U32(&dir[116]), data, nData)) return 0;
    g_font.directory.swap(dir);
    g_font.data.swap(data);
    g_font.nSectors = nDir;
    return 1;
}

}  // namespace

int g_SetFontPathNameLet(CString name) {
    g_font.Drop();
    g_font.name = name;
    if (!IsPlainName(name)) return 0;
    try {
        return LoadLet(AfxGetProgramFolder() + L"letter/" + name + L".let");
    } catch (CException* e) {
        e->Delete();
        g_font.Drop();
        return 0;
    } catch (...) {
        g_font.Drop();
        return 0;
    }
}

int gl_SetFontPathNameEsa(CString path) {
    g_font.Drop();
    g_font.name = path;
    try {
        return LoadCompound(path);
    } catch (CException* e) {
        e->Delete();
        g_font.Drop();
        return 0;
    } catch (...) {
        g_font.Drop();
        return 0;
    }
}

int g_IsCharAtLib(UINT code) {
    if (!g_font.IsLoaded()) return 0;
    return FindEntry(code) ? 1 : 0;
}

void g_GetAllChartUnicode(CList<UINT, UINT>& codes) {
    codes.RemoveAll();
    if (!g_font.IsLoaded()) return;
    for (size_t i = 0; i < g_font.EntryCount(); ++i) {
        UINT code = EntryCode(g_font.directory.data() + i * kEntrySize);
        if ((int)code > 32) codes.AddTail(code);
    }
}

int g_GetCharPath(UINT code, CList<CCharCell, CCharCell>& cells, CPoint& p1, CPoint& p2) {
    if (!g_font.IsLoaded()) return 0;
    try {
        const BYTE* entry = FindEntry(code);
        if (!entry) {
            cells.RemoveAll();
            return 0;
        }
        const int size = (int)U32(entry + 120);
        if (size > kMaxGlyphSize) return 0;
        const int64_t start = (int64_t)(int)U32(entry + 116) * 64;
        std::vector<BYTE> stream;
        // A record outside the glyph data block, or one that does not decode, cannot be shown.
        if (size < 0 || start < 0 || start + size > (int64_t)g_font.data.size() ||
            !DecodeRecord(g_font.data.data() + start, (size_t)size, stream)) {
            cells.RemoveAll();
            return 0;
        }
        stream.push_back(1);  // end marker
        bool error = false;
        int appended = BuildCharCells(stream, cells, p1, p2, error);
        if (error) {
            cells.RemoveAll();
            return 0;
        }
        return appended > 0 ? 1 : 0;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    cells.RemoveAll();
    return 0;
}
