// Arrow glyphs and bounding rectangles of point lists.
#pragma once

#include "quorith/quorith_api.h"

#include "afxgdi.h"

// The four corners of a notched arrowhead about p (half length L, half width W).
// type 1: -x, 2: +x, 3: -y (up on the screen), 4: +y, 0: +x turned by angle (screen
// counter-clockwise); any other type leaves out unchanged.
QUORITH_API void g_GetArrowPolyLine(dPOINT p, double L, double W, int type, double angle, dPOINT* out);
QUORITH_API void g_GetArrowPolyLine(tagPOINT p, int L, int W, int type, double angle, tagPOINT* out);

// Polygons of a double-arrow glyph around a selection rectangle: two arrowheads and the band.
struct QuorithArrowGlyph {
    tagPOINT head1[4];
    tagPOINT head2[4];
    tagPOINT band[10];
    int nBand = 0;  // 4 straight, 6 or 10 curved
};
// Glyph types 1..8 in reading order around a rectangle; 0 for types that draw nothing.
QUORITH_API int QuorithGetArrowLineGlyph(tagPOINT p, int size, int type, QuorithArrowGlyph& glyph);

// Draw with the context's current pen and brush; filled paints a region without outline.
QUORITH_API void g_DrawArrowhead(CDC* dc, tagPOINT p, int L, int W, int type, double angle, int filled);
QUORITH_API void g_DrawArrowLine(CDC* dc, tagPOINT p, int size, int type, int filled);

// Bounding rectangle, at least 1 wide and 1 high; (0, 0, 0, 0) for an empty list.
QUORITH_API CRect g_GetListBoundRect(CList<CPoint, CPoint>& pts);
QUORITH_API CRect g_GetListBoundRect(CList<CTPoint, CTPoint>& pts);
