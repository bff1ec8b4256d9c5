/*
 * Answers crossing and containment questions about lines, segments and polygons, and turns curve
 * paths and stitch lists into evenly divided points. The segment tests solve the two line
 * equations first and then check that the solution lies on both segments; the polygon tests build
 * on those checks and expect a closing point after the last vertex. The path functions append to
 * the caller's list, whereas the long stitch splitter inserts into the list it is given.
 * Tolerances are absolute (kEps) for positions and relative for parallel lines.
 */
#include "common/fillgeom.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/stitchrec.h"

namespace {
constexpr double kEps = kFillEps;
constexpr double kPi = 3.14159265358979323846;

bool Near(double ax, double ay, double bx, double by) { return std::fabs(ax - bx) < kEps && std::fabs(ay - by) < kEps; }

// Counts from lengths: truncated, plus 1 when the fraction exceeds 0.5.
double RoundCount(double v) {
    // A fraction of exactly one half rounds down: 2.5 gives 2 and 2.6 gives 3.
    double t = std::trunc(v);
    return (v - t > 0.5) ? t + 1 : t;
}
}  // namespace

int g_SolveLinePair(double a, double b, double c, double d, double e, double f, dPOINT& out) {
    // Solves ax + by + c = 0 and dx + ey + f = 0 by Cramer's rule. The result is 1 for one
    // crossing, 0 for parallel lines and -1 for the same line; out is written only for 1. For x -
    // 2 = 0 and y - 3 = 0 the determinant is 1 and out becomes (2, 3).
    double det = a * e - b * d;
    double scale = std::fabs(a * e) + std::fabs(b * d);
    // The limit grows with the size of the products, so multiplying an equation by a constant does
    // not change the verdict. When both products are zero the factor 1.0 takes over and the lines
    // count as parallel.
    if (std::fabs(det) <= 1e-12 * (scale > 0 ? scale : 1.0)) {
        // Parallel: the same line when the equations are proportional.
        double s1 = std::fabs(a * f - c * d), s2 = std::fabs(b * f - c * e);
        double sc = std::fabs(a * f) + std::fabs(c * d) + std::fabs(b * f) + std::fabs(c * e);
        return (s1 + s2 <= 1e-12 * (sc > 0 ? sc : 1.0)) ? -1 : 0;
    }
    out.x = (b * f - c * e) / det;
    out.y = (c * d - a * f) / det;
    return 1;
}

bool g_IsPointOnSegmentD(double x, double y, double x0, double y0, double x1, double y1) {
    if (Near(x, y, x0, y0) || Near(x, y, x1, y1)) return true;
    double cross = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    if (std::fabs(cross) > kEps) return false;
    // One axis is enough: on a horizontal segment the y product is zero, on a vertical one the x
    // product is.
    return (x - x1) * (x - x0) < 0 || (y - y1) * (y - y0) < 0;
}

int g_DoSegmentsCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    double bxLo = std::fmin(x3, x4), bxHi = std::fmax(x3, x4);
    double byLo = std::fmin(y3, y4), byHi = std::fmax(y3, y4);
    if ((x1 < bxLo && x2 < bxLo) || (x1 > bxHi && x2 > bxHi)) return 0;
    if ((y1 < byLo && y2 < byLo) || (y1 > byHi && y2 > byHi)) return 0;
    dPOINT p;
    // The coefficients are those of the line through two points: (y2 - y1)x + (x1 - x2)y + (x2*y1
    // - x1*y2) = 0. Segments on parallel lines give 0 here, even when they overlap.
    if (g_SolveLinePair(y2 - y1, x1 - x2, x2 * y1 - x1 * y2, y4 - y3, x3 - x4, x4 * y3 - x3 * y4, p) != 1) return 0;
    return g_IsPointOnSegmentD(p.x, p.y, x1, y1, x2, y2) && g_IsPointOnSegmentD(p.x, p.y, x3, y3, x4, y4) ? 1 : 0;
}

