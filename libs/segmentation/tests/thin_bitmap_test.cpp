/*
 * Checks the thinning of black shapes on white to lines one pixel wide, the tracing of those lines
 * into paths, and the order in which paths are then put. Slow reference sweeps, written one pixel
 * at a time, decide what the fast passes and the complete run have to produce at several thread
 * counts. Small hand-drawn images test single stages by setting the thinner's image and junction
 * marks directly. The last part feeds ready-made paths to the ordering step, without any image.
 */
#include "parallel.h"
#include "skeleton_resort.h"
#include "thin_bitmap.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>


using namespace ostrel;

namespace {

cv::Mat White(int rows, int cols) { return cv::Mat(rows, cols, CV_8UC1, cv::Scalar::all(255)); }

// Both corners are part of the rectangle: from x = 5 to 35 it is 31 pixels wide, and equal y
// values give a line one pixel high.
void Black(cv::Mat& m, int x0, int y0, int x1, int y1) {
    cv::rectangle(m, cv::Point(x0, y0), cv::Point(x1, y1), cv::Scalar::all(0), cv::FILLED);
}

// A thick letter, black on white.
cv::Mat LetterMask(int side) {
    // For a side of 600, s is 6: the text starts at (72, 528) with scale 19.2 and a pen 84 pixels
    // thick.
    cv::Mat m = White(side, side);
    const double s = side / 100.0;
    cv::putText(m, "R", cv::Point((int)(12 * s), (int)(88 * s)), cv::FONT_HERSHEY_SIMPLEX, 3.2 * s / 1.0,
                cv::Scalar::all(0), (int)(14 * s), cv::LINE_8);
    return m;
}

// The sweeps written out plainly, one pixel at a time in their defining order.
int Code(const cv::Mat& m, int x, int y) {
    // Each neighbour is 0 or 255, so masking it gives either 0 or the bit's full weight; other
    // grey values would give wrong codes. The bits run row by row from the top left, leaving out
    // the centre, and a set bit means a white neighbour: white only in the row above is 1 + 2 + 4
    // = 7. The pixel must not be on the image's edge, which the sweeps ensure by starting at 1 and
    // stopping one short.
    auto at = [&](int dx, int dy) { return (int)m.at<uchar>(y + dy, x + dx); };
    return (at(-1, -1) & 1) | (at(0, -1) & 2) | (at(1, -1) & 4) | (at(-1, 0) & 8) | (at(1, 0) & 16) |
           (at(-1, 1) & 32) | (at(0, 1) & 64) | (at(1, 1) & 128);
}
// Works in place, down each column and from left to right, so a removal already counts in the
// codes of the pixels visited after it. This order is part of the result. A pixel can go only if
// it has white directly above or below it.
void PlainColumnPass(cv::Mat& m) {
    for (int x = 1; x < m.cols - 1; ++x)
        for (int y = 1; y < m.rows - 1; ++y)
            if (m.at<uchar>(y, x) == 0 && (m.at<uchar>(y - 1, x) || m.at<uchar>(y + 1, x)) && kThinTable[Code(m, x, y)]) {
                // After a removal the pixel below is passed over, by this step and the loop's own.
                // Otherwise it would now have white above it and could go in the same sweep. In a
                // bar on rows 8 to 10, row 8 goes, row 9 is skipped and row 10 can go from below,
                // which leaves row 9.
                m.at<uchar>(y, x) = 255;
                ++y;
            }
}
// The same sweep turned by a quarter: along each row, for pixels with white directly to the left
// or right, passing over the right-hand neighbour of a removed one.
void PlainRowPass(cv::Mat& m) {
    for (int y = 1; y < m.rows - 1; ++y)
        for (int x = 1; x < m.cols - 1; ++x)
            if (m.at<uchar>(y, x) == 0 && (m.at<uchar>(y, x - 1) || m.at<uchar>(y, x + 1)) && kThinTable[Code(m, x, y)]) {
                m.at<uchar>(y, x) = 255;
                ++x;
            }
}

// Sets the shared thread count for one scope and puts it back to 0 even when a failed ASSERT
// leaves the test early.
struct Threads {
    explicit Threads(int n) { SetWorkerThreads(n); }
    ~Threads() { SetWorkerThreads(0); }
};

// The sizes are compared first, since comparing matrices of different sizes throws an OpenCV
// exception.
bool Same(const cv::Mat& a, const cv::Mat& b) { return a.size() == b.size() && cv::countNonZero(a != b) == 0; }

}  // namespace

