// Open line offset: the line moved sideways, its ends fitted to the perpendiculars through the input's
// end points or trimmed at the chord of the end points.
#include <algorithm>
#include <cmath>

#include "offset_engine.h"
#include "shape_helpers.h"

namespace {


inline bool NearPt(const dPOINT& a, const dPOINT& b) { return OffsetNear(a.x, a.y, b.x, b.y); }

// a x + b y + c = 0 through p and q, with b made non-negative.
void SegmentLine(const dPOINT& p, const dPOINT& q, double& a, double& b, double& c) {
    // The factors a and b are the segment's coordinate differences, so hypot(a, b) is its length,
    // and a x + b y + c divided by that length is a signed distance. With b positive, points above
    // the line give a positive value.
    a = q.y - p.y;
    b = p.x - q.x;
    c = (q.x - p.x) * p.y + (p.y - q.y) * p.x;
    if (b < 0.0) {
        a = -a;
        b = -b;
        c = -c;
    }
}

// The line through p perpendicular to the direction p -> q, normalised the same way.
void PerpendicularLine(const dPOINT& p, const dPOINT& q, double& a, double& b, double& c) {
    // The segment's direction is the normal of this line, and c is chosen so that p lies on it.
    a = q.x - p.x;
    b = q.y - p.y;
    c = -(a * p.x + b * p.y);
    if (b < 0.0) {
        a = -a;
        b = -b;
        c = -c;
    }
}

bool OnSegment(const dPOINT& a, const dPOINT& b, double x, double y) {
    return g_IsPtOnSegmentD(a.x, a.y, b.x, b.y, x, y);
}

// Crossing of the chord with the line of segment (p, q); false when parallel.
bool ChordCross(double ca, double cb, double cc, const dPOINT& p, const dPOINT& q, double X[2]) {
    double a, b, c;
    SegmentLine(p, q, a, b, c);
    // The determinant is zero for parallel lines. It is tested against the tolerance first, so
    // that lines almost parallel do not give a crossing far away.
    const double det = ca * b - a * cb;
    if (std::fabs(det) < kOffsetTol) return false;
    return g_GetCrossPtOfLineEquations(ca, cb, cc, a, b, c, X) == 1;
}

// One end of the line fitted: the offset of the end segment's line meets the perpendicular through
// the input's end point at X. Returns false when those lines are parallel.
bool EndPoint(const dPOINT& end, const dPOINT& inner, const dPOINT& offsetPt, double d, dPOINT& X) {
    double a, b, c;
    SegmentLine(end, inner, a, b, c);
    const double len = std::hypot(a, b);
    // The sign shows on which side of the end segment the offset line runs, so the segment's line
    // is moved by |d| to that same side whatever the direction of the points.
    const double side = a * offsetPt.x + b * offsetPt.y + c;
    c = side > 0.0 ? c - std::fabs(d) * len : c + std::fabs(d) * len;
    double pa, pb, pc, x[2];
    PerpendicularLine(end, inner, pa, pb, pc);
    const double det = a * pb - pa * b;
    if (std::fabs(det) < kOffsetTol) return false;
    if (g_GetCrossPtOfLineEquations(a, b, c, pa, pb, pc, x) != 1) return false;
    X = dPOINT(x[0], x[1]);
    return true;
}

}  // namespace

