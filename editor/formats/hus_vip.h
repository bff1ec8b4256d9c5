// HUS and VIP machine files: a header, the thread colours, and three LZH-compressed sections of
// one byte per stitch each (attributes, x and y displacements). VIP colours are stored as RGB
// scrambled with the format's key.
#pragma once

#include "afx.h"
#include "afxgdi.h"
#include "formats/bin_reader.h"
#include "formats/foreign_stitch.h"

// The 29 thread colours of HUS files, as RRGGBB.
extern const DWORD HUS_THREAD_TABLE[29];
// The colour of a HUS thread index; indices outside 0-28 wrap into the table.
COLORREF g_HusThreadColor(long long index);

// The VIP format's colour key: colour block byte i is unscrambled with key byte i, so the key
// covers the first VIP_COLOR_MAX colours.
constexpr int VIP_COLOR_MAX = 100;
extern const BYTE VIP_COLOR_TABLE[4 * VIP_COLOR_MAX];

// The most stitches a HUS or VIP header may announce.
constexpr long long HUS_STITCH_MAX = 16777216;

// Readers with the family's contract (path in UTF-8, 1 read, 0 refused with the lists untouched).
// The header's stitch count, colour count and section offsets are checked before anything is
// read; a section that does not expand to one byte per stitch refuses the file.
int g_ReadHusFile(const char* path, CMdPointList& points, CMdColorList& colours);
int g_ReadVipFile(const char* path, CMdPointList& points, CMdColorList& colours);
int g_ReadHusStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours);
int g_ReadVipStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours);

CBitmap* g_GetHusPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
CBitmap* g_GetVipPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
