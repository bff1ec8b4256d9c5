/*
 * Traces a concave outline around stitches or path points. The two list functions at the end turn
 * hundredths into doubles, then HullOf sorts, drops duplicates and numbers the points before
 * g_ConcaveHull tries one k after another. Each attempt is a Walk over a HullGrid, which holds the
 * taken-out flags and the hull edges laid so far; the walk resets it first, so one grid serves
 * successive attempts. A point's id must equal its row in the vector, because the grid uses it as
 * an index. A closed walk succeeds if no remaining point lies outside.
 */
#include "records/concave_hull.h"

#include "quorith/lines.h"
#include "quorith/numbers.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kEps = 2.220446049250313e-16;
const double kTwoPi = 4.0 * std::asin(1.0);

bool Same(const HULL_POINT& a, const HULL_POINT& b) {
    return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps;
}

// A point on an edge of the hull lies on the outline, not outside it: the crossing count alone
// would put it outside on every edge the ray leaves from, and throw away a hull that holds every
// point. The tolerance is far below the input's hundredth of a unit, so only points on the line
// itself count.
bool OnSegment(const HULL_POINT& p, const HULL_POINT& q, const HULL_POINT& r) {
    constexpr double kOnLine = 1e-9;
    if (p.x < std::min(q.x, r.x) - kOnLine || p.x > std::max(q.x, r.x) + kOnLine) return false;
    if (p.y < std::min(q.y, r.y) - kOnLine || p.y > std::max(q.y, r.y) + kOnLine) return false;
    const double dx = r.x - q.x, dy = r.y - q.y;
    // The cross product is the distance from the line times the edge length, so the tolerance is
    // multiplied by the length instead of dividing, which also holds for an edge of length zero.
    return std::fabs(dx * (p.y - q.y) - dy * (p.x - q.x)) <= kOnLine * std::hypot(dx, dy);
}

// Angle of the direction from a to b, clockwise in a y-up frame, in [0, 2pi).
double ClockwiseAngle(double dx, double dy) {
    // atan2 runs counter-clockwise, hence the minus: straight up gives -pi/2, which wraps to
    // 3pi/2, and straight down gives pi/2.
    double a = -std::atan2(dy, dx);
    if (a < 0) a += kTwoPi;
    return a;
}

void AssignIds(HullPointVector& points) {
    for (size_t i = 0; i < points.size(); ++i) points[i].id = i;
}

void AppendHull(const HullPointVector& hull, CList<CTPoint, CTPoint>& out, BYTE select, BYTE type) {
    for (const HULL_POINT& h : hull) {
        CTPoint p(g_FloatToInt(h.x * 100.0), g_FloatToInt(h.y * 100.0));
        p.bSelect = select;
        p.nType = type;
        out.AddTail(p);
    }
}

HullPointVector HullOf(HullPointVector& points) {
    g_SortUniquePoints(points);
    AssignIds(points);
    const long long n = (long long)points.size();
    // Capping at n - 1 keeps k below n, so the loop in g_ConcaveHull runs at least once: three
    // points start at k = 2, where 3 would skip the loop and lose the triangle. For no points the
    // cast of -1 gives a huge k and the result is empty.
    const long long k0 = std::min(n - 1, 3LL);
    return g_ConcaveHull(points, (unsigned)k0, true);
}

}  // namespace

void g_AddStitchMidpoints(CList<CStitchPos, CStitchPos>& stitches, int nSpacing) {
    // The factors amount to nSpacing * 10, so a spacing of 200 gives 2000 and gaps above 2010 are
    // split.
    const int t = g_FloatToInt(nSpacing / 100.0 * 10 * 100.0);
    POSITION pos = stitches.GetHeadPosition();
    while (pos) {
        // GetNext moves pos on to the following stitch, so the place to insert after is kept here.
        // The new stitch lands before pos and is not visited, which limits each gap to one
        // midpoint.
        POSITION curPos = pos;
        const CStitchPos cur = stitches.GetNext(pos);
        if (!pos) break;
        const CStitchPos& next = stitches.GetAt(pos);
        if (g_DistOfTwoPoint(cur.x, cur.y, next.x, next.y) > t + 10) {
            // The sum is taken in 64 bits because two large int coordinates could overflow before
            // the halving.
            CStitchPos mid((int)(((long long)cur.x + next.x) / 2), (int)(((long long)cur.y + next.y) / 2));
            mid.nStitchKind = 2;
            stitches.InsertAfter(curPos, mid);
        }
    }
}

