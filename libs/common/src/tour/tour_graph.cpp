// Tour graph: nearest-neighbour edges without crossings, thinned at narrow angles and dangling
// ends; islands of free points are numbered, dropped when too small, and joined by their
// shortest unblocked edges.
#include <array>
#include <cmath>
#include <iostream>
#include <limits>
#include <queue>

#include "common/stipple_tour.h"
#include "tour_fine.h"
#include "tour_near.h"

namespace tour {

namespace {
bool Free(const TOUR_POINT& p) { return !p.inTour && !p.removed; }

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TOUR_POINT& Pt(TOUR_SOLVER& s, int i) { return s.points[static_cast<std::size_t>(i)]; }
const TOUR_POINT& Pt(const TOUR_SOLVER& s, int i) { return s.points[static_cast<std::size_t>(i)]; }

// Rounds towards minus infinity where C++ division rounds towards zero: -1 over 25 gives -1, not
// 0, so points left of the origin do not share column 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Whether AB crosses an edge between the neighbours of p (an end of AB) and theirs that the
// near-edge search from A would also walk. A candidate beyond the nearest few crosses one of
// these almost always, so most are refused here without the search.
bool CrossesEdgeAroundPoint(const TOUR_SOLVER& s, int p, const TOUR_XY& a, const TOUR_XY& b) {
    // The radius is measured from a, not from p, so calls with p at the b end still apply the same
    // limit as a search from a.
    const std::int64_t radius = g_NearEdgeRadius(s, a, b);
    const std::int64_t radiusSq = radius * radius;
    for (int u : Pt(s, p).neighbours) {
        const TOUR_POINT& U = Pt(s, u);
        if (U.removed) continue;
        for (int w : U.neighbours) {
            if (w == p) continue;
            const TOUR_POINT& W = Pt(s, w);
            if (W.removed) continue;
            // The search walks an edge from its smaller end's list, when that end lies near A.
            const int first = std::min(u, w);
            const TOUR_POINT& F = Pt(s, first);
            if (g_TourDistanceSq(a.x, a.y, F.x, F.y) >= radiusSq) continue;
            // The search would look for this edge in w's list. If only u's list holds it, the
            // search would not see it, so it must not refuse the candidate here either.
            if (first == w && !Contains(W.neighbours, u)) continue;
            if (g_SegmentsCross(a, b, g_TourXY(U), g_TourXY(W))) return true;
        }
    }
    return false;
}
}  // namespace

namespace {
// Whether the fine cells may answer for the near-edge search: no point removed, every edge on
// both ends' lists and no longer than the longest edge the solver knows of. Files the edges.
bool FileEdges(const TOUR_SOLVER& s, TOUR_FINE_CELLS& cells) {
    if (!cells.Build(s.points)) return false;
    for (int u = 0; u < static_cast<int>(s.points.size()); ++u) {
        const TOUR_POINT& U = Pt(s, u);
        // A false return can leave the cells partly filled; the caller must then not use them to
        // answer crossing tests.
        if (U.removed) return false;
        for (int w : U.neighbours) {
            const TOUR_POINT& W = Pt(s, w);
            if (!Contains(W.neighbours, u) || g_TourDistanceSq(U, W) > s.longestEdgeSq) return false;
            // Every edge is required to be on both lists, so taking it only from its smaller end
            // files it exactly once.
            if (u < w) cells.AddEdge(s.points, u, w);
        }
    }
    return true;
}

// Finds an edge between a neighbour of p and one of its own neighbours that AB crosses (while
// no point is removed and every edge is on both lists).
bool FindCrossingAround(const TOUR_SOLVER& s, int p, const TOUR_XY& a, const TOUR_XY& b, std::pair<int, int>& edge) {
    for (int u : Pt(s, p).neighbours) {
        const TOUR_XY U = g_TourXY(Pt(s, u));
        for (int w : Pt(s, u).neighbours)
            if (w != p && g_SegmentsCross(a, b, U, g_TourXY(Pt(s, w)))) {
                edge = {u, w};
                return true;
            }
    }
    return false;
}
}  // namespace

// Works greedily in index order: each point is joined to its nearest candidates first, skipping
// those whose edge would cross an existing one. The degree limit is tested for the point being
// processed, not for the candidate, so later points can still push an earlier one above maxDegree.
// The fine cells speed up the work only when FileEdges accepts the starting graph; otherwise the
// solver's own searches are used.
void g_BuildNeighbourGraph(TOUR_SOLVER& solver) {
    std::vector<std::pair<std::int64_t, int>> found;
    std::vector<int> unused;
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number. With 0, no edges are made.
    const std::size_t maxDegree = static_cast<std::size_t>(std::max(solver.params.maxDegree, 0));
    TOUR_FINE_CELLS cells;
    const bool fine = FileEdges(solver, cells);
    TOUR_CANDIDATES candidates(cells, solver.points);
    std::array<std::pair<int, int>, 4> blockers;
    std::size_t nextBlocker = 0;
    for (int p = 0; p < static_cast<int>(solver.points.size()); ++p) {
        // A point joined to enough others by earlier points takes no more.
        if (Pt(solver, p).neighbours.size() >= maxDegree) continue;
        // Candidates by (squared distance, index): taken from the fine cells as needed, else all
        // gathered and sorted.
        const bool lazy = fine && Pt(solver, p).radius >= 0;
        std::size_t next = 0;
        blockers.fill({p, p});  // an edge of no length crosses nothing
        if (lazy) {
            candidates.Begin(p, Pt(solver, p).radius);
        } else {
            found.clear();
            const TOUR_POINT& P = Pt(solver, p);
            g_ForEachNearPoint(solver, P.x, P.y, P.radius, false, unused, [&](int q) {
                const TOUR_POINT& Q = Pt(solver, q);
                if ((Q.x != P.x || Q.y != P.y) && !Contains(P.neighbours, q))
                    found.emplace_back(g_TourDistanceSq(P, Q), q);
                return false;
            });
            // Pairs sort by squared distance and then by index, the same order in which
            // TOUR_CANDIDATES hands points out, so equal distances are resolved alike on both
            // paths.
            std::sort(found.begin(), found.end());
        }
        for (;;) {
            std::int64_t d2 = 0;
            int q = -1;
            if (lazy) {
                if (!candidates.Next(d2, q)) break;
            } else {
                if (next == found.size()) break;
                q = found[next++].second;
            }
            // Checked again for each candidate, because every accepted edge lengthens p's list.
            if (Pt(solver, p).neighbours.size() >= maxDegree) break;
            const TOUR_XY a = g_TourXY(Pt(solver, p)), b = g_TourXY(Pt(solver, q));
            // Where the near-edge search sees every edge that meets AB, any edge that does
            // refuses the candidate: the last few that refused one are tried first, then the
            // edges around both ends, then those filed along AB.
            if (fine && g_NearEdgeRadius(solver, a, b) < solver.params.longEdgeLength) {
                std::pair<int, int> edge{-1, -1};
                bool blocked = false;
                for (std::size_t k = 0; k < blockers.size() && !blocked; ++k)
                    blocked = g_SegmentsCross(a, b, g_TourXY(Pt(solver, blockers[k].first)), g_TourXY(Pt(solver, blockers[k].second)));
                // The tests run from cheap to costly and stop at the first hit. Any crossing edge
                // will do, since it is only remembered as a blocker for the candidates that
                // follow.
                if (!blocked && (FindCrossingAround(solver, p, a, b, edge) || FindCrossingAround(solver, q, a, b, edge) ||
                                 cells.Crosses(solver.points, a, b, &edge))) {
                    blocked = true;
                    blockers[nextBlocker] = edge;
                    // The four slots are reused in turn, so the oldest remembered blocker is
                    // replaced first.
                    nextBlocker = (nextBlocker + 1) % blockers.size();
                }
                if (blocked || g_CrossesLongEdge(solver, a, b)) continue;
            } else if (CrossesEdgeAroundPoint(solver, p, a, b) || CrossesEdgeAroundPoint(solver, q, a, b) ||
                       g_CrossesNearEdge(solver, a, b) || g_CrossesLongEdge(solver, a, b)) {
                continue;
            }
            g_AddTourEdge(solver, p, q, 0);
            // The new edge is filed at once, otherwise the following candidates would be tested
            // against an outdated set of edges and could cross it.
            if (fine) cells.AddEdge(solver.points, p, q);
        }
    }
}

// Sorts each point's neighbours by direction and drops the longer edge of every adjacent pair
// closer than minAngle. The entries are not refreshed after a removal, so a dropped neighbour
// still takes part in the next comparison. Later points already see the shortened lists.
void g_PruneNarrowAngles(TOUR_SOLVER& solver) {
    struct Entry {
        float angle;
        std::int64_t d2;
        int q;
    };
    std::vector<Entry> entries;
    for (int p = 0; p < static_cast<int>(solver.points.size()); ++p) {
        TOUR_POINT& P = Pt(solver, p);
        if (P.neighbours.size() < 2) continue;
        entries.clear();
        for (int q : P.neighbours) {
            const TOUR_POINT& Q = Pt(solver, q);
            const float dx = static_cast<float>(Q.x - P.x), dy = static_cast<float>(Q.y - P.y);
            entries.push_back({std::atan2(dx, dy), g_TourDistanceSq(P, Q), q});
        }
        // Distance and index break ties between equal directions, so the outcome does not depend
        // on the order of the neighbour list.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (a.angle != b.angle) return a.angle < b.angle;
            if (a.d2 != b.d2) return a.d2 < b.d2;
            return a.q < b.q;
        });
        // Repeating the first entry one turn later closes the circle. Directions -3.0 and 3.0 are
        // 6.0 apart in the list, but the copy at 3.283 shows the real gap of 0.283.
        Entry wrap = entries.front();
        wrap.angle = wrap.angle + 6.283f;
        entries.push_back(wrap);
        for (std::size_t k = 0; k + 1 < entries.size(); ++k) {
            const Entry& a = entries[k];
            const Entry& b = entries[k + 1];
            const float gap = b.angle - a.angle;
            if (!(solver.params.minAngle > gap)) continue;
            // Of two equally long edges, the one with the smaller angle goes.
            const int victim = b.d2 > a.d2 ? b.q : a.q;
            // Edges are held on both ends' lists, so both have to be updated together.
            g_RemoveNeighbour(Pt(solver, p).neighbours, victim);
            g_RemoveNeighbour(Pt(solver, victim).neighbours, p);
        }
    }
}

