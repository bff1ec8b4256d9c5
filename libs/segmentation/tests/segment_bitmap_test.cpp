// The segmentation engine on small hand-drawn masks.
#include <gtest/gtest.h>

#include "parallel.h"
#include "segment_bitmap.h"
#include "test_shapes.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

using namespace ostrel;

namespace {

// Masks are 0 for background and 255 for the shape, the reverse of the skeleton images drawn by
// hand further down.
cv::Mat Canvas(int rows, int cols) { return cv::Mat::zeros(rows, cols, CV_8UC1); }

// The margin is added on all four sides: Bar(300, 8) gives an image of 28 rows and 320 columns
// with the bar starting at (10, 10).
cv::Mat Bar(int width, int height, int margin = 10) {
    cv::Mat m = Canvas(height + 2 * margin, width + 2 * margin);
    cv::rectangle(m, cv::Rect(margin, margin, width, height), cv::Scalar::all(255), cv::FILLED);
    return m;
}

// A bar with round ends, as a pen stroke draws it.
cv::Mat Stroke(int length, int width) {
    // The round ends reach half the pen width beyond the line's end points. Stroke(400, 40) is 80
    // rows by 480 columns, with the line from (40, 40) to (440, 40) and ink from about x = 20 to
    // 460, which leaves 20 pixels free all round.
    cv::Mat m = Canvas(width + 40, length + width + 40);
    const int y = (width + 40) / 2;
    cv::line(m, cv::Point(20 + width / 2, y), cv::Point(20 + width / 2 + length, y), cv::Scalar::all(255), width, cv::LINE_8);
    return m;
}

// Owns the columns an engine hands out.
struct Columns {
    CTypedPtrList<CObList, CTwainline*> list;
    ~Columns() {
        while (!list.IsEmpty()) delete list.RemoveHead();
    }
    // The pointers stay owned by the list, so they are valid only as long as this Columns object
    // lives.
    std::vector<CTwainline*> Items() {
        std::vector<CTwainline*> v;
        for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
        return v;
    }
};

// Takes one mask through all stages in the constructor, in the order the stages build on each
// other, and keeps the engine so that tests can look at its intermediate results. The columns
// handed out belong to the Columns member and go with the run, so copy anything that must outlive
// it.
struct EngineRun {
    CSegmentBitmap engine;
    Columns columns;
    int count = 0;
    explicit EngineRun(const cv::Mat& mask) {
        engine.BuildSkeleton(mask, 0);
        engine.SplitRegions();
        engine.BuildColumns();
        count = engine.GetTwainlines(columns.list);
    }
};

// Keeps the coordinates only; point type and selection play no part in the comparisons made with
// the result.
std::vector<cv::Point> ToPixels(const CList<CTPoint, CTPoint>& list) {
    std::vector<cv::Point> v;
    for (const CTPoint& p : test_shapes::Points(list)) v.emplace_back(p.x, p.y);
    return v;
}

}  // namespace

TEST(SegmentBitmap, EmptyMaskGivesNothing) {
    EngineRun run(Canvas(60, 80));
    EXPECT_TRUE(run.engine.m_Branches.empty());
    EXPECT_TRUE(run.engine.m_Pieces.empty());
    EXPECT_EQ(run.count, 0);
    EXPECT_TRUE(run.columns.list.IsEmpty());
}

// Half-width at most 4: no ridge, one piece, and the rails are the outline's two halves.
TEST(SegmentBitmap, ThinStrokeIsOneColumnOfTheOutlineHalves) {
    EngineRun run(Bar(300, 8));
    EXPECT_TRUE(run.engine.m_Branches.empty());
    ASSERT_EQ(run.engine.m_RawPieces.size(), 1u);
    ASSERT_EQ(run.count, 1);
    CTwainline* col = run.columns.Items()[0];
    std::vector<cv::Point> rail1 = ToPixels(col->m_listRail1), rail2 = ToPixels(col->m_listRail2);
    ASSERT_FALSE(rail1.empty());
    ASSERT_FALSE(rail2.empty());
    // Rail 1 then rail 2 backwards walks the whole outline once.
    std::vector<cv::Point> walked(rail1);
    walked.insert(walked.end(), rail2.rbegin(), rail2.rend());
    EXPECT_EQ(walked, run.engine.m_RawPieces[0].m_Outline);
    // The division rounds down, so with an odd outline rail 1 has the smaller half: 7 points would
    // split into 3 and 4. Together with the walk above this fixes the length of rail 2 as well.
    EXPECT_EQ(rail1.size(), run.engine.m_RawPieces[0].m_Outline.size() / 2);
}

