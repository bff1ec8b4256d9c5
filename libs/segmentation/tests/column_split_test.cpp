// Splitting outlines into satin columns through the exports.
#include <gtest/gtest.h>

#include "ostrel/column_split.h"
#include "parallel.h"
#include "quorith/quorith.h"
#include "segment_bitmap.h"
#include "test_shapes.h"

#include <opencv2/imgproc.hpp>

using namespace test_shapes;

namespace {

using Twainlines = ListOwner<CTypedPtrList<CObList, CTwainline*>>;

// A "T" of two bars, 30 mm wide and 30 mm high, as one outline.
CComplexline* NewTee() {
    // The bar takes the top 6 mm over the full width; the stem is 6 mm wide, from 12 to 18 mm, and
    // runs down to 30 mm.
    const int o = kOrigin;
    return NewLine({{o, o}, {o + 30000, o}, {o + 30000, o + 6000}, {o + 18000, o + 6000}, {o + 18000, o + 30000},
                    {o + 12000, o + 30000}, {o + 12000, o + 6000}, {o, o + 6000}});
}

// Rails hold curve control points, so they are turned into a polyline before positions on them are
// compared.
std::vector<CTPoint> Flat(CList<CTPoint, CTPoint>& ctrl) {
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(ctrl, flat, 0);
    return Points(flat);
}

// The distance is taken to the flattened curve, not to its control points; the foot point is
// required by the call and dropped.
double DistanceTo(CList<CTPoint, CTPoint>& ctrl, const CTPoint& p) {
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(ctrl, flat, 0);
    CTPoint foot;
    return g_GetPointToPolylineOfDis(flat, p, foot);
}

// Every point of every list of every column, for comparing runs.
std::vector<std::vector<CTPoint>> AllPoints(Twainlines& out) {
    // Each column adds three entries in a fixed order, so column k fills entries 3k to 3k + 2, and
    // a changed column order shows up as a difference too.
    std::vector<std::vector<CTPoint>> all;
    for (POSITION pos = out.list.GetHeadPosition(); pos;) {
        CTwainline* t = out.list.GetNext(pos);
        for (auto* l : {&t->m_listRail1, &t->m_listRail2, &t->m_listDirection}) all.push_back(Points(*l));
    }
    return all;
}

// The column is allocated here and handed over: the caller must put it into a list or container
// that owns it.
CTwainline* NewColumn(std::initializer_list<std::pair<int, int>> rail1, std::initializer_list<std::pair<int, int>> rail2) {
    auto* t = new CTwainline;
    for (auto [x, y] : rail1) t->m_listRail1.AddTail(CTPoint(x, y));
    for (auto [x, y] : rail2) t->m_listRail2.AddTail(CTPoint(x, y));
    return t;
}

// The share of the outline's area that the columns (each the area between its rails) cover,
// measured on a raster of 0.1 mm.
double CoveredShare(std::initializer_list<std::pair<int, int>> outline, Twainlines& columns) {
    // The 10 pixels added leave a 1 mm margin for rails that run slightly outside the outline. An
    // offset of 981 becomes 9 + 10 = 19.
    auto pixel = [](const CTPoint& p) { return cv::Point((p.x - kOrigin) / 100 + 10, (p.y - kOrigin) / 100 + 10); };
    std::vector<cv::Point> shape;
    for (auto [x, y] : outline) shape.push_back(pixel(CTPoint(x, y)));
    const cv::Rect box = cv::boundingRect(shape);
    // Both masks get the same size, which the bitwise_and below needs, with 20 pixels to spare
    // beyond the right and bottom of the shape.
    cv::Mat inside = cv::Mat::zeros(box.br().y + 20, box.br().x + 20, CV_8UC1), sewn = inside.clone();
    cv::fillPoly(inside, std::vector<std::vector<cv::Point>>{shape}, cv::Scalar(255));
    for (POSITION pos = columns.list.GetHeadPosition(); pos;) {
        CTwainline* t = columns.list.GetNext(pos);
        std::vector<cv::Point> area;
        for (const CTPoint& p : Flat(t->m_listRail1)) area.push_back(pixel(p));
        // Rail 2 is walked backwards so that the polygon goes out along one rail and returns along
        // the other. Both rails run the same way, so in forward order the polygon would cross
        // itself.
        const std::vector<CTPoint> back = Flat(t->m_listRail2);
        for (auto it = back.rbegin(); it != back.rend(); ++it) area.push_back(pixel(*it));
        // All columns are painted into one mask, so overlapping columns count once and the share
        // cannot exceed 1.
        cv::fillPoly(sewn, std::vector<std::vector<cv::Point>>{area}, cv::Scalar(255));
    }
    cv::Mat both;
    // Area painted outside the outline is cut away here, so it cannot make up for a part left
    // uncovered.
    cv::bitwise_and(inside, sewn, both);
    return (double)cv::countNonZero(both) / cv::countNonZero(inside);
}

}  // namespace

