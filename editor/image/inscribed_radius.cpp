/*
 * Estimates the largest circle inside a region by trying radii and halving the interval between
 * one that fits and one that does not. The outlines are first flattened and simplified into an
 * outer polygon and hole polygons. Each trial places circles against vertices and edge middles,
 * then asks the region helpers whether the centre is inside and far enough from the border.
 * Polygons are closed rings: the last vertex joins the first without being repeated.
 */
#include "image/inscribed_radius.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel/polygon_simplify.h"
#include "quorith/bezier.h"

namespace {

DPolygon Simplified(CComplexline* line)
{
    CList<CTPoint, CTPoint> flat, simple;
    g_TBCurveToLine(line->m_listPoint, flat, 1);
    g_OpencvapproxPolyDPlistPoint(flat, simple, 1);
    DPolygon out;
    for (POSITION p = simple.GetHeadPosition(); p;) {
        const CTPoint& t = simple.GetNext(p);
        out.push_back({(double)t.x, (double)t.y, t.bSelect, t.nType});
    }
    return out;
}

// A circle of radius d touching the border at one of the polygon's vertices or edge middles fits
// inside. The normal points into the region for outlines in the turn tracing gives them.
bool FitsAtVertex(const DPolygon& poly, double d, const DPolygon& outer, const std::vector<DPolygon>& holes)
{
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const DPOINT_FLAGS& p = poly[i];
        const DPOINT_FLAGS& q = poly[(i + 1) % n];
        const double len = std::hypot(q.x - p.x, q.y - p.y);
        // A zero-length edge has no normal.
        if (!(len > 0)) continue;
        // From the vertex, and from the edge's middle: at a convex vertex the circle would cut
        // the edge before it, so a polygon without straight-through vertices needs the middle.
        for (const double f : {0.0, 0.5}) {
            // The edge direction turned by a quarter gives the normal. For the edge (0,0) to
            // (10,0), f 0.5 and d 3, the centre is (5,-3).
            DPOINT_FLAGS t;
            t.x = p.x + f * (q.x - p.x) + (q.y - p.y) / len * d;
            t.y = p.y + f * (q.y - p.y) + (p.x - q.x) / len * d;
            if (g_IsInsideRegion(t, outer, holes) && g_DistToRegion(t, outer, holes) >= d) return true;
        }
    }
    return false;
}

}  // namespace

// Even-odd test: each edge crossed to the right of p flips the answer. An empty polygon contains
// nothing.
bool g_IsPointInPolygon2(const DPOINT_FLAGS& p, const DPolygon& poly)
{
    bool inside = false;
    const size_t n = poly.size();
    for (size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++) {
        const DPOINT_FLAGS& a = poly[i];
        const DPOINT_FLAGS& b = poly[j];
        // Comparing both ends with the same strict test counts a shared vertex once and skips
        // horizontal edges, so the division has a non-zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

bool g_IsInsideRegion(const DPOINT_FLAGS& p, const DPolygon& outer, const std::vector<DPolygon>& holes)
{
    if (!g_IsPointInPolygon2(p, outer)) return false;
    return std::none_of(holes.begin(), holes.end(), [&](const DPolygon& h) { return g_IsPointInPolygon2(p, h); });
}

double g_DistToPolygon(const DPOINT_FLAGS& p, const DPolygon& poly)
{
    // An empty polygon leaves this huge value, which drops out of the minimum in g_DistToRegion.
    double best = std::numeric_limits<double>::max();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const DPOINT_FLAGS& a = poly[i];
        const DPOINT_FLAGS& b = poly[(i + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
        // Repeated points make an edge of no length; u is then 0 and the distance is taken to the
        // point itself.
        double u = len2 > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / len2 : 0.0;
        // Keeps the nearest point on the edge: for (0,0) to (10,0) and p (13,4), u 1.3 becomes 1
        // and the distance is 5.
        u = std::clamp(u, 0.0, 1.0);
        best = std::min(best, std::hypot(p.x - (a.x + u * ex), p.y - (a.y + u * ey)));
    }
    return best;
}

double g_DistToRegion(const DPOINT_FLAGS& p, const DPolygon& outer, const std::vector<DPolygon>& holes)
{
    double best = g_DistToPolygon(p, outer);
    for (const DPolygon& h : holes) best = std::min(best, g_DistToPolygon(p, h));
    return best;
}

int g_GetInscribedRadius(CTypedPtrList<CObList, CComplexline*>& outlines, int* radius)
{
    if (radius) *radius = 0;
    DPolygon outer;
    std::vector<DPolygon> holes;
    for (POSITION p = outlines.GetHeadPosition(); p;) {
        CComplexline* line = outlines.GetNext(p);
        if (!line) continue;
        DPolygon poly = Simplified(line);
        if (line->m_bHole == 0) outer.insert(outer.end(), poly.begin(), poly.end());
        else holes.push_back(std::move(poly));
    }
    // low is 0 or a radius that fitted, high is the start limit or one that failed. The first
    // trial is 500000.
    double low = 0, high = 1000000.0;
    int result = 0;
    for (int step = 0; step < 100; ++step) {
        const double d = (low + high) * 0.5;
        bool ok = FitsAtVertex(outer, d, outer, holes);
        // Hole borders are tried only when the outer one gave no fit, since the widest place may
        // touch a hole.
        for (size_t i = 0; !ok && i < holes.size(); ++i) ok = FitsAtVertex(holes[i], d, outer, holes);
        if (ok) {
            low = d;
            // Cut to whole units, so 12.9 gives 12. It stays 0 when no trial fits, as with an
            // empty list.
            result = (int)d;
        } else {
            high = d;
        }
    }
    if (radius) *radius = result;
    return 1;
}
