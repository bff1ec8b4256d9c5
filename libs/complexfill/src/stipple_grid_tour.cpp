// Grid tour of the offset-ring mode: integer points through the shared tour solver, the chain
// read out, and the missed points inserted where they cross nothing.
#include "stipple_grid_tour.h"

#include <climits>
#include <cmath>
#include <iostream>

#include "common/kernelguard.h"
#include "stipple.h"

namespace plorwin::stipple {

using tour::TOUR_POINT;
using tour::TOUR_XY;

namespace {
// Turns stipple points into one path: coordinates are cut to integers, the shared solver builds a
// chain, and that chain is copied into a TOUR_LIST. Points the chain missed are then tried one by
// one, first near their nearest node and then along the whole path, wherever the new edges cross
// nothing. TOUR_LIST keeps nodes in parallel vectors, so a node number stays valid while links and
// order labels change. Two hash grids with cells of this size answer which points are near and
// which edges may cross. An insertion updates the solver's chain before the list, because it still
// needs the old neighbours.
constexpr std::int64_t kCell = 25;

// Division in C++ truncates towards zero, so one is subtracted when there is a remainder and the
// signs differ: -1 / 25 gives 0, but the cell is -1. Without this, cells on both sides of zero
// would merge.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The mask keeps a negative cy from flooding the upper half with sign bits, so cells made from int
// coordinates get distinct keys.
std::int64_t Key(std::int64_t cx, std::int64_t cy) { return (cx << 32) ^ (cy & 0xFFFFFFFFLL); }

// Every cell that the segment touches (closed), and a little more.
template <class F>
void ForSegmentCells(TOUR_XY a, TOUR_XY b, F&& f) {
    // With a on the left, the column loop runs upwards and the clipped width below is not
    // negative.
    if (a.x > b.x) std::swap(a, b);
    const std::int64_t cx0 = FloorDiv(a.x, kCell), cx1 = FloorDiv(b.x, kCell);
    for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
        double lo, hi;
        // A vertical segment stays in one column and has no slope to divide by.
        if (a.x == b.x) {
            lo = std::min(a.y, b.y);
            hi = std::max(a.y, b.y);
        } else {
            // The segment is cut to this column, and its heights at both cuts bound the rows to
            // visit.
            const double xl = std::max<double>(a.x, double(cx * kCell));
            const double xr = std::min<double>(b.x, double((cx + 1) * kCell));
            const double slope = (double(b.y) - a.y) / (double(b.x) - a.x);
            const double yl = a.y + (xl - a.x) * slope, yr = a.y + (xr - a.x) * slope;
            lo = std::min(yl, yr);
            hi = std::max(yl, yr);
        }
        // One unit of margin absorbs rounding in the slope and takes in the neighbour when the
        // segment lies on a cell border: at y = 25 the rows run from 24 / 25 = 0 to 26 / 25 = 1.
        // An extra cell costs only another lookup.
        const std::int64_t cy0 = FloorDiv(static_cast<std::int64_t>(std::floor(lo)) - 1, kCell);
        const std::int64_t cy1 = FloorDiv(static_cast<std::int64_t>(std::ceil(hi)) + 1, kCell);
        for (std::int64_t cy = cy0; cy <= cy1; ++cy) f(Key(cx, cy));
    }
}
}  // namespace

TOUR_LIST::TOUR_LIST(const std::vector<TOUR_POINT>& entries, const std::vector<int>& solverIndex) {
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // Entries beyond the end of solverIndex get -1, meaning that no solver point belongs to
        // them.
        const int node = AddNode(entries[k], k < solverIndex.size() ? solverIndex[k] : -1);
        // Labels start 2^32 apart, which leaves room for about 32 halvings of the same gap before
        // relabelling. The first is 2^32 and not 0, so a node can also go before the head.
        m_label[static_cast<std::size_t>(node)] = static_cast<std::uint64_t>(k + 1) << 32;
        m_prev[static_cast<std::size_t>(node)] = m_tail;
        if (m_tail >= 0) {
            m_next[static_cast<std::size_t>(m_tail)] = node;
            AddEdge(m_tail, node);
        } else {
            m_head = node;
        }
        m_tail = node;
        ++m_size;
    }
}

