// The underlay of the complex fills: edge runs round the inset outline, tatami rows and zigzag
// rows over it, sewn before the fill and ending where the fill begins. Passes are joined by
// straight runs. Kernel units (0.1 mm).
#pragma once

#include "engine_table.h"
#include "kernel_records.h"

namespace plorwin {

// Every switched-on pass of the fill record, in the order edge runs, tatami, zigzag, appended to
// out. The region's Start, End and direction line are as before when it returns, whatever way.
void g_CreateUnderlayOfRegion(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fill, STITCH_PARAM& stitch,
                              CList<STITCH_PT>& out);

// Appends to out the inner points of a straight run (steps of runLength / 10, whole hundredths
// dropped) from its last stitch to the pass's first, when they are more than 7 mm apart.
void g_JoinUnderlayPass(const CList<STITCH_PT>& pass, int runLength, CList<STITCH_PT>& out);

// One run round each outer contour grown by the slot's edge distance, started and ended at its
// point nearest the region's Start. The first slot offsets with mitred joins, the second through
// the shape library.
void g_CreateEdgeRunUnderlay(const CList<dPOINT>& points, const FILL_REGION& region, const FILL_PARAM& fill,
                             CList<STITCH_PT>& out);
void g_CreateEdgeRunUnderlay2(const CList<dPOINT>& points, const FILL_REGION& region, const FILL_PARAM& fill,
                              CList<STITCH_PT>& out);
// The closed outline restarted at, and closed on, its point nearest to point.
void g_StartOutlineNearPoint(const dPOINT& point, CList<dPOINT>& outline);
void g_RestartPolylineAtPoint(const CTPoint& point, CList<CTPoint, CTPoint>& outline);

// One tatami pass of the layer record into out; the library's random switch is off meanwhile.
void g_CreateTatamiUnderlay(CList<dPOINT>& points, FILL_REGION& region, TATAMI_PATTERN& layer,
                            CList<STITCH_PT>& out, double midDistance, int midRandom);
// Turns the region's direction line about its first point by degrees (clockwise); false when the
// region has none.
bool g_TurnDirectionLine(CList<dPOINT>& points, FILL_REGION& region, double degrees);

// The values a zigzag pass reads of the satin-and-zigzag block.
struct ZIGZAG_LAYER {
    BYTE bKindVariant = 1;        // 1: ends averaged into a zigzag
    double dSatinSpacing = 0.0;   // row spacing, mm
    BYTE ZigzagStitchLength = 0;  // longest stitch, 0.1 mm
};

// Rows one way across the region, each joined to the next by its diagonal step.
void g_CreateZigzagUnderlay(CList<dPOINT>& points, FILL_REGION& region, const FILL_PARAM& fill,
                            const ZIGZAG_LAYER& layer, int runLength, CList<STITCH_PT>& out);
void g_FinishZigzagUnderlay(const ZIGZAG_LAYER& layer, int runLength, LINKLIST& points, LINKLIST& lines);
// Rows and their joins cut into stitches of at most length, travel lines resampled at step. A
// length not above zero cuts nothing.
void g_CutZigzagRows(LINKLIST& points, LINKLIST& lines, double length, double step);

}  // namespace plorwin