// Starts at each point with a single neighbour and follows the chain to a junction or its other
// end. If spurLength is 2, a chain of two points before a junction is removed and one of three
// stays. The points themselves are not marked removed; they only lose their edges, while the
// junction keeps its others.
void g_RemoveSpurs(TOUR_SOLVER& solver, int spurLength) {
    std::vector<int> chain;
    for (int p = 0; p < static_cast<int>(solver.points.size()); ++p) {
        if (Pt(solver, p).neighbours.size() != 1) continue;
        chain.clear();
        int previous = -1, current = p;
        for (;;) {
            chain.push_back(current);
            // This is tested before any removal, so a chain that reaches the tour's start or end
            // point is kept whole.
            if (current == solver.startIndex || current == solver.endIndex ||
                static_cast<int>(chain.size()) > spurLength)
                break;
            int next = -1;
            for (int n : Pt(solver, current).neighbours)
                if (n != previous) {
                    next = n;
                    break;
                }
            // A negative next means the chain ends without meeting a junction, so a short path
            // standing alone loses all its edges as well.
            if (next < 0 || Pt(solver, next).neighbours.size() >= 3) {
                for (int c : chain) {
                    const std::vector<int> around = Pt(solver, c).neighbours;
                    for (int n : around) g_RemoveNeighbour(Pt(solver, n).neighbours, c);
                    Pt(solver, c).neighbours.clear();
                }
                break;
            }
            previous = current;
            current = next;
        }
    }
}

