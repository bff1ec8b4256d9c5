// A fill region over one point list, built contour by contour, for the decomposition tests.
#pragma once

#include <cmath>
#include <initializer_list>
#include <vector>

#include "common/stitchrec.h"
#include "kernel_records.h"

namespace plorwin_test {

struct RegionFixture {
    CList<dPOINT> points;
    FILL_REGION region;

    // kind 0 outer, 1 hole, 2 direction line
    void Contour(const std::vector<dPOINT>& pts, BYTE kind) {
        POSITION first = nullptr, last = nullptr;
        for (const dPOINT& p : pts) {
            last = points.AddTail(p);
            if (!first) first = last;
        }
        GROUP_INFO g;
        g.First = first;
        g.Last = last;
        g.bGroupFlag = kind == 2 ? 0 : 1;
        g.bGroupKind = kind;
        region.lstContours.AddTail(g);
    }
    void Rect(double x0, double y0, double x1, double y1, BYTE kind) {
        Contour({dPOINT(x0, y0), dPOINT(x1, y0), dPOINT(x1, y1), dPOINT(x0, y1)}, kind);
    }
    void Direction(double x0, double y0, double x1, double y1) { Contour({dPOINT(x0, y0), dPOINT(x1, y1)}, 2); }
};

// Distance of p to the closed polyline of a contour list.
inline double DistanceToContour(const plorwin::tagSunkenPoint& p, const plorwin::LINKLIST& contour) {
    double best = 1e300;
    for (plorwin::LINKNODE* n = contour.Head; n; n = n->Next) {
        const plorwin::tagSunkenPoint& a = *plorwin::PointOf(n);
        const plorwin::tagSunkenPoint& b = *plorwin::PointOf(n->Next ? n->Next : contour.Head);
        double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        best = std::fmin(best, std::hypot(p.x - a.x - dx * t, p.y - a.y - dy * t));
    }
    return best;
}

}  // namespace plorwin_test
