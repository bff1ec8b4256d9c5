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

// Fill-path previews. The new lines appended to out belong to the caller. Design units.
//
// The cloud fill's path through the lines: with the fill's edge run on, a copy of every inset
// outline first; then one open line (hole byte 1, empty box) with the stipple path. 0 when
// lines is empty (out unchanged), else 1.
PLORWIN_API int g_GetPathOfStipple(CTypedPtrList<CObList, CComplexline*>& lines, CTPoint dirStart, CTPoint dirEnd,
                                   CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& effect,
                                   CTypedPtrList<CObList, CComplexline*>& out);
// The tree-mode stipple path through one polygon appended to out: density.x / 1000 is the point
// spacing and density.y / 1000 the width, in millimetres. 0 (out unchanged) for an empty
// polygon or a density.x not above 0, else 1.
PLORWIN_API int g_GetPathOfStipple(CList<CTPoint, CTPoint>& polygon, CTPoint density, CTPoint ignored,
                                   CList<CTPoint, CTPoint>& out);
// The toothbrush fill's paths: the outline copies its settings ask for (the outer outline first,
// then the holes), then one open line per row region with the region's path, in sewing order.
// 0 when lines is empty (out unchanged), else 1.
PLORWIN_API int g_GetPathOfZigzag(CTypedPtrList<CObList, CComplexline*>& lines, CTPoint dirStart, CTPoint dirEnd,
                                  CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& effect,
                                  CTypedPtrList<CObList, CComplexline*>& out);
