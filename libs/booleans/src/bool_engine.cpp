// The polygon boolean engine's building blocks: loading, relation, crossings, splicing, pairing
// and emitting.
#include "bool_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bool_passes.h"
#include "shape_helpers.h"

using namespace zbool;

namespace {

// Extended tables beyond this many entries are refused: the tables, the trace buffer and the
// crossing list would no longer fit a desktop's memory.
constexpr int64_t kMaxTableEntries = int64_t(1) << 22;
// More crossings than this are refused before the tables are sized for them.
constexpr int64_t kMaxCrossings = int64_t(1) << 20;
// Candidate edge pairs kept in memory before the crossing search falls back to the plain loop.
constexpr size_t kMaxCandidatePairs = size_t(1) << 24;

inline double Dist(double x1, double y1, double x2, double y2) { return g_DistOfXYXY(x1, y1, x2, y2); }

// Returns null for a negative size or one above 4194304 entries. A size of 0 still allocates one
// entry, so that null means failure and not an empty table. The memory is uninitialised and comes
// from malloc, so it must be released with std::free, as the destructor does.
RlVertex* AllocTable(int64_t n) {
    if (n < 0 || n > kMaxTableEntries) return nullptr;
    return static_cast<RlVertex*>(std::malloc(sizeof(RlVertex) * (size_t)std::max<int64_t>(n, 1)));
}

// Marks an entry of an extended table as unused. The links of -1 and the mark of 0 are what tell
// it apart later; the coordinates cannot, because (-1, -1) may also be a real point.
void SetFree(RlVertex& v) {
    v.x = -1.0;
    v.y = -1.0;
    v.kind = 0xFF;
    v.next = -1;
    v.prev = -1;
    v.mark = 0;
}

// Copies the linked list into an array, because the loaders and the turn test reach points by
// index.
std::vector<dPOINT> ToVector(const DPOINT_LIST& list) {
    std::vector<dPOINT> v;
    v.reserve((size_t)list.GetCount());
    POSITION pos = list.GetHeadPosition();
    while (pos) v.push_back(list.GetNext(pos));
    return v;
}

// Loads n points as a ring (closed) or chain.
RlVertex* LoadTable(const std::vector<dPOINT>& pts, int n, bool ring) {
    // The caller owns the table. For a ring, n leaves out the list's closing point, because the
    // links already lead from the last vertex back to the first.
    RlVertex* t = AllocTable(n);
    if (!t) return nullptr;
    for (int k = 0; k < n; ++k) {
        t[k].x = pts[(size_t)k].x;
        t[k].y = pts[(size_t)k].y;
        t[k].kind = pts[(size_t)k].nType;
        t[k].next = k + 1;
        t[k].prev = k - 1;
        t[k].mark = 0;
    }
    if (n > 0) {
        if (ring) {
            // Closes the ring: with 4 vertices, vertex 0 gets prev 3 and vertex 3 gets next 0. A
            // chain keeps -1 at both ends, which is how walks notice that it stops.
            t[0].prev = n - 1;
            t[n - 1].next = 0;
        } else {
            t[n - 1].next = -1;
        }
    }
    return t;
}

// Swaps the links and leaves the vertices in their slots. Indexes stay valid, but edge i then runs
// from vertex i to vertex i - 1, so an edge's end must be read from next and not taken as i + 1.
void ReverseRing(RlVertex* t, int n) {
    for (int k = 0; k < n; ++k) std::swap(t[k].next, t[k].prev);
}

// The table's vertices in table order followed by vertex 0 again, as a closed point array.
std::vector<double> RingArray(const RlVertex* t, int n) {
    // Goes by table order and not by the links, so a reversed ring gives the same array. Four
    // vertices give 10 numbers, that is 5 points.
    std::vector<double> xy;
    if (n <= 0 || !t) return xy;
    xy.reserve((size_t)(n + 1) * 2);
    for (int k = 0; k < n; ++k) {
        xy.push_back(t[k].x);
        xy.push_back(t[k].y);
    }
    xy.push_back(t[0].x);
    xy.push_back(t[0].y);
    return xy;
}

// Line through two points as m x + u y + v = 0 with u >= 0.
void LineOf(double x1, double y1, double x2, double y2, double& m, double& u, double& v) {
    // For (0,1) to (2,3) this gives u = -2, m = 2, v = 2, and after the sign change -2x + 2y - 2 =
    // 0, which holds for both points. A vertical line has u = 0 and keeps whatever sign m has.
    u = x1 - x2;
    m = y2 - y1;
    v = (x2 - x1) * y1 + (y1 - y2) * x1;
    if (u < 0) {
        u = -u;
        m = -m;
        v = -v;
    }
}

}  // namespace

// ---- indexes ----------------------------------------------------------------------------

PosKey zbool::MakePosKey(double x, double y) {
    x += 0.0;  // folds -0.0 into 0.0
    y += 0.0;
    PosKey k;
    // The key is the bit pattern, so points match when their coordinates are exactly equal. That
    // is why the two zeros are folded first: they compare equal but differ in their bits.
    std::memcpy(&k.x, &x, sizeof x);
    std::memcpy(&k.y, &y, sizeof y);
    return k;
}

// The two coordinates are mixed in different ways, so that swapped pairs such as (1,2) and (2,1)
// do not systematically collide.
size_t zbool::PosKeyHash::operator()(const PosKey& k) const {
    uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
    h ^= (k.y + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2));
    h ^= h >> 31;
    return (size_t)h;
}