// Makes count outlines, each from the one before, as every step replaces m_line by its own offset.
// Limits are taken first, then the step is made, then the line is cleaned, because the next limits
// need corners that have a direction. A failed step ends the run and the outlines already made
// stay in out.
void OffsetEngine::OffsetPolyline(double d, OffsetOutlines& out, int count) {
    for (;;) {
        if (count <= 0 || m_line.size() < 2 || OverBudget()) return;
        double largest = 0.0, smallest = 0.0;
        GetPolylineLimits(largest, smallest);
        // The limits and the clean-up after the step are passes over the line as well.
        m_nWork += (kLimitsCost + kCleanCost) * (long long)m_line.size();
        if (smallest >= std::fabs(d)) {
            if (!OffsetPolylineOnce(d)) return;
            CleanPolyline();
            OffsetOutline o;
            o.id = 0;
            o.pts = m_line;
            out.push_back(std::move(o));
            // A partial step leaves just the remainder in d, so the full distance is restored for
            // the next outline.
            d = m_dDistance;
            count -= 1;
        } else {
            // A segment collapses within the step: go to the first collapse. A collapse at no
            // distance at all would never move the line on.
            if (!(smallest > 0.0)) return;
            // With a first collapse at 4, d = -10 gives a step of -4 and a rest of -6. No outline
            // is written and count stays the same, since the line has not yet covered the whole
            // distance.
            const double step = d < 0.0 ? -smallest : smallest;
            const double rest = d < 0.0 ? smallest + d : d - smallest;
            if (!OffsetPolylineOnce(step)) return;
            CleanPolyline();
            d = rest;
        }
    }
}

// For each segment the lines along which its two ends move are crossed; the distance of the
// crossing from the segment is the offset at which it shrinks to nothing.
void OffsetEngine::GetPolylineLimits(double& largest, double& smallest) const {
    largest = kOffsetTol;
    smallest = 1e100;
    const int n = (int)m_line.size();
    // A single segment moves as a whole and never collapses, so smallest stays at 1e100 and a step
    // of any usual size is made in one go.
    if (n < 3) return;
    const double sd = m_dDistance > 0.0 ? 1.0 : (m_dDistance < 0.0 ? -1.0 : 0.0);
    // The line at point i: its directed bisector (interior) or the perpendicular to its segment (ends).
    auto endLine = [&](int i, int other, double& a, double& b, double& c, double& dx, double& dy) {
        const dPOINT& C = m_line[i];
        if (i == 0 || i == n - 1) {
            PerpendicularLine(C, m_line[other], a, b, c);
            // The zero direction is never used for a decision, because the direction test below is
            // left out for the first and the last segment.
            dx = dy = 0.0;
            return;
        }
        const dPOINT& P = m_line[i - 1];
        const dPOINT& N = m_line[i + 1];
        const double lp = std::hypot(P.x - C.x, P.y - C.y), ln = std::hypot(N.x - C.x, N.y - C.y);
        double ux = (lp > 0.0 ? (P.x - C.x) / lp : 0.0) + (ln > 0.0 ? (N.x - C.x) / ln : 0.0);
        double uy = (lp > 0.0 ? (P.y - C.y) / lp : 0.0) + (ln > 0.0 ? (N.y - C.y) / ln : 0.0);
        double m = sd;
        // The direction is turned to the side the corner moves to, by the same rule of turn and
        // sign as the step in OffsetPolylineOnce.
        if ((P.x - C.x) * (N.y - C.y) - (P.y - C.y) * (N.x - C.x) >= 0.0) m = -m;
        const double l = std::hypot(ux, uy);
        dx = l > 0.0 ? m * ux / l : 0.0;
        dy = l > 0.0 ? m * uy / l : 0.0;
        const dPOINT Q(C.x + 10.0 * (l > 0.0 ? ux / l : 0.0), C.y + 10.0 * (l > 0.0 ? uy / l : 0.0));
        SegmentLine(C, Q, a, b, c);
    };
    for (int i = 0; i + 1 < n; ++i) {
        double a1, b1, c1, dx1, dy1, a2, b2, c2, dx2, dy2;
        endLine(i, i + 1, a1, b1, c1, dx1, dy1);
        endLine(i + 1, i, a2, b2, c2, dx2, dy2);
        if (std::fabs(a1 * b2 - a2 * b1) < kOffsetTol) continue;
        double X[2];
        if (g_GetCrossPtOfLineEquations(a1, b1, c1, a2, b2, c2, X) != 1) continue;
        const dPOINT& A = m_line[i];
        const dPOINT& B = m_line[i + 1];
        // Between two interior corners, a crossing behind the moving corner belongs to a segment
        // that grows, so it sets no limit.
        if (i > 0 && i + 1 < n - 1 && !((X[0] - A.x) * dx1 + (X[1] - A.y) * dy1 > 0.0)) continue;
        const double len = std::hypot(B.x - A.x, B.y - A.y);
        if (!(len > 0.0)) continue;
        const double dist = std::fabs((B.x - A.x) * (X[1] - A.y) - (B.y - A.y) * (X[0] - A.x)) / len;
        if (!std::isfinite(dist)) continue;
        largest = std::max(largest, dist);
        smallest = std::min(smallest, dist);
    }
}

