/*
 * Puts a set of points into a short closed path in two stages. CPointGrid sorts the point indices
 * by cell and hashes each cell to its run, so that the greedy walk can look up near neighbours
 * without scanning the whole set. The walk then goes to 2-opt, which reverses stretches of it
 * wherever that shortens the tour. g_OrderTourPoints runs build, walk and improvement in that
 * order, and g_OrderTourSets spreads whole sets over threads. The grid keeps a pointer to the
 * points, so they must stay in place and unchanged until the walk is done.
 */
#include "image/toothbrush_tour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>

namespace {

double Distance(const TourPoint& a, const TourPoint& b)
{
    // The cast comes before the subtraction, so far-apart coordinates cannot overflow an int.
    return std::hypot((double)a.first - b.first, (double)a.second - b.second);
}

}  // namespace

int CPointGrid::Build(const std::vector<TourPoint>& points)
{
    m_pPoints = &points;
    const size_t n = points.size();
    std::vector<std::pair<long long, int>> keyed(n);
    // The index is the second half of the sort key, so points of one cell come out in index order
    // without a stable sort.
    for (size_t i = 0; i < n; ++i) keyed[i] = {Key(points[i].first / kCell, points[i].second / kCell), (int)i};
    std::sort(keyed.begin(), keyed.end());
    m_index.resize(n);
    m_keys.clear();
    m_start.clear();
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || keyed[i].first != keyed[i - 1].first) {
            m_keys.push_back(keyed[i].first);
            m_start.push_back((int)i);
        }
        m_index[i] = keyed[i].second;
    }
    // The extra entry lets Find read m_start[c + 1] for the last cell too.
    m_start.push_back((int)n);
    // The size stays a power of two so that a mask can replace the modulo, and at least twice the
    // cell count so that probes meet a free slot. Five cells give 16, four give 8.
    size_t size = 8;
    while (size < m_keys.size() * 2) size *= 2;
    m_table.assign(size, 0);
    for (size_t c = 0; c < m_keys.size(); ++c) {
        size_t slot = Hash(m_keys[c]) & (size - 1);
        while (m_table[slot]) slot = (slot + 1) & (size - 1);
        m_table[slot] = (int)c + 1;
    }
    return (int)n;
}

// The low half of a key holds cy alone; the mixing brings cx into the low bits that pick the slot.
size_t CPointGrid::Hash(long long key)
{
    uint64_t z = (uint64_t)key + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return (size_t)(z ^ (z >> 31));
}

std::pair<int, int> CPointGrid::Find(long long key) const
{
    const size_t mask = m_table.size() - 1;
    // Linear probing, as in Build: a free slot proves that the cell was not filed.
    for (size_t slot = Hash(key) & mask; m_table[slot]; slot = (slot + 1) & mask) {
        const int c = m_table[slot] - 1;
        if (m_keys[(size_t)c] == key) return {m_start[(size_t)c], m_start[(size_t)c + 1]};
    }
    return {0, 0};
}

void CPointGrid::Query(const TourPoint& p, int a, std::vector<int>& out) const
{
    out.clear();
    if (!m_pPoints || m_table.empty() || a < 0) return;
    const std::vector<TourPoint>& points = *m_pPoints;
    // Cells to look at on each side, rounded up: a = 8 gives 12 / 5 = 2, enough for a point at x =
    // 12 (cell 2) seen from x = 4 (cell 0).
    const long long k = ((long long)a + 4) / kCell;
    const long long cx = p.first / kCell, cy = p.second / kCell;
    const long long limit = (long long)a * a;
    for (long long x = cx - k; x <= cx + k; ++x) {
        for (long long y = cy - k; y <= cy + k; ++y) {
            const auto [begin, end] = Find(Key(x, y));
            for (int j = begin; j < end; ++j) {
                const int i = m_index[(size_t)j];
                const long long dx = (long long)points[(size_t)i].first - p.first;
                const long long dy = (long long)points[(size_t)i].second - p.second;
                if (dx * dx + dy * dy <= limit) out.push_back(i);
            }
        }
    }
}

