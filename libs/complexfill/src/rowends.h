// Passes over finished fill lines: ragged row ends (rows lengthened or shortened by fractions
// from a table or from the kernel's repeatable random numbers) and the points where rows cross
// the user's split lines.
#pragma once

#include "kernel_records.h"

struct FILL_PARAM;
class CGroupLineList;

namespace plorwin {

// Moves the First and/or Last point of every row (travel lines, Kind 2, are skipped) by the
// fill's row-end block. Returns 1.
int g_OffsetRowEnds(const FILL_PARAM& param, LINKLIST& lines);
// Inserts the crossings with the user's split lines into the chosen lines.
void g_SplitLinesAtUserLines(const FILL_PARAM& param, LINKLIST& points, LINKLIST& lines, int alternate);
// New points where segment p-q crosses the split lines, nearest to p first; the caller frees them.
void g_GetUserSplitCrossings(const tagSunkenPoint& p, const tagSunkenPoint& q, const CGroupLineList& splits,
                             CList<tagSunkenPoint*>& out);
// Nearest to p first; equal distances keep their order.
void g_SortPointPtrsByDistance(const tagSunkenPoint& p, CList<tagSunkenPoint*>& list);

}  // namespace plorwin