// Gives each number from 0 to i the same chance, provided the 15-bit draws are uniform. For i = 9
// the span is 32768 and the limit 32760; the results 32760 to 32767 are drawn again, because they
// would favour 0 to 7.
int g_DrawBelow(TOUR_SOLVER& solver, int i) {
    const std::int64_t m = std::int64_t(i) + 1;
    // No random number is consumed here, which matters to anyone relying on a repeatable draw
    // sequence.
    if (m <= 1) return 0;
    // Enough 15-bit draws to cover 0..i, the top part that would favour small k thrown away.
    std::int64_t span = 32768;
    // An int limits m to 2^31, so three draws and a span of 2^45 are the most needed, far from
    // overflowing 64 bits.
    int draws = 1;
    while (span < m) {
        span *= 32768;
        ++draws;
    }
    const std::int64_t limit = span - span % m;
    for (;;) {
        std::int64_t r = 0;
        for (int k = 0; k < draws; ++k) r = r * 32768 + (solver.draw() & 0x7FFF);
        if (r < limit) return static_cast<int>(r % m);
    }
}

// A Fisher-Yates shuffle: position i swaps with a random position from 0 to i, itself included,
// which makes all orders equally likely. The result depends on the point order, the list lengths
// and the state of solver.draw().
void g_ShuffleNeighbours(TOUR_SOLVER& solver) {
    if (solver.params.verbose) std::cerr << "  Shuffling neighbors...\n";
    for (TOUR_POINT& p : solver.points) {
        std::vector<int>& list = p.neighbours;
        for (int i = 1; i < static_cast<int>(list.size()); ++i) {
            const int k = g_DrawBelow(solver, i);
            if (k != i) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(k)]);
        }
    }
}

