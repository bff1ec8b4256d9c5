// Path generator of modes 0 and 1: the random walk is turned back into its tree, the tree's
// contour is walked, and each contour point is offset beside the tree edges, clipped to the region.
#include "stipple.h"

#include <cmath>

namespace plorwin::stipple {

// Rounds down rather than towards zero, so the cells on both sides of 0 stay apart. The clamp
// keeps huge quotients within the range of the integer cast.
long long STIPPLE_POSITION_INDEX::Cell(double v) const {
    return static_cast<long long>(std::clamp(std::floor(v / m_tolerance), -1e15, 1e15));
}

namespace {
// Different cells may share a key. That only adds candidates to a bucket, since Find compares the
// actual coordinates. The unsigned arithmetic makes the overflow wrap in a defined way.
unsigned long long CellKey(long long cx, long long cy) {
    return static_cast<unsigned long long>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<unsigned long long>(cy);
}
}  // namespace

// Returns the index of a stored point closer than the tolerance, or -1. A cell is as wide as the
// tolerance, so a match can lie one cell over: with 0.001, the values 0.00195 and 0.00205 fall in
// cells 1 and 2. Hence the search over nine cells. With perAxis the coordinates are tested
// separately.
int STIPPLE_POSITION_INDEX::Find(const STIPPLE_POINT& p, bool perAxis) const {
    const long long cx = Cell(p.x), cy = Cell(p.y);
    int best = -1;
    for (long long dx = -1; dx <= 1; ++dx)
        for (long long dy = -1; dy <= 1; ++dy) {
            auto it = m_cells.find(CellKey(cx + dx, cy + dy));
            if (it == m_cells.end())
                continue;
            for (int i : it->second) {
                const STIPPLE_POINT& q = m_points[i];
                const bool match = perAxis ? std::fabs(p.x - q.x) < m_tolerance && std::fabs(p.y - q.y) < m_tolerance
                                           : g_PointDistance(p, q) < m_tolerance;
                // The earliest added match wins, whatever order the cells are visited in.
                if (match && (best < 0 || i < best))
                    best = i;
            }
        }
    return best;
}

// The size is read before the point is appended, so it is the new point's index. Indices follow
// the order of the Add calls, and g_BuildWalkTree depends on that.
void STIPPLE_POSITION_INDEX::Add(const STIPPLE_POINT& p) {
    m_cells[CellKey(Cell(p.x), Cell(p.y))].push_back(static_cast<int>(m_points.size()));
    m_points.push_back(p);
}

// Both segments start at the centre, so the result is measured between the two arms and not along
// a path through the centre.
double g_TurnAngle(const STIPPLE_POINT& a, const STIPPLE_POINT& centre, const STIPPLE_POINT& b) {
    STIPPLE_SEGMENT toA{centre, a};
    STIPPLE_SEGMENT toB{centre, b};
    return g_SegmentTurnDegrees(toA, toB);
}

// A step to a known point only moves the current position back there, while a new point becomes a
// child of the current one. The walk A, B, C, B, D thus makes C and D children of B. Nodes are
// appended to settings.walkNodes, so the caller clears that list first.
void g_BuildWalkTree(std::vector<STIPPLE_POINT> walk) {
    auto& settings = g_GetStippleSettings();
    if (walk.empty())
        return;
    auto root = std::make_shared<STIPPLE_WALK_NODE>();
    root->point = walk[0];
    settings.walkNodes.push_back(root);
    settings.walkRoot = root.get();
    // Runs parallel to the index: each node is added to both at the same moment, so a found index
    // leads straight to its node.
    std::vector<STIPPLE_WALK_NODE*> known{root.get()};
    STIPPLE_POSITION_INDEX index(0.001);
    index.Add(walk[0]);
    STIPPLE_WALK_NODE* current = root.get();
    for (size_t i = 1; i < walk.size(); ++i) {
        const int found = index.Find(walk[i], false);
        if (found >= 0) {
            current = known[found];
            continue;
        }
        auto node = std::make_shared<STIPPLE_WALK_NODE>();
        node->point = walk[i];
        node->parent = current;
        settings.walkNodes.push_back(node);
        known.push_back(node.get());
        index.Add(walk[i]);
        for (auto& slot : current->child)
            if (!slot) {
                slot = node.get();
                break;
            }
        current = node.get();
    }
}

void g_OrderWalkChildren(const std::vector<STIPPLE_WALK_NODE*>& children, STIPPLE_WALK_NODE* parent,
                         STIPPLE_WALK_NODE* node) {
    if (node)
        detail::OrderChildren(children, parent, node);
}

// Leaves the contour in settings.treeWalk, where g_TraceCornerOutline picks it up. The children
// must be in order by then.
void g_TraceWalkTree(STIPPLE_WALK_NODE* root) {
    g_GetStippleSettings().treeWalk = detail::TraceTree(root, false);
}

namespace {
// Distance of the outline from the tree edge: spacing 8 and width 1 give 2 + 0.5 = 2.5.
double CornerOffset() {
    const auto& s = g_GetStippleSettings();
    return 0.25 * s.spacing + 0.5 * s.width;
}

// Unit step vector from a to c; the side vector is (-v.y, v.x).
void StepVector(const STIPPLE_POINT& a, const STIPPLE_POINT& c, double& vx, double& vy) {
    // Tree edges are taken to run along an axis. A step that changes y by 0.001 or more counts as
    // vertical even if x changes too, so (0,0) to (5,3) gives (0,1).
    if (std::fabs(c.y - a.y) < 0.001) {
        vx = c.x - a.x > 0.001 ? 1.0 : -1.0;
        vy = 0.0;
    } else {
        vx = 0.0;
        vy = c.y - a.y > 0.001 ? 1.0 : -1.0;
    }
}

// Moves p by the corner offset k, along times in the direction of the step from a to c and side
// times to its left. The point p itself need not be a or c.
STIPPLE_POINT Shifted(const STIPPLE_POINT& p, double along, double side, const STIPPLE_POINT& a,
                      const STIPPLE_POINT& c) {
    double vx = 0, vy = 0;
    StepVector(a, c, vx, vy);
    const double k = CornerOffset();
    STIPPLE_POINT r;
    r.x = p.x + k * along * vx + k * side * -vy;
    r.y = p.y + k * along * vy + k * side * vx;
    return r;
}
}  // namespace

// For a step from (0,0) to (10,0) with offset 2.5, the start and end corners are (0,2.5) and
// (10,2.5). The outer ones reach 2.5 further, to (-2.5,2.5) and (12.5,2.5), and form the caps at
// the tips.
STIPPLE_POINT g_CornerAtEnd(const STIPPLE_POINT& a, const STIPPLE_POINT& c) { return Shifted(c, 0, 1, a, c); }
STIPPLE_POINT g_CornerAtStart(const STIPPLE_POINT& a, const STIPPLE_POINT& c) { return Shifted(a, 0, 1, a, c); }
STIPPLE_POINT g_OuterCornerAtEnd(const STIPPLE_POINT& a, const STIPPLE_POINT& c) { return Shifted(c, 1, 1, a, c); }
STIPPLE_POINT g_OuterCornerAtStart(const STIPPLE_POINT& a, const STIPPLE_POINT& c) {
    return Shifted(a, -1, 1, a, c);
}

STIPPLE_SEGMENT g_OffsetSegment(const STIPPLE_POINT& a, const STIPPLE_POINT& c) {
    return STIPPLE_SEGMENT{g_CornerAtStart(a, c), g_CornerAtEnd(a, c)};
}

// Finds the outline corner where the walk turns at c, by crossing the offsets of the two steps.
// For (0,0), (10,0), (10,10) and offset 2.5, the segments y = 2.5 and x = 7.5 meet at (7.5,2.5).
STIPPLE_POINT g_OffsetVertex(const STIPPLE_POINT& a, const STIPPLE_POINT& c, const STIPPLE_POINT& e) {
    const STIPPLE_SEGMENT s1 = g_OffsetSegment(a, c);
    const STIPPLE_SEGMENT s2 = g_OffsetSegment(c, e);
    const double angle = g_SegmentTurnDegrees(s1, s2);
    // Steps that run on straight or double back have parallel offsets without a single crossing,
    // so the end corner of the arriving step is used.
    if (angle < 1 || std::fabs(angle - 180) < 1 || std::fabs(angle - 360) < 1)
        return g_CornerAtEnd(a, c);
    STIPPLE_POINT crossing;
    if (g_CrossStippleSegments(s1, s2, &crossing) == 0)
        return g_CornerAtEnd(a, c);
    crossing.valid = 1;
    crossing.tag = 0;
    return crossing;
}

// Looks for a point on the region's border in place of one outside it. The hit returned is the
// first in the order of polygons and edges, not the nearest, and holes are searched like outer
// contours.
STIPPLE_POINT g_ClipToRegion(STIPPLE_SEGMENT segment, const std::vector<STIPPLE_POLYGON>& polygons,
                             const STIPPLE_POINT& fallback) {
    auto cross = [&](const STIPPLE_SEGMENT& s, STIPPLE_POINT& out) {
        for (const auto& polygon : polygons) {
            const auto& p = polygon.points;
            for (size_t i = 0; i < p.size(); ++i) {
                // The modulo adds the closing edge, so an outline of four points also has the edge
                // from point 3 to point 0.
                const STIPPLE_SEGMENT edge{p[i], p[(i + 1) % p.size()]};
                if (g_CrossStippleSegments(s, edge, &out) == 1)
                    return true;
            }
        }
        return false;
    };
    STIPPLE_POINT out;
    if (cross(segment, out))
        return out;
    // The second try keeps the segment's end and runs to it from the fallback, so the order in
    // which a caller gives the two ends matters.
    segment.start = fallback;
    if (cross(segment, out))
        return out;
    // With no border crossed either way, the outline falls back to the tree point itself, marked
    // valid.
    STIPPLE_POINT f = fallback;
    f.valid = 1;
    return f;
}

// Turns the contour walk into the outline: one point for each walk point, or two where a corner
// lies outside the region. A walk of fewer than two points leaves the outline empty.
void g_TraceCornerOutline() {
    auto& settings = g_GetStippleSettings();
    auto& out = settings.outlinePoints;
    out.clear();
    const std::vector<STIPPLE_POINT> t = settings.treeWalk;
    const size_t n = t.size();
    if (n < 2)
        return;
    const auto& polygons = settings.region.polygons;
    auto inside = [&](const STIPPLE_POINT& p) { return g_IsInsideStippleRegion(settings.region, p); };
    // Both carry over from the first corner of a cap to the second, which is handled in the next
    // pass of the loop.
    bool alongY = false;
    double capCoordinate = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const STIPPLE_POINT& cur = t[i];
        if (i == 0) {
            const STIPPLE_POINT p = g_CornerAtStart(t[0], t[1]);
            out.push_back(inside(p) ? p : g_ClipToRegion({g_CornerAtEnd(t[0], t[1]), p}, polygons, t[1]));
            continue;
        }
        const STIPPLE_POINT& prev = t[i - 1];
        if (i == n - 1) {
            const STIPPLE_POINT p = g_CornerAtEnd(prev, cur);
            out.push_back(inside(p) ? p : g_ClipToRegion({p, g_CornerAtStart(prev, cur)}, polygons, cur));
            continue;
        }
        const STIPPLE_POINT& next = t[i + 1];
        // A repeated point marks a tip. Its first copy gives the cap corner on the way out and the
        // second copy the one on the way back: for an edge from (0,0) to (10,0) and offset 2.5,
        // these are (12.5,2.5) and (12.5,-2.5).
        if (g_PointDistance(cur, next) < 0.001) {
            const STIPPLE_POINT p = g_OuterCornerAtEnd(prev, cur);
            if (inside(p)) {
                out.push_back(p);
                continue;
            }
            const STIPPLE_POINT r = g_ClipToRegion({g_OuterCornerAtStart(prev, cur), p}, polygons, cur);
            // On a vertical edge the cap is levelled in y, otherwise in x.
            alongY = std::fabs(prev.x - cur.x) < 1e-5;
            capCoordinate = alongY ? r.y : r.x;
            out.push_back(r);
            continue;
        }
        if (g_PointDistance(prev, cur) < 0.001) {
            STIPPLE_POINT p = g_OuterCornerAtStart(cur, next);
            if (!inside(p)) {
                p = g_ClipToRegion({g_OuterCornerAtEnd(cur, next), p}, polygons, cur);
                alongY = std::fabs(cur.x - next.x) < 1e-5;
                capCoordinate = alongY ? p.y : p.x;
            }
            // Square the cap: both cap corners at one coordinate along the edge.
            STIPPLE_POINT& last = out.back();
            // Uncut cap corners share one coordinate; if both differ, clipping has moved one of
            // them. With the first corner cut to (11,2.5) and the second at (12.5,-2.5), both get
            // x = 11. Since last refers into out, it must be changed before the next push_back,
            // which may move the elements.
            if (std::fabs(last.x - p.x) >= 1e-5 && std::fabs(last.y - p.y) >= 1e-5) {
                if (alongY)
                    p.y = last.y = capCoordinate;
                else
                    p.x = last.x = capCoordinate;
            }
            out.push_back(p);
            continue;
        }
        const STIPPLE_POINT p = g_OffsetVertex(prev, cur, next);
        if (inside(p)) {
            out.push_back(p);
            continue;
        }
        // A corner outside is replaced by two points, one found from the arriving step and one
        // from the leaving step, so the outline meets the border on both sides of the turn.
        out.push_back(g_ClipToRegion({g_CornerAtStart(prev, cur), p}, polygons, cur));
        out.push_back(g_ClipToRegion({g_CornerAtEnd(cur, next), p}, polygons, cur));
    }
}

