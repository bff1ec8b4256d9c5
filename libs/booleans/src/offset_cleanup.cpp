// Offset clean-up: splitting a ring at its self-crossings, dropping pieces that only enclose others,
// and linking rings into spirals.
#include <algorithm>
#include <cmath>
#include <utility>

#include "offset_engine.h"
#include "shape_helpers.h"

namespace {


inline double Dist(const dPOINT& a, const dPOINT& b) { return g_DistOfXYXY(a.x, a.y, b.x, b.y); }

// a x + b y + c = 0 through (x, y) and (x2, y2), with b made non-negative.
void EdgeLine(double x, double y, double x2, double y2, double& a, double& b, double& c) {
    a = y2 - y;
    b = x - x2;
    c = (x2 - x) * y + (y - y2) * x;
    if (b < 0.0) {
        a = -a;
        b = -b;
        c = -c;
    }
}

// Each point tested costs the polygon's length in work.
bool AllInside(const std::vector<dPOINT>& piece, const std::vector<double>& poly, long long& work) {
    const int n = (int)poly.size() / 2;
    const auto* pts = reinterpret_cast<const double(*)[2]>(poly.data());
    for (const dPOINT& p : piece) {
        work += n + 1;
        if (!g_IsPtInPolygonD(p.x, p.y, n, pts)) return false;
    }
    return true;
}

std::vector<double> PolygonOf(const std::vector<dPOINT>& piece) {
    std::vector<double> poly;
    poly.reserve(piece.size() * 2);
    for (const dPOINT& p : piece) {
        poly.push_back(p.x);
        poly.push_back(p.y);
    }
    return poly;
}

// Drops a closed list's closing point (the copy of its first point at the end).
void DropClosing(std::vector<dPOINT>& pts) {
    if (pts.size() >= 2 && OffsetNear(pts.front().x, pts.front().y, pts.back().x, pts.back().y)) pts.pop_back();
}

// Removes the start of pts up to path length len and puts the point at exactly len in front.
void CutStart(std::vector<dPOINT>& pts, double len) {
    double acc = 0.0;
    size_t k = 0;
    while (k + 1 < pts.size()) {
        const double seg = Dist(pts[k], pts[k + 1]);
        if (acc + seg > len) {
            const double t = (len - acc) / seg;
            const dPOINT q(pts[k].x + (pts[k + 1].x - pts[k].x) * t, pts[k].y + (pts[k + 1].y - pts[k].y) * t);
            pts.erase(pts.begin(), pts.begin() + (long)k + 1);
            pts.insert(pts.begin(), q);
            return;
        }
        acc += seg;
        ++k;
    }
    // The whole ring is shorter than the cut: the spiral starts at its last point.
    if (pts.size() > 1) pts.erase(pts.begin(), pts.end() - 1);
}

// Appends ring R of an inward chain to the spiral, entering at the H-T line of the ring inside it.
void AppendInwardRing(std::vector<dPOINT>& spiral, const std::vector<dPOINT>& R, const dPOINT& H,
                      const dPOINT& T, double ad, bool outermost) {
    const int m = (int)R.size();
    double la, lb, lc;
    EdgeLine(T.x, T.y, H.x, H.y, la, lb, lc);
    int cut = -1;
    dPOINT X;
    for (int k = 0; k < m && cut < 0; ++k) {
        const dPOINT& a = R[k];
        const dPOINT& b = R[(k + 1) % m];
        double ea, eb, ec, x[2];
        EdgeLine(a.x, a.y, b.x, b.y, ea, eb, ec);
        if (g_GetCrossPtOfLineEquations(la, lb, lc, ea, eb, ec, x) != 1) continue;
        if (!g_IsPtOnSegmentD(a.x, a.y, b.x, b.y, x[0], x[1])) continue;
        if ((x[0] - T.x) * (H.x - T.x) >= 0.0 && (x[1] - T.y) * (H.y - T.y) >= 0.0) {
            cut = k;
            X = dPOINT(x[0], x[1]);
        }
    }
    if (cut < 0) {
        // No way in from the ring inside: the ring follows whole, so nothing of it is lost.
        spiral.insert(spiral.end(), R.begin(), R.end());
        return;
    }
    spiral.push_back(X);
    for (int k = cut + 1; k < m; ++k) spiral.push_back(R[k]);
    if (!outermost) return;
    // The outermost ring ends |d| before X.
    double remaining = ad - Dist(X, R[cut]);
    if (remaining <= 0.0) {
        for (int k = 0; k <= cut; ++k) spiral.push_back(R[k]);
        return;
    }
    int q = cut;
    while (q > 0) {
        const double seg = Dist(R[q - 1], R[q]);
        if (seg > remaining) {
            const double t = remaining / seg;
            for (int k = 0; k < q; ++k) spiral.push_back(R[k]);
            spiral.emplace_back(R[q].x + (R[q - 1].x - R[q].x) * t, R[q].y + (R[q - 1].y - R[q].y) * t);
            return;
        }
        remaining -= seg;
        --q;
    }
    // Back over the edge from the first point to the last one, once.
    const double seg = Dist(R[m - 1], R[0]);
    if (cut != m - 1 && seg > remaining) {
        const double t = remaining / seg;
        spiral.emplace_back(R[0].x + (R[m - 1].x - R[0].x) * t, R[0].y + (R[m - 1].y - R[0].y) * t);
    }
}

}  // namespace

