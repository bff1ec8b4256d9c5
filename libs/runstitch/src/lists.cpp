// Copies, conversions and placements of point and stitch lists: motif stitches laid along a
// path, run paths turned into stitches, sequin points copied between figures.
#include "runstitch_internal.h"

#include <cmath>

namespace dravik {

// Source and target must be different lists: with two or more points in one shared list, the loop
// would keep meeting the points it has just added.
void g_AppendDPointListAll(const CList<dPOINT>& source, CList<dPOINT>& target) {
    for (POSITION pos = source.GetHeadPosition(); pos;) target.AddTail(source.GetNext(pos));
}

void g_DPointListToRunStitches(const CList<dPOINT>& source, CList<STITCH_PT>& target) {
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        const dPOINT& p = source.GetNext(pos);
        STITCH_PT s;
        s.x = p.x;
        s.y = p.y;
        s.nAttrCode = p.bSelect == 4 ? 5 : 0;  // a corner point stays recognisable as a stitch
        s.nMark = 1;
        target.AddTail(s);
    }
}

void g_CopySequinPtPoints(const SEQUIN_PT& source, SEQUIN_PT& target) {
    target.ptPrev = source.ptPrev;
    target.ptNext = source.ptNext;
    target.stitch = source.stitch;
}

// Scales about the origin and appends copies. The source stays unchanged, so a caller can scale it
// again from its original size.
void g_ScaleStitchList(const CList<STITCH_PT>& source, CList<STITCH_PT>& target, double f) {
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        STITCH_PT s = source.GetNext(pos);
        s.x *= f;
        s.y *= f;
        target.AddTail(s);
    }
}

// Unit direction of A to B; along x when the two points coincide.
static void SegmentDirection(const dPOINT& A, const dPOINT& B, double& c, double& s) {
    const double d = std::hypot(B.x - A.x, B.y - A.y);
    // Coinciding points would otherwise divide by zero; they leave the list unrotated.
    if (d > 1e-6) {
        c = (B.x - A.x) / d;
        s = (B.y - A.y) / d;
    } else {
        c = 1.0;
        s = 0.0;
    }
}

// Turns the stitches by the direction of A to B about the origin, then moves the origin to P. With
// A (0,0), B (0,10) and P (5,5), a stitch at (2,0) lands on (5,7).
void g_PlaceStitchListOnSegment(dPOINT A, dPOINT B, dPOINT P, const CList<STITCH_PT>& source,
                                CList<STITCH_PT>& target) {
    double c, s;
    SegmentDirection(A, B, c, s);
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        STITCH_PT st = source.GetNext(pos);
        // Both old coordinates are needed for the new y, after st.x has already been overwritten.
        const double x = st.x, y = st.y;
        st.x = c * x - s * y + P.x;
        st.y = s * x + c * y + P.y;
        target.AddTail(st);
    }
}

void g_PlaceDPointListOnSegment(dPOINT A, dPOINT B, dPOINT P, const CList<dPOINT>& source, CList<dPOINT>& target) {
    double c, s;
    SegmentDirection(A, B, c, s);
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        dPOINT p = source.GetNext(pos);
        const double x = p.x, y = p.y;
        p.x = c * x - s * y + P.x;
        p.y = s * x + c * y + P.y;
        target.AddTail(p);
    }
}

// Mirrors in place. A non-zero reverse also turns the order round: a figure sewn from x = 0 to 10
// and mirrored about x = 5 would run from 10 to 0, and reversing makes it run from 0 to 10 again.
void g_MirrorStitchList(CList<STITCH_PT>& list, int reverse, dPOINT L1, dPOINT L2) {
    CList<STITCH_PT> reversed;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        STITCH_PT& s = list.GetNext(pos);
        dPOINT m;
        g_MirrorPtAboutLine(L1, L2, dPOINT(s.x, s.y), m);
        s.x = m.x;
        s.y = m.y;
        if (reverse) reversed.AddHead(s);
    }
    if (reverse) {
        list.RemoveAll();
        list.AddTail(&reversed);
    }
}

// Scales to W by H, with the box's first x moved to 0 and its middle height to y = 0, so the path
// runs through the middle of the figure. For a box from (10,0) to (30,10) and W = H = 40, the
// point (30,10) becomes (40,20). An empty source adds nothing.
void g_FitStitchListToBox(const CList<STITCH_PT>& source, CList<STITCH_PT>& target, double W, double H) {
    if (source.IsEmpty()) return;
    dPOINT box[3];
    g_GetBoundBoxOfDPointList(source, box);
    const double x0 = box[0].x, y0 = box[0].y, x1 = box[1].x, y1 = box[1].y;
    const double w = x1 - x0, h = y1 - y0;
    // A figure with no extent in one direction keeps scale 1 there instead of dividing by zero.
    const double sx = std::fabs(w) < 1e-6 ? 1.0 : W / std::fabs(w);
    const double sy = std::fabs(h) < 1e-6 ? 1.0 : H / std::fabs(h);
    for (POSITION pos = source.GetHeadPosition(); pos;) {
        STITCH_PT s = source.GetNext(pos);
        s.x = (s.x - x0) * sx;
        s.y = (s.y - y0) * sy - (h / 2) * sy;
        target.AddTail(s);
    }
}

}  // namespace dravik
