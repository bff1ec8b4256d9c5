// The grid tour's read-out: the tour as a list of points, and the insertion of the points that
// the tour missed where their two new edges cross no edge of the path.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/stipple_tour.h"

namespace plorwin::stipple {

// The tour in path order. Cells of 25 units index the points (for the nearest entry) and the
// path's edges (for crossing tests); an edge is found by any cell its segment touches.
class TOUR_LIST {
public:
    // entries with the solver index of each
    TOUR_LIST(const std::vector<tour::TOUR_POINT>& entries, const std::vector<int>& solverIndex);

    std::size_t Size() const { return m_order.size(); }
    const tour::TOUR_POINT& At(std::size_t position) const { return m_points[static_cast<std::size_t>(m_order[position])]; }
    int SolverIndexAt(std::size_t position) const { return m_solver[static_cast<std::size_t>(m_order[position])]; }
    std::vector<tour::TOUR_POINT> Entries() const;
    bool Contains(int x, int y) const;
    // Whether AB crosses an edge between consecutive entries (as tour::g_CrossesPath).
    bool Crosses(const tour::TOUR_XY& a, const tour::TOUR_XY& b) const;
    // The first entry with the smallest squared distance below 10000; 0 when none is.
    std::size_t Nearest(const tour::TOUR_XY& m) const;
    void Insert(std::size_t position, const tour::TOUR_POINT& point, int solverIndex);

private:
    int AddNode(const tour::TOUR_POINT& point, int solverIndex);
    void AddEdge(int u, int v);
    std::vector<tour::TOUR_POINT> m_points;  // by node
    std::vector<int> m_solver;               // by node
    std::vector<int> m_order;                // nodes in path order
    std::vector<std::size_t> m_position;     // by node
    std::unordered_map<std::int64_t, std::vector<int>> m_pointCells;
    std::unordered_map<std::int64_t, std::vector<std::pair<int, int>>> m_edgeCells;  // stale pairs skipped
};

std::vector<tour::TOUR_POINT> g_GetMissedPoints(const tour::TOUR_SOLVER& solver, const TOUR_LIST& tour);
void g_InsertMissedPoint(tour::TOUR_SOLVER& solver, const tour::TOUR_POINT& point, TOUR_LIST& tour);

}  // namespace plorwin::stipple
