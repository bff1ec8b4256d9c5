#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "common/stitchparam.h"
#include "gradient.h"
#include "kernel_lists.h"
#include "library_frame.h"
#include "region_fixture.h"
#include "regions.h"
#include "scanlines.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::PointList;
using plorwin_test::RegionFixture;

namespace {
constexpr double kPi = 3.14159265358979323846;

// A box whose left side runs from (0, 0) up to (0, h), with a horizontal direction line.
struct Sweep {
    ROTATED_BOX box;
    PointList direction{{-5, 0}, {105, 0}};
    explicit Sweep(double h) {
        g_InitRectPointRecord(box);
        box.Point[kBoxUpperLeft].y = h;
    }
};

struct CutLines {
    PointList points;
    LINKLIST segments;
    ~CutLines() { segments.RemoveAllSegments(); }
    // The height of every line (both its points lie at it) and its number.
    std::vector<double> Heights() const {
        std::vector<double> v;
        for (LINKNODE* n = segments.Head; n; n = n->Next) {
            const FILL_SEGMENT& s = *DataOf<FILL_SEGMENT>(n);
            EXPECT_NEAR(PointOf(s.First)->y, PointOf(s.Last)->y, 1e-9);
            EXPECT_EQ(s.CutLine, (int)v.size());
            v.push_back(PointOf(s.First)->y);
        }
        return v;
    }
};

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

double AngleOf(const LINKLIST& line) {
    return std::atan2(PointOf(line.Tail)->y - PointOf(line.Head)->y, PointOf(line.Tail)->x - PointOf(line.Head)->x);
}

// The rows of every group, as (start, end) points.
struct Row {
    tagSunkenPoint s, e;
    int cutLine;
};
std::vector<Row> RowsOf(const FILL_GROUP& g) {
    std::vector<Row> v;
    for (LINKNODE* n = g.Rows.Head; n; n = n->Next) {
        const FILL_SEGMENT& s = *DataOf<FILL_SEGMENT>(n);
        v.push_back({*PointOf(s.First), *PointOf(s.Last), s.CutLine});
    }
    return v;
}
std::vector<FILL_GROUP*> GroupsOf(const LINKLIST& groups) {
    std::vector<FILL_GROUP*> v;
    for (LINKNODE* n = groups.Head; n; n = n->Next) v.push_back(DataOf<FILL_GROUP>(n));
    return v;
}
std::vector<FILL_GROUP*> Linked(const LINKLIST& cells) {
    std::vector<FILL_GROUP*> v;
    for (LINKNODE* n = cells.Head; n; n = n->Next) v.push_back(DataOf<FILL_GROUP>(DataOf<LINK_CELL>(n)->Group));
    return v;
}

// A region's direction line fitted to its outer contour.
struct Fitted {
    RegionFixture r;
    PointList outer, dir;
    ROTATED_BOX box;
    void Fit() {
        g_GetRegionContours(r.region, r.points, outer, nullptr);
        g_GetKind2Contours(r.region, r.points, dir);
        g_InitRectPointRecord(box);
        g_FitDirectionLineToContour(outer, dir, box);
    }
};

DECOMPOSE_INPUT Spacing(double s) {
    DECOMPOSE_INPUT in;
    in.Spacing = s;
    return in;
}
}  // namespace

