// The pattern repeat split, step by step. The pattern lines are flattened into one polyline (a
// separator, node kind 255, between two lines), scaled to the cell, copied onto the anchors of a
// sheared lattice over the fill, and every fill row gets a split point (type 4, nCopy the copy's
// instance number) where it crosses a line of a copy.
#pragma once

#include <vector>

#include "fill_kernel.h"

namespace tessaro {

// The pattern lines flattened one after the other (both bytes 0), separators between them. Lines
// running backwards or past the point list are skipped; a curve start without its three points is
// copied as a plain point.
void g_BuildPatternPolyline(const SPLIT_SET& set, CList<dPOINT>& out);

// Scales the polyline to the cell X x Y (stitch units) about its box's lower-left corner; a
// direction without extent keeps its size and is centred in the cell.
void g_ScalePatternPolyline(CList<dPOINT>& poly, double X, double Y);

// One lattice row: its anchors, each followed by a copy of the pattern; last is the index of the
// row's last anchor, whose copy takes no part in the split.
struct PatternRow {
    std::vector<dPOINT> points;
    size_t last = 0;
};

// The lattice over the box of the stitches with the copies placed (bSelect the instance number,
// counting 0 to 254 and round again). Nothing when a spacing or cell size is below 1.0 or the
// stitches have no width.
std::vector<PatternRow> g_LayPatternGrid(const CList<dPOINT>& poly, const CList<STITCH_PT>& stitches,
                                         const STITCH_PARAM& sp);

// Inserts the split points of every row after its first stitch and sets the rows' Split byte.
void g_SplitGroupsByPattern(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& rows,
                            const std::vector<PatternRow>& pattern);

// Orders the inner stitches of every row along it (a stable insertion sort); the ends stay.
void g_SortRowStitches(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows);

// On the odd split rows drops an ordinary end stitch when the stitches on both sides of it are
// closer than 121.0.
void g_TrimSplitRowEnds(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& rows);

// Removes the ordinary stitches of split rows that lie between two split points of one copy.
void g_DropStitchesInsideElements(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows);

}  // namespace tessaro
