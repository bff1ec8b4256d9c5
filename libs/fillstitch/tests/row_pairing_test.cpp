// Pairing, row emission, centre paths and the E-stitch and straight-line generators.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "../src/fill_state.h"
#include "../src/row_pairing.h"
#include "fill_test_util.h"
#include "tessaro/fillstitch.h"

using namespace tessaro;
using filltest::Vec;

namespace {

struct P {
    double x, y;
    int flag = 0;
};

CList<dPOINT> Pts(const std::vector<P>& v) {
    CList<dPOINT> out;
    for (const P& p : v) out.AddTail(dPOINT(p.x, p.y, 0, (BYTE)p.flag));
    return out;
}

std::vector<STITCH_PT> SVec(const CList<STITCH_PT>& list) {
    std::vector<STITCH_PT> out;
    for (POSITION p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p));
    return out;
}

bool Same(const dPOINT& a, double x, double y) { return std::fabs(a.x - x) < 1e-9 && std::fabs(a.y - y) < 1e-9; }
bool Same(const STITCH_PT& a, double x, double y) { return std::fabs(a.x - x) < 1e-9 && std::fabs(a.y - y) < 1e-9; }
bool Same(const STITCH_PT& a, const dPOINT& b) { return Same(a, b.x, b.y); }

// Rows i joining (0, 10 i) on side A and (20, 10 i) on side B.
void Ladder(int n, CList<dPOINT>& a, CList<dPOINT>& b) {
    for (int i = 0; i < n; ++i) {
        a.AddTail(dPOINT(0, 10.0 * i));
        b.AddTail(dPOINT(20, 10.0 * i));
    }
}

// A two-edge region over one point list: two edges, then pair lines.
struct Region {
    CList<dPOINT> points;
    FILL_REGION region;
    explicit Region(BYTE type) { region.bRegionType = type; }
    void Add(const std::vector<P>& pts, BYTE kind) {
        GROUP_INFO g;
        g.bGroupKind = kind;
        for (size_t i = 0; i < pts.size(); ++i) {
            POSITION pos = points.AddTail(dPOINT(pts[i].x, pts[i].y, 0, (BYTE)pts[i].flag));
            if (i == 0) g.First = pos;
            g.Last = pos;
        }
        region.lstContours.AddTail(g);
    }
};

int Corners(const CList<dPOINT>& edge) {
    int n = 0;
    for (const dPOINT& p : Vec(edge)) n += p.bSelect == 4;
    return n;
}

}  // namespace

// ---- pair lines -------------------------------------------------------------------------------

TEST(PairTwoEdges, PairLinesBecomeCornersOnBothEdges) {
    struct Case {
        const char* name;
        BYTE type;
        std::vector<std::vector<P>> lines;
        int count1, count2;  // points of each edge afterwards
    };
    const std::vector<Case> cases = {
        {"none", 5, {}, 3, 2},
        {"4 short at both ends records", 5, {{{70, 4}, {70, 16}}}, 4, 3},
        {"6 short is dropped", 5, {{{70, 6}, {70, 14}}}, 3, 2},
        {"through an edge point adds none there", 5, {{{50, -5}, {50, 25}}}, 3, 3},
        {"crossing one edge only", 5, {{{70, -5}, {70, 10}}}, 3, 2},
        {"crossing lines, two edges: both", 5, {{{30, -5}, {70, 25}}, {{70, -5}, {30, 25}}}, 5, 4},
        {"crossing lines, opposite edges: first", 4, {{{30, -5}, {70, 25}}, {{70, -5}, {30, 25}}}, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Region r(c.type);
        r.Add({{0, 0, 4}, {50, 0}, {100, 0}}, 0);
        r.Add({{0, 20}, {100, 20}}, 0);
        for (const auto& line : c.lines) r.Add(line, 2);
        CList<dPOINT> e1, e2;
        g_PairTwoEdges(r.points, r.region, e1, e2);
        EXPECT_EQ(e1.GetCount(), c.count1);
        EXPECT_EQ(e2.GetCount(), c.count2);
        // Corners that came with the input bound nothing here; every recorded line is one on each.
        EXPECT_EQ(e1.GetHead().bSelect, 1);
        EXPECT_EQ(Corners(e1), Corners(e2));
    }
    Region through(5);
    through.Add({{0, 0}, {50, 0}, {100, 0}}, 0);
    through.Add({{0, 20}, {100, 20}}, 0);
    through.Add({{50, -5}, {50, 25}}, 2);
    CList<dPOINT> e1, e2;
    g_PairTwoEdges(through.points, through.region, e1, e2);
    EXPECT_EQ(Vec(e1)[1].bSelect, 4);
    EXPECT_TRUE(Same(Vec(e2)[1], 50, 20));

    Region single(5);
    single.Add({{0, 0}, {100, 0}}, 0);
    CList<dPOINT> s1, s2;
    g_PairTwoEdges(single.points, single.region, s1, s2);
    EXPECT_TRUE(s1.IsEmpty());
    EXPECT_TRUE(s2.IsEmpty());
}

// ---- section pairing --------------------------------------------------------------------------

TEST(PairSectionByProjection, CountRoundsUpOnlyPastAThird) {
    for (auto [length, points] : std::vector<std::pair<double, int>>{{3.3, 4}, {3.34, 5}, {1.2, 2}}) {
        CList<dPOINT> o1, o2;
        g_PairSectionByProjection(Pts({{0, 0}, {length, 0}}), Pts({{0, 5}, {length, 5}}), o1, o2, 1.0);
        EXPECT_EQ(o1.GetCount(), points) << length;
        EXPECT_EQ(o2.GetCount(), points) << length;
    }
}

TEST(PairSectionByProjection, ParallelSidesAreSpacedEvenly) {
    CList<dPOINT> o1, o2;
    g_PairSectionByProjection(Pts({{0, 0}, {10, 0}, {40, 0}}), Pts({{0, 8}, {40, 8}}), o1, o2, 4.0);
    ASSERT_EQ(o1.GetCount(), 11);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(Vec(o1)[i].x, 4.0 * i, 1e-9);
        EXPECT_NEAR(Vec(o2)[i].x, 4.0 * i, 1e-9);
    }
}