void g_SortUniquePoints(HullPointVector& points) {
    // Exact ordering: values within the tolerance of each other are already bit-close, and
    // a tolerance inside a sort comparator would not be a strict weak order.
    std::sort(points.begin(), points.end(), [](const HULL_POINT& a, const HULL_POINT& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // unique compares neighbours, so it depends on the sort above. A duplicate left in would be
    // its twin's nearest candidate, at distance 0 and with no direction.
    points.erase(std::unique(points.begin(), points.end(), Same), points.end());
}

// Solves the two line equations a x + b y = c by determinants, then checks that the solution lies
// in both boxes. For (0,0)-(2,2) and (0,2)-(2,0) det is -8 and the point is (1,1). Parallel
// segments, even overlapping ones, give false, while a shared end counts as a crossing, so Walk
// must leave out adjoining edges.
bool g_SegmentsCross(const HULL_POINT& p1, const HULL_POINT& p2, const HULL_POINT& q1, const HULL_POINT& q2) {
    const double a1 = p2.y - p1.y, b1 = p1.x - p2.x, c1 = a1 * p1.x + b1 * p1.y;
    const double a2 = q2.y - q1.y, b2 = q1.x - q2.x, c2 = a2 * q1.x + b2 * q1.y;
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) <= kEps) return false;
    const double x = (b2 * c1 - b1 * c2) / det;
    const double y = (a1 * c2 - a2 * c1) / det;
    auto within = [](double v, double lo, double hi) {
        return std::min(lo, hi) <= v + kEps && v <= std::max(lo, hi) + kEps;
    };
    return within(x, p1.x, p2.x) && within(y, p1.y, p2.y) && within(x, q1.x, q2.x) && within(y, q1.y, q2.y);
}

// Matches by id, so both vectors must carry the same numbering. Like remove_if it only moves the
// kept points forward; the caller has to erase from the returned iterator to the end.
HullPointVector::iterator g_RemoveHullPoints(HullPointVector& points, const HullPointVector& hull) {
    std::vector<uint64_t> ids;
    ids.reserve(hull.size());
    for (const HULL_POINT& h : hull) ids.push_back(h.id);
    std::sort(ids.begin(), ids.end());
    return std::remove_if(points.begin(), points.end(),
                          [&](const HULL_POINT& p) { return std::binary_search(ids.begin(), ids.end(), p.id); });
}

// Even-odd test with a ray towards greater x. Edges run from hull[i] to hull[i + 1] with no
// wrap-around, so the hull must repeat its first point at the end.
bool g_AnyPointOutside(const HullPointVector& points, const HullPointVector& hull) {
    if (hull.size() < 3) return !points.empty();
    if (points.empty()) return false;
    // Edges filed by horizontal bands, so each point counts only the edges beside it.
    double minY = hull[0].y, maxY = minY;
    for (const HULL_POINT& h : hull) {
        minY = std::min(minY, h.y);
        maxY = std::max(maxY, h.y);
    }
    const size_t bands = std::max<size_t>(1, hull.size());
    // The lower limit avoids a division by zero when all hull points have the same y.
    const double bandH = std::max((maxY - minY) / (double)bands, 1e-12);
    auto band = [&](double y) {
        const double b = std::floor((y - minY) / bandH);
        return (size_t)std::clamp(b, 0.0, (double)(bands - 1));
    };
    // First pass counts the edges of band b in start[b + 1], and the running sum turns counts into
    // offsets: counts 2, 0, 3 become 0, 2, 2, 5. Band b then owns items from start[b] up to, but
    // not including, start[b + 1].
    std::vector<uint32_t> start(bands + 1, 0), items;
    for (size_t i = 0; i + 1 < hull.size(); ++i) {
        const double lo = std::min(hull[i].y, hull[i + 1].y) - 2 * kEps, hi = std::max(hull[i].y, hull[i + 1].y) + 2 * kEps;
        for (size_t b = band(lo), e = band(hi); b <= e; ++b) ++start[b + 1];
    }
    for (size_t b = 1; b <= bands; ++b) start[b] += start[b - 1];
    items.resize(start[bands]);
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (size_t i = 0; i + 1 < hull.size(); ++i) {
        // This range must be computed exactly as in the counting pass, or an edge would be written
        // into another band's slots.
        const double lo = std::min(hull[i].y, hull[i + 1].y) - 2 * kEps, hi = std::max(hull[i].y, hull[i + 1].y) + 2 * kEps;
        for (size_t b = band(lo), e = band(hi); b <= e; ++b) items[fill[b]++] = (uint32_t)i;
    }
    for (const HULL_POINT& p : points) {
        if (p.y < minY - 2 * kEps || p.y > maxY + 2 * kEps) return true;
        int crossings = 0;
        bool onEdge = false;
        const size_t b = band(p.y);
        for (uint32_t j = start[b]; j < start[b + 1] && !onEdge; ++j) {
            const HULL_POINT& q = hull[items[j]];
            const HULL_POINT& r = hull[items[j] + 1];
            onEdge = OnSegment(p, q, r);
            // An end level with the point counts as below, so a ray through a vertex where the
            // outline passes from below to above meets one crossing and not two. Level edges are
            // skipped, which also keeps the divisor below from being zero.
            const bool qBelow = q.y <= p.y + kEps, rBelow = r.y <= p.y + kEps;
            if (qBelow == rBelow || std::fabs(r.y - q.y) <= kEps) continue;
            const double x = (r.x - q.x) * (p.y - q.y) / (r.y - q.y) + q.x - kEps;
            if (x > p.x) ++crossings;
        }
        if (!onEdge && crossings % 2 == 0) return true;
    }
    return false;
}