// Copies only the coordinates and enters the node in the point grid at once. Links, label and
// m_size are left to the caller, so the node is not yet on the path.
int TOUR_LIST::AddNode(const TOUR_POINT& point, int solverIndex) {
    TOUR_POINT copy;
    copy.x = point.x;
    copy.y = point.y;
    const int node = static_cast<int>(m_points.size());
    m_points.push_back(copy);
    m_solver.push_back(solverIndex);
    m_next.push_back(-1);
    m_prev.push_back(-1);
    m_label.push_back(0);
    m_pointCells[Key(FloorDiv(point.x, kCell), FloorDiv(point.y, kCell))].push_back(node);
    return node;
}

// Files the edge under the cells its segment touches. Edges are not taken out again when a node
// comes between u and v; Crosses skips them.
void TOUR_LIST::AddEdge(int u, int v) {
    ForSegmentCells(tour::g_TourXY(m_points[static_cast<std::size_t>(u)]),
                    tour::g_TourXY(m_points[static_cast<std::size_t>(v)]),
                    [&](std::int64_t key) { m_edgeCells[key].emplace_back(u, v); });
}

std::vector<TOUR_POINT> TOUR_LIST::Entries() const {
    std::vector<TOUR_POINT> out;
    out.reserve(m_size);
    for (int node = m_head; node >= 0; node = Next(node)) out.push_back(At(node));
    return out;
}

// Equal coordinates give the same cell, so one bucket is enough.
bool TOUR_LIST::Contains(int x, int y) const {
    auto it = m_pointCells.find(Key(FloorDiv(x, kCell), FloorDiv(y, kCell)));
    if (it == m_pointCells.end()) return false;
    for (int node : it->second) {
        const TOUR_POINT& p = m_points[static_cast<std::size_t>(node)];
        if (p.x == x && p.y == y) return true;
    }
    return false;
}

bool TOUR_LIST::Crosses(const TOUR_XY& a, const TOUR_XY& b) const {
    bool crosses = false;
    ForSegmentCells(a, b, [&](std::int64_t key) {
        // The cell walk cannot be stopped from here, so after a hit the remaining cells are merely
        // passed over.
        if (crosses) return;
        auto it = m_edgeCells.find(key);
        if (it == m_edgeCells.end()) return;
        for (const auto& [u, v] : it->second) {
            // An insertion between u and v changes Next(u), which marks the pair as stale. It
            // cannot become current again, since Next(u) is only ever replaced by a newly added
            // node.
            if (Next(u) != v) continue;
            if (tour::g_SegmentsCross(a, b, tour::g_TourXY(m_points[static_cast<std::size_t>(u)]),
                                      tour::g_TourXY(m_points[static_cast<std::size_t>(v)]))) {
                crosses = true;
                return;
            }
        }
    });
    return crosses;
}

int TOUR_LIST::Nearest(const TOUR_XY& m) const {
    // The limit is 100 units squared. A point nearer than that is at most four cells of 25 away in
    // either direction, which is why the loops run from -4 to 4.
    std::int64_t bestD2 = 10000;
    int best = m_head;
    bool found = false;
    const std::int64_t cx = FloorDiv(m.x, kCell), cy = FloorDiv(m.y, kCell);
    for (std::int64_t dy = -4; dy <= 4; ++dy)
        for (std::int64_t dx = -4; dx <= 4; ++dx) {
            auto it = m_pointCells.find(Key(cx + dx, cy + dy));
            if (it == m_pointCells.end()) continue;
            for (int node : it->second) {
                const std::int64_t d2 = tour::g_TourDistanceSq(m, m_points[static_cast<std::size_t>(node)]);
                // Cells are visited in grid order, not path order, so equal distances are settled
                // by the smaller label.
                if (d2 < bestD2 || (found && d2 == bestD2 && m_label[static_cast<std::size_t>(node)] < m_label[static_cast<std::size_t>(best)])) {
                    bestD2 = d2;
                    best = node;
                    found = true;
                }
            }
        }
    return best;
}

