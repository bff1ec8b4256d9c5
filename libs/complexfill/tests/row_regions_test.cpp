// The row-region fills sewn straight into needle points: the toothbrush fill with its outline
// runs, the two-layer towel fill, and the simple towel's columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "plorwin/complexfill.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "simple_towel.h"
#include "toothbrush.h"
#include "towel.h"

using namespace plorwin;

namespace {

struct Lines : CTypedPtrList<CObList, CComplexline*> {
    ~Lines() {
        while (!IsEmpty()) delete RemoveHead();
    }
    void Rect(int x0, int y0, int x1, int y1, BYTE hole) {
        auto* l = new CComplexline;
        for (const CTPoint& p : {CTPoint(x0, y0), CTPoint(x1, y0), CTPoint(x1, y1), CTPoint(x0, y1), CTPoint(x0, y0)})
            l->m_listPoint.AddTail(p);
        l->m_bClosed = 1;
        l->m_bHole = hole;
        l->RecalcBoundRect();
        AddTail(l);
    }
    void Polygon(const std::vector<CTPoint>& pts, BYTE hole) {
        auto* l = new CComplexline;
        for (const CTPoint& p : pts) l->m_listPoint.AddTail(p);
        l->m_listPoint.AddTail(pts.front());
        l->m_bClosed = 1;
        l->m_bHole = hole;
        l->RecalcBoundRect();
        AddTail(l);
    }
};

struct Call {
    Lines lines;
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CStitchFillType fill;
    CStitchEffect effect;
    CStitchConnectType connect;
    CList<CStitchPos, CStitchPos> out;
    CTPoint dirStart{0, 0};
    CTPoint dirEnd{10000, 0};
    CTPoint start{0, 0};
    CTPoint end{20000, 10000};

    explicit Call(int type) { fill.m_nStitchType = type; }
    std::vector<CStitchPos> Run() {
        EXPECT_EQ(g_CreateComplexStitch(lines, dirStart, dirEnd, splits, start, end, fill, effect, connect, out),
                  1);
        std::vector<CStitchPos> v;
        for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
        return v;
    }
};

// Distance from p to the rectangle's boundary and whether p is strictly inside it.
double RectEdgeDist(const CStitchPos& p, int x0, int y0, int x1, int y1) {
    const double dx = std::max({(double)x0 - p.x, 0.0, (double)p.x - x1});
    const double dy = std::max({(double)y0 - p.y, 0.0, (double)p.y - y1});
    if (dx > 0 || dy > 0) return std::hypot(dx, dy);
    return std::min({p.x - x0, x1 - p.x, p.y - y0, y1 - p.y}) * 1.0;
}
bool InRect(const CStitchPos& p, int x0, int y0, int x1, int y1) {
    return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
}

// Toothbrush values: spacing, stitch length, order, outer inset, outer offset, edge run, hole
// inset, hole offset, merge holes.
// A second penetration in the hole of the one before, with no machine code, is no stitch. Where
// one is found, and how many penetrations land on the point at.
struct Repeats {
    int found = 0, first = -1, at = 0;
};
Repeats FindRepeats(const std::vector<CStitchPos>& v, CTPoint at) {
    const auto sewn = [](const CStitchPos& s) { return s.nStitchKind < 2 || s.nStitchKind > 5; };
    Repeats r;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i].x == at.x && v[i].y == at.y) ++r.at;
        if (i == 0 || !sewn(v[i]) || !sewn(v[i - 1]) || v[i].nAttrCode != 0 || v[i].nFuncCode != 0) continue;
        if (v[i].x != v[i - 1].x || v[i].y != v[i - 1].y) continue;
        if (r.found++ == 0) r.first = (int)i;
    }
    return r;
}

void Toothbrush(CStitchFillType& f, int order, int edgeRun, int holeOffset, int mergeHoles) {
    f.m_Zigzag.m_nSpacing = 50;
    f.m_Zigzag.m_nValue[0] = 70;
    f.m_Zigzag.m_nValue[2] = order;
    f.m_Zigzag.m_nValue[5] = edgeRun;
    f.m_Zigzag.m_nValue[7] = holeOffset;
    f.m_Zigzag.m_nValue[8] = mergeHoles;
}

}  // namespace