// The order matters: pruning can leave points with a single neighbour, which spur removal then
// handles, and shuffling comes last so that it works on the final lists.
void g_MakeTourGraph(TOUR_SOLVER& solver) {
    if (solver.params.verbose) std::cerr << "Making grid...\n";
    g_BuildNeighbourGraph(solver);
    g_PruneNarrowAngles(solver);
    g_RemoveSpurs(solver, solver.params.spurLength);
    g_ShuffleNeighbours(solver);
    if (solver.params.verbose) std::cerr << "Done\n";
}

// Flood fill with an explicit stack, so large islands cannot exhaust the call stack. Points that
// are removed or already in the tour keep island 0, yet each still uses up a number and gets a
// size entry of 0. Island numbers can therefore have gaps.
void g_LabelIslands(TOUR_SOLVER& solver, std::vector<int>& stack, ISLAND_SIZES* sizes) {
    for (TOUR_POINT& p : solver.points) p.island = 0;
    int number = 1;
    for (int i = 0; i < static_cast<int>(solver.points.size()); ++i) {
        if (Pt(solver, i).island != 0) continue;
        stack.clear();
        stack.push_back(i);
        int count = 0;
        while (!stack.empty()) {
            const int j = stack.back();
            stack.pop_back();
            TOUR_POINT& P = Pt(solver, j);
            // A point can be pushed once by each neighbour, so the test belongs here, when it is
            // popped; otherwise it would be counted several times.
            if (P.island != 0 || !Free(P)) continue;
            P.island = number;
            ++count;
            for (int n : P.neighbours) stack.push_back(n);
        }
        if (sizes) (*sizes)[number] = count;
        ++number;
    }
}

