/*
 * Fits smooth curves to point lists, tidies the resulting nodes, and weaves two sides into zigzag
 * wave passes. Curve fitting appends to its output, merges close nodes and only then settles node
 * kinds, because merging changes which nodes are adjacent. The wave builder is independent of that
 * path and replaces its output.
 */
#include <cmath>
#include <vector>

#include "common/stitchgeom.h"
#include "common/stitchpoly.h"
#include "quorith/bezierfit.h"
#include "quorith/numbers.h"

void g_FitCurveToPolyline(const CList<dPOINT>& in, CList<dPOINT>& out) {
    CList<CTPoint, CTPoint> design, fitted;
    for (POSITION pos = in.GetHeadPosition(); pos;) {
        const dPOINT& p = in.GetNext(pos);
        // The fitter works on integer coordinates, so points are passed in hundredths of a unit
        // and divided by 100 again afterwards.
        design.AddTail(CTPoint(g_FloatToInt(p.x * 100.0), g_FloatToInt(p.y * 100.0), p.nType, p.bSelect));
    }
    g_IdCurveCtrlPointBezier(design, fitted, 0);
    for (POSITION pos = fitted.GetHeadPosition(); pos;) {
        const CTPoint& c = fitted.GetNext(pos);
        out.AddTail(dPOINT(c.x / 100.0, c.y / 100.0, c.nType, c.bSelect));
    }
    g_RemoveNearNodes(out);
    if (!out.IsEmpty()) g_NormalizeNodeKinds(out, out.GetHeadPosition(), out.GetTailPosition());
}

void g_RemoveNearNodes(CList<dPOINT>& list) {
    POSITION q = list.GetHeadPosition();
    while (q) {
        POSITION r = q;
        list.GetNext(r);
        if (!r) break;
        dPOINT& a = list.GetAt(q);
        const dPOINT& b = list.GetAt(r);
        if (std::hypot(a.x - b.x, a.y - b.y) < 1.0) {
            // A surviving kind 3 node becomes kind 1; any other survivor takes over the kind of
            // the node being removed.
            if (a.nType == 3) {
                a.nType = 1;
                a.bSelect = 0;
            } else {
                a.nType = b.nType;
            }
            list.RemoveAt(r);
        } else {
            q = r;
        }
    }
}

void g_NormalizeNodeKinds(CList<dPOINT>& list, POSITION first, POSITION last) {
    if (!first || !last) return;
    POSITION prev = nullptr;
    for (POSITION n = first; n && n != last;) {
        POSITION s = n;
        list.GetNext(s);
        if (!s) break;
        dPOINT& node = list.GetAt(n);
        const dPOINT& succ = list.GetAt(s);
        if ((node.nType == 1 || node.nType == 2) && succ.nType != 3) node.nType = 0;
        else if (node.nType == 0 && succ.nType == 3) node.nType = 1;
        POSITION p = prev;
        // Only the first node lacks prev; when the range starts inside the list, its real
        // predecessor is looked up.
        if (!p && n != list.GetHeadPosition()) {
            p = n;
            list.GetPrev(p);
        }
        if (p) {
            const dPOINT& pred = list.GetAt(p);
            if (pred.nType == 3 && succ.nType == 3) {
                auto agrees = [&](const dPOINT& o) {
                    return std::fabs(node.x - o.x) < 1e-6 && std::fabs(node.y - o.y) < 1e-6;
                };
                double cross = (succ.x - pred.x) * (node.y - pred.y) - (succ.y - pred.y) * (node.x - pred.x);
                // One axis is enough, since a vertical or horizontal line has no extent on the
                // other.
                bool between = (node.x - pred.x) * (node.x - succ.x) < 0 || (node.y - pred.y) * (node.y - succ.y) < 0;
                if (agrees(pred) || agrees(succ) || (std::fabs(cross) <= 1e-6 && between)) node.nType = 2;
            }
        }
        prev = n;
        n = s;
    }
}

// With wave count 0 and interval 3, d is 3 and h is 1: pass 0 runs A0 B1 A3 B4, and pass 1 takes
// A1 B2 A4 B5 backwards. An interval of zero or less gives no passes.
void g_BuildZigzagWavePasses(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const STITCH_PARAM& params,
                             CList<STITCH_PT>& out) {
    out.RemoveAll();
    std::vector<dPOINT> a, b;
    for (POSITION pos = sideA.GetHeadPosition(); pos;) a.push_back(sideA.GetNext(pos));
    for (POSITION pos = sideB.GetHeadPosition(); pos;) b.push_back(sideB.GetNext(pos));
    const long long W = params.nZigzagWaveCount < 0 ? 0 : params.nZigzagWaveCount;
    const long long I = params.nZigzagInterval;
    const long long d = W + I;
    const long long h = d / 2;
    const long long stride = d <= 1 ? 1 : d;
    const long long longest = (long long)(a.size() > b.size() ? a.size() : b.size());
    CList<STITCH_PT> result;
    // Passes that start beyond both sides would be empty.
    for (long long i = 0; i < I && i < longest; ++i) {
        std::vector<STITCH_PT> pass;
        long long ia = i, ib = h + i;
        while (ia < (long long)a.size() || (ib >= 0 && ib < (long long)b.size())) {
            if (ia < (long long)a.size()) pass.push_back(STITCH_PT(a[ia].x, a[ia].y, 0, 1));
            if (ib >= 0 && ib < (long long)b.size()) pass.push_back(STITCH_PT(b[ib].x, b[ib].y, 0, 1));
            ia += stride;
            ib += stride;
        }
        if (i % 2 == 0) {
            for (const STITCH_PT& s : pass) result.AddTail(s);
        } else {
            // Odd passes run backwards, so each starts at the end where the previous one finished.
            for (auto it = pass.rbegin(); it != pass.rend(); ++it) result.AddTail(*it);
        }
    }
    out.AddTail(&result);
}
