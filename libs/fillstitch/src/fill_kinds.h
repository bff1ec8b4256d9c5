// The top-level handlers of the fill kinds and what they share: the side lines of a shape, the
// side modifiers, the underlay of a column, and the column of corner pieces chained into two
// travel runs and two row lists. Lengths are stitch units (0.1 mm); spacings handed in are
// millimetres, as the parameter records hold them.
#pragma once

#include "fill_kernel.h"
#include "region_piece.h"

namespace tessaro {

// ---- handlers (installed in the dispatch table) -------------------------------------------------

// Centre-input members: points is the centre line. Two-edge members: points is the front end's pair
// list. Contour, E-stitch, straight line and the two-edge zigzag append to out; the others replace
// its content.
void g_FillCentricDefault(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                          CList<STITCH_PT>& out);
void g_FillTwainDefault(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                        CList<STITCH_PT>& out);
void g_FillCentricZigzag(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                         CList<STITCH_PT>& out);
void g_FillTwainZigzag(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                       CList<STITCH_PT>& out);
void g_FillCentricTatami(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                         CList<STITCH_PT>& out);
void g_FillTwainTatami(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                       CList<STITCH_PT>& out);
void g_FillCentricPattern(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                          CList<STITCH_PT>& out);
void g_FillTwainPattern(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                        CList<STITCH_PT>& out);
void g_FillCentricContour(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                          CList<STITCH_PT>& out);
void g_FillTwainContour(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                        CList<STITCH_PT>& out);
void g_FillCentricEStitch(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                          CList<STITCH_PT>& out);
void g_FillTwainEStitch(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                        CList<STITCH_PT>& out);
void g_FillCentricLine(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                       CList<STITCH_PT>& out);
void g_FillTwainLine(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                     CList<STITCH_PT>& out);

// Section passes: one undivided section between two sides, appended to out. The tatami and
// pattern passes empty the two sides they are given.
void g_FillSectionDefault(CList<dPOINT>& side1, CList<dPOINT>& side2, FILL_REGION& region, FILL_PARAM& fp,
                          STITCH_PARAM& sp, CList<STITCH_PT>& out);
void g_FillSectionZigzag(CList<dPOINT>& side1, CList<dPOINT>& side2, FILL_REGION& region, FILL_PARAM& fp,
                         STITCH_PARAM& sp, CList<STITCH_PT>& out);
void g_FillSectionTatami(CList<dPOINT>& side1, CList<dPOINT>& side2, FILL_REGION& region, FILL_PARAM& fp,
                         STITCH_PARAM& sp, CList<STITCH_PT>& out);
void g_FillSectionPattern(CList<dPOINT>& side1, CList<dPOINT>& side2, FILL_REGION& region, FILL_PARAM& fp,
                          STITCH_PARAM& sp, CList<STITCH_PT>& out);

// ---- shared steps -------------------------------------------------------------------------------

// Row spacing of a kind in stitch units, and the step at which its sides are paired: 1.0 while the
// density gradient is on (it picks its own rows out of the fine pairing), else the spacing.
inline double g_PairingStep(const FILL_PARAM& fp, double spacing) { return fp.bGradientOn ? 1.0 : spacing; }

// The two side lines of a centre line: total width region.dWidth, first side's share dOffsetRatio.
void g_BuildCentricSides(const CList<dPOINT>& centre, FILL_REGION& region, double step, CList<dPOINT>& A,
                         CList<dPOINT>& B, bool rounded);

// The order in which a kind applies its side modifiers.
enum SideModifierOrder {
    kGradientFirst,      // gradient, backlash, pull compensation, sawtooth, short stitches
    kCompensationFirst,  // backlash, pull compensation, gradient, sawtooth, short stitches
    kEStitchModifiers    // gradient, pull compensation, sawtooth
};
// Runs the switched-on modifiers on two paired sides. spacing is the kind's row spacing (stitch
// units) for the short stitches. Backlash runs only while the call's random variation is on.
void g_ApplySideModifiers(CList<dPOINT>& side1, CList<dPOINT>& side2, const FILL_PARAM& fp, const STITCH_PARAM& sp,
                          double spacing, SideModifierOrder order);

// The underlay of a column: the sides paired every 2.0 and stitched into T (emptied first). The
// layers are given that 2.0 as the step of their sides, never the kind's own pairing step: they
// resample the sides by it, so any other value would scale the rows away from the spacing set.
// zigzagRows: the rows that follow are a zigzag section's, which begin on side1.
void g_SewColumnUnderlay(const CList<dPOINT>& side1, const CList<dPOINT>& side2, const FILL_PARAM& fp,
                         const FILL_REGION& region, const STITCH_PARAM& sp, CList<STITCH_PT>& T,
                         bool zigzagRows = false);

// ---- paired row passes --------------------------------------------------------------------------

// Pairs a piece's two sides (mode 1 the zigzag pairing, else section by section at the kind's
// spacing, given in millimetres) and runs the side modifiers of the region order on them.
void g_PrepareRegionSides(tagRegionInfo& region, const FILL_PARAM& fp, const STITCH_PARAM& sp, double spacing,
                          int mode);

// The four pieces of a chained column: travel1 from the start to one end, rows1 from there to the
// end position, travel2 from the end position to the other end, rows2 back to the end position.
// Pieces without a row are passed over. runLengthParam is the run length in hundredths.
void g_BuildRegionRows(const CList<tagRegionInfo*>& regions, CList<dPOINT>& travel1, CList<dPOINT>& travel2,
                       CList<dPOINT>& rows1, CList<dPOINT>& rows2, double capOverlapRows, double runLengthParam,
                       SIDE_LOCATION start, SIDE_LOCATION end);

// The column as stitches: K and L the two travel runs (type 3), M and N the two row lists.
struct ColumnStitches {
    CList<STITCH_PT> K, L, M, N;
};
// Prepares every piece (gathering its sides into E and F when given), locates the start and the
// end, builds the rows and turns them into stitches. dropLastRowPoint drops the last point of the
// second row list before it is emitted.
void g_SewRegionColumn(CList<tagRegionInfo*>& regions, const FILL_REGION& region, const FILL_PARAM& fp,
                       const STITCH_PARAM& sp, double spacing, int mode, bool dropLastRowPoint, CList<dPOINT>* E,
                       CList<dPOINT>* F, ColumnStitches& col);

// ---- pattern repeat split -----------------------------------------------------------------------

// Inserts a split point wherever a fill row crosses a line of the repeated pattern, orders each
// row's points along it, trims the ends of odd split rows and, in mode 1, empties each pattern
// element of ordinary stitches. rows holds one entry per fill row; Split is set on split rows.
void g_SplitRowsByPattern(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& rows, const STITCH_PARAM& sp);

}  // namespace tessaro
