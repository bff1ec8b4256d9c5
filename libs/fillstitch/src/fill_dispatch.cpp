/*
 * Sends a region to the code that stitches it. The region type picks a row of the shared routine
 * table or, for a star, its routine directly; within a row, the fill kind and variant pick the
 * slot. A type, kind or slot with nothing behind it leaves the stitch list as it was, and the
 * result is 0 either way, so it tells a caller nothing about whether stitches were made.
 */
#include "fill_dispatch.h"

#include "common/fillgeom.h"
#include "fill_passes.h"
#include "row_pairing.h"
#include "star_fill.h"

namespace tessaro {

namespace {

// The routines built so far; the other entries stay empty until their modules fill them.
FillRoutines DefaultRoutines() {
    FillRoutines r;
    r.densityGradient = g_ApplyDensityGradient;
    r.pullCompensation = g_ApplyPullCompensation;
    r.sawtoothEdge = g_ApplySawtoothEdge;
    r.repeatEverySegment = g_RepeatEveryStitchSegment;
    r.splitLongStitches = g_SplitStarRows;
    r.pairSection = g_PairSectionByProjection;
    return r;
}

}  // namespace

FillRoutines& g_FillRoutines() {
    // Built on the first call and then handed out by reference, so an entry replaced by one caller
    // is replaced for later calls too.
    static FillRoutines routines = DefaultRoutines();
    return routines;
}

int g_FillSlotOfKind(int kind, int variant) {
    switch (kind) {
    case 3:
        return variant == 1 ? kFillZigzag : kFillDefault;
    case 7:
    case 10:
        return kFillDefault;
    case 4:
        return kFillTatami;
    case 5:
        return kFillEStitch;
    case 11:
        return kFillPattern;
    case 12:
        return kFillLine;
    case 13:
        return kFillContour;
    default:
        return -1;
    }
}

namespace {

void RunSlot(FillHandler const (&row)[kFillSlotCount], CList<dPOINT>& points, FILL_REGION& region,
             FILL_PARAM& params, STITCH_PARAM& stitch, CList<STITCH_PT>& out) {
    const int slot = g_FillSlotOfKind(stitch.bKind, stitch.bKindVariant);
    // The slot is tested first because an unserved kind gives -1, which must not index the row.
    if (slot >= 0 && row[slot]) row[slot](points, region, params, stitch, out);
}

}  // namespace

void g_DispatchTwoEdgeKind(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& params, STITCH_PARAM& stitch,
                           CList<STITCH_PT>& out) {
    RunSlot(g_FillRoutines().twain, points, region, params, stitch, out);
}

int g_DispatchFillRegion(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& params, STITCH_PARAM& stitch,
                         CList<STITCH_PT>& out) {
    switch (region.bRegionType) {
    case 3:
        // A zero or negative width becomes 3.0 in the caller's region as well, since it is passed
        // by reference.
        if (region.dWidth < 1e-6) region.dWidth = 3.0;
        RunSlot(g_FillRoutines().centric, points, region, params, stitch, out);
        break;
    case 4:
    case 5:
        g_DispatchTwoEdgeKind(points, region, params, stitch, out);
        break;
    case 8:
        g_FillStarRegion(points, region, params, stitch, out);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace tessaro
