// The Tajima header's values from a design's statistics and the output file's name.
#pragma once

#include "afx.h"
#include "formats/machine/tajima_records.h"

class CDesignInfo;

// Distances (design units) become 0.1 mm rounded half away from zero; the name is the base name
// of outputPath.
TAJIMA_HEADER g_MakeTajimaHeader(const CDesignInfo& info, const CString& outputPath);
