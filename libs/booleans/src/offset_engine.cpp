// The offset engine: closed rings, their repetition and the single offset step.
#include "offset_engine.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "shape_helpers.h"

namespace {

// A straight vertex stores this value in both x and y, so its record keeps its place in the
// sequential links until OffsetRingOnce unlinks it. The tests use exact ==, which works because
// the value is only copied, never calculated with. A search for a real neighbour has to skip such
// records.
constexpr double kMarker = 1e100;  // work record of a vertex on a straight line
constexpr double kPi = M_PI;

// A run gives up after this much work (vertices stepped, plus a fixed cost per step), so that no
// input can keep the collapse steps going without end.
constexpr long long kWorkBudget = 10000000;

// The cubic P0..P3 as its start point, 20 points at t = k/21 by forward differences, its end point.
void FlattenCubicSegment(const double c[4][2], std::vector<dPOINT>& out) {
    const double h = 1.0 / 21.0, h2 = h * h, h3 = h2 * h;
    double f[2], d1[2], d2[2], d3[2];
    for (int k = 0; k < 2; ++k) {
        // The cubic as a t^3 + b t^2 + cc t + c[0], which gives the starting differences directly.
        // For the evenly spaced controls 0, 1, 2, 3, a and b are 0 and cc is 3, so the points
        // advance by 3/21 each.
        const double a = -c[0][k] + 3.0 * c[1][k] - 3.0 * c[2][k] + c[3][k];
        const double b = 3.0 * c[0][k] - 6.0 * c[1][k] + 3.0 * c[2][k];
        const double cc = -3.0 * c[0][k] + 3.0 * c[1][k];
        f[k] = c[0][k];
        d1[k] = a * h3 + b * h2 + cc * h;
        d2[k] = 6.0 * a * h3 + 2.0 * b * h2;
        d3[k] = 6.0 * a * h3;
    }
    // Both end points are written from the controls, not from the running sums, so rounding in the
    // sums cannot open a gap where two segments join.
    out.emplace_back(c[0][0], c[0][1]);
    for (int i = 1; i <= 20; ++i) {
        for (int k = 0; k < 2; ++k) {
            // The order matters: the value takes the old first difference, which then takes the
            // old second difference. Updating the differences first would shift the points along
            // the curve.
            f[k] += d1[k];
            d1[k] += d2[k];
            d2[k] += d3[k];
        }
        out.emplace_back(f[0], f[1]);
    }
    out.emplace_back(c[3][0], c[3][1]);
}

// The circular arc through q1, q2, q3 as 43 points.
void AppendArcPoints(std::vector<dPOINT>& out, const dPOINT& q1, const dPOINT& q2, const dPOINT& q3) {
    double in[3][2] = {{q1.x, q1.y}, {q2.x, q2.y}, {q3.x, q3.y}};
    // Straight controls stand where the arc conversion leaves a control point unset.
    double bz[7][2] = {{q1.x, q1.y}, {q1.x, q1.y}, {q2.x, q2.y}, {q2.x, q2.y},
                       {q2.x, q2.y}, {q3.x, q3.y}, {q3.x, q3.y}};
    g_Arc3PtToTBeziersD(in, bz);
    const double s1[4][2] = {{bz[0][0], bz[0][1]}, {bz[1][0], bz[1][1]}, {bz[2][0], bz[2][1]}, {bz[3][0], bz[3][1]}};
    const double s2[4][2] = {{bz[3][0], bz[3][1]}, {bz[4][0], bz[4][1]}, {bz[5][0], bz[5][1]}, {bz[6][0], bz[6][1]}};
    // Each call adds 22 points and the shared joint is dropped once, so the arc has 22 - 1 + 22 =
    // 43 points.
    FlattenCubicSegment(s1, out);
    out.pop_back();  // the second segment starts there
    FlattenCubicSegment(s2, out);
}

}  // namespace

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, where floor is -3 and
// odd and is therefore raised by one. NaN becomes 0.
int OffsetRoundToInt(double v) {
    if (std::isnan(v)) return 0;
    // The limits are tested before the cast, since converting a double outside the int range is
    // undefined.
    if (v >= (double)INT_MAX) return INT_MAX;
    if (v <= (double)INT_MIN) return INT_MIN;
    double r = std::floor(v);
    const double frac = v - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return (int)r;
}