namespace {

// Uniform grid over the points: nearest-neighbour search with points taken out and put back
// by a flag, and the hull's edges filed by the cells their boxes cover. Built once per call;
// every walk starts it again with all points in and no edges.
class HullGrid {
public:
    // Needs at least one point, and keeps a reference, so the vector must outlive the grid and
    // stay unchanged.
    explicit HullGrid(const HullPointVector& points) : m_points(points), m_removed(points.size(), 0) {
        double minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
        for (const HULL_POINT& p : points) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
        // About two points a cell, and never more cells than four a point.
        m_cell = std::max(std::sqrt(w * h * 2.0 / (double)points.size()), std::max(w, h) / (4.0 * points.size()));
        // For 200 points in a 100 by 100 box the cell is sqrt(10000 * 2 / 200) = 10, giving 11
        // columns and 11 rows. For points almost on one line the second term wins: 100 points over
        // a width of 1000 get cells of 2.5.
        m_cell = std::max(m_cell, 1e-9);
        m_minX = minX;
        m_minY = minY;
        m_cols = (int)std::min<double>(w / m_cell + 1, 1 << 20);
        m_rows = (int)std::min<double>(h / m_cell + 1, 1 << 20);
        m_start.assign((size_t)m_cols * m_rows + 1, 0);
        for (const HULL_POINT& p : points) ++m_start[CellOf(p.x, p.y) + 1];
        for (size_t i = 1; i < m_start.size(); ++i) m_start[i] += m_start[i - 1];
        m_items.resize(points.size());
        std::vector<uint32_t> fill(m_start.begin(), m_start.end() - 1);
        for (size_t i = 0; i < points.size(); ++i) m_items[fill[CellOf(points[i].x, points[i].y)]++] = (uint32_t)i;
        m_edgeCells.resize((size_t)m_cols * m_rows);
    }

    // Clears just the cells that received edges. m_seen and m_stamp stay as they are: the stamp
    // keeps rising, so marks from an earlier walk match no later query.
    void Reset() {
        std::fill(m_removed.begin(), m_removed.end(), 0);
        for (uint32_t c : m_usedEdgeCells) m_edgeCells[c].clear();
        m_usedEdgeCells.clear();
    }
    void Remove(uint64_t id) { m_removed[id] = 1; }
    void Restore(uint64_t id) { m_removed[id] = 0; }

