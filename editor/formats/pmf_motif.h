// pmf stitch text files turned into motifs of the motif folder "default": after the marker "@L"
// and three more bytes come blank-separated decimal numbers, the first unused, the rest pairs
// x, y in hundredths of a millimetre.
#pragma once

#include <vector>

#include "afx.h"
#include "common/stitchpos.h"

// The numbers of a pmf text, in order; none without the marker.
std::vector<long long> g_ReadPmfValues(const std::vector<BYTE>& text);

// The values (first unused, then pairs; an unpaired last one dropped) as stitches around the
// design origin, 10 design units per file unit, y as stored. 0 (out untouched) without a pair or
// for a value whose place lies outside the design's coordinates.
int g_PmfValuesToStitches(const std::vector<long long>& values, CStitchPosList& out);

// The file at path as the motif of its name (without folder and extension) in the motif folder
// "default", replacing one of that name. 1 when the motif was written; 0 when the file cannot
// be read, holds no pair, or the motif cannot be written.
int g_ConvertPmfToMotif(const CString& path);
