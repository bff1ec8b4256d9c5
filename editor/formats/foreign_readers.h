// Readers of EXP, JEF, SEW, PCS, 10O, TAP and XXX files into foreign points (and colours).
// The file forms open the path (UTF-8) and read its bytes through the stream forms. A file cut
// inside a record is read up to its last whole record; a header cut short, a negative count or
// a count or offset reaching past the end refuses the file (0).
#pragma once

#include <vector>

#include "afx.h"
#include "formats/bin_reader.h"
#include "formats/foreign_stitch.h"

// The 79 thread colours of JEF (and SEW) files, as RRGGBB.
extern const DWORD JEF_THREAD_TABLE[79];
// The colour of a JEF or SEW thread index; negative indices wrap into 0..78 as positive ones do.
COLORREF g_JefThreadColor(long long index);
// Three bytes, low first, as a signed 24-bit value.
double g_DecodePcsValue(const BYTE bytes[3]);

int g_ReadExpFile(const char* path, CMdPointList& points);
// PCS: the palette of the header's colour count (at most its 16 slots), red, green, blue each.
int g_ReadPcsFile(const char* path, CMdPointList& points, CMdColorList& colours);
int g_Read10oFile(const char* path, CMdPointList& points);
int g_ReadTapFile(const char* path, CMdPointList& points);
int g_ReadJefFile(const char* path, CMdPointList& points, CMdColorList& colours);
int g_ReadSewFile(const char* path, CMdPointList& points, CMdColorList& colours);
int g_ReadXxxFile(const char* path, CMdPointList& points, CMdColorList& colours);

int g_ReadExpStream(BIN_FILE* f, CMdPointList& points);
int g_ReadPcsStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours);
int g_Read10oStream(BIN_FILE* f, CMdPointList& points);
int g_ReadTapStream(BIN_FILE* f, CMdPointList& points);
int g_ReadJefStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours);
int g_ReadSewStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours);
int g_ReadXxxStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours);

// Whether a file is whole as far as its format can tell, for an open that must not take a
// damaged file: JEF and SEW stitches reach their end mark (0x80 0x10), 10O and TAP records
// reach an end code, a PCS file holds the records its header counts. The readers above read
// what they can. EXP files carry no header and no end mark: there is nothing to tell by; XXX
// files are checked by their reader's header offsets.
bool g_IsWholeJefFile(const std::vector<BYTE>& d);
bool g_IsWholeSewFile(const std::vector<BYTE>& d);
bool g_IsWholePcsFile(const std::vector<BYTE>& d);
bool g_IsWhole10oFile(const std::vector<BYTE>& d);
bool g_IsWholeTapFile(const std::vector<BYTE>& d);
