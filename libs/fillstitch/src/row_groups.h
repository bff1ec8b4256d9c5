// Passes over a finished stitch list, row by row: row groups for plain stitch pairs, cuts where
// stitches cross the user's split lines, and the clean-up of stitches that came out too short.
#pragma once

#include <vector>

#include "fill_kernel.h"

namespace tessaro {

// Appends a group for every pair of consecutive type-0 stitches. Part 1 starts after the last
// stitch of the list's last group; parity starts at 0 and flips with every group added.
void g_AddPlainRowGroups(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& groups, int part);

// The user split lines flattened once for a whole pass; a closed line ends where it starts.
typedef std::vector<std::vector<dPOINT>> SplitPolylines;
SplitPolylines g_FlattenSplitLines(const CList<GROUPLINE*>& lines);

// Appends the crossings of the stitch a->b with the lines, nearest to a first (type 0, mark 1).
void g_GetStitchLineCrossings(double ax, double ay, double bx, double by, const SplitPolylines& lines,
                              CList<STITCH_PT>& out);

// Cuts the stitches of every row group (with the alternate switch: groups of parity 1 only) where
// they cross the user split lines of params.
void g_SplitRowGroupsAtLines(const FILL_PARAM& params, CList<STITCH_PT>& stitches,
                             CList<GROUP_INFO>& groups);

// The same for a list without row groups: every stitch, or with the alternate switch the pairs
// (2nd, 3rd), (4th, 5th), ... of the list as it was.
void g_SplitStitchesAtLines(const FILL_PARAM& params, CList<STITCH_PT>& stitches);

// Removes the inner stitches of each group that lie within threshold of the kept stitch before
// them, and those before the group's last stitch that lie within threshold of it.
void g_DropShortGroupStitches(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& groups, double threshold);

// Merges neighbours closer than threshold inside each group, preferring type-4 stitches.
void g_MergeCloseGroupStitches(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& groups, double threshold);

}  // namespace tessaro
