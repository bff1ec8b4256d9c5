/*
 * Defines the program-wide settings as plain globals with their starting values. Assigning one
 * runs no code here, so whoever changes a setting must also refresh whatever was computed or drawn
 * from the old value. Switches, modes, colours and measures share the type int, and the compiler
 * won't notice one being assigned to another.
 */
#include "globals/settings.h"

// The values here are the built-in defaults; the application's defaults routine sets them again
// before the store is read.
int g_nLanguange = 2;
int g_nAppLookStyle = 32093;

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
// The greys repeat one byte and look the same in either channel order; 0x0000FF does not, so
// writers and readers must agree on the order.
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
int g_nShapeRoundCorner = 300;
int g_nCaptureSensitivity = 6;
int g_nPickupShapePoint = 6;
int g_nPickupShapeExit = 21;
int g_bShowCenterGuideLine = 0;
int g_bClosestJoin = 0;
int g_bUseInchSize = 0;

int g_bSelRuttonType = 0;
int g_bShowCrossCursor = 1;
int g_bShowCustomCursor = 0;
int g_nCustomCursorType = 0;
int g_nCustomCursorRadius = 500;
int g_nPastePlaceType = 0;
int g_nZoomFactor = 100;
int g_bSndDispBuff = 1;
int g_nCopyHoriDistance = 100;
int g_nCopyVertDistance = 100;
int g_bScrollScreenMode = 0;
// The four wheel defaults, 1, 0, 2 and 3, are all different, so plain, Alt, Ctrl and Shift start
// with separate modes.
int g_nMouseWheelMode = 1;
int g_nMouseWheelOfAltMode = 0;
int g_nMouseWheelOfCtrlMode = 2;
int g_nMouseWheelOfShiftMode = 3;
int g_bZoomOfCurPoint = 1;
int g_bAutoSave = 1;
int g_nAutoSaveTime = 500;
int g_bRunShowCtrlPoint = 0;
int g_bEscExitFullScreen = 1;
int g_bInputBOfDirection = 0;
int g_bLimitInputABC = 0;
int g_nLimitInputABC = 500;
int g_bSnapToGridCoord = 0;
int g_nSnapToGridType = 0;
int g_bLimitInputRun = 0;
int g_bPropertyChangeEffective = 0;
int g_nBrightness = 0;
int g_nContrast = 0;
int g_nLightAngle = 45;
int g_nThreadWidth = 100;
// Entry i starts as 45 + i, with i from 0 to 10.
int g_nSequinReplaceCode[11] = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55};
// Not in ascending order, so a code has to be searched for linearly. Codes 45 to 51 occur in both
// tables at different places: 45 is entry 0 above but entry 2 here, so a code alone doesn't tell
// which table it came from.
int g_nBeadReplaceCode[11] = {30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51};

int g_nLinearSum = 4;
int g_nLinearSpace = 150;
int g_nLinearAngle = 0;
int g_nWreathSum = 4;
int g_nWreathSpace = 150;
int g_nWreathAngle = 0;
int g_nArrayRowSum = 3;
int g_nArrayColSum = 2;
int g_nArrayHSpace = 100;
int g_nArrayVSpace = 100;
int g_bShapeSaveOrg = 0;
int g_nShapeOverLapValue = 1;

int g_bShowStitchlist = 0;
int g_bShowPrimitivelist = 0;
int g_bShowPropertieslist = 1;

// Objects of class type may need a constructor run at start-up, unlike the ints; static
// initialisers in other source files can't count on them being ready.
COffsetPara g_OffsetPara;
CPrintPara g_PrintPara;

// The one negative default here: the sign must survive storing and any range check.
int g_nFillComplexOffset = -100;
int g_bInputEnExit = 0;
CString g_strOpenFileNvdPath;
CString g_strOpenFileNvdImagePath;
CString g_strSaveFileNvdPath;
CString g_strSaveFileImagePath;
int g_nScreenAdjustWidth = 4200;
int g_nScreenAdjustHeight = 2850;
// The only double among these settings, so code that handles them as int must treat it apart.
double g_dTrueScale = 1.0;
// The loopback address, which means this same machine.
CString g_strIPAddress = L"127.0.0.1";
int g_nIPPort = 3000;
int g_nLineTypeOf75 = 28;
int g_nLineTypeOf108 = 35;
int g_nLineTypeOf120 = 42;
int g_nLineTypeOf250 = 75;
int g_nLineTypeOf300 = 110;

int g_nMoveDistX = 1000;
int g_nMoveDistY = 1000;
int g_nWrapStitchType = 0;
int g_nWrapOffset = 0;
int g_bWrapSmoothCorner = 0;
int g_bWrapKeepHole = 1;
int g_nKnockDownSpace = 100;
int g_nKnockDownLength = 400;
int g_bKnockDownGrid = 0;
int g_nKnockDownOffset = 100;
int g_bKnockDownSmoothCorner = 0;
int g_bKnockDownKeepHole = 1;
// Static storage is zeroed before any constructor runs, so a member without an initialiser of its
// own starts at 0.
DESIGN_OUTLINE_PARA g_DesignOutlinePara;
int g_nSmallStitchLength = 500;
int g_nPhotoStitchOption = 0;
int g_nCrossSize = 200;
int g_bCommonKeepRatio = 1;
int g_bLayoutRTL = 0;

int g_nWorkMode = 100;
