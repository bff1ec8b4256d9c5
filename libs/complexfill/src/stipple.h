// Stipple paths: the working record, point records and geometry, the three point sources
// (scan-line lattice, square tiling, offset rings), Bezier smoothing, point-list operations and
// the grid tour of the offset-ring mode. Coordinates are stipple units (design units divided by
// coordScale).
#pragma once

#include <clipper.hpp>

#include "common/tpoint.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plorwin::stipple {

struct STIPPLE_POINT {
    double x = 0.0;
    double y = 0.0;
    unsigned char valid = 1;  // 0 marks a missing point
    int tag = 0;
};

struct STIPPLE_SEGMENT {
    STIPPLE_POINT start;
    STIPPLE_POINT end;
};

struct STIPPLE_POLYGON {
    std::vector<STIPPLE_POINT> points;  // closed: the first point repeated at the end
    unsigned char hole = 0;
};

struct STIPPLE_REGION {
    std::vector<STIPPLE_POLYGON> polygons;
};

struct STIPPLE_SQUARE {
    STIPPLE_POINT corners[4];  // corner 0 is the anchor, the rest counter-clockwise (y up)
    int kind = 1;              // 1 along the axes, 2 turned by angle
    double angle = 3.1415926 / 6;
    double side = 0.0;
};

// Nodes of the path generators' trees; they own their layout, the settings only own the nodes.
struct STIPPLE_WALK_NODE;
struct STIPPLE_TREE_NODE;

struct STIPPLE_SETTINGS {
    double spacing = 3.0;
    double width = 0.0;
    STIPPLE_REGION region;
    int lineExtent = 50000;
    double coordScale = 1000.0;
    double clipScale = 100.0;
    int mode = 0;
    std::vector<STIPPLE_POINT> walkPoints;
    std::vector<STIPPLE_POINT> treeWalk;
    std::vector<STIPPLE_POINT> outlinePoints;
    std::vector<STIPPLE_POINT> smoothPoints;
    STIPPLE_WALK_NODE* walkRoot = nullptr;
    std::vector<std::shared_ptr<STIPPLE_WALK_NODE>> walkNodes;
    STIPPLE_TREE_NODE* treeRoot = nullptr;
    std::vector<std::shared_ptr<STIPPLE_TREE_NODE>> treeNodes;
    std::vector<STIPPLE_SQUARE> squares;
    int seed = 1;
};

// The settings of this thread, made with the defaults on first use.
STIPPLE_SETTINGS& g_GetStippleSettings();
// Frees the nodes and the settings; the next access starts again from the defaults.
void g_ReleaseStippleSettings();

// Releases the settings when it goes out of scope, however the scope is left.
class STIPPLE_SETTINGS_SCOPE {
public:
    STIPPLE_SETTINGS_SCOPE() = default;
    ~STIPPLE_SETTINGS_SCOPE() { g_ReleaseStippleSettings(); }
    STIPPLE_SETTINGS_SCOPE(const STIPPLE_SETTINGS_SCOPE&) = delete;
    STIPPLE_SETTINGS_SCOPE& operator=(const STIPPLE_SETTINGS_SCOPE&) = delete;
};

// Point and segment operations.
STIPPLE_POINT g_AddStipplePoints(const STIPPLE_POINT& a, const STIPPLE_POINT& b);
STIPPLE_POINT g_DivideStipplePoint(const STIPPLE_POINT& p, double s);
bool g_NearlyEqual(double a, double b);
bool g_StipplePointEquals(const STIPPLE_POINT& p, double x, double y);
bool g_StipplePointDiffers(const STIPPLE_POINT& p, const STIPPLE_POINT& q);
STIPPLE_SEGMENT g_MakeStippleSegment(double x0, double y0, double x1, double y1);
double g_StippleDistance(const STIPPLE_POINT& p, const STIPPLE_POINT& q);
double g_StippleVertexAngle(const STIPPLE_POINT& v, const STIPPLE_POINT& p, const STIPPLE_POINT& q);
double g_SegmentTurnDegrees(const STIPPLE_SEGMENT& a, const STIPPLE_SEGMENT& b);
// 0 parallel, 1 crossing within both, 2 the lines cross outside a segment.
int g_CrossStippleSegments(const STIPPLE_SEGMENT& a, const STIPPLE_SEGMENT& b, STIPPLE_POINT* out);
bool g_StipplePointInPolygon(const STIPPLE_POLYGON& polygon, const STIPPLE_POINT& p);

