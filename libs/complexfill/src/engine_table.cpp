#include "engine_table.h"

#include "cloud.h"
#include "estitch.h"
#include "grid_fill.h"
#include "motif_fill.h"
#include "pattern_split.h"
#include "satin.h"
#include "simple_towel.h"
#include "toothbrush.h"
#include "towel.h"
#include "underlay.h"

namespace plorwin {

void g_EmptyFillEngine(CList<dPOINT>&, FILL_REGION&, CList<dPOINT>&, FILL_REGION&, FILL_PARAM&, STITCH_PARAM&,
                       CList<STITCH_PT>&) {}

int g_EmptyFrontEnd(const FRONT_END_CALL&, CList<CStitchPos, CStitchPos>&) { return 1; }

void g_EmptyUnderlay(CList<dPOINT>&, FILL_REGION&, FILL_PARAM&, STITCH_PARAM&, CList<STITCH_PT>&) {}

namespace {

// The grid and motif engines read only the outer region; the underlay inset is not theirs. The
// straight line reaches the grid engine with the single-pass record the dispatcher builds.
void GridLineEngine(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>&, FILL_REGION&, FILL_PARAM& fill,
                    STITCH_PARAM& stitch, CList<STITCH_PT>& stitches) {
    g_CreateGridLineFill(outline, region, fill, stitch, stitches);
}

void MotifEngine(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>&, FILL_REGION&, FILL_PARAM& fill,
                 STITCH_PARAM& stitch, CList<STITCH_PT>& stitches) {
    g_CreateMotifStitch(outline, region, fill, stitch, stitches);
}

// The simple towel has no underlay pass of its own: the inset region is not its.
void SimpleTowelEngine(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>&, FILL_REGION&, FILL_PARAM& fill,
                       STITCH_PARAM& stitch, CList<STITCH_PT>& stitches) {
    g_CreateSimpleTowelFill(outline, region, fill, stitch, stitches);
}

int ToothbrushFrontEnd(const FRONT_END_CALL& c, CList<CStitchPos, CStitchPos>& out) {
    g_CreateToothbrushFill(c.Lines, c.Fill, c.DirStart, c.DirEnd, c.Start, c.End, c.Effect, c.Connect, out);
    return 1;
}

int CloudFrontEnd(const FRONT_END_CALL& c, CList<CStitchPos, CStitchPos>& out) {
    g_CreateStippleStitch(c.Lines, c.Fill, c.Start, c.End, c.Effect, out);
    return 1;
}

int TowelFrontEnd(const FRONT_END_CALL& c, CList<CStitchPos, CStitchPos>& out) {
    g_CreateTowelStitch(c.Lines, c.Fill, c.DirStart, c.DirEnd, c.Start, c.End, out);
    return 1;
}

// One row per kind; the contour kind (13) is dispatched but generates nothing.
const FILL_ENGINE_ROW kEngines[] = {
    {3, g_CreateSatinStitch},  // satin and sawtooth
    {4, g_CreateTatamiFill},  // tatami
    {5, g_CreateEStitchFill},  // E-stitch
    {7, GridLineEngine},     // grid
    {10, MotifEngine},       // motif fill
    {11, g_CreatePatternSplitFill},  // pattern repeat split
    {12, GridLineEngine},    // straight line: the grid engine, one pass
    {13, nullptr},            // contour
    {15, SimpleTowelEngine},  // simple towel
};

const FRONT_END_ROW kFrontEnds[] = {
    {5, ToothbrushFrontEnd},  // toothbrush
    {8, CloudFrontEnd},       // cloud
    {13, TowelFrontEnd},     // towel
};

const UNDERLAY_ENGINE kUnderlay = g_CreateUnderlayOfRegion;

}  // namespace

int g_FillKindOfType(int fillType) {
    switch (fillType) {
    case 1:
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 6: return 7;
    case 9: return 10;
    case 10: return 11;
    case 11: return 12;
    case 12: return 13;
    case 14: return 15;
    default: return 0;
    }
}

FILL_ENGINE g_FindFillEngine(int kind) {
    for (const FILL_ENGINE_ROW& row : kEngines)
        if (row.Kind == kind) return row.Engine;
    return nullptr;
}

FRONT_END g_FindFrontEnd(int fillType) {
    for (const FRONT_END_ROW& row : kFrontEnds)
        if (row.FillType == fillType) return row.FrontEnd;
    return nullptr;
}

UNDERLAY_ENGINE g_UnderlayEngine() { return kUnderlay; }

}  // namespace plorwin