int g_GetCrossPtOfTwoSegByLines(const dPOINT& p1, const dPOINT& p2, const dPOINT& p3, const dPOINT& p4, dPOINT& out) {
    if (!g_DoSegmentsCross(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y)) return 0;
    dPOINT p;
    if (g_SolveLinePair(p2.y - p1.y, p1.x - p2.x, p2.x * p1.y - p1.x * p2.y, p4.y - p3.y, p3.x - p4.x,
                        p4.x * p3.y - p3.x * p4.y, p) != 1)
        return 0;
    if (!g_IsPointOnSegmentD(p.x, p.y, p1.x, p1.y, p2.x, p2.y) || !g_IsPointOnSegmentD(p.x, p.y, p3.x, p3.y, p4.x, p4.y))
        return 0;
    // Only the coordinates are written, and only on success; the other members of out keep their
    // values.
    out.x = p.x;
    out.y = p.y;
    return 1;
}

int g_GetPointPolygonPosition(double x, double y, int n, const dPOINT* poly) {
    // The result is 1 inside, 0 on an edge and -1 outside, also for an empty or null polygon.
    if (n <= 0 || !poly) return -1;
    for (int i = n - 1; i >= 0; --i) {
        // For the last edge this reads poly[n], so the array must hold n + 1 points with the first
        // one repeated at the end.
        if (g_IsPointOnSegmentD(x, y, poly[i].x, poly[i].y, poly[i + 1].x, poly[i + 1].y)) return 0;
    }
    bool inside = false;
    for (int j = 0, k = n - 1; j < n; k = j++) {
        const dPOINT& pj = poly[j];
        const dPOINT& pk = poly[k];
        // The y test includes one end of an edge and leaves out the other, so a ray through a
        // shared vertex is not counted twice. It also ensures pk.y differs from pj.y before the
        // division.
        if ((y < pj.y) != (y < pk.y) && x < (pk.x - pj.x) * (y - pj.y) / (pk.y - pj.y) + pj.x) inside = !inside;
    }
    return inside ? 1 : -1;
}

int g_IsPointInPolygonD(double x, double y, int n, const dPOINT* poly) {
    // A point on an edge counts as inside.
    return g_GetPointPolygonPosition(x, y, n, poly) >= 0 ? 1 : 0;
}

int g_GetSegPolygonCrossings(int n, dPOINT* poly, dPOINT* cross, int* edges, int& count, const dPOINT& p,
                             const dPOINT& q) {
    if (n <= 0 || !poly) return 0;
    // Closes the polygon in the caller's array, which therefore needs room for n + 1 points.
    poly[n] = poly[0];
    int found = 0;
    for (int i = 0; i < n; ++i) {
        double ox, oy;
        if (!g_GetCrossPtOfTwoSegD(p.x, p.y, q.x, q.y, poly[i].x, poly[i].y, poly[i + 1].x, poly[i + 1].y, ox, oy))
            continue;
        // New crossings go after the count entries already there, so the caller sets count
        // beforehand and provides the room. Either array may be null.
        if (cross) cross[count] = dPOINT(ox, oy);
        if (edges) edges[count] = i;
        ++count;
        found = 1;
    }
    return found;
}

int g_GetSegPolygonCrossingsOrInside(int n, dPOINT* poly, dPOINT* cross, int* edges, int& count, const dPOINT& p,
                                     const dPOINT& q) {
    // This call must come first, as it also writes the closing point that the inside test reads.
    // Without a crossing the segment lies wholly on one side, so its midpoint decides: 1 inside, 0
    // outside.
    if (g_GetSegPolygonCrossings(n, poly, cross, edges, count, p, q)) return -1;
    return g_IsPointInPolygonD((p.x + q.x) / 2, (p.y + q.y) / 2, n, poly);
}

double g_GetHalfTurnAngle(const dPOINT& p1, const dPOINT& v, const dPOINT& p3) {
    double g = g_GetSegmentAngle(v.x, v.y, p1.x, p1.y);
    double h = g_GetSegmentAngle(v.x, v.y, p3.x, p3.y);
    double m = (g + h) / 2;
    // Gives half the turn from the ray v-p3 to the ray v-p1 in the direction of growing angle.
    // With g = 0 and h = pi/2 that turn is 3pi/2, m is pi/4 and the result is 3pi/4; equal angles
    // give pi.
    return h < m ? m - h : kPi - h + m;
}

