/*
 * Checks that coloured grid cells become manual runs in which both legs of each cross are sewn and
 * the connecting steps stay short. Cells come from fixed layouts, seeded random sets, or pictures
 * passed through BuildCrossCellsFromImage, and go to CreateCrossStitch with a colour list. Runs
 * then collects the manual runs, and ExpectSewnUnderCrosses compares their steps with the legs
 * stored in the cells. Further tests cover cancelling, the palette, point sorting and the search
 * for a travel path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include <QImage>
#include <set>
#include <utility>
#include <vector>

#include "commands/cross_stitch.h"
#include "globals/settings.h"
#include "image/image_progress.h"
#include "image/picture_file.h"
#include "model/tests/style_test_support.h"
#include "primitives/manual_run.h"

using namespace modeltest;

namespace {

constexpr COLORREF kRed = RGB(200, 30, 30), kBlue = RGB(30, 30, 200), kGreen = RGB(30, 160, 40),
                   kGold = RGB(230, 200, 20);

// The list holds plain pointers. The destructor frees the cells when the scope ends, also after a
// failed assertion, so the list must stay alive as long as its cells are compared.
struct Cells {
    CrossCellList list;
    ~Cells() { g_FreeCrossCells(list); }
    void Add(int r, int c, int s, COLORREF colour) { list.AddTail(g_NewCrossCell(r, c, s, colour)); }
};

using Step = std::pair<std::pair<int, int>, std::pair<int, int>>;
// Puts the smaller point first, so a leg has the same key whichever way it is sewn: (5,1) to (3,2)
// and (3,2) to (5,1) both give (3,2), (5,1).
Step Key(const CTPoint& a, const CTPoint& b)
{
    std::pair<int, int> p{a.x, a.y}, q{b.x, b.y};
    return p < q ? Step{p, q} : Step{q, p};
}

// Keeps the order of the object list and passes over other objects. Tests that compare the first
// run with the second rely on that order.
std::vector<CNrvPManualRun*> Runs(CNrvStyle& s)
{
    std::vector<CNrvPManualRun*> out;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;)
        if (auto* r = dynamic_cast<CNrvPManualRun*>(s.m_listObject.GetNext(p))) out.push_back(r);
    return out;
}

// Every leg sewn, every point on a corner or centre of the grid, no step longer than a cell's
// diagonal: the connections lie under the crosses.
void ExpectSewnUnderCrosses(CNrvStyle& style, const CrossCellList& cells, int side, const char* what)
{
    // Collects the steps of all runs together, so a leg counts as sewn in whichever run it
    // appears.
    std::set<Step> steps;
    // The 2 allows for rounding: a side of 2000 gives a limit of about 2830.
    const double diagonal = side * std::sqrt(2.0) + 2;
    for (CNrvPManualRun* run : Runs(style)) {
        EXPECT_EQ(run->GetRunKind(), MANUAL_KIND_RUN);
        const CList<CTPoint, CTPoint>& pts = run->GetPoints();
        CTPoint prev;
        // Reset for each run, so the gap between two runs is not measured as a step.
        bool first = true;
        for (POSITION p = pts.GetHeadPosition(); p;) {
            const CTPoint q = pts.GetNext(p);
            const int half = side / 2;
            // Corners and centres lie on multiples of half a side from 6000000. Adding half and
            // taking the remainder again keeps the result from being negative: with half 1000, an
            // offset of -1 gives 999, which is within 2 of a multiple and passes.
            const int rx = ((q.x - 6000000) % half + half) % half, ry = ((q.y - 6000000) % half + half) % half;
            ASSERT_TRUE((rx <= 2 || rx >= half - 2) && (ry <= 2 || ry >= half - 2)) << what << " " << q.x << "," << q.y;
            if (!first) {
                ASSERT_LE(std::hypot(q.x - prev.x, q.y - prev.y), diagonal) << what;
                steps.insert(Key(prev, q));
            }
            prev = q;
            first = false;
        }
    }
    // Points 0 and 1 of a cell are the ends of its first leg, 2 and 3 those of its second. Each
    // leg must occur as one whole step; two halves meeting at the centre do not count.
    for (POSITION p = cells.GetHeadPosition(); p;) {
        const CCrossCellData* c = cells.GetNext(p);
        ASSERT_TRUE(steps.count(Key(c->m_ptCross[0], c->m_ptCross[1]))) << what << " first leg";
        ASSERT_TRUE(steps.count(Key(c->m_ptCross[2], c->m_ptCross[3]))) << what << " second leg";
    }
}

class CrossStitchEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        style.SetSink(&sink);
        // The cross size is global, so the value found here is put back in TearDown and no test
        // can pass a changed one on.
        saved = g_nCrossSize;
    }
    void TearDown() override
    {
        g_nCrossSize = saved;
        style.SetSink(nullptr);
    }
    RECT Make(Cells& cells, std::initializer_list<COLORREF> colours, const ImageProgressFn& progress = {})
    {
        CList<COLORREF, COLORREF> list;
        for (COLORREF c : colours) list.AddTail(c);
        RECT rc;
        style.CreateCrossStitch(&rc, cells.list, list, 0, progress);
        return rc;
    }
    // Declared before the style, so it is destroyed after it.
    RecordingSink sink;
    CNrvStyle style;
    int saved = 0;
};

}  // namespace

TEST_F(CrossStitchEngine, OneCellSewsBothLegsThroughItsCentre)
{
    Cells cells;
    cells.Add(0, 0, 2000, kRed);
    Make(cells, {kRed});
    const auto runs = Runs(style);
    ASSERT_EQ(runs.size(), 1u);
    const int L = 6000000, R = 6002000, C = 6001000;
    // The first leg is sewn from corner to corner and back. The run then passes the centre to
    // reach an end of the other diagonal, and sews that leg forth and back too. Where two parts
    // meet, the point appears twice.
    const std::vector<std::pair<int, int>> want{{L, L}, {R, R}, {L, L}, {L, L}, {C, C}, {R, L},
                                                {R, L}, {L, R}, {R, L}};
    std::vector<std::pair<int, int>> got;
    for (POSITION p = runs[0]->GetPoints().GetHeadPosition(); p;) {
        const CTPoint q = runs[0]->GetPoints().GetNext(p);
        got.emplace_back(q.x, q.y);
    }
    EXPECT_EQ(got, want);
    EXPECT_TRUE(runs[0]->IsSelected());
    ASSERT_EQ(style.m_listUndo.GetCount(), 1);
    EXPECT_EQ(style.m_listUndo.GetTail()->nOpCode, 206);
}

TEST_F(CrossStitchEngine, RegionsColoursAndCornerContacts)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> red, blue;
        size_t runs;
    };
    // Cells that touch only at a corner belong to one region, so the third case gives a single
    // run. In the last case no cell of the ring touches (2,2), not even at a corner, so ring,
    // island and blue cell make three runs.
    const Case cases[] = {
        {"row", {{0, 0}, {0, 1}, {0, 2}}, {}, 1},
        {"column", {{0, 0}, {1, 0}, {2, 0}}, {}, 1},
        {"corner to corner", {{0, 0}, {1, 1}, {2, 2}, {0, 2}}, {}, 1},
        // Larger region first, both in the red thread.
        {"two regions", {{0, 6}, {0, 0}, {0, 1}, {1, 0}, {1, 1}}, {}, 2},
        // A ring with an island in its hole, and a blue cell beside.
        {"island", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 4}, {2, 0}, {2, 2}, {2, 4},
                    {3, 0}, {3, 4}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}, {{6, 6}}, 3},
    };
    for (const Case& c : cases) {
        // Each case gets its own style, so runs and undo steps of earlier cases are not counted;
        // the sink is attached and taken off by hand.
        CNrvStyle s;
        s.SetSink(&sink);
        Cells cells;
        for (auto [r, col] : c.red) cells.Add(r, col, 2500, kRed);
        for (auto [r, col] : c.blue) cells.Add(r, col, 2500, kBlue);
        CList<COLORREF, COLORREF> colours;
        colours.AddTail(kRed);
        colours.AddTail(kBlue);
        RECT rc;
        s.CreateCrossStitch(&rc, cells.list, colours, 0);
        const auto runs = Runs(s);
        ASSERT_EQ(runs.size(), c.runs) << c.name;
        ExpectSewnUnderCrosses(s, cells.list, 2500, c.name);
        // With several runs the first two must share a colour, as red is finished before blue
        // begins. A single run is compared with itself.
        EXPECT_EQ(runs[0]->GetColor(), runs.size() > 1 ? runs[1]->GetColor() : runs[0]->GetColor()) << c.name;
        // The lone cell (0,6) is listed first, yet the run of the four-cell square must come
        // first.
        if (std::string(c.name) == "two regions") {
            EXPECT_GT(runs[0]->GetPoints().GetCount(), runs[1]->GetPoints().GetCount());
        }
        s.SetSink(nullptr);
    }
}

TEST_F(CrossStitchEngine, SeededRandomCellSetsAreSewnUnderTheCrosses)
{
    const COLORREF palette[4] = {kRed, kBlue, kGreen, kGold};
    // The fixed seed gives the same cell sets each time, so a trial number in a failure message
    // names a repeatable case. The colour is drawn only for a filled cell, and one more or one
    // fewer draw changes all later trials.
    std::mt19937 rng(84);
    for (int trial = 0; trial < 200; ++trial) {
        const int rows = 1 + (int)(rng() % 40), columns = 1 + (int)(rng() % 40), colours = 1 + (int)(rng() % 4);
        // Sides run from 500 to 3000 in steps of 500.
        const int side = 500 * (1 + (int)(rng() % 6));
        const int fill = 20 + (int)(rng() % 70);
        CNrvStyle s;
        s.SetSink(&sink);
        Cells cells;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                if ((int)(rng() % 100) < fill) cells.Add(r, c, side, palette[rng() % colours]);
        CList<COLORREF, COLORREF> list;
        for (int i = 0; i < colours; ++i) list.AddTail(palette[i]);
        RECT rc;
        s.CreateCrossStitch(&rc, cells.list, list, 0);
        const std::string what = "trial " + std::to_string(trial);
        ExpectSewnUnderCrosses(s, cells.list, side, what.c_str());
        // A low fill on a tiny grid can leave no cells at all, and then no undo step may be made.
        EXPECT_EQ(s.m_listUndo.GetCount(), cells.list.IsEmpty() ? 0 : 1) << what;
        s.SetSink(nullptr);
        // A failed ASSERT in the helper returns from the helper only, so the loop has to stop
        // itself.
        if (HasFatalFailure()) return;
    }
}

TEST_F(CrossStitchEngine, ColoursWithoutCellsStillEnterThePaletteAndMakeNoStep)
{
    Cells cells;
    const RECT rc = Make(cells, {RGB(1, 2, 3)});
    EXPECT_TRUE(CRect(rc).IsRectEmpty());
    EXPECT_TRUE(style.m_listObject.IsEmpty());
    EXPECT_EQ(style.m_listUndo.GetCount(), 0);
    bool found = false;
    // Looks only at the used part of the palette; the colour must be counted in, not just written
    // behind it.
    for (int i = 0; i < style.m_nUsedColorCount; ++i) found = found || style.m_Palette[i].Color == RGB(1, 2, 3);
    EXPECT_TRUE(found);
}

TEST_F(CrossStitchEngine, CancelLeavesDesignPaletteAndUndoAsTheyWere)
{
    Cells cells;
    cells.Add(0, 0, 2000, RGB(9, 8, 7));
    cells.Add(3, 3, 2000, RGB(7, 8, 9));
    const int used = style.m_nUsedColorCount;
    // This entry lies just past the used ones. Checking it as well as the count shows that a
    // cancelled call leaves no colour behind there.
    const COLORREF last = style.m_Palette[used].Color;
    int calls = 0;
    // The first two calls return true and the third false, so the work is cancelled after it has
    // begun.
    Make(cells, {RGB(9, 8, 7), RGB(7, 8, 9)}, [&](int, int) { return ++calls < 3; });
    EXPECT_TRUE(style.m_listObject.IsEmpty());
    EXPECT_EQ(style.m_listUndo.GetCount(), 0);
    EXPECT_EQ(style.m_nUsedColorCount, used);
    EXPECT_EQ(style.m_Palette[used].Color, last);
}

TEST(CrossStitchHelpers, PointSortsAreStable)
{
    CList<CTPoint, CTPoint> pts;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 1}, {3, 2}, {5, 0}, {1, 9}, {3, 1}}) pts.AddTail(CTPoint(x, y));
    auto order = [&pts] {
        std::vector<std::pair<int, int>> got;
        for (POSITION p = pts.GetHeadPosition(); p;) {
            const CTPoint q = pts.GetNext(p);
            got.emplace_back(q.x, q.y);
        }
        return got;
    };
    g_SortPointsByX(pts);
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{1, 9}, {3, 2}, {3, 1}, {5, 1}, {5, 0}}));
    // Sorts the result of the sort by x, not the original list. Points with equal y therefore stay
    // in x order: (3,1) comes before (5,1).
    g_SortPointsByY(pts);
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{5, 0}, {3, 1}, {5, 1}, {3, 2}, {1, 9}}));
}

TEST(CrossStitchHelpers, TravelFollowsTheLegsOfTheAreas)
{
    // A first-leg line of two legs and a second-leg line crossing it at the first cross's centre;
    // an area apart that nothing reaches.
    CCrossArea row, column, apart;
    row.m_polylines = {{CTPoint(0, 0), CTPoint(20, 0), CTPoint(40, 0)}};
    // Direction 0 makes this the second-leg line; the others keep the default direction.
    column.m_nDirection = 0;
    column.m_polylines = {{CTPoint(10, -10), CTPoint(10, 10)}};
    apart.m_polylines = {{CTPoint(90, 90), CTPoint(110, 90)}};
    const std::vector<CCrossArea> areas{row, column, apart};
    CNrvStyle style;
    CList<CTPoint, CTPoint> path;
    auto points = [&path] {
        std::vector<std::pair<int, int>> got;
        for (POSITION p = path.GetHeadPosition(); p;) {
            const CTPoint q = path.GetNext(p);
            got.emplace_back(q.x, q.y);
        }
        return got;
    };
    // Travel goes by ends and middles of legs. From (40,0) it runs back along the row to (10,0),
    // the middle of the first leg, where the column crosses, and turns there to (10,10).
    style.FindCrossTravelPath(CTPoint(40, 0), CTPoint(10, 10), areas, path);
    EXPECT_EQ(points(), (std::vector<std::pair<int, int>>{{40, 0}, {30, 0}, {20, 0}, {10, 0}, {10, 10}}));
    // Both points exist, but no leg joins the areas. The path still holds five points from the
    // last call, so a failed search must also empty it.
    style.FindCrossTravelPath(CTPoint(0, 0), CTPoint(110, 90), areas, path);
    EXPECT_TRUE(path.IsEmpty());
    // The point (1,1) is neither an end nor a middle of any leg, so there is no path to it.
    style.FindCrossTravelPath(CTPoint(0, 0), CTPoint(1, 1), areas, path);
    EXPECT_TRUE(path.IsEmpty());
    // With equal ends the path is that single point, which sets it apart from the empty path of a
    // failed search.
    style.FindCrossTravelPath(CTPoint(20, 0), CTPoint(20, 0), areas, path);
    EXPECT_EQ(points(), (std::vector<std::pair<int, int>>{{20, 0}}));
}

TEST_F(CrossStitchEngine, SeededRandomPicturesThroughTheGridAndTheEngine)
{
    const QRgb inks[4] = {qRgb(200, 30, 30), qRgb(30, 30, 200), qRgb(30, 160, 40), qRgb(250, 250, 250)};
    std::mt19937 rng(1084);
    for (int trial = 0; trial < 100; ++trial) {
        const int w = 4 + (int)(rng() % 48), h = 4 + (int)(rng() % 48), n = 1 + (int)(rng() % 4);
        QImage img(w, h, QImage::Format_RGB32);
        // Background and blobs use only the first n inks, the same ones put in the colour list
        // below, so each pixel has an exact match there.
        img.fill(inks[rng() % n]);
        for (int blob = (int)(rng() % 8); blob > 0; --blob) {
            const QRgb ink = inks[rng() % n];
            const int x0 = (int)(rng() % w), y0 = (int)(rng() % h), bw = 1 + (int)(rng() % w), bh = 1 + (int)(rng() % h);
            // Blobs are cut off at the picture's edge, and about one pixel in eight is left out,
            // which gives ragged regions and single holes.
            for (int y = y0; y < std::min(h, y0 + bh); ++y)
                for (int x = x0; x < std::min(w, x0 + bw); ++x)
                    if (rng() % 8) img.setPixel(x, y, ink);
        }
        fipWinImage picture;
        ASSERT_TRUE(picture.CopyFromImage(img));
        CList<COLORREF, COLORREF> colours;
        for (int i = 0; i < n; ++i) colours.AddTail(RGB(qRed(inks[i]), qGreen(inks[i]), qBlue(inks[i])));
        const int side = 500 * (1 + (int)(rng() % 6));
        const int W = 10000 + (int)(rng() % 40000), H = 10000 + (int)(rng() % 40000);
        CNrvStyle s;
        s.SetSink(&sink);
        Cells cells;
        ASSERT_EQ(s.BuildCrossCellsFromImage(picture, colours, W, H, side, cells.list), CROSS_GRID_DONE);
        // At most one cell for each whole grid square: a width of 12300 with a side of 1000 allows
        // 12 columns, and the remaining 300 gets none.
        EXPECT_LE(cells.list.GetCount(), (long long)(W / side) * (H / side));
        RECT rc;
        s.CreateCrossStitch(&rc, cells.list, colours, 0);
        const std::string what = "picture " + std::to_string(trial);
        ExpectSewnUnderCrosses(s, cells.list, side, what.c_str());
        s.SetSink(nullptr);
        if (HasFatalFailure()) return;
    }
}
