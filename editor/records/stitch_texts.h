// Describes the machine functions of one stitch for the stitch cursor.
#pragma once

#include "afx.h"
#include "common/stitchpos.h"

// bSequinOn: whether the sequin device is on before this stitch, as the caller tracks it.
CString g_GetStitchFunctionText(const CStitchPos* pStitch, int bSequinOn);
