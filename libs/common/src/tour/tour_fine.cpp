// Fine cells of the neighbour graph: points filed once, edges as they are made.
#include "tour_fine.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tour_near.h"

namespace tour {

// Files points by a counting sort: count per cell, turn the counts into running starts, then place
// the indices. Counts of 2, 0 and 3 give starts 0, 2, 2, 5. Edges filed earlier are discarded.
bool TOUR_FINE_CELLS::Build(const std::vector<TOUR_POINT>& points) {
    const std::int64_t n = static_cast<std::int64_t>(points.size());
    if (n == 0) return false;
    std::int64_t x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const TOUR_POINT& p : points) {
        x0 = std::min<std::int64_t>(x0, p.x);
        x1 = std::max<std::int64_t>(x1, p.x);
        y0 = std::min<std::int64_t>(y0, p.y);
        y1 = std::max<std::int64_t>(y1, p.y);
    }
    const std::int64_t w = x1 - x0 + 1, h = y1 - y0 + 1;
    // About two points a cell, and never many more cells than points.
    std::int64_t size = std::max<std::int64_t>(1, std::int64_t(std::sqrt(2.0 * double(w) * double(h) / double(n))));
    // Long thin boxes need this cap. Two points 2,000,000,000 apart on one line start with cells
    // of 44,721 units, about 44,700 of them; four doublings bring that below the limit of 4,104.
    // The count is done in double so that the product cannot overflow.
    const std::int64_t limit = 4 * n + 4096;
    auto count = [&](std::int64_t s) { return double((w - 1) / s + 1) * double((h - 1) / s + 1); };
    while (count(size) > double(limit)) size *= 2;
    m_x0 = x0;
    m_y0 = y0;
    m_size = size;
    m_columns = (w - 1) / size + 1;
    m_rows = (h - 1) / size + 1;
    const std::size_t cells = static_cast<std::size_t>(m_columns * m_rows);
    if (n >= std::int64_t(1) << 31) return false;
    m_start.assign(cells + 1, 0);
    for (const TOUR_POINT& p : points) ++m_start[Cell(ColumnOf(p.x), RowOf(p.y)) + 1];
    for (std::size_t c = 0; c < cells; ++c) m_start[c + 1] += m_start[c];
    m_items.assign(points.size(), 0);
    // A copy of the starts serves as write positions, leaving m_start intact. Points are placed in
    // index order, so each cell lists its indices in ascending order.
    std::vector<std::uint32_t> fill(m_start.begin(), m_start.end() - 1);
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const TOUR_POINT& p = points[static_cast<std::size_t>(i)];
        m_items[fill[Cell(ColumnOf(p.x), RowOf(p.y))]++] = i;
    }
    m_edgeHead.assign(cells, -1);
    m_edges.clear();
    return true;
}

// Clamping gives a coordinate outside the box the nearest border column, so the result is a valid
// column once Build has succeeded.
std::int64_t TOUR_FINE_CELLS::ColumnOf(std::int64_t x) const {
    return std::clamp<std::int64_t>(g_TourFloorDiv(x - m_x0, m_size), 0, m_columns - 1);
}

std::int64_t TOUR_FINE_CELLS::RowOf(std::int64_t y) const {
    return std::clamp<std::int64_t>(g_TourFloorDiv(y - m_y0, m_size), 0, m_rows - 1);
}

// With cells of 10 units, offsets 9 and 10 become 19 and 21 on either side of the border at 20:
// doubled points are odd and borders even. The walk goes column by column and stops as soon as f
// returns true.
template <class F>
void TOUR_FINE_CELLS::ForSegmentCells(const TOUR_XY& a, const TOUR_XY& b, F&& f) const {
    // In doubled box coordinates (2 (x - x0) + 1) cells are 2 s wide and every point lies inside
    // its cell, never on a border, so an edge is filed only in the cells it passes through. A
    // point on a border belongs to the cells on both sides; the segment's height range in each
    // column is widened by far more than its rounding error.
    constexpr double kMargin = 1.0 / 64;
    std::int64_t ax = 2 * (a.x - m_x0) + 1, ay = 2 * (a.y - m_y0) + 1, bx = 2 * (b.x - m_x0) + 1, by = 2 * (b.y - m_y0) + 1;
    // Going left to right keeps ax <= bx, which the clamps below require; the y values are swapped
    // along to keep the same segment.
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const std::int64_t s = 2 * m_size;
    const std::int64_t cx0 = std::max<std::int64_t>(g_TourFloorDiv(ax - 1, s), 0);
    const std::int64_t cx1 = std::min<std::int64_t>(g_TourFloorDiv(bx, s), m_columns - 1);
    const double slope = ax == bx ? 0.0 : (double(by) - double(ay)) / (double(bx) - double(ax));
    for (std::int64_t cx = cx0; cx <= cx1; ++cx) {
        double lo, hi;
        if (ax == bx) {
            lo = double(std::min(ay, by));
            hi = double(std::max(ay, by));
        } else {
            // The column's borders are cut to the segment's ends, so the height range covers only
            // the part of the segment inside this column.
            const std::int64_t xl = std::clamp(cx * s, ax, bx), xr = std::clamp((cx + 1) * s, ax, bx);
            const double yl = double(ay) + double(xl - ax) * slope, yr = double(ay) + double(xr - ax) * slope;
            lo = std::min(yl, yr);
            hi = std::max(yl, yr);
        }
        const std::int64_t cy0 = std::max<std::int64_t>(g_TourFloorDiv(std::int64_t(std::ceil(lo - kMargin)) - 1, s), 0);
        const std::int64_t cy1 = std::min<std::int64_t>(g_TourFloorDiv(std::int64_t(std::floor(hi + kMargin)), s), m_rows - 1);
        for (std::int64_t cy = cy0; cy <= cy1; ++cy)
            if (f(Cell(cx, cy))) return;
    }
}

