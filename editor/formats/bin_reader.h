// Machine files are read whole into a buffer of their own and parsed from memory; every read
// is checked against the end of the buffer.
#pragma once

#include <cstddef>
#include <vector>

#include "afx.h"

// The largest machine file taken (32 MiB); a larger one is refused unread.
constexpr size_t MACHINE_FILE_MAX_SIZE = 33554432;

// The whole file at path (UTF-8 on disk). 0 when it cannot be opened or read, or is larger
// than MACHINE_FILE_MAX_SIZE; out is then empty.
int g_ReadMachineFile(const CString& path, std::vector<BYTE>& out);

// A byte stream over a file's bytes, little-endian values.
struct BIN_FILE {
    std::vector<BYTE> data;
    size_t pos = 0;
    int eof = 0;
};

// path in UTF-8; mode "rb" (the only one). Null when the file cannot be opened or read.
BIN_FILE* g_BinOpen(const char* path, const char* mode);
// A stream over a copy of the bytes, for data already in memory.
BIN_FILE* g_BinOpenBytes(const BYTE* data, size_t size);
void g_BinClose(BIN_FILE* f);
// A read that the rest of the file cannot satisfy whole takes nothing, sets the end flag and
// answers -1 (byte, 16-bit) or 0 (32-bit, the counts of items).
int g_BinReadByte(BIN_FILE* f);
int g_BinReadInt16(BIN_FILE* f);  // 0..65535, no sign extension
int g_BinReadInt32(BIN_FILE* f);
int g_BinReadBytes(BIN_FILE* f, void* buffer, int n);                // bytes read
int g_BinRead(BIN_FILE* f, void* buffer, int size, int count);       // whole items read
int g_BinEof(const BIN_FILE* f);
// origin SEEK_SET, SEEK_CUR or SEEK_END; a position outside the file is refused (-1) and the
// position stays.
int g_BinSeek(BIN_FILE* f, long long offset, int origin);
long long g_BinTell(const BIN_FILE* f);
// Bytes from the position to the end.
size_t g_BinRemaining(const BIN_FILE* f);
