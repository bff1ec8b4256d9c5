// The sequin fill's tour over the area and the fill-path previews of the complex fill object.
#include <QDir>
#include <QTemporaryDir>

#include "image/stipple_path.h"
#include "primitives/complex.h"
#include "quorith/quorith.h"

namespace {

// The white level of the sequin fill's picture: grey cells up to it are inside the area.
constexpr int kSequinWhiteLevel = 180;

}  // namespace

namespace {

// A grid cell is a tenth of a millimetre square: this is a square metre, far beyond any frame,
// and keeps a damaged size from asking for more memory than a machine has.
constexpr long long kMaxGridCells = 100000000;

}  // namespace

void g_TraceSequinTour(const CString& picture, int cols, int rows, int spacing, CList<CPoint, CPoint>& cells)
{
    if (cols <= 0 || rows <= 0 || (long long)cols * rows > kMaxGridCells) return;
    std::unique_ptr<StippleGrid> grid = LoadStippleGrid(picture, cols, rows, 1, 0);
    if (!grid) return;
    grid->AdjustContrast(50, kSequinWhiteLevel);
    const StippleSettings settings = MakeStippleSettings(cols, rows);
    tour::TOUR_SOLVER solver = MakeStippleTour(settings);
    PlacePointsUniform(solver, settings, *grid, spacing);
    if (solver.points.empty()) return;
    PickEnds(solver);
    tour::g_MakeTourGraph(solver);
    tour::TOUR_STACK work;
    work.reserve((size_t)std::max(settings.m_nWidth, 0));
    tour::g_BuildTour(solver, work);
    std::vector<tour::TOUR_XY> path;
    ExtractPath(solver, path);
    for (const tour::TOUR_XY& p : path) cells.AddTail(CPoint(p.x, p.y));
}

void CNrvPComplex::BuildSequinTour(CString picturePath, int gridWidth, int gridHeight, int spacing, CRect bounds,
                                   CList<CTPoint, CTPoint>& tour)
{
    StippleWhiteLevelScope level(kSequinWhiteLevel);
    CList<CPoint, CPoint> cells;
    g_ComplexStitchLibrary.TraceSequinTour(picturePath, gridWidth, gridHeight, spacing, cells);
    if (cells.IsEmpty()) return;
    CList<CTPoint, CTPoint> points;
    for (POSITION p = cells.GetHeadPosition(); p;) {
        const CPoint& c = cells.GetNext(p);
        points.AddTail(CTPoint(c.x * 100, c.y * 100));
    }
    // The tour's box is put on the object's bounds: the picture may have a margin.
    const CRect box = g_GetListBoundRect(points);
    const int dx = bounds.left - box.left, dy = bounds.top - box.top;
    for (POSITION p = points.GetHeadPosition(); p;) {
        const CTPoint& q = points.GetNext(p);
        tour.AddTail(CTPoint(q.x + dx, q.y + dy));
    }
}

void CNrvPComplex::MakeSequinTour(CList<CTPoint, CTPoint>& tour)
{
    StippleWhiteLevelScope level(kSequinWhiteLevel);
    // A folder of this call's own: another running copy or a read-only program folder cannot
    // get in the way, and the picture goes with the folder.
    QTemporaryDir dir;
    if (!dir.isValid()) return;
    const CString path = CString::FromUtf8(QDir(dir.path()).filePath(QStringLiteral("test1.png")).toStdString());
    if (!g_ComplexStitchLibrary.CreateImageOfLines(m_listLine, path)) return;
    const int w = (int)((m_rcBound.right - m_rcBound.left) / 100.0);
    const int h = (int)((m_rcBound.bottom - m_rcBound.top) / 100.0);
    BuildSequinTour(path, w, h, m_FillType.m_FillSequin.m_nSequinSpacing, m_rcBound, tour);
}

void CNrvPComplex::GetFillPath(CObList& out, int outlinesOnly)
{
    out.RemoveAll();
    if (outlinesOnly) {
        for (POSITION p = m_listLine.GetHeadPosition(); p;) out.AddTail(g_CopyLine(*m_listLine.GetNext(p)));
        return;
    }
    auto path = m_FillType.m_nStitchType == FILL_STIPPLING   ? g_ComplexStitchLibrary.GetPathOfStipple
                : m_FillType.m_nStitchType == FILL_TOOTHBRUSH ? g_ComplexStitchLibrary.GetPathOfZigzag
                                                              : nullptr;
    if (!path) return;
    CComplexlineList lines;
    path(m_listLine, m_ptDirStart, m_ptDirEnd, m_ptStart, m_ptEnd, m_FillType, m_Effect, lines);
    while (!lines.IsEmpty()) out.AddTail(lines.RemoveHead());
}