// Works on kept as a stack: a point is added, then tested against the one below it and the next
// input point. In (0,0), (5,0), (10,0), (10,5) the point (5,0) is dropped as straight and (10,0)
// stays as a corner. The first point is never removed.
void OffsetEngine::CleanPolyline() {
    const size_t n = m_line.size();
    if (n < 2) return;
    std::vector<dPOINT> kept;
    kept.reserve(n);
    kept.push_back(m_line[0]);
    for (size_t j = 1; j < n; ++j) {
        kept.push_back(m_line[j]);
        // The last point has no successor, so it is dropped only when it coincides with the point
        // before it.
        const dPOINT* after = j + 1 < n ? &m_line[j + 1] : nullptr;
        // After a removal the point before is looked at again, with its new neighbour.
        while (kept.size() >= 2) {
            const dPOINT& C = kept.back();
            const dPOINT& B = kept[kept.size() - 2];
            bool drop = NearPt(C, B);
            if (!drop && after) {
                // Of two coinciding points the later one stays, so this one goes and the later one
                // is added in the next round.
                if (NearPt(C, *after)) {
                    drop = true;
                } else {
                    const double bx = B.x - C.x, by = B.y - C.y, ax = after->x - C.x, ay = after->y - C.y;
                    const double prod = std::hypot(bx, by) * std::hypot(ax, ay);
                    // A fold straight back also has a sine of zero and is dropped like a point on
                    // a straight line.
                    const double sine = prod < kOffsetTol ? 0.0 : (bx * ay - by * ax) / prod;
                    drop = std::fabs(sine) < kOffsetTol;
                }
            }
            if (!drop) break;
            kept.pop_back();
        }
    }
    m_line = std::move(kept);
}

