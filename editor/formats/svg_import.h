// SVG drawings: libxml2 parses the text (no network, no DTD loading, no entity substitution) and
// SVG++ gives the basic shapes and paths of svg and g elements with their transforms, viewBox,
// inherited paint and style. Each drawn shape becomes one record of cubic subpaths in
// millimetres (90 px per inch). These records are the editor's one SVG reader.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "afx.h"

struct SVG_POINT {
    double x, y;  // millimetres, y downwards
};

struct SVG_SUBPATH {
    std::vector<SVG_POINT> points;  // a start point, then two controls and an end point per cubic
    int closed = 0;
};

struct SVG_SHAPE {
    int nFillKind = 0;      // 0 none, 1 colour, 2 linear gradient, 3 radial gradient
    COLORREF clrFill = 0;   // red in the low byte, the opacity (0..255) in the high byte
    COLORREF clrStroke = 0; // 0 without a stroke
    std::vector<SVG_SUBPATH> paths;
};

// The shapes of the drawing in document order; 0 when the text is no SVG document.
int g_ReadSvgShapes(const char* data, size_t size, std::vector<SVG_SHAPE>& out);
