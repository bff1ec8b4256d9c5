// The sequin markers the sequin tools draw under the cursor and on their points.
#include <cmath>
#include <vector>

#include "common/params/sequin_bead_info.h"
#include "quorith/angles.h"
#include "quorith/flatten.h"
#include "quorith/numbers.h"
#include "records/draw_helpers.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"
#include "tools/nrvtool.h"

namespace {

// The marker's centre in the DC's pixels, or false when its box of half size s needs no drawing.
bool MarkerCentre(DRAW_PARA* dp, int x, int y, int s, CPoint& c)
{
    // The centre is worked out in zoomed pixels before scrolling: at zoom 4 a design x of 1000
    // becomes 1000 / 100 * 4 = 40. A box that only touches a rectangle's edge still counts as
    // visible, because the comparisons are strict.
    const double z = dp->dScale;
    c.x = g_RoundHalfEven(x / 100.0 * z);
    c.y = g_RoundHalfEven(y / 100.0 * z);
    auto outside = [&](const CRect& r) {
        return c.y - s > r.bottom || c.y + s < r.top || c.x - s > r.right || c.x + s < r.left;
    };
    // The clip rectangle counts only in a partial repaint, and an empty visible rectangle means no
    // limit. Both are compared with unscrolled positions, so the scroll offset must come off after
    // these tests.
    if (dp->bPartial && outside(dp->rcClip)) return false;
    if (!dp->rcVisible.IsRectEmpty() && outside(dp->rcVisible)) return false;
    if (!dp->bNoScroll) {
        c.x -= dp->nScrollX;
        c.y -= dp->nScrollY;
    }
    return true;
}

// A one-pixel pen of the colour, no brush and the raster operation, for one drawing.
class MarkerPen {
public:
    MarkerPen(DRAW_PARA* dp, COLORREF colour, int rop) : m_pen(PS_SOLID, 1, colour), m_sel(dp->pDC)
    {
        m_sel.Pen(&m_pen);
        m_sel.Hollow();
        m_sel.Rop(rop);
    }

private:
    // The pen is declared before the selection, so it is built first and destroyed last; swapping
    // the two would let the pen go while m_sel still exists.
    CPen m_pen;
    CDcSelection m_sel;
};

void Hole(CDC* dc, CPoint c, int h) { dc->Ellipse(c.x - h, c.y - h, c.x + h, c.y + h); }

}  // namespace

// The sizes are held in hundredths of the unit g_LengthToCoord takes. If that call gives 3000,
// zoom 4 makes the outer radius 4 * 3000 / 100 * 0.5 = 60 pixels.
void CNrvTool::SequinMarkerRadii(double zoom, const CSequinInfo& info, int& outer, int& hole, int& flower)
{
    outer = g_FloatToInt(zoom * g_LengthToCoord(info.m_nSize / 100.0) / 100.0 * 0.5);
    hole = g_FloatToInt(zoom * g_LengthToCoord(info.m_nHoleSize / 100.0) / 100.0 * 0.5);
    flower = g_FloatToInt(zoom * g_LengthToCoord(info.m_nSize / 100.0 * 0.5) / 100.0 * 0.75);
}

// A shape outside 0 to 3 draws nothing. The caller's raster operation reaches only the disc; the
// other shapes draw with R2_XORPEN, so a second identical call takes them off again.
void CNrvTool::DrawSequinMarker(DRAW_PARA* dp, const CSequinInfo& info, COLORREF colour, int x, int y, int rop)
{
    if (!dp || !dp->pDC) return;
    switch (info.m_nShape) {
    case 0: DrawSequinDisc(dp, info, colour, x, y, rop); break;
    case 1: DrawSequinFlower(dp, info, colour, x, y, rop); break;
    case 2: DrawSequinDiamond(dp, info, colour, x, y, rop); break;
    case 3: {
        int r, h, p;
        SequinMarkerRadii(dp->dScale, info, r, h, p);
        CPoint c;
        if (!MarkerCentre(dp, x, y, r, c)) return;
        MarkerPen pen(dp, colour, R2_XORPEN);
        Hole(dp->pDC, c, h);
        dp->pDC->Rectangle(c.x - r, c.y - r, c.x + r, c.y + r);
        break;
    }
    default: break;
    }
}

void CNrvTool::DrawSequinDisc(DRAW_PARA* dp, const CSequinInfo& info, COLORREF colour, int x, int y, int rop)
{
    int r, h, p;
    SequinMarkerRadii(dp->dScale, info, r, h, p);
    CPoint c;
    if (!MarkerCentre(dp, x, y, r, c)) return;
    MarkerPen pen(dp, colour, rop);
    Hole(dp->pDC, c, h);
    dp->pDC->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
}

void CNrvTool::DrawSequinDiamond(DRAW_PARA* dp, const CSequinInfo& info, COLORREF colour, int x, int y, int)
{
    int r, h, p;
    SequinMarkerRadii(dp->dScale, info, r, h, p);
    CPoint c;
    if (!MarkerCentre(dp, x, y, r, c)) return;
    MarkerPen pen(dp, colour, R2_XORPEN);
    Hole(dp->pDC, c, h);
    // The corners lie r from the centre along the axes, so the diamond fills the same box as the
    // disc.
    const POINT pts[4] = {{c.x, c.y - r}, {c.x + r, c.y}, {c.x, c.y + r}, {c.x - r, c.y}};
    dp->pDC->Polygon(pts, 4);
}

void CNrvTool::DrawSequinFlower(DRAW_PARA* dp, const CSequinInfo& info, COLORREF colour, int x, int y, int)
{
    int r, h, p;
    SequinMarkerRadii(dp->dScale, info, r, h, p);
    h = g_FloatToInt(dp->dScale * g_LengthToCoord(info.m_nHoleSize / 100.0 * 0.5) / 100.0);
    CPoint c;
    if (!MarkerCentre(dp, x, y, p, c)) return;
    CTPoint v[6];
    for (int i = 0; i < 5; ++i) {
        // The vertices start at the top and go clockwise in steps of 72 degrees: i = 1 gives 18
        // degrees, which is 0.95 p right of the centre and 0.31 p above it.
        const double a = M_PI / 2 - i * 2 * M_PI / 5;
        v[i] = CTPoint(g_FloatToInt(std::cos(a) * p + c.x), g_FloatToInt(c.y - std::sin(a) * p));
    }
    v[5] = v[0];
    const double step = dp->dScale < 1 ? 0.1 : 0.5;
    CList<CTPoint, CTPoint> outline;
    for (int i = 0; i < 5; ++i) {
        const CTPoint m((v[i].x + v[i + 1].x) / 2, (v[i].y + v[i + 1].y) / 2);
        CTPoint q = v[i];
        // Turning the vertex a quarter circle about the edge's midpoint puts q half an edge length
        // away from it, so the three points describe a half circle over the edge.
        g_RotationPoint(m, q, -M_PI / 2);
        CList<CTPoint, CTPoint> petal;
        g_Arc3ToLine(v[i], q, v[i + 1], step, petal);
        outline.AddTail(&petal);
    }
    std::vector<POINT> pts;
    for (POSITION pos = outline.GetHeadPosition(); pos;) {
        const CTPoint t = outline.GetNext(pos);
        pts.push_back(POINT{t.x, t.y});
    }
    MarkerPen pen(dp, colour, R2_XORPEN);
    Hole(dp->pDC, c, h);
    if (!pts.empty()) dp->pDC->Polygon(pts.data(), (int)pts.size());
}
