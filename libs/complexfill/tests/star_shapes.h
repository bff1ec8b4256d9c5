// Seeded stars and rings as outline records, and the distance of a needle point from them, for
// the export tests of the row fills.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "plorwin/complexfill.h"

namespace plorwin_test {

struct Polygon {
    std::vector<CTPoint> pts;

    bool Contains(double px, double py) const {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const CTPoint& a = pts[i];
            const CTPoint& b = pts[j];
            if ((a.y > py) != (b.y > py) && px < (double)(b.x - a.x) * (py - a.y) / (double)(b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    }
    double EdgeDistance(double px, double py) const {
        double best = 1e300;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const CTPoint& a = pts[j];
            const CTPoint& b = pts[i];
            const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
            const double t = std::clamp(l2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / l2 : 0.0, 0.0, 1.0);
            best = std::min(best, std::hypot(px - a.x - t * dx, py - a.y - t * dy));
        }
        return best;
    }
    // Inside the outer outline grown by tolerance and outside the hole shrunk by it.
    static bool InRegion(double px, double py, const Polygon& outer, const Polygon& hole, double tolerance) {
        const bool inOuter = outer.Contains(px, py) || outer.EdgeDistance(px, py) <= tolerance;
        const bool inHole = hole.Contains(px, py) && hole.EdgeDistance(px, py) > tolerance;
        return inOuter && !inHole;
    }
};

inline Polygon Star(std::mt19937& rng, double cx, double cy, double r0, double r1, int n) {
    std::uniform_real_distribution<double> jitter(0.85, 1.15);
    Polygon p;
    for (int i = 0; i < 2 * n; ++i) {
        const double a = i * 3.141592653589793 / n;
        const double r = (i % 2 ? r1 : r0) * jitter(rng);
        p.pts.emplace_back((int)(cx + r * std::cos(a)), (int)(cy + r * std::sin(a)));
    }
    return p;
}

inline Polygon Rectangle(int x0, int y0, int x1, int y1) {
    Polygon p;
    p.pts = {CTPoint(x0, y0), CTPoint(x1, y0), CTPoint(x1, y1), CTPoint(x0, y1)};
    return p;
}

// A closed outline record of the polygon; the caller deletes it.
inline CComplexline* Outline(const Polygon& p, BYTE hole) {
    auto* l = new CComplexline;
    for (const CTPoint& t : p.pts) l->m_listPoint.AddTail(t);
    l->m_listPoint.AddTail(p.pts.front());
    l->m_bHole = hole;
    l->RecalcBoundRect();
    return l;
}

// The outline records of one call, freed with it.
struct Outlines : CTypedPtrList<CObList, CComplexline*> {
    ~Outlines() {
        while (!IsEmpty()) delete RemoveHead();
    }
};

}  // namespace plorwin_test