// Scan-line lattice.
std::vector<STIPPLE_POINT> g_SortRowPoints(const std::vector<STIPPLE_POINT>& points, double y);
std::vector<STIPPLE_POINT> g_SortColumnPoints(const std::vector<STIPPLE_POINT>& points, double x);
std::vector<STIPPLE_POINT> g_RowCrossings(const STIPPLE_POLYGON& polygon, double y);
std::vector<STIPPLE_POINT> g_ColumnCrossings(const STIPPLE_POLYGON& polygon, double x);
std::vector<STIPPLE_SEGMENT> g_RowSpans(const STIPPLE_REGION& region, double y);
std::vector<STIPPLE_SEGMENT> g_ColumnSpans(const STIPPLE_REGION& region, double x);
std::vector<STIPPLE_SEGMENT> g_HorizontalScanSpans(const STIPPLE_REGION& region, double spacing);
std::vector<STIPPLE_SEGMENT> g_VerticalScanSpans(const STIPPLE_REGION& region, double spacing);
std::vector<STIPPLE_POINT> g_MakeLatticePoints(const STIPPLE_REGION& region, double spacing);

// Square tiling.
STIPPLE_SQUARE g_MakeStippleSquare(double x, double y, unsigned char valid, int tag, int kind, double side);
STIPPLE_SQUARE g_SquareAtCorner0(const STIPPLE_SQUARE& s);
STIPPLE_SQUARE g_SquareAtCorner1(const STIPPLE_SQUARE& s);
STIPPLE_SQUARE g_SquareAtCorner2(const STIPPLE_SQUARE& s);
STIPPLE_SQUARE g_SquareAtCorner3(const STIPPLE_SQUARE& s);
bool g_SameSquareCorners(const STIPPLE_SQUARE& a, const STIPPLE_SQUARE& b);
bool g_IsInsideStippleRegion(const STIPPLE_REGION& region, const STIPPLE_POINT& p);
bool g_AnyUsefulSquare(const STIPPLE_REGION& region, const std::vector<STIPPLE_SQUARE>& list);
void g_GrowSquareTiling(const STIPPLE_REGION& region, const STIPPLE_SQUARE& start);
std::vector<STIPPLE_POINT> g_MakeSquareTilingPoints(const STIPPLE_REGION& region, double spacing);

// Offset rings.
std::vector<STIPPLE_POINT> g_MakeOffsetRingPoints(const STIPPLE_REGION& region, double spacing);

// Smoothing.
std::vector<STIPPLE_POINT> g_MakeStippleBezierControls(const std::vector<STIPPLE_POINT>& points);
void g_FlattenStippleBeziers(const std::vector<STIPPLE_POINT>& controls);
void g_SubdivideStippleBezier(const STIPPLE_POINT& q0, const STIPPLE_POINT& q1, const STIPPLE_POINT& q2,
                              const STIPPLE_POINT& q3);

// Point-list operations.
std::vector<STIPPLE_POINT> g_ResamplePolyline(std::vector<STIPPLE_POINT> points, int limitAngle, double step);
std::vector<std::vector<STIPPLE_POINT>> g_SplitAtCorners(int limitAngle, std::vector<STIPPLE_POINT> points);
STIPPLE_POINT g_NextDistinctPoint(int i, const std::vector<STIPPLE_POINT>& points);
STIPPLE_POINT g_PreviousDistinctPoint(int i, const std::vector<STIPPLE_POINT>& points);
std::vector<double> g_SegmentLengths(const std::vector<STIPPLE_POINT>& points);
std::vector<STIPPLE_POINT> g_ThinPoints(std::vector<STIPPLE_POINT> points, double threshold);
ClipperLib::Path g_ToIntegerPoints(std::vector<STIPPLE_POINT> points);
std::vector<STIPPLE_POINT> g_RemoveDuplicatePoints(std::vector<STIPPLE_POINT> points);
double g_MinDistanceToPoints(const STIPPLE_POINT& p, std::vector<STIPPLE_POINT> points);
bool g_IsNewSquare(const STIPPLE_SQUARE& square);

// Whether a spacing or step can divide anything: finite and above 1e-6.
bool g_UsableStep(double step);

// Grid tour of the offset-ring mode.
void g_BuildGridTour(const std::vector<STIPPLE_POINT>& points, std::vector<STIPPLE_POINT>& out);

}  // namespace plorwin::stipple

