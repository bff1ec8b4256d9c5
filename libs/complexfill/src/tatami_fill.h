// The tatami fill: rows at half the stitch spacing, grouped and ordered from the start point to
// the end point, turned into row and travel lines over one point list, and given their needle
// points by the return mode and offset style of the tatami record. Kernel units (0.1 mm).
#pragma once

#include "crossing_order.h"
#include "engine_table.h"
#include "kernel_records.h"
#include "scanlines.h"
#include "sewingorder.h"

namespace plorwin {

// Appends a travel line and then the row lines of every sewing step; the step list holds
// ORDER_STEP records. The group of end is sewn so that the fill ends on end's row, at end's
// side. With nearEnd the travel over the rows after the turn row lands where the final row's
// sewing starts, and an end row taken first is sewn last with the others (else the travel lands
// by the row count and that end row is sewn first).
void g_BuildRowLines(LINKLIST& groups, double travelDistance, const LINE_END& end, int travelOffset, LINKLIST& steps,
                     LINKLIST& points, LINKLIST& lines, bool nearEnd = false);

// Places the needle points along every row line (travel lines only get their end marks: 32 when
// endMark is set, else 16) and removes stitches shorter than the minimum.
void g_PlaceRowStitches(LINKLIST& direction, LINKLIST& outer, TATAMI_PATTERN& tatami, const POINT_TRIPLE& box,
                        BYTE endMark, LINKLIST& points, LINKLIST& lines);

// Where the random-length style takes its seed. Unset (nullptr), the clock: every generation draws
// new lengths. Tests set a fixed source so that a fill repeats.
using TATAMI_SEED_SOURCE = unsigned int (*)();
void g_SetTatamiSeedSource(TATAMI_SEED_SOURCE source);
// The seed of the next random-length placement.
unsigned int g_TatamiSeed();

// The fill starts where the user put its start: the first row is sewn from its end nearest the
// start point (from the end its lead-in reaches, when it has one), and the travels are laid
// again from the first group's new exit.
void g_StartNearStartPoint(FILL_DECOMPOSITION& dec, SEWING_ORDER& order);

}  // namespace plorwin
