// DSB and DSZ files both ways and TBF files read, on byte buffers, as the DST ones.
#pragma once

#include <vector>

#include "afx.h"
#include "common/stitchpos.h"
#include "formats/machine/tajima_records.h"

// 1 with the stitches appended to out (centred, sequin drops merged); 0 when refused: too short,
// an invalid record, no stitch before the end, or wider than MACHINE_SPAN_MAX.
int g_ReadDsbData(const BYTE* data, size_t size, CStitchPosList& out);
int g_ReadDszData(const BYTE* data, size_t size, CStitchPosList& out);
int g_ReadTbfData(const BYTE* data, size_t size, CStitchPosList& out);

// Whether a file is whole: DSB and DSZ files carry the "LA:" label; the records of all three
// reach the format's end record (DSB F8 00 00, DSZ 00 00 90, TBF 00 00 8F), whatever bytes follow
// it, or another record that ends the reading with nothing but padding (0x00, 0x1A) behind it, so
// a file whose reading would stop early at a damaged record is no whole file. A TBF header holds
// nothing this reader knows to look for.
bool g_IsWholeDsbFile(const BYTE* data, size_t size);
bool g_IsWholeDszFile(const BYTE* data, size_t size);
bool g_IsWholeTbfFile(const BYTE* data, size_t size);

// Whole files of a split stitch list, whose sequin signals are prepared in place.
void g_WriteDsbData(CStitchPosList& stitches, const TAJIMA_HEADER& header, const int sequinReplace[11],
                    const int beadReplace[11], std::vector<BYTE>& out);
void g_WriteDszData(CStitchPosList& stitches, const TAJIMA_HEADER& header, const int sequinReplace[11],
                    const int beadReplace[11], std::vector<BYTE>& out);