TEST(ThinBitmap, TableHoldsItsRemovablePixels) {
    // The sum changes when a single entry is flipped but says nothing about positions, which the
    // entries below check one by one.
    int ones = 0;
    for (int v : kThinTable) ones += v;
    EXPECT_EQ(ones, 108);
    // Spot checks across the listing, one from each end of the last rows.
    const int entries[][2] = {{1 | 2 | 4, 1}, {0, 0}, {255, 0}, {246, 1}, {247, 0}, {239, 0}, {111, 1}, {79, 0}};
    for (const auto& e : entries) EXPECT_EQ(kThinTable[e[0]], e[1]) << e[0];
}

// The passes run in parallel over images as large as this letter; they must still match the
// plain sweeps, alone and as the sweeps that keep a transposed copy from pass to pass.
TEST(ThinBitmap, PassesMatchThePlainSweepsAtAnyThreadCount) {
    for (int threads : {1, 4, 7}) {
        Threads t(threads);
        // Each image needs its own clone, as copying a cv::Mat shares the pixels. fast goes
        // through the free functions, plain through the reference sweeps, and kept is worked on by
        // the sweeps object alone, which holds on to it across all rounds.
        cv::Mat fast = LetterMask(600), plain = fast.clone(), kept = fast.clone();
        CThinSweeps sweeps(kept, kThinTable);
        // Each pass counts exactly the pixels it changed: the skeleton stops on a count of 0.
        const auto changed = [](const cv::Mat& a, const cv::Mat& b) { return cv::countNonZero(a != b); };
        for (int round = 0; round < 6; ++round) {
            cv::Mat before = fast.clone();
            const int columns = ThinColumnPass(fast, kThinTable);
            PlainColumnPass(plain);
            // Fatal on purpose of the loop: each round starts from the last one's image, so after
            // one difference all later comparisons would fail too.
            ASSERT_TRUE(Same(fast, plain)) << threads << " round " << round;
            EXPECT_EQ(columns, changed(before, fast)) << threads << " round " << round;
            EXPECT_EQ(sweeps.ColumnPass(), columns);
            ASSERT_TRUE(Same(kept, plain)) << threads << " round " << round;
            before = fast.clone();
            const int rows = ThinRowPass(fast, kThinTable);
            PlainRowPass(plain);
            ASSERT_TRUE(Same(fast, plain)) << threads << " round " << round;
            EXPECT_EQ(rows, changed(before, fast)) << threads << " round " << round;
            EXPECT_EQ(sweeps.RowPass(), rows);
            ASSERT_TRUE(Same(kept, plain)) << threads << " round " << round;
        }
        EXPECT_TRUE(Same(fast, plain));
    }
}

TEST(ThinBitmap, BarsThinInRoundsOfTheirHalfHeight) {
    struct Case {
        int height;
        int rounds;
    };
    for (const Case c : {Case{3, 1}, Case{5, 2}}) {
        cv::Mat m = White(20, 60);
        // Height 5 covers rows 8 to 12. The first round takes rows 8 and 12, the second 9 and 11,
        // and the path is left on row 8 + 5 / 2 = 10.
        Black(m, 5, 8, 54, 8 + c.height - 1);
        const cv::Mat before = m.clone();
        CThinBitmap thin;
        thin.Thin(m, 0);
        // Thin must work on a copy of its own; the caller's image is compared with the clone taken
        // before.
        EXPECT_TRUE(Same(m, before));
        EXPECT_EQ(thin.m_nRounds, c.rounds) << c.height;
        ASSERT_EQ(thin.m_Paths.size(), 1u) << c.height;
        for (const cv::Point& p : thin.m_Paths[0]) EXPECT_EQ(p.y, 8 + c.height / 2);
        // The bar is 50 pixels long, and its ends may lose a few pixels on the way.
        EXPECT_GT(thin.m_Paths[0].size(), 40u);
    }
}