TEST(DirectionLine, AngleFoldAndExtent) {
    struct Case {
        double angleDeg;  // of the drawn line; negative: a zero-length line
        double wantDeg;   // direction of the fitted line
        double x0, y0, x1, y1;
    };
    // Square 0..100: unfolded lines run along the lower side of the turned box, folded ones
    // along its upper side; both reach 5 beyond the box.
    const Case cases[] = {
        {-1, 0, -5, 0, 105, 0},
        {0, 0, -5, 0, 105, 0},
        {180, 180, 105, 100, -5, 100},
        {270, 90, 0, -5, 0, 105},  // folded: the upper side of a box turned by 90 degrees
    };
    for (const Case& c : cases) {
        Fitted f;
        f.r.Rect(0, 0, 100, 100, 0);
        double a = c.angleDeg * kPi / 180;
        double len = c.angleDeg < 0 ? 0 : 10;
        f.r.Direction(50, 50, 50 + len * std::cos(a), 50 + len * std::sin(a));
        f.Fit();
        const PointList& dir = f.dir;
        ASSERT_EQ(dir.Count, 2);
        EXPECT_NEAR(PointOf(dir.Head)->x, c.x0, 1e-9) << c.angleDeg;
        EXPECT_NEAR(PointOf(dir.Head)->y, c.y0, 1e-9) << c.angleDeg;
        EXPECT_NEAR(PointOf(dir.Tail)->x, c.x1, 1e-9) << c.angleDeg;
        EXPECT_NEAR(PointOf(dir.Tail)->y, c.y1, 1e-9) << c.angleDeg;
    }

    // 190 degrees: rows at 10 degrees, on the top side of the turned box.
    Fitted f;
    f.r.Rect(0, 0, 100, 60, 0);
    f.r.Direction(0, 0, std::cos(190 * kPi / 180), std::sin(190 * kPi / 180));
    f.Fit();
    const PointList &outer = f.outer, &dir = f.dir;
    const ROTATED_BOX& box = f.box;
    EXPECT_NEAR(AngleOf(dir), 10 * kPi / 180, 1e-9);
    const tagSunkenPoint& a = *PointOf(dir.Head);
    const tagSunkenPoint& b = *PointOf(dir.Tail);
    for (LINKNODE* n = outer.Head; n; n = n->Next) {
        const tagSunkenPoint& p = *PointOf(n);
        EXPECT_LE((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x), 1e-6);  // on or below the line
    }
    EXPECT_NEAR(box.Point[kBoxUpperLeft].x, a.x + 5 * std::cos(10 * kPi / 180), 1e-9);
    EXPECT_NEAR(box.Point[kBoxUpperLeft].y, a.y + 5 * std::sin(10 * kPi / 180), 1e-9);
}

TEST(CutLineLayers, PositionsOverTheBoxHeight) {
    struct Case {
        const char* name;
        double h;
        int layer;  // 0 parallel, 1 by step, 2 from offset, 3 from a fifth
        double a, b;
        int flag;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"10 by 4 rounds 1.5 down", 10, 0, 4, 0, 0, {2, 8}},
        {"10 by 3.9", 10, 0, 3.9, 0, 0, {2, 5, 8}},
        {"below 4: two lines", 3, 0, 1, 0, 0, {2, 1}},
        {"zero spacing lays nothing", 10, 0, 0, 0, 0, {}},
        {"NaN spacing lays nothing", 10, 0, NAN, 0, 0, {}},
        {"by step, flag: every spacing", 10, 1, 4, 3, 1, {-4, 0, 4, 8, 12, 16}},
        {"by step, second distance", 10, 1, 4, -3, 0, {-4, -1, 2, 5, 8}},
        {"by step, tiny second: spacing", 10, 1, 4, 1e-7, 0, {-4, 0, 4, 8, 12}},
        {"from an offset", 10, 2, 3, 4, 0, {3, 7, 11}},
        {"from a fifth", 10, 3, 4, 0, 0, {0.8, 4.8, 8.8}},
        {"from a fifth, too low", 0.8, 3, 4, 0, 0, {}},
        // More lines than one layer is given: none at all, however the layer steps.
        {"parallel, beyond the most lines", 1e6, 0, 0.5, 0, 0, {}},
        {"by step, beyond the most lines", 1e6, 1, 0.5, 0, 1, {}},
        {"from an offset, beyond the most lines", 1e6, 2, 0, 0.5, 0, {}},
        {"from a fifth, beyond the most lines", 1e6, 3, 0.5, 0, 0, {}},
    };
    for (const Case& c : cases) {
        Sweep sw(c.h);
        CutLines out;
        if (c.layer == 0) g_CutParallelLines(out.points, out.segments, c.a, 0, sw.direction, sw.box);
        if (c.layer == 1) g_CutParallelLinesByStep(out.points, out.segments, c.a, c.b, c.flag, sw.direction, sw.box);
        if (c.layer == 2) g_CutParallelLinesFromOffset(out.points, out.segments, c.a, c.b, sw.direction, sw.box);
        if (c.layer == 3) g_CutParallelLinesFromFifth(out.points, out.segments, c.a, sw.direction, sw.box);
        SCOPED_TRACE(c.name);
        ExpectNear(out.Heights(), c.want);
        if (!c.want.empty()) {  // each line spans the direction line
            EXPECT_EQ(PointOf(out.points.Head)->x, -5);
            EXPECT_EQ(PointOf(out.points.Head->Next)->x, 105);
        }
    }
}

