// The satin handlers, which also sew the grid and motif fills of centre-input and two-edge shapes:
// rows across the column at the satin spacing, cut into pieces at the corners the user asked for.
#include "common/fillgeom.h"
#include "fill_dispatch.h"
#include "fill_kinds.h"
#include "fill_passes.h"
#include "flexible_split.h"
#include "row_groups.h"
#include "row_pairing.h"

namespace tessaro {

namespace {

double SatinSpacing(const STITCH_PARAM& sp) { return sp.dSatinSpacing * 10.0; }

// The passes after the rows: auto split, user split, texture with its clean-up, repeat, long
// stitches.
void SatinPostPasses(const CList<dPOINT>& E, const CList<dPOINT>& F, bool texture, const FILL_PARAM& fp,
                     const STITCH_PARAM& sp, CList<STITCH_PT>& out, CList<GROUP_INFO>& Q) {
    if (sp.bSatinAutoSplit)
        g_SplitLongRowsStaggered(out, Q, sp.nSatinSplitLen / 100.0 * 10.0, sp.nSatinMinStitch / 100.0 * 10.0);
    if (fp.bUserSplitOn) g_SplitRowGroupsAtLines(fp, out, Q);
    if (texture) {
        g_ApplyFlexibleSplit(E, F, fp, out, Q);
        g_DropShortGroupStitches(out, Q, (double)sp.bVariantGap10);
    }
    if (sp.bSatinRepeat > 1) g_RepeatStitchGroups(out, Q, sp.bSatinInterval, sp.bSatinRepeat);
    // The pieces of a long row sew it; only a jump cut in pieces stays a jump.
    g_SplitLongStitches(out, false, (double)fp.bJumpMaxStitch10, (double)fp.bJumpLength10);
}

// The column cut into two or more pieces. E and F are the texture's sides, or null to gather the
// pieces' own sides.
void SatinColumn(CRegionList& regions, const CList<dPOINT>& C, const CList<dPOINT>& D, const CList<dPOINT>* E0,
                 const CList<dPOINT>* F0, bool texture, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                 CList<STITCH_PT>& out) {
    CList<STITCH_PT> T;
    g_SewColumnUnderlay(C, D, fp, region, sp, T);
    CList<dPOINT> E, F;
    ColumnStitches col;
    g_SewRegionColumn(regions, region, fp, sp, sp.dSatinSpacing, 0, true, E0 ? nullptr : &E, F0 ? nullptr : &F,
                      col);
    out.AddTail(&T);
    if (!fp.stLayer[0].bOn) out.AddTail(&col.K);
    CList<GROUP_INFO> Q;
    out.AddTail(&col.M);
    g_AddPlainRowGroups(out, Q, 0);
    out.AddTail(&col.L);
    out.AddTail(&col.N);
    g_AddPlainRowGroups(out, Q, 1);
    SatinPostPasses(E0 ? *E0 : E, F0 ? *F0 : F, texture, fp, sp, out, Q);
}

}  // namespace

void g_FillSectionDefault(CList<dPOINT>& side1, CList<dPOINT>& side2, FILL_REGION& region, FILL_PARAM& fp,
                          STITCH_PARAM& sp, CList<STITCH_PT>& out) {
    const double s = SatinSpacing(sp), p = g_PairingStep(fp, s);
    CList<dPOINT> PA, PB;
    g_PairSideSections(side1, side2, PA, PB, p);
    CList<dPOINT> E, F;
    g_AppendDPointList(PA, E, 1);
    g_AppendDPointList(PB, F, 1);
    CList<STITCH_PT> T;
    g_SewColumnUnderlay(side1, side2, fp, region, sp, T);
    g_ApplySideModifiers(PA, PB, fp, sp, s, kGradientFirst);

    int R[4] = {-1, -1, -1, -1};
    CList<STITCH_PT> R1, R2, R3, R4;
    g_BuildSectionCentrePath(E, F, region.bClosed, sp.nCommon3, fp.bSawtoothOn, fp.bSawtoothSides, R1, R2, R,
                             region.ptStart, region.ptEnd, (double)(sp.nCommon1 / 10), sp.nCommon2 / 10.0);
    g_EmitSectionRows(PA, PB, sp, R, R3, R4);
    if (!R2.IsEmpty() && !R3.IsEmpty()) {
        const STITCH_PT &a = R2.GetHead(), &b = R3.GetTail();
        if (g_DistOfTwoPtFill(a.x, a.y, b.x, b.y) < kFillEps) R2.RemoveHead();
    }
    out.AddTail(fp.stLayer[0].bOn ? &T : &R1);
    CList<GROUP_INFO> Q;
    out.AddTail(&R3);
    g_AddPlainRowGroups(out, Q, 0);
    out.AddTail(&R2);
    out.AddTail(&R4);
    g_AddPlainRowGroups(out, Q, 1);
    SatinPostPasses(E, F, fp.stFlex.bOn != 0, fp, sp, out, Q);
}

void g_FillCentricDefault(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                          CList<STITCH_PT>& out) {
    const double p = g_PairingStep(fp, SatinSpacing(sp));
    CList<dPOINT> A, B;
    g_BuildCentricSides(points, region, p, A, B, true);
    CList<dPOINT> C, D;
    g_AppendDPointList(A, C, 1);
    g_AppendDPointList(B, D, 1);
    CRegionList regions;
    g_ApplyCornerCuts(A, B, region.bClosed, regions, fp);
    out.RemoveAll();
    if (regions.GetCount() < 2) {
        if (regions.IsEmpty())
            g_FillSectionDefault(A, B, region, fp, sp, out);
        else
            g_FillSectionDefault(regions.GetHead()->Side1, regions.GetHead()->Side2, region, fp, sp, out);
        return;
    }
    SatinColumn(regions, C, D, nullptr, nullptr, fp.stFlex.bOn && !fp.bCapCornerOn, region, fp, sp, out);
}

void g_FillTwainDefault(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                        CList<STITCH_PT>& out) {
    const double p = g_PairingStep(fp, SatinSpacing(sp));
    CList<dPOINT> A, B;
    g_PairTwoEdges(points, region, A, B);
    CList<dPOINT> C, D, E0, F0;
    g_AppendDPointList(A, C, 1);
    g_AppendDPointList(B, D, 1);
    g_PairSideSections(A, B, E0, F0, p);
    // Overlap corners are not made on two edges; the switch is cleared for this call only.
    const BYTE overlap = fp.bOverlapCornerOn;
    fp.bOverlapCornerOn = 0;
    CRegionList regions;
    try {
        g_ApplyCornerCuts(A, B, region.bClosed, regions, fp);
    } catch (...) {
        fp.bOverlapCornerOn = overlap;
        throw;
    }
    fp.bOverlapCornerOn = overlap;
    out.RemoveAll();
    if (regions.GetCount() < 2) {
        if (regions.IsEmpty())
            g_FillSectionDefault(A, B, region, fp, sp, out);
        else
            g_FillSectionDefault(regions.GetHead()->Side1, regions.GetHead()->Side2, region, fp, sp, out);
        return;
    }
    SatinColumn(regions, C, D, &E0, &F0, fp.stFlex.bOn != 0, region, fp, sp, out);
}

namespace {

[[maybe_unused]] const bool g_SatinInstalled = [] {
    FillRoutines& r = g_FillRoutines();
    r.centric[kFillDefault] = g_FillCentricDefault;
    r.twain[kFillDefault] = g_FillTwainDefault;
    return true;
}();

}  // namespace

}  // namespace tessaro
