// The motif run: a small stitch figure repeated along the path, one copy per step, each scaled to
// the set width and height, turned to the path's direction there, mirrored or graded as set, and
// joined to the copy before it.
#include "runstitch_internal.h"

#include <cmath>
#include <vector>

namespace dravik {

static double Dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }

// Divides gaps longer than maxLen into equal parts, changing the list in place. An unusable maxLen
// leaves it as it is.
void g_SplitLongMotifStitches(CList<STITCH_PT>& motif, double maxLen) {
    if (!UsableLength(maxLen)) return;
    POSITION pos = motif.GetHeadPosition();
    while (pos) {
        const POSITION at = pos;
        const STITCH_PT P = motif.GetNext(pos);
        if (!pos) break;
        const STITCH_PT Q = motif.GetAt(pos);
        const double l = Dist(P.x, P.y, Q.x, Q.y);
        if (!(l > maxLen) || !std::isfinite(l)) continue;
        // A gap of 25 with a maximum of 10 gives n = 3, so two stitches are inserted. An exact
        // multiple also gets the extra part: 20 gives 3, not 2.
        const double n = std::trunc(l / maxLen) + 1;
        POSITION after = at;
        for (double i = 1; i < n; ++i) {
            STITCH_PT s(P.x + (Q.x - P.x) * i / n, P.y + (Q.y - P.y) * i / n, 0, 1);
            // Moving after along keeps the new stitches in sewing order; pos already stands on Q,
            // so they are not visited again.
            after = motif.InsertAfter(after, s);
        }
    }
}

// Fills jumps with the points strictly between A and B; the ends are not repeated. It stays empty
// when the distance rounds to one unit or less, which Append takes as a sign to look for a short
// gap.
void g_BuildMotifJump(const STITCH_PT& A, const STITCH_PT& B, const FILL_PARAM& fp, CList<STITCH_PT>& jumps) {
    const double d = Dist(A.x, A.y, B.x, B.y);
    double unit, m = d;
    if (fp.bJumpStepMode) {
        unit = fp.bPresetShortJump10;
    } else {
        unit = fp.bPresetSplitRef10;
        if (fp.bSplitMeasure) m = std::max(std::fabs(A.x - B.x), std::fabs(A.y - B.y));
    }
    if (!UsableLength(unit) || !std::isfinite(m)) return;
    // Rounds to the nearest count: a distance of 25 with a unit of 10 gives 3 parts and two jumps,
    // while 14 gives 1 part and none.
    const double n = std::trunc(m / unit + 0.5);
    for (double i = 1; i < n; ++i) {
        STITCH_PT s(A.x + (B.x - A.x) * i / n, A.y + (B.y - A.y) * i / n, 3, fp.bJumpStepMode ? 1 : 2);
        s.nCount = A.nCount;
        jumps.AddTail(s);
    }
}

namespace {

// The copies of one motif along the anchors.
struct MotifPlacer {
    explicit MotifPlacer(const FILL_PARAM& f) : fp(f) {}
    const FILL_PARAM& fp;
    CList<STITCH_PT> M;  // the prepared motif, arranged
    double S = 0.0;
    double cx = 0.0, cy = 0.0;
    BYTE firework = 0;
    CList<STITCH_PT> B;  // the base copy
    double lastStep = 0.0;

    // In firework mode the base copy follows the distance between anchors: a step of 15 at a
    // spacing of 10 scales it by 1.5. It is rebuilt from M, not from B, so factors do not pile up
    // from copy to copy.
    void Scale(double step) {
        if (firework != 1 || !(std::fabs(step - lastStep) > 1e-6)) return;
        double f = step / S;
        // Written as a negated comparison so that a NaN factor also falls back to 1.
        if (!(f >= 1e-6)) f = 1.0;
        B.RemoveAll();
        g_ScaleStitchList(M, B, f);
        lastStep = step;
    }

    void MirrorH(CList<STITCH_PT>& list) const { g_MirrorStitchList(list, 0, dPOINT(0, cy), dPOINT(1, cy)); }
    // The left-right mirror passes 1 for reverse so that the stitch order turns with the shape;
    // MirrorH keeps the order.
    void MirrorY(CList<STITCH_PT>& list) const { g_MirrorStitchList(list, 1, dPOINT(cx, 0), dPOINT(cx, 1)); }

