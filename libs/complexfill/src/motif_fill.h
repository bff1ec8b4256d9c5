// The motif fill: copies of a small stitch figure laid along parallel rows, clipped at the
// outline and the holes, the rows joined along the contours. Lengths are kernel units (0.1 mm);
// the motif settings are millimetres.
#pragma once

#include "crossing_order.h"
#include "scanlines.h"

struct FILL_REGION;
struct FILL_PARAM;
struct STITCH_PARAM;

namespace plorwin {

int g_CreateMotifStitch(const CList<dPOINT>& regionPoints, const FILL_REGION& region, const FILL_PARAM& fillParam,
                        const STITCH_PARAM& stitchParam, CList<STITCH_PT>& out);
// Empties the target first; nothing more for an empty source.
void g_CopyMotifStitches(const CList<STITCH_PT>& source, CList<STITCH_PT>& target);
void g_CleanMotifStitches(CList<STITCH_PT>& stitches);
void g_ScaleMotif(CList<STITCH_PT>& stitches, double width, double height);
// motif: a list of STITCH_PT records.
void g_LayMotifFill(const tagSunkenPoint& start, const tagSunkenPoint& end, const STITCH_PARAM& stitchParam,
                    const LINKLIST& motif, CList<STITCH_PT>& out, const CList<dPOINT>& regionPoints,
                    const FILL_REGION& region);
void g_HoleOrderToLines(const LINKLIST& order, LINKLIST& points, LINKLIST& lines);
void g_GroupRowsToLines(const struct ORDER_STEP& step, LINKNODE* firstRow, LINKNODE* stopRow, int forward,
                        LINKLIST& points, LINKLIST& lines);
// The anchors of every uncut line, the even lines' first points marked 254, the odd ones 1.
void g_LayMotifAnchors(double step, LINKLIST& points, LINKLIST& segments);
// Mirrors the points about the line through (a, b) and (c, d); reverse turns the list round.
void g_MirrorPoints(double a, double b, double c, double d, LINKLIST& points, int reverse);
// Keeps what of the copy lies in the region, crossings included, the contour between two kept
// points on one contour put in where the straight stitch would leave the region.
void g_ClipMotifCopy(LINKLIST& copy, const LINKLIST& outer, const LINKLIST* holes, int holeCount, LINKLIST& out);

// The placement: template, contours and settings shared by its steps.
struct MOTIF_PLACEMENT {
    LINKLIST* Template = nullptr;
    const LINKLIST* Outer = nullptr;
    const LINKLIST* Holes = nullptr;
    int HoleCount = 0;
    BYTE FlipRows = 0;
    BYTE FlipColumns = 0;
};
void g_PlaceMotifsOnOrderLines(const MOTIF_PLACEMENT& place, const LINKLIST& uncutPoints,
                               const LINKLIST& uncutSegments, const LINKLIST& orderLines, LINKLIST& points,
                               LINKLIST& lines);

}  // namespace plorwin
