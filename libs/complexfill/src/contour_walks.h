// Walks along a contour (the outer one or a hole) between two points, used where consecutive
// rows or groups are joined along the region's edge instead of across it. Contour number 0 is
// the outer contour, k the k-th hole. Lengths are kernel units.
#pragma once

#include "kernel_records.h"

namespace plorwin {

// The node from start up to end (inclusive) nearest to (x, y); the first of equally near nodes
// wins. False and nothing written when the contour is empty, a node is null or the two agree.
bool g_FindNearestNodeInRange(const LINKLIST& contour, tagSunkenPoint& point, LINKNODE*& node, double x, double y,
                              LINKNODE* end, LINKNODE* start);
// Appends copies from start to the tail, then from the head back to start: start is first and last.
void g_CopyContourFromNode(const LINKLIST& contour, LINKNODE* start, LINKLIST& out);
// Replaces out by the shorter of the two walks from start to the target (a tie goes backwards).
void g_WalkContourShorterWay(LINKLIST& out, double x, double y, const LINKLIST& contour, LINKNODE* start);
// The walk on contour c the shorter way from where from lies on it (on its nearest edge) to where
// to lies: the vertices passed, without copies of the two points themselves.
void g_WalkContourBetweenPoints(const LINKLIST& outer, const LINKLIST* holes, int holeCount, int c,
                                const tagSunkenPoint& from, const tagSunkenPoint& to, LINKLIST& out);
// Frees every cut point (Kind 6) of the contour.
void g_RemoveCutPoints(LINKLIST& contour);
// Splits every edge longer than maxLength evenly; a length not above 1e-6 inserts nothing.
void g_DensifyPointList(LINKLIST& list, double maxLength);
void g_PrepareContours(LINKLIST& outer, LINKLIST* holes, double maxLength, int holeCount);

}  // namespace plorwin