    void Append(const dPOINT& A, const dPOINT& N, const CList<STITCH_PT>& copy, CList<STITCH_PT>& out) const {
        CList<STITCH_PT> placed;
        g_PlaceStitchListOnSegment(A, N, A, copy, placed);
        if (!out.IsEmpty() && !placed.IsEmpty()) {
            const STITCH_PT last = out.GetTail(), first = placed.GetHead();
            CList<STITCH_PT> jumps;
            g_BuildMotifJump(last, first, fp, jumps);
            // With no jumps and a gap below the minimum, the previous copy's last stitch gives way
            // to the first of this one, avoiding a tiny stitch at the join.
            if (!jumps.IsEmpty()) out.AddTail(&jumps);
            else if (Dist(last.x, last.y, first.x, first.y) < fp.bPresetMin10) out.RemoveTail();
        }
        out.AddTail(&placed);
    }
};

}  // namespace

// The copies from anchor to anchor; copies are counted from 0 with keep first, else from 1, and
// the odd ones are mirrored in the alternate arrangements.
static void PlaceMotifCopies(const std::vector<dPOINT>& anchors, MotifPlacer& pl, BYTE arrangeH, BYTE arrangeY,
                             BYTE keepFirst, BYTE keepLast, CList<STITCH_PT>& out) {
    // Arrangement 1 mirrors M itself, before the base copy is taken, so copies that Scale rebuilds
    // later are mirrored too.
    if (arrangeH == 1) pl.MirrorH(pl.M);
    if (arrangeY == 1) pl.MirrorY(pl.M);
    pl.B.RemoveAll();
    pl.B.AddTail(&pl.M);

    int count = keepFirst ? 0 : 1;
    for (size_t k = 0; k + 1 < anchors.size(); ++k) {
        // Five anchors make four copies, or three without keep last. The test on out keeps a path
        // with room for one copy from ending up bare.
        if (k + 2 == anchors.size() && !keepLast && !out.IsEmpty()) break;
        const dPOINT &A = anchors[k], &N = anchors[k + 1];
        pl.Scale(Dist(A.x, A.y, N.x, N.y));
        if ((arrangeH == 2 || arrangeY == 2) && count % 2 == 1) {
            CList<STITCH_PT> C;
            // Mirroring works on a separate list because B is reused for the following copies.
            C.AddTail(&pl.B);
            if (arrangeH == 2) pl.MirrorH(C);
            if (arrangeY == 2) pl.MirrorY(C);
            pl.Append(A, N, C, out);
        } else {
            pl.Append(A, N, pl.B, out);
        }
        ++count;
    }
    if (out.IsEmpty() && anchors.size() >= 2) {
        pl.Scale(Dist(anchors[0].x, anchors[0].y, anchors[1].x, anchors[1].y));
        pl.Append(anchors[0], anchors[1], pl.B, out);
    }
}

void g_PlaceMotifsAlongPath(const CList<dPOINT>& prepared, const STITCH_PARAM& sp, const FILL_PARAM& fp,
                            CList<STITCH_PT>& out) {
    const double W = sp.dMotifRunWidth * 10, H = sp.dMotifRunHeight * 10, S = sp.dMotifRunSpacing;
    if (!UsableLength(S) || sp.lstMotifRunStitches.IsEmpty()) return;
    const double gap = sp.dMotifRunDensity * S;

    MotifPlacer pl(fp);
    pl.S = S;
    pl.firework = sp.bMotifRunFirework;
    g_FitStitchListToBox(sp.lstMotifRunStitches, pl.M, W, H);
    // Splitting follows the fitting so that gaps are measured at the set size, and the box below
    // then gives the centre lines for mirroring.
    g_SplitLongMotifStitches(pl.M, fp.bPresetMax10);
    dPOINT box[3];
    g_GetBoundBoxOfDPointList(pl.M, box);
    pl.cx = box[2].x;
    pl.cy = box[2].y;

    CList<dPOINT> anchors;
    g_ResamplePathGraded(prepared, gap, S, sp.bMotifRunDensityType, anchors);
    PlaceMotifCopies(ToVector(anchors), pl, sp.bMotifRunArrangeH, sp.bMotifRunArrangeV, sp.bMotifRunKeepFirst,
                     sp.bMotifRunKeepLast, out);
}

void g_CreateMotifRun(const CList<dPOINT>& path, BYTE closed, dPOINT start, dPOINT end, const FILL_PARAM& fp,
                      const STITCH_PARAM& sp, CList<STITCH_PT>& out) {
    if (path.IsEmpty()) return;
    CList<dPOINT> prepared;
    g_PrepareOutlinePath(path, closed, start, end, prepared);
    // A list of its own matters here: the placement joins its first copy to the tail of a
    // non-empty list and tests for emptiness, so stitches already in out would change the result.
    CList<STITCH_PT> stitches;
    g_PlaceMotifsAlongPath(prepared, sp, fp, stitches);
    g_AddTravelStitches(stitches, closed, start, end);
    out.AddTail(&stitches);
}

}  // namespace dravik
