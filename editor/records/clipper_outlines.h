// Offsetting, uniting and joining outlines with the polygon clipping library.
#pragma once

#include "afx.h"
#include "common/records.h"
#include "common/tpoint.h"
#include "zizodiviva/offset.h"

#include <polyclipping/clipper.hpp>

typedef CTypedPtrList<CObList, CComplexline*> CComplexlineList;

// One integer point per list point, appended to out (no scaling).
void g_ListToClipperPath(CList<CTPoint, CTPoint>& points, ClipperLib::Path& out);
// out = the path's points with both bytes 0.
void g_ClipperPathToList(const ClipperLib::Path& in, CList<CTPoint, CTPoint>& out);

// Offsets the closed polygon by distance * 10 design units (positive outward); out = the first
// contour with the bytes of the polygon's last point. An empty polygon raises the
// invalid-argument exception; bRound selects round joins, else miter joins.
void g_OffsetPathClipper(CList<CTPoint, CTPoint>& polygon, double distance, CList<CTPoint, CTPoint>& out, int bRound);
// Every contour of the offset as a new closed, counter-clockwise line started near the polygon's
// first point; a distance within 0.0001 of zero copies the polygon.
void g_OffsetToComplexLines(CList<CTPoint, CTPoint>& polygon, double distance, CComplexlineList& out, int bRound);
// All the rings of the offset settings, in the order the settings ask for.
void g_OffsetPrimitiveClipper(CList<CTPoint, CTPoint>& polygon, COffsetPara para, CComplexlineList& out);
// Replaces every group of crossing outlines by their union; the input lines are not changed and
// new lines are appended to out.
void g_UniteOverlappingLines(CComplexlineList& lines, CComplexlineList& out);
// Welds two open paths whose ends lie closer than 1000 units into one line appended to out.
void g_JoinOpenPaths(CList<CTPoint, CTPoint>& a, int aClosed, CList<CTPoint, CTPoint>& b, int bClosed,
                     CComplexlineList& out);