TEST(GradientPositions, Appearances) {
    struct Case {
        const char* name;
        int mode;
        double h, minMm, maxMm, f;
        std::vector<double> want;  // heights of the lines
    };
    // Mode 1, S = 4, B = 20, L = 100: n = R(300 / 28) = 11.
    std::vector<double> mode1{4};
    const double g1 = 3 * (100 - 44) / 1331.0;
    for (int k = 1; k <= 10; ++k) mode1.push_back(g1 * k * k * k / 3 + 4 * k);
    // Mode 0, S = 4, B = 20, L = 100: n = R(100 / 12) = 8, lines at f, S, p(1) .. p(8) = L.
    std::vector<double> mode0{3, 4};
    const double m0 = 2 * (100 / 8.0 - 4) / 8;
    for (int k = 1; k <= 8; ++k) mode0.push_back(m0 * k * k / 2 + 4 * k);
    const Case cases[] = {
        {"sweep below 2", 1, 1.9, 0.4, 2.0, 4, {}},
        {"quadratic", 1, 100, 0.4, 2.0, 4, mode1},
        {"linear keeps S and L", 0, 100, 0.4, 2.0, 3, mode0},
        {"mirrored, n = 1", 2, 10, 0.4, 2.0, 1, {1, 5}},
        {"unknown appearance", 9, 100, 0.4, 2.0, 1, {}},
        {"both spacings 0", 0, 100, 0, 0, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sweep sw(c.h);
        CutLines out;
        FILL_PARAM param;
        param.bGradientOn = 1;
        param.bGradientStyle = (BYTE)c.mode;
        param.dGradientMinSpacing = c.minMm;
        param.dGradientMaxSpacing = c.maxMm;
        double f = c.f;
        g_GetStepPositionsOfSeg(sw.direction, sw.box, param, f, out.points, out.segments);
        ExpectNear(out.Heights(), c.want);
    }

    // Both spacings 0 in the quarters: the first half has a zero divisor and keeps only H; the
    // second half counts with S = 1.
    std::vector<double> pos;
    g_GetGradientPositions(3, 100, 0, 0, pos);
    ASSERT_GT(pos.size(), 3u);
    EXPECT_EQ(pos[0], 50);
    for (size_t i = 1; i < pos.size(); ++i) EXPECT_GT(pos[i], pos[i - 1]);
    EXPECT_EQ(pos.back(), 100);
}

TEST(GradientPositions, EveryAppearanceIncreasesToTheSweep) {
    for (int mode = 0; mode < 8; ++mode) {
        for (double L : {3.0, 37.0, 250.0}) {
            std::vector<double> pos;
            g_GetGradientPositions(mode, L, 4, 20, pos);
            ASSERT_FALSE(pos.empty());
            EXPECT_NEAR(pos.back(), L, 1e-9) << mode;
            for (size_t i = 1; i < pos.size(); ++i) EXPECT_GE(pos[i], pos[i - 1] - 1e-9) << mode << " " << L;
        }
    }
}

TEST(PairCrossings, MergeDoubleAndDrop) {
    // A square with a hole whose top vertex the line y = 60 touches from inside the region.
    PointList outer{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    PointList holes[1] = {{{50, 40}, {60, 50}, {50, 60}, {40, 50}, {50, 40}}};
    PointList x{{0, 60}, {50, 60}, {50, 60 + 1e-7}, {100, 60}};
    g_PairCrossings(x, outer, holes, 1);
    EXPECT_EQ(x.XY(), (std::vector<std::pair<double, double>>{{0, 60}, {50, 60 + 1e-7}, {50, 60 + 1e-7}, {100, 60}}));
    EXPECT_EQ(PointOf(x.Node(0))->Type, 0);
    EXPECT_EQ(PointOf(x.Node(1))->Type, 7);
    EXPECT_EQ(PointOf(x.Node(2))->Type, 7);

    // A stretch through the hole is dropped, a single point and a lone last point go.
    PointList through{{0, 50}, {40, 50}, {60, 50}, {100, 50}, {120, 50}};
    g_PairCrossings(through, outer, holes, 1);
    EXPECT_EQ(through.XY(), (std::vector<std::pair<double, double>>{{0, 50}, {40, 50}, {60, 50}, {100, 50}}));
    PointList single{{10, 10}};
    g_PairCrossings(single, outer, holes, 1);
    EXPECT_EQ(single.Count, 0);
}

TEST(ScanLines, HoleSplitsTheRegionIntoLinkedGroups) {
    // 100 x 100 with a 40 x 40 hole in the middle, rows every 10: a group below the hole, one on
    // each side of it and one above, the side groups linked to both others.
    RegionFixture r;
    r.Rect(0, 0, 100, 100, 0);
    r.Rect(30, 30, 70, 70, 1);
    r.Direction(0, 0, 10, 0);
    FILL_DECOMPOSITION d;
    DECOMPOSE_INPUT in = Spacing(10);
    g_DecomposeRegion(kDecomposeKind15, r.region, r.points, in, d);

    // Lines at 2, 12, ..., 92 (n = R(96 / 10) = 10, step 9.6).
    ASSERT_EQ(d.CutSegments.Count, 11);
    auto groups = GroupsOf(d.Groups);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0]->Number, 0);
    for (size_t i = 1; i < groups.size(); ++i) EXPECT_EQ(groups[i]->Number, (int)i);
    FILL_GROUP *below = groups[0], *left = groups[1], *right = groups[2], *above = groups[3];
    EXPECT_EQ(RowsOf(*below).size(), 3u);
    EXPECT_EQ(RowsOf(*left).size(), 5u);
    EXPECT_LT(RowsOf(*left)[0].e.x, 50);
    EXPECT_GT(RowsOf(*right)[0].s.x, 50);
    EXPECT_EQ(Linked(below->Next), (std::vector<FILL_GROUP*>{left, right}));
    EXPECT_EQ(Linked(left->Prev), (std::vector<FILL_GROUP*>{below}));
    EXPECT_EQ(Linked(left->Next), (std::vector<FILL_GROUP*>{above}));
    EXPECT_EQ(Linked(above->Prev), (std::vector<FILL_GROUP*>{left, right}));
    EXPECT_TRUE(above->Next.Count == 0 && below->Prev.Count == 0);

    // Every row runs along the direction line, inside the region, its ends on a contour.
    for (FILL_GROUP* g : groups) {
        for (const Row& row : RowsOf(*g)) {
            EXPECT_LT(row.s.x, row.e.x);
            EXPECT_EQ(g_IsMidpointOutsideRegion(d.Outer, d.Holes, d.HoleCount, row.s, row.e), 0);
        }
    }
    // The contours keep a twin of every kept crossing.
    int twins = 0;
    for (LINKNODE* n = d.Outer.Head; n; n = n->Next) twins += PointOf(n)->Kind == 6;
    EXPECT_EQ(twins, 22);
}

