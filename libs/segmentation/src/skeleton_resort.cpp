/*
 * Puts paths into a visiting order without changing their points. Resort files every node in two
 * grids, one by the cell of its start and one by the cell of its end, then OrderCells fixes the
 * order of the occupied cells before any path is taken. TakeCellPaths empties those cells in turn,
 * and the pen position carries over from one cell to the next. Both grids share the same node
 * objects, so a path taken through one end is also gone at its other end. Resort sets the used
 * marks and never clears them, so each call needs fresh nodes from BuildNodes.
 */
#include "skeleton_resort.h"

#include <algorithm>

namespace ostrel {

// Grid counts below 1 become 1, so the divisions in Resort and the upper bound count - 1 in CellOf
// stay valid.
CSkeletonResort::CSkeletonResort(int width, int height, int startX, int startY, int sortMode, int gridCols,
                                 int gridRows)
    : m_nWidth(width),
      m_nHeight(height),
      m_nStartX(startX),
      m_nStartY(startY),
      m_nSortMode(sortMode),
      m_nGridCols(std::max(1, gridCols)),
      m_nGridRows(std::max(1, gridRows)) {}

CSkeletonResort::~CSkeletonResort() = default;

std::vector<NodePtr> CSkeletonResort::BuildNodes(const std::vector<PixelPath>& paths) {
    std::vector<NodePtr> nodes;
    nodes.reserve(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) continue;
        auto node = std::make_shared<SSkeletonNode>();
        // The index counts places in paths, not in nodes: with the second of three paths empty,
        // the two nodes carry 0 and 2.
        node->m_nIndex = (int)i;
        node->m_ptStart = paths[i].front();
        node->m_ptEnd = paths[i].back();
        nodes.push_back(std::move(node));
    }
    return nodes;
}

CSkeletonResort::Cell CSkeletonResort::CellOf(cv::Point p) const {
    // A point on the far edge (or a degenerate cell size) still lands in the grid.
    auto index = [](int v, float size, int count) {
        // With a width of 100 and 4 columns a cell is 25 wide: x = 60 gives 2, while x = 100 gives
        // 4 and is clamped to 3.
        const int i = size > 0.0f ? (int)(v / size) : 0;
        return std::clamp(i, 0, count - 1);
    };
    return Cell(index(p.x, m_fCellW, m_nGridCols), index(p.y, m_fCellH, m_nGridRows));
}

// Looks only at what was filed in the cell, not at the used marks, so a cell stays occupied after
// its paths were taken from elsewhere.
bool CSkeletonResort::Occupied(Cell c) const {
    const size_t k = (size_t)c.y * m_nGridCols + c.x;
    return !m_StartGrid[k].empty() || !m_EndGrid[k].empty();
}

bool CSkeletonResort::NextCell(Cell from, const std::vector<char>& done, Cell& next) const {
    bool found = false;
    long long bestD = 0;
    int bestKey = 0;
    for (int j = 0; j < m_nGridRows; ++j) {
        for (int i = 0; i < m_nGridCols; ++i) {
            const Cell c(i, j);
            if (done[(size_t)j * m_nGridCols + i] || !Occupied(c)) continue;
            const long long d = (long long)(from.x - i) * (from.x - i) + (long long)(from.y - j) * (from.y - j);
            const int rowMajor = j * m_nGridCols + i, colMajor = i * m_nGridRows + j;
            // Keys that order "first" ascending for every tie rule.
            int key;
            // From (1,1) in a 3 by 3 grid, cells (1,0) and (0,1) are equally far. Their row-major
            // numbers are 1 and 3, their column-major numbers 3 and 1, so modes 1 and 3 pick
            // (1,0), and mode 2 and the default pick (0,1).
            switch (m_nSortMode) {
                case 1: key = rowMajor; break;
                case 2: key = colMajor; break;
                case 3: key = -colMajor; break;
                default: key = -rowMajor; break;
            }
            if (!found || d < bestD || (d == bestD && key < bestKey)) {
                found = true;
                bestD = d;
                bestKey = key;
                next = c;
            }
        }
    }
    return found;
}

