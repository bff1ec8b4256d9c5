/*
 * Turns the chosen colour scheme into the GDI pens and brushes that are shared by the drawing
 * code. Control runs in two steps: g_SetColorSolutionDefaults writes only the colour globals, and
 * g_RebuildColorPens then reads those globals to remake the objects, so a changed colour reaches
 * the pens only after the second call. g_CreateStylePen stands apart: it fills a pen of the
 * caller's and touches none of the shared state.
 */
#include "records/draw_pens.h"

#include "globals/settings.h"

// Default construction creates no GDI object; g_RebuildColorPens gives each of these its first
// one.
CPen g_penStitchPt;
CPen g_penCodeStitchPt;
CPen g_penStitchPtSel;
CPen g_penOutline;
CPen g_penSelected;
CPen g_penCrossCursor;
CPen g_penSnapToGrid;
CPen g_penPreview;
CPen g_penInputRect;
CPen g_penInputOutline;
CBrush g_brushInputFill;
CPen g_penSelectRect;
CPen g_penWidePath;
CPen g_penHotPointRect;
CBrush g_brushHotPointFill;
CBrush g_brushShapeArrowFill;
CBrush g_brushShapeArrowFillSel;
CBrush g_brushCtrlNode;
CBrush g_brushShapeFill;
CBrush g_brushNode;
CBrush g_brushShapeFillSel;
CPen g_penShapeRect;
CPen g_penShapeOutline;
CPen g_penShapeOutlineSel;
CBrush g_brushLetterHandle;

void g_SetColorSolutionDefaults(int withViewColours)
{
    // COLORREF holds its bytes as 0x00BBGGRR, so 0x0000E1 is a red and 0xFFFF00 is cyan. These six
    // colours do not depend on the scheme.
    g_clrCodeStitchPt = 0xFFFFFF;
    g_clrStitchPtSel = 0xFFFF00;
    g_clrShapeFill = 0xE9E960;
    g_clrShapeFillSel = 0xE960E9;
    g_clrInputFill = 0xE9E960;
    g_clrSnapToGrid = 0x0000E1;

    // The rows below are filled by position, so the order of these fields must match the order of
    // the numbers in each row.
    struct Scheme {
        int stitchPt, arrowFill, arrowFillSel, shapeRect, shapeOutline, shapeOutlineSel, letterHandle,
            inputRect, inputOutline, selectRect, widePath, hotPointRect, hotPointFill;
        int outline, selected, background, grid, runStitch, crossCursor, guideLine;
    };
    static const Scheme schemes[3] = {
        {0xFFFFFF, 0xE9E960, 0xFFFFFF, 0xFF00FF, 0xFF00FF, 0xFFFFFF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xE1E1E1,
         0xE1E1E1, 0xE1E1E1, 0xE1E1E1,
         0x6060DF, 0x00FFFF, 0x000000, 0x3F3F3F, 0xA0A0A0, 0xCACACA, 0x0000FF},
        {0xFFFFFF, 0x3F3F3F, 0xFFFFFF, 0x000000, 0x3F3F3F, 0xFFFFFF, 0x000000, 0x000000, 0x3F3F3F, 0x3F3F3F,
         0x3F3F3F, 0x3F3F3F, 0x3F3F3F,
         0x0000FF, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x3F3F3F, 0x3F3F3F, 0x0000FF},
        {0x3F3F3F, 0x3F3F3F, 0xFF00FF, 0x000000, 0x3F3F3F, 0xFF00FF, 0x000000, 0x000000, 0xFF00FF, 0x3F3F3F,
         0xE9E960, 0x3F3F3F, 0x3F3F3F,
         0xFF00FF, 0xFF0000, 0xFFFFFF, 0xDEDEDE, 0x3F3F3F, 0xA8A8A8, 0x0000FF},
    };
    // Any value other than 1 or 2 takes row 0, which keeps the index inside the table.
    const Scheme& s = schemes[g_nColorSolution == 1 || g_nColorSolution == 2 ? g_nColorSolution : 0];
    g_clrStitchPt = s.stitchPt;
    g_clrShapeArrowFill = s.arrowFill;
    g_clrShapeArrowFillSel = s.arrowFillSel;
    g_clrShapeRect = s.shapeRect;
    g_clrShapeOutline = s.shapeOutline;
    g_clrShapeOutlineSel = s.shapeOutlineSel;
    g_clrLetterHandle = s.letterHandle;
    g_clrInputRect = s.inputRect;
    g_clrInputOutline = s.inputOutline;
    g_clrSelectRect = s.selectRect;
    g_clrWidePath = s.widePath;
    g_clrHotPointRect = s.hotPointRect;
    g_clrHotPointFill = s.hotPointFill;
    if (withViewColours) {
        g_clrOutline = s.outline;
        g_clrSelected = s.selected;
        g_clrWorkViewBkColor = s.background;
        g_clrGridColor = s.grid;
        g_clrRunStitch = s.runStitch;
        g_clrCrossCursor = s.crossCursor;
        g_clrGuideLineColor = s.guideLine;
    }
}