TEST(ThinBitmap, PlusGivesFourArmsEndingAtItsCrossing) {
    cv::Mat m = White(41, 41);
    Black(m, 5, 20, 35, 20);
    Black(m, 20, 5, 20, 35);
    CThinBitmap thin;
    thin.Thin(m, 0);
    EXPECT_EQ(cv::countNonZero(thin.m_Junctions), 1);
    EXPECT_EQ(thin.m_Junctions.at<uchar>(20, 20), 255);
    ASSERT_EQ(thin.m_Paths.size(), 4u);
    for (const auto& path : thin.m_Paths) {
        const bool first = path.front() == cv::Point(20, 20), last = path.back() == cv::Point(20, 20);
        // Exactly one end of each path is the crossing; a path with both ends there, or neither,
        // fails.
        EXPECT_TRUE(first != last);
        // The midpoint sits between the mark and the cut end.
        const cv::Point mid = first ? *std::next(path.begin()) : *std::next(path.rbegin());
        // The cut clears the pixels next to the mark, so the right arm resumes at (22, 20). Its
        // path has to read (20, 20), (21, 20), (22, 20) from the crossing outwards, without a
        // jump.
        EXPECT_EQ(std::abs(mid.x - 20) + std::abs(mid.y - 20), 1);
    }
    CObList out;
    thin.GetSkeletonLines(out);
    ASSERT_EQ(out.GetCount(), 4);
    // CObList does not free its elements, so the caller does. GetNext moves pos on before the
    // element is deleted.
    for (POSITION pos = out.GetHeadPosition(); pos;) delete out.GetNext(pos);
}

TEST(ThinBitmap, FreeBranchesLongerThanTheLimitStay) {
    struct Case {
        int length;       // pixels of the branch
        bool marks;       // junction marks two pixels beyond both ends
        bool kept;
    };
    const Case cases[] = {{5, false, false}, {6, false, true}, {5, true, true}, {4, true, true}};
    for (const Case& c : cases) {
        CThinBitmap thin;
        thin.m_Image = White(15, 30);
        // Marks are 255 on 0, while the image they belong to is black on white.
        thin.m_Junctions = cv::Mat::zeros(15, 30, CV_8UC1);
        Black(thin.m_Image, 10, 7, 10 + c.length - 1, 7);
        if (c.marks) {
            thin.m_Junctions.at<uchar>(7, 8) = 255;
            // For a length of 5 the branch covers x = 10 to 14 and the marks are at 8 and 16, each
            // with one empty pixel between, as the cut at a junction leaves it.
            thin.m_Junctions.at<uchar>(7, 10 + c.length + 1) = 255;
        }
        // With 3 as argument, a branch free at both ends goes at 5 pixels and stays at 6, whereas
        // one between two marks stays even at 4.
        thin.TraceBranches(3);
        ASSERT_EQ(thin.m_Paths.size(), c.kept ? 1u : 0u) << c.length << " " << c.marks;
        if (c.kept && c.marks) {
            // The path gains the mark and the pixel in the gap at both ends: x = 8, 9, then 10 to
            // 14, then 15 and 16 make 5 + 4 = 9 points.
            EXPECT_EQ(thin.m_Paths[0].size(), (size_t)c.length + 4);
            const cv::Point a = thin.m_Paths[0].front(), b = thin.m_Paths[0].back();
            EXPECT_EQ(std::min(a.x, b.x), 8);
            EXPECT_EQ(std::max(a.x, b.x), 10 + c.length + 1);
        }
    }
}

TEST(ThinBitmap, MarksTwoColumnsApartMergeBetweenThem) {
    CThinBitmap thin;
    thin.m_Image = White(12, 12);
    thin.m_Junctions = cv::Mat::zeros(12, 12, CV_8UC1);
    // Indexed (row, column): the marks are at x = 4 and x = 6 in row 5, and the one that replaces
    // them is at x = (4 + 6) / 2 = 5.
    thin.m_Junctions.at<uchar>(5, 4) = 255;
    thin.m_Junctions.at<uchar>(5, 6) = 255;
    thin.BreakAtJunctions();
    EXPECT_EQ(cv::countNonZero(thin.m_Junctions), 1);
    EXPECT_EQ(thin.m_Junctions.at<uchar>(5, 5), 255);
}

TEST(ThinBitmap, EmptyImageGivesOneRoundAndNoPaths) {
    CThinBitmap thin;
    thin.Thin(White(30, 30), 0);
    // The stop condition is tested after a round, so even an image with nothing to remove counts
    // one.
    EXPECT_EQ(thin.m_nRounds, 1);
    EXPECT_TRUE(thin.m_Paths.empty());
    EXPECT_EQ(cv::countNonZero(thin.m_Junctions), 0);
}