void TOUR_FINE_CELLS::AddEdge(const std::vector<TOUR_POINT>& points, int u, int w) {
    ForSegmentCells(g_TourXY(points[static_cast<std::size_t>(u)]), g_TourXY(points[static_cast<std::size_t>(w)]),
                    [&](std::size_t cell) {
                        // Each cell heads a linked list threaded through m_edges by index, newest
                        // first. An edge passing three cells gets three entries; returning false
                        // keeps the walk going through all of them.
                        m_edges.push_back({u, w, m_edgeHead[cell]});
                        m_edgeHead[cell] = static_cast<int>(m_edges.size()) - 1;
                        return false;
                    });
}

bool TOUR_FINE_CELLS::Crosses(const std::vector<TOUR_POINT>& points, const TOUR_XY& a, const TOUR_XY& b,
                              std::pair<int, int>* edge) const {
    bool crosses = false;
    ForSegmentCells(a, b, [&](std::size_t cell) {
        for (int e = m_edgeHead[cell]; e >= 0; e = m_edges[static_cast<std::size_t>(e)].next) {
            const EDGE_ENTRY& entry = m_edges[static_cast<std::size_t>(e)];
            if (g_SegmentsCross(a, b, g_TourXY(points[static_cast<std::size_t>(entry.u)]),
                                g_TourXY(points[static_cast<std::size_t>(entry.w)]))) {
                // The first crossing found ends the search, so with several crossings the reported
                // edge depends on cell and filing order.
                if (edge) *edge = {entry.u, entry.w};
                return crosses = true;
            }
        }
        return false;
    });
    return crosses;
}

// Must be called before Next for each new point. It drops the previous point's heap, and a radius
// of zero or less makes Next return false at once.
void TOUR_CANDIDATES::Begin(int p, std::int64_t radius) {
    m_p = p;
    m_radius = radius;
    m_heap.clear();
    const TOUR_POINT& P = m_points[static_cast<std::size_t>(p)];
    m_cx = m_cells.ColumnOf(P.x);
    m_cy = m_cells.RowOf(P.y);
    m_ring = 0;
    m_gapSq = 0;
    m_exhausted = radius <= 0;
}

void TOUR_CANDIDATES::Visit(std::int64_t cx, std::int64_t cy) {
    const TOUR_POINT& P = m_points[static_cast<std::size_t>(m_p)];
    const std::int64_t radiusSq = m_radius * m_radius;
    for (const int* i = m_cells.CellBegin(cx, cy); i != m_cells.CellEnd(cx, cy); ++i) {
        const TOUR_POINT& Q = m_points[static_cast<std::size_t>(*i)];
        if (Q.removed || (Q.x == P.x && Q.y == P.y)) continue;
        const std::int64_t d2 = g_TourDistanceSq(P, Q);
        // The radius is exclusive. Existing neighbours are checked when a cell is visited, not
        // when the candidate is handed out.
        if (d2 >= radiusSq || std::find(P.neighbours.begin(), P.neighbours.end(), *i) != P.neighbours.end()) continue;
        m_heap.emplace_back(d2, *i);
        std::push_heap(m_heap.begin(), m_heap.end(), std::greater<ITEM>());
    }
}

// Visits only the outline of the square: the top and bottom rows in full, and two side cells in
// the rows between. The inner cells were covered by earlier rings.
void TOUR_CANDIDATES::VisitRing() {
    const std::int64_t R = m_ring++;
    const std::int64_t columns = m_cells.Columns(), rows = m_cells.Rows();
    const std::int64_t x0 = std::max<std::int64_t>(m_cx - R, 0), x1 = std::min(m_cx + R, columns - 1);
    const std::int64_t y0 = std::max<std::int64_t>(m_cy - R, 0), y1 = std::min(m_cy + R, rows - 1);
    for (std::int64_t cy = y0; cy <= y1; ++cy) {
        if (cy == m_cy - R || cy == m_cy + R) {
            for (std::int64_t cx = x0; cx <= x1; ++cx) Visit(cx, cy);
        } else {
            if (m_cx - R >= 0) Visit(m_cx - R, cy);
            if (R > 0 && m_cx + R < columns) Visit(m_cx + R, cy);
        }
    }
    // A point in a cell beyond ring R lies at least R cells and one unit away.
    const std::int64_t gap = R * m_cells.CellSize() + 1;
    const bool covered = m_cx - R <= 0 && m_cx + R >= columns - 1 && m_cy - R <= 0 && m_cy + R >= rows - 1;
    // With a radius no greater than the gap, unvisited points would fail Visit's distance test
    // anyway, so the heap is already complete.
    if (covered || gap >= m_radius)
        m_exhausted = true;
    else
        m_gapSq = gap * gap;
}

bool TOUR_CANDIDATES::Next(std::int64_t& d2, int& q) {
    for (;;) {
        // With 10-unit cells, after ring 1 the gap is 11, so heap entries below 121 are final. The
        // comparison is strict because an unseen point at exactly 121 could have a smaller index
        // and belong first.
        if (!m_heap.empty() && (m_exhausted || m_heap.front().first < m_gapSq)) {
            std::pop_heap(m_heap.begin(), m_heap.end(), std::greater<ITEM>());
            d2 = m_heap.back().first;
            q = m_heap.back().second;
            m_heap.pop_back();
            return true;
        }
        if (m_exhausted) return false;
        VisitRing();
    }
}

}  // namespace tour
