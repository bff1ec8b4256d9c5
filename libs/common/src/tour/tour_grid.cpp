// Tour solver records, the cell grid with its neighbourhood walk, and the crossing tests.
#include <cmath>

#include "common/stipple_tour.h"
#include "tour_near.h"

namespace tour {

namespace {
// Above this many cells only the occupied ones are kept.
constexpr std::int64_t kDenseCells = std::int64_t(1) << 20;
}  // namespace

// Cells sit in a flat row-major table while the count is at most 1048576, so a 1024 by 1024 grid
// is dense and a 1025 by 1024 one uses the map. Negative sizes count as zero. List pointers handed
// out earlier by Find or FindOutside don't survive this call.
void TOUR_CELLS::Reset(int columns, int rows) {
    m_columns = std::max(columns, 0);
    const std::int64_t count = m_columns * std::max(rows, 0);
    m_dense = count <= kDenseCells;
    m_table.clear();
    m_sparse.clear();
    m_outside.clear();
    m_outsideSlot.clear();
    if (m_dense) m_table.resize(static_cast<std::size_t>(count));
}

// There is no bounds check: the caller must pass a cell inside the grid, as g_AddTourPoint does.
// With 10 columns, cell (3, 2) has key 23, but cell (13, 1) would have it too.
void TOUR_CELLS::Add(int cx, int cy, int index) {
    const std::int64_t key = cx + cy * m_columns;
    if (m_dense)
        m_table[static_cast<std::size_t>(key)].push_back(index);
    else
        m_sparse[key].push_back(index);
}

// An empty cell gives null in both storage modes, so callers test only the pointer.
const std::vector<int>* TOUR_CELLS::Find(int cx, int cy) const {
    const std::int64_t key = cx + cy * m_columns;
    if (m_dense) {
        const std::vector<int>& list = m_table[static_cast<std::size_t>(key)];
        return list.empty() ? nullptr : &list;
    }
    auto it = m_sparse.find(key);
    return it == m_sparse.end() ? nullptr : &it->second;
}

// The map holds positions in m_outside rather than pointers, because push_back may move the cells.
// For the same reason a list from FindOutside is only good until the next new outside cell.
void TOUR_CELLS::AddOutside(std::int64_t cx, std::int64_t cy, int index) {
    auto [slot, added] = m_outsideSlot.try_emplace(g_TourCellKey(cx, cy), m_outside.size());
    if (added) m_outside.push_back({cx, cy, {}});
    m_outside[slot->second].points.push_back(index);
}

const std::vector<int>* TOUR_CELLS::FindOutside(std::int64_t cx, std::int64_t cy) const {
    auto it = m_outsideSlot.find(g_TourCellKey(cx, cy));
    return it == m_outsideSlot.end() ? nullptr : &m_outside[it->second].points;
}

TOUR_SOLVER::TOUR_SOLVER(const TOUR_PARAMS& p, int c, int r, TOUR_DRAW d)
    : params(p), columns(std::max(c, 0)), rows(std::max(r, 0)), draw(std::move(d)) {
    // The dense table must have its size before the first Add, which indexes it directly.
    cells.Reset(columns, rows);
}

int g_AddTourPoint(TOUR_SOLVER& solver, int x, int y) {
    TOUR_POINT p;
    p.x = x;
    p.y = y;
    p.radius = solver.params.neighbourRadius;
    const int index = static_cast<int>(solver.points.size());
    solver.points.push_back(std::move(p));
    // Division truncates toward zero, so with cell size 10 a point at x = -3 lands in column 0 and
    // stays in the grid, while x = -10 gives column -1 and goes outside.
    const int cx = x / solver.cellSize, cy = y / solver.cellSize;
    if (cx < 0 || cy < 0 || cx >= solver.columns || cy >= solver.rows) {
        solver.overflow.push_back(index);
        // Outside points are filed twice: the flat list serves the grid iterator, the cells serve
        // g_ForEachNearPoint. The cells use floor division to match the box that walk computes, so
        // x = -13 with cell size 10 is column -2.
        solver.cells.AddOutside(g_TourFloorDiv(x, solver.cellSize), g_TourFloorDiv(y, solver.cellSize), index);
    } else
        solver.cells.Add(cx, cy, index);
    return index;
}

namespace {
// Removed points stay in the cells and are filtered here. The comparison is strict: with radius 5,
// a point at squared distance 25 is left out.
bool Accepted(const GRID_NEIGHBOURHOOD& it, int index) {
    const TOUR_POINT& p = it.solver->points[static_cast<std::size_t>(index)];
    return !p.removed && g_TourDistanceSq(it.x, it.y, p.x, p.y) < it.radiusSq;
}

bool InGrid(const TOUR_SOLVER& s, std::int64_t cx, std::int64_t cy) {
    return cx >= 0 && cy >= 0 && cx < s.columns && cy < s.rows;
}
}  // namespace

// Returns an iterator already standing on its first accepted point, or done. If an outside point
// is accepted, it comes up again for each visited cell beyond the grid, so callers must tolerate
// repeats. The iterator points into the solver, which must outlive it.
GRID_NEIGHBOURHOOD g_BeginGridNeighbourhood(const TOUR_SOLVER& solver, std::int64_t x, std::int64_t y,
                                            std::int64_t radius) {
    GRID_NEIGHBOURHOOD it;
    it.solver = &solver;
    it.radiusSq = radius * radius;
    // Rounds up so the block covers the whole radius: 25 with cell size 10 gives 3 cells each way.
    it.cellRadius = (radius + solver.cellSize - 1) / solver.cellSize;
    it.x = x;
    it.y = y;
    it.cx = x / solver.cellSize;
    it.cy = y / solver.cellSize;
    const std::int64_t R = it.cellRadius;
    // Every cell outside the grid walks the overflow list again. When no overflow point is
    // accepted those walks yield nothing, so only the cells inside the grid are visited.
    bool overflowYields = false;
    for (int i : solver.overflow)
        if (Accepted(it, i)) {
            overflowYields = true;
            break;
        }
    std::int64_t dyFirst = -R;
    it.dxFirst = -R;
    it.dxLast = R;
    it.dyLast = R;
    if (!overflowYields) {
        it.dxFirst = std::max(-R, -it.cx);
        it.dxLast = std::min(R, solver.columns - 1 - it.cx);
        dyFirst = std::max(-R, -it.cy);
        it.dyLast = std::min(R, solver.rows - 1 - it.cy);
        // The step function wraps dx without checking it against dxLast again, so an empty column
        // range must also empty the row range or a cell off the grid would be visited.
        if (it.dxFirst > it.dxLast) it.dyLast = dyFirst - 1;  // no cell at all
    }
    // One before the first column, since the step increments dx before it looks at a cell.
    it.dx = it.dxFirst - 1;
    it.dy = dyFirst;
    it.list = &solver.overflow;
    it.position = 0;
    g_NextGridNeighbour(it);
    return it;
}

void g_NextGridNeighbour(GRID_NEIGHBOURHOOD& it) {
    const TOUR_SOLVER& s = *it.solver;
    for (;;) {
        // Finishes the current list before moving on; a null list from an empty cell falls through
        // to the next cell.
        if (it.list && it.position < it.list->size()) {
            const int index = (*it.list)[it.position++];
            if (Accepted(it, index)) {
                it.index = index;
                return;
            }
            continue;
        }
        if (++it.dx > it.dxLast) {
            it.dx = it.dxFirst;
            ++it.dy;
        }
        // dy never goes back, so further calls after the end just report done again.
        if (it.dy > it.dyLast) {
            it.done = true;
            it.index = -1;
            it.list = nullptr;
            return;
        }
        const std::int64_t cx = it.cx + it.dx, cy = it.cy + it.dy;
        it.list = InGrid(s, cx, cy) ? s.cells.Find(static_cast<int>(cx), static_cast<int>(cy)) : &s.overflow;
        it.position = 0;
    }
}

void g_AddTourEdge(TOUR_SOLVER& solver, int p, int q, std::int64_t lengthSq) {
    solver.points[static_cast<std::size_t>(p)].neighbours.push_back(q);
    solver.points[static_cast<std::size_t>(q)].neighbours.push_back(p);
    // This only grows here, and g_NearEdgeRadius relies on it as an upper bound on edge length.
    solver.longestEdgeSq = std::max(solver.longestEdgeSq, g_TourDistanceSq(solver.points[static_cast<std::size_t>(p)],
                                                                          solver.points[static_cast<std::size_t>(q)]));
    const std::int64_t L = solver.params.longEdgeLength;
    // Only the smaller end is stored, since g_CrossesLongEdge tests all neighbours of a stored
    // point. With a limit of 100, a squared length of 10000 is stored and 9999 is not.
    if (lengthSq >= L * L) solver.longEdges.push_back(std::min(p, q));
}

// Drops every copy of the value from this one list; the other end's list needs its own call.
void g_RemoveNeighbour(std::vector<int>& list, int value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// An open path: the last point is not joined to the first, and fewer than two points never cross.
bool g_CrossesPath(const TOUR_XY& a, const TOUR_XY& b, const std::vector<TOUR_POINT>& sequence) {
    for (std::size_t i = 0; i + 1 < sequence.size(); ++i)
        if (g_SegmentsCross(a, b, g_TourXY(sequence[i]), g_TourXY(sequence[i + 1]))) return true;
    return false;
}

bool g_CrossesNearEdge(const TOUR_SOLVER& solver, const TOUR_XY& a, const TOUR_XY& b) {
    const std::int64_t radius = g_NearEdgeRadius(solver, a, b);
    std::vector<int> unused;
    // With longest edge 30, AB 20 and a limit of 100, the radius is 52, and the walk around the
    // middle needs only 27.
    if (radius < solver.params.longEdgeLength) {
        // The walk from A then holds every edge that meets AB, and the nearer end of such an edge
        // lies within half the longest edge of AB, so a smaller walk around AB's middle finds the
        // same edges from either end.
        const double reach = 0.5 * (std::sqrt(double(solver.longestEdgeSq)) + std::sqrt(double(g_TourDistanceSq(a, b)))) + 2.0;
        const std::int64_t mx = (std::int64_t(a.x) + b.x) / 2, my = (std::int64_t(a.y) + b.y) / 2;
        return g_ForEachNearPoint(solver, mx, my, std::int64_t(std::ceil(reach)), false, unused, [&](int u) {
            const TOUR_POINT& U = solver.points[static_cast<std::size_t>(u)];
            for (int w : U.neighbours) {
                const TOUR_POINT& W = solver.points[static_cast<std::size_t>(w)];
                if (W.removed || !g_SegmentsCross(a, b, g_TourXY(U), g_TourXY(W))) continue;
                // An edge counts from its smaller end's list.
                if (w > u || std::find(W.neighbours.begin(), W.neighbours.end(), u) != W.neighbours.end()) return true;
            }
            return false;
        });
    }
    return g_ForEachNearPoint(solver, a.x, a.y, radius, false, unused, [&](int index) {
        const TOUR_POINT& s = solver.points[static_cast<std::size_t>(index)];
        for (int t : s.neighbours) {
            if (t <= index) continue;
            const TOUR_POINT& tp = solver.points[static_cast<std::size_t>(t)];
            if (tp.removed) continue;
            if (g_SegmentsCross(a, b, g_TourXY(s), g_TourXY(tp))) return true;
        }
        return false;
    });
}

bool g_CrossesLongEdge(const TOUR_SOLVER& solver, const TOUR_XY& a, const TOUR_XY& b) {
    for (int i : solver.longEdges) {
        const TOUR_POINT& s = solver.points[static_cast<std::size_t>(i)];
        for (int t : s.neighbours) {
            const TOUR_POINT& tp = solver.points[static_cast<std::size_t>(t)];
            if (tp.removed) continue;
            if (g_SegmentsCross(a, b, g_TourXY(s), g_TourXY(tp))) return true;
        }
    }
    return false;
}

// A short AB gets one near search; a long one is cut into pieces, after a single pass over the
// long edges for the whole of AB.
bool g_IsEdgeBlocked(const TOUR_SOLVER& solver, const TOUR_XY& a, const TOUR_XY& b) {
    const std::int64_t d2 = g_TourDistanceSq(a, b);
    const std::int64_t L = solver.params.longEdgeLength;
    if (d2 < L * L) return g_CrossesNearEdge(solver, a, b) || g_CrossesLongEdge(solver, a, b);
    if (g_CrossesLongEdge(solver, a, b)) return true;
    // Pieces short enough that a near search around each start finds every edge they may cross.
    const double piece = static_cast<double>(std::max<std::int64_t>(L - 2, 1));
    const std::int64_t n = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(std::sqrt(double(d2)) / piece)));
    TOUR_XY from = a;
    for (std::int64_t k = 1; k <= n; ++k) {
        // Multiplying before dividing makes the last piece end exactly on b. For x from 0 to 250
        // with a limit of 100, n is 3 and the ends are 83, 166 and 250.
        const TOUR_XY to{static_cast<int>(a.x + k * (std::int64_t(b.x) - a.x) / n),
                         static_cast<int>(a.y + k * (std::int64_t(b.y) - a.y) / n)};
        if (g_CrossesNearEdge(solver, from, to)) return true;
        from = to;
    }
    return false;
}

bool g_IsEdgeBlocked(const TOUR_SOLVER& solver, int a, int b) {
    return g_IsEdgeBlocked(solver, g_TourXY(solver.points[static_cast<std::size_t>(a)]),
                           g_TourXY(solver.points[static_cast<std::size_t>(b)]));
}

}  // namespace tour
