#include "outline_services.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <queue>

#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"

namespace plorwin {

namespace {
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

Path PathOf(const CList<CTPoint, CTPoint>& in) {
    Path p;
    for (POSITION pos = in.GetHeadPosition(); pos;) {
        const CTPoint& t = in.GetNext(pos);
        p.emplace_back((ClipperLib::cInt)t.x, (ClipperLib::cInt)t.y);
    }
    return p;
}

// Points as CTPoints (the low 32 bits of x and y) with the given attribute bytes.
void AppendPath(const Path& p, BYTE select, BYTE kind, CList<CTPoint, CTPoint>& out) {
    for (const IntPoint& q : p) out.AddTail(CTPoint((int)(uint32_t)q.X, (int)(uint32_t)q.Y, kind, select));
}

Paths Offset(const Path& p, double delta) {
    ClipperLib::ClipperOffset co(2.0, 0.25);
    co.AddPath(p, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths solution;
    co.Execute(solution, delta);
    return solution;
}
}  // namespace

void g_OffsetOutline(const CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out, double delta) {
    BYTE select = 0, kind = 0;
    if (!in.IsEmpty()) {
        select = in.GetTail().bSelect;
        kind = in.GetTail().nType;
    }
    Paths solution = Offset(PathOf(in), delta);
    out.RemoveAll();
    if (!solution.empty()) AppendPath(solution.front(), select, kind, out);
}

void g_OffsetDPointOutline(const CList<dPOINT>& in, CList<dPOINT>& out, double delta) {
    BYTE select = 0, kind = 0;
    Path path;
    for (POSITION pos = in.GetHeadPosition(); pos;) {
        const dPOINT& d = in.GetNext(pos);
        path.emplace_back((ClipperLib::cInt)g_FloatToInt(d.x * 100), (ClipperLib::cInt)g_FloatToInt(d.y * 100));
        select = d.bSelect;
        kind = d.nType;
    }
    Paths solution = Offset(path, delta);
    out.RemoveAll();
    if (solution.empty()) return;
    for (const IntPoint& q : solution.front()) out.AddTail(dPOINT(q.X / 100.0, q.Y / 100.0, kind, select));
}

void g_UniteOutlines(const CList<CTPoint, CTPoint>& a, const CList<CTPoint, CTPoint>& b,
                     CList<CTPoint, CTPoint>& out) {
    ClipperLib::Clipper c;
    c.AddPath(PathOf(a), ClipperLib::ptClip, true);
    c.AddPath(PathOf(b), ClipperLib::ptSubject, true);
    Paths solution;
    c.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    out.RemoveAll();
    // An empty union leaves out empty; callers test for that.
    if (solution.empty() || solution.front().empty()) return;
    BYTE select = 0, kind = 0;
    if (!b.IsEmpty()) {
        select = b.GetTail().bSelect;
        kind = b.GetTail().nType;
    }
    AppendPath(solution.front(), select, kind, out);
    out.AddTail(CTPoint(out.GetHead()));
}

void g_AppendPointsAsStitches(const CList<CTPoint, CTPoint>& points, CList<CStitchPos, CStitchPos>& out) {
    for (POSITION pos = points.GetHeadPosition(); pos;) {
        const CTPoint& p = points.GetNext(pos);
        CStitchPos s(p.x, p.y);
        s.nStitchKind = (p.bSelect == 3) ? 2 : 1;
        out.AddTail(s);
    }
}

void g_RestartOutlineAtPoint(const CTPoint& point, CList<CTPoint, CTPoint>& outline, CList<CTPoint, CTPoint>& out) {
    if (outline.IsEmpty()) {
        out.RemoveAll();
        return;
    }
    outline.AddTail(CTPoint(outline.GetHead()));
    CTPoint nearest;
    double d = 0;
    POSITION a = nullptr, v = nullptr, b = nullptr;
    g_FixPointAtPolyline(outline, point, nearest, d, a, v, b);
    // The next node, passing from the last node to the first.
    auto step = [&](POSITION p) {
        outline.GetNext(p);
        return p ? p : outline.GetHeadPosition();
    };
    CList<CTPoint, CTPoint> result;
    if (v) {
        if (v == a) {
            // The first vertex: the closed outline as it stands already begins and ends there.
            result.AddTail(&outline);
        } else {
            for (POSITION p = v;; p = step(p)) {
                result.AddTail(outline.GetAt(p));
                if (p == a) break;
            }
            result.AddTail(nearest);
        }
    } else if (a && b) {
        CTPoint n;
        g_FixPointAtline(point, outline.GetAt(a), outline.GetAt(b), n);
        for (POSITION p = b;; p = step(p)) {
            result.AddTail(outline.GetAt(p));
            if (p == a) break;
        }
        result.AddHead(n);
    }
    out.RemoveAll();
    out.AddTail(&result);
}

// The nearest point of segment ab to p, with its distance.
double g_NearestPointOnSegment(const CTPoint& a, const CTPoint& b, double px, double py, double& qx, double& qy) {
    const double dx = (double)b.x - a.x, dy = (double)b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    qx = a.x + t * dx;
    qy = a.y + t * dy;
    return std::hypot(px - qx, py - qy);
}

// The edges of all outlines filed by height. Coordinates are whole numbers small enough for
// every product the tests form to be exact, so an edge whose box misses a run's cannot cross it
// and an edge that does not reach a point's height cannot flip its parity.
struct OUTLINE_EDGES {
    struct Edge {
        CTPoint a, b;  // a = ring[i], b = ring[j], as the walks take them
        int lo, hi, left, right;
    };
    std::vector<Edge> edges;  // ring after ring, in the walks' order
    std::vector<const std::vector<CTPoint>*> rings;
    std::vector<const CTPoint*> data;
    std::vector<size_t> sizes;
    std::vector<int> start;  // bucket k holds filed[start[k] .. start[k + 1])
    std::vector<int> filed;
    double y0 = 0, step = 0;

