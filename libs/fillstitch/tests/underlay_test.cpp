// Underlay layers and the section underlay on straight parallel sides, and the even resampler.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "section_test_util.h"

using namespace tessaro;
using namespace sectiontest;

namespace {

// Sides (10 i, 0) and (10 i, width), i = 0 .. 20.
struct Section {
    CList<dPOINT> c, d;
    explicit Section(double width = 100.0, int count = 21) { Straight(count, 10.0, width, c, d); }
};

UNDERLAY_LAYER Layer(int type) {
    UNDERLAY_LAYER l;
    l.bOn = 1;
    l.nType = type;
    l.dRunStitchLen = 2.0;
    l.dRunMinStitch = 0.5;
    l.dZigzagSpacing = 2.0;
    l.dZigzagStitchLen = 3.0;
    l.dDblZigzagSpacing = 2.0;
    l.dDblZigzagStitchLen = 3.0;
    l.dCentreRunStitchLen = 2.5;
    l.nEdgeSelect = 1;
    l.dLayerTurnInset = 0.5;
    l.dTatamiStitchLen = 3.0;
    l.dTatamiSpacing = 2.0;
    l.nContourCount = 2;
    l.dContourStitchLen = 2.5;
    return l;
}

std::vector<STITCH_PT> Lay(const Section& s, const UNDERLAY_LAYER& layer, double compensate = 0.0) {
    FILL_PARAM fp;
    fp.stLayer[0] = layer;
    fp.dCompensateValue = compensate;
    CList<STITCH_PT> out;
    g_CreateUnderlayLayer(s.c, s.d, fp, TRUE, out, 10.0);
    return SVec(out);
}

bool Near(const STITCH_PT& s, double x, double y) { return std::fabs(s.x - x) < 1e-6 && std::fabs(s.y - y) < 1e-6; }

}  // namespace

TEST(EvenResample, PlacesCeilOfLengthOverStepPiecesFromTheOffset) {
    CList<dPOINT> line;
    for (int i = 0; i <= 10; ++i) line.AddTail(dPOINT(10.0 * i, 0.0));
    struct Case {
        double step, first;
        size_t count;
        double firstX, spacing;
    } cases[] = {
        {20, 0, 6, 0, 20},     // an exact multiple: L / step pieces
        {30, 0, 5, 0, 25},     // ceil(3.33) = 4 pieces
        {20, 5, 6, 5, 19},     // the offset moves the start, the end stays
        {1000, 0, 2, 0, 100},  // one piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        CList<dPOINT> out;
        g_ResampleEvenPolyline(line, out, 10.0, c.step, c.first);
        std::vector<dPOINT> v = DVec(out);
        ASSERT_EQ(v.size(), c.count);
        for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i].x, c.firstX + c.spacing * i, 1e-9);
        EXPECT_NEAR(v.back().x, 100.0, 1e-9);
    }
    CList<dPOINT> two, out;
    two.AddTail(dPOINT(0, 0));
    two.AddTail(dPOINT(100, 0));
    g_ResampleEvenPolyline(two, out, 100.0, 10.0, 0.0);
    g_ResampleEvenPolyline(line, out, 10.0, 0.0, 0.0);
    g_ResampleEvenPolyline(line, out, 0.0, 10.0, 0.0);
    EXPECT_TRUE(out.IsEmpty());
}