TEST(SegmentBitmap, LongBarIsOneColumnAlongItsSides) {
    // Here width is the stroke's length and height its pen thickness, in the order Stroke takes
    // them. The axis computed below is then (40 + 40) / 2 = 40, the row Stroke draws on.
    const int width = 400, height = 40;
    EngineRun run(Stroke(width, height));
    ASSERT_EQ(run.engine.m_Branches.size(), 1u);
    ASSERT_EQ(run.engine.m_RawPieces.size(), 1u);
    ASSERT_EQ(run.count, 1);
    CTwainline* col = run.columns.Items()[0];
    const std::vector<cv::Point> rails[2] = {ToPixels(col->m_listRail1), ToPixels(col->m_listRail2)};
    // Each rail keeps to one side of the axis and covers most of the stroke's length.
    const int axis = (height + 40) / 2;
    int side[2];
    for (int r = 0; r < 2; ++r) {
        // This also keeps the access to the middle element below in range, since an empty rail
        // ends the test here.
        ASSERT_GT(rails[r].size(), (size_t)width / 2);
        // The middle point decides the side, because the ends of a rail may curve round towards
        // the axis. -1 is above the axis and 1 below it, as y grows downwards.
        side[r] = rails[r][rails[r].size() / 2].y < axis ? -1 : 1;
        int minX = INT32_MAX, maxX = INT32_MIN;
        for (const cv::Point& p : rails[r]) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            // The product is positive on the rail's own side and 0 on the axis itself, so points
            // where the round ends meet the axis are accepted.
            EXPECT_GE((p.y - axis) * side[r], 0) << "rail " << r;
        }
        // At least 301 of the stroke's 400 pixels, which leaves room for rails that stop short of
        // the round ends.
        EXPECT_GT(maxX - minX, width * 3 / 4);
    }
    EXPECT_NE(side[0], side[1]);
    // Both rails run the same way.
    EXPECT_EQ(rails[0].front().x < rails[0].back().x, rails[1].front().x < rails[1].back().x);
    // Cross lines: pairs, the rail-1 point first.
    const std::vector<cv::Point> cross = ToPixels(col->m_listDirection);
    ASSERT_FALSE(cross.empty());
    // The loop below reads i and i + 1, so an odd count has to end the test first.
    ASSERT_EQ(cross.size() % 2, 0u);
    for (size_t i = 0; i < cross.size(); i += 2) {
        EXPECT_GE((cross[i].y - axis) * side[0], 0);
        EXPECT_GE((cross[i + 1].y - axis) * side[1], 0);
    }
}

TEST(SegmentBitmap, BarSitesAreTwoFreeEndsWithoutCut) {
    CSegmentBitmap engine;
    engine.BuildSkeleton(Stroke(400, 40), 0);
    // Sites are collected before SplitRegions runs, from the skeleton alone. A plain stroke has
    // one free end on each side, both of kind 2, and the split that follows makes no cut from
    // them.
    const std::vector<SBranchCut> sites = engine.CollectSites(true, true, nullptr);
    ASSERT_EQ(sites.size(), 2u);
    for (const SBranchCut& s : sites) EXPECT_EQ(s.m_nKind, 2);
    engine.SplitRegions();
    ASSERT_EQ(engine.m_Pieces.size(), 1u);
    EXPECT_TRUE(engine.m_Pieces[0].m_Cuts.empty());
}

