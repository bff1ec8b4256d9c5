// From the editor's fill and effect records to the two work records every fill routine reads.
#pragma once

#include "fill_records.h"

namespace tessaro {

// Byte conversions of the decoder: a length in hundredths of a millimetre to tenths, and a switch.
BYTE g_TenthsByte(int value);
inline BYTE g_OnByte(int value) { return value != 0 ? 1 : 0; }

// What the star fill leaves out of the effect copy.
enum EffectCopy { kEffectFull, kEffectStar };

// Copies the effect values into params (both underlay layers, the flexible split's values without
// its pattern lines, the corner values). The star's copy leaves the sawtooth tables, limits, random
// factors and amplitude at their defaults.
void g_CopyEffectValues(const CStitchEffect& effect, FILL_PARAM& params, EffectCopy what);

// Sets the internal kind and the values of the fill type; false for a type no fill kind serves.
bool g_DecodeFillType(const CStitchFillType& fill, STITCH_PARAM& stitch);

// Reads the motif or pattern file the fill type names into stitch. An unreadable or damaged file
// leaves the set empty.
void g_LoadFillTypeFiles(const CStitchFillType& fill, STITCH_PARAM& stitch);

// Reads the flexible split's pattern lines into the split set; a closed line ends at its start.
void g_LoadFlexSplitLines(const CStitchEffect& effect, FILL_PARAM& params);

// Decodes the records and runs the region dispatch into out. 0 when the fill type is not
// supported (nothing dispatched), else 1.
int g_DecodeFillParams(CList<dPOINT>& points, FILL_REGION& region, const CStitchFillType& fill,
                       const CStitchEffect& effect, const CTypedPtrList<CObList, CDefinedSplit*>& splits,
                       CList<STITCH_PT>& out);

}  // namespace tessaro