// The edge run starts on the first side moved in by the margin; a negative compensation widens
// the margin, and a section narrower than twice the margin collapses onto its centre line.
TEST(Underlay, MarginMovesTheSidesIn) {
    struct Case {
        double width, dist1, compensate, y;
    } cases[] = {
        {100, 0.4, -0.2, 6}, {100, 0.4, 0.3, 4}, {100, 0.0, 0.0, 0}, {10, 0.6, 0.0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        UNDERLAY_LAYER l = Layer(0);
        l.dEdgeDist1 = c.dist1;
        std::vector<STITCH_PT> s = Lay(Section(c.width), l, c.compensate);
        ASSERT_FALSE(s.empty());
        EXPECT_TRUE(Near(s[0], 0, c.y)) << s[0].x << " " << s[0].y;
        for (const STITCH_PT& p : s) {
            EXPECT_GE(p.y, c.y - 1e-6);
            EXPECT_LE(p.y, c.width - c.y + 1e-6);
            EXPECT_EQ(p.nStitchType, 1);
            EXPECT_EQ(p.nMark, 1);
        }
    }
}

// Corner depths below 0.1 cross straight from side to side; from 0.1 up the run goes in to the
// centre line at that depth and out again.
TEST(Underlay, EdgeRunCornersGoThroughTheCentreWhenDeepEnough) {
    for (double depth : {0.0, 0.009, 1.0}) {
        SCOPED_TRACE(depth);
        UNDERLAY_LAYER l = Layer(0);
        l.dRunStartOffset = l.dRunEndOffset = depth;
        std::vector<STITCH_PT> s = Lay(Section(), l);
        ASSERT_GT(s.size(), 20u);
        bool startCorner = false, endCorner = false, straight = true;
        for (const STITCH_PT& p : s) {
            startCorner |= Near(p, 10, 50);
            endCorner |= Near(p, 190, 50);
            if (p.y > 1e-6 && p.y < 100 - 1e-6 && p.x > 1e-6 && p.x < 200 - 1e-6) straight = false;
        }
        EXPECT_EQ(startCorner, depth >= 0.01);
        EXPECT_EQ(endCorner, depth >= 0.01);
        EXPECT_EQ(straight, depth < 0.01);
        EXPECT_TRUE(Near(s[0], 0, 0));
        EXPECT_FALSE(Near(s.back(), 0, 0));  // the loop ends just before its start
        EXPECT_LT(Dist(s.back(), s[0]), 20.0 + 1e-6);
    }
}

// Sides whose points are spaced unevenly are cut at the same rung, measured along the centre line,
// so the edge run crosses the section straight from one cut end to the other.
TEST(Underlay, EdgeRunCutsBothSidesAtTheSameRung) {
    Section s;
    s.c.RemoveAll();
    s.c.AddTail(dPOINT(0, 0));
    s.c.AddTail(dPOINT(2, 0));
    for (int i = 2; i <= 20; ++i) s.c.AddTail(dPOINT(10.0 * i, 0));
    UNDERLAY_LAYER l = Layer(0);
    l.dEdgeDist2 = 3.0;
    l.dEdgeDist3 = 1.0;
    const std::vector<STITCH_PT> out = Lay(s, l);
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(Near(out[0], 30, 0)) << out[0].x << " " << out[0].y;
    bool startRung = false, endRung = false;
    for (const STITCH_PT& p : out) {
        startRung |= Near(p, 30, 100);
        endRung |= Near(p, 190, 0);
        EXPECT_GE(p.x, 30 - 1e-6);
        EXPECT_LE(p.x, 190 + 1e-6);
    }
    EXPECT_TRUE(startRung);
    EXPECT_TRUE(endRung);
}

// The zigzag and the double zigzag on the same sides start at the cut start rung on side c and
// keep within the cut, legs and run back alike.
TEST(Underlay, ZigzagsCutBothSidesAtTheSameRung) {
    for (int layout : {1, 2}) {
        SCOPED_TRACE(layout);
        Section s;
        s.c.RemoveAll();
        s.c.AddTail(dPOINT(0, 0));
        s.c.AddTail(dPOINT(2, 0));
        for (int i = 2; i <= 20; ++i) s.c.AddTail(dPOINT(10.0 * i, 0));
        UNDERLAY_LAYER l = Layer(layout);
        l.dEdgeDist2 = 3.0;
        l.dEdgeDist3 = 1.0;
        const std::vector<STITCH_PT> out = Lay(s, l);
        ASSERT_FALSE(out.empty());
        EXPECT_TRUE(Near(out[0], 30, 0)) << out[0].x << " " << out[0].y;
        bool farSide = false;
        for (const STITCH_PT& p : out) {
            farSide |= p.y > 100 - 1e-6 && p.x < 50;
            EXPECT_GE(p.x, 30 - 1e-6);
            EXPECT_LE(p.x, 190 + 1e-6);
        }
        EXPECT_TRUE(farSide);
    }
}

// Line k divides every pair at k / (N - 1); lines alternate in direction, each joined to the next
// by a run along the end, and the last one's first point is joined back to the first line's. No
// stitch is longer than the stitch length (one from line to line spanned the gap between them).
TEST(Underlay, ContourReturnLaysItsLinesBackAndForth) {
    struct Case {
        int count;
        std::vector<double> lines;  // y of the lines in sewing order
        bool closes;
    } cases[] = {{2, {0, 100}, true}, {3, {0, 50, 100}, true}, {1, {0}, false}, {0, {}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        UNDERLAY_LAYER l = Layer(5);
        l.nContourCount = c.count;
        std::vector<STITCH_PT> s = Lay(Section(), l);
        for (size_t k = 1; k < s.size(); ++k) EXPECT_LE(Dist(s[k - 1], s[k]), 25.0 + 1e-6) << k;
        size_t i = 0;
        for (size_t k = 0; k < c.lines.size(); ++k) {
            const bool forward = k % 2 == 0;
            ASSERT_LT(i, s.size());
            EXPECT_TRUE(Near(s[i], forward ? 0 : 200, c.lines[k])) << k;
            while (i < s.size() && std::fabs(s[i].y - c.lines[k]) < 1e-6) ++i;
            EXPECT_TRUE(Near(s[i - 1], forward ? 200 : 0, c.lines[k])) << k;
            if (k + 1 == c.lines.size()) break;
            size_t joins = 0;
            for (; i < s.size() && s[i].y > c.lines[k] + 1e-6 && s[i].y < c.lines[k + 1] - 1e-6; ++i, ++joins)
                EXPECT_NEAR(s[i].x, forward ? 200.0 : 0.0, 1e-6) << k;
            EXPECT_GT(joins, 0u) << k;
        }
        // What is left is the closing run to the first line's start, without its ends: on x = 0
        // after a last line sewn backwards, from the far end after one sewn forwards.
        EXPECT_EQ(i < s.size(), c.closes);
        for (; i < s.size(); ++i) {
            if (c.count % 2 == 0) EXPECT_NEAR(s[i].x, 0.0, 1e-9);
            EXPECT_GT(s[i].y, 0.0);
            EXPECT_LT(s[i].y, 100.0);
        }
    }
}

TEST(Underlay, NoZigzagStitchIsLongerThanItsStep) {
    for (int type : {1}) {
        SCOPED_TRACE(type);
        std::vector<STITCH_PT> s = Lay(Section(), Layer(type));
        ASSERT_GT(s.size(), 40u);
        for (size_t i = 1; i < s.size(); ++i)
            if (s[i].nMark == 1 && s[i - 1].nMark == 1) {
                EXPECT_LE(Dist(s[i - 1], s[i]), 30.0 + 1e-6) << i;
                EXPECT_GT(Dist(s[i - 1], s[i]), 1e-6) << i;
            }
        // The legs reach both sides.
        EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const STITCH_PT& p) { return p.y < 1e-6; }));
        EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const STITCH_PT& p) { return p.y > 100 - 1e-6; }));
    }
}

