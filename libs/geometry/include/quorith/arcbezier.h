// Circular arcs as cubic Bezier segments: the circle through three points and the standard
// cubic approximation of an arc.
#pragma once

#include "quorith/quorith_api.h"

// out[0..7] = x0, y0, x1, y1, x2, y2, x3, y3 of one cubic for the arc of the axis-aligned
// ellipse about (cx, cy) from parameter angle start over sweep. A zero sweep gives four copies
// of the start point.
QUORITH_API void g_ArcToTBezier(double cx, double cy, double rx, double ry, double start, double sweep, double* out);
// out = control list of the arc pts[0] -> pts[1] -> pts[2] (one cubic, or two beyond a half
// circle); writes node kind 0 into pts[0] of a true arc.
QUORITH_API void g_ArcToTBezier(CTPoint* pts, CList<CTPoint, CTPoint>& out);
// out[0..3] = the controls of the cubics in[0] -> in[1] and in[1] -> in[2] along the arc
// (node kind 3; selection bytes not written).
QUORITH_API void g_ArcToTBeziers(CTPoint* in, CTPoint* out);
// out = in[0], control, control, in[1], control, control, in[2]; writes node kind 0 into in[0]
// and 2 into in[1].
QUORITH_API void g_ArcToTBeziers(CTPoint* in, CList<CTPoint, CTPoint>& out);
// The two controls of the cubic p0 -> p1 along the circle through p0, p1, p2.
QUORITH_API void g_GetTBezierCtrlPoint(int x0, int y0, int x1, int y1, int x2, int y2, int& c1x, int& c1y, int& c2x,
                                       int& c2y);
