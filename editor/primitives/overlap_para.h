// The values of the automatic overlap command, in hundredths of a millimetre.
#pragma once

struct OVERLAP_PARA {
    int nHead = 0;   // lengthen (> 0) or shorten (< 0) the column at its start end
    int nTail = 0;   // the same at its far end
    int nSideA = 0;  // move the first rail away from (> 0) or towards (< 0) the second
    int nSideB = 0;  // move the second rail away from or towards the first
    int nOuter = 0;  // outer contour overlap of a complex fill
    int nInner = 0;  // inner contour overlap of a complex fill
};