TEST(Toothbrush, RowsAtTheSpacingInsideTheInsetOutline) {
    Call c(5);
    c.lines.Rect(0, 0, 20000, 10000, 0);
    Toothbrush(c.fill, 0, 0, 0, 0);
    const std::vector<CStitchPos> v = c.Run();
    ASSERT_GT(v.size(), 100u);
    std::set<int> rows;
    for (const CStitchPos& p : v) {
        // The outer outline is inset by 0.5 mm before the rows are cut.
        EXPECT_TRUE(p.x >= 495 && p.x <= 19505 && p.y >= 495 && p.y <= 9505) << p.x << "," << p.y;
        if (p.nStitchKind == 1) rows.insert(p.y);
    }
    std::vector<int> ys(rows.begin(), rows.end());
    ASSERT_GT(ys.size(), 10u);
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_NEAR(ys[i] - ys[i - 1], 500, 2);
    EXPECT_EQ(v.front().bFirst, 1);
    EXPECT_EQ(v.back().bLast, 1);
}

TEST(Toothbrush, EdgeRunComesFirstAndOrdersAboveTwoSewRunsOnly) {
    for (int order : {0, 5}) {
        Call c(5);
        c.lines.Rect(0, 0, 20000, 10000, 0);
        c.start = CTPoint(5000, -300);
        Toothbrush(c.fill, order, 1, 0, 0);
        const std::vector<CStitchPos> v = c.Run();
        ASSERT_FALSE(v.empty());
        // The run starts on the outline at the point nearest the start point.
        EXPECT_EQ(v.front().x, 5000) << order;
        EXPECT_EQ(v.front().y, 0) << order;
        EXPECT_EQ(v.front().bFirst, 1);
        int onOutline = 0;
        for (const CStitchPos& p : v) onOutline += RectEdgeDist(p, 0, 0, 20000, 10000) < 2 ? 1 : 0;
        if (order == 5) EXPECT_EQ(onOutline, (int)v.size());
        else EXPECT_LT(onOutline * 2, (int)v.size());
    }
}

TEST(Toothbrush, OrderTwoStartsFromTheLastRow) {
    std::vector<int> firstY;
    for (int order : {1, 2}) {
        Call c(5);
        c.lines.Rect(0, 0, 20000, 10000, 0);
        Toothbrush(c.fill, order, 0, 0, 0);
        const std::vector<CStitchPos> v = c.Run();
        ASSERT_FALSE(v.empty());
        firstY.push_back(v.front().y);
        int lo = v.front().y, hi = v.front().y;
        for (const CStitchPos& p : v) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
        EXPECT_TRUE(v.front().y == lo || v.front().y == hi) << order;
    }
    EXPECT_NE(firstY[0], firstY[1]);
}

TEST(Toothbrush, HoleRunsUseTheFirstOffsetAndMergeWhereTheyCross) {
    // Two overlapping square holes; with merging, one run goes round their union.
    Call c(5);
    c.lines.Rect(0, 0, 20000, 10000, 0);
    c.lines.Rect(4000, 3000, 8000, 7000, 1);
    c.lines.Rect(7000, 4000, 11000, 8000, 1);
    Toothbrush(c.fill, 0, 0, 100, 1);
    const std::vector<CStitchPos> v = c.Run();
    // The holes after the first offset of 1 mm; jump stitches may cross them.
    int inside = 0, onUnion = 0;
    for (const CStitchPos& p : v) {
        if (p.nStitchKind != 1) continue;
        if (InRect(p, 3000, 2000, 9000, 8000) || InRect(p, 6000, 3000, 12000, 9000)) ++inside;
        else if (RectEdgeDist(p, 3000, 2000, 9000, 8000) < 3 || RectEdgeDist(p, 6000, 3000, 12000, 9000) < 3) ++onUnion;
    }
    EXPECT_EQ(inside, 0);
    EXPECT_GT(onUnion, 20);

    // Without merging no run is sewn: the rows stop at the hole grown by both offsets.
    Call plain(5);
    plain.lines.Rect(0, 0, 20000, 10000, 0);
    plain.lines.Rect(4000, 3000, 8000, 7000, 1);
    Toothbrush(plain.fill, 0, 0, 100, 0);
    double nearest = 1e9;
    for (const CStitchPos& p : plain.Run())
        if (p.nStitchKind == 1 && !InRect(p, 2400, 1400, 9600, 8600))
            nearest = std::min(nearest, RectEdgeDist(p, 4000, 3000, 8000, 7000));
    EXPECT_GE(nearest, 1480);
    EXPECT_LT(nearest, 1700);
}