namespace {
// The path round the tree of one walk from the point nearest start; the points the walk cannot
// reach from there go to left.
std::vector<STIPPLE_POINT> WalkOnePart(const std::vector<STIPPLE_POINT>& points, const STIPPLE_POINT& start,
                                       double step, std::vector<STIPPLE_POINT>& left) {
    // The settings hold the state of one part only, so everything the previous part left there is
    // cleared first. The caller has to keep its own copy of the result.
    auto& settings = g_GetStippleSettings();
    settings.walkRoot = nullptr;
    settings.walkNodes.clear();
    settings.walkPoints.clear();
    settings.treeWalk.clear();
    settings.outlinePoints.clear();
    if (points.empty())
        return {};
    STIPPLE_GRAPH graph(static_cast<int>(points.size()));
    for (const auto& p : points)
        graph.AddNode(p);
    graph.Connect(step);
    graph.WalkFrom(start);
    // The walk takes every point joined to its first one, and no other.
    const std::vector<char> reached = graph.ReachedFrom(start);
    for (size_t i = 0; i < points.size(); ++i)
        if (!reached[i])
            left.push_back(points[i]);
    // The order is fixed: the walk gives the tree, the ordered children give the contour, and the
    // contour gives the outline.
    g_BuildWalkTree(settings.walkPoints);
    for (const auto& node : settings.walkNodes) {
        std::vector<STIPPLE_WALK_NODE*> children;
        for (auto* c : node->child)
            if (c)
                children.push_back(c);
        g_OrderWalkChildren(children, node->parent, node.get());
    }
    g_TraceWalkTree(settings.walkRoot);
    g_TraceCornerOutline();
    // Mode 1 smooths the outline through Bezier curves; otherwise the corners are returned as they
    // are.
    if (settings.mode != 1)
        return settings.outlinePoints;
    settings.smoothPoints.clear();
    g_FlattenStippleBeziers(g_MakeStippleBezierControls(settings.outlinePoints));
    return settings.smoothPoints;
}
}  // namespace

std::vector<STIPPLE_POINT> g_MakeStipplePathByWalk(std::vector<STIPPLE_POINT> points, const STIPPLE_POINT& start,
                                                   double step, std::vector<size_t>* parts) {
    std::vector<STIPPLE_POINT> left;
    std::vector<STIPPLE_POINT> path = WalkOnePart(points, start, step, left);
    // Parts of the region whose points lie more than a step from the rest (the legs of a letter
    // narrower than the spacing) are walked one after the other, each from its point nearest to
    // where the path stands; every walk takes at least its first point.
    while (!left.empty()) {
        std::vector<STIPPLE_POINT> rest;
        const std::vector<STIPPLE_POINT> part = WalkOnePart(left, path.empty() ? start : path.back(), step, rest);
        // Only a part that adds points after existing ones is recorded, by the index of its first
        // point in path. Callers that don't need the breaks pass null.
        if (parts && !path.empty() && !part.empty())
            parts->push_back(path.size());
        path.insert(path.end(), part.begin(), part.end());
        left = std::move(rest);
    }
    return path;
}

}  // namespace plorwin::stipple
