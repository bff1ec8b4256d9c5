// Resampling of outline paths (straight and cubic pieces) into the points where stitches fall:
// equal steps piece by piece, or steps that change evenly between two lengths along the path.
#include "runstitch_internal.h"

#include <cmath>

namespace dravik {

// Walks the path piece by piece, a straight segment or a chain of cubics at a time, and resamples
// each piece on its own, so the stepping starts anew at the node where two pieces meet. A path of
// one point adds nothing.
void g_ResamplePathBySegments(CList<dPOINT>& out, double step, const CList<dPOINT>& path) {
    POSITION pos = path.GetHeadPosition();
    while (pos) {
        POSITION startPos = pos;
        dPOINT start = path.GetAt(startPos);
        POSITION next = startPos;
        path.GetNext(next);
        if (!next) break;  // the last point ends the walk
        CList<dPOINT> piece;
        POSITION endPos;
        if (start.nType == 0) {
            piece.AddTail(start);
            piece.AddTail(path.GetAt(next));
            endPos = next;
        } else {
            // A chain of cubics up to the first node of kind 0 or 1 (or the path's end).
            CList<dPOINT> chain;
            chain.AddTail(start);
            endPos = next;
            POSITION p = next;
            while (p) {
                endPos = p;
                const dPOINT& q = path.GetNext(p);
                chain.AddTail(q);
                // The node that ends the chain also starts the next piece, and its kind decides
                // there whether a line or a curve follows.
                if (q.nType == 0 || q.nType == 1) break;
            }
            g_FlattenBezierChain(chain, piece);
        }
        // The next piece begins on the point where the last one ended, so one of the two must go.
        // A list that was not empty on entry loses its last point here too.
        if (!out.IsEmpty()) out.RemoveTail();
        g_ResamplePolylineByStep(piece, out, step);
        pos = endPos;
    }
}

// The whole path as one polyline: straight segments as they are, cubics flattened.
static void BuildGradedPolyline(const CList<dPOINT>& path, CList<dPOINT>& poly) {
    POSITION pos = path.GetHeadPosition();
    while (pos) {
        POSITION cur = pos;
        const dPOINT& p = path.GetNext(pos);
        if (p.nType == 0) {
            if (!pos) break;
            dPOINT a = p;
            a.nType = 0;
            poly.AddTail(a);
            poly.AddTail(path.GetAt(pos));
        } else if (p.nType == 1 || p.nType == 2) {
            CList<dPOINT> cubic;
            POSITION q = cur;
            POSITION endPos = nullptr;
            for (int i = 0; i < 4 && q; ++i) {
                endPos = q;
                cubic.AddTail(path.GetNext(q));
            }
            if (cubic.GetCount() < 4) break;
            g_FlattenBezierChain(cubic, poly);
            // pos has moved on by one node, to a control point. It must jump to the cubic's fourth
            // point, where the next piece begins.
            pos = endPos;
        }
    }
}

// Mode 0 takes equal steps of b. Mode 1 shortens the steps from b to a at the middle and lengthens
// them again, mode 2 does the reverse, mode 3 goes from a to b and mode 4 from b to a.
void g_ResamplePathGraded(const CList<dPOINT>& path, double a, double b, BYTE mode, CList<dPOINT>& out) {
    if (mode == 0) {
        g_ResamplePathBySegments(out, b, path);
        return;
    }
    if (mode > 4) return;
    CList<dPOINT> poly;
    BuildGradedPolyline(path, poly);
    if (poly.IsEmpty()) return;
    double L = 0.0;
    g_GetCurvePathLength(poly, L);

    auto roundHalfUp = [](double v) {
        double n = std::floor(v);
        // A fraction of exactly 0.5 goes down: 2.5 gives 2, 2.6 gives 3.
        return v - n > 0.5 ? n + 1 : n;
    };
    double nd;
    if (mode == 1) nd = (a + L) / (a + b);
    else if (mode == 2) nd = (b + L) / (a + b);
    else nd = 2 * L / (a + b);
    // If a and b add up to zero, the division gives no finite count and nothing is added.
    if (!std::isfinite(nd)) return;
    nd = roundHalfUp(nd);
    if (nd < 1) {
        out.AddTail(poly.GetHead());
        out.AddTail(poly.GetTail());
        return;
    }
    // A count far beyond any stitch count of a real path means lengths that cannot be stitched.
    if (nd > 1e7) return;
    const int n = (int)nd;

    dPOINT work;  // flags of the appended points; the last point's flags once it is taken
    auto place = [&](double s, bool lastWhenBeyond) {
        if (g_GetPtAtLengthOnPolyline(poly, s, work)) {
            out.AddTail(work);
        } else if (lastWhenBeyond) {
            work = poly.GetTail();
            out.AddTail(work);
        }
    };

    // k scales both lengths to make up for the rounding of n, so that the last position falls on
    // L. t is the change from one step to the next.
    double k, t;
    switch (mode) {
    case 1:
        k = (a + L) / (n * (a + b));
        t = k * (b - a) / n;
        // With a = 10, b = 30 and L = 150, n is 4, k is 1 and t is 5: this half gives 0, 27.5, 50,
        // 67.5, 80, the other 100, 122.5, 150.
        for (int m = 0; m <= n; ++m) place(m * k * b - m * m * t / 2, false);
        // The second half mirrors the first from the far end. Its j = 1 would fall almost on the
        // last point of the first half (82.5 beside 80), so j begins at 2.
        for (int j = 2; j <= n; ++j) place(j * k * a + j * j * t / 2 + (L - a) / 2, true);
        break;
    case 2:
        k = (b + L) / (n * (a + b));
        t = k * (b - a) / n;
        for (int m = 0; m <= n; ++m) place(m * k * a + m * m * t / 2, false);
        for (int j = 2; j <= n; ++j) place(j * k * b - j * j * t / 2 + (L - b) / 2, true);
        break;
    case 3:
        k = 2 * L / (n * (a + b));
        t = k * (b - a) / n;
        for (int i = 0; i <= n; ++i) place(i * k * a + i * i * t / 2, true);
        break;
    default:
        k = 2 * L / (n * (a + b));
        t = k * (a - b) / n;
        for (int i = 0; i <= n; ++i) place(i * k * b + i * i * t / 2, true);
        break;
    }
}

void g_ResampleCurvePolyline(const CList<dPOINT>& in, CList<dPOINT>& out, double step, double limit, double tol) {
    POSITION pos = in.GetHeadPosition();
    while (pos) {
        const dPOINT& p = in.GetNext(pos);
        if (!pos) break;
        CList<dPOINT> piece, work;
        piece.AddTail(p);
        if (p.nType == 0) {
            piece.AddTail(in.GetAt(pos));
            g_ResamplePolylineByStep(piece, work, step);
        } else if (p.nType == 1 || p.nType == 2) {
            POSITION q = pos;
            POSITION endPos = nullptr;
            for (int i = 0; i < 3 && q; ++i) {
                endPos = q;
                piece.AddTail(in.GetNext(q));
            }
            if (piece.GetCount() < 4) break;
            g_BezierToPolylineAdaptive(tol, piece, work, step, limit);
            pos = endPos;
        } else {
            continue;
        }
        // The shared node is dropped from the new piece, so the copy already in out stays, with
        // its flags.
        if (!out.IsEmpty() && !work.IsEmpty()) work.RemoveHead();
        out.AddTail(&work);
    }
}

}  // namespace dravik