int g_FindNearestUnvisited(const TourPoint& p, const CPointGrid& grid, const std::vector<bool>& visited,
                           const std::vector<TourPoint>& points, size_t& lowest)
{
    // The nearest within 8 is the nearest within 1, 2 or 4 whenever one lies that close, and
    // the smaller queries list their points in the same order: one query answers all four.
    thread_local std::vector<int> near;
    grid.Query(p, 8, near);
    int best = -1;
    double bestDistance = 0.0;
    for (int i : near) {
        if (visited[(size_t)i]) continue;
        const double d = Distance(p, points[(size_t)i]);
        // The strict comparison keeps the first of equal distances, so the order in which Query
        // lists points decides ties and with them the path.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best >= 0) return best;
    // Steps of 0.1 mm and more never find a neighbour this close: the cursor keeps this linear.
    while (lowest < points.size() && visited[lowest]) ++lowest;
    return lowest < points.size() ? (int)lowest : -1;
}

void g_NearestNeighbourTour(const std::vector<TourPoint>& points, const CPointGrid& grid,
                            std::vector<TourPoint>& out)
{
    out.clear();
    if (points.empty()) return;
    out.reserve(points.size());
    std::vector<bool> visited(points.size(), false);
    size_t lowest = 0;
    int c = 0;
    while (c >= 0 && out.size() < points.size()) {
        out.push_back(points[(size_t)c]);
        // Marked before the search, or the point would find itself at distance 0.
        visited[(size_t)c] = true;
        c = g_FindNearestUnvisited(points[(size_t)c], grid, visited, points, lowest);
    }
}

void g_ImproveTourTwoOpt(const std::vector<TourPoint>& tour, std::vector<TourPoint>& out)
{
    out = tour;
    const size_t n = out.size();
    if (n < 4) return;
    std::vector<TourPoint>& P = out;
    for (int pass = 0; pass < 5; ++pass) {
        bool changed = false;
        for (size_t k = 0; k + 1 < n; ++k) {
            const size_t last = std::min(k + 50, n - 1);
            const double edge = Distance(P[k], P[k + 1]);
            for (size_t b = k + 2; b <= last; ++b) {
                // After the last point comes the first, which closes the tour. For k = 0 and b = n
                // - 1 both sums are equal, so no exchange follows.
                const TourPoint& next = P[b + 1 < n ? b + 1 : 0];
                const double now = edge + Distance(P[b], next);
                const double swapped = Distance(P[k], P[b]) + Distance(P[k + 1], next);
                // The margin keeps rounding noise from counting as a gain and causing exchanges
                // back and forth.
                if (now - 0.000001 > swapped) {
                    // Reversing k + 1 to b swaps the two edges: with k = 0 and b = 2, A B C D
                    // becomes A C B D. Position 0 is never moved, so the path keeps its starting
                    // point.
                    std::reverse(P.begin() + (std::ptrdiff_t)(k + 1), P.begin() + (std::ptrdiff_t)(b + 1));
                    changed = true;
                    // edge no longer describes P[k] to P[k + 1] after the reversal, so the search
                    // moves on to the next k.
                    break;
                }
            }
        }
        if (!changed) break;
    }
}

void g_OrderTourPoints(std::vector<TourPoint>& points)
{
    CPointGrid grid;
    grid.Build(points);
    std::vector<TourPoint> walked, improved;
    g_NearestNeighbourTour(points, grid, walked);
    g_ImproveTourTwoOpt(walked, improved);
    points.swap(improved);
}

void g_OrderTourSets(std::vector<TourPoint>* sets, int count, int threads)
{
    // A count of 0 still gives one thread, whose loop then does nothing.
    threads = std::max(1, std::min(threads, count));
    if (threads == 1) {
        for (int i = 0; i < count; ++i) g_OrderTourPoints(sets[i]);
        return;
    }
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([sets, count, threads, t] {
            // Each worker takes every threads-th set: with 3 threads and 7 sets, worker 0 orders
            // sets 0, 3 and 6. No set has two workers, so no lock is needed.
            for (int i = t; i < count; i += threads) g_OrderTourPoints(sets[i]);
        });
    for (std::thread& w : workers) w.join();
}
