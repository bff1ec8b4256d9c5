// Douglas-Peucker simplification of a point list on a grid of a tenth of a millimetre.
#pragma once

#include "ostrel/ostrel_api.h"

// Always 1. With three or more points left, out is replaced by them (on the 0.1 mm grid, with the
// attribute bytes of in's last point); otherwise in's points are appended to out unchanged.
OSTREL_API int g_OpencvapproxPolyDPlistPoint(CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out, int closed);