void TOUR_LIST::MakeRoomAfter(int node) {
    // The smallest aligned label range around the node that its run of nodes fills thinly
    // enough (fewer than size / 1.3^level, one more to come) is relabelled evenly, so labels
    // stay apart at an amortized O(log n) per insertion.
    const int anchor = node >= 0 ? node : m_head;
    // For -1 the anchor is the head, so the list must not be empty here.
    const std::uint64_t label = m_label[static_cast<std::size_t>(anchor)];
    for (int level = 2; level <= 63; ++level) {
        const std::uint64_t size = std::uint64_t(1) << level;
        // Clearing the low bits gives the aligned start: label 13 with size 8 gives base 8 and the
        // range 8 to 15.
        const std::uint64_t base = label & ~(size - 1);
        int first = anchor, last = anchor;
        std::uint64_t count = 1;
        while (Prev(first) >= 0 && m_label[static_cast<std::size_t>(Prev(first))] >= base) first = Prev(first), ++count;
        while (Next(last) >= 0 && m_label[static_cast<std::size_t>(Next(last))] - base < size) last = Next(last), ++count;
        // Two nodes at level 2 give 3 * 1.69 = 5.07, not below 4, so the range doubles. At level
        // 3, 3 * 2.197 = 6.59 is below 8, the step is 8 / 3 = 2, and the labels become base + 2
        // and base + 4, with a free one between them.
        if (double(count + 1) * std::pow(1.3, level) >= double(size)) continue;
        const std::uint64_t step = size / (count + 1);
        std::uint64_t next = base;
        for (int k = first;; k = Next(k)) {
            next += step;
            m_label[static_cast<std::size_t>(k)] = next;
            if (k == last) break;
        }
        return;
    }
    // Every range too full: spread the whole list.
    const std::uint64_t step = (std::uint64_t(1) << 63) / (m_size + 1);
    std::uint64_t next = 0;
    for (int k = m_head; k >= 0; k = Next(k)) m_label[static_cast<std::size_t>(k)] = next += step;
}

int TOUR_LIST::InsertAfter(int node, const TOUR_POINT& point, int solverIndex) {
    const int added = AddNode(point, solverIndex);
    // Reads the labels on both sides of the new place; it runs again after relabelling because
    // both may have changed.
    auto gap = [&](std::uint64_t& lo, std::uint64_t& hi) {
        const int after = node >= 0 ? Next(node) : m_head;
        lo = node >= 0 ? m_label[static_cast<std::size_t>(node)] : 0;
        hi = after >= 0 ? m_label[static_cast<std::size_t>(after)] : ~std::uint64_t(0);
    };
    std::uint64_t lo = 0, hi = 0;
    gap(lo, hi);
    // A gap below 2 holds no whole number strictly between its ends: 7 and 9 leave 8, 7 and 8
    // leave nothing. An empty list has no anchor to relabel around.
    if (hi - lo < 2 && m_size > 0) {
        MakeRoomAfter(node);
        gap(lo, hi);
    }
    m_label[static_cast<std::size_t>(added)] = lo + (hi - lo) / 2;
    const int after = node >= 0 ? Next(node) : m_head;
    m_prev[static_cast<std::size_t>(added)] = node;
    m_next[static_cast<std::size_t>(added)] = after;
    if (node >= 0)
        m_next[static_cast<std::size_t>(node)] = added;
    else
        m_head = added;
    if (after >= 0)
        m_prev[static_cast<std::size_t>(after)] = added;
    else
        m_tail = added;
    ++m_size;
    // The old edge from node to after stays in the grid, but the links set above already make it
    // stale.
    if (node >= 0) AddEdge(node, added);
    if (after >= 0) AddEdge(added, after);
    return added;
}

