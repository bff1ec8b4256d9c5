/*
 * Finds a way from one point to another that follows closed outlines where the straight line would
 * cross them. OffsetPaths makes outlines by growing or shrinking polygons with Clipper. BuildLine
 * then takes the crossed outlines one at a time, adds an entry and an exit point to each, walks
 * round between them and goes on from the exit. Crossing tests work on coordinates cut to whole
 * thousands, while crossing points and distances keep the fraction, so the two can differ slightly
 * near an edge. Inserting a point shifts the later indices of an outline, so indices taken earlier
 * must not be reused.
 */
#include "underlay_geometry.h"

#include <polyclipping/clipper.hpp>

#include <climits>
#include <cmath>

#include "basolin/underlay_line.h"
#include "common/stipple_tour.h"

namespace basolin {

namespace {

constexpr double kScale = 1000.0;

// Cuts toward zero, so 1999 gives 1 and -1999 gives -1, and the values from -999 to 999 all give
// 0.
std::int64_t ScaledWhole(std::int64_t v) { return (std::int64_t)std::trunc((double)v / kScale); }

// Truncated toward zero; values past the int range stop at its ends.
int TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return (int)v;
}

const CTPoint& Next(const POLYLINE& p, size_t k) { return p[k + 1 < p.size() ? k + 1 : 0]; }

bool SameXY(const CTPoint& a, const CTPoint& b) { return a.x == b.x && a.y == b.y; }

// The crossing nearest to a over the edges that a-b crosses, with its edge; -1 when none.
int NearestCrossing(const CTPoint& a, const CTPoint& b, const POLYLINE& p, CTPoint& hit) {
    int bestEdge = -1;
    double best = 0.0;
    for (size_t k = 0; k < p.size(); ++k) {
        if (!IsSegmentIntersect(a, b, p[k], Next(p, k))) continue;
        const CTPoint x = GetLineCrossPoint(a, b, p[k], Next(p, k));
        const double d = std::trunc(ScaledDistanceSq(x, a));
        // Distances are compared without their fraction and only a smaller one wins, so of two
        // nearly equal crossings the edge with the lower index is kept.
        if (bestEdge < 0 || d < best) {
            best = d;
            bestEdge = (int)k;
            hit = x;
        }
    }
    return bestEdge;
}

}  // namespace