TEST(PairSectionByProjection, DegenerateSections) {
    // Both sides along the rungs: nothing to measure, one point each.
    CList<dPOINT> o1, o2;
    g_PairSectionByProjection(Pts({{0, 0}, {0, 5}}), Pts({{0, 10}, {0, 15}}), o1, o2, 1.0);
    ASSERT_EQ(o1.GetCount(), 1);
    ASSERT_EQ(o2.GetCount(), 1);
    EXPECT_TRUE(Same(o1.GetHead(), 0, 0));
    EXPECT_TRUE(Same(o2.GetHead(), 0, 15));

    // Side 1 along the rung, side 2 across: side 1's points stay on it and finite.
    CList<dPOINT> f1, f2;
    g_PairSectionByProjection(Pts({{0, 0}, {0, 5}}), Pts({{0, 10}, {20, 10}}), f1, f2, 4.0);
    ASSERT_EQ(f1.GetCount(), f2.GetCount());
    for (const dPOINT& p : Vec(f1)) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    // Steps that cannot divide give the end pairs.
    for (double step : std::vector<double>{0.0, -1.0, 1e-9, NAN, INFINITY}) {
        CList<dPOINT> s1, s2;
        g_PairSectionByProjection(Pts({{0, 0}, {40, 0}}), Pts({{0, 8}, {40, 8}}), s1, s2, step);
        EXPECT_EQ(s1.GetCount(), 2) << step;
        EXPECT_EQ(s2.GetCount(), 2) << step;
    }
    CList<dPOINT> empty, e1, e2;
    g_PairSectionByProjection(empty, Pts({{0, 8}, {40, 8}}), e1, e2, 4.0);
    EXPECT_TRUE(e1.IsEmpty() && e2.IsEmpty());
}

TEST(SubdivideSectionPair, HalvesLongSectionsAndStops) {
    CList<dPOINT> s1 = Pts({{0, 0}, {100, 0}}), s2 = Pts({{0, 10}, {100, 10}});
    g_SubdivideSectionPair(s1, s2, s1.GetHeadPosition(), s1.GetTailPosition(), s2.GetHeadPosition(),
                           s2.GetTailPosition(), 10.0);
    // 100 -> 50 -> 25 -> 12.5: pieces below twice the step stop the halving.
    EXPECT_EQ(s1.GetCount(), 9);
    EXPECT_EQ(s2.GetCount(), 9);
    EXPECT_TRUE(Same(Vec(s1)[4], 50, 0));
    EXPECT_EQ(Vec(s1)[4].bSelect, 4);
    // A tiny step halves many times and still ends.
    CList<dPOINT> t1 = Pts({{0, 0}, {1, 0}}), t2 = Pts({{0, 10}, {1, 10}});
    g_SubdivideSectionPair(t1, t2, t1.GetHeadPosition(), t1.GetTailPosition(), t2.GetHeadPosition(),
                           t2.GetTailPosition(), 1e-5);
    EXPECT_EQ(t1.GetCount(), t2.GetCount());
    EXPECT_LT(t1.GetCount(), 1e5);
    // A count past what any fill can hold is refused rather than allocated.
    CList<dPOINT> h1 = Pts({{0, 0}, {1e4, 0}}), h2 = Pts({{0, 10}, {1e4, 10}});
    bool refused = false;
    try {
        g_SubdivideSectionPair(h1, h2, h1.GetHeadPosition(), h1.GetTailPosition(), h2.GetHeadPosition(),
                               h2.GetTailPosition(), 2e-6);
    } catch (CMemoryException* e) {
        e->Delete();
        refused = true;
    }
    EXPECT_TRUE(refused);
}

// ---- side pairing -----------------------------------------------------------------------------

TEST(PairSideSections, CornersPairSectionBySectionAndExtraCornersFanOut) {
    CList<dPOINT> o1, o2;
    g_PairSideSections(Pts({{0, 0}, {20, 0, 4}, {40, 0}}), Pts({{0, 10}, {20, 10, 4}, {40, 10}}), o1, o2, 4.0);
    ASSERT_EQ(o1.GetCount(), 11);  // the rung at the corner once
    ASSERT_EQ(o2.GetCount(), 11);
    for (int i = 0; i <= 10; ++i) EXPECT_NEAR(Vec(o1)[i].x, 4.0 * i, 1e-9);

    CList<dPOINT> f1, f2;
    g_PairSideSections(Pts({{0, 0}, {20, 0, 4}, {40, 0}}), Pts({{0, 10}, {40, 10}}), f1, f2, 4.0);
    ASSERT_EQ(f1.GetCount(), f2.GetCount());
    EXPECT_TRUE(Same(f1.GetTail(), 40, 0));
    // The rest of side 1 fans out to side 2's last point.
    const auto v2 = Vec(f2);
    EXPECT_TRUE(Same(v2[v2.size() - 2], 40, 10));
    EXPECT_TRUE(Same(v2.back(), 40, 10));

    CList<dPOINT> r1, r2;
    g_ResampleSectionPairEqually(Pts({{0, 0}, {25, 0}}), Pts({{0, 10}, {40, 10}}), r1, r2, 4.0);
    EXPECT_EQ(r1.GetCount(), 10);
    EXPECT_EQ(r2.GetCount(), 10);
}

// Rungs a few hundredths apart where a side's nodes bunch are one rung; a rung that moves on either
// side (the fan round a pivot) stays, and so do the first and the last.
TEST(DropBunchedRungs, KeepsTheRungsThatMoveAndTheEnds) {
    struct Case {
        const char* name;
        std::vector<P> a, b;
        std::vector<double> keptX;  // x of the kept rungs' first ends
    } cases[] = {
        {"bunched in the middle",
         {{0, 0}, {5, 0}, {5.12, 0}, {5.24, 0}, {5.36, 0}, {10, 0}},
         {{0, 10}, {5, 10}, {5.12, 10}, {5.24, 10}, {5.36, 10}, {10, 10}},
         {0, 5, 10}},
        {"a pivot: the first side stands, the second moves",
         {{0, 0}, {5, 0}, {5, 0}, {5, 0}, {10, 0}},
         {{0, 10}, {5, 10}, {8, 9}, {10, 7}, {10, 10}},
         {0, 5, 5, 5, 10}},
        {"bunched at the end: the last rung stays in place of the one before",
         {{0, 0}, {5, 0}, {9.9, 0}, {10, 0}},
         {{0, 10}, {5, 10}, {9.9, 10}, {10, 10}},
         {0, 5, 10}},
        {"two rungs only", {{0, 0}, {0.1, 0}}, {{0, 10}, {0.1, 10}}, {0, 0.1}},
    };
    for (const Case& c : cases) {
        CList<dPOINT> a = Pts(c.a), b = Pts(c.b);
        g_DropBunchedRungs(a, b, 1.0);
        ASSERT_EQ(a.GetCount(), b.GetCount()) << c.name;
        std::vector<double> xs;
        for (const dPOINT& p : Vec(a)) xs.push_back(p.x);
        EXPECT_EQ(xs, c.keptX) << c.name;
    }
}