// ---- curve paths -------------------------------------------------------------------------

void g_FlattenControlPointPath(const CList<dPOINT>& in, CList<dPOINT>& out) {
    std::vector<dPOINT> pts;
    for (POSITION pos = in.GetHeadPosition(); pos;) pts.push_back(in.GetNext(pos));
    const size_t n = pts.size();
    if (n == 0) return;
    bool made = false;  // only points this call appended are ever replaced
    // Rewrites the shared point between two pieces instead of adding it twice, and keeps the type
    // it already has.
    auto replaceLast = [&](const dPOINT& p) {
        dPOINT q(p.x, p.y, made ? out.GetTail().nType : 0, 0);
        if (made) out.RemoveTail();
        out.AddTail(q);
        made = true;
    };
    size_t i = 0;
    for (;;) {
        const dPOINT& p = pts[i];
        if (i + 1 >= n) {
            replaceLast(p);
            out.AddTail(dPOINT(pts[0].x, pts[0].y));
            return;
        }
        if (pts[i + 1].nType == TPOINT_CONTROL && i + 2 < n) {
            // A last cubic without an end point of its own ends at the head, which closes the
            // path; end is then 0 and the walk stops after it.
            size_t end = (i + 3 < n) ? i + 3 : 0;
            dPOINT c1 = pts[i + 1], c2 = pts[i + 2], p3 = pts[end];
            if (made) out.RemoveTail();
            CList<dPOINT> halves;
            dPOINT p0 = p;
            // Each half is flattened to 22 points. The second half drops its start, which the
            // first has already supplied, so a cubic adds 43 points.
            g_SplitCubicAtHalf(p0, c1, c2, p3, halves);
            std::vector<dPOINT> h;
            for (POSITION pos = halves.GetHeadPosition(); pos;) h.push_back(halves.GetNext(pos));
            CList<dPOINT> first, second;
            g_FlattenCubicBezier(h[0], h[1], h[2], h[3], first);
            g_FlattenCubicBezier(h[3], h[4], h[5], h[6], second);
            const INT_PTR nf = first.GetCount();
            INT_PTR k = 0;
            for (POSITION pos = first.GetHeadPosition(); pos; ++k) {
                dPOINT q = first.GetNext(pos);
                q.bSelect = 0;
                // Within the first half the start gets type 0, the halfway point 2 and those
                // between 4; the second half is 0 throughout.
                q.nType = (k == 0) ? 0 : (k == nf - 1 ? 2 : 4);
                out.AddTail(q);
            }
            POSITION pos = second.GetHeadPosition();
            if (pos) second.GetNext(pos);
            while (pos) {
                dPOINT q = second.GetNext(pos);
                q.bSelect = q.nType = 0;
                out.AddTail(q);
            }
            made = true;
            if (end == 0) return;
            i = end;
            continue;
        }
        replaceLast(p);
        out.AddTail(dPOINT(pts[i + 1].x, pts[i + 1].y));
        ++i;
    }
}

int g_GetPathChordLength(const CList<dPOINT>& in, double& len) {
    len = 0;
    if (in.GetCount() < 2) return 0;
    const dPOINT& head = in.GetHead();
    POSITION pos = in.GetHeadPosition();
    dPOINT cur = in.GetNext(pos);
    while (pos) {
        dPOINT next = in.GetNext(pos);
        if (next.nType == TPOINT_CONTROL) {
            // A control point is passed over and the chord runs to the point after it. If none
            // follows, the chord runs to the head.
            if (!pos) {
                len += g_DistOfTwoPtCplx(cur.x, cur.y, head.x, head.y);
                return 0;
            }
            next = in.GetNext(pos);
        }
        len += g_DistOfTwoPtCplx(cur.x, cur.y, next.x, next.y);
        cur = next;
    }
    return 0;
}

