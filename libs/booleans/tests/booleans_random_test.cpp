// Seeded random outline pairs through the weld and intersect exports: nothing fails beyond the
// engine's own refusals (touching outlines give no result), and the areas stay plausible.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "zizodiviva/booleans.h"

namespace {

typedef CTypedPtrList<CObList, CComplexline*> OutList;
typedef void (*Export)(CList<CTPoint, CTPoint>&, int, CList<CTPoint, CTPoint>&, int, OutList&);

// A star-shaped ring, counter-clockwise with y up, around (cx, cy): the angles keep below pi apart,
// so the ring is simple and holds its centre.
std::vector<CTPoint> Star(std::mt19937& rng, int cx, int cy, int rMin, int rMax, int n) {
    std::uniform_real_distribution<double> jit(0.0, 0.4), rad(rMin, rMax);
    std::vector<CTPoint> p;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * M_PI * (k + jit(rng)) / n;
        const double r = rad(rng);
        const CTPoint q(cx + (int)std::lround(r * std::cos(t)), cy + (int)std::lround(r * std::sin(t)));
        if (p.empty() || q.x != p.back().x || q.y != p.back().y) p.push_back(q);
    }
    return p;
}

double Area(const std::vector<CTPoint>& p) {
    double s = 0;
    for (size_t k = 0; k < p.size(); ++k) {
        const CTPoint& a = p[k];
        const CTPoint& b = p[(k + 1) % p.size()];
        s += (double)a.x * b.y - (double)b.x * a.y;
    }
    return s / 2;
}

CList<CTPoint, CTPoint> ToList(const std::vector<CTPoint>& p) {
    CList<CTPoint, CTPoint> l;
    for (const CTPoint& q : p) l.AddTail(q);
    return l;
}

// Signed area of the closed results (holes run the other way round); -1 when there is none.
double ResultArea(Export fn, const std::vector<CTPoint>& a, const std::vector<CTPoint>& b, int* outlines) {
    CList<CTPoint, CTPoint> la = ToList(a), lb = ToList(b);
    OutList out;
    fn(la, 1, lb, 1, out);
    *outlines = (int)out.GetCount();
    double s = 0;
    POSITION pos = out.GetHeadPosition();
    while (pos) {
        CComplexline* c = out.GetNext(pos);
        EXPECT_EQ(c->m_bClosed, 1);
        std::vector<CTPoint> pts;
        POSITION p2 = c->m_listPoint.GetHeadPosition();
        while (p2) pts.push_back(c->m_listPoint.GetNext(p2));
        s += Area(pts);
        delete c;
    }
    return s;
}

}  // namespace

TEST(ShapeBooleansRandom, WeldAndIntersectAreas) {
    std::mt19937 rng(20261214);
    std::uniform_int_distribution<int> off(-60000, 60000), cnt(3, 24);
    int compared = 0, refused = 0;
    for (int k = 0; k < 3000; ++k) {
        const std::vector<CTPoint> a = Star(rng, 0, 0, 20000, 80000, cnt(rng));
        const int cx = off(rng), cy = off(rng);
        const std::vector<CTPoint> b = Star(rng, cx, cy, 20000, 80000, cnt(rng));
        if (a.size() < 3 || b.size() < 3) continue;
        const double areaA = Area(a), areaB = Area(b);
        // Rounding the crossings to design units moves each by at most half a unit.
        const double slack = 2.0 * (double)(a.size() + b.size()) * 80000.0;
        int nw = 0, ni = 0;
        const double weld = ResultArea(g_ShapeWeld, a, b, &nw);
        const double inter = ResultArea(g_ShapeIntersect, a, b, &ni);
        if (nw == 0) {
            ++refused;  // touching or collinear edges: the engine's own refusal
            continue;
        }
        ++compared;
        EXPECT_GE(weld, std::max(areaA, areaB) - slack) << "pair " << k;
        EXPECT_LE(weld, areaA + areaB + slack) << "pair " << k;
        EXPECT_LE(inter, std::min(areaA, areaB) + slack) << "pair " << k;
        EXPECT_GE(inter, -slack) << "pair " << k;
        // Inclusion-exclusion holds whenever both traced.
        if (ni > 0) {
            EXPECT_NEAR(weld + inter, areaA + areaB, slack) << "pair " << k;
        }
    }
    EXPECT_GT(compared, 2500);
    (void)refused;
}

TEST(ShapeBooleansRandom, CoarseGridOutlinesNeverBreak) {
    // Few coordinates, so that vertices, edges and crossings coincide often; every export and
    // every set-up must come back with well-formed results.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> c(0, 6), n(1, 7), flag(0, 1);
    const Export all[] = {g_ShapeWeld,      g_ShapeFlatten,   g_ShapeIntersect, g_ShapeExclude,
                          g_ShapeFrontBack, g_ShapeBackFront, g_ShapeDivide,    g_ShapeCombine};
    for (int k = 0; k < 3000; ++k) {
        std::vector<CTPoint> a, b;
        for (int i = n(rng); i > 0; --i) a.push_back(CTPoint(c(rng) * 1000, c(rng) * 1000));
        for (int i = n(rng); i > 0; --i) b.push_back(CTPoint(c(rng) * 1000, c(rng) * 1000));
        const int ca = flag(rng), cb = flag(rng);
        for (Export fn : all) {
            CList<CTPoint, CTPoint> la = ToList(a), lb = ToList(b);
            OutList out;
            fn(la, ca, lb, cb, out);
            while (!out.IsEmpty()) {
                CComplexline* r = out.RemoveHead();
                EXPECT_GT(r->m_listPoint.GetCount(), 0);
                POSITION pos = r->m_listPoint.GetHeadPosition();
                while (pos) {
                    const CTPoint& p = r->m_listPoint.GetNext(pos);
                    ASSERT_TRUE(p.x >= 0 && p.x <= 6000 && p.y >= 0 && p.y <= 6000) << "pair " << k;
                }
                delete r;
            }
        }
    }
}
