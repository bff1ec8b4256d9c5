// The contour, E-stitch and straight-line handlers: the whole shape as one pair of sides handed to
// the kind's generator, without corner pieces. They add their stitches after what out holds.
#include <algorithm>
#include <cmath>
#include <vector>

#include "common/fillgeom.h"
#include "fill_dispatch.h"
#include "fill_kinds.h"
#include "fill_passes.h"
#include "row_pairing.h"
#include "section_stitches.h"
#include "side_lines.h"

namespace tessaro {

namespace {

// The paired sides of the whole shape at the step: from the centre line, or from the two edges.
void PairedSides(const CList<dPOINT>& points, FILL_REGION& region, bool centric, double step, CList<dPOINT>& P1,
                 CList<dPOINT>& P2) {
    CList<dPOINT> A, B;
    if (centric)
        g_BuildCentricSides(points, region, step, A, B, false);
    else
        g_PairTwoEdges(points, region, A, B);
    g_PairSideSections(A, B, P1, P2, step);
}

// A new first or last point on each list, the end pushed out by d along its last segment.
void ExtendEnds(CList<dPOINT>& L1, CList<dPOINT>& L2, const FILL_PARAM& fp) {
    const double d = fp.dCompensateValue * 10.0;
    const BYTE mode = fp.bCompensateType;
    auto extend = [d](CList<dPOINT>& L, bool head) {
        if (L.GetCount() < 2) return;
        POSITION pos = head ? L.GetHeadPosition() : L.GetTailPosition();
        const dPOINT end = L.GetAt(pos);
        if (head)
            L.GetNext(pos);
        else
            L.GetPrev(pos);
        dPOINT moved;
        g_ExtendSegmentEnd(L.GetAt(pos), end, d, moved);
        const dPOINT point(moved.x, moved.y);
        if (head)
            L.AddHead(point);
        else
            L.AddTail(point);
    };
    if (mode == 0 || mode == 1) {
        extend(L1, true);
        extend(L2, true);
    }
    if (mode == 0 || mode == 2) {
        extend(L1, false);
        extend(L2, false);
    }
}

void Contour(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp, CList<STITCH_PT>& out,
             bool centric) {
    const double p = sp.dContourSpacing * 10.0;
    const bool extend = fp.bCompensateOn && !(centric && region.bClosed);
    CList<dPOINT> P1, P2;
    if (centric) {
        PairedSides(points, region, true, p, P1, P2);
        if (extend) ExtendEnds(P1, P2, fp);
    } else {
        CList<dPOINT> A, B;
        g_PairTwoEdges(points, region, A, B);
        if (extend) ExtendEnds(A, B, fp);
        g_PairSideSections(A, B, P1, P2, p);
    }
    CList<STITCH_PT> list;
    g_CreateContourStitch(P1, P2, fp, sp, list);
    g_SplitLongStitches(list, false, (double)fp.bJumpMaxStitch10, (double)fp.bJumpLength10);
    out.AddTail(&list);
}

// True when p lies inside the polygon of the points of poly.
bool InsidePoints(const dPOINT& p, const CList<dPOINT>& poly) {
    std::vector<dPOINT> v;
    v.reserve((size_t)poly.GetCount() + 1);
    for (POSITION pos = poly.GetHeadPosition(); pos;) v.push_back(poly.GetNext(pos));
    if (v.size() < 3) return false;
    v.push_back(v.front());
    return g_IsPointInPolygonD(p.x, p.y, (int)v.size() - 1, v.data()) != 0;
}

void EStitch(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp, CList<STITCH_PT>& out,
             bool centric) {
    const double s = sp.dEStitchSpacing * 10.0, p = g_PairingStep(fp, s);
    CList<dPOINT> C, D;
    if (centric) {
        CList<dPOINT> A, B;
        g_BuildCentricSides(points, region, p, A, B, false);
        if (region.bClosed) {
            // Of two nested rings the outer one is sewn first.
            CList<dPOINT> A1, B1;
            g_PairSideSections(A, B, A1, B1, p);
            if (A1.IsEmpty()) return;
            const bool aInside = InsidePoints(A1.GetHead(), B1);
            g_AppendDPointList(aInside ? B1 : A1, C, 1);
            g_AppendDPointList(aInside ? A1 : B1, D, 1);
            // The ring comes round to its first rung: that row is sewn once, at the start.
            const double near = kBunchedRungShare * p;
            auto same = [&](const dPOINT& u, const dPOINT& v) { return std::hypot(u.x - v.x, u.y - v.y) < near; };
            if (C.GetCount() >= 3 && same(C.GetHead(), C.GetTail()) && same(D.GetHead(), D.GetTail())) {
                C.RemoveTail();
                D.RemoveTail();
            }
        } else {
            g_PairSideSections(B, A, C, D, p);
        }
    } else {
        CList<dPOINT> A, B;
        g_PairTwoEdges(points, region, A, B);
        g_PairSideSections(A, B, C, D, p);
    }
    // Each rung's first end is sewn twice (out and back): bunched rungs would punch one spot.
    g_DropBunchedRungs(C, D, kBunchedRungShare * p);
    // Rungs fanning from one spot would punch it twice each.
    g_StaggerFannedRungEnds(C, D, kBunchedRungShare * p);
    g_ApplySideModifiers(C, D, fp, sp, s, kEStitchModifiers);
    CList<STITCH_PT> list;
    g_CreateEStitchRows(C, D, sp.bEStitchRuns, list);
    // A prong across the shape is sewn in pieces, not jumped over.
    g_SplitLongStitches(list, false, (double)fp.bJumpMaxStitch10, (double)fp.bJumpLength10);
    out.AddTail(&list);
}

void Line(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp, CList<STITCH_PT>& out,
          bool centric) {
    const double p = sp.dLineSpacing * 10.0;
    CList<dPOINT> A, B;
    PairedSides(points, region, centric, p, A, B);
    g_DropBunchedRungs(A, B, kBunchedRungShare * p);
    g_StaggerFannedRungEnds(A, B, kBunchedRungShare * p);
    int R[4] = {-1, -1, -1, -1};
    CList<STITCH_PT> R1, R2, R3, R4;
    g_BuildStraightCentrePath(A, B, region, R1, R2, R, (double)(sp.nCommon1 / 10));
    g_CreateStraightLineStitch(R, R3, R4, (double)sp.bLineStitchLen10, A, B);
    CList<STITCH_PT> list;
    list.AddTail(&R1);
    list.AddTail(&R3);
    list.AddTail(&R2);
    list.AddTail(&R4);
    // A stitch length above the longest stitch (a smaller longest stitch, or a length stored
    // above it) is sewn in even pieces, whichever way the shape was drawn; pieces cut at the jump
    // length would still be too long where that is the larger.
    const double longest = fp.bJumpMaxStitch10, piece = fp.bJumpLength10;
    g_SplitLongStitches(list, false, longest, longest > 0 ? std::min(longest, piece) : piece);
    out.AddTail(&list);
}

}  // namespace

void g_FillCentricContour(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                          CList<STITCH_PT>& out) {
    Contour(points, region, fp, sp, out, true);
}
void g_FillTwainContour(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                        CList<STITCH_PT>& out) {
    Contour(points, region, fp, sp, out, false);
}
void g_FillCentricEStitch(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                          CList<STITCH_PT>& out) {
    EStitch(points, region, fp, sp, out, true);
}
void g_FillTwainEStitch(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                        CList<STITCH_PT>& out) {
    EStitch(points, region, fp, sp, out, false);
}
void g_FillCentricLine(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                       CList<STITCH_PT>& out) {
    Line(points, region, fp, sp, out, true);
}
void g_FillTwainLine(CList<dPOINT>& points, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                     CList<STITCH_PT>& out) {
    Line(points, region, fp, sp, out, false);
}

namespace {

[[maybe_unused]] const bool g_LinesInstalled = [] {
    FillRoutines& r = g_FillRoutines();
    r.centric[kFillContour] = g_FillCentricContour;
    r.twain[kFillContour] = g_FillTwainContour;
    r.centric[kFillEStitch] = g_FillCentricEStitch;
    r.twain[kFillEStitch] = g_FillTwainEStitch;
    r.centric[kFillLine] = g_FillCentricLine;
    r.twain[kFillLine] = g_FillTwainLine;
    return true;
}();

}  // namespace

}  // namespace tessaro
