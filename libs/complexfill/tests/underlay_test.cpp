// The underlay passes: their order, where each starts and ends, the runs that join them, the
// edge run round the inset outline and the cutting of the zigzag rows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/stitchparam.h"
#include "library_frame.h"
#include "region_fixture.h"
#include "test_points.h"
#include "underlay.h"

using namespace plorwin;

namespace {

double Dist(const STITCH_PT& a, double x, double y) { return std::hypot(a.x - x, a.y - y); }

// A 200 x 100 rectangle (or w x h) with a horizontal fill direction, started at its lower left
// and ended at the opposite corner.
struct Underlay : plorwin_test::RegionFixture {
    FILL_PARAM fill;
    STITCH_PARAM stitch;
    explicit Underlay(double w = 200, double h = 100) {
        Rect(0, 0, w, h, 0);
        Direction(0, 0, 10, 0);
        region.bRegionType = 6;
        region.ptMin = dPOINT(0, 0);
        region.ptMax = dPOINT(w, h);
        region.ptCentre = dPOINT(w / 2, h / 2);
        region.ptStart = dPOINT(0, 0);
        region.ptEnd = dPOINT(w, h);
        fill.SetDefaults();
        stitch.SetDefaults();
        stitch.nCommon1 = 250;
        fill.UnderlayOn = 1;
    }
    void Zigzag(int slot, double spacing = 2.0, BYTE length = 40) {
        (slot == 1 ? fill.Zigzag1On : fill.Zigzag2On) = 1;
        (slot == 1 ? fill.Zigzag1Spacing : fill.Zigzag2Spacing) = spacing;
        (slot == 1 ? fill.Zigzag1StitchLength : fill.Zigzag2StitchLength) = length;
    }
    void Tatami(double angle = 90) {
        fill.Tatami1On = 1;
        fill.Tatami1Spacing = 3.0;
        fill.Tatami1StitchLength = 40;
        fill.Tatami1Angle = angle;
    }
    CList<STITCH_PT> Run() {
        CList<STITCH_PT> out;
        g_CreateUnderlayOfRegion(points, region, fill, stitch, out);
        return out;
    }
    std::vector<dPOINT> DirectionLine() const {
        std::vector<dPOINT> v;
        for (POSITION p = points.GetHeadPosition(); p;) v.push_back(points.GetNext(p));
        return v;
    }
};

bool Within(const CList<STITCH_PT>& out, double x0, double y0, double x1, double y1, double tol) {
    for (POSITION p = out.GetHeadPosition(); p;) {
        const STITCH_PT& s = out.GetNext(p);
        if (s.x < x0 - tol || s.x > x1 + tol || s.y < y0 - tol || s.y > y1 + tol) return false;
    }
    return true;
}

}  // namespace

TEST(Underlay, JoiningRunOnlyOverSevenMillimetres) {
    struct Case {
        double gap;
        int runLength;
        std::vector<double> inner;  // distances of the inner points from the last stitch
    } cases[] = {
        {70.0, 250, {}},
        {70.01, 250, {25, 50}},
        {70.5, 250, {25, 50}},
        {100.0, 250, {25, 50, 75}},
        {100.0, 9, {}},  // a run step below 1 unit lays no inner point
    };
    for (const Case& c : cases) {
        CList<STITCH_PT> out, pass;
        out.AddTail(STITCH_PT(10, 20, 6, 1));
        pass.AddTail(STITCH_PT(10 + c.gap, 20, 0, 1));
        g_JoinUnderlayPass(pass, c.runLength, out);
        ASSERT_EQ((size_t)out.GetCount(), c.inner.size() + 1) << c.gap;
        POSITION p = out.GetHeadPosition();
        out.GetNext(p);
        for (double d : c.inner) {
            const STITCH_PT& s = out.GetNext(p);
            EXPECT_NEAR(s.x, 10 + d, 1e-9);
            EXPECT_EQ(s.y, 20);
            EXPECT_EQ(s.nMark, 0);
            EXPECT_EQ(s.nStitchType, 0);
        }
    }
    CList<STITCH_PT> out, empty;
    out.AddTail(STITCH_PT(0, 0));
    g_JoinUnderlayPass(empty, 250, out);
    EXPECT_EQ(out.GetCount(), 1);
}

TEST(Underlay, PassesRunFromStartBackToStartThenOnFromTheLastStitch) {
    Underlay u;
    u.Zigzag(1);
    const CList<STITCH_PT> one = u.Run();
    ASSERT_GT(one.GetCount(), 20);
    // The group's first row is the one nearest the end (the Start): the pass travels to the far
    // row first and comes back to it.
    EXPECT_GT(one.GetHead().y, 15);
    EXPECT_LT(Dist(one.GetTail(), 0, 0), 10);
    EXPECT_TRUE(Within(one, 0, 0, 200, 100, 1e-6));

    // A second pass starts from where the first stopped: near it, so with no joining run.
    u.Zigzag(2, 3.0);
    const CList<STITCH_PT> two = u.Run();
    POSITION p = two.FindIndex(one.GetCount());
    ASSERT_TRUE(p);
    EXPECT_LE(Dist(two.GetAt(p), one.GetTail().x, one.GetTail().y), 70);
    EXPECT_LT(Dist(two.GetTail(), 0, 0), 10);

    // The region is handed back as it came.
    EXPECT_EQ(u.region.ptStart, dPOINT(0, 0));
    EXPECT_EQ(u.region.ptEnd, dPOINT(200, 100));
}

