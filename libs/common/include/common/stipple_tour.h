// Grid tour: orders a cloud of integer points into one path along a sparse graph of short edges
// that never cross. The same solver serves the cloud fill, the image stipple and the underlay;
// each user compiles its own hidden copy (nrv_use_stipple_tour) and gives it its own parameters,
// grid size and random draw.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tour {

struct TOUR_PARAMS {
    int neighbourRadius = 15;  // copied into every point as its search radius
    int longEdgeLength = 100;  // edges at least this long are kept on the long-edge list
    int minIslandSize = 8;
    int maxDegree = 6;
    int spurLength = 3;
    float minAngle = static_cast<float>(3.1415 / 9);
    unsigned char verbose = 0;  // progress messages on the standard error stream
};

struct TOUR_XY {
    int x = 0;
    int y = 0;
};

struct TOUR_POINT {
    int x = 0;
    int y = 0;
    int stamp = 0;      // last path search that visited the point
    int island = 0;     // 0 while in the tour or removed
    int next = -1;      // successor in the tour
    int radius = 0;     // search radius of the neighbour graph
    unsigned char inTour = 0;
    unsigned char removed = 0;
    std::vector<int> neighbours;  // every edge is stored on both ends
};

inline TOUR_XY g_TourXY(const TOUR_POINT& p) { return {p.x, p.y}; }

// Cell lists of the grid, row-major. Small grids are a plain table; a grid too large for one
// (far-flung points) keeps only its occupied cells.
class TOUR_CELLS {
public:
    void Reset(int columns, int rows);
    void Add(int cx, int cy, int index);
    // The list of an in-grid cell, null when the cell is empty.
    const std::vector<int>* Find(int cx, int cy) const;

    // Points outside the grid, filed by their cell of the whole plane (floor division), so a
    // search near them walks only its own cells.
    struct OUTSIDE_CELL {
        std::int64_t cx = 0, cy = 0;
        std::vector<int> points;
    };
    void AddOutside(std::int64_t cx, std::int64_t cy, int index);
    const std::vector<int>* FindOutside(std::int64_t cx, std::int64_t cy) const;
    const std::vector<OUTSIDE_CELL>& Outside() const { return m_outside; }

private:
    std::int64_t m_columns = 0;
    bool m_dense = true;
    std::vector<std::vector<int>> m_table;
    std::unordered_map<std::int64_t, std::vector<int>> m_sparse;
    std::vector<OUTSIDE_CELL> m_outside;
    std::unordered_map<std::int64_t, std::size_t> m_outsideSlot;
};

// A random draw of 0 to 32767 for the neighbour shuffle; each user brings its own generator.
using TOUR_DRAW = std::function<int()>;

struct TOUR_SOLVER {
    TOUR_PARAMS params;
    int startIndex = -1;
    int endIndex = -1;
    int searchStamp = 1;
    int cellSize = 25;
    int columns = 0;
    int rows = 0;
    TOUR_CELLS cells;
    std::vector<TOUR_POINT> points;
    std::vector<int> longEdges;  // smaller index of every long edge ever added
    std::int64_t longestEdgeSq = 0;  // the longest edge ever added, squared
    std::vector<int> overflow;   // points whose cell lies outside the grid
    TOUR_DRAW draw;

    TOUR_SOLVER(const TOUR_PARAMS& params, int columns, int rows, TOUR_DRAW draw);
};

// Iterator over the points strictly within a radius of a centre (overflow points first, then the
// block of cells row by row). Read `index` while `done` is false.
struct GRID_NEIGHBOURHOOD {
    const TOUR_SOLVER* solver = nullptr;
    std::int64_t radiusSq = 0;
    std::int64_t cellRadius = 0;
    std::int64_t x = 0, y = 0;
    std::int64_t cx = 0, cy = 0;
    std::int64_t dx = 0, dy = 0;
    // clipped block bounds (only used while the overflow list is empty)
    std::int64_t dxFirst = 0, dxLast = 0, dyLast = 0;
    const std::vector<int>* list = nullptr;
    std::size_t position = 0;
    bool done = false;
    int index = -1;
};

int g_AddTourPoint(TOUR_SOLVER& solver, int x, int y);
GRID_NEIGHBOURHOOD g_BeginGridNeighbourhood(const TOUR_SOLVER& solver, std::int64_t x, std::int64_t y,
                                            std::int64_t radius);
void g_NextGridNeighbour(GRID_NEIGHBOURHOOD& it);
void g_AddTourEdge(TOUR_SOLVER& solver, int p, int q, std::int64_t lengthSq);
void g_RemoveNeighbour(std::vector<int>& list, int value);