    // Null when the outlines are too large for exact sums or too long-edged to file.
    static std::shared_ptr<const OUTLINE_EDGES> Make(const FLAT_OUTLINES& outlines) {
        constexpr int kRange = 1 << 25;
        auto e = std::make_shared<OUTLINE_EDGES>();
        int lo = 0, hi = 0;
        bool first = true;
        for (const std::vector<CTPoint>& o : outlines) {
            e->data.push_back(o.data());
            e->sizes.push_back(o.size());
            for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
                const CTPoint &a = o[i], &b = o[j];
                if (std::abs(a.x) > kRange || std::abs(a.y) > kRange) return nullptr;
                Edge ed{a, b, std::min(a.y, b.y), std::max(a.y, b.y), std::min(a.x, b.x), std::max(a.x, b.x)};
                e->edges.push_back(ed);
                lo = first ? ed.lo : std::min(lo, ed.lo);
                hi = first ? ed.hi : std::max(hi, ed.hi);
                first = false;
            }
        }
        const size_t n = e->edges.size();
        if (n == 0 || hi <= lo) return nullptr;
        e->y0 = lo;
        e->step = (double)(hi - lo) / (double)n;
        e->start.assign(n + 1, 0);
        size_t total = 0;
        for (const Edge& ed : e->edges) {
            const int a = e->Bucket(ed.lo - 1.0), b = e->Bucket(ed.hi + 1.0);
            total += (size_t)(b - a + 1);
            if (total > 16 * n + 1024) return nullptr;
            for (int k = a; k <= b; ++k) ++e->start[(size_t)k + 1];
        }
        for (size_t k = 1; k < e->start.size(); ++k) e->start[k] += e->start[k - 1];
        e->filed.resize(total);
        std::vector<int> fill(e->start.begin(), e->start.end() - 1);
        for (size_t i = 0; i < n; ++i) {
            const int a = e->Bucket(e->edges[i].lo - 1.0), b = e->Bucket(e->edges[i].hi + 1.0);
            for (int k = a; k <= b; ++k) e->filed[(size_t)fill[(size_t)k]++] = (int)i;
        }
        return e;
    }
    int Bucket(double y) const {
        const double b = std::floor((y - y0) / step);
        const int count = (int)start.size() - 1;
        return b < 0 ? 0 : b >= (double)count ? count - 1 : (int)b;
    }
    // Whether these are still the rings the edges were taken from.
    bool Serves(const FLAT_OUTLINES& outlines) const {
        if (outlines.size() != data.size()) return false;
        for (size_t r = 0; r < data.size(); ++r)
            if (outlines[r].data() != data[r] || outlines[r].size() != sizes[r]) return false;
        return true;
    }
    // f(edge) for every edge filed in the buckets of [lo, hi]; an edge may come more than once.
    template <class F>
    void ForBuckets(double lo, double hi, const F& f) const {
        const int a = Bucket(lo), b = Bucket(hi);
        for (int k = a; k <= b; ++k)
            for (int j = start[(size_t)k]; j < start[(size_t)k + 1]; ++j) f(edges[(size_t)filed[(size_t)j]]);
    }
};

namespace {

const OUTLINE_EDGES* EdgesFor(const FLAT_OUTLINES& outlines) {
    const OUTLINE_EDGES* e = outlines.Edges.get();
    return e && e->Serves(outlines) ? e : nullptr;
}

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// Even-odd over the edges level with p.
bool ParityAt(const OUTLINE_EDGES& e, double px, double py) {
    bool in = false;
    const int k = e.Bucket(py);
    for (int j = e.start[(size_t)k]; j < e.start[(size_t)k + 1]; ++j) {
        const OUTLINE_EDGES::Edge& ed = e.edges[(size_t)e.filed[(size_t)j]];
        const CTPoint &a = ed.a, &b = ed.b;
        if ((a.y > py) != (b.y > py) && px < (double)(b.x - a.x) * (py - a.y) / (double)(b.y - a.y) + a.x) in = !in;
    }
    return in;
}

}  // namespace

// A grid over the outlines' box. A cell is clear when no edge comes within kMargin of it, and
// clear cells next to each other in a row share one parity test of a centre. A run whose box lies
// in clear inside cells keeps kMargin from every edge, so in integer coordinates below 2^25 the
// run test finds no crossing and its mid-point test answers inside: the run stays inside.
struct CLEAR_CELLS {
    static constexpr double kMargin = 2.0;
    std::shared_ptr<const OUTLINE_EDGES> edges;  // the edges the cells were laid for
    long long x0 = 0, y0 = 0;  // cell (i, j) is [x0 + i size, x0 + (i + 1) size] x ..., size = 2^shift
    int shift = 0;
    long long nx = 0, ny = 0;
    std::vector<int> summed;  // (nx + 1) x (ny + 1): cells not clear inside in [0, i) x [0, j)

