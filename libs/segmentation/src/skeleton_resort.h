// Sewing order of skeleton paths: a coarse grid is swept from a starting corner, and inside each
// cell the path with the end nearest to the pen comes next. Paths are ordered, never joined or
// reversed.
#pragma once

#include "ostrel/ostrel_api.h"

#include <opencv2/core.hpp>

#include <list>
#include <memory>
#include <vector>

namespace ostrel {

using PixelPath = std::list<cv::Point>;

struct SSkeletonNode {
    int m_nIndex = 0;
    BYTE m_bUsed = 0;
    cv::Point m_ptStart;
    cv::Point m_ptEnd;
};
using NodePtr = std::shared_ptr<SSkeletonNode>;

class CSkeletonResort {
public:
    // sortMode: tie rule of the cell sweep (1, 2, 3; any other value is mode 4).
    CSkeletonResort(int width, int height, int startX, int startY, int sortMode, int gridCols, int gridRows);
    virtual ~CSkeletonResort();

    // One node per path, in order; paths without points get none.
    std::vector<NodePtr> BuildNodes(const std::vector<PixelPath>& paths);
    // Copies of the paths in sewing order. The int is not used.
    std::vector<PixelPath> Resort(const std::vector<PixelPath>& paths, const std::vector<NodePtr>& nodes, int unused = 0);

    int m_nWidth;
    int m_nHeight;
    int m_nStartX;
    int m_nStartY;
    int m_nSortMode;
    int m_nGridCols;
    int m_nGridRows;

private:
    using Cell = cv::Point;  // (column, row)

    Cell CellOf(cv::Point p) const;
    bool Occupied(Cell c) const;
    std::vector<Cell> OrderCells();
    bool NextCell(Cell from, const std::vector<char>& done, Cell& next) const;
    void TakeCellPaths(Cell cell, const std::vector<PixelPath>& paths, std::vector<PixelPath>& out);
    NodePtr FindNearestPath(const std::vector<NodePtr>& list, long long& dist) const;
    NodePtr FindNearestEnd(const std::vector<NodePtr>& list, long long& dist) const;

    float m_fCellW = 1.0f;
    float m_fCellH = 1.0f;
    std::vector<std::vector<NodePtr>> m_StartGrid;
    std::vector<std::vector<NodePtr>> m_EndGrid;
    cv::Point m_ptPen{-1, -1};
};

}  // namespace ostrel