TEST(ScanLines, TouchedHoleDoublesTheTouchPoint) {
    // The row at y = 50 touches the diamond hole's top vertex from inside the region.
    RegionFixture r;
    r.Rect(0, 2, 100, 98, 0);
    r.Contour({dPOINT(50, 30), dPOINT(60, 40), dPOINT(50, 50), dPOINT(40, 40)}, 1);
    r.Direction(0, 0, 10, 0);
    FILL_DECOMPOSITION d;
    g_DecomposeRegion(kDecomposeKind15, r.region, r.points, Spacing(12), d);
    // Lines at 4, 16, 28, 40, 52, ... : shift so that one lies at 50 by a box of height 96:
    // n = R(92 / 12) = 8, step 11.5: 4, 15.5, 27, 38.5, 50, ...
    bool found = false;
    for (LINKNODE* n = d.CutSegments.Head; n; n = n->Next) {
        const FILL_SEGMENT& s = *DataOf<FILL_SEGMENT>(n);
        if (std::fabs(PointOf(s.First)->y - 50) > 1e-6) continue;
        found = true;
        std::vector<std::pair<double, BYTE>> v;
        for (LINKNODE* p = s.First;; p = p->Next) {
            v.emplace_back(std::round(PointOf(p)->x * 1e6) / 1e6, PointOf(p)->Type);
            if (p == s.Last) break;
        }
        EXPECT_EQ(v, (std::vector<std::pair<double, BYTE>>{{0, 0}, {50, 7}, {50, 7}, {100, 0}}));
        // The doubled point takes two consecutive numbers.
        EXPECT_EQ(PointOf(s.First->Next->Next)->Number, PointOf(s.First->Next)->Number + 1);
    }
    EXPECT_TRUE(found);
}

