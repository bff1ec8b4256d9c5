// The passes run over an engine's stitch list before it leaves the library: travel runs
// resampled along their curves, repeated points dropped, long moves split and short stitches
// removed. Stitch coordinates are kernel units (0.1 mm).
#pragma once

#include <vector>

#include "afx.h"
#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "common/records.h"
#include "common/stitchrec.h"

namespace plorwin {

// One piece of a path between two corners.
struct CRunSegment {
    CList<CTPoint, CTPoint> Points;
    BYTE Flag = 0;
};

// Resamples every travel run: the runs between two markers of type 32 (tatami underlay, only
// when a tatami underlay is on) and then those between two markers of type 16. The markers
// become ordinary stitches (type 1). A marker without a partner leaves the list unchanged.
void g_OrderComplexStitches(CTypedPtrList<CObList, CComplexline*>& lines, int simpleTowel, CStitchFillType& fill,
                            CStitchEffect& effect, CList<STITCH_PT>& stitches);
// Copies the stitches to out, leaving out one that the next one repeats (same place, same bytes
// but the type bytes).
void g_TakeUnrepeatedStitches(const CList<STITCH_PT>& stitches, std::vector<STITCH_PT>& out);
// Splits moves to or from a jump longer than 1.5 limit into jumps of equal length, at most limit.
void g_SplitLongMoves(std::vector<STITCH_PT>& stitches, double limit);
// Cuts every stitch between two sewn points longer than maxLength into equal pieces, shifting the
// cuts of successive long stitches against each other so that the added needle points do not
// line up across the rows; no piece is longer than maxLength.
void g_SplitLongSewnStitches(std::vector<STITCH_PT>& stitches, double maxLength);
// Removes stitches closer than minimum to their neighbour, sparing cut ends (type 6) where it
// can and stitches that carry a device code.
void g_RemoveShortStitches(std::vector<STITCH_PT>& stitches, double minimum);

// Curve-aware resampling of a stitch path at step (design units). The two end points go: they
// are the run's markers.
void g_ResampleStitchPath(CList<STITCH_PT>& path, double step);
// 1 when the path had fewer than two points and was copied as it is.
int g_ResampleCurvePath(CList<CTPoint, CTPoint>& in, double step, CList<CTPoint, CTPoint>& out);
void g_SplitPathAtCorners(CList<CTPoint, CTPoint>& in, std::vector<CRunSegment>& runs);
void g_MergeStraightRuns(std::vector<CRunSegment>& runs);
void g_ResampleRun(CList<CTPoint, CTPoint>& run, double step, CList<CTPoint, CTPoint>& out);

}  // namespace plorwin
