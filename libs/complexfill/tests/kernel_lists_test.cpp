/*
 * Checks the free functions that convert, copy, measure, trim, splice and resample lists of fill
 * points. A typical list test builds a PointList from coordinates, lets FILL_LINE rows refer to
 * its nodes through First and Last, runs one function and reads the coordinates back. Many of the
 * functions change points and rows in place, so some tests also compare node addresses, tags or
 * row ends. A row refers to nodes of a point list and holds no points itself, so that list has to
 * exist for as long as the row is used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/stitchrec.h"
#include "kernel_lists.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::DList;
using plorwin_test::PointList;
using XY = std::vector<std::pair<double, double>>;

namespace {
constexpr double kPi = 3.14159265358979323846;

// A line over nodes i..j of a point list, owned by the test.
struct Lines : LINKLIST {
    // The rows come from new in Add and are released here; the nodes they refer to belong to the
    // test's point list.
    ~Lines() { RemoveAllLines(); }
    FILL_LINE* Add(LINKNODE* first, LINKNODE* last, BYTE kind = 0, BYTE forward = 1) {
        auto* l = new FILL_LINE;
        l->First = first;
        l->Last = last;
        l->Kind = kind;
        l->Forward = forward;
        AddTail(l);
        return l;
    }
};
}  // namespace

TEST(KernelLists, ConversionsAndCopies) {
    CList<dPOINT> d = DList({dPOINT(1, 2, 0, 5), dPOINT(3, 4, 2, 0), dPOINT(5, 6)});
    PointList l;
    l.Add(9, 9);  // emptied first
    g_DPointListToLinkList(d, l);
    EXPECT_EQ(l.XY(), (XY{{1, 2}, {3, 4}, {5, 6}}));
    // The fields cross over: the third dPOINT argument arrives as Kind and the fourth as Type, so
    // (1, 2, 0, 5) gives Type 5 and (3, 4, 2, 0) gives Kind 2.
    EXPECT_EQ(PointOf(l.Head)->Type, 5);
    EXPECT_EQ(PointOf(l.Node(1))->Kind, 2);
    POSITION second = d.FindIndex(1);
    // The end position is included and the target is emptied first, so index 1 leaves two points,
    // not five.
    g_DPointListToLinkListUpTo(d, second, l);
    EXPECT_EQ(l.XY(), (XY{{1, 2}, {3, 4}}));

    PointList src{{0, 0}, {1, 0}, {2, 0}};
    PointList range;
    // The range runs from the head up to and including the given node. The last argument 1 keeps
    // that order and 0 reverses it; the target is emptied before each copy.
    g_CopyPtsOfLinkRange(src, src.Node(1), range, 1);
    EXPECT_EQ(range.XY(), (XY{{0, 0}, {1, 0}}));
    g_CopyPtsOfLinkRange(src, src.Node(1), range, 0);
    EXPECT_EQ(range.XY(), (XY{{1, 0}, {0, 0}}));

    PointList dst{{9, 9}};
    LINKNODE *h = nullptr, *t = nullptr;
    // Unlike the range copy, this one keeps what the target holds. With 1 the copy goes in front,
    // h and t receive its first and last node, and the new head is returned.
    LINKNODE* last = g_CopyLinkListPts(src, dst, 1, &h, &t);
    EXPECT_EQ(dst.XY(), (XY{{0, 0}, {1, 0}, {2, 0}, {9, 9}}));
    EXPECT_EQ(h, dst.Head);
    EXPECT_EQ(t, dst.Node(2));
    EXPECT_EQ(last, dst.Head);
    // With 0 the copy is appended: 4 + 3 = 7 points, the new ones at nodes 4 to 6, and the tail is
    // returned.
    last = g_CopyLinkListPts(src, dst, 0, &h, &t);
    EXPECT_EQ(dst.Count, 7);
    EXPECT_EQ(t, dst.Tail);
    EXPECT_EQ(h, dst.Node(4));
    EXPECT_EQ(last, dst.Tail);

    // Stitches held by a LINKLIST become points by the byte rules.
    STITCH_PT s(7, 8, 3, 2);
    s.nAttrCode = 2;
    LINKLIST stitches;
    // The list holds the address of a local stitch, so nothing here may free its data.
    stitches.AddTail(&s);
    g_StitchListToLinkList(stitches, l);
    ASSERT_EQ(l.Count, 1);
    EXPECT_EQ(PointOf(l.Head)->Function, 12);
    EXPECT_EQ(PointOf(l.Head)->StitchType, 3);
}

TEST(KernelLists, PointGeometry) {
    tagSunkenPoint a = tagSunkenPoint::At(0, 0), b = tagSunkenPoint::At(10, 0);
    struct Case {
        double x, y;
        int want;
    };
    // 0 means on the segment, ends included; 1 is on the line before a, -1 on the line beyond b,
    // and 2 is off the line.
    const Case cases[] = {{5, 0, 0}, {0, 0, 0}, {10, 0, 0}, {-3, 0, 1}, {13, 0, -1}, {5, 1, 2}};
    for (const Case& c : cases) EXPECT_EQ(g_GetPointPosOnSegment(a, b, tagSunkenPoint::At(c.x, c.y)), c.want) << c.x;

    tagSunkenPoint out;
    // The distance is measured from a towards b and is not capped at b, so 12 on a segment of
    // length 10 gives x = 12.
    g_GetPointAtDistance(a, b, 12, out);
    EXPECT_EQ(out.x, 12);
    // Two equal points give no direction, and the result stays at the first point instead of
    // becoming a division by zero.
    g_GetPointAtDistance(a, a, 12, out);
    EXPECT_EQ(out.x, 0);
    g_GetFootOnLine(a, b, tagSunkenPoint::At(4, 7), out);
    EXPECT_EQ(out.x, 4);
    EXPECT_EQ(out.y, 0);
    tagSunkenPoint oa, ob;
    // The line is shifted parallel to itself through (3, 5), which takes its ends to (0, 5) and
    // (10, 5).
    g_ProjectLineEndsToParallel(a, b, tagSunkenPoint::At(3, 5), oa, ob);
    EXPECT_EQ(oa.y, 5);
    EXPECT_EQ(ob.x, 10);
    EXPECT_EQ(ob.y, 5);

    // Angles below the x axis come back as positive values: straight down is 3 * pi / 2, not -pi /
    // 2.
    EXPECT_NEAR(g_GetDirectionAngle(a, tagSunkenPoint::At(0, -2)), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(g_GetDirectionAngle(a, tagSunkenPoint::At(-1, 0)), kPi, 1e-12);
    EXPECT_EQ(g_GetDirectionAngle(a, a), 0);

    PointList pts{{1, 1}, {0, 2}};
    g_RotatePointsByDirection(a, tagSunkenPoint::At(0, 5), pts);  // a quarter turn
    EXPECT_NEAR(pts.XY()[0].first, -1, 1e-12);
    EXPECT_NEAR(pts.XY()[0].second, 1, 1e-12);
    POINT_TRIPLE box;
    g_InitPointTriple(box);
    // The turned points are (-1, 1) and (-2, 0). Point[0] takes the minimum, Point[1] the maximum
    // and Point[2] the centre, here x = (-2 - 1) / 2 = -1.5.
    g_GetPointListBox(pts, box);
    EXPECT_NEAR(box.Point[0].x, -2, 1e-12);
    EXPECT_NEAR(box.Point[1].y, 1, 1e-12);
    EXPECT_NEAR(box.Point[2].x, -1.5, 1e-12);

    PointList line{{0, 0}, {5, 0}, {10, 0}};
    PointList cut;
    // The cut is parallel to the line through its end points and passes through (2, -4). Just two
    // points result, the middle one has no counterpart, and the second new node is returned.
    LINKNODE* second = g_GetCutLineThroughPoint(line, tagSunkenPoint::At(2, -4), cut);
    EXPECT_EQ(cut.XY(), (XY{{0, -4}, {10, -4}}));
    EXPECT_EQ(second, cut.Tail);
}

// The length comparisons answer as hypot does, also a last bit away from the limit and beyond
// the range where squares are exact or finite.
TEST(KernelLists, HypotComparisonsAnswerAsHypot) {
    const double big = 1e200, tiny = 1e-200, inf = INFINITY, nan = NAN;
    const double limits[] = {0.0, -1.0, 4.0, 70.0, 0.1, 1e-3, big, tiny, inf, nan};
    // Squaring 1e200 overflows to infinity and squaring 1e-200 underflows to 0, so a plain
    // comparison of squares would give wrong answers for these runs.
    std::vector<std::pair<double, double>> runs{{3, 4}, {-3, 4}, {0, 0}, {70, 0}, {0, -70}, {big, big}, {tiny, tiny},
                                                {inf, 1}, {nan, 1}, {1e-150, 0}, {0.06, 0.08}};
    for (double m : limits) {
        if (!std::isfinite(m) || m <= 0) continue;
        for (double f : {1.0, 1 - 1e-15, 1 + 1e-15, 1 - 1e-11, 1 + 1e-11}) {
            // Legs of 0.6 r and 0.8 r have length r: for m = 70 they are 42 and 56. The factors
            // put r on the limit, a few last bits beside it, or slightly further away.
            const double r = m * f, a = 0.6 * r, b = 0.8 * r;
            runs.push_back({a, b});
            runs.push_back({r, 0});
            // One leg shrinks and the other grows by one last bit, so the length stays near r but
            // rounds differently.
            runs.push_back({std::nextafter(a, 0.0), std::nextafter(b, inf)});
        }
    }
    for (double m : limits)
        for (const auto& [dx, dy] : runs) {
            // Both comparisons are strict: a length equal to the limit is neither below nor above
            // it, and a NaN on either side makes both false.
            EXPECT_EQ(g_HypotBelow(dx, dy, m), std::hypot(dx, dy) < m) << dx << " " << dy << " " << m;
            EXPECT_EQ(g_HypotAbove(dx, dy, m), std::hypot(dx, dy) > m) << dx << " " << dy << " " << m;
        }
}

TEST(KernelLists, ExtendFillLines) {
    struct Case {
        int mode;
        BYTE kind;
        double x0, x1;  // row from (x0, 0) to (x1, 0) before
        double w0, w1;  // after
    };
    const Case cases[] = {
        {0, 0, 0, 100, -5, 105},     // E = 5 on both ends: a row of 110 on the same line
        {1, 0, 0, 100, -5, 100},
        {2, 0, 100, 0, 100, -5},     // the Last end, whichever way the row runs
        {3, 0, 0, 100, 0, 100},      // other modes change nothing
        {0, 2, 0, 100, 0, 100},      // Kind 2 rows are never lengthened
        {0, 0, 50, 50, 50, 50},      // no length: each end takes the other's place
    };
    for (const Case& c : cases) {
        PointList pts{{c.x0, 0}, {c.x1, 0}};
        Lines lines;
        lines.Add(pts.Head, pts.Tail, c.kind);
        // The amount 0.5 becomes 5 in coordinate units, a factor of ten. The end points themselves
        // are moved, so the result is read from pts.
        g_ExtendFillLines(c.mode, 0.5, lines);
        EXPECT_NEAR(pts.XY()[0].first, c.w0, 1e-9) << c.mode << " " << (int)c.kind;
        EXPECT_NEAR(pts.XY()[1].first, c.w1, 1e-9) << c.mode << " " << (int)c.kind;
        EXPECT_EQ(pts.XY()[1].second, 0);
    }
}

TEST(KernelLists, SortLinePoints) {
    PointList pts{{10, 0}, {4, 0}, {7, 0}, {4, 0}, {2, 0}, {0, 0}};
    // The two points at x = 4 are alike except for these tags, which show whether the sort is
    // stable.
    PointOf(pts.Node(1))->Tag = 1;
    PointOf(pts.Node(3))->Tag = 2;
    Lines lines;
    lines.Add(pts.Head, pts.Tail);
    LINKNODE* inner = pts.Node(1);
    // The order follows the row from First to Last, so x falls from 10 to 0 here. Point records
    // change places between nodes, which keeps First, Last and other node pointers usable.
    g_SortLinePoints(lines);
    EXPECT_EQ(pts.XY(), (XY{{10, 0}, {7, 0}, {4, 0}, {4, 0}, {2, 0}, {0, 0}}));
    EXPECT_EQ(PointOf(pts.Node(2))->Tag, 1);  // equal keys keep their order
    EXPECT_EQ(PointOf(pts.Node(3))->Tag, 2);
    EXPECT_EQ(pts.Node(1), inner);  // the nodes stay
}

TEST(KernelLists, RemoveShortStitches) {
    // Forward row: 0, 1 (short after 0: dropped), 5, 5.5 of Kind 4 (kept, 5 dropped), 10, 10.5 far end.
    PointList pts{{0, 0}, {1, 0}, {5, 0}, {5.5, 0}, {10, 0}, {10.5, 0}};
    PointOf(pts.Node(3))->Kind = 4;
    Lines lines;
    lines.Add(pts.Head, pts.Tail);
    // The limit is 2. The far end at 10.5 has to stay, so its neighbour at 10, only 0.5 away, is
    // the one dropped. Both row ends are then given Kind 6.
    g_RemoveShortStitches(pts, lines, 2, 0);
    EXPECT_EQ(pts.XY(), (XY{{0, 0}, {5.5, 0}, {10.5, 0}}));
    EXPECT_EQ(PointOf(pts.Head)->Kind, 6);
    EXPECT_EQ(PointOf(pts.Tail)->Kind, 6);

    // Backwards with merging: the far end moves to the midpoint of the last short pair.
    PointList back{{0, 0}, {1, 0}, {6, 0}, {10, 0}};
    Lines bl;
    bl.Add(back.Head, back.Tail, 0, 0);
    // With Forward 0 the row is walked from 10 down to 0. The points 1 and 0 are less than 2
    // apart, so 1 is removed and the far end becomes (0 + 1) / 2 = 0.5.
    g_RemoveShortStitches(back, bl, 2, 1);
    EXPECT_EQ(back.XY(), (XY{{0.5, 0}, {6, 0}, {10, 0}}));

    // Kind 2 rows are left alone.
    PointList k2{{0, 0}, {0.5, 0}, {9, 0}};
    Lines kl;
    kl.Add(k2.Head, k2.Tail, 2);
    g_RemoveShortStitches(k2, kl, 2, 0);
    EXPECT_EQ(k2.Count, 3);
}

TEST(KernelLists, BoundedPointsAndShortEnds) {
    PointList pts{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
    // StitchType 4 makes nodes 1 and 4 the marks, and both carry Copy 1.
    int types[] = {0, 4, 0, 0, 4, 0, 0};
    int copies[] = {0, 1, 0, 0, 1, 0, 0};
    for (int i = 0; i < 7; ++i) {
        PointOf(pts.Node(i))->StitchType = (BYTE)types[i];
        PointOf(pts.Node(i))->Copy = copies[i];
    }
    Lines lines;
    lines.Add(pts.Head, pts.Tail, 7);
    g_RemoveBoundedPoints(pts, lines);
    // 2 and 3 lie between two marks of one copy; 5 is bounded by Last, which is no mark.
    EXPECT_EQ(pts.XY(), (XY{{0, 0}, {1, 0}, {4, 0}, {5, 0}, {6, 0}}));

    PointList row{{0, 0}, {0.5, 0}, {5, 0}, {9.5, 0}, {10, 0}};
    Lines rl;
    FILL_LINE* l = rl.Add(row.Head, row.Tail, 7);
    l->Piece = 2;  // even: untouched
    g_TrimShortLineEnds(row, rl, 1);
    EXPECT_EQ(row.Count, 5);
    l->Piece = 1;
    // With an odd Piece the outer point of a short end goes: 0 to 0.5 and 9.5 to 10 are both under
    // 1. First and Last must move to the neighbours, as their old nodes are removed.
    g_TrimShortLineEnds(row, rl, 1);
    EXPECT_EQ(row.XY(), (XY{{0.5, 0}, {5, 0}, {9.5, 0}}));
    EXPECT_EQ(l->First, row.Head);
    EXPECT_EQ(l->Last, row.Tail);
}

TEST(KernelLists, SpliceCrossingsIntoRun) {
    PointList base{{0, 0}, {10, 0}, {20, 0}};
    PointList xs;
    LINKNODE* x0 = xs.Add(3, 0);
    LINKNODE* x1 = xs.Add(6, 0);
    LINKNODE* x2 = xs.Add(15, 0);
    // On input Segment is the index of the base segment a crossing lies on: 3 and 6 are on 0..10,
    // and 15 is on 10..20.
    PointOf(x0)->Segment = 0;
    PointOf(x1)->Segment = 0;
    PointOf(x2)->Segment = 1;
    PointList target{{-1, -1}, {99, 99}, {98, 98}, {-2, -2}, {50, 50}};
    // The crossings are merged into the base, then the target's nodes from the head to node 3 are
    // replaced by a copy of the result. The point (50, 50) behind that run is kept.
    g_SpliceCrossingsIntoRun(base, xs, target, target.Head, target.Node(3));
    EXPECT_EQ(base.XY(), (XY{{0, 0}, {3, 0}, {6, 0}, {10, 0}, {15, 0}, {20, 0}}));
    EXPECT_EQ(target.XY(), (XY{{0, 0}, {3, 0}, {6, 0}, {10, 0}, {15, 0}, {20, 0}, {50, 50}}));
    // Segments now count the points before each crossing in the base list.
    EXPECT_EQ(PointOf(x0)->Segment, 1);
    // Before the crossing at 6 come 0 and 3, so it gets 2; before the one at 15 come 0, 3, 6 and
    // 10, so it gets 4.
    EXPECT_EQ(PointOf(x1)->Segment, 2);
    EXPECT_EQ(PointOf(x2)->Segment, 4);
    EXPECT_EQ(PointOf(x1)->Link, target.Node(2));
    EXPECT_EQ(PointOf(x2)->Link, target.Node(4));
    // Base points are linked to their copies in the target as well. The last copy is node 5, not
    // the tail, because (50, 50) follows it.
    EXPECT_EQ(PointOf(base.Head)->Link, target.Head);
    EXPECT_EQ(PointOf(base.Tail)->Link, target.Node(5));
}

TEST(KernelLists, ResamplePointList) {
    struct Case {
        double spacing;
        std::vector<double> xs;
    };
    const Case cases[] = {
        {40, {0, 100.0 / 3, 200.0 / 3, 100}},  // R(2.5 + 0.1667) = 3
        {50, {0, 50, 100}},
        {1000, {0, 100}},                      // at least one step
        {0, {0, 100}},
        {-5, {0, 100}},
    };
    for (const Case& c : cases) {
        CList<tagSunkenPoint> in, out;
        in.AddTail(tagSunkenPoint::At(0, 0));
        // The inner point at 30 is not in the expected results: the whole length of 100 is divided
        // into equal steps and only the two ends are sure to remain.
        in.AddTail(tagSunkenPoint::At(30, 0));
        in.AddTail(tagSunkenPoint::At(100, 0));
        g_ResamplePointList(in, out, c.spacing);
        ASSERT_EQ(out.GetCount(), (INT_PTR)c.xs.size()) << c.spacing;
        size_t i = 0;
        for (POSITION p = out.GetHeadPosition(); p; ++i) EXPECT_NEAR(out.GetNext(p).x, c.xs[i], 1e-9) << c.spacing;
    }
    CList<tagSunkenPoint> empty, out;
    g_ResamplePointList(empty, out, 10);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(KernelLists, SplitStitchesOverAndSortByDistance) {
    CList<STITCH_PT> l;
    l.AddTail(STITCH_PT(0, 0, 0, 2));
    l.AddTail(STITCH_PT(20, 0, 0, 2));  // the first leg is never split
    l.AddTail(STITCH_PT(20, 10, 0, 2)); // 10 > 6: floor(10 / 4) = 2 points of mark 1
    l.AddTail(STITCH_PT(20, 15, 0, 2)); // 5: kept
    // Two new points cut the leg of 10 into three parts, the first at y = 10 / 3, so four stitches
    // become six.
    g_SplitStitchesOver(l, 4);
    ASSERT_EQ(l.GetCount(), 6);
    EXPECT_NEAR(l.GetAt(l.FindIndex(2)).y, 10.0 / 3, 1e-12);
    EXPECT_EQ(l.GetAt(l.FindIndex(2)).nMark, 1);
    // A limit of 0 leaves the list as it is.
    g_SplitStitchesOver(l, 0);
    EXPECT_EQ(l.GetCount(), 6);

    CList<tagSunkenPoint> pts;
    for (double x : {5.0, -2.0, 1.0, 2.0}) pts.AddTail(tagSunkenPoint::At(x, 0));
    pts.GetAt(pts.FindIndex(1)).Tag = 7;
    // Both -2 and 2 lie at distance 2 and keep their input order. The tag shows that whole records
    // are moved, not just coordinates.
    g_SortPointsByDistance(tagSunkenPoint::At(0, 0), pts);
    std::vector<double> xs;
    for (POSITION p = pts.GetHeadPosition(); p;) xs.push_back(pts.GetNext(p).x);
    EXPECT_EQ(xs, (std::vector<double>{1, -2, 2, 5}));
    EXPECT_EQ(pts.GetAt(pts.FindIndex(1)).Tag, 7);
}
