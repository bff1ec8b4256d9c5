// Walks along a contour (the outer one or a hole) between two points, used where consecutive
// rows or groups are joined along the region's edge instead of across it. Contour number 0 is
// the outer contour, k the k-th hole. Lengths are kernel units.
#pragma once

#include "common/stitchrec.h"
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
// A fill's travel along the outline (between rows, copies or pieces, each time through the
// outline's own nodes or at the same even steps) passes one spot again and again, which is punched
// into a hole. Travel that comes back to a point of the outline it passed in the same run along
// the outline sews nothing new: the loop goes, and with it whatever the run passed within corner
// of the outline (a copy's corner reaching less far in; 0: nothing off it). A travel point near
// one already sewn is left out where the travel goes on straight over it (not round a corner);
// a stitch so made longer than step (0: none) is cut into pieces of at most step, at places that
// move from one such stitch to the next. Points lie on the outline within on of an edge. Only the
// stitches from from on (null: all) are looked at.
void g_LeaveOutCrowdedTravel(const LINKLIST& outer, const LINKLIST* holes, int holeCount, double on, double corner,
                             double step, CList<STITCH_PT>& stitches, POSITION from = nullptr);
// Frees every cut point (Kind 6) of the contour.
void g_RemoveCutPoints(LINKLIST& contour);
// Splits every edge longer than maxLength evenly; a length not above 1e-6 inserts nothing.
void g_DensifyPointList(LINKLIST& list, double maxLength);
void g_PrepareContours(LINKLIST& outer, LINKLIST* holes, double maxLength, int holeCount);

}  // namespace plorwin
