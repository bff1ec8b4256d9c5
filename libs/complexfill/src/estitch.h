// The E-stitch fill: a comb. Every row is a prong sewn from its start across the region and
// back; the prongs of a group are joined start to start, so the returns make a spine along one
// side. Kernel units (0.1 mm).
#pragma once

#include "crossing_order.h"
#include "engine_table.h"
#include "kernel_records.h"

namespace plorwin {

// The engine of kind 5 (fill type 4). Nothing is appended for a negative spacing.
void g_CreateEStitchFill(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2, FILL_REGION& region2,
                         FILL_PARAM& fill, STITCH_PARAM& stitch, CList<STITCH_PT>& stitches);

// The sewing order as prongs (kind 0) and travel lines (kind 2); the group of end is sewn so
// that its last prong is end's row.
void g_EmitEStitchRows(const LINE_END& end, LINKLIST& steps, LINKLIST& points, LINKLIST& lines);

// The four long-stitch bytes of the fill record, in their order.
struct PRONG_SPLIT {
    BYTE On = 0;
    BYTE MaxLength = 0;
    BYTE Step = 0;
    BYTE ByAxis = 0;
};

// Joins the runs to the prongs, then sews every prong out and back (the last one back only when
// the end lies at its start) and resamples the runs at runLength / 10.
void g_SewProngsOutAndBack(LINKLIST& points, LINKLIST& lines, const LINE_END& end, int runLength,
                           const PRONG_SPLIT& split);
// Prongs longer than threshold (by the larger axis difference with byAxis) cut into pieces of
// at most pieceLength; shorter ones go out and back in one stitch each way.
void g_SplitProngsAtThreshold(LINKLIST& points, LINKLIST& lines, double threshold, double runSpacing,
                              double pieceLength, bool byAxis, const LINE_END& end);
// Prongs cut into equal pieces of at most maxLength each way.
void g_SplitProngsEvenly(LINKLIST& lines, double runSpacing, const LINE_END& end, LINKLIST& points, double maxLength);

}  // namespace plorwin
