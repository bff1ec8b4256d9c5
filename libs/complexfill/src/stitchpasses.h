// Small passes the engines run around the decomposition: splitting and tidying their stitch
// output, joining edge runs to their rows, and turned or subdivided copies of the direction
// line. Lengths are kernel units (0.1 mm).
#pragma once

#include "kernel_records.h"

struct FILL_REGION;

namespace plorwin {

// Splits every stitch from start on that is longer than maxLength into equal parts.
void g_DensifyStitchList(CList<STITCH_PT>& stitches, POSITION start, double maxLength);
// Drops stitches shorter than the tolerance (not before a cut end, Type 6, nor at a towel
// turn, attribute 28 or 29) and splits stitches longer than maxLength into pieces of at most
// step.
void g_TidyStitchList(CList<STITCH_PT>& stitches, double tolerance, double maxLength, double step);
// Runs (Kind 2) begin at the first point of the row before them and end at the first point of
// the row after them; a run between two neighbouring rows of one line goes.
void g_JoinRunsToRows(LINKLIST& points, LINKLIST& lines);
bool g_IsMultipleOf(double a, double b);
// Appends the line's first point and that point plus the line's vector turned by -angle
// (radians).
void g_RotateSegmentCopy(const LINKLIST& line, LINKLIST& out, double angle);
// The same for a dPOINT line, the angle in degrees; both points keep the first point's bytes.
void g_RotateDirectionLine(const CList<dPOINT>& line, CList<dPOINT>& out, double degrees);
// Inserts points along the line from its first point at the offset reduced by whole steps,
// then every step.
void g_InsertPointsAtStep(double step, double offset, LINKLIST& line);
// The points of every direction-line contour (Kind 2) of the region. Nothing when the region's
// point list is empty.
void g_GetKind2ContourList(const FILL_REGION& region, const CList<dPOINT>& points, CList<dPOINT>& out);

}  // namespace plorwin
