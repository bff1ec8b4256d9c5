// Flattening of a cubic Bezier chain into a polyline whose pieces are no longer than a maximum
// length and no flatter than needed: long cubics are split where they bulge most, moderate ones
// that still stray from their chord are halved.
#include "runstitch_internal.h"

#include <cmath>

namespace dravik {

static dPOINT Mid(const dPOINT& a, const dPOINT& b) { return dPOINT((a.x + b.x) / 2, (a.y + b.y) / 2); }

static dPOINT Between(const dPOINT& a, const dPOINT& b, double t) {
    return dPOINT(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
}

double g_GetBezierMidDeviation(const dPOINT* c) {
    const dPOINT m01 = Mid(c[0], c[1]), m12 = Mid(c[1], c[2]), m23 = Mid(c[2], c[3]);
    const dPOINT s = Mid(Mid(m01, m12), Mid(m12, m23));
    const dPOINT chord = Mid(c[0], c[3]);
    return std::hypot(s.x - chord.x, s.y - chord.y);
}

static dPOINT WithKind(dPOINT p, BYTE kind) {
    p.bSelect = 0;
    p.nType = kind;
    return p;
}

POSITION g_HalveBezierIntoList(const dPOINT* c, CList<dPOINT>& chain, POSITION pos) {
    const dPOINT m01 = Mid(c[0], c[1]), m12 = Mid(c[1], c[2]), m23 = Mid(c[2], c[3]);
    const dPOINT q0 = Mid(m01, m12), q1 = Mid(m12, m23), s = Mid(q0, q1);
    pos = chain.InsertAfter(pos, WithKind(m01, 3));
    pos = chain.InsertAfter(pos, WithKind(q0, 3));
    pos = chain.InsertAfter(pos, WithKind(s, 2));
    pos = chain.InsertAfter(pos, WithKind(q1, 3));
    pos = chain.InsertAfter(pos, WithKind(m23, 3));
    return pos;
}

bool g_SplitBezierRecAtT(const dPOINT* c, dPOINT* split, double t) {
    if (!(t > 0 && t < 1)) return false;
    const dPOINT a = Between(c[0], c[1], t), b = Between(c[1], c[2], t), d = Between(c[2], c[3], t);
    const dPOINT e = Between(a, b, t), f = Between(b, d, t);
    const dPOINT m = Between(e, f, t);
    const dPOINT pts[7] = {c[0], a, e, m, f, d, c[3]};
    for (int i = 0; i < 7; ++i) {
        split[i].x = pts[i].x;
        split[i].y = pts[i].y;
    }
    return true;
}

// The cubic as 22 points and the length of that polyline.
static double FlattenedCubic(const dPOINT* c, CList<dPOINT>& flat) {
    g_FlattenCubicBezier(c[0], c[1], c[2], c[3], flat);
    return g_GetDPointListLength(flat);
}

void g_SplitBezierAtFarthestPt(const dPOINT* c, CList<dPOINT>& chain, POSITION pos) {
    CList<dPOINT> flat;
    const double whole = FlattenedCubic(c, flat);
    const dPOINT f0 = flat.GetHead(), f21 = flat.GetTail();
    double best = 0.0, lengthToBest = 0.0, run = 0.0;
    dPOINT prev = f0;
    for (POSITION p = flat.GetHeadPosition(); p;) {
        const dPOINT& f = flat.GetNext(p);
        run += std::hypot(f.x - prev.x, f.y - prev.y);
        prev = f;
        double d;
        g_DistPtToLine(&f, &f0, &f21, d);
        if (d > best) {
            best = d;
            lengthToBest = run;
        }
    }
    // A straight cubic has no bulge: it is halved, as the split at its end would change nothing.
    const double t = whole > 0 ? lengthToBest / whole : 0.0;
    dPOINT split[7];
    if (!g_SplitBezierRecAtT(c, split, t)) g_SplitBezierRecAtT(c, split, 0.5);
    static const BYTE kinds[5] = {3, 3, 2, 3, 3};
    for (int i = 1; i <= 5; ++i) pos = chain.InsertAfter(pos, WithKind(split[i], kinds[i - 1]));
}

void g_BezierToPolylineAdaptive(double e, CList<dPOINT>& chain, CList<dPOINT>& out, double Lmax, double Lmin) {
    // Lengths that are not usable split nothing: every cubic keeps its two ends.
    const bool refine = std::isfinite(Lmax) && std::isfinite(Lmin) && Lmax > 1e-6 && Lmin > 1e-6;
    const double m = 2 * std::min(Lmax, Lmin);
    POSITION p0 = chain.GetHeadPosition();
    while (refine && p0) {
        POSITION p1 = p0, p2, p3;
        chain.GetNext(p1);
        if (!p1) break;
        p2 = p1;
        chain.GetNext(p2);
        if (!p2) break;
        p3 = p2;
        chain.GetNext(p3);
        if (!p3) break;
        const dPOINT c[4] = {chain.GetAt(p0), chain.GetAt(p1), chain.GetAt(p2), chain.GetAt(p3)};
        CList<dPOINT> flat;
        const double L = FlattenedCubic(c, flat);
        if (!std::isfinite(L)) {
            p0 = p3;
        } else if (L > Lmax) {
            chain.RemoveAt(p1);
            chain.RemoveAt(p2);
            g_SplitBezierAtFarthestPt(c, chain, p0);
            // The cubics before p0 are unchanged and would pass again: go on from p0.
        } else if (L >= m && g_GetBezierMidDeviation(c) > e) {
            chain.RemoveAt(p1);
            chain.RemoveAt(p2);
            g_HalveBezierIntoList(c, chain, p0);
        } else {
            p0 = p3;
        }
    }
    // Drop the two control points after every end point, then hand out the end points.
    POSITION p = chain.GetHeadPosition();
    while (p) {
        chain.GetNext(p);
        for (int i = 0; i < 2 && p; ++i) {
            POSITION ctrl = p;
            chain.GetNext(p);
            chain.RemoveAt(ctrl);
        }
    }
    for (p = chain.GetHeadPosition(); p;) out.AddTail(chain.GetNext(p));
}

}  // namespace dravik