// Marks every point of an undersized island as removed, sparing the islands that hold the start
// and end points. Neighbour lists stay as they are, so code walking them has to check the removed
// flag.
void g_DropSmallIslands(TOUR_SOLVER& solver, ISLAND_SIZES& sizes) {
    const int startIsland = solver.startIndex >= 0 ? Pt(solver, solver.startIndex).island : -1;
    const int endIsland = solver.endIndex >= 0 ? Pt(solver, solver.endIndex).island : -1;
    for (TOUR_POINT& p : solver.points) {
        if (!Free(p) || p.island == 0 || p.island == startIsland || p.island == endIsland) continue;
        auto s = sizes.find(p.island);
        if (s == sizes.end() || s->second >= solver.params.minIslandSize) continue;
        p.removed = 1;
        // The count only falls, so an island once below the minimum stays below it until its last
        // point is gone: 3, 2, 1, 0 for a minimum of 5. The erase below then drops its entry.
        --s->second;
    }
    std::erase_if(sizes, [](const auto& e) { return e.second == 0; });
}

// Keeps one edge per target island, the shortest unblocked one found from a free point outside the
// largest island. Because one entry serves all sources, a single pass need not connect everything.
void g_FindMinimalEdges(const TOUR_SOLVER& solver, std::map<int, MINIMAL_EDGE>& edgeMap, std::int64_t radius,
                        int largestIsland) {
    // Ties go to the point found first, so the walk keeps the grid iterator's order.
    std::vector<int> scratch;
    for (int p = 0; p < static_cast<int>(solver.points.size()); ++p) {
        const TOUR_POINT& P = Pt(solver, p);
        if (!Free(P) || P.island == largestIsland) continue;
        g_ForEachNearPoint(solver, P.x, P.y, radius, true, scratch, [&](int d) {
            const TOUR_POINT& D = Pt(solver, d);
            if (!Free(D)) return false;
            // Other pairs are examined only from the lower-numbered island towards the higher. The
            // largest island is a target from every side, as its own points are skipped as
            // sources.
            if (!(D.island == largestIsland || P.island < D.island)) return false;
            const int key = D.island;
            const std::int64_t d2 = g_TourDistanceSq(P, D);
            auto found = edgeMap.find(key);
            // The distance comparison comes first, so the blocking test is run only for edges that
            // would improve the entry.
            if (found != edgeMap.end() && d2 >= found->second.lengthSq) return false;
            if (g_IsEdgeBlocked(solver, p, d)) return false;
            edgeMap[key] = MINIMAL_EDGE{key, d2, p, d};
            return false;
        });
    }
}

// Joined islands share one set object, so comparing the pointers tells whether two islands are
// already connected. An island asked for the first time gets a set of its own.
ISLAND_SET g_GetIslandColour(ISLAND_SETS& sets, int island) {
    auto found = sets.find(island);
    if (found != sets.end()) return found->second;
    ISLAND_SET set = std::make_shared<std::set<int>>();
    set->insert(island);
    sets[island] = set;
    return set;
}

