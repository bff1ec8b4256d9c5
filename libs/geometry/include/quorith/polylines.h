// Polylines, polygons and rectangles.
#pragma once

#include "quorith/quorith_api.h"

// Lengths, areas and orientation.
QUORITH_API double g_GetPolylineLength(CList<CTPoint, CTPoint>& list);
QUORITH_API void g_GetPolylineLength(CList<CTPoint, CTPoint>& list, double& len);
// The list is taken by non-const reference, as in the other polyline calls here, so a const list
// or a temporary can't be passed.
QUORITH_API double g_GetAreaOfPolygon(CList<CTPoint, CTPoint>& list);
QUORITH_API int g_GreenOfPolyline(CList<CTPoint, CTPoint>& list);
// With no return value and no separate output list, the result can only appear in the caller's own
// list; copy it first if the old order is still needed.
QUORITH_API void g_InvertedOrderPolyline(CList<CTPoint, CTPoint>& list);

// Positions along a polyline.
QUORITH_API int g_GetPointOfPolyline(CList<CTPoint, CTPoint>& list, double dist, CTPoint& out, POSITION& segEnd);
QUORITH_API double g_GetDisOfPointToPolyline(CList<CTPoint, CTPoint>& list, CTPoint& p);

// Snapping and distances.
QUORITH_API int g_FixPointAtPolyline(CList<CTPoint, CTPoint>& list, double tol, const CTPoint& p, CTPoint& out,
                                     double& d, POSITION& pos1, POSITION& pos2, POSITION& pos3);
QUORITH_API int g_FixPointAtPolyline(CList<CTPoint, CTPoint>& list, double tol, const CTPoint& p, CTPoint& out);
// The second argument picks the overload: a double tolerance selects the int-returning forms, a
// point selects the void ones, which give the caller no status to test.
QUORITH_API void g_FixPointAtPolyline(CList<CTPoint, CTPoint>& list, const CTPoint& p, CTPoint& out, double& d,
                                      POSITION& pos1, POSITION& pos2, POSITION& pos3);
QUORITH_API void g_FixPointAtPolyline(CList<CTPoint, CTPoint>& list, const CTPoint& p, CTPoint& out);
QUORITH_API void g_FixPointAtPolyline(CList<CTPoint, CTPoint>& list, const CTPoint& p, CTPoint& out, double& d);
QUORITH_API double g_GetPointToPolylineOfDis(CList<CTPoint, CTPoint>& list, CTPoint p, CTPoint& nearest);
QUORITH_API double g_GetTwoPolylineOfMinDis(CList<CTPoint, CTPoint>& a, CList<CTPoint, CTPoint>& b, CTPoint& pa,
                                            CTPoint& pb);

// Crossings.
QUORITH_API int g_IntOfTwoPolyline(CList<CTPoint, CTPoint>& a, CList<CTPoint, CTPoint>& b,
                                   CList<CTPoint, CTPoint>& out);
QUORITH_API int g_IntOfTwoPolyline(CList<CTPoint, CTPoint>& a, CList<CTPoint, CTPoint>& b);
QUORITH_API int g_IsTwoPolylineOfInt(CList<CTPoint, CTPoint>& a, CList<CTPoint, CTPoint>& b);
QUORITH_API int g_IntLineOfPolyline(CTPoint a, CTPoint b, CList<CTPoint, CTPoint>& poly, CTPoint& first);
// Differs from the form above only in its last argument: a single point there, a list here.
QUORITH_API int g_IntLineOfPolyline(CTPoint a, CTPoint b, CList<CTPoint, CTPoint>& poly,
                                    CList<CTPoint, CTPoint>& out);
QUORITH_API int g_IntLineOfPolyline2(CTPoint a, CTPoint b, CList<CTPoint, CTPoint>& poly, CTPoint& out);

// Containment (even-odd rule in float precision; the closing edge is implied).
QUORITH_API int g_IsPointInPolygon(CList<CTPoint, CTPoint>& list, CPoint p);
QUORITH_API int g_IsPointInPolygon(CList<CPoint, CPoint>& list, CPoint p);
// A float holds whole numbers exactly only up to 2^24, so a coordinate of 16777217 arrives as
// 16777216.
QUORITH_API int g_IsPointInPolygon(int n, float* xs, float* ys, CPoint p);
// Both lists have the same type, so exchanging inner and outer compiles without a warning and asks
// the opposite question.
QUORITH_API int g_IsPolylineInPolyline(CList<CTPoint, CTPoint>& inner, CList<CTPoint, CTPoint>& outer,
                                       int checkRect);

// Rectangles.
QUORITH_API int g_IsRectIntersect(CRect* a, CRect* b, int whenEmpty);
QUORITH_API int g_IsRectIntersect(CRect* a, CPoint p, int r, int whenEmpty);
QUORITH_API int g_IsRectInRect(CRect* inner, CRect* outer);
// Returns nothing, so the union can only come back through the rectangles pointed to; pass copies
// if the originals must survive.
QUORITH_API void g_UnionTwoRect(CRect* a, CRect* b);
QUORITH_API void g_RectPtBound(CRect& r, tagPOINT p);
QUORITH_API CRect g_RectOfPoint(CPoint p, int r);
