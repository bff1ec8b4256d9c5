// Region rendering and thinning on synthetic outlines and hand-drawn bitmaps, and the skeleton walk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine.h"
#include "test_support.h"
#include "thin_bitmap.h"

using namespace cambrin;
using cambrin_test::Points;

namespace {

// Builds a numbered outline on the heap, which the caller must free. The bounds come from the
// flattened curve, because control points can lie outside the shape and would enlarge them.
SUNKENLINE* Outline(const DPointList& pts, int number) {
    auto* o = new SUNKENLINE;
    o->m_listPoint = pts;
    o->m_nLine = number;
    DPointList flat;
    g_CurveListToPolyline(flat, pts, 1);
    g_GetBoundRectOfList(flat, o->m_rcBound);
    return o;
}

// Owns what one rendering reads and produces. The engine is built from an empty region, so the
// outlines added by a test are the only input. none must stay declared before engine, since
// members are initialised in that order and the engine's constructor receives its list.
struct Rendering {
    cambrin_test::Region none;
    CComplexToTwain engine{none.list};
    CList<SUNKENLINE*, SUNKENLINE*> outlines;
    JunctionList junctions;
    DPointList skeleton;
    ~Rendering() {
        while (!outlines.IsEmpty()) delete outlines.RemoveHead();
        while (!junctions.IsEmpty()) delete junctions.RemoveHead();
    }
    // Passes no drawing context; the results land in junctions and skeleton, and the destructor
    // deletes the junction objects along with the outlines.
    void Run() { engine.RenderSkeleton(nullptr, outlines, junctions, skeleton); }
};

// Rows from the top of the picture; '#' is black. Buffer row r holds picture row height - 1 - r.
CThinBitmap Draw(const std::vector<std::string>& rows) {
    // Only black pixels are written, so the rest relies on a freshly created bitmap being white.
    // The width is taken from the first row, and the other rows must be equally long.
    CThinBitmap b;
    const int h = (int)rows.size(), w = (int)rows[0].size();
    b.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[(size_t)y][(size_t)x] == '#') b.SetPixel(x, h - 1 - y, 0, 0, 0);
    return b;
}

