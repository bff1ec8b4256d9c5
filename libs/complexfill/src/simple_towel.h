// The simple towel fill: vertical columns at the user's spacing, each sewn as a long-stitch
// underlay going up and a run of very short stitches coming back down. Kernel units (0.1 mm).
#pragma once

#include "crossing_order.h"
#include "kernel_records.h"

struct FILL_PARAM;
struct FILL_REGION;
struct STITCH_PARAM;

namespace plorwin {

// Row lines of the columns in the sewing order of the steps (ORDER_STEP), the group holding
// the end point sewn so that its end column comes last.
void g_BuildTowelRowLines(LINKLIST& groups, const LINE_END& end, LINKLIST& steps, LINKLIST& points,
                          LINKLIST& lines);
// Needle points of every column run (consecutive columns of one group).
void g_StitchTowelRows(LINKLIST& points, LINKLIST& lines, double stitchLength, double underlayLength,
                       double edgeSpacing);
// One column from its first point P to its last Q: underlay up, a turn at Q (attribute 28), a
// dense run down, and a turn at P (attribute 29).
void g_StitchTowelColumn(LINKLIST& points, FILL_LINE& column, double stitchLength, double underlayLength);
int g_CreateSimpleTowelFill(CList<dPOINT>& outline, FILL_REGION& region, FILL_PARAM& fill, STITCH_PARAM& stitch,
                            CList<STITCH_PT>& stitches);

}  // namespace plorwin
