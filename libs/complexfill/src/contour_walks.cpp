/*
 * Builds travel along a region's outline and thins it again. The walks read a contour list as a
 * closed ring and write copies of its points into the caller's list, while preparing a contour
 * changes it in place. Thinning takes a stitch list through three steps: loops are cut out, points
 * beside sewn ones are dropped, and the stretches so joined are split. Its outline tests are
 * answered by OutlineEdges and CONTOUR_INDEX, built for the call.
 */
#include "contour_walks.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "contour_index.h"
#include "scanlines.h"

namespace plorwin {

namespace {
constexpr double kEps = 1e-6;
double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool AtTarget(const tagSunkenPoint& p, double x, double y) {
    return std::fabs(p.x - x) <= kEps && std::fabs(p.y - y) <= kEps;
}
}  // namespace

// The walk stops after end, so end is a candidate too; an end that does not follow start is never
// met, and the walk then runs to the tail. Distances that are not numbers never win, and with no
// winner the result is false.
bool g_FindNearestNodeInRange(const LINKLIST& contour, tagSunkenPoint& point, LINKNODE*& node, double x, double y,
                              LINKNODE* end, LINKNODE* start) {
    if (!contour.Head || !end || !start || end == start) return false;
    double best = 1e100;
    LINKNODE* found = nullptr;
    for (LINKNODE* n = start; n; n = n->Next) {
        const tagSunkenPoint& p = *PointOf(n);
        const double d = std::hypot(p.x - x, p.y - y);
        if (d < best) {
            best = d;
            found = n;
        }
        if (n == end) break;
    }
    if (!found) return false;
    node = found;
    point = *PointOf(found);
    return true;
}

// A ring A B C D started at C gives C D A B C. Copies are appended, so what out already holds
// stays in front.
void g_CopyContourFromNode(const LINKLIST& contour, LINKNODE* start, LINKLIST& out) {
    if (!start) return;
    for (LINKNODE* n = start; n; n = n->Next) out.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
    for (LINKNODE* n = contour.Head; n; n = n->Next) {
        out.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
        if (n == start) break;
    }
}

// start stands at both ends of the copied ring, so walking the copy from its tail is the way round
// backwards. Each walk ends with the first point within 1e-6 of the target; when no node matches,
// both go the whole way round.
void g_WalkContourShorterWay(LINKLIST& out, double x, double y, const LINKLIST& contour, LINKNODE* start) {
    OWNED_POINTS copy, forward, backward;
    g_CopyContourFromNode(contour, start, copy);
    double lf = 0, lb = 0;
    for (LINKNODE* n = copy.Head; n; n = n->Next) {
        if (n->Prev) lf += Dist(*PointOf(n->Prev), *PointOf(n));
        forward.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
        if (AtTarget(*PointOf(n), x, y)) break;
    }
    for (LINKNODE* n = copy.Tail; n; n = n->Prev) {
        if (n->Next) lb += Dist(*PointOf(n->Next), *PointOf(n));
        backward.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
        if (AtTarget(*PointOf(n), x, y)) break;
    }
    out.RemoveAllPoints();
    const LINKLIST& pick = lb > lf ? forward : backward;
    for (LINKNODE* n = pick.Head; n; n = n->Next) out.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
}

// Turns both points into distances along the ring and keeps the vertices that fall into the
// shorter way. On a square of side 10 running (0, 0), (10, 0), (10, 10), (0, 10), from (2, 0) lies
// at 2 and to (0, 5) at 35; forward is 33, backward 7, and the one vertex passed is (0, 0). out
// must not be the walked contour nor hold from or to, which are read after it is emptied.
void g_WalkContourBetweenPoints(const LINKLIST& outer, const LINKLIST* holes, int holeCount, int c,
                                const tagSunkenPoint& from, const tagSunkenPoint& to, LINKLIST& out) {
    if (!outer.Head || c < 0 || c > holeCount) return;
    const LINKLIST& contour = c == 0 ? outer : holes[c - 1];
    std::vector<const tagSunkenPoint*> nodes;
    for (LINKNODE* n = contour.Head; n; n = n->Next) nodes.push_back(PointOf(n));
    if (nodes.empty()) return;
    const size_t m = nodes.size();
    // Where along the contour each node lies, and where a point lies: on its nearest edge, so a
    // point on an edge walks on from that edge, not from a node behind it or across a narrow
    // part of the region.
    std::vector<double> at(m + 1, 0.0);
    for (size_t i = 0; i < m; ++i) at[i + 1] = at[i] + Dist(*nodes[i], *nodes[(i + 1) % m]);
    const double total = at[m];
    auto place = [&](const tagSunkenPoint& p) {
        double best = 1e300, pos = 0;
        for (size_t i = 0; i < m; ++i) {
            const tagSunkenPoint& a = *nodes[i];
            const tagSunkenPoint& b = *nodes[(i + 1) % m];
            const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
            double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            const double d = std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
            if (d < best) {
                best = d;
                pos = at[i] + t * (at[i + 1] - at[i]);
            }
        }
        return pos;
    };
    // The negation also catches a length that is not a number; out then keeps what it holds.
    if (!(total > kEps) || !std::isfinite(total)) return;
    const double a = place(from), b = place(to);
    auto ahead = [&](double x, double y) {  // how far y lies after x along the contour
        // With total 40, the way from 35 to 2 is 7. A position a hair behind x would come out as
        // almost a full lap and is taken as 0 instead.
        double d = std::fmod(y - x + total, total);
        if (d < 0) d += total;
        return d > total - kEps ? 0.0 : d;
    };
    const double forward = ahead(a, b), backward = ahead(b, a);
    // The shorter way; a tie goes backwards.
    const bool fwd = forward < backward;
    const double length = fwd ? forward : backward;
    std::vector<std::pair<double, const tagSunkenPoint*>> passed;
    for (size_t i = 0; i < m; ++i) {
        // Backwards the distance runs from the node to a, so either way it grows along the walk
        // and can be sorted on.
        const double d = fwd ? ahead(a, at[i]) : ahead(at[i], a);
        if (d <= length + kEps) passed.push_back({d, nodes[i]});
    }
    std::stable_sort(passed.begin(), passed.end(),
                     [](const auto& u, const auto& v) { return u.first < v.first; });
    out.RemoveAllPoints();
    const tagSunkenPoint* last = &from;
    for (const auto& [d, n] : passed) {
        // The two points themselves are the caller's: no stitch of no length.
        if (Dist(*n, *last) <= kEps || Dist(*n, to) <= kEps) continue;
        out.AddTail(std::make_unique<tagSunkenPoint>(*n));
        last = n;
    }
}

void g_RemoveCutPoints(LINKLIST& contour) {
    for (LINKNODE* n = contour.Head; n;) {
        LINKNODE* next = n->Next;
        if (PointOf(n)->Kind == 6) contour.RemoveNodeAndPoint(n);
        n = next;
    }
}

// New points stand d / (d / m + 1) apart, which is below m. With d = 10 and m = 4, h is 3.5 and
// they lie at 2.86, 5.71 and 8.57, leaving a shorter last gap. Edges between list neighbours are
// split; the one from the tail back to the head is not.
void g_DensifyPointList(LINKLIST& list, double m) {
    if (!(m > kEps)) return;
    for (LINKNODE* n = list.Head; n && n->Next;) {
        LINKNODE* qn = n->Next;
        const tagSunkenPoint P = *PointOf(n), Q = *PointOf(qn);
        const double d = Dist(P, Q);
        if (d > m) {
            const double h = d / m + 1;
            LINKNODE* after = n;
            for (double k = 1; k < h; k += 1) {
                auto np = std::make_unique<tagSunkenPoint>(P);
                np->Reset();
                if (d < kEps) {
                    np->x = P.x;
                    np->y = P.y;
                } else {
                    np->x = P.x + (Q.x - P.x) * (k * d / h) / d;
                    np->y = P.y + (Q.y - P.y) * (k * d / h) / d;
                }
                after = list.InsertAfter(after, std::move(np));
            }
        }
        n = qn;
    }
}

// Removing a cut point joins its neighbours into a new edge that may be too long, so the splitting
// comes second. An empty outer contour leaves the holes untouched too.
void g_PrepareContours(LINKLIST& outer, LINKLIST* holes, double m, int holeCount) {
    if (!outer.Head) return;
    g_RemoveCutPoints(outer);
    g_DensifyPointList(outer, m);
    for (int i = 0; holes && i < holeCount; ++i) {
        g_RemoveCutPoints(holes[i]);
        g_DensifyPointList(holes[i], m);
    }
}

namespace {
// The region's outline edges filed by cells, to tell the points that lie on the outline.
class OutlineEdges {
public:
    // Points within on of an edge lie on the outline, within near of one beside it.
    OutlineEdges(const LINKLIST& outer, const LINKLIST* holes, int holeCount, double on, double near)
        : m_on(on), m_near(std::max(on, near)) {
        File(outer);
        for (int i = 0; holes && i < holeCount; ++i) File(holes[i]);
    }
    bool On(double x, double y) const { return Within(x, y, m_on); }
    bool Near(double x, double y) const { return Within(x, y, m_near); }

private:
    // One cell is enough, because File enters an edge in the cells up to m_near around it; d must
    // therefore not exceed m_near. The bounds also turn away values that are not numbers before
    // they are converted to cell numbers.
    bool Within(double x, double y, double d) const {
        if (!(std::fabs(x) <= 1e12 && std::fabs(y) <= 1e12)) return false;
        const auto it = m_cells.find(Key(Cell(x), Cell(y)));
        if (it == m_cells.end()) return false;
        for (size_t e : it->second)
            if (SegmentDistance(x, y, m_edges[e]) <= d) return true;
        return false;
    }

