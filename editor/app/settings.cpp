/*
 * Gives the shared settings the values they hold until other code assigns them.
 */
#include "app/settings.h"

// Scheme 1 is the grey one, in line with the 0xC0C0C0 work view background below.
int g_nColorSolution = 1;
int g_clrStitchPt = 0;
int g_clrCodeStitchPt = 0;
int g_clrStitchPtSel = 0;
int g_clrShapeArrowFill = 0;
int g_clrShapeArrowFillSel = 0;
int g_clrShapeFill = 0;
int g_clrShapeFillSel = 0;
int g_clrShapeRect = 0;
int g_clrShapeOutline = 0;
int g_clrShapeOutlineSel = 0;
int g_clrInputFill = 0;
int g_clrInputRect = 0;
int g_clrInputOutline = 0;
int g_clrSelectRect = 0;
int g_clrHotPointRect = 0;
int g_clrHotPointFill = 0;
// Red sits in the low byte, so 0x0000FF is pure red, not blue.
int g_clrOutline = 0x0000FF;
int g_clrSelected = 0xFFFFFF;
int g_clrWorkViewBkColor = 0xC0C0C0;
int g_clrGridColor = 0x808080;
int g_clrGuideLineColor = 0x0000FF;
int g_clrRunStitch = 0x3F3F3F;
int g_clrCrossCursor = 0x3F3F3F;
int g_clrSnapToGrid = 0;
int g_clrStitchlistBk = 0xC0C0C0;
int g_clrLetterHandle = 0;
int g_clrWidePath = 0;

int g_bShapeShowCtrlPoint = 1;
int g_bShapeOperateMode = 0;
int g_bShapeShowEEixt = 1;
int g_bShapeShowDirection = 1;
// Stored times 100: 300 means an option value of 3.
int g_nShapeRoundCorner = 300;
int g_nCaptureSensitivity = 6;
int g_nPickupShapePoint = 6;
int g_nPickupShapeExit = 21;
int g_bShowCenterGuideLine = 0;
int g_bClosestJoin = 0;
int g_bUseInchSize = 0;

int g_nWorkMode = 100;