// Rungs fanning out from one spot of a side (a counter's tight inner end) would punch it once
// each: their ends there spread along their own rungs, while rungs that move along both sides and
// the other side stay as they are.
TEST(StaggerFannedRungEnds, SpreadsAPivotsEndsAlongTheirRungs) {
    const double kPi = std::acos(-1.0), near = 1.0;
    std::vector<P> a{{-20, -4}, {-10, -2}}, b{{-20, 16}, {-10, 18}};
    const size_t fanFrom = a.size();
    for (int k = 0; k <= 20; ++k) {
        const double t = kPi / 2 + k * kPi / 2 / 20;
        a.push_back({0.01 * k, 0});
        b.push_back({-20 * std::cos(t), 20 * std::sin(t)});
    }
    const size_t fanTo = a.size();
    a.push_back({10, -2});
    b.push_back({30, -2});
    CList<dPOINT> A = Pts(a), B = Pts(b);
    g_StaggerFannedRungEnds(A, B, near);
    const auto va = Vec(A), vb = Vec(B);
    ASSERT_EQ(va.size(), a.size());
    ASSERT_EQ(vb.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(vb[i].x, b[i].x);
        EXPECT_EQ(vb[i].y, b[i].y);
        if (i < fanFrom || i >= fanTo) {
            EXPECT_EQ(va[i].x, a[i].x) << i;
            EXPECT_EQ(va[i].y, a[i].y) << i;
            continue;
        }
        // On its own rung, within the rung's first half.
        const double rx = b[i].x - a[i].x, ry = b[i].y - a[i].y, len = std::hypot(rx, ry);
        const double along = ((va[i].x - a[i].x) * rx + (va[i].y - a[i].y) * ry) / len;
        const double across = ((va[i].x - a[i].x) * ry - (va[i].y - a[i].y) * rx) / len;
        EXPECT_NEAR(across, 0.0, 1e-9) << i;
        EXPECT_GE(along, -1e-9) << i;
        EXPECT_LE(along, len / 2 + 1e-9) << i;
        for (size_t j = fanFrom; j < i; ++j)
            EXPECT_GE(std::hypot(va[i].x - va[j].x, va[i].y - va[j].y), near) << i << " and " << j;
    }
}

// Needle points are sewn on a grid of one unit: a fan's ends spread by only a unit would round to
// neighbouring grid points and still punch one spot.
TEST(StaggerFannedRungEnds, SpreadEndsStayApartOnTheStitchGrid) {
    const double kPi = std::acos(-1.0), near = 1.0;
    for (double pivotX : {0.0, 0.3, 0.5}) {
        std::vector<P> a{{-20, -4}}, b{{-20, 16}};
        for (int k = 0; k <= 8; ++k) {
            const double t = kPi / 2 + k * kPi / 2 / 8;
            a.push_back({pivotX + 0.01 * k, 0.2});
            b.push_back({-20 * std::cos(t), 20 * std::sin(t)});
        }
        a.push_back({10, -2});
        b.push_back({30, -2});
        CList<dPOINT> A = Pts(a), B = Pts(b);
        g_StaggerFannedRungEnds(A, B, near);
        const auto va = Vec(A);
        for (size_t i = 1; i + 1 < va.size(); ++i)
            for (size_t j = 1; j < i; ++j)
                EXPECT_GT(std::hypot(std::round(va[i].x) - std::round(va[j].x), std::round(va[i].y) - std::round(va[j].y)),
                          near)
                    << "pivot " << pivotX << ": " << i << " and " << j;
    }
}

// A side that doubles back (a band's inner side where the band is wider than the stroke) brings
// rungs back to a spot struck before, not one after another: from the third on, each end there moves
// along its own rung, within its first half, until it keeps clear of the ends before it.
TEST(StaggerFannedRungEnds, RungsComingBackToASpotStruckTwiceSpreadAlongTheirRungs) {
    const double near = 1.0;
    std::vector<P> a, b;
    const std::vector<size_t> atSpot{3, 7, 11, 15, 19};
    for (size_t i = 0; i < 24; ++i) {
        const bool spot = std::find(atSpot.begin(), atSpot.end(), i) != atSpot.end();
        a.push_back(spot ? P{10.0 + 0.05 * i, 0.0} : P{4.0 * i, -6.0});
        b.push_back({4.0 * i, 30.0});
    }
    CList<dPOINT> A = Pts(a), B = Pts(b);
    g_StaggerFannedRungEnds(A, B, near);
    const auto va = Vec(A), vb = Vec(B);
    ASSERT_EQ(va.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(vb[i].x, b[i].x);
        EXPECT_EQ(vb[i].y, b[i].y);
        const size_t k = std::find(atSpot.begin(), atSpot.end(), i) - atSpot.begin();
        if (k < 2 || k == atSpot.size()) {  // the first two at the spot, and every other end, stay
            EXPECT_EQ(va[i].x, a[i].x) << i;
            EXPECT_EQ(va[i].y, a[i].y) << i;
            continue;
        }
        const double rx = b[i].x - a[i].x, ry = b[i].y - a[i].y, len = std::hypot(rx, ry);
        const double along = ((va[i].x - a[i].x) * rx + (va[i].y - a[i].y) * ry) / len;
        EXPECT_NEAR(((va[i].x - a[i].x) * ry - (va[i].y - a[i].y) * rx) / len, 0.0, 1e-9) << i;
        EXPECT_GT(along, 0.0) << i;
        EXPECT_LE(along, len / 2 + 1e-9) << i;
    }
    // No spot is struck by more than two ends.
    for (size_t i = 0; i < va.size(); ++i) {
        int n = 0;
        for (size_t j = 0; j < va.size(); ++j) n += std::hypot(va[i].x - va[j].x, va[i].y - va[j].y) < near;
        EXPECT_LE(n, 2) << i;
    }
}

TEST(PairSidesForZigzag, SecondSideMovesHalfARungForward) {
    CList<dPOINT> o1, o2;
    g_PairSidesForZigzag(Pts({{0, 0}, {40, 0}}), Pts({{0, 10}, {40, 10}}), o1, o2, 4.0);
    ASSERT_EQ(o1.GetCount(), 11);
    ASSERT_EQ(o2.GetCount(), 11);
    const auto v1 = Vec(o1), v2 = Vec(o2);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(v1[i].x, 4.0 * i, 1e-9);
        EXPECT_NEAR(v2[i].x, 4.0 * i + 2.0, 1e-9);
    }
    EXPECT_TRUE(Same(v2.back(), 40, 10));
}

// ---- rows -------------------------------------------------------------------------------------

namespace {
STITCH_PARAM Turns(int mode, int gap, double inset = 0.0) {
    STITCH_PARAM sp;
    if (inset > 0.0) {  // only the tatami turns have an inset
        sp.bKind = 4;
        sp.TatamiPattern.bTatamiReturnMode = (BYTE)(mode - 2);
        sp.TatamiPattern.dTatamiMinStitch = gap / 10.0;
        sp.TatamiPattern.dTatamiTurnInset = inset / 10.0;
    } else {
        sp.bKind = 3;
        sp.bKindVariant = (BYTE)mode;
        sp.bVariantGap10 = (BYTE)gap;
    }
    return sp;
}
}  // namespace

