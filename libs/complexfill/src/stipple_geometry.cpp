// Stipple working record, point geometry and the scan-line lattice.
#include <algorithm>
#include <cmath>

#include "afx.h"
#include "stipple.h"

namespace plorwin::stipple {

namespace {
// Each thread has its own record, so settings made on one thread are not seen by another; a path
// must be prepared and generated on the same thread.
thread_local std::unique_ptr<STIPPLE_SETTINGS> t_settings;

// One absolute tolerance serves coordinates, degrees and the determinant of two segments alike, so
// changing it shifts all three tests.
constexpr double kEps = 1e-5;
// Stands in for the distance to a missing point, so such a point does not pass for a near one.
constexpr double kFar = 1e10;
constexpr double kMaxCount = 1e8;  // more lines or points than any list here can hold
}  // namespace

STIPPLE_SETTINGS& g_GetStippleSettings() {
    if (!t_settings) t_settings = std::make_unique<STIPPLE_SETTINGS>();
    return *t_settings;
}

// The roots are plain pointers into nodes owned by the two vectors, so they are cleared before
// their nodes go. The nodes link to each other with plain pointers too, so clearing a vector frees
// them one by one without recursion. A reference obtained earlier from g_GetStippleSettings
// dangles after this call.
void g_ReleaseStippleSettings() {
    if (!t_settings) return;
    t_settings->walkRoot = nullptr;
    t_settings->treeRoot = nullptr;
    t_settings->walkNodes.clear();
    t_settings->treeNodes.clear();
    t_settings.reset();
}

bool g_UsableStep(double step) { return std::isfinite(step) && step > 1e-6; }

// The sum comes out valid with tag 0 whatever the operands carried.
STIPPLE_POINT g_AddStipplePoints(const STIPPLE_POINT& a, const STIPPLE_POINT& b) {
    return {a.x + b.x, a.y + b.y, 1, 0};
}

STIPPLE_POINT g_DivideStipplePoint(const STIPPLE_POINT& p, double s) { return {p.x / s, p.y / s, 1, 0}; }

// The test is strict, and a NaN on either side makes it false.
bool g_NearlyEqual(double a, double b) { return std::fabs(a - b) < kEps; }

bool g_StipplePointEquals(const STIPPLE_POINT& p, double x, double y) {
    return g_NearlyEqual(p.x, x) && g_NearlyEqual(p.y, y);
}

bool g_StipplePointDiffers(const STIPPLE_POINT& p, const STIPPLE_POINT& q) { return !g_StipplePointEquals(p, q.x, q.y); }

STIPPLE_SEGMENT g_MakeStippleSegment(double x0, double y0, double x1, double y1) {
    return {{x0, y0, 1, 0}, {x1, y1, 1, 0}};
}

double g_StippleDistance(const STIPPLE_POINT& p, const STIPPLE_POINT& q) {
    if (!p.valid || !q.valid) return kFar;
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
}

// Law of cosines: the angle at v in radians, from 0 to pi. With v (0,0), p (1,0) and q (0,1), h =
// l = 1 and m * m = 2, so acos(0) gives pi / 2. v must differ from both p and q, since 2 * h * l
// is the divisor.
double g_StippleVertexAngle(const STIPPLE_POINT& v, const STIPPLE_POINT& p, const STIPPLE_POINT& q) {
    const double h = g_StippleDistance(v, p), l = g_StippleDistance(v, q), m = g_StippleDistance(p, q);
    return std::acos((l * l + h * h - m * m) / (2.0 * h * l));
}

// Turn from the direction of a to that of b, from 0 up to but not including 360. The y difference
// is negated, so with a along +x and b along +y the directions are 0 and 270 and the turn is 270.
// A segment shorter than the tolerance on both axes has no direction and gives 0.
double g_SegmentTurnDegrees(const STIPPLE_SEGMENT& a, const STIPPLE_SEGMENT& b) {
    auto tiny = [](const STIPPLE_SEGMENT& s) {
        return std::fabs(s.end.x - s.start.x) < kEps && std::fabs(s.end.y - s.start.y) < kEps;
    };
    if (tiny(a) || tiny(b)) return 0.0;
    auto direction = [](const STIPPLE_SEGMENT& s) {
        double d = std::atan2(-(s.end.y - s.start.y), s.end.x - s.start.x) * 360.0 / 6.2831852;
        if (d < 0) d += 360.0;
        // A direction a hair under 360 is the same as 0; without the snap, two nearly equal
        // directions could differ by almost a full turn.
        if (g_NearlyEqual(d, 360.0)) d = 0.0;
        return d;
    };
    double turn = direction(b) - direction(a);
    if (turn < 0) turn += 360.0;
    if (g_NearlyEqual(turn, 360.0)) turn = 0.0;
    return turn;
}

// t is the position along a and u the position along b, both 0 to 1 with the ends included. For a
// from (0,0) to (4,0) and b from (1,-1) to (1,3), det is 16 and t and u are both 0.25, so the
// crossing is (1,0) and the result 1. out stays untouched on 0 but is written on 2, so callers
// must check the result before using it.
int g_CrossStippleSegments(const STIPPLE_SEGMENT& a, const STIPPLE_SEGMENT& b, STIPPLE_POINT* out) {
    const STIPPLE_POINT &A0 = a.start, &A1 = a.end, &B0 = b.start, &B1 = b.end;
    const double det = (B0.x - B1.x) * (A1.y - A0.y) - (B0.y - B1.y) * (A1.x - A0.x);
    if (!std::isfinite(det) || std::fabs(det) < kEps) return 0;
    const double t = ((A0.x - B0.x) * (B0.y - B1.y) - (A0.y - B0.y) * (B0.x - B1.x)) / det;
    if (out) *out = {A0.x + t * (A1.x - A0.x), A0.y + t * (A1.y - A0.y), 1, 0};
    if (t < 0 || t > 1) return 2;
    const double u = ((A1.x - A0.x) * (A0.y - B0.y) - (A1.y - A0.y) * (A0.x - B0.x)) / det;
    if (u < 0 || u > 1) return 2;
    return 1;
}

// Counts the edges at or to the left of p at its height and takes the parity, so the direction of
// the ring does not matter. On a square from 0 to 2, the point (0,1) on the left side counts one
// edge and is inside, while (2,1) on the right side counts both and is outside.
bool g_StipplePointInPolygon(const STIPPLE_POLYGON& polygon, const STIPPLE_POINT& p) {
    const std::vector<STIPPLE_POINT>& pts = polygon.points;
    if (pts.empty()) return false;
    int count = 0;
    auto edge = [&](const STIPPLE_POINT& s, const STIPPLE_POINT& e) {
        if (g_NearlyEqual(s.y, e.y)) return;
        const bool up = s.y < e.y;
        const STIPPLE_POINT& lo = up ? s : e;
        const STIPPLE_POINT& hi = up ? e : s;
        // The lower end belongs to the edge and the upper end does not, so a vertex shared by two
        // rising edges is counted once.
        if (lo.y <= p.y && p.y < hi.y && p.x >= lo.x + (hi.x - lo.x) * (p.y - lo.y) / (hi.y - lo.y))
            count += up ? 1 : -1;
    };
    for (std::size_t k = 1; k < pts.size(); ++k) edge(pts[k - 1], pts[k]);
    // Closes a ring whose first point is not repeated at the end.
    if (g_StipplePointDiffers(pts.back(), pts.front())) edge(pts.back(), pts.front());
    return (count & 1) != 0;
}

// Every point is put on the given y, which also brings crossings found on a slightly shifted line
// back onto the scan line.
std::vector<STIPPLE_POINT> g_SortRowPoints(const std::vector<STIPPLE_POINT>& points, double y) {
    std::vector<double> xs;
    xs.reserve(points.size());
    for (const STIPPLE_POINT& p : points) xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    std::vector<STIPPLE_POINT> out;
    out.reserve(xs.size());
    for (double x : xs) out.push_back({x, y, 1, 0});
    return out;
}

std::vector<STIPPLE_POINT> g_SortColumnPoints(const std::vector<STIPPLE_POINT>& points, double x) {
    std::vector<double> ys;
    ys.reserve(points.size());
    for (const STIPPLE_POINT& p : points) ys.push_back(p.y);
    std::sort(ys.begin(), ys.end());
    std::vector<STIPPLE_POINT> out;
    out.reserve(ys.size());
    for (double y : ys) out.push_back({x, y, 1, 0});
    return out;
}

namespace {
// The row members; the column members run them on the region with x and y exchanged.
STIPPLE_POLYGON Swapped(const STIPPLE_POLYGON& polygon) {
    // Exchanging the axes reverses the direction of the ring, which the parity test of
    // g_StipplePointInPolygon does not notice.
    STIPPLE_POLYGON out = polygon;
    for (STIPPLE_POINT& p : out.points) std::swap(p.x, p.y);
    return out;
}

STIPPLE_REGION Swapped(const STIPPLE_REGION& region) {
    STIPPLE_REGION out;
    out.polygons.reserve(region.polygons.size());
    for (const STIPPLE_POLYGON& p : region.polygons) out.polygons.push_back(Swapped(p));
    return out;
}

void Swap(std::vector<STIPPLE_POINT>& points) {
    for (STIPPLE_POINT& p : points) std::swap(p.x, p.y);
}

void Swap(std::vector<STIPPLE_SEGMENT>& spans) {
    for (STIPPLE_SEGMENT& s : spans) {
        std::swap(s.start.x, s.start.y);
        std::swap(s.end.x, s.end.y);
    }
}

double RoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }
}  // namespace

