// Neighbour graph of the stipple points, its seeded random walk and its random tree.
#include "stipple.h"

#include <common/kernelguard.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace plorwin::stipple {

namespace {
// Truncation toward zero, kept within the int range (a value outside it is no design point).
int ToDesignUnit(double v) {
    // NaN is the one value unequal to itself; it would pass both range tests below and reach a
    // cast that is undefined for it.
    if (!(v == v)) return 0;
    v = std::trunc(v);
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

// Unlike g_StippleDistance, this looks at the coordinates only and ignores the valid flag.
double g_PointDistance(const STIPPLE_POINT& a, const STIPPLE_POINT& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

STIPPLE_POINT g_PointDifference(const STIPPLE_POINT& a, const STIPPLE_POINT& b) {
    STIPPLE_POINT d;
    d.x = a.x - b.x;
    d.y = a.y - b.y;
    return d;
}

bool g_IsSamePosition(const STIPPLE_POINT& p, const STIPPLE_POINT& q) {
    return std::fabs(p.x - q.x) < 1e-5 && std::fabs(p.y - q.y) < 1e-5;
}

// With the default coordScale of 1000, a design coordinate of 2500 becomes 2.5. The way back reads
// coordScale again, so it must not change between the two conversions.
std::vector<STIPPLE_POINT> g_DesignToStipplePoints(std::vector<CTPoint> points) {
    const double scale = g_GetStippleSettings().coordScale;
    std::vector<STIPPLE_POINT> out;
    out.reserve(points.size());
    for (const CTPoint& p : points)
        out.push_back({p.x / scale, p.y / scale, 1, 0});
    return out;
}

std::vector<CTPoint> g_StippleToDesignPoints(std::vector<STIPPLE_POINT> points) {
    const double scale = g_GetStippleSettings().coordScale;
    std::vector<CTPoint> out;
    out.reserve(points.size());
    for (const STIPPLE_POINT& p : points)
        out.emplace_back(ToDesignUnit(scale * p.x), ToDesignUnit(scale * p.y));
    return out;
}

// The capacity only reserves memory; more nodes may be added, and a negative value counts as 0.
STIPPLE_GRAPH::STIPPLE_GRAPH(int capacity) {
    m_nodes.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

// Add all nodes before calling Connect: the neighbour lists are not extended here, and a walk or
// tree drops them when their number no longer matches the nodes.
void STIPPLE_GRAPH::AddNode(const STIPPLE_POINT& point) {
    STIPPLE_GRAPH_NODE node;
    node.point = point;
    m_nodes.push_back(node);
}

// With a step of 3 the reach is 3.6, so points 3 apart are joined while diagonal ones 4.24 apart
// are not. The distance test is symmetric, so if i lists j, j lists i. Earlier lists are replaced,
// and with an unusable reach every node keeps an empty one.
void STIPPLE_GRAPH::Connect(double step) {
    const int n = Count();
    m_neighbours.assign(static_cast<size_t>(n), {});
    const double reach = 1.2 * step;
    if (n < 2 || !(reach > 0.0) || !std::isfinite(reach))
        return;
    // Cells of the reach's size: a neighbour lies in the same or an adjacent cell.
    auto cellOf = [&](double v) {
        const double c = std::floor(v / reach);
        // The clamp keeps the cast to an integer defined for huge coordinates; points beyond it
        // share the outermost cell and are still told apart by distance.
        return static_cast<long long>(std::clamp(c, -1e15, 1e15));
    };
    auto key = [](long long cx, long long cy) {
        // Two different cells may get the same key. That only adds candidates, since the distance
        // test decides who is joined.
        return static_cast<unsigned long long>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<unsigned long long>(cy);
    };
    std::unordered_map<unsigned long long, std::vector<int>> cells;
    for (int i = 0; i < n; ++i)
        cells[key(cellOf(m_nodes[i].point.x), cellOf(m_nodes[i].point.y))].push_back(i);
    for (int i = 0; i < n; ++i) {
        const long long cx = cellOf(m_nodes[i].point.x);
        const long long cy = cellOf(m_nodes[i].point.y);
        auto& list = m_neighbours[i];
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto it = cells.find(key(cx + dx, cy + dy));
                if (it == cells.end())
                    continue;
                for (int j : it->second)
                    if (j != i && g_PointDistance(m_nodes[i].point, m_nodes[j].point) < reach)
                        list.push_back(j);
            }
        std::sort(list.begin(), list.end());
        // If two of the nine cells share a key, the same node is collected twice. The ascending
        // order is what the binary search in IsNeighbour depends on.
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }
}

bool STIPPLE_GRAPH::IsNeighbour(int i, int j) const {
    if (i < 0 || i >= static_cast<int>(m_neighbours.size()))
        return false;
    return std::binary_search(m_neighbours[i].begin(), m_neighbours[i].end(), j);
}

// On equal distances the lower index wins. An empty graph also gives 0, so callers must check for
// nodes first.
int STIPPLE_GRAPH::NearestNode(double x, double y) const {
    int best = 0;
    double bestDistance = std::numeric_limits<double>::infinity();
    STIPPLE_POINT p;
    p.x = x;
    p.y = y;
    for (int i = 0; i < Count(); ++i) {
        const double d = g_PointDistance(m_nodes[i].point, p);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// A pick reseeds and draws positions from a shrinking list of all indices, dropping every
// candidate that does not qualify; the indices it looks at therefore come in one fixed order for
// a given seed and node count, and the pick is the first qualifying index in that order.
std::vector<int> g_DrawCandidateRanks(int n) {
    // Each draw takes the k-th of the indices still left in ascending order; a Fenwick tree over
    // the indices left finds it in log n steps.
    n = std::max(n, 0);
    // Entries are 1-based: tree[i] counts the indices still left in the block of (i & -i) entries
    // ending at i. Each entry passes its sum on to the next larger block, which builds the tree in
    // one pass; for n = 4 it holds 1, 2, 1, 4.
    std::vector<int> tree(static_cast<size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        tree[i] += 1;
        const int up = i + (i & -i);
        if (up <= n)
            tree[up] += tree[i];
    }
    int top = 1;
    // Ends at the largest power of two not above n, for example 4 for n = 5; comparing with n / 2
    // keeps the doubling from overflowing.
    while (top <= n / 2)
        top *= 2;
    std::vector<int> rank(static_cast<size_t>(n), 0);
    for (int position = 0, left = n; left > 0; ++position, --left) {
        // Number of remaining indices to pass over before the one drawn, from 0 to left - 1.
        int rest = static_cast<int>(static_cast<size_t>(g_KernelRand()) % static_cast<size_t>(left));
        int at = 0;
        for (int step = top; step > 0; step >>= 1) {
            const int next = at + step;
            // A block is skipped whole when it holds no more than rest indices. With n = 4 and
            // rest = 2, the block of 4 is too large, the block of 2 is skipped, and the next entry
            // holds the one wanted, so at ends as index 2.
            if (next <= n && tree[next] <= rest) {
                at = next;
                rest -= tree[next];
            }
        }
        rank[at] = position;
        // Takes the drawn index out of every block that contains it, so later draws count only
        // what is left.
        for (int i = at + 1; i <= n; i += i & -i)
            tree[i] -= 1;
    }
    return rank;
}

// The order is redrawn only when the node count or the seed has changed. Redrawing reseeds the
// kernel's generator, which disturbs any sequence another user of it has under way.
void STIPPLE_GRAPH::DrawCandidateOrder() {
    const int seed = g_GetStippleSettings().seed;
    const int n = Count();
    if (m_rankCount == n && m_rankSeed == seed)
        return;
    g_KernelSrand(static_cast<unsigned int>(seed));
    m_rank = g_DrawCandidateRanks(n);
    m_rankCount = n;
    m_rankSeed = seed;
}

// Returns the unvisited neighbour that comes first in the candidate order, or -1 when there is
// none. It does not mark the node; the caller must, or the next pick returns the same one.
int STIPPLE_GRAPH::PickRandomNeighbour(int i) {
    if (i < 0 || i >= static_cast<int>(m_neighbours.size()))
        return -1;
    DrawCandidateOrder();
    int best = -1;
    for (int c : m_neighbours[i])
        if (!m_nodes[c].visited && (best < 0 || m_rank[c] < m_rank[best]))
            best = c;
    return best;
}

std::vector<int> STIPPLE_GRAPH::FreeNeighbours(int i) const {
    std::vector<int> free;
    if (i < 0 || i >= static_cast<int>(m_neighbours.size()))
        return free;
    for (int c : m_neighbours[i])
        if (!m_nodes[c].visited)
            free.push_back(c);
    return free;
}

// Flood fill with flags of its own, so the visited marks neither affect it nor change. Nodes left
// at 0 belong to other parts of the graph. Without a Connect beforehand only the nearest node is
// flagged.
std::vector<char> STIPPLE_GRAPH::ReachedFrom(const STIPPLE_POINT& start) const {
    std::vector<char> reached(m_nodes.size(), 0);
    if (m_nodes.empty())
        return reached;
    std::vector<int> todo{NearestNode(start.x, start.y)};
    reached[static_cast<size_t>(todo.back())] = 1;
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        if (i >= static_cast<int>(m_neighbours.size()))
            continue;
        for (int j : m_neighbours[static_cast<size_t>(i)])
            if (!reached[static_cast<size_t>(j)]) {
                // Flagged when pushed rather than when popped, so no index enters the list twice.
                reached[static_cast<size_t>(j)] = 1;
                todo.push_back(j);
            }
    }
    return reached;
}

// Depth-first walk that also lists the way back. For a chain A-B-C started at A it writes A, B, C,
// C, B, A: the repeated point marks the dead end, and each step back lists the node returned to.
// It appends to walkPoints, so the caller must empty that list when a new walk is to stand alone.
// The explicit stack keeps long walks from exhausting the call stack.
void STIPPLE_GRAPH::WalkFrom(const STIPPLE_POINT& start) {
    if (m_nodes.empty())
        return;
    if (m_neighbours.size() != m_nodes.size())
        m_neighbours.assign(m_nodes.size(), {});
    auto& walk = g_GetStippleSettings().walkPoints;
    std::vector<int> stack;
    stack.reserve(m_nodes.size());
    const int s = NearestNode(start.x, start.y);
    m_nodes[s].visited = 1;
    stack.push_back(s);
    walk.push_back(m_nodes[s].point);
    bool backtracking = false;
    while (!stack.empty()) {
        const int t = stack.back();
        const int c = PickRandomNeighbour(t);
        if (c >= 0) {
            m_nodes[c].visited = 1;
            stack.push_back(c);
            walk.push_back(m_nodes[c].point);
            backtracking = false;
            continue;
        }
        // Only the first step back after an advance repeats the point; further steps back from
        // there do not.
        if (!backtracking) {
            walk.push_back(m_nodes[t].point);
            backtracking = true;
        }
        stack.pop_back();
        if (stack.empty())
            break;
        walk.push_back(m_nodes[stack.back()].point);
    }
    // The marks are cleared so that the same graph can be walked or grown again.
    for (auto& node : m_nodes)
        node.visited = 0;
}

// Unlike the walk, a node takes up to four free neighbours at once as its children, and growth
// goes on from the last of them. The two stacks move together: the top of indices and the top of
// treeStack are the same point, and current is that tree node.
void STIPPLE_GRAPH::GrowTreeFrom(const STIPPLE_POINT& start) {
    if (m_nodes.empty())
        return;
    if (m_neighbours.size() != m_nodes.size())
        m_neighbours.assign(m_nodes.size(), {});
    auto& settings = g_GetStippleSettings();
    std::vector<int> indices;
    std::vector<STIPPLE_TREE_NODE*> treeStack;
    indices.reserve(m_nodes.size());
    const int s = NearestNode(start.x, start.y);
    m_nodes[s].visited = 1;
    indices.push_back(s);
    auto root = std::make_shared<STIPPLE_TREE_NODE>();
    root->point = m_nodes[s].point;
    // The list in the settings owns the nodes, while the tree links are plain pointers. Nodes are
    // added to those already there, and treeRoot moves to the newest tree.
    settings.treeNodes.push_back(root);
    settings.treeRoot = root.get();
    treeStack.push_back(root.get());
    STIPPLE_TREE_NODE* current = root.get();
    while (!indices.empty()) {
        const int t = indices.back();
        std::vector<int> free = FreeNeighbours(t);
        std::vector<int> shuffled;
        shuffled.reserve(free.size());
        // Reseeding on every pass makes the shuffle depend only on the seed and the current free
        // neighbours, not on earlier draws.
        g_KernelSrand(static_cast<unsigned int>(settings.seed));
        while (!free.empty()) {
            const size_t k = static_cast<size_t>(g_KernelRand()) % free.size();
            shuffled.push_back(free[k]);
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(k));
        }
        if (shuffled.empty()) {
            indices.pop_back();
            treeStack.pop_back();
            if (!treeStack.empty())
                current = treeStack.back();
            continue;
        }
        const size_t m = std::min<size_t>(shuffled.size(), 4);
        STIPPLE_TREE_NODE* last = current;
        for (size_t k = 0; k < m; ++k) {
            const int c = shuffled[k];
            indices.push_back(c);
            // Marked as soon as it is taken, so no other node can claim it and it has a single
            // parent.
            m_nodes[c].visited = 1;
            auto node = std::make_shared<STIPPLE_TREE_NODE>();
            node->point = m_nodes[c].point;
            node->parent = current;
            settings.treeNodes.push_back(node);
            treeStack.push_back(node.get());
            for (auto& slot : current->child)
                if (!slot) {
                    slot = node.get();
                    break;
                }
            last = node.get();
        }
        current = last;
    }
    for (auto& node : m_nodes)
        node.visited = 0;
}

}  // namespace plorwin::stipple