// Block capitals whose stem meets a bar at a square corner: the stem and the top bar are a piece
// whose far end is cut on a slant, and each was once dropped for want of its second end.
TEST(ColumnSplit, BlockCapitalsKeepEveryStroke) {
    // The three letters are initializer lists whose arrays live in this scope, so the copies made
    // by the loop below still refer to valid points.
    const int o = kOrigin;
    // Stem 1 mm wide, bars 0.83 mm thick, 7.3 mm high, as a system font's L, E and F at 10 mm.
    const auto ell = {std::pair{o + 981, o}, {o + 1967, o}, {o + 1967, o + 6461}, {o + 5517, o + 6461},
                      {o + 5517, o + 7291}, {o + 981, o + 7291}};
    const auto eee = {std::pair{o + 981, o}, {o + 5591, o}, {o + 5591, o + 831}, {o + 1967, o + 831},
                      {o + 1967, o + 2989}, {o + 5439, o + 2989}, {o + 5439, o + 3819}, {o + 1967, o + 3819},
                      {o + 1967, o + 6461}, {o + 5678, o + 6461}, {o + 5678, o + 7291}, {o + 981, o + 7291}};
    const auto eff = {std::pair{o + 981, o}, {o + 5170, o}, {o + 5170, o + 831}, {o + 1967, o + 831},
                      {o + 1967, o + 2980}, {o + 4858, o + 2980}, {o + 4858, o + 3810}, {o + 1967, o + 3810},
                      {o + 1967, o + 7291}, {o + 981, o + 7291}};
    for (const auto& shape : {ell, eee, eff}) {
        Lines in;
        auto* line = new CComplexline;
        for (auto [x, y] : shape) line->m_listPoint.AddTail(CTPoint(x, y));
        line->m_bClosed = 1;
        in.list.AddTail(line);
        Twainlines out;
        ASSERT_EQ(g_GetSplitOstrelOfWord(in.list, 1, out.list), 1);
        // The corner count names the letter: 6 for L, 12 for E, 10 for F. The smallest stroke, the
        // middle bar of the E, is about 18 % of its letter's area, so leaving out any one stroke
        // brings the share below 0.9.
        EXPECT_GT(CoveredShare(shape, out), 0.9) << shape.size() << " corners";
    }
}

TEST(ColumnSplit, TeeGivesColumnsWithRailsAndCrossLinesInPlace) {
    using Split = int (*)(CTypedPtrList<CObList, CComplexline*>&, int, CTypedPtrList<CObList, CTwainline*>&);
    // Both exports have the same signature and must pass the same checks, each with a new outline
    // and an empty result list.
    for (Split split : {&g_GetSplitOstrelOfWord, &g_GetSplitOstrelOfImage}) {
        Lines in;
        in.list.AddTail(NewTee());
        Twainlines out;
        ASSERT_EQ(split(in.list, 1, out.list), 1);
        // One column cannot follow both the bar and the stem, so at least two are expected.
        ASSERT_GE(out.list.GetCount(), 2);
        const CRect box(kOrigin, kOrigin, kOrigin + 30000, kOrigin + 30000);
        for (POSITION pos = out.list.GetHeadPosition(); pos;) {
            CTwainline* t = out.list.GetNext(pos);
            ASSERT_FALSE(t->m_listRail1.IsEmpty());
            ASSERT_FALSE(t->m_listRail2.IsEmpty());
            EXPECT_EQ(t->m_bStartFlag, 0);
            EXPECT_EQ(t->m_bEndFlag, 0);
            for (auto* rail : {&t->m_listRail1, &t->m_listRail2})
                for (const CTPoint& p : Flat(*rail)) {
                    // The rails may leave the box of the T by up to 300 units, that is 0.3 mm, on
                    // each side.
                    EXPECT_GE(p.x, box.left - 300);
                    EXPECT_LE(p.x, box.right + 300);
                    EXPECT_GE(p.y, box.top - 300);
                    EXPECT_LE(p.y, box.bottom + 300);
                }
            const std::vector<CTPoint> cross = Points(t->m_listDirection);
            // Cross lines are stored as pairs of points, and an odd count would make the loop
            // below read past the end.
            ASSERT_EQ(cross.size() % 2, 0u);
            for (size_t i = 0; i < cross.size(); i += 2) {
                // Within each pair the first point belongs to rail 1 and the second to rail 2; a
                // swapped pair fails both comparisons.
                EXPECT_LT(DistanceTo(t->m_listRail1, cross[i]), DistanceTo(t->m_listRail2, cross[i]));
                EXPECT_LT(DistanceTo(t->m_listRail2, cross[i + 1]), DistanceTo(t->m_listRail1, cross[i + 1]));
            }
        }
    }
}

