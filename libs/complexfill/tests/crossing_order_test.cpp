#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "crossing_order.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::PointList;
using XY = std::vector<std::pair<double, double>>;

namespace {
std::vector<double> Xs(const LINKLIST& l) {
    std::vector<double> v;
    for (LINKNODE* n = l.Head; n; n = n->Next) v.push_back(PointOf(n)->x);
    return v;
}

void AddCrossing(PointList& l, double x, int segment) { PointOf(l.Add(x, 0))->Segment = segment; }

// Groups for the merge tests: each with one row whose ends lie on the given contours.
struct Groups : LINKLIST {
    ~Groups() {
        for (LINKNODE* n = Head; n; n = n->Next) g_FreeGroupRecords(*DataOf<FILL_GROUP>(n));
        RemoveAllGroups();
    }
    LINKNODE* Add(int number, double y, int c1 = 1, int c2 = 0) {
        auto* g = new FILL_GROUP;
        g->Number = number;
        LINKNODE* a = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(0, y)));
        LINKNODE* b = g->Points.AddTail(new tagSunkenPoint(tagSunkenPoint::At(10, y)));
        PointOf(a)->Contour = c1;
        PointOf(b)->Contour = c2;
        auto* row = new FILL_SEGMENT;
        row->First = a;
        row->Last = b;
        row->CutLine = (int)y;
        g->Rows.AddTail(row);
        return AddTail(g);
    }
    static void Link(LINKNODE* from, LINKNODE* to) {
        DataOf<FILL_GROUP>(from)->Next.AddTail(new LINK_CELL{to});
        DataOf<FILL_GROUP>(to)->Prev.AddTail(new LINK_CELL{from});
    }
    std::vector<int> Numbers() const {
        std::vector<int> v;
        for (LINKNODE* n = Head; n; n = n->Next) v.push_back(DataOf<FILL_GROUP>(n)->Number);
        return v;
    }
};
}  // namespace

TEST(CrossingOrder, BySegmentThenAlongIt) {
    PointList line{{0, 0}, {10, 0}, {20, 0}};
    PointList xs;
    AddCrossing(xs, 15, 1);
    AddCrossing(xs, 3, 0);
    AddCrossing(xs, 12, 1);
    AddCrossing(xs, 6, 0);
    g_SortCrossingsAlongLine(line, xs);
    EXPECT_EQ(Xs(xs), (std::vector<double>{3, 6, 12, 15}));

    PointList ys;
    AddCrossing(ys, 5, 0);
    AddCrossing(ys, 2, 0);
    AddCrossing(ys, 2 + 1e-7, 0);  // a duplicate of the one before
    AddCrossing(ys, 10, 0);        // the end of segment 0 ...
    AddCrossing(ys, 10, 1);        // ... found again at the start of segment 1
    AddCrossing(ys, 17, 1);
    g_SortCrossingsAlongLine(line, ys);
    EXPECT_EQ(Xs(ys), (std::vector<double>{2, 5, 10, 17}));

    PointList none;
    g_SortCrossingsAlongLine(line, none);
    EXPECT_EQ(none.Count, 0);
}

TEST(CrossingOrder, ManyCrossingsAndRunsOfALongerList) {
    // More crossings than fit the sort's own buffer, scrambled over three segments, with
    // duplicates and a segment end found again as the next one's start.
    PointList line{{0, 0}, {100, 0}, {200, 0}, {300, 0}};
    PointList xs;
    std::vector<double> want;
    for (int k = 0; k < 45; ++k) {
        const int i = (k * 17) % 45;  // every position once, out of order
        const int segment = i / 15;
        const double x = segment * 100 + 2.5 + (i % 15) * 6.5;
        AddCrossing(xs, x, segment);
        want.push_back(x);
        if (i % 7 == 0) AddCrossing(xs, x + 1e-8, segment);
    }
    AddCrossing(xs, 100, 0);
    AddCrossing(xs, 100, 1);
    want.push_back(100);
    std::sort(want.begin(), want.end());
    g_SortCrossingsAlongLine(line, xs);
    const std::vector<double> got = Xs(xs);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-7) << i;

    // The same line as the run of a longer list: a segment past the run's end has no start, so
    // its crossings keep their order, as they do past the end of a line of its own.
    PointList longer{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}};
    for (int segment : {1, 4}) {
        SCOPED_TRACE(segment);
        PointList a, b;
        for (PointList* l : {&a, &b}) {
            AddCrossing(*l, segment * 100 + 50, segment);
            AddCrossing(*l, segment * 100 + 20, segment);
        }
        g_SortCrossingsAlongLine(line, a);
        g_SortCrossingsAlongRun(longer.Head, longer.Node(3), b);
        const double first = segment == 1 ? 120 : 450;
        EXPECT_EQ(Xs(a).front(), first);
        EXPECT_EQ(Xs(b), Xs(a));
    }
}