void g_ResampleDPointPath(const CList<dPOINT>& in, double spacing, double offset, CList<dPOINT>& out) {
    if (in.IsEmpty()) return;
    double L = 0;
    g_GetPathChordLength(in, L);
    // The spacing is adjusted so that a whole number of steps fits the chord length: length 10
    // with spacing 4 gives 2.5, rounded to 2, so the step becomes 5.
    double n = (spacing > kEps) ? RoundCount(L / spacing) : 1.0;
    double s = (n > 0) ? L / n : INFINITY;
    std::vector<dPOINT> pts;
    for (POSITION pos = in.GetHeadPosition(); pos;) pts.push_back(in.GetNext(pos));
    double total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += g_DistOfTwoPtCplx(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
    // A step of zero would never advance along the path, so it is refused here.
    if (!(s > 0) || total <= 0) return;
    bool any = false;
    dPOINT last;
    size_t seg = 1;
    double segStart = 0;  // path distance at pts[seg - 1]
    // Lets the last step land on the end although rounding has pushed it slightly past; the
    // fraction is capped at 1.0 below.
    const double slack = total * 1e-12;
    for (double k = 0;; k += 1) {
        double at = offset + k * s;
        if (!(at <= total + slack) || at < 0) break;
        // The distance only grows from step to step, so the segment index moves forward and never
        // restarts.
        while (seg + 1 < pts.size()) {
            double len = g_DistOfTwoPtCplx(pts[seg - 1].x, pts[seg - 1].y, pts[seg].x, pts[seg].y);
            if (at <= segStart + len) break;
            segStart += len;
            ++seg;
        }
        const dPOINT& a = pts[seg - 1];
        const dPOINT& b = pts[seg];
        double len = g_DistOfTwoPtCplx(a.x, a.y, b.x, b.y);
        dPOINT q;
        if (len < kEps) {
            q = dPOINT(a.x, a.y);
        } else {
            double t = std::fmin(1.0, (at - segStart) / len);
            q = dPOINT(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
        q.bSelect = any ? 1 : 0;
        out.AddTail(q);
        last = q;
        any = true;
        if (!std::isfinite(s)) break;
    }
    if (any) {
        const dPOINT& end = pts.back();
        // The true end is added when the last point is more than one unit short of it. The first
        // and last points end up unselected, those between selected.
        if (g_DistOfTwoPtCplx(last.x, last.y, end.x, end.y) > 1.0) out.AddTail(dPOINT(end.x, end.y, 0, 1));
        out.GetTail().bSelect = 0;
    }
}

// ---- long stitches -----------------------------------------------------------------------

double g_LongStitchCuts(double len, double t, double l) {
    // The fewest cuts that bring each piece down to t. With len 100, t 30 and l 40 this is 3,
    // against 2 from len / l, so four pieces of 25 result.
    const double byLongest = t > kEps ? std::ceil(len / t) - 1 : 0.0;
    // Pieces shorter than one unit mean nothing to a machine; the cap also keeps a tiny length
    // from inserting billions of points.
    return std::min(std::max(std::floor(len / l), byLongest), std::floor(len));
}

void g_SplitLongStitches(CList<STITCH_PT>& stitches, bool markAll, double t, double l) {
    if (!(l > kEps)) return;
    POSITION pos = stitches.GetHeadPosition();
    if (!pos) return;
    POSITION prevPos = pos;
    stitches.GetNext(pos);
    while (pos) {
        POSITION curPos = pos;
        // A copy of the start and the node of the end are enough here: inserting into a CList
        // leaves existing nodes in place. Since pos is already past the end point, inserted points
        // are not split again.
        STITCH_PT a = stitches.GetAt(prevPos);
        const STITCH_PT& b = stitches.GetNext(pos);
        double len = g_DistOfTwoPtCplx(a.x, a.y, b.x, b.y);
        if (len > t) {
            const double k = g_LongStitchCuts(len, t, l);
            BYTE mark = (markAll || (a.nMark == 2 && b.nMark == 2)) ? 2 : 1;
            POSITION at = prevPos;
            for (double i = 1; i <= k; i += 1) {
                STITCH_PT s;
                // Divides the stitch into k + 1 equal pieces; three cuts fall at 1/4, 1/2 and 3/4.
                // Moving at along with each insertion keeps them in order.
                s.x = a.x + (b.x - a.x) * i / (k + 1);
                s.y = a.y + (b.y - a.y) * i / (k + 1);
                s.nMark = mark;
                at = stitches.InsertAfter(at, s);
            }
        }
        prevPos = curPos;
    }
}