// Interior corners are moved along their bisectors, then the two ends are fitted to them. A line
// of two points has no interior corner and is moved as a whole, without the trim at the chord.
bool OffsetEngine::OffsetPolylineOnce(double d) {
    const int n = (int)m_line.size();
    m_nWork += kLineStepCost * n + 64;
    if (n < 2) return false;
    if (n == 2) {
        const dPOINT P0 = m_line[0], P1 = m_line[1];
        double a, b, c;
        SegmentLine(P0, P1, a, b, c);
        // Changing c by length times d moves the line by |d|. For (0,0) to (10,0) and d = -5 the
        // equation becomes 10y + 50 = 0, so both ends land on y = -5.
        c -= std::sqrt(a * a + b * b) * d;
        double pa, pb, pc, X0[2], X1[2];
        PerpendicularLine(P0, P1, pa, pb, pc);
        if (g_GetCrossPtOfLineEquations(a, b, c, pa, pb, pc, X0) != 1) return false;
        PerpendicularLine(P1, P0, pa, pb, pc);
        if (g_GetCrossPtOfLineEquations(a, b, c, pa, pb, pc, X1) != 1) return false;
        m_line = {dPOINT(X0[0], X0[1], P0.nType, P0.bSelect), dPOINT(X1[0], X1[1], P1.nType, P1.bSelect)};
        return true;
    }

    // The ends and the interior points are copied before m_line is cleared, because the line is
    // built up again in place.
    const dPOINT F = m_line.front(), L = m_line.back();
    std::vector<dPOINT> inner(m_line.begin() + 1, m_line.end() - 1);
    m_line.clear();
    std::vector<dPOINT> kept;
    kept.reserve(inner.size());
    std::vector<dPOINT> arc;
    const double r = std::fabs(d);
    double prevStep = 0.0;
    for (size_t k = 0; k < inner.size(); ++k) {
        const dPOINT& C = inner[k];
        // The neighbour before is the last corner not skipped, in its position before the offset.
        // Taking its moved position would bend the bisector.
        const dPOINT& P = kept.empty() ? F : kept.back();
        const dPOINT& N = k + 1 < inner.size() ? inner[k + 1] : L;
        const double px = P.x - C.x, py = P.y - C.y, nx = N.x - C.x, ny = N.y - C.y;
        const double lp = std::hypot(px, py), ln = std::hypot(nx, ny);
        // A corner on top of a neighbour has no direction, and one without a bisector is skipped
        // below. Neither goes into kept, so the next corner measures from the one before them.
        if (lp < kOffsetTol || ln < kOffsetTol || lp * ln < kOffsetTol) continue;
        double bx = px / lp + nx / ln, by = py / lp + ny / ln;
        const double bl = std::hypot(bx, by);
        if (bl < kOffsetTol) continue;
        bx /= bl;
        by /= bl;
        const double prod = lp * ln;
        const double s = (px * ny - py * nx) / prod;
        const double c = (px * nx + py * ny) / prod;
        const double h = std::sqrt(std::max(0.0, (1.0 - c) * 0.5));
        double step = prevStep;
        // The step is |d| divided by the sine of half the corner angle, so both adjoining segments
        // move by |d|. A right angle and a distance of 10 give 14.14.
        if (h != 0.0) step = s >= 0.0 ? -d / h : d / h;
        prevStep = step;
        const dPOINT T(C.x + bx * step, C.y + by * step, C.nType, C.bSelect);
        kept.push_back(C);
        const double a0 = g_GetAngleOfPointD(C.x, C.y, P.x, P.y);
        const double a1 = g_GetAngleOfPointD(C.x, C.y, N.x, N.y);
        // The directions are taken from the corner itself and the side test is off. An inner
        // offset point is still not capped, because the 2r point then lies on the other side of
        // the corner.
        if (OffsetSpikeCap(T, a0, a1, P, C, N, r, false, 0.0, arc)) {
            for (const dPOINT& q : arc) m_line.emplace_back(q.x, q.y, 1, 0);
        } else {
            m_line.push_back(T);
        }
    }
    // The ends have to be fitted before the trim, which cuts or extends the end segments. With the
    // trim on, its result alone decides whether the step succeeded.
    const bool fitted = FitPolylineEnds(kept, F, L, d);
    return m_bChordTrim ? TrimAtChord() : fitted;
}

bool OffsetEngine::FitPolylineEnds(const std::vector<dPOINT>& kept, const dPOINT& F, const dPOINT& L,
                                   double d) {
    // With every interior point dropped there is no line to fit.
    if (m_line.empty() || kept.empty()) return false;
    bool result = true;
    dPOINT X0;
    // The first segment of the input gives the direction, the first offset point just the side. If
    // this fails the start stays unfitted, but the other end is still handled.
    if (!EndPoint(F, kept.front(), m_line.front(), d, X0)) {
        result = false;
    } else {
        size_t found = m_line.size();
        for (size_t j = 0; j + 1 < m_line.size(); ++j) {
            if (OnSegment(m_line[j], m_line[j + 1], X0.x, X0.y)) {
                found = j;
                break;
            }
        }
        // When the fitted end lies on segment j, everything up to and including point j goes. For
        // A, B, C with the end on B-C the line becomes the end, then C. When it lies on no
        // segment, it is put in front of the first point.
        if (found < m_line.size()) m_line.erase(m_line.begin(), m_line.begin() + (long)found + 1);
        m_line.insert(m_line.begin(), dPOINT(X0.x, X0.y));
    }
    dPOINT Xe;
    if (!EndPoint(L, kept.back(), m_line.back(), d, Xe)) return false;
    size_t found = 0;
    bool hit = false;
    // Searched from the back so that the hit nearest the end counts and as little as possible is
    // cut off. The index stops at 1, as j - 1 is used and size_t cannot go below zero.
    for (size_t j = m_line.size() - 1; j >= 1; --j) {
        if (OnSegment(m_line[j - 1], m_line[j], Xe.x, Xe.y)) {
            found = j;
            hit = true;
            break;
        }
    }
    if (hit) m_line.erase(m_line.begin() + (long)found, m_line.end());
    m_line.push_back(dPOINT(Xe.x, Xe.y));
    return result;
}

