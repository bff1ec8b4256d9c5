// The toothbrush fill (type 5) and the row regions it and the towel fill share: the outlines
// offset, cut into fill groups along the direction line, every group's rows ending at the
// outline, and the paths through them sewn straight into finished stitches. Design units.
#pragma once

#include "afx.h"
#include "common/params/connect_params.h"
#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "common/records.h"
#include "common/stitchpos.h"
#include "region_info.h"

namespace plorwin {

// Owns its lines.
struct OWNED_COMPLEX_LINES : CTypedPtrList<CObList, CComplexline*> {
    OWNED_COMPLEX_LINES() = default;
    ~OWNED_COMPLEX_LINES();
    OWNED_COMPLEX_LINES(const OWNED_COMPLEX_LINES&) = delete;
    OWNED_COMPLEX_LINES& operator=(const OWNED_COMPLEX_LINES&) = delete;
};

// Owns its regions.
struct OWNED_REGION_INFOS : CList<CRegionInfoData*> {
    OWNED_REGION_INFOS() = default;
    ~OWNED_REGION_INFOS();
    OWNED_REGION_INFOS(const OWNED_REGION_INFOS&) = delete;
    OWNED_REGION_INFOS& operator=(const OWNED_REGION_INFOS&) = delete;
};

// Copies of the lines (hole byte, closed flag, box and points).
void g_CopyComplexLines(CTypedPtrList<CObList, CComplexline*>& lines, CTypedPtrList<CObList, CComplexline*>& out);

// The outlines the toothbrush rows are cut from. Every copy in copies is flattened and, by the
// first offset of its kind, moved (the copy's points are replaced); out gets the lines after
// the second offset (an outer outline's turned counter-clockwise). Distances are 0.01 mm.
void g_PrepareToothbrushOutlines(CTypedPtrList<CObList, CComplexline*>& copies, int outerOffset, int outerInset,
                                 int holeOffset, int holeInset, CTypedPtrList<CObList, CComplexline*>& out);

// One region per fill group with rows, appended to regions (which is emptied first; its
// records are not freed). rowSpacing in 0.1 mm; not above 1e-6 builds none.
void g_RegionInfoFromOutlines(CTPoint dirStart, CTPoint dirEnd, CTPoint start, CTPoint end, double rowSpacing,
                              CTypedPtrList<CObList, CComplexline*>& outlines, CList<CRegionInfoData*>& regions);

void g_CreateToothbrushFill(CTypedPtrList<CObList, CComplexline*>& outlines, CStitchFillType& fill, CTPoint dirStart,
                            CTPoint dirEnd, CTPoint start, CTPoint end, CStitchEffect& effect,
                            CStitchConnectType& connect, CList<CStitchPos, CStitchPos>& out);

}  // namespace plorwin