namespace {

// The old GDI object is deleted first because a CPen holds a single handle; creating over it would
// lose the old one.
void Remake(CPen& pen, int colour)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, (COLORREF)colour);
}

// A geometric pen keeps its dash style at widths above 1, which a plain CreatePen pen does not.
void RemakeGeometric(CPen& pen, int style, int width, int colour)
{
    pen.DeleteObject();
    const LOGBRUSH lb{BS_SOLID, (COLORREF)colour, 0};
    pen.CreatePen(PS_GEOMETRIC | style, width, &lb);
}

void Remake(CBrush& brush, int colour)
{
    brush.DeleteObject();
    brush.CreateSolidBrush((COLORREF)colour);
}

}  // namespace

void g_RebuildColorPens()
{
    const int bk = g_clrWorkViewBkColor;
    Remake(g_penStitchPt, g_clrStitchPt);
    Remake(g_penCodeStitchPt, g_clrCodeStitchPt);
    Remake(g_penStitchPtSel, g_clrStitchPtSel);
    Remake(g_penOutline, g_clrOutline);
    Remake(g_penSelected, g_clrSelected);
    // Exclusive-or with the background makes the mark show in its own colour. In scheme 1,
    // 0xC0C0C0 ^ 0x3F3F3F gives a pen of 0xFFFFFF, and drawing that over 0xC0C0C0 yields 0x3F3F3F
    // again.
    Remake(g_penCrossCursor, bk ^ g_clrCrossCursor);
    // Combined with the grid colour, not the background, so the true colour appears on top of grid
    // lines: in scheme 0 the pen is 0x3F3FDE, and over 0x3F3F3F it gives 0x0000E1.
    Remake(g_penSnapToGrid, g_clrGridColor ^ g_clrSnapToGrid);
    Remake(g_penPreview, 0x009900);
    Remake(g_penInputRect, g_clrInputRect ^ bk);
    Remake(g_penInputOutline, g_clrInputOutline ^ bk);
    Remake(g_brushInputFill, g_clrInputFill ^ bk);
    RemakeGeometric(g_penSelectRect, PS_DOT, 4, g_clrSelectRect ^ bk);
    RemakeGeometric(g_penWidePath, PS_SOLID, 3, g_clrWidePath ^ bk);
    Remake(g_penHotPointRect, g_clrHotPointRect ^ bk);
    Remake(g_brushHotPointFill, g_clrHotPointFill ^ bk);
    Remake(g_brushShapeArrowFill, g_clrShapeArrowFill ^ bk);
    Remake(g_brushShapeArrowFillSel, g_clrShapeArrowFillSel ^ bk);
    Remake(g_brushCtrlNode, bk ^ 0x3FDCDC);
    Remake(g_brushShapeFill, g_clrShapeFill ^ bk);
    Remake(g_brushNode, bk ^ 0x0098F3);
    Remake(g_brushShapeFillSel, g_clrShapeFillSel ^ bk);
    Remake(g_penShapeRect, g_clrShapeRect ^ bk);
    Remake(g_penShapeOutline, g_clrShapeOutline ^ bk);
    Remake(g_penShapeOutlineSel, g_clrShapeOutlineSel ^ bk);
    Remake(g_brushLetterHandle, g_clrLetterHandle ^ bk);
}

// The pen is not emptied first as Remake does, so pass one that holds no GDI object.
void g_CreateStylePen(CPen& pen, unsigned style, int width, COLORREF colour)
{
    static const int styles[5] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    // The style is unsigned, so a negative number passed in becomes a large one and also ends as
    // PS_NULL.
    const int dash = style < 5 ? styles[style] : PS_NULL;
    // Integer division: width 3 gives 1 and takes the plain branch, width 4 gives 2 and takes the
    // geometric one.
    const int w = width / 2;
    if (w > 1) {
        if (dash == PS_NULL) {
            pen.CreatePen(PS_GEOMETRIC | PS_NULL, w, colour);
        } else {
            const LOGBRUSH lb{BS_SOLID, colour, 0};
            pen.CreatePen(PS_GEOMETRIC | dash, w, &lb);
        }
    } else {
        pen.CreatePen(dash, w, colour);
    }
}