// Joins islands in the manner of Kruskal's algorithm: shortest edges first, skipping those within
// one connected group. Points and sizes are renumbered only after all edges are in, so island
// numbers stay stable while the edges are processed. Returns the number of edges added; 0 means
// nothing could be joined within this radius.
int g_AddMinimalEdges(TOUR_SOLVER& solver, ISLAND_SIZES& sizes, std::int64_t radius) {
    const bool verbose = solver.params.verbose;
    if (verbose) std::cerr << "Finding minimal edges within " << radius << "\n";
    int largest = -1, largestSize = -1;
    for (const auto& [island, size] : sizes)
        if (size > largestSize) {
            largest = island;
            largestSize = size;
        }
    std::map<int, MINIMAL_EDGE> edgeMap;
    g_FindMinimalEdges(solver, edgeMap, radius, largest);
    std::vector<MINIMAL_EDGE> edges;
    edges.reserve(edgeMap.size());
    for (const auto& e : edgeMap) edges.push_back(e.second);
    if (verbose) std::cerr << "Sorting minimal edges\n";
    std::stable_sort(edges.begin(), edges.end(),
                     [](const MINIMAL_EDGE& a, const MINIMAL_EDGE& b) { return a.lengthSq < b.lengthSq; });
    if (verbose) std::cerr << "Adding minimal edges\n";
    ISLAND_SETS sets;
    int added = 0;
    for (const MINIMAL_EDGE& e : edges) {
        ISLAND_SET a = g_GetIslandColour(sets, Pt(solver, e.from).island);
        ISLAND_SET b = g_GetIslandColour(sets, e.island);
        // An edge found free earlier may now be crossed by one added in this same loop, so it is
        // tested again.
        if (a == b || g_IsEdgeBlocked(solver, e.from, e.to)) continue;
        g_AddTourEdge(solver, e.from, e.to, e.lengthSq);
        ++added;
        // The local b keeps its set alive while the map entries pointing to it are replaced;
        // without that reference the loop could walk a destroyed set.
        for (int island : *b) {
            a->insert(island);
            sets[island] = a;
        }
    }
    if (verbose) std::cerr << "Recoloring minimal edges\n";
    for (TOUR_POINT& p : solver.points) {
        if (!Free(p)) continue;
        const int g = p.island;
        // The sets are ordered, so the smallest number names the merged group: islands 2, 4 and 7
        // all become 2. An island that was not joined finds itself and is skipped.
        const int h = *g_GetIslandColour(sets, g)->begin();
        if (h == g) continue;
        --sizes[g];
        ++sizes[h];
        p.island = h;
    }
    std::erase_if(sizes, [](const auto& e) { return e.second == 0; });
    if (verbose) std::cerr << "Freeing minimal edges\n";
    return added;
}

namespace {
// The nearest free point of another island that can be joined to o without a crossing, taken
// in (squared distance, index) order, and only when nearer than limit. Rings of cells around o
// are searched outward until no unsearched cell can hold a nearer point.
bool NearestJoinable(const TOUR_SOLVER& s, int o, std::int64_t limit, std::int64_t& bestD2, int& bestC) {
    const TOUR_POINT& O = Pt(s, o);
    using Item = std::pair<std::int64_t, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
    auto consider = [&](int c) {
        const TOUR_POINT& C = Pt(s, c);
        if (!Free(C) || C.island == O.island) return;
        heap.emplace(g_TourDistanceSq(O, C), c);
    };
    // These points enter the heap before any ring is searched; the heap then ranks them by
    // distance among the points found in cells.
    for (int c : s.overflow) consider(c);
    const std::int64_t size = s.cellSize;
    const std::int64_t fcx = FloorDiv(O.x, size), fcy = FloorDiv(O.y, size);
    for (std::int64_t R = 0;; ++R) {
        const std::int64_t y0 = std::max<std::int64_t>(fcy - R, 0), y1 = std::min<std::int64_t>(fcy + R, s.rows - 1);
        const std::int64_t x0 = std::max<std::int64_t>(fcx - R, 0), x1 = std::min<std::int64_t>(fcx + R, s.columns - 1);
        auto visit = [&](std::int64_t cx, std::int64_t cy) {
            if (const std::vector<int>* list = s.cells.Find(static_cast<int>(cx), static_cast<int>(cy)))
                for (int c : *list) consider(c);
        };
        for (std::int64_t cy = y0; cy <= y1; ++cy) {
            if (cy == fcy - R || cy == fcy + R) {
                for (std::int64_t cx = x0; cx <= x1; ++cx) visit(cx, cy);
            } else {
                // The starting point may lie outside the grid, so each side column needs both
                // bounds checked.
                if (fcx - R >= 0 && fcx - R < s.columns) visit(fcx - R, cy);
                if (R > 0 && fcx + R >= 0 && fcx + R < s.columns) visit(fcx + R, cy);
            }
        }
        const bool exhausted = s.columns <= 0 || s.rows <= 0 ||
                               (fcx - R <= 0 && fcx + R >= s.columns - 1 && fcy - R <= 0 && fcy + R >= s.rows - 1);
        // Points in cells beyond ring R lie at least 25 R + 1 away.
        const std::int64_t gap = size * R + 1;
        // 3,000,000,000 squared is 9.0e18, just below the 64-bit maximum of about 9.22e18. For
        // larger gaps the maximum stands in for a square that could overflow.
        const std::int64_t reach = gap > 3000000000 ? std::numeric_limits<std::int64_t>::max() : gap * gap;
        while (!heap.empty() && (exhausted || heap.top().first < reach)) {
            const auto [d2, c] = heap.top();
            heap.pop();
            // The heap yields the nearest point first, so once one reaches the limit, no later one
            // can be nearer.
            if (d2 >= limit) return false;
            // A blocked point is simply dropped and the next nearest is tried, so the costly test
            // is run only on points that could be the answer.
            if (!g_IsEdgeBlocked(s, o, c)) {
                bestD2 = d2;
                bestC = c;
                return true;
            }
        }
        if (exhausted || reach >= limit) return false;
    }
}
}  // namespace

