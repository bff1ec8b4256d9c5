// Outlines of one character of a system font as the font stores them: contours of on-curve
// points and quadratic or cubic control points, in logical units with y upwards, measured from
// the glyph origin on the baseline. The font is found by fontconfig and read by FreeType.
#pragma once

#include <vector>

#include "afxgdi.h"

struct GLYPH_POINT {
    double x = 0.0;
    double y = 0.0;
    BYTE nKind = 0;  // 0 on the curve, 6 quadratic control, 3 cubic control
};

struct GLYPH_OUTLINE {
    // Each contour starts on the curve and closes back to its first point, which is not repeated.
    std::vector<std::vector<GLYPH_POINT>> contours;
    // The face asked for was not found: fontconfig's nearest face drew the glyph.
    int bFallback = 0;
};

// The outline of the UTF-16 code unit ch in the font the LOGFONT describes: face name, weight
// and italic pick the face; a negative height is the em size, a positive one the cell height
// (ascent plus descent); a non-zero width scales x so that the average character has that width.
// FALSE when no font can be opened; a character without contours gives TRUE and no contours.
GDI_API BOOL GetGlyphOutlineContours(const LOGFONT& font, UINT ch, GLYPH_OUTLINE& out);
// The same for the font selected into the DC (the DC's default font when none is).
GDI_API BOOL GetGlyphOutlineContours(CDC* dc, UINT ch, GLYPH_OUTLINE& out);
// The height of the glyph's ink box in whole logical units (the pixel rows it covers); 0 for a
// glyph without contours. FALSE, with height 0, when no font can be opened.
GDI_API BOOL GetGlyphBlackBoxHeight(const LOGFONT& font, UINT ch, int& height);
GDI_API BOOL GetGlyphBlackBoxHeight(CDC* dc, UINT ch, int& height);
