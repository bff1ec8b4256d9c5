// The needle path of a toothbrush colour: its sample points walked nearest neighbour first over a
// grid of small cells, then shortened by 2-opt over a window of following edges.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// (x, y) in design units, relative to the colour's bounding rectangle.
using TourPoint = std::pair<int, int>;

// The points of a point vector by cells of 5 x 5 units: the indices sorted by cell, and an open
// hash table from a cell to its run of indices.
class CPointGrid {
public:
    static constexpr int kCell = 5;

    // Empties the grid and files every point's index by its cell, in index order; answers the
    // number of points. The grid refers to points until the next Build.
    int Build(const std::vector<TourPoint>& points);
    // The indices of the points within a of p (distance squared at most a squared): cells by
    // ascending x, within it by ascending y, each cell's points in index order. out is emptied
    // first.
    void Query(const TourPoint& p, int a, std::vector<int>& out) const;

private:
    static long long Key(long long cx, long long cy) { return (cx << 32) ^ (cy & 0xFFFFFFFFLL); }
    static size_t Hash(long long key);
    // The run of the cell in m_index: [begin, end), empty when the cell holds no point.
    std::pair<int, int> Find(long long key) const;

    std::vector<int> m_index;       // point indices by cell, each cell's in index order
    std::vector<long long> m_keys;  // per cell
    std::vector<int> m_start;       // per cell, and one past the last
    std::vector<int> m_table;       // cell number + 1, 0 for a free slot
    const std::vector<TourPoint>* m_pPoints = nullptr;
};

// The nearest point not yet visited within 1, 2, 4 or 8 units of p (the first of equally near
// ones); else the lowest-indexed unvisited point, found from lowest on, which it moves past the
// visited ones; -1 when every point is visited.
int g_FindNearestUnvisited(const TourPoint& p, const CPointGrid& grid, const std::vector<bool>& visited,
                           const std::vector<TourPoint>& points, size_t& lowest);
// From the first point on, always to the nearest unvisited one. grid must be built over points.
void g_NearestNeighbourTour(const std::vector<TourPoint>& points, const CPointGrid& grid,
                            std::vector<TourPoint>& out);
// At most five passes over the closed tour; each edge is tried against the 49 edges that follow
// it and the first exchange that shortens the tour is made. Fewer than four points stay as they are.
void g_ImproveTourTwoOpt(const std::vector<TourPoint>& tour, std::vector<TourPoint>& out);

// Build, walk and improve: points in, the path's order out.
void g_OrderTourPoints(std::vector<TourPoint>& points);
// Orders count point sets, up to threads at once; each set's result depends on that set alone.
void g_OrderTourSets(std::vector<TourPoint>* sets, int count, int threads);