TEST(ScanLines, NumbersFollowTheContours) {
    // Every line's ends are neighbours of the previous line's along the contour (right side
    // counting up, left side down): one group.
    RegionFixture r;
    r.Rect(0, 0, 100, 50, 0);
    r.Direction(0, 0, 10, 0);
    FILL_DECOMPOSITION d;
    g_DecomposeRegion(kDecomposeKind15, r.region, r.points, Spacing(10), d);
    std::vector<int> right, left;
    for (LINKNODE* n = d.CutSegments.Head; n; n = n->Next) {
        left.push_back(PointOf(DataOf<FILL_SEGMENT>(n)->First)->Number);
        right.push_back(PointOf(DataOf<FILL_SEGMENT>(n)->Last)->Number);
    }
    EXPECT_EQ(right, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(left, (std::vector<int>{11, 10, 9, 8, 7, 6}));
    EXPECT_EQ(d.Groups.Count, 1);
}

TEST(ScanLines, NumbersFindTheirCrossingsForAnyCutLineNumbers) {
    // The contour's cut points in contour order number the crossings of the same cut line and
    // contour at the same place; a cut point without a crossing takes no number. Line numbers
    // close together and far apart are found alike.
    for (int far : {1, 1000}) {
        SCOPED_TRACE(far);
        PointList outer{{0, 0}, {10, 0}, {10, 1}, {10, 5}, {10, 10}, {0, 10}, {0, 5}, {0, 3}, {0, 1}};
        auto twin = [&](int i, int cutLine) {
            PointOf(outer.Node(i))->Kind = 6;
            PointOf(outer.Node(i))->CutLine = cutLine;
        };
        twin(2, 0);
        twin(3, far);
        twin(6, far);
        twin(7, far + 2);  // no crossing of that line
        twin(8, 0);
        PointList points;
        auto crossing = [&](double x, double y, int cutLine) {
            tagSunkenPoint* p = PointOf(points.Add(x, y));
            p->CutLine = cutLine;
            p->Contour = 0;
            return p;
        };
        tagSunkenPoint* a = crossing(0, 1, 0);
        tagSunkenPoint* b = crossing(10, 1, 0);
        tagSunkenPoint* c = crossing(0, 5, far);
        tagSunkenPoint* d = crossing(10, 5, far);
        g_NumberSpecialVertices(outer, nullptr, 0, points);
        EXPECT_EQ(std::vector<int>({b->Number, d->Number, c->Number, a->Number}), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST(ScanLines, TwoFamiliesPickTheLineWithMoreCrossings) {
    // A comb with two teeth from y = 10 up: lines through the teeth cross four times.
    PointList outer{{0, 0}, {100, 0}, {100, 30}, {70, 30}, {70, 10}, {30, 10}, {30, 30}, {0, 30}, {0, 0}};
    Sweep sw(100);
    CutLines a, b;
    int k = 0;
    for (double y : {5, 25, 15, 40}) g_AddCutLineAt(a.points, a.segments, y, k++, sw.direction, sw.box);
    k = 0;
    for (double y : {20, 8, 27, 45}) g_AddCutLineAt(b.points, b.segments, y, k++, sw.direction, sw.box);
    CutLines outA, outB;
    g_CutLinePairsByRegion(a.segments, b.segments, outer, nullptr, 0, outA.points, outA.segments, outB.points,
                           outB.segments);
    // Round 0: B has more; round 1: A; round 2: a tie in count and length goes to A; round 3: none.
    std::vector<std::tuple<int, int, double>> got;
    for (LINKNODE* n = outA.segments.Head; n; n = n->Next) {
        const FILL_SEGMENT& s = *DataOf<FILL_SEGMENT>(n);
        int count = 0;
        for (LINKNODE* p = s.First; p; p = p->Next) {
            EXPECT_EQ(PointOf(p)->CutLine, s.CutLine);
            ++count;
            if (p == s.Last) break;
        }
        got.emplace_back(s.Kind, count, PointOf(s.First)->y);
    }
    EXPECT_EQ(got, (std::vector<std::tuple<int, int, double>>{{0, 4, 20}, {1, 4, 25}, {1, 4, 15}}));
    // B holds the chosen family's uncut lines.
    EXPECT_EQ(outB.points.XY(), (std::vector<std::pair<double, double>>{
                                    {-5, 20}, {105, 20}, {-5, 25}, {105, 25}, {-5, 15}, {105, 15}}));
}

TEST(FillGroups, IsolatedGroupsGoFromTheTail) {
    LINKLIST groups;
    std::vector<FILL_GROUP*> g;
    for (int i = 0; i < 4; ++i) {
        g.push_back(new FILL_GROUP);
        g.back()->Number = i;
        groups.AddTail(g.back());
    }
    // 1 and 2 linked; 0 and 3 isolated.
    auto* c = new LINK_CELL;
    c->Group = groups.NodeAt(2);
    g[1]->Next.AddTail(c);
    c = new LINK_CELL;
    c->Group = groups.NodeAt(1);
    g[2]->Prev.AddTail(c);
    g_RemoveIsolatedGroups(groups);
    EXPECT_EQ(GroupsOf(groups), (std::vector<FILL_GROUP*>{g[1], g[2]}));
    g_FreeFillGroups(groups);

    // All isolated: only the first stays.
    for (int i = 0; i < 3; ++i) groups.AddTail(new FILL_GROUP);
    FILL_GROUP* first = DataOf<FILL_GROUP>(groups.Head);
    g_RemoveIsolatedGroups(groups);
    EXPECT_EQ(GroupsOf(groups), (std::vector<FILL_GROUP*>{first}));
    g_FreeFillGroups(groups);
}

TEST(FillGroups, OutlineMidPathAndCorners) {
    auto make = [](LINKLIST& groups, std::initializer_list<std::pair<double, double>> rows) {
        auto* g = new FILL_GROUP;
        int k = 0;
        for (auto [y, len] : rows) {
            auto* s = new FILL_SEGMENT;
            s->First = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(0, y)));
            s->Last = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(len, y)));
            s->CutLine = k++;
            g->Rows.AddTail(s);
        }
        groups.AddTail(g);
        return g;
    };
    LINKLIST groups;
    FILL_GROUP* g = make(groups, {{0, 40}, {10, 20}, {20, 60}});
    FILL_GROUP* one = make(groups, {{5, 8}});
    const int saved = g_RandomSwitch;
    g_RandomSwitch = 7;
    g_BuildGroupMidPaths(groups, 1, 25);
    g_RandomSwitch = saved;
    using XY = std::vector<std::pair<double, double>>;
    auto xy = [](const LINKLIST& l) {
        XY v;
        for (LINKNODE* n = l.Head; n; n = n->Next) v.emplace_back(PointOf(n)->x, PointOf(n)->y);
        return v;
    };
    EXPECT_EQ(xy(g->EdgeA), (XY{{0, 0}, {0, 10}, {0, 20}, {60, 20}, {20, 10}, {40, 0}, {0, 0}}));
    // Rows longer than 25 get their mark 25 from the start, the others the midpoint.
    EXPECT_EQ(xy(g->EdgeB), (XY{{25, 20}, {10, 10}, {25, 0}}));
    EXPECT_EQ(g->Corners[1].x, 10);  // middle mark
    EXPECT_EQ(g->Corners[2].y, 0);   // first-row mark
    EXPECT_EQ(g->Corners[3].y, 20);  // last-row mark
    EXPECT_EQ(g->Corners[5].x, 40);  // first-row end
    EXPECT_EQ(g->Corners[7].x, 60);  // last-row end
    EXPECT_EQ(xy(one->EdgeA), (XY{{0, 5}, {8, 5}, {0, 5}}));
    EXPECT_EQ(one->Corners[1].x, 4);
    EXPECT_EQ(one->Corners[2].x, 4);
    EXPECT_EQ(one->Corners[3].x, 4);

    // Without the library's random switch every mark is a midpoint; building again replaces.
    g_BuildGroupMidPaths(groups, 1, 25);
    EXPECT_EQ(xy(g->EdgeB), (XY{{30, 20}, {10, 10}, {20, 0}}));
    g_BuildGroupMidPaths2(groups);
    EXPECT_EQ(g->EdgeA.Count, 7);
    g_FreeFillGroups(groups);
}