namespace plorwin::stipple {

// Point functions of the path generators.
double g_PointDistance(const STIPPLE_POINT& a, const STIPPLE_POINT& b);
STIPPLE_POINT g_PointDifference(const STIPPLE_POINT& a, const STIPPLE_POINT& b);
bool g_IsSamePosition(const STIPPLE_POINT& p, const STIPPLE_POINT& q);

// Design points to stipple units (divided by coordScale) and back (multiplied, truncated toward
// zero). Attribute bytes are dropped on the way in and 0 on the way out.
std::vector<STIPPLE_POINT> g_DesignToStipplePoints(std::vector<CTPoint> points);
std::vector<CTPoint> g_StippleToDesignPoints(std::vector<STIPPLE_POINT> points);

struct STIPPLE_GRAPH_NODE {
    STIPPLE_POINT point;
    unsigned char visited = 0;
};

// One node of the random tree; children fill slots 0 upwards.
struct STIPPLE_TREE_NODE {
    STIPPLE_POINT point;
    STIPPLE_TREE_NODE* child[4] = {nullptr, nullptr, nullptr, nullptr};
    STIPPLE_TREE_NODE* parent = nullptr;
};

// One node of the tree rebuilt from a walk. Four slots: only the root can have a fourth child.
struct STIPPLE_WALK_NODE {
    STIPPLE_POINT point;
    STIPPLE_WALK_NODE* child[4] = {nullptr, nullptr, nullptr, nullptr};
    STIPPLE_WALK_NODE* parent = nullptr;
};

// Position of each of the indices 0..n-1 in one random order drawn from the kernel's generator:
// draw k picks the (rand % left)-th index still left.
std::vector<int> g_DrawCandidateRanks(int n);

// Neighbour graph of sampled points: points closer than 1.2 * step are joined. Neighbour sets are
// found through a cell grid; a random pick takes the first free neighbour in one seeded candidate
// order, which is what reseeding before every pick amounts to.
class STIPPLE_GRAPH {
public:
    explicit STIPPLE_GRAPH(int capacity);

    void AddNode(const STIPPLE_POINT& point);
    // Joins every pair of nodes closer than 1.2 * step.
    void Connect(double step);
    int NearestNode(double x, double y) const;
    int PickRandomNeighbour(int i);
    std::vector<int> FreeNeighbours(int i) const;
    bool IsNeighbour(int i, int j) const;
    void WalkFrom(const STIPPLE_POINT& start);
    void GrowTreeFrom(const STIPPLE_POINT& start);
    // The points joined to the node nearest start, through any number of neighbours, flagged 1.
    std::vector<char> ReachedFrom(const STIPPLE_POINT& start) const;

    int Count() const { return static_cast<int>(m_nodes.size()); }
    const STIPPLE_GRAPH_NODE& Node(int i) const { return m_nodes[i]; }

private:
    void DrawCandidateOrder();

    std::vector<STIPPLE_GRAPH_NODE> m_nodes;
    std::vector<std::vector<int>> m_neighbours;  // ascending indices
    std::vector<int> m_rank;                     // position of each index in the candidate order
    int m_rankCount = -1;                        // node count the order was drawn for
    int m_rankSeed = 0;
};

}  // namespace plorwin::stipple