// Rungs every 20: forward E[i] (y 0) -> F[i] (y 100, 10 further on) -> E[i + 1] up to A1 (200, 0);
// back on the swapped pairing from E[9] (180, 100), each rung E[i] (y 100) to its F[i] (y 0, 10
// further on), then to E[i - 1], ending on F[0] (10, 0). The crossings join those very points, in
// pieces no longer than the stitch length: aimed at the sides' end points instead, they left a
// stitch longer than the step at each end (the way back never starts or ends there).
TEST(Underlay, DoubleZigzagComesBackFromEachRungToItsOwnPartner) {
    const std::vector<STITCH_PT> s = Lay(Section(), Layer(2));
    auto at = [&](double x, double y, size_t from) {
        while (from < s.size() && !Near(s[from], x, y)) ++from;
        return from;
    };
    for (size_t k = 1; k < s.size(); ++k) EXPECT_LE(Dist(s[k - 1], s[k]), 30.0 + 1e-6) << k;
    const size_t a1 = at(200, 0, 0);
    const size_t back = at(180, 100, a1);
    ASSERT_LT(back, s.size());
    EXPECT_EQ(back, a1 + 4);  // 102 in four pieces
    for (size_t k = a1 + 1; k < back; ++k)
        EXPECT_NEAR(s[k].y, 25.0 * (double)(k - a1), 1e-6) << k;

    const size_t last = at(10, 0, back);
    ASSERT_LT(last, s.size());
    std::vector<std::pair<double, double>> sides, expected;
    for (size_t k = back; k <= last; ++k) {
        const std::pair<double, double> p(std::round(s[k].x * 1e3) / 1e3, std::round(s[k].y * 1e3) / 1e3);
        if ((p.second == 0 || p.second == 100) && (sides.empty() || sides.back() != p)) sides.push_back(p);
    }
    for (int i = 9; i >= 0; --i) {
        expected.push_back({20.0 * i, 100});
        expected.push_back({20.0 * i + 10, 0});
    }
    EXPECT_EQ(sides, expected);
    // (10, 0) to A0 (0, 0) is one stitch, whose end the next travel takes.
    EXPECT_EQ(s.size(), last + 1);
}