    int Summed(long long i, long long j) const { return summed[(size_t)(j * (nx + 1) + i)]; }
    // Whether every cell meeting the box [xlo, xhi] x [ylo, yhi] is clear and inside.
    bool Holds(long long xlo, long long ylo, long long xhi, long long yhi) const {
        if (xlo < x0 || ylo < y0) return false;
        const long long i0 = (xlo - x0) >> shift, i1 = ((xhi - x0) >> shift) + 1;
        const long long j0 = (ylo - y0) >> shift, j1 = ((yhi - y0) >> shift) + 1;
        if (i1 > nx || j1 > ny) return false;
        return Summed(i1, j1) - Summed(i0, j1) - Summed(i1, j0) + Summed(i0, j0) == 0;
    }
};

void g_FileClearCells(FLAT_OUTLINES& outlines, size_t cells) {
    outlines.Clear.reset();
    const OUTLINE_EDGES* e = EdgesFor(outlines);
    if (!e) return;
    cells = std::clamp<size_t>(cells, 16, (size_t)1 << 22);
    long long left = 0, right = 0, low = 0, high = 0;
    for (size_t k = 0; k < e->edges.size(); ++k) {
        const OUTLINE_EDGES::Edge& ed = e->edges[k];
        left = k ? std::min(left, (long long)ed.left) : ed.left;
        right = k ? std::max(right, (long long)ed.right) : ed.right;
        low = k ? std::min(low, (long long)ed.lo) : ed.lo;
        high = k ? std::max(high, (long long)ed.hi) : ed.hi;
    }
    auto c = std::make_shared<CLEAR_CELLS>();
    c->edges = outlines.Edges;
    c->x0 = left;
    c->y0 = low;
    const long long w = right - left, h = high - low;
    const double side = std::sqrt((double)w * (double)h / (double)cells);
    while ((double)(1LL << c->shift) < side) ++c->shift;
    while (((w >> c->shift) + 1) * ((h >> c->shift) + 1) > (long long)(2 * cells + 64)) ++c->shift;
    c->nx = (w >> c->shift) + 1;
    c->ny = (h >> c->shift) + 1;
    const long long nx = c->nx, ny = c->ny;
    const double s = (double)(1LL << c->shift), m = CLEAR_CELLS::kMargin;
    std::vector<char> blocked((size_t)(nx * ny), 0);
    // Every cell that a point of an edge comes within the margin of, and a little more for
    // rounding; too many marks and the grid is not worth having.
    size_t marks = 0;
    const size_t budget = 32 * cells + 16 * e->edges.size();
    const auto cell = [&](double v, long long origin, long long count) {
        return std::clamp((long long)std::floor((v - (double)origin) / s), 0LL, count - 1);
    };
    const auto index = [&](long long v, long long origin, long long count) {
        return std::clamp((v - origin) >> c->shift, 0LL, count - 1);
    };
    for (const OUTLINE_EDGES::Edge& ed : e->edges) {
        const long long j0 = std::max(0LL, cell(ed.lo - m, c->y0, ny) - 1), j1 = cell(ed.hi + m, c->y0, ny);
        // A short edge takes every cell its widened box meets.
        const long long widen = (long long)CLEAR_CELLS::kMargin + 1;
        const long long b0 = std::max(0LL, index(ed.left - widen, c->x0, nx) - 1);
        const long long b1 = index(ed.right + widen, c->x0, nx);
        if ((b1 - b0 + 1) * (j1 - j0 + 1) <= 9) {
            marks += (size_t)((b1 - b0 + 1) * (j1 - j0 + 1));
            if (marks > budget) return;
            for (long long j = j0; j <= j1; ++j)
                std::fill(blocked.begin() + (j * nx + b0), blocked.begin() + (j * nx + b1 + 1), 1);
            continue;
        }
        for (long long j = j0; j <= j1; ++j) {
            const double slabLo = (double)c->y0 + (double)j * s - m, slabHi = (double)c->y0 + (double)(j + 1) * s + m;
            double xlo = ed.left, xhi = ed.right;
            if (ed.a.y != ed.b.y) {
                const double ta = (slabLo - ed.a.y) / (double)(ed.b.y - ed.a.y);
                const double tb = (slabHi - ed.a.y) / (double)(ed.b.y - ed.a.y);
                const double t0 = std::clamp(std::min(ta, tb), 0.0, 1.0), t1 = std::clamp(std::max(ta, tb), 0.0, 1.0);
                if (t0 > t1) continue;
                const double xa = ed.a.x + (double)(ed.b.x - ed.a.x) * t0, xb = ed.a.x + (double)(ed.b.x - ed.a.x) * t1;
                xlo = std::min(xa, xb);
                xhi = std::max(xa, xb);
            }
            const long long i0 = std::max(0LL, cell(xlo - m - 1.0, c->x0, nx) - 1), i1 = cell(xhi + m + 1.0, c->x0, nx);
            marks += (size_t)(i1 - i0 + 1);
            if (marks > budget) return;
            std::fill(blocked.begin() + (j * nx + i0), blocked.begin() + (j * nx + i1 + 1), 1);
        }
    }
    // Clear cells side by side share the parity of the first one's centre, tested once.
    c->summed.assign((size_t)((nx + 1) * (ny + 1)), 0);
    for (long long j = 0; j < ny; ++j) {
        int row = 0;
        bool inside = false, testing = true;
        for (long long i = 0; i < nx; ++i) {
            const bool open = !blocked[(size_t)(j * nx + i)];
            if (open && testing)
                inside = ParityAt(*e, (double)c->x0 + ((double)i + 0.5) * s, (double)c->y0 + ((double)j + 0.5) * s);
            testing = !open;
            row += open && inside ? 0 : 1;
            c->summed[(size_t)((j + 1) * (nx + 1) + i + 1)] = c->summed[(size_t)(j * (nx + 1) + i + 1)] + row;
        }
    }
    outlines.Clear = std::move(c);
}

namespace {

// Inside the outlines (even-odd over all of them), or within stray of one.
bool InsideOutlines(double px, double py, const FLAT_OUTLINES& outlines, double stray) {
    if (const OUTLINE_EDGES* e = EdgesFor(outlines); e && Finite(px, py) && std::isfinite(stray)) {
        if (ParityAt(*e, px, py)) return true;
        if (!(stray >= 0)) return false;
        bool near = false;
        // An edge farther than stray in height is farther than stray.
        e->ForBuckets(py - stray - 1.0, py + stray + 1.0, [&](const OUTLINE_EDGES::Edge& ed) {
            if (near) return;
            double qx, qy;
            near = g_NearestPointOnSegment(ed.a, ed.b, px, py, qx, qy) <= stray;
        });
        return near;
    }
    bool in = false;
    double nearest = 1e300;
    for (const std::vector<CTPoint>& o : outlines) {
        for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
            const CTPoint &a = o[i], &b = o[j];
            if ((a.y > py) != (b.y > py) && px < (double)(b.x - a.x) * (py - a.y) / (double)(b.y - a.y) + a.x) in = !in;
            double qx, qy;
            nearest = std::min(nearest, g_NearestPointOnSegment(a, b, px, py, qx, qy));
        }
    }
    return in || nearest <= stray;
}

}  // namespace