void PointGrid::Clear() { m_cells.clear(); }

PointGrid::Cell PointGrid::CellOf(double x, double y) {
    // Cells of 1e-5: two points within 1e-6 lie in the same or neighbouring cells.
    constexpr double inv = 1e5;
    // Floor and not truncation, so cells left of zero are as wide as the others: -0.000005 goes to
    // cell -1 and not 0. The comparisons are negated so that NaN is caught too, since converting
    // it or a huge value to an integer is undefined. The halved limits leave room to step to a
    // neighbouring cell without overflow.
    auto f = [](double v) -> int64_t {
        const double q = std::floor(v * inv);
        if (!(q > -4e18)) return INT64_MIN / 2;
        if (!(q < 4e18)) return INT64_MAX / 2;
        return (int64_t)q;
    };
    return Cell{f(x), f(y)};
}

size_t PointGrid::CellHash::operator()(const Cell& c) const {
    uint64_t h = (uint64_t)c.cx * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t)c.cy + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= h >> 29;
    return (size_t)h;
}

// Stores just the index; whoever searches supplies the coordinates. Entries of a cell stay in the
// order they were added.
void PointGrid::Add(int index, double x, double y) { m_cells[CellOf(x, y)].push_back(index); }

void PolyIndex::Build(const std::vector<double>& xy) {
    m_xy = xy;
    m_n = (int)(xy.size() / 2);
    // Stays true until both slab lists are complete, so each early return below leaves an index
    // that answers through the plain polygon test.
    m_plain = true;
    m_xStart.clear();
    m_xEdges.clear();
    m_yStart.clear();
    m_yEdges.clear();
    if (m_n < 64) return;
    double x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
    for (int k = 0; k < m_n; ++k) {
        const double x = xy[2 * (size_t)k], y = xy[2 * (size_t)k + 1];
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // About one slab for every two points, limited to 65536: 1001 points give 500 slabs in each
    // direction.
    m_k = std::clamp(m_n / 2, 1, 1 << 16);
    m_x0 = x0;
    m_y0 = y0;
    // An outline without extent in one direction gets the factor 0, which puts everything into
    // slab 0 instead of dividing by zero.
    m_ix = x1 > x0 ? m_k / (x1 - x0) : 0.0;
    m_iy = y1 > y0 ? m_k / (y1 - y0) : 0.0;
    // Edge e (1 .. n - 1) runs from point e - 1 to point e; edge 0 (n - 1 to 0) is tested apart.
    const size_t cap = (size_t)m_n * 24 + 1000000;
    // A counting sort in two passes. The first counts the edges of each slab one place further on,
    // and the running sum turns the counts into start positions: 2, 0 and 3 edges give 0, 2, 2, 5.
    // The second pass writes the edges, so those of slab s lie from start[s] up to start[s + 1],
    // in ascending order. Both passes must compute the same slab range, or the second would write
    // outside its share.
    auto fill = [&](bool inX, std::vector<int>& start, std::vector<int>& edges) -> bool {
        std::vector<int> count((size_t)m_k + 1, 0);
        size_t total = 0;
        for (int e = 1; e < m_n; ++e) {
            const double a = xy[2 * (size_t)(e - 1) + (inX ? 0 : 1)], b = xy[2 * (size_t)e + (inX ? 0 : 1)];
            // The range is widened by twice the tolerance, so a point that counts as lying on an
            // edge still finds it when a slab border runs between them.
            const int s0 = inX ? SlabX(std::min(a, b) - 2 * kTol) : SlabY(std::min(a, b) - 2 * kTol);
            const int s1 = inX ? SlabX(std::max(a, b) + 2 * kTol) : SlabY(std::max(a, b) + 2 * kTol);
            total += (size_t)(s1 - s0 + 1);
            // Long edges enter many slabs. Past the cap the index is given up in favour of the
            // plain test, which needs no extra memory.
            if (total > cap) return false;
            for (int s = s0; s <= s1; ++s) ++count[(size_t)s + 1];
        }
        for (int s = 0; s < m_k; ++s) count[(size_t)s + 1] += count[(size_t)s];
        start = count;
        edges.assign(total, 0);
        std::vector<int> fillPos(start.begin(), start.end() - 1);
        for (int e = 1; e < m_n; ++e) {
            const double a = xy[2 * (size_t)(e - 1) + (inX ? 0 : 1)], b = xy[2 * (size_t)e + (inX ? 0 : 1)];
            const int s0 = inX ? SlabX(std::min(a, b) - 2 * kTol) : SlabY(std::min(a, b) - 2 * kTol);
            const int s1 = inX ? SlabX(std::max(a, b) + 2 * kTol) : SlabY(std::max(a, b) + 2 * kTol);
            for (int s = s0; s <= s1; ++s) edges[(size_t)fillPos[(size_t)s]++] = e;
        }
        return true;
    };
    if (!fill(true, m_xStart, m_xEdges) || !fill(false, m_yStart, m_yEdges)) {
        m_xStart.clear();
        m_xEdges.clear();
        m_yStart.clear();
        m_yEdges.clear();
        return;
    }
    m_plain = false;
}

// Values outside the outline go to the first or last slab, and the negated test sends NaN to slab
// 0. The limits are checked before the conversion, so the result is a valid slab index for any
// input.
int PolyIndex::SlabX(double x) const {
    const double s = std::floor((x - m_x0) * m_ix);
    if (!(s > 0)) return 0;
    if (s >= m_k - 1) return m_k - 1;
    return (int)s;
}

// With 500 slabs over a height of 1000, y = 999 falls in slab 499; y = 1000 would give 500 and is
// held at 499.
int PolyIndex::SlabY(double y) const {
    const double s = std::floor((y - m_y0) * m_iy);
    if (!(s > 0)) return 0;
    if (s >= m_k - 1) return m_k - 1;
    return (int)s;
}

// A point on the outline counts as inside, so the edges near it are tested before anything is
// counted. After that the even-odd rule decides: each edge that passes to the right of the point
// flips the answer.
bool PolyIndex::Inside(double px, double py) const {
    if (m_n < 2) return false;
    const double (*pts)[2] = reinterpret_cast<const double (*)[2]>(m_xy.data());
    if (m_plain) return g_IsPtInPolygonD(px, py, m_n, pts);
    auto onEdge = [&](int e) {
        return g_IsPtOnSegmentD(pts[e - 1][0], pts[e - 1][1], pts[e][0], pts[e][1], px, py);
    };
    const int sx = SlabX(px), sy = SlabY(py);
    for (int k = m_xStart[(size_t)sx]; k < m_xStart[(size_t)sx + 1]; ++k)
        if (onEdge(m_xEdges[(size_t)k])) return true;
    for (int k = m_yStart[(size_t)sy]; k < m_yStart[(size_t)sy + 1]; ++k)
        if (onEdge(m_yEdges[(size_t)k])) return true;
    bool inside = false;
    auto cross = [&](int i, int j) {
        const double yi = pts[i][1], yj = pts[j][1];
        // An end exactly at the point's height counts as below, so an outline passing through that
        // height at a vertex is counted once. The test also means yi and yj differ, which the
        // division needs. An edge that spans this height is in the point's y slab, and it is
        // listed there once, so no flip is missed or doubled.
        if ((yi > py) != (yj > py)) {
            const double xc = (pts[i][0] - pts[j][0]) * (py - yj) / (yi - yj) + pts[j][0];
            if (xc > px) inside = !inside;
        }
    };
    cross(m_n - 1, 0);
    for (int k = m_yStart[(size_t)sy]; k < m_yStart[(size_t)sy + 1]; ++k) {
        const int e = m_yEdges[(size_t)k];
        cross(e - 1, e);
    }
    return inside;
}

// ---- orientation ------------------------------------------------------------------------

double TopTurnValue(const DPOINT_LIST& list) {
    // The sign tells the direction of the outline. The highest vertex, and among equals the one
    // furthest right, is a convex corner, so the turn there is the turn of the whole outline. For
    // the square (0,0), (4,0), (4,4), (0,4) the top is (4,4) with neighbours (4,0) and (0,4),
    // giving 0 * 0 - 4 * (-4) = 16: positive, counterclockwise with y pointing up.
    const std::vector<dPOINT> p = ToVector(list);
    const int n = (int)p.size();
    if (n == 0) return 0.0;
    int t = 0;
    for (int k = 1; k < n; ++k) {
        const double dy = p[(size_t)k].y - p[(size_t)t].y;
        if (dy > 0.0 || (std::fabs(dy) < kTol && p[(size_t)k].x > p[(size_t)t].x)) t = k;
    }
    const dPOINT& T = p[(size_t)t];
    // Points at the top's own position are passed over, among them the repeated closing point of a
    // closed list; taken as a neighbour, such a point would make the turn zero.
    auto usable = [&](int k) {
        const dPOINT& q = p[(size_t)k];
        return q.nType != TPOINT_CONTROL && Dist(q.x, q.y, T.x, T.y) >= kTol;
    };
    // Both walks go once round at most: a list without a point away from the top has no turn.
    int a = -1, b = -1;
    for (int s = 1, k = t; s < n; ++s) {
        // Adding n keeps the remainder from going negative: from index 0 in a list of 5 the walk
        // goes to 4.
        k = (k - 1 + n) % n;
        if (usable(k)) { a = k; break; }
    }
    for (int s = 1, k = t; s < n; ++s) {
        k = (k + 1) % n;
        if (usable(k)) { b = k; break; }
    }
    if (a < 0 || b < 0) return 0.0;
    const dPOINT& A = p[(size_t)a];
    const dPOINT& B = p[(size_t)b];
    return (T.x - A.x) * (B.y - T.y) - (T.y - A.y) * (B.x - T.x);
}

// ---- life cycle and set-ups ---------------------------------------------------------------

Rl::Rl() : m_pImpl(new Impl) {}

Rl::~Rl() {
    // The tables come from malloc and the Impl from new, so they are released differently. Freeing
    // null does nothing, which covers a load that failed half way.
    std::free(m_pFirstExt);
    std::free(m_pSecondExt);
    std::free(m_pLinks);
    std::free(m_pTrace);
    std::free(m_pFirst);
    std::free(m_pSecond);
    m_listCross.RemoveAll();
    delete m_pImpl;
}

// Closed lists repeat their first point at the end, so one point is dropped: 5 points make 4
// vertices. A list of one point or none sets m_bFailed, which the later steps check before they
// touch the tables.
void Rl::LoadClosedPair(DPOINT_LIST& first, DPOINT_LIST& second) {
    m_bFirstClosed = 1;
    m_bSecondClosed = 1;
    const std::vector<dPOINT> a = ToVector(first), b = ToVector(second);
    m_nFirst = std::max(0, (int)a.size() - 1);
    m_nSecond = std::max(0, (int)b.size() - 1);
    if (m_nFirst == 0 || m_nSecond == 0) { m_bFailed = true; return; }
    m_pFirst = LoadTable(a, m_nFirst, true);
    if (!m_pFirst) { m_bFailed = true; return; }
    m_pSecond = LoadTable(b, m_nSecond, true);
    if (!m_pSecond) { m_bFailed = true; return; }
    // Afterwards both rings run the same way round. A turn value of 0 leaves the ring as it was
    // loaded.
    if (TopTurnValue(first) < 0.0) ReverseRing(m_pFirst, m_nFirst);
    if (TopTurnValue(second) < 0.0) ReverseRing(m_pSecond, m_nSecond);
}

// The closed shape goes into the first table whichever argument it came in, and m_bClosedA and
// m_bClosedB keep the original order. The line keeps all its points, while the shape loses its
// closing one. Neither is reversed.
void Rl::LoadMixedPair(DPOINT_LIST& a, bool closedA, DPOINT_LIST& b, bool closedB) {
    m_bFirstClosed = 1;
    m_bSecondClosed = 0;
    m_bClosedA = closedA ? 1 : 0;
    m_bClosedB = closedB ? 1 : 0;
    const std::vector<dPOINT> shape = ToVector(closedA ? a : b), line = ToVector(closedA ? b : a);
    m_nFirst = std::max(0, (int)shape.size() - 1);
    m_nSecond = (int)line.size();
    if (m_nFirst == 0 || m_nSecond == 0) { m_bFailed = true; return; }
    m_pFirst = LoadTable(shape, m_nFirst, true);
    if (!m_pFirst) { m_bFailed = true; return; }
    m_pSecond = LoadTable(line, m_nSecond, false);
    if (!m_pSecond) m_bFailed = true;
}

// Both lists are loaded whole, so n points give n vertices and n - 1 edges.
void Rl::LoadOpenPair(DPOINT_LIST& first, DPOINT_LIST& second) {
    m_bFirstClosed = 0;
    m_bSecondClosed = 0;
    const std::vector<dPOINT> a = ToVector(first), b = ToVector(second);
    m_nFirst = (int)a.size();
    m_nSecond = (int)b.size();
    if (m_nFirst == 0 || m_nSecond == 0) { m_bFailed = true; return; }
    m_pFirst = LoadTable(a, m_nFirst, false);
    if (!m_pFirst) { m_bFailed = true; return; }
    m_pSecond = LoadTable(b, m_nSecond, false);
    if (!m_pSecond) m_bFailed = true;
}

// ---- relation -----------------------------------------------------------------------------

int Rl::ClassifyPair() {
    // The result is 1 for apart (also after a failure), 0 for partly inside, -1 for one lying
    // inside the other and -2 for two open lines whose boxes meet. It rests on where the vertices
    // lie, with those on the outline counted as inside.
    if (m_bFailed || !m_pFirst || !m_pSecond) return 1;
    auto box = [](const RlVertex* t, int n, double& x0, double& x1, double& y0, double& y1) {
        x0 = x1 = t[0].x;
        y0 = y1 = t[0].y;
        for (int k = 1; k < n; ++k) {
            x0 = std::min(x0, t[k].x);
            x1 = std::max(x1, t[k].x);
            y0 = std::min(y0, t[k].y);
            y1 = std::max(y1, t[k].y);
        }
    };
    // Even places of m_box belong to the first table and odd ones to the second, in the order low
    // x, high x, low y, high y. The comparisons below are strict, so boxes that merely touch are
    // looked at further.
    box(m_pFirst, m_nFirst, m_box[0], m_box[2], m_box[4], m_box[6]);
    box(m_pSecond, m_nSecond, m_box[1], m_box[3], m_box[5], m_box[7]);
    const bool apartX = m_box[1] > m_box[2] || m_box[0] > m_box[3];
    const bool apartY = m_box[5] > m_box[6] || m_box[4] > m_box[7];
    if (apartX || apartY) return 1;

    if (m_bFirstClosed && m_bSecondClosed) {
        PolyIndex ringA, ringB;
        ringA.Build(RingArray(m_pFirst, m_nFirst));
        ringB.Build(RingArray(m_pSecond, m_nSecond));
        int k = 0, j = 0, F = 0, m = 0;
        // k and j count the second ring's vertices inside and outside the first; F and m do the
        // same for the first ring's. A small square within a large one gives k = 4, j = 0, F = 0,
        // m = 4: neither ring is split, so the result is -1.
        for (int i = 0; i < m_nSecond; ++i) (ringA.Inside(m_pSecond[i].x, m_pSecond[i].y) ? k : j)++;
        for (int i = 0; i < m_nFirst; ++i) (ringB.Inside(m_pFirst[i].x, m_pFirst[i].y) ? F : m)++;
        if (F + k == 0) return 1;
        if ((j > 0 && k > 0) || (m > 0 && F > 0)) return 0;
        return -1;
    }
    if (m_bFirstClosed) {
        PolyIndex ringA;
        ringA.Build(RingArray(m_pFirst, m_nFirst));
        int in = 0;
        for (int i = 0; i < m_nSecond; ++i)
            if (ringA.Inside(m_pSecond[i].x, m_pSecond[i].y)) ++in;
        if (in == m_nSecond) return -1;
        return in > 0 ? 0 : 1;
    }
    return -2;
}

int Rl::FirstVertexOutside(int which) {
    // With which = 1 the second table's vertices are tested against the first ring, with 0 the
    // other way round. The result 0 can mean vertex 0, no vertex outside, or a failed load, so a
    // caller cannot tell these apart by the number.
    if (m_bFailed || !m_pFirst || !m_pSecond) return 0;
    const RlVertex* ring = which == 1 ? m_pFirst : which == 0 ? m_pSecond : nullptr;
    const RlVertex* pts = which == 1 ? m_pSecond : m_pFirst;
    if (!ring) return 0;
    const int nRing = which == 1 ? m_nFirst : m_nSecond;
    const int nPts = which == 1 ? m_nSecond : m_nFirst;
    PolyIndex idx;
    idx.Build(RingArray(ring, nRing));
    for (int i = 0; i < nPts; ++i)
        if (!idx.Inside(pts[i].x, pts[i].y)) return i;
    return 0;
}

// ---- crossings ----------------------------------------------------------------------------

void Rl::FindIntersections() {
    if (m_bFailed || !m_pFirst || !m_pSecond) return;
    const int nA = m_nFirst, nB = m_nSecond;
    // A chain has one edge less than it has vertices. This also keeps the last vertex, whose next
    // is -1, from being used as the start of an edge.
    const int eA = m_bFirstClosed ? nA : nA - 1;
    const int eB = m_bSecondClosed ? nB : nB - 1;
    const RlVertex* A = m_pFirst;
    const RlVertex* B = m_pSecond;

    struct Box { double x0, x1, y0, y1; };
    auto edgeBox = [](const RlVertex* t, int i) {
        const RlVertex& p = t[i];
        const RlVertex& q = t[p.next];
        return Box{std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.y, q.y), std::max(p.y, q.y)};
    };

    auto testPair = [&](int i, int j) {
        if (m_bFailed || !Charge(1)) return;
        const RlVertex& A1 = A[i];
        const RlVertex& A2 = A[A1.next];
        const RlVertex& B1 = B[j];
        const RlVertex& B2 = B[B1.next];
        if (std::min(B1.x, B2.x) > std::max(A1.x, A2.x) || std::min(B1.y, B2.y) > std::max(A1.y, A2.y) ||
            std::min(A1.x, A2.x) > std::max(B1.x, B2.x) || std::min(A1.y, A2.y) > std::max(B1.y, B2.y))
            return;
        double m, u, v, q, w, s;
        LineOf(A1.x, A1.y, A2.x, A2.y, m, u, v);
        LineOf(B1.x, B1.y, B2.x, B2.y, q, w, s);
        const double det = w * m - q * u;
        if (std::fabs(det) < kTol) {
            // Parallel edges give no crossing. When their equations are exact multiples of each
            // other, they lie on one line, and the pair is flagged as degenerate.
            if (s * m == q * v && s * u == w * v) m_bDegenerate = 1;
            return;
        }
        // Solves the two line equations. For (0,0)-(4,4) and (0,4)-(4,0) they are -4x + 4y = 0 and
        // 4x + 4y - 16 = 0; det is -32, and both px and py come out as 2. The point belongs to the
        // endless lines, so it must still be found on both edges.
        const double px = -(w * v - s * u) / det;
        const double py = -(q * v - s * m) / (q * u - w * m);
        if (!g_IsPtOnSegmentD(A1.x, A1.y, A2.x, A2.y, px, py)) return;
        if (!g_IsPtOnSegmentD(B1.x, B1.y, B2.x, B2.y, px, py)) return;
        const bool a1Touch = Dist(px, py, A1.x, A1.y) < kTol &&
                             (Dist(A1.x, A1.y, B1.x, B1.y) < kTol || Dist(A1.x, A1.y, B2.x, B2.y) < kTol);
        const bool a2Touch = Dist(px, py, A2.x, A2.y) < kTol &&
                             (Dist(A2.x, A2.y, B1.x, B1.y) < kTol || Dist(A2.x, A2.y, B2.x, B2.y) < kTol);
        // Two edges that meet in a vertex they share set the flag and record nothing. A vertex of
        // one outline in the middle of the other's edge is still recorded as a crossing.
        if (a1Touch || a2Touch) {
            m_bDegenerate = 1;
            return;
        }
        AddIntersection(i, j, px, py);
    };

    // Candidate pairs by a sweep over x; they are tested in the plain loop's order (i, then j).
    std::vector<uint64_t> pairs;
    bool swept = eA > 0 && eB > 0;
    if (swept) {
        struct Ev { double x0; int idx; bool isA; };
        std::vector<Ev> evs;
        evs.reserve((size_t)(eA + eB));
        std::vector<Box> boxA((size_t)eA), boxB((size_t)eB);
        for (int i = 0; i < eA; ++i) { boxA[(size_t)i] = edgeBox(A, i); evs.push_back({boxA[(size_t)i].x0, i, true}); }
        for (int j = 0; j < eB; ++j) { boxB[(size_t)j] = edgeBox(B, j); evs.push_back({boxB[(size_t)j].x0, j, false}); }
        // Edges are taken by their left end. A pair is found when the later of its two edges
        // arrives, so it is found once, and the order among equal left ends does not matter, since
        // an edge is dropped just when it ends strictly before the new one starts.
        std::sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) { return a.x0 < b.x0; });
        std::vector<int> actA, actB;
        for (const Ev& e : evs) {
            const Box& eb = e.isA ? boxA[(size_t)e.idx] : boxB[(size_t)e.idx];
            std::vector<int>& other = e.isA ? actB : actA;
            const std::vector<Box>& ob = e.isA ? boxB : boxA;
            size_t keep = 0;
            for (size_t k = 0; k < other.size(); ++k) {
                const int o = other[k];
                const Box& b = ob[(size_t)o];
                if (b.x1 < eb.x0) continue;  // left behind for good
                other[keep++] = o;
                if (b.y0 > eb.y1 || eb.y0 > b.y1) continue;
                // Edge i sits in the upper 32 bits, so sorting the plain numbers orders by i and
                // then by j.
                const uint64_t i = (uint64_t)(e.isA ? e.idx : o), j = (uint64_t)(e.isA ? o : e.idx);
                pairs.push_back(i << 32 | j);
            }
            other.resize(keep);
            // The plain loop covers the same pairs without storing them, and testPair rejects
            // those whose boxes are apart. It does charge the work budget for all of them, not
            // just for the candidates.
            if (pairs.size() > kMaxCandidatePairs) {
                swept = false;
                pairs.clear();
                pairs.shrink_to_fit();
                break;
            }
            (e.isA ? actA : actB).push_back(e.idx);
        }
    }
    if (swept) {
        // The order matters: of several crossings at one position the first is kept, together with
        // its edge numbers, and free slots are later handed out in the order of recording.
        std::sort(pairs.begin(), pairs.end());
        for (uint64_t p : pairs) testPair((int)(p >> 32), (int)(p & 0xFFFFFFFFu));
    } else {
        for (int i = 0; i < eA && !m_bFailed; ++i)
            for (int j = 0; j < eB; ++j) testPair(i, j);
    }
    if (m_bFailed) return;

    // Both tables get the same length, with room for the loaded vertices and all crossings: 4 and
    // 6 vertices with 2 crossings give 2 * (6 + 2) = 16 entries.
    const int64_t len = 2 * ((int64_t)std::max(nA, nB) + (int64_t)m_listCross.GetCount());
    std::free(m_pFirstExt);
    std::free(m_pSecondExt);
    m_pFirstExt = AllocTable(len);
    m_pSecondExt = AllocTable(len);
    if (!m_pFirstExt || !m_pSecondExt) {
        m_bFailed = true;
        m_nLen = 0;
        return;
    }
    m_nLen = (int32_t)len;
    for (int k = 0; k < m_nLen; ++k) {
        // Loaded vertices keep their index, so the edge numbers stored with the crossings are also
        // valid in the extended tables.
        if (k < nA) m_pFirstExt[k] = A[k]; else SetFree(m_pFirstExt[k]);
        if (k < nB) m_pSecondExt[k] = B[k]; else SetFree(m_pSecondExt[k]);
    }
    // The cursors and grids describe the tables just replaced, so they must be reset before
    // splicing.
    m_pImpl->freeCursor[0] = m_pImpl->freeCursor[1] = -1;
    m_pImpl->loadedGridBuilt[0] = m_pImpl->loadedGridBuilt[1] = false;
    SpliceCrossings(0);
    SpliceCrossings(1);
}