inline std::int64_t g_TourDistanceSq(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    return (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
}
template <class A, class B>
std::int64_t g_TourDistanceSq(const A& a, const B& b) {
    return g_TourDistanceSq(a.x, a.y, b.x, b.y);
}

// Whether segment PQ meets segment RS. Segments that share an end point never cross; collinear
// overlaps do. 64-bit products, so any int coordinates are safe.
template <class PT>
bool g_SegmentsCross(const PT& P, const PT& Q, const PT& R, const PT& S) {
    // Segments whose boxes do not meet cannot cross.
    if (std::max(P.x, Q.x) < std::min(R.x, S.x) || std::max(R.x, S.x) < std::min(P.x, Q.x) ||
        std::max(P.y, Q.y) < std::min(R.y, S.y) || std::max(R.y, S.y) < std::min(P.y, Q.y))
        return false;
    auto same = [](const PT& a, const PT& b) { return a.x == b.x && a.y == b.y; };
    if (same(P, R) || same(P, S) || same(Q, R) || same(Q, S)) return false;
    auto orient = [](const PT& a, const PT& b, const PT& c) {
        const std::int64_t v = (std::int64_t(b.y) - a.y) * (std::int64_t(c.x) - b.x) -
                               (std::int64_t(b.x) - a.x) * (std::int64_t(c.y) - b.y);
        return v == 0 ? 0 : (v > 0 ? 1 : 2);
    };
    auto within = [](const PT& a, const PT& b, const PT& c) {  // c inside the box of ab
        return c.x <= std::max(a.x, b.x) && c.x >= std::min(a.x, b.x) && c.y <= std::max(a.y, b.y) &&
               c.y >= std::min(a.y, b.y);
    };
    const int o1 = orient(P, Q, R), o2 = orient(P, Q, S), o3 = orient(R, S, P), o4 = orient(R, S, Q);
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && within(P, Q, R)) || (o2 == 0 && within(P, Q, S)) || (o3 == 0 && within(R, S, P)) ||
           (o4 == 0 && within(R, S, Q));
}

// Whether AB crosses an edge between consecutive points of the sequence.
bool g_CrossesPath(const TOUR_XY& a, const TOUR_XY& b, const std::vector<TOUR_POINT>& sequence);
bool g_CrossesNearEdge(const TOUR_SOLVER& solver, const TOUR_XY& a, const TOUR_XY& b);
bool g_CrossesLongEdge(const TOUR_SOLVER& solver, const TOUR_XY& a, const TOUR_XY& b);
bool g_IsEdgeBlocked(const TOUR_SOLVER& solver, const TOUR_XY& a, const TOUR_XY& b);
bool g_IsEdgeBlocked(const TOUR_SOLVER& solver, int a, int b);

// Graph and islands.
using ISLAND_SIZES = std::map<int, int>;
using ISLAND_SET = std::shared_ptr<std::set<int>>;
using ISLAND_SETS = std::map<int, ISLAND_SET>;
struct MINIMAL_EDGE {
    int island = 0;
    std::int64_t lengthSq = 0;
    int from = -1;
    int to = -1;
};
using TOUR_STACK = std::vector<std::pair<int, int>>;

void g_MakeTourGraph(TOUR_SOLVER& solver);
void g_BuildNeighbourGraph(TOUR_SOLVER& solver);
void g_PruneNarrowAngles(TOUR_SOLVER& solver);
void g_RemoveSpurs(TOUR_SOLVER& solver, int spurLength);
void g_ShuffleNeighbours(TOUR_SOLVER& solver);
// k uniform in 0..i from the solver's draws, without bias.
int g_DrawBelow(TOUR_SOLVER& solver, int i);

void g_LabelIslands(TOUR_SOLVER& solver, std::vector<int>& stack, ISLAND_SIZES* sizes);
void g_DropSmallIslands(TOUR_SOLVER& solver, ISLAND_SIZES& sizes);
void g_FindMinimalEdges(const TOUR_SOLVER& solver, std::map<int, MINIMAL_EDGE>& edgeMap, std::int64_t radius,
                        int largestIsland);
ISLAND_SET g_GetIslandColour(ISLAND_SETS& sets, int island);
int g_AddMinimalEdges(TOUR_SOLVER& solver, ISLAND_SIZES& sizes, std::int64_t radius);
void g_EatSmallIslands(TOUR_SOLVER& solver, ISLAND_SIZES& sizes, int minIslandSize);

// Path.
bool g_FindFreePath(TOUR_SOLVER& solver, TOUR_STACK& stack, int from, int to);
bool g_InsertDetours(TOUR_SOLVER& solver, TOUR_STACK& stack);
bool g_LinkIsland(TOUR_SOLVER& solver, ISLAND_SIZES sizes);
bool g_ShortcutTour(TOUR_SOLVER& solver, TOUR_STACK& stack);
void g_ImproveTour(TOUR_SOLVER& solver, ISLAND_SIZES& sizes, TOUR_STACK& stack);
void g_BuildTour(TOUR_SOLVER& solver, TOUR_STACK& stack);

}  // namespace tour