TEST(Toothbrush, LongGapsBetweenRegionsBecomeJumps) {
    // A hole splitting the rows into regions; the jump threshold decides how they are joined.
    struct Case {
        int jumpLength;
        bool jumps;
    } cases[] = {{100000, false}, {1, true}, {0, true}};
    for (const Case& k : cases) {
        Call c(5);
        c.lines.Rect(0, 0, 20000, 10000, 0);
        c.lines.Rect(6000, 2000, 14000, 8000, 1);
        Toothbrush(c.fill, 0, 0, 0, 0);
        c.effect.m_Jump.m_nJumpLength = k.jumpLength;
        c.connect.m_LinkInside.m_dJumpLength = 100.0;  // no row link is a jump
        int jumps = 0;
        for (const CStitchPos& p : c.Run()) jumps += p.nStitchKind == 2 ? 1 : 0;
        EXPECT_EQ(jumps > 0, k.jumps) << k.jumpLength;
    }
}

TEST(Toothbrush, ARowThroughTheLowestCornerOfAHolePenetratesItOnce) {
    // Rows lie at y = 100 + 500 k; the diamond hole's lowest corner (9000, 4100) is on one. The
    // row is cut there into two pieces that meet at the corner, with or without the edge run.
    for (int edgeRun : {0, 1}) {
        Call c(5);
        c.lines.Rect(0, 0, 20000, 10000, 0);
        c.lines.Polygon({CTPoint(8000, 3100), CTPoint(9000, 2100), CTPoint(10000, 3100), CTPoint(9000, 4100)}, 1);
        Toothbrush(c.fill, 0, edgeRun, 0, 0);
        c.fill.m_Zigzag.m_nValue[3] = 0;  // no inset of the outline
        c.fill.m_Zigzag.m_nValue[6] = 0;  // nor of the hole
        const std::vector<CStitchPos> v = c.Run();
        ASSERT_GT(v.size(), 100u);
        const Repeats r = FindRepeats(v, CTPoint(9000, 4100));
        EXPECT_EQ(r.found, 0) << "edge run " << edgeRun << ": first at stitch " << r.first;
        EXPECT_EQ(r.at, 1) << edgeRun;  // the corner is still sewn
        EXPECT_EQ(v.back().bLast, 1);
    }
}

TEST(Towel, ALastRowGrazingTheApexPenetratesItOnce) {
    // A triangle 8.5 mm wide with rows 0.2 mm apart at 45 degrees: the second layer's last row
    // only touches the apex and is one point, which the row before already ended on.
    Call c(13);
    c.lines.Polygon({CTPoint(0, 8500), CTPoint(8500, 8500), CTPoint(4250, 0)}, 0);
    c.fill.m_Towel.m_nValue[1] = 20;
    c.dirStart = CTPoint(538, 5788);
    c.dirEnd = CTPoint(7962, 13212);
    c.end = CTPoint(8500, 8500);
    const std::vector<CStitchPos> v = c.Run();
    ASSERT_GT(v.size(), 100u);
    const Repeats r = FindRepeats(v, CTPoint(4073, 708));
    EXPECT_EQ(r.found, 0) << "first at stitch " << r.first << " of " << v.size();
    EXPECT_EQ(r.at, 1);
    EXPECT_EQ(v.back().x, 4073);
    EXPECT_EQ(v.back().y, 708);
}

