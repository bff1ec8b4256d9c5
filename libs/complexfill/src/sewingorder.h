// The order in which the fill groups are sewn: a spanning tree of the group links from the
// start group, the steps that sew every side branch before the group it hangs from and end at
// the end group, the direction and start side of each step, and the travel points that lead
// from one group to the next through parts still to be filled. Lengths are kernel units.
#pragma once

#include "crossing_order.h"
#include "kernel_records.h"

namespace plorwin {

// One node of the order tree. Children are owned by their parent's node; the root lives with
// the caller.
struct su_RegionTREE {
    LINKNODE* Group = nullptr;   // group-list node
    LINKNODE* Parent = nullptr;  // group-list node of the parent's group; null at the root
    CList<su_RegionTREE*> Children{10};

    su_RegionTREE() = default;
    ~su_RegionTREE();  // frees the child list, not the children
    su_RegionTREE(const su_RegionTREE&) = delete;
    su_RegionTREE& operator=(const su_RegionTREE&) = delete;
};

// One group of the sewing order.
struct ORDER_STEP {
    LINKNODE* Group = nullptr;
    int Number = 0;
    int InHole = 0;
    int OutHole = 0;
    BYTE StartAtRowStart = 0;  // 1: sewing begins at the First end of the entry row
    BYTE Forward = 1;          // 1: first row to last, 0: last row to first
    LINKLIST Travel;           // points sewn before the group

    ORDER_STEP() = default;
    ORDER_STEP(const ORDER_STEP&) = delete;
    ORDER_STEP& operator=(const ORDER_STEP&) = delete;
};

// The way through the tree between two consecutive steps.
struct GROUP_CONNECTION {
    LINKNODE* From = nullptr;
    LINKNODE* To = nullptr;
    LINKLIST Path;  // LINK_CELL: From, the groups on the way, To
};

void g_FreeRegionTreeChildren(su_RegionTREE& node);
// Frees every step with its travel points.
void g_FreeContourRecords(LINKLIST& steps);
void g_FreeGroupConnections(LINKLIST& connections);

bool g_IsGroupInTree(const su_RegionTREE* node, const LINKNODE* group);
bool g_FindTreeNodeOfGroup(su_RegionTREE* node, const LINKNODE* group, su_RegionTREE*& out);
// type 3 reverses the successors of every group, 4 and 12 those below a group whose last row
// lies on an even cut line.
void g_GrowOrderTree(LINKLIST& groups, LINKNODE* group, su_RegionTREE* current, su_RegionTREE& root, int type);
void g_EmitGroupOrder(LINKNODE* endGroup, su_RegionTREE* node, LINKLIST& order);
bool g_AreSideBranchesDone(LINKNODE* endGroup, su_RegionTREE* node, const LINKLIST& order);
void g_OrderGroups(LINKLIST& groups, const LINE_END& start, const LINE_END& end, LINKLIST& order,
                   su_RegionTREE& root, int type);

// Appends the groups from a (tree node nodeA) to b; false when b cannot be reached.
bool g_GetTreePathBetweenGroups(su_RegionTREE& root, su_RegionTREE* nodeA, LINKNODE* a, LINKNODE* b, LINKLIST& cells);
// both 0 writes only the first step's side.
void g_SetStartSides(ORDER_STEP& from, ORDER_STEP& to, const LINKLIST& groups, int both);
void g_BuildGroupConnections(su_RegionTREE& root, const LINE_END& start, LINKLIST& connections, LINKLIST& groups,
                             LINKLIST& order);
void g_BuildTravelPaths(const LINE_END& start, su_RegionTREE& root, LINKLIST& order, LINKLIST& groups,
                        LINKLIST& connections);

// Derived points of a step's group.
tagSunkenPoint g_GetEntryPoint(const ORDER_STEP& step);
tagSunkenPoint g_GetExitPoint(const ORDER_STEP& step);

// The tree, the order and the connections of one engine call, freed when the owner goes.
struct SEWING_ORDER {
    su_RegionTREE Root;
    LINKLIST Order;        // ORDER_STEP
    LINKLIST Connections;  // GROUP_CONNECTION

    SEWING_ORDER() = default;
    ~SEWING_ORDER();
    SEWING_ORDER(const SEWING_ORDER&) = delete;
    SEWING_ORDER& operator=(const SEWING_ORDER&) = delete;
};

}  // namespace plorwin
