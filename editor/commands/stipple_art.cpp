// Stipple art: a picture becomes one manual stitch object whose stitches follow a single
// crossing-free path through points placed by the picture's darkness.
#include <memory>
#include <vector>

#include "image/stipple_path.h"
#include "model/nrvstyle.h"
#include "model/undo_records.h"
#include "primitives/manual_run.h"
#include "quorith/arrows.h"

namespace {

// The stipple art's thread.
constexpr int kStippleColorIndex = 13;
// Grid cells per millimetre of the requested size, and design units per cell.
constexpr int kUnitsPerCell = 100;

}  // namespace

RECT* CNrvStyle::AddStippleArtPicture(RECT& out, CString path, int columns, int rows, int contrast, int whiteLevel,
                                      const std::function<bool(int, int)>& progress)
{
    out = RECT{0, 0, 0, 0};
    constexpr int kSteps = 4;
    auto goOn = [&](int done) { return !progress || progress(done, kSteps); };

    std::unique_ptr<StippleGrid> grid = LoadStippleGrid(path, columns, rows, 1, 0);
    if (!grid) return nullptr;
    grid->AdjustContrast(contrast, whiteLevel);
    if (!goOn(1)) return &out;
    const StippleSettings settings = MakeStippleSettings(columns, rows);
    tour::TOUR_SOLVER solver = MakeStippleTour(settings);
    PlacePointsByDensity(solver, settings, *grid);
    grid.reset();
    // A path needs two points: a picture brighter than the white level everywhere makes nothing.
    if (solver.points.size() < 2 || !goOn(2)) return &out;
    PickEnds(solver);
    tour::g_MakeTourGraph(solver);
    if (!goOn(3)) return &out;
    tour::TOUR_STACK work;
    work.reserve((size_t)settings.m_nWidth);
    tour::g_BuildTour(solver, work);
    std::vector<tour::TOUR_XY> pathPoints;
    ExtractPath(solver, pathPoints);
    if (pathPoints.size() < 2 || !goOn(4)) return &out;

    CList<CTPoint, CTPoint> points;
    for (const tour::TOUR_XY& p : pathPoints) points.AddTail(CTPoint(p.x * kUnitsPerCell, p.y * kUnitsPerCell));
    const CRect box = g_GetListBoundRect(points);
    const int dx = DESIGN_ORIGIN - (box.left + box.right) / 2, dy = DESIGN_ORIGIN - (box.top + box.bottom) / 2;
    for (POSITION p = points.GetHeadPosition(); p;) {
        CTPoint& q = points.GetNext(p);
        q.x += dx;
        q.y += dy;
    }

    POSITION kept = nullptr;
    const int editState = GetCursorEditState(kept);
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    auto* run = new CNrvPManualRun(this, points, MANUAL_KIND_RUN);
    run->SetColorIndex(kStippleColorIndex);
    InsertObjectAfter(GetCursorObject(), run);
    run->RecalcBounds();
    run->GetFullBounds(out);

    atom->listObject.AddTail(run);
    atom->nKind = UNDO_ATOM_ADDED;
    item->listAtom.AddHead(atom);
    PushUndo(205, item);
    CountAllStitches();
    if (editState == 1) SetStitchCursorToPos(kept);
    else LocateCursorStitch(m_nCursorStitch);
    return &out;
}
