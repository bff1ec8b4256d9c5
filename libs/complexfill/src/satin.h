// The satin and zigzag fill: every row of a group sewn the same way across the region, rows of a
// group joined by short steps, groups reached by travel runs, the last group sewn so that the
// fill ends on the row nearest the end point. Long satin rows are split with staggered cuts and
// rows may be sewn several times over. Kernel units (0.1 mm).
#pragma once

#include <vector>

#include "crossing_order.h"
#include "engine_table.h"
#include "kernel_records.h"
#include "scanlines.h"

namespace plorwin {

struct ORDER_STEP;
struct SEWING_ORDER;

// The engine's decomposition of the region from in's Start and End, then the sewing order of its
// groups by the ordering type with their travel connections. False when there is no group.
bool g_DecomposeAndOrder(DECOMPOSE_ENGINE engine, const FILL_REGION& region, const CList<dPOINT>& points,
                         const DECOMPOSE_INPUT& in, int orderType, FILL_DECOMPOSITION& dec, SEWING_ORDER& order);

// Appends copies of pts to points and a line over them (Forward 1).
FILL_LINE* g_AppendLine(LINKLIST& points, LINKLIST& lines, const std::vector<tagSunkenPoint>& pts, BYTE kind,
                        int cutLine, int piece);
// The rows of the step's group in the order it is sewn.
std::vector<FILL_SEGMENT*> g_WalkedRows(const ORDER_STEP& step);

// The engine of kind 3 (fill types 1 and 2). Nothing is appended for a negative spacing.
void g_CreateSatinStitch(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2, FILL_REGION& region2,
                         FILL_PARAM& fill, STITCH_PARAM& stitch, CList<STITCH_PT>& stitches);

// The sewing order as row lines (kind 0) and travel lines (kind 2). In the group of end the rows
// beyond the one before end's row are reached by a travel through their midpoints that ends on
// the first point of the last row walked; with travelToMidpoint it ends on the last midpoint.
// Given start, a first group entered with no lead-in begins at its row end nearest start.
void g_GroupOrderToLines(const LINE_END& end, LINKLIST& steps, LINKLIST& points, LINKLIST& lines,
                         bool travelToMidpoint = false, const tagSunkenPoint* start = nullptr);

// Whether the straight step from a to b leaves the region anywhere between its ends.
bool g_StepLeavesRegion(const tagSunkenPoint& a, const tagSunkenPoint& b, const FILL_DECOMPOSITION& region);

// Line passes of the engine; each works in place.
void g_InsertJoinLines(LINKLIST& points, LINKLIST& lines);
void g_AverageZigzagEnds(LINKLIST& lines);
void g_ResampleTravelLines(double runLength, LINKLIST& points, LINKLIST& lines);
void g_SplitLongRows(LINKLIST& points, LINKLIST& lines, double splitLength, double minStitch);
// -1 when the count is below 2 (nothing done), else 0.
int g_RepeatSatinLines(LINKLIST& points, LINKLIST& lines, int interval, int count);
int g_RepeatZigzagLines(LINKLIST& points, LINKLIST& lines, int count);

}  // namespace plorwin
