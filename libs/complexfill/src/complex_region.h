// Region records of the complex fill built from the editor's outlines, offset outlines, and the
// path helpers the fill and its front ends share. Outline points are design units (0.001 mm);
// dPOINT and STITCH_PT are kernel units (0.1 mm).
#pragma once

#include "afx.h"
#include "common/records.h"
#include "common/stitchpos.h"
#include "common/stitchrec.h"

namespace plorwin {

// points gets every outline (in kernel units) and then the direction line; region gets one
// contour entry per outline (flag 1, kind = the hole byte) and one for the direction line
// (flag 0, kind 2), the box, start and end points, and type 6.
void g_PrepareComplexRegion(CTypedPtrList<CObList, CComplexline*>& lines, CList<dPOINT>& points, CTPoint dirStart,
                            CTPoint dirEnd, CTPoint start, CTPoint end, FILL_REGION& region);

// Outer contours shrink and holes grow by distance (design units); a line that is neither gets
// no points. The new lines go to out and belong to the caller.
void g_OffsetComplexLines(CTypedPtrList<CObList, CComplexline*>& lines, CTypedPtrList<CObList, CComplexline*>& out,
                          double distance);

// Resamples the path at step, keeping every corner sharper than 150 degrees as a point.
void g_ResamplePathWithCorners(CList<CTPoint, CTPoint>& path, int closed, double step, CList<CTPoint, CTPoint>& out);
// The path at equal distances of about step, first and last points kept.
void g_ResamplePathForward(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& out, double step);
// Even segments are rows resampled at step, odd ones turns cut into pieces of at most maxTurn.
void g_ResampleRowsAndTurns(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& out, double step,
                            double maxTurn);
// The same, with the inner points of a cut turn marked by the first byte 3.
void g_ResampleRowsAndMarkedTurns(CList<CTPoint, CTPoint>& path, CList<CTPoint, CTPoint>& out, double step,
                                  double maxTurn);
// The move from a to b as finished stitches: inner points only when it is short enough, else
// jump points from a.
void g_SplitMoveIntoStitches(CTPoint from, CTPoint to, CList<CStitchPos, CStitchPos>& out, double step,
                             double maxMove);

}  // namespace plorwin
