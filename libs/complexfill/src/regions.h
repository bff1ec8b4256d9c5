// The region in the kernel's working form (closed, flattened contour lists), the crossings of
// cut lines and polylines with those contours, and the fill lines turned back into stitches.
#pragma once

#include "kernel_records.h"

struct FILL_REGION;

namespace plorwin {

class CONTOUR_INDEX;

// ---- flattening twins ---------------------------------------------------------------------

// P0, twenty inner points at t = k / 21, P3: the inner points and P3 go to the tail, P0 to the
// head. 0 and nothing done when count < 4 or count mod 3 is not 1.
int g_FlattenBezierToDPointList(const dPOINT pts[4], int count, CList<dPOINT>& out);
int g_FlattenBezierToLinkList(const dPOINT pts[4], int count, LINKLIST& out);

// ---- region contours -----------------------------------------------------------------------

// The outer contour into outer, the holes into the hole-list array (one element per hole
// contour, in contour order); every contour closed by a copy of its first point.
void g_GetRegionContours(const FILL_REGION& region, const CList<dPOINT>& points, LINKLIST& outer, LINKLIST* holes);
// One contour run First..Last of the region point list, curves flattened.
void g_DPointRangeToLinkList(const CList<dPOINT>& points, POSITION first, POSITION last, LINKLIST& out);
void g_FlattenCurveNodes(const LINKLIST& in, LINKLIST& out);
// The box of the contour turned by minus the angle and flattened, as g_RotatePointList,
// g_FlattenCurveNodes and g_GetBoxOfPointList give it, without making the lists. Nothing set
// for an empty contour.
void g_GetTurnedFlatBox(const LINKLIST& contour, double angle, tagSunkenPoint& upperLeft, tagSunkenPoint& lowerRight,
                        tagSunkenPoint& centre);
// Appends copies of first..last (or to the end of the list).
void g_CopyDPointRange(const CList<dPOINT>& points, POSITION first, POSITION last, CList<dPOINT>& out);

// ---- crossings -----------------------------------------------------------------------------

// Crossings of every segment of the cut line with the contour, appended to crossings; a twin
// of each (Kind 6, CutLine = number) goes into the contour after the crossed edge's start.
BYTE g_CutContourByLine(LINKLIST& contour, const LINKLIST& cutLine, LINKLIST& crossings, int number);
// Inserts into the polyline, between each segment's ends, its crossings with the polygon in
// order of distance from the segment's start.
BYTE g_InsertPolygonCrossings(const LINKLIST& polygon, LINKLIST& polyline, int number);
// The same against a contour already indexed.
BYTE g_InsertPolygonCrossings(const CONTOUR_INDEX& polygon, LINKLIST& polyline, int number);
void g_SortDoubles(const double* values, int count, double* sorted);
// poly holds n + 1 elements; element n is written.
BYTE g_GetPolylineCrossings(dPOINT* poly, int n, const LINKLIST& polyline, LINKLIST& out);
BYTE g_GetPolylineCrossings(const CONTOUR_INDEX& polygon, const LINKLIST& polyline, LINKLIST& out);
BYTE g_GetPolylineCrossingsOfList(const LINKLIST& polygon, const LINKLIST& polyline, LINKLIST& out);
void g_GetDistancesFromFirst(const LINKLIST& points, CList<double>& out);

// ---- stitch output -------------------------------------------------------------------------

void g_LinesToStitchList(const LINKLIST& lines, CList<STITCH_PT>& out);
void g_LinesToStitchListKeep(const LINKLIST& lines, CList<STITCH_PT>& out);

}  // namespace plorwin
