#include <gtest/gtest.h>

#include <vector>

#include "row_anchors.h"
#include "test_points.h"

using namespace plorwin;
using plorwin_test::PointList;

namespace {

std::vector<double> Xs(const LINKLIST& l) {
    std::vector<double> v;
    for (LINKNODE* n = l.Head; n; n = n->Next) v.push_back(PointOf(n)->x);
    return v;
}

TEST(RowAnchors, AnchorsAtTheStepFromTheOffset) {
    struct Case {
        double spacing, offset, factor;
        std::vector<double> xs;  // first point, then the anchors
    } cases[] = {
        {4, 0, 1, {0, 0, 4, 8, 12}},
        {4, 3, 1, {0, -3, 1, 5, 9, 13}},
        {4, -3, 1, {0, -3, 1, 5, 9, 13}},
        {0, 0, 1, {0, 0}},    // a zero step lays the first anchor only
        {4, 0, 0, {0, 0}},    // so does a zero factor
        {-4, 0, 1, {0, 0}},   // and a step going backwards
        {4, 3, -1, {0, -3}},
        {4, 20, 1, {0, -20, -16, -12, -8, -4, 0, 4, 8, 12}},  // an offset longer than the row
    };
    for (const Case& c : cases) {
        PointList row{{0, 0}, {5, 0}, {10, 0}};
        g_LayRowAnchors(c.spacing, c.offset, c.factor, row, 1);
        EXPECT_EQ(Xs(row), c.xs) << c.spacing << " " << c.offset;
        EXPECT_EQ(PointOf(row.Head)->Kind, 254);
        for (LINKNODE* n = row.Head->Next; n; n = n->Next) {
            EXPECT_EQ(PointOf(n)->StitchType, 10);
            EXPECT_EQ(PointOf(n)->Kind, 254);
        }
    }
    PointList odd{{0, 0}, {10, 0}};
    g_LayRowAnchors(4, 0, 1, odd, 0);
    EXPECT_EQ(PointOf(odd.Head)->Kind, 1);
}

TEST(RowAnchors, RowsShiftedAndCopiesPlaced) {
    PointList points{{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    struct Segs : LINKLIST {
        ~Segs() { RemoveAllSegments(); }
    } segs;
    for (int r = 0; r < 2; ++r) {
        auto* s = new FILL_SEGMENT;
        s->First = points.Node(2 * r);
        s->Last = points.Node(2 * r + 1);
        s->CutLine = r + 7;
        segs.AddTail(s);
    }
    g_LayAnchorsOnRows(4, 1, 0.5, points, segs);
    ASSERT_EQ(segs.Count, 2);
    const FILL_SEGMENT& r1 = *DataOf<FILL_SEGMENT>(segs.Tail);
    EXPECT_EQ(r1.CutLine, 8);
    // row 1: shifted by 1, its i-th point lowered by i/2
    EXPECT_EQ(PointOf(r1.First)->Kind, 1);
    EXPECT_DOUBLE_EQ(PointOf(r1.First->Next)->x, -1);
    EXPECT_DOUBLE_EQ(PointOf(r1.First->Next)->y, 9.5);

    PointList figure{{0, 0}, {1, 1}};
    g_CopyPatternAtAnchors(figure, points, segs);
    int copies = 0, maxCopy = -1;
    for (LINKNODE* n = points.Head; n; n = n->Next)
        if (PointOf(n)->StitchType != 10 && n != DataOf<FILL_SEGMENT>(segs.Head)->First &&
            n != DataOf<FILL_SEGMENT>(segs.Tail)->First) {
            ++copies;
            maxCopy = std::max(maxCopy, PointOf(n)->Copy);
        }
    EXPECT_EQ(copies, 2 * (4 + 4));  // four anchors on each row, two figure points each
    EXPECT_EQ(maxCopy, 7);
    // rows end on their last copy point
    EXPECT_EQ(PointOf(r1.Last)->Copy, 7);
}

TEST(RowAnchors, CutLineAtFigures) {
    ROTATED_BOX box;
    box.Point[kBoxUpperLeft] = tagSunkenPoint::At(0, 10);
    box.Point[kBoxLowerLeft] = tagSunkenPoint::At(0, 0);
    box.Point[kBoxLowerRight] = tagSunkenPoint::At(10, 0);
    box.Point[kBoxUpperRight] = tagSunkenPoint::At(10, 10);
    // one copy: the square 2..6 after its anchor
    PointList figure{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    PointList copies{{2, 2}, {2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}};
    PointOf(copies.Head)->StitchType = 10;

    PointList outside{{20, 20}, {30, 20}};
    LINKNODE *f = outside.Head, *e = outside.Tail;
    EXPECT_FALSE(g_CutLineAtFigures(outside, f, e, copies.Head, copies.Tail, box, figure, 1));
    EXPECT_EQ(outside.Count, 2);

    PointList line{{0, 4}, {3, 4}, {4, 4}, {8, 4}};
    PointOf(line.Node(2))->StitchType = 6;
    f = line.Head;
    e = line.Tail;
    ASSERT_TRUE(g_CutLineAtFigures(line, f, e, copies.Head, copies.Tail, box, figure, 1));
    std::vector<double> xs;
    for (LINKNODE* n = f; n; n = n->Next) xs.push_back(PointOf(n)->x);
    // (3,4) inside the copy goes, the cut point (4,4) stays; crossings at x 2 and 6
    EXPECT_EQ(xs, (std::vector<double>{0, 2, 4, 6, 8}));
    EXPECT_EQ(PointOf(line.Node(1))->StitchType, 4);
}

}  // namespace
