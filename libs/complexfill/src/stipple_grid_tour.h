// The grid tour's read-out: the tour as a list of points, and the insertion of the points that
// the tour missed where their two new edges cross no edge of the path.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "common/stipple_tour.h"

namespace plorwin::stipple {

// The tour in path order, as a linked list of nodes: inserting a point costs no renumbering,
// and order labels (kept by relabelling a small run of nodes when two meet) tell which of two
// nodes comes first. Cells of 25 units index the points (for the nearest entry) and the path's
// edges (for crossing tests); an edge is found by any cell its segment touches.
class TOUR_LIST {
public:
    // entries with the solver index of each
    TOUR_LIST(const std::vector<tour::TOUR_POINT>& entries, const std::vector<int>& solverIndex);

    std::size_t Size() const { return m_size; }
    int Head() const { return m_head; }
    int Next(int node) const { return m_next[static_cast<std::size_t>(node)]; }
    int Prev(int node) const { return m_prev[static_cast<std::size_t>(node)]; }
    const tour::TOUR_POINT& At(int node) const { return m_points[static_cast<std::size_t>(node)]; }
    int SolverIndex(int node) const { return m_solver[static_cast<std::size_t>(node)]; }
    std::vector<tour::TOUR_POINT> Entries() const;
    bool Contains(int x, int y) const;
    // Whether AB crosses an edge between consecutive entries (as tour::g_CrossesPath).
    bool Crosses(const tour::TOUR_XY& a, const tour::TOUR_XY& b) const;
    // The first node in path order with the smallest squared distance below 10000; the head
    // when none is.
    int Nearest(const tour::TOUR_XY& m) const;
    // Inserts after the node, or first for -1; returns the new node.
    int InsertAfter(int node, const tour::TOUR_POINT& point, int solverIndex);

private:
    int AddNode(const tour::TOUR_POINT& point, int solverIndex);
    void AddEdge(int u, int v);
    void MakeRoomAfter(int node);
    std::vector<tour::TOUR_POINT> m_points;  // by node
    std::vector<int> m_solver;               // by node
    std::vector<int> m_next, m_prev;         // by node, -1 at the ends
    std::vector<std::uint64_t> m_label;      // by node, increasing along the path, never 0
    int m_head = -1, m_tail = -1;
    std::size_t m_size = 0;
    std::unordered_map<std::int64_t, std::vector<int>> m_pointCells;
    std::unordered_map<std::int64_t, std::vector<std::pair<int, int>>> m_edgeCells;  // stale pairs skipped
};

std::vector<tour::TOUR_POINT> g_GetMissedPoints(const tour::TOUR_SOLVER& solver, const TOUR_LIST& tour);
void g_InsertMissedPoint(tour::TOUR_SOLVER& solver, const tour::TOUR_POINT& point, TOUR_LIST& tour);

}  // namespace plorwin::stipple
