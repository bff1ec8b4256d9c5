// Angles, directions and circles. Each function measures in one of two senses:
// y-up (coordinates as given) or screen (y negated first).
#pragma once

#include "quorith/quorith_api.h"

// The value meaning "no direction".
inline const double QUORITH_NO_DIRECTION = -QUORITH_2PI;

QUORITH_API void g_NormalizeAngle(double& a);   // into [0, 2pi)
QUORITH_API void g_NormalizeAngle2(double& a);  // degrees, into [0, 360)

// y-up direction in [0, 2pi); -2pi for the zero vector.
QUORITH_API double g_GetAngle(int dx, int dy);
// mode 3: y-up; any other mode: screen direction.
QUORITH_API double g_GetAngle(CPoint v, int mode);
QUORITH_API double g_GetAngle2(double dx, double dy);
QUORITH_API double g_GetAngle2(double dx, double dy, int mode);
// Screen direction of p1->p2 in [0, 2pi); -2pi when p1 == p2.
QUORITH_API double g_GetLineAngle(tagPOINT p1, tagPOINT p2);
// Screen direction of p1->p2 in (-pi, pi].
QUORITH_API double g_CalcuAngle(int x1, int y1, int x2, int y2);
QUORITH_API double g_CalcuAngle(double x1, double y1, double x2, double y2);
// y-up direction of p1->p2 in [0, 2pi) by arccosine; 0 for points closer than 1e-15.
QUORITH_API double g_GetAngleToX(double x1, double y1, double x2, double y2);

// Quadrant 1..4 (each half-axis to the quadrant after it, y-up), -1 for the zero vector.
QUORITH_API int g_GetRegion(int x, int y);
QUORITH_API int g_GetRegion2(double x, double y);

// Screen-sense sweep at vertex v from ray v->p3 to ray v->p1, in [0, 2pi).
QUORITH_API double g_GetCrossAngle(tagPOINT p1, tagPOINT v, tagPOINT p3);
QUORITH_API double g_GetCrossAngle(double x1, double y1, double xv, double yv, double x3, double y3);
// dir 0: from a2 up to a1; dir 1: from a1 up to a2; other dir: 0.
QUORITH_API double g_GetCrossAngle(double a1, double a2, int dir);
QUORITH_API double g_GetAngleAt(double a1, double a2, int dir, double t);

// 1 increasing, 0 decreasing, -1 when start and middle coincide.
QUORITH_API int g_GetDirection(double aStart, double aMid, double aEnd);
QUORITH_API int g_GetDirection(CPoint p1, CPoint p2, CPoint p3);

// Circle through three points (bisector method); 1 found, else 0.
QUORITH_API int g_CalCirPara(dPOINT pts[3], dPOINT& c, double& r);
// The same for points at x[1..3], y[1..3] (index 0 unused), as ints and doubles.
QUORITH_API void g_CalCirPara(int* x, int* y, int* r, int* cx, int* cy, double* rd, double* cxd, double* cyd,
                              LONG* rl);
// Circle by the determinant method; 1 found, else 0 with nothing written.
QUORITH_API int g_CalCirPara(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                             double& cy, double& r);
// 1 when a circle was found, -1 otherwise.
QUORITH_API int g_FindCenter(int x1, int y1, int x2, int y2, int x3, int y3, double* cx, double* cy, double* r);
// 0 on the circle through pts (within tol, inclusive), 1 off it, 2 when pts give no circle.
QUORITH_API int g_IsPointAtCircle(CTPoint pts[3], CTPoint p, double tol);

// y-up angle of ray v->p2 minus that of ray v->p3, in (-pi, pi]; 1e-15 for a zero-length ray.
QUORITH_API double g_Get3PointAngle(const CTPoint& v, const CTPoint& p2, const CTPoint& p3);
QUORITH_API double g_Get3PointAngle(double xv, double yv, double x2, double y2, double x3, double y3);
// Cosine of the angle between pts[0]->pts[1] and pts[2]->pts[3].
QUORITH_API double g_GetCosPoint(CTPoint pts[4]);

// p turned about c by angle, counter-clockwise on the screen, rounded; bytes kept.
QUORITH_API void g_RotationPoint(const CTPoint& c, CTPoint& p, const double& angle);
// y-up sense rotations.
QUORITH_API void g_RotatePoint(double* x, double* y, double angle);
QUORITH_API void g_RotatePointAt(double* x, double* y, tagPOINT c, double angle);
// mode 3: y-up sense; any other mode: screen sense.
QUORITH_API void g_RotatePointAt(dPOINT& p, dPOINT c, double angle, int mode);