// Returns the crossings in pairs, one pair per stretch of the row inside this polygon; stretches
// that touch repeat the shared point. The edges are taken between consecutive points only, so the
// ring must repeat its first point, and anything beyond lineExtent on either side is not met.
std::vector<STIPPLE_POINT> g_RowCrossings(const STIPPLE_POLYGON& polygon, double y) {
    const double e = g_GetStippleSettings().lineExtent;
    const STIPPLE_SEGMENT lines[3] = {g_MakeStippleSegment(-e, y, e, y), g_MakeStippleSegment(-e, y + 0.001, e, y + 0.001),
                                      g_MakeStippleSegment(-e, y - 0.001, e, y - 0.001)};
    std::vector<STIPPLE_POINT> kept;
    const std::vector<STIPPLE_POINT>& pts = polygon.points;
    for (std::size_t k = 1; k < pts.size(); ++k) {
        const STIPPLE_SEGMENT edge{pts[k - 1], pts[k]};
        for (const STIPPLE_SEGMENT& line : lines) {
            STIPPLE_POINT at;
            if (g_CrossStippleSegments(line, edge, &at) == 1) {
                kept.push_back(at);
                // One crossing per edge is enough; going on would count the same edge again on a
                // shifted line.
                break;
            }
        }
    }
    kept = g_SortRowPoints(kept, y);
    std::vector<STIPPLE_POINT> out;
    if (kept.size() < 2) return out;
    for (std::size_t k = 1; k < kept.size(); ++k) {
        // A gap is kept when its midpoint is inside, also tried 0.001 up and down for a row that
        // runs along an edge.
        const STIPPLE_POINT m = g_DivideStipplePoint(g_AddStipplePoints(kept[k - 1], kept[k]), 2.0);
        if (g_StipplePointInPolygon(polygon, m) || g_StipplePointInPolygon(polygon, {m.x, m.y + 0.001, 1, 0}) ||
            g_StipplePointInPolygon(polygon, {m.x, m.y - 0.001, 1, 0})) {
            out.push_back(kept[k - 1]);
            out.push_back(kept[k]);
        }
    }
    return out;
}