// First finds the shortest possible join for every small island, then makes the joins from
// shortest to longest, recolouring the eaten island each time. An island of exactly minIslandSize
// counts as small here, and so does one without an entry in sizes.
void g_EatSmallIslands(TOUR_SOLVER& solver, ISLAND_SIZES& sizes, int minIslandSize) {
    const bool verbose = solver.params.verbose;
    std::map<int, MINIMAL_EDGE> best;  // from, to and squared length per small island
    std::map<int, std::vector<int>> members;
    for (int o = 0; o < static_cast<int>(solver.points.size()); ++o) {
        const TOUR_POINT& O = Pt(solver, o);
        if (!Free(O)) continue;
        auto size = sizes.find(O.island);
        if (size != sizes.end() && size->second > minIslandSize) continue;
        members[O.island].push_back(o);
        auto known = best.find(O.island);
        // The best length so far is passed on as the limit, so further points of the same island
        // only look for something strictly nearer.
        const std::int64_t limit =
            known == best.end() ? std::numeric_limits<std::int64_t>::max() : known->second.lengthSq;
        std::int64_t d2 = 0;
        int c = -1;
        if (NearestJoinable(solver, o, limit, d2, c)) best[O.island] = MINIMAL_EDGE{O.island, d2, o, c};
    }
    std::vector<MINIMAL_EDGE> edges;
    for (const auto& e : best) edges.push_back(e.second);
    std::stable_sort(edges.begin(), edges.end(),
                     [](const MINIMAL_EDGE& a, const MINIMAL_EDGE& b) { return a.lengthSq < b.lengthSq; });
    for (const MINIMAL_EDGE& e : edges) {
        // The labels are read afresh, because earlier joins may have renumbered either end; if
        // both ends now share an island, the edge would be redundant.
        const int w = Pt(solver, e.from).island, t = Pt(solver, e.to).island;
        if (w == t) continue;
        auto wm = members.find(w);
        // No member list means that this point's island has already become part of a large one, so
        // there is nothing left to eat.
        if (wm == members.end() || g_IsEdgeBlocked(solver, e.from, e.to)) continue;
        g_AddTourEdge(solver, e.from, e.to, e.lengthSq);
        if (verbose) std::cerr << "Eating " << w << "\n";
        auto tm = members.find(t);
        // The members are moved out before the entry is erased, as the loop still needs them.
        // Erasing from a std::map leaves tm valid, and w differs from t, so tm is not the erased
        // entry.
        const std::vector<int> eaten = std::move(wm->second);
        members.erase(wm);
        for (int m : eaten) {
            if (verbose) std::cerr << "Recoloring " << m << " from " << Pt(solver, m).island << "\n";
            Pt(solver, m).island = t;
            // If the eating island is small too, it takes over the members, so they are recoloured
            // again should it be eaten later.
            if (tm != members.end()) tm->second.push_back(m);
        }
        if (verbose) std::cerr << "Adding " << eaten.size() << "\n";
        sizes[t] += static_cast<int>(eaten.size());
        sizes.erase(w);
    }
}

}  // namespace tour
