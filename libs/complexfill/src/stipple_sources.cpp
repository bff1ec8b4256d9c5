// Point sources of the square tiling and of the inward offset rings.
#include <algorithm>
#include <cmath>

#include "afx.h"
#include "stipple.h"

namespace plorwin::stipple {

STIPPLE_SQUARE g_MakeStippleSquare(double x, double y, unsigned char valid, int tag, int kind, double side) {
    STIPPLE_SQUARE s;
    s.kind = kind;
    s.side = side;
    const double c = side, cs = std::cos(s.angle), sn = std::sin(s.angle);
    s.corners[0] = {x, y, valid, tag};
    if (kind == 2) {
        s.corners[1] = {x + cs * c, y + sn * c, 1, 0};
        s.corners[2] = {x + (cs - sn) * c, y + (sn + cs) * c, 1, 0};
        s.corners[3] = {x - sn * c, y + cs * c, 1, 0};
    } else {
        s.corners[1] = {x + c, y, 1, 0};
        s.corners[2] = {x + c, y + c, 1, 0};
        s.corners[3] = {x, y + c, 1, 0};
    }
    return s;
}

namespace {
// The neighbour of the other kind whose opposite corner lies on corner i.
STIPPLE_SQUARE Neighbour(const STIPPLE_SQUARE& s, int i) {
    const double c = s.side, cs = std::cos(s.angle), sn = std::sin(s.angle);
    const STIPPLE_POINT& p = s.corners[i];
    double x = p.x, y = p.y;
    if (s.kind == 1) {
        switch (i) {
            case 0: x -= (cs - sn) * c, y -= (cs + sn) * c; break;
            case 1: x += sn * c, y -= cs * c; break;
            case 3: x -= cs * c, y -= sn * c; break;
            default: break;
        }
        return g_MakeStippleSquare(x, y, 1, 0, 2, c);
    }
    switch (i) {
        case 0: x -= c, y -= c; break;
        case 1: y -= c; break;
        case 3: x -= c; break;
        default: break;
    }
    return g_MakeStippleSquare(x, y, 1, 0, 1, c);
}

bool AnyCornerInside(const STIPPLE_REGION& region, const STIPPLE_SQUARE& s) {
    for (const STIPPLE_POINT& c : s.corners)
        if (g_IsInsideStippleRegion(region, c)) return true;
    return false;
}

constexpr double kMaxSquares = 1e7;  // more squares than a tiling here can hold
}  // namespace

STIPPLE_SQUARE g_SquareAtCorner0(const STIPPLE_SQUARE& s) { return Neighbour(s, 0); }
STIPPLE_SQUARE g_SquareAtCorner1(const STIPPLE_SQUARE& s) { return Neighbour(s, 1); }
STIPPLE_SQUARE g_SquareAtCorner2(const STIPPLE_SQUARE& s) { return Neighbour(s, 2); }
STIPPLE_SQUARE g_SquareAtCorner3(const STIPPLE_SQUARE& s) { return Neighbour(s, 3); }

bool g_SameSquareCorners(const STIPPLE_SQUARE& a, const STIPPLE_SQUARE& b) {
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(a.corners[i].x - b.corners[i].x) < 1e-5 && std::fabs(a.corners[i].y - b.corners[i].y) < 1e-5))
            return false;
    return true;
}

bool g_IsInsideStippleRegion(const STIPPLE_REGION& region, const STIPPLE_POINT& p) {
    // Inside some outer contour and inside no hole; a region without an outer contour holds
    // nothing, which keeps the tiling bounded.
    bool inside = false;
    for (const STIPPLE_POLYGON& polygon : region.polygons)
        if (!polygon.hole && g_StipplePointInPolygon(polygon, p)) {
            inside = true;
            break;
        }
    if (!inside) return false;
    for (const STIPPLE_POLYGON& polygon : region.polygons)
        if (polygon.hole && g_StipplePointInPolygon(polygon, p)) return false;
    return true;
}

bool g_AnyUsefulSquare(const STIPPLE_REGION& region, const std::vector<STIPPLE_SQUARE>& list) {
    for (const STIPPLE_SQUARE& s : list)
        if (AnyCornerInside(region, s) && g_IsNewSquare(s)) return true;
    return false;
}

void g_GrowSquareTiling(const STIPPLE_REGION& region, const STIPPLE_SQUARE& start) {
    std::vector<STIPPLE_SQUARE>& squares = g_GetStippleSettings().squares;
    std::vector<STIPPLE_SQUARE> queue{Neighbour(start, 0), Neighbour(start, 1), Neighbour(start, 2),
                                      Neighbour(start, 3)};
    while (!queue.empty() && g_AnyUsefulSquare(region, queue)) {
        std::vector<STIPPLE_SQUARE> next;
        for (const STIPPLE_SQUARE& q : queue) {
            if (!AnyCornerInside(region, q) || !g_IsNewSquare(q)) continue;
            squares.push_back(q);
            if (double(squares.size()) > kMaxSquares) AfxThrowMemoryException();
            for (int i = 0; i < 4; ++i) next.push_back(Neighbour(q, i));
        }
        queue = std::move(next);
    }
}

