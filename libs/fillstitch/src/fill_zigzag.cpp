// The zigzag handlers: the sides paired point by point with the second side half a row ahead, so
// the needle zigzags across; mitred corners on the sides, a wave mode, rows repeated in place.
#include "common/fillgeom.h"
#include "fill_dispatch.h"
#include "fill_kinds.h"
#include "fill_passes.h"
#include "flexible_split.h"
#include "row_groups.h"
#include "row_pairing.h"

namespace tessaro {

namespace {

double ZigzagSpacing(const STITCH_PARAM& sp) { return sp.dZigzagSpacing * 10.0; }

// Rows are marked only for the passes that read the marks.
bool NeedsRowMarks(const FILL_PARAM& fp) { return fp.stFlex.bOn || fp.bUserSplitOn; }

void Repeat(CList<STITCH_PT>& rows, const STITCH_PARAM& sp) {
    if (sp.bZigzagRepeat > 1) g_RepeatEveryStitchSegment(rows, sp.bZigzagRepeat);
}

void ZigzagPostPasses(const CList<dPOINT>& E, const CList<dPOINT>& F, bool texture, const FILL_PARAM& fp,
                      const STITCH_PARAM& sp, CList<STITCH_PT>& out, CList<GROUP_INFO>& Q) {
    if (fp.bUserSplitOn) g_SplitRowGroupsAtLines(fp, out, Q);
    if (texture) {
        g_ApplyFlexibleSplit(E, F, fp, out, Q);
        g_DropShortGroupStitches(out, Q, (double)sp.bVariantGap10);
    }
    // A row longer than the longest stitch is cut into shorter stitches that sew it: jumps there
    // would leave the shape bare, and three in a row make the machine cut the thread.
    g_SplitLongStitches(out, false, (double)fp.bJumpMaxStitch10, (double)fp.bJumpLength10);
}

// One section from its paired sides: U1 and U2 are the sides the underlay is made from, P0 the
// first point of the second side.
void SewZigzagPairs(CList<dPOINT>& PA, CList<dPOINT>& PB, const dPOINT& P0, const CList<dPOINT>& U1,
                    const CList<dPOINT>& U2, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                    CList<STITCH_PT>& out) {
    const double s = ZigzagSpacing(sp);
    CList<dPOINT> E, F;
    g_AppendDPointList(PA, E, 1);
    g_AppendDPointList(PB, F, 1);
    CList<STITCH_PT> T;
    g_SewColumnUnderlay(U1, U2, fp, region, sp, T, true);
    g_ApplySideModifiers(PA, PB, fp, sp, s, kCompensationFirst);

    int R[4] = {-1, -1, -1, -1};
    CList<STITCH_PT> R1, R2, R3, R4;
    g_BuildZigzagCentrePath(PA, PB, region.bClosed, sp.nCommon3, R, R1, R2, P0, region.ptStart, region.ptEnd,
                            (double)(sp.nCommon1 / 10), sp.nCommon2 / 10.0);
    g_EmitZigzagSectionRows(PA, PB, sp, R, R3, R4);
    Repeat(R3, sp);
    Repeat(R4, sp);

    const bool mark = NeedsRowMarks(fp);
    CList<GROUP_INFO> Q;
    out.AddTail(fp.stLayer[0].bOn ? &T : &R1);
    out.AddTail(&R3);
    if (mark) g_AddPlainRowGroups(out, Q, 0);
    out.AddTail(&R2);
    out.AddTail(&R4);
    if (mark) g_AddPlainRowGroups(out, Q, 1);
    ZigzagPostPasses(E, F, fp.stFlex.bOn != 0, fp, sp, out, Q);
}

void MitreSides(CList<dPOINT>& S1, CList<dPOINT>& S2, const FILL_PARAM& fp) {
    if (fp.bMitreCornerOn) g_MitreSharpCornerPairs(S1, S2, fp.dMitreAngle, fp.dMitreOverlap * 10.0);
}

}  // namespace

void g_FillSectionZigzag(CList<dPOINT>& side1, CList<dPOINT>& side2, FILL_REGION& region, FILL_PARAM& fp,
                         STITCH_PARAM& sp, CList<STITCH_PT>& out) {
    const double p = g_PairingStep(fp, ZigzagSpacing(sp));
    MitreSides(side1, side2, fp);
    // A section with an empty side has no rows to sew.
    if (side1.IsEmpty() || side2.IsEmpty()) return;
    CList<dPOINT> PA, PB;
    g_PairSidesForZigzag(side1, side2, PA, PB, p);
    SewZigzagPairs(PA, PB, side2.GetHead(), side1, side2, region, fp, sp, out);
}

void g_FillCentricZigzag(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                         CList<STITCH_PT>& out) {
    const double p = g_PairingStep(fp, ZigzagSpacing(sp));
    CList<dPOINT> A, B;
    g_BuildCentricSides(points, region, p, A, B, true);
    CList<dPOINT> C, D;
    g_AppendDPointList(A, C, 1);
    g_AppendDPointList(B, D, 1);
    if (sp.bZigzagWave) {
        CList<dPOINT> P, Q;
        g_PairSideSections(A, B, P, Q, p);
        g_BuildZigzagWavePasses(P, Q, sp, out);
        return;
    }
    CRegionList regions;
    g_ApplyCornerCuts(A, B, region.bClosed, regions, fp);
    out.RemoveAll();
    if (regions.GetCount() < 2) {
        if (regions.IsEmpty())
            g_FillSectionZigzag(A, B, region, fp, sp, out);
        else
            g_FillSectionZigzag(regions.GetHead()->Side1, regions.GetHead()->Side2, region, fp, sp, out);
        return;
    }

    CList<STITCH_PT> T;
    g_SewColumnUnderlay(C, D, fp, region, sp, T);
    CList<dPOINT> E, F;
    ColumnStitches col;
    g_SewRegionColumn(regions, region, fp, sp, sp.dZigzagSpacing, 1, true, &E, &F, col);
    Repeat(col.M, sp);
    Repeat(col.N, sp);
    out.AddTail(&T);
    if (!fp.stLayer[0].bOn) out.AddTail(&col.K);
    const bool mark = NeedsRowMarks(fp);
    CList<GROUP_INFO> Q;
    out.AddTail(&col.M);
    if (mark) g_AddPlainRowGroups(out, Q, 0);
    out.AddTail(&col.L);
    out.AddTail(&col.N);
    if (mark) g_AddPlainRowGroups(out, Q, 1);
    ZigzagPostPasses(E, F, fp.stFlex.bOn && !fp.bCapCornerOn, fp, sp, out, Q);
}

void g_FillTwainZigzag(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                       CList<STITCH_PT>& out) {
    if (points.IsEmpty()) return;
    const double p = g_PairingStep(fp, ZigzagSpacing(sp));
    CList<dPOINT> E1, E2;
    g_PairTwoEdges(points, region, E1, E2);
    MitreSides(E1, E2, fp);
    CList<dPOINT> W1, W2, PA, PB;
    g_PairSideSections(E1, E2, W1, W2, 4.0);
    g_PairSidesForZigzag(E1, E2, PA, PB, p);
    if (sp.bZigzagWave) {
        g_BuildZigzagWavePasses(PA, PB, sp, out);
        return;
    }
    if (E2.IsEmpty()) return;
    SewZigzagPairs(PA, PB, E2.GetHead(), W1, W2, region, fp, sp, out);
}

namespace {

[[maybe_unused]] const bool g_ZigzagInstalled = [] {
    FillRoutines& r = g_FillRoutines();
    r.centric[kFillZigzag] = g_FillCentricZigzag;
    r.twain[kFillZigzag] = g_FillTwainZigzag;
    return true;
}();

}  // namespace

}  // namespace tessaro