// A folder of its own for the inspection pictures, set for the test's lifetime.
struct InspectDir {
    std::filesystem::path dir;
    InspectDir() {
        const char* base = std::getenv("NRV_TEST_OUTPUT");
        dir = std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) / "cambrin_inspect";
        // Removes what an earlier run left behind, so that a test cannot read an old picture as
        // its own result.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        setenv("CAMBRIN_INSPECT_DIR", dir.c_str(), 1);
    }
    ~InspectDir() {
        // The variable belongs to the whole process, so it is withdrawn before later tests render
        // anything.
        unsetenv("CAMBRIN_INSPECT_DIR");
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST(RegionRendering, NoOutlinesGiveAWhiteFourByFourPicture) {
    InspectDir inspect;
    Rendering r;
    r.Run();
    EXPECT_TRUE(r.junctions.IsEmpty());
    EXPECT_TRUE(r.skeleton.IsEmpty());
    std::ifstream in(inspect.dir / "0.bmp", std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 header bytes and four rows of 12 white bytes.
    std::vector<BYTE> want = {'B', 'M', 102, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 4, 0, 0, 0, 4, 0,
                              0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 48, 0, 0, 0};
    // The listed header bytes end after the image size; the resolution and colour count fields up
    // to byte 54 are zero. The pixels follow as 255: four rows of 4 * 3 bytes need no padding and
    // make 48, hence the total of 102.
    want.resize(54, 0);
    want.resize(102, 255);
    EXPECT_EQ(bytes, want);
}

TEST(RegionRendering, CanvasesPastTheSideLimitOrWithoutFinitePointsGiveNothing) {
    Rendering wide;
    // One unit wider than the outline at the end of this test, so the two together pin the limit
    // exactly.
    wide.outlines.AddTail(Outline(Points({dPOINT(0, 0), dPOINT(16381, 0), dPOINT(16381, 10), dPOINT(0, 10)}), 0));
    wide.Run();
    EXPECT_TRUE(wide.skeleton.IsEmpty());
    Rendering broken;
    broken.outlines.AddTail(Outline(Points({dPOINT(0, 0), dPOINT(40, 0), dPOINT(40, 10), dPOINT(0, 10)}), 0));
    // Added after the bounds were computed, so m_rcBound is still finite and only the point list
    // carries the NaN.
    broken.outlines.GetHead()->m_listPoint.AddTail(dPOINT(std::nan(""), 5));
    broken.Run();
    EXPECT_TRUE(broken.skeleton.IsEmpty());
    // Just within the limit the canvas is made.
    Rendering edge;
    edge.outlines.AddTail(Outline(Points({dPOINT(0, 0), dPOINT(16380, 0), dPOINT(16380, 10), dPOINT(0, 10)}), 0));
    edge.Run();
    EXPECT_FALSE(edge.skeleton.IsEmpty());
}

TEST(RegionRendering, HoleStaysWhiteAndTheSkeletonRunsRoundIt) {
    Rendering r;
    r.outlines.AddTail(Outline(Points({dPOINT(0, 0), dPOINT(40, 0), dPOINT(40, 40), dPOINT(0, 40)}), 0));
    // The inner square is a second outline lying inside the first, and its area has to come out
    // white.
    r.outlines.AddTail(Outline(Points({dPOINT(15, 15), dPOINT(25, 15), dPOINT(25, 25), dPOINT(15, 25)}), 1));
    r.Run();
    ASSERT_FALSE(r.skeleton.IsEmpty());
    bool left = false, right = false, above = false, below = false;
    for (POSITION p = r.skeleton.GetHeadPosition(); p;) {
        const dPOINT& s = r.skeleton.GetNext(p);
        // The half unit on each side leaves room for pixel rounding along the edge of the hole
        // from 15 to 25.
        EXPECT_FALSE(s.x > 15.5 && s.x < 24.5 && s.y > 15.5 && s.y < 24.5) << s.x << "," << s.y;
        EXPECT_TRUE(s.bSelect >= 1 && s.nType == 0);
        // Each flag records a skeleton point in the band beside one side of the hole. All four are
        // needed to show that the line goes round and not just past it.
        left |= s.x < 15 && s.y > 15 && s.y < 25;
        right |= s.x > 25 && s.y > 15 && s.y < 25;
        above |= s.y < 15 && s.x > 15 && s.x < 25;
        below |= s.y > 25 && s.x > 15 && s.x < 25;
    }
    EXPECT_TRUE(left && right && above && below);
}

// A bar low on the canvas: its skeleton comes back at the bar's own y, not mirrored.
TEST(RegionRendering, PixelsMapBackToTheirDrawnPlace) {
    Rendering r;
    // With a block from 0 to 50 and a bar from 100 to 104, a mirrored result would put the block
    // at 54 to 104, inside the gap that must stay empty.
    r.outlines.AddTail(Outline(Points({dPOINT(0, 0), dPOINT(60, 0), dPOINT(60, 50), dPOINT(0, 50)}), 0));
    r.outlines.AddTail(Outline(Points({dPOINT(-50, 100), dPOINT(60, 100), dPOINT(60, 104), dPOINT(-50, 104)}), 1));
    r.Run();
    int onBar = 0;
    for (POSITION p = r.skeleton.GetHeadPosition(); p;) {
        const dPOINT& s = r.skeleton.GetNext(p);
        EXPECT_FALSE(s.y > 52 && s.y < 98) << s.y;
        // Only the bar reaches left of x = 0, so points below -5 cannot come from the block.
        onBar += s.x < -5 && s.y >= 100 && s.y <= 104;
    }
    // The counted stretch from -50 to -5 is about 45 pixels long; 30 leaves room for what thinning
    // takes off the end.
    EXPECT_GT(onBar, 30);
}

TEST(RegionRendering, FramePixelsAreNeverThinnedCountedOrCollected) {
    // Black up to the border. A frame pixel lacks some of its eight neighbours, so the 3 by 3 rule
    // cannot be applied to it and it has to stay as it was.
    CThinBitmap b = Draw({"#####", "#####", "#####", "#####", "#####"});
    b.Thin();
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(b.GetPixel(k, 0), 0);
        EXPECT_EQ(b.GetPixel(k, 4), 0);
        EXPECT_EQ(b.GetPixel(0, k), 0);
        EXPECT_EQ(b.GetPixel(4, k), 0);
    }
    b.CollectSkeleton();
    for (POSITION p = b.m_listSkeleton.GetHeadPosition(); p;) {
        const SKELETON& s = b.m_listSkeleton.GetNext(p);
        EXPECT_TRUE(s.row >= 1 && s.row <= 3 && s.column >= 1 && s.column <= 3);
    }
    // Reading outside the bitmap answers white instead of touching memory beyond the buffer.
    EXPECT_EQ(b.GetPixel(9, 9), 0xFFFFFF);
}

// The thinning by run ends deletes what a scan of every pixel deletes, in the same order.
TEST(RegionRendering, ThinningMatchesAFullScan) {
    // Indexed by the sum of the weights of the white neighbours, as index below computes it; a
    // nonzero entry lets the pixel be deleted.
    static const BYTE table[256] = {
        0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
        0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
        1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
        0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
        1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,
        1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0};
    // The fixed seed gives the same forty pictures on each run, so a failing round can be
    // repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const int w = 8 + (int)(rng() % 40), h = 8 + (int)(rng() % 40);
        std::vector<std::string> rows((size_t)h, std::string((size_t)w, '.'));
        for (int blob = 0; blob < 4; ++blob) {
            const int cx = (int)(rng() % (unsigned)w), cy = (int)(rng() % (unsigned)h), r = 2 + (int)(rng() % 9);
            // Fills a disc but leaves out about one pixel in eight, which gives ragged edges and
            // small holes and so a wide mix of neighbourhoods.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && rng() % 8) rows[(size_t)y][(size_t)x] = '#';
        }
        CThinBitmap fast = Draw(rows);
        fast.Thin();
        // The full scan, straight from the rules.
        std::vector<std::vector<int>> black((size_t)h, std::vector<int>((size_t)w));
        // Uses the same flipped row order as Draw, so that both sides visit the pixels in the same
        // sequence; the result depends on that order.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) black[(size_t)(h - 1 - y)][(size_t)x] = rows[(size_t)y][(size_t)x] == '#';
        // Adds one weight for each white neighbour: a pixel whose left and right neighbours alone
        // are white gives 8 + 16 = 24. It reads all eight neighbours without a range check, so
        // callers must stay off the frame.
        auto index = [&](int x, int r) {
            const int wt[3][3] = {{1, 2, 4}, {8, 0, 16}, {32, 64, 128}};
            int i = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr || dc) && !black[(size_t)(r + dr)][(size_t)(x + dc)]) i += wt[dr + 1][dc + 1];
            return i;
        };
        // Repeats a horizontal and a vertical pass until neither deletes a pixel.
        for (bool changed = true; changed;) {
            changed = false;
            // The first pass goes along the rows and considers only black pixels with white to the
            // left or right. A deletion takes effect at once, so pixels visited later see the
            // changed neighbourhood.
            for (int r = 1; r <= h - 2; ++r)
                for (int x = 1; x <= w - 2; ++x)
                    if (black[(size_t)r][(size_t)x] && (!black[(size_t)r][(size_t)x - 1] || !black[(size_t)r][(size_t)x + 1]) &&
                        table[index(x, r)]) {
                        black[(size_t)r][(size_t)x] = 0;
                        changed = true;
                        // Skips the pixel after a deleted one. It has just become the end of its
                        // run, and without the skip one pass could eat through the run from the
                        // left: after deleting 3 in a run from 3 to 6, the next candidate is 5.
                        ++x;
                    }
            // The same rule turned by a quarter: columns outside, rows inside, and white above or
            // below as the condition. Swapping the two loops would change the order of deletions
            // and with it the result.
            for (int x = 1; x <= w - 2; ++x)
                for (int r = 1; r <= h - 2; ++r)
                    if (black[(size_t)r][(size_t)x] && (!black[(size_t)r - 1][(size_t)x] || !black[(size_t)r + 1][(size_t)x]) &&
                        table[index(x, r)]) {
                        black[(size_t)r][(size_t)x] = 0;
                        changed = true;
                        ++r;
                    }
        }
        // Compares the entire bitmap, frame included.
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) ASSERT_EQ(fast.GetPixel(x, r) == 0, black[(size_t)r][(size_t)x] == 1) << round;
    }
}

