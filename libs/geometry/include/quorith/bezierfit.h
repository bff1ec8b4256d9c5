// Fitting cubic Bezier control lists to dense polylines.
#pragma once

#include "quorith/quorith_api.h"

// out = control list fitted to the polyline pts, every input point within 100 of the curve;
// nearly straight cubics lose their controls and collinear corners are removed. Segments of pts
// longer than 2000 are divided first, in the caller's list.
QUORITH_API void g_IdCurveCtrlPointBezier(CList<CTPoint, CTPoint>& pts, CList<CTPoint, CTPoint>& out, int closed);
// The same at scale s (fit and straightness tolerance); a scale that is not positive gives a
// copy of pts.
QUORITH_API void g_IdCurveCtrlPointBezierDS(CList<CTPoint, CTPoint>& pts, CList<CTPoint, CTPoint>& out, double s,
                                            int closed);