// Takes the cross product of the edges into and out of the highest vertex, which is on the hull,
// so its turn gives the direction of a simple ring. For the square (0,0), (1,0), (1,1), (0,1) the
// top vertex is (1,1) and the value is +1.
double OffsetTopTurnValue(const std::vector<dPOINT>& pts) {
    const int n = (int)pts.size();
    if (n == 0) return 0.0;
    int t = 0;
    for (int i = 1; i < n; ++i) {
        // Among points of equal height the rightmost wins, so the vertex chosen is a corner and
        // not a point in the middle of a flat top edge.
        if (pts[i].y > pts[t].y || (std::fabs(pts[i].y - pts[t].y) < kOffsetTol && pts[i].x > pts[t].x)) t = i;
    }
    const dPOINT& T = pts[t];
    // Control points and points on top of T give no edge direction. The second test also passes
    // over the closing point when T is the first point.
    auto away = [&](const dPOINT& p) {
        return p.nType != TPOINT_CONTROL && std::hypot(p.x - T.x, p.y - T.y) >= kOffsetTol;
    };
    int a = -1, b = -1;
    for (int k = 1; k < n && a < 0; ++k) {
        const int i = (t - k + n) % n;
        if (away(pts[i])) a = i;
    }
    for (int k = 1; k < n && b < 0; ++k) {
        const int i = (t + k) % n;
        if (away(pts[i])) b = i;
    }
    if (a < 0 || b < 0) return 0.0;
    const dPOINT& A = pts[a];
    const dPOINT& B = pts[b];
    return (T.x - A.x) * (B.y - T.y) - (T.y - A.y) * (B.x - T.x);
}

// Replaces the long tip of a very sharp corner by an arc through Q1, Q2 and Q3. The checks run
// from angle to side to reach, and arc is left untouched when one of them fails.
bool OffsetSpikeCap(const dPOINT& T, double a0, double a1, const dPOINT& V1, const dPOINT& V2,
                    const dPOINT& V3, double r, bool checkSide, double sideSign, std::vector<dPOINT>& arc) {
    // The turn from a0 to a1 is brought into (-pi, pi]. With a0 = 0.1 and a1 = 6.2 the raw 6.1
    // becomes about -0.18, a narrow spike across angle 0.
    double W = a1 - a0;
    // Directions on both sides of angle 0 still form a spike.
    if (W > kPi) W -= 2.0 * kPi;
    else if (W <= -kPi) W += 2.0 * kPi;
    // The opening must be below 15 degrees (pi/12) but not zero. The negated comparisons also turn
    // away a NaN angle.
    if (!(std::fabs(W) < 0.2617993877991494) || !(std::fabs(W) > kOffsetTol)) return false;
    if (checkSide && !(sideSign * W > 0.0)) return false;
    const double half = W / 2.0 + (W < 0.0 ? kPi : 0.0);

    // Q1 and Q3: 1.5 r beyond the corner on each edge's line, moved r to the outside.
    auto beyond = [&](const dPOINT& from, double fallbackDx, double moveDir) {
        const double p[2] = {from.x, from.y}, t[2] = {V2.x, V2.y};
        const double dist = g_DistOfXYXY(from.x, from.y, V2.x, V2.y) + 1.5 * r;
        double q[2] = {V2.x + fallbackDx, V2.y};
        // If no point can be found along the edge, q is set again to the fallback beside the
        // corner, because the call may have written to it.
        if (!g_GetPointTowardAtDist(p, t, dist, q)) {
            q[0] = V2.x + fallbackDx;
            q[1] = V2.y;
        }
        return dPOINT(q[0] + r * std::cos(moveDir), q[1] + r * std::sin(moveDir));
    };
    // The sign of W tells on which side of the first edge the other edge lies. Each end of the arc
    // moves a quarter turn away from the other edge, so the arc encloses the corner.
    const dPOINT Q1 = beyond(V1, 1.5 * r, W >= 0.0 ? a0 - kPi / 2.0 : a0 + kPi / 2.0);
    const dPOINT Q3 = beyond(V3, -1.5 * r, W >= 0.0 ? a1 + kPi / 2.0 : a1 - kPi / 2.0);
    // In both cases this is the middle direction between a0 and a1 turned by pi, so Q2 lies 2r
    // from the corner toward the tip. When T is on the inner side of the corner, Q2 is not between
    // V2 and T and the next test refuses the cap.
    const double a = a1 - half + (W >= 0.0 ? kPi : 0.0);
    const dPOINT Q2(V2.x + 2.0 * r * std::cos(a), V2.y + 2.0 * r * std::sin(a));
    // Only a spike that reaches farther than 2r from the corner is capped.
    if (!g_IsPtOnSegmentD(V2.x, V2.y, T.x, T.y, Q2.x, Q2.y)) return false;
    arc.clear();
    AppendArcPoints(arc, Q1, Q2, Q3);
    return true;
}

