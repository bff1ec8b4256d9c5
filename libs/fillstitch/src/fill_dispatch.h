// The region and kind dispatch, and the table of routines it reaches. The fill-kind handlers, the
// side-line builder and the section pairing are installed in the table by the modules that build
// them; an empty entry does nothing, as an unknown kind does.
#pragma once

#include "fill_kernel.h"

namespace tessaro {

// Every handler appends the region's stitches to out in stitching order.
typedef void (*FillHandler)(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& params, STITCH_PARAM& stitch,
                            CList<STITCH_PT>& out);

// Handler slots, one row for centre-input regions and one for two-edge regions.
enum FillSlot {
    kFillDefault,  // satin, grid, motif fill
    kFillZigzag,
    kFillTatami,
    kFillEStitch,
    kFillPattern,
    kFillLine,
    kFillContour,
    kFillSlotCount
};

// The two side lines of a centre line, a and b to either side, rows about step apart.
typedef void (*SideLinesFn)(const CList<dPOINT>& centre, bool closed, FILL_REGION& region, CList<dPOINT>& side1,
                            CList<dPOINT>& side2, double a, double b, double step);
// Two sections paired point by point at the step; both outputs are appended to.
typedef void (*PairSectionFn)(const CList<dPOINT>& section1, const CList<dPOINT>& section2, CList<dPOINT>& out1,
                              CList<dPOINT>& out2, double step);
// An effect pass on two paired side lines.
typedef void (*SidePassFn)(CList<dPOINT>& side1, CList<dPOINT>& side2, const FILL_PARAM& params);
typedef void (*RepeatFn)(CList<STITCH_PT>& stitches, int count);
typedef void (*SplitLongFn)(CList<STITCH_PT>& stitches, bool forceJump, double maxLength, double step);

struct FillRoutines {
    FillHandler centric[kFillSlotCount] = {};
    FillHandler twain[kFillSlotCount] = {};
    SideLinesFn sideLines = nullptr;
    PairSectionFn pairSection = nullptr;
    // Effect passes of the star fill.
    SidePassFn densityGradient = nullptr;
    SidePassFn pullCompensation = nullptr;
    SidePassFn sawtoothEdge = nullptr;
    RepeatFn repeatEverySegment = nullptr;
    SplitLongFn splitLongStitches = nullptr;
};

// The library's table. Tests replace entries and restore them afterwards.
FillRoutines& g_FillRoutines();

// The handler slot of an internal fill kind and its variant, or -1 for a kind no handler serves.
int g_FillSlotOfKind(int kind, int variant);

// By region type: 3 centre input, 4 and 5 two edges, 8 star; anything else does nothing. Always 0.
int g_DispatchFillRegion(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& params, STITCH_PARAM& stitch,
                         CList<STITCH_PT>& out);
void g_DispatchTwoEdgeKind(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& params, STITCH_PARAM& stitch,
                           CList<STITCH_PT>& out);

}  // namespace tessaro