bool g_PointNearOutlines(double px, double py, const FLAT_OUTLINES& outlines, double stray) {
    if (stray < 0) {
        if (const OUTLINE_EDGES* e = EdgesFor(outlines); e && Finite(px, py)) return ParityAt(*e, px, py);
        bool in = false;
        for (const std::vector<CTPoint>& o : outlines)
            for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
                const CTPoint &a = o[i], &b = o[j];
                if ((a.y > py) != (b.y > py) && px < (double)(b.x - a.x) * (py - a.y) / (double)(b.y - a.y) + a.x)
                    in = !in;
            }
        return in;
    }
    return InsideOutlines(px, py, outlines, stray);
}

namespace {

bool SampledRunStaysInside(double ax, double ay, double bx, double by, const FLAT_OUTLINES& outlines, double stray) {
    const double d = std::hypot(bx - ax, by - ay);
    const int n = std::max(1, (int)std::min(1e5, std::ceil(d / 200.0)));
    for (int i = 1; i < n; ++i)
        if (!InsideOutlines(ax + (bx - ax) * i / n, ay + (by - ay) * i / n, outlines, stray)) return false;
    return true;
}

// The run is cut where it crosses an outline; only a piece outside longer than stray can get
// farther than stray from the outlines, and only such a piece (or a run that crosses nothing)
// is sampled.
bool RunStaysInside(CTPoint a, CTPoint b, const OUTLINE_EDGES* e, const FLAT_OUTLINES& outlines, double stray) {
    const double ax = a.x, ay = a.y, dx = (double)b.x - a.x, dy = (double)b.y - a.y;
    // Most runs cross nothing or a few edges: their cuts stay on the stack.
    double inlineCuts[16];
    inlineCuts[0] = 0.0;
    inlineCuts[1] = 1.0;
    std::vector<double> moreCuts;
    size_t count = 2;
    const auto push = [&](double t) {
        if (count < std::size(inlineCuts)) {
            inlineCuts[count++] = t;
            return;
        }
        if (moreCuts.empty()) moreCuts.assign(inlineCuts, inlineCuts + count);
        moreCuts.push_back(t);
        ++count;
    };
    const auto cut = [&](const CTPoint& from, const CTPoint& to) {
        const double ex = (double)to.x - from.x, ey = (double)to.y - from.y;
        const double den = dx * ey - dy * ex;
        if (den == 0) return;
        const double t = ((from.x - ax) * ey - (from.y - ay) * ex) / den;
        const double u = ((from.x - ax) * dy - (from.y - ay) * dx) / den;
        if (t > 0 && t < 1 && u >= 0 && u <= 1) push(t);
    };
    if (e) {
        // Only edges whose boxes meet the run's can cross it; the cuts are sorted, so the order
        // they are found in does not matter. An edge filed twice is taken once.
        const int x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        const int k0 = e->Bucket(y0), k1 = e->Bucket(y1);
        for (int k = k0; k <= k1; ++k)
            for (int j = e->start[(size_t)k]; j < e->start[(size_t)k + 1]; ++j) {
                const OUTLINE_EDGES::Edge& ed = e->edges[(size_t)e->filed[(size_t)j]];
                if (ed.right < x0 || ed.left > x1 || ed.hi < y0 || ed.lo > y1) continue;
                // The first bucket of the run the edge is filed in takes it.
                if (k > k0 && e->Bucket(ed.lo - 1.0) < k) continue;
                cut(ed.b, ed.a);
            }
    } else {
        for (const std::vector<CTPoint>& o : outlines)
            for (size_t k = 0, j = o.size() - 1; k < o.size(); j = k++) cut(o[j], o[k]);
    }
    double* cuts = moreCuts.empty() ? inlineCuts : moreCuts.data();
    if (count > 2) std::sort(cuts, cuts + count);
    // Most runs cross nothing: their length is never needed.
    const double length = count > 2 ? std::hypot(dx, dy) : 0.0;
    for (size_t k = 1; k < count; ++k) {
        const double t0 = cuts[k - 1], t1 = cuts[k];
        // A piece with a crossing at one end lies within its length of the outline.
        if (count > 2 && (t1 - t0) * length <= stray) continue;
        const double tm = (t0 + t1) / 2;
        const double mx = ax + dx * tm, my = ay + dy * tm;
        if (e && Finite(mx, my) ? ParityAt(*e, mx, my) : g_PointNearOutlines(mx, my, outlines, -1.0)) continue;
        if (!SampledRunStaysInside(ax + dx * t0, ay + dy * t0, ax + dx * t1, ay + dy * t1, outlines, stray)) return false;
    }
    return true;
}

}  // namespace

