// Points filed in square cells, for the nearest point to a query without walking them all.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

namespace ostrel {

class CPointGrid {
public:
    explicit CPointGrid(const std::vector<cv::Point>& points);

    // The index the walk over the points in order gives when it keeps a point at no greater
    // squared distance than the best so far and stops at the first exact hit: the first point
    // on p, else the last of the nearest. -1 when there are no points.
    int Nearest(const cv::Point& p) const;

private:
    const std::vector<cv::Point>& m_Points;
    cv::Point m_Origin{0, 0};
    int m_nCell = 1;
    int m_nCols = 0, m_nRows = 0;
    std::vector<int> m_First;  // per cell, where its indices start in m_Index (one more entry at the end)
    std::vector<int> m_Index;  // point indices, ascending within each cell
};

}  // namespace ostrel