TEST(ThinBitmap, LetterGivesTheSamePathsWhateverTheThreadsAndCalls) {
    const cv::Mat letter = LetterMask(600);
    std::vector<std::list<cv::Point>> first;
    // The first run, with 4 threads, provides the reference and is itself checked against the
    // plain sweeps; the others must repeat its paths in the same order, point by point.
    for (int threads : {4, 1, 4, 3}) {
        Threads t(threads);
        CThinBitmap thin;
        thin.Thin(letter, 0);
        if (first.empty()) {
            first = thin.m_Paths;
            EXPECT_GE(first.size(), 3u);
            // The loop is the plain sweeps until a row sweep removes nothing; the cut at the
            // junctions then clears what lies within a pixel of a mark.
            cv::Mat plain = letter.clone(), previous;
            int rounds = 0;
            do {
                ++rounds;
                PlainColumnPass(plain);
                // Taken between the two sweeps, so that only removals by the row sweep keep the
                // loop going.
                previous = plain.clone();
                PlainRowPass(plain);
            } while (!Same(previous, plain));
            EXPECT_EQ(thin.m_nRounds, rounds);
            cv::Mat marks;
            cv::dilate(thin.m_Junctions, marks, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
            // The dilation spreads each mark over its eight neighbours, and the OR turns those
            // pixels white, which is what the cut does to the image.
            EXPECT_TRUE(Same(plain | marks, thin.m_Image));
        } else {
            EXPECT_EQ(thin.m_Paths, first) << threads;
        }
    }
}

// ---- path ordering ------------------------------------------------------------------------

namespace {
PixelPath Path(std::initializer_list<cv::Point> pts) { return PixelPath(pts); }

std::vector<PixelPath> Sorted(const std::vector<PixelPath>& paths, int mode = 4) {
    CSkeletonResort resort(100, 100, 0, 100, mode, 10, 10);
    // The nodes are built from the same paths, and by the same object, that Resort then works on.
    return resort.Resort(paths, resort.BuildNodes(paths), 0);
}
}  // namespace

TEST(SkeletonResort, PathsInOneCellFollowThePenFromItsBottomLeft) {
    const std::vector<PixelPath> paths = {
        Path({{5, 95}, {6, 96}}),   // A
        Path({{1, 98}, {2, 97}}),   // B: nearest start to the pen at (0, 99)
        Path({{9, 91}, {3, 97}}),   // C: its end is nearest to B's start
    };
    // Squared distances from (0, 99) are 2 to B's start, 13 to C's end and 41 to A's start, so B
    // is taken first.
    const auto out = Sorted(paths);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], paths[1]);
    EXPECT_EQ(out[1], paths[2]);  // found by its end, still in its own order
    EXPECT_EQ(out[2], paths[0]);
}

TEST(SkeletonResort, CellSweepTieRules) {
    // From the empty bottom-left cell, (0, 8) and (1, 9) are equally near.
    const std::vector<PixelPath> paths = {Path({{2, 85}, {3, 85}}), Path({{12, 95}, {13, 95}})};
    // Cells are 10 pixels a side: (2, 85) falls in column 0, row 8 and (12, 95) in column 1, row
    // 9. Modes 3 and 4 take the cell to the right first, modes 1 and 2 the one above.
    struct Case {
        int mode;
        size_t first;
    };
    for (const Case c : {Case{4, 1}, Case{1, 0}, Case{2, 0}, Case{3, 1}}) {
        const auto out = Sorted(paths, c.mode);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0], paths[c.first]) << c.mode;
    }
}

TEST(SkeletonResort, PathAcrossCellsIsTakenOnce) {
    // The first path touches two cells, with (5, 95) at the bottom left and (55, 55) in the
    // middle, where the second path lies too. Once taken by its end it must not turn up again when
    // the sweep gets to the middle. The second path is a single pixel, so its start and end
    // coincide, and it too may come out only once.
    const std::vector<PixelPath> paths = {Path({{55, 55}, {5, 95}}), Path({{50, 50}}), Path({{95, 5}, {90, 5}})};
    const auto out = Sorted(paths);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], paths[0]);  // in the bottom-left cell by its end
    EXPECT_EQ(out[1], paths[1]);
    EXPECT_EQ(out[2], paths[2]);
    EXPECT_TRUE(Sorted({}).empty());
}