TEST(ColumnSplit, InputAndEarlierEntriesStayAsTheyWere) {
    Lines in;
    in.list.AddTail(NewTee());
    // Points and bounds are copied before the call, because the list keeps the same line object
    // and would show any change made to it.
    const std::vector<CTPoint> before = Points(in.list.GetHead()->m_listPoint);
    const CRect boundBefore = in.list.GetHead()->m_rcBound;
    Twainlines out;
    // The earlier column is a recognisable entry with rails of unequal length; the new columns
    // must be appended behind it.
    CTwainline* earlier = NewColumn({{1, 2}, {3, 4}}, {{5, 6}});
    out.list.AddTail(earlier);
    ASSERT_EQ(g_GetSplitOstrelOfWord(in.list, 1, out.list), 1);
    EXPECT_EQ(Points(in.list.GetHead()->m_listPoint), before);
    EXPECT_EQ(in.list.GetHead()->m_rcBound, boundBefore);
    // Three is the earlier entry plus at least two columns for the T.
    ASSERT_GE(out.list.GetCount(), 3);
    // Comparing pointers shows that the entry itself is still there, not an equal copy.
    EXPECT_EQ(out.list.GetHead(), earlier);
    EXPECT_EQ(Points(earlier->m_listRail1), (std::vector<CTPoint>{CTPoint(1, 2), CTPoint(3, 4)}));
    EXPECT_EQ(Points(earlier->m_listRail2), (std::vector<CTPoint>{CTPoint(5, 6)}));
}

// Result 0 stands for a refused input and 1 for one that was accepted; the dot is accepted yet
// yields nothing, so the result alone does not tell whether columns were added.
TEST(ColumnSplit, RefusedAndUnsplittableInputs) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<int, int>>> outlines;
        int result;
    };
    const int o = kOrigin;
    // The far coordinate of 2000000000 still fits a 32-bit int, so the refusal comes from the call
    // and not from an overflow in this table.
    const Case cases[] = {
        {"no outline", {}, 0},
        {"empty outline", {{}}, 0},
        {"a dot", {{{o, o}, {o, o}, {o, o}}}, 1},
        {"too far out", {{{0, 0}, {2000000000, 0}, {2000000000, 1000}}}, 0},
    };
    for (const Case& c : cases) {
        Lines in;
        for (const auto& pts : c.outlines) {
            auto* line = new CComplexline;
            for (auto [x, y] : pts) line->m_listPoint.AddTail(CTPoint(x, y));
            in.list.AddTail(line);
        }
        Twainlines out;
        Lines pieces;
        EXPECT_EQ(g_GetSplitOstrelOfWord(in.list, 1, out.list), c.result) << c.name;
        EXPECT_EQ(g_GetSplitOstrelOfImage(in.list, 1, out.list), c.result) << c.name;
        EXPECT_EQ(g_GetSplitOstrel2(in.list, 1, pieces.list), c.result) << c.name;
        // Both column exports wrote to this one list, so a stray column from either of them is
        // caught here.
        EXPECT_TRUE(out.list.IsEmpty()) << c.name;
        EXPECT_TRUE(pieces.list.IsEmpty()) << c.name;
    }
}

TEST(ColumnSplit, OutlineSplitGivesOneOutlinePerPieceInPlace) {
    Lines in;
    in.list.AddTail(NewTee());
    Lines out;
    ASSERT_EQ(g_GetSplitOstrel2(in.list, 1, out.list), 1);
    ASSERT_GE(out.list.GetCount(), 2);
    // UnionRect ignores an empty rectangle, so starting from zeros does not pull the point (0,0)
    // into the union.
    CRect all(0, 0, 0, 0);
    for (CComplexline* line : out.Lines()) {
        EXPECT_GE(line->m_listPoint.GetCount(), 3);
        EXPECT_EQ(line->m_bHole, 0);
        CRect r = FlatBounds(*line);
        // The stored bounds must equal those of the flattened outline exactly, without the
        // tolerance used for the union below.
        EXPECT_EQ(line->m_rcBound, r);
        all.UnionRect(&all, &r);
    }
    // Together the pieces cover the T, at its size and place (within a working pixel or two).
    EXPECT_NEAR(all.left, kOrigin, 120);
    EXPECT_NEAR(all.top, kOrigin, 120);
    EXPECT_NEAR(all.right, kOrigin + 30000, 120);
    EXPECT_NEAR(all.bottom, kOrigin + 30000, 120);
}

