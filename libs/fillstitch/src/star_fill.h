// The star fill: the outline is cut into two halves at the point nearest the start, both halves are
// resampled into rows, and the needle zigzags across between them.
#pragma once

#include "fill_kernel.h"

namespace tessaro {

// Clears both halves, then fills them with seven points each from the outline: the first half from
// the on-curve point nearest (rx, ry), the second from the first half's last point round to its
// first. The ends of both halves get node kind 2.
void g_SplitStarOutline(const CList<dPOINT>& outline, double rx, double ry, CList<dPOINT>& half1,
                        CList<dPOINT>& half2);

// Flattens the two halves as one closed path and replaces them with points an odd number of equal
// steps apart, the first (n / 2 + 1) steps in the first half; the path's end closes the half that
// took the last point.
void g_ResampleStarOutline(CList<dPOINT>& half1, CList<dPOINT>& half2, double step);

// Splits every stitch longer than t as g_SplitLongStitches does, into floor(length / l) + 1
// equal pieces, or one more when that count is even: a star's rows all cross its middle, and a
// cut at each row's middle would punch it again and again. Where the rows converge at a fine
// spacing a cut within 0.1 mm of a needle point already placed moves along its row to the nearest
// free spot (no piece under half the others or over t), or with none free is left out where the
// stitch over it stays within t; a row sewn straight back over the one before takes its holes.
void g_SplitStarRows(CList<STITCH_PT>& stitches, bool markAll, double t, double l);

// The handler of region type 8.
void g_FillStarRegion(CList<dPOINT>& outline, FILL_REGION& region, FILL_PARAM& params, STITCH_PARAM& stitch,
                      CList<STITCH_PT>& out);

}  // namespace tessaro
