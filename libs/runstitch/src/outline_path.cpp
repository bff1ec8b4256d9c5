// What the motif run, the return stitch and the rope share: the path turned to begin near the
// object's start point, and travel stitches that let the finished figure begin near the start
// point and end near the end point.
#include "runstitch_internal.h"

#include <cmath>
#include <vector>

namespace dravik {

static double Dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }
static double Dist(const dPOINT& a, const dPOINT& b) { return Dist(a.x, a.y, b.x, b.y); }

static void CloseRing(const CList<dPOINT>& path, CList<dPOINT>& ring) {
    dPOINT first = path.GetHead();
    first.nType = 0;
    ring.AddTail(first);
}

void g_PrepareOutlinePath(const CList<dPOINT>& path, BYTE closed, dPOINT start, dPOINT end,
                          CList<dPOINT>& prepared) {
    if (path.IsEmpty()) return;
    if (!closed) {
        g_AppendOpenPathFromStart(path, start, prepared);
        return;
    }

    CList<dPOINT> ring;
    g_AppendDPointListAll(path, ring);
    CList<dPOINT> flat;
    g_FlattenCurveDPointList(path, 1, flat);
    // The flattened ring must close, so that a start point on the closing side is found.
    if (!flat.IsEmpty() && Dist(flat.GetTail(), flat.GetHead()) >= 1e-6) flat.AddTail(flat.GetHead());
    dPOINT Pn = flat.IsEmpty() ? path.GetHead() : flat.GetHead();
    if (flat.GetCount() > 1) g_NearestPointOnPolyline(flat, start, Pn);
    Pn.bSelect = 0;
    Pn.nType = 0;
    dPOINT V = path.GetHead();
    POSITION vPos = nullptr;
    dPOINT foot;
    if (path.GetCount() > 1) {
        g_NearestPointOnPolylineAt(start, path, foot, vPos);
        if (vPos) V = path.GetAt(vPos);
    }

    if (Dist(path.GetHead(), start) <= 1e-6) {
        CloseRing(path, ring);
    } else {
        POSITION q = nullptr;
        const double dv = Dist(Pn, V);
        if (!g_InsertPointIntoCurvePath(Pn, ring, 1, q)) {
            CloseRing(path, ring);
        } else if (q == ring.GetHeadPosition() || (dv > 1e-6 && dv <= 10.0)) {
            // Too near a node to begin a ring of its own there.
            ring.RemoveAll();
            g_AppendDPointListAll(path, ring);
            CloseRing(path, ring);
        } else {
            CList<dPOINT> rotated;
            for (POSITION p = q; p;) rotated.AddTail(ring.GetNext(p));
            for (POSITION p = ring.GetHeadPosition(); p && p != q;) rotated.AddTail(ring.GetNext(p));
            dPOINT closing = ring.GetAt(q);
            closing.nType = 0;
            rotated.AddTail(closing);
            ring.RemoveAll();
            ring.AddTail(&rotated);
        }
    }
    g_TurnRingTowardEnd(ring, end);
    prepared.AddTail(&ring);
}

// Index of the first stitch with the smallest whole-unit distance to P.
static size_t NearestStitch(const std::vector<STITCH_PT>& s, const dPOINT& P) {
    double best = 268435455.0;
    size_t at = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double d = std::trunc(Dist(s[i].x, s[i].y, P.x, P.y));
        if (d < best) {
            best = d;
            at = i;
        }
    }
    return at;
}

void g_AddTravelStitches(CList<STITCH_PT>& stitches, BYTE closed, const dPOINT& start, const dPOINT& end) {
    if (stitches.IsEmpty()) return;
    const std::vector<STITCH_PT> s = ToVector(stitches);
    const size_t t = s.size() - 1;
    const size_t si = NearestStitch(s, start), ei = NearestStitch(s, end);

    if (si != 0 && Dist(s[0].x, s[0].y, start.x, start.y) > 10.0) {
        // From the stitch nearest the start point back to the first stitch.
        CList<STITCH_PT> lead;
        lead.AddTail(s[si]);
        for (size_t i = si; i >= 1; --i) lead.AddTail(s[i]);
        stitches.AddHead(&lead);
    }
    if (ei != t && Dist(s[t].x, s[t].y, end.x, end.y) > 10.0) {
        if (!closed) {
            for (size_t i = t; i-- > ei;) stitches.AddTail(s[i]);
            stitches.AddTail(s[ei]);
        } else if (ei != 0) {
            // On round past the ring's beginning. An end stitch at the beginning needs no way
            // round: the ring already closes there.
            for (size_t i = 1; i <= ei; ++i) stitches.AddTail(s[i]);
            stitches.AddTail(s[ei]);
        }
    }
}

void g_ResampleSectionByStep(const CList<dPOINT>& section, double step, CList<dPOINT>& out) {
    if (section.IsEmpty()) return;
    CList<dPOINT> pts;
    g_ResamplePolylineByStep(section, pts, step);
    if (pts.IsEmpty()) return;
    const dPOINT& first = section.GetHead();
    const dPOINT& last = section.GetTail();
    dPOINT& head = pts.GetHead();
    head.bSelect = first.bSelect;
    head.nType = first.nType;
    if (pts.GetCount() > 1) {
        dPOINT& tail = pts.GetTail();
        if (Dist(tail, last) <= 1e-6) {
            tail.bSelect = last.bSelect;
            tail.nType = last.nType;
        }
    }
    out.AddTail(&pts);
}

}  // namespace dravik
