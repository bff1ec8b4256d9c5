// Entry points of the run library: running stitches along an outline.
#pragma once

#include "common/params/outline_params.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"
#include "dravik/dravik_api.h"

// Passed through and never read; its record (common/params/effect_params.h) is not needed here.
class CStitchEffect;

// The stitches of a run object of outline type 20 to 24 (run, triple run, motif run, return
// stitch, rope) along path, from near start to near end. out is emptied first. maxStitch is the
// machine's maximum stitch length in hundredths of a millimetre (the triple run keeps below it);
// closed is non-zero for a closed outline; effect is not read. 1 for types 20 to 24 (also when no
// stitch is made), 0 for any other type or when the stitches cannot be made (out empty).
DRAVIK_API int g_CreateRunStitch(CList<CTPoint, CTPoint>& path, int maxStitch, CTPoint start, CTPoint end,
                                 CStitchOutlineType& outline, CStitchEffect& effect, CList<CStitchPos, CStitchPos>& out,
                                 int closed);