TEST(EmitRowsWithTurns, CountsMarksAndTrailingPoints) {
    // Points in, stitches out, per mode.
    const int expected[4][6] = {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 2, 6, 6}, {0, 1, 2, 2, 6, 6}};
    for (int mode = 0; mode < 5; ++mode) {
        for (int count = 0; count < 6; ++count) {
            CList<dPOINT> rows;
            for (int i = 0; i < count; ++i) rows.AddTail(dPOINT(i % 2 ? 50 : 0, 10.0 * (i / 2), 7, 4));
            CList<STITCH_PT> out;
            out.AddTail(STITCH_PT(-1, -1, 5, 2));
            g_EmitRowsWithTurns(rows, Turns(mode, 3), out);
            EXPECT_EQ(out.GetCount() - 1, mode == 4 ? 0 : expected[mode][count]) << mode << " " << count;
            EXPECT_EQ(out.GetHead().nStitchType, 5);  // appended, never cleared
            for (const STITCH_PT& s : SVec(out)) {
                if (s.x >= 0) {
                    EXPECT_EQ(s, STITCH_PT(s.x, s.y, 0, 1));
                }
            }
        }
    }
    // Tatami return modes: 0 and 1 turn, anything else is plain.
    STITCH_PARAM tatami;
    tatami.bKind = 4;
    tatami.TatamiPattern.bTatamiReturnMode = 2;
    CList<STITCH_PT> plain;
    g_EmitRowsWithTurns(Pts({{0, 0}, {50, 0}, {0, 10}, {50, 10}, {0, 20}}), tatami, plain);
    EXPECT_EQ(plain.GetCount(), 5);
}

TEST(EmitRowsWithTurns, ReturnThroughTheGap) {
    // One-way rows: both start at x = 0, end at x = 50; turns cross back at the middle of the gap.
    const CList<dPOINT> rows = Pts({{0, 0}, {50, 0}, {0, 10}, {50, 10}});
    // Q = (50, 5), P = (0, 5): 50 apart. Inset 10 moves both 10 in; exactly 2h + g collapses them.
    CList<STITCH_PT> inset, collapsed;
    g_EmitRowsWithTurns(rows, Turns(2, 5, 10.0), inset);
    auto v = SVec(inset);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_TRUE(Same(v[2], 40, 5));
    EXPECT_TRUE(Same(v[3], 10, 5));
    g_EmitRowsWithTurns(rows, Turns(2, 30, 10.0), collapsed);
    v = SVec(collapsed);
    EXPECT_TRUE(Same(v[2], 25, 5));
    EXPECT_TRUE(Same(v[3], 25, 5));

    // Mode 3 with no gap keeps the midpoints; with a gap wider than the row ends' offset it steps in.
    CList<STITCH_PT> none, stepped;
    g_EmitRowsWithTurns(rows, Turns(3, 0), none);
    v = SVec(none);
    EXPECT_TRUE(Same(v[2], 50, 5));
    EXPECT_TRUE(Same(v[3], 0, 5));
    g_EmitRowsWithTurns(rows, Turns(3, 8), stepped);
    v = SVec(stepped);
    EXPECT_TRUE(Same(v[2], 42, 5));
    EXPECT_TRUE(Same(v[3], 8, 5));
}

namespace {
int Idx(std::initializer_list<int> v, int* out) {
    std::copy(v.begin(), v.end(), out);
    return 0;
}
}  // namespace

TEST(EmitSectionRows, TwoPartsEndOnTheEndRow) {
    CList<dPOINT> a, b;
    Ladder(4, a, b);
    const STITCH_PARAM plain = Turns(0, 3);
    struct Case {
        std::vector<int> idx;
        std::vector<std::pair<double, double>> first, second;
    };
    const std::vector<Case> cases = {
        // No indices: every row from the far end, its last stitch dropped.
        {{-1, -1, -1, -1}, {}, {{20, 30}, {0, 30}, {20, 20}, {0, 20}, {20, 10}, {0, 10}, {20, 0}}},
        // Start on A row 0, end on B row 3 (e = n - 1): no second part.
        {{0, -1, -1, 3}, {{0, 0}, {20, 0}, {0, 10}, {20, 10}, {0, 20}, {20, 20}, {0, 30}, {20, 30}}, {}},
        // Start on B row 3, end on A row 0 (e = 0 < s): no second part.
        {{-1, 0, 3, -1}, {{20, 30}, {0, 30}, {20, 20}, {0, 20}, {20, 10}, {0, 10}, {20, 0}, {0, 0}}, {}},
        // Start on A row 3, end on A row 1: the second part from row 0, ending on A[1].
        {{3, 1, -1, -1}, {{20, 30}, {0, 30}, {20, 20}, {0, 20}, {20, 10}, {0, 10}}, {{0, 0}, {20, 0}, {0, 10}}},
    };
    for (const Case& c : cases) {
        CList<STITCH_PT> o1, o2;
        g_EmitSectionRows(a, b, plain, c.idx.data(), o1, o2);
        const auto v1 = SVec(o1), v2 = SVec(o2);
        ASSERT_EQ(v1.size(), c.first.size()) << c.idx[0] << c.idx[1] << c.idx[2] << c.idx[3];
        ASSERT_EQ(v2.size(), c.second.size());
        for (size_t i = 0; i < v1.size(); ++i) EXPECT_TRUE(Same(v1[i], c.first[i].first, c.first[i].second)) << i;
        for (size_t i = 0; i < v2.size(); ++i) EXPECT_TRUE(Same(v2[i], c.second[i].first, c.second[i].second)) << i;
    }
    CList<dPOINT> shorter = Pts({{0, 0}});
    CList<STITCH_PT> o1, o2;
    int idx[4] = {0, 1, -1, -1};
    g_EmitSectionRows(a, shorter, plain, idx, o1, o2);
    g_EmitZigzagSectionRows(a, shorter, plain, idx, o1, o2);
    EXPECT_TRUE(o1.IsEmpty() && o2.IsEmpty());
}

