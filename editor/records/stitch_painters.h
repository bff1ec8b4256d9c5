// Painters of what a stitch carries: the stitch point marker, the colour-change mark, sequins
// (single or stacked), beads laid along the stitch and the generic sequin mark.
#pragma once

#include "afx.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"
#include "common/params/sequin_bead_info.h"

struct DRAW_PARA;

void g_DrawStitchPoint(DRAW_PARA* dp, CStitchPos* stitch);
void g_DrawStitchFunctionMark(DRAW_PARA* dp, CTPoint pt);
void g_DrawSequin(DRAW_PARA* dp, CSequinInfo* info, int x, int y, int selected, int filled);
void g_DrawSequinMark(DRAW_PARA* dp, const POINT* pt, COLORREF colour, int selected);
void g_DrawBead(DRAW_PARA* dp, CBeadInfo* info, CTPoint stitch, CTPoint next, int selected, int filled);

// Every code mark of one stitch (flat drawing). The tables hold fifteen entries each.
void g_DrawStitchMarks(DRAW_PARA* dp, CStitchPos* stitch, const POINT* next, CSequinInfo* sequins,
                       CBeadInfo* beads, int selected, int markOption);
// The sequins, or the bead, of one stitch in the shaded drawing; never selected.
void g_DrawStitchSequins(DRAW_PARA* dp, CStitchPos* stitch, CSequinInfo* sequins, int filled);
void g_DrawStitchBead(DRAW_PARA* dp, CStitchPos* stitch, const POINT* next, CBeadInfo* beads, int filled);

// The entries of the first four sequin devices that a stacked code (45 to 55) drops, from the
// highest entry to the lowest; 0 entries for other codes.
int g_GetStackedSequinEntries(int code, int entries[4]);
