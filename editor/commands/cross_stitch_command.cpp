// The two cell grids of cross stitch: sampled from the traced colours of a picture, or from the
// selected closed curves of the design, one cell per grid square whose centre a shape covers.
#include <algorithm>
#include <vector>

#include "commands/cross_stitch.h"
#include "commands/image_conversions.h"
#include "image/image_progress.h"
#include "image/picture_file.h"
#include "model/nrvstyle.h"
#include "primitives/group_curve.h"
#include "primitives/nrvprimitive.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

bool IsSampledCurve(const CNrvPrimitive* o)
{
    return o->GetKind() == PRIM_KIND_VECTOR && (o->GetObjectType() == 30 || o->GetObjectType() == 26) &&
           o->IsSelected() && o->IsVisible() && !o->IsLocked();
}

// The grid of side s over R, probed at every square's centre; the squares' cells are appended
// row by row from the design origin. The count is checked before anything is made.
int SampleGrid(CNrvStyle& style, const RECT& R, int s, CObList& shapes, CrossCellList& cells,
               const std::function<bool(int, int)>& progress)
{
    if (s <= 0) return CROSS_GRID_TOO_LARGE;
    const long long columns = ((long long)R.right - R.left) / s, rows = ((long long)R.bottom - R.top) / s;
    if (columns > 0 && rows > 0 && columns * rows > CROSS_MAX_CELLS) return CROSS_GRID_TOO_LARGE;
    // Bounds first: most probes lie outside most shapes.
    std::vector<CRect> bounds;
    for (POSITION p = shapes.GetHeadPosition(); p;) {
        RECT b;
        Prim(shapes.GetNext(p))->GetBounds(b);
        bounds.emplace_back(std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right),
                            std::max(b.top, b.bottom));
    }
    CrossCellList made;
    for (long long r = 0; r < rows; ++r) {
        if (!g_ReportImageProgress(progress, (int)r, (int)rows)) {
            g_FreeCrossCells(made);
            return CROSS_GRID_CANCELLED;
        }
        for (long long c = 0; c < columns; ++c) {
            const long long x0 = R.left + c * s, y0 = R.top + r * s;
            const int x = (int)((x0 + x0 + s) / 2), y = (int)((y0 + y0 + s) / 2);
            CObList near;
            size_t i = 0;
            for (POSITION p = shapes.GetHeadPosition(); p; ++i) {
                CObject* o = shapes.GetNext(p);
                const CRect& b = bounds[i];
                if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) near.AddTail(o);
            }
            int colour = 0;
            if (!near.IsEmpty() && style.GetFillColorAt(x, y, near, colour))
                made.AddTail(g_NewCrossCell((int)r, (int)c, s, (COLORREF)colour));
        }
    }
    if (!g_ReportImageProgress(progress, (int)rows, (int)rows)) {
        g_FreeCrossCells(made);
        return CROSS_GRID_CANCELLED;
    }
    cells.AddTail(&made);
    made.RemoveAll();
    return CROSS_GRID_DONE;
}

}  // namespace

int CNrvStyle::GetFillColorAt(int x, int y, CObList& objects, int& colour)
{
    for (POSITION p = objects.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(objects.GetNext(p));
        if (!o->PointInShape(x, y)) continue;
        CVectorPara para;
        o->GetVectorPara(para);
        colour = (int)para.m_clrFill;
        return 1;
    }
    return 0;
}

int CNrvStyle::BuildCrossCellsFromImage(fipWinImage picture, CList<COLORREF, COLORREF>& colours, int W, int H, int s,
                                        CrossCellList& cells, const std::function<bool(int, int)>& progress)
{
    if (s <= 0 || ((long long)W / s) * ((long long)H / s) > CROSS_MAX_CELLS) return CROSS_GRID_TOO_LARGE;
    std::vector<CNrvPGroupCurve*> curves;
    std::vector<COLORREF> curveColours;
    // Tracing is the first half of the work, sampling the second.
    auto half = [&](int base) {
        return [&progress, base](int done, int total) {
            return g_ReportImageProgress(progress, base + (total > 0 ? (int)(50LL * done / total) : 50), 100);
        };
    };
    RECT traced{0, 0, 0, 0};
    if (!g_TraceToGroupCurves(*this, picture, colours, curves, curveColours, traced, half(0))) return CROSS_GRID_CANCELLED;
    // The whole picture's frame becomes W x H, centred on the design origin, and the grid lies over
    // it, not over the box round the traced shapes: a colour deleted in the dialog leaves the other
    // shapes their size and their cells.
    const RECT R = g_PictureTraceFrame(picture);
    const int dx = 6000000 - (2 * R.left + W) / 2, dy = 6000000 - (2 * R.top + H) / 2;
    const RECT grid{R.left + dx, R.top + dy, R.left + W + dx, R.top + H + dy};
    CObList shapes;
    for (CNrvPGroupCurve* c : curves) {
        c->ScaleByHandle(R, 5, (R.left + W) - R.right, (R.top + H) - R.bottom, 0, 0);
        c->Move(dx, dy);
        c->RecalcBounds();
        shapes.AddTail(c);
    }
    const int result = curves.empty() ? CROSS_GRID_DONE : SampleGrid(*this, grid, s, shapes, cells, half(50));
    for (CNrvPGroupCurve* c : curves) delete c;
    return result;
}

int CNrvStyle::BuildCrossCellsFromCurves(int s, int& dx, int& dy, CList<COLORREF, COLORREF>& colours,
                                         CrossCellList& cells, const std::function<bool(int, int)>& progress)
{
    colours.RemoveAll();
    RECT R{0, 0, 0, 0};
    CObList shapes;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!IsSampledCurve(o)) continue;
        RECT b;
        o->GetBounds(b);
        g_UniteTracedRect(R, b);
        shapes.AddTail(o);
        if (!colours.Find(o->GetColor())) colours.AddTail(o->GetColor());
    }
    dx = 6000000 - R.left;
    dy = 6000000 - R.top;
    return SampleGrid(*this, R, s, shapes, cells, progress);
}
