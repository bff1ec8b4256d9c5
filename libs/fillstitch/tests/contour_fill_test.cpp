// The contour fill: line count, line shape, stitch rhythm, tips and the two end effects.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "section_test_util.h"

using namespace tessaro;
using namespace sectiontest;

namespace {

STITCH_PARAM Contour(BYTE tip = 1, double random = 0.0) {
    STITCH_PARAM p;
    p.bContourStitchLen10 = 40;
    p.dContourSpacing = 0.4;
    p.bContourShortest10 = 3;
    p.dContourOffset = 0.25;
    p.dContourRandom = random;
    p.bContourTipType = tip;
    p.dContourChisel = 0.8;
    return p;
}

// Rows (10 i, 0) - (10 i, width), i = 0 .. 30.
std::vector<STITCH_PT> Fill(double width, const STITCH_PARAM& p, const FILL_PARAM& fp = FILL_PARAM()) {
    CList<dPOINT> a, b;
    Straight(31, 10.0, width, a, b);
    CList<STITCH_PT> out;
    g_CreateContourStitch(a, b, fp, p, out);
    return SVec(out);
}

// The stitches split into lines at every change of y.
std::vector<std::vector<STITCH_PT>> Lines(const std::vector<STITCH_PT>& s) {
    std::vector<std::vector<STITCH_PT>> lines;
    for (const STITCH_PT& p : s) {
        if (lines.empty() || std::fabs(lines.back().back().y - p.y) > 1e-9) lines.emplace_back();
        lines.back().push_back(p);
    }
    return lines;
}

}  // namespace

TEST(ContourFill, LineCountIsOddAndCoversTheWidestRow) {
    struct Case {
        double width;
        size_t lines;
    } cases[] = {{8, 3}, {12, 5}, {9.9, 3}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(Lines(Fill(c.width, Contour())).size(), c.lines);
    }
}

// With the effects off the outer lines are the sides, every line runs from the first row to the
// last, back and forth, and all stitches are type 0, mark 1.
TEST(ContourFill, LinesFollowTheSidesFromEndRowToEndRow) {
    const std::vector<std::vector<STITCH_PT>> lines = Lines(Fill(16, Contour()));
    ASSERT_EQ(lines.size(), 5u);
    for (size_t j = 0; j < lines.size(); ++j) {
        SCOPED_TRACE(j);
        const bool forward = j % 2 == 0;
        EXPECT_DOUBLE_EQ(lines[j].front().y, 4.0 * j);
        EXPECT_DOUBLE_EQ(lines[j].front().x, forward ? 0.0 : 300.0);
        EXPECT_DOUBLE_EQ(lines[j].back().x, forward ? 300.0 : 0.0);
        for (size_t i = 1; i < lines[j].size(); ++i) {
            EXPECT_EQ(lines[j][i].x > lines[j][i - 1].x, forward);
            EXPECT_TRUE(lines[j][i].nStitchType == 0 && lines[j][i].nMark == 1 && lines[j][i].nAttrCode == 0);
        }
    }
}

// Without randomness the penetrations of a line are one stitch length apart (line 0 from its very
// start); with it every step lies between the shortened and the full length.
TEST(ContourFill, StitchRhythmAlongTheLines) {
    struct Case {
        double random, shortest;
    } cases[] = {{0.0, 40.0}, {0.5, 20.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.random);
        g_KernelSrand(5);
        const std::vector<std::vector<STITCH_PT>> lines = Lines(Fill(16, Contour(1, c.random)));
        ASSERT_EQ(lines.size(), 5u);
        if (c.random == 0.0) {
            EXPECT_DOUBLE_EQ(lines[0][1].x, 40.0);
            EXPECT_DOUBLE_EQ(lines[0].back().x - lines[0][lines[0].size() - 2].x, 20.0);
        }
        double least = 1e9;
        for (const auto& line : lines)
            for (size_t i = 2; i + 1 < line.size(); ++i) {
                const double step = Dist(line[i - 1], line[i]);
                least = std::min(least, step);
                EXPECT_GE(step, c.shortest - 1e-9);
                EXPECT_LE(step, 40.0 + 1e-9);
            }
        if (c.random > 0.0) {
            EXPECT_LT(least, 30.0);
        }
    }
}

