// Centre-line preparation: cubic pieces flattened, long segments and curves split at their middle,
// and key points promoted along long stretches so that sections stay short.
#include <cmath>
#include <vector>

#include "side_lines.h"

namespace tessaro {

namespace {

double Dist(const dPOINT& p, const dPOINT& q) { return std::hypot(q.x - p.x, q.y - p.y); }

bool Agree(const dPOINT& p, const dPOINT& q) { return std::fabs(p.x - q.x) <= 1e-6 && std::fabs(p.y - q.y) <= 1e-6; }

dPOINT Mid(const dPOINT& p, const dPOINT& q, BYTE select) {
    return dPOINT((p.x + q.x) / 2.0, (p.y + q.y) / 2.0, 0, select);
}

// Phase 2 over one run S..K: the run of length acc is cut into n equal pieces; each division
// marks the start of the segment it falls in. The segment that ends at K is never counted.
void PromoteRun(CList<dPOINT>& out, POSITION S, POSITION K, double acc, double h) {
    const double n = std::trunc(acc / h) + 1.0;
    if (!(n >= 2.0) || !std::isfinite(n)) return;
    const double piece = acc / n;
    if (!(piece > 0.0)) return;
    double i = 1.0;  // the next division not yet placed
    double s = 0.0;
    POSITION q = S;
    while (q && i <= n - 1.0) {
        POSITION next = q;
        dPOINT& Q = out.GetNext(next);
        if (!next || next == K) break;
        s += Dist(Q, out.GetAt(next));
        if (s >= i * piece) {
            Q.bSelect = 0;
            // Every division that falls in this segment marks the same point.
            i = std::max(i + 1.0, std::floor(s / piece));
            while (i <= n - 1.0 && s >= i * piece) i += 1.0;
        }
        q = next;
    }
}

}  // namespace

void g_PrepareCentreLine(const CList<dPOINT>& centre, bool closed, double step, CList<dPOINT>& out) {
    std::vector<dPOINT> in;
    in.reserve((size_t)centre.GetCount());
    for (POSITION p = centre.GetHeadPosition(); p;) in.push_back(centre.GetNext(p));
    const size_t n = in.size();
    if (n == 0) return;
    const double h = 1.5 * step;
    const dPOINT P0 = in[0];
    const POSITION first = out.AddTail(dPOINT(P0.x, P0.y, P0.nType, 0));

    // Phase 1: flattening and classification.
    size_t i = 0;
    while (i < n) {
        const dPOINT C = in[i];
        if (C.nType == 0) {
            if (i + 1 < n) {
                const dPOINT& N = in[i + 1];
                if (Dist(C, N) > h) {
                    out.AddTail(Mid(C, N, 1));
                    out.AddTail(dPOINT(N.x, N.y, N.nType, 0));
                } else {
                    out.AddTail(dPOINT(N.x, N.y, N.nType, i + 1 == n - 1 ? 0 : 3));
                }
                ++i;
                continue;
            }
            if (closed && Dist(C, P0) > h) out.AddTail(Mid(C, P0, 1));
            break;
        }
        // A cubic piece: C, two controls, the end point.
        if (i + 2 >= n) break;
        const dPOINT C1 = in[i + 1], C2 = in[i + 2];
        dPOINT E;
        bool endReached = false, endIsStart = false;
        if (i + 3 < n) {
            E = in[i + 3];
            endReached = i + 3 == n - 1;
            E.bSelect = endReached ? 0 : 3;
        } else {
            if (!closed) break;  // the unfinished piece is dropped
            E = P0;
            E.bSelect = 3;
            endIsStart = true;
        }
        CList<dPOINT> halves;
        dPOINT c0 = C, e0 = E;
        g_SplitCubicAtHalf(c0, C1, C2, e0, halves);
        if (g_GetCurvePolylineLength(halves, TRUE) > h) {
            // Inner points 3, the split point 1, the end a key point.
            CList<dPOINT> chain;
            int k = 0;
            for (POSITION p = halves.GetHeadPosition(); p; ++k) {
                dPOINT q = halves.GetNext(p);
                q.bSelect = (k == 3) ? 1 : (k == 0 || k == 6) ? 0 : 3;
                chain.AddTail(q);
            }
            g_FlattenCubicChainByTolerance(chain, out, 4.0);
        } else {
            CList<dPOINT> chain;
            chain.AddTail(dPOINT(C.x, C.y, C.nType, 3));
            chain.AddTail(dPOINT(C1.x, C1.y, C1.nType, 3));
            chain.AddTail(dPOINT(C2.x, C2.y, C2.nType, 3));
            chain.AddTail(dPOINT(E.x, E.y, E.nType, endReached ? 0 : 3));
            g_FlattenCubicChainByTolerance(chain, out, 4.0);
        }
        if (endIsStart) {
            if (out.GetCount() > 1) out.RemoveTail();
            break;
        }
        i += 3;
    }
    if (closed && out.GetCount() > 1 && Agree(out.GetTail(), out.GetAt(first))) out.RemoveTail();

    // Phase 2: key points alternately open and close runs; long runs get more key points. A step
    // too small to divide by leaves the line as it is.
    if (!(step > 1e-6)) return;
    bool open = false;
    double acc = 0.0;
    POSITION S = nullptr;
    for (POSITION pos = first; pos;) {
        const POSITION cur = pos;
        const dPOINT K = out.GetNext(pos);
        if (K.bSelect == 0) {
            if (!open) {
                open = true;
                acc = 0.0;
                S = cur;
            } else {
                open = false;
                if (acc > h) PromoteRun(out, S, cur, acc, h);
                acc = 0.0;
            }
        }
        if (pos) acc += Dist(K, out.GetAt(pos));
    }
}

}  // namespace tessaro
