// Needle points inside one paired section: the underlay sewn before the fill, the penetrations
// along finished rows (pattern and tatami underlay), the tatami generator and the contour fill.
// Lengths are internal units (0.1 mm); the parameter records hold millimetres unless said
// otherwise. Random draws come from the kernel's generator, which the caller seeds.
#pragma once

#include <vector>

#include "fill_kernel.h"

namespace tessaro {

// ---- resampling ---------------------------------------------------------------------------------

// Fits curves to the polyline and resamples them at the step; limit bounds the shortest curve
// piece still halved. An empty input appends nothing.
void g_FlattenAndResample(const CList<dPOINT>& in, CList<dPOINT>& out, double step, double limit);

// For an input whose segments all have the nominal length segment: ceil(L / step) + 1 points at
// first, first + d, ..., L along it. Fewer than three input points, or a step or segment length
// not above 1e-6, append nothing.
void g_ResampleEvenPolyline(const CList<dPOINT>& in, CList<dPOINT>& out, double segment, double step, double first);

// ---- underlay -----------------------------------------------------------------------------------

// One underlay layer between the two paired, equally oriented sides, from stLayer[0] (first set)
// or stLayer[1]. rowSpacing is the step at which the caller paired the sides. Appends.
void g_CreateUnderlayLayer(const CList<dPOINT>& sideC, const CList<dPOINT>& sideD, const FILL_PARAM& params,
                           BOOL first, CList<STITCH_PT>& out, double rowSpacing);

// The centre path, both underlay layers and the travel runs up to the start of the fill's first
// row (zigzagRows: the zigzag's rows, which begin on side A); nothing unless the first layer is on.
// out is emptied first.
void g_CreateSectionStitches(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const FILL_PARAM& params,
                             const FILL_REGION& region, CList<STITCH_PT>& out, double rowSpacing,
                             double offsetDistance, double pathStep, bool zigzagRows = false);

// ---- row penetrations ---------------------------------------------------------------------------

// Row lists pair their records into rows (0-1, 2-3, ...). The output takes the rows of first, its
// unpaired last record, travel unchanged, then second in its own order (its penetrations placed
// walking from its tail). One group per row, the second list's groups in walking order.
void g_PlacePatternRowPenetrations(const CList<STITCH_PT>& first, const CList<STITCH_PT>& travel,
                                   const CList<STITCH_PT>& second, const STITCH_PARAM& stitch,
                                   CList<STITCH_PT>& out, CList<GROUP_INFO>& groups);
// Every row as its two end records.
void g_PairRowEndsToStitches(const CList<STITCH_PT>& first, const CList<STITCH_PT>& travel,
                             const CList<STITCH_PT>& second, CList<STITCH_PT>& out, CList<GROUP_INFO>& groups);
// The tatami underlay's form: the turn byte (bTatamiReturnMode) says how the row list reads.
void g_PlaceRowPenetrations(const CList<STITCH_PT>& first, const CList<STITCH_PT>& travel,
                            const CList<STITCH_PT>& second, const TATAMI_PATTERN& tatami, CList<STITCH_PT>& out);

// ---- tatami -------------------------------------------------------------------------------------

// Places the penetrations of the tatami rows; the centre list is copied between the two parts and
// the second part is inserted behind it in its own order. Nothing for a return mode above 2.
void g_CreateTatamiStitches(const CList<STITCH_PT>& first, const CList<STITCH_PT>& centre,
                            const CList<STITCH_PT>& second, const TATAMI_PATTERN& tatami, CList<STITCH_PT>& out,
                            CList<GROUP_INFO>& groups);

// ---- contour ------------------------------------------------------------------------------------

// Lines x rows grid of the contour fill: At(j, i) is the point of line j on row i.
struct ContourGrid {
    int lines = 0;
    int rows = 0;
    std::vector<dPOINT> points;
    dPOINT& At(int j, int i) { return points[(size_t)j * (size_t)rows + (size_t)i]; }
    const dPOINT& At(int j, int i) const { return points[(size_t)j * (size_t)rows + (size_t)i]; }
};

// The short-stitch fields of FILL_PARAM.
struct ContourShortFields {
    BYTE bShortOn = 0;
    BYTE bShortType = 0;
    double dShortSpacingRatio = 0.0;
    BYTE bShortMaxCount = 0;
    double dShortPercent[15] = {};
    explicit ContourShortFields(const FILL_PARAM& p);
};

// Cuts back the ends of inner lines that crowd closer than the spacing ratio x spacing.
void g_ShortenContourEnds(ContourGrid& grid, const ContourShortFields& fields, double spacing);

// Running-stitch lines between the two paired sides, sewn back and forth; nothing unless both sides
// have the same number of points, at least one.
void g_CreateContourStitch(const CList<dPOINT>& side1, const CList<dPOINT>& side2, const FILL_PARAM& params,
                           const STITCH_PARAM& stitch, CList<STITCH_PT>& out);

}  // namespace tessaro
