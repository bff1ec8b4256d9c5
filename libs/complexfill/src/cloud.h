// The cloud fill (type 8): a stipple path through points generated inside the inset outlines,
// stitched at a step, with optional edge runs round the outer outline and the holes; and the
// path builder the fill-path preview shares with it. Design units.
#pragma once

#include <vector>

#include "afx.h"
#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "common/records.h"
#include "common/stitchpos.h"

namespace plorwin {

// One flattened line per source line, in order: with a non-zero inset (0.01 mm) an outer
// outline shrinks by 10 x inset and turns counter-clockwise, a hole grows by it. A line the
// inset makes vanish has no points. The new lines go to out and belong to the caller.
void g_BuildStippleInsetLines(CTypedPtrList<CObList, CComplexline*>& lines, int inset,
                              CTypedPtrList<CObList, CComplexline*>& out);

// path is cleared and gets the stipple path through the inset lines: styles 0 and 1 the walk
// outline (1 smoothed), 3 the offset-ring tour, any other the tree contour. spacing in 0.01 mm.
// Empty when no outer outline has points or the spacing is unusable. parts, when given, gets
// the index in path at which each further part of a walk or tree (all styles but 3) starts.
void g_BuildStipplePath(CTypedPtrList<CObList, CComplexline*>& insetLines, int style, double spacing, CTPoint start,
                        CTPoint end, CList<CTPoint, CTPoint>& path, std::vector<size_t>* parts = nullptr);

// The stipple path through one polygon (mode 2): spacing and width in stipple units, the graph
// joins points closer than 1.2 x step, the walk starts at the polygon's first point.
void g_BuildPolygonStipplePath(CList<CTPoint, CTPoint>& polygon, double spacing, double width, double step,
                               CList<CTPoint, CTPoint>& path);

// The first stitch of made in list order at the least polyline distance from line, as
// g_GetPointToPolylineOfDis measures it; null when either is empty. Only stitches that a bound
// from boxes round the line's segments cannot rule out are measured.
POSITION g_NearestStitchToLine(const CList<CStitchPos, CStitchPos>& made, CList<CTPoint, CTPoint>& line);

// Appends the cloud fill's stitches to out; nothing when lines is empty.
void g_CreateStippleStitch(CTypedPtrList<CObList, CComplexline*>& lines, CStitchFillType& fill, CTPoint start,
                           CTPoint end, CStitchEffect& effect, CList<CStitchPos, CStitchPos>& out);

}  // namespace plorwin