std::vector<POLYLINE> OffsetPaths(const std::vector<PATH>& paths, double delta) {
    ClipperLib::Paths in;
    in.reserve(paths.size());
    for (const PATH& path : paths) {
        ClipperLib::Path p;
        p.reserve(path.size());
        for (const LPOINT& pt : path) p.emplace_back(pt.x, pt.y);
        in.push_back(std::move(p));
    }
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPaths(in, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    // A positive delta grows the polygons and a negative one shrinks them. The result may hold
    // more or fewer outlines than went in, as parts merge, split or vanish, so it cannot be
    // matched to the input by index.
    offset.Execute(solution, delta);

    std::vector<POLYLINE> result;
    for (const ClipperLib::Path& p : solution) {
        POLYLINE line;
        line.reserve(p.size());
        bool inRange = true;
        for (const ClipperLib::IntPoint& pt : p) {
            // Clipper works in 64 bits and the output points in int. An outline with a point
            // outside the int range is dropped whole, since leaving out single points would change
            // its shape.
            if (pt.X < INT_MIN || pt.X > INT_MAX || pt.Y < INT_MIN || pt.Y > INT_MAX) {
                inRange = false;
                break;
            }
            line.emplace_back((int)pt.X, (int)pt.Y);
        }
        if (inRange) result.push_back(std::move(line));
    }
    return result;
}

bool IsSegmentIntersect(const LPOINT& a1, const LPOINT& a2, const LPOINT& b1, const LPOINT& b2) {
    // Points in the same whole thousand become one: (1200, 300) and (1900, 800) both turn into (1,
    // 0) and count as a shared end.
    const LPOINT p(ScaledWhole(a1.x), ScaledWhole(a1.y)), q(ScaledWhole(a2.x), ScaledWhole(a2.y));
    const LPOINT r(ScaledWhole(b1.x), ScaledWhole(b1.y)), s(ScaledWhole(b2.x), ScaledWhole(b2.y));
    auto same = [](const LPOINT& u, const LPOINT& v) { return u.x == v.x && u.y == v.y; };
    // Segments that share an end are taken as crossing here, unlike the plain test.
    if (same(p, r) || same(p, s) || same(q, r) || same(q, s)) return true;
    return tour::g_SegmentsCross(p, q, r, s);
}

CTPoint GetLineCrossPoint(const LPOINT& a1, const LPOINT& a2, const LPOINT& b1, const LPOINT& b2) {
    const double a1x = a1.x / kScale, a1y = a1.y / kScale, a2x = a2.x / kScale, a2y = a2.y / kScale;
    const double b1x = b1.x / kScale, b1y = b1.y / kScale, b2x = b2.x / kScale, b2y = b2.y / kScale;
    const double d = (b2y - b1y) * (a2x - a1x) - (b2x - b1x) * (a2y - a1y);
    // Parallel or nearly parallel lines would divide by almost nothing, so they give (0, 0).
    if (!(std::fabs(d) > 1e-5)) return CTPoint(0, 0);
    // u is the position along a1-a2 and is not limited to 0 to 1, so the lines are taken as
    // endless. For (0,0)-(10000,0) and (4000,-5000)-(4000,5000), d is 100 and u is 0.4, which
    // gives (4000, 0).
    const double u = ((a1y - b1y) * (b2x - b1x) - (a1x - b1x) * (b2y - b1y)) / d;
    return CTPoint(TruncToInt((a1x + u * (a2x - a1x)) * kScale), TruncToInt((a1y + u * (a2y - a1y)) * kScale));
}

double ScaledDistanceSq(const LPOINT& a, const LPOINT& b) {
    const double dx = a.x / kScale - b.x / kScale, dy = a.y / kScale - b.y / kScale;
    return dx * dx + dy * dy;
}

// Gives (0, 0) when nothing is crossed, so test with IsPolylineCrossed first, as BuildLine does.
CTPoint GetNearestCrossPoint(const CTPoint& a, const CTPoint& b, const POLYLINE& p) {
    CTPoint hit(0, 0);
    NearestCrossing(a, b, p, hit);
    return hit;
}

int InsertEntryPoint(POLYLINE& p, const CTPoint& a, const CTPoint& b) {
    CTPoint x;
    const int k = NearestCrossing(a, b, p, x);
    if (k < 0) return 0;
    const int n = (int)p.size();
    // A crossing on either end of the edge reuses that vertex, so the outline gets no double
    // point. For the last edge the far end is vertex 0.
    if (SameXY(x, p[k])) return k;
    if (k < n - 1 && SameXY(x, p[k + 1])) return k + 1;
    if (k == n - 1 && SameXY(x, p[0])) return 0;
    p.insert(p.begin() + (k + 1), CTPoint(x.x, x.y));
    return k + 1;
}

int InsertNearestPoint(POLYLINE& p, const CTPoint& pt) {
    if (p.empty()) return 0;
    // Feet of the perpendiculars from pt on the edges it faces; the probe line is built in
    // doubles and 64 bits, so it may reach past the int range.
    int footEdge = -1;
    double footDist = 0.0;
    CTPoint foot;
    const double px = pt.x / kScale, py = pt.y / kScale;
    for (size_t k = 0; k < p.size(); ++k) {
        const CTPoint& e1 = p[k];
        const CTPoint& e2 = Next(p, k);
        // The probe through pt stands at a right angle to the edge and reaches 40000 thousands to
        // each side; where it meets the edge is the foot of the perpendicular.
        const double theta = GetVectorAngle(e2.x / kScale - e1.x / kScale, e2.y / kScale - e1.y / kScale);
        const LPOINT a((std::int64_t)basolin::round((px + 40000.0 * std::cos(theta + 1.5707963)) * kScale),
                       (std::int64_t)basolin::round((py + 40000.0 * std::sin(theta + 1.5707963)) * kScale));
        const LPOINT b((std::int64_t)basolin::round((px + 40000.0 * std::cos(theta - 1.5707963)) * kScale),
                       (std::int64_t)basolin::round((py + 40000.0 * std::sin(theta - 1.5707963)) * kScale));
        if (!IsSegmentIntersect(a, b, e1, e2)) continue;
        const CTPoint f = GetLineCrossPoint(a, b, e1, e2);
        const double d = std::trunc(ScaledDistanceSq(f, pt));
        if (footEdge < 0 || d < footDist) {
            footEdge = (int)k;
            footDist = d;
            foot = f;
        }
    }
    int vertex = 0;
    double vertexDist = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const double d = std::trunc(ScaledDistanceSq(p[i], pt));
        if (i == 0 || d < vertexDist) {
            vertex = (int)i;
            vertexDist = d;
        }
    }
    // The foot must be strictly nearer than the nearest vertex. On a tie the vertex is used and
    // the outline stays unchanged.
    if (footEdge >= 0 && footDist < vertexDist) {
        p.insert(p.begin() + (footEdge + 1), CTPoint(foot.x, foot.y));
        return footEdge + 1;
    }
    return vertex;
}

bool IsPolylineCrossed(const CTPoint& a, const CTPoint& b, const POLYLINE& p) {
    for (size_t k = 0; k < p.size(); ++k)
        if (IsSegmentIntersect(a, b, p[k], Next(p, k))) return true;
    return false;
}