bool g_RunStaysInside(const CTPoint& a, const CTPoint& b, const FLAT_OUTLINES& outlines, double stray) {
    const bool small =
        std::abs(a.x) <= (1 << 25) && std::abs(a.y) <= (1 << 25) && std::abs(b.x) <= (1 << 25) && std::abs(b.y) <= (1 << 25);
    const CLEAR_CELLS* c = outlines.Clear.get();
    if (small && c && c->edges == outlines.Edges &&
        c->Holds(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)) &&
        c->edges->Serves(outlines))
        return true;
    return RunStaysInside(a, b, small ? EdgesFor(outlines) : nullptr, outlines, stray);
}

void g_RunsStayInside(const std::vector<CTPoint>& at, const std::vector<char>& test, const FLAT_OUTLINES& outlines,
                      double stray, std::vector<signed char>& inside) {
    inside.assign(at.size(), -1);
    if (at.size() < 2) return;
    // What g_RunStaysInside looks up for every run, looked up once.
    const OUTLINE_EDGES* e = EdgesFor(outlines);
    const CLEAR_CELLS* c = outlines.Clear.get();
    if (c && !(c->edges == outlines.Edges && c->edges->Serves(outlines))) c = nullptr;
    constexpr int kSmall = 1 << 25;
    const auto small = [](const CTPoint& p) { return std::abs(p.x) <= kSmall && std::abs(p.y) <= kSmall; };
    // Each point's cell, none where the grid cannot answer (CLEAR_CELLS::Holds per point: shifts
    // keep the order, so a run's box meets the cells between its ends' cells).
    const long long x0 = c ? c->x0 : 0, y0 = c ? c->y0 : 0, nx = c ? c->nx : 0, ny = c ? c->ny : 0;
    const int shift = c ? c->shift : 0;
    const int* summed = c ? c->summed.data() : nullptr;
    const auto cellOf = [&](const CTPoint& p, long long& i, long long& j) {
        // The grid lies on filed edges, all within 2^25 of 0: a point not before its corner is
        // small when it is not beyond 2^25.
        if (!c || p.x < x0 || p.y < y0 || p.x > kSmall || p.y > kSmall) return false;
        i = std::min<long long>(((long long)p.x - x0) >> shift, nx);
        j = std::min<long long>(((long long)p.y - y0) >> shift, ny);
        return true;
    };
    const auto count = [&](long long i, long long j) { return summed[(size_t)(j * (nx + 1) + i)]; };
    // Through plain pointers: the answers are bytes, which the compiler must assume may alias
    // the vectors' own pointers.
    const size_t n = at.size();
    const CTPoint* pts = at.data();
    const char* tests = test.data();
    signed char* answers = inside.data();
    long long ai = 0, aj = 0;
    bool aCell = cellOf(pts[0], ai, aj);
    for (size_t i = 0; i + 1 < n; ++i) {
        long long bi = 0, bj = 0;
        const bool bCell = cellOf(pts[i + 1], bi, bj);
        if (tests[i]) {
            bool clear = false;
            if (aCell && bCell) {
                const long long i0 = std::min(ai, bi), i1 = std::max(ai, bi) + 1;
                const long long j0 = std::min(aj, bj), j1 = std::max(aj, bj) + 1;
                clear = i1 <= nx && j1 <= ny && count(i1, j1) - count(i0, j1) - count(i1, j0) + count(i0, j0) == 0;
            }
            if (clear) {
                answers[i] = 1;
            } else {
                const CTPoint &a = pts[i], &b = pts[i + 1];
                answers[i] = RunStaysInside(a, b, small(a) && small(b) ? e : nullptr, outlines, stray) ? 1 : 0;
            }
        }
        ai = bi;
        aj = bj;
        aCell = bCell;
    }
}

