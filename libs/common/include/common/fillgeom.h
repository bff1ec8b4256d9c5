// Plane geometry on doubles shared by the fill libraries, beside the kernel's own (stitchgeom.h,
// which holds the segment crossing and the direction angle): line pairs, point-in-polygon tests,
// crossings of a segment with a polygon, curve paths with control points, path resampling, and
// the long-stitch split.
// A polygon array holds n vertices plus one closing element (element n = element 0).
#pragma once

#include "afx.h"
#include "common/stitchgeom.h"
#include "common/tpoint.h"

struct STITCH_PT;

// Two coordinates of the fill libraries are equal within this.
constexpr double kFillEps = 1e-6;

// a x + b y + c = 0 and d x + e y + f = 0: 1 with out, 0 parallel, -1 the same line.
int g_SolveLinePair(double a, double b, double c, double d, double e, double f, dPOINT& out);

// 1 when the segments meet in one point (collinear segments never do).
int g_DoSegmentsCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);

// g_DoSegmentsCross, then the line crossing when it lies on both segments.
int g_GetCrossPtOfTwoSegByLines(const dPOINT& p1, const dPOINT& p2, const dPOINT& p3, const dPOINT& p4, dPOINT& out);

// X on segment P0P1 within kFillEps.
bool g_IsPointOnSegmentD(double x, double y, double x0, double y0, double x1, double y1);

// 1 inside or on the boundary, 0 outside. poly holds n + 1 points, element n closing.
int g_IsPointInPolygonD(double x, double y, int n, const dPOINT* poly);
// 1 inside, 0 on the boundary, -1 outside.
int g_GetPointPolygonPosition(double x, double y, int n, const dPOINT* poly);

// Crossings of segment P-Q with every edge of the polygon, in edge order. Sets poly[n] to
// poly[0]. Each crossing goes to cross[count] and edges[count] (when given; room for n more),
// and count advances. 1 when the segment crossed an edge.
int g_GetSegPolygonCrossings(int n, dPOINT* poly, dPOINT* cross, int* edges, int& count, const dPOINT& p,
                             const dPOINT& q);
// -1 when the segment crosses an edge; else 1 when its midpoint is inside or on the polygon,
// 0 when outside.
int g_GetSegPolygonCrossingsOrInside(int n, dPOINT* poly, dPOINT* cross, int* edges, int& count, const dPOINT& p,
                                     const dPOINT& q);

// Half-angle measure at V between V->P1 and V->P3.
double g_GetHalfTurnAngle(const dPOINT& p1, const dPOINT& v, const dPOINT& p3);

// Flattens a closed path whose cubic segments are marked by their first control point
// (nType 3); appends to out.
void g_FlattenControlPointPath(const CList<dPOINT>& in, CList<dPOINT>& out);
// Length of the chords, control points skipped; returns 0.
int g_GetPathChordLength(const CList<dPOINT>& in, double& len);
// Points at path distances offset, offset + s, ... with s the chord length over
// R(length / spacing); appends to out. A spacing not above kFillEps gives the ends only.
void g_ResampleDPointPath(const CList<dPOINT>& in, double spacing, double offset, CList<dPOINT>& out);

// How many points split a stitch of length len longer than t: floor(len / l) of them, so that the
// pieces are about l long, but never so few that a piece is longer than t (where l is set longer
// than t), and never pieces shorter than one unit.
double g_LongStitchCuts(double len, double t, double l);
// Splits every stitch longer than t into g_LongStitchCuts + 1 equal stitches. The added points
// have type 0 and mark 2 when markAll is set or both ends are marked 2, else 1. A length l not
// above kFillEps splits nothing.
void g_SplitLongStitches(CList<STITCH_PT>& stitches, bool markAll, double t, double l);