// A tatami pass ends where the fill goes on: at the row end nearest the fill's start point,
// whichever corner of a 40 x 20 mm rectangle that is and whichever way the rows run.
TEST(Underlay, TatamiPassEndsAtTheRowEndNearestTheStart) {
    for (double angle : {0.0, 90.0, 45.0, 135.0})
        for (dPOINT start : {dPOINT(0, 0), dPOINT(400, 0), dPOINT(0, 200), dPOINT(400, 200)}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " start " << start.x << "," << start.y);
            Underlay u(400, 200);
            u.region.ptStart = start;
            u.region.ptEnd = dPOINT(400 - start.x, 200 - start.y);
            u.Tatami(angle);
            const CList<STITCH_PT> out = u.Run();
            ASSERT_GT(out.GetCount(), 50);
            EXPECT_LT(Dist(out.GetTail(), start.x, start.y), 10);
        }
}

TEST(Underlay, EdgeRunsComeFirstThenTatamiThenZigzag) {
    Underlay u;
    u.fill.EdgeRun1On = 1;
    u.fill.EdgeRun1Step = 20;
    u.fill.EdgeRun1Distance = 0;
    CList<STITCH_PT> edge;
    g_CreateEdgeRunUnderlay(u.points, u.region, u.fill, edge);
    ASSERT_GT(edge.GetCount(), 10);

    u.Tatami();
    u.Zigzag(1);
    const std::vector<dPOINT> line = u.DirectionLine();
    g_RandomSwitch = 1234;
    const CList<STITCH_PT> all = u.Run();
    EXPECT_EQ(g_RandomSwitch, 1234);
    g_RandomSwitch = 0;
    ASSERT_GT(all.GetCount(), edge.GetCount() + 20);
    POSITION p = all.GetHeadPosition();
    for (POSITION e = edge.GetHeadPosition(); e;) EXPECT_EQ(all.GetNext(p), edge.GetNext(e));
    EXPECT_TRUE(Within(all, 0, 0, 200, 100, 1e-6));
    EXPECT_EQ(u.DirectionLine(), line);  // turned for the tatami pass and back

    // The tatami rows follow the turned direction: every long stitch of a row is vertical (a
    // travel run, between its two end marks 32, goes where it must).
    Underlay t;
    t.Tatami();
    const CList<STITCH_PT> tatami = t.Run();
    ASSERT_GT(tatami.GetCount(), 20);
    int rows = 0;
    bool travel = false;
    STITCH_PT prev = tatami.GetHead();
    for (POSITION q = tatami.GetHeadPosition(); q;) {
        const STITCH_PT& s = tatami.GetNext(q);
        if (!travel && std::hypot(s.x - prev.x, s.y - prev.y) > 20) {
            ++rows;
            EXPECT_LT(std::fabs(s.x - prev.x), 1e-6) << s.x << "," << s.y;
        }
        if (s.nStitchType == 32) travel = !travel;
        prev = s;
    }
    EXPECT_GT(rows, 20);
}

TEST(Underlay, TatamiPassWithoutDirectionLineIsSkipped) {
    Underlay u;
    u.region.lstContours.RemoveTail();  // the direction line's entry
    u.Tatami();
    EXPECT_TRUE(u.Run().IsEmpty());
    u.fill.UnderlayOn = 0;  // the first slot's switch rules every pass
    u.Zigzag(1);
    EXPECT_TRUE(u.Run().IsEmpty());
}

TEST(Underlay, EdgeRunStartsAtTheNearestPointOfEachOuterContour) {
    Underlay u;
    u.Rect(300, 0, 400, 100, 0);
    u.region.ptStart = dPOINT(100, -10);
    u.fill.EdgeRun1On = 1;
    u.fill.EdgeRun1Step = 25;
    u.fill.EdgeRun1Distance = 0.5;  // grows the outline by 0.5 units
    const CList<STITCH_PT> out = u.Run();
    // Two closed runs, the second straight after the first: each starts and ends at the foot of
    // the Start on its grown outline.
    std::vector<STITCH_PT> v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    ASSERT_GT(v.size(), 20u);
    EXPECT_NEAR(v.front().x, 100, 0.02);
    EXPECT_NEAR(v.front().y, -0.5, 0.02);
    size_t second = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i].x > 250 && v[i - 1].x < 250) second = i;
    ASSERT_GT(second, 0u);
    EXPECT_NEAR(v[second - 1].x, 100, 0.02);
    EXPECT_NEAR(v[second].x, 299.5, 0.02);  // (100, -10) is nearest the grown left side's bottom
    EXPECT_NEAR(v[second].y, -0.5, 0.02);
    EXPECT_NEAR(v.back().x, v[second].x, 0.02);
    EXPECT_NEAR(v.back().y, v[second].y, 0.02);
    for (const STITCH_PT& s : v) {
        EXPECT_EQ(s.nMark, 1);
        EXPECT_EQ(s.nStitchType, 0);
    }

    // Shrunk to nothing: the pass ends without a stitch.
    u.fill.EdgeRun1Distance = -60;
    EXPECT_TRUE(u.Run().IsEmpty());
}

