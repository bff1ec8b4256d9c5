// The drawing context of one paint, print, export, mouse or key event. The view fills it on the
// stack and hands it by pointer to every painter, tool and coordinate conversion.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

class CDC;

struct DRAW_PARA {
    int bBackBuffer = 0;      // drawing goes into the view's back buffer
    int bClientDC = 0;        // drawing goes straight to a window DC outside painting
    CDC* pBackDC = nullptr;   // the view's back-buffer DC
    int bNoScroll = 0;        // the target DC already scrolls: design-to-device without scroll
    CDC* pDC = nullptr;       // where to draw
    double dScale = 1.0;      // pixels per 100 design units (design units per device unit in y-up mode)
    int nScrollX = 0;
    int nScrollY = 0;
    int bPartial = 0;         // the clip box differs from the client area
    CRect rcClip;             // clip box of the target, logical units
    CRect rcClipClient;       // rcClip less the scroll positions
    CRect rcVisibleDesign;    // rcVisible in design units
    CRect rcVisible;          // client rectangle plus the scroll positions
    CRect rcClient;
    int nToolId = 0;
    int nPrevToolId = 0;
    int nCurColor = 0;
    POSITION posCursor = nullptr;
    // Zero when the view fills the record; the stitch-list painters keep their walking state here.
    int bCursorPassed = 0;    // the stitch cursor has been passed
    int bSequinOn = 0;        // between a sequin-on and a sequin-off code
    int bCursorStitch = 0;    // the stitch being drawn is the one at the cursor
    int bShowSequinBack = 0;  // sequins in their second colour
    int bShowGrid = 0;
    int bTextureBack = 0;
    int bShowOutline = 0;
    int bShowStitchLines = 0;
    int bShowStitchPoints = 0;
    int bShowLinks = 0;
    int bShowFunctionCodes = 0;
    int bShow3D = 0;
    int bShowBitmap = 0;
    int bShowVector = 0;
    int bShowRepeat = 0;
    int bScaledNodes = 0;     // node markers grow with the zoom; stitch points drawn as crosses
    int bSlowShow = 0;
    int bScreen = 1;
    int bPrinting = 0;        // y-up mapping: dScale holds design units per pixel, the scroll the top-left
    int nPrintOption = 0;
    CRect rcPrintArea;
    int nNodeSize = 2;        // half size of node and stitch-point markers, 1..8
    CTPoint pt;
    UINT nFlags = 0;
    UINT nChar = 0;
    UINT nRepCnt = 0;
    UINT nKeyFlags = 0;
    // Set by a tool that acted on the key: the view's single-key shortcuts then leave it alone.
    int bKeyTaken = 0;
    CString strReadout1;
    CString strReadout2;
};