TEST(SegmentBitmap, SkeletonRingIsOneClosedLoop) {
    CSegmentBitmap engine;
    // A skeleton is black on white: 0 marks a line pixel and 255 the background. The two images
    // are set directly, so that BuildBranchGraph works on exactly this circle and not on the
    // outcome of a thinning.
    engine.m_Skeleton = cv::Mat(200, 200, CV_8UC1, cv::Scalar::all(255));
    engine.m_Distance = cv::Mat(200, 200, CV_32FC1, cv::Scalar::all(10.0f));
    cv::circle(engine.m_Skeleton, cv::Point(100, 100), 70, cv::Scalar::all(0), 1, cv::LINE_8);
    engine.BuildBranchGraph(1);
    ASSERT_EQ(engine.m_Branches.size(), 1u);
    EXPECT_TRUE(engine.m_Junctions.empty());
    const cv::Point f = engine.m_Branches[0].front(), b = engine.m_Branches[0].back();
    // There is no junction to start from, so the walk round the ring begins at some pixel of it
    // and has to come back to a direct neighbour, diagonals included.
    EXPECT_LE(std::abs(f.x - b.x), 1);
    EXPECT_LE(std::abs(f.y - b.y), 1);
    // An 8-connected circle of radius 70 has about 8 * 70 / 1.41 = 396 pixels, so more than 300 in
    // one branch means the loop was not traced as an arc of half its length.
    EXPECT_GT(engine.m_Branches[0].size(), 300u);
}

TEST(SegmentBitmap, RingIsCutOpen) {
    cv::Mat mask = Canvas(240, 240);
    const cv::Point centre(120, 120);
    // A ring 40 pixels wide, between the radii 60 and 100.
    cv::circle(mask, centre, 100, cv::Scalar::all(255), cv::FILLED);
    cv::circle(mask, centre, 60, cv::Scalar::all(0), cv::FILLED);
    CSegmentBitmap engine;
    engine.BuildSkeleton(mask, 0);
    engine.SplitRegions();
    ASSERT_FALSE(engine.m_Pieces.empty());
    // A negative result means that the point is outside the outline. An outline running round the
    // whole ring would enclose the centre, so the test passes only if each piece has been cut
    // open.
    for (const SPieceOutline& piece : engine.m_Pieces)
        EXPECT_LT(cv::pointPolygonTest(piece.m_Outline, cv::Point2f(centre), false), 0);
}

// A plateau of four values 4.5 (a long plateau reaching low values) whose right end touches the
// foot of a ridge line running up: the walk that drops the plateau steps up from its last pixel
// onto the ridge line and clears that pixel as well.
TEST(SegmentBitmap, PlateauWalkClearsThePixelOfItsStepUp) {
    CSegmentBitmap engine;
    engine.m_nThreads = 1;
    // Mask and distances are filled in by hand and BuildRidge is called alone, so the plateau has
    // exactly these values. The matrices are indexed (row, column), hence (10, x) for the plateau
    // in row 10 and (y, 13) for the line in column 13.
    engine.m_Mask = cv::Mat(30, 40, CV_8UC1, cv::Scalar::all(255));
    engine.m_Distance = cv::Mat(30, 40, CV_32FC1, cv::Scalar::all(1.0f));
    for (int x = 10; x <= 13; ++x) engine.m_Distance.at<float>(10, x) = 4.5f;
    for (int y = 4; y <= 9; ++y) engine.m_Distance.at<float>(y, 13) = 6.0f;
    engine.BuildRidge();
    // At this stage m_Skeleton holds the ridge with its pixels at 255, opposite to the black lines
    // that the graph tests put into the same member.
    const cv::Mat& ridge = engine.m_Skeleton;
    for (int x = 10; x <= 13; ++x) EXPECT_EQ(ridge.at<uchar>(10, x), 0) << x;
    EXPECT_EQ(ridge.at<uchar>(9, 13), 0);
    for (int y = 4; y <= 8; ++y) EXPECT_EQ(ridge.at<uchar>(y, 13), 255) << y;
    // The ridge line was drawn on rows 4 to 9 and loses row 9, which leaves five pixels. The total
    // also shows that the flat background of 1.0 produced no ridge anywhere.
    EXPECT_EQ(cv::countNonZero(ridge), 5);
}