// Compares coordinates, not indices, so a duplicate of a visited point is not reported. Several
// missed points at one place are all returned; g_InsertMissedPoint ignores the later ones once the
// first is placed.
std::vector<TOUR_POINT> g_GetMissedPoints(const tour::TOUR_SOLVER& solver, const TOUR_LIST& tour) {
    std::vector<TOUR_POINT> out;
    for (const TOUR_POINT& p : solver.points)
        if (!tour.Contains(p.x, p.y)) out.push_back(p);
    return out;
}

namespace {
// The first solver point at the given coordinates.
int SolverPointAt(const tour::TOUR_SOLVER& solver, int x, int y) {
    const int cx = x / solver.cellSize, cy = y / solver.cellSize;
    const bool inGrid = cx >= 0 && cy >= 0 && cx < solver.columns && cy < solver.rows;
    // Cells outside the grid share the overflow list. A null result means that no point is there,
    // and -1 is returned.
    const std::vector<int>* list = inGrid ? solver.cells.Find(cx, cy) : &solver.overflow;
    int best = -1;
    if (list)
        for (int i : *list) {
            const TOUR_POINT& p = solver.points[static_cast<std::size_t>(i)];
            if (p.x == x && p.y == y && (best < 0 || i < best)) best = i;
        }
    return best;
}
}  // namespace

void g_InsertMissedPoint(tour::TOUR_SOLVER& solver, const TOUR_POINT& point, TOUR_LIST& tour) {
    // A point that coincides with one already on the path counts as visited.
    if (tour.Contains(point.x, point.y)) return;
    const int index = SolverPointAt(solver, point.x, point.y);
    if (index >= 0) solver.points[static_cast<std::size_t>(index)].inTour = 1;
    const TOUR_XY m = tour::g_TourXY(point);
    auto at = [&](int node) { return tour::g_TourXY(tour.At(node)); };
    auto free = [&](const TOUR_XY& a, const TOUR_XY& b) { return !tour.Crosses(a, b); };
    // Places the point after the node (first for -1).
    auto placeAfter = [&](int node) {
        // Also link the point into the solver's chain beside its new neighbours.
        if (index >= 0) {
            // The successor is read before InsertAfter, which would make the new node itself the
            // successor.
            const int after = node >= 0 ? tour.Next(node) : tour.Head();
            TOUR_POINT& p = solver.points[static_cast<std::size_t>(index)];
            p.next = after >= 0 ? tour.SolverIndex(after) : -1;
            if (node >= 0 && tour.SolverIndex(node) >= 0)
                solver.points[static_cast<std::size_t>(tour.SolverIndex(node))].next = index;
        }
        tour.InsertAfter(node, point, index);
    };
    // Nearest returns -1 for an empty list, and the link lookups below need a real node.
    if (tour.Size() == 0) {
        placeAfter(-1);
        return;
    }
    // Between a node and its successor.
    auto between = [&](int node) { return free(at(node), m) && free(m, at(tour.Next(node))); };
    const int i = tour.Nearest(m);
    if (tour.Next(i) >= 0) {
        if (between(i)) return placeAfter(i);
        if (tour.Prev(i) >= 0) {
            if (between(tour.Prev(i))) return placeAfter(tour.Prev(i));
        } else if (free(m, at(i))) {
            return placeAfter(-1);
        }
    } else if (free(at(i), m)) {
        return placeAfter(i);
    }
    // Up to five places after the nearest entry, up to five before it, then the first free
    // place along the path.
    int k = i;
    for (int step = 0; step < 5 && tour.Next(k) >= 0; ++step, k = tour.Next(k))
        if (between(k)) return placeAfter(k);
    k = i;
    for (int step = 0; step < 5 && tour.Prev(k) >= 0; ++step, k = tour.Prev(k))
        if (between(tour.Prev(k))) return placeAfter(tour.Prev(k));
    // Last resort: the gaps are tried from the head on. If all are blocked, the list stays as it
    // was.
    for (k = tour.Head(); tour.Next(k) >= 0; k = tour.Next(k))
        if (between(k)) return placeAfter(k);
}