namespace plorwin::stipple {

// Path generator of modes 0 and 1: random walk, the tree it came from, its contour, the corner
// outline clipped to the region; mode 1 smooths the outline.
// A region whose points fall apart into parts more than a step apart gives one path per part, one
// after the other; parts, when given, gets the index at which each part after the first starts.
std::vector<STIPPLE_POINT> g_MakeStipplePathByWalk(std::vector<STIPPLE_POINT> points, const STIPPLE_POINT& start,
                                                   double step, std::vector<size_t>* parts = nullptr);
void g_BuildWalkTree(std::vector<STIPPLE_POINT> walk);
void g_OrderWalkChildren(const std::vector<STIPPLE_WALK_NODE*>& children, STIPPLE_WALK_NODE* parent,
                         STIPPLE_WALK_NODE* node);
// Degrees from 0 up to 360 at centre, from the direction towards a to the direction towards b.
double g_TurnAngle(const STIPPLE_POINT& a, const STIPPLE_POINT& centre, const STIPPLE_POINT& b);
void g_TraceWalkTree(STIPPLE_WALK_NODE* root);

// Corner outline of the contour walk.
STIPPLE_POINT g_CornerAtEnd(const STIPPLE_POINT& a, const STIPPLE_POINT& c);
STIPPLE_POINT g_CornerAtStart(const STIPPLE_POINT& a, const STIPPLE_POINT& c);
STIPPLE_POINT g_OuterCornerAtEnd(const STIPPLE_POINT& a, const STIPPLE_POINT& c);
STIPPLE_POINT g_OuterCornerAtStart(const STIPPLE_POINT& a, const STIPPLE_POINT& c);
STIPPLE_SEGMENT g_OffsetSegment(const STIPPLE_POINT& a, const STIPPLE_POINT& c);
STIPPLE_POINT g_OffsetVertex(const STIPPLE_POINT& a, const STIPPLE_POINT& c, const STIPPLE_POINT& e);
STIPPLE_POINT g_ClipToRegion(STIPPLE_SEGMENT segment, const std::vector<STIPPLE_POLYGON>& polygons,
                             const STIPPLE_POINT& fallback);
void g_TraceCornerOutline();

// Path generator of mode 2: random tree, its contour walk offset to one side, smoothed. Parts of
// the region more than a step apart are walked one after the other, as in g_MakeStipplePathByWalk.
std::vector<STIPPLE_POINT> g_MakeStipplePathByTree(std::vector<STIPPLE_POINT> points, const STIPPLE_POINT& start,
                                                   double step, std::vector<size_t>* parts = nullptr);
void g_OrderTreeChildren(const std::vector<STIPPLE_TREE_NODE*>& children, STIPPLE_TREE_NODE* parent,
                         STIPPLE_TREE_NODE* node);
void g_OrderAllTreeChildren();
void g_TraceStippleTree(STIPPLE_TREE_NODE* root);
std::vector<STIPPLE_POINT> g_OffsetTreeWalk(std::vector<STIPPLE_POINT> walk, double d);
std::pair<STIPPLE_POINT, STIPPLE_POINT> g_SidePointsAt(const STIPPLE_POINT& a, const STIPPLE_POINT& b, double q,
                                                       double d);
std::pair<STIPPLE_POINT, STIPPLE_POINT> g_SidePointsAtMiddle(const STIPPLE_POINT& a, const STIPPLE_POINT& b,
                                                             double q, double d);
// Crossing of the lines a-c and e-g; valid 0 when they are parallel.
STIPPLE_POINT g_LineCrossing(const STIPPLE_POINT& a, const STIPPLE_POINT& c, const STIPPLE_POINT& e,
                             const STIPPLE_POINT& g);

// Set of node positions, matched within a tolerance; the first-created match wins.
class STIPPLE_POSITION_INDEX {
public:
    explicit STIPPLE_POSITION_INDEX(double tolerance) : m_tolerance(tolerance) {}
    // Index of the first-added point within the tolerance (distance, or per axis), or -1.
    int Find(const STIPPLE_POINT& p, bool perAxis) const;
    void Add(const STIPPLE_POINT& p);

private:
    long long Cell(double v) const;
    double m_tolerance;
    std::vector<STIPPLE_POINT> m_points;
    std::unordered_map<unsigned long long, std::vector<int>> m_cells;
};

namespace detail {
// Orders the children of a node of either tree: with a parent by turning angle from the parent,
// at the root the first child stays and the others follow by turning angle from it.
template <class Node>
void OrderChildren(const std::vector<Node*>& children, Node* parent, Node* node) {
    std::vector<Node*> order = children;
    if (order.size() >= 2) {
        if (parent) {
            std::stable_sort(order.begin(), order.end(), [&](Node* x, Node* y) {
                return g_TurnAngle(parent->point, node->point, x->point) <
                       g_TurnAngle(parent->point, node->point, y->point);
            });
        } else if (order.size() >= 3) {
            Node* first = order[0];
            std::stable_sort(order.begin() + 1, order.end(), [&](Node* x, Node* y) {
                return g_TurnAngle(first->point, node->point, x->point) <
                       g_TurnAngle(first->point, node->point, y->point);
            });
        }
    }
    for (size_t k = 0; k < 4; ++k)
        node->child[k] = k < order.size() ? order[k] : nullptr;
}

// Contour walk over four child slots; a node is listed on arrival and after each child's branch.
// markLeaves sets tag bit 2 on the leaf copy a node gets at its arrival.
template <class Node>
std::vector<STIPPLE_POINT> TraceTree(Node* root, bool markLeaves) {
    std::vector<STIPPLE_POINT> out;
    std::vector<Node*> stack;
    STIPPLE_POSITION_INDEX marks[4] = {STIPPLE_POSITION_INDEX(1e-5), STIPPLE_POSITION_INDEX(1e-5),
                                       STIPPLE_POSITION_INDEX(1e-5), STIPPLE_POSITION_INDEX(1e-5)};
    auto in = [&](int k, Node* t) { return marks[k].Find(t->point, true) >= 0; };
    Node* p = root;
    for (;;) {
        if (p) {
            out.push_back(p->point);
            stack.push_back(p);
            if (markLeaves && !p->child[0])
                p->point.tag |= 2;
            p = p->child[0];
            continue;
        }
        if (stack.empty())
            break;
        Node* t = stack.back();
        out.push_back(t->point);
        stack.pop_back();
        p = nullptr;
        for (int k = 3; k >= 1; --k) {
            // The next slot is entered once the one before it has been.
            const bool previousEntered = k == 1 ? true : in(k - 1, t);
            if (!t->child[k] || !previousEntered)
                continue;
            if (!in(k, t)) {
                stack.push_back(t);
                marks[k].Add(t->point);
                p = t->child[k];
            }
            break;
        }
    }
    return out;
}
}  // namespace detail

}  // namespace plorwin::stipple
