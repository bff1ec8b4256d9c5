// Painters of shape editing and input marks: nodes, handles, arrows, rubber bands, selection
// and transform frames, outlines and control-point paths, and the handles of text characters.
// Each selects its objects into the context's DC and selects the previous ones back.
#pragma once

#include "afx.h"
#include "afxgdi.h"
#include "common/tpoint.h"

struct DRAW_PARA;

// Design point to the DC's pixels: device form with the no-scroll flag, else client form.
CPoint g_DesignToDrawPoint(const DRAW_PARA* dp, int x, int y);
// As g_DesignToDrawPoint, but in the y-up mapping when the context's y-up flag is set.
CPoint g_DesignToDrawPointYUp(const DRAW_PARA* dp, int x, int y);

// Node and handle marks.
void g_DrawNodeSquare(DRAW_PARA* dp, CTPoint pt, double unused, int selected);
void g_DrawCtrlNodeSquare(DRAW_PARA* dp, CTPoint pt, int selected);
void g_DrawNodeCircle(DRAW_PARA* dp, CTPoint pt, int selected);
void g_DrawDirectionArrow(DRAW_PARA* dp, CTPoint pt, double angle, int selected);
void g_DrawStartPointMark(DRAW_PARA* dp, CTPoint pt);
void g_DrawEndPointMark(DRAW_PARA* dp, CTPoint pt);
void g_DrawHotPoint(DRAW_PARA* dp, int x, int y);
void g_DrawHandleSquare(DRAW_PARA* dp, int x, int y);
void g_DrawHandleArrow(DRAW_PARA* dp, int x, int y, unsigned type);

// Input rubber band.
void g_DrawInputPointCircle(DRAW_PARA* dp, CTPoint pt);
void g_DrawInputPointSquare(DRAW_PARA* dp, CTPoint pt);
void g_DrawInputLine(DRAW_PARA* dp, CTPoint a, CTPoint b);
void g_DrawInputEllipse(DRAW_PARA* dp, CTPoint a, CTPoint b);
void g_DrawInputPolyline(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts);
void g_DrawInputCurve(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, int closed);
// The two sides of a band as input curves and, when open, the lines joining their ends, drawn in
// one pass: a pixel two of them share is drawn once.
void g_DrawInputBand(DRAW_PARA* dp, CList<CTPoint, CTPoint>& sideA, CList<CTPoint, CTPoint>& sideB, int closed);
void g_DrawWidePath(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, int closed);

// Lines, paths and frames.
void g_DrawLine(DRAW_PARA* dp, CTPoint a, CTPoint b);
void g_DrawOutlineLine(DRAW_PARA* dp, CTPoint a, CTPoint b, int selected);
void g_DrawPath(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, int closed);
void g_DrawOutlinePath(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts, int closed);
void g_DrawDevicePath(CDC* dc, CList<CTPoint, CTPoint>* pts, int closed);
void g_DrawDevicePathStyled(CDC* dc, CList<CTPoint, CTPoint>* pts, unsigned style, int width, COLORREF colour,
                            int rop, int closed);
void g_DrawSegmentPath(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts);
void g_DrawOutlineSegments(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts);
void g_DrawDevicePolyline(CDC* dc, CList<CPoint, CPoint>* pts, int asSegments);
void g_DrawPointPolyline(CDC* dc, CList<CPoint, CPoint>* pts);
void g_DrawSelectRect(DRAW_PARA* dp, const POINT& a, const POINT& b);
// The list must hold at least four nodes; a shorter one draws nothing.
void g_DrawTransformFrame(DRAW_PARA* dp, CList<CTPoint, CTPoint>* pts);
void g_DrawPointRings(CDC* dc, const POINT* p, COLORREF colour);

// Handles of a text character, in exclusive-or mode.
void g_DrawFilledDiamond(DRAW_PARA* dp, CTPoint pt, int selected);
void g_DrawXorSquare(DRAW_PARA* dp, CTPoint pt);
void g_DrawXorCircle(DRAW_PARA* dp, CTPoint pt);
void g_DrawXorDiamond(DRAW_PARA* dp, CTPoint pt);