namespace {
// Everything cutting writes into a point.
auto FieldsOf(const tagSunkenPoint& p) {
    return std::make_tuple(p.x, p.y, p.Type, p.Kind, p.Tag, p.Contour, p.Edge, p.Row, p.CutLine, p.Segment, p.Number,
                           p.StitchType);
}
using Fields = decltype(FieldsOf(tagSunkenPoint()));
std::vector<Fields> FieldsOf(const LINKLIST& list) {
    std::vector<Fields> v;
    for (LINKNODE* n = list.Head; n; n = n->Next) v.push_back(FieldsOf(*PointOf(n)));
    return v;
}

// A region's contours and cut lines as the decomposition makes them; the lines in reverse when
// asked.
struct CutInput {
    PointList outer, dir, points;
    std::vector<LINKLIST> holes;
    LINKLIST segments;
    CutInput(const RegionFixture& r, double spacing, bool reversed) : holes((size_t)g_CountRegionHoles(r.region)) {
        g_GetRegionContours(r.region, r.points, outer, holes.data());
        g_GetKind2Contours(r.region, r.points, dir);
        ROTATED_BOX box;
        g_InitRectPointRecord(box);
        g_FitDirectionLineToContour(outer, dir, box);
        LINKLIST lines;
        g_CutParallelLines(points, lines, spacing, 0.0, dir, box);
        for (LINKNODE* n = lines.Head; n; n = n->Next) {
            if (reversed)
                segments.AddHead(n->Data);
            else
                segments.AddTail(n->Data);
        }
        lines.RemoveAll();
    }
    ~CutInput() {
        segments.RemoveAllSegments();
        for (LINKLIST& h : holes) h.RemoveAllPoints();
    }
    LINKLIST* Holes() { return holes.empty() ? nullptr : holes.data(); }
};

std::vector<dPOINT> Circle(double r, int n, bool clockwise) {
    std::vector<dPOINT> v;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n * (clockwise ? -1 : 1);
        v.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return v;
}
}  // namespace