void g_BuildGridTour(const std::vector<STIPPLE_POINT>& points, std::vector<STIPPLE_POINT>& out) {
    if (points.empty()) return;
    // Points the integer grid cannot hold are left out.
    std::vector<TOUR_XY> xy;
    xy.reserve(points.size());
    for (const STIPPLE_POINT& p : points) {
        const double x = std::trunc(p.x), y = std::trunc(p.y);
        // Written as a negated test so that NaN, which fails any comparison, is dropped too. What
        // passes can be cast to int.
        if (!(x >= INT_MIN && x <= INT_MAX && y >= INT_MIN && y <= INT_MAX)) continue;
        xy.push_back({static_cast<int>(x), static_cast<int>(y)});
    }
    // The input has been read completely by now, so out may be the same vector as points.
    out.clear();
    if (xy.empty()) return;
    // Starting from 0 gives at least one column and row even when all coordinates are negative.
    // The 64-bit type keeps the + 25 below from overflowing; 49 gives 74 / 25 = 2 columns, 50
    // gives 3.
    std::int64_t maxX = 0, maxY = 0;
    for (const TOUR_XY& p : xy) {
        maxX = std::max<std::int64_t>(maxX, p.x);
        maxY = std::max<std::int64_t>(maxY, p.y);
    }
    const tour::TOUR_PARAMS params;
    tour::TOUR_SOLVER solver(params, static_cast<int>((maxX + 25) / 25), static_cast<int>((maxY + 25) / 25),
                             [] { return g_KernelRand(); });
    if (params.verbose) std::cerr << "Verbose mode enabled\n";
    for (const TOUR_XY& p : xy) tour::g_AddTourPoint(solver, p.x, p.y);
    // Positions in xy serve as solver indices, so the points must be added in this order. Strict
    // comparisons keep the first of several equal extremes.
    int start = 0, end = 0;
    for (int k = 1; k < static_cast<int>(xy.size()); ++k) {
        if (xy[static_cast<std::size_t>(k)].x < xy[static_cast<std::size_t>(start)].x) start = k;
        if (xy[static_cast<std::size_t>(k)].x > xy[static_cast<std::size_t>(end)].x) end = k;
    }
    solver.startIndex = start;
    solver.endIndex = end;
    tour::g_MakeTourGraph(solver);
    tour::TOUR_STACK stack;
    tour::g_BuildTour(solver, stack);

    std::vector<TOUR_POINT> chain;
    std::vector<int> indices;
    // The length limit ends the walk even if the next links form a loop.
    for (int i = solver.startIndex; i >= 0 && chain.size() < solver.points.size(); i = solver.points[static_cast<std::size_t>(i)].next) {
        chain.push_back(solver.points[static_cast<std::size_t>(i)]);
        chain.back().neighbours.clear();
        indices.push_back(i);
    }
    TOUR_LIST list(chain, indices);
    // The missed points are collected before the first insertion, and later ones are tested
    // against the edges that earlier ones added, so their order affects the path.
    for (const TOUR_POINT& m : g_GetMissedPoints(solver, list)) g_InsertMissedPoint(solver, m, list);
    out.reserve(list.Size());
    for (int node = list.Head(); node >= 0; node = list.Next(node)) out.push_back({double(list.At(node).x), double(list.At(node).y), 1, 0});
}

}  // namespace plorwin::stipple
