// Tracing one colour of a reduced picture into smooth closed outlines, grouped into regions
// (an outer outline followed by its holes), in design coordinates: one pixel is 100 units, the
// picture's bottom-left corner at the design origin, y upwards in the picture going to smaller Y.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "common/records.h"

class fipWinImage;
struct potrace_curve_s;

using TracedRegion = CTypedPtrList<CObList, CComplexline*>;
using TracedRegionList = CList<TracedRegion*, TracedRegion*>;

// The design origin the traced outlines start from.
constexpr int TRACE_ORIGIN = 6000000;

// 1 when the tracing ran (result possibly empty), 0 when it failed or its bitmap could not be
// had (result empty). The caller owns the regions and their outlines.
int g_TraceColorRegions(fipWinImage picture, COLORREF colour, TracedRegionList& result);
// One traced closed curve as corner nodes, smooth nodes and cubic control points.
void g_TracedCurveToPoints(CList<CTPoint, CTPoint>& out, const potrace_curve_s* curve);
// Threads that trace colours side by side; results are gathered in colour order, so the count
// changes the time only.
extern int g_nImageTraceThreads;
// Traces count colours of the picture, out[i] for colours[i], up to g_nImageTraceThreads at once.
void g_TraceColors(const fipWinImage& picture, const COLORREF* colours, int count, TracedRegionList* out);
// Deletes every region and its outlines and empties the list.
void g_FreeTracedRegions(TracedRegionList& regions);
