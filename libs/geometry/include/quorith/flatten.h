// Curve flattening: splines through curve nodes, quadratic curves and splines, single cubics,
// three-point arcs, and spirals and ellipses as cubic control lists.
#pragma once

#include "quorith/quorith_api.h"

// Interpolating cubic spline through in (chord-length parameters), flattened to tol into out.
// A closed list ends with a repeat of its first point. 1, or 0 (out empty) when the solver fails
// or in is empty.
QUORITH_API int g_SplineToLine(CList<CTPoint, CTPoint>& in, int closed, double tol, CList<CTPoint, CTPoint>& out);
// out = the outline in with every run of smooth nodes (kind 2) replaced by its flattened spline.
QUORITH_API void g_CurveToLine(CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out);
// The same for a closed outline; end-node kinds it does not handle leave out as it was.
QUORITH_API void g_CurveToLineC(CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out);

// Appends the quadratic p0, c, p1 flattened to tolerance tol (ends keep their bytes).
QUORITH_API void g_QBezierToLine(CList<CTPoint, CTPoint>& out, CTPoint p0, CTPoint c, CTPoint p1, double tol);
// Appends the quadratic spline in (first and last on the curve, the rest controls), flattened.
QUORITH_API void g_QBezierToLine(CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out, double tol);
// Degree elevation of one quadratic; every third is truncated toward zero separately.
QUORITH_API void g_QBezierToTBezier(CTPoint q[3], CTPoint c[4]);
// out = in with every quadratic segment (kind-6 controls) turned into a cubic.
QUORITH_API void g_QBezierToTBezier(const CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out);

// Appends the cubic (x0, y0) .. (x3, y3) as 22 points, 21 equal parameter steps.
QUORITH_API void g_TBezierToLine(CList<CTPoint, CTPoint>& out, double x0, double y0, double x1, double y1, double x2,
                                 double y2, double x3, double y3);
// A quarter curve from a (leaving vertically) to b (arriving horizontally) as one cubic.
QUORITH_API void g_ArcCurveToTBezier(CTPoint a, CTPoint b, CTPoint out[4]);
// A spiral of turns inside the rectangle c1, c2 as a cubic control list; 12 * turns + 1
// (0 with out empty for turns below 1).
QUORITH_API int g_SpiralToTBezier(CTPoint c1, CTPoint c2, int turns, CList<CTPoint, CTPoint>& out);
QUORITH_API int g_SpiralToLine(CTPoint c1, CTPoint c2, int turns, CList<CTPoint, CTPoint>& out);

// The arc from pts[0] through pts[1] to pts[2] as a polyline of n points deviating at most tol.
QUORITH_API void g_Arc3ToLine(CTPoint pts[3], int& n, double tol, CList<CTPoint, CTPoint>& out);
QUORITH_API void g_Arc3ToLine(CTPoint p0, CTPoint p1, CTPoint p2, double tol, CList<CTPoint, CTPoint>& out);
// Middle of the arc p1 -> p2 about (cx, cy) in the sense dir; 0 when undetermined.
QUORITH_API int g_GetArcMidPt(int x1, int y1, int x2, int y2, int cx, int cy, int dir, CPoint& mid);
// Appends the ellipse inscribed in the rectangle as a closed cubic control list of 12 points.
QUORITH_API void g_EllipseToTBezier(int left, int top, int right, int bottom, CList<CTPoint, CTPoint>& out);
