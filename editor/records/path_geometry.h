// Building, cutting and querying point paths: ellipse and rounded-rectangle outlines, ellipse
// halves, corner cuts, ring restarts, points at path fractions, polyline hit tests, handle
// constraints, small-outline removal and the chain hull of a point list.
#pragma once

#include "afx.h"
#include "common/records.h"
#include "common/tpoint.h"
#include "records/path_measure.h"

// Appends the 12-point cubic control list of the ellipse with centre a and axis ends b and c
// (anchor 3 toward b). Twelve, not thirteen: the path is closed and does not repeat its first
// anchor; the ellipse halves and rails index it modulo 12.
void g_MakeEllipsePath(CTPoint a, CTPoint b, CTPoint c, CList<CTPoint, CTPoint>& out);
// The index in the twelve-point ellipse list of the axis end nearest to g: the ends b and c of the
// two half axes about a, or their mirror points.
int g_NearestEllipseAxisStart(CTPoint a, CTPoint b, CTPoint c, CPoint g);
// The two halves of the ellipse from the axis end nearest g to the opposite one; axisPair gets
// the other axis' two ends appended.
void g_SplitEllipseAtNearestAxis(CTPoint a, CTPoint b, CTPoint c, CPoint g, CList<CTPoint, CTPoint>& half1,
                                 CList<CTPoint, CTPoint>& half2, CList<CTPoint, CTPoint>& axisPair);
// The outline c0..c3 with rounded corners (flattened); radius <= 0 appends the corners and c0.
void g_MakeRoundRectPath(CTPoint corners[4], double radius, CList<CTPoint, CTPoint>& out);
// Cuts the path at corners of 30 to 150 degrees into open outlines; 1 when cut at least once.
// A closed path gets its first point appended first.
int g_SplitPathAtCorners(CList<CTPoint, CTPoint>& path, int closed, CObList& out);
// Rewrites the ring to start at the vertex nearest p (or the nearer end of the nearest segment).
// An empty ring raises the invalid-argument exception.
void g_RestartRingAtPoint(const CTPoint& p, CList<CTPoint, CTPoint>& ring);
// The point at fraction of the flattened path's length; out is left alone beyond the end.
void g_GetPointAtPathFraction(CList<CTPoint, CTPoint>& path, double fraction, CTPoint& out);
// The point of a segment position (the inverse of g_LocatePointOnBezierSegments).
void g_GetPointAtSegmentFraction(CList<CTPoint, CTPoint>& path, SEGMENT_POS& pos, CTPoint& out);
// Hit test of p against the list's vertices and segments (a vertex matches on x and y alone).
int g_HitPolylinePointEx(CList<CTPoint, CTPoint>& list, double tol, CPoint p, CTPoint& out, double& dist,
                         POSITION& segStart, POSITION& vertex, POSITION& segEnd);
int g_HitPolylinePoint(CList<CTPoint, CTPoint>& list, double tol, CPoint p, CTPoint& out);
// The same test against the stitches of a stitch list (their x and y).
int g_HitPolylinePoint(CList<CStitchPos, CStitchPos>& list, double tol, CPoint p, CTPoint& out);
// The pointer delta of a resize handle (1 top-left ... 8 left), a corner keeping the aspect ratio.
int g_ConstrainHandleDelta(int nHandle, CRect rect, CTPoint from, CTPoint to, int& dx, int& dy);
// Removes and deletes every CComplexline whose area is below nMinArea.
void g_RemoveSmallOutlines(CObList& outlines, int nMinArea);
// Appends the convex chain of the points in their order, selection and kind 0.
void g_GetPointsChainHull(CList<CTPoint, CTPoint>& points, CList<CTPoint, CTPoint>& out);
