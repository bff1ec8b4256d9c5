// Fill stitches of centre-input, two-edge, opposite-edge and star shapes, and the outline geometry
// the editor draws while such a shape is edited. Coordinates are design units. The creators append
// their stitches to out and return 0 for a fill type they do not fill (out unchanged), else 1.
#pragma once

#include "afx.h"
#include "common/records.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"
#include "tessaro/tessaro_api.h"

class CStitchFillType;
class CStitchEffect;

TESSARO_API int g_CreateCentricStitch(CList<CTPoint, CTPoint>& centre, CTypedPtrList<CObList, CDefinedSplit*>& splits,
                                      CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& effect,
                                      CList<CStitchPos, CStitchPos>& out, int closed);

TESSARO_API int g_CreateOppoisteStitch(CList<CTPoint, CTPoint>& edge1, CList<CTPoint, CTPoint>& edge2,
                                       CList<CTPoint, CTPoint>& pairLines,
                                       CTypedPtrList<CObList, CDefinedSplit*>& splits, CTPoint start, CTPoint end,
                                       CStitchFillType& fill, CStitchEffect& effect,
                                       CList<CStitchPos, CStitchPos>& out);

TESSARO_API int g_CreateTwainStitch(CList<CTPoint, CTPoint>& edge1, CList<CTPoint, CTPoint>& edge2,
                                    CList<CTPoint, CTPoint>& pairLines, CTypedPtrList<CObList, CDefinedSplit*>& splits,
                                    CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& effect,
                                    CList<CStitchPos, CStitchPos>& out);

// The star's outline; start is its centre. Always 1.
TESSARO_API int g_CreateStarStitch(CList<CTPoint, CTPoint>& outline, CTypedPtrList<CObList, CDefinedSplit*>& splits,
                                   CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& effect,
                                   CList<CStitchPos, CStitchPos>& out);

// The two side lines of a centre-input shape, and the rungs joining their corners where they
// differ. The outputs are cleared first.
TESSARO_API void g_GetCentricTwoSidePoint(CList<CTPoint, CTPoint>& centre, CStitchFillType& fill, int closed,
                                          CList<CTPoint, CTPoint>& side1, CList<CTPoint, CTPoint>& side2,
                                          CList<CTPoint, CTPoint>& rungs);

// Two edges paired point by point about step apart (tenths of a millimetre). The outputs are
// cleared first.
TESSARO_API void g_GetTwoEdgePoint(CList<CTPoint, CTPoint>& edge1, CList<CTPoint, CTPoint>& edge2, double step,
                                   CList<CTPoint, CTPoint>& out1, CList<CTPoint, CTPoint>& out2);