TEST(RegionTests, PointAndStretchPositions) {
    PointList outer{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    EXPECT_EQ(g_GetPointPositionInContour(50, 50, outer), 1);
    EXPECT_EQ(g_GetPointPositionInContour(50, 0, outer), 0);
    EXPECT_EQ(g_GetPointPositionInContour(150, 0, outer), -1);

    LINKLIST* holes = new LINKLIST[1];
    for (auto [x, y] : XY{{40, 40}, {60, 40}, {60, 60}, {40, 60}, {40, 40}})
        holes[0].AddTail(new tagSunkenPoint(tagSunkenPoint::At(x, y)));
    // A cut point far off the contour: left out of the test.
    LINKNODE* cut = outer.InsertAfter(outer.Node(1), new tagSunkenPoint(tagSunkenPoint::At(200, 50)));
    PointOf(cut)->Kind = 6;
    auto at = [](double x, double y) { return tagSunkenPoint::At(x, y); };
    EXPECT_EQ(g_IsMidpointOutsideRegion(outer, holes, 1, at(10, 10), at(30, 10)), 0);
    EXPECT_EQ(g_IsMidpointOutsideRegion(outer, holes, 1, at(45, 50), at(55, 50)), 1);  // in the hole
    EXPECT_EQ(g_IsMidpointOutsideRegion(outer, holes, 1, at(140, 50), at(160, 50)), 1);
    EXPECT_EQ(g_IsMidpointOutsideRegion(outer, holes, 1, at(30, 40), at(50, 40)), 1);  // on the hole's edge
    PointList empty;
    EXPECT_EQ(g_IsMidpointOutsideRegion(empty, holes, 1, at(0, 0), at(1, 1)), -1);
    holes[0].RemoveAllPoints();
    g_DeleteHoleListArray(holes);
}

TEST(RegionTests, PiecesOverlap) {
    auto at = [](double x, double y) { return tagSunkenPoint::At(x, y); };
    struct Case {
        double a[4], b[4];
        int want;
    };
    const Case cases[] = {
        {{0, 0, 10, 0}, {10, 0, 20, 0}, 1},   // collinear, touching end to end
        {{0, 0, 10, 0}, {5, 5, 15, 5}, 1},    // side by side
        {{0, 0, 10, 0}, {20, 5, 30, 5}, 0},
        {{0, 0, 10, 0}, {12, 0, 20, 0}, 0},
        {{50, 0, 50, 0}, {0, 5, 10, 5}, 0},   // a piece without length has no foot
        {{0, 5, 10, 5}, {3, 0, 3, 0}, 1},     // ... but its point can fall on the other
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_DoPiecesOverlap(at(c.a[0], c.a[1]), at(c.a[2], c.a[3]), at(c.b[0], c.b[1]), at(c.b[2], c.b[3])),
                  c.want)
            << c.a[0] << " " << c.b[0];
}

TEST(GroupOps, NearestLineEndsTieKeepsTheFirst) {
    Groups groups;
    LINKNODE* g0 = groups.Add(0, 0);
    groups.Add(1, 20);
    LINE_END s, e;
    // The start is 10 from the first ends of both rows: the earlier group wins.
    g_FindNearestLineEnds(tagSunkenPoint::At(0, 10), tagSunkenPoint::At(11, 21), groups, s, e);
    EXPECT_EQ(s.Group, g0);
    EXPECT_EQ(s.AtFirst, 1);
    EXPECT_EQ(s.RowIndex, 0);
    EXPECT_EQ(e.Group, groups.Tail);
    EXPECT_EQ(e.AtFirst, 0);
    EXPECT_EQ(e.Point.x, 10);

    Groups none;
    LINE_END untouched;
    untouched.RowIndex = 42;
    g_FindNearestLineEnds(tagSunkenPoint::At(0, 0), tagSunkenPoint::At(0, 0), none, untouched, untouched);
    EXPECT_EQ(untouched.RowIndex, 42);
}

TEST(GroupOps, MergeChainsOnly) {
    // 0 -> 1 -> 2 is a chain and collapses into 0; 3 continues 2 and also 4, so 3 has two
    // predecessors and stays; 5 follows 4, which has a second successor: it stays too.
    Groups groups;
    LINKNODE* g0 = groups.Add(0, 0);
    LINKNODE* g1 = groups.Add(1, 1);
    LINKNODE* g2 = groups.Add(2, 2);
    LINKNODE* g3 = groups.Add(3, 3);
    LINKNODE* g4 = groups.Add(4, 10);
    LINKNODE* g5 = groups.Add(5, 11);
    LINKNODE* g6 = groups.Add(6, 12, 2, 0);  // other end contours
    Groups::Link(g0, g1);
    Groups::Link(g1, g2);
    Groups::Link(g2, g3);
    Groups::Link(g4, g3);
    Groups::Link(g4, g5);
    Groups::Link(g5, g6);
    // A row not as a copy would make it: that group's rows are copied, the others move over.
    DataOf<FILL_SEGMENT>(DataOf<FILL_GROUP>(g2)->Rows.Head)->Kind = 3;
    g_MergeSingleLinkedGroups(groups);
    EXPECT_EQ(groups.Numbers(), (std::vector<int>{0, 3, 4, 5, 6}));
    FILL_GROUP& first = *DataOf<FILL_GROUP>(g0);
    EXPECT_EQ(first.Rows.Count, 3);
    EXPECT_EQ(first.Points.Count, 6);
    EXPECT_EQ(DataOf<FILL_SEGMENT>(first.Rows.Tail)->CutLine, 2);
    // Every row runs over the next two points of the group's list, in row order.
    LINKNODE* p = first.Points.Head;
    double y = 0;
    for (LINKNODE* rn = first.Rows.Head; rn; rn = rn->Next, y += 1) {
        const FILL_SEGMENT& row = *DataOf<FILL_SEGMENT>(rn);
        ASSERT_TRUE(p && p->Next);
        EXPECT_EQ(row.First, p);
        EXPECT_EQ(row.Last, p->Next);
        EXPECT_EQ(row.Kind, 0);
        EXPECT_EQ(PointOf(row.First)->y, y);
        p = p->Next->Next;
    }
    ASSERT_EQ(first.Next.Count, 1);
    EXPECT_EQ(DataOf<LINK_CELL>(first.Next.Head)->Group, g3);
    EXPECT_EQ(DataOf<LINK_CELL>(DataOf<FILL_GROUP>(g3)->Prev.Head)->Group, g0);
}

TEST(LineOps, ReverseLineRangeMovesLinesToTheEnd) {
    PointList pts;
    LINKLIST lines;
    for (int i = 0; i < 5; ++i) {
        auto* l = new FILL_LINE;
        l->First = pts.Add(i, 0);
        l->Last = pts.Add(i, 1);
        l->Piece = i;
        l->Forward = (BYTE)(i % 2);
        lines.AddTail(l);
    }
    LINKNODE* stop = lines.Head->Next;
    LINKNODE* start = lines.Tail;
    g_ReverseLineRange(pts, lines, stop, start);
    std::vector<int> pieces;
    for (LINKNODE* n = lines.Head; n; n = n->Next) {
        const FILL_LINE& l = *DataOf<FILL_LINE>(n);
        pieces.push_back(l.Piece);
        EXPECT_EQ(l.Forward, l.Piece % 2);
        EXPECT_EQ(PointOf(l.First)->x, l.Piece);
        EXPECT_EQ(l.First->Next, l.Last);
    }
    EXPECT_EQ(pieces, (std::vector<int>{0, 4, 3, 2, 1}));
    EXPECT_EQ(Xs(pts), (std::vector<double>{0, 0, 4, 4, 3, 3, 2, 2, 1, 1}));
    lines.RemoveAllLines();
}

TEST(LineOps, ResampleAndEvenOutRuns) {
    PointList pts{{-5, 0}, {0, 0}, {10, 0}, {100, 0}, {105, 0}};
    PointOf(pts.Node(1))->StitchAttr = 9;  // the resampled points are copies of First's record
    FILL_LINE line;
    line.First = pts.Node(1);
    line.Last = pts.Node(3);
    tagSunkenPoint* firstRec = PointOf(line.First);
    double spacing = 0;
    g_ResampleContourRun(spacing, line, pts);  // no spacing: the run stays
    EXPECT_EQ(pts.Count, 5);
    spacing = 40;
    EXPECT_EQ(g_ResampleContourRun(spacing, line, pts), 1);
    std::vector<double> xs = Xs(pts);
    ASSERT_EQ(xs.size(), 6u);
    EXPECT_NEAR(xs[2], 100.0 / 3, 1e-9);
    EXPECT_NEAR(xs[3], 200.0 / 3, 1e-9);
    EXPECT_EQ(PointOf(pts.Node(2))->StitchAttr, 0);
    EXPECT_EQ(PointOf(line.First), firstRec);
    EXPECT_EQ(firstRec->StitchAttr, 9);

    PointList seg{{0, 0}, {25, 0}};
    LINKNODE* s = seg.Head;
    LINKNODE* e = seg.Head;
    double d = 10;
    g_EvenOutRun(d, s, e, seg);
    xs = Xs(seg);
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_NEAR(xs[1], 25.0 / 3, 1e-9);
    EXPECT_NEAR(xs[2], 50.0 / 3, 1e-9);
    EXPECT_EQ(e, seg.Node(2));
    EXPECT_EQ(PointOf(seg.Node(1))->StitchMark, 0);
    d = 0;
    e = s;
    g_EvenOutRun(d, s, e, seg);
    EXPECT_EQ(seg.Count, 4);

    // Points too close to the start are dropped, the gap to the end filled.
    PointList run{{0, 0}, {3, 0}, {4, 0}, {30, 0}, {31, 0}};
    s = run.Head;
    e = run.Node(3);
    d = 10;
    g_EvenOutRun(d, s, e, run);
    EXPECT_EQ(Xs(run), (std::vector<double>{0, 10, 20, 30, 31}));
}
