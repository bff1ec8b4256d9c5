// Conversions between design units, device pixels and client pixels, and between millimetres
// and design units.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

class CDC;

struct DRAW_PARA;

// Round to nearest, halves to even: the low 32 bits of v + 1.5 * 2^52. Values outside the int
// range wrap instead of trapping.
int g_RoundHalfEven(double v);

void g_DesignToDevice(const DRAW_PARA& dp, const POINT& in, POINT& out);
void g_DesignToDeviceRect(const DRAW_PARA& dp, const RECT& in, RECT& out);
void g_DesignToDeviceCTPoint(const DRAW_PARA& dp, const CTPoint& in, CTPoint& out);
void g_DesignToClient(const DRAW_PARA& dp, const POINT& in, POINT& out);
void g_DesignToClientRect(const DRAW_PARA& dp, const RECT& in, RECT& out);
void g_DesignToClientCTPoint(const DRAW_PARA& dp, const CTPoint& in, CTPoint& out);
void g_ClientToDesign(const DRAW_PARA& dp, const POINT& in, CTPoint& out);
void g_ClientToDesignRect(const DRAW_PARA& dp, const RECT& in, RECT& out);
void g_DeviceToDesignRect(const DRAW_PARA& dp, const RECT& in, RECT& out);
void g_OffsetPointByScroll(const DRAW_PARA& dp, const POINT& in, POINT& out);
void g_OffsetRectByScroll(const DRAW_PARA& dp, const RECT& in, RECT& out);
void g_AddScrollToRect(const DRAW_PARA& dp, const RECT& in, RECT& out);
// Sets the clip fields of a draw record whose client rectangle and scroll are set: the target's clip
// box, whether it is a part of the client, that part in client pixels, and the back buffer's clip.
void g_SetDrawParaClip(DRAW_PARA* dp, CDC* target, CDC* backBufferDC);

double g_LengthToCoord(double mm);
double g_CoordToLength(double coord);
