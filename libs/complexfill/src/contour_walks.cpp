#include "contour_walks.h"

#include <cmath>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "scanlines.h"

namespace plorwin {

namespace {
constexpr double kEps = 1e-6;
double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool AtTarget(const tagSunkenPoint& p, double x, double y) {
    return std::fabs(p.x - x) <= kEps && std::fabs(p.y - y) <= kEps;
}
}  // namespace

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

void g_CopyContourFromNode(const LINKLIST& contour, LINKNODE* start, LINKLIST& out) {
    if (!start) return;
    for (LINKNODE* n = start; n; n = n->Next) out.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
    for (LINKNODE* n = contour.Head; n; n = n->Next) {
        out.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
        if (n == start) break;
    }
}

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
    if (!(total > kEps) || !std::isfinite(total)) return;
    const double a = place(from), b = place(to);
    auto ahead = [&](double x, double y) {  // how far y lies after x along the contour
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

void g_PrepareContours(LINKLIST& outer, LINKLIST* holes, double m, int holeCount) {
    if (!outer.Head) return;
    g_RemoveCutPoints(outer);
    g_DensifyPointList(outer, m);
    for (int i = 0; holes && i < holeCount; ++i) {
        g_RemoveCutPoints(holes[i]);
        g_DensifyPointList(holes[i], m);
    }
}

}  // namespace plorwin
