/*
 * Checks the stipple code from picture to path: sampling a picture into a grid of grey cells,
 * placing points on those cells with uniform or grey-dependent spacing, and reading linked points
 * out as a path. The placement cases build a grid by hand, make settings and a solver from its
 * size, run one placement and compare the solver's points with expected positions or with a rule
 * on distances. Density is a global, so the tests that change it hold a scope object that puts the
 * old value back. Random cases start from fixed seeds so that a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "image/stipple_path.h"
#include "image/tests/bmp_bytes.h"

namespace {

// Grey and alpha pairs of a w x h picture, every pixel grey g, alpha a.
std::vector<unsigned char> Pixels(int w, int h, unsigned char g, unsigned char a = 255)
{
    std::vector<unsigned char> v;
    for (int i = 0; i < w * h; ++i) {
        v.push_back(g);
        v.push_back(a);
    }
    return v;
}

// Cells lie row by row, so cell (x, y) is m_vecValue[y * cols + x]; the tests overwrite cells
// through that index.
StippleGrid Grid(int cols, int rows, unsigned char v)
{
    StippleGrid g;
    g.m_nCols = cols;
    g.m_nRows = rows;
    g.m_vecValue.assign((size_t)cols * rows, v);
    return g;
}

}  // namespace

TEST(StipplePath, SamplingAveragesTheWindowAndTransparencyIsWhite)
{
    // Left half black, right half white: a cell on the border averages both.
    std::vector<unsigned char> px = Pixels(8, 2, 255);
    // Each pixel takes two bytes: the grey byte is cleared and the alpha byte after it stays 255,
    // which makes opaque black.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) px[(y * 8 + x) * 2] = 0;
    auto g = SampleStippleGrid(px.data(), 8, 2, 8, 2, 1, 0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->At(0, 0), 0);
    EXPECT_EQ(g->At(7, 0), 255);
    EXPECT_EQ(g->At(3, 0), 2 * 255 / 5);  // a window of 2 cells each side: columns 1 to 5
    // The last argument inverts the greys, so the black left end now reads as white.
    auto inverted = SampleStippleGrid(px.data(), 8, 2, 8, 2, 1, 1);
    EXPECT_EQ(inverted->At(0, 0), 255);

    // Black pixels with alpha 0, sampled with inversion on, read 255: the white given to a
    // transparent pixel is not itself inverted, which would make it 0.
    std::vector<unsigned char> clear = Pixels(4, 4, 0, 0);
    auto t = SampleStippleGrid(clear.data(), 4, 4, 4, 4, 1, 1);
    for (unsigned char v : t->m_vecValue) EXPECT_EQ(v, 255);
    EXPECT_FALSE(SampleStippleGrid(clear.data(), 4, 4, 0, 4, 1, 0));
}

TEST(StipplePath, ContrastLeavesFiftyAndTheWhiteCellsAlone)
{
    StippleGrid g = Grid(3, 1, 0);
    g.m_vecValue = {100, 200, 250};
    // A contrast of 50 is neutral. At 75 the cell of 100 gets darker, while 200 and 250 lie above
    // the white level of 180 and keep their values.
    g.AdjustContrast(50, 180);
    EXPECT_EQ(g.m_vecValue, (std::vector<unsigned char>{100, 200, 250}));
    g.AdjustContrast(75, 180);
    EXPECT_LT(g.m_vecValue[0], 100);  // darker away from the middle grey
    EXPECT_EQ(g.m_vecValue[1], 200);
    EXPECT_EQ(g.m_vecValue[2], 250);
}

TEST(StipplePath, LoadsAPictureFromAUtf8PathAndRefusesAnythingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The letter outside ASCII makes the load depend on the path being carried as UTF-8 the whole
    // way.
    const QString path = dir.filePath(QStringLiteral("stippl\u00e9.png"));
    QImage img(20, 10, QImage::Format_ARGB32);
    img.fill(Qt::black);
    ASSERT_TRUE(img.save(path));
    auto g = LoadStippleGrid(CString::FromUtf8(path.toStdString()), 10, 5, 1, 0);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->m_nCols, 10);
    EXPECT_EQ(g->At(9, 4), 0);
    EXPECT_FALSE(LoadStippleGrid(CString::FromUtf8(dir.filePath(QStringLiteral("none.png")).toStdString()), 10, 5, 1, 0));
}

TEST(StipplePath, UniformPlacementUsesTheRowHalfSpacingAndTheWhiteLevel)
{
    // Row 0 dark but for its right end, rows 1-19 white, the lower half dark.
    StippleGrid g = Grid(40, 40, 255);
    for (int c = 0; c < 30; ++c) g.m_vecValue[(size_t)c] = 0;
    // Cell 20 * 40 = 800 is the first of row 20, where the lower half starts. Grey 100 is below
    // the white level of 180, so these cells can take points.
    for (size_t i = 20 * 40; i < g.m_vecValue.size(); ++i) g.m_vecValue[i] = 100;
    StippleSettings s = MakeStippleSettings(40, 40);
    s.m_nWhiteLevel = 180;
    tour::TOUR_SOLVER solver = MakeStippleTour(s);
    PlacePointsUniform(solver, s, g, 96);
    std::vector<std::vector<int>> rows(40);
    // Points are grouped by row in the order they were placed, so the expected lists also pin the
    // scan from left to right.
    for (const tour::TOUR_POINT& p : solver.points) rows[(size_t)p.y].push_back(p.x);
    EXPECT_EQ(rows[0], (std::vector<int>{0, 10, 20}));  // 96 / 9.6 = 10 cells in the upper half
    EXPECT_EQ(rows[20], (std::vector<int>{0, 9, 18, 27, 36}));  // 96 / 10 = 9 in the lower half
    EXPECT_EQ(solver.points[0].radius, 10 * 15 / 10);

    // A spacing below one cell still moves the scan on: every dark cell gets its point.
    tour::TOUR_SOLVER tight = MakeStippleTour(s);
    // 5 / 9.6 and 5 / 10 both truncate to 0 cells, so the scan needs a least step of one cell to
    // get past a placed point.
    PlacePointsUniform(tight, s, g, 5);
    EXPECT_EQ(tight.points.size(), 30u + 20u * 40u);
    // The widest spacing leaves one point.
    tour::TOUR_SOLVER wide = MakeStippleTour(s);
    // This comes to about 223 million cells, whose square does not fit in 32 bits; the first point
    // must still keep out each later dark cell.
    PlacePointsUniform(wide, s, g, 2147483647);
    EXPECT_EQ(wide.points.size(), 1u);
}

TEST(StipplePath, EndsAreTheFirstLeftmostAndRightmostPointsAndThePathFollowsTheLinks)
{
    tour::TOUR_SOLVER solver = MakeStippleTour(MakeStippleSettings(100, 100));
    for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 0}, {1, 3}, {9, 1}, {1, 8}, {9, 9}})
        tour::g_AddTourPoint(solver, x, y);
    // x = 1 occurs at indices 1 and 3, x = 9 at indices 2 and 4; the lower index wins both times.
    PickEnds(solver);
    EXPECT_EQ(solver.startIndex, 1);
    EXPECT_EQ(solver.endIndex, 2);
    // The chain runs 1, 0, 2. Points 3 and 4 are not linked into it and stay out of the path.
    solver.points[1].next = 0;
    solver.points[0].next = 2;
    std::vector<tour::TOUR_XY> path;
    ExtractPath(solver, path);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[1].x, 5);
    // A chain that runs in a circle still ends.
    solver.points[2].next = 1;
    path.clear();
    ExtractPath(solver, path);
    // Three points are linked in the circle but the path gets five entries: the walk is bounded by
    // the number of points, not by a revisit or by reaching endIndex.
    EXPECT_EQ(path.size(), solver.points.size());
}

TEST(StipplePath, UniformPlacementMatchesTheNeighbourSearchOnRandomGrids)
{
    srand(7);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Spacings run from 0 to 299, that is up to 31 cells in the upper half and 29 in the
        // lower, so both the zero step and gaps wider than a small grid occur.
        const int cols = 20 + rand() % 60, rows = 10 + rand() % 50, spacing = rand() % 300;
        StippleGrid g = Grid(cols, rows, 0);
        for (unsigned char& v : g.m_vecValue) v = (unsigned char)(rand() % 4 ? 0 : 255);
        StippleSettings s = MakeStippleSettings(cols, rows);
        s.m_nWhiteLevel = 180;
        tour::TOUR_SOLVER fast = MakeStippleTour(s);
        PlacePointsUniform(fast, s, g, spacing);
        // The placement written out with a neighbour search per cell.
        tour::TOUR_SOLVER slow = MakeStippleTour(s);
        for (int y = 0; y < rows; ++y) {
            // The two halves round differently, as in the fixed case above: 96 gives 10 cells for
            // rows above rows / 2 and 9 from there on.
            const int d = y < rows / 2 ? (int)std::trunc(spacing / 9.6) : spacing / 10;
            for (int x = 0; x < cols; ++x) {
                if (g.At(x, y) > 180 || HasPointWithin(slow, x, y, d)) continue;
                tour::g_AddTourPoint(slow, x, y);
                // Together with the loop's own ++x this moves on by d cells after a point, or by
                // one when d is 0.
                x += std::max(d, 1) - 1;
            }
        }
        // Stops the test on different counts, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(fast.points.size(), slow.points.size());
        for (size_t i = 0; i < fast.points.size(); ++i) {
            EXPECT_EQ(fast.points[i].x, slow.points[i].x);
            EXPECT_EQ(fast.points[i].y, slow.points[i].y);
        }
    }
}

namespace {

// The density setting for one scope.
struct DensityScope {
    // Member initialisers run before the constructor body, so this saves the old value before it
    // is overwritten. The destructor restores it even when a failed ASSERT returns early.
    int old = g_nStippleDensity;
    explicit DensityScope(int tenths) { g_nStippleDensity = tenths; }
    ~DensityScope() { g_nStippleDensity = old; }
};

}  // namespace

TEST(StipplePath, DensityPlacementSpacesPointsByGreyAndDensity)
{
    // Left half black, right half white: black cells get points spacing apart, the first white
    // cell clear of the last black point gets one at the white spacing.
    StippleGrid g = Grid(100, 1, 255);
    for (int c = 0; c < 50; ++c) g.m_vecValue[(size_t)c] = 0;
    // One density in tenths with the expected columns and radii. At 1.0 the last black point is 40
    // and white needs 50 cells, so the next is 90. At 2.8 the last black point is 48, followed by
    // 66 and 84; 102 would lie past the edge.
    struct Case {
        int tenths;
        std::vector<int> xs;
        int blackRadius, whiteRadius;
    };
    // Density 2.8: 10 / 2.8 gives 4 cells, 50 / 2.8 gives 18.
    for (const Case& c : {Case{10, {0, 10, 20, 30, 40, 90}, 15, 75}, Case{28, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 66, 84}, 6, 27}}) {
        SCOPED_TRACE(c.tenths);
        DensityScope density(c.tenths);
        const StippleSettings s = MakeStippleSettings(100, 1);
        tour::TOUR_SOLVER solver = MakeStippleTour(s);
        PlacePointsByDensity(solver, s, g);
        std::vector<int> xs;
        for (const tour::TOUR_POINT& p : solver.points) xs.push_back(p.x);
        EXPECT_EQ(xs, c.xs);
        // A radius is one and a half times the spacing: 4 cells give 6 and 18 give 27.
        EXPECT_EQ(solver.points.front().radius, c.blackRadius);
        EXPECT_EQ(solver.points.back().radius, c.whiteRadius);
    }
    // Cells brighter than the white level get nothing.
    DensityScope density(10);
    StippleSettings s = MakeStippleSettings(100, 1);
    // The white cells of 255 are now above the level, so the last point is the last black one.
    s.m_nWhiteLevel = 254;
    tour::TOUR_SOLVER solver = MakeStippleTour(s);
    PlacePointsByDensity(solver, s, g);
    EXPECT_EQ(solver.points.back().x, 40);
}

TEST(StipplePath, DensityPlacementKeepsEachPointItsSpacingAwayAndRepeats)
{
    std::mt19937 rng(8585);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const int cols = std::uniform_int_distribution<int>(1, 120)(rng), rows = std::uniform_int_distribution<int>(1, 80)(rng);
        StippleGrid g = Grid(cols, rows, 0);
        for (unsigned char& v : g.m_vecValue) v = (unsigned char)std::uniform_int_distribution<int>(0, 255)(rng);
        DensityScope density(std::uniform_int_distribution<int>(8, 28)(rng));
        const StippleSettings s = MakeStippleSettings(cols, rows);
        tour::TOUR_SOLVER solver = MakeStippleTour(s);
        PlacePointsByDensity(solver, s, g);
        const double d = g_nStippleDensity / 10.0;
        for (size_t i = 0; i < solver.points.size(); ++i) {
            const tour::TOUR_POINT& p = solver.points[i];
            // The grey term is divided as an integer before rounding: grey 128 gives 20, and at
            // density 1.6 the spacing is 30 / 1.6 = 18.75, so 19. A point is checked against
            // earlier points only, because a darker point placed later may come closer than the
            // spacing of a brighter one before it.
            const int spacing = (int)std::lround((g.At(p.x, p.y) * 40 / 255 + 10) / d);
            for (size_t j = 0; j < i; ++j)
                ASSERT_GE(tour::g_TourDistanceSq(p, solver.points[j]), (std::int64_t)spacing * spacing) << i << " " << j;
        }
        // The same grid and settings place the same points, whatever ran in between.
        rand();
        // The rand() call above moves the C library's shared sequence on, so equal results show
        // that placement does not depend on its state.
        tour::TOUR_SOLVER again = MakeStippleTour(s);
        PlacePointsByDensity(again, s, g);
        ASSERT_EQ(again.points.size(), solver.points.size());
        for (size_t i = 0; i < solver.points.size(); ++i) EXPECT_EQ(again.points[i].x, solver.points[i].x);
    }
}

TEST(StipplePath, PicturesBeyondTheSizeCapsAreRefusedBeforeDecoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        int w, h;
        bool read;
    };
    // A side above 32767, or more than 2^28 pixels, is refused from the header alone.
    for (const Case& c : {Case{32768, 1, false}, Case{1, 40000, false}, Case{20000, 20000, false}, Case{30000, 8000, true}}) {
        // 20000 x 20000 is 400,000,000 pixels, above 2^28 = 268,435,456, though each side is
        // allowed; 30000 x 8000 is 240,000,000 and passes.
        const QString path = dir.filePath(QStringLiteral("head_%1x%2.bmp").arg(c.w).arg(c.h));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Just the header is written, so a size that is read successfully needed no pixel data.
        f.write(bmptest::BmpHeader(c.w, c.h));
        // Closing flushes the buffered bytes, which must be on disk before the picture is opened
        // by its path.
        f.close();
        int w = 0, h = 0;
        EXPECT_EQ(ReadStipplePictureSize(CString::FromUtf8(path.toStdString()), w, h), c.read) << c.w << "x" << c.h;
        if (c.read) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            EXPECT_FALSE(LoadStippleGrid(CString::FromUtf8(path.toStdString()), 10, 10, 1, 0)) << c.w << "x" << c.h;
        }
    }
}
