// The vector edit tool's pick in the design.
#pragma once

class CNrvPrimitive;
class CNrvStyle;
struct DRAW_PARA;

// The first top-level, visible, unlocked open or closed curve whose hit test takes dp->pt; null
// while vectors are hidden.
CNrvPrimitive* g_FindVectorCurveAtPoint(const CNrvStyle& style, DRAW_PARA* dp);