bool OffsetEngine::SplitInput(const std::vector<dPOINT>& ring, std::vector<std::vector<dPOINT>>& pieces) {
    Reset();
    m_dDistance = 0.0;
    m_dOrient = 0.0;
    LoadRing(ring, true);
    return SplitRing(pieces);
}

bool OffsetEngine::SplitRing(std::vector<std::vector<dPOINT>>& pieces) {
    const int n = std::min(m_nVerts, (int)m_verts.size());
    if (n <= 3) return false;
    m_work.assign(m_verts.begin(), m_verts.begin() + n);
    m_cross.clear();
    const int limit = 2 * n;

    // Candidate edge pairs by their boxes, widened by what the on-segment test still accepts, then
    // tested in the order of the plain double loop.
    struct Box {
        double x0, x1, y0, y1;
        int i;
    };
    std::vector<Box> boxes;
    boxes.reserve(n);
    for (int i = 0; i < n; ++i) {
        const RingVertex& a = m_work[i];
        if (!a.Linked()) continue;
        const RingVertex& b = m_work[a.next];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        const double margin = kOffsetTol + (len > 0.0 ? kOffsetTol / len : 0.0);
        Box bx{std::min(a.x, b.x) - margin, std::max(a.x, b.x) + margin, std::min(a.y, b.y) - margin,
               std::max(a.y, b.y) + margin, i};
        if (std::isfinite(bx.x0) && std::isfinite(bx.x1) && std::isfinite(bx.y0) && std::isfinite(bx.y1))
            boxes.push_back(bx);
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& p, const Box& q) { return p.x0 < q.x0; });
    // Every pair looked at counts: boxes that overlap in x alone can still pair up every edge.
    // A split that runs out of budget gives no pieces, so the ring ends there.
    std::vector<std::pair<int, int>> cand;
    for (size_t u = 0; u < boxes.size(); ++u) {
        for (size_t v = u + 1; v < boxes.size() && boxes[v].x0 <= boxes[u].x1; ++v) {
            ++m_nWork;
            if (boxes[v].y0 > boxes[u].y1 || boxes[u].y0 > boxes[v].y1) continue;
            const int i = std::min(boxes[u].i, boxes[v].i), k = std::max(boxes[u].i, boxes[v].i);
            if (k >= i + 2) {
                cand.emplace_back(i, k);
                m_nWork += kPairCost;
            }
        }
        if (OverBudget()) return true;
    }
    std::sort(cand.begin(), cand.end());

    for (const auto& [i, k] : cand) {
        // Room for two work records per crossing, as the table holds 2n.
        if ((int)m_work.size() + 2 > limit) break;
        const int i2 = m_verts[i].next, k2 = m_verts[k].next;
        const RingVertex &A = m_verts[i], &A2 = m_verts[i2], &B = m_verts[k], &B2 = m_verts[k2];
        double a1, b1, c1, a2, b2, c2, X[2];
        EdgeLine(A.x, A.y, A2.x, A2.y, a1, b1, c1);
        EdgeLine(B.x, B.y, B2.x, B2.y, a2, b2, c2);
        if (g_GetCrossPtOfLineEquations(a1, b1, c1, a2, b2, c2, X) != 1) continue;
        if (!g_IsPtOnSegmentD(A.x, A.y, A2.x, A2.y, X[0], X[1])) continue;
        if (!g_IsPtOnSegmentD(B.x, B.y, B2.x, B2.y, X[0], X[1])) continue;
        if (OffsetNear(X[0], X[1], A.x, A.y) || OffsetNear(X[0], X[1], A2.x, A2.y) || OffsetNear(X[0], X[1], B.x, B.y) ||
            OffsetNear(X[0], X[1], B2.x, B2.y))
            continue;
        RingCrossing rc;
        rc.x = X[0];
        rc.y = X[1];
        m_cross.push_back(rc);
        InsertCrossing(limit, X[0], X[1], i, i2);
        InsertCrossing(limit, X[0], X[1], k, k2);
    }
    if (m_cross.empty()) return false;

    // The first two records at each crossing's exact position.
    const int used = (int)m_work.size();
    std::vector<int> order(used);
    for (int j = 0; j < used; ++j) order[j] = j;
    auto less = [&](int p, int q) {
        if (m_work[p].x != m_work[q].x) return m_work[p].x < m_work[q].x;
        if (m_work[p].y != m_work[q].y) return m_work[p].y < m_work[q].y;
        return p < q;
    };
    std::sort(order.begin(), order.end(), less);
    for (RingCrossing& rc : m_cross) {
        auto it = std::lower_bound(order.begin(), order.end(), 0, [&](int p, int) {
            return m_work[p].x < rc.x || (m_work[p].x == rc.x && m_work[p].y < rc.y);
        });
        if (it != order.end() && m_work[*it].x == rc.x && m_work[*it].y == rc.y) {
            rc.first = *it;
            ++it;
            if (it != order.end() && m_work[*it].x == rc.x && m_work[*it].y == rc.y) rc.second = *it;
        }
    }

    for (const RingCrossing& rc : m_cross) {
        if (rc.first < 0 || rc.second < 0) continue;  // not placed in the ring
        for (int pass = 0; pass < 2; ++pass) {
            const int s = pass == 0 ? rc.first : rc.second;
            const int e = pass == 0 ? rc.second : rc.first;
            std::vector<dPOINT> piece;
            int v = s;
            for (int guard = 0; guard <= used; ++guard) {
                piece.emplace_back(m_work[v].x, m_work[v].y, m_work[v].kind, 0);
                v = m_work[v].next;
                if (v == e || v == s || v < 0 || v >= used) break;
            }
            piece.emplace_back(m_work[s].x, m_work[s].y, m_work[s].kind, 0);
            // A piece's points are copied and kept, then tested by the filter: more than a step.
            m_nWork += kPieceCost * (long long)piece.size();
            if (OverBudget()) {
                pieces.clear();
                return true;
            }
            if (OffsetTopTurnValue(piece) * m_dOrient < 0.0) continue;  // a loop turned back
            pieces.push_back(std::move(piece));
        }
    }
    FilterPieces(pieces);
    return true;
}

