// What the stitch and link painters share: the layers, the pen that is remade only when its
// colour or dotted state changes, the point mappings and the drawing of embedded chains.
#pragma once

#include "afxgdi.h"
#include "common/stitchpos.h"
#include "records/draw_helpers.h"

class CNrvStyle;
struct DRAW_PARA;

namespace stitchdraw {

enum class Layer { Flat, Shaded, AfterCursor, Points, Marks, PrintFlat, PrintShaded, PrintPoints, PrintMarks };

// Colour of a palette index; index 1000 keeps the current colour.
COLORREF PaletteColor(const CNrvStyle* style, int index, COLORREF current);

// A 1-pixel pen, solid or dotted, selected into the DC until the object ends.
class CSegmentPen {
public:
    explicit CSegmentPen(CDC* dc) : m_dc(dc), m_sel(dc) {}
    void Use(COLORREF colour, bool dotted);
    void Line(CPoint a, CPoint b);

private:
    CDC* m_dc;
    CPen m_pens[2];  // before the selection: deselected before they go
    CDcSelection m_sel;
    int m_cur = 0;
    bool m_made = false;
    COLORREF m_colour = 0;
    bool m_dotted = false;
};

// Sets a background mode and restores the old one.
class CBkModeScope {
public:
    CBkModeScope(CDC* dc, int mode);
    ~CBkModeScope();
    CBkModeScope(const CBkModeScope&) = delete;
    CBkModeScope& operator=(const CBkModeScope&) = delete;

private:
    CDC* m_dc;
    int m_old;
};

// A stitch in device pixels: the screen mapping, or the y-up print mapping.
CPoint MapPoint(const DRAW_PARA* dp, const CStitchPos& s, bool print);

// Draws the chain embedded at a marker with the painters of the layer.
void DrawChain(DRAW_PARA* dp, const CNrvStyle* style, int number, Layer layer);

// Sets the context's cursor-passed flag at the cursor's stitch; answers the flag.
bool PassCursor(DRAW_PARA* dp, POSITION here);

}  // namespace stitchdraw