TEST(EmitZigzagSectionRows, SlantedRowsAndEnds) {
    CList<dPOINT> a, b;
    Ladder(3, a, b);
    const STITCH_PARAM plain = Turns(0, 3);
    int idx[4];
    auto run = [&](std::vector<STITCH_PT>& v1, std::vector<STITCH_PT>& v2) {
        CList<STITCH_PT> o1, o2;
        g_EmitZigzagSectionRows(a, b, plain, idx, o1, o2);
        v1 = SVec(o1);
        v2 = SVec(o2);
    };
    std::vector<STITCH_PT> v1, v2;
    // e = n - 1 >= s: the second part is A[n - 1] alone with the end on A, nothing with it on B.
    Idx({0, 2, -1, -1}, idx);
    run(v1, v2);
    EXPECT_EQ(v1.size(), 5u);  // A0 B0 A1 B1 A2, the last B dropped
    ASSERT_EQ(v2.size(), 1u);
    EXPECT_TRUE(Same(v2[0], 0, 20));
    Idx({0, -1, -1, 2}, idx);
    run(v1, v2);
    EXPECT_EQ(v1.size(), 5u);
    EXPECT_TRUE(v2.empty());
    // e = 0 < s: the first part walks down slanted and ends on A[0].
    Idx({-1, -1, 2, 0}, idx);
    run(v1, v2);
    ASSERT_EQ(v1.size(), 5u);
    EXPECT_TRUE(Same(v1[1], 20, 10));  // A2 pairs with B1
    EXPECT_TRUE(Same(v1[4], 0, 0));
    EXPECT_TRUE(v2.empty());
    // No end row: nothing, rather than a row before the first.
    Idx({-1, -1, -1, -1}, idx);
    run(v1, v2);
    EXPECT_TRUE(v1.empty() && v2.empty());
    // One row: that row, whatever the indices.
    CList<dPOINT> a1 = Pts({{0, 0}}), b1 = Pts({{20, 0}});
    CList<STITCH_PT> o1, o2;
    g_EmitZigzagSectionRows(a1, b1, plain, idx, o1, o2);
    EXPECT_EQ(o1.GetCount(), 2);
}

// ---- end rows and centre paths ----------------------------------------------------------------

TEST(SectionEndIndices, TiesGoToBAndRingsRunRound) {
    CList<dPOINT> a, b;
    Ladder(5, a, b);
    int idx[4] = {-1, -1, -1, -1};
    g_FindSectionEndIndices(a, b, 0, idx, dPOINT(10, 20), dPOINT(1, 40));
    EXPECT_EQ(idx[0], -1);
    EXPECT_EQ(idx[2], 2);  // equally near both sides
    EXPECT_EQ(idx[1], 4);
    EXPECT_EQ(idx[3], -1);

    // A ring: both sides close within 10, start and end at the seam.
    CList<dPOINT> ra, rb;
    for (int i = 0; i < 12; ++i) {
        const double t = 2 * M_PI * i / 12;
        ra.AddTail(dPOINT(50 * std::cos(t), 50 * std::sin(t)));
        rb.AddTail(dPOINT(80 * std::cos(t), 80 * std::sin(t)));
    }
    ra.AddTail(ra.GetHead());
    rb.AddTail(rb.GetHead());
    CList<STITCH_PT> p1, p2;
    int ring[4] = {-1, -1, -1, -1};
    g_BuildSectionCentrePath(ra, rb, 0, 0, 0, 0, p1, p2, ring, dPOINT(50, 0), dPOINT(50, 0), 10.0, 5.0);
    EXPECT_EQ(ring[0], 0);
    EXPECT_EQ(ring[1], 12);

    int none[4] = {-1, -1, -1, -1};
    CList<dPOINT> shorter = Pts({{0, 0}});
    g_BuildSectionCentrePath(a, shorter, 0, 0, 0, 0, p1, p2, none, dPOINT(), dPOINT(), 10.0, 5.0);
    EXPECT_EQ(none[0] & none[1] & none[2] & none[3], -1);
}

TEST(SectionCentrePath, MidpointsUnlessRandomAndOffsetAreOn) {
    CList<dPOINT> a, b;
    Ladder(6, a, b);
    auto firstPath = [&](int offsetSwitch, int random) {
        g_RandomSwitch = random;
        CList<STITCH_PT> p1, p2;
        int idx[4] = {-1, -1, -1, -1};
        // Start on A row 3, end on A row 1: the first path runs up the middle to B[5].
        g_BuildSectionCentrePath(a, b, 0, offsetSwitch, 0, 0, p1, p2, idx, dPOINT(-1, 30), dPOINT(-1, 10), 100.0,
                                 3.0);
        g_RandomSwitch = 0;
        return SVec(p1);
    };
    for (auto [sw, random] : std::vector<std::pair<int, int>>{{0, 100}, {1, 0}}) {
        const auto v = firstPath(sw, random);
        ASSERT_FALSE(v.empty());
        EXPECT_TRUE(Same(v[0], 0, 30));
        for (const STITCH_PT& s : v) {
            EXPECT_EQ(s.nStitchType, 3);
            EXPECT_EQ(s.nMark, 1);
            if (s.y > 30) {
                EXPECT_NEAR(s.x, 10, 1e-9);  // midpoints of the rows on the way
            }
        }
    }
    const auto offset = firstPath(1, 100);
    bool sawOffset = false;
    for (const STITCH_PT& s : offset) sawOffset |= s.y > 30 && std::fabs(s.x - 3.0) < 1e-9;
    EXPECT_TRUE(sawOffset);
}

TEST(CentrePathVariants, ExtremeRows) {
    CList<dPOINT> a, b;
    Ladder(5, a, b);
    const dPOINT bc(20, -5);  // B's corner before the zigzag shift
    auto zigzag = [&](dPOINT start, dPOINT end, std::vector<STITCH_PT>& v1, std::vector<STITCH_PT>& v2) {
        CList<STITCH_PT> p1, p2;
        int idx[4] = {-1, -1, -1, -1};
        g_BuildZigzagCentrePath(a, b, 0, 0, idx, p1, p2, bc, start, end, 100.0, 0.0);
        v1 = SVec(p1);
        v2 = SVec(p2);
    };
    std::vector<STITCH_PT> v1, v2;
    // Start on B row 0: from Bc towards A[0], A[0] itself left out.
    zigzag(dPOINT(21, 0), dPOINT(21, 20), v1, v2);
    ASSERT_EQ(v1.size(), 1u);
    EXPECT_TRUE(Same(v1[0], bc));
    // End on B row 0 with e < s: from A[0] to Bc, both kept.
    zigzag(dPOINT(-1, 30), dPOINT(21, 0), v1, v2);
    ASSERT_EQ(v2.size(), 2u);
    EXPECT_TRUE(Same(v2[0], 0, 0));
    EXPECT_TRUE(Same(v2[1], bc));
    // e = n - 2: the inner points from the end vertex to A[n - 1]; none at this step.
    zigzag(dPOINT(-1, 0), dPOINT(-1, 30), v1, v2);
    EXPECT_TRUE(v2.empty());
    CList<dPOINT> one = Pts({{0, 0}}), oneB = Pts({{20, 0}});
    CList<STITCH_PT> p1, p2;
    int idx[4] = {-1, -1, -1, -1};
    g_BuildZigzagCentrePath(one, oneB, 0, 0, idx, p1, p2, bc, dPOINT(), dPOINT(), 10.0, 0.0);
    EXPECT_TRUE(p1.IsEmpty() && p2.IsEmpty());

    // Tatami: a start on B row 0 crosses to A[0] when the end lies on B too (the first row then
    // begins on A), and needs no first path when the end lies on A.
    FILL_REGION region;
    region.ptStart = dPOINT(21, 0);
    region.ptEnd = dPOINT(21, 30);
    CList<STITCH_PT> t1, t2;
    int ti[4] = {-1, -1, -1, -1};
    g_BuildTatamiCentrePath(a, b, region, 0, t1, t2, ti, 100.0, 0.0);
    ASSERT_FALSE(t1.IsEmpty());
    EXPECT_TRUE(Same(t1.GetHead(), 20, 0));
    region.ptEnd = dPOINT(-1, 30);
    CList<STITCH_PT> u1, u2;
    int tj[4] = {-1, -1, -1, -1};
    g_BuildTatamiCentrePath(a, b, region, 0, u1, u2, tj, 100.0, 0.0);
    EXPECT_TRUE(u1.IsEmpty());

    // Straight line, e < s: a start on the far row needs no first path when the first part's five
    // rows, begun there, end on the end's side; otherwise the path crosses the far row.
    region.ptStart = dPOINT(-1, 40);
    region.ptEnd = dPOINT(21, 0);
    CList<STITCH_PT> s1, s2;
    int si[4] = {-1, -1, -1, -1};
    g_BuildStraightCentrePath(a, b, region, s1, s2, si, 100.0);
    EXPECT_EQ(si[0], 4);
    EXPECT_TRUE(s1.IsEmpty());
    region.ptEnd = dPOINT(-1, 0);
    CList<STITCH_PT> c1, c2;
    int ci[4] = {-1, -1, -1, -1};
    g_BuildStraightCentrePath(a, b, region, c1, c2, ci, 10.0);
    ASSERT_EQ(c1.GetCount(), 2);
    EXPECT_TRUE(Same(c1.GetHead(), 0, 40));
    EXPECT_TRUE(Same(c1.GetTail(), 10, 40));
    // An end on the far row leaves no rows for a second part, and so no second path.
    EXPECT_TRUE(s2.IsEmpty() && c2.IsEmpty());
}