TEST(Towel, LoopCutsSegmentsIntoPiecesOfAtLeastTheStep) {
    struct Case {
        int length;
        double step;
        std::vector<int> inner;
    } cases[] = {
        {10000, 2000, {2000, 4000, 6000, 8000}},
        {4000, 2000, {2000}},
        {3999, 2000, {}},
        {9000, 2000, {2250, 4500, 6750}},
        {10000, 0.0, {}},
    };
    for (const Case& k : cases) {
        CList<CTPoint, CTPoint> out;
        out.AddTail(CTPoint(1, 1));  // emptied first
        g_AddTowelLoop(CTPoint(0, 0), CTPoint(k.length, 0), out, k.step);
        std::vector<int> xs;
        for (POSITION p = out.GetHeadPosition(); p;) xs.push_back(out.GetNext(p).x);
        EXPECT_EQ(xs, k.inner) << k.length;
    }
}

TEST(Towel, FirstLayerWhollyBeforeTheShortenedSecond) {
    // A strip 1 mm high holds one row of the first layer; the second layer's rows are 1 mm long.
    struct Case {
        int shorten;
        int lowY, highY;  // ends of the second layer's rows; none when lowY < 0
    } cases[] = {{0, 0, 1000}, {20, 200, 800}, {50, -1, -1}};
    for (const Case& k : cases) {
        Call c(13);
        c.lines.Rect(0, 0, 20000, 1000, 0);
        c.fill.m_Towel.m_nValue[4] = k.shorten;
        const std::vector<CStitchPos> v = c.Run();
        ASSERT_GE(v.size(), 2u);
        // The first layer: one row from end to end, its inner points in pieces of 2 to 4 mm.
        size_t i = 1;
        while (i < v.size() && v[i].y == v[0].y) ++i;
        ASSERT_GE(i, 6u) << k.shorten;
        EXPECT_EQ(std::min(v[0].x, v[i - 1].x), 0);
        EXPECT_EQ(std::max(v[0].x, v[i - 1].x), 20000);
        for (size_t j = 1; j < i; ++j) {
            const int d = std::abs(v[j].x - v[j - 1].x);
            EXPECT_TRUE(d >= 1999 && d < 4000) << d;
        }
        // The second layer: rows too short to cut are single stitches between their ends.
        if (k.lowY < 0) {
            EXPECT_EQ(i, v.size());
            continue;
        }
        ASSERT_GT(v.size() - i, 10u);
        for (size_t j = i; j < v.size(); ++j) EXPECT_TRUE(v[j].y == k.lowY || v[j].y == k.highY) << v[j].y;
        for (size_t j = i; j + 1 < v.size(); j += 2) EXPECT_EQ(v[j].x, v[j + 1].x);
    }
}

TEST(Towel, LastLayerSewsNoRunItsLaterRowsLeaveBare) {
    // The letter "A" with its hole: the second layer's rows run along y. Moving between its
    // regions it sews only where rows still to come cover the thread; elsewhere it jumps.
    const std::vector<std::vector<CTPoint>> rings{
        {{0, 40000}, {8000, 40000}, {11000, 31000}, {25000, 31000}, {28000, 40000}, {36000, 40000}, {22000, 0}, {14000, 0}},
        {{13000, 25000}, {23000, 25000}, {18000, 10000}}};
    auto letter = [&](Call& c) {
        c.lines.Polygon(rings[0], 0);
        c.lines.Polygon(rings[1], 1);
    };
    auto toOutline = [&](const CStitchPos& p) {
        double best = 1e300;
        for (const auto& r : rings)
            for (size_t i = 0; i < r.size(); ++i) {
                const CTPoint a = r[i], b = r[(i + 1) % r.size()];
                const double dx = b.x - a.x, dy = b.y - a.y;
                const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
            }
        return best;
    };
    // The first layer alone: a shortening longer than every row leaves no second layer.
    Call firstOnly(13);
    letter(firstOnly);
    firstOnly.fill.m_Towel.m_nValue[4] = 5000;
    const size_t n1 = firstOnly.Run().size();
    Call c(13);
    letter(c);
    const std::vector<CStitchPos> v = c.Run();
    ASSERT_GT(v.size(), n1 + 50);
    auto sewn = [&](size_t i) { return v[i].nStitchKind < 2 || v[i].nStitchKind > 5; };
    auto onRow = [&](size_t i) { return sewn(i) && sewn(i - 1) && v[i].x == v[i - 1].x; };
    // A run: consecutive sewn stitches across the rows' direction. The turns from one row's end
    // to the next keep to the outline; a run that leaves it must lie under later rows (2 mm
    // apart: within a little more than half of that of one).
    int runs = 0;
    for (size_t i = n1 + 1; i < v.size();) {
        if (!sewn(i) || !sewn(i - 1) || onRow(i)) {
            ++i;
            continue;
        }
        size_t j = i;
        bool away = false;
        for (; j < v.size() && sewn(j) && !onRow(j); ++j) away = away || toOutline(v[j]) > 1000;
        if (away) {
            ++runs;
            for (size_t k = i - 1; k < j; ++k) {
                double nearest = 1e300;
                for (size_t m = j; m < v.size(); ++m)
                    if (onRow(m))
                        nearest = std::min(nearest, std::hypot(v[k].x - v[m].x, v[k].y - std::clamp(v[k].y, std::min(v[m].y, v[m - 1].y),
                                                                                                  std::max(v[m].y, v[m - 1].y))));
                EXPECT_LE(nearest, 1300) << "run of stitches " << i - 1 << " to " << j - 1 << " bare at " << v[k].x << ", " << v[k].y;
            }
        }
        i = j;
    }
    std::printf("runs between regions on the last layer: %d\n", runs);
}