    // The k nearest points not taken out, nearest first.
    void Nearest(const HULL_POINT& q, unsigned k, std::vector<HULL_CANDIDATE>& out) {
        out.clear();
        if (k == 0) return;
        const int cx = Col(q.x), cy = Row(q.y);
        const int maxRing = std::max(std::max(cx, m_cols - 1 - cx), std::max(cy, m_rows - 1 - cy));
        // Ordering by distance makes a max-heap, so the front is the farthest point kept and the
        // one to replace when a nearer one turns up.
        auto worse = [](const HULL_CANDIDATE& a, const HULL_CANDIDATE& b) { return a.dist < b.dist; };
        for (int r = 0; r <= maxRing; ++r) {
            const int x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
            auto visit = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= m_cols || y >= m_rows) return;
                const size_t c = (size_t)y * m_cols + x;
                for (uint32_t j = m_start[c]; j < m_start[c + 1]; ++j) {
                    const uint32_t i = m_items[j];
                    if (m_removed[i]) continue;
                    const HULL_POINT& p = m_points[i];
                    const double d = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
                    if (out.size() < k) {
                        out.push_back({p.x, p.y, p.id, d, 0.0});
                        std::push_heap(out.begin(), out.end(), worse);
                    } else if (d < out.front().dist) {
                        std::pop_heap(out.begin(), out.end(), worse);
                        out.back() = {p.x, p.y, p.id, d, 0.0};
                        std::push_heap(out.begin(), out.end(), worse);
                    }
                }
            };
            for (int x = std::max(x0, 0); x <= std::min(x1, m_cols - 1); ++x) {
                visit(x, y0);
                if (r > 0) visit(x, y1);
            }
            // The rows above already covered the ring's corners, so the side columns leave them
            // out; visiting a cell twice would return its points twice.
            for (int y = std::max(y0 + 1, 0); y <= std::min(y1 - 1, m_rows - 1); ++y) {
                visit(x0, y);
                visit(x1, y);
            }
            // Cells of the next ring lie at least r cells away.
            if (out.size() == k && out.front().dist <= (r * m_cell) * (r * m_cell)) break;
        }
        // The heap becomes a list with the nearest first. It holds fewer than k entries when fewer
        // points are left in the grid.
        std::sort_heap(out.begin(), out.end(), worse);
    }

    void AddEdge(uint32_t e, const HULL_POINT& a, const HULL_POINT& b) {
        ForCells(a, b, [&](uint32_t c) {
            if (m_edgeCells[c].empty()) m_usedEdgeCells.push_back(c);
            m_edgeCells[c].push_back(e);
        });
    }

    // Whether a-b crosses a filed edge numbered in [lo, hi].
    bool Crosses(const HULL_POINT& a, const HULL_POINT& b, const HullPointVector& hull, long long lo, long long hi) {
        if (lo > hi) return false;
        ++m_stamp;
        // Added entries are 0 while the stamp is at least 1 here, so a new edge is not taken for
        // one already tested. The marks save testing an edge again in each cell it shares with
        // a-b.
        if (m_seen.size() < hull.size()) m_seen.resize(hull.size() * 2, 0);
        bool hit = false;
        ForCells(a, b, [&](uint32_t c) {
            if (hit) return;
            for (uint32_t e : m_edgeCells[c]) {
                if ((long long)e < lo || (long long)e > hi || m_seen[e] == m_stamp) continue;
                m_seen[e] = m_stamp;
                if (g_SegmentsCross(a, b, hull[e], hull[e + 1])) {
                    hit = true;
                    return;
                }
            }
        });
        return hit;
    }

private:
    int Col(double x) const { return std::clamp((int)((x - m_minX) / m_cell), 0, m_cols - 1); }
    int Row(double y) const { return std::clamp((int)((y - m_minY) / m_cell), 0, m_rows - 1); }
    size_t CellOf(double x, double y) const { return (size_t)Row(y) * m_cols + Col(x); }

    // AddEdge and Crosses both go through here, so two segments that cross share the cell of their
    // crossing point and the pair is found.
    template <class F> void ForCells(const HULL_POINT& a, const HULL_POINT& b, F f) {
        // The box, widened by the crossing test's tolerance.
        const int x0 = Col(std::min(a.x, b.x) - 1e-9), x1 = Col(std::max(a.x, b.x) + 1e-9);
        const int y0 = Row(std::min(a.y, b.y) - 1e-9), y1 = Row(std::max(a.y, b.y) + 1e-9);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) f((uint32_t)((size_t)y * m_cols + x));
    }

    const HullPointVector& m_points;
    std::vector<uint8_t> m_removed;
    double m_cell = 1, m_minX = 0, m_minY = 0;
    int m_cols = 1, m_rows = 1;
    std::vector<uint32_t> m_start, m_items;
    std::vector<std::vector<uint32_t>> m_edgeCells;
    std::vector<uint32_t> m_usedEdgeCells;
    std::vector<uint64_t> m_seen;
    uint64_t m_stamp = 0;
};

