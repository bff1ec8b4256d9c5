// Sequin fill of a 100 x 60 mm complex fill object with two holes (spacing 2.2 mm), and of the
// same shape at twice the size (four times the area): the picture of the area, its grid, the
// point placement and the tour. Beside it, the shared tour alone (graph and tour) on the points
// the fill placed, so that the picture's share can be read off.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "afxrand.h"
#include "image/stipple_path.h"
#include "ostrel/outlines.h"
#include "primitives/complex.h"

namespace {

constexpr int O = 6000000;

CComplexline* Box(int l, int t, int r, int b)
{
    auto* line = new CComplexline;
    line->m_bClosed = 1;
    for (const CTPoint& p : {CTPoint(l, t), CTPoint(r, t), CTPoint(r, b), CTPoint(l, b)}) line->m_listPoint.AddTail(p);
    line->m_rcBound = CRect(l, t, r, b);
    return line;
}

// 100 x 60 mm times scale, with two holes of a fifth of its width.
std::unique_ptr<CNrvPComplex> MakeShape(int scale)
{
    const int w = 100000 * scale, h = 60000 * scale;
    CObList lines;
    lines.AddTail(Box(O, O, O + w, O + h));
    lines.AddTail(Box(O + w / 10, O + h / 4, O + 3 * w / 10, O + 3 * h / 4));
    lines.AddTail(Box(O + 6 * w / 10, O + h / 4, O + 8 * w / 10, O + 3 * h / 4));
    auto c = std::make_unique<CNrvPComplex>(nullptr, lines, 1);
    CStitchFillType fill;
    fill.m_nStitchType = FILL_SEQUIN;
    CStitchFillData mask;
    mask.SetAll(0);
    mask.m_bStitchType = 1;
    c->SetFillTypeSelected(fill, mask);
    return c;
}

void BM_SequinFill(benchmark::State& state)
{
    std::unique_ptr<CNrvPComplex> c = MakeShape((int)state.range(0));
    for (auto _ : state) {
        c->GenerateStitchesForCommand();
        benchmark::DoNotOptimize(c->GetStitchCount());
    }
    state.counters["points"] = c->GetStitchCount();
}
BENCHMARK(BM_SequinFill)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The picture alone: written by the segmentation library, read back and sampled into the grid.
void BM_Picture(benchmark::State& state)
{
    std::unique_ptr<CNrvPComplex> c = MakeShape((int)state.range(0));
    RECT r;
    c->GetBounds(r);
    const int cols = (r.right - r.left) / 100, rows = (r.bottom - r.top) / 100;
    for (auto _ : state) {
        QTemporaryDir dir;
        const CString path = CString::FromUtf8(QDir(dir.path()).filePath(QStringLiteral("test1.png")).toStdString());
        g_GetCreateImageOfComplexline(c->GetLines(), path);
        std::unique_ptr<StippleGrid> grid = LoadStippleGrid(path, cols, rows, 1, 0);
        benchmark::DoNotOptimize(grid.get());
    }
}
BENCHMARK(BM_Picture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

// The points the fill places, made once the way the fill makes them.
struct PlacedPoints {
    StippleSettings settings;
    std::vector<tour::TOUR_POINT> points;
};

PlacedPoints Place(int scale)
{
    PlacedPoints out;
    std::unique_ptr<CNrvPComplex> c = MakeShape(scale);
    QTemporaryDir dir;
    const CString path = CString::FromUtf8(QDir(dir.path()).filePath(QStringLiteral("test1.png")).toStdString());
    if (!g_GetCreateImageOfComplexline(c->GetLines(), path)) return out;
    RECT r;
    c->GetBounds(r);
    const int cols = (r.right - r.left) / 100, rows = (r.bottom - r.top) / 100;
    StippleWhiteLevelScope level(180);
    std::unique_ptr<StippleGrid> grid = LoadStippleGrid(path, cols, rows, 1, 0);
    if (!grid) return out;
    out.settings = MakeStippleSettings(cols, rows);
    tour::TOUR_SOLVER solver = MakeStippleTour(out.settings);
    PlacePointsUniform(solver, out.settings, *grid, 220);
    out.points = solver.points;
    return out;
}

void BM_TourAlone(benchmark::State& state)
{
    const PlacedPoints placed = Place((int)state.range(0));
    for (auto _ : state) {
        tour::TOUR_SOLVER solver = MakeStippleTour(placed.settings);
        for (const tour::TOUR_POINT& p : placed.points) {
            const int i = tour::g_AddTourPoint(solver, p.x, p.y);
            solver.points[(size_t)i].radius = p.radius;
        }
        AfxSrand((unsigned)placed.settings.m_nSeed);
        PickEnds(solver);
        tour::g_MakeTourGraph(solver);
        tour::TOUR_STACK work;
        work.reserve((size_t)placed.settings.m_nWidth);
        tour::g_BuildTour(solver, work);
        benchmark::DoNotOptimize(solver.points.data());
    }
    state.counters["points"] = (double)placed.points.size();
}
BENCHMARK(BM_TourAlone)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
