// Plane geometry of the stitch kernel on doubles in stitch units: distances, direction angles,
// circles, cubic Bezier splitting and flattening, bounding boxes. No state.
#pragma once

#include "afx.h"
#include "common/stitchrec.h"

// ---- distances and points ---------------------------------------------------------------------

double g_DistOfTwoPtFill(double x1, double y1, double x2, double y2);
double g_DistOfXYXY(double x1, double y1, double x2, double y2);
double g_DistOfTwoPtCplx(double x1, double y1, double x2, double y2);
// The distance, also written to out.
double g_DistOfTwoPtRef(const dPOINT& a, const dPOINT& b, double& out);
// Distance of (x, y) from the line a x + b y + c = 0.
double g_PointLineDistance(double x, double y, double a, double b, double c);
// out = the midpoint; out's bytes are left as they are.
void g_GetMidPointD(const dPOINT& a, const dPOINT& b, dPOINT& out);
// out = a + (b - a) d / |ab|; false and out = a when |ab| < 1e-6.
bool g_GetPointToward(const dPOINT& a, const dPOINT& b, double d, dPOINT& out);
void g_GetPointTowardRef(const dPOINT& a, const dPOINT& b, double& d, dPOINT& out);
// The point at |ab| + d from a on the line a->b; false and out = b when |ab| < 1e-6.
bool g_ExtendSegmentEnd(const dPOINT& a, const dPOINT& b, double d, dPOINT& out);
// Turns p about c by t (clockwise in a y-up frame).
void g_RotateDPointAbout(const dPOINT& c, dPOINT& p, double t);

// ---- segments ---------------------------------------------------------------------------------

bool g_SegmentsIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
// Crossing of P1P2 with P3P4 with the kernel's fixed tolerances: 1 with (x, y), else 0.
int g_GetCrossPtOfTwoSegD(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                          double& x, double& y);

// ---- angles (radians) -------------------------------------------------------------------------

// In [0, 2pi); -1 when a and b agree within 1e-6.
double g_GetDirectionAngle(const dPOINT& a, const dPOINT& b);
// acos rule in [0, 2pi); 0 when |ab| < 1e-6.
double g_GetVectorAngleAcos(const dPOINT& a, const dPOINT& b);
double g_GetDirAngle(const dPOINT& p, const dPOINT& q);
// Quadrant rule; -2pi for a vector shorter than 1e-6 in both coordinates.
double g_GetVectorAngleAtan(double dx, double dy);
double g_AddTwoPi(double t);
// Direction 0: from t1 down to t2, 1: from t1 up to t2, both in [0, 2pi); any other: 0.
double g_GetSweepAngle(int direction, double t1, double t2);
double g_GetAngleAtVertex(const dPOINT& a, const dPOINT& v, const dPOINT& b);
// Unsigned turn between the directions v->p and v->q, in [0, pi].
double g_GetTurnAngle(const dPOINT& p, const dPOINT& v, const dPOINT& q);
// In [0, 2pi); 0 when the points agree within 1e-6.
double g_GetSegmentAngle(double x1, double y1, double x2, double y2);

// ---- circles and arcs -------------------------------------------------------------------------

// -1 for collinear points (no circle); else 0 with the centre and radius written.
int g_GetCircleBy3Points(double x1, double x2, double x3, double y1, double y2, double y3, double& cx, double& cy,
                         double& r);
// Crossing of the perpendicular bisectors of p1p2 and p1p3: 1 with the centre; when they are
// parallel -1 for the same line, else 0.
int g_GetCircleCentre3(const dPOINT& p1, const dPOINT& p2, const dPOINT& p3, dPOINT& centre);
// The cubic of the arc from angle s over the sweep w about (cx, cy), x scaled by rx, y by ry.
void g_ArcToCubicControls(double ry, double s, double w, dPOINT out[4], double cx, double cy, double rx);
// Inner controls of the two cubics q->m and m->p of a round curve through q, m, p.
void g_GetCurveControlsThrough3(dPOINT out[4], const dPOINT& p, const dPOINT& m, const dPOINT& q);
// Two cubics p0->p1->p2 on the circle through the points. p1 may be moved onto the arc.
bool g_ArcThrough3To2Cubics(const dPOINT& p0, dPOINT& p1, const dPOINT& p2, dPOINT out[7]);
bool g_ArcThrough3To2CubicsAlt(const dPOINT pts[3], dPOINT out[4]);

// ---- cubic Bezier -----------------------------------------------------------------------------

// De Casteljau at t: out = P0, L1, L2, M, R1, R2, P3 (14 doubles). Each point is two doubles.
// False when t is not inside (0, 1) or a pointer is missing.
bool g_SplitCubicAt(const double* p0, const double* c1, const double* c2, const double* p3, double t, double* out);
// Appends P0, the two halves' controls and middle, P3 (seven points); clears the first byte of
// the input end points.
void g_SplitCubicAtHalf(dPOINT& p0, const dPOINT& p1, const dPOINT& p2, dPOINT& p3, CList<dPOINT>& out);
// Forward differencing at steps of 1/21: P0 at the head, 20 inner points (bSelect 1), P3 at the
// tail. Appends to out.
void g_FlattenCubicBezier(const dPOINT& p0, const dPOINT& p1, const dPOINT& p2, const dPOINT& p3,
                          CList<dPOINT>& out);
// A chain of 3n + 1 points, each cubic flattened, joints once. An incomplete last group ends it.
void g_FlattenBezierChain(const CList<dPOINT>& chain, CList<dPOINT>& out);
// A path whose non-zero node kinds start cubics of the point and the next three; closed paths
// take a last cubic's missing points from the head.
void g_FlattenCurveDPointList(const CList<dPOINT>& in, BYTE closed, CList<dPOINT>& out);

// ---- boxes and points along a segment ---------------------------------------------------------

// box[0] lower corner, box[1] upper corner, box[2] centre (x and y only); zeros for an empty list.
void g_GetBoundBoxOfDPointList(const CList<dPOINT>& list, dPOINT box[3]);
void g_GetBoundBoxOfDPointList(const CList<STITCH_PT>& list, dPOINT box[3]);
// The same after flattening the curves of the (open) list.
void g_GetBoundBoxOfCurveList(const CList<dPOINT>& list, dPOINT box[3]);

// Appends a, the round(|ab| / s) - 1 points at s - o, 2s - o, ... from a (all bytes 0), then b.
// A spacing not above 1e-6 gives a and b only.
void g_PointsAlongSegment(double s, CList<STITCH_PT>& out, double o, const STITCH_PT& a, const STITCH_PT& b);
void g_PointsAlongSegment(double s, CList<dPOINT>& out, double o, const dPOINT& a, const dPOINT& b);