// Work that uses the budget up exactly still passes; the next charge fails. The failure stays set,
// so later calls return false whatever they ask for.
bool Rl::Charge(int64_t n) {
    m_nWorkBudget -= n;
    if (m_nWorkBudget < 0) m_bFailed = true;
    return !m_bFailed;
}

// Puts all recorded crossings into one extended table at once: those near a loaded vertex mark it,
// the rest are sorted along their edge, given a free slot and linked in.
void Rl::SpliceCrossings(int which) {
    RlVertex* table = which == 0 ? m_pFirstExt : m_pSecondExt;
    const int count = which == 0 ? m_nFirst : m_nSecond;
    if (m_bFailed || !table || count <= 0) return;
    if (!Charge(m_listCross.GetCount())) return;
    PointGrid& grid = m_pImpl->loadedGrid[which];
    if (!m_pImpl->loadedGridBuilt[which]) {
        grid.Clear();
        for (int k = 0; k < count; ++k) grid.Add(k, table[k].x, table[k].y);
        m_pImpl->loadedGridBuilt[which] = true;
    }
    // A crossing's place along its edge: the key grows from the edge's start to its end.
    struct Cut {
        int edge;
        double key;
        int order;
        double x, y;
    };
    std::vector<Cut> cuts;
    cuts.reserve((size_t)m_listCross.GetCount());
    int order = 0;
    for (POSITION pos = m_listCross.GetHeadPosition(); pos; ++order) {
        const MyInterSection& c = m_listCross.GetNext(pos);
        // A point on (or within 1e-6 of) a loaded vertex marks it instead of being added.
        const int hit = grid.FirstNear(
            c.x, c.y, [&](int k, double& x, double& y) { x = table[k].x; y = table[k].y; },
            [](int) { return true; });
        if (hit >= 0) {
            table[hit].mark = 1;
            continue;
        }
        const int start = which == 0 ? c.first : c.second;
        if (start < 0 || start >= count) continue;
        const int end = table[start].next;
        if (end < 0 || end == start) continue;
        const RlVertex& S = table[start];
        const RlVertex& E = table[end];
        double key, ks, ke;
        // The key is x for an edge running right, -x for one running left, and y or -y for an
        // upright one. On the edge from (10,0) to (2,0), crossings at x = 7 and x = 4 get the keys
        // -7 and -4 between -10 and -2, so 7 comes first, as it does along the edge.
        if (E.x > S.x) {
            key = c.x, ks = S.x, ke = E.x;
        } else if (std::fabs(S.x - E.x) < kTol) {
            const double sign = S.y > E.y ? -1.0 : 1.0;
            key = sign * c.y, ks = sign * S.y, ke = sign * E.y;
        } else {
            key = -c.x, ks = -S.x, ke = -E.x;
        }
        // Strict on both sides: a cut at an end of the edge would add an edge without length.
        if (!(ks < key && key < ke)) continue;
        cuts.push_back({start, key, order, c.x, c.y});
    }
    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
        if (a.edge != b.edge) return a.edge < b.edge;
        if (a.key != b.key) return a.key < b.key;
        return a.order < b.order;
    });
    // Of crossings at the same place along an edge only the first recorded one is added.
    size_t kept = 0;
    // Equal places are neighbours after the sort, with the earliest recorded in front. Writing
    // never overtakes reading, so cuts[i - 1] still holds its sorted value when it is compared.
    for (size_t i = 0; i < cuts.size(); ++i)
        if (i == 0 || cuts[i].edge != cuts[i - 1].edge || cuts[i].key != cuts[i - 1].key) cuts[kept++] = cuts[i];
    cuts.resize(kept);
    // Slots are handed out in the order the crossings were recorded.
    std::vector<int> byOrder(cuts.size());
    for (size_t i = 0; i < cuts.size(); ++i) byOrder[i] = (int)i;
    std::sort(byOrder.begin(), byOrder.end(), [&](int a, int b) { return cuts[(size_t)a].order < cuts[(size_t)b].order; });
    std::vector<int> slotOf(cuts.size());
    int slot = count;
    for (int i : byOrder) {
        while (slot < m_nLen && table[slot].mark != 0) ++slot;
        // A cut without room gets -1 and is skipped below. Slots follow the recording order and
        // not the outline, so the outline must be followed through next.
        slotOf[(size_t)i] = slot < m_nLen ? slot++ : -1;
    }
    int prevEdge = -1, a = -1;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        if (c.edge != prevEdge) {
            prevEdge = c.edge;
            a = c.edge;
        }
        const int sl = slotOf[i];
        if (sl < 0) continue;
        // The cuts of an edge come in ascending order, so d is the edge's original end for each of
        // them. With cuts in slots 4 and 5 on the edge from 0 to 1, the links go from 0-1 to 0-4-1
        // and then to 0-4-5-1.
        const int d = table[a].next;
        RlVertex& v = table[sl];
        v.x = c.x;
        v.y = c.y;
        v.kind = table[a].kind;
        v.next = d;
        v.prev = a;
        v.mark = 1;
        table[a].next = sl;
        table[d].prev = sl;
        a = sl;
    }
    // Lets InsertIntersection go on searching for a free slot from here.
    m_pImpl->freeCursor[which] = slot;
}

