/*
 * Builds stitch lists from paths and lines, measures them, and shrinks lists into a box. The run
 * builder turns a path into stitches with jumps on long segments, and the triple builder sews that
 * result again. For the box functions, one BoxFit is computed from the bounding rectangle and
 * applied to the points in place, so the caller has to pass the bounds of the list being fitted.
 */
#include "records/stitch_list_helpers.h"

#include "quorith/lines.h"
#include "quorith/numbers.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <vector>

namespace {

CStitchPos MakeStitch(int x, int y, BYTE kind) {
    CStitchPos s(x, y);
    s.nStitchKind = kind;
    return s;
}

// The tighter side decides the scale. A 400 x 100 rectangle in a 200 x 200 box gives g = min(0.5,
// 2) = 0.5, a size of 200 x 50 and offsets 0 and 75, so its bottom right corner lands on (200,
// 125).
struct BoxFit {
    double g = 1.0;
    int ox = 0;
    int oy = 0;
    int left = 0;
    int top = 0;

    BoxFit(int bw, int bh, const CRect& rc) : left(rc.left), top(rc.top) {
        const int w = rc.right - rc.left;
        const int h = rc.bottom - rc.top;
        if (bw < w || bh < h) {
            // A side without extent sets no limit (and is never divided by).
            const double gx = w > 0 ? (double)bw / w : DBL_MAX;
            const double gy = h > 0 ? (double)bh / h : DBL_MAX;
            g = std::min(gx, gy);
        }
        const int sw = g_FloatToInt(w * g);
        const int sh = g_FloatToInt(h * g);
        ox = (bw - sw) / 2;
        oy = (bh - sh) / 2;
    }
    template <class P>
    void Apply(P& p) const {
        const int x = g_FloatToInt(((double)p.x - left) * g + ox);
        const int y = g_FloatToInt(((double)p.y - top) * g + oy);
        p.x = x;
        p.y = y;
    }
};

template <class LIST>
void FitList(const BoxFit& fit, LIST& list) {
    for (POSITION pos = list.GetHeadPosition(); pos;) fit.Apply(list.GetNext(pos));
}

}  // namespace

void g_MakeManualRunStitches(CList<CTPoint, CTPoint>& path, int nLongest, int nPiece, CList<CStitchPos, CStitchPos>& out) {
    // Tested before RemoveAll, so out keeps its content when the exception is raised.
    if (path.IsEmpty()) AfxThrowInvalidArgException();
    out.RemoveAll();
    for (POSITION pos = path.GetHeadPosition(); pos;) {
        CTPoint p = path.GetNext(pos);
        out.AddTail(MakeStitch(p.x, p.y, p.nType == 9 ? 2 : 1));
        if (!pos) break;
        CTPoint q = path.GetAt(pos);
        const int e = g_FloatToInt(g_DistOfTwoPoint(p, q));
        // A piece length of -50 or less would divide by zero or less: no division then.
        if (e > nLongest + 10 && nPiece + 50 > 0) {
            // f pieces need f - 1 jumps. With nLongest 300 and nPiece 250, a segment of 1000 gives
            // f = 1000 / 300 + 1 = 4 and jumps at 250, 500 and 750.
            const int f = e / (nPiece + 50) + 1;
            for (int i = 1; i < f; ++i) {
                CTPoint m;
                g_GetLineInnerPoint(p, q, m, (double)i * e / f);
                out.AddTail(MakeStitch(m.x, m.y, 2));
            }
        }
    }
    out.GetHead().bFirst = 1;
    out.GetTail().bLast = 1;
}

void g_MakeManualTripleStitches(CList<CTPoint, CTPoint>& path, int nLongest, int nPiece,
                                CList<CStitchPos, CStitchPos>& out) {
    out.RemoveAll();
    CList<CStitchPos, CStitchPos> run;
    g_MakeManualRunStitches(path, nLongest, nPiece, run);
    // Each gap is sewn forward, back and forward: the pass for s adds s, the next stitch and s
    // again, and the following pass begins with that next stitch. Four run stitches become ten.
    for (POSITION pos = run.GetHeadPosition(); pos;) {
        const CStitchPos s = run.GetNext(pos);
        out.AddTail(s);
        if (pos) {
            out.AddTail(run.GetAt(pos));
            out.AddTail(s);
        }
    }
    out.GetHead().bFirst = 1;
    out.GetTail().bLast = 1;
}

void g_SplitLineToStitches(CList<CStitchPos, CStitchPos>& out, double dStep, CTPoint p1, CTPoint p2) {
    out.RemoveAll();
    const double s = 10 * dStep * 100.0;
    // A step below one design unit (or not a number) would make no sensible division.
    if (!(s >= 1.0)) return;
    const double d = g_DistOfTwoPoint(p1.x, p1.y, p2.x, p2.y);
    if (s > d) return;
    // With dStep 0.5, s is 500, so a line of 2000 gives n = 4 and stitches at 500, 1000 and 1500.
    // When n is 1 or less, out stays empty.
    const int n = g_FloatToInt(d / s);
    if (n <= 1) return;
    for (int i = 1; i < n; ++i) {
        CTPoint p = g_GetPointAt2(p1, p2, i * d / n);
        CStitchPos st(p.x, p.y);
        st.nStitchKind = 3;
        out.AddTail(st);
    }
}

CRect g_GetPointListRect(const CList<CStitchPos, CStitchPos>& stitches) {
    if (stitches.IsEmpty()) return CRect(0, 0, 0, 0);
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (POSITION pos = stitches.GetHeadPosition(); pos;) {
        const CStitchPos& s = stitches.GetNext(pos);
        l = std::min(l, s.x);
        t = std::min(t, s.y);
        r = std::max(r, s.x);
        b = std::max(b, s.y);
    }
    // Keeps the rectangle at least one unit wide and high, so a single stitch or a straight
    // vertical or horizontal run does not give an empty CRect.
    if (r == l) r = l + 1;
    if (b == t) b = t + 1;
    return CRect(l, t, r, b);
}

void g_FitPointsToBox(int nBoxWidth, int nBoxHeight, CRect rcBound, CList<CPoint, CPoint>& points) {
    FitList(BoxFit(nBoxWidth, nBoxHeight, rcBound), points);
}

void g_FitStitchesToBox(int nBoxWidth, int nBoxHeight, CRect rcBound, CList<CStitchPos, CStitchPos>& stitches) {
    FitList(BoxFit(nBoxWidth, nBoxHeight, rcBound), stitches);
}

void g_FitCTPointsToBox(int nBoxWidth, int nBoxHeight, CRect rcBound, CList<CTPoint, CTPoint>& points) {
    FitList(BoxFit(nBoxWidth, nBoxHeight, rcBound), points);
}

void g_FitSplitListToBox(int nBoxWidth, int nBoxHeight, CRect rcBound,
                         CTypedPtrList<CObList, CDefinedSplit*>& splits) {
    // One fit serves the whole list, so the splits keep their places relative to each other.
    const BoxFit fit(nBoxWidth, nBoxHeight, rcBound);
    for (POSITION pos = splits.GetHeadPosition(); pos;) {
        CDefinedSplit* s = splits.GetNext(pos);
        if (s) FitList(fit, s->m_listPoint);
    }
}
