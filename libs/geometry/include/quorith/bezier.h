// Cubic Bezier control lists. On-curve entries have node kind 0, 1 or 2; between two of them lie
// either no controls (a straight segment) or exactly two of kind 3. A closed list does not repeat
// its first entry; it may end with the two controls of the cubic back to the first entry.
#pragma once

#include "quorith/quorith_api.h"

// out = the smooth chain of cubic segments through all points of pts.
QUORITH_API void g_GetTBezierList(CList<CTPoint, CTPoint>& pts, CList<CTPoint, CTPoint>& out);
// out = the control list for the clicked nodes (corners and smooth nodes).
QUORITH_API void g_GetTBCtrlPointList(CList<CTPoint, CTPoint>& nodes, CList<CTPoint, CTPoint>& out, int closed);
// out = the regenerated control list after node edits. Also marks the node kinds of nodes: open
// ends become corners and corners that start a curve become kind 1. With closed set, nodes of
// no usable kind raise the invalid-argument exception.
QUORITH_API void g_ReGetTBCtrlPointList(CList<CTPoint, CTPoint>& nodes, CList<CTPoint, CTPoint>& out, int closed);
// out = the polyline of the control list (22 points per cubic, no consecutive repeats).
QUORITH_API void g_TBCurveToLine(CList<CTPoint, CTPoint>& ctrl, CList<CTPoint, CTPoint>& out, int closed);
// out = the on-curve nodes of kinds 0 and 2 as corners (the first repeated at the end when
// closed; a closed list without such a node raises the invalid-argument exception).
QUORITH_API void g_TBCurveToSimilarLine(CList<CTPoint, CTPoint>& ctrl, CList<CTPoint, CTPoint>& out, int closed);
// Removes the corners that lie within 10 of the segment between their corner neighbours.
QUORITH_API void g_RemoveTrivialPoint(CList<CTPoint, CTPoint>& pts, int closed);
// 1 when the last point repeated the first (x, y and kind) and was removed, else 0.
QUORITH_API int g_IsCurvelistClose(CList<CTPoint, CTPoint>& pts);
