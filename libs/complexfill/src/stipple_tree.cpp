// Path generator of mode 2: a random tree over the points, its contour walk offset to one side
// (a little wider at the tips), smoothed. The path is not clipped to the region.
#include "stipple.h"

#include <cmath>

namespace plorwin::stipple {

// A null node is ignored. The work goes to the same detail::OrderChildren that g_OrderWalkChildren
// uses, so a change there affects the trees of all modes.
void g_OrderTreeChildren(const std::vector<STIPPLE_TREE_NODE*>& children, STIPPLE_TREE_NODE* parent,
                         STIPPLE_TREE_NODE* node) {
    if (node)
        detail::OrderChildren(children, parent, node);
}

// Gathers the non-null child slots of every node into a separate list and passes that list on
// together with the parent. It has to run before g_TraceStippleTree, because the order of the
// children decides how the contour walk goes round the tree.
void g_OrderAllTreeChildren() {
    for (const auto& node : g_GetStippleSettings().treeNodes) {
        std::vector<STIPPLE_TREE_NODE*> children;
        for (auto* c : node->child)
            if (c)
                children.push_back(c);
        g_OrderTreeChildren(children, node->parent, node.get());
    }
}

void g_TraceStippleTree(STIPPLE_TREE_NODE* root) {
    g_GetStippleSettings().treeWalk = detail::TraceTree(root, true);
}

namespace {
constexpr double kQuarterTurn = 1.5707963;

// Angle of the step from a to b in radians, counted from the x axis towards positive y. The arc
// cosine covers only half a turn, so a negative uy mirrors it: from (0,0) to (0,-2) the ratio is
// 0, and 6.283 - 1.571 gives 4.712. Invalid or coinciding points give 0.
double Direction(const STIPPLE_POINT& a, const STIPPLE_POINT& b) {
    const double ux = b.x - a.x, uy = b.y - a.y;
    const double length = std::hypot(ux, uy);
    if (!a.valid || !b.valid || !(length > 1e-6))
        return 0.0;
    const double ratio = ux / length;
    // Rounding can push the ratio just past 1 or -1, where std::acos would return NaN, so both
    // ends are handled apart.
    double angle = ratio >= 1 ? 0.0 : ratio < -1 ? 3.1415926 : std::acos(ratio);
    if (uy < 0)
        angle = 6.2831852 - angle;
    return angle;
}

void SidePoints(const STIPPLE_POINT& centre, double angle, double d, STIPPLE_POINT out[2]) {
    const double wx = std::cos(angle), wy = std::sin(angle);
    out[0] = STIPPLE_POINT{centre.x + d * wx, centre.y + d * wy, 1, 0};
    out[1] = STIPPLE_POINT{centre.x - d * wx, centre.y - d * wy, 1, 0};
}

// An invalid point counts as very far away, so it can't pass for a repeat of its neighbour in
// g_OffsetTreeWalk.
double Dist(const STIPPLE_POINT& a, const STIPPLE_POINT& b) {
    return a.valid && b.valid ? g_PointDistance(a, b) : 1e10;
}
}  // namespace

// The pair lies on opposite sides of a, with the first point at the step's direction plus q. With
// q a quarter turn and a step along +x, first is at +d in y and second at -d.
std::pair<STIPPLE_POINT, STIPPLE_POINT> g_SidePointsAt(const STIPPLE_POINT& a, const STIPPLE_POINT& b, double q,
                                                       double d) {
    STIPPLE_POINT r[2];
    SidePoints(a, Direction(a, b) + q, d, r);
    return {r[0], r[1]};
}

std::pair<STIPPLE_POINT, STIPPLE_POINT> g_SidePointsAtMiddle(const STIPPLE_POINT& a, const STIPPLE_POINT& b,
                                                             double q, double d) {
    STIPPLE_POINT r[2];
    SidePoints(STIPPLE_POINT{(a.x + b.x) / 2, (a.y + b.y) / 2, 1, 0}, Direction(a, b) + q, d, r);
    return {r[0], r[1]};
}

// Crosses the endless lines through a, c and through e, g, as t is not limited to 0..1. For
// (0,0)-(10,0) and (4,-1)-(4,1), den is 20 and t is 8/20, which gives (4,0). Nearly parallel lines
// return a point with valid 0, which the caller has to test.
STIPPLE_POINT g_LineCrossing(const STIPPLE_POINT& a, const STIPPLE_POINT& c, const STIPPLE_POINT& e,
                             const STIPPLE_POINT& g) {
    const double den = (c.x - a.x) * (g.y - e.y) - (c.y - a.y) * (g.x - e.x);
    if (!(std::fabs(den) > 1e-5))
        return STIPPLE_POINT{0, 0, 0, 0};
    const double t = ((a.y - e.y) * (g.x - e.x) - (a.x - e.x) * (g.y - e.y)) / den;
    return STIPPLE_POINT{a.x + t * (c.x - a.x), a.y + t * (c.y - a.y), 1, 0};
}

// Gives one offset point for each walk point, or nothing for a walk of fewer than two. The first
// and last points are handled before the general cases, since they lack a neighbour on one side.
std::vector<STIPPLE_POINT> g_OffsetTreeWalk(std::vector<STIPPLE_POINT> w, double d) {
    std::vector<STIPPLE_POINT> out;
    const size_t n = w.size();
    if (n < 2)
        return out;
    for (size_t i = 0; i < n; ++i) {
        const double di = (w[i].tag & 2) ? 1.3 * d : d;
        // Left of the step arriving at w[i] and of the step leaving it.
        auto incoming = [&] { return g_SidePointsAt(w[i], w[i - 1], kQuarterTurn, di).second; };
        // Here the direction follows the travel, so the left side is the first point. The incoming
        // case looks back from w[i] to w[i - 1], which swaps the sides and makes it take the
        // second.
        auto outgoing = [&] {
            STIPPLE_POINT r[2];
            SidePoints(w[i], Direction(w[i], w[i + 1]) + kQuarterTurn, di, r);
            return r[0];
        };
        if (i == n - 1) {
            out.push_back(incoming());
        } else if (i == 0) {
            // At the second of two coinciding points the arriving step has no direction, so only
            // the leaving step can place the point; at the first of them it is the other way
            // round. A tip thus gets two points, one for each side of the branch.
            out.push_back(outgoing());
        } else if (Dist(w[i], w[i - 1]) < 0.001) {
            out.push_back(outgoing());
        } else if (Dist(w[i], w[i + 1]) < 0.001) {
            out.push_back(incoming());
        } else {
            // Mitres the corner by crossing the line from the last output point through q1 with
            // the line through q2 and r. For (0,0), (10,0), (10,10) and d = 1 these are y = 1 and
            // x = 9, so the corner becomes (9,1).
            const STIPPLE_POINT last = out.back();
            const STIPPLE_POINT q1 = incoming();
            const STIPPLE_POINT q2 = outgoing();
            const STIPPLE_POINT r = g_SidePointsAtMiddle(w[i], w[i + 1], kQuarterTurn, di).first;
            if (Dist(q1, q2) > 0.05) {
                const STIPPLE_POINT x = g_LineCrossing(last, q1, q2, r);
                out.push_back(x.valid ? x : q2);
            } else {
                // On an almost straight stretch the two lines nearly coincide and their crossing
                // could land far off, so the offset point is used directly.
                out.push_back(q2);
            }
        }
    }
    return out;
}

namespace {
// The path round a random tree over the points joined to the one nearest start; the points it
// cannot reach from there go to left.
std::vector<STIPPLE_POINT> TreeOnePart(const std::vector<STIPPLE_POINT>& points, const STIPPLE_POINT& start,
                                       double step, std::vector<STIPPLE_POINT>& left) {
    auto& settings = g_GetStippleSettings();
    settings.walkNodes.clear();
    settings.walkRoot = nullptr;
    settings.walkPoints.clear();
    settings.treeWalk.clear();
    settings.outlinePoints.clear();
    settings.treeRoot = nullptr;
    settings.treeNodes.clear();
    if (points.empty())
        return {};
    STIPPLE_GRAPH graph(static_cast<int>(points.size()));
    for (const auto& p : points)
        graph.AddNode(p);
    graph.Connect(step);
    graph.GrowTreeFrom(start);
    // The flags are read by the index of the point, so the nodes must be added to the graph in the
    // order of points.
    const std::vector<char> reached = graph.ReachedFrom(start);
    for (size_t i = 0; i < points.size(); ++i)
        if (!reached[i])
            left.push_back(points[i]);
    g_OrderAllTreeChildren();
    g_TraceStippleTree(settings.treeRoot);
    const std::vector<STIPPLE_POINT> offset = g_OffsetTreeWalk(settings.treeWalk, 0.25 * settings.spacing);
    settings.smoothPoints.clear();
    g_FlattenStippleBeziers(g_MakeStippleBezierControls(offset));
    std::vector<STIPPLE_POINT> result = settings.smoothPoints;
    if (!result.empty())
        result.pop_back();
    return result;
}
}  // namespace

std::vector<STIPPLE_POINT> g_MakeStipplePathByTree(std::vector<STIPPLE_POINT> points, const STIPPLE_POINT& start,
                                                   double step, std::vector<size_t>* parts) {
    std::vector<STIPPLE_POINT> left;
    std::vector<STIPPLE_POINT> path = TreeOnePart(points, start, step, left);
    // As the walk of modes 0 and 1: every part left is walked in turn from its point nearest to
    // where the path stands, and each takes at least that point.
    while (!left.empty()) {
        std::vector<STIPPLE_POINT> rest;
        const std::vector<STIPPLE_POINT> part = TreeOnePart(left, path.empty() ? start : path.back(), step, rest);
        // Records the index in path at which a further part begins, so it must be taken before the
        // insert. With parts of 120, 45 and 30 points the list gets 120 and 165; the first part's
        // start at 0 is not recorded.
        if (parts && !path.empty() && !part.empty())
            parts->push_back(path.size());
        path.insert(path.end(), part.begin(), part.end());
        left = std::move(rest);
    }
    return path;
}

}  // namespace plorwin::stipple