// Brings both ends onto the chord, first the start and then the end of the line already trimmed.
// On false the caller writes no outline for this step, although m_line may have been changed.
bool OffsetEngine::TrimAtChord() {
    // The reach is measured by the full distance of the run, even when the current step is a
    // shorter one.
    const double r = std::fabs(m_dDistance);
    if (m_line.size() < 2) return false;
    double X[2];
    // Start.
    {
        const dPOINT P0 = m_line[0], P1 = m_line[1];
        if (!ChordCross(m_chordA, m_chordB, m_chordC, P0, P1, X)) return false;
        const dPOINT x(X[0], X[1]);
        const double d0 = std::hypot(X[0] - P0.x, X[1] - P0.y), d1 = std::hypot(X[0] - P1.x, X[1] - P1.y);
        if (OnSegment(P0, P1, X[0], X[1])) {
            m_line[0] = x;
        } else if (d0 < d1) {
            // The chord lies before the first point, so the line is extended to it, but by less
            // than 2r. A nearly parallel segment could otherwise produce a very long extension.
            if (!(d0 < 2.0 * r)) return false;
            m_line.insert(m_line.begin(), x);
        } else {
            bool done = false;
            // The chord lies beyond the second point, so the first segment after it that really
            // crosses the chord becomes the new start. Segment 0 has already been tested.
            for (size_t j = 1; j + 1 < m_line.size(); ++j) {
                if (!ChordCross(m_chordA, m_chordB, m_chordC, m_line[j], m_line[j + 1], X)) continue;
                if (!OnSegment(m_line[j], m_line[j + 1], X[0], X[1])) continue;
                // The point is copied before the erase, so that the new start can take over its
                // kind and selection.
                const dPOINT removed = m_line[j];
                m_line.erase(m_line.begin(), m_line.begin() + (long)j + 1);
                m_line.insert(m_line.begin(), dPOINT(X[0], X[1], removed.nType, removed.bSelect));
                done = true;
                break;
            }
            if (!done) return false;
        }
    }
    if (m_line.size() < 2) return false;
    // End.
    {
        // The size is read again because the trim at the start may have added or removed points.
        const size_t n = m_line.size();
        const dPOINT P0 = m_line[n - 1], P1 = m_line[n - 2];
        if (!ChordCross(m_chordA, m_chordB, m_chordC, P0, P1, X)) return false;
        const dPOINT x(X[0], X[1]);
        const double d0 = std::hypot(X[0] - P0.x, X[1] - P0.y), d1 = std::hypot(X[0] - P1.x, X[1] - P1.y);
        if (OnSegment(P1, P0, X[0], X[1])) {
            m_line[n - 1] = x;
        } else if (d0 < d1) {
            if (!(d0 < 2.0 * r)) return false;
            m_line.push_back(x);
        } else {
            bool done = false;
            // Runs backwards from the last segment but one, since the last has been tested above.
            // With two points left the loop does not run and the trim fails.
            for (size_t j = n - 2; j >= 1; --j) {
                if (!ChordCross(m_chordA, m_chordB, m_chordC, m_line[j - 1], m_line[j], X)) continue;
                if (!OnSegment(m_line[j - 1], m_line[j], X[0], X[1])) continue;
                const dPOINT removed = m_line[j];
                m_line.erase(m_line.begin() + (long)j, m_line.end());
                m_line.push_back(dPOINT(X[0], X[1], removed.nType, removed.bSelect));
                done = true;
                break;
            }
            if (!done) return false;
        }
    }
    return m_line.size() >= 2;
}
