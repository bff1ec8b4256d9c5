// Points, numbers and transforms: the library's rounding rule, tolerances, matrices,
// the pseudo-random generator, tridiagonal solvers and polynomial roots.
#pragma once

#include "quorith/quorith_api.h"

// Rounds away from zero with a bias of 0.500001 (not 0.5); every int coordinate uses this rule.
QUORITH_API LONG g_FloatToInt(const double& x);

QUORITH_API int g_bEqualOfFloat(const double& a, const double& b);
QUORITH_API int g_bEqualOfFloat(const float& a, const float& b);
QUORITH_API int g_Sign(double x);
QUORITH_API int g_EQUAL_0(double x);
QUORITH_API int g_EQUAL_1(double x);
QUORITH_API int g_EQUAL_NEG1(double x);
QUORITH_API int g_EQUAL_ABS1(double x);

// Overlap of [a1, a2] and [b1, b2] (each put in order first); 1 when hi >= lo.
QUORITH_API int g_GetIntersectSet(double a1, double a2, double b1, double b2, double& lo, double& hi);

// 1 and dst = inverse of src; 0 (dst untouched) when abs(det) < 1e-6.
QUORITH_API int g_InvMatrix(double src[3][3], double dst[3][3]);

// One step of the library's generator; returns the next seed, *value in [lo, hi).
QUORITH_API double g_GetRandom(double seed, double* value, double lo, double hi);
// Steps until the drawn value is at least (hi - lo) * minStep away from the previous *value.
QUORITH_API double g_GetRandom2(double seed, double* value, double lo, double hi, double minStep);

// Matrices are used with row vectors: x' = m00 x + m10 y + m20, y' = m01 x + m11 y + m21.
QUORITH_API void g_Set2DMirrorXTM(double m[3][3], double x0);
QUORITH_API void g_Set2DMirrorYTM(double m[3][3], double y0);
QUORITH_API void g_Set2DMirrorTM(double m[3][3], tagPOINT a, tagPOINT b);
QUORITH_API void g_Set2DRotateTM(double m[3][3], double angle, tagPOINT c);
QUORITH_API void g_Set2DRotateTM(double m[3][3], double angle, dPOINT c);

QUORITH_API void g_TransPOINT(tagPOINT& p, double m[3][3]);
QUORITH_API void g_TransPOINT(CPoint& p, double m[3][3]);
QUORITH_API void g_TransPOINT(CTPoint& p, double m[3][3]);
QUORITH_API void g_TransPOINT(dPOINT& p, double m[3][3]);

// Tridiagonal (band of 3n - 2) and cyclic tridiagonal (band of 4n - 3, n >= 3) solvers.
// 1 solved (rhs holds the solution), 0 on a negligible pivot.
QUORITH_API int g_Cetrd1(double* band, int n, double* rhs);
QUORITH_API int g_Cetrd2(double* band, int n, double* rhs);

QUORITH_API double g_CubeF(int a, int b, int c, int d, double x);
// Real roots of a x^2 + b x + c into roots[0..1]: count, or -1 when every x solves it.
QUORITH_API int g_CalcuQuadEquation(double a, double b, double c, double*& roots);
// Real roots of a x^3 + b x^2 + c x + d into roots[0..2]: count (or the quadratic's result).
QUORITH_API int g_CalcuCubicEquation(double a, double b, double c, double d, double* roots);