bool IsAnyPolylineCrossed(const CTPoint& a, const CTPoint& b, const std::vector<POLYLINE>& list) {
    for (const POLYLINE& p : list)
        if (IsPolylineCrossed(a, b, p)) return true;
    return false;
}

double GetForwardLength(const POLYLINE& p, int i, int j) {
    const int n = (int)p.size();
    if (i == j || i < 0 || j < 0 || i >= n || j >= n) return 0.0;
    double sum = 0.0;
    // Adds squared edge lengths, so long edges weigh more: one edge of 4000 counts 16, four of
    // 1000 count 4. Backward sums are made the same way, so the two can be compared.
    for (int k = i; k != j; k = (k + 1) % n) sum += ScaledDistanceSq(p[k], p[(k + 1) % n]);
    return sum;
}

double GetBackwardLength(const POLYLINE& p, int i, int j) {
    const int n = (int)p.size();
    if (i == j || i < 0 || j < 0 || i >= n || j >= n) return 0.0;
    double sum = 0.0;
    // Adding n - 1 before the remainder steps back by one without going negative: from 0 it
    // reaches the last vertex.
    for (int k = i; k != j; k = (k + n - 1) % n) sum += ScaledDistanceSq(p[k], p[(k + n - 1) % n]);
    return sum;
}

std::vector<CTPoint> GetPathBetween(const POLYLINE& p, const CTPoint& q, int j) {
    const int n = (int)p.size();
    std::vector<CTPoint> path;
    if (j < 0 || j >= n) return path;
    int i = 0;
    for (int k = 0; k < n; ++k) {
        // The start is looked up by coordinates because its index may have moved when the exit was
        // inserted. A point that is not found leaves the walk starting at vertex 0.
        if (SameXY(p[k], q)) {
            i = k;
            break;
        }
    }
    // Equal sums go forward. When both indices are the same, both sums are 0 and the path is that
    // single point.
    const bool forward = GetForwardLength(p, i, j) <= GetBackwardLength(p, i, j);
    const int step = forward ? 1 : n - 1;
    for (int k = i;; k = (k + step) % n) {
        path.push_back(p[k]);
        if (k == j) break;
    }
    return path;
}

double GetVectorAngle(double dx, double dy) {
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 1e-6)) return 0.0;
    const double c = dx / length;
    double angle;
    if (c >= 1.0)
        angle = 0.0;
    else if (c < -1.0)
        angle = 3.1415926;
    else
        angle = std::acos(c);
    // acos covers only the upper half turn, so a downward vector is mirrored: (0, -5) gives
    // 6.2831852 less a quarter turn, about 4.712.
    if (dy < 0) angle = 6.2831852 - angle;
    return angle;
}

// The outlines are taken by value because points are inserted into them and followed ones are
// erased; the caller's list stays as it was.
std::vector<CTPoint> BuildLine(std::vector<POLYLINE> outlines, const CTPoint& start, const CTPoint& end) {
    std::vector<CTPoint> line;
    line.emplace_back(start.x, start.y);
    CTPoint current(start.x, start.y);
    // Every pass follows one outline and drops it, so the loop ends.
    while (IsAnyPolylineCrossed(current, end, outlines)) {
        int chosen = -1;
        double best = 0.0;
        for (size_t i = 0; i < outlines.size(); ++i) {
            if (!IsPolylineCrossed(current, end, outlines[i])) continue;
            const CTPoint hit = GetNearestCrossPoint(current, end, outlines[i]);
            // Only later candidates are truncated: a fractional first value loses to its whole part.
            double d = ScaledDistanceSq(hit, start);
            // The distance runs from start in every pass, even after current has moved on to an
            // exit point.
            if (chosen >= 0) d = std::trunc(d);
            if (chosen < 0 || d < best) {
                chosen = (int)i;
                best = d;
            }
        }
        // The loop condition has just found a crossed outline, so chosen is never -1 here.
        POLYLINE& p = outlines[(size_t)chosen];
        // entry is a copy, not a reference: the insertion on the next line can move the outline's
        // storage and shift its indices.
        const CTPoint entry = p[(size_t)InsertEntryPoint(p, current, end)];
        const int exit = InsertNearestPoint(p, end);
        current = p[(size_t)exit];
        for (const CTPoint& pt : GetPathBetween(p, entry, exit)) line.emplace_back(pt.x, pt.y);
        // p refers into this vector and must not be used after the erase.
        outlines.erase(outlines.begin() + chosen);
    }
    // The end is added even when nothing was crossed, so the line has at least two points, which
    // may be equal.
    line.emplace_back(end.x, end.y);
    return line;
}

}  // namespace basolin
