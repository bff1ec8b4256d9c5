// The contour fill: line count, line shape, stitch rhythm, tips and the two end effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "../../complexfill/tests/fill_invariants.h"
#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "section_test_util.h"
#include "tessaro/fillstitch.h"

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

// At the ends of a column no stitch is longer than the stitch length: neither a line's last stitch
// to its end nor the turn to a line that starts back from the end (chisel tips), whatever the
// column's length leaves between the rhythm and the end.
TEST(ContourFill, ColumnEndsKeepTheStitchLength) {
    for (BYTE tip : {0, 1})
        for (double random : {0.0, 0.5})
            for (double spacing : {0.4, 0.2})
                for (double offset : {0.25, 0.5})
                    for (int length = 560; length <= 600; length += 3) {
                        SCOPED_TRACE(testing::Message() << "tip " << (int)tip << " random " << random << " spacing "
                                                        << spacing << " offset " << offset << " length " << length);
                        g_KernelSrand(7);
                        STITCH_PARAM p = Contour(tip, random);
                        p.dContourSpacing = spacing;
                        p.dContourOffset = offset;
                        CList<dPOINT> a, b;
                        Straight(21, length / 20.0, 250, a, b);
                        CList<STITCH_PT> out;
                        g_CreateContourStitch(a, b, FILL_PARAM(), p, out);
                        const std::vector<STITCH_PT> s = SVec(out);
                        ASSERT_GT(s.size(), 100u);
                        double longest = 0.0;
                        for (size_t i = 1; i < s.size(); ++i) longest = std::max(longest, Dist(s[i - 1], s[i]));
                        EXPECT_LE(longest, 40.0 + 1e-6);
                    }
}

