// The tatami handlers: rows laid like satin rows at the tatami spacing, then sewn as tatami stitches
// by the pattern of the fill.
#include "common/fillgeom.h"
#include "fill_dispatch.h"
#include "fill_kinds.h"
#include "fill_passes.h"
#include "flexible_split.h"
#include "row_groups.h"
#include "row_pairing.h"
#include "section_stitches.h"
#include "side_lines.h"

namespace tessaro {

namespace {

// Millimetres to stitch units of 0.1 mm: a spacing of 0.4 gives 4.0.
double TatamiSpacing(const STITCH_PARAM& sp) { return sp.TatamiPattern.dTatamiSpacing * 10.0; }

// Q must be the row index built for the stitches in out. The short-stitch pass runs last so that
// it also sees the needle points the two splits added.
void TatamiPostPasses(const CList<dPOINT>& E, const CList<dPOINT>& F, bool texture, const FILL_PARAM& fp,
                      const STITCH_PARAM& sp, CList<STITCH_PT>& out, CList<GROUP_INFO>& Q) {
    if (fp.bUserSplitOn) g_SplitRowGroupsAtLines(fp, out, Q);
    if (texture) g_ApplyFlexibleSplit(E, F, fp, out, Q);
    g_DropShortGroupStitches(out, Q, sp.TatamiPattern.dTatamiMinStitch * 10.0);
}

// Sides A and B cut into two or more pieces; C and D are the uncut sides for the underlay.
void TatamiColumn(CRegionList& regions, const CList<dPOINT>& C, const CList<dPOINT>& D, FILL_REGION& region,
                  FILL_PARAM& fp, STITCH_PARAM& sp, CList<STITCH_PT>& out) {
    CList<STITCH_PT> T;
    g_SewColumnUnderlay(C, D, fp, region, sp, T);
    CList<dPOINT> E, F;
    ColumnStitches col;
    // The tatami rows keep the second row list's last point.
    g_SewRegionColumn(regions, region, fp, sp, sp.TatamiPattern.dTatamiSpacing, 0, false, &E, &F, col);
    out.AddTail(&T);
    // The underlay T is added either way; the centre path K joins it only while the first underlay
    // layer is off.
    if (!fp.stLayer[0].bOn) out.AddTail(&col.K);
    CList<GROUP_INFO> Q;
    g_CreateTatamiStitches(col.M, col.L, col.N, sp.TatamiPattern, out, Q);
    TatamiPostPasses(E, F, fp.stFlex.bOn && !fp.bCapCornerOn, fp, sp, out, Q);
    // Pieces are measured by the tatami stitch length, not the jump length: with a limit of 120
    // and a length of 40, a stitch of 130 becomes floor(130 / 40) + 1 = 4 pieces of 32.5.
    g_SplitLongStitches(out, false, (double)fp.bJumpMaxStitch10, (double)sp.TatamiPattern.bTatamiStitchLen10);
}

void TatamiShape(CList<dPOINT>& A, CList<dPOINT>& B, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                 CList<STITCH_PT>& out) {
    // Copied before the corner cuts, which get A and B themselves to work on; the underlay of a
    // cut column needs the whole sides.
    CList<dPOINT> C, D;
    g_AppendDPointList(A, C, 1);
    g_AppendDPointList(B, D, 1);
    CRegionList regions;
    g_ApplyCornerCuts(A, B, region.bClosed, regions, fp);
    // Whatever out held is dropped here, since the section and column routines below only append.
    out.RemoveAll();
    if (regions.IsEmpty())
        g_FillSectionTatami(A, B, region, fp, sp, out);
    else if (regions.GetCount() == 1)
        g_FillSectionTatami(regions.GetHead()->Side1, regions.GetHead()->Side2, region, fp, sp, out);
    else
        TatamiColumn(regions, C, D, region, fp, sp, out);
}

}  // namespace

// Uses up its input: side1 and side2 are empty on return, so a caller that still needs them must
// copy them first.
void g_FillSectionTatami(CList<dPOINT>& side1, CList<dPOINT>& side2, FILL_REGION& region, FILL_PARAM& fp,
                         STITCH_PARAM& sp, CList<STITCH_PT>& out) {
    const double s = TatamiSpacing(sp), p = g_PairingStep(fp, s);
    CList<dPOINT> PA, PB;
    g_PairSideSections(side1, side2, PA, PB, p);
    side1.RemoveAll();
    side2.RemoveAll();
    // The texture pass gets the sides as they were paired, so the copy must come before the side
    // modifiers change PA and PB. The underlay is sewn before them for the same reason.
    CList<dPOINT> E, F;
    g_AppendDPointList(PA, E, 1);
    g_AppendDPointList(PB, F, 1);
    CList<STITCH_PT> T;
    g_SewColumnUnderlay(PA, PB, fp, region, sp, T);
    g_ApplySideModifiers(PA, PB, fp, sp, s, kCompensationFirst);

    // The path builder fills R and the row emitter reads it, so the path has to come first.
    int R[4] = {-1, -1, -1, -1};
    CList<STITCH_PT> R1, R2, R3, R4;
    // nCommon1 is divided as an integer and loses its last digit (25 gives 2.0), while nCommon2
    // keeps it (25 gives 2.5).
    g_BuildTatamiCentrePath(PA, PB, region, sp.nCommon3, R1, R2, R, (double)(sp.nCommon1 / 10), sp.nCommon2 / 10.0);
    g_EmitSectionRows(PA, PB, sp, R, R3, R4);
    out.AddTail(fp.stLayer[0].bOn ? &T : &R1);
    CList<GROUP_INFO> Q;
    // R2 is the travel between the two row lists, hence the order R3, R2, R4.
    g_CreateTatamiStitches(R3, R2, R4, sp.TatamiPattern, out, Q);
    TatamiPostPasses(E, F, fp.stFlex.bOn != 0, fp, sp, out, Q);
}

void g_FillCentricTatami(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                         CList<STITCH_PT>& out) {
    CList<dPOINT> A, B;
    g_BuildCentricSides(points, region, g_PairingStep(fp, TatamiSpacing(sp)), A, B, true);
    TatamiShape(A, B, region, fp, sp, out);
}

void g_FillTwainTatami(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                       CList<STITCH_PT>& out) {
    // No step is needed yet: the section routine or the column pairs the rows at the tatami
    // spacing later.
    CList<dPOINT> A, B;
    g_PairTwoEdges(points, region, A, B);
    TatamiShape(A, B, region, fp, sp, out);
}

namespace {

// Runs during static initialisation and enters both handlers in the dispatch table; the bool
// exists only to trigger it.
[[maybe_unused]] const bool g_TatamiInstalled = [] {
    FillRoutines& r = g_FillRoutines();
    r.centric[kFillTatami] = g_FillCentricTatami;
    r.twain[kFillTatami] = g_FillTwainTatami;
    return true;
}();

}  // namespace

}  // namespace tessaro
