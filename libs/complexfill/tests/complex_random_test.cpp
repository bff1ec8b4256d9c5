// Seeded random stars and rings with holes filled with tatami through the export, over the
// direction, return modes, offset styles, random fraction and underlay: every needle point
// must stay within the outlines grown by 0.5 mm. Travel runs (type 1 after resampling) follow a
// curve fitted through their points, which rounds sharp contour corners: they get 1 mm. So do
// the underlay's tatami rows: 1.5 mm apart, their turns cut across the star's sharp notches.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fixed_tatami_seed.h"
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
    const plorwin_test::FixedTatamiSeed seed;  // a failing shape fails again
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

// ---- the row-region fills ------------------------------------------------------------------------
// Toothbrush, pattern repeat split, towel, simple towel and one-way tatami on the same shapes:
// needle points within the outlines grown by 0.1 mm (row ends of the tatami-like fills 0.5 mm),
// and the same output on a second run and from four threads at once.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "fendral/libraryfiles.h"

namespace {

struct RowFillCase {
    int type;
    int style;         // tatami offset style in return mode 2
    double spacing;    // row spacing in design units, for the connector allowance
};

RowFillCase RowFillOf(int shape) {
    switch (shape % 5) {
    case 0: return {5, 0, 500};
    case 1: return {10, 0, 200};
    case 2: return {13, 0, 2000};
    case 3: return {14, 0, 1600};
    default: return {3, (shape / 5) % 4, 200};
    }
}

std::vector<CStitchPos> RunRowFill(const Poly& outer, const Poly& hole, const RowFillCase& c, double angle) {
    CTypedPtrList<CObList, CComplexline*> lines;
    lines.AddTail(Line(outer, 0));
    lines.AddTail(Line(hole, 1));
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType fill;
    fill.m_nStitchType = c.type;
    fill.m_Tatami.m_nReturnKind = 2;
    fill.m_Tatami.m_nOffsetMode = (BYTE)c.style;
    fill.m_Tatami.m_nRandomFactor = c.style == 3 ? 30 : 0;
    fill.m_Texture.m_nPatternMode = 1;
    CStitchEffect effect;
    CStitchConnectType connect;
    const CTPoint d0(0, 0), d1((int)(10000 * std::cos(angle)), (int)(10000 * std::sin(angle)));
    CList<CStitchPos, CStitchPos> out;
    const int result =
        g_CreateComplexStitch(lines, d0, d1, splits, CTPoint(-30000, -30000), CTPoint(30000, 30000), fill, effect,
                              connect, out);
    while (!lines.IsEmpty()) delete lines.RemoveHead();
    EXPECT_EQ(result, 1);
    std::vector<CStitchPos> v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    return v;
}

class PatternFolder {
public:
    PatternFolder() {
        m_root = std::filesystem::temp_directory_path() / ("plorwin_rowfill_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "pattern");
        AfxSetProgramFolderOverride(CString::FromUtf8(m_root.string()));
        CTypedPtrList<CObList, CDefinedSplit*> pattern;
        auto* diamond = new CDefinedSplit;
        for (CTPoint p : {CTPoint(0, 500), CTPoint(500, 0), CTPoint(1000, 500), CTPoint(500, 1000)})
            diamond->m_listPoint.AddTail(p);
        diamond->m_bClosed = 1;
        pattern.AddTail(diamond);
        g_CreatePatternFile(pattern, L"Arrow");
        while (!pattern.IsEmpty()) delete pattern.RemoveHead();
    }
    ~PatternFolder() {
        AfxSetProgramFolderOverride(CString());
        std::filesystem::remove_all(m_root);
    }

private:
    std::filesystem::path m_root;
};

}  // namespace

TEST(ComplexRandom, RowFillsStayInsideAndRepeat) {
    const plorwin_test::FixedTatamiSeed seed;
    PatternFolder folder;
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> pick(0, 1 << 30);
    struct Shape {
        Poly outer, hole;
        double angle;
    };
    std::vector<Shape> kept;  // a sample for the repeat and thread checks
    for (int shape = 0; shape < 1000; ++shape) {
        Shape s;
        if (shape % 2 == 1) {
            s.outer = Star(rng, 0, 0, 30000, 28000, 18);
            s.hole = Star(rng, 2000, -1000, 12000, 10000, 7);
        } else {
            s.outer = Star(rng, 0, 0, 30000, 12000, 3 + pick(rng) % 6);
            s.hole = Star(rng, 0, 0, 4000, 3000, 5);
        }
        s.angle = (pick(rng) % 360) * 3.141592653589793 / 180;
        const RowFillCase c = RowFillOf(shape);
        const std::vector<CStitchPos> v = RunRowFill(s.outer, s.hole, c, s.angle);
        EXPECT_FALSE(v.empty()) << shape;
        int outside = 0;
        for (const CStitchPos& p : v) {
            const double toOuter = EdgeDist(p.x, p.y, s.outer), toHole = EdgeDist(p.x, p.y, s.hole);
            // The tatami-like rows end on the outline as the tatami test allows (0.5 mm).
            const double grow = (c.type == 3 || c.type == 10) ? 500 : 100;
            const bool inOuter = Inside(p.x, p.y, s.outer) || toOuter <= grow;
            const bool inHole = Inside(p.x, p.y, s.hole) && toHole > grow;
            if (inOuter && !inHole) continue;
            // Straight connectors may cut a corner by up to a row spacing, travel runs (type 1
            // after the curve fit of the resampling) by a millimetre more; jumps go anywhere.
            const double allowance = c.spacing + (p.nStitchType == 1 ? 1000 : 100);
            if (p.nStitchKind != 1 || std::min(toOuter, toHole) <= allowance) continue;
            if (++outside <= 3)
                ADD_FAILURE() << "shape " << shape << " type " << c.type << " style " << c.style << " point " << p.x
                              << "," << p.y << " dist " << toOuter << "/" << toHole << " t" << (int)p.nStitchType;
        }
        EXPECT_EQ(outside, 0) << "shape " << shape;
        if (shape % 100 < 5) kept.push_back(s);
    }

    // The same output on a second run and from four threads at once.
    std::vector<std::vector<CStitchPos>> first;
    for (size_t i = 0; i < kept.size(); ++i) first.push_back(RunRowFill(kept[i].outer, kept[i].hole, RowFillOf((int)i), kept[i].angle));
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(first[i] == RunRowFill(kept[i].outer, kept[i].hole, RowFillOf((int)i), kept[i].angle)) << i;
    std::vector<std::vector<std::vector<CStitchPos>>> byThread(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (size_t i = 0; i < kept.size(); ++i)
                byThread[t].push_back(RunRowFill(kept[i].outer, kept[i].hole, RowFillOf((int)i), kept[i].angle));
        });
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < 4; ++t)
        for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(byThread[t][i] == first[i]) << t << " " << i;
}