// The work count is zeroed too, so a caller that carries the count from one engine to the next has
// to set m_nWork after this call.
void OffsetEngine::Reset() {
    m_cross.clear();
    m_work.clear();
    m_verts.clear();
    m_nVerts = 0;
    m_dDistance = 0.0;
    m_dOrient = 0.0;
    m_nCounter = 0;
    m_bSpiral = 0;
    m_line.clear();
    m_chordA = m_chordB = m_chordC = 0.0;
    m_bChordTrim = 0;
    m_nWork = 0;
}

// Empties the tables but leaves the distance, the counter, the flags and the work count as they
// are; Reset is what returns those to zero.
void OffsetEngine::Release() {
    m_cross = {};
    m_work = {};
    m_verts = {};
    m_nVerts = 0;
    m_line = {};
}

// The count is compared at the head of the offset loops, so a step already begun is finished and
// the total can end somewhat above the budget.
bool OffsetEngine::OverBudget() const { return m_nWork > kWorkBudget; }

void OffsetEngine::LoadRing(const std::vector<dPOINT>& pts, bool forward) {
    if (pts.size() < 2) {
        m_verts.clear();
        m_nVerts = 0;
        return;
    }
    // Backward loading takes pts[m] down to pts[1]. As pts[m] repeats pts[0], both directions
    // start at the same point and differ only in the order that follows.
    const int m = (int)pts.size() - 1;  // the closing point is not loaded
    m_verts.clear();
    m_verts.reserve(m);
    for (int k = 0; k < m; ++k) {
        const dPOINT& p = forward ? pts[k] : pts[m - k];
        // A repeated point would leave a corner without direction.
        if (!m_verts.empty() && OffsetNear(p.x, p.y, m_verts.back().x, m_verts.back().y)) continue;
        RingVertex v;
        v.x = p.x;
        v.y = p.y;
        v.kind = p.nType;
        m_verts.push_back(v);
    }
    // The last vertices can also coincide with the first, which the comparison with the previous
    // vertex does not see. The first one is kept.
    while (m_verts.size() > 1 && OffsetNear(m_verts.back().x, m_verts.back().y, m_verts[0].x, m_verts[0].y))
        m_verts.pop_back();
    const int n = (int)m_verts.size();
    for (int i = 0; i < n; ++i) {
        m_verts[i].next = (i + 1) % n;
        m_verts[i].prev = (i + n - 1) % n;
        m_verts[i].source = i;
    }
    m_nVerts = n;
}

