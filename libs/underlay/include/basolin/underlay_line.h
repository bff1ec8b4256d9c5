// Travel line between two points that keeps a distance from a region's border and its holes.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

#define BASOLIN_API __attribute__((visibility("default")))

class CComplexline;

// Appends a line from start to end to out (earlier content stays): straight where it can run,
// along the region's outlines shrunk by distance (the first outline with points) or grown by it
// (the others) where the straight way would cross them. Output points carry both bytes 0.
// Always returns 0; a region without points, a non-finite distance or a coordinate beyond
// +-2^30 gives just start and end, and a failure inside appends nothing.
BASOLIN_API int CreateBasolin(const CTypedPtrList<CObList, CComplexline*>& region, CTPoint start, CTPoint end,
                              double distance, CList<CTPoint, CTPoint>& out);

namespace basolin {
// Halves go away from zero: 2.5 gives 3, -2.5 gives -3.
BASOLIN_API double round(double x);
}  // namespace basolin