std::vector<STIPPLE_POINT> g_ColumnCrossings(const STIPPLE_POLYGON& polygon, double x) {
    std::vector<STIPPLE_POINT> out = g_RowCrossings(Swapped(polygon), x);
    Swap(out);
    return out;
}

// Pairing the sorted crossings of all polygons cuts holes out without reading the hole flag: an
// outline crossed at 0 and 10 with a hole crossed at 4 and 6 gives the spans 0-4 and 6-10. The
// pairing relies on each polygon adding an even number of crossings.
std::vector<STIPPLE_SEGMENT> g_RowSpans(const STIPPLE_REGION& region, double y) {
    std::vector<STIPPLE_POINT> all;
    for (const STIPPLE_POLYGON& polygon : region.polygons) {
        const std::vector<STIPPLE_POINT> c = g_RowCrossings(polygon, y);
        all.insert(all.end(), c.begin(), c.end());
    }
    all = g_SortRowPoints(all, y);
    std::vector<STIPPLE_SEGMENT> spans;
    for (std::size_t k = 1; k < all.size(); k += 2) spans.push_back({all[k - 1], all[k]});
    return spans;
}

std::vector<STIPPLE_SEGMENT> g_ColumnSpans(const STIPPLE_REGION& region, double x) {
    std::vector<STIPPLE_SEGMENT> out = g_RowSpans(Swapped(region), x);
    Swap(out);
    return out;
}

