// Tour path: a first path from the start to the end point by depth-first search along graph
// edges, then detours through free points, links to points of islands still outside, and short
// cuts repaired by detours.
#include <cmath>
#include <iostream>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "common/stipple_tour.h"

namespace tour {

namespace {
// Cost of a link that cannot be made. As the largest value, it lets a plain f < g in g_LinkIsland
// pick the side that can be linked.
constexpr std::int64_t kNoLink = std::numeric_limits<std::int64_t>::max();

bool Free(const TOUR_POINT& p) { return !p.inTour && !p.removed; }

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TOUR_POINT& Pt(TOUR_SOLVER& s, int i) { return s.points[static_cast<std::size_t>(i)]; }

void Leave(TOUR_POINT& p) {
    p.inTour = 0;
    p.next = -1;
}
}  // namespace

// Depth-first search with its own stack instead of recursion. An entry holds a point and a state:
// -2 not entered yet, -1 neighbours used up, otherwise the index of the neighbour to try next,
// from last to first. Dead ends are popped, so on reaching the target the stack is the path
// itself. On failure the stack is empty and no inTour or next has changed.
bool g_FindFreePath(TOUR_SOLVER& solver, TOUR_STACK& stack, int from, int to) {
    stack.clear();
    stack.emplace_back(from, -2);
    while (!stack.empty()) {
        const int i = stack.back().first;
        const int pos = stack.back().second;
        TOUR_POINT& P = Pt(solver, i);
        if (pos == -2) {
            // The target is tested before the inTour check because g_InsertDetours searches for a
            // point that is already in the tour.
            if (i == to) break;
            if (P.stamp == solver.searchStamp || P.removed || P.inTour) {
                stack.pop_back();
                continue;
            }
            P.stamp = solver.searchStamp;
            stack.back().second = static_cast<int>(P.neighbours.size()) - 1;
        } else if (pos == -1) {
            stack.pop_back();
        } else {
            stack.back().second = pos - 1;
            stack.emplace_back(P.neighbours[static_cast<std::size_t>(pos)], -2);
        }
    }
    // Raising the stamp makes the marks of this search stale at once, so no point has to be reset.
    ++solver.searchStamp;
    if (stack.empty()) return false;
    // The target's own next is not touched, so a tour that goes on behind it stays whole. For a
    // stack of i, j, to the loop sets i.next = j and j.next = to.
    Pt(solver, to).inTour = 1;
    for (std::size_t k = 0; k + 1 < stack.size(); ++k) {
        TOUR_POINT& P = Pt(solver, stack[k].first);
        P.inTour = 1;
        P.next = stack[k + 1].first;
    }
    stack.clear();
    return true;
}

// Replaces a link a -> c by a -> i ... c, where i is a neighbour of a and the rest is a free path.
// The walk goes on from i, so new links are tried in the same pass, and passes repeat until one
// inserts nothing. It ends because each insertion uses up at least one free point.
bool g_InsertDetours(TOUR_SOLVER& solver, TOUR_STACK& stack) {
    bool any = false;
    for (;;) {
        int a = solver.startIndex;
        if (a < 0 || Pt(solver, a).next < 0) return any;
        bool inserted = false;
        while (a >= 0) {
            const int c = Pt(solver, a).next;
            if (c < 0) break;
            int via = -1;
            for (std::size_t k = 0; k < Pt(solver, a).neighbours.size(); ++k) {
                const int i = Pt(solver, a).neighbours[k];
                if (Pt(solver, i).inTour) continue;
                if (g_FindFreePath(solver, stack, i, c)) {
                    via = i;
                    break;
                }
            }
            if (via >= 0) {
                Pt(solver, a).next = via;
                a = via;
                inserted = true;
            } else {
                a = c;
            }
        }
        if (!inserted) return any;
        any = true;
    }
}

// Walks the tour with c and d before b, and n and m after it, and brings in one free neighbour of
// b from a big enough island. It returns after the first change, so n and the others never go
// stale.
bool g_LinkIsland(TOUR_SOLVER& solver, ISLAND_SIZES sizes) {
    const bool verbose = solver.params.verbose;
    int b = solver.startIndex, d = -1, c = -1;
    if (b < 0) return false;
    auto cost = [&](int from, int item) {
        if (from < 0 || Contains(Pt(solver, from).neighbours, item)) return kNoLink;
        if (g_IsEdgeBlocked(solver, from, item)) return kNoLink;
        return g_TourDistanceSq(Pt(solver, from), Pt(solver, item));
    };
    for (;;) {
        const int n = Pt(solver, b).next;
        for (std::size_t k = 0; k < Pt(solver, b).neighbours.size(); ++k) {
            const int item = Pt(solver, b).neighbours[k];
            if (!Free(Pt(solver, item))) continue;
            auto size = sizes.find(Pt(solver, item).island);
            if (size == sizes.end() || size->second < solver.params.minIslandSize) continue;
            // At the start d is -1 and at the end n is -1, so only the other side can win there.
            // Equal costs go to the successor side.
            const std::int64_t f = cost(d, item), g = cost(n, item);
            if (f != kNoLink || g != kNoLink) {
                if (verbose) std::cerr << "We are on " << b << "\n";
                if (f < g) {
                    if (verbose) std::cerr << "Prevving " << d << " to " << item << "\n";
                    g_AddTourEdge(solver, d, item, f);
                    Pt(solver, d).next = item;
                    Pt(solver, item).next = b;
                } else {
                    if (verbose) std::cerr << "Nexting " << item << " to " << n << "\n";
                    g_AddTourEdge(solver, item, n, g);
                    Pt(solver, b).next = item;
                    Pt(solver, item).next = n;
                }
                Pt(solver, item).inTour = 1;
                return true;
            }
            // Two steps away: item takes the place of the predecessor or of the successor.
            if (c >= 0) {
                // d drops out and item takes its place. Since c precedes d, d is not the start
                // point; likewise n below has m behind it, so both ends of the tour stay.
                const bool joined = Contains(Pt(solver, c).neighbours, item);
                if (joined || !g_IsEdgeBlocked(solver, c, item)) {
                    Pt(solver, c).next = item;
                    Pt(solver, item).next = b;
                    if (!joined) g_AddTourEdge(solver, c, item, g_TourDistanceSq(Pt(solver, c), Pt(solver, item)));
                    Pt(solver, item).inTour = 1;
                    Leave(Pt(solver, d));
                    return true;
                }
            }
            const int m = n >= 0 ? Pt(solver, n).next : -1;
            if (m >= 0) {
                const bool joined = Contains(Pt(solver, m).neighbours, item);
                if (joined || !g_IsEdgeBlocked(solver, m, item)) {
                    Pt(solver, b).next = item;
                    Pt(solver, item).next = m;
                    if (!joined) g_AddTourEdge(solver, m, item, g_TourDistanceSq(Pt(solver, m), Pt(solver, item)));
                    Pt(solver, item).inTour = 1;
                    Leave(Pt(solver, n));
                    return true;
                }
            }
            if (verbose)
                std::cerr << "Couldn't even link grandparents to island size " << size->second << "\n";
        }
        if (n < 0) return false;
        c = d;
        d = b;
        b = n;
    }
}

// Looks for a point q next to two tour points p and t at most four steps apart, and turns p ... t
// into p -> q -> t. With p at step 3 and t at step 6, the two points between them leave; with
// adjacent steps q is merely put in. The result is also false when cuts were made but no detour
// followed.
bool g_ShortcutTour(TOUR_SOLVER& solver, TOUR_STACK& stack) {
    std::unordered_map<int, std::pair<int, int>> firstSeen;  // free point -> (tour point, step)
    std::unordered_set<int> cut;
    bool applied = false;
    int step = 1;
    for (int t = solver.startIndex; t >= 0; t = Pt(solver, t).next, ++step) {
        for (std::size_t k = 0; k < Pt(solver, t).neighbours.size(); ++k) {
            const int q = Pt(solver, t).neighbours[k];
            if (Pt(solver, q).inTour) continue;
            auto seen = firstSeen.find(q);
            if (seen == firstSeen.end()) {
                firstSeen.emplace(q, std::make_pair(t, step));
                continue;
            }
            // Copied, not bound by reference, because the entry is erased next. A refused pair is
            // forgotten too, so a third sighting of q starts afresh.
            const auto [p, s] = seen->second;
            firstSeen.erase(seen);
            if (step - s > 4 || p == t || cut.count(p)) continue;
            for (int x = p; x >= 0 && x != t;) {
                const int next = Pt(solver, x).next;
                cut.insert(x);
                Leave(Pt(solver, x));
                x = next;
            }
            // The loop above also released p, so its link and flag are set again. It stays in cut,
            // which keeps it from starting another cut in this walk.
            Pt(solver, p).next = q;
            Pt(solver, q).next = t;
            Pt(solver, p).inTour = 1;
            Pt(solver, q).inTour = 1;
            applied = true;
        }
    }
    return applied && g_InsertDetours(solver, stack);
}

void g_ImproveTour(TOUR_SOLVER& solver, ISLAND_SIZES& sizes, TOUR_STACK& stack) {
    std::vector<int> work;
    // A swap in g_LinkIsland does not lengthen the tour, so growth alone cannot be relied on to
    // end this loop; the round limit does. Labels are renewed after the detours, since those
    // changed which points are free.
    for (int round = 0; round < 1000; ++round) {
        const bool detoured = g_InsertDetours(solver, stack);
        sizes.clear();
        g_LabelIslands(solver, work, &sizes);
        const bool linked = g_LinkIsland(solver, sizes);
        if (!detoured && !linked) break;
    }
    for (int k = 0; k < 5; ++k)
        if (!g_ShortcutTour(solver, stack)) break;
}

void g_BuildTour(TOUR_SOLVER& solver, TOUR_STACK& stack) {
    ISLAND_SIZES sizes;
    std::vector<int> work;
    g_LabelIslands(solver, work, &sizes);
    g_DropSmallIslands(solver, sizes);

    // Once the radius spans the points' box, a pass that adds no edge means no island left can
    // be joined without a crossing; those are left to the link and insertion steps.
    std::int64_t diagonalSq = 0;
    if (!solver.points.empty()) {
        std::int64_t x0 = solver.points[0].x, x1 = x0, y0 = solver.points[0].y, y1 = y0;
        for (const TOUR_POINT& p : solver.points) {
            x0 = std::min<std::int64_t>(x0, p.x);
            x1 = std::max<std::int64_t>(x1, p.x);
            y0 = std::min<std::int64_t>(y0, p.y);
            y1 = std::max<std::int64_t>(y1, p.y);
        }
        diagonalSq = g_TourDistanceSq(x0, y0, x1, y1);
    }
    // At least 1, because doubling 0 would never widen the search. With longEdgeLength 50 the
    // passes use 100, 200, 400; for a diagonal of 350 the loop may stop once the pass with 400
    // adds nothing.
    std::int64_t radius = std::max<std::int64_t>(2 * std::int64_t(solver.params.longEdgeLength), 1);
    int added = g_AddMinimalEdges(solver, sizes, radius);
    g_EatSmallIslands(solver, sizes, solver.params.minIslandSize);
    while (sizes.size() > 1) {
        const double r = static_cast<double>(radius);
        if (r * r > static_cast<double>(diagonalSq) && added == 0) break;
        radius *= 2;
        added = g_AddMinimalEdges(solver, sizes, radius);
    }

    if (solver.startIndex >= 0 && solver.endIndex >= 0)
        g_FindFreePath(solver, stack, solver.startIndex, solver.endIndex);
    g_ImproveTour(solver, sizes, stack);
}

}  // namespace tour