TEST(RegionRendering, JunctionPixelsMergeIntoTheFirstOfEqualCounts) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        // A junction here has three black neighbours. In the touching case both middle pixels have
        // two arms and each other; in the linked case the pixel between them has only two and is
        // not counted; in the last case each bend has just its two arms.
        int before;              // junctions found
        std::vector<int> after;  // columns of the survivors
    } cases[] = {
        {"touching",
         {"........", ".#....#.", "..#..#..", "...##...", "..#..#..", ".#....#.", "........"}, 2, {3}},
        {"linked through one pixel",
         {".........", ".#.....#.", "..#...#..", "...###...", "..#...#..", ".#.....#.", "........."}, 2, {3}},
        {"apart", {"...........", ".#.......#.", "..#.....#..", "...#...#...", "..#.....#..", ".#.......#.", "..........."}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CThinBitmap b = Draw(c.rows);
        // The drawings are already one pixel wide, so they are collected without thinning.
        b.CollectSkeleton();
        EXPECT_EQ(b.m_listJunction.GetCount(), c.before);
        b.MergeJunctions();
        ASSERT_EQ(b.m_listJunction.GetCount(), (INT_PTR)c.after.size());
        size_t k = 0;
        for (POSITION p = b.m_listJunction.GetHeadPosition(); p; ++k) {
            const SKELETON& s = b.m_listJunction.GetNext(p);
            // Both junctions have three neighbours. On this tie the one collected first stays,
            // here the left one in column 3.
            EXPECT_EQ(s.column, c.after[k]);
            EXPECT_EQ(b.GetPixel(s.column, s.row), 0x0000FF);  // marked red
        }
    }
}

