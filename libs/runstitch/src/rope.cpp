// The rope: a chain of slanted stitches along the path, one per spacing, each crossing the path at
// the middle of its piece. The single rope lays one stroke per piece, the multi rope offset copies
// of it side by side.
#include "runstitch_internal.h"

#include <cmath>
#include <vector>

namespace dravik {

// Fills out with two parallel copies of the segment, both running from a to b: 0 and 1 to the
// right of travel, 2 and 3 to the left. The sign of distance has no effect. For (0,0) to (10,0)
// and distance 2, the right copy lies at y = -2 and the left at y = 2.
void g_OffsetSegmentBothSides(const dPOINT& a, const dPOINT& b, double distance, dPOINT out[4]) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::hypot(dx, dy);
    // Without a direction there is no normal to divide out, so both copies are the segment itself.
    if (len < 1e-6) {
        out[0] = out[2] = a;
        out[1] = out[3] = b;
        return;
    }
    // The left normal: the side that a to b turns to counter-clockwise.
    const double d = std::fabs(distance);
    const double nx = -dy / len * d, ny = dx / len * d;
    out[0] = dPOINT(a.x - nx, a.y - ny);
    out[1] = dPOINT(b.x - nx, b.y - ny);
    out[2] = dPOINT(a.x + nx, a.y + ny);
    out[3] = dPOINT(b.x + nx, b.y + ny);
}

// The slanted stitch A1 to A2 of the piece P to Q: through the piece's middle, turned by the angle
// a from the path, 2 x half long.
static void SlantedStitch(const dPOINT& P, const dPOINT& Q, double a, double half, dPOINT& A1, dPOINT& A2) {
    const dPOINT M((P.x + Q.x) / 2, (P.y + Q.y) / 2);
    const double d = std::hypot(Q.x - M.x, Q.y - M.y);
    double vx = 0.0, vy = 0.0;
    // On a piece without length the vector stays zero, and A1 and A2 both end up on the middle
    // point.
    if (d >= 1e-6) {
        vx = (Q.x - M.x) * half / d;
        vy = (Q.y - M.y) * half / d;
    }
    const double c = std::cos(a), s = std::sin(a);
    // This turns the vector by -a, so A1 lies to the right of travel and A2, its mirror through M,
    // to the left. For (0,0) to (10,0), 90 degrees and half 3, they are (5,-3) and (5,3).
    A1 = dPOINT(M.x + vx * c + vy * s, M.y - vx * s + vy * c);
    const double e = std::hypot(A1.x - M.x, A1.y - M.y);
    A2 = A1;
    if (e >= 1e-6) {
        A2.x = A1.x + (M.x - A1.x) * 2 * half / e;
        A2.y = A1.y + (M.y - A1.y) * 2 * half / e;
    }
}

static dPOINT Unmarked(const dPOINT& p) { return dPOINT(p.x, p.y); }

// Lays one slanted stitch per piece between the first and last points of T. The thread gets from
// one slant to the next by the stitch from A2 to the following A1.
static void BuildSingleRope(const std::vector<dPOINT>& T, CList<dPOINT>& R, double a, double half) {
    R.AddTail(T.front());
    for (size_t i = 0; i + 1 < T.size(); ++i) {
        dPOINT A1, A2;
        SlantedStitch(T[i], T[i + 1], a, half, A1, A2);
        if (i == 0) {
            A1.bSelect = T.front().bSelect;
            A1.nType = T.front().nType;
        }
        R.AddTail(A1);
        R.AddTail(A2);
    }
    R.AddTail(T.back());
}

// Lays n copies of each slant, spaced thickness / (n - 1) apart. n must be at least 2, or the
// division for r fails; the caller sends smaller kinds to the single rope.
static void BuildMultiRope(CList<dPOINT>& R, double half, double thickness, const std::vector<dPOINT>& T, int n,
                           double a) {
    const double r = thickness / (2 * n - 2);
    R.AddTail(T.front());
    for (size_t i = 0; i + 1 < T.size(); ++i) {
        dPOINT A1, A2, side[4];
        SlantedStitch(T[i], T[i + 1], a, half, A1, A2);
        g_OffsetSegmentBothSides(A1, A2, r, side);
        dPOINT first = side[0];
        first.bSelect = T.front().bSelect;
        first.nType = T.front().nType;
        R.AddTail(first);
        R.AddTail(Unmarked(side[1]));
        R.AddTail(Unmarked(side[2]));
        R.AddTail(Unmarked(side[3]));
        // The first two copies lie r to either side of the slant and the others go on to the left
        // alone, at 3r, 5r and so on. With n = 3 and thickness 12, r is 3 and the copies lie at
        // -3, 3 and 9, which spans 12.
        for (int k = 3; k < 2 * n - 1; k += 2) {
            g_OffsetSegmentBothSides(A1, A2, k * r, side);
            R.AddTail(Unmarked(side[2]));
            R.AddTail(Unmarked(side[3]));
        }
    }
    R.AddTail(T.back());
}