void Rl::AddIntersection(int firstEdge, int secondEdge, double x, double y) {
    // The limit is 1048576 crossings; reaching it fails the whole run, so that no result is built
    // from part of them.
    if (m_listCross.GetCount() >= kMaxCrossings) {
        m_bFailed = true;
        return;
    }
    // A second crossing at exactly the same position is ignored, so the edge numbers of the first
    // one stand.
    if (!m_pImpl->crossSeen.emplace(MakePosKey(x, y), 1).second) return;
    MyInterSection r{x, y, firstEdge, secondEdge, 1};
    m_listCross.AddTail(r);
}

void Rl::InsertIntersection(RlVertex* table, int count, const double p[2], int edgeStart, int edgeEnd) {
    if (!table || count <= 0) return;
    // The grids exist for the two extended tables. For any other table t is -1, and the loaded
    // vertices are compared one by one.
    const int t = table == m_pFirstExt ? 0 : table == m_pSecondExt ? 1 : -1;
    // A point on (or within 1e-6 of) a loaded vertex marks it instead of being added.
    if (t >= 0) {
        if (!m_pImpl->loadedGridBuilt[t]) {
            m_pImpl->loadedGrid[t].Clear();
            for (int k = 0; k < count; ++k) m_pImpl->loadedGrid[t].Add(k, table[k].x, table[k].y);
            m_pImpl->loadedGridBuilt[t] = true;
        }
        const int hit = m_pImpl->loadedGrid[t].FirstNear(
            p[0], p[1], [&](int k, double& x, double& y) { x = table[k].x; y = table[k].y; },
            [](int) { return true; });
        if (hit >= 0) {
            table[hit].mark = 1;
            return;
        }
    } else {
        for (int k = 0; k < count; ++k) {
            if (Dist(p[0], p[1], table[k].x, table[k].y) < kTol) {
                table[k].mark = 1;
                return;
            }
        }
    }
    // First free slot: slots are taken in ascending order, so a cursor finds it.
    int slot = t >= 0 && m_pImpl->freeCursor[t] >= count ? m_pImpl->freeCursor[t] : count;
    while (slot < m_nLen && table[slot].mark != 0) ++slot;
    if (t >= 0) m_pImpl->freeCursor[t] = slot;
    // With no free slot left the point is not added and the links stay as they were.
    if (slot >= m_nLen) return;
    if (edgeStart == edgeEnd || edgeStart < 0 || edgeEnd < 0) return;
    const RlVertex& S = table[edgeStart];
    const RlVertex& E = table[edgeEnd];
    int a = edgeStart;
    // The edge may already hold inserted points, so the walk looks for the two neighbours the new
    // one belongs between. The step limit ends it even if the links never reach edgeEnd.
    for (int steps = 0; steps < m_nLen; ++steps) {
        const int d = table[a].next;
        if (d < 0) return;
        const RlVertex& va = table[a];
        const RlVertex& vd = table[d];
        bool between;
        if (E.x > S.x) between = va.x < p[0] && p[0] < vd.x;
        else if (std::fabs(S.x - E.x) < kTol)
            between = S.y > E.y ? (va.y > p[1] && p[1] > vd.y) : (va.y < p[1] && p[1] < vd.y);
        else between = va.x > p[0] && p[0] > vd.x;
        // The comparison is strict, so a point at the place of one already inserted is not added
        // again.
        if (between) {
            RlVertex& s = table[slot];
            s.x = p[0];
            s.y = p[1];
            s.kind = va.kind;
            s.next = d;
            s.prev = a;
            s.mark = 1;
            table[a].next = slot;
            table[d].prev = slot;
            return;
        }
        if (d == edgeEnd) return;
        a = d;
    }
}