TEST(Underlay, CutsShortenTheLayerAndMayRemoveIt) {
    struct Case {
        double start, end;
        bool empty;
        double firstX, lastX;
    } cases[] = {{0, 0, false, 0, 200}, {1.0, 2.5, false, 10, 175}, {30, 0, true, 0, 0}, {10, 10.1, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        UNDERLAY_LAYER l = Layer(3);
        l.dEdgeDist2 = c.start;
        l.dEdgeDist3 = c.end;
        std::vector<STITCH_PT> s = Lay(Section(), l);
        ASSERT_EQ(s.empty(), c.empty);
        if (c.empty) continue;
        // There and back along the centre line.
        EXPECT_TRUE(Near(s.front(), c.firstX, 50));
        EXPECT_TRUE(Near(s.back(), c.firstX, 50));
        double far = 0;
        for (const STITCH_PT& p : s) far = std::max(far, p.x);
        EXPECT_NEAR(far, c.lastX, 1e-6);
    }
}

TEST(Underlay, UnknownLayoutsAddNothing) {
    for (int type : {6, -1, 1000}) {
        FILL_PARAM fp;
        fp.stLayer[0] = Layer(type);
        Section s;
        CList<STITCH_PT> out;
        out.AddTail(STITCH_PT(1, 1));
        g_CreateUnderlayLayer(s.c, s.d, fp, TRUE, out, 10.0);
        EXPECT_EQ(out.GetCount(), 1) << type;
    }
}

TEST(Underlay, TatamiLayoutStitchesRowsAndRunsBackAlongTheCentre) {
    std::vector<STITCH_PT> s = Lay(Section(), Layer(4));
    ASSERT_GT(s.size(), 30u);
    // Rows across the section with penetrations inside them, then the centre run back ending at the
    // start of the centre line.
    int inner = 0;
    for (const STITCH_PT& p : s) {
        if (p.nMark == 1) {
            EXPECT_EQ(p.nStitchType, 1);
        }
        if (p.y > 10 && p.y < 90 && std::fabs(p.y - 50) > 1e-6) ++inner;
    }
    EXPECT_GT(inner, 10);
    EXPECT_TRUE(Near(s.back(), 0, 50));
}

TEST(Underlay, TatamiReturnRowsTurnOnACurvedSide) {
    // A ring section between radii 40 and 130 around the origin; rows 5 mm apart along the inner
    // side, whose straight midpoints lie 0.76 mm inside its circle, off the section.
    Section s(0.0, 0);
    const int n = 31;
    for (int i = 0; i < n; ++i) {
        const double a = 1.5 * M_PI * i / (n - 1);
        s.c.AddTail(dPOINT(40 * std::cos(a), 40 * std::sin(a)));
        s.d.AddTail(dPOINT(130 * std::cos(a), 130 * std::sin(a)));
    }
    UNDERLAY_LAYER layer = Layer(4);
    layer.dTatamiSpacing = 5.0;
    FILL_PARAM fp;
    fp.stLayer[0] = layer;
    CList<STITCH_PT> out;
    g_CreateUnderlayLayer(s.c, s.d, fp, TRUE, out, 40 * 1.5 * M_PI / (n - 1));
    ASSERT_GT(out.GetCount(), 10);
    // The inner side is a polyline: its pieces come as close as this to the origin.
    const double inner = 40 * std::cos(0.75 * M_PI / (n - 1));
    for (const STITCH_PT& p : SVec(out)) {
        const double r = std::hypot(p.x, p.y);
        EXPECT_GE(r, inner - 1e-6) << p.x << ", " << p.y;
        EXPECT_LE(r, 130 + 1e-6) << p.x << ", " << p.y;
    }
}

// ---- section underlay ---------------------------------------------------------------------------

namespace {

struct SectionCall {
    Section s{100.0, 41};
    FILL_PARAM fp;
    FILL_REGION region;
    SectionCall() {
        region.ptStart = s.c.GetHead();
        region.ptEnd = s.d.GetTail();
    }
    std::vector<STITCH_PT> Run() {
        CList<STITCH_PT> out;
        out.AddTail(STITCH_PT(-1, -1));
        g_CreateSectionStitches(s.c, s.d, fp, region, out, 10.0, 0.0, 25);
        return SVec(out);
    }
};

}  // namespace

TEST(SectionUnderlay, NothingWithoutTheFirstLayer) {
    SectionCall call;
    call.fp.stLayer[0] = Layer(3);
    call.fp.stLayer[0].bOn = 0;
    call.fp.stLayer[1] = Layer(0);
    EXPECT_TRUE(call.Run().empty());
}

// Centre path, layer 1, a travel run, layer 2, and a travel run to the start of the first side.
TEST(SectionUnderlay, TwoLayersAreJoinedByExactlyTwoTravelRuns) {
    SectionCall call;
    call.fp.stLayer[0] = Layer(3);
    call.fp.stLayer[1] = Layer(3);
    call.fp.stLayer[1].dEdgeDist2 = 5.0;  // starts 50 along the centre line
    std::vector<STITCH_PT> s = call.Run();
    ASSERT_GT(s.size(), 50u);
    int runs = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].nMark == 0 && (i == 0 || s[i - 1].nMark != 0)) ++runs;
        if (s[i].nMark == 0) {
            EXPECT_EQ(s[i].nStitchType, 0);
        }
    }
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(s.back().nMark, 0);
    EXPECT_LT(Dist(s.back(), STITCH_PT(0, 0)), 33.0);

    // Without the second layer only the run to the first side is left.
    call.fp.stLayer[1].bOn = 0;
    s = call.Run();
    runs = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].nMark == 0 && (i == 0 || s[i - 1].nMark != 0)) ++runs;
    EXPECT_LE(runs, 1);
}
