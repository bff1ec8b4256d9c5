/*
 * Holds a whole file or byte block in memory and reads numbers and blocks from it in the manner of
 * stdio. A BIN_FILE carries the bytes, a position and an end flag: reads move the position, a
 * short read sets the flag, and a successful seek clears it. The caller owns an opened handle
 * until g_BinClose.
 */
#include "formats/bin_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Returns 1 on success, also for an empty file, and 0 with out empty on failure.
int ReadWhole(const char* path, std::vector<BYTE>& out)
{
    out.clear();
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::unique_ptr<FILE, int (*)(FILE*)> guard(f, std::fclose);
    // Read up to one byte past the bound, so a file that grew since it was measured is refused too.
    if (std::fseek(f, 0, SEEK_END) != 0) return 0;
    const long size = std::ftell(f);
    if (size < 0 || (unsigned long)size > MACHINE_FILE_MAX_SIZE) return 0;
    if (std::fseek(f, 0, SEEK_SET) != 0) return 0;
    out.resize((size_t)size + 1);
    const size_t got = std::fread(out.data(), 1, out.size(), f);
    if (std::ferror(f) || got > MACHINE_FILE_MAX_SIZE) {
        out.clear();
        return 0;
    }
    out.resize(got);
    return 1;
}

}  // namespace

int g_ReadMachineFile(const CString& path, std::vector<BYTE>& out)
{
    return ReadWhole(path.ToUtf8().c_str(), out);
}

BIN_FILE* g_BinOpen(const char* path, const char* mode)
{
    // Reading is all that is offered, so any mode but rb is refused.
    if (!path || !mode || std::strcmp(mode, "rb") != 0) return nullptr;
    auto f = std::make_unique<BIN_FILE>();
    if (!ReadWhole(path, f->data)) return nullptr;
    return f.release();
}

BIN_FILE* g_BinOpenBytes(const BYTE* data, size_t size)
{
    if (size > MACHINE_FILE_MAX_SIZE) return nullptr;
    auto f = std::make_unique<BIN_FILE>();
    // A size of 0 gives an empty handle without touching data.
    if (size) f->data.assign(data, data + size);
    return f.release();
}

void g_BinClose(BIN_FILE* f) { delete f; }

size_t g_BinRemaining(const BIN_FILE* f) { return f->data.size() - f->pos; }

namespace {

// Little-endian value of n bytes, or false (and the end flag) when fewer remain.
bool Take(BIN_FILE* f, int n, unsigned& v)
{
    // A number cut short uses up the rest: with 3 bytes left, a 4-byte read moves to the end.
    if (g_BinRemaining(f) < (size_t)n) {
        f->pos = f->data.size();
        f->eof = 1;
        return false;
    }
    v = 0;
    // The low byte comes first: 34 12 in hex gives 0x1234.
    for (int i = 0; i < n; ++i) v |= (unsigned)f->data[f->pos + i] << (8 * i);
    f->pos += (size_t)n;
    return true;
}

}  // namespace

int g_BinReadByte(BIN_FILE* f)
{
    unsigned v;
    return Take(f, 1, v) ? (int)v : -1;
}

int g_BinReadInt16(BIN_FILE* f)
{
    // Not sign-extended: FF FF gives 65535, so -1 can only mean the end.
    unsigned v;
    return Take(f, 2, v) ? (int)v : -1;
}

int g_BinReadInt32(BIN_FILE* f)
{
    unsigned v;
    // A failed read gives 0, which is also a valid value; g_BinEof tells them apart.
    return Take(f, 4, v) ? (int)v : 0;
}

int g_BinReadBytes(BIN_FILE* f, void* buffer, int n)
{
    if (n <= 0) return 0;
    size_t k = std::min((size_t)n, g_BinRemaining(f));
    if (k) std::memcpy(buffer, f->data.data() + f->pos, k);
    f->pos += k;
    if (k < (size_t)n) f->eof = 1;
    return (int)k;
}

int g_BinRead(BIN_FILE* f, void* buffer, int size, int count)
{
    if (size <= 0 || count <= 0) return 0;
    // Only whole items count: 10 bytes left and items of 4 give 2, and asking for 3 then drops the
    // last 2 bytes.
    const size_t whole = std::min((size_t)count, g_BinRemaining(f) / (size_t)size);
    if (whole) std::memcpy(buffer, f->data.data() + f->pos, whole * (size_t)size);
    f->pos += whole * (size_t)size;
    if (whole < (size_t)count) {
        f->pos = f->data.size();
        f->eof = 1;
    }
    return (int)whole;
}

// Reading exactly to the end does not set the flag; only a read that falls short does.
int g_BinEof(const BIN_FILE* f) { return f->eof; }

int g_BinSeek(BIN_FILE* f, long long offset, int origin)
{
    long long base = 0;
    if (origin == SEEK_CUR) base = (long long)f->pos;
    else if (origin == SEEK_END) base = (long long)f->data.size();
    else if (origin != SEEK_SET) return -1;
    const long long to = base + offset;
    // The end itself is a valid target, and a refused seek leaves position and flag alone.
    if (to < 0 || to > (long long)f->data.size()) return -1;
    f->pos = (size_t)to;
    f->eof = 0;
    return 0;
}

long long g_BinTell(const BIN_FILE* f) { return (long long)f->pos; }
