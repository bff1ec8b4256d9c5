// Centre lines (skeletons) of filled shapes as open Bezier lines.
#pragma once

#include "ostrel/ostrel_api.h"
#include "ostrel/sort_primitive_path.h"
#include "common/records.h"

// Skeleton of the filled lines, in sewing order from the bottom-left. n is the working-size rule
// (at least 1); with filter set, lines shorter than 1 mm of the working size go, and so do lines
// shorter than 10 * minLength that do not run between two marked ends. The new lines are appended
// to out. 1 done; 0 when refused (empty set, n below 1, too large). The input is not changed.
OSTREL_API int g_GetSkeletonLine(CTypedPtrList<CObList, CComplexline*>& lines, int n, int filter, int minLength,
                                 CTypedPtrList<CObList, CComplexline*>& out);

// Skeleton of the region of the outer contours less the holes, with the guide lines cut out of
// it as strokes of a width set by penFactor (below 1: no strokes, else at least one pixel). Free
// branches of no more than prune / scale points (scale: input size over working size) are
// dropped. Appends to out; 1 done, 0 when refused (no outer contour, too large).
OSTREL_API int g_GetComplexLineSkeletonLine(CList<CComplexline*, CComplexline*>& outer,
                                            CList<CComplexline*, CComplexline*>& holes,
                                            CTypedPtrList<CObList, CComplexline*>& guides, int penFactor, int prune,
                                            CTypedPtrList<CObList, CComplexline*>& out);

// An entry point kept for callers; it changes nothing and returns 1.
OSTREL_API int g_SortlistOfPrimitivePath(CList<CSortPrimitivePath*, CSortPrimitivePath*>& paths);
