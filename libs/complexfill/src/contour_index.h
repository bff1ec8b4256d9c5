#pragma once

#include <vector>

#include "kernel_lists.h"

namespace plorwin {

// A closed contour as a polygon array with its edges filed by height, so that a point or segment
// test looks only at the edges level with it. The answers are those of the walks over every edge
// (g_GetPointPolygonPosition, g_GetSegPolygonCrossings): the edges left out can neither hold the
// point, nor cross its ray, nor meet the segment.
class CONTOUR_INDEX {
public:
    CONTOUR_INDEX() = default;
    // The contour's points in list order closed back to the first; cut points left out on request.
    explicit CONTOUR_INDEX(const LINKLIST& contour, bool skipCuts = false);

    // Edges of the polygon (the number of points taken).
    int Edges() const { return n_; }
    bool Empty() const { return poly_.empty(); }

    // As g_GetPointPolygonPosition: 1 inside, 0 on an edge, -1 outside.
    int Position(double x, double y) const;
    // As g_GetSegPolygonCrossings: the crossings of p-q with the edges, in edge order; cross and
    // edges hold Edges() entries.
    int SegmentCrossings(const dPOINT& p, const dPOINT& q, dPOINT* cross, int* edges, int& count) const;

private:
    int Bucket(double y) const;
    // The edges filed in the buckets of [lo, hi], each once, in edge order.
    const std::vector<int>& EdgesBetween(double lo, double hi) const;

    std::vector<dPOINT> poly_;
    int n_ = 0;
    std::vector<int> start_;  // bucket b holds edges_[start_[b] .. start_[b + 1])
    std::vector<int> edges_;
    double y0_ = 0, step_ = 0;
    bool indexed_ = false;
    mutable std::vector<unsigned> seen_;
    mutable unsigned stamp_ = 0;
    mutable std::vector<int> found_;
};

}  // namespace plorwin
