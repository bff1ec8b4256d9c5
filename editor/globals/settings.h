// The editor's global settings, each named like the value it is stored under, and the run-time
// values that the defaults routine seeds but nothing stores.
#pragma once

#include "afx.h"
#include "zizodiviva/offset.h"

// Interface language: 0 built-in texts, 2 English, 9 Arabic (right to left); see the application.
extern int g_nLanguange;
// Command id of the chosen interface look.
extern int g_nAppLookStyle;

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

extern int g_bSelRuttonType;
extern int g_bShowCrossCursor;
extern int g_bShowCustomCursor;
extern int g_nCustomCursorType;
extern int g_nCustomCursorRadius;
extern int g_nPastePlaceType;
extern int g_nZoomFactor;
extern int g_bSndDispBuff;
extern int g_nCopyHoriDistance;
extern int g_nCopyVertDistance;
extern int g_bScrollScreenMode;
extern int g_nMouseWheelMode;
extern int g_nMouseWheelOfAltMode;
extern int g_nMouseWheelOfCtrlMode;
extern int g_nMouseWheelOfShiftMode;
extern int g_bZoomOfCurPoint;
// Automatic backup on, and its period in hundredths of a minute.
extern int g_bAutoSave;
extern int g_nAutoSaveTime;
extern int g_bRunShowCtrlPoint;
extern int g_bEscExitFullScreen;
extern int g_bInputBOfDirection;
extern int g_bLimitInputABC;
extern int g_nLimitInputABC;
extern int g_bSnapToGridCoord;
extern int g_nSnapToGridType;
extern int g_bLimitInputRun;
extern int g_bPropertyChangeEffective;
extern int g_nBrightness;
extern int g_nContrast;
extern int g_nLightAngle;
extern int g_nThreadWidth;
// Machine function codes written for the eleven sequin and the eleven bead signals.
extern int g_nSequinReplaceCode[11];
extern int g_nBeadReplaceCode[11];

// Section "MIRROR_COPY".
extern int g_nLinearSum;
extern int g_nLinearSpace;
extern int g_nLinearAngle;
extern int g_nWreathSum;
extern int g_nWreathSpace;
extern int g_nWreathAngle;
extern int g_nArrayRowSum;
extern int g_nArrayColSum;
extern int g_nArrayHSpace;
extern int g_nArrayVSpace;
extern int g_bShapeSaveOrg;
extern int g_nShapeOverLapValue;

// Section "TOOLPANE": the list panes shown.
extern int g_bShowStitchlist;
extern int g_bShowPrimitivelist;
extern int g_bShowPropertieslist;

// Section "OFFSET_PARA": the offset command's last settings.
extern COffsetPara g_OffsetPara;

// Section "PRINT_PARA".
struct CPrintPara {
    int m_bPrintOutline = 1;
    int m_bPrintStitchLine = 1;
    int m_bPrintStitchPoint = 0;
    int m_bPrintLinkLine = 0;
    int m_bPrintFunCode = 0;
    int m_bPrint3DView = 0;
    int m_bPrintImage = 0;
    int m_bPrintVector = 0;
    int m_bPrintBack = 0;
    int m_bPrintColorBlock = 1;
    int m_bPrintHorizontal = 0;
    int m_nZoomType = 1;  // 0 one to one, 1 whole design, 2 custom
    double m_dMagnify = 1.0;
    CString m_strDesginName;
    CString m_strCompanyName;
    CString m_strMarkPath;
};
extern CPrintPara g_PrintPara;

// Section "OTHER_PARA".
extern int g_nFillComplexOffset;
extern int g_bInputEnExit;
extern CString g_strOpenFileNvdPath;
// The motif last chosen from the motif library, kept for the run.
extern CString g_strCurMotifGroup;
extern CString g_strCurMotifName;
extern CString g_strOpenFileNvdImagePath;
extern CString g_strSaveFileNvdPath;
extern CString g_strSaveFileImagePath;
extern int g_nScreenAdjustWidth;
extern int g_nScreenAdjustHeight;
extern double g_dTrueScale;
extern CString g_strIPAddress;
extern int g_nIPPort;
// Thread widths shown for the thread types 75D to 300D.
extern int g_nLineTypeOf75;
extern int g_nLineTypeOf108;
extern int g_nLineTypeOf120;
extern int g_nLineTypeOf250;
extern int g_nLineTypeOf300;

// Never stored: seeded at start-up, kept until the program ends.
extern int g_nMoveDistX;
extern int g_nMoveDistY;
extern int g_nWrapStitchType;
extern int g_nWrapOffset;
extern int g_bWrapSmoothCorner;
extern int g_bWrapKeepHole;
extern int g_nKnockDownSpace;
extern int g_nKnockDownLength;
extern int g_bKnockDownGrid;
extern int g_nKnockDownOffset;
extern int g_bKnockDownSmoothCorner;
extern int g_bKnockDownKeepHole;
// The design outline command: distance in hundredths of a millimetre; object kind 0 run,
// 1 centre input, 2 closed curve; outline type 0 rectangle, 1 outline, 2 applique frame.
struct DESIGN_OUTLINE_PARA {
    int nOffset = 100;
    int nObjectKind = 0;
    int nOutlineType = 0;
};
extern DESIGN_OUTLINE_PARA g_DesignOutlinePara;
extern int g_nSmallStitchLength;
// Photo stitch: non-zero sews the faintest black cells as plain rows; set by the view's value dialog.
extern int g_nPhotoStitchOption;
// Cross stitch cell size in hundredths of a millimetre; the cross stitch command sets it.
extern int g_nCrossSize;
extern int g_bCommonKeepRatio;
// Keep ratio of the motif fill panels and of the motif-run panels: shared by every panel of the
// kind, 0 at start, never saved.
extern int g_bMotifKeepRatio;
extern int g_bMotifRunKeepRatio;
// Dialogs lay themselves out right to left while this is 1.
extern int g_bLayoutRTL;

// What the mouse does in the design view: 100 select, 102 stitch edit.
extern int g_nWorkMode;