bool OffsetEngine::InsertCrossing(int limit, double px, double py, int a, int b) {
    const int idx = (int)m_work.size();
    if (idx >= limit) return false;
    const RingVertex A = m_work[a], B = m_work[b];
    auto beyond = [&](const RingVertex& r) {
        if (A.x < B.x) return r.x > px;
        if (A.x > B.x) return r.x < px;
        if (A.y < B.y) return r.y > py;
        return r.y < py;
    };
    // Earlier crossings may already lie on this edge: keep them ordered along it.
    int cur = a;
    for (int guard = 0; guard <= idx; ++guard) {
        const int nx = m_work[cur].next;
        if (nx < 0) return false;
        if (beyond(m_work[nx])) {
            RingVertex w;
            w.x = px;
            w.y = py;
            w.kind = 0;
            w.prev = cur;
            w.next = nx;
            w.source = -1;
            m_work.push_back(w);
            m_work[cur].next = idx;
            m_work[nx].prev = idx;
            return true;
        }
        if (nx == b) return false;
        cur = nx;
    }
    return false;
}

void OffsetEngine::FilterPieces(std::vector<std::vector<dPOINT>>& pieces) {
    if (pieces.empty()) return;
    if (m_dDistance > 0.0) {
        // Outward: one piece holds all the others.
        size_t ref = 0;
        std::vector<double> poly = PolygonOf(pieces[ref]);
        std::vector<bool> keep(pieces.size(), true);
        for (size_t j = 1; j < pieces.size(); ++j) {
            if (OverBudget()) {
                pieces.clear();
                return;
            }
            if (AllInside(pieces[j], poly, m_nWork)) {
                keep[j] = false;
            } else {
                keep[ref] = false;
                ref = j;
                poly = PolygonOf(pieces[ref]);
            }
        }
        std::vector<std::vector<dPOINT>> kept;
        for (size_t j = 0; j < pieces.size(); ++j)
            if (keep[j]) kept.push_back(std::move(pieces[j]));
        pieces = std::move(kept);
        return;
    }
    // Inward, and the input split: a piece that wholly holds another goes. Pieces found before it
    // count as well as later ones, or an enclosing piece listed after its loop would stay and
    // cover that loop twice.
    std::vector<bool> keep(pieces.size(), true);
    for (size_t r = 0; r < pieces.size(); ++r) {
        const std::vector<double> poly = PolygonOf(pieces[r]);
        for (size_t j = 0; j < pieces.size(); ++j) {
            if (j == r || !keep[j]) continue;
            if (OverBudget()) {
                pieces.clear();
                return;
            }
            if (AllInside(pieces[j], poly, m_nWork)) {
                keep[r] = false;
                break;
            }
        }
    }
    std::vector<std::vector<dPOINT>> kept;
    for (size_t j = 0; j < pieces.size(); ++j)
        if (keep[j]) kept.push_back(std::move(pieces[j]));
    pieces = std::move(kept);
}

