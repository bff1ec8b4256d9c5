// Grouping of a complex region (an outer outline and its holes) into satin column lines.
// The exports are for one thread at a time.
#pragma once

#include "afx.h"
#include "cambrin/twainline.h"

class CDC;
class CComplexline;

// The caller's drawing record; the library reads these members and leaves the rest to the caller.
struct CIDC2 {
    CDC* pDC;
    int nOffsetSwitch;  // 0: the offsets are subtracted after scaling
    double dScale;
    int nOffsetX;
    int nOffsetY;
    int nColor;
};

// Appends the new column lines to listOut; the caller owns them. The engine is kept for drawing
// until g_ClearComplexToTwain. A failure inside appends nothing.
CAMBRIN_API void g_GroupComplexToTwain(CIDC2* pDC, CTypedPtrList<CObList, CComplexline*>& listIn,
                                       CTypedPtrList<CObList, CTwainline*>& listOut);
// Frees every kept engine; the column lines handed out stay the caller's.
CAMBRIN_API void g_ClearComplexToTwain();
// Draws what the kept engines saw into pDC->pDC; the background mode is left as it was.
CAMBRIN_API void g_DrawGroupComplexToTwain(CIDC2* pDC);
