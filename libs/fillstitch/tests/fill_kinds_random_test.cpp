// Fixed-seed runs of random centre lines, rings and columns through every fill-kind handler with
// random switches: every needle point stays near its shape.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "../src/fill_kinds.h"
#include "fill_test_util.h"

using namespace tessaro;

namespace {

constexpr double kPi = 3.141592653589793;

double SegmentDistance(const dPOINT& p, const dPOINT& a, const dPOINT& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double PolylineDistance(const dPOINT& p, const std::vector<dPOINT>& line) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i) best = std::min(best, SegmentDistance(p, line[i], line[i + 1]));
    return best;
}

bool InsidePolygon(const dPOINT& p, const std::vector<dPOINT>& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const dPOINT &a = poly[i], &b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool InBox(const dPOINT& p, const std::vector<dPOINT>& line, double margin) {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const dPOINT& q : line) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    return p.x >= x0 - margin && p.x <= x1 + margin && p.y >= y0 - margin && p.y <= y1 + margin;
}

// A walk of 3 to 6 legs. Turns either keep an inner angle of at least 35 degrees or fold back
// into a spike under 14 degrees: between those a mitred joint reaches past twice the width. The
// walks of two-edge columns turn by at most 45 degrees, so that their edges do not cross.
std::vector<dPOINT> RandomLine(std::mt19937& rng, bool closed, bool gentle = false) {
    std::uniform_real_distribution<double> leg(40, 250), unit(0, 1);
    const int legs = std::uniform_int_distribution<int>(closed ? 3 : 1, 6)(rng);
    std::vector<dPOINT> pts{dPOINT(0, 0)};
    double heading = unit(rng) * 2 * kPi;
    for (int i = 0; i < legs; ++i) {
        const double l = leg(rng);
        pts.push_back(dPOINT(pts.back().x + l * std::cos(heading), pts.back().y + l * std::sin(heading)));
        const double turn = gentle              ? unit(rng) * kPi / 4
                            : unit(rng) < 0.15 ? kPi - unit(rng) * (14.0 / 180 * kPi)
                                               : unit(rng) * (kPi - 35.0 / 180 * kPi);
        heading += unit(rng) < 0.5 ? turn : -turn;
    }
    return pts;
}

void RandomSwitches(std::mt19937& rng, FILL_PARAM& fp, STITCH_PARAM& sp) {
    std::uniform_int_distribution<int> sw(0, 1), small(0, 4);
    std::uniform_real_distribution<double> unit(0, 1);
    fp.bGradientOn = sw(rng);
    fp.bGradientStyle = (BYTE)std::uniform_int_distribution<int>(0, 7)(rng);
    fp.bMitreCornerOn = sw(rng);
    fp.bCapCornerOn = sw(rng);
    fp.dCapOverlapRows = small(rng);
    fp.bOverlapCornerOn = sw(rng);
    fp.bShortOn = sw(rng);
    fp.stLayer[0].bOn = sw(rng);
    fp.stLayer[0].nType = std::uniform_int_distribution<int>(0, 5)(rng);
    fp.stLayer[1].bOn = sw(rng);
    fp.bJumpMaxStitch10 = (BYTE)std::uniform_int_distribution<int>(0, 255)(rng);
    fp.bJumpLength10 = (BYTE)std::uniform_int_distribution<int>(0, 60)(rng);
    sp.bKindVariant = sw(rng);
    sp.bZigzagWave = unit(rng) < 0.2;
    sp.bZigzagRepeat = (BYTE)small(rng);
    sp.bSatinRepeat = (BYTE)small(rng);
    sp.bSatinInterval = (BYTE)small(rng);
    sp.bSatinAutoSplit = sw(rng);
    sp.dSatinSpacing = 0.2 + unit(rng);
    sp.dZigzagSpacing = 0.5 + 2 * unit(rng);
    sp.TatamiPattern.dTatamiSpacing = 0.2 + unit(rng);
    sp.dPatternSpacing = 0.2 + unit(rng);
    sp.bPatternShape = (BYTE)std::uniform_int_distribution<int>(0, 2)(rng);
    sp.dContourSpacing = 0.2 + unit(rng);
    sp.dEStitchSpacing = 0.3 + unit(rng);
    sp.bEStitchRuns = (BYTE)small(rng);
    sp.dLineSpacing = 0.2 + unit(rng);
    sp.nCommon1 = std::uniform_int_distribution<int>(50, 400)(rng);
    sp.nCommon3 = sw(rng);
    // A pattern of one closed square for the pattern repeat.
    if (sw(rng)) {
        GROUP_INDEX g;
        g.First = 0;
        g.Last = 3;
        g.Kind = 1;
        for (const dPOINT& p : {dPOINT(0, 0), dPOINT(0, 10), dPOINT(10, 10), dPOINT(10, 0)}) sp.stPattern.lstPoints.AddTail(p);
        sp.stPattern.lstLines.AddTail(g);
        sp.dPatternSizeX = 1 + 5 * unit(rng);
        sp.dPatternSizeY = 1 + 5 * unit(rng);
        sp.dPatternRowSpacing = 2 + 5 * unit(rng);
        sp.dPatternColSpacing = 2 + 5 * unit(rng);
        sp.dPatternColOffset = 3 * (unit(rng) - 0.5);
    }
}

}  // namespace

