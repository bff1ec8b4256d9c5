// The pattern repeat split fill: tatami-like rows split wherever they cross the lines of a
// library pattern repeated over the region on a grid of its own. Kernel units (0.1 mm).
#pragma once

#include <vector>

#include "engine_table.h"
#include "kernel_records.h"
#include "scanlines.h"

namespace plorwin {

// The pattern's elements one after another, curves flattened; a separator point (second byte
// 255) between two elements.
void g_FlattenPatternElements(const SPLIT_SET& pattern, CList<dPOINT>& out);
// One element's points with its Bezier segments (first byte 1 or 2 and the next three points)
// flattened and refined.
void g_FlattenPatternElement(const CList<dPOINT>& in, CList<dPOINT>& out);
// points is a Bezier control list (groups of four sharing their ends); out gets its nodes after
// splitting every group that is long or bent, at most 16 times deep.
void g_RefineCurvePoints(const std::vector<dPOINT>& points, std::vector<dPOINT>& out);
// Scales the points to width x height from their lower corner; a flat side is centred.
void g_FitPatternToSize(CList<dPOINT>& points, double width, double height);
// Needle points of the rows by the pattern's style (none for style 0, whose odd rows are pulled
// back instead), and the travel runs resampled at the travel step.
void g_PlaceSplitFillStitches(const STITCH_PARAM& stitch, const POINT_TRIPLE& box, double travelStep,
                              LINKLIST& points, LINKLIST& lines);
// Lays the pattern copies on their grid and inserts the crossings into the fill rows.
void g_TilePatternOverRows(const LINKLIST& baseLine, const ROTATED_BOX& gridBox, const STITCH_PARAM& stitch,
                           LINKLIST& figure, LINKLIST& points, LINKLIST& lines);
void g_SplitRowsByPattern(const LINKLIST& baseLine, const ROTATED_BOX& gridBox, const STITCH_PARAM& stitch,
                          LINKLIST& points, LINKLIST& lines, double endTrim);
void g_CreatePatternSplitFill(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2,
                              FILL_REGION& region2, FILL_PARAM& fill, STITCH_PARAM& stitch,
                              CList<STITCH_PT>& stitches);

}  // namespace plorwin