// ---- pairing ------------------------------------------------------------------------------

void Rl::BuildCrossLinks() {
    std::free(m_pLinks);
    m_pLinks = nullptr;
    m_nLinks = 0;
    m_pImpl->linksIndexed = false;
    if (m_bFailed || !m_pFirstExt || !m_pSecondExt) return;
    // The number of marked entries in the first table fixes the size of the link table.
    int count = 0;
    for (int j = 0; j < m_nLen; ++j)
        if (m_pFirstExt[j].mark) ++count;
    m_pLinks = static_cast<RlCrossLink*>(std::malloc(sizeof(RlCrossLink) * (size_t)std::max(count, 1)));
    if (!m_pLinks) { m_bFailed = true; return; }
    for (int k = 0; k < count; ++k) m_pLinks[k] = RlCrossLink{-1.0, -1.0, -1, -1, -1};
    // Entries of the second table by exact position; free entries are not points.
    std::unordered_map<PosKey, std::vector<int>, PosKeyHash> second;
    for (int k = 0; k < m_nLen; ++k) {
        const RlVertex& v = m_pSecondExt[k];
        // The index test matters for a line of a single point: its links are also -1 and its mark
        // is 0, yet it is a real vertex.
        const bool isFree = k >= m_nSecond && v.mark == 0 && v.next == -1 && v.prev == -1;
        if (!isFree) second[MakePosKey(v.x, v.y)].push_back(k);
    }
    int n = 0;
    for (int j = 0; j < m_nLen && n < count; ++j) {
        const RlVertex& v = m_pFirstExt[j];
        if (!v.mark) continue;
        // Exact comparison works for spliced crossings, because both tables copy their coordinates
        // from the same record. A marked entry without an exact match in the second table gets no
        // link.
        auto it = second.find(MakePosKey(v.x, v.y));
        if (it == second.end()) continue;
        // Surplus matches beyond the table's room are dropped.
        for (int k : it->second) {
            if (n >= count) break;
            m_pLinks[n++] = RlCrossLink{v.x, v.y, j, k, 1};
        }
    }
    // The link count stays the number of marked entries; unwritten entries keep the fresh
    // values (state -1) and never match a lookup.
    m_nLinks = count;
}