void RotateToHullEdge(std::vector<dPOINT>& pts) {
    if (pts.size() < 2) return;
    pts.pop_back();
    const int n = (int)pts.size();
    // The longest edge with every other point on one side; the first in list order among equals.
    std::vector<std::pair<double, int>> edges;
    edges.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double len = Dist(pts[i], pts[(i + 1) % n]);
        if (len > 0.0) edges.emplace_back(-len, i);
    }
    std::sort(edges.begin(), edges.end());
    int best = -1;
    for (const auto& [negLen, i] : edges) {
        const int j = (i + 1) % n;
        const double ex = pts[j].x - pts[i].x, ey = pts[j].y - pts[i].y, len = -negLen;
        int side = 0;
        bool ok = true;
        for (int k = 0; k < n && ok; ++k) {
            if (k == j) continue;
            const double cr = ex * (pts[k].y - pts[i].y) - ey * (pts[k].x - pts[i].x);
            if (std::fabs(cr) < kOffsetTol * len) continue;  // on the line
            const int s = cr > 0.0 ? 1 : -1;
            if (side == 0) side = s;
            else if (s != side) ok = false;
        }
        if (ok) {
            best = j;
            break;
        }
    }
    if (best > 0) std::rotate(pts.begin(), pts.begin() + best, pts.end());
    pts.push_back(pts.front());
}

void OffsetEngine::LinkSpiral(OffsetOutlines& rings) const {
    const double ad = std::fabs(m_dDistance);
    if (m_dDistance < 0.0) {
        // Rings of one chain share an id and follow one another, outermost first.
        int e = (int)rings.size() - 1;
        while (e >= 0) {
            int s = e;
            while (s > 0 && rings[s - 1].id == rings[e].id) --s;
            if (s == e) {
                --e;
                continue;
            }
            for (int k = s; k <= e; ++k) DropClosing(rings[k].pts);
            std::vector<dPOINT> spiral = std::move(rings[e].pts);
            if (spiral.empty()) {
                e = s - 1;
                continue;
            }
            dPOINT H = spiral.front(), T = spiral.back();
            CutStart(spiral, ad);
            for (int r = e - 1; r >= s; --r) {
                const std::vector<dPOINT>& R = rings[r].pts;
                if (R.empty()) continue;
                AppendInwardRing(spiral, R, H, T, ad, r == s);
                H = R.front();
                T = R.back();
            }
            rings[e].pts = std::move(spiral);
            rings.erase(rings.begin() + s, rings.begin() + e);
            e = s - 1;
        }
        return;
    }
    // Outward: every ring joins the outermost, the last one.
    if (rings.size() < 2) return;
    for (auto& r : rings) DropClosing(r.pts);
    std::vector<dPOINT> spiral = std::move(rings.back().pts);
    if (spiral.empty()) return;
    dPOINT H = spiral.front(), T = spiral.back();
    for (int j = (int)rings.size() - 2; j >= 0; --j) {
        const std::vector<dPOINT>& J = rings[j].pts;
        if (J.empty()) continue;
        if (J.size() >= 2) {
            double la, lb, lc, ea, eb, ec, x[2];
            EdgeLine(T.x, T.y, H.x, H.y, la, lb, lc);
            EdgeLine(J[0].x, J[0].y, J[1].x, J[1].y, ea, eb, ec);
            if (g_GetCrossPtOfLineEquations(la, lb, lc, ea, eb, ec, x) == 1 &&
                g_IsPtOnSegmentD(H.x, H.y, T.x, T.y, x[0], x[1]))
                spiral.emplace_back(x[0], x[1]);
        }
        spiral.insert(spiral.end(), J.begin(), J.end());
        if (j == 0) {
            // The innermost ring ends |d| short.
            double acc = 0.0;
            for (size_t left = J.size(); left > 1 && spiral.size() >= 2; --left) {
                const dPOINT& b = spiral[spiral.size() - 1];
                const dPOINT& a = spiral[spiral.size() - 2];
                const double seg = Dist(a, b);
                if (acc + seg > ad) {
                    const double t = (ad - acc) / seg;
                    const dPOINT q(b.x + (a.x - b.x) * t, b.y + (a.y - b.y) * t);
                    spiral.back() = q;
                    break;
                }
                acc += seg;
                spiral.pop_back();
            }
        }
        H = J.front();
        T = J.back();
    }
    OffsetOutline merged;
    merged.id = rings.back().id;
    merged.pts = std::move(spiral);
    rings.clear();
    rings.push_back(std::move(merged));
}
