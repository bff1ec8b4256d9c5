// Decisions on the crossings of a cut line (their order, which stretches lie inside the region,
// whether two row pieces overlap) and the operations the engines run on built groups and lines.
#pragma once

#include "kernel_records.h"

namespace plorwin {

// The row end nearest to the start or to the end point.
struct LINE_END {
    LINKNODE* Group = nullptr;  // node in the group list
    LINKNODE* Row = nullptr;    // node in the group's Rows
    int RowIndex = 0;
    BYTE AtFirst = 0;           // 1: the row's First point, 0: its Last point
    tagSunkenPoint Point;
};

// Orders the crossings of one cut line by segment, then along each segment; drops duplicates.
void g_SortCrossingsAlongLine(LINKLIST& cutLine, LINKLIST& crossings);
// The same along the run first..last of a bigger list.
void g_SortCrossingsAlongRun(LINKNODE* first, LINKNODE* last, LINKLIST& crossings);
// Moves every node of from, as it is, to the tail of to.
void g_AppendList(LINKLIST& from, LINKLIST& to);
// 1 inside, 0 on the contour, -1 outside.
int g_GetPointPositionInContour(double x, double y, const LINKLIST& contour);
// 0 when the midpoint of a and b lies in the region (inside the outer contour and in no hole),
// 1 when not, -1 for an empty outer contour. Cut points (Kind 6) are left out of the contours.
int g_IsMidpointOutsideRegion(const LINKLIST& outer, const LINKLIST* holes, int holeCount, const tagSunkenPoint& a,
                              const tagSunkenPoint& b);
int g_DoPiecesOverlap(const tagSunkenPoint& a0, const tagSunkenPoint& a1, const tagSunkenPoint& b0,
                      const tagSunkenPoint& b1);
void g_FindNearestLineEnds(const tagSunkenPoint& start, const tagSunkenPoint& end, const LINKLIST& groups,
                           LINE_END& nearStart, LINE_END& nearEnd);
// Collapses every chain of groups linked one to one into its first group.
void g_MergeSingleLinkedGroups(LINKLIST& groups);
// Moves the lines from the one before start back to stop to the end of the lists, in reverse order.
void g_ReverseLineRange(LINKLIST& points, LINKLIST& lines, LINKNODE* stopLine, LINKNODE* startLine);
// A spacing not above 1e-6 leaves the run as it is.
int g_ResampleContourRun(double& spacing, FILL_LINE& line, LINKLIST& points);
// A spacing not above 1e-6 changes nothing.
int g_EvenOutRun(double& spacing, LINKNODE*& start, LINKNODE*& end, LINKLIST& points);

}  // namespace plorwin