void g_FlattenOutlines(CTypedPtrList<CObList, CComplexline*>& lines, FLAT_OUTLINES& out) {
    out.clear();
    out.Edges.reset();
    out.Clear.reset();
    for (POSITION p = lines.GetHeadPosition(); p;) {
        CComplexline* line = lines.GetNext(p);
        if (!line || (line->m_bHole != 0 && line->m_bHole != 1)) continue;
        CList<CTPoint, CTPoint> flat;
        g_TBCurveToLine(line->m_listPoint, flat, 1);
        std::vector<CTPoint> o;
        for (POSITION q = flat.GetHeadPosition(); q;) o.push_back(flat.GetNext(q));
        if (o.size() >= 2 && o.front().x == o.back().x && o.front().y == o.back().y) o.pop_back();
        if (o.size() >= 3) out.push_back(o);
    }
    out.Edges = OUTLINE_EDGES::Make(out);
}

namespace {

double Cross(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// The inset region as closed rings of double points, with its inside test and the straight
// runs that stay in it.
struct Inset {
    std::vector<std::vector<std::pair<double, double>>> rings;

    bool Contains(double px, double py) const {
        bool in = false;
        for (const auto& r : rings)
            for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++)
                if ((r[i].second > py) != (r[j].second > py) &&
                    px < (r[j].first - r[i].first) * (py - r[i].second) / (r[j].second - r[i].second) + r[i].first)
                    in = !in;
        return in;
    }
    double EdgeDistance(double px, double py) const {
        double d = 1e300;
        for (const auto& r : rings)
            for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
                const CTPoint a((int)std::lround(r[i].first), (int)std::lround(r[i].second));
                const CTPoint b((int)std::lround(r[j].first), (int)std::lround(r[j].second));
                double qx, qy;
                d = std::min(d, g_NearestPointOnSegment(a, b, px, py, qx, qy));
            }
        return d;
    }
    bool InOrOn(double px, double py) const { return Contains(px, py) || EdgeDistance(px, py) <= 2.0; }
    // No edge crossed between the ends, and the run's inner points inside: corners of the inset
    // may be touched, not passed through to the outside.
    bool Sees(double ax, double ay, double bx, double by) const {
        for (const auto& r : rings)
            for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
                const double cx = r[j].first, cy = r[j].second, dx = r[i].first, dy = r[i].second;
                const double d1 = Cross(ax, ay, bx, by, cx, cy), d2 = Cross(ax, ay, bx, by, dx, dy);
                const double d3 = Cross(cx, cy, dx, dy, ax, ay), d4 = Cross(cx, cy, dx, dy, bx, by);
                if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                    return false;
            }
        for (double t : {0.25, 0.5, 0.75})
            if (!InOrOn(ax + (bx - ax) * t, ay + (by - ay) * t)) return false;
        return true;
    }
    // p itself when inside, else the nearest point of the inset's edges.
    std::pair<double, double> Enter(double px, double py) const {
        if (Contains(px, py)) return {px, py};
        double best = 1e300, ex = px, ey = py;
        for (const auto& r : rings)
            for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) {
                const double ux = r[i].first - r[j].first, uy = r[i].second - r[j].second, l2 = ux * ux + uy * uy;
                const double t =
                    std::clamp(l2 > 0 ? ((px - r[j].first) * ux + (py - r[j].second) * uy) / l2 : 0.0, 0.0, 1.0);
                const double qx = r[j].first + t * ux, qy = r[j].second + t * uy, d = std::hypot(px - qx, py - qy);
                if (d < best) best = d, ex = qx, ey = qy;
            }
        return {ex, ey};
    }
};

