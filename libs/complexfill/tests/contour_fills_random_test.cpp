// Random star and ring shapes with up to three holes through the fills that join their rows
// along the contours: nothing may crash or hang, and every needle point stays in the region.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "common/stitchparam.h"
#include "common/stitchrec.h"
#include "grid_fill.h"
#include "motif_fill.h"
#include "region_fixture.h"
#include "scanlines.h"

using namespace plorwin;

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Shape {
    std::vector<dPOINT> outer;
    std::vector<std::vector<dPOINT>> holes;
};

std::vector<dPOINT> Polygon(double cx, double cy, double r0, double r1, int n, double turn, bool star) {
    std::vector<dPOINT> v;
    for (int i = 0; i < n; ++i) {
        const double r = star && i % 2 ? r1 : r0;
        const double a = turn + 2 * kPi * i / n;
        v.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return v;
}

Shape RandomShape(std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0, 1);
    Shape s;
    const bool star = u(rng) < 0.5;
    const double R = 150 + 400 * u(rng);
    s.outer = Polygon(0, 0, R, star ? R * (0.5 + 0.3 * u(rng)) : R, star ? 2 * (4 + int(u(rng) * 4)) : 24,
                      u(rng) * kPi, star);
    const int holes = int(u(rng) * 4);
    // holes on a ring of radius R/2, small enough not to touch each other or the outer contour
    for (int h = 0; h < holes; ++h) {
        const double a = 2 * kPi * h / std::max(holes, 1) + 0.3;
        const double c = holes == 1 ? 0 : R * 0.3;
        const double hr = R * (holes == 1 ? 0.2 : 0.1) * (0.5 + 0.5 * u(rng));
        s.holes.push_back(Polygon(c * std::cos(a), c * std::sin(a), hr, hr, 5 + int(u(rng) * 6), u(rng), false));
    }
    return s;
}

bool Inside(double x, double y, const std::vector<dPOINT>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > y) != (poly[j].y > y) &&
            x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    return in;
}

double DistTo(double x, double y, const std::vector<dPOINT>& poly) {
    double best = 1e300;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double dx = poly[i].x - poly[j].x, dy = poly[i].y - poly[j].y, l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? ((x - poly[j].x) * dx + (y - poly[j].y) * dy) / l2 : 0;
        t = std::fmax(0, std::fmin(1, t));
        best = std::fmin(best, std::hypot(x - poly[j].x - dx * t, y - poly[j].y - dy * t));
    }
    return best;
}

// Inside the region grown by g units.
bool InGrownRegion(const Shape& s, double x, double y, double g = 5) {
    if (!Inside(x, y, s.outer) && DistTo(x, y, s.outer) > g) return false;
    for (const auto& h : s.holes)
        if (Inside(x, y, h) && DistTo(x, y, h) > g) return false;
    return true;
}

TEST(ContourFillsRandom, ThousandShapesStayInside) {
    std::mt19937 rng(3512);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 1000; ++round) {
        const Shape s = RandomShape(rng);
        plorwin_test::RegionFixture f;
        f.Contour(s.outer, 0);
        for (const auto& h : s.holes) f.Contour(h, 1);
        const double a = u(rng) * 2 * kPi;
        f.Direction(0, 0, 10 * std::cos(a), 10 * std::sin(a));
        f.region.bRegionType = 6;
        f.region.ptStart = s.outer[0];
        f.region.ptEnd = s.outer[s.outer.size() / 2];

        FILL_PARAM fp{};
        STITCH_PARAM sp{};
        const int kind = round % 5;  // straight line, grid styles 0 to 2, motif
        sp.GridTwoPasses = kind == 0 ? 0 : 1;
        sp.bGridPointType = BYTE(kind == 0 ? 0 : kind - 1);
        sp.dGridSpacing = round % 37 == 0 ? 0.0 : 0.4 + 3.4 * u(rng);
        sp.bGridStitchLen10 = round % 41 == 0 ? 0 : BYTE(10 + u(rng) * 60);
        sp.dGridAngle2 = u(rng) < 0.2 ? 0.0 : 180 * u(rng);
        CList<STITCH_PT> out;
        if (kind == 4) {
            sp.lstMotifStitches.AddTail(STITCH_PT(0, 0));
            sp.lstMotifStitches.AddTail(STITCH_PT(10, 6));
            sp.lstMotifStitches.AddTail(STITCH_PT(20, 0));
            sp.dMotifWidth = round % 43 == 0 ? 0.0 : 1 + 4 * u(rng);
            sp.dMotifHeight = 1 + 2 * u(rng);
            sp.dMotifSpacingH = round % 37 == 0 ? 0.0 : sp.dMotifWidth;
            sp.dMotifSpacingV = round % 31 == 0 ? 0.0 : sp.dMotifHeight;
            fp.bJumpMaxStitch10 = 121;
            fp.bJumpLength10 = 70;
            g_CreateMotifStitch(f.points, f.region, fp, sp, out);
        } else {
            g_CreateGridLineFill(f.points, f.region, fp, sp, out);
        }
        // Runs along the contours follow them. A turn from one row to the next is a straight
        // stitch, and where a group's rows go on past a notch between them it crosses the notch,
        // by less than one row spacing. The motif's copies are clipped and joined along the
        // contours, so its points lie on or in the region up to rounding.
        const double grown = kind == 4 ? 1.0 : 5 + 10.0 * sp.dGridSpacing;
        for (POSITION p = out.GetHeadPosition(); p;) {
            const STITCH_PT st = out.GetNext(p);
            ASSERT_TRUE(InGrownRegion(s, st.x, st.y, grown)) << "round " << round << " at " << st.x << "," << st.y;
        }
    }
}

}  // namespace