// An open line is cleaned and handed to OffsetPolyline. A closed ring is turned to one fixed
// direction, loaded and handed to OffsetRings, and its outlines are then linked or reordered
// according to the sign of the distance.
void OffsetEngine::Offset(const std::vector<dPOINT>& in, OffsetOutlines& out, OffsetSettings settings,
                          bool closed) {
    // This call's outlines are ordered and linked apart from what out already holds: the pieces
    // of a split input are offset one call each, and reordering or linking across them would
    // scramble the earlier pieces' rings.
    OffsetOutlines local;
    if (!closed) {
        // Open line: the opposite sign to rings, so a positive setting moves it to the right.
        const int n = (int)in.size();
        if (n == 0) return;
        if (settings.nOpenEnd == 0) {
            const dPOINT& f = in.front();
            const dPOINT& l = in.back();
            m_bChordTrim = 1;
            // The chord as a x + b y + c = 0 through the first and last input point. It is taken
            // from the input before clean-up and stays the same for every repetition, so all
            // results are trimmed at the same line.
            m_chordA = l.y - f.y;
            m_chordB = f.x - l.x;
            m_chordC = f.y * (l.x - f.x) + f.x * (f.y - l.y);
            if (m_chordB < 0.0) {
                m_chordA = -m_chordA;
                m_chordB = -m_chordB;
                m_chordC = -m_chordC;
            }
        } else {
            m_bChordTrim = 0;
        }
        if (settings.nMode == 0) {
            m_dDistance = settings.dDistance * -10.0;
            m_line = in;
            CleanPolyline();
            OffsetPolyline(m_dDistance, local, settings.nRings);
        } else if (settings.nMode == 1) {
            double total = 0.0;
            for (int i = 0; i < 8; ++i) {
                if (!settings.bSlotOn[i]) continue;
                // Slots add up, and each result starts again from the input line: slots of 1 and 2
                // give distances of -10 and -30, not a second offset of the first result.
                total = 10.0 * settings.dSlot[i] + total;
                m_dDistance = -total;
                m_line = in;
                CleanPolyline();
                OffsetPolyline(m_dDistance, local, 1);
                m_line.clear();
            }
        }
        for (auto& o : local) out.push_back(std::move(o));
        return;
    }

    std::vector<dPOINT> ring = in;
    if (settings.bSpiral) {
        RotateToHullEdge(ring);
        m_bSpiral = 1;
    }
    if (ring.size() < 4) return;  // a ring needs three vertices

    // Rings run the way whose orientation value is zero or below: then a positive distance moves
    // them outward.
    const double turn = OffsetTopTurnValue(ring);
    // The value at the top vertex is positive for a counter-clockwise ring, which is then loaded
    // backwards. The sign is turned with it, so m_dOrient is zero or below.
    const bool forward = turn <= 0.0;
    m_dOrient = forward ? turn : -turn;
    LoadRing(ring, forward);

    if (settings.nMode == 0) {
        m_dDistance = settings.dDistance * 10.0;
        OffsetRings(m_dDistance, local, settings.nRings);
    } else if (settings.nMode == 1) {
        double val[8] = {};
        bool on[8] = {};
        double total = 0.0;
        for (int i = 0; i < 8; ++i) {
            on[i] = settings.bSlotOn[i] != 0;
            if (!on[i]) continue;
            // The values are running totals over the enabled slots: 1, 3 and -2 give 10, 40 and
            // 20. The sort below then puts them in the order 10, 20, 40.
            val[i] = total + 10.0 * settings.dSlot[i];
            total = val[i];
        }
        for (int i = 0; i < 8; ++i) {
            if (!on[i]) continue;
            for (int j = i + 1; j < 8; ++j)
                if (on[j] && val[j] < val[i]) std::swap(val[i], val[j]);
        }
        for (int i = 0; i < 8; ++i) {
            if (!on[i]) continue;
            // Loaded the same way as above, so every step keeps the ring's direction.
            LoadRing(ring, forward);
            m_dDistance = val[i];
            OffsetRings(m_dDistance, local, 1);
        }
    } else {
        return;
    }

    // After stepped distances this is the largest of the totals, because they were run in
    // ascending order. Its sign alone decides the order of the results below.
    const double d = m_dDistance;
    if (m_bSpiral) {
        LinkSpiral(local);
        if (settings.nOrder == 1 && d > 0.0) {
            if (!local.empty()) std::reverse(local.front().pts.begin(), local.front().pts.end());
        } else if (settings.nOrder == 1 && d < 0.0) {
            std::reverse(local.begin(), local.end());
        } else if (settings.nOrder == 0 && d < 0.0) {
            for (auto& o : local) std::reverse(o.pts.begin(), o.pts.end());
        }
    } else if ((settings.nOrder == 0 && d > 0.0) || (settings.nOrder == 1 && d < 0.0)) {
        // Outward rings are made from the inside to the outside and inward rings the other way, so
        // the list is turned when the wanted order is the opposite.
        std::reverse(local.begin(), local.end());
    }
    for (auto& o : local) out.push_back(std::move(o));
}

