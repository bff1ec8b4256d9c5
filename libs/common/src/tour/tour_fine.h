// Fine cells over the points' box for the neighbour graph. The solver's 25-unit cells hold
// hundreds of points when the cloud is dense, so each point's search would gather and sort all
// of them and each crossing test would walk them all. Here cells hold about two points: a
// point's candidates come lazily in (squared distance, index) order, and every edge is filed in
// the cells its segment passes, so a crossing test looks only at edges along the candidate.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "common/stipple_tour.h"

namespace tour {

class TOUR_FINE_CELLS {
public:
    // Files the points; false when there is none (or more than the index holds).
    bool Build(const std::vector<TOUR_POINT>& points);
    // Files edge UW in every cell its segment touches.
    void AddEdge(const std::vector<TOUR_POINT>& points, int u, int w);
    // Whether AB crosses a filed edge (g_SegmentsCross); the edge found goes to `edge`.
    bool Crosses(const std::vector<TOUR_POINT>& points, const TOUR_XY& a, const TOUR_XY& b,
                 std::pair<int, int>* edge = nullptr) const;

    std::int64_t CellSize() const { return m_size; }
    std::int64_t Columns() const { return m_columns; }
    std::int64_t Rows() const { return m_rows; }
    std::int64_t ColumnOf(std::int64_t x) const;
    std::int64_t RowOf(std::int64_t y) const;
    // The points of a cell, by index.
    const int* CellBegin(std::int64_t cx, std::int64_t cy) const { return m_items.data() + m_start[Cell(cx, cy)]; }
    const int* CellEnd(std::int64_t cx, std::int64_t cy) const { return m_items.data() + m_start[Cell(cx, cy) + 1]; }

private:
    std::size_t Cell(std::int64_t cx, std::int64_t cy) const { return static_cast<std::size_t>(cy * m_columns + cx); }
    // Calls f(cell) for every cell whose closed square segment AB touches (and a hair more).
    template <class F>
    void ForSegmentCells(const TOUR_XY& a, const TOUR_XY& b, F&& f) const;

    struct EDGE_ENTRY {
        int u = 0, w = 0, next = -1;
    };
    std::int64_t m_x0 = 0, m_y0 = 0, m_size = 1, m_columns = 0, m_rows = 0;
    std::vector<std::uint32_t> m_start;  // per cell, into m_items (one past the last cell too)
    std::vector<int> m_items;
    std::vector<int> m_edgeHead;  // per cell, into m_edges
    std::vector<EDGE_ENTRY> m_edges;
};

// The points nearer than a radius to a point, not removed, not at its place and not yet its
// neighbours, in (squared distance, index) order, taken ring of cells by ring as asked for.
class TOUR_CANDIDATES {
public:
    TOUR_CANDIDATES(const TOUR_FINE_CELLS& cells, const std::vector<TOUR_POINT>& points) : m_cells(cells), m_points(points) {}
    void Begin(int p, std::int64_t radius);
    bool Next(std::int64_t& d2, int& q);

private:
    void VisitRing();
    void Visit(std::int64_t cx, std::int64_t cy);

    using ITEM = std::pair<std::int64_t, int>;
    const TOUR_FINE_CELLS& m_cells;
    const std::vector<TOUR_POINT>& m_points;
    std::vector<ITEM> m_heap;  // least first (std::greater)
    int m_p = -1;
    std::int64_t m_radius = 0, m_cx = 0, m_cy = 0, m_ring = 0, m_gapSq = 0;
    bool m_exhausted = true;
};

}  // namespace tour
