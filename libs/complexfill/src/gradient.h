// Cut lines at a gradually changing spacing between the fill's minimum and maximum gradient
// spacing, in one of eight appearances.
#pragma once

#include <vector>

#include "scanlines.h"

struct FILL_PARAM;

namespace plorwin {

// The positions of one appearance (0 to 7) over a sweep of length L, spacings in kernel units.
// The list ends with L; nothing for an unknown appearance.
void g_GetGradientPositions(int mode, double L, double minSpacing, double maxSpacing, std::vector<double>& out);
// Cut lines at f and at every position but the last, numbered from 0; appends.
void g_CutLinesAtOffsets(const std::vector<double>& positions, double f, const LINKLIST& direction,
                         const ROTATED_BOX& box, LINKLIST& points, LINKLIST& segments);
// The gradient cut lines of the fill: nothing when the sweep is shorter than 2.
void g_GetStepPositionsOfSeg(const LINKLIST& direction, const ROTATED_BOX& box, const FILL_PARAM& param, double& f,
                             LINKLIST& points, LINKLIST& segments);

}  // namespace plorwin