namespace {
// The tiling grows only through squares with a corner inside, so a part of the region joined to
// the rest by a neck narrower than a square, or not at all (the legs of a letter, a second
// island), gets no points. The tiling is carried on from where it stopped over every square with
// a corner in the region's box; the corners it finds inside come after the others.
void CarryTilingOverBox(const STIPPLE_REGION& region, const STIPPLE_SQUARE& start) {
    std::vector<STIPPLE_SQUARE>& squares = g_GetStippleSettings().squares;
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (const STIPPLE_POLYGON& polygon : region.polygons)
        for (const STIPPLE_POINT& p : polygon.points)
            if (std::isfinite(p.x) && std::isfinite(p.y)) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
    if (!(x0 <= x1 && y0 <= y1)) return;
    auto inBox = [&](const STIPPLE_SQUARE& q) {
        for (const STIPPLE_POINT& c : q.corners)
            if (c.x >= x0 && c.x <= x1 && c.y >= y0 && c.y <= y1) return true;
        return false;
    };
    std::vector<STIPPLE_SQUARE> queue;
    for (int i = 0; i < 4; ++i) queue.push_back(Neighbour(start, i));
    for (const STIPPLE_SQUARE& q : squares)
        for (int i = 0; i < 4; ++i) queue.push_back(Neighbour(q, i));
    while (!queue.empty()) {
        std::vector<STIPPLE_SQUARE> next;
        for (const STIPPLE_SQUARE& q : queue) {
            if (!inBox(q) || !g_IsNewSquare(q)) continue;
            squares.push_back(q);
            if (double(squares.size()) > kMaxSquares) AfxThrowMemoryException();
            for (int i = 0; i < 4; ++i) next.push_back(Neighbour(q, i));
        }
        queue = std::move(next);
    }
}
}  // namespace

std::vector<STIPPLE_POINT> g_MakeSquareTilingPoints(const STIPPLE_REGION& region, double spacing) {
    STIPPLE_SETTINGS& settings = g_GetStippleSettings();
    settings.squares.clear();
    std::vector<STIPPLE_POINT> out;
    if (!g_UsableStep(spacing) || region.polygons.empty() || region.polygons[0].points.empty()) return out;
    const STIPPLE_POINT& first = region.polygons[0].points[0];
    if (!std::isfinite(first.x) || !std::isfinite(first.y)) return out;
    const STIPPLE_SQUARE start = g_MakeStippleSquare(first.x, first.y, first.valid, first.tag, 1, spacing);
    g_GrowSquareTiling(region, start);
    CarryTilingOverBox(region, start);
    std::vector<STIPPLE_POINT> corners;
    corners.reserve(settings.squares.size() * 4);
    for (const STIPPLE_SQUARE& s : settings.squares) corners.insert(corners.end(), s.corners, s.corners + 4);
    for (const STIPPLE_POINT& p : g_RemoveDuplicatePoints(std::move(corners)))
        if (g_IsInsideStippleRegion(region, p)) out.push_back(p);
    return out;
}

std::vector<STIPPLE_POINT> g_MakeOffsetRingPoints(const STIPPLE_REGION& region, double spacing) {
    std::vector<STIPPLE_POINT> out;
    if (!g_UsableStep(spacing)) return out;
    const double scale = g_GetStippleSettings().clipScale;
    ClipperLib::Paths paths;
    for (const STIPPLE_POLYGON& polygon : region.polygons) {
        ClipperLib::Path path = g_ToIntegerPoints(polygon.points);
        if (path.empty()) continue;
        // The offsetter tells holes by their turning sense: give every outline the sense of
        // its kind, so a hole drawn like an outer contour still grows instead of filling up.
        if (ClipperLib::Orientation(path) == (polygon.hole != 0)) ClipperLib::ReversePath(path);
        paths.push_back(std::move(path));
    }
    if (paths.empty()) return out;
    // An outline oriented so that it grows would never run out of rings: stop once the offset
    // passes the diagonal of the region's box.
    ClipperLib::cInt x0 = paths[0][0].X, x1 = x0, y0 = paths[0][0].Y, y1 = y0;
    for (const ClipperLib::Path& path : paths)
        for (const ClipperLib::IntPoint& p : path) {
            x0 = std::min(x0, p.X), x1 = std::max(x1, p.X);
            y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
        }
    const double diagonal = std::hypot(double(x1) - double(x0), double(y1) - double(y0));
    const double d = scale * spacing;
    if (!(d > 0) || !std::isfinite(d)) return out;

    ClipperLib::ClipperOffset offset(2.0, 0.25);
    for (const ClipperLib::Path& path : paths) offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths rings;
    for (double k = 1; k * d <= diagonal; k += 1) {
        ClipperLib::Paths solution;
        offset.Execute(solution, -k * d);
        if (solution.empty()) break;
        rings.insert(rings.end(), solution.begin(), solution.end());
    }
    for (const ClipperLib::Path& ring : rings) {
        if (ring.empty()) continue;
        std::vector<STIPPLE_POINT> polyline;
        polyline.reserve(ring.size() + 1);
        for (const ClipperLib::IntPoint& p : ring) polyline.push_back({double(p.X) / scale, double(p.Y) / scale, 1, 0});
        polyline.push_back(polyline.front());
        const std::vector<STIPPLE_POINT> points = g_ResamplePolyline(std::move(polyline), 160, spacing);
        if (points.size() < 2) continue;
        // A smoothed piece of three points cuts its middle corner; on a long, gently bent
        // piece that can carry it out of the region, and such points are not kept.
        for (auto p = points.begin(); p + 1 != points.end(); ++p)
            if (g_IsInsideStippleRegion(region, *p)) out.push_back(*p);
    }
    return out;
}

}  // namespace plorwin::stipple
