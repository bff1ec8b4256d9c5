// The effect passes of the fills. The side passes change the two paired side lines of a section
// (point i of each side are the two ends of row i) before the rows are built; the list passes
// work on a finished stitch list. All lengths are in stitch units (0.1 mm). Points that a pass
// adds are new list nodes, so positions the caller holds stay valid unless a pass removes that
// point.
#pragma once

#include "afx.h"
#include "common/stitchparam.h"
#include "common/stitchrec.h"

namespace tessaro {

// ---- row ends -----------------------------------------------------------------------------------

// Lengthens (or, with a negative value, shortens) the rows by 10 x dCompensateValue at the ends
// that bCompensateType picks: 0 both, 1 first side, 2 second side. Ends that would cross meet at
// the row's midpoint.
void g_ApplyPullCompensation(CList<dPOINT>& first, CList<dPOINT>& second, const FILL_PARAM& params);

// Moves the first side's ends out by nBacklashValueA / 10 on the rows nBacklashPosA picks, then
// the second side's by nBacklashValueB / 10 on the rows of nBacklashPosB (0 every row, 1 odd rows,
// 2 even rows, counting from 1).
void g_ApplyBacklashCompensation(CList<dPOINT>& first, CList<dPOINT>& second, const STITCH_PARAM& stitch);

// ---- sawtooth edge ------------------------------------------------------------------------------

// Pulls row ends in by tabled or random fractions of the row, side by bSawtoothSides.
void g_ApplySawtoothEdge(CList<dPOINT>& first, CList<dPOINT>& second, const FILL_PARAM& params);
// Draws v = lo + (x / 65536)(hi - lo) from the 2053/13849 generator until it differs from
// previous by at least (hi - lo) c (one period at most); previous becomes v. Returns the state.
double g_NextRandomInRange(double x, double& previous, double lo, double hi, double c);
// a + (b - a) t, both bytes 0.
dPOINT g_LerpDPoint(const dPOINT& a, const dPOINT& b, double t);
// out = b pushed away from a by d along ab (x and y only). On a row shorter than 1e-15 out becomes
// a when the new length is below 1e-15 and is kept otherwise.
void g_ExtendRowEnd(const dPOINT& a, const dPOINT& b, double d, dPOINT& out);
// The same with b pulled towards a by d.
void g_ShortenRowEnd(const dPOINT& a, const dPOINT& b, double d, dPOINT& out);

// ---- short stitches -----------------------------------------------------------------------------

// Where row ends crowd closer than dShortSpacingRatio x step, runs of up to bShortMaxCount rows
// are shortened towards the midpoint of the opposite side by the dShortPercent table; first the
// first side, then the second.
void g_ApplyShortStitches(CList<dPOINT>& first, CList<dPOINT>& second, double step, const FILL_PARAM& params);

// ---- density gradient ---------------------------------------------------------------------------

// Keeps, and inserts where needed, the side points that become row ends at the positions of the
// profile bGradientStyle (0-7) between 10 x dGradientMinSpacing and 10 x dGradientMaxSpacing.
// Positions count in intervals of the first side; the end rows never move.
void g_ApplyDensityGradient(CList<dPOINT>& first, CList<dPOINT>& second, const FILL_PARAM& params);

// ---- repeats and long rows ----------------------------------------------------------------------

// Every stretch is sewn n times (n + 1 when n is even) by back-and-forth copies inserted after it;
// copies keep every byte. Nothing happens for n below 2.
// Repeats the rows of the row index: every row with k = 0, else rows 1, k + 2, 2k + 3, ...
void g_RepeatStitchGroups(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows, int k, int n);
// Repeats every segment, the joining ones included.
void g_RepeatEveryStitchSegment(CList<STITCH_PT>& stitches, int n);
// With k = 0 every other segment (the joins between repeated ones are not repeated); with any
// other k every segment.
void g_RepeatAlternateSegments(CList<STITCH_PT>& stitches, int k, int n);

// Splits every row of the row index longer than maxLength, the first cut moving in a six-row
// rhythm so that the cuts do not line up; no cut lies within minLength of another or of the row's
// ends.
void g_SplitLongRowsStaggered(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows, double maxLength,
                              double minLength);

// Splits the stitches of every row of the row index that are longer than t into
// floor(length / l) + 1 pieces, as g_SplitLongStitches does, but with the cuts of a row shifted
// against those of the rows before and after by up to a quarter of a piece, no piece longer than
// t; a move between two jump points stays a whole. The row's own needle points stay.
void g_SplitLongRowStitchesStaggered(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows, double t, double l);

}  // namespace tessaro