// Repeats the step. Pieces of a split are offset one after another, each piece's rings before the
// next piece: a stack of pending pieces keeps that order without deep recursion.
void OffsetEngine::OffsetRings(double d, OffsetOutlines& out, int count) {
    // One pending piece of a split: whether it is itself a result, and the distance and ring count
    // it still has to go through.
    struct Task {
        std::vector<dPOINT> piece;
        bool append;
        double d;
        int count;
    };
    std::vector<Task> pending;
    bool first = true;
    // The first pass uses the ring the caller has loaded; later passes load the piece on top of
    // the stack.
    while (first || !pending.empty()) {
        if (!first) {
            Task t = std::move(pending.back());
            pending.pop_back();
            if (m_bSpiral) RotateToHullEdge(t.piece);
            // The piece has to be loaded before it is moved into the outline below, which leaves
            // t.piece without its points.
            LoadRing(t.piece, true);
            ++m_nCounter;
            if (t.append) {
                OffsetOutline o;
                o.id = m_nCounter;
                o.pts = std::move(t.piece);
                out.push_back(std::move(o));
            }
            d = t.d;
            count = t.count;
        }
        first = false;

        std::vector<std::vector<dPOINT>> pieces;
        auto pushPieces = [&](bool append, double nd, int ncount) {
            // Pushed last to first, so that the first piece is popped first and all its own splits
            // are finished before the second one starts.
            for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
                pending.push_back(Task{std::move(*it), append, nd, ncount});
        };
        for (;;) {
            if (count <= 0 || m_nVerts < 3 || OverBudget()) break;
            double largest = 0.0, smallest = 0.0;
            GetRingLimits(m_nVerts, largest, smallest);
            m_nWork += kLimitsCost * m_nVerts;
            // A collapse at distance zero would give a step of zero and the loop would make no
            // progress.
            if (!(smallest > 0.0)) break;
            const double ad = std::fabs(d);
            if (ad >= largest) {
                // Exactly at the distance where the ring vanishes: the last ring is still made.
                if (std::fabs(ad - largest) < kOffsetTol && largest > 0.0) count = 0;
                else break;
            }
            if (ad <= smallest) {
                if (!OffsetRingOnce(d)) break;
                pieces.clear();
                if (SplitRing(pieces)) {
                    // These pieces come from a full step, so each is a finished ring. It is output
                    // when popped and then goes on with the full distance and one ring less.
                    pushPieces(true, m_dDistance, count - 1);
                    break;
                }
                int s = -1;
                for (int i = 0; i < (int)m_verts.size(); ++i)
                    if (m_verts[i].Linked()) { s = i; break; }
                if (s < 0) break;
                OffsetOutline o;
                o.id = m_nCounter;
                int v = s;
                // The walk follows the links and is limited by the table size, so damaged links
                // cannot keep it going. The first point is added again afterwards to close the
                // outline.
                for (int k = 0; k <= (int)m_verts.size(); ++k) {
                    o.pts.emplace_back(m_verts[v].x, m_verts[v].y, m_verts[v].kind, 0);
                    v = m_verts[v].next;
                    if (v == s || v < 0 || v >= (int)m_verts.size()) break;
                }
                o.pts.emplace_back(m_verts[s].x, m_verts[s].y, m_verts[s].kind, 0);
                out.push_back(std::move(o));
                // After partial steps d holds just the remainder, so the next ring has to start
                // from the full distance again.
                d = m_dDistance;
                count -= 1;
            } else {
                // An edge collapses within the step: move only to the first collapse; the
                // intermediate ring is not a result.
                if (count == 0) break;
                // Step and rest keep the sign of d. With a first collapse at 10, d = -15 gives a
                // step of -10 and a rest of -5.
                const double step = d < 0.0 ? -smallest : smallest;
                const double rest = d < 0.0 ? smallest + d : d - smallest;
                if (!OffsetRingOnce(step)) break;
                pieces.clear();
                if (SplitRing(pieces)) {
                    // The pieces of an intermediate ring are not results. They carry on with the
                    // rest of the distance, and the ring count is not reduced.
                    pushPieces(false, rest, count);
                    break;
                }
                d = rest;
            }
        }
    }
}

