// Polyline, stitch-list and curve routines of the stitch kernel. Polylines may carry cubic pieces:
// a node of kind 1 or 2 (nType), two control points of kind 3 and the end node. Unless said
// otherwise a routine appends to its output and leaves its input alone. Steps that are not above
// 1e-6 (zero, negative, NaN) never divide: such calls give the end points only.
#pragma once

#include "afx.h"
#include "common/stitchparam.h"
#include "common/stitchrec.h"

// ---- resampling and dividing ------------------------------------------------------------------

// The polyline in n equal pieces of at most the step: first point (kind 100), n points, and the
// last point when the last piece did not reach it.
void g_ResamplePolylineByStep(const CList<dPOINT>& in, CList<dPOINT>& out, double step);
// Straight pieces by g_ResamplePolylineByStep, cubic pieces by g_ResampleCubicByStep; joints once.
void g_ResampleCurvePolyline(const CList<dPOINT>& in, CList<dPOINT>& out, double step, double limit,
                             double tolerance);
// Subdivides the cubic pieces of a chain until each is short and flat enough, then appends the
// on-curve nodes.
void g_ResampleCubicByStep(const CList<dPOINT>& chain, CList<dPOINT>& out, double step, double limit,
                           double tolerance);
// Exactly count points along the polyline (count 2 or more), the first at arc length first.
void g_DividePolylineIntoCount(const CList<dPOINT>& polyline, int count, CList<dPOINT>& out, double first);
// a, the inner points of ab in equal pieces of about the step, b.
void g_DivideSegmentEvenly(const dPOINT& a, const dPOINT& b, double step, CList<dPOINT>& out);
// count 1: the midpoint; count 2 or more: count points from a to b; else nothing.
void g_DivideSegmentIntoCount(const dPOINT& a, const dPOINT& b, int count, CList<dPOINT>& out);

// ---- lengths ----------------------------------------------------------------------------------

// Sum of segment lengths; with flatten set the cubic pieces are flattened first.
double g_GetCurvePolylineLength(const CList<dPOINT>& polyline, BOOL flatten);
// Sum of the distances between consecutive on-curve nodes (control points skipped).
double g_GetChordLength(const CList<dPOINT>& polyline, double& length);

// ---- cubic pieces -----------------------------------------------------------------------------

bool g_IsCubicFlat(const dPOINT& p0, const dPOINT& c1, const dPOINT& c2, const dPOINT& p3, double tolerance);
// Each piece halved until flat (at most 16 times); P0 once, then the end of every flat piece.
void g_FlattenCubicChainByTolerance(const CList<dPOINT>& chain, CList<dPOINT>& out, double tolerance);
// Corners copied, cubic pieces flattened with tolerance 4.0.
void g_FlattenCurvesByTolerance(const CList<dPOINT>& in, CList<dPOINT>& out);
// The two halves at t = 0.5 as seven points; the five new points carry bSelect 3.
void g_SplitCubicHalf(const dPOINT& p0, const dPOINT& c1, const dPOINT& c2, const dPOINT& p3, dPOINT out[7]);
// 22 points: P0 at the head of the list, 20 inner points (the 10th marked 4), P3.
void g_FlattenCubic20(const dPOINT& p0, const dPOINT& c1, const dPOINT& c2, const dPOINT& p3, CList<dPOINT>& list);
// Splits the cubic at its point farthest from the chord and inserts the split's five inner points
// (controls kind 3, middle node kind 2) after pos.
void g_FlattenCubicToList(const dPOINT piece[4], CList<dPOINT>& list, POSITION pos);

// ---- ranges, contours, crossings --------------------------------------------------------------

// out emptied; each line of the index as its points, closed by a point marked 255. Entries that
// lie outside the point list or run backwards are skipped.
void g_CollectIndexRanges(const CList<GROUP_INDEX>& entries, const CList<dPOINT>& points, CList<dPOINT>& out);
// Copies the contours that name points of the given list into a list of their own.
void g_CopyContours(const CList<GROUP_INFO>& contours, const CList<dPOINT>& points, CList<dPOINT>& outPoints,
                    CList<GROUP_INFO>& outContours);
// Crossing of the segments ab and cd, written to out's x and y.
bool g_GetSegmentCrossing(const dPOINT& a, const dPOINT& b, const dPOINT& c, const dPOINT& d, dPOINT& out);
bool g_IntersectSegmentsXY(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double& x, double& y);

// ---- stitch lists -----------------------------------------------------------------------------

void g_AppendDPointList(const CList<dPOINT>& source, CList<dPOINT>& destination, BYTE forward);
void g_AppendStitchList(const CList<STITCH_PT>& source, CList<STITCH_PT>& destination);
// One stitch per point: the type (0-6, else 0), mark 1, code byte 5 for a corner point (bSelect 4).
void g_DPointListToStitches(const CList<dPOINT>& source, int type, CList<STITCH_PT>& destination, BYTE forward);
// Copies with the type replaced (0-6, else 0) and the mark set to 1.
void g_RetypeStitchList(const CList<STITCH_PT>& source, int type, CList<STITCH_PT>& destination);
// a, the inner points of a straight run at step - offset, 2 step - offset, ... (all bytes 0), b.
void g_AppendRunBetween(const STITCH_PT& a, const STITCH_PT& b, double step, CList<STITCH_PT>& out, double offset);

// ---- curve fitting and wave passes ------------------------------------------------------------

// Fits cubic pieces to a digitised polyline and appends them, near nodes merged, kinds made
// consistent.
void g_FitCurveToPolyline(const CList<dPOINT>& in, CList<dPOINT>& out);
// Merges nodes closer than 1.0 to the node kept before them.
void g_RemoveNearNodes(CList<dPOINT>& list);
// Makes the node kinds from first up to the node before last agree with their control points.
void g_NormalizeNodeKinds(CList<dPOINT>& list, POSITION first, POSITION last);
// out emptied and filled with the sparse zigzag passes between the sides (W = nZigzagWaveCount,
// I = nZigzagInterval).
void g_BuildZigzagWavePasses(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const STITCH_PARAM& params,
                             CList<STITCH_PT>& out);

// ---- conversions ------------------------------------------------------------------------------

// out emptied; design points in stitch units, curve kinds adjusted at cubic boundaries.
void g_CTPointListToDPointList(const CList<CTPoint, CTPoint>& in, CList<dPOINT>& out);
