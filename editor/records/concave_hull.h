// Concave hull of a point set by the k-nearest-neighbours walk: from the lowest point, each step
// takes, among the k nearest remaining points, the one with the greatest right-hand turn whose
// edge crosses no earlier edge; when the walk fails or leaves points outside, k grows by one.
#pragma once

#include "afx.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"

#include <cstdint>
#include <vector>

namespace flann {
template <class T> struct L2;
template <typename Distance> class Index;
}  // namespace flann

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
typedef flann::Index<flann::L2<double>> HullSearchIndex;

// Appends the hull of the stitches (with a midpoint added in long gaps) to out, selection and
// kind 0. A null list raises the invalid-argument exception.
void g_GetStitchOutlineHull(const CList<CStitchPos, CStitchPos>* pStitches, CList<CTPoint, CTPoint>& out);
// Appends the hull of the points to out with the bytes of the last input point.
void g_GetPathPointsHull(CList<CTPoint, CTPoint>& points, CList<CTPoint, CTPoint>& out);

HullPointVector g_ConcaveHull(HullPointVector& points, unsigned k, bool retry);
bool g_ConcaveHullWithK(HullPointVector& points, unsigned k, HullPointVector& hull);
std::vector<HULL_CANDIDATE> g_NearestCandidates(HullSearchIndex& index, const HULL_POINT& p, unsigned k);
bool g_SegmentsCross(const HULL_POINT& p1, const HULL_POINT& p2, const HULL_POINT& q1, const HULL_POINT& q2);
void g_SortUniquePoints(HullPointVector& points);
HullPointVector::iterator g_RemoveHullPoints(HullPointVector& points, const HullPointVector& hull);
bool g_AnyPointOutside(const HullPointVector& points, const HullPointVector& hull);
// Adds one stitch halfway along every gap longer than the spacing (hundredths of a mm) + 10.
void g_AddStitchMidpoints(CList<CStitchPos, CStitchPos>& stitches, int nSpacing);