TEST(ColumnSplit, SameColumnsWithAnyThreadsAndOnEveryCall) {
    std::vector<std::vector<std::vector<CTPoint>>> runs;
    // The second run is compared with the first for a different thread count; the third repeats
    // the second to catch results that vary between calls.
    for (int threads : {1, 4, 4}) {
        ostrel::SetWorkerThreads(threads);
        Lines in;
        in.list.AddTail(NewTee());
        Twainlines out;
        ASSERT_EQ(g_GetSplitOstrelOfWord(in.list, 1, out.list), 1);
        runs.push_back(AllPoints(out));
    }
    ostrel::SetWorkerThreads(0);
    // Without this check three empty results would compare equal and the test would pass on
    // nothing.
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_EQ(runs[2], runs[0]);
}

// A single column is enough to see the rule for the first one: it is turned round unless rail 1
// starts exactly where rail 2 ends.
TEST(ColumnChain, FirstColumnIsReversedUnlessItsEndsMeet) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> rail1, rail2;  // of the first column
        bool reversed;
    };
    // In the first case (0,0) differs from (100,10), so the column is reversed and rail 1 then
    // begins at (100,0). In the second case both points are (100,10) and the column stays as
    // stored.
    const Case cases[] = {
        {"open ends", {{0, 0}, {100, 0}}, {{0, 10}, {100, 10}}, true},
        {"rail-1 start on rail-2 end", {{100, 10}, {100, 0}}, {{0, 10}, {100, 10}}, false},
    };
    for (const Case& c : cases) {
        ostrel::OwnedColumns columns;
        auto* first = new CTwainline;
        for (auto [x, y] : c.rail1) first->m_listRail1.AddTail(CTPoint(x, y));
        for (auto [x, y] : c.rail2) first->m_listRail2.AddTail(CTPoint(x, y));
        columns.emplace_back(first);
        const ostrel::OwnedColumns chained = ostrel::ChainColumns(std::move(columns));
        ASSERT_EQ(chained.size(), 1u);
        // A reversed column begins rail 1 with the point that was its last, so the comparison must
        // be true in exactly the cases marked reversed.
        EXPECT_EQ(chained[0]->m_listRail1.GetHead() == CTPoint(c.rail1.back().first, c.rail1.back().second), c.reversed)
            << c.name;
    }
}

TEST(ColumnChain, EachColumnStartsNearThePreviousEnd) {
    ostrel::OwnedColumns columns;
    // A from (0,0) to (100,0); B lies beyond A's end, but stored backwards; C is farther.
    columns.emplace_back(NewColumn({{0, 0}, {100, 0}}, {{0, 10}, {100, 10}}));
    columns.emplace_back(NewColumn({{900, 0}, {500, 0}}, {{900, 10}, {500, 10}}));
    columns.emplace_back(NewColumn({{120, 0}, {400, 0}}, {{120, 10}, {400, 10}}));
    // The raw pointers are taken before the move. Only ownership passes to ChainColumns, the
    // column objects stay where they are, so the pointers identify them in the result.
    CTwainline* a = columns[0].get();
    CTwainline* b = columns[1].get();
    CTwainline* c = columns[2].get();
    const ostrel::OwnedColumns chained = ostrel::ChainColumns(std::move(columns));
    ASSERT_EQ(chained.size(), 3u);
    // A first, reversed (its rail-1 start is not its rail-2 end): it now ends at (0,10).
    EXPECT_EQ(chained[0].get(), a);
    EXPECT_EQ(a->m_listRail2.GetTail(), CTPoint(0, 10));
    // From (0,10) the nearest start is C's (120,0); then from C's end (400,10) B, reversed.
    EXPECT_EQ(chained[1].get(), c);
    EXPECT_EQ(chained[2].get(), b);
    // B was stored with rail 1 starting at (900,0). From (400,10) its end at x = 500 is nearer
    // than the one at x = 900, so it is entered there and its rails are turned round.
    EXPECT_EQ(b->m_listRail1.GetHead(), CTPoint(500, 0));
}