TEST(RegionRendering, LonePixelsAreDroppedAndEndsKept) {
    CThinBitmap b = Draw({"......", ".#....", "......", "..###.", "......"});
    b.CollectSkeleton();
    // The pixel at the upper left has no black neighbour and is dropped. The bar of three remains,
    // where the ends count one neighbour and the middle counts two.
    ASSERT_EQ(b.m_listSkeleton.GetCount(), 3);
    int ends = 0;
    for (POSITION p = b.m_listSkeleton.GetHeadPosition(); p;) ends += b.m_listSkeleton.GetNext(p).count == 1;
    EXPECT_EQ(ends, 2);
}

namespace {

// Keeps the given order, which matters because the walk picks among neighbours by their position
// in the list.
XTPointList Pixels(std::initializer_list<std::pair<int, int>> pts) {
    XTPointList l;
    for (const auto& [x, y] : pts) {
        CXT_TPoint p;
        p.x = x;
        p.y = y;
        l.AddTail(p);
    }
    return l;
}

CXT_TPoint At(double x, double y) {
    CXT_TPoint p;
    p.x = x;
    p.y = y;
    return p;
}

// Adds up the visited marks, which equals the number of pixels taken as long as each mark is 0 or
// 1.
int Visited(XTPointList& l) {
    int n = 0;
    for (POSITION p = l.GetHeadPosition(); p;) n += l.GetNext(p).nVisited;
    return n;
}

}  // namespace

