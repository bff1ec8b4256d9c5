// The pattern repeat handlers: rows laid like tatami rows at the pattern spacing, sewn by the
// pattern row generator, then split where they cross the repeated pattern.
#include "common/fillgeom.h"
#include "fill_dispatch.h"
#include "fill_kinds.h"
#include "fill_passes.h"
#include "flexible_split.h"
#include "row_groups.h"
#include "row_pairing.h"
#include "section_stitches.h"

namespace tessaro {

namespace {

double PatternSpacing(const STITCH_PARAM& sp) { return sp.dPatternSpacing * 10.0; }

// Rows into out, the pattern split and the passes after it. E and F are the texture's sides, or
// null when the texture pass is left out.
void PatternRows(const CList<STITCH_PT>& first, const CList<STITCH_PT>& travel, const CList<STITCH_PT>& second,
                 const CList<dPOINT>* E, const CList<dPOINT>* F, const FILL_PARAM& fp, const STITCH_PARAM& sp,
                 CList<STITCH_PT>& out) {
    CList<GROUP_INFO> Q;
    g_PlacePatternRowPenetrations(first, travel, second, sp, out, Q);
    g_SplitRowsByPattern(out, Q, sp);
    if (fp.bUserSplitOn) g_SplitRowGroupsAtLines(fp, out, Q);
    if (E && F) g_ApplyFlexibleSplit(*E, *F, fp, out, Q);
    g_MergeCloseGroupStitches(out, Q, (double)sp.bPatternMinStitch10);
    // The rows' long stitches first, their cuts shifted from row to row so that they do not line
    // up across the column; the pattern's own needle points stay. What is left is the rest.
    g_SplitLongRowStitchesStaggered(out, Q, (double)fp.bJumpMaxStitch10, (double)fp.bJumpLength10);
    g_SplitLongStitches(out, false, (double)fp.bJumpMaxStitch10, (double)fp.bJumpLength10);
}

void PatternShape(CList<dPOINT>& A, CList<dPOINT>& B, CList<dPOINT>& P1, CList<dPOINT>& P2, bool centric,
                  FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp, CList<STITCH_PT>& out) {
    CList<dPOINT> C, D;
    g_AppendDPointList(A, C, 1);
    g_AppendDPointList(B, D, 1);
    CRegionList regions;
    g_ApplyCornerCuts(A, B, region.bClosed, regions, fp);
    out.RemoveAll();
    if (regions.IsEmpty()) {
        g_FillSectionPattern(A, B, region, fp, sp, out);
        return;
    }
    if (regions.GetCount() == 1) {
        g_FillSectionPattern(regions.GetHead()->Side1, regions.GetHead()->Side2, region, fp, sp, out);
        return;
    }
    CList<STITCH_PT> T;
    g_SewColumnUnderlay(C, D, fp, region, sp, T);
    P1.RemoveAll();
    P2.RemoveAll();
    ColumnStitches col;
    g_SewRegionColumn(regions, region, fp, sp, sp.dPatternSpacing, 0, false, &P1, &P2, col);
    out.AddTail(&T);
    if (!fp.stLayer[0].bOn) out.AddTail(&col.K);
    const bool texture = centric && fp.stFlex.bOn && !fp.bCapCornerOn;
    PatternRows(col.M, col.L, col.N, texture ? &P1 : nullptr, texture ? &P2 : nullptr, fp, sp, out);
}

}  // namespace

void g_FillSectionPattern(CList<dPOINT>& side1, CList<dPOINT>& side2, FILL_REGION& region, FILL_PARAM& fp,
                          STITCH_PARAM& sp, CList<STITCH_PT>& out) {
    const double s = PatternSpacing(sp), p = g_PairingStep(fp, s);
    CList<dPOINT> PA, PB;
    g_PairSideSections(side1, side2, PA, PB, p);
    // The rows' needle points fall along bunched rungs at nearly the same places.
    g_DropBunchedRungs(PA, PB, kBunchedRungShare * p);
    g_StaggerFannedRungEnds(PA, PB, kBunchedRungShare * p);
    side1.RemoveAll();
    side2.RemoveAll();
    CList<dPOINT> E, F;
    g_AppendDPointList(PA, E, 1);
    g_AppendDPointList(PB, F, 1);
    CList<STITCH_PT> T;
    g_SewColumnUnderlay(PA, PB, fp, region, sp, T);
    g_ApplySideModifiers(PA, PB, fp, sp, s, kCompensationFirst);

    int R[4] = {-1, -1, -1, -1};
    CList<STITCH_PT> R1, R2, R3, R4;
    g_BuildTatamiCentrePath(PA, PB, region, sp.nCommon3, R1, R2, R, (double)(sp.nCommon1 / 10), sp.nCommon2 / 10.0);
    g_EmitSectionRows(PA, PB, sp, R, R3, R4);
    out.AddTail(fp.stLayer[0].bOn ? &T : &R1);
    const bool texture = fp.stFlex.bOn != 0;
    PatternRows(R3, R2, R4, texture ? &E : nullptr, texture ? &F : nullptr, fp, sp, out);
}

void g_FillCentricPattern(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                          CList<STITCH_PT>& out) {
    const double p = g_PairingStep(fp, PatternSpacing(sp));
    CList<dPOINT> A, B, P1, P2;
    g_BuildCentricSides(points, region, p, A, B, true);
    g_PairSideSections(A, B, P1, P2, p);
    PatternShape(A, B, P1, P2, true, region, fp, sp, out);
}

void g_FillTwainPattern(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                        CList<STITCH_PT>& out) {
    const double p = g_PairingStep(fp, PatternSpacing(sp));
    CList<dPOINT> A, B, P1, P2;
    g_PairTwoEdges(points, region, A, B);
    g_PairSideSections(A, B, P1, P2, p);
    PatternShape(A, B, P1, P2, false, region, fp, sp, out);
}

namespace {

[[maybe_unused]] const bool g_PatternInstalled = [] {
    FillRoutines& r = g_FillRoutines();
    r.centric[kFillPattern] = g_FillCentricPattern;
    r.twain[kFillPattern] = g_FillTwainPattern;
    return true;
}();

}  // namespace

}  // namespace tessaro
