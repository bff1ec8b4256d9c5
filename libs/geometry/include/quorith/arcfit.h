// Fitting circular arcs and straight lines to digitised polylines.
#pragma once

#include "quorith/quorith_api.h"

// out = control list of arcs (each as two cubics around its middle node of kind 2) and lines
// fitted to pts. With closed set a repeated first point is dropped, and an empty result raises
// the invalid-argument exception.
QUORITH_API void g_IdCurveCtrlPointOfArc(CList<CTPoint, CTPoint>& pts, CList<CTPoint, CTPoint>& out, int closed);
// arcs != 0: g_IdCurveCtrlPointOfArc, else g_IdCurveCtrlPointBezier.
QUORITH_API void g_IdCurveCtrlPoint(CList<CTPoint, CTPoint>& pts, CList<CTPoint, CTPoint>& out, int arcs, int closed);