namespace {

struct Columns {
    OWNED_POINTS points;
    LINKLIST lines;
    ~Columns() { lines.RemoveAllLines(); }
    plorwin::FILL_LINE* Add(double x, double y0, double y1, int group, int row) {
        auto* l = new plorwin::FILL_LINE;
        l->Kind = 0;
        l->CutLine = group;
        l->Piece = row;
        l->First = points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(x, y0)));
        l->Last = points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(x, y1)));
        lines.AddTail(l);
        return l;
    }
    struct Pt {
        double x, y;
        int attr;
    };
    static std::vector<Pt> Of(const plorwin::FILL_LINE* l) {
        std::vector<Pt> v;
        for (LINKNODE* n = l->First; n; n = n->Next) {
            v.push_back({std::round(PointOf(n)->x * 10) / 10, std::round(PointOf(n)->y * 10) / 10,
                         PointOf(n)->StitchAttr});
            if (n == l->Last) break;
        }
        return v;
    }
};

}  // namespace

TEST(SimpleTowel, ColumnsGetUnderlayUpAndDenseStitchesDown) {
    Columns c;
    plorwin::FILL_LINE* first = c.Add(0, 0, 100, 1, 0);
    plorwin::FILL_LINE* inner = c.Add(16, 0, 100, 1, 1);
    plorwin::FILL_LINE* last = c.Add(32, 0, 100, 1, 2);
    plorwin::FILL_LINE* shortOne = c.Add(60, 0, 4.5, 2, 0);
    g_StitchTowelRows(c.points, c.lines, 4, 40, 16);

    // First column: 3 underlay stitches of 33.3, the top turn, 25 stitches of 4.0, the bottom turn.
    auto v = Columns::Of(first);
    ASSERT_EQ(v.size(), 4u + 1 + 24 + 2);
    EXPECT_DOUBLE_EQ(v[1].y, 33.3);
    EXPECT_DOUBLE_EQ(v[2].y, 66.7);
    EXPECT_EQ(v[3].attr, 0);
    EXPECT_EQ(v[4].attr, 28);
    EXPECT_DOUBLE_EQ(v[5].y, 96.0);
    EXPECT_DOUBLE_EQ(v[28].y, 4.0);
    EXPECT_DOUBLE_EQ(v[29].y, 0.0);
    EXPECT_EQ(v[29].attr, 0);
    EXPECT_EQ(v[30].attr, 29);

    // Inner column: the underlay runs up the next column's line inset by 16, in two pieces of
    // 34, then the column comes down its own line; no turn marks.
    v = Columns::Of(inner);
    ASSERT_EQ(v.size(), 3u + 1 + 24 + 1);
    EXPECT_DOUBLE_EQ(v[0].x, 32);
    EXPECT_DOUBLE_EQ(v[0].y, 16);
    EXPECT_DOUBLE_EQ(v[1].y, 50);
    EXPECT_DOUBLE_EQ(v[2].y, 84);
    EXPECT_DOUBLE_EQ(v[3].x, 16);
    EXPECT_DOUBLE_EQ(v[3].y, 100);
    EXPECT_DOUBLE_EQ(v.back().y, 0);
    for (const auto& p : v) EXPECT_EQ(p.attr, 0);

    EXPECT_EQ(Columns::Of(last)[4].attr, 28);
    // 4.5 long: the two-piece split would leave 2.25, so it comes down in one stitch.
    v = Columns::Of(shortOne);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_DOUBLE_EQ(v[2].y, 4.5);
    EXPECT_DOUBLE_EQ(v[3].y, 0);
}