    static constexpr double kCell = 10.0;
    const double m_on, m_near;
    struct Edge {
        double x0, y0, x1, y1;
    };
    static long long Cell(double v) { return (long long)std::floor(v / kCell); }
    static unsigned long long Key(long long x, long long y) {
        return (unsigned long long)x * 0x9E3779B97F4A7C15ULL ^ (unsigned long long)y;
    }
    static double SegmentDistance(double x, double y, const Edge& e) {
        const double dx = e.x1 - e.x0, dy = e.y1 - e.y0, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((x - e.x0) * dx + (y - e.y0) * dy) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(x - e.x0 - t * dx, y - e.y0 - t * dy);
    }
    // Enters an edge in the cells of its bounding box widened by m_near: with m_near = 1, (0, 0)
    // to (25, 0) takes cells -1 to 2 across and -1 to 0 up, eight in total. The last point's edge
    // leads back to the head.
    void File(const LINKLIST& contour) {
        for (LINKNODE* n = contour.Head; n; n = n->Next) {
            const tagSunkenPoint& a = *PointOf(n);
            const tagSunkenPoint& b = *PointOf(n->Next ? n->Next : contour.Head);
            if (!(std::fabs(a.x) <= 1e12 && std::fabs(a.y) <= 1e12 && std::fabs(b.x) <= 1e12 && std::fabs(b.y) <= 1e12))
                continue;
            const long long cx0 = Cell(std::min(a.x, b.x) - m_near), cx1 = Cell(std::max(a.x, b.x) + m_near);
            const long long cy0 = Cell(std::min(a.y, b.y) - m_near), cy1 = Cell(std::max(a.y, b.y) + m_near);
            // An edge over a great many cells (a region of kilometres) is not filed: its points
            // then count as off the outline and stay.
            if ((double)(cx1 - cx0 + 1) * (double)(cy1 - cy0 + 1) > 1e5) continue;
            m_edges.push_back({a.x, a.y, b.x, b.y});
            for (long long cx = cx0; cx <= cx1; ++cx)
                for (long long cy = cy0; cy <= cy1; ++cy) m_cells[Key(cx, cy)].push_back(m_edges.size() - 1);
        }
    }
    std::vector<Edge> m_edges;
    std::unordered_map<unsigned long long, std::vector<size_t>> m_cells;
};

// How far p lies from the straight stitch a-b.
double OffStraight(const STITCH_PT& p, const STITCH_PT& a, const STITCH_PT& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

}  // namespace

// Gathers the stitches from from on in run without loops, copies run to kept without crowded
// points, then replaces the end of the list by kept. The list is not touched before both passes
// are done, so the early returns leave it as it was.
void g_LeaveOutCrowdedTravel(const LINKLIST& outer, const LINKLIST* holes, int holeCount, double on, double corner,
                             double step, CList<STITCH_PT>& stitches, POSITION from) {
    if (!outer.Head || stitches.GetCount() < 3 || !(on > 0) || !std::isfinite(on) || !std::isfinite(corner)) return;
    constexpr double kSame = 0.01;
    constexpr double kReach = 3.0;  // 0.3 mm
    const OutlineEdges edges(outer, holes, holeCount, on, corner);
    // A stitch that is not plain starts a new run and is kept by both passes.
    auto plain = [](const STITCH_PT& s) { return s.nMark != 2 && s.nFuncCode == 0 && s.nAttrCode == 0; };
    // The middle is tested too, since a stitch across the region can have both ends on the
    // outline.
    auto along = [&](const STITCH_PT& a, const STITCH_PT& b) {
        return plain(a) && plain(b) && edges.On(a.x, a.y) && edges.On(b.x, b.y) &&
               edges.On((a.x + b.x) / 2, (a.y + b.y) / 2);
    };
    auto hugs = [&](const STITCH_PT& a, const STITCH_PT& b) {
        return plain(a) && plain(b) && edges.Near(a.x, a.y) && edges.Near(b.x, b.y) &&
               edges.Near((a.x + b.x) / 2, (a.y + b.y) / 2);
    };
    auto usable = [](double x, double y) {
        return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= 1e12 && std::fabs(y) <= 1e12;
    };
    auto key = [](long long x, long long y) { return (unsigned long long)x * 0x9E3779B97F4A7C15ULL ^ (unsigned long long)y; };
    std::vector<STITCH_PT> run;
    std::vector<char> alongIn;
    size_t runStart = 0;  // where the present run along the outline starts
    // The run's points on the outline by cells of a tenth of a millimetre; entries past the end
    // of the run, or replaced since, are told by their place.
    std::unordered_map<unsigned long long, std::vector<size_t>> onOutline;
    auto unit = [](double v) { return (long long)std::floor(v); };
    // Gives the latest point of the present run within 0.01 of s, or SIZE_MAX. Entries in
    // onOutline are not removed when run is cut back, so each is checked against run as it is now.
    auto earlier = [&](const STITCH_PT& s) -> size_t {
        size_t found = SIZE_MAX;
        if (!usable(s.x, s.y)) return found;
        for (long long cx = unit(s.x) - 1; cx <= unit(s.x) + 1; ++cx)
            for (long long cy = unit(s.y) - 1; cy <= unit(s.y) + 1; ++cy) {
                const auto it = onOutline.find(key(cx, cy));
                if (it == onOutline.end()) continue;
                for (size_t j : it->second)
                    if (j >= runStart && j < run.size() && (found == SIZE_MAX || j > found) &&
                        std::hypot(run[j].x - s.x, run[j].y - s.y) <= kSame)
                        found = j;
            }
        return found;
    };
    if (!from) from = stitches.GetHeadPosition();
    size_t before = 0;  // stitches the pass leaves as they are
    for (POSITION p = stitches.GetHeadPosition(); p && p != from; stitches.GetNext(p)) ++before;
    for (POSITION p = from; p;) {
        const STITCH_PT& s = stitches.GetNext(p);
        const bool on = edges.On(s.x, s.y);
        if (!run.empty() && hugs(run.back(), s)) {
            const size_t j = on ? earlier(s) : SIZE_MAX;
            if (j != SIZE_MAX) {
                // The earlier visit stands for s as well: A B C D B E becomes A B E. runStart
                // stays, so a later return to A is still found.
                run.resize(j + 1);
                alongIn.resize(j + 1);
                continue;
            }
            alongIn.push_back(1);
        } else {
            runStart = run.size();
            alongIn.push_back(0);
        }
        run.push_back(s);
        if (on && usable(s.x, s.y)) onOutline[key(unit(s.x), unit(s.y))].push_back(run.size() - 1);
    }

    const CONTOUR_INDEX outerIndex(outer);
    std::vector<CONTOUR_INDEX> holeIndex;
    for (int i = 0; holes && i < holeCount; ++i) holeIndex.emplace_back(holes[i]);
    auto inRegion = [&](double x, double y) {
        if (edges.On(x, y)) return true;
        if (outerIndex.Position(x, y) < 0) return false;
        for (const CONTOUR_INDEX& h : holeIndex)
            if (!h.Empty() && h.Position(x, y) > 0) return false;
        return true;
    };
    // Samples the inside of a-b less than one unit apart: a length of 2.5 gives n = 4 and tests at
    // its quarter points. Above a length of 1e5 the number of samples stays capped and they grow
    // further apart.
    auto staysIn = [&](const STITCH_PT& a, const STITCH_PT& b) {
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (!std::isfinite(len)) return false;
        const int n = (int)std::min(1e5, std::ceil(len / 1.0)) + 1;
        for (int k = 1; k < n; ++k)
            if (!inRegion(a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n)) return false;
        return true;
    };
    auto cell = [](double v) { return (long long)std::floor(v / kReach); };
    // Holds the kept points, the last one included, so a point can also be left out for being
    // close to the one before it.
    std::unordered_map<unsigned long long, std::vector<std::pair<double, double>>> sewn;
    auto near = [&](const STITCH_PT& s) {
        if (!usable(s.x, s.y)) return false;
        for (long long cx = cell(s.x) - 1; cx <= cell(s.x) + 1; ++cx)
            for (long long cy = cell(s.y) - 1; cy <= cell(s.y) + 1; ++cy) {
                const auto it = sewn.find(key(cx, cy));
                if (it == sewn.end()) continue;
                for (const auto& [x, y] : it->second)
                    if (std::hypot(x - s.x, y - s.y) < kReach) return true;
            }
        return false;
    };
    std::vector<STITCH_PT> kept;
    std::vector<char> joined;  // points were left out before the kept point
    kept.reserve(run.size());
    bool skipped = false;
    for (size_t i = 0; i < run.size(); ++i) {
        const STITCH_PT& s = run[i];
        // The first and last points stay, so kept.back() is there when needed. The tests start
        // from it, not from run[i - 1], which may have been left out. Sampling the new stitch
        // costs the most and comes last.
        if (i > 0 && i + 1 < run.size() && along(kept.back(), s) && along(s, run[i + 1]) && near(s) &&
            OffStraight(s, kept.back(), run[i + 1]) <= kReach && staysIn(kept.back(), run[i + 1])) {
            skipped = true;
            continue;
        }
        kept.push_back(s);
        joined.push_back(skipped);
        skipped = false;
        if (usable(s.x, s.y)) sewn[key(cell(s.x), cell(s.y))].push_back({s.x, s.y});
    }
    // Both passes only drop stitches, so an equal count means nothing changed.
    if (kept.size() + before == (size_t)stitches.GetCount()) return;
    while ((size_t)stitches.GetCount() > before) stitches.RemoveTail();
    // A joined stretch over step is cut into pieces of at most step, its cuts moved from one such
    // stretch to the next: equal pieces would put every run over one stretch on the same points.
    int stretch = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0 && joined[i] && step > 0) {
            const STITCH_PT& a = kept[i - 1];
            const STITCH_PT& b = kept[i];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            if (len > step && std::isfinite(len) && len / step < 1e5) {
                const double n = std::ceil(len / step);
                // shift runs from 0.25 to below 0.75, so the first and last pieces stay shorter
                // than len / n. For len 10, step 4 and the first such stretch, n is 3, shift
                // 0.559, and the cuts fall at 1.86, 5.20 and 8.53.
                const double shift = 0.25 + 0.5 * std::fmod(0.6180339887 * ++stretch, 1.0);
                for (double k = 0; k < n; k += 1) {
                    STITCH_PT c = b;
                    const double t = (k + shift) / n;
                    c.x = a.x + (b.x - a.x) * t;
                    c.y = a.y + (b.y - a.y) * t;
                    stitches.AddTail(c);
                }
            }
        }
        stitches.AddTail(kept[i]);
    }
}

}  // namespace plorwin