TEST(SkeletonWalk, RunsToTheFarEndOrStopsPastTheLimit) {
    XTPointList run = Pixels({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    double maxDist = 0;
    CXT_TPoint end;
    // The first argument is the start that must not be taken, the second the point the walk stands
    // on. The result is 1 when it runs out of pixels, and maxDist then holds the greatest distance
    // reached.
    EXPECT_EQ(WalkSkeleton(At(0, 0), At(0, 0), run, maxDist, 10.0, &end), 1);
    EXPECT_EQ(end.x, 5);
    EXPECT_EQ(Visited(run), 5);  // S itself is never taken
    EXPECT_EQ(maxDist, 5);

    XTPointList again = Pixels({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    maxDist = 0;
    // A limit of 1.0 stops the walk only beyond twice that value: (2, 0) is exactly 2 away and
    // passes, (3, 0) ends it with result 0.
    EXPECT_EQ(WalkSkeleton(At(0, 0), At(0, 0), again, maxDist, 1.0, &end), 0);
    EXPECT_EQ(Visited(again), 3);  // stops once (3, 0) is 3 > 2 away
}

TEST(SkeletonWalk, ListOrderWinsAndTheStartIsNeverTaken) {
    XTPointList l = Pixels({{1, 0}, {-1, -1}});
    double maxDist = 0;
    CXT_TPoint end;
    // Both pixels touch (0, 0), one directly and one diagonally, and the first in the list is
    // taken. The other does not touch (1, 0), so the walk ends there without going back for it.
    EXPECT_EQ(WalkSkeleton(At(10, 10), At(0, 0), l, maxDist, 100.0, &end), 1);
    EXPECT_EQ(end.x, 1);
    EXPECT_EQ(l.GetTail().nVisited, 0);

    XTPointList withStart = Pixels({{0, 0}, {2, 0}});
    // (0, 0) touches the current point and comes first in the list, but it is the start, so (2, 0)
    // is taken instead.
    EXPECT_EQ(WalkSkeleton(At(0, 0), At(1, 0), withStart, maxDist, 100.0, &end), 1);
    EXPECT_EQ(end.x, 2);
    EXPECT_EQ(withStart.GetHead().nVisited, 0);

    XTPointList empty;
    // A recognisable value, to show that a walk without a single step leaves end unchanged while
    // still returning 1.
    end = At(-7, -7);
    EXPECT_EQ(WalkSkeleton(At(0, 0), At(1, 0), empty, maxDist, 100.0, &end), 1);
    EXPECT_EQ(end.x, -7);
}

TEST(SkeletonWalk, LongSpiralWalksWithoutNesting) {
    XTPointList spiral;
    int x = 0, y = 0;
    const int dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    CXT_TPoint p = At(0, 0);
    spiral.AddTail(p);
    for (int leg = 0; spiral.GetCount() < 200000; ++leg) {
        // The legs are 2, 2, 4, 4, 6, 6 and so on. Growing by two keeps neighbouring arms two
        // pixels apart, so the walk cannot jump from one arm to the next.
        const int len = 2 * (leg / 2 + 1);
        for (int k = 0; k < len && spiral.GetCount() < 200000; ++k) {
            x += dirs[leg % 4][0];
            y += dirs[leg % 4][1];
            p = At(x, y);
            spiral.AddTail(p);
        }
    }
    double maxDist = 0;
    CXT_TPoint end;
    // The walk takes 199999 steps, and one nested call per step could exhaust the stack. The huge
    // limit keeps distance from ending it early.
    EXPECT_EQ(WalkSkeleton(At(0, 0), At(0, 0), spiral, maxDist, 1e9, &end), 1);
    EXPECT_EQ(end.x, spiral.GetTail().x);
    EXPECT_EQ(end.y, spiral.GetTail().y);
    // One less than the list length, since the start is listed too but is not taken.
    EXPECT_EQ(Visited(spiral), 199999);
}