std::vector<CSkeletonResort::Cell> CSkeletonResort::OrderCells() {
    std::vector<Cell> sweep;
    std::vector<char> done((size_t)m_nGridCols * m_nGridRows, 0);
    // An empty start cell is left out of the sweep but still serves as the point from which the
    // first occupied cell is searched.
    const Cell start = CellOf(cv::Point(m_nStartX, m_nStartY));
    if (Occupied(start)) {
        sweep.push_back(start);
        done[(size_t)start.y * m_nGridCols + start.x] = 1;
    }
    Cell next;
    // Each round marks one more cell as done, so the loop ends once no occupied cell is left.
    while (NextCell(sweep.empty() ? start : sweep.back(), done, next)) {
        sweep.push_back(next);
        done[(size_t)next.y * m_nGridCols + next.x] = 1;
    }
    return sweep;
}

// dist is written only when a node is returned, so the caller must test the pointer first. On
// equal distances the node filed earlier wins.
NodePtr CSkeletonResort::FindNearestPath(const std::vector<NodePtr>& list, long long& dist) const {
    NodePtr best;
    for (const NodePtr& n : list) {
        if (n->m_bUsed) continue;
        const long long dx = n->m_ptStart.x - m_ptPen.x, dy = n->m_ptStart.y - m_ptPen.y;
        const long long d = dx * dx + dy * dy;
        if (!best || d < dist) {
            best = n;
            dist = d;
        }
    }
    return best;
}

NodePtr CSkeletonResort::FindNearestEnd(const std::vector<NodePtr>& list, long long& dist) const {
    NodePtr best;
    for (const NodePtr& n : list) {
        if (n->m_bUsed) continue;
        const long long dx = n->m_ptEnd.x - m_ptPen.x, dy = n->m_ptEnd.y - m_ptPen.y;
        const long long d = dx * dx + dy * dy;
        if (!best || d < dist) {
            best = n;
            dist = d;
        }
    }
    return best;
}

void CSkeletonResort::TakeCellPaths(Cell cell, const std::vector<PixelPath>& paths, std::vector<PixelPath>& out) {
    // The pen is still unset only in the first cell of a sweep. For cell (0,1) with a cell height
    // of 25 it starts at (0,49).
    if (m_ptPen.x == -1 && m_ptPen.y == -1) {
        // The bottom-left pixel of the cell.
        m_ptPen = cv::Point((int)(cell.x * m_fCellW), (int)((cell.y + 1) * m_fCellH - 1));
    }
    const size_t k = (size_t)cell.y * m_nGridCols + cell.x;
    for (;;) {
        long long ds = 0, de = 0;
        NodePtr byStart = FindNearestPath(m_StartGrid[k], ds);
        NodePtr byEnd = FindNearestEnd(m_EndGrid[k], de);
        NodePtr chosen;
        // When both searches find a node at the same distance, the one found by its end wins.
        if (byStart && byEnd)
            chosen = ds < de ? byStart : byEnd;
        else
            chosen = byStart ? byStart : byEnd;
        if (!chosen) return;
        out.push_back(paths[chosen->m_nIndex]);
        // The mark is what ends the loop: both searches skip the node from now on, in this cell
        // and in the cell of its other end.
        chosen->m_bUsed = 1;
        m_ptPen = chosen->m_ptStart;
    }
}

std::vector<PixelPath> CSkeletonResort::Resort(const std::vector<PixelPath>& paths, const std::vector<NodePtr>& nodes,
                                               int) {
    // The cell sizes must be set before the first CellOf call below, since filing and the start
    // cell both depend on them.
    m_fCellW = (float)m_nWidth / (float)m_nGridCols;
    m_fCellH = (float)m_nHeight / (float)m_nGridRows;
    const size_t cells = (size_t)m_nGridCols * m_nGridRows;
    m_StartGrid.assign(cells, {});
    m_EndGrid.assign(cells, {});
    for (const NodePtr& n : nodes) {
        // Nodes that do not point into paths are not filed, which keeps the lookup by index in
        // TakeCellPaths within range.
        if (n->m_nIndex < 0 || (size_t)n->m_nIndex >= paths.size()) continue;
        const Cell s = CellOf(n->m_ptStart), e = CellOf(n->m_ptEnd);
        m_StartGrid[(size_t)s.y * m_nGridCols + s.x].push_back(n);
        m_EndGrid[(size_t)e.y * m_nGridCols + e.x].push_back(n);
    }
    m_ptPen = cv::Point(-1, -1);
    std::vector<PixelPath> out;
    out.reserve(nodes.size());
    for (const Cell& c : OrderCells()) TakeCellPaths(c, paths, out);
    return out;
}

}  // namespace ostrel
