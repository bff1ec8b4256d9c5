// The grid and straight-line fills: rows laid along the fill direction, joined group to group
// along the contours, sewn back and forth in stitches no longer than the stitch length. The
// grid sews a second pass turned by the grid angle over the first, with its needle points set
// by the grid style. Lengths are kernel units (0.1 mm).
#pragma once

#include "kernel_records.h"

struct FILL_REGION;
struct FILL_PARAM;
struct STITCH_PARAM;

namespace plorwin {

int g_CreateGridLineFill(const CList<dPOINT>& regionPoints, const FILL_REGION& region, const FILL_PARAM& fillParam,
                         const STITCH_PARAM& stitchParam, CList<STITCH_PT>& out);
// One pass of rows along the direction line, appended to points and lines.
void g_CreateParallelLinePass(const FILL_REGION& region, const CList<dPOINT>& regionPoints,
                              const FILL_PARAM& fillParam, const STITCH_PARAM& stitchParam,
                              const dPOINT& startOverride, int useOverride, const LINKLIST& directionLine,
                              LINKLIST& points, LINKLIST& lines);
void g_SplitRowsAndTurns(double maxLength, LINKLIST& points, LINKLIST& lines);
// The turn of the first line, then every later line in full.
void g_SplitRowsAndTurnsFrom(LINKNODE* firstLine, double maxLength, LINKLIST& points);
int g_CreateGridAtStitchLength(const FILL_REGION& region, const CList<dPOINT>& regionPoints,
                               const FILL_PARAM& fillParam, const STITCH_PARAM& stitchParam, LINKLIST& points,
                               LINKLIST& lines);
int g_CreateGridAtCrossings(const FILL_REGION& region, const CList<dPOINT>& regionPoints, const FILL_PARAM& fillParam,
                            const STITCH_PARAM& stitchParam, LINKLIST& points, LINKLIST& lines);
int g_CreateGridBetweenCrossings(const FILL_REGION& region, const CList<dPOINT>& regionPoints,
                                 const FILL_PARAM& fillParam, const STITCH_PARAM& stitchParam, LINKLIST& points,
                                 LINKLIST& lines);
void g_OrderStepsToRowLines(const LINKLIST& orderSteps, LINKLIST& points, LINKLIST& lines);
// Rows from first up to stop (inclusive), stepping forwards or backwards through the group's rows.
void g_EmitGroupRowsAlternating(int startForward, const struct ORDER_STEP& step, LINKNODE* firstRow,
                                LINKNODE* stopRow, LINKLIST& points, LINKLIST& lines);

}  // namespace plorwin