// A start or end row next to a far row (row 1 or n - 2) travels straight on to the far point. A small
// path step keeps every turn of the travel, so a detour back across a row shows as a step against the
// direction of travel.
TEST(CentrePathVariants, TravelNextToTheFarRowsRunsStraightOn) {
    CList<dPOINT> a, b;
    Ladder(6, a, b);
    const double step = 1.0;
    using Build = std::function<void(dPOINT, dPOINT, CList<STITCH_PT>&, CList<STITCH_PT>&)>;
    const std::vector<std::pair<const char*, Build>> builders = {
        {"section",
         [&](dPOINT st, dPOINT en, CList<STITCH_PT>& p1, CList<STITCH_PT>& p2) {
             int idx[4] = {-1, -1, -1, -1};
             g_BuildSectionCentrePath(a, b, 0, 0, 0, 0, p1, p2, idx, st, en, step, 0.0);
         }},
        {"tatami",
         [&](dPOINT st, dPOINT en, CList<STITCH_PT>& p1, CList<STITCH_PT>& p2) {
             FILL_REGION region;
             region.ptStart = st;
             region.ptEnd = en;
             int idx[4] = {-1, -1, -1, -1};
             g_BuildTatamiCentrePath(a, b, region, 0, p1, p2, idx, step, 0.0);
         }},
        {"zigzag",
         [&](dPOINT st, dPOINT en, CList<STITCH_PT>& p1, CList<STITCH_PT>& p2) {
             int idx[4] = {-1, -1, -1, -1};
             g_BuildZigzagCentrePath(a, b, 0, 0, idx, p1, p2, dPOINT(20, -5), st, en, step, 0.0);
         }},
        {"straight",
         [&](dPOINT st, dPOINT en, CList<STITCH_PT>& p1, CList<STITCH_PT>& p2) {
             FILL_REGION region;
             region.ptStart = st;
             region.ptEnd = en;
             int idx[4] = {-1, -1, -1, -1};
             g_BuildStraightCentrePath(a, b, region, p1, p2, idx, step);
         }},
    };
    // Start and end rows (n = 6) with the side each lies on: each case puts one end at row 1 or n - 2.
    struct Case {
        int s, e;
        bool startOnA, endOnA;
    };
    const std::vector<Case> cases = {{4, 0, true, true}, {4, 0, false, false}, {1, 5, true, true},
                                     {1, 5, false, true}, {5, 1, true, true},  {5, 1, false, false},
                                     {0, 4, true, true},  {0, 4, true, false}};
    auto monotone = [](const std::vector<STITCH_PT>& v) {
        bool up = true, down = true;
        for (size_t i = 1; i < v.size(); ++i) {
            up &= v[i].y >= v[i - 1].y - 1e-9;
            down &= v[i].y <= v[i - 1].y + 1e-9;
        }
        return up || down;
    };
    for (const auto& [name, build] : builders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << name << " s=" << c.s << " e=" << c.e);
            const dPOINT st(c.startOnA ? -1 : 21, 10.0 * c.s), en(c.endOnA ? -1 : 21, 10.0 * c.e);
            CList<STITCH_PT> p1, p2;
            build(st, en, p1, p2);
            EXPECT_TRUE(monotone(SVec(p1)));
            EXPECT_TRUE(monotone(SVec(p2)));
        }
    }
}