// Two skeleton ends 5 pixels apart, the second stroke leaving at an angle: bridged when the
// angle at the first end is above 165 degrees.
TEST(SegmentBitmap, FacingEndsAreBridgedAtWideAnglesOnly) {
    struct Case {
        double degrees;  // direction of the second stroke below the x axis
        bool bridged;
        double lo, hi;   // the angle this drawing gives at the first end
    };
    for (const Case& c : {Case{15.0, true, 168.0, 172.0}, Case{30.0, false, 158.0, 162.0}}) {
        CSegmentBitmap engine;
        engine.m_Skeleton = cv::Mat(100, 120, CV_8UC1, cv::Scalar::all(255));
        engine.m_Distance = cv::Mat(100, 120, CV_32FC1, cv::Scalar::all(20.0f));
        // The gap is x = 51 to 54 in row 50. The check at the end looks at (row 50, column 52),
        // which stays white unless the bridge is drawn.
        const cv::Point pi(50, 50), pj(55, 50);
        cv::line(engine.m_Skeleton, cv::Point(30, 50), pi, cv::Scalar::all(0), 1, cv::LINE_8);
        const double rad = c.degrees * CV_PI / 180.0;
        // Rounded to whole pixels, 15 degrees gives (84, 58) and 30 degrees gives (81, 65).
        const cv::Point far(pj.x + (int)std::lround(30 * std::cos(rad)), pj.y + (int)std::lround(30 * std::sin(rad)));
        cv::line(engine.m_Skeleton, pj, far, cv::Scalar::all(0), 1, cv::LINE_8);
        // The end of the second stroke's 11-pixel walk, as the bridging sees it.
        cv::LineIterator it(engine.m_Skeleton, pj, far, 8);
        cv::Point tenth;
        // Position 0 is pj itself, so the loop ends on the tenth step, and pj has to be counted
        // among the 11 pixels. The iterator only reads positions; it draws nothing.
        for (int k = 0; k <= 10; ++k, ++it) tenth = it.pos();
        // The angle at pi between the point ten pixels back on the first stroke and the tenth step
        // on the second. At 15 degrees that step is (65, 53), giving 180 - atan(3 / 15) = 168.7;
        // at 30 degrees it is (65, 56), giving 180 - atan(6 / 15) = 158.2. The two fall on either
        // side of 165.
        const double angle = AngleAt(pi, cv::Point(40, 50), tenth) * 180.0 / CV_PI;
        // Guards the drawing itself: if rasterising or the walk length changed, the test would
        // stop here and not blame BridgeEnds.
        ASSERT_GT(angle, c.lo);
        ASSERT_LT(angle, c.hi);

        engine.BridgeEnds();
        EXPECT_EQ(engine.m_Skeleton.at<uchar>(50, 52) == 0, c.bridged) << c.degrees;
    }
}

TEST(SegmentBitmap, ChildStraightAngleIsScaledAndChildrenFollowPieces) {
    // Two bars joined in a T: several pieces, each with its own child engine.
    cv::Mat mask = Canvas(320, 320);
    cv::rectangle(mask, cv::Rect(10, 10, 300, 60), cv::Scalar::all(255), cv::FILLED);
    // The leg starts in row 70, directly below the bar's last row 69, so the two rectangles form
    // one connected shape.
    cv::rectangle(mask, cv::Rect(130, 70, 60, 240), cv::Scalar::all(255), cv::FILLED);
    EngineRun run(mask);
    ASSERT_GE(run.engine.m_Columns.size(), 2u);
    // The expected value, about 0.0251, is spelled out as a product and not derived from the
    // parent engine, so a change to the scaling of the child's angle fails here.
    for (const SColumnPiece& col : run.engine.m_Columns)
        EXPECT_FLOAT_EQ(col.m_pEngine->m_fStraightAngle, 2.8797932f / 360.0f * (float)CV_PI);
    EXPECT_EQ(run.engine.m_Columns.size(), run.engine.m_Pieces.size());
}

