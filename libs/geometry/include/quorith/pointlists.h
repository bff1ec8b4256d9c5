// Edits of whole point lists in place: orientation, reversal, even division of a segment,
// tidying of cubic control lists and trimming a length off either end of a polyline.
#pragma once

#include "quorith/quorith_api.h"

// 1 when the closed polygon turns counter-clockwise on the y-down screen (negative signed area
// in the y-up sense); 0 for the other sense, zero area or one or two points; 1 for an empty list.
QUORITH_API int g_GetDirectionOfPolygon(CList<CTPoint, CTPoint>& list);
// Reverses the list when g_GetDirectionOfPolygon gives 0.
QUORITH_API void g_CounterClockWiseOflist(CList<CTPoint, CTPoint>& list);
// Reverses the list when g_GetDirectionOfPolygon gives 1.
QUORITH_API void g_ClockWiseOflist(CList<CTPoint, CTPoint>& list);
// Reverses the list so that it does not begin with a control point.
QUORITH_API void g_ReverselistPoint(CList<CTPoint, CTPoint>& list);
// out = a, the n - 1 inner points dividing ab into n equal parts (with a's bytes), b.
QUORITH_API void g_AveDivLine(CTPoint a, CTPoint b, int n, CList<CTPoint, CTPoint>& out);
// Tidies a cubic control list: drops the controls of nearly straight cubics and merges corner
// points closer than 50; left as it was when fewer than 3 points would remain.
QUORITH_API void g_ProcessCtrlPoint(CList<CTPoint, CTPoint>& ctrl, int closed);
// Cuts the length d off the start of the polyline (empties it when d exceeds its length).
QUORITH_API void g_SubHeadDisOflistPoint(CList<CTPoint, CTPoint>& pts, double d);
// The same, handing the removed part to cut.
QUORITH_API void g_SubHeadDisOflistPoint2(CList<CTPoint, CTPoint>& pts, double d, CList<CTPoint, CTPoint>& cut);
// Cuts the length d off the end of the polyline.
QUORITH_API void g_SubTailDisOflistPoint(CList<CTPoint, CTPoint>& pts, double d);
// The same, handing the removed end part to cut in list order.
QUORITH_API void g_SubTailDisOflistPoint2(CList<CTPoint, CTPoint>& pts, double d, CList<CTPoint, CTPoint>& cut);