bool Walk(HullGrid& grid, HullPointVector& points, unsigned k, HullPointVector& hull) {
    hull.clear();
    const size_t n = points.size();
    grid.Reset();

    size_t first = 0;
    for (size_t i = 1; i < n; ++i) {
        const HULL_POINT& a = points[i];
        const HULL_POINT& b = points[first];
        // Lowest y wins, and on a tie the greatest x. Thus no point lies due east of the start,
        // where its angle would be 0 and it would be tried last.
        if (a.y < b.y - kEps || (std::fabs(a.y - b.y) <= kEps && a.x > b.x + kEps)) first = i;
    }
    const HULL_POINT F = points[first];
    hull.push_back(F);
    grid.Remove(F.id);
    HULL_POINT current = F;
    double prevAngle = 0.0;
    size_t step = 1;
    std::vector<HULL_CANDIDATE> cands;

    while (!Same(current, F) || step == 1) {
        if (hull.size() == n) {
            // Every point is on the hull: close it like a walk that returned to the start.
            hull.push_back(F);
            break;
        }
        // step equals the number of points on the hull. The start stays out until there are four,
        // otherwise the walk could turn back to it at once.
        if (step == 4) grid.Restore(F.id);

        grid.Nearest(current, k, cands);
        for (HULL_CANDIDATE& c : cands) {
            double a = ClockwiseAngle(c.x - current.x, c.y - current.y) - prevAngle;
            if (a < 0) a += kTwoPi;
            c.angle = a;
        }
        // Angles are measured clockwise from the direction back to the previous point. Arriving
        // eastward, a point to the south gets 270 degrees, one ahead 180 and one to the north 90,
        // so south is tried first. A stable sort leaves equal angles nearest first.
        std::stable_sort(cands.begin(), cands.end(),
                         [](const HULL_CANDIDATE& a, const HULL_CANDIDATE& b) { return a.angle > b.angle; });

        const HULL_CANDIDATE* accepted = nullptr;
        for (const HULL_CANDIDATE& c : cands) {
            const HULL_POINT cp{c.x, c.y, c.id};
            // Every earlier edge but the last one, and the first one when closing.
            const long long lo = Same(cp, F) ? 1 : 0;
            // Edge e joins hull[e] and hull[e + 1], so the last one is step - 2 and touches the
            // current point; stopping at step - 3 leaves it out. Closing also leaves out edge 0,
            // which touches the start.
            if (!grid.Crosses(hull[step - 1], cp, hull, lo, (long long)step - 3)) {
                accepted = &c;
                break;
            }
        }
        if (!accepted) return false;

        current = HULL_POINT{accepted->x, accepted->y, accepted->id};
        hull.push_back(current);
        grid.AddEdge((uint32_t)(step - 1), hull[step - 1], current);
        prevAngle = ClockwiseAngle(hull[step - 1].x - current.x, hull[step - 1].y - current.y);
        grid.Remove(current.id);
        ++step;
    }

    HullPointVector rest(points);
    rest.erase(g_RemoveHullPoints(rest, hull), rest.end());
    return !g_AnyPointOutside(rest, hull);
}

}  // namespace

bool g_ConcaveHullWithK(HullPointVector& points, unsigned k, HullPointVector& hull) {
    hull.clear();
    const size_t n = points.size();
    if (n < 3) return true;
    if (n == 3) {
        hull = points;
        return true;
    }
    HullGrid grid(points);
    return Walk(grid, points, k, hull);
}

HullPointVector g_ConcaveHull(HullPointVector& points, unsigned k, bool retry) {
    const size_t n = points.size();
    HullPointVector hull;
    // One index for every attempt: each walk starts it again with every point in it.
    std::unique_ptr<HullGrid> grid;
    for (; k < n; ++k) {
        bool ok;
        if (n <= 3) {
            ok = g_ConcaveHullWithK(points, k, hull);
        } else {
            if (!grid) grid = std::make_unique<HullGrid>(points);
            ok = Walk(*grid, points, k, hull);
        }
        // Without retry the caller gets this hull even if the walk failed, so it may be an
        // unclosed part of an outline.
        if (ok || !retry) return hull;
    }
    return HullPointVector();
}

void g_GetStitchOutlineHull(const CList<CStitchPos, CStitchPos>* pStitches, CList<CTPoint, CTPoint>& out) {
    if (!pStitches) AfxThrowInvalidArgException();
    CList<CStitchPos, CStitchPos> work(*pStitches);
    g_AddStitchMidpoints(work, 200);
    HullPointVector points;
    points.reserve((size_t)work.GetCount());
    for (POSITION pos = work.GetHeadPosition(); pos;) {
        const CStitchPos& s = work.GetNext(pos);
        // The id is filled in by AssignIds once the sort has fixed the rows.
        points.push_back({s.x / 100.0, s.y / 100.0, 0});
    }
    AppendHull(HullOf(points), out, 0, 0);
}

void g_GetPathPointsHull(CList<CTPoint, CTPoint>& points, CList<CTPoint, CTPoint>& out) {
    if (points.IsEmpty()) return;
    // HullOf sorts the points and loses their order, so the last input point is read beforehand.
    const CTPoint last = points.GetTail();
    HullPointVector v;
    v.reserve((size_t)points.GetCount());
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CTPoint& p = points.GetNext(pos);
        v.push_back({p.x / 100.0, p.y / 100.0, 0});
    }
    AppendHull(HullOf(v), out, last.bSelect, last.nType);
}