// More corners than this and a way is not searched for (the search tests every pair it meets).
constexpr size_t kMostCorners = 3000;

}  // namespace

namespace {

Inset InsetOf(const FLAT_OUTLINES& outlines, double margin, size_t& corners) {
    Paths paths;
    for (const std::vector<CTPoint>& o : outlines) {
        Path p;
        for (const CTPoint& t : o) p.emplace_back((ClipperLib::cInt)t.x, (ClipperLib::cInt)t.y);
        paths.push_back(p);
    }
    Paths united;
    ClipperLib::Clipper c;
    c.AddPaths(paths, ClipperLib::ptSubject, true);
    c.Execute(ClipperLib::ctUnion, united, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    ClipperLib::ClipperOffset co(2.0, 0.25);
    co.AddPaths(united, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    Paths inset;
    co.Execute(inset, -margin);
    Inset region;
    corners = 0;
    for (const Path& p : inset) {
        if (p.size() < 3) continue;
        std::vector<std::pair<double, double>> r;
        for (const IntPoint& q : p) r.push_back({(double)q.X, (double)q.Y});
        corners += r.size();
        region.rings.push_back(std::move(r));
    }
    return region;
}

}  // namespace

void g_PullPointsInside(std::vector<CTPoint>& points, const FLAT_OUTLINES& outlines, double stray, double margin) {
    size_t corners = 0;
    Inset region;
    bool made = false;
    for (CTPoint& p : points) {
        if (g_PointNearOutlines(p.x, p.y, outlines, stray)) continue;
        if (!made) {
            region = InsetOf(outlines, margin, corners);
            made = true;
        }
        if (region.rings.empty()) return;
        const std::pair<double, double> q = region.Enter(p.x, p.y);
        p.x = (int)std::lround(q.first);
        p.y = (int)std::lround(q.second);
    }
}

std::vector<CTPoint> g_ShortestWayInside(CTPoint a, CTPoint b, const FLAT_OUTLINES& outlines, double margin) {
    size_t corners = 0;
    const Inset region = InsetOf(outlines, margin, corners);
    if (region.rings.empty() || corners > kMostCorners) return {};

    // Nodes: the two entries, then every corner of the inset.
    std::vector<std::pair<double, double>> node{region.Enter(a.x, a.y), region.Enter(b.x, b.y)};
    for (const auto& r : region.rings) node.insert(node.end(), r.begin(), r.end());
    const size_t n = node.size();
    auto dist = [&](size_t i, size_t j) {
        return std::hypot(node[i].first - node[j].first, node[i].second - node[j].second);
    };
    // A* from the entry of a to the entry of b, testing sight lazily.
    std::vector<double> cost(n, 1e300);
    std::vector<size_t> from(n, n);
    std::vector<char> done(n, 0);
    typedef std::pair<double, size_t> Item;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    cost[0] = 0;
    open.push({dist(0, 1), 0});
    while (!open.empty()) {
        const size_t u = open.top().second;
        open.pop();
        if (done[u]) continue;
        done[u] = 1;
        if (u == 1) break;
        for (size_t v = 0; v < n; ++v) {
            if (done[v] || v == u) continue;
            const double c2 = cost[u] + dist(u, v);
            if (!(c2 < cost[v])) continue;
            if (!region.Sees(node[u].first, node[u].second, node[v].first, node[v].second)) continue;
            cost[v] = c2;
            from[v] = u;
            open.push({c2 + dist(v, 1), v});
        }
    }
    if (!done[1]) return {};
    std::vector<CTPoint> way{b};
    for (size_t i = 1; i != n; i = from[i]) {
        const CTPoint p((int)std::lround(node[i].first), (int)std::lround(node[i].second));
        if (p.x != way.back().x || p.y != way.back().y) way.push_back(p);
        if (i == 0) break;
    }
    if (a.x != way.back().x || a.y != way.back().y) way.push_back(a);
    std::reverse(way.begin(), way.end());
    return way;
}

}  // namespace plorwin