TEST(ScanLines, CuttingAllLinesAtOnceMatchesCuttingThemOneByOne) {
    // The pieces, their crossings and the twins left in the contours, field for field, against
    // cutting each line on its own: rings at several angles, lines through vertices, along
    // edges, a touched hole, a gap whose midpoint lies on a hole's edge, and the lines met in
    // falling order.
    struct Case {
        const char* name;
        RegionFixture r;
        double spacing;
    };
    std::vector<Case> cases(7);
    cases[0].name = "ring";
    cases[0].r.Contour(Circle(400, 360, false), 0);
    cases[0].r.Contour(Circle(200, 360, true), 1);
    cases[0].r.Direction(0, 0, 10, 0);
    cases[0].spacing = 4;
    cases[1].name = "ring at 30 degrees";
    cases[1].r.Contour(Circle(400, 97, false), 0);
    cases[1].r.Contour(Circle(150, 61, false), 1);
    cases[1].r.Direction(0, 0, 10, 5.7735);
    cases[1].spacing = 3;
    cases[2].name = "touched hole";
    cases[2].r.Rect(0, 2, 100, 98, 0);
    cases[2].r.Contour({dPOINT(50, 30), dPOINT(60, 40), dPOINT(50, 50), dPOINT(40, 40)}, 1);
    cases[2].r.Direction(0, 0, 10, 0);
    cases[2].spacing = 12;
    cases[3].name = "edge along a line";
    cases[3].r.Contour({dPOINT(0, 2), dPOINT(100, 2), dPOINT(100, 50), dPOINT(60, 50), dPOINT(60, 98), dPOINT(0, 98)},
                       0);
    cases[3].r.Direction(0, 0, 10, 0);
    cases[3].spacing = 12;
    cases[4].name = "star with two holes at 120 degrees";
    {
        std::vector<dPOINT> star;
        for (int i = 0; i < 22; ++i) {
            const double a = 2 * kPi * i / 22, rr = i % 2 ? 180 : 420;
            star.emplace_back(rr * std::cos(a), rr * std::sin(a));
        }
        cases[4].r.Contour(star, 0);
        cases[4].r.Rect(-100, -60, -20, 40, 1);
        cases[4].r.Contour({dPOINT(30, 0), dPOINT(90, -50), dPOINT(120, 30)}, 1);
        cases[4].r.Direction(0, 0, -5, 8.66);
        cases[4].spacing = 2.5;
    }
    cases[5].name = "vertical rows over a square grid of vertices";
    cases[5].r.Contour({dPOINT(0, 0), dPOINT(24, 0), dPOINT(48, 0), dPOINT(48, 24), dPOINT(24, 24), dPOINT(24, 48),
                        dPOINT(0, 48), dPOINT(0, 24)},
                       0);
    cases[5].r.Direction(0, 0, 0, 10);
    cases[5].spacing = 4;
    cases[6].name = "hole whose top lies along a line";
    cases[6].r.Rect(0, 2, 100, 98, 0);
    cases[6].r.Rect(40, 30, 60, 50, 1);
    cases[6].r.Direction(0, 0, 10, 0);
    cases[6].spacing = 12;

    for (Case& c : cases) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", falling" : ""));
            CutInput all(c.r, c.spacing, reversed), one(c.r, c.spacing, reversed);
            g_CutScanLinesByRegion(all.outer, all.Holes(), (int)all.holes.size(), all.points, all.segments);

            PointList pieces;
            std::vector<std::tuple<int, int, BYTE, int>> oneSegments;  // count, cut line, kind, piece
            int m = 0;
            for (LINKNODE* n = one.segments.Head; n; n = n->Next) {
                FILL_SEGMENT line = *DataOf<FILL_SEGMENT>(n);
                line.CutLine = m;
                PointList work, x;
                g_CutOneLineByRegion(one.outer, one.Holes(), (int)one.holes.size(), line, m, work, x);
                if (!x.Head) continue;
                for (LINKNODE* p = x.Head; p; p = p->Next) pieces.AddTail(new tagSunkenPoint(*PointOf(p)));
                oneSegments.emplace_back(x.Count, m, line.Kind, line.Piece);
                ++m;
            }
            ASSERT_GT(m, 2);

            std::vector<std::tuple<int, int, BYTE, int>> allSegments;
            for (LINKNODE* n = all.segments.Head; n; n = n->Next) {
                const FILL_SEGMENT& s = *DataOf<FILL_SEGMENT>(n);
                int count = 1;
                for (LINKNODE* p = s.First; p != s.Last; p = p->Next) ++count;
                allSegments.emplace_back(count, s.CutLine, s.Kind, s.Piece);
            }
            EXPECT_EQ(allSegments, oneSegments);
            EXPECT_EQ(FieldsOf(all.points), FieldsOf(pieces));
            EXPECT_EQ(FieldsOf(all.outer), FieldsOf(one.outer));
            for (size_t h = 0; h < all.holes.size(); ++h) EXPECT_EQ(FieldsOf(all.holes[h]), FieldsOf(one.holes[h])) << h;
        }
    }
}