TEST(FillKindsRandom, EveryHandlerStaysNearItsShape) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int run = 0; run < 1000; ++run) {
        const int family = run % 3;  // open centre line, ring, two-edge column
        for (int slot = 0; slot < kFillSlotCount; ++slot) {
            FILL_PARAM fp;
            STITCH_PARAM sp;
            fp.SetDefaults();
            sp.SetDefaults();
            RandomSwitches(rng, fp, sp);
            fp.bCompensateOn = 0;
            fp.bSawtoothOn = 0;
            // The underlay layers of a ring can reach outside it; rings run without them.
            if (family == 1) fp.stLayer[0].bOn = fp.stLayer[1].bOn = 0;
            FILL_REGION region;
            CList<dPOINT> points;
            std::vector<dPOINT> line, polygon;
            double width = 0;
            if (family < 2) {
                line = RandomLine(rng, family == 1);
                for (const dPOINT& p : line) points.AddTail(p);
                region.bRegionType = 3;
                region.bClosed = family == 1;
                width = 10 + 50 * unit(rng);
                region.dWidth = width / 10;
                region.dOffsetRatio = 0.5;
                if (family == 1) line.push_back(line.front());
            } else {
                // Two edges along a random walk, the second some width to the left of the first.
                const std::vector<dPOINT> walk = RandomLine(rng, false, true);
                const double w = 20 + 15 * unit(rng);
                std::vector<dPOINT> e1, e2;
                for (size_t i = 0; i < walk.size(); ++i) {
                    const dPOINT& a = walk[i == 0 ? 0 : i - 1];
                    const dPOINT& b = walk[i == 0 ? 1 : i];
                    const double l = std::hypot(b.x - a.x, b.y - a.y);
                    e1.push_back(walk[i]);
                    e2.push_back(dPOINT(walk[i].x - (b.y - a.y) / l * w, walk[i].y + (b.x - a.x) / l * w));
                }
                region.bRegionType = 5;
                for (const auto* e : {&e1, &e2}) {
                    GROUP_INFO g;
                    for (const dPOINT& p : *e) {
                        const POSITION pos = points.AddTail(p);
                        if (!g.First) g.First = pos;
                        g.Last = pos;
                    }
                    region.lstContours.AddTail(g);
                }
                polygon = e1;
                polygon.insert(polygon.end(), e2.rbegin(), e2.rend());
            }
            region.ptStart = points.GetHead();
            region.ptEnd = points.GetTail();

            CList<STITCH_PT> out;
            g_KernelSrand((unsigned)run);
            FillHandler h = (family < 2 ? g_FillRoutines().centric : g_FillRoutines().twain)[slot];
            ASSERT_NO_THROW(h(points, region, fp, sp, out)) << "run " << run << " slot " << slot;
            for (POSITION p = out.GetHeadPosition(); p;) {
                const STITCH_PT& s = out.GetNext(p);
                const dPOINT q(s.x, s.y);
                ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y)) << "run " << run << " slot " << slot;
                if (family == 0) {
                    ASSERT_LE(PolylineDistance(q, line), 3 * width + 5) << "run " << run << " slot " << slot;
                } else if (family == 1) {
                    // A ring's second row part may jump across its hole, and its closing turn is
                    // not chosen (a mitre there reaches up to 3.83 widths): the box of the ring
                    // grown by four widths.
                    ASSERT_TRUE(InBox(q, line, 4 * width + 5)) << "run " << run << " slot " << slot;
                } else if (!InsidePolygon(q, polygon)) {
                    std::vector<dPOINT> ring = polygon;
                    ring.push_back(polygon.front());
                    // Rows are chords between the edges: at a bend they may cut the inner corner.
                    ASSERT_LE(PolylineDistance(q, ring), 10.0) << "run " << run << " slot " << slot;
                }
            }
        }
    }
}
