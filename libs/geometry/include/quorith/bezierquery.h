// Queries and splitting of one cubic or quadratic Bezier segment, and node insertion into a
// three-point arc.
#pragma once

#include "quorith/quorith_api.h"

// Approximate minimum and maximum of a t^3 + b t^2 + c t + d over [0, 1] (golden-section
// search, each result truncated toward zero).
QUORITH_API void g_GetTBezierExtermum(int a, int b, int c, int d, LONG* vMin, LONG* vMax);
// r = bounding rectangle of the cubic c[0..3] (normalised).
QUORITH_API void g_GetTBezierBoundRect(tagPOINT* c, CRect& r);
QUORITH_API void g_GetTBezierBoundRect(tagPOINT c0, tagPOINT c1, tagPOINT c2, tagPOINT c3, CRect& r);
// 1 when p lies within tol of the cubic: *hit = the nearest of 1000 samples (t > 0), *t its
// parameter; else 0.
QUORITH_API int g_TBezierHitTest(tagPOINT* c, tagPOINT p, tagPOINT* hit, double* t, double tol);
QUORITH_API int g_IsOnTBezier(tagPOINT* c, tagPOINT p, double tol);
// The cubic in[0..3] halved at t = 0.5 in integers: out[0..6] (split point of kind 2).
QUORITH_API void g_SegBezierTo2Bezier(CTPoint* in, CTPoint* out);
// Splits at 0 < t < 1 (else 0): the split point stands twice and takes on's two bytes.
QUORITH_API int g_AddPtOnQBezier(dPOINT* q, double t, dPOINT on, dPOINT* out);
QUORITH_API int g_AddPtOnTBezier(dPOINT* c, double t, dPOINT on, dPOINT* out);
// Splits at two parameters into three cubics out[0..3], out[4..7], out[8..11].
QUORITH_API int g_AddPtOnTBezier(dPOINT* c, double t1, dPOINT on1, double t2, dPOINT on2, dPOINT* out);
// Splits where p hits the cubic (g_TBezierHitTest): out[0..6]; 0 on a miss or at an end.
QUORITH_API int g_AddPtOnTBezier(tagPOINT* c, tagPOINT p, tagPOINT* out, double tol);
// 1 when q can be inserted into the arc p0 -> p1 -> p2: part 0 (into p0 .. p1) or 1 (into
// p1 .. p2) with the new middle point m1 and m2 around it; 0 with part -1 when q is off the arc.
QUORITH_API int g_AddPtOnArc(tagPOINT p0, tagPOINT p1, tagPOINT p2, tagPOINT q, CPoint& m1, CPoint& m2, int& part);
// The middle points of the two sub-arcs; always 1.
QUORITH_API int g_AddPtOnArc(tagPOINT p0, tagPOINT p1, tagPOINT p2, CPoint& m1, CPoint& m2);
