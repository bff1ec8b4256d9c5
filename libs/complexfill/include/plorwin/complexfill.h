// The complex fill object's stitch source.
#pragma once

#include "plorwin/plorwin_api.h"
#include "common/params/connect_params.h"
#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "common/records.h"
#include "common/stitchpos.h"

// Appends the needle points of the fill to out (which is not cleared). Lines are the outlines
// (m_bHole 0 outer, 1 hole), dirStart-dirEnd the fill direction, start and end the wanted first
// and last needle points, all in design units. 1 on success; 0 for a fill type this library does
// not sew or on any failure, with out unchanged.
PLORWIN_API int g_CreateComplexStitch(CTypedPtrList<CObList, CComplexline*>& lines, CTPoint dirStart, CTPoint dirEnd,
                                      CTypedPtrList<CObList, CDefinedSplit*>& splits, CTPoint start, CTPoint end,
                                      CStitchFillType& fill, CStitchEffect& effect, CStitchConnectType& connect,
                                      CList<CStitchPos, CStitchPos>& out);
