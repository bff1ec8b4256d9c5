// Lookup indexes shared by the boolean engine's building blocks and its passes. They only speed up
// the engine's searches ("the first link within 1e-6", "the entries at exactly this point",
// "is this point in the ring"): every answer is the one the plain linear scan would give.
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "bool_engine.h"

namespace zbool {

constexpr double kTol = 1e-6;

// Exact position key; -0.0 and 0.0 are the same point.
struct PosKey {
    uint64_t x, y;
    bool operator==(const PosKey& o) const { return x == o.x && y == o.y; }
};
PosKey MakePosKey(double x, double y);
struct PosKeyHash {
    size_t operator()(const PosKey& k) const;
};

// Points bucketed by cells larger than the tolerance: finds the lowest index within 1e-6.
class PointGrid {
public:
    void Clear();
    void Add(int index, double x, double y);  // indices must be added in ascending order
    // Lowest index whose point pos(index) lies within 1e-6 (Euclidean) of (x, y) and for which
    // accept(index) holds; -1 when none.
    template <class Pos, class Accept>
    int FirstNear(double x, double y, Pos pos, Accept accept) const;
    bool Empty() const { return m_cells.empty(); }

private:
    struct Cell {
        int64_t cx, cy;
        bool operator==(const Cell& o) const { return cx == o.cx && cy == o.cy; }
    };
    struct CellHash {
        size_t operator()(const Cell& c) const;
    };
    static Cell CellOf(double x, double y);
    std::unordered_map<Cell, std::vector<int>, CellHash> m_cells;
};

// Point-in-polygon on a closed point array (last pair repeats the first), answering exactly as
// g_IsPtInPolygonD does, with the edges bucketed into slabs in x and in y.
class PolyIndex {
public:
    void Build(const std::vector<double>& xy);  // x0, y0, x1, y1, ... (closed)
    bool Inside(double px, double py) const;

private:
    std::vector<double> m_xy;
    int m_n = 0;
    bool m_plain = true;
    int m_k = 0;
    double m_x0 = 0, m_y0 = 0, m_ix = 0, m_iy = 0;
    std::vector<int> m_xStart, m_xEdges, m_yStart, m_yEdges;
    int SlabX(double x) const;
    int SlabY(double y) const;
};

}  // namespace zbool

struct Rl::Impl {
    std::unordered_map<zbool::PosKey, int, zbool::PosKeyHash> crossSeen;  // recorded crossings
    int freeCursor[2] = {-1, -1};   // first possibly free slot of each extended table
    zbool::PointGrid loadedGrid[2];  // loaded vertices of each table, for the splice
    bool loadedGridBuilt[2] = {false, false};
    zbool::PointGrid linkGrid;       // links by position
    std::unordered_map<zbool::PosKey, std::vector<int>, zbool::PosKeyHash> linkExact;
    bool linksIndexed = false;
    int unvisited = 0;
    int traceCap = 0;
    int traceLen = 0;  // points written into the trace buffer so far
};

template <class Pos, class Accept>
int zbool::PointGrid::FirstNear(double x, double y, Pos pos, Accept accept) const {
    if (m_cells.empty()) return -1;
    const Cell c = CellOf(x, y);
    int best = -1;
    for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            auto it = m_cells.find(Cell{c.cx + dx, c.cy + dy});
            if (it == m_cells.end()) continue;
            for (int idx : it->second) {
                if (best >= 0 && idx >= best) break;  // ascending within a cell
                double px, py;
                pos(idx, px, py);
                const double ddx = px - x, ddy = py - y;
                if (std::sqrt(ddx * ddx + ddy * ddy) < kTol && accept(idx)) {
                    best = idx;
                    break;
                }
            }
        }
    }
    return best;
}