// An edge shrinks to a point where the bisectors of its two corners meet, so the distance of that
// crossing from the edge is the offset at which it collapses. A 20 unit edge between two right
// angles collapses at 10.
void OffsetEngine::GetRingLimits(int n, double& largest, double& smallest) const {
    largest = kOffsetTol;
    smallest = 1e100;
    const double sd = m_dDistance > 0.0 ? 1.0 : (m_dDistance < 0.0 ? -1.0 : 0.0);
    n = std::min(n, (int)m_verts.size());
    for (int i = 0; i < n; ++i) {
        const RingVertex& I = m_verts[i];
        if (!I.Linked()) continue;
        const RingVertex& S = m_verts[I.next];
        const RingVertex& P = m_verts[I.prev];
        if (!S.Linked()) continue;
        const RingVertex& S2 = m_verts[S.next];
        const double lp = std::hypot(P.x - I.x, P.y - I.y);
        const double ls = std::hypot(S.x - I.x, S.y - I.y);
        if (lp * ls <= kOffsetTol) continue;
        double m = sd;
        // m is +1 when the corner moves along the sum of its two edge directions and -1 when it
        // moves against it. It matches the choice of step in OffsetRingOnce and has to stay in
        // line with it.
        if ((P.x - I.x) * (S.y - I.y) - (P.y - I.y) * (S.x - I.x) >= 0.0) m = -m;

        auto unitSum = [](const RingVertex& c, const RingVertex& a, const RingVertex& b, double& ux,
                          double& uy) {
            const double la = std::hypot(a.x - c.x, a.y - c.y);
            const double lb = std::hypot(b.x - c.x, b.y - c.y);
            ux = (la > 0.0 ? (a.x - c.x) / la : 0.0) + (lb > 0.0 ? (b.x - c.x) / lb : 0.0);
            uy = (la > 0.0 ? (a.y - c.y) / la : 0.0) + (lb > 0.0 ? (b.y - c.y) / lb : 0.0);
        };
        double bix, biy, bsx, bsy;
        unitSum(I, P, S, bix, biy);
        unitSum(S, I, S2, bsx, bsy);
        // Each bisector line through its vertex and the point 10 units along it.
        auto line = [](const RingVertex& c, double ux, double uy, double& a, double& b, double& cc) {
            const double l = std::hypot(ux, uy);
            const double x2 = c.x + (l > 0.0 ? 10.0 * ux / l : 0.0);
            const double y2 = c.y + (l > 0.0 ? 10.0 * uy / l : 0.0);
            a = y2 - c.y;
            b = c.x - x2;
            cc = x2 * c.y - c.x * y2;
        };
        double a1, b1, c1, a2, b2, c2;
        line(I, bix, biy, a1, b1, c1);
        line(S, bsx, bsy, a2, b2, c2);
        double X[2];
        if (g_GetCrossPtOfLineEquations(a1, b1, c1, a2, b2, c2, X) != 1) continue;
        // A bisector component that is almost zero is treated as zero, so rounding on a horizontal
        // or vertical bisector cannot reject a valid crossing.
        const double cbx = std::fabs(bix) < kOffsetTol ? 0.0 : bix;
        const double cby = std::fabs(biy) < kOffsetTol ? 0.0 : biy;
        // A crossing behind the moving corner means that the edge grows in this direction, so it
        // sets no limit.
        if (!((X[0] - I.x) * m * cbx >= 0.0 && (X[1] - I.y) * m * cby >= 0.0)) continue;
        const double dist = std::fabs((S.x - I.x) * (X[1] - I.y) - (S.y - I.y) * (X[0] - I.x)) / ls;
        if (!std::isfinite(dist)) continue;
        largest = std::max(largest, dist);
        smallest = std::min(smallest, dist);
    }
    if (m_dDistance > 0.0) largest = 1e100;  // outward rings never vanish
}

// The directions come from the offset points, the corner positions from the ring vertices they
// were made from. The side test uses the sign of the run's distance.
bool OffsetEngine::SpikeCapAt(int t, int before, int after, double r, std::vector<dPOINT>& arc) const {
    const RingVertex& T = m_work[t];
    const RingVertex& B = m_work[before];
    const RingVertex& A = m_work[after];
    const double a0 = g_GetAngleOfPointD(T.x, T.y, B.x, B.y);
    const double a1 = g_GetAngleOfPointD(T.x, T.y, A.x, A.y);
    auto src = [&](const RingVertex& w) {
        const RingVertex& v = m_verts[std::clamp(w.source, 0, (int)m_verts.size() - 1)];
        return dPOINT(v.x, v.y);
    };
    return OffsetSpikeCap(dPOINT(T.x, T.y), a0, a1, src(B), src(T), src(A), r, true, m_dDistance, arc);
}

