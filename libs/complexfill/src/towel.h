// The towel fill (type 13): two crossing layers of row regions, the second turned a quarter
// turn with its rows shortened at both ends, each region sewn as one serpentine path of equal
// stitches. Design units.
#pragma once

#include "afx.h"
#include "common/params/fill_params.h"
#include "common/records.h"
#include "common/stitchpos.h"
#include "region_info.h"

namespace plorwin {

// out = the inner cut points of the segment from a to b in equal pieces of at least step
// (none when the segment is one piece or the step is not above 1e-6).
void g_AddTowelLoop(CTPoint from, CTPoint to, CList<CTPoint, CTPoint>& out, double step);
// Appends the serpentine path to every region of start corner 0 that has rows.
void g_BuildTowelLoops(CList<CRegionInfoData*>& regions, double step);
void g_CreateTowelStitch(CTypedPtrList<CObList, CComplexline*>& lines, CStitchFillType& fill, CTPoint dirStart,
                         CTPoint dirEnd, CTPoint start, CTPoint end, CList<CStitchPos, CStitchPos>& out);

}  // namespace plorwin
