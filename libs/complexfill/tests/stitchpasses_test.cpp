/*
 * Runs the passes that rework stitch lists and point lines on tiny inputs and checks the result by
 * count and position. Each test builds its list from literal coordinates, lets a pass change it in
 * place or fill a second list, then reads it back. Small helpers convert between literals, a CList
 * and a vector, so that results can be indexed. Several tests also feed zero, tiny or not-a-number
 * steps, which must leave the points unsplit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/stitchrec.h"
#include "library_frame.h"
#include "stitchpasses.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::PointList;
using XY = std::vector<std::pair<double, double>>;

namespace {
CList<STITCH_PT> Stitches(std::initializer_list<STITCH_PT> s) {
    CList<STITCH_PT> l;
    for (const STITCH_PT& p : s) l.AddTail(p);
    return l;
}
std::vector<STITCH_PT> Vec(const CList<STITCH_PT>& l) {
    std::vector<STITCH_PT> v;
    // GetNext returns the element at p and moves p on, to null after the tail, so an empty list
    // gives an empty vector.
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}
STITCH_PT Func(double x, double y, BYTE func) {
    STITCH_PT s(x, y);
    s.nFuncCode = func;
    return s;
}
}  // namespace

TEST(TidyStitchList, DropsZeroLengthKeepsCutEndsAndTowelTurns) {
    // Step 0 (a run length below 10) splits nothing but still drops.
    for (double step : {3.0, 0.0}) {
        // Eight stitches share one position, and two go: one of the two leading plain ones and the
        // last. The other six differ in type or function code, or stand next to a turn.
        CList<STITCH_PT> l = Stitches({STITCH_PT(0, 0), STITCH_PT(0, 0), STITCH_PT(0, 0, 6), Func(0, 0, 28),
                                       STITCH_PT(0, 0), Func(0, 0, 29), STITCH_PT(0, 0, 1), STITCH_PT(0, 0)});
        g_TidyStitchList(l, 1e-6, 4, step);
        std::vector<STITCH_PT> v = Vec(l);
        // Asserted rather than expected, because the lines below index up to v[5].
        ASSERT_EQ(v.size(), 6u) << step;
        EXPECT_EQ(v[1].nStitchType, 6);   // a cut end stays
        EXPECT_EQ(v[2].nFuncCode, 28);    // towel turns stay, and so do their neighbours
        EXPECT_EQ(v[3].nFuncCode, 0);
        EXPECT_EQ(v[4].nFuncCode, 29);
        EXPECT_EQ(v[5].nStitchType, 1);  // kept beside a turn; the plain stitch after it goes
    }
}

TEST(TidyStitchList, SplitsLongStitchesCopyingTheStart) {
    STITCH_PT a(0, 0, 2, 1);
    a.nLevel = 3;
    CList<STITCH_PT> l = Stitches({a, STITCH_PT(10, 0, 0, 2), STITCH_PT(12, 0)});
    g_TidyStitchList(l, 1e-6, 4, 3);
    std::vector<STITCH_PT> v = Vec(l);
    ASSERT_EQ(v.size(), 6u);
    // The stitch of 10 is cut into four equal parts of 2.5, since three parts would exceed the
    // step of 3. The stitch from 10 to 12 stays whole.
    const double want[] = {0, 2.5, 5, 7.5, 10, 12};
    for (size_t i = 0; i < v.size(); ++i) EXPECT_DOUBLE_EQ(v[i].x, want[i]);
    // Index 2 is an inserted stitch at x = 5; it carries the type and level of the stitch the
    // split began at.
    EXPECT_EQ(v[2].nStitchType, 2);
    EXPECT_EQ(v[2].nLevel, 3);
    // Not a number or a step too small: nothing split.
    CList<STITCH_PT> m = Stitches({a, STITCH_PT(10, 0)});
    g_TidyStitchList(m, 1e-6, 4, NAN);
    EXPECT_EQ(m.GetCount(), 2);
}

TEST(DensifyStitchList, InsertsPlainStitchesAtEqualSteps) {
    CList<STITCH_PT> l = Stitches({STITCH_PT(0, 0, 2, 2), STITCH_PT(10, 0, 2, 2), STITCH_PT(12, 0)});
    g_DensifyStitchList(l, l.GetHeadPosition(), 4);
    std::vector<STITCH_PT> v = Vec(l);
    ASSERT_EQ(v.size(), 6u);
    // The divisor 3.5 equals 10 / 4 + 1. Three stitches go in 2.857 apart, which leaves a last gap
    // of half that, 1.43, before x = 10. The stitch of length 2 gets none.
    EXPECT_NEAR(v[1].x, 10 / 3.5, 1e-12);
    EXPECT_NEAR(v[2].x, 20 / 3.5, 1e-12);
    EXPECT_NEAR(v[3].x, 30 / 3.5, 1e-12);
    // Unlike the split above, an inserted stitch does not take over the start's type 2.
    EXPECT_EQ(v[1], STITCH_PT(v[1].x, 0));
    // Taken literally, a step of 1e-9 would ask for ten billion stitches on this line.
    for (double bad : {0.0, 1e-9, (double)NAN}) {
        CList<STITCH_PT> m = Stitches({STITCH_PT(0, 0), STITCH_PT(10, 0)});
        g_DensifyStitchList(m, m.GetHeadPosition(), bad);
        EXPECT_EQ(m.GetCount(), 2);
    }
}

TEST(InsertPointsAtStep, OffsetReducedByWholeSteps) {
    struct Case {
        double step, offset;
        std::vector<double> want;
    };
    // Offset 7 at step 3 loses two whole steps and starts at 1; the point falling on 10 is not
    // doubled. Offset -2 acts like 2, not like 1, so its sign is ignored. A zero or not-a-number
    // step inserts nothing.
    const Case cases[] = {
        {3, 7, {0, 1, 4, 7, 10}},
        {3, 2, {0, 2, 5, 8, 10}},
        {3, -2, {0, 2, 5, 8, 10}},
        {0, 2, {0, 10}},
        {NAN, 2, {0, 10}},
    };
    for (const Case& c : cases) {
        PointList line{{0, 0}, {10, 0}};
        g_InsertPointsAtStep(c.step, c.offset, line);
        std::vector<double> xs;
        for (auto [x, y] : line.XY()) xs.push_back(x);
        ASSERT_EQ(xs.size(), c.want.size()) << c.offset;
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.want[i], 1e-12);
    }
}

TEST(DirectionLineTurns, ClockwiseByTheAngle) {
    CList<dPOINT> line;
    line.AddTail(dPOINT(5, 5, 1, 3));
    line.AddTail(dPOINT(15, 5));
    CList<dPOINT> out;
    g_RotateDirectionLine(line, out, 90);
    ASSERT_EQ(out.GetCount(), 2);
    // The line turns about its first point: the end lies 10 to the right of (5, 5) and lands 10
    // below it.
    EXPECT_NEAR(out.GetTail().x, 5, 1e-12);
    EXPECT_NEAR(out.GetTail().y, -5, 1e-12);
    // Only the first input point was given 1 and 3, so the turned end takes both values from
    // there.
    EXPECT_EQ(out.GetTail().nType, 1);
    EXPECT_EQ(out.GetTail().bSelect, 3);
    CList<dPOINT> empty, none;
    g_RotateDirectionLine(empty, none, 90);
    EXPECT_TRUE(none.IsEmpty());

    // The radian twin turns the same way, for negative angles too.
    for (double a : {g_Pi / 2, -3 * g_Pi / 2}) {
        PointList seg{{5, 5}, {15, 5}};
        PointList turned;
        g_RotateSegmentCopy(seg, turned, a);
        EXPECT_NEAR(PointOf(turned.Tail)->x, 5, 1e-9);
        EXPECT_NEAR(PointOf(turned.Tail)->y, -5, 1e-9);
    }

    EXPECT_TRUE(g_IsMultipleOf(2 * g_Pi, g_Pi));
    // Being off by 1e-7 is already too much, and a zero divisor gives false.
    EXPECT_FALSE(g_IsMultipleOf(1.9999999, 1));
    EXPECT_FALSE(g_IsMultipleOf(2, 0));
}

TEST(JoinRunsToRows, RunsMeetTheRowsFirstPoints) {
    // row (piece 0), run, row (piece p): the run starts at the first row's start and ends at
    // the second row's start; between neighbouring pieces it goes.
    for (int piece : {1, 3}) {
        PointList pts;
        LINKLIST lines;
        // All lines share one point list; a line only marks its first and last node in it.
        auto line = [&](BYTE kind, int pc, std::initializer_list<std::pair<double, double>> xy) {
            auto* l = new FILL_LINE;
            l->Kind = kind;
            l->Piece = pc;
            for (auto [x, y] : xy) {
                LINKNODE* n = pts.Add(x, y);
                if (!l->First) l->First = n;
                l->Last = n;
            }
            lines.AddTail(l);
        };
        line(0, 0, {{0, 0}, {100, 0}});
        line(2, 0, {{100, 0}, {100, 5}});  // begins on the row's last point: takes its first
        line(0, piece, {{0, 10}, {100, 10}});
        g_JoinRunsToRows(pts, lines);
        if (piece == 1) {
            EXPECT_EQ(lines.Count, 2);
        } else {
            ASSERT_EQ(lines.Count, 3);
            const FILL_LINE& run = *DataOf<FILL_LINE>(lines.Head->Next);
            XY got;
            for (LINKNODE* n = run.First;; n = n->Next) {
                got.emplace_back(PointOf(n)->x, PointOf(n)->y);
                // Without this stop the walk would go on into the points of the following row.
                if (n == run.Last) break;
            }
            // The run's own start (100, 0) gives way to (0, 0), its point (100, 5) stays, and (0,
            // 10) is added as the new end.
            EXPECT_EQ(got, (XY{{0, 0}, {100, 5}, {0, 10}}));
        }
        lines.RemoveAllLines();
    }
}
