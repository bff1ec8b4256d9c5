// Entry points of the run library: running stitches along an outline.
#pragma once

#include "common/params/outline_params.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"
#include "dravik/dravik_api.h"

class CSequinInfo;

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

// The stitches of a sequin run of kind 30 (sequins spread at the record's spacing), 31 (one on
// every node) or 32 (manual: the path's points are the stitches, a point whose kind byte holds a
// sequin code drops a sequin) along path, in design units. The path is trimmed by half the
// record's spacing at each end, or opened that far round a closed outline. sequins is the
// fifteen-entry sequin table; effect is not read. out is emptied first. Always 0: an unknown
// kind, an empty path or a missing table leave out empty.
DRAVIK_API int g_CreateSequinRunStitch(CList<CTPoint, CTPoint>& path, CTPoint start, CTPoint end,
                                       CStitchOutlineType& outline, int kind, CStitchEffect& effect,
                                       CSequinInfo* sequins, CList<CStitchPos, CStitchPos>& out, int closed);

class CBeadInfo;
class CComplexline;

// A bead run along path (design units): beads of the outline's bead type, each tied down by a
// stitch across it, with running stitches between beads that lie far apart. beads is the table
// of fifteen bead records (types 70 to 84). out is emptied first; its first stitch is followed by
// a copy with function code 19, its last by a copy with function code 20. start, end and effect
// are not read. Always 1.
DRAVIK_API int g_CreateBeadRunStitch(CList<CTPoint, CTPoint>& path, CTPoint start, CTPoint end,
                                     CStitchOutlineType& outline, CStitchEffect& effect, CBeadInfo* beads,
                                     CList<CStitchPos, CStitchPos>& out, int closed);

// Running stitches with the outline's run lengths over the branch line nearest to start, from its
// point nearest start out to its far end, along the whole line and back to its point nearest
// end. Appended to out; effect is not read. Always 0.
DRAVIK_API int g_CreateBranchStitch(CTypedPtrList<CObList, CComplexline*>& lines, CTPoint start, CTPoint end,
                                    CStitchOutlineType& outline, CStitchEffect& effect,
                                    CList<CStitchPos, CStitchPos>& out);