TEST(SegmentBitmap, SameMaskSameColumnsWithAnyThreads) {
    cv::Mat letter = Canvas(700, 700);
    cv::putText(letter, "R", cv::Point(80, 620), cv::FONT_HERSHEY_SIMPLEX, 22.0, cv::Scalar::all(255), 90, cv::LINE_8);
    cv::Mat tee = Canvas(320, 320);
    cv::rectangle(tee, cv::Rect(10, 10, 300, 60), cv::Scalar::all(255), cv::FILLED);
    cv::rectangle(tee, cv::Rect(130, 70, 60, 240), cv::Scalar::all(255), cv::FILLED);
    for (const cv::Mat* mask : {&letter, &tee}) {
        std::vector<std::vector<std::vector<cv::Point>>> results;
        // The first run is the reference. The two runs with 4 threads show whether parallel runs
        // agree with each other, and the last run with 1 shows whether they left anything behind
        // that changes a later result.
        for (int threads : {1, 4, 4, 1}) {
            SetWorkerThreads(threads);
            EngineRun run(*mask);
            std::vector<std::vector<cv::Point>> lists;
            // Three lists per column, in the order the columns were handed out, so a changed
            // column order or swapped rails count as a difference just as a moved point does.
            for (CTwainline* t : run.columns.Items())
                for (auto* l : {&t->m_listRail1, &t->m_listRail2, &t->m_listDirection}) lists.push_back(ToPixels(*l));
            // The points have been copied by value by now, which is needed because run frees its
            // columns at the end of this iteration.
            results.push_back(std::move(lists));
        }
        // Reset before the assertion below, which leaves the function when it fails and would
        // otherwise leave the last thread count set for the tests that follow.
        SetWorkerThreads(0);
        ASSERT_FALSE(results[0].empty());
        for (size_t k = 1; k < results.size(); ++k) EXPECT_EQ(results[k], results[0]) << "run " << k;
    }
}


