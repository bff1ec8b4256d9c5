// Concave hull of a point set by the k-nearest-neighbours walk: from the lowest point, each step
// takes, among the k nearest remaining points, the one with the greatest right-hand turn whose
// edge crosses no earlier edge; when the walk fails or leaves points outside, k grows by one and
// the walk starts again, up to k = n - 1. When no k gives a hull, there is none.
#pragma once

#include "afx.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"

#include <cstdint>
#include <vector>

struct HULL_POINT {
    double x;
    double y;
    uint64_t id;  // row number in the sorted point vector, and the search index's point id
};
static_assert(sizeof(HULL_POINT) == 24, "the search index reads x and y with a 24-byte stride");

struct HULL_CANDIDATE {
    double x;
    double y;
    uint64_t id;
    double dist;   // squared distance from the query point
    double angle;  // turning angle, radians
};

typedef std::vector<HULL_POINT> HullPointVector;

// Appends the hull of the stitches (with a midpoint added in long gaps) to out, selection and
// kind 0; nothing when there is no hull. A null list raises the invalid-argument exception.
void g_GetStitchOutlineHull(const CList<CStitchPos, CStitchPos>* pStitches, CList<CTPoint, CTPoint>& out);
// Appends the hull of the points to out with the bytes of the last input point.
void g_GetPathPointsHull(CList<CTPoint, CTPoint>& points, CList<CTPoint, CTPoint>& out);

// The points must be sorted, unique and numbered by row. Tries k, k + 1, ... while k < n and
// returns the first hull that closes around every point (with retry false, the first walk's
// hull whatever came of it); empty when none does. Fewer than three points have no hull; three
// are their own hull, not repeated; any other hull ends with its first point again.
HullPointVector g_ConcaveHull(HullPointVector& points, unsigned k, bool retry);
// One walk with the given k: true when it closed and left no point outside.
bool g_ConcaveHullWithK(HullPointVector& points, unsigned k, HullPointVector& hull);
bool g_SegmentsCross(const HULL_POINT& p1, const HULL_POINT& p2, const HULL_POINT& q1, const HULL_POINT& q2);
void g_SortUniquePoints(HullPointVector& points);
HullPointVector::iterator g_RemoveHullPoints(HullPointVector& points, const HullPointVector& hull);
bool g_AnyPointOutside(const HullPointVector& points, const HullPointVector& hull);
// Adds one stitch halfway along every gap longer than the spacing (hundredths of a mm) + 10.
void g_AddStitchMidpoints(CList<CStitchPos, CStitchPos>& stitches, int nSpacing);
