#include "point_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrel {

CPointGrid::CPointGrid(const std::vector<cv::Point>& points) : m_Points(points) {
    if (points.empty()) return;
    int x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const cv::Point& q : points) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    // About one cell per eight points: a contour fills only the cells along it, and a query from
    // deep inside a shape walks the empty ones.
    const double w = (double)x1 - x0 + 1, h = (double)y1 - y0 + 1;
    m_nCell = (int)std::clamp(std::ceil(std::sqrt(8.0 * w * h / (double)points.size())), 1.0, 1.0e9);
    m_Origin = cv::Point(x0, y0);
    m_nCols = (int)((w - 1) / m_nCell) + 1;
    m_nRows = (int)((h - 1) / m_nCell) + 1;
    const size_t cells = (size_t)m_nCols * (size_t)m_nRows;
    m_First.assign(cells + 1, 0);
    auto cellOf = [&](const cv::Point& q) {
        return (size_t)((q.y - y0) / m_nCell) * (size_t)m_nCols + (size_t)((q.x - x0) / m_nCell);
    };
    for (const cv::Point& q : points) ++m_First[cellOf(q) + 1];
    for (size_t c = 0; c < cells; ++c) m_First[c + 1] += m_First[c];
    m_Index.resize(points.size());
    std::vector<int> fill(m_First.begin(), m_First.end() - 1);
    for (int i = 0; i < (int)points.size(); ++i) m_Index[(size_t)fill[cellOf(points[(size_t)i])]++] = i;
}

int CPointGrid::Nearest(const cv::Point& p) const {
    if (m_Points.empty()) return -1;
    // The cell of p, which may lie outside the grid.
    auto floorDiv = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const long long cx = floorDiv((long long)p.x - m_Origin.x, m_nCell);
    const long long cy = floorDiv((long long)p.y - m_Origin.y, m_nCell);
    int best = -1;
    long long bestD = std::numeric_limits<long long>::max();
    auto visit = [&](long long gx, long long gy) {
        if (gx < 0 || gy < 0 || gx >= m_nCols || gy >= m_nRows) return;
        const size_t c = (size_t)gy * (size_t)m_nCols + (size_t)gx;
        for (int k = m_First[c]; k < m_First[c + 1]; ++k) {
            const int i = m_Index[(size_t)k];
            const long long dx = (long long)m_Points[(size_t)i].x - p.x, dy = (long long)m_Points[(size_t)i].y - p.y;
            const long long d = dx * dx + dy * dy;
            // Among the nearest the walk keeps the last, but on an exact hit the first.
            if (d < bestD || (d == bestD && (d == 0 ? i < best : i > best))) {
                best = i;
                bestD = d;
            }
        }
    };
    // Rings of cells around p's cell; a point in ring r + 1 or beyond lies at least r cells away.
    const long long far = std::max({std::llabs(cx), std::llabs(cx - m_nCols + 1), std::llabs(cy), std::llabs(cy - m_nRows + 1)});
    for (long long r = 0; r <= far; ++r) {
        if (best >= 0) {
            const long long reach = r == 0 ? 0 : (r - 1) * m_nCell;
            if (reach * reach > bestD) break;
        }
        if (r == 0) {
            visit(cx, cy);
            continue;
        }
        for (long long gx = cx - r; gx <= cx + r; ++gx) {
            visit(gx, cy - r);
            visit(gx, cy + r);
        }
        for (long long gy = cy - r + 1; gy <= cy + r - 1; ++gy) {
            visit(cx - r, gy);
            visit(cx + r, gy);
        }
    }
    return best;
}

}  // namespace ostrel
