// PES and PEC machine files: both carry the same stitch section (thread indices into a fixed
// table of 65 threads, then 7-bit/12-bit relative moves). A PEC file has the section at offset 8;
// a PES file points to it through the 32-bit value at offset 8. Read only.
#pragma once

#include <vector>

#include "afx.h"
#include "afxgdi.h"
#include "common/stitchpos.h"
#include "formats/bin_reader.h"
#include "formats/foreign_stitch.h"

struct PEC_THREAD {
    COLORREF m_clrThread;
    const char* m_pszName;
    const char* m_pszCode;  // catalogue code, empty for every entry
};
// The 65 threads of the format; a file's index selects entry (index modulo 65), the index taken
// as an unsigned byte.
extern const PEC_THREAD g_PecThreadTable[65];
COLORREF g_PecThreadColor(BYTE index);

// One decoded move of a PES file, absolute, in file units (0.1 mm), y as stored.
struct PES_STITCH {
    double x = 0.0;
    double y = 0.0;
    BYTE m_byFlag = 0;  // PES_LONG_MOVE when dx or dy used the 12-bit form
    // MD_JUMP or MD_TRIM when a 12-bit form carries the jump or trim bit, read as the PEC reader
    // reads it; else 0.
    BYTE m_byMove = 0;
};
enum { PES_LONG_MOVE = 4 };

// The stitches of one thread.
struct PES_BLOCK {
    COLORREF m_clrThread = 0;
    int m_nThread = 0;  // from the section's index list; 0 for blocks past its end
    int m_nStitches = 0;
    std::vector<PES_STITCH> m_listStitch;
};
typedef std::vector<PES_BLOCK> CPesBlockList;

// PEC: the points (flag 1 jump, 8 trim, 4 colour change as a copy of the last point) and one
// colour per index. PES: one block per colour, appended to blocks. Both take the path in UTF-8
// and answer 1 when read, 0 (lists untouched) when the file cannot be opened or its header is
// cut short or points past the end. Stitch data cut short is read to its last whole item. The
// records start right after the stitch block's 16-byte head; a first move with the jump or trim
// bit (the move to the first stitch) adds no point.
int g_ReadPecFile(const char* path, CMdPointList& points, CMdColorList& colours);
int g_ReadPesFile(const char* path, CPesBlockList& blocks);
int g_ReadPecStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours);
int g_ReadPesStream(BIN_FILE* f, CPesBlockList& blocks);
// Whether a file is whole, for an open that must not take a damaged one: it begins with its
// format's mark ("#PES", or "#PEC0001"), its section lies inside it and the stitch data reach
// their end mark (0xFF 0x00).
bool g_IsWholePesFile(const std::vector<BYTE>& d);
bool g_IsWholePecFile(const std::vector<BYTE>& d);

// The blocks as design stitches centred on the design origin, and one palette colour per block
// that holds stitches (a block without any adds nothing). A move with the jump bit is a jump, one
// with the trim bit a jump carrying the trim code; a 12-bit move with neither is a sewn stitch.
// Every such block but the last is followed by a colour change where its last stitch is (needles
// 1, 2, ..., 19, 0, ...), as in the PEC import. 1 with both lists appended; 0 (lists untouched) without stitches or for a design wider than
// MACHINE_SPAN_MAX.
int g_ConvertPesBlocks(const CPesBlockList& blocks, CStitchPosList& out, CList<int, int>& palette);

// The preview of blocks: one pen per block, all blocks in one frame, no line between blocks;
// *colourCount is the number of blocks that hold a stitch. Null (counts unwritten) for a design
// wider than MACHINE_SPAN_MAX. The caller owns the bitmap.
CBitmap* g_DrawPesPreview(const CPesBlockList& blocks, CDC* dc, CRect rect, int* colourCount, int* stitchCount);

CBitmap* g_GetPecPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
CBitmap* g_GetPesPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