TEST(SimpleTowel, ColumnsStayVerticalWhateverTheDirection) {
    for (CTPoint dir : {CTPoint(10000, 0), CTPoint(7000, 7000)}) {
        Call c(14);
        c.lines.Rect(0, 0, 20000, 10000, 0);
        c.dirEnd = dir;
        const std::vector<CStitchPos> v = c.Run();
        ASSERT_GT(v.size(), 100u);
        // The column stitches (travel runs aside) lie on vertical lines.
        std::set<int> xs;
        int sewn = 0, vertical = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_TRUE(v[i].x >= -5 && v[i].x <= 20005 && v[i].y >= -5 && v[i].y <= 10005);
            if (v[i].nStitchKind != 1) continue;
            xs.insert(v[i].x);
            ++sewn;
            if (i > 0 && v[i - 1].nStitchKind == 1 && v[i].x == v[i - 1].x) ++vertical;
        }
        EXPECT_GT(vertical * 10, sewn * 9);
        // Columns 1.6 mm apart.
        EXPECT_NEAR((double)xs.size(), 20000 / 1600.0, 3);
    }
}

TEST(SimpleTowel, EndGroupTravelStartsOnTheEndColumnAndCrossesItsMiddle) {
    // One group of four columns 16 apart, 100 high, the end point on the second: the first
    // column, the travel, the columns after the end column sewn back, the end column last.
    auto* g = new plorwin::FILL_GROUP;
    std::vector<LINKNODE*> rows;
    for (int c = 0; c < 4; ++c) {
        auto* s = new plorwin::FILL_SEGMENT;
        s->CutLine = c;
        s->First = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(16.0 * c, 0)));
        s->Last = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(16.0 * c, 100)));
        rows.push_back(g->Rows.AddTail(s));
    }
    LINKLIST groups;
    LINKNODE* gn = groups.AddTail(g);
    LINKLIST steps;
    auto* step = new plorwin::ORDER_STEP;
    step->Group = gn;
    step->Number = 7;
    steps.AddTail(step);
    plorwin::LINE_END end;
    end.Group = gn;
    end.Row = rows[1];
    OWNED_POINTS points;
    LINKLIST lines;
    g_BuildTowelRowLines(groups, end, steps, points, lines);

    std::vector<int> kinds;
    std::vector<double> columnX;
    const plorwin::FILL_LINE* travel = nullptr;
    for (LINKNODE* n = lines.Head; n; n = n->Next) {
        const plorwin::FILL_LINE* l = DataOf<plorwin::FILL_LINE>(n);
        kinds.push_back(l->Kind);
        if (l->Kind == 0) columnX.push_back(PointOf(l->First)->x);
        if (l->Kind == 2) travel = l;
    }
    EXPECT_EQ(kinds, (std::vector<int>{0, 2, 0, 0, 0}));
    EXPECT_EQ(columnX, (std::vector<double>{0, 48, 32, 16}));
    ASSERT_NE(travel, nullptr);
    std::vector<std::pair<double, double>> way;
    for (const auto& p : Columns::Of(travel)) way.push_back({p.x, p.y});
    EXPECT_EQ(way, (std::vector<std::pair<double, double>>{{16, 0}, {16, 50}, {32, 50}, {48, 50}, {48, 0}}));

    lines.RemoveAllLines();
    g_FreeContourRecords(steps);
    g_FreeFillGroups(groups);
}