// Spurs are pruned unless they join two nodes, a piece keeps its longest branch, and junction
// pixels two apart become one node between them. Flat distance 20: a branch shorter than 16 is a
// spur in a whole shape, one shorter than 32 in a piece.
TEST(SegmentBitmap, BranchGraphPrunesSpursAndMergesCloseJunctions) {
    using Segment = std::pair<cv::Point, cv::Point>;
    // In the first case the spur is only a few pixels long, under 16, so it goes; its node then
    // joins just two halves and the bar becomes a single branch. Nodes at x = 99 and 101 merge
    // into (100, 100), and the branches are extended to end there, while nodes at 98 and 101 are
    // kept with a short branch between them. That branch and the bridge of the second case are
    // below the limit too, but have a node at both ends.
    struct Case {
        const char* name;
        // Handed to BuildBranchGraph: 1 treats the drawing as a whole shape, 2 as a piece.
        int mode;
        std::vector<Segment> lines;
        std::vector<Segment> branches;  // ends of each branch, in any order and either way round
        std::vector<cv::Point> junctions;
    } cases[] = {
        {"a spur off a bar goes, and the bar is one branch again",
         1,
         {{{20, 100}, {180, 100}}, {{100, 99}, {100, 94}}},
         {{{20, 100}, {180, 100}}},
         {}},
        {"a short bridge between two nodes stays",
         1,
         {{{90, 20}, {90, 180}}, {{100, 20}, {100, 180}}, {{91, 100}, {99, 100}}},
         {{{90, 20}, {90, 100}}, {{90, 100}, {90, 180}}, {{100, 20}, {100, 100}}, {{100, 100}, {100, 180}},
          {{90, 100}, {100, 100}}},
         {{90, 100}, {100, 100}}},
        {"a piece of nothing but a spur keeps it", 2, {{{90, 100}, {100, 100}}}, {{{90, 100}, {100, 100}}}, {}},
        {"two nodes two apart are one",
         1,
         {{{20, 100}, {180, 100}}, {{99, 99}, {99, 20}}, {{101, 101}, {101, 180}}},
         {{{20, 100}, {100, 100}}, {{100, 100}, {180, 100}}, {{99, 20}, {100, 100}}, {{100, 100}, {101, 180}}},
         {{100, 100}}},
        {"a cross is four branches at one node",
         1,
         {{{20, 20}, {180, 180}}, {{20, 180}, {180, 20}}},
         {{{20, 20}, {100, 100}}, {{20, 180}, {100, 100}}, {{100, 100}, {180, 20}}, {{100, 100}, {180, 180}}},
         {{100, 100}}},
        {"a fork is three branches at one node",
         1,
         {{{100, 100}, {100, 180}}, {{100, 100}, {30, 30}}, {{101, 99}, {170, 30}}},
         {{{30, 30}, {100, 100}}, {{100, 100}, {100, 180}}, {{100, 100}, {170, 30}}},
         {{100, 100}}},
        {"two nodes three apart stay two",
         1,
         {{{20, 100}, {180, 100}}, {{98, 99}, {98, 20}}, {{101, 101}, {101, 180}}},
         {{{20, 100}, {98, 100}}, {{98, 100}, {101, 100}}, {{101, 100}, {180, 100}}, {{98, 20}, {98, 100}},
          {{101, 100}, {101, 180}}},
         {{98, 100}, {101, 100}}},
    };
    // Brings a set of segments into one standard form: the end with the smaller x, then y, comes
    // first in each segment, and the segments are then sorted. (180, 100)-(20, 100) thus equals
    // (20, 100)-(180, 100). The vector is taken by value, so the case table is not touched.
    auto sorted = [](std::vector<Segment> v) {
        for (Segment& e : v)
            if (std::make_pair(e.second.x, e.second.y) < std::make_pair(e.first.x, e.first.y))
                std::swap(e.first, e.second);
        std::sort(v.begin(), v.end(), [](const Segment& a, const Segment& b) {
            return std::make_tuple(a.first.x, a.first.y, a.second.x, a.second.y) <
                   std::make_tuple(b.first.x, b.first.y, b.second.x, b.second.y);
        });
        return v;
    };
    // Comparing strings makes a failure print the coordinates of both sets. The text depends on
    // order, so both sides must go through sorted first; a duplicate or missing branch changes it
    // as well.
    auto text = [](const std::vector<Segment>& v) {
        std::string t;
        for (const Segment& e : v)
            t += "(" + std::to_string(e.first.x) + "," + std::to_string(e.first.y) + ")-(" +
                 std::to_string(e.second.x) + "," + std::to_string(e.second.y) + ") ";
        return t;
    };
    for (const Case& c : cases) {
        CSegmentBitmap engine;
        engine.m_Skeleton = cv::Mat(200, 200, CV_8UC1, cv::Scalar::all(255));
        engine.m_Distance = cv::Mat(200, 200, CV_32FC1, cv::Scalar::all(20.0f));
        for (const Segment& l : c.lines)
            cv::line(engine.m_Skeleton, l.first, l.second, cv::Scalar::all(0), 1, cv::LINE_8);
        engine.BuildBranchGraph(c.mode);
        std::vector<Segment> got;
        // Only the two ends of a branch are compared. They are node positions where a node was
        // found, which need not be pixels of the line as drawn.
        for (const auto& b : engine.m_Branches) got.emplace_back(b.front(), b.back());
        EXPECT_EQ(text(sorted(got)), text(sorted(c.branches))) << c.name;
        // Each junction becomes a segment of zero length, so that sorted and text serve for points
        // too.
        std::vector<Segment> nodes, want;
        for (const cv::Point& j : engine.m_Junctions) nodes.emplace_back(j, j);
        for (const cv::Point& j : c.junctions) want.emplace_back(j, j);
        EXPECT_EQ(text(sorted(nodes)), text(sorted(want))) << c.name;
    }
}