TEST(Underlay, SecondEdgeRunMovesTheOutlineLikeTheFirst) {
    Underlay u;
    u.fill.EdgeRun2On = 1;
    u.fill.EdgeRun2Step = 25;
    u.fill.EdgeRun2Distance = -4;  // 4 units in
    const CList<STITCH_PT> out = u.Run();
    ASSERT_GT(out.GetCount(), 20);
    for (POSITION p = out.GetHeadPosition(); p;) {
        const STITCH_PT& s = out.GetNext(p);
        const double edge = std::min(std::min(s.x, 200 - s.x), std::min(s.y, 100 - s.y));
        EXPECT_NEAR(std::fabs(edge), 4, 0.05) << s.x << "," << s.y;
    }
}

TEST(Underlay, OutlineRestartsAtItsNearestPoint) {
    auto square = [] {
        return plorwin_test::DList({dPOINT(0, 0), dPOINT(100, 0), dPOINT(100, 100), dPOINT(0, 100)});
    };
    // On a vertex: from that vertex round and back to it, with no point that is not a vertex
    // (the closing point is passed twice where the walk wraps).
    CList<dPOINT> a = square();
    g_StartOutlineNearPoint(dPOINT(100, 100), a);
    EXPECT_EQ(a.GetHead().x, 100);
    EXPECT_EQ(a.GetHead().y, 100);
    EXPECT_EQ(a.GetTail().x, 100);
    EXPECT_EQ(a.GetTail().y, 100);
    EXPECT_LE(a.GetCount(), 6);
    for (POSITION q = a.GetHeadPosition(); q;) {
        const dPOINT& d = a.GetNext(q);
        EXPECT_TRUE((d.x == 0 || d.x == 100) && (d.y == 0 || d.y == 100)) << d.x << "," << d.y;
    }
    // Beside an edge: the foot is added at both ends.
    CList<dPOINT> b = square();
    g_StartOutlineNearPoint(dPOINT(30, -5), b);
    EXPECT_EQ(b.GetHead().x, 30);
    EXPECT_EQ(b.GetHead().y, 0);
    EXPECT_EQ(b.GetTail().x, 30);
    EXPECT_EQ(b.GetTail().y, 0);
    POSITION p = b.FindIndex(1);
    EXPECT_EQ(b.GetAt(p).x, 100);
}

TEST(Underlay, ZigzagRowsAndJoinsAreCutAtTheStitchLength) {
    // Row 0..30 then a join of 25 to the next row's start, then a last row; L = 10.
    struct Case {
        double rowEnd, joinTo, length;
        std::vector<double> xs;  // x of the first line's points
        int lastCount;
    } cases[] = {
        {30, 30, 10, {0, 10, 20, 30}, 4},                  // 3 L: two inner points, a short join
        {30.5, 30.5, 10, {0, 7.625, 15.25, 22.875, 30.5}, 4},  // a little longer: one more
        {30, 55, 10, {0, 10, 20, 30, 38.333, 46.667}, 4},     // a join of 25: two points, the row runs on
        {30, 30, 0, {0, 30}, 2},                           // no length: uncut
    };
    for (const Case& c : cases) {
        plorwin_test::PointList pts;
        LINKLIST lines;
        auto add = [&](double x0, double x1, double y) {
            auto* l = new plorwin::FILL_LINE;
            l->First = pts.Add(x0, y);
            l->Last = pts.Add(x1, y);
            lines.AddTail(l);
            return l;
        };
        plorwin::FILL_LINE* first = add(0, c.rowEnd, 0);
        plorwin::FILL_LINE* last = add(c.joinTo, c.joinTo + 30, 0);
        g_CutZigzagRows(pts, lines, c.length, 25);
        std::vector<double> xs;
        for (LINKNODE* n = first->First;; n = n->Next) {
            xs.push_back(std::round(PointOf(n)->x * 1000) / 1000);
            if (n == first->Last) break;
        }
        ASSERT_EQ(xs.size(), c.xs.size()) << c.rowEnd << " " << c.joinTo;
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.xs[i], 1e-3);
        int count = 0;
        for (LINKNODE* n = last->First;; n = n->Next) {
            ++count;
            if (n == last->Last) break;
        }
        EXPECT_EQ(count, c.lastCount);  // the last line: its own cuts, no join
        lines.RemoveAllLines();
    }
}