// Chisel tips: every other line stops short of both ends by at least the chisel length.
TEST(ContourFill, ChiselTipsKeepBackwardLinesOffTheEnds) {
    const std::vector<std::vector<STITCH_PT>> lines = Lines(Fill(16, Contour(0)));
    ASSERT_EQ(lines.size(), 5u);
    for (size_t j = 1; j < lines.size(); j += 2)
        for (const STITCH_PT& p : lines[j]) {
            EXPECT_GE(p.x, 8.0 - 1e-9);
            EXPECT_LE(p.x, 292.0 + 1e-9);
        }
    EXPECT_DOUBLE_EQ(lines[2].front().x, 0.0);
}

TEST(ContourFill, UnequalOrEmptySidesGiveNothing) {
    CList<dPOINT> a, b;
    Straight(10, 10, 20, a, b);
    b.RemoveTail();
    CList<STITCH_PT> out;
    g_CreateContourStitch(a, b, FILL_PARAM(), Contour(), out);
    CList<dPOINT> none;
    g_CreateContourStitch(none, none, FILL_PARAM(), Contour(), out);
    EXPECT_TRUE(out.IsEmpty());
}

// Random end extension pushes the ends of the inner lines out by whole fractions of the depth; the
// outer lines stay, and a range of 0 leaves every end alone.
TEST(ContourFill, SawtoothPushesInnerLineEndsOut) {
    for (BYTE range : {0, 4}) {
        SCOPED_TRACE((int)range);
        g_KernelSrand(11);
        FILL_PARAM fp;
        fp.bSawtoothOn = 1;
        fp.bSawtoothSides = 1;  // start ends only
        fp.bSawtoothRange = range;
        fp.dSawtoothDepth = 2.0;
        const std::vector<STITCH_PT> s = Fill(40, Contour(1), fp);
        std::vector<double> starts;
        for (const STITCH_PT& p : s)
            if (p.x <= 0.0) starts.push_back(p.x);
        bool moved = false;
        for (double x : starts) {
            EXPECT_NEAR(std::fmod(-x, 5.0), 0.0, 1e-9);
            EXPECT_GE(x, -20.0);
            moved |= x < 0.0;
        }
        EXPECT_EQ(moved, range > 0);
        for (const STITCH_PT& p : s) EXPECT_LE(p.x, 300.0);
        EXPECT_DOUBLE_EQ(s.front().x, 0.0);
    }
}

// Crowded line starts are cut back by (1 - f) x spacing; lines whose start keeps its distance from
// the last kept start stay.
TEST(ContourFill, CrowdedEndsAreCutBack) {
    ContourGrid grid;
    grid.lines = 5;
    grid.rows = 6;
    grid.points.resize(30);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 6; ++i) grid.At(j, i) = dPOINT(10.0 * i, i == 0 ? 0.0 : 4.0 * j);
    FILL_PARAM fp;
    fp.bShortOn = 1;
    fp.dShortSpacingRatio = 1.0;
    fp.bShortMaxCount = 1;
    fp.dShortPercent[0] = 0.5;
    g_ShortenContourEnds(grid, ContourShortFields(fp), 4.0);
    for (int j = 1; j < 4; ++j) {
        SCOPED_TRACE(j);
        // The first segment runs from (0, 0) to (10, 4 j): the new start lies 2 along it.
        const double len = std::hypot(10.0, 4.0 * j);
        EXPECT_NEAR(grid.At(j, 0).x, 20.0 / len, 1e-9);
        EXPECT_NEAR(grid.At(j, 0).y, 8.0 * j / len, 1e-9);
        EXPECT_DOUBLE_EQ(grid.At(j, 5).x, 50.0);
    }
    EXPECT_DOUBLE_EQ(grid.At(0, 0).x, 0.0);
    EXPECT_DOUBLE_EQ(grid.At(4, 0).x, 0.0);
}