// A stroke bent tightly round a counter, as a letter's bowl: the inner side a circle of 1.8 mm
// round (0, 0), the outer one of 3.2 mm, three quarters of a turn. A straight stitch between two
// penetrations of a line, or the turn from one line to the next, would cut across the counter;
// every stitch keeps within 0.5 mm of the lines, so none reaches more than that into the counter.
TEST(ContourFill, StitchesRoundATightBowlKeepOutOfItsCounter) {
    for (BYTE tip : {0, 1})
        for (double random : {0.0, 0.5})
            for (double from : {0.0, 0.7, 1.9}) {
                SCOPED_TRACE(testing::Message() << "tip " << (int)tip << " random " << random << " from " << from);
                g_KernelSrand(3);
                CList<dPOINT> inner, outer;
                for (int i = 0; i <= 60; ++i) {
                    const double a = from + 1.5 * 3.14159265358979 * i / 60;
                    inner.AddTail(dPOINT(18.0 * std::cos(a), 18.0 * std::sin(a)));
                    outer.AddTail(dPOINT(32.0 * std::cos(a), 32.0 * std::sin(a)));
                }
                CList<STITCH_PT> out;
                g_CreateContourStitch(inner, outer, FILL_PARAM(), Contour(tip, random), out);
                const std::vector<STITCH_PT> s = SVec(out);
                ASSERT_GT(s.size(), 10u);
                double deepest = 0.0;  // how far a stitch reaches inside the inner circle
                for (size_t i = 1; i < s.size(); ++i) {
                    const double ax = s[i - 1].x, ay = s[i - 1].y, dx = s[i].x - ax, dy = s[i].y - ay;
                    const double len2 = dx * dx + dy * dy;
                    const double t = len2 > 0.0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
                    deepest = std::max(deepest, 18.0 - std::hypot(ax + t * dx, ay + t * dy));
                }
                EXPECT_LE(deepest, 5.0 + 1e-6);
            }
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

namespace {

namespace fi = fill_invariants;

// A shape whose two rails run from one point to another where they meet: the filled outline, the
// rails in design units and the pair line the editor hands over with them (may be empty).
struct Rails {
    fi::Shape shape;
    std::vector<fi::Pt> rail1, rail2, pair;
};

std::vector<fi::Pt> Arc(double cx, double cy, double r, double from, double to, int n) {
    std::vector<fi::Pt> out;
    for (int i = 0; i <= n; ++i) {
        const double a = from + (to - from) * i / n;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return out;
}

Rails Closed(const char* name, std::vector<fi::Pt> rail1, std::vector<fi::Pt> rail2, std::vector<fi::Pt> pair) {
    Rails r{{name, {}, {}, rail1.front(), rail2.back()}, rail1, rail2, pair};
    fi::Ring outline = rail1;
    outline.insert(outline.end(), rail2.rbegin() + 1, rail2.rend() - 1);
    r.shape.outers.push_back(outline);
    return r;
}

// The circle tool's 60 mm circle: both halves from the start pole to the other, the crossing
// diameter as the pair line.
Rails CircleRails() {
    const double h = fi::kPi / 2;
    return Closed("circle", Arc(0, 0, 30000, -h, h, 48), Arc(0, 0, 30000, -h, -3 * h, 48), {{30000, 0}, {-30000, 0}});
}
// Two arcs 60 mm long meeting at their ends, 24 mm across at the middle.
Rails LensRails() {
    const double r = (30000.0 * 30000.0 + 12000.0 * 12000.0) / 24000.0, a = std::asin(30000.0 / r);
    const double h = fi::kPi / 2;
    return Closed("lens", Arc(30000, 12000 - r, r, h + a, h - a, 48), Arc(30000, r - 12000, r, -h - a, -h + a, 48), {});
}
// A point at the left, a round end 30 mm across at the right, 60 mm long.
Rails TeardropRails() {
    const double a = std::asin(15000.0 / 45000.0), t = std::sqrt(45000.0 * 45000.0 - 15000.0 * 15000.0);
    std::vector<fi::Pt> upper, lower;
    for (int i = 0; i < 12; ++i) {
        upper.push_back({t * std::cos(a) * i / 12, t * std::sin(a) * i / 12});
        lower.push_back({upper.back().x, -upper.back().y});
    }
    const double h = fi::kPi / 2;
    for (const fi::Pt& p : Arc(45000, 0, 15000, h + a, 0, 36)) {
        upper.push_back(p);
        lower.push_back({p.x, -p.y});
    }
    return Closed("teardrop", upper, lower, {});
}

CList<CTPoint, CTPoint> Nodes(const std::vector<fi::Pt>& v) {
    CList<CTPoint, CTPoint> l;
    for (const fi::Pt& p : v) l.AddTail(CTPoint((int)std::lround(p.x), (int)std::lround(p.y)));
    return l;
}

// Contour at the spacing, random share and longest stitch given (hundredths), else at factory
// values, as the editor sews an opposite-edge shape.
std::vector<CStitchPos> SewContour(const Rails& r, int spacing = 0, int random = -1, int longest = 0) {
    CStitchFillType fill;
    CStitchEffect effect;
    fill.m_nStitchType = 12;
    if (longest > 0) effect.m_Jump.m_nMaxStitch = longest;
    if (spacing > 0) fill.m_Contour.m_nSpacing = spacing;
    if (random >= 0) fill.m_Contour.m_nRandomFactor = random;
    CList<CTPoint, CTPoint> e1 = Nodes(r.rail1), e2 = Nodes(r.rail2), pairs = Nodes(r.pair);
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CList<CStitchPos, CStitchPos> out;
    const CTPoint start((int)std::lround(r.shape.start.x), (int)std::lround(r.shape.start.y));
    const CTPoint end((int)std::lround(r.shape.end.x), (int)std::lround(r.shape.end.y));
    g_CreateOppoisteStitch(e1, e2, pairs, splits, start, end, fill, effect, out);
    std::vector<CStitchPos> v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    return v;
}

// The most needle points (the point itself among them) within radius of any one of them.
int MostWithin(const std::vector<CStitchPos>& st, double radius) {
    std::vector<fi::Pt> pts;
    for (const CStitchPos& s : st)
        if (fi::IsSewn(s)) pts.push_back({(double)s.x, (double)s.y});
    int most = 0;
    for (const fi::Pt& p : pts) {
        int n = 0;
        for (const fi::Pt& q : pts) n += std::hypot(q.x - p.x, q.y - p.y) <= radius;
        most = std::max(most, n);
    }
    return most;
}

// How many needle points lie within radius of one sewn before them.
int NearAnEarlierOne(const std::vector<CStitchPos>& st, double radius) {
    std::vector<fi::Pt> pts;
    for (const CStitchPos& s : st)
        if (fi::IsSewn(s)) pts.push_back({(double)s.x, (double)s.y});
    int count = 0;
    for (size_t i = 0; i < pts.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (std::hypot(pts[k].x - pts[i].x, pts[k].y - pts[i].y) < radius) {
                ++count;
                break;
            }
    return count;
}

}  // namespace

// Where the lines of a shape converge to a point (the poles of a circle, the tips of a lens or a
// teardrop) no spot takes the needle again and again, and the fill still covers the shape, inside
// it, with no sewn stitch over the longest stitch: the machine's, or a longest stitch set little
// over the stitch length, which leaves no crowded point out by merging its stitches.
TEST(ContourFill, ConvergingLinesDoNotCrowdOneSpot) {
    for (int longest : {1210, 500}) {
        for (const Rails& r : {CircleRails(), LensRails(), TeardropRails()}) {
            SCOPED_TRACE(r.shape.name + " longest " + std::to_string(longest));
            const std::vector<CStitchPos> st = SewContour(r, 0, -1, longest);
            ASSERT_GT(st.size(), 500u);
            EXPECT_LE(MostWithin(st, 100), 3);
            EXPECT_LE(MostWithin(st, 300), 10);
            // Lines 0.4 mm apart come no closer than 0.2 mm where they do not converge; of the
            // points that do, only the few with no free spot on the stitch over them are left.
            EXPECT_LE(NearAnEarlierOne(st, 200), longest == 1210 ? 10 : 12);
            for (size_t i = 1; i < st.size(); ++i)
                if (fi::IsSewn(st[i]) && fi::IsSewn(st[i - 1]))
                    ASSERT_LE(std::hypot(st[i].x - st[i - 1].x, st[i].y - st[i - 1].y), 10.0 * longest) << i;
            for (const fi::Finding& f : fi::Inspect(r.shape, st, fi::Ends()))
                ADD_FAILURE() << fi::CheckName(f.check) << ": " << f.what;
            fi::Pt bare;
            EXPECT_FALSE(fi::FindBare(r.shape, st, 1000, 1000, bare)) << bare.x << "," << bare.y;
        }
    }
}

namespace {

// Whether the straight stitches a-b and c-d cross (touching does not count).
bool Cross(fi::Pt a, fi::Pt b, fi::Pt c, fi::Pt d) {
    auto side = [](fi::Pt p, fi::Pt q, fi::Pt r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    const double d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The sewn stitches that cross a later one.
int Crossings(const std::vector<CStitchPos>& st) {
    auto at = [&](size_t i) { return fi::Pt{(double)st[i].x, (double)st[i].y}; };
    int count = 0;
    for (size_t i = 1; i < st.size(); ++i) {
        if (!fi::IsSewn(st[i]) || !fi::IsSewn(st[i - 1])) continue;
        for (size_t k = i + 2; k < st.size(); ++k)
            if (fi::IsSewn(st[k]) && fi::IsSewn(st[k - 1]) && Cross(at(i - 1), at(i), at(k - 1), at(k))) {
                ++count;
                break;
            }
    }
    return count;
}

std::vector<CStitchPos> Vec(const CList<CStitchPos, CStitchPos>& out) {
    std::vector<CStitchPos> v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    return v;
}

}  // namespace

// A ring is one closed section whose lines start and end on its seam: where a line comes round to
// its own start is no crowding. The Ring object (edges of 30 and 20 mm radius handed over closed)
// and a closed centre line as wide sew every line up to the seam, with no line across another.
TEST(ContourFill, ClosedSectionsAreSewnUpToTheirSeam) {
    const double turn = 2 * fi::kPi;
    const std::vector<fi::Pt> outer = Arc(0, 0, 30000, 0, turn, 96), inner = Arc(0, 0, 20000, 0, turn, 64);
    const fi::Shape ring{"ring", {outer}, {inner}, outer.front(), inner.front()};
    for (bool centreLine : {false, true}) {
        SCOPED_TRACE(centreLine ? "closed centre line" : "ring object");
        CStitchFillType fill;
        CStitchEffect effect;
        fill.m_nStitchType = 12;
        CTypedPtrList<CObList, CDefinedSplit*> splits;
        CList<CStitchPos, CStitchPos> out;
        if (centreLine) {
            fill.m_InputCenterC.m_nWidth = 1000;
            CList<CTPoint, CTPoint> centre = Nodes(Arc(0, 0, 25000, 0, turn, 64));
            g_CreateCentricStitch(centre, splits, CTPoint(25000, 0), CTPoint(25000, 0), fill, effect, out, 1);
        } else {
            CList<CTPoint, CTPoint> e1 = Nodes(outer), e2 = Nodes(inner), pairs;
            g_CreateTwainStitch(e1, e2, pairs, splits, CTPoint(30000, 0), CTPoint(20000, 0), fill, effect, out);
        }
        const std::vector<CStitchPos> st = Vec(out);
        ASSERT_GT(st.size(), 1000u);
        for (const fi::Finding& f : fi::Inspect(ring, st, fi::Ends()))
            ADD_FAILURE() << fi::CheckName(f.check) << ": " << f.what;
        fi::Pt bare;
        EXPECT_FALSE(fi::FindBare(ring, st, 500, 500, bare)) << bare.x << "," << bare.y;
        EXPECT_EQ(Crossings(st), 0);
        EXPECT_LE(MostWithin(st, 100), 3);
    }
}

// Lines laid closer than the shortest stitch (0.28 mm, 0.20 mm) are no crowding: they keep the
// stitch length along them and cover the shape, and where they do converge (the circle's poles)
// no spot takes the needle again and again, with or without a random share.
TEST(ContourFill, FineSpacingKeepsTheStitchLength) {
    const Rails rectangle{{"rectangle", {{{0, 0}, {60000, 0}, {60000, 25000}, {0, 25000}}}, {}, {0, 0}, {60000, 25000}},
                          {{0, 0}, {60000, 0}},
                          {{0, 25000}, {60000, 25000}},
                          {}};
    struct Case {
        const Rails& rails;
        int spacing, random;
        double longest;  // no sewn stitch longer
        int over8;       // at most so many sewn stitches over 8 mm
    };
    const Rails circle = CircleRails();
    const Case cases[] = {{rectangle, 28, 50, 5000, 0}, {rectangle, 20, 50, 5000, 0}, {circle, 28, 50, 12100, 20},
                          {circle, 20, 50, 12100, 20},  {circle, 20, 0, 12100, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rails.shape.name + " spacing " + std::to_string(c.spacing) + " random " + std::to_string(c.random));
        const std::vector<CStitchPos> st = SewContour(c.rails, c.spacing, c.random);
        ASSERT_GT(st.size(), 1000u);
        double longest = 0;
        int over8 = 0;
        for (size_t i = 1; i < st.size(); ++i) {
            if (!fi::IsSewn(st[i]) || !fi::IsSewn(st[i - 1])) continue;
            const double len = std::hypot(st[i].x - st[i - 1].x, st[i].y - st[i - 1].y);
            longest = std::max(longest, len);
            over8 += len > 8000;
        }
        EXPECT_LE(longest, c.longest);
        EXPECT_LE(over8, c.over8);
        EXPECT_LE(MostWithin(st, 100), 3);
        for (const fi::Finding& f : fi::Inspect(c.rails.shape, st, fi::Ends()))
            ADD_FAILURE() << fi::CheckName(f.check) << ": " << f.what;
        fi::Pt bare;
        EXPECT_FALSE(fi::FindBare(c.rails.shape, st, 1000, 15.0 * c.spacing, bare)) << bare.x << "," << bare.y;
    }
}