// For every start and end row and side, the sewing runs on without a long move: the start vertex,
// the first travel, the first part's rows, the second travel, the second part's rows, each piece
// beginning within a travel step of where the one before it stopped, and the last ending on the end
// vertex. Straight lines alternate sides row by row, so an odd and an even count of rows are tried.
TEST(CentrePathVariants, EachTravelEndsWhereItsPartsFirstRowBegins) {
    CList<dPOINT> a, b;
    const double step = 1.0;
    STITCH_PARAM plain;
    plain.SetDefaults();
    plain.bKind = 3;
    plain.bKindVariant = 0;
    using Build = std::function<void(dPOINT, dPOINT, CList<STITCH_PT>* [4])>;
    const std::vector<std::pair<const char*, Build>> builders = {
        {"section",
         [&](dPOINT st, dPOINT en, CList<STITCH_PT>* out[4]) {
             int idx[4] = {-1, -1, -1, -1};
             g_BuildSectionCentrePath(a, b, 0, 0, 0, 0, *out[0], *out[2], idx, st, en, step, 0.0);
             g_EmitSectionRows(a, b, plain, idx, *out[1], *out[3]);
         }},
        {"tatami",
         [&](dPOINT st, dPOINT en, CList<STITCH_PT>* out[4]) {
             FILL_REGION region;
             region.ptStart = st;
             region.ptEnd = en;
             int idx[4] = {-1, -1, -1, -1};
             g_BuildTatamiCentrePath(a, b, region, 0, *out[0], *out[2], idx, step, 0.0);
             g_EmitSectionRows(a, b, plain, idx, *out[1], *out[3]);
         }},
        {"straight",
         [&](dPOINT st, dPOINT en, CList<STITCH_PT>* out[4]) {
             FILL_REGION region;
             region.ptStart = st;
             region.ptEnd = en;
             int idx[4] = {-1, -1, -1, -1};
             g_BuildStraightCentrePath(a, b, region, *out[0], *out[2], idx, step);
             g_CreateStraightLineStitch(idx, *out[1], *out[3], 1000.0, a, b);
         }},
    };
    for (int n : {5, 6}) {
        a.RemoveAll();
        b.RemoveAll();
        Ladder(n, a, b);
        for (const auto& [name, build] : builders)
            for (int s = 0; s < n; ++s)
                for (int e = 0; e < n; ++e)
                    for (int startOnA = 0; startOnA < 2; ++startOnA)
                        for (int endOnA = 0; endOnA < 2; ++endOnA) {
                            SCOPED_TRACE(testing::Message() << name << " n=" << n << " s=" << s << (startOnA ? "A" : "B")
                                                            << " e=" << e << (endOnA ? "A" : "B"));
                            const dPOINT st(startOnA ? -1 : 21, 10.0 * s), en(endOnA ? -1 : 21, 10.0 * e);
                            CList<STITCH_PT> p1, p2, r1, r2;
                            CList<STITCH_PT>* pieces[4] = {&p1, &r1, &p2, &r2};
                            build(st, en, pieces);
                            dPOINT at(startOnA ? 0 : 20, 10.0 * s);
                            for (const auto* piece : pieces) {
                                if (piece->IsEmpty()) continue;
                                const STITCH_PT& head = piece->GetHead();
                                EXPECT_LE(std::hypot(head.x - at.x, head.y - at.y), step + 1e-9);
                                at = dPOINT(piece->GetTail().x, piece->GetTail().y);
                            }
                            EXPECT_TRUE(Same(at, endOnA ? 0 : 20, 10.0 * e));
                        }
    }
}

// ---- generators -------------------------------------------------------------------------------

