// Locating a point on an outline path and measuring along it.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

// A position on a curve path: the fraction along one segment's flattened length and the 1-based
// segment number (1 runs from the first anchor to the second).
struct SEGMENT_POS {
    double fraction;
    int segment;
};

// 1 when p lies within tol (strict) of a straight or cubic segment of the path.
int g_HitTestPath(CList<CTPoint, CTPoint>& path, CTPoint p, double tol, int closed);
// The point length further along the polyline from p (backwards from the end when bBackwards),
// on the extension of the last segment when the polyline ends first.
void g_GetPointAlongPath(CList<CTPoint, CTPoint>& polyline, CTPoint p, CTPoint* out, double length, int bBackwards);
// *out = the fraction of total at which p lies (within 10 units) on the polyline, else 0.
void g_GetPointFractionOnPolyline(CList<CTPoint, CTPoint>& polyline, double total, CTPoint p, double* out);
// Fraction of the flattened path's length at p; 0 with *out = 0 when p is not within tol.
int g_GetPointFractionOnPath(CList<CTPoint, CTPoint>& path, CTPoint p, double tol, double* out);
// The segment p lies on and the fraction along it; *out is left alone when p is on none.
void g_LocatePointOnBezierSegments(CList<CTPoint, CTPoint>& path, CTPoint p, SEGMENT_POS* out);
