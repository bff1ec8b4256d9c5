// DST files on byte buffers: the reader turns a whole file into stitches, the writer a prepared
// stitch list into a whole file. No document is involved.
#pragma once

#include <vector>

#include "afx.h"
#include "common/stitchpos.h"
#include "formats/machine/tajima_records.h"

// The stitches of a DST file, centred on the design origin with their sequin drops merged,
// appended to out: 1. 0 and out untouched when the file is refused: 515 bytes or shorter, no
// stitch before the end, or wider than MACHINE_SPAN_MAX. Records after the end mark, and 1 or 2
// trailing bytes, are not read.
int g_ReadDstData(const BYTE* data, size_t size, CStitchPosList& out);
// Whether a DST file is whole: its header begins with the "LA:" label and its records reach the
// end record 00 00 F3, whatever bytes follow it, or another record that ends the reading with
// nothing but padding (0x00, 0x1A) behind it. A record damaged into an end code (control byte
// 0x00, or 0xF3 with a move) before the design's own end makes no whole file. The reader reads
// what it can; opening a design asks for a whole file.
bool g_IsWholeDstFile(const BYTE* data, size_t size);

// The whole DST file of a design's stitch list (long stitches already split): the list's sequin
// signals are prepared in place with the two replace tables, then header, records, end record
// and 0x1A go into out.
void g_WriteDstData(CStitchPosList& stitches, const TAJIMA_HEADER& header, const int sequinReplace[11],
                    const int beadReplace[11], std::vector<BYTE>& out);

// The minimum size a file of the family must exceed.
enum { TAJIMA_MIN_FILE = 515, TBF_MIN_FILE = 1539 };
