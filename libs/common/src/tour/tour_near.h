// The points strictly within a radius of a centre, each once: the grid iterator's answer without
// walking the whole list of outside points for every cell beyond the grid.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/stipple_tour.h"

namespace tour {

inline std::int64_t g_TourFloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

inline std::int64_t g_TourCellKey(std::int64_t cx, std::int64_t cy) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(cx) << 32) ^ (static_cast<std::uint64_t>(cy) & 0xFFFFFFFFULL));
}

// Calls f(index) for every point not removed and nearer than radius; f returns true to stop.
// Returns whether f stopped the walk. With `ordered` the points come as the grid iterator first
// yields them: the outside points by index, then the grid's cells row by row; otherwise the
// outside points come first in any order. `scratch` holds the outside points of an ordered walk.
template <class F>
bool g_ForEachNearPoint(const TOUR_SOLVER& s, std::int64_t x, std::int64_t y, std::int64_t radius, bool ordered,
                        std::vector<int>& scratch, F&& f) {
    const std::int64_t radiusSq = radius * radius;
    auto accepted = [&](int index) {
        const TOUR_POINT& p = s.points[static_cast<std::size_t>(index)];
        return !p.removed && g_TourDistanceSq(x, y, p.x, p.y) < radiusSq;
    };
    const std::int64_t size = s.cellSize;
    if (!s.overflow.empty()) {
        scratch.clear();
        bool stopped = false;
        const std::int64_t x0 = g_TourFloorDiv(x - radius, size), x1 = g_TourFloorDiv(x + radius, size);
        const std::int64_t y0 = g_TourFloorDiv(y - radius, size), y1 = g_TourFloorDiv(y + radius, size);
        const std::vector<TOUR_CELLS::OUTSIDE_CELL>& outside = s.cells.Outside();
        const std::uint64_t width = static_cast<std::uint64_t>(x1 - x0) + 1, height = static_cast<std::uint64_t>(y1 - y0) + 1;
        // Returns whether the walk stops.
        auto take = [&](const std::vector<int>& list) {
            for (int i : list) {
                if (!accepted(i)) continue;
                if (ordered)
                    scratch.push_back(i);
                else if (f(i))
                    return stopped = true;
            }
            return false;
        };
        if (width > outside.size() || height > outside.size() / width) {
            for (const TOUR_CELLS::OUTSIDE_CELL& cell : outside)
                if (cell.cx >= x0 && cell.cx <= x1 && cell.cy >= y0 && cell.cy <= y1 && take(cell.points)) break;
        } else {
            for (std::int64_t cy = y0; cy <= y1 && !stopped; ++cy)
                for (std::int64_t cx = x0; cx <= x1; ++cx)
                    if (const std::vector<int>* list = s.cells.FindOutside(cx, cy); list && take(*list)) break;
        }
        if (stopped) return true;
        if (ordered) {
            std::sort(scratch.begin(), scratch.end());
            for (int i : scratch)
                if (f(i)) return true;
        }
    }
    // The grid's block around the centre's cell, cut to the grid.
    const std::int64_t R = (radius + size - 1) / size;
    const std::int64_t cx = x / size, cy = y / size;
    const std::int64_t dx0 = std::max(-R, -cx), dx1 = std::min(R, s.columns - 1 - cx);
    const std::int64_t dy0 = std::max(-R, -cy), dy1 = std::min(R, s.rows - 1 - cy);
    if (dx0 > dx1) return false;
    for (std::int64_t dy = dy0; dy <= dy1; ++dy)
        for (std::int64_t dx = dx0; dx <= dx1; ++dx) {
            const std::vector<int>* list = s.cells.Find(static_cast<int>(cx + dx), static_cast<int>(cy + dy));
            if (!list) continue;
            for (int i : *list)
                if (accepted(i) && f(i)) return true;
        }
    return false;
}

// How far from A the near-edge search walks for AB: an edge that meets AB has its ends within
// its length of AB, so within the longest edge and AB's length of A.
inline std::int64_t g_NearEdgeRadius(const TOUR_SOLVER& solver, const TOUR_XY& a, const TOUR_XY& b) {
    std::int64_t radius = solver.params.longEdgeLength;
    const double reach = std::sqrt(double(solver.longestEdgeSq)) + std::sqrt(double(g_TourDistanceSq(a, b))) + 2.0;
    if (reach < double(radius)) radius = std::int64_t(std::ceil(reach));
    return radius;
}

}  // namespace tour
