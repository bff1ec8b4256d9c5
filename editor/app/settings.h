// Global settings that the editor's painters read: the colour scheme with its colours
// (section "COLOR_SOLUTION") and the shape, pick and unit settings (section "SYSTEM_PARA").
#pragma once

#include "afx.h"

// Colour scheme: 0 black background, 1 grey, 2 white.
extern int g_nColorSolution;
// COLORREF values, red in the low byte.
extern int g_clrStitchPt;
extern int g_clrCodeStitchPt;
extern int g_clrStitchPtSel;
extern int g_clrShapeArrowFill;
extern int g_clrShapeArrowFillSel;
extern int g_clrShapeFill;
extern int g_clrShapeFillSel;
extern int g_clrShapeRect;
extern int g_clrShapeOutline;
extern int g_clrShapeOutlineSel;
extern int g_clrInputFill;
extern int g_clrInputRect;
extern int g_clrInputOutline;
extern int g_clrSelectRect;
extern int g_clrHotPointRect;
extern int g_clrHotPointFill;
extern int g_clrOutline;
extern int g_clrSelected;
extern int g_clrWorkViewBkColor;
extern int g_clrGridColor;
extern int g_clrGuideLineColor;
extern int g_clrRunStitch;
extern int g_clrCrossCursor;
extern int g_clrSnapToGrid;
extern int g_clrStitchlistBk;
// Not stored: they always come from the colour scheme.
extern int g_clrLetterHandle;
extern int g_clrWidePath;

// Bezier control points are shown and editable in node editing.
extern int g_bShapeShowCtrlPoint;
// Non-zero: the node-editing helpers work in automatic curve mode.
extern int g_bShapeOperateMode;
// The start and end points are shown and can be picked in node editing.
extern int g_bShapeShowEEixt;
// The direction lines of columns are shown and can be picked in node editing.
extern int g_bShapeShowDirection;
// Corner radius of the round-corner node command, the shape option value x 100.
extern int g_nShapeRoundCorner;
// Pick distance of hit and snap tests in pixels.
extern int g_nCaptureSensitivity;
// Half size in pixels of the hit square of a node.
extern int g_nPickupShapePoint;
// Half size in pixels of the start and end handles.
extern int g_nPickupShapeExit;
// The two guide lines through the design origin are shown.
extern int g_bShowCenterGuideLine;
// A new object placed after another starts at the point of its outline nearest to that one.
extern int g_bClosestJoin;
// Lengths are shown in inches instead of millimetres.
extern int g_bUseInchSize;

// What the mouse does in the design view: 100 select, 102 stitch edit.
extern int g_nWorkMode;