TEST(EStitch, SpokesAndRuns) {
    const CList<dPOINT> s1 = Pts({{0, 0}, {30, 0}}), s2 = Pts({{0, 10}, {30, 10}});
    CList<STITCH_PT> one, three;
    g_CreateEStitchRows(s1, s2, 1, one);
    const std::vector<std::pair<double, double>> r1 = {{0, 0}, {0, 10}, {0, 0}, {30, 0}, {30, 10}, {30, 0}};
    ASSERT_EQ(one.GetCount(), 6);
    for (size_t i = 0; i < r1.size(); ++i) EXPECT_TRUE(Same(SVec(one)[i], r1[i].first, r1[i].second)) << i;
    EXPECT_EQ(SVec(one)[0], STITCH_PT(0, 0, 0, 1));
    g_CreateEStitchRows(s1, s2, 3, three);
    ASSERT_EQ(three.GetCount(), 8);
    EXPECT_TRUE(Same(SVec(three)[3], 10, 0));
    EXPECT_TRUE(Same(SVec(three)[4], 20, 0));
    CList<STITCH_PT> none;
    g_CreateEStitchRows(s1, CList<dPOINT>(), 1, none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(StraightLine, LegsAreCutIntoStitchesOfAtMostTheLength) {
    for (auto [width, stitches] : std::vector<std::pair<double, int>>{{18.0, 1}, {18.18, 2}, {0.0, 0}}) {
        CList<STITCH_PT> o1, o2;
        const int idx[4] = {0, 0, -1, -1};
        g_CreateStraightLineStitch(idx, o1, o2, 18.0, Pts({{0, 0}}), Pts({{width, 0}}));
        EXPECT_EQ(o1.GetCount(), 1 + stitches) << width;
        EXPECT_TRUE(o2.IsEmpty());
    }
    CList<STITCH_PT> o1, o2;
    const int idx[4] = {0, 0, -1, -1};
    g_CreateStraightLineStitch(idx, o1, o2, 0.0, Pts({{0, 0}}), Pts({{100, 0}}));
    EXPECT_EQ(o1.GetCount(), 2);  // no usable length: one stitch per leg
}

// Every start side, end side and order of start and end: each row is laid once, consecutive rows
// meet on one side, and the second list runs from the far point of the second travel run to where
// the first list stopped.
TEST(StraightLine, TwoListsLayEveryRowOnce) {
    for (int n : {5, 6}) {
        CList<dPOINT> a, b;
        Ladder(n, a, b);
        for (int s = 0; s < n; ++s)
            for (int e = 0; e < n; ++e)
                for (int startOnA = 0; startOnA < 2; ++startOnA)
                    for (int endOnA = 0; endOnA < 2; ++endOnA) {
                        SCOPED_TRACE(testing::Message() << n << " " << s << " " << e << startOnA << endOnA);
                        FILL_REGION region;
                        region.ptStart = dPOINT(startOnA ? -1 : 21, 10.0 * s);
                        region.ptEnd = dPOINT(endOnA ? -1 : 21, 10.0 * e);
                        CList<STITCH_PT> p1, p2, o1, o2;
                        int idx[4] = {-1, -1, -1, -1};
                        g_BuildStraightCentrePath(a, b, region, p1, p2, idx, 4.0);
                        g_CreateStraightLineStitch(idx, o1, o2, 1000.0, a, b);
                        std::vector<int> rows(n, 0);
                        for (const auto* list : {&o1, &o2}) {
                            const auto v = SVec(*list);
                            for (size_t i = 1; i < v.size(); ++i) {
                                if (v[i].y == v[i - 1].y && v[i].x != v[i - 1].x) {
                                    ++rows[(int)(v[i].y / 10)];
                                } else if (v[i].y != v[i - 1].y) {
                                    EXPECT_EQ(v[i].x, v[i - 1].x);  // rows meet on one side
                                }
                            }
                        }
                        for (int r = 0; r < n; ++r) EXPECT_EQ(rows[r], 1) << "row " << r;
                        // Both lists stop on the end vertex.
                        EXPECT_TRUE(Same(o1.GetTail(), endOnA ? 0 : 20, 10.0 * e));
                        if (!o2.IsEmpty()) EXPECT_TRUE(Same(o2.GetTail(), o1.GetTail().x, o1.GetTail().y));
                    }
    }
}

// ---- the export -------------------------------------------------------------------------------

TEST(GetTwoEdgePoint, PairsByProjection) {
    CList<CTPoint, CTPoint> e1, e2, out1, out2, empty;
    e1.AddTail(CTPoint(0, 0));
    e1.AddTail(CTPoint(4000, 0));
    e2.AddTail(CTPoint(0, 1000));
    e2.AddTail(CTPoint(2000, 1200));
    e2.AddTail(CTPoint(4000, 1000));
    g_GetTwoEdgePoint(e1, e2, 4.0, out1, out2);
    EXPECT_EQ(out1.GetCount(), out2.GetCount());
    EXPECT_EQ(out1.GetCount(), 11);
    out1.AddTail(CTPoint(1, 1));
    g_GetTwoEdgePoint(e1, empty, 4.0, out1, out2);
    EXPECT_TRUE(out1.IsEmpty() && out2.IsEmpty());
}

// ---- a seeded run over random regions ---------------------------------------------------------

namespace {

double SegDist(const dPOINT& p, const dPOINT& a, const dPOINT& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double EdgeDist(const dPOINT& p, const std::vector<dPOINT>& edge) {
    double best = std::hypot(p.x - edge[0].x, p.y - edge[0].y);
    for (size_t i = 1; i < edge.size(); ++i) best = std::min(best, SegDist(p, edge[i - 1], edge[i]));
    return best;
}

struct Hull {
    std::vector<dPOINT> h;
    explicit Hull(std::vector<dPOINT> pts) {
        std::sort(pts.begin(), pts.end(), [](const dPOINT& a, const dPOINT& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        auto cross = [](const dPOINT& o, const dPOINT& a, const dPOINT& b) {
            return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
        };
        std::vector<dPOINT> out(2 * pts.size());
        size_t k = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            while (k >= 2 && cross(out[k - 2], out[k - 1], pts[i]) <= 0) --k;
            out[k++] = pts[i];
        }
        for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
            while (k >= t && cross(out[k - 2], out[k - 1], pts[i]) <= 0) --k;
            out[k++] = pts[i];
        }
        out.resize(k > 1 ? k - 1 : k);
        h = out;
    }
    bool Contains(double x, double y) const {
        if (h.size() < 3) return true;
        for (size_t i = 0; i < h.size(); ++i) {
            const dPOINT &a = h[i], &b = h[(i + 1) % h.size()];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            if (len == 0) continue;
            if (((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / len < -1e-6) return false;
        }
        return true;
    }
};

}  // namespace

TEST(RowMachinery, RandomTwoEdgeRegions) {
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int stitched = 0;
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE(round);
        const bool ring = round % 2 == 1;
        Region r(round % 4 < 2 ? 4 : 5);
        // Ring-like: two arcs about a centre; star-like: two spiky arcs at radii that wander.
        const int n1 = 2 + (int)(u(rng) * 12), n2 = 2 + (int)(u(rng) * 12);
        const double sweep = (0.3 + u(rng) * 1.6) * M_PI;
        auto edge = [&](int n, double radius) {
            std::vector<P> pts;
            for (int i = 0; i < n; ++i) {
                const double t = sweep * i / (n - 1);
                const double rr = ring ? radius : radius * (0.7 + 0.6 * u(rng));
                pts.push_back({rr * std::cos(t), rr * std::sin(t), u(rng) < 0.1 ? 4 : 0});
            }
            return pts;
        };
        r.Add(edge(n1, 200), 0);
        r.Add(edge(n2, 400), 0);
        const int lines = (int)(u(rng) * 4);
        for (int k = 0; k < lines; ++k) {
            const double t = sweep * u(rng);
            r.Add({{150 * std::cos(t), 150 * std::sin(t)}, {500 * std::cos(t + 0.2 * (u(rng) - 0.5)),
                                                           500 * std::sin(t + 0.2 * (u(rng) - 0.5))}},
                  2);
        }
        const double step = 1.0 + 7.0 * u(rng);
        CList<dPOINT> e1, e2;
        g_PairTwoEdges(r.points, r.region, e1, e2);
        ASSERT_FALSE(e1.IsEmpty());
        const std::vector<dPOINT> v1 = Vec(e1), v2 = Vec(e2);
        std::vector<dPOINT> all = v1;
        all.insert(all.end(), v2.begin(), v2.end());
        const Hull hull(all);

        auto checkPairs = [&](const CList<dPOINT>& o1, const CList<dPOINT>& o2) {
            ASSERT_EQ(o1.GetCount(), o2.GetCount());
            for (const dPOINT& p : Vec(o1)) ASSERT_LE(EdgeDist(p, v1), 1e-6);
            for (const dPOINT& p : Vec(o2)) ASSERT_LE(EdgeDist(p, v2), 1e-6);
        };
        auto checkNeedles = [&](const CList<STITCH_PT>& out) {
            for (const STITCH_PT& s : SVec(out)) ASSERT_TRUE(hull.Contains(s.x, s.y)) << s.x << " " << s.y;
        };
        CList<dPOINT> a, b, za, zb, pa, pb;
        g_PairSideSections(e1, e2, a, b, step);
        checkPairs(a, b);
        g_PairSidesForZigzag(e1, e2, za, zb, step);
        checkPairs(za, zb);
        g_PairSectionByProjection(e1, e2, pa, pb, step);
        checkPairs(pa, pb);
        if (a.IsEmpty()) continue;

        FILL_REGION region;
        region.ptStart = dPOINT(500 * (u(rng) - 0.5), 500 * (u(rng) - 0.5));
        region.ptEnd = dPOINT(500 * (u(rng) - 0.5), 500 * (u(rng) - 0.5));
        region.bClosed = u(rng) < 0.2;
        g_RandomSwitch = u(rng) < 0.5 ? 0 : 100;
        STITCH_PARAM sp = Turns((int)(u(rng) * 3), (int)(u(rng) * 10));
        const int runs = (int)(u(rng) * 5);
        const double x = 5 + 35 * u(rng);

        CList<STITCH_PT> out;
        int idx[4] = {-1, -1, -1, -1};
        g_BuildSectionCentrePath(a, b, region.bClosed, 1, (BYTE)(u(rng) < 0.5), (int)(u(rng) * 3), out, out, idx,
                                 region.ptStart, region.ptEnd, step, 3.0);
        g_EmitSectionRows(a, b, sp, idx, out, out);
        int ti[4] = {-1, -1, -1, -1};
        g_BuildTatamiCentrePath(a, b, region, 1, out, out, ti, step, 3.0);
        g_EmitSectionRows(a, b, sp, ti, out, out);
        if (za.GetCount() >= 1) {
            int zi[4] = {-1, -1, -1, -1};
            g_BuildZigzagCentrePath(za, zb, region.bClosed, 1, zi, out, out, e2.GetHead(), region.ptStart,
                                    region.ptEnd, step, 3.0);
            g_EmitZigzagSectionRows(za, zb, sp, zi, out, out);
        }
        int si[4] = {-1, -1, -1, -1};
        g_BuildStraightCentrePath(a, b, region, out, out, si, step);
        g_CreateStraightLineStitch(si, out, out, x, a, b);
        g_CreateEStitchRows(a, b, runs, out);
        g_RandomSwitch = 0;
        checkNeedles(out);
        stitched += !out.IsEmpty();
    }
    EXPECT_GT(stitched, 900);
}