// The spacing is adjusted to divide the height evenly: a height of 10 at spacing 3 rounds to 3
// steps of 3.33 and gives 4 rows.
std::vector<STIPPLE_SEGMENT> g_HorizontalScanSpans(const STIPPLE_REGION& region, double spacing) {
    std::vector<STIPPLE_SEGMENT> spans;
    if (!g_UsableStep(spacing)) return spans;
    double lo = 0, hi = 0;
    bool any = false;
    for (const STIPPLE_POLYGON& polygon : region.polygons)
        for (const STIPPLE_POINT& p : polygon.points) {
            lo = any ? std::min(lo, p.y) : p.y;
            hi = any ? std::max(hi, p.y) : p.y;
            any = true;
        }
    if (!any) return spans;
    const double lines = RoundHalfAway((hi - lo) / spacing);
    if (!(lines >= 1)) return spans;  // less than half a spacing high (or not finite)
    // Must come before the cast to int, which is undefined for a value out of range; an infinite
    // count ends here as well.
    if (lines > kMaxCount) AfxThrowMemoryException();
    const int n = static_cast<int>(lines);
    const double h = (hi - lo) / n;
    for (int i = 0; i <= n; ++i) {
        double y = lo + i * h;
        // The outer rows move inwards by a sixteenth of a step, because a row exactly on the
        // boundary would run along an edge or only touch a vertex.
        if (i == 0) y = lo + h / 16;
        if (i == n) y = hi - h / 16;
        const std::vector<STIPPLE_SEGMENT> row = g_RowSpans(region, y);
        spans.insert(spans.end(), row.begin(), row.end());
    }
    return spans;
}

std::vector<STIPPLE_SEGMENT> g_VerticalScanSpans(const STIPPLE_REGION& region, double spacing) {
    std::vector<STIPPLE_SEGMENT> out = g_HorizontalScanSpans(Swapped(region), spacing);
    Swap(out);
    return out;
}

// A lattice point is a place where a row span and a column span meet, so it lies within both.
// Points come out row by row. A 10 by 10 square at spacing 3 has 4 row and 4 column spans and
// gives 16 points.
std::vector<STIPPLE_POINT> g_MakeLatticePoints(const STIPPLE_REGION& region, double spacing) {
    std::vector<STIPPLE_POINT> out;
    const std::vector<STIPPLE_SEGMENT> H = g_HorizontalScanSpans(region, spacing);
    const std::vector<STIPPLE_SEGMENT> V = g_VerticalScanSpans(region, spacing);
    // The product is taken in double so that it cannot wrap, and it bounds the pairs tried below.
    if (double(H.size()) * double(V.size()) > 16 * kMaxCount) AfxThrowMemoryException();
    for (const STIPPLE_SEGMENT& h : H)
        for (const STIPPLE_SEGMENT& v : V) {
            STIPPLE_POINT at;
            if (g_CrossStippleSegments(h, v, &at) == 1) out.push_back({at.x, at.y, 1, 0});
        }
    return out;
}

}  // namespace plorwin::stipple