void g_BuildRopeStitches(const CList<dPOINT>& points, const STITCH_PARAM& sp, CList<dPOINT>& rope) {
    if (points.IsEmpty()) return;
    double degrees = sp.dRopeAngle;
    // The panel offers 15 to 165 degrees; beyond 0 to 180 the slant would have no length.
    if (!(degrees > 0.0)) degrees = 15.0;
    else if (degrees >= 180.0) degrees = 165.0;
    const double a = degrees * kPi / 180;
    // Dividing by the sine makes the slant span the rope thickness across the path whatever the
    // angle: thickness 10 at 30 degrees gives half 10, a stitch 20 long that reaches 10 across.
    const double half = sp.dRopeThickness / std::sin(a) * 0.5;
    const std::vector<dPOINT> T = ToVector(points);
    if (sp.bRopeKind <= 1) BuildSingleRope(T, rope, a, half);
    else BuildMultiRope(rope, half, sp.dRopeGroupThickness, T, sp.bRopeKind, a);
}

// Cuts the path at its nodes and builds the rope for each section separately, so the spacing
// starts anew there and no slant is centred on a chord across a corner.
void g_BuildRopeSections(const CList<dPOINT>& prepared, BYTE closed, const STITCH_PARAM& sp, CList<dPOINT>& rope) {
    const std::vector<dPOINT> Q = ToVector(prepared);
    size_t i = 0;
    while (i < Q.size()) {
        const dPOINT& p = Q[i];
        CList<dPOINT> section;
        size_t next = i + 1;
        bool lastSection = false;
        if (p.nType != 0) {
            if (i + 1 >= Q.size()) break;
            CList<dPOINT> chain;
            chain.AddTail(p);
            bool ended = false;
            for (next = i + 1; next < Q.size(); ++next) {
                chain.AddTail(Q[next]);
                if (Q[next].nType == 0 || Q[next].nType == 1) {
                    ended = true;
                    break;
                }
            }
            if (!ended) {
                // The points ran out before a node ended the chain, so on a closed path the first
                // point serves as the end of the last curve.
                if (closed) chain.AddTail(Q.front());
                lastSection = true;
            }
            g_FlattenBezierChain(chain, section);
        } else {
            dPOINT s;
            if (i + 1 < Q.size()) {
                s = Q[i + 1];
            } else if (closed) {
                s = Q.front();
                lastSection = true;
            } else {
                break;
            }
            section.AddTail(dPOINT(p.x, p.y, 0, p.bSelect));
            section.AddTail(s);
        }
        if (!rope.IsEmpty()) rope.RemoveTail();  // the section begins where the last one ended
        CList<dPOINT> T;
        g_ResampleSectionByStep(section, sp.dRopeSpacing, T);
        g_BuildRopeStitches(T, sp, rope);
        if (lastSection) break;
        i = next;
    }
}

// The closed flag is used at three stages: to turn the ring, to build its last section and to
// choose the way of the travel stitches. Those come last because they retrace finished stitches.
void g_CreateRopeRun(const CList<dPOINT>& path, BYTE closed, dPOINT start, dPOINT end, const STITCH_PARAM& sp,
                     CList<STITCH_PT>& out) {
    if (path.IsEmpty() || !UsableLength(sp.dRopeSpacing)) return;
    CList<dPOINT> prepared, rope;
    g_PrepareOutlinePath(path, closed, start, end, prepared);
    g_BuildRopeSections(prepared, closed, sp, rope);
    CList<STITCH_PT> stitches;
    g_DPointListToRunStitches(rope, stitches);
    g_AddTravelStitches(stitches, closed, start, end);
    out.AddTail(&stitches);
}

}  // namespace dravik
