// Cross stitch: square cells of one grid, each with a colour, become one manual run per colour
// and connected region, with every connection between crosses lying under the crosses.
//
// The path engine works in a frame turned by 45 degrees and scaled by the square root of two,
// where a = dx + dy and b = dy - dx (relative to the centre of the cells). In it every first
// leg (top-left to bottom-right) lies on one b and every second leg (bottom-left to top-right)
// on one a, and all corners and centres stay whole numbers, so no rounding can split a leg or
// miss the point where the two legs of a cross meet.
#pragma once

#include <vector>

#include "afx.h"
#include "afxcoll.h"
#include "common/records.h"
#include "common/tpoint.h"

using CrossCellList = CList<CCrossCellData*, CCrossCellData*>;

// The largest grid the cell builders make.
constexpr long long CROSS_MAX_CELLS = 1048576;
// The smallest cell side the command takes (0.5 mm), and the smallest result side (10 mm).
constexpr int CROSS_MIN_SIZE = 50;
constexpr int CROSS_MIN_RESULT = 10000;

// What a cell builder did.
enum { CROSS_GRID_CANCELLED = 0, CROSS_GRID_DONE = 1, CROSS_GRID_TOO_LARGE = -1 };

// A run of touching legs on one diagonal, in the turned frame.
struct CLineData {
    CTPoint m_ptStart;
    CTPoint m_ptEnd;
};

// Lines on neighbouring diagonals, each overlapping the one before, and per line the leg end
// points on it in order along the line.
struct CCrossArea {
    int m_nDirection = 1;  // 1: first legs (along is x); 0: second legs (along is y)
    std::vector<CLineData> m_lines;
    std::vector<std::vector<CTPoint>> m_polylines;
};

// Stable sorts by ascending x or y.
void g_SortPointsByX(CList<CTPoint, CTPoint>& points);
void g_SortPointsByY(CList<CTPoint, CTPoint>& points);

// The cell in row r, column c of a grid of side s anchored at the design origin.
CCrossCellData* g_NewCrossCell(int row, int column, int side, COLORREF colour);
void g_FreeCrossCells(CrossCellList& cells);
