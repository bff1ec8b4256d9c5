// The sewing order of the fills that join their groups along the contours (grid, straight
// line, motif): which holes each group's first row touches, and a walk from the groups along
// the outer contour round the holes, so that no travel crosses the inside of the region.
// A contour number is 0 for the outer contour and k for the k-th hole.
#pragma once

#include "crossing_order.h"
#include "sewingorder.h"

namespace plorwin {

// TouchesHole and HolePaths of every group.
void g_BuildHolePaths(LINKLIST& groups);
// The ORDER_STEP list from the groups on the outer contour round the holes to the end group.
void g_OrderGroupsAroundHoles(LINKLIST& groups, const LINE_END& end, LINKLIST& order);
// Candidate cells sorted by the number of their first-row end on the outer contour; cells
// without such an end follow in their order.
void g_SortCandidatesAlongOuter(const LINKLIST& groups, const LINKLIST& candidates, LINKLIST& sorted);
void g_WalkAroundHole(LINKLIST& groups, LINKNODE* group, BYTE side, int hole, LINKLIST& order, int& done,
                      LINKNODE* avoid);
void g_BuildHoleChain(LINKLIST& groups, LINKNODE* group, LINKLIST& chain, BYTE side, int hole);
void g_AddHoleChainsThereAndBack(LINKLIST& groups, LINKNODE* group, LINKLIST& order, BYTE side, int hole);
void g_WalkFromEvenGroup(LINKLIST& groups, LINKNODE* group, LINKLIST& order, BYTE side, int hole);
bool g_IsOppositeAcrossHole(LINKNODE* g, LINKNODE* h, int hole, const LINKLIST& groups);
bool g_HasOnlySharedHoles(const LINKLIST& order, LINKNODE* group, const LINKLIST& groups);
int g_GetOtherHole(int hole, LINKNODE* group);
int g_GetExitHole(int hole, LINKNODE* group, const LINKLIST& groups);
// forward 1 appends copies in order; otherwise last to first, sides inverted, holes swapped.
void g_CopyGroupOrderList(LINKLIST& out, const LINKLIST& source, int forward);
// Directions, start sides, the lead-in along the outer contour and the runs round the holes.
void g_FinishHoleOrder(const LINKLIST& outer, const LINKLIST* holes, int holeCount, const LINE_END& start,
                       const LINE_END& end, LINKLIST& groups, LINKLIST& order);
// Where the step leaves its group and where it enters it, knowing the other visits of the group.
tagSunkenPoint g_GetExitPoint(const LINKLIST& order, LINKNODE* stepNode);
tagSunkenPoint g_GetHoleEntryPoint(const LINKLIST& order, LINKNODE* stepNode);

}  // namespace plorwin