// ---- emitting -----------------------------------------------------------------------------

void Rl::EmitInputs(OUTLINE_LIST& out, int which) {
    if (m_bFailed) return;
    // The vertices go out in table order, so a ring reversed on loading comes out in the direction
    // it was given. Closed outlines get their first point repeated at the end, as in the input
    // lists. The id is 1 for the first table and 2 for the second; which = 2 emits both.
    auto emit = [&](const RlVertex* t, int n, bool closed, int id) {
        if (!t || n <= 0) return;
        OUTLINE* o = new OUTLINE;
        o->id = id;
        for (int k = 0; k < n; ++k) o->points.AddTail(dPOINT(t[k].x, t[k].y, t[k].kind));
        if (closed) {
            o->points.AddTail(dPOINT(t[0].x, t[0].y, t[0].kind));
            o->closed = 1;
        }
        out.AddTail(o);
    };
    if (which == 0 || which == 2) emit(m_pFirst, m_nFirst, m_bFirstClosed != 0, 1);
    if (which == 1 || which == 2) emit(m_pSecond, m_nSecond, m_bSecondClosed != 0, 2);
}

void Rl::EmitTrace(int count, OUTLINE_LIST& out) {
    if (!m_pTrace || m_bFailed) return;
    OUTLINE* cur = nullptr;
    double fx = 0, fy = 0;
    // Cuts the trace into outlines at the entries whose end is set. The first point of each is
    // remembered, to see at its end whether the outline came back to where it began.
    for (int k = 0; k < count; ++k) {
        const RlTracePoint& t = m_pTrace[k];
        if (!cur) {
            cur = new OUTLINE;
            cur->id = t.source;
            fx = t.x;
            fy = t.y;
        }
        cur->points.AddTail(dPOINT(t.x, t.y, t.kind));
        if (t.end) {
            if (Dist(t.x, t.y, fx, fy) < kTol) cur->closed = 1;
            // The source of the point before the end replaces that of the start point, which
            // stands just when the end is the trace's very first entry.
            if (k > 0) cur->id = m_pTrace[k - 1].source;
            out.AddTail(cur);
            cur = nullptr;
        }
    }
    delete cur;  // no end byte: dropped
}
