// The shared pens and brushes of the editing marks. They live for the whole run and follow the
// colour scheme; most colours are combined with the background for exclusive-or drawing, so a
// mark drawn twice leaves the background as it was.
#pragma once

#include "afx.h"
#include "afxgdi.h"

extern CPen g_penStitchPt;
extern CPen g_penCodeStitchPt;
extern CPen g_penStitchPtSel;
extern CPen g_penOutline;
extern CPen g_penSelected;
extern CPen g_penCrossCursor;
extern CPen g_penSnapToGrid;
extern CPen g_penPreview;
extern CPen g_penInputRect;
extern CPen g_penInputOutline;
extern CBrush g_brushInputFill;
extern CPen g_penSelectRect;
extern CPen g_penWidePath;
extern CPen g_penHotPointRect;
extern CBrush g_brushHotPointFill;
extern CBrush g_brushShapeArrowFill;
extern CBrush g_brushShapeArrowFillSel;
extern CBrush g_brushCtrlNode;
extern CBrush g_brushShapeFill;
extern CBrush g_brushNode;
extern CBrush g_brushShapeFillSel;
extern CPen g_penShapeRect;
extern CPen g_penShapeOutline;
extern CPen g_penShapeOutlineSel;
extern CBrush g_brushLetterHandle;

// Writes the fixed colours of scheme g_nColorSolution (0 black, 1 grey, 2 white; others as 0);
// the seven view colours too when withViewColours is non-zero.
void g_SetColorSolutionDefaults(int withViewColours);
// Remakes every shared pen and brush from the current colour globals.
void g_RebuildColorPens();
// style 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, else a null pen; the pen is
// width / 2 wide, geometric when that is above 1.
void g_CreateStylePen(CPen& pen, unsigned style, int width, COLORREF colour);
