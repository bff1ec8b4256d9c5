// Passes over the whole cut lines of the motif fill: the region's crossings kept inside the
// lines, anchors at the gaps between a line's pieces, lines moved parallel, distances from the
// rotated box, and runs along the contours between rows and into and out of the fill.
#pragma once

#include "crossing_order.h"
#include "scanlines.h"

namespace plorwin {

// Every cut line gains its inside crossings (StitchType 6, in pairs, Contour set).
void g_MarkLineCrossings(LINKLIST& outer, LINKLIST* holes, int holeCount, LINKLIST& points, LINKLIST& segments);
// Line ends and the midpoints of the gaps between pieces become Type 11 marks.
void g_AddGapMidpoints(LINKLIST& points, LINKLIST& segments);
// Rows (Kind 0) move by a, other lines by b. box, the box the lines were laid across, gives the
// way to move where every other line lies on the moved one.
void g_ShiftLines(double a, LINKLIST& points, LINKLIST& segments, double b, const ROTATED_BOX* box = nullptr);
// line moved by x away from the reference line (the last row when flag is set, else the first);
// with no reference line apart from it, towards the side of the box the lines were laid from
// (the lower one) when flag is set, else away from it (nothing without a box).
void g_ShiftLine(const LINKLIST& points, const LINKLIST& segments, double x, const LINKLIST& line, int flag,
                 LINKLIST& out, const ROTATED_BOX* box = nullptr);
void g_SetPointsAlongLine(const LINKLIST& source, const CList<double>& distances, LINKLIST& out);
void g_GetBoxSideDistances(const ROTATED_BOX& box, const LINKLIST& points, double& upper, double& lower);
void g_GetBoxEndDistances(const ROTATED_BOX& box, const LINKLIST& points, double& left, double& right);
// The walk along the companion's exit contour from each row's finishing end to the next row's start.
void g_AddContourRunsBetweenLines(const LINKLIST& outer, const LINKLIST* holes, int holeCount,
                                  const LINKLIST& companions, LINKLIST& points, LINKLIST& lines);
void g_AddOuterLeadInOut(const LINKLIST& outer, const LINKLIST* holes, int holeCount, const LINE_END& start,
                         const LINE_END& end, LINKLIST& points, LINKLIST& lines);

}  // namespace plorwin
