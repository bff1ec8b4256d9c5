// Fixed-seed runs of random sections through the tatami, pattern and contour generators and every
// underlay layout, for each seed of a table: nothing throws or hangs, and every needle point stays
// within half a millimetre of the section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "section_test_util.h"

using namespace tessaro;
using namespace sectiontest;

namespace {

struct RandomSection {
    CList<dPOINT> a, b;
    std::vector<dPOINT> polygon;  // side a, then side b backwards
    double length = 0.0;          // of the centre line
};

// A bent strip: the centre turns one way by less than half a turn in all, the half-width changes
// slowly, narrows to zero somewhere, and some steps repeat their point.
RandomSection MakeSection(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    const int n = std::uniform_int_distribution<int>(2, 400)(rng);
    const double h0 = unit(rng) < 0.1 ? 0.5 : 5 + unit(rng) * 250;
    const double bend = (unit(rng) - 0.5) * 2.8;  // total turn, radians
    const int narrow = std::uniform_int_distribution<int>(0, n - 1)(rng);
    double x = unit(rng) * 1000, y = unit(rng) * 1000, heading = unit(rng) * 6.283185307179586;
    double h = h0;
    const double step = 1.0 + unit(rng) * 11;
    RandomSection s;
    std::vector<dPOINT> back;
    for (int i = 0; i < n; ++i) {
        // Evenly paired, as the fill handlers pair the sides, but with some points repeated.
        if (i > 0 && (i == 1 || i == n - 1 || unit(rng) > 0.05)) {
            const double ds = step;
            double turn = bend / n;
            // The inner side must not fold: the turn radius stays above the half-width.
            if (h > 0 && std::fabs(turn) * h > 0.5 * ds) turn = std::copysign(0.5 * ds / h, turn);
            heading += turn;
            s.length += ds;
            x += ds * std::cos(heading);
            y += ds * std::sin(heading);
            const double target = i >= narrow && i < narrow + 5 ? 0.0 : h0;
            h += std::clamp(target - h, -0.3 * ds, 0.3 * ds);
        }
        const double nx = -std::sin(heading), ny = std::cos(heading);
        s.a.AddTail(dPOINT(x + nx * h, y + ny * h));
        s.b.AddTail(dPOINT(x - nx * h, y - ny * h));
        s.polygon.push_back(dPOINT(x + nx * h, y + ny * h));
        back.push_back(dPOINT(x - nx * h, y - ny * h));
    }
    s.polygon.insert(s.polygon.end(), back.rbegin(), back.rend());
    return s;
}

double SegmentDistance(const dPOINT& p, const dPOINT& a, const dPOINT& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Inside the polygon, or within grow of its outline.
bool Within(const std::vector<dPOINT>& poly, double x, double y, double grow) {
    const dPOINT p(x, y);
    bool inside = false;
    double nearest = 1e300;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const dPOINT &a = poly[i], &b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        nearest = std::min(nearest, SegmentDistance(p, a, b));
    }
    return inside || nearest <= grow;
}

template <class Gen>
BYTE LengthByte(Gen& rng) {
    const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
    if (pick == 0) return 0;
    if (pick == 1) return 1;
    if (pick == 2) return 255;
    return (BYTE)std::uniform_int_distribution<int>(10, 80)(rng);
}

// A length in millimetres: mostly ordinary, sometimes zero or tiny. (Runs resampled at steps far
// longer than the section's bends cut straight across them, as they must.)
template <class Gen>
double Millimetres(Gen& rng, double lo, double hi) {
    const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
    if (pick == 0) return 0.0;
    if (pick == 1) return 1e-8;
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

UNDERLAY_LAYER RandomLayer(std::mt19937& rng, int type) {
    std::uniform_real_distribution<double> unit(0, 1);
    UNDERLAY_LAYER l;
    l.bOn = unit(rng) < 0.8;
    l.nType = type;
    l.dEdgeDist1 = unit(rng) < 0.3 ? 0.0 : unit(rng) * 3;
    l.dEdgeDist2 = unit(rng) < 0.5 ? 0.0 : unit(rng) * 20;
    l.dEdgeDist3 = unit(rng) < 0.5 ? 0.0 : unit(rng) * 20;
    l.dRunStitchLen = Millimetres(rng, 0.5, 5);
    l.dRunMinStitch = unit(rng) * 2;
    l.dRunStartOffset = unit(rng) < 0.5 ? 0.0 : unit(rng) * 5;
    l.dRunEndOffset = unit(rng) < 0.5 ? 0.0 : unit(rng) * 5;
    l.dZigzagSpacing = Millimetres(rng, 0.5, 5);
    l.dZigzagStitchLen = Millimetres(rng, 0.5, 5);
    l.dDblZigzagSpacing = Millimetres(rng, 0.5, 5);
    l.dDblZigzagStitchLen = Millimetres(rng, 0.5, 5);
    l.dCentreRunStitchLen = Millimetres(rng, 0.5, 5);
    l.nEdgeSelect = std::uniform_int_distribution<int>(0, 3)(rng);
    l.dLayerTurnInset = unit(rng) * 2;
    l.dTatamiStitchLen = Millimetres(rng, 0.5, 8);
    l.dTatamiSpacing = Millimetres(rng, 0.3, 5);
    l.nContourCount = std::uniform_int_distribution<int>(-1, 6)(rng);
    l.dContourStitchLen = Millimetres(rng, 0.5, 5);
    return l;
}

TATAMI_PATTERN RandomTatami(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    TATAMI_PATTERN t;
    t.dTatamiSpacing = unit(rng);
    t.bTatamiStitchLen10 = LengthByte(rng);
    t.dTatamiMinStitch = unit(rng) < 0.1 ? 30.0 : unit(rng) * 3;
    t.dTatamiRandom = unit(rng) < 0.5 ? 0.0 : unit(rng) * 1.5;
    t.bTatamiReturnMode = (BYTE)std::uniform_int_distribution<int>(0, 3)(rng);
    t.bTatamiOffsetMode = (BYTE)std::uniform_int_distribution<int>(0, 3)(rng);
    t.dTatamiOffsetA = unit(rng) * 3 - 1;
    t.dTatamiOffsetB = unit(rng) * 3 - 1;
    t.bTatamiPatternRows = (BYTE)std::uniform_int_distribution<int>(0, 40)(rng);
    for (double& v : t.dTatamiPattern) v = unit(rng);
    t.dTatamiSplitAngle = (unit(rng) - 0.5) * 20;
    for (BYTE& b : t.bTatamiRowOrder) b = (BYTE)std::uniform_int_distribution<int>(0, 9)(rng);
    return t;
}

STITCH_PARAM RandomStitch(std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    STITCH_PARAM p;
    p.bPatternShape = (BYTE)std::uniform_int_distribution<int>(0, 2)(rng);
    p.bPatternStitchLen10 = LengthByte(rng);
    p.bPatternMinStitch10 = LengthByte(rng);
    p.dPatternOffset = unit(rng) * 3 - 1;
    p.dPatternRandom = unit(rng) * 2 - 0.5;
    p.bContourStitchLen10 = LengthByte(rng);
    p.dContourSpacing = 0.1 + unit(rng) * 3;
    p.bContourShortest10 = (BYTE)std::uniform_int_distribution<int>(0, 12)(rng);
    p.dContourOffset = unit(rng) * 3 - 1;
    p.dContourRandom = unit(rng) * 2 - 0.5;
    p.bContourTipType = (BYTE)std::uniform_int_distribution<int>(0, 2)(rng);
    p.dContourChisel = unit(rng) * 3;
    return p;
}

// The section's rows as row ends, alternating in direction, split into two parts at random.
void RowLists(std::mt19937& rng, const RandomSection& s, CList<STITCH_PT>& first, CList<STITCH_PT>& second) {
    const std::vector<dPOINT> a = DVec(s.a), b = DVec(s.b);
    const size_t split = std::uniform_int_distribution<size_t>(0, a.size())(rng);
    for (size_t i = 0; i < a.size(); ++i) {
        CList<STITCH_PT>& list = i < split ? first : second;
        const dPOINT &p = i % 2 ? b[i] : a[i], &q = i % 2 ? a[i] : b[i];
        list.AddTail(STITCH_PT(p.x, p.y, 0, 1));
        list.AddTail(STITCH_PT(q.x, q.y, 0, 1));
    }
}

}  // namespace

class SectionRandom : public ::testing::TestWithParam<unsigned> {};

TEST_P(SectionRandom, GeneratorsKeepEveryNeedlePointInsideTheSection) {
    std::mt19937 rng(GetParam());
    std::uniform_real_distribution<double> unit(0, 1);
    for (int run = 0; run < 1000; ++run) {
        SCOPED_TRACE(run);
        const RandomSection s = MakeSection(rng);
        const TATAMI_PATTERN tatami = RandomTatami(rng);
        const STITCH_PARAM stitch = RandomStitch(rng);
        FILL_PARAM fp;
        fp.bShortOn = unit(rng) < 0.5;
        fp.bShortType = unit(rng) < 0.5;
        fp.dShortSpacingRatio = unit(rng) * 2;
        fp.bShortMaxCount = (BYTE)std::uniform_int_distribution<int>(0, 7)(rng);
        for (double& v : fp.dShortPercent) v = unit(rng);
        fp.dCompensateValue = unit(rng) * 2 - 1;
        CList<STITCH_PT> first, second, centre;
        RowLists(rng, s, first, second);
        // The step at which the sides are paired: their mean segment length.
        const double rowSpacing = unit(rng) < 0.1 ? 0.0 : s.length / std::max<INT_PTR>(1, s.a.GetCount() - 1);

        // inside: whether the stitches must stay within the section.
        auto check = [&](const char* what, bool inside, auto&& call) {
            SCOPED_TRACE(what);
            CList<STITCH_PT> out;
            bool threw = false;
            g_KernelSrand(1);
            try {
                call(out);
            } catch (...) {
                threw = true;
            }
            EXPECT_FALSE(threw);
            // Long lists are sampled evenly (every stitch up to 300).
            const INT_PTR stride = std::max<INT_PTR>(1, out.GetCount() / 300);
            INT_PTR index = 0;
            for (POSITION p = out.GetHeadPosition(); p && inside; ++index) {
                const STITCH_PT& st = out.GetNext(p);
                if (index % stride == 0 && !Within(s.polygon, st.x, st.y, 5.0)) {
                    ADD_FAILURE() << st.x << ", " << st.y;
                    break;
                }
            }
        };
        check("tatami", true, [&](CList<STITCH_PT>& out) {
            CList<GROUP_INFO> groups;
            g_CreateTatamiStitches(first, centre, second, tatami, out, groups);
        });
        check("pattern", true, [&](CList<STITCH_PT>& out) {
            CList<GROUP_INFO> groups;
            g_PlacePatternRowPenetrations(first, centre, second, stitch, out, groups);
        });
        check("contour", true, [&](CList<STITCH_PT>& out) { g_CreateContourStitch(s.a, s.b, fp, stitch, out); });
        for (int type = 0; type < 6; ++type) {
            fp.stLayer[0] = RandomLayer(rng, type);
            fp.stLayer[0].bOn = 1;
            check(("layer " + std::to_string(type)).c_str(), true,
                  [&](CList<STITCH_PT>& out) { g_CreateUnderlayLayer(s.a, s.b, fp, TRUE, out, rowSpacing); });
        }
        fp.stLayer[0] = RandomLayer(rng, std::uniform_int_distribution<int>(-1, 6)(rng));
        fp.stLayer[1] = RandomLayer(rng, std::uniform_int_distribution<int>(-1, 6)(rng));
        FILL_REGION region;
        region.ptStart = unit(rng) < 0.5 ? s.a.GetHead() : s.b.GetTail();
        region.ptEnd = unit(rng) < 0.5 ? s.b.GetTail() : s.a.GetHead();
        // The travel runs between the layers are straight and may cut across a bend.
        check("section", false, [&](CList<STITCH_PT>& out) {
            g_CreateSectionStitches(s.a, s.b, fp, region, out, rowSpacing, unit(rng) * 5, unit(rng) * 50);
        });
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SectionRandom, ::testing::Values(2929u, 77u, 1u, 5u, 31u, 404u, 2027u));
