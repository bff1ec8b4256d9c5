// Line sides and crossings of segments and infinite lines.
#pragma once

#include "quorith/quorith_api.h"

// 0 on the line, 1 on one side, 2 on the other.
QUORITH_API int g_OnSideOfLine(tagPOINT p, tagPOINT a, tagPOINT b, double angTol, double distTol);
// 0 between a and b (inclusive), 1 outside nearer a, 2 outside nearer b.
QUORITH_API int g_InSideOfLine(double v, double a, double b);
QUORITH_API int g_InSideOfLine(tagPOINT p, tagPOINT a, tagPOINT b);

// Segments: 1 and out = the crossing; 0 when they do not cross (out untouched).
QUORITH_API int g_GetCrossPtOfTwoLine(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& out);
// The same; out's x and y become (0, 0) when they do not cross, and its bytes are never written.
QUORITH_API int g_GetCrossPtOfTwoLine(CTPoint a1, CTPoint a2, CTPoint b1, CTPoint b2, CTPoint& out);

// Result codes of g_GetCrossPtOfTwoLine2 (infinite lines).
enum {
    QUORITH_LINES_OUT_OF_RANGE = -1,
    QUORITH_LINES_CROSS = 0,
    QUORITH_LINES_COLLINEAR_APART = 1,
    QUORITH_LINES_COLLINEAR_OVERLAP = 2,
    QUORITH_LINES_PARALLEL = 3,
};
QUORITH_API int g_GetCrossPtOfTwoLine2(tagPOINT a1, tagPOINT a2, tagPOINT b1, tagPOINT b2, tagPOINT& out);
QUORITH_API int g_GetCrossPtOfTwoLine2(CTPoint a1, CTPoint a2, CTPoint b1, CTPoint b2, CTPoint& out);

// Least distance between two segments, pa on the first, pb on the second.
QUORITH_API double g_GetNearestPtOfTwoLine(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& pa, CPoint& pb);
// Distance of a pair of points taken at one common parameter on both segments.
QUORITH_API double g_GetMinDistVerticalPt(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& pa, CPoint& pb);