// Moves every vertex along its bisector into m_work, caps spikes as soon as both neighbours are
// known, removes degenerate points and copies the rest back to m_verts in ring order. On false no
// usable ring results, though m_verts may already have been replaced.
bool OffsetEngine::OffsetRingOnce(double d) {
    const int n = std::min(m_nVerts, (int)m_verts.size());
    m_nWork += kStepCost * n + 64;
    m_work.clear();
    m_work.reserve(n + 64);
    const double r = std::fabs(d);
    std::vector<dPOINT> arc;
    double prevStep = 0.0;
    int firstIdx = -1, last = -1, beforeLast = -1, offsets = 0;

    // Writes the arc over the records from index at on, sequentially linked.
    auto writeArc = [&](int at, int source) {
        m_nWork += (long long)arc.size();
        // Cutting the table at this index removes the spike point together with any
        // straight-vertex records after it.
        m_work.resize(at);
        for (const dPOINT& q : arc) {
            RingVertex w;
            w.x = q.x;
            w.y = q.y;
            w.kind = 1;
            const int idx = (int)m_work.size();
            w.prev = idx - 1;
            w.next = idx + 1;
            w.source = source;
            m_work.push_back(w);
        }
        beforeLast = (int)m_work.size() - 2;
        last = (int)m_work.size() - 1;
    };

    for (int i = 0; i < n; ++i) {
        const RingVertex& C = m_verts[i];
        if (!C.Linked()) break;
        const RingVertex& P = m_verts[C.prev];
        const RingVertex& N = m_verts[C.next];
        const double px = P.x - C.x, py = P.y - C.y, nx = N.x - C.x, ny = N.y - C.y;
        const double lp = std::hypot(px, py), ln = std::hypot(nx, ny);
        double bx = (lp > 0.0 ? px / lp : 0.0) + (ln > 0.0 ? nx / ln : 0.0);
        double by = (lp > 0.0 ? py / lp : 0.0) + (ln > 0.0 ? ny / ln : 0.0);
        const double bl = std::hypot(bx, by);
        const int idx = (int)m_work.size();
        // The two unit directions cancel out on a straight line, so there is no bisector to move
        // along.
        if (bl < kOffsetTol) {
            RingVertex w;
            w.x = w.y = kMarker;
            w.prev = idx - 1;
            w.next = idx + 1;
            w.source = i;
            m_work.push_back(w);
            continue;
        }
        bx /= bl;
        by /= bl;
        const double prod = lp * ln;
        const double s = prod > 0.0 ? (px * ny - py * nx) / prod : 0.0;
        const double c = prod > 0.0 ? (px * nx + py * ny) / prod : 1.0;
        // This is the sine of half the corner angle. Moving by |d| / h along the bisector shifts
        // both edges by |d|: at a right angle h is 0.7071, and a distance of 10 moves the vertex
        // by 14.14.
        const double h = std::sqrt(std::max(0.0, (1.0 - c) * 0.5));
        double step = prevStep;
        // When the edges fold back on each other h is 0, and the step of the vertex before is used
        // instead of a division by zero.
        if (h != 0.0) step = s >= 0.0 ? -d / h : d / h;
        prevStep = step;
        RingVertex w;
        w.x = C.x + bx * step;
        w.y = C.y + by * step;
        w.kind = C.kind;
        w.source = i;

        if (offsets >= 2 && i >= 2) {
            // The previous point, now that both its neighbours are known.
            m_work.push_back(w);
            const int tmp = (int)m_work.size() - 1;
            const bool cap = SpikeCapAt(last, beforeLast, tmp, r, arc);
            m_work.pop_back();
            if (cap) writeArc(last, m_work[last].source);
        }
        const int at = (int)m_work.size();
        w.prev = at - 1;
        w.next = at + 1;
        m_work.push_back(w);
        beforeLast = last;
        last = at;
        if (firstIdx < 0) firstIdx = at;
        ++offsets;
        // The last point has the first offset point as its next neighbour, so it can be tested
        // once the loop reaches the final vertex.
        if (i == n - 1 && offsets >= 3 && SpikeCapAt(last, beforeLast, firstIdx, r, arc))
            writeArc(at, i);
    }
    if (m_work.empty()) return false;

    // The first offset point, between the last and the second one.
    if (offsets >= 3) {
        int second = -1;
        for (int k = firstIdx + 1; k < (int)m_work.size(); ++k)
            if (m_work[k].x != kMarker || m_work[k].y != kMarker) { second = k; break; }
        if (second >= 0 && second != last && SpikeCapAt(firstIdx, last, second, r, arc)) {
            // The first record takes the last arc point and the other 42 go to the end of the
            // table. As the ring is closed from the end to record 0, the arc is still passed in
            // the right order.
            RingVertex& f = m_work[firstIdx];
            f.x = arc.back().x;
            f.y = arc.back().y;
            f.kind = 1;
            // Copied out: the pushes below may move the table.
            const auto source = f.source;
            for (size_t k = 0; k + 1 < arc.size(); ++k) {
                RingVertex w;
                w.x = arc[k].x;
                w.y = arc[k].y;
                w.kind = 1;
                const int idx = (int)m_work.size();
                w.prev = idx - 1;
                w.next = idx + 1;
                w.source = source;
                m_work.push_back(w);
            }
        }
    }
    const int used = (int)m_work.size();
    m_work[0].prev = used - 1;
    m_work[used - 1].next = 0;

    // Joins the two neighbours and frees the record. A record linked to itself is freed without
    // touching any other.
    auto unlink = [&](int j) {
        RingVertex& w = m_work[j];
        const int p = w.prev, q = w.next;
        if (p != j && q != j && p >= 0 && q >= 0) {
            m_work[p].next = q;
            m_work[q].prev = p;
        }
        w = RingVertex();
    };
    for (int j = 0; j < used; ++j)
        if (m_work[j].Linked() && m_work[j].x == kMarker && m_work[j].y == kMarker) unlink(j);

    int start = -1;
    for (int j = 0; j < used; ++j)
        if (m_work[j].Linked()) { start = j; break; }
    if (start < 0) return false;

    // Duplicates and straight points go; a two-point ring stops the pass.
    bool stop = false;
    for (int j = 0; j < used && !stop; ++j) {
        while (m_work[j].Linked()) {
            const RingVertex& w = m_work[j];
            const int nx = w.next, pv = w.prev;
            // Equal neighbours mean that two points at most remain, and removing more would leave
            // no ring at all.
            if (nx == pv) {
                stop = true;
                break;
            }
            // Of two coinciding points the later one goes and this record is looked at again,
            // except when the later one is the start record, which is kept.
            if (OffsetNear(w.x, w.y, m_work[nx].x, m_work[nx].y)) {
                if (nx == start) { unlink(j); break; }
                unlink(nx);
                continue;
            }
            if (OffsetNear(w.x, w.y, m_work[pv].x, m_work[pv].y)) {
                if (pv == start) { unlink(j); break; }
                unlink(pv);
                continue;
            }
            const double ax = m_work[pv].x - w.x, ay = m_work[pv].y - w.y;
            const double cx = m_work[nx].x - w.x, cy = m_work[nx].y - w.y;
            const double prod = std::hypot(ax, ay) * std::hypot(cx, cy);
            // A zero length or a sine of exactly zero removes the point. A very slight bend stays.
            if (prod == 0.0 || (ax * cy - ay * cx) / prod == 0.0) unlink(j);
            break;
        }
    }

    // The old start may have been removed as a duplicate or a straight point, so it is searched
    // for again before the walk.
    start = -1;
    for (int j = 0; j < used; ++j)
        if (m_work[j].Linked()) { start = j; break; }
    if (start < 0) return false;
    m_verts.clear();
    int v = start;
    while ((int)m_verts.size() < used) {
        RingVertex c = m_work[v];
        c.source = (int)m_verts.size();
        m_verts.push_back(c);
        v = m_work[v].next;
        if (v == start || v < 0 || v >= used || !m_work[v].Linked()) break;
    }
    const int k = (int)m_verts.size();
    // The copy has no gaps, so the links are set anew from the positions; the copied ones still
    // refer to m_work.
    for (int i = 0; i < k; ++i) {
        m_verts[i].next = (i + 1) % k;
        m_verts[i].prev = (i + k - 1) % k;
    }
    m_nVerts = k;
    return k >= 3;
}
