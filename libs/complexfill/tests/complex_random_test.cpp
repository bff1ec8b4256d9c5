// Seeded random stars and rings with holes filled with tatami through the export, over the
// direction, return modes, offset styles, random fraction and underlay: every needle point
// must stay within the outlines grown by 0.5 mm. Travel runs (type 1 after resampling) follow a
// curve fitted through their points, which rounds sharp contour corners: they get 1 mm. So do
// the underlay's tatami rows: 1.5 mm apart, their turns cut across the star's sharp notches.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "plorwin/complexfill.h"

namespace {

struct Poly {
    std::vector<CTPoint> pts;
};

double SegDist(double px, double py, const CTPoint& a, const CTPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

bool Inside(double px, double py, const Poly& p) {
    bool in = false;
    for (size_t i = 0, j = p.pts.size() - 1; i < p.pts.size(); j = i++) {
        const CTPoint& a = p.pts[i];
        const CTPoint& b = p.pts[j];
        if ((a.y > py) != (b.y > py) && px < (double)(b.x - a.x) * (py - a.y) / (double)(b.y - a.y) + a.x) in = !in;
    }
    return in;
}

double EdgeDist(double px, double py, const Poly& p) {
    double best = 1e300;
    for (size_t i = 0, j = p.pts.size() - 1; i < p.pts.size(); j = i++) best = std::min(best, SegDist(px, py, p.pts[j], p.pts[i]));
    return best;
}

Poly Star(std::mt19937& rng, double cx, double cy, double r0, double r1, int n) {
    std::uniform_real_distribution<double> jitter(0.85, 1.15);
    Poly p;
    for (int i = 0; i < 2 * n; ++i) {
        const double a = i * 3.141592653589793 / n;
        const double r = (i % 2 ? r1 : r0) * jitter(rng);
        p.pts.emplace_back((int)(cx + r * std::cos(a)), (int)(cy + r * std::sin(a)));
    }
    return p;
}

CComplexline* Line(const Poly& p, BYTE hole) {
    auto* l = new CComplexline;
    for (const CTPoint& t : p.pts) l->m_listPoint.AddTail(t);
    l->m_listPoint.AddTail(p.pts.front());
    l->m_bHole = hole;
    l->RecalcBoundRect();
    return l;
}

}  // namespace

TEST(ComplexRandom, TatamiStaysInsideStarsAndRings) {
    std::mt19937 rng(20261214);
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    for (int shape = 0; shape < 1000; ++shape) {
        const bool ring = shape % 2 == 1;
        Poly outer, hole;
        if (ring) {
            outer = Star(rng, 0, 0, 30000, 28000, 18);
            hole = Star(rng, 2000, -1000, 12000, 10000, 7);
        } else {
            outer = Star(rng, 0, 0, 30000, 12000, 3 + pick(rng) % 6);
            hole = Star(rng, 0, 0, 4000, 3000, 5);
        }
        CTypedPtrList<CObList, CComplexline*> lines;
        lines.AddTail(Line(outer, 0));
        lines.AddTail(Line(hole, 1));
        CTypedPtrList<CObList, CDefinedSplit*> splits;
        CStitchFillType fill;
        fill.m_nStitchType = 3;
        fill.m_Tatami.m_nReturnKind = (BYTE)(pick(rng) % 2);
        fill.m_Tatami.m_nOffsetMode = (BYTE)(pick(rng) % 4);
        fill.m_Tatami.m_nRandomFactor = pick(rng) % 3 == 0 ? 0 : pick(rng) % 101;
        fill.m_Tatami.m_nSpacing = 30 + pick(rng) % 60;
        fill.m_bUnderAlongEdge = pick(rng) % 2;
        CStitchEffect effect;
        effect.m_nReseed = pick(rng) % 2;
        effect.m_Underlay.m_Layer[0].m_bUse = pick(rng) % 2;
        effect.m_Underlay.m_Layer[0].m_nType = 4;
        CStitchConnectType connect;
        const double a = (pick(rng) % 360) * 3.141592653589793 / 180;
        const CTPoint d0(0, 0), d1((int)(10000 * std::cos(a)), (int)(10000 * std::sin(a)));
        CList<CStitchPos, CStitchPos> out;
        const int result = g_CreateComplexStitch(lines, d0, d1, splits, CTPoint(-30000, -30000),
                                                 CTPoint(30000, 30000), fill, effect, connect, out);
        while (!lines.IsEmpty()) delete lines.RemoveHead();
        ASSERT_EQ(result, 1) << shape;
        EXPECT_FALSE(out.IsEmpty()) << shape;
        int outside = 0;
        for (POSITION p = out.GetHeadPosition(); p;) {
            const CStitchPos& s = out.GetNext(p);
            const double grow = (s.nStitchType == 1 || effect.m_Underlay.m_Layer[0].m_bUse) ? 1000 : 500;
            const bool inOuter = Inside(s.x, s.y, outer) || EdgeDist(s.x, s.y, outer) <= grow;
            const bool inHole = Inside(s.x, s.y, hole) && EdgeDist(s.x, s.y, hole) > grow;
            if (!inOuter || inHole) {
                ++outside;
                ADD_FAILURE() << "shape " << shape << " point " << s.x << "," << s.y << " dist " << EdgeDist(s.x, s.y, outer) << "/" << EdgeDist(s.x, s.y, hole) << " type " << (int)s.nStitchType
                              << " kind " << (int)s.nStitchKind << " return " << (int)fill.m_Tatami.m_nReturnKind
                              << " style " << (int)fill.m_Tatami.m_nOffsetMode << " random "
                              << fill.m_Tatami.m_nRandomFactor << " reseed " << effect.m_nReseed << " underlay "
                              << effect.m_Underlay.m_Layer[0].m_bUse;
            }
        }
        EXPECT_EQ(outside, 0) << "shape " << shape;
    }
}
