// Points on segments and distances between points, lines and segments.
#pragma once

#include "quorith/quorith_api.h"

// Points along a segment.
QUORITH_API void g_GetMiddlePoint(const CTPoint& a, const CTPoint& b, CTPoint& m);
QUORITH_API CPoint g_GetPointAt(tagPOINT a, tagPOINT b, double t);
QUORITH_API CTPoint g_GetPointAt(int x1, int y1, int x2, int y2, double t);
QUORITH_API CPoint g_GetPointAt2(tagPOINT a, tagPOINT b, double d);
QUORITH_API CTPoint g_GetPointAt2(CTPoint& a, const CTPoint& b, double d);
// a moved by da away from b and b by db away from a (negative values shorten).
QUORITH_API void g_ExtrendLine(tagPOINT& a, tagPOINT& b, double da, double db);
QUORITH_API void g_ExtrendLine(CPoint& a, CPoint& b, double da, double db);
QUORITH_API void g_ExtrendLine(CTPoint& a, CTPoint& b, double da, double db);
QUORITH_API void g_GetLineExtendPoint(CTPoint& a, CTPoint& b, CTPoint& out, double d);
QUORITH_API void g_GetLineExtendPoint(CPoint& a, CPoint& b, CPoint& out, double d);
QUORITH_API void g_GetLineInnerPoint(CTPoint& a, CTPoint& b, CTPoint& out, double d);
QUORITH_API void g_GetLineInnerPoint(CPoint& a, CPoint& b, CPoint& out, double d);
// Rectangle of half-width w around ab lengthened by w at each end; oblique a, b are lengthened in place.
QUORITH_API void g_WidenLine(CPoint& a, CPoint& b, int w, tagPOINT quad[4]);

// Distances.
QUORITH_API double g_DistOfTwoPoint(int x1, int y1, int x2, int y2);
QUORITH_API double g_DistOfTwoPoint(tagPOINT p1, tagPOINT p2);
QUORITH_API double g_DistOfTwoPoint(CTPoint p1, CTPoint p2);
QUORITH_API void g_DistOfTwoPoint(int x1, int y1, int x2, int y2, double& d);
QUORITH_API void g_DistOfTwoPoint(double x1, double y1, double x2, double y2, double& d);
QUORITH_API double g_DistOfTwoPoint(double x1, double y1, double x2, double y2);
QUORITH_API double g_DistOfPointToLine(int px, int py, int ax, int ay, int bx, int by);
QUORITH_API double g_DistOfPointToLine(tagPOINT p, tagPOINT a, tagPOINT b);
QUORITH_API double g_DistOfPointToLine(const CTPoint& p, const CTPoint& a, const CTPoint& b);
QUORITH_API tagPOINT g_GetVerticalPoint(int px, int py, int ax, int ay, int bx, int by);
QUORITH_API tagPOINT g_GetVerticalPoint(tagPOINT p, tagPOINT a, tagPOINT b);
QUORITH_API void g_GetMinMaxDistPointOnLine(int px, int py, int ax, int ay, int bx, int by, double& dMin,
                                            double& dMax, CPoint& nearest, CPoint& farthest);
QUORITH_API void g_GetMinMaxDistFromPointToLine(int px, int py, int ax, int ay, int bx, int by, double& dMin,
                                                double& dMax);
QUORITH_API double g_GetMinDistPointOnLine(int px, int py, int ax, int ay, int bx, int by, int& nx, int& ny);

// Points on segments.
QUORITH_API int g_FixPointAtline(CTPoint p, CTPoint a, CTPoint b, CTPoint& out, double tol);
QUORITH_API int g_FixPointAtline(CPoint p, CPoint a, CPoint b, CPoint& out, double tol);
QUORITH_API int g_FixPointAtline(CTPoint p, CTPoint a, CTPoint b, CTPoint& out);
QUORITH_API int g_IsPtOnLine(int px, int py, int ax, int ay, int bx, int by);
QUORITH_API int g_IsPtOnLine2(int px, int py, int ax, int ay, int bx, int by, double tol);
QUORITH_API int g_IsPtOnLineEx(CPoint p, CPoint a, CPoint b, double tol);

// Snapping a dragged point about an anchor (x and y of cur only).
QUORITH_API void g_ResetCurPointTo90(CTPoint anchor, CTPoint& cur);
QUORITH_API void g_ResetCurPointTo45(CTPoint anchor, CTPoint& cur);
QUORITH_API void g_ResetCurPointTo15(CTPoint anchor, CTPoint& cur);
