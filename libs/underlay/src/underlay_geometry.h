// The steps of the underlay line, on integer outlines and coordinates scaled down by 1000.
#pragma once

#include <cstdint>
#include <vector>

#include "common/tpoint.h"

namespace basolin {

// An integer point that may lie beyond the int range (the probes of the nearest-point search).
struct LPOINT {
    std::int64_t x = 0;
    std::int64_t y = 0;
    LPOINT() = default;
    LPOINT(std::int64_t ix, std::int64_t iy) : x(ix), y(iy) {}
    LPOINT(const CTPoint& p) : x(p.x), y(p.y) {}
};

// A closed outline: edges p[i] -> p[i+1] and p[n-1] -> p[0].
using POLYLINE = std::vector<CTPoint>;
using PATH = std::vector<LPOINT>;

// Closed miter offset of the paths by delta; polygons reaching beyond the int range are dropped.
std::vector<POLYLINE> OffsetPaths(const std::vector<PATH>& paths, double delta);

bool IsSegmentIntersect(const LPOINT& a1, const LPOINT& a2, const LPOINT& b1, const LPOINT& b2);
CTPoint GetLineCrossPoint(const LPOINT& a1, const LPOINT& a2, const LPOINT& b1, const LPOINT& b2);
// Squared distance in scaled coordinates.
double ScaledDistanceSq(const LPOINT& a, const LPOINT& b);
CTPoint GetNearestCrossPoint(const CTPoint& a, const CTPoint& b, const POLYLINE& p);
int InsertEntryPoint(POLYLINE& p, const CTPoint& a, const CTPoint& b);
int InsertNearestPoint(POLYLINE& p, const CTPoint& pt);
bool IsPolylineCrossed(const CTPoint& a, const CTPoint& b, const POLYLINE& p);
bool IsAnyPolylineCrossed(const CTPoint& a, const CTPoint& b, const std::vector<POLYLINE>& list);
double GetForwardLength(const POLYLINE& p, int i, int j);
double GetBackwardLength(const POLYLINE& p, int i, int j);
std::vector<CTPoint> GetPathBetween(const POLYLINE& p, const CTPoint& q, int j);
double GetVectorAngle(double dx, double dy);

// The whole line from start to end over the working outlines (consumed).
std::vector<CTPoint> BuildLine(std::vector<POLYLINE> outlines, const CTPoint& start, const CTPoint& end);

}  // namespace basolin
